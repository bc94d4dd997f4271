// faxcover_print as the front end and the patch meet it: registered as a deliverable, its classes
// created by class identifier and programmatic identifier, its page classes from their page files.
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "pages/payment/faxcover/cover_page_pages.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::payment::faxcover {
namespace {

class FaxCoverDeliverableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    ASSERT_TRUE(test::RegisterDeliverable(FAXCOVER_PRINT_LIBRARY));
    registry::InstallClassResolver();
  }
};

TEST_F(FaxCoverDeliverableTest, EveryClassIsCreatedByClassIdentifierAndProgrammaticIdentifier) {
  const std::pair<const Guid*, const char16_t*> classes[] = {
      {&CLSID_clsCoverPage, u"CavrelUICoverPage.clsCoverPage"},
      {&CLSID_CoverPagePrinting, u"CavrelUICoverPage.CoverPagePrinting"},
      {&CLSID_CoverPageMain, u"CavrelUICoverPage.CoverPageMain"}};
  for (const auto& [clsid, progId] : classes) {
    SCOPED_TRACE(ToUtf8(progId));
    EXPECT_TRUE(ClassRegistry::Instance().Create(*clsid));
    EXPECT_TRUE(ClassRegistry::Instance().Create(progId));
  }
  // Late-bound, as a script calls it: succeeds and does nothing.
  ObjectPtr cls = ClassRegistry::Instance().Create(u"CavrelUICoverPage.clsCoverPage");
  ASSERT_TRUE(cls);
  EXPECT_TRUE(cls->Supports(IID__clsCoverPage));
  EXPECT_NO_THROW(Invoke(cls, u"PrintCoverPageEng"));
}

TEST_F(FaxCoverDeliverableTest, TheFrontEndCreatesThePageClassesFromTheirPageFiles) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"payment");
  for (const char16_t* page : {u"CoverPagePrinting.htm", u"CoverPageMain.htm"}) {
    SCOPED_TRACE(ToUtf8(page));
    fe.Show(page);
    EXPECT_TRUE(fe.CurrentPageClass());
  }
  for (const auto& line : fe.Transcript()) EXPECT_EQ(line.find(u"not created"), std::u16string::npos) << ToUtf8(line);
}

}  // namespace
}  // namespace pelmar::payment::faxcover
