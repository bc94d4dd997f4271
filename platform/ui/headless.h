#pragma once
// The headless user interface: message boxes answered from a script, every box kept in a
// transcript that tests assert on and the demo prints.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/msgbox.h"

namespace pelmar::ui {

// One message box as it was shown and answered.
struct MessageBoxRecord {
  WindowHandle owner = 0;
  std::u16string text;
  std::u16string caption;
  std::uint32_t style = 0;
  int answer = 0;        // the button code returned
  bool scripted = false; // answered from the script (false: Enter pressed the default button)
};

class HeadlessUi : public UserInterface {
 public:
  // The active window every thread sees; 0 means none (boxes are then not shown by callers that
  // ask first). A new headless interface has window 1 active.
  explicit HeadlessUi(WindowHandle activeWindow = 1) : active_(activeWindow) {}

  WindowHandle ActiveWindow() override;
  void SetActiveWindow(WindowHandle window);

  // Records the box and answers it with the next scripted answer. With no answer left, or when
  // the scripted button is not on the box, Enter is pressed: the default button answers.
  int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                 std::uint32_t style) override;

  // Queues the answer to the next box: a button code, or 0 to press Enter.
  void Answer(int button);
  // Queues answers by name, separated by ",", ";" or blanks: "Yes, OK, Enter". Returns false (and
  // queues nothing) when a name is unknown.
  bool AnswerScript(std::u16string_view script);
  std::size_t PendingAnswers() const;

  std::vector<MessageBoxRecord> Transcript() const;
  void ClearTranscript();

  // Called with every box after it was answered (the demo prints them).
  void SetEcho(std::function<void(const MessageBoxRecord&)> echo);

 private:
  mutable std::mutex mutex_;
  WindowHandle active_;
  std::deque<int> answers_;
  std::vector<MessageBoxRecord> transcript_;
  std::function<void(const MessageBoxRecord&)> echo_;
};

}  // namespace pelmar::ui
