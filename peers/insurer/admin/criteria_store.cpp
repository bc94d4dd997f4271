/*
 * Keeps three levels of risk-assessment criteria in memory and serves them as separated text. A
 * read picks one level by its third parameter. Each save parses its request into fixed-width
 * records, checks every record, and only then replaces that level's whole list under the mutex.
 * Records and Text use the same separators in opposite directions, so what a save accepts reads
 * back unchanged. The Set and getter methods reach the same containers directly without
 * validation, and a per-AppID queue of statuses sits beside them under the same lock.
 */
#include "peers/insurer/admin/criteria_store.h"

#include <algorithm>

#include "platform/automation/ustring.h"

namespace pelmar::peers {
namespace {

// Parameters are separated by U+FFFB, records by U+FFFF and the fields of a record by U+FFFE.
constexpr char16_t kParam[] = u"\uFFFB";
constexpr char16_t kRecord[] = u"\uFFFF";
constexpr char16_t kField[] = u"\uFFFE";

// Exact string comparison against each member, so "01" does not match "1".
bool OneOf(const std::u16string& value, std::initializer_list<const char16_t*> set) {
  return std::any_of(set.begin(), set.end(), [&](const char16_t* item) { return value == item; });
}
// Only a single character from '0' to '5' passes; "", "05" and "6" are all refused.
bool ZeroToFive(const std::u16string& value) { return value.size() == 1 && value[0] >= u'0' && value[0] <= u'5'; }

// The records of a request: every record exactly N fields; nullopt when one is not.
template <std::size_t N>
std::optional<std::vector<std::array<std::u16string, N>>> Records(const std::u16string& text) {
  std::vector<std::array<std::u16string, N>> rows;
  // An empty request is an empty list rather than one record of empty fields, so a save of nothing
  // clears its level.
  if (text.empty()) return rows;
  for (const auto& record : SplitText(text, kRecord)) {
    auto fields = SplitText(record, kField);
    // One record with the wrong field count fails the whole request, so a save never stores part
    // of it.
    if (fields.size() != N) return std::nullopt;
    std::array<std::u16string, N> row;
    std::copy(fields.begin(), fields.end(), row.begin());
    rows.push_back(std::move(row));
  }
  return rows;
}

// Joins the rows back with the record and field separators; an empty list gives an empty string,
// matching what Records reads.
template <std::size_t N>
std::u16string Text(const std::vector<std::array<std::u16string, N>>& rows) {
  std::u16string text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) text += kRecord;
    for (std::size_t c = 0; c < N; ++c) {
      if (c > 0) text += kField;
      text += rows[r][c];
    }
  }
  return text;
}

// Status 1 with an empty answer, the refusal every malformed request receives.
const HandlerResult kRefused{1, u""};

}  // namespace

HandlerResult CriteriaStore::Read(const std::u16string& input) const {
  auto params = SplitText(input, kParam);
  // The parameters are class group, factor and level, in that order; level "0" ignores both keys
  // and level "1" ignores the factor.
  if (params.size() != 3) return kRefused;
  std::lock_guard lock(mutex_);
  if (params[2] == u"0") return {0, Text(classGroups_)};
  if (params[2] == u"1") {
    auto it = factors_.find(params[0]);
    // An unknown class group is not an error: it answers status 0 with an empty answer.
    return {0, it == factors_.end() ? std::u16string() : Text(it->second)};
  }
  if (params[2] == u"2") {
    auto it = scores_.find({params[0], params[1]});
    return {0, it == scores_.end() ? std::u16string() : Text(it->second)};
  }
  // Any level other than "0", "1" or "2" is refused.
  return kRefused;
}

HandlerResult CriteriaStore::SaveMain(const std::u16string& input) {
  auto rows = Records<3>(input);
  if (!rows) return kRefused;
  // The description and the third field go unchecked; only an empty code refuses the request.
  for (const auto& row : *rows)
    if (row[0].empty()) return kRefused;
  std::lock_guard lock(mutex_);
  classGroups_ = std::move(*rows);
  return {0, u""};
}

HandlerResult CriteriaStore::SaveFactor(const std::u16string& input) {
  auto at = input.find(kParam);
  // at == 0 refuses an empty class-group code; everything after the first separator is the factor
  // records.
  if (at == std::u16string::npos || at == 0) return kRefused;
  auto rows = Records<5>(input.substr(at + 1));
  if (!rows) return kRefused;
  // Field 2 must be "1", "10" or "50", field 3 must be "0" to "5" and field 4 must be "0" or "1";
  // the only other field checked is the code, which must not be empty.
  for (const auto& row : *rows)
    if (row[0].empty() || !OneOf(row[2], {u"1", u"10", u"50"}) || !ZeroToFive(row[3]) || !OneOf(row[4], {u"0", u"1"}))
      return kRefused;
  std::lock_guard lock(mutex_);
  factors_[input.substr(0, at)] = std::move(*rows);
  return {0, u""};
}

HandlerResult CriteriaStore::SaveScore(const std::u16string& input) {
  auto first = input.find(kParam);
  if (first == std::u16string::npos || first == 0) return kRefused;
  auto second = input.find(kParam, first + 1);
  // second == first + 1 means an empty factor code. For "A02", U+FFFB, "F1", U+FFFB, the first
  // separator is at 3 and the second at 6, so the factor key is the substring from 4 of length 2.
  if (second == std::u16string::npos || second == first + 1) return kRefused;
  auto rows = Records<6>(input.substr(second + 1));
  if (!rows) return kRefused;
  // Only the operator (field 0) and the score (field 3) are checked; duplicate rows are kept as
  // sent.
  for (const auto& row : *rows)
    if (!ZeroToFive(row[0]) || !ZeroToFive(row[3])) return kRefused;
  std::lock_guard lock(mutex_);
  scores_[{input.substr(0, first), input.substr(first + 1, second - first - 1)}] = std::move(*rows);
  return {0, u""};
}

// The Set methods and the getters bypass validation, for preparing and inspecting state directly.
void CriteriaStore::SetClassGroups(std::vector<ClassGroupRecord> rows) {
  std::lock_guard lock(mutex_);
  classGroups_ = std::move(rows);
}
void CriteriaStore::SetFactors(const std::u16string& classGroup, std::vector<FactorRecord> rows) {
  std::lock_guard lock(mutex_);
  factors_[classGroup] = std::move(rows);
}
void CriteriaStore::SetScores(const std::u16string& classGroup, const std::u16string& factor,
                              std::vector<ScoreRecord> rows) {
  std::lock_guard lock(mutex_);
  scores_[{classGroup, factor}] = std::move(rows);
}
std::vector<ClassGroupRecord> CriteriaStore::ClassGroups() const {
  std::lock_guard lock(mutex_);
  return classGroups_;
}
std::vector<FactorRecord> CriteriaStore::Factors(const std::u16string& classGroup) const {
  std::lock_guard lock(mutex_);
  auto it = factors_.find(classGroup);
  // A missing key answers an empty list and, unlike operator[], adds no entry.
  return it == factors_.end() ? std::vector<FactorRecord>{} : it->second;
}
std::vector<ScoreRecord> CriteriaStore::Scores(const std::u16string& classGroup, const std::u16string& factor) const {
  std::lock_guard lock(mutex_);
  auto it = scores_.find({classGroup, factor});
  return it == scores_.end() ? std::vector<ScoreRecord>{} : it->second;
}

// Statuses queue per AppID and are taken first in, first out.
void CriteriaStore::QueueStatus(const std::u16string& appId, std::int32_t status) {
  std::lock_guard lock(mutex_);
  queued_[appId].push_back(status);
}

std::optional<std::int32_t> CriteriaStore::TakeFailure(const std::u16string& appId) {
  std::lock_guard lock(mutex_);
  auto it = queued_.find(appId);
  // An AppID whose queue has been drained keeps its empty vector and answers nullopt, the same as
  // one that was never queued.
  if (it == queued_.end() || it->second.empty()) return std::nullopt;
  const std::int32_t status = it->second.front();
  it->second.erase(it->second.begin());
  return status;
}

}  // namespace pelmar::peers
