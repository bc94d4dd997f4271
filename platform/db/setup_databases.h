#pragma once
// The databases an installation brings: for each ODBC data source of the registry (HKLM
// "SOFTWARE\ODBC\ODBC.INI\<name>", "Server" and "Database") whose database has a script
// "<Database>.sql" in the folder given, the database is created and the script run once, when the
// database file does not exist yet. The machine set-up runs it over install/databases.
#include <filesystem>
#include <string>
#include <vector>

namespace pelmar::db {

// The databases created (catalog names). A script that fails removes its new database and raises.
std::vector<std::u16string> SetUpDatabases(const std::filesystem::path& scriptFolder);

}  // namespace pelmar::db
