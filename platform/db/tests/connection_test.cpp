/*
 * Tests a database layer that follows the ADO connection, recordset and field model over a local
 * file database, checking both results and the HRESULTs that callers expect. Each DbTest case
 * swaps in an in-memory registry, creates the catalog named in kConn, opens conn_ on it and
 * creates table T. The helpers open keyset recordsets on conn_ and insert rows through AddNew and
 * Update. Tests then cover opens, edits, cancels, type conversions, bound parameters, clock-driven
 * date functions and statement reuse, often reading the stored data back through conn_->Execute.
 * ErrorOf turns a raised failure into its HRESULT, and the tests treat S_OK as nothing raised.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"
#include "platform/db/connection.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::db {
namespace {

// Data Source and Initial Catalog must name what SetUp passes to CreateDatabase, because Open
// fails with E_FAIL for a catalog that does not exist.
constexpr char16_t kConn[] =
    u"Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=PC07;Initial Catalog=LocalDB;Integrated Security=SSPI";

class DbTest : public ::testing::Test {
 protected:
  // The order matters: the registry is replaced before CreateDatabase, the catalog exists before
  // Open, and T exists before any test opens a recordset on it. T's columns cover a text key, bit,
  // date, integer, money, image and a TimeStamp date.
  void SetUp() override {
    test::UseInMemoryRegistry();
    CreateDatabase(u"PC07", u"LocalDB");
    conn_ = Connection::Create();
    conn_->Open(kConn);
    conn_->Execute(
        u"CREATE TABLE T (K NVARCHAR(10) NOT NULL PRIMARY KEY, B BIT, D DATETIME, N INT, M MONEY, P IMAGE, "
        u"TimeStamp DATETIME)",
        nullptr, adExecuteNoRecords);
  }
  void TearDown() override { conn_.reset(); }

  // Opens sql as a keyset cursor with optimistic locking, which is the mode the tests need for
  // AddNew, field edits and Update. params bind to the ? markers in order. Errors from Open
  // propagate to the caller, which is how ProviderFailuresRaiseAndFillErrors sees DB_E_NOTABLE.
  std::shared_ptr<Recordset> OpenKeyset(std::u16string_view sql, const std::vector<Variant>& params = {}) {
    auto rs = Recordset::Create();
    rs->SetActiveConnection(conn_);
    rs->Open(sql, params, adOpenKeyset, adLockOptimistic, adCmdUnspecified);
    return rs;
  }

  // Inserts one row into T through a cursor whose WHERE 1 = 0 selects no rows, so the new row is
  // the only one in it. Values go through SetValue and get the same conversions as user edits. For
  // example, Variant(u"1") written to bit column B reads back as true.
  void AddRow(std::u16string key, Variant b, Variant d) {
    auto rs = OpenKeyset(u"SELECT * FROM T WHERE 1 = 0");
    rs->AddNew();
    rs->GetFields()[u"K"].SetValue(Variant(key));
    rs->GetFields()[u"B"].SetValue(b);
    rs->GetFields()[u"D"].SetValue(d);
    rs->Update();
  }

  std::shared_ptr<Connection> conn_;
};

using test::ErrorOf;

// The database files (the database, its write-ahead log and its index) are readable by their owner
// alone whatever the file-creation mask: they hold the user's key and the session key.
TEST(DatabaseFiles, AreOwnerOnly) {
  test::UseInMemoryRegistry();
  // A mask of 022 would normally leave read access for group and others, so expecting 0600 shows
  // the layer narrows the modes itself.
  test::ScopedUmask mask(022);
  // Each catalog is created, opened and written before the check, so the -wal and -shm companion
  // files exist when their modes are read.
  for (const char16_t* catalog : {u"Master", u"Submission"}) {
    const std::filesystem::path file = CreateDatabase(u"(local)", catalog);
    auto connection = Connection::Create();
    connection->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=" + std::u16string(catalog));
    connection->Execute(u"CREATE TABLE T (K INT)", nullptr, adExecuteNoRecords);
    connection->Execute(u"INSERT INTO T VALUES (1)", nullptr, adExecuteNoRecords);
    for (const char* suffix : {"", "-wal", "-shm"})
      EXPECT_EQ(test::FileMode(file.string() + suffix), 0600) << file.string() + suffix;
  }
  // The master.db file under the test machine root's databases/local directory is held to
  // owner-only mode as well.
  EXPECT_EQ(test::FileMode(test::TestMachineRoot() / "databases" / "local" / "master.db"), 0600);
}

// Each bad connection string must raise its HRESULT and leave the connection in adStateClosed. An
// empty Data Source, a missing catalog and an unknown DSN give E_FAIL, while an unknown provider
// gives adErrProviderNotFound.
TEST_F(DbTest, OpenFailsAsAdoWould) {
  struct Case {
    const char16_t* text;
    HRESULT hr;
  } cases[] = {
      {u"Provider=SQLOLEDB.1;Data Source=;Initial Catalog=LocalDB", E_FAIL},
      {u"Provider=SQLOLEDB.1;Data Source=PC07;Initial Catalog=Missing", E_FAIL},
      {u"DSN=Nowhere", E_FAIL},
      {u"Provider=Unknown.1;Data Source=PC07", adErrProviderNotFound},
  };
  for (const auto& c : cases) {
    auto conn = Connection::Create();
    EXPECT_EQ(ErrorOf([&] { conn->Open(c.text); }), c.hr) << ToUtf8(c.text);
    EXPECT_EQ(conn->State(), adStateClosed);
  }
  // A fresh connection is used so that Errors holds only this one failure: an unknown DSN reports
  // SQLState IM002.
  auto conn = Connection::Create();
  ErrorOf([&] { conn->Open(u"DSN=Nowhere"); });
  ASSERT_EQ(conn->Errors().size(), 1u);
  EXPECT_EQ(conn->Errors()[0].SQLState, u"IM002");
}

// A DSN resolves through its ODBC.INI key under LocalMachine, which gives Server and Database.
// These values are lower case while SetUp created PC07/LocalDB, yet the row inserted below is
// counted through conn_, so both connections reach the same database.
TEST_F(DbTest, DataSourceNameMapsThroughOdbcKeys) {
  auto& store = registry::Current();
  const std::u16string key = u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarClient";
  store.CreateKey(registry::Root::LocalMachine, key);
  store.SetString(registry::Root::LocalMachine, key, u"Server", u"pc07");
  store.SetString(registry::Root::LocalMachine, key, u"Database", u"localdb");
  auto conn = Connection::Create();
  conn->Open(u"DSN=PelmarClient");
  conn->Execute(u"INSERT INTO T (K) VALUES ('a')", nullptr, adExecuteNoRecords);
  auto rs = OpenKeyset(u"SELECT K FROM T");
  EXPECT_EQ(rs->RecordCount(), 1);
  // The ODBC provider's and the data-shape provider's "Data Source" name the data source as well.
  for (const char16_t* text : {u"Provider=MSDASQL.1;Persist Security Info=False;Data Source=PelmarClient",
                               u"PROVIDER=MSDataShape;DATA PROVIDER=MSDASQL.1;Persist Security Info=False;"
                               u"Data Source=PelmarClient;"}) {
    auto other = Connection::Create();
    other->Open(text);
    EXPECT_EQ(other->Execute(u"SELECT COUNT(*) FROM T")->GetFields()[0].Value().ToLong(), 1) << ToUtf8(text);
  }
  // One connection takes both failures. After the unknown ODBC data source, Errors at 0 carries
  // IM002. An unknown DATA PROVIDER inside MSDataShape then raises adErrProviderNotFound.
  auto unknown = Connection::Create();
  EXPECT_EQ(ErrorOf([&] { unknown->Open(u"Provider=MSDASQL.1;Data Source=Nowhere"); }), E_FAIL);
  EXPECT_EQ(unknown->Errors().at(0).SQLState, u"IM002");
  EXPECT_EQ(ErrorOf([&] { unknown->Open(u"PROVIDER=MSDataShape;DATA PROVIDER=Unknown;Data Source=PelmarClient"); }),
            adErrProviderNotFound);
}

// EditMode moves through its states: adEditNone on an empty cursor, adEditAdd after AddNew,
// adEditInProgress after setting a field of an existing row, and adEditNone again after Update.
TEST_F(DbTest, KeysetCursorAddsChangesAndCancels) {
  auto rs = OpenKeyset(u"SELECT * FROM T WHERE K = ?", {Variant(u"x")});
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(rs->EditMode(), adEditNone);
  rs->AddNew();
  EXPECT_EQ(rs->EditMode(), adEditAdd);
  rs->GetFields()[u"K"].SetValue(Variant(u"x"));
  rs->GetFields()[u"N"].SetValue(Variant(u"42"));
  rs->Update();
  EXPECT_EQ(rs->EditMode(), adEditNone);
  EXPECT_EQ(rs->RecordCount(), 1);

  // Setting a field of the current row and Update changes the stored row.
  rs->GetFields()[u"N"].SetValue(Variant(std::int32_t{7}));
  EXPECT_EQ(rs->EditMode(), adEditInProgress);
  rs->Update();
  // CancelUpdate drops an edit and an added row.
  rs->GetFields()[u"N"].SetValue(Variant(std::int32_t{9}));
  // This discards the change to 9, so the stored N stays 7. The second CancelUpdate drops the
  // added row y, so reopening finds only x.
  rs->CancelUpdate();
  rs->AddNew();
  rs->GetFields()[u"K"].SetValue(Variant(u"y"));
  rs->CancelUpdate();
  rs->Close();

  rs = OpenKeyset(u"SELECT K, N FROM T");
  ASSERT_EQ(rs->RecordCount(), 1);
  rs->MoveFirst();
  EXPECT_EQ(rs->GetFields()[1].Value(), Variant(std::int32_t{7}));
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());
  // Past the last row, both reading a field and moving further raise adErrNoCurrentRecord.
  EXPECT_EQ(ErrorOf([&] { rs->GetFields()[0].Value(); }), adErrNoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), adErrNoCurrentRecord);
}

// Types map from the declarations: NVARCHAR to adVarWChar, BIT to adBoolean, DATETIME to
// adDBTimeStamp, INT to adInteger, MONEY to adCurrency and IMAGE to adLongVarBinary. Only K,
// declared NOT NULL, lacks adFldIsNullable.
TEST_F(DbTest, FieldTypesAndAttributesComeFromDeclaredColumns) {
  auto rs = OpenKeyset(u"SELECT * FROM T");
  auto& f = rs->GetFields();
  struct Case {
    const char16_t* name;
    int type;
    bool nullable;
  } cases[] = {{u"K", adVarWChar, false}, {u"B", adBoolean, true},    {u"D", adDBTimeStamp, true},
               {u"N", adInteger, true},   {u"M", adCurrency, true},   {u"P", adLongVarBinary, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(f[c.name].Type(), c.type) << ToUtf8(c.name);
    EXPECT_EQ((f[c.name].Attributes() & adFldIsNullable) != 0, c.nullable) << ToUtf8(c.name);
  }
  // Lookup by name ignores case but reports the declared name, and DefinedSize is the 10 from
  // NVARCHAR(10).
  EXPECT_EQ(f[u"k"].Name(), u"K");
  EXPECT_EQ(f[u"K"].DefinedSize(), 10);
  EXPECT_EQ(ErrorOf([&] { f[u"Missing"]; }), adErrItemNotFound);
  // T has seven columns, so ordinal 7 is one past the end and fails the same way as an unknown
  // name.
  EXPECT_EQ(ErrorOf([&] { f[7]; }), adErrItemNotFound);
}

TEST_F(DbTest, ValuesRoundTripInTheirTypes) {
  // Row a stores strings that the bit and date columns must parse: "1" becomes true, and 02:07:09
  // PM becomes 14:07:09 on 5 March 2004.
  AddRow(u"a", Variant(u"1"), Variant(u"05-Mar-2004 02:07:09 PM"));
  AddRow(u"b", Variant(false), Variant::Date(MakeOleDate(2004, 3, 5)));
  auto rs = OpenKeyset(u"SELECT K, B, D FROM T ORDER BY K");
  EXPECT_EQ(rs->GetFields()[1].Value(), Variant(true));
  EXPECT_EQ(rs->GetFields()[2].Value(), Variant::Date(MakeOleDate(2004, 3, 5, 14, 7, 9)));
  rs->MoveNext();
  EXPECT_EQ(rs->GetFields()[1].Value(), Variant(false));
  EXPECT_EQ(rs->GetFields()[2].Value(), Variant::Date(MakeOleDate(2004, 3, 5)));

  // Dates are kept in one canonical text form.
  auto raw = conn_->Execute(u"SELECT CAST(D AS TEXT) FROM T ORDER BY K");
  // The 12-hour input is stored in 24-hour form, with the date written year first.
  EXPECT_EQ(raw->GetFields()[0].Value(), Variant(u"2004-03-05 14:07:09"));

  // A value the column cannot take is refused at assignment.
  rs = OpenKeyset(u"SELECT * FROM T");
  // The refusal raises DB_E_MULTIPLESTEP from SetValue itself, before any Update.
  EXPECT_EQ(ErrorOf([&] { rs->GetFields()[u"D"].SetValue(Variant(u"not a date")); }), DB_E_MULTIPLESTEP);
}

// A text written with SetText is stored (or refused) exactly as its string variant written with
// SetValue, in every kind of column.
TEST_F(DbTest, ATextWrittenAsTextIsStoredAsItsStringVariant) {
  // U adds wider text, VARCHAR, CHAR, REAL, FLOAT and an untyped column X, so each conversion path
  // is met by both ways of writing.
  conn_->Execute(
      u"CREATE TABLE U (K NVARCHAR(10) NOT NULL PRIMARY KEY, S NVARCHAR(50), V VARCHAR(20), C CHAR(3), "
      u"B BIT, D DATETIME, N INT, M MONEY, R REAL, F FLOAT, P IMAGE, X)",
      nullptr, adExecuteNoRecords);
  const char16_t* columns[] = {u"S", u"V", u"C", u"B", u"D", u"N", u"M", u"R", u"F", u"P", u"X"};
  const std::u16string texts[] = {u"1", u"0", u"12", u"1250.50", u"05-Mar-2004 02:07:09 PM", u"05-Mar-2004",
                                  u"Jos\u00e9 \U0001F600", u"not a number", u" 7 ", u"True"};
  // row grows across all columns, texts and ways, so each attempt gets a fresh primary key. With
  // 11 columns, 10 texts and 2 ways, the keys run from k0 to k219.
  int row = 0;
  for (const char16_t* column : columns) {
    for (const std::u16string& text : texts) {
      SCOPED_TRACE(ToUtf8(std::u16string(column) + u" = " + text));
      std::u16string stored[2];
      HRESULT errors[2];
      // Way 0 writes with SetText and way 1 with SetValue of the same string. A refused write is
      // cancelled and leaves its stored slot empty, so the two ways compare equal only if both
      // were refused.
      for (int way = 0; way < 2; ++way) {
        const std::u16string key = u"k" + ToText(row++);
        auto rs = OpenKeyset(u"SELECT * FROM U WHERE 1 = 0");
        rs->AddNew();
        rs->GetFields()[u"K"].SetValue(Variant(key));
        Field& field = rs->GetFields()[column];
        errors[way] = ErrorOf([&] {
          if (way == 0) {
            field.SetText(text);
          } else {
            field.SetValue(Variant(text));
          }
        });
        if (errors[way] != S_OK) {
          rs->CancelUpdate();
          continue;
        }
        rs->Update();
        // quote() shows the stored value as an SQL literal, so a stored integer 1 and a stored
        // string '1' differ here. A write that keeps the right value in the wrong storage type
        // therefore fails the comparison.
        auto raw = conn_->Execute(u"SELECT quote(" + std::u16string(column) + u") FROM U WHERE K = ?", {Variant(key)});
        stored[way] = raw->GetFields()[0].Value().ToBStr();
      }
      EXPECT_EQ(errors[0], errors[1]);
      EXPECT_EQ(stored[0], stored[1]);
    }
  }
}

// Bound text compares without regard to case, so o'BRIEN finds O'Brien, and the apostrophes stay
// part of the value.
TEST_F(DbTest, TextComparesIgnoreCaseAndValuesAreBound) {
  AddRow(u"O'Brien", Variant(true), Variant());
  auto rs = OpenKeyset(u"SELECT K FROM T WHERE K = ?", {Variant(u"o'BRIEN")});
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(rs->GetFields()[0].Value(), Variant(u"O'Brien"));

  std::int64_t affected = -1;
  // The quote-laden text is bound as a value only, so no key matches and affected is 0. DELETE *
  // is accepted, and with adExecuteNoRecords Execute returns null.
  EXPECT_EQ(conn_->Execute(u"DELETE * FROM T WHERE K = ?", {Variant(u"x' OR '1'='1")}, &affected, adExecuteNoRecords),
            nullptr);
  EXPECT_EQ(affected, 0);
  conn_->Execute(u"DELETE FROM T WHERE K = ?", {Variant(u"O'BRIEN")}, &affected, adExecuteNoRecords);
  EXPECT_EQ(affected, 1);
}

TEST_F(DbTest, ServerDateFunctionsUseTheClock) {
  // The clock is fixed at 10 Jan 2024 09:00. Row old, dated 6 Jan, plus 3 days is 9 Jan, which is
  // before now. Row new, dated 8 Jan, plus 3 days is 11 Jan, which is after now. GETDATE must read
  // this clock for only old to match.
  ScopedClock clock(std::make_shared<ManualClock>(MakeOleDate(2024, 1, 10, 9, 0, 0)));
  AddRow(u"old", Variant(true), Variant::Date(MakeOleDate(2024, 1, 6)));
  AddRow(u"new", Variant(true), Variant::Date(MakeOleDate(2024, 1, 8)));
  auto rs = OpenKeyset(u"SELECT TOP 5 K FROM T WHERE (DATEADD(d, 3, D) < GETDATE()) AND NOT (D IS NULL)");
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->GetFields()[0].Value(), Variant(u"old"));
}

// A command failure raises and also leaves one Errors entry whose Number equals the raised
// HRESULT.
TEST_F(DbTest, ProviderFailuresRaiseAndFillErrors) {
  EXPECT_EQ(ErrorOf([&] { conn_->Execute(u"SELEC nonsense"); }), DB_E_ERRORSINCOMMAND);
  ASSERT_EQ(conn_->Errors().size(), 1u);
  EXPECT_EQ(conn_->Errors()[0].Number, DB_E_ERRORSINCOMMAND);
  EXPECT_EQ(ErrorOf([&] { OpenKeyset(u"SELECT * FROM Nowhere"); }), DB_E_NOTABLE);
  // A duplicate key stays a pending edit that the caller can cancel.
  AddRow(u"a", Variant(true), Variant());
  auto rs = OpenKeyset(u"SELECT * FROM T WHERE 1 = 0");
  rs->AddNew();
  // Key A collides with a because keys compare without regard to case. Update raises
  // DB_E_INTEGRITYVIOLATION but the add stays pending in adEditAdd. Once CancelUpdate drops it,
  // the cursor opened on no rows still has none.
  rs->GetFields()[u"K"].SetValue(Variant(u"A"));
  EXPECT_EQ(ErrorOf([&] { rs->Update(); }), DB_E_INTEGRITYVIOLATION);
  EXPECT_EQ(rs->EditMode(), adEditAdd);
  rs->CancelUpdate();
  EXPECT_EQ(rs->RecordCount(), 0);
}

// Writes are refused with adErrFeatureNotAvailable: on a read-only lock at AddNew, and on a joined
// select at field assignment. A second Close raises adErrObjectClosed.
TEST_F(DbTest, ReadOnlyAndJoinedRecordsetsRefuseWrites) {
  AddRow(u"a", Variant(true), Variant());
  auto ro = Recordset::Create();
  ro->SetActiveConnection(conn_);
  ro->Open(u"SELECT * FROM T", adOpenKeyset, adLockReadOnly);
  EXPECT_EQ(ErrorOf([&] { ro->AddNew(); }), adErrFeatureNotAvailable);
  auto joined = OpenKeyset(u"SELECT A.K, B.N FROM T A, T B WHERE A.K = B.K");
  EXPECT_EQ(ErrorOf([&] { joined->GetFields()[0].SetValue(Variant(u"z")); }), adErrFeatureNotAvailable);
  EXPECT_EQ(ErrorOf([&] { ro->Close(); ro->Close(); }), adErrObjectClosed);
}

// Statements are compiled once per connection and kept; what is kept must follow the text and the
// schema exactly as a fresh compile would.
TEST_F(DbTest, StatementsRunAgainBehaveAsCompiledAnew) {
  std::int64_t affected = -1;
  for (const char16_t* key : {u"a", u"b"}) {
    conn_->Execute(u"INSERT INTO T (K, N) VALUES (?, ?)", {Variant(key), Variant(7)}, &affected, adExecuteNoRecords);
    EXPECT_EQ(affected, 1);
  }
  // Every statement of a text with several runs, each time.
  for (int run = 0; run < 2; ++run) {
    // Both statements run on each pass, so affected totals 2. After two passes, a holds 7+1+1 = 9
    // and b holds 7+10+10 = 27.
    conn_->Execute(u"UPDATE T SET N = N + 1 WHERE K = 'a'; UPDATE T SET N = N + 10 WHERE K = 'b'", &affected,
                   adExecuteNoRecords);
    EXPECT_EQ(affected, 2);
  }
  auto rows = conn_->Execute(u"SELECT N FROM T ORDER BY K");
  ASSERT_FALSE(rows->Eof());
  EXPECT_EQ(rows->GetFields()[0].Value().ToLong(), 9);
  rows->MoveNext();
  EXPECT_EQ(rows->GetFields()[0].Value().ToLong(), 27);

  // A missing parameter is refused on every run.
  for (int run = 0; run < 2; ++run) {
    // Without its parameter the statement must be refused again on the second run, rather than
    // running from the kept compile with no value.
    EXPECT_EQ(ErrorOf([&] { conn_->Execute(u"DELETE FROM T WHERE K = ?", nullptr, adExecuteNoRecords); }),
              DB_E_ERRORSINCOMMAND);
  }

  // Savepoints taken and rolled back again and again.
  for (int run = 0; run < 2; ++run) {
    // Each pass deletes a inside the savepoint and rolls it back, so both rows remain. RELEASE
    // ends the savepoint so that the next pass opens a new one.
    conn_->Execute(u"SAVEPOINT unit", nullptr, adExecuteNoRecords);
    conn_->Execute(u"DELETE FROM T WHERE K = ?", {Variant(u"a")}, &affected, adExecuteNoRecords);
    EXPECT_EQ(affected, 1);
    conn_->Execute(u"ROLLBACK TO unit", nullptr, adExecuteNoRecords);
    conn_->Execute(u"RELEASE unit", nullptr, adExecuteNoRecords);
  }
  EXPECT_EQ(OpenKeyset(u"SELECT * FROM T")->RecordCount(), 2);

  // A column added after the first open is there on the next one, readable and writable.
  auto before = OpenKeyset(u"SELECT * FROM T WHERE K = ?", {Variant(u"a")});
  const std::int32_t columns = before->GetFields().Count();
  before->GetFields()[u"N"].SetValue(Variant(1));
  before->Update();
  before->Close();
  // The schema changes under the kept statements. The same text, opened again, must show one more
  // column with default x and no adFldIsNullable, and must accept writes to old and new columns
  // alike.
  conn_->Execute(u"ALTER TABLE T ADD COLUMN Extra NVARCHAR(5) NOT NULL DEFAULT 'x'", nullptr, adExecuteNoRecords);
  auto after = OpenKeyset(u"SELECT * FROM T WHERE K = ?", {Variant(u"a")});
  ASSERT_EQ(after->GetFields().Count(), columns + 1);
  EXPECT_EQ(after->GetFields()[u"extra"].Value().ToBStr(), u"x");
  EXPECT_EQ(after->GetFields()[u"Extra"].Attributes() & adFldIsNullable, 0);
  after->GetFields()[u"N"].SetValue(Variant(2));
  after->GetFields()[u"Extra"].SetValue(Variant(u"y"));
  after->Update();
  auto check = conn_->Execute(u"SELECT N, Extra FROM T WHERE K = 'a'");
  EXPECT_EQ(check->GetFields()[0].Value().ToLong(), 2);
  EXPECT_EQ(check->GetFields()[1].Value().ToBStr(), u"y");
}

// One recordset adding rows in turn to two tables, while the connection compiles more statements
// than it keeps: every row lands in its own table.
TEST_F(DbTest, RowsAddedInTurnOverTablesLandWhereTheyBelong) {
  // U has no primary key, unlike T, so the one recordset alternates between a keyed table and an
  // unkeyed one.
  conn_->Execute(u"CREATE TABLE U (K NVARCHAR(10) NOT NULL, V NVARCHAR(10))", nullptr, adExecuteNoRecords);
  auto rs = Recordset::Create();
  rs->SetActiveConnection(conn_);
  for (int i = 0; i < 6; ++i) {
    // Even i opens T and odd i opens U. The recordset object is reused, so its insert target must
    // follow the latest Open.
    rs->Open(i % 2 ? u"SELECT * FROM U WHERE 1 = 0" : u"SELECT * FROM T WHERE 1 = 0", adOpenKeyset, adLockOptimistic);
    for (const char16_t* suffix : {u"a", u"b"}) {
      const std::u16string key = u"k" + ToText(i) + suffix;
      rs->AddNew();
      rs->GetFields()[u"K"].SetValue(Variant(key));
      rs->Update();
      // More distinct statements than the connection keeps.
      for (int n = 0; n < 70; ++n) {
        // The 70 distinct texts push earlier compiled statements out of the connection's keep, so
        // the recordset's next insert or update must again reach its own table.
        conn_->Execute(u"SELECT " + ToText(n) + u" + " + ToText(i), nullptr, adExecuteNoRecords);
      }
    }
    // After both adds the current row is the b row, so this edit renames kNb to kNbx, as the
    // expected lists show.
    rs->GetFields()[0].SetValue(Variant(u"k" + ToText(i) + u"bx"));
    rs->Update();
    rs->Close();
  }
  auto t = conn_->Execute(u"SELECT K FROM T ORDER BY K");
  auto u = conn_->Execute(u"SELECT K FROM U ORDER BY K");
  std::u16string inT, inU;
  for (; !t->Eof(); t->MoveNext()) inT += t->GetFields()[0].Value().ToBStr() + u";";
  for (; !u->Eof(); u->MoveNext()) inU += u->GetFields()[0].Value().ToBStr() + u";";
  // T collects the keys from even i and U those from odd i, sorted, with each b renamed to bx.
  EXPECT_EQ(inT, u"k0a;k0bx;k2a;k2bx;k4a;k4bx;");
  EXPECT_EQ(inU, u"k1a;k1bx;k3a;k3bx;k5a;k5bx;");
}

}  // namespace
}  // namespace pelmar::db
