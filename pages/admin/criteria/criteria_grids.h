#pragma once
// The three grids of the risk-assessment criteria pages, on the grid base with rows numbered from
// 1: ClassCroup (class groups and their good-risk points), Factors (the factors of a class group)
// and Scores (the scoring rows of a factor). Each is built by its page inside the page's header
// and body containers, reports row clicks and edits through the page's command element
// "esExecuteCommand", checks its rows, and hands the rows back as caller-sized arrays (error 9
// past their end). They read and write the criteria module's state (modCriteriaMtn::State()).
#include <cstdint>
#include <vector>

#include "pages/toolkit/grids/grid_base.h"

namespace pelmar::admin {

// What the three grids share: the header and body tables with their ids, the body block's height
// from PageClientHeight, the highlighted row, and the command error box.
class CriteriaGrid : public toolkit::grids::GridBase {
 public:
  // The header table inside the container; the header block is 18px high. RowCount becomes 0.
  bool BuildHeader(const dom::ElementPtr& oGEC, const dom::ElementPtr& headerContainer);
  // The empty body table inside the container; the body block is sized from PageClientHeight.
  bool BuildUI(const dom::ElementPtr& oGEC, const dom::ElementPtr& bodyContainer);
  // Removes every body row (when the body is built); CurrentRow stays.
  void ClearTable();
  // Runs the commands written into the command element.
  void GEC_onclick() { RunCommands(); }

  std::int32_t CurrentRow() const { return currentRow_; }
  bool TableBuilt() const { return IsUIBuilt(); }
  bool HeadBuilt() const { return IsHeaderBuilt(); }

  // The body block's height for a page height: the first text when round(h * p) exceeds
  // round(h * q) (halves to even), else the second.
  static BStr BodyHeight(std::int32_t pageHeight, double p, double q, BStrView pText, BStrView qText);

 protected:
  struct Layout {
    const char16_t* headerBlock;
    const char16_t* bodyBlock;
    const char16_t* headerTableId;
    const char16_t* bodyTableId;
    double p, q;
    const char16_t* pText;
    const char16_t* qText;
    std::vector<toolkit::grids::CellSpec> header;
  };
  CriteriaGrid() : GridBase(1) {}
  virtual const Layout& GridLayout() const = 0;
  // The number of the error, immediately followed by its description; OK, no icon, no title.
  void ShowCommandError(const ComError& error) override;
  // A value check of a row's control: empty or not numeric shows the message and puts "0" back.
  static void CheckNumber(const dom::ElementPtr& control, BStrView title);
  // Fills a select of a row from an option list (emptied first).
  static void FillSelect(const dom::ElementPtr& select, const std::vector<BStr>& list);

  std::int32_t currentRow_ = 0;
};

class ClassCroup : public CriteriaGrid {
 public:
  void Add(const BStr& ClassGroupCode, const BStr& Description, const BStr& GoodRiskPoint);
  void HighliteRow(std::int16_t RowIndex);
  BStr Get_ClassGroup() const { return selectedDescription_; }
  BStr Get_ClassGroupCode() const { return selectedCode_; }
  std::int32_t GetNoOfClass() const;
  void GetClassDetails(std::vector<BStr>& codes, std::vector<BStr>& descriptions,
                       std::vector<BStr>& goodRiskPoints) const;

 protected:
  BStr RowPrefix() const override { return u"ClassGroup"; }
  const Layout& GridLayout() const override;
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override;

 private:
  void UpdateData(std::int16_t row);
  void CheckRiskPoint(std::int16_t row);
  BStr selectedDescription_;
  BStr selectedCode_;
};

class Factors : public CriteriaGrid {
 public:
  void Add(const BStr& Factor, const BStr& Description, const BStr& Weight, const BStr& RiskScore,
           const BStr& IsActivated);
  void HighliteRow(std::int16_t RowIndex);
  BStr Get_Factor() const { return selectedCode_; }
  BStr Get_FactorDesc() const { return selectedDescription_; }
  std::int32_t GetNoOfFactor() const;
  void GetFactorDetails(std::vector<BStr>& factors, std::vector<BStr>& descriptions, std::vector<BStr>& weights,
                        std::vector<BStr>& riskScores, std::vector<BStr>& activated) const;

 protected:
  BStr RowPrefix() const override { return u"RowFactor"; }
  const Layout& GridLayout() const override;
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override;

 private:
  void UpdateData(std::int16_t row);
  BStr selectedCode_;
  BStr selectedDescription_;
};

class Scores : public CriteriaGrid {
 public:
  void Add(const BStr& Operator, const BStr& Value, const BStr& Description, const BStr& Score,
           const BStr& Remark, const BStr& Recommend);
  // Removes every highlighted row by rebuilding the table from the others, numbered afresh.
  void Delete();
  // The rows that hold an operator, in order, values trimmed; CurrentRow becomes 0.
  void GetScoreDetail(std::vector<BStr>& operators, std::vector<BStr>& values, std::vector<BStr>& descriptions,
                      std::vector<BStr>& scores, std::vector<BStr>& remarks, std::vector<BStr>& recommendations);
  std::int32_t GetNoOfScores() const;
  // Two rows with the same value text (exact) and the same operator number.
  bool DuplicateValue() const;

 protected:
  BStr RowPrefix() const override { return u"rowScore"; }
  const Layout& GridLayout() const override;
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override;

 private:
  void HighlightRow(std::int32_t RowIndex);
  void CheckValue(std::int16_t row);
};

}  // namespace pelmar::admin
