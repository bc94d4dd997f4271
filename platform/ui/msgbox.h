#pragma once
// Message boxes of the windowing system: text, caption, style bits, the button code the user
// pressed, and the calling thread's active window that owns a box. The process has one current
// user interface; on Linux it is the headless one (headless.h), which tests and the demo script.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelmar::ui {

// Style bits: one button set, one icon, one default button, added together.
enum : std::uint32_t {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_TYPEMASK = 0xF,

  MB_ICONSTOP = 0x10,  // also the "hand" or "error" icon
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONMASK = 0xF0,

  MB_DEFBUTTON1 = 0x000,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_DEFMASK = 0xF00,
};

// Button codes a message box returns.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// A window handle; 0 is no window.
using WindowHandle = std::uintptr_t;

// The buttons of a style, left to right.
std::vector<int> ButtonsOf(std::uint32_t style);
// The button that Enter presses at once: the default button of the style, the first one when the
// style names a default button the box does not have.
int DefaultButtonOf(std::uint32_t style);
// "OK", "Cancel", "Yes", … for a button code; "" for an unknown code.
std::u16string_view ButtonName(int code);
// The button code of a name (ignoring case); 0 for an unknown name.
int ButtonCode(std::u16string_view name);

// What the components need of the windowing system.
class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // The active window of the calling thread; 0 when the thread has none.
  virtual WindowHandle ActiveWindow() = 0;
  // Shows a modal message box owned by owner and gives the code of the button pressed.
  virtual int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                         std::uint32_t style) = 0;
};

// The current user interface; a headless one without an active window unless one was installed.
UserInterface& Current();
// Installs a user interface (nullptr restores the default). Returns the previous one.
std::shared_ptr<UserInterface> SetCurrent(std::shared_ptr<UserInterface> ui);

// Installs a user interface for one scope, restoring the previous one on exit.
class ScopedUserInterface {
 public:
  explicit ScopedUserInterface(std::shared_ptr<UserInterface> ui) : previous_(SetCurrent(std::move(ui))) {}
  ~ScopedUserInterface() { SetCurrent(std::move(previous_)); }
  ScopedUserInterface(const ScopedUserInterface&) = delete;
  ScopedUserInterface& operator=(const ScopedUserInterface&) = delete;

 private:
  std::shared_ptr<UserInterface> previous_;
};

// Shorthands over Current().
WindowHandle GetActiveWindow();
int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption, std::uint32_t style);

}  // namespace pelmar::ui
