#pragma once
// The headless front end: it hosts the page classes in their HTML pages, runs the front-end
// script functions the pages call, keeps a model of what the user would see (title, command
// buttons, tabs, the page in the tab frame), answers the dialog pages from a script, carries out
// the behaviour "./Behaviors/DataEntry.htc" ("onClicked", "onInpChanged", "onInpBlur") and writes
// a transcript of everything.
//
// Script functions (their call texts as the pages run them):
//   ShowTitle('t')                         the title line
//   InsertCmdButton('id','caption','')     a command button (added once; again: caption updated)
//   EnableCmdButton('id', true|false)      ShowCmdButton('id', true|false)
//   InsertTabButton('id','caption','page') TabFocus('id')    ShowTabButton('id', b)   EnableTabButton('id', b)
//   NavigatePage('page')                   shows the page in place of the current one
//   SetCookie('name', 'value')             DelCookie('name')
//   LogOff()                               ends the session
//   ToggleMenuGroup('group')               opens or closes a menu group
// Any other function raises a script error, as the browser did.
//
// Pages come from page files (frontend/pages/<family>/*.htm, added with AddPageFamily or
// AddPageFolder): a page names its page class in an OBJECT element,
//   <object id="DHTMLPage1" progid="PelmarCNPages.COVMain"></object>
// (or classid="clsid:{...}"), and the front end creates that class through the class registry
// each time the page loads, as the browser created the page class inside its page; the class
// must be both an AutomationObject and a dom::PageClass. The front end never links a family.
//
// A chosen command button is written into the hidden element "UIF_ID_Msg" of the page in the
// main window. A tab switch, chosen by the user (ChooseTab) or raised by page code (TabFocus),
// runs to its end before the call returns: the tab id is written into "UIF_ID_Msg" (the frame
// page's property-change handler runs inside the write and saves the page being left), then the
// page shown in the frame "UIF_ID_UserEx" is unloaded and the tab's page loaded (its load handler
// runs). A frame page that focuses another tab while handling the write keeps its choice; a tab
// focused again is loaded again. Pending events and timers run when control is back with the
// front end (Settle, AdvanceMs, or after each user action) and when page code lets them run
// (dom::Window::DoEvents).
#include <deque>
#include <filesystem>
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/clock.h"
#include "platform/dom/dom.h"
#include "platform/shell/web_browser.h"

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

// A browser window opened by page code: through the page window's open (features as given) or
// through "InternetExplorer.Application" (address bar as last set).
struct OpenedWindow {
  std::u16string address;
  std::u16string name;
  std::u16string features;
  bool addressBar = true;
  bool automation = false;  // opened through "InternetExplorer.Application"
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

// One entry of the menu: a group (no page) or a screen.
struct MenuEntry {
  std::u16string key;
  std::u16string parent;
  std::u16string caption;
  std::u16string page;
  bool open = false;  // groups: whether its entries show
};

using PageFactory = std::function<std::shared_ptr<dom::PageClass>()>;
using DialogScript = std::function<Variant(const DialogCall&)>;

// The element that carries commands to a frame page, and the frame that shows its tabs.
inline constexpr char16_t kMessageElementId[] = u"UIF_ID_Msg";
inline constexpr char16_t kTabFrameName[] = u"UIF_ID_UserEx";
inline constexpr char16_t kDataEntryBehavior[] = u"./Behaviors/DataEntry.htc";

// The menu entries of the enquiry search page and the mode each opens it in (the cookie "Enquiry"
// the front end sets before the page shows).
inline constexpr std::pair<std::u16string_view, std::u16string_view> kEnquiryMenuModes[] = {
    {u"ENQRENEW", u"0"}, {u"COVENQ", u"1"}, {u"ENQCANCEL", u"2"}, {u"ENQPROP", u"3"},
    {u"ENQSUBMIT", u"4"}, {u"ENQENDT", u"6"}, {u"ENQONLINE", u"8"}};

class FrontEnd : public dom::Host {
 public:
  // One clock for the front end, the page runtime's timers, the headless forms and every
  // component: the manual clock given (installed as the current clock while the front end lives),
  // else the current clock when it is a manual one (a test's). With neither (the system clock)
  // the page runtime counts virtual milliseconds of its own.
  explicit FrontEnd(std::shared_ptr<ManualClock> clock = nullptr);
  // The clock the page runtime runs on (nullptr: its own virtual count).
  const std::shared_ptr<ManualClock>& GetClock() const { return runtime_->Loop().GetClock(); }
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
  // HTML and the page class hosted in it (without a factory: the class its OBJECT element names,
  // as for a page file; none for a page that names none).
  void AddPage(std::u16string name, std::u16string html, PageFactory factory = nullptr);
  // A page file (UTF-8 HTML) under its file name. The page class its OBJECT element names is
  // created through the class registry whenever the page loads; a class that cannot be created
  // (or is no page class) leaves the page without one and is noted in the transcript.
  void AddPageFile(const std::filesystem::path& file);
  // Every page file (*.htm) of a folder.
  void AddPageFolder(const std::filesystem::path& folder);
  // The page files of a family: PagesRoot() / family ("covernote", "test", "dialogs", ...).
  void AddPageFamily(std::u16string_view family);
  // frontend/pages of the source tree (PELMAR_PAGES_DIR overrides it).
  static std::filesystem::path PagesRoot();
  // The page class named by a page's markup ("" when it names none): "progid:X.Y" or "clsid:{...}".
  static std::u16string PageClassOf(std::u16string_view html);
  // The page classes hosted now (nullptr when none).
  std::shared_ptr<dom::PageClass> CurrentPageClass() const { return main_->HostedPage(); }
  std::shared_ptr<dom::PageClass> CurrentTabPageClass() const;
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
  // Chooses a tab as the user does: the field being edited is left (change, blur), then the tab
  // switch runs as TabFocus does (see above). False when it is missing, hidden or disabled.
  bool ChooseTab(std::u16string_view id);
  // Lets pending events run / moves the virtual time.
  void Settle();
  void AdvanceMs(std::int64_t ms);

  // ---- the menu ----
  // Builds the menu of a role from "CavrelUISecurity.Security".ReadMenuList(role, root) (created
  // by programmatic identifier, called late-bound): the entries below root in the order given,
  // every group closed. Returns the status the call gave ("0" when the menu was built; on any
  // other status the menu is empty).
  std::u16string BuildMenu(std::u16string_view role, std::u16string_view root = u"ROOT");
  const std::vector<MenuEntry>& Menu() const { return menu_; }
  const MenuEntry* FindMenu(std::u16string_view keyOrCaption) const;
  // Whether the user sees an entry now: every group above it is open.
  bool MenuShown(std::u16string_view keyOrCaption) const;
  // Opens or closes a group (as ToggleMenuGroup does); false for no such group.
  bool ToggleMenuGroup(std::u16string_view group);
  // The user chooses an entry (by key or caption): a group opens or closes, a screen is shown in
  // the main window (the field being edited is left first). False when the entry is not shown.
  bool ChooseMenu(std::u16string_view keyOrCaption);

  // ---- dialog pages answered from a script ----
  // The stand-in dialog pages (frontend/dialogs.h) from frontend/pages/dialogs, their classes
  // registered in-process.
  void AddDialogPages();
  // Queues one answer for the next opening of the dialog page (url matched ignoring case).
  void AnswerDialog(std::u16string_view url, Variant answer);
  // Answers every opening of the page without a queued answer.
  void AnswerDialogWith(std::u16string_view url, DialogScript script);
  // A dialog page added with AddPage is loaded into a dialog window of its own (its page class
  // runs, window.dialogArguments holds the argument) and unloaded when the dialog closes.
  // A dialog without an answer closes without a result (Empty).
  const std::vector<DialogCall>& Dialogs() const { return dialogs_; }

  // ---- browser windows ----
  // Every window opened while the front end lives, in order (also noted in the transcript as
  // "window: <address>"). The front end registers its own "InternetExplorer.Application" for that.
  std::vector<OpenedWindow> OpenedWindows() const;
  // Windows opened from now on are also opened as outside the front end: the address goes to the
  // association of its scheme (platform/shell's OpenAddress).
  void OpenWindowsThroughShell(bool on) { *throughShell_ = on; }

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
  bool OpenWindow(dom::Window& opener, const std::u16string& url, const std::u16string& name,
                  const std::u16string& features, bool replace) override;
  void BehaviorEvent(dom::Element& element, const std::u16string& url, dom::Event& event) override;
  // The entry aids act on keys, the data-entry behaviour on clicks, changes and blurs.
  bool BehaviorsHear(std::u16string_view eventType) const override;

 private:
  struct Page {
    std::u16string html;
    PageFactory factory;
    std::u16string pageClass;  // "progid:…" or "clsid:{…}" named by a page file
  };
  std::shared_ptr<dom::PageClass> CreatePageClass(std::u16string_view name, const Page* page);
  void LoadInto(dom::Window& window, std::u16string_view name);
  Variant CallFunction(const std::u16string& name, const std::vector<Variant>& args);
  void LeaveFields();
  void FocusTab(const std::u16string& id);
  void LoadTabPage(const std::u16string& page);
  const Page* FindPage(std::u16string_view name) const;
  CmdButton* FindButton(std::u16string_view id);
  TabButton* FindTab(std::u16string_view id);
  void Record(std::u16string line) { transcript_.push_back(std::move(line)); }

  std::unique_ptr<ScopedClock> installedClock_;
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
  std::vector<MenuEntry> menu_;
  struct WindowRecord {
    OpenedWindow window;
    std::shared_ptr<shell::BrowserWindow> browser;  // the automation window's own record
  };
  std::shared_ptr<std::vector<WindowRecord>> windows_ = std::make_shared<std::vector<WindowRecord>>();
  std::vector<std::u16string> transcript_;
  std::vector<std::u16string> scripts_;
  // Tasks posted to the event loop run only while the front end exists (the runtime may outlive it).
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::shared_ptr<bool> throughShell_ = std::make_shared<bool>(false);
  void Post(std::function<void()> task);
};

}  // namespace pelmar::frontend
