// quotation_pages as the front end meets it: registered as a deliverable, its three page classes
// created inside their page files, the tab pages sharing the frame's component.
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "pages/quotation/pages/page_classes.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::quotation {
namespace {

class QuotationPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    ASSERT_TRUE(test::RegisterDeliverable(QUOTATION_PAGES_LIBRARY));
    registry::InstallClassResolver();
  }
};

TEST_F(QuotationPagesTest, EveryPageClassIsCreatedFromItsPageFile) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"quotation");
  for (const PageClassName& name : kPageClasses) {
    SCOPED_TRACE(ToUtf8(name.progId));
    EXPECT_TRUE(ClassRegistry::Instance().Create(*name.clsid));
    fe.Show(name.page);
    EXPECT_TRUE(fe.CurrentPageClass());
  }
  for (const auto& line : fe.Transcript()) EXPECT_EQ(line.find(u"not created"), std::u16string::npos) << ToUtf8(line);
}

TEST_F(QuotationPagesTest, TheTabPagesShareTheFramesComponent) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"quotation");
  fe.Show(u"QttMain.htm");
  fe.Settle();
  ASSERT_TRUE(fe.CurrentTabPageClass());  // the frame's load focused the Cover tab
  EXPECT_EQ(fe.CurrentTabPage(), u"QttCover.htm");
  EXPECT_TRUE(fe.CurrentPageClass()->Context());
  EXPECT_EQ(fe.CurrentTabPageClass()->Context(), fe.CurrentPageClass()->Context());
}

}  // namespace
}  // namespace pelmar::quotation
