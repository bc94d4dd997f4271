/*
 * Registers the quotation's three page classes and finds the frame window that tab pages share
 * with their frame page. Each registration comes from one kPageClasses entry and creates a fresh
 * instance of its class.
 */
#include "pages/quotation/pages/page_classes.h"

#include "pages/quotation/pages/cover_page.h"
#include "pages/quotation/pages/main_page.h"
#include "pages/quotation/pages/premium_page.h"
#include "platform/automation/error.h"

namespace pelmar::quotation {

namespace {

template <class T>
ClassInfo PageInfo(const PageClassName& name) {
  ClassInfo info;
  info.clsid = *name.clsid;
  info.progId = name.progId;
  info.description = name.progId;
  info.threading = ThreadingModel::Apartment;
  // Every call of create makes a new page object; the description repeats the programmatic id.
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace

dom::Window& QuotationPage::FrameWindow() const {
  dom::WindowPtr window = BaseWindow();
  // Raises error 91 when the page has no window; a page with no parent window is itself the frame.
  if (!window) RaiseError(91);
  dom::WindowPtr parent = window->Parent();
  return parent ? *parent : *window;
}

std::vector<ClassInfo> PageClassInfos() {
  // The order must match kPageClasses: index 0 Main, 1 Cover, 2 Premium.
  return {PageInfo<Main>(kPageClasses[0]), PageInfo<Cover>(kPageClasses[1]), PageInfo<Premium>(kPageClasses[2])};
}

}  // namespace pelmar::quotation
