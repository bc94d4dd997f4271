/*
 * Connects the page to its front end. It sets the page title, sets, reads and deletes cookies
 * through script calls, and asks for the transaction password in a modal dialog. It also shows the
 * client enquiry dialog and writes the selection file a search dialog reads. Dialog arguments are
 * single texts whose parts are joined with the item separator, and the answers come back as
 * display text.
 */
#include "pages/toolkit/page_bridge.h"

#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"

namespace pelmar::toolkit::modStdUI {

using modUIFSDK::ScriptArgument;

// With an empty detail only the title is shown; for example "Policy" and "P1" give "Policy : P1".
void ShowPageTitle(dom::Window& window, const BStr& title, const BStr& detail) {
  modUIFSDK::ShowTitle(window, detail.empty() ? title : title + u" : " + detail);
}

// Name and value go through ScriptArgument before being placed inside the single quotes of the
// script call. The result is always an empty Variant.
Variant SetCookie(dom::Window& window, const BStr& name, const BStr& value) {
  window.ExecScript(u"SetCookie('" + ScriptArgument(name) + u"', '" + ScriptArgument(value) + u"')");
  return Variant();
}

Variant DelCookie(dom::Window& window, const BStr& name) {
  window.ExecScript(u"DelCookie('" + ScriptArgument(name) + u"')");
  return Variant();
}

// The cookie text is split on "; " and each pair on "=", and the first pair with the exact name
// wins. A window without a document reads as no cookies and gives Empty. DelCookie runs whether or
// not the name was found.
Variant GetCookie(dom::Window& window, const BStr& name) {
  Variant result;
  dom::DocumentPtr doc = window.GetDocument();
  BStr cookies = doc ? doc->Cookie() : BStr();
  for (const BStr& pair : modStdFunc::Split(cookies, u"; ")) {
    std::vector<BStr> parts = modStdFunc::Split(pair, u"=");
    if (!parts.empty() && parts[0] == name) {
      // The value is cut at its first "=" (a=b=c gives b); a pair without "=" has an empty value.
      result = Variant(parts.size() > 1 ? parts[1] : BStr());
      break;
    }
  }
  DelCookie(window, name);
  return result;
}

// The dialog gets "VerifyPassword", the item separator and the user id. An empty answer returns
// false before CLng is reached; only 0 is accepted.
bool VerifyTransactionPassword(dom::Window& dialogWindow, dom::Window& scriptWindow, const BStr& userId) {
  Variant answer = dialogWindow.ShowModalDialog(u"dlgSrch.htm", Variant(u"VerifyPassword" + modStdFunc::ItemSeparator() + userId),
                                                kPasswordDialogFeatures);
  BStr text = answer.ToDisplayText();
  if (text.empty()) return false;
  switch (vb::CLng(Variant(text))) {
    case 0:
      return true;
    case 1:
      scriptWindow.ExecScript(u"LogOff()");
      return false;
    default:
      return false;
  }
}

// Every record must split into at least 13 fields, or error 9 is raised and then shown by the
// handler below. The display form keeps fields 0-4, field 9 trimmed, and fields 10-12. clientList
// is overwritten before the dialog opens, so it stays in display form even when a later step
// fails.
BStr ShowClientEnquiry(dom::DocumentPtr& document, BStr& clientList) {
  try {
    std::vector<BStr> records = modStdFunc::Split(clientList, modStdFunc::RecordSeparator());
    std::vector<BStr> display;
    for (const BStr& record : records) {
      std::vector<BStr> f = modStdFunc::Split(record, modStdFunc::FieldSeparator());
      if (f.size() < 13) RaiseError(9, {}, u"ShowClientEnquiry");
      std::vector<BStr> shown = {f[0], f[1], f[2], f[3], f[4], vb::Trim(f[9]), f[10], f[11], f[12]};
      display.push_back(JoinText(shown, modStdFunc::FieldSeparator()));
    }
    clientList = JoinText(display, modStdFunc::RecordSeparator());

    BStr argument = u"Client Enquiry" + modStdFunc::ItemSeparator() + GetCachedAgentCode() +
                    modStdFunc::ItemSeparator() + GetCachedUserID() + modStdFunc::ItemSeparator() + clientList;
    // A null document, or one with no parent window, raises 424; the handler shows it and gives
    // "".
    if (!document) RaiseError(424, {}, u"ShowClientEnquiry");
    dom::WindowPtr window = document->ParentWindow();
    if (!window) RaiseError(424, {}, u"ShowClientEnquiry");
    BStr chosen = window->ShowModalDialog(u"dlgEnq.htm", Variant(argument), kClientEnquiryFeatures).ToDisplayText();
    if (chosen.empty()) return BStr();
    chosen = vb::Trim(chosen);
    // The answer is matched against field 0 of the records as passed in, so the full record is
    // returned, not its display form.
    for (const BStr& record : records) {
      std::vector<BStr> f = modStdFunc::Split(record, modStdFunc::FieldSeparator());
      if (!f.empty() && f[0] == chosen) return record;
    }
    return BStr();  // the dialog answered a code that is not in the list
  } catch (const ComError& e) {
    ShowErrorMessage(e);
    return BStr();
  }
}

// Reads the Installation Path value and writes the text with a byte-order mark to
// Temp\mySelect.txt below that path.
void CacheDialogData(const BStr& text) {
  BStr installation = ReadRegistryValue(u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path");
  files::WriteUnicodeText(files::ToLocalPath(installation + u"\\Temp\\mySelect.txt"), text, files::ByteOrderMark::With);
}

}  // namespace pelmar::toolkit::modStdUI
