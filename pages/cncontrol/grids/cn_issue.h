#pragma once
// CNIssue: the table of an agent's cover-note issuances on the issuance page, sortable by any of
// its five columns, with one highlighted row. Every sort inverts the direction flags of all five
// columns together, so successive sorts alternate between ascending and descending whichever
// column is clicked.
#include <array>
#include <cstdint>

#include "pages/cncontrol/component.h"
#include "pages/cncontrol/grids/sortable_grid.h"

namespace pelmar::cncontrol::grids {

class CNIssue : public SortableGrid {
 public:
  // The page's component gives the client height the scrolling area is sized by.
  explicit CNIssue(CNControlComponent& component) : component_(component) {}

  // The caption table inside objTableCont; objGEC is the page's command element. False (no box)
  // when it cannot be built.
  bool BuildCNHistHead(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont);
  // The body table inside objTableCont; sizes "CNHistScroll". False (no box) when it cannot be built.
  bool BuildCNHistTable(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont);
  // Deletes every body row (when built).
  void ClearCNTable();
  // Appends one history row (when built): the date shown "dd-MMM-yyyy" when it is a date, the other
  // texts unchanged. Always False.
  bool AddCNHistDet(const BStr& strCNICode, const BStr& strCNIDate, const BStr& strCNSerialCode,
                    const BStr& strCNFrom, const BStr& strCNTo);
  // Hides the markers and makes every column's next sort ascending (when the caption table is built).
  void ResetCNHistSort();
  // The command element's click.
  bool GEC_onclick() { return RunCommands(); }

  bool HeadBuilt() const { return IsHeaderBuilt(); }
  bool TableBuilt() const { return IsUIBuilt(); }
  bool HasRows() const { return hasRows_; }
  std::int16_t SelectedRow() const { return selectedRow_; }
  const std::array<bool, 5>& SortAscending() const { return sortAscending_; }

 protected:
  BStr RowPrefix() const override { return u"Row"; }
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override;

 private:
  void SortTable(std::size_t column, bool ascending);
  void ShowSortArrow(std::size_t column, bool ascending);
  void HighlightRow(std::int16_t row);

  CNControlComponent& component_;
  bool hasRows_ = false;
  std::int16_t selectedRow_ = 0;
  std::array<bool, 5> sortAscending_{true, true, true, true, true};
};

}  // namespace pelmar::cncontrol::grids
