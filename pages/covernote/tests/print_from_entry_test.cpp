// The direct print of the cover note under entry: the print record filled from the entry state
// (a typed entry field by field, a company, an entry never reset, an amount that is no number), and
// the screen's print of an entry typed as a user types it, as printer text and as the report: the
// same printout the cover note gives once issued and read back from the server; the screen as
// opened, what is typed on the tab shown, the office's issue mode, and an error shown.
#include <algorithm>
#include <string>

#include "pages/covernote/component.h"
#include "pages/covernote/pages/cov_main.h"
#include "pages/covernote/print/covernote_report.h"
#include "pages/covernote/print_from_entry.h"
#include "pages/covernote/tests/road_fixture.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "platform/files/machine.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::covernote::testing {
namespace {
namespace fs = std::filesystem;

const BStr F = u"\uFFFE";
const BStr crlf = u"\r\n";

// ---- the record filled from the entry state ----

class EntryPrintRecordTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    s.UserId = u"agent01";
    s.EntryMode = kModeIssue;
    s.MotorCoverList = {u"CO" + F + u"Comprehensive", u"TP" + F + u"Third Party"};
  }
  // A private car of a person, renewed, as the tabs leave the entry: amounts as the pages show
  // them, a blank and an empty row among the named drivers and the extended covers.
  void TypePrivateCar() {
    CoverNoteRecord& r = s.Record;
    r.CoverNoteNumber = u"A-000501";
    r.DateOfIssue = u"14-Dec-2026";
    r.TimeOfIssue = u"11:30:00 AM";
    r.TransactionType = u"R";
    r.Name = u" Tan Mei Ling ";
    r.Address = u"12, Jalan Mawar 3\r\nTaman Bunga\r\nPetaling Jaya";
    r.Postal = u"46000";
    r.InsuredType = u"P";
    r.NRIC = u"800111-01-1123 ";
    r.OldNRIC = u"a1234567";
    r.Gender = u"F";
    r.DOB = u"11/01/1980";
    r.BizTel = u"0377881234";
    r.MobileTel = u"0123456789";
    r.Email = u"meiling@example.com";
    r.PDPAConsent = u"Y";
    r.ClassCode = u"P01";
    r.ClassUse = u"01";
    r.MotorCoverCode = u"CO";
    r.EffectiveDate = u"20-Dec-2026";
    r.ExpiryDate = u"19-Dec-2027";
    r.Mortgagee = u"Maybank Berhad";
    r.VehicleNumber = u"WXY1234";
    r.Model = u"Perodua Myvi";
    r.Body = u"1.5 AV";
    r.YearMade = u"2019";
    r.LogBookNumber = u"lb123456";
    r.Capacity = u"1,495";
    r.VehicleUOMCode = u"cc";
    r.EngineNumber = u"eng-778899";
    r.ChassisNumber = u"chs-112233";
    r.VehicleSumInsured = u"45,000";
    r.TrailerSumInsured = u"0";
    r.ExcessAmount1 = u"400";
    r.TotalPremium = u"1,186.00";
    r.StampDuty = u"10.00";
    r.ServiceTaxAmount = u"60.00";
    r.GSTGrossPremiumPercentage = u"6";
    r.GSTGrossPremiumAmount = u"6.00";
    r.OTCAmount = u"1,190.00";
    r.NCDPercentText = u"25.00";
    r.NCDAmount = u"350.00";
    r.LoadPercentage = u"10";
    r.LoadAmount = u"120.5";
    r.TotalExtPrem = u"75.00";
    r.ExtraLoading = u"";  // never calculated: the server keeps it as 0
    r.NamedDriverNames = {u" Lim Ah Seng ", u"", u"Tan Mei Ling"};
    r.ExtCodes = {u"SRCC", u"", u"WS", u"WS"};
    r.ExtSumInsureds = {u"0", u"", u"500", u"900"};
  }
  const CoverNotePrintRecord& Fill() {
    FillPrintRecordFromEntry(*module, s);
    return module->record;
  }

  CoverNoteEntryState s;
  EntryPrintView view{s};
  std::unique_ptr<PrintModule> module = std::make_unique<PrintModule>(toolkitState, view);
};

TEST_F(EntryPrintRecordTest, ATypedPrivateCarFillsEveryPrintedField) {
  TypePrivateCar();
  const CoverNotePrintRecord& r = Fill();
  struct Row {
    const char* field;
    const BStr& printed;
    BStr expected;
  } rows[] = {
      {"CoverNoteNo", r.CoverNoteNo, u"A-000501"},
      {"IssueDate", r.IssueDate, u"14-Dec-2026"},
      {"InsuredName", r.InsuredName, u"TAN MEI LING"},
      {"Address", r.Address, u"12, JALAN MAWAR 3\r\nTAMAN BUNGA\r\nPETALING JAYA"},
      {"Postal", r.Postal, u"46000"},
      {"NewIC", r.NewIC, u"800111-01-1123"},
      {"OldIC", r.OldIC, u"A1234567"},
      {"Gender", r.Gender, u"F"},
      {"DateOfBirth", r.DateOfBirth, u"11/01/1980"},
      {"EffectiveDate", r.EffectiveDate, u"20-Dec-2026"},
      {"EffectiveTime", r.EffectiveTime, u"12:01:00 AM"},  // a cover from a later day: a minute after midnight
      {"ExpiryDate", r.ExpiryDate, u"19-Dec-2027"},
      {"MakeModel", r.MakeModel, u"PERODUA MYVI 1.5 AV"},
      {"VehicleNo", r.VehicleNo, u"WXY1234"},
      {"Capacity", r.Capacity, u"1,495.00"},
      {"UOMCode", r.UOMCode, u"CC"},
      {"LogbookNo", r.LogbookNo, u"LB123456"},
      {"EngineNo", r.EngineNo, u"ENG-778899"},
      {"ChassisNo", r.ChassisNo, u"CHS-112233"},
      {"ClassDescription", r.ClassDescription, u"Private Car"},
      {"ClassUseCode", r.ClassUseCode, u"01"},
      {"ScopeDescription", r.ScopeDescription, u"Comprehensive"},
      {"HPOwner", r.HPOwner, u"MAYBANK BERHAD"},
      {"SumInsured", r.SumInsured, u"45,000.00"},
      {"TrailerSumInsured", r.TrailerSumInsured, u"0.00"},
      {"Excess", r.Excess, u"400.00"},
      {"Premium", r.Premium, u"1,110.00"},  // 1,186.00 less stamp duty, service tax and GST
      {"StampDuty", r.StampDuty, u"10.00"},
      {"ServiceTax", r.ServiceTax, u"60.00"},
      {"OTCAmount", r.OTCAmount, u"1,190.00"},
      {"GSTRate", r.GSTRate, u"(6%)"},
      {"GSTAmount", r.GSTAmount, u"6.00"},
      {"NCDPct", r.NCDPct, u"25.00"},
      {"NCDAmount", r.NCDAmount, u"350.00"},
      {"LoadPct", r.LoadPct, u"10.00"},
      {"LoadAmount", r.LoadAmount, u"120.50"},
      {"TotalExtraPremium", r.TotalExtraPremium, u"75.00"},
      {"ExtraLoading", r.ExtraLoading, u"0.00"},
      {"NamedDrivers", r.NamedDrivers, u"LIM AH SENG\r\nTAN MEI LING"},
      {"FeaturedCoverAmount", r.FeaturedCoverAmount, u"500"},
      {"PhoneNo", r.PhoneNo, u"0377881234"},  // no home number: the office number
      {"HandPhone", r.HandPhone, u"0123456789"},
      {"Email", r.Email, u"meiling@example.com"},
      {"PrintFlag", r.PrintFlag, u"Y"},
      {"AgentCode", r.AgentCode, u"A0001"},
      {"AgentName", r.AgentName, u"TAN AH KOW AGENCY"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.printed, row.expected) << row.field;
  // The rows with a code, their sums insured beside them; the first windscreen cover is featured.
  EXPECT_EQ(r.ExtCoverCodes, (std::vector<BStr>{u"SRCC", u"WS", u"WS"}));
  EXPECT_EQ(r.ExtCoverAmounts, (std::vector<BStr>{u"0", u"500", u"900"}));
  EXPECT_TRUE(r.FeaturedCoverFound);
  EXPECT_TRUE(r.IsRenewal);
  EXPECT_FALSE(r.IsNew || r.IsTransfer || r.IsExtension);
  EXPECT_EQ(LayoutForRecord(r), CoverNoteLayout::PersonalAgreed);
  // Printing stores the logged-in agent as the entry's agent; the fields a proposal's issue fills
  // stay empty.
  EXPECT_EQ(s.UserAgentCode, u"A0001");
  EXPECT_EQ(r.Town, u"");
  EXPECT_EQ(r.UserId, u"");
  EXPECT_EQ(r.ReprintIssuedBy, u"");

  // A cover from today starts at the server's time; a reissue prints the number it issues.
  s.Record.EffectiveDate = u"14-Dec-2026";
  s.EntryMode = kModeReissue;
  s.NextCoverNoteNumber = u"A-000777";
  Fill();
  EXPECT_EQ(module->record.EffectiveTime, u"12:00:00 PM");
  EXPECT_EQ(module->record.CoverNoteNo, u"A-000777");
}

TEST_F(EntryPrintRecordTest, ACompanyHasNoGenderNorDriversAndPrintsItsRegistration) {
  TypePrivateCar();
  CoverNoteRecord& e = s.Record;
  e.InsuredType = u"C";
  e.Gender = u"M";  // the reset's default, left behind when the insured became a company
  e.NRIC.clear();
  e.OldNRIC = u"A1234567";
  e.BusinessRegistration = u"123456-k";
  e.ClassCode = u"C01";
  e.HouseTel = u"0355112233";
  e.PDPAConsent = u"N";
  const CoverNotePrintRecord& r = Fill();
  EXPECT_EQ(r.Gender, u"");
  EXPECT_EQ(modPrintCN::GenderText(r.Gender), u"NIL");
  EXPECT_EQ(r.OldIC, u"123456-K");
  EXPECT_EQ(r.BusinessRegNo, u"123456-k");
  EXPECT_EQ(r.NamedDrivers, u"");  // a commercial class never prints named drivers
  EXPECT_EQ(r.ClassDescription, u"Goods Vehicle");
  EXPECT_EQ(r.PhoneNo, u"0355112233");  // the home number first
  EXPECT_EQ(LayoutForRecord(r), CoverNoteLayout::Company);
  // The layout follows the consent of a person; no answer prints the form without a privacy page.
  e.InsuredType = u"P";
  e.PDPAConsent = u"N";
  EXPECT_EQ(LayoutForRecord(Fill()), CoverNoteLayout::PersonalDeclined);
  e.PDPAConsent.clear();
  EXPECT_EQ(LayoutForRecord(Fill()), CoverNoteLayout::Generic);
}

TEST_F(EntryPrintRecordTest, AnEntryNeverResetPrintsBlanksAndZeros) {
  const CoverNotePrintRecord& r = Fill();
  EXPECT_EQ(r.CoverNoteNo, u"");
  EXPECT_EQ(r.InsuredName, u"");
  EXPECT_EQ(r.EffectiveDate, u"");
  EXPECT_EQ(r.EffectiveTime, u"");
  EXPECT_EQ(r.MakeModel, u" ");
  EXPECT_EQ(r.ClassDescription, u"");
  for (const BStr* amount : {&r.SumInsured, &r.TrailerSumInsured, &r.Excess, &r.Premium, &r.StampDuty, &r.ServiceTax,
                             &r.Capacity, &r.NCDPct, &r.NCDAmount, &r.LoadPct, &r.LoadAmount, &r.ExtraLoading})
    EXPECT_EQ(*amount, u"0.00");
  EXPECT_EQ(r.OTCAmount, u"-NA-");
  EXPECT_EQ(r.GSTRate, u"(%)");
  EXPECT_EQ(r.ExtCoverCodes, std::vector<BStr>{BStr()});
  EXPECT_FALSE(r.FeaturedCoverFound);
  EXPECT_EQ(r.NamedDrivers, u"");
  EXPECT_EQ(r.AgentCode, u"A0001");
  EXPECT_EQ(LayoutForRecord(r), CoverNoteLayout::Generic);
}

TEST_F(EntryPrintRecordTest, AnAmountThatIsNoNumberStopsTheFill) {
  TypePrivateCar();
  s.Record.TotalPremium = u"12O.00";
  EXPECT_EQ(pelmar::test::ErrorOf([&] { Fill(); }), VbErrorHr(13));
}

// ---- the screen's print of an entry typed as a user types it ----

class PrintFromEntryTest : public RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    if (HasFatalFailure()) return;
    main = std::dynamic_pointer_cast<COVMain>(fe->CurrentPageClass());
    ASSERT_TRUE(main);
  }
  void TearDown() override {
    main.reset();
    RoadFixture::TearDown();
  }

  CoverNoteEntryState& State() { return main->Component().Entry(); }
  void FillAndCalculate() {
    road::Problems problems = road_->FillAll(road::IssueEntry());
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_TRUE(road_->Calculate());
  }
  // The entry as the issue writes it: the issue's own checks and calculation run, and the user
  // cancels at the confirmation.
  void IssueUpToTheConfirmation() {
    answers->When(u"will be generated.", ui::IDCANCEL);
    ASSERT_TRUE(road_->Issue());
    answers->Clear();
    std::lock_guard lock(issue.write->mutex);
    ASSERT_TRUE(issue.write->written.empty()) << Boxes();
  }
  // The printer text of the print files started since the last call.
  std::vector<std::string> NewlySpooled() {
    shell::WaitForStartedProcesses();
    std::vector<std::string> out;
    for (const auto& file : FilesIn(u"C:\\Spool")) {
      if (std::find(seen_.begin(), seen_.end(), file) != seen_.end()) continue;
      seen_.push_back(file);
      out.push_back(Bytes(file));
    }
    return out;
  }
  std::string Boxes() const {
    std::string out;
    for (const auto& box : ui->Transcript()) out += "box: " + ToUtf8(box.text) + "\n";
    return out;
  }

  std::shared_ptr<COVMain> main;
  std::vector<fs::path> seen_;
};

TEST_F(PrintFromEntryTest, TheEntryPrintsTheFormTheIssuedNotePrints) {
  ASSERT_NO_FATAL_FAILURE(FillAndCalculate());
  ASSERT_NO_FATAL_FAILURE(IssueUpToTheConfirmation());
  SetOffsets(u"2", u"1");
  ui->ClearTranscript();
  main->PrintFromEntry();
  EXPECT_TRUE(ui->Transcript().empty()) << Boxes();
  const auto fromEntry = NewlySpooled();
  ASSERT_EQ(fromEntry.size(), 1u) << Boxes();
  const std::string& form = fromEntry[0];
  EXPECT_NE(form.find("\x1BJ\x0F\r            TAN AH KOW\r\n"), std::string::npos) << form;
  EXPECT_NE(form.find("\r\n            12 JALAN AMPANG TAMAN MELAWATI\r\n            50450\r\n"), std::string::npos);
  EXPECT_NE(form.find("            800101-14-5555                46/MALE\r\n"), std::string::npos);  // age, gender
  EXPECT_NE(form.find("Issued By : agent01"), std::string::npos);
  EXPECT_EQ(form.substr(form.size() - 4), "\x1B@\r\n");
  // Issued, written and read back from the server, the cover note prints the very same text.
  ASSERT_TRUE(road_->Issue());
  const auto issued = NewlySpooled();
  ASSERT_EQ(issued.size(), 1u) << Boxes();
  EXPECT_EQ(issued[0], form);
}

TEST_F(PrintFromEntryTest, TheScreenAsOpenedPrintsTheDefaultsOfTheNewEntry) {
  SetOffsets(u"0", u"0");
  ui->ClearTranscript();
  main->PrintFromEntry();
  EXPECT_TRUE(ui->Transcript().empty()) << Boxes();
  const auto spooled = NewlySpooled();
  ASSERT_EQ(spooled.size(), 1u);
  const std::string& form = spooled[0];
  EXPECT_NE(form.find("A000501"), std::string::npos);  // the number the entry would be issued under
  EXPECT_NE(form.find("RM ***********0.00"), std::string::npos);
  EXPECT_NE(form.find("NIL/MALE"), std::string::npos);  // no date of birth yet
  EXPECT_NE(form.find("\r\n          14-Dec-2026"), std::string::npos);

  // A name typed on the Cover tab shown prints without leaving the tab.
  ASSERT_EQ(fe->FocusedTab(), u"COVCover");
  fe->TabDocument()->GetElementById(u"txtName")->SetValue(u"LEE CHONG WEI");
  main->PrintFromEntry();
  const auto again = NewlySpooled();
  ASSERT_EQ(again.size(), 1u) << Boxes();
  EXPECT_NE(again[0].find("\r          LEE CHONG WEI\r\n"), std::string::npos) << again[0];

  // An office that issues electronic cover notes prints the receipt instead of the form.
  Reg().SetString(registry::Root::LocalMachine, client::kUiKey, u"Cover Note Issue ECNote", u"1");
  main->PrintFromEntry();
  const auto receipt = NewlySpooled();
  ASSERT_EQ(receipt.size(), 1u) << Boxes();
  EXPECT_NE(receipt[0].find("New cover note\r\n"), std::string::npos) << receipt[0];
  EXPECT_EQ(receipt[0].find("Issued By"), std::string::npos);
}

TEST_F(PrintFromEntryTest, AnAmountThatIsNoNumberIsShownAndNothingPrints) {
  ASSERT_NO_FATAL_FAILURE(FillAndCalculate());
  SetOffsets(u"0", u"0");
  State().Record.Capacity = u"n/a";  // the Vehicle tab left with a capacity that is no number
  ui->ClearTranscript();
  main->PrintFromEntry();
  ASSERT_EQ(ui->Transcript().size(), 1u) << Boxes();
  EXPECT_EQ(ui->Transcript()[0].text.rfind(u"13: Type mismatch [", 0), 0u) << Boxes();
  EXPECT_TRUE(NewlySpooled().empty());
  // The page stays usable: the entry prints once mended.
  State().Record.Capacity = u"1,299";
  main->PrintFromEntry();
  EXPECT_EQ(NewlySpooled().size(), 1u);
}

class ReportFromEntryTest : public PrintFromEntryTest {
 protected:
  road::PrintKind Kind() const override { return road::PrintKind::Report; }
};

TEST_F(ReportFromEntryTest, TheEntryShowsTheReportOfItsConsentAndTheIssuedNoteShowsTheSame) {
  ASSERT_NO_FATAL_FAILURE(FillAndCalculate());
  ASSERT_NO_FATAL_FAILURE(IssueUpToTheConfirmation());
  State().Record.PDPAConsent = u"N";  // the person declined marketing contact on the Cover tab
  ui->ClearTranscript();
  main->PrintFromEntry();
  EXPECT_TRUE(ui->Transcript().empty()) << Boxes();
  const auto data = files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Data\\CoverNote.txt");
  const std::string fromEntry = Bytes(data);
  const auto shown = preview.Records();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].report, u"frmCoverNotePD_x86");
  const report::Document& doc = shown[0].document;
  auto text = [&](BStrView control) {
    const report::PageItem* item = doc.Find(control);
    return item ? item->Text() : BStr(u"<not shown>");
  };
  EXPECT_EQ(text(u"lblCoverNoteNo"), u"A000501");
  EXPECT_EQ(text(u"txtPOLICYHOLDERNAME"), u"TAN AH KOW");
  EXPECT_EQ(text(u"lblAddress"), u"12 JALAN AMPANG" + crlf + u"TAMAN MELAWATI" + crlf + u"50450");
  EXPECT_EQ(text(u"txtIDENTITYCARDNO"), u"800101-14-5555/ A1234567");
  EXPECT_EQ(text(u"txtScopeOfCover"), u"Comprehensive");
  EXPECT_EQ(text(u"txtMOTORUSEDESC"), u"Private use");
  EXPECT_EQ(text(u"txtSUMINSURED"), u"45,000.00");
  EXPECT_EQ(text(u"lblAgencyCode"), u"A0001");
  EXPECT_EQ(doc.pages.size(), 2u);  // the privacy clauses of a person who declined
  EXPECT_EQ(Bytes(shown[0].pdf).substr(0, 5), "%PDF-");  // the preview's rendering

  // Issued and read back, the cover note writes the same data row and shows the same report.
  ASSERT_TRUE(road_->Issue());
  const auto both = preview.Records();
  ASSERT_EQ(both.size(), 2u) << Boxes();
  EXPECT_EQ(both[1].report, u"frmCoverNotePD_x86");
  EXPECT_EQ(Bytes(data), fromEntry);
  EXPECT_EQ(both[1].document.Dump(), doc.Dump());
}

}  // namespace
}  // namespace pelmar::covernote::testing
