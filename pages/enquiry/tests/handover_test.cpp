// A renewal row of the result table opens the cover-note screen: the cookies the row writes are
// the ones the screen's frame page reads, so the screen opens in issue mode and its Cover tab
// reads the renewal.
#include <gtest/gtest.h>

#include "pages/covernote/tests/screen_fixture.h"
#include "pages/enquiry/component.h"
#include "pages/enquiry/result_table.h"
#include "pages/toolkit/registry_component.h"
#include "platform/dom/user_input.h"

namespace pelmar::enquiry::test {
namespace {

using RenewalHandOverTest = covernote::test::CoverNoteScreenTest;

TEST_F(RenewalHandOverTest, ARenewalRowOpensTheCoverNoteScreenWithTheRenewalRead) {
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(toolkit::modStdUI::kUserIdKey),
                                                  u"_CurrentAgentType", u"A");
  fe.AddPageFamily(u"enquiry");
  fe.Show(u"ENQMain.htm");
  fe.Settle();
  auto cx = std::make_shared<EnquiryComponent>(fe.MainWindow());
  cx->Shared().EnquiryMode = 0;
  auto doc = fe.MainDocument();
  Enquiry table(*cx);
  auto eec = doc->GetElementById(u"esExecuteCommand");
  ASSERT_TRUE(table.BuildUIHeader(eec, doc->GetElementById(u"divEnquiryHeader")));
  ASSERT_TRUE(table.BuildUI(eec, doc->GetElementById(u"divEnquiry"), fe.MainWindow()));
  ASSERT_TRUE(table.Add(u"P-0001", u"TAN AH KOW", u"WXY1234", u"01/03/2024", u"28/02/2025", u""));

  dom::user::Click(table.Table()->Rows().at(0)->All(u"lblPolicyNo"));
  fe.Settle();
  EXPECT_EQ(fe.CurrentPage(), u"COVMain.htm");
  EXPECT_EQ(State().EntryMode, u"IssueCN");
  ASSERT_EQ(log.coverTabCommands.size(), 1u);
  EXPECT_EQ(log.coverTabCommands[0], u"COVCover;ReadDocumentFromEnquiryScreen;R;P-0001;;");
  EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), u"read document P-0001 as R"), log.calls.end());
  for (auto cookie : {u"Cover Note", u"CNote", u"CoverNoteNumber"}) EXPECT_FALSE(fe.Cookies().Get(cookie));
}

}  // namespace
}  // namespace pelmar::enquiry::test
