// The system-parameter pages against the insurer-server stand-in over loopback HTTP: the record
// page from no record to a stale save, one parameter changed by code (the office's switch to the
// banded report), and the security parameters, each read back from the stand-in's one store.
#include <filesystem>

#include "client/message/message.h"
#include "frontend/frontend.h"
#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/cdm_sys_pa.h"
#include "pages/codemaster/pages/page_classes.h"
#include "pages/codemaster/tests/loopback_fixture.h"
#include "pages/codemaster/system_parameter_record.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "peers/insurer/codemaster/sysparam_handlers.h"
#include "peers/insurer/codemaster/user_read_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/ui/headless.h"
#include "services/global_dialogs/glb_dlgs.h"
#include "services/security_rights/security.h"

namespace pelmar::codemaster {
namespace {

// Drives the system-parameter pages in a real front end against the fixture's HTTP server. Results
// are checked through the server's stores (parameters, state->record, codeTables), not only
// through what the page shows.
class SystemParameterEndToEnd : public testing::LoopbackFixture {
 protected:
  // Handler order matters: the global-dialog handlers come first because the front-end handlers
  // take their parameter store. The system-parameter handlers are given that same store, so the
  // pages and the global dialogs read one set of parameters.
  void SetUp() override {
    ProxyFixture::SetUp();
    RegisterClasses();
    auto dialogs = peers::InstallGlbDlgsHandlers(*server);
    auto frontEnd = peers::InstallFrontEndHandlers(*server, peers::FixtureFrontEndData(), dialogs->Parameters());
    peers::InstallCodeMasterHandlers(*server, frontEnd->codeTables);
    codeTables = frontEnd->codeTables;
    peers::InstallReadUserHandler(*server, frontEnd);
    peers::InstallToolkitHandlers(*server);
    parameters = dialogs->Parameters();
    state = peers::InstallSystemParameterHandlers(*server, parameters, frontEnd->agents);
    // The pages read the installation path from the registry, and the Temp folder beneath it is
    // created on the local disk so that files written under that path have a directory;
    // create_directories does nothing when it already exists.
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
  }
  // Logs in before any page loads, then builds a fresh front end with the code-master and dialog
  // pages on the main menu; Settle lets the load's pending work finish before the test acts.
  void Start(const std::u16string& user, const std::u16string& password) {
    LogIn(user, password);
    ui->SetActiveWindow(1);
    fe = std::make_unique<frontend::FrontEnd>();
    fe->AddPageFamily(u"codemaster");
    fe->AddDialogPages();
    fe->Show(u"CDMMain.htm");
    fe->Settle();
  }
  // An absent button also reads as not enabled, so a page lacking the command fails an EXPECT_TRUE
  // instead of crashing.
  bool Enabled(std::u16string_view id) const {
    auto b = fe->CommandButton(id);
    return b && b->enabled;
  }
  // Every field of the record page filled as a user does: each list its first option, each code
  // list the first code of its rows, each other box a text of its own.
  void FillRecordPage() {
    // Null when the current page is not the record page; the ASSERT then returns from this helper
    // only, and the test goes on.
    auto page = std::dynamic_pointer_cast<CDMSysPa>(fe->CurrentPageClass());
    ASSERT_TRUE(page);
    const auto& items = SystemParameterItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Each failure inside this iteration names the field it happened on.
      SCOPED_TRACE(ToUtf8(items[i].field));
      auto element = E(items[i].field);
      if (items[i].kind == ParameterFieldKind::List) {
        auto options = element->Options();
        if (options.empty()) continue;  // the series lists when the stand-in has no stock
        dom::user::Choose(element, options[0]->Value());
      } else if (items[i].kind == ParameterFieldKind::CodeList) {
        const auto& rows = page->Rows(items[i].codes);
        ASSERT_FALSE(rows.empty());
        Enter(items[i].field, rows[0].substr(0, rows[0].find(u'\uFFFE')));
      } else if (items[i].field == u"txtPostalCode") {
        Enter(items[i].field, u"50450");
      } else {
        // The text carries the item's index, so item 38 (txtDisplayDays) is saved as "V38" and can
        // be found by position in the split record.
        Enter(items[i].field, u"V" + ToText(static_cast<long long>(i)));
      }
    }
    // Change handlers run here, before the caller checks whether Save is enabled.
    fe->Settle();
  }

  std::shared_ptr<peers::SystemParameterStore> parameters;
  std::shared_ptr<peers::SystemParameterState> state;
  std::shared_ptr<peers::CodeTableStore> codeTables;
};

TEST_F(SystemParameterEndToEnd, TheRecordFromNoneToAStaleSave) {
  Start(u"clerk01", u"Clerk001");
  Open(u"optSystemParameter");
  ASSERT_EQ(fe->CurrentPage(), u"CDMSysPa.htm");
  // With no record on the server, the page reports it and leaves Save disabled until something is
  // edited.
  EXPECT_EQ(LastBox(), u"Record not found.");
  EXPECT_FALSE(Enabled(u"cmdSaveBttn"));
  FillRecordPage();
  EXPECT_TRUE(Enabled(u"cmdSaveBttn")) << "the user's edits enable Save";
  // Cleared so that LastBox reports the save's box and not an earlier one.
  ui->ClearTranscript();
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  // Split yields kSystemParameterItems items in SystemParameterItems order, so index 38 is
  // txtDisplayDays and index 21 is the postal code.
  const std::u16string first = state->record->Record();
  ASSERT_FALSE(first.empty());
  SystemParameterRecord kept = SplitSystemParameterRecord(first);
  ASSERT_EQ(kept.items.size(), kSystemParameterItems);
  EXPECT_EQ(kept.items[38], u"V38");
  EXPECT_EQ(kept.items[21], u"50450");

  // Saved again with the stamp the first save returned.
  Enter(u"txtDisplayDays", u"14");
  // The first save created the record and this one updates it, hence "saved" rather than
  // "generated".
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been saved successfully.");
  EXPECT_EQ(SplitSystemParameterRecord(state->record->Record()).items[38], u"14");

  // A second page, opened after that save, saves in between: this one is refused, Save
  // disabled, its values kept.
  {
    // A second front end in the same process, opened after the save of 14, holds the newer stamp.
    // Its save of 30 succeeds and moves the server's stamp past the one the test's own page still
    // holds.
    frontend::FrontEnd other;
    other.AddPageFamily(u"codemaster");
    other.AddDialogPages();
    other.Show(u"CDMMain.htm");
    other.Settle();
    auto element = [&other](std::u16string_view id) { return other.MainDocument()->GetElementById(id); };
    dom::user::Click(element(u"optSystemParameter"));
    other.Settle();
    dom::user::Click(element(u"btnGo"));
    other.Settle();
    ASSERT_EQ(other.CurrentPage(), u"CDMSysPa.htm");
    EXPECT_EQ(element(u"txtDisplayDays")->Value(), u"14");
    dom::user::Enter(element(u"txtDisplayDays"), u"30");
    ui->ClearTranscript();
    // True only when the command was found and chosen on that page.
    EXPECT_TRUE(other.ChooseCommand(u"cmdSaveBttn"));
    other.Settle();
    EXPECT_EQ(LastBox(), u"Record has been saved successfully.");
  }
  EXPECT_EQ(SplitSystemParameterRecord(state->record->Record()).items[38], u"30");
  // Kept to prove that the refused save leaves the stored record byte for byte as the other page
  // left it.
  const std::u16string theirs = state->record->Record();
  Enter(u"txtDisplayDays", u"21");
  Command(u"cmdSaveBttn");
  // 56 is exactly the length of the sentence; any further text in the box is not compared.
  EXPECT_EQ(LastBox().substr(0, 56), u"Record has been updated by another user since last read.");
  EXPECT_FALSE(Enabled(u"cmdSaveBttn"));
  EXPECT_EQ(E(u"txtDisplayDays")->Value(), u"21");
  EXPECT_EQ(state->record->Record(), theirs);

  // Reload shows the other save; an edit saves over it.
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  EXPECT_EQ(E(u"txtDisplayDays")->Value(), u"30");
  Enter(u"txtDisplayDays", u"21");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been saved successfully.");
  EXPECT_EQ(SplitSystemParameterRecord(state->record->Record()).items[38], u"21");
  // Back returns to the menu with the option that was used still checked.
  Command(u"cmdBackBttn");
  EXPECT_EQ(fe->CurrentPage(), u"CDMMain.htm");
  EXPECT_TRUE(E(u"optSystemParameter")->Checked());
}

// Each FailNext makes the next call with that key fail with code 99. Together they leave the four
// lists checked below empty and the extended-cover rows empty.
TEST_F(SystemParameterEndToEnd, ListsTheServerCannotReadLeaveTheRecordUnsaved) {
  codeTables->FailNext(u"Cavrel.Find.Browse:6\uFFFBPC", 99);
  codeTables->FailNext(u"DazoRodazaded.Find.Browse:7", 99);
  codeTables->FailNext(u"DazoRodazaded.Maintenance.BrowseDesignation", 99);
  codeTables->FailNext(u"Cavrel.Maintenance.BrowseMotorExtendedCover", 99);
  Start(u"clerk01", u"Clerk001");
  Open(u"optSystemParameter");
  ASSERT_EQ(fe->CurrentPage(), u"CDMSysPa.htm");
  for (auto id : {u"cboPrivateUse", u"cboBusinessUse", u"cboSecDevice", u"cboDesignation"})
    EXPECT_TRUE(E(id)->Options().empty()) << ToUtf8(id);
  // The industry list is read by a call that was not failed, so it still fills; the failures touch
  // only their own lists.
  EXPECT_FALSE(E(u"cboIndustry")->Options().empty());
  // Without the extended covers a single code is refused, several pass.
  auto page = std::dynamic_pointer_cast<CDMSysPa>(fe->CurrentPageClass());
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->Rows(CodeRows::ExtCover).empty());
  ui->ClearTranscript();
  Enter(u"txtAllRiders", u"AR");
  // Clicking another box takes focus away, which runs the code box's check.
  Click(u"txtVehicleMake");
  EXPECT_EQ(LastBox(), u"Please ensure that valid codes are entered and separated by semicolons(;) only!");
  ui->ClearTranscript();
  Enter(u"txtAllRiders", u"AR;WS");
  Click(u"txtVehicleMake");
  EXPECT_TRUE(ui->Transcript().empty());
  // Every field the user can fill filled: the empty lists still refuse the save.
  const auto& items = SystemParameterItems();
  // The same fill as FillRecordPage, but it tolerates gaps: empty lists are skipped, and a code
  // list with no rows gets "A;B", which passes the check above as several codes.
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto element = E(items[i].field);
    if (items[i].kind == ParameterFieldKind::List) {
      auto options = element->Options();
      if (!options.empty()) dom::user::Choose(element, options[0]->Value());
    } else if (items[i].kind == ParameterFieldKind::CodeList) {
      const auto& rows = page->Rows(items[i].codes);
      Enter(items[i].field, rows.empty() ? std::u16string(u"A;B") : rows[0].substr(0, rows[0].find(u'\uFFFE')));
    } else {
      Enter(items[i].field, u"V" + ToText(static_cast<long long>(i)));
    }
  }
  fe->Settle();
  ui->ClearTranscript();
  // The unchosen lists alone refuse the save, and nothing reaches the server's record.
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Data entry not complete!");
  EXPECT_TRUE(state->record->Record().empty());
}

TEST_F(SystemParameterEndToEnd, TheVehicleModelIsSearchedByPartOfItsName) {
  // Ten empty fields with the description inserted in front: eleven fields, the description first,
  // under code V001.
  peers::CodeTableRow model{u"V001", std::vector<std::u16string>(10)};
  model.fields.insert(model.fields.begin(), u"PROTON SAGA 1.3");
  ASSERT_TRUE(codeTables->Put(u"VehicleModel", model));
  Start(u"clerk01", u"Clerk001");
  Open(u"optSystemParameter");
  ASSERT_EQ(fe->CurrentPage(), u"CDMSysPa.htm");
  struct Case {
    const char16_t* typed;
    Variant answer;          // the dialog's
    const char16_t* model;   // txtVehicleModel afterwards
    std::size_t dialogs;     // dialogs opened by then
  };
  // A "True;code;description" answer puts the code in the box. "False" cancels and keeps the typed
  // text. For "NOPE" the dialog count stays at 2, so no dialog opens and its empty answer is never
  // used; the page shows "No record found." instead.
  const Case cases[] = {
      {u"saga", Variant(u"True;V001;PROTON SAGA 1.3"), u"V001", 1},
      {u"saga", Variant(u"False"), u"saga", 2},
      {u"NOPE", Variant(), u"NOPE", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    // The stand-in dialog page has read the rows from the search file by the time it is answered.
    std::size_t rowsShown = 0;
    // The handler replaces the previous one for dlgSrch.htm and checks the argument. call.window
    // can be null, so rowsShown stays 0 then; otherwise it is 1 when the dialog's body text
    // contains the model's description.
    fe->AnswerDialogWith(u"dlgSrch.htm", [&](const frontend::DialogCall& call) {
      EXPECT_EQ(call.argument.ToBStr(), u"SearchVehicleModel");
      if (call.window) rowsShown = call.window->GetDocument()->Body()->InnerText().find(u"PROTON SAGA 1.3") != std::u16string::npos;
      return c.answer;
    });
    Enter(u"txtVehicleModel", c.typed);
    ui->ClearTranscript();
    Click(u"lnkVehModelSelect");
    EXPECT_EQ(E(u"txtVehicleModel")->Value(), c.model);
    EXPECT_EQ(fe->Dialogs().size(), c.dialogs);
    if (c.answer.IsEmpty()) {
      EXPECT_EQ(LastBox(), u"No record found.");
    } else {
      EXPECT_TRUE(ui->Transcript().empty());
      EXPECT_EQ(rowsShown, 1u);
    }
  }
}

TEST_F(SystemParameterEndToEnd, TheAdministratorSwitchesTheOfficeToTheBandedReport) {
  Start(u"clerk01", u"Clerk001");
  // Set after login and before the page opens, so the page reads 0.
  parameters->SetValue(u"1047", u"0");
  Open(u"optSysParam");
  ASSERT_EQ(fe->CurrentPage(), u"CDMSysParamNew.htm");
  Enter(u"txtCode", u"1047");
  Click(u"lnkSearchBttn");
  // A search with a single match fills the fields directly, with the stamp the store gave the
  // parameter.
  EXPECT_TRUE(fe->Dialogs().empty()) << "one parameter found is read at once";
  EXPECT_EQ(E(u"txtValue")->Value(), u"0");
  EXPECT_EQ(E(u"txtTimestamp")->Value(), peers::kFixtureParameterStamp);
  Enter(u"txtValue", u"1");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been saved successfully.");
  EXPECT_EQ(parameters->Find(u"1047")->value, u"1");
  // The save replaces the fixture's stamp with a new one, and the page shows the stamp the store
  // now holds.
  EXPECT_EQ(E(u"txtTimestamp")->Value(), parameters->Find(u"1047")->stamp);
  EXPECT_NE(E(u"txtTimestamp")->Value(), peers::kFixtureParameterStamp);
  // The front end's parameter list and the global dialogs read the same store.
  std::u16string value;
  // Calls the server by key, bypassing the pages: it returns 0 and the value just saved.
  EXPECT_EQ(Call(u"DazoRodazaded.Find.FindSystemParameter", u"1047", value), 0);
  EXPECT_EQ(value, u"1");
}

TEST_F(SystemParameterEndToEnd, AUserWithoutTheRoleCannotChangeASecurityParameter) {
  Start(u"agent01", u"Secret01");
  // This user lacks the role, so the security page's option is disabled on the menu.
  EXPECT_TRUE(E(u"optSysParamSec")->Disabled());
  Open(u"optSysParam");
  Enter(u"txtCode", u"1111");
  Click(u"lnkSearchBttn");
  EXPECT_TRUE(Enabled(u"cmdSaveBttn"));
  // 1115 typed over the parameter loaded: not sent, Update disabled.
  Enter(u"txtCode", u"1115");
  Enter(u"txtValue", u"1");
  Command(u"cmdSaveBttn");
  // Save ends up disabled, and the store still holds 6 for 1115.
  EXPECT_FALSE(Enabled(u"cmdSaveBttn"));
  EXPECT_EQ(parameters->Find(u"1115")->value, u"6");
  // Asked directly, the stand-in refuses the user too.
  std::u16string answer;
  EXPECT_EQ(Call(u"DazoRodazaded.Maintenance.UpdateSystemParameter", u"1115\uFFFB1", answer), peers::kSecurityRefused);
  EXPECT_EQ(parameters->Find(u"1115")->value, u"6");
  // Nor can the user add his role to 1122, the roles that may change them.
  Enter(u"txtCode", u"1122");
  Click(u"lnkSearchBttn");
  // Loading 1122 itself leaves Save disabled for this user.
  EXPECT_FALSE(Enabled(u"cmdSaveBttn"));
  EXPECT_EQ(Call(u"DazoRodazaded.Maintenance.UpdateSystemParameter", u"1122\uFFFBADMIN;AGENT", answer),
            peers::kSecurityRefused);
  EXPECT_EQ(parameters->Find(u"1122")->value, u"ADMIN");
}

TEST_F(SystemParameterEndToEnd, TheSecurityParametersAreChangedTogether) {
  Start(u"clerk01", u"Clerk001");
  Open(u"optSysParamSec");
  ASSERT_EQ(fe->CurrentPage(), u"CDMSysParamSec.htm");
  // 1112 is shown as label text, not in an editable box, and the save leaves it at 20.
  EXPECT_EQ(E(u"lblMaxPswd")->InnerText(), u"20");
  EXPECT_EQ(E(u"txtMinPswdLen")->Value(), u"6");
  EXPECT_EQ(E(u"txtUserIDInactivity")->Value(), u"90");
  Enter(u"txtMinPswdLen", u"8");
  Enter(u"txtPswdExpiry", u"60");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(LastBox(), u"Record has been saved successfully.");
  // One save writes both changed boxes: txtMinPswdLen to 1115 and txtPswdExpiry to 1119.
  EXPECT_EQ(parameters->Find(u"1115")->value, u"8");
  EXPECT_EQ(parameters->Find(u"1119")->value, u"60");
  EXPECT_EQ(parameters->Find(u"1112")->value, u"20");
  EXPECT_EQ(E(u"txtMinPswdLen")->Value(), u"8");
}

}  // namespace
}  // namespace pelmar::codemaster
