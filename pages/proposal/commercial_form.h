#pragma once
// The proposal form of a commercial vehicle: the cover-note printing code's banded report
// (covernote::ProposalFormReport) filled from the proposal record and printed, with the server told
// when the form of the proposal's cover note was printed.
//
// Server operations used (the status is not looked at):
//   "UlvoGIUWR.CoverNote.CheckProposalPrinted" cover note   "" prints, else a truth value
//   "UlvoGIUWR.CoverNote.UpdateProposalPrinted" cover note  records that the form was printed
//   "Cavrel.Find.Browse" "6" U+FFFB class                   the class uses (the use's description)
#include "pages/covernote/print/proposal_form_report.h"
#include "pages/proposal/proposal_state.h"

namespace pelmar::proposal::modProposal {

inline constexpr char16_t kAttachFormReminder[] = u"Please attach a copy of Proposal Form and Registration Card.";
inline constexpr char16_t kFormPrintError[] = u"Error during Proposal Form printing. Please retry.";
inline constexpr char16_t kFormPrinted[] = u"Proposal Form printed successfully.";

// Every column of the form filled anew from the record (ages "NIL" without a date of birth).
void FillCommercialProposalForm(ProposalComponent& cx, const ProposalRecord& r, covernote::ProposalFormPrintData& d);
// The print: from the record, or with a cover note generated from the copy of the record taken
// when the proposal with its cover note was read. Unexpected errors reach the caller.
void PrintCommercialProposal(ProposalComponent& cx);

}  // namespace pelmar::proposal::modProposal
