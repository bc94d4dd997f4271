/*
 * Builds the caption row of a sortable grid and supplies the sort helpers its subclasses use.
 * SortKeyOf turns cell texts into SortValue keys, SortedOrder turns the keys into a row order, and
 * DateKeyText and NumberKeyText write keys back as cell text. BuildCaptionTable must run first,
 * because CaptionRow, HideSortArrows and ShowSortArrowOf look the row up through headerTable_.
 * ColumnTexts reads cell texts back from bodyTable_.
 */
#include "pages/cncontrol/grids/sortable_grid.h"

#include <algorithm>
#include <numeric>

#include "pages/toolkit/server_calls.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::cncontrol::grids {

void ShowStepError(const std::exception& error) { toolkit::modStdUI::ShowErrorMessage(CaughtError(error)); }

double EmptySortDate() { return vb::DateSerial(1111, 1, 1); }

SortValue SortKeyOf(SortKind kind, const BStr& text) {
  SortValue key;
  switch (kind) {
    case SortKind::Text:
      key.text = text;
      break;
    case SortKind::Date:
      // A blank date becomes EmptySortDate, so in an ascending sort it comes before any date later
      // than 1 January 1111.
      key.value = text.empty() ? EmptySortDate() : vb::CDate(Variant(text));
      break;
    case SortKind::Number:
      // A blank number counts as 0, so blank cells sort together with zeros.
      key.value = text.empty() ? 0 : vb::CLng(Variant(text));
      break;
  }
  return key;
}

std::vector<std::size_t> SortedOrder(const std::vector<SortValue>& keys, SortKind kind, bool ascending) {
  std::vector<std::size_t> order(keys.size());
  // The order starts as the positions 0 to n-1, and only this index vector is permuted; the keys
  // are never moved.
  std::iota(order.begin(), order.end(), std::size_t{0});
  auto less = [&](std::size_t a, std::size_t b) {
    if (kind == SortKind::Text) return keys[a].text < keys[b].text;
    return keys[a].value < keys[b].value;
  };
  // stable_sort with the comparison swapped keeps equal keys in their input order in both
  // directions; keys {2,1,2} give {1,0,2} ascending and {0,2,1} descending.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return ascending ? less(a, b) : less(b, a);
  });
  return order;
}

// The exact comparison matches only the value EmptySortDate produced, so a blank date written back
// stays blank.
BStr DateKeyText(double date) { return date == EmptySortDate() ? BStr() : vb::DateText(date); }

// The cast to long long drops any fraction before the text is formed.
BStr NumberKeyText(double value) { return ToText(static_cast<long long>(value)); }

dom::ElementPtr SortableGrid::BuildCaptionTable(const dom::ElementPtr& container, const std::vector<SortColumn>& columns,
                                                BStrView imageFolder, std::int32_t rowCount) {
  // headerTable_ is set here; the head's empty row is row 0 and the caption row inserted next is
  // row 1, which CaptionRow relies on.
  headerTable_ = PlaceHeaderTable(container, u"");
  auto head = headerTable_->CreateTHead();
  head->InsertRow(-1);
  auto captionRow = headerTable_->InsertRow(-1);
  captionRow->SetClassName(u"clsLinkHeader");
  captionRow->SetId(u"Header");
  for (const auto& column : columns) {
    auto cell = captionRow->InsertCell(-1);
    cell->SetInnerHTML(u"<A id=" + column.linkId + u">" + column.caption + u"</A><IMG id=" + column.imageId + u" src='" +
                       BStr(imageFolder) + u"triangleup.gif'>");
    cell->SetAttribute(u"width", column.width);
    cell->SetAttribute(u"tabIndex", u"-1");
    cell->SetAttribute(u"noWrap", u"true");
  }
  // The markers are hidden only after every cell exists, because HideSortArrows finds each image
  // by id inside the caption row.
  HideSortArrows(columns);
  for (const auto& column : columns) {
    // This second pass runs after SetInnerHTML has created the links, since Field can only find
    // them once they exist.
    auto link = Field(captionRow, column.linkId);
    link->AddBehavior(u"./Behaviors/DataEntry.htc");
    link->SetAttribute(u"onClicked", toolkit::grids::GridCommandScript(column.command, rowCount));
  }
  return captionRow;
}

dom::ElementPtr SortableGrid::CaptionRow() const {
  // Raises 424 when no caption table has been built yet.
  if (!headerTable_) RaiseError(424);
  auto rows = headerTable_->Rows();
  // Raises 9 when the table has fewer than two rows.
  if (rows.size() < 2) RaiseError(9);
  return rows[1];
}

void SortableGrid::HideSortArrows(const std::vector<SortColumn>& columns) const {
  auto row = CaptionRow();
  for (const auto& column : columns) Field(row, column.imageId)->SetStyle(u"visibility", u"hidden");
}

void SortableGrid::ShowSortArrowOf(const std::vector<SortColumn>& columns, std::size_t column, bool ascending,
                                   BStrView imageFolder) const {
  HideSortArrows(columns);
  // at() throws std::out_of_range for a column index past the end, after the markers have already
  // been hidden.
  auto image = Field(CaptionRow(), columns.at(column).imageId);
  image->SetAttribute(u"src", BStr(imageFolder) + (ascending ? u"triangleup.gif" : u"triangledown.gif"));
  image->SetStyle(u"visibility", u"visible");
}

std::vector<BStr> SortableGrid::ColumnTexts(BStrView cellId) const {
  std::vector<BStr> texts;
  if (!bodyTable_) RaiseError(424);
  // Each body row contributes one text, so the result lines up with the rows by position.
  for (const auto& row : bodyTable_->Rows()) texts.push_back(Field(row, cellId)->InnerText());
  return texts;
}

}  // namespace pelmar::cncontrol::grids
