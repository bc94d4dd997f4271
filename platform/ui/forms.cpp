/*
 * Implements the form runtime. Forms load and show through the current FormHost, which is either
 * the one set with SetCurrentFormHost or a HeadlessForms built at first use, and FormLoopAccess
 * lets the host's loop set a form's visibility and start and tick its timers. Timers keep due
 * times in the milliseconds the loop passes in, and restart_ marks a timer whose due time must be
 * set again by Start. Invalid progress values and a cancelled save dialog are reported as runtime
 * errors.
 */
#include "platform/ui/forms.h"

#include <mutex>

#include "platform/automation/error.h"
#include "platform/ui/headless_forms.h"

namespace pelmar::ui {

namespace {

std::mutex& HostMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<FormHost>& HostSlot() {
  static std::shared_ptr<FormHost> slot;
  return slot;
}

FormHost& DefaultHost() {
  // The default host is built at the first call and kept for the rest of the program.
  static std::shared_ptr<FormHost> host = std::make_shared<HeadlessForms>();
  return *host;
}

}  // namespace

// ---- progress bar

void ProgressBar::SetValue(double value) {
  if (value < min_ || value > max_) RaiseError(kErrInvalidPropertyValue, u"Invalid property value");
  value_ = value;
}

void ProgressBar::SetRange(double min, double max) {
  // Written as !(max > min), the check also rejects equal bounds and NaN.
  if (!(max > min)) RaiseError(kErrInvalidPropertyValue, u"Invalid property value");
  min_ = min;
  max_ = max;
  // The value is clamped into the new range: a value of 50 becomes 60 after SetRange(60, 80).
  if (value_ < min_) value_ = min_;
  if (value_ > max_) value_ = max_;
}

// ---- timer

Timer::Timer(std::u16string name, std::int32_t intervalMs, std::function<void()> onTimer)
    : name_(std::move(name)), interval_(intervalMs < 0 ? 0 : intervalMs), onTimer_(std::move(onTimer)) {}

void Timer::SetInterval(std::int32_t ms) {
  // A negative interval is stored as 0, which LiveTimers treats as stopped.
  interval_ = ms < 0 ? 0 : ms;
  restart_ = true;
}

void Timer::SetEnabled(bool enabled) {
  // Only a change from disabled to enabled restarts the timer; enabling it again while enabled
  // keeps its schedule.
  if (enabled && !enabled_) restart_ = true;
  enabled_ = enabled;
}

// ---- form

Form::Form(std::u16string name) : name_(std::move(name)) {}

Form::~Form() = default;

void Form::Load() {
  if (loaded_) return;
  // loaded_ is set before Form_Load, so a Load called again from inside it returns at once.
  loaded_ = true;
  loading_ = true;
  // Every timer starts counting again from the moment the form is loaded.
  for (auto& t : timers_) t->restart_ = true;
  try {
    Form_Load();
  } catch (...) {
    // A form whose start-up failed is not left loaded.
    loading_ = false;
    loaded_ = false;
    throw;
  }
  loading_ = false;
}

void Form::ShowModal() {
  Load();
  // Form_Load may have called Unload.
  if (!loaded_) return;  // it unloaded itself while loading
  FormHost& host = CurrentFormHost();
  handle_ = host.NewWindow();
  visible_ = true;
  modal_ = true;
  // The guard clears the window state even when RunModal throws.
  struct Hide {
    Form& f;
    ~Hide() {
      f.visible_ = false;
      f.modal_ = false;
      f.handle_ = 0;
    }
  } hide{*this};
  host.RunModal(*this);
}

void Form::Show() {
  Load();
  if (!loaded_ || visible_) return;
  handle_ = CurrentFormHost().NewWindow();
  visible_ = true;
}

void Form::Unload() {
  if (!loaded_) return;
  loaded_ = false;
  visible_ = false;
  if (!modal_) handle_ = 0;  // a modal loop clears its window when it ends
  Form_Unload();
}

void Form::Hide() {
  visible_ = false;
  if (!modal_) handle_ = 0;
}

Timer& Form::AddTimer(std::u16string name, std::int32_t intervalMs, std::function<void()> onTimer) {
  timers_.push_back(std::make_unique<Timer>(std::move(name), intervalMs, std::move(onTimer)));
  return *timers_.back();
}

Frame& Form::AddFrame(std::u16string) {
  frames_.push_back(std::make_unique<Frame>());
  return *frames_.back();
}

Label& Form::AddLabel(std::u16string) {
  labels_.push_back(std::make_unique<Label>());
  return *labels_.back();
}

ProgressBar& Form::AddProgressBar(std::u16string) {
  bars_.push_back(std::make_unique<ProgressBar>());
  return *bars_.back();
}

// ---- common dialog

bool CommonDialog::ShowSave() {
  std::u16string chosen;
  // FileName changes only when the host reports that a file was chosen.
  bool ok = CurrentFormHost().ShowSaveFile(GetActiveWindow(), *this, chosen);
  if (ok) {
    FileName = chosen;
    return true;
  }
  if (CancelError) RaiseError(kErrDialogCancelled, u"Cancel was selected.");
  return false;
}

// ---- current host

FormHost& CurrentFormHost() {
  std::lock_guard lock(HostMutex());
  if (HostSlot()) return *HostSlot();
  return DefaultHost();
}

std::shared_ptr<FormHost> SetCurrentFormHost(std::shared_ptr<FormHost> host) {
  std::lock_guard lock(HostMutex());
  // Moving out of the slot empties it before the new host is stored.
  std::shared_ptr<FormHost> previous = std::move(HostSlot());
  HostSlot() = std::move(host);
  return previous;
}

// ---- loop access

void FormLoopAccess::SetVisible(Form& form, bool visible, WindowHandle handle) {
  form.visible_ = visible;
  form.handle_ = handle;
}

std::vector<Timer*> FormLoopAccess::LiveTimers(Form& form) {
  std::vector<Timer*> live;
  if (!form.loaded_) return live;
  for (auto& t : form.timers_)
    if (t->enabled_ && t->interval_ > 0 && !t->running_) live.push_back(t.get());
  return live;
}

void FormLoopAccess::Start(Timer& timer, std::int64_t nowMs) {
  timer.due_ = nowMs + timer.interval_;
  timer.restart_ = false;
}

void FormLoopAccess::RunTick(Timer& timer, const std::function<std::int64_t()>& nowMs) {
  // This guard stops a tick from re-entering while the handler is still running.
  if (timer.running_) return;
  timer.running_ = true;
  ++timer.ticks_;
  struct Done {
    Timer& t;
    const std::function<std::int64_t()>& now;
    ~Done() {
      t.running_ = false;
      // When restart_ was set during the handler (new interval or re-enable), due_ is left for
      // Start to set again.
      if (t.restart_ || t.interval_ <= 0) return;
      std::int64_t end = now();
      std::int64_t next = t.due_ + t.interval_;
      // For example, with due 100, interval 50 and the handler ending at 230, the ticks at 150 and
      // 200 are skipped (skipped_ grows by 2) and due_ becomes 250.
      while (next <= end) {
        next += t.interval_;
        ++t.skipped_;
      }
      t.due_ = next;
    }
  } done{timer, nowMs};
  if (timer.onTimer_) timer.onTimer_();
}

}  // namespace pelmar::ui
