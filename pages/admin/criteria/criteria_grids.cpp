/*
 * Implements the three grids of the criteria screen on a common base. Each grid gives a Layout of
 * element ids, height ratios and column captions with widths, from which the base builds a header
 * table and a body table. Add appends a row of controls whose events send commands, carrying the
 * row number, back to ExecuteCommand. Highlights and change flags go to modCriteriaMtn's shared
 * state, and the count and detail methods read the rows back.
 */
#include "pages/admin/criteria/criteria_grids.h"

#include <cmath>

#include "pages/admin/criteria/mod_criteria_mtn.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::admin {

using toolkit::grids::CellSpec;
namespace modStdUI = toolkit::modStdUI;

namespace {

// Every row repeats the same control ids, so a control is looked up within its row through Field.
BStr InputCell(BStrView id) { return u"<input id=" + BStr(id) + u"></input>"; }
BStr SelectCell(BStrView id) { return u"<select id=" + BStr(id) + u"></select>"; }

// Looks the id up in the document that owns the command element and raises error 424 when either
// is missing.
dom::ElementPtr PageElement(const dom::ElementPtr& eec, BStrView id) {
  auto doc = eec ? eec->OwnerDocument() : nullptr;
  auto element = doc ? doc->GetElementById(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

// The box of an Add that failed in Factors or Scores: description then source, OK, no icon.
void ShowAddError(const ComError& error) {
  ui::MessageBox(ui::GetActiveWindow(), error.Description() + error.Source(), u"", ui::MB_OK);
}

}  // namespace

// ---- what the three share ----

BStr CriteriaGrid::BodyHeight(std::int32_t pageHeight, double p, double q, BStrView pText, BStrView qText) {
  // Both shares of the page height are rounded to whole pixels, and the larger one's text wins,
  // with ties going to qText. At height 5 with 0.92 and 0.81 they are 5 and 4, giving "92%". At
  // height 1 both are 1, giving "81%".
  const double a = std::nearbyint(pageHeight * p);
  const double b = std::nearbyint(pageHeight * q);
  return BStr(a > b ? pText : qText);
}

bool CriteriaGrid::BuildHeader(const dom::ElementPtr& oGEC, const dom::ElementPtr& headerContainer) {
  ResetRowNumbers();
  const auto& layout = GridLayout();
  return BuildHeaderWith([&] {
    KeepCommandElement(oGEC);
    headerTable_ = PlaceHeaderTable(headerContainer, layout.headerTableId);
    auto block = PageElement(oGEC, layout.headerBlock);
    block->SetStyle(u"height", u"18px");
    block->SetStyle(u"display", u"");
    BuildHeaderRow(headerTable_, layout.header, false, true);
  });
}

bool CriteriaGrid::BuildUI(const dom::ElementPtr& oGEC, const dom::ElementPtr& bodyContainer) {
  ResetRowNumbers();
  const auto& layout = GridLayout();
  return BuildBodyWith(
      [&] {
        KeepCommandElement(oGEC);
        bodyTable_ = PlaceBodyTable(bodyContainer);
        // With a fixed table layout, column widths come from the first row instead of from the
        // content.
        bodyTable_->SetStyle(u"tableLayout", u"fixed");
        bodyTable_->SetId(layout.bodyTableId);
        auto block = PageElement(oGEC, layout.bodyBlock);
        block->SetStyle(u"display", u"none");
        // The height text comes from the client height that the class tab stored; it is set while
        // the block is hidden.
        block->SetStyle(u"height", BodyHeight(modCriteriaMtn::State().PageClientHeight, layout.p, layout.q,
                                              layout.pText, layout.qText));
        block->SetStyle(u"display", u"");
      },
      true);
}

void CriteriaGrid::ClearTable() {
  // Only numbered rows are removed, and only once the UI is built; the header table stays.
  if (IsUIBuilt()) DeleteNumberedRows();
}

void CriteriaGrid::ShowCommandError(const ComError& error) {
  ui::MessageBox(ui::GetActiveWindow(), ToText(error.Number()) + error.Description(), u"", ui::MB_OK);
}

void CriteriaGrid::CheckNumber(const dom::ElementPtr& control, BStrView title) {
  // The test uses the trimmed text, but a passing value is left as typed, so " 12 " passes
  // unchanged. An empty entry gives "Must enter a value!" and "abc" gives "Value must be
  // numerical."; either way the control is reset to "0" and its text selected.
  const BStr value = vb::Trim(control->Value());
  if (value.empty()) {
    ShowMessage(u"Must enter a value!", title);
  } else if (!vb::IsNumeric(Variant(value))) {
    ShowMessage(u"Value must be numerical.", title);
  } else {
    return;
  }
  control->SetValue(u"0");
  FocusAndSelect(control);
}

void CriteriaGrid::FillSelect(const dom::ElementPtr& select, const std::vector<BStr>& list) {
  dom::ElementPtr target = select;
  if (list.empty()) RaiseError(9);  // a list never filled
  modStdUI::FillSelectOptions(target, list, 0, 1, true, Variant(), false);
}

// ---- ClassCroup ----

const CriteriaGrid::Layout& ClassCroup::GridLayout() const {
  static const Layout layout{u"ClassGroupHeaderScroll", u"ClassGroupScroll", u"ClassGroupHeaderTbl", u"ClassGroupTbl",
                             0.92, 0.81, u"92%", u"81%",
                             {{u"Class Group Code", u"20%"}, {u"Description", u"55%"}, {u"Good Risk Point", u"25%"}}};
  return layout;
}

void ClassCroup::Add(const BStr& ClassGroupCode, const BStr& Description, const BStr& GoodRiskPoint) {
  // Before BuildUI there is no body table, so no row is added.
  if (!IsUIBuilt()) return;
  try {
    // lastRow_ moves only once the row is complete, so after a failed Add the next Add gets the
    // same number.
    const std::int32_t n = lastRow_ + 1;
    auto row = AppendRow(n, {{u"", u"20%"}, {InputCell(u"lblDescription"), u"55%"},
                             {InputCell(u"lblGoodRiskPoint"), u"25%"}});
    // The first cell holds no control; the code is its text, under an id that lets Field find it.
    auto codeCell = row->Cells().at(0);
    codeCell->SetId(u"lblClassGroupCode");
    AttachRowCommand(row, u"HighliteRow", n);
    auto description = Field(row, u"lblDescription");
    auto point = Field(row, u"lblGoodRiskPoint");
    // Leaving the description refreshes the selection and leaving the point checks it; typing in
    // either marks the class groups changed.
    AttachBlurCommand(description, u"UpdateData", n);
    AttachBlurCommand(point, u"CheckRiskPoint", n);
    AttachInputCommand(description, u"DataChanged", n);
    AttachInputCommand(point, u"DataChanged", n);
    codeCell->SetInnerText(ClassGroupCode);
    description->SetValue(Description);
    point->SetValue(GoodRiskPoint);
    lastRow_ = n;
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

bool ClassCroup::ExecuteCommand(const BStr& command, const BStr& arguments) {
  // The names match those attached in Add. Each argument becomes a row index through RowIndexOf,
  // and an unknown command returns false.
  if (command == u"HighliteRow") {
    HighliteRow(RowIndexOf(arguments));
  } else if (command == u"UpdateData") {
    UpdateData(RowIndexOf(arguments));
  } else if (command == u"DataChanged") {
    const auto row = RowIndexOf(arguments);
    // The point is checked first, so a bad entry is already reset to "0" when the change is
    // recorded.
    CheckRiskPoint(row);
    UpdateData(row);
    modCriteriaMtn::State().ClassGroupsChanged = true;
  } else if (command == u"CheckRiskPoint") {
    CheckRiskPoint(RowIndexOf(arguments));
  } else {
    return false;
  }
  return true;
}

void ClassCroup::HighliteRow(std::int16_t RowIndex) {
  if (RowCount() == 0) return;
  try {
    MoveHighlightClasses(currentRow_, RowIndex);
    auto row = RowAt(RowIndex);
    selectedDescription_ = Field(row, u"lblDescription")->Value();
    selectedCode_ = Field(row, u"lblClassGroupCode")->InnerText();
    auto& state = modCriteriaMtn::State();
    state.SelectedClassGroupName = selectedDescription_;
    // The current row and the stored row change only when the row's values were read; the stored
    // row is highlighted again on the page's next load.
    currentRow_ = RowIndex;
    state.SelectedClassGroupRow = RowIndex;
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

void ClassCroup::UpdateData(std::int16_t row) {
  try {
    auto element = RowAt(row);
    // Only an edit in the highlighted row updates the selected description.
    if (element->ClassName() == toolkit::grids::kHighlightRowClass)
      selectedDescription_ = Field(element, u"lblDescription")->Value();
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

// Errors here are not caught, so they go back to the sender of the command.
void ClassCroup::CheckRiskPoint(std::int16_t row) { CheckNumber(Field(RowAt(row), u"lblGoodRiskPoint"), u"Class"); }

// A row counts when its code text is not empty; the text is not trimmed for this test.
std::int32_t ClassCroup::GetNoOfClass() const {
  std::int32_t count = 0;
  for (const auto& row : RowsById())
    if (row && !Field(row, u"lblClassGroupCode")->InnerText().empty()) ++count;
  return count;
}

void ClassCroup::GetClassDetails(std::vector<BStr>& codes, std::vector<BStr>& descriptions,
                                 std::vector<BStr>& goodRiskPoints) const {
  std::size_t k = 0;
  // Every existing row is stored, even one with an empty code, so k can pass GetNoOfClass; the
  // code is trimmed as it is read.
  for (const auto& row : RowsById()) {
    if (!row) continue;
    Store(codes, k, vb::Trim(Field(row, u"lblClassGroupCode")->InnerText()));
    Store(descriptions, k, Trimmed(row, u"lblDescription"));
    Store(goodRiskPoints, k, Trimmed(row, u"lblGoodRiskPoint"));
    ++k;
  }
}

// ---- Factors ----

const CriteriaGrid::Layout& Factors::GridLayout() const {
  static const Layout layout{u"FactorsHeaderScroll", u"FactorsScroll", u"FactorsHeaderTbl", u"FactorsTbl",
                             0.84, 0.74, u"84%", u"74%",
                             {{u"Factor", u"10%"}, {u"Description", u"45%"}, {u"Weight", u"12%"},
                              {u"Good Risk Score", u"20%"}, {u"IsActivated", u"13%"}}};
  return layout;
}

void Factors::Add(const BStr& Factor, const BStr& Description, const BStr& Weight, const BStr& RiskScore,
                  const BStr& IsActivated) {
  if (!IsUIBuilt()) return;
  try {
    const std::int32_t n = lastRow_ + 1;
    // The description is an input; weight, risk score and activation are selects.
    auto row = AppendRow(n, {{u"", u"10%"}, {InputCell(u"lblDescription"), u"45%"}, {SelectCell(u"selWeight"), u"12%"},
                             {SelectCell(u"selRiskScores"), u"20%"}, {SelectCell(u"selActivated"), u"13%"}});
    auto codeCell = row->Cells().at(0);
    codeCell->SetId(u"lblFactor");
    AttachRowCommand(row, u"HighliteRow", n);
    auto description = Field(row, u"lblDescription");
    auto weight = Field(row, u"selWeight");
    auto riskScore = Field(row, u"selRiskScores");
    auto activated = Field(row, u"selActivated");
    AttachBlurCommand(description, u"UpdateData", n);
    // A change in any of the four controls sends DataChanged; only the description also refreshes
    // the selection when left.
    for (const auto& control : {description, weight, riskScore, activated}) AttachInputCommand(control, u"DataChanged", n);
    const auto& state = modCriteriaMtn::State();
    // Each select is filled from its list in the shared state before it is given the row's value.
    FillSelect(weight, state.WeightList);
    FillSelect(riskScore, state.RiskScoreList);
    FillSelect(activated, state.ActivatedList);
    codeCell->SetInnerText(Factor);
    description->SetValue(Description);
    weight->SetValue(Weight);
    riskScore->SetValue(RiskScore);
    activated->SetValue(IsActivated);
    lastRow_ = n;
  } catch (const ComError& e) {
    ShowAddError(e);
  }
}

bool Factors::ExecuteCommand(const BStr& command, const BStr& arguments) {
  if (command == u"HighliteRow") {
    HighliteRow(RowIndexOf(arguments));
  } else if (command == u"UpdateData") {
    UpdateData(RowIndexOf(arguments));
  } else if (command == u"DataChanged") {
    // Unlike the class groups, no number is checked here.
    UpdateData(RowIndexOf(arguments));
    modCriteriaMtn::State().FactorsChanged = true;
  } else {
    return false;
  }
  return true;
}

void Factors::HighliteRow(std::int16_t RowIndex) {
  if (RowCount() == 0) return;
  try {
    MoveHighlightClasses(currentRow_, RowIndex);
    auto row = RowAt(RowIndex);
    selectedCode_ = Field(row, u"lblFactor")->InnerText();
    selectedDescription_ = Field(row, u"lblDescription")->Value();
    auto& state = modCriteriaMtn::State();
    state.SelectedFactorName = selectedDescription_;
    currentRow_ = RowIndex;
    state.SelectedFactorRow = RowIndex;
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

void Factors::UpdateData(std::int16_t row) {
  auto element = RowAt(row);
  if (element->ClassName() == toolkit::grids::kHighlightRowClass)
    selectedDescription_ = Field(element, u"lblDescription")->Value();
}

std::int32_t Factors::GetNoOfFactor() const {
  std::int32_t count = 0;
  for (const auto& row : RowsById())
    if (row && !Field(row, u"lblFactor")->InnerText().empty()) ++count;
  return count;
}

void Factors::GetFactorDetails(std::vector<BStr>& factors, std::vector<BStr>& descriptions,
                               std::vector<BStr>& weights, std::vector<BStr>& riskScores,
                               std::vector<BStr>& activated) const {
  std::size_t k = 0;
  // Every existing row is stored, even one with no factor text, so the arrays can hold more
  // entries than GetNoOfFactor counts.
  for (const auto& row : RowsById()) {
    if (!row) continue;
    Store(factors, k, vb::Trim(Field(row, u"lblFactor")->InnerText()));
    Store(descriptions, k, Trimmed(row, u"lblDescription"));
    Store(weights, k, Trimmed(row, u"selWeight"));
    Store(riskScores, k, Trimmed(row, u"selRiskScores"));
    Store(activated, k, Trimmed(row, u"selActivated"));
    ++k;
  }
}

// ---- Scores ----

const CriteriaGrid::Layout& Scores::GridLayout() const {
  static const Layout layout{u"ScoresHeaderScroll", u"ScoresScroll", u"ScoresHeaderTbl", u"ScoresTbl",
                             0.68, 0.58, u"68%", u"58%",
                             {{u"Operator", u"20%"}, {u"Value", u"8%"}, {u"Description", u"25%"}, {u"Score", u"8%"},
                              {u"Remark", u"15%"}, {u"Recommendation", u"25%"}}};
  return layout;
}

void Scores::Add(const BStr& Operator, const BStr& Value, const BStr& Description, const BStr& Score,
                 const BStr& Remark, const BStr& Recommend) {
  if (!IsUIBuilt()) return;
  try {
    const std::int32_t n = lastRow_ + 1;
    // Every column is a control: selects for operator and score, inputs for the rest.
    auto row = AppendRow(n, {{SelectCell(u"lblOperator"), u"20%"}, {InputCell(u"lblValue"), u"8%"},
                             {InputCell(u"lblDescription"), u"25%"}, {SelectCell(u"lblScore"), u"8%"},
                             {InputCell(u"lblRemark"), u"15%"}, {InputCell(u"lblRecommendation"), u"25%"}});
    AttachRowCommand(row, u"HighliteRow", n);
    auto op = Field(row, u"lblOperator");
    auto value = Field(row, u"lblValue");
    auto description = Field(row, u"lblDescription");
    auto score = Field(row, u"lblScore");
    auto remark = Field(row, u"lblRemark");
    auto recommendation = Field(row, u"lblRecommendation");
    // A change in any control sends DataChanged, which also checks the value; leaving the value
    // sends CheckValue.
    for (const auto& control : {op, value, description, score, remark, recommendation})
      AttachInputCommand(control, u"DataChanged", n);
    AttachBlurCommand(value, u"CheckValue", n);
    const auto& state = modCriteriaMtn::State();
    FillSelect(op, state.OperatorList);
    FillSelect(score, state.RiskScoreList);
    op->SetValue(Operator);
    value->SetValue(Value);
    description->SetValue(Description);
    score->SetValue(Score);
    remark->SetValue(Remark);
    recommendation->SetValue(Recommend);
    lastRow_ = n;
  } catch (const ComError& e) {
    ShowAddError(e);
  }
}

bool Scores::ExecuteCommand(const BStr& command, const BStr& arguments) {
  if (command == u"HighliteRow") {
    // The command keeps the name HighliteRow but goes to HighlightRow, which publishes no
    // selection to the shared state.
    HighlightRow(RowIndexOf(arguments));
  } else if (command == u"DataChanged") {
    CheckValue(RowIndexOf(arguments));
    modCriteriaMtn::State().ScoresChanged = true;
  } else if (command == u"CheckValue") {
    CheckValue(RowIndexOf(arguments));
  } else {
    return false;
  }
  return true;
}

void Scores::HighlightRow(std::int32_t RowIndex) {
  if (RowCount() == 0) return;
  try {
    MoveHighlightClasses(currentRow_, RowIndex);
    auto& link = modCriteriaMtn::State().ScoresDeleteLink;
    // Raises error 424 when the score page has not stored its delete link; the error is shown and
    // the current row stays as it was.
    if (!link) RaiseError(424);
    link->SetStyle(u"visibility", u"visible");
    currentRow_ = RowIndex;
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

void Scores::CheckValue(std::int16_t row) {
  try {
    CheckNumber(Field(RowAt(row), u"lblValue"), u"Scores");
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

// A row counts when its operator select has a value, read untrimmed.
std::int32_t Scores::GetNoOfScores() const {
  std::int32_t count = 0;
  for (const auto& row : RowsById())
    if (row && !Field(row, u"lblOperator")->Value().empty()) ++count;
  return count;
}

void Scores::GetScoreDetail(std::vector<BStr>& operators, std::vector<BStr>& values, std::vector<BStr>& descriptions,
                            std::vector<BStr>& scores, std::vector<BStr>& remarks,
                            std::vector<BStr>& recommendations) {
  // The rows the count takes: those that hold an operator, whatever their value.
  std::size_t k = 0;
  for (const auto& row : RowsById()) {
    // k runs only over the kept rows, so the arrays line up with GetNoOfScores in row order.
    if (!row || Field(row, u"lblOperator")->Value().empty()) continue;
    Store(operators, k, Trimmed(row, u"lblOperator"));
    Store(values, k, Trimmed(row, u"lblValue"));
    Store(descriptions, k, Trimmed(row, u"lblDescription"));
    Store(scores, k, Trimmed(row, u"lblScore"));
    Store(remarks, k, Trimmed(row, u"lblRemark"));
    Store(recommendations, k, Trimmed(row, u"lblRecommendation"));
    ++k;
  }
  // Reading the details also sets the current row to 0, so the next highlight moves the class from
  // row 0.
  currentRow_ = 0;
}

void Scores::Delete() {
  if (!IsUIBuilt() || RowCount() < 1) return;
  std::vector<std::vector<BStr>> kept;
  for (const auto& row : RowsById()) {
    // Every row except the highlighted one is kept; with no highlighted row, the table is rebuilt
    // as it was.
    if (!row || row->ClassName() == toolkit::grids::kHighlightRowClass) continue;
    kept.push_back({Field(row, u"lblOperator")->Value(), Trimmed(row, u"lblValue"), Trimmed(row, u"lblDescription"),
                    Trimmed(row, u"lblScore"), Trimmed(row, u"lblRemark"), Trimmed(row, u"lblRecommendation")});
  }
  // The kept rows go back through Add, so their controls and commands are made afresh.
  ClearTable();
  for (const auto& r : kept) Add(r[0], r[1], r[2], r[3], r[4], r[5]);
}

bool Scores::DuplicateValue() const {
  const auto rows = RowsById();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) continue;
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (!rows[j]) continue;
      // Two rows clash when their value texts match exactly and their operators are equal as whole
      // numbers. With value "5", operators "02" and "2" clash; values "5" and " 5" do not.
      if (Field(rows[i], u"lblValue")->Value() == Field(rows[j], u"lblValue")->Value() &&
          vb::CLng(Variant(Field(rows[i], u"lblOperator")->Value())) ==
              vb::CLng(Variant(Field(rows[j], u"lblOperator")->Value())))
        return true;
    }
  }
  return false;
}

}  // namespace pelmar::admin
