// The cover-note lookups against the insurer-server stand-in over loopback HTTP, through the real
// remote-call component.
#include <filesystem>

#include "client/message/message.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/pages/cov_main.h"
#include "pages/covernote/pages/page_classes.h"
#include "pages/covernote/premium_calc.h"
#include "pages/covernote/vehicle_models.h"
#include "frontend/frontend.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/tests/address_table.h"
#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_issue_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "platform/ui/headless.h"

namespace pelmar::covernote {
namespace {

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
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar"));  // the installation's folder
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE,
                                                    u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Use Local Table", u"0");
    LogIn(u"agent01", u"secret");
  }
  void TearDown() override {
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ClassRegistry::Instance().Unregister(uiutility::CLSID_Validation);
    ClassRegistry::Instance().Unregister(toolkit::RegistryComponentClass().clsid);
    ProxyFixture::TearDown();
  }
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  CoverNoteComponent cx;
};

TEST_F(CoverNoteEndToEnd, ACodeWithAnApostropheReachesTheServerAsOneLiteral) {
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectJPJCodeByPIAMCode(u"O'B", false), 0), u"21");
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectJPJCodeByPIAMCode(u"P14", true), 0), u"14");
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectPIAMMotorCover(u"CO"), 0), u"COMP");
}

TEST_F(CoverNoteEndToEnd, TheWindscreenSumInsuredOfTheModelOnTheDate) {
  // The statement's literals arrive quoted; the stand-in answers the row in force on the date.
  EXPECT_EQ(modCoverNote::ReadSqlField(SelectWindscreenSumInsured(u"P01SAGA", u"14-Jun-2024", u"CO"), 0), u"800");
  EXPECT_EQ(modCoverNote::ReadSqlField(SelectWindscreenSumInsured(u"P01SAGA", u"14/Jun/2022", u"CO"), 0), u"500");
  EXPECT_EQ(modCoverNote::ReadSqlField(SelectWindscreenSumInsured(u"O'B", u"14-Jun-2024", u"CO"), 0), u"");
}

TEST_F(CoverNoteEndToEnd, NumberingAndTheRatingTablesOfTheClass) {
  cx.Entry().UserAgentCode = u"AG001";
  EXPECT_TRUE(modCoverNote::GetNextCoverNoteNumber(cx));
  EXPECT_EQ(cx.Entry().NextCoverNoteNumber, u"A-000001");

  auto page = dom::Document::Parse(
      u"<select id=cboClassCode><option value=P01>Private car</select>"
      u"<select id=cboMotorCoverCode><option value=TP>Third party</select>");
  cx.Entry().Record.ClassCode = u"P01";
  cx.Entry().Record.MotorCoverCode = u"TP";
  modCoverNote::LoadNCDTable(cx, page, false);
  EXPECT_EQ(cx.Entry().NCDTable.size(), 6u);
  EXPECT_EQ(cx.Entry().LowestNCDCode, u"0");
  EXPECT_EQ(cx.Entry().HighestNCDCode, u"5");
  modCoverNote::LoadExtendedCoverTable(cx, page, true);
  ASSERT_EQ(cx.Entry().ExtCoverTable.size(), 2u);
  modCoverNote::AddExtendedCoverFull(cx, u"AD");
  EXPECT_EQ(cx.Entry().Record.ExtPremiums, TextList{u"20"});
  EXPECT_EQ(cx.Entry().Record.ExtMethods, TextList{u"F"});
}

// The screen opened by an agent against the stand-in: the start-up lists come from its operations,
// and a cover note read into the entry is cancelled on the server.
class CoverNoteScreenEndToEnd : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    auto& classes = ClassRegistry::Instance();
    classes.Register(client::ClientProxy::Class());
    classes.Register(toolkit::RegistryComponentClass());
    classes.Register(client::MessageClass());
    // As the program: the document read's cover-note number check and insured-period check.
    classes.Register(uiutility::Formatting::Class());
    classes.Register(uiutility::Validation::Class());
    for (const ClassInfo& info : PageClassInfos()) classes.Register(info);
    peers::InstallGlbDlgsHandlers(*server);
    peers::InstallToolkitHandlers(*server);
    frontEnd = peers::InstallFrontEndHandlers(*server);
    cancelled = peers::InstallCoverNoteHandlers(*server);
    LogIn(u"agent01", u"secret");
    const std::u16string key(toolkit::modStdUI::kUserIdKey);
    for (auto [name, value] : {std::pair{u"_CurrentAgentCode", u"A0001"}, std::pair{u"_CurrentAgentType", u"A"},
                               std::pair{u"ReadOnly", u"0"}, std::pair{u"TransactionPassword", u"0"},
                               std::pair{u"CNPaymentInfo", u"0"}})
      Reg().SetString(registry::Root::LocalMachine, key, name, value);
    Reg().CreateKey(registry::Root::LocalMachine, std::u16string(toolkit::modStdUI::kUiKey));
    Reg().SetString(registry::Root::LocalMachine, std::u16string(toolkit::modStdUI::kUiKey), u"Use Local Table", u"0");
  }
  void TearDown() override {
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    ClassRegistry::Instance().Unregister(uiutility::CLSID_Formatting);
    ClassRegistry::Instance().Unregister(uiutility::CLSID_Validation);
    ClassRegistry::Instance().Unregister(client::CLSID_Message);
    ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent);
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ProxyFixture::TearDown();
  }
  // The screen's Vehicle tab for a commercial class, the makes PROTON (01) and PERODUA (02); no tab
  // when it could not be shown.
  struct VehicleTab {
    std::unique_ptr<frontend::FrontEnd> fe = std::make_unique<frontend::FrontEnd>();
    std::shared_ptr<CoverNoteComponent> component;
    dom::DocumentPtr tab;
  };
  VehicleTab OpenVehicleTab() {
    files::CreateInstallationFolders();
    Reg().SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path",
                    std::u16string(files::kDefaultInstallationPath));
    VehicleTab v;
    frontend::FrontEnd& fe = *v.fe;
    fe.AddPageFamily(u"covernote");
    fe.Cookies().Set(u"Cover Note", u"IssueCN");
    fe.Show(u"COVMain.htm");
    v.component = std::dynamic_pointer_cast<CoverNoteComponent>(fe.CurrentPageClass()->Context());
    if (!v.component) return v;
    CoverNoteEntryState& s = v.component->Entry();
    fe.MainWindow()->ExecScript(u"InsertTabButton('COVVeh','Vehicle','COVVeh.htm')");
    s.Record.ClassCode = u"C01";
    s.Record.ClassGroup = u"COMMERCIAL";
    s.VehicleMakeList = {u"01\uFFFEPROTON", u"02\uFFFEPERODUA"};
    s.CurrentPage.clear();  // the Cover tab is not saved over the entry set here
    fe.MainWindow()->ExecScript(u"TabFocus('COVVeh')");
    if (fe.CurrentTabPage() == u"COVVeh.htm") v.tab = fe.TabDocument();
    return v;
  }
  // The screen shown in the mode given; its component.
  static std::shared_ptr<CoverNoteComponent> OpenScreen(frontend::FrontEnd& fe, const BStr& mode) {
    fe.AddPageFamily(u"covernote");
    fe.Cookies().Set(u"Cover Note", mode);
    fe.Show(u"COVMain.htm");
    auto page = fe.CurrentPageClass();
    return page ? std::dynamic_pointer_cast<CoverNoteComponent>(page->Context()) : nullptr;
  }
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  std::shared_ptr<peers::FrontEndState> frontEnd;
  std::shared_ptr<peers::CoverNoteState> cancelled;
};

TEST_F(CoverNoteScreenEndToEnd, TheScreenLoadsItsListsAndCancelsTheNoteRead) {
  frontend::FrontEnd fe;
  auto component = OpenScreen(fe, u"ReadCN");
  ASSERT_TRUE(component);
  CoverNoteEntryState& s = component->Entry();
  EXPECT_EQ(fe.Title(), u"Read Cover Note");
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(s.UserAgentCodeForTypeA, u"A0001");
  EXPECT_EQ(s.MotorCoverList.size(), 3u);
  EXPECT_EQ(s.NationalityList.size(), 2u);
  EXPECT_EQ(s.OccupationList.size(), 3u);
  EXPECT_EQ(s.DefaultRegion, u"W");
  EXPECT_EQ(fe.TabDocument()->GetElementById(u"cboTown")->Options().size(), 4u);  // a blank first

  s.IsExistingCoverNote = true;
  s.Record.CoverNoteNumber = u"A-000100";
  fe.TabDocument()->GetElementById(u"txtCoverNoteNumber")->SetValue(u"A-000100");
  ui->Answer(ui::IDYES);
  fe.AnswerDialog(u"dlgCNMaint.htm", Variant(BStr(u"True;VEHICLE SOLD")));
  fe.MainDocument()->GetElementById(u"UIF_ID_Msg")->SetValue(u"cmdCancel");
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[1].text, u"Cover Note No. of [ A-000100 ] has been cancelled successfully.");
  EXPECT_EQ(cancelled->cancelled.at(u"A-000100"), u"VEHICLE SOLD");
}

// The code-master operations over the front end's code tables: a state written there is in the
// Cover tab's state list when the screen opens next.
TEST_F(CoverNoteScreenEndToEnd, AStateWrittenOnTheCodeMasterIsInTheCoverTabsStateList) {
  peers::InstallCodeMasterHandlers(*server, frontEnd->codeTables);
  std::u16string reply;
  // A state changed as read (field 0 the code read), and a new one.
  ASSERT_EQ(Call(u"DazoRodazaded.Maintenance.WriteState", u"07\uFFFB07\uFFFEPULAU PINANG (PENANG)", reply), 0);
  ASSERT_EQ(Call(u"DazoRodazaded.Maintenance.WriteState", u"13\uFFFB\uFFFESARAWAK", reply), 0);
  frontend::FrontEnd fe;
  auto component = OpenScreen(fe, u"IssueCN");
  ASSERT_TRUE(component);
  EXPECT_EQ(component->Entry().StateList,
            (TextList{u"01\uFFFEJOHOR", u"07\uFFFEPULAU PINANG (PENANG)", u"10\uFFFESELANGOR", u"13\uFFFESARAWAK",
                      u"14\uFFFEWILAYAH PERSEKUTUAN"}));
  auto state = fe.TabDocument()->GetElementById(u"cboState");
  ASSERT_TRUE(state);
  std::vector<std::u16string> codes;
  for (const auto& option : state->Options()) codes.push_back(option->Value());
  EXPECT_NE(std::find(codes.begin(), codes.end(), u"13"), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), u"07"), codes.end());
}

TEST_F(CoverNoteScreenEndToEnd, TheVehicleTabFindsItsUnitsAndModelsOnTheServer) {
  VehicleTab v = OpenVehicleTab();
  ASSERT_TRUE(v.tab);
  frontend::FrontEnd& fe = *v.fe;
  CoverNoteEntryState& s = v.component->Entry();
  auto tab = v.tab;
  EXPECT_EQ(tab->GetElementById(u"cboVehicleUOMCode")->Options().size(), 2u);  // CC and TONNES of C01

  dom::user::Choose(tab->GetElementById(u"cboVehicleMakeCode"), u"01");
  tab->GetElementById(u"txtModel")->SetValue(u"persona");
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;P01PERS;PERSONA 1.6")));
  dom::user::Click(tab->GetElementById(u"cmdSelectModel"));
  EXPECT_EQ(s.Record.ModelCode, u"P01PERS");
  EXPECT_EQ(tab->GetElementById(u"txtCapacity")->Value(), u"1,597.00");
  EXPECT_EQ(tab->GetElementById(u"txtBody")->Value(), u"SALOON");
  // Every PROTON model at once is too many to choose from.
  tab->GetElementById(u"txtModel")->SetValue(u"");
  dom::user::Click(tab->GetElementById(u"cmdSelectModel"));
  ASSERT_FALSE(ui->Transcript().empty());
  EXPECT_EQ(ui->Transcript().back().caption, u"Select Model");
  EXPECT_EQ(fe.Dialogs().size(), 1u);
}

// A model written by the code-master's vehicle-model operation is found by the tab's model search.
TEST_F(CoverNoteScreenEndToEnd, AModelWrittenOnTheCodeMasterIsFoundByTheVehicleTabsSearch) {
  peers::InstallCodeMasterHandlers(*server, frontEnd->codeTables);
  peers::InstallCoverNoteHandlers(*server, peers::FixtureCoverNoteData(), nullptr, frontEnd->codeTables);
  std::u16string reply;
  ASSERT_EQ(Call(u"DazoRodazaded.Maintenance.WriteVehicleModel",
                 u"P02ALZA\uFFFB\uFFFEALZA 1.5\uFFFE02\uFFFEMPV\uFFFE1495\uFFFEC\uFFFE7\uFFFE78000\uFFFE0\uFFFE0\uFFFE\uFFFE",
                 reply),
            0);
  VehicleTab v = OpenVehicleTab();
  ASSERT_TRUE(v.tab);
  frontend::FrontEnd& fe = *v.fe;
  CoverNoteEntryState& s = v.component->Entry();
  auto tab = v.tab;
  dom::user::Choose(tab->GetElementById(u"cboVehicleMakeCode"), u"02");
  tab->GetElementById(u"txtModel")->SetValue(u"alza");
  // The row chosen; what the tab shows of it comes from the server's answer to the search.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;P02ALZA;ALZA 1.5")));
  dom::user::Click(tab->GetElementById(u"cmdSelectModel"));
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(s.Record.ModelCode, u"P02ALZA");
  EXPECT_EQ(tab->GetElementById(u"txtModel")->Value(), u"ALZA 1.5");
  EXPECT_EQ(tab->GetElementById(u"txtCapacity")->Value(), u"1,495.00");
  EXPECT_EQ(tab->GetElementById(u"txtBody")->Value(), u"MPV");
  EXPECT_EQ(tab->GetElementById(u"txtSeatingCapacity")->Value(), u"7");
}

TEST_F(CoverNoteScreenEndToEnd, TheReferredRiskDialogShowsTheServersReasons) {
  frontend::FrontEnd fe;
  ASSERT_TRUE(OpenScreen(fe, u"IssueCN"));
  BStr reasons;
  fe.AnswerDialogWith(u"COVRisk.htm", [&reasons](const frontend::DialogCall& call) {
    auto doc = call.window->GetDocument();
    reasons = doc->GetElementById(u"txtReason")->Value();
    dom::user::Type(doc->GetElementById(u"txtRemarks"), u"approved by branch");
    dom::user::Click(doc->GetElementById(u"btnOK"));
    return Variant();
  });
  Variant answer = fe.MainWindow()->ShowModalDialog(u"COVRisk.htm", Variant(BStr(u"RR000002")));
  EXPECT_EQ(reasons, u"Loading of 25% applies: claims in the last three years.");
  EXPECT_EQ(answer.ToBStr(), u"OK\uFFFDapproved by branch");
}

TEST_F(CoverNoteScreenEndToEnd, AnISMEnquiryFromTheNCDTab) {
  // The ISM enquiry on, ISM's answer awaited four seconds, the insurers to choose from.
  peers::FrontEndData data = peers::FixtureFrontEndData();
  data.systemParameters[u"1124"] = u"1";
  data.systemParameters[u"1123"] = u"5";
  data.lists[u"Find.Browse:6"] = u"INS01\uFFFEALPHA INSURANCE\uFFFFINS02\uFFFEBETA ASSURANCE";
  peers::InstallFrontEndHandlers(*server, data);
  // The search dialog's rows go under the installation.
  Reg().SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path", u"C:\\Pelmar");
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
  frontend::FrontEnd fe;
  auto component = OpenScreen(fe, u"IssueCN");
  ASSERT_TRUE(component);
  CoverNoteEntryState& s = component->Entry();
  CoverNoteRecord& r = s.Record;
  // A renewal whose Cover and Vehicle tabs gave the request data.
  r.TransactionType = u"R";
  r.NCDPercentText = u"25";
  r.VehicleNumber = u"WXY1234";
  r.ChassisNumber = u"PM2XYZ";
  r.CoverNoteNumber = u"A-000001";
  r.MotorCoverCode = u"CO";
  r.EffectiveDate = u"14-Jun-2024";
  s.NCDRequestKeys[0] = u"AG001";
  s.AgentRecordField6 = u"BR01";
  s.NCDRequestKeys[5] = u"800101145555";
  s.NCDRequestKeys[7] = u"01";
  s.NCDRequestPIAMClassCode = u"11";
  s.NCDRequestVehicle = {u"01", u"WXY1234", u"PM2XYZ", u"", u"", u""};
  s.CurrentPage.clear();  // the Cover tab is not saved over these
  fe.MainWindow()->ExecScript(u"TabFocus('COVNCD')");
  auto tab = fe.TabDocument();
  ASSERT_TRUE(tab->GetElementById(u"optExInsurerYes")->Checked());
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;INS01;ALPHA INSURANCE")));
  dom::user::Click(tab->GetElementById(u"lnkSearchExInsurer"));
  dom::user::Enter(tab->GetElementById(u"txtExVehNo"), u"WXY1234");
  ui->ClearTranscript();
  ui->AnswerScript(u"Yes");
  dom::user::Click(tab->GetElementById(u"lnkNCDISM"));

  ASSERT_EQ(ui->Transcript().size(), 2u) << ToUtf8(ui->Transcript().back().text);
  EXPECT_EQ(ui->Transcript()[1].text, u"Status : NCD000\r\nNCD enquiry successful");
  EXPECT_TRUE(s.NCDRequestSent);
  EXPECT_EQ(s.ISMRequestRef, u"ISM000001");
  EXPECT_TRUE(s.ISMResponseHeld);
  EXPECT_EQ(r.ExInsurerCode, u"INS01");
  EXPECT_EQ(r.NCDYear, u"2");
  EXPECT_TRUE(tab->GetElementById(u"txtExVehNo")->Disabled());
  // The server heard the request and three polls from the agent's session.
  int written = 0, polls = 0;
  for (const auto& request : server->Requests()) {
    written += request.appId == u"UlvoGIUWR.CoverNote.WriteNCDRequest";
    polls += request.appId == u"UlvoGIUWR.CoverNote.ReadNCDResponse";
  }
  EXPECT_EQ(written, 1);
  EXPECT_EQ(polls, 3);
}

TEST_F(CoverNoteScreenEndToEnd, TheCoverTabFindsItsClientByIdentityNumberAndByCode) {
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
  EXPECT_TRUE(ui->Transcript().empty()) << ToUtf8(ui->Transcript()[0].text);
}

// The address table (pages/toolkit/tests/address_table.h) on the Cover tab: each stored address
// put in the stand-in's client store, the client read by its code, the boxes left, tabbed through
// or changed, and the tab saved as leaving it does. The tab writes every stored line that held
// text, in order, trimmed, in upper case, none over 25 characters, and the issue's check of the
// address passes on it.
TEST_F(CoverNoteScreenEndToEnd, TheAddressTable) {
  using toolkit::testing::BoxAction;
  std::shared_ptr<peers::DocumentReadStore> documents = peers::InstallDocumentReadHandlers(*server);
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"covernote");
  fe.Cookies().Set(u"Cover Note", u"IssueCN");
  fe.Show(u"COVMain.htm");
  auto component = std::dynamic_pointer_cast<CoverNoteComponent>(fe.CurrentPageClass()->Context());
  ASSERT_TRUE(component);
  CoverNoteEntryState& s = component->Entry();
  auto tab = fe.TabDocument();
  auto el = [&tab](std::u16string_view id) { return tab->GetElementById(id); };
  const auto& boxes = modCoverNote::kAddressBoxIds;
  for (const toolkit::testing::StoredAddress& row : toolkit::testing::StoredAddresses()) {
    const BStr& stored = row.stored;
    for (BoxAction action : toolkit::testing::kBoxActions) {
      SCOPED_TRACE(std::string(row.name) + ", " + toolkit::testing::ActionName(action));
      {
        std::lock_guard lock(documents->mutex);
        documents->data.clients[u"CL0002"][9] = stored;
      }
      ui->ClearTranscript();
      dom::user::Enter(el(u"txtClientCode"), u"CL0002");
      dom::user::Click(el(u"cmdReadClientCode"));
      fe.Settle();
      ASSERT_EQ(s.ReadClient.ClientId, u"CL0002");
      const std::vector<BStr>& shown = row.fourBoxes;
      for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(el(boxes[i])->Value(), shown[i]);
      if (action == BoxAction::TabThrough) {
        for (const char16_t* box : boxes) dom::user::Focus(el(box));
        dom::user::Blur(tab);
        fe.Settle();
      } else if (action != BoxAction::SaveUntouched) {
        dom::user::Enter(el(action == BoxAction::ChangeFirst ? boxes[0] : boxes[3]),
                         action == BoxAction::ChangeFirst ? toolkit::testing::kNewFirstLine
                                                          : toolkit::testing::kNewLastLine);
        fe.Settle();
      }
      ASSERT_TRUE(modCoverNote::SavePageState(*component, u"COVCover", tab));
      toolkit::testing::ExpectWritten(s.Record.Address, row, action, toolkit::testing::AddressPage::UpperCase4);
      EXPECT_EQ(toolkit::EntryAddressFault(s.Record.Address), std::nullopt);
      EXPECT_TRUE(ui->Transcript().empty()) << ToUtf8(ui->Transcript()[0].text);
      // Saved again from the same boxes (now showing the address written): the same address.
      const BStr written = s.Record.Address;
      ASSERT_TRUE(modCoverNote::SavePageState(*component, u"COVCover", tab));
      EXPECT_EQ(s.Record.Address, written);
    }
  }
}

// Every road that fills the Cover tab's address boxes, alone and with a client look-up after it: a
// five-line address read from a proposal (new business), or the proposal handed over from the
// proposal screen; the stand-in's renewal and policy (a transfer) read by their numbers, with their
// client code (CL0001, read with them) and without one; a client found by identity number into
// empty boxes. The look-up (the identity number of CL0001 typed, whose address has two lines)
// fills only empty boxes, so after a read the boxes keep the document's address. After the tab's
// save the address held is the one the boxes show, every line of it, and the issue's check passes
// on it (a look-up after a read once held the client's address under the document's boxes: the
// save wrote the joined fourth box as one line and Issue stopped on "Each address field must not
// be more than 25 characters long!"). The transaction type chosen stays the one read for (a
// renewal read once showed and held new business, and the read command left after it read the
// number as a proposal: "Record Not Found." and the entry emptied).
TEST_F(CoverNoteScreenEndToEnd, TheAddressHeldIsTheOneTheBoxesShowOnEveryRoad) {
  const BStr fiveLines = u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nBANDAR BARU\r\nOFF JALAN TUN RAZAK\r\nKUALA LUMPUR";
  const std::vector<BStr> fiveLinesShown = {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"BANDAR BARU",
                                            u"OFF JALAN TUN RAZAK KUALA LUMPUR"};
  // The proposal of a new client: the five-line address, no client code.
  peers::DocumentReadData data = peers::FixtureDocumentReadData();
  std::vector<std::u16string>& proposal = data.proposals[u"A0001/P0004"].fields;
  proposal[3] = fiveLines;
  proposal[140] = u"";
  // The stand-in's renewal and policy as they are, and each again without its client code.
  peers::FixtureDocument policy = data.policies.at(u"VPC0000100"), renewal = data.renewals.at(u"VPR0000200");
  policy.number = u"VPC0000190";
  policy.fields[98] = u"";
  data.policies[policy.number] = policy;
  renewal.number = u"VPR0000290";
  renewal.fields[95] = u"";
  data.renewals[renewal.number] = renewal;
  peers::InstallDocumentReadHandlers(*server, data);
  // The trailer classes, as the stand-in program holds them: a renewal or a transfer chosen
  // presets the first of them.
  frontEnd->parameters->SetValue(u"1040", u"TR01");
  const std::vector<BStr> documentShown = {u"12, Jalan Mawar 3", u"Taman Bunga", u"Petaling Jaya", u""};
  const BStr documentHeld = u"12, JALAN MAWAR 3\r\nTAMAN BUNGA\r\nPETALING JAYA";
  enum class Fill { None, Read, HandOver };
  struct Road {
    const char* name;
    Fill fill;
    const char16_t* type;  // the transaction type of the read
    const char16_t* number;
    const char16_t* clientCode;  // after the read
    bool lookUp;
    std::vector<BStr> boxes;
    BStr held;
  };
  const Road roads[] = {
      {"a client found by identity number", Fill::None, u"N", u"", u"", true,
       {u"12, Jalan Mawar 3", u"Taman Mawar", u"", u""}, u"12, JALAN MAWAR 3\r\nTAMAN MAWAR"},
      {"a proposal read", Fill::Read, u"N", u"P0004", u"", false, fiveLinesShown, fiveLines},
      {"a proposal read, then a client found", Fill::Read, u"N", u"P0004", u"", true, fiveLinesShown, fiveLines},
      {"the proposal handed over", Fill::HandOver, u"N", u"P0004", u"", false, fiveLinesShown, fiveLines},
      {"the proposal handed over, then a client found", Fill::HandOver, u"N", u"P0004", u"", true, fiveLinesShown,
       fiveLines},
      {"a renewal read", Fill::Read, u"R", u"VPR0000200", u"CL0001", false, documentShown, documentHeld},
      {"a renewal read, then its client found", Fill::Read, u"R", u"VPR0000200", u"CL0001", true, documentShown,
       documentHeld},
      {"a renewal without a client code read", Fill::Read, u"R", u"VPR0000290", u"", false, documentShown,
       documentHeld},
      {"a renewal without a client code read, then a client found", Fill::Read, u"R", u"VPR0000290", u"", true,
       documentShown, documentHeld},
      {"a policy read for a transfer", Fill::Read, u"T", u"VPC0000100", u"CL0001", false, documentShown,
       documentHeld},
      {"a policy read for a transfer, then its client found", Fill::Read, u"T", u"VPC0000100", u"CL0001", true,
       documentShown, documentHeld},
      {"a policy without a client code read for a transfer", Fill::Read, u"T", u"VPC0000190", u"", false,
       documentShown, documentHeld},
      {"a policy without a client code read for a transfer, then a client found", Fill::Read, u"T", u"VPC0000190",
       u"", true, documentShown, documentHeld},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    frontend::FrontEnd fe;
    fe.AddPageFamily(u"covernote");
    fe.Cookies().Set(u"Cover Note", u"IssueCN");
    if (road.fill == Fill::HandOver) {
      // As Print Cover Note of the proposal screen leaves them.
      fe.Cookies().Set(u"CNote", u"3");
      fe.Cookies().Set(u"CoverNoteNumber", road.number);
      fe.Cookies().Set(u"FromProposal", u"1");
    }
    ui->ClearTranscript();
    fe.Show(u"COVMain.htm");
    fe.Settle();
    auto component = std::dynamic_pointer_cast<CoverNoteComponent>(fe.CurrentPageClass()->Context());
    ASSERT_TRUE(component);
    CoverNoteEntryState& s = component->Entry();
    auto el = [&fe](std::u16string_view id) { return fe.TabDocument()->GetElementById(id); };
    if (road.fill == Fill::Read) {
      if (BStr(road.type) != u"N") ASSERT_TRUE(dom::user::Choose(el(u"cboTransactionType"), road.type));
      fe.Settle();
      // The number typed, then the read command clicked (leaving the box reads it first).
      dom::user::Enter(el(u"txtDocumentNumber"), road.number);
      fe.Settle();
      dom::user::Click(el(u"cmdReadDocNo"));
      fe.Settle();
    }
    if (road.fill != Fill::None) {
      ASSERT_EQ(s.Record.DocumentNumber, road.number);
      ASSERT_EQ(el(u"txtClientCode")->Value(), road.clientCode);
    } else {
      dom::user::Click(el(u"optPersonalType"));
      dom::user::Enter(el(u"txtName"), u"tan mei ling");
    }
    EXPECT_EQ(el(u"cboTransactionType")->Value(), road.type);
    EXPECT_EQ(s.Record.TransactionType, road.type);
    if (road.lookUp) {
      ASSERT_TRUE(el(u"optPersonalType")->Checked());
      dom::user::Enter(el(u"txtNRIC"), u"800111011123");
      fe.Settle();
      ASSERT_EQ(el(u"txtClientCode")->Value(), u"CL0001");
      ASSERT_EQ(s.ReadClient.ClientId, u"CL0001");
    }
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(el(modCoverNote::kAddressBoxIds[i])->Value(), road.boxes[i]) << i;
    ASSERT_TRUE(modCoverNote::SavePageState(*component, u"COVCover", fe.TabDocument()));
    EXPECT_EQ(s.Record.Address, road.held);
    EXPECT_EQ(s.Record.TransactionType, road.type);
    EXPECT_EQ(toolkit::EntryAddressFault(s.Record.Address), std::nullopt);
    for (const auto& box : ui->Transcript()) ADD_FAILURE() << ToUtf8(box.text);
  }
}

TEST_F(CoverNoteEndToEnd, ATariffAndARatedCalculationAgainstTheStandIn) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  r.TransactionType = u"N";
  r.ClassCode = u"PC";
  r.ClassGroup = u"COMMERCIAL";
  r.InsuredType = u"C";
  r.MotorCoverCode = u"CO";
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
  r.ExtCodes = {u"WS"};
  r.ExtSumInsureds = {u"1000"};
  r.ExtPercentages = {u"15"};
  r.ExtPremiums = {u"0"};
  r.ExtMinPremiums = {u"50"};
  r.ExtMethods = {u"P"};
  s.UserInExtPrms = {false};
  s.DefaultStampDuty = u"10";
  s.EntryMode = kModeIssue;
  s.UserAgentType = u"A";
  s.ReadOnlyUser = u"0";
  frontend::FrontEnd fe;
  fe.AddPage(u"COVMain.htm", u"<html><body><span id=UIF_ID_Msg></span></body></html>", nullptr);
  fe.Show(u"COVMain.htm");
  fe.MainWindow()->ExecScript(u"InsertCmdButton('cmdPrint','Print','')");
  premium_calc::CalcPages pages{*fe.MainWindow(), nullptr};

  premium_calc::CalculateTariffPremium(cx, pages);
  EXPECT_EQ(s.PremiumDeclineCode, 0);
  // The stand-in's tariff premium 1,500 plus this record's profile (premium_handlers.h) 527.80
  // (477.10, and 50.70 for a start on 14 June, the 169th day of 31-day months), with 10% loading
  // (202.78), less 25% NCD (557.65), plus the cover's 150; service tax 6% (109.38) and stamp duty
  // 10, each in cents.
  EXPECT_EQ(r.GrossPremium, u"1,822.93");
  EXPECT_EQ(r.TotalPremium, u"1,942.31");
  EXPECT_EQ(r.ExtPremiums, TextList{u"150.00"});

  s.IsRatedPremiumTab = true;
  premium_calc::CalculateRatedPremium(cx, pages);
  EXPECT_EQ(r.TariffPremium, u"2140.49");  // (1,500 + the rated record's profile 445.90) x 1.1
  EXPECT_EQ(r.RMTStateRate, u"1.10");
  EXPECT_TRUE(fe.CommandButton(u"cmdPrint")->enabled);

  std::vector<BStr> appIds;
  for (const auto& request : server->Requests())
    if (request.appId.starts_with(u"Cavrel.Premium.")) appIds.push_back(request.appId);
  EXPECT_EQ(appIds, (std::vector<BStr>{u"Cavrel.Premium.ComputeV10", u"Cavrel.Premium.Compute"}));
}

TEST_F(CoverNoteScreenEndToEnd, TheIssuesClientWriteAndChecksReachTheStandIn) {
  auto documents = peers::InstallDocumentReadHandlers(*server);
  auto issued = peers::InstallCoverNoteIssueHandlers(*server, documents);
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"covernote");
  fe.Cookies().Set(u"Cover Note", u"IssueCN");
  fe.Show(u"COVMain.htm");
  auto page = std::dynamic_pointer_cast<COVMain>(fe.CurrentPageClass());
  ASSERT_TRUE(page);
  CoverNoteEntryState& s = page->Component().Entry();
  CoverNoteRecord& r = s.Record;
  ui->ClearTranscript();

  // The anti-money-laundering question, the document checks and the road-tax note.
  r.TransactionType = u"R";
  r.ClassCode = u"C01";
  EXPECT_TRUE(page->IsAMLAContractType());
  r.ClassCode = u"P01";
  EXPECT_FALSE(page->IsAMLAContractType());
  EXPECT_TRUE(page->CheckDocumentPolicy(u"VPR0000201", u"R"));   // already renewed: status 2 passes
  EXPECT_FALSE(page->CheckDocumentPolicy(u"VPR0000204", u"R"));  // cancelled
  s.PolicyReadOption = u"1";
  EXPECT_TRUE(page->CheckDocumentPolicy(u"VPC0000100", u"E"));
  EXPECT_FALSE(page->CheckDocumentPolicy(u"VPC0000104", u"E"));  // endorsement pending, no note read
  EXPECT_EQ(page->ReadRoadTaxPurposesCoverNote(u"JKL3456"), u"A-000103");
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Invalid policy!");

  // The client read into the entry is written back with the issue and read back from the server.
  ui->ClearTranscript();
  r.TransactionType = u"N";
  r.InsuredType = u"P";
  s.ReadClient.ClientId = u"1";
  s.ReadClient.ClientCode = r.ClientCode = u"CL0001";
  s.ReadClient.Name = u"TAN MEI LING";
  s.ReadClient.NRIC = u"800111011123";
  s.Client = s.ReadClient;
  s.Client.ClientId.clear();
  s.Client.Address = u"7 JALAN BARU\r\nPETALING JAYA";
  s.Client.Email = u"tan@example.com";
  COVMain::IssueRun run;
  run.Number = u"A-000001";
  ui->Answer(ui::IDCANCEL);  // the confirmation: nothing more after the client write
  EXPECT_FALSE(page->ConfirmAndBuildRecord(run));
  ASSERT_EQ(issued->clientWrites.size(), 1u);
  EXPECT_EQ(issued->clientWrites[0].user, u"agent01");
  std::u16string reply;
  ASSERT_EQ(toolkit::modStdUI::CallClientProxy(u"UlvoGlobal.Client.Read", u"CL0001", reply), 0);
  std::vector<BStr> fields = SplitText(reply, u"\uFFFE");
  ASSERT_EQ(fields.size(), 25u);
  EXPECT_EQ(fields[0], u"CL0001");
  EXPECT_EQ(fields[9], u"7 JALAN BARU\r\nPETALING JAYA");
  EXPECT_EQ(fields[17], u"tan@example.com");
}

}  // namespace
}  // namespace pelmar::covernote
