/*
 * Answers message boxes headlessly: each box takes the next scripted button code from a queue, is
 * recorded in a transcript and is passed to an optional echo callback. The active window, the
 * answer queue, the transcript and the echo all sit behind one mutex. MessageBox takes its answer
 * and appends its record under the lock, but calls the echo only after releasing it, so an echo
 * that reads the transcript or shows another box does not deadlock.
 */
#include "platform/ui/headless.h"

#include <algorithm>

#include "platform/automation/ustring.h"

namespace pelmar::ui {

WindowHandle HeadlessUi::ActiveWindow() {
  std::lock_guard lock(mutex_);
  return active_;
}

void HeadlessUi::SetActiveWindow(WindowHandle window) {
  std::lock_guard lock(mutex_);
  active_ = window;
}

int HeadlessUi::MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                           std::uint32_t style) {
  // The record starts out answered by the default button and not scripted, so that answer stands
  // when the queue is empty or the scripted code is not on the box. For example, MB_YESNO |
  // MB_DEFBUTTON2 with IDOK queued gives IDNO, and the IDOK is still used up.
  MessageBoxRecord record{owner, std::u16string(text), std::u16string(caption), style, DefaultButtonOf(style), false};
  std::function<void(const MessageBoxRecord&)> echo;
  {
    std::lock_guard lock(mutex_);
    if (!answers_.empty()) {
      int scripted = answers_.front();
      answers_.pop_front();
      std::vector<int> buttons = ButtonsOf(style);
      if (std::find(buttons.begin(), buttons.end(), scripted) != buttons.end()) {
        record.answer = scripted;
        record.scripted = true;
      }
    }
    transcript_.push_back(record);
    // The echo is copied under the lock and called outside it.
    echo = echo_;
  }
  if (echo) echo(record);
  return record.answer;
}

void HeadlessUi::Answer(int button) {
  std::lock_guard lock(mutex_);
  answers_.push_back(button);
}

bool HeadlessUi::AnswerScript(std::u16string_view script) {
  std::vector<int> parsed;
  std::u16string word;
  bool ok = true;
  auto flush = [&] {
    if (word.empty()) return;
    // Enter queues 0, which is never among a box's buttons, so MessageBox answers that box with
    // its default button.
    int code = EqualsNoCase(word, u"Enter") ? 0 : ButtonCode(word);
    // ButtonCode also gives 0 for an unknown name, so a 0 is accepted only when the word really
    // was Enter.
    if (code == 0 && !EqualsNoCase(word, u"Enter")) ok = false;
    parsed.push_back(code);
    word.clear();
  };
  for (char16_t c : script) {
    // Runs of separators yield empty words, which flush ignores.
    if (c == u',' || c == u';' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
      flush();
    } else {
      word.push_back(c);
    }
  }
  // The last word has no separator after it.
  flush();
  if (!ok) return false;
  std::lock_guard lock(mutex_);
  answers_.insert(answers_.end(), parsed.begin(), parsed.end());
  return true;
}

std::size_t HeadlessUi::PendingAnswers() const {
  std::lock_guard lock(mutex_);
  return answers_.size();
}

std::vector<MessageBoxRecord> HeadlessUi::Transcript() const {
  std::lock_guard lock(mutex_);
  return transcript_;
}

void HeadlessUi::ClearTranscript() {
  std::lock_guard lock(mutex_);
  transcript_.clear();
}

void HeadlessUi::SetEcho(std::function<void(const MessageBoxRecord&)> echo) {
  std::lock_guard lock(mutex_);
  echo_ = std::move(echo);
}

}  // namespace pelmar::ui
