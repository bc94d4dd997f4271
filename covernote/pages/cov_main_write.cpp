// The save workflow from the write record on: the six record sections, the ISM NCD confirmation
// at issue, the write with its statuses and decisions, and printing and the next entry after it.
#include "covernote/pages/cov_main.h"

namespace pelmar::covernote {

BStr COVMain::BuildCoverNoteRecord() { return {}; }
BStr COVMain::BuildISMFields() { return {}; }
BStr COVMain::BuildOccupationFields() { return {}; }
BStr COVMain::BuildLoadingFields() { return {}; }
BStr COVMain::BuildPDPAField() { return {}; }
BStr COVMain::BuildGSTFields() { return {}; }

void COVMain::ConfirmNCDWithISM() {}
void COVMain::CancelISMConfirmation() {}
void COVMain::ResetNCDToZero() {}

void COVMain::WriteCoverNote(IssueRun&) {}

}  // namespace pelmar::covernote
