/*
 * Holds tests a text for a separator by comparing it with its own prefix. HasSpace and HasHyphen
 * build on Holds. VerifyAgent and GetAgentName send an agent code to the server, and GetAgentName
 * asks for the name only after VerifyAgent accepts the code.
 */
#include "pages/cncontrol/mod_cn_control.h"

#include <exception>

#include "pages/toolkit/server_calls.h"
#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol::modCNControl {

namespace {

// The piece before the first separator differs from the whole text exactly when the text holds it.
bool Holds(const BStr& text, char16_t separator) {
  // An empty text holds nothing, so it returns before the search.
  if (text.empty()) return false;
  // With no separator find gives npos and the prefix is the whole text; "AB-1" gives "AB", which
  // differs, so the result is true.
  return text.substr(0, text.find(separator)) != text;
}

}  // namespace

bool HasSpace(const BStr& text) { return Holds(text, u' '); }
bool HasHyphen(const BStr& text) { return Holds(text, u'-'); }

bool VerifyAgent(const BStr& agentCode) {
  BStr answer;
  std::int32_t error = toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Agent.Verify", agentCode, answer);
  // Only Error 0 accepts the code; Error 1 also shows a box, and every other Error is refused
  // silently.
  if (error == 0) return true;
  if (error == 1) {
    ui::MessageBox(ui::GetActiveWindow(), u"Invalid Agent Code!", u"Invalid entry", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  }
  return false;
}

BStr GetAgentName(const BStr& agentCode) {
  try {
    if (!VerifyAgent(agentCode)) return {};
    BStr name;
    // The Error of this call is not checked, so whatever lands in name is returned.
    toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Agent.GetName", agentCode, name);
    return name;
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    return {};
  }
}

}  // namespace pelmar::cncontrol::modCNControl
