/*
 * Shared behaviour of the editable grids: moving the highlight together with the delete link,
 * removing a row by rebuilding the body from kept rows, and finding rows whose key field is
 * filled. The base is built with first row 0, so row numbers equal table positions and LastRow
 * starts at -1.
 */
#include "pages/toolkit/grids/editable_grid.h"

#include "pages/toolkit/server_calls.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::toolkit::grids {

BStr AmountText(const BStr& value, int decimals) { return vb::FormatNumber(Variant(value), decimals, -1, 0, -1); }

EditableGrid::EditableGrid(GridHost& host, GridKind kind) : GridBase(0), host_(host), kind_(kind) {}

EditableGrid::~EditableGrid() = default;

void EditableGrid::HighlightKeyedRow(std::int16_t row) {
  try {
    MoveHighlight(row);
    // The delete link follows the highlighted row's key field. A read-only key hides the link, so
    // such a row cannot be removed through it.
    ShowDeleteLink(!Field(RowAt(row), KeyField())->ReadOnly());
    SetHighlighted(row);
  } catch (const ComError& e) {
    modStdUI::ShowErrorMessage(e);
  }
}

void EditableGrid::ShowDeleteLink(bool visible) {
  auto link = host_.Elements(kind_).deleteLink;
  // Raises 424 when the host gives no delete link for this grid kind.
  if (!link) RaiseError(424);
  link->SetStyle(u"visibility", visible ? u"visible" : u"hidden");
}

void EditableGrid::ClearTable() {
  if (!isUIBuilt_ || lastRow_ == -1) return;
  DeleteNumberedRows();
  ResetRows();
}

void EditableGrid::RemoveRow() {
  if (!isUIBuilt_) return;
  std::int32_t count = lastRow_ + 1;
  std::vector<KeptRow> kept(static_cast<std::size_t>(count < 0 ? 0 : count));
  std::int32_t removed = 0;
  for (std::int32_t i = 0; i <= lastRow_; ++i) {
    auto row = RowAt(i);
    // The highlighted row is the one skipped. When no row carries the highlight class, removed
    // stays 0 and row 0 is removed.
    if (row->ClassName() == kHighlightRowClass) {
      removed = i;
    } else {
      kept[static_cast<std::size_t>(i)] = KeepRow(row, i);
    }
  }
  // Each derived class re-adds the rows through AddKeptRow, which appends them again with fresh
  // consecutive numbers.
  ClearTable();
  for (std::int32_t i = 0; i < count; ++i) {
    if (i != removed) AddKeptRow(kept[static_cast<std::size_t>(i)]);
  }
}

std::vector<dom::ElementPtr> EditableGrid::KeyedRows() const {
  std::vector<dom::ElementPtr> rows;
  // RowsById leaves gaps empty, and these are skipped along with rows whose trimmed key is empty.
  // For example, rows 0 and 2 keyed with row 1 blank give two rows.
  for (const auto& row : RowsById()) {
    if (!row) continue;
    if (Trimmed(row, KeyField()).empty()) continue;
    rows.push_back(row);
  }
  return rows;
}

std::int32_t EditableGrid::CountKeyedRows() const { return static_cast<std::int32_t>(KeyedRows().size()); }

BStr EditableGrid::SysParameter(std::int32_t code) { return modStdUI::GetSysParameterValue(host_.Toolkit(), code); }

}  // namespace pelmar::toolkit::grids
