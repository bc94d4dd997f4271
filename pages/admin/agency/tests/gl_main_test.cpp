// The "GL Posting" page in the headless front end over a scripted server: a posting done, a
// refused one, and two clicks posting twice.
#include <gtest/gtest.h>

#include "pages/admin/agency/gl_main.h"
#include "pages/admin/agency/rpt_main.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/dom/user_input.h"

namespace pelmar::admin::agency::test {
namespace {

// Every test starts on the posting page: the base fixture is set up, the agency page classes
// registered, and the page shown and settled. TearDown unregisters those classes before the base
// teardown runs.
class PostingPageTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    for (const ClassInfo& info : AgencyPageClassInfos()) ClassRegistry::Instance().Register(info);
    fe.AddPageFamily(u"admin");
    fe.Show(u"GLMain.htm");
    fe.Settle();
  }
  void TearDown() override {
    for (const ClassInfo& info : AgencyPageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    PageServicesTest::TearDown();
  }
  // Looks the element up by id in the main window's current document on every call.
  dom::ElementPtr El(BStrView id) { return fe.MainWindow()->GetDocument()->GetElementById(id); }

  frontend::FrontEnd fe;
};

TEST_F(PostingPageTest, APostingIsDoneOnlyWhenTheServerTookIt) {
  EXPECT_EQ(fe.Title(), u"GL Posting");
  struct Case {
    std::int32_t status;
    const char16_t* caption;
    const char16_t* text;
    std::uint32_t icon;
  } cases[] = {
      {0, u"GL Posting", u"Premium Posting Done.", ui::MB_ICONINFORMATION},
      {5, u"GL Posting", nullptr, 0},
  };
  for (const Case& c : cases) {
    // Scripts the posting call's answer with the case's status; clearing calls and transcript
    // afterwards keeps earlier cases out of the checks.
    server.Answer(kPostAppId, u"", u"", c.status);
    server.calls.clear();
    ui->ClearTranscript();
    // Two clicks in a row give two server calls and two boxes, so each click posts on its own.
    dom::user::Click(El(u"cmdPosting"));
    dom::user::Click(El(u"cmdPosting"));
    EXPECT_EQ(server.calls, (std::vector<BStr>{u"UlvoGL.Posting.Post|", u"UlvoGL.Posting.Post|"}));
    const auto boxes = ui->Transcript();
    ASSERT_EQ(boxes.size(), 2u) << c.status;
    EXPECT_EQ(boxes[0].caption, c.caption);
    if (c.text) {
      EXPECT_EQ(boxes[0].text, c.text);
      // Masking with 0xF0 keeps only the icon bits of the message-box style.
      EXPECT_EQ(boxes[0].style & 0xF0, c.icon);
    } else {
      // For a refused posting only the caption is fixed; the text just must not claim success.
      EXPECT_NE(boxes[0].text, u"Premium Posting Done.");
    }
    // The status bar ends at "Done" whether or not the server took the posting.
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  }
}

}  // namespace
}  // namespace pelmar::admin::agency::test
