// The data-shape grouping command over a table of a database.
#include <gtest/gtest.h>

#include "platform/automation/error.h"
#include "platform/db/connection.h"
#include "platform/report/shape_command.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::report {
namespace {

TEST(ShapeCommandTest, ReadsTheGroupingFormOnly) {
  auto c = ParseShapeCommand(u"SHAPE {SELECT * FROM `Submission`}  AS Command1 COMPUTE Command1 BY 'CLASS','COMMVEHNOTES'");
  EXPECT_EQ(c.table, u"Submission");
  EXPECT_EQ(c.childName, u"Command1");
  EXPECT_EQ(c.groupBy, (std::vector<BStr>{u"CLASS", u"COMMVEHNOTES"}));
  EXPECT_EQ(ParseShapeCommand(u"shape {select * from T} as C compute C by 'A'").groupBy, std::vector<BStr>{u"A"});
  for (const char16_t* bad : {u"", u"SELECT * FROM T", u"SHAPE {SELECT * FROM `T;DROP`} AS C COMPUTE C BY 'A'",
                              u"SHAPE {SELECT A FROM T} AS C COMPUTE C BY 'A'", u"SHAPE {SELECT * FROM T} AS C COMPUTE D BY 'A'",
                              u"SHAPE {SELECT * FROM T} AS C COMPUTE C BY 'A' extra", u"SHAPE {SELECT * FROM T} AS C COMPUTE C BY 'A b'",
                              u"SHAPE {SELECT * FROM `T"}) {
    // The failing input is streamed as UTF-8 so a failed expectation names the string that was
    // accepted.
    EXPECT_THROW(ParseShapeCommand(bad), ComError) << ToUtf8(bad);
  }
}

TEST(ShapeCommandTest, GroupsComeInTheOrderOfTheirFirstRow) {
  db::CreateDatabase(u"(local)", u"Shape");
  auto connection = db::Connection::Create();
  connection->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=Shape");
  connection->Execute(u"CREATE TABLE T (N TEXT, CLASS TEXT, NOTE TEXT, AMOUNT NUMERIC)");
  const char16_t* rows[][3] = {{u"1", u"COMMERCIAL", u"note"}, {u"2", u"PRIVATE", u""}, {u"3", u"COMMERCIAL", u"note"},
                               {u"4", u"PRIVATE", u""},         {u"5", u"COMMERCIAL", u"other"}};
  // Each insert binds N, CLASS and NOTE by position, while AMOUNT is always the literal 1.5.
  for (const auto& row : rows) {
    connection->Execute(u"INSERT INTO T (N, CLASS, NOTE, AMOUNT) VALUES (?, ?, ?, 1.5)",
                        {Variant(BStr(row[0])), Variant(BStr(row[1])), Variant(BStr(row[2]))});
  }
  Recordset recordset;
  // Groups take the order of their first row. (COMMERCIAL,note) first appears at row 1 and takes 1
  // and 3, (PRIVATE,"") takes 2 and 4, and (COMMERCIAL,other) takes 5, giving 1,3,2,4,5.
  OpenShapeCommand(recordset, *connection, u"SHAPE {SELECT * FROM `T`} AS Command1 COMPUTE Command1 BY 'CLASS','NOTE'");
  std::vector<BStr> order;
  for (const auto& row : recordset.Data().rows) order.push_back(row[0]);
  EXPECT_EQ(order, (std::vector<BStr>{u"1", u"3", u"2", u"4", u"5"}));
  // Columns keep the table's order, and the NUMERIC AMOUNT comes back as the text "1.5".
  EXPECT_EQ(recordset.Data().columns, (std::vector<BStr>{u"N", u"CLASS", u"NOTE", u"AMOUNT"}));
  EXPECT_EQ(recordset.Data().rows[0][3], u"1.5");
  // Opened again on the table as it is now.
  connection->Execute(u"DELETE FROM T");
  // Reopening the same recordset after the delete must show the current empty table, not the
  // earlier rows.
  OpenShapeCommand(recordset, *connection, u"SHAPE {SELECT * FROM `T`} AS Command1 COMPUTE Command1 BY 'CLASS'");
  EXPECT_TRUE(recordset.Data().rows.empty());
  // A group column the table does not have is an error when the command is opened, not an empty
  // result.
  EXPECT_THROW(OpenShapeCommand(recordset, *connection, u"SHAPE {SELECT * FROM `T`} AS C COMPUTE C BY 'MISSING'"),
               ComError);
}

}  // namespace
}  // namespace pelmar::report
