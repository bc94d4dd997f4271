/*
 * Implements the automation class for InternetExplorer.Application: each instance keeps one shared
 * BrowserWindow record. When that record is made visible with an address, it is handed to the
 * host's show callback or opened through OpenAddress.
 */
#include "platform/shell/web_browser.h"

#include "platform/shell/shell.h"

namespace pelmar::shell {

namespace {

class InternetExplorer : public AutomationObject, public IWebBrowserApp {
 public:
  explicit InternetExplorer(ShowBrowserWindow show) : show_(std::move(show)) {}
  void Navigate(std::u16string_view url) override {
    // Each navigate makes a new record that carries over the address-bar setting, so a window
    // already shown keeps its own address.
    window_ = std::make_shared<BrowserWindow>(BrowserWindow{std::u16string(url), window_->addressBar});
    if (visible_) Show();
  }
  void SetVisible(bool visible) override {
    const bool wasVisible = visible_;
    visible_ = visible;
    // Shows only on the change from hidden to visible, and only once an address was navigated to.
    if (visible && !wasVisible && !window_->address.empty()) Show();
  }
  // The address bar is the window's own affair: it is noted for the window being shown.
  void SetAddressBar(bool shown) override { window_->addressBar = shown; }

 private:
  void Show() {
    if (show_) {
      show_(window_);
    } else {
      // Detached, so the browser process runs on unwaited.
      OpenAddress(window_->address).Detach();
    }
  }
  ShowBrowserWindow show_;
  std::shared_ptr<BrowserWindow> window_ = std::make_shared<BrowserWindow>();
  bool visible_ = false;
};

}  // namespace

ClassInfo InternetExplorerClass(ShowBrowserWindow show) {
  ClassInfo info;
  info.clsid = CLSID_InternetExplorer;
  info.progId = kInternetExplorerProgId;
  info.description = u"Internet Explorer";
  info.threading = ThreadingModel::Apartment;
  info.create = [show] { return std::make_shared<InternetExplorer>(show); };
  return info;
}

}  // namespace pelmar::shell
