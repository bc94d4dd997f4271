#pragma once
// CNReplenish: the two read-only tables of the submission confirmation page, the cover notes and
// the payments of one submission, each a caption table (sortable column captions with their up and
// down markers), a scrolling body and a total row. The running sums shown in the total rows are the
// component's SubmissionTotals. Every click inside the tables comes back through the page's command
// element: a row click highlights the row, a caption click sorts its table by that column; each
// column keeps its own direction flag, which a sort of that column inverts.
//
// An add whose amount is no number shows the error and leaves nothing of that row behind: its row is
// removed and the amounts it had added are taken back, so the row count stays the number of rows on
// show.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "pages/cncontrol/component.h"
#include "pages/cncontrol/grids/sortable_grid.h"

namespace pelmar::cncontrol::grids {

class ConfirmationTable;

class CNReplenish {
 public:
  explicit CNReplenish(CNControlComponent& component);
  ~CNReplenish();
  CNReplenish(const CNReplenish&) = delete;
  CNReplenish& operator=(const CNReplenish&) = delete;

  // Each builds one table inside objTableCont (replacing whatever it held) and keeps objGEC as the
  // command element; False (no box) when the build fails.
  bool BuildCNHead(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont);
  bool BuildCNTable(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont);
  bool BuildCNTotal(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont);
  bool BuildPayHead(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont);
  bool BuildPayTable(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont);
  bool BuildPayTotal(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont);

  // One cover-note row (when the body is built): the date "dd-MMM-yyyy", the texts as given, the five
  // amounts "###,##0.00" and added to the sums; strOTC is shown nowhere. Always False.
  bool AddCNDetails(const BStr& strDate, const BStr& strCNNum, const BStr& strVehNum, const BStr& strTotPrem,
                    const BStr& strGSTPrem, const BStr& strOTC, const BStr& strComm, const BStr& strGSTComm,
                    const BStr& strCNAmount);
  // One payment row (when the body is built): the mode code as its text ("C" "CASH", "Q" "CHEQUE",
  // "E" "CREDIT CARD", "O" "OTHERS", "W" "ONLINE PAYMENT", else empty), the cheque date
  // "dd-MMM-yyyy", the amount "###,##0.00" and added to PaymentAmount. Always False.
  bool AddPayDetails(const BStr& strPayMode, const BStr& strChqBank, const BStr& strChqNum, const BStr& strChqDate,
                     const BStr& strPayAmount, const BStr& strRemark);

  void ClearCNTable();
  // Removes the total row and zeroes the five cover-note sums.
  void ClearCNTotal();
  void ClearPayTable();
  // Removes the total row; PaymentAmount is zeroed only when the payment table has no rows.
  void ClearPayTotal();
  // Hides the markers of the table and makes every column's next sort ascending (when built).
  void ResetCNSort();
  void ResetPaySort();

  // What the tests read.
  const ConfirmationTable& CNTable() const { return *cn_; }
  const ConfirmationTable& PayTable() const { return *pay_; }

 private:
  std::unique_ptr<ConfirmationTable> cn_;
  std::unique_ptr<ConfirmationTable> pay_;
};

// One of the two tables: caption, body and total tables, its row count, highlighted row and the
// direction flag of each column.
class ConfirmationTable : public SortableGrid {
 public:
  enum class Kind { CoverNotes, Payments };
  ConfirmationTable(CNControlComponent& component, Kind kind);

  bool BuildHead(const dom::ElementPtr& gec, const dom::ElementPtr& container);
  bool BuildBody(const dom::ElementPtr& gec, const dom::ElementPtr& container);
  bool BuildTotal(const dom::ElementPtr& gec, const dom::ElementPtr& container);
  // Appends one row of display values (the texts the Add methods were given, in column order).
  void AddRow(const std::vector<BStr>& values);
  void ClearRows();
  void ClearTotal();
  void ResetSort();

  bool HeadBuilt() const { return IsHeaderBuilt(); }
  bool TableBuilt() const { return IsUIBuilt(); }
  bool TotalBuilt() const { return totalBuilt_; }
  std::int16_t SelectedRow() const { return selectedRow_; }
  const std::vector<bool>& SortAscending() const { return sortAscending_; }
  const dom::ElementPtr& TotalTable() const { return totalTable_; }

 protected:
  BStr RowPrefix() const override { return u"Row"; }
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override;

 private:
  // The same add, where an amount column given a number shows that number (its text is not read).
  void AddRow(const std::vector<BStr>& values, const std::vector<std::optional<double>>& amounts);
  void Sort(std::size_t column);
  void ShowSortMarker(std::size_t column);
  void Highlight(std::int16_t row);

  CNControlComponent& component_;
  Kind kind_;
  dom::ElementPtr totalTable_;
  bool totalBuilt_ = false;
  std::int16_t selectedRow_ = 0;
  std::vector<bool> sortAscending_;
};

}  // namespace pelmar::cncontrol::grids
