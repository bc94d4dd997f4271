#pragma once
// The stand-in's operations behind the cover-note amendment screen. The frame's option lists and
// system parameters are the front end's and the cover-note lookups' (common/, covernote/); what is
// the amendment's own is answered here:
//   "CavrelBS.Find.FindExtendedCoverDetails"  class U+FFFB motor cover -> the extended covers, the
//                                             same data as "Cavrel.Find.FindExtendedCoverDetails"
//   "UlvoGIUWR.CoverNote.ReadAdmin"  number U+FFFB agent U+FFFB "0" -> the administrator's record of a
//                                    cover note of the cover-note store (179 fields, its own layout)
//   "UlvoGIUWR.CoverNote.WriteAdmin"  user U+FFFB number read U+FFFB number now U+FFFB the 168 fields
//                                     of the administrator's record -> a status; the next read of the
//                                     number now answers the record written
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
// own positions; a money field the store holds empty is answered "0"; a status the store holds
// empty (field 66) is "R" for a note written for approval (read field 124 "R"), else "I".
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
  // Answers status (3 done at the back end, 4 submitted, 5 another agent's, 6 expired, 9 loading
  // changed by a higher authority, or any other) to the write of the number read, until cleared
  // with 0.
  void SetWriteStatus(const std::u16string& number, std::int32_t status);

  // The administrator's record the read answers for a number: the record written last, else the
  // store's note in the administrator's positions; none for a number that was renumbered away or
  // that the store does not hold.
  std::optional<std::vector<std::u16string>> RecordOf(const std::u16string& number) const;
  // Keeps a written record under its number (moving it away from the number read).
  void KeepWritten(const std::u16string& numberRead, const std::u16string& number, std::vector<std::u16string> record);
  std::int32_t WriteStatusOf(const std::u16string& number) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::u16string, std::int32_t> statuses_;
  std::map<std::u16string, std::int32_t> writeStatuses_;
  std::map<std::u16string, std::vector<std::u16string>> written_;
  std::map<std::u16string, bool> renumberedAway_;
  std::int32_t version_ = 0;

 public:
  // The stamp a write leaves in field 1, which the next write must send back.
  std::u16string NextVersion();
  // Held by a write from its version check to its keep, so writes of one read arriving together
  // are written once.
  std::mutex writes;
};

// ---- the administrator's write ----
inline constexpr std::size_t kAdminWriteFieldCount = 168;
// The answer to a request that is not four parameters with a 168-field record and two numbers.
inline constexpr std::int32_t kMalformedAdminWrite = 10;

// Authorised as the read is. Statuses: 1 the number read is unknown; 2 the record's field 1 is not
// that of the record now held (another write came between the read and this one); 7 a new number
// no number stock holds, 8 a new number another cover note bears; the others on request. On 0 the
// record (fields 0 to 167 as sent, 168 to 178 kept, field 1 a new version) is kept under the new
// number. Writes are serialised from the version check to the keep.
HandlerResult WriteCoverNoteForAdmin(AdminReadState& state, const std::u16string& userId, const std::u16string& input);

// Judged by the session user of the envelope (its role), never by the agent code the request
// carries: a user without an amending role gets kAmendmentNotAllowed; a request of other than three
// parts ending in "0" 5; a number the store does not hold 1.
HandlerResult ReadCoverNoteForAdmin(const AdminReadState& state, const std::u16string& userId,
                                    const std::u16string& input);
std::shared_ptr<AdminReadState> InstallAmendmentReadHandler(InsurerServer& server, std::shared_ptr<CoverNoteStore> notes,
                                                            std::shared_ptr<AgentStore> agents);

}  // namespace pelmar::peers
