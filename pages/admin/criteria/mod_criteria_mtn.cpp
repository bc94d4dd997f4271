/*
 * Reads, restores, saves and guards the three criteria levels: class groups, the factors of a
 * class group, and the scores of a factor. All of them share one state, State(). LoadTabData fills
 * a tab's grid either from the server, through ReadLevel and ReadRecords, or from the Stored*
 * columns when the hand-over message asks for stored rows. A save first copies the grid's rows
 * into the Stored* columns, then sends them joined by field and record separators unless only that
 * snapshot was asked for. When a tab with edits is left, AskOnLeaving saves the level, drops its
 * edits and rereads it, or keeps the rows and writes a ShowTab message naming the tab.
 */
#include "pages/admin/criteria/mod_criteria_mtn.h"

#include "client/message/message.h"
#include "pages/admin/criteria/criteria_grids.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::admin::modCriteriaMtn {
namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;

// When TabMessage equals this exact text, LoadTabData fills the grid from the stored columns and
// then empties TabMessage.
constexpr char16_t kRefreshMessage[] = u"RefreshTab;StoredData";

// One option of a select list: the value, the field separator, then the shown text.
BStr Item(BStrView value, BStrView text) { return BStr(value) + FieldSeparator() + BStr(text); }

// A missing document or element raises 424 instead of returning null, so callers use the result
// directly.
dom::ElementPtr El(const dom::DocumentPtr& document, BStrView id) {
  auto element = document ? document->GetElementById(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

// A grid that is not made, or was released by its page's unload, raises 91.
template <class Grid>
Grid& Require(const std::shared_ptr<Grid>& grid) {
  if (!grid) RaiseError(91);
  return *grid;
}

// The records of a level read from the server; none when the answer is empty or its first record
// is. The error number of the call is not examined: a failed read shows what came back.
std::vector<std::vector<BStr>> ReadLevel(const BStr& classGroup, const BStr& factor, BStrView level,
                                         std::size_t fieldCount) {
  BStr result;
  const BStr sep = ParamSeparator();
  // The request is the class group code, the factor code and the level, joined by the parameter
  // separator. Class groups are read with both codes empty and level "0", factors with level "1",
  // and scores with "2".
  toolkit::modStdUI::CallClientProxy(kReadAppId, classGroup + sep + factor + sep + BStr(level), result);
  return ReadRecords(result, fieldCount);
}

// The records of stored columns: the columns of each entry joined by U+FFFE, entries by U+FFFF.
template <std::size_t N>
BStr RecordsOf(const std::array<std::vector<BStr>, N>& columns) {
  BStr text;
  // The row count comes from the first column, so every column must be at least that long. The
  // Save* functions size all columns alike before a grid fills them. For example, rows (a,b,c) and
  // (d,e,f) give "a FS b FS c RS d FS e FS f".
  for (std::size_t row = 0; row < columns[0].size(); ++row) {
    if (row > 0) text += RecordSeparator();
    for (std::size_t c = 0; c < N; ++c) {
      if (c > 0) text += FieldSeparator();
      text += columns[c][row];
    }
  }
  return text;
}

template <std::size_t N>
void SizeColumns(std::array<std::vector<BStr>, N>& columns, std::size_t n) {
  // Each column becomes n empty texts, so a grid's Get...Details can fill them as caller-sized
  // arrays; n = 0 empties them.
  for (auto& column : columns) column.assign(n, BStr());
}

// Sends a save; a save the server refused (or that never arrived) shows 1319999 titled "Save".
bool Send(BStrView appId, const BStr& input) {
  BStr result;
  // Only status 0 counts as saved, and the answer text is not read.
  const std::int32_t status = toolkit::modStdUI::CallClientProxy(BStr(appId), input, result);
  if (status == 0) return true;
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) ThrowHr(E_NOINTERFACE, u"The message component has no IMessage", u"modCriteriaMtn");
  std::int32_t button = 0;
  message->MessageBox(1319999, u"Save", u"", u"", u"", u"", u"", button);
  return false;
}

// Returned by reference so callers can set or clear the flag. Any id other than the class and
// factors tabs maps to the scores flag, as it does in Caption and SaveLevel.
bool& ChangedFlag(BStrView tabId) {
  auto& state = State();
  if (tabId == kClassTab) return state.ClassGroupsChanged;
  if (tabId == kFactorsTab) return state.FactorsChanged;
  return state.ScoresChanged;
}

BStr Caption(BStrView tabId) {
  if (tabId == kClassTab) return u"Class";
  if (tabId == kFactorsTab) return u"Factors";
  return u"Scores";
}

// With snapshotOnly true, the grid is copied into the stored columns and the server is not called.
bool SaveLevel(BStrView tabId, bool snapshotOnly) {
  if (tabId == kClassTab) return SaveClassGroups(snapshotOnly);
  if (tabId == kFactorsTab) return SaveFactors(snapshotOnly);
  return SaveScores(snapshotOnly);
}

// Keeps the rows as stored rows and has the next tab page send the user back, the level still
// marked changed.
void KeepAndSendBack(BStrView tabId) {
  SaveLevel(tabId, true);
  State().TabMessage = u"ShowTab;" + BStr(tabId);
  // The snapshot save cleared the flag, so it is set again here; that way the next leave of this
  // tab still prompts.
  ChangedFlag(tabId) = true;
}

// Steps 2 to 6 of leaving a tab whose level is known.
void AskOnLeaving(BStrView tabId, const dom::DocumentPtr& document, void (*read)(const dom::DocumentPtr&)) {
  bool& changed = ChangedFlag(tabId);
  // A level with no unsaved edits is left without a prompt.
  if (!changed) return;
  const int answer = ui::MessageBox(ui::GetActiveWindow(), u"Save changes made in \"" + Caption(tabId) + u"\"?",
                                    u"Save", ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION);
  if (answer == ui::IDYES) {
    // Scores with a duplicate value are never sent. They are kept and the user sent back, the same
    // as for a save the server refused.
    if (tabId == kScoresTab && Require(State().ScoreGrid).DuplicateValue()) {
      ui::MessageBox(ui::GetActiveWindow(), u"There are some duplicate values. Save cannot be performed!",
                     u"Save Scores", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      KeepAndSendBack(tabId);
      return;
    }
    if (!SaveLevel(tabId, false)) KeepAndSendBack(tabId);
    return;
  }
  if (answer == ui::IDNO) {
    // No: the edits are dropped by clearing the flag and reading the level again from the server.
    changed = false;
    read(document);
    return;
  }
  // Cancel, or the box closed: the rows are kept and the tab is asked for again.
  KeepAndSendBack(tabId);
}

}  // namespace

std::vector<std::vector<BStr>> ReadRecords(const BStr& result, std::size_t fieldCount) {
  std::vector<std::vector<BStr>> records;
  if (result.empty()) return records;
  auto texts = SplitText(result, RecordSeparator());
  // An answer whose first record is empty counts as no records at all.
  if (texts.empty() || texts[0].empty()) return records;
  for (const auto& text : texts) {
    auto fields = SplitText(text, FieldSeparator());
    // Extra fields are dropped. For example, a five-field record read with fieldCount 3 keeps its
    // first three.
    if (fields.size() < fieldCount) RaiseError(9);
    fields.resize(fieldCount);
    records.push_back(std::move(fields));
  }
  return records;
}

void BuildWeightList() {
  State().WeightList = {Item(u"1", u"1"), Item(u"10", u"10"), Item(u"50", u"50")};
}

void BuildRiskScoreList() {
  auto& list = State().RiskScoreList;
  list.clear();
  // Six options, with values and texts "0" through "5".
  for (char16_t c = u'0'; c <= u'5'; ++c) list.push_back(Item(BStr(1, c), BStr(1, c)));
}

void BuildActivatedList() { State().ActivatedList = {Item(u"0", u"No"), Item(u"1", u"Yes")}; }

void BuildOperatorList() {
  State().OperatorList = {Item(u"0", u"less than"),
                          Item(u"1", u"less than or equal to"),
                          Item(u"2", u"equal to"),
                          Item(u"3", u"greater than or equal to"),
                          Item(u"4", u"greater than"),
                          Item(u"5", u"not equal to")};
}

}  // namespace pelmar::admin::modCriteriaMtn

namespace pelmar::admin::modCriteriaMtn {

void ResetCriteriaState() {
  auto& state = State();
  // SelectedClassGroupCode, SelectedFactorName, ScoresFactorCode, CurrentTabId, the grids and the
  // option lists are left as they are.
  state.SelectedClassGroupName.clear();
  state.SelectedFactorCode.clear();
  for (auto& column : state.StoredClassGroups) column.clear();
  for (auto& column : state.StoredFactors) column.clear();
  for (auto& column : state.StoredScores) column.clear();
  state.TabMessage.clear();
  state.ClassGroupsChanged = state.FactorsChanged = state.ScoresChanged = false;
  state.SelectedClassGroupRow = 1;
  state.SelectedFactorRow = 1;
}

void LoadTabData(BStrView tabId, const dom::DocumentPtr& document) {
  auto& state = State();
  // Only the exact refresh message restores. "ShowTab;..." or "UpdateTab;No" read from the server
  // instead.
  const bool stored = state.TabMessage == kRefreshMessage;
  if (tabId == kClassTab) {
    stored ? RestoreClassGroups(document) : ReadClassGroups(document);
  } else if (tabId == kFactorsTab) {
    stored ? RestoreFactors(document) : ReadFactors(document);
  } else if (tabId == kScoresTab) {
    stored ? RestoreScores(document) : ReadScores(document);
  } else {
    return;
  }
  // The message is cleared only after a restore, so a server read leaves any other message in
  // place. An unknown tab id returned above, which also leaves the message in place.
  if (stored) state.TabMessage.clear();
}

void LeaveTab(BStrView tabId, const dom::DocumentPtr& document) {
  if (tabId == kClassTab) {
    LeaveClassTab(document);
  } else if (tabId == kFactorsTab) {
    LeaveFactorsTab(document);
  } else if (tabId == kScoresTab) {
    LeaveScoresTab(document);
  }
}

bool SaveTab(BStrView tabId) {
  // Any other tab has nothing to save and counts as saved.
  if (tabId == kClassTab || tabId == kFactorsTab || tabId == kScoresTab) return SaveLevel(tabId, false);
  return true;
}

// ---- class groups ----

void ReadClassGroups(const dom::DocumentPtr&) {
  auto& state = State();
  // The flag is cleared before the read, so it ends up cleared even when the server returns
  // nothing.
  state.ClassGroupsChanged = false;
  auto records = ReadLevel(u"", u"", u"0", 3);
  // An empty answer leaves the grid as it was, including rows already shown.
  if (records.empty()) return;
  auto& grid = Require(state.ClassGroupGrid);
  grid.ClearTable();
  for (const auto& r : records) grid.Add(r[0], r[1], r[2]);
}

void RestoreClassGroups(const dom::DocumentPtr&) {
  auto& state = State();
  auto& grid = Require(state.ClassGroupGrid);
  grid.ClearTable();
  const auto& s = state.StoredClassGroups;
  for (std::size_t i = 0; i < s[0].size(); ++i) grid.Add(s[0][i], s[1][i], s[2][i]);
}

void LeaveClassTab(const dom::DocumentPtr& document) {
  auto& state = State();
  // The highlighted group is taken before the prompt, so the factors tab reads under it whatever
  // the answer. The factor is cleared so that scores are not read under the old group.
  state.SelectedClassGroupCode = Require(state.ClassGroupGrid).Get_ClassGroupCode();
  state.SelectedFactorCode.clear();
  state.SelectedFactorName.clear();
  AskOnLeaving(kClassTab, document, &ReadClassGroups);
}

bool SaveClassGroups(bool snapshotOnly) {
  auto& state = State();
  auto& grid = Require(state.ClassGroupGrid);
  // The highlighted name is kept for the factors and scores labels, even when the grid has no
  // rows.
  state.SelectedClassGroupName = grid.Get_ClassGroup();
  const std::int32_t n = grid.GetNoOfClass();
  auto& stored = state.StoredClassGroups;
  // An empty grid sends nothing to the server and counts as saved.
  if (n < 1) {
    SizeColumns(stored, 0);  // nothing of an earlier switch comes back
    state.ClassGroupsChanged = false;
    return true;
  }
  SizeColumns(stored, static_cast<std::size_t>(n));
  grid.GetClassDetails(stored[0], stored[1], stored[2]);
  // A refused save returns false with the flag still set and the rows already kept in the stored
  // columns.
  if (!snapshotOnly && !Send(kSaveMainAppId, RecordsOf(stored))) return false;
  state.ClassGroupsChanged = false;
  return true;
}

// ---- factors ----

void ReadFactors(const dom::DocumentPtr& document) {
  auto& state = State();
  state.FactorsChanged = false;
  // The label must exist (424 otherwise). It shows the chosen group and gets the focus after the
  // grid is filled.
  auto label = El(document, u"lblClsGrp");
  label->SetInnerText(state.SelectedClassGroupName);
  // The read uses the class group code taken when the class tab was last left. An empty answer
  // keeps the grid's current rows.
  auto records = ReadLevel(state.SelectedClassGroupCode, u"", u"1", 5);
  if (!records.empty()) {
    auto& grid = Require(state.FactorGrid);
    grid.ClearTable();
    for (const auto& r : records) grid.Add(r[0], r[1], r[2], r[3], r[4]);
  }
  label->Focus();
}

void RestoreFactors(const dom::DocumentPtr& document) {
  auto& state = State();
  auto label = El(document, u"lblClsGrp");
  label->SetInnerText(state.SelectedClassGroupName);
  auto& grid = Require(state.FactorGrid);
  grid.ClearTable();
  const auto& s = state.StoredFactors;
  for (std::size_t i = 0; i < s[0].size(); ++i) grid.Add(s[0][i], s[1][i], s[2][i], s[3][i], s[4][i]);
  label->Focus();
}

void LeaveFactorsTab(const dom::DocumentPtr& document) {
  auto& state = State();
  // The highlighted factor is the one the scores tab reads under next.
  state.SelectedFactorCode = Require(state.FactorGrid).Get_Factor();
  AskOnLeaving(kFactorsTab, document, &ReadFactors);
}

bool SaveFactors(bool snapshotOnly) {
  auto& state = State();
  auto& grid = Require(state.FactorGrid);
  // The factor's description becomes the factor label of the scores tab.
  state.SelectedFactorName = grid.Get_FactorDesc();
  const std::int32_t n = grid.GetNoOfFactor();
  auto& stored = state.StoredFactors;
  if (n < 1) {
    SizeColumns(stored, 0);
    state.FactorsChanged = false;
    return true;
  }
  SizeColumns(stored, static_cast<std::size_t>(n));
  grid.GetFactorDetails(stored[0], stored[1], stored[2], stored[3], stored[4]);
  // The factor save puts the class group code before the records.
  if (!snapshotOnly && !Send(kSaveFactorAppId, state.SelectedClassGroupCode + ParamSeparator() + RecordsOf(stored)))
    return false;
  state.FactorsChanged = false;
  return true;
}

// ---- scores ----

namespace {
void ShowScoreLabels(CriteriaState& state, const dom::DocumentPtr& document) {
  El(document, u"lblClassGroup")->SetInnerText(state.SelectedClassGroupName);
  El(document, u"lblFactor")->SetInnerText(state.SelectedFactorName);
  // The factor code is fixed when the scores are shown, so their save sends it even if
  // SelectedFactorCode changes later.
  state.ScoresFactorCode = state.SelectedFactorCode;
}
}  // namespace

void ReadScores(const dom::DocumentPtr& document) {
  auto& state = State();
  state.ScoresChanged = false;
  ShowScoreLabels(state, document);
  // Without both codes nothing is read and the grid keeps its rows; the labels are still set.
  if (state.SelectedClassGroupCode.empty() || state.SelectedFactorCode.empty()) return;
  auto records = ReadLevel(state.SelectedClassGroupCode, state.SelectedFactorCode, u"2", 6);
  if (records.empty()) return;
  auto& grid = Require(state.ScoreGrid);
  grid.ClearTable();
  for (const auto& r : records) grid.Add(r[0], r[1], r[2], r[3], r[4], r[5]);
}

void RestoreScores(const dom::DocumentPtr& document) {
  auto& state = State();
  ShowScoreLabels(state, document);
  auto& grid = Require(state.ScoreGrid);
  grid.ClearTable();
  const auto& s = state.StoredScores;
  for (std::size_t i = 0; i < s[0].size(); ++i) grid.Add(s[0][i], s[1][i], s[2][i], s[3][i], s[4][i], s[5][i]);
  El(document, u"lblClassGroup")->Focus();
  // A restore highlights no row, so the delete link stays hidden until a highlight in the grid
  // shows it.
  El(document, u"lnkDelete")->SetStyle(u"visibility", u"hidden");
}

void LeaveScoresTab(const dom::DocumentPtr& document) { AskOnLeaving(kScoresTab, document, &ReadScores); }

bool SaveScores(bool snapshotOnly) {
  auto& state = State();
  auto& grid = Require(state.ScoreGrid);
  const std::int32_t n = grid.GetNoOfScores();
  auto& stored = state.StoredScores;
  if (n < 1) {
    SizeColumns(stored, 0);
    state.ScoresChanged = false;
    return true;
  }
  SizeColumns(stored, static_cast<std::size_t>(n));
  grid.GetScoreDetail(stored[0], stored[1], stored[2], stored[3], stored[4], stored[5]);
  if (!snapshotOnly &&
      !Send(kSaveScoreAppId, state.SelectedClassGroupCode + ParamSeparator() + state.ScoresFactorCode +
                                 ParamSeparator() + RecordsOf(stored)))
    return false;
  state.ScoresChanged = false;
  return true;
}

}  // namespace pelmar::admin::modCriteriaMtn
