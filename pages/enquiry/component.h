#pragma once
// The component context of enquiry_pages: the toolkit's module state of the component and the
// way to the shared enquiry values, which live with the browser window (they outlive the page that
// made the component: search page → policy enquiry → search page).
#include <memory>

#include "pages/enquiry/enquiry_state.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/dom/dom.h"

namespace pelmar::enquiry {

class EnquiryComponent : public dom::ComponentContext {
 public:
  explicit EnquiryComponent(const dom::WindowPtr& window) : window_(window) {}
  EnquiryComponent(const EnquiryComponent&) = delete;
  EnquiryComponent& operator=(const EnquiryComponent&) = delete;

  // The values of the browser window the component's page lives in; Object required (424) once
  // that window is gone.
  EnquiryState& Shared() const;
  toolkit::ToolkitState& Toolkit() { return toolkit_; }
  // A page that made the component before it was bound to its window gives that window here
  // (nothing changes while the first window lives).
  void BindWindow(const dom::WindowPtr& window) {
    if (window_.expired()) window_ = window;
  }

 private:
  std::weak_ptr<dom::Window> window_;
  toolkit::ToolkitState toolkit_;
};

// The shared enquiry values of a window's browser window.
EnquiryState& SharedEnquiryState(dom::Window& window);

}  // namespace pelmar::enquiry
