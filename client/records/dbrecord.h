#pragma once
// Local-database records of the client library: one ADO-shaped recordset on a connection that
// the owning object opens once per data source and keeps in its DBConnections holder.
//
// Two error routes exist, chosen per deliverable through the holder:
//  - log file and raise again (login_client, synch_client): each caught error is appended to the
//    product's "COMError.txt" and raised again to the caller;
//  - event log and carry on (ui_utility): each caught error becomes one event-log entry and the
//    operation returns its neutral result.
//
// Values from outside go into SQL as "?" parameters: every constructor and ReOpen has a form that
// takes them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/automation/variant.h"
#include "platform/db/connection.h"

namespace pelmar::client {

// Selects the data source of a record (0 to 7; see the kind table in dbrecord.cpp).
using DBSourceKind = std::int32_t;
inline constexpr DBSourceKind kProductDatabase = 0;
inline constexpr DBSourceKind kProductDataSource = 1;
inline constexpr DBSourceKind kSiblingDatabase = 2;
inline constexpr DBSourceKind kEditionDatabase = 3;    // the client's local database
inline constexpr DBSourceKind kEditionDataSource = 4;  // "DSN=PelmarClient"
inline constexpr DBSourceKind kCommonDatabase = 5;
inline constexpr DBSourceKind kOtherEditionDatabase = 6;
inline constexpr DBSourceKind kOtherEditionDataSource = 7;
inline constexpr int kDBSourceKindCount = 8;

enum class RecordErrorRoute {
  LogFileAndRaise,      // COMError.txt of the kind's product, then the error again
  EventLogAndContinue,  // one event-log entry (category 16), then the neutral result
};

// The connection holder: one connection per kind, opened by the first record of that kind and
// shared by every later one. A connection that failed to open is not kept, so the next record
// tries again. The holder closes its connections when it ends.
struct DBConnections {
  explicit DBConnections(RecordErrorRoute errorRoute = RecordErrorRoute::LogFileAndRaise) : route(errorRoute) {}
  ~DBConnections();
  DBConnections(const DBConnections&) = delete;
  DBConnections& operator=(const DBConnections&) = delete;

  std::array<std::shared_ptr<db::Connection>, kDBSourceKindCount> slots;
  RecordErrorRoute route;
};

class CDBRecordField;

class CDBRecord {
 public:
  // Opens the kind's connection when the holder has none and opens SQL with a keyset cursor and
  // optimistic locking (or the given lock type).
  CDBRecord(DBConnections* holder, DBSourceKind kind, std::u16string_view sql);
  CDBRecord(DBConnections* holder, DBSourceKind kind, std::u16string_view sql, int lockType);
  // The same with "?" parameters bound in order.
  CDBRecord(DBConnections* holder, DBSourceKind kind, std::u16string_view sql, const std::vector<Variant>& parameters,
            int lockType = db::adLockOptimistic);
  // Binds the recordset to the kind's connection and leaves it closed.
  CDBRecord(DBConnections* holder, DBSourceKind kind);
  // Cancels a pending edit, closes and releases the recordset. Failures are swallowed here.
  ~CDBRecord();
  CDBRecord(const CDBRecord&) = delete;
  CDBRecord& operator=(const CDBRecord&) = delete;

  // Closes the recordset when open and opens SQL on the same connection: 0, or E_UNEXPECTED for a
  // kind outside 0 to 7.
  HRESULT ReOpen(std::u16string_view sql);
  HRESULT ReOpen(std::u16string_view sql, int lockType);
  HRESULT ReOpen(std::u16string_view sql, const std::vector<Variant>& parameters, int lockType = db::adLockOptimistic);

  // The holder's connection of this record's kind (not owned); null for a kind outside 0 to 7.
  db::Connection* GetConnection(DBConnections* holder) const;

  // The field of the current row as text: NULL gives "", a Boolean "1" or "0", a time stamp the
  // date alone at midnight or date and time otherwise ("05-Mar-2004 02:07:09 PM").
  BStr Get(std::string_view name);
  BStr Get(std::int32_t index);

  CDBRecordField operator[](std::string_view name);
  CDBRecordField operator[](std::int32_t index);
  // The same as record[index] = value, for writing many fields in a row: the field's name is
  // looked at only when the write fails.
  void SetField(std::int32_t index, std::u16string_view value);

  // Every row from the first: fields joined by U+FFFE, rows by U+FFFF. The recordset is left at
  // its end.
  BStr GetString();
  // The same into text, which is replaced only when the result stays within 30719 characters:
  // 0 then, else 1 with text unchanged.
  std::int32_t GetStringLimited(BStr& text);

  // The connection text of a kind (E_UNEXPECTED outside 0 to 7, buffer unchanged).
  static HRESULT GetConnectionString(std::u16string& buffer, DBSourceKind kind);
  // The connection text built from a database key's values.
  static void BuildConnectionString(std::u16string_view key, std::u16string& buffer);
  // The connection text as logs may show it: the password replaced by "***".
  static std::u16string MaskConnectionString(std::u16string_view text);

  std::int32_t m_Kind = 0;
  std::shared_ptr<db::Recordset> m_pRecordset;

 private:
  void Open(DBConnections* holder, DBSourceKind kind, const std::u16string* sql, const std::vector<Variant>& parameters,
            int lockType);
  HRESULT ReOpenWith(std::u16string_view sql, const std::vector<Variant>& parameters, int lockType);
  BStr GetField(db::Field& field);
  void ReportError(std::u16string_view className, std::u16string_view methodText, const ComError& error) const;
  db::Recordset& Recordset() const;

  RecordErrorRoute route_ = RecordErrorRoute::LogFileAndRaise;
};

// One column of the current row of a record, written with operator=. An empty text goes in as
// NULL where the column accepts NULL, else as the empty text.
class CDBRecordField {
 public:
  // The write of operator=, for a field by position without a CDBRecordField (CDBRecord::SetField).
  static void WriteAt(db::Recordset* recordset, std::int32_t index, RecordErrorRoute route, bool empty,
                      const Variant& value);
  // The same for a text, without making a variant of it first.
  static void WriteTextAt(db::Recordset* recordset, std::int32_t index, RecordErrorRoute route,
                          std::u16string_view text);

  CDBRecordField(db::Recordset* recordset, std::string_view name,
                 RecordErrorRoute route = RecordErrorRoute::LogFileAndRaise);
  CDBRecordField(db::Recordset* recordset, std::int32_t index,
                 RecordErrorRoute route = RecordErrorRoute::LogFileAndRaise);

  void operator=(std::string_view ansiValue);
  void operator=(const char* ansiValue) { *this = std::string_view(ansiValue ? ansiValue : ""); }
  void operator=(const char16_t* wideValue);
  void operator=(const NullableBStr& value);
  void operator=(const std::u16string& value) { *this = std::u16string_view(value); }
  // The same for a piece of a longer text (a field of a delimited row).
  void operator=(std::u16string_view value);

  static bool HasFlag(std::int32_t value, std::int32_t flag) { return value > 0 && (value & flag) != 0; }

  db::Recordset* m_pRecordset;
  BStr m_bstrName;

 private:
  void Write(bool empty, const Variant& value);
  RecordErrorRoute route_;
  std::int32_t index_ = -1;  // the column's position when the field was made by position
};

}  // namespace pelmar::client
