#include "client/synch/client_synch.h"

#include <optional>
#include <set>

#include "client/text/datetext.h"
#include "client/text/delimited.h"
#include "platform/automation/codepage.h"
#include "platform/registry/store.h"

namespace pelmar::client {
namespace {

constexpr std::size_t kMaxKeyColumns = 10;
constexpr std::size_t kUserIdBufferSize = 256;
constexpr std::u16string_view kUserTable = u"User";
constexpr std::u16string_view kTimeStampColumn = u"TimeStamp";

// The four downloads of a run, in order.
struct Download {
  std::u16string_view appId;
  std::u16string_view table;
  SynchRecordKind kind;
};
constexpr Download kDownloads[] = {
    {kMasterPolicySyncAppId, u"MotorMasterPolicy", SynchRecordKind::Policy},
    {kRenewalSyncAppId, u"MotorRenewal", SynchRecordKind::Policy},
    {kMotorCNoteSyncAppId, u"MotorCNote", SynchRecordKind::CoverNote},
    {kClaimSummarySyncAppId, u"ClaimSummary", SynchRecordKind::Claim},
};

struct KindLayout {
  std::u16string_view keyColumn;
  bool hasVehicle;
  std::u16string_view children[3];  // the child tables of record parts 1 to 3 ("" for the vehicle part)
};

const KindLayout& LayoutOf(SynchRecordKind kind) {
  static const KindLayout policy{u"PolicyNumber", true, {u"", u"ExtendedCover", u"Driver"}};
  static const KindLayout coverNote{u"CoverNoteNumber", true, {u"", u"ExtendedCover", u"Driver"}};
  static const KindLayout claim{u"ClaimKey", false, {u"Case", u"SP", u"Payment"}};
  switch (kind) {
    case SynchRecordKind::Policy:
      return policy;
    case SynchRecordKind::CoverNote:
      return coverNote;
    case SynchRecordKind::Claim:
      return claim;
  }
  throw ComError(E_INVALIDARG);
}

// A name the local database may take as an identifier: a letter or "_", then letters, digits and
// "_", at most 128 characters.
bool IsPlainName(std::u16string_view name) {
  if (name.empty() || name.size() > 128) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    if (!letter && (i == 0 || c < u'0' || c > u'9')) return false;
  }
  return true;
}

std::u16string Quoted(std::u16string_view name) {
  std::u16string quoted;
  quoted.reserve(name.size() + 2);
  quoted += u'[';
  quoted += name;
  quoted += u']';
  return quoted;
}

// The fields of a delimited text; the empty text has none.
std::vector<std::u16string> Split(std::u16string_view text, std::u16string_view separator) {
  if (text.empty()) return {};
  return SplitText(text, separator);
}

const std::u16string& FieldAt(const std::vector<std::u16string>& fields, std::size_t j) {
  static const std::u16string empty;
  return j < fields.size() ? fields[j] : empty;
}

// A decimal text's leading digits (after blanks); 0 when there are none.
std::size_t LeadingNumber(std::u16string_view text) {
  std::size_t i = 0, n = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && n <= 1000000; ++i) n = n * 10 + (text[i] - u'0');
  return n;
}

std::shared_ptr<IClientProxy> CreateClientProxy() {
  try {
    return CreateAs<IClientProxy>(CLSID_ClientProxy);
  } catch (const ComError&) {
    return nullptr;
  }
}

// The statements of a savepoint of one name.
struct SavepointTexts {
  explicit SavepointTexts(std::u16string_view name)
      : take(u"SAVEPOINT " + std::u16string(name)),
        rollback(u"ROLLBACK TO " + std::u16string(name)),
        release(u"RELEASE " + std::u16string(name)) {}
  std::u16string take, rollback, release;
};

const SavepointTexts& PageSavepoint() {
  static const SavepointTexts texts(u"synch_page");
  return texts;
}

const SavepointTexts& RecordSavepoint() {
  static const SavepointTexts texts(u"synch_record");
  return texts;
}

// A unit of work on the local connection: a savepoint that is released on Commit and rolled back
// otherwise. Outside a transaction it is a transaction of its own.
class Savepoint {
 public:
  Savepoint(db::Connection& connection, const SavepointTexts& texts) : connection_(connection), texts_(texts) {
    connection_.Execute(texts_.take, nullptr, db::adExecuteNoRecords);
  }
  ~Savepoint() {
    if (done_) return;
    try {
      connection_.Execute(texts_.rollback, nullptr, db::adExecuteNoRecords);
      connection_.Execute(texts_.release, nullptr, db::adExecuteNoRecords);
    } catch (const ComError&) {
      // The connection reports its own failure to the next statement.
    }
  }
  void Commit() {
    connection_.Execute(texts_.release, nullptr, db::adExecuteNoRecords);
    done_ = true;
  }
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;

 private:
  db::Connection& connection_;
  const SavepointTexts& texts_;
  bool done_ = false;
};

// The pieces of a text between separators, as views into it (the empty text has none).
void SplitInto(std::u16string_view text, char16_t separator, std::vector<std::u16string_view>& pieces) {
  pieces.clear();
  if (text.empty()) return;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::u16string_view::npos) {
      pieces.push_back(text.substr(start));
      return;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::u16string_view ViewAt(const std::vector<std::u16string_view>& pieces, std::size_t j) {
  return j < pieces.size() ? pieces[j] : std::u16string_view();
}

}  // namespace

ClientSynch::ClientSynch() = default;
ClientSynch::~ClientSynch() = default;

// ---- the COM methods

HRESULT ClientSynch::Synchronise(std::int32_t& Error) {
  m_pProxy = CreateClientProxy();
  if (!m_pProxy) {
    Error = kSynchNoProxy;
    return S_OK;
  }
  HRESULT hr = S_OK;
  // The user's last synchronisation date before this run, put back when the run fails: a failed
  // run never counts as a synchronisation.
  std::optional<Variant> previousDate;
  try {
    GetCurrentUserId();
    m_bstrSynchTime = GetNowString();
    // The run's start is stamped before any server call; the reference step may then write the
    // date the server holds for the user.
    {
      CDBRecord user(&m_Connections, kEditionDatabase, u"SELECT * FROM [User] WHERE UserId = ?",
                     {Variant(m_bstrUserId)});
      if (!user.m_pRecordset->Eof()) {
        previousDate = user.m_pRecordset->GetFields()[u"LastSynchDate"].Value();
        user["LastSynchDate"] = m_bstrSynchTime;
        user.m_pRecordset->Update();
      }
    }
    std::int32_t first = 0;
    auto note = [&first](std::int32_t e) {
      if (first == 0) first = e;
    };
    note(SynchReferenceTables());
    note(SynchCoverNotes());
    for (const Download& d : kDownloads) note(DownloadPaged(d.appId, d.table, d.kind));
    Error = first;
  } catch (const ComError& e) {
    hr = e.Error();
    Error = e.Error();
  }
  if (Error != 0 && previousDate) {
    try {
      CDBRecord user(&m_Connections, kEditionDatabase, u"SELECT * FROM [User] WHERE UserId = ?",
                     {Variant(m_bstrUserId)});
      if (!user.m_pRecordset->Eof()) {
        user.m_pRecordset->GetFields()[u"LastSynchDate"].SetValue(*previousDate);
        user.m_pRecordset->Update();
      }
    } catch (const ComError& e) {
      if (hr == S_OK) hr = e.Error();
    }
  }
  m_pProxy.reset();
  adders_.clear();
  rowRecord_.reset();
  texts_.clear();
  tables_.clear();
  return hr;
}

HRESULT ClientSynch::GetLastSynchDateTime(std::u16string& bstrLastSynchDateTime, std::int32_t& Error) {
  m_pProxy = CreateClientProxy();
  if (!m_pProxy) {
    Error = kSynchNoProxy;
    return S_OK;
  }
  HRESULT hr = S_OK;
  try {
    GetCurrentUserId();
    CDBRecord user(&m_Connections, kEditionDatabase, u"SELECT * FROM [User] WHERE UserId = ?", {Variant(m_bstrUserId)},
                   db::adLockReadOnly);
    if (!user.m_pRecordset->Eof()) {
      bstrLastSynchDateTime = user.Get("LastSynchDate");
      Error = 0;
    } else {
      bstrLastSynchDateTime.clear();
      Error = kSynchNoUserRow;
    }
  } catch (const ComError& e) {
    hr = e.Error();
    Error = e.Error();
  }
  m_pProxy.reset();
  return hr;
}

// ---- helpers

void ClientSynch::GetCurrentUserId() {
  registry::Value value;
  m_bstrUserId.clear();
  if (registry::Current().QueryValueAnsi(registry::Root::LocalMachine, kUserIdKey, kCurrentUserIdValue,
                                         kUserIdBufferSize, &value) != registry::Status::Ok) {
    return;
  }
  std::string text(value.data.begin(), value.data.end());
  const auto nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  m_bstrUserId = FromAnsi(text);
}

std::int32_t ClientSynch::Call(std::u16string_view appId, const std::u16string& input, std::u16string& returnValue) {
  if (!m_pProxy) throw ComError(E_POINTER);
  returnValue.clear();
  return m_pProxy->Execute(std::u16string(appId), input, returnValue);
}

std::int32_t ClientSynch::LogServerError(std::u16string_view table, std::u16string_view key,
                                         std::u16string_view message) {
  std::u16string input(table);
  input += ParamSeparator;
  input += key;
  input += ParamSeparator;
  input += m_bstrUserId;
  input += ParamSeparator;
  input += message;
  std::u16string answer;
  return Call(kLogErrorAppId, input, answer);
}

const ClientSynch::TableInfo* ClientSynch::LocalTable(std::u16string_view name) {
  if (!IsPlainName(name)) return nullptr;
  auto it = tables_.find(name);
  if (it != tables_.end()) return &it->second;
  CDBRecord record(&m_Connections, kEditionDatabase, u"SELECT * FROM " + Quoted(name) + u" WHERE 1 = 0",
                   db::adLockReadOnly);
  TableInfo info;
  info.name = std::u16string(name);
  db::Fields& fields = record.m_pRecordset->GetFields();
  for (std::int32_t j = 0; j < fields.Count(); ++j) {
    const std::u16string& column = fields.Item(j).Name();
    if (!IsPlainName(column)) throw ComError(E_INVALIDARG, u"Column name not usable: " + column);
    info.columns.push_back(column);
  }
  if (info.columns.size() < 2 || !EqualsNoCase(info.columns.back(), kTimeStampColumn)) {
    throw ComError(E_INVALIDARG, u"Table without TimeStamp as its last column: " + info.name);
  }
  return &tables_.emplace(info.name, std::move(info)).first->second;
}

const ClientSynch::TableInfo& ClientSynch::RequireTable(std::u16string_view name) {
  const TableInfo* info = LocalTable(name);
  if (!info) throw ComError(db::DB_E_NOTABLE, u"No such local table: " + std::u16string(name));
  return *info;
}

CDBRecord& ClientSynch::Adder(const TableInfo& child) {
  auto& adder = adders_[child.name];
  if (!adder) {
    adder = std::make_unique<CDBRecord>(&m_Connections, kEditionDatabase,
                                        u"SELECT * FROM " + Quoted(child.name) + u" WHERE 1 = 0");
  }
  return *adder;
}

CDBRecord& ClientSynch::RowRecord() {
  if (!rowRecord_) rowRecord_ = std::make_unique<CDBRecord>(&m_Connections, kEditionDatabase);
  return *rowRecord_;
}

ClientSynch::DownloadTexts& ClientSynch::TextsOf(const TableInfo& main, SynchRecordKind kind) {
  auto [it, added] = texts_.try_emplace({main.name, static_cast<std::int32_t>(kind)});
  DownloadTexts& texts = it->second;
  if (added) {
    texts.keyWhere = Quoted(LayoutOf(kind).keyColumn) + u" = ?";
    texts.selectMain = u"SELECT * FROM " + Quoted(main.name) + u" WHERE " + texts.keyWhere;
  }
  return texts;
}

db::Connection& ClientSynch::LocalConnection(CDBRecord& record) {
  db::Connection* connection = record.GetConnection(&m_Connections);
  if (!connection) throw ComError(E_POINTER);
  return *connection;
}

void ClientSynch::WriteRow(CDBRecord& record, const std::vector<std::u16string>& fields, std::size_t from,
                           std::size_t to) {
  for (std::size_t j = from; j <= to; ++j) record[static_cast<std::int32_t>(j)] = FieldAt(fields, j);
}

void ClientSynch::WriteRow(CDBRecord& record, const std::vector<std::u16string_view>& fields, std::size_t from,
                           std::size_t to) {
  for (std::size_t j = from; j <= to; ++j) record.SetField(static_cast<std::int32_t>(j), ViewAt(fields, j));
}

// ---- reference tables

std::int32_t ClientSynch::SynchReferenceTables() {
  std::u16string table;
  // Every table named so far (in capitals): a server that names one again, at once or after
  // others, would hand its tables round for ever. The step ends there, before that table's block
  // is written a second time; each block written before it was written whole.
  std::set<std::u16string> named;
  bool saved = true;
  for (;;) {
    std::u16string answer;
    const std::int32_t error = Call(kReferenceSyncAppId, m_bstrUserId + std::u16string(ParamSeparator) + table, answer);
    if (error != 0) return error;
    table = GetField(answer, ParamSeparator, 0);
    const std::u16string block = GetField(answer, ParamSeparator, 1);
    if (!table.empty() && !named.insert(ToUpper(table)).second) return kSynchTableRepeated;
    if (!block.empty() && !ApplyReferenceBlock(table, block)) saved = false;
    if (table.empty()) break;
  }
  return saved ? 0 : kSynchRecordsNotSaved;
}

bool ClientSynch::ApplyReferenceBlock(std::u16string_view tableName, std::u16string_view block) {
  CDBRecord record(&m_Connections, kEditionDatabase);
  const std::u16string rowsPart = GetField(block, SynchRecordSeparator, 0);
  const std::u16string deletedPart = GetField(block, SynchRecordSeparator, 1);

  // Only a table of the local list is written, under the name the list gives it.
  record.ReOpen(u"SELECT * FROM SynchClientTable WHERE TableName = ?", {Variant(tableName)}, db::adLockReadOnly);
  if (record.m_pRecordset->Eof()) return true;
  const std::u16string listed = record.Get("TableName");
  const std::size_t keyCount = LeadingNumber(record.Get("KeyCount"));
  if (keyCount == 0) return true;
  // A listed name that is no plain name cannot be a local table.
  const TableInfo* found = LocalTable(listed);
  if (!found) return true;
  const TableInfo& info = *found;
  const std::size_t columns = info.columns.size();
  // The key is at most ten leading columns and leaves room for TimeStamp.
  if (keyCount > kMaxKeyColumns || keyCount > columns - 1) return true;

  std::u16string keyNames;
  std::u16string where;
  for (std::size_t j = 0; j < keyCount; ++j) {
    if (j) {
      keyNames += u";";
      where += u" AND ";
    }
    keyNames += info.columns[j];
    where += Quoted(info.columns[j]) + u" = ?";
  }
  const std::u16string table = Quoted(info.name);
  const bool isUser = EqualsNoCase(info.name, kUserTable);
  bool saved = true;

  for (const std::u16string& row : Split(deletedPart, RecordSeparator)) {
    const auto fields = Split(row, FieldSeparator);
    std::vector<Variant> key;
    for (std::size_t j = 0; j < keyCount; ++j) key.emplace_back(FieldAt(fields, j));
    try {
      LocalConnection(record).Execute(u"DELETE FROM " + table + u" WHERE " + where, key, nullptr,
                                      db::adExecuteNoRecords);
    } catch (const ComError&) {
      LogServerError(info.name, keyNames, kFailedToDeleteRecord);
      saved = false;
    }
  }

  for (const std::u16string& row : Split(rowsPart, RecordSeparator)) {
    const auto fields = Split(row, FieldSeparator);
    std::vector<Variant> key;
    for (std::size_t j = 0; j < keyCount; ++j) key.emplace_back(FieldAt(fields, j));
    try {
      record.ReOpen(u"SELECT * FROM " + table + u" WHERE " + where, key);
      if (record.m_pRecordset->Eof()) {
        record.m_pRecordset->AddNew();
        WriteRow(record, fields, 0, keyCount - 1);
      }
      if (isUser) {
        // The user's own row: only what the server keeps for the session; name, type, agent,
        // password date, access type and key stay as login stored them.
        record["LastSynchDate"] = FieldAt(fields, 1);
        record["ReadOnly"] = FieldAt(fields, 2);
        record["TransactionPassword"] = FieldAt(fields, 3);
        record["CNPaymentInfo"] = FieldAt(fields, 4);
      } else if (columns >= 2 + keyCount) {
        WriteRow(record, fields, keyCount, columns - 2);
      }
      record["TimeStamp"] = m_bstrSynchTime;
      record.m_pRecordset->Update();
    } catch (const ComError&) {
      LogServerError(info.name, keyNames, kFailedToSaveRecord);
      saved = false;
    }
  }
  return saved;
}

// ---- cover notes

std::int32_t ClientSynch::SynchCoverNotes() {
  std::u16string answer;
  std::int32_t error = Call(kCNoteSyncAppId, m_bstrUserId + std::u16string(ParamSeparator), answer);
  const std::u16string token = GetField(answer, ParamSeparator, 0);
  const std::u16string rows = GetField(answer, ParamSeparator, 1);
  if (error != 0) return error;
  if (rows.empty()) return 0;

  const auto list = Split(rows, RecordSeparator);
  const std::size_t fieldCount = static_cast<std::size_t>(CountFields(list.front(), FieldSeparator));
  const std::u16string stamp = GetNowString();
  CDBRecord record(&m_Connections, kEditionDatabase);
  bool saved = true;
  for (const std::u16string& row : list) {
    const auto fields = Split(row, FieldSeparator);
    const std::u16string& number = FieldAt(fields, 0);
    try {
      record.ReOpen(u"SELECT * FROM CoverNote WHERE CoverNoteNumber = ?", {Variant(number)});
      if (record.m_pRecordset->Eof()) {
        record.m_pRecordset->AddNew();
        record["CoverNoteNumber"] = number;
      }
      // The last four fields are the server's own.
      if (fieldCount >= 6) WriteRow(record, fields, 1, fieldCount - 5);
      record["TimeStamp"] = stamp;
      record.m_pRecordset->Update();
    } catch (const ComError&) {
      LogServerError(u"CoverNote", number, kFailedToSaveRecord);
      saved = false;
    }
  }
  // The acknowledgement marks every cover note of the answer as delivered: it goes only when
  // every one of them is stored, so the server sends the others again next time.
  if (!saved) return kSynchRecordsNotSaved;
  std::u16string ignored;
  return Call(kCNoteSyncAppId, m_bstrUserId + std::u16string(ParamSeparator) + token, ignored);
}

// ---- paged downloads

std::int32_t ClientSynch::DownloadPaged(std::u16string_view appId, std::u16string_view table, SynchRecordKind kind) {
  std::u16string cursor;
  // Every cursor sent so far: a page that brings one of them again would bring the same pages
  // round for ever.
  std::set<std::u16string> sentCursors;
  bool saved = true;
  std::u16string page;  // one text for every page, so its room is not given back and taken again
  for (;;) {
    const std::int32_t error = Call(appId, m_bstrUserId + std::u16string(ParamSeparator) + cursor, page);
    if (error != 0) return error;
    if (page.empty()) return saved ? 0 : kSynchRecordsNotSaved;
    sentCursors.insert(std::move(cursor));
    cursor.clear();
    {
      // One transaction per page; each record is a savepoint inside it.
      CDBRecord holder(&m_Connections, kEditionDatabase);
      Savepoint pageUnit(LocalConnection(holder), PageSavepoint());
      try {
        const std::u16string_view text(page);
        for (std::size_t start = 0;;) {
          const std::size_t end = text.find(kSynchRecordSeparatorChar, start);
          const std::u16string_view record =
              text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
          if (!StoreDownloadedRecord(table, kind, record, cursor)) saved = false;
          if (end == std::u16string_view::npos) break;
          start = end + 1;
        }
      } catch (...) {
        // The records stored so far are whole; keep them.
        adders_.clear();
        rowRecord_.reset();
        try {
          pageUnit.Commit();
        } catch (const ComError&) {
        }
        throw;
      }
      adders_.clear();
      rowRecord_.reset();
      // A page that brings a cursor sent before ends the download, and is not kept: the pages
      // before it are whole, nothing of it is written.
      if (!cursor.empty() && sentCursors.count(cursor)) return kSynchCursorRepeated;
      pageUnit.Commit();
    }
    // Asking again without a cursor would bring the first page again.
    if (cursor.empty()) return kSynchPageWithoutCursor;
  }
}

bool ClientSynch::StoreDownloadedRecord(std::u16string_view table, SynchRecordKind kind, std::u16string_view record,
                                        std::u16string& cursor) {
  const KindLayout& layout = LayoutOf(kind);
  const TableInfo& main = RequireTable(table);
  // The main part and the three parts behind it (a part that is not there is empty).
  std::u16string_view parts[4];
  {
    std::size_t start = 0;
    for (int p = 0; p < 4; ++p) {
      const std::size_t end = record.find(kSynchPartSeparatorChar, start);
      parts[p] = record.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
      if (end == std::u16string_view::npos) break;
      start = end + 1;
    }
  }
  const std::u16string_view mainPart = parts[0];

  std::vector<std::u16string_view>& mainFields = mainFields_;
  mainFields.clear();
  std::u16string keyValue;
  if (!mainPart.empty()) {
    SplitInto(mainPart, kFieldSeparatorChar, mainFields);
    keyValue = ViewAt(mainFields, 0);
    // The cursor is taken before anything is written, so a record that fails still moves the
    // download on.
    const std::u16string_view next = ViewAt(mainFields, main.columns.size() - 1);
    if (!next.empty()) cursor = next;
  }

  CDBRecord& rec = RowRecord();
  DownloadTexts& texts = TextsOf(main, kind);
  const Variant key(keyValue);
  try {
    Savepoint unit(LocalConnection(rec), RecordSavepoint());
    if (!mainPart.empty()) {
      rec.ReOpen(texts.selectMain, {key});
      if (rec.m_pRecordset->Eof()) {
        rec.m_pRecordset->AddNew();
        rec[ToAnsi(layout.keyColumn)] = keyValue;
      }
      WriteRow(rec, mainFields, 1, main.columns.size() - 2);
      rec.SetField(static_cast<std::int32_t>(main.columns.size() - 1), m_bstrSynchTime);
      rec.m_pRecordset->Update();
    }
    std::vector<std::u16string_view>& g = rowFields_;
    for (int p = 1; p <= 3; ++p) {
      const std::u16string_view part = parts[p];
      if (part.empty()) continue;
      if (p == 1 && layout.hasVehicle) {
        if (!texts.vehicle) {
          const TableInfo& vehicle = RequireTable(main.name + u"Vehicle");
          texts.selectVehicle =
              u"SELECT * FROM " + Quoted(vehicle.name) + u" WHERE " + texts.keyWhere + u" AND [VehicleNumber] = ?";
          texts.vehicle = &vehicle;
        }
        const TableInfo& vehicle = *texts.vehicle;
        SplitInto(part, kFieldSeparatorChar, g);
        const std::u16string_view vehicleNumber = ViewAt(g, 1);
        rec.ReOpen(texts.selectVehicle, {key, Variant(std::u16string(vehicleNumber))});
        if (rec.m_pRecordset->Eof()) {
          rec.m_pRecordset->AddNew();
          rec[ToAnsi(layout.keyColumn)] = keyValue;
          rec["VehicleNumber"] = vehicleNumber;
        }
        if (vehicle.columns.size() >= 4) WriteRow(rec, g, 2, vehicle.columns.size() - 2);
        rec.SetField(static_cast<std::int32_t>(vehicle.columns.size() - 1), m_bstrSynchTime);
        rec.m_pRecordset->Update();
        continue;
      }
      // A rows part replaces every child row of the key.
      if (!texts.children[p - 1]) {
        const TableInfo& found = RequireTable(main.name + std::u16string(layout.children[p - 1]));
        texts.deleteChild[p - 1] = u"DELETE FROM " + Quoted(found.name) + u" WHERE " + texts.keyWhere;
        texts.children[p - 1] = &found;
      }
      const TableInfo& child = *texts.children[p - 1];
      LocalConnection(rec).Execute(texts.deleteChild[p - 1], {key}, nullptr, db::adExecuteNoRecords);
      CDBRecord& adder = Adder(child);
      const auto timeStamp = static_cast<std::int32_t>(child.columns.size() - 1);
      for (std::size_t start = 0;;) {
        const std::size_t end = part.find(kRecordSeparatorChar, start);
        const std::u16string_view row =
            part.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
        SplitInto(row, kFieldSeparatorChar, g);
        adder.m_pRecordset->AddNew();
        WriteRow(adder, g, 0, child.columns.size() - 2);
        adder.SetField(timeStamp, m_bstrSynchTime);
        adder.m_pRecordset->Update();
        if (end == std::u16string_view::npos) break;
        start = end + 1;
      }
    }
    unit.Commit();
    return true;
  } catch (const ComError&) {
    // The savepoint has put the record's rows back as they were; an addition the database
    // refused is dropped.
    for (auto& [name, adder] : adders_) {
      try {
        if (adder->m_pRecordset->EditMode() != db::adEditNone) adder->m_pRecordset->CancelUpdate();
      } catch (const ComError&) {
        adder.reset();
      }
    }
    std::erase_if(adders_, [](const auto& entry) { return !entry.second; });
  }
  LogServerError(main.name, keyValue, kFailedToSaveRecord);
  return false;
}

// ---- COM identity

bool ClientSynch::Supports(const Guid& iid) const { return iid == IID_IClientSynch || AutomationObject::Supports(iid); }

const MemberTable* ClientSynch::Members() const {
  static const MemberTable table{
      MemberTable::Method<ClientSynch>(u"Synchronise", DISPID_Synchronise,
                                       [](ClientSynch& self, Arguments&) {
                                         std::int32_t error = 0;
                                         const HRESULT hr = self.Synchronise(error);
                                         if (Failed(hr)) ThrowHr(hr);
                                         return Variant(error);
                                       }),
      MemberTable::Method<ClientSynch>(u"GetLastSynchDateTime", DISPID_GetLastSynchDateTime,
                                       [](ClientSynch& self, Arguments& a) {
                                         std::u16string text = !a.empty() && a[0].IsString() ? a[0].ToBStr() : u"";
                                         std::int32_t error = 0;
                                         const HRESULT hr = self.GetLastSynchDateTime(text, error);
                                         if (Failed(hr)) ThrowHr(hr);
                                         if (!a.empty()) a[0] = Variant(text);
                                         return Variant(error);
                                       }),
  };
  return &table;
}

ClassInfo ClientSynch::Class() {
  return ClassInfo{CLSID_ClientSynch,
                   std::u16string(kClientSynchProgId),
                   std::u16string(kClientSynchVersionedProgId),
                   u"ClientSynch Class",
                   ThreadingModel::Both,
                   {IID_IClientSynch},
                   [] { return std::make_shared<ClientSynch>(); }};
}

}  // namespace pelmar::client
