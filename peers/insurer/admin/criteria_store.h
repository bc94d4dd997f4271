#pragma once
// The stand-in's risk-assessment criteria: class groups (code, description, good-risk point),
// the factors of each class group (code, description, weight "1"/"10"/"50", risk score "0"-"5",
// activated "0"/"1") and the scores of each factor (operator "0"-"5", value, description, score
// "0"-"5", remark, recommendation). A read answers the records of one level; a save replaces the
// whole list of its level under its keys. Tests queue a status per AppID and read back what was
// stored. Thread-safe.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

using ClassGroupRecord = std::array<std::u16string, 3>;
using FactorRecord = std::array<std::u16string, 5>;
using ScoreRecord = std::array<std::u16string, 6>;

class CriteriaStore {
 public:
  // "Cavrel.RiskAssessment.Read": class-group code U+FFFB factor code U+FFFB level ("0", "1",
  // "2"); the records of that level (empty for an unknown class group or factor).
  HandlerResult Read(const std::u16string& input) const;
  // "…SaveMain": the class-group records. "…SaveFactor": class-group code U+FFFB the factor
  // records. "…SaveScore": class-group code U+FFFB factor code U+FFFB the score records. A
  // request that is not well formed (fields missing, a weight, risk score, activated value,
  // operator or score outside its set, an empty key) is refused with status 1 and stores nothing.
  HandlerResult SaveMain(const std::u16string& input);
  HandlerResult SaveFactor(const std::u16string& input);
  HandlerResult SaveScore(const std::u16string& input);

  void SetClassGroups(std::vector<ClassGroupRecord> rows);
  void SetFactors(const std::u16string& classGroup, std::vector<FactorRecord> rows);
  void SetScores(const std::u16string& classGroup, const std::u16string& factor, std::vector<ScoreRecord> rows);
  std::vector<ClassGroupRecord> ClassGroups() const;
  std::vector<FactorRecord> Factors(const std::u16string& classGroup) const;
  std::vector<ScoreRecord> Scores(const std::u16string& classGroup, const std::u16string& factor) const;

  // The next call of the AppID answers this status and nothing else.
  void QueueStatus(const std::u16string& appId, std::int32_t status);
  std::optional<std::int32_t> TakeFailure(const std::u16string& appId);

 private:
  mutable std::mutex mutex_;
  std::vector<ClassGroupRecord> classGroups_;
  std::map<std::u16string, std::vector<FactorRecord>> factors_;
  std::map<std::pair<std::u16string, std::u16string>, std::vector<ScoreRecord>> scores_;
  std::map<std::u16string, std::vector<std::int32_t>> queued_;
};

inline constexpr char16_t kCriteriaReadAppId[] = u"Cavrel.RiskAssessment.Read";
inline constexpr char16_t kCriteriaSaveMainAppId[] = u"Cavrel.RiskAssessment.SaveMain";
inline constexpr char16_t kCriteriaSaveFactorAppId[] = u"Cavrel.RiskAssessment.SaveFactor";
inline constexpr char16_t kCriteriaSaveScoreAppId[] = u"Cavrel.RiskAssessment.SaveScore";

}  // namespace pelmar::peers
