/*
 * Hosts HTML pages and their page classes in a headless page runtime, acting as the runtime's
 * dom::Host so page scripts, dialogs, navigation, window opening and element behaviours all come
 * back through here. Page scripts call the front-end functions through CallFunction, which keeps
 * the model of title, command buttons, tabs and menu. User actions (ChooseCommand, ChooseTab,
 * ChooseMenu) first take the focus from the field being edited, then act, then Settle to run
 * pending events. Deferred work goes through Post, which checks alive_ so tasks left on the loop
 * do nothing after the front end is gone. Every step is appended to the transcript.
 */
#include "frontend/frontend.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "frontend/dialogs.h"
#include "frontend/entry_aids.h"
#include "frontend/script.h"
#include "platform/shell/shell.h"
#include "platform/automation/com.h"

namespace pelmar::frontend {

namespace {

// A missing argument reads as an empty string, so script calls with fewer arguments than expected
// still dispatch.
std::u16string Arg(const std::vector<Variant>& args, std::size_t i) {
  return i < args.size() ? ScriptText(args[i]) : std::u16string();
}

// A string counts as true only when it equals "true" ignoring case, so "TRUE" gives true and "yes"
// gives false. Other types fall to the Variant's own conversion, and a missing argument gives
// false.
bool BoolArg(const std::vector<Variant>& args, std::size_t i) {
  if (i >= args.size()) return false;
  const Variant& v = args[i];
  if (v.IsBool()) return v.ToBool();
  if (v.IsString()) return EqualsNoCase(v.Str(), u"true");
  return v.ToBool();
}


}  // namespace

namespace {
// Falls back to the current clock only when it is a ManualClock; with the system clock the cast
// yields nullptr and the runtime keeps its own virtual count.
std::shared_ptr<ManualClock> OneClock(std::shared_ptr<ManualClock> clock) {
  return clock ? clock : std::dynamic_pointer_cast<ManualClock>(CurrentClockShared());
}
}  // namespace

// installedClock_ is declared before runtime_, so a given clock is installed as current before the
// runtime is created. It is not installed again when it already is the current one.
FrontEnd::FrontEnd(std::shared_ptr<ManualClock> clock)
    : installedClock_(clock && clock != CurrentClockShared() ? std::make_unique<ScopedClock>(clock) : nullptr),
      runtime_(dom::Runtime::Create(OneClock(std::move(clock)))) {
  runtime_->SetHost(this);
  main_ = runtime_->CreateWindow();
  // The registered class captures weak and shared copies rather than members, so a browser created
  // after destruction returns early instead of touching a dead front end.
  std::weak_ptr<std::vector<WindowRecord>> windows = windows_;
  std::weak_ptr<int> alive = alive_;
  std::shared_ptr<bool> throughShell = throughShell_;
  ClassRegistry::Instance().Register(shell::InternetExplorerClass([this, windows, alive, throughShell](
                                                                     std::shared_ptr<shell::BrowserWindow> browser) {
    auto list = windows.lock();
    if (!list || alive.expired()) return;
    OpenedWindow w;
    w.address = browser->address;
    w.automation = true;
    list->push_back({w, browser});
    Record(u"window: " + browser->address);
    // Read at creation time, so OpenWindowsThroughShell affects only windows opened afterwards.
    if (*throughShell) shell::OpenAddress(browser->address).Detach();
  }));
}

// The page unloads while the host is still set, so its unload scripts can still call front-end
// functions; the host is cleared afterwards so a runtime that outlives the front end never calls
// back into it.
FrontEnd::~FrontEnd() {
  try {
    main_->UnloadPage();
  } catch (...) {
    // A page failing in its unload handler must not stop the front end from closing.
  }
  runtime_->SetHost(nullptr);
  ClassRegistry::Instance().Unregister(shell::CLSID_InternetExplorer);
}

// addressBar is read from the browser record at call time, so it reflects the last value the
// automation client set.
std::vector<OpenedWindow> FrontEnd::OpenedWindows() const {
  std::vector<OpenedWindow> opened;
  for (const WindowRecord& r : *windows_) {
    opened.push_back(r.window);
    if (r.browser) opened.back().addressBar = r.browser->addressBar;
  }
  return opened;
}

bool FrontEnd::OpenWindow(dom::Window&, const std::u16string& url, const std::u16string& name,
                          const std::u16string& features, bool) {
  OpenedWindow w;
  w.address = url;
  w.name = name;
  w.features = features;
  windows_->push_back({w, nullptr});
  Record(u"window: " + url);
  // The window is recorded either way; only the return value depends on the shell setting.
  return !*throughShell_;  // not handled: the window's open hands the address to the shell
}

dom::WindowPtr FrontEnd::TabFrame() const { return main_->Frame(kTabFrameName); }

dom::DocumentPtr FrontEnd::TabDocument() const {
  auto f = TabFrame();
  return f ? f->GetDocument() : nullptr;
}

// With a factory, pageClass stays empty and CreatePageClass uses the factory. Names compare
// ignoring case, so adding "covmain.htm" after "COVMain.htm" replaces it.
void FrontEnd::AddPage(std::u16string name, std::u16string html, PageFactory factory) {
  std::u16string pageClass = factory ? std::u16string() : PageClassOf(html);
  pages_[std::move(name)] = Page{std::move(html), std::move(factory), std::move(pageClass)};
}

// Only the file name becomes the key, so same-named files from different folders overwrite each
// other, the last one added winning.
void FrontEnd::AddPageFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) ThrowHr(E_FAIL, u"Cannot read the page file " + FromUtf8(file.string()), u"Pelmar front end");
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::u16string html = FromUtf8(bytes.str());
  std::u16string pageClass = PageClassOf(html);
  pages_[FromUtf8(file.filename().string())] = Page{std::move(html), nullptr, std::move(pageClass)};
}

// Only regular files whose extension is ".htm" ignoring case are taken, so ".HTM" matches and
// ".html" does not. Sorting fixes the order in which pages are added.
void FrontEnd::AddPageFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && EqualsNoCase(FromUtf8(entry.path().extension().string()), u".htm"))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) AddPageFile(f);
}

void FrontEnd::AddPageFamily(std::u16string_view family) { AddPageFolder(PagesRoot() / ToUtf8(family)); }

// An empty PELMAR_PAGES_DIR is treated as unset.
std::filesystem::path FrontEnd::PagesRoot() {
  if (const char* dir = std::getenv("PELMAR_PAGES_DIR"); dir && *dir) return dir;
  return PELMAR_FRONTEND_PAGES_DIR;
}

// The first OBJECT with a progid wins, returned as "progid:" plus the progid. A classid is taken
// as written only when it starts with "clsid:" ignoring case and has more after it. Objects with
// neither are skipped.
std::u16string FrontEnd::PageClassOf(std::u16string_view html) {
  auto doc = dom::Document::Parse(html);
  for (const auto& object : doc->GetElementsByTagName(u"OBJECT")) {
    std::u16string progId = object->GetAttribute(u"progid");
    if (!progId.empty()) return u"progid:" + progId;
    std::u16string classId = object->GetAttribute(u"classid");
    if (classId.size() > 6 && EqualsNoCase(std::u16string_view(classId).substr(0, 6), u"clsid:")) return classId;
  }
  return {};
}

std::shared_ptr<dom::PageClass> FrontEnd::CurrentTabPageClass() const {
  auto frame = TabFrame();
  return frame ? frame->HostedPage() : nullptr;
}

// id is the text after the first colon, so "clsid:ABC" gives "ABC", which is braced to "{ABC}"
// before creation. Anything not starting with "clsid:" is created as a programmatic identifier.
// Only ComError is caught; a created object that is not a dom::PageClass is noted and yields
// nullptr.
std::shared_ptr<dom::PageClass> FrontEnd::CreatePageClass(std::u16string_view name, const Page* page) {
  if (!page) return nullptr;
  if (page->factory) return page->factory();
  if (page->pageClass.empty()) return nullptr;
  std::u16string_view ref(page->pageClass);
  std::u16string_view id = ref.substr(ref.find(u':') + 1);
  try {
    ObjectPtr object;
    if (EqualsNoCase(ref.substr(0, 6), u"clsid:")) {
      std::u16string braced = id.empty() || id.front() == u'{' ? std::u16string(id) : u"{" + std::u16string(id) + u"}";
      object = CreateObject(braced);
    } else {
      object = CreateObject(id);
    }
    auto pageClass = std::dynamic_pointer_cast<dom::PageClass>(object);
    if (!pageClass) Record(u"page class of " + std::u16string(name) + u" is no page class: " + std::u16string(id));
    return pageClass;
  } catch (const ComError& e) {
    Record(u"page class of " + std::u16string(name) + u" not created: " + std::u16string(id) + u" (" +
           e.Description() + u")");
    return nullptr;
  }
}

// An unknown page still loads, with empty HTML and no page class, so the previous page is replaced
// rather than kept.
void FrontEnd::LoadInto(dom::Window& window, std::u16string_view name) {
  const Page* p = FindPage(name);
  auto pageClass = CreatePageClass(name, p);
  window.LoadPage(p ? std::u16string_view(p->html) : std::u16string_view(), std::move(pageClass));
}

const FrontEnd::Page* FrontEnd::FindPage(std::u16string_view name) const {
  auto it = pages_.find(name);
  return it == pages_.end() ? nullptr : &it->second;
}

// The model is cleared before loading because the new page's load scripts insert their own buttons
// and tabs.
void FrontEnd::Show(std::u16string_view page) {
  buttons_.clear();
  tabs_.clear();
  title_.clear();
  focusedTab_.clear();
  currentTabPage_.clear();
  currentPage_ = std::u16string(page);
  // The agent page inserts Back and Reset only: the front end offers its Save, Delete and Print PIN.
  if (EqualsNoCase(currentPage_, u"CDMAgent.htm"))
    buttons_ = {{u"cmdSaveBttn", u"Save", u""}, {u"cmdDeleteBttn", u"Delete", u""}, {u"cmdPINLetterBttn", u"Print PIN", u""}};
  // Recorded before loading so the transcript shows the page ahead of the scripts it runs.
  Record(u"show: " + currentPage_ + (FindPage(page) ? u"" : u" (no such page)"));
  LoadInto(*main_, currentPage_);
}

// Matches the id exactly, case included, and returns the first match.
CmdButton* FrontEnd::FindButton(std::u16string_view id) {
  for (auto& b : buttons_)
    if (b.id == id) return &b;
  return nullptr;
}

TabButton* FrontEnd::FindTab(std::u16string_view id) {
  for (auto& t : tabs_)
    if (t.id == id) return &t;
  return nullptr;
}

// FindButton does not modify anything, so casting away const here only reuses the lookup.
const CmdButton* FrontEnd::CommandButton(std::u16string_view id) const {
  return const_cast<FrontEnd*>(this)->FindButton(id);
}

const TabButton* FrontEnd::Tab(std::u16string_view id) const { return const_cast<FrontEnd*>(this)->FindTab(id); }

bool FrontEnd::ChooseCommand(std::u16string_view id) {
  CmdButton* b = FindButton(id);
  if (!b || !b->enabled || !b->visible) {
    Record(u"command refused: " + std::u16string(id));
    return false;
  }
  // The command reaches the page only by writing its id into this element; without it there is
  // nothing to deliver to.
  auto msg = MainDocument()->GetElementById(kMessageElementId);
  if (!msg) {
    Record(u"command lost (the page has no UIF_ID_Msg): " + std::u16string(id));
    return false;
  }
  Record(u"command: " + std::u16string(id));
  // Fields are left before the write so their change and blur handlers run ahead of the page's
  // command handler. The final Settle runs tasks the command posted, such as a NavigatePage.
  LeaveFields();
  msg->SetValue(id);
  Settle();
  return true;
}

bool FrontEnd::ChooseTab(std::u16string_view id) {
  TabButton* t = FindTab(id);
  if (!t || !t->enabled || !t->visible) {
    Record(u"tab refused: " + std::u16string(id));
    return false;
  }
  std::u16string tabId(id);
  Record(u"tab: " + tabId);
  LeaveFields();
  FocusTab(tabId);
  Settle();
  return true;
}

void FrontEnd::Settle() { runtime_->Loop().RunPending(); }

// alive is locked only for the duration of the check. When the front end has been destroyed, the
// task is dropped.
void FrontEnd::Post(std::function<void()> task) {
  std::weak_ptr<int> alive = alive_;
  runtime_->Loop().Post([alive, task = std::move(task)] {
    if (alive.lock()) task();
  });
}

// The tab frame is left before the main document, matching the nesting of the field being edited.
void FrontEnd::LeaveFields() {
  // Pressing a toolbar button or a tab takes the focus from the field being edited: its change
  // and blur run before the page hears of the command.
  if (auto tab = TabDocument()) tab->MoveFocus(nullptr, true);
  MainDocument()->MoveFocus(nullptr, true);
  Settle();
}

void FrontEnd::AdvanceMs(std::int64_t ms) { runtime_->Loop().AdvanceMs(ms); }

// tabFocusCalls_ detects re-entry. With mine at 3, a handler that calls TabFocus raises it to 4,
// the nested call loads its tab, and the outer call then sees 4 and returns without loading its
// own page.
void FrontEnd::FocusTab(const std::u16string& id) {
  int mine = ++tabFocusCalls_;
  // Set before the lookup, so FocusedTab reports the requested id even when no such tab exists.
  focusedTab_ = id;
  TabButton* t = FindTab(id);
  if (!t) {
    Record(u"tab focus: " + id + u" (no such tab)");
    return;
  }
  std::u16string page = t->page;
  // The frame page hears of the tab first: its handler runs inside the write. An error a handler
  // leaves unhandled is the page's (the browser reported it) and does not stop the switch.
  dom::DocumentPtr mainDocument = MainDocument();
  if (auto msg = mainDocument->GetElementById(kMessageElementId)) {
    try {
      msg->SetValue(id);
    } catch (const ComError& e) {
      Record(u"unhandled error in the frame page: " + ToText(e.Number()) + u" " + e.Description());
    }
  }
  // A frame page that moved to another tab while handling this one keeps its choice.
  if (tabFocusCalls_ != mine) return;
  try {
    LoadTabPage(page);
  } catch (const ComError& e) {
    Record(u"unhandled error in the page " + page + u": " + ToText(e.Number()) + u" " + e.Description());
  }
}

void FrontEnd::LoadTabPage(const std::u16string& page) {
  dom::WindowPtr frame = TabFrame();
  if (!frame) {
    Record(u"load: " + page + u" (the page has no UIF_ID_UserEx)");
    return;
  }
  Record(u"load: " + page + u" in UIF_ID_UserEx" + (FindPage(page) ? u"" : u" (no such page)"));
  // Set even when the page is unknown, matching the empty page LoadInto loads then.
  currentTabPage_ = page;
  LoadInto(*frame, page);
}

// menu_ is cleared first, so any status other than "0", or a reply with no separator, leaves the
// menu empty. The text before the first separator is the status.
std::u16string FrontEnd::BuildMenu(std::u16string_view role, std::u16string_view root) {
  menu_.clear();
  ObjectPtr security = CreateObject(u"CavrelUISecurity.Security");
  std::u16string result = Invoke(security, u"ReadMenuList", {Variant(BStr(role)), Variant(BStr(root))}).ToBStr();
  const std::u16string_view text(result);
  const auto sep = text.find(char16_t(0xFFFB));
  std::u16string status(text.substr(0, sep));
  Record(u"menu of " + std::u16string(role) + u": status " + status);
  if (status != u"0" || sep == std::u16string_view::npos) return status;
  for (const auto& record : SplitText(text.substr(sep + 1), std::u16string_view(u"\uFFFF"))) {
    // Empty records, such as one after a trailing separator, are skipped.
    if (record.empty()) continue;
    auto f = SplitText(record, std::u16string_view(u"\uFFFE"));
    // Short records are padded with empty fields, so a record with three fields gets an empty page
    // and counts as a group; fields past the fourth are ignored.
    f.resize(std::max<std::size_t>(f.size(), 4));
    menu_.push_back(MenuEntry{f[0], f[1], f[2], f[3], false});
  }
  return status;
}

// Keys match ignoring case before captions are tried; captions must match exactly.
const MenuEntry* FrontEnd::FindMenu(std::u16string_view keyOrCaption) const {
  for (const auto& m : menu_)
    if (EqualsNoCase(m.key, keyOrCaption)) return &m;
  for (const auto& m : menu_)
    if (m.caption == keyOrCaption) return &m;
  return nullptr;
}

bool FrontEnd::MenuShown(std::u16string_view keyOrCaption) const {
  const MenuEntry* entry = FindMenu(keyOrCaption);
  if (!entry) return false;
  // Walk up through the groups; an entry whose parent is no entry hangs at the root.
  for (std::size_t depth = 0; depth <= menu_.size(); ++depth) {
    const MenuEntry* parent = nullptr;
    // No break, so among entries sharing a key the last one is taken as parent.
    for (const auto& m : menu_)
      if (EqualsNoCase(m.key, entry->parent)) parent = &m;
    if (!parent) return true;
    if (!parent->open) return false;
    entry = parent;
  }
  return false;  // a loop in the tree shows nothing
}

bool FrontEnd::ToggleMenuGroup(std::u16string_view group) {
  for (auto& m : menu_) {
    // Only entries without a page are groups; an entry with a page whose key matches is skipped.
    if (EqualsNoCase(m.key, group) && m.page.empty()) {
      m.open = !m.open;
      Record(u"menu group " + m.key + (m.open ? u" opened" : u" closed"));
      return true;
    }
  }
  return false;
}

bool FrontEnd::ChooseMenu(std::u16string_view keyOrCaption) {
  const MenuEntry* entry = FindMenu(keyOrCaption);
  if (!entry || !MenuShown(keyOrCaption)) {
    Record(u"menu refused: " + std::u16string(keyOrCaption));
    return false;
  }
  // A group is toggled without leaving fields or settling, since no page is shown.
  if (entry->page.empty()) {
    std::u16string key = entry->key;
    ToggleMenuGroup(key);
    return true;
  }
  std::u16string page = entry->page;
  Record(u"menu: " + entry->caption);
  LeaveFields();
  // Entries whose scripts set a cookie for the page they open: menu key, cookie, value.
  static const std::u16string_view kMenuCookies[][3] = {{u"DBBACKUP", u"Database", u"Backup"},
                                                         {u"DBRESTORE", u"Database", u"Restore"}};
  // Cookies are set before Show so the page reads them while loading.
  for (const auto& [key, cookie, value] : kMenuCookies)
    if (entry->key == key) Cookies().Set(cookie, value);
  // The enquiry entries open the one search page in their mode, through the cookie it reads.
  for (const auto& [key, mode] : kEnquiryMenuModes)
    if (EqualsNoCase(entry->key, key)) runtime_->Cookies().Set(u"Enquiry", mode);
  Show(page);
  Settle();
  return true;
}

void FrontEnd::AddDialogPages() {
  for (auto& info : DialogPageClasses()) ClassRegistry::Instance().Register(std::move(info));
  AddPageFamily(u"dialogs");
}

// Answers queue in order per url and are consumed one per opening by ShowModalDialog, ahead of any
// DialogScript.
void FrontEnd::AnswerDialog(std::u16string_view url, Variant answer) {
  queuedAnswers_[std::u16string(url)].push_back(std::move(answer));
}

void FrontEnd::AnswerDialogWith(std::u16string_view url, DialogScript script) {
  dialogScripts_[std::u16string(url)] = std::move(script);
}

// Only the records are cleared; the model, menu and queued answers stay.
void FrontEnd::ClearTranscript() {
  transcript_.clear();
  scripts_.clear();
  dialogs_.clear();
}

// Names dispatch exactly, case included, and every known function returns Empty.
Variant FrontEnd::CallFunction(const std::u16string& name, const std::vector<Variant>& args) {
  if (name == u"ShowTitle") {
    title_ = Arg(args, 0);
  } else if (name == u"InsertCmdButton") {
    // Inserting an existing id updates its texts and keeps its enabled and visible flags.
    if (CmdButton* b = FindButton(Arg(args, 0))) {
      b->caption = Arg(args, 1);
      b->third = Arg(args, 2);
    } else {
      buttons_.push_back(CmdButton{Arg(args, 0), Arg(args, 1), Arg(args, 2)});
    }
  } else if (name == u"EnableCmdButton" || name == u"ShowCmdButton") {
    CmdButton* b = FindButton(Arg(args, 0));
    if (!b) {
      Record(u"no such command button: " + Arg(args, 0));
    } else if (name == u"EnableCmdButton") {
      b->enabled = BoolArg(args, 1);
    } else {
      b->visible = BoolArg(args, 1);
    }
  } else if (name == u"InsertTabButton") {
    if (TabButton* t = FindTab(Arg(args, 0))) {
      t->caption = Arg(args, 1);
      t->page = Arg(args, 2);
    } else {
      tabs_.push_back(TabButton{Arg(args, 0), Arg(args, 1), Arg(args, 2)});
    }
  } else if (name == u"TabFocus") {
    FocusTab(Arg(args, 0));
  } else if (name == u"ShowTabButton" || name == u"EnableTabButton") {
    TabButton* t = FindTab(Arg(args, 0));
    if (!t) {
      Record(u"no such tab: " + Arg(args, 0));
    } else if (name == u"ShowTabButton") {
      t->visible = BoolArg(args, 1);
    } else {
      t->enabled = BoolArg(args, 1);
    }
  } else if (name == u"NavigatePage") {
    std::u16string page = Arg(args, 0);
    // Posted so the calling script finishes before its page is replaced; it runs at the next
    // Settle.
    Post([this, page] { Show(page); });
  } else if (name == u"SetCookie") {
    runtime_->Cookies().Set(Arg(args, 0), Arg(args, 1));
  } else if (name == u"DelCookie") {
    runtime_->Cookies().Remove(Arg(args, 0));
  } else if (name == u"LogOff") {
    loggedOff_ = true;
  } else if (name == u"ToggleMenuGroup") {
    if (!ToggleMenuGroup(Arg(args, 0))) Record(u"no such menu group: " + Arg(args, 0));
  } else if (name == u"ShowPrompt" || name == u"BuildMenu" || name == u"ShowLogOffButton" || name == u"ShowNavButton" ||
             name == u"ShowExitButton" || name == u"InsertMenu" || name == u"InsertSubMenu" ||
             name == u"InsertMenuItem" || name == u"InsertSubTabButton" || name == u"ShowLogo") {
    // The menu, prompt, logo and sub-tab functions: what a page passes is kept as the script read it.
    std::u16string line = u"call: " + name + u"(";
    // Arguments are joined with "|", and a null argument is written as "null" to tell it apart
    // from an empty string.
    for (std::size_t i = 0; i < args.size(); ++i)
      line += (i ? u"|" : u"") + (args[i].IsNull() ? std::u16string(u"null") : Arg(args, i));
    Record(line + u")");
  } else {
    // Raised as a script error, so it reaches the page's script like any unknown object.
    ThrowHr(dom::kScriptError, u"Object expected: '" + name + u"' is not a front-end function", u"Pelmar front end");
  }
  return Variant();
}

// The language argument is ignored; every script runs through RunScript with CallFunction
// resolving front-end names.
Variant FrontEnd::ExecScript(dom::Window& window, const std::u16string& code, const std::u16string&) {
  Record(u"script: " + code);
  scripts_.push_back(code);
  return RunScript(code, window, [this](const std::u16string& name, const std::vector<Variant>& args) {
    return CallFunction(name, args);
  });
}

Variant FrontEnd::ShowModalDialog(dom::Window& opener, const std::u16string& url, const Variant& argument,
                                  const std::u16string& features) {
  // The window is created only for an added page. The answer is taken from the queued answers
  // first, then the dialog script; the window's return value is used only when both left it Empty.
  DialogCall call{url, argument, features, Variant(), nullptr};
  if (FindPage(url)) {
    call.window = runtime_->CreateWindow();
    call.window->SetOpener(opener.shared_from_this());
    call.window->SetDialogArguments(argument);
    Record(u"dialog page: " + url);
    LoadInto(*call.window, url);
  }
  auto q = queuedAnswers_.find(url);
  if (q != queuedAnswers_.end() && !q->second.empty()) {
    call.answer = q->second.front();
    q->second.pop_front();
  } else if (auto s = dialogScripts_.find(url); s != dialogScripts_.end()) {
    // The script receives the call with its window, so it can drive the dialog page before
    // answering.
    call.answer = s->second(call);
  }
  if (call.window) {
    // Settle lets events the script raised in the dialog run before its return value is read and
    // the page unloaded.
    Settle();
    if (call.answer.IsEmpty()) call.answer = call.window->ReturnValue();
    call.window->UnloadPage();
  }
  Record(u"dialog: " + url + u" (" + ScriptText(argument) + u") [" + features + u"] -> " +
         (call.answer.IsEmpty() ? u"(no result)" : ScriptText(call.answer)));
  dialogs_.push_back(call);
  return call.answer;
}

// Both branches are posted so the navigating script completes first. The main window goes through
// Show, clearing the model, while other windows only load the page.
void FrontEnd::Navigate(dom::Window& window, const std::u16string& url) {
  Record(u"navigate: " + url);
  if (&window == main_.get()) {
    Post([this, url] { Show(url); });
    return;
  }
  // Held weakly so a window closed before the task runs is skipped.
  std::weak_ptr<dom::Window> target = window.shared_from_this();
  Post([this, target, url] {
    if (auto w = target.lock()) LoadInto(*w, url);
  });
}

bool FrontEnd::BehaviorsHear(std::u16string_view eventType) const {
  return eventType == u"keypress" || eventType == u"click" || eventType == u"change" || eventType == u"blur";
}

void FrontEnd::BehaviorEvent(dom::Element& element, const std::u16string& url, dom::Event& event) {
  if (event.type == u"keypress") {
    // The entry aids of the element act once per key, at the element typed into.
    if (event.srcElement.get() != &element) return;
    // Only the element's first behaviour that is an entry aid acts, so several entry-aid
    // behaviours on one element apply the aids once per key.
    for (const auto& u : element.BehaviorUrls()) {
      if (!FindEntryAid(u)) continue;
      if (dom::NormaliseBehaviorUrl(u) == dom::NormaliseBehaviorUrl(url)) ApplyEntryAids(element, event);
      return;
    }
    return;
  }
  // Clicks, changes and blurs act only for the data-entry behaviour; each maps to the attribute
  // holding its script.
  if (dom::NormaliseBehaviorUrl(url) != dom::NormaliseBehaviorUrl(kDataEntryBehavior)) return;
  const char16_t* attribute = nullptr;
  if (event.type == u"click") attribute = u"onClicked";
  if (event.type == u"change") attribute = u"onInpChanged";
  if (event.type == u"blur") attribute = u"onInpBlur";
  if (!attribute) return;
  std::u16string script = element.GetAttribute(attribute);
  if (script.empty()) return;
  auto doc = element.OwnerDocument();
  auto window = doc ? doc->ParentWindow() : nullptr;
  if (!window) return;
  // A click that unloaded the element's page (a row opening another tab) reaches no further
  // behaviour of that page as it bubbles: the window shows another document now.
  if (window->GetDocument() != doc) return;
  Record(u"behaviour: " + std::u16string(attribute) + u" of " + element.Id() + u": " + script);
  // The script runs in the element's own window, so its calls reach the same CallFunction as page
  // scripts.
  RunScript(script, *window, [this](const std::u16string& name, const std::vector<Variant>& args) {
    return CallFunction(name, args);
  });
}

}  // namespace pelmar::frontend
