// The referred-risk dialog COVRisk opened by the screen as the issue opens it: the reasons the
// server gives, the remarks typed, and the answer the opener reads.
#include "pages/covernote/tests/covernote_testkit.h"

namespace pelmar::covernote::test {
namespace {

constexpr char16_t kFeatures[] =
    u"status=no; dialogwidth=450px; dialogheight=280px; help: no; resizable: no; center: yes';";
const BStr D(1, u'\uFFFD');

class RiskDialogTest : public CoverNoteTest {
 protected:
  void SetUp() override {
    CoverNoteTest::SetUp();
    if (HasFatalFailure()) return;
    server.Answer(u"UlvoGIUWR.CoverNote.GetRiskReason", u"RR000001", u"Vehicle older than 15 years.\r\nNo garage.");
  }
  // The user's part in the dialog: types the remarks (unless none) and presses the button (unless
  // none: the window is closed otherwise).
  void UserAnswers(std::u16string remarks, std::u16string button) {
    fe.AnswerDialogWith(u"COVRisk.htm", [this, remarks, button](const frontend::DialogCall& call) {
      dialog = call.window->GetDocument();
      reasons = dialog->GetElementById(u"txtReason")->Value();
      if (!remarks.empty()) dom::user::Type(dialog->GetElementById(u"txtRemarks"), remarks);
      if (!button.empty()) dom::user::Click(dialog->GetElementById(button));
      closed = call.window->Closed();
      status = call.window->Status();
      return Variant();
    });
  }
  // Opens the dialog from the screen, as the issue does; the opener's answer as text.
  BStr Open(const Variant& argument) {
    Variant answer = fe.MainWindow()->ShowModalDialog(u"COVRisk.htm", argument, kFeatures);
    return answer.IsEmpty() ? BStr() : answer.ToBStr();
  }

  dom::DocumentPtr dialog;
  BStr reasons, status;
  bool closed = false;
};

TEST_F(RiskDialogTest, OKAndCancelAnswerWithTheRemarks) {
  struct Case {
    Variant argument;
    const char16_t* remarks;
    const char16_t* button;
    BStr answer;
  };
  const Case cases[] = {
      {Variant(BStr(u"RR000001")), u"Owner is careful", u"btnOK", u"OK" + D + u"Owner is careful"},
      {Variant(BStr(u"RR000001")), u"", u"btnOK", u"OK" + D},
      {Variant(BStr(u"RR000001")), u"not now", u"btnCancel", u"CANCEL" + D + u"not now"},
      // Only the argument's first item is the reference.
      {Variant(u"RR000001" + D + u"ignored"), u"x", u"btnOK", u"OK" + D + u"x"},
      // Closed with its close box: no answer at all.
      {Variant(BStr(u"RR000001")), u"typed", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.answer));
    server.calls.clear();
    closed = false;
    UserAnswers(c.remarks, c.button);
    EXPECT_EQ(Open(c.argument), c.answer);
    EXPECT_EQ(reasons, u"Vehicle older than 15 years.\r\nNo garage.");  // shown as it came
    EXPECT_EQ(server.calls, std::vector<BStr>{u"UlvoGIUWR.CoverNote.GetRiskReason|RR000001"});
    EXPECT_EQ(closed, !BStr(c.button).empty());
    EXPECT_EQ(status, u"Done");
  }
  ASSERT_FALSE(fe.Dialogs().empty());
  EXPECT_EQ(fe.Dialogs().back().features, kFeatures);
  EXPECT_TRUE(BoxTexts().empty());
  auto scripts = fe.Scripts();
  EXPECT_NE(std::find(scripts.begin(), scripts.end(), u"self.close();"), scripts.end());
}

TEST_F(RiskDialogTest, RemarksStopAt127Characters) {
  UserAnswers(std::u16string(130, u'r'), u"btnOK");
  EXPECT_EQ(Open(Variant(BStr(u"RR000001"))), u"OK" + D + std::u16string(127, u'r'));
  EXPECT_EQ(dialog->GetElementById(u"txtRemarks")->MaxLength(), 127);
}

TEST_F(RiskDialogTest, WithoutTheReasonsTheUserIsToldAndMayStillAnswer) {
  // An unknown reference (the server's error), none at all (sent empty), no server.
  struct Case {
    Variant argument;
    const char16_t* sent;
  };
  server.Answer(u"UlvoGIUWR.CoverNote.GetRiskReason", u"RR999", u"", 1);
  const Case cases[] = {{Variant(BStr(u"RR999")), u"RR999"}, {Variant(), u""}, {Variant(BStr(u"")), u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.sent));
    ui->ClearTranscript();
    server.calls.clear();
    UserAnswers(u"go on", u"btnCancel");
    EXPECT_EQ(Open(c.argument), u"CANCEL" + D + u"go on");
    EXPECT_EQ(reasons, u"");
    EXPECT_EQ(server.calls, std::vector<BStr>{u"UlvoGIUWR.CoverNote.GetRiskReason|" + BStr(c.sent)});
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, u"An unknown error has occurred. Please consult your system administrator immediately.");
    EXPECT_EQ(Boxes()[0].caption, u"Referred Risk");
    EXPECT_EQ(Boxes()[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  }
}

}  // namespace
}  // namespace pelmar::covernote::test
