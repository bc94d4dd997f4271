// The premium a proposal writes belongs to the values it writes, whatever the user did before:
// sequences of premium factors changed, reads that apply a proposal or nothing, calculations the
// stand-in accepts, declines (loading -9999), stops with a status or never answers, then Save
// Proposal, Print Proposal and the direct cover-note issue, on the tariff and on the rated premium
// tab, played in the headless front end against the insurer-server stand-in over loopback. After
// every step either nothing was written or the premium written is the stand-in's own answer for the
// values written (its rating functions over the record as it stands after the write).
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <optional>

#include "frontend/tests/page_input.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "frontend/dialogs.h"
#include "pages/covernote/pages/page_classes.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/covernote/tests/issue_road.h"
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
#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/shell/shell.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::proposal::test {
namespace {

// Slots of the proposal's save string and fields of the cover note the direct issue writes.
constexpr std::size_t kSavedTotalPremium = 26, kSavedClass = 29, kSavedSumInsured = 34, kSavedExtCodes = 115;
constexpr std::size_t kNoteTotalPremium = 24, kNoteClass = 27, kNoteSumInsured = 32;
// The premium figures the printouts sum: the proposal's save string, the cover note's write record.
constexpr std::size_t kSavedTariffPremium = 86, kSavedLoading = 89, kSavedNCDAmount = 92, kSavedBasicPremium = 103,
                      kSavedOTC = 165;
constexpr std::size_t kNoteTariffPremium = 48, kNoteLoading = 51, kNoteNCDAmount = 54, kNoteBasicPremium = 55,
                      kNoteOTC = 162;

double Amount(const std::u16string& text) {
  std::string ascii;
  for (char16_t c : text)
    if (c != u',') ascii += static_cast<char>(c);
  return ascii.empty() ? 0 : std::strtod(ascii.c_str(), nullptr);
}

enum class Step {
  SumInsured,     // the vehicle sum insured typed on the premium tab in use
  Unmarked,       // the vehicle sum insured written into its box without a key or a change, no
                  // recalculation flag raised (a road no flag covers)
  Loading,        // the loading percentage typed (tariff tab)
  NCD,            // another NCD chosen on the premium tab in use
  Class,          // another class chosen on the Proposer tab
  Cover,          // another scope of cover (or the one given) chosen on the Proposer tab
  ExtAdd,         // a row added to the extended-cover grid of the premium tab in use, the cover chosen
  ExtRemove,      // the row of the cover highlighted and removed, the question answered Yes
  DriverAdd,      // a named driver added on the Vehicle tab (the third one brings its cover)
  DriverRemove,   // the last named driver highlighted and removed, the question answered Yes
  ReadSaved,      // the proposal saved at the start read back by its number
  ReadMissing,    // a proposal number the stand-in does not hold: "Record Not Found!"
  ReadMissingQt,  // a quotation number the stand-in does not hold
  Shown,          // the premium tab in use shown
  Calculate,      // Calculate, answered as the stand-in now answers
  Declined,       // from now on the tariff answers decline with loading -9999, then Calculate
  Stops,          // from now on the stand-in answers a status that stops, then Calculate
  Fails,          // Calculate whose answer never arrives
  Accepting,      // the stand-in answers in full again
  Answering,      // the next calculations (the write's own) answered as the value says, nothing
                  // calculated now: "accepted", "declined" (tariff 3, rated 6), "99", "unlisted"
                  // (42), "lost" (the next answer never arrives), "loading" (the tariff's -9999)
  Save,
  Print,
  Issue,          // the direct cover-note issue, its choices answered (the last step of a row)
};

struct Action {
  Step step;
  const char16_t* value = u"";
};

struct Sequence {
  const char* name;
  bool rated;   // the rated premium tab is the one in use, else the tariff tab
  bool saved;   // the row starts from a proposal calculated and saved, else from a new entry
  std::vector<Action> actions;
  std::size_t writes;  // the proposals and cover notes written after the start
};

class ProposalPremiumInvariant : public covernote::testing::PrintFixture {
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
    // The premium operations over rates the test knows; the private-car classes rate as "PC".
    rates = peers::FixturePremiumRates();
    for (const auto* privateCar : {u"P01", u"PC01", u"C01"}) rates.classes[privateCar] = rates.classes[u"PC"];
    requests = peers::InstallPremiumHandlers(*server, rates);
    // The proposal write over the store the reads answer from, every request kept.
    documents = peers::InstallDocumentReadHandlers(*server);
    server->SetHandler(u"Cavrel.Proposal.Write",
                       [this, write = peers::ProposalWriteHandler(documents->proposals)](
                           const std::u16string& user, const std::u16string& input) {
                         {
                           std::lock_guard lock(writtenMutex);
                           written.push_back(input);
                         }
                         return write(user, input);
                       });
    covernote::road::WriteSession();
    fe = std::make_unique<frontend::FrontEnd>(clock);
    fe->AddPageFamily(u"covernote");
    fe->AddPageFamily(u"proposal");
    fe->AddDialogPages();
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

  dom::ElementPtr El(const char16_t* id) { return frontend::testing::TabElement(*fe, id); }
  void Type(const char16_t* id, const BStr& text) { frontend::testing::TypeOnTab(*fe, id, text); }
  void Choose(const char16_t* id, const BStr& value) { frontend::testing::ChooseOnTab(*fe, id, value); }
  void Tab(const BStr& tab) {
    if (cx->State.CurrentTab == tab) return;
    ASSERT_TRUE(fe->ChooseTab(tab)) << ToUtf8(tab);
    fe->Settle();
  }
  BStr PremiumTab() const { return cx->State.RatedPremiumTab ? u"RMTPremium" : u"Premium"; }
  void Command(const char16_t* id) {
    ASSERT_TRUE(fe->ChooseCommand(id)) << ToUtf8(id);
    fe->Settle();
  }
  // The rows of a grid on the tab shown, by their id prefix, in order.
  std::vector<dom::ElementPtr> Rows(const BStr& prefix) {
    std::vector<dom::ElementPtr> rows;
    for (int i = 0; i < 40; ++i)
      if (dom::ElementPtr row = El((prefix + ToText(i)).c_str())) rows.push_back(row);
    return rows;
  }
  // Another option of the list than the one chosen.
  BStr OtherOption(const char16_t* id) {
    for (const dom::ElementPtr& option : El(id)->Options())
      if (!option->Value().empty() && option->Value() != El(id)->Value()) return option->Value();
    ADD_FAILURE() << "no other option in " << ToUtf8(id);
    return BStr();
  }

  // A private-car proposal entered over its tabs with the premium tab of the row in use, left on
  // that tab; for a row that starts saved, calculated and saved.
  void Start(const Sequence& row) {
    {
      std::lock_guard lock(requests->mutex);
      requests->tariffStatus.reset();
      requests->ratedStatus.reset();
      requests->declined = false;
    }
    fe->Cookies().Set(u"Proposal", u"PrivateCar");
    fe->Show(u"mpromain.htm");
    fe->Settle();
    cx = std::dynamic_pointer_cast<ProposalComponent>(fe->CurrentPageClass()->Context());
    ASSERT_TRUE(cx);
    ProposalRecord& r = cx->Record;
    ProposalState& s = cx->State;
    // The premium tab follows the effective date against the date the rated premium starts.
    s.NewPremiumDate = row.rated ? u"01-Jan-2000" : u"31-Dec-2099";
    r.InsuredType = u"P";
    r.InsuredName = u"LEE CHONG WEI";
    r.Address = u"8 JALAN BUKIT\r\nTAMAN JAYA";
    r.PostCode = u"50000";
    ASSERT_FALSE(s.Lists.Nationalities.empty());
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
    double today = vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
    r.EffectiveDate = vb::Format(Variant::Date(today), u"dd/mm/yyyy");
    r.ExpiryDate = vb::Format(Variant::Date(vb::DateAdd(u"d", -1, vb::DateAdd(u"yyyy", 1, today))), u"dd/mm/yyyy");
    r.VehicleSumInsured = enteredSumInsured = u"40000";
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
    for (const char16_t* tab : {u"Vehicle", u"NCD"}) ASSERT_NO_FATAL_FAILURE(Tab(tab));
    ASSERT_EQ(s.RatedPremiumTab, row.rated);
    ASSERT_NO_FATAL_FAILURE(Tab(PremiumTab()));
    if (row.saved) {
      ASSERT_NO_FATAL_FAILURE(Command(u"cmdMPCalcPremium"));
      ASSERT_NO_FATAL_FAILURE(Command(u"cmdMPSave"));
      ASSERT_FALSE(r.ProposalNo.empty()) << BoxTexts();
      saved = r.ProposalNo;
    }
    ui->ClearTranscript();
  }

  // The printouts handed to the stand-in printers so far.
  std::size_t Printouts() {
    shell::WaitForStartedProcesses();
    return FilesIn(u"C:\\Spool").size();
  }

  std::string BoxTexts() const {
    std::string texts;
    for (const auto& b : ui->Transcript()) texts += "[" + ToUtf8(b.text) + "] ";
    return texts;
  }

  void Play(const Action& a) {
    ProposalState& s = cx->State;
    switch (a.step) {
      case Step::SumInsured:
        ASSERT_NO_FATAL_FAILURE(Tab(PremiumTab()));
        Type(s.RatedPremiumTab ? u"txtVehicleSumInsured" : u"txtVehSum", a.value);
        enteredSumInsured = a.value;
        break;
      case Step::Unmarked:
        ASSERT_NO_FATAL_FAILURE(Tab(PremiumTab()));
        El(s.RatedPremiumTab ? u"txtVehicleSumInsured" : u"txtVehSum")->SetValue(a.value);
        enteredSumInsured = a.value;
        ASSERT_FALSE((s.RatedPremiumTab ? s.RatedRecalcNeeded : s.TariffRecalcNeeded) || s.ExtCoverChanged);
        break;
      case Step::Loading:
        ASSERT_NO_FATAL_FAILURE(Tab(u"Premium"));
        Type(u"txtLoadPct", a.value);
        break;
      case Step::NCD: {
        ASSERT_NO_FATAL_FAILURE(Tab(PremiumTab()));
        const char16_t* list = s.RatedPremiumTab ? u"cboNCDYear" : u"selNCDPct";
        Choose(list, OtherOption(list));
        break;
      }
      case Step::Class:
      case Step::Cover: {
        ASSERT_NO_FATAL_FAILURE(Tab(kTabProposer));
        const char16_t* list = a.step == Step::Class ? u"cboClass" : u"selSOC";
        Choose(list, *a.value ? BStr(a.value) : OtherOption(list));
        if (*a.value && El(list)->Value() != a.value) {
          std::string options;
          for (const dom::ElementPtr& option : El(list)->Options()) options += " " + ToUtf8(option->Value());
          FAIL() << "no option " << ToUtf8(a.value) << " among" << options;
        }
        break;
      }
      case Step::ExtAdd: {
        ASSERT_NO_FATAL_FAILURE(Tab(PremiumTab()));
        dom::user::Click(El(u"lnkExtAdd"));
        fe->Settle();
        std::vector<dom::ElementPtr> rows = Rows(u"ExtendedCover");
        ASSERT_FALSE(rows.empty());
        dom::ElementPtr type = rows.back()->All(u"cboExtendedCoverType");
        ASSERT_TRUE(type);
        dom::user::Choose(type, a.value);
        fe->Settle();
        ASSERT_EQ(type->Value(), BStr(a.value)) << "no cover " << ToUtf8(a.value) << " to choose";
        break;
      }
      case Step::ExtRemove: {
        ASSERT_NO_FATAL_FAILURE(Tab(PremiumTab()));
        dom::ElementPtr type;
        for (const dom::ElementPtr& row : Rows(u"ExtendedCover"))
          if (dom::ElementPtr t = row->All(u"cboExtendedCoverType"); t && t->Value() == a.value) type = t;
        ASSERT_TRUE(type) << "no row of " << ToUtf8(a.value);
        dom::user::Click(type);
        fe->Settle();
        answers->When(u"remove the highlighted row", ui::IDYES);
        dom::user::Click(El(u"lnkExtDelete"));
        fe->Settle();
        answers->Clear();
        break;
      }
      case Step::DriverAdd: {
        ASSERT_NO_FATAL_FAILURE(Tab(u"Vehicle"));
        dom::user::Click(El(u"lnkNPAdd"));
        fe->Settle();
        std::vector<dom::ElementPtr> rows = Rows(u"rowDrv");
        ASSERT_FALSE(rows.empty());
        dom::ElementPtr row = rows.back();
        dom::user::Enter(row->All(u"txtDrv"), a.value);
        dom::user::Enter(row->All(u"txtICNo"), rows.size() % 2 ? u"850101-14-5557" : u"860202-14-5558");
        dom::user::Enter(row->All(u"txtDOB"), u"01/01/1985");
        dom::user::Enter(row->All(u"txtLicenceDate"), u"01/01/2005");
        dom::user::Choose(row->All(u"txtGender"), u"M");
        fe->Settle();
        break;
      }
      case Step::DriverRemove: {
        ASSERT_NO_FATAL_FAILURE(Tab(u"Vehicle"));
        std::vector<dom::ElementPtr> rows = Rows(u"rowDrv");
        ASSERT_FALSE(rows.empty());
        dom::user::Click(rows.back()->All(u"txtRelationship"));
        fe->Settle();
        answers->When(u"remove the highlighted row", ui::IDYES);
        dom::user::Click(El(u"lnkNPDelete"));
        fe->Settle();
        answers->Clear();
        break;
      }
      case Step::ReadSaved:
      case Step::ReadMissing:
        ASSERT_NO_FATAL_FAILURE(Tab(kTabProposer));
        Type(u"txtProposalNo", a.step == Step::ReadSaved ? saved : BStr(u"P9999"));
        dom::user::Click(El(u"lnkGo"));
        fe->Settle();
        if (a.step == Step::ReadSaved) enteredSumInsured = cx->Record.VehicleSumInsured;
        break;
      case Step::Shown:
        ASSERT_NO_FATAL_FAILURE(Tab(PremiumTab()));
        break;
      case Step::ReadMissingQt:
        ASSERT_NO_FATAL_FAILURE(Tab(kTabProposer));
        Type(u"txtQuotationNo", u"Q9999");
        dom::user::Click(El(u"lnkGo1"));
        fe->Settle();
        break;
      case Step::Answering: {
        const BStr answer = a.value;
        std::lock_guard lock(requests->mutex);
        requests->declined = answer == u"loading";
        requests->tariffStatus.reset();
        requests->ratedStatus.reset();
        if (answer == u"declined") {
          requests->tariffStatus = 3;
          requests->ratedStatus = 6;
        } else if (answer == u"99" || answer == u"unlisted") {
          requests->tariffStatus = requests->ratedStatus = answer == u"99" ? 99 : 42;
        } else if (answer == u"lost") {
          server->BreakNextReplyOf(s.RatedPremiumTab ? u"Cavrel.Premium.Compute" : u"Cavrel.Premium.ComputeV10");
        }
        break;
      }
      case Step::Declined:
      case Step::Stops:
      case Step::Accepting: {
        {
          std::lock_guard lock(requests->mutex);
          requests->declined = a.step == Step::Declined;
          requests->tariffStatus.reset();
          requests->ratedStatus.reset();
          if (a.step == Step::Stops) {
            requests->tariffStatus = 3;  // no base premium for the capacity
            requests->ratedStatus = 6;   // a declined risk
          }
        }
        if (a.step == Step::Accepting) break;
      }
        [[fallthrough]];
      case Step::Calculate:
      case Step::Fails:
        if (a.step == Step::Fails)
          server->BreakNextReplyOf(s.RatedPremiumTab ? u"Cavrel.Premium.Compute" : u"Cavrel.Premium.ComputeV10");
        ASSERT_NO_FATAL_FAILURE(Tab(PremiumTab()));
        Command(u"cmdMPCalcPremium");
        break;
      case Step::Save:
        Command(u"cmdMPSave");
        break;
      case Step::Print:
        Command(u"cmdMPPrint");
        shell::WaitForStartedProcesses();
        break;
      case Step::Issue: {
        // Started from the Proposer tab: the tab left gives its values to the record.
        ASSERT_NO_FATAL_FAILURE(Tab(kTabProposer));
        auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
        ASSERT_TRUE(main);
        fe->AnswerDialog(u"dlgPrnCN.htm", Variant(BStr(u"true;3;;false")));
        main->IssueCoverNoteDirect();
        fe->Settle();
        shell::WaitForStartedProcesses();
        break;
      }
    }
  }

  // The stand-in's total premium for the record as it stands, or nothing when it answers none.
  std::optional<double> Answer() {
    const bool rated = cx->State.RatedPremiumTab;
    std::vector<BStr> fields = rated ? premium_calc::BuildRatedInput(*cx) : premium_calc::BuildTariffInput(*cx);
    peers::HandlerResult answer =
        peers::ComputeOnRequest(rates, *requests, rated ? peers::PremiumKind::Rated : peers::PremiumKind::Tariff,
                                JoinText(fields, u"\uFFFE") + u"\uFFFB0");
    std::vector<std::u16string> items = SplitText(answer.returnValue, u"\uFFFE");
    const bool carries = rated ? answer.error == 0 || answer.error == 8 : answer.error >= 0 && answer.error <= 2;
    if (!carries || items.size() < 26) return std::nullopt;
    return Amount(items[rated ? 25 : 17]);
  }

  // What was written since the last look: the sum insured the user gave, the record's class, and
  // the premium the stand-in answers for those values.
  void CheckWrite(const std::string& what, const std::u16string& premium, const std::u16string& sumInsured,
                  const std::u16string& classCode) {
    EXPECT_EQ(Amount(sumInsured), Amount(enteredSumInsured)) << what;
    EXPECT_EQ(classCode, cx->Record.ClassCode) << what << ": the record is not what was written";
    std::optional<double> answer = Answer();
    if (!answer) {
      ADD_FAILURE() << what << ": written while the stand-in answers no premium for the values; total "
                    << ToUtf8(premium) << " for sum insured " << ToUtf8(sumInsured);
      return;
    }
    EXPECT_NEAR(Amount(premium), *answer, 0.005) << what << ": total premium written for sum insured "
                                                 << ToUtf8(sumInsured) << " " << BoxTexts();
  }
  // The money every printout of the record sums: the tariff premium and the loading less the NCD
  // amount is the premium after the NCD; the stand-in's answers carry no over-the-counter amount
  // (the tariff answer's is 0, the rated answer has none). A declined loading (-9999) sums nothing.
  void CheckMoney(const std::string& what, const std::u16string& tariff, const std::u16string& loading,
                  const std::u16string& ncd, const std::u16string& basic, const std::u16string& otc) {
    if (Amount(loading) >= 0)
      EXPECT_NEAR(Amount(tariff) + Amount(loading) - Amount(ncd), Amount(basic), 0.005)
          << what << ": tariff " << ToUtf8(tariff) << " + loading " << ToUtf8(loading) << " - NCD " << ToUtf8(ncd)
          << " is not the premium after the NCD, " << ToUtf8(basic);
    EXPECT_EQ(Amount(otc), 0) << what << ": over-the-counter amount " << ToUtf8(otc);
  }
  void CheckWrites(const std::string& where) {
    std::vector<std::u16string> fresh;
    {
      std::lock_guard lock(writtenMutex);
      fresh.assign(written.begin() + static_cast<std::ptrdiff_t>(checked), written.end());
      checked = written.size();
    }
    for (const std::u16string& input : fresh) {
      std::vector<std::u16string> params = SplitText(input, u"\uFFFB");
      ASSERT_EQ(params.size(), 4u) << where;
      std::vector<std::u16string> slots = SplitText(params[1], u"\uFFFE");
      ASSERT_GT(slots.size(), kSavedSumInsured) << where;
      ASSERT_GT(slots.size(), kSavedExtCodes) << where;
      BStr covers;
      for (const BStr& code : cx->Record.ExtCodes)
        if (!code.empty()) covers += (covers.empty() ? u"" : u"\uFFFD") + code;
      EXPECT_EQ(slots[kSavedExtCodes], covers) << where << ": the extended covers written are not the record's";
      CheckWrite(where + " (proposal)", slots[kSavedTotalPremium], slots[kSavedSumInsured], slots[kSavedClass]);
      ASSERT_GT(slots.size(), kSavedOTC) << where;
      CheckMoney(where + " (proposal)", slots[kSavedTariffPremium], slots[kSavedLoading], slots[kSavedNCDAmount],
                 slots[kSavedBasicPremium], slots[kSavedOTC]);
    }
    std::vector<peers::WrittenCoverNote> notes;
    {
      std::lock_guard lock(issue.write->mutex);
      const auto& all = issue.write->written;
      notes.assign(all.begin() + static_cast<std::ptrdiff_t>(notesChecked), all.end());
      notesChecked = issue.write->written.size();
    }
    for (const peers::WrittenCoverNote& note : notes) {
      ASSERT_GT(note.fields.size(), kNoteSumInsured) << where;
      CheckWrite(where + " (cover note)", note.fields[kNoteTotalPremium], note.fields[kNoteSumInsured],
                 note.fields[kNoteClass]);
      CheckMoney(where + " (cover note)", note.fields[kNoteTariffPremium], note.fields[kNoteLoading],
                 note.fields[kNoteNCDAmount], note.fields[kNoteBasicPremium], note.fields[kNoteOTC]);
    }
  }

  covernote::road::IssueServer issue;
  peers::PremiumRates rates;
  std::shared_ptr<peers::PremiumRequests> requests;
  std::shared_ptr<peers::DocumentReadStore> documents;
  std::shared_ptr<covernote::road::BoxAnswers> answers = std::make_shared<covernote::road::BoxAnswers>(ui);
  ui::ScopedUserInterface scopedAnswers{answers};
  std::unique_ptr<frontend::FrontEnd> fe;
  std::shared_ptr<ProposalComponent> cx;
  std::mutex writtenMutex;
  std::vector<std::u16string> written;
  std::size_t checked = 0, notesChecked = 0;
  BStr saved;
  BStr enteredSumInsured;
};

TEST_F(ProposalPremiumInvariant, ThePremiumWrittenBelongsToTheValuesWritten) {
  using S = Step;
  constexpr bool kRated = true, kTariff = false, kSaved = true, kNew = false;
  const Sequence sequences[] = {
      // Changed factors are rated before the write.
      {"tariff: factor, calculate, save", kTariff, kSaved, {{S::SumInsured, u"60000"}, {S::Calculate}, {S::Save}}, 1},
      {"tariff: factor, save", kTariff, kSaved, {{S::SumInsured, u"60000"}, {S::Save}, {S::Print}}, 2},
      {"tariff: loading, cover, class, NCD", kTariff, kSaved,
       // The other scope, TF, is the named-driver scope: its drivers come with it.
       {{S::Loading, u"25"}, {S::Save}, {S::Cover, u"TF"}, {S::DriverAdd, u"TAN AH KOW"},
        {S::DriverAdd, u"LIM AH SENG"}, {S::Print}, {S::Class}, {S::Save}, {S::NCD}, {S::Save}},
       3},
      {"rated: factor, save", kRated, kSaved, {{S::SumInsured, u"60000"}, {S::Save}, {S::Print}}, 2},
      // (On the rated tab the named-driver scope's own cover is rated at nothing by the stand-in, so
      // the save stops there: the cover change is the tariff row's.)
      {"rated: NCD, class, NCD", kRated, kSaved, {{S::NCD}, {S::Save}, {S::Class}, {S::Print}, {S::NCD}, {S::Save}}, 3},
      {"tariff: factor, issue", kTariff, kSaved, {{S::SumInsured, u"60000"}, {S::Issue}}, 1},
      {"rated: factor, issue", kRated, kSaved, {{S::SumInsured, u"60000"}, {S::Issue}}, 1},
      // An extended cover added or removed, a named driver added (the third brings its cover) or
      // removed: rated before the write.
      {"tariff: cover added, save", kTariff, kSaved, {{S::ExtAdd, u"PA"}, {S::Save}, {S::Print}}, 2},
      {"tariff: cover added, calculate, removed, save", kTariff, kSaved,
       {{S::ExtAdd, u"PA"}, {S::Calculate}, {S::Save}, {S::ExtRemove, u"PA"}, {S::Save}, {S::Print}}, 3},
      {"rated: cover added, save, removed, save", kRated, kSaved,
       {{S::ExtAdd, u"PA"}, {S::Save}, {S::ExtRemove, u"PA"}, {S::Save}, {S::Print}}, 3},
      {"tariff: windscreen added, issue", kTariff, kSaved, {{S::ExtAdd, u"WS"}, {S::Issue}}, 1},
      {"rated: cover added, calculate, removed, issue", kRated, kSaved,
       {{S::ExtAdd, u"PA"}, {S::Calculate}, {S::ExtRemove, u"PA"}, {S::Issue}}, 1},
      {"tariff: cover added, a read of nothing, save", kTariff, kSaved,
       {{S::ExtAdd, u"PA"}, {S::ReadMissing}, {S::Shown}, {S::Save}}, 1},
      {"tariff: cover added, the saved proposal read, save", kTariff, kSaved,
       {{S::ExtAdd, u"PA"}, {S::ReadSaved}, {S::Save}}, 1},
      {"tariff: cover added, stops, save", kTariff, kSaved,
       {{S::ExtAdd, u"PA"}, {S::Stops}, {S::Save}, {S::Accepting}, {S::Save}}, 1},
      {"rated: cover added, fails, save", kRated, kSaved, {{S::ExtAdd, u"PA"}, {S::Fails}, {S::Save}}, 1},
      {"tariff: named drivers added, save", kTariff, kSaved,
       {{S::Cover, u"TF"}, {S::DriverAdd, u"TAN AH KOW"}, {S::DriverAdd, u"LIM AH SENG"}, {S::Save}, {S::Print}}, 2},
      {"tariff: named drivers added, calculate, one removed, save", kTariff, kSaved,
       {{S::Cover, u"TF"}, {S::DriverAdd, u"TAN AH KOW"}, {S::DriverAdd, u"LIM AH SENG"}, {S::Calculate}, {S::Save},
        {S::DriverRemove}, {S::Save}, {S::Print}}, 3},
      {"rated: named drivers added, save, one removed, issue", kRated, kSaved,
       {{S::Cover, u"TF"}, {S::DriverAdd, u"TAN AH KOW"}, {S::DriverAdd, u"LIM AH SENG"}, {S::Save}, {S::DriverRemove},
        {S::Issue}}, 2},
      // A factor no flag marks is rated before the write all the same.
      {"tariff: factor no flag marks, save", kTariff, kSaved, {{S::Unmarked, u"61000"}, {S::Save}}, 1},
      {"rated: factor no flag marks, print", kRated, kSaved, {{S::Unmarked, u"62000"}, {S::Print}}, 1},
      {"tariff: factor no flag marks, issue", kTariff, kSaved, {{S::Unmarked, u"63000"}, {S::Issue}}, 1},
      // A read that applied nothing keeps the changes to be rated.
      {"tariff: factor, a proposal read of nothing, save", kTariff, kSaved,
       {{S::SumInsured, u"60000"}, {S::ReadMissing}, {S::Shown}, {S::Save}}, 1},
      {"tariff: factor, a quotation read of nothing, print", kTariff, kSaved,
       {{S::SumInsured, u"60000"}, {S::ReadMissingQt}, {S::Shown}, {S::Print}}, 1},
      {"tariff: factor, a read of nothing, save on the Proposer tab", kTariff, kSaved,
       {{S::SumInsured, u"60000"}, {S::ReadMissing}, {S::Save}}, 1},
      {"tariff: loading, a read of nothing, issue", kTariff, kSaved,
       {{S::Loading, u"30"}, {S::ReadMissing}, {S::Issue}}, 1},
      {"rated: factor, a read of nothing, save", kRated, kSaved,
       {{S::SumInsured, u"60000"}, {S::ReadMissing}, {S::ReadMissingQt}, {S::Shown}, {S::Save}}, 1},
      // A read that applied a proposal brings its own premium.
      {"tariff: factor, the saved proposal read, save", kTariff, kSaved,
       {{S::SumInsured, u"60000"}, {S::ReadSaved}, {S::Save}, {S::SumInsured, u"70000"}, {S::Print}}, 2},
      {"rated: factor, the saved proposal read, save", kRated, kSaved,
       {{S::SumInsured, u"60000"}, {S::ReadSaved}, {S::Save}, {S::SumInsured, u"70000"}, {S::Save}}, 2},
      // Declined with loading -9999: a decline of the note, no premium of the values; written and
      // printed from no road.
      {"tariff: declined, save", kTariff, kSaved,
       {{S::SumInsured, u"60000"}, {S::Declined}, {S::Save}, {S::Print}, {S::Issue}}, 0},
      // A status that stops: nothing is written until the stand-in answers again.
      {"tariff: stops, save", kTariff, kSaved,
       {{S::SumInsured, u"60000"}, {S::Stops}, {S::Save}, {S::Print}, {S::Accepting}, {S::Calculate}, {S::Save}}, 1},
      {"rated: factor, stops, save", kRated, kSaved,
       {{S::SumInsured, u"60000"}, {S::Stops}, {S::Save}, {S::Print}, {S::Accepting}, {S::Save}}, 1},
      {"rated: stops unchanged, save", kRated, kSaved,
       {{S::Stops}, {S::Save}, {S::Print}, {S::Accepting}, {S::Save}}, 1},
      {"rated: stops, issue", kRated, kSaved, {{S::SumInsured, u"60000"}, {S::Stops}, {S::Issue}}, 0},
      {"rated: a new entry stops, save", kRated, kNew, {{S::Stops}, {S::Save}, {S::Accepting}, {S::Save}}, 1},
      {"rated: a new entry, calculate, save", kRated, kNew, {{S::Calculate}, {S::Save}}, 1},
      {"tariff: a new entry, calculate, save", kTariff, kNew, {{S::Calculate}, {S::Save}}, 1},
      // A calculation that never answered leaves no premium of the values.
      {"tariff: factor, fails, save", kTariff, kSaved, {{S::SumInsured, u"60000"}, {S::Fails}, {S::Save}}, 1},
      {"rated: factor, fails, save", kRated, kSaved, {{S::SumInsured, u"60000"}, {S::Fails}, {S::Save}, {S::Print}}, 2},
      {"rated: factor, fails, issue", kRated, kSaved, {{S::SumInsured, u"60000"}, {S::Fails}, {S::Issue}}, 1},
  };
  // The write's own recalculation, after a change, answered every way on every road and tab: only
  // a premium calculated for the values written is written (the rated answer carries no loading, so
  // the tariff's loading decline does not reach it); any other stops the write after its message,
  // nothing written and nothing printed.
  std::vector<Sequence> all(std::begin(sequences), std::end(sequences));
  std::vector<std::string> names;
  names.reserve(36);
  for (const bool rated : {kTariff, kRated})
    for (const Step road : {S::Save, S::Print, S::Issue})
      for (const char16_t* answer : {u"accepted", u"declined", u"99", u"unlisted", u"lost", u"loading"}) {
        const bool priced = BStr(answer) == u"accepted" || (rated && BStr(answer) == u"loading");
        names.push_back(std::string(rated ? "rated" : "tariff") + ": factor, " +
                        (road == S::Save ? "save" : road == S::Print ? "print" : "issue") +
                        " recalculation answered " + ToUtf8(answer));
        all.push_back({names.back().c_str(), rated, kSaved,
                       {{S::SumInsured, u"60000"}, {S::Answering, answer}, {road}}, priced ? 1u : 0u});
      }
  for (const Sequence& sequence : all) {
    SCOPED_TRACE(sequence.name);
    ASSERT_NO_FATAL_FAILURE(Start(sequence));
    ASSERT_NO_FATAL_FAILURE(CheckWrites(std::string(sequence.name) + ", the start"));
    const std::size_t before = checked + notesChecked;
    int n = 0;
    for (const Action& action : sequence.actions) {
      ++n;
      const std::size_t writes = checked + notesChecked, printouts = Printouts();
      ASSERT_NO_FATAL_FAILURE(Play(action));
      ASSERT_NO_FATAL_FAILURE(CheckWrites(std::string(sequence.name) + ", step " + std::to_string(n)));
      // Nothing is printed that was not written.
      if (checked + notesChecked == writes) {
        EXPECT_EQ(Printouts(), printouts) << sequence.name << ", step " << n << ": printed, nothing written";
      }
    }
    EXPECT_EQ(checked + notesChecked - before, sequence.writes) << BoxTexts();
  }
}

}  // namespace
}  // namespace pelmar::proposal::test
