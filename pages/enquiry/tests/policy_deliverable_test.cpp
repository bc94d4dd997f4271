// enquiry_pages as the front end meets it: registered as a deliverable, the policy enquiry's page
// classes made by class identifier and programmatic identifier, and the frame with its Cover tab
// made inside their page files (no remote-call component is registered: the lists come back
// empty and the tab shows no policy).
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "pages/enquiry/policy/policy_pages.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"

namespace pelmar::enquiry {
namespace {

class EnquiryPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    ASSERT_TRUE(test::RegisterDeliverable(ENQUIRY_PAGES_LIBRARY));
    registry::InstallClassResolver();
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI",
                                                    u"Use Local Table", u"0");
  }
  void TearDown() override { ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent); }
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
};

TEST_F(EnquiryPagesTest, EveryPolicyPageClassIsCreatedByClassIdentifierAndProgrammaticIdentifier) {
  const std::pair<const Guid*, const char16_t*> classes[] = {{&CLSID_POLMain, u"PelmarEnquiry.POLMain"},
                                                              {&CLSID_POLCover, u"PelmarEnquiry.POLCover"},
                                                              {&CLSID_POLVeh, u"PelmarEnquiry.POLVeh"},
                                                              {&CLSID_POLPrem, u"PelmarEnquiry.POLPrem"},
                                                              {&CLSID_POLHistEnq, u"PelmarEnquiry.POLHistEnq"}};
  for (const auto& [clsid, progId] : classes) {
    SCOPED_TRACE(ToUtf8(progId));
    EXPECT_TRUE(ClassRegistry::Instance().Create(*clsid));
    EXPECT_TRUE(ClassRegistry::Instance().Create(progId));
  }
  auto history = ClassRegistry::Instance().Create(CLSID_POLHistEnq);
  ASSERT_TRUE(history);
  EXPECT_TRUE(history->Supports(IID__POLHistEnq));
}

TEST_F(EnquiryPagesTest, TheFrameLoadsItsCoverTab) {
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId",
                                                  u"_CurrentAgentCode", u"AG001");
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"enquiry");
  fe.Show(u"PolMain.htm");
  fe.Settle();
  ASSERT_TRUE(fe.CurrentPageClass());
  EXPECT_EQ(fe.Title(), u"Policy Enquiry");
  EXPECT_EQ(fe.CurrentTabPage(), u"POLCover.htm");
  EXPECT_TRUE(fe.CurrentTabPageClass());
  for (const auto& line : fe.Transcript()) EXPECT_EQ(line.find(u"not created"), std::u16string::npos) << ToUtf8(line);
  EXPECT_TRUE(ui->Transcript().empty());
}

// A session without its agent code in the registry: the frame's load reports it and goes no
// further.
TEST_F(EnquiryPagesTest, AFrameLoadThatFailsIsReported) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"enquiry");
  fe.Show(u"POLMain.htm");
  fe.Settle();
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_NE(ui->Transcript()[0].text.find(u"RegQueryValueEx failed!"), std::u16string::npos);
  EXPECT_TRUE(fe.Tabs().empty());
}

}  // namespace
}  // namespace pelmar::enquiry
