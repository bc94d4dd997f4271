#pragma once
// modStdUI, the page's side of the front end: the page title, cookies, the transaction-password
// check, the client enquiry dialog and the selection file the search dialog reads.
#include "platform/automation/variant.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::modStdUI {

// Window features of the two dialogs, as the front end expects them (the closing "';" belongs to
// the text).
inline constexpr std::u16string_view kPasswordDialogFeatures =
    u"status=no; dialogwidth=460px; dialogheight=200px; help: no; resizable: no; center: yes';";
inline constexpr std::u16string_view kClientEnquiryFeatures =
    u"status=no; dialogwidth=700px; dialogheight=300px; help: no; resizable: no; center: yes';";

// Shows title, or title " : " detail when detail is not "".
void ShowPageTitle(dom::Window& window, const BStr& title, const BStr& detail);
// SetCookie('name', 'value') and DelCookie('name') in the window.
Variant SetCookie(dom::Window& window, const BStr& name, const BStr& value);
Variant DelCookie(dom::Window& window, const BStr& name);
// The cookie's value from the window's document ("a=b=c" gives "b"), or Empty; the cookie is
// deleted in any case, so a cookie is read once.
Variant GetCookie(dom::Window& window, const BStr& name);
// Asks for the transaction password in "dlgSrch.htm": "0" gives true; "1" logs the user off
// ("LogOff()" in scriptWindow) and gives false; any other number or "" gives false. A text that
// is no number raises a type mismatch.
bool VerifyTransactionPassword(dom::Window& dialogWindow, dom::Window& scriptWindow, const BStr& userId);
// Shows the client list in "dlgEnq.htm" and gives the chosen client's record as passed in, or "".
// The caller's list is left in display form (fields 0-4, 9 trimmed, 10-12). Errors are shown.
BStr ShowClientEnquiry(dom::DocumentPtr& document, BStr& clientList);
// Writes the rows a search dialog shows to "\Temp\mySelect.txt" under the installation path, as
// Unicode text with a byte-order mark, replacing the file.
void CacheDialogData(const BStr& text);

}  // namespace pelmar::toolkit::modStdUI
