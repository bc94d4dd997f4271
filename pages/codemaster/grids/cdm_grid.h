#pragma once
// The editable grid of the code-master grid-table pages, once for both: a header table and a body
// table built inside two containers of the page, one editable row per detail line (rows numbered
// from 1, ids "Row1", "Row2", …, the parity class by position), the row controls' events through
// the page's command element "esExecuteCommand" ("Row_OnClicked" highlights the row and shows the
// page's delete link, "DataChanged" checks the row and sets GridDataChanged, "CheckValue" checks
// it), deletes of the highlighted row, the row values as parallel arrays, the duplicate-key test.
// CDMExDet (extended covers) and CDMShort (short-period rates) name their columns, checks and
// member names.
//
// A row whose construction fails part-way (a select whose option list was never filled) is taken
// off the table again, so the table and RowCount stay in step.
#include <cstdint>
#include <vector>

#include "pages/codemaster/mod_code_master.h"
#include "pages/toolkit/grids/grid_base.h"

namespace pelmar::codemaster {

// The detail fields of a record: per column its values in row order joined by U+FFFD, the columns
// joined by U+FFFE; "" for no rows.
BStr GridDetailText(const std::vector<std::vector<BStr>>& columns, std::int32_t rows);
// The columns of a record's detail fields (each split at U+FFFD), from field `first` on.
std::vector<std::vector<BStr>> GridDetailColumns(const std::vector<BStr>& fields, std::size_t first,
                                                 std::size_t count);

class CodeMasterGrid : public toolkit::grids::GridBase {
 public:
  struct Column {
    BStr caption;
    BStr headWidth;
    BStr bodyWidth;
    BStr control;  // empty: a cell without a control
    bool select = false;
    BStr style;  // the control's inline style
    BStr padLeft{};
    BStr padRight{};
    bool middle = false;
    std::vector<BStr> CodeMasterValues::*list = nullptr;
  };
  struct Layout {
    BStr headBlock;
    BStr bodyBlock;
    BStr bodyHeight;
    BStr tableWidth;
    std::vector<Column> columns;
    BStr checked;               // the control with "onInpBlur" "CheckValue"
    BStr key1, key2;            // the duplicate key
    bool focusLaterDuplicate;   // the focus on the later row of the first equal pair
    bool closeInputs;           // "<INPUT …></INPUT>" for the first input
  };

  bool HeadBuilt() const { return IsHeaderBuilt(); }
  bool TableBuilt() const { return IsUIBuilt(); }
  bool HasRows() const { return hasRows_; }
  std::int16_t CurrentRow() const { return currentRow_; }
  const dom::ElementPtr& GEC() const { return EEC(); }
  void GEC_onclick() { RunCommands(); }
  // The rows a delete of the highlighted row leaves: those not highlighted, at most the rows
  // counted as details.
  std::int32_t RowsKeptByDelete() const;

 protected:
  CodeMasterGrid() : GridBase(1) {}
  virtual const Layout& GridLayout() const = 0;
  // The row's value check (CheckValue of each grid); errors are shown and give False.
  virtual bool CheckRowValue(std::int16_t row) = 0;

  bool BuildHead(const dom::ElementPtr& gec, const dom::ElementPtr& container);
  bool BuildTable(const dom::ElementPtr& gec, const dom::ElementPtr& container);
  void Clear();
  void AddRow(const std::vector<BStr>& values);
  void DeleteHighlighted();
  // The values of every row but the highlighted one; CurrentRow becomes 0.
  void StoreRows(const std::vector<std::vector<BStr>*>& arrays);
  void SaveRows(const std::vector<std::vector<BStr>*>& arrays) const;
  std::int32_t CountRows() const;
  bool Duplicate();
  // The control of the body row at a position.
  dom::ElementPtr Control(std::int16_t row, BStrView id) const { return Field(RowAt(row), id); }

  BStr RowPrefix() const override { return u"Row"; }
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override;
  void HighlightRow(std::int16_t row);

 private:
  std::vector<BStrView> ControlIds() const;
  bool hasRows_ = false;
  std::int16_t currentRow_ = 0;
};

// The extended cover's rates by motor class and cover.
class CDMExDet : public CodeMasterGrid {
 public:
  bool BuildCMDetHead(const dom::ElementPtr& gec, const dom::ElementPtr& container) { return BuildHead(gec, container); }
  bool BuildCMDetTable(const dom::ElementPtr& gec, const dom::ElementPtr& container) {
    return BuildTable(gec, container);
  }
  void ClearCMTable() { Clear(); }
  void AddCMDet(const BStr& classCode, const BStr& coverCode, const BStr& percentage, const BStr& premium,
                const BStr& minPremium, const BStr& clauseCode) {
    AddRow({classCode, coverCode, percentage, premium, minPremium, clauseCode});
  }
  void Delete() { DeleteHighlighted(); }
  void StoreCMDetail(std::vector<BStr>& classCodes, std::vector<BStr>& coverCodes, std::vector<BStr>& percentages,
                     std::vector<BStr>& premiums, std::vector<BStr>& minPremiums, std::vector<BStr>& clauseCodes) {
    StoreRows({&classCodes, &coverCodes, &percentages, &premiums, &minPremiums, &clauseCodes});
  }
  void GetSaveDetails(std::vector<BStr>& classCodes, std::vector<BStr>& coverCodes, std::vector<BStr>& percentages,
                      std::vector<BStr>& premiums, std::vector<BStr>& minPremiums, std::vector<BStr>& clauseCodes) const {
    SaveRows({&classCodes, &coverCodes, &percentages, &premiums, &minPremiums, &clauseCodes});
  }
  std::int32_t GetNoOfDet() const { return CountRows(); }
  bool CheckValue(std::int16_t row) { return CheckRowValue(row); }
  bool CheckRows(std::int16_t row);
  bool DuplicateValue() { return Duplicate(); }

 protected:
  const Layout& GridLayout() const override;
  bool CheckRowValue(std::int16_t row) override;
};

// The short-period rates by duration.
class CDMShort : public CodeMasterGrid {
 public:
  bool BuildDetHead(const dom::ElementPtr& gec, const dom::ElementPtr& container) { return BuildHead(gec, container); }
  bool BuildDetTable(const dom::ElementPtr& gec, const dom::ElementPtr& container) { return BuildTable(gec, container); }
  void ClearTable() { Clear(); }
  void AddDet(const BStr& duration, const BStr& uom, const BStr& rate) { AddRow({duration, uom, rate}); }
  void Delete() { DeleteHighlighted(); }
  void StoreDetail(std::vector<BStr>& durations, std::vector<BStr>& uoms, std::vector<BStr>& rates) {
    StoreRows({&durations, &uoms, &rates});
  }
  void GetSaveDetails(std::vector<BStr>& durations, std::vector<BStr>& uoms, std::vector<BStr>& rates) const {
    SaveRows({&durations, &uoms, &rates});
  }
  std::int32_t GetNoOfDet() const { return CountRows(); }
  bool CheckValue(std::int16_t row) { return CheckRowValue(row); }
  bool CheckDuraUOM(std::int16_t row);
  bool DuplicateValue() { return Duplicate(); }

 protected:
  const Layout& GridLayout() const override;
  bool CheckRowValue(std::int16_t row) override;
};

}  // namespace pelmar::codemaster
