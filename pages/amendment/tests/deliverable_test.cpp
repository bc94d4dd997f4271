// amendment_pages as the front end meets it: registered as a deliverable, its seven page classes
// created inside their page files, the tab pages sharing the frame's component.
#include <gtest/gtest.h>

#include "client/proxy/client_proxy.h"
#include "frontend/frontend.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/session_values.h"
#include "pages/amendment/pages/page_classes.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::amendment {
namespace {

// A server that answers nothing: every list of the frame's load stays empty.
class NoServer : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string&, const std::u16string&, std::u16string&) override { return 97; }
};

class AmendmentPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    ASSERT_TRUE(test::RegisterDeliverable(AMENDMENT_PAGES_LIBRARY));
    registry::InstallClassResolver();
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.progId = BStr(client::kClientProxyProgId);
    proxy.create = [] { return std::make_shared<NoServer>(); };
    ClassRegistry::Instance().Register(proxy);
    // The session of the administrator and the installation's table switch.
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
    auto registry = toolkit::CreateRegistryComponent();
    const BStr key(toolkit::modStdUI::kUserIdKey);
    for (const char16_t* name : {u"_CurrentUserID", u"_CurrentAgentCode", u"_CurrentAgentType"})
      registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, name, u"X");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Use Local Table", u"0");
  }
  void TearDown() override {
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent);
  }
};

TEST_F(AmendmentPagesTest, EveryPageClassIsCreatedFromItsPageFile) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"amendment");
  for (const PageClassName& name : kPageClasses) {
    SCOPED_TRACE(ToUtf8(name.progId));
    EXPECT_TRUE(ClassRegistry::Instance().Create(*name.clsid));
    fe.Show(name.page);
    EXPECT_TRUE(fe.CurrentPageClass());
  }
  for (const auto& line : fe.Transcript()) EXPECT_EQ(line.find(u"not created"), std::u16string::npos) << ToUtf8(line);
}

TEST_F(AmendmentPagesTest, TheTabPagesShareTheFramesComponent) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"amendment");
  fe.Show(u"CNAAMain.htm");
  fe.Settle();
  ASSERT_TRUE(fe.CurrentTabPageClass());  // the frame's load focused the Cover tab
  EXPECT_EQ(fe.CurrentTabPage(), u"CNAACov.htm");
  EXPECT_TRUE(fe.CurrentPageClass()->Context());
  EXPECT_EQ(fe.CurrentTabPageClass()->Context(), fe.CurrentPageClass()->Context());
}

}  // namespace
}  // namespace pelmar::amendment
