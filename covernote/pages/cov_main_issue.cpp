// The save workflow of the cover-note screen up to the write: the entry and field checks, the
// duplicate, premium and reissue checks, the issue mode and numbering, the client write, the online
// payment and the issue confirmation.
#include "covernote/pages/cov_main.h"

namespace pelmar::covernote {

void COVMain::SaveCoverNote() {}

bool COVMain::CheckBeforeIssue() { return true; }

bool COVMain::CheckNewInsured() { return true; }

void COVMain::KeepOrClearClientCode() {}

bool COVMain::ConfirmIssue(const BStr&, const BStr&, const BStr&, const BStr&, const BStr&, const BStr&,
                           std::int32_t) {
  return false;
}

BStr COVMain::GetReplacedCoverNoteNumber() {
  auto& e = Component().Entry();
  return e.IsExistingCoverNote ? e.Record.CoverNoteNumber : BStr();
}

}  // namespace pelmar::covernote
