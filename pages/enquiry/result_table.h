#pragma once
// Enquiry: the result tables of the enquiry pages. One object per hosting page holds one table of
// one kind: the sortable tables of the search page and the history tab (a header table in the
// header container, a body table in the body container) or the read-only named-driver and
// extended-cover tables of the policy enquiry's tabs (one table with its header row). Rows carry
// the data-entry behaviour; their clicks come back as command text through the page's command
// element and sort the table, highlight a row or open the record a row stands for.
//
// Row numbers: the main tables number their rows from 1 (the body table holds only result rows);
// in the two read-only tables the header row is row 1, so the first data row is 2. Row n is body
// row n - 1.
//
// A failed add removes the row it appended before it reports the failure, so the row count and
// the table always agree; an adder's result is True only when its row was added.
//
// Server operation used: "Cavrel.Proposal.GetClassGroupByProposalNo" (the error number is the
// proposal's class group).
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "pages/enquiry/component.h"
#include "pages/toolkit/grids/grid_base.h"

namespace pelmar::enquiry {

enum class TableKind { None, Policy, Submission, EndorsementHistory, ISM, OnlineSubmission, ExtendedCover, NamedDriver };

// The direction flags of the sortable columns, in their declared order.
enum class SortFlag {
  PolicyNo, InsuredName, RiskNo, VehicleNo, EffDate, ExpDate, Status, AgentCode, Premium, TransDate,
  CNoteNo, RefNo, DocType, IDNo1, PreInsurer, NCDPercentage, NCDEffDate,
  SLSubmitNo, SLSubmitDate, SLSubmitAmt,
  SOLSubmitNo, SOLPaymentId, SOLSubmitDate, SOLSubmitAmt, SOLSubmitStatus, SOLPaymentStatus, SOLSubmitAgent,
  Count
};

class Enquiry : public toolkit::grids::GridBase {
 public:
  explicit Enquiry(EnquiryComponent& cx);
  ~Enquiry() override;

  // ---- building ----
  bool BuildUI(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryCont, const dom::WindowPtr& objBase);
  bool BuildUIHeader(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryHeaderCont);
  bool BuildUIHeaderForSL(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryHeaderCont);
  bool BuildUIHeaderForEH(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryHeaderCont);
  bool BuildUIHeaderISM(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryHeaderCont);
  bool BuildUIHeaderSOL(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryHeaderCont);
  // Raise their failure to the caller.
  bool BuildExtCoverUI(const dom::ElementPtr& oGEC, const dom::ElementPtr& oExtCoverCont);
  bool BuildDrvUI(const dom::ElementPtr& oEEC, const dom::ElementPtr& oDrivervDiv);

  // ---- rows (True when the row was added) ----
  bool Add(const BStr& PolicyNo, const BStr& InsuredName, const BStr& VehicleNo, const BStr& EffDate,
           const BStr& ExpDate, const BStr& Status);
  bool AddForSL(const BStr& SubmitNo, const BStr& SubmitDate, const BStr& SubmitAmt);
  bool AddEH(const BStr& PolicyNo, const BStr& VehicleNo, const BStr& EffDate, const BStr& ExpDate,
             const BStr& Premium, const BStr& Current, const BStr& RiskNo, const BStr& TransDate);
  bool AddISM(const BStr& CoverNoteNo, const BStr& RefNo, const BStr& DocType, const BStr& VehicleNo,
              const BStr& ID1, const BStr& PrevInsurer, const BStr& NCDPercent, const BStr& NCDEffDate);
  bool AddForSOL(const BStr& SubmitNo, const BStr& PaymentId, const BStr& SubmitDate, const BStr& SubmitAmt,
                 const BStr& SubmitStatus, const BStr& PaymentStatus, const BStr& SubmitAgent);
  // Raises its failure to the caller.
  bool AddExtCover(const BStr& sExtCoverDes, const BStr& sSumInsured, const BStr& sPercentage, const BStr& sPremium);
  bool AddDriver(const BStr& sNamedPerson, const BStr& sNamedPersonIC, const BStr& sNamedPersonDOB,
                 const BStr& sLicenceDate, const BStr& sNamedPersonGen, const BStr& sNamedPersonOcc,
                 const BStr& sNamedPersonRel);
  // Deletes the counted rows from the end of the body table.
  void ClearUI();

  // ---- sort indicators ----
  void DeleteTriangle();
  void DeleteTriangleForSL();
  void DeleteTriangleForSOL();

  // ---- what the object holds (tests, the pages) ----
  TableKind Kind() const { return kind_; }
  std::int16_t RowCountValue() const { return rowCount_; }
  std::int16_t HighlightedRow() const { return highlightRow_; }
  bool HeaderBuilt() const { return headerBuilt_; }
  bool Flag(SortFlag flag) const { return flags_[static_cast<std::size_t>(flag)]; }
  const dom::ElementPtr& Table() const { return bodyTable_; }

 protected:
  BStr RowPrefix() const override;
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override;

 private:
  struct Kept;
  using Key = std::pair<double, BStr>;

  EnquiryState& Shared() const { return cx_.Shared(); }
  std::int32_t Mode() const { return Shared().EnquiryMode; }
  bool& FlagRef(SortFlag flag) { return flags_[static_cast<std::size_t>(flag)]; }

  bool DispatchCommand(const BStr& name, const BStr& arguments);
  void HighlightRow(std::int16_t row);

  // Header builders' shared steps.
  struct HeaderColumn;
  void BuildSortableHeader(TableKind kind, const dom::ElementPtr& oGEC, const dom::ElementPtr& container,
                           const std::vector<HeaderColumn>& columns, bool styleTitles = true);
  // Row adders' shared steps.
  struct CellDef;
  struct RowText;
  using RowLink = std::pair<BStrView, BStrView>;  // the link's id, its command
  bool AddRow(std::span<const CellDef> cells, std::span<const RowText> texts, std::span<const RowLink> links);
  bool AddRow(const std::vector<CellDef>& cells, const std::vector<RowText>& texts, const std::vector<RowLink>& links);
  void AppendBuiltRow(std::span<const CellDef> cells, std::span<const RowText> texts, std::span<const RowLink> links);
  void AppendBuiltRow(const std::vector<CellDef>& cells, const std::vector<RowText>& texts,
                      const std::vector<RowLink>& links);
  // A row a sort took out, made again in place: false (nothing changed) when it is not as the
  // adder makes its rows.
  bool RebuildTakenRow(const dom::ElementPtr& row, std::span<const CellDef> cells, std::span<const RowText> texts,
                       std::span<const RowLink> links);

  // Sorting.
  void SortByColumn(std::int16_t column, bool flag);
  void SortByDate(std::int16_t column, bool flag);
  void SortByColumnForSL(std::int16_t column, bool flag);
  void SortByDateForSL(std::int16_t column, bool flag);
  void SortByColumnISM(std::int16_t column, bool flag);
  void SortByDateISM(std::int16_t column, bool flag);
  void SortByColumnForSOL(std::int16_t column, bool flag);
  void SortByDateForSOL(std::int16_t column, bool flag);
  void SortPolicyRows(std::int16_t column, bool flag, bool byDate);
  void SortISMRows(std::int16_t column, bool flag, bool byDate);
  void SortSubmissionRows(std::int16_t column, bool flag, bool byDate, bool online);
  std::vector<std::size_t> SortedOrder(const std::vector<Key>& keys, bool flag) const;
  void FocusFirstRow(BStrView id);
  // ClearUI for a sort: the rows taken out are kept, in their new order, for the adds that follow
  // (until the scope of `TakenRows` ends).
  struct TakenRows;
  void TakeRowsForSort(const std::vector<dom::ElementPtr>& rows, const std::vector<std::size_t>& order);

  // Indicators.
  void HideImages(const std::vector<BStr>& ids);
  std::vector<BStr> PolicyImageSet() const;
  void ShowTriangle(std::int16_t column, bool flag);
  void ShowTriangleForSL(std::int16_t column, bool flag);
  void ShowTriangleISM(std::int16_t column, bool flag);
  void ShowTriangleForSOL(std::int16_t column, bool flag);
  void ShowImage(std::int16_t column, bool flag, const std::vector<BStr>& set, const std::vector<SortFlag>& flags,
                 const std::vector<std::int16_t>& columns);

  // Navigation.
  void OpenSelectedRow(const BStr& clickedId, std::int32_t row);
  void OpenPolicyEnquiry(const BStr& key, const BStr& transDate, const BStr& current);
  void OpenRenewal(const BStr& key);
  void OpenSubmission(const BStr& key, const BStr& submissionType);
  void ShowOnlinePaymentDetails(const BStr& key);
  void OpenDocument(const BStr& key);
  void OpenISMRequest(const BStr& key);
  dom::Window& Base() const;
  template <class F>
  void RunTarget(F target);

  EnquiryComponent& cx_;
  TableKind kind_ = TableKind::None;
  std::weak_ptr<dom::Window> base_;
  std::array<bool, static_cast<std::size_t>(SortFlag::Count)> flags_{};
  bool headerBuilt_ = false;
  std::int16_t rowCount_ = 0;
  std::int16_t highlightRow_ = 0;
  dom::ElementPtr enquiryCont_;
  dom::ElementPtr enquiryHeaderCont_;
  BStr agentType_;
  bool subTable_ = false;
  std::vector<dom::ElementPtr> takenRows_;
  std::size_t takenRowsUsed_ = 0;
  // The constant texts the adders write into every row (ids, parity classes), each kept once.
  std::vector<dom::SharedText> constants_;
  std::size_t nextConstant_ = 0;  // where the next look starts: the adders ask in the same order each row
  dom::SharedText Constant(BStrView text);
};

// The texts of the result tables: a date text as "dd-MMM-yyyy" (any other text unchanged), an
// amount with two decimals and grouping (a text that is no number raises 13).
BStr EnquiryDateText(const BStr& text);
BStr EnquiryAmountText(const BStr& text);

}  // namespace pelmar::enquiry
