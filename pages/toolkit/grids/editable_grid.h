#pragma once
// The editable tables of the entry pages: what the claims, extended-cover and named-person grids
// share on top of GridBase. Rows are numbered from 0 (a row's number is its index); the grid reaches
// its page component through a GridHost (the delete link, system parameters, the entry state).
#include <cstdint>
#include <memory>
#include <vector>

#include "pages/toolkit/grids/grid_base.h"
#include "pages/toolkit/grids/grid_host.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::grids {

// An amount as the grids show it: rounded to decimals (0 or 2), "," grouping, leading zero.
// A text that is no number raises a type mismatch (13).
BStr AmountText(const BStr& value, int decimals);

class EditableGrid : public GridBase {
 public:
  ~EditableGrid() override;

  // Handles a click of the command element: runs every command of its text. Always False. An
  // error is shown with the page error box and ends the handling of that click.
  bool EEC_onclick() { return RunCommands(); }

  // Removes every body row; LastRow becomes -1 and HighlightedRow 0.
  void ClearTable();
  // Removes the highlighted row (the first row when none is highlighted) by rebuilding the body
  // with the rows that remain.
  void RemoveRow();

  // Read-only view of the grid's state (for the hosting page and tests).
  std::int32_t HighlightedRow() const { return highlightedRow_; }

 protected:
  EditableGrid(GridHost& host, GridKind kind);

  // ---- what each class gives ----
  virtual BStr KeyField() const = 0;
  // The kept values of a row for the rebuild of RemoveRow, and its re-adding.
  struct KeptRow {
    std::vector<BStr> values;
    bool flag = false;        // ExtCover: the user-premium flag; Driver: a read-only row
    bool displayRow = false;  // ExtCover: a display row
    BStr method;              // ExtCover: the method worked back from the field states
  };
  virtual KeptRow KeepRow(const dom::ElementPtr& row, std::int32_t index) = 0;
  virtual void AddKeptRow(const KeptRow& kept) = 0;

  // ---- shared steps ----
  // No rows: LastRow -1, HighlightedRow 0.
  void ResetRows() {
    ResetRowNumbers();
    highlightedRow_ = 0;
  }
  // Class changes of a highlight: the row highlighted before gets its parity class again, row R
  // gets "clsHighliteRow". The caller shows or hides the delete link, then SetHighlighted(R).
  void MoveHighlight(std::int32_t row) { MoveHighlightClasses(highlightedRow_, row); }
  // The highlight command of a grid whose rows are read-only when their key field is: highlights
  // the row and shows the delete link unless the row's key field is read-only. Errors are shown,
  // not raised.
  void HighlightKeyedRow(std::int16_t row);
  void SetHighlighted(std::int32_t row) { highlightedRow_ = row; }
  // Shows ("visible") or hides ("hidden") the page's delete link of this grid.
  void ShowDeleteLink(bool visible);
  // Rows whose key field, trimmed, is not empty.
  std::int32_t CountKeyedRows() const;
  // The rows counted by CountKeyedRows, in index order.
  std::vector<dom::ElementPtr> KeyedRows() const;
  // A system parameter's value through the component's toolkit state.
  BStr SysParameter(std::int32_t code);

  GridHost& host_;
  GridKind kind_;
  std::int32_t highlightedRow_ = 0;
};

}  // namespace pelmar::toolkit::grids
