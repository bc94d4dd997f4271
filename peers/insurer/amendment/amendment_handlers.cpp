/*
 * Serves the administrator's cover-note read and write, and the extended-cover lookup. A read
 * answers a record already written by the administrator, or else maps the stored read layout into
 * the administrator's layout. A write checks the user's role, the version stamp and any new
 * number, then stamps a fresh version, puts the amended fields back into the cover-note store and
 * keeps the written record. AdminReadState holds forced statuses per number, written records,
 * renumbered numbers and the version counter, and both handlers registered by
 * InstallAmendmentReadHandler share it.
 */
#include "peers/insurer/amendment/amendment_handlers.h"

#include <algorithm>
#include <optional>

namespace pelmar::peers {

std::vector<std::pair<std::u16string, Handler>> AmendmentHandlers(std::shared_ptr<CoverNoteState> coverNotes) {
  // The lookup ignores the user ID and reads the shared cover-note data.
  return {{u"CavrelBS.Find.FindExtendedCoverDetails",
           [coverNotes](const std::u16string&, const std::u16string& input) {
             return FindExtendedCoverDetails(coverNotes->data, input);
           }}};
}

void InstallAmendmentHandlers(InsurerServer& server, std::shared_ptr<CoverNoteState> coverNotes) {
  // Each handler is moved into the server under its AppID.
  for (auto& [appId, handler] : AmendmentHandlers(std::move(coverNotes))) server.SetHandler(appId, std::move(handler));
}

}  // namespace pelmar::peers

namespace pelmar::peers {
namespace {

// Always returns at least one field: an empty text gives one empty field and a trailing separator
// gives a trailing empty one, so "a|b|" splits into "a", "b" and "".
std::vector<std::u16string> SplitFields(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
    if (at == std::u16string::npos) return out;
    start = at + 1;
  }
}

// Joins fields with the separator, the reverse of SplitFields.
std::u16string JoinFields(const std::vector<std::u16string>& fields, char16_t separator) {
  std::u16string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out.push_back(separator);
    out += fields[i];
  }
  return out;
}

// Administrator's position <- read position, from field 90 on (fields 0 to 89 sit alike). The read
// layout keeps no occupation text (its 173 is the certificate code), so position 164 is answered empty.
constexpr std::pair<std::size_t, std::size_t> kMovedFields[] = {
    {93, 90},   {94, 91},   {95, 92},   {96, 93},   {97, 94},   {98, 95},   {99, 96},   {100, 97},  {101, 98},
    {102, 99},  {103, 100}, {104, 101}, {105, 102}, {106, 103}, {107, 104}, {108, 105}, {109, 106}, {110, 107},
    {111, 108}, {112, 109}, {113, 110}, {114, 111}, {115, 112}, {116, 113}, {117, 114}, {118, 117}, {119, 119},
    {120, 120}, {121, 121}, {122, 122}, {123, 123}, {126, 126}, {127, 127}, {128, 128}, {129, 129}, {130, 130},
    {131, 131}, {132, 136}, {133, 137}, {134, 138}, {135, 139}, {136, 140}, {137, 141}, {138, 142}, {139, 143},
    {140, 144}, {141, 145}, {142, 146}, {143, 147}, {144, 148}, {145, 149}, {146, 150}, {147, 151}, {148, 152},
    {149, 153}, {150, 154}, {151, 155}, {152, 156}, {153, 157}, {154, 159}, {155, 160}, {156, 163}, {157, 164},
    {158, 165}, {159, 166}, {160, 167}, {161, 168}, {162, 169}, {163, 172}, {165, 181}, {166, 182},
    {167, 183}, {168, 196}, {169, 197}, {170, 198}, {171, 199}, {172, 200}, {173, 201}, {174, 202}, {175, 203},
    {176, 204}, {177, 205}, {178, 206}};

// Money positions of the administrator's record, which answer "0" rather than empty.
constexpr std::size_t kMoneyFields[] = {21, 22, 23, 24, 32, 33, 34, 41, 46, 47, 48, 49, 50, 51, 53, 54, 55,
                                        56, 57, 58, 59, 60, 154, 156, 168, 169, 170, 171, 172, 173};

}  // namespace

std::vector<std::u16string> AdminRecordOfReadFields(const std::vector<std::u16string>& read) {
  // Positions past the end of a short read record answer empty, so any read record maps without
  // going out of range.
  auto at = [&read](std::size_t i) { return i < read.size() ? read[i] : std::u16string(); };
  std::vector<std::u16string> admin(kAdminRecordFieldCount);
  for (std::size_t i = 0; i < 90; ++i) admin[i] = at(i);
  // Administrator positions that the table does not name, such as 90 to 92 and 164, stay empty
  // unless they are money fields.
  for (const auto& [to, from] : kMovedFields) admin[to] = at(from);
  // An empty money field is answered "0"; a filled one is kept.
  for (std::size_t i : kMoneyFields)
    if (admin[i].empty()) admin[i] = u"0";
  // The note's status as the server holds it: one written for approval (approval indicator "R" at
  // read field 124) is a referred risk until approved, any other written note is issued.
  if (admin[66].empty()) admin[66] = at(124) == u"R" ? u"R" : u"I";
  return admin;
}

// Status 0 removes the entry, so a 0 from StatusOf means nothing is forced; a nonzero status
// answers every read of the number until it is cleared.
void AdminReadState::SetStatus(const std::u16string& number, std::int32_t status) {
  std::lock_guard lock(mutex_);
  if (status == 0)
    statuses_.erase(number);
  else
    statuses_[number] = status;
}

std::int32_t AdminReadState::StatusOf(const std::u16string& number) const {
  std::lock_guard lock(mutex_);
  auto it = statuses_.find(number);
  return it == statuses_.end() ? 0 : it->second;
}

// Write statuses work the same way but are kept apart, so a read can succeed while a write of the
// same number is forced to fail.
void AdminReadState::SetWriteStatus(const std::u16string& number, std::int32_t status) {
  std::lock_guard lock(mutex_);
  if (status == 0)
    writeStatuses_.erase(number);
  else
    writeStatuses_[number] = status;
}

std::int32_t AdminReadState::WriteStatusOf(const std::u16string& number) const {
  std::lock_guard lock(mutex_);
  auto it = writeStatuses_.find(number);
  return it == writeStatuses_.end() ? 0 : it->second;
}

// The administrator's written record comes first, then nothing for a number renumbered away, and
// only then the cover-note store, mapped afresh.
std::optional<std::vector<std::u16string>> AdminReadState::RecordOf(const std::u16string& number) const {
  {
    std::lock_guard lock(mutex_);
    if (auto it = written_.find(number); it != written_.end()) return it->second;
    if (renumberedAway_.count(number)) return std::nullopt;
  }
  // The state's lock is released before notes->mutex is taken, so this method never holds both at
  // once.
  if (!notes) return std::nullopt;
  std::lock_guard lock(notes->mutex);
  auto it = notes->data.coverNotes.find(number);
  // A note without read fields counts as absent.
  if (it == notes->data.coverNotes.end() || it->second.fields.empty()) return std::nullopt;
  return AdminRecordOfReadFields(it->second.fields);
}

void AdminReadState::KeepWritten(const std::u16string& numberRead, const std::u16string& number,
                                 std::vector<std::u16string> record) {
  std::lock_guard lock(mutex_);
  // On renumbering, the old number loses its written record and is marked so it stops reading from
  // the store as well. The new number is unmarked in case it was renumbered away earlier.
  if (numberRead != number) {
    written_.erase(numberRead);
    renumberedAway_[numberRead] = true;
    renumberedAway_.erase(number);
  }
  written_[number] = std::move(record);
}

std::u16string AdminReadState::NextVersion() {
  std::lock_guard lock(mutex_);
  // One counter serves all notes: the first write gives "V1" and the next "V2", whatever note it
  // is.
  std::string text = "V" + std::to_string(++version_);
  return std::u16string(text.begin(), text.end());
}

namespace {

// The note itself amended as the administrator wrote it: the read fields the written record carries
// (its fields 0 to 167 at their read positions; field 1, the write's version stamp, is the
// administrator's own), kept under the number now. Every other read of the note (the reprint's, the
// enquiry's) then answers the amended note.
void AmendNote(CoverNoteStore& store, const std::u16string& numberRead, const std::u16string& number,
               const std::vector<std::u16string>& record) {
  std::lock_guard lock(store.mutex);
  auto it = store.data.coverNotes.find(numberRead);
  // A number absent from the store leaves the store untouched; the caller still keeps the written
  // record.
  if (it == store.data.coverNotes.end()) return;
  FixturePrintedCoverNote note = it->second;
  // Grows a short note to the full read layout so every mapped position can be written.
  if (note.fields.size() < kCoverNoteReadFieldCount) note.fields.resize(kCoverNoteReadFieldCount);
  for (std::size_t i = 0; i < 90; ++i)
    if (i != 1) note.fields[i] = record[i];
  for (const auto& [to, from] : kMovedFields)
    if (to < kAdminWriteFieldCount) note.fields[from] = record[to];
  // The note is a copy, so it outlives erasing the old entry before it is stored under the new
  // number.
  if (numberRead != number) store.data.coverNotes.erase(it);
  store.data.coverNotes[number] = std::move(note);
}

// The user must exist and hold one of amendingRoles; with no agent store, or no roles, nobody may
// amend.
bool MayAmend(const AdminReadState& state, const std::u16string& userId) {
  std::optional<LoginUser> user = state.agents ? state.agents->User(userId) : std::nullopt;
  bool amending = false;
  for (const std::u16string& role : state.amendingRoles) amending = amending || (user && user->role == role);
  return amending;
}

}  // namespace

HandlerResult ReadCoverNoteForAdmin(const AdminReadState& state, const std::u16string& userId,
                                    const std::u16string& input) {
  // The role check comes first, so a user without a role gets kAmendmentNotAllowed even for a
  // malformed request.
  if (!MayAmend(state, userId)) return {kAmendmentNotAllowed, u""};
  std::vector<std::u16string> p = SplitFields(input, u'\uFFFB');
  // The parameters are the number, an unchecked second parameter and "0"; any other shape is
  // status 5.
  if (p.size() != 3 || p[2] != u"0" || p[0].empty()) return {5, u""};
  // A forced read status answers before any lookup.
  if (std::int32_t status = state.StatusOf(p[0])) return {status, u""};
  std::optional<std::vector<std::u16string>> record = state.RecordOf(p[0]);
  if (!record) return {1, u""};
  return {0, JoinFields(*record, u'\uFFFE')};
}

HandlerResult WriteCoverNoteForAdmin(AdminReadState& state, const std::u16string& userId, const std::u16string& input) {
  if (!MayAmend(state, userId)) return {kAmendmentNotAllowed, u""};
  std::vector<std::u16string> p = SplitFields(input, u'\uFFFB');
  // p[0] is not checked; p[1] is the number read and p[2] the number to keep, and the two are
  // equal when the note is not renumbered.
  if (p.size() != 4 || p[1].empty() || p[2].empty()) return {kMalformedAdminWrite, u""};
  std::vector<std::u16string> fields = SplitFields(p[3], u'\uFFFE');
  if (fields.size() != kAdminWriteFieldCount) return {kMalformedAdminWrite, u""};
  // Writes are serialised on state.writes, so the version check, the renumber checks and the store
  // form one step with respect to other writes.
  std::lock_guard lock(state.writes);
  if (std::int32_t status = state.WriteStatusOf(p[1])) return {status, u""};
  std::optional<std::vector<std::u16string>> current = state.RecordOf(p[1]);
  if (!current) return {1, u""};
  // Field 1 must still be the stamp of the current record: a write based on a record that another
  // write has since stamped anew is refused with 2.
  if (fields[1] != (*current)[1]) return {2, u""};
  if (p[2] != p[1]) {
    // Renumbering to a number that already reads is refused with 8, and to a number with no owner
    // in the stock with 7.
    if (state.RecordOf(p[2])) return {8, u""};
    if (!state.notes || state.notes->stock.OwnerOf(p[2]).empty()) return {7, u""};
  }
  std::vector<std::u16string> record = *current;
  // Positions past the written fields keep their current values.
  std::copy(fields.begin(), fields.end(), record.begin());
  record[1] = state.NextVersion();
  // The cover-note store is amended before the written record is kept under the new number.
  if (state.notes) AmendNote(*state.notes, p[1], p[2], record);
  state.KeepWritten(p[1], p[2], std::move(record));
  return {0, u""};
}

std::shared_ptr<AdminReadState> InstallAmendmentReadHandler(InsurerServer& server, std::shared_ptr<CoverNoteStore> notes,
                                                            std::shared_ptr<AgentStore> agents) {
  // Both handlers capture the same state; the returned pointer lets callers set roles and
  // statuses.
  auto state = std::make_shared<AdminReadState>();
  state->notes = std::move(notes);
  state->agents = std::move(agents);
  server.SetHandler(u"UlvoGIUWR.CoverNote.ReadAdmin", [state](const std::u16string& userId, const std::u16string& input) {
    return ReadCoverNoteForAdmin(*state, userId, input);
  });
  server.SetHandler(u"UlvoGIUWR.CoverNote.WriteAdmin", [state](const std::u16string& userId, const std::u16string& input) {
    return WriteCoverNoteForAdmin(*state, userId, input);
  });
  return state;
}

}  // namespace pelmar::peers
