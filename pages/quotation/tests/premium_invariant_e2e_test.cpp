// The premium a quotation writes belongs to the values it writes, whatever the user did before:
// sequences of premium factors changed, reads that apply a quotation or nothing, calculations the
// stand-in accepts, declines (loading -9999), stops with a status or never answers, then Save and
// Print, played in the headless front end against the insurer-server stand-in over loopback. After
// every step either nothing was written or the premium written is the stand-in's own answer for the
// values written (its rating functions over the record as it stands after the write).
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "frontend/tests/page_input.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "frontend/dialogs.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/covernote/tests/issue_road.h"
#include "pages/quotation/mod_qtt.h"
#include "pages/quotation/pages/page_classes.h"
#include "pages/quotation/quotation_record.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/quotation/quotation_store.h"
#include "platform/automation/ustring.h"
#include "platform/dom/user_input.h"
#include "platform/shell/shell.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::quotation::test {
namespace {

constexpr char16_t kCompute[] = u"Cavrel.Premium.ComputeV10";

double Amount(const std::u16string& text) {
  std::string ascii;
  for (char16_t c : text)
    if (c != u',') ascii += static_cast<char>(c);
  return ascii.empty() ? 0 : std::strtod(ascii.c_str(), nullptr);
}

enum class Step {
  SumInsured,     // the vehicle sum insured typed on the Premium tab
  Unmarked,       // the vehicle sum insured written into its box without a key or a change, no
                  // recalculation flag raised (a road no flag covers)
  Loading,        // the loading percentage typed on the Premium tab
  NCD,            // another NCD percentage chosen on the Premium tab
  Class,          // another class chosen on the Cover tab
  ExtAdd,         // a row added to the extended-cover grid of the Premium tab, the cover chosen
  ExtRemove,      // the row of the cover highlighted and removed, the question answered Yes
  Drivers,        // the number of named drivers typed on the Cover tab (from three, with its cover)
  ReadSaved,      // the quotation saved at the start read back by its number
  ReadMissing,    // a number the stand-in does not hold: "Record Not Found!"
  Calculate,      // Calculate, answered as the stand-in now answers
  Declined,       // from now on the stand-in declines with loading -9999, then Calculate
  Stops,          // from now on the stand-in answers status 3, then Calculate
  Fails,          // Calculate whose answer never arrives
  Accepting,      // the stand-in answers in full again
  Answering,      // the next calculations (the write's own) answered as the value says, nothing
                  // calculated now: "accepted", "declined" (3), "99", "unlisted" (42), "lost" (the
                  // next answer never arrives), "loading" (-9999)
  Save,
  Print,
};

struct Action {
  Step step;
  const char16_t* value = u"";
};

struct Sequence {
  const char* name;
  std::vector<Action> actions;
  std::size_t writes;  // the quotations written after the start
};

class QuotationPremiumInvariant : public covernote::testing::PrintFixture {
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
    // The premium operations over rates the test knows; the private-car classes rate as "PC".
    rates = peers::FixturePremiumRates();
    for (const auto* privateCar : {u"P01", u"PC01", u"C01"}) rates.classes[privateCar] = rates.classes[u"PC"];
    requests = peers::InstallPremiumHandlers(*server, rates);
    // The quotation write, every request kept.
    quotations = std::make_shared<peers::QuotationStore>(peers::FixtureQuotations());
    peers::InstallQuotationHandlers(*server, quotations, std::make_shared<peers::ProposalStore>());
    server->SetHandler(u"Cavrel.Quotation.Write",
                       [this, write = peers::QuotationWriteHandler(quotations)](const std::u16string& user,
                                                                                const std::u16string& input) {
                         {
                           std::lock_guard lock(writtenMutex);
                           written.push_back(input);
                         }
                         return write(user, input);
                       });
    covernote::road::WriteSession();
    const BStr recent = u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Quotation List";
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, recent, u"Head", u"Item");
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, recent, u"Max", u"5");
    fe = std::make_unique<frontend::FrontEnd>(clock);
    fe->AddPageFamily(u"quotation");
    fe->AddDialogPages();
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

  dom::ElementPtr El(const char16_t* id) { return frontend::testing::TabElement(*fe, id); }
  void Type(const char16_t* id, const BStr& text) { frontend::testing::TypeOnTab(*fe, id, text); }
  void Choose(const char16_t* id, const BStr& value) { frontend::testing::ChooseOnTab(*fe, id, value); }
  void Tab(const char16_t* tab) {
    if (cx->State.CurrentTab == tab) return;
    ASSERT_TRUE(fe->ChooseTab(tab));
    fe->Settle();
  }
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

  // A new quotation entered, calculated and saved; the screen is left on the Premium tab.
  void Start() {
    fe->Show(u"QttMain.htm");
    fe->Settle();
    cx = std::dynamic_pointer_cast<QuotationComponent>(fe->CurrentPageClass()->Context());
    ASSERT_TRUE(cx);
    {
      std::lock_guard lock(requests->mutex);
      requests->tariffStatus.reset();
      requests->declined = false;
    }
    Type(u"txtName", u"tan ah kow");
    Type(u"txtVehNo", u"WQT88");
    Choose(u"selUOM", u"C");
    Type(u"txtVehCap", u"1598");
    Type(u"txtSeat", u"5");
    Type(u"txtYearMake", u"2020");
    Choose(u"cboNationality", El(u"cboNationality")->Options().back()->Value());
    Tab(u"Premium");
    enteredSumInsured = u"50000";
    Type(u"txtVehSI", enteredSumInsured);
    Command(u"cmdCalculate");
    ASSERT_EQ(cx->State.LastComputeStatus, 0);
    Command(u"cmdSave");
    ASSERT_FALSE(cx->Record.QuotationNo.empty());
    saved = cx->Record.QuotationNo;
    ui->ClearTranscript();
  }

  void Play(const Action& a) {
    switch (a.step) {
      case Step::SumInsured:
        Tab(u"Premium");
        Type(u"txtVehSI", a.value);
        enteredSumInsured = a.value;
        break;
      case Step::Unmarked:
        Tab(u"Premium");
        El(u"txtVehSI")->SetValue(a.value);
        enteredSumInsured = a.value;
        ASSERT_FALSE(cx->State.PremiumFactorsChanged || cx->State.ExtCoverChanged);
        break;
      case Step::Loading:
        Tab(u"Premium");
        Type(u"txtLoadPct", a.value);
        break;
      case Step::NCD:
        Tab(u"Premium");
        Choose(u"selNCDPct", OtherOption(u"selNCDPct"));
        break;
      case Step::Class:
        Tab(u"Cover");
        Choose(u"selClass", OtherOption(u"selClass"));
        break;
      case Step::ExtAdd: {
        Tab(u"Premium");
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
        Tab(u"Premium");
        dom::ElementPtr type;
        for (const dom::ElementPtr& row : Rows(u"ExtendedCover"))
          if (dom::ElementPtr t = row->All(u"cboExtendedCoverType"); t && t->Value() == a.value) type = t;
        ASSERT_TRUE(type) << "no row of " << ToUtf8(a.value);
        dom::user::Click(type);
        fe->Settle();
        ui->AnswerScript(u"Yes");
        dom::user::Click(El(u"lnkExtDelete"));
        fe->Settle();
        break;
      }
      case Step::Drivers:
        Tab(u"Cover");
        Type(u"txtNoDrivers", a.value);
        break;
      case Step::ReadSaved:
      case Step::ReadMissing: {
        Tab(u"Cover");
        Type(u"txtQuotationNo", a.step == Step::ReadSaved ? saved : BStr(u"Q9999"));
        dom::user::Click(El(u"lnkGo"));
        fe->Settle();
        if (a.step == Step::ReadSaved) enteredSumInsured = cx->Record.VehicleSumInsured;
        break;
      }
      case Step::Answering: {
        const BStr answer = a.value;
        std::lock_guard lock(requests->mutex);
        requests->declined = answer == u"loading";
        requests->tariffStatus.reset();
        if (answer == u"declined") requests->tariffStatus = 3;
        if (answer == u"99") requests->tariffStatus = 99;
        if (answer == u"unlisted") requests->tariffStatus = 42;
        if (answer == u"lost") server->BreakNextReplyOf(kCompute);
        break;
      }
      case Step::Declined:
      case Step::Stops:
      case Step::Accepting: {
        std::lock_guard lock(requests->mutex);
        requests->declined = a.step == Step::Declined;
        if (a.step == Step::Stops)
          requests->tariffStatus = 3;
        else
          requests->tariffStatus.reset();
        if (a.step == Step::Accepting) break;
      }
        [[fallthrough]];
      case Step::Calculate:
      case Step::Fails:
        if (a.step == Step::Fails) server->BreakNextReplyOf(kCompute);
        Tab(u"Premium");
        Command(u"cmdCalculate");
        break;
      case Step::Save:
        Command(u"cmdSave");
        break;
      case Step::Print:
        Command(u"cmdPrint");
        shell::WaitForStartedProcesses();
        break;
    }
  }

  // The writes since the last look: each holds the sum insured the user gave and the premium the
  // stand-in answers for the values written (the record as it stands after the write).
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
      std::vector<std::u16string> f = SplitText(params[3], u"\uFFFE");
      ASSERT_EQ(f.size(), peers::kQuotationFieldCount) << where;
      EXPECT_EQ(Amount(f[kQdVehicleSumInsured]), Amount(enteredSumInsured)) << where;
      // The record as it stands holds the values written.
      std::vector<std::u16string> now = SplitText(modQtt::BuildQuotationData(*cx), u"\uFFFE");
      ASSERT_EQ(now.size(), peers::kQuotationFieldCount) << where;
      for (std::size_t i : {kQdClassCode, kQdScopeOfCover, kQdVehicleSumInsured, kQdLoadingPct, kQdNCDPct,
                            kQdNoOfDrivers, kQdExtCodes, kQdExtSumsInsured, kQdExtPercentages, kQdExtPremiums})
        EXPECT_EQ(f[i], now[i]) << where << ": the record is not what was written, field " << i;
      peers::HandlerResult answer =
          peers::ComputeOnRequest(rates, *requests, peers::PremiumKind::Tariff, modQtt::BuildPremiumInput(*cx));
      std::vector<std::u16string> items = SplitText(answer.returnValue, u"\uFFFE");
      if (answer.error > 2 || items.size() < 18) {
        ADD_FAILURE() << where << ": written while the stand-in answers no premium for the values (status "
                      << answer.error << "), total " << ToUtf8(f[kQdTotalPremium]);
        continue;
      }
      EXPECT_NEAR(Amount(f[kQdTotalPremium]), Amount(items[12]), 0.005)
          << where << ": total premium written for sum insured " << ToUtf8(f[kQdVehicleSumInsured]);
      EXPECT_NEAR(Amount(f[kQdPayableAmount]), Amount(items[17]), 0.005) << where << ": payable amount";
    }
  }

  // The printouts handed to the stand-in printers so far.
  std::size_t Printouts() {
    shell::WaitForStartedProcesses();
    return FilesIn(u"C:\\Spool").size();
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
  BStr saved;
  BStr enteredSumInsured;
};

TEST_F(QuotationPremiumInvariant, ThePremiumWrittenBelongsToTheValuesWritten) {
  using S = Step;
  const Sequence sequences[] = {
      {"factor, calculate, save", {{S::SumInsured, u"60000"}, {S::Calculate}, {S::Save}}, 1},
      {"factor, save recalculates", {{S::SumInsured, u"60000"}, {S::Save}}, 1},
      {"factor, print recalculates", {{S::SumInsured, u"60000"}, {S::Print}}, 1},
      {"loading, NCD, class, save",
       {{S::Loading, u"25"}, {S::Save}, {S::NCD}, {S::Save}, {S::Class}, {S::Print}}, 3},
      // An extended cover added or removed, the named drivers changed (the third brings its cover).
      {"cover added, save", {{S::ExtAdd, u"PA"}, {S::Save}, {S::Print}}, 2},
      {"cover added, calculate, save, removed, save",
       {{S::ExtAdd, u"PA"}, {S::Calculate}, {S::Save}, {S::ExtRemove, u"PA"}, {S::Save}, {S::Print}}, 3},
      {"two covers, calculate, one removed, print",
       {{S::ExtAdd, u"WS"}, {S::ExtAdd, u"PA"}, {S::Calculate}, {S::ExtRemove, u"PA"}, {S::Print}, {S::Save}}, 2},
      {"cover added, a read of nothing, save", {{S::ExtAdd, u"PA"}, {S::ReadMissing}, {S::Save}}, 1},
      {"cover added, the saved quotation read, save", {{S::ExtAdd, u"PA"}, {S::ReadSaved}, {S::Save}}, 1},
      {"cover added, fails, save", {{S::ExtAdd, u"PA"}, {S::Fails}, {S::Save}, {S::Calculate}, {S::Save}}, 2},
      {"drivers, save", {{S::Drivers, u"3"}, {S::Save}, {S::Drivers, u"1"}, {S::Save}, {S::Print}}, 3},
      {"drivers, calculate, fewer drivers, print",
       {{S::Drivers, u"4"}, {S::Calculate}, {S::Save}, {S::Drivers, u"2"}, {S::Print}}, 2},
      // A factor no flag marks is rated before the write all the same.
      {"factor no flag marks, save", {{S::Unmarked, u"61000"}, {S::Save}}, 1},
      {"factor no flag marks, print", {{S::Unmarked, u"62000"}, {S::Print}}, 1},
      // A read that applied nothing leaves the change to be rated.
      {"factor, a read of nothing, save", {{S::SumInsured, u"60000"}, {S::ReadMissing}, {S::Save}}, 1},
      // The factor changed is one the stand-in's answer sees (a loading typed without its mark
      // would be rated as the server's own loading by the check as by the screen).
      {"factor, a read of nothing, print", {{S::SumInsured, u"65000"}, {S::ReadMissing}, {S::Print}}, 1},
      {"class, a read of nothing, save", {{S::Class}, {S::ReadMissing}, {S::Save}}, 1},
      // A read that applied a quotation brings its own premium.
      {"factor, the saved quotation read, save", {{S::SumInsured, u"60000"}, {S::ReadSaved}, {S::Save}}, 1},
      {"a read, factor, save", {{S::ReadSaved}, {S::SumInsured, u"70000"}, {S::Save}, {S::Print}}, 2},
      // Declined with loading -9999: a decline of the note, no premium of the values; neither saved
      // nor printed.
      {"declined, save", {{S::SumInsured, u"60000"}, {S::Declined}, {S::Save}}, 0},
      {"declined, factor, save", {{S::Declined}, {S::SumInsured, u"80000"}, {S::Save}, {S::Print}}, 0},
      {"declined, accepting, calculate, save", {{S::Declined}, {S::Accepting}, {S::Calculate}, {S::Save}}, 1},
      // A status that stops: nothing is written until the stand-in answers again; then the save
      // rates the values it writes (the premium held is not theirs).
      {"stops, save", {{S::SumInsured, u"60000"}, {S::Stops}, {S::Save}, {S::Print}, {S::Accepting}, {S::Save}}, 1},
      {"stops, a read of nothing, save", {{S::Stops}, {S::ReadMissing}, {S::Save}, {S::Accepting}, {S::Calculate},
                                          {S::Save}}, 1},
      // A calculation that never answered leaves no premium of the values: the save or print that
      // follows calculates again (here answered) before it writes.
      {"fails, save", {{S::SumInsured, u"60000"}, {S::Fails}, {S::Save}, {S::Calculate}, {S::Save}}, 2},
      {"fails, print", {{S::SumInsured, u"60000"}, {S::Fails}, {S::Print}}, 1},
      {"accepted, fails unchanged, save", {{S::Fails}, {S::Save}}, 0},
  };
  // The write's own recalculation, after a change, answered every way on Save and Print: only a
  // premium calculated for the values written is written; any other stops the write after its
  // message, nothing written and nothing printed.
  std::vector<Sequence> all(std::begin(sequences), std::end(sequences));
  std::vector<std::string> names;
  names.reserve(12);
  for (const Step road : {S::Save, S::Print})
    for (const char16_t* answer : {u"accepted", u"declined", u"99", u"unlisted", u"lost", u"loading"}) {
      names.push_back(std::string("factor, ") + (road == S::Save ? "save" : "print") +
                      " recalculation answered " + ToUtf8(answer));
      all.push_back({names.back().c_str(), {{S::SumInsured, u"60000"}, {S::Answering, answer}, {road}},
                     BStr(answer) == u"accepted" ? 1u : 0u});
    }
  for (const Sequence& sequence : all) {
    SCOPED_TRACE(sequence.name);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(CheckWrites("the first save"));
    const std::size_t before = checked;
    int n = 0;
    for (const Action& action : sequence.actions) {
      ++n;
      const std::size_t writes = checked, printouts = Printouts();
      ASSERT_NO_FATAL_FAILURE(Play(action));
      ASSERT_NO_FATAL_FAILURE(CheckWrites(std::string(sequence.name) + ", step " + std::to_string(n)));
      // Nothing is printed that was not written.
      if (checked == writes) {
        EXPECT_EQ(Printouts(), printouts) << sequence.name << ", step " << n << ": printed, nothing written";
      }
    }
    EXPECT_EQ(checked - before, sequence.writes);
  }
}

}  // namespace
}  // namespace pelmar::quotation::test
