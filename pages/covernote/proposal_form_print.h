#pragma once
// modCoverNote: the motor proposal form printed after a commercial vehicle's cover note has been
// issued or saved. The main page calls PrintProposalForm after its print, reprint or save command
// when that command issued or saved the note, the note has a number and its class group is
// "COMMERCIAL".
//
// Server operations used (each through a new ClientProxy; the status is not looked at):
//   "UlvoGIUWR.CoverNote.CheckProposalPrinted" number    whether to print: "" prints, else a truth
//                                                         value ("False" prints nothing)
//   "UlvoGIUWR.CoverNote.UpdateProposalPrinted" number   records that the form was printed
//   "Cavrel.Find.Browse" "6" U+FFFB class                 the class uses (the use's description)
//   "DazoRodazaded.Find.FindSystemDateTime" ""            the server's date (the ages)
#include "pages/covernote/component.h"

namespace pelmar::covernote {
struct ProposalFormPrintData;
}  // namespace pelmar::covernote

namespace pelmar::covernote::modCoverNote {

inline constexpr char16_t kAttachProposalReminder[] = u"Please attach a copy of Proposal Form and Registration Card";
inline constexpr char16_t kProposalPrintError[] = u"Error during Proposal Form Printing";
inline constexpr char16_t kProposalPrinted[] = u"Proposal Form printed successfully.";

// Asks the server whether the note's proposal form is to be printed; unless it answers False,
// reminds the user to attach the form and the registration card, fills the print data from the
// entry state and prints the form (ProposalPrintFailed tells how the print went). A printed form
// is recorded on the server; a failed one is reported and not recorded. An answer that is no
// truth value, and every other error, reach the caller with their number.
void PrintProposalForm(CoverNoteComponent& cx);

// The proposal form's texts of the cover note under entry: every column filled anew. The ages are
// the server's current year minus the year of birth ("NIL" without a date of birth); a date of
// birth that is no date raises 13. A tick holds "X" when its condition holds, else "".
void FillProposalFormPrintData(CoverNoteComponent& cx, ProposalFormPrintData& data);

}  // namespace pelmar::covernote::modCoverNote
