#pragma once
// "InternetExplorer.Application": a browser window driven by automation (navigate, Visible,
// AddressBar). The window is opened when it is made visible after a navigate; the installed class
// hands the address to the association of its scheme (OpenAddress), a host may register one of its
// own that shows or records the window.
#include <functional>
#include <memory>
#include <string>

#include "platform/automation/com.h"
#include "platform/automation/guid.h"

namespace pelmar::shell {

inline const Guid CLSID_InternetExplorer = Guid::Of(u"{0002DF01-0000-0000-C000-000000000046}");
inline constexpr char16_t kInternetExplorerProgId[] = u"InternetExplorer.Application";

class IWebBrowserApp {
 public:
  virtual ~IWebBrowserApp() = default;
  virtual void Navigate(std::u16string_view url) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetAddressBar(bool shown) = 0;
};

// What a browser window shows: its address and whether its address bar is shown (the window's
// later settings reach the same record).
struct BrowserWindow {
  std::u16string address;
  bool addressBar = true;
};
using ShowBrowserWindow = std::function<void(std::shared_ptr<BrowserWindow>)>;

// The class; without show, the address opens through its scheme's association.
ClassInfo InternetExplorerClass(ShowBrowserWindow show = nullptr);

}  // namespace pelmar::shell
