// Security: AppID composition, input strings and the result forms.
#include "services/security_rights/security.h"

#include <gtest/gtest.h>

#include "services/common_functions/tests/service_fixture.h"

namespace pelmar::services::testing {
namespace {

// Each test gets a fresh Security object and the fixture's server, whose On sets the status and
// output an AppID answers with and whose calls record each AppID and input in order.
class SecurityTest : public ServiceTest {
 protected:
  Security security;
};

// Kind and item are plain integers so the table can hold values outside both enums.
struct AppIdCase {
  std::int32_t kind;
  std::int32_t item;
  const char16_t* appId;
};

TEST(SecurityAppIdTest, BrowseOperationOfEachKindAndItem) {
  // Item 9 gets an empty suffix, so plain "Browse"; kinds 4 and -1 have no server class, so the
  // AppID is empty.
  const AppIdCase cases[] = {
      {eUser, eUserBranch, u"PelmarSecurity.User.BrowseBranch"},
      {eRole, eRolePermission, u"PelmarSecurity.Role.BrowsePermission"},
      {eMenu, eMenuParent, u"PelmarSecurity.Menu.BrowseParentList"},
      {eUser, eUserAgent, u"PelmarSecurity.User.BrowseAgent"},
      {eUser, eUserStatus, u"PelmarSecurity.User.BrowseStatus"},
      {eScreen, eGeneral, u"PelmarSecurity.Screen.Browse"},
      {eScreen, eUserStatus, u"PelmarSecurity.Screen.BrowseStatus"},  // the suffix whatever the kind
      {eRole, 9, u"PelmarSecurity.Role.Browse"},
      {4, eGeneral, u""},
      {-1, eGeneral, u""},
  };
  // Streaming kind/item names the failing row.
  for (const AppIdCase& c : cases)
    EXPECT_EQ(Security::AppIdOf(c.kind, u"Browse" + Security::GetBrowseSuffix(c.item)), c.appId)
        << c.kind << "/" << c.item;
}

TEST_F(SecurityTest, EachMethodCallsItsOperationWithItsInput) {
  server.On(u"PelmarSecurity.Role.Write", {0, u"saved"});
  // Save sends the key, U+FFFB and the XML as one input.
  EXPECT_EQ(security.Save(eRole, u"R1", u"<r/>"), u"0" + P + u"saved");
  // With no reply set, an operation answers status 0 and empty output, giving "0" followed by
  // U+FFFB.
  EXPECT_EQ(security.ReadMenuList(u"R", u"M"), u"0" + P);
  security.Read(eScreen, u"S1");
  security.Search(eUser, u"ab'c");
  security.ReadPermission(eRole, u"R2");
  security.Browse(eMenu, eMenuParent);
  ASSERT_EQ(server.calls.size(), 6u);
  EXPECT_EQ(server.calls[0].appId, u"PelmarSecurity.Role.Write");
  EXPECT_EQ(server.calls[0].input, u"R1" + P + u"<r/>");
  EXPECT_EQ(server.calls[1].appId, u"PelmarSecurity.Menu.ReadMenuList");
  EXPECT_EQ(server.calls[1].input, u"M" + P + u"R");  // root menu first, then role
  EXPECT_EQ(server.calls[2].appId, u"PelmarSecurity.Screen.Read");
  EXPECT_EQ(server.calls[3].input, u"ab'c");  // sent exactly as passed
  EXPECT_EQ(server.calls[4].appId, u"PelmarSecurity.Role.ReadPermission");
  EXPECT_EQ(server.calls[5].appId, u"PelmarSecurity.Menu.BrowseParentList");
  EXPECT_EQ(server.calls[5].input, u"");
}

// A status such as 97 is passed back as decimal text; Delete returns only the status digits, even
// for 5, and drops the output.
TEST_F(SecurityTest, StatusIsReturnedNotInterpreted) {
  server.On(u"PelmarSecurity.User.Read", {97, u""});
  server.On(u"PelmarSecurity.User.Delete", {0, u"ignored"});
  EXPECT_EQ(security.Read(eUser, u"u"), u"97" + P);
  EXPECT_EQ(security.Delete(eUser, u"u"), u"0");
  server.On(u"PelmarSecurity.User.Delete", {5, u"refused"});
  EXPECT_EQ(security.Delete(eUser, u"u"), u"5");
}

// Kinds outside 0 to 3 return kSecurityNoCall (99) without contacting the server.
TEST_F(SecurityTest, KindWithoutServerClassMakesNoCall) {
  EXPECT_EQ(security.Read(static_cast<SecurityType>(7), u"k"), u"99" + P);
  EXPECT_EQ(security.Read(static_cast<SecurityType>(-1), u"k"), u"99" + P);
  EXPECT_EQ(security.Delete(static_cast<SecurityType>(4), u"k"), u"99");
  EXPECT_TRUE(server.calls.empty());
}

// Without the proxy the call fails at run time. "99"+P is three units, so a result longer than
// three carries a description, and Delete returns that form too.
TEST_F(SecurityTest, RunTimeErrorGivesStatusAndDescription) {
  RemoveProxy();
  BStr result = security.Search(eUser, u"x");
  ASSERT_GT(result.size(), 3u);
  EXPECT_EQ(result.substr(0, 3), u"99" + P);
  EXPECT_FALSE(result.substr(3).empty());
  BStr deleted = security.Delete(eUser, u"x");
  EXPECT_EQ(deleted.substr(0, 3), u"99" + P);
}

TEST_F(SecurityTest, LateBoundWithOptionalKey) {
  ClassRegistry::Instance().Register(Security::Class());
  registered.push_back(CLSID_Security);
  ObjectPtr object = CreateObject(u"CavrelUISecurity.Security");
  // 0x60030006 is kSecurityFirstDispId + 7 - 1, ReadPermission being member 7.
  EXPECT_EQ(object->Members()->DispIdOf(u"ReadPermission"), 0x60030006);
  // Only two arguments: Browse's omitted Key defaults to empty, so the input sent is "".
  Arguments args{Variant(std::int32_t{eUser}), Variant(std::int32_t{eUserAgent})};
  EXPECT_EQ(Invoke(object, u"Browse", args).ToBStr(), u"0" + P);
  ASSERT_EQ(server.calls.size(), 1u);
  EXPECT_EQ(server.calls[0].appId, u"PelmarSecurity.User.BrowseAgent");
  EXPECT_EQ(server.calls[0].input, u"");
}

}  // namespace
}  // namespace pelmar::services::testing
