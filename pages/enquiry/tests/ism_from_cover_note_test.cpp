// An ISM NCD enquiry sent from the cover-note screen's NCD tab is listed by the "Motor ISM
// Enquiry" under its cover-note number, opens in Details, and the list comes back with Main. The
// stand-in's request store answers the list and the details.
#include "pages/covernote/tests/ism_testkit.h"
#include "pages/enquiry/component.h"
#include "pages/enquiry/ism/ism_pages.h"
#include "pages/enquiry/search/enq_main.h"
#include "pages/enquiry/search/search_classes.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/enquiry/search_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "platform/files/machine.h"

namespace pelmar::covernote::test {
namespace {

// Builds a cover note whose NCD tab can send an ISM enquiry, and routes the two ISM read calls to
// the request store so that the enquiry screen later finds the request that was written, not a
// scripted answer.
class IsmEnquiryOfANoteTest : public IsmTest {
 protected:
  void SetUp() override {
    IsmTest::SetUp();
    // A fatal failure in the base SetUp leaves the fixture half built, so the rest of SetUp is
    // skipped; gtest then does not run the test body.
    if (HasFatalFailure()) return;
    // The insurer browse with argument "6" answers two insurers, each a code then a name; the
    // search dialog below answers INS01 from that list.
    server.Answer(u"DazoRodazaded.Find.Browse", u"6", u"INS01\uFFFEALPHA INSURANCE\uFFFFINS02\uFFFEBETA ASSURANCE");
    server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"AG001",
                  u"AG001\uFFFEA\uFFFE2\uFFFE3\uFFFE4\uFFFE5\uFFFEBR01");
    // An installation path is set in the registry, and the Temp folder under it is created at its
    // local path, so that folder exists on disk.
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
    // Registers the search page classes so that the enquiry frame can create ENQMain and
    // ISMDetails; TearDown unregisters them again through kPageClasses.
    for (const ClassInfo& info : enquiry::SearchPageClassInfos()) ClassRegistry::Instance().Register(info);
    fe.AddPageFamily(u"enquiry");
    const auto scenarios = peers::FixtureGlbDlgsData().ism;
    // Both lambdas copy scenarios by value and read standIn's request store on each call, so a
    // request written during the test is visible to the list and the details reads that follow.
    own[u"UlvoGIUWR.CoverNote.ReadAllNCDRequest"] = [this, scenarios](const BStr& input) {
      return peers::ReadAllNCDRequest(*standIn->Requests(), scenarios, input);
    };
    own[u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo"] = [this, scenarios](const BStr& input) {
      return peers::ReadNCDRequestByRefNo(*standIn->Requests(), scenarios, input);
    };
    // The record and the NCD request state supply what the request needs: the agent, the ID
    // number, the cover code, the PIAM class and the vehicle.
    Record().TransactionType = u"R";
    Record().NCDPercentText = u"25";
    Record().MotorCoverCode = u"01";
    Record().CoverNoteNumber = u"A-000001";
    Record().EffectiveDate = u"14-Jun-2024";
    Record().DateOfIssue = u"14-Jun-2024";
    Record().VehicleNumber = u"WXY1234";
    Record().ChassisNumber = u"PM2XYZ";
    State().UserId = u"agent01";
    State().NCDRequestKeys[0] = u"AG001";
    State().AgentRecordField6 = modCoverNote::ReadAgentField6(u"AG001");
    // Key slot 5 holds the ID number that the Details tab later shows as lblID1.
    State().NCDRequestKeys[5] = u"800101145555";
    State().NCDRequestKeys[7] = Record().MotorCoverCode;
    State().NCDRequestPIAMClassCode = u"11";
    // The vehicle slots are class code, vehicle number and chassis, with the chassis taken from
    // the record set above.
    State().NCDRequestVehicle[0] = u"01";
    State().NCDRequestVehicle[1] = u"WXY1234";
    State().NCDRequestVehicle[2] = Record().ChassisNumber;
  }
  void TearDown() override {
    // The registry is a process-wide instance, so the classes are unregistered before the base
    // TearDown and are not left over for the next test.
    for (const auto& c : enquiry::kPageClasses) ClassRegistry::Instance().Unregister(*c.clsid);
    IsmTest::TearDown();
  }
  // Looks ids up in the tab document, where ENQMain and ISMDetails load, not in the frame's main
  // document.
  dom::ElementPtr TabEl(BStrView id) { return fe.TabDocument()->GetElementById(id); }
};

TEST_F(IsmEnquiryOfANoteTest, TheEnquirySentIsListedUnderItsCoverNote) {
  LoadTab(u"COVNCD");
  // The dialog answer is queued before the click that opens dlgSrch.htm, and "Yes" is queued
  // before the click on lnkNCDISM that asks for it.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;INS01;ALPHA INSURANCE")));
  Click(u"lnkSearchExInsurer");
  Enter(u"txtExVehNo", u"WXY1234");
  ui->AnswerScript(u"Yes");
  Click(u"lnkNCDISM");
  // Exactly one written request; the listing below depends on it.
  ASSERT_EQ(standIn->WrittenRequests().size(), 1u);
  ASSERT_TRUE(State().NCDRequestSent);

  // The agent opens the ISM enquiry and lists the requests of the note.
  fe.Show(u"ISMMain.htm");
  fe.Settle();
  ASSERT_EQ(fe.CurrentTabPage(), u"ENQMain.htm");
  TabEl(u"txtSearch")->SetValue(u"A-000001");
  dom::user::Click(TabEl(u"lnkSearch"));
  fe.Settle();
  auto* main = dynamic_cast<enquiry::ENQMain*>(fe.CurrentTabPageClass().get());
  ASSERT_TRUE(main);
  // Only the one request matches the cover-note number A-000001.
  ASSERT_EQ(main->g_RecCount, 1);
  auto row = main->Grid()->Table()->Rows().at(0);
  EXPECT_EQ(row->All(u"lblCoverNoteNo")->InnerText(), u"A-000001");
  EXPECT_EQ(row->All(u"lblRefNo")->InnerText(), u"ISM000001");
  EXPECT_EQ(row->All(u"lblVehicleNo")->InnerText(), u"WXY1234");
  // The NCD effective date 15-Jul-2024 comes from the request store's answer, not from the
  // record's 14-Jun-2024 effective date.
  EXPECT_EQ(row->All(u"lblNCDEffDate")->InnerText(), u"15-Jul-2024");

  // Details: its 26 labels from the request by reference.
  dom::user::Click(row->All(u"lblRefNo"));
  fe.Settle();
  ASSERT_EQ(fe.CurrentTabPage(), u"ISMDetails.htm");
  std::size_t labels = 0;
  // Counts how many ids of kISMDetailLabels are present in the tab document, adding one for each
  // id found.
  for (const auto& label : enquiry::kISMDetailLabels) labels += TabEl(label.id) ? 1 : 0;
  EXPECT_EQ(labels, 26u);
  EXPECT_EQ(TabEl(u"lblReferenceNo")->InnerText(), u"ISM000001");
  EXPECT_EQ(TabEl(u"lblPreVehicleNo")->InnerText(), u"WXY1234");
  EXPECT_EQ(TabEl(u"lblID1")->InnerText(), u"800101145555");
  EXPECT_EQ(TabEl(u"lblNxtNCDEffDate")->InnerText(), u"15-Jul-2024");

  // Back on Main the list comes back by itself; Reset empties it.
  ASSERT_TRUE(fe.ChooseTab(u"ENQMain"));
  // The page class is fetched again after ChooseTab instead of reusing the pointer taken before
  // Details opened.
  main = dynamic_cast<enquiry::ENQMain*>(fe.CurrentTabPageClass().get());
  ASSERT_TRUE(main);
  EXPECT_EQ(main->g_RecCount, 1);
  EXPECT_EQ(TabEl(u"txtSearch")->Value(), u"A-000001");
  // "OK" answers the reset confirmation, so the reset goes through: the box is emptied and
  // divEnquiry is hidden.
  ui->AnswerScript(u"OK");
  fe.ChooseCommand(u"cmdReset");
  EXPECT_EQ(TabEl(u"txtSearch")->Value(), u"");
  EXPECT_EQ(TabEl(u"divEnquiry")->GetStyle().Display(), u"none");
}

}  // namespace
}  // namespace pelmar::covernote::test
