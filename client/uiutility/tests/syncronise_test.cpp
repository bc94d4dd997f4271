/*
 * Tests the client-table refresh in `Syncronise::ClientTable`. It sends the local
 * `SystemClientTable` list (name and time stamp per row) to the server's compare operation through
 * a registered `FakeClientProxy`. It then reads a reply of name and status records and, for each
 * table, keeps it, drops it, or rebuilds it from a read-table answer, with the list itself handled
 * last. The fixture builds table T and seeds `VehicleMake` and the list, and `Proxy` scripts every
 * answer by the table name carried in the request. Each test runs the refresh through `Run` and
 * checks the proxy's recorded calls, the local rows afterwards and the status value it reports.
 */
#include "client/uiutility/syncronise.h"

#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "client/uiutility/tests/code_tables_fixture.h"
#include "client/uiutility/tests/fake_proxy.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "platform/db/ado.h"
#include "platform/db/schema_layout.h"
#include "platform/automation/oledate.h"

namespace pelmar::uiutility {
namespace {

using test::FakeClientProxy;
using test::ProxyAnswer;
using test::ProxyCall;
using test::Rows;

// Table answers join a column list and its rows with this separator, and every read request begins
// with two of them.
const std::u16string kP(client::ParamSeparator);

// Each test starts from the `CodeTablesTest` database plus table T, one old `VehicleMake` row and
// a three-row table list.
class SyncroniseTest : public test::CodeTablesTest {
 protected:
  void SetUp() override {
    CodeTablesTest::SetUp();
    // T's two rows, old1 and old2, show whether a refresh dropped, rebuilt or left T alone.
    Exec(u"CREATE TABLE T (A NVARCHAR(10), B DATETIME)");
    Exec(u"INSERT INTO T (A) VALUES ('old1'), ('old2')");
    Exec(u"INSERT INTO VehicleMake (VehicleMakeCode, Description) VALUES ('OLD', 'Old make')");
    // The three list rows, all stamped 1 Jan 2020, make up the compare request, which formats each
    // stamp as 01-Jan-2020.
    List(u"T", MakeOleDate(2020, 1, 1));
    List(u"VehicleMake", MakeOleDate(2020, 1, 1));
    List(u"SystemClientTable", MakeOleDate(2020, 1, 1));
  }

  // Adds one row to the table list, binding the name and the stamp as parameters.
  void List(std::u16string_view table, double stamp) {
    Exec(u"INSERT INTO SystemClientTable (SystemClientTableCode, TimeStamp) VALUES (?, ?)",
         {Variant(table), Variant::Date(stamp)});
  }

  // A single value of a query, as text.
  std::u16string Scalar(std::u16string_view sql, const std::vector<Variant>& parameters = {}) {
    auto rs = connection_->Execute(sql, parameters);
    return rs->Eof() ? u"<none>" : rs->GetFields()[0].Value().ToDisplayText();
  }
  bool TableExists(std::u16string_view name) {
    // Looks the table up in sqlite_master, so it answers for the local SQLite database only; a
    // count of 1 means present.
    return Scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {Variant(name)}) == u"1";
  }
  // Reads through `CDBRecord` on the edition data source, so the text has the same record and
  // field separators and date formatting that `Rows` builds.
  std::u16string RowsOf(std::u16string_view sql) {
    client::DBConnections holder(client::RecordErrorRoute::EventLogAndContinue);
    client::CDBRecord record(&holder, client::kEditionDataSource, sql);
    return record.GetString();
  }

  // A proxy that answers Compare with compare and every ReadTable from tables (name -> answer).
  FakeClientProxy::Registration Proxy(std::u16string compare,
                                      std::map<std::u16string, ProxyAnswer> tables = {},
                                      std::int32_t compareError = 0) {
    // The lambda copies its arguments, so the registration stays valid after `Proxy` returns. A
    // compare call gets `compareError` and `compare`. Any other call is matched on the third field
    // of its input (after two empty ones), and an unmatched name gets error 1 with empty text.
    return FakeClientProxy::Registration([=](const ProxyCall& call) -> ProxyAnswer {
      if (call.appId == kAppIdCompare) return {compareError, compare};
      auto it = tables.find(client::GetField(call.input, client::ParamSeparator, 2));
      return it == tables.end() ? ProxyAnswer{1, u""} : it->second;
    });
  }

  // Builds a compare reply: one record per table, name and status joined by the field separator.
  // For example, {{T,2},{V,1}} gives T, field separator, 2, record separator, V, field separator,
  // 1.
  static std::u16string Reply(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> rows) {
    std::u16string text;
    for (auto [name, status] : rows) {
      if (!text.empty()) text += client::RecordSeparator;
      text += std::u16string(name) + std::u16string(client::FieldSeparator) + std::u16string(status);
    }
    return text;
  }

  // Columns A (text, 10) and B (date), rows x with a date and y with nothing.
  static ProxyAnswer TableT() {
    // Column A is code 202 with size 10 and B is code 135; row y leaves B empty, which a rebuild
    // stores as NULL.
    return {0, Rows({{u"A", u"202", u"10"}, {u"B", u"135"}}) + kP +
                   Rows({{u"x", u"05-Mar-2004 02:07:09 PM"}, {u"y", u""}})};
  }

  // The table list again, with the local schema's own statement.
  void CreateTableListAgain() {
    // Runs the first statement the local schema holds for `SystemClientTable`, restoring the list
    // after a test has dropped it.
    for (const auto& table : db::SchemaTables(client::LocalSchemaSql()))
      if (table.name == "SystemClientTable") Exec(FromUtf8(table.statements.at(0)));
  }

  // The status starts at 12345, so a test sees whether `ClientTable` wrote it; the returned
  // HRESULT is checked separately against `expected`.
  std::int32_t Run(HRESULT expected = S_OK) {
    Syncronise sync;
    std::int32_t status = 12345;
    EXPECT_EQ(sync.ClientTable(status), expected);
    return status;
  }
};

TEST_F(SyncroniseTest, CreateStatementFromTheColumnList) {
  // Column codes map as the expectations show: 202 with a size gives NVARCHAR(size), 135 gives
  // DATETIME, 6 gives MONEY, 11 gives BIT and 131 gives FLOAT. Fields after the size, and the size
  // itself for types that take none, are ignored, and every name is bracketed.
  EXPECT_EQ(Syncronise::CreateLocalTable(u"T", Rows({{u"A", u"202", u"10"}, {u"B", u"135"}})),
            u"CREATE TABLE [T] ( [A] NVARCHAR(10) , [B] DATETIME)");
  EXPECT_EQ(Syncronise::CreateLocalTable(u"Rates", Rows({{u"C", u"6", u"8", u"ignored"}, {u"F", u"11"}, {u"N", u"131"}})),
            u"CREATE TABLE [Rates] ( [C] MONEY , [F] BIT , [N] FLOAT)");
  // Each of these must throw `ComError` with E_INVALIDARG instead of returning a statement. The
  // cases are an unknown type code, an empty column list, a table or column name holding brackets
  // or semicolons, a size that is not a plain number, an empty size, and a name starting with a
  // digit.
  struct {
    const char16_t* name;
    std::u16string columns;
  } refused[] = {{u"T", Rows({{u"A", u"3"}})},
                 {u"T", u""},
                 {u"T]; DROP TABLE [User", Rows({{u"A", u"135"}})},
                 {u"T", Rows({{u"A] BIT, [B", u"135"}})},
                 {u"T", Rows({{u"A", u"202", u"10) , [B] BIT"}})},
                 {u"T", Rows({{u"A", u"202", u""}})},
                 {u"1T", Rows({{u"A", u"135"}})}};
  for (const auto& c : refused) {
    try {
      Syncronise::CreateLocalTable(c.name, c.columns);
      // Reached only when no exception was thrown, naming the case that got through.
      ADD_FAILURE() << ToUtf8(c.name) << " " << ToUtf8(c.columns);
    } catch (const ComError& e) {
      EXPECT_EQ(e.Error(), E_INVALIDARG);
    }
  }
}

TEST_F(SyncroniseTest, EverythingCurrentChangesNothing) {
  // Status 2 for every table means current: only the compare call is made and T keeps its rows.
  auto proxy = Proxy(Reply({{u"T", u"2"}, {u"VehicleMake", u"2"}, {u"SystemClientTable", u"2"}}));
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(proxy.Calls().size(), 1u);
  EXPECT_EQ(proxy.Calls()[0].appId, u"Cavrel.Database.Compare");
  // The request is the local list: name and time stamp per row.
  EXPECT_EQ(proxy.Calls()[0].input, Rows({{u"T", u"01-Jan-2020"},
                                          {u"VehicleMake", u"01-Jan-2020"},
                                          {u"SystemClientTable", u"01-Jan-2020"}}));
  EXPECT_EQ(RowsOf(u"select A from T order by A"), Rows({{u"old1"}, {u"old2"}}));
}

TEST_F(SyncroniseTest, StatusOtherThanCurrentOrRebuildDropsTheTable) {
  // Status 1 drops T, while status 2 keeps `VehicleMake`; neither needs a read, so the compare is
  // the only call.
  auto proxy = Proxy(Reply({{u"T", u"1"}, {u"VehicleMake", u"2"}}));
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(TableExists(u"T"));
  EXPECT_TRUE(TableExists(u"VehicleMake"));
  EXPECT_EQ(proxy.Calls().size(), 1u);
}

TEST_F(SyncroniseTest, RebuildsATableWithNullsForEmptyValues) {
  // Status 0 rebuilds T from the read-table answer.
  auto proxy = Proxy(Reply({{u"T", u"0"}}), {{u"T", TableT()}});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(proxy.Calls().size(), 2u);
  EXPECT_EQ(proxy.Calls()[1].appId, u"Cavrel.Database.ReadTable");
  // The read request is two empty fields followed by the table name.
  EXPECT_EQ(proxy.Calls()[1].input, kP + kP + u"T");
  EXPECT_EQ(RowsOf(u"select A, B from T order by A"), Rows({{u"x", u"05-Mar-2004 02:07:09 PM"}, {u"y", u""}}));
  // Row y's empty date is written as NULL, not as an empty string.
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM T WHERE B IS NULL"), u"1");
}

TEST_F(SyncroniseTest, TheTableListIsHandledLastAndEveryRequestCarriesEmptyFirstFields) {
  // The new list has two rows and replaces the three seeded ones entirely.
  const ProxyAnswer list{0, Rows({{u"SystemClientTableCode", u"202", u"50"}, {u"TimeStamp", u"135"}}) + kP +
                                Rows({{u"T", u"01-Jun-2024"}, {u"SystemClientTable", u"01-Jun-2024"}})};
  const ProxyAnswer makes{0, Rows({{u"VehicleMakeCode", u"202", u"10"}, {u"Description", u"202", u"100"}}) + kP +
                                 Rows({{u"PRO", u"Proton"}})};
  // The reply names the list first, yet the calls show it is read after T and `VehicleMake`, which
  // keep their reply order.
  auto proxy = Proxy(Reply({{u"SystemClientTable", u"0"}, {u"T", u"0"}, {u"VehicleMake", u"0"}}),
                     {{u"SystemClientTable", list}, {u"T", TableT()}, {u"VehicleMake", makes}});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(proxy.Calls().size(), 4u);
  EXPECT_EQ(proxy.Calls()[1].input, kP + kP + u"T");
  EXPECT_EQ(proxy.Calls()[2].input, kP + kP + u"VehicleMake");
  EXPECT_EQ(proxy.Calls()[3].input, kP + kP + u"SystemClientTable");
  EXPECT_EQ(RowsOf(u"select * from VehicleMake"), Rows({{u"PRO", u"Proton"}}));
  // Only the server's rows remain; the seeded `VehicleMake` row of the list is gone.
  EXPECT_EQ(RowsOf(u"select * from SystemClientTable order by SystemClientTableCode"),
            Rows({{u"SystemClientTable", u"01-Jun-2024"}, {u"T", u"01-Jun-2024"}}));
}

TEST_F(SyncroniseTest, AFailingReadTableLeavesTheTableAndEverythingAfterIt) {
  const ProxyAnswer list{0, Rows({{u"SystemClientTableCode", u"202", u"50"}, {u"TimeStamp", u"135"}}) + kP +
                                Rows({{u"T", u"01-Jun-2024"}})};
  // The reply order puts `VehicleMake` before T once the list moves last, so the read failure
  // stops the refresh before T.
  auto proxy = Proxy(Reply({{u"SystemClientTable", u"0"}, {u"VehicleMake", u"0"}, {u"T", u"0"}}),
                     {{u"VehicleMake", {5, u""}}, {u"T", TableT()}, {u"SystemClientTable", list}});
  // The read error 5 comes back as the status, while the HRESULT stays S_OK.
  EXPECT_EQ(Run(), 5);
  // VehicleMake failed: its rows stay, and the refresh stopped before T and the list.
  EXPECT_EQ(RowsOf(u"select VehicleMakeCode, Description from VehicleMake"), Rows({{u"OLD", u"Old make"}}));
  EXPECT_EQ(RowsOf(u"select A from T order by A"), Rows({{u"old1"}, {u"old2"}}));
  // The three seeded list rows remain, showing that the list was not replaced.
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM SystemClientTable"), u"3");
}

TEST_F(SyncroniseTest, ABadTableAnswerLeavesTheTableInPlace) {
  // An answer that cannot become a table gives E_INVALIDARG as both HRESULT and status. An answer
  // that builds a table but fails while writing rows gives S_OK with a nonzero status. In every
  // case T keeps old1 and old2.
  struct {
    const char* what;
    ProxyAnswer answer;
    HRESULT result;
  } cases[] = {
      {"unknown type", {0, Rows({{u"A", u"3"}}) + kP + Rows({{u"x"}})}, E_INVALIDARG},
      {"no columns", {0, kP + Rows({{u"x"}})}, E_INVALIDARG},
      {"column name", {0, Rows({{u"A]", u"202", u"5"}}) + kP}, E_INVALIDARG},
      // More values than columns: the row cannot be written, nothing of the new table stays.
      {"extra value", {0, Rows({{u"A", u"202", u"10"}}) + kP + Rows({{u"ok"}, {u"x", u"y"}})}, S_OK},
      // A value the column refuses.
      {"not a date", {0, Rows({{u"A", u"202", u"10"}, {u"B", u"135"}}) + kP + Rows({{u"ok", u"someday"}})}, S_OK},
  };
  for (const auto& c : cases) {
    auto proxy = Proxy(Reply({{u"T", u"0"}}), {{u"T", c.answer}});
    const std::int32_t status = Run(c.result);
    EXPECT_NE(status, 0) << c.what;
    if (c.result == E_INVALIDARG) {
      EXPECT_EQ(status, E_INVALIDARG) << c.what;
    }
    EXPECT_EQ(RowsOf(u"select A from T order by A"), Rows({{u"old1"}, {u"old2"}})) << c.what;
  }
}

// Every table the server marks is refreshed, also one the local list does not hold yet (a new
// table must not block the refresh of the others, nor of the list); only a row whose name is no
// plain name is skipped, and Status reports it.
TEST_F(SyncroniseTest, EveryMarkedTableWithAPlainNameIsRefreshedAndOthersAreSkipped) {
  // Each case reads this list back if the reply marks the list for rebuild, leaving two rows.
  const ProxyAnswer list{0, Rows({{u"SystemClientTableCode", u"202", u"50"}, {u"TimeStamp", u"135"}}) + kP +
                                Rows({{u"T", u"01-Jun-2024"}, {u"NewCodes", u"01-Jun-2024"}})};
  // `NewCodes` is absent from the seeded local list; a rebuild creates it with two rows.
  const ProxyAnswer newCodes{0, Rows({{u"Code", u"202", u"10"}}) + kP + Rows({{u"N1"}, {u"N2"}})};
  // `newCodes` is the row count of `NewCodes`, or nullptr when the table must not exist;
  // `listCount` is the list's row count afterwards.
  struct Case {
    const char* name;
    std::u16string reply;
    std::int32_t status;
    bool tExists;
    const char16_t* newCodes;  // rows of NewCodes, nullptr: no such table
    const char16_t* listCount;
  } cases[] = {
      {"a new table and the list", Reply({{u"NewCodes", u"0"}, {u"SystemClientTable", u"0"}, {u"T", u"2"}}), 0, true,
       u"2", u"2"},
      {"a new table to remove", Reply({{u"Gone", u"1"}, {u"T", u"1"}}), 0, false, nullptr, u"3"},
      {"a name that is no plain name", Reply({{u"T]; DROP TABLE [User", u"1"}, {u"NewCodes", u"0"}}),
       kSyncStatusNameSkipped, true, u"2", u"3"},
      {"an empty name", Reply({{u"", u"0"}, {u"T", u"1"}}), kSyncStatusNameSkipped, false, nullptr, u"3"},
      {"a name starting with a digit", Reply({{u"1T", u"1"}, {u"SystemClientTable", u"0"}}), kSyncStatusNameSkipped,
       true, nullptr, u"2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same T and three list rows, and `NewCodes` from an earlier case
    // is removed.
    Exec(u"DROP TABLE IF EXISTS NewCodes");
    Exec(u"DROP TABLE IF EXISTS T");
    Exec(u"CREATE TABLE T (A NVARCHAR(10), B DATETIME)");
    Exec(u"DELETE FROM SystemClientTable");
    for (const char16_t* table : {u"T", u"VehicleMake", u"SystemClientTable"}) List(table, MakeOleDate(2020, 1, 1));
    // The proxy answers reads only for `NewCodes` and the list; a rebuild of any other marked name
    // would fail.
    auto proxy = Proxy(c.reply, {{u"NewCodes", newCodes}, {u"SystemClientTable", list}});
    EXPECT_EQ(Run(), c.status);
    EXPECT_EQ(TableExists(u"T"), c.tExists);
    // `User` still exists, so the bracketed name in the reply never reached a drop statement.
    EXPECT_TRUE(TableExists(u"User"));
    if (c.newCodes) {
      EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM NewCodes"), c.newCodes);
    } else {
      EXPECT_FALSE(TableExists(u"NewCodes"));
    }
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM SystemClientTable"), c.listCount);
  }
}

TEST_F(SyncroniseTest, ServerOrProxyFailuresChangeNothing) {
  {
    // The compare error 97 is passed out as the status; the inner scope ends the registration
    // before the next `Run`.
    auto proxy = Proxy(Reply({{u"T", u"1"}}), {}, 97);
    EXPECT_EQ(Run(), 97);
  }
  // With no registration at all, the status is `kSyncStatusNoProxy`, and neither run touched T.
  EXPECT_EQ(Run(), kSyncStatusNoProxy);  // nothing answers for ClientProxy
  EXPECT_TRUE(TableExists(u"T"));
}

TEST_F(SyncroniseTest, NamesInTheReplyMatchTheListWithoutRegardToCase) {
  // The lowercase name matches local T. The proxy finds an answer only under "t", so the read
  // request carries the reply's spelling, and T ends with rows x and y.
  auto proxy = Proxy(Reply({{u"t", u"0"}}), {{u"t", TableT()}});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM T"), u"2");
}

// The agency's record tables are the workstation's own: a reply that marks one of them, to be
// removed or rebuilt, in any case of its name, leaves it with its rows, and Status says a row was
// skipped; the code tables of the same reply are refreshed.
TEST_F(SyncroniseTest, TheAgencysRecordTablesAreNeverDroppedNorRebuilt) {
  // Rows placed in the record tables must survive every case.
  Exec(u"INSERT INTO CoverNote (CoverNoteNumber) VALUES ('A-000100')");
  Exec(u"INSERT INTO Agent (AgentCode) VALUES ('AG1')");
  const ProxyAnswer codes{0, Rows({{u"Code", u"202", u"10"}}) + kP + Rows({{u"N1"}})};
  struct Case {
    const char* what;
    std::u16string reply;
  } cases[] = {
      {"removed", Reply({{u"CoverNote", u"1"}, {u"Agent", u"1"}, {u"T", u"1"}})},
      {"rebuilt", Reply({{u"CoverNote", u"0"}, {u"Agent", u"0"}, {u"T", u"1"}})},
      {"named in another case", Reply({{u"COVERNOTE", u"1"}, {u"agent", u"0"}, {u"T", u"1"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(u"DROP TABLE IF EXISTS T");
    Exec(u"CREATE TABLE T (A NVARCHAR(10), B DATETIME)");
    // Answers exist under every spelling, so only `ClientTable` itself can be what keeps these
    // tables from a rebuild.
    auto proxy = Proxy(c.reply, {{u"CoverNote", codes}, {u"Agent", codes}, {u"COVERNOTE", codes}, {u"agent", codes}});
    // T, marked 1 in every case, is still dropped in the same run, while the protected names only
    // set the skipped status.
    EXPECT_EQ(Run(), kSyncStatusNameSkipped);
    EXPECT_EQ(RowsOf(u"select CoverNoteNumber from CoverNote"), u"A-000100");
    EXPECT_EQ(RowsOf(u"select AgentCode from Agent"), u"AG1");
    EXPECT_FALSE(TableExists(u"T"));
    EXPECT_EQ(proxy.Calls().size(), 1u);  // no table was read from the server
  }
}

// The local tables brought up to date by the insurer-server stand-in's own operations.
TEST_F(SyncroniseTest, RebuiltFromTheInsurerStandIn) {
  // The compare and read answers come from the peers handlers over `FixtureCodeTableData`, not
  // from scripted text.
  const auto& server = peers::FixtureCodeTableData();
  // The request then carries no row for T.
  Exec(u"DELETE FROM SystemClientTable WHERE SystemClientTableCode = 'T'");
  // State's stamp makes the compare report it current, so its local-only row 99 must survive.
  List(u"State", MakeOleDate(2024, 6, 2, 10, 30, 0));  // current
  Exec(u"INSERT INTO State (StateCode, Description) VALUES ('99', 'Local only')");
  FakeClientProxy::Registration proxy([&](const ProxyCall& call) {
    peers::HandlerResult r = call.appId == kAppIdCompare ? peers::CompareTables(server, call.input)
                                                         : peers::ReadTable(server, call.input);
    return ProxyAnswer{r.error, r.returnValue};
  });
  EXPECT_EQ(Run(), 0);
  // A stamp with no time shows only the date, and an empty stamp stays empty.
  EXPECT_EQ(RowsOf(u"select VehicleMakeCode, Description, TimeStamp from VehicleMake order by VehicleMakeCode"),
            Rows({{u"HON", u"Honda", u"01-Jun-2024 09:00:00 AM"},
                  {u"PER", u"Perodua", u""},
                  {u"PRO", u"Proton", u"15-May-2024"}}));
  EXPECT_EQ(RowsOf(u"select StateCode from State where StateCode = '99'"), u"99");  // current: untouched
  EXPECT_EQ(RowsOf(u"select SystemClientTableCode, TimeStamp from SystemClientTable order by SystemClientTableCode"),
            Rows({{u"State", u"02-Jun-2024 10:30:00 AM"},
                  {u"SystemClientTable", u"02-Jun-2024 11:00:00 AM"},
                  {u"VehicleMake", u"01-Jun-2024 09:00:00 AM"}}));

  // A second refresh finds everything current.
  const std::size_t before = proxy.Calls().size();
  EXPECT_EQ(Run(), 0);
  // The second run makes exactly one new call, a compare, because the list now matches the server.
  ASSERT_EQ(proxy.Calls().size(), before + 1);
  EXPECT_EQ(proxy.Calls().back().appId, u"Cavrel.Database.Compare");
}

// A table of the local schema whose columns the server sends as the schema has them is made from
// the schema, keys and all: rows breaking its key fail that table's rebuild, which keeps the old
// table and its rows, and the failure is reported. Columns of another shape make the table from
// the server's list, as before.
TEST_F(SyncroniseTest, ATableOfTheLocalSchemaKeepsItsKeys) {
  // These columns match the local schema's `VehicleMake`, so the rebuild uses the schema's
  // statement with its keys.
  const std::u16string makeColumns =
      Rows({{u"VehicleMakeCode", u"202", u"10"}, {u"Description", u"202", u"100"}, {u"TimeStamp", u"135"}});
  struct Case {
    const char* what;
    std::u16string columns;
    std::u16string rows;
    std::int32_t status;
    const char16_t* makes;  // VehicleMake's codes afterwards
    const char16_t* key;    // primary-key and not-null flags of VehicleMakeCode afterwards
    bool reported;
  } cases[] = {
      {"the schema's columns", makeColumns, Rows({{u"PRO", u"Proton", u""}, {u"HON", u"Honda", u""}}), 0,
       u"HON,PRO", u"1|1", false},
      {"two rows of one key", makeColumns, Rows({{u"PRO", u"Proton", u""}, {u"PRO", u"Proton again", u""}}),
       db::DB_E_INTEGRITYVIOLATION, u"OLD", u"1|1", true},
      {"names in capitals, sizes of the server's own",
       Rows({{u"VEHICLEMAKECODE", u"202", u"20"}, {u"DESCRIPTION", u"202", u"50"}, {u"TIMESTAMP", u"135"}}),
       Rows({{u"PRO", u"Proton", u""}}), 0, u"PRO", u"1|1", false},
      {"a column of another type",
       Rows({{u"VehicleMakeCode", u"202", u"10"}, {u"Description", u"202", u"100"}, {u"TimeStamp", u"202", u"20"}}),
       Rows({{u"PRO", u"Proton", u"x"}, {u"PRO", u"Proton", u"y"}}), 0, u"PRO,PRO", u"0|0", false},
      {"a column more", makeColumns + u"\xFFFF" + Rows({{u"Note", u"202", u"10"}}),
       Rows({{u"PRO", u"Proton", u"", u"n"}}), 0, u"PRO", u"0|0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `VehicleMake` is rebuilt from the schema with its keys before each case, holding the single
    // OLD row.
    Exec(u"DROP TABLE VehicleMake");
    for (const auto& statement : db::SchemaTables(client::LocalSchemaSql()))
      if (statement.name == "VehicleMake") Exec(FromUtf8(statement.statements.at(0)));
    Exec(u"INSERT INTO VehicleMake (VehicleMakeCode, Description) VALUES ('OLD', 'Old make')");
    // Counting events beforehand lets each case count only its own report.
    const std::size_t reportsBefore = EventsWithMethod(u"Syncronise::ClientTable - VehicleMake").size();
    // The list is marked 1, so it is dropped unless the `VehicleMake` failure stops the refresh
    // first.
    auto proxy = Proxy(Reply({{u"VehicleMake", u"0"}, {u"SystemClientTable", u"1"}}),
                       {{u"VehicleMake", {0, c.columns + kP + c.rows}}});
    EXPECT_EQ(Run(), c.status);
    std::u16string makes;
    auto rs = connection_->Execute(u"SELECT VehicleMakeCode FROM VehicleMake ORDER BY VehicleMakeCode");
    for (; !rs->Eof(); rs->MoveNext()) makes += (makes.empty() ? u"" : u",") + rs->GetFields()[0].Value().ToBStr();
    EXPECT_EQ(makes, c.makes);
    EXPECT_EQ(Scalar(u"SELECT pk || '|' || \"notnull\" FROM pragma_table_info('VehicleMake') "
                     u"WHERE name = 'VehicleMakeCode'"),
              c.key);
    const auto reports = EventsWithMethod(u"Syncronise::ClientTable - VehicleMake");
    EXPECT_EQ(reports.size(), reportsBefore + (c.reported ? 1 : 0));
    // A failed table stops the refresh: the table list, handled last, stays.
    EXPECT_EQ(TableExists(u"SystemClientTable"), c.reported);
    // Restores the dropped list for the next case.
    if (!TableExists(u"SystemClientTable")) CreateTableListAgain();
  }
}

TEST_F(SyncroniseTest, LateBoundRefresh) {
  auto proxy = Proxy(Reply({{u"T", u"2"}}));
  auto object = std::make_shared<Syncronise>();
  // Calling `ClientTable` by name through late binding returns the status 0 as a 32-bit integer.
  EXPECT_EQ(Invoke(object, u"ClientTable"), Variant(std::int32_t{0}));
  EXPECT_TRUE(object->Supports(IID_ISyncronise));
}

}  // namespace
}  // namespace pelmar::uiutility
