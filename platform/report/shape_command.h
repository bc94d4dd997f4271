#pragma once
// A grouping command of a data environment over a table of a database (the data-shape provider):
//   SHAPE {SELECT * FROM `Table`}  AS Command1 COMPUTE Command1 BY 'COL','COL'
// reads every row of the table through platform/db and gives them grouped by the columns: the
// groups in the order of their first row, the rows of a group in table order. A report whose group
// sections name the same columns then shows each group once. Values come as texts (NULL as "").
#include <vector>

#include "platform/automation/ustring.h"
#include "platform/report/data_environment.h"

namespace pelmar::db {
class Connection;
}

namespace pelmar::report {

struct ShapeCommand {
  BStr table;
  BStr childName;
  std::vector<BStr> groupBy;
};

// Reads the command text; E_FAIL for any other form, or a table or column that is no identifier.
ShapeCommand ParseShapeCommand(BStrView text);

// The rows of the command over an open connection, grouped.
Table ReadShapedRows(db::Connection& connection, const ShapeCommand& command);

// Opens the command's recordset (closed first when open) on the shaped rows of the table.
void OpenShapeCommand(Recordset& recordset, db::Connection& connection, BStrView commandText);

}  // namespace pelmar::report
