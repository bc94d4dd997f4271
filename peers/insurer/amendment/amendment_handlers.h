#pragma once
// The stand-in's operations behind the cover-note amendment screen. The frame's option lists and
// system parameters are the front end's and the cover-note lookups' (common/, covernote/); what is
// the amendment's own is answered here:
//   "CavrelBS.Find.FindExtendedCoverDetails"  class U+FFFB motor cover -> the extended covers, the
//                                             same data as "Cavrel.Find.FindExtendedCoverDetails"
//   "UlvoGIUWR.CoverNote.ReadAdmin"  number U+FFFB agent U+FFFB "0" -> the administrator's record of a
//                                    cover note of the cover-note store (179 fields, its own layout)
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/agent_store.h"
#include "peers/insurer/stores/covernote_store.h"

namespace pelmar::peers {

// The handlers by AppID over the cover-note stand-in's state (its data is read when a request
// comes, so a test's changes to it are seen).
std::vector<std::pair<std::u16string, Handler>> AmendmentHandlers(std::shared_ptr<CoverNoteState> coverNotes);
void InstallAmendmentHandlers(InsurerServer& server, std::shared_ptr<CoverNoteState> coverNotes);

// ---- the administrator's read of a cover note ----
inline constexpr std::size_t kAdminRecordFieldCount = 179;
// The answer to a user whose role does not allow amendment.
inline constexpr std::int32_t kAmendmentNotAllowed = 99;

// The administrator's record of a cover note from its read fields (the layout of
// "UlvoGIUWR.CoverNote.Read"): fields 0 to 89 where the read has them, the others moved to their
// own positions; a money field the store holds empty is answered "0".
std::vector<std::u16string> AdminRecordOfReadFields(const std::vector<std::u16string>& readFields);

// What the read answers from: the cover notes the issue workflow writes, the users whose role
// decides, and statuses a test asks for.
struct AdminReadState {
  std::shared_ptr<CoverNoteStore> notes;
  std::shared_ptr<AgentStore> agents;
  // The roles whose users may read for amendment.
  std::vector<std::u16string> amendingRoles{u"ADMIN"};
  // Answers status (1 to 7: no record, another class type, no details, submitted, determined
  // unused, uploaded, voided) for the number instead of its record, until cleared with 0.
  void SetStatus(const std::u16string& number, std::int32_t status);
  std::int32_t StatusOf(const std::u16string& number) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::u16string, std::int32_t> statuses_;
};

// Judged by the session user of the envelope (its role), never by the agent code the request
// carries: a user without an amending role gets kAmendmentNotAllowed; a request of other than three
// parts ending in "0" 5; a number the store does not hold 1.
HandlerResult ReadCoverNoteForAdmin(const AdminReadState& state, const std::u16string& userId,
                                    const std::u16string& input);
std::shared_ptr<AdminReadState> InstallAmendmentReadHandler(InsurerServer& server, std::shared_ptr<CoverNoteStore> notes,
                                                            std::shared_ptr<AgentStore> agents);

}  // namespace pelmar::peers
