/*
 * Creates each installation database that has a script. It reads every ODBC data source under HKLM
 * and, where the source names both a server and a catalog and a file "<catalog>.sql" exists in
 * scriptFolder, it creates the catalog's database file. It then opens a Connection to it and sends
 * the script's statements one by one, as Statements splits them. A source whose database file
 * already exists is skipped, so a second run creates nothing twice.
 */
#include "platform/db/setup_databases.h"

#include <fstream>
#include <sstream>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/db/connection.h"
#include "platform/registry/store.h"

namespace pelmar::db {

namespace {

// The path lies under registry::Root::LocalMachine and each data source is a subkey of it.
constexpr char16_t kOdbcKey[] = u"SOFTWARE\\ODBC\\ODBC.INI";

// The file is read in binary, so line ends reach Statements unchanged.
std::string ReadScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The statements of a script: ";" ends one; "--" comments to the line end.
std::vector<std::u16string> Statements(const std::string& script) {
  // Each source line adds a "\n" to the statement being built, so a statement keeps its line
  // breaks. Pieces that are only blanks are dropped: ";;" yields nothing between the two. Text
  // after the last ";" still counts as a statement.
  std::vector<std::u16string> statements;
  std::string current;
  std::istringstream lines(script);
  std::string line;
  while (std::getline(lines, line)) {
    if (auto comment = line.find("--"); comment != std::string::npos) line.erase(comment);
    for (char c : line) {
      if (c == ';') {
        // The script is taken as UTF-8.
        if (current.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(FromUtf8(current));
        current.clear();
      } else {
        current.push_back(c);
      }
    }
    current.push_back('\n');
  }
  if (current.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(FromUtf8(current));
  return statements;
}

}  // namespace

std::vector<std::u16string> SetUpDatabases(const std::filesystem::path& scriptFolder) {
  std::vector<std::u16string> created;
  auto& store = registry::Current();
  // Without the ODBC key there is nothing to set up, and the result is an empty list, not an
  // error.
  if (!store.KeyExists(registry::Root::LocalMachine, kOdbcKey)) return created;
  for (const auto& name : store.SubKeys(registry::Root::LocalMachine, kOdbcKey)) {
    const std::u16string key = std::u16string(kOdbcKey) + u"\\" + name;
    std::u16string server, catalog;
    if (store.GetString(registry::Root::LocalMachine, key, u"Server", &server) != registry::Status::Ok ||
        store.GetString(registry::Root::LocalMachine, key, u"Database", &catalog) != registry::Status::Ok)
      continue;
    // For example, Database "PelmarClient" looks for "PelmarClient.sql".
    const std::filesystem::path script = scriptFolder / (ToUtf8(catalog) + ".sql");
    if (!std::filesystem::is_regular_file(script)) continue;
    const std::filesystem::path file = DatabaseFile(server, catalog);
    // This check is what makes the set-up happen once per database.
    if (std::filesystem::exists(file)) continue;
    // This call is outside the try, so a failure to create raises without this function removing
    // anything.
    CreateDatabase(server, catalog);
    try {
      auto connection = Connection::Create();
      connection->Open(u"Provider=SQLOLEDB.1;Data Source=" + server + u";Initial Catalog=" + catalog);
      for (const auto& statement : Statements(ReadScript(script))) connection->Execute(statement);
      connection->Close();
    } catch (...) {
      std::filesystem::remove(file);
      throw;
    }
    created.push_back(catalog);
  }
  return created;
}

}  // namespace pelmar::db
