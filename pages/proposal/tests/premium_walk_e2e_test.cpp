// Seeded random walks over what a user does on the proposal screen, played in the headless front end
// against the insurer-server stand-in over loopback: any rating field typed or chosen through the
// page's own events (the licence dates and the named drivers among them, the effective date across
// the date the rated premium starts), extended covers added, edited and removed, tabs changed,
// Calculate, Save Proposal, Print Proposal and the direct cover-note issue with the stand-in
// answering accepted, status 1, a status that stops, 99, a code no table lists, never, or declined
// by its loading; a rating field's value set with no event (as a script or a read sets it: only the
// comparison before a write sees it); proposals and quotations read (with and without a premium,
// and ones that do not exist) and Reset. After every step each proposal written is the record as it
// stands, slot by slot, each cover note written carries the record's rating fields, and both hold
// the stand-in's own accepted rating of that whole record (class, cover, period, vehicle, insured,
// drivers, covers, NCD and loading); a decline of any kind is never a rating; the money adds up,
// and every proposal form printed shows the record's covers. A Save, Print or issue that writes
// nothing says why. Each read of a document that exists loads it at least once over the walks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <mutex>

#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "frontend/dialogs.h"
#include "pages/covernote/pages/page_classes.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/covernote/tests/issue_road.h"
#include "pages/covernote/tests/premium_walk.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/pages/main_page.h"
#include "pages/proposal/pages/page_classes.h"
#include "pages/proposal/premium_calc.h"
#include "pages/toolkit/server_calls.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/proposal/proposal_parameters.h"
#include "peers/insurer/proposal/proposal_write.h"
#include "peers/insurer/quotation/quotation_store.h"
#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/random_walk.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::proposal::test {
namespace {

using pelmar::test::Walk;
using pelmar::test::WalkAction;
using covernote::walk::Amount;

// Slots of the proposal's save string and fields of the cover note the direct issue writes (every
// figure slot of the proposal is held to the rating: ProposalWalk::SlotsDiffer).
constexpr std::size_t kSavedTotalPremium = 26, kSavedSumInsured = 34, kSavedExtCodes = 115;
constexpr std::size_t kNoteTotalPremium = 24, kNoteClass = 27, kNoteSumInsured = 32;
constexpr std::size_t kSavedTariffPremium = 86, kSavedLoading = 89, kSavedNCDAmount = 92, kSavedBasicPremium = 103;
constexpr std::size_t kNoteTariffPremium = 48, kNoteLoading = 51, kNoteNCDAmount = 54, kNoteBasicPremium = 55;

struct Broke {
  std::string what;
};
// A step the screen does not offer now (its element is not on the page shown): the user cannot take
// it, and the walk goes on.
struct NotOffered {};

// How the stand-in answers the calculations a command makes (the tariff and the rated alike).
struct Answering {
  const char* name;
  std::optional<int> status;
  bool declined = false;
  bool lost = false;
};
const Answering kAnswers[] = {
    {"accepted", std::nullopt},  {"status 1", 1},       {"status 3", 3},  {"status 8", 8},
    {"99", 99},                  {"an unlisted code 57", 57},
    {"lost", std::nullopt, false, true},                {"declined by its loading", std::nullopt, true},
};
constexpr std::uint32_t kAnswerCount = sizeof(kAnswers) / sizeof(kAnswers[0]);
// A choice's answer: accepted four times as often as each other answer, so that walks write.
const Answering& AnswerOf(std::uint32_t choice) {
  const std::uint32_t n = choice % (kAnswerCount + 3);
  return kAnswers[n < 4 ? 0 : n - 3];
}

enum class Input { Type, Choose, Click };
struct Field {
  const char16_t* tab;  // "*" for the premium tab in use
  const char16_t* id;
  Input input;
  std::vector<const char16_t*> values;
  std::uint32_t options = 3;  // of a list, the options the no-event table plays
};
// The rated premium starts on 24 December 2026; the clock stands at 14 December 2026.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {u"Proposer", u"cboClass", Input::Choose, {}},
      {u"Proposer", u"selSOC", Input::Choose, {}},
      {u"Proposer", u"cboUse", Input::Choose, {}},
      {u"Proposer", u"txtEffDate", Input::Type, {u"14/12/2026", u"20/12/2026", u"28/12/2026", u"05/01/2027",
                                                 u"15/12/2026"}},
      {u"Proposer", u"txtExpDate", Input::Type, {u"13/12/2027", u"27/12/2027", u"14/12/2027"}},
      {u"Proposer", u"txtLicenseDate", Input::Type, {u"01/01/2000", u"01/01/2019", u"15/06/2024", u"", u"02/01/2026"}},
      {u"Proposer", u"txtDOB", Input::Type, {u"01/01/1980", u"12/03/1999"}},
      {u"Proposer", u"txtNRIC", Input::Type, {u"800101-14-5555", u"800101-14-5556"}},
      {u"Proposer", u"cboGender", Input::Choose, {}},
      {u"Proposer", u"cboState", Input::Choose, {}},
      {u"Proposer", u"cboNationality", Input::Choose, {}},
      {u"Proposer", u"cboRiskLoc", Input::Choose, {}},
      {u"Proposer", u"cboTownArea", Input::Choose, {}},
      {u"Proposer", u"txtVehNo", Input::Type, {u"WPC 1234", u"BJK 4411"}},
      {u"Proposer", u"optGSTYes", Input::Click, {}},
      {u"Proposer", u"optGSTNo", Input::Click, {}},
      {u"Proposer", u"txtGSTRegNo", Input::Type, {u"", u"GST-0042"}},
      {u"Vehicle", u"txtCapacity", Input::Type, {u"1300", u"1998", u"2500"}},
      {u"Vehicle", u"cboUOM", Input::Choose, {}},
      {u"Vehicle", u"txtSeatCap", Input::Type, {u"5", u"7"}},
      {u"Vehicle", u"txtYearMake", Input::Type, {u"2020", u"2014", u"2008"}},
      {u"Vehicle", u"txtNoOfClaims", Input::Type, {u"0", u"1", u"3"}},
      {u"Vehicle", u"cboMake", Input::Choose, {}},
      // Every amount takes cents (the proposal keeps its sums insured in whole units, as it shows
      // and writes them).
      {u"*", u"SI", Input::Type, {u"45000", u"53000.50", u"60000", u"0", u""}},
      {u"*", u"NCD", Input::Choose, {}, 6},
      {u"*", u"Region", Input::Choose, {}},
      {u"*", u"Stamp", Input::Type, {u"10", u"10.50", u"20", u""}},
      {u"*", u"Tax", Input::Type, {u"6", u"6.5", u"8", u""}},
      {u"*", u"Excess", Input::Type, {u"0", u"400", u"250.50", u""}},
      {u"*", u"Trailer", Input::Type, {u"0", u"5000.50", u""}},
      {u"Premium", u"txtLoadPct", Input::Type, {u"0", u"25", u"12.5", u""}},
      {u"Premium", u"txtTariffPrem", Input::Type, {u"900", u"1200.50", u""}},
  };
  return fields;
}
// A premium-tab field's id on the tariff tab and on the rated tab.
BStr PremiumId(const BStr& id, bool rated) {
  const std::pair<const char16_t*, std::pair<const char16_t*, const char16_t*>> ids[] = {
      {u"SI", {u"txtVehSum", u"txtVehicleSumInsured"}}, {u"NCD", {u"selNCDPct", u"cboNCDYear"}},
      {u"Region", {u"selRegion", u"cboRegion"}},        {u"Stamp", {u"txtStamp", u"txtStampDuty"}},
      {u"Tax", {u"txtStaxPct", u"txtServiceTaxPercentage"}}, {u"Excess", {u"txtExcessAmt", u"txtExcessAmount1"}},
      {u"Trailer", {u"txtTrailerSum", u"txtTrailerSumInsured"}}};
  for (const auto& [name, pair] : ids)
    if (id == name) return rated ? pair.second : pair.first;
  return id;
}

enum Act : std::size_t {
  kField, kExtAdd, kExtEdit, kExtRemove, kDriverAdd, kDriverLicence, kDriverRemove, kTab, kCalculate, kRead,
  kReset, kSave, kPrint, kIssue, kSilent, kDriverBirth, kSilentCover
};

// The value a field takes at a choice: the text typed.
std::u16string TypedValue(const Field& f, std::uint32_t v) { return f.values[v % f.values.size()]; }

const char* const kReads[] = {"the proposal saved at the start", "P9999 (none)",
                              "a quotation of the entry with its premium",
                              "a quotation of the entry saved without a premium",
                              "a quotation of the entry with its premium, starting on the rated premium's start",
                              "Q9999 (none)"};
constexpr std::uint32_t kReadCount = sizeof(kReads) / sizeof(kReads[0]);
const char16_t* const kTabs[] = {u"Proposer", u"Vehicle", u"NCD", u"*"};

std::vector<WalkAction> Actions() {
  auto answer = [](std::uint32_t c) { return std::string(AnswerOf(c).name); };
  return {
      {"field", 16,
       [](std::uint32_t c) {
         const Field& f = Fields()[c % Fields().size()];
         std::string text = ToUtf8(f.tab) + " " + ToUtf8(f.id);
         const std::uint32_t v = c / static_cast<std::uint32_t>(Fields().size());
         if (f.input == Input::Type) return text + " typed \"" + ToUtf8(f.values[v % f.values.size()]) + "\"";
         if (f.input == Input::Choose) return text + " option " + std::to_string(v % 8);
         return text + " clicked";
       }},
      {"extended cover added", 4, [](std::uint32_t c) { return "option " + std::to_string(c % 8); }},
      {"extended cover edited", 2,
       [](std::uint32_t c) {
         return "row " + std::to_string(c % 4) + (c / 4 % 2 ? " premium typed 75" : " sum insured typed 3000");
       }},
      {"extended cover removed", 2, [](std::uint32_t c) { return "row " + std::to_string(c % 4); }},
      {"named driver added", 2, [](std::uint32_t c) { return "licence " + std::to_string(2000 + c % 25); }},
      {"named driver's licence date typed", 2,
       [](std::uint32_t c) { return "row " + std::to_string(c % 3) + " 01/01/" + std::to_string(2000 + c / 3 % 25); }},
      {"named driver removed", 1, [](std::uint32_t c) { return "row " + std::to_string(c % 3); }},
      {"tab", 2, [](std::uint32_t c) { return ToUtf8(kTabs[c % 4]); }},
      {"Calculate", 6, answer},
      {"read", 4, [](std::uint32_t c) { return std::string(kReads[c % kReadCount]); }},
      {"Reset", 1, nullptr},
      {"Save", 5, answer},
      {"Print", 2, answer},
      {"issue", 2, answer},
      {"value set with no event", 8,
       [](std::uint32_t c) {
         const Field& f = Fields()[c % Fields().size()];
         const std::uint32_t v = c / static_cast<std::uint32_t>(Fields().size());
         std::string text = ToUtf8(f.tab) + " " + ToUtf8(f.id);
         if (f.input == Input::Type) return text + " \"" + ToUtf8(TypedValue(f, v)) + "\"";
         if (f.input == Input::Choose) return text + " option " + std::to_string(v % 8);
         return text + " ticked";
       }},
      {"named driver's date of birth typed", 1,
       [](std::uint32_t c) { return "row " + std::to_string(c % 3) + " 01/01/" + std::to_string(1960 + c / 3 % 40); }},
      {"extended cover's value set with no event", 2,
       [](std::uint32_t c) {
         return "row " + std::to_string(c % 4) + (c / 4 % 2 ? " premium 90" : " sum insured 4000");
       }},
  };
}

class ProposalWalk : public covernote::testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    if (HasFatalFailure()) return;
    auto& classes = ClassRegistry::Instance();
    classes.Register(uiutility::Formatting::Class());
    classes.Register(uiutility::Validation::Class());
    classes.Register(services::clsGlbDlgs::Class());
    for (const ClassInfo& info : covernote::PageClassInfos()) classes.Register(info);
    for (const ClassInfo& info : PageClassInfos()) classes.Register(info);
    issue = covernote::road::InstallIssueHandlers(*server);
    peers::AddProposalParameters(*issue.frontEnd);
    rates = peers::FixturePremiumRates();
    for (const auto* privateCar : {u"P01", u"PC01", u"C01"}) rates.classes[privateCar] = rates.classes[u"PC"];
    requests = peers::InstallPremiumHandlers(*server, rates);
    documents = peers::InstallDocumentReadHandlers(*server);
    quotations = std::make_shared<peers::QuotationStore>(peers::FixtureQuotations());
    peers::InstallQuotationHandlers(*server, quotations, documents->proposals);
    server->SetHandler(u"Cavrel.Proposal.Write",
                       [this, write = peers::ProposalWriteHandler(documents->proposals)](
                           const std::u16string& user, const std::u16string& input) {
                         peers::HandlerResult result = write(user, input);
                         std::lock_guard lock(writtenMutex);
                         if (result.error == 0) written.push_back(input);
                         return result;
                       });
    covernote::road::WriteSession();
  }
  void TearDown() override {
    cx.reset();
    fe.reset();
    auto& classes = ClassRegistry::Instance();
    for (const ClassInfo& info : PageClassInfos()) classes.Unregister(info.clsid);
    for (const ClassInfo& info : covernote::PageClassInfos()) classes.Unregister(info.clsid);
    classes.Unregister(uiutility::CLSID_Formatting);
    classes.Unregister(uiutility::CLSID_Validation);
    classes.Unregister(services::clsGlbDlgs::Class().clsid);
    PrintFixture::TearDown();
  }

  dom::ElementPtr El(const BStr& id) { return fe->TabDocument()->GetElementById(id); }
  dom::ElementPtr Need(const BStr& id) {
    dom::ElementPtr e = El(id);
    if (!e) throw NotOffered{};
    return e;
  }
  BStr PremiumTab() const { return cx->State.RatedPremiumTab ? u"RMTPremium" : u"Premium"; }
  // False when the tab is not offered (the other premium tab).
  bool Tab(BStr tab) {
    if (tab == u"*") tab = PremiumTab();
    if (cx->State.CurrentTab == tab) return true;
    if (!fe->ChooseTab(tab)) return false;
    fe->Settle();
    return cx->State.CurrentTab == tab;
  }
  std::vector<dom::ElementPtr> Rows(const BStr& prefix) {
    std::vector<dom::ElementPtr> rows;
    for (int i = 0; i < 40; ++i)
      if (dom::ElementPtr row = El(prefix + ToText(i))) rows.push_back(row);
    return rows;
  }
  // Whether a box since `from` said something besides the notice that the premium is calculated again.
  bool Said(std::size_t from) const {
    const auto& boxes = ui->Transcript();
    for (std::size_t i = from; i < boxes.size(); ++i)
      if (boxes[i].text.find(u"will be recalculated automatically") == std::u16string::npos) return true;
    return false;
  }
  std::string Boxes(std::size_t from = 0) const {
    std::string texts;
    const auto& boxes = ui->Transcript();
    for (std::size_t i = from; i < boxes.size(); ++i) texts += "[" + ToUtf8(boxes[i].text) + "] ";
    return texts;
  }

  void Answer(const Answering& a) {
    std::lock_guard lock(requests->mutex);
    requests->tariffStatus = requests->ratedStatus = a.status;
    requests->declined = a.declined;
    if (a.lost)
      for (const char16_t* id : {u"Cavrel.Premium.ComputeV10", u"Cavrel.Premium.Compute"}) server->BreakNextReplyOf(id);
  }
  void Answer() {
    std::lock_guard lock(requests->mutex);
    requests->tariffStatus.reset();
    requests->ratedStatus.reset();
    requests->declined = false;
    for (const char16_t* id : {u"Cavrel.Premium.ComputeV10", u"Cavrel.Premium.Compute"})
      server->BreakNextReplyOf(id, peers::FailMode::None);
  }
  // The command button pressed, the stand-in answering its calculations as asked; a button that is
  // missing or disabled cannot be pressed (`pressed` false).
  void Command(const char16_t* id, std::uint32_t answering) {
    Answer(AnswerOf(answering));
    pressed = fe->ChooseCommand(id);
    fe->Settle();
    shell::WaitForStartedProcesses();
    Answer();
  }
  bool pressed = false;

  // A quotation of the entry as it stands, written through the stand-in's own quotation write: the
  // premium figures of the entry, or none (as the stand-in's own quotations keep them).
  BStr QuotationOfTheEntry(bool withPremium, bool rated = false) {
    const ProposalRecord& r = cx->Record;
    std::vector<std::u16string> f = quotations->Find(u"A0001/Q0001")->fields;
    auto date = [](const BStr& text) { return vb::Format(Variant::Date(vb::CDate(Variant(text))), u"dd-MMM-yyyy"); };
    f[1] = r.InsuredName;
    f[2] = r.VehicleNo;
    f[4] = r.InsuredType;
    f[5] = r.ClassCode;
    f[6] = r.ScopeOfCover;
    f[7] = rated ? BStr(u"28-Dec-2026") : date(r.EffectiveDate);
    f[8] = rated ? BStr(u"27-Dec-2027") : date(r.ExpiryDate);
    f[10] = r.Gender;
    f[11] = r.MakeCode;
    f[12] = r.ModelCode;
    f[13] = r.YearOfMake;
    f[14] = r.Capacity;
    f[15] = r.CapacityUOM;
    f[16] = r.SeatCapacity;
    f[17] = r.NoOfClaims;
    f[21] = r.VehicleSumInsured;
    f[59] = r.UseCode;
    f[60] = r.FTZInd;
    f[61] = r.TariffRegion;
    f[65] = r.Address;
    f[66] = r.PostCode;
    if (withPremium) {
      f[26] = r.TariffPremium;
      f[28] = r.LoadingPct;
      f[29] = r.LoadingAmt;
      f[30] = r.NCDPct;
      f[32] = r.NCDAmt;
      f[47] = r.TotalPremium;
      f[51] = r.ServiceTaxPct;
      f[52] = r.ServiceTaxAmt;
      f[53] = r.StampDuty;
    }
    const BStr p = u"\uFFFB";
    peers::HandlerResult answer =
        peers::QuotationWriteHandler(quotations)(u"agent01", p + u"agent01" + p + u"A0001" + p + JoinText(f, u"\uFFFE"));
    const BStr key = SplitText(answer.returnValue, p).front();
    return key.size() > 6 ? key.substr(6) : key;
  }

  // What a quotation does not carry and a proposal needs, given as the start gave it (the insured's
  // identity, birth date, contacts and occupation, the vehicle's papers), then the Proposer page
  // drawn from the record: the user completes the entry read from a quotation before saving it.
  void CompleteWhatAQuotationLacks() {
    ProposalRecord& r = cx->Record;
    for (BStr ProposalRecord::*field :
         {&ProposalRecord::Nationality, &ProposalRecord::PostCode, &ProposalRecord::Address, &ProposalRecord::NRIC, &ProposalRecord::OldIC, &ProposalRecord::DateOfBirth, &ProposalRecord::LicenceDate,
          &ProposalRecord::HouseTel, &ProposalRecord::Email, &ProposalRecord::GSTRegistered,
          &ProposalRecord::VehicleForBusiness, &ProposalRecord::Model, &ProposalRecord::BodyType,
          &ProposalRecord::EngineNo, &ProposalRecord::ChassisNo, &ProposalRecord::LogbookNo,
          &ProposalRecord::SecurityDevice, &ProposalRecord::Gender, &ProposalRecord::MaritalStatus,
          &ProposalRecord::Occupation, &ProposalRecord::OccupationCode, &ProposalRecord::GarageCode,
          &ProposalRecord::MakeCode, &ProposalRecord::ModelCode, &ProposalRecord::Capacity, &ProposalRecord::CapacityUOM,
          &ProposalRecord::SeatCapacity, &ProposalRecord::YearOfMake, &ProposalRecord::NoOfClaims})
      if ((r.*field).empty()) r.*field = started.*field;
    if (cx->State.CurrentTab == kTabProposer)
      modProposal::RestorePageFromRecord(*cx, kTabProposer, fe->TabDocument(), *fe->MainWindow());
    fe->Settle();
  }

  // A private-car proposal entered over its tabs (the tariff tab in use), calculated and saved.
  std::string Start() {
    cx.reset();
    fe = std::make_unique<frontend::FrontEnd>(clock);
    fe->AddPageFamily(u"covernote");
    fe->AddPageFamily(u"proposal");
    fe->AddDialogPages();
    Answer();
    fe->Cookies().Set(u"Proposal", u"PrivateCar");
    fe->Show(u"mpromain.htm");
    fe->Settle();
    cx = std::dynamic_pointer_cast<ProposalComponent>(fe->CurrentPageClass()->Context());
    if (!cx) return "no proposal component";
    ProposalRecord& r = cx->Record;
    ProposalState& s = cx->State;
    s.NewPremiumDate = u"24-Dec-2026";
    r.InsuredType = u"P";
    r.InsuredName = u"LEE CHONG WEI";
    r.Address = u"8 JALAN BUKIT\r\nTAMAN JAYA";
    r.PostCode = u"50000";
    if (s.Lists.Nationalities.empty()) return "no nationalities";
    r.Nationality = SplitText(s.Lists.Nationalities.front(), u"\uFFFE").front();
    r.VehicleNo = u"WPC 1234";
    r.NRIC = u"800101-14-5555";
    r.OldIC = u"A1234567";
    r.DateOfBirth = u"01/01/1980";
    r.LicenceDate = u"01/01/2000";
    r.HouseTel = u"0312345678";
    r.Email = u"lee@example.com";
    r.GSTRegistered = u"0";
    r.VehicleForBusiness = u"0";
    r.EffectiveDate = u"14/12/2026";
    r.ExpiryDate = u"13/12/2027";
    r.VehicleSumInsured = u"40000";
    r.Capacity = u"1300";
    r.YearOfMake = u"2020";
    r.NoOfClaims = u"0";
    r.MakeCode = u"01";
    r.ModelCode = u"P01SAGA";
    r.Model = u"SAGA 1.3";
    r.BodyType = u"SALOON";
    r.CapacityUOM = u"C";
    r.SeatCapacity = u"5";
    r.EngineNo = u"ENG123";
    r.ChassisNo = u"CHS456";
    r.LogbookNo = u"LB789";
    r.SecurityDevice = u"01";
    r.Gender = u"M";
    r.MaritalStatus = u"S";
    r.Occupation = u"CLERK";
    modProposal::RestorePageFromRecord(*cx, kTabProposer, fe->TabDocument(), *fe->MainWindow());
    fe->Settle();
    for (const char16_t* tab : {u"Vehicle", u"NCD", u"*"})
      if (!Tab(tab)) return "the start: no tab " + ToUtf8(tab);
    Command(u"cmdMPCalcPremium", 0);
    Command(u"cmdMPSave", 0);
    if (r.ProposalNo.empty()) return "the start was not saved: " + Boxes();
    saved = r.ProposalNo;
    started = r;
    withPremium = QuotationOfTheEntry(true);
    withoutPremium = QuotationOfTheEntry(false);
    ratedWithPremium = QuotationOfTheEntry(true, true);
    {
      std::lock_guard lock(writtenMutex);
      written.clear();
    }
    {
      std::lock_guard lock(issue.write->mutex);
      notesChecked = issue.write->written.size();
    }
    checked = 0;
    for (const auto& file : FilesIn(u"C:\\Spool")) std::filesystem::remove(file);
    ui->ClearTranscript();
    return "";
  }

  void Enter(const dom::ElementPtr& e, const BStr& text) {
    if (!e) return;
    dom::user::Enter(e, text);
    fe->Settle();
  }

  void PlayStep(const pelmar::test::WalkStep& step) {
    const std::uint32_t c = step.choice;
    switch (static_cast<Act>(step.action)) {
      case kField: {
        const Field& f = Fields()[c % Fields().size()];
        const std::uint32_t v = c / static_cast<std::uint32_t>(Fields().size());
        if (!Tab(f.tab)) break;
        dom::ElementPtr e = Need(PremiumId(f.id, cx->State.RatedPremiumTab));
        if (f.input == Input::Type) {
          Enter(e, f.values[v % f.values.size()]);
        } else if (f.input == Input::Choose) {
          std::vector<dom::ElementPtr> options = e->Options();
          if (!options.empty()) dom::user::Choose(e, options[v % options.size()]->Value());
        } else {
          dom::user::Click(e);
        }
        fe->Settle();
        break;
      }
      case kExtAdd: {
        if (!Tab(u"*")) break;
        dom::user::Click(Need(u"lnkExtAdd"));
        fe->Settle();
        std::vector<dom::ElementPtr> rows = Rows(u"ExtendedCover");
        if (rows.empty()) break;
        dom::ElementPtr type = rows.back()->All(u"cboExtendedCoverType");
        if (!type) throw Broke{"a cover row without its list"};
        std::vector<dom::ElementPtr> options = type->Options();
        if (!options.empty()) dom::user::Choose(type, options[c % options.size()]->Value());
        fe->Settle();
        break;
      }
      case kExtEdit:
      case kExtRemove: {
        if (!Tab(u"*")) break;
        std::vector<dom::ElementPtr> rows = Rows(u"ExtendedCover");
        if (rows.empty()) break;
        dom::ElementPtr row = rows[c % rows.size()];
        if (step.action == kExtEdit) {
          Enter(row->All(c / 4 % 2 ? u"txtPremium" : u"txtSumInsured"), c / 4 % 2 ? u"75" : u"3000");
          break;
        }
        if (dom::ElementPtr type = row->All(u"cboExtendedCoverType")) dom::user::Click(type);
        fe->Settle();
        answers->When(u"remove the highlighted row", ui::IDYES);
        dom::user::Click(Need(u"lnkExtDelete"));
        fe->Settle();
        answers->Clear();
        break;
      }
      case kDriverAdd: {
        if (!Tab(u"Vehicle")) break;
        dom::user::Click(Need(u"lnkNPAdd"));
        fe->Settle();
        std::vector<dom::ElementPtr> rows = Rows(u"rowDrv");
        if (rows.empty()) break;
        dom::ElementPtr row = rows.back();
        Enter(row->All(u"txtDrv"), rows.size() % 2 ? u"TAN AH KOW" : u"LIM AH SENG");
        Enter(row->All(u"txtICNo"), rows.size() % 2 ? u"850101-14-5557" : u"860202-14-5558");
        Enter(row->All(u"txtDOB"), u"01/01/1985");
        Enter(row->All(u"txtLicenceDate"), u"01/01/" + ToText(2000 + static_cast<int>(c % 25)));
        if (dom::ElementPtr gender = row->All(u"txtGender")) dom::user::Choose(gender, u"M");
        fe->Settle();
        break;
      }
      case kDriverLicence:
      case kDriverRemove: {
        if (!Tab(u"Vehicle")) break;
        std::vector<dom::ElementPtr> rows = Rows(u"rowDrv");
        if (rows.empty()) break;
        dom::ElementPtr row = rows[c % rows.size()];
        if (step.action == kDriverLicence) {
          Enter(row->All(u"txtLicenceDate"), u"01/01/" + ToText(2000 + static_cast<int>(c / 3 % 25)));
          break;
        }
        if (dom::ElementPtr relationship = row->All(u"txtRelationship")) dom::user::Click(relationship);
        fe->Settle();
        answers->When(u"remove the highlighted row", ui::IDYES);
        dom::user::Click(Need(u"lnkNPDelete"));
        fe->Settle();
        answers->Clear();
        break;
      }
      case kTab:
        Tab(kTabs[c % 4]);
        break;
      case kCalculate:
        Tab(u"*");
        Command(u"cmdMPCalcPremium", c);
        break;
      case kRead: {
        if (!Tab(u"Proposer")) break;
        const std::uint32_t which = c % kReadCount;
        const std::size_t boxes = ui->Transcript().size();
        bool loaded = false;
        if (which < 2) {
          const BStr number = which == 0 ? saved : BStr(u"P9999");
          Enter(Need(u"txtProposalNo"), number);
          dom::user::Click(Need(u"lnkGo"));
          fe->Settle();
          loaded = cx->Record.ProposalNo == number && !Said(boxes);
        } else {
          const BStr quotation[] = {withPremium, withoutPremium, ratedWithPremium, u"Q9999"};
          cx->Record.QuotationNo.clear();
          Enter(Need(u"txtQuotationNo"), quotation[which - 2]);
          dom::user::Click(Need(u"lnkGo1"));
          fe->Settle();
          loaded = cx->Record.QuotationNo == quotation[which - 2] && !Said(boxes);
          CompleteWhatAQuotationLacks();
        }
        fe->Settle();
        ++played.reads[which];
        played.loaded[which] += loaded;
        break;
      }
      case kReset:
        answers->When(u"clear all data", ui::IDOK);
        Command(u"cmdMPReset", 0);
        answers->Clear();
        break;
      case kSave:
        Command(u"cmdMPSave", c);
        break;
      case kPrint:
        Command(u"cmdMPPrint", c);
        break;
      case kIssue: {
        // The direct issue from the tab shown, as a command gives it: refused once a cover note is
        // issued, as the frame refuses Print Cover Note then, and the page shown saved into the
        // record first, as the frame's dispatch saves it for every command.
        auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
        if (!main || cx->State.CoverNoteGenerated) throw NotOffered{};
        fe->AnswerDialog(u"dlgPrnCN.htm", Variant(BStr(u"true;3;;false")));
        Answer(AnswerOf(c));
        pressed = true;
        main->SaveCurrentPage();
        main->IssueCoverNoteDirect();
        fe->Settle();
        shell::WaitForStartedProcesses();
        Answer();
        break;
      }
      case kSilent: {
        // The box's value changed as a script or a read changes it: no event, no flag raised.
        const Field& f = Fields()[c % Fields().size()];
        const std::uint32_t v = c / static_cast<std::uint32_t>(Fields().size());
        if (!Tab(f.tab)) break;
        dom::ElementPtr e = Need(PremiumId(f.id, cx->State.RatedPremiumTab));
        if (f.input == Input::Type) {
          e->SetValue(TypedValue(f, v));
        } else if (f.input == Input::Choose) {
          std::vector<dom::ElementPtr> options = e->Options();
          if (!options.empty()) e->SetValue(options[v % options.size()]->Value());
        } else {
          e->SetChecked(!e->Checked());
        }
        break;
      }
      case kDriverBirth: {
        if (!Tab(u"Vehicle")) break;
        std::vector<dom::ElementPtr> rows = Rows(u"rowDrv");
        if (rows.empty()) break;
        Enter(rows[c % rows.size()]->All(u"txtDOB"), u"01/01/" + ToText(1960 + static_cast<int>(c / 3 % 40)));
        break;
      }
      case kSilentCover: {
        if (Tab(u"*")) covernote::walk::SetCoverBoxQuietly(Rows(u"ExtendedCover"), c);
        break;
      }
    }
  }

  // The stand-in's accepted answer for the whole record as it stands on the premium tab in use
  // (every field of the rating input built from it; the caller has held the record to what was
  // written). A decline of any kind (a status that carries no figures, or a loading of -9999) is no
  // rating.
  std::vector<std::vector<std::u16string>> Ratings() {
    std::vector<std::vector<std::u16string>> out;
    const bool rated = cx->State.RatedPremiumTab;
    if (auto items = covernote::walk::AcceptedRating(rates, rated ? peers::PremiumKind::Rated : peers::PremiumKind::Tariff,
                                                     JoinText(RatingInput(), u"\uFFFB")))
      out.push_back(std::move(*items));
    return out;
  }
  // The whole rating input of the record as it stands on the premium tab in use.
  std::vector<std::u16string> RatingInput() const {
    const std::vector<BStr> fields =
        cx->State.RatedPremiumTab ? premium_calc::BuildRatedInput(*cx) : premium_calc::BuildTariffInput(*cx);
    return {JoinText(fields, u"\uFFFE"), u"0"};
  }
  // Every figure of a rating against the record's (the excess where the user typed none; a rated
  // premium prices no loading): empty when all agree.
  std::string FiguresDiffer(const std::vector<std::u16string>& items) const {
    const ProposalRecord& r = cx->Record;
    const bool rated = cx->State.RatedPremiumTab;
    std::vector<std::pair<const BStr*, std::size_t>> figures;
    if (rated)
      figures = {{&r.TariffPremium, 3}, {&r.BasicPremium, 14}, {&r.TotalExtPremium, 16},
                 {&r.ServiceTaxAmt, 22}, {&r.StampDuty, 24}, {&r.TotalPremium, 25}};
    else
      figures = {{&r.TariffPremium, 2},  {&r.LoadingPct, 3},     {&r.LoadingAmt, 4},     {&r.NCDAmt, 5},
                 {&r.BasicPremium, 6},   {&r.ServiceTaxPct, 14}, {&r.ServiceTaxAmt, 15}, {&r.StampDuty, 16},
                 {&r.TotalPremium, 17},  {&r.TotalExtPremium, 23}, {&r.GSTAmt, 42}};
    if (!cx->State.UserExcess) figures.push_back({&r.ExcessAmt, rated ? 26u : 9u});
    std::string differs;
    for (auto [held, item] : figures)
      if (std::abs(Amount(*held) - Amount(items[item])) >= 0.005)
        differs += " item " + std::to_string(item) + " rated " + ToUtf8(items[item]) + ", held " + ToUtf8(*held) + ";";
    if (rated && Amount(r.LoadingPct) != 0) differs += " a loading of " + ToUtf8(r.LoadingPct) + "% held;";
    return differs;
  }
  // Every figure slot of a proposal written against a rating's items (the rating of the record as it
  // stands, which the slots written are): the premiums, loading, NCD, covers, taxes, total, rates and
  // results at their own slots, so that a slot filled from the wrong figure fails (the excess where
  // the user typed none; a rated premium prices no loading). Empty when all agree.
  std::string SlotsDiffer(const std::vector<std::u16string>& slots, const std::vector<std::u16string>& items) const {
    const bool rated = cx->State.RatedPremiumTab;
    std::vector<std::pair<std::size_t, std::size_t>> figures;  // slot, item
    if (rated) {
      figures = {{23, 21}, {24, 22}, {25, 24}, {26, 25}, {84, 1}, {85, 2}, {86, 3}, {103, 14}, {104, 16}, {105, 17},
                 {106, 18}};
      for (std::size_t i = 0; i < 10; ++i) figures.push_back({93 + i, 4 + i});
    } else {
      figures = {{23, 14}, {24, 15},  {25, 16},  {26, 17},  {84, 0},   {85, 1},   {86, 2},   {87, 21},
                 {88, 3},  {89, 4},   {92, 5},   {103, 6},  {104, 23}, {106, 7},  {107, 8},  {163, 25},
                 {165, 26}, {170, 41}, {171, 42}};
      for (std::size_t i = 0; i < 6; ++i) figures.push_back({172 + i, 43 + i});
    }
    if (!cx->State.UserExcess) figures.push_back({108, rated ? 26u : 9u});
    std::string differs;
    for (auto [slot, item] : figures)
      if (std::abs(Amount(slots[slot]) - Amount(items[item])) >= 0.005)
        differs += " slot " + std::to_string(slot) + " written " + ToUtf8(slots[slot]) + ", rated " +
                   ToUtf8(items[item]) + ";";
    if (!covernote::walk::SameAmounts(slots[kSavedExtCodes + 3], items[rated ? 15 : 22]))
      differs += " covers' premiums written " + ToUtf8(slots[kSavedExtCodes + 3]) + ", rated " +
                 ToUtf8(items[rated ? 15 : 22]) + ";";
    // On the tariff tab (whose input sends the percentage; the rated input sends the level alone and
    // the rated page leaves the percentage as it is) the NCD level written names, on the stand-in's
    // scale of the class, the percentage written and rated: a percentage cut to whole units fails.
    std::optional<std::u16string> percent = covernote::walk::NcdPercentOf(slots[29], slots[90]);
    if (!rated && percent) {
      const std::vector<std::u16string> sent = SplitText(RatingInput()[0], u"\uFFFE");
      if (!covernote::walk::SameAmount(*percent, slots[91]) ||
          (sent.size() > 15 && !covernote::walk::SameAmount(*percent, sent[15])))
        differs += " NCD level " + ToUtf8(slots[90]) + " (" + ToUtf8(*percent) + "%) written with the percentage " +
                   ToUtf8(slots[91]) + ", rated " + ToUtf8(sent.size() > 15 ? sent[15] : u"") + ";";
    }
    if (rated && (Amount(slots[88]) != 0 || Amount(slots[89]) != 0))
      differs += " a loading of " + ToUtf8(slots[88]) + "% (" + ToUtf8(slots[89]) + ") written;";
    return differs;
  }
  std::string CheckPremium(const std::string& what, const std::u16string& premium, const std::u16string& sumInsured,
                           std::size_t boxesBefore) {
    std::string ratings;
    for (const auto& items : Ratings()) {
      const std::string differs = FiguresDiffer(items);
      if (differs.empty() && std::abs(Amount(items[cx->State.RatedPremiumTab ? 25 : 17]) - Amount(premium)) < 0.005) {
        // The stand-in rates every factor the user sets (one it ignored would let any value through).
        const std::vector<std::string> unrated = covernote::walk::FactorsNotRated(
            rates, cx->State.RatedPremiumTab ? u"Cavrel.Premium.Compute" : u"Cavrel.Premium.ComputeV10", RatingInput());
        return unrated.empty() ? "" : what + ": " + unrated.front();
      }
      ratings += " " + ToUtf8(items[cx->State.RatedPremiumTab ? 25 : 17]) + (differs.empty() ? "" : " (" + differs + ")");
    }
    return what + " written with total premium " + ToUtf8(premium) + " for sum insured " + ToUtf8(sumInsured) +
           " on the " + (cx->State.RatedPremiumTab ? "rated" : "tariff") + " tab; the stand-in rates the values at" +
           (ratings.empty() ? std::string(" nothing") : ratings) + " " + Boxes(boxesBefore);
  }
  // The rating fields of a cover note written against the record as it stands: the class, cover,
  // period, vehicle and sum insured.
  std::string NoteIsTheRecord(const std::vector<std::u16string>& f) const {
    const ProposalRecord& r = cx->Record;
    auto day = [](const std::u16string& text) -> double {
      try {
        return vb::IsDate(Variant(text)) ? std::floor(vb::CDate(Variant(text))) : -1;
      } catch (...) {
        return -1;
      }
    };
    auto date = [&](std::size_t at, const BStr& held) {
      return day(f[at].substr(0, f[at].find(u' '))) == day(held);
    };
    auto text = [&](std::size_t at, const BStr& held) { return f[at] == held; };
    auto amount = [&](std::size_t at, const BStr& held) { return std::abs(Amount(f[at]) - Amount(held)) < 0.005; };
    const std::pair<const char*, bool> checks[] = {
        {"class", text(kNoteClass, r.ClassCode)},
        {"cover", text(20, r.ScopeOfCover)},
        {"effective date", date(28, r.EffectiveDate)},
        {"expiry date", date(29, r.ExpiryDate)},
        {"sum insured", amount(kNoteSumInsured, r.VehicleSumInsured)},
        {"make", text(35, r.MakeCode)},
        {"model", text(36, r.ModelCode)},
        {"year made", text(38, r.YearOfMake)},
        {"capacity", amount(41, r.Capacity)},
        {"unit", text(42, r.CapacityUOM)},
        {"seats", amount(45, r.SeatCapacity)},
    };
    for (const auto& [what, same] : checks)
      if (!same)
        return std::string("the cover note written is not the record: its ") + what + " (class " +
               ToUtf8(f[kNoteClass]) + ", cover " + ToUtf8(f[20]) + ", period " + ToUtf8(f[28]) + " to " +
               ToUtf8(f[29]) + "; the record's period " + ToUtf8(r.EffectiveDate) + " to " + ToUtf8(r.ExpiryDate) + ")";
    return "";
  }
  static std::string CheckMoney(const std::string& what, const std::u16string& tariff, const std::u16string& loading,
                                const std::u16string& ncd, const std::u16string& basic) {
    // Declined by its loading is never written.
    if (Amount(loading) < 0) return what + " written with the loading " + ToUtf8(loading);
    if (std::abs(Amount(tariff) + Amount(loading) - Amount(ncd) - Amount(basic)) < 0.005) return "";
    return what + ": tariff " + ToUtf8(tariff) + " + loading " + ToUtf8(loading) + " - NCD " + ToUtf8(ncd) +
           " is not the premium after the NCD, " + ToUtf8(basic);
  }

  std::string CheckWrites(bool commanded, std::size_t boxesBefore, bool printed) {
    std::vector<std::u16string> fresh;
    {
      std::lock_guard lock(writtenMutex);
      fresh.assign(written.begin() + static_cast<std::ptrdiff_t>(checked), written.end());
      checked = written.size();
    }
    std::vector<peers::WrittenCoverNote> notes;
    {
      std::lock_guard lock(issue.write->mutex);
      const auto& all = issue.write->written;
      notes.assign(all.begin() + static_cast<std::ptrdiff_t>(notesChecked), all.end());
      notesChecked = all.size();
    }
    if (commanded && fresh.empty() && notes.empty() && FilesIn(u"C:\\Spool").empty() && !Said(boxesBefore))
      return "nothing was written and nothing was said but the recalculation notice: " + Boxes(boxesBefore);
    played.writes += fresh.size() + notes.size();
    played.printed += printed && !FilesIn(u"C:\\Spool").empty();
    std::vector<std::u16string> last;
    for (const std::u16string& input : fresh) {
      std::vector<std::u16string> params = SplitText(input, u"\uFFFB");
      if (params.size() != 4) return "a proposal write of " + std::to_string(params.size()) + " parameters";
      std::vector<std::u16string> slots = SplitText(params[1], u"\uFFFE");
      std::vector<std::u16string> now = SplitText(modProposal::BuildSaveString(*cx), u"\uFFFE");
      if (slots.size() != now.size())
        return "a save string of " + std::to_string(slots.size()) + " slots, the record's " + std::to_string(now.size());
      // (Slot 0 is the stamp each string built takes anew.)
      for (std::size_t i = 1; i < slots.size(); ++i)
        if (slots[i] != now[i])
          return "the proposal written is not the record as it stands: slot " + std::to_string(i) + " written \"" +
                 ToUtf8(slots[i]) + "\", held \"" + ToUtf8(now[i]) + "\"";
      if (std::string f = CheckPremium("proposal", slots[kSavedTotalPremium], slots[kSavedSumInsured], boxesBefore);
          !f.empty())
        return f;
      // The rating CheckPremium found agreeing with the record is the one every figure slot holds.
      for (const auto& items : Ratings())
        if (std::string differs = SlotsDiffer(slots, items); !differs.empty())
          return "the proposal written is not its rating slot by slot:" + differs;
      if (std::string f = CheckMoney("proposal", slots[kSavedTariffPremium], slots[kSavedLoading],
                                     slots[kSavedNCDAmount], slots[kSavedBasicPremium]);
          !f.empty())
        return f;
      last = slots;
    }
    for (const peers::WrittenCoverNote& note : notes) {
      const auto& f = note.fields;
      if (f.size() <= kNoteBasicPremium) return "a cover note of " + std::to_string(f.size()) + " fields";
      if (std::string failure = NoteIsTheRecord(f); !failure.empty()) return failure;
      if (std::string failure = CheckPremium("cover note", f[kNoteTotalPremium], f[kNoteSumInsured], boxesBefore);
          !failure.empty())
        return failure;
      if (std::string failure = CheckMoney("cover note", f[kNoteTariffPremium], f[kNoteLoading], f[kNoteNCDAmount],
                                           f[kNoteBasicPremium]);
          !failure.empty())
        return failure;
    }
    if (printed && !last.empty()) {
      // The proposal form prints each extended cover's premium as the record written holds it (the
      // all-riders cover, parameter 1007, is not listed there).
      const std::vector<std::u16string> codes = SplitText(last[kSavedExtCodes], u"\uFFFD");
      const std::vector<std::u16string> premiums = SplitText(last[kSavedExtCodes + 3], u"\uFFFD");
      const BStr allRiders = toolkit::modStdUI::GetSysParameterValue(cx->Toolkit(), 1007);
      for (const auto& file : FilesIn(u"C:\\Spool")) {
        const std::string form = Bytes(file);
        for (std::size_t i = 0; i < premiums.size() && i < codes.size(); ++i)
          if (const std::u16string& premium = premiums[i];
              codes[i] != allRiders && !premium.empty() && form.find(ToUtf8(premium)) == std::string::npos)
            return "the proposal form does not show the cover premium " + ToUtf8(premium) + " written (covers " +
                   ToUtf8(last[kSavedExtCodes]) + "): " + form.substr(form.find("EXTENDED COVERS"), 400);
      }
    }
    for (const auto& file : FilesIn(u"C:\\Spool")) std::filesystem::remove(file);
    return "";
  }

  std::string Play(const Walk& walk) {
    ++played.walks;
    played.steps += walk.size();
    try {
      if (std::string failure = Start(); !failure.empty()) return failure;
      std::size_t n = 0;
      for (const pelmar::test::WalkStep& step : walk) {
        ++n;
        // Handed over to the cover-note screen (a proposal with NCD is issued there): the proposal
        // screen is gone.
        if (!fe->CurrentPageClass() || std::dynamic_pointer_cast<ProposalComponent>(
                                           fe->CurrentPageClass()->Context()) != cx)
          break;
        const std::size_t boxes = ui->Transcript().size();
        pressed = false;
        try {
          PlayStep(step);
        } catch (const NotOffered&) {
        }
        const bool commanded = pressed && (step.action == kSave || step.action == kPrint || step.action == kIssue);
        if (std::string failure = CheckWrites(commanded, boxes, step.action == kPrint); !failure.empty())
          return "step " + std::to_string(n) + ": " + failure;
      }
      return "";
    } catch (const Broke& b) {
      return "the walk broke: " + b.what;
    }
  }

  covernote::road::IssueServer issue;
  peers::PremiumRates rates;
  std::shared_ptr<peers::PremiumRequests> requests;
  std::shared_ptr<peers::DocumentReadStore> documents;
  std::shared_ptr<peers::QuotationStore> quotations;
  std::shared_ptr<covernote::road::BoxAnswers> answers = std::make_shared<covernote::road::BoxAnswers>(ui);
  ui::ScopedUserInterface scopedAnswers{answers};
  // What the walks played, for the summary line (the cutting down of a failure included).
  struct Played {
    std::size_t walks = 0, steps = 0, writes = 0, printed = 0;
    std::size_t reads[kReadCount] = {}, loaded[kReadCount] = {};  // by kReads
  } played;
  void Summary(const char* walker) const {
    std::cout << walker << ": " << played.walks << " walks, " << played.steps << " steps, " << played.writes
              << " writes, " << played.printed << " printing steps; reads loaded";
    for (std::size_t i = 0; i < kReadCount; ++i) std::cout << " " << played.loaded[i] << "/" << played.reads[i];
    std::cout << "\n";
  }
  std::unique_ptr<frontend::FrontEnd> fe;
  std::shared_ptr<ProposalComponent> cx;
  std::mutex writtenMutex;
  std::vector<std::u16string> written;
  std::size_t checked = 0, notesChecked = 0;
  BStr saved, withPremium, withoutPremium, ratedWithPremium;
  ProposalRecord started;  // the entry as the start saved it
};

TEST_F(ProposalWalk, ThePremiumWrittenAndPrintedBelongsToTheValuesWritten) {
  pelmar::test::RunWalks("ProposalWalk", 1, 200, 14, Actions(), [this](const Walk& walk) { return Play(walk); });
  Summary("ProposalWalk");
  // A read of a document that exists loads it, one that does not never does: a read that never
  // loads plays nothing.
  if (!std::getenv("PELMAR_WALK") && !HasFailure()) {
    for (std::size_t i = 0; i < kReadCount; ++i)
      if (i == 1 || i == kReadCount - 1)
        EXPECT_EQ(played.loaded[i], 0u) << kReads[i];
      else
        EXPECT_GT(played.loaded[i], 0u) << kReads[i];
  }
}

// Each rating field given a value with no event (as a script or a read gives it), then saved, on
// the tariff tab and after the effective date moved to the rated premium's start (the rated tab).
// No flag marks the value, so only the comparison before the write can see it; the proposal written
// is rated for the value given. Every page's save raises the tariff flag (the driver rules do), so
// the tariff rows rate again in any case; the rated flag is raised by the Vehicle page each time it
// is shown, so a rated row first saves on the field's own tab (rating what that tab holds) and only
// then gives the value. One short walk per field, value and tab, played as the walks play.
TEST_F(ProposalWalk, EachFieldSetWithNoEventIsRatedBeforeTheWrite) {
  const auto count = static_cast<std::uint32_t>(Fields().size());
  std::uint32_t effective = 0;
  while (BStr(Fields()[effective].id) != u"txtEffDate") ++effective;
  const pelmar::test::WalkStep toRated = {kField, effective + 2 * count};  // "28/12/2026"
  // The tab step's choice that shows the field's tab (the last: the premium tab in use).
  auto tabOf = [](const Field& f) {
    std::uint32_t t = 0;
    while (t < 3 && BStr(kTabs[t]) != f.tab) ++t;
    return t;
  };
  for (bool rated : {false, true}) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const Field& f = Fields()[i];
      const std::uint32_t values = f.input == Input::Type ? static_cast<std::uint32_t>(f.values.size()) : f.options;
      for (std::uint32_t v = 0; v < values; ++v) {
        Walk walk = {{kSilent, i + v * count}, {kSave, 0}};
        if (rated) walk.insert(walk.begin(), {toRated, {kTab, tabOf(f)}, {kSave, 0}});
        EXPECT_EQ(Play(walk), "") << (rated ? "rated " : "tariff ") << ToUtf8(f.tab) << " " << ToUtf8(f.id)
                                  << " value " << v;
      }
    }
  }
  // On the rated tab, the stamp duty typed and saved (it counts only once typed), then another value
  // given with no event.
  std::uint32_t stamp = 0;
  while (BStr(Fields()[stamp].id) != u"Stamp") ++stamp;
  EXPECT_EQ(Play({toRated, {kTab, 3}, {kField, stamp + count}, {kSave, 0}, {kSilent, stamp}, {kSave, 0}}), "")
      << "rated stamp duty typed first";
  // On the rated tab, a cover added (its premium typed, for the premium) and calculated, then its
  // sum insured or premium given with no event and saved.
  EXPECT_EQ(Play({toRated, {kTab, 3}, {kExtAdd, 0}, {kCalculate, 0}, {kSilentCover, 0}, {kSave, 0}}), "")
      << "rated cover sum insured";
  EXPECT_EQ(Play({toRated, {kTab, 3}, {kExtAdd, 0}, {kExtEdit, 4}, {kCalculate, 0}, {kSilentCover, 4}, {kSave, 0}}), "")
      << "rated cover premium";
}

}  // namespace
}  // namespace pelmar::proposal::test
