#pragma once
// RPTMain, the "Report" page of the agency services: offers the reports of the user's role (server
// table uRpt), shows the parameter panel of the chosen report with its agent-code field, checks the
// dates and periods typed, and hands the View command on.
//
// Server operations used:
//   "DazoRodazaded.Maintenance.ReadUser" user id                    the user record (role key: field 13)
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt" SELECT ... FROM uRpt  the role's reports
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt" SELECT ... FROM Role  the user groups
//   "DazoRodazaded.Maintenance.ReadAgent" agent code                 the agent (field 6: report 7's key)
//   "DazoRodazaded.Production.UpdateProduction" years, months, agent  before two charts
//   "DazoRodazaded.Production.UpdateBusinessProduction" agent code   before the summary chart
//   "UlvoGIUWR.CoverNote.ReadUsedCoverNote" user, agent, prefix, first, last serial (XML)
//
// Listings open as "ReportListing.asp?" through "InternetExplorer.Application" without an address
// bar, charts as "ChartGif.asp?" through the page window's open; both under the registry value
// "Https Url".
#include <optional>
#include <span>
#include <vector>

#include "pages/admin/agency/used_cn.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::admin::agency {

inline const Guid CLSID_RPTMain = Guid::Of(u"{7704BCB5-48A9-44AA-A43A-16A9AEFADFF9}");
inline constexpr char16_t kReadUserAppId[] = u"DazoRodazaded.Maintenance.ReadUser";
inline constexpr char16_t kExecuteSqlAppId[] = u"DazoRodazaded.Maintenance.ExecuteSQLStmt";
inline constexpr char16_t kRoleSelect[] = u"SELECT RoleKey, Description, RolePermissionKey, Rank FROM Role";
inline constexpr char16_t kReportTitle[] = u"Get report";
inline constexpr char16_t kReadUsedCoverNoteAppId[] = u"UlvoGIUWR.CoverNote.ReadUsedCoverNote";
inline constexpr char16_t kUsedCNTitle[] = u"Used Cover Notes Listing";
inline constexpr char16_t kUpdateProductionAppId[] = u"DazoRodazaded.Production.UpdateProduction";
inline constexpr char16_t kUpdateBusinessProductionAppId[] = u"DazoRodazaded.Production.UpdateBusinessProduction";
inline constexpr char16_t kChartFeatures[] =
    u"height='100%',width='100%',location=no,resizable=yes,toolbar=yes,menubar=yes,scrollbars=yes";

// How a report's period is taken and checked.
enum class PeriodRule { MonthsUnderAYear, MonthsOneApart, DatesMonth, DatesYear, TransactionDate, Today, SearchDates, None };

struct ReportEntry {
  const char16_t* option;     // the report's option id
  const char16_t* container;  // the id of its option's container (uRpt's DivID)
  int number;                 // the report server's number; 0 for none
  int numberAll;              // the number while chkAll is checked; 0 for the same number
  const char16_t* panel;
  const char16_t* agentField;  // nullptr for none
  PeriodRule period;
  bool chartCommand;           // the chart command shown with the report
};

// The 23 reports in the page's order.
std::span<const ReportEntry> ReportTable();
const ReportEntry* FindReport(BStrView option);

class RPTMain : public AutomationObject, public dom::PageClass {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  const ReportEntry* SelectedReport() const { return selected_; }
  // The report number of the selected report with the check box as it stands; 0 for none.
  int ReportNumber() const;

  struct Period {
    BStr from;
    BStr to;
    bool ok = false;
  };
  // The checks of the selected report's period (messages titled "Get report").
  Period ValidateReportPeriod();
  // The day number of the last day of a month given by its text and year.
  static int GetLastDayOfMonth(const BStr& monthText, const BStr& year);

  bool ReportOption_onclick(const ReportEntry& report);
  void DateField_onblur(BStrView id, bool emptyWhenInvalid);
  bool CmdView_onclick();

  // ---- report and chart requests ----
  void OpenSelectedReport(const BStr& from, const BStr& to);
  void OpenReportListing(int number, const BStr& from, const BStr& to);
  bool CmdGraph_onclick();
  bool CmdGraph2_onclick();
  void OpenSelectedChart(const BStr& from);
  void OpenChartWindow(const BStr& chartName, const BStr& from);
  std::int32_t UpdateProduction(std::int32_t startYear, std::int32_t fromMonth, std::int32_t endYear,
                                std::int32_t toMonth, const BStr& agentCode);
  std::int32_t UpdateBusinessProduction(const BStr& agentCode);
  void ResetChartType();
  // The used cover notes of a book ("B-99999"): system parameter 1036 cover notes from the book
  // number times 100 plus 1, read through "UlvoGIUWR.CoverNote.ReadUsedCoverNote" and shown by
  // rptUsedCN. Status 1 shows "No record found.", any other refusal 1319999.
  void ShowUsedCoverNotes(const BStr& bookNumber);
  UsedCNReport* UsedCNotesReport() { return rptUsedCN_.get(); }
  // 3 "SLine", 5 "Line", every other value "VBar".
  int ChartStyle() const { return chartStyle_; }

 private:
  dom::Window& PageWindow() const;
  dom::ElementPtr El(BStrView id) const;
  BStr ServerDate();  // "dd-MMM-yyyy"
  BStr ReadUserRole(const BStr& userId);
  BStr ReadReportList(const BStr& roleKey);
  void FillYearLists();
  void FillPaymentTypes();
  void FillUserLists();
  void ShowReportParameters();
  void PrepareAgentField(BStrView id);
  void ShowPanel(BStrView id, bool shown);
  void ShowMessage(std::int32_t number, const BStr& title, const BStr& option1 = {}, const BStr& option2 = {});
  void FailAt(BStrView id);
  BStr SelectedText(BStrView selectId);

  toolkit::ToolkitState toolkit_;
  const ReportEntry* selected_ = nullptr;
  BStr agentType_;
  int chartStyle_ = 0;
  std::unique_ptr<UsedCNReport> rptUsedCN_;  // made on first use and kept with the page
};

std::vector<ClassInfo> AgencyPageClassInfos();

}  // namespace pelmar::admin::agency
