// Session values and registry members of ComFuncClass.
#include <gtest/gtest.h>

#include "pages/toolkit/registry_component.h"
#include "platform/automation/vb.h"
#include "services/common_functions/tests/comfunc_fixture.h"

namespace pelmar::services::testing {
namespace {

using SessionTest = ComFuncTest;
using comfunc::kUserIdKey;

// The two Update calls write only the agent code and type. GetCachedUserID therefore raises until
// the _CurrentUserID value is set by hand.
TEST_F(SessionTest, AgentCodeAndTypeWrittenAndReadBackAsText) {
  com.UpdateAgtCodeReg(u"A001");
  com.UpdateAgtTypeReg(u"AGENT");
  EXPECT_EQ(String(kUserIdKey, u"_CurrentAgentCode"), u"A001");
  EXPECT_EQ(com.GetCachedAgentCode(), u"A001");
  EXPECT_EQ(com.GetCachedAgentType(), u"AGENT");
  EXPECT_THROW(com.GetCachedUserID(), ComError);  // login has not written it
  SetString(kUserIdKey, u"_CurrentUserID", u"agent01");
  EXPECT_EQ(com.GetCachedUserID(), u"agent01");
}

TEST_F(SessionTest, UserFlagsFromItemsFourToSix) {
  // Items are joined with the item separator. Only zero-based items 4 to 6 land in the three
  // DWORDs, here 1, 0 and 1, and the eighth item, 9, is ignored.
  com.UpdateUserInd(u"a" + I + u"b" + I + u"c" + I + u"d" + I + u"1" + I + u"0" + I + u"1" + I + u"9");
  EXPECT_EQ(DWord(kUserIdKey, u"ReadOnly"), 1u);
  EXPECT_EQ(DWord(kUserIdKey, u"TransactionPassword"), 0u);
  EXPECT_EQ(DWord(kUserIdKey, u"CNPaymentInfo"), 1u);
  EXPECT_EQ(com.GetUserIndReg(), u"1" + I + u"0" + I + u"1");

  // Fractional items are rounded half to even: 2.5 becomes 2 and 3.5 becomes 4.
  com.UpdateUserInd(u"a" + I + u"b" + I + u"c" + I + u"d" + I + u"2.5" + I + u"3.5" + I + u"0");
  EXPECT_EQ(com.GetUserIndReg(), u"2" + I + u"4" + I + u"0");
}

struct BadFlagsCase {
  const char16_t* items[7];
  int count;
  int error;
  const char16_t* after;  // GetUserIndReg afterwards
};

TEST_F(SessionTest, BadFlagListsFailAfterWritingWhatCameBefore) {
  // Every flag starts at 7, so each case's afterwards column shows exactly which values the
  // failing list overwrote.
  SetDWord(kUserIdKey, u"ReadOnly", 7);
  SetDWord(kUserIdKey, u"TransactionPassword", 7);
  SetDWord(kUserIdKey, u"CNPaymentInfo", 7);
  // State carries over between cases. Six items write 0,0 before the missing seventh fails. "x"
  // fails after ReadOnly becomes 1. The oversized first flag and the two-item list fail before any
  // write, leaving 1,0,7.
  const BadFlagsCase cases[] = {
      {{u"a", u"b", u"c", u"d", u"0", u"0"}, 6, 9, u"0,0,7"},
      {{u"a", u"b", u"c", u"d", u"1", u"x", u"1"}, 7, 13, u"1,0,7"},
      {{u"a", u"b", u"c", u"d", u"9999999999", u"1", u"1"}, 7, 6, u"1,0,7"},
      {{u"a", u"b"}, 2, 9, u"1,0,7"},
  };
  for (const BadFlagsCase& c : cases) {
    // Only the first `count` entries are used; the remaining slots of the fixed array are null
    // pointers.
    std::vector<BStr> items(c.items, c.items + c.count);
    try {
      com.UpdateUserInd(JoinText(items, I));
      ADD_FAILURE() << "no error for " << c.count << " items";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Number(), c.error);
    }
    // Separators become commas so that the expected value can be a plain literal.
    EXPECT_EQ(vb::Replace(com.GetUserIndReg(), I, u","), c.after);
  }
}

TEST_F(SessionTest, FlagsOfAMachineWithoutThem) {
  EXPECT_EQ(com.GetUserIndReg(), u"0" + I + u"0" + I + u"0");  // no UserId key
  SetString(kUserIdKey, u"_CurrentUserID", u"agent01");
  EXPECT_EQ(com.GetUserIndReg(), u"-1" + I + u"-1" + I + u"-1");  // the key without the values
  // A string stored where a DWORD is expected is not treated as absent: the read raises instead of
  // returning -1.
  SetString(kUserIdKey, u"ReadOnly", u"text");
  EXPECT_THROW(com.GetUserIndReg(), ComError);
}

TEST_F(SessionTest, UiAndECNoteValuesCreateTheirKeysAndNeverFail) {
  EXPECT_TRUE(com.SetUIReg(u"Proxy Http Url", u"http://p/").IsEmpty());
  EXPECT_EQ(String(comfunc::kUiKey, u"Proxy Http Url"), u"http://p/");
  com.SetECNoteReg(u"Server Public Key", u"04AB");
  EXPECT_EQ(String(comfunc::kECNoteKey, u"Server Public Key"), u"04AB");
  EXPECT_THROW(com.GetKeyHttpUrl(), ComError);  // a missing value raises
}

TEST_F(SessionTest, RegistryReadersGoThroughTheComponent) {
  SetString(comfunc::kUiKey, u"Http Url", u"http://h/");
  SetString(comfunc::kUiKey, u"Https Url", u"https://h/");
  SetString(comfunc::kUiKey, u"Use Local Table", u"1");
  SetString(comfunc::kPelmarKey, u"Installation Path", u"C:\\Pelmar\\");
  EXPECT_EQ(com.GetKeyHttpUrl(), u"http://h/");
  EXPECT_EQ(com.GetKeyHttpsUrl(), u"https://h/");
  EXPECT_EQ(com.GetKeyUseLocalTable(), u"1");
  EXPECT_EQ(com.GetInstallationPath(), u"C:\\Pelmar\\");
  // Once the component class is gone the same reader raises, which shows the readers go through
  // the component rather than straight to the store.
  ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent);
  EXPECT_THROW(com.GetKeyHttpUrl(), ComError);
}

}  // namespace
}  // namespace pelmar::services::testing
