// codemaster_pages as the front end meets it: registered as a deliverable, its page classes made
// inside their page files by programmatic identifier, and the table chosen on the menu passed to
// the table page through the deliverable's own values.
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "pages/codemaster/pages/page_classes.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/dom/user_input.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"

namespace pelmar::codemaster {
namespace {

class CodeMasterPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The in-memory registry must be in place first: RegisterDeliverable writes into it, and the
    // ASSERT stops SetUp if that registration fails.
    test::UseInMemoryRegistry();
    ASSERT_TRUE(test::RegisterDeliverable(CODEMASTER_PAGES_LIBRARY));
    registry::InstallClassResolver();
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
    // The installation path key is set so the pages find one when they start.
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
  }
  // Only the registry component class is unregistered here.
  void TearDown() override { ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent); }
  // The headless user interface is declared before its scope guard, so it exists when the guard
  // installs it for the fixture's lifetime.
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
};

TEST_F(CodeMasterPagesTest, EveryPageClassIsCreatedByClassIdentifierAndProgrammaticIdentifier) {
  // Each page class must be made both by its class identifier and by its programmatic identifier;
  // SCOPED_TRACE names the entry that fails.
  for (const PageClassName& name : kPageClasses) {
    SCOPED_TRACE(ToUtf8(name.progId));
    EXPECT_TRUE(ClassRegistry::Instance().Create(*name.clsid));
    EXPECT_TRUE(ClassRegistry::Instance().Create(name.progId));
  }
}

TEST_F(CodeMasterPagesTest, TheMenuPassesTheChosenTableToTheTablePage) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"codemaster");
  fe.Show(u"CDMMain.htm");
  fe.Settle();
  ASSERT_TRUE(fe.CurrentPageClass());
  dom::user::Click(fe.MainDocument()->GetElementById(u"optVehicleMake"));
  // Settle lets the navigation from the menu to the table page finish before the page is read.
  dom::user::Click(fe.MainDocument()->GetElementById(u"btnGo"));
  fe.Settle();
  EXPECT_EQ(fe.CurrentPage(), u"CDMShare.htm");
  ASSERT_TRUE(fe.CurrentPageClass());
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : Vehicle Make");
  EXPECT_EQ(fe.MainDocument()->GetElementById(u"lblCodeLabel")->InnerText(), u"Vehicle Make Code:");
  // A transcript line containing "not created" would mean a page class was not made inside its
  // page file.
  for (const auto& line : fe.Transcript()) EXPECT_EQ(line.find(u"not created"), std::u16string::npos) << ToUtf8(line);
}

}  // namespace
}  // namespace pelmar::codemaster
