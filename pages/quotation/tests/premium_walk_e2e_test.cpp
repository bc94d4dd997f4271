// Seeded random walks over what a user does on the quotation screen, played in the headless front end
// against the insurer-server stand-in over loopback: any rating field typed or chosen through the
// page's own events, extended covers added, edited and removed, tabs changed, Calculate, Save and
// Print with the stand-in answering accepted, status 1, a status that stops, 99, a code no table
// lists, never, or declined by its loading; a rating field's or an extended cover's value set with no
// event (as a script or a read sets it: only the comparison before a write sees it); quotations read (the one saved at the
// start, one saved without a premium, one that does not exist) and Reset. After every step each
// quotation written is the record as it stands, field by field, and holds the stand-in's own
// accepted rating of that whole record (class, cover, period, vehicle, insured, drivers, covers, NCD
// and loading); a decline of any kind is never a rating; its money adds up, and every slip printed
// shows the money of the quotation written. A Save or Print that writes nothing says why. Each read
// of a quotation that exists loads it at least once over the walks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <mutex>

#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "frontend/dialogs.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/covernote/tests/issue_road.h"
#include "pages/covernote/tests/premium_walk.h"
#include "pages/quotation/mod_qtt.h"
#include "pages/quotation/pages/page_classes.h"
#include "pages/quotation/quotation_record.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/quotation/quotation_store.h"
#include "platform/automation/ustring.h"
#include "platform/dom/user_input.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/random_walk.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::quotation::test {
namespace {

using pelmar::test::Walk;
using pelmar::test::WalkAction;
using covernote::walk::Amount;

constexpr char16_t kCompute[] = u"Cavrel.Premium.ComputeV10";

// A step that cannot be played as written (an element missing): the walk ends with it.
struct Broke {
  std::string what;
};
// A step the screen does not offer now (its element is not on the page shown): the user cannot take
// it, and the walk goes on.
struct NotOffered {};

// How the stand-in answers the calculations a command makes.
struct Answering {
  const char* name;
  std::optional<int> status;
  bool declined = false;  // the loading -9999
  bool lost = false;      // the reply never arrives
};
const Answering kAnswers[] = {
    {"accepted", std::nullopt},      {"status 1", 1},          {"status 3 (stops)", 3}, {"99", 99},
    {"an unlisted code 57", 57},     {"lost", std::nullopt, false, true},
    {"declined by its loading", std::nullopt, true},
};
constexpr std::uint32_t kAnswerCount = sizeof(kAnswers) / sizeof(kAnswers[0]);
// A choice's answer: accepted four times as often as each other answer, so that walks write.
const Answering& AnswerOf(std::uint32_t choice) {
  const std::uint32_t n = choice % (kAnswerCount + 3);
  return kAnswers[n < 4 ? 0 : n - 3];
}

// A rating field as the user gives it: typed text, an option of a list, or a click.
enum class Input { Type, Choose, Click };
struct Field {
  const char16_t* tab;
  const char16_t* id;
  Input input;
  std::vector<const char16_t*> values;  // typed texts (amounts with cents where the box takes them, "" emptied)
  std::uint32_t options = 3;            // of a list, the options the no-event table plays
};
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {u"Cover", u"txtVehCap", Input::Type, {u"1598", u"1998", u"2500", u"998"}},
      {u"Cover", u"txtSeat", Input::Type, {u"5", u"7", u"2"}},
      {u"Cover", u"txtYearMake", Input::Type, {u"2020", u"2015", u"2008"}},
      {u"Cover", u"txtNoDrivers", Input::Type, {u"1", u"2", u"3", u"4"}},
      {u"Cover", u"txtNoOfClaims", Input::Type, {u"0", u"1", u"2"}},
      {u"Cover", u"txtNoOfDrvExp", Input::Type, {u"0", u"1", u"5", u"12"}},
      {u"Cover", u"txtEffDate", Input::Type, {u"14/12/2026", u"20/12/2026", u"05/01/2027", u"15/12/2026"}},
      {u"Cover", u"txtExpDate", Input::Type, {u"13/12/2027", u"19/12/2027", u"14/12/2027"}},
      {u"Cover", u"txtVehNo", Input::Type, {u"WQT88", u"BJK 4411"}},
      {u"Cover", u"txtGSTNo", Input::Type, {u"", u"GST-0042"}},
      {u"Cover", u"selClass", Input::Choose, {}},
      {u"Cover", u"selSOC", Input::Choose, {}},
      {u"Cover", u"selUOM", Input::Choose, {}},
      {u"Cover", u"selUse", Input::Choose, {}},
      {u"Cover", u"cboNationality", Input::Choose, {}},
      {u"Cover", u"cboRiskLoc", Input::Choose, {}},
      {u"Cover", u"cboTownArea", Input::Choose, {}},
      {u"Cover", u"chkHazard", Input::Click, {}},
      {u"Cover", u"chkTrailer", Input::Click, {}},
      {u"Cover", u"optPersonal", Input::Click, {}},
      {u"Cover", u"optCompany", Input::Click, {}},
      {u"Cover", u"optGSTYes", Input::Click, {}},
      {u"Cover", u"optGSTNo", Input::Click, {}},
      {u"Premium", u"txtVehSI", Input::Type, {u"45000", u"50000.50", u"60000", u"0", u""}},
      {u"Premium", u"txtTrlSI", Input::Type, {u"0", u"5000.50", u""}},
      {u"Premium", u"txtLoadPct", Input::Type, {u"0", u"25", u"12.5", u""}},
      {u"Premium", u"selNCDPct", Input::Choose, {}, 6},
      {u"Premium", u"selRegion", Input::Choose, {}},
      {u"Premium", u"txtTariffPrem", Input::Type, {u"900", u"1200.50", u""}},
      {u"Premium", u"txtExAmt", Input::Type, {u"0", u"500", u"250.50", u""}},
      {u"Premium", u"txtStamp", Input::Type, {u"10", u"10.50", u"20", u""}},
      {u"Premium", u"txtStaxPct", Input::Type, {u"6", u"6.5", u"8", u""}},
  };
  return fields;
}

enum Act : std::size_t {
  kField, kExtAdd, kExtEdit, kExtRemove, kTab, kCalculate, kRead, kReset, kSave, kPrint, kSilent, kSilentCover
};

// The value a field takes at a choice: the text typed, or the index of the option chosen.
std::u16string TypedValue(const Field& f, std::uint32_t v) { return f.values[v % f.values.size()]; }

const char* const kReads[] = {"the quotation saved at the start", "Q0001 (saved without a premium)",
                              "the last quotation written", "Q9999 (none)"};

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
      {"tab", 2, [](std::uint32_t c) { return std::string(c % 2 ? "Premium" : "Cover"); }},
      {"Calculate", 6, answer},
      {"read", 3, [](std::uint32_t c) { return std::string(kReads[c % 4]); }},
      {"Reset", 1, nullptr},
      {"Save", 5, answer},
      {"Print", 3, answer},
      {"value set with no event", 8,
       [](std::uint32_t c) {
         const Field& f = Fields()[c % Fields().size()];
         const std::uint32_t v = c / static_cast<std::uint32_t>(Fields().size());
         std::string text = ToUtf8(f.tab) + " " + ToUtf8(f.id);
         if (f.input == Input::Type) return text + " \"" + ToUtf8(TypedValue(f, v)) + "\"";
         if (f.input == Input::Choose) return text + " option " + std::to_string(v % 8);
         return text + " ticked";
       }},
      {"extended cover's value set with no event", 2,
       [](std::uint32_t c) {
         return "row " + std::to_string(c % 4) + (c / 4 % 2 ? " premium 90" : " sum insured 4000");
       }},
  };
}

class QuotationWalk : public covernote::testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    if (HasFatalFailure()) return;
    auto& classes = ClassRegistry::Instance();
    classes.Register(uiutility::Formatting::Class());
    classes.Register(uiutility::Validation::Class());
    classes.Register(services::clsGlbDlgs::Class());
    for (const ClassInfo& info : PageClassInfos()) classes.Register(info);
    issue = covernote::road::InstallIssueHandlers(*server);
    rates = peers::FixturePremiumRates();
    for (const auto* privateCar : {u"P01", u"PC01", u"C01"}) rates.classes[privateCar] = rates.classes[u"PC"];
    requests = peers::InstallPremiumHandlers(*server, rates);
    quotations = std::make_shared<peers::QuotationStore>(peers::FixtureQuotations());
    peers::InstallQuotationHandlers(*server, quotations, std::make_shared<peers::ProposalStore>());
    server->SetHandler(u"Cavrel.Quotation.Write",
                       [this, write = peers::QuotationWriteHandler(quotations)](const std::u16string& user,
                                                                                const std::u16string& input) {
                         peers::HandlerResult result = write(user, input);
                         std::lock_guard lock(writtenMutex);
                         if (result.error == 0) written.push_back(input);
                         return result;
                       });
    covernote::road::WriteSession();
    const BStr recent = u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Quotation List";
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, recent, u"Head", u"Item");
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, recent, u"Max", u"5");
  }
  void TearDown() override {
    cx.reset();
    fe.reset();
    auto& classes = ClassRegistry::Instance();
    for (const ClassInfo& info : PageClassInfos()) classes.Unregister(info.clsid);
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
  // False when the tab cannot be shown now.
  bool Tab(const BStr& tab) {
    if (cx->State.CurrentTab == tab) return true;
    if (!fe->ChooseTab(tab)) return false;
    fe->Settle();
    return cx->State.CurrentTab == tab;
  }
  std::vector<dom::ElementPtr> Rows() {
    std::vector<dom::ElementPtr> rows;
    for (int i = 0; i < 40; ++i)
      if (dom::ElementPtr row = El(u"ExtendedCover" + ToText(i))) rows.push_back(row);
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

  // The stand-in answers as asked until Answer() puts it back.
  void Answer(const Answering& a) {
    std::lock_guard lock(requests->mutex);
    requests->tariffStatus = a.status;
    requests->declined = a.declined;
    if (a.lost) server->BreakNextReplyOf(kCompute);
  }
  void Answer() {
    std::lock_guard lock(requests->mutex);
    requests->tariffStatus.reset();
    requests->declined = false;
    server->BreakNextReplyOf(kCompute, peers::FailMode::None);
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

  // A new quotation entered, calculated and saved, as the user does it; the Premium tab shown.
  std::string Start() {
    cx.reset();
    fe = std::make_unique<frontend::FrontEnd>(clock);
    fe->AddPageFamily(u"quotation");
    fe->AddDialogPages();
    fe->Show(u"QttMain.htm");
    fe->Settle();
    cx = std::dynamic_pointer_cast<QuotationComponent>(fe->CurrentPageClass()->Context());
    if (!cx) return "no quotation component";
    Answer();
    auto type = [&](const char16_t* id, const char16_t* text) {
      dom::user::Enter(Need(id), text);
      fe->Settle();
    };
    type(u"txtName", u"tan ah kow");
    type(u"txtVehNo", u"WQT88");
    dom::user::Choose(Need(u"selUOM"), u"C");
    fe->Settle();
    type(u"txtVehCap", u"1598");
    type(u"txtSeat", u"5");
    type(u"txtYearMake", u"2020");
    dom::user::Choose(Need(u"cboNationality"), Need(u"cboNationality")->Options().back()->Value());
    fe->Settle();
    Tab(u"Premium");
    type(u"txtVehSI", u"50000");
    Command(u"cmdCalculate", 0);
    Command(u"cmdSave", 0);
    if (cx->Record.QuotationNo.empty()) return "the start was not saved: " + Boxes();
    saved = lastWritten = cx->Record.QuotationNo;
    tariffTyped = false;
    {
      std::lock_guard lock(writtenMutex);
      written.clear();
    }
    checked = 0;
    for (const auto& file : FilesIn(u"C:\\Spool")) std::filesystem::remove(file);
    ui->ClearTranscript();
    return "";
  }

  void PlayStep(const pelmar::test::WalkStep& step) {
    const std::uint32_t c = step.choice;
    switch (static_cast<Act>(step.action)) {
      case kField: {
        const Field& f = Fields()[c % Fields().size()];
        const std::uint32_t v = c / static_cast<std::uint32_t>(Fields().size());
        if (!Tab(f.tab)) break;
        dom::ElementPtr e = Need(f.id);
        if (f.input == Input::Type) {
          dom::user::Enter(e, f.values[v % f.values.size()]);
          tariffTyped |= BStr(f.id) == u"txtTariffPrem";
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
        if (!Tab(u"Premium")) break;
        dom::user::Click(Need(u"lnkExtAdd"));
        fe->Settle();
        std::vector<dom::ElementPtr> rows = Rows();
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
        if (!Tab(u"Premium")) break;
        std::vector<dom::ElementPtr> rows = Rows();
        if (rows.empty()) break;
        dom::ElementPtr row = rows[c % rows.size()];
        if (step.action == kExtEdit) {
          dom::ElementPtr box = row->All(c / 4 % 2 ? u"txtPremium" : u"txtSumInsured");
          if (box) dom::user::Enter(box, c / 4 % 2 ? u"75" : u"3000");
          fe->Settle();
          break;
        }
        if (dom::ElementPtr type = row->All(u"cboExtendedCoverType")) dom::user::Click(type);
        fe->Settle();
        ui->AnswerScript(u"Yes");
        dom::user::Click(Need(u"lnkExtDelete"));
        fe->Settle();
        break;
      }
      case kTab:
        Tab(c % 2 ? u"Premium" : u"Cover");
        break;
      case kCalculate:
        Tab(u"Premium");
        Command(u"cmdCalculate", c);
        break;
      case kRead: {
        if (!Tab(u"Cover")) break;
        BStr number = c % 4 == 0 ? saved : c % 4 == 1 ? BStr(u"Q0001") : c % 4 == 2 ? lastWritten : BStr(u"Q9999");
        if (number.empty()) number = saved;
        dom::user::Enter(Need(u"txtQuotationNo"), number);
        fe->Settle();
        const std::size_t boxes = ui->Transcript().size();
        dom::user::Click(Need(u"lnkGo"));
        fe->Settle();
        // Loaded: the quotation asked for is the one held, and the read said nothing.
        ++played.reads[c % 4];
        played.loaded[c % 4] += cx->Record.QuotationNo == number && !Said(boxes);
        break;
      }
      case kReset:
        ui->AnswerScript(u"OK");
        Command(u"cmdReset", 0);
        break;
      case kSave:
        Command(u"cmdSave", c);
        break;
      case kPrint:
        Command(u"cmdPrint", c);
        break;
      case kSilent: {
        // The box's value changed as a script or a read changes it: no event, no flag raised.
        const Field& f = Fields()[c % Fields().size()];
        const std::uint32_t v = c / static_cast<std::uint32_t>(Fields().size());
        if (!Tab(f.tab)) break;
        dom::ElementPtr e = Need(f.id);
        if (f.input == Input::Type) {
          e->SetValue(TypedValue(f, v));
          tariffTyped |= BStr(f.id) == u"txtTariffPrem";
        } else if (f.input == Input::Choose) {
          std::vector<dom::ElementPtr> options = e->Options();
          if (!options.empty()) e->SetValue(options[v % options.size()]->Value());
        } else {
          e->SetChecked(!e->Checked());
        }
        break;
      }
      case kSilentCover: {
        if (Tab(u"Premium")) covernote::walk::SetCoverBoxQuietly(Rows(), c);
        break;
      }
    }
  }

  // The stand-in's accepted total and payable amount for the whole record as it stands (every field
  // of the rating input built from it; the caller has held the record to the quotation written,
  // field by field). A decline of any kind (a status that carries no figures, or a loading of
  // -9999) is no rating. A quotation does not keep whether its tariff premium was typed, and a read takes it as the
  // server's: once the walk has typed one, the rating of the tariff premium held as typed counts too.
  std::vector<std::vector<std::u16string>> Ratings() {
    std::vector<std::vector<std::u16string>> out;
    std::vector<BStr> inputs = {modQtt::BuildPremiumInput(*cx)};
    if (tariffTyped && !cx->State.TariffPremiumTyped) {
      const bool typed = cx->State.TariffPremiumTyped;
      cx->State.TariffPremiumTyped = true;
      inputs.push_back(modQtt::BuildPremiumInput(*cx));
      cx->State.TariffPremiumTyped = typed;
    }
    for (const BStr& input : inputs)
      if (auto items = covernote::walk::AcceptedRating(rates, peers::PremiumKind::Tariff, input))
        out.push_back(std::move(*items));
    return out;
  }

  // Every quotation written since the last look, and the slips printed.
  std::string CheckWrites(bool commanded, std::size_t boxesBefore, bool printed) {
    std::vector<std::u16string> fresh;
    {
      std::lock_guard lock(writtenMutex);
      fresh.assign(written.begin() + static_cast<std::ptrdiff_t>(checked), written.end());
      checked = written.size();
    }
    if (commanded && fresh.empty() && !Said(boxesBefore))
      return "nothing was written and nothing was said but the recalculation notice";
    played.writes += fresh.size();
    played.printed += printed && !FilesIn(u"C:\\Spool").empty();
    std::vector<std::u16string> last;
    for (const std::u16string& input : fresh) {
      std::vector<std::u16string> params = SplitText(input, u"\uFFFB");
      if (params.size() != 4) return "a write of " + std::to_string(params.size()) + " parameters";
      std::vector<std::u16string> f = SplitText(params[3], u"\uFFFE");
      if (f.size() != peers::kQuotationFieldCount) return "a quotation of " + std::to_string(f.size()) + " fields";
      std::vector<std::u16string> now = SplitText(modQtt::BuildQuotationData(*cx), u"\uFFFE");
      for (std::size_t i = 0; i < f.size() && i < now.size(); ++i)
        if (i != kQdQuotationDate && f[i] != now[i])
          return "the quotation written is not the record as it stands: field " + std::to_string(i) + " written \"" +
                 ToUtf8(f[i]) + "\", held \"" + ToUtf8(now[i]) + "\"";
      // Every figure the rating gives, at its place in the quotation written (the excess where the
      // user typed none).
      std::vector<std::pair<std::size_t, std::size_t>> figures = {
          {kQdTariffPremium, 2},  {kQdLoadingPct, 3},     {kQdLoadingAmt, 4},      {kQdNCDAmt, 5},
          {kQdTotalPremium, 12},  {kQdServiceTaxPct, 14}, {kQdServiceTaxAmt, 15},  {kQdStampDuty, 16},
          {kQdPayableAmount, 17}, {kQdTotalExtPremium, 23}, {kQdGSTAmt, 42}};
      if (!cx->State.ExcessTyped) figures.push_back({kQdExcessAmt, 9});
      bool rated = false;
      std::string ratings;
      for (const auto& items : Ratings()) {
        std::string differs;
        for (auto [slot, item] : figures)
          if (std::abs(Amount(f[slot]) - Amount(items[item])) >= 0.005)
            differs += " field " + std::to_string(slot) + " written " + ToUtf8(f[slot]) + ", rated " + ToUtf8(items[item]) + ";";
        rated |= differs.empty();
        ratings += differs.empty() ? std::string(" the same") : differs;
      }
      if (!rated)
        return "quotation written with total/payable " + ToUtf8(f[kQdTotalPremium]) + "/" + ToUtf8(f[kQdPayableAmount]) +
               " for sum insured " + ToUtf8(f[kQdVehicleSumInsured]) + "; the stand-in rates the values with" +
               (ratings.empty() ? std::string(" nothing") : ratings) + " " + Boxes(boxesBefore);
      // The NCD level written names, on the stand-in's scale of the class, the percentage written and
      // rated (a percentage cut to whole units fails).
      const std::vector<std::u16string> sent =
          SplitText(SplitText(modQtt::BuildPremiumInput(*cx), u"\uFFFB")[0], u"\uFFFE");
      if (std::optional<std::u16string> percent = covernote::walk::NcdPercentOf(f[kQdClassCode], f[kQdNCDPct]);
          percent && (!covernote::walk::SameAmount(*percent, f[kQdNCDText]) ||
                      (sent.size() > 15 && !covernote::walk::SameAmount(*percent, sent[15]))))
        return "NCD level " + ToUtf8(f[kQdNCDPct]) + " (" + ToUtf8(*percent) + "%) written with the percentage " +
               ToUtf8(f[kQdNCDText]) + ", rated " + (sent.size() > 15 ? ToUtf8(sent[15]) : std::string("nothing"));
      // The stand-in rates every factor the user sets (one it ignored would let any value through).
      for (const std::string& unrated : covernote::walk::FactorsNotRated(
               rates, u"Cavrel.Premium.ComputeV10", SplitText(modQtt::BuildPremiumInput(*cx), u"\uFFFB")))
        return "the rating of the quotation written: " + unrated;
      // A quotation declined by its loading is never written: its loading is never below 0.
      const double loading = Amount(f[kQdLoadingAmt]);
      if (loading < 0) return "a quotation written with the loading " + ToUtf8(f[kQdLoadingAmt]) + " " + Boxes(boxesBefore);
      const double sum = Amount(f[kQdTariffPremium]) + loading - Amount(f[kQdNCDAmt]) + Amount(f[kQdTotalExtPremium]);
      if (std::abs(sum - Amount(f[kQdTotalPremium])) > 0.005)
        return "tariff " + ToUtf8(f[kQdTariffPremium]) + " + loading " + ToUtf8(f[kQdLoadingAmt]) + " - NCD " +
               ToUtf8(f[kQdNCDAmt]) + " + covers " + ToUtf8(f[kQdTotalExtPremium]) + " is not the gross premium " +
               ToUtf8(f[kQdTotalPremium]);
      lastWritten = cx->Record.QuotationNo;
      last = f;
    }
    if (printed) {
      for (const auto& file : FilesIn(u"C:\\Spool")) {
        const std::string slip = Bytes(file);
        std::filesystem::remove(file);
        if (last.empty()) return "a slip printed without a quotation written";
        for (auto [label, slot] : {std::pair{"GROSS PREMIUM       ", kQdTotalPremium},
                                   std::pair{"PREMIUM PAYABLE     ", kQdPayableAmount},
                                   std::pair{"BASIC               ", kQdTariffPremium}}) {
          const std::size_t at = slip.find(label);
          if (at == std::string::npos) return std::string("the slip has no ") + label;
          const std::size_t colon = slip.find(':', at);
          const std::string shown = slip.substr(colon + 1, slip.find_first_of("\r\n", colon) - colon - 1);
          if (std::abs(std::strtod(Amount16(shown).c_str(), nullptr) - Amount(last[slot])) > 0.005)
            return std::string("the slip's ") + label + "shows" + shown + ", the quotation written " +
                   ToUtf8(last[slot]);
        }
      }
    }
    return "";
  }
  static std::string Amount16(const std::string& text) {
    std::string out;
    for (char c : text)
      if ((c >= '0' && c <= '9') || c == '.' || c == '-') out += c;
    return out;
  }

  std::string Play(const Walk& walk) {
    ++played.walks;
    played.steps += walk.size();
    try {
      if (std::string failure = Start(); !failure.empty()) return failure;
      std::size_t n = 0;
      for (const pelmar::test::WalkStep& step : walk) {
        ++n;
        const std::size_t boxes = ui->Transcript().size();
        pressed = false;
        try {
          PlayStep(step);
        } catch (const NotOffered&) {
        }
        const bool commanded = pressed && (step.action == kSave || step.action == kPrint);
        if (std::string failure = CheckWrites(commanded, boxes, step.action == kPrint); !failure.empty())
          return "step " + std::to_string(n) + ": " + failure;
      }
      return "";
    } catch (const Broke& b) {
      return "the walk broke: " + b.what;
    }
  }

  // What the walks played, for the summary line (the cutting down of a failure included).
  struct Played {
    std::size_t walks = 0, steps = 0, writes = 0, printed = 0;
    std::size_t reads[4] = {}, loaded[4] = {};  // by kReads
  } played;
  void Summary(const char* walker) const {
    std::cout << walker << ": " << played.walks << " walks, " << played.steps << " steps, " << played.writes
              << " writes, " << played.printed << " printing steps; reads loaded";
    for (std::size_t i = 0; i < 4; ++i) std::cout << " " << played.loaded[i] << "/" << played.reads[i];
    std::cout << "\n";
  }
  std::unique_ptr<frontend::FrontEnd> fe;
  covernote::road::IssueServer issue;
  peers::PremiumRates rates;
  std::shared_ptr<peers::PremiumRequests> requests;
  std::shared_ptr<peers::QuotationStore> quotations;
  std::shared_ptr<QuotationComponent> cx;
  std::mutex writtenMutex;
  std::vector<std::u16string> written;
  std::size_t checked = 0;
  BStr saved, lastWritten;
  bool tariffTyped = false;  // a tariff premium typed in this walk
};

TEST_F(QuotationWalk, ThePremiumWrittenAndPrintedBelongsToTheValuesWritten) {
  pelmar::test::RunWalks("QuotationWalk", 1, 200, 16, Actions(), [this](const Walk& walk) { return Play(walk); });
  Summary("QuotationWalk");
  // A read of a quotation that exists loads it, one that does not never does: a read that never
  // loads plays nothing.
  if (!std::getenv("PELMAR_WALK") && !HasFailure()) {
    for (std::size_t i : {0u, 1u, 2u}) EXPECT_GT(played.loaded[i], 0u) << kReads[i];
    EXPECT_EQ(played.loaded[3], 0u) << kReads[3];
  }
}

// Each rating field given a value with no event (as a script or a read gives it), then saved: no
// flag marks it, so only the comparison before the write can see it; the quotation written is
// rated for the value given. One short walk per field and value, played as the walks play; then
// the roads that must open a value first: a figure typed, the named-driver scope for the number of
// drivers, and each of three covers added (its premium typed, for the premium), saved, then given
// another value with no event.
TEST_F(QuotationWalk, EachFieldSetWithNoEventIsRatedBeforeTheWrite) {
  const auto count = static_cast<std::uint32_t>(Fields().size());
  for (std::uint32_t i = 0; i < count; ++i) {
    const Field& f = Fields()[i];
    const std::uint32_t values = f.input == Input::Type ? static_cast<std::uint32_t>(f.values.size()) : f.options;
    for (std::uint32_t v = 0; v < values; ++v) {
      const Walk walk = {{kSilent, i + v * count}, {kSave, 0}};
      EXPECT_EQ(Play(walk), "") << ToUtf8(f.tab) << " " << ToUtf8(f.id) << " value " << v;
    }
  }
  // A figure that counts only once typed (the loading, the tariff premium, the excess): typed and
  // saved, then another value given with no event.
  auto at = [&](const char16_t* id) {
    std::uint32_t i = 0;
    while (BStr(Fields()[i].id) != id) ++i;
    return i;
  };
  for (const char16_t* id : {u"txtLoadPct", u"txtTariffPrem", u"txtExAmt"})
    EXPECT_EQ(Play({{kField, at(id) + count}, {kSave, 0}, {kSilent, at(id)}, {kSave, 0}}), "") << ToUtf8(id) << " typed first";
  // The number of drivers counts under the stand-in's named-driver scope only (the scope list's
  // second option): that scope chosen and saved, then two drivers given with no event.
  EXPECT_EQ(Play({{kField, at(u"selSOC") + count}, {kSave, 0}, {kSilent, at(u"txtNoDrivers") + count}, {kSave, 0}}), "")
      << "Cover txtNoDrivers under the named-driver scope";
  for (std::uint32_t option = 0; option < 3; ++option) {
    EXPECT_EQ(Play({{kExtAdd, option}, {kSave, 0}, {kSilentCover, 0}, {kSave, 0}}), "")
        << "cover option " << option << " sum insured";
    EXPECT_EQ(Play({{kExtAdd, option}, {kExtEdit, 4}, {kSave, 0}, {kSilentCover, 4}, {kSave, 0}}), "")
        << "cover option " << option << " premium";
  }
}

}  // namespace
}  // namespace pelmar::quotation::test
