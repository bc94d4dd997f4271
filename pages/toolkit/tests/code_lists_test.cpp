/*
 * Tests the code-list helpers against a scripted server and a scripted local lookup class. The
 * use-local-table setting picks which side supplies motor classes. Records are texts whose fields
 * are joined by U+FFFE, and duplicate checks send their arguments joined by U+FFFB. The fixture
 * registers a lookup factory that shares the fixture's local parameters, its browse count and a
 * list of the groups asked for. Server answers are keyed by call name and argument text, and each
 * call made is logged as name and arguments joined by a bar, so a test can tell which side
 * answered.
 */
#include "pages/toolkit/code_lists.h"

#include <gtest/gtest.h>

#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/tests/page_services_fixture.h"

namespace pelmar::toolkit::test {
namespace {

using namespace modStdUI;

// The local lookup component's motor-class lists, one per class group.
class MotorClassFind : public ScriptedFind {
 public:
  // Holds a reference to the test's group list, so that list must outlive the object; the fixture
  // member does.
  MotorClassFind(BStr& systemParameters, int& browses, std::vector<int>& groups)
      : ScriptedFind(systemParameters, browses), groups_(groups) {}
  HRESULT FindMotorClass(NullableBStr& results, uiutility::MotorUIFindClassConstants group,
                         uiutility::MotorUIFindResultConstants& rc) override {
    // Each local request is logged before it is answered, which is how the tests tell a local
    // lookup from a server call.
    groups_.push_back(group);
    // Only the motorcycle group has a local record; any other group gets an empty answer, so a
    // local list for group 0 has no records.
    results = group == uiutility::mufClassMotorcycle ? BStr(u"L01\uFFFELocal motorcycle\uFFFEMC\uFFFEPU") : BStr();
    rc = uiutility::mufResultSuccess;
    return S_OK;
  }

 private:
  std::vector<int>& groups_;
};

class CodeListsTest : public PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    ClassInfo find;
    find.clsid = uiutility::CLSID_Find;
    // The factory captures this, so every lookup object the code under test creates shares the
    // fixture's fields.
    find.create = [this] { return std::make_shared<MotorClassFind>(localSystemParameters, localBrowses, localGroups); };
    ClassRegistry::Instance().Register(find);
    // Group 0 answers two records, group 1 one record and group 2 an empty text.
    server.Answer(u"Cavrel.Find.FindMotorClass", u"0",
                  Records({{u"P01", u"Private car", u"PC", u"PU"}, {u"P02", u"Private car (hire)", u"PC", u"HU"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"1", Records({{u"M01", u"Motorcycle", u"MC", u"PU"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"2", u"");
    // The parameter browse answers two rows; row 1008 carries ND, a code the named-driver test
    // lists among its covers.
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records({{u"1008", u"ND"}, {u"1060", u"*"}}));
  }
  std::vector<int> localGroups;
};

TEST_F(CodeListsTest, MotorClassesComeFromTheServerUnlessUseLocalTableIsExactlyOne) {
  // Only the text "1" sends motor classes to the local table. Groups outside 0 to 2 give no list
  // and make no call on either side; records is the expected size, or nullopt for no list.
  struct Case { const char16_t* useLocal; std::int16_t group; std::optional<std::size_t> records; bool server, local; } cases[] = {
      {u"0", 0, 2, true, false},
      {u"0", 2, 0, true, false},          // an empty answer: an empty array
      {u"2", 1, 1, true, false},          // system parameters would go local, motor classes do not
      {u"1", 1, 1, false, true},
      {u"1", 0, 0, false, true},
      {u"0", 3, std::nullopt, false, false},
      {u"1", -1, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    ToolkitState fresh;
    SetUseLocalTable(c.useLocal);
    server.calls.clear();
    localGroups.clear();
    std::int16_t group = c.group;
    auto list = GetMotorClassList(fresh, group);
    ASSERT_EQ(list.has_value(), c.records.has_value()) << ToUtf8(c.useLocal) << " " << c.group;
    if (list) {
      EXPECT_EQ(list->size(), *c.records);
    }
    // The setting is read into the state even when the group is refused.
    EXPECT_EQ(fresh.UseLocalTable, c.useLocal);
    EXPECT_EQ(!server.calls.empty(), c.server);
    EXPECT_EQ(!localGroups.empty(), c.local);
  }
  // With "2" the system parameters do come from the local table.
  SetUseLocalTable(u"2");
  ToolkitState local;
  std::int16_t motorcycles = 1;
  server.calls.clear();
  localSystemParameters = Records({{u"1008", u"LOCAL"}});
  EXPECT_TRUE(GetMotorClassList(local, motorcycles).has_value());
  EXPECT_EQ(GetSysParameterValue(local, 1008), u"LOCAL");
  // Only the motor-class call reached the server, so no browse was made for the parameter.
  EXPECT_EQ(server.calls, std::vector<BStr>{u"Cavrel.Find.FindMotorClass|1"});

  SetUseLocalTable(u"0");
  server.calls.clear();
  std::int16_t group = 0;
  auto list = GetMotorClassList(state, group);
  ASSERT_TRUE(list);
  // Each server record becomes one text, its fields joined by U+FFFE in the order given.
  EXPECT_EQ(list->at(1), u"P02\uFFFEPrivate car (hire)\uFFFEPC\uFFFEHU");
  EXPECT_EQ(server.calls, std::vector<BStr>{u"Cavrel.Find.FindMotorClass|0"});
}

TEST_F(CodeListsTest, MotorClassErrorsReachTheCaller) {
  // Removing the client proxy class makes the server call fail, and the failure is raised rather
  // than turned into an empty list.
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  SetUseLocalTable(u"0");
  std::int16_t group = 0;
  EXPECT_NE(ErrorOf([&] { GetMotorClassList(state, group); }).Error(), S_OK);
}

// Matches on field 0 and copies fields 2 and 3. A later match overwrites an earlier one, and no
// match leaves both outputs as they were. A matched record with fewer than four fields raises
// error 9.
TEST(RecordLookups, IndustryCodesOfAClassTakeTheLastMatch) {
  const std::vector<BStr> classes = {u"P01\uFFFEPrivate\uFFFEPC1\uFFFEPU1", u"M01\uFFFEMotorcycle\uFFFEMC\uFFFEMU",
                                     u"P01\uFFFEPrivate again\uFFFEPC2\uFFFEPU2"};
  BStr piamClass = u"unchanged", piamUse = u"unchanged";
  GetMotorClassPIAMCodes(classes, u"P01", piamClass, piamUse);
  EXPECT_EQ(piamClass, u"PC2");
  EXPECT_EQ(piamUse, u"PU2");
  piamClass = piamUse = u"unchanged";
  GetMotorClassPIAMCodes(classes, u"X99", piamClass, piamUse);
  EXPECT_EQ(piamClass, u"unchanged");
  GetMotorClassPIAMCodes({}, u"P01", piamClass, piamUse);
  EXPECT_EQ(piamUse, u"unchanged");
  EXPECT_EQ(ErrorOf([&] { GetMotorClassPIAMCodes({u"P01\uFFFEPrivate"}, u"P01", piamClass, piamUse); }).Number(), 9);
}

// Code and description come from the first match, so the duplicate 01 never shows. Flags read
// "True" and "-1" as true and "0" as false, and any other flag text raises error 13.
TEST(RecordLookups, CodesDescriptionsAndFlags) {
  const std::vector<BStr> records = {u"01\uFFFEFirst\uFFFETrue", u"02\uFFFESecond\uFFFE0", u"01\uFFFEDuplicate\uFFFE0",
                                     u"03\uFFFEThird\uFFFE-1", u"04"};
  struct Case { const char16_t* code; bool found; const char16_t* description; bool flag; } cases[] = {
      {u"01", true, u"First", true},
      {u"02", true, u"Second", false},
      {u"03", true, u"Third", true},
      {u"05", false, u"", false},
  };
  for (const auto& c : cases) {
    Variant found = FindCodeInList(records, c.code);
    EXPECT_EQ(found.IsEmpty(), !c.found) << ToUtf8(c.code);
    EXPECT_EQ(found.ToDisplayText(), c.found ? c.code : u"");
    EXPECT_EQ(GetDescriptionByCode(c.code, records), c.description);
    EXPECT_EQ(GetCodeFlag(c.code, records), c.flag);
  }
  // A one-field record: its field 0 is the code.
  EXPECT_EQ(FindCodeInList(records, u"04"), Variant(u"04"));
  // The one-field record is found by its code but has no field 1, so asking for its description
  // raises error 9.
  EXPECT_EQ(ErrorOf([&] { GetDescriptionByCode(u"04", records); }).Number(), 9);
  EXPECT_TRUE(FindCodeInList({}, u"01").IsEmpty());
  EXPECT_EQ(GetDescriptionByCode(u"01", {}), u"");
  EXPECT_EQ(ErrorOf([] { GetCodeFlag(u"01", {u"01\uFFFEText\uFFFEmaybe"}); }).Number(), 13);
}

// Records are joined by U+FFFF, with fields in this order: code, name, capacity, unit, body,
// seats.
TEST(RecordLookups, VehicleModelDetails) {
  BStr list = u"HON01\uFFFECity\uFFFE1497\uFFFECC\uFFFESaloon\uFFFE5\uFFFFPER01\uFFFEMyvi\uFFFE1298.5\uFFFECC\uFFFEHatchback"
              u"\uFFFE5\uFFFFPER01\uFFFEMyvi again\uFFFE1\uFFFECC\uFFFEX\uFFFE4";
  BStr name = u"-", capacity = u"-", unit = u"-", body = u"-", seats = u"-";
  GetVehicleModelDetails(list, u"PER01", name, capacity, unit, body, seats);
  EXPECT_EQ(name, u"Myvi");  // the first match
  // Capacity comes back with grouping and two decimals, so 1298.5 becomes 1,298.50.
  EXPECT_EQ(capacity, u"1,298.50");
  EXPECT_EQ(unit, u"CC");
  EXPECT_EQ(body, u"Hatchback");
  EXPECT_EQ(seats, u"5");
  name = capacity = u"-";
  GetVehicleModelDetails(list, u"NONE", name, capacity, unit, body, seats);
  EXPECT_EQ(name, u"-");
  EXPECT_EQ(capacity, u"-");
  BStr empty;
  GetVehicleModelDetails(empty, u"PER01", name, capacity, unit, body, seats);
  EXPECT_EQ(name, u"-");
}

TEST(RecordLookups, SplitList) {
  // The text is split on semicolons with empty pieces kept; an empty text gives no pieces at all.
  EXPECT_EQ(SplitList(u"A;B;;C"), (std::vector<BStr>{u"A", u"B", u"", u"C"}));
  EXPECT_EQ(SplitList(u"A"), std::vector<BStr>{u"A"});
  EXPECT_TRUE(SplitList(u"").empty());
}

TEST_F(CodeListsTest, DuplicateChecksSendTheirTextsAndGiveTheServersNumber) {
  // The five texts are sent joined by U+FFFB; the empty last one leaves a trailing separator.
  BStr vehicle = u"WXY1234", effective = u"14-Dec-2026", newIc = u"800111-01-1123", oldIc = u"-", brn = u"";
  server.Answer(u"UlvoGIUWR.CoverNote.CheckDuplicateEx",
                u"WXY1234\uFFFB14-Dec-2026\uFFFB800111-01-1123\uFFFB-\uFFFB", u"ignored", 2);
  // The answer's text is ignored, and the number the server returns is the result.
  EXPECT_EQ(CheckDuplicateEx(vehicle, effective, newIc, oldIc, brn), 2);
  vehicle = u"ABC1";
  EXPECT_EQ(CheckDuplicateEx(vehicle, effective, newIc, oldIc, brn), 97);  // no answer: the proxy's number

  BStr engine = u"E1", chassis = u"C1", trailer = u"", classCode = u"P01";
  // The empty trailer shows as two adjacent separators. Answering the same arguments again
  // replaces the earlier answer.
  server.Answer(u"UlvoGIUWR.CoverNote.CheckOpenCoverDuplicate", u"E1\uFFFBC1\uFFFB\uFFFBP01", u"", 0);
  EXPECT_EQ(CheckOpenCoverDuplicate(engine, chassis, trailer, classCode), 0);
  server.Answer(u"UlvoGIUWR.CoverNote.CheckOpenCoverDuplicate", u"E1\uFFFBC1\uFFFB\uFFFBP01", u"", 1);
  EXPECT_EQ(CheckOpenCoverDuplicate(engine, chassis, trailer, classCode), 1);

  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  EXPECT_NE(ErrorOf([&] { CheckOpenCoverDuplicate(engine, chassis, trailer, classCode); }).Error(), S_OK);
}

TEST_F(CodeListsTest, NamedDriverCountAgainstThePremiumForExtraDrivers) {
  // With the local table off, the cover code comes from the fixture's browse, whose ND row matches
  // the codes below.
  SetUseLocalTable(u"0");
  auto drivers = [](int n) { return std::vector<BStr>(static_cast<std::size_t>(n), u"Driver"); };
  const std::vector<BStr> codes = {u"WS", u"ND", u"ND"};
  // Each row's verdict follows the same two steps. First, the premium is rounded to a whole
  // number, then divided by 10 and rounded again, with halves going to the even number; the result
  // is the count of paid extra drivers. Second, the number of drivers is compared with two plus
  // that count: more gives M, fewer gives L and equal gives empty. For example, 30.00 pays for 3,
  // so 4 drivers against 5 gives L.
  struct Case { int drivers; const char16_t* premium; const char16_t* verdict; } cases[] = {
      {4, u"20.00", u""}, {4, u"10.00", u"M"}, {4, u"30.00", u"L"}, {2, u"0", u""},
      {3, u"15", u"L"},    // 1.5 rounds to 2
      {4, u"25", u""},     // 2.5 rounds to 2
      {5, u"35", u"L"},    // 3.5 rounds to 4
      {4, u"14.5", u"M"},  // the premium is first a whole number: 14, then 1.4 gives 1
      {4, u"15.5", u""},   // 16, then 1.6 gives 2
      {1, u"0", u"L"},
  };
  for (const auto& c : cases) {
    // The first cover of the code counts.
    const std::vector<BStr> premiums = {u"5", c.premium, u"999"};
    EXPECT_EQ(CheckNamedDriverCount(state, drivers(c.drivers), codes, premiums), c.verdict)
        << c.drivers << " " << ToUtf8(c.premium);
  }
  // Without the cover: more than two drivers are too many.
  const std::vector<BStr> other = {u"WS"};
  // Without the cover there is no L verdict; two drivers or fewer give empty.
  EXPECT_EQ(CheckNamedDriverCount(state, drivers(2), other, {u"5"}), u"");
  EXPECT_EQ(CheckNamedDriverCount(state, drivers(3), other, {u"5"}), u"M");
  EXPECT_EQ(CheckNamedDriverCount(state, drivers(0), {}, {}), u"");
  // An empty premium on the first ND row raises error 13 rather than counting as zero.
  EXPECT_EQ(ErrorOf([&] { CheckNamedDriverCount(state, drivers(3), codes, {u"5", u""}); }).Number(), 13);
  // An installation without the additional-driver cover's code: an empty cover row is not that
  // cover, so its empty premium is never read.
  ToolkitState without;
  // The list is set directly and lacks the row that carries ND, so the plain two-driver rule
  // applies.
  without.SystemParameterList = Records({{u"1060", u"*"}});
  EXPECT_EQ(CheckNamedDriverCount(without, drivers(3), {u""}, {u""}), u"M");
  EXPECT_EQ(CheckNamedDriverCount(without, drivers(2), {u""}, {u""}), u"");
}

}  // namespace
}  // namespace pelmar::toolkit::test
