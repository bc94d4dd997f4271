/*
 * Keeps the card-issuing banks in a map ordered by code ignoring case, guarded by one mutex that
 * every public method takes. Browse, Read and Write answer HandlerResults whose records are built
 * by Record, and each change made by Write is stamped through NextStamp, which runs only while the
 * lock is held. Failures queued by FailNext are taken one per Write, before its input is parsed.
 * FixtureIssuingBanks seeds from the global dialogs' "uCCBank" rows, and BankTableRows turns the
 * store back into rows of that shape without the stamps.
 */
#include "peers/insurer/codemaster/issuing_bank_store.h"

#include <algorithm>

#include "peers/insurer/common/glbdlgs_handlers.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {

namespace {

constexpr char16_t kField[] = u"\uFFFE";
constexpr char16_t kRecord[] = u"\uFFFF";
// One second in the day-based date values that vb::Now and Variant::Date use.
constexpr double kOneSecond = 1.0 / 86400.0;
constexpr std::int32_t kNoSuchBank = 1;
constexpr std::int32_t kDeletedBefore = 2;
constexpr std::int32_t kIncomplete = 3;

// Splits on every occurrence of the separator and keeps empty pieces: "a" U+FFFE U+FFFE "b" gives
// "a", "" and "b", and "" gives one empty piece.
std::vector<std::u16string> Pieces(const std::u16string& text, std::u16string_view separator) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    if (at == std::u16string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

}  // namespace

std::vector<IssuingBank> FixtureIssuingBanks() {
  std::vector<IssuingBank> banks;
  const GlbDlgsData data = FixtureGlbDlgsData();
  auto table = data.tables.find(u"uCCBank");
  if (table == data.tables.end()) return banks;
  for (const auto& row : table->second) {
    auto value = [&row](const char16_t* column) {
      auto it = row.find(column);
      return it == row.end() ? std::u16string() : it->second;
    };
    // A column missing from a row becomes "", so such a bank may have an empty code or flag; the
    // stamp is left for the store to set.
    banks.push_back({value(u"Code"), value(u"Description"), value(u"DelInd"), u""});
  }
  return banks;
}

IssuingBankStore::IssuingBankStore(const std::vector<IssuingBank>& seeds) {
  std::lock_guard lock(mutex_);
  // Each bank is copied so its stamp can be set; a later seed whose code matches an earlier one
  // ignoring case replaces its fields.
  for (IssuingBank bank : seeds) {
    bank.stamp = NextStamp();
    banks_[bank.code] = bank;
  }
}

std::u16string IssuingBankStore::NextStamp() {
  double now = vb::Now();
  // The first stamp is the clock; each later one is the clock or one second past the last,
  // whichever is later. Two writes within the same second at 10:05:09 PM are therefore stamped
  // 10:05:09 PM and 10:05:10 PM.
  lastStamp_ = lastStamp_ == 0 ? now : std::max(now, lastStamp_ + kOneSecond);
  const Variant value = Variant::Date(lastStamp_);
  return vb::Format(value, u"dd-MMM-yyyy") + u" " + vb::Format(value, u"hh:mm:ss AM/PM");
}

std::u16string IssuingBankStore::Record(const IssuingBank& bank) const {
  return bank.code + kField + bank.description + kField + bank.deleted + kField + bank.stamp;
}

HandlerResult IssuingBankStore::Browse() {
  std::lock_guard lock(mutex_);
  if (banks_.empty()) return {kNoSuchBank, u""};
  std::u16string rows;
  // Rows are joined by U+FFFF with none before the first, and the map's order puts them in code
  // order.
  for (const auto& [code, bank] : banks_) rows += (rows.empty() ? u"" : kRecord) + Record(bank);
  return {0, rows};
}

HandlerResult IssuingBankStore::Read(const std::u16string& code) {
  std::lock_guard lock(mutex_);
  auto it = banks_.find(code);
  if (it == banks_.end()) return {kNoSuchBank, u""};
  return {0, Record(it->second)};
}

HandlerResult IssuingBankStore::Write(const std::u16string& input) {
  std::lock_guard lock(mutex_);
  // A queued failure is answered oldest first, before the input is looked at, and the write
  // changes nothing.
  if (!failures_.empty()) {
    std::int32_t status = failures_.front();
    failures_.erase(failures_.begin());
    return {status, u""};
  }
  const std::vector<std::u16string> f = Pieces(input, kField);
  // Exactly three fields are needed: code, description and flag. "B001" U+FFFE "X" answers 3, and
  // so does a flag of "2".
  if (f.size() != 3 || f[0].empty() || f[1].empty() || (f[2] != u"0" && f[2] != u"1")) return {kIncomplete, u""};
  if (f[2] == u"0" && f[0] == u"NEW") {
    std::u16string code;
    // Counts on from the last number handed out and skips codes already present. Seeds do not
    // advance the count, so with "B001" seeded the first create tries "B001", then takes "B002".
    // Digits are padded to three, so the thousandth code is "B1000".
    do {
      ++lastNumber_;
      std::u16string digits = ToText(static_cast<long long>(lastNumber_));
      code = u"B" + std::u16string(digits.size() < 3 ? 3 - digits.size() : 0, u'0') + digits;
    } while (banks_.count(code));
    IssuingBank bank{code, f[1], u"0", NextStamp()};
    banks_[code] = bank;
    return {0, Record(bank)};
  }
  auto it = banks_.find(f[0]);
  if (it == banks_.end()) return {kNoSuchBank, u""};
  IssuingBank& bank = it->second;
  // A deleted bank refuses both a new description and a second delete.
  if (bank.deleted != u"0") return {kDeletedBefore, u""};
  if (f[2] == u"0")
    bank.description = f[1];
  else
    bank.deleted = u"1";
  // Both a change and a delete restamp the bank, and the answer is the bank as stored.
  bank.stamp = NextStamp();
  return {0, Record(bank)};
}

std::optional<IssuingBank> IssuingBankStore::Bank(const std::u16string& code) const {
  std::lock_guard lock(mutex_);
  auto it = banks_.find(code);
  if (it == banks_.end()) return std::nullopt;
  return it->second;
}

void IssuingBankStore::FailNext(std::int32_t status) {
  std::lock_guard lock(mutex_);
  failures_.push_back(status);
}

std::vector<IssuingBank> IssuingBankStore::All() const {
  std::lock_guard lock(mutex_);
  std::vector<IssuingBank> all;
  for (const auto& [code, bank] : banks_) all.push_back(bank);
  return all;
}

std::vector<std::map<std::u16string, std::u16string>> BankTableRows(const IssuingBankStore& banks) {
  std::vector<std::map<std::u16string, std::u16string>> rows;
  for (const IssuingBank& bank : banks.All())
    rows.push_back({{u"Code", bank.code}, {u"Description", bank.description}, {u"DelInd", bank.deleted}});
  return rows;
}

}  // namespace pelmar::peers
