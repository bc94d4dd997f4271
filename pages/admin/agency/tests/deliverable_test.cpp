// agency_services as the front end meets it: registered as a deliverable, its page classes made by
// class identifier and programmatic identifier, and the posting page made inside its page file.
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"

namespace pelmar::admin::agency {
namespace {

// Each test runs against an in-memory registry that holds the deliverable's registration, with the
// class resolver installed and the registry component class registered. TearDown removes that
// class again so it does not carry into the next test.
class AgencyServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The in-memory registry must be in place before RegisterDeliverable so the registration lands
    // there; ASSERT_TRUE ends SetUp, and with it the test, if registration fails.
    test::UseInMemoryRegistry();
    ASSERT_TRUE(test::RegisterDeliverable(AGENCY_SERVICES_LIBRARY));
    registry::InstallClassResolver();
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
  }
  void TearDown() override { ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent); }
  // Members are built in declaration order, so ui exists before scopedUi takes it, and the
  // headless UI stays installed for the fixture's lifetime.
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
};

TEST_F(AgencyServicesTest, EveryPageClassIsCreatedByClassIdentifierAndProgrammaticIdentifier) {
  const std::pair<const char16_t*, const char16_t*> classes[] = {
      {u"{7704BCB5-48A9-44AA-A43A-16A9AEFADFF9}", u"PelmarUIAgencyServices.RPTMain"},
      {u"{B80C57EC-305F-4A53-A945-74CFACEED6BD}", u"PelmarUIAgencyServices.GLMain"}};
  // SCOPED_TRACE tags any failure with the programmatic identifier; each class must be creatable
  // both ways.
  for (const auto& [clsid, progId] : classes) {
    SCOPED_TRACE(ToUtf8(progId));
    EXPECT_TRUE(ClassRegistry::Instance().Create(Guid::Of(clsid)));
    EXPECT_TRUE(ClassRegistry::Instance().Create(progId));
  }
}

TEST_F(AgencyServicesTest, ThePostingPageIsMadeInItsPageFile) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"admin");
  fe.Show(u"GLMain.htm");
  // Settle lets the page finish loading before its title and transcript are read; no transcript
  // line may report a class that was not created.
  fe.Settle();
  ASSERT_TRUE(fe.CurrentPageClass());
  EXPECT_EQ(fe.Title(), u"GL Posting");
  for (const auto& line : fe.Transcript()) EXPECT_EQ(line.find(u"not created"), std::u16string::npos) << ToUtf8(line);
}

}  // namespace
}  // namespace pelmar::admin::agency
