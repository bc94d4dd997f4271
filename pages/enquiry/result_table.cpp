/*
 * Formats dates and amounts for the enquiry tables and implements Enquiry, a grid that first
 * builds a table header and then appends rows to the body table. One builder makes the header for
 * each kind: sortable headers for policy, submission, endorsement history, ISM and online
 * submission, or a fixed header for the extended-cover and named-driver sub-tables. The builder
 * sets kind_ and headerBuilt_, and the adders return false until headerBuilt_ is set. Each adder
 * describes its cells (CellDef), texts (RowText) and command links, and AppendBuiltRow either
 * makes a new row or reuses a row a sort took out, when that row still matches. rowCount_ numbers
 * the rows; in sub-tables the header counts as row 1.
 */
#include "pages/enquiry/result_table.h"
#include "pages/enquiry/result_table_parts.h"

#include <algorithm>
#include <numeric>

#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/oledate.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::enquiry {

using toolkit::grids::GridCommandScript;
using toolkit::grids::kArgumentSeparator;
using toolkit::grids::kDataEntryBehaviour;
using namespace detail;

#include "pages/enquiry/result_table_parts.h"

namespace {
// Turns a date text into "dd-MMM-yyyy". An empty text, or one TryParseDate cannot read, is
// returned unchanged.
BStr DateTextOf(BStrView text) {
  double date = 0;
  if (text.empty() || !vb::TryParseDate(text, date)) return BStr(text);
  // Format(date, "dd-MMM-yyyy") written out: a page of results formats thousands of dates.
  // A date without a time of day (what the server sends) gives its day directly.
  DateParts parts;
  // A whole, non-negative day count below the checked limit is split by CivilFromDays directly; a
  // value with a time part, or outside that range, goes through SplitOleDate.
  if (date >= 0 && date < 2958466.0 && date == static_cast<double>(static_cast<std::int64_t>(date)))
    CivilFromDays(static_cast<std::int64_t>(date), parts.year, parts.month, parts.day);
  else
    parts = SplitOleDate(date);
  // The loop below always writes four year digits, so years below 1000 use the library's Format
  // instead.
  if (parts.year < 1000) return vb::Format(Variant::Date(date), u"dd-MMM-yyyy");
  const BStr month = vb::MonthName(parts.month, true);
  // The text is sized as two day digits, the month, four year digits and two dashes, all filled
  // with '-'. For "Jan" that is 11 characters.
  BStr shown(month.size() + 8, u'-');
  char16_t* at = shown.data();
  *at++ = static_cast<char16_t>(u'0' + parts.day / 10);
  *at++ = static_cast<char16_t>(u'0' + parts.day % 10);
  // Skips the dash after the day and copies the month; the ++at below then skips the second dash.
  at = std::copy(month.begin(), month.end(), at + 1);
  ++at;
  // Writes the year digits from the thousands down: for 2024 this gives 2, 0, 2, 4. With day 5 the
  // whole result is "05-Jan-2024".
  for (int unit = 1000; unit > 0; unit /= 10) *at++ = static_cast<char16_t>(u'0' + parts.year / unit % 10);
  return shown;
}
}  // namespace

BStr EnquiryDateText(const BStr& text) { return DateTextOf(text); }

// Raises 13 for a text that is not numeric, including an empty one. Otherwise the value is
// converted to a double and shown with two decimals by FormatNumber.
BStr EnquiryAmountText(const BStr& text) {
  if (!vb::IsNumeric(Variant(text))) RaiseError(13);
  return vb::FormatNumber(Variant(vb::CDbl(Variant(text))), 2);
}

// ---------------------------------------------------------------------------------------------
// Building

struct Enquiry::HeaderColumn {
  // Id of the header cell's link, which shows the title and carries the sort command.
  BStr linkId;
  // Id of the triangle image placed after the link; it is always hidden when built.
  BStr imageId;
  BStr width;
  BStr title;           // no title when empty
  BStr handler;         // not sortable when empty
  bool bold = false;
  // Optional cell alignment; the cell gets no align attribute when this is empty.
  BStr align{};
  // Optional right padding style for the cell.
  BStr paddingRight{};
  // Chooses the markup variant with a space before the image's src.
  bool variantMarkup = false;
  // Also hides the link itself, not just its image.
  bool hiddenLink = false;
};

Enquiry::Enquiry(EnquiryComponent& cx) : GridBase(1), cx_(cx) {}
Enquiry::~Enquiry() = default;

// The prefix of row ids; a row's id is this prefix plus its number, for example "rowDrv2".
BStr Enquiry::RowPrefix() const {
  if (kind_ == TableKind::ExtendedCover) return u"ExtendedCover";
  if (kind_ == TableKind::NamedDriver) return u"rowDrv";
  return u"Enquiry";
}

// Makes an empty body table inside the container for a plain, non-sub-table grid and resets the
// row count to 0. A ComError is shown in a box and gives false.
bool Enquiry::BuildUI(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryCont,
                      const dom::WindowPtr& objBase) {
  try {
    base_ = objBase;
    rowCount_ = 0;
    subTable_ = false;
    KeepCommandElement(oGEC);
    enquiryCont_ = oEnquiryCont;
    auto table = eec_->RequireDocument()->CreateElement(u"TABLE");
    Require(oEnquiryCont)->ApplyElement(table, u"inside");
    bodyTable_ = table;
    SetBodyTableStyle(table);
    return true;
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
    return false;
  }
}

// Builds a one-row header in its own table, replacing the container's contents, in four passes.
// The first makes each cell with a link and a triangle image. The second writes titles, styled
// only when styleTitles is set. The third hides every image, and any link marked hiddenLink. The
// fourth gives each column with a handler the data-entry behaviour and an onClicked script
// numbered with the current rowCount_.
void Enquiry::BuildSortableHeader(TableKind kind, const dom::ElementPtr& oGEC, const dom::ElementPtr& container,
                                  const std::vector<HeaderColumn>& columns, bool styleTitles) {
  KeepCommandElement(oGEC);
  enquiryHeaderCont_ = container;
  auto table = eec_->RequireDocument()->CreateElement(u"TABLE");
  headerTable_ = table;
  Require(container)->SetInnerText(u"");
  container->ApplyElement(table, u"inside");
  table->SetClassName(u"clsEmbrossBorder");
  table->SetAttribute(u"width", u"100%");
  table->SetAttribute(u"cellSpacing", u"0");
  auto row = table->CreateTHead()->InsertRow(-1);
  row->SetClassName(u"clsLinkHeader");
  row->SetId(u"Header");
  row->SetStyle(u"cursor", u"hand");
  for (const auto& column : columns) {
    auto cell = row->InsertCell(-1);
    cell->SetInnerHTML(u"<A id=" + column.linkId +
                       (column.variantMarkup ? u"></A><IMG src ='Images/triangleup.gif' id="
                                             : u"></A><IMG src='Images/triangleup.gif' id=") +
                       column.imageId + u">");
    cell->SetAttribute(u"width", column.width);
    if (!column.align.empty()) cell->SetAttribute(u"align", column.align);
    if (!column.paddingRight.empty()) cell->SetStyle(u"paddingRight", column.paddingRight);
    cell->SetTabIndex(23);
    cell->SetAttribute(u"noWrap", u"true");
  }
  for (const auto& column : columns) {
    // A column with an empty title keeps an empty link, but it can still sort when it has a
    // handler.
    if (column.title.empty()) continue;
    auto link = CellOf(row, column.linkId);
    link->SetInnerText(column.title);
    if (!styleTitles) continue;
    link->SetStyle(u"textAlign", u"center");
    if (column.bold) link->SetStyle(u"fontWeight", u"bold");
  }
  for (const auto& column : columns) {
    CellOf(row, column.imageId)->SetStyle(u"visibility", u"hidden");
    if (column.hiddenLink) CellOf(row, column.linkId)->SetStyle(u"visibility", u"hidden");
  }
  for (const auto& column : columns) {
    if (column.handler.empty()) continue;
    auto link = CellOf(row, column.linkId);
    link->AddBehavior(kDataEntryBehaviour);
    link->SetAttribute(u"onClicked", GridCommandScript(column.handler, rowCount_));
  }
  // kind_ and headerBuilt_ are set only after every step succeeds, so a failing build leaves the
  // adders disabled.
  kind_ = kind;
  headerBuilt_ = true;
}

bool Enquiry::BuildUIHeader(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryHeaderCont) {
  try {
    agentType_ = toolkit::modStdUI::GetCachedAgentType();
    // Mode picks the first title: modes 0, 2 and 5 show "Policy No ", mode 1 "Cover Note No ",
    // mode 3 "Proposal No ", and any other mode shows none.
    const std::int32_t mode = Mode();
    // Only an agent of type "H" in mode 3 gets a titled, 9% agent-code column and a wider
    // effective-date column; otherwise the agent column is an untitled 3%.
    const bool hProposal = agentType_ == u"H" && mode == 3;
    BStr first;
    if (mode == 0 || mode == 2 || mode == 5) first = u"Policy No ";
    if (mode == 1) first = u"Cover Note No ";
    if (mode == 3) first = u"Proposal No ";
    std::vector<HeaderColumn> columns = {
        {u"ttlPolicyNo", u"imgTriangle0", u"14%", first, u"PolicyNo_OnClicked", true},
        {u"ttlAgentCode", u"imgtriangle6", hProposal ? u"9%" : u"3%", hProposal ? u"Agent Code" : u"",
         u"AgentCode_onClicked"},
        {u"ttlInsuredName", u"imgTriangle1", mode == 1 ? u"21%" : u"22%", u"Insured Name ", u"InsuredName_onClicked",
         false, u"", u"1%"},
        {u"ttlVehicleNo", u"imgTriangle2", u"15%", u"Vehicle No ", u"VehicleNo_onClicked"},
        {u"ttlEffDate", u"imgTriangle3", hProposal ? u"18%" : u"15%", u"Effective Date ", u"EffDate_onClicked"},
        {u"ttlExpDate", u"imgTriangle4", u"13%", u"Expiry Date ", u"ExpDate_onClicked"},
    };
    // Modes 1 to 3 add a seventh column, titled "Status " in mode 1 and "C/Note No " in modes 2
    // and 3.
    if (mode >= 1 && mode <= 3) {
      columns.push_back({u"ttlStatus", u"imgtriangle5", u"10%", mode == 1 ? u"Status " : u"C/Note No ",
                         u"Status_onClicked"});
    }
    BuildSortableHeader(TableKind::Policy, oGEC, oEnquiryHeaderCont, columns);
    return true;
  } catch (const ComError&) {
    headerBuilt_ = false;
    return false;
  }
}

bool Enquiry::BuildUIHeaderForSL(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryHeaderCont) {
  try {
    BuildSortableHeader(TableKind::Submission, oGEC, oEnquiryHeaderCont,
                        {{u"ttlSubmitNo", u"imgTriangle0", u"28%", u"Submission No ", u"SubmitNo_onClicked"},
                         {u"ttlSubmitDate", u"imgTriangle1", u"25%", u"Submission Date ", u"SubmitDate_onClicked",
                          false, u"right"},
                         {u"ttlSubmitAmt", u"imgTriangle2", u"17%", u"Submitted Amount (RM) ", u"SubmitAmt_onClicked",
                          false, u"right"}});
    return true;
  } catch (const ComError&) {
    headerBuilt_ = false;
    return false;
  }
}

bool Enquiry::BuildUIHeaderForEH(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryHeaderCont) {
  try {
    agentType_ = toolkit::modStdUI::GetCachedAgentType();
    BuildSortableHeader(
        TableKind::EndorsementHistory, oGEC, oEnquiryHeaderCont,
        {{u"ttlPolicyNo", u"imgTriangle0", u"15%", u"Policy Number", u"PolicyNo_OnClicked", true},
         {u"ttlRiskNo", u"imgtriangle9", u"10%", u"Risk No ", u"RiskNo_onClicked"},
         {u"ttlTransDate", u"imgtriangle10", u"15%", u"Transaction Date ", u"TransDate_onClicked"},
         {u"ttlVehicleNo", u"imgTriangle2", u"15%", u"Vehicle No ", u"VehicleNo_onClicked"},
         {u"ttlEffDate", u"imgTriangle3", u"15%", u"Effective Date ", u"EffDate_onClicked"},
         {u"ttlExpDate", u"imgTriangle4", u"15%", u"Expiry Date ", u"ExpDate_onClicked"},
         {u"ttlPremium", u"imgtriangle7", u"14%", u"Premium (RM) ", u"Premium_onClicked", false, u"", u"", true},
         {u"ttlCurrent", u"imgtriangle8", u"1%", u" ", u"", false, u"", u"", true, true}});
    return true;
  } catch (const ComError& e) {
    // Unlike the other header builders, this one shows the error number and description in a box
    // before returning false.
    ui::MessageBox(ui::GetActiveWindow(), ToText(e.Number()) + u" - " + e.Description(), u"Error",
                   ui::MB_OK | ui::MB_ICONINFORMATION);
    headerBuilt_ = false;
    return false;
  }
}

bool Enquiry::BuildUIHeaderISM(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryHeaderCont) {
  try {
    agentType_ = toolkit::modStdUI::GetCachedAgentType();
    // The reference column is titled only for an agent of type "C" in mode 7; otherwise its title
    // is empty but it keeps its sort handler.
    const bool refTitle = agentType_ == u"C" && Mode() == 7;
    BuildSortableHeader(
        TableKind::ISM, oGEC, oEnquiryHeaderCont,
        {{u"ttlCoverNoteNo", u"imgTriangle0", u"15%", u"Cover Note No ", u"CNoteNo_onClicked", true, u"", u"1%"},
         {u"ttlRefNo", u"imgTriangle1", u"15%", refTitle ? u"Reference No" : u"", u"RefNo_onClicked"},
         {u"ttlDocType", u"imgTriangle2", u"14%", u"Req Type", u"DocType_onClicked", false, u"", u"1%"},
         {u"ttlVehicleNo", u"imgTriangle3", u"17%", u"Vehicle No", u"VehicleNo_onClicked"},
         {u"ttlID1", u"imgTriangle4", u"12%", u"ID1", u"IDNo1_onClicked"},
         {u"ttlPreInsurer", u"imgtriangle5", u"13%", u"Prev Insurer", u"PreInsurer_onClicked"},
         {u"ttlNCDPercent", u"imgtriangle6", u"13%", u"NCD %", u"NCDPercentage_onClicked"},
         {u"ttlNCDEffDate", u"imgtriangle7", u"13%", u"NCD Eff Date", u"NCDEffDate_onClicked"}});
    return true;
  } catch (const ComError&) {
    headerBuilt_ = false;
    return false;
  }
}

bool Enquiry::BuildUIHeaderSOL(const dom::ElementPtr& oGEC, const dom::ElementPtr& oEnquiryHeaderCont) {
  try {
    std::vector<HeaderColumn> columns = {
        {u"ttlSubmitNo", u"imgTriangle0", u"17%", u"Submission No ", u"SubmitNo_onClicked"},
        {u"ttlPaymentId", u"imgTriangle1", u"15%", u"Payment Id ", u"PaymentId_onClicked"},
        {u"ttlSubmitDate", u"imgTriangle2", u"15%", u"Submission Date ", u"SubmitDate_onClicked"},
        {u"ttlSubmitAmt", u"imgTriangle3", u"14%", u"Submitted Amount (RM) ", u"SubmitAmt_onClicked"},
        {u"ttlSubmitStatus", u"imgTriangle4", u"13%", u"Submission Status ", u"SubmitStatus_onClicked"},
        {u"ttlPaymentStatus", u"imgtriangle5", u"13%", u"Payment Status ", u"PaymentStatus_onClicked"},
        {u"ttlSubmitAgent", u"imgtriangle6", u"10%", u"Agent Code ", u"SubmitAgent_onClicked"}};
    // The online-submission titles carry no style of their own.
    BuildSortableHeader(TableKind::OnlineSubmission, oGEC, oEnquiryHeaderCont, columns, false);
    return true;
  } catch (const ComError&) {
    headerBuilt_ = false;
    return false;
  }
}

// Makes the extended-cover table with a plain, non-sorting header. rowCount_ starts at 1 because
// the header row sits in the same table, so the first cover row is row 2. Any ComError is rethrown
// after clearing headerBuilt_, rather than returned as false.
bool Enquiry::BuildExtCoverUI(const dom::ElementPtr& oGEC, const dom::ElementPtr& oExtCoverCont) {
  try {
    subTable_ = true;
    rowCount_ = 1;
    KeepCommandElement(oGEC);
    enquiryCont_ = oExtCoverCont;
    auto table = eec_->RequireDocument()->CreateElement(u"TABLE");
    bodyTable_ = table;
    Require(oExtCoverCont)->SetInnerText(u"");
    oExtCoverCont->ApplyElement(table, u"inside");
    table->SetId(u"ExCovTbl");
    table->SetAttribute(u"cellSpacing", u"0");
    table->SetAttribute(u"width", u"100%");
    table->SetClassName(u"clsEmbrossBorder");
    auto row = table->CreateTHead()->InsertRow(-1);
    row->SetClassName(u"clsNormHeader");
    row->SetId(u"Header");
    const struct {
      const char16_t* title;
      const char16_t* width;
      bool right;
    } cells[] = {{u"Extended Cover", u"55%", false},
                 {u"Sum Insured", u"15%", true},
                 {u"Percentage", u"15%", true},
                 {u"Amount", u"15%", true}};
    for (const auto& c : cells) {
      auto cell = row->InsertCell(-1);
      cell->SetAttribute(u"noWrap", u"true");
      cell->SetInnerText(c.title);
      cell->SetAttribute(u"width", c.width);
      if (c.right) cell->SetAttribute(u"align", u"right");
    }
    kind_ = TableKind::ExtendedCover;
    headerBuilt_ = true;
    return true;
  } catch (const ComError&) {
    headerBuilt_ = false;
    throw;
  }
}

// Makes the named-person table the same way: the header counts as row 1, and a ComError is
// rethrown after clearing headerBuilt_.
bool Enquiry::BuildDrvUI(const dom::ElementPtr& oEEC, const dom::ElementPtr& oDrivervDiv) {
  try {
    subTable_ = true;
    KeepCommandElement(oEEC);
    auto table = eec_->RequireDocument()->CreateElement(u"TABLE");
    bodyTable_ = table;
    enquiryCont_ = oDrivervDiv;
    Require(oDrivervDiv)->SetInnerText(u"");
    oDrivervDiv->ApplyElement(table, u"inside");
    table->SetId(u"NpTbl");
    table->SetAttribute(u"cellSpacing", u"0");
    table->SetAttribute(u"width", u"100%");
    table->SetClassName(u"clsEmbrossBorder");
    auto row = table->CreateTHead()->InsertRow(-1);
    row->SetClassName(u"clsNormHeader");
    row->SetId(u"Header");
    const std::pair<const char16_t*, const char16_t*> cells[] = {
        {u"Named Person", u"15%"}, {u"New IC No.", u"14%"}, {u"Date Of Birth", u"14%"}, {u"Licence Date", u"14%"},
        {u"Gender", u"14%"},       {u"Occupation", u"15%"}, {u"Relationship", u"14%"}};
    for (const auto& [title, width] : cells) {
      auto cell = row->InsertCell(-1);
      cell->SetInnerText(title);
      cell->SetAttribute(u"width", width);
    }
    rowCount_ = 1;
    kind_ = TableKind::NamedDriver;
    headerBuilt_ = true;
    return true;
  } catch (const ComError&) {
    headerBuilt_ = false;
    throw;
  }
}

// ---------------------------------------------------------------------------------------------
// Rows

// A cell's settings; the texts are views of literals or of the adder's locals.
struct Enquiry::CellDef {
  // Link cells carry their id on an anchor inside the cell; Plain cells carry it on the cell
  // itself; Spacer cells get no id and no text.
  enum Kind { Plain, Link, Spacer };
  BStrView id;
  Kind kind = Plain;
  BStrView width;
  BStrView align{};
  BStrView paddingLeft{};
  BStrView paddingRight{};
  BStrView textAlign{};
  // Link cells always get tab index 24; a Plain cell gets it only when this is set.
  bool tabIndex = false;  // TabIndex 24 on a plain cell
};

// A text an add writes, seen where the adder holds it: the adder's call outlives the add.
struct Enquiry::RowText {
  enum Format { Unchanged, Date, Amount };
  BStrView id;
  BStrView text;
  // Unchanged writes the text as given; Date goes through DateTextOf; Amount goes through
  // EnquiryAmountText, which raises 13 for text that is not a number.
  Format format = Unchanged;
};

// Returns the kept shared text equal to the given text, adding one when none matches, so that the
// same id used on many rows reuses one object.
dom::SharedText Enquiry::Constant(BStrView text) {
  const std::size_t count = constants_.size();
  for (std::size_t k = 0; k < count; ++k) {
    // The search starts just after the last hit, because adders ask for ids in the same order on
    // every row. For example, with kept texts a, b, c and nextConstant_ 1, a search for "a" looks
    // at b, then c, then a, and sets nextConstant_ back to 1.
    const std::size_t i = (nextConstant_ + k) % count;
    const std::u16string& known = constants_[i].Text();
    if (known.size() == text.size() && std::equal(known.begin(), known.end(), text.begin())) {
      nextConstant_ = i + 1;
      return constants_[i];
    }
  }
  // A new text goes at index count, so the next search starts just after it.
  nextConstant_ = count + 1;
  return constants_.emplace_back(dom::SharedText::Of(text));
}

void Enquiry::AppendBuiltRow(const std::vector<CellDef>& cells, const std::vector<RowText>& texts,
                             const std::vector<RowLink>& links) {
  AppendBuiltRow(std::span<const CellDef>(cells), std::span<const RowText>(texts), std::span<const RowLink>(links));
}

// Appends one row numbered n = rowCount_ + 1, makes its cells, writes its texts and attaches its
// commands. On any exception the row is removed again and rowCount_ stays unchanged.
void Enquiry::AppendBuiltRow(std::span<const CellDef> cells, std::span<const RowText> texts,
                             std::span<const RowLink> links) {
  // Raises 6 instead of letting the 16-bit row number pass 32767.
  if (rowCount_ == 32767) RaiseError(6);
  // A sort's adds make the rows it took out again, in place.
  if (takenRowsUsed_ < takenRows_.size()) {
    // One taken row is used up by each add, whether or not it can be rebuilt; when it cannot, a
    // fresh row is made below.
    const dom::ElementPtr taken = std::move(takenRows_[takenRowsUsed_++]);
    if (RebuildTakenRow(taken, cells, texts, links)) return;
  }
  const std::int16_t n = static_cast<std::int16_t>(rowCount_ + 1);
  auto row = Require(bodyTable_)->InsertRow(-1);
  auto document = row->RequireDocument();
  // The elements that carry the ids, as they are made: the texts and commands go to them without
  // a search of the row. An adder names its texts mostly in the order of its cells, so the look
  // starts where the text stands; an id past the first ones kept is searched in the row.
  constexpr std::size_t kKept = 8;
  std::array<std::pair<BStrView, dom::ElementPtr>, kKept> made;
  std::size_t madeCount = 0;
  auto keep = [&](BStrView id, dom::ElementPtr&& e) {
    if (madeCount < kKept) made[madeCount++] = {id, std::move(e)};
  };
  dom::ElementPtr searched;
  // Searches the kept elements in a ring, starting at the text's own index, so an adder whose
  // texts follow its cells finds each one on the first try. An id not kept is found in the row by
  // CellOf.
  auto element = [&](BStrView id, std::size_t from) -> dom::Element& {
    for (std::size_t k = 0; k < madeCount; ++k) {
      const auto& [madeId, e] = made[(from + k) % madeCount];
      if (madeId == id) return *e;
    }
    searched = CellOf(row, id);
    return *searched;
  };
  try {
    // For example, the third row of a policy table gets the id "Enquiry3".
    row->SetId(RowPrefix() + ToText(n));
    static const dom::SharedText oddClass = dom::SharedText::Of(toolkit::grids::kOddRowClass);
    static const dom::SharedText evenClass = dom::SharedText::Of(toolkit::grids::kEvenRowClass);
    // The names every row writes, made once.
    static const dom::AttributeName classAttribute = dom::AttributeName::Of(u"class");
    static const dom::AttributeName idAttribute = dom::AttributeName::Of(u"id");
    static const dom::AttributeName hrefAttribute = dom::AttributeName::Of(u"href");
    static const dom::AttributeName onclickAttribute = dom::AttributeName::Of(u"onclick");
    static const dom::AttributeName widthAttribute = dom::AttributeName::Of(u"width");
    static const dom::AttributeName alignAttribute = dom::AttributeName::Of(u"align");
    static const dom::AttributeName onClickedAttribute = dom::AttributeName::Of(u"onClicked");
    // TakesOddClass decides from n and subTable_ which of the two row classes the row gets.
    row->SetAttribute(classAttribute, TakesOddClass(n, subTable_) ? oddClass : evenClass);
    static const dom::SharedText href = dom::SharedText::Of(u"javascript:void(0);");
    static const dom::SharedText onclick = dom::SharedText::Of(u"return false;");
    for (const auto& def : cells) {
      auto cell = row->InsertCell(-1);
      dom::ElementPtr anchor;
      if (def.kind == CellDef::Link) {
        // The cell's markup "<A href='javascript:void(0);'onclick='return false;' id=" id ">",
        // made as the parser makes it.
        anchor = document->CreateElement(u"A");
        anchor->SetAttribute(hrefAttribute, href);
        anchor->SetAttribute(onclickAttribute, onclick);
        anchor->SetAttribute(idAttribute, Constant(def.id));
        cell->AppendChild(anchor);
        cell->SetTabIndex(24);
      } else if (def.kind == CellDef::Plain) {
        cell->SetAttribute(idAttribute, Constant(def.id));
        if (def.tabIndex) cell->SetTabIndex(24);
      }
      if (!def.width.empty()) cell->SetAttribute(widthAttribute, BStr(def.width));
      if (!def.align.empty()) cell->SetAttribute(alignAttribute, BStr(def.align));
      if (!def.paddingLeft.empty()) cell->SetStyle(u"paddingLeft", BStr(def.paddingLeft));
      if (!def.paddingRight.empty()) cell->SetStyle(u"paddingRight", BStr(def.paddingRight));
      if (!def.textAlign.empty()) cell->SetStyle(u"textAlign", BStr(def.textAlign));
      // Links keep their anchor, because texts and commands go to the anchor; plain cells keep the
      // cell; spacers are not kept. Only the first eight are kept.
      if (def.kind == CellDef::Link) keep(def.id, std::move(anchor));
      if (def.kind == CellDef::Plain) keep(def.id, std::move(cell));
    }
    auto writeTexts = [&] {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        const RowText& t = texts[i];
        if (t.format == RowText::Unchanged) {
          element(t.id, i).SetInnerText(t.text);
          continue;
        }
        BStr shown = t.format == RowText::Date ? DateTextOf(t.text) : EnquiryAmountText(BStr(t.text));
        element(t.id, i).SetInnerTextOwned(std::move(shown));
      }
    };
    // Sub-table rows get their texts before the row command and scroll into view for extended
    // covers; other rows get the command first.
    if (subTable_) {
      writeTexts();
      AttachRowCommand(row, u"Row_OnClicked", n);
      if (kind_ == TableKind::ExtendedCover) row->ScrollIntoView();
    } else {
      AttachRowCommand(row, u"Row_OnClicked", n);
      writeTexts();
      if (kind_ == TableKind::EndorsementHistory)
        element(u"lblCurrent", madeCount - 1).SetStyle(u"visibility", u"hidden");
    }
    // Each link gets the data-entry behaviour and an onClicked script that carries its command
    // name and this row's number.
    for (const auto& [id, command] : links) {
      dom::Element& link = element(id, 0);
      link.AddBehavior(kDataEntryBehaviour);
      link.SetAttribute(onClickedAttribute, GridCommandScript(command, n));
    }
  } catch (...) {
    // The row this add appended goes again, so the table holds only counted rows.
    auto rows = bodyTable_->Rows();
    // The last row is deleted only if it is this one, so no other row is removed.
    if (!rows.empty() && rows.back() == row) bodyTable_->DeleteRow(-1);
    throw;
  }
  // The count rises only after every step has succeeded.
  rowCount_ = n;
}

namespace {
// Whether the adder's behaviour is on the element: it is attached under the very text the adder gives.
bool CarriesDataEntryBehaviour(const dom::Element& e) {
  for (const auto& [cookie, url] : e.Behaviors())
    if (url == toolkit::grids::kDataEntryBehaviour) return true;
  return false;
}
}  // namespace

bool Enquiry::RebuildTakenRow(const dom::ElementPtr& row, std::span<const CellDef> cells,
                              std::span<const RowText> texts, std::span<const RowLink> links) {
  // Only a row out of the table, as this adder makes its rows: one cell per definition with its
  // width and alignment, the id on the cell or on the link the cell holds alone, spacers empty,
  // the data-entry behaviour on the row and its links.
  if (!row || row->Parent() || subTable_ || !CarriesDataEntryBehaviour(*row)) return false;
  const auto& nodes = row->ChildNodes();
  if (nodes.size() != cells.size()) return false;
  std::vector<std::pair<BStrView, dom::ElementPtr>> made;
  made.reserve(cells.size());
  auto holds = [](const dom::Element& e, BStrView name, BStrView value) {
    const BStr* stored = StoredAttribute(e, name);
    // An empty expected value requires the attribute to be absent; any other value must match
    // exactly.
    return value.empty() ? stored == nullptr : stored && *stored == value;
  };
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const CellDef& def = cells[i];
    const dom::ElementPtr& cell = nodes[i];
    // Each child must be a TD with the definition's width and alignment, in the definition's
    // order.
    if (cell->IsText() || !cell->Is(u"TD") || !holds(*cell, u"width", def.width) || !holds(*cell, u"align", def.align))
      return false;
    if (def.kind == CellDef::Link) {
      const auto& inner = cell->ChildNodes();
      if (inner.size() != 1 || inner.front()->IsText() || !inner.front()->Is(u"A") ||
          !holds(*inner.front(), u"id", def.id))
        return false;
      made.emplace_back(def.id, inner.front());
    } else if (def.kind == CellDef::Plain) {
      if (!holds(*cell, u"id", def.id)) return false;
      made.emplace_back(def.id, cell);
    } else if (!cell->ChildNodes().empty()) {
      return false;
    }
  }
  // What each element shows afterwards: the add's text, or nothing.
  std::vector<BStr> shown(made.size());
  for (const auto& t : texts) {
    auto at = std::find_if(made.begin(), made.end(), [&](const auto& m) { return m.first == t.id; });
    // A text whose id is not among the cell ids rules out reuse.
    if (at == made.end()) return false;
    // Unchanged and date texts are prepared now; amounts stay empty until the row is back in the
    // table.
    BStr text = t.format == RowText::Unchanged ? BStr(t.text)
                : t.format == RowText::Date    ? DateTextOf(t.text)
                                               : BStr();
    shown[static_cast<std::size_t>(at - made.begin())] = std::move(text);
  }
  for (const auto& link : links) {
    const auto& id = link.first;
    auto at = std::find_if(made.begin(), made.end(), [&](const auto& m) { return m.first == id; });
    // Each link must already carry the behaviour, because reuse only rewrites its script.
    if (at == made.end() || !CarriesDataEntryBehaviour(*at->second)) return false;
  }
  const std::int16_t n = static_cast<std::int16_t>(rowCount_ + 1);
  // Back in the table where an inserted row goes.
  auto slot = Require(bodyTable_)->InsertRow(-1);
  // A new row is inserted at the end only to mark the spot; the taken row goes in before it and
  // the placeholder is removed, so the taken row becomes the last row.
  slot->Parent()->InsertBefore(row, slot);
  slot->Detach();
  try {
    // An amount is formatted as the add does it, after the row is in the table (a text that is no
    // number raises 13 there).
    for (const auto& t : texts)
      if (t.format == RowText::Amount) {
        auto at = std::find_if(made.begin(), made.end(), [&](const auto& m) { return m.first == t.id; });
        shown[static_cast<std::size_t>(at - made.begin())] = EnquiryAmountText(BStr(t.text));
      }
    const BStr id = RowPrefix() + ToText(n);
    // The id, class and row command are each written only when the stored value differs from the
    // one this row needs.
    if (const BStr* stored = StoredAttribute(*row, u"id"); !stored || *stored != id) row->SetId(id);
    const BStr parity = ParityOf(n, subTable_);
    if (const BStr* stored = StoredAttribute(*row, u"class"); !stored || *stored != parity) row->SetClassName(parity);
    const BStr rowScript = toolkit::grids::GridCommandScript(u"Row_OnClicked", n);
    if (const BStr* stored = StoredAttribute(*row, u"onclicked"); !stored || *stored != rowScript)
      row->SetAttribute(u"onClicked", rowScript);
    for (std::size_t i = 0; i < made.size(); ++i) {
      const dom::Element& e = *made[i].second;
      const auto& children = e.ChildNodes();
      // An element is rewritten only when it does not already hold exactly the one text node to be
      // shown, or no children when the text is empty.
      const bool same = shown[i].empty() ? children.empty()
                                         : children.size() == 1 && children.front()->IsText() &&
                                               children.front()->NodeText() == shown[i];
      if (!same) made[i].second->SetInnerText(shown[i]);
    }
    if (kind_ == TableKind::EndorsementHistory) {
      auto current = std::find_if(made.begin(), made.end(), [](const auto& m) { return m.first == u"lblCurrent"; });
      // An endorsement-history row without lblCurrent raises 424, which removes the row again.
      if (current == made.end()) RaiseError(424);
      if (current->second->GetStyle().Get(u"visibility") != u"hidden")
        current->second->SetStyle(u"visibility", u"hidden");
    }
    for (const auto& link : links) {
      const auto& linkId = link.first;
      auto at = std::find_if(made.begin(), made.end(), [&](const auto& m) { return m.first == linkId; });
      const BStr script = GridCommandScript(link.second, n);
      if (const BStr* stored = StoredAttribute(*at->second, u"onclicked"); !stored || *stored != script)
        at->second->SetAttribute(u"onClicked", script);
    }
  } catch (...) {
    auto rows = bodyTable_->Rows();
    if (!rows.empty() && rows.back() == row) bodyTable_->DeleteRow(-1);
    throw;
  }
  rowCount_ = n;
  return true;
}

bool Enquiry::AddRow(const std::vector<CellDef>& cells, const std::vector<RowText>& texts,
                     const std::vector<RowLink>& links) {
  return AddRow(std::span<const CellDef>(cells), std::span<const RowText>(texts), std::span<const RowLink>(links));
}

// Gives false while no header is built. A ComError is shown as its description followed by its
// source and gives false; any other exception passes to the caller.
bool Enquiry::AddRow(std::span<const CellDef> cells, std::span<const RowText> texts, std::span<const RowLink> links) {
  if (!headerBuilt_) return false;
  try {
    AppendBuiltRow(cells, texts, links);
    return true;
  } catch (const ComError& e) {
    ui::MessageBox(ui::GetActiveWindow(), e.Description() + e.Source(), u"", ui::MB_OK);
    return false;
  }
}

bool Enquiry::Add(const BStr& PolicyNo, const BStr& InsuredName, const BStr& VehicleNo, const BStr& EffDate,
                  const BStr& ExpDate, const BStr& Status) {
  if (!headerBuilt_) return false;
  const std::int32_t mode = Mode();
  BStr number = PolicyNo;
  BStr agentCode;
  // For an agent of type "H" in mode 3, the number arrives as agent "?" number. For example
  // "A12?P345" shows "P345" with agent code "A12"; a text without "?" is left whole.
  if (agentType_ == u"H" && mode == 3) {
    auto parts = SplitText(PolicyNo, u"?");
    if (parts.size() >= 2) {
      agentCode = parts[0];
      number = parts[1];
    }
  }
  BStr agentWidth = u"5%", nameWidth = u"26%", vehicleWidth = u"17%", effWidth = u"17%";
  if (mode == 0) agentWidth = u"7%";
  if (mode == 1) nameWidth = u"24%", effWidth = u"15%";
  if (mode == 3) {
    nameWidth = u"23%";
    vehicleWidth = u"15%";
    if (agentType_ == u"H") agentWidth = u"9%";
  }
  std::vector<CellDef> cells = {{u"lblPolicyNo", CellDef::Link, u"14%"},
                                {u"lblAgentCode", CellDef::Plain, agentWidth},
                                {u"lblInsuredName", CellDef::Plain, nameWidth, u"", u"", u"1%"},
                                {u"lblVehicleNo", CellDef::Plain, vehicleWidth},
                                {u"lblEffDate", CellDef::Plain, effWidth},
                                {u"lblExpDate", CellDef::Plain, u"14%"}};
  std::vector<RowText> texts = {{u"lblPolicyNo", number},
                                {u"lblInsuredName", InsuredName},
                                {u"lblVehicleNo", VehicleNo},
                                {u"lblEffDate", EffDate, RowText::Date},
                                {u"lblExpDate", ExpDate, RowText::Date}};
  // The agent text goes in at index 1, matching its cell's place, so each text still sits at its
  // own cell's index for the look-up. Without an agent code that cell stays empty.
  if (!agentCode.empty()) texts.insert(texts.begin() + 1, RowText{u"lblAgentCode", agentCode});
  // Modes 1 to 3 add the status cell, matching the seventh header column.
  if (mode >= 1 && mode <= 3) {
    cells.push_back({u"lblStatus", CellDef::Plain, u"10%", u"", u"", u"", u"justify"});
    texts.push_back({u"lblStatus", Status});
  }
  return AddRow(cells, texts, {{u"lblPolicyNo", u"FLDID_POLICYNO"}});
}

// Rows start with a 1% spacer cell; only the submission number is a link.
bool Enquiry::AddForSL(const BStr& SubmitNo, const BStr& SubmitDate, const BStr& SubmitAmt) {
  return AddRow({{u"", CellDef::Spacer, u"1%", u"right", u"1%"},
                 {u"lblSubmitNo", CellDef::Link, u"32%"},
                 {u"lblSubmitDate", CellDef::Plain, u"18%", u"right", u"1%"},
                 {u"lblSubmitAmt", CellDef::Plain, u"15%", u"right", u"1%"},
                 {u"lblClass", CellDef::Plain, u"4%", u"right", u"1%"}},
                {{u"lblSubmitNo", SubmitNo},
                 {u"lblSubmitDate", SubmitDate, RowText::Date},
                 {u"lblSubmitAmt", SubmitAmt, RowText::Amount}},
                {{u"lblSubmitNo", u"FLDID_SUBMITNO"}});
}

bool Enquiry::AddEH(const BStr& PolicyNo, const BStr& VehicleNo, const BStr& EffDate, const BStr& ExpDate,
                    const BStr& Premium, const BStr& Current, const BStr& RiskNo, const BStr& TransDate) {
  // The cells and links never change, so they are built once; only the texts depend on the
  // arguments.
  static const CellDef cells[] = {{u"lblPolicyNo", CellDef::Link, u"15%"},   {u"lblRiskNo", CellDef::Plain, u"10%"},
                                  {u"lblTransDate", CellDef::Plain, u"15%"}, {u"lblVehicleNo", CellDef::Plain, u"15%"},
                                  {u"lblEffDate", CellDef::Plain, u"15%"},   {u"lblExpDate", CellDef::Plain, u"15%"},
                                  {u"txtPremium", CellDef::Plain, u"14%"},   {u"lblCurrent", CellDef::Plain, u"1%"}};
  static const RowLink links[] = {{u"lblPolicyNo", u"FLDID_POLICYNO"}};
  const RowText texts[] = {{u"lblPolicyNo", PolicyNo},
                           {u"lblRiskNo", RiskNo},
                           {u"lblTransDate", TransDate, RowText::Date},
                           {u"lblVehicleNo", VehicleNo},
                           {u"lblEffDate", EffDate, RowText::Date},
                           {u"lblExpDate", ExpDate, RowText::Date},
                           {u"txtPremium", Premium},
                           {u"lblCurrent", Current}};
  return AddRow(std::span<const CellDef>(cells), std::span<const RowText>(texts), std::span<const RowLink>(links));
}

bool Enquiry::AddISM(const BStr& CoverNoteNo, const BStr& RefNo, const BStr& DocType, const BStr& VehicleNo,
                     const BStr& ID1, const BStr& PrevInsurer, const BStr& NCDPercent, const BStr& NCDEffDate) {
  return AddRow({{u"lblCoverNoteNo", CellDef::Plain, u"13%"},
                 {u"lblRefNo", CellDef::Link, u"15%"},
                 {u"lblDocType", CellDef::Plain, u"13%", u"", u"", u"1%"},
                 {u"lblVehicleNo", CellDef::Plain, u"12%", u"", u"", u"1%"},
                 {u"lblID1", CellDef::Plain, u"17%"},
                 {u"lblPreInsurer", CellDef::Plain, u"9"},
                 {u"lblNCDPercent", CellDef::Plain, u"10", u"", u"", u"1%"},
                 {u"lblNCDEffDate", CellDef::Plain, u"10%"}},
                {{u"lblCoverNoteNo", CoverNoteNo},
                 {u"lblRefNo", RefNo},
                 {u"lblDocType", DocType},
                 {u"lblVehicleNo", VehicleNo},
                 {u"lblID1", ID1},
                 {u"lblPreInsurer", PrevInsurer},
                 {u"lblNCDPercent", NCDPercent},
                 {u"lblNCDEffDate", NCDEffDate, RowText::Date}},
                {{u"lblRefNo", u"FLDID_REFNO"}});
}

bool Enquiry::AddForSOL(const BStr& SubmitNo, const BStr& PaymentId, const BStr& SubmitDate, const BStr& SubmitAmt,
                        const BStr& SubmitStatus, const BStr& PaymentStatus, const BStr& SubmitAgent) {
  if (!headerBuilt_) return false;
  // The submission number is a link with a command only when SubmissionScreenLink is set; the
  // payment id is always a link.
  const bool submitLink = !Shared().SubmissionScreenLink.empty();
  CellDef submitNo{u"lblSubmitNo", submitLink ? CellDef::Link : CellDef::Plain, u"16%"};
  submitNo.tabIndex = true;
  auto plain = [](BStrView id, BStrView width) {
    CellDef def{id, CellDef::Plain, width};
    def.tabIndex = true;
    return def;
  };
  std::vector<std::pair<BStrView, BStrView>> links;
  if (submitLink) links.push_back({u"lblSubmitNo", u"FLDID_SUBMITNO"});
  links.push_back({u"lblPaymentId", u"FLDID_PAYMENTID"});
  return AddRow({{u"", CellDef::Spacer, u"1%", u"right", u"1%"},
                 submitNo,
                 {u"lblPaymentId", CellDef::Link, u"15%"},
                 plain(u"lblSubmitDate", u"15%"),
                 plain(u"lblSubmitAmt", u"14%"),
                 plain(u"lblSubmitStatus", u"13%"),
                 plain(u"lblPaymentStatus", u"13%"),
                 plain(u"lblSubmitAgent", u"10%")},
                {{u"lblSubmitNo", SubmitNo},
                 {u"lblPaymentId", PaymentId},
                 {u"lblSubmitDate", SubmitDate, RowText::Date},
                 {u"lblSubmitAmt", SubmitAmt, RowText::Amount},
                 {u"lblSubmitStatus", SubmitStatus},
                 {u"lblPaymentStatus", PaymentStatus},
                 {u"lblSubmitAgent", SubmitAgent}},
                links);
}

bool Enquiry::AddExtCover(const BStr& sExtCoverDes, const BStr& sSumInsured, const BStr& sPercentage,
                          const BStr& sPremium) {
  if (!headerBuilt_) return false;
  // In a sub-table rowCount_ still counts the header, so before the first cover row it is 1, the
  // text starts "1. " and the row becomes row 2.
  const BStr number = ToText(rowCount_);  // the data row number k is n - 1
  // Unlike AddRow, this calls AppendBuiltRow directly, so an error, such as 13 from an amount that
  // is not a number, reaches the caller.
  AppendBuiltRow({{u"txtExtendedCoverDes", CellDef::Plain, u""},
                  {u"txtSumInsured", CellDef::Plain, u"", u"", u"", u"", u"right"},
                  {u"txtPercentage", CellDef::Plain, u"", u"", u"", u"", u"right"},
                  {u"txtPremium", CellDef::Plain, u"", u"", u"", u"", u"right"}},
                 {{u"txtExtendedCoverDes", number + u". " + sExtCoverDes},
                  {u"txtSumInsured", sSumInsured, RowText::Amount},
                  {u"txtPercentage", sPercentage, RowText::Amount},
                  {u"txtPremium", sPremium, RowText::Amount}},
                 {});
  return true;
}

bool Enquiry::AddDriver(const BStr& sNamedPerson, const BStr& sNamedPersonIC, const BStr& sNamedPersonDOB,
                        const BStr& sLicenceDate, const BStr& sNamedPersonGen, const BStr& sNamedPersonOcc,
                        const BStr& sNamedPersonRel) {
  if (!headerBuilt_) return false;
  try {
    // Drivers are numbered the same way as extended covers: the first is "1." on row 2.
    const BStr number = ToText(rowCount_);
    AppendBuiltRow({{u"txtDrv", CellDef::Plain, u"15%", u"", u"5%"},
                    {u"txtICNo", CellDef::Plain, u"14%"},
                    {u"txtDrvDOB", CellDef::Plain, u"14%"},
                    {u"txtLicenceDate", CellDef::Plain, u"14%", u"", u"5%"},
                    {u"txtDrvGen", CellDef::Plain, u"14%", u"", u"5%"},
                    {u"txtDrvOcc", CellDef::Plain, u"15%", u"", u"5%"},
                    {u"txtDrvRel", CellDef::Plain, u"14%", u"", u"5%"}},
                   {{u"txtDrv", number + u".  " + sNamedPerson},
                    {u"txtICNo", sNamedPersonIC},
                    {u"txtDrvDOB", sNamedPersonDOB},
                    {u"txtLicenceDate", sLicenceDate},
                    {u"txtDrvGen", sNamedPersonGen},
                    {u"txtDrvOcc", sNamedPersonOcc},
                    {u"txtDrvRel", sNamedPersonRel}},
                   {});
    return true;
  } catch (const ComError& e) {
    // A ComError here is shown and gives false; other exceptions pass through.
    toolkit::modStdUI::ShowErrorMessage(e);
    return false;
  }
}

void Enquiry::ClearUI() {
  if (!headerBuilt_ || rowCount_ == 0) return;
  // Deletes rowCount_ rows from the end of the body table, one at a time.
  for (std::int16_t i = rowCount_; i > 0; --i) Require(bodyTable_)->DeleteRow(-1);
  rowCount_ = 0;
}

void Enquiry::HighlightRow(std::int16_t row) {
  auto rows = Require(bodyTable_)->Rows();
  const std::int16_t p = highlightRow_;
  // The previously highlighted row gets its parity class back unless it is the row now chosen,
  // outside the counted rows, or row 1 of a sub-table. Rows()[p - 1] holds row p. For example,
  // highlighting 3 and then 5 restores row 3 and marks row 5.
  if (p != row && p >= 1 && p <= rowCount_ && !(subTable_ && p == 1)) {
    if (static_cast<std::size_t>(p - 1) >= rows.size()) RaiseError(9);
    rows[static_cast<std::size_t>(p - 1)]->SetClassName(ParityOf(p, subTable_));
  }
  // Raises 9 when the chosen row is below 1 or past the table's rows.
  if (row < 1 || static_cast<std::size_t>(row - 1) >= rows.size()) RaiseError(9);
  rows[static_cast<std::size_t>(row - 1)]->SetClassName(toolkit::grids::kHighlightRowClass);
  highlightRow_ = row;
}

}  // namespace pelmar::enquiry
