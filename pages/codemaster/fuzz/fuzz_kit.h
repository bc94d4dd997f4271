#pragma once
// What the code-master fuzz targets share: the answers the remote-call component gives, one per
// operation key (the target's proxy class picks the key from the AppID); the classes a page run
// needs, registered once with the installation path; and the headless user interface of a run.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "frontend/frontend.h"
#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/page_classes.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/automation/thread_state.h"
#include "platform/ui/headless.h"

namespace pelmar::codemaster::fuzz {

struct Reply {
  std::int32_t status = 0;
  std::u16string text;
};
inline std::map<std::u16string, Reply>& Replies() {
  static std::map<std::u16string, Reply> replies;
  return replies;
}
// The reply kept under key into result; its status.
inline std::int32_t Answer(const std::u16string& key, std::u16string& result) {
  const Reply& reply = Replies()[key];
  result = reply.text;
  return reply.status;
}

// Once per process: Proxy as the remote-call component, the registry component (installation path
// "C:\Pelmar"), the message component and the page classes.
template <class Proxy>
void Register() {
  static const bool registered = [] {
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<Proxy>(); };
    ClassRegistry::Instance().Register(proxy);
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
    ClassRegistry::Instance().Register(client::MessageClass());
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
    return true;
  }();
  (void)registered;
}

// The headless user interface every run shares, its transcript emptied, window 1 active; the
// deliverable-wide values made empty.
inline ui::HeadlessUi& StartRun() {
  static auto headless = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scopedUi{headless};
  headless->SetActiveWindow(1);
  headless->ClearTranscript();
  ThreadState<CodeMasterValues>::Reset();
  return *headless;
}

// The code-master pages in the front end, "dlgSrch.htm" answered with dialogAnswer, and the
// installation path the menu would have read.
inline void ShowPagesIn(frontend::FrontEnd& fe, const std::u16string& dialogAnswer) {
  fe.AddPageFamily(u"codemaster");
  fe.AnswerDialogWith(u"dlgSrch.htm", [dialogAnswer](const frontend::DialogCall&) { return Variant(dialogAnswer); });
  modCodeMaster::Values().CodeMasterInstallPath = u"C:\\Pelmar";
}

}  // namespace pelmar::codemaster::fuzz
