// The cover-note lookups against the insurer-server stand-in over loopback HTTP, through the real
// remote-call component.
#include "client/proxy/tests/proxy_fixture.h"
#include "covernote/mod_cover_note.h"
#include "peers/insurer/covernote_handlers.h"
#include "peers/insurer/glbdlgs_handlers.h"
#include "platform/ui/headless.h"

namespace pelmar::covernote {
namespace {

class CoverNoteEndToEnd : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    ClassRegistry::Instance().Register(client::ClientProxy::Class());
    peers::InstallGlbDlgsHandlers(*server);
    peers::InstallCoverNoteHandlers(*server);
    LogIn(u"agent01", u"secret");
  }
  void TearDown() override {
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ProxyFixture::TearDown();
  }
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  CoverNoteComponent cx;
};

TEST_F(CoverNoteEndToEnd, ACodeWithAnApostropheReachesTheServerAsOneLiteral) {
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectJPJCodeByPIAMCode(u"O'B", false), 0), u"21");
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectJPJCodeByPIAMCode(u"P14", true), 0), u"14");
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectPIAMMotorCover(u"01"), 0), u"COMP");
}

TEST_F(CoverNoteEndToEnd, NumberingAndTheRatingTablesOfTheClass) {
  cx.Entry().UserAgentCode = u"AG001";
  EXPECT_TRUE(modCoverNote::GetNextCoverNoteNumber(cx));
  EXPECT_EQ(cx.Entry().NextCoverNoteNumber, u"A-000001");

  auto page = dom::Document::Parse(
      u"<select id=cboClassCode><option value=P01>Private car</select>"
      u"<select id=cboMotorCoverCode><option value=03>Third party</select>");
  cx.Entry().Record.ClassCode = u"P01";
  cx.Entry().Record.MotorCoverCode = u"03";
  modCoverNote::LoadNCDTable(cx, page, false);
  EXPECT_EQ(cx.Entry().NCDTable.size(), 6u);
  EXPECT_EQ(cx.Entry().LowestNCDCode, u"0");
  EXPECT_EQ(cx.Entry().HighestNCDCode, u"5");
  modCoverNote::LoadExtendedCoverTable(cx, page, true);
  ASSERT_EQ(cx.Entry().ExtCoverTable.size(), 2u);
  modCoverNote::AddExtendedCoverFull(cx, u"AD");
  EXPECT_EQ(cx.Entry().Record.ExtPremiums, TextList{u"20"});
  EXPECT_EQ(cx.Entry().Record.ExtMethods, TextList{u"F"});
}

}  // namespace
}  // namespace pelmar::covernote
