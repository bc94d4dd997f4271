/*
 * Holds code tables described by CodeTableRule entries and serves read, write, delete and browse
 * on them through Run. Each table maps a code to a Stored entry holding the code, an optional time
 * stamp and the fields after position 0. Incoming rows are padded to the rule's width. In stamped
 * tables each stored row gets a fresh stamp from NextStamp, and Write and Delete succeed only when
 * given the row's current stamp. One mutex guards the tables, the last stamp and the
 * per-application queues of statuses fed by FailNext and drained by TakeFailure.
 */
#include "peers/insurer/stores/code_table_store.h"

#include <algorithm>

#include "peers/insurer/stores/motor_cover.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {

namespace {

// Wire separators: between the fields of a record, between the code and record of a write or
// delete, and between the rows of a browse.
constexpr char16_t kField[] = u"\uFFFE";
constexpr char16_t kParam[] = u"\uFFFB";
constexpr char16_t kRecord[] = u"\uFFFF";
// One second as a fraction of a day, the unit of the date value vb::Now returns.
constexpr double kOneSecond = 1.0 / 86400.0;

// A stamp is the date followed by 12-hour time to the second. Two stamps in the same second would
// format alike, which is why NextStamp spaces them at least a second apart.
std::u16string StampText(double date) {
  const Variant value = Variant::Date(date);
  return vb::Format(value, u"dd-MMM-yyyy") + u" " + vb::Format(value, u"hh:mm:ss AM/PM");
}

// Split without the legacy rule: "" is one empty piece.
std::vector<std::u16string> Pieces(const std::u16string& text, std::u16string_view separator) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  // A trailing separator yields a trailing empty piece as well: "a" separator "b" separator gives
  // "a", "b" and "".
  for (;;) {
    std::size_t at = text.find(separator, start);
    if (at == std::u16string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

// Inverse of Pieces for the same separator: nothing before the first item or after the last, and
// an empty vector gives "".
std::u16string Join(const std::vector<std::u16string>& items, std::u16string_view separator) {
  std::u16string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) text += separator;
    text += items[i];
  }
  return text;
}

CodeTableRow Row(std::u16string code, std::vector<std::u16string> fields) { return {std::move(code), std::move(fields)}; }

// A row of the table's width, or of its width without detail fields.
bool Fits(const CodeTableRule& rule, const CodeTableRow& row) {
  // Widths count position 0 (code or stamp), hence the + 1. A noDetailWidth of 0 means the table
  // has no short form. For example, Source has width 6, so its rows need 5 fields.
  return row.fields.size() + 1 == rule.width || (rule.noDetailWidth && row.fields.size() + 1 == rule.noDetailWidth);
}

// Extends a short-form row with empty fields up to width - 1; Fits has already ruled out any other
// length.
std::vector<std::u16string> Padded(const CodeTableRule& rule, const CodeTableRow& row) {
  std::vector<std::u16string> fields = row.fields;
  fields.resize(rule.width - 1);
  return fields;
}

// The covers of motor_cover.h, each with its English text.
std::vector<CodeTableRow> MotorCoverRows() {
  std::vector<CodeTableRow> rows;
  for (const MotorCover& cover : FixtureMotorCovers()) rows.push_back(Row(cover.code, {cover.english}));
  return rows;
}

}  // namespace

// Each rule names a table and its width counting position 0, followed by its flags and field
// positions in CodeTableRule's member order. A row of a width-2 table therefore carries one field.
std::vector<CodeTableRule> CodeMasterTableRules() {
  std::vector<CodeTableRule> rules;
  for (const char16_t* table : {u"AgentType", u"ClassType", u"Industry", u"MotorCover", u"SourceGroup", u"VehicleBody",
                                u"VehicleMake", u"VehicleUOM"})
    rules.push_back({table, 2, true});
  rules.push_back({u"Source", 6, true});
  rules.push_back({u"Designation", 3, true, true});
  rules.push_back({u"Mortgagee", 6, true, true});
  rules.push_back({u"Postal", 4, true, true});
  rules.push_back({u"ClassGroup", 3, false, true, 1, true});
  rules.push_back({u"GLClassGroup", 2, false, true});
  rules.push_back({u"Region", 3, false, true, 0, true});
  rules.push_back({u"MotorExtendedCover", 9, false, true, 1, true, 4});
  rules.push_back({u"ShortPeriod", 4, false, true, 0, true, 2});
  rules.push_back({u"VehicleModel", kVehicleModelWidth, true, false, 1, false, 0, 1});
  rules.push_back({u"PIAMVehicleMake", 2, true});
  rules.push_back({u"PIAMVehicleModel", 3, true, false, 1, false, 0, 0, 2});
  return rules;
}

std::vector<CodeTableRule> FrontEndListTableRules() {
  // "State": description and region (the state page's record; a record without the region is
  // taken with an empty one), listed as code and description; keyed by the code read and browsed
  // by a code prefix like the state page's other tables.
  return {{u"Branch", kBranchWidth, true, false, 1, false, 2},
          {u"Class", 8, true, true, 1},
          {u"State", 3, false, true, 1, true, 2, 0, 0, true}};
}

// Master tables come first, and Rule returns the first rule whose name matches, so a master rule
// would shadow a front-end rule of the same name.
std::vector<CodeTableRule> CodeTableRules() {
  std::vector<CodeTableRule> rules = CodeMasterTableRules();
  for (CodeTableRule& rule : FrontEndListTableRules()) rules.push_back(std::move(rule));
  return rules;
}

// Seed rows by table; each Row holds a code and the fields after position 0. The constructor
// passes them through Put, which drops rows of the wrong width and tables without a rule.
std::map<std::u16string, std::vector<CodeTableRow>> FixtureCodeTables() {
  return {
      {u"AgentType", {Row(u"A", {u"AGENT"}), Row(u"B", {u"BROKER"}), Row(u"H", {u"HEAD OFFICE"})}},
      {u"ClassType", {Row(u"P", {u"PRIVATE"}), Row(u"M", {u"MOTORCYCLE"}), Row(u"C", {u"COMMERCIAL"})}},
      {u"Industry", {Row(u"I01", {u"MANUFACTURING"}), Row(u"I02", {u"RETAIL"}), Row(u"I03", {u"CONSTRUCTION"})}},
      {u"MotorCover", MotorCoverRows()},
      {u"SourceGroup", {Row(u"SG1", {u"DIRECT"}), Row(u"SG2", {u"BROKER"}), Row(u"SG3", {u"BANCASSURANCE"})}},
      {u"VehicleBody", {Row(u"SAL", {u"SALOON"}), Row(u"MPV", {u"MULTI PURPOSE"}), Row(u"LOR", {u"LORRY"})}},
      {u"VehicleMake", {Row(u"PRO", {u"PROTON"}), Row(u"PER", {u"PERODUA"}), Row(u"HON", {u"HONDA"})}},
      {u"VehicleUOM", {Row(u"CC", {u"CUBIC CAPACITY"}), Row(u"T", {u"TONNAGE"}), Row(u"S", {u"SEATS"})}},
      // "AG" is the source of the agents the stand-in holds.
      {u"Source", {Row(u"AG", {u"AGENCY", u"AGENCY", u"SG2", u"1", u"0"}),
                   Row(u"S01", {u"WALK IN", u"DIRECT", u"SG1", u"1", u"0"}),
                   Row(u"S02", {u"AGENCY FORCE", u"AGENCY", u"SG2", u"1", u"1"})}},
      {u"Branch", {Row(u"KL", {u"Kuala Lumpur", u"Menara Satu\r\nJalan Dua", u"50000", u"03-2000 0000", u"03-2000 0001", u"KL"}),
                   Row(u"PG", {u"Penang", u"Wisma Tiga\r\nLebuh Empat", u"10000", u"04-2000 0000", u"04-2000 0001", u"PG"})}},
      {u"Class", {Row(u"PC01", {u"Private car", u"PC", u"GL1", u"100.00", u"10.00", u"10", u"False"}),
                  Row(u"MC01", {u"Motorcycle", u"MC", u"GL1", u"50.00", u"5.00", u"10", u"False"}),
                  Row(u"CV01", {u"Goods vehicle", u"CV", u"GL2", u"200.00", u"20.00", u"12.5", u"True"})}},
      {u"ClassGroup", {Row(u"CV", {u"COMMERCIAL VEHICLE", u"C"}), Row(u"MC", {u"MOTORCYCLE", u"M"}),
                       Row(u"PC", {u"PRIVATE CAR", u"P"})}},
      {u"Region", {Row(u"W1", {u"PENINSULAR", u"W"}), Row(u"E1", {u"BORNEO", u"E"})}},
      // The windscreen's rate row under the default cover of motor_cover.h.
      {u"MotorExtendedCover",
       {Row(u"WS", {u"WINDSCREEN", u"F", u"PC01", DefaultCoverCode(), u"10", u"100.00", u"50.00", u""})}},
      {u"ShortPeriod", {Row(u"P", {u"1\uFFFD3", u"M\uFFFDM", u"25\uFFFD50"})}},
      {u"PIAMVehicleMake", {Row(u"PM01", {u"PROTON"}), Row(u"PM02", {u"PERODUA"}), Row(u"PM03", {u"HONDA"})}},
      {u"PIAMVehicleModel", {Row(u"PM0101", {u"SAGA", u"PM01"}), Row(u"PM0102", {u"PERSONA", u"PM01"}),
                             Row(u"PM0201", {u"MYVI", u"PM02"})}},
      {u"GLClassGroup", {Row(u"GL1", {u"MOTOR PRIVATE"}), Row(u"GL2", {u"MOTOR COMMERCIAL"})}},
      {u"Designation", {Row(u"MGR", {u"MANAGER", u"M"}), Row(u"CLK", {u"CLERK", u"S"})}},
      // The mortgagees are also the cover-note screen's list ("DazoRodazaded.Find.Browse" "1").
      {u"Mortgagee", {Row(u"MBB", {u"Maybank Berhad", u"MENARA MAYBANK\r\n100 JALAN TUN PERAK", u"50450",
                                   u"KUALA LUMPUR", u"14"}),
                      Row(u"PBB", {u"Public Bank Berhad", u"MENARA PUBLIC BANK", u"50450", u"KUALA LUMPUR", u"14"})}},
      // The states of the postcodes (14, 07, 01) and of the cover-note screen's list (01, 10, 14).
      {u"State", {Row(u"01", {u"JOHOR", u"W1"}), Row(u"07", {u"PULAU PINANG", u"W1"}), Row(u"10", {u"SELANGOR", u"W1"}),
                  Row(u"14", {u"WILAYAH PERSEKUTUAN", u"W1"})}},
  };
}

// An empty table is created for every rule first, so Rows and Count see every ruled table even
// without seeds. Each seed row then goes through Put, which assigns stamps in seed order.
CodeTableStore::CodeTableStore(std::vector<CodeTableRule> rules,
                               const std::map<std::u16string, std::vector<CodeTableRow>>& seeds)
    : rules_(std::move(rules)) {
  for (const CodeTableRule& rule : rules_) tables_[rule.table];
  for (const auto& [table, rows] : seeds)
    for (const CodeTableRow& row : rows) Put(table, row);
}

// Linear search in rule order, returning a pointer into rules_, or nullptr for a table no rule
// names.
const CodeTableRule* CodeTableStore::Rule(const std::u16string& table) const {
  for (const CodeTableRule& rule : rules_)
    if (rule.table == table) return &rule;
  return nullptr;
}

// Callers hold mutex_. The first stamp is the current time; each later one is now or one second
// past the last, whichever is later. Stamps therefore keep increasing when calls outrun the clock
// or the clock goes back: three Puts at the same instant T get T, T + 1 s and T + 2 s.
std::u16string CodeTableStore::NextStamp() {
  double now = vb::Now();
  lastStamp_ = lastStamp_ == 0 ? now : std::max(now, lastStamp_ + kOneSecond);
  return StampText(lastStamp_);
}

// The rule lookup and width check run before the lock. A row whose code is already stored replaces
// it and gets a new stamp.
bool CodeTableStore::Put(const std::u16string& table, const CodeTableRow& row) {
  const CodeTableRule* rule = Rule(table);
  if (!rule || !Fits(*rule, row)) return false;
  std::lock_guard lock(mutex_);
  tables_[table][row.code] = Stored{row.code, rule->stamped ? NextStamp() : std::u16string(), Padded(*rule, row)};
  return true;
}

// Every row is checked before anything changes, so one bad row leaves the table as it was. For
// duplicated codes the last row wins.
bool CodeTableStore::Replace(const std::u16string& table, const std::vector<CodeTableRow>& rows) {
  const CodeTableRule* rule = Rule(table);
  if (!rule) return false;
  for (const CodeTableRow& row : rows)
    if (!Fits(*rule, row)) return false;
  std::lock_guard lock(mutex_);
  Table& stored = tables_[table];
  stored.clear();
  for (const CodeTableRow& row : rows)
    stored[row.code] = Stored{row.code, rule->stamped ? NextStamp() : std::u16string(), Padded(*rule, row)};
  return true;
}

// Rows come back in code order without their stamps; a table that does not exist gives an empty
// vector.
std::vector<CodeTableRow> CodeTableStore::Rows(const std::u16string& table) const {
  std::lock_guard lock(mutex_);
  std::vector<CodeTableRow> rows;
  auto t = tables_.find(table);
  if (t == tables_.end()) return rows;
  for (const auto& [key, stored] : t->second) rows.push_back({stored.code, stored.fields});
  return rows;
}

// Stamp first, then the fields, which is the layout of a Read for a table not keyed by code. The
// stamp is empty for an unstamped table.
std::optional<std::vector<std::u16string>> CodeTableStore::Record(const std::u16string& table,
                                                                  const std::u16string& code) const {
  std::lock_guard lock(mutex_);
  auto t = tables_.find(table);
  if (t == tables_.end()) return std::nullopt;
  auto it = t->second.find(code);
  if (it == t->second.end()) return std::nullopt;
  std::vector<std::u16string> record{it->second.stamp};
  record.insert(record.end(), it->second.fields.begin(), it->second.fields.end());
  return record;
}

std::size_t CodeTableStore::Count(const std::u16string& table) const {
  std::lock_guard lock(mutex_);
  auto t = tables_.find(table);
  return t == tables_.end() ? 0 : t->second.size();
}

// Queues a status per application id; any number can be queued.
void CodeTableStore::FailNext(const std::u16string& appId, std::int32_t status) {
  std::lock_guard lock(mutex_);
  failures_[appId].push_back(status);
}

// Returns queued statuses first in, first out, one per call, and nullopt once the queue for that
// id is empty.
std::optional<std::int32_t> CodeTableStore::TakeFailure(const std::u16string& appId) {
  std::lock_guard lock(mutex_);
  auto it = failures_.find(appId);
  if (it == failures_.end() || it->second.empty()) return std::nullopt;
  std::int32_t status = it->second.front();
  it->second.erase(it->second.begin());
  return status;
}

// An unknown table is bad input. The lock is taken here for the whole operation, so Read, Write,
// Delete and Browse, and NextStamp inside Write, work on the maps without locking again.
HandlerResult CodeTableStore::Run(CodeTableOperation operation, const std::u16string& table,
                                  const std::u16string& input) {
  const CodeTableRule* rule = Rule(table);
  if (!rule) return {kCodeTableBadInput, u""};
  std::lock_guard lock(mutex_);
  switch (operation) {
    case CodeTableOperation::Read: return Read(*rule, input);
    case CodeTableOperation::Write: return Write(*rule, input);
    case CodeTableOperation::Delete: return Delete(*rule, input);
    case CodeTableOperation::Browse: return Browse(*rule, input);
  }
  // Reached only for an operation value outside the four cases.
  return {kCodeTableBadInput, u""};
}

// The input is the code, matched exactly. Field 0 of the reply is the code for a table keyed by
// code, and the stamp otherwise (empty when unstamped).
HandlerResult CodeTableStore::Read(const CodeTableRule& rule, const std::u16string& input) {
  const Table& table = tables_[rule.table];
  auto it = table.find(input);
  if (it == table.end()) return {kCodeTableNotFound, u""};
  std::vector<std::u16string> record{rule.keyedByCode ? it->second.code : it->second.stamp};
  record.insert(record.end(), it->second.fields.begin(), it->second.fields.end());
  return {0, Join(record, kField)};
}

HandlerResult CodeTableStore::Write(const CodeTableRule& rule, const std::u16string& input) {
  // The input is the code, then U+FFFB, then the record split on U+FFFE. Field 0 of the record is
  // the key read or the stamp, and the stored fields follow it.
  std::vector<std::u16string> parts = Pieces(input, kParam);
  if (parts.size() != 2 || parts[0].empty()) return {kCodeTableBadInput, u""};
  std::vector<std::u16string> record = Pieces(parts[1], kField);
  // A short record of noDetailWidth fields is padded to full width when its last field is empty,
  // when the table is not keyed by code, or when the rule accepts the short form as whole. Any
  // other length is bad input.
  if (rule.noDetailWidth && record.size() == rule.noDetailWidth &&
      (record.back().empty() || !rule.keyedByCode || rule.shortFormIsWhole))
    record.resize(rule.width);
  if (record.size() != rule.width) return {kCodeTableBadInput, u""};
  Table& table = tables_[rule.table];
  const std::u16string& code = parts[0];
  auto it = table.find(code);
  // In a table keyed by code, an empty field 0 means a new row, so the code must not be stored
  // yet. A non-empty field 0 must name a stored row. Field 0 is then set to the stored code, or to
  // the new code.
  if (rule.keyedByCode) {
    const std::u16string& read = record[0];
    if (read.empty() ? it != table.end() : table.find(read) == table.end()) return {kCodeTableNotFound, u""};
    record[0] = it == table.end() ? code : it->second.code;
  }
  // In a stamped table, an empty field 0 asks for a new row and fails if the code is taken.
  // Otherwise it must equal the row's current stamp, so a write based on an older read answers not
  // found.
  if (rule.stamped) {
    const std::u16string& stamp = record[0];
    if (stamp.empty() ? it != table.end() : (it == table.end() || it->second.stamp != stamp))
      return {kCodeTableNotFound, u""};
  }
  // An existing row keeps its stored code, and every field after position 0 is stored.
  Stored stored{it == table.end() ? code : it->second.code, rule.stamped ? NextStamp() : std::u16string(),
                std::vector<std::u16string>(record.begin() + 1, record.end())};
  // For a table not keyed by code, the echoed record carries the new stamp, which the caller needs
  // for its next write; unstamped, that field becomes empty.
  if (!rule.keyedByCode) record[0] = stored.stamp;
  table[code] = std::move(stored);
  return {0, Join(record, kField)};
}

HandlerResult CodeTableStore::Delete(const CodeTableRule& rule, const std::u16string& input) {
  std::vector<std::u16string> parts = Pieces(input, kParam);
  if (parts.size() != 2) return {kCodeTableBadInput, u""};
  Table& table = tables_[rule.table];
  auto it = table.find(parts[0]);
  // The stamp alone, or a whole record whose field 0 is the stamp.
  const std::u16string stamp = parts[1].substr(0, parts[1].find(kField));
  // The stamp is field 0 of parts[1], or the whole of it when it holds no field separator.
  // Unstamped tables delete by code alone; stamped ones need the current stamp.
  if (it == table.end() || (rule.stamped && it->second.stamp != stamp)) return {kCodeTableNotFound, u""};
  table.erase(it);
  return {0, u""};
}

// Each filter compares in upper case and applies only when its rule setting is non-zero: a code
// prefix, the input contained in a keyword field, or a field equal to the input. An empty input
// passes the prefix and keyword tests. Each row is the code plus browseFields fields (all fields
// when 0), and no match answers not found.
HandlerResult CodeTableStore::Browse(const CodeTableRule& rule, const std::u16string& input) {
  const Table& table = tables_[rule.table];
  std::vector<std::u16string> rows;
  const std::u16string wanted = vb::UCase(input);
  // A record's field by its position (0 the stamp).
  auto field = [](const Stored& stored, std::size_t position) {
    // Position 0, or one past the stored fields, gives empty text, so a match on such a field
    // passes only an empty input.
    return position && position <= stored.fields.size() ? vb::UCase(stored.fields[position - 1]) : std::u16string();
  };
  for (const auto& [key, stored] : table) {
    if (rule.browseByPrefix && !vb::UCase(stored.code).starts_with(wanted)) continue;
    if (rule.browseKeywordField && field(stored, rule.browseKeywordField).find(wanted) == std::u16string::npos) continue;
    if (rule.browseMatchField && field(stored, rule.browseMatchField) != wanted) continue;
    std::vector<std::u16string> row{stored.code};
    // min keeps the listed count within the stored fields when browseFields exceeds them.
    const std::size_t listed = rule.browseFields ? std::min(rule.browseFields, stored.fields.size()) : stored.fields.size();
    row.insert(row.end(), stored.fields.begin(), stored.fields.begin() + static_cast<std::ptrdiff_t>(listed));
    rows.push_back(Join(row, kField));
  }
  if (rows.empty()) return {kCodeTableNotFound, u""};
  return {0, Join(rows, kRecord)};
}

}  // namespace pelmar::peers
