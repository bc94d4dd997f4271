// Pages from page files whose page classes come from a deliverable (test_pages.so), sharing one
// component context; tab switches raised by page code and chosen by the user.
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "platform/automation/com.h"
#include "platform/dom/user_input.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::frontend {
namespace {

class PageFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    ASSERT_TRUE(test::RegisterDeliverable(TEST_PAGES_LIBRARY));
    registry::InstallClassResolver();
    fe = std::make_unique<FrontEnd>();
    fe->AddPageFamily(u"test");
  }
  // The component's log, as the page now in the main window publishes it.
  std::u16string Log() const {
    auto page = std::dynamic_pointer_cast<AutomationObject>(fe->CurrentPageClass());
    return page ? GetProperty(page, u"Log").ToBStr() : u"(no page class)";
  }
  // How many contexts of the family live now (asked of a page class made for the question).
  static int LiveContexts() { return GetProperty(CreateObject(u"PelmarTestPages.TstVeh"), u"LiveContexts").ToLong(); }
  dom::ElementPtr TabField(std::u16string_view id) const { return fe->TabDocument()->GetElementById(id); }

  std::unique_ptr<FrontEnd> fe;
};

TEST_F(PageFilesTest, PageClassesComeFromTheDeliverableNamedByThePageFile) {
  EXPECT_EQ(FrontEnd::PageClassOf(u"<body><object id=DHTMLPage1 progid='A.B'></object></body>"), u"progid:A.B");
  EXPECT_EQ(FrontEnd::PageClassOf(u"<body><object classid='clsid:{0955B151-A9F5-4732-817F-315896D4F9A9}'></object>"),
            u"clsid:{0955B151-A9F5-4732-817F-315896D4F9A9}");
  EXPECT_EQ(FrontEnd::PageClassOf(u"<body><input id=txtName></body>"), u"");

  fe->Show(u"TstMain.htm");
  ASSERT_NE(fe->CurrentPageClass(), nullptr);
  ASSERT_NE(fe->CurrentTabPageClass(), nullptr) << "the frame page's TabFocus loaded its first tab before returning";
  EXPECT_EQ(fe->Title(), u"Test Entry");
  EXPECT_EQ(fe->CurrentTabPage(), u"TstCover.htm");
  EXPECT_EQ(Log(), u"frame got TstCover|TstCover loaded|frame loaded");
  EXPECT_EQ(LiveContexts(), 1) << "the frame page and its tab page share one context";

  // A page naming a class nobody registered shows without one; the transcript says why.
  fe->AddPage(u"Orphan.htm", u"<body><object progid='PelmarTestPages.Missing'></object></body>");
  fe->Show(u"Orphan.htm");
  EXPECT_EQ(fe->CurrentPageClass(), nullptr);
  EXPECT_NE(fe->Transcript().back().find(u"not created: PelmarTestPages.Missing"), std::u16string::npos);
  EXPECT_EQ(LiveContexts(), 0) << "the context went with the frame page";
}

TEST_F(PageFilesTest, CodeRaisedTabFocusSavesTheLeftPageAndLoadsTheNewOneBeforeItReturns) {
  fe->Show(u"TstMain.htm");
  auto cover = fe->TabDocument();
  dom::user::Enter(cover->GetElementById(u"txtInsuredName"), u"TAN AH KOW");
  dom::user::Click(cover->GetElementById(u"cmdToVehicle"));
  // The button's handler set the flag around TabFocus: the frame page saved the cover page, the
  // vehicle page loaded with the flag still set, all before TabFocus returned to the handler.
  EXPECT_EQ(Log(), u"frame got TstCover|TstCover loaded|frame loaded|frame got TstVeh, page left saved|"
                   u"TstCover unloaded|TstVeh loaded while refreshing|TstCover handler returned");
  EXPECT_EQ(fe->FocusedTab(), u"TstVeh");
  EXPECT_EQ(fe->CurrentTabPage(), u"TstVeh.htm");
  // What the unloaded cover page wrote after the switch stayed in its own document.
  EXPECT_EQ(cover->GetElementById(u"txtInsuredName")->Value(), u"written after the switch");
  EXPECT_EQ(TabField(u"txtInsuredName"), nullptr);

  // Back to the cover tab as the user: the entry kept what was typed before the switch.
  dom::user::Enter(TabField(u"txtVehicleNumber"), u"WXY 1234");
  ASSERT_TRUE(fe->ChooseTab(u"TstCover"));
  EXPECT_EQ(TabField(u"txtInsuredName")->Value(), u"TAN AH KOW");
  ASSERT_TRUE(fe->ChooseTab(u"TstVeh"));
  EXPECT_EQ(TabField(u"txtVehicleNumber")->Value(), u"WXY 1234");
}

TEST_F(PageFilesTest, TabFocusOnTheTabShownReloadsIt) {
  fe->Show(u"TstMain.htm");
  auto first = fe->CurrentTabPageClass();
  dom::user::Enter(TabField(u"txtInsuredName"), u"LIM");
  fe->MainWindow()->ExecScript(u"TabFocus('TstCover')");
  EXPECT_NE(fe->CurrentTabPageClass(), first) << "a new page class in a new page";
  EXPECT_EQ(TabField(u"txtInsuredName")->Value(), u"LIM") << "saved by the frame, restored at load";
  std::u16string log = Log();
  EXPECT_NE(log.find(u"frame got TstCover, page left saved|TstCover unloaded|TstCover loaded"), std::u16string::npos)
      << ToUtf8(log);
}

}  // namespace
}  // namespace pelmar::frontend
