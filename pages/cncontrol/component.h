#pragma once
// The module state of one stock-control page component. The stock pages are not framed: each page
// makes its own component when it loads and releases it when it unloads, so these values live as
// long as the page. The grid objects of a page reach them through their page, never a global.
#include <cstdint>

#include "pages/toolkit/toolkit_state.h"
#include "platform/dom/dom.h"

namespace pelmar::cncontrol {

// The running sums of the confirmation tables (zeroed by the confirmation page's load).
struct SubmissionTotals {
  double TotalPremium = 0;
  double GSTPremium = 0;
  double Commission = 0;
  double GSTCommission = 0;
  double CNAmount = 0;
  double PaymentAmount = 0;
};

class CNControlComponent : public dom::ComponentContext {
 public:
  toolkit::ToolkitState& Toolkit() { return toolkit_; }

  // The client heights in pixels of the pages' document bodies, stored by their load handlers and
  // read by their grid classes to size their scrolling areas.
  std::int16_t CNIssueClientHeight = 0;
  std::int16_t CNSubmUpClientHeight = 0;
  std::int16_t CNReplenClientHeight = 0;
  SubmissionTotals Totals;

 private:
  toolkit::ToolkitState toolkit_;
};

}  // namespace pelmar::cncontrol
