/*
 * Builds and runs the editable detail grids of two code-master pages. CodeMasterGrid draws a
 * header table and a scrolling body table from the Layout each page returns, appends rows of INPUT
 * and SELECT controls, and sends their click, input and blur commands back through ExecuteCommand.
 * Rows are numbered from 1 up to lastRow_; a click highlights one row (currentRow_) and shows the
 * delete link, and DeleteHighlighted removes every highlighted row. StoreRows and SaveRows read
 * the controls back into caller arrays, one per control column in ControlIds order, and
 * GridDetailText joins such columns into one string that GridDetailColumns splits again. CDMExDet
 * and CDMShort supply the layouts and the row checks.
 */
#include "pages/codemaster/grids/cdm_grid.h"

#include <algorithm>
#include <map>

#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/vb.h"

namespace pelmar::codemaster {

using toolkit::grids::CellSpec;
using toolkit::grids::kHighlightRowClass;

namespace {

// Looks the id up in the document that owns gec; a null gec, a missing document or a missing
// element all end in Object required (424), so callers never get null.
dom::ElementPtr PageElement(const dom::ElementPtr& gec, BStrView id) {
  auto doc = gec ? gec->OwnerDocument() : nullptr;
  auto element = doc ? doc->GetElementById(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

// A control found by FindFields; Object required (424) when the row has none, as Field raises.
const dom::ElementPtr& Required(const dom::ElementPtr& control) {
  if (!control) RaiseError(424);
  return control;
}

// Changes nothing when the page has no delete link stored in the shared values.
void SetDeleteLink(BStrView visibility) {
  if (auto& link = modCodeMaster::Values().GridDeleteLink) link->SetStyle(u"visibility", BStr(visibility));
}

}  // namespace

// Columns are separated by U+FFFE and the values inside one column by U+FFFD; e.g. {{A,B},{1,2}}
// gives "A U+FFFD B U+FFFE 1 U+FFFD 2" (without spaces). Rows only decides the empty case: zero or
// fewer rows yields an empty string even when columns hold values.
BStr GridDetailText(const std::vector<std::vector<BStr>>& columns, std::int32_t rows) {
  if (rows <= 0) return u"";
  BStr text;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c) text += u"\uFFFE";
    for (std::size_t i = 0; i < columns[c].size(); ++i) {
      if (i) text += u"\uFFFD";
      text += columns[c][i];
    }
  }
  return text;
}

// Takes count fields from index first and splits each on U+FFFD. The fields must already have been
// split on U+FFFE. A field past the end raises Subscript out of range (9) instead of giving a
// short result.
std::vector<std::vector<BStr>> GridDetailColumns(const std::vector<BStr>& fields, std::size_t first, std::size_t count) {
  std::vector<std::vector<BStr>> columns;
  for (std::size_t c = 0; c < count; ++c) {
    if (first + c >= fields.size()) RaiseError(9);
    columns.push_back(toolkit::modStdFunc::Split(fields[first + c], u"\uFFFD"));
  }
  return columns;
}

// ---- building ----

bool CodeMasterGrid::BuildHead(const dom::ElementPtr& gec, const dom::ElementPtr& container) {
  // The head block is shown 18px high. Each header cell is taken out of the tab order; cells with
  // a caption do not wrap, and columns marked middle are centred.
  const Layout& layout = GridLayout();
  try {
    return BuildHeaderWith([&] {
      KeepCommandElement(gec);
      headerTable_ = PlaceHeaderTable(container, u"");
      headerTable_->SetAttribute(u"width", layout.tableWidth);
      auto block = PageElement(gec, layout.headBlock);
      block->SetStyle(u"height", u"18px");
      block->SetStyle(u"display", u"");
      std::vector<CellSpec> cells;
      for (const Column& c : layout.columns) cells.push_back({c.caption, c.headWidth, c.padLeft, c.padRight});
      auto row = BuildHeaderRow(headerTable_, cells, false, false);
      auto rowCells = row->Cells();
      for (std::size_t i = 0; i < rowCells.size() && i < layout.columns.size(); ++i) {
        rowCells[i]->SetTabIndex(-1);
        if (!layout.columns[i].caption.empty()) rowCells[i]->SetAttribute(u"noWrap", u"true");
        if (layout.columns[i].middle) rowCells[i]->SetAttribute(u"align", u"middle");
      }
    });
  } catch (const std::exception&) {
    // On failure the kept command element and the header table are dropped, so the grid is left
    // with no half-built header.
    eec_.reset();
    headerTable_.reset();
    return false;
  }
}

// Row numbering starts again before the body is built, so the first AddRow after a rebuild numbers
// its row from the start.
bool CodeMasterGrid::BuildTable(const dom::ElementPtr& gec, const dom::ElementPtr& container) {
  const Layout& layout = GridLayout();
  ResetRowNumbers();
  try {
    return BuildBodyWith(
        [&] {
          KeepCommandElement(gec);
          bodyTable_ = PlaceBodyTable(container);
          bodyTable_->SetAttribute(u"width", layout.tableWidth);
          auto block = PageElement(gec, layout.bodyBlock);
          // The block is hidden while its height changes, then shown again.
          block->SetStyle(u"display", u"none");
          block->SetStyle(u"height", layout.bodyHeight);
          block->SetStyle(u"display", u"");
        },
        true);
  } catch (const std::exception&) {
    eec_.reset();
    bodyTable_.reset();
    return false;
  }
}

// Only columns that have a control id count, in layout order; index c here is array c in StoreRows
// and SaveRows and value c in AddRow.
std::vector<BStrView> CodeMasterGrid::ControlIds() const {
  std::vector<BStrView> ids;
  for (const Column& c : GridLayout().columns)
    if (!c.control.empty()) ids.push_back(c.control);
  return ids;
}

// ---- rows ----

void CodeMasterGrid::AddRow(const std::vector<BStr>& values) {
  // Rows can only be added after BuildTable has succeeded.
  if (!TableBuilt()) return;
  const Layout& layout = GridLayout();
  const std::size_t rowsBefore = BodyRowCount();
  try {
    // The new row takes the number after lastRow_. lastRow_ and hasRows_ change only once the
    // whole row is built, so a failed add uses the same number again.
    const std::int32_t n = lastRow_ + 1;
    std::vector<CellSpec> cells;
    bool firstInput = true;
    for (const Column& c : layout.columns) {
      BStr html;
      const BStr style = c.style.empty() ? BStr() : u" style=\"" + c.style + u"\"";
      // Columns with no control, such as the narrow edge columns, get an empty cell.
      if (c.control.empty()) {
        html = u"";
      } else if (c.select) {
        html = u"<SELECT id=" + c.control + style + u"></SELECT>";
      } else {
        html = u"<INPUT id=" + c.control + style + u">";
        // With closeInputs set, only the first INPUT of the row gets a closing tag.
        if (layout.closeInputs && firstInput) html += u"</INPUT>";
        firstInput = false;
      }
      cells.push_back({html, c.bodyWidth, c.padLeft, c.padRight});
    }
    auto row = AppendRow(n, cells);
    AttachRowCommand(row, u"Row_OnClicked", n);
    // The row's controls found once, before their lists are filled (a search past a filled list
    // goes over every option).
    const std::vector<BStrView> ids = ControlIds();
    std::vector<dom::ElementPtr> controls(ids.size());
    FindFields(row, ids, controls);
    auto control = [&](BStrView id) {
      const auto at = std::find(ids.begin(), ids.end(), id);
      // Ids outside ControlIds fall back to Field; an id in the list but not found in the row
      // raises 424.
      return at == ids.end() ? Field(row, id) : Required(controls[static_cast<std::size_t>(at - ids.begin())]);
    };
    for (const auto& c : controls) AttachInputCommand(Required(c), u"DataChanged", n);
    AttachBlurCommand(control(layout.checked), u"CheckValue", n);
    for (const Column& c : layout.columns) {
      if (!c.select) continue;
      const std::vector<BStr>& list = modCodeMaster::Values().*(c.list);
      // Each SELECT column needs its list in the shared values filled before any row is added; an
      // empty list raises 9, and the catch below removes the half-built row.
      if (list.empty()) RaiseError(9);  // a list never filled
      dom::ElementPtr select = control(c.control);
      toolkit::modStdUI::FillSelectOptions(select, list, 0, 1, true, Variant(), false);
    }
    // Values are matched to controls by position; extra values are ignored and missing ones leave
    // the control empty.
    for (std::size_t i = 0; i < ids.size() && i < values.size(); ++i) Required(controls[i])->SetValue(values[i]);
    hasRows_ = true;
    lastRow_ = n;
  } catch (const std::exception& e) {
    // The row appended so far goes again: the table shows the rows RowCount numbers.
    while (bodyTable_->Rows().size() > rowsBefore) bodyTable_->DeleteRow(-1);
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

// DeleteNumberedRows removes the rows and hasRows_ is cleared.
void CodeMasterGrid::Clear() {
  if (!TableBuilt() || RowCount() == 0) return;
  DeleteNumberedRows();
  hasRows_ = false;
}

void CodeMasterGrid::DeleteHighlighted() {
  if (!hasRows_) return;
  try {
    auto rows = bodyTable_->Rows();
    // Walks from the last row to the first so that a deletion never shifts a row still to be
    // checked; lastRow_ falls by one for each row removed.
    for (std::size_t i = rows.size(); i-- > 0;) {
      if (rows[i]->ClassName() == kHighlightRowClass) {
        bodyTable_->DeleteRow(static_cast<std::int32_t>(i));
        --lastRow_;
      }
    }
    SetDeleteLink(u"hidden");
  } catch (const std::exception&) {
  }
}

// Skips highlighted rows and packs the rest together. E.g. three rows with row 2 highlighted leave
// rows 1 and 3 at indexes 0 and 1, and each array gets size 2. Errors are swallowed, which leaves
// the arrays as far as they were filled.
void CodeMasterGrid::StoreRows(const std::vector<std::vector<BStr>*>& arrays) {
  try {
    const std::int32_t count = RowCount();
    for (auto* a : arrays) a->assign(static_cast<std::size_t>(count > 0 ? count : 0), BStr());
    const std::vector<BStrView> ids = ControlIds();
    std::vector<dom::ElementPtr> controls(ids.size());
    auto rows = bodyTable_->Rows();
    std::size_t k = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
      // Numbers beyond the rows the table really has are skipped.
      if (static_cast<std::size_t>(i) > rows.size()) continue;
      const auto& row = rows[static_cast<std::size_t>(i - 1)];
      if (row->ClassName() == kHighlightRowClass) continue;
      FindFields(row, ids, controls);
      for (std::size_t c = 0; c < arrays.size(); ++c) (*arrays[c])[k] = Required(controls.at(c))->Value();
      ++k;
    }
    // When every row was skipped, each array still keeps one empty entry.
    for (auto* a : arrays) a->resize(k ? k : 1);
    currentRow_ = 0;
  } catch (const std::exception&) {
  }
}

// Unlike StoreRows, highlighted rows are kept and each row stays at its own index; arrays get one
// empty entry when RowCount is zero or less.
void CodeMasterGrid::SaveRows(const std::vector<std::vector<BStr>*>& arrays) const {
  try {
    const std::int32_t count = RowCount();
    for (auto* a : arrays) a->assign(static_cast<std::size_t>(count > 0 ? count : 1), BStr());
    const std::vector<BStrView> ids = ControlIds();
    std::vector<dom::ElementPtr> controls(ids.size());
    auto rows = bodyTable_->Rows();
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(count); ++i) {
      FindFields(rows[i], ids, controls);
      for (std::size_t c = 0; c < arrays.size(); ++c) (*arrays[c])[i] = Required(controls.at(c))->Value();
    }
  } catch (const std::exception&) {
  }
}

// Counts the rows that are not highlighted, capped at CountRows.
std::int32_t CodeMasterGrid::RowsKeptByDelete() const {
  std::int32_t kept = 0;
  for (const auto& row : BodyTable()->Rows())
    if (row->ClassName() != toolkit::grids::kHighlightRowClass) ++kept;
  return std::min(kept, CountRows());
}

// The smaller of the real body rows and RowCount, with a negative RowCount taken as 0. It is 0
// when there is no body table or the count fails.
std::int32_t CodeMasterGrid::CountRows() const {
  try {
    const std::size_t rows = bodyTable_ ? bodyTable_->Rows().size() : 0;
    const std::int32_t count = RowCount();
    return static_cast<std::int32_t>(std::min<std::size_t>(rows, static_cast<std::size_t>(count > 0 ? count : 0)));
  } catch (const std::exception&) {
    return 0;
  }
}

bool CodeMasterGrid::Duplicate() {
  const Layout& layout = GridLayout();
  try {
    // Each row's key read once; the first equal pair in (i, j) order is the smallest i whose key
    // comes again, with the next row holding it.
    const std::int32_t count = CountRows();
    auto rows = bodyTable_->Rows();
    // Maps each key pair to the index where it first appeared and the index where it came again
    // (-1 until then).
    std::map<std::pair<BStr, BStr>, std::pair<std::int32_t, std::int32_t>> seen;  // first, second
    std::int32_t bestI = -1, bestJ = -1;
    const BStrView keyIds[] = {layout.key1, layout.key2};
    dom::ElementPtr keys[2];
    for (std::int32_t i = 0; i < count; ++i) {
      const auto& row = rows[static_cast<std::size_t>(i)];
      FindFields(row, keyIds, keys);
      auto key = std::make_pair(Required(keys[0])->Value(), Required(keys[1])->Value());
      auto [it, fresh] = seen.try_emplace(std::move(key), i, -1);
      // Only the first repeat of a key is recorded. E.g. keys A,B,A,B: at i=2, A gives (0,2); at
      // i=3, B gives (1,3), which loses because 1 > 0, so the pair shown is rows 0 and 2.
      if (!fresh && it->second.second < 0) {
        it->second.second = i;
        if (bestI < 0 || it->second.first < bestI) {
          bestI = it->second.first;
          bestJ = i;
        }
      }
    }
    if (bestI < 0) return false;
    ShowMessage(u"Duplicate Key Fields Found!", u"Invalid Selection");
    // Only layouts with focusLaterDuplicate move focus, to key1 of the later row of the pair.
    if (layout.focusLaterDuplicate) FocusAndSelect(Field(rows[static_cast<std::size_t>(bestJ)], layout.key1));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- commands ----

bool CodeMasterGrid::ExecuteCommand(const BStr& command, const BStr& arguments) {
  // Arguments carry the row number given when the command was attached in AddRow. Unknown commands
  // return false so the caller can handle them.
  if (command == u"Row_OnClicked") {
    HighlightRow(RowIndexOf(arguments));
  } else if (command == u"DataChanged") {
    CheckRowValue(RowIndexOf(arguments));
    // Any edit marks the grid data as changed in the shared values, whatever the check returns.
    modCodeMaster::Values().GridDataChanged = true;
  } else if (command == u"CheckValue") {
    CheckRowValue(RowIndexOf(arguments));
  } else {
    return false;
  }
  return true;
}

void CodeMasterGrid::HighlightRow(std::int16_t row) {
  // The old highlight is replaced by its odd or even row class when it is still within lastRow_.
  // With no row highlighted yet (0), row 1 is set back to the odd class.
  if (currentRow_ != row && currentRow_ <= lastRow_) {
    if (currentRow_ != 0)
      RowAt(currentRow_)->SetClassName(ParityClassOf(currentRow_));
    else
      RowAt(1)->SetClassName(toolkit::grids::kOddRowClass);
  }
  RowAt(row)->SetClassName(kHighlightRowClass);
  SetDeleteLink(u"visible");
  currentRow_ = row;
}

// ---- CDMExDet ----

const CodeMasterGrid::Layout& CDMExDet::GridLayout() const {
  // The two edge columns have no control. The two SELECT columns are filled from the class code
  // and motor cover lists, so ControlIds gives CMClassCode, CMCoverCode, CMPercent, CMPremium,
  // CMMinimumPremium, CMClauseCode, in that order.
  static const Layout layout{
      u"CMDetHead",
      u"CMDetScroll",
      u"50%",
      u"100%",
      {{u"", u"3%", u"3%", u"", false, u"", u"", u"", false, nullptr},
       {u"Motor Class Code", u"30%", u"30%", u"CMClassCode", true, u"", u"", u"", false, &CodeMasterValues::ClassCodeList},
       {u"Motor Cover Code", u"18%", u"18%", u"CMCoverCode", true, u"width:100%", u"", u"", false,
        &CodeMasterValues::MotorCoverList},
       {u"Percentage", u"12%", u"12%", u"CMPercent", false, u"text-align:right", u"", u"", true},
       {u"Premium", u"12%", u"12%", u"CMPremium", false, u"behavior:url('Behaviors\\EntryCur.htc'); text-align:right", u"",
        u"", true},
       {u"MinPremium", u"12%", u"12%", u"CMMinimumPremium", false,
        u"behavior:url('Behaviors\\EntryCur.htc'); text-align:right", u"", u"", true},
       {u"ClauseCode", u"10%", u"10%", u"CMClauseCode", false, u"width:100%", u"", u"", true},
       {u"", u"3%", u"3%", u"", false, u"", u"", u"", false, nullptr}},
      u"CMPercent",
      u"CMClassCode",
      u"CMCoverCode",
      false,
      false};
  return layout;
}

bool CDMExDet::CheckRowValue(std::int16_t row) {
  try {
    auto percent = Control(row, u"CMPercent");
    // The percentage is trimmed before the numeric test, so " 12.5 " passes. Text such as "abc" is
    // set to "0" and selected.
    if (vb::IsNumeric(Variant(vb::Trim(percent->Value())))) return true;
    ShowMessage(u"Value must be numerical.", u"Invalid Data");
    percent->SetValue(u"0");
    FocusAndSelect(percent);
    return false;
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

bool CDMExDet::CheckRows(std::int16_t row) {
  try {
    static constexpr BStrView ids[] = {u"CMClassCode", u"CMCoverCode"};
    static constexpr BStrView texts[] = {u"Please select a Class!", u"Please select a Cover!"};
    dom::ElementPtr selects[2];
    FindFields(RowAt(row), ids, selects);
    // The class is checked before the cover, and focus goes to the first empty SELECT.
    for (std::size_t i = 0; i < 2; ++i) {
      const auto& select = Required(selects[i]);
      if (!select->Value().empty()) continue;
      ShowMessage(texts[i], u"Invalid Selection");
      select->Focus();
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

// ---- CDMShort ----

const CodeMasterGrid::Layout& CDMShort::GridLayout() const {
  // ControlIds order here is lblDuration, lblDuraUOM, lblRate, which is the order of the arrays
  // given to StoreRows and SaveRows.
  static const Layout layout{
      u"DetHead",
      u"DetScroll",
      u"71%",
      u"70%",
      {{u"Duration", u"18%", u"17%", u"lblDuration", false, u"behavior: url('Behaviors\\EntryNumber.htc')", u"5%", u""},
       {u"Duration UOM", u"18%", u"17%", u"lblDuraUOM", true, u"width:100%", u"", u"", false,
        &CodeMasterValues::DurationUOMList},
       {u"Rate", u"18%", u"17%", u"lblRate", false, u"text-align:right", u"", u"5%"}},
      u"lblRate",
      u"lblDuration",
      u"lblDuraUOM",
      true,
      true};
  return layout;
}

bool CDMShort::CheckRowValue(std::int16_t row) {
  try {
    auto duration = Control(row, u"lblDuration");
    // An empty duration stops the check before the rate is looked at.
    if (duration->Value().empty()) {
      ShowMessage(u"Please enter a Duration!", u"Invalid Data");
      duration->Focus();
      return false;
    }
    auto rate = Control(row, u"lblRate");
    if (vb::IsNumeric(Variant(vb::Trim(rate->Value())))) return true;
    ShowMessage(u"Value must be numerical.", u"Invalid Data");
    rate->SetValue(u"0");
    FocusAndSelect(rate);
    return false;
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

// The unit of measure is checked apart from CheckRowValue; only an empty SELECT fails.
bool CDMShort::CheckDuraUOM(std::int16_t row) {
  try {
    auto uom = Control(row, u"lblDuraUOM");
    if (!uom->Value().empty()) return true;
    ShowMessage(u"Please select Duration UOM!", u"Invalid Selection");
    uom->Focus();
    return false;
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

}  // namespace pelmar::codemaster
