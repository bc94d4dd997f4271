// COVRisk: the reasons of a referred risk, and the user's remarks handed back to the frame.
#include "pages/covernote/pages/cov_risk.h"

#include "client/proxy/client_proxy.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/std_func.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote {

void COVRisk::Attach(const dom::WindowPtr& window) {
  CoverNotePage::Attach(window);
  GetDocument()->Bind(u"btnOK_onclick", [this] { return btnOK_onclick(); });
  GetDocument()->Bind(u"btnCancel_onclick", [this] { return btnCancel_onclick(); });
}

void COVRisk::DHTMLPage_Load() {
  auto window = BaseWindow();
  if (!window) return;
  dom::DocumentPtr p = GetDocument();
  try {
    // 1: the reference is the argument's first item.
    const Variant& argument = window->DialogArguments();
    BStr text = argument.IsEmpty() || argument.IsNull() ? BStr() : argument.ToBStr();
    std::vector<BStr> items = toolkit::modStdFunc::Split(text, toolkit::modStdFunc::ItemSeparator());
    BStr reference = items.empty() ? BStr() : items[0];

    // 2: the reasons, asked on a remote-call component of the dialog's own.
    BStr reasons;
    std::int32_t error = 0;
    {
      auto proxy = CreateAs<client::IClientProxy>(client::CLSID_ClientProxy);
      if (!proxy) ThrowHr(E_NOINTERFACE, u"The remote-call component has no IClientProxy", u"COVRisk");
      error = proxy->Execute(u"UlvoGIUWR.CoverNote.GetRiskReason", reference, reasons);
    }

    // 3, 4
    page::El(p, u"txtRemarks")->SetMaxLength(127);
    if (error != 0) {
      ui::MessageBox(ui::GetActiveWindow(),
                     u"An unknown error has occurred. Please consult your system administrator immediately.",
                     u"Referred Risk", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    } else {
      page::SetValue(p, u"txtReason", reasons);
    }
    // 5
    window->SetStatus(u"Done");
  } catch (const ComError& e) {
    // The dialog stays open: OK or Cancel still answer the frame.
    ui::MessageBox(ui::GetActiveWindow(), ToText(static_cast<long long>(e.Number())) + e.Description(),
                   u"Referred Risk", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  }
}

bool COVRisk::btnOK_onclick() {
  Answer(u"OK");
  return false;
}

bool COVRisk::btnCancel_onclick() {
  Answer(u"CANCEL");
  return false;
}

void COVRisk::Answer(const BStr& answer) {
  auto window = BaseWindow();
  if (!window) return;
  window->SetReturnValue(
      Variant(answer + toolkit::modStdFunc::ItemSeparator() + page::Value(GetDocument(), u"txtRemarks")));
  // The dialog closes itself through its document's window, as its page script would.
  if (auto parent = GetDocument()->ParentWindow()) parent->ExecScript(u"self.close();", u"JScript");
}

}  // namespace pelmar::covernote
