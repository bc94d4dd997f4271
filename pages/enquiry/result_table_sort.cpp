// Enquiry: sorting, sort indicators, the command dispatch and the row navigation.
#include <algorithm>
#include <numeric>

#include "pages/enquiry/result_table.h"
#include "pages/enquiry/result_table_parts.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/uifsdk.h"

namespace pelmar::enquiry {

using namespace detail;

// The values a sort reads back from one row.
struct Enquiry::Kept {
  // Texts of a policy row as they were read, so the row can be rebuilt with the same values after
  // sorting. The policy number may carry the agent-code prefix added during the read.
  BStr policyNo, agentCode, insuredName, vehicleNo, status, premium, current, riskNo, transDate;
  // Dates parsed with CDate. Each date has a flag that tells a real date apart from the default 0,
  // which an unset date keeps.
  double eff = 0, exp = 0, trans = 0;
  bool effSet = false, expSet = false, transSet = false;
  // Texts of an ISM row. The NCD effective date is kept in parsed form below.
  BStr coverNoteNo, refNo, docType, id1, preInsurer, ncdPercent;
  double ncdEff = 0;
  bool ncdSet = false;
  // Texts of a submission row. The submit date is always parsed, so a blank submit date reaches
  // CDate.
  BStr submitNo, paymentId, amount, submitStatus, paymentStatus, submitAgent;
  double submitDate = 0;
};

namespace {


// An unset date becomes empty text rather than the text of date 0, so a row that showed a blank
// date shows a blank date again after the sort.
BStr DateOrEmpty(bool set, double date) { return set ? DateAsText(date) : BStr(); }

// The texts of one row's elements by id, found in one pass over its cells (a cell with the id, or
// the link a cell holds); an id none of them carries is searched in the whole row (424 when the
// row has none).
class RowTexts {
 public:
  // Require raises 424 on a null row before any cell is read. Only TD and TH children of the row
  // are indexed; other child nodes are skipped.
  explicit RowTexts(const dom::ElementPtr& row) : row_(Require(row)) {
    const auto& nodes = row_->ChildNodes();
    // Reserves one entry per child node. A cell without an id can add several entries for its
    // children, so the vector may still grow.
    byId_.reserve(nodes.size());
    for (const auto& cell : nodes) {
      if (!cell->Is(u"TD") && !cell->Is(u"TH")) continue;
      // A cell with its own non-empty id is indexed itself, and its children are not examined.
      if (const BStr* id = IdOf(*cell)) {
        byId_.emplace_back(*id, cell.get());
        continue;
      }
      // Only direct element children of a cell without an id are looked at. Text nodes are
      // skipped, and deeper descendants are left to the row-wide fallback.
      for (const auto& child : cell->ChildNodes()) {
        if (child->IsText()) continue;
        if (const BStr* childId = IdOf(*child)) byId_.emplace_back(*childId, child.get());
      }
    }
  }
  // Linear, case-insensitive search in document order, so the first cell or link carrying the id
  // wins when ids repeat.
  BStr operator()(BStrView id) const {
    for (const auto& [known, element] : byId_)
      if (EqualsNoCase(known, id)) return element->InnerText();
    // The fallback searches the whole row through All and raises 424 when nothing carries the id.
    // A deeply nested element can still be found this way.
    return TextOf(row_, id);
  }

 private:
  // The element's id as it is stored (nullptr when it has none or an empty one), read in place.
  static const BStr* IdOf(const dom::Element& e) {
    // The id is read in place, so the view stored in byId_ points into the element's own attribute
    // storage.
    const BStr* id = e.StoredAttribute(u"id");
    // An empty id counts as none, so an element with an empty id never matches a lookup by that
    // id.
    return id && !id->empty() ? id : nullptr;
  }
  // Already checked non-null by the constructor.
  dom::ElementPtr row_;
  // The row holds the elements while the texts are read.
  std::vector<std::pair<BStrView, const dom::Element*>> byId_;
};

// Returns exactly count rows from the table. With 5 rows and count 3, the first 3 are kept; with 2
// rows and count 3, it raises 424.
std::vector<dom::ElementPtr> CountedRows(const dom::ElementPtr& table, std::int16_t count) {
  auto rows = Require(table)->Rows();
  // Too few rows raises 424 instead of reading past the end.
  if (rows.size() < static_cast<std::size_t>(count)) RaiseError(424);
  // Rows past count are dropped from the list and are not read or sorted.
  rows.resize(static_cast<std::size_t>(count));
  return rows;
}

}  // namespace

// Scope guard. Its destructor empties the taken-row list and its use counter when the sort leaves
// normally or by an exception, so no detached row stays referenced afterwards.
struct Enquiry::TakenRows {
  explicit TakenRows(Enquiry& table) : table_(table) {}
  ~TakenRows() {
    table_.takenRows_.clear();
    table_.takenRowsUsed_ = 0;
  }
  // Copying is disabled, so only one guard clears the list at the end of its scope.
  TakenRows(const TakenRows&) = delete;
  TakenRows& operator=(const TakenRows&) = delete;

 private:
  Enquiry& table_;
};

// Clears the table through ClearUI, then lists the detached rows in sorted order. The list is
// reset first, so rows from an earlier sort never mix in.
void Enquiry::TakeRowsForSort(const std::vector<dom::ElementPtr>& rows, const std::vector<std::size_t>& order) {
  ClearUI();
  takenRows_.clear();
  takenRowsUsed_ = 0;
  // Only rows ClearUI took out of the table.
  for (std::size_t i : order)
    if (i < rows.size() && rows[i] && !rows[i]->Parent()) takenRows_.push_back(rows[i]);
}

// Builds indexes 0..n-1 and sorts them by key; the rows themselves are not moved here. For first
// keys {3,1,2}, flag false gives {1,2,0} and flag true gives {0,2,1}.
std::vector<std::size_t> Enquiry::SortedOrder(const std::vector<Key>& keys, bool flag) const {
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable: rows with equal keys keep their shown order, as the exchange sort leaves them.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // Swapping the arguments makes the sort descending. The comparison stays a strict ordering, so
    // equal keys keep their shown order in both directions.
    return flag ? keys[b] < keys[a] : keys[a] < keys[b];
  });
  return order;
}

// Runs after the rows are added again. It raises 424 if the body table is empty or its first row
// lacks the id.
void Enquiry::FocusFirstRow(BStrView id) {
  auto rows = Require(bodyTable_)->Rows();
  if (rows.empty()) RaiseError(424);
  CellOf(rows.front(), id)->Focus();
}

// Re-reads every shown policy row, sorts the rows by the chosen column, and rebuilds the table
// through Add or AddEH in the new order. byDate selects the date columns and keeps premium and
// transaction texts as shown.
void Enquiry::SortPolicyRows(std::int16_t column, bool flag, bool byDate) {
  // With fewer than two rows nothing can reorder, and the sort indicator is left unchanged too.
  if (rowCount_ < 2) return;
  const std::int32_t mode = Mode();
  // Only H agents in mode 3 have an agent-code column to read.
  const bool hProposal = agentType_ == u"H" && mode == 3;
  // The agent codes are kept only where the column has its title; a click on the untitled column
  // changes nothing.
  if (!byDate && column == 6 && !hProposal) return;
  // Raises 424 if the body holds fewer than rowCount_ rows.
  auto rows = CountedRows(bodyTable_, rowCount_);
  std::vector<Kept> kept(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RowTexts text(rows[i]);
    Kept& k = kept[i];
    k.policyNo = text(u"lblPolicyNo");
    if (hProposal) {
      k.agentCode = text(u"lblAgentCode");
      // The sort key and the rebuilt row use the combined text agent?policy. Column 0 therefore
      // orders by agent first.
      k.policyNo = k.agentCode + u"?" + k.policyNo;
    }
    // Mode 6 rows carry no insured name, and AddEH takes none.
    if (mode != 6) k.insuredName = text(u"lblInsuredName");
    k.vehicleNo = text(u"lblVehicleNo");
    // The expiry date is read only when an effective date exists. A blank effective date leaves
    // both dates unset.
    BStr eff = text(u"lblEffDate");
    if (!eff.empty()) {
      k.eff = DateOf(eff);
      k.effSet = true;
      BStr exp = text(u"lblExpDate");
      if (!exp.empty()) {
        k.exp = DateOf(exp);
        k.expSet = true;
      }
    }
    // Only modes 1 to 3 show a status column.
    if (mode >= 1 && mode <= 3) k.status = text(u"lblStatus");
    if (mode == 6) {
      BStr premium = text(u"txtPremium");
      // Outside a date sort, the premium is normalised through CCur and CStr. The rebuilt row then
      // shows the converted text, and the key below parses it again.
      k.premium = byDate ? premium : CurrencyTextOf(premium);
      k.current = text(u"lblCurrent");
      k.riskNo = text(u"lblRiskNo");
      k.transDate = text(u"lblTransDate");
      // The transaction date is parsed only for a date sort. Otherwise its text is passed back
      // unchanged.
      if (byDate) {
        k.trans = DateOf(k.transDate);
        k.transSet = true;
      }
    }
  }
  // Each Key starts default. A column with no case below leaves every key equal, and the stable
  // sort then keeps the shown order.
  std::vector<Key> keys(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const Kept& k = kept[i];
    Key& key = keys[i];
    if (byDate) {
      // An unset date keeps the value 0 and sorts as that value.
      if (column == 3) key.first = k.eff;
      if (column == 4) key.first = k.exp;
      // Column 10 is a date only in mode 6. In other modes the key stays default.
      if (column == 10 && mode == 6) key.first = k.trans;
      continue;
    }
    switch (column) {
      case 0: key.second = k.policyNo; break;
      case 1: key.second = k.insuredName; break;
      case 2: key.second = k.vehicleNo; break;
      case 5: key.second = k.status; break;
      case 6: key.second = k.agentCode; break;
      // The premium orders by its currency value rather than its text, so "1,200.00" follows
      // "900.00".
      case 7: if (mode == 6) key.first = CurrencyValue(k.premium); break;
      // Risk numbers compare as CLng integers, so 10 follows 9.
      case 9: if (mode == 6) key.first = vb::CLng(Variant(k.riskNo)); break;
      default: break;
    }
  }
  auto order = SortedOrder(keys, flag);
  // The indicator is set before the table is emptied, so an error from the header images leaves
  // the rows where they are.
  ShowTriangle(column, flag);
  // The guard is declared before the rows are taken, so the taken list is cleared even if Add or
  // FocusFirstRow raises.
  const TakenRows taken(*this);
  TakeRowsForSort(rows, order);
  // Only a date sort reads system parameter 1031. A column sort compares vehicle numbers with the
  // literal text.
  const BStr openCover = byDate ? toolkit::modStdUI::GetSysParameterValue(cx_.Toolkit(), 1031) : BStr(u"TBA");
  for (std::size_t i : order) {
    const Kept& k = kept[i];
    // A row whose vehicle number equals openCover is rebuilt with blank effective and expiry dates
    // in modes 0, 1, 2, 3 and 5.
    const bool open = k.vehicleNo == openCover;
    BStr eff = open ? BStr() : DateOrEmpty(k.effSet, k.eff);
    BStr exp = open ? BStr() : DateOrEmpty(k.expSet, k.exp);
    // Modes 0 and 5 have no status, so an empty status is passed.
    if (mode == 0 || mode == 5) {
      Add(k.policyNo, k.insuredName, k.vehicleNo, eff, exp, u"");
    } else if (mode >= 1 && mode <= 3) {
      Add(k.policyNo, k.insuredName, k.vehicleNo, eff, exp, k.status);
    } else if (mode == 6) {
      // Mode 6 always passes the stored dates, even for an open-cover vehicle number.
      AddEH(k.policyNo, k.vehicleNo, DateOrEmpty(k.effSet, k.eff), DateOrEmpty(k.expSet, k.exp), k.premium, k.current,
            k.riskNo, byDate ? DateAsText(k.trans) : k.transDate);
    }
  }
  FocusFirstRow(u"lblPolicyNo");
}

// Reads the eight ISM columns of every row, sorts, and rebuilds each row with AddISM. No mode
// check is made here.
void Enquiry::SortISMRows(std::int16_t column, bool flag, bool byDate) {
  if (rowCount_ < 2) return;
  auto rows = CountedRows(bodyTable_, rowCount_);
  std::vector<Kept> kept(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RowTexts text(rows[i]);
    Kept& k = kept[i];
    k.coverNoteNo = text(u"lblCoverNoteNo");
    k.refNo = text(u"lblRefNo");
    k.docType = text(u"lblDocType");
    k.vehicleNo = text(u"lblVehicleNo");
    k.id1 = text(u"lblID1");
    k.preInsurer = text(u"lblPreInsurer");
    k.ncdPercent = text(u"lblNCDPercent");
    // Only the NCD effective date is parsed. A blank one leaves ncdSet false and the key at 0.
    BStr ncdEff = text(u"lblNCDEffDate");
    if (!ncdEff.empty()) {
      k.ncdEff = DateOf(ncdEff);
      k.ncdSet = true;
    }
  }
  std::vector<Key> keys(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const Kept& k = kept[i];
    if (byDate) {
      // Only column 7 is a date. Any other column in a date sort leaves the keys equal.
      if (column == 7) keys[i].first = k.ncdEff;
      continue;
    }
    // The array follows the column order 0 to 6. For example, column 3 picks the vehicle number.
    const BStr* texts[] = {&k.coverNoteNo, &k.refNo, &k.docType, &k.vehicleNo, &k.id1, &k.preInsurer, &k.ncdPercent};
    // The range check keeps the array index valid. Column 7 and above leave the key default.
    if (column >= 0 && column <= 6) keys[i].second = *texts[column];
  }
  auto order = SortedOrder(keys, flag);
  ShowTriangleISM(column, flag);
  const TakenRows taken(*this);
  TakeRowsForSort(rows, order);
  for (std::size_t i : order) {
    const Kept& k = kept[i];
    AddISM(k.coverNoteNo, k.refNo, k.docType, k.vehicleNo, k.id1, k.preInsurer, k.ncdPercent,
           DateOrEmpty(k.ncdSet, k.ncdEff));
  }
  // ISM rows are focused on their reference number.
  FocusFirstRow(u"lblRefNo");
}

// Sorts submission rows in the short layout, or in the online layout when online is true, and
// reorders Shared().SubmissionAgentCodes in the same way. That list is read by row index when a
// row is opened.
void Enquiry::SortSubmissionRows(std::int16_t column, bool flag, bool byDate, bool online) {
  if (rowCount_ < 2) return;
  auto rows = CountedRows(bodyTable_, rowCount_);
  auto& types = Shared().SubmissionAgentCodes;
  // The per-row list must cover every shown row, otherwise it raises 9 before anything changes.
  if (types.size() < rows.size()) RaiseError(9);
  std::vector<Kept> kept(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RowTexts text(rows[i]);
    Kept& k = kept[i];
    k.submitNo = text(u"lblSubmitNo");
    k.submitDate = DateOf(text(u"lblSubmitDate"));
    BStr amount = text(u"lblSubmitAmt");
    // As with the premium, a column sort rewrites the amount in its CCur text form.
    k.amount = byDate ? amount : CurrencyTextOf(amount);
    // The payment, status and agent columns exist only in the online layout.
    if (online) {
      k.paymentId = text(u"lblPaymentId");
      k.submitStatus = text(u"lblSubmitStatus");
      k.paymentStatus = text(u"lblPaymentStatus");
      k.submitAgent = text(u"lblSubmitAgent");
    }
  }
  std::vector<Key> keys(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const Kept& k = kept[i];
    Key& key = keys[i];
    if (byDate) {
      // Every date sort keys on the submit date, whatever the column number is.
      key.first = k.submitDate;
    } else if (column == 0) {
      key.second = k.submitNo;
    } else if (!online && column == 2) {
      key.first = CurrencyValue(k.amount);
    } else if (online) {
      switch (column) {
        case 1: key.second = k.paymentId; break;
        case 3: key.first = CurrencyValue(k.amount); break;
        case 4: key.second = k.submitStatus; break;
        case 5: key.second = k.paymentStatus; break;
        case 6: key.second = k.submitAgent; break;
        default: break;
      }
    }
  }
  auto order = SortedOrder(keys, flag);
  if (online) {
    ShowTriangleForSOL(column, flag);
  } else {
    ShowTriangleForSL(column, flag);
  }
  // Copies the list in sorted order, then writes it over the first n entries. Entry i then belongs
  // to row i of the rebuilt table, and entries past n are left alone.
  std::vector<BStr> sortedTypes;
  for (std::size_t i : order) sortedTypes.push_back(types[i]);
  std::copy(sortedTypes.begin(), sortedTypes.end(), types.begin());
  const TakenRows taken(*this);
  TakeRowsForSort(rows, order);
  for (std::size_t i : order) {
    const Kept& k = kept[i];
    if (online) {
      AddForSOL(k.submitNo, k.paymentId, DateAsText(k.submitDate), k.amount, k.submitStatus, k.paymentStatus,
                k.submitAgent);
    } else {
      AddForSL(k.submitNo, DateAsText(k.submitDate), k.amount);
    }
  }
  FocusFirstRow(u"lblSubmitNo");
}

// Policy and ISM sort errors are shown as a message and do not reach the dispatcher, so the sort
// flag is still toggled after a failed sort.
void Enquiry::SortByColumn(std::int16_t column, bool flag) {
  try {
    SortPolicyRows(column, flag, false);
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}
void Enquiry::SortByDate(std::int16_t column, bool flag) {
  try {
    SortPolicyRows(column, flag, true);
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}
void Enquiry::SortByColumnISM(std::int16_t column, bool flag) {
  try {
    SortISMRows(column, flag, false);
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}
void Enquiry::SortByDateISM(std::int16_t column, bool flag) {
  try {
    SortISMRows(column, flag, true);
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}
// The submission sorts leave their errors to the command handling.
void Enquiry::SortByColumnForSL(std::int16_t column, bool flag) { SortSubmissionRows(column, flag, false, false); }
void Enquiry::SortByDateForSL(std::int16_t column, bool flag) { SortSubmissionRows(column, flag, true, false); }
void Enquiry::SortByColumnForSOL(std::int16_t column, bool flag) { SortSubmissionRows(column, flag, false, true); }
void Enquiry::SortByDateForSOL(std::int16_t column, bool flag) { SortSubmissionRows(column, flag, true, true); }

// ---------------------------------------------------------------------------------------------
// Sort indicators

namespace {
// Maps column numbers to header image ids through ImageId, keeping the given order.
std::vector<BStr> Images(std::initializer_list<std::int16_t> columns) {
  std::vector<BStr> ids;
  for (auto c : columns) ids.push_back(ImageId(c));
  return ids;
}
}  // namespace

// Lists the triangle images the policy header has in each mode. HideImages raises 424 for any id
// that is missing, so each list must match the header. Mode 6 has no images for columns 1, 5 and
// 6.
std::vector<BStr> Enquiry::PolicyImageSet() const {
  const std::int32_t mode = Mode();
  if (mode == 6) return Images({0, 2, 3, 4, 7, 8, 9, 10});
  if (mode >= 1 && mode <= 3) return Images({0, 1, 2, 3, 4, 6, 5});
  if (mode == 7) return Images({0, 1, 2, 3, 4, 6, 5, 7});
  return Images({0, 1, 2, 3, 4, 6});
}

// Raises 424 if the header table is empty or lacks any of the ids. Images before the failing id
// have already been hidden.
void Enquiry::HideImages(const std::vector<BStr>& ids) {
  auto rows = Require(headerTable_)->Rows();
  if (rows.empty()) RaiseError(424);
  for (const auto& id : ids) CellOf(rows.front(), id)->SetStyle(u"visibility", u"hidden");
}

// Hides the policy indicators and resets every flag whose enum value lies from PolicyNo to
// NCDEffDate. This relies on those enumerators being consecutive.
void Enquiry::DeleteTriangle() {
  HideImages(PolicyImageSet());
  for (auto f = SortFlag::PolicyNo; f <= SortFlag::NCDEffDate; f = static_cast<SortFlag>(static_cast<int>(f) + 1)) {
    FlagRef(f) = false;
  }
}

void Enquiry::DeleteTriangleForSL() {
  HideImages(Images({0, 1, 2}));
  // Only the three short-layout flags are reset here.
  for (auto f : {SortFlag::SLSubmitNo, SortFlag::SLSubmitDate, SortFlag::SLSubmitAmt}) FlagRef(f) = false;
}

void Enquiry::DeleteTriangleForSOL() {
  HideImages(Images({0, 1, 2, 3, 4, 5, 6}));
  // Like DeleteTriangle, this walks the enum range from SOLSubmitNo to SOLSubmitAgent.
  for (auto f = SortFlag::SOLSubmitNo; f <= SortFlag::SOLSubmitAgent; f = static_cast<SortFlag>(static_cast<int>(f) + 1)) {
    FlagRef(f) = false;
  }
}

// Hides every image in set, then shows the clicked column's image. A down triangle means flag
// true, which gives a descending sort; an up triangle means ascending. It resets the other flags
// so their next click starts ascending.
void Enquiry::ShowImage(std::int16_t column, bool flag, const std::vector<BStr>& set,
                        const std::vector<SortFlag>& flags, const std::vector<std::int16_t>& columns) {
  HideImages(set);
  auto at = std::find(columns.begin(), columns.end(), column);
  // A column outside the list leaves every image hidden and every flag as it was.
  if (at == columns.end()) return;
  // HideImages has already raised 424 on an empty header, so front() has a row here.
  auto image = CellOf(headerTable_->Rows().front(), ImageId(column));
  image->SetAttribute(u"src", flag ? kTriangleDown : kTriangleUp);
  image->SetStyle(u"visibility", u"visible");
  // The clicked column's own flag is skipped, because the dispatcher toggles it after the sort
  // returns.
  const std::size_t mine = static_cast<std::size_t>(at - columns.begin());
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (i != mine) FlagRef(flags[i]) = false;
  }
}

// Column 8 has no sort flag, so it is absent from the column list.
void Enquiry::ShowTriangle(std::int16_t column, bool flag) {
  ShowImage(column, flag, PolicyImageSet(),
            {SortFlag::PolicyNo, SortFlag::InsuredName, SortFlag::VehicleNo, SortFlag::EffDate, SortFlag::ExpDate,
             SortFlag::Status, SortFlag::AgentCode, SortFlag::Premium, SortFlag::RiskNo, SortFlag::TransDate},
            {0, 1, 2, 3, 4, 5, 6, 7, 9, 10});
}

void Enquiry::ShowTriangleForSL(std::int16_t column, bool flag) {
  ShowImage(column, flag, Images({0, 1, 2}), {SortFlag::SLSubmitNo, SortFlag::SLSubmitDate, SortFlag::SLSubmitAmt},
            {0, 1, 2});
}

void Enquiry::ShowTriangleISM(std::int16_t column, bool flag) {
  ShowImage(column, flag, Images({0, 1, 2, 3, 4, 5, 6, 7}),
            {SortFlag::CNoteNo, SortFlag::RefNo, SortFlag::DocType, SortFlag::VehicleNo, SortFlag::IDNo1,
             SortFlag::PreInsurer, SortFlag::NCDPercentage, SortFlag::NCDEffDate},
            {0, 1, 2, 3, 4, 5, 6, 7});
}

void Enquiry::ShowTriangleForSOL(std::int16_t column, bool flag) {
  ShowImage(column, flag, Images({0, 1, 2, 3, 4, 5, 6}),
            {SortFlag::SOLSubmitNo, SortFlag::SOLPaymentId, SortFlag::SOLSubmitDate, SortFlag::SOLSubmitAmt,
             SortFlag::SOLSubmitStatus, SortFlag::SOLPaymentStatus, SortFlag::SOLSubmitAgent},
            {0, 1, 2, 3, 4, 5, 6});
}

// ---------------------------------------------------------------------------------------------
// Commands

namespace {
// Decides which of several same-named commands applies, based on the current mode.
enum class When { Always, Mode4, NotMode4, Mode7, NotMode7 };
}

bool Enquiry::ExecuteCommand(const BStr& command, const BStr& arguments) { return DispatchCommand(command, arguments); }

// Matches sort commands by exact name, and the first entry whose mode condition holds wins. It
// then handles the row-opening and row-click commands. It returns false for any other name.
bool Enquiry::DispatchCommand(const BStr& name, const BStr& arguments) {
  using Sorter = void (Enquiry::*)(std::int16_t, bool);
  struct SortCommand {
    const char16_t* name;
    When when;
    Sorter sorter;
    std::int16_t column;
    SortFlag flag;
  };
  // Duplicate names resolve by mode. For example, VehicleNo_onClicked sorts ISM column 3 in mode 7
  // and policy column 2 otherwise.
  static const SortCommand kSorts[] = {
      {u"PolicyNo_OnClicked", When::Always, &Enquiry::SortByColumn, 0, SortFlag::PolicyNo},
      {u"InsuredName_onClicked", When::Always, &Enquiry::SortByColumn, 1, SortFlag::InsuredName},
      {u"RiskNo_onClicked", When::Always, &Enquiry::SortByColumn, 9, SortFlag::RiskNo},
      {u"VehicleNo_onClicked", When::Mode7, &Enquiry::SortByColumnISM, 3, SortFlag::VehicleNo},
      {u"VehicleNo_onClicked", When::NotMode7, &Enquiry::SortByColumn, 2, SortFlag::VehicleNo},
      {u"EffDate_onClicked", When::Always, &Enquiry::SortByDate, 3, SortFlag::EffDate},
      {u"ExpDate_onClicked", When::Always, &Enquiry::SortByDate, 4, SortFlag::ExpDate},
      {u"Status_onClicked", When::Always, &Enquiry::SortByColumn, 5, SortFlag::Status},
      {u"AgentCode_onClicked", When::Always, &Enquiry::SortByColumn, 6, SortFlag::AgentCode},
      {u"Premium_onClicked", When::Always, &Enquiry::SortByColumn, 7, SortFlag::Premium},
      {u"TransDate_onClicked", When::Always, &Enquiry::SortByDate, 10, SortFlag::TransDate},
      {u"SubmitNo_onClicked", When::Mode4, &Enquiry::SortByColumnForSL, 0, SortFlag::SLSubmitNo},
      {u"SubmitNo_onClicked", When::NotMode4, &Enquiry::SortByColumnForSOL, 0, SortFlag::SOLSubmitNo},
      {u"SubmitDate_onClicked", When::Mode4, &Enquiry::SortByDateForSL, 1, SortFlag::SLSubmitDate},
      {u"SubmitDate_onClicked", When::NotMode4, &Enquiry::SortByDateForSOL, 2, SortFlag::SOLSubmitDate},
      {u"SubmitAmt_onClicked", When::Mode4, &Enquiry::SortByColumnForSL, 2, SortFlag::SLSubmitAmt},
      {u"SubmitAmt_onClicked", When::NotMode4, &Enquiry::SortByColumnForSOL, 3, SortFlag::SOLSubmitAmt},
      {u"PaymentId_onClicked", When::Always, &Enquiry::SortByColumnForSOL, 1, SortFlag::SOLPaymentId},
      {u"SubmitStatus_onClicked", When::Always, &Enquiry::SortByColumnForSOL, 4, SortFlag::SOLSubmitStatus},
      {u"PaymentStatus_onClicked", When::Always, &Enquiry::SortByColumnForSOL, 5, SortFlag::SOLPaymentStatus},
      {u"SubmitAgent_onClicked", When::Always, &Enquiry::SortByColumnForSOL, 6, SortFlag::SOLSubmitAgent},
      {u"CNoteNo_onClicked", When::Always, &Enquiry::SortByColumnISM, 0, SortFlag::CNoteNo},
      {u"RefNo_onClicked", When::Always, &Enquiry::SortByColumnISM, 1, SortFlag::RefNo},
      {u"DocType_onClicked", When::Always, &Enquiry::SortByColumnISM, 2, SortFlag::DocType},
      {u"IDNo1_onClicked", When::Always, &Enquiry::SortByColumnISM, 4, SortFlag::IDNo1},
      {u"PreInsurer_onClicked", When::Always, &Enquiry::SortByColumnISM, 5, SortFlag::PreInsurer},
      {u"NCDPercentage_onClicked", When::Always, &Enquiry::SortByColumnISM, 6, SortFlag::NCDPercentage},
      {u"NCDEffDate_onClicked", When::Always, &Enquiry::SortByDateISM, 7, SortFlag::NCDEffDate},
  };
  // For "lblPolicyNo", the separator and "3", args[0] is the clicked id and args[1] is the row
  // text "3".
  auto args = SplitText(arguments, toolkit::grids::kArgumentSeparator);
  auto rowArgument = [&args]() -> std::int16_t {
    // Fewer than two parts raises 9. The row text is converted with CInt, so a non-numeric row
    // raises the conversion error.
    if (args.size() < 2) RaiseError(9);
    return vb::CInt(Variant(args[1]));
  };
  for (const auto& sort : kSorts) {
    if (name != sort.name) continue;
    const std::int32_t mode = Mode();
    const bool applies = sort.when == When::Always || (sort.when == When::Mode4 && mode == 4) ||
                         (sort.when == When::NotMode4 && mode != 4) || (sort.when == When::Mode7 && mode == 7) ||
                         (sort.when == When::NotMode7 && mode != 7);
    if (!applies) continue;
    // The sort receives the flag's current value. With false, a first click sorts ascending; the
    // flag then flips to true, so the next click sorts descending.
    bool& flag = FlagRef(sort.flag);
    (this->*sort.sorter)(sort.column, flag);
    // A raised submission-sort error leaves this function before the toggle, so the flag stays as
    // it was.
    flag = !flag;
    return true;
  }
  if (name == u"FLDID_POLICYNO" || name == u"FLDID_SUBMITNO" || name == u"FLDID_REFNO" || name == u"FLDID_PAYMENTID") {
    const std::int16_t row = rowArgument();
    OpenSelectedRow(args[0], row);
    return true;
  }
  if (name == u"Row_OnClicked") {
    HighlightRow(rowArgument());
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Navigation

dom::Window& Enquiry::Base() const {
  // The window is held weakly. It raises 424 once the window is gone.
  auto window = base_.lock();
  if (!window) RaiseError(424);
  return *window;
}

// Shows the target's ComError itself, so the caller goes on and still resets ContinueSearch.
template <class F>
void Enquiry::RunTarget(F target) {
  try {
    target();
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}

// row is 1-based. The mode decides which cells form the key and which page is opened.
void Enquiry::OpenSelectedRow(const BStr& clickedId, std::int32_t row) {
  try {
    auto& shared = Shared();
    // Cleared first, so an agent set by an earlier mode-8 open is never carried into another open.
    shared.SubmissionAgentCode.clear();
    auto rows = Require(bodyTable_)->Rows();
    // Rows outside 1 to the row count raise 424. Row 1 maps to index 0.
    if (row < 1 || static_cast<std::size_t>(row) > rows.size()) RaiseError(424);
    const auto& tr = rows[static_cast<std::size_t>(row - 1)];
    // Only modes 4 and 8 read the per-row list. A list shorter than the row number raises 9.
    auto typeOfRow = [&]() -> BStr {
      if (static_cast<std::size_t>(row - 1) >= shared.SubmissionAgentCodes.size()) RaiseError(9);
      return shared.SubmissionAgentCodes[static_cast<std::size_t>(row - 1)];
    };
    const std::int32_t mode = Mode();
    switch (mode) {
      case 0: {
        BStr key = TextOf(tr, u"lblPolicyNo");
        RunTarget([&] { OpenRenewal(key); });
        break;
      }
      case 1:
      case 5: {
        BStr key = TextOf(tr, u"lblPolicyNo");
        RunTarget([&] { OpenDocument(key); });
        break;
      }
      case 2:
        // The cell is still read, so a row without a policy number raises 424 even in mode 2.
        TextOf(tr, u"lblPolicyNo");  // a cancellation row opens nothing
        break;
      case 3: {
        // H agents open by agent/policy. Other agents get their session agent code added later by
        // OpenDocument.
        BStr key = agentType_ == u"H" ? TextOf(tr, u"lblAgentCode") + u"/" + TextOf(tr, u"lblPolicyNo")
                                      : TextOf(tr, u"lblPolicyNo");
        RunTarget([&] { OpenDocument(key); });
        break;
      }
      case 4: {
        BStr key = TextOf(tr, u"lblSubmitNo");
        BStr type = typeOfRow();
        RunTarget([&] { OpenSubmission(key, type); });
        break;
      }
      case 6: {
        // Mode 6 opens by policy number and risk number joined with a slash.
        BStr key = TextOf(tr, u"lblPolicyNo") + u"/" + TextOf(tr, u"lblRiskNo");
        BStr transDate = TextOf(tr, u"lblTransDate");
        BStr current = TextOf(tr, u"lblCurrent");
        RunTarget([&] { OpenPolicyEnquiry(key, transDate, current); });
        break;
      }
      case 7: {
        BStr key = TextOf(tr, u"lblRefNo");
        RunTarget([&] { OpenISMRequest(key); });
        break;
      }
      case 8: {
        // In mode 8 the clicked id chooses between a submission and its online payment details.
        const bool submission = clickedId == u"lblSubmitNo";
        BStr key = TextOf(tr, submission ? u"lblSubmitNo" : u"lblPaymentId");
        BStr agent = TextOf(tr, u"lblSubmitAgent");
        BStr type = typeOfRow();
        // Stored before the open, because OpenSubmission writes it to a cookie in mode 8.
        shared.SubmissionAgentCode = agent;
        if (submission) {
          RunTarget([&] { OpenSubmission(key, type); });
        } else {
          RunTarget([&] { ShowOnlinePaymentDetails(key); });
        }
        break;
      }
      default:
        break;
    }
    // Runs after every mode, including those that open nothing. It is skipped only when an error
    // reaches the catch below.
    Shared().ContinueSearch = false;
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}

void Enquiry::OpenPolicyEnquiry(const BStr& key, const BStr& transDate, const BStr& current) {
  auto& window = Base();
  toolkit::modStdUI::SetCookie(window, u"EnquiryPolicyNo", key);
  toolkit::modStdUI::SetCookie(window, u"EnquiryEffDate", transDate);
  // The enquiry-mode cookie is written only for a row whose current text is "0".
  if (current == u"0") toolkit::modStdUI::SetCookie(window, u"IsEnquiryMode", u"Yes");
  toolkit::modUIFSDK::NavigatePage(window, u"PolMain.htm");
}

void Enquiry::OpenRenewal(const BStr& key) {
  // A barred agent ("1") opens nothing, with no message.
  if (Shared().AgentBarredValue == u"1") return;
  auto& window = Base();
  toolkit::modStdUI::SetCookie(window, u"CNote", u"0");
  toolkit::modStdUI::SetCookie(window, u"CoverNoteNumber", key);
  toolkit::modStdUI::SetCookie(window, u"Cover Note", u"IssueCN");
  toolkit::modUIFSDK::NavigatePage(window, u"COVMain.htm");
}

void Enquiry::OpenSubmission(const BStr& key, const BStr& submissionType) {
  auto& window = Base();
  // Any type other than "M" opens as non-motor.
  toolkit::modStdUI::SetCookie(window, u"Submission", submissionType == u"M" ? u"Motor" : u"NonMotor");
  toolkit::modStdUI::SetCookie(window, u"SubmissionNumber", key);
  // Only mode 8 passes the agent stored by OpenSelectedRow.
  if (Mode() == 8) toolkit::modStdUI::SetCookie(window, u"SubmissionNumberAgentCode", Shared().SubmissionAgentCode);
  toolkit::modUIFSDK::NavigatePage(window, Shared().SubmissionScreenLink);
}

void Enquiry::ShowOnlinePaymentDetails(const BStr& key) {
  auto& window = Base();
  toolkit::modStdUI::SetCookie(window, u"SubmissionNumber", key);
  // The dialog argument is the title text joined to the key.
  window.ShowModalDialog(u"dlgOnlinePayDetails.htm", Variant(BStr(u"Online Payment Details\uFFFD") + key),
                         u"status=no; dialogwidth=420px; dialogheight=300px; help: no; resizable: no; center: yes';");
}

void Enquiry::OpenDocument(const BStr& key) {
  auto& window = Base();
  const std::int32_t mode = Mode();
  if (mode == 1) {
    toolkit::modStdUI::SetCookie(window, u"CNote", u"1");
    toolkit::modStdUI::SetCookie(window, u"CoverNoteNumber", key);
    toolkit::modStdUI::SetCookie(window, u"Cover Note", u"ReissueCN");
    toolkit::modUIFSDK::NavigatePage(window, u"COVMain.htm");
  } else if (mode == 3) {
    // Non-H agents get the session agent code added in front of the proposal number.
    const BStr reference = agentType_ == u"H" ? key : Shared().SessionAgentCode + u"/" + key;
    BStr result;
    const std::int32_t group =
        toolkit::modStdUI::CallClientProxy(u"Cavrel.Proposal.GetClassGroupByProposalNo", reference, result);
    const char16_t* kinds[] = {u"PrivateCar", u"Motorcycle", u"CommercialVehicle"};
    // Only groups 0 to 2 map to a kind. For example, 1 gives Motorcycle; any other result returns
    // without navigating.
    if (group < 0 || group > 2) return;
    toolkit::modStdUI::SetCookie(window, u"Proposal", kinds[group]);
    toolkit::modStdUI::SetCookie(window, u"ProposalNumber", reference);
    toolkit::modUIFSDK::NavigatePage(window, u"mpromain.htm");
  } else if (mode == 5) {
    toolkit::modStdUI::SetCookie(window, u"MotorPolicyNumber", key);
    toolkit::modUIFSDK::NavigatePage(window, u"MTPLMain.htm");
  }
}

void Enquiry::OpenISMRequest(const BStr& key) {
  // Stored in shared state before the tab is enabled and focused.
  Shared().ISMRefNo = key;
  auto& window = Base();
  toolkit::modUIFSDK::EnableTabButton(window, u"ISMDetails");
  toolkit::modUIFSDK::TabFocus(window, u"ISMDetails");
}

}  // namespace pelmar::enquiry
