#pragma once
// The code-master family's test kit: a workstation (the toolkit's PageServicesTest: scripted
// server, registry component, headless message boxes with an active window), the real Message
// class, the page classes registered in-process, the global dialogs class behind the front end's
// search dialog, the installation folders, and the headless front end with the family's page
// files. A test shows a page, acts as the user and reads the page, the buttons and the boxes:
//
//   OpenTable(u"Industry");
//   Enter(u"txtCode", u"I01");
//   Click(u"lnkGo");
//   EXPECT_EQ(Value(u"txtDescription"), u"MANUFACTURING");
#include <gtest/gtest.h>

#include <memory>

#include "client/message/message.h"
#include "frontend/dialogs.h"
#include "frontend/frontend.h"
#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/cdm_main.h"
#include "pages/codemaster/pages/code_table_page.h"
#include "pages/codemaster/pages/page_classes.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/testsupport/testsupport.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::codemaster::test {

inline constexpr char16_t kInstallationPath[] = u"C:\\Program Files\\Torvane\\Pelmar";
inline constexpr char16_t kUser[] = u"admin01";

// A user record of 20 fields, field 13 the role.
inline BStr UserRecord(const BStr& role, int fields = 20) {
  std::vector<BStr> f;
  for (int i = 0; i < fields; ++i) f.push_back(i == 13 ? role : u"F" + ToText(static_cast<long long>(i)));
  return JoinText(f, u"\uFFFE");
}

class CodeMasterTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    ThreadState<CodeMasterValues>::Reset();
    UseRealUtilityClasses();
    ui->SetActiveWindow(1);
    files::CreateInstallationFolders(kInstallationPath);
    auto registry = toolkit::CreateRegistryComponent();
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path",
                          kInstallationPath);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(toolkit::modStdUI::kUserIdKey), u"_CurrentUserID", kUser);
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    ClassRegistry::Instance().Register(services::clsGlbDlgs::Class());
    fe.AddPageFamily(u"codemaster");
    if (WithDialogPages()) fe.AddDialogPages();
    // The administrator may maintain the security parameters.
    server.Answer(u"DazoRodazaded.Maintenance.ReadUser", kUser, UserRecord(u"ADMIN"));
    server.Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1122",
                  u"1122\uFFFESECURITY PARAMETER ROLES\uFFFEADMIN");
  }
  void TearDown() override {
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    ClassRegistry::Instance().Unregister(services::clsGlbDlgs::Class().clsid);
    ThreadState<CodeMasterValues>::Reset();
    PageServicesTest::TearDown();
  }
  // Whether the search dialog is the front end's stand-in page (else the test's script answers).
  virtual bool WithDialogPages() const { return true; }

  CodeMasterValues& Values() { return modCodeMaster::Values(); }

  // ---- pages ----
  void ShowMenu() {
    fe.Show(u"CDMMain.htm");
    fe.Settle();
  }
  CDMMain& Menu() {
    auto page = std::dynamic_pointer_cast<CDMMain>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("CDMMain is not shown");
    return *page;
  }
  // A table page as the menu's Go leaves it: the page parameter, then the page.
  void OpenPage(const BStr& table, std::u16string_view page) {
    Values().CodeMasterPageParameter = u"CodeMaster;" + table;
    Values().CodeMasterInstallPath = kInstallationPath;
    fe.Show(page);
    fe.Settle();
  }
  void OpenTable(const BStr& table) { OpenPage(table, u"CDMShare.htm"); }
  CodeTablePage& Page() {
    auto page = std::dynamic_pointer_cast<CodeTablePage>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("no code-table page is shown");
    return *page;
  }

  // ---- the user ----
  dom::ElementPtr El(BStrView id) {
    auto e = fe.MainDocument()->GetElementById(id);
    EXPECT_TRUE(e) << ToUtf8(id);
    return e;
  }
  void Enter(BStrView id, BStrView text) { dom::user::Enter(El(id), text); }
  void Click(BStrView id) { dom::user::Click(El(id)); }
  void Key(BStrView id, int key) { dom::user::Key(El(id), key); }
  BStr Value(BStrView id) { return El(id)->Value(); }
  void Command(std::u16string_view id) {
    EXPECT_TRUE(fe.ChooseCommand(id)) << ToUtf8(id);
    fe.Settle();
  }
  // Save and Delete enabled, as the toolbar shows them.
  std::pair<bool, bool> SaveDelete() const {
    auto save = fe.CommandButton(u"cmdSaveBttn");
    auto del = fe.CommandButton(u"cmdDeleteBttn");
    return {save && save->enabled, del && del->enabled};
  }

  // ---- what the user saw ----
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  std::vector<BStr> BoxCaptions() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.caption);
    return texts;
  }
  // Calls made to the server since the last clear, AppID "|" input.
  std::vector<BStr>& Calls() { return server.calls; }
  void ClearSeen() {
    ui->ClearTranscript();
    fe.ClearTranscript();
    server.calls.clear();
  }

  static BStr Fields(std::initializer_list<BStr> fields) { return JoinText(std::vector<BStr>(fields), u"\uFFFE"); }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
};

}  // namespace pelmar::codemaster::test
