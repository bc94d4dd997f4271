// The vehicle tables through the server: one vehicle-model table behind the code-master operations
// and the cover-note screen's model search and model check, the make, body, unit and PIAM lists,
// and the grid tables reached under both prefixes.
#include <gtest/gtest.h>

#include "client/proxy/tests/proxy_fixture.h"
#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/covernote/covernote_handlers.h"

namespace pelmar::peers {
namespace {

using client::testing::kFld;
using client::testing::kRec;
// Separates the code from its record and, in the model search, the make from the search text.
const std::u16string kP(1, u'\uFFFB');

// Joins with the separator only between items, so Join({"A","B"}, kRec) gives "A", kRec, "B", and
// an empty list gives an empty string.
std::u16string Join(std::initializer_list<std::u16string> fields, const std::u16string& separator) {
  std::u16string text;
  bool first = true;
  for (const std::u16string& f : fields) {
    if (!first) text += separator;
    text += f;
    first = false;
  }
  return text;
}

// The front end, the code master and the cover-note handlers all share `store`, so the model table
// is one table for all three.
class VehicleTables : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    InstallFrontEndHandlers(*server, FixtureFrontEndData(), nullptr, nullptr, store);
    InstallCodeMasterHandlers(*server, store);
    // `coverNotes` is kept so a test can check that its vehicle table is this same store.
    coverNotes = InstallCoverNoteHandlers(*server, FixtureCoverNoteData(), nullptr, store);
    LogIn(u"clerk01", u"Clerk001");
  }
  HandlerResult Ask(const std::u16string& appId, const std::u16string& input) {
    HandlerResult r;
    r.error = Call(appId, input, r.returnValue);
    return r;
  }

  std::shared_ptr<CodeTableStore> store = std::make_shared<CodeTableStore>(CodeTableRules());
  std::shared_ptr<CoverNoteState> coverNotes;
};

TEST_F(VehicleTables, AModelWrittenOnTheCodeMasterIsWhatTheCoverNoteSearchAndCheckFind) {
  EXPECT_EQ(coverNotes->vehicles, store);
  // The cover-note fixture's models are records of the one table.
  HandlerResult saga = Ask(u"DazoRodazaded.Maintenance.ReadVehicleModel", u"p01saga");
  ASSERT_EQ(saga.error, 0);
  std::vector<std::u16string> fields = SplitText(saga.returnValue, kFld);
  ASSERT_EQ(fields.size(), kVehicleModelWidth);
  // Field 0, the stamp, is skipped because its value is set by the store.
  EXPECT_EQ(std::vector<std::u16string>(fields.begin() + 1, fields.end()),
            (std::vector<std::u16string>{u"SAGA 1.3", u"01", u"SALOON", u"1299", u"C", u"5", u"0", u"0", u"0", u"", u""}));
  // The search takes make, kP and text and reorders the record: code, description, then fields 4,
  // 5, 3 and 6 of the record; for SAGA that would be 1299, C, SALOON, 5.
  EXPECT_EQ(Ask(u"Cavrel.Find.FindVehicleModel", u"01" + kP + u"persona").returnValue,
            Join({u"P01PERS", u"PERSONA 1.6", u"1597", u"C", u"SALOON", u"5"}, kFld));

  // A new model, written as the vehicle-model page sends it.
  const std::u16string record = Join({u"", u"ALZA 1.5", u"PER", u"MPV", u"1495", u"CC", u"7", u"78000.00", u"1", u"0",
                                      u"PM02", u"PM0201"}, kFld);
  HandlerResult written = Ask(u"DazoRodazaded.Maintenance.WriteVehicleModel", u"PERALZA" + kP + record);
  ASSERT_EQ(written.error, 0);
  const std::u16string found = Join({u"PERALZA", u"ALZA 1.5", u"1495", u"CC", u"MPV", u"7"}, kFld);
  EXPECT_EQ(Ask(u"Cavrel.Find.FindVehicleModel", u"PER" + kP + u"alza").returnValue, found);
  // Empty text after the make lists every model of that make.
  EXPECT_EQ(Ask(u"Cavrel.Find.FindVehicleModel", u"PER" + kP).returnValue, found);  // the make's every model
  EXPECT_EQ(Ask(u"Cavrel.Find.FindVehicleModel", u"PRO" + kP + u"alza").returnValue, u"");  // another make
  // The check matches the whole description regardless of case and answers the make before the
  // search row.
  EXPECT_EQ(Ask(u"DazoRodazaded.Validation.VehicleModel", u"alza 1.5").returnValue, u"PER" + kFld + found);

  // Changed with the stamp read: the search shows the change; deleted: neither finds it.
  const std::u16string stamp = SplitText(written.returnValue, kFld)[0];
  // The change carries the stamp the write answered; the rewrite answers a new one.
  const std::u16string changed = Join({stamp, u"ALZA 1.5 AV", u"PER", u"MPV", u"1496", u"CC", u"7", u"80000.00", u"1",
                                       u"0", u"PM02", u"PM0201"}, kFld);
  HandlerResult rewritten = Ask(u"DazoRodazaded.Maintenance.WriteVehicleModel", u"PERALZA" + kP + changed);
  ASSERT_EQ(rewritten.error, 0);
  EXPECT_EQ(Ask(u"Cavrel.Find.FindVehicleModel", u"PER" + kP + u"alza").returnValue,
            Join({u"PERALZA", u"ALZA 1.5 AV", u"1496", u"CC", u"MPV", u"7"}, kFld));
  // The old description no longer validates once the record is changed.
  EXPECT_EQ(Ask(u"DazoRodazaded.Validation.VehicleModel", u"ALZA 1.5").error, 1);
  // The first stamp is stale after the change, so only newStamp deletes.
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.DeleteVehicleModel", u"PERALZA" + kP + stamp).error, kCodeTableNotFound);
  const std::u16string newStamp = SplitText(rewritten.returnValue, kFld)[0];
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.DeleteVehicleModel", u"PERALZA" + kP + newStamp).error, 0);
  EXPECT_EQ(Ask(u"Cavrel.Find.FindVehicleModel", u"PER" + kP + u"alza").returnValue, u"");
  EXPECT_EQ(Ask(u"DazoRodazaded.Validation.VehicleModel", u"ALZA 1.5 AV").error, 1);
}

TEST_F(VehicleTables, TheModelSearchStillAsksForAShorterListAboveItsLimit) {
  // Make "01" holds six models, one above the limit of five.
  EXPECT_EQ(Ask(u"Cavrel.Find.FindVehicleModel", u"01" + kP).error, 2);
  // Deleting one model, by the stamp the store holds, brings the make to five and the search to a
  // full list.
  ASSERT_EQ(Ask(u"DazoRodazaded.Maintenance.DeleteVehicleModel",
                u"P01X70" + kP + (*store->Record(u"VehicleModel", u"P01X70"))[0]).error, 0);
  HandlerResult five = Ask(u"Cavrel.Find.FindVehicleModel", u"01" + kP);
  EXPECT_EQ(five.error, 0);
  EXPECT_EQ(SplitText(five.returnValue, kRec).size(), 5u);
  // Without kP the input has no make, and the search answers 5.
  EXPECT_EQ(Ask(u"Cavrel.Find.FindVehicleModel", u"01").error, 5);  // no make separator
}

TEST_F(VehicleTables, TheVehiclePagesListsAndSearches) {
  struct Case {
    const char* what;
    std::u16string appId, input;
    std::int32_t error;
    std::u16string expected;
  };
  const Case cases[] = {
      {"makes", u"DazoRodazaded.Maintenance.BrowseVehicleMake", u"", 0,
       Join({u"HON" + kFld + u"HONDA", u"PER" + kFld + u"PERODUA", u"PRO" + kFld + u"PROTON"}, kRec)},
      {"bodies", u"DazoRodazaded.Maintenance.BrowseVehicleBody", u"", 0,
       Join({u"LOR" + kFld + u"LORRY", u"MPV" + kFld + u"MULTI PURPOSE", u"SAL" + kFld + u"SALOON"}, kRec)},
      {"units", u"DazoRodazaded.Maintenance.BrowseVehicleUOM", u"", 0,
       Join({u"CC" + kFld + u"CUBIC CAPACITY", u"S" + kFld + u"SEATS", u"T" + kFld + u"TONNAGE"}, kRec)},
      {"PIAM makes", u"DazoRodazaded.Maintenance.BrowsePIAMVehicleMake", u"", 0,
       Join({u"PM01" + kFld + u"PROTON", u"PM02" + kFld + u"PERODUA", u"PM03" + kFld + u"HONDA"}, kRec)},
      {"PIAM models of a make", u"DazoRodazaded.Maintenance.BrowsePIAMVehicleModel", u"pm01", 0,
       Join({u"PM0101" + kFld + u"SAGA", u"PM0102" + kFld + u"PERSONA"}, kRec)},
      {"PIAM models of a make without any", u"DazoRodazaded.Maintenance.BrowsePIAMVehicleModel", u"PM03", 1, u""},
      {"PIAM models of no make", u"DazoRodazaded.Maintenance.BrowsePIAMVehicleModel", u"", 1, u""},
      {"models by a keyword of the description", u"DazoRodazaded.Maintenance.BrowseVehicleModel", u"1.6", 0,
       Join({u"P01EXOR" + kFld + u"EXORA 1.6", u"P01PERS" + kFld + u"PERSONA 1.6"}, kRec)},
      {"models by a keyword in another case", u"DazoRodazaded.Maintenance.BrowseVehicleModel", u"kancil", 0,
       u"P02KNCL" + kFld + u"KANCIL CARGO"},
      {"models by a keyword none holds", u"DazoRodazaded.Maintenance.BrowseVehicleModel", u"BEETLE", 1, u""},
  };
  // A keyword matches anywhere in the description regardless of case; the PIAM models take a make
  // code, and no make or a make without models answers 1 with nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandlerResult r = Ask(c.appId, c.input);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.returnValue, c.expected);
  }
  // A model record of another width is refused and nothing is written.
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.WriteVehicleModel", u"X1" + kP + kFld + u"ONLY A NAME").error, kCodeTableBadInput);
  EXPECT_FALSE(store->Record(u"VehicleModel", u"X1"));
}

TEST_F(VehicleTables, TheGridTablesAnswerUnderBothPrefixesFromOneTable) {
  struct Case {
    std::u16string table, record;  // the record after the code read (field 0)
  };
  // Field 0 is empty, so each write creates Z9.
  const Case cases[] = {
      {u"ClassGroup", Join({u"", u"TRAILER", u"C"}, kFld)},
      {u"Region", Join({u"", u"SABAH", u"E"}, kFld)},
      {u"MotorExtendedCover", Join({u"", u"FLOOD", u"P", u"PC01", u"C", u"5", u"0.00", u"0.00", u""}, kFld)},
      {u"ShortPeriod", Join({u"", u"1", u"M", u"25"}, kFld)},
      {u"State", Join({u"", u"SABAH", u"E1"}, kFld)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.table));
    const std::u16string own = CodeTablePrefix(c.table);
    // Each table is written under the prefix its own page does not send and read under its own, to
    // show both reach one table.
    const std::u16string other = own == u"Cavrel.Maintenance." ? u"DazoRodazaded.Maintenance." : u"Cavrel.Maintenance.";
    ASSERT_EQ(Ask(other + u"Write" + c.table, u"Z9" + kP + c.record).error, 0);
    HandlerResult read = Ask(own + u"Read" + c.table, u"Z9");
    ASSERT_EQ(read.error, 0);
    EXPECT_EQ(SplitText(read.returnValue, kFld)[1], SplitText(c.record, kFld)[1]);
    EXPECT_EQ(Ask(other + u"Read" + c.table, u"Z9").returnValue, read.returnValue);
    EXPECT_EQ(Ask(other + u"Browse" + c.table, u"").returnValue, Ask(own + u"Browse" + c.table, u"").returnValue);
    // The record as read, code in field 0, is what the delete sends.
    ASSERT_EQ(Ask(own + u"Delete" + c.table, u"Z9" + kP + read.returnValue).error, 0);
    EXPECT_EQ(Ask(other + u"Read" + c.table, u"Z9").error, kCodeTableNotFound);
  }
  // The other tables keep the one prefix their pages send.
  EXPECT_NE(Ask(u"Cavrel.Maintenance.ReadIndustry", u"I01").error, 0);
  EXPECT_NE(Ask(u"DazoRodazaded.Maintenance.ReadMotorCover", u"C").error, 0);
}

}  // namespace
}  // namespace pelmar::peers
