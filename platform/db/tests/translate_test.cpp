/*
 * Checks TranslateSql against pairs of SQL Server input and expected SQLite output. TOP n,
 * including TOP (n) and TOP inside a subquery, moves to a trailing LIMIT before any ';' or closing
 * parenthesis. DELETE * loses its star, DATEADD and GETDATE become pelmar_ functions, and N''
 * prefixes go. Text columns of CREATE TABLE gain COLLATE NOCASE, while literals, bracketed names
 * and comments stay untouched.
 */
#include <gtest/gtest.h>

#include "platform/db/sql_translate.h"

namespace pelmar::db {
namespace {

struct Case {
  const char* in;
  const char* out;
};

TEST(TranslateSql, SqlServerFormsBecomeSqlite) {
  const Case cases[] = {
      {"SELECT TOP 1 JPJCode FROM Insurer WHERE PIAMCode = 'x'", "SELECT JPJCode FROM Insurer WHERE PIAMCode = 'x' LIMIT 1"},
      {"select top 5 * from T order by A;", "select * from T order by A LIMIT 5;"},
      {"SELECT DISTINCT TOP (3) A FROM T", "SELECT DISTINCT A FROM T LIMIT 3"},
      {"SELECT A FROM T WHERE B IN (SELECT TOP 1 B FROM U) ORDER BY A",
       "SELECT A FROM T WHERE B IN (SELECT B FROM U LIMIT 1) ORDER BY A"},
      {"DELETE * FROM SynchClientTransaction WHERE UserId = ?", "DELETE FROM SynchClientTransaction WHERE UserId = ?"},
      {"SELECT * FROM [User] WHERE (DATEADD(d, 3, LastSynchDate) < GETDATE())",
       "SELECT * FROM [User] WHERE (pelmar_dateadd('d', 3, LastSynchDate) < pelmar_getdate())"},
      {"SELECT * FROM T WHERE A = N'abc'", "SELECT * FROM T WHERE A = 'abc'"},
      // Literals, quoted names and comments are left alone.
      {"SELECT 'TOP 1 GETDATE() DELETE * FROM' FROM [TOP] -- SELECT TOP 2", "SELECT 'TOP 1 GETDATE() DELETE * FROM' FROM [TOP] -- SELECT TOP 2"},
      {"SELECT 'it''s' AS [a b] FROM T", "SELECT 'it''s' AS [a b] FROM T"},
  };
  // The input is streamed into the failure message, so a mismatch names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(TranslateSql(c.in), c.out) << c.in;
}

TEST(TranslateSql, TextColumnsOfNewTablesIgnoreCase) {
  EXPECT_EQ(TranslateSql("CREATE TABLE [T] ( [A] TEXT (10) , [B] DATETIME)"),
            "CREATE TABLE [T] ( [A] TEXT (10)  COLLATE NOCASE, [B] DATETIME)");
  // K gets NOCASE after its NOT NULL, and V keeps its own BINARY collation. INT is not a text type
  // and PRIMARY KEY is not a column, so both stay unchanged.
  EXPECT_EQ(TranslateSql("CREATE TABLE T (K NVARCHAR(20) NOT NULL, V VARCHAR(5) COLLATE BINARY, N INT, PRIMARY KEY (K))"),
            "CREATE TABLE T (K NVARCHAR(20) NOT NULL COLLATE NOCASE, V VARCHAR(5) COLLATE BINARY, N INT, PRIMARY KEY (K))");
}

}  // namespace
}  // namespace pelmar::db
