// Renew on the online NCD confirmation opens the cover-note screen in issue mode with the renewal
// of the record shown read into its Cover tab by force, under the vehicle number that record was
// found under: also after the box was edited and after a search that found nothing.
#include <gtest/gtest.h>

#include "pages/covernote/tests/screen_fixture.h"
#include "pages/enquiry/search/ncd_main.h"
#include "pages/enquiry/search/search_classes.h"
#include "pages/toolkit/registry_component.h"
#include "platform/dom/user_input.h"

namespace pelmar::enquiry::test {
namespace {

// Registers the search page classes so that NCDMain can load, and sets the agent code AG001 in the
// registry; the ReadNCD answers below are keyed on that code.
class NCDHandOverTest : public covernote::test::CoverNoteScreenTest {
 protected:
  void SetUp() override {
    CoverNoteScreenTest::SetUp();
    for (const ClassInfo& info : SearchPageClassInfos()) ClassRegistry::Instance().Register(info);
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(toolkit::modStdUI::kUserIdKey),
                                                    u"_CurrentAgentCode", u"AG001");
    fe.AddPageFamily(u"enquiry");
  }
  void TearDown() override {
    for (const auto& c : kPageClasses) ClassRegistry::Instance().Unregister(*c.clsid);
    CoverNoteScreenTest::TearDown();
  }
  // Settles after the click so that the read is answered and shown before the next step.
  void Go(const BStr& vehicle) {
    fe.MainDocument()->GetElementById(u"txtVehNo")->SetValue(vehicle);
    dom::user::Click(fe.MainDocument()->GetElementById(u"lnkGo"));
    fe.Settle();
  }
};

TEST_F(NCDHandOverTest, RenewReadsTheShownRenewalByForceUnderItsVehicle) {
  // P separates the vehicle from the agent code in a request, and F separates the fields of an
  // answer.
  const BStr P = u"\uFFFB";
  const BStr F = u"\uFFFE";
  server.Answer(u"Cavrel.NCD.ReadNCD", u"WRN200" + P + u"AG001",
                u"VPR0000200" + F + u"LIM AH SENG" + F + u"2024-01-15" + F + u"2025-01-14" + F + u"25");
  // ZZZ9 answers empty with error 1, a search that finds nothing.
  server.Answer(u"Cavrel.NCD.ReadNCD", u"ZZZ9" + P + u"AG001", u"", 1);
  // Three runs after WRN200 is shown: nothing more, the box edited to ABC9 without a search, and a
  // failed search for ZZZ9; each must hand over VPR0000200 under WRN200.
  for (const BStr after : {u"", u"ABC9", u"ZZZ9"}) {
    SCOPED_TRACE(ToUtf8(after));
    log.coverTabCommands.clear();
    log.calls.clear();
    // AgentBarred "0" keeps Renew visible.
    fe.Cookies().Set(u"AgentBarred", u"0");
    fe.Show(u"NCDMain.htm");
    fe.Settle();
    Go(u"WRN200");
    if (after == u"ZZZ9") {
      Go(after);
    } else if (!after.empty()) {
      fe.MainDocument()->GetElementById(u"txtVehNo")->SetValue(after);
    }
    dom::user::Click(fe.MainDocument()->GetElementById(u"lnkRenew"));
    fe.Settle();
    ASSERT_EQ(fe.CurrentPage(), u"COVMain.htm");
    auto main = std::dynamic_pointer_cast<covernote::test::RecordingMain>(fe.CurrentPageClass());
    ASSERT_TRUE(main);
    auto screen = std::dynamic_pointer_cast<covernote::CoverNoteComponent>(main->Context());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Entry().EntryMode, u"IssueCN");
    ASSERT_EQ(log.coverTabCommands.size(), 1u);
    // The command carries the type R, the record's number, the vehicle it was found under, and
    // True to force the read.
    EXPECT_EQ(log.coverTabCommands[0], u"COVCover;ReadDocumentFromEnquiryScreen;R;VPR0000200;WRN200;True");
    EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), u"read document VPR0000200 as R, forced"), log.calls.end());
    // The screen takes up the handover cookies, so none of them is left once it has opened.
    for (auto cookie : {u"Cover Note", u"CNote", u"PolicyNumber", u"VehicleNumber"})
      EXPECT_FALSE(fe.Cookies().Get(cookie)) << ToUtf8(cookie);
  }
}

}  // namespace
}  // namespace pelmar::enquiry::test
