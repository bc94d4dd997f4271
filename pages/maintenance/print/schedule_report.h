#pragma once
// The policy schedule and certificate of insurance of one issued cover note: a banded report of
// four pages (schedule in English and in Malay, certificate in English and in Malay), printed at
// once and then shown, from "\Data\Schedule.txt" (a header line and one data row of 54 columns).
// frmPrintSchedulePCE prints private cars, frmPrintScheduleMCE motorcycles.
//
// Server operations:
//   "Cavrel.Find.FindExtendedCoverDetails"        class code U+FFFB cover code
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt"    the clause texts of the authorised-driver and
//                                                 certificate codes (XML with "ENG" and "BM")
#include <vector>

#include "pages/maintenance/print/print_values.h"
#include "platform/report/report.h"

namespace pelmar::maintenance {

enum class ScheduleKind { PrivateCar, Motorcycle };

std::u16string_view ScheduleReportName(ScheduleKind kind);
// The layout as data (read once; the insurer's texts filled in).
const report::ReportLayout& ScheduleReportLayout(ScheduleKind kind);
// The 54 column names, in file order.
const std::vector<BStr>& ScheduleColumns();

// The sums of the schedule in two decimals, worked in double precision on the two-decimal texts
// of the values: TotPremLoad, TotPremRider, SubTot1, SubTot2 (the premiums of the extended covers
// whose code is not empty), SubTot3 and AmtDue. A motorcycle's all-riders premium counts in its
// TotPremLoad and SubTot1. An empty amount counts 0; a text that is no number raises 13.
void ComputeScheduleSums(SchedulePrintValues& values, ScheduleKind kind);
// The NRIC column: a company ("C") its business registration number; else the new identity number
// without "-", then "/ " and the old number when both are present; else the new number without "-".
BStr ScheduleNRIC(const BStr& insuredType, const BStr& newIC, const BStr& oldIC, const BStr& businessRegNo);

// The clause statements the print sends, each code one literal.
BStr SelectAuthorisedDriverClause(const BStr& code);
BStr SelectCertificateClause(const BStr& code);

// The English and Malay texts of a clause answer: the text of the first "ENG" and of the first
// "BM" element, each "^" a line break; both empty for an empty answer. An answer that is not such a
// document raises (91 for a missing element).
void ReadClauseTexts(const BStr& answer, BStr& english, BStr& malay);

class ScheduleReport {
 public:
  explicit ScheduleReport(ScheduleKind kind);

  // Prints the schedule and certificate of the module's values: the captions built, the data file
  // written, the data environment opened on it, the report refreshed, printed (all pages, no
  // dialog) and shown. An error shows its number, CR LF and description and ends the print.
  // True when the print ran to its end.
  bool PrintPolicyScheduleEx(MaintenancePrintModule& module);
  // The data row: 54 values, each followed by a tab. A tab or line break inside a value travels
  // as one blank, so the row stays one line of 54 columns.
  BStr GetPrintDetails(const SchedulePrintValues& values) const;
  static BStr GetDataFileHeader();
  // Replaces "\Data\Schedule.txt" of the installation folder with the text and CR LF.
  static void WriteDataFile(const BStr& text);

  ScheduleKind Kind() const { return kind_; }
  report::Report& Report() { return report_; }

 private:
  ScheduleKind kind_;
  report::Report report_;
};

// frmPrintSchedulePCE.PrintPolicySchedulePCEEx and frmPrintScheduleMCE.PrintPolicyScheduleMCEEx:
// the module's report of that kind (made at first use, kept) prints the module's values.
bool PrintPolicySchedulePCEEx(MaintenancePrintModule& module);
bool PrintPolicyScheduleMCEEx(MaintenancePrintModule& module);

}  // namespace pelmar::maintenance
