#pragma once
// The headless form host: modal forms run on a virtual clock, file dialogs are answered from a
// script, and every dialog lands in a transcript.
//
// A modal loop moves virtual time from one timer tick to the next (the current clock moves along
// when it is a ManualClock) until the form is unloaded. A message box shown while a form is modal
// stays open for the scripted think time (SetMessageBoxDelayMs) before it is answered; the timers
// keep ticking meanwhile, except the one whose tick opened the box. A loop that could only go on
// through user input the host cannot give (no timer running) or that runs past the longest wait
// (SetLongestWaitMs) unloads the form and raises E_ABORT, unless the test queued user actions
// (QueueModalAction): a loop with no timer due runs the next of them on the form instead.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/forms.h"

namespace pelmar::ui {

class HeadlessForms : public FormHost, public std::enable_shared_from_this<HeadlessForms> {
 public:
  HeadlessForms() = default;

  void RunModal(Form& form) override;
  bool ShowSaveFile(WindowHandle owner, const CommonDialog& dialog, std::u16string& fileName) override;
  WindowHandle NewWindow() override;

  // ---- the script
  // The next save-file box chooses this path.
  void AnswerSave(std::u16string path);
  // The next save-file box is cancelled.
  void CancelSave();
  // With no scripted answer left a save-file box takes the proposed name (Enter).

  // How long each message box stays open while a form is modal (virtual milliseconds; default 0).
  void SetMessageBoxDelayMs(std::int64_t ms);
  // The next thing the user does on a modal form when no timer is due (choose a drive, open a
  // folder, press a button, the close box); actions run in the order queued, one per wait.
  void QueueModalAction(std::function<void(Form&)> action);
  // Longest virtual time one modal loop may run (default one day).
  void SetLongestWaitMs(std::int64_t ms);

  // Virtual milliseconds passed in modal loops of this host.
  std::int64_t NowMs() const;
  std::vector<FileDialogRecord> FileDialogs() const;

  // Called after every timer tick with the form and the virtual time (the demo prints captions).
  void SetTickObserver(std::function<void(const Form&, const Timer&, std::int64_t)> observer);

  // Lets virtual time pass while the calling thread's modal loops go on (used by message boxes).
  void Pump(std::int64_t ms);

 private:
  void AdvanceTo(std::int64_t ms);
  // Runs the earliest timer of the open forms due at or before limit; false when none is.
  bool RunNextDue(std::int64_t limit);

  mutable std::mutex mutex_;
  std::int64_t now_ = 0;
  std::int64_t boxDelay_ = 0;
  std::int64_t longestWait_ = 24LL * 3600 * 1000;
  WindowHandle nextWindow_ = 0x1000;
  std::vector<Form*> open_;  // forms shown modally, innermost last
  std::deque<std::optional<std::u16string>> saveAnswers_;
  std::deque<std::function<void(Form&)>> modalActions_;
  std::vector<FileDialogRecord> fileDialogs_;
  std::function<void(const Form&, const Timer&, std::int64_t)> observer_;
};

}  // namespace pelmar::ui
