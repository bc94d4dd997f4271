/*
 * Runs the agency report menu page. kReports maps each report option to its panel, report numbers,
 * agent-code field and period rule. Attach binds the page document's controls to RPTMain's
 * handlers, and choosing an option stores its entry in selected_ and lays out the panels through
 * ShowReportParameters. The View and graph commands validate the period for selected_, then append
 * a ReportListing.asp or ChartGif.asp query to the registry's base address and open it in a
 * browser or a new window. The used-cover-notes option instead reads the book's serial range
 * through the client proxy and hands the answer to UsedCNReport.
 */
#include "pages/admin/agency/rpt_main.h"

#include <cstdint>

#include "client/message/message.h"
#include "pages/admin/agency/gl_main.h"
#include "pages/entry/entry_procedures.h"
#include "platform/shell/web_browser.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::admin::agency {

namespace stdui = toolkit::modStdUI;

namespace {

using P = PeriodRule;

// Order matters: kReports[0] is the option laid out first at load, and Attach binds every entry's
// option id. Each row gives option id, container div, report number, the number used instead when
// chkAll is checked (0 for none), date panel, agent-code field (null for none), period rule and
// whether cmdGraph is shown. For example, optProdAging asks for report 20, or report 2 with chkAll
// checked.
constexpr ReportEntry kReports[] = {
    {u"optProAgent", u"divProAgent", 1, 0, u"DateType1", u"txtAgentCode", P::MonthsUnderAYear, true},
    {u"optProdAging", u"divProdAging", 20, 2, u"DateType1", u"txtAgentCode", P::MonthsUnderAYear, true},
    {u"optProdSummary", u"divProdSummary", 21, 3, u"DateType1", u"txtAgentCode", P::MonthsUnderAYear, true},
    {u"optPaymentKnockOff", u"divKnockOffList", 26, 0, u"DateType1", u"txtAgentCode", P::MonthsUnderAYear, true},
    {u"optRenewal", u"divRenewal", 7, 0, u"DateType1", u"txtAgentCode", P::MonthsOneApart, false},
    {u"optNotRenewed", u"divNotRenewed", 6, 0, u"DateType1", u"txtAgentCode", P::MonthsUnderAYear, false},
    {u"optCNoteRegister", u"divCNoteRegister", 4, 0, u"DateType2", u"txtAgentCode1", P::DatesMonth, false},
    {u"optCNoteStatus", u"divCNoteStatus", 8, 0, u"DateType2", u"txtAgentCode1", P::DatesYear, false},
    {u"optAgtActivityList", u"divAgtActivity", 12, 0, u"DateType2", u"txtAgentCode1", P::DatesYear, false},
    {u"optCancelCNList", u"divCancelCNList", 14, 0, u"DateType2", u"txtAgentCode1", P::DatesMonth, false},
    {u"optCNSubmission", u"divCNSubmission", 15, 0, u"DateType2", u"txtAgentCode1", P::DatesMonth, false},
    {u"optAgentBarring", u"divBarSummary", 18, 0, u"DateType2", u"txtAgentCode1", P::DatesMonth, false},
    {u"optRiskApproval", u"divRiskApproval", 22, 0, u"DateType2", u"txtAgentCode1", P::DatesMonth, false},
    {u"optCancelPolicyCN", u"divCancelPolicyCN", 25, 0, u"DateType2", u"txtAgentCode1", P::DatesMonth, false},
    {u"optSubListing", u"divSubmList", 11, 0, u"DateType2", u"txtAgentCode1", P::DatesMonth, false},
    {u"optDailyCollection", u"divDailyCollection", 5, 0, u"DateType3", u"txtAgentCode2", P::TransactionDate, true},
    {u"optNonSubmitCN", u"divNonSubmitCN", 16, 0, u"DateType3", u"txtAgentCode2", P::Today, false},
    {u"optClaimNotify", u"divClaimNotify", 17, 0, u"DateType3", u"txtAgentCode2", P::Today, false},
    {u"optBarListing", u"divBarList", 27, 0, u"DateType4", u"txtAgentCode4", P::SearchDates, true},
    {u"optUnBarListing", u"divUnbarList", 28, 0, u"DateType4", u"txtAgentCode4", P::SearchDates, true},
    {u"optCNUplStatus", u"divCNUplStatus", 30, 0, u"DateType4", u"txtAgentCode4", P::SearchDates, true},
    {u"optUserList", u"divUserList", 29, 0, u"DateType5", nullptr, P::Today, true},
    {u"optUsedCNotes", u"divUsedCNotes", 0, 0, u"byBookNumber", u"txtAgentCode3", P::None, false},
};

// ShowReportParameters shows only the selected entry's panel from this list; no entry names
// Paymenttbl, so it is hidden whenever a report is laid out.
constexpr const char16_t* kPanels[] = {u"DateType1", u"DateType2", u"DateType3", u"DateType4", u"DateType5",
                                       u"byBookNumber", u"Paymenttbl"};
// Fields that get the EntryDate behaviour at load.
constexpr const char16_t* kDateFields[] = {u"dtpfromdate", u"dtptodate", u"dtpchequedate",
                                           u"dtpTransactDate", u"txtDateFrom4", u"txtDateTo4"};
constexpr char16_t kDateFormat[] = u"dd-MMM-yyyy";

// False for a null entry, so callers can pass selected_ unchecked.
bool Is(const ReportEntry* r, std::u16string_view option) { return r && option == r->option; }

// Gives a date serial counted in days, which the period arithmetic adds to and subtracts from
// directly.
double ToDate(const BStr& text) { return vb::CDate(Variant(text)); }

}  // namespace

std::span<const ReportEntry> ReportTable() { return kReports; }

// Case-insensitive match on the option id; nullptr when no entry has it.
const ReportEntry* FindReport(BStrView option) {
  for (const ReportEntry& r : kReports)
    if (vb::LCase(option) == vb::LCase(r.option)) return &r;
  return nullptr;
}

// Raises error 91 when the page has no window, so each caller gets a usable reference or an
// exception.
dom::Window& RPTMain::PageWindow() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

// Raises error 424 naming the id when there is no document or no such element, so a missing
// control ends the calling handler in its catch instead of dereferencing null.
dom::ElementPtr RPTMain::El(BStrView id) const {
  auto element = GetDocument() ? GetDocument()->GetElementById(id) : nullptr;
  if (!element) RaiseError(424, u"Object required: " + BStr(id));
  return element;
}

void RPTMain::Attach(const dom::WindowPtr& window) {
  PageClass::Attach(window);
  auto doc = GetDocument();
  for (const ReportEntry& r : kReports)
    doc->Bind(BStr(r.option) + u"_onclick", [this, &r] { ReportOption_onclick(r); });
  for (const char16_t* id : {u"optABCNote", u"optABPolNo", u"optABVehNo"})
    doc->Bind(BStr(id) + u"_onclick", [this] {
      try {
        El(u"txtSearch4")->SetValue(u"");
      } catch (const std::exception& e) {
        stdui::ShowErrorMessage(CaughtError(e));
      }
    });
  // optNett's value carries the Nett/Gross choice: True for nett, False for gross.
  doc->Bind(u"optNett_onclick", [this] { El(u"optNett")->SetValue(u"True"); });
  doc->Bind(u"optGross_onclick", [this] { El(u"optNett")->SetValue(u"False"); });
  for (const char16_t* id : {u"dtpfromdate", u"dtptodate", u"dtpTransactDate"})
    doc->Bind(BStr(id) + u"_onblur", [this, id] { DateField_onblur(id, false); });
  doc->Bind(u"dtpchequedate_onblur", [this] { DateField_onblur(u"dtpchequedate", true); });
  doc->Bind(u"cmdView_onclick", [this] { CmdView_onclick(); });
  doc->Bind(u"cmdGraph_onclick", [this] { CmdGraph_onclick(); });
  doc->Bind(u"cmdGraph2_onclick", [this] { CmdGraph2_onclick(); });
  // Chart style codes read by OpenChartWindow: 4 bar, 5 line, 3 smooth line.
  doc->Bind(u"VerticalB_onclick", [this] { chartStyle_ = 4; });
  doc->Bind(u"VerticalL_onclick", [this] { chartStyle_ = 5; });
  doc->Bind(u"SmoothLine_onclick", [this] { chartStyle_ = 3; });
}

// The date from stdui::GetCurrentDateTime, reformatted as dd-MMM-yyyy, the form the date fields
// hold.
BStr RPTMain::ServerDate() { return vb::Format(Variant(ToDate(stdui::GetCurrentDateTime())), kDateFormat); }

// An empty display restores the element's default display; none hides it.
void RPTMain::ShowPanel(BStrView id, bool shown) { El(id)->GetStyle().SetDisplay(shown ? u"" : u"none"); }

// Creates the message component for each message and shows the numbered message with up to two
// option texts; throws E_NOINTERFACE when the component lacks IMessage.
void RPTMain::ShowMessage(std::int32_t number, const BStr& title, const BStr& option1, const BStr& option2) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) ThrowHr(E_NOINTERFACE, u"The message component has no IMessage", u"RPTMain");
  std::int32_t button = 0;
  message->MessageBox(number, title, option1, option2, u"", u"", u"", button);
}

// Selects and focuses the field that failed a check.
void RPTMain::FailAt(BStrView id) {
  auto field = El(id);
  field->Select();
  field->Focus();
}

// Returns the chosen option's text, not its value; empty when nothing valid is selected (index -1
// or past the end).
BStr RPTMain::SelectedText(BStrView selectId) {
  auto list = El(selectId);
  const auto options = list->Options();
  const int index = list->SelectedIndex();
  if (index < 0 || index >= static_cast<int>(options.size())) return {};
  return options[index]->Text();
}

// Order matters: the fixed lists and default dates are filled before the first report is laid out,
// and the role's report list read afterwards replaces that default choice.
void RPTMain::DHTMLPage_Load() {
  try {
    auto& w = PageWindow();
    if (auto body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
    for (const char16_t* id : {u"cmdView", u"cmdGraph", u"cmdGraph2"}) El(id)->GetStyle().Set(u"cursor", u"hand");
    toolkit::modUIFSDK::ShowTitle(w, u"Report");
    for (const char16_t* id : kDateFields) El(id)->AddBehavior(u"Behaviors/EntryDate.htc");
    El(u"dtpFromMth1")->SetValue(u"1");
    El(u"dtpToMth1")->SetValue(u"1");
    El(u"cboEndYear")->SetSelectedIndex(0);
    El(u"cboStartYear")->SetSelectedIndex(0);
    for (const char16_t* id : {u"dtpfromdate", u"dtptodate", u"dtpTransactDate"}) El(id)->SetValue(ServerDate());
    El(u"txtBookNumber")->SetMaxLength(43);
    El(u"txtBookNumber")->GetStyle().Set(u"textTransform", u"uppercase");
    FillYearLists();
    const BStr year = vb::Format(Variant(ToDate(stdui::GetCurrentDateTime())), u"yyyy");
    El(u"cboStartYear")->SetValue(year);
    El(u"cboEndYear")->SetValue(year);
    FillPaymentTypes();
    FillUserLists();
    // Lays out optProAgent as a default; selected_ is reset below and set again from the role's
    // report list.
    ReportOption_onclick(kReports[0]);
    El(u"optProAgent")->SetChecked(true);
    El(u"optNett")->SetValue(u"True");
    El(u"optNett")->SetChecked(true);
    ShowPanel(u"divMain", true);
    ShowPanel(u"divReport", false);

    agentType_ = stdui::GetCachedAgentType();
    // Agent types Q and H see the general-user checkbox and its label.
    const bool generalUser = agentType_ == u"Q" || agentType_ == u"H";
    ShowPanel(u"lblGenUser", generalUser);
    ShowPanel(u"chkGenUser", generalUser);

    // Rows are split on U+FFFF and fields on U+FFFE. A row needs at least four fields, since field
    // 2 is the container div id and field 3 the option id, following the column order of the query
    // in ReadReportList.
    const BStr list = ReadReportList(ReadUserRole(stdui::GetCachedUserID()));
    selected_ = nullptr;
    std::vector<std::vector<BStr>> rows;
    for (const BStr& row : toolkit::modStdFunc::Split(list, u"\uFFFF")) {
      auto fields = toolkit::modStdFunc::Split(row, u"\uFFFE");
      if (fields.size() >= 4) rows.push_back(std::move(fields));
    }
    // With no report for the role, View is disabled and selected_ stays null, so nothing is laid
    // out.
    if (rows.empty()) {
      El(u"cmdView")->SetDisabled(true);
      El(u"cmdView")->GetStyle().Set(u"cursor", u"");
    } else {
      // Each report the role may see has its container shown; ids absent from the page are
      // skipped.
      for (const auto& row : rows)
        if (auto container = GetDocument()->GetElementById(row[2])) container->GetStyle().SetDisplay(u"");
      const ReportEntry* first = nullptr;
      // Container ids are unique in kReports, so at most one entry matches the first row; when
      // none does, selected_ stays null.
      for (const ReportEntry& r : kReports)
        if (vb::LCase(r.container) == vb::LCase(rows[0][2])) first = &r;
      selected_ = first;
      if (auto option = GetDocument()->GetElementById(rows[0][3])) option->SetChecked(true);
      ShowReportParameters();
      El(u"cmdView")->SetDisabled(false);
      El(u"cmdView")->GetStyle().Set(u"cursor", u"hand");
    }
    // txtAgentCode is prepared whichever report was selected.
    PrepareAgentField(u"txtAgentCode");
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

// The role key is field 13 of the user record split on U+FFFE; a refused read, or a record of 13
// fields or fewer, gives an empty key.
BStr RPTMain::ReadUserRole(const BStr& userId) {
  BStr result;
  if (stdui::CallClientProxy(kReadUserAppId, userId, result) != 0) return {};
  const auto fields = SplitText(result, u"\uFFFE");
  return fields.size() > 13 ? BStr(fields[13]) : BStr();
}

BStr RPTMain::ReadReportList(const BStr& roleKey) {
  // No role, or a refused read, offers no report: a pattern around an empty key would match every row.
  if (roleKey.empty()) return {};
  // The key goes through QuoteSql and may match anywhere inside RoleKey, so a report listing
  // several roles matches each of them.
  const BStr sql = BStr(u"SELECT ID, Name, DivID, OptID, RoleKey FROM uRpt ") +
                   u"WHERE (Active = 1) AND (RoleKey LIKE '%" + toolkit::QuoteSql(roleKey) + u"%')";
  BStr result;
  // A nonzero proxy status yields an empty list, which DHTMLPage_Load treats as no report.
  if (stdui::CallClientProxy(kExecuteSqlAppId, sql, result) != 0) return {};
  return result;
}

void RPTMain::FillYearLists() {
  const int year = vb::Year(ToDate(stdui::GetCurrentDateTime()));
  std::vector<BStr> years;
  // Twenty years, newest first, starting at next year: for current year Y the list runs from Y+1
  // down to Y-18.
  for (int i = 0; i < 20; ++i) years.push_back(vb::CStr(Variant(static_cast<std::int32_t>(year + 1 - i))));
  for (const char16_t* id : {u"cboStartYear", u"cboEndYear"}) {
    auto list = El(id);
    stdui::FillSelectOptions(list, years, -1, -1, true, Variant(), false);
  }
}

void RPTMain::FillPaymentTypes() {
  auto list = El(u"cboPayMode");
  stdui::FillSelectOptions(list, {u"ALL", u"CASH/CHEQUE", u"CREDITCARD", u"PAY ONLINE", u"OTHERS"}, -1, -1, true,
                           Variant(), false);
  El(u"cboPayMode")->SetSelectedIndex(0);
}

void RPTMain::FillUserLists() {
  auto status = El(u"cboUserStatus");
  // Each entry holds a value and a text separated by U+FFFE, and the ALL entry carries %.
  stdui::FillSelectOptions(status, {u"%\uFFFEALL", u"A\uFFFEActive", u"T\uFFFETerminated"}, 0, 1, true, Variant(),
                           false);
  BStr result;
  stdui::CallClientProxy(kExecuteSqlAppId, kRoleSelect, result);
  std::vector<BStr> rows;
  // A row without its text (an empty answer leaves one behind the leading row) is not offered.
  for (const BStr& row : toolkit::modStdFunc::Split(BStr(u"%\uFFFEALL\uFFFEA\uFFFE1\uFFFF") + result, u"\uFFFF"))
    if (SplitText(row, u"\uFFFE").size() >= 2) rows.push_back(row);
  auto group = El(u"cboUserGroup");
  stdui::FillSelectOptions(group, rows, 0, 1, true, Variant(), false);
}

// Stores a pointer into kReports as selected_, which every later command reads; a layout failure
// is shown and the method returns false.
bool RPTMain::ReportOption_onclick(const ReportEntry& report) {
  try {
    selected_ = &report;
    ShowReportParameters();
    return true;
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

// Uses numberAll when the entry has one and chkAll is checked, so optProdSummary gives 21, or 3
// with chkAll. Returns 0 with no selection, which OpenSelectedReport treats as no listing.
int RPTMain::ReportNumber() const {
  if (!selected_) return 0;
  if (selected_->numberAll != 0) {
    auto all = GetDocument()->GetElementById(u"chkAll");
    if (all && all->Checked()) return selected_->numberAll;
  }
  return selected_->number;
}

void RPTMain::ShowReportParameters() {
  // Hiding the graph chooser and the All row first keeps the previous option's controls from
  // staying visible.
  if (El(u"SelectGraph")->GetStyle().Display() != u"none") ShowPanel(u"SelectGraph", false);
  ShowPanel(u"rowAll", false);
  if (!selected_) return;
  const ReportEntry& r = *selected_;
  for (const char16_t* panel : kPanels) ShowPanel(panel, std::u16string_view(panel) == r.panel);
  const std::u16string_view option = r.option;
  const bool dateRange = std::u16string_view(r.panel) == u"DateType2";
  const bool singleDate = std::u16string_view(r.panel) == u"DateType3";
  if (Is(&r, u"optProdAging") || Is(&r, u"optProdSummary") || Is(&r, u"optPaymentKnockOff")) ShowPanel(u"rowAll", true);
  // The renewal and not-renewed reports reset both month pickers and both years to the current
  // month. An A-type agent cannot change the agent code.
  if (r.period == P::MonthsOneApart || Is(&r, u"optNotRenewed")) {
    El(u"txtAgentCode")->SetDisabled(agentType_ == u"A");
    const double today = ToDate(stdui::GetCurrentDateTime());
    const BStr month = vb::CStr(Variant(static_cast<std::int32_t>(vb::Month(today))));
    const BStr year = vb::CStr(Variant(static_cast<std::int32_t>(vb::Year(today))));
    El(u"dtpFromMth1")->SetValue(month);
    El(u"dtpToMth1")->SetValue(month);
    El(u"cboStartYear")->SetValue(year);
    El(u"cboEndYear")->SetValue(year);
  }
  // On the single-date panel, only the transaction-date report leaves the date enabled and the
  // pay-mode controls untouched; the others hide those controls and the general-user label.
  if (singleDate) {
    El(u"dtpTransactDate")->SetDisabled(r.period != P::TransactionDate);
    if (r.period != P::TransactionDate) {
      ShowPanel(u"lblPayMode", false);
      ShowPanel(u"cboPayMode", false);
      El(u"lblGenUser")->GetStyle().SetVisibility(u"Hidden");
    }
  }
  // Pay mode belongs only to the submission listing, and the general-user label only to the
  // cover-note status report.
  if (dateRange) {
    const bool payMode = option == u"optSubListing";
    ShowPanel(u"lblPayMode", payMode);
    ShowPanel(u"cboPayMode", payMode);
    El(u"lblGenUser")->GetStyle().SetVisibility(option == u"optCNoteStatus" ? u"" : u"Hidden");
  }
  if (option == u"optUsedCNotes") El(u"lblGenUser")->GetStyle().SetVisibility(u"Hidden");
  if (r.period == P::SearchDates) {
    // Search dates default to vb::Today in dd/MMM/yyyy, not to ServerDate() as the other date
    // fields do, and the search restarts on the cover-note key.
    const BStr today = vb::Format(Variant(vb::Today()), u"dd/MMM/yyyy");
    El(u"txtDateFrom4")->SetValue(today);
    El(u"txtDateTo4")->SetValue(today);
    El(u"optABCNote")->SetChecked(true);
    El(u"txtSearch4")->SetValue(u"");
    // Upload status is searched without branch, policy or vehicle keys, so those controls are
    // hidden for it.
    const bool byKey = option != u"optCNUplStatus";
    for (const char16_t* id :
         {u"lblBranchCode4", u"txtBranchCode4", u"optABPolNo", u"lbloptABPolNo", u"optABVehNo", u"lbloptABVehNo"})
      ShowPanel(id, byKey);
  }
  El(u"cmdGraph")->GetStyle().SetVisibility(r.chartCommand ? u"Visible" : u"Hidden");
  // optUserList has no agent field and skips this step.
  if (r.agentField) PrepareAgentField(r.agentField);
}

// Agents of type B or A get their own cached code, read-only; other users get an emptied field to
// type in, shown in upper case.
void RPTMain::PrepareAgentField(BStrView id) {
  El(id)->SetReadOnly(true);
  auto field = El(id);
  if (agentType_ == u"B" || agentType_ == u"A") {
    field->SetValue(stdui::GetCachedAgentCode());
    stdui::SetFieldReadOnly(field);
  } else {
    field->SetValue(u"");
    stdui::EnableFieldKeepTabIndex(field);
    El(id)->GetStyle().Set(u"textTransform", u"uppercase");
  }
}

// Empty input becomes ServerDate(), or empty when emptyWhenInvalid is set. Text that vb::IsDate
// accepts is rewritten as dd-MMM-yyyy. Anything else is reported and then reset the same way as
// empty input.
void RPTMain::DateField_onblur(BStrView id, bool emptyWhenInvalid) {
  try {
    auto field = El(id);
    const BStr value = vb::Trim(field->Value());
    if (value.empty()) {
      field->SetValue(emptyWhenInvalid ? BStr() : ServerDate());
    } else if (vb::IsDate(Variant(value))) {
      field->SetValue(vb::Format(Variant(ToDate(value)), kDateFormat));
    } else {
      ui::MessageBox(ui::GetActiveWindow(), u"Value must be date!", u"Invalid Format", ui::MB_ICONEXCLAMATION);
      field->SetValue(emptyWhenInvalid ? BStr() : ServerDate());
    }
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

// Adds one month to the first of the month and steps back one day, so February of a leap year
// gives 29.
int RPTMain::GetLastDayOfMonth(const BStr& monthText, const BStr& year) {
  const double first = ToDate(u"01-" + monthText + u"-" + year);
  return vb::Day(vb::DateAdd(u"m", 1, first) - 1);
}

// Returns the period text for selected_, with ok set only when every check passes. Each failed
// check shows its message, mostly focuses the field at fault, and returns without setting ok. With
// no selection it passes with empty dates.
RPTMain::Period RPTMain::ValidateReportPeriod() {
  Period p;
  if (!selected_) {
    p.ok = true;
    return p;
  }
  switch (selected_->period) {
    case P::MonthsUnderAYear:
    case P::MonthsOneApart: {
      const BStr fromMonth = SelectedText(u"dtpFromMth1");
      const BStr toMonth = SelectedText(u"dtpToMth1");
      const BStr fromYear = El(u"cboStartYear")->Value();
      const BStr toYear = El(u"cboEndYear")->Value();
      // The month range runs from the first day of the from-month to the last day of the to-month.
      p.from = vb::Format(Variant(ToDate(u"01-" + fromMonth + u"-" + fromYear)), kDateFormat);
      p.to = vb::Format(Variant(ToDate(vb::CStr(Variant(static_cast<std::int32_t>(GetLastDayOfMonth(toMonth, toYear)))) +
                                       u"-" + toMonth + u"-" + toYear)),
                        kDateFormat);
      const double from = ToDate(p.from), to = ToDate(p.to);
      if (to < from) {
        ShowMessage(2010008, kReportTitle, u"Month", u"Month");
        return p;
      }
      const auto months = vb::DateDiff(u"m", from, to);
      // DateDiff counts month boundaries. Renewal allows the same or the next month, and the other
      // month reports allow up to 11. January to December of one year gives 11 and passes; January
      // to the next January gives 12 and fails.
      if (selected_->period == P::MonthsOneApart ? months > 1 : months >= 12) {
        ShowMessage(2010007, kReportTitle,
                    selected_->period == P::MonthsOneApart ? u"one month" : u"one calendar year");
        return p;
      }
      break;
    }
    case P::DatesMonth:
    case P::DatesYear: {
      p.from = El(u"dtpfromdate")->Value();
      p.to = El(u"dtptodate")->Value();
      const double from = ToDate(p.from), to = ToDate(p.to);
      if (to < from) {
        ShowMessage(2010008, kReportTitle, u"Date", u"Date");
        FailAt(u"dtptodate");
        return p;
      }
      const bool year = selected_->period == P::DatesYear;
      // The end may be at most one month, or one year, minus a day after the start: from the 15th
      // of a month, the last accepted day is the 14th of the next.
      if (to > vb::DateAdd(year ? u"yyyy" : u"m", 1, from) - 1) {
        ShowMessage(2010007, kReportTitle, year ? u"one calendar year" : u"one calendar month");
        FailAt(u"dtptodate");
        return p;
      }
      break;
    }
    case P::TransactionDate:
    case P::Today:
      // Only the single-date panel supplies a date here; optUserList, on DateType5, leaves both
      // empty, and CmdView gives it ServerDate() instead.
      if (selected_->panel == std::u16string_view(u"DateType3")) p.from = p.to = El(u"dtpTransactDate")->Value();
      break;
    case P::SearchDates: {
      p.from = El(u"txtDateFrom4")->Value();
      p.to = El(u"txtDateTo4")->Value();
      // Both search dates are required before their order is checked.
      if (p.from.empty() || p.to.empty()) {
        ShowMessage(2010011, kReportTitle, u"date!");
        FailAt(u"txtDateFrom4");
        return p;
      }
      if (ToDate(p.to) < ToDate(p.from)) {
        ShowMessage(2010008, kReportTitle, u"Date", u"Date");
        FailAt(u"txtDateTo4");
        return p;
      }
      // A typed search is checked as a cover-note number only when the cover-note key is chosen; a
      // number that fails is cleared.
      if (!El(u"txtSearch4")->Value().empty() && El(u"optABCNote")->Checked()) {
        auto search = El(u"txtSearch4");
        if (stdui::CheckCoverNoteNumberField(toolkit_, search) != 0) {
          El(u"txtSearch4")->SetValue(u"");
          El(u"txtSearch4")->Focus();
          return p;
        }
      }
      break;
    }
    case P::None:
      break;
  }
  p.ok = true;
  return p;
}

// Used cover notes need a book number containing '-'. The three same-day reports take ServerDate()
// for both ends. Every other report needs a valid period first.
bool RPTMain::CmdView_onclick() {
  try {
    if (Is(selected_, u"optUsedCNotes")) {
      const BStr book = El(u"txtBookNumber")->Value();
      if (book.empty()) {
        ShowMessage(2110008, u"Used Cover Notes Listing", u"Cover Note Book number");
        El(u"txtBookNumber")->Focus();
        return false;
      }
      if (book.find(u'-') == BStr::npos) {
        ShowMessage(2110127, u"Invalid Format", u"Cover Note Book number entered (example: B-99999)");
        return false;
      }
      ShowUsedCoverNotes(book);
      return true;
    }
    if (Is(selected_, u"optNonSubmitCN") || Is(selected_, u"optClaimNotify") || Is(selected_, u"optUserList")) {
      const BStr today = ServerDate();
      OpenSelectedReport(today, today);
      return true;
    }
    const Period period = ValidateReportPeriod();
    if (!period.ok) return false;
    OpenSelectedReport(period.from, period.to);
    return true;
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

// ---- report and chart requests ----

namespace {

BStr BaseAddress() { return stdui::ReadRegistryValue(BStr(stdui::kUiKey), u"Https Url"); }

BStr Encode(const BStr& text) { return toolkit::RPTMain::EncodeParameter(text); }

bool In(int n, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), n) != list.end(); }

}  // namespace

// A zero report number opens no listing; either way, a shown chart chooser is hidden and its style
// reset.
void RPTMain::OpenSelectedReport(const BStr& from, const BStr& to) {
  const int number = ReportNumber();
  if (selected_ && number != 0) OpenReportListing(number, from, to);
  if (El(u"SelectGraph")->Shown()) {
    ShowPanel(u"SelectGraph", false);
    ResetChartType();
  }
}

// Both dates are normalised to dd-MMM-yyyy before the ReportListing.asp query is built, and each
// call opens a new browser window without an address bar.
void RPTMain::OpenReportListing(int n, const BStr& fromText, const BStr& toText) {
  const BStr from = vb::Format(Variant(ToDate(fromText)), kDateFormat);
  const BStr to = vb::Format(Variant(ToDate(toText)), kDateFormat);
  const BStr user = Encode(stdui::GetCachedUserID());
  const BStr type = stdui::GetCachedAgentType();
  BStr agent, payType, status, group, keyText;
  int generated = 0;
  // The field that must hold an agent code, when one must be typed.
  const char16_t* required = nullptr;
  // Agent types C and A report on their own cached code, except for report 7, which uses the typed
  // code. Other users supply the code from the field that the report's panel uses.
  if (type == u"C" || type == u"A") {
    agent = stdui::GetCachedAgentCode();
  } else if (In(n, {4, 8, 12, 14, 15, 18, 22, 25})) {
    required = u"txtAgentCode1";
    generated = El(u"chkGenUser")->Checked() ? 1 : 0;
  } else if (n == 11) {
    agent = El(u"txtAgentCode1")->Value();
    payType = El(u"cboPayMode")->Value();
  } else if (In(n, {5, 16, 17})) {
    required = u"txtAgentCode2";
  } else if (In(n, {27, 28, 30})) {
    agent = El(u"txtAgentCode4")->Value();
  } else if (n == 29) {
    status = El(u"cboUserStatus")->Value();
    group = El(u"cboUserGroup")->Value();
  } else if (!(n == 26 && El(u"chkAll")->Checked())) {
    required = u"txtAgentCode";
  }
  // An empty required code stops here with a message and focus on the field; nothing is opened.
  if (required) {
    agent = El(required)->Value();
    if (agent.empty()) {
      ShowMessage(2010011, kReportTitle, u"an Agent Code!");
      El(required)->Focus();
      return;
    }
  }
  BStr encodedAgent = Encode(vb::UCase(agent));
  // The bar listings take four key slots: branch, then cover note, policy and vehicle. Only the
  // slot of the checked search option is filled, so branch K searching policy P1 gives K||P1||.
  if (n == 27 || n == 28) {
    const BStr search = El(u"txtSearch4")->Value();
    BStr slots[3];
    if (El(u"optABCNote")->Checked()) {
      slots[0] = search;
    } else if (El(u"optABPolNo")->Checked()) {
      slots[1] = search;
    } else if (El(u"optABVehNo")->Checked()) {
      slots[2] = search;
    }
    keyText = Encode(El(u"txtBranchCode4")->Value() + u"|" + slots[0] + u"|" + slots[1] + u"|" + slots[2] + u"|");
  } else if (n == 30) {
    keyText = Encode(El(u"txtSearch4")->Value());
  } else if (n == 7) {
    // The renewal report sends the typed code as typed, not upper-cased, and needs ReadAgentField6
    // to find it; the key text is that field followed by the from-date formatted with yyyy-mm-dd.
    const BStr typed = El(u"txtAgentCode")->Value();
    encodedAgent = Encode(typed);
    const BStr field6 = covernote::modCoverNote::ReadAgentField6(typed);
    if (field6.empty()) {
      ui::MessageBox(ui::GetActiveWindow(), u"Invalid Agent Code (Agent Code not exist in Pelmar)!", kReportTitle,
                     ui::MB_ICONINFORMATION);
      return;
    }
    keyText = Encode(field6) + u"|" + vb::Format(Variant(ToDate(from)), u"yyyy-mm-dd") + u"|";
  }
  // Param09 is 1 only when chkGenUser was checked for a report of the first number group above.
  BStr address = BaseAddress() + u"ReportListing.asp?" + u"Param01=" + vb::CStr(Variant(static_cast<std::int32_t>(n))) +
                 u"&Param02=" + encodedAgent + u"&Param03=" + from + u"&Param04=" + to + u"&Param07=" + user +
                 u"&Param08=" + Encode(payType) + u"&Param09=" + vb::CStr(Variant(static_cast<std::int32_t>(generated)));
  // Param10 carries the key text only for reports 7, 27, 28 and 30; report 29 sends status and
  // group instead.
  if (In(n, {7, 27, 28, 30})) address += u"&Param10=" + keyText;
  if (n == 29) address += u"&Param10=" + Encode(status) + u"&Param11=" + Encode(group);
  auto browser = std::dynamic_pointer_cast<shell::IWebBrowserApp>(CreateObject(shell::kInternetExplorerProgId));
  if (!browser) ThrowHr(E_NOINTERFACE, u"No browser window", u"RPTMain");
  browser->Navigate(address);
  browser->SetVisible(true);
  browser->SetAddressBar(false);
}

// Returns to the vertical bar style, the default of both the radios and chartStyle_.
void RPTMain::ResetChartType() {
  El(u"VerticalB")->SetChecked(true);
  El(u"VerticalL")->SetChecked(false);
  El(u"SmoothLine")->SetChecked(false);
  chartStyle_ = 4;
}

// For optProAgent a click only shows the chart-style chooser and opens no chart; its chart comes
// through CmdGraph2_onclick. Other options validate the period and open their chart directly.
bool RPTMain::CmdGraph_onclick() {
  try {
    if (El(u"cmdGraph")->Disabled()) return false;
    if (Is(selected_, u"optProAgent")) {
      // OpenChartWindow draws 0 as a bar chart; ResetChartType makes it 4 when the chooser was
      // hidden.
      chartStyle_ = 0;
      if (!El(u"SelectGraph")->Shown()) {
        ShowPanel(u"SelectGraph", true);
        ResetChartType();
      }
      return true;
    }
    const Period period = ValidateReportPeriod();
    if (!period.ok) return false;
    OpenSelectedChart(period.from);
    return true;
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

bool RPTMain::CmdGraph2_onclick() {
  try {
    const Period period = ValidateReportPeriod();
    if (!period.ok) return false;
    OpenSelectedChart(period.from);
    return true;
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

// Sends start year, from month, end year, to month and agent code joined by U+FFFB, and returns
// the proxy status.
std::int32_t RPTMain::UpdateProduction(std::int32_t startYear, std::int32_t fromMonth, std::int32_t endYear,
                                       std::int32_t toMonth, const BStr& agentCode) {
  auto text = [](std::int32_t v) { return vb::CStr(Variant(v)); };
  BStr unused;
  return stdui::CallClientProxy(kUpdateProductionAppId,
                                text(startYear) + u"\uFFFB" + text(fromMonth) + u"\uFFFB" + text(endYear) + u"\uFFFB" +
                                    text(toMonth) + u"\uFFFB" + agentCode,
                                unused);
}

std::int32_t RPTMain::UpdateBusinessProduction(const BStr& agentCode) {
  BStr unused;
  return stdui::CallClientProxy(kUpdateBusinessProductionAppId, agentCode, unused);
}

// Production and aging charts open only when the production update returned 0; the summary chart
// opens whatever its update returned; other options open no chart.
void RPTMain::OpenSelectedChart(const BStr& from) {
  if (Is(selected_, u"optProAgent") || Is(selected_, u"optProdAging")) {
    const std::int32_t status =
        UpdateProduction(vb::CLng(Variant(El(u"cboStartYear")->Value())), vb::CLng(Variant(El(u"dtpFromMth1")->Value())),
                         vb::CLng(Variant(El(u"cboEndYear")->Value())), vb::CLng(Variant(El(u"dtpToMth1")->Value())),
                         El(u"txtAgentCode")->Value());
    if (status == 0) OpenChartWindow(Is(selected_, u"optProAgent") ? u"AProduction" : u"APAging", from);
  } else if (Is(selected_, u"optProdSummary")) {
    UpdateBusinessProduction(El(u"txtAgentCode")->Value());
    OpenChartWindow(u"APSummary", from);
  } else if (Is(selected_, u"optDailyCollection")) {
    OpenChartWindow(u"DCollection", from);
  }
}

void RPTMain::OpenChartWindow(const BStr& chartName, const BStr& from) {
  // Style 3 is a smooth line, 5 a line, and anything else, 0 and 4 included, a vertical bar.
  const BStr chartType = chartStyle_ == 3 ? u"SLine" : chartStyle_ == 5 ? u"Line" : u"VBar";
  // from is in dd-MMM-yyyy form, so its three parts are day, month name and year; missing parts
  // become empty.
  const auto parts = SplitText(from, u"-");
  const BStr day = parts.size() > 0 ? BStr(parts[0]) : BStr();
  const BStr month = parts.size() > 1 ? BStr(vb::UCase(parts[1])) : BStr();
  const BStr year = parts.size() > 2 ? BStr(parts[2]) : BStr();
  const bool daily = chartName == u"DCollection";
  BStr agent;
  // Type H users must type the agent code, in txtAgentCode2 for daily collection and txtAgentCode
  // otherwise; all other users chart their cached code.
  if (stdui::GetCachedAgentType() == u"H") {
    const char16_t* field = daily ? u"txtAgentCode2" : u"txtAgentCode";
    agent = El(field)->Value();
    if (agent.empty()) {
      ShowMessage(2010011, kReportTitle, u"an Agent Code!");
      El(field)->Focus();
      return;
    }
    agent = Encode(vb::UCase(agent));
  } else {
    agent = Encode(stdui::GetCachedAgentCode());
  }
  // Daily collection sends day, upper-cased month and year run together, and no month in PC; other
  // charts send the year alone. PD is the first three letters of the to-month's text, upper-cased.
  const BStr fromYear = Encode(daily ? day + month + year : year);
  const BStr address = BaseAddress() + u"ChartGif.asp?" + u"PA=" + agent + u"&PB=" + agent + u"&PC=" +
                       (daily ? BStr() : Encode(month)) + u"&PD=" + Encode(vb::UCase(vb::Left(SelectedText(u"dtpToMth1"), 3))) +
                       u"&PE=" + fromYear + u"&PF=" + Encode(El(u"cboEndYear")->Value()) + u"&PG=" + Encode(chartType) +
                       u"&PH=" + Encode(chartName) + u"&PI=" + fromYear;
  PageWindow().Open(address, u"", kChartFeatures, true);
}

// ---- the used cover notes of a book ----

void RPTMain::ShowUsedCoverNotes(const BStr& bookNumber) {
  // CmdView has checked for '-', so parts has at least two entries.
  const auto parts = SplitText(bookNumber, u"-");
  const std::int64_t book = vb::CLng(Variant(BStr(parts.at(1))));
  const std::int64_t perBook = vb::CLng(Variant(stdui::GetSysParameterValue(toolkit_, 1036)));
  // Serials are whole numbers: a book whose serials pass the largest one is an overflow, not a
  // request for numbers that wrapped round.
  auto serial = [](std::int64_t value) {
    if (value > INT32_MAX || value < INT32_MIN) RaiseError(6);
    return static_cast<std::int32_t>(value);
  };
  // Book n covers serials n*100+1 through n*100+perBook: book 12 with 50 per book reads 1201 to
  // 1250.
  const std::int32_t first = serial(book * 100 + 1);
  const std::int32_t last = serial(perBook + book * 100);
  auto text = [](std::int32_t v) { return vb::CStr(Variant(v)); };
  BStr answer;
  const std::int32_t status = stdui::CallClientProxy(
      kReadUsedCoverNoteAppId,
      stdui::GetCachedUserID() + u"\uFFFB" + stdui::GetCachedAgentCode() + u"\uFFFB" + BStr(parts[0]) + u"\uFFFB" +
          text(first) + u"\uFFFB" + text(last),
      answer);
  // Status 1 and other refusals show different messages; only status 0 shows the list.
  if (status == 1) {
    ShowMessage(1010001, kUsedCNTitle);
  } else if (status != 0) {
    // A refused read is said, not passed over.
    ShowMessage(1319999, kUsedCNTitle);
  } else {
    // The report object is created on first use and reused for later books.
    if (!rptUsedCN_) rptUsedCN_ = std::make_unique<UsedCNReport>();
    rptUsedCN_->ShowUsedCNotesList(answer, bookNumber);
  }
  // Reached after every outcome that did not throw.
  PageWindow().SetStatus(u"Done");
}

// The two page classes of this deliverable, each with its class id and prog id; GLMain's class id
// equals CLSID_GLMain.
std::vector<ClassInfo> AgencyPageClassInfos() {
  return {dom::PageClassInfo<RPTMain>(u"{7704BCB5-48A9-44AA-A43A-16A9AEFADFF9}", u"PelmarUIAgencyServices.RPTMain"),
          dom::PageClassInfo<GLMain>(u"{B80C57EC-305F-4A53-A945-74CFACEED6BD}", u"PelmarUIAgencyServices.GLMain")};
}

}  // namespace pelmar::admin::agency
