#pragma once
// The SQL Server forms that the client code sends, rewritten for SQLite. This is the only place
// that knows about them:
//   SELECT TOP n ...          -> SELECT ... LIMIT n (also inside parentheses)
//   GETDATE()                 -> pelmar_getdate()          (the injectable clock, canonical date text)
//   DATEADD(part, n, date)    -> pelmar_dateadd('part', n, date)
//   DELETE * FROM t           -> DELETE FROM t
//   N'text'                   -> 'text'
//   CREATE TABLE              -> text columns compare without regard to case (COLLATE NOCASE)
// Bracketed identifiers ([User]) are understood by SQLite as they are; strings, quoted identifiers
// and comments are never touched.
#include <string>
#include <string_view>

namespace pelmar::db {

// Rewrites one statement (UTF-8 in, UTF-8 out).
std::string TranslateSql(std::string_view sql);

// True when the type name declares a text column (CHAR, VARCHAR, NVARCHAR, TEXT, ...).
bool IsTextTypeName(std::string_view typeName);

}  // namespace pelmar::db
