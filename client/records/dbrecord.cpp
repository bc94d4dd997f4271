/*
 * Opens local-database records and writes their fields. The kind table maps each DBSourceKind to
 * either a fixed DSN text or a registry key from which `BuildConnectionString` assembles an OLE DB
 * connection text, and to the product whose error log is used. `CDBRecord::Open` reuses the
 * holder's connection for the kind, or creates and stores one, then binds a recordset to it.
 * `CDBRecordField` writes one column, turning empty input into NULL or "" according to the column.
 * Each catch follows the record's route: it either logs and rethrows, or writes an event-log entry
 * and returns a neutral result.
 */
#include "client/records/dbrecord.h"

#include <optional>

#include "client/records/errorlog.h"
#include "client/text/datetext.h"
#include "client/text/delimited.h"
#include "platform/automation/codepage.h"
#include "platform/registry/store.h"

namespace pelmar::client {
namespace {

// What each data source kind stands for.
struct KindInfo {
  // In every entry exactly one of databaseKey and dsnText is non-null; `GetConnectionString` picks
  // the branch by testing dsnText.
  const char16_t* databaseKey;  // key whose values build the connection text, or null
  const char16_t* dsnText;      // fixed connection text of an ODBC data source, or null
  const char* product;          // product whose error log receives the record's errors
};

// Indexed directly by DBSourceKind, so the entry order must match the kind constants 0 to 7.
constexpr KindInfo kKinds[kDBSourceKindCount] = {
    {u"Software\\Torvane\\Ulvo\\Cavrel", nullptr, "Cavrel"},
    {nullptr, u"DSN=CavrelClient", "Cavrel"},
    {u"Software\\Torvane\\Ulvo\\Ostrevan", nullptr, "Ostrevan"},
    {u"Software\\Torvane\\Ulvo\\Pelmar", nullptr, "Pelmar"},
    {nullptr, u"DSN=PelmarClient", "Pelmar"},
    {u"Software\\Torvane\\Ulvo\\UlvoCommon", nullptr, "UlvoCommon"},
    {u"Software\\Torvane\\Ulvo\\Frindel", nullptr, "Frindel"},
    {nullptr, u"DSN=FrindelClient", "Frindel"},
};

constexpr char16_t kEditionKey[] = u"SOFTWARE\\Torvane\\Ulvo\\Pelmar";
constexpr char16_t kCommonKey[] = u"SOFTWARE\\Torvane\\Ulvo\\UlvoCommon";

// Guards every index into kKinds and DBConnections::slots; a kind outside 0 to 7 would read past
// both arrays.
bool ValidKind(DBSourceKind kind) { return kind >= 0 && kind < kDBSourceKindCount; }

// A text value read into a buffer of capacity bytes (terminator included), as the ANSI registry
// functions do: a missing key or value, or one that does not fit, gives the empty text.
std::string ReadLimited(std::u16string_view key, std::u16string_view name, std::size_t capacity) {
  // A capacity of 256 bytes includes the terminator, so at most 255 characters come back.
  registry::Value value;
  if (registry::Current().QueryValueAnsi(registry::Root::LocalMachine, key, name, capacity, &value) !=
      registry::Status::Ok) {
    return {};
  }
  std::string text(value.data.begin(), value.data.end());
  const auto nul = text.find('\0');
  // The text is cut at the first zero byte, so the stored terminator and anything after it are
  // dropped.
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

// "CommandTimeout" of a key: at most 48 characters, read as a decimal number; nothing when the
// key or value is missing.
std::optional<std::int32_t> ReadCommandTimeout(std::u16string_view key) {
  registry::Value value;
  // A capacity of 49 bytes leaves room for 48 characters and the terminator.
  if (registry::Current().QueryValueAnsi(registry::Root::LocalMachine, key, u"CommandTimeout", 49, &value) !=
      registry::Status::Ok) {
    return std::nullopt;
  }
  std::string text(value.data.begin(), value.data.end());
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long n = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 0x7FFFFFFF) n = n * 10 + (text[i++] - '0');
  if (n > 0x7FFFFFFF) n = 0x7FFFFFFF;
  return static_cast<std::int32_t>(negative ? -n : n);
}

NullableBStr DescriptionOf(const ComError& e) {
  // An empty description becomes a null value, which the event-log line shows as "<None>".
  if (e.Description().empty()) return std::nullopt;
  return e.Description();
}

}  // namespace

DBConnections::~DBConnections() {
  // Every open connection is closed before the slot is released, even if records still share it.
  for (auto& slot : slots) {
    if (slot) slot->Close();
    slot.reset();
  }
}

// ---- connection texts

HRESULT CDBRecord::GetConnectionString(std::u16string& buffer, DBSourceKind kind) {
  // For an invalid kind, buffer is left untouched.
  if (!ValidKind(kind)) return E_UNEXPECTED;
  const KindInfo& info = kKinds[kind];
  if (info.dsnText) {
    buffer = info.dsnText;
  } else {
    // Missing registry values leave their parts empty; the result is still S_OK.
    BuildConnectionString(info.databaseKey, buffer);
  }
  return S_OK;
}

void CDBRecord::BuildConnectionString(std::u16string_view key, std::u16string& buffer) {
  constexpr std::size_t kLimit = 256;
  const std::string source = ReadLimited(key, u"Data Source", kLimit);
  const std::string catalog = ReadLimited(key, u"Initial Catalog", kLimit);
  std::string user = ReadLimited(key, u"User ID", kLimit);
  std::string password = ReadLimited(key, u"Password", kLimit);
  const std::string integrated = ReadLimited(key, u"Integrated Security", kLimit);
  const std::string network = ReadLimited(key, u"NetworkLibrary", kLimit);
  // The stored user and password are scrambled with the installation's credential key.
  DecodeRegistryCredential(user);
  // Both values are decoded before they go into the text, so the connection text carries the plain
  // credentials.
  DecodeRegistryCredential(password);

  // Example: Data Source "srv", catalog "db", user "u", password "p", no integrated security and
  // no network library give "Provider=SQLOLEDB.1;Persist Security Info=False;Data
  // Source=srv;Initial Catalog=db;User ID=u;Password=p".
  std::string text = "Provider=SQLOLEDB.1;Persist Security Info=False";
  text += ";Data Source=" + source;
  text += ";Initial Catalog=" + catalog;
  // With integrated security set, the user and password are left out entirely.
  if (!integrated.empty()) {
    text += ";Integrated Security=" + integrated;
  } else {
    text += ";User ID=" + user + ";Password=" + password;
  }
  if (!network.empty()) text += ";Network Library=" + network;
  buffer = FromAnsi(text);
}

std::u16string CDBRecord::MaskConnectionString(std::u16string_view text) {
  std::u16string out;
  std::size_t start = 0;
  // Uses <= so that an empty text, or the empty part after a trailing ';', is still visited once.
  // This keeps "a=b;" unchanged.
  while (start <= text.size()) {
    std::size_t end = text.find(u';', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view part = text.substr(start, end - start);
    const auto eq = part.find(u'=');
    if (eq != std::u16string_view::npos) {
      // Names are matched case-insensitively after trimming spaces. " PWD =abc" becomes " PWD
      // =***", keeping the original spelling and spacing of the name.
      std::u16string name = ToLower(part.substr(0, eq));
      while (!name.empty() && name.front() == u' ') name.erase(0, 1);
      while (!name.empty() && name.back() == u' ') name.pop_back();
      // Cutting the part just after '=' drops the secret; the check below then appends the mask.
      // "Password=" with nothing after it also gets "***".
      if (name == u"password" || name == u"pwd") part = part.substr(0, eq + 1);
      out += part;
      if (part.size() == eq + 1 && (name == u"password" || name == u"pwd")) out += u"***";
    } else {
      // A part without '=' is copied as it stands.
      out += part;
    }
    if (end == text.size()) break;
    out += u';';
    start = end + 1;
  }
  return out;
}

// ---- CDBRecord

CDBRecord::CDBRecord(DBConnections* holder, DBSourceKind kind, std::u16string_view sql) {
  const std::u16string text(sql);
  Open(holder, kind, &text, {}, db::adLockOptimistic);
}

CDBRecord::CDBRecord(DBConnections* holder, DBSourceKind kind, std::u16string_view sql, int lockType) {
  const std::u16string text(sql);
  Open(holder, kind, &text, {}, lockType);
}

CDBRecord::CDBRecord(DBConnections* holder, DBSourceKind kind, std::u16string_view sql,
                     const std::vector<Variant>& parameters, int lockType) {
  const std::u16string text(sql);
  Open(holder, kind, &text, parameters, lockType);
}

CDBRecord::CDBRecord(DBConnections* holder, DBSourceKind kind) { Open(holder, kind, nullptr, {}, db::adLockOptimistic); }

void CDBRecord::Open(DBConnections* holder, DBSourceKind kind, const std::u16string* sql,
                     const std::vector<Variant>& parameters, int lockType) {
  m_Kind = kind;
  // The route is taken before the kind is checked, so even the null-holder error follows the
  // holder's choice. With no holder, it falls back to log-and-raise.
  route_ = holder ? holder->route : RecordErrorRoute::LogFileAndRaise;
  // An invalid kind returns with no recordset, so later calls through `Recordset()` throw
  // E_POINTER.
  if (!ValidKind(kind)) return;
  std::u16string connectionText;
  bool built = false;
  try {
    std::optional<std::int32_t> timeout;
    if (kind == kEditionDatabase) timeout = ReadCommandTimeout(kEditionKey);
    // The common database takes its timeout from the edition key when SQL is given, and from the
    // common key otherwise.
    if (kind == kCommonDatabase) timeout = ReadCommandTimeout(sql ? kEditionKey : kCommonKey);
    // A null holder is reported through the catch below with an empty connection text, because the
    // text has not been built yet.
    if (!holder) throw ComError(E_POINTER);
    auto& slot = holder->slots[kind];
    if (!slot) {
      GetConnectionString(connectionText, kind);
      built = true;
      auto connection = db::Connection::Create();
      // If the open throws, control reaches the catch before the slot is assigned.
      connection->Open(connectionText, u"", u"", -1);
      // A missing or negative CommandTimeout leaves the connection's own timeout in place.
      if (timeout && *timeout >= 0) connection->SetCommandTimeout(*timeout);
      // Only an open connection is kept: a failed open is tried again by the next record.
      slot = std::move(connection);
    } else {
      // With a shared connection, the text comes from the connection itself, so the error message
      // below can still show it.
      connectionText = slot->ConnectionString();
    }
    m_pRecordset = db::Recordset::Create();
    m_pRecordset->SetActiveConnection(slot);
    // Without SQL the recordset stays closed, ready for `ReOpen`.
    if (sql) m_pRecordset->Open(*sql, parameters, db::adOpenKeyset, lockType, db::adCmdUnspecified);
  } catch (const ComError& e) {
    (void)built;
    // The connection text is masked before it reaches any log, so a password from the registry
    // never appears there.
    const std::u16string shown = MaskConnectionString(connectionText);
    if (route_ == RecordErrorRoute::LogFileAndRaise) {
      ReportError(u"CDBRecord", u"Constructor - " + shown, e);
      throw;
    }
    // On this route the constructor returns normally, and the record may have no open recordset.
    ReportEventLogError(16, u"DBRecord", u"DBRecord", u"CDBRecord::CDBRecordConstructor - " + shown, DescriptionOf(e));
  }
}

CDBRecord::~CDBRecord() {
  try {
    if (m_pRecordset && m_pRecordset->State() != db::adStateClosed) {
      // A pending edit is cancelled only on a valid row. A row that was changed but not updated is
      // thrown away, not saved.
      if (!m_pRecordset->Eof() && m_pRecordset->EditMode() != db::adEditNone) m_pRecordset->CancelUpdate();
      m_pRecordset->Close();
    }
  } catch (...) {
    // Ending a record never raises.
  }
  m_pRecordset.reset();
}

db::Recordset& CDBRecord::Recordset() const {
  if (!m_pRecordset) throw ComError(E_POINTER);
  return *m_pRecordset;
}

HRESULT CDBRecord::ReOpen(std::u16string_view sql) { return ReOpenWith(sql, {}, db::adLockOptimistic); }

HRESULT CDBRecord::ReOpen(std::u16string_view sql, int lockType) { return ReOpenWith(sql, {}, lockType); }

HRESULT CDBRecord::ReOpen(std::u16string_view sql, const std::vector<Variant>& parameters, int lockType) {
  return ReOpenWith(sql, parameters, lockType);
}

HRESULT CDBRecord::ReOpenWith(std::u16string_view sql, const std::vector<Variant>& parameters, int lockType) {
  try {
    if (m_pRecordset && m_pRecordset->State() != db::adStateClosed) m_pRecordset->Close();
    // The recordset is closed before the kind is checked, so an invalid kind also leaves it
    // closed.
    if (!ValidKind(m_Kind)) return E_UNEXPECTED;
    // `Recordset()` throws E_POINTER when there is no recordset; that error takes the route below
    // like an open failure.
    Recordset().Open(sql, parameters, db::adOpenKeyset, lockType, db::adCmdUnspecified);
    return S_OK;
  } catch (const ComError& e) {
    if (route_ == RecordErrorRoute::LogFileAndRaise) {
      ReportError(u"CDBRecord", u"CDBRecordReOpen - " + std::u16string(sql), e);
      throw;
    }
    ReportEventLogError(16, u"DBRecord", u"DBRecord", u"CDBRecord::CDBRecordReOpen - " + std::u16string(sql),
                        DescriptionOf(e));
    // The event-log route reports S_OK even though the open failed.
    return S_OK;
  }
}

db::Connection* CDBRecord::GetConnection(DBConnections* holder) const {
  if (!ValidKind(m_Kind) || !holder) return nullptr;
  // The returned pointer is the holder's; it is null when the kind's connection never opened.
  return holder->slots[m_Kind].get();
}

BStr CDBRecord::GetField(db::Field& field) {
  const Variant value = field.Value();
  // NULL reads as the empty text, just like an empty value.
  if (value.IsNull()) return {};
  switch (field.Type()) {
    case db::adBoolean:
      return value.ToBool() ? u"1" : u"0";
    case db::adDBTimeStamp:
      // A real date value is formatted directly; any other value is taken as text and reparsed as
      // a date or date-time.
      if (value.Type() == VarType::Date) return FormatDateValue(value.ToDate());
      return FormatDateString(ToAnsi(value.ToBStr()), kDateOrDateTimeText);
    default:
      return value.ToBStr();
  }
}

BStr CDBRecord::Get(std::string_view name) {
  try {
    return GetField(Recordset().GetFields().Item(FromAnsi(name)));
  } catch (const ComError& e) {
    if (route_ == RecordErrorRoute::LogFileAndRaise) {
      ReportError(u"CDBRecord", u"CDBRecordGet - " + FromAnsi(name), e);
      throw;
    }
    ReportEventLogError(16, u"DBRecord", u"DBRecord", u"CDBRecord::CDBRecordGet - " + FromAnsi(name), DescriptionOf(e));
    // On the event-log route, a missing field or a read failure yields an empty text.
    return {};
  }
}

BStr CDBRecord::Get(std::int32_t index) {
  try {
    return GetField(Recordset().GetFields().Item(index));
  } catch (const ComError& e) {
    if (route_ == RecordErrorRoute::LogFileAndRaise) {
      ReportError(u"CDBRecord", u"CDBRecordGet - " + ToText(index), e);
      throw;
    }
    ReportEventLogError(16, u"DBRecord", u"DBRecord", u"CDBRecord::CDBRecordGet - " + ToText(index), DescriptionOf(e));
    return {};
  }
}

// The raw recordset pointer may be null; a field made by name only fails when it is written.
CDBRecordField CDBRecord::operator[](std::string_view name) { return CDBRecordField(m_pRecordset.get(), name, route_); }

// The by-position constructor throws E_POINTER at once on a null recordset, outside any route
// handling.
CDBRecordField CDBRecord::operator[](std::int32_t index) { return CDBRecordField(m_pRecordset.get(), index, route_); }

void CDBRecord::SetField(std::int32_t index, std::u16string_view value) {
  CDBRecordField::WriteTextAt(m_pRecordset.get(), index, route_, value);
}

BStr CDBRecord::GetString() {
  db::Recordset& rs = Recordset();
  BStr text;
  // The cursor moves to the first row only when the count is positive. The loop then appends each
  // row until the end.
  if (rs.RecordCount() > 0) rs.MoveFirst();
  const std::int32_t columns = rs.GetFields().Count();
  for (int row = 1; !rs.Eof(); ++row) {
    if (row != 1) text += RecordSeparator;
    for (std::int32_t j = 0; j < columns; ++j) {
      if (j != 0) text += FieldSeparator;
      // Fields are read through `Get`, so NULLs and Booleans follow its text rules, and read
      // errors follow the record's route.
      text += Get(j);
    }
    rs.MoveNext();
  }
  return text;
}

std::int32_t CDBRecord::GetStringLimited(BStr& text) {
  constexpr std::size_t kLimit = 30719;
  db::Recordset& rs = Recordset();
  BStr buffer;
  if (rs.RecordCount() > 0) rs.MoveFirst();
  const std::int32_t columns = rs.GetFields().Count();
  for (int row = 1; !rs.Eof(); ++row) {
    if (row != 1) buffer += RecordSeparator;
    for (std::int32_t j = 0; j < columns; ++j) {
      if (j != 0) buffer += FieldSeparator;
      buffer += Get(j);
    }
    rs.MoveNext();
    // The length is checked after each whole row. Once it passes 30719, the method returns 1 with
    // text unchanged and the cursor partway through the rows.
    if (buffer.size() > kLimit) return 1;
  }
  text = std::move(buffer);
  return 0;
}

void CDBRecord::ReportError(std::u16string_view className, std::u16string_view methodText,
                            const ComError& error) const {
  // An invalid kind falls back to a fixed default product log.
  const CErrorLog log(ValidKind(m_Kind) ? kKinds[m_Kind].product : "Cavrel");
  log.LogComError(className, methodText, error);
}

// ---- CDBRecordField

CDBRecordField::CDBRecordField(db::Recordset* recordset, std::string_view name, RecordErrorRoute route)
    : m_pRecordset(recordset), m_bstrName(FromAnsi(name)), route_(route) {}

namespace {

bool IsAscii(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// A name as it comes back from the ANSI code page; ASCII names (all of the local schema's) come
// back as they are.
std::u16string ThroughAnsi(std::u16string_view name) {
  // ASCII names skip the round trip because the ANSI code page leaves them unchanged.
  return IsAscii(name) ? std::u16string(name) : FromAnsi(ToAnsi(name));
}

}  // namespace

CDBRecordField::CDBRecordField(db::Recordset* recordset, std::int32_t index, RecordErrorRoute route)
    : m_pRecordset(recordset), route_(route), index_(index) {
  if (!recordset) throw ComError(E_POINTER);
  // The name is read once at construction so that errors can show it; writes still look the field
  // up by index_.
  m_bstrName = ThroughAnsi(recordset->GetFields().Item(index).Name());
}

void CDBRecordField::operator=(std::string_view ansiValue) {
  // A text starting with a zero byte counts as empty, so "\0abc" is written as empty.
  const bool empty = ansiValue.empty() || ansiValue[0] == '\0';
  Write(empty, empty ? Variant() : Variant(FromAnsi(ansiValue)));
}

void CDBRecordField::operator=(const char16_t* wideValue) {
  const bool empty = !wideValue || wideValue[0] == u'\0';
  Write(empty, empty ? Variant() : Variant(std::u16string(wideValue)));
}

void CDBRecordField::operator=(std::u16string_view value) {
  // The value variant is built even when empty; Write ignores it in that case.
  Write(value.empty(), Variant(std::u16string(value)));
}

void CDBRecordField::operator=(const NullableBStr& value) {
  // A null string is no empty one: it is written as the (empty) text it stands for.
  const bool empty = value.has_value() && value->empty();
  // nullopt gives empty = false, so "" is written as text even to a nullable column. A present
  // empty value gives empty = true, so it becomes NULL where allowed.
  Write(empty, Variant(value.value_or(std::u16string())));
}

namespace {

void SetFieldValue(db::Field& field, bool empty, const Variant& value) {
  if (empty) {
    // `HasFlag` requires positive attributes, so negative attribute values count as not nullable
    // and get "".
    field.SetValue(CDBRecordField::HasFlag(field.Attributes(), db::adFldIsNullable) ? Variant::Null()
                                                                                    : Variant(std::u16string()));
  } else {
    field.SetValue(value);
  }
}

void ReportFieldError(RecordErrorRoute route, const std::u16string& name, const ComError& e) {
  if (route == RecordErrorRoute::LogFileAndRaise) {
    const CErrorLog log;
    log.LogComError(u"CDBRecordField", u"operator = ," + name, e);
    // The bare `throw;` rethrows the error currently being handled, so this may only be called
    // from inside a catch, as all three callers do.
    throw;
  }
  // On this route the failed write is only recorded; the caller carries on as if it succeeded.
  ReportEventLogError(16, u"DBRecord", u"DBRecord", u"CDBRecordField::operator= - " + name,
                      e.Description().empty() ? NullableBStr() : NullableBStr(e.Description()));
}

}  // namespace

void CDBRecordField::Write(bool empty, const Variant& value) {
  try {
    if (!m_pRecordset) throw ComError(E_POINTER);
    // A position takes precedence over the name. A non-ASCII name is passed through the ANSI code
    // page before the lookup.
    db::Field& field = index_ >= 0 ? m_pRecordset->GetFields().Item(index_)
                   : IsAscii(m_bstrName) ? m_pRecordset->GetFields().Item(m_bstrName)
                                         : m_pRecordset->GetFields().Item(FromAnsi(ToAnsi(m_bstrName)));
    SetFieldValue(field, empty, value);
  } catch (const ComError& e) {
    // Every ComError, including E_POINTER for a null recordset, takes the route.
    ReportFieldError(route_, m_bstrName, e);
  }
}

void CDBRecordField::WriteAt(db::Recordset* recordset, std::int32_t index, RecordErrorRoute route, bool empty,
                             const Variant& value) {
  // What making the field by position checks, with the same errors.
  if (!recordset) throw ComError(E_POINTER);
  // A failed lookup propagates regardless of route; only the value write is routed.
  db::Field& field = recordset->GetFields().Item(index);
  try {
    // The name is read only on failure, which is why writing many fields by position costs no name
    // lookups.
    SetFieldValue(field, empty, value);
  } catch (const ComError& e) {
    // The name the field would have carried.
    ReportFieldError(route, ThroughAnsi(field.Name()), e);
  }
}

void CDBRecordField::WriteTextAt(db::Recordset* recordset, std::int32_t index, RecordErrorRoute route,
                                 std::u16string_view text) {
  if (!recordset) throw ComError(E_POINTER);
  db::Field& field = recordset->GetFields().Item(index);
  try {
    // An empty text takes the same NULL-or-"" rule as operator=. Any other text is handed to the
    // field's own text conversion.
    if (text.empty()) {
      SetFieldValue(field, true, Variant());
    } else {
      field.SetText(text);
    }
  } catch (const ComError& e) {
    ReportFieldError(route, ThroughAnsi(field.Name()), e);
  }
}

}  // namespace pelmar::client
