#include "platform/db/schema_layout.h"

#include <sqlite3.h>

#include "platform/automation/error.h"
#include "platform/db/sql_translate.h"

namespace pelmar::db {
namespace {

// Only A to Z change, so bytes of non-ASCII letters compare as they are: "É" and "é" stay
// different.
std::string Folded(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// A NULL value reads as empty text, so a column with no declared type gets type "".
std::string Text(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// Closes the scratch database on every return path, including the handle that a failed open can
// leave.
struct Memory {
  sqlite3* db = nullptr;
  ~Memory() { sqlite3_close_v2(db); }
};

// The rows of a query with one bound text (or none), each as its columns' texts; false on failure.
bool Query(sqlite3* db, const char* sql, const std::string* bound, std::vector<std::vector<std::string>>& rows) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
  // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on *bound
  // outliving the call.
  if (bound) sqlite3_bind_text(stmt, 1, bound->c_str(), -1, SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) row.push_back(Text(stmt, i));
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  // A step that stops on an error ends with a code other than SQLITE_DONE, so the result is false
  // even though earlier rows are already in rows.
  return rc == SQLITE_DONE;
}

}  // namespace

// The checks run in SQLite's order and the first match wins. "NVARCHAR(10)" folds to
// "nvarchar(10)", which holds "char", so it gives 't'. "POINT" holds "int", so it gives 'i'.
// "MONEY" matches nothing, so it gives 'n'.
char TypeAffinity(std::string_view declaredType) {
  const std::string folded = Folded(declaredType);
  if (folded.find("int") != std::string::npos) return 'i';
  if (folded.find("char") != std::string::npos || folded.find("clob") != std::string::npos ||
      folded.find("text") != std::string::npos)
    return 't';
  // A blank declared type is tested only after the int and text checks, and gives 'b'.
  if (folded.empty() || folded.find("blob") != std::string::npos) return 'b';
  if (folded.find("real") != std::string::npos || folded.find("floa") != std::string::npos ||
      folded.find("doub") != std::string::npos)
    return 'r';
  return 'n';
}

std::vector<SchemaTable> SchemaTables(std::string_view schemaSql) {
  std::vector<SchemaTable> tables;
  if (schemaSql.empty()) return tables;
  std::string translated;
  try {
    translated = TranslateSql(schemaSql);
  } catch (const ComError&) {
    return tables;
  }
  Memory made;
  // sqlite3_exec runs every statement in order, so one failing statement empties the whole result
  // even if earlier tables were made.
  if (sqlite3_open_v2(":memory:", &made.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
      sqlite3_exec(made.db, translated.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    return tables;
  std::vector<std::vector<std::string>> names;
  // The ESCAPE makes "_" literal, so only SQLite's own "sqlite_" tables are skipped; a user table
  // named "sqliteX" is kept.
  if (!Query(made.db,
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
             "ORDER BY name",
             nullptr, names))
    return {};
  for (const auto& row : names) {
    SchemaTable table{row[0], {}, {}};
    std::vector<std::vector<std::string>> columns, statements;
    // "type <> 'table'" is false for the CREATE TABLE, so it sorts first, and the indexes follow
    // in creation order by rowid. "sql IS NOT NULL" drops the automatic indexes of PRIMARY KEY and
    // UNIQUE, which have no text.
    if (!Query(made.db, "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid", &table.name, columns) ||
        !Query(made.db,
               "SELECT sql FROM sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL AND type IN ('table', 'index') "
               "ORDER BY type <> 'table', rowid",
               &table.name, statements))
      return {};
    for (auto& column : columns) table.columns.push_back({std::move(column[0]), std::move(column[1])});
    for (auto& statement : statements) table.statements.push_back(std::move(statement[0]));
    tables.push_back(std::move(table));
  }
  return tables;
}

bool IsAgencyRecordTable(std::string_view name) {
  const std::string folded = Folded(name);
  for (std::string_view table : kAgencyRecordTables)
    if (Folded(table) == folded) return true;
  return false;
}

// The pointer points into tables and stays valid only while that vector is not changed.
const SchemaTable* FindSchemaTable(const std::vector<SchemaTable>& tables, std::string_view name) {
  const std::string folded = Folded(name);
  for (const SchemaTable& table : tables)
    if (Folded(table.name) == folded) return &table;
  return nullptr;
}

}  // namespace pelmar::db
