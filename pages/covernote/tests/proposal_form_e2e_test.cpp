// The proposal form after issue against the insurer-server stand-in over loopback HTTP, on a fresh
// installation: the data file, the report shown for printing and the server's record.
#include <algorithm>
#include <string>

#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/covernote/proposal_form_print.h"
#include "peers/insurer/covernote/proposal_form_handlers.h"
#include "platform/registry/store.h"
#include "platform/report/report_files.h"

namespace pelmar::covernote::testing {
namespace {

using namespace modCoverNote;

// The registry key whose DefaultDir value the failure test saves, deletes and restores; while it
// is gone the report cannot find its text data source.
constexpr char16_t kTextSourceKey[] = u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarText";

class ProposalFormEndToEnd : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    // The handlers' shared state is kept so RecordedAsPrinted can see which cover note numbers the
    // server marked as printed.
    proposals = peers::InstallProposalFormHandlers(*server);
    CoverNoteRecord& r = cx.Entry().Record;
    r.CoverNoteNumber = u"A-000201";
    r.TransactionType = u"T";
    r.AgentCode = u"A0002";
    r.Name = u"SYARIKAT ANGKUT JAYA SDN BHD";
    r.Address = u"Lot 5\r\nKawasan Perindustrian\r\nShah Alam";
    r.NRIC = u"123456-K";
    r.ClassGroup = u"COMMERCIAL";
    r.ClassCode = u"C01";
    r.ClassUse = u"02";
    r.MotorCoverCode = u"CO";
    r.VehicleNumber = u"BKL 4321";
    r.EffectiveDate = u"15-Dec-2026";
    r.ExpiryDate = u"14-Dec-2027";
    r.GoodsDescription = u"Building materials\r\nCement";
    r.HRYes = u"0";
    r.CGYes = u"0";
    r.CPYes = u"1";
    r.NamedDriverNames = {u"AHMAD BIN ALI"};
    r.NamedDriverICNos = {u"750505-10-5555"};
    r.NamedDriverDOBs = {u"05/05/1975"};
    r.NamedDriverRelationships = {u"EMPLOYEE"};
  }

  // The transcript is never cleared inside a test, so each print appends its boxes; that is why
  // the counts grow to 2, 3 and then 5.
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  // Counts every request the server has received for one application id since the fixture started,
  // not just since the last print.
  std::size_t Requests(std::u16string_view appId) const {
    const auto requests = server->Requests();
    return std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.appId == appId; });
  }
  // The printed set is read under the handlers' mutex; it holds A-000201 only after the server has
  // recorded the form as printed.
  bool RecordedAsPrinted() {
    std::lock_guard lock(proposals->mutex);
    return proposals->printed.contains(u"A-000201");
  }

  std::shared_ptr<peers::ProposalFormState> proposals;
  CoverNoteComponent cx;
};

TEST_F(ProposalFormEndToEnd, TheFormIsPrintedOnceAndTheServerRecordsIt) {
  PrintProposalForm(cx);
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{kAttachProposalReminder, kProposalPrinted}));
  EXPECT_FALSE(cx.Entry().ProposalPrintFailed);
  EXPECT_TRUE(RecordedAsPrinted());

  // The data file: the column names, then the entry's values (the use's description of the class
  // from the server, the age on the server's date, 14 Dec 2026).
  const std::string bytes = Bytes(report::ReportDataFile(u"ProposalForm.txt"));
  EXPECT_EQ(bytes.rfind("PROPOSERNAME\tAGENTNAME\tCOVERNOTENO\t", 0), 0u);
  EXPECT_NE(bytes.find("\tEFFDATE\tEXPIRYDATE\tNAME1\t"), std::string::npos);
  EXPECT_NE(bytes.find("\r\nSYARIKAT ANGKUT JAYA SDN BHD\tA0002\tA-000201\tLot 5 Kawasan Perindustrian Shah Alam\t"),
            std::string::npos);
  // Class use "02" is described by the server's class-use lookup, so its text reaches the data
  // file rather than the code itself.
  EXPECT_NE(bytes.find("\tGoods 'own' use\t"), std::string::npos);
  // Age 51 is 2026 less 1975: only calendar years count, taken on the server's date.
  EXPECT_NE(bytes.find("\tAHMAD BIN ALI\t\t750505-10-5555\t51\t"), std::string::npos);
  EXPECT_NE(bytes.find("\tBuilding materials Cement\t"), std::string::npos);

  // The report shown for printing, in both languages.
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 1u);
  const report::Document& doc = records[0].document;
  EXPECT_EQ(doc.pages.size(), 4u);
  EXPECT_EQ(doc.Find(u"txtCOVERNOTENO")->Text(), u"A-000201");
  EXPECT_EQ(doc.Find(u"txtPROPOSERNAMEBM")->Text(), u"SYARIKAT ANGKUT JAYA SDN BHD");
  // The Q7C tick comes from CPYes "1", and TransferTran comes from transaction type "T".
  EXPECT_EQ(doc.Find(u"txtQ7CYes")->Text(), u"X");
  EXPECT_EQ(doc.Find(u"txtTransferTran")->Text(), u"X");

  // Asked again, the server says it has been printed: nothing more happens.
  PrintProposalForm(cx);
  EXPECT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(preview.Records().size(), 1u);
  // Both prints ask the server whether the form is printed, but only the first records it; the
  // second answer stops before any box or preview.
  EXPECT_EQ(Requests(u"UlvoGIUWR.CoverNote.CheckProposalPrinted"), 2u);
  EXPECT_EQ(Requests(u"UlvoGIUWR.CoverNote.UpdateProposalPrinted"), 1u);
}

TEST_F(ProposalFormEndToEnd, AFailedPrintIsNotRecordedAndTheNextPrintClearsTheFailure) {
  auto& store = registry::Current();
  BStr folder;
  ASSERT_EQ(store.GetString(registry::Root::LocalMachine, kTextSourceKey, u"DefaultDir", &folder), registry::Status::Ok);
  // With the key gone, the report shows its own "Data source name not found" box, and
  // PrintProposalForm then adds its error box after it.
  store.DeleteKey(registry::Root::LocalMachine, kTextSourceKey);

  PrintProposalForm(cx);
  auto boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], kAttachProposalReminder);
  EXPECT_NE(boxes[1].find(u"Data source name not found"), BStr::npos);  // the report's own box
  EXPECT_EQ(boxes[2], kProposalPrintError);
  EXPECT_TRUE(cx.Entry().ProposalPrintFailed);
  EXPECT_FALSE(RecordedAsPrinted());
  EXPECT_EQ(Requests(u"UlvoGIUWR.CoverNote.UpdateProposalPrinted"), 0u);

  // The server still wants the form: the next print goes through.
  ASSERT_EQ(store.CreateKey(registry::Root::LocalMachine, kTextSourceKey), registry::Status::Ok);
  store.SetString(registry::Root::LocalMachine, kTextSourceKey, u"DefaultDir", folder);
  // The failed print never reached UpdateProposalPrinted, so the server still asks for the form;
  // this print succeeds and clears ProposalPrintFailed.
  PrintProposalForm(cx);
  boxes = BoxTexts();
  // Five boxes are the three from the failed print plus the reminder and the printed notice.
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[4], kProposalPrinted);
  EXPECT_FALSE(cx.Entry().ProposalPrintFailed);
  EXPECT_TRUE(RecordedAsPrinted());
}

}  // namespace
}  // namespace pelmar::covernote::testing
