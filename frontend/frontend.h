#pragma once
// The headless front end: it hosts the page classes in their HTML pages, runs the front-end
// script functions the pages call, keeps a model of what the user would see (title, command
// buttons, tabs, the page in the tab frame), answers the dialog pages from a script, carries out
// the behaviour "./Behaviors/DataEntry.htc" and writes a transcript of everything.
//
// Script functions (their call texts as the pages run them):
//   ShowTitle('t')                         the title line
//   InsertCmdButton('id','caption','')     a command button (added once; again: caption updated)
//   EnableCmdButton('id', true|false)      ShowCmdButton('id', true|false)
//   InsertTabButton('id','caption','page') TabFocus('id')    ShowTabButton('id', b)   EnableTabButton('id', b)
//   NavigatePage('page')                   shows the page in place of the current one
//   SetCookie('name', 'value')             DelCookie('name')
//   LogOff()                               ends the session
//   ToggleMenuGroup('group')               opens or closes a menu group (recorded only)
// Any other function raises a script error, as the browser did.
//
// A chosen command button or tab is written into the hidden element "UIF_ID_Msg" of the page in
// the main window; a focused tab's page is loaded into its frame "UIF_ID_UserEx" as a pending
// event (after the running handler returns), as the browser's navigation of a frame was.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/clock.h"
#include "platform/dom/dom.h"

namespace pelmar::frontend {

struct CmdButton {
  std::u16string id;
  std::u16string caption;
  std::u16string third;
  bool enabled = true;
  bool visible = true;
};

struct TabButton {
  std::u16string id;
  std::u16string caption;
  std::u16string page;
  bool enabled = true;
  bool visible = true;
};

// One opening of a dialog page.
struct DialogCall {
  std::u16string url;
  Variant argument;
  std::u16string features;
  Variant answer;
  // The dialog's own window when the front end hosts a page for the url (AddPage): the dialog
  // script drives it, and its return value answers unless the script gives one itself.
  dom::WindowPtr window;
};

using PageFactory = std::function<std::shared_ptr<dom::PageClass>()>;
using DialogScript = std::function<Variant(const DialogCall&)>;

// The element that carries commands to a frame page, and the frame that shows its tabs.
inline constexpr char16_t kMessageElementId[] = u"UIF_ID_Msg";
inline constexpr char16_t kTabFrameName[] = u"UIF_ID_UserEx";
inline constexpr char16_t kDataEntryBehavior[] = u"./Behaviors/DataEntry.htc";

class FrontEnd : public dom::Host {
 public:
  // With a manual clock the event loop's timers move it (see dom::EventLoop).
  explicit FrontEnd(std::shared_ptr<ManualClock> clock = nullptr);
  ~FrontEnd() override;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  dom::RuntimePtr Runtime() const { return runtime_; }
  dom::WindowPtr MainWindow() const { return main_; }
  dom::DocumentPtr MainDocument() const { return main_->GetDocument(); }
  // The window of the tab frame "UIF_ID_UserEx" of the main page; nullptr when it has none.
  dom::WindowPtr TabFrame() const;
  dom::DocumentPtr TabDocument() const;

  // ---- pages ----
  // A page the front end can show: its file name ("COVMain.htm", matched ignoring case), its
  // HTML and the page class hosted in it (none for a page without one).
  void AddPage(std::u16string name, std::u16string html, PageFactory factory = nullptr);
  // Shows a page in the main window now (the start of a session, or NavigatePage). The command
  // buttons, tabs and title of the page shown before are cleared first.
  void Show(std::u16string_view page);
  const std::u16string& CurrentPage() const { return currentPage_; }
  const std::u16string& CurrentTabPage() const { return currentTabPage_; }

  // ---- the user's side ----
  // Chooses a command button: false (and nothing happens) when it is missing, hidden or disabled.
  // Like a click on the toolbar, it first takes the focus from the field being edited (its change
  // and blur run), in the tab frame and in the page.
  bool ChooseCommand(std::u16string_view id);
  // Chooses a tab: reports it through "UIF_ID_Msg", then (unless the page focused a tab itself
  // meanwhile) focuses it and loads its page into the tab frame.
  bool ChooseTab(std::u16string_view id);
  // Lets pending events run / moves the virtual time.
  void Settle();
  void AdvanceMs(std::int64_t ms);

  // ---- dialog pages answered from a script ----
  // Queues one answer for the next opening of the dialog page (url matched ignoring case).
  void AnswerDialog(std::u16string_view url, Variant answer);
  // Answers every opening of the page without a queued answer.
  void AnswerDialogWith(std::u16string_view url, DialogScript script);
  // A dialog page added with AddPage is loaded into a dialog window of its own (its page class
  // runs, window.dialogArguments holds the argument) and unloaded when the dialog closes.
  // A dialog without an answer closes without a result (Empty).
  const std::vector<DialogCall>& Dialogs() const { return dialogs_; }

  // ---- the model ----
  const std::u16string& Title() const { return title_; }
  const std::vector<CmdButton>& CommandButtons() const { return buttons_; }
  const CmdButton* CommandButton(std::u16string_view id) const;
  const std::vector<TabButton>& Tabs() const { return tabs_; }
  const TabButton* Tab(std::u16string_view id) const;
  const std::u16string& FocusedTab() const { return focusedTab_; }
  bool LoggedOff() const { return loggedOff_; }
  dom::CookieJar& Cookies() { return runtime_->Cookies(); }

  // Every script run, dialog opened, command and tab chosen, page loaded, in order.
  const std::vector<std::u16string>& Transcript() const { return transcript_; }
  // The script call texts alone, in order.
  const std::vector<std::u16string>& Scripts() const { return scripts_; }
  void ClearTranscript();

  // ---- dom::Host ----
  Variant ExecScript(dom::Window& window, const std::u16string& code, const std::u16string& language) override;
  Variant ShowModalDialog(dom::Window& opener, const std::u16string& url, const Variant& argument,
                          const std::u16string& features) override;
  void Navigate(dom::Window& window, const std::u16string& url) override;
  void BehaviorEvent(dom::Element& element, const std::u16string& url, dom::Event& event) override;

 private:
  struct Page {
    std::u16string html;
    PageFactory factory;
  };
  Variant CallFunction(const std::u16string& name, const std::vector<Variant>& args);
  void LeaveFields();
  void FocusTab(const std::u16string& id);
  void LoadTabPage(const std::u16string& page);
  const Page* FindPage(std::u16string_view name) const;
  CmdButton* FindButton(std::u16string_view id);
  TabButton* FindTab(std::u16string_view id);
  void Record(std::u16string line) { transcript_.push_back(std::move(line)); }

  dom::RuntimePtr runtime_;
  dom::WindowPtr main_;
  std::map<std::u16string, Page, LessNoCase> pages_;
  std::u16string currentPage_;
  std::u16string currentTabPage_;
  std::u16string title_;
  std::vector<CmdButton> buttons_;
  std::vector<TabButton> tabs_;
  std::u16string focusedTab_;
  int tabFocusCalls_ = 0;
  bool loggedOff_ = false;
  std::map<std::u16string, std::deque<Variant>, LessNoCase> queuedAnswers_;
  std::map<std::u16string, DialogScript, LessNoCase> dialogScripts_;
  std::vector<DialogCall> dialogs_;
  std::vector<std::u16string> transcript_;
  std::vector<std::u16string> scripts_;
  // Tasks posted to the event loop run only while the front end exists (the runtime may outlive it).
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  void Post(std::function<void()> task);
};

}  // namespace pelmar::frontend
