/*
 * Runs the GL Posting page. Attach binds the posting button's click and hover handlers to the page
 * document, the load handler sets the frame title, and a click asks the client proxy to run the
 * posting operation and reports its status in a message box. Each handler catches std::exception
 * and shows it through the standard error message.
 */
#include "pages/admin/agency/gl_main.h"

#include "client/message/message.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/ui/msgbox.h"

namespace pelmar::admin::agency {

namespace stdui = toolkit::modStdUI;

// Raises error 91 when the page has no window, so callers can use the reference without checks.
dom::Window& GLMain::PageWindow() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

void GLMain::Attach(const dom::WindowPtr& window) {
  PageClass::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"cmdPosting_onclick", [this] { CmdPosting_onclick(); });
  doc->Bind(u"cmdPosting_onmouseover", [this] {
    try {
      // A button missing from the page leaves the cursor unchanged.
      if (auto button = GetDocument()->GetElementById(u"cmdPosting")) button->GetStyle().Set(u"cursor", u"hand");
    } catch (const std::exception& e) {
      stdui::ShowErrorMessage(CaughtError(e));
    }
  });
}

void GLMain::DHTMLPage_Load() {
  try {
    toolkit::modUIFSDK::ShowTitle(PageWindow(), u"GL Posting");
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

bool GLMain::CmdPosting_onclick() {
  try {
    auto& w = PageWindow();
    w.SetStatus(u"Processing...");
    BStr unused;
    // Status 0 means done; any other status shows message 1319999 through the message component.
    // The method returns false only when an exception was caught.
    const std::int32_t status = stdui::CallClientProxy(kPostAppId, u"", unused);
    w.SetStatus(u"Done");
    if (status == 0) {
      ui::MessageBox(ui::GetActiveWindow(), u"Premium Posting Done.", u"GL Posting", ui::MB_OK | ui::MB_ICONINFORMATION);
    } else {
      // A refused posting is not reported as done.
      auto message = CreateAs<client::IMessage>(client::CLSID_Message);
      if (!message) ThrowHr(E_NOINTERFACE, u"The message component has no IMessage", u"GLMain");
      std::int32_t button = 0;
      message->MessageBox(1319999, u"GL Posting", u"", u"", u"", u"", u"", button);
    }
    return true;
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

}  // namespace pelmar::admin::agency
