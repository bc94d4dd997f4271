/*
 * Tests CDBRecord against an in-memory registry and a local database named by that registry. SetUp
 * gives three product keys the same data source, catalog and error folder, creates the database
 * with the local schema, and adds a Sample table whose columns cover long text, a NOT NULL text, a
 * bit and a date. The tests share one DBConnections holder, so the records in a test reuse the
 * connection that the first one opened. They check the connection texts, connection reuse and
 * time-outs, field texts, the GetString layouts, field writes, and where failures go: COMError
 * files or, on the event-log route, event log entries.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "client/records/dbrecord.h"
#include "client/records/errorlog.h"
#include "client/records/schema.h"
#include "client/text/delimited.h"
#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::client {
namespace {

using registry::Root;

// The edition database reads the Pelmar key and the common database reads UlvoCommon, as the
// time-out test shows; Cavrel is the default product of CErrorLog, whose folder receives
// "COMError.txt" without a product prefix.
constexpr char16_t kPelmar[] = u"Software\\Torvane\\Ulvo\\Pelmar";
constexpr char16_t kCommon[] = u"Software\\Torvane\\Ulvo\\UlvoCommon";
constexpr char16_t kCavrel[] = u"Software\\Torvane\\Ulvo\\Cavrel";

// The registry holds what DecodeRegistryCredential returns for the plain text; the expected
// connection texts show the plain values again.
std::string Scrambled(std::string plain) { return DecodeRegistryCredential(plain); }

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a registry set up here, so values that one test changes, such as
    // Initial Catalog, stay inside that test.
    test::UseInMemoryRegistry();
    for (const char16_t* key : {kPelmar, kCommon, kCavrel}) {
      store().CreateKey(Root::LocalMachine, key);
      store().SetString(Root::LocalMachine, key, u"Data Source", u"PC07");
      store().SetString(Root::LocalMachine, key, u"Initial Catalog", u"LocalDB");
      // The trailing backslash matters because the log path is the folder text followed directly
      // by the file name.
      store().SetString(Root::LocalMachine, key, u"Error Log Path", u"C:\\Logs\\");
    }
    // User ID and Password exist only under the edition key, written as ANSI bytes rather than as
    // a wide string.
    SetAnsi(kPelmar, u"User ID", Scrambled("pelmar"));
    SetAnsi(kPelmar, u"Password", Scrambled("s3cret"));
    // Both folders must exist because a record whose file cannot be opened is lost; "D:\" is the
    // fallback folder, which the debug log uses here because no key sets Debug Log Path.
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Logs\\"));
    std::filesystem::create_directories(files::ToLocalPath(u"D:\\"));
    // Server and catalog match the Data Source and Initial Catalog values above, so the connection
    // built from the key opens this database.
    db::CreateDatabase(u"PC07", u"LocalDB");
    auto conn = db::Connection::Create();
    conn->Open(u"Provider=SQLOLEDB.1;Data Source=PC07;Initial Catalog=LocalDB");
    CreateLocalSchema(*conn);
    // Sample's column positions 0 to 3 (A, B, F, D) are used by the write tests; B's default is
    // never taken, because the writes always supply B.
    conn->Execute(u"CREATE TABLE Sample (A NVARCHAR(40000), B NVARCHAR(10) NOT NULL DEFAULT 'x', F BIT, D DATETIME)",
                  nullptr, db::adExecuteNoRecords);
  }

  static registry::Store& store() { return registry::Current(); }
  static void SetAnsi(std::u16string_view key, std::u16string_view name, const std::string& bytes) {
    // Appends one zero byte as the string terminator, so the stored byte count includes it.
    std::string data = bytes + '\0';
    store().SetValueAnsi(Root::LocalMachine, key, name, registry::ValueType::String,
                         std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
  }
  static std::u16string ReadLog(std::u16string_view windowsPath) {
    const auto path = files::ToLocalPath(windowsPath);
    // An absent file reads as empty text, so the find checks fail instead of throwing.
    if (!std::filesystem::exists(path)) return {};
    return files::ReadAnsiText(path);
  }
  void Exec(std::u16string_view sql) {
    // The connection-only form opens or reuses the holder's edition connection and leaves its
    // recordset closed, which is enough to run a statement.
    CDBRecord r(&holder_, kEditionDatabase);
    r.GetConnection(&holder_)->Execute(sql, nullptr, db::adExecuteNoRecords);
  }

  // One slot per database kind; records that share the holder share that slot's connection.
  DBConnections holder_;
};

using test::ErrorOf;

TEST_F(RecordTest, ConnectionTextsFollowTheDatabaseKey) {
  std::u16string text;
  // Every part comes from the edition key, in a fixed order: provider, Persist Security Info, data
  // source, catalog, user, password.
  ASSERT_EQ(CDBRecord::GetConnectionString(text, kEditionDatabase), S_OK);
  EXPECT_EQ(text,
            u"Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=PC07;Initial Catalog=LocalDB;"
            u"User ID=pelmar;Password=s3cret");
  // Masking replaces only the password's value with "***"; the other parts are kept for the log.
  EXPECT_EQ(CDBRecord::MaskConnectionString(text),
            u"Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=PC07;Initial Catalog=LocalDB;"
            u"User ID=pelmar;Password=***");

  // Integrated Security leaves user and password out, whatever they hold.
  store().SetString(Root::LocalMachine, kPelmar, u"Integrated Security", u"SSPI");
  CDBRecord::GetConnectionString(text, kEditionDatabase);
  EXPECT_EQ(text, u"Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=PC07;Initial Catalog=LocalDB;"
                  u"Integrated Security=SSPI");
  // The network library, when set, adds a ";Network Library=" part.
  store().SetString(Root::LocalMachine, kPelmar, u"NetworkLibrary", u"DBMSSOCN");
  CDBRecord::GetConnectionString(text, kEditionDatabase);
  EXPECT_NE(text.find(u";Network Library=DBMSSOCN"), std::u16string::npos);

  // A value longer than 255 characters does not fit the read and counts as missing.
  store().SetString(Root::LocalMachine, kPelmar, u"Data Source", std::u16string(256, u'S'));
  CDBRecord::GetConnectionString(text, kEditionDatabase);
  // The oversized value is read as missing and yields an empty "Data Source=" part rather than an
  // error.
  EXPECT_NE(text.find(u";Data Source=;"), std::u16string::npos);

  // Kind 4 gives a fixed DSN text; kind 8 is refused with E_UNEXPECTED and leaves the caller's
  // text as it was.
  EXPECT_EQ(CDBRecord::GetConnectionString(text, 4), S_OK);
  EXPECT_EQ(text, u"DSN=PelmarClient");
  text = u"unchanged";
  EXPECT_EQ(CDBRecord::GetConnectionString(text, 8), E_UNEXPECTED);
  EXPECT_EQ(text, u"unchanged");
}

TEST_F(RecordTest, OneConnectionPerKindAndTimeoutReadOnOpen) {
  // " 45s" reads as 45: the leading blank is skipped and the reading stops at the first non-digit.
  store().SetString(Root::LocalMachine, kPelmar, u"CommandTimeout", u" 45s");
  CDBRecord first(&holder_, kEditionDatabase, u"SELECT * FROM Agent");
  auto* connection = first.GetConnection(&holder_);
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->CommandTimeout(), 45);
  // The time-out is read only when a connection is opened, so the second record reuses the
  // connection and keeps 45 although the key now says 99.
  store().SetString(Root::LocalMachine, kPelmar, u"CommandTimeout", u"99");
  CDBRecord second(&holder_, kEditionDatabase, u"SELECT * FROM Agent");
  EXPECT_EQ(second.GetConnection(&holder_), connection);
  EXPECT_EQ(connection->CommandTimeout(), 45);

  // The common database takes its time-out from the edition key when a statement opens it first,
  // from its own key when the connection-only form does.
  store().SetString(Root::LocalMachine, kCommon, u"CommandTimeout", u"22");
  // Separate holders make each record open its own common connection.
  DBConnections a, b;
  CDBRecord withSql(&a, kCommonDatabase, u"SELECT * FROM Agent");
  CDBRecord connectionOnly(&b, kCommonDatabase);
  // 99 is the edition key's value set above, which the form with a statement uses; the
  // connection-only form reads UlvoCommon's 22.
  EXPECT_EQ(withSql.GetConnection(&a)->CommandTimeout(), 99);
  EXPECT_EQ(connectionOnly.GetConnection(&b)->CommandTimeout(), 22);
  EXPECT_EQ(connectionOnly.m_pRecordset->State(), db::adStateClosed);
}

TEST_F(RecordTest, FailedOpenIsLoggedMaskedRaisedAndNotKept) {
  // A fixed clock keeps the time-stamp line of the log predictable; it is written in 12-hour form
  // with AM or PM.
  ScopedClock clock(std::make_shared<ManualClock>(MakeOleDate(2004, 3, 5, 14, 7, 9)));
  store().SetString(Root::LocalMachine, kPelmar, u"Initial Catalog", u"Missing");
  // The constructor raises the open failure as E_FAIL.
  EXPECT_EQ(ErrorOf([&] { CDBRecord r(&holder_, kEditionDatabase, u"SELECT * FROM Agent"); }), E_FAIL);
  // The failed connection does not stay in the holder's slot.
  EXPECT_EQ(holder_.slots[kEditionDatabase], nullptr);
  // The file name is the error folder, then the product "Pelmar", then "COMError.txt"; the method
  // line carries the masked connection text and the error line gives the HRESULT in signed
  // decimal.
  EXPECT_EQ(ReadLog(u"C:\\Logs\\PelmarCOMError.txt"),
            u"Error Occurred at: 05-Mar-2004 02:07:09 PM\r\n"
            u"Class: CDBRecord\r\n"
            u"Method: Constructor - Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=PC07;"
            u"Initial Catalog=Missing;User ID=pelmar;Password=***\r\n"
            u"Error: \r\n"
            u"(-2147467259) - Cannot open database \"Missing\" requested by the login. The login failed.\r\n"
            u"\r\n");
  // One transient failure does not break later records of the same holder.
  store().SetString(Root::LocalMachine, kPelmar, u"Initial Catalog", u"LocalDB");
  CDBRecord r(&holder_, kEditionDatabase, u"SELECT * FROM Agent");
  EXPECT_NE(holder_.slots[kEditionDatabase], nullptr);
}

TEST_F(RecordTest, FieldTextsOfNullBooleanAndTimeStamps) {
  Exec(u"INSERT INTO Sample (A, F, D) VALUES ('r1', 1, '2004-03-05 00:00:00')");
  Exec(u"INSERT INTO Sample (A, F, D) VALUES ('r2', 0, '2004-03-05 14:07:09')");
  Exec(u"INSERT INTO Sample (A) VALUES ('r3')");
  CDBRecord r(&holder_, kEditionDatabase, u"SELECT A, F, D FROM Sample ORDER BY A");
  // A bit reads as "1" or "0"; a date at midnight reads as the date alone, and any other time adds
  // the 12-hour time.
  EXPECT_EQ(r.Get("F"), u"1");
  EXPECT_EQ(r.Get("D"), u"05-Mar-2004");
  r.m_pRecordset->MoveNext();
  // Positions count from 0 in the select list, so 1 is F and 2 is D.
  EXPECT_EQ(r.Get(1), u"0");
  EXPECT_EQ(r.Get(2), u"05-Mar-2004 02:07:09 PM");
  r.m_pRecordset->MoveNext();
  // NULL reads as empty text; the lowercase "d" still finds D.
  EXPECT_EQ(r.Get("F"), u"");
  EXPECT_EQ(r.Get("d"), u"");
}

TEST_F(RecordTest, GetStringLayouts) {
  CDBRecord empty(&holder_, kEditionDatabase, u"SELECT A, B FROM Sample");
  // With no rows the result is empty text, not a lone separator.
  EXPECT_EQ(empty.GetString(), u"");
  Exec(u"INSERT INTO Sample (A, B) VALUES ('a', 'b')");
  Exec(u"INSERT INTO Sample (A, B) VALUES ('c', 'd')");
  CDBRecord r(&holder_, kEditionDatabase, u"SELECT A, B FROM Sample ORDER BY A");
  r.m_pRecordset->MoveNext();  // GetString starts from the first row wherever the cursor is
  // Fields are joined by U+FFFE and rows by U+FFFF, with no separator at the end.
  EXPECT_EQ(r.GetString(), u"a\uFFFEb\uFFFFc\uFFFEd");
  EXPECT_TRUE(r.m_pRecordset->Eof());
}

TEST_F(RecordTest, GetStringLimitedStopsPast30719Characters) {
  struct Case {
    int secondRow;
    std::int32_t result;
  } cases[] = {{718, 0}, {719, 1}};  // 30000 + separator + second row = 30719 or 30720
  for (const auto& c : cases) {
    Exec(u"DELETE FROM Sample");
    Exec(u"INSERT INTO Sample (A, B) VALUES ('" + std::u16string(30000, u'x') + u"', 'b')");
    Exec(u"INSERT INTO Sample (A, B) VALUES ('" + std::u16string(c.secondRow, u'y') + u"', 'b')");
    CDBRecord r(&holder_, kEditionDatabase, u"SELECT A FROM Sample ORDER BY A");
    BStr text = u"before";
    EXPECT_EQ(r.GetStringLimited(text), c.result);
    EXPECT_EQ(text.size(), c.result == 0 ? 30719u : 6u);
  }
}

TEST_F(RecordTest, ReOpenFailureLeavesItClosedLogsAndRaises) {
  CDBRecord r(&holder_, kEditionDatabase, u"SELECT * FROM Agent");
  // The failed ReOpen raises the provider's error instead of returning it.
  EXPECT_EQ(ErrorOf([&] { r.ReOpen(u"SELECT * FROM Nowhere"); }), db::DB_E_NOTABLE);
  EXPECT_EQ(r.m_pRecordset->State(), db::adStateClosed);
  // The method line carries the failed statement's text.
  EXPECT_NE(ReadLog(u"C:\\Logs\\PelmarCOMError.txt").find(u"Method: CDBRecordReOpen - SELECT * FROM Nowhere\r\n"),
            std::u16string::npos);
  // Reopening after the failure works on the same record.
  EXPECT_EQ(r.ReOpen(u"SELECT * FROM Agent"), S_OK);
  EXPECT_EQ(r.m_pRecordset->State(), db::adStateOpen);

  // Kind 9 names no database: the record gets neither recordset nor connection, and ReOpen returns
  // E_UNEXPECTED instead of raising.
  CDBRecord bad(&holder_, 9);
  EXPECT_EQ(bad.m_pRecordset, nullptr);
  EXPECT_EQ(bad.GetConnection(&holder_), nullptr);
  EXPECT_EQ(bad.ReOpen(u"SELECT 1"), E_UNEXPECTED);
}

TEST_F(RecordTest, FailingReadByIndexIsLoggedWithTheIndex) {
  CDBRecord r(&holder_, kEditionDatabase, u"SELECT * FROM Agent");
  // Agent has no rows here, so the read by position fails with no current record; the log names
  // the position.
  EXPECT_EQ(ErrorOf([&] { r.Get(12); }), db::adErrNoCurrentRecord);
  EXPECT_NE(ReadLog(u"C:\\Logs\\PelmarCOMError.txt").find(u"Method: CDBRecordGet - 12\r\n"), std::u16string::npos);
}

TEST_F(RecordTest, LookedUpValueWithApostropheIsBound) {
  Exec(u"INSERT INTO Agent (AgentCode, Name) VALUES ('A1', 'O''Brien')");
  Exec(u"INSERT INTO Agent (AgentCode, Name) VALUES ('A2', 'Other')");
  // The value is bound as a parameter, so its apostrophe needs no doubling; the match ignores
  // case.
  CDBRecord found(&holder_, kEditionDatabase, u"SELECT AgentCode FROM Agent WHERE Name = ?", {Variant(u"o'brien")});
  EXPECT_EQ(found.GetString(), u"A1");
  // Text that would change the statement if pasted into it is compared as a plain value and
  // matches no row.
  CDBRecord none(&holder_, kEditionDatabase, u"SELECT AgentCode FROM Agent WHERE Name = ?",
                 {Variant(u"x' OR '1'='1")});
  EXPECT_EQ(none.GetString(), u"");
  // ReOpen binds its own parameter list the same way.
  EXPECT_EQ(none.ReOpen(u"SELECT AgentCode FROM Agent WHERE AgentCode = ?", {Variant(u"A2")}), S_OK);
  EXPECT_EQ(none.GetString(), u"A2");
}

TEST_F(RecordTest, WritingThroughFields) {
  {
    CDBRecord r(&holder_, kEditionDatabase, u"SELECT * FROM Sample WHERE 1 = 0");
    r.m_pRecordset->AddNew();
    r[0] = u" ";    // by position, found again by name; a blank is not empty
    r["B"] = "";    // NOT NULL column: the empty text
    r["D"] = u"";   // nullable column: NULL
    r.m_pRecordset->Update();
    r.m_pRecordset->AddNew();
    // A is nullable, so this empty value is stored as NULL.
    r["A"] = std::string_view("\0abc", 4);  // a first byte of 0 counts as empty
    r["B"] = NullableBStr();                 // a null string is written as the empty text
    r.m_pRecordset->Update();
    // Ending a record with an added row that was never saved drops it.
    r.m_pRecordset->AddNew();
    r["B"] = u"lost";
  }
  CDBRecord check(&holder_, kEditionDatabase,
                  u"SELECT CASE WHEN A IS NULL THEN 'null' ELSE '[' || A || ']' END, '[' || B || ']', "
                  u"CASE WHEN D IS NULL THEN 'null' ELSE 'set' END FROM Sample ORDER BY A DESC");
  // Exactly two rows were saved: a blank A with empty B and null D, then a null A with empty B and
  // null D; B holds the empty text instead of its default.
  EXPECT_EQ(check.GetString(), u"[ ]\uFFFE[]\uFFFEnull\uFFFFnull\uFFFE[]\uFFFEnull");
}

TEST_F(RecordTest, FailedFieldWriteIsLoggedUnderTheDefaultProduct) {
  CDBRecord r(&holder_, kEditionDatabase, u"SELECT * FROM Sample WHERE 1 = 0");
  r.m_pRecordset->AddNew();
  // An unknown name fails on assignment with item not found; text that is not a date fails as a
  // multiple-step error.
  EXPECT_EQ(ErrorOf([&] { r["Name"] = u"x"; }), db::adErrItemNotFound);
  EXPECT_EQ(ErrorOf([&] { r["D"] = u"no date"; }), db::DB_E_MULTIPLESTEP);
  // Field writes log under the default product, so the file carries no "Pelmar" prefix, unlike
  // constructor failures.
  const auto log = ReadLog(u"C:\\Logs\\COMError.txt");
  EXPECT_NE(log.find(u"Class: CDBRecordField\r\nMethod: operator = ,Name\r\n"), std::u16string::npos);
  EXPECT_NE(log.find(u"Method: operator = ,D\r\n"), std::u16string::npos);
  // A position past the last column fails as soon as the field is made, before any assignment.
  EXPECT_EQ(ErrorOf([&] { r[7]; }), db::adErrItemNotFound);
}

// SetField writes, refuses and logs exactly as a field made by position and assigned does.
TEST_F(RecordTest, SetFieldWritesAsAFieldByPosition) {
  {
    CDBRecord r(&holder_, kEditionDatabase, u"SELECT * FROM Sample WHERE 1 = 0");
    for (const bool bySetField : {true, false}) {
      r.m_pRecordset->AddNew();
      auto write = [&](std::int32_t index, std::u16string_view value) {
        if (bySetField) {
          r.SetField(index, value);
        } else {
          r[index] = value;
        }
      };
      // The two routes write different A values so that their rows can be told apart.
      write(0, bySetField ? u"set" : u"op");
      write(1, u"");  // NOT NULL column: the empty text
      write(3, u"");  // nullable column: NULL
      r.m_pRecordset->Update();
      r.m_pRecordset->AddNew();
      // Both routes raise the same errors for a bad date and for a position past the last column.
      EXPECT_EQ(ErrorOf([&] { write(3, u"no date"); }), db::DB_E_MULTIPLESTEP);
      EXPECT_EQ(ErrorOf([&] { write(9, u"x"); }), db::adErrItemNotFound);
      // Cancelling drops the pending row before the next pass adds one.
      r.m_pRecordset->CancelUpdate();
    }
  }
  CDBRecord check(&holder_, kEditionDatabase,
                  u"SELECT A, '[' || B || ']', CASE WHEN D IS NULL THEN 'null' ELSE 'set' END FROM Sample ORDER BY A");
  // "op" sorts before "set"; both rows have an empty B and a null D.
  EXPECT_EQ(check.GetString(), u"op\uFFFE[]\uFFFEnull\uFFFFset\uFFFE[]\uFFFEnull");
  // The failed write is logged under the column's name, each time; a position past the last
  // column is refused before anything is written, without a log entry.
  const auto log = ReadLog(u"C:\\Logs\\COMError.txt");
  const std::u16string entry = u"Class: CDBRecordField\r\nMethod: operator = ,D\r\n";
  const auto first = log.find(entry);
  ASSERT_NE(first, std::u16string::npos);
  EXPECT_NE(log.find(entry, first + 1), std::u16string::npos);
  EXPECT_EQ(log.find(u"Method: operator = ,\r\n"), std::u16string::npos);
}

TEST_F(RecordTest, EventLogRouteReportsAndCarriesOn) {
  // On this route failures become event log entries and the record carries on instead of raising.
  DBConnections holder(RecordErrorRoute::EventLogAndContinue);
  {
    CDBRecord r(&holder, kEditionDatabase, u"SELECT * FROM Agent");
    r.m_pRecordset->AddNew();
    // The failed read returns empty text, the failed assignment is ignored, and the failed ReOpen
    // still returns S_OK.
    EXPECT_EQ(r.Get("Nope"), u"");
    r["Nope"] = u"x";
    EXPECT_EQ(r.ReOpen(u"SELECT * FROM Nowhere"), S_OK);
  }
  store().SetString(Root::LocalMachine, kPelmar, u"Initial Catalog", u"Missing");
  DBConnections other(RecordErrorRoute::EventLogAndContinue);
  CDBRecord failed(&other, kEditionDatabase, u"SELECT * FROM Agent");
  // A failed open leaves no recordset, and reading from such a record returns empty text.
  EXPECT_EQ(failed.m_pRecordset, nullptr);
  EXPECT_EQ(failed.Get("A"), u"");

  const auto entries = ReadEventLogEntries();
  // Five failures give five entries: the read, the assignment, the ReOpen, the constructor and the
  // read on the failed record, in that order.
  ASSERT_EQ(entries.size(), 5u);
  for (const auto& e : entries) {
    EXPECT_EQ(e.source, u"Torvane Ulvo Cavrel");
    // Every entry has category 16, event 2000, and component and class "DBRecord"; only the method
    // string differs.
    EXPECT_EQ(e.category, 16);
    EXPECT_EQ(e.eventId, 2000u);
    ASSERT_EQ(e.strings.size(), 4u);
    EXPECT_EQ(e.strings[0], u"\r\nComponent   \t: DBRecord");
    EXPECT_EQ(e.strings[1], u"\r\nClass     \t\t: DBRecord");
  }
  EXPECT_EQ(entries[0].strings[2], u"\r\nMethod      \t: CDBRecord::CDBRecordGet - Nope");
  EXPECT_EQ(entries[1].strings[2], u"\r\nMethod      \t: CDBRecordField::operator= - Nope");
  EXPECT_EQ(entries[2].strings[2], u"\r\nMethod      \t: CDBRecord::CDBRecordReOpen - SELECT * FROM Nowhere");
  EXPECT_EQ(entries[3].strings[2].rfind(u"\r\nMethod      \t: CDBRecord::CDBRecordConstructor - Provider=SQLOLEDB.1;", 0), 0u);
  // The constructor's entry carries the masked connection text, so the password never appears.
  EXPECT_NE(entries[3].strings[2].find(u"Password=***"), std::u16string::npos);
  EXPECT_EQ(entries[3].strings[2].find(u"s3cret"), std::u16string::npos);
}

}  // namespace
}  // namespace pelmar::client
