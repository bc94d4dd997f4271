/*
 * Answers the submission operations: RunSubmission first serves a queued error for the AppID,
 * sends the SQL AppID to Sql, and otherwise splits the input on U+FFFB and dispatches through the
 * Operations table. Submissions live in the submission store; the outstanding-note browse and the
 * write also read the cover-note store under its mutex, to find notes used in an agent's stock
 * that no submission holds yet. ReadBE and Confirm need the logged-in user to be an administrator
 * naming themselves; the other operations ignore the user. The state's fieldCount, unequalLists
 * and uploadErrors reshape records or force answers as fail modes.
 */
#include "peers/insurer/cncontrol/submission_handlers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "peers/insurer/common/glbdlgs_handlers.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/automation/whole_number.h"

namespace pelmar::peers {

namespace {

// U+FFFB parts the input parameters (and the rows of the payment-mode query), U+FFFE a record's
// fields, and U+FFFD the items of a list field; browse rows are parted by U+FFFF.
constexpr char16_t kParam[] = u"\uFFFB";
constexpr char16_t kField[] = u"\uFFFE";
constexpr char16_t kItem[] = u"\uFFFD";
constexpr std::int32_t kUnknown = 99;
// Slot counts of the read and list layouts built below; any slot not filled stays empty.
constexpr std::size_t kReadFields = 33;
constexpr std::size_t kListFields = 38;
constexpr char16_t kAdministratorRole[] = u"ADMIN";

// Gathers one member from each row into a U+FFFD list: two notes numbered "Q-1" and "Q-2" give
// "Q-1", U+FFFD, "Q-2"; no rows give an empty field.
template <class Row, class Member>
std::u16string List(const std::vector<Row>& rows, Member member) {
  std::vector<std::u16string> items;
  for (const auto& row : rows) items.push_back(row.*member);
  return JoinText(items, kItem);
}

std::u16string Record(std::vector<std::u16string> fields, std::size_t cut) {
  // A cut of 0, or one at or past the count, keeps every field; otherwise trailing fields go, so
  // 33 fields cut at 10 keep the first 10.
  if (cut != 0 && cut < fields.size()) fields.resize(cut);
  return JoinText(fields, kField);
}

// Drops the last item of a list field (a fail mode).
void Shorten(std::u16string& field) {
  auto at = field.rfind(u'\uFFFD');
  // A field with one item (no separator) becomes empty; "a", U+FFFD, "b" becomes "a".
  field = at == std::u16string::npos ? std::u16string() : field.substr(0, at);
}

bool IsAdministrator(const SubmissionState& state, const std::u16string& user) {
  // With no agent store or an unknown user there is no right; the role must equal "ADMIN" exactly,
  // case included.
  if (!state.agents) return false;
  auto found = state.agents->User(user);
  return found && found->role == kAdministratorRole;
}

// The right is the logged-in user's (the one the envelope names); the user the input names must be
// that user, since it is the one written as the authoriser.
bool MayAuthorise(const SubmissionState& state, const std::u16string& loggedIn, const std::u16string& named) {
  return named == loggedIn && IsAdministrator(state, loggedIn);
}

// The literal after a statement's fixed text: "'…'" with doubled apostrophes; nullopt otherwise.
std::optional<std::u16string> LiteralAfter(const std::u16string& statement, std::u16string_view head) {
  // At least two characters must follow the head so the literal can hold its two quotes; the head
  // compares ignoring case.
  if (statement.size() < head.size() + 2 || !EqualsNoCase(std::u16string_view(statement).substr(0, head.size()), head))
    return std::nullopt;
  std::u16string_view literal = std::u16string_view(statement).substr(head.size());
  // The literal must run to the statement's end, so any text after the closing quote refuses the
  // statement.
  if (literal.front() != u'\'' || literal.back() != u'\'') return std::nullopt;
  literal = literal.substr(1, literal.size() - 2);
  std::u16string value;
  // Each inner quote must be doubled: "'O''Neil'" gives O'Neil, "'a'b'" is refused, and "''" gives
  // an empty value.
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == u'\'') {
      if (i + 1 >= literal.size() || literal[i + 1] != u'\'') return std::nullopt;
      ++i;
    }
    value.push_back(literal[i]);
  }
  return value;
}

HandlerResult ReadBE(SubmissionState& state, const std::u16string& userId, const std::vector<std::u16string>& in) {
  // Four parameters: the named user, then in[1] and in[3] passed to Find as the store takes them;
  // in[2] is not read.
  if (in.size() != 4) return {kUnknown, u""};
  if (!MayAuthorise(state, userId, in[0])) return {4, u""};
  auto found = state.store->Find(in[3], in[1]);
  if (!found) return {1, u""};
  std::u16string record = SubmissionReadRecord(*found);
  // As fail modes, unequalLists drops the last vehicle from field 5 so the lists differ in length,
  // and fieldCount cuts the record.
  if (state.fieldCount != 0 || state.unequalLists) {
    auto fields = SplitText(record, kField);
    if (state.unequalLists) Shorten(fields[5]);
    record = Record(fields, state.fieldCount);
  }
  // Uploaded is checked before authorised: 3 uploaded, 2 authorised (an authorisation number set),
  // 0 open, each with the record.
  if (found->uploaded) return {3, record};
  if (!found->authNumber.empty()) return {2, record};
  return {0, record};
}

HandlerResult Confirm(SubmissionState& state, const std::u16string& userId, const std::vector<std::u16string>& in) {
  if (in.size() != 4) return {kUnknown, u""};
  if (!MayAuthorise(state, userId, in[0])) return {4, u""};
  // The confirmation time is the current moment with a 12-hour clock; the store's Confirm decides
  // the answer code.
  const std::u16string when = vb::Format(Variant::Date(vb::Now()), u"dd-mmm-yyyy hh:mm:ss AM/PM");
  return {state.store->Confirm(in[3], in[1], in[2], in[0], when), u""};
}

HandlerResult ReadEx(SubmissionState& state, const std::vector<std::u16string>& in) {
  // Three parameters; the list layout, cut by fieldCount; unequalLists does not apply here.
  if (in.size() != 3) return {kUnknown, u""};
  auto found = state.store->Find(in[2], in[1]);
  if (!found) return {1, u""};
  std::u16string record = SubmissionListRecord(*found);
  if (state.fieldCount != 0) record = Record(SplitText(record, kField), state.fieldCount);
  return {0, record};
}

HandlerResult Sql(SubmissionState& state, const std::u16string& statement) {
  // Only two statement shapes are answered here, each a fixed head and one quoted literal; any
  // other goes to the global dialogs when they are set, else kBadStatement.
  if (auto number = LiteralAfter(statement, u"SELECT PayMode FROM SubmissionPayment WHERE SubmissionCode = ")) {
    auto found = state.store->FindNumber(*number);
    // An unknown submission answers 0 with no rows, as an empty result set would.
    if (!found) return {0, u""};
    std::vector<std::u16string> rows;
    for (const auto& payment : found->payments) rows.push_back(payment.mode);
    return {0, JoinText(rows, kParam)};
  }
  if (auto number = LiteralAfter(statement, u"SELECT ConfirmationStatus FROM Submission WHERE SubmissionCode = ")) {
    auto found = state.store->FindNumber(*number);
    return {0, found ? found->confirmationStatus : u""};
  }
  if (state.dialogs) return state.dialogs->Handle(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", statement);
  return {kBadStatement, u""};
}

// A bound of the date search: empty for none; nullopt for a text that is no date.
std::optional<std::optional<double>> DateBound(const std::u16string& text) {
  // The outer nullopt marks a bad text, an empty inner value an open bound, and a value a date.
  if (text.empty()) return std::optional<double>();
  if (!vb::IsDate(Variant(text))) return std::nullopt;
  return std::optional<double>(vb::CDate(Variant(text)));
}

// The authorisation search of the global dialogs: user, filter (apostrophes doubled), the searching
// user's agent code, the criterion: 0 number, 1 agent code, 2 authorisation number, 3 date, 4
// authorised by. The filter is text ";" agent ";" kind, for the date "from" ";" "to" ";" agent ";"
// kind (a bound left empty is open; the submission date from one to the other, both days in).
// Rows: number, agent, date, authorisation number, authorised by; by number. 1 when none.
HandlerResult BrowseAuth(SubmissionState& state, const std::vector<std::u16string>& in) {
  if (in.size() != 4) return {kUnknown, u""};
  // A criterion no whole number holds is a bad request.
  const std::optional<std::int32_t> criterion = vb::WholeNumber(vb::Val(in[3]));
  if (!criterion) return {kUnknown, u""};
  const std::int32_t code = *criterion;
  // Doubled apostrophes are undone before the split on ";", so "O''N;A0001;" gives O'N, A0001 and
  // an empty kind; agent and kind are always the last two parts.
  auto filter = SplitText(vb::Replace(in[1], u"''", u"'"), u";");
  const bool byDate = code == 3;
  // The date search needs four parts, every other criterion three.
  if (filter.size() != (byDate ? 4u : 3u)) return {kUnknown, u""};
  const std::u16string& text = filter[0];
  const std::u16string& agent = filter[filter.size() - 2];
  const std::u16string& kind = filter[filter.size() - 1];
  std::optional<double> from, to;
  if (byDate) {
    auto first = DateBound(filter[0]), last = DateBound(filter[1]);
    if (!first || !last) return {kUnknown, u""};
    from = *first;
    to = *last;
  }
  std::vector<std::u16string> rows;
  auto all = state.store->All();
  // Numbers sort as text, so "10" comes before "9".
  std::sort(all.begin(), all.end(), [](const Submission& a, const Submission& b) { return a.number < b.number; });
  for (const auto& s : all) {
    if (!agent.empty() && !EqualsNoCase(agent, s.agent)) continue;
    if (!kind.empty() && !EqualsNoCase(kind, s.kind)) continue;
    if (byDate) {
      if (!vb::IsDate(Variant(s.date))) continue;
      // Whole days are compared with the time dropped, so a submission at any hour of the last day
      // is in range; a submission whose date is no date is skipped.
      const double day = std::floor(vb::CDate(Variant(s.date)));
      if ((from && day < std::floor(*from)) || (to && day > std::floor(*to))) continue;
    } else {
      // A criterion outside 0 to 4 searches an empty field, so it matches only an empty filter
      // text.
      const std::u16string searched = code == 0   ? s.number
                                      : code == 1 ? s.agent
                                      : code == 2 ? s.authNumber
                                      : code == 4 ? s.authBy
                                                  : std::u16string();
      // A case-blind substring match; an empty text matches every row.
      if (ToUpper(searched).find(ToUpper(text)) == std::u16string::npos) continue;
    }
    rows.push_back(JoinText({s.number, s.agent, s.date, s.authNumber, s.authBy}, kField));
  }
  if (rows.empty()) return {1, u""};
  return {0, JoinText(rows, u"\uFFFF")};
}

// The export of a submission: user, number, field, agent; one line per cover note (number, date,
// vehicle, nett amount, comma-separated), lines by CR LF. 1 for an unknown submission.
HandlerResult Export(SubmissionState& state, const std::vector<std::u16string>& in) {
  if (in.size() != 4) return {kUnknown, u""};
  // Only in[1] is read, looked up by number alone; a submission with no notes answers 0 and an
  // empty text, and the last line has no CR LF.
  auto found = state.store->FindNumber(in[1]);
  if (!found) return {1, u""};
  std::vector<std::u16string> lines;
  for (const auto& note : found->coverNotes)
    lines.push_back(JoinText({note.number, note.date, note.vehicle, note.amount}, u","));
  return {0, JoinText(lines, u"\r\n")};
}

// The read fields of a written cover note the submission takes.
constexpr std::size_t kIssueDateField = 2, kServiceTaxField = 22, kStampDutyField = 23, kTotalPremiumField = 24,
                      kVehicleField = 25, kClassField = 27, kGstField = 197;

std::u16string ReadField(const FixturePrintedCoverNote& note, std::size_t n) {
  // A field past the note's end reads as empty.
  return n < note.fields.size() ? note.fields[n] : std::u16string();
}

// The agent's written cover notes that no submission holds, by number.
std::map<std::u16string, FixturePrintedCoverNote> Outstanding(SubmissionState& state, const std::u16string& agent) {
  std::map<std::u16string, FixturePrintedCoverNote> notes;
  // With no cover-note store, nothing is outstanding.
  if (!state.coverNotes) return notes;
  std::set<std::u16string> submitted;
  // The note numbers every submission holds, compared exactly, while the owner compares ignoring
  // case.
  for (const auto& s : state.store->All())
    for (const auto& note : s.coverNotes) submitted.insert(note.number);
  std::lock_guard lock(state.coverNotes->mutex);
  for (const auto& [number, note] : state.coverNotes->data.coverNotes) {
    // A note counts when its status is 0, no submission holds it, the agent owns it in the stock,
    // and the stock marks it used. In the fuzz fixture, Q-000001, status 0 and used by A0001, is
    // outstanding for A0001.
    if (note.status != 0 || submitted.count(number) != 0) continue;
    if (!EqualsNoCase(state.coverNotes->stock.OwnerOf(number), agent)) continue;
    if (state.coverNotes->stock.MarkOf(number) != StockMark::Used) continue;
    notes.emplace(number, note);
  }
  return notes;
}

std::u16string DateOnly(const std::u16string& text) {
  // A text that is no date passes through unchanged.
  if (!vb::IsDate(Variant(text))) return text;
  return vb::Format(Variant::Date(vb::CDate(Variant(text))), u"dd-MMM-yyyy");
}

HandlerResult BrowseOutstanding(SubmissionState& state, const std::vector<std::u16string>& in) {
  // One parameter, the agent; rows come by note number in the map's order.
  if (in.size() != 1) return {kUnknown, u""};
  std::vector<std::u16string> rows;
  for (const auto& [number, note] : Outstanding(state, in[0])) {
    rows.push_back(JoinText({number, DateOnly(ReadField(note, kIssueDateField)), ReadField(note, kVehicleField),
                             ReadField(note, kTotalPremiumField)},
                            kField));
  }
  if (rows.empty()) return {1, u""};
  return {0, JoinText(rows, u"\uFFFF")};
}

HandlerResult WriteNew(SubmissionState& state, const std::vector<std::u16string>& in) {
  // Four parameters: agent, note numbers, payment, remarks; agent and numbers must not be empty.
  if (in.size() != 4 || in[0].empty() || in[1].empty()) return {kUnknown, u""};
  auto payment = SplitText(in[2], kItem);
  // The payment must be exactly five U+FFFD items, taken in order into its one payment with the
  // sixth member empty.
  if (payment.size() != 5) return {kUnknown, u""};
  const auto outstanding = Outstanding(state, in[0]);
  Submission submission;
  submission.agent = ToUpper(in[0]);
  submission.date = vb::Format(Variant::Date(vb::Now()), u"dd-MMM-yyyy");
  for (const auto& number : SplitText(in[1], kItem)) {
    auto it = outstanding.find(number);
    // A number not outstanding for this agent fails the whole write with 1 before anything is
    // stored.
    if (it == outstanding.end()) return {1, u""};
    // Each note's own figures: the gross premium is its total less stamp duty, service tax and
    // GST, as its printed cover note shows it; payable and nett (no commission) are the total.
    auto amount = [&](std::size_t field) {
      const std::u16string text = ReadField(it->second, field);
      // A field that is no number counts as 0.
      return vb::IsNumeric(Variant(text)) ? vb::CDbl(Variant(text)) : 0.0;
    };
    auto twoDecimals = [](double value) { return std::u16string(vb::Format(Variant(value), u"0.00")); };
    // With total 110, stamp 10, tax 6 and GST 4, the gross premium is "90.00" and payable and nett
    // are "110.00".
    const double total = amount(kTotalPremiumField), tax = amount(kServiceTaxField),
                 stamp = amount(kStampDutyField), gst = amount(kGstField);
    const std::u16string payable = twoDecimals(total);
    submission.coverNotes.push_back({DateOnly(ReadField(it->second, kIssueDateField)), number,
                                     ReadField(it->second, kVehicleField), twoDecimals(total - stamp - tax - gst),
                                     twoDecimals(gst), u"0", u"0", u"0", payable, u"", twoDecimals(tax),
                                     twoDecimals(stamp), payable, ReadField(it->second, kClassField), u"N"});
  }
  submission.payments.push_back({payment[0], payment[1], payment[2], payment[3], payment[4], u""});
  // Empty remarks leave the list empty rather than holding one empty item.
  if (!in[3].empty()) submission.remarks = SplitText(in[3], kItem);
  // The text Put gives back is the answer.
  return {0, state.store->Put(std::move(submission))};
}

HandlerResult ReadOne(SubmissionState& state, const std::vector<std::u16string>& in) {
  // Two parameters, passed to Find in order; answers number, agent, date and the note numbers as
  // one list field.
  if (in.size() != 2) return {kUnknown, u""};
  auto found = state.store->Find(in[0], in[1]);
  if (!found) return {1, u""};
  std::vector<std::u16string> numbers;
  for (const auto& note : found->coverNotes) numbers.push_back(note.number);
  return {0, JoinText({found->number, found->agent, found->date, JoinText(numbers, kItem)}, kField)};
}

// The authorised submissions not uploaded yet of an agent ("" every agent): agent, number, date by
// number; 1 none.
HandlerResult BrowseConfirmed(SubmissionState& state, const std::vector<std::u16string>& in) {
  if (in.size() != 1) return {kUnknown, u""};
  auto all = state.store->All();
  std::sort(all.begin(), all.end(), [](const Submission& a, const Submission& b) { return a.number < b.number; });
  std::vector<std::u16string> rows;
  for (const auto& s : all) {
    // Only authorised submissions not yet uploaded; an empty agent takes every agent.
    if (s.uploaded || s.authNumber.empty()) continue;
    if (!in[0].empty() && !EqualsNoCase(in[0], s.agent)) continue;
    rows.push_back(JoinText({s.agent, s.number, s.date}, kField));
  }
  if (rows.empty()) return {1, u""};
  return {0, JoinText(rows, u"\uFFFF")};
}

// Uploads an authorised submission into a folder of the machine: "[agent]-[number]-MTCNOTE.TXT",
// one line per cover note (number, date, vehicle, total premium, nett amount), and
// "[agent]-[number]-MTCNEXT.TXT", its extended covers (none kept: an empty file); the submission is
// then uploaded. 1 an unknown, unauthorised or uploaded submission, or a folder that does not exist
// or lies outside the machine root.
HandlerResult Upload(SubmissionState& state, const std::vector<std::u16string>& in) {
  if (in.size() != 3) return {kUnknown, u""};
  auto found = state.store->Find(in[0], in[1]);
  if (!found || found->uploaded || found->authNumber.empty()) return {1, u""};
  // An error chosen for the upper-cased submission number is answered before any file is touched.
  if (auto it = state.uploadErrors.find(ToUpper(found->number)); it != state.uploadErrors.end()) return {it->second, u""};
  std::error_code ec;
  // Both paths are made canonical without needing to exist, then the folder must begin with every
  // component of the root, so a path climbing out by ".." is refused.
  const auto folder = std::filesystem::weakly_canonical(files::ToLocalPath(in[2]), ec);
  const auto root = std::filesystem::weakly_canonical(files::MachineRoot(), ec);
  const auto inside = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end()).first == root.end();
  // Any path error, a folder outside the root, or one that is no directory answers 1 with nothing
  // written.
  if (ec || !inside || !std::filesystem::is_directory(folder)) return {1, u""};
  std::vector<std::u16string> lines;
  for (const auto& note : found->coverNotes)
    lines.push_back(JoinText({note.number, note.date, note.vehicle, note.totalPremium, note.amount}, u","));
  const std::u16string stem = found->agent + u"-" + found->number;
  // Each line ends with CR LF; with no notes the file is empty, and the extension file is always
  // empty.
  files::WriteAnsiBinary(folder / ToUtf8(stem + u"-MTCNOTE.TXT"), lines.empty() ? u"" : JoinText(lines, u"\r\n") + u"\r\n",
                       false);
  files::WriteAnsiBinary(folder / ToUtf8(stem + u"-MTCNEXT.TXT"), u"", false);
  // Marked uploaded only after both files are written; any later upload of it answers 1.
  state.store->MarkUploaded(found->number);
  return {0, u""};
}

using Operation = HandlerResult (*)(SubmissionState&, const std::u16string&, const std::vector<std::u16string>&);
// An operation that does not look at who asks.
template <HandlerResult (*F)(SubmissionState&, const std::vector<std::u16string>&)>
HandlerResult AnyUser(SubmissionState& state, const std::u16string&, const std::vector<std::u16string>& in) {
  // Drops the user so these operations share the table's signature.
  return F(state, in);
}

const std::map<std::u16string, Operation>& Operations() {
  // Built once on first use; ReadBE and Confirm take the user directly.
  static const std::map<std::u16string, Operation> operations = {
      {u"UlvoGIUWR.CoverNote.ReadSubmissionBE", ReadBE},
      {u"UlvoGIUWR.CoverNote.ConfirmSubmission", Confirm},
      {u"UlvoGIUWR.CoverNote.ReadSubmissionEx", AnyUser<ReadEx>},
      {u"UlvoGIUWR.CoverNote.BrowseSubmissionAuth", AnyUser<BrowseAuth>},
      {u"UlvoGIUWR.CoverNote.ExportTransaction", AnyUser<Export>},
      {u"UlvoGIUWR.CoverNote.BrowseOSSubmission", AnyUser<BrowseOutstanding>},
      {u"UlvoGIUWR.CoverNote.WriteSubmission", AnyUser<WriteNew>},
      {u"UlvoGIUWR.CoverNote.ReadSubmission", AnyUser<ReadOne>},
      {u"UlvoGIUWR.CoverNote.BrowseSubmission", AnyUser<BrowseConfirmed>},
      {u"UlvoGIUWR.CoverNote.UploadSubmission", AnyUser<Upload>},
  };
  return operations;
}

// Kept out of the table because its input is the raw statement, never split into parameters.
constexpr char16_t kSqlAppId[] = u"DazoRodazaded.Maintenance.ExecuteSQLStmt";

}  // namespace

void SubmissionState::QueueError(const std::u16string& appId, std::int32_t error) {
  std::lock_guard lock(mutex_);
  // Errors queue per AppID and come out first in, first out.
  queued_[appId].push_back(error);
}

std::optional<std::int32_t> SubmissionState::TakeQueued(const std::u16string& appId) {
  std::lock_guard lock(mutex_);
  auto it = queued_.find(appId);
  // An empty queue answers nullopt and its entry stays in the map.
  if (it == queued_.end() || it->second.empty()) return std::nullopt;
  std::int32_t error = it->second.front();
  it->second.pop_front();
  return error;
}

// Fields 3 to 13, alike in the read and the list: the cover notes' dates, numbers, vehicles,
// premiums, commissions and amounts, then the payments' modes, banks, cheques and amounts.
static void PutNoteAndPaymentLists(const Submission& s, std::vector<std::u16string>& f) {
  using N = SubmittedCoverNote;
  using P = SubmittedPayment;
  // Filled alike by both layouts, so the two records agree on these slots.
  f[3] = List(s.coverNotes, &N::date);
  f[4] = List(s.coverNotes, &N::number);
  f[5] = List(s.coverNotes, &N::vehicle);
  f[6] = List(s.coverNotes, &N::totalPremium);
  f[7] = List(s.coverNotes, &N::commission);
  f[8] = List(s.coverNotes, &N::amount);
  f[9] = List(s.payments, &P::mode);
  f[10] = List(s.payments, &P::bank);
  f[11] = List(s.payments, &P::chequeNumber);
  f[12] = List(s.payments, &P::chequeDate);
  f[13] = List(s.payments, &P::amount);
}

std::u16string SubmissionReadRecord(const Submission& s) {
  // Slots 15 to 23, 27, 29 and 30 are never filled and stay empty.
  std::vector<std::u16string> f(kReadFields);
  using N = SubmittedCoverNote;
  using P = SubmittedPayment;
  f[0] = s.stamp;
  f[1] = s.agent;
  f[2] = s.date;
  PutNoteAndPaymentLists(s, f);
  f[14] = List(s.payments, &P::remark);
  f[24] = s.authNumber;
  f[25] = s.authBy;
  f[26] = s.authDate;
  f[28] = List(s.coverNotes, &N::otc);
  f[31] = List(s.coverNotes, &N::gstPremium);
  f[32] = List(s.coverNotes, &N::gstCommission);
  return JoinText(f, kField);
}

std::u16string SubmissionListRecord(const Submission& s) {
  // Slots 20 to 23 and 25 to 28 stay empty; date and agent sit in the opposite order from the read
  // record.
  std::vector<std::u16string> f(kListFields);
  using N = SubmittedCoverNote;
  f[0] = s.stamp;
  f[1] = s.date;
  f[2] = s.agent;
  PutNoteAndPaymentLists(s, f);
  f[14] = JoinText(s.remarks, kItem);
  f[15] = List(s.coverNotes, &N::status);
  f[16] = List(s.coverNotes, &N::serviceTax);
  f[17] = List(s.coverNotes, &N::stampDuty);
  f[18] = s.approvalId;
  f[19] = s.approvalIdOther;
  f[24] = List(s.coverNotes, &N::payable);
  f[29] = s.authNumber;
  f[30] = s.authBy;
  f[31] = s.authDate;
  f[32] = List(s.coverNotes, &N::otc);
  f[33] = List(s.coverNotes, &N::classCode);
  f[34] = List(s.coverNotes, &N::tranType);
  f[35] = List(s.coverNotes, &N::gstPremium);
  f[36] = List(s.coverNotes, &N::gstCommission);
  f[37] = s.gstRegNo;
  return JoinText(f, kField);
}

HandlerResult RunSubmission(SubmissionState& state, const std::u16string& userId, const std::u16string& appId,
                            const std::u16string& input) {
  // A queued error is taken before the AppID is checked, even for an AppID no operation answers.
  if (auto queued = state.TakeQueued(appId)) return {*queued, u""};
  if (appId == kSqlAppId) return Sql(state, input);
  auto it = Operations().find(appId);
  if (it == Operations().end()) return {kUnknown, u""};
  return it->second(state, userId, SplitText(input, kParam));
}

std::shared_ptr<SubmissionState> InstallSubmissionHandlers(InsurerServer& server, std::shared_ptr<AgentStore> agents,
                                                           std::shared_ptr<GlbDlgsHandlers> dialogs,
                                                           std::shared_ptr<SubmissionStore> store,
                                                           std::shared_ptr<CoverNoteStore> coverNotes) {
  auto state = std::make_shared<SubmissionState>();
  state->coverNotes = std::move(coverNotes);
  state->agents = std::move(agents);
  state->dialogs = std::move(dialogs);
  // Without a store, a new one is filled with the fixture submissions.
  if (!store) {
    store = std::make_shared<SubmissionStore>();
    for (auto& submission : FixtureSubmissions()) store->Put(std::move(submission));
  }
  state->store = std::move(store);
  // The SQL AppID and each table AppID get a handler; every handler shares the one state and
  // captures its own AppID.
  std::vector<std::u16string> appIds = {kSqlAppId};
  for (const auto& [appId, operation] : Operations()) appIds.push_back(appId);
  for (const auto& appId : appIds) {
    server.SetHandler(appId, [state, appId](const std::u16string& userId, const std::u16string& input) {
      return RunSubmission(*state, userId, appId, input);
    });
  }
  return state;
}

}  // namespace pelmar::peers
