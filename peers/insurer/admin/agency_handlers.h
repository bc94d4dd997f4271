#pragma once
// The stand-in's operations behind the agency's report menu and general-ledger posting page:
//   "DazoRodazaded.Production.UpdateProduction"  start year, from month, end year, to month, agent
//                                                 (by U+FFFB) -> 0; kAgencyBadRequest for other
//                                                 than five values, a year that is no four-digit
//                                                 number or a month outside 1-12
//   "DazoRodazaded.Production.UpdateBusinessProduction"  agent code -> 0
//   "UlvoGIUWR.CoverNote.ReadUsedCoverNote"      user, agent, prefix, first and last serial ->
//                                                 0 and XML: AgentCode, AgentName, Date (today,
//                                                 dd-MMM-yyyy), one CoverNote per used or voided
//                                                 number of the range in the agent's stock (a
//                                                 voided one, or one cancelled after its issue,
//                                                 with status "C" only; a used one
//                                                 "I" with its issue date, insured name, class,
//                                                 effective and expiry dates from the cover-note
//                                                 store); kNoUsedCoverNotes when there is none;
//                                                 kAgencyBadRequest for a serial that is no number,
//                                                 a range from above to or longer than
//                                                 kUsedCoverNoteRange, or other than five values
//   "UlvoGL.Posting.Post"                         -> 0; counts the postings
// Each operation answers a failure queued for it (QueueFailure) once, without acting.
//
//   auto agency = InstallAgencyHandlers(server, coverNotes->store, agents);
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/agent_store.h"
#include "peers/insurer/stores/covernote_store.h"

namespace pelmar::peers {

inline constexpr char16_t kUpdateProductionAppId[] = u"DazoRodazaded.Production.UpdateProduction";
inline constexpr char16_t kUpdateBusinessProductionAppId[] = u"DazoRodazaded.Production.UpdateBusinessProduction";
inline constexpr char16_t kReadUsedCoverNoteAppId[] = u"UlvoGIUWR.CoverNote.ReadUsedCoverNote";
inline constexpr char16_t kGlPostingAppId[] = u"UlvoGL.Posting.Post";
inline constexpr std::int32_t kNoUsedCoverNotes = 1;
inline constexpr std::int32_t kAgencyBadRequest = 2;
inline constexpr std::int32_t kUsedCoverNoteRange = 1000;  // serials one listing may span

class AgencyHandlers {
 public:
  AgencyHandlers(std::shared_ptr<CoverNoteStore> coverNotes, std::shared_ptr<AgentStore> agents);
  HandlerResult Handle(const std::u16string& appId, const std::u16string& input);
  static std::vector<std::u16string> AppIds();

  // The next request of appId answers error with no text and does nothing.
  void QueueFailure(const std::u16string& appId, std::int32_t error);
  int Postings() const;
  // The inputs of the production updates carried out, in order (AppID, then the input).
  std::vector<std::pair<std::u16string, std::u16string>> ProductionUpdates() const;

 private:
  HandlerResult ReadUsedCoverNote(const std::u16string& input) const;

  std::shared_ptr<CoverNoteStore> coverNotes_;
  std::shared_ptr<AgentStore> agents_;
  mutable std::mutex mutex_;
  std::map<std::u16string, std::deque<std::int32_t>> failures_;
  int postings_ = 0;
  std::vector<std::pair<std::u16string, std::u16string>> updates_;
};

// The report menu's table "uRpt" (column -> value rows) as the SQL operation reads it: Production
// by Agent, Daily Collection and the Used Cover Notes Listing for AGENT and ADMIN, Renewal for
// AGENT, the Bar Listing and the User List for ADMIN, an inactive AGENT report. Installed with
// GlbDlgsHandlers::SetTableView(u"uRpt", ...).
std::vector<std::map<std::u16string, std::u16string>> AgencyReportRows();

// Installs the four operations over the cover-note store and agent store given (none: stores of
// their own, the cover notes holding the fixture stock, the agents the fixture agents).
std::shared_ptr<AgencyHandlers> InstallAgencyHandlers(InsurerServer& server,
                                                      std::shared_ptr<CoverNoteStore> coverNotes = nullptr,
                                                      std::shared_ptr<AgentStore> agents = nullptr);

}  // namespace pelmar::peers
