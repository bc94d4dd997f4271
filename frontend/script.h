#pragma once
// The script texts the front end runs: calls of its functions with literal arguments
// ("InsertTabButton('COVVeh','Vehicle','COVVeh.htm')", "EnableCmdButton('cmdSave', true)",
// "LogOff()", "self.close();") and the command scripts of the editable tables
// ("esExecuteCommand.innerText='cmd{#+#}' + event.srcElement.id + '{#,#}2';esExecuteCommand.click();").
//
// The language is the small part of JScript those texts use: statements separated by ";", string
// literals in ' or " with JScript escapes, numbers, true/false/null, "+", calls, member reads and
// assignments on elements (by their id, as page scripts name them), on window/self and on event.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"
#include "platform/dom/dom.h"

namespace pelmar::frontend {

// One call of a front-end function: its name and its evaluated arguments.
using ScriptFunction = std::function<Variant(const std::u16string& name, const std::vector<Variant>& args)>;

// Runs a script in a window. Unknown names, wrong syntax and unsupported members raise
// dom::kScriptError with a description. Returns the value of the last statement.
Variant RunScript(std::u16string_view code, dom::Window& window, const ScriptFunction& functions);

// The text of a value as a script literal would give it back (strings unchanged).
std::u16string ScriptText(const Variant& value);

}  // namespace pelmar::frontend
