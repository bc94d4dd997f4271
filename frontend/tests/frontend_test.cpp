// The headless front end hosting a frame page with tabs, its script functions, dialogs and the
// editable-table behaviour.
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "platform/dom/user_input.h"

namespace pelmar::frontend {
namespace {

// UIF_ID_Msg is the message element the front end writes commands into. The iframe UIF_ID_UserEx
// hosts the page of the focused tab.
constexpr char16_t kFrameHtml[] =
    u"<body><span id=UIF_ID_Msg style='display:none'></span><iframe id=UIF_ID_UserEx></iframe></body>";
// Each tab page has one field, which its page class fills with the tab's name on load.
constexpr char16_t kTabHtml[] = u"<body><input id=txtName></body>";

// A frame page as the page families write them: buttons and tabs at load, commands through
// UIF_ID_Msg.
class FramePage : public dom::PageClass {
 public:
  explicit FramePage(std::vector<std::u16string>& log) : log_(log) {}
  // The handler is bound at attach time, before load, so the commands sent during load already
  // reach it. It reads the command from the message element's innerHTML and logs the txtName value
  // of the tab shown at that moment.
  void Attach(const dom::WindowPtr& window) override {
    PageClass::Attach(window);
    GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] {
      std::u16string command = GetDocument()->GetElementById(u"UIF_ID_Msg")->InnerHTML();
      auto tab = GetDocument()->GetElementById(u"UIF_ID_UserEx");
      auto tabWindow = BaseWindow()->Frame(u"UIF_ID_UserEx");
      // Before any tab has loaded, the iframe hosts no page, which logs "nothing".
      auto field = tabWindow->HostedPage() ? tabWindow->GetDocument()->GetElementById(u"txtName") : nullptr;
      log_.push_back(u"frame got " + command + u" while showing " + (field ? field->Value() : u"nothing"));
      // The Premium tab sends the user back to Cover. The second tab choice in
      // CommandsAndTabsReachTheFramePageThroughTheMessageElement relies on this.
      if (command == u"COVPrem" && redirectPremium) BaseWindow()->ExecScript(u"TabFocus('COVCover')");
    });
  }
  void DHTMLPage_Load() override {
    auto w = BaseWindow();
    w->ExecScript(u"ShowTitle('Cover Note')");
    w->ExecScript(u"InsertCmdButton('cmdSave','Save','')");
    w->ExecScript(u"InsertCmdButton('cmdPrint','Print','')");
    w->ExecScript(u"EnableCmdButton('cmdPrint', false)");
    w->ExecScript(u"InsertTabButton('COVCover','Cover','COVCover.htm')");
    w->ExecScript(u"InsertTabButton('COVVeh','Vehicle','COVVeh.htm')");
    w->ExecScript(u"InsertTabButton('COVPrem','Premium','COVPrem.htm')");
    // TabFocus delivers the command and loads the tab before it returns. That is why the log reads
    // "frame got COVCover…", then "COVCover loaded", then "frame loaded".
    w->ExecScript(u"TabFocus('COVCover')");
    log_.push_back(u"frame loaded");
  }
  void DHTMLPage_Unload() override { log_.push_back(u"frame unloaded"); }
  bool redirectPremium = true;

 private:
  // Only a reference is held, so the vector must outlive every page object the factories create.
  std::vector<std::u16string>& log_;
};

class TabPage : public dom::PageClass {
 public:
  // The name is the tab id. It serves both as the value written into txtName and as the prefix of
  // each log line.
  TabPage(std::vector<std::u16string>& log, std::u16string name) : log_(log), name_(std::move(name)) {}
  void DHTMLPage_Load() override {
    GetDocument()->GetElementById(u"txtName")->SetValue(name_);
    log_.push_back(name_ + u" loaded");
  }
  void DHTMLPage_Unload() override { log_.push_back(name_ + u" unloaded"); }

 private:
  std::vector<std::u16string>& log_;
  std::u16string name_;
};

class FrontEndTest : public ::testing::Test {
 protected:
  FrontEndTest() {
    // Each AddPage pairs a URL with its markup and, where given, a factory that returns the page
    // class for that page.
    fe.AddPage(u"COVMain.htm", kFrameHtml, [this] { return std::make_shared<FramePage>(log); });
    for (auto name : {u"COVCover", u"COVVeh", u"COVPrem"}) {
      std::u16string n = name;
      fe.AddPage(n + u".htm", kTabHtml, [this, n] { return std::make_shared<TabPage>(log, n); });
    }
    // EnqMain has no page class, so showing it creates no buttons or tabs.
    fe.AddPage(u"EnqMain.htm", u"<body><span id=UIF_ID_Msg></span></body>");
  }
  std::vector<std::u16string> log;  // outlives the front end, whose pages log their unload
  FrontEnd fe;
};

TEST_F(FrontEndTest, FramePageBuildsItsToolbarAndFirstTab) {
  fe.Show(u"COVMain.htm");
  EXPECT_EQ(fe.Title(), u"Cover Note");
  // Only cmdSave and cmdPrint were inserted. cmdPrint was disabled right after.
  ASSERT_EQ(fe.CommandButtons().size(), 2u);
  EXPECT_TRUE(fe.CommandButton(u"cmdSave")->enabled);
  EXPECT_FALSE(fe.CommandButton(u"cmdPrint")->enabled);
  ASSERT_EQ(fe.Tabs().size(), 3u);
  EXPECT_EQ(fe.Tabs()[1].page, u"COVVeh.htm");
  EXPECT_EQ(fe.FocusedTab(), u"COVCover");
  // The frame page's TabFocus loaded the tab's page before it returned.
  EXPECT_EQ(log, (std::vector<std::u16string>{u"frame got COVCover while showing nothing", u"COVCover loaded",
                                              u"frame loaded"}));
  EXPECT_EQ(fe.CurrentTabPage(), u"COVCover.htm");
  EXPECT_EQ(fe.TabDocument()->GetElementById(u"txtName")->Value(), u"COVCover");
}

TEST_F(FrontEndTest, CommandsAndTabsReachTheFramePageThroughTheMessageElement) {
  fe.Show(u"COVMain.htm");
  // Pending work finishes before the log is cleared, so the log holds only what the choices below
  // cause.
  fe.Settle();
  log.clear();
  EXPECT_TRUE(fe.ChooseCommand(u"cmdSave"));
  // A disabled or unknown command returns false and sends nothing: the expected log has no
  // cmdPrint line.
  EXPECT_FALSE(fe.ChooseCommand(u"cmdPrint")) << "disabled";
  EXPECT_FALSE(fe.ChooseCommand(u"cmdNone"));
  // The frame page sees the tab being left while it handles the choice; then the new tab loads.
  EXPECT_TRUE(fe.ChooseTab(u"COVVeh"));
  EXPECT_EQ(fe.FocusedTab(), u"COVVeh");
  // A page that moves to another tab itself keeps its choice: the premium page never loads.
  EXPECT_TRUE(fe.ChooseTab(u"COVPrem"));
  EXPECT_EQ(fe.FocusedTab(), u"COVCover");
  EXPECT_EQ(fe.CurrentTabPage(), u"COVCover.htm");
  EXPECT_EQ(log, (std::vector<std::u16string>{
                     u"frame got cmdSave while showing COVCover", u"frame got COVVeh while showing COVCover",
                     u"COVCover unloaded", u"COVVeh loaded", u"frame got COVPrem while showing COVVeh",
                     u"frame got COVCover while showing COVVeh", u"COVVeh unloaded", u"COVCover loaded"}));
  fe.ExecScript(*fe.MainWindow(), u"ShowTabButton('COVVeh', false)", u"JScript");
  // A hidden tab cannot be chosen. After showing it again, disabling it also refuses the choice.
  EXPECT_FALSE(fe.ChooseTab(u"COVVeh"));
  fe.ExecScript(*fe.MainWindow(), u"ShowTabButton('COVVeh', true)", u"JScript");
  fe.ExecScript(*fe.MainWindow(), u"EnableTabButton('COVVeh', false)", u"JScript");
  EXPECT_FALSE(fe.ChooseTab(u"COVVeh"));
}

TEST_F(FrontEndTest, AFieldBeingEditedIsLeftBeforeTheCommandArrives) {
  fe.Show(u"COVMain.htm");
  fe.Settle();
  log.clear();
  auto tabDoc = fe.TabDocument();
  // A binding's name is the element id, an underscore and the event name.
  tabDoc->Bind(u"txtName_onchange", [this] { log.push_back(u"name changed"); });
  tabDoc->Bind(u"txtName_onblur", [this] { log.push_back(u"name left"); });
  dom::user::Focus(tabDoc->GetElementById(u"txtName"));
  dom::user::Type(tabDoc->GetElementById(u"txtName"), u"X");
  // Choosing the command first ends the edit, which fires change and then blur. Only then does the
  // frame run, and it already sees the typed value "COVCoverX".
  fe.ChooseCommand(u"cmdSave");
  EXPECT_EQ(log, (std::vector<std::u16string>{u"name changed", u"name left",
                                              u"frame got cmdSave while showing COVCoverX"}));
}

TEST_F(FrontEndTest, ScriptFunctionsActOnTheModel) {
  fe.Show(u"COVMain.htm");
  auto w = fe.MainWindow();
  // Hiding keeps the button in the list, which still holds two entries after the next insert.
  w->ExecScript(u"ShowCmdButton('cmdSave', false)");
  EXPECT_FALSE(fe.CommandButton(u"cmdSave")->visible);
  w->ExecScript(u"InsertCmdButton('cmdSave','Save Now','')");
  EXPECT_EQ(fe.CommandButtons().size(), 2u) << "inserting again updates the button";
  EXPECT_EQ(fe.CommandButton(u"cmdSave")->caption, u"Save Now");
  w->ExecScript(u"SetCookie('Cover Note', 'CN0001')");
  // A value containing "=" is kept whole. The cookie string joins the pairs with "; " in the order
  // they were set.
  w->ExecScript(u"SetCookie('FromProposal', 'a=b=c')");
  EXPECT_EQ(w->GetDocument()->Cookie(), u"Cover Note=CN0001; FromProposal=a=b=c");
  w->ExecScript(u"DelCookie('Cover Note')");
  EXPECT_EQ(w->GetDocument()->Cookie(), u"FromProposal=a=b=c");
  EXPECT_FALSE(fe.LoggedOff());
  w->ExecScript(u"LogOff()");
  EXPECT_TRUE(fe.LoggedOff());
  // An unknown function throws ComError, yet the call still appears last in Scripts().
  EXPECT_THROW(w->ExecScript(u"NoSuchFunction('x')"), ComError);
  EXPECT_EQ(fe.Scripts().back(), u"NoSuchFunction('x')");
}

// There is no fixture here: each case builds its own FrontEnd. Only the first case names
// cmdSaveBttn in data-edits-enable.
TEST(FrontEndEdits, ThePageNamesTheCommandItsEditsEnable) {
  struct Case {
    const char16_t* body;
    bool enabledAfterEdit;
  };
  const Case cases[] = {
      {u"<body data-edits-enable=cmdSaveBttn><input id=txtA><select id=cboB><option value=1>1</option>"
       u"<option value=2>2</option></select></body>",
       true},
      {u"<body><input id=txtA><select id=cboB><option value=1>1</option><option value=2>2</option></select></body>",
       false},
  };
  for (const Case& c : cases) {
    FrontEnd fe;
    fe.AddPage(u"Edit.htm", c.body);
    fe.Show(u"Edit.htm");
    auto w = fe.MainWindow();
    w->ExecScript(u"InsertCmdButton('cmdSaveBttn','Save','')");
    w->ExecScript(u"EnableCmdButton('cmdSaveBttn', false)");
    // A value the page writes is no edit.
    w->GetDocument()->GetElementById(u"txtA")->SetValue(u"shown");
    // A value written by the page, even after settling, leaves the button disabled.
    fe.Settle();
    EXPECT_FALSE(fe.CommandButton(u"cmdSaveBttn")->enabled);
    dom::user::Enter(w->GetDocument()->GetElementById(u"txtA"), u"typed");
    EXPECT_EQ(fe.CommandButton(u"cmdSaveBttn")->enabled, c.enabledAfterEdit);
    // Every edit enables it again after the page disabled it; a chosen option is an edit too.
    w->ExecScript(u"EnableCmdButton('cmdSaveBttn', false)");
    // Choosing option "2" counts as a user edit, just as typing did.
    dom::user::Choose(w->GetDocument()->GetElementById(u"cboB"), u"2");
    EXPECT_EQ(fe.CommandButton(u"cmdSaveBttn")->enabled, c.enabledAfterEdit);
  }
}

TEST_F(FrontEndTest, NavigatePageReplacesThePageAndItsToolbar) {
  fe.Show(u"COVMain.htm");
  fe.Settle();
  // NavigatePage only queues the navigation. The page changes at the next Settle.
  fe.MainWindow()->ExecScript(u"NavigatePage('EnqMain.htm')");
  EXPECT_EQ(fe.CurrentPage(), u"COVMain.htm") << "navigation completes after the script";
  fe.Settle();
  EXPECT_EQ(fe.CurrentPage(), u"EnqMain.htm");
  EXPECT_TRUE(fe.CommandButtons().empty());
  EXPECT_TRUE(fe.Tabs().empty());
  // On navigation the tab's page unloads before the frame page.
  EXPECT_EQ(log.back(), u"frame unloaded");
  EXPECT_EQ(log[log.size() - 2], u"COVCover unloaded");
}

TEST_F(FrontEndTest, DialogsAreAnsweredFromTheScript) {
  fe.Show(u"EnqMain.htm");
  // The fixed answer serves one call: the second identical call below gets an empty result.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(u"1"));
  fe.AnswerDialogWith(u"DLGENQ.HTM", [](const DialogCall& c) {
    return Variant(c.argument.ToBStr().substr(0, 6) == u"Client" ? u"C001" : u"");
  });
  auto w = fe.MainWindow();
  // The features string is recorded exactly as passed, which is checked on Dialogs()[0].
  const char16_t* features = u"status=no; dialogwidth=460px; dialogheight=200px; help: no; resizable: no; center: yes';";
  EXPECT_EQ(w->ShowModalDialog(u"dlgSrch.htm", Variant(u"VerifyPassword\uFFFDUSER1"), features).ToBStr(), u"1");
  EXPECT_TRUE(w->ShowModalDialog(u"dlgSrch.htm", Variant(u"VerifyPassword\uFFFDUSER1"), features).IsEmpty());
  EXPECT_EQ(w->ShowModalDialog(u"dlgEnq.htm", Variant(u"Client Enquiry\uFFFDA1")).ToBStr(), u"C001");
  ASSERT_EQ(fe.Dialogs().size(), 3u);
  EXPECT_EQ(fe.Dialogs()[0].features, features);
  EXPECT_EQ(fe.Dialogs()[1].argument.ToBStr(), u"VerifyPassword\uFFFDUSER1");
  // A transcript entry reads "dialog: url (argument) [features] -> result". The brackets are empty
  // because this call passed no features.
  EXPECT_EQ(fe.Transcript().back(), u"dialog: dlgEnq.htm (Client Enquiry\uFFFDA1) [] -> C001");
}

// The behaviour of the editable tables: a row's "onClicked" on a click (also from a field in the
// row), an input's "onInpChanged" when the user changed its value.
TEST_F(FrontEndTest, DataEntryBehaviourRunsTheTableCommandScripts) {
  // esExecuteCommand is the command channel. Scripts write a command into its innerText and click
  // it, and the test collects each text from the onclick it attaches.
  fe.AddPage(u"Grid.htm",
             u"<body><span id=esExecuteCommand></span><table><tr id=ACCLOGROW2><td><input id=txtVEHNO></td>"
             u"<td><input id=txtACCDATE></td></tr></table></body>");
  fe.Show(u"Grid.htm");
  auto doc = fe.MainDocument();
  auto eec = doc->GetElementById(u"esExecuteCommand");
  std::vector<std::u16string> commands;
  eec->AttachEvent(u"onclick", [&] {
    commands.push_back(eec->InnerText());
    return false;
  });
  auto row = doc->GetElementById(u"ACCLOGROW2");
  // The script builds text of the form "command{#+#}source id{#,#}2". event.srcElement is where
  // the event began, so a click on a field inside the row reports that field's id.
  auto script = [](std::u16string command) {
    return u"esExecuteCommand.innerText='" + command + u"{#+#}' + event.srcElement.id + '{#,#}2';esExecuteCommand.click();";
  };
  row->AddBehavior(kDataEntryBehavior);
  row->SetAttribute(u"onClicked", script(u"cmdHighliteRow"));
  auto date = doc->GetElementById(u"txtACCDATE");
  date->AddBehavior(kDataEntryBehavior);
  date->SetAttribute(u"onInpChanged", script(u"cmdValidDate"));

  // The click on txtVEHNO reaches the row's onClicked with txtVEHNO as its source.
  dom::user::Click(doc->GetElementById(u"txtVEHNO"));
  // Entering moves to the field by keyboard, so it raises no click. The changed value runs
  // cmdValidDate once.
  dom::user::Enter(date, u"01-Jan-2020");
  dom::user::Focus(date);
  dom::user::Blur(doc);  // left without a change: no command
  // Entering the date moves there by the keyboard: no click, only the edit command.
  EXPECT_EQ(commands, (std::vector<std::u16string>{u"cmdHighliteRow{#+#}txtVEHNO{#,#}2",
                                                   u"cmdValidDate{#+#}txtACCDATE{#,#}2"}));
}

// The behaviour's "onInpBlur": an input that loses the focus runs it, after its "onInpChanged"
// when the user changed the value; leaving without a change runs it alone. The row around it,
// an input without the behaviour and a disabled input run nothing.
TEST_F(FrontEndTest, DataEntryBehaviourRunsTheBlurScript) {
  fe.AddPage(u"Grid.htm",
             u"<body><span id=esExecuteCommand></span><table><tr id=Row1><td><input id=lblValue></td>"
             u"<td><input id=lblPlain></td><td><input id=lblOff disabled></td></tr></table>"
             u"<input id=txtOther></body>");
  fe.Show(u"Grid.htm");
  auto doc = fe.MainDocument();
  auto eec = doc->GetElementById(u"esExecuteCommand");
  std::vector<std::u16string> commands;
  eec->AttachEvent(u"onclick", [&] {
    commands.push_back(eec->InnerText());
    return false;
  });
  auto script = [](std::u16string command) {
    return u"esExecuteCommand.innerText='" + command + u"{#+#}' + event.srcElement.id + '{#,#}1';esExecuteCommand.click();";
  };
  auto row = doc->GetElementById(u"Row1");
  row->AddBehavior(kDataEntryBehavior);
  row->SetAttribute(u"onInpBlur", script(u"RowBlur"));
  auto value = doc->GetElementById(u"lblValue");
  value->AddBehavior(kDataEntryBehavior);
  value->SetAttribute(u"onInpChanged", script(u"DataChanged"));
  // The behaviour is attached a second time, yet the expected commands show each script running
  // once.
  value->AddBehavior(kDataEntryBehavior);  // attached once per event attribute, as the grids do
  value->SetAttribute(u"onInpBlur", script(u"CheckValue"));
  // lblPlain carries the attribute but not the behaviour, so nothing runs for it.
  doc->GetElementById(u"lblPlain")->SetAttribute(u"onInpBlur", script(u"Plain"));
  auto off = doc->GetElementById(u"lblOff");
  off->AddBehavior(kDataEntryBehavior);
  off->SetAttribute(u"onInpBlur", script(u"Off"));

  // Enter changes the value and then leaves the field, giving DataChanged then CheckValue. The
  // row's own onInpBlur never runs.
  dom::user::Enter(value, u"7");
  EXPECT_EQ(commands, (std::vector<std::u16string>{u"DataChanged{#+#}lblValue{#,#}1", u"CheckValue{#+#}lblValue{#,#}1"}));
  commands.clear();
  dom::user::Focus(value);
  // Leaving unchanged runs only the blur script.
  dom::user::Focus(doc->GetElementById(u"txtOther"));  // left by moving on, unchanged
  dom::user::Enter(doc->GetElementById(u"lblPlain"), u"x");
  // The disabled input takes no entry, so its script never runs.
  dom::user::Enter(off, u"y");
  EXPECT_EQ(commands, (std::vector<std::u16string>{u"CheckValue{#+#}lblValue{#,#}1"}));
  EXPECT_EQ(fe.Transcript().back(),
            u"behaviour: onInpBlur of lblValue: " + script(u"CheckValue"));
}

}  // namespace
}  // namespace pelmar::frontend

namespace pelmar::frontend {
namespace {

// A dialog page of the system itself: its page class reads the argument and sets the result.
class RemarksDialog : public dom::PageClass {
 public:
  void Attach(const dom::WindowPtr& window) override {
    PageClass::Attach(window);
    GetDocument()->Bind(u"cmdOK_onclick", [this] {
      auto w = BaseWindow();
      w->SetReturnValue(Variant(u"OK\uFFFD" + GetDocument()->GetElementById(u"txtRemarks")->Value()));
      w->ExecScript(u"self.close();", u"JScript");
    });
  }
  void DHTMLPage_Load() override {
    // The dialog argument becomes the title shown in the dialog.
    GetDocument()->GetElementById(u"lblTitle")->SetInnerText(BaseWindow()->DialogArguments().ToBStr());
  }
};

TEST(FrontEndDialogs, DialogPagesOfTheSystemRunInTheirOwnWindow) {
  FrontEnd fe;
  fe.AddPage(u"Main.htm", u"<body></body>");
  fe.AddPage(u"dlgRemarks.htm", u"<body><span id=lblTitle></span><input id=txtRemarks><button id=cmdOK></button></body>",
             [] { return std::make_shared<RemarksDialog>(); });
  fe.Show(u"Main.htm");
  std::u16string titleSeen;
  // The handler drives the open dialog window as a user would. The result comes from the return
  // value the page set before closing, not from the empty Variant the handler returns.
  fe.AnswerDialogWith(u"dlgRemarks.htm", [&](const DialogCall& call) {
    auto doc = call.window->GetDocument();
    titleSeen = doc->GetElementById(u"lblTitle")->InnerText();
    dom::user::Enter(doc->GetElementById(u"txtRemarks"), u"late payment");
    dom::user::Click(doc->GetElementById(u"cmdOK"));
    EXPECT_TRUE(call.window->Closed());
    return Variant();
  });
  Variant result = fe.MainWindow()->ShowModalDialog(u"dlgRemarks.htm", Variant(u"Cancel Cover Note"), u"status=no;");
  EXPECT_EQ(titleSeen, u"Cancel Cover Note");
  EXPECT_EQ(result.ToBStr(), u"OK\uFFFDlate payment");
  // Closed by other means: no result.
  fe.AnswerDialogWith(u"dlgRemarks.htm", [](const DialogCall&) { return Variant(); });
  // Without a click on OK no return value is set, so the result is empty.
  EXPECT_TRUE(fe.MainWindow()->ShowModalDialog(u"dlgRemarks.htm", Variant(u"x"), u"").IsEmpty());
}


// The values an enquiry keeps for its browser window, and its result loop letting pending events
// run: the user opens a policy from the result table while rows are still drawn.
struct EnquiryWindowValues {
  // The name of the last page loaded in this window, read by the next page to load.
  std::u16string currentPage;
  int searches = 0;
};

class EnquiryPage : public dom::PageClass {
 public:
  EnquiryPage(std::u16string name, std::vector<std::u16string>& log) : name_(std::move(name)), log_(log) {}
  void Attach(const dom::WindowPtr& window) override {
    PageClass::Attach(window);
    GetDocument()->Bind(u"lnkSearch_onclick", [this] {
      auto w = BaseWindow();
      // The values are kept under "enquiry_pages" on the window, so they survive navigation. Each
      // load creates a new EnquiryPage whose own fields start over.
      ++w->WindowValues<EnquiryWindowValues>(u"enquiry_pages").searches;
      for (int row = 0; row < 10; ++row) {
        // Queued events run here and may navigate away, which unloads this page and clears
        // pageLoaded_ while this loop is still running.
        w->DoEvents();
        if (!pageLoaded_) {
          log_.push_back(name_ + u" stopped before row " + ToText(row));
          return;
        }
      }
      log_.push_back(name_ + u" drew every row");
    });
    GetDocument()->Bind(u"lnkPolicy_onclick", [this] { BaseWindow()->ExecScript(u"NavigatePage('POLMain.htm')"); });
    GetDocument()->Bind(u"lnkBack_onclick", [this] { BaseWindow()->ExecScript(u"NavigatePage('ENQMain.htm')"); });
  }
  void DHTMLPage_Load() override {
    pageLoaded_ = true;
    auto& values = BaseWindow()->WindowValues<EnquiryWindowValues>(u"enquiry_pages");
    log_.push_back(name_ + u" loaded after " + values.currentPage + u", searches " + ToText(values.searches));
    values.currentPage = name_;
  }
  void DHTMLPage_Unload() override {
    pageLoaded_ = false;
    log_.push_back(name_ + u" unloaded");
  }

 private:
  std::u16string name_;
  std::vector<std::u16string>& log_;
  // Set by load and cleared by unload. The result loop checks it after each DoEvents.
  bool pageLoaded_ = false;
};

TEST(FrontEndPageState, AnEnquiryKeepsItsWindowValuesAcrossNavigationsStartedInsideItsLoop) {
  std::vector<std::u16string> log;
  FrontEnd fe;
  const std::u16string html = u"<body><a id=lnkSearch></a><a id=lnkPolicy></a><a id=lnkBack></a></body>";
  fe.AddPage(u"ENQMain.htm", html, [&] { return std::make_shared<EnquiryPage>(u"ENQMain", log); });
  fe.AddPage(u"POLMain.htm", html, [&] { return std::make_shared<EnquiryPage>(u"POLMain", log); });
  fe.Show(u"ENQMain.htm");
  // The user clicks a result row while the third row is drawn: the policy page replaces the search
  // page inside the loop, which stops at its loaded flag.
  dom::user::QueueClick(fe.MainDocument()->GetElementById(u"lnkPolicy"), 2);
  dom::user::Click(fe.MainDocument()->GetElementById(u"lnkSearch"));
  EXPECT_EQ(fe.CurrentPage(), u"POLMain.htm");
  dom::user::Click(fe.MainDocument()->GetElementById(u"lnkBack"));
  EXPECT_EQ(fe.CurrentPage(), u"ENQMain.htm");
  // The last load sees POLMain as the previous page and the search count still at 1.
  EXPECT_EQ(log, (std::vector<std::u16string>{u"ENQMain loaded after , searches 0", u"ENQMain unloaded",
                                              u"POLMain loaded after ENQMain, searches 1",
                                              u"ENQMain stopped before row 2", u"POLMain unloaded",
                                              u"ENQMain loaded after POLMain, searches 1"}));
}

}  // namespace
}  // namespace pelmar::frontend
