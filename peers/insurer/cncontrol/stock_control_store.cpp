/*
 * Keeps the stock-control records in memory under one mutex: series keyed by upper-cased code,
 * floats keyed by agent, the company figures, and the issuance and transfer lists. Every record
 * made or written takes its stamp from NextStamp, one counter shared by series and floats, so no
 * two records hold the same stamp and a write must carry the exact stamp last handed out for its
 * record. The constructor stamps the records it loads, and a float for an agent not loaded is made
 * at its first Float read. Issuance and transfer codes come from the list sizes, counting up from
 * 000001 in the order added.
 */
#include "peers/insurer/cncontrol/stock_control_store.h"

#include <algorithm>

namespace pelmar::peers {

namespace {

// Only ASCII a to z are raised, so codes compare case-blind for those letters alone.
std::u16string Upper(std::u16string text) {
  for (auto& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return text;
}

// Pads to six digits: 7 gives "000007", so the prefix "ISS" yields "ISS000007"; a number of seven
// or more digits is kept whole.
std::u16string Numbered(const char16_t* prefix, std::size_t n) {
  std::u16string digits;
  for (auto c : std::to_string(n)) digits.push_back(static_cast<char16_t>(c));
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), u'0');
  return prefix + digits;
}

}  // namespace

StockControlStore::StockControlStore(const std::vector<SeriesRecord>& series, const std::vector<FloatRecord>& floats,
                                     CompanyFloat company)
    : company_(std::move(company)) {
  // Each series is taken by value so its code can be upper-cased; a later entry whose code matches
  // an earlier one ignoring case replaces it, though both took a stamp.
  for (auto s : series) {
    s.code = Upper(s.code);
    s.timeStamp = NextStamp();
    series_[s.code] = s;
  }
  for (auto f : floats) {
    f.timeStamp = NextStamp();
    floats_[f.agent] = f;
  }
}

// The counter starts at 0, so the first stamp handed out is "1".
std::u16string StockControlStore::NextStamp() {
  std::u16string text;
  for (auto c : std::to_string(++lastStamp_)) text.push_back(static_cast<char16_t>(c));
  return text;
}

std::optional<SeriesRecord> StockControlStore::Series(const std::u16string& code) const {
  std::lock_guard lock(mutex_);
  auto it = series_.find(Upper(code));
  if (it == series_.end()) return std::nullopt;
  return it->second;
}

std::vector<SeriesRecord> StockControlStore::AllSeries() const {
  std::lock_guard lock(mutex_);
  std::vector<SeriesRecord> all;
  for (const auto& [code, s] : series_) all.push_back(s);
  return all;
}

WriteOutcome StockControlStore::WriteSeries(SeriesRecord series, SeriesRecord& written) {
  std::lock_guard lock(mutex_);
  series.code = Upper(series.code);
  auto it = series_.find(series.code);
  // An empty stamp creates (Exists when the code is there); any other stamp must equal the stored
  // one, and a code not there is Stale too. A record stamped "4" written with "4" gets a new
  // stamp, after which a second write still sending "4" is Stale.
  if (series.timeStamp.empty()) {
    if (it != series_.end()) return WriteOutcome::Exists;
  } else if (it == series_.end() || it->second.timeStamp != series.timeStamp) {
    return WriteOutcome::Stale;
  }
  series.timeStamp = NextStamp();
  series_[series.code] = series;
  written = series;
  return WriteOutcome::Written;
}

bool StockControlStore::DeleteSeries(const std::u16string& code) {
  std::lock_guard lock(mutex_);
  return series_.erase(Upper(code)) > 0;
}

// Not const because a miss inserts a record with floats "0" and a new stamp, so an agent's float
// can be saved once it has been read.
FloatRecord StockControlStore::Float(const std::u16string& agent) {
  std::lock_guard lock(mutex_);
  auto it = floats_.find(agent);
  if (it == floats_.end()) {
    FloatRecord record;
    record.agent = agent;
    record.timeStamp = NextStamp();
    it = floats_.emplace(agent, record).first;
  }
  return it->second;
}

CompanyFloat StockControlStore::Company() const {
  std::lock_guard lock(mutex_);
  return company_;
}

std::optional<std::u16string> StockControlStore::WriteFloat(const std::u16string& agent, const std::u16string& timeStamp,
                                                            const std::u16string& motorFloat,
                                                            const std::u16string& otherFloat,
                                                            const CompanyFloat& company) {
  std::lock_guard lock(mutex_);
  auto it = floats_.find(agent);
  // An empty stamp never matches, so WriteFloat cannot create a record; the company figures are
  // replaced only when the agent's write goes through.
  if (it == floats_.end() || timeStamp.empty() || it->second.timeStamp != timeStamp) return std::nullopt;
  it->second.motorFloat = motorFloat;
  it->second.otherFloat = otherFloat;
  it->second.timeStamp = NextStamp();
  company_ = company;
  return it->second.timeStamp;
}

std::u16string StockControlStore::AddIssuance(Issuance issuance) {
  std::lock_guard lock(mutex_);
  // Codes come from the count plus one and nothing is ever removed from the list, so each code is
  // new.
  issuance.code = Numbered(u"ISS", issuances_.size() + 1);
  issuances_.push_back(issuance);
  return issuance.code;
}

std::vector<Issuance> StockControlStore::Issuances(const std::u16string& agent) const {
  std::lock_guard lock(mutex_);
  std::vector<Issuance> found;
  // A linear scan that keeps the agent's issuances in the order they were added.
  std::copy_if(issuances_.begin(), issuances_.end(), std::back_inserter(found),
               [&](const Issuance& i) { return i.agent == agent; });
  return found;
}

std::u16string StockControlStore::AddTransfer(Transfer transfer) {
  std::lock_guard lock(mutex_);
  transfer.code = Numbered(u"TRF", transfers_.size() + 1);
  transfers_.push_back(transfer);
  return transfer.code;
}

std::vector<Transfer> StockControlStore::Transfers() const {
  std::lock_guard lock(mutex_);
  return transfers_;
}

std::vector<SeriesRecord> FixtureSeriesRecords() {
  // Fields in member order: code, stamp (empty, so the constructor gives it one), description,
  // class, company flag, last number, stock check.
  return {{u"A", u"", u"Motor series A", u"M", u"0", u"", u"1"},
          {u"B", u"", u"Motor series B", u"M", u"0", u"", u"1"},
          {u"KL", u"", u"Other series KL", u"O", u"1", u"000100", u"0"}};
}

std::vector<FloatRecord> FixtureFloatRecords() {
  return {{u"A0001", u"", u"100", u"50"}, {u"A0002", u"", u"100", u"50"}};
}

CompanyFloat FixtureCompanyFloat() { return {u"5000", u"2000", u"800", u"300"}; }

}  // namespace pelmar::peers
