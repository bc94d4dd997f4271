#pragma once
// CNSubmUpload: the table of the submission upload page. One row per submission that can be
// uploaded (a check box, agent code, submission number, date, upload status), sortable by agent
// code, number or date, each column keeping its own direction; and the upload run, one server
// call per ticked row with the outcome written into the row and one summary message.
#include <array>
#include <cstdint>

#include "pages/cncontrol/component.h"
#include "pages/cncontrol/grids/sortable_grid.h"

namespace pelmar::cncontrol::grids {

// Check-box codes of AddDetails: unticked, ticked, disabled (uploaded since it was listed).
inline constexpr char16_t kUnticked[] = u"0";
inline constexpr char16_t kTicked[] = u"1";
inline constexpr char16_t kUploaded[] = u"2";
// Row statuses.
inline constexpr char16_t kCompleted[] = u"Completed";
inline constexpr char16_t kErrorOccurred[] = u"Error Occurred";
inline constexpr char16_t kUnknownError[] = u"Unknown Error";

class CNSubmUpload : public SortableGrid {
 public:
  // The page's component gives the client height the scrolling area is sized by.
  explicit CNSubmUpload(CNControlComponent& component) : component_(component) {}
  ~CNSubmUpload() override;

  // The caption table inside objTableHeadCont; False (no box) when it cannot be built.
  bool BuildTableHeader(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableHeadCont);
  // The body table inside objTableCont; sizes "Scroll". False (no box) when it cannot be built.
  bool BuildTable(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont);
  // Appends one row (when the body is built); an error is shown and ends the add.
  void AddDetails(const BStr& strCheck, const BStr& strAgtCode, const BStr& strSubNum, const BStr& strDate,
                  const BStr& strStatus);
  void ClearTable();
  // The uploadable submissions of an agent ("" all agents): the server's records, or "" (with
  // "No record available for uploading." for error 1).
  BStr BrowseSubmission(const BStr& strAgentCode);
  // Uploads every ticked row into strPath and shows the summary.
  void GenerateSubmission(const BStr& strPath);
  void CleanObjects();
  void ResetSort();
  bool GEC_onclick() { return RunCommands(); }

  bool HeadBuilt() const { return IsHeaderBuilt(); }
  bool TableBuilt() const { return IsUIBuilt(); }
  std::int16_t SelectedRow() const { return selectedRow_; }
  const std::array<bool, 3>& SortAscending() const { return sortAscending_; }

 protected:
  BStr RowPrefix() const override { return u"Row"; }
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override;

 private:
  void SortTable(std::size_t column, bool ascending);
  void ShowSortArrow(std::size_t column, bool ascending);
  void HighlightRow(std::int16_t row);

  CNControlComponent& component_;
  dom::ElementPtr headContainer_;
  dom::ElementPtr tableContainer_;
  std::int16_t selectedRow_ = 0;
  std::array<bool, 3> sortAscending_{true, true, true};
};

// The colour a status is shown in: "blue", "red", or "" (the default).
BStr StatusColour(const BStr& status);

}  // namespace pelmar::cncontrol::grids
