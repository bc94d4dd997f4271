/*
 * Keeps agent credit cards in memory under one mutex and answers the insurer server's five card
 * operations from them. Cards live in a single map keyed by code, ordered ignoring case. The reads
 * and lists look up or scan that map and answer each card as its nine fields joined by U+FFFE,
 * with list rows joined by U+FFFF. Write records every input, answers any queued failure first,
 * then checks the fields, the card's state and the number's uniqueness among active cards before
 * it stores and stamps the card. InstallCreditCardHandlers binds each operation to an application
 * id over one shared store.
 */
#include "peers/insurer/payment/creditcard_handlers.h"

#include <algorithm>
#include <cstdio>

#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {

namespace {
constexpr char16_t kField = u'\uFFFE';
constexpr std::u16string_view kRecord = u"\uFFFF";
constexpr std::size_t kWriteFields = 8;
constexpr double kOneSecond = 1.0 / 86400.0;

// True when the text holds any character from U+FFFB up, a range that covers the U+FFFE field and
// U+FFFF record separators used here; ReadByNumber refuses such numbers with kCardBadRead.
bool HoldsSeparator(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u'\uFFFB'; });
}
// A card counts as deleted only when its indicator is exactly "1"; any other value, empty
// included, is active.
bool Active(const CreditCard& card) { return card.delInd != u"1"; }
}  // namespace

// Fields go out in record order 0 to 8, so field 0 is always the code that ReadByCode takes back.
std::u16string CreditCardText(const CreditCard& c) {
  return JoinText({c.code, c.number, c.type, c.bank, c.name, c.agentCode, c.delInd, c.userId, c.stamp},
                  std::u16string_view(&kField, 1));
}

std::vector<CreditCard> FixtureCreditCards() {
  return {
      {u"CC0001", u"4111222233334444", u"V", u"MBB", u"TAN AH KOW", u"A0001", u"0", u"agent01", u"01/Dec/2026 09:15:00 AM"},
      {u"CC0002", u"5500111122223333", u"M", u"CIMB", u"TAN AH KOW", u"A0001", u"0", u"agent09", u"02/Dec/2026 10:30:00 AM"},
      {u"CC0003", u"4000999988887777", u"V", u"CIMB", u"TAN AH KOW", u"A0001", u"1", u"agent01", u"03/Dec/2026 02:00:00 PM"},
      {u"CC0004", u"4222333344445555", u"V", u"MBB", u"LIM BEE LENG", u"A0002", u"0", u"agent02", u"04/Dec/2026 11:00:00 AM"},
      {u"CC0005", u"5111000011112222", u"M", u"MBB", u"RAJU KUMAR", u"A0003", u"1", u"agent03", u"05/Dec/2026 04:45:00 PM"},
  };
}

// A later card with the same code, ignoring case, replaces an earlier one. nextCode_ starts after
// the count, so the five fixture cards make the first new code CC0006; Write still skips any code
// already taken.
CreditCardStore::CreditCardStore(const std::vector<CreditCard>& cards) {
  for (const CreditCard& card : cards) cards_[card.code] = card;
  nextCode_ = static_cast<int>(cards_.size()) + 1;
}

// The stamp format only resolves seconds, so each stamp is pushed at least one second past the
// previous one: two writes within 09:15:00 get 09:15:00 and 09:15:01. Times count in days, hence
// kOneSecond = 1/86400; zero means no stamp was made yet. The caller holds the lock.
std::u16string CreditCardStore::NextStamp() {
  const double now = vb::Now();
  lastStamp_ = lastStamp_ == 0 ? now : std::max(now, lastStamp_ + kOneSecond);
  return vb::Format(Variant::Date(lastStamp_), u"dd/MMM/yyyy hh:mm:ss AM/PM");
}

HandlerResult CreditCardStore::ReadByNumber(const std::u16string& input) {
  if (input.empty() || HoldsSeparator(input)) return {kCardBadRead, u""};
  std::lock_guard lock(mutex_);
  const CreditCard* found = nullptr;
  for (const auto& [code, card] : cards_) {
    if (card.number != input) continue;
    // Keeps the first match in code order unless a later match is active and the kept one is
    // deleted, so an active card wins over a deleted one with the same number.
    if (!found || (Active(card) && !Active(*found))) found = &card;
  }
  if (!found) return {kCardNotFound, u""};
  return {0, CreditCardText(*found)};
}

HandlerResult CreditCardStore::ReadByCode(const std::u16string& input) {
  std::lock_guard lock(mutex_);
  auto it = cards_.find(input);
  // An empty code is answered as not found even if a card had an empty code.
  if (input.empty() || it == cards_.end()) return {kCardNotFound, u""};
  return {0, CreditCardText(it->second)};
}

HandlerResult CreditCardStore::BrowseByAgent(const std::u16string& input) {
  std::lock_guard lock(mutex_);
  std::vector<std::u16string> rows;
  bool known = false;
  for (const auto& [code, card] : cards_) {
    if (card.agentCode != input) continue;
    // known is set by any card of the agent, deleted ones included, so an agent whose cards are
    // all deleted (A0003) answers 0 with an empty list, not 1.
    known = true;
    if (Active(card)) rows.push_back(CreditCardText(card));
  }
  if (!known || input.empty()) return {kCardNotFound, u""};
  return {0, JoinText(rows, kRecord)};
}

HandlerResult CreditCardStore::BrowseActiveByAgent(const std::u16string& input) {
  HandlerResult result = BrowseByAgent(input);
  // Turns the list's empty success into not found; errors and non-empty lists pass through
  // unchanged.
  if (result.error == 0 && result.returnValue.empty()) return {kCardNotFound, u""};
  return result;
}

HandlerResult CreditCardStore::Write(const std::u16string& input) {
  std::lock_guard lock(mutex_);
  // Recorded before any check, so refused and failed writes appear in WriteInputs too.
  writeInputs_.push_back(input);
  // Queued failures are answered first-in first-out, one per write, before any parsing, so such a
  // write stores nothing.
  if (!failures_.empty()) {
    const std::int32_t status = failures_.front();
    failures_.erase(failures_.begin());
    return {status, u""};
  }
  const std::vector<std::u16string> f = SplitText(input, std::u16string_view(&kField, 1));
  // Exactly eight fields, without the stamp; the number and the agent must not be empty.
  if (f.size() != kWriteFields || f[1].empty() || f[5].empty()) return {kCardBadInput, u""};
  const bool isNew = f[0] == u"NEW";
  auto it = cards_.find(f[0]);
  // An update must name an existing active card; the lookup ignores case, so "cc0001" updates
  // CC0001.
  if (!isNew) {
    if (it == cards_.end()) return {kCardNotFound, u""};
    if (!Active(it->second)) return {kCardDeleted, u""};
  }
  // The number may belong to one active card only.
  for (const auto& [code, card] : cards_) {
    // Skips other numbers, deleted cards and, for an update, the card itself, so re-saving a card
    // with its own number passes. A clash answers 6 when the holder's agent differs from field 5,
    // otherwise 7.
    if (card.number != f[1] || !Active(card) || (!isNew && EqualsNoCase(code, f[0]))) continue;
    return {card.agentCode != f[5] ? kCardOtherAgent : kCardOtherCode, u""};
  }
  CreditCard card;
  if (isNew) {
    char code[16];
    // Tries codes in counter order until one is free, so codes of the constructor's cards are
    // never handed out again.
    do std::snprintf(code, sizeof code, "CC%04d", nextCode_++);
    while (cards_.count(std::u16string(code, code + std::char_traits<char>::length(code))));
    card.code = std::u16string(code, code + std::char_traits<char>::length(code));
    // The agent is taken only for a new card; an update keeps the stored code and agent.
    card.agentCode = f[5];
  } else {
    card = it->second;
  }
  card.number = f[1];
  card.type = f[2];
  card.bank = f[3];
  card.name = f[4];
  // Any indicator other than "1" is stored as "0".
  card.delInd = f[6] == u"1" ? u"1" : u"0";
  card.userId = f[7];
  card.stamp = NextStamp();
  // Stored and answered in the same form, so a ReadByCode right after returns the same text.
  cards_[card.code] = card;
  return {0, CreditCardText(card)};
}

std::optional<CreditCard> CreditCardStore::Find(const std::u16string& code) const {
  std::lock_guard lock(mutex_);
  auto it = cards_.find(code);
  if (it == cards_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::u16string> CreditCardStore::WriteInputs() const {
  std::lock_guard lock(mutex_);
  return writeInputs_;
}

void CreditCardStore::FailNextWrite(std::int32_t status) {
  std::lock_guard lock(mutex_);
  failures_.push_back(status);
}

// Without a store, one is built from the fixture cards. Each handler holds its own copy of the
// shared pointer, so the store lives as long as the handlers do; the request's first argument is
// ignored. The returned pointer lets callers inspect the same store or queue write failures on it.
std::shared_ptr<CreditCardStore> InstallCreditCardHandlers(InsurerServer& server, std::shared_ptr<CreditCardStore> store) {
  if (!store) store = std::make_shared<CreditCardStore>(FixtureCreditCards());
  // Captures the server by reference; it is only called within this function.
  auto on = [&](const char16_t* appId, HandlerResult (CreditCardStore::*operation)(const std::u16string&)) {
    server.SetHandler(appId, [store, operation](const std::u16string&, const std::u16string& input) {
      return ((*store).*operation)(input);
    });
  };
  on(u"DazoRodazaded.Agent.ReadCreditCardByCreditCardNumber", &CreditCardStore::ReadByNumber);
  on(u"DazoRodazaded.Agent.ReadCreditCardByCode", &CreditCardStore::ReadByCode);
  on(u"DazoRodazaded.Agent.BrowseCreditCardByAgentCode", &CreditCardStore::BrowseByAgent);
  on(u"DazoRodazaded.Agent.BrowseActiveCreditCardByAgentCode", &CreditCardStore::BrowseActiveByAgent);
  on(u"DazoRodazaded.Agent.WriteCreditCard", &CreditCardStore::Write);
  return store;
}

}  // namespace pelmar::peers
