/*
 * Keeps the cover-note number stock and the cover-note series. The stock holds two maps under one
 * mutex: numbers_ gives each number its agent, mark and void reason, and byAgent_ lists each
 * agent's numbers in the order they are to be used. AddRange appends numbers to an agent's list.
 * Transfer reassigns numbers in numbers_ and then moves them between the lists. UseNumber and Void
 * change marks, and the queries read both maps. The series store keeps series by code; Find picks
 * the longest code a number starts with.
 */
#include "peers/insurer/stores/covernote_store.h"

#include <algorithm>

#include "platform/automation/ustring.h"

namespace pelmar::peers {

// Pads the number to six digits after the series and a dash: series "A" and 501 give "A-000501".
std::u16string StockNumber(const std::u16string& series, std::int32_t number) {
  std::u16string digits = ToText(number);
  return series + u"-" + std::u16string(6 - std::min<std::size_t>(6, digits.size()), u'0') + digits;
}

namespace {

// Caps to at 999999, so every number a range yields formats to exactly six digits.
bool ValidRange(std::int32_t from, std::int32_t to) { return from >= 0 && from <= to && to <= kLastStockNumber; }

}  // namespace

std::size_t CoverNoteStock::AddRange(const std::u16string& agent, const std::u16string& series, std::int32_t from,
                                     std::int32_t to) {
  if (agent.empty() || series.empty() || !ValidRange(from, to)) return 0;
  std::lock_guard lock(mutex_);
  std::size_t added = 0;
  for (std::int32_t n = from; n <= to; ++n) {
    std::u16string number = StockNumber(series, n);
    // emplace fails when any agent's stock already holds the number, which then stays where it is
    // and is not counted: adding A 1 to 20 twice adds 20, then 0.
    if (!numbers_.emplace(number, Entry{agent, StockMark::Unused, {}}).second) continue;
    byAgent_[agent].push_back(std::move(number));
    ++added;
  }
  return added;
}

std::size_t CoverNoteStock::Transfer(const std::u16string& fromAgent, const std::u16string& toAgent,
                                     const std::u16string& series, std::int32_t from, std::int32_t to) {
  // A transfer to the same agent is refused, so a number is never removed from a list and appended
  // to that same list.
  if (fromAgent.empty() || toAgent.empty() || fromAgent == toAgent || series.empty() || !ValidRange(from, to)) return 0;
  std::lock_guard lock(mutex_);
  auto held = byAgent_.find(fromAgent);
  if (held == byAgent_.end()) return 0;
  std::vector<std::u16string> moved;
  for (std::int32_t n = from; n <= to; ++n) {
    std::u16string number = StockNumber(series, n);
    auto entry = numbers_.find(number);
    // Numbers the agent does not hold, or that are used or voided, stay where they are.
    if (entry == numbers_.end() || entry->second.agent != fromAgent || entry->second.mark != StockMark::Unused) continue;
    // The owner changes here, before the list is pruned below: the pruning keeps exactly the
    // numbers whose owner is still fromAgent, so reversing the order would leave moved numbers in
    // both lists.
    entry->second.agent = toAgent;
    moved.push_back(std::move(number));
  }
  if (moved.empty()) return 0;
  std::vector<std::u16string>& kept = held->second;
  // remove_if keeps the remaining numbers in their order of use; the moved ones go to the
  // receiver's end in ascending order.
  kept.erase(std::remove_if(kept.begin(), kept.end(),
                            [&](const std::u16string& number) { return numbers_.at(number).agent != fromAgent; }),
             kept.end());
  std::vector<std::u16string>& receiving = byAgent_[toAgent];
  receiving.insert(receiving.end(), moved.begin(), moved.end());
  return moved.size();
}

std::size_t CoverNoteStock::UnusedCount(const std::u16string& agent, const std::u16string& series) const {
  // The dash stops series "K" from also counting numbers of series "KL".
  const std::u16string prefix = series.empty() ? series : series + u"-";
  std::lock_guard lock(mutex_);
  auto held = byAgent_.find(agent);
  if (held == byAgent_.end()) return 0;
  return static_cast<std::size_t>(std::count_if(held->second.begin(), held->second.end(), [&](const std::u16string& n) {
    return n.compare(0, prefix.size(), prefix) == 0 && numbers_.at(n).mark == StockMark::Unused;
  }));
}

std::optional<std::u16string> CoverNoteStock::FirstUnused(const std::u16string& agent) const {
  std::lock_guard lock(mutex_);
  auto held = byAgent_.find(agent);
  if (held == byAgent_.end()) return std::nullopt;
  for (const auto& number : held->second)
    if (numbers_.at(number).mark == StockMark::Unused) return number;
  return std::nullopt;
}

std::vector<std::u16string> CoverNoteStock::UnusedBefore(const std::u16string& number) const {
  std::lock_guard lock(mutex_);
  std::vector<std::u16string> skipped;
  auto entry = numbers_.find(number);
  if (entry == numbers_.end()) return skipped;
  // at() finds the list because AddRange and Transfer both list every number they assign to an
  // agent under that agent in byAgent_.
  for (const auto& held : byAgent_.at(entry->second.agent)) {
    if (held == number) break;
    if (numbers_.at(held).mark == StockMark::Unused) skipped.push_back(held);
  }
  return skipped;
}

std::int32_t CoverNoteStock::UseNumber(const std::u16string& agent, const std::u16string& number) {
  std::lock_guard lock(mutex_);
  auto entry = numbers_.find(number);
  // An empty agent, an unknown number and another agent's number all answer 2.
  if (agent.empty() || entry == numbers_.end() || entry->second.agent != agent) return 2;
  if (entry->second.mark == StockMark::Void) return 2;
  if (entry->second.mark == StockMark::Used) return 1;
  entry->second.mark = StockMark::Used;
  return 0;
}

std::int32_t CoverNoteStock::Void(const std::u16string& agent, const std::u16string& number,
                                  const std::u16string& reason) {
  std::lock_guard lock(mutex_);
  auto entry = numbers_.find(number);
  // The checks run in this order, so an unknown number answers 2 before ownership (1) or mark (3)
  // is looked at.
  if (entry == numbers_.end()) return 2;
  if (entry->second.agent != agent) return 1;
  if (entry->second.mark != StockMark::Unused) return 3;
  entry->second.mark = StockMark::Void;
  entry->second.reason = reason;
  return 0;
}

std::u16string CoverNoteStock::OwnerOf(const std::u16string& number) const {
  std::lock_guard lock(mutex_);
  auto entry = numbers_.find(number);
  return entry == numbers_.end() ? std::u16string() : entry->second.agent;
}

StockMark CoverNoteStock::MarkOf(const std::u16string& number) const {
  std::lock_guard lock(mutex_);
  auto entry = numbers_.find(number);
  // An unknown number also reads as Unused; OwnerOf's "" tells the two apart.
  return entry == numbers_.end() ? StockMark::Unused : entry->second.mark;
}

std::u16string CoverNoteStock::VoidReason(const std::u16string& number) const {
  std::lock_guard lock(mutex_);
  auto entry = numbers_.find(number);
  return entry == numbers_.end() ? std::u16string() : entry->second.reason;
}

std::vector<std::u16string> CoverNoteStock::Numbers(const std::u16string& agent) const {
  std::lock_guard lock(mutex_);
  auto held = byAgent_.find(agent);
  return held == byAgent_.end() ? std::vector<std::u16string>() : held->second;
}

const std::vector<StockRange>& FixtureStockRanges() {
  // Built once, on the first call.
  static const std::vector<StockRange> ranges = [] {
    std::vector<StockRange> r = {{u"AG001", u"A", 1, 20}, {u"A0001", u"A", 501, 520}, {u"A0002", u"B", 1, 20}};
    // The other agents of the login fixture, each a series of its own.
    const char16_t* series[] = {u"C", u"D", u"E", u"F", u"G", u"H"};
    // Agents A0003 to A0008 get series C to H, numbers 1 to 20 each.
    for (int i = 0; i < 6; ++i) r.push_back({u"A000" + ToText(i + 3), series[i], 1, 20});
    return r;
  }();
  return ranges;
}

void AddFixtureStock(CoverNoteStock& stock) {
  for (const StockRange& r : FixtureStockRanges()) stock.AddRange(r.agent, r.series, r.from, r.to);
}

CoverNoteSeriesStore::CoverNoteSeriesStore(const std::vector<CoverNoteSeries>& series) {
  for (const auto& s : series) Add(s);
}

void CoverNoteSeriesStore::Add(CoverNoteSeries series) {
  if (series.code.empty()) return;
  std::lock_guard lock(mutex_);
  // The code is copied first, because series is moved into the map on the next line.
  std::u16string code = series.code;
  series_[code] = std::move(series);
}

bool CoverNoteSeriesStore::Remove(const std::u16string& code) {
  std::lock_guard lock(mutex_);
  return series_.erase(code) > 0;
}

std::optional<CoverNoteSeries> CoverNoteSeriesStore::Find(const std::u16string& number) const {
  std::lock_guard lock(mutex_);
  const CoverNoteSeries* best = nullptr;
  for (const auto& [code, series] : series_)
    if (number.compare(0, code.size(), code) == 0 && (!best || code.size() > best->code.size())) best = &series;
  if (!best) return std::nullopt;
  return *best;
}

std::vector<CoverNoteSeries> CoverNoteSeriesStore::All() const {
  std::lock_guard lock(mutex_);
  std::vector<CoverNoteSeries> all;
  for (const auto& [code, series] : series_) all.push_back(series);
  return all;
}

std::vector<CoverNoteSeries> FixtureCoverNoteSeries() {
  // Each series' text is its code, and its class is empty.
  return {{u"A", u"A", u""}, {u"B", u"B", u""}, {u"KL", u"KL", u""}};
}

}  // namespace pelmar::peers
