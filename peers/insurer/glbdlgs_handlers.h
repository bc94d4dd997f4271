#pragma once
// The insurer server's operations behind the global dialogs class, over fixture data:
//   "CavrelLoginServer.ServerLogin.CheckVersion"   version -> 0 and "" when current, else
//                                                  kVersionOutdated and the current version
//   "UlvoGIUWR.CoverNote.AutoNumber"               agent U+FFFB "0" -> 1 and the next number
//                                                  (non-zero: a number was given), 0 when none is left
//   "UlvoGIUWR.CoverNote.ExportTransaction"        user, submission, field, agent -> 0 and the
//                                                  export text; kNotFound for an unknown submission
//   "DazoRodazaded.Find.FindSystemDateTime"        -> 0 and the current clock's date and time
//   "DazoRodazaded.Maintenance.ReadSystemParameterByCode"  code -> 0 and code, description, value
//   "DazoRodazaded.Find.FindSystemParameter"       code -> 0 and the value
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt"     only the statement shapes the client sends (the
//                                                  upload test, the NCD confirmation query and
//                                                  "SELECT [TOP 1] * FROM t WHERE f = v", or one column
//                                                  in place of "*", over fixture tables);
//                                                  anything else is refused with kBadStatement
//   "DazoRodazaded.Agent.BrowseActiveCreditCardByAgentCode", "UlvoGIUWR.CoverNote.ReadOnlinePaymentByPaymentId",
//   "UlvoGIUWR.CoverNote.ReadSubmissionAuthorizationDetails"   lookups by key
//   the enquiry searches and their paged forms     rows whose searched column holds the text
//   "UlvoGIUWR.CoverNote.ReadNCDCancel", "…WriteNCDRequest", "…ReadNCDResponse", "…CheckNCDStatus"
//                                                  the NCD cancellation: ISM answers a request
//                                                  after a number of polls
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

inline constexpr std::int32_t kVersionOutdated = 1;
inline constexpr std::int32_t kNotFound = 1;
inline constexpr std::int32_t kBadStatement = 3;
inline constexpr std::int32_t kResultLimitExceeded = 2;
inline constexpr std::int32_t kNcdStatusUnknown = 2;
inline constexpr std::int32_t kNcdWriteFailed = 4;

// One searchable document (renewal, cover note, policy, proposal, ...): its columns by search code.
struct SearchRow {
  std::u16string agentCode;
  std::map<std::int32_t, std::u16string> columns;  // search code -> the value searched
  std::u16string record;                          // the reply record (fields by U+FFFE)
};

struct NcdCancellation {
  std::u16string coverNote;
  std::vector<std::u16string> request;  // 18 fields as the server prepares them
  std::u16string status;                // ISM's status, as field 3 of the response
  int pollsBeforeAnswer = 2;            // polls that find nothing before the answer
  bool failWrite = false;
};

struct GlbDlgsData {
  std::u16string currentVersion = u"5.2.17";
  std::u16string coverNoteSeries = u"A";
  std::int32_t nextCoverNote = 1;
  std::int32_t lastCoverNote = 999999;
  std::map<std::u16string, std::u16string> systemParameters;  // code -> value
  std::map<std::u16string, std::u16string> parameterNames;    // code -> description
  std::map<std::u16string, std::u16string> uploaded;          // cover note -> "1" or "0"
  std::map<std::u16string, std::u16string> exports;           // submission -> export text
  std::map<std::u16string, std::u16string> creditCards;       // agent -> rows
  std::map<std::u16string, std::u16string> onlinePayments;    // payment id -> record
  std::map<std::u16string, std::u16string> authorisations;    // submission -> record
  // Tables readable by one key: table -> rows of column -> value.
  std::map<std::u16string, std::vector<std::map<std::u16string, std::u16string>>> tables;
  std::map<std::u16string, std::vector<SearchRow>> searches;  // plain AppID -> rows
  std::size_t searchLimit = 50;
  std::size_t pageSize = 2;
  std::vector<NcdCancellation> ncd;
  std::map<std::u16string, std::u16string> ncdStatusTexts;  // three-letter code -> description
};

// Agent AG001's renewals, cover notes, policies and proposals, system parameters 1120 (90) and
// 1123 (5), cover note A-000100 with a confirmation ISM accepts after two polls.
GlbDlgsData FixtureGlbDlgsData();

// The handlers over one copy of the data, shared by all of them (thread-safe).
class GlbDlgsHandlers {
 public:
  explicit GlbDlgsHandlers(GlbDlgsData data);
  HandlerResult Handle(const std::u16string& appId, const std::u16string& input);
  std::vector<std::u16string> AppIds() const;
  // Requests written (all fields, as the server keeps them) and polls per reference.
  std::vector<std::vector<std::u16string>> WrittenRequests() const;
  int Polls(const std::u16string& reference) const;

 private:
  HandlerResult Search(const std::u16string& appId, const std::u16string& input);
  HandlerResult Sql(const std::u16string& statement);
  HandlerResult Ncd(const std::u16string& appId, const std::u16string& input);

  mutable std::mutex mutex_;
  GlbDlgsData data_;
  std::vector<std::vector<std::u16string>> written_;
  std::map<std::u16string, int> polls_;
  std::map<std::u16string, std::size_t> requestOf_;  // reference -> index in data_.ncd
};

// Installs every handler of the global dialogs class; returns the handler object.
std::shared_ptr<GlbDlgsHandlers> InstallGlbDlgsHandlers(InsurerServer& server, GlbDlgsData data = FixtureGlbDlgsData());

}  // namespace pelmar::peers
