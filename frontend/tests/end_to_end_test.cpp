// The front end over the insurer-server stand-in on loopback HTTP, through the real front-end
// service objects: the stand-in dialog pages searching through the global dialogs' back ends, and
// the menu built from the user's rights.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/login/user_login.h"
#include "client/message/message.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/uiutility/formatting.h"
#include "frontend/dialogs.h"
#include "frontend/frontend.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/login_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/ui/forms.h"
#include "platform/ui/headless.h"
#include "platform/ui/headless_forms.h"
#include "services/common_functions/com_func.h"
#include "services/global_dialogs/glb_dlgs.h"
#include "services/security_rights/security.h"

namespace pelmar::frontend {
namespace {

using client::testing::kFld;
using client::testing::kRec;
using registry::Root;
// Joins the parts of a dialog argument, as in "title, agent code, user" or "VerifyPassword, user".
const std::u16string kItem(u"\uFFFD");

// A page of the system that opens the dialogs as the pages do and puts what they answer into its
// fields.
class SearchingPage : public AutomationObject, public dom::PageClass {
 public:
  void Attach(const dom::WindowPtr& window) override {
    PageClass::Attach(window);
    GetDocument()->Bind(u"cmdSearchCoverNote_onclick", [this] {
      // The argument gives the dialog its caption, the agent code and the user. Whatever the
      // dialog answers is written as text into the field, so an empty answer empties it.
      Variant answer = BaseWindow()->ShowModalDialog(
          u"dlgEnq.htm", Variant(u"CoverNote Enquiry" + kItem + u"AG001" + kItem + u"agent01"),
          u"status=no; dialogwidth=700px; dialogheight=380px; help: no; resizable: no; center: yes';");
      GetDocument()->GetElementById(u"txtCoverNoteNumber")->SetValue(answer.ToBStr());
    });
    GetDocument()->Bind(u"cmdSearchMortgagee_onclick", [this] {
      ObjectPtr com = CreateObject(u"PelmarUIComClass.ComFuncClass");
      // The list must be cached before the dialog opens, since the dialog reads it while loading.
      // Codes and names are joined by `kFld`, and rows by `kRec`.
      Invoke(com, u"CacheDialogData",
             {Variant(u""), Variant(u"M001" + kFld + u"MAYBANK" + kRec + u"M002" + kFld + u"PUBLIC BANK")});
      Variant answer = BaseWindow()->ShowModalDialog(
          u"dlgSrch.htm", Variant(u"SearchMortgagee"),
          u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';");
      auto items = SplitText(answer.ToBStr(), u";");
      // The answer is "True;code;name". The field is set only when the first item is "True" and a
      // code follows it.
      if (items.size() > 1 && items[0] == u"True") GetDocument()->GetElementById(u"txtMortgagee")->SetValue(items[1]);
    });
  }
};

class FrontEndOverTheStandIn : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    // Every class registered here is remembered by its class id so `TearDown` can unregister it.
    for (const ClassInfo& info :
         {client::ClientProxy::Class(), client::UserLogin::Class(), client::MessageClass(), uiutility::Formatting::Class(),
          toolkit::RegistryComponentClass(), services::clsGlbDlgs::Class(), services::ComFuncClass::Class(),
          services::Security::Class()}) {
      ClassRegistry::Instance().Register(info);
      classes.push_back(info.clsid);
    }
    // The per-thread common-function values are reset both before and after each test, so no test
    // sees another's cached state.
    services::comfunc::CurrentThreadValues() = {};
    peers::InstallLoginHandlers(*server);
    peers::InstallGlbDlgsHandlers(*server);
    peers::InstallFrontEndHandlers(*server);
    Reg().SetDWord(Root::LocalMachine, client::kUiKey, client::kFullOnlineValue, 1);
    Reg().SetString(Root::LocalMachine, client::kPelmarKey, u"Installation Path", u"C:\\Pelmar");
    // The search dialog's data file lives in this directory, which the registry's installation
    // path points at.
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
    // Logging in before the front end is built gives the dialogs a session to search under that
    // user.
    LogIn(u"agent01", u"Secret01");

    fe = std::make_unique<FrontEnd>();
    fe->AddDialogPages();
    fe->AddPage(u"Search.htm",
                u"<body><input id=txtCoverNoteNumber><button id=cmdSearchCoverNote></button>"
                u"<input id=txtMortgagee><button id=cmdSearchMortgagee></button></body>",
                [] { return std::make_shared<SearchingPage>(); });
  }
  // The front end is released first, while the clock and headless UI members it may use are still
  // in scope.
  void TearDown() override {
    fe.reset();
    services::comfunc::CurrentThreadValues() = {};
    for (const Guid& clsid : classes) ClassRegistry::Instance().Unregister(clsid);
    ProxyFixture::TearDown();
  }
  dom::ElementPtr E(std::u16string_view id) { return fe->MainDocument()->GetElementById(id); }

  std::vector<Guid> classes;
  // The clock member is declared before `scopedClock` and `fe`, so it is built first and the front
  // end runs on it. The starting value is only a fixed start.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(45458.5);
  ScopedClock scopedClock{clock};
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  std::unique_ptr<FrontEnd> fe;
};

TEST_F(FrontEndOverTheStandIn, TheEnquiryDialogReturnsTheRowTheScriptChoseFromTheBackEnd) {
  fe->Show(u"Search.htm");
  std::vector<DialogRow> shown;
  fe->AnswerDialogWith(u"dlgEnq.htm", [&](const DialogCall& call) {
    auto dialog = DialogPage<EnquiryDialog>(call);
    EXPECT_TRUE(dialog->Rows().empty()) << "nothing found before the user searches";
    // Search kind "2" with a prefix of the number; four numbers match it, and one of them is
    // chosen.
    dialog->Search(u"2", u"A-00010");  // by cover-note number
    EXPECT_EQ(dialog->LastError(), u"0");
    shown = dialog->Rows();
    // With nothing found the answer stays empty, so the field check below fails instead of a row
    // lookup on an empty table.
    if (shown.empty()) return Variant();
    dialog->ChooseRow(dialog->FindRow(u"A-000102"));
    return Variant();
  });
  ASSERT_TRUE(dom::user::Click(E(u"cmdSearchCoverNote")));
  EXPECT_EQ(E(u"txtCoverNoteNumber")->Value(), u"A-000102");
  // Checked after the click, because `shown` is filled inside the answering callback while the
  // dialog runs.
  ASSERT_EQ(shown.size(), 4u);
  // The cover-note search's own layout: number, insured, period, vehicle, status.
  EXPECT_EQ(shown[1],
            (DialogRow{u"A-000101", u"SITI O'HARA", u"2024-01-01", u"2024-12-31", u"WXY1235", u"I"}));
  // The dialog's table shows the rows, and the search went to the server under the agent's code.
  ASSERT_EQ(fe->Dialogs().size(), 1u);
  EXPECT_EQ(fe->Dialogs()[0].window->GetDocument()->GetElementById(u"tblRows")->Rows().size(), 4u);
  EXPECT_EQ(server->Requests().back().appId, u"UlvoGIUWR.CoverNote.Browse");

  // The same through the ready-made script; a search that finds nothing answers nothing.
  fe->AnswerDialogWith(u"dlgEnq.htm", SearchAndChooseScript(u"2", u"A-000103", u"A-000103"));
  dom::user::Click(E(u"cmdSearchCoverNote"));
  EXPECT_EQ(E(u"txtCoverNoteNumber")->Value(), u"A-000103");
  fe->AnswerDialogWith(u"dlgEnq.htm", SearchAndChooseScript(u"2", u"Z-9", u"Z-9"));
  dom::user::Click(E(u"cmdSearchCoverNote"));
  // The ready-made script answers nothing when its search finds no rows, and the page writes that
  // empty answer into the field.
  EXPECT_EQ(E(u"txtCoverNoteNumber")->Value(), u"");
  EXPECT_TRUE(fe->Dialogs().back().answer.IsEmpty());
}

TEST_F(FrontEndOverTheStandIn, TheSearchDialogReadsTheRowsThePageWrote) {
  fe->Show(u"Search.htm");
  // The first row as well: the data file's byte-order mark is no part of its code.
  for (const auto& [code, answer] : {std::pair{u"M002", u"True;M002;PUBLIC BANK"}, {u"M001", u"True;M001;MAYBANK"}}) {
    fe->AnswerDialogWith(u"dlgSrch.htm", ChooseRowScript(code));
    ASSERT_TRUE(dom::user::Click(E(u"cmdSearchMortgagee")));
    EXPECT_EQ(E(u"txtMortgagee")->Value(), code);
    EXPECT_EQ(fe->Dialogs().back().answer.ToBStr(), answer);
    // The dialog deletes the file once it has read it, so a reopened dialog would find no list
    // unless it is cached again.
    EXPECT_FALSE(std::filesystem::exists(files::ToLocalPath(u"C:\\Pelmar\\Temp\\mySelect.txt")))
        << "the dialog consumed its data file";
  }
}

// A long list: every row is found and can be chosen, the table shows a screenful of them and
// brings others in as the user scrolls to them.
TEST_F(FrontEndOverTheStandIn, TheSearchDialogShowsALongListAScreenfulAtATime) {
  fe->Show(u"Search.htm");
  // Two and a half screens of rows, so scrolling reaches a full screen at the end that starts
  // mid-list.
  const int count = SearchDialog::kRowsShown * 2 + SearchDialog::kRowsShown / 2;
  auto code = [](int i) { return u"C" + ToText(static_cast<long long>(1000 + i)); };
  auto name = [](int i) { return u"NAME " + ToText(static_cast<long long>(i)); };
  std::u16string list;
  for (int i = 0; i < count; ++i) list += (i ? kRec : u"") + code(i) + kFld + name(i);
  struct Step {
    int scrollTo;  // -1: as the dialog opened
    int firstShown;
  };
  const int last = count - 1, screen = SearchDialog::kRowsShown;
  // Scrolling to a row already shown leaves the table as it is. A row below moves the first shown
  // row to it, but never past count - screen. For example, last - 10 gives count - screen, because
  // only ten rows lie beyond it.
  const std::vector<Step> steps = {
      {-1, 0},                       // the first screenful
      {screen - 1, 0},               // the last row of it: nothing moves
      {screen, screen},              // the next row: the table shows from it on
      {screen + 10, screen},         // shown already
      {last - 10, count - screen},   // near the end: the last screenful
      {screen / 2, screen / 2},      // back up
      {0, 0},
  };
  for (int chosen : {last, 0, screen + 7}) {
    // The file is written again on each pass because the dialog consumes it, and it is written
    // without a byte-order mark.
    files::WriteUnicodeText(files::ToLocalPath(u"C:\\Pelmar\\Temp\\mySelect.txt"), list, files::ByteOrderMark::Without);
    fe->AnswerDialogWith(u"dlgSrch.htm", [&](const DialogCall& call) {
      auto dialog = DialogPage<SearchDialog>(call);
      auto table = call.window->GetDocument()->GetElementById(u"tblRows");
      EXPECT_EQ(dialog->Rows().size(), static_cast<std::size_t>(count));
      EXPECT_EQ(dialog->Rows()[last], (DialogRow{code(last), name(last)}));
      for (const Step& step : steps) {
        if (step.scrollTo >= 0) dialog->ScrollTo(step.scrollTo);
        EXPECT_EQ(dialog->FirstShownRow(), step.firstShown) << "scrolled to " << step.scrollTo;
        auto rows = table->Rows();
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(screen));
        // A wrong row count stops the steps, so the cell reads below never index outside the
        // table.
        if (rows.size() != static_cast<std::size_t>(screen)) break;
        EXPECT_EQ(rows.front()->Cells()[0]->InnerText(), code(step.firstShown));
        EXPECT_EQ(rows.back()->Cells()[1]->InnerText(), name(step.firstShown + screen - 1));
      }
      for (int outside : {-1, count}) {
        try {
          dialog->ScrollTo(outside);
          ADD_FAILURE() << "scrolled to row " << outside;
        } catch (const ComError& e) {
          // Any row outside 0..count-1 is refused with error number 9.
          EXPECT_EQ(e.Number(), 9);
        }
      }
      // Choosing a row the user scrolls to: it is in the table when the dialog answers.
      dialog->ChooseRow(dialog->FindRow(code(chosen)));
      // Choosing a row brings it into the shown screenful before the dialog answers.
      EXPECT_GE(chosen, dialog->FirstShownRow());
      EXPECT_LT(chosen, dialog->FirstShownRow() + screen);
      return Variant();
    });
    Variant answer = fe->MainWindow()->ShowModalDialog(u"dlgSrch.htm", Variant(u"SearchIndustry"));
    EXPECT_EQ(answer.ToBStr(), u"True;" + code(chosen) + u";" + name(chosen));
  }
}

TEST_F(FrontEndOverTheStandIn, ThePaymentDetailsDialogReadsThePaymentTheEnquiryNames) {
  fe->Show(u"Search.htm");
  // The payment id is passed with a title before it, and then bare; both forms must find the same
  // payment.
  for (const std::u16string& argument : {u"Online Payment Details" + kItem + u"OP0001", std::u16string(u"OP0001")}) {
    fe->AnswerDialogWith(u"dlgOnlinePayDetails.htm", [](const DialogCall& call) {
      auto dialog = DialogPage(call);
      EXPECT_TRUE(dialog && !dialog->Rows().empty() && dialog->Rows()[0][0] == u"OP0001");
      return Variant();
    });
    fe->MainWindow()->ShowModalDialog(u"dlgOnlinePayDetails.htm", Variant(argument));
  }
  // Each dialog shown is recorded, one per argument form.
  EXPECT_EQ(fe->Dialogs().size(), 2u);
}

TEST_F(FrontEndOverTheStandIn, TheTransactionPasswordDialogChecksThePassword) {
  fe->Show(u"Search.htm");
  int tries = 0;
  fe->AnswerDialogWith(u"dlgSrch.htm", [&](const DialogCall& call) {
    auto dialog = DialogPage<SearchDialog>(call);
    for (const char16_t* password : {u"wrong1", u"wrong2", u"wrong3"}) {
      ++tries;
      // Each wrong password counts as a try; the loop stops early only on a correct one.
      if (dialog->EnterPassword(password)) break;
    }
    return Variant();
  });
  Variant answer = fe->MainWindow()->ShowModalDialog(u"dlgSrch.htm", Variant(u"VerifyPassword" + kItem + u"agent01"));
  // After three failures the dialog answers "1".
  EXPECT_EQ(answer.ToBStr(), u"1") << "the third wrong password logs the user off";
  EXPECT_EQ(tries, 3);
  fe->AnswerDialogWith(u"dlgSrch.htm", [](const DialogCall& call) {
    EXPECT_TRUE(DialogPage<SearchDialog>(call)->EnterPassword(u"Secret01"));
    return Variant();
  });
  answer = fe->MainWindow()->ShowModalDialog(u"dlgSrch.htm", Variant(u"VerifyPassword" + kItem + u"agent01"));
  // A correct password answers "0".
  EXPECT_EQ(answer.ToBStr(), u"0");
}

TEST_F(FrontEndOverTheStandIn, AMenuEntryOpensItsPage) {
  int loads = 0;
  // The page's load handler runs a script that sets the front end's title, and `loads` counts how
  // often the page loads.
  fe->AddPage(u"COVMain.htm", u"<body><span id=UIF_ID_Msg></span></body>", [&loads] {
    struct Page : dom::PageClass {
      int* loads;
      explicit Page(int* l) : loads(l) {}
      void DHTMLPage_Load() override {
        ++*loads;
        BaseWindow()->ExecScript(u"ShowTitle('Issue Cover Note')");
      }
    };
    return std::make_shared<Page>(&loads);
  });
  fe->AddPage(u"Home.htm", u"<body></body>");
  fe->Show(u"Home.htm");
  // Building the menu for a user the server knows answers "0", and `Menu` then lists the entries
  // in the order given.
  EXPECT_EQ(fe->BuildMenu(u"AGENT"), u"0");
  std::vector<std::u16string> keys;
  for (const auto& m : fe->Menu()) keys.push_back(m.key);
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"COVER", u"COVISSUE", u"COVENQ", u"CNMAINT", u"CNREPRINT", u"POLENQ", u"QUOTATION", u"PROPPC",
                                                 u"PROPMC", u"PROPCV", u"ADMIN",
                                                 u"SYNCH", u"DOWNLOAD", u"DBBACKUP", u"DBRESTORE", u"STMTGROUP", u"STMTACC", u"RENNOTICE",
                                                 u"PAYMENT", u"COVERPAGE", u"KNOCKOFF", u"CREDITCARD", u"ENQUIRY", u"ENQRENEW",
                                                 u"ENQCANCEL", u"ENQPROP", u"ENQSUBMIT", u"ENQENDT", u"ENQONLINE", u"NCDCONF",
                                                 u"ISMENQ", u"AGENCYSVC", u"REPORTS", u"GLPOSTING"}));

  // An entry inside a closed group cannot be chosen by its caption.
  EXPECT_FALSE(fe->ChooseMenu(u"Issue Cover Note")) << "inside a closed group";
  fe->MainWindow()->ExecScript(u"ToggleMenuGroup('COVER')");
  EXPECT_TRUE(fe->MenuShown(u"COVISSUE"));
  EXPECT_FALSE(fe->MenuShown(u"SYNCH"));
  ASSERT_TRUE(fe->ChooseMenu(u"Issue Cover Note"));
  EXPECT_EQ(fe->CurrentPage(), u"COVMain.htm");
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(fe->Title(), u"Issue Cover Note");
  // The two database entries open one page, told apart by the cookie set before it is shown.
  fe->AddPage(u"DBSMain.htm", u"<body></body>");
  fe->MainWindow()->ExecScript(u"ToggleMenuGroup('ADMIN')");
  for (const auto& [caption, mode] : {std::pair{u"Backup Database", u"Backup"}, {u"Restore Database", u"Restore"}}) {
    ASSERT_TRUE(fe->ChooseMenu(caption));
    EXPECT_EQ(fe->CurrentPage(), u"DBSMain.htm");
    // One page serves both entries; the menu sets the "Database" cookie before showing it.
    EXPECT_EQ(fe->Cookies().Get(u"Database"), std::optional<std::u16string>(mode));
  }
  // The three proposal entries open one frame, told apart by the category cookie it reads.
  fe->AddPage(u"mpromain.htm", u"<body></body>");
  for (const auto& [caption, category] : {std::pair{u"Private Car Proposal", u"PrivateCar"},
                                          {u"Motorcycle Proposal", u"Motorcycle"},
                                          {u"Commercial Vehicle Proposal", u"CommercialVehicle"}}) {
    ASSERT_TRUE(fe->ChooseMenu(caption));
    EXPECT_EQ(fe->CurrentPage(), u"mpromain.htm");
    EXPECT_EQ(fe->Cookies().Get(u"Proposal"), std::optional<std::u16string>(category));
  }
  // Closing the group hides its entries again; the administrator's menu has the user screen.
  EXPECT_TRUE(fe->ChooseMenu(u"Cover Note"));
  EXPECT_FALSE(fe->MenuShown(u"COVISSUE"));
  // An unknown user answers "1" and leaves the menu empty.
  EXPECT_EQ(fe->BuildMenu(u"NOBODY"), u"1");
  EXPECT_TRUE(fe->Menu().empty());
  EXPECT_EQ(fe->BuildMenu(u"ADMIN"), u"0");
  EXPECT_NE(fe->FindMenu(u"SECUSER"), nullptr);
  EXPECT_NE(fe->FindMenu(u"CNAMEND"), nullptr) << "the amendment is the administrator's";
}

TEST_F(FrontEndOverTheStandIn, ThePageRuntimeRunsOnTheTestsClock) {
  EXPECT_EQ(fe->GetClock(), clock);
  const double before = clock->Now();
  fe->AddPage(u"Timer.htm", u"<body></body>");
  fe->Show(u"Timer.htm");
  int ticks = 0;
  fe->MainWindow()->SetInterval([&] { ++ticks; }, 1000);
  // Three intervals of 1000 ms fall due. The clock counts days, so 3000 ms moves it by
  // 3000/86400000.
  fe->AdvanceMs(3000);
  EXPECT_EQ(ticks, 3);
  EXPECT_DOUBLE_EQ(clock->Now(), before + 3000.0 / 86400000.0);
  // A modal form's loop moves the same clock: the page timer that fell due meanwhile runs when the
  // front end has control again, not inside the form's loop.
  ui::ScopedFormHost scopedForms{std::make_shared<ui::HeadlessForms>()};
  ui::Form form(u"frmWait");
  int formTicks = 0;
  form.AddTimer(u"timTick", 500, [&] {
    if (++formTicks == 5) form.Unload();
  });
  // The form's 500 ms timer unloads it on its fifth tick, moving the clock by 2500 ms, to 5500 ms
  // in all.
  form.ShowModal();
  // The page timer due at 4000 ms has not run inside the form's loop.
  EXPECT_EQ(ticks, 3);
  EXPECT_DOUBLE_EQ(clock->Now(), before + 5500.0 / 86400000.0);
  fe->Settle();
  // `Settle` runs the page timer that fell due while the form was shown, giving the fourth tick.
  EXPECT_EQ(ticks, 4);
}

}  // namespace
}  // namespace pelmar::frontend
