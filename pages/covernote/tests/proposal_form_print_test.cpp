// The proposal form after issue: its print data from the entry state and what the server's answer
// decides, against the scripted server.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "pages/covernote/print/proposal_form_report.h"
#include "pages/covernote/proposal_form_print.h"
#include "pages/covernote/tests/covernote_testkit.h"
#include "pages/toolkit/tests/address_table.h"
#include "pages/toolkit/tests/printed_address.h"
#include "pages/toolkit/tests/printed_values.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

namespace pelmar::covernote::test {
namespace {

using namespace modCoverNote;

constexpr char16_t kCheck[] = u"UlvoGIUWR.CoverNote.CheckProposalPrinted";
constexpr char16_t kUpdate[] = u"UlvoGIUWR.CoverNote.UpdateProposalPrinted";

// Every column of the print data by name, in file order.
std::vector<std::pair<std::string, BStr>> Columns(const ProposalFormPrintData& d) {
  return {
#define PELMAR_COLUMN(name) {#name, d.name},
      PELMAR_PROPOSAL_FORM_COLUMNS(PELMAR_COLUMN)
#undef PELMAR_COLUMN
  };
}

std::set<std::string> Ticked(const ProposalFormPrintData& d) {
  std::set<std::string> ticked;
  for (const auto& [name, value] : Columns(d))
    if (value == u"X") ticked.insert(name);
  return ticked;
}

class ProposalFormPrintTest : public CoverNoteTest {
 protected:
  void SetUp() override {
    CoverNoteTest::SetUp();
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBCV01",
                  Records({{u"01", u"Own goods"}, {u"02", u"Goods \"for\" hire"}, {u"SB", u"School bus"}}));
    // A commercial vehicle's issued note whose every field has a value of its own.
    CoverNoteRecord& r = Record();
    r.CoverNoteNumber = u"A-000201";
    r.TransactionType = u"N";
    r.AgentCode = u"AG001";
    r.Name = u"SYARIKAT ANGKUT JAYA SDN BHD";
    r.Address = u"Lot 5\r\nKawasan Perindustrian";
    r.Postal = u"40000";
    r.OldNRIC = u"A7654321";
    r.NRIC = u"800101-14-5555";
    r.Nationality = u"MAL";
    r.Gender = u"m";
    r.DOB = u"15/08/1980";
    r.HouseTel = u"03-1111 2222";
    r.BizTel = u"03-3333 4444";
    r.MobileTel = u"012-555 6666";
    r.Email = u"jaya@example.com";
    r.DrivingLicenseNumber = u"D0012345";
    r.LicenceClass = u"E";
    r.Model = u"HINO 300 SERIES";
    r.TotalSumInsured = u"45,000.00";
    r.VehicleNumber = u"BKL 4321";
    r.LogBookNumber = u"LB-9";
    r.Capacity = u"3,000.00";
    r.ClassCode = u"CV01";
    r.ClassUse = u"02";
    r.MotorCoverCode = u"CO";
    r.YearMade = u"2021";
    r.EngineNumber = u"H-1";
    r.ChassisNumber = u"C-1";
    r.EffectiveDate = u"15-Jun-2024";
    r.ExpiryDate = u"14-Jun-2025";
    r.GoodsDescription = u"Building materials";
    r.HRYes = u"1";
    r.CGYes = u"0";
    r.CPYes = u"0";
    r.NamedDriverNames = {u"AHMAD BIN ALI", u"LEE CHONG WEI"};
    r.NamedDriverICNos = {u"750505-10-5555", u"000101-07-1234"};
    r.NamedDriverDOBs = {u"05/05/1975", u"01/01/2000"};
    r.NamedDriverRelationships = {u"EMPLOYEE", u"DRIVER"};
  }

  ProposalFormPrintData Fill() {
    ProposalFormPrintData d;
    d.OCCUPATION = u"left over from before";  // every column is filled anew
    FillProposalFormPrintData(cx(), d);
    return d;
  }

  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
};

TEST_F(ProposalFormPrintTest, EveryColumnComesFromTheEntry) {
  const std::map<std::string, BStr> expected = {
      {"PROPOSERNAME", u"SYARIKAT ANGKUT JAYA SDN BHD"},
      {"AGENTNAME", u"AG001"},
      {"COVERNOTENO", u"A-000201"},
      {"ADDRESS", u"Lot 5\r\nKawasan Perindustrian"},
      {"POSTCODE", u"40000"},
      {"OLDIC", u"A7654321"},
      {"NEWIC", u"800101-14-5555"},
      {"NATIONALITY", u"MAL"},
      {"GENDER", u"m"},
      {"AGE", u"44"},  // 2024 - 1980
      {"DOB", u"15/08/1980"},
      {"HOMETELNO", u"03-1111 2222"},
      {"OFFTELNO", u"03-3333 4444"},
      {"HANDPHONE", u"012-555 6666"},
      {"EMAIL", u"jaya@example.com"},
      {"DRVLICENSENO", u"D0012345"},
      {"DRVLICENSECLS", u"E"},
      {"MAKEMODEL", u"HINO 300 SERIES"},
      {"SUMINSURED", u"45,000.00"},
      {"VEHNO", u"BKL 4321"},
      {"VEHCARDNO", u"LB-9"},
      {"CC", u"3,000.00"},
      {"USEOFVEH", u"Goods \"for\" hire"},
      {"YRMANUFACT", u"2021"},
      {"ENGNO", u"H-1"},
      {"CHASSISNO", u"C-1"},
      {"EFFDATE", u"15-Jun-2024"},
      {"EXPIRYDATE", u"14-Jun-2025"},
      {"NAME1", u"AHMAD BIN ALI"},
      {"NEWIC1", u"750505-10-5555"},
      {"AGE1", u"49"},
      {"NAME2", u"LEE CHONG WEI"},
      {"NEWIC2", u"000101-07-1234"},
      {"AGE2", u"24"},
      {"RELATION1", u"EMPLOYEE"},
      {"RELATION2", u"DRIVER"},
      {"TYPEOFGOODS", u"Building materials"},
      {"Q7AYes", u"X"},
      {"Q7BNo", u"X"},
      {"Q7CNo", u"X"},
      {"CompCover", u"X"},
      {"NewTran", u"X"},
      {"Male", u"X"},
  };
  const auto columns = Columns(Fill());
  ASSERT_EQ(columns.size(), 84u);
  for (const auto& [name, value] : columns) {
    auto it = expected.find(name);
    EXPECT_EQ(value, it == expected.end() ? BStr() : it->second) << name;
  }
  EXPECT_EQ(server.calls.back(), u"DazoRodazaded.Find.FindSystemDateTime|");
  // The use's description comes from the class uses of the note's class.
  EXPECT_NE(std::find(server.calls.begin(), server.calls.end(), u"Cavrel.Find.Browse|6\uFFFBCV01"), server.calls.end());
}

// The printout table (pages/toolkit/tests/address_table.h): the proposal form of a note whose
// address has five lines carries every line's text in its data row.
TEST_F(ProposalFormPrintTest, AFiveLineAddressIsPrintedWhole) {
  Record().Address = toolkit::testing::kPrintedAddress;
  const BStr row = ProposalFormReport::GetPrintDetails(Fill());
  for (const BStr& line : toolkit::testing::PrintedLineTexts(toolkit::testing::kPrintedAddress))
    EXPECT_NE(row.find(line), BStr::npos) << ToUtf8(line);
}

// The printed-address table (pages/toolkit/tests/printed_address.h): the form's data row laid out
// in its layout; whatever the address, in English and in Malay, it stays inside its box within the
// proposer's frame, whose edges do not stretch, so it neither grows nor covers the postcode row
// below it or anything else of the page. The box is wide: a nineteen-line address besides the
// table's fills it.
TEST_F(ProposalFormPrintTest, NoPrintedAddressCoversAnotherItem) {
  auto cases = toolkit::testing::PrintedAddresses();
  BStr nineteen = cases[0].address;
  for (int i = 0; i < 2; ++i) nineteen += u"\r\n" + cases[1].address;
  cases.push_back({"nineteen lines", nineteen, u"50450", u"KUALA LUMPUR"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record().Address = c.address;
    const BStr file = ProposalFormReport::GetDataFileHeader() + u"\r\n" + ProposalFormReport::GetPrintDetails(Fill());
    const report::Document doc = report::RenderReport(ProposalFormLayout(), report::ParseTextTable(ToUtf8(file)), u"");
    for (BStrView control : {u"txtADDRESS", u"txtADDRESSBM"})
      toolkit::testing::ExpectAddressInsideItsBox(doc, control, 440);
  }
}

// The long-value table (pages/toolkit/tests/printed_values.h): the form's data row laid out in its
// layout with one box of variable length given a common long value and the longest its record
// holds, then every box at once; in English and in Malay the box keeps its text inside itself and covers neither the row
// below nor anything else of the page. A common long value prints whole; the longest ends at a word.
TEST_F(ProposalFormPrintTest, NoLongValueCoversAnotherItem) {
  using toolkit::testing::PrintedValueCase;
  const std::vector<PrintedValueCase> descriptions = toolkit::testing::LongestDescriptions();
  struct Field {
    const char* name;
    BStr ProposalFormPrintData::*column;
    std::vector<PrintedValueCase> values;
    BStr control;  // the English box; the Malay one adds "BM"
  };
  const Field fields[] = {
      {"proposer", &ProposalFormPrintData::PROPOSERNAME, toolkit::testing::LongestNames(), u"txtPROPOSERNAME"},
      {"make and model", &ProposalFormPrintData::MAKEMODEL, toolkit::testing::LongestModels(), u"txtMAKEMODEL"},
      {"hire-purchase owner", &ProposalFormPrintData::HPOWNER, toolkit::testing::LongestBanks(), u"txtHPOWNER"},
      {"occupation", &ProposalFormPrintData::OCCUPATION, descriptions, u"txtOCCUPATION"},
      {"use of vehicle", &ProposalFormPrintData::USEOFVEH, descriptions, u"txtUSEOFVEH"},
      {"first driver", &ProposalFormPrintData::NAME1, toolkit::testing::LongestNames(), u"txtNAME1"},
      {"second driver", &ProposalFormPrintData::NAME2, toolkit::testing::LongestNames(), u"txtNAME2"},
      {"first driver's occupation", &ProposalFormPrintData::OCCUPATION1, descriptions, u"txtOCCUPATION1"},
      {"second driver's occupation", &ProposalFormPrintData::OCCUPATION2, descriptions, u"txtOCCUPATION2"},
  };
  for (const Field& field : fields)
    for (const PrintedValueCase& value : field.values) {
      SCOPED_TRACE(std::string(field.name) + ", " + value.name);
      ProposalFormPrintData d = Fill();
      d.*field.column = value.value;
      const BStr file = ProposalFormReport::GetDataFileHeader() + u"\r\n" + ProposalFormReport::GetPrintDetails(d);
      const report::Document doc = report::RenderReport(ProposalFormLayout(), report::ParseTextTable(ToUtf8(file)), u"");
      for (const BStr& control : {field.control, field.control + u"BM"}) {
        SCOPED_TRACE(ToUtf8(control));
        toolkit::testing::ExpectTextInsideItsBox(doc, control);
        toolkit::testing::ExpectPrintedValue(doc.Find(control), value.value, value.common);
      }
    }
  // Every field long at once: boxes side by side and one above another seen together.
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i ? "every value at its longest at once" : "every value at a common long length at once");
    ProposalFormPrintData d = Fill();
    for (const Field& field : fields) d.*field.column = field.values[std::min(i, field.values.size() - 1)].value;
    const BStr file = ProposalFormReport::GetDataFileHeader() + u"\r\n" + ProposalFormReport::GetPrintDetails(d);
    const report::Document doc = report::RenderReport(ProposalFormLayout(), report::ParseTextTable(ToUtf8(file)), u"");
    for (const Field& field : fields) {
      const PrintedValueCase& value = field.values[std::min(i, field.values.size() - 1)];
      for (const BStr& control : {field.control, field.control + u"BM"}) {
        SCOPED_TRACE(ToUtf8(control));
        toolkit::testing::ExpectTextInsideItsBox(doc, control);
        toolkit::testing::ExpectPrintedValue(doc.Find(control), value.value, value.common);
      }
    }
  }
}

// The section headings, in English and in Malay, stand inside their frames clear of the frames'
// edges and of every other item of the page.
TEST_F(ProposalFormPrintTest, EachHeadingStandsClearOfItsFrame) {
  const BStr file = ProposalFormReport::GetDataFileHeader() + u"\r\n" + ProposalFormReport::GetPrintDetails(Fill());
  const report::Document doc = report::RenderReport(ProposalFormLayout(), report::ParseTextTable(ToUtf8(file)), u"");
  for (BStrView heading : {u"lbl6", u"lbl27", u"lbl58", u"lbl120", u"lbl141", u"lbl172"}) {
    SCOPED_TRACE(ToUtf8(heading));
    toolkit::testing::ExpectTextInsideItsBox(doc, heading);
  }
}

TEST_F(ProposalFormPrintTest, TicksFollowTheCodesOfTheEntry) {
  struct Case {
    const char16_t *classUse, *classCode, *cover, *transaction, *gender, *hired, *goods, *passengers;
    std::set<std::string> ticked;
  };
  const Case cases[] = {
      // "SB" is a school bus as a class use and a bus as a class.
      {u"SB", u" sb ", u"CO", u"N", u"M", u"1", u"0", u"0",
       {"Q8SchoolBus", "BusUse", "CompCover", "NewTran", "Male", "Q7AYes", "Q7BNo", "Q7CNo"}},
      {u" PT ", u"PT", u"TP", u"R", u"f", u"True", u"-1", u"0",
       {"Q8OtherBus", "TaxiUse", "TPCover", "RenewTran", "Female", "Q7AYes", "Q7BYes", "Q7CNo"}},
      // Class uses compare as they stand; a cover code padded with blanks still is "CO".
      {u"hc", u"hh", u" CO ", u"T", u"U", u"0", u"0", u"1",
       {"HireCarUse", "CompCover", "TransferTran", "Q7ANo", "Q7BNo", "Q7CYes"}},
      // Questions never answered tick "No"; no cover code is third party.
      {u"HC", u"CR", u"", u"E", u"", u"", u"", u"",
       {"Q8HireCarHr", "CraneUse", "TPCover", "ExtTran", "Q7ANo", "Q7BNo", "Q7CNo"}},
      {u"ZZ", u"CV01", u"03", u"D", u"MALE", u"0", u"0", u"0", {"TPCover", "Q7ANo", "Q7BNo", "Q7CNo"}},
  };
  for (const Case& c : cases) {
    CoverNoteRecord& r = Record();
    r.ClassUse = c.classUse;
    r.ClassCode = c.classCode;
    r.MotorCoverCode = c.cover;
    r.TransactionType = c.transaction;
    r.Gender = c.gender;
    r.HRYes = c.hired;
    r.CGYes = c.goods;
    r.CPYes = c.passengers;
    EXPECT_EQ(Ticked(Fill()), c.ticked) << ToUtf8(c.classUse) << " " << ToUtf8(c.classCode);
  }

  // Each code sets its one tick.
  const std::pair<const char16_t*, const char*> classUses[] = {
      {u"TT", "Q8TownTaxi"}, {u"EB", "Q8ExpBus"},  {u"SB", "Q8SchoolBus"}, {u"HD", "Q8HireCarCh"},
      {u"TU", "Q8OutTaxi"},  {u"TB", "Q8TourBus"}, {u"HC", "Q8HireCarHr"}, {u"TL", "Q8Limo"},
      {u"BK", "Q8FactoryBus"}, {u"PT", "Q8OtherBus"}};
  const std::pair<const char16_t*, const char*> classes[] = {
      {u"GC", "CPermitUse"}, {u"GA", "APermitUse"}, {u"PV", "BusUse"},     {u"PB", "BusUse"},   {u"SB", "BusUse"},
      {u"PT", "TaxiUse"},    {u"HC", "HireCarUse"}, {u"HH", "HireCarUse"}, {u"CR", "CraneUse"}};
  const std::set<std::string> always = {"CompCover", "NewTran", "Male", "Q7AYes", "Q7BNo", "Q7CNo"};
  Record() = {};
  Record().NamedDriverNames = Record().NamedDriverICNos = Record().NamedDriverDOBs =
      Record().NamedDriverRelationships = {u""};
  Record().MotorCoverCode = u"CO";
  Record().TransactionType = u"N";
  Record().Gender = u"M";
  Record().HRYes = u"1";
  Record().CGYes = Record().CPYes = u"0";
  for (const auto& [code, tick] : classUses) {
    Record().ClassUse = code;
    Record().ClassCode = u"CV01";
    auto want = always;
    want.insert(tick);
    EXPECT_EQ(Ticked(Fill()), want) << ToUtf8(code);
  }
  for (const auto& [code, tick] : classes) {
    Record().ClassUse = u"02";
    Record().ClassCode = code;
    auto want = always;
    want.insert(tick);
    EXPECT_EQ(Ticked(Fill()), want) << ToUtf8(code);
  }
}

TEST_F(ProposalFormPrintTest, AgesAreTheServersYearLessTheYearOfBirth) {
  // The server is in 2031 while this workstation's clock says 2024.
  server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"02-Jan-2031 09:00:00 AM");
  CoverNoteRecord& r = Record();
  r.DOB = u"31/12/1990";  // 40 years old that day: calendar years are counted
  r.NamedDriverNames = {u"AHMAD BIN ALI"};
  r.NamedDriverICNos = {u"750505-10-5555"};
  r.NamedDriverDOBs = {u""};
  r.NamedDriverRelationships = {u"EMPLOYEE"};
  ProposalFormPrintData d = Fill();
  EXPECT_EQ(d.AGE, u"41");
  // One named driver: the second is left empty; no date of birth is no age.
  EXPECT_EQ(d.NAME1, u"AHMAD BIN ALI");
  EXPECT_EQ(d.NEWIC1, u"750505-10-5555");
  EXPECT_EQ(d.AGE1, u"NIL");
  EXPECT_EQ(d.RELATION1, u"EMPLOYEE");
  for (const BStr* second : {&d.NAME2, &d.OLDIC2, &d.NEWIC2, &d.AGE2, &d.RELATION2}) EXPECT_EQ(*second, u"");

  r.DOB = u"";
  r.NamedDriverDOBs = {u"01/01/2000"};
  d = Fill();
  EXPECT_EQ(d.AGE, u"NIL");
  EXPECT_EQ(d.AGE1, u"31");
  // A second driver without a date of birth; lists shorter than the names are an error.
  r.NamedDriverNames = {u"A", u"B"};
  r.NamedDriverICNos = {u"1", u"2"};
  r.NamedDriverDOBs = {u"01/01/2000", u""};
  r.NamedDriverRelationships = {u"X1", u"X2"};
  EXPECT_EQ(Fill().AGE2, u"NIL");
  r.NamedDriverRelationships = {u"X1"};
  EXPECT_EQ(toolkit::test::ErrorOf([&] { Fill(); }).Number(), 9);
  // A date of birth that is no date reaches the caller.
  r.NamedDriverRelationships = {u"X1", u"X2"};
  r.DOB = u"not a date";
  EXPECT_EQ(toolkit::test::ErrorOf([&] { Fill(); }).Number(), 13);
}

TEST_F(ProposalFormPrintTest, TheServersAnswerDecidesWhetherToPrint) {
  const BStr check = BStr(kCheck) + u"|A-000201";
  // "False": nothing shown, nothing printed, nothing recorded.
  server.Answer(kCheck, u"A-000201", u"False");
  State().ProposalPrintFailed = true;
  server.calls.clear();
  PrintProposalForm(cx());
  EXPECT_EQ(server.calls, std::vector<BStr>{check});
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(preview.Records().empty());
  EXPECT_TRUE(State().ProposalPrintFailed);

  // An answer that is no truth value is an error for the caller, before any box.
  server.Answer(kCheck, u"A-000201", u"perhaps");
  EXPECT_EQ(toolkit::test::ErrorOf([&] { PrintProposalForm(cx()); }).Number(), 13);
  EXPECT_TRUE(Boxes().empty());

  // Without a number the server is not asked: the reminder alone.
  Record().CoverNoteNumber = u"";
  server.calls.clear();
  PrintProposalForm(cx());
  EXPECT_TRUE(server.calls.empty());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{kAttachProposalReminder});
  EXPECT_EQ(Boxes()[0].style, static_cast<std::uint32_t>(ui::MB_OK));
  EXPECT_EQ(Boxes()[0].caption, u"");
}

TEST_F(ProposalFormPrintTest, AFailedPrintIsReportedAndNotRecorded) {
  // This workstation has no installation: the report cannot find where its data file goes, shows
  // the error (the second box) and gives its failure. An empty answer, as a true one, lets the form print.
  for (const char16_t* answer : {u"", u"True", u"1"}) {
    server.Answer(kCheck, u"A-000201", answer);
    server.Answer(kUpdate, u"A-000201", u"");
    ui->ClearTranscript();
    server.calls.clear();
    State().ProposalPrintFailed = false;
    PrintProposalForm(cx());
    const auto boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 3u) << ToUtf8(answer);
    EXPECT_EQ(boxes[0], kAttachProposalReminder);
    EXPECT_EQ(boxes[2], kProposalPrintError);
    for (const auto& box : {Boxes()[0], Boxes()[2]}) {
      EXPECT_EQ(box.style, static_cast<std::uint32_t>(ui::MB_OK));
      EXPECT_EQ(box.caption, u"");
    }
    EXPECT_TRUE(State().ProposalPrintFailed);
    EXPECT_TRUE(preview.Records().empty());
    EXPECT_EQ(std::count(server.calls.begin(), server.calls.end(), BStr(kUpdate) + u"|A-000201"), 0);
  }
}

}  // namespace
}  // namespace pelmar::covernote::test
