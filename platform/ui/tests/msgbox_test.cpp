/*
 * Checks the message box layer: a style word decoded into its buttons and default button, a
 * headless interface that answers boxes from a queued script and records each one, the
 * process-wide interface slot, and a console interface that reads typed answers. The tests that
 * call the free MessageBox and GetActiveWindow first install a HeadlessUi with ScopedUserInterface
 * so those calls reach it. The tests that call a HeadlessUi's own methods directly need no scope.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "platform/ui/console.h"
#include "platform/ui/headless.h"
#include "platform/ui/msgbox.h"

using namespace pelmar::ui;

namespace {

// One style word, the buttons it should show in order, and the button that Enter or an empty
// answer presses.
struct StyleCase {
  std::uint32_t style;
  std::vector<int> buttons;
  int defaultButton;
};

}  // namespace

TEST(MessageBoxStyle, ButtonSetsAndDefaultButtons) {
  const StyleCase cases[] = {
      {MB_OK | MB_ICONSTOP, {IDOK}, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDOK},
      {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES},
      {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES},
      {MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO},
      {MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},  // 305
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
      // A default button the box does not have falls back to the first one.
      {MB_OK | MB_DEFBUTTON3, {IDOK}, IDOK},
      {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ButtonsOf(c.style), c.buttons) << c.style;
    EXPECT_EQ(DefaultButtonOf(c.style), c.defaultButton) << c.style;
  }
  // The raw 305 passed to MessageBox in the headless test relies on this being the same style as
  // these flags combined.
  EXPECT_EQ(305u, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
}

TEST(HeadlessUi, AnswersFromTheScriptAndRecordsEveryBox) {
  // 42 is the window that GetActiveWindow reports while this interface is installed.
  auto ui = std::make_shared<HeadlessUi>(42);
  ScopedUserInterface scope(ui);
  ui->Answer(IDNO);
  // The script adds three answers after the No queued by Answer, giving four. Commas and
  // semicolons both separate names, and "enter" queues a press of whatever the default button is
  // rather than a fixed button.
  ASSERT_TRUE(ui->AnswerScript(u"Cancel, enter;OK"));
  EXPECT_EQ(ui->PendingAnswers(), 4u);

  EXPECT_EQ(GetActiveWindow(), 42u);
  // The first box takes the queued No; its owner, text, caption and style are recorded for the
  // transcript checks below.
  EXPECT_EQ(MessageBox(42, u"Delete?", u"Remove row", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
  EXPECT_EQ(MessageBox(42, u"Save?", u"T", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
  // The third queued answer is "enter", and MB_DEFBUTTON2 inside 305 makes Cancel the default.
  EXPECT_EQ(MessageBox(42, u"Proceed?", u"T", 305), IDCANCEL);  // Enter takes the default button
  EXPECT_EQ(MessageBox(42, u"Done.", u"T", MB_OK | MB_ICONINFORMATION), IDOK);
  // With the queue empty, the default button is pressed: Yes for MB_YESNO.
  EXPECT_EQ(MessageBox(42, u"No script left.", u"T", MB_YESNO), IDYES);

  auto t = ui->Transcript();
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].owner, 42u);
  EXPECT_EQ(t[0].text, u"Delete?");
  EXPECT_EQ(t[0].caption, u"Remove row");
  EXPECT_EQ(t[0].style, MB_YESNO | MB_ICONEXCLAMATION);
  EXPECT_TRUE(t[0].scripted);
  // An "enter" answer and an empty queue both count as unscripted, unlike a named button taken
  // from the script.
  EXPECT_FALSE(t[2].scripted);
  EXPECT_FALSE(t[4].scripted);
  ui->ClearTranscript();
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST(HeadlessUi, ScriptedButtonMissingFromTheBoxPressesTheDefault) {
  auto ui = std::make_shared<HeadlessUi>();
  ui->Answer(IDYES);
  // Yes is queued, but the box shows only OK and Cancel, so the default is pressed instead:
  // Cancel, through MB_DEFBUTTON2.
  EXPECT_EQ(ui->MessageBox(1, u"x", u"y", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_FALSE(ui->Transcript().at(0).scripted);
  EXPECT_EQ(ui->PendingAnswers(), 0u);  // the answer was used up
}

TEST(HeadlessUi, UnknownNameInAScriptQueuesNothing) {
  HeadlessUi ui;
  // Maybe is no button name, so the whole script is refused and even the Yes before it is not
  // queued.
  EXPECT_FALSE(ui.AnswerScript(u"Yes, Maybe"));
  EXPECT_EQ(ui.PendingAnswers(), 0u);
  // Button names are matched without regard to case.
  EXPECT_EQ(ButtonCode(u"yes"), IDYES);
  EXPECT_EQ(ButtonName(IDCANCEL), u"Cancel");
  EXPECT_EQ(ButtonCode(u"Maybe"), 0);
}

TEST(HeadlessUi, EchoSeesEachAnsweredBox) {
  HeadlessUi ui;
  std::vector<MessageBoxRecord> seen;
  // The echo callback receives each record once the box is answered, with the answer filled in.
  ui.SetEcho([&](const MessageBoxRecord& r) { seen.push_back(r); });
  ui.Answer(IDNO);
  ui.MessageBox(1, u"Exit?", u"Pelmar", MB_YESNO);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].answer, IDNO);
  EXPECT_EQ(seen[0].text, u"Exit?");
}

TEST(UserInterfaceSlot, DefaultHasNoActiveWindowAndScopesRestore) {
  EXPECT_EQ(GetActiveWindow(), 0u);
  {
    auto ui = std::make_shared<HeadlessUi>(7);
    ScopedUserInterface scope(ui);
    EXPECT_EQ(GetActiveWindow(), 7u);
    // Every thread of the process sees the same headless interface.
    WindowHandle fromThread = 0;
    // Reading from another thread shows the slot is shared by the process, not kept per thread.
    std::thread([&] { fromThread = GetActiveWindow(); }).join();
    EXPECT_EQ(fromThread, 7u);
    // Changing the installed interface's window changes what the free function reports.
    ui->SetActiveWindow(0);
    EXPECT_EQ(GetActiveWindow(), 0u);
  }
  // Leaving the scope puts back the previous interface, which has no active window.
  EXPECT_EQ(GetActiveWindow(), 0u);
}

TEST(ConsoleMessageBox, TypedButtonAnswersAndEnterOrEndOfInputPressTheDefault) {
  // The lines are used in order. "cancel" answers the first box. The empty line presses the second
  // box's default, Cancel. "Retry" is not a button of the OK box, so it is asked again and "  OK "
  // is taken with its spaces ignored. The fourth box finds end of input and presses Yes.
  std::istringstream in("cancel\n\nRetry\n  OK \n");
  std::ostringstream out;
  ConsoleUi console(in, out);
  EXPECT_EQ(console.MessageBox(1, u"Proceed?\r\nReally?", u"Setup", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
  EXPECT_EQ(console.MessageBox(1, u"Again?", u"Setup", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);  // empty line
  // A button the box lacks is asked again.
  EXPECT_EQ(console.MessageBox(1, u"Done", u"Setup", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(console.MessageBox(1, u"Last", u"Setup", MB_YESNO), IDYES);  // end of input
  const std::string shown = out.str();
  // The header shows the caption with the icon's name, CR LF in the text becomes a newline, and
  // the default button is shown in brackets.
  EXPECT_NE(shown.find("== Setup (Question) ==\nProceed?\nReally?\n[OK]  Cancel > "), std::string::npos) << shown;
  EXPECT_NE(shown.find("OK  [Cancel] > "), std::string::npos);
  EXPECT_NE(shown.find("Type one of the buttons.\n[OK] > "), std::string::npos);
  EXPECT_NE(shown.find("[Yes]  No > "), std::string::npos);

  std::istringstream typed("No\n");
  std::ostringstream echoed;
  // The third argument makes the console write each line it reads back after the prompt.
  ConsoleUi echoing(typed, echoed, true);
  EXPECT_EQ(echoing.MessageBox(1, u"Sure?", u"Setup", MB_YESNO), IDNO);
  EXPECT_NE(echoed.str().find("[Yes]  No > No\n"), std::string::npos) << echoed.str();
}
