#pragma once
// The cover note under entry printed as it stands, without reading it from the server: the print
// record is filled from the entry state as the print of an issued cover note fills it from the
// server's read of the same note, each value taken from the entry field that the cover-note write
// sends in the read's place.
//
// Where the entry differs from a read: an amount the entry holds empty counts as 0 (the server
// keeps an amount written empty as 0); the effective time is the one the write would settle (the
// server's time for a cover starting today or earlier, else 12:01:00 AM); the number is the one
// the entry would be issued under; a company insured has no gender; named drivers and extended
// covers are the rows whose name or code is not empty.
#include "pages/covernote/entry_state.h"
#include "pages/covernote/print/print_cn.h"
#include "pages/covernote/print/print_record.h"

namespace pelmar::covernote {

// What printing reads and writes of the entry state.
class EntryPrintView : public PrintEntryView {
 public:
  explicit EntryPrintView(CoverNoteEntryState& s) : s_(s) {}
  BStr UserId() const override { return s_.UserId; }
  BStr EntryMode() const override { return s_.EntryMode; }
  std::vector<BStr> MotorCoverList() const override { return s_.MotorCoverList; }
  void SetUserAgentCode(const BStr& code) override { s_.UserAgentCode = code; }

 private:
  CoverNoteEntryState& s_;
};

// The print source of the entry, with the effective time given ("" for none).
modPrintCN::CoverNotePrintSource PrintSourceOfEntry(const CoverNoteEntryState& s, const BStr& effectiveTime);

// Clears the module's record and fills it from the entry (see above). Raises the run-time errors
// of the fill (13 for an amount that is no number) to the caller.
void FillPrintRecordFromEntry(PrintModule& module, const CoverNoteEntryState& s);

}  // namespace pelmar::covernote
