#pragma once
// What every table the pages build at run time shares, with nothing of the page component behind
// it: the command channel through the page's command element "esExecuteCommand", placing a table
// inside a container of the page, the header row, appending body rows named by their number with
// the parity class of their position, attaching the data-entry behaviour with its command scripts,
// and moving the highlight. The editable grids of the entry pages (EditableGrid), the code tables'
// and criteria grids and the result tables derive from it.
//
// Command text: commands separated by "{#.#}"; each is its name, "{#+#}", then its arguments
// separated by "{#,#}": the id of the element that raised the event, then the row number, e.g.
// cmdHighliteRow{#+#}txtVEHNO{#,#}2.
//
// Row numbers: a grid numbers its rows from its first row number, 0 or 1. A row's id is the
// grid's prefix and its number; its class follows its position: the first row is "clsOddRow"
// whatever its number, the second "clsEvenRow", and so on.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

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
// The script a row or input carries in its "onClicked", "onInpChanged" or "onInpBlur" attribute;
// the front end evaluates it when the event fires, which writes the command text and clicks the
// command element.
BStr GridCommandScript(BStrView command, std::int32_t row);
// The class of the row at a position counted from 0: "clsOddRow" for an even position (the first,
// third ... row), "clsEvenRow" for an odd one.
BStr RowParityClass(std::int32_t position);

// One cell of a row or header: its markup (or, for a header, its caption), width and padding.
struct CellSpec {
  BStr content;
  BStr width;
  BStr paddingLeft{};
  BStr paddingRight{};
};

class GridBase {
 public:
  virtual ~GridBase();
  GridBase(const GridBase&) = delete;
  GridBase& operator=(const GridBase&) = delete;

  // Handles a click of the command element: runs every command of its text in order, each through
  // ExecuteCommand with its name and its argument text (empty when it has no "{#+#}"); the empty
  // text holds no command. An error
  // ends the handling of that click and goes to ShowCommandError. Always False.
  bool RunCommands();

  // The number of the first row (0 or 1) and of the last row added; FirstRow() - 1 when none.
  std::int32_t FirstRow() const { return firstRow_; }
  std::int32_t LastRow() const { return lastRow_; }
  // The rows numbered so far: LastRow() - FirstRow() + 1.
  std::int32_t RowCount() const { return lastRow_ - firstRow_ + 1; }
  bool IsHeaderBuilt() const { return isHeaderBuilt_; }
  bool IsUIBuilt() const { return isUIBuilt_; }
  const dom::ElementPtr& EEC() const { return eec_; }
  const dom::ElementPtr& HeaderTable() const { return headerTable_; }
  const dom::ElementPtr& BodyTable() const { return bodyTable_; }

 protected:
  explicit GridBase(std::int32_t firstRow);

  // ---- what each grid gives ----
  // The id of a body row is this prefix followed by the row's number.
  virtual BStr RowPrefix() const = 0;
  // Runs one command; False when the name is none of the grid's.
  virtual bool ExecuteCommand(const BStr& command, const BStr& arguments) = 0;
  // Shows an error of a command: the page error box (modStdUI::ShowErrorMessage) unless the grid
  // shows it otherwise.
  virtual void ShowCommandError(const ComError& error);

  // ---- building ----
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
  // Keeps oEEC as the command element, binding its click to RunCommands. Raises Object required
  // (424) for none.
  void KeepCommandElement(const dom::ElementPtr& oEEC);
  // Creates a table through the command element's document and puts it inside the container,
  // whose text is emptied first.
  dom::ElementPtr PlaceTable(const dom::ElementPtr& container);
  // The header table in the container: class "clsEmbrossBorder", the id (none when empty),
  // cellSpacing "0", width "100%".
  dom::ElementPtr PlaceHeaderTable(const dom::ElementPtr& container, BStrView id);
  // The body table in the container, with the settings of SetBodyTableStyle.
  dom::ElementPtr PlaceBodyTable(const dom::ElementPtr& container);
  // The header row (class "clsNormHeader", id "Header") in the table head, one cell per CellSpec, and
  // the row for what a grid sets on its cells besides. With widthAsStyle the widths go into the
  // cells' style, else into their width attribute.
  dom::ElementPtr BuildHeaderRow(const dom::ElementPtr& table, const std::vector<CellSpec>& cells,
                                 bool widthAsStyle, bool noWrap);
  // The body table's settings: rules "rows", borderCollapse "collapse", width "100%", cellSpacing "0".
  static void SetBodyTableStyle(const dom::ElementPtr& table);

  // ---- rows ----
  // No rows: LastRow becomes FirstRow() - 1.
  void ResetRowNumbers() { lastRow_ = firstRow_ - 1; }
  // The class of the row with this number by its position.
  BStr ParityClassOf(std::int32_t number) const { return RowParityClass(number - firstRow_); }
  // Appends a body row with the id of the prefix and the number and the parity class of its
  // position, and one cell per CellSpec (innerHTML, width, padding). LastRow is the caller's to move.
  dom::ElementPtr AppendRow(std::int32_t number, const std::vector<CellSpec>& cells);
  // Deletes the last body row RowCount() times; no rows are numbered afterwards.
  void DeleteNumberedRows();
  // The data-entry behaviour on a row or control, and its command script for the row number in
  // the attribute the behaviour runs: "onClicked" (a click into the row), "onInpChanged" (the
  // user changed the control's value), "onInpBlur" (the control lost the focus).
  static void AttachRowCommand(const dom::ElementPtr& row, BStrView command, std::int32_t number);
  static void AttachInputCommand(const dom::ElementPtr& input, BStrView command, std::int32_t number);
  static void AttachBlurCommand(const dom::ElementPtr& input, BStrView command, std::int32_t number);
  // The element of a row by id; raises Object required (424) when the row has none.
  static dom::ElementPtr Field(const dom::ElementPtr& row, BStrView id);
  // The elements of a row for several ids, each as Field finds it (the first below the row whose
  // id or name is the id, ignoring case), in one walk of the row; nullptr for an id none has.
  // found holds one slot per id.
  static void FindFields(const dom::ElementPtr& row, std::span<const BStrView> ids, std::span<dom::ElementPtr> found);
  // The body row with this number, found by its position; raises Object required (424) when
  // there is none.
  dom::ElementPtr RowAt(std::int32_t number) const;
  // The number of the body table's rows (its Rows()), counted without listing them; raises 424
  // without a body table.
  std::size_t BodyRowCount() const;
  // For every number from FirstRow() to LastRow() (at number - FirstRow()) the body row whose id
  // is the prefix and the number (ignoring case; the first such row), or nullptr; found in one
  // pass over the body rows.
  std::vector<dom::ElementPtr> RowsById() const;
  // The command's arguments split at "{#,#}", and argument 1 read as a 16-bit row number (a text
  // that is no number raises 13, a missing argument 9).
  static std::int16_t RowIndexOf(const BStr& arguments);
  // Class changes of a highlight moving from row `from` to row `to`: when from differs from to and
  // is not above LastRow, row `from` gets its parity class again (the first row "clsOddRow" when
  // from is before the first row number, i.e. none was highlighted); then row `to` gets
  // "clsHighliteRow" (424 when there is no such row).
  void MoveHighlightClasses(std::int32_t from, std::int32_t to);

  // ---- helpers ----
  // Writes a value at a position of a caller's array; raises 9 past its end.
  static void Store(std::vector<BStr>& array, std::size_t position, BStr value);
  // The trimmed value of a row's element.
  static BStr Trimmed(const dom::ElementPtr& row, BStrView id);
  // A message box of the grid: exclamation icon, OK button.
  static void ShowMessage(BStrView text, BStrView title);
  // Focus and text selection of a field.
  static void FocusAndSelect(const dom::ElementPtr& element);

  dom::ElementPtr eec_;
  dom::ElementPtr headerTable_;
  dom::ElementPtr bodyTable_;
  bool isHeaderBuilt_ = false;
  bool isUIBuilt_ = false;
  // The number of the last row added; firstRow_ - 1 when none.
  std::int32_t lastRow_;

 private:
  std::int32_t firstRow_;
  // The click handler of the command element reaches the grid through this token, so a handler
  // left on the element after the grid ended does nothing.
  std::shared_ptr<GridBase*> self_;
  std::weak_ptr<dom::Element> boundEec_;
};

}  // namespace pelmar::toolkit::grids
