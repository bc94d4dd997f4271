// The ISM NCD confirmation slip: its data file, its two captions and its preview.
#include <gtest/gtest.h>

#include <filesystem>

#include "pages/maintenance/print/ism_slip_report.h"
#include "pages/maintenance/print/tests/maintenance_print_fixture.h"
#include "pages/toolkit/tests/printed_values.h"
#include "platform/report/report_files.h"

namespace pelmar::maintenance::testing {
namespace {

class ISMSlipTest : public MaintenancePrintFixture {
 protected:
  void Fill() {
    print->coverNoteNo = u"A-000501";
    ISMSlipValues& v = print->ism;
    v.ConfirmationType = u"NCD Confirmation (Registered Car)";
    v.ApprovalCode = u"0012345678901A34";
    v.PolicyExpiryDate = u"13-Dec-2026";
    v.CurrentNCDPct = u"25.00";
    v.CurrentNCDEffDate = u"14-Dec-2025";
    v.NextNCDPct = u"30.00";
    v.NextNCDEffDate = u"14-Dec-2026";
    v.Insurer = u"OTHER INSURER BERHAD";
    v.PolicyNo = u"12345678";
    v.VehicleClass = u"02";
    v.VehicleRegNo = u"WXY1234";
    v.NewVehicleRegNo = u"";
    v.IDNo1 = u"800111011123";
    v.IDNo2 = u"A1234567";
    v.InsuredName = u"TAN MEI LING";
    v.StatusText = u"NCD000 Confirmed";
  }
  BStr Caption(BStrView section, BStrView control) {
    return print->ismSlip->Report().Sections(section).Controls(control).Caption();
  }
  static std::string DataFile() { return Bytes(report::ReportDataFile(u"ISM.txt")); }
};

TEST_F(ISMSlipTest, TheDataFileTheCaptionsAndThePreview) {
  Fill();
  EXPECT_TRUE(PrintISMSlipEx(*print));
  const std::string bytes = DataFile();
  ExpectMaintenanceGolden(bytes, "ism.txt");
  EXPECT_EQ(bytes.back(), '\t');  // no line end after the row
  EXPECT_NE(bytes.find("\t0012345678901A34 (*Required for Cancel NCD Confirmation)\t"), std::string::npos);
  EXPECT_EQ(bytes.find("A-000501\t"), bytes.find("\r\n") + 2);  // the column keeps its "-"
  EXPECT_EQ(Caption(u"secReportHeader", u"lblCoverNoteNo"), u"A000501");
  EXPECT_EQ(Caption(u"secPageHeader", u"lblStatus"),
            u"*NCD000 Confirmed\r\nNote: Data from member not updated for more than 5 working days");
  // Shown in the preview only: nothing goes to the printer without the user.
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].report, u"frmISMSlip");
  const report::Document& doc = records[0].document;
  EXPECT_EQ(Shown(doc, u"txtINSUREDNAME"), u"TAN MEI LING");
  EXPECT_EQ(Shown(doc, u"lblCoverNoteNo"), u"A000501");
  EXPECT_TRUE(FilesIn(u"C:\\Spool").empty());
  ExpectMaintenanceGolden(TextDump(doc), "ism_dump.txt");
  // The same slip again writes the same file.
  EXPECT_TRUE(PrintISMSlipEx(*print));
  EXPECT_EQ(DataFile(), bytes);
}

// The long-value table (pages/toolkit/tests/printed_values.h) over every text of the ISM answer:
// each at a common long length and at the longest the table gives its kind, one field at a time and
// then all at once (so two boxes that grow together are seen together). Every box grows downward,
// prints its text whole and pushes what lies below, so none covers another item of the slip.
TEST_F(ISMSlipTest, NoLongValueCoversAnotherItem) {
  using toolkit::testing::PrintedValueCase;
  struct Field {
    const char* name;
    BStr ISMSlipValues::*value;
    std::vector<PrintedValueCase> values;
    const char16_t* control;
    BStr added;  // what the print adds to the value
  };
  const std::vector<PrintedValueCase> texts = {
      {"confirmation type of 77 characters",
       u"NCD CONFIRMATION FOR A REGISTERED PRIVATE MOTOR CAR TRANSFERRED FROM A COMPANY", true},
      {"text of 100 characters", toolkit::testing::kLongestDescription, false}};
  const Field fields[] = {
      {"confirmation type", &ISMSlipValues::ConfirmationType, texts, u"txtCONFIRMATIONTYPE", u""},
      {"approval code", &ISMSlipValues::ApprovalCode, texts, u"txtNCDCONFIRMATIONAPPCODE",
       u" (*Required for Cancel NCD Confirmation)"},
      {"policy expiry date", &ISMSlipValues::PolicyExpiryDate, texts, u"txtPOLICYEXPDATE", u""},
      {"current NCD percentage", &ISMSlipValues::CurrentNCDPct, texts, u"txtCURNCDPCT", u""},
      {"current NCD effective date", &ISMSlipValues::CurrentNCDEffDate, texts, u"txtCURNCDEFFDATE", u""},
      {"next NCD percentage", &ISMSlipValues::NextNCDPct, texts, u"txtNXTNCDPCT", u""},
      {"next NCD effective date", &ISMSlipValues::NextNCDEffDate, texts, u"txtNXTNCDEFFDATE", u""},
      {"insurer", &ISMSlipValues::Insurer, toolkit::testing::LongestBanks(), u"txtINSURER", u""},
      {"policy number", &ISMSlipValues::PolicyNo, texts, u"txtPOLICYNO", u""},
      {"vehicle class", &ISMSlipValues::VehicleClass, texts, u"txtVEHICLECLASS", u""},
      {"vehicle number", &ISMSlipValues::VehicleRegNo, texts, u"txtVEHICLEREGNO", u""},
      {"new vehicle number", &ISMSlipValues::NewVehicleRegNo, texts, u"txtNEWVEHICLEREGNO", u""},
      {"new identity number", &ISMSlipValues::IDNo1, texts, u"txtIDNO1", u""},
      {"old identity, passport or business number", &ISMSlipValues::IDNo2, texts, u"txtIDNO2", u""},
      {"insured name", &ISMSlipValues::InsuredName, toolkit::testing::LongestNames(), u"txtINSUREDNAME", u""},
  };
  auto expectEveryBox = [&](const std::vector<const Field*>& lengthened, size_t which) {
    ASSERT_TRUE(PrintISMSlipEx(*print));
    const auto records = preview.Records();
    ASSERT_FALSE(records.empty());
    const report::Document& doc = records.back().document;
    for (const Field* field : lengthened) {
      SCOPED_TRACE(field->name);
      toolkit::testing::ExpectTextInsideItsBox(doc, field->control);
      EXPECT_EQ(toolkit::testing::ShownText(*doc.Find(field->control)), field->values[which].value + field->added);
    }
  };
  for (const Field& field : fields)
    for (size_t i = 0; i < field.values.size(); ++i) {
      SCOPED_TRACE(std::string(field.name) + ", " + field.values[i].name);
      Fill();
      print->ism.*field.value = field.values[i].value;
      expectEveryBox({&field}, i);
    }
  // Every text of the answer at its longest at once.
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i ? "every text at its longest at once" : "every text at a common long length at once");
    Fill();
    std::vector<const Field*> all;
    for (const Field& field : fields) {
      print->ism.*field.value = field.values[i].value;
      all.push_back(&field);
    }
    expectEveryBox(all, i);
  }
}

TEST_F(ISMSlipTest, EmptyApprovalCodeAndStatusAndValuesWithLineBreaks) {
  Fill();
  print->ism.ApprovalCode.clear();
  print->ism.StatusText.clear();
  print->ism.InsuredName = u"TAN\r\nMEI\tLING";
  EXPECT_TRUE(PrintISMSlipEx(*print));
  const std::string bytes = DataFile();
  EXPECT_NE(bytes.find("(Registered Car)\t\t13-Dec-2026\t"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 13), "TAN MEI LING\t");
  EXPECT_EQ(bytes.find("Required"), std::string::npos);
  EXPECT_EQ(Caption(u"secPageHeader", u"lblStatus"),
            u" \r\nNote: Data from member not updated for more than 5 working days");
}

TEST_F(ISMSlipTest, ADataFileThatCannotBeWrittenShowsNumberAndDescriptionAndNothingElse) {
  Fill();
  // A folder where the data file goes: it can be neither removed nor written.
  const auto blocked = report::ReportDataFile(u"ISM.txt");
  std::filesystem::create_directories(blocked / "held");
  EXPECT_FALSE(PrintISMSlipEx(*print));
  const auto texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  const size_t lineBreak = texts[0].find(u"\r\n");
  ASSERT_NE(lineBreak, BStr::npos) << ToUtf8(texts[0]);
  EXPECT_GT(lineBreak, 0u);
  for (size_t i = 0; i < lineBreak; ++i) EXPECT_TRUE(texts[0][i] >= u'0' && texts[0][i] <= u'9') << ToUtf8(texts[0]);
  EXPECT_GT(texts[0].size(), lineBreak + 2);  // the description follows
  EXPECT_EQ(ui->Transcript()[0].caption, u"");
  EXPECT_TRUE(preview.Records().empty());
}

}  // namespace
}  // namespace pelmar::maintenance::testing
