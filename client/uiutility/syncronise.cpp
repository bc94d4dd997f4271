#include "client/uiutility/syncronise.h"

#include <algorithm>
#include <utility>

#include "client/records/errorlog.h"
#include "client/records/schema.h"
#include "client/text/delimited.h"
#include "client/uiutility/server_call.h"
#include "platform/db/schema_layout.h"

namespace pelmar::uiutility {
namespace {

constexpr std::u16string_view kTableListSql = u"select SystemClientTableCode, TimeStamp from SystemClientTable";
constexpr std::u16string_view kTableListName = u"SystemClientTable";
constexpr std::u16string_view kStatusCurrent = u"2";
constexpr std::u16string_view kStatusRebuild = u"0";

struct ReplyRow {
  std::u16string name;
  std::u16string status;
};

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The text read as a decimal integer: leading blanks, sign, digits; 0 when there are none.
std::int32_t TypeCodeOf(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.size() && IsAsciiDigit(text[i]) && value < 1000000; ++i) value = value * 10 + (text[i] - u'0');
  return static_cast<std::int32_t>(negative ? -value : value);
}

bool IsAllDigits(std::u16string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char16_t c : text)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

[[noreturn]] void RaiseBadReply(std::u16string description) { throw ComError(E_INVALIDARG, std::move(description)); }

// The pieces of a text between one-character separators, as views into it, read in one pass; the
// text ends at its first NUL and the empty text has none (as CountFields and GetField read it).
std::vector<std::u16string_view> Pieces(std::u16string_view text, std::u16string_view separator) {
  text = UpToNul(text);
  std::vector<std::u16string_view> pieces;
  if (text.empty()) return pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) return pieces;
    start = end + separator.size();
  }
}

std::u16string_view PieceAt(const std::vector<std::u16string_view>& pieces, std::size_t i) {
  return i < pieces.size() ? pieces[i] : std::u16string_view();
}

// The Compare answer as rows of name and status, SystemClientTable moved to the end.
std::vector<ReplyRow> ReorderedReply(std::u16string_view reply) {
  std::vector<ReplyRow> rows;
  std::vector<ReplyRow> last;
  for (const std::u16string_view row : Pieces(reply, client::RecordSeparator)) {
    if (row.empty()) continue;
    const auto fields = Pieces(row, client::FieldSeparator);
    ReplyRow item{std::u16string(PieceAt(fields, 0)), std::u16string(PieceAt(fields, 1))};
    (EqualsNoCase(item.name, kTableListName) ? last : rows).push_back(std::move(item));
  }
  for (auto& item : last) rows.push_back(std::move(item));
  return rows;
}

// The declared type CreateLocalTable writes for a type code, without its size; empty for none.
std::u16string_view WrittenType(std::int32_t code) {
  switch (code) {
    case 6: return u"MONEY";
    case 11: return u"BIT";
    case 131: return u"FLOAT";
    case 135: return u"DATETIME";
    case 202: return u"NVARCHAR";
    default: return {};
  }
}

// A declared type without its size, in capitals ("NVARCHAR(10)" -> "NVARCHAR").
std::u16string TypeName(std::string_view declared) {
  std::u16string name;
  for (char c : declared) {
    if (c == '(') break;
    if (c != ' ') name += static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return name;
}

HRESULT FailureOf(const ComError& error) { return Failed(error.Error()) ? error.Error() : E_FAIL; }

}  // namespace

Syncronise::Syncronise() : holder_(client::RecordErrorRoute::EventLogAndContinue) {}
Syncronise::~Syncronise() = default;

bool Syncronise::Supports(const Guid& iid) const { return iid == IID_ISyncronise || AutomationObject::Supports(iid); }

bool Syncronise::IsPlainName(std::u16string_view name) {
  if (name.empty() || name.size() > 128) return false;
  if (!IsAsciiLetter(name[0]) && name[0] != u'_') return false;
  for (char16_t c : name)
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'_') return false;
  return true;
}

std::u16string Syncronise::CreateLocalTable(std::u16string_view name, std::u16string_view columns) {
  if (!IsPlainName(name)) RaiseBadReply(u"The table name is not a plain name.");
  const std::int32_t count = client::CountFields(columns, client::RecordSeparator);
  if (count == 0) RaiseBadReply(u"The table has no columns.");
  std::u16string sql = u"CREATE TABLE [" + std::u16string(name) + u"]";
  for (std::int32_t i = 0; i < count; ++i) {
    const std::u16string row = client::GetField(columns, client::RecordSeparator, i);
    const std::u16string column = client::GetField(row, client::FieldSeparator, 0);
    const std::u16string size = client::GetField(row, client::FieldSeparator, 2);
    if (!IsPlainName(column)) RaiseBadReply(u"A column name is not a plain name.");
    sql += i == 0 ? u" (" : u" ,";
    sql += u" [" + column + u"]";
    // The declared types of the local schema (client/records/schema/local.sql), so that a rebuilt
    // table has the layout the installation made and a backup's check expects.
    switch (TypeCodeOf(client::GetField(row, client::FieldSeparator, 1))) {
      case 6: sql += u" MONEY"; break;
      case 11: sql += u" BIT"; break;
      case 131: sql += u" FLOAT"; break;
      case 135: sql += u" DATETIME"; break;
      case 202:
        if (!IsAllDigits(size)) RaiseBadReply(u"A text column has no valid size.");
        sql += u" NVARCHAR(" + size + u")";
        break;
      default: RaiseBadReply(u"A column has an unknown type.");
    }
  }
  sql += u")";
  return sql;
}

std::vector<std::u16string> Syncronise::CreateStatements(std::u16string_view name, std::u16string_view columns) {
  // Checks the names and types whichever statement is used.
  std::u16string fromServer = CreateLocalTable(name, columns);
  if (!localLayout_) localLayout_ = db::SchemaTables(client::LocalSchemaSql());
  const db::SchemaTable* local = db::FindSchemaTable(*localLayout_, ToUtf8(name));
  const std::int32_t count = client::CountFields(columns, client::RecordSeparator);
  bool same = local && local->columns.size() == static_cast<std::size_t>(count);
  for (std::int32_t i = 0; same && i < count; ++i) {
    const std::u16string row = client::GetField(columns, client::RecordSeparator, i);
    same = EqualsNoCase(client::GetField(row, client::FieldSeparator, 0), FromUtf8(local->columns[i].name)) &&
           WrittenType(TypeCodeOf(client::GetField(row, client::FieldSeparator, 1))) ==
               TypeName(local->columns[i].type);
  }
  if (!same) return {std::move(fromServer)};
  std::vector<std::u16string> statements;
  for (const std::string& statement : local->statements) statements.push_back(FromUtf8(statement));
  return statements;
}

void Syncronise::RebuildTable(client::CDBRecord& record, std::u16string_view name, std::u16string_view columns,
                              std::u16string_view data) {
  // Everything is checked before the old table is touched.
  const std::vector<std::u16string> create = CreateStatements(name, columns);
  db::Connection* connection = record.GetConnection(&holder_);
  if (!connection) throw ComError(E_UNEXPECTED);
  // The list read at the start must not hold the table while it is replaced.
  if (record.m_pRecordset && record.m_pRecordset->State() == db::adStateOpen) record.m_pRecordset->Close();

  connection->Execute(u"BEGIN TRANSACTION", nullptr, db::adExecuteNoRecords);
  try {
    try {
      connection->Execute(u"DROP TABLE [" + std::u16string(name) + u"]", nullptr, db::adExecuteNoRecords);
    } catch (const ComError&) {
      // A table that is not there yet is simply created.
    }
    for (const std::u16string& statement : create) connection->Execute(statement, nullptr, db::adExecuteNoRecords);
    record.ReOpen(u"select * from [" + std::u16string(name) + u"]");
    if (!record.m_pRecordset || record.m_pRecordset->State() != db::adStateOpen)
      throw ComError(E_FAIL, u"The rebuilt table cannot be opened.");
    db::Recordset& rs = *record.m_pRecordset;
    // The answer is read once, row after row: each row and each value is found from where the
    // last one ended, so the time goes with the number of rows.
    std::vector<std::u16string_view> values;
    const std::u16string_view text = UpToNul(data);
    for (std::size_t start = 0; !text.empty();) {
      const std::size_t end = text.find(client::RecordSeparator, start);
      values = Pieces(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start),
                      client::FieldSeparator);
      rs.AddNew();
      for (std::size_t k = 0; k < values.size(); ++k) {
        db::Field& field = rs.GetFields().Item(static_cast<std::int32_t>(k));
        const std::u16string value(values[k]);
        if (value.empty()) {
          const bool nullable = field.Attributes() > 0 && (field.Attributes() & db::adFldIsNullable) != 0;
          field.SetValue(nullable ? Variant::Null() : Variant(std::u16string()));
        } else {
          field.SetValue(Variant(value));
        }
      }
      rs.Update();
      if (end == std::u16string_view::npos) break;
      start = end + 1;
    }
    connection->Execute(u"COMMIT TRANSACTION", nullptr, db::adExecuteNoRecords);
  } catch (...) {
    if (record.m_pRecordset && record.m_pRecordset->State() == db::adStateOpen) {
      try {
        record.m_pRecordset->CancelUpdate();
      } catch (const ComError&) {
      }
      record.m_pRecordset->Close();
    }
    try {
      connection->Execute(u"ROLLBACK TRANSACTION", nullptr, db::adExecuteNoRecords);
    } catch (const ComError&) {
    }
    throw;
  }
}

HRESULT Syncronise::ClientTable(std::int32_t& Status) {
  Status = 0;
  try {
    client::CDBRecord record(&holder_, client::kEditionDataSource, kTableListSql);
    const BStr request = record.GetString();

    ObjectPtr proxy = CreateClientProxy();
    if (!proxy) {
      Status = kSyncStatusNoProxy;
      return S_OK;
    }
    BStr reply;
    std::optional<std::int32_t> error = ExecuteOnProxy(proxy, kAppIdCompare, request, reply);
    if (!error || *error != 0) {
      Status = error ? *error : kSyncStatusNoProxy;
      return S_OK;
    }

    // Every table the server marks is refreshed, also one the local list does not hold yet; a
    // row whose name is no plain name never reaches a statement and is skipped, and so is one
    // naming an agency's record table (its rows are the workstation's own, never the server's).
    std::vector<ReplyRow> rows = ReorderedReply(reply);
    const auto skipped = std::remove_if(rows.begin(), rows.end(), [](const ReplyRow& row) {
      return !IsPlainName(row.name) || db::IsAgencyRecordTable(ToUtf8(row.name));
    });
    if (skipped != rows.end()) Status = kSyncStatusNameSkipped;
    rows.erase(skipped, rows.end());

    for (const auto& row : rows) {
      if (row.status == kStatusCurrent) continue;
      if (row.status != kStatusRebuild) {
        db::Connection* connection = record.GetConnection(&holder_);
        if (record.m_pRecordset && record.m_pRecordset->State() == db::adStateOpen) record.m_pRecordset->Close();
        try {
          if (connection)
            connection->Execute(u"DROP TABLE [" + row.name + u"]", nullptr, db::adExecuteNoRecords);
        } catch (const ComError&) {
          // A table that is not there needs no removing.
        }
        continue;
      }
      // Every request carries empty first fields; only the table name matters to the server.
      const std::u16string input =
          std::u16string(client::ParamSeparator) + std::u16string(client::ParamSeparator) + row.name;
      BStr table;
      error = ExecuteOnProxy(proxy, kAppIdReadTable, input, table);
      if (!error || *error != 0) {
        Status = error ? *error : kSyncStatusNoProxy;
        return S_OK;
      }
      const std::u16string columns = client::GetField(table, client::ParamSeparator, 0);
      const std::u16string data = client::GetField(table, client::ParamSeparator, 1);
      try {
        RebuildTable(record, row.name, columns, data);
      } catch (const ComError& failure) {
        // The table keeps its old rows; the failure is reported for whoever looks after the
        // workstation.
        client::ReportEventLogError(16, u"UIUtility", u"Syncronise", u"Syncronise::ClientTable - " + row.name,
                                    failure.Description().empty() ? NullableBStr() : NullableBStr(failure.Description()));
        Status = FailureOf(failure);
        if (failure.Error() == E_INVALIDARG) return E_INVALIDARG;
        return S_OK;
      }
    }
    return S_OK;
  } catch (const ComError& failure) {
    // The local database failed; the record class has logged it.
    Status = FailureOf(failure);
    return S_OK;
  }
}

const MemberTable* Syncronise::Members() const {
  static const MemberTable table{MemberTable::Method<Syncronise>(u"ClientTable", kFirstDispId,
                                                                 [](Syncronise& self, Arguments&) {
                                                                   std::int32_t status = 0;
                                                                   HRESULT hr = self.ClientTable(status);
                                                                   if (Failed(hr)) ThrowHr(hr);
                                                                   return Variant(status);
                                                                 })};
  return &table;
}

}  // namespace pelmar::uiutility
