/*
 * Turns each front-end function call into script text and runs it in the page window. Every text
 * argument is escaped by ScriptArgument, then one of a few call shapes assembles the text: one
 * argument, three arguments, or an argument plus true/false. Each Enable/Disable and Show/Hide
 * pair shares one script function and differs only in the boolean. The menu calls separate
 * arguments with ", " instead of ",". Each wrapper discards whatever the script produces and
 * returns an empty variant.
 */
#include "pages/toolkit/uifsdk.h"

namespace pelmar::toolkit::modUIFSDK {

namespace {

const char16_t kHex[] = u"0123456789ABCDEF";

// Any result of the script is dropped, so every wrapper returns an empty Variant, and errors from
// ExecScript pass straight to the caller.
Variant Run(dom::Window& window, const BStr& text) {
  window.ExecScript(text);
  return Variant();
}

// name('a')
BStr Call1(BStrView name, const BStr& a) { return BStr(name) + u"('" + ScriptArgument(a) + u"')"; }
// name('a','b','c')
BStr Call3(BStrView name, const BStr& a, const BStr& b, const BStr& c) {
  return BStr(name) + u"('" + ScriptArgument(a) + u"','" + ScriptArgument(b) + u"','" + ScriptArgument(c) + u"')";
}
// name('a', true|false)
BStr Switch(BStrView name, const BStr& a, bool on) {
  // Switch(u"EnableCmdButton", u"cmdSave", false) gives EnableCmdButton('cmdSave', false).
  return BStr(name) + u"('" + ScriptArgument(a) + (on ? u"', true)" : u"', false)");
}

}  // namespace

BStr ScriptArgument(BStrView text) {
  BStr out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'\\': out += u"\\\\"; break;
      case u'\'': out += u"\\'"; break;
      case u'"': out += u"\\\""; break;
      case u'\r': out += u"\\r"; break;
      case u'\n': out += u"\\n"; break;
      case u'\t': out += u"\\t"; break;
      default:
        if (c < 0x20 || c == 0x2028 || c == 0x2029) {
          out += u"\\u";
          for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out;
}

Variant ShowTitle(dom::Window& window, const BStr& title) { return Run(window, Call1(u"ShowTitle", title)); }

Variant InsertCmdButton(dom::Window& window, const BStr& id, const BStr& caption, const BStr& third) {
  return Run(window, Call3(u"InsertCmdButton", id, caption, third));
}
Variant EnableCmdButton(dom::Window& window, const BStr& id) { return Run(window, Switch(u"EnableCmdButton", id, true)); }
// Disabling calls the same script function as enabling, with false.
Variant DisableCmdButton(dom::Window& window, const BStr& id) {
  return Run(window, Switch(u"EnableCmdButton", id, false));
}
Variant ShowCmdButton(dom::Window& window, const BStr& id) { return Run(window, Switch(u"ShowCmdButton", id, true)); }
Variant HideCmdButton(dom::Window& window, const BStr& id) { return Run(window, Switch(u"ShowCmdButton", id, false)); }

Variant InsertTabButton(dom::Window& window, const BStr& id, const BStr& caption, const BStr& page) {
  return Run(window, Call3(u"InsertTabButton", id, caption, page));
}
Variant TabFocus(dom::Window& window, const BStr& id) { return Run(window, Call1(u"TabFocus", id)); }
Variant ShowTabButton(dom::Window& window, const BStr& id) { return Run(window, Switch(u"ShowTabButton", id, true)); }
Variant HideTabButton(dom::Window& window, const BStr& id) { return Run(window, Switch(u"ShowTabButton", id, false)); }
Variant EnableTabButton(dom::Window& window, const BStr& id) {
  return Run(window, Switch(u"EnableTabButton", id, true));
}
Variant DisableTabButton(dom::Window& window, const BStr& id) {
  return Run(window, Switch(u"EnableTabButton", id, false));
}
Variant NavigatePage(dom::Window& window, const BStr& page) { return Run(window, Call1(u"NavigatePage", page)); }

namespace {
// name('a', 'b', 'c')
BStr Call3Spaced(BStrView name, const BStr& a, const BStr& b, const BStr& c) {
  // Unlike Call3, a space follows each comma, matching the menu calls' text.
  return BStr(name) + u"('" + ScriptArgument(a) + u"', '" + ScriptArgument(b) + u"', '" + ScriptArgument(c) + u"')";
}
// Safe inside double quotes too, because ScriptArgument also escapes '"'.
BStr DoubleQuoted(const BStr& text) { return u"\"" + ScriptArgument(text) + u"\""; }
}  // namespace

Variant ShowPrompt(dom::Window& window, const BStr& text) { return Run(window, Call1(u"ShowPrompt", text)); }
// Calls without arguments run a fixed text with nothing to escape.
Variant ShowLogOffButton(dom::Window& window) { return Run(window, u"ShowLogOffButton()"); }
Variant ShowNavButton(dom::Window& window) { return Run(window, u"ShowNavButton()"); }
Variant ShowExitButton(dom::Window& window) { return Run(window, u"ShowExitButton()"); }
Variant InsertMenu(dom::Window& window, const BStr& a, const BStr& b, const BStr& c) {
  return Run(window, Call3Spaced(u"InsertMenu", a, b, c));
}
Variant InsertSubMenu(dom::Window& window, const BStr& a, const BStr& b, const BStr& c) {
  return Run(window, Call3Spaced(u"InsertSubMenu", a, b, c));
}
Variant InsertMenuItem(dom::Window& window, const BStr& a, const BStr& b, const BStr& c, const BStr& d,
                       const BStr& e) {
  BStr text = u"InsertMenuItem('" + ScriptArgument(a) + u"', '" + ScriptArgument(b) + u"', '" + ScriptArgument(c) + u"'";
  // An empty d or e becomes a bare null, and any other value a double-quoted string: d = "x", e =
  // "" gives InsertMenuItem('a', 'b', 'c', "x", null).
  for (const BStr* v : {&d, &e}) text += v->empty() ? BStr(u", null") : u", " + DoubleQuoted(*v);
  return Run(window, text + u")");
}
Variant InsertSubTabButton(dom::Window& window, const BStr& a, const BStr& b, const BStr& c, const BStr& d) {
  return Run(window, u"InsertSubTabButton('" + ScriptArgument(a) + u"','" + ScriptArgument(b) + u"','" +
                         ScriptArgument(c) + u"','" + ScriptArgument(d) + u"')");
}
Variant ShowLogo(dom::Window& window, const BStr& text) { return Run(window, u"ShowLogo(" + DoubleQuoted(text) + u")"); }

}  // namespace pelmar::toolkit::modUIFSDK
