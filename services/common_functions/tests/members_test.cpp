// Every member of ComFuncClass called late-bound by name, as a front-end script calls it, with the
// dispatch id the interface gives it.
#include <gtest/gtest.h>

#include "platform/files/machine.h"
#include "services/common_functions/tests/comfunc_fixture.h"

namespace pelmar::services::testing {
namespace {

// A member name, its 1-based slot in the interface, and sample arguments that should let the call
// finish without error.
struct MemberCase {
  const char16_t* name;
  int position;  // 1-based slot in the interface
  Arguments args;
};

class MembersTest : public ComFuncTest {
 protected:
  // SetUp prepares what the sample calls touch: the class registration for creation by identifier,
  // installation folders, switch 0, URLs, cached user values, an export folder and parameter rows
  // 1060 and 1063.
  void SetUp() override {
    ComFuncTest::SetUp();
    ClassRegistry::Instance().Register(ComFuncClass::Class());
    registered.push_back(CLSID_ComFuncClass);
    SetString(comfunc::kPelmarKey, u"Installation Path", files::kDefaultInstallationPath);
    files::CreateInstallationFolders();
    SetUseLocalTable(u"0");
    SetString(comfunc::kUiKey, u"Http Url", u"http://h/");
    SetString(comfunc::kUiKey, u"Https Url", u"https://h/");
    SetString(comfunc::kUserIdKey, u"_CurrentUserID", u"agent01");
    SetString(comfunc::kUserIdKey, u"_CurrentAgentCode", u"A000");
    SetString(comfunc::kUserIdKey, u"_CurrentAgentType", u"AGENT");
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Export"));
    SetSysParams({{u"1060", u"#"}, {u"1063", u"."}});
  }
};

TEST_F(MembersTest, AllMembersCallableByNameWithTheirDispatchIds) {
  // Seven values for UpdateUserInd, passed to the member as one text.
  const BStr seven = u"a" + I + u"b" + I + u"c" + I + u"d" + I + u"1" + I + u"0" + I + u"1";
  // Cases are listed in interface order. The dispatch id is the first id plus the position minus
  // one, so toLng at position 43 gets the first id plus 42.
  const std::vector<MemberCase> cases = {
      {u"FormatDateToString", 1, {Variant(u"13-Jan-2024")}},
      {u"CompareDate", 2, {Variant(u"13-Jan-2024"), Variant(u"14-Jan-2024")}},
      {u"DateDifference", 3, {Variant(u"13-Jun-2024")}},
      {u"DateDifference2", 4, {Variant(u"d"), Variant(u"13-Jun-2024")}},
      {u"CheckIsCoverNoteNum", 5, {Variant(u"A-123456"), Variant(u""), Variant(u"")}},
      {u"GetMotorClass", 6, {}},
      {u"GetMotorClassCode", 7, {Variant(u"0")}},
      {u"GetCoverType", 8, {}},
      {u"GetMedicCover", 9, {}},
      {u"GetMedicCoverByClass", 10, {Variant(u"PC")}},
      {u"GetMedicPlan", 11, {Variant(u"P1")}},
      {u"GetState", 12, {}},
      {u"GetMotorTariffRegion", 13, {}},
      {u"GetBranch", 14, {}},
      {u"GetAgentName", 15, {Variant(u"A001")}},
      {u"DisplayMsgBox", 16, {Variant(std::int32_t{2310003}), Variant(u"Title")}},
      {u"ExportTextFile", 17, {Variant(u"C:\\Export\\out.txt"), Variant(u"AB")}},
      {u"GetSysParameterValue", 18, {Variant(std::int32_t{1060})}},
      {u"GetKeyUseLocalTable", 19, {}},
      {u"GetCachedAgentCode", 20, {}},
      {u"GetCachedAgentType", 21, {}},
      {u"GetCachedUserID", 22, {}},
      {u"UpdateAgtCodeReg", 23, {Variant(u"A001")}},
      {u"UpdateUserInd", 24, {Variant(seven)}},
      {u"GetUserIndReg", 25, {}},
      {u"UpdateAgtTypeReg", 26, {Variant(u"AGENT")}},
      {u"GetKeyHttpUrl", 27, {}},
      {u"GetKeyHttpsUrl", 28, {}},
      {u"Utility_Find", 29, {Variant(u"Browse"), Variant(std::int32_t{6})}},
      {u"GetCurrentDate", 30, {}},
      {u"GetCurrentTime", 31, {}},
      {u"GetCurrentDateTime", 32, {}},
      {u"GetExpiryDate", 33, {Variant(u"15-Jan-2024")}},
      {u"GetEffectiveTime", 34, {Variant(u"16-Jun-2024")}},
      {u"Utility_Validation", 35, {Variant(u"CheckDOB"), Variant(u"01-Jan-1980")}},
      {u"Utility_Formatting", 36, {Variant(u"FormatYear"), Variant(u"24")}},
      {u"FormatNumberToString", 37, {Variant(u"1234.5"), Variant(std::int16_t{2})}},
      {u"DisplayCustomMsgBox", 38, {Variant(u"Body")}},
      {u"DoPostCodeValidation", 39, {Variant(u"")}},
      {u"GetCityAndState", 40, {Variant(u"50000"), Variant(u""), Variant(u"")}},
      {u"CacheDialogData", 41, {Variant(u"ignored"), Variant(u"rows")}},
      {u"GetInstallationPath", 42, {}},
      {u"toLng", 43, {Variant(u"2.5")}},
      {u"toDbl", 44, {Variant(u"2.5")}},
      {u"ExecuteClientProxy", 45, {Variant(u"PelmarStandIn.Test.Echo"), Variant(u"x")}},
      {u"IsTypeOf", 46, {Variant(u"x"), Variant(std::int16_t{4})}},
      {u"toUniCode", 47, {Variant(u"AB")}},
      {u"GetCNCancelReason", 48, {}},
      {u"GetClassType", 49, {}},
      {u"GetGlobalState", 50, {}},
      {u"AddDate", 51, {Variant(u"m"), Variant(1.0), Variant(u"31-Jan-2024")}},
      {u"IsGreaterDate", 52, {Variant(u"14-Jan-2024"), Variant(u"13-Jan-2024")}},
      {u"CheckOldIC", 53, {Variant(u"A1234567")}},
      {u"CheckIC", 54, {Variant(u"--80")}},
      {u"CheckNewIC", 55, {Variant(u"800111011123")}},
      {u"SetUIReg", 56, {Variant(u"Proxy Http Url"), Variant(u"http://p/")}},
      {u"SetECNoteReg", 57, {Variant(u"Proxy Http Url"), Variant(u"http://e/")}},
      {u"GetECNoteStatus", 58, {Variant(u"A-1"), Variant(u"WXY1")}},
      {u"CheckRoadTaxCNStatus", 59, {Variant(u"A-1")}},
      {u"CheckInvalidNRIC", 60, {Variant(u"800111011123")}},
      {u"CheckInvalidPhone", 61, {Variant(u"12345678"), Variant(false)}},
      {u"CheckInvalidEmail", 62, {Variant(u"a@b")}},
  };

  ObjectPtr object = CreateObject(kComFuncProgId);
  const MemberTable* table = object->Members();
  ASSERT_NE(table, nullptr);
  // One case per member: a size match means no member is left untested and none is extra.
  EXPECT_EQ(table->Members().size(), cases.size());
  for (const MemberCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    EXPECT_EQ(table->DispIdOf(c.name), kComFuncFirstDispId + c.position - 1);
    // Arguments are copied because a call may write back by-reference arguments, as the next test
    // shows; this keeps the const table unchanged.
    Arguments args = c.args;
    // Only the absence of an error is checked here; the next tests check results.
    EXPECT_NO_THROW(Invoke(object, c.name, args));
  }
  // Names ignore case, as script callers may write them.
  EXPECT_EQ(table->DispIdOf(u"TOLNG"), kComFuncFirstDispId + 42);
}

TEST_F(MembersTest, ResultsAndWrittenBackArgumentsReachTheScript) {
  ObjectPtr object = CreateObject(kComFuncProgId);
  Arguments byId{Variant(u"2.5")};
  // Calling by dispatch id reaches toLng, and "2.5" rounds to the 32-bit integer 2.
  EXPECT_EQ(InvokeById(object, kComFuncFirstDispId + 42, byId), Variant(std::int32_t{2}));

  server.On(u"DazoRodazaded.Find.FindPostCodeDetails", {0, u"Kuala Lumpur" + F + u"WP"});
  Arguments city{Variant(u"50000"), Variant(u""), Variant(u"")};
  Invoke(object, u"GetCityAndState", city);
  // By-reference arguments 1 and 2 receive the town and state from the postcode reply.
  EXPECT_EQ(city[1], Variant(u"Kuala Lumpur"));
  EXPECT_EQ(city[2], Variant(u"WP"));

  Arguments cn{Variant(u"A123456"), Variant(u""), Variant(u"")};
  // A number without a dash returns 2, fills the message and sets the "Invalid Format" title.
  EXPECT_EQ(Invoke(object, u"CheckIsCoverNoteNum", cn), Variant(std::int32_t{2}));
  EXPECT_FALSE(cn[1].ToBStr().empty());
  EXPECT_EQ(cn[2], Variant(u"Invalid Format"));

  Arguments postcode{Variant(u" 50,000 ")};
  Invoke(object, u"DoPostCodeValidation", postcode);
  // The postcode argument is rewritten in place with the blanks and the comma removed.
  EXPECT_EQ(postcode[0], Variant(u"50000"));

  // The object answers for all three interface ids.
  EXPECT_TRUE(object->Supports(IID__ComFuncClass_1));
  EXPECT_TRUE(object->Supports(IID__ComFuncClass_2));
  EXPECT_TRUE(object->Supports(IID__ComFuncClass));
}

TEST_F(MembersTest, MissingRequiredArgumentFailsTheCall) {
  ObjectPtr object = CreateObject(kComFuncProgId);
  Arguments none;
  // A call with no arguments to a member that requires them fails with ComError.
  EXPECT_THROW(Invoke(object, u"CompareDate", none), ComError);
  Arguments missing{Variant(u"d"), Variant::Missing()};
  // An explicit Missing value in the required start position fails the call the same way.
  EXPECT_THROW(Invoke(object, u"DateDifference2", missing), ComError);
}

}  // namespace
}  // namespace pelmar::services::testing
