#pragma once
// modEnquiry: the policy record of the policy enquiry (parse, reset, the Cover tab's labels) and
// the search page's helpers (the user's submission screen, option lists, hiding the result area,
// the unknown-error message).
//
// Server operations used:
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt" SQL text   rows by U+FFFB, columns by U+FFFE
//   "Cavrel.Find.FindMotorClass" "0"/"1"/"2"              the class lists of ShowPolicyCover
#include <cstdint>
#include <vector>

#include "pages/enquiry/enquiry_state.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/dom/dom.h"

namespace pelmar::enquiry::modEnquiry {

inline constexpr char16_t kDefaultSubmissionScreen[] = u"CNSubmit.htm";
inline constexpr std::size_t kPolicyRecordFields = 129;

// The statements of GetSubmissionScreenLink, each value a quoted literal.
BStr SelectRoleOfUser(const BStr& userId);
BStr SelectMenuOfRole(const BStr& role, const BStr& menuKey);
BStr SelectScreenOfMenu(const BStr& menu);
BStr SelectLinkOfScreen(const BStr& screen);

// The page of the submission screen of a user: the role's menu key of system parameter 1143, else
// that of 1142, its screen and the screen's link; "CNSubmit.htm" when any step finds nothing.
// Errors are raised again to the caller.
BStr GetSubmissionScreenLink(toolkit::ToolkitState& toolkit, const BStr& userId);
// Column fieldIndex of the first row the statement selects; "" when the server refuses it or
// selects nothing. A column beyond the row raises 9.
BStr ReadSqlField(const BStr& sql, std::int16_t fieldIndex);

// One option per item, its value the item's position ("0", "1" ...); False without a list.
bool FillOptions(const dom::ElementPtr& select, const std::vector<BStr>& items, bool clear);

// Fills the policy data from a record (at least 129 fields: a shorter one raises 9 at the first
// field it lacks, the fields filled before keep their values); with keepAsHistoryBase also the
// values the history tab shows.
void ParsePolicyRecord(EnquiryState& state, const std::vector<BStr>& record, bool keepAsHistoryBase);
// Empties the policy data and the selected risk: texts empty, amounts and counts "0", lists one
// empty entry.
void ClearPolicyData(EnquiryState& state);
// Writes the policy data into the Cover tab's labels (the motor-class lists loaded as needed).
void ShowPolicyCover(EnquiryState& state, toolkit::ToolkitState& toolkit, const dom::DocumentPtr& document);
// Hides "divEnquiry" and "lblSearchResult".
void HideSearchResult(const dom::DocumentPtr& document);
// "An unknown error has occurred. ..." with the critical icon, title "Enquiry".
void ShowUnknownError();

}  // namespace pelmar::enquiry::modEnquiry

namespace pelmar::enquiry::modStdUI {
// "Cancelled", "Missing", "Issued", "Unused" for "C", "M", "I", "U"; "" for any other code.
BStr GetCNStatusText(const BStr& code);
}  // namespace pelmar::enquiry::modStdUI
