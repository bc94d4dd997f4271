#pragma once
// A user interface on a text console, for programs a person runs from a terminal: each message box
// is printed (caption, icon, text and buttons, the default one in brackets) and answered by typing
// a button's name. An empty line presses the default button, as Enter does; so does the end of
// the input, so a program run without a terminal goes on as if Enter were pressed.
#include <istream>
#include <mutex>
#include <ostream>

#include "platform/ui/msgbox.h"

namespace pelmar::ui {

class ConsoleUi : public UserInterface {
 public:
  // echoInput: write each answer read after the prompt (for input that is no terminal, which
  // does not show what it gives).
  ConsoleUi(std::istream& in, std::ostream& out, bool echoInput = false, WindowHandle activeWindow = 1)
      : in_(in), out_(out), echo_(echoInput), active_(activeWindow) {}

  WindowHandle ActiveWindow() override { return active_; }
  int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                 std::uint32_t style) override;

 private:
  std::mutex mutex_;
  std::istream& in_;
  std::ostream& out_;
  bool echo_;
  WindowHandle active_;
};

}  // namespace pelmar::ui
