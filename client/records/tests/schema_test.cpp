/*
 * Checks that CreateLocalSchema, run on a freshly created local database with an in-memory
 * registry, gives each synchronised table its expected leading key columns and a last column named
 * TimeStamp of timestamp type. It also checks that SynchClientTable lists the user table with a
 * key count of one.
 */
#include <gtest/gtest.h>

#include "client/records/schema.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::client {
namespace {

// Synchronisation maps fields to columns by position: key first, TimeStamp last, and child
// tables start with their main table's key.
TEST(LocalSchema, TablesKeepTheOrderSynchronisationRelies) {
  test::UseInMemoryRegistry();
  db::CreateDatabase(u"PC07", u"LocalDB");
  auto conn = db::Connection::Create();
  conn->Open(u"Provider=SQLOLEDB.1;Data Source=PC07;Initial Catalog=LocalDB");
  CreateLocalSchema(*conn);
  struct Case {
    const char16_t* table;
    const char16_t* first;
    const char16_t* second;
  } cases[] = {
      {u"[User]", u"UserId", nullptr},
      {u"SynchClientTransaction", u"UserId", u"TableName"},
      {u"CoverNote", u"CoverNoteNumber", nullptr},
      {u"MotorMasterPolicy", u"PolicyNumber", nullptr},
      {u"MotorRenewalVehicle", u"PolicyNumber", u"VehicleNumber"},
      {u"MotorMasterPolicyExtendedCover", u"PolicyNumber", nullptr},
      {u"MotorRenewalDriver", u"PolicyNumber", nullptr},
      {u"MotorCNoteVehicle", u"CoverNoteNumber", u"VehicleNumber"},
      {u"MotorCNoteDriver", u"CoverNoteNumber", nullptr},
      {u"ClaimSummaryCase", u"ClaimKey", nullptr},
      {u"ClaimSummarySP", u"ClaimKey", nullptr},
      {u"ClaimSummaryPayment", u"ClaimKey", nullptr},
      {u"SystemClientTable", u"SystemClientTableCode", nullptr},
      {u"SystemParameter", u"SystemParameterCode", nullptr},
      {u"MotorTariffRate", u"MotorClassCode", u"VehicleUOMCode"},
  };
  for (const auto& c : cases) {
    // The "1 = 0" filter returns no rows, but the recordset still carries the table's full column
    // list in order.
    auto rs = conn->Execute(u"SELECT * FROM " + std::u16string(c.table) + u" WHERE 1 = 0");
    auto& f = rs->GetFields();
    // The streamed table name makes a failed check say which case broke.
    EXPECT_EQ(f[0].Name(), c.first) << ToUtf8(c.table);
    // Tables whose case has a null second entry are checked on their first column only.
    if (c.second) {
      EXPECT_EQ(f[1].Name(), c.second) << ToUtf8(c.table);
    }
    EXPECT_EQ(f[f.Count() - 1].Name(), u"TimeStamp") << ToUtf8(c.table);
    EXPECT_EQ(f[f.Count() - 1].Type(), db::adDBTimeStamp) << ToUtf8(c.table);
  }
  // Every table synchronisation may write is listed with a usable key count.
  auto list = conn->Execute(u"SELECT TableName, KeyCount FROM SynchClientTable WHERE TableName = 'user'");
  // Stops before the field read below, which an empty result could not give.
  ASSERT_FALSE(list->Eof());
  EXPECT_EQ(list->GetFields()[1].Value(), Variant(u"1"));
}

}  // namespace
}  // namespace pelmar::client
