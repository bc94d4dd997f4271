#pragma once
// The direct cover-note issue of a proposal: the write of its cover-note record and the answers
// to the server's referrals (no command reaches the issue: Print Cover Note hands the proposal over
// to the cover-note screen).
//
// Server operation used:
//   "UlvoGIUWR.CoverNote.Write"  user U+FFFB number U+FFFB "" U+FFFB record U+FFFB agent U+FFFB
//                                numbering kind U+FFFB referral   number U+FFFB referral
//   "DazoRodazaded.Agent.GetName"  agent   the agent's name (printed)
#include "pages/covernote/print/print_record.h"
#include "pages/proposal/proposal_state.h"
#include "platform/dom/dom.h"

namespace pelmar::proposal::direct_issue {

// One issue's write: the number as chosen (then as issued), the numbering kind (0, 1, 2), the
// record last built and the referral text last returned.
struct WriteRun {
  BStr number;
  std::int32_t numberingKind = 2;
  BStr record;
  BStr referral;
};

// The write, written again after each referral the user answers ("COVRisk.htm" through the
// frame's window, the record built anew); every refusal shows its message. True when issued:
// run.number is the issued number. An empty record (its error shown by the builder) writes
// nothing.
bool WriteCoverNote(ProposalComponent& cx, dom::Window& frame, WriteRun& run);

// The issued cover note's print record filled from the proposal record.
void FillPrintRecord(ProposalComponent& cx, const BStr& number, covernote::CoverNotePrintRecord& p);
// The issued cover note printed as the office prints cover notes (parameter 1047 "0": printer
// text in the issue mode, else the report); issue mode 3 keeps the record (KeptPrintRecord) and
// prints nothing. Errors are raised to the caller.
void PrintIssuedCoverNote(ProposalComponent& cx, std::int32_t issueMode, const BStr& number);
// The print record issue mode 3 kept last.
const covernote::CoverNotePrintRecord& KeptPrintRecord();

}  // namespace pelmar::proposal::direct_issue
