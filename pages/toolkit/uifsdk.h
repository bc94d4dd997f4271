#pragma once
// modUIFSDK: the front-end script functions as the pages call them. Each wrapper runs one call
// text through the window's script execution and returns an empty variant; script errors (an
// unknown function) reach the caller.
//
// Every text argument goes through ScriptArgument, so a name or number that came from the server
// cannot end the string literal and change the script that runs; arguments without apostrophes,
// backslashes or control characters are inserted unchanged, giving the call texts exactly as
// InsertTabButton('COVVeh','Vehicle','COVVeh.htm') or EnableCmdButton('cmdSave', true).
#include "platform/automation/variant.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::modUIFSDK {

// The text as the content of a script string literal in single or double quotation marks: "\",
// "'" and '"' take a backslash, line breaks, tabs and other control characters (and U+2028,
// U+2029) their escapes; all else stays.
BStr ScriptArgument(BStrView text);

Variant ShowTitle(dom::Window& window, const BStr& title);
Variant InsertCmdButton(dom::Window& window, const BStr& id, const BStr& caption, const BStr& third);
Variant EnableCmdButton(dom::Window& window, const BStr& id);
Variant DisableCmdButton(dom::Window& window, const BStr& id);
Variant ShowCmdButton(dom::Window& window, const BStr& id);
Variant HideCmdButton(dom::Window& window, const BStr& id);
Variant InsertTabButton(dom::Window& window, const BStr& id, const BStr& caption, const BStr& page);
Variant TabFocus(dom::Window& window, const BStr& id);
Variant ShowTabButton(dom::Window& window, const BStr& id);
Variant HideTabButton(dom::Window& window, const BStr& id);
Variant EnableTabButton(dom::Window& window, const BStr& id);
Variant DisableTabButton(dom::Window& window, const BStr& id);
Variant NavigatePage(dom::Window& window, const BStr& page);

// The menus, prompt, logo, log-off, navigation, exit and sub-tab buttons of the host's scripts:
// ShowPrompt('text'), ShowLogOffButton(), ShowNavButton(), ShowExitButton(), InsertMenu('a', 'b',
// 'c'), InsertSubMenu('a', 'b', 'c'), InsertMenuItem('a', 'b', 'c', "d", "e") (an empty d or e is
// null), InsertSubTabButton('a','b','c','d') and ShowLogo("text").
Variant ShowPrompt(dom::Window& window, const BStr& text);
Variant ShowLogOffButton(dom::Window& window);
Variant ShowNavButton(dom::Window& window);
Variant ShowExitButton(dom::Window& window);
Variant InsertMenu(dom::Window& window, const BStr& a, const BStr& b, const BStr& c);
Variant InsertSubMenu(dom::Window& window, const BStr& a, const BStr& b, const BStr& c);
Variant InsertMenuItem(dom::Window& window, const BStr& a, const BStr& b, const BStr& c, const BStr& d,
                       const BStr& e);
Variant InsertSubTabButton(dom::Window& window, const BStr& a, const BStr& b, const BStr& c, const BStr& d);
Variant ShowLogo(dom::Window& window, const BStr& text);

}  // namespace pelmar::toolkit::modUIFSDK
