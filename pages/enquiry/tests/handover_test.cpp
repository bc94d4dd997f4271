// Renewal and cover-note rows of the result table open the cover-note screen: the cookies a row
// writes are the ones the screen's frame page reads, so the screen opens in issue mode with the
// renewal read into its Cover tab, or in reissue mode with the cover note read.
#include <gtest/gtest.h>

#include "pages/covernote/tests/screen_fixture.h"
#include "pages/enquiry/component.h"
#include "pages/enquiry/result_table.h"
#include "pages/toolkit/registry_component.h"
#include "platform/dom/user_input.h"

namespace pelmar::enquiry::test {
namespace {

using RenewalHandOverTest = covernote::test::CoverNoteScreenTest;

TEST_F(RenewalHandOverTest, RenewalAndCoverNoteRowsOpenTheCoverNoteScreenWithTheirDocumentRead) {
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(toolkit::modStdUI::kUserIdKey),
                                                  u"_CurrentAgentType", u"A");
  fe.AddPageFamily(u"enquiry");
  struct Case {
    std::int32_t mode;
    const char16_t* number;
    const char16_t* entryMode;
    const char16_t* coverTabCommand;
    const char16_t* read;  // nullptr: not looked at
  } cases[] = {
      {0, u"P-0001", u"IssueCN", u"COVCover;ReadDocumentFromEnquiryScreen;R;P-0001;;", u"read document P-0001 as R"},
      // What the Cover tab then reads in reissue mode is the cover-note screen's to settle: it puts
      // the number into the issue box and reads the reissue box.
      {1, u"A-000100", u"ReissueCN", u"COVCover;ReadDocumentFromEnquiryScreen;;A-000100;;", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    log.calls.clear();
    log.coverTabCommands.clear();
    fe.Show(u"ENQMain.htm");
    fe.Settle();
    auto cx = std::make_shared<EnquiryComponent>(fe.MainWindow());
    cx->Shared().EnquiryMode = c.mode;
    auto doc = fe.MainDocument();
    Enquiry table(*cx);
    auto eec = doc->GetElementById(u"esExecuteCommand");
    ASSERT_TRUE(table.BuildUIHeader(eec, doc->GetElementById(u"divEnquiryHeader")));
    ASSERT_TRUE(table.BuildUI(eec, doc->GetElementById(u"divEnquiry"), fe.MainWindow()));
    ASSERT_TRUE(table.Add(c.number, u"TAN AH KOW", u"WXY1234", u"01/03/2024", u"28/02/2025", u"Issued"));

    dom::user::Click(table.Table()->Rows().at(0)->All(u"lblPolicyNo"));
    fe.Settle();
    EXPECT_EQ(fe.CurrentPage(), u"COVMain.htm");
    auto main = std::dynamic_pointer_cast<covernote::test::RecordingMain>(fe.CurrentPageClass());
    ASSERT_TRUE(main);
    auto screen = std::dynamic_pointer_cast<covernote::CoverNoteComponent>(main->Context());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Entry().EntryMode, c.entryMode);
    ASSERT_EQ(log.coverTabCommands.size(), 1u);
    EXPECT_EQ(log.coverTabCommands[0], c.coverTabCommand);
    if (c.read) {
      EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), c.read), log.calls.end());
    }
    for (auto cookie : {u"Cover Note", u"CNote", u"CoverNoteNumber"}) EXPECT_FALSE(fe.Cookies().Get(cookie));
  }
}

}  // namespace
}  // namespace pelmar::enquiry::test
