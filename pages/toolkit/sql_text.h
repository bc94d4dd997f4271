#pragma once
// Values inside SQL text sent to the server ("DazoRodazaded.Maintenance.ExecuteSQLStmt" and the
// search operations): the one quoting helper every page family and the global dialogs use, and
// the checks of identifiers and literals a caller passes on.
#include "platform/automation/ustring.h"

namespace pelmar::toolkit {

// Doubles every apostrophe, so the text stays one literal between apostrophes.
BStr QuoteSql(BStrView text);
// "'" + QuoteSql(text) + "'".
BStr SqlLiteral(BStrView text);
// Identifier of a table or column: a letter or "_", then letters, digits and "_" (up to 128).
bool IsSqlIdentifier(BStrView text);
// A number, or one literal in apostrophes whose inner apostrophes are doubled.
bool IsSqlValue(BStrView text);

}  // namespace pelmar::toolkit
