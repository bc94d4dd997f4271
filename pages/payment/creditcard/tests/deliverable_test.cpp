// creditcard_pages as the front end meets it: registered as a deliverable, its classes created by
// class identifier and programmatic identifier, its page classes from their page files.
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "pages/payment/creditcard/creditcard_pages.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"

namespace pelmar::payment::creditcard {
namespace {

// Each test starts from an in-memory registry with the credit-card deliverable registered and the
// class resolver installed, and runs with a headless user interface held in scope for the
// fixture's lifetime.
class CreditCardDeliverableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    // A fatal failure in SetUp skips the test body, so a failed registration ends the test before
    // any class is looked up.
    ASSERT_TRUE(test::RegisterDeliverable(CREDITCARD_PAGES_LIBRARY));
    registry::InstallClassResolver();
  }
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
};

TEST_F(CreditCardDeliverableTest, EveryClassIsCreatedByClassIdentifierAndProgrammaticIdentifier) {
  const std::pair<const Guid*, const char16_t*> classes[] = {
      {&CLSID_clsCCMaint, u"CavrelUICreditCardMaint.clsCCMaint"},
      {&CLSID_CCMaintMain, u"CavrelUICreditCardMaint.CCMaintMain"},
      {&CLSID_CCMaintDet, u"CavrelUICreditCardMaint.CCMaintDet"}};
  // Each class must be creatable both by class identifier and by programmatic identifier;
  // SCOPED_TRACE adds the programmatic identifier to any failure message.
  for (const auto& [clsid, progId] : classes) {
    SCOPED_TRACE(ToUtf8(progId));
    EXPECT_TRUE(ClassRegistry::Instance().Create(*clsid));
    EXPECT_TRUE(ClassRegistry::Instance().Create(progId));
  }
  // Creation by programmatic identifier must also give an object that answers to the class's own
  // interface, not just any object.
  ObjectPtr cls = ClassRegistry::Instance().Create(u"CavrelUICreditCardMaint.clsCCMaint");
  ASSERT_TRUE(cls);
  EXPECT_TRUE(cls->Supports(IID__clsCCMaint));
}

TEST_F(CreditCardDeliverableTest, TheFrontEndCreatesThePageClassesFromTheirPageFiles) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"payment");
  // Showing each page file must leave a current page class; the trace tags failures with the page
  // name.
  for (const char16_t* page : {u"CCMaintDet.htm", u"CCMaintMain.htm"}) {
    SCOPED_TRACE(ToUtf8(page));
    fe.Show(page);
    EXPECT_TRUE(fe.CurrentPageClass());
  }
  // Any transcript line mentioning "not created" fails the test and is printed in full.
  for (const auto& line : fe.Transcript()) EXPECT_EQ(line.find(u"not created"), std::u16string::npos) << ToUtf8(line);
}

}  // namespace
}  // namespace pelmar::payment::creditcard
