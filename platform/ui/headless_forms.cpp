/*
 * Hosts forms headlessly. RunModal installs a message-box interface for the form, pushes the form
 * on the stack of open modal forms, and keeps running the earliest due timer of every open form
 * while advancing virtual time. When no timer falls due within the longest wait, it runs the next
 * queued modal action, or else unloads the form and raises E_ABORT. Pump lets time pass from
 * inside a message box, so the timers of the enclosing loops keep ticking. The script queues, the
 * transcript, the settings and the observer are guarded by the mutex; now_ and open_ are used
 * without it by the thread that runs the loops.
 */
#include "platform/ui/headless_forms.h"

#include <limits>

#include "platform/automation/clock.h"
#include "platform/automation/error.h"

namespace pelmar::ui {

namespace {

// While a form is modal its window is the active one, and a message box stays open for the
// scripted think time, during which the loop goes on.
class ModalBoxUi : public UserInterface {
 public:
  // Wraps the interface that was current when the loop began, and hands every box on to it.
  ModalBoxUi(HeadlessForms& host, UserInterface& inner, const Form& form, std::int64_t delay)
      : host_(host), inner_(inner), form_(form), delay_(delay) {}

  // While the form has a window, that window is the active one, so boxes shown from its ticks are
  // owned by it.
  WindowHandle ActiveWindow() override { return form_.Handle() != 0 ? form_.Handle() : inner_.ActiveWindow(); }

  int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                 std::uint32_t style) override {
    // Runs the open forms' timers for the delay before the box is answered. The timer whose tick
    // opened the box is still marked running, so its ticks that fall due meanwhile are skipped.
    // Example: a box opened at 500 with a delay of 1200 pumps time to 1700.
    if (delay_ > 0) host_.Pump(delay_);
    return inner_.MessageBox(owner, text, caption, style);
  }

 private:
  HeadlessForms& host_;
  UserInterface& inner_;
  const Form& form_;
  std::int64_t delay_;
};

// Only the last segment after a backslash or slash counts, so C:\a.b\file has no extension.
bool HasExtension(std::u16string_view path) {
  std::size_t slash = path.find_last_of(u"\\/");
  std::u16string_view last = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  return last.find(u'.') != std::u16string_view::npos;
}

// An empty path is returned unchanged, so it still means cancel. An extension without a dot gets
// one: week12 with txt gives week12.txt.
std::u16string WithDefaultExtension(std::u16string path, std::u16string_view ext) {
  if (path.empty() || ext.empty() || HasExtension(path)) return path;
  if (ext.front() != u'.') path += u'.';
  path += ext;
  return path;
}

}  // namespace

void HeadlessForms::RunModal(Form& form) {
  std::int64_t delay;
  {
    std::lock_guard lock(mutex_);
    delay = boxDelay_;
  }
  UserInterface& inner = Current();
  auto boxes = std::make_shared<ModalBoxUi>(*this, inner, form, delay);
  // Swaps the process-wide interface; Restore puts the previous one back.
  std::shared_ptr<UserInterface> previous = SetCurrent(boxes);
  open_.push_back(&form);
  // Pops the form and restores the interface on every way out of the loop: normal end, a throwing
  // tick or action, and E_ABORT.
  struct Restore {
    HeadlessForms& self;
    std::shared_ptr<UserInterface> previous;
    ~Restore() {
      self.open_.pop_back();
      SetCurrent(std::move(previous));
    }
  } restore{*this, std::move(previous)};

  // The limit is fixed when the loop starts. Example: a wait of 10000 with a 250 ms timer runs the
  // ticks from 250 to 10000, 40 in all, and then aborts.
  std::int64_t limit = now_ + longestWait_;
  while (form.Loaded() && form.Visible()) {
    if (!RunNextDue(limit)) {
      if (!form.Loaded() || !form.Visible()) break;
      std::function<void(Form&)> action;
      {
        std::lock_guard lock(mutex_);
        if (!modalActions_.empty()) {
          action = std::move(modalActions_.front());
          modalActions_.pop_front();
        }
      }
      // A queued action runs only when no timer is due up to the limit. The loop condition is
      // checked again afterwards, because the action may hide or unload the form.
      if (action) {
        action(form);
        continue;
      }
      // The form is unloaded before the throw, so it ends up unloaded.
      form.Unload();
      ThrowHr(E_ABORT, u"The form waits for input that the headless user interface cannot give.",
              form.Name());
    }
  }
}

// Scans every open form, the outer ones too, so outer modal forms keep ticking during inner loops.
// Timers waiting to restart are started at now_. On equal due times the strict comparison keeps
// the first timer found.
bool HeadlessForms::RunNextDue(std::int64_t limit) {
  Timer* next = nullptr;
  const Form* owner = nullptr;
  for (Form* form : open_) {
    for (Timer* t : FormLoopAccess::LiveTimers(*form)) {
      if (FormLoopAccess::NeedsRestart(*t)) FormLoopAccess::Start(*t, now_);
      if (FormLoopAccess::Due(*t) > limit) continue;
      if (next == nullptr || FormLoopAccess::Due(*t) < FormLoopAccess::Due(*next)) {
        next = t;
        owner = form;
      }
    }
  }
  if (next == nullptr) return false;
  // Time only moves forward; a tick already overdue, for example after a box held time, runs at
  // now_.
  if (FormLoopAccess::Due(*next) > now_) AdvanceTo(FormLoopAccess::Due(*next));
  // The clock is read after the tick, so time pumped by a box inside the tick counts when the
  // timer is rescheduled.
  FormLoopAccess::RunTick(*next, [this] { return now_; });
  std::function<void(const Form&, const Timer&, std::int64_t)> observer;
  {
    std::lock_guard lock(mutex_);
    observer = observer_;
  }
  if (observer) observer(*owner, *next, now_);
  return true;
}

void HeadlessForms::Pump(std::int64_t ms) {
  if (ms <= 0) return;
  std::int64_t target = now_ + ms;
  while (RunNextDue(target)) {
  }
  AdvanceTo(target);
}

// The ManualClock moves by the same step, so both clocks stay in step; any other clock is left
// alone.
void HeadlessForms::AdvanceTo(std::int64_t ms) {
  if (ms <= now_) return;
  std::int64_t step = ms - now_;
  now_ = ms;
  if (auto* manual = dynamic_cast<ManualClock*>(&CurrentClock())) manual->AdvanceMs(step);
}

bool HeadlessForms::ShowSaveFile(WindowHandle owner, const CommonDialog& dialog, std::u16string& fileName) {
  std::lock_guard lock(mutex_);
  FileDialogRecord record{owner, dialog.DialogTitle, dialog.Filter, dialog.Flags, dialog.DefaultExt, dialog.FileName,
                          false, {}};
  // A queued nullopt means cancel. With no scripted answer, the proposed name is taken.
  std::optional<std::u16string> answer = dialog.FileName;  // Enter takes the proposed name
  if (!saveAnswers_.empty()) {
    answer = std::move(saveAnswers_.front());
    saveAnswers_.pop_front();
  }
  // The default extension is added to scripted and proposed names alike. An empty proposed name
  // with nothing queued counts as cancelled.
  if (answer) answer = WithDefaultExtension(*answer, dialog.DefaultExt);
  // An empty name does not close the box: only Cancel does.
  if (!answer || answer->empty()) {
    record.cancelled = true;
    fileDialogs_.push_back(record);
    return false;
  }
  record.chosenName = *answer;
  fileDialogs_.push_back(record);
  fileName = *answer;
  return true;
}

WindowHandle HeadlessForms::NewWindow() {
  std::lock_guard lock(mutex_);
  return ++nextWindow_;
}

void HeadlessForms::AnswerSave(std::u16string path) {
  std::lock_guard lock(mutex_);
  saveAnswers_.emplace_back(std::move(path));
}

void HeadlessForms::CancelSave() {
  std::lock_guard lock(mutex_);
  saveAnswers_.emplace_back(std::nullopt);
}

void HeadlessForms::QueueModalAction(std::function<void(Form&)> action) {
  std::lock_guard lock(mutex_);
  modalActions_.push_back(std::move(action));
}

void HeadlessForms::SetMessageBoxDelayMs(std::int64_t ms) {
  std::lock_guard lock(mutex_);
  // Negative delays become 0, and RunModal's boxes then pump no time at all.
  boxDelay_ = ms < 0 ? 0 : ms;
}

void HeadlessForms::SetLongestWaitMs(std::int64_t ms) {
  std::lock_guard lock(mutex_);
  longestWait_ = ms < 0 ? 0 : ms;
}

std::int64_t HeadlessForms::NowMs() const { return now_; }

std::vector<FileDialogRecord> HeadlessForms::FileDialogs() const {
  std::lock_guard lock(mutex_);
  return fileDialogs_;
}

void HeadlessForms::SetTickObserver(std::function<void(const Form&, const Timer&, std::int64_t)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

}  // namespace pelmar::ui
