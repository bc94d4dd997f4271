#include "pages/cncontrol/grids/cn_replenish.h"

#include <exception>

#include "pages/toolkit/server_calls.h"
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

enum class ValueKind { Text, Date, Amount };

// A sortable column: its caption command, the body cell it shows in, how it reads, its marker and
// the running sum its amounts go to.
struct Column {
  const char16_t* command;
  std::size_t cell;  // index into the body cells
  ValueKind kind;
  const char16_t* markerId;  // "" for none
  double SubmissionTotals::*sum;
  const char16_t* linkId;
};

struct TableShape {
  const char16_t* headArea;
  const char16_t* scrollArea;
  const char16_t* footArea;
  const char16_t* rowCommand;
  std::vector<CaptionCell> caption;
  std::vector<BodyCell> body;
  std::vector<Column> columns;
  std::vector<BodyCell> total;
  std::vector<const char16_t*> markers;
};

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

const TableShape& ShapeOf(ConfirmationTable::Kind kind) {
  return kind == ConfirmationTable::Kind::CoverNotes ? CoverNoteShape() : PaymentShape();
}

constexpr char16_t kAmountFormat[] = u"###,##0.00";

// An amount as the tables show it; a text that is no number as it came.
BStr AmountText(const BStr& text) {
  if (text.empty() || !vb::IsNumeric(Variant(text))) return text;
  return vb::Format(Variant(vb::CDbl(Variant(text))), kAmountFormat);
}

// An amount cell read back: empty counts as 0; a text that is no number raises 13.
double AmountOf(const BStr& text) { return text.empty() ? 0.0 : vb::CDbl(Variant(text)); }

BStr DateCellText(const BStr& text) {
  if (text.empty() || !vb::IsDate(Variant(text))) return text;
  return vb::Format(Variant::Date(vb::CDate(Variant(text))), u"dd-MMM-yyyy");
}

struct PayMode {
  const char16_t* code;
  const char16_t* text;
};
constexpr PayMode kPayModes[] = {
    {u"C", u"CASH"}, {u"Q", u"CHEQUE"}, {u"E", u"CREDIT CARD"}, {u"O", u"OTHERS"}, {u"W", u"ONLINE PAYMENT"}};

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

BStr PlainNumber(double value) { return vb::CStr(Variant(value)); }

}  // namespace

// ---- one table ----

ConfirmationTable::ConfirmationTable(CNControlComponent& component, Kind kind)
    : component_(component), kind_(kind), sortAscending_(ShapeOf(kind).columns.size(), false) {}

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
      for (const auto* marker : shape.markers) Field(row, marker)->SetStyle(u"visibility", u"hidden");
      for (const auto& column : shape.columns) {
        auto link = Field(row, column.linkId);
        link->AddBehavior(toolkit::grids::kDataEntryBehaviour);
        link->SetAttribute(u"onClicked", toolkit::grids::GridCommandScript(column.command, RowCount()));
      }
      sortAscending_.assign(shape.columns.size(), true);
    });
  } catch (const std::exception&) {
    return false;
  }
}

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
    const SubmissionTotals& sums = component_.Totals;
    for (const auto& c : shape.total) {
      auto cell = row->InsertCell(-1);
      cell->SetAttribute(u"width", c.width);
      cell->SetAttribute(u"tabIndex", u"-1");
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
    totalBuilt_ = true;
    return true;
  } catch (const std::exception&) {
    totalBuilt_ = false;
    return false;
  }
}

void ConfirmationTable::AddRow(const std::vector<BStr>& values) {
  const auto& shape = ShapeOf(kind_);
  const std::int32_t n = LastRow() + 1;
  if (n > 32767) RaiseError(6);
  auto row = bodyTable_->InsertRow(-1);
  try {
    row->SetId(RowPrefix() + ToText(n));
    row->SetClassName(n % 2 == 0 ? toolkit::grids::kEvenRowClass : toolkit::grids::kOddRowClass);
    std::vector<dom::ElementPtr> cells;
    for (const auto& c : shape.body) {
      auto cell = row->InsertCell(-1);
      if (*c.id) cell->SetId(c.id);
      cell->SetAttribute(u"width", c.width);
      if (*c.align) cell->SetAttribute(u"align", c.align);
      cells.push_back(cell);
    }
    AttachRowCommand(row, shape.rowCommand, n);
    for (std::size_t i = 0; i < shape.columns.size(); ++i) {
      const auto& column = shape.columns[i];
      const BStr& value = values.at(i);
      switch (column.kind) {
        case ValueKind::Text: cells[column.cell]->SetInnerText(value); break;
        case ValueKind::Date: cells[column.cell]->SetInnerText(DateCellText(value)); break;
        case ValueKind::Amount: cells[column.cell]->SetInnerText(AmountText(value)); break;
      }
    }
    // The amounts read back from their cells; all of them or none go to the sums.
    std::vector<std::pair<double SubmissionTotals::*, double>> amounts;
    for (const auto& column : shape.columns) {
      if (column.kind != ValueKind::Amount) continue;
      BStr text = cells[column.cell]->InnerText();
      if (!text.empty()) amounts.emplace_back(column.sum, AmountOf(text));
    }
    for (const auto& [sum, amount] : amounts) component_.Totals.*sum += amount;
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
  sortAscending_.assign(sortAscending_.size(), true);
}

bool ConfirmationTable::ExecuteCommand(const BStr& command, const BStr& arguments) {
  const auto& shape = ShapeOf(kind_);
  if (command == shape.rowCommand) {
    Highlight(RowIndexOf(arguments));
    return true;
  }
  for (std::size_t i = 0; i < shape.columns.size(); ++i) {
    if (command == shape.columns[i].command) {
      Sort(i);
      return true;
    }
  }
  return false;
}

void ConfirmationTable::Sort(std::size_t column) {
  if (!TableBuilt() || RowCount() < 2) return;
  const auto& shape = ShapeOf(kind_);
  const std::size_t count = static_cast<std::size_t>(RowCount());
  // The working arrays: every column of every row, read back from the body.
  std::vector<std::vector<SortValue>> keys(shape.columns.size());
  for (std::size_t c = 0; c < shape.columns.size(); ++c) {
    const auto& spec = shape.columns[c];
    auto texts = ColumnTexts(shape.body[spec.cell].id);
    if (texts.size() != count) RaiseError(9);
    for (auto& text : texts) {
      SortValue key;
      switch (spec.kind) {
        case ValueKind::Text:
          key.text = kind_ == Kind::Payments && c == 0 ? vb::UCase(text) : text;
          break;
        case ValueKind::Date: key = SortKeyOf(SortKind::Date, text); break;
        case ValueKind::Amount: key.value = AmountOf(text); break;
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
  ClearRows();
  for (std::size_t position : order) {
    std::vector<BStr> values;
    for (std::size_t c = 0; c < shape.columns.size(); ++c) {
      const SortValue& key = keys[c][position];
      switch (shape.columns[c].kind) {
        case ValueKind::Text:
          values.push_back(kind_ == Kind::Payments && c == 0 ? PayModeText(PayModeCode(key.text)) : key.text);
          break;
        case ValueKind::Date: values.push_back(DateKeyText(key.value)); break;
        case ValueKind::Amount: values.push_back(PlainNumber(key.value)); break;
      }
    }
    AddRow(values);
  }
  ShowSortMarker(column);
}

void ConfirmationTable::ShowSortMarker(std::size_t column) {
  const auto& shape = ShapeOf(kind_);
  auto row = CaptionRow();
  for (const auto* marker : shape.markers) Field(row, marker)->SetStyle(u"visibility", u"hidden");
  const auto& spec = shape.columns.at(column);
  const bool ascending = sortAscending_[column];
  if (*spec.markerId) {
    auto image = Field(row, spec.markerId);
    image->SetAttribute(u"src", ascending ? u"images/triangleup.gif" : u"images/triangledown.gif");
    image->SetStyle(u"visibility", u"visible");
  }
  sortAscending_[column] = !ascending;
}

void ConfirmationTable::Highlight(std::int16_t row) {
  const std::int16_t s = selectedRow_;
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
  Reporting([&] { cn_->AddRow({strDate, strCNNum, strVehNum, strTotPrem, strGSTPrem, strComm, strGSTComm, strCNAmount}); });
  return false;
}

bool CNReplenish::AddPayDetails(const BStr& strPayMode, const BStr& strChqBank, const BStr& strChqNum,
                                const BStr& strChqDate, const BStr& strPayAmount, const BStr& strRemark) {
  if (!pay_->TableBuilt()) return false;
  Reporting([&] { pay_->AddRow({PayModeText(strPayMode), strChqBank, strChqNum, strChqDate, strPayAmount, strRemark}); });
  return false;
}

void CNReplenish::ClearCNTable() { cn_->ClearRows(); }
void CNReplenish::ClearCNTotal() { cn_->ClearTotal(); }
void CNReplenish::ClearPayTable() { pay_->ClearRows(); }
void CNReplenish::ClearPayTotal() { pay_->ClearTotal(); }
void CNReplenish::ResetCNSort() { cn_->ResetSort(); }
void CNReplenish::ResetPaySort() { pay_->ResetSort(); }

}  // namespace pelmar::cncontrol::grids
