#pragma once
// Forms of the windowing system: a form with its frames, progress bars and timers, shown modally
// on the calling thread's event loop, and the common dialog's save-file box. The process has one
// current form host (the windowing system that runs modal loops and shows the file dialogs); on
// Linux it is the headless one (headless_forms.h), which runs on a virtual clock.
//
// Timers tick on the thread that shows the form, between the user's actions, and never overlap
// themselves: a tick that falls due while the previous tick of the same timer still runs (for
// example while it shows a message box) is skipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/msgbox.h"

namespace pelmar::ui {

class Form;

// The legacy runtime's "Invalid property value", raised for a progress value outside Min to Max.
inline constexpr int kErrInvalidPropertyValue = 380;
// The common dialog's "Cancel was selected." (with CancelError set).
inline constexpr int kErrDialogCancelled = 32755;

// A frame (group box) with a caption.
class Frame {
 public:
  std::u16string Caption;
};

// A label: a caption in a font.
class Label {
 public:
  std::u16string Caption;
  std::u16string FontName = u"MS Sans Serif";
};

// A progress bar: Value runs from Min to Max.
class ProgressBar {
 public:
  double Min() const { return min_; }
  double Max() const { return max_; }
  double Value() const { return value_; }
  // Raise 380 for a value outside Min to Max.
  void SetValue(double value);
  // Max must stay above Min; the value is kept inside the new range.
  void SetRange(double min, double max);

 private:
  double min_ = 0;
  double max_ = 100;
  double value_ = 0;
};

// A timer control. It ticks every Interval milliseconds while it is enabled, its interval is not 0
// and its form is loaded; enabling it (or changing its interval) starts the count again.
class Timer {
 public:
  Timer(std::u16string name, std::int32_t intervalMs, std::function<void()> onTimer);

  const std::u16string& Name() const { return name_; }
  std::int32_t Interval() const { return interval_; }
  void SetInterval(std::int32_t ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // True while a tick runs.
  bool Running() const { return running_; }
  // Ticks run and ticks skipped because the previous one still ran (for tests and the demo).
  std::int64_t TickCount() const { return ticks_; }
  std::int64_t SkippedCount() const { return skipped_; }

 private:
  friend class Form;
  friend class FormLoopAccess;
  std::u16string name_;
  std::int32_t interval_;
  bool enabled_ = true;
  bool running_ = false;
  bool restart_ = true;   // the count starts again at the next look of the loop
  std::int64_t due_ = 0;  // virtual milliseconds
  std::int64_t ticks_ = 0;
  std::int64_t skipped_ = 0;
  std::function<void()> onTimer_;
};

// A form. Subclasses add their controls in the constructor and do their start-up in Form_Load.
class Form {
 public:
  explicit Form(std::u16string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::u16string& Name() const { return name_; }
  std::u16string Caption;

  // Loads the form (Form_Load runs once per load); nothing happens when it is loaded.
  void Load();
  // Shows the form modally over the calling thread's active window: loads it when needed and runs
  // the event loop until the form is unloaded. A form that unloads itself while loading is not
  // shown and Show returns at once.
  void ShowModal();
  // Shows the form without a modal loop (modeless): loads it when needed and gives it a window of
  // its own; the caller goes on at once and the form stays shown until it is unloaded. It does not
  // become the active window of message boxes.
  void Show();
  // Unloads the form: Form_Unload runs, the timers stop, a modal loop showing it ends.
  void Unload();
  // Hides the form and keeps it loaded with its controls: a modal loop showing it ends.
  void Hide();
  // The user closes the form by its window's close box: Form_Close (by default the form unloads).
  void CloseBox() { Form_Close(); }
  bool Loaded() const { return loaded_; }
  bool Visible() const { return visible_; }
  // The window handle while the form is shown (0 otherwise).
  WindowHandle Handle() const { return handle_; }

  Timer& AddTimer(std::u16string name, std::int32_t intervalMs, std::function<void()> onTimer);
  Frame& AddFrame(std::u16string name);
  Label& AddLabel(std::u16string name);
  ProgressBar& AddProgressBar(std::u16string name);
  const std::vector<std::unique_ptr<Timer>>& Timers() const { return timers_; }

 protected:
  virtual void Form_Load() {}
  virtual void Form_Unload() {}
  virtual void Form_Close() { Unload(); }

 private:
  friend class FormLoopAccess;
  std::u16string name_;
  bool loaded_ = false;
  bool loading_ = false;
  bool visible_ = false;
  bool modal_ = false;
  WindowHandle handle_ = 0;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<Frame>> frames_;
  std::vector<std::unique_ptr<Label>> labels_;
  std::vector<std::unique_ptr<ProgressBar>> bars_;
};

// The flags of the file dialogs (OFN_…), as the common dialog's Flags property takes them.
enum : std::int32_t {
  cdlOFNReadOnly = 0x1,
  cdlOFNOverwritePrompt = 0x2,
  cdlOFNHideReadOnly = 0x4,
  cdlOFNNoChangeDir = 0x8,
  cdlOFNPathMustExist = 0x800,
  cdlOFNFileMustExist = 0x1000,
};

// The common dialog control's file dialogs.
class CommonDialog {
 public:
  std::u16string Filter;       // "Text Files(*.txt)|*.txt"
  std::int32_t Flags = 0;
  std::u16string DialogTitle;
  std::u16string DefaultExt;   // with or without the leading "."
  std::u16string FileName;     // the name proposed, then the name chosen
  bool CancelError = false;

  // Shows the save-file box modally over the calling thread's active window. True with FileName
  // set to the path the user chose; false when the user cancelled (FileName keeps what it held),
  // or error 32755 "Cancel was selected." when CancelError is set.
  bool ShowSave();
};

// What a file dialog was asked and how it was answered.
struct FileDialogRecord {
  WindowHandle owner = 0;
  std::u16string title;
  std::u16string filter;
  std::int32_t flags = 0;
  std::u16string defaultExt;
  std::u16string proposedName;
  bool cancelled = false;
  std::u16string chosenName;
};

// What forms need of the windowing system.
class FormHost {
 public:
  virtual ~FormHost() = default;
  // Runs the calling thread's event loop until form is unloaded (it is loaded and visible).
  virtual void RunModal(Form& form) = 0;
  // Shows a save-file box: true and the chosen path in fileName, or false when cancelled.
  virtual bool ShowSaveFile(WindowHandle owner, const CommonDialog& dialog, std::u16string& fileName) = 0;
  // A new window handle for a form being shown.
  virtual WindowHandle NewWindow() = 0;
};

// The current form host; a headless one unless one was installed.
FormHost& CurrentFormHost();
std::shared_ptr<FormHost> SetCurrentFormHost(std::shared_ptr<FormHost> host);

class ScopedFormHost {
 public:
  explicit ScopedFormHost(std::shared_ptr<FormHost> host) : previous_(SetCurrentFormHost(std::move(host))) {}
  ~ScopedFormHost() { SetCurrentFormHost(std::move(previous_)); }
  ScopedFormHost(const ScopedFormHost&) = delete;
  ScopedFormHost& operator=(const ScopedFormHost&) = delete;

 private:
  std::shared_ptr<FormHost> previous_;
};

// For form hosts: the inner state of forms and timers that running a loop needs.
class FormLoopAccess {
 public:
  static void SetVisible(Form& form, bool visible, WindowHandle handle);
  static std::vector<Timer*> LiveTimers(Form& form);
  // Runs one tick of a timer due at dueMs, at nowMs, and reschedules it: the tick runs only when
  // the timer is not already running; the next due time is the first one of its schedule after
  // the moment the tick ended (endMs, read after the tick), so ticks that fell due meanwhile are
  // skipped.
  static void RunTick(Timer& timer, const std::function<std::int64_t()>& nowMs);
  static bool NeedsRestart(const Timer& timer) { return timer.restart_; }
  static void Start(Timer& timer, std::int64_t nowMs);
  static std::int64_t Due(const Timer& timer) { return timer.due_; }
};

}  // namespace pelmar::ui
