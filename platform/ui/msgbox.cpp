/*
 * Maps style bits to a box's ordered buttons and its default button, maps button codes to and from
 * names, and holds the process-wide current interface. The interface is kept in a function-local
 * shared pointer guarded by a function-local mutex. When none is installed, Current falls back to
 * a headless interface whose active window is 0. SetCurrent swaps the slot and returns the old
 * interface, so scoped installers can put it back.
 */
#include "platform/ui/msgbox.h"

#include <mutex>

#include "platform/automation/ustring.h"
#include "platform/ui/headless.h"

namespace pelmar::ui {

namespace {

struct NamedButton {
  int code;
  std::u16string_view name;
};
constexpr NamedButton kButtons[] = {{IDOK, u"OK"},         {IDCANCEL, u"Cancel"}, {IDABORT, u"Abort"},
                                    {IDRETRY, u"Retry"},   {IDIGNORE, u"Ignore"}, {IDYES, u"Yes"},
                                    {IDNO, u"No"}};

std::mutex& CurrentMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<UserInterface>& CurrentSlot() {
  static std::shared_ptr<UserInterface> slot;
  return slot;
}

// Without an installed interface there is no window to own a box: callers that ask for the active
// window show nothing.
std::shared_ptr<UserInterface> DefaultUi() {
  // Created once and kept for the whole process.
  static std::shared_ptr<UserInterface> ui = std::make_shared<HeadlessUi>(0);
  return ui;
}

}  // namespace

std::vector<int> ButtonsOf(std::uint32_t style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};  // MB_OK and the sets this system never uses
  }
}

int DefaultButtonOf(std::uint32_t style) {
  std::vector<int> buttons = ButtonsOf(style);
  // The default-button bits, shifted by 8, give a zero-based index: MB_DEFBUTTON2 (0x100) gives 1.
  // MB_YESNO | MB_DEFBUTTON3 gives 2, which is past the two buttons, so IDYES is used.
  std::size_t index = (style & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

std::u16string_view ButtonName(int code) {
  for (const auto& b : kButtons)
    if (b.code == code) return b.name;
  return {};
}

// Case is ignored, so yes gives IDYES. 0 means unknown, because no button code is 0.
int ButtonCode(std::u16string_view name) {
  for (const auto& b : kButtons)
    if (EqualsNoCase(b.name, name)) return b.code;
  return 0;
}

UserInterface& Current() {
  std::lock_guard lock(CurrentMutex());
  auto& slot = CurrentSlot();
  return slot ? *slot : *DefaultUi();
}

std::shared_ptr<UserInterface> SetCurrent(std::shared_ptr<UserInterface> ui) {
  std::lock_guard lock(CurrentMutex());
  // Moving out of the slot leaves it empty before the new interface is stored; storing nullptr
  // leaves it empty, so Current falls back to the default.
  auto previous = std::move(CurrentSlot());
  CurrentSlot() = std::move(ui);
  return previous;
}

WindowHandle GetActiveWindow() { return Current().ActiveWindow(); }

int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption, std::uint32_t style) {
  return Current().MessageBox(owner, text, caption, style);
}

}  // namespace pelmar::ui
