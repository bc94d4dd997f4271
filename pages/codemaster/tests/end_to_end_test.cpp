// The code-master road against the insurer-server stand-in over loopback HTTP, through the real
// remote-call component, in the headless front end: the menu entry, the industry table (create,
// read, change, Back with the question, delete) and the source table with its group list and the
// search dialog.
#include <filesystem>
#include <functional>

#include "client/message/message.h"
#include "frontend/dialogs.h"
#include "frontend/frontend.h"
#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/page_classes.h"
#include "pages/codemaster/tests/loopback_fixture.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/tests/address_table.h"
#include "peers/insurer/codemaster/agent_handlers.h"
#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "pages/codemaster/pages/cdm_agent.h"
#include "pages/codemaster/pages/rpt_pin_letter.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"
#include "peers/insurer/codemaster/user_read_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/ui/headless.h"
#include "services/global_dialogs/glb_dlgs.h"
#include "services/security_rights/security.h"

namespace pelmar::codemaster {
namespace {

class CodeMasterEndToEnd : public testing::LoopbackFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    RegisterClasses();
    peers::InstallGlbDlgsHandlers(*server);
    auto frontEnd = peers::InstallFrontEndHandlers(*server);
    store = peers::InstallCodeMasterHandlers(*server, frontEnd->codeTables, banks);
    // The cover-note screen's model search and check read the same vehicle models.
    peers::InstallCoverNoteHandlers(*server, peers::FixtureCoverNoteData(), nullptr, store);
    peers::InstallReadUserHandler(*server, frontEnd);
    peers::InstallAgentHandlers(*server, frontEnd);
    peers::InstallToolkitHandlers(*server);
    agents = frontEnd->agents;
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
    LogIn(u"clerk01", u"Secret01");
    ui->SetActiveWindow(1);
    fe = std::make_unique<frontend::FrontEnd>();
    fe->AddPageFamily(u"codemaster");
    fe->AddDialogPages();
  }
  // The letter's report made anew, the text source on the installation's Data folder, and the
  // stand-in printer spooling to C:\Spool.
  void InstallLetterPrinting() {
    ResetThreadStates();
    const std::u16string odbc = u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarText";
    const std::u16string report = u"Software\\Torvane\\Ulvo\\Pelmar\\Report";
    Reg().CreateKey(registry::Root::LocalMachine, odbc);
    Reg().CreateKey(registry::Root::LocalMachine, report);
    Reg().SetString(registry::Root::LocalMachine, odbc, u"Driver", u"Pelmar Text Driver");
    Reg().SetString(registry::Root::LocalMachine, odbc, u"DefaultDir", u"C:\\Pelmar\\Data");
    Reg().SetString(registry::Root::LocalMachine, report, u"Print Command",
                    u"pelmar_cmd /c copy /b \"%1\" \"C:\\Spool\"");
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Data"));
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Spool"));
  }
  std::shared_ptr<peers::CodeTableStore> store;
  std::shared_ptr<peers::AgentStore> agents;
  std::shared_ptr<peers::IssuingBankStore> banks = std::make_shared<peers::IssuingBankStore>(peers::FixtureIssuingBanks());
};

TEST_F(CodeMasterEndToEnd, TheAdministratorMaintainsTheIndustryTableFromTheMenu) {
  ASSERT_EQ(fe->BuildMenu(u"ADMIN"), u"0");
  ASSERT_TRUE(fe->ToggleMenuGroup(u"ADMIN"));
  ASSERT_TRUE(fe->ChooseMenu(u"Code Master"));
  fe->Settle();
  ASSERT_EQ(fe->CurrentPage(), u"CDMMain.htm");
  EXPECT_EQ(fe->Title(), u"Code Master Maintenance");
  EXPECT_FALSE(E(u"optSysParamSec")->Disabled()) << "clerk01's role is listed in parameter 1122";
  EXPECT_TRUE(ui->Transcript().empty());

  Open(u"optIndustry");
  ASSERT_EQ(fe->CurrentPage(), u"CDMShare.htm");
  EXPECT_EQ(fe->Title(), u"Code Master Maintenance : Industry");

  // Create: a code the table does not hold, typed and saved.
  Enter(u"txtCode", u"I09");
  Click(u"lnkGo");
  EXPECT_EQ(LastBox(), u"Record not found.");
  Enter(u"txtDescription", u"MINING");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  ASSERT_TRUE(store->Record(u"Industry", u"I09"));
  EXPECT_EQ((*store->Record(u"Industry", u"I09"))[1], u"MINING");

  // Read it again after a reset.
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  Enter(u"txtCode", u"i09");
  Click(u"lnkGo");
  EXPECT_EQ(E(u"txtDescription")->Value(), u"MINING");

  // Change it, then Back: the question, Yes saves and the menu shows the table again.
  Enter(u"txtDescription", u"MINING AND QUARRYING");
  ui->ClearTranscript();
  ui->Answer(ui::IDYES);
  Command(u"cmdBackBttn");
  ASSERT_GE(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Do you want to save the changes made to 'Industry'?");
  EXPECT_EQ(ui->Transcript()[1].text, u"Record has been saved successfully.");
  EXPECT_EQ((*store->Record(u"Industry", u"I09"))[1], u"MINING AND QUARRYING");
  ASSERT_EQ(fe->CurrentPage(), u"CDMMain.htm");
  EXPECT_TRUE(E(u"optIndustry")->Checked());

  // Delete it.
  Click(u"btnGo");
  Enter(u"txtCode", u"I09");
  Click(u"lnkGo");
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(LastBox(), u"Record has been deleted successfully.");
  EXPECT_FALSE(store->Record(u"Industry", u"I09"));
  EXPECT_EQ(E(u"txtCode")->Value(), u"");
}

TEST_F(CodeMasterEndToEnd, AChangeByAnotherUserAndAServerFailureLeaveThePageUsable) {
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  Open(u"optIndustry");
  Enter(u"txtCode", u"I01");
  Click(u"lnkGo");
  // Someone else saves the record meanwhile: this save is refused as stale.
  ASSERT_TRUE(store->Put(u"Industry", {u"I01", {u"MANUFACTURING (OTHER USER)"}}));
  Enter(u"txtDescription", u"MANUFACTURING AND ASSEMBLY");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been updated by another user since last read.\nPlease reload to continue.");
  EXPECT_FALSE(fe->CommandButton(u"cmdSaveBttn")->enabled);
  EXPECT_FALSE(fe->CommandButton(u"cmdDeleteBttn")->enabled);
  // Read again; a failed delete keeps the record.
  Click(u"lnkGo");
  EXPECT_EQ(E(u"txtDescription")->Value(), u"MANUFACTURING (OTHER USER)");
  store->FailNext(u"DazoRodazaded.Maintenance.DeleteIndustry", 99);
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(LastBox(), u"An unknown error has occurred.\nPlease consult your system administrator immediately.");
  EXPECT_TRUE(store->Record(u"Industry", u"I01"));
  // A separator pasted into the description: the server refuses the record, nothing is written.
  dom::user::Paste(E(u"txtDescription"), u"\uFFFEX");
  ui->ClearTranscript();
  Command(u"cmdSaveBttn");
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ((*store->Record(u"Industry", u"I01")).size(), 2u);
  EXPECT_EQ((*store->Record(u"Industry", u"I01"))[1], u"MANUFACTURING (OTHER USER)");

  // A save whose answer is lost: nothing is shown and the screen stays; the server did write, so
  // saving again with the stamp read is refused as stale.
  Click(u"lnkGo");
  Enter(u"txtDescription", u"MANUFACTURING (LOST ANSWER)");
  server->BreakNextReplyOf(u"DazoRodazaded.Maintenance.WriteIndustry");
  ui->ClearTranscript();
  Command(u"cmdSaveBttn");
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(E(u"txtDescription")->Value(), u"MANUFACTURING (LOST ANSWER)");
  EXPECT_EQ((*store->Record(u"Industry", u"I01"))[1], u"MANUFACTURING (LOST ANSWER)");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been updated by another user since last read.\nPlease reload to continue.");
}

TEST_F(CodeMasterEndToEnd, TheSourcePageListsTheGroupsAndChoosesThroughTheSearchDialog) {
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  Open(u"optSource");
  ASSERT_EQ(fe->CurrentPage(), u"CDMSourz.htm");
  auto options = E(u"cboSourceGroup")->Options();
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[2]->Value(), u"SG3");
  EXPECT_EQ(options[2]->Text(), u"BANCASSURANCE");

  fe->AnswerDialogWith(u"dlgSrch.htm", frontend::ChooseRowScript(u"S02"));
  Click(u"lnkSelect");
  ASSERT_EQ(fe->Dialogs().size(), 1u);
  EXPECT_EQ(fe->Dialogs()[0].argument.ToBStr(), u"SearchSource");
  EXPECT_EQ(E(u"txtSourceCode")->Value(), u"S02");
  EXPECT_EQ(E(u"txtDescription")->Value(), u"AGENCY FORCE");
  EXPECT_EQ(E(u"cboSourceGroup")->Value(), u"SG2");
  EXPECT_TRUE(E(u"chkRebate")->Checked());

  // A new source in the bancassurance group.
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  Enter(u"txtSourceCode", u"S03");
  Enter(u"txtDescription", u"BANK BRANCHES");
  Enter(u"txtType", u"BANK");
  dom::user::Choose(E(u"cboSourceGroup"), u"SG3");
  dom::user::Click(E(u"chkCommission"));
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  auto record = store->Record(u"Source", u"S03");
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, (std::vector<std::u16string>{(*record)[0], u"BANK BRANCHES", u"BANK", u"SG3", u"1", u"0"}));
  Command(u"cmdBackBttn");
  EXPECT_EQ(fe->CurrentPage(), u"CDMMain.htm");
  EXPECT_TRUE(E(u"optSource")->Checked());
}

TEST_F(CodeMasterEndToEnd, AnAgentIsCreatedAndItsPinLetterPrinted) {
  InstallLetterPrinting();
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  Open(u"optAgent");
  ASSERT_EQ(fe->CurrentPage(), u"CDMAgent.htm");
  EXPECT_EQ(fe->Title(), u"Code Master Maintenance : Agent");

  Enter(u"txtAgentCode", u"a0100");
  Click(u"lnkGo");
  EXPECT_EQ(LastBox(), u"Record not found.");
  Enter(u"txtAgentName", u"Harimau Agency");
  Enter(u"txtAddress", u"12 Jalan Harimau");
  Enter(u"txtAddress3", u"81100 Johor Bahru");
  Enter(u"txtTelephone", u"07-333 4444");
  E(u"cboStatus")->SetValue(u"A");
  E(u"cboAgentType")->SetValue(u"A");
  E(u"cboBranch")->SetValue(u"KL");
  E(u"cboSource")->SetSelectedIndex(0);
  E(u"cboGLSource")->SetValue(u"G01");
  Enter(u"txtAgentGroup", u"SOUTH");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  std::optional<peers::AgentRecord> stored = agents->Agent(u"A0100");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, u"HARIMAU AGENCY");
  EXPECT_EQ(stored->address, u"12 Jalan Harimau\r\n81100 Johor Bahru");
  EXPECT_EQ(stored->statusEffective, u"14-Jun-2024");

  // Print PIN: a PIN requested, kept by the server and printed.
  const std::size_t boxes = ui->Transcript().size();
  Command(u"cmdPINLetterBttn");
  EXPECT_EQ(ui->Transcript().size(), boxes) << ToUtf8(LastBox());
  stored = agents->Agent(u"A0100");
  ASSERT_FALSE(stored->pin.empty());
  EXPECT_EQ(stored->pinCreated, u"14-Jun-2024");
  shell::WaitForStartedProcesses();
  int pdfs = 0;
  for (const auto& f : std::filesystem::directory_iterator(files::ToLocalPath(u"C:\\Spool")))
    pdfs += f.path().extension() == ".pdf";
  EXPECT_EQ(pdfs, 1);
  EXPECT_FALSE(std::filesystem::exists(files::ToLocalPath(u"C:\\Pelmar\\Data\\PINLetter.txt")));

  // Read again, the agent shows its PIN date; the search by name finds it at once.
  Command(u"cmdBackBttn");
  Open(u"optAgent");
  Enter(u"txtAgentName", u"harimau");
  Click(u"lnkSelect");
  EXPECT_EQ(E(u"txtAgentCode")->Value(), u"A0100");
  EXPECT_EQ(E(u"lblPinCreationDate")->InnerText(), u"14-Jun-2024");
  EXPECT_EQ(E(u"divPinCreationDate")->GetStyle().Get(u"display"), u"");
}

// A PIN held for one agent never reaches another's letter: after an agent with a PIN was read, a
// new agent entered and saved gets its own PIN at Print PIN, asked of the server once.
TEST_F(CodeMasterEndToEnd, ANewAgentSavedAfterAnAgentWithAPinGetsItsOwnPin) {
  InstallLetterPrinting();
  peers::AgentRecord withPin = *agents->Agent(u"A0001");
  withPin.pin = u"111111";
  withPin.pinCreated = u"01-Apr-2024";
  agents->PutAgent(withPin);

  fe->Show(u"CDMMain.htm");
  fe->Settle();
  Open(u"optAgent");
  Enter(u"txtAgentCode", u"A0001");
  Click(u"lnkGo");
  ASSERT_EQ(E(u"txtAgentName")->Value(), withPin.name);
  Enter(u"txtAgentCode", u"A0300");
  Click(u"lnkGo");
  EXPECT_EQ(LastBox(), u"Record not found.");
  Enter(u"txtAgentName", u"Rimau Agency");
  Enter(u"txtAddress", u"5 Jalan Rimau");
  Enter(u"txtTelephone", u"07-555 1212");
  E(u"cboStatus")->SetValue(u"A");
  E(u"cboAgentType")->SetValue(u"A");
  E(u"cboBranch")->SetValue(u"KL");
  E(u"cboSource")->SetSelectedIndex(0);
  E(u"cboGLSource")->SetValue(u"G01");
  Enter(u"txtAgentGroup", u"SOUTH");
  Command(u"cmdSaveBttn");
  ASSERT_EQ(LastBox(), u"Record has been generated successfully.");

  server->ClearRequests();
  const std::size_t boxes = ui->Transcript().size();
  Command(u"cmdPINLetterBttn");
  EXPECT_EQ(ui->Transcript().size(), boxes) << ToUtf8(LastBox());
  std::vector<std::u16string> pinRequests;
  for (const peers::RequestRecord& r : server->Requests())
    if (r.appId == u"CavrelLoginServer.ServerLogin.GeneratePIN") pinRequests.push_back(r.input);
  EXPECT_EQ(pinRequests, std::vector<std::u16string>{u"A0300"});
  const std::optional<peers::AgentRecord> stored = agents->Agent(u"A0300");
  ASSERT_TRUE(stored);
  ASSERT_FALSE(stored->pin.empty());
  EXPECT_NE(stored->pin, u"111111");
  const report::Document letter = PinLetterReport().Report().Render();
  EXPECT_EQ(letter.Find(u"fldAgentPIN")->Text(), stored->pin);
  EXPECT_EQ(letter.Find(u"Text3")->Text(), u"Rimau Agency");
  EXPECT_EQ(agents->Agent(u"A0001")->pin, u"111111");
}

// The address table (pages/toolkit/tests/address_table.h) on the agent, branch and mortgagee pages:
// each stored address put in the stand-in's stores, read, the boxes left, tabbed through (the
// mortgagee's boxes upper-case themselves when left) or changed, and saved. The save is never
// refused, and writes every stored line that held text, in order, trimmed, upper-cased on the
// mortgagee page only. Back right after a read asks nothing (on the branch page, whose change check
// compares with the record read, when the stored address is in the page's form).
TEST_F(CodeMasterEndToEnd, TheAddressTableOnEveryPage) {
  using toolkit::testing::BoxAction;
  struct Page {
    const char16_t* option;
    const char16_t* codeBox;
    const char16_t* code;
    const char16_t* goLink;
    const char16_t* boxes[3];
    toolkit::testing::AddressPage rule;
    std::function<void(const std::u16string&)> store;
    std::function<std::u16string()> storedAddress;
  };
  const Page pages[] = {
      {u"optAgent", u"txtAgentCode", u"A0002", u"lnkGo", {u"txtAddress", u"txtAddress2", u"txtAddress3"},
       toolkit::testing::AddressPage::KeptCase3,
       [&](const std::u16string& address) {
         peers::AgentRecord agent = *agents->Agent(u"A0002");
         agent.address = address;
         agents->PutAgent(agent);
       },
       [&] { return agents->Agent(u"A0002")->address; }},
      {u"optBranch", u"txtBranchCode", u"KL", u"lnkGo", {u"txtAddress", u"txtAddress2", u"txtAddress3"},
       toolkit::testing::AddressPage::KeptCase3,
       [&](const std::u16string& address) {
         ASSERT_TRUE(store->Put(u"Branch",
                                {u"KL", {u"Kuala Lumpur", address, u"50000", u"03-2000 0000", u"03-2000 0001", u"KL"}}));
       },
       [&] { return (*store->Record(u"Branch", u"KL"))[2]; }},
      {u"optMortgagee", u"txtMortCode", u"MBB", u"lnkGoBttn", {u"txtMortAdd", u"txtMortAdd2", u"txtMortAdd3"},
       toolkit::testing::AddressPage::UpperCase3,
       [&](const std::u16string& address) {
         ASSERT_TRUE(store->Put(u"Mortgagee", {u"MBB", {u"MAYBANK BERHAD", address, u"50450", u"KUALA LUMPUR", u"14"}}));
       },
       [&] { return (*store->Record(u"Mortgagee", u"MBB"))[2]; }},
  };
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  for (const Page& p : pages) {
    for (const toolkit::testing::StoredAddress& row : toolkit::testing::StoredAddresses()) {
      const BStr& stored = row.stored;
      for (BoxAction action : toolkit::testing::kBoxActions) {
        SCOPED_TRACE(ToUtf8(p.option) + ", " + row.name + ", " + toolkit::testing::ActionName(action));
        p.store(stored);
        Open(p.option);
        Enter(p.codeBox, p.code);
        Click(p.goLink);
        const std::vector<BStr>& shown = toolkit::testing::ShownBoxes(row, p.rule);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(E(p.boxes[i])->Value(), shown[i]);
        // Back right after the read asks nothing; the branch page compares the record built with
        // the record read, so there only when the stored address is in the page's form already.
        const bool formed = toolkit::testing::ExpectedAddress(row, BoxAction::SaveUntouched, p.rule) == stored;
        if (action == BoxAction::SaveUntouched) {
          if (formed || p.option != BStr(u"optBranch")) {
            ui->ClearTranscript();
            Command(u"cmdBackBttn");
            EXPECT_TRUE(ui->Transcript().empty()) << ToUtf8(LastBox());
            ASSERT_EQ(fe->CurrentPage(), u"CDMMain.htm");
            Open(p.option);
            Enter(p.codeBox, p.code);
            Click(p.goLink);
          }
        } else if (action == BoxAction::TabThrough) {
          for (const char16_t* box : p.boxes) dom::user::Focus(E(box));
          dom::user::Blur(fe->MainDocument());
          fe->Settle();
        } else {
          Enter(action == BoxAction::ChangeFirst ? p.boxes[0] : p.boxes[2],
                action == BoxAction::ChangeFirst ? toolkit::testing::kNewFirstLine : toolkit::testing::kNewLastLine);
        }
        ui->ClearTranscript();
        Command(u"cmdSaveBttn");
        EXPECT_EQ(LastBox(), u"Record has been saved successfully.");
        toolkit::testing::ExpectWritten(p.storedAddress(), row, action, p.rule);
        Command(u"cmdBackBttn");
        ASSERT_EQ(fe->CurrentPage(), u"CDMMain.htm");
      }
    }
  }
}

TEST_F(CodeMasterEndToEnd, ABranchShowsTheTownAndStateOfItsPostalCode) {
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  Open(u"optBranch");
  ASSERT_EQ(fe->CurrentPage(), u"CDMBrnch.htm");
  Enter(u"txtBranchCode", u"JB");
  Click(u"lnkGo");
  EXPECT_EQ(LastBox(), u"Record not found.");
  Enter(u"txtDescription", u"Johor Bahru");
  Enter(u"txtAddress", u"Menara Lima");
  Enter(u"txtAddress3", u"Jalan Enam");
  Enter(u"txtPostalCode", u"79000");
  E(u"txtPostalCode")->FireEvent(u"onblur");
  EXPECT_EQ(E(u"lblCity")->InnerText(), u"NUSAJAYA, JOHOR");
  Enter(u"txtPhone", u"07-1000");
  Enter(u"txtFax", u"07-1001");
  Enter(u"txtGLPrefix", u"JB");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  auto record = store->Record(u"Branch", u"JB");
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)[2], u"Menara Lima\r\nJalan Enam");

  // Read again after a reset: the label from the stored postal code; the agent page lists it.
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  E(u"lblCity")->SetInnerText(u"-");
  Enter(u"txtBranchCode", u"JB");
  Click(u"lnkGo");
  EXPECT_EQ(E(u"txtAddress2")->Value(), u"Jalan Enam");
  EXPECT_EQ(E(u"lblCity")->InnerText(), u"NUSAJAYA, JOHOR");
  Command(u"cmdBackBttn");
  Open(u"optAgent");
  std::vector<BStr> branches;
  for (const auto& o : E(u"cboBranch")->Options()) branches.push_back(o->Value() + u"=" + o->InnerText());
  EXPECT_EQ(branches, (std::vector<BStr>{u"JB=Johor Bahru", u"KL=Kuala Lumpur", u"PG=Penang"}));
}

// The record pages: a class, a designation, a postcode, then a mortgagee whose town and state
// come from that postcode.
TEST_F(CodeMasterEndToEnd, TheRecordPagesCreateAClassADesignationAPostcodeAndAMortgagee) {
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  Open(u"optClass");
  ASSERT_EQ(fe->CurrentPage(), u"CDMClass.htm");
  EXPECT_EQ(E(u"cboClsGrpCode")->Options().size(), 3u);
  Enter(u"txtClsCode", u"pc09");
  Enter(u"txtClsDescription", u"private car (classic)");
  dom::user::Choose(E(u"cboClsGrpCode"), u"PC");
  dom::user::Choose(E(u"cboGLClsGrpCode"), u"GL1");
  Enter(u"txtMinPolPrem", u"1250.5");
  Enter(u"txtCommPercent", u"10");
  Enter(u"txtMinEndtPrem", u"25");
  Click(u"chkHasFleet");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  auto record = store->Record(u"Class", u"PC09");
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, (std::vector<std::u16string>{(*record)[0], u"PRIVATE CAR (CLASSIC)", u"PC", u"GL1", u"1,250.50",
                                                  u"25.00", u"10", u"True"}));
  EXPECT_EQ(E(u"txtMinPolPrem")->Value(), u"1,250.50");  // read back
  // The class search lists it; delete sends the stamp as read.
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(LastBox(), u"Record has been deleted successfully.");
  EXPECT_FALSE(store->Record(u"Class", u"PC09"));
  Command(u"cmdBackBttn");

  Open(u"optDesignation");
  ASSERT_EQ(fe->CurrentPage(), u"CDMDesig.htm");
  Enter(u"txtDesCode", u"acc");
  Enter(u"txtDesDesc", u"accountant");
  Enter(u"txtDesType", u"s");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  EXPECT_EQ((*store->Record(u"Designation", u"ACC"))[1], u"ACCOUNTANT");
  Command(u"cmdBackBttn");

  Open(u"optPostal");
  ASSERT_EQ(fe->CurrentPage(), u"CDMPost.htm");
  Enter(u"txtPosCode", u"40000");
  Click(u"lnkGoBttn");
  EXPECT_EQ(LastBox(), u"Record not found.");
  Enter(u"txtPosDesc", u"shah alam");
  Enter(u"txtPosCity", u"shah alam");
  dom::user::Choose(E(u"cboPosState"), u"10");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  Command(u"cmdBackBttn");

  Open(u"optMortgagee");
  ASSERT_EQ(fe->CurrentPage(), u"CDMMortg.htm");
  Enter(u"txtMortCode", u"hlb");
  Enter(u"txtMortName", u"hong leong bank");
  Enter(u"txtMortAdd", u"menara hong leong");
  Enter(u"txtMortAdd3", u"jalan 1");
  Enter(u"txtMortPost", u"40000");
  EXPECT_EQ(E(u"txtMortTown")->Value(), u"SHAH ALAM");
  EXPECT_EQ(E(u"cboMortState")->Value(), u"10");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  EXPECT_EQ(*store->Record(u"Mortgagee", u"HLB"),
            (std::vector<std::u16string>{(*store->Record(u"Mortgagee", u"HLB"))[0], u"HONG LEONG BANK",
                                         u"MENARA HONG LEONG\r\nJALAN 1", u"40000", u"SHAH ALAM", u"10"}));
  // Read back: the lines split again, and Back finds nothing to save.
  EXPECT_EQ(E(u"txtMortAdd2")->Value(), u"JALAN 1");
  ui->ClearTranscript();
  Command(u"cmdBackBttn");
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(fe->CurrentPage(), u"CDMMain.htm");
}

TEST_F(CodeMasterEndToEnd, ABankIsCreatedChangedAndMarkedDeleted) {
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  Open(u"optCCIssuingBank");
  ASSERT_EQ(fe->CurrentPage(), u"CDMCCIssuingBank.htm");
  Enter(u"txtDesc", u"rhb bank");
  ui->Answer(ui::IDOK);
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been saved successfully.");
  EXPECT_EQ(E(u"txtCode")->Value(), u"B001");
  ASSERT_TRUE(banks->Bank(u"B001"));
  EXPECT_EQ(banks->Bank(u"B001")->description, u"RHB BANK");

  // Chosen through the search, changed, then marked deleted.
  fe->AnswerDialogWith(u"dlgSrch.htm", frontend::ChooseRowScript(u"B001"));
  Click(u"lnkSearchBttn");
  EXPECT_TRUE(fe->CommandButton(u"cmdDeleteBttn")->enabled);
  Enter(u"txtDesc", u"rhb bank berhad");
  ui->Answer(ui::IDOK);
  Command(u"cmdSaveBttn");
  EXPECT_EQ(banks->Bank(u"B001")->description, u"RHB BANK BERHAD");
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(LastBox(), u"Record has been deleted successfully.");
  EXPECT_EQ(banks->Bank(u"B001")->deleted, u"1");
  EXPECT_EQ(E(u"txtDeleted")->Value(), u"Yes");
  // Deleting it again: deleted before.
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(LastBox(), u"Code has been deleted before. Unable to perform delete action.");
  EXPECT_FALSE(fe->CommandButton(u"cmdSaveBttn")->enabled);
  Command(u"cmdBackBttn");
  EXPECT_EQ(fe->CurrentPage(), u"CDMMain.htm");
}

// The grid pages: an extended cover's rate rows added, saved and removed; a short-period list
// edited and saved through Back's question.
TEST_F(CodeMasterEndToEnd, TheGridPagesEditDetailRowsAgainstTheStandIn) {
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  Open(u"optMotorExtendedCover");
  ASSERT_EQ(fe->CurrentPage(), u"CDMCGrp.htm");
  EXPECT_EQ(fe->Title(), u"Code Master Maintenance : Motor Extended Cover");
  Enter(u"txtVarCode", u"ws");
  Click(u"lnkGoBttn");
  EXPECT_EQ(E(u"txtVarDesc")->Value(), u"WINDSCREEN");
  ASSERT_TRUE(E(u"Row1"));
  Click(u"lnkAdd");
  auto row2 = E(u"Row2");
  ASSERT_TRUE(row2);
  dom::user::Choose(row2->All(u"CMClassCode"), u"CV01");
  dom::user::Choose(row2->All(u"CMCoverCode"), u"TP");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been saved successfully.");
  auto record = store->Record(u"MotorExtendedCover", u"WS");
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)[3], u"PC01\uFFFDCV01");
  EXPECT_EQ((*record)[4], u"CO\uFFFDTP");
  // Both rows removed and saved: no detail rows stored.
  for (int i = 0; i < 2; ++i) {
    Click(u"Row1");
    ui->Answer(ui::IDOK);
    Click(u"lnkDelete");
  }
  Command(u"cmdSaveBttn");
  EXPECT_EQ((*store->Record(u"MotorExtendedCover", u"WS"))[3], u"");
  // A stale save: the record deleted meanwhile.
  ASSERT_EQ(store->Run(peers::CodeTableOperation::Delete, u"MotorExtendedCover", u"WS\uFFFBWS").error, 0);
  Enter(u"txtVarDesc", u"WINDSCREEN COVER");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been updated by another user since last read.\nPlease reload to continue.");
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  Command(u"cmdBackBttn");

  Open(u"optShortPeriod");
  ASSERT_EQ(fe->CurrentPage(), u"CDMShrtP.htm");
  dom::user::Choose(E(u"cboClsTypeCode"), u"P");
  Click(u"lnkGoBttn");
  ASSERT_TRUE(E(u"Row2"));
  Click(u"Row2");
  ui->Answer(ui::IDOK);
  Click(u"lnkDelete");
  ui->ClearTranscript();
  ui->Answer(ui::IDYES);
  Command(u"cmdBackBttn");
  EXPECT_EQ(ui->Transcript().at(0).text, u"Do you want to save the changes made to 'Short Period'?");
  EXPECT_EQ(fe->CurrentPage(), u"CDMMain.htm");
  EXPECT_EQ(*store->Record(u"ShortPeriod", u"P"), (std::vector<std::u16string>{u"", u"1", u"M", u"25"}));
  // All rows removed: stored without detail rows.
  Open(u"optShortPeriod");
  dom::user::Choose(E(u"cboClsTypeCode"), u"P");
  Click(u"lnkGoBttn");
  Click(u"Row1");
  ui->Answer(ui::IDOK);
  Click(u"lnkDelete");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been saved successfully.");
  EXPECT_EQ(*store->Record(u"ShortPeriod", u"P"), (std::vector<std::u16string>{u"", u"", u"", u""}));
}

// A state saved on the grid-table page is in the cover-note screen's state list.
TEST_F(CodeMasterEndToEnd, AStateSavedIsInTheCoverNoteScreensStateList) {
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  Open(u"optState");
  ASSERT_EQ(fe->CurrentPage(), u"CDMCGrp.htm");
  EXPECT_EQ(E(u"cboVarSelect")->Options().size(), 2u);  // the regions
  Enter(u"txtVarCode", u"13");
  Enter(u"txtVarDesc", u"sarawak");
  dom::user::Choose(E(u"cboVarSelect"), u"E1");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  EXPECT_EQ(E(u"txtVarDesc")->Value(), u"SARAWAK");
  std::u16string list;
  ASSERT_EQ(Call(u"DazoRodazaded.Find.Browse", u"3", list), 0);
  EXPECT_NE(list.find(u"13\uFFFESARAWAK"), std::u16string::npos);
  EXPECT_EQ(list.find(u"E1"), std::u16string::npos);  // the list is code and description
  EXPECT_EQ((*store->Record(u"State", u"13"))[2], u"E1");
}

// A vehicle model created on its page is the one the cover-note screen's model search and model
// check find next (the Vehicle tab's own search of it: covernote_e2e_tests).
TEST_F(CodeMasterEndToEnd, AVehicleModelSavedIsFoundByTheCoverNoteModelSearch) {
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  Open(u"optVehicleModel");
  ASSERT_EQ(fe->CurrentPage(), u"CDMVhMdl.htm");
  EXPECT_EQ(E(u"cboVehMake")->Options().size(), 3u);
  Enter(u"txtVehModelCode", u"PERALZA");
  Click(u"lnkGo");
  EXPECT_EQ(LastBox(), u"Record not found.");
  Enter(u"txtDescription", u"ALZA 1.5");
  dom::user::Choose(E(u"cboVehMake"), u"PER");
  dom::user::Choose(E(u"cboVehBody"), u"MPV");
  dom::user::Choose(E(u"cboVehUOM"), u"CC");
  Enter(u"txtCapacity", u"1495");
  Enter(u"txtSeating", u"7");
  Enter(u"txtEstimatedValue", u"78000");
  // The PIAM make lists its models.
  dom::user::Choose(E(u"cboPIAMMake"), u"PM02");
  fe->Settle();
  ASSERT_EQ(E(u"cboPIAMModel")->Options().size(), 1u);
  dom::user::Choose(E(u"cboPIAMModel"), u"PM0201");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  auto record = store->Record(u"VehicleModel", u"PERALZA");
  ASSERT_TRUE(record);
  EXPECT_EQ(std::vector<std::u16string>(record->begin() + 1, record->end()),
            (std::vector<std::u16string>{u"ALZA 1.5", u"PER", u"MPV", u"1495", u"CC", u"7", u"78000", u"0", u"0", u"PM02",
                                         u"PM0201"}));

  // The cover-note screen's search of the make, by a part of the model's name, and its check.
  const std::u16string F(1, u'\uFFFE');
  std::u16string models;
  ASSERT_EQ(Call(u"Cavrel.Find.FindVehicleModel", u"PER\uFFFBalza", models), 0);
  EXPECT_EQ(models, u"PERALZA" + F + u"ALZA 1.5" + F + u"1495" + F + u"CC" + F + u"MPV" + F + u"7");
  std::u16string checked;
  ASSERT_EQ(Call(u"DazoRodazaded.Validation.VehicleModel", u"Alza 1.5", checked), 0);
  EXPECT_EQ(checked, u"PER" + F + models);

  // Found again on its page by the description, shown as stored.
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  Enter(u"txtDescription", u"alza");
  Click(u"lnkSelect");
  EXPECT_EQ(E(u"txtVehModelCode")->Value(), u"PERALZA");
  EXPECT_EQ(E(u"txtEstimatedValue")->Value(), u"78,000.00");
  EXPECT_EQ(E(u"cboPIAMModel")->Value(), u"PM0201");
}

// The class-group, region and state tables on the grid-table page against the stand-in: a code
// read, a search whose one row is read at once and one whose several rows go to the dialog with the
// table's mode, a new record, a save the server refuses as stale, a delete, and a delete that
// raises.
TEST_F(CodeMasterEndToEnd, EachGridTableReadsSearchesSavesAndDeletes) {
  struct Case {
    std::u16string option, table, title;
    std::u16string readCode, readDescription;
    std::u16string onePrefix, oneCode;
    std::u16string severalPrefix, mode, chosen, chosenDescription;
    std::u16string newCode, newDescription, newSelection, storedDescription;
    std::u16string deletedCode;
  };
  const Case cases[] = {
      {u"optClassGroup", u"ClassGroup", u"Class Group", u"pc", u"PRIVATE CAR", u"C", u"CV", u"", u"SearchClsGrpCode", u"MC",
       u"MOTORCYCLE", u"GV", u"Goods Vehicle", u"C", u"Goods Vehicle", u"CV"},
      {u"optRegion", u"Region", u"Region", u"w1", u"PENINSULAR", u"E", u"E1", u"", u"SearchRegionCode", u"W1", u"PENINSULAR",
       u"N1", u"northern", u"W", u"NORTHERN", u"E1"},
      {u"optState", u"State", u"State", u"10", u"SELANGOR", u"07", u"07", u"1", u"SearchStateCode", u"14",
       u"WILAYAH PERSEKUTUAN", u"13", u"sarawak", u"W1", u"SARAWAK", u"01"},
  };
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.table));
    Open(c.option);
    ASSERT_EQ(fe->CurrentPage(), u"CDMCGrp.htm");
    EXPECT_EQ(fe->Title(), u"Code Master Maintenance : " + c.title);
    // Read.
    Enter(u"txtVarCode", c.readCode);
    Click(u"lnkGoBttn");
    EXPECT_EQ(E(u"txtVarDesc")->Value(), c.readDescription);
    EXPECT_TRUE(fe->CommandButton(u"cmdDeleteBttn")->enabled);
    // One row found: read at once, no dialog.
    const std::size_t dialogs = fe->Dialogs().size();
    Enter(u"txtVarCode", c.onePrefix);
    Click(u"lnkSearchBttn");
    EXPECT_EQ(fe->Dialogs().size(), dialogs);
    EXPECT_EQ(E(u"txtVarCode")->Value(), c.oneCode);
    // Several rows: the dialog in the table's mode, a row chosen.
    fe->AnswerDialogWith(u"dlgSrch.htm", frontend::ChooseRowScript(c.chosen));
    Enter(u"txtVarCode", c.severalPrefix);
    Click(u"lnkSearchBttn");
    ASSERT_EQ(fe->Dialogs().size(), dialogs + 1);
    EXPECT_EQ(fe->Dialogs().back().argument.ToBStr(), c.mode);
    EXPECT_EQ(E(u"txtVarCode")->Value(), c.chosen);
    EXPECT_EQ(E(u"txtVarDesc")->Value(), c.chosenDescription);
    // A new record.
    ui->Answer(ui::IDOK);
    Command(u"cmdResetBttn");
    Enter(u"txtVarCode", c.newCode);
    Enter(u"txtVarDesc", c.newDescription);
    dom::user::Choose(E(u"cboVarSelect"), c.newSelection);
    Command(u"cmdSaveBttn");
    EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
    auto record = store->Record(c.table, c.newCode);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[1], c.storedDescription);
    EXPECT_EQ((*record)[2], c.newSelection);
    // Saving the same code again as new is refused: the code is taken.
    ui->Answer(ui::IDOK);
    Command(u"cmdResetBttn");
    Enter(u"txtVarCode", c.newCode);
    Enter(u"txtVarDesc", u"OTHER");
    dom::user::Choose(E(u"cboVarSelect"), c.newSelection);
    Command(u"cmdSaveBttn");
    EXPECT_EQ(LastBox(), u"Record has been updated by another user since last read.\nPlease reload to continue.");
    EXPECT_EQ((*store->Record(c.table, c.newCode))[1], c.storedDescription);
    // Read, then deleted by someone else meanwhile: the save is refused and recreates nothing.
    Click(u"lnkGoBttn");
    ASSERT_EQ(store->Run(peers::CodeTableOperation::Delete, c.table, c.newCode + u"\uFFFB").error, 0);
    Enter(u"txtVarDesc", u"CHANGED");
    Command(u"cmdSaveBttn");
    EXPECT_EQ(LastBox(), u"Record has been updated by another user since last read.\nPlease reload to continue.");
    EXPECT_FALSE(store->Record(c.table, c.newCode));
    // A delete.
    ui->Answer(ui::IDOK);
    Command(u"cmdResetBttn");
    Enter(u"txtVarCode", c.deletedCode);
    Click(u"lnkGoBttn");
    ui->Answer(ui::IDOK);
    Command(u"cmdDeleteBttn");
    EXPECT_EQ(LastBox(), u"Record has been deleted successfully.");
    EXPECT_FALSE(store->Record(c.table, c.deletedCode));
    EXPECT_EQ(E(u"txtVarCode")->Value(), u"");
    Command(u"cmdBackBttn");
    ASSERT_EQ(fe->CurrentPage(), u"CDMMain.htm");
  }
  // A delete that raises (no remote-call component): the error is shown and the status is "Done".
  Open(u"optRegion");
  Enter(u"txtVarCode", u"W1");
  Click(u"lnkGoBttn");
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  ui->ClearTranscript();
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  ClassRegistry::Instance().Register(client::ClientProxy::Class());
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_NE(ui->Transcript()[1].text.find(u"["), std::u16string::npos) << ToUtf8(ui->Transcript()[1].text);
  EXPECT_EQ(fe->MainWindow()->Status(), u"Done");
  EXPECT_TRUE(store->Record(u"Region", u"W1"));
}

// An agent the server holds shows its branch, source and general-ledger source chosen in the page's
// lists, goes back without a question and saves unchanged.
TEST_F(CodeMasterEndToEnd, AStoredAgentShowsItsListsChosenAndSavesUnchanged) {
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  for (const char16_t* code : {u"A0001", u"A0002"}) {
    SCOPED_TRACE(ToUtf8(code));
    Open(u"optAgent");
    Enter(u"txtAgentCode", code);
    Click(u"lnkGo");
    const peers::AgentRecord agent = *agents->Agent(code);
    EXPECT_EQ(E(u"txtAgentName")->Value(), agent.name);
    EXPECT_EQ(E(u"cboStatus")->Value(), agent.status);
    EXPECT_EQ(E(u"cboBranch")->Value(), agent.branch);
    EXPECT_EQ(E(u"cboSource")->Value(), agent.source);
    EXPECT_EQ(E(u"cboGLSource")->Value(), agent.glSource);
    ui->ClearTranscript();
    Command(u"cmdSaveBttn");
    EXPECT_EQ(LastBox(), u"Record has been saved successfully.");
    Command(u"cmdBackBttn");
    EXPECT_EQ(fe->CurrentPage(), u"CDMMain.htm");
    EXPECT_EQ(ui->Transcript().size(), 1u);
  }
}

// The extended covers' search (one row read at once, several through the dialog in its mode) and
// delete, and the short periods' new class type, stale save and delete, against the stand-in.
TEST_F(CodeMasterEndToEnd, TheDetailTablesSearchSaveStaleAndDelete) {
  ASSERT_TRUE(store->Put(u"MotorExtendedCover", {u"WX", {u"WINDSCREEN EXTRA", u"F", u"", u"", u"", u"", u"", u""}}));
  fe->Show(u"CDMMain.htm");
  fe->Settle();
  Open(u"optMotorExtendedCover");
  Enter(u"txtVarCode", u"WS");
  Click(u"lnkSearchBttn");
  EXPECT_TRUE(fe->Dialogs().empty());
  EXPECT_EQ(E(u"txtVarDesc")->Value(), u"WINDSCREEN");
  fe->AnswerDialogWith(u"dlgSrch.htm", frontend::ChooseRowScript(u"WX"));
  Enter(u"txtVarCode", u"W");
  Click(u"lnkSearchBttn");
  ASSERT_EQ(fe->Dialogs().size(), 1u);
  EXPECT_EQ(fe->Dialogs()[0].argument.ToBStr(), u"SearchMotorExt");
  EXPECT_EQ(E(u"txtVarDesc")->Value(), u"WINDSCREEN EXTRA");
  EXPECT_FALSE(fe->MainDocument()->GetElementById(u"Row1"));  // no detail rows
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(LastBox(), u"Record has been deleted successfully.");
  EXPECT_FALSE(store->Record(u"MotorExtendedCover", u"WX"));
  Command(u"cmdBackBttn");

  // A class type without rates: one row added and saved as new.
  Open(u"optShortPeriod");
  dom::user::Choose(E(u"cboClsTypeCode"), u"C");
  Click(u"lnkGoBttn");
  EXPECT_EQ(LastBox(), u"Record not found.");
  Click(u"lnkAdd");
  auto row = E(u"Row1");
  ASSERT_TRUE(row);
  dom::user::Enter(row->All(u"lblDuration"), u"6");
  dom::user::Choose(row->All(u"lblDuraUOM"), u"M");
  dom::user::Enter(row->All(u"lblRate"), u"70");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  EXPECT_EQ(*store->Record(u"ShortPeriod", u"C"), (std::vector<std::u16string>{u"", u"6", u"M", u"70"}));
  // Deleted by someone else meanwhile: the save is refused and brings nothing back.
  ASSERT_EQ(store->Run(peers::CodeTableOperation::Delete, u"ShortPeriod", u"C\uFFFB").error, 0);
  Click(u"lnkAdd");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Please select Duration UOM!");
  dom::user::Choose(E(u"Row2")->All(u"lblDuraUOM"), u"D");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been updated by another user since last read.\nPlease reload to continue.");
  EXPECT_FALSE(store->Record(u"ShortPeriod", u"C"));
  // The rates of another class type deleted.
  dom::user::Choose(E(u"cboClsTypeCode"), u"P");
  Click(u"lnkGoBttn");
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(LastBox(), u"Record has been deleted successfully.");
  EXPECT_FALSE(store->Record(u"ShortPeriod", u"P"));
  EXPECT_FALSE(fe->MainDocument()->GetElementById(u"Row1"));
}

}  // namespace
}  // namespace pelmar::codemaster
