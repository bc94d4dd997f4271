#pragma once
// rptStatement: the statement of account, one report per component (see statement.h). It turns
// the reply into "\Data\Statement.txt", sets its labels and totals, reads the file back through
// the text source of its data environment (deStatement) and shows itself in a modal preview.
#include "pages/renewal/statement/statement_reply.h"
#include "platform/report/data_environment.h"
#include "platform/report/report.h"

namespace pelmar::statement {

// The component's application title: the caption of the boxes of its own errors.
inline constexpr char16_t kApplicationTitle[] = u"PelmarStatement";

const report::ReportLayout& StatementLayout();

class rptStatement {
 public:
  explicit rptStatement(report::DataEnvironment& deStatement);

  // Set anew by every ShowStatement.
  double g_dblTotalOutstandingGross = 0;
  double g_dblTotalOutstandingNett = 0;
  double g_dblTotalReceiptUnmatched = 0;

  // Fills and shows the statement; returns when the preview closes. Every error of its steps is
  // shown as one box "<number> - <description>" (OK, no icon, the application title) and the
  // report is not shown.
  void ShowStatement(const BStr& strXMLString, const BStr& strAgentCode, const BStr& strAgentName, const BStr& DateFrom,
                     const BStr& DateTo);

  static BStr GetDataHeader() { return StatementDataHeader(); }
  // Replaces "\Data\Statement.txt" with the text (a missing file is created).
  static void WriteDataFile(const BStr& text);

  report::Report& Report() { return report_; }

 private:
  report::Report report_;
  report::DataEnvironment& deStatement_;
};

}  // namespace pelmar::statement
