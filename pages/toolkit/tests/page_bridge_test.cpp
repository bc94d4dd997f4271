// The front-end script wrappers with their exact call texts, cookies, the transaction-password
// check, the client enquiry and the selection file, against the headless front end.
#include "pages/toolkit/page_bridge.h"

#include <fstream>
#include <iterator>

#include "pages/toolkit/tests/page_services_fixture.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/files/machine.h"

namespace pelmar::toolkit::test {
namespace {

namespace sdk = modUIFSDK;

// Adds a headless front end to the page-services fixture; each test drives a wrapper through W()
// and then reads what the front end recorded: its scripts, cookies, dialogs, title and log-off
// state.
class PageBridgeTest : public PageServicesTest {
 protected:
  // The base SetUp runs first so that the registry and headless message boxes exist before the
  // front end does; Show makes Page.htm the main window that W() returns.
  void SetUp() override {
    PageServicesTest::SetUp();
    fe = std::make_unique<frontend::FrontEnd>();
    fe->AddPage(u"Page.htm", u"<body><span id=UIF_ID_Msg></span></body>");
    fe->Show(u"Page.htm");
  }
  // Dereferences MainWindow without a check, so it holds only after SetUp has shown a page.
  dom::Window& W() { return *fe->MainWindow(); }
  std::unique_ptr<frontend::FrontEnd> fe;
};

// Each case expects exactly one script with its exact quotes and spacing; for example,
// DisableCmdButton runs EnableCmdButton with false, and ShowPageTitle adds " : " and the second
// part only when that part is not empty.
TEST_F(PageBridgeTest, EveryWrapperRunsItsExactCallText) {
  struct Case {
    std::function<void(dom::Window&)> call;
    const char16_t* text;
  } cases[] = {
      {[](dom::Window& w) { sdk::ShowTitle(w, u"Cover Note"); }, u"ShowTitle('Cover Note')"},
      {[](dom::Window& w) { sdk::InsertCmdButton(w, u"cmdSave", u"Save", u""); }, u"InsertCmdButton('cmdSave','Save','')"},
      {[](dom::Window& w) { sdk::EnableCmdButton(w, u"cmdSave"); }, u"EnableCmdButton('cmdSave', true)"},
      {[](dom::Window& w) { sdk::DisableCmdButton(w, u"cmdSave"); }, u"EnableCmdButton('cmdSave', false)"},
      {[](dom::Window& w) { sdk::ShowCmdButton(w, u"cmdSave"); }, u"ShowCmdButton('cmdSave', true)"},
      {[](dom::Window& w) { sdk::HideCmdButton(w, u"cmdSave"); }, u"ShowCmdButton('cmdSave', false)"},
      {[](dom::Window& w) { sdk::InsertTabButton(w, u"COVVeh", u"Vehicle", u"COVVeh.htm"); },
       u"InsertTabButton('COVVeh','Vehicle','COVVeh.htm')"},
      {[](dom::Window& w) { sdk::TabFocus(w, u"COVVeh"); }, u"TabFocus('COVVeh')"},
      {[](dom::Window& w) { sdk::ShowTabButton(w, u"COVVeh"); }, u"ShowTabButton('COVVeh', true)"},
      {[](dom::Window& w) { sdk::HideTabButton(w, u"COVVeh"); }, u"ShowTabButton('COVVeh', false)"},
      {[](dom::Window& w) { sdk::EnableTabButton(w, u"COVVeh"); }, u"EnableTabButton('COVVeh', true)"},
      {[](dom::Window& w) { sdk::DisableTabButton(w, u"COVVeh"); }, u"EnableTabButton('COVVeh', false)"},
      {[](dom::Window& w) { sdk::NavigatePage(w, u"EnqMain.htm"); }, u"NavigatePage('EnqMain.htm')"},
      {[](dom::Window& w) { modStdUI::ShowPageTitle(w, u"T", u""); }, u"ShowTitle('T')"},
      {[](dom::Window& w) { modStdUI::ShowPageTitle(w, u"T", u"A"); }, u"ShowTitle('T : A')"},
      {[](dom::Window& w) { modStdUI::SetCookie(w, u"Cover Note", u"CN01"); }, u"SetCookie('Cover Note', 'CN01')"},
      {[](dom::Window& w) { modStdUI::DelCookie(w, u"Cover Note"); }, u"DelCookie('Cover Note')"},
  };
  // Clearing the transcript before each call leaves only that case's script in Scripts(); the
  // ASSERT stops before indexing [0] of an empty list.
  for (const auto& c : cases) {
    fe->ClearTranscript();
    c.call(W());
    ASSERT_EQ(fe->Scripts().size(), 1u) << ToUtf8(c.text);
    EXPECT_EQ(fe->Scripts()[0], c.text);
  }
  // The front end acted on them.
  EXPECT_EQ(fe->Title(), u"T : A");
  // Only the last call on each target counts: Hide comes after Show for cmdSave, and Disable comes
  // last for COVVeh.
  EXPECT_FALSE(fe->CommandButton(u"cmdSave")->visible);
  EXPECT_FALSE(fe->Tab(u"COVVeh")->enabled);
}

// ScriptArgument escapes the quote, the backslash, CR, LF, tab, control characters and U+2028, so
// the value stays one quoted literal; the hostile title shows verbatim and no LogOff runs.
TEST_F(PageBridgeTest, ArgumentsFromOutsideCannotChangeTheScript) {
  EXPECT_EQ(sdk::ScriptArgument(u"plain text 123"), u"plain text 123");
  EXPECT_EQ(sdk::ScriptArgument(u"O'Brien\\Sons\r\n\t\u0001\u2028"), u"O\\'Brien\\\\Sons\\r\\n\\t\\u0001\\u2028");
  const BStr hostile = u"x'); LogOff(); ShowTitle('y";
  sdk::ShowTitle(W(), hostile);
  modStdUI::SetCookie(W(), u"Name", u"O'Brien \\ Co");
  EXPECT_EQ(fe->Title(), hostile);
  EXPECT_FALSE(fe->LoggedOff());
  EXPECT_EQ(*fe->Cookies().Get(u"Name"), u"O'Brien \\ Co");
}

// Reading a cookie returns its value and deletes it, so a second read is empty; a missing cookie
// still sends DelCookie, and the value stops at its first "=".
TEST_F(PageBridgeTest, CookiesAreReadOnce) {
  modStdUI::SetCookie(W(), u"Cover Note", u"CN0001");
  modStdUI::SetCookie(W(), u"Odd", u"a=b=c");
  EXPECT_EQ(modStdUI::GetCookie(W(), u"Cover Note").ToBStr(), u"CN0001");
  EXPECT_TRUE(modStdUI::GetCookie(W(), u"Cover Note").IsEmpty()) << "read once";
  EXPECT_EQ(modStdUI::GetCookie(W(), u"Odd").ToBStr(), u"a") << "the value is cut at its first \"=\"";
  fe->ClearTranscript();
  EXPECT_TRUE(modStdUI::GetCookie(W(), u"FromProposal").IsEmpty());
  EXPECT_EQ(fe->Scripts(), std::vector<std::u16string>{u"DelCookie('FromProposal')"});
  // "a=b=c" as the whole pair: the cookie named a gives b.
  W().GetDocument()->SetCookie(u"a=b=c");
  EXPECT_EQ(modStdUI::GetCookie(W(), u"a").ToBStr(), u"b");
  EXPECT_EQ(modStdUI::GetCookie(W(), u"cover note").IsEmpty(), true) << "names are compared exactly";
}

// The dialog's argument is "VerifyPassword", U+FFFD and the agent code; "0" confirms, "1" also
// logs off, and any other answer, empty or absent, declines.
TEST_F(PageBridgeTest, TransactionPasswordOutcomes) {
  struct Case {
    Variant answer;
    bool confirmed;
    bool loggedOff;
  } cases[] = {
      {Variant(u"0"), true, false},
      {Variant(u"1"), false, true},
      {Variant(u"2"), false, false},
      {Variant(u""), false, false},
      {Variant(), false, false},
  };
  for (const auto& c : cases) {
    // A fresh front end for each case keeps Dialogs() and Scripts() to this one call.
    frontend::FrontEnd local;
    local.AddPage(u"Frame.htm", u"<body></body>");
    local.Show(u"Frame.htm");
    local.AnswerDialog(u"dlgSrch.htm", c.answer);
    EXPECT_EQ(modStdUI::VerifyTransactionPassword(*local.MainWindow(), *local.MainWindow(), u"AGENT01"), c.confirmed)
        << ToUtf8(c.answer.ToDisplayText());
    EXPECT_EQ(local.LoggedOff(), c.loggedOff);
    EXPECT_EQ(local.Scripts(), c.loggedOff ? std::vector<std::u16string>{u"LogOff()"} : std::vector<std::u16string>{});
    ASSERT_EQ(local.Dialogs().size(), 1u);
    EXPECT_EQ(local.Dialogs()[0].url, u"dlgSrch.htm");
    EXPECT_EQ(local.Dialogs()[0].argument.ToBStr(), u"VerifyPassword\uFFFDAGENT01");
    EXPECT_EQ(local.Dialogs()[0].features,
              u"status=no; dialogwidth=460px; dialogheight=200px; help: no; resizable: no; center: yes';");
  }
  // A non-numeric answer such as "yes" raises error 13 instead of declining.
  fe->AnswerDialog(u"dlgSrch.htm", Variant(u"yes"));
  EXPECT_EQ(ErrorOf([&] { modStdUI::VerifyTransactionPassword(W(), W(), u"U"); }).Number(), 13);
}

// ShowClientEnquiry rewrites the list in place to the displayed fields and returns the chosen
// record in full, with all 14 fields of the original.
TEST_F(PageBridgeTest, ClientEnquiryShowsTheDisplayListAndGivesTheFullRecord) {
  UpdateAgtCodeReg(u"AG01");
  CreateRegistryComponent()->SetKeyValue(HKEY_LOCAL_MACHINE, BStr(kUserId), u"_CurrentUserID", u"USER1");
  // Each record has 14 fields, f0 to f13; field 9 is padded to show that it is trimmed for
  // display.
  auto record = [](BStr code) {
    std::vector<BStr> f;
    for (int i = 0; i < 14; ++i) f.push_back(code + u"f" + ToText(i));
    f[9] = u"  padded  ";
    return JoinText(f, u"\uFFFE");
  };
  const BStr original = record(u"C1") + u"\uFFFF" + record(u"C2");
  // The answers are queued in order and used by the three calls below: " C2f0 " picks C2 despite
  // its spaces, while "" and "nobody" give nothing.
  fe->AnswerDialog(u"dlgEnq.htm", Variant(u" C2f0 "));
  fe->AnswerDialog(u"dlgEnq.htm", Variant(u""));
  fe->AnswerDialog(u"dlgEnq.htm", Variant(u"nobody"));
  dom::DocumentPtr doc = fe->MainDocument();

  BStr list = original;
  EXPECT_EQ(modStdUI::ShowClientEnquiry(doc, list), record(u"C2"));
  // Of 14 fields, fields 0 to 4, trimmed field 9 and fields 10 to 12 are displayed: nine in all.
  auto shown = SplitText(SplitText(list, u"\uFFFF")[1], u"\uFFFE");
  EXPECT_EQ(shown, (std::vector<BStr>{u"C2f0", u"C2f1", u"C2f2", u"C2f3", u"C2f4", u"padded", u"C2f10", u"C2f11",
                                      u"C2f12"}));
  // The dialog gets the title, agent code and user ID, joined by U+FFFD, followed by the list as
  // already rewritten.
  EXPECT_EQ(fe->Dialogs()[0].argument.ToBStr(), u"Client Enquiry\uFFFDAG01\uFFFDUSER1\uFFFD" + list);
  EXPECT_EQ(fe->Dialogs()[0].features,
            u"status=no; dialogwidth=700px; dialogheight=300px; help: no; resizable: no; center: yes';");
  // The list is reset because the previous call rewrote it.
  list = original;
  EXPECT_EQ(modStdUI::ShowClientEnquiry(doc, list), u"");
  list = original;
  EXPECT_EQ(modStdUI::ShowClientEnquiry(doc, list), u"");
  // Neither an empty answer nor one that matches no record raises a message.
  EXPECT_TRUE(ui->Transcript().empty());

  BStr shortList = u"C1\uFFFEonly two";
  // A record with only two fields gives "" and one message whose text starts "9: ".
  EXPECT_EQ(modStdUI::ShowClientEnquiry(doc, shortList), u"");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text.substr(0, 3), u"9: ");
}

// The selection file is UTF-16LE with the FF FE mark, and each call replaces it; for "A", U+FFFE,
// "B" that is 2 + 3×2 = 8 bytes.
TEST_F(PageBridgeTest, SelectionFileIsUnicodeWithByteOrderMark) {
  files::CreateInstallationFolders();
  CreateRegistryComponent()->SetKeyValue(HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path",
                                         BStr(files::kDefaultInstallationPath));
  modStdUI::CacheDialogData(u"M1\uFFFEMortgagee");
  modStdUI::CacheDialogData(u"A\uFFFEB");  // replaces the file
  std::ifstream in(files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Temp\\mySelect.txt"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string("\xFF\xFE" "A\0\xFE\xFF" "B\0", 8));
  // A missing installation folder is the caller's error.
  CreateRegistryComponent()->SetKeyValue(HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path",
                                         u"E:\\Nowhere\\");
  // With an installation path that does not exist, the write fails with an error rather than
  // creating folders.
  EXPECT_NE(ErrorOf([&] { modStdUI::CacheDialogData(u"x"); }).Error(), S_OK);
}

}  // namespace
}  // namespace pelmar::toolkit::test
