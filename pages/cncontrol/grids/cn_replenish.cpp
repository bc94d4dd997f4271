/*
 * Builds the cover-note replenishment page's two grids, cover notes and payments, from static
 * table shapes. A ConfirmationTable is built through BuildHead, then BuildBody and BuildTotal.
 * AddRow writes each row's cells and adds its shown amounts to the SubmissionTotals held by the
 * shared component. BuildTotal writes those sums into the footer as they stand when it runs. Sort
 * reads every cell back from the body, orders the rows by one column, clears the body and re-adds
 * each row through AddRow, so the sums are counted again. Amounts keep their shown text through a
 * sort where that text already has the shown form. CNReplenish owns one table of each kind and
 * forwards the page's calls to it.
 */
#include "pages/cncontrol/grids/cn_replenish.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>

#include "pages/toolkit/server_calls.h"
#include "platform/automation/oledate.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::cncontrol::grids {

namespace {

// A cell of a caption row: a link with its caption, a marker image, or both.
struct CaptionCell {
  const char16_t* linkId;  // "" for a marker-only or empty cell
  const char16_t* caption;
  const char16_t* markerId;  // "" for none
  const char16_t* width;
  const char16_t* align;  // "" for none
  bool tabStop;           // False: tab index -1
  bool noWrap;
  // The anchor opening, marker folder and cell id default per cell; a shape entry may override
  // each one, and the value is written verbatim into the cell's HTML or id.
  const char16_t* anchorOpen = u"<A id=";
  const char16_t* markerFolder = u"images/";
  const char16_t* cellId = u"";
};

// A cell of a body or total row.
struct BodyCell {
  const char16_t* id;  // "" for a blank cell
  const char16_t* width;
  const char16_t* align;
};

// Text columns show their text unchanged, Date columns go through DateCellText, and Amount columns
// are formatted and added to a sum.
enum class ValueKind { Text, Date, Amount };

// A sortable column: its caption command, the body cell it shows in, how it reads, its marker and
// the running sum its amounts go to.
struct Column {
  const char16_t* command;
  std::size_t cell;  // index into the body cells
  ValueKind kind;
  const char16_t* markerId;  // "" for none
  // The SubmissionTotals field this column's amounts are added to; nullptr for columns that are
  // not amounts.
  double SubmissionTotals::*sum;
  const char16_t* linkId;
};

// Everything one grid needs: the ids of its head, scroll and foot areas, its row click command,
// and its caption, body and total cells. It also lists the sortable columns and every marker image
// that build and reset hide.
struct TableShape {
  const char16_t* headArea;
  const char16_t* scrollArea;
  const char16_t* footArea;
  const char16_t* rowCommand;
  std::vector<CaptionCell> caption;
  std::vector<BodyCell> body;
  std::vector<Column> columns;
  std::vector<BodyCell> total;
  // Every marker id in the caption row. A column's marker may sit in a separate narrow caption
  // cell rather than in its own link cell, and some columns have no marker.
  std::vector<const char16_t*> markers;
};

// Eleven caption, body and total cells, with eight sortable columns pointing at body cells 0, 1,
// 2, 3, 4, 6, 7 and 9. Cells 5, 8 and 10 are the narrow cells holding markers.
const TableShape& CoverNoteShape() {
  static const TableShape shape{
      u"CNHead",
      u"CNScroll",
      u"CNFoot",
      u"CNRow_Clicked",
      {
          {u"ttlCNDate", u"Cover Note Date", u"ttlCNTri1", u"14%", u"", false, true, u"<A id=", u"Images/"},
          {u"ttlCNNum", u"Cover Note Number", u"ttlCNTri2", u"13%", u"", false, true},
          {u"ttlVehNum", u"Vehicle Number", u"ttlCNTri3", u"13%", u"", false, true},
          {u"ttlTotalPremium", u"Amount Payable", u"", u"12%", u"right", false, true},
          {u"ttlGSTPremium", u"GST Premium", u"", u"10%", u"right", false, true},
          {u"", u"", u"ttlCNTri4", u"2%", u"", true, false},
          {u"ttlCommision", u"Commission", u"", u"10%", u"right", false, true},
          {u"ttlGSTCommision", u"GST Commission", u"", u"11%", u"right", false, true},
          {u"", u"", u"ttlCNTri5", u"2%", u"", true, false},
          {u"ttlCNAmount", u"Submit Amount", u"", u"11%", u"right", false, true},
          {u"", u"", u"ttlCNTri6", u"2%", u"", true, false},
      },
      {
          {u"CNDate", u"14%", u""},
          {u"CNNum", u"13%", u""},
          {u"VehicleNum", u"13%", u""},
          {u"TotalPremium", u"12%", u"right"},
          {u"GSTPremium", u"10%", u"right"},
          {u"", u"2%", u""},
          {u"Commision", u"10%", u"right"},
          {u"GSTComm", u"10%", u"right"},
          {u"", u"2%", u""},
          {u"CNAmount", u"12%", u"right"},
          {u"", u"2%", u""},
      },
      {
          {u"CNDate_OnClicked", 0, ValueKind::Date, u"ttlCNTri1", nullptr, u"ttlCNDate"},
          {u"CNNum_OnClicked", 1, ValueKind::Text, u"ttlCNTri2", nullptr, u"ttlCNNum"},
          {u"VehNum_OnClicked", 2, ValueKind::Text, u"ttlCNTri3", nullptr, u"ttlVehNum"},
          {u"TotPrem_OnClicked", 3, ValueKind::Amount, u"ttlCNTri4", &SubmissionTotals::TotalPremium,
           u"ttlTotalPremium"},
          {u"GSTPrem_OnClicked", 4, ValueKind::Amount, u"", &SubmissionTotals::GSTPremium, u"ttlGSTPremium"},
          {u"Comm_OnClicked", 6, ValueKind::Amount, u"ttlCNTri5", &SubmissionTotals::Commission, u"ttlCommision"},
          {u"GSTComm_OnClicked", 7, ValueKind::Amount, u"", &SubmissionTotals::GSTCommission, u"ttlGSTCommision"},
          {u"CNAmount_OnClicked", 9, ValueKind::Amount, u"ttlCNTri6", &SubmissionTotals::CNAmount, u"ttlCNAmount"},
      },
      {
          {u"", u"14%", u""},
          {u"", u"13%", u""},
          {u"ttlCNTotal", u"13%", u""},
          {u"SUMTotalPremium", u"12%", u""},
          {u"SUMGSTPremium", u"10%", u""},
          {u"", u"2%", u""},
          {u"SUMCommission", u"10%", u""},
          {u"SUMGSTCommission", u"10%", u""},
          {u"", u"2%", u""},
          {u"SUMCNAmount", u"12%", u""},
          {u"", u"2%", u""},
      },
      {u"ttlCNTri1", u"ttlCNTri2", u"ttlCNTri3", u"ttlCNTri4", u"ttlCNTri5", u"ttlCNTri6"},
  };
  return shape;
}

// Eight cells and six sortable columns. Only the payment amount, at body cell 4, is summed into
// PaymentAmount.
const TableShape& PaymentShape() {
  static const TableShape shape{
      u"PayHead",
      u"PayScroll",
      u"PayFoot",
      u"PayRow_Clicked",
      {
          {u"ttlPayMode", u"Pay Mode", u"ttlPayTri1", u"10%", u"", false, true},
          {u"ttlChequeBank", u"Bank", u"ttlPayTri2", u"22%", u"", false, true},
          {u"ttlChequeNum", u"Cheque Number", u"ttlPayTri3", u"17%", u"", false, true, u"<A id= "},
          {u"ttlChequeDate", u"Dated", u"ttlPayTri4", u"12%", u"", false, true},
          {u"ttlPaymentAmount", u"Amount", u"", u"12%", u"right", false, true},
          {u"", u"", u"ttlPayTri5", u"2%", u"", false, false},
          {u"ttlRemarks", u"Remarks", u"ttlPayTri6", u"24%", u"left", false, true},
          {u"", u"", u"", u"1%", u"", false, false, u"<A id=", u"images/", u"Blank"},
      },
      {
          {u"PayMode", u"10%", u""},
          {u"ChequeBank", u"22%", u""},
          {u"ChequeNum", u"17%", u""},
          {u"ChequeDate", u"12%", u""},
          {u"PaymentAmount", u"12%", u"right"},
          {u"", u"2%", u""},
          {u"Remarks", u"24%", u""},
          {u"", u"1%", u""},
      },
      {
          {u"PayMode_OnClicked", 0, ValueKind::Text, u"ttlPayTri1", nullptr, u"ttlPayMode"},
          {u"ChqBank_OnClicked", 1, ValueKind::Text, u"ttlPayTri2", nullptr, u"ttlChequeBank"},
          {u"ChqNum_OnClicked", 2, ValueKind::Text, u"ttlPayTri3", nullptr, u"ttlChequeNum"},
          {u"ChqDate_OnClicked", 3, ValueKind::Date, u"ttlPayTri4", nullptr, u"ttlChequeDate"},
          {u"PayAmount_OnClicked", 4, ValueKind::Amount, u"ttlPayTri5", &SubmissionTotals::PaymentAmount,
           u"ttlPaymentAmount"},
          {u"Remark_OnClicked", 6, ValueKind::Text, u"ttlPayTri6", nullptr, u"ttlRemarks"},
      },
      {
          {u"", u"10%", u""},
          {u"", u"22%", u""},
          {u"", u"17%", u""},
          {u"ttlPaymentTotal", u"12%", u""},
          {u"SUMPaymentAmount", u"12%", u""},
          {u"", u"2%", u""},
          {u"", u"24%", u""},
          {u"", u"1%", u""},
      },
      {u"ttlPayTri1", u"ttlPayTri2", u"ttlPayTri3", u"ttlPayTri4", u"ttlPayTri5", u"ttlPayTri6"},
  };
  return shape;
}

// Any kind other than CoverNotes gets the payment shape.
const TableShape& ShapeOf(ConfirmationTable::Kind kind) {
  return kind == ConfirmationTable::Kind::CoverNotes ? CoverNoteShape() : PaymentShape();
}

// Format pattern used for the footer sums in BuildTotal.
constexpr char16_t kAmountFormat[] = u"###,##0.00";

// A number as the tables show an amount: "###,##0.00" (what FormatNumber with two digits gives).
BStr AmountTextOf(double value) { return vb::FormatNumber(Variant(value), 2); }

// A plain decimal as the server sends amounts ("1234.5", "-60", "0.05": a minus, digits and at most
// two decimals, 15 digits at most), or one as the tables show it ("1,234.50": thousands grouped by
// commas), written as "###,##0.00" from its digits: a number of at most 15 digits comes back whole
// from the 15 digits the formatter rounds to, so the text is the one FormatNumber gives. False for
// any other text.
bool PlainAmountText(BStrView text, BStr& shown) {
  std::size_t i = 0;
  const bool minus = !text.empty() && text[0] == u'-';
  if (minus) ++i;
  std::array<char16_t, 15> digits;
  std::size_t intDigits = 0, group = 0;
  bool grouped = false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      // More than 15 integer digits makes the text unusable here, which also keeps every digit
      // inside the fixed array.
      if (intDigits == digits.size()) return false;
      digits[intDigits++] = c;
      ++group;
    } else if (c == u',') {
      // Grouped: a first group of one to three digits, then groups of three.
      if (group == 0 || group > 3 || (grouped && group != 3)) return false;
      grouped = true;
      group = 0;
    } else {
      break;
    }
  }
  // A grouped number must end with a full group of three, so "12,34" fails while "1,234" passes.
  if (intDigits == 0 || (grouped && group != 3)) return false;
  std::size_t fracStart = i, fracEnd = i;
  if (i < text.size() && text[i] == u'.') {
    fracStart = ++i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    fracEnd = i;
    // A point must be followed by one or two digits: "1." and "1.234" both fail.
    if (fracEnd == fracStart || fracEnd - fracStart > 2) return false;
  }
  // Anything left after the digits, or more than 15 digits in total, gives false.
  if (i != text.size() || intDigits + (fracEnd - fracStart) > 15) return false;
  std::size_t first = 0;
  while (first < intDigits && digits[first] == u'0') ++first;
  bool zero = first == intDigits;
  for (std::size_t k = fracStart; k < fracEnd; ++k) zero = zero && text[k] == u'0';
  const std::size_t shownDigits = intDigits - first;
  shown.clear();
  shown.reserve(shownDigits + shownDigits / 3 + 5);
  if (minus && !zero) shown.push_back(u'-');
  if (shownDigits == 0) shown.push_back(u'0');
  for (std::size_t k = first; k < intDigits; ++k) {
    // A comma goes before every digit that starts a group of three from the right. For "1234.5",
    // the digits print as "1,234", then ".5" is padded to ".50".
    if (k != first && (intDigits - k) % 3 == 0) shown.push_back(u',');
    shown.push_back(digits[k]);
  }
  shown.push_back(u'.');
  // The fraction is copied digit for digit and padded with zeros to two places; it is never
  // rounded.
  for (std::size_t k = 0; k < 2; ++k) shown.push_back(fracStart + k < fracEnd ? text[fracStart + k] : u'0');
  return true;
}

// An amount as the tables show it; a text that is no number as it came. A number also gives the
// value its shown text reads back as.
BStr AmountText(const BStr& text, std::optional<double>& shownValue) {
  double value = 0;
  shownValue.reset();
  // Empty or non-numeric text comes back unchanged and leaves shownValue empty. AddRow then counts
  // an empty result as no amount.
  if (text.empty() || !vb::TryParseNumber(text, value)) return text;
  BStr shown;
  // The shown text of a plain decimal is that decimal, so it reads back as the value read here.
  if (PlainAmountText(text, shown)) {
    shownValue = value;
    return shown;
  }
  // A number not in plain form, such as one with three decimals, goes through FormatNumber, and
  // shownValue stays empty. The caller then reads the shown text back to get the summed value.
  return AmountTextOf(value);
}

// An amount cell read back: empty counts as 0; a text that is no number raises 13 (a date text
// reads as its date, as the conversion does).
double AmountOf(BStrView text) {
  // An empty cell reads as 0. Text that fails the number parse is passed on to CDbl.
  if (text.empty()) return 0.0;
  double value = 0;
  if (vb::TryParseNumber(text, value)) return value;
  return vb::CDbl(Variant(BStr(text)));
}

BStr DateCellText(const BStr& text) {
  double date = 0;
  if (text.empty() || !vb::TryParseDate(text, date)) return text;
  // "dd-MMM-yyyy" written out for a date without a time of day (what the server sends); any
  // other date through Format.
  if (!(date >= 0 && date < 2958466.0 && date == static_cast<double>(static_cast<std::int64_t>(date))))
    return vb::Format(Variant::Date(date), u"dd-MMM-yyyy");
  int year = 0, month = 0, day = 0;
  CivilFromDays(static_cast<std::int64_t>(date), year, month, day);
  const std::u16string_view name = vb::kMonthAbbrev[month - 1];
  // The buffer starts filled with dashes and has room for two day digits, the month abbreviation
  // and four year digits. Only the separators are left untouched as the digits and name are
  // written.
  BStr shown(name.size() + 8, u'-');
  char16_t* at = shown.data();
  *at++ = static_cast<char16_t>(u'0' + day / 10);
  *at++ = static_cast<char16_t>(u'0' + day % 10);
  at = std::copy(name.begin(), name.end(), at + 1);
  ++at;
  // The year is written as exactly four digits, one place value at a time from thousands down to
  // units.
  for (int unit = 1000; unit > 0; unit /= 10) *at++ = static_cast<char16_t>(u'0' + year / unit % 10);
  return shown;
}

// Whether a number read from a cell comes back the same from its plain text: a text of digits,
// group commas, one point and a leading minus with at most 15 digits is a decimal that survives
// the trip through CStr and back.
bool SurvivesPlainText(BStrView text) {
  // Commas may appear anywhere and the minus only at the start. An empty text passes.
  int digits = 0;
  bool point = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      if (++digits > 15) return false;
    } else if (c == u'.' && !point) {
      point = true;
    } else if (!(c == u',' || (c == u'-' && i == 0))) {
      return false;
    }
  }
  return true;
}

// The texts every body cell of a table carries, made once.
struct CellTexts {
  dom::SharedText id, width, align;
  bool hasId, hasAlign;
};

// hasId and hasAlign record whether the id and alignment texts are non-empty, so AddRow can skip
// those attributes for blank cells.
std::vector<CellTexts> MadeCellTexts(const std::vector<BodyCell>& cells) {
  std::vector<CellTexts> made;
  for (const auto& c : cells)
    made.push_back({dom::SharedText::Of(c.id), dom::SharedText::Of(c.width), dom::SharedText::Of(c.align), *c.id != 0,
                    *c.align != 0});
  return made;
}

// Each kind's cell texts are built once, the first time this is called, and reused by every later
// AddRow.
const std::vector<CellTexts>& BodyCellTextsOf(ConfirmationTable::Kind kind) {
  static const std::vector<CellTexts> coverNotes = MadeCellTexts(CoverNoteShape().body);
  static const std::vector<CellTexts> payments = MadeCellTexts(PaymentShape().body);
  return kind == ConfirmationTable::Kind::CoverNotes ? coverNotes : payments;
}

// Whether a body row is as the add made it: one cell per body cell, each a TD with the cell's id
// (none for a blank cell) and no attributes but id, width and alignment, holding text alone. In
// such a row the cell at a column's place is the first element of the row with that id.
bool IsRowAsBuilt(const dom::Element& row, const std::vector<BodyCell>& body) {
  const auto& cells = row.ChildNodes();
  if (cells.size() != body.size()) return false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const dom::Element& cell = *cells[i];
    if (cell.IsText() || cell.TagName() != u"TD") return false;
    bool idSeen = false;
    for (const auto& attribute : cell.Attributes()) {
      const BStr& name = attribute.Name();
      if (name == u"id") {
        if (attribute.Value() != body[i].id) return false;
        idSeen = true;
      } else if (name != u"width" && name != u"align") {
        return false;
      }
    }
    // A cell with an id where the shape has none, or without one where the shape names one, fails
    // the check.
    if (idSeen != (*body[i].id != 0)) return false;
    for (const auto& child : cell.ChildNodes())
      if (!child->IsText()) return false;
  }
  return true;
}

struct PayMode {
  const char16_t* code;
  const char16_t* text;
};
// Pairs each one-letter pay mode code with the text shown in the payment grid; lookups both ways
// search this table in order.
constexpr PayMode kPayModes[] = {
    {u"C", u"CASH"}, {u"Q", u"CHEQUE"}, {u"E", u"CREDIT CARD"}, {u"O", u"OTHERS"}, {u"W", u"ONLINE PAYMENT"}};

// An unknown code gives an empty text.
BStr PayModeText(const BStr& code) {
  for (const auto& mode : kPayModes)
    if (code == mode.code) return mode.text;
  return u"";
}

BStr PayModeCode(const BStr& text) {
  for (const auto& mode : kPayModes)
    if (text == mode.text) return mode.code;
  return u"";
}

// Used in Sort for an amount that is neither in shown form nor accepted by SurvivesPlainText; its
// number goes back as CStr text.
BStr PlainNumber(double value) { return vb::CStr(Variant(value)); }

}  // namespace

// ---- one table ----

ConfirmationTable::ConfirmationTable(CNControlComponent& component, Kind kind)
    : component_(component), kind_(kind), sortAscending_(ShapeOf(kind).columns.size(), false) {}

// Fails, returning false, when the container or head area is missing or when anything inside
// throws.
bool ConfirmationTable::BuildHead(const dom::ElementPtr& gec, const dom::ElementPtr& container) {
  const auto& shape = ShapeOf(kind_);
  try {
    return BuildHeaderWith([&] {
      KeepCommandElement(gec);
      if (!container) RaiseError(424);
      headerTable_ = PlaceHeaderTable(container, u"");
      auto area = headerTable_->RequireDocument()->All(shape.headArea);
      if (!area) RaiseError(424);
      area->SetStyle(u"height", u"18px");
      area->SetStyle(u"display", u"");
      // An empty head row comes first; the caption cells go into the following row with id
      // "Header".
      headerTable_->CreateTHead()->InsertRow(-1);
      auto row = headerTable_->InsertRow(-1);
      row->SetId(u"Header");
      row->SetClassName(u"clsLinkHeader");
      for (const auto& c : shape.caption) {
        auto cell = row->InsertCell(-1);
        BStr html;
        if (*c.linkId) html = BStr(c.anchorOpen) + c.linkId + u">" + c.caption + u"</A>";
        if (*c.markerId) html += BStr(u"<IMG id=") + c.markerId + u" src='" + c.markerFolder + u"triangleup.gif'>";
        cell->SetInnerHTML(html);
        if (*c.cellId) cell->SetId(c.cellId);
        cell->SetAttribute(u"width", c.width);
        if (*c.align) cell->SetAttribute(u"align", c.align);
        if (!c.tabStop) cell->SetAttribute(u"tabIndex", u"-1");
        if (c.noWrap) cell->SetAttribute(u"noWrap", u"true");
      }
      // Every marker starts hidden; only a sort makes one visible.
      for (const auto* marker : shape.markers) Field(row, marker)->SetStyle(u"visibility", u"hidden");
      for (const auto& column : shape.columns) {
        auto link = Field(row, column.linkId);
        link->AddBehavior(toolkit::grids::kDataEntryBehaviour);
        // Each link's click script carries its column command and the row count at build time;
        // ExecuteCommand later matches the command name.
        link->SetAttribute(u"onClicked", toolkit::grids::GridCommandScript(column.command, RowCount()));
      }
      // The constructor starts the direction flags at false; a built head sets them all to true,
      // so the first sort on each column is ascending.
      sortAscending_.assign(shape.columns.size(), true);
    });
  } catch (const std::exception&) {
    return false;
  }
}

// Row numbering restarts with every body build.
bool ConfirmationTable::BuildBody(const dom::ElementPtr& gec, const dom::ElementPtr& container) {
  const auto& shape = ShapeOf(kind_);
  try {
    return BuildBodyWith(
        [&] {
          ResetRowNumbers();
          KeepCommandElement(gec);
          bodyTable_ = PlaceBodyTable(container);
          bodyTable_->SetStyle(u"tableLayout", u"fixed");
          auto area = bodyTable_->RequireDocument()->All(shape.scrollArea);
          if (!area) RaiseError(424);
          area->SetStyle(u"display", u"none");
          if (kind_ == Kind::CoverNotes) {
            const double h = component_.CNReplenClientHeight;
            // Only cover notes size their scroll area from the client height. For a height of 100,
            // 40 > RoundHalfEven(27) = 27 gives "40%"; for 0, it gives "27%". Payments always get
            // "10%".
            area->SetStyle(u"height", 0.4 * h > vb::RoundHalfEven(0.27 * h) ? u"40%" : u"27%");
          } else {
            area->SetStyle(u"height", u"10%");
          }
          area->SetStyle(u"display", u"");
        },
        false);
  } catch (const std::exception&) {
    return false;
  }
}

// BuildHeaderWith is not used here; totalBuilt_ tracks the footer, and ClearTotal checks that
// flag.
bool ConfirmationTable::BuildTotal(const dom::ElementPtr& gec, const dom::ElementPtr& container) {
  const auto& shape = ShapeOf(kind_);
  try {
    KeepCommandElement(gec);
    if (!container) RaiseError(424);
    totalTable_ = PlaceHeaderTable(container, u"");
    auto area = totalTable_->RequireDocument()->All(shape.footArea);
    if (!area) RaiseError(424);
    area->SetStyle(u"height", u"18px");
    area->SetStyle(u"display", u"");
    totalTable_->CreateTHead()->InsertRow(-1);
    auto row = totalTable_->InsertRow(-1);
    row->SetId(u"Header");
    row->SetClassName(u"clsNormHeader");
    // The sums are read only at this point. AddRow adds to them later but never writes a total
    // cell, so the footer shows the sums as they stood when it was built.
    const SubmissionTotals& sums = component_.Totals;
    for (const auto& c : shape.total) {
      auto cell = row->InsertCell(-1);
      cell->SetAttribute(u"width", c.width);
      cell->SetAttribute(u"tabIndex", u"-1");
      // Blank total cells get only a width and tab index; named cells also get an id, no-wrap and
      // right alignment.
      if (!*c.id) continue;
      cell->SetId(c.id);
      cell->SetAttribute(u"noWrap", u"true");
      cell->SetAttribute(u"align", u"right");
    }
    auto sumText = [&](double value) { return vb::Format(Variant(value), kAmountFormat); };
    if (kind_ == Kind::CoverNotes) {
      Field(row, u"ttlCNTotal")->SetInnerText(u"TOTAL");
      Field(row, u"SUMTotalPremium")->SetInnerText(sumText(sums.TotalPremium));
      Field(row, u"SUMGSTPremium")->SetInnerText(sumText(sums.GSTPremium));
      Field(row, u"SUMCommission")->SetInnerText(sumText(sums.Commission));
      Field(row, u"SUMGSTCommission")->SetInnerText(sumText(sums.GSTCommission));
      Field(row, u"SUMCNAmount")->SetInnerText(sumText(sums.CNAmount));
    } else {
      Field(row, u"ttlPaymentTotal")->SetInnerText(u"TOTAL");
      Field(row, u"SUMPaymentAmount")->SetInnerText(sumText(sums.PaymentAmount));
    }
    // Set only once every cell is written. Any throw clears the flag and returns false.
    totalBuilt_ = true;
    return true;
  } catch (const std::exception&) {
    totalBuilt_ = false;
    return false;
  }
}

// With no override amounts, every amount cell is formatted from its text.
void ConfirmationTable::AddRow(const std::vector<BStr>& values) { AddRow(values, {}); }

void ConfirmationTable::AddRow(const std::vector<BStr>& values, const std::vector<std::optional<double>>& amounts) {
  const auto& shape = ShapeOf(kind_);
  const auto& cellTexts = BodyCellTextsOf(kind_);
  const std::int32_t n = LastRow() + 1;
  // The row number must fit the 16-bit row numbers used for highlighting. The check runs before
  // anything is inserted, so no row is left behind.
  if (n > 32767) RaiseError(6);
  auto row = bodyTable_->InsertRow(-1);
  // From here on, any throw deletes the row just inserted and rethrows, so a failed add leaves
  // neither a row nor any change to the sums.
  try {
    // The names and texts every row writes, made once.
    static const dom::AttributeName idName = dom::AttributeName::Of(u"id");
    static const dom::AttributeName className = dom::AttributeName::Of(u"class");
    static const dom::AttributeName widthName = dom::AttributeName::Of(u"width");
    static const dom::AttributeName alignName = dom::AttributeName::Of(u"align");
    static const dom::SharedText oddClass = dom::SharedText::Of(toolkit::grids::kOddRowClass);
    static const dom::SharedText evenClass = dom::SharedText::Of(toolkit::grids::kEvenRowClass);
    row->SetId(RowPrefix() + ToText(n));
    // Row classes alternate by row number: even numbers get the even class, odd numbers the odd
    // class.
    row->SetAttribute(className, n % 2 == 0 ? evenClass : oddClass);
    constexpr std::size_t kMaxCells = 12;
    // Both shapes fit the fixed cell array: cover notes use 11 cells and payments 8.
    if (cellTexts.size() > kMaxCells) RaiseError(9);
    std::array<dom::ElementPtr, kMaxCells> cells;
    for (std::size_t i = 0; i < cellTexts.size(); ++i) {
      const CellTexts& c = cellTexts[i];
      dom::Element& cell = *(cells[i] = row->InsertCell(-1));
      if (c.hasId) cell.SetAttribute(idName, c.id);
      cell.SetAttribute(widthName, c.width);
      if (c.hasAlign) cell.SetAttribute(alignName, c.align);
    }
    AttachRowCommand(row, shape.rowCommand, n);
    // The amounts as shown, read back; all of them or none go to the sums.
    std::array<std::pair<double SubmissionTotals::*, double>, 8> sums;
    std::size_t sumCount = 0;
    for (std::size_t i = 0; i < shape.columns.size(); ++i) {
      const auto& column = shape.columns[i];
      // values holds one entry per sortable column in column order, not per body cell. A short
      // vector throws from at().
      const BStr& value = values.at(i);
      dom::Element& cell = *cells[column.cell];
      switch (column.kind) {
        case ValueKind::Text: cell.SetInnerText(value); break;
        case ValueKind::Date: cell.SetInnerTextOwned(DateCellText(value)); break;
        case ValueKind::Amount: {
          std::optional<double> shownValue;
          // An override amount is shown through FormatNumber. Otherwise the text goes through
          // AmountText, which may also return the shown text's value directly.
          BStr shown = i < amounts.size() && amounts[i] ? AmountTextOf(*amounts[i]) : AmountText(value, shownValue);
          // An empty shown text means no amount, so nothing is added to the sums.
          const bool counted = !shown.empty();
          // The summed value is the shown amount read back. With shownValue empty, the formatted
          // text is parsed again, so the sum matches what the cell shows.
          const double amount = !counted ? 0.0 : shownValue ? *shownValue : AmountOf(shown);
          cell.SetInnerTextOwned(std::move(shown));
          // Amounts are collected locally and added only after every cell is written, so a throw
          // partway leaves the sums unchanged.
          if (counted && sumCount < sums.size()) sums[sumCount++] = {column.sum, amount};
          break;
        }
      }
    }
    // Runs only after every cell is written.
    for (std::size_t k = 0; k < sumCount; ++k) component_.Totals.*(sums[k].first) += sums[k].second;
  } catch (...) {
    bodyTable_->DeleteRow(-1);
    throw;
  }
  lastRow_ = n;
}

void ConfirmationTable::ClearRows() {
  if (TableBuilt() && RowCount() > 0) {
    // The last row, as many times as there are rows: the rows are looked up once, not per row.
    auto rows = bodyTable_->Rows();
    // The count comes from RowCount(), and the loop also stops once the row list runs out.
    for (std::int32_t i = RowCount(); i > 0 && !rows.empty(); --i) {
      rows.back()->Detach();
      rows.pop_back();
    }
  }
  ResetRowNumbers();
}

void ConfirmationTable::ClearTotal() {
  if (!totalBuilt_) return;
  totalTable_->DeleteRow(-1);
  totalBuilt_ = false;
  SubmissionTotals& sums = component_.Totals;
  if (kind_ == Kind::CoverNotes) {
    sums.TotalPremium = sums.GSTPremium = sums.Commission = sums.GSTCommission = sums.CNAmount = 0;
  } else if (RowCount() == 0) {
    sums.PaymentAmount = 0;
  }
}

void ConfirmationTable::ResetSort() {
  if (!HeadBuilt()) return;
  auto row = CaptionRow();
  for (const auto* marker : ShapeOf(kind_).markers) Field(row, marker)->SetStyle(u"visibility", u"hidden");
  // Every column's next sort becomes ascending.
  sortAscending_.assign(sortAscending_.size(), true);
}

bool ConfirmationTable::ExecuteCommand(const BStr& command, const BStr& arguments) {
  const auto& shape = ShapeOf(kind_);
  if (command == shape.rowCommand) {
    // The row command's argument gives the row number to highlight.
    Highlight(RowIndexOf(arguments));
    return true;
  }
  for (std::size_t i = 0; i < shape.columns.size(); ++i) {
    if (command == shape.columns[i].command) {
      Sort(i);
      return true;
    }
  }
  // An unknown command returns false.
  return false;
}

void ConfirmationTable::Sort(std::size_t column) {
  // Needs a built body and at least two rows; otherwise the direction flag is left unchanged.
  if (!TableBuilt() || RowCount() < 2) return;
  const auto& shape = ShapeOf(kind_);
  const std::size_t count = static_cast<std::size_t>(RowCount());
  // The working arrays: every column of every row, read back from the body.
  std::vector<std::vector<SortValue>> keys(shape.columns.size());
  std::vector<std::vector<bool>> exact(shape.columns.size());
  std::vector<std::vector<bool>> shownAgain(shape.columns.size());
  std::vector<std::vector<BStr>> shownTexts(shape.columns.size());
  BStr scratch;
  // A row as this table made it gives a column's text from the cell at the column's place; any
  // other row is searched for the cell's id.
  const auto rows = bodyTable_->Rows();
  // Each row is checked once; rows matching the shape are read by position, and any other row by
  // cell id.
  std::vector<char> asBuilt(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) asBuilt[r] = IsRowAsBuilt(*rows[r], shape.body);
  std::vector<BStrView> texts(rows.size());
  std::vector<BStr> searched(rows.size());
  for (std::size_t c = 0; c < shape.columns.size(); ++c) {
    const auto& spec = shape.columns[c];
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (asBuilt[r]) {
        // Text alone: one text node is read in place.
        const dom::Element& cell = *rows[r]->ChildNodes()[spec.cell];
        const auto& children = cell.ChildNodes();
        // A cell with one text node or none is read in place; a cell with more is read through
        // InnerText.
        if (children.size() <= 1) {
          texts[r] = children.empty() ? BStrView() : BStrView(children.front()->NodeText());
          continue;
        }
        searched[r] = cell.InnerText();
      } else {
        searched[r] = Field(rows[r], shape.body[spec.cell].id)->InnerText();
      }
      texts[r] = searched[r];
    }
    // The rows found in the body must match RowCount(); if they differ, error 9 is raised.
    if (texts.size() != count) RaiseError(9);
    keys[c].reserve(count);
    for (const BStrView text : texts) {
      SortValue key;
      switch (spec.kind) {
        case ValueKind::Text:
          // The payment mode column is compared in upper case; every other text column is compared
          // as written.
          key.text = kind_ == Kind::Payments && c == 0 ? vb::UCase(text) : BStr(text);
          break;
        case ValueKind::Date: key = SortKeyOf(SortKind::Date, BStr(text)); break;
        case ValueKind::Amount: {
          // A shown amount goes back as its text: its number is wanted only to sort by.
          const bool again = PlainAmountText(text, scratch) && scratch == text;
          // Amounts in shown form are parsed only for the clicked column; other columns carry
          // their text straight back.
          if (!again || c == column) key.value = AmountOf(text);
          // exact marks amounts not in shown form whose text passes SurvivesPlainText. These are
          // re-added as their number rather than as text.
          exact[c].push_back(!again && SurvivesPlainText(text));
          shownTexts[c].emplace_back(again ? text : BStrView());
          shownAgain[c].push_back(again);
          break;
        }
      }
      keys[c].push_back(std::move(key));
    }
  }
  // Dates and amounts both order by their value.
  const ValueKind valueKind = shape.columns[column].kind;
  const SortKind sortKind = valueKind == ValueKind::Text   ? SortKind::Text
                            : valueKind == ValueKind::Date ? SortKind::Date
                                                           : SortKind::Number;
  const bool ascending = sortAscending_[column];
  auto order = SortedOrder(keys[column], sortKind, ascending);
  // The body is emptied, then each row is re-added in sorted order. AddRow numbers the rows afresh
  // and adds their amounts to the sums again.
  ClearRows();
  std::vector<BStr> values(shape.columns.size());
  std::vector<std::optional<double>> amounts(shape.columns.size());
  for (std::size_t position : order) {
    for (std::size_t c = 0; c < shape.columns.size(); ++c) {
      const SortValue& key = keys[c][position];
      amounts[c].reset();
      switch (shape.columns[c].kind) {
        case ValueKind::Text:
          // Each row's keys are used once: the texts move on into the add.
          if (kind_ == Kind::Payments && c == 0) {
            // The upper-cased key goes back through the code table to its mode text; a text
            // matching no mode comes back empty.
            values[c] = PayModeText(PayModeCode(key.text));
          } else {
            values[c] = std::move(keys[c][position].text);
          }
          break;
        // Dates are re-added as text built from their date value, then formatted again by
        // DateCellText.
        case ValueKind::Date: values[c] = DateKeyText(key.value); break;
        case ValueKind::Amount:
          // An amount shown as the add shows it goes back as that text; any other as its number
          // where its plain text would give that number again.
          if (shownAgain[c][position]) {
            values[c] = std::move(shownTexts[c][position]);
          } else if (exact[c][position]) {
            values[c].clear();
            // The value goes in as an override amount, so AddRow formats it with FormatNumber.
            amounts[c] = key.value;
          } else {
            values[c] = PlainNumber(key.value);
          }
          break;
      }
    }
    AddRow(values, amounts);
  }
  // Shows the marker and flips only the clicked column's direction.
  ShowSortMarker(column);
}

void ConfirmationTable::ShowSortMarker(std::size_t column) {
  const auto& shape = ShapeOf(kind_);
  auto row = CaptionRow();
  for (const auto* marker : shape.markers) Field(row, marker)->SetStyle(u"visibility", u"hidden");
  const auto& spec = shape.columns.at(column);
  const bool ascending = sortAscending_[column];
  // A column without a marker id shows no marker, though every marker is hidden first and its
  // direction still flips.
  if (*spec.markerId) {
    auto image = Field(row, spec.markerId);
    image->SetAttribute(u"src", ascending ? u"images/triangleup.gif" : u"images/triangledown.gif");
    image->SetStyle(u"visibility", u"visible");
  }
  // Only this column's flag flips. Sorting the same column twice alternates ascending and
  // descending, and other columns keep their own flags.
  sortAscending_[column] = !ascending;
}

void ConfirmationTable::Highlight(std::int16_t row) {
  const std::int16_t s = selectedRow_;
  // The old row gets its parity class back only if one was selected, it differs from the new row,
  // and its number still falls within the body. Row 0 means no row was selected.
  if (s != 0 && s != row && s <= RowCount())
    RowAt(s)->SetClassName(s % 2 == 0 ? toolkit::grids::kEvenRowClass : toolkit::grids::kOddRowClass);
  RowAt(row)->SetClassName(toolkit::grids::kHighlightRowClass);
  selectedRow_ = row;
}

// ---- the two tables of the page ----

CNReplenish::CNReplenish(CNControlComponent& component)
    : cn_(std::make_unique<ConfirmationTable>(component, ConfirmationTable::Kind::CoverNotes)),
      pay_(std::make_unique<ConfirmationTable>(component, ConfirmationTable::Kind::Payments)) {}

CNReplenish::~CNReplenish() = default;

// Each page call goes to the cover-note or payment table; both tables share the component and its
// totals.
bool CNReplenish::BuildCNHead(const dom::ElementPtr& g, const dom::ElementPtr& c) { return cn_->BuildHead(g, c); }
bool CNReplenish::BuildCNTable(const dom::ElementPtr& g, const dom::ElementPtr& c) { return cn_->BuildBody(g, c); }
bool CNReplenish::BuildCNTotal(const dom::ElementPtr& g, const dom::ElementPtr& c) { return cn_->BuildTotal(g, c); }
bool CNReplenish::BuildPayHead(const dom::ElementPtr& g, const dom::ElementPtr& c) { return pay_->BuildHead(g, c); }
bool CNReplenish::BuildPayTable(const dom::ElementPtr& g, const dom::ElementPtr& c) { return pay_->BuildBody(g, c); }
bool CNReplenish::BuildPayTotal(const dom::ElementPtr& g, const dom::ElementPtr& c) { return pay_->BuildTotal(g, c); }

bool CNReplenish::AddCNDetails(const BStr& strDate, const BStr& strCNNum, const BStr& strVehNum,
                               const BStr& strTotPrem, const BStr& strGSTPrem, const BStr& /*strOTC*/,
                               const BStr& strComm, const BStr& strGSTComm, const BStr& strCNAmount) {
  if (!cn_->TableBuilt()) return false;
  // The values follow the cover-note column order. strOTC is not passed on, and the call returns
  // false whatever happens.
  Reporting([&] { cn_->AddRow({strDate, strCNNum, strVehNum, strTotPrem, strGSTPrem, strComm, strGSTComm, strCNAmount}); });
  return false;
}

bool CNReplenish::AddPayDetails(const BStr& strPayMode, const BStr& strChqBank, const BStr& strChqNum,
                                const BStr& strChqDate, const BStr& strPayAmount, const BStr& strRemark) {
  if (!pay_->TableBuilt()) return false;
  // The pay mode code is turned into its text before the add, and an unknown code shows empty.
  Reporting([&] { pay_->AddRow({PayModeText(strPayMode), strChqBank, strChqNum, strChqDate, strPayAmount, strRemark}); });
  return false;
}

// Clearing a table's rows leaves its sums as they are; ClearCNTotal and ClearPayTotal reset them.
void CNReplenish::ClearCNTable() { cn_->ClearRows(); }
void CNReplenish::ClearCNTotal() { cn_->ClearTotal(); }
void CNReplenish::ClearPayTable() { pay_->ClearRows(); }
void CNReplenish::ClearPayTotal() { pay_->ClearTotal(); }
void CNReplenish::ResetCNSort() { cn_->ResetSort(); }
void CNReplenish::ResetPaySort() { pay_->ResetSort(); }

}  // namespace pelmar::cncontrol::grids
