/*
 * Builds and runs the submission upload table: a caption table with sortable link cells, a body
 * table whose rows hold a check box and four text cells, and the upload run. The build methods run
 * inside the grid base's BuildHeaderWith and BuildBodyWith, and any exception makes them return
 * false. Clicks come back through the command element to ExecuteCommand, which dispatches to
 * SortTable or HighlightRow. A sort reads every row back out of the table, clears it and re-adds
 * the rows through AddDetails, so each check box's state travels as its code. GenerateSubmission
 * calls the server once per ticked row and writes each outcome into that row's status cell.
 */
#include "pages/cncontrol/grids/cn_subm_upload.h"

#include <exception>
#include <limits>

#include "pages/cncontrol/pages/page_classes.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol::grids {

namespace {

constexpr char16_t kImages[] = u"images/";

// The order here is the column index used by sortAscending_ and by the key choice in SortTable: 0
// agent, 1 number, 2 date. The status column is not listed, so it has no link and cannot be
// sorted.
const std::vector<SortColumn>& Columns() {
  static const std::vector<SortColumn> columns = {
      {u"ttlAgentCode", u"Agent Code", u"ttlTriangle1", u"20%", u"AgentCode_OnClicked", SortKind::Text},
      {u"ttlSubmissionNum", u"Submission Number", u"ttlTriangle2", u"30%", u"SubmNum_OnClicked", SortKind::Text},
      {u"ttlDate", u"Date", u"ttlTriangle3", u"21%", u"Date_OnClicked", SortKind::Date},
  };
  return columns;
}

// The text cells of a row after its check-box cell.
struct BodyCell {
  const char16_t* id;
  const char16_t* width;
};
// AddDetails reaches these cells by position: cells[0] agent, cells[1] number, cells[2] date,
// cells[3] status. The widths match the caption cells.
constexpr BodyCell kTextCells[] = {
    {u"AgentCode", u"20%"}, {u"SubmissionNum", u"30%"}, {u"Date", u"21%"}, {u"UploadStatus", u"21%"}};

// A status with no colour leaves the cell's colour as it was. SetStatus instead always writes the
// colour, so an empty one clears it, and it also bolds the text.
void PaintStatus(const dom::ElementPtr& cell, const BStr& status) {
  BStr colour = StatusColour(status);
  if (!colour.empty()) cell->SetStyle(u"color", colour);
}

void SetStatus(const dom::ElementPtr& cell, const BStr& status) {
  cell->SetInnerText(status);
  cell->SetStyle(u"color", StatusColour(status));
  cell->SetStyle(u"fontWeight", u"Bold");
}

const BStr kParkedLines =
    u"Successful uploading files are parked at ";
BStr FileNameLines() {
  return u"\r\nFile name: \r\n[AgentCode]-[SubmissionNumber]-MTCNOTE.TXT and \r\n"
         u"[AgentCode]-[SubmissionNumber]-MTCNEXT.TXT";
}

// The remote-call component's own numbers for a request whose answer did not come back: the
// server may have carried it out.
bool AnswerLost(std::int32_t status) { return status == 95 || status == 97 || status == 98; }

// Unknown is used when the re-read itself fails with an error other than 1.
enum class UploadState { Uploaded, Waiting, Unknown };

// Whether the agent's submission is still among those waiting to be uploaded, read again from the
// server: no longer listed, it has been uploaded.
UploadState ReadUploadState(const BStr& agent, const BStr& number) {
  BStr result;
  const std::int32_t error =
      toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.BrowseSubmission", agent, result);
  // Error 1 means nothing is waiting for this agent, so this submission cannot be waiting either.
  if (error == 1) return UploadState::Uploaded;  // none waiting
  if (error != 0) return UploadState::Unknown;
  // A record matches only when its first two fields equal the agent and number, ignoring case.
  // Records with fewer than two fields never match.
  for (const BStr& record : toolkit::modStdFunc::Split(result, toolkit::modStdFunc::RecordSeparator())) {
    const std::vector<BStr> fields = toolkit::modStdFunc::Split(record, toolkit::modStdFunc::FieldSeparator());
    if (fields.size() > 1 && EqualsNoCase(fields[0], agent) && EqualsNoCase(fields[1], number))
      return UploadState::Waiting;
  }
  return UploadState::Uploaded;
}

}  // namespace

BStr StatusColour(const BStr& status) {
  if (status == kCompleted) return u"blue";
  if (status == kErrorOccurred || status == kUnknownError) return u"red";
  return u"";
}

CNSubmUpload::~CNSubmUpload() {
  // The command element's click no longer reaches this table (the grid base drops its token).
  CleanObjects();
}

bool CNSubmUpload::BuildTableHeader(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableHeadCont) {
  try {
    return BuildHeaderWith([&] {
      KeepCommandElement(objGEC);
      // A null container raises error 424, which the catch below turns into a false return.
      if (!objTableHeadCont) RaiseError(424);
      headContainer_ = objTableHeadCont;
      headerTable_ = PlaceHeaderTable(objTableHeadCont, u"");
      headerTable_->SetAttribute(u"width", u"70%");
      // The head area is looked up by id in the command element's document, then given a fixed
      // height and shown.
      auto area = objGEC->RequireDocument()->All(u"SubmListHead");
      if (!area) RaiseError(424);
      area->SetStyle(u"height", u"18px");
      area->SetStyle(u"display", u"");
      // An empty THead row goes first, so the captions sit in the table's second row.
      headerTable_->CreateTHead()->InsertRow(-1);
      auto captionRow = headerTable_->InsertRow(-1);
      captionRow->SetClassName(u"clsLinkHeader");
      captionRow->SetId(u"Header");
      auto check = captionRow->InsertCell(-1);
      check->SetId(u"ttlCheck");
      check->SetAttribute(u"width", u"8%");
      check->SetTabIndex(-1);
      for (const auto& column : Columns()) {
        auto cell = captionRow->InsertCell(-1);
        // Each caption starts with the up-triangle image. HideSortArrows below hides it until a
        // sort shows it.
        cell->SetInnerHTML(u"<A id=" + column.linkId + u">" + column.caption + u"</A><IMG id=" + column.imageId +
                           u" src='images/triangleup.gif'>");
        cell->SetAttribute(u"width", column.width);
        cell->SetTabIndex(7);
        cell->SetAttribute(u"noWrap", u"true");
      }
      // The status caption is plain text with a default cursor and no link, so clicking it sorts
      // nothing.
      auto status = captionRow->InsertCell(-1);
      status->SetId(u"ttlUploadStatus");
      status->SetInnerText(u"Upload Status");
      status->SetAttribute(u"width", u"21%");
      status->SetTabIndex(-1);
      status->SetAttribute(u"noWrap", u"true");
      status->SetStyle(u"cursor", u"default");
      HideSortArrows(Columns());
      for (const auto& column : Columns()) {
        auto link = Field(captionRow, column.linkId);
        link->AddBehavior(toolkit::grids::kDataEntryBehaviour);
        link->SetAttribute(u"onClicked", toolkit::grids::GridCommandScript(column.command, RowCount()));
      }
      // Every column's next sort starts out ascending.
      sortAscending_.fill(true);
    });
  } catch (const std::exception&) {
    return false;
  }
}

bool CNSubmUpload::BuildTable(const dom::ElementPtr& objGEC, const dom::ElementPtr& objTableCont) {
  try {
    return BuildBodyWith(
        [&] {
          // Row numbers are reset before the body is placed, so a rebuilt body starts numbering
          // afresh.
          ResetRowNumbers();
          KeepCommandElement(objGEC);
          if (!objTableCont) RaiseError(424);
          tableContainer_ = objTableCont;
          bodyTable_ = PlaceBodyTable(objTableCont);
          bodyTable_->SetStyle(u"tableLayout", u"fixed");
          bodyTable_->SetAttribute(u"width", u"70%");
          auto area = objGEC->RequireDocument()->All(u"Scroll");
          if (!area) RaiseError(424);
          // The area stays hidden while it is resized and is shown again afterwards.
          area->SetStyle(u"display", u"none");
          const double height = component_.CNSubmUpClientHeight;
          // For example, height 500 gives 0.72*500 = 360, which exceeds RoundHalfEven(220) = 220,
          // so the result is "72%". A height of 0 gives "44%".
          area->SetStyle(u"height", 0.72 * height > vb::RoundHalfEven(0.44 * height) ? u"72%" : u"44%");
          area->SetStyle(u"display", u"");
        },
        false);
  } catch (const std::exception&) {
    return false;
  }
}

void CNSubmUpload::AddDetails(const BStr& strCheck, const BStr& strAgtCode, const BStr& strSubNum, const BStr& strDate,
                              const BStr& strStatus) {
  // Before the body is built, an add does nothing and shows no error.
  if (!TableBuilt()) return;
  Reporting([&] {
    const std::int32_t n = LastRow() + 1;
    // The new row number must fit in int16, the type of selectedRow_ and of row commands; past it,
    // error 6 is reported and the add ends.
    if (n > std::numeric_limits<std::int16_t>::max()) RaiseError(6);
    auto row = AppendRow(n, {});
    auto checkCell = row->InsertCell(-1);
    checkCell->SetInnerHTML(u"<INPUT id=Check type=checkbox>");
    checkCell->SetAttribute(u"align", u"center");
    checkCell->SetAttribute(u"width", u"8%");
    checkCell->SetTabIndex(7);
    std::vector<dom::ElementPtr> cells;
    for (const auto& spec : kTextCells) {
      auto cell = row->InsertCell(-1);
      cell->SetId(spec.id);
      cell->SetAttribute(u"width", spec.width);
      cell->SetTabIndex(-1);
      cells.push_back(cell);
    }
    // The status cell is bolded and coloured from strStatus itself, because its text is only set
    // below.
    cells[3]->SetStyle(u"fontWeight", u"bold");
    PaintStatus(cells[3], strStatus);
    // A click on the row sends Row_OnClicked with n, which ExecuteCommand turns into
    // HighlightRow(n).
    AttachRowCommand(row, u"Row_OnClicked", n);
    auto box = Field(row, u"Check");
    // kTicked checks the box, kUploaded disables it and kUnticked unchecks it. Any other code
    // leaves the box as the markup created it.
    if (strCheck == kTicked) {
      box->SetChecked(true);
    } else if (strCheck == kUploaded) {
      box->SetDisabled(true);
    } else if (strCheck == kUnticked) {
      box->SetChecked(false);
    }
    cells[1]->SetInnerText(strSubNum);
    // The agent code is shown upper-cased, so sorts and uploads read the upper-case text.
    cells[0]->SetInnerText(vb::UCase(strAgtCode));
    cells[2]->SetInnerText(FormatDateText(strDate));
    cells[3]->SetInnerText(strStatus);
    // lastRow_ moves to n only at the end of an add that ran through.
    lastRow_ = n;
  });
}

void CNSubmUpload::ClearTable() {
  // Rows are deleted only when the body exists and has rows. Row numbers are reset either way.
  if (TableBuilt() && RowCount() > 0) DeleteNumberedRows();
  ResetRowNumbers();
}

BStr CNSubmUpload::BrowseSubmission(const BStr& strAgentCode) {
  BStr result;
  std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.BrowseSubmission", strAgentCode, result);
  // Error 0 returns the records. Error 1 shows the notice, and any other error returns "" with no
  // message.
  if (error == 0) return result;
  if (error == 1) {
    ui::MessageBox(ui::GetActiveWindow(), u"No record available for uploading.", u"Browse status",
                   ui::MB_OK | ui::MB_ICONINFORMATION);
  }
  return u"";
}

void CNSubmUpload::GenerateSubmission(const BStr& strPath) {
  std::vector<dom::ElementPtr> rows = bodyTable_ ? bodyTable_->Rows() : std::vector<dom::ElementPtr>{};
  // Rows past RowCount() are ignored, and a negative count is treated as zero. With no body table
  // the list is empty, which leads to "No record selected!".
  if (rows.size() > static_cast<std::size_t>(std::max(RowCount(), 0))) rows.resize(RowCount());
  bool anyTicked = false;
  // The whole scan happens before any server call, so a run with nothing ticked makes no call.
  for (const auto& row : rows) anyTicked = anyTicked || Field(row, u"Check")->Checked();
  if (!anyTicked) {
    ui::MessageBox(ui::GetActiveWindow(), u"No record selected!", u"Upload", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }
  int uploaded = 0, failed = 0, unknown = 0;
  const BStr ps = toolkit::modStdFunc::ParamSeparator();
  for (const auto& row : rows) {
    auto box = Field(row, u"Check");
    if (!box->Checked()) continue;
    BStr agent = Field(row, u"AgentCode")->InnerText();
    BStr number = Field(row, u"SubmissionNum")->InnerText();
    BStr ignored;
    std::int32_t error =
        toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.UploadSubmission", agent + ps + number + ps + strPath, ignored);
    auto status = Field(row, u"UploadStatus");
    // The outcome depends on a re-read. A submission no longer waiting counts as uploaded (0), and
    // a failed re-read counts as unknown (99). One still waiting keeps the lost number and falls
    // into the failure branch. For example, 97 with the submission still listed gives "Error
    // Occurred" and keeps the tick.
    if (AnswerLost(error)) {
      // The answer did not come back, but the server may have uploaded it: its state decides.
      switch (ReadUploadState(agent, number)) {
        case UploadState::Uploaded: error = 0; break;
        case UploadState::Unknown: error = 99; break;
        case UploadState::Waiting: break;
      }
    }
    if (error == 0) {
      SetStatus(status, kCompleted);
      // Each completed row is unticked and disabled, so a second run skips it and a sort re-adds
      // it as kUploaded.
      box->SetChecked(false);
      box->SetDisabled(true);
      ++uploaded;
    } else if (error == 99) {
      SetStatus(status, kUnknownError);
      ++unknown;
    } else {
      // 1, and any number the run cannot read: failed, the tick kept for another try.
      SetStatus(status, kErrorOccurred);
      ++failed;
    }
  }
  // The total counts only the ticked rows that were tried.
  const int total = uploaded + failed + unknown;
  const BStr parked = u"\r\n" + kParkedLines + u"\r\n" + strPath + FileNameLines();
  // Unknown errors outrank failures, and the success message appears only when neither occurred.
  // For example, 2 failed and 1 uploaded gives "2 out of 3 submission uploading have failed!" plus
  // the parked-files lines.
  if (unknown > 0) {
    BStr text = unknown == 1 ? BStr(u"An unknown error has occurred. Please consult your system administrator immediately.")
                             : ToText(unknown) +
                                   u" unknown errors have occurred. Please consult your system administrator immediately.";
    ui::MessageBox(ui::GetActiveWindow(), text, u"Upload status", ui::MB_OK | ui::MB_ICONSTOP);
  } else if (failed > 0) {
    ui::MessageBox(ui::GetActiveWindow(),
                   ToText(failed) + u" out of " + ToText(total) + u" submission uploading have failed!" + parked,
                   u"Upload status", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  } else {
    ui::MessageBox(ui::GetActiveWindow(), u"Cover Note Submissions uploaded successfully." + parked, u"Upload status",
                   ui::MB_OK | ui::MB_ICONINFORMATION);
  }
}

// Drops the four element references this table holds; the destructor calls it.
void CNSubmUpload::CleanObjects() {
  tableContainer_.reset();
  bodyTable_.reset();
  headContainer_.reset();
  headerTable_.reset();
}

// Before the header is built this does nothing.
void CNSubmUpload::ResetSort() {
  if (!HeadBuilt()) return;
  HideSortArrows(Columns());
  sortAscending_.fill(true);
}

bool CNSubmUpload::ExecuteCommand(const BStr& command, const BStr& arguments) {
  // A column command sorts that column in the direction its flag currently holds. A row command
  // highlights that row.
  return RunSortOrRowCommand(
      Columns(), command, arguments, [this](std::size_t i) { SortTable(i, sortAscending_[i]); },
      [this](std::int16_t row) { HighlightRow(row); });
}

void CNSubmUpload::SortTable(std::size_t column, bool ascending) {
  // With fewer than two rows there is nothing to reorder.
  if (!TableBuilt() || RowCount() < 2) return;
  Reporting([&] {
    struct Entry {
      BStr check, agent, number, status;
      SortValue date;
    };
    std::vector<Entry> entries;
    std::vector<SortValue> keys;
    for (const auto& row : bodyTable_->Rows()) {
      auto box = Field(row, u"Check");
      Entry e;
      // The box state is turned back into its code so AddDetails rebuilds it. A disabled, unticked
      // box becomes kUploaded.
      e.check = box->Checked() ? kTicked : (box->Disabled() ? kUploaded : kUnticked);
      e.agent = Field(row, u"AgentCode")->InnerText();
      e.number = Field(row, u"SubmissionNum")->InnerText();
      e.date = SortKeyOf(SortKind::Date, Field(row, u"Date")->InnerText());
      e.status = Field(row, u"UploadStatus")->InnerText();
      keys.push_back(column == 0 ? SortValue{e.agent} : column == 1 ? SortValue{e.number} : e.date);
      entries.push_back(std::move(e));
    }
    // The returned positions index entries, and their order is the new row order.
    auto order = SortedOrder(keys, Columns()[column].kind, ascending);
    ClearTable();
    for (std::size_t position : order) {
      const Entry& e = entries[position];
      // The date goes back through DateKeyText so that AddDetails formats it again.
      AddDetails(e.check, e.agent, e.number, DateKeyText(e.date.value), e.status);
    }
    ShowSortArrow(column, ascending);
  });
}

void CNSubmUpload::ShowSortArrow(std::size_t column, bool ascending) {
  ShowSortArrowOf(Columns(), column, ascending, kImages);
  // The flag flips after every sort. For example, a first click on Date sorts ascending and sets
  // the flag false, so a second click sorts descending.
  sortAscending_[column] = !sortAscending_[column];
}

void CNSubmUpload::HighlightRow(std::int16_t row) {
  const std::int16_t previous = selectedRow_;
  MoveHighlightClasses(previous, row);
  // The previous row's status cell gets its colour back from its own text. A previous of 0,
  // meaning no row has been clicked yet, repaints row 1. Nothing is repainted when the same row is
  // clicked again or when the previous number is past the current row count.
  if (previous != row && previous <= RowCount()) {
    auto restored = RowAt(previous == 0 ? 1 : previous);
    auto status = Field(restored, u"UploadStatus");
    PaintStatus(status, status->InnerText());
  }
  selectedRow_ = row;
}

}  // namespace pelmar::cncontrol::grids
