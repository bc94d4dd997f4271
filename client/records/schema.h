#pragma once
// The layout of the local database, kept in one place: schema/local.sql. The installation creates
// the local database from it, and the insurer-server stand-in builds its fixture tables from it, so
// both agree on the column order that synchronisation maps by position.
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace pelmar::client {

// The text of schema/local.sql (UTF-8): CREATE TABLE statements and the rows of SynchClientTable.
std::string_view LocalSchemaSql();

// Runs the schema on an open connection (all statements in one transaction).
void CreateLocalSchema(db::Connection& connection);

}  // namespace pelmar::client
