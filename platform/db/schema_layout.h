#pragma once
// The tables a schema text makes (CREATE TABLE and CREATE INDEX statements in the SQL Server forms
// the client writes), read by running it on an empty database in memory: each table's columns in
// order with their declared types, and the statements that make the table and its indexes as SQLite
// keeps them. The restore checks a backup against it and builds the restored database from it;
// the code-table refresh makes a table from it.
#include <string>
#include <string_view>
#include <vector>

namespace pelmar::db {

struct SchemaColumn {
  std::string name;
  std::string type;  // as declared ("NVARCHAR(10)", "DATETIME")
};

struct SchemaTable {
  std::string name;
  std::vector<SchemaColumn> columns;
  // CREATE TABLE, then the table's CREATE INDEX statements; each runs through a Connection or on
  // SQLite as it is.
  std::vector<std::string> statements;
};

// Every table the schema text makes, by name; empty when the text makes none or does not run.
std::vector<SchemaTable> SchemaTables(std::string_view schemaSql);
// The table of that name (compared without regard to case), or null.
const SchemaTable* FindSchemaTable(const std::vector<SchemaTable>& tables, std::string_view name);

// The type affinity SQLite keeps a declared type's values with, by its own rules in their order:
// 'i' integer, 't' text, 'b' none (blob), 'r' real, 'n' numeric. Two declarations of one affinity
// hold the same values ("NVARCHAR(10)" and "TEXT (10)", "MONEY" and "CURRENCY").
char TypeAffinity(std::string_view declaredType);

// The agency's own record tables of the local database: the tables only this workstation writes
// and no synchronisation rebuilds (the code-table refresh leaves them alone). A backup must hold
// each of them with the layout's columns to be restored.
inline constexpr std::string_view kAgencyRecordTables[] = {
    "User",
    "SynchClientTable",
    "SynchClientTransaction",
    "Agent",
    "CoverNote",
    "MotorMasterPolicy",
    "MotorMasterPolicyVehicle",
    "MotorMasterPolicyExtendedCover",
    "MotorMasterPolicyDriver",
    "MotorRenewal",
    "MotorRenewalVehicle",
    "MotorRenewalExtendedCover",
    "MotorRenewalDriver",
    "MotorCNote",
    "MotorCNoteVehicle",
    "MotorCNoteExtendedCover",
    "MotorCNoteDriver",
    "ClaimSummary",
    "ClaimSummaryCase",
    "ClaimSummarySP",
    "ClaimSummaryPayment",
};
// True for a name of kAgencyRecordTables, compared without regard to case.
bool IsAgencyRecordTable(std::string_view name);

}  // namespace pelmar::db
