/*
 * Builds and drives the cover-note issuance history grid: a caption table with five sortable
 * links, a scrolling body table of numbered rows, and a single highlighted row. Build the head
 * before sorting, because ShowSortArrow and ResetCNHistSort do nothing until the caption table
 * exists. Build the body before AddCNHistDet, which adds rows only once the body table exists.
 * Clicks on the command element reach ExecuteCommand. It sends a caption command to SortTable with
 * that column's current direction, and a row command to HighlightRow. SortTable rebuilds the body
 * by clearing it and re-adding every row through AddCNHistDet, so sorted rows are formatted
 * exactly like fresh ones.
 */
#include "pages/cncontrol/grids/cn_issue.h"

#include <exception>

#include "pages/toolkit/server_calls.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::cncontrol::grids {

namespace {

// Image folder for the sort triangles, passed to both the caption builder and the arrow display.
constexpr char16_t kImages[] = u"Images/";

// The five sortable columns in body-cell order, so index i here, kBodyCells[i] and
// sortAscending_[i] all describe the same column. Each entry gives the caption cell id, caption
// text, marker image id, width, click command and sort kind. The widths add to 99%, leaving 1% for
// the blank body cell.
const std::vector<SortColumn>& Columns() {
  static const std::vector<SortColumn> columns = {
      {u"ttlCNICode", u"Issuance Code ", u"imgTriangle0", u"20%", u"CNICode_OnClicked", SortKind::Text},
      {u"ttlCNDate", u"Issuance Date  ", u"imgTriangle1", u"20%", u"CNIDate_OnClicked", SortKind::Date},
      {u"ttlCNSerialCode", u"Serial Code  ", u"imgTriangle2", u"20%", u"CNSerialCode_OnClicked", SortKind::Text},
      {u"ttlCNFrom", u"From  ", u"imgTriangle3", u"20%", u"CNFrom_OnClicked", SortKind::Number},
      {u"ttlCNTo", u"To  ", u"imgTriangle4", u"19%", u"CNTo_OnClicked", SortKind::Number},
  };
  return columns;
}

// The body cells: the five columns, then the blank one.
struct BodyCell {
  const char16_t* id;
  const char16_t* width;
};
// Indexes 0 to 4 match Columns(); index 5 is the trailing blank cell, which AddCNHistDet sets to
// empty text.
constexpr BodyCell kBodyCells[] = {{u"CoverNoteIssuanceCode", u"20%"}, {u"CNDate", u"20%"}, {u"CNSerialCode", u"20%"},
                                   {u"CNFrom", u"20%"},                {u"CNTo", u"19%"},   {u"Blank", u"1%"}};

}  // namespace

// Any exception thrown while building, including the RaiseError calls, is caught here and turns
// into a false return.
bool CNIssue::BuildCNHistHead(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont) {
  try {
    return BuildHeaderWith([&] {
      KeepCommandElement(objGEC);
      if (!objTableCont) RaiseError(424);
      auto document = objGEC->RequireDocument();
      // The caption table first: the head area is sized once it holds one.
      BuildCaptionTable(objTableCont, Columns(), kImages, RowCount());
      auto area = document->All(u"CNHistHead");
      if (!area) RaiseError(424);
      area->SetStyle(u"height", u"18px");
      area->SetStyle(u"display", u"");
      // After a fresh build, each column's first sort is ascending.
      sortAscending_.fill(true);
    });
  } catch (const std::exception&) {
    return false;
  }
}

bool CNIssue::BuildCNHistTable(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont) {
  try {
    return BuildBodyWith(
        [&] {
          // Row numbering restarts with every body build, so the first row added afterwards is
          // numbered 1.
          ResetRowNumbers();
          KeepCommandElement(objGEC);
          bodyTable_ = PlaceBodyTable(objTableCont);
          auto area = objGEC->RequireDocument()->All(u"CNHistScroll");
          if (!area) RaiseError(424);
          area->SetStyle(u"display", u"none");
          const double height = component_.CNIssueClientHeight;
          // The scroll area is hidden while its height changes, then shown again. For a client
          // height of 100, 42 > RoundHalfEven(29) = 29 gives "50%"; for a height of 0, 0 > 0 is
          // false and gives "39%".
          area->SetStyle(u"height", 0.42 * height > vb::RoundHalfEven(0.29 * height) ? u"50%" : u"39%");
          area->SetStyle(u"display", u"");
        },
        false);
  } catch (const std::exception&) {
    return false;
  }
}

void CNIssue::ClearCNTable() {
  // Rows are deleted only when a body exists and holds some; numbering and hasRows_ are reset in
  // every case.
  if (TableBuilt() && RowCount() > 0) DeleteNumberedRows();
  ResetRowNumbers();
  hasRows_ = false;
}

bool CNIssue::AddCNHistDet(const BStr& strCNICode, const BStr& strCNIDate, const BStr& strCNSerialCode,
                           const BStr& strCNFrom, const BStr& strCNTo) {
  if (!TableBuilt()) return false;
  Reporting([&] {
    // The new row's number follows the last one added, for example 4 after rows 1 to 3. It becomes
    // the row's command argument and, through lastRow_, the base for the next add.
    const std::int32_t n = LastRow() + 1;
    auto row = AppendRow(n, {});
    std::vector<dom::ElementPtr> cells;
    // Cells are inserted in kBodyCells order, so cells[i] below is the cell for column i.
    for (const auto& column : kBodyCells) {
      auto cell = row->InsertCell(-1);
      cell->SetId(column.id);
      cell->SetAttribute(u"width", column.width);
      cells.push_back(cell);
    }
    cells[5]->SetInnerText(u"");
    AttachRowCommand(row, u"Row_OnClicked", n);
    cells[0]->SetInnerText(strCNICode);
    // A text that reads as a date is rewritten as "dd-MMM-yyyy"; any other text is shown as it
    // came.
    cells[1]->SetInnerText(vb::IsDate(Variant(strCNIDate)) ? vb::Format(Variant::Date(vb::CDate(Variant(strCNIDate))), u"dd-MMM-yyyy")
                                                           : strCNIDate);
    cells[2]->SetInnerText(strCNSerialCode);
    cells[3]->SetInnerText(strCNFrom);
    cells[4]->SetInnerText(strCNTo);
    hasRows_ = true;
    lastRow_ = n;
  });
  // Returns false whether or not a row was added.
  return false;
}

void CNIssue::ResetCNHistSort() {
  if (!HeadBuilt()) return;
  HideSortArrows(Columns());
  sortAscending_.fill(true);
}

bool CNIssue::ExecuteCommand(const BStr& command, const BStr& arguments) {
  return RunSortOrRowCommand(
      Columns(), command, arguments, [this](std::size_t i) { SortTable(i, sortAscending_[i]); },
      [this](std::int16_t row) { HighlightRow(row); });
}

void CNIssue::SortTable(std::size_t column, bool ascending) {
  // Needs a built body and at least two rows; otherwise nothing changes and the direction flags
  // stay as they are.
  if (!TableBuilt() || !hasRows_ || RowCount() < 2) return;
  Reporting([&] {
    const auto& columns = Columns();
    std::array<std::vector<BStr>, 5> texts;
    std::array<std::vector<SortValue>, 5> keys;
    for (std::size_t c = 0; c < 5; ++c) {
      texts[c] = ColumnTexts(kBodyCells[c].id);
      // Each column's cell texts are read by cell id and turned into keys of that column's kind.
      // The row order is worked out from the clicked column's keys only.
      for (const auto& text : texts[c]) keys[c].push_back(SortKeyOf(columns[c].kind, text));
    }
    auto order = SortedOrder(keys[column], columns[column].kind, ascending);
    // The body is emptied before re-adding. The rows come back with numbers 1, 2, … in sorted
    // order, and AddCNHistDet applies its date formatting again.
    ClearCNTable();
    for (std::size_t position : order) {
      AddCNHistDet(keys[0][position].text, DateKeyText(keys[1][position].value), keys[2][position].text,
                   NumberKeyText(keys[3][position].value), NumberKeyText(keys[4][position].value));
    }
    // Runs after the rows are rebuilt, and flips the direction flags through ShowSortArrow.
    ShowSortArrow(column, ascending);
  });
}

void CNIssue::ShowSortArrow(std::size_t column, bool ascending) {
  if (!HeadBuilt()) return;
  ShowSortArrowOf(Columns(), column, ascending, kImages);
  // All five flags flip together. After an ascending sort on any column, every column's next sort
  // is descending.
  for (bool& flag : sortAscending_) flag = !flag;
}

void CNIssue::HighlightRow(std::int16_t row) {
  // The old and the new row numbers both go to MoveHighlightClasses before the new one is stored.
  // A stored value of 0 is the starting state.
  MoveHighlightClasses(selectedRow_, row);
  selectedRow_ = row;
}

}  // namespace pelmar::cncontrol::grids
