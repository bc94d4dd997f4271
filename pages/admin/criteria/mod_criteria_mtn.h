#pragma once
// modCriteriaMtn: the state the risk-assessment criteria pages and their grids share. It lives as
// long as the admin_services component stays loaded: one object per deliverable and thread
// (ThreadState), not a context that goes with the frame page.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/automation/thread_state.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::admin {
class ClassCroup;
class Factors;
class Scores;
}  // namespace pelmar::admin

namespace pelmar::admin::modCriteriaMtn {

inline constexpr char16_t kClassTab[] = u"CMClsGrp";
inline constexpr char16_t kFactorsTab[] = u"CMFactor";
inline constexpr char16_t kScoresTab[] = u"CMScores";

inline constexpr char16_t kReadAppId[] = u"Cavrel.RiskAssessment.Read";
inline constexpr char16_t kSaveMainAppId[] = u"Cavrel.RiskAssessment.SaveMain";
inline constexpr char16_t kSaveFactorAppId[] = u"Cavrel.RiskAssessment.SaveFactor";
inline constexpr char16_t kSaveScoreAppId[] = u"Cavrel.RiskAssessment.SaveScore";

struct CriteriaState {
  // The tab page loaded last; empty after the frame loads.
  BStr CurrentTabId;
  // Hand-over between the frame and the tab pages: empty, "ShowTab;<tab>", "UpdateTab;No" or
  // "RefreshTab;StoredData".
  BStr TabMessage;
  // The grid of the loaded tab page; made by its load, released by its unload.
  std::shared_ptr<ClassCroup> ClassGroupGrid;
  std::shared_ptr<Factors> FactorGrid;
  std::shared_ptr<Scores> ScoreGrid;
  // The class group and factor whose factors and scores are shown.
  BStr SelectedClassGroupCode;
  BStr SelectedFactorCode;
  // The factor code the shown scores were read under; sent with their save.
  BStr ScoresFactorCode;
  // Rows kept by a cancelled tab switch, one vector per column.
  std::array<std::vector<BStr>, 3> StoredClassGroups;
  std::array<std::vector<BStr>, 5> StoredFactors;
  std::array<std::vector<BStr>, 6> StoredScores;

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

// The records of a Read answer, each cut to fieldCount fields: none when the answer is empty or
// its first record is; a record with fewer fields raises 9.
std::vector<std::vector<BStr>> ReadRecords(const BStr& result, std::size_t fieldCount);

// Fills the tab's grid: from the stored rows when TabMessage is "RefreshTab;StoredData" (which
// then empties it), else from the server. Any other tab id does nothing.
void LoadTabData(BStrView tabId, const dom::DocumentPtr& document);
// The unsaved-changes check when a tab is left (its page still loaded).
void LeaveTab(BStrView tabId, const dom::DocumentPtr& document);
// Saves the tab's grid (the toolbar's Save). False when the server refused the save.
bool SaveTab(BStrView tabId);

// Per level.
void ReadClassGroups(const dom::DocumentPtr& document);
void RestoreClassGroups(const dom::DocumentPtr& document);
void LeaveClassTab(const dom::DocumentPtr& document);
bool SaveClassGroups(bool snapshotOnly);
void ReadFactors(const dom::DocumentPtr& document);
void RestoreFactors(const dom::DocumentPtr& document);
void LeaveFactorsTab(const dom::DocumentPtr& document);
bool SaveFactors(bool snapshotOnly);
void ReadScores(const dom::DocumentPtr& document);
void RestoreScores(const dom::DocumentPtr& document);
void LeaveScoresTab(const dom::DocumentPtr& document);
bool SaveScores(bool snapshotOnly);

// What the frame's load resets: the chosen class group's name and factor, the stored rows, the
// hand-over message and the changed flags; both remembered rows become 1.
void ResetCriteriaState();

}  // namespace pelmar::admin::modCriteriaMtn
