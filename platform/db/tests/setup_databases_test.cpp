// The databases an installation brings: made once from their scripts for the data sources the
// registry names.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/automation/error.h"
#include "platform/db/connection.h"
#include "platform/db/setup_databases.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"

namespace pelmar::db {
namespace {

// Registers a machine-wide ODBC data source under the given name, with the local server and the
// given catalog; SetUpDatabases works from these registry entries.
void DataSource(const std::u16string& name, const std::u16string& catalog) {
  auto& store = registry::Current();
  const std::u16string key = u"SOFTWARE\\ODBC\\ODBC.INI\\" + name;
  store.CreateKey(registry::Root::LocalMachine, key);
  store.SetString(registry::Root::LocalMachine, key, u"Server", u"(local)");
  store.SetString(registry::Root::LocalMachine, key, u"Database", catalog);
}

TEST(SetUpDatabasesTest, MakesEachScriptedDatabaseOnce) {
  const auto folder = files::MachineRoot() / "scripts";
  std::filesystem::create_directories(folder);
  // The first line is a comment with a semicolon in it, ahead of two statements; the SELECT below
  // checks that the NUMERIC value comes back as 1.5.
  std::ofstream(folder / "Work.sql") << "-- a table; and a row\nCREATE TABLE W (A VARCHAR(5), B NUMERIC);\n"
                                        "INSERT INTO W (A, B) VALUES ('x', 1.5);\n";
  std::ofstream(folder / "Broken.sql") << "CREATE TABLE;";
  DataSource(u"Work", u"Work");
  // No script is named NoScript or Elsewhere, so this source is expected to get no database; the
  // file check after the second call confirms it.
  DataSource(u"NoScript", u"Elsewhere");
  // Broken.sql is already in the folder, but no data source names it yet, so only Work is made on
  // this call.
  EXPECT_EQ(SetUpDatabases(folder), std::vector<std::u16string>{u"Work"});
  auto connection = Connection::Create();
  connection->Open(u"DSN=Work");
  EXPECT_EQ(connection->Execute(u"SELECT B FROM W")->GetFields()[0].Value().ToBStr(), u"1.5");
  // The table is emptied so the database no longer matches a freshly scripted one before the
  // second call.
  connection->Execute(u"DELETE FROM W");
  connection->Close();
  // Made already: left as it is.
  EXPECT_TRUE(SetUpDatabases(folder).empty());
  EXPECT_FALSE(std::filesystem::exists(DatabaseFile(u"(local)", u"Elsewhere")));
  // A script that fails leaves no database behind.
  DataSource(u"Broken", u"Broken");
  EXPECT_THROW(SetUpDatabases(folder), ComError);
  EXPECT_FALSE(std::filesystem::exists(DatabaseFile(u"(local)", u"Broken")));
}

}  // namespace
}  // namespace pelmar::db
