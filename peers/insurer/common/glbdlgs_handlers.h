#pragma once
// The insurer server's operations behind the global dialogs class, over fixture data:
//   "CavrelLoginServer.ServerLogin.CheckVersion"   version -> 0 and "" when current, else
//                                                  kVersionOutdated and the current version
//   "UlvoGIUWR.CoverNote.ExportTransaction"        user, submission, field, agent -> 0 and the
//                                                  export text; kNotFound for an unknown submission
//   "DazoRodazaded.Find.FindSystemDateTime"        -> 0 and the current clock's date and time
//   "DazoRodazaded.Maintenance.ReadSystemParameterByCode"  code -> 0 and code, description, value
//   "DazoRodazaded.Find.FindSystemParameter"       code -> 0 and the value
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt"     only the statement shapes of its table (keywords
//                                                  compared ignoring case): the upload test, the NCD
//                                                  confirmation query, the driving-experience loading
//                                                  of a risk type, cover and date over "MotorExcLoad",
//                                                  the windscreen sum insured of a model, date and
//                                                  motor cover over "MotorWindscreenSI", the reports
//                                                  of a role ("uRpt"), the roles ("Role"),
//                                                  the role of a user ("[USER]"), a role's menu key
//                                                  ("RoleMapping", role and key), and
//                                                  "SELECT [TOP 1] * FROM t WHERE f = v" (or one
//                                                  column in place of "*") over fixture tables; rows
//                                                  by U+FFFB, those of "uRpt", "Role", "uCCType" and
//                                                  "uCCBank" by U+FFFF; anything else is refused with
//                                                  kBadStatement
//   "DazoRodazaded.Agent.BrowseActiveCreditCardByAgentCode", "UlvoGIUWR.CoverNote.ReadOnlinePaymentByPaymentId",
//   "UlvoGIUWR.CoverNote.ReadSubmissionAuthorizationDetails"   lookups by key
//   the enquiry searches and their paged forms     rows whose searched column holds the text; the
//                                                  user search ("…BrowseUser", by user id 0 or
//                                                  name 1) over the users of the agent store
//   "UlvoGIUWR.CoverNote.ReadNCDCancel", "…WriteNCDRequest", "…ReadNCDResponse", "…CheckNCDStatus"
//                                                  the NCD cancellation: ISM answers a request
//                                                  after a number of polls; an NCD enquiry or
//                                                  confirmation is answered by the ISM scenario of
//                                                  its agent, vehicle and identity number; an
//                                                  ISM cancellation ("CCN") by the confirmation
//                                                  references of its fields 14 (B) and 15 (A)
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/agent_store.h"
#include "peers/insurer/stores/ncd_request_store.h"
#include "peers/insurer/stores/parameter_store.h"

namespace pelmar::peers {

inline constexpr std::int32_t kVersionOutdated = 1;
inline constexpr std::int32_t kNotFound = 1;
inline constexpr std::int32_t kBadStatement = 3;
inline constexpr std::int32_t kResultLimitExceeded = 2;
inline constexpr std::int32_t kNcdStatusUnknown = 2;
inline constexpr std::int32_t kNcdWriteFailed = 4;
// A request whose criterion number no whole number holds.
inline constexpr std::int32_t kBadRequest = 99;

// One searchable document (renewal, cover note, policy, proposal, ...): its columns by search code.
struct SearchRow {
  std::u16string agentCode;
  std::map<std::int32_t, std::u16string> columns;  // search code -> the value searched
  std::u16string record;                          // the reply record (fields by U+FFFE)
  std::u16string date;  // "yyyy-mm-dd": what a date-range search ("dd-MMM-yyyy;dd-MMM-yyyy") compares
};

struct NcdCancellation {
  std::u16string coverNote;
  std::vector<std::u16string> request;  // 18 fields as the server prepares them
  std::u16string status;                // ISM's status, as field 3 of the response
  int pollsBeforeAnswer = 2;            // polls that find nothing before the answer
  bool failWrite = false;
};

// ISM's answer to an NCD enquiry or confirmation (kind "ENQ", "CFN" or "CFO" in field 4 of the
// request), chosen by what the request names: the agent code (field 1), the vehicle number
// (field 11) and the identity number (field 6).
inline constexpr int kIsmNeverAnswers = -1;
struct IsmNcdScenario {
  std::u16string agentCode, vehicleNumber, idNumber;
  std::vector<std::u16string> response;  // the 15 fields of the answer; field 3 the status
  int pollsBeforeAnswer = 2;             // polls that find nothing first; kIsmNeverAnswers: none ever
  bool failWrite = false;                // the cover note's status refuses a new request (kNcdWriteFailed)
  // The cancellation of this scenario's confirmation (references fields 4 and 7 of the answer):
  // ISM's status and the polls that find nothing first.
  std::u16string cancelStatus = u"NCD030";
  int cancelPollsBeforeAnswer = 1;
};

// The 15 answer fields of an ISM NCD answer: previous insurer's PIAM code, status (its last three
// characters are the status code), next NCD level and its effective date, the level under the
// previous policy and that policy's period (dates as eight digits: day, month, year), the two
// confirmation references, and the previous policy's number (field 11, which the cover-note screen
// does not read; the request's record names it).
std::vector<std::u16string> IsmNcdResponse(const std::u16string& piamCode, const std::u16string& status,
                                           const std::u16string& nextLevel, const std::u16string& nextEffective,
                                           const std::u16string& currentLevel, const std::u16string& previousFrom,
                                           const std::u16string& previousTo, const std::u16string& referenceA = u"",
                                           const std::u16string& referenceB = u"",
                                           const std::u16string& previousPolicy = u"");

struct GlbDlgsData {
  std::u16string currentVersion = u"5.2.17";
  // The system parameters the handlers' parameter store is filled from.
  std::map<std::u16string, std::u16string> systemParameters;  // code -> value
  std::map<std::u16string, std::u16string> parameterNames;    // code -> description
  std::vector<LoginUser> users;  // the agent store is filled from them when none is given
  std::map<std::u16string, std::u16string> uploaded;          // cover note -> "1" or "0"
  std::map<std::u16string, std::u16string> exports;           // submission -> export text
  std::map<std::u16string, std::u16string> creditCards;       // agent -> rows
  std::map<std::u16string, std::u16string> onlinePayments;    // payment id -> record
  std::map<std::u16string, std::u16string> authorisations;    // submission -> record
  // Tables readable by one key: table -> rows of column -> value.
  std::map<std::u16string, std::vector<std::map<std::u16string, std::u16string>>> tables;
  // The declared column order of a table ("SELECT *" answers its cells in it; the other tables
  // answer theirs by column name).
  std::map<std::u16string, std::vector<std::u16string>> columnOrder;
  std::map<std::u16string, std::vector<SearchRow>> searches;  // plain AppID -> rows
  std::size_t searchLimit = 50;
  std::size_t pageSize = 2;
  std::vector<NcdCancellation> ncd;
  std::map<std::u16string, std::u16string> ncdStatusTexts;  // three-letter code -> description
  std::vector<IsmNcdScenario> ism;
  // ISM status code -> status type ("S", "F", "U") and text, as CheckNCDStatus answers them.
  std::map<std::u16string, std::pair<std::u16string, std::u16string>> ismStatuses;
};

// Agent AG001's renewals, cover notes, policies and proposals (each search AppID answers its own
// record layout, field 0 the document's number: renewals 5 fields, cover notes 6 with the status
// code, among them A-000180 of vehicle "TBA" and A-000181 of the open-cover vehicle of parameter
// 1031; proposals 6, besides the four documents AG001/P/2024/0001 and AG001/P/2024/0002 of
// vehicle PRP1001; endorsements ("Cavrel.Policy.FindEH") 7; submissions 4, field 1 the kind "M"
// or "N", dated 1 to 4 June 2024; online submissions 10), the parameters of
// FixtureSystemParameters(), the users of FixtureLoginUsers(), cover note A-000100 with a confirmation ISM accepts after two polls, the insurers
// (PIAM code 101 is JPJ code "INS01"; 999 has none), and three ISM scenarios of AG001: WXY1234 /
// 800101145555 answered "000" (success, next level 3 from 15-Jul-2024) after two polls, BKA77 /
// 820303087777 answered "014" (an exception, type "F") after one, JHB9 / 830404018888 never,
// TRK5 / 850505055555 at once with "094" (issuance blocked); a cancellation of WXY1234's
// confirmation (references CFA0001 and CFB0001) is answered "030" (type "S") after one poll; the
// report pages' tables: reports 1 (AGENT and ADMIN) and 2 (ADMIN) active, 3 (AGENT) not, the roles
// AGENT and ADMIN, card types V and M (D deleted) and banks MBB and CIMB.
GlbDlgsData FixtureGlbDlgsData();

// The handlers over one copy of the data, shared by all of them (thread-safe).
class GlbDlgsHandlers {
 public:
  // Over the agent store given (such as the login handlers'), or one of its own holding data.users.
  explicit GlbDlgsHandlers(GlbDlgsData data, std::shared_ptr<AgentStore> agents = nullptr);
  HandlerResult Handle(const std::u16string& appId, const std::u16string& input);
  std::vector<std::u16string> AppIds() const;
  // Requests written (all fields, as the server keeps them) and polls per reference.
  std::vector<std::vector<std::u16string>> WrittenRequests() const;
  int Polls(const std::u16string& reference) const;
  // The system parameters the two parameter reads answer, and the NCD requests written.
  std::shared_ptr<SystemParameterStore> Parameters() const { return parameters_; }
  std::shared_ptr<NcdRequestStore> Requests() const { return requests_; }
  std::shared_ptr<AgentStore> Agents() const { return agents_; }
  // A table of the SQL operation answered from another store: its rows (column -> value) are taken
  // afresh for every statement.
  using TableView = std::function<std::vector<std::map<std::u16string, std::u16string>>()>;
  void SetTableView(const std::u16string& table, TableView rows);
  // The next search of appId answers error with no text, without searching.
  void QueueSearchError(const std::u16string& appId, std::int32_t error);

 private:
  HandlerResult Search(const std::u16string& appId, const std::u16string& input);
  HandlerResult Sql(const std::u16string& statement);
  HandlerResult Ncd(const std::u16string& appId, const std::u16string& input);
  HandlerResult WriteIsmRequest(std::vector<std::u16string> fields);
  HandlerResult WriteIsmCancellation(std::vector<std::u16string> fields);
  // Keeps a written request in the request store; answers it as kept, its reference in field 3.
  HandlerResult KeepRequest(std::u16string_view prefix, NcdRequestKind kind, std::size_t answeredBy,
                            std::vector<std::u16string> fields);

  mutable std::mutex mutex_;
  GlbDlgsData data_;
  std::shared_ptr<SystemParameterStore> parameters_;
  std::shared_ptr<NcdRequestStore> requests_;
  std::shared_ptr<AgentStore> agents_;
  std::map<std::u16string, TableView> views_;
  std::map<std::u16string, std::int32_t> queuedSearchErrors_;
};

// Installs every handler of the global dialogs class; returns the handler object.
std::shared_ptr<GlbDlgsHandlers> InstallGlbDlgsHandlers(InsurerServer& server, GlbDlgsData data = FixtureGlbDlgsData(),
                                                        std::shared_ptr<AgentStore> agents = nullptr);

}  // namespace pelmar::peers
