// The record pages' tables over loopback: the class list by prefix, the class record with its
// delete stamp, prefix browses, deletes that send the whole record, one postal table behind the
// postcode read and the toolkit's lookup, the mortgagees as the cover-note screen's list, and the
// card-issuing banks' write statuses.
#include <gtest/gtest.h>

#include "client/proxy/tests/proxy_fixture.h"
#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"

namespace pelmar::peers {
namespace {

using client::testing::kFld;
using client::testing::kRec;
// Separates the code, or a browse prefix, from the rest of the input; BrowseClass treats its
// argument as a prefix only when it holds kP, so plain "PC" still returns every class.
const std::u16string kP = u"\uFFFB";
// Put in front of each operation name to form the app id passed to Call.
const std::u16string kM = u"DazoRodazaded.Maintenance.";

// Builds one record by joining the fields with kFld, the field separator the handlers split on;
// the tests compare whole returned records against it.
std::u16string F(std::initializer_list<std::u16string> fields) { return JoinText(std::vector<std::u16string>(fields), kFld); }

// Every handler set installed here reads and writes the one `store`, so a row written through one
// operation is what another operation's read or list sees next; the issuing banks live apart in
// `banks`.
class RecordTables : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    // The handler installs below use `server`, so the base setup runs first.
    ProxyFixture::SetUp();
    InstallToolkitHandlers(*server);
    // The front end gets the same `store` as the code master, so its lists and the code-master
    // browses answer from one set of tables.
    InstallFrontEndHandlers(*server, FixtureFrontEndData(), nullptr, nullptr, store);
    InstallCodeMasterHandlers(*server, store, banks);
    // Login comes last, after every handler is installed, and each test then calls as this clerk.
    LogIn(u"clerk01", u"Clerk001");
  }
  // Puts Call's status and its return value into one HandlerResult, so a case can check both, e.g.
  // Ask(...).error == kCodeTableNotFound.
  HandlerResult Ask(const std::u16string& appId, const std::u16string& input) {
    HandlerResult r;
    r.error = Call(appId, input, r.returnValue);
    return r;
  }
  // Reads field 0 of the stored record straight from the store, bypassing the handlers, so a test
  // learns the current stamp without a read operation; an absent code yields "(none)", which
  // matches no real stamp.
  std::u16string Stamp(const std::u16string& table, const std::u16string& code) {
    auto record = store->Record(table, code);
    return record ? (*record)[0] : u"(none)";
  }

  // Member initializers run before SetUp, so both stores exist when SetUp hands them to the
  // handlers.
  std::shared_ptr<CodeTableStore> store = std::make_shared<CodeTableStore>(CodeTableRules());
  std::shared_ptr<IssuingBankStore> banks = std::make_shared<IssuingBankStore>(FixtureIssuingBanks());
};

TEST_F(RecordTables, TheClassListByPrefixAndTheClassRecord) {
  struct Case {
    std::u16string input, expected;
  };
  // Every class in code order, CV01 before MC01 before PC01, with only code and description per
  // row.
  const std::u16string all = F({u"CV01", u"Goods vehicle"}) + kRec + F({u"MC01", u"Motorcycle"}) + kRec +
                             F({u"PC01", u"Private car"});
  const Case cases[] = {
      {u"", all},                                   // the common functions' class list
      {u"PC", all},                                 // no U+FFFB: the argument is not a prefix
      {u"" + kP + u"0", all},                       // the class page, no code typed
      {u"pc" + kP + u"0", F({u"PC01", u"Private car"})},
      {u"M" + kP + u"1", F({u"MC01", u"Motorcycle"})},  // the class group page
  };
  // The input is printed on failure because the empty input and the kP cases are otherwise hard to
  // tell apart.
  for (const Case& c : cases) {
    HandlerResult r = Ask(kM + u"BrowseClass", c.input);
    EXPECT_EQ(r.error, 0) << ToUtf8(c.input);
    EXPECT_EQ(r.returnValue, c.expected) << ToUtf8(c.input);
  }
  // A prefix no class code starts with is an error, not an empty list.
  EXPECT_EQ(Ask(kM + u"BrowseClass", u"ZZ" + kP + u"0").error, kCodeTableNotFound);

  // The class page's record: read, changed with its stamp, deleted with the stamp as the page
  // formats it.
  HandlerResult read = Ask(kM + u"ReadClass", u"PC01");
  ASSERT_EQ(read.error, 0);
  // Field 0 of the stored record is the stamp the read must hand back first.
  const std::u16string stamp = Stamp(u"Class", u"PC01");
  // The read answers the stamp followed by seven fields.
  EXPECT_EQ(read.returnValue, F({stamp, u"Private car", u"PC", u"GL1", u"100.00", u"10.00", u"10", u"False"}));
  const std::u16string record = F({stamp, u"PRIVATE CAR", u"PC", u"GL1", u"1,250.00", u"100.00", u"10", u"True"});
  // The write carries the stamp just read; success gives the record a new stamp, so sending the
  // same record again is refused as stale.
  ASSERT_EQ(Ask(kM + u"WriteClass", u"PC01" + kP + record).error, 0);
  EXPECT_EQ(Ask(kM + u"WriteClass", u"PC01" + kP + record).error, kCodeTableNotFound);  // stale now
  // The first stamp is now stale, so the delete fails until it sends the stamp the store currently
  // holds.
  EXPECT_EQ(Ask(kM + u"DeleteClass", u"PC01" + kP + stamp).error, kCodeTableNotFound);
  EXPECT_EQ(Ask(kM + u"DeleteClass", u"PC01" + kP + Stamp(u"Class", u"PC01")).error, 0);
  EXPECT_FALSE(store->Record(u"Class", u"PC01"));
  // The class page's lists.
  EXPECT_EQ(Ask(kM + u"BrowseGLClassGroup", u"").returnValue,
            F({u"GL1", u"MOTOR PRIVATE"}) + kRec + F({u"GL2", u"MOTOR COMMERCIAL"}));
  // Only the first row's code is checked: the class groups list starts with CV.
  EXPECT_EQ(Ask(kM + u"BrowseClassGroup", u"").returnValue.substr(0, 2), u"CV");
}

TEST_F(RecordTables, RecordTablesBrowseByPrefixAndDeleteWithTheWholeRecord) {
  for (const std::u16string table : {u"Designation", u"Mortgagee", u"Postal"}) {
    SCOPED_TRACE(ToUtf8(table));
    // Record widths by table: Designation 3, Mortgagee 6, Postal 4 fields, field 0 included.
    const std::size_t width = table == u"Designation" ? 3 : table == u"Mortgagee" ? 6 : 4;
    std::vector<std::u16string> fields(width, u"X");
    // An empty field 0 means no stamp was read, so the write creates the code; repeating it is
    // refused because ZQ1 then exists.
    fields[0] = u"";
    const std::u16string created = JoinText(fields, kFld);
    ASSERT_EQ(Ask(kM + u"Write" + table, u"ZQ1" + kP + created).error, 0);
    EXPECT_EQ(Ask(kM + u"Write" + table, u"ZQ1" + kP + created).error, kCodeTableNotFound);  // exists
    // The lower-case "zq" still finds ZQ1, so the prefix match ignores case.
    HandlerResult listed = Ask(kM + u"Browse" + table, u"zq");
    EXPECT_EQ(listed.error, 0);
    EXPECT_EQ(SplitText(listed.returnValue, kFld)[0], u"ZQ1");
    EXPECT_EQ(SplitText(listed.returnValue, kRec).size(), 1u);
    // A prefix matching no code fails rather than answering an empty list.
    EXPECT_EQ(Ask(kM + u"Browse" + table, u"ZZZ").error, kCodeTableNotFound);
    // A delete sends the record as the screen builds it: its field 0 is the stamp read.
    fields[0] = Stamp(table, u"ZQ1");
    // Changing field 1 does not stop the delete: the code and the stamp in field 0 decide it.
    fields[1] = u"CHANGED ON THE SCREEN";
    EXPECT_EQ(Ask(kM + u"Delete" + table, u"ZQ1" + kP + JoinText(fields, kFld)).error, 0);
    EXPECT_EQ(Ask(kM + u"Read" + table, u"ZQ1").error, kCodeTableNotFound);
  }
}

TEST_F(RecordTables, OnePostalTableBehindThePostcodeReadAndTheToolkitLookup) {
  // The toolkit's postcodes seed it.
  EXPECT_EQ(Ask(u"DazoRodazaded.Find.FindPostCodeDetails", u" 50450 ").returnValue, F({u"Kuala Lumpur", u"14"}));
  HandlerResult read = Ask(kM + u"ReadPostal", u"10200");
  // The code-master read of the same postcode answers the stamp, town, state name and state code.
  EXPECT_EQ(read.returnValue, F({Stamp(u"Postal", u"10200"), u"Pulau Pinang", u"Pulau Pinang", u"07"}));
  // A postcode written on the postal page is looked up by the cover-note screens.
  ASSERT_EQ(Ask(kM + u"WritePostal", u"40000" + kP + F({u"", u"SHAH ALAM", u"SHAH ALAM", u"10"})).error, 0);
  EXPECT_EQ(Ask(u"DazoRodazaded.Find.FindPostCodeDetails", u"40000").returnValue, F({u"SHAH ALAM", u"10"}));
  HandlerResult unknown = Ask(u"DazoRodazaded.Find.FindPostCodeDetails", u"99999");
  // An unknown postcode is not an error for the lookup: status 0 and an empty answer.
  EXPECT_EQ(unknown.error, 0);
  EXPECT_EQ(unknown.returnValue, u"");
}

TEST_F(RecordTables, TheMortgageesAreTheCoverNoteScreensList) {
  // List "1" of the Find browse is the mortgagees: two seeded rows, each with the name in field 1.
  std::u16string before = Ask(u"DazoRodazaded.Find.Browse", u"1").returnValue;
  EXPECT_EQ(SplitText(before, kRec).size(), 2u);
  EXPECT_EQ(SplitText(SplitText(before, kRec)[0], kFld)[1], u"Maybank Berhad");
  ASSERT_EQ(Ask(kM + u"WriteMortgagee",
                u"HLB" + kP + F({u"", u"HONG LEONG BANK", u"", u"50450", u"KUALA LUMPUR", u"14"})).error, 0);
  // After one code-master write the list has three rows, and the new HLB row heads it.
  std::vector<std::u16string> rows = SplitText(Ask(u"DazoRodazaded.Find.Browse", u"1").returnValue, kRec);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(SplitText(rows[0], kFld)[0], u"HLB");
}

TEST_F(RecordTables, IssuingBankWrites) {
  // Two banks are seeded.
  EXPECT_EQ(SplitText(Ask(kM + u"BrowseIssuingBank", u"").returnValue, kRec).size(), 2u);
  // Code "NEW" asks for a new bank; the store assigns B001 and answers the four-field record, its
  // field 2 the deleted flag "0".
  HandlerResult created = Ask(kM + u"WriteIssuingBank", F({u"NEW", u"RHB BANK", u"0"}));
  ASSERT_EQ(created.error, 0);
  const std::vector<std::u16string> bank = SplitText(created.returnValue, kFld);
  ASSERT_EQ(bank.size(), 4u);
  EXPECT_EQ(bank[0], u"B001");
  EXPECT_EQ(bank[2], u"0");
  // The lower-case code reads back the record the write answered.
  EXPECT_EQ(Ask(kM + u"ReadIssuingBank", u"b001").returnValue, created.returnValue);

  struct Case {
    const char* what;
    std::u16string input;
    std::int32_t status;
    // B001's deleted flag after the case, so each case also checks the flag it left.
    std::u16string deletedAfter;  // of B001
  };
  // The cases run in order on the same B001: status 1 for an unknown code, 3 for an empty
  // description, a short record or a flag other than 0 or 1, and 2 for any write, save or delete,
  // once B001 is marked deleted.
  const Case cases[] = {
      {"changed", F({u"B001", u"RHB BANK BERHAD", u"0"}), 0, u"0"},
      {"unknown bank", F({u"B999", u"X", u"0"}), 1, u"0"},
      {"incomplete", F({u"B001", u"", u"0"}), 3, u"0"},
      {"two fields", u"B001" + kFld + u"X", 3, u"0"},
      {"a flag of neither kind", F({u"B001", u"X", u"2"}), 3, u"0"},
      {"marked deleted", F({u"B001", u"RHB BANK BERHAD", u"1"}), 0, u"1"},
      {"deleted before (delete)", F({u"B001", u"RHB BANK BERHAD", u"1"}), 2, u"1"},
      {"deleted before (save)", F({u"B001", u"RHB", u"0"}), 2, u"1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(kM + u"WriteIssuingBank", c.input).error, c.status) << c.what;
    EXPECT_EQ(banks->Bank(u"B001")->deleted, c.deletedAfter) << c.what;
  }
  // The description from the first case survives, since every later write was refused or left it
  // unchanged.
  EXPECT_EQ(banks->Bank(u"B001")->description, u"RHB BANK BERHAD");
  for (std::int32_t status : {4, 5, 99}) {
    // Each queued failure answers one write with that status; since none creates a bank, B002
    // never exists.
    banks->FailNext(status);
    EXPECT_EQ(Ask(kM + u"WriteIssuingBank", F({u"NEW", u"ANOTHER", u"0"})).error, status);
  }
  EXPECT_FALSE(banks->Bank(u"B002"));
  // An unknown code reads as status 1.
  EXPECT_EQ(Ask(kM + u"ReadIssuingBank", u"B002").error, 1);
}

// The grid pages' tables carry no stamp: field 0 is the code as last read.
TEST_F(RecordTables, TablesKeyedByTheCodeRead) {
  // The other maintenance prefix, under which the extended-cover table answers.
  const std::u16string kC = u"Cavrel.Maintenance.";
  // In a grid table field 0 is the code itself; the browse answers only code and description.
  EXPECT_EQ(Ask(kM + u"ReadClassGroup", u"pc").returnValue, F({u"PC", u"PRIVATE CAR", u"P"}));
  EXPECT_EQ(Ask(kM + u"BrowseClassGroup", u"P").returnValue, F({u"PC", u"PRIVATE CAR"}));
  struct Case {
    const char* what;
    std::u16string appId, input;
    std::int32_t status;
  };
  // An empty field 0 creates and refuses an existing code with 1; field 0 equal to a code that
  // still exists changes that record; a read code that is gone gives 1; a record of the wrong
  // width gives 99.
  const Case cases[] = {
      {"a new code", kM + u"WriteRegion", u"N1" + kP + F({u"", u"NORTHERN", u"W"}), 0},
      {"new, but the code exists", kM + u"WriteRegion", u"N1" + kP + F({u"", u"AGAIN", u"W"}), 1},
      {"changed as read", kM + u"WriteRegion", u"N1" + kP + F({u"N1", u"NORTH", u"W"}), 0},
      {"read code gone", kM + u"WriteRegion", u"N2" + kP + F({u"N9", u"X", u"W"}), 1},
      {"a record of the wrong width", kM + u"WriteRegion", u"N1" + kP + F({u"N1", u"X"}), 99},
      {"extended cover under its prefix", kC + u"WriteMotorExtendedCover",
       u"WS" + kP + F({u"WS", u"WINDSCREEN", u"F", u"", u"", u"", u"", u"", u""}), 0},
      {"short period", kM + u"WriteShortPeriod", u"C" + kP + F({u"", u"1", u"D", u"5"}), 0},
      {"short period without rows", kM + u"WriteShortPeriod", u"P" + kP + u"P" + kFld, 0},
      {"delete", kM + u"DeleteRegion", u"N1" + kP + F({u"N1", u"NORTH", u"W"}), 0},
      {"delete again", kM + u"DeleteRegion", u"N1" + kP + F({u"N1", u"NORTH", u"W"}), 1},
      // The states are keyed by the code read like the other grid tables.
      {"a new state whose code exists", kM + u"WriteState", u"10" + kP + F({u"", u"OTHER", u"E1"}), 1},
      {"a state changed as read", kM + u"WriteState", u"10" + kP + F({u"10", u"SELANGOR DE", u"W1"}), 0},
      {"a state whose read code is gone", kM + u"WriteState", u"12" + kP + F({u"12", u"SABAH", u"E1"}), 1},
      {"a new state", kM + u"WriteState", u"12" + kP + F({u"", u"SABAH", u"E1"}), 0},
      {"a state deleted", kM + u"DeleteState", u"12" + kP + F({u"12", u"SABAH", u"E1"}), 0},
      {"a state deleted again", kM + u"DeleteState", u"12" + kP + F({u"12", u"SABAH", u"E1"}), 1},
  };
  // The cases run in order and build on each other: N1 is created, changed, then deleted twice,
  // the second time failing.
  for (const Case& c : cases) EXPECT_EQ(Ask(c.appId, c.input).error, c.status) << c.what;
  EXPECT_EQ(Ask(kC + u"ReadMotorExtendedCover", u"WS").returnValue, F({u"WS", u"WINDSCREEN", u"F", u"", u"", u"", u"", u"", u""}));
  EXPECT_EQ(Ask(kM + u"ReadShortPeriod", u"C").returnValue, F({u"C", u"1", u"D", u"5"}));
  // Only the seeded regions remain, since N1 was deleted.
  EXPECT_EQ(Ask(kM + u"BrowseRegion", u"").returnValue, F({u"E1", u"BORNEO", u"E"}) + kRec + F({u"W1", u"PENINSULAR", u"W"}));
  // A state reads back its code in field 0; the state page's search takes a code prefix.
  EXPECT_EQ(Ask(kM + u"ReadState", u"10").returnValue, F({u"10", u"SELANGOR DE", u"W1"}));
  // Prefix "1" gives states 10 and 14; prefix "9" matches none and fails; the empty prefix lists
  // every state, starting with 01.
  EXPECT_EQ(Ask(kM + u"BrowseState", u"1").returnValue, F({u"10", u"SELANGOR DE"}) + kRec + F({u"14", u"WILAYAH PERSEKUTUAN"}));
  EXPECT_EQ(Ask(kM + u"BrowseState", u"9").error, 1);
  EXPECT_EQ(Ask(kM + u"BrowseState", u"").returnValue.find(u"01" + kFld), 0u);
}

TEST(IssuingBankView, TheCreditCardBankListReadsTheBankPagesStore) {
  // The global dialogs' SQL operation answers "uCCBank" from the bank store: a bank the bank page
  // creates is in the list, one it marks deleted is not.
  auto banks = std::make_shared<IssuingBankStore>(FixtureIssuingBanks());
  GlbDlgsHandlers dialogs(FixtureGlbDlgsData());
  // The lambda owns a copy of the pointer and rebuilds the rows at each query, so every later bank
  // write shows in the next list.
  dialogs.SetTableView(u"uCCBank", [banks] { return BankTableRows(*banks); });
  const std::u16string select = u"SELECT * FROM uCCBank WHERE DelInd = 0";
  auto list = [&] { return dialogs.Handle(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", select); };
  const std::u16string before = list().returnValue;
  // The raw record goes straight to the bank store, without the server.
  ASSERT_EQ(banks->Write(u"NEW\uFFFERHB BANK\uFFFE0").error, 0);
  const std::u16string after = list().returnValue;
  // B001 sorts ahead of the seeded banks, so the new row comes first.
  EXPECT_EQ(after, u"B001\uFFFERHB BANK\uFFFE0\uFFFF" + before);  // in code order
  ASSERT_EQ(banks->Write(u"B001\uFFFERHB BANK\uFFFE1").error, 0);
  // Once marked deleted, B001 drops out of the query's rows.
  EXPECT_EQ(list().returnValue, before);
}

}  // namespace
}  // namespace pelmar::peers
