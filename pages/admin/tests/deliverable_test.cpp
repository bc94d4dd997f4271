// admin_services as the front end meets it: registered as a deliverable, its page classes made by
// class identifier and programmatic identifier, and the criteria frame with its Class tab made
// inside their page files (no remote-call component is registered: the Class tab reports that its
// read failed and its grid stays empty).
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "pages/admin/backup/dbs_main.h"
#include "pages/admin/criteria/cm_main.h"
#include "pages/admin/download/dld_main.h"
#include "pages/admin/synch/db_synch.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"

namespace pelmar::admin {
namespace {

class AdminServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    ASSERT_TRUE(test::RegisterDeliverable(ADMIN_SERVICES_LIBRARY));
    registry::InstallClassResolver();
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
  }
  void TearDown() override { ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent); }
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
};

TEST_F(AdminServicesTest, EveryPageClassIsCreatedByClassIdentifierAndProgrammaticIdentifier) {
  const std::pair<const Guid*, const char16_t*> classes[] = {
      {&CLSID_CMMain, u"PelmarUIAdminServices.CMMain"},
      {&CLSID_CMClsGrp, u"PelmarUIAdminServices.CMClsGrp"},
      {&CLSID_CMFactor, u"PelmarUIAdminServices.CMFactor"},
      {&CLSID_CMScores, u"PelmarUIAdminServices.CMScores"},
      {&CLSID_DBSMain, u"PelmarUIAdminServices.DBSMain"},
      {&CLSID_DBSynch, u"PelmarUIAdminServices.DBSynch"},
      {&CLSID_DLDMain, u"PelmarUIAdminServices.DLDMain"}};
  for (const auto& [clsid, progId] : classes) {
    SCOPED_TRACE(ToUtf8(progId));
    EXPECT_TRUE(ClassRegistry::Instance().Create(*clsid));
    EXPECT_TRUE(ClassRegistry::Instance().Create(progId));
  }
}

TEST_F(AdminServicesTest, TheFrameLoadsItsClassTab) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"admin");
  fe.Show(u"CMMain.htm");
  fe.Settle();
  ASSERT_TRUE(fe.CurrentPageClass());
  EXPECT_EQ(fe.Title(), u"Criteria Maintenance");
  EXPECT_EQ(fe.CurrentTabPage(), u"CMClsGrp.htm");
  EXPECT_TRUE(fe.CurrentTabPageClass());
  for (const auto& line : fe.Transcript()) EXPECT_EQ(line.find(u"not created"), std::u16string::npos) << ToUtf8(line);
}

}  // namespace
}  // namespace pelmar::admin
