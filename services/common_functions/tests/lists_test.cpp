// Code lists, the local-table switch and the server calls of ComFuncClass.
#include <gtest/gtest.h>

#include <thread>

#include "services/common_functions/tests/comfunc_fixture.h"

namespace pelmar::services::testing {
namespace {

using ListsTest = ComFuncTest;

// One list method, the server call it makes with the switch at 0, and the Find call it makes with
// the switch at 1.
struct ListCase {
  const char16_t* method;
  const char16_t* appId;   // with switch 0
  const char16_t* input;
  const char16_t* local;   // the Find call with switch 1; nullptr: nothing at all
};

// With the switch at 0, each method makes exactly one server call with the listed app id and
// input. At 1, four methods read a local Find source and three return empty without any call.
const ListCase kSwitchedLists[] = {
    {u"GetCNCancelReason", u"DazoRodazaded.Find.Browse", u"4", nullptr},
    {u"GetClassType", u"DazoRodazaded.Maintenance.BrowseClassType", u"", nullptr},
    {u"GetGlobalState", u"UlvoGlobal.Client.Find", u"0", nullptr},
    {u"GetMotorClass", u"DazoRodazaded.Maintenance.BrowseClass", u"PC", u"Browse 7"},
    {u"GetMotorClassCode", u"Cavrel.Find.FindMotorClass", u"1", u"FindMotorClass 1"},
    {u"GetCoverType", u"Cavrel.Find.Browse", u"3", u"Browse 5"},
    {u"GetState", u"DazoRodazaded.Maintenance.BrowseState", u"", u"Browse 8"},
};

// A fresh object is called by name each time. Only the two motor-class methods take an argument;
// the others get none.
BStr CallList(std::u16string_view method, const BStr& input) {
  ObjectPtr object = std::make_shared<ComFuncClass>();
  Arguments args;
  if (method == u"GetMotorClass" || method == u"GetMotorClassCode") args.push_back(Variant(input));
  return Invoke(object, method, args).ToBStr();
}

TEST_F(ListsTest, SwitchZeroAsksTheServer) {
  SetUseLocalTable(u"0");
  for (const ListCase& c : kSwitchedLists) {
    SCOPED_TRACE(ToUtf8(c.method));
    server.calls.clear();
    server.On(c.appId, {5, u"rows"});
    // The server's error 5 does not stop the rows from being returned.
    EXPECT_EQ(CallList(c.method, c.input), u"rows");  // the error number is not looked at
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].appId, c.appId);
    // Each method's input is fixed by the method, except for the two that pass their argument
    // through.
    EXPECT_EQ(server.calls[0].input, c.input);
  }
  // Switch 0 never touches the local Find.
  EXPECT_TRUE(find.calls.empty());
}

TEST_F(ListsTest, OtherSwitchReadsTheLocalTablesOrNothing) {
  SetUseLocalTable(u"1");
  // Only source 7 and motor kind 1 are scripted. Other local reads return empty but are still
  // recorded.
  find.lists[7] = u"local classes";
  find.motorClasses[1] = u"local motorcycles";
  for (const ListCase& c : kSwitchedLists) {
    SCOPED_TRACE(ToUtf8(c.method));
    find.calls.clear();
    BStr result = CallList(c.method, c.input);
    if (c.local) {
      ASSERT_EQ(find.calls.size(), 1u);
      EXPECT_EQ(find.calls[0], c.local);
    } else {
      EXPECT_EQ(result, u"");
      EXPECT_TRUE(find.calls.empty());
    }
  }
  // On the local path GetMotorClass ignores its argument and reads source 7.
  EXPECT_EQ(com.GetMotorClass(u"ignored"), u"local classes");
  EXPECT_EQ(com.GetMotorClassCode(u"1"), u"local motorcycles");
  // Switch 1 makes no server call, even for the methods that read nothing locally.
  EXPECT_TRUE(server.calls.empty());
}

// A missing or empty switch means the server and is not kept, so the next call reads the setting
// again.
TEST_F(ListsTest, MissingOrEmptySwitchMeansTheServerAndIsReadAgain) {
  EXPECT_EQ(com.GetCNCancelReason(), u"");  // no "Use Local Table": the server
  ASSERT_EQ(server.calls.size(), 1u);
  SetUseLocalTable(u"");
  com.GetCNCancelReason();
  EXPECT_EQ(server.calls.size(), 2u);
  // The first numeric value read is kept for this thread, so later edits to the setting have no
  // effect.
  SetUseLocalTable(u"1");  // read now, since nothing was kept
  com.GetCNCancelReason();
  EXPECT_EQ(server.calls.size(), 2u);
  SetUseLocalTable(u"0");  // "1" is kept for this thread from now on
  com.GetCNCancelReason();
  EXPECT_EQ(server.calls.size(), 2u);
}

// A switch text that is not a number fails the call with error 13, not a fallback.
TEST_F(ListsTest, SwitchThatIsNoNumberFailsWithTypeMismatch) {
  SetUseLocalTable(u"yes");
  try {
    com.GetState();
    FAIL() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
}

TEST_F(ListsTest, EachThreadReadsTheSwitchOnce) {
  SetUseLocalTable(u"0");
  com.GetCNCancelReason();
  SetUseLocalTable(u"1");
  com.GetCNCancelReason();
  // The switch 0 read on the first call is kept, so the second call still goes to the server.
  EXPECT_EQ(server.calls.size(), 2u);  // this thread keeps 0
  BStr otherThreadResult = u"unset";
  // A new thread has nothing kept, so it reads the current setting "1": both the raw text and the
  // parsed switch show it.
  std::thread other([&] {
    ComFuncClass c;
    otherThreadResult = c.GetKeyUseLocalTable() + u":" + ToText(c.LocalTableSwitch());
  });
  other.join();
  EXPECT_EQ(otherThreadResult, u"1:1");
}

TEST_F(ListsTest, SystemParameterValueFromTheFirstMatchingRow) {
  SetUseLocalTable(u"0");
  SetSysParams({{u"1001", u"C"}, {u"1060", u"#"}, {u"1060", u"later"}});
  // The first matching row wins over a later row with the same code, and an unknown code gives
  // empty text.
  EXPECT_EQ(com.GetSysParameterValue(1060), u"#");
  EXPECT_EQ(com.GetSysParameterValue(9999), u"");
  // With the switch at 0 the list is fetched from the server on each lookup: two lookups make two
  // calls.
  EXPECT_EQ(server.calls.size(), 2u);  // fetched at every call
  browse[u"2"] = u"1001" + F + u"C" + R + R + u"1060" + F + u"#";
  // An empty row before the match makes the lookup throw, and so does a matching row with no
  // value.
  EXPECT_THROW(com.GetSysParameterValue(1060), ComError);  // an empty row before the match
  browse[u"2"] = u"1060";
  EXPECT_THROW(com.GetSysParameterValue(1060), ComError);  // a match without its value
  browse[u"2"] = u"";
  // An entirely empty list gives empty text rather than an error.
  EXPECT_EQ(com.GetSysParameterValue(1060), u"");

  // Clearing the thread values drops the kept switch, so "1" is read and the value comes from
  // local Find source 6.
  comfunc::CurrentThreadValues() = {};
  SetUseLocalTable(u"1");
  find.lists[6] = u"1060" + F + u"local";
  EXPECT_EQ(com.GetSysParameterValue(1060), u"local");
}

TEST_F(ListsTest, ServerCallsWithTheirErrorNumbers) {
  server.On(u"PelmarStandIn.Test.Echo", {0, u"a" + F + u"b"});
  // The result is the error number, then the server's reply; a failing call keeps its number with
  // an empty reply.
  EXPECT_EQ(com.ExecuteClientProxy(u"PelmarStandIn.Test.Echo", u"in"), u"0" + P + u"a" + F + u"b");
  server.On(u"Some.Failing.Call", {97, u""});
  EXPECT_EQ(com.ExecuteClientProxy(u"Some.Failing.Call", u""), u"97" + P);

  server.On(u"UlvoGIUWR.CoverNote.CheckRoadTaxCNStatus", {3, u"dropped"});
  // The server's error number is returned, and its text is dropped.
  EXPECT_EQ(com.CheckRoadTaxCNStatus(u"A-1"), 3);

  server.On(u"UlvoGIUWR.CoverNote.GetECNoteStatus", {0, u"ISSUED"});
  EXPECT_EQ(com.GetECNoteStatus(u"A-1", u"WXY1"), u"ISSUED");
  // The two arguments are sent joined as one input.
  EXPECT_EQ(server.calls.back().input, u"A-1" + P + u"WXY1");
  EXPECT_TRUE(Boxes().empty());
  // A nonzero error still returns the reply text, but also shows a generic error box captioned
  // "Get Cover Note".
  server.On(u"UlvoGIUWR.CoverNote.GetECNoteStatus", {8, u"partial"});
  EXPECT_EQ(com.GetECNoteStatus(u"A-1", u"WXY1"), u"partial");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"An unknown error has occurred. Please consult your system administrator immediately.");
  EXPECT_EQ(Boxes()[0].caption, u"Get Cover Note");
}

TEST_F(ListsTest, ServerOnlyListsAndValues) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"GetMedicCover", u"Orvellan.Maintenance.BrowseCover"},
      {u"GetMotorTariffRegion", u"Cavrel.Maintenance.BrowseMotorTariffRegion"},
      {u"GetBranch", u"DazoRodazaded.Maintenance.BrowseBranch"},
  };
  // These methods go to the server even with the switch at 1.
  SetUseLocalTable(u"1");
  ObjectPtr object = std::make_shared<ComFuncClass>();
  for (const auto& [method, appId] : cases) {
    Invoke(object, method);
    EXPECT_EQ(server.calls.back().appId, appId);
  }
  com.GetAgentName(u"A001");
  EXPECT_EQ(server.calls.back().appId, u"DazoRodazaded.Agent.GetName");
  EXPECT_EQ(server.calls.back().input, u"A001");
  com.GetMedicPlan(u"P");
  EXPECT_EQ(server.calls.back().appId, u"Orvellan.Maintenance.BrowsePlan");
  com.GetMedicCoverByClass(u"C");
  EXPECT_EQ(server.calls.back().appId, u"Orvellan.Maintenance.BrowseCoverByClass");
}

}  // namespace
}  // namespace pelmar::services::testing
