// covernote_pages as the front end meets it: registered as a deliverable, its page classes created
// inside their page files by programmatic identifier, one component context per screen.
#include <gtest/gtest.h>

#include "pages/covernote/pages/page_classes.h"
#include "frontend/frontend.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::covernote {
namespace {

class CoverNotePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    ASSERT_TRUE(test::RegisterDeliverable(COVERNOTE_PAGES_LIBRARY));
    registry::InstallClassResolver();
  }
  // The frame page shown with its Cover tab, as the main page's load and TabFocus show them.
  static void ShowScreen(frontend::FrontEnd& fe) {
    fe.AddPageFamily(u"covernote");
    fe.Show(u"COVMain.htm");
    fe.MainWindow()->ExecScript(u"InsertTabButton('COVCover','Cover','COVCover.htm')");
    fe.MainWindow()->ExecScript(u"TabFocus('COVCover')");
    fe.Settle();
  }
};

TEST_F(CoverNotePagesTest, EveryPageClassIsCreatedByClassIdentifierAndProgrammaticIdentifier) {
  for (const PageClassName& name : kPageClasses) {
    SCOPED_TRACE(ToUtf8(name.progId));
    EXPECT_TRUE(ClassRegistry::Instance().Create(*name.clsid));
    EXPECT_TRUE(ClassRegistry::Instance().Create(name.progId));
  }
}

TEST_F(CoverNotePagesTest, TheFrontEndCreatesThePageClassesFromTheirPageFiles) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"covernote");
  for (const PageClassName& name : kPageClasses) {
    SCOPED_TRACE(ToUtf8(name.page));
    fe.Show(name.page);
    EXPECT_TRUE(fe.CurrentPageClass());
  }
  for (const auto& line : fe.Transcript()) EXPECT_EQ(line.find(u"not created"), std::u16string::npos) << ToUtf8(line);
}

TEST_F(CoverNotePagesTest, TheTabPagesShareTheirScreensContextAndEachScreenHasItsOwn) {
  frontend::FrontEnd first;
  frontend::FrontEnd second;
  ShowScreen(first);
  ShowScreen(second);
  ASSERT_TRUE(first.CurrentTabPageClass());
  ASSERT_TRUE(second.CurrentTabPageClass());
  EXPECT_TRUE(first.CurrentPageClass()->Context());
  EXPECT_EQ(first.CurrentTabPageClass()->Context(), first.CurrentPageClass()->Context());
  EXPECT_EQ(second.CurrentTabPageClass()->Context(), second.CurrentPageClass()->Context());
  EXPECT_NE(first.CurrentPageClass()->Context(), second.CurrentPageClass()->Context());
}

}  // namespace
}  // namespace pelmar::covernote
