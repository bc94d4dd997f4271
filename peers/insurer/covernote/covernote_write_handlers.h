#pragma once
// The insurer server's cover-note write, over the cover-note stand-ins' state:
//   "UlvoGIUWR.CoverNote.Write"   user U+FFFB number U+FFFB replaced number U+FFFB record (205
//                                 fields) U+FFFB agent U+FFFB issue type U+FFFB last reply item
//                                 -> 0 and the number: the note is filed under the number, which
//                                 is used up in the stock of the note's agent (record field 84,
//                                 else the agent sent); the next "UlvoGIUWR.CoverNote.Read" of the
//                                 number answers the note written. 1 the number was used already
//                                 (nothing is written twice), 2 it is not the agent's or voided,
//                                 kBadWriteInput for an input of another shape. A proposal's
//                                 direct issue sends a record of 170 fields; with issue type "2"
//                                 and no number (or "'") the agent's next unused number is used
//                                 up and answered (kStockUsedUp when there is none).
// A test or the demo chooses the answers first: each queued answer is given to one write, in turn,
// before any write is carried out (status, and the second reply item such as a referral key); a
// queued status 0 carries the write out. A lost reply is the server's BreakNextReplyOf.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

inline constexpr std::int32_t kBadWriteInput = 99;
inline constexpr std::size_t kCoverNoteWriteFieldCount = 205;
inline constexpr std::size_t kProposalCoverNoteFieldCount = 170;
inline constexpr std::int32_t kStockUsedUp = 3;

struct CoverNoteWriteAnswer {
  std::int32_t status = 0;
  std::u16string reply2;  // the second reply item ("" none)
};

struct WrittenCoverNote {
  std::u16string user, number, replaced, agent, issueType, lastReply;
  std::vector<std::u16string> fields;  // the 205 fields written
};

struct CoverNoteWriteState {
  std::mutex mutex;
  std::deque<CoverNoteWriteAnswer> answers;             // given in turn before any write
  std::vector<std::vector<std::u16string>> requests;   // every write's seven parameters
  std::vector<WrittenCoverNote> written;               // the notes filed, in order
};

// The 207 read fields of a note written: the write's positions up to field 159, then the read
// layout's own places for the goods, hazard, occupation, loading, consent, GST and town fields; the amounts
// the server keeps as numbers read "0" when they were sent empty. Field 174 is the authorised-driver
// code written (98) and 173 the certificate code of its class group ("CI01" private car, "CI03"
// motorcycle, "CI02" commercial), both with their clause texts in the stand-in's clause tables.
std::vector<std::u16string> ReadFieldsOfWrite(const std::vector<std::u16string>& written);

HandlerResult WriteCoverNote(CoverNoteWriteState& write, CoverNoteState& notes, CoverNoteStore& store,
                             const std::u16string& user, const std::u16string& input);

// Installs the write over the cover-note handlers' state and the print handlers' store.
std::shared_ptr<CoverNoteWriteState> InstallCoverNoteWriteHandlers(InsurerServer& server,
                                                                   std::shared_ptr<CoverNoteState> notes,
                                                                   std::shared_ptr<CoverNoteStore> store);

}  // namespace pelmar::peers
