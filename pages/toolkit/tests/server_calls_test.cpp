// The server call wrapper, system parameters with their caches, option lists and class uses.
#include "pages/toolkit/server_calls.h"

#include "pages/toolkit/std_func.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"

namespace pelmar::toolkit::test {
namespace {

namespace ui_ = modStdUI;

// The key CallsOf counts for the system-parameter fetch: server.calls records each call as its
// application id, "|", then its argument.
constexpr char16_t kParams[] = u"DazoRodazaded.Find.Browse|2";

class ServerCallsTest : public PageServicesTest {
 protected:
  // Answers the parameter fetch with rows of a code and its value, joined by Records.
  void ServerParameters(std::vector<std::vector<BStr>> rows) {
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records(rows));
  }
  int CallsOf(const BStr& key) { return static_cast<int>(std::count(server.calls.begin(), server.calls.end(), key)); }
  // A page with one empty select for the fill tests. List() looks it up afresh each time because
  // FillSelectOptions can release the caller's reference.
  dom::DocumentPtr doc = dom::Document::Parse(u"<select id=cboClassUse></select>");
  dom::ElementPtr List() { return doc->GetElementById(u"cboClassUse"); }
  // The options in order, as value and text pairs.
  std::vector<std::pair<BStr, BStr>> Shown() {
    std::vector<std::pair<BStr, BStr>> out;
    for (auto& o : List()->Options()) out.emplace_back(o->Value(), o->Text());
    return out;
  }
};

TEST_F(ServerCallsTest, SeparatorsAndSplit) {
  EXPECT_EQ(modStdFunc::RecordSeparator(), u"\uFFFF");
  EXPECT_EQ(modStdFunc::FieldSeparator(), u"\uFFFE");
  EXPECT_EQ(modStdFunc::ItemSeparator(), u"\uFFFD");
  EXPECT_EQ(modStdFunc::ListSeparator(), u";");
  EXPECT_EQ(modStdFunc::ParamSeparator(), u"\uFFFB");
  // Splitting an empty string gives no items, but a leading separator gives an empty first item.
  EXPECT_TRUE(modStdFunc::Split(u"", u";").empty());
  EXPECT_EQ(modStdFunc::Split(u";a", u";"), (std::vector<BStr>{u"", u"a"}));
}

TEST_F(ServerCallsTest, CallClientProxyEmptiesTheResultAndGivesTheError) {
  // The reply carries error 3 yet still has text: the error number is returned, and the text goes
  // into result.
  server.Answer(u"Cavrel.Policy.Read", u"P1", u"record", 3);
  BStr result = u"left over";
  EXPECT_EQ(ui_::CallClientProxy(u"Cavrel.Policy.Read", u"P1", result), 3);
  EXPECT_EQ(result, u"record");
  result = u"left over";
  // An unknown application id gives 97 and empties result, whereas a missing proxy class (next
  // lines) raises instead of returning a number.
  EXPECT_EQ(ui_::CallClientProxy(u"Unknown.App.Id", u"", result), 97);
  EXPECT_EQ(result, u"");
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  EXPECT_EQ(ErrorOf([&] { ui_::CallClientProxy(u"Cavrel.Policy.Read", u"P1", result); }).Error(), REGDB_E_CLASSNOTREG);
}

TEST_F(ServerCallsTest, ShowErrorMessageText) {
  ui_::ShowErrorMessage(ComError(VbErrorHr(13), u"Type mismatch", u"COVMain"));
  auto boxes = ui->Transcript();
  ASSERT_EQ(boxes.size(), 1u);
  // The box text is the plain error number 13, then ": ", the description and the source in
  // brackets. The caption is empty.
  EXPECT_EQ(boxes[0].text, u"13: Type mismatch [COVMain]");
  EXPECT_EQ(boxes[0].caption, u"");
  EXPECT_EQ(boxes[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

TEST_F(ServerCallsTest, SystemParametersFromTheServerAreFetchedOnce) {
  SetUseLocalTable(u"0");
  // Code 1037 appears twice and 1040 has an empty value. Code 1066 is absent.
  ServerParameters({{u"1037", u"TP1;TP2"}, {u"1065", u"0101"}, {u"1040", u""}, {u"1037", u"second"}});
  EXPECT_EQ(ui_::GetSysParameterValue(state, 1037), u"TP1;TP2") << "the first record of a code counts";
  EXPECT_EQ(ui_::GetSysParameterValue(state, 9999), u"");
  EXPECT_EQ(modStdFunc::GetSysParameter(state, 1065), u"0101");
  EXPECT_EQ(state.SysParam1065, u"0101");
  // Every lookup so far, including GetSysParameter's copy into SysParam1065, is served by a single
  // fetch.
  EXPECT_EQ(CallsOf(kParams), 1);
  // 1066 is absent: "" is stored, and the kept list is searched again next time, not fetched.
  EXPECT_EQ(ui_::GetSysParameterValue(state, 1066), u"");
  EXPECT_EQ(ui_::GetSysParameterValue(state, 1066), u"");
  EXPECT_EQ(CallsOf(kParams), 1);
  EXPECT_EQ(localBrowses, 0);
  // Membership of the short lists: exact items only.
  EXPECT_TRUE(ui_::IsTradePlateClass(state, u"TP2"));
  // Matching is exact and case-sensitive, against whole items of the semicolon list.
  EXPECT_FALSE(ui_::IsTradePlateClass(state, u"tp2"));
  EXPECT_FALSE(ui_::IsTradePlateClass(state, u"TP"));
  EXPECT_FALSE(ui_::IsTrailerClass(state, u""));
  EXPECT_FALSE(ui_::IsPrimeMoverClass(state, u"X"));
}

TEST_F(ServerCallsTest, AFailedParameterFetchIsAskedAgain) {
  SetUseLocalTable(u"0");
  // The failed reply holds text that looks like a 1037 record. It is still ignored and no list is
  // kept, so the next lookup fetches again: two calls in all.
  server.Answer(u"DazoRodazaded.Find.Browse", u"2", u"1037\uFFFEfrom an error reply", 99);
  EXPECT_EQ(ui_::GetSysParameterValue(state, 1037), u"");
  EXPECT_EQ(state.SystemParameterList, u"");
  ServerParameters({{u"1037", u"TP1"}});
  EXPECT_EQ(ui_::GetSysParameterValue(state, 1037), u"TP1");
  EXPECT_EQ(CallsOf(kParams), 2);
}

TEST_F(ServerCallsTest, SystemParametersFromTheLocalTableForAnyNonZeroValue) {
  for (BStr setting : {u"1", u"2"}) {
    // A fresh state per setting forces the setting to be read from the registry. Both "1" and "2"
    // send the lookup to the local table once, and never to the server.
    ToolkitState fresh;
    localBrowses = 0;
    SetUseLocalTable(setting);
    localSystemParameters = Records({{u"1061", u"C1;C2"}});
    EXPECT_TRUE(ui_::IsNamedDriverCover(fresh, u"C2")) << ToUtf8(setting);
    EXPECT_EQ(localBrowses, 1);
    EXPECT_EQ(fresh.UseLocalTable, setting);
  }
  EXPECT_EQ(CallsOf(kParams), 0);
}

TEST_F(ServerCallsTest, AnEmptyOrMissingLocalTableSettingFails) {
  SetUseLocalTable(u"");
  // An empty setting fails with error number 13.
  EXPECT_EQ(ErrorOf([&] { ui_::GetSysParameterValue(state, 1037); }).Number(), 13);
  // A fresh state reads the setting from the registry, which now lacks the value and so fails with
  // kRegQueryFailed.
  ToolkitState other;
  registry::Current().DeleteValue(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Use Local Table");
  EXPECT_EQ(ErrorOf([&] { ui_::GetSysParameterValue(other, 1037); }).Error(), kRegQueryFailed);
}

TEST_F(ServerCallsTest, NewPremiumDate) {
  struct Case {
    std::int32_t error;
    BStr reply;
    BStr callerValue;
    BStr expected;
  } cases[] = {
      {0, Records({{u"1127", u"New premium", u"15/Mar/2021"}}), u"", u"15-Mar-2021"},
      {0, Records({{u"1127", u"New premium", u""}}), u"", u"01-Jan-2020"},
      {0, u"", u"", u"01-Jan-2020"},
      {1, u"", u"02/Feb/2022", u"02-Feb-2022"},
      {1, u"", u"", u"01-Jan-2020"},
  };
  // The date is the third field of the reply's record, with slashes turned to hyphens. An empty
  // date or an empty reply gives 01-Jan-2020. On error 1 the caller's own value is reformatted
  // instead, and an empty one also becomes 01-Jan-2020.
  for (const auto& c : cases) {
    server.Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1127", c.reply, c.error);
    BStr date = c.callerValue;
    ui_::GetNewPremiumDate(date);
    EXPECT_EQ(date, c.expected) << ToUtf8(c.reply);
  }
}

TEST_F(ServerCallsTest, FillSelectOptions) {
  auto list = List();
  // Arguments: key field, text field, whether the text starts with "key - ", a variant, and
  // whether to release the caller's reference. With no records it returns false and leaves the
  // list alone.
  EXPECT_FALSE(ui_::FillSelectOptions(list, modStdFunc::Split(u"", u"\uFFFF"), 0, 1, true, Variant(), false));
  EXPECT_NE(list, nullptr) << "nothing done, nothing released";
  dom::ElementPtr none;
  EXPECT_FALSE(ui_::FillSelectOptions(none, {u"x"}, 0, 1, true, Variant(), false));

  EXPECT_TRUE(ui_::FillSelectOptions(list, {u"K1\uFFFEFirst", u"K2\uFFFESecond"}, 0, 1, true, Variant(), true));
  EXPECT_EQ(list, nullptr) << "the caller's reference is released";
  EXPECT_EQ(Shown(), (std::vector<std::pair<BStr, BStr>>{{u"K1", u"K1 - First"}, {u"K2", u"K2 - Second"}}));

  list = List();
  // Key field -1 uses the whole record as both value and text. The options from the previous fill
  // stay, so there are three.
  ui_::FillSelectOptions(list, {u"whole\uFFFErecord"}, -1, 1, false, Variant(), false);
  EXPECT_EQ(Shown().back(), (std::pair<BStr, BStr>{u"whole\uFFFErecord", u"whole\uFFFErecord"}));
  EXPECT_EQ(Shown().size(), 3u) << "not cleared first";

  list = List();
  // A record without the text field named raises error number 9 rather than returning false.
  EXPECT_EQ(ErrorOf([&] { ui_::FillSelectOptions(list, {u"only one field"}, 0, 1, true, Variant(), false); }).Number(), 9);
}

// The selection a filled list ends with is the one adding its options one by one through the list
// gives: the option chosen before kept, else the first that is not disabled.
TEST_F(ServerCallsTest, FillSelectOptionsLeavesTheSelectionAddingOneByOneWould) {
  struct Case {
    const char* what;
    const char16_t* before;  // the list's markup before the fill (not cleared)
    int selected;            // the selected index after it
  };
  const Case cases[] = {
      {"an empty list: the first option", u"", 0},
      {"an option chosen before: kept", u"<option value=A>A</option><option value=B selected>B</option>", 1},
      {"nothing chosen before: the first", u"<option value=A>A</option>", 0},
      {"only disabled options before: the first new one", u"<option value=A disabled>A</option>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The markup stays as it is, and the fill's options are added after it.
    List()->SetInnerHTML(c.before);
    auto list = List();
    ASSERT_TRUE(ui_::FillSelectOptions(list, {u"K1\uFFFEOne", u"K2\uFFFETwo", u"K3\uFFFEThree"}, 0, 1, false, Variant(),
                                       false));
    EXPECT_EQ(List()->SelectedIndex(), c.selected);
    int marked = 0;
    for (auto& o : List()->Options()) marked += o->Selected() ? 1 : 0;
    // Exactly one option ends up marked as selected.
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(Shown().back(), (std::pair<BStr, BStr>{u"K3", u"Three"}));
  }
}

TEST_F(ServerCallsTest, ClassUseCacheFetchesAClassOnce) {
  SetUseLocalTable(u"0");
  ServerParameters({{u"1065", u"01"}, {u"1066", u"02"}});
  // A class-use fetch's argument is "6", the parameter separator, then the class.
  server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBPC", Records({{u"0101", u"Private use"}, {u"0201", u"Company use"},
                                                              {u"0301", u"Other"}}));
  server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBMC", u"");
  ui_::PrepareClassUseState(state);
  EXPECT_EQ(state.UseLocalTable, u"0");
  // Preparing leaves one empty cache line and loads SysParam1066 along with the setting.
  EXPECT_EQ(state.ClassUseCache, std::vector<BStr>{u""});
  EXPECT_EQ(state.SysParam1066, u"02");

  ui_::LoadClassUseList(state, u"PC");
  ui_::LoadClassUseList(state, u"PC");
  EXPECT_EQ(CallsOf(u"Cavrel.Find.Browse|6\uFFFBPC"), 1);
  EXPECT_EQ(state.ClassUseList.size(), 3u);
  // A class whose answer was empty is asked again and its line replaced.
  ui_::LoadClassUseList(state, u"MC");
  ui_::LoadClassUseList(state, u"MC");
  // MC's empty answer is fetched again, and its cache line is replaced rather than added: the
  // cache still has two lines.
  EXPECT_EQ(CallsOf(u"Cavrel.Find.Browse|6\uFFFBMC"), 2);
  EXPECT_EQ(state.ClassUseCache, (std::vector<BStr>{u"PC|~|" + Records({{u"0101", u"Private use"}, {u"0201", u"Company use"}, {u"0301", u"Other"}}), u"MC|~|"}));
  EXPECT_TRUE(state.ClassUseList.empty());

  ui_::LoadClassUseList(state, u"PC");
  auto list = List();
  // A company is not offered the private person's class use.
  ui_::FillClassUseSelect(state, list, true, false);
  EXPECT_EQ(list, nullptr);
  // Only 0101 is dropped, and each option shows its description alone.
  EXPECT_EQ(Shown(), (std::vector<std::pair<BStr, BStr>>{{u"0201", u"Company use"}, {u"0301", u"Other"}}));
  list = List();
  // With the other flag set, one of the three is dropped and 0101 stays first.
  ui_::FillClassUseSelect(state, list, false, true);
  EXPECT_EQ(Shown().front().first, u"0101");
  EXPECT_EQ(Shown().size(), 2u);
  // No class use at all: the list is emptied, no error box.
  ui_::LoadClassUseList(state, u"MC");
  list = List();
  // MC's empty list leaves the select with no options and shows no message box.
  ui_::FillClassUseSelect(state, list, false, false);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST_F(ServerCallsTest, ClassUsesLoadNothingFromLocalTablesAndNeedThePreparedCache) {
  state.UseLocalTable = u"2";
  state.ClassUseList = {u"kept"};
  // With local tables in use, nothing is fetched and the list already held is kept.
  ui_::LoadClassUseList(state, u"PC");
  EXPECT_EQ(state.ClassUseList, std::vector<BStr>{u"kept"});
  EXPECT_TRUE(server.calls.empty());
  state.UseLocalTable = u"0";
  // Without PrepareClassUseState, loading raises error 9, and an empty setting raises 13.
  EXPECT_EQ(ErrorOf([&] { ui_::LoadClassUseList(state, u"PC"); }).Number(), 9);
  state.UseLocalTable = u"";
  EXPECT_EQ(ErrorOf([&] { ui_::LoadClassUseList(state, u"PC"); }).Number(), 13);
}

TEST_F(ServerCallsTest, BrowseClassUsesHasNoCache) {
  server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBPC", u"list");
  // Every call asks the server again; nothing is cached.
  EXPECT_EQ(modPrintCN::BrowseClassUses(Variant(u"PC")), u"list");
  EXPECT_EQ(modPrintCN::BrowseClassUses(Variant(u"PC")), u"list");
  EXPECT_EQ(server.calls.size(), 2u);
}

TEST_F(ServerCallsTest, CurrentDateTimeFromTheServerOrTheLocalClock) {
  ScopedClock clock(std::make_shared<ManualClock>(vb::DateSerial(2024, 7, 9) + vb::TimeSerial(15, 4, 5)));
  server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"01-Feb-2024 09:30:00 AM");
  EXPECT_EQ(ui_::GetCurrentDateTime(), u"01-Feb-2024 09:30:00 AM");
  server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"");
  // An empty reply falls back to the local clock, formatted day-month-year with a 12-hour time:
  // 15:04:05 becomes 03:04:05 PM.
  EXPECT_EQ(ui_::GetCurrentDateTime(), u"09-Jul-2024 03:04:05 PM");
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  // Unlike CallClientProxy, a missing proxy class also falls back to the local clock instead of
  // raising.
  EXPECT_EQ(ui_::GetCurrentDateTime(), u"09-Jul-2024 03:04:05 PM");
}

}  // namespace
}  // namespace pelmar::toolkit::test
