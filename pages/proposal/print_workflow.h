#pragma once
// Print Proposal: the checks and the write of Save Proposal (without the client record), then the
// form: printer text for a private car or motorcycle (print_prop.h), the banded report for a
// commercial vehicle (commercial_form.h). A proposal with a cover note is printed as it was read
// with that cover note, without checks or write.
//
// Server operations used:
//   "Cavrel.Proposal.Write"   key U+FFFB save string U+FFFB user U+FFFB agent   number U+FFFB stamp
//   "Cavrel.Find.Browse"      "0" (makes, when the Vehicle page has not fetched them),
//                             "6" U+FFFB class (the class uses)
#include "pages/proposal/print_prop.h"
#include "pages/proposal/proposal_state.h"
#include "platform/dom/dom.h"

namespace pelmar::proposal::print_workflow {

// How a record's texts reach the print data: trimmed of blanks (the record under entry), or as
// they stand (the copy kept with its cover note; only the claims' vehicle numbers, insurers and
// natures are trimmed). Descriptions looked up by code are trimmed on both.
enum class PrintTexts { Trimmed, AsStored };
// The print data of a record (the record under entry, or the copy kept with its cover note).
ProposalPrintData FillPrintData(ProposalComponent& cx, const ProposalRecord& r,
                                PrintTexts texts = PrintTexts::Trimmed);
// The text form of the record under entry, and of the copy kept when the proposal was read with
// its cover note; errors go to the caller.
void PrintFromRecord(ProposalComponent& cx);
void PrintFromSnapshot(ProposalComponent& cx);
// The command; every error is shown. True when the form was handed to the printer or the report.
bool PrintProposal(ProposalComponent& cx, dom::Window& frame);

}  // namespace pelmar::proposal::print_workflow
