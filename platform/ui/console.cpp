/*
 * Implements the console message box. It prints the caption, the icon's name and the text, then
 * shows the button row and reads lines until one names a button of the style, an empty line is
 * read or the input ends. mutex_ keeps concurrent boxes from interleaving on the shared streams.
 */
#include "platform/ui/console.h"

#include <string>

#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"

namespace pelmar::ui {

namespace {

const char* IconName(std::uint32_t style) {
  // Only the icon bits are looked at; a style without a known icon adds nothing to the caption.
  switch (style & MB_ICONMASK) {
    case MB_ICONSTOP: return "Error";
    case MB_ICONQUESTION: return "Question";
    case MB_ICONEXCLAMATION: return "Warning";
    case MB_ICONINFORMATION: return "Information";
    default: return nullptr;
  }
}

// The text with its CR LF (and lone CR) line ends as plain line feeds.
std::string Lines(std::u16string_view text) {
  std::string utf8 = ToUtf8(text), lines;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // A CR followed by LF is dropped and a lone CR becomes LF; for example, "a\r\nb\rc" gives
    // "a\nb\nc".
    if (utf8[i] != '\r') lines += utf8[i];
    else if (i + 1 >= utf8.size() || utf8[i + 1] != '\n') lines += '\n';
  }
  return lines;
}

}  // namespace

int ConsoleUi::MessageBox(WindowHandle, std::u16string_view text, std::u16string_view caption, std::uint32_t style) {
  std::lock_guard lock(mutex_);
  const std::vector<int> buttons = ButtonsOf(style);
  const int enter = DefaultButtonOf(style);
  out_ << "\n== " << ToUtf8(caption);
  if (const char* icon = IconName(style)) out_ << " (" << icon << ")";
  out_ << " ==\n" << Lines(text) << "\n";
  for (;;) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const std::string name = ToUtf8(ButtonName(buttons[i]));
      out_ << (i ? "  " : "") << (buttons[i] == enter ? "[" + name + "]" : name);
    }
    out_ << " > " << std::flush;
    std::string line;
    // When the input fails or ends, the box returns the default button after ending the prompt
    // line.
    if (!std::getline(in_, line)) {
      out_ << "\n";
      return enter;
    }
    if (echo_) out_ << line << "\n";
    const std::u16string answer = vb::Trim(FromUtf8(line));
    if (answer.empty()) return enter;
    // A code that matches no button of this style leads to the prompt being shown again.
    const int code = ButtonCode(answer);
    for (int b : buttons)
      if (b == code) return code;
    out_ << "Type one of the buttons.\n";
  }
}

}  // namespace pelmar::ui
