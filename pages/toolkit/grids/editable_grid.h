#pragma once
// The editable tables of the entry pages: what the claims, extended-cover and named-person grids
// share. A grid owns a header table and a body table that it builds inside two containers of the
// page, one body row per record. The row controls report clicks and edits by writing a command
// text into the page's command element "esExecuteCommand" and clicking it; the grid handles that
// click (EEC_onclick) and runs the commands.
//
// Command text: commands separated by "{#.#}"; each is its name, "{#+#}", then its arguments
// separated by "{#,#}": the id of the element that raised the event, then the row index, e.g.
// cmdHighliteRow{#+#}txtVEHNO{#,#}2.
#include <cstdint>
#include <memory>
#include <vector>

#include "pages/toolkit/grids/grid_host.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::grids {

inline constexpr char16_t kCommandSeparator[] = u"{#.#}";
inline constexpr char16_t kNameSeparator[] = u"{#+#}";
inline constexpr char16_t kArgumentSeparator[] = u"{#,#}";
inline constexpr char16_t kCommandElementId[] = u"esExecuteCommand";
inline constexpr char16_t kDataEntryBehaviour[] = u"./Behaviors/DataEntry.htc";

inline constexpr char16_t kOddRowClass[] = u"clsOddRow";
inline constexpr char16_t kEvenRowClass[] = u"clsEvenRow";
inline constexpr char16_t kHighlightRowClass[] = u"clsHighliteRow";

// The text a row control writes into the command element: name, "{#+#}", source id, "{#,#}", row.
BStr GridCommandText(BStrView command, BStrView sourceId, std::int32_t row);
// The script a row or input carries in its "onClicked" or "onInpChanged" attribute; the front end
// evaluates it when the event fires, which writes the command text and clicks the command element.
BStr GridCommandScript(BStrView command, std::int32_t row);
// "clsOddRow" for an even index (the first, third ... row), "clsEvenRow" for an odd one.
BStr RowParityClass(std::int32_t row);
// An amount as the grids show it: rounded to decimals (0 or 2), "," grouping, leading zero.
// A text that is no number raises a type mismatch (13).
BStr AmountText(const BStr& value, int decimals);

// One cell of a row or header: its markup (or, for a header, its caption), width and padding.
struct CellSpec {
  BStr content;
  BStr width;
  BStr paddingLeft{};
  BStr paddingRight{};
};

class EditableGrid {
 public:
  virtual ~EditableGrid();
  EditableGrid(const EditableGrid&) = delete;
  EditableGrid& operator=(const EditableGrid&) = delete;

  // Handles a click of the command element: runs every command of its text. Always False. An
  // error is shown with the page error box and ends the handling of that click.
  bool EEC_onclick();

  // Removes every body row; LastRow becomes -1 and HighlightedRow 0.
  void ClearTable();
  // Removes the highlighted row (the first row when none is highlighted) by rebuilding the body
  // with the rows that remain.
  void RemoveRow();

  // Read-only views of the grid's state (for the hosting page and tests).
  bool IsHeaderBuilt() const { return isHeaderBuilt_; }
  bool IsUIBuilt() const { return isUIBuilt_; }
  std::int32_t LastRow() const { return lastRow_; }
  std::int32_t HighlightedRow() const { return highlightedRow_; }
  const dom::ElementPtr& EEC() const { return eec_; }
  const dom::ElementPtr& HeaderTable() const { return headerTable_; }
  const dom::ElementPtr& BodyTable() const { return bodyTable_; }

 protected:
  EditableGrid(GridHost& host, GridKind kind);

  // ---- what each class gives ----
  virtual BStr RowPrefix() const = 0;
  virtual BStr KeyField() const = 0;
  // Runs one command; False when the name is none of the class's.
  virtual bool ExecuteCommand(const BStr& command, const BStr& arguments) = 0;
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
  // Runs the steps that build the header table: IsHeaderBuilt becomes True when they go through,
  // False when they raise; the error is raised again.
  template <class Steps>
  bool BuildHeaderWith(Steps steps) {
    try {
      steps();
      isHeaderBuilt_ = true;
      return true;
    } catch (const ComError&) {
      isHeaderBuilt_ = false;
      throw;
    }
  }
  // Runs the steps that build the body table: IsUIBuilt becomes True when they go through, False
  // when they raise; then the error is raised again (raise) or the answer is False.
  template <class Steps>
  bool BuildBodyWith(Steps steps, bool raise) {
    try {
      steps();
      isUIBuilt_ = true;
      return true;
    } catch (const ComError&) {
      isUIBuilt_ = false;
      if (raise) throw;
      return false;
    }
  }
  // Keeps oEEC as the command element, binding its click to EEC_onclick.
  void KeepCommandElement(const dom::ElementPtr& oEEC);
  // Creates a table through the command element's document and puts it inside the container,
  // whose text is emptied first.
  dom::ElementPtr PlaceTable(const dom::ElementPtr& container);
  // The header table in the container: class "clsEmbrossBorder", the id, cellSpacing "0", width
  // "100%".
  dom::ElementPtr PlaceHeaderTable(const dom::ElementPtr& container, BStrView id);
  // The body table in the container, with the settings of SetBodyTableStyle.
  dom::ElementPtr PlaceBodyTable(const dom::ElementPtr& container);
  // No rows: LastRow -1, HighlightedRow 0.
  void ResetRows() {
    lastRow_ = -1;
    highlightedRow_ = 0;
  }
  // The header row (class "clsNormHeader", id "Header") in the table head, one cell per spec.
  // With widthAsStyle the widths go into the cells' style, else into their width attribute.
  void BuildHeaderRow(const dom::ElementPtr& table, const std::vector<CellSpec>& cells, bool widthAsStyle,
                      bool noWrap);
  // The body table's settings: rules "rows", borderCollapse "collapse", width "100%", cellSpacing "0".
  static void SetBodyTableStyle(const dom::ElementPtr& table);
  // Appends a body row with the id of the prefix and index and its parity class, and one cell per
  // spec (innerHTML, width, padding).
  dom::ElementPtr AppendRow(std::int32_t index, const std::vector<CellSpec>& cells);
  // The row's DataEntry behaviour and its "onClicked" command; an input's "onInpChanged" command.
  static void AttachRowCommand(const dom::ElementPtr& row, BStrView command, std::int32_t index);
  static void AttachInputCommand(const dom::ElementPtr& input, BStrView command, std::int32_t index);
  // The element of a row by id; raises Object required (424) when the row has none.
  static dom::ElementPtr Field(const dom::ElementPtr& row, BStrView id);
  // The body row at a position; raises Object required (424) when there is none.
  dom::ElementPtr RowAt(std::int32_t index) const;
  // For every index from 0 to LastRow the body row whose id is the prefix and the index (ignoring
  // case; the first such row), or nullptr; found in one pass over the body rows.
  std::vector<dom::ElementPtr> RowsById() const;
  // The command's arguments split at "{#,#}", and argument 1 read as a 16-bit row index (a text
  // that is no number raises 13, a missing argument 9).
  static std::int16_t RowIndexOf(const BStr& arguments);
  // Class changes of a highlight: the row highlighted before gets its parity class again, row R
  // gets "clsHighliteRow". The caller shows or hides the delete link, then SetHighlighted(R).
  void MoveHighlight(std::int32_t row);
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
  // Writes a value at a position of a caller's array; raises 9 past its end.
  static void Store(std::vector<BStr>& array, std::size_t position, BStr value);
  // The trimmed value of a row's element.
  static BStr Trimmed(const dom::ElementPtr& row, BStrView id);
  // A system parameter's value through the component's toolkit state.
  BStr SysParameter(std::int32_t code);
  // A message box of the grid: exclamation icon, OK button.
  static void ShowMessage(BStrView text, BStrView title);
  // Focus and text selection of a field.
  static void FocusAndSelect(const dom::ElementPtr& element);

  GridHost& host_;
  GridKind kind_;
  dom::ElementPtr eec_;
  dom::ElementPtr headerTable_;
  dom::ElementPtr bodyTable_;
  bool isHeaderBuilt_ = false;
  bool isUIBuilt_ = false;
  std::int32_t lastRow_ = -1;
  std::int32_t highlightedRow_ = 0;

 private:
  // The click handler of the command element reaches the grid through this token, so a handler
  // left on the element after the grid ended does nothing.
  std::shared_ptr<EditableGrid*> self_;
  std::weak_ptr<dom::Element> boundEec_;
};

}  // namespace pelmar::toolkit::grids
