#pragma once
// modCriteriaMtn: the state the risk-assessment criteria pages and their grids share. It lives as
// long as the admin_services component stays loaded: one object per deliverable and thread
// (ThreadState), not a context that goes with the frame page.
#include <cstdint>
#include <vector>

#include "platform/automation/thread_state.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::admin::modCriteriaMtn {

struct CriteriaState {
  // The body height of the page that hosts a grid; each grid sizes its body block from it.
  std::int32_t PageClientHeight = 0;
  // Set by the grids when a row is edited; cleared by the pages.
  bool ClassGroupsChanged = false;
  bool FactorsChanged = false;
  bool ScoresChanged = false;
  // The highlighted class group and factor, as their grids last highlighted them.
  BStr SelectedClassGroupName;
  std::int16_t SelectedClassGroupRow = 0;
  BStr SelectedFactorName;
  std::int16_t SelectedFactorRow = 0;
  // The Scores page's link "lnkDelete"; a highlight in the Scores grid shows it.
  dom::ElementPtr ScoresDeleteLink;
  // Option lists of the grids' selects: value U+FFFE text.
  std::vector<BStr> WeightList;
  std::vector<BStr> RiskScoreList;
  std::vector<BStr> ActivatedList;
  std::vector<BStr> OperatorList;
};

// The component's state on this thread.
inline CriteriaState& State() { return ThreadState<CriteriaState>::Current(); }

// The four option lists: "1", "10", "50"; "0" to "5"; "0" No, "1" Yes; the six operators.
void BuildWeightList();
void BuildRiskScoreList();
void BuildActivatedList();
void BuildOperatorList();

}  // namespace pelmar::admin::modCriteriaMtn
