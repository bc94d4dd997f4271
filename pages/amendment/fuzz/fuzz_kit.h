#pragma once
// What the amendment fuzz targets share: the target's remote-call component registered once (with
// whatever else the target registers), the headless user interface and the front end with the
// amendment pages, both kept for the whole process.
#include <memory>

#include "client/proxy/client_proxy.h"
#include "frontend/frontend.h"
#include "platform/automation/com.h"
#include "platform/ui/headless.h"

namespace pelmar::amendment::fuzz {

// Once per process: Proxy as the remote-call component, then more.
template <class Proxy>
void Register(void (*more)() = nullptr) {
  static const bool registered = [more] {
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<Proxy>(); };
    ClassRegistry::Instance().Register(proxy);
    if (more) more();
    return true;
  }();
  (void)registered;
}

inline ui::HeadlessUi& HeadlessUi() {
  static auto headless = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scoped{headless};
  return *headless;
}

inline frontend::FrontEnd& SharedFrontEnd() {
  static frontend::FrontEnd fe;
  static const bool pagesAdded = (fe.AddPageFamily(u"amendment"), true);
  (void)pagesAdded;
  return fe;
}

}  // namespace pelmar::amendment::fuzz
