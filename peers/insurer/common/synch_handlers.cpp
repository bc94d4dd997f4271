/*
 * Answers synchronisation requests from a SynchFixture held in a SynchStandIn, with row layouts
 * taken from the local schema SQL. That SQL is parsed once into column lists, which FixtureRow
 * uses to place named values. Each handler method takes the one mutex and first returns any
 * failure number the fixture sets for its AppID. It then reads the input's fields by the parameter
 * separator and joins rows with the field, record, U+FFEF and U+FFFA separators. CNoteSync and
 * LogError record what the client sends; LoggedErrors and Acknowledgements return copies of those
 * records.
 */
#include "peers/insurer/common/synch_handlers.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "client/records/schema.h"
#include "client/text/delimited.h"
#include "platform/automation/ustring.h"

namespace pelmar::peers {
namespace {

constexpr char16_t kSynchRecord = 0xFFEF;
constexpr char16_t kSynchPart = 0xFFFA;
constexpr std::u16string_view kCursorPrefix = u"R";

using Columns = std::map<std::u16string, std::vector<std::u16string>, LessNoCase>;

// Leading spaces, tabs and CRs are dropped; trailing ones are dropped along with commas. For
// example, "  [Name] TEXT," becomes "[Name] TEXT". An all-blank line gives empty text.
std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r,");
  return std::string(s.substr(first, last - first + 1));
}

// "[Policy]" gives u"Policy"; a name without both brackets is kept as it is.
std::u16string Unbracket(const std::string& name) {
  std::string n = name;
  if (n.size() >= 2 && n.front() == '[' && n.back() == ']') n = n.substr(1, n.size() - 2);
  return FromUtf8(n);
}

// The column lists of every table of the local schema, read from its CREATE TABLE statements.
const Columns& SchemaColumns() {
  // Built on first use by a function-local static, whose initialisation C++ runs only once even
  // across threads.
  static const Columns columns = [] {
    Columns all;
    const std::string_view sql = client::LocalSchemaSql();
    std::u16string table;
    std::size_t pos = 0;
    while (pos < sql.size()) {
      auto end = sql.find('\n', pos);
      if (end == std::string_view::npos) end = sql.size();
      // A last line with no newline still gets parsed, and pos then passes the end, which ends the
      // loop.
      const std::string line = Trim(sql.substr(pos, end - pos));
      pos = end + 1;
      if (line.rfind("CREATE TABLE ", 0) == 0) {
        const auto open = line.find(" (");
        // "CREATE TABLE [CoverNote] (" yields the text between offset 13 and " (", which is
        // "[CoverNote]" and then "CoverNote". The next line creates the table's entry even before
        // any column is read.
        table = Unbracket(Trim(std::string_view(line).substr(13, open - 13)));
        all[table];
        continue;
      }
      // Lines outside a table, blank lines and "--" comments are skipped.
      if (table.empty() || line.empty() || line.rfind("--", 0) == 0) continue;
      // A line starting with ")" closes the current table, so the lines after it belong to no
      // table until the next CREATE TABLE.
      if (line.rfind(")", 0) == 0) {
        table.clear();
        continue;
      }
      if (line.rfind("PRIMARY KEY", 0) == 0) continue;
      // The column name is the text before the first space: "[PolicyNo] TEXT NOT NULL" gives
      // "PolicyNo".
      all[table].push_back(Unbracket(line.substr(0, line.find(' '))));
    }
    return all;
  }();
  return columns;
}

std::u16string JoinRow(const SynchRow& row) { return JoinText(row, client::FieldSeparator); }

// The record separator goes only between rows, so no rows give empty text.
std::u16string JoinRows(const std::vector<SynchRow>& rows) {
  std::u16string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) text += client::RecordSeparator;
    text += JoinRow(rows[i]);
  }
  return text;
}

std::optional<std::int32_t> FailureOf(const SynchFixture& fixture, std::u16string_view appId) {
  auto it = fixture.failures.find(std::u16string(appId));
  if (it == fixture.failures.end()) return std::nullopt;
  return it->second;
}

// "R25" gives 25. Empty text, a bare "R", a different prefix or any non-digit gives 0, which
// restarts at the first record.
std::size_t CursorPosition(std::u16string_view cursor) {
  if (cursor.size() <= kCursorPrefix.size() || cursor.substr(0, kCursorPrefix.size()) != kCursorPrefix) return 0;
  std::size_t n = 0;
  for (char16_t c : cursor.substr(kCursorPrefix.size())) {
    if (c < u'0' || c > u'9') return 0;
    n = n * 10 + (c - u'0');
  }
  return n;
}

}  // namespace

std::vector<std::u16string> LocalColumns(std::u16string_view table) {
  const auto& all = SchemaColumns();
  auto it = all.find(table);
  // The caller gets a copy of the column list.
  return it == all.end() ? std::vector<std::u16string>{} : it->second;
}

SynchRow FixtureRow(std::u16string_view table,
                    std::initializer_list<std::pair<std::u16string_view, std::u16string>> values) {
  const auto columns = LocalColumns(table);
  if (columns.empty()) throw std::invalid_argument("no such table in the local schema: " + ToUtf8(table));
  // The row has one field fewer than the table has columns: a 5-column table gives 4 fields, all
  // empty.
  SynchRow row(columns.size() - 1);
  for (const auto& [name, value] : values) {
    std::size_t j = 0;
    while (j + 1 < columns.size() && !EqualsNoCase(columns[j], name)) ++j;
    // The search stops before the last column, so naming that column also throws. Naming a column
    // twice keeps the later value.
    if (j + 1 >= columns.size()) throw std::invalid_argument("no such column: " + ToUtf8(name));
    row[j] = value;
  }
  return row;
}

std::vector<LoggedError> SynchStandIn::LoggedErrors() const {
  std::lock_guard lock(mutex_);
  return logged_;
}

std::vector<std::u16string> SynchStandIn::Acknowledgements() const {
  std::lock_guard lock(mutex_);
  return acknowledgements_;
}

void SynchStandIn::ClearReports() {
  std::lock_guard lock(mutex_);
  logged_.clear();
  acknowledgements_.clear();
}

// Empty text in field 1 starts at the first block. A named table moves to the block after it, or
// to the same block when repeatReferenceTable is set. An unknown name counts as past the end. With
// blocks A and B, "B" gives index 2. That wraps to A under referenceRing; otherwise the answer is
// only the parameter separator.
HandlerResult SynchStandIn::ReferenceSync(const std::u16string& input) const {
  std::lock_guard lock(mutex_);
  if (auto e = FailureOf(fixture_, kReferenceSyncAppId)) return {*e, {}};
  const std::u16string last = client::GetField(input, client::ParamSeparator, 1);
  const auto& blocks = fixture_.reference;
  std::size_t next = 0;
  if (!last.empty()) {
    next = blocks.size();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (EqualsNoCase(blocks[i].table, last)) {
        next = fixture_.repeatReferenceTable ? i : i + 1;
        break;
      }
    }
  }
  if (next >= blocks.size() && fixture_.referenceRing) next = 0;
  if (next >= blocks.size()) return {0, std::u16string(client::ParamSeparator)};
  const ReferenceBlock& block = blocks[next];
  std::u16string answer = block.table + std::u16string(client::ParamSeparator) + JoinRows(block.rows);
  if (!block.deletedKeys.empty()) answer += kSynchRecord + JoinRows(block.deletedKeys);
  return {0, answer};
}

// Input with a token only records the acknowledgement and answers empty text. Input without one
// receives every cover note after the token. Each row is copied, so the fixture's rows keep their
// own length.
HandlerResult SynchStandIn::CNoteSync(const std::u16string& input) {
  std::lock_guard lock(mutex_);
  if (auto e = FailureOf(fixture_, kCNoteSyncAppId)) return {*e, {}};
  const std::u16string token = client::GetField(input, client::ParamSeparator, 1);
  if (!token.empty()) {
    acknowledgements_.push_back(token);
    return {0, {}};
  }
  std::u16string rows;
  for (std::size_t i = 0; i < fixture_.coverNotes.size(); ++i) {
    if (i) rows += client::RecordSeparator;
    SynchRow wire = fixture_.coverNotes[i];
    // Four fields the server adds for its own use: delivery flag, branch, batch and sequence.
    for (const char16_t* extra : {u"D", u"HQ", u"B1", u"S1"}) wire.push_back(extra);
    rows += JoinRow(wire);
  }
  return {0, fixture_.coverNoteToken + std::u16string(client::ParamSeparator) + rows};
}

namespace {

// At least the length of the page of records [first, end), so that the page is written without
// being moved.
std::size_t PageRoom(const std::vector<DownloadRecord>& records, std::size_t first, std::size_t end) {
  // Each record gets 2 separators, the prefix and 20 digits, enough for any 64-bit index. Each
  // value adds 1 for its separator and each part adds 1 for its marker.
  constexpr std::size_t kCursorDigits = 20;
  std::size_t room = 0;
  for (std::size_t i = first; i < end; ++i) {
    room += 2 + kCursorPrefix.size() + kCursorDigits;
    for (const auto& value : records[i].main) room += value.size() + 1;
    for (const auto& part : records[i].parts) {
      room += 1;
      for (const auto& row : part) {
        for (const auto& value : row) room += value.size() + 1;
      }
    }
  }
  return room;
}

}  // namespace

HandlerResult SynchStandIn::Download(const std::u16string& appId, const std::u16string& input) const {
  std::lock_guard lock(mutex_);
  if (auto e = FailureOf(fixture_, appId)) return {*e, {}};
  auto it = fixture_.downloads.find(appId);
  if (it == fixture_.downloads.end()) return {0, {}};
  const auto& records = it->second;
  const bool withCursor = !fixture_.withoutCursor.count(appId);
  // Cursor "Rn" means n records were sent, so the page starts at index n. With pageSize 100 and
  // 250 records, "" gives 0–99 and "R200" gives 200–249. "R250" gives an empty page, or index 0
  // under pageRing. A pageSize of 0 acts as 1.
  std::size_t first = CursorPosition(client::GetField(input, client::ParamSeparator, 1));
  if (first >= records.size() && fixture_.pageRing.count(appId)) first = 0;
  const std::size_t end = std::min(records.size(), first + std::max<std::size_t>(fixture_.pageSize, 1));
  std::u16string page;
  page.reserve(PageRoom(records, first, end));
  for (std::size_t i = first; i < end; ++i) {
    const DownloadRecord& record = records[i];
    if (i != first) page += kSynchRecord;
    // A nonempty main row always ends with a field separator. The cursor i+1 fills the last field
    // only when cursors are on. A record with an empty main row carries no cursor.
    if (!record.main.empty()) {
      page += JoinRow(record.main);
      page += client::FieldSeparator;
      if (withCursor) {
        page += kCursorPrefix;
        page += ToText(static_cast<long long>(i + 1));
      }
    }
    // Each of the three parts gets its marker, even when empty.
    for (const auto& part : record.parts) {
      page += kSynchPart;
      page += JoinRows(part);
    }
  }
  return {0, std::move(page)};
}

HandlerResult SynchStandIn::LogError(const std::u16string& input) {
  std::lock_guard lock(mutex_);
  if (auto e = FailureOf(fixture_, kLogErrorAppId)) return {*e, {}};
  // The input's fields 0 to 3 are stored as table, key, user id and message.
  logged_.push_back({client::GetField(input, client::ParamSeparator, 0), client::GetField(input, client::ParamSeparator, 1),
                     client::GetField(input, client::ParamSeparator, 2), client::GetField(input, client::ParamSeparator, 3)});
  return {0, {}};
}

void InstallSynchHandlers(InsurerServer& server, std::shared_ptr<SynchStandIn> standIn) {
  server.SetHandler(std::u16string(kReferenceSyncAppId),
                    [standIn](const std::u16string&, const std::u16string& input) { return standIn->ReferenceSync(input); });
  server.SetHandler(std::u16string(kCNoteSyncAppId),
                    [standIn](const std::u16string&, const std::u16string& input) { return standIn->CNoteSync(input); });
  // Each lambda owns its AppID, so Download picks that AppID's failure number, records, page ring
  // and cursor setting.
  for (auto appId : {kMasterPolicySyncAppId, kRenewalSyncAppId, kMotorCNoteSyncAppId, kClaimSummarySyncAppId}) {
    server.SetHandler(std::u16string(appId), [standIn, id = std::u16string(appId)](const std::u16string&,
                                                                                 const std::u16string& input) {
      return standIn->Download(id, input);
    });
  }
  server.SetHandler(std::u16string(kLogErrorAppId),
                    [standIn](const std::u16string&, const std::u16string& input) { return standIn->LogError(input); });
}

}  // namespace pelmar::peers
