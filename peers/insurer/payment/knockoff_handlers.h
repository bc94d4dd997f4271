#pragma once
// The insurer server's payment knock-off:
//   "UlvoGIUWR.CoverNote.ReadCNoteReceipt"  cover-note number -> the note's receipt record of 11
//       fields joined by U+FFFE (1 agent code, 5 receipt number, 6 receipt amount, 8 receipt date,
//       9 status, 10 submitted amount; the others empty); 1 for a number without a receipt, 99 for
//       a number in `failing`.
//   "UlvoGIUWR.CoverNote.WriteKnockOff"     number U+FFFB agent code U+FFFB thirteen fields joined
//       by U+FFFE (receipt number, amount, type, date, user, payment key 4, reason, payment key 5,
//       remark, validation flag, submitted amount, payment agent code, pay type) -> 0 and the
//       knock-off recorded; 1 when the receipt or journal is not one of `payments` or the cover note
//       has no receipt; 2 when the payment's agent is not the cover note's; 5 for another shape.
//   "UlvoGIUWR.CoverNote.BrowsePayment"     pay type, agent code, date from, date to and the number
//       searched (apostrophes doubled) joined by U+FFFB -> the held payments of that type and agent
//       whose number holds the text (all of them for no text), each number, amount, type, date, two
//       keys, balance and agent code joined by U+FFFE, rows by U+FFFF; it replaces the global
//       dialogs' document search of that name, so the payment dialog and the write meet one store.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

inline constexpr std::int32_t kKnockOffBadInput = 5;

struct CoverNoteReceipt {
  std::u16string agentCode, receiptNumber, amount, date, status, submittedAmount;
};

// One payment held by the server, as the payment search answers it.
struct HeldPayment {
  std::u16string number, amount, type, date, key4, key5, balance, agentCode;
};

struct KnockOffWrite {
  std::u16string coverNote, agentCode;
  std::vector<std::u16string> fields;  // the thirteen
};

struct KnockOffState {
  std::mutex mutex;
  std::map<std::u16string, CoverNoteReceipt> receipts;  // by cover-note number
  std::vector<HeldPayment> payments;
  std::set<std::u16string> failing;  // cover notes whose receipt read fails with 99
  std::vector<KnockOffWrite> writes;

  std::vector<KnockOffWrite> Writes() {
    std::lock_guard lock(mutex);
    return writes;
  }
};

// Receipts of A-000215 and A-000216 (agent A0001) and A-000300 (agent A0002); payments RCP0001
// and JNL0002 of A0001, RCP0003 of A0002.
std::shared_ptr<KnockOffState> FixtureKnockOffState();
// The payments as the global dialogs' search rows hold them (fields joined by U+FFFE).
std::u16string PaymentRecord(const HeldPayment& payment);

HandlerResult ReadCNoteReceipt(KnockOffState& state, const std::u16string& input);
HandlerResult WriteKnockOff(KnockOffState& state, const std::u16string& input);
HandlerResult BrowsePayment(KnockOffState& state, const std::u16string& input);

std::shared_ptr<KnockOffState> InstallKnockOffHandlers(InsurerServer& server,
                                                       std::shared_ptr<KnockOffState> state = FixtureKnockOffState());

}  // namespace pelmar::peers
