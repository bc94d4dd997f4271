// The cover-note lookups against the insurer-server stand-in over loopback HTTP, through the real
// remote-call component.
#include "client/message/message.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/uiutility/validation.h"
#include "covernote/mod_cover_note.h"
#include "covernote/pages/page_classes.h"
#include "covernote/premium_calc.h"
#include "frontend/frontend.h"
#include "platform/dom/user_input.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "peers/insurer/covernote_handlers.h"
#include "peers/insurer/document_read_handlers.h"
#include "peers/insurer/frontend_handlers.h"
#include "peers/insurer/glbdlgs_handlers.h"
#include "peers/insurer/premium_handlers.h"
#include "peers/insurer/toolkit_handlers.h"
#include "platform/registry/store.h"
#include "platform/ui/headless.h"

namespace pelmar::covernote {
namespace {

// This fixture registers the client proxy, validation and registry-component classes, and installs
// the dialog, cover-note and premium operations on the test server. It also writes the
// installation path and "Use Local Table" = "0" into the registry, all before the agent logs in.
class CoverNoteEndToEnd : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    ClassRegistry::Instance().Register(client::ClientProxy::Class());
    peers::InstallGlbDlgsHandlers(*server);
    peers::InstallCoverNoteHandlers(*server);
    peers::InstallPremiumHandlers(*server);
    ClassRegistry::Instance().Register(uiutility::Validation::Class());
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE,
                                                    u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Use Local Table", u"0");
    LogIn(u"agent01", u"secret");
  }
  // The three classes registered in SetUp are unregistered before the proxy fixture tears down its
  // own state.
  void TearDown() override {
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ClassRegistry::Instance().Unregister(uiutility::CLSID_Validation);
    ClassRegistry::Instance().Unregister(toolkit::RegistryComponentClass().clsid);
    ProxyFixture::TearDown();
  }
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  // Members initialise in declaration order, so ui exists before scopedUi installs it as the user
  // interface for the fixture's lifetime.
  ui::ScopedUserInterface scopedUi{ui};
  CoverNoteComponent cx;
};

TEST_F(CoverNoteEndToEnd, ACodeWithAnApostropheReachesTheServerAsOneLiteral) {
  // A code holding an apostrophe must come back with its own row ("21") rather than break the
  // query. Only field 0 of each answer is checked.
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectJPJCodeByPIAMCode(u"O'B", false), 0), u"21");
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectJPJCodeByPIAMCode(u"P14", true), 0), u"14");
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectPIAMMotorCover(u"01"), 0), u"COMP");
}

TEST_F(CoverNoteEndToEnd, NumberingAndTheRatingTablesOfTheClass) {
  cx.Entry().UserAgentCode = u"AG001";
  // The numbering call needs UserAgentCode set first, and it stores the number it obtains in
  // NextCoverNoteNumber.
  EXPECT_TRUE(modCoverNote::GetNextCoverNoteNumber(cx));
  EXPECT_EQ(cx.Entry().NextCoverNoteNumber, u"A-000001");

  // The page only needs the class and motor-cover selects, each holding the one option that
  // matches the entry's record.
  auto page = dom::Document::Parse(
      u"<select id=cboClassCode><option value=P01>Private car</select>"
      u"<select id=cboMotorCoverCode><option value=03>Third party</select>");
  cx.Entry().Record.ClassCode = u"P01";
  cx.Entry().Record.MotorCoverCode = u"03";
  // The server's NCD table for this class and cover has six rows, spanning codes "0" to "5".
  modCoverNote::LoadNCDTable(cx, page, false);
  EXPECT_EQ(cx.Entry().NCDTable.size(), 6u);
  EXPECT_EQ(cx.Entry().LowestNCDCode, u"0");
  EXPECT_EQ(cx.Entry().HighestNCDCode, u"5");
  modCoverNote::LoadExtendedCoverTable(cx, page, true);
  ASSERT_EQ(cx.Entry().ExtCoverTable.size(), 2u);
  // Adding cover "AD" in full leaves exactly one premium and one method in the record: the flat
  // amount "20" with method "F".
  modCoverNote::AddExtendedCoverFull(cx, u"AD");
  EXPECT_EQ(cx.Entry().Record.ExtPremiums, TextList{u"20"});
  EXPECT_EQ(cx.Entry().Record.ExtMethods, TextList{u"F"});
}

// The screen opened by an agent against the stand-in: the start-up lists come from its operations,
// and a cover note read into the entry is cancelled on the server.
class CoverNoteScreenEndToEnd : public client::testing::ProxyFixture {
 protected:
  // This fixture also registers every page class from PageClassInfos, so the front end can create
  // the pages, and the message class for catalogue messages. The cover-note handlers return the
  // state object in which the server records cancellations.
  void SetUp() override {
    ProxyFixture::SetUp();
    auto& classes = ClassRegistry::Instance();
    classes.Register(client::ClientProxy::Class());
    classes.Register(toolkit::RegistryComponentClass());
    classes.Register(client::MessageClass());
    for (const ClassInfo& info : PageClassInfos()) classes.Register(info);
    peers::InstallGlbDlgsHandlers(*server);
    peers::InstallToolkitHandlers(*server);
    peers::InstallFrontEndHandlers(*server);
    cancelled = peers::InstallCoverNoteHandlers(*server);
    LogIn(u"agent01", u"secret");
    const std::u16string key(toolkit::modStdUI::kUserIdKey);
    // These session values sit under the user-id key: agent code, agent type "A", and "0" for
    // read-only, transaction password and payment info.
    for (auto [name, value] : {std::pair{u"_CurrentAgentCode", u"A0001"}, std::pair{u"_CurrentAgentType", u"A"},
                               std::pair{u"ReadOnly", u"0"}, std::pair{u"TransactionPassword", u"0"},
                               std::pair{u"CNPaymentInfo", u"0"}})
      Reg().SetString(registry::Root::LocalMachine, key, name, value);
    // The UI key is created before its "Use Local Table" value is written.
    Reg().CreateKey(registry::Root::LocalMachine, std::u16string(toolkit::modStdUI::kUiKey));
    Reg().SetString(registry::Root::LocalMachine, std::u16string(toolkit::modStdUI::kUiKey), u"Use Local Table", u"0");
  }
  void TearDown() override {
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    ClassRegistry::Instance().Unregister(client::CLSID_Message);
    ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent);
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ProxyFixture::TearDown();
  }
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  std::shared_ptr<peers::CoverNoteState> cancelled;
};

TEST_F(CoverNoteScreenEndToEnd, TheScreenLoadsItsListsAndCancelsTheNoteRead) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"covernote");
  // The "ReadCN" cookie opens the screen in read mode, which the title check below confirms.
  fe.Cookies().Set(u"Cover Note", u"ReadCN");
  fe.Show(u"COVMain.htm");
  // The screen's component is reached through the context of the page class the front end created.
  auto component = std::dynamic_pointer_cast<CoverNoteComponent>(fe.CurrentPageClass()->Context());
  ASSERT_TRUE(component);
  CoverNoteEntryState& s = component->Entry();
  EXPECT_EQ(fe.Title(), u"Read Cover Note");
  // Loading the start-up lists must not show any message.
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(s.UserAgentCodeForTypeA, u"A0001");
  EXPECT_EQ(s.MotorCoverList.size(), 3u);
  EXPECT_EQ(s.NationalityList.size(), 2u);
  EXPECT_EQ(s.OccupationList.size(), 3u);
  EXPECT_EQ(s.DefaultRegion, u"W");
  EXPECT_EQ(fe.TabDocument()->GetElementById(u"cboTown")->Options().size(), 4u);  // a blank first

  // For the cancellation, the entry is marked as an existing note and the number is put both in
  // the entry and on the tab. YES is answered to the confirmation and the maintenance dialog
  // returns "True;VEHICLE SOLD". The command then runs when "cmdCancel" is written into
  // UIF_ID_Msg.
  s.IsExistingCoverNote = true;
  s.Record.CoverNoteNumber = u"A-000100";
  fe.TabDocument()->GetElementById(u"txtCoverNoteNumber")->SetValue(u"A-000100");
  ui->Answer(ui::IDYES);
  fe.AnswerDialog(u"dlgCNMaint.htm", Variant(BStr(u"True;VEHICLE SOLD")));
  fe.MainDocument()->GetElementById(u"UIF_ID_Msg")->SetValue(u"cmdCancel");
  // Two messages are expected, the second being the success text, and the server must hold the
  // dialog's reason under the note's number.
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[1].text, u"Cover Note No. of [ A-000100 ] has been cancelled successfully.");
  EXPECT_EQ(cancelled->cancelled.at(u"A-000100"), u"VEHICLE SOLD");
}

TEST_F(CoverNoteScreenEndToEnd, TheCoverTabFindsItsClientByIdentityNumberAndByCode) {
  // The document-read operations are installed only for this test.
  peers::InstallDocumentReadHandlers(*server);
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"covernote");
  fe.Cookies().Set(u"Cover Note", u"IssueCN");
  fe.Show(u"COVMain.htm");
  auto component = std::dynamic_pointer_cast<CoverNoteComponent>(fe.CurrentPageClass()->Context());
  ASSERT_TRUE(component);
  CoverNoteEntryState& s = component->Entry();
  auto tab = fe.TabDocument();
  auto el = [&tab](std::u16string_view id) { return tab->GetElementById(id); };
  // Clearing the transcript leaves only the client lookups' messages. The final check prints the
  // first of them when it fails.
  ui->ClearTranscript();

  // A person typed with the number of a known client: one found, the empty fields filled.
  dom::user::Click(el(u"optPersonalType"));
  dom::user::Enter(el(u"txtName"), u"tan mei ling");
  dom::user::Enter(el(u"txtNRIC"), u"800111011123");
  EXPECT_EQ(el(u"txtClientCode")->Value(), u"CL0001");
  EXPECT_EQ(el(u"txtAddress")->Value(), u"12, Jalan Mawar 3");
  EXPECT_EQ(el(u"txtAddress2")->Value(), u"Taman Mawar");
  EXPECT_EQ(el(u"txtHouseTel")->Value(), u"0377123456");
  EXPECT_EQ(s.ReadClient.ClientId, u"CL0001");
  EXPECT_EQ(s.ReadClient.OldNRIC, u"A1234567");
  EXPECT_EQ(s.Record.MobileTel, u"0123456789");

  // A company read by its code: its layout, four address lines, the GST answer locked.
  dom::user::Enter(el(u"txtClientCode"), u"CL0002");
  dom::user::Click(el(u"cmdReadClientCode"));
  EXPECT_TRUE(el(u"optCompanyType")->Checked());
  EXPECT_EQ(el(u"txtBusinessRegistration")->Value(), u"123456-K");
  EXPECT_EQ(el(u"txtAddress4")->Value(), u"Kawasan Perindustrian");
  EXPECT_TRUE(el(u"optGSTRegisteredYes")->Checked());
  EXPECT_EQ(el(u"txtGSTRegNo")->Value(), u"GST-0001");
  EXPECT_TRUE(el(u"txtGSTRegNo")->Disabled());
  EXPECT_EQ(s.Record.InsuredType, u"C");
  EXPECT_EQ(s.ReadClient.Nationality, u"MY");
  // Transcript()[0] is only evaluated when the expectation fails, so it is never read from an
  // empty transcript.
  EXPECT_TRUE(ui->Transcript().empty()) << ToUtf8(ui->Transcript()[0].text);
}

// Runs a tariff and then a rated calculation on one entry, checking the record's amounts after
// each.
TEST_F(CoverNoteEndToEnd, ATariffAndARatedCalculationAgainstTheStandIn) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  r.TransactionType = u"N";
  r.ClassCode = u"PC";
  r.ClassGroup = u"COMMERCIAL";
  r.InsuredType = u"C";
  r.MotorCoverCode = u"01";
  r.VehicleNumber = u"WXY 1234";
  r.Capacity = u"1,598";
  r.VehicleUOMCode = u"CC";
  r.SeatingCapacity = u"5";
  r.YearMade = u"2019";
  r.NoOfClaims = u"1";
  r.Region = u"W";
  r.VehicleSumInsured = u"50,000.00";
  r.TrailerSumInsured = u"0";
  r.BasicPremium = u"0";
  r.EffectiveDate = u"14/06/2024";
  r.ExpiryDate = u"13/06/2025";
  r.NCDPercentText = u"25";
  r.LoadPercentage = u"10";
  r.ServiceTaxPercentage = u"6";
  // One extended cover with method "P" at 15 on a 1,000 sum and a minimum of 50. The tariff result
  // of "150.00" equals 15 percent of 1,000.
  r.ExtCodes = {u"WS"};
  r.ExtSumInsureds = {u"1000"};
  r.ExtPercentages = {u"15"};
  r.ExtPremiums = {u"0"};
  r.ExtMinPremiums = {u"50"};
  r.ExtMethods = {u"P"};
  // UserInExtPrms holds one flag per extended cover, here one.
  s.UserInExtPrms = {false};
  s.DefaultStampDuty = u"10";
  s.EntryMode = kModeIssue;
  s.UserAgentType = u"A";
  s.ReadOnlyUser = u"0";
  frontend::FrontEnd fe;
  // A minimal main page with only UIF_ID_Msg, plus a Print button inserted by script so the rated
  // calculation has a button to enable.
  fe.AddPage(u"COVMain.htm", u"<html><body><span id=UIF_ID_Msg></span></body></html>", nullptr);
  fe.Show(u"COVMain.htm");
  fe.MainWindow()->ExecScript(u"InsertCmdButton('cmdPrint','Print','')");
  premium_calc::CalcPages pages{*fe.MainWindow(), nullptr};

  premium_calc::CalculateTariffPremium(cx, pages);
  EXPECT_EQ(s.PremiumDeclineCode, 0);
  EXPECT_EQ(r.GrossPremium, u"1,387.50");
  EXPECT_EQ(r.TotalPremium, u"1,480.75");
  EXPECT_EQ(r.ExtPremiums, TextList{u"150.00"});

  // IsRatedPremiumTab is set before the rated calculation.
  s.IsRatedPremiumTab = true;
  premium_calc::CalculateRatedPremium(cx, pages);
  EXPECT_EQ(r.TariffPremium, u"1650.00");
  EXPECT_EQ(r.RMTStateRate, u"1.10");
  EXPECT_TRUE(fe.CommandButton(u"cmdPrint")->enabled);

  // From the server's request log, only premium operations are kept. The tariff calculation must
  // call ComputeV10 and the rated one Compute, once each and in that order.
  std::vector<BStr> appIds;
  for (const auto& request : server->Requests())
    if (request.appId.starts_with(u"Cavrel.Premium.")) appIds.push_back(request.appId);
  EXPECT_EQ(appIds, (std::vector<BStr>{u"Cavrel.Premium.ComputeV10", u"Cavrel.Premium.Compute"}));
}

}  // namespace
}  // namespace pelmar::covernote
