#pragma once
// Save Proposal: the checks of the whole record, the recalculation of a changed premium, the
// insured's client record and the write of the proposal. Free functions over the component and
// the frame page's window (the tab page shown is the document in its "UIF_ID_UserEx").
//
// Server operations used:
//   "UlvoGlobal.Client.Write"  client code U+FFFB user U+FFFB client record (26 fields)   status
//   "Cavrel.Proposal.Write"    key U+FFFB save string U+FFFB user U+FFFB agent   number U+FFFB stamp
#include "pages/proposal/proposal_state.h"
#include "platform/dom/dom.h"

namespace pelmar::proposal::save_workflow {

// The whole save; true when the proposal was written.
bool SaveProposal(ProposalComponent& cx, dom::Window& frame);

// Which command runs the checks: Print Proposal leaves out the prime mover and trailer both
// awaiting registration, and checks the named drivers against their covers for a company too;
// the direct issue refuses either of them awaiting registration with the other one given (not for
// a trailer class), checks the named drivers for a company too and asks about a short period
// (Yes: the reset command) before the sums insured.
enum class CheckFor { Save, Print, Issue };
// The checks of the save before any recalculation (steps that show their message and tab); true
// when all pass.
bool CheckForSave(ProposalComponent& cx, dom::Window& frame, CheckFor command = CheckFor::Save);
// The effective date may be used: a vehicle or trailer awaiting registration, or a date the
// validation class accepts against the server's date.
bool CheckEffectiveDate(ProposalComponent& cx, dom::Window& frame);
// The premium calculated again when a factor changed (after telling the user, title as given) or,
// on the rated tab, when the last rated calculation was not applied; then the tariff decline
// message. False when the save or print must stop: the calculation that ran was not accepted (a
// rated status without a message of its own shows the unknown error), or the last tariff status is
// a decline or a failure.
bool RecalculateIfChanged(ProposalComponent& cx, dom::Window& frame, const BStr& title);
// The extended-cover rules checked just before the write (NCD relief, crane boom).
bool CheckExtendedCoverRules(ProposalComponent& cx, dom::Window& frame);
// Clears the entered client code and the record's client code when the insured is no longer the
// client that was read.
void DropChangedClientCode(ProposalComponent& cx);
// The entered client written ("UlvoGlobal.Client.Write", after the changed code is dropped) when
// it keeps its code; a failure is told under the title given.
void WriteClientRecord(ProposalComponent& cx, const BStr& title);
// The 26 fields of "UlvoGlobal.Client.Write".
BStr BuildClientWriteRecord(const ProposalComponent& cx);
// Who writes: Save Proposal writes the client first and takes the answer's number as it stands;
// Print Proposal writes the proposal alone and keeps its number when the answer is empty.
enum class WriteFor { Save, Print };

// The record string built first (a record that cannot be built writes nothing), then the client
// (when there is one, on a save) and the proposal written; on success the number,
// stamp, title and recent list are updated at once, so a failure after the write leaves a
// proposal the next save may write again. True when the proposal was written.
bool WriteProposal(ProposalComponent& cx, dom::Window& frame, const BStr& title, WriteFor by = WriteFor::Save);

}  // namespace pelmar::proposal::save_workflow
