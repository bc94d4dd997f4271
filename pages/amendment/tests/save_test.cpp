// The amendment's save over a server that answers by operation: the recalculation's outcome and
// the administrator's write status decide what is written, what is shown, which tab comes into
// view and whether the cover note is read again; the checks that stop a save; the client write.
#include <gtest/gtest.h>

#include "pages/amendment/save.h"
#include "pages/amendment/tests/amendment_testkit.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"

namespace pelmar::amendment::test {
namespace {

using save::Result;

// Answers the operations it was given, whatever their input, and keeps each input; the others go
// to the scripted server.
struct ByOperation {
  struct Answer {
    std::int32_t status = 0;
    BStr reply;
  };
  std::map<BStr, Answer> answers;
  std::map<BStr, std::vector<BStr>> inputs;
};

class OperationProxy : public AutomationObject, public client::IClientProxy {
 public:
  OperationProxy(ByOperation& ops, toolkit::test::ScriptedServer& server) : ops_(ops), scripted_(server) {}
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    auto it = ops_.answers.find(appId);
    if (it == ops_.answers.end()) return scripted_.Execute(appId, input, result);
    ops_.inputs[appId].push_back(input);
    result = it->second.reply;
    return it->second.status;
  }

 private:
  ByOperation& ops_;
  toolkit::test::ScriptedProxy scripted_;
};

BStr Fields(std::size_t count) {
  std::vector<BStr> v(count);
  for (std::size_t i = 0; i < count; ++i) v[i] = vb::CStr(Variant(static_cast<std::int32_t>(i))) + u".25";
  return JoinText(v, u"\uFFFE");
}

class SaveTest : public AmendmentTest {
 protected:
  void SetUp() override {
    AmendmentTest::SetUp();
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.progId = BStr(client::kClientProxyProgId);
    proxy.create = [this] { return std::make_shared<OperationProxy>(ops, server); };
    ClassRegistry::Instance().Unregister(proxy.clsid);
    ClassRegistry::Instance().Register(proxy);
    s.UserId = u"clerk01";
    s.AgentCode = u"AG01";
    s.OriginalCoverNoteNumber = u"AB-000123";
    s.PremiumTab = u"COVPrem";
    r.CoverNoteNumber = u"AB-000123";
    r.TransactionType = u"N";
    r.CNStatus = u"R";
    r.DateOfIssue = u"12-Jun-2024";
    r.TimeOfIssue = u"10:00:00 AM";
    r.Address = u"12 JALAN SATU\r\nTAMAN BARU";
    r.ClassCode = u"PC1";
    r.MotorCoverCode = u"CO";
    r.VehicleNumber = u"WXY 123";
    r.Capacity = u"1,598.00";
    r.VehicleUOMCode = u"CC";
    r.SeatingCapacity = u"5";
    r.YearMade = u"2019";
    r.EffectiveDate = u"14-Jun-2024";
    r.ExpiryDate = u"13-Jun-2025";
    r.VehicleSumInsured = u"45,000.00";
    r.TotalPremium = u"1,500.00";
    r.GrossPremium = u"1,400.00";
    r.StampDuty = u"10.00";
    // The premium held belongs to these values, as after the read of the note.
    premium::KeepRatingInput(cx, false);
    initial = s;
  }
  void Fresh() {
    s = initial;
    ops = ByOperation{};
    ui->ClearTranscript();
  }
  Result Save() { return save::SaveAmendment(cx, premium::CalcPages{*fe.MainWindow(), nullptr}); }
  std::size_t Writes() { return ops.inputs[u"UlvoGIUWR.CoverNote.WriteAdmin"].size(); }

  ByOperation ops;
  AmendmentEntryState initial;
};

constexpr char16_t kRecalculated[] = u"Some premium factors was changed. This premium will be recalculated automatically.";
constexpr char16_t kSaved[] = u"Record has been saved successfully.";
constexpr char16_t kUnknown[] =
    u"An unknown error has occurred.\nPlease consult your system administrator immediately.";

// Recalculation outcome x write status: written or not, what is shown, the re-read.
TEST_F(SaveTest, RecalculationOutcomeAndWriteStatusDecideTheSave) {
  enum Recalc { None, Tariff, Rated };
  struct Case {
    const char* name;
    Recalc recalc;
    std::int32_t calcStatus;
    std::int32_t writeStatus;
    Result result;
    bool written;
    std::vector<BStr> boxes;  // after the recalculation notice, when there is one
    BStr tab = u"none";       // the tab brought into view; "none" when none is
    std::int32_t declineBefore = 0;  // the status an earlier calculation left
    bool declinedLoading = false;    // the tariff reply's (or, without one, the held) loading -9999
  };
  const std::vector<Case> cases = {
      {"no factor changed, status 0", None, 0, 0, Result::Written, true, {kSaved}, u"COVCover"},
      {"tariff 0, status 0", Tariff, 0, 0, Result::Written, true, {kSaved}, u"COVCover"},
      {"tariff referred, status 0", Tariff, 2, 0, Result::Written, true, {u"This is a referred risk!", kSaved},
       u"COVCover"},
      // A status the calculation does not report itself: the save says why it stopped.
      {"tariff 1 applies nothing", Tariff, 1, 0, Result::Stopped, false, {kUnknown}},
      {"tariff capacity decline", Tariff, 3, 0, Result::Stopped, false,
       {u"Unable to get the base premium for the specified capacity"}, u"COVVeh"},
      {"tariff unanswered", Tariff, 97, 0, Result::Stopped, false,
       {u"An unknown error has occurred. Please consult your system administrator immediately."}, u"COVVeh"},
      {"earlier decline, no factor changed", None, 0, 0, Result::Stopped, false,
       {u"Unable to get the trailer base premium for the specified capacity"}, u"COVVeh", 4},
      {"earlier referral, no factor changed", None, 0, 0, Result::Written, true, {kSaved}, u"COVCover", 2},
      // A loading of -9999 declines the note: its figures are shown, never written.
      {"tariff 0 declined by its loading", Tariff, 0, 0, Result::Stopped, false,
       {u"Generation of cover note is declined!"}, u"none", 0, true},
      {"declined loading held, no factor changed", None, 0, 0, Result::Stopped, false,
       {u"Generation of cover note is declined!"}, u"none", 0, true},
      {"rated 0, status 0", Rated, 0, 0, Result::Written, true, {kSaved}, u"COVCover"},
      {"rated referred, status 0", Rated, 8, 0, Result::Written, true, {u"This is a referred risk!", kSaved},
       u"COVCover"},
      {"rated NCD missing", Rated, 2, 0, Result::Stopped, false, {u"NCD for current class not configured."}},
      {"rated dropped status", Rated, 91, 0, Result::Stopped, false, {kUnknown}},
      {"status 1", None, 0, 1, Result::Refused, true, {u"No record found."}},
      {"status 3", Tariff, 0, 3, Result::Refused, true,
       {u"This target cover note's transaction has been done at backend. Update is not allowed."}},
      {"status 4", None, 0, 4, Result::Refused, true,
       {u"This target cover note has been submitted. Amendment is not allowed."}},
      {"status 5", None, 0, 5, Result::Refused, true,
       {u"The target cover note belongs to another agent. Amendment is not allowed."}},
      {"status 2", None, 0, 2, Result::Refused, true,
       {u"Record has been updated by another user since last read.\nPlease reload to continue."}},
      {"status 6", None, 0, 6, Result::Refused, true,
       {u"The target cover note have expired. Amendment is not allowed."}},
      {"status 7", None, 0, 7, Result::Refused, true,
       {u"The target cover note does not exist. Amendment is not allowed."}},
      {"status 8", Rated, 0, 8, Result::Refused, true,
       {u"The target cover note already exist. Amendment is not allowed."}},
      {"status of the remote call", None, 0, 97, Result::Refused, true,
       {kUnknown}},
      {"status 9", None, 0, 9, Result::Refused, true,
       {u"Loading for the cover note has been modified by user with higher authority.\r\n"
        u"You are not allowed to modify the loading."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    s.DeclineCode = c.declineBefore;
    if (c.recalc == Tariff) s.TariffFactorsChanged = true;
    if (c.recalc == Rated) {
      s.RatedPremiumInForce = true;
      s.PremiumFactorsChanged = true;
    }
    if (c.declinedLoading && c.recalc == None) r.LoadAmount = u"-9,999.00";
    if (c.calcStatus != 97) {
      BStr tariffReply = Fields(38);
      if (c.declinedLoading) {
        std::vector<BStr> v = toolkit::modStdFunc::Split(tariffReply, u"\uFFFE");
        v[4] = u"-9999";
        tariffReply = JoinText(v, u"\uFFFE");
      }
      ops.answers[u"Cavrel.Premium.ComputeV10"] = {c.calcStatus, tariffReply};
      ops.answers[u"Cavrel.Premium.Compute"] = {c.calcStatus, Fields(27)};
    }
    ops.answers[u"UlvoGIUWR.CoverNote.WriteAdmin"] = {c.writeStatus, BStr()};
    toolkit::modUIFSDK::TabFocus(*fe.MainWindow(), u"none");
    EXPECT_EQ(Save(), c.result);
    EXPECT_EQ(fe.FocusedTab(), c.tab);
    EXPECT_EQ(Writes(), c.written ? 1u : 0u);
    std::vector<BStr> boxes = BoxTexts();
    if (c.recalc != None) {
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes.front(), kRecalculated);
      boxes.erase(boxes.begin());
    }
    EXPECT_EQ(boxes, c.boxes);
    bool written = c.result == Result::Written;
    EXPECT_EQ(s.PendingPageCommand, written ? BStr(u"COVCover;ReadCoverNote;AB-000123") : BStr());
    // A stop leaves the factors marked changed, unless the calculation applied its reply (the
    // declining loading is the premium of the values: the next save shows the decline again).
    if (c.result == Result::Stopped && c.recalc == Tariff && !c.declinedLoading) {
      EXPECT_TRUE(s.TariffFactorsChanged || s.TariffRecalculate);
    }
    if (c.result == Result::Stopped && c.recalc == Rated) {
      EXPECT_TRUE(s.PremiumFactorsChanged);
    }
    // A write that applied a recalculation carries its figures.
    if (c.written && c.recalc == Tariff && c.calcStatus == 0) {
      std::vector<BStr> record = toolkit::modStdFunc::Split(
          toolkit::modStdFunc::Split(ops.inputs[u"UlvoGIUWR.CoverNote.WriteAdmin"][0], u"\uFFFB")[3], u"\uFFFE");
      EXPECT_EQ(record[24], u"17.25");  // the total premium of the reply
    }
  }
}

// The years of driving follow the licence dates the user types: a licence of the insured or of the
// first named driver changed after the premium held, with no flag raised, is rated before the save
// writes, and the calculation sends the years of the licence written (the clock's 2024 less 2015).
TEST_F(SaveTest, ALicenceChangedAfterThePremiumHeldIsRatedBeforeTheWrite) {
  struct Case {
    const char* name;
    bool firstDriver;
    std::size_t field;  // of the tariff record
  };
  const Case cases[] = {{"the insured's licence", false, 12}, {"the first named driver's licence", true, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    BStr& licence = c.firstDriver ? r.NamedDrivers.LicenceDate[0] : r.LicenseDate;
    if (c.firstDriver) r.NamedDrivers.NamedDriver[0] = u"TAN AH KOW";
    licence = u"01/01/2010";
    premium::KeepRatingInput(cx, false);
    licence = u"01/01/2015";
    ops.answers[u"Cavrel.Premium.ComputeV10"] = {0, Fields(38)};
    ops.answers[u"UlvoGIUWR.CoverNote.WriteAdmin"] = {0, BStr()};
    EXPECT_EQ(Save(), Result::Written);
    std::vector<BStr> boxes = BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), kRecalculated);
    const std::vector<BStr>& sent = ops.inputs[u"Cavrel.Premium.ComputeV10"];
    ASSERT_EQ(sent.size(), 1u);
    std::vector<BStr> record =
        toolkit::modStdFunc::Split(toolkit::modStdFunc::Split(sent[0], u"\uFFFB")[0], u"\uFFFE");
    ASSERT_GT(record.size(), c.field);
    EXPECT_EQ(record[c.field], u"9");
    EXPECT_EQ(Writes(), 1u);
  }
}

// What stops a save before anything is written: the address, the sum insured, a changed number
// outside the series; type "O" is saved without a check of its sums or a recalculation.
TEST_F(SaveTest, ChecksThatStopASave) {
  ops.answers[u"UlvoGIUWR.CoverNote.WriteAdmin"] = {0, BStr()};
  r.Address = u"1";
  EXPECT_EQ(Save(), Result::Stopped);
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Invalid address! Address must be at least 2 characters."});

  Fresh();
  ops.answers[u"UlvoGIUWR.CoverNote.WriteAdmin"] = {0, BStr()};
  r.VehicleSumInsured = u"0";
  EXPECT_EQ(Save(), Result::Stopped);
  EXPECT_EQ(s.PendingPageCommand.substr(0, 31), u"COVPrem;FocusVehicleSumInsured;");

  Fresh();
  ops.answers[u"UlvoGIUWR.CoverNote.WriteAdmin"] = {0, BStr()};
  r.CoverNoteNumber = u"ab-12";
  EXPECT_EQ(Save(), Result::Stopped);
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Format of Cover Note No. is incorrect."});
  EXPECT_EQ(Writes(), 0u);

  // A changed number of the series, typed in lower case: the write carries the number read and the
  // new one.
  Fresh();
  ops.answers[u"UlvoGIUWR.CoverNote.WriteAdmin"] = {0, BStr()};
  r.CoverNoteNumber = u"ab-000124";
  EXPECT_EQ(Save(), Result::Written);
  EXPECT_TRUE(ops.inputs[u"UlvoGIUWR.CoverNote.WriteAdmin"][0].starts_with(u"clerk01\uFFFBAB-000123\uFFFBAB-000124\uFFFB"));
  // Read again under the number as written, not as typed (the read refuses lower case).
  EXPECT_EQ(s.OriginalCoverNoteNumber, u"AB-000124");
  EXPECT_EQ(s.PendingPageCommand, u"COVCover;ReadCoverNote;AB-000124");

  Fresh();
  ops.answers[u"UlvoGIUWR.CoverNote.WriteAdmin"] = {0, BStr()};
  r.TransactionType = u"O";
  r.VehicleSumInsured = u"0";
  s.TariffFactorsChanged = true;
  s.DeclineCode = 4;
  EXPECT_EQ(Save(), Result::Written);
  EXPECT_EQ(ops.inputs.count(u"Cavrel.Premium.ComputeV10"), 0u);
}

// A decline while the Vehicle tab is in view: its capacity selected and focused, nothing written.
TEST_F(SaveTest, ADeclineWithTheVehicleTabInViewSelectsTheCapacity) {
  ops.answers[u"UlvoGIUWR.CoverNote.WriteAdmin"] = {0, BStr()};
  fe.AddPage(u"Vehicle.htm", u"<html><body><input id=txtCapacity value=\"1,598.00\"></body></html>");
  fe.Show(u"Vehicle.htm");
  s.CurrentPage = u"COVVeh";
  cx.TabSaves[u"COVVeh"] = [](AmendmentComponent&, const dom::DocumentPtr&) {};
  s.DeclineCode = 5;
  toolkit::modUIFSDK::TabFocus(*fe.MainWindow(), u"none");
  EXPECT_EQ(save::SaveAmendment(cx, premium::CalcPages{*fe.MainWindow(), fe.MainDocument()}), Result::Stopped);
  EXPECT_EQ(Writes(), 0u);
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Unable to get the base premium for the specified capacity for calculation "
                                          u"of extended coverage"});
  dom::ElementPtr capacity = fe.MainDocument()->GetElementById(u"txtCapacity");
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), capacity);
  EXPECT_TRUE(capacity->IsTextSelected());
  EXPECT_EQ(fe.FocusedTab(), u"COVVeh");  // the decline message's own focus of the Vehicle tab
}

// The client is written when a contact detail changed; a failure is shown and the cover note is
// still written.
TEST_F(SaveTest, ClientWriteBeforeTheCoverNote) {
  ops.answers[u"UlvoGIUWR.CoverNote.WriteAdmin"] = {0, BStr()};
  ops.answers[u"UlvoGlobal.Client.Write"] = {5, BStr()};
  s.ClientRead[AmendmentClient::ClientCode] = u"C001";
  s.ClientWrite = s.ClientRead;
  EXPECT_EQ(Save(), Result::Written);
  EXPECT_TRUE(ops.inputs[u"UlvoGlobal.Client.Write"].empty());

  Fresh();
  ops.answers[u"UlvoGIUWR.CoverNote.WriteAdmin"] = {0, BStr()};
  ops.answers[u"UlvoGlobal.Client.Write"] = {5, BStr()};
  s.ClientRead[AmendmentClient::ClientCode] = u"C001";
  s.ClientWrite = s.ClientRead;
  s.ClientWrite[AmendmentClient::HouseTel] = u"0312345678";
  EXPECT_EQ(Save(), Result::Written);
  EXPECT_EQ(ops.inputs[u"UlvoGlobal.Client.Write"].size(), 1u);
  std::vector<BStr> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find(u"client record was not updated"), BStr::npos) << ToUtf8(boxes[0]);
  EXPECT_EQ(boxes[1], kSaved);

  // A record that cannot be built (an amount that is no number; not one the rating input holds,
  // which would ask for the calculation first) writes nothing, the client neither.
  Fresh();
  ops.answers[u"UlvoGIUWR.CoverNote.WriteAdmin"] = {0, BStr()};
  ops.answers[u"UlvoGlobal.Client.Write"] = {0, BStr()};
  s.ClientRead[AmendmentClient::ClientCode] = u"C001";
  s.ClientWrite = s.ClientRead;
  s.ClientWrite[AmendmentClient::HouseTel] = u"0312345678";
  r.ServiceTaxAmount = u"ten";
  EXPECT_THROW(Save(), ComError);
  EXPECT_TRUE(ops.inputs[u"UlvoGlobal.Client.Write"].empty());
  EXPECT_EQ(Writes(), 0u);
}

}  // namespace
}  // namespace pelmar::amendment::test
