#pragma once
// The sortable tables of the stock-control pages (the issuance history, the submission upload
// list, the confirmation tables), on the toolkit's grid base: a caption table whose second row
// (index 1, after a head section holding one empty row) is the caption row "Header" with a link
// and an up/down marker image per column, sort keys read back from the body rows, the stable
// sort, and the highlight of a clicked row ("clsHighliteRow"). Each grid keeps its own columns,
// image folder, widths and direction flags.
#include <cstdint>
#include <exception>
#include <vector>

#include "pages/toolkit/grids/grid_base.h"

namespace pelmar::cncontrol::grids {

// How a column sorts: texts by character codes; dates by value, an empty date counting as
// 1 January 1111; whole numbers (32-bit) by value, an empty number counting as 0.
enum class SortKind { Text, Date, Number };

struct SortColumn {
  BStr linkId;        // caption link
  BStr caption;       // caption text, blanks included
  BStr imageId;       // marker image
  BStr width;
  BStr command;       // the sort command its link posts
  SortKind kind = SortKind::Text;
};

// One sort key: the text of a text column, the value of a date or number column.
struct SortValue {
  BStr text;
  double value = 0;
};

// The key of a cell text; a date that is no date, or a number that is no whole number, raises
// type mismatch (13) as the conversion does.
SortValue SortKeyOf(SortKind kind, const BStr& text);
// The positions of keys in sorted order; equal keys keep their order in both directions (the
// order the exchange sort with strict comparisons gives).
std::vector<std::size_t> SortedOrder(const std::vector<SortValue>& keys, SortKind kind, bool ascending);
// A date key written back into a cell: the short date form, or "" for the empty date.
BStr DateKeyText(double date);
// A number key written back: decimal, leading zeros gone.
BStr NumberKeyText(double value);
// The date 1 January 1111 an empty date sorts as.
double EmptySortDate();

// An unexpected error of a drawing or sorting step, shown as the pages show one; it goes no
// further.
void ShowStepError(const std::exception& error);
template <class F>
void Reporting(F step) {
  try {
    step();
  } catch (const std::exception& e) {
    ShowStepError(e);
  }
}

class SortableGrid : public toolkit::grids::GridBase {
 protected:
  // Sortable tables number their rows from 1.
  SortableGrid() : GridBase(1) {}

  // Builds the caption table inside the container as HeaderTable: class "clsEmbrossBorder",
  // width "100%", cell spacing "0"; a head section with one empty row; then the caption row
  // (class "clsLinkHeader", id "Header") with one cell per column holding its link and marker
  // image (source imageFolder + "triangleup.gif"), the column's width, tab index -1, no wrapping.
  // The markers start hidden. Each link carries the data-entry behaviour and posts its sort
  // command with the row count given.
  dom::ElementPtr BuildCaptionTable(const dom::ElementPtr& container, const std::vector<SortColumn>& columns,
                                    BStrView imageFolder, std::int32_t rowCount);
  // The caption row: row index 1 of the caption table.
  dom::ElementPtr CaptionRow() const;
  // Hides every marker image of the caption row.
  void HideSortArrows(const std::vector<SortColumn>& columns) const;
  // Hides every marker, then shows the column's: up (imageFolder + "triangleup.gif") for an
  // ascending sort, down ("triangledown.gif") for a descending one.
  void ShowSortArrowOf(const std::vector<SortColumn>& columns, std::size_t column, bool ascending,
                       BStrView imageFolder) const;
  // The texts of one cell id in every body row, first to last.
  std::vector<BStr> ColumnTexts(BStrView cellId) const;
  // The commands of the caption links and the rows: a column's sort command runs sort(column),
  // "Row_OnClicked" runs highlight(row). False for any other command.
  template <class Sort, class Highlight>
  bool RunSortOrRowCommand(const std::vector<SortColumn>& columns, const BStr& command, const BStr& arguments,
                           Sort sort, Highlight highlight) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (command == columns[i].command) {
        sort(i);
        return true;
      }
    }
    if (command == u"Row_OnClicked") {
      highlight(RowIndexOf(arguments));
      return true;
    }
    return false;
  }
};

}  // namespace pelmar::cncontrol::grids
