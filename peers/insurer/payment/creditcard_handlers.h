#pragma once
// The insurer server's agent credit cards: one store of cards keyed by their code (compared
// ignoring case), each card a record of
//   0 code, 1 card number, 2 card type, 3 issuing bank, 4 name on card, 5 owning agent,
//   6 deleted indicator ("1" deleted), 7 user id, 8 time stamp ("dd/MMM/yyyy hh:mm:ss AM/PM")
// answered as its nine fields joined by U+FFFE. The operations:
//   "DazoRodazaded.Agent.ReadCreditCardByCreditCardNumber"  number -> 0 and the card of that number
//       (an active one before a deleted one); 1 no card has it; 2 an empty number or one holding a
//       separator
//   "DazoRodazaded.Agent.ReadCreditCardByCode"  code -> 0 and the card; 1 unknown code
//   "DazoRodazaded.Agent.BrowseCreditCardByAgentCode"  agent -> 0 and the agent's active cards by
//       U+FFFF in code order (none: ""); 1 for an agent who never had a card
//   "DazoRodazaded.Agent.BrowseActiveCreditCardByAgentCode"  the same rows for the global dialogs;
//       1 when the agent has no active card
//   "DazoRodazaded.Agent.WriteCreditCard"  the eight fields 0-7 joined by U+FFFE -> 0 and the card
//       as stored (code "NEW" gets the next code "CCnnnn"; every write a new stamp); 1 an unknown
//       code; 2 the card is deleted already; 3 not eight fields; 6 an active card of another agent
//       has the number; 7 another active card of the same agent has it. FailNext makes the next
//       write answer a status of the test's choosing (3, 4, 5) without writing.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "platform/automation/ustring.h"

namespace pelmar::peers {

inline constexpr std::int32_t kCardNotFound = 1;
inline constexpr std::int32_t kCardDeleted = 2;
inline constexpr std::int32_t kCardBadRead = 2;
inline constexpr std::int32_t kCardBadInput = 3;
inline constexpr std::int32_t kCardOtherAgent = 6;
inline constexpr std::int32_t kCardOtherCode = 7;

struct CreditCard {
  std::u16string code, number, type, bank, name, agentCode, delInd, userId, stamp;
};

class CreditCardStore {
 public:
  explicit CreditCardStore(const std::vector<CreditCard>& cards = {});

  HandlerResult ReadByNumber(const std::u16string& input);
  HandlerResult ReadByCode(const std::u16string& input);
  HandlerResult BrowseByAgent(const std::u16string& input);
  HandlerResult BrowseActiveByAgent(const std::u16string& input);
  HandlerResult Write(const std::u16string& input);

  std::optional<CreditCard> Find(const std::u16string& code) const;
  // The inputs of every write the store received, in order (also those it refused).
  std::vector<std::u16string> WriteInputs() const;
  void FailNextWrite(std::int32_t status);

 private:
  std::u16string NextStamp();  // under the lock
  mutable std::mutex mutex_;
  std::map<std::u16string, CreditCard, LessNoCase> cards_;
  std::vector<std::u16string> writeInputs_;
  std::vector<std::int32_t> failures_;
  int nextCode_ = 1;
  double lastStamp_ = 0;
};

std::u16string CreditCardText(const CreditCard& card);

// A0001: CC0001 (VISA, MAYBANK) and CC0002 (MASTERCARD, CIMB BANK), and the deleted CC0003;
// A0002: CC0004; A0003: only the deleted CC0005. Numbers of sixteen digits.
std::vector<CreditCard> FixtureCreditCards();

// The five operations over the store (none: one with the fixture cards); it replaces the global
// dialogs' active-card list, so install it after them.
std::shared_ptr<CreditCardStore> InstallCreditCardHandlers(InsurerServer& server,
                                                           std::shared_ptr<CreditCardStore> store = nullptr);

}  // namespace pelmar::peers
