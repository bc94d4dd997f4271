// cnstock_pages as the front end meets it: registered as a deliverable, its page classes created
// inside their page files by programmatic identifier, each page with a component of its own.
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "pages/cncontrol/pages/page_classes.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::cncontrol {
namespace {

class StockPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    ASSERT_TRUE(test::RegisterDeliverable(CNSTOCK_PAGES_LIBRARY));
    registry::InstallClassResolver();
  }
};

TEST_F(StockPagesTest, EveryPageClassIsCreatedAndPublishesItsMembersInSlotOrder) {
  for (const PageClassName& name : kPageClasses) {
    SCOPED_TRACE(ToUtf8(name.progId));
    EXPECT_TRUE(ClassRegistry::Instance().Create(*name.clsid));
    auto page = ClassRegistry::Instance().Create(name.progId);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->Supports(*name.iid));
    ASSERT_TRUE(page->Members());
    const auto& members = page->Members()->Members();
    ASSERT_GE(members.size(), 2u);
    EXPECT_EQ(members[0].name, u"AddCmdButton");
    EXPECT_EQ(members[0].dispid, 0x60030000);
    EXPECT_EQ(members[1].name, u"CleanCmdButton");
  }
  auto series = ClassRegistry::Instance().Create(u"PelmarUICoverNoteControl.CNCSeri");
  EXPECT_EQ(series->Members()->Members().size(), 4u);
  EXPECT_EQ(series->Members()->Members()[3].name, u"SaveRecord");
}

TEST_F(StockPagesTest, TheFrontEndCreatesThePageClassesFromTheirPageFiles) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"cncontrol");
  std::shared_ptr<dom::ComponentContext> previous;
  for (const PageClassName& name : kPageClasses) {
    SCOPED_TRACE(ToUtf8(name.page));
    fe.Show(name.page);
    ASSERT_TRUE(fe.CurrentPageClass());
    EXPECT_EQ(fe.CurrentPage(), name.page);
    // The stock pages are not framed: each page makes its own component.
    EXPECT_TRUE(fe.CurrentPageClass()->Context());
    EXPECT_NE(fe.CurrentPageClass()->Context(), previous);
    previous = fe.CurrentPageClass()->Context();
  }
  for (const auto& line : fe.Transcript()) EXPECT_EQ(line.find(u"not created"), std::u16string::npos) << ToUtf8(line);
}

}  // namespace
}  // namespace pelmar::cncontrol
