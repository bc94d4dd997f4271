#pragma once
// CNSubDlg: the never-shown form behind the submission list. It previews the "MOTOR PREMIUM
// SUBMISSION LIST" of a ReadSubmissionEx answer (the cover notes written into the work table
// "Submission" of the ODBC source "Submission", the report rptSubmission shown through its data
// environment deSubmission, the table emptied again) and carries the save dialog CNSComDlg that
// clsCNSubmit.BrowseFile shows. The report and the data environment live from the preview's first
// touch to its end.
//
// The rows go into the work table with bound parameters, all in one transaction; amounts written
// as grouped texts ("1,234.50", negatives in parentheses) are stored as numbers, so the report's
// sums add them; an empty amount is stored as 0. Only class 0 reads the cover-note lists: another
// class writes no rows.
#include <cstdint>

#include "platform/automation/ustring.h"
#include "platform/ui/forms.h"

namespace pelmar::db {
class Connection;
}

namespace pelmar::cncontrol {

inline constexpr char16_t kSubmissionConnection[] =
    u"Provider=MSDASQL.1;Persist Security Info=False;Data Source=Submission";
inline constexpr char16_t kSubmissionShapeConnection[] =
    u"PROVIDER=MSDataShape;DATA PROVIDER=MSDASQL.1;Persist Security Info=False;Data Source=Submission;";
inline constexpr char16_t kSubmissionGrouping[] =
    u"SHAPE {SELECT * FROM `Submission`}  AS Command1 COMPUTE Command1 BY 'CLASS','COMMVEHNOTES'";
inline constexpr char16_t kCommercialVehicleNote[] =
    u"Please ensure the proposal form is duly signed and stamped. The proposal form and the registration card must be "
    u"duly attached to avoid policies to be cancelled by the company.";

class CNSubDlg : public ui::Form {
 public:
  CNSubDlg();
  // The form's file dialog: "Export to file", default extension "txt", filter "Text(*.txt)".
  ui::CommonDialog CNSComDlg;

  // Fills the work table and shows the report; reports its own failures (the error number directly
  // followed by its description, OK only, no icon, no title).
  void PreviewSubmission(BStr& strSubNum, BStr& strAgentCode, BStr& strData, std::int32_t& enmClass);

  // Writes the rows of the submission (raises on failure; nothing written then).
  static bool FillSubmissionTable(db::Connection& connection, const BStr& strData, std::int32_t enmClass);
};

// The TRANTYPE text of a transaction type code ("" for an unknown code).
BStr TransactionTypeText(const BStr& code);

}  // namespace pelmar::cncontrol
