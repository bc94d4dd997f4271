/*
 * Reaches the enquiry values kept with the component's browser window, raising 424 once that
 * window is gone.
 */
#include "pages/enquiry/component.h"

#include "platform/automation/error.h"

namespace pelmar::enquiry {

EnquiryState& SharedEnquiryState(dom::Window& window) { return window.WindowValues<EnquiryState>(kComponentName); }

EnquiryState& EnquiryComponent::Shared() const {
  auto window = window_.lock();
  if (!window) RaiseError(424);
  return SharedEnquiryState(*window);
}

}  // namespace pelmar::enquiry
