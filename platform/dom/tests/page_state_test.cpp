// State that outlives a page (the values of a browser window, thread states) beside the component
// context that goes with its page, and page code letting pending events run (DoEvents).
#include <gtest/gtest.h>

#include <map>

#include "platform/automation/thread_state.h"
#include "platform/dom/dom.h"
#include "platform/dom/user_input.h"

namespace pelmar::dom {
namespace {

// A front end that knows a few pages: a navigation loads one as a pending event, as the browser
// did.
class NavigatingHost : public Host {
 public:
  struct PageSource {
    std::u16string html;
    std::function<std::shared_ptr<PageClass>()> make;
  };
  Variant ExecScript(Window&, const std::u16string& code, const std::u16string&) override {
    scripts.push_back(code);
    return {};
  }
  Variant ShowModalDialog(Window&, const std::u16string&, const Variant&, const std::u16string&) override {
    if (dialog) dialog();
    return {};
  }
  void Navigate(Window& window, const std::u16string& url) override {
    std::weak_ptr<Window> target = window.shared_from_this();
    window.GetRuntime()->Loop().Post([this, target, url] {
      if (auto w = target.lock()) Load(*w, url);
    });
  }
  void BehaviorEvent(Element&, const std::u16string&, Event&) override {}
  void Load(Window& window, const std::u16string& url) {
    const PageSource& p = pages.at(url);
    window.LoadPage(p.html, p.make ? p.make() : nullptr);
  }
  std::map<std::u16string, PageSource> pages;
  std::vector<std::u16string> scripts;
  std::function<void()> dialog;  // what the dialog page does while it is open
};

// ---------------------------------------------------------------------------------------------
// Three lifetimes: the component context (with its page), the values of the browser window
// (across navigations) and the thread states (while the deliverable is loaded).

struct EnquiryContext : ComponentContext {
  int made = 0;
};

struct EnquiryValues {
  int mode = 0;
  std::u16string currentPage;
  static inline int alive = 0;
  EnquiryValues() { ++alive; }
  EnquiryValues(const EnquiryValues&) = delete;
  ~EnquiryValues() { --alive; }
};

struct ParameterCache {
  int reads = 0;
};

// An enquiry page: reads the window's values at load, notes itself as the page loaded last, and
// loads its tab (when it has the frame) as the frame pages do.
class EnquiryPage : public PageClass {
 public:
  EnquiryPage(std::u16string name, std::vector<std::u16string>& log) : name_(std::move(name)), log_(log) {}
  std::u16string ComponentName() const override { return u"enquiry_pages"; }
  std::shared_ptr<ComponentContext> CreateComponentContext() override { return std::make_shared<EnquiryContext>(); }
  void DHTMLPage_Load() override {
    auto& values = BaseWindow()->WindowValues<EnquiryValues>(u"enquiry_pages");
    auto& cache = ThreadState<ParameterCache>::Current();
    ++cache.reads;
    ++ContextAs<EnquiryContext>().made;
    log_.push_back(name_ + u" after " + values.currentPage + u" mode " + ToText(values.mode));
    if (name_ == u"ENQMain" && values.mode == 0) values.mode = 4;
    values.currentPage = name_;
    if (auto tab = BaseWindow()->Frame(u"UIF_ID_UserEx")) tab->LoadPage(u"<input id=txtVehicle>", std::make_shared<EnquiryPage>(u"POLVeh", log_));
  }

 private:
  std::u16string name_;
  std::vector<std::u16string>& log_;
};

class DomPageState : public ::testing::Test {
 protected:
  void SetUp() override { ResetThreadStates(); }
  void TearDown() override { ResetThreadStates(); }
};

TEST_F(DomPageState, WindowValuesOutliveNavigationsWhileTheComponentContextGoesWithItsPage) {
  auto runtime = Runtime::Create();
  std::vector<std::u16string> log;
  auto main = runtime->CreateWindow();
  main->LoadPage(u"<a id=lnkGo></a>", std::make_shared<EnquiryPage>(u"ENQMain", log));
  std::weak_ptr<ComponentContext> firstContext = main->HostedPage()->Context();

  // To the policy record: a new page, a new context, the same values of the window. The tab page
  // in the frame reaches them through its browser window.
  main->LoadPage(u"<span id=UIF_ID_Msg></span><iframe id=UIF_ID_UserEx></iframe>",
                 std::make_shared<EnquiryPage>(u"POLMain", log));
  EXPECT_TRUE(firstContext.expired());
  WindowPtr tab = main->Frame(u"UIF_ID_UserEx");
  EXPECT_EQ(tab->TopLevel(), main);
  EXPECT_EQ(&tab->WindowValues<EnquiryValues>(u"ENQUIRY_PAGES"), &main->WindowValues<EnquiryValues>(u"enquiry_pages"));

  // A dialog opened from the tab page sees the browser window's values too.
  auto dialog = runtime->CreateWindow();
  dialog->SetOpener(tab);
  EXPECT_EQ(dialog->TopLevel(), main);
  EXPECT_EQ(dialog->WindowValues<EnquiryValues>(u"enquiry_pages").currentPage, u"POLVeh");

  // Back to the search page; then the window's page unloads: the values stay.
  main->LoadPage(u"<a id=lnkGo></a>", std::make_shared<EnquiryPage>(u"ENQMain", log));
  main->UnloadPage();
  EXPECT_EQ(log, (std::vector<std::u16string>{u"ENQMain after  mode 0", u"POLMain after ENQMain mode 4",
                                              u"POLVeh after POLMain mode 4", u"ENQMain after POLVeh mode 4"}));
  EXPECT_TRUE(main->HasWindowValues(u"enquiry_pages"));
  EXPECT_EQ(main->WindowValues<EnquiryValues>(u"enquiry_pages").currentPage, u"ENQMain");
  // The thread's values knew nothing of pages: every load used the same cache.
  EXPECT_EQ(ThreadState<ParameterCache>::Current().reads, 4);

  // Another browser window keeps its own.
  auto other = runtime->CreateWindow();
  EXPECT_FALSE(other->HasWindowValues(u"enquiry_pages"));
  EXPECT_EQ(other->WindowValues<EnquiryValues>(u"enquiry_pages").mode, 0);
  EXPECT_EQ(EnquiryValues::alive, 2);
  other.reset();
  EXPECT_EQ(EnquiryValues::alive, 1);  // they go with their window

  // Resets for tests: one key, or every key of the window; a reset value starts anew.
  main->WindowValues<int>(u"codemaster_pages") = 7;
  tab->ResetWindowValues(u"enquiry_pages");
  EXPECT_FALSE(main->HasWindowValues(u"enquiry_pages"));
  EXPECT_EQ(EnquiryValues::alive, 0);
  EXPECT_EQ(main->WindowValues<int>(u"codemaster_pages"), 7);
  EXPECT_EQ(main->WindowValues<EnquiryValues>(u"enquiry_pages").mode, 0);
  dialog->ResetWindowValues();
  EXPECT_FALSE(main->HasWindowValues(u"codemaster_pages"));
  EXPECT_EQ(EnquiryValues::alive, 0);
  ThreadState<ParameterCache>::Reset();
  EXPECT_EQ(ThreadState<ParameterCache>::Current().reads, 0);
}

TEST_F(DomPageState, ValuesAskedForWithAnotherTypeRaiseTypeMismatch) {
  auto runtime = Runtime::Create();
  auto main = runtime->CreateWindow();
  main->WindowValues<EnquiryValues>(u"enquiry_pages").mode = 8;
  try {
    main->WindowValues<int>(u"Enquiry_Pages");
    FAIL() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  EXPECT_EQ(main->WindowValues<EnquiryValues>(u"enquiry_pages").mode, 8);
  // Openers that lead round in a circle end at a window all the same.
  auto a = runtime->CreateWindow();
  auto b = runtime->CreateWindow();
  a->SetOpener(b);
  b->SetOpener(a);
  EXPECT_NE(a->TopLevel(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// DoEvents

// A result page as the enquiry and submission pages draw theirs: the search link draws rows one
// by one, letting pending events run before each, and stops when the Cancel link was clicked or
// the page was unloaded meanwhile.
class ResultPage : public PageClass {
 public:
  explicit ResultPage(std::vector<std::u16string>& log) : log_(log) {}
  void Attach(const WindowPtr& window) override {
    PageClass::Attach(window);
    GetDocument()->Bind(u"lnkSearch_onclick", [this] { Search(); });
    GetDocument()->Bind(u"lnkCancel_onclick", [this] {
      log_.push_back(u"cancel");
      continueSearch = false;
    });
    GetDocument()->Bind(u"lnkLeave_onclick", [this] { BaseWindow()->Navigate(u"Next.htm"); });
    GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] {
      try {
        if (onCommand) onCommand();
        (propertyChangeWindow ? propertyChangeWindow : BaseWindow())->DoEvents();
        log_.push_back(u"events ran in the property change");
      } catch (const ComError& e) {
        log_.push_back(u"refused: " + ToText(static_cast<long>(e.Error())));
      }
    });
  }
  void DHTMLPage_Load() override { pageLoaded = true; }
  void DHTMLPage_Unload() override {
    pageLoaded = false;
    log_.push_back(u"unloaded");
  }
  ~ResultPage() override { log_.push_back(u"released"); }

  void Search() {
    continueSearch = true;
    auto document = GetDocument();
    auto table = document->GetElementById(u"tblResult");
    for (int row = 0; row < rows; ++row) {
      BaseWindow()->DoEvents();
      if (!pageLoaded || !continueSearch) {
        log_.push_back(u"stopped before row " + ToText(row));
        break;
      }
      table->InsertRow()->InsertCell()->SetInnerText(u"row " + ToText(row));
    }
    if (afterLoop) afterLoop();
    // What the handler writes after its page went changes nothing shown.
    document->GetElementById(u"lblStatus")->SetInnerText(u"Done");
    log_.push_back(u"search returns");
  }

  int rows = 5;
  bool pageLoaded = false;
  bool continueSearch = true;
  WindowPtr propertyChangeWindow;
  std::function<void()> afterLoop;
  std::function<void()> onCommand;

 private:
  std::vector<std::u16string>& log_;
};

constexpr char16_t kResultHtml[] =
    u"<span id=UIF_ID_Msg></span><a id=lnkSearch></a><a id=lnkCancel></a><a id=lnkLeave></a>"
    u"<span id=lblStatus></span><table id=tblResult></table><iframe id=UIF_ID_UserEx></iframe>";

class DomDoEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime = Runtime::Create();
    runtime->SetHost(&host);
    host.pages[u"Next.htm"] = {u"<span id=lblStatus></span>", nullptr};
    window = runtime->CreateWindow();
    auto p = std::make_shared<ResultPage>(log);
    page = p;
    window->LoadPage(kResultHtml, std::move(p));
  }
  ElementPtr El(std::u16string_view id) { return window->GetDocument()->GetElementById(id); }
  std::size_t RowsDrawn() { return El(u"tblResult")->Rows().size(); }

  std::vector<std::u16string> log;  // outlives the window, whose page writes to it when released
  NavigatingHost host;
  RuntimePtr runtime;
  WindowPtr window;
  std::weak_ptr<ResultPage> page;
};

TEST_F(DomDoEvents, AClickQueuedByTheTestRunsInsideTheLoop) {
  // The user clicks Cancel while the third row is being drawn.
  user::QueueClick(El(u"lnkCancel"), 2);
  runtime->Loop().RunPending();  // the front end getting control back does not click for the user
  EXPECT_EQ(runtime->QueuedUserEvents(), 1u);
  user::Click(El(u"lnkSearch"));
  EXPECT_EQ(RowsDrawn(), 2u);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"cancel", u"stopped before row 2", u"search returns"}));
  EXPECT_EQ(runtime->QueuedUserEvents(), 0u);

  // Without a click the loop draws every row; a click queued for a page no longer shown is lost.
  log.clear();
  user::Click(El(u"lnkSearch"));
  EXPECT_EQ(RowsDrawn(), 7u);
  user::QueueClick(El(u"lnkCancel"));
  host.Load(*window, u"Next.htm");
  EXPECT_EQ(window->DoEvents(), 1);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"search returns", u"unloaded", u"released"}));
}

TEST_F(DomDoEvents, PostedEventsAndDueTimersRunButTimeStandsStill) {
  std::vector<std::u16string> ran;
  window->SetTimeout([&] { ran.push_back(u"due timer"); }, 0);
  window->SetTimeout([&] { ran.push_back(u"later timer"); }, 1000);
  El(u"lnkCancel")->AttachEvent(u"onfocus", [&] { ran.push_back(u"focus"); });
  El(u"lnkCancel")->Focus();  // its focus event is pending
  auto clockBefore = runtime->Loop().NowMs();
  EXPECT_EQ(window->DoEvents(), 2);
  EXPECT_EQ(ran, (std::vector<std::u16string>{u"focus", u"due timer"}));
  EXPECT_EQ(runtime->Loop().NowMs(), clockBefore);
  runtime->Loop().AdvanceMs(1000);
  EXPECT_EQ(ran.back(), u"later timer");
  EXPECT_EQ(window->DoEvents(), 0);
}

TEST_F(DomDoEvents, ANavigationUnloadsThePageWhichLivesUntilItsHandlerReturns) {
  // The user leaves while the second row is drawn: the page unloads inside the loop, the loop
  // stops at its loaded flag, and the page object lives until the click handler has returned.
  std::vector<std::u16string> seen;
  page.lock()->afterLoop = [&] {
    seen.push_back(page.expired() ? u"page released in its handler" : u"page alive in its handler");
  };
  user::QueueClick(El(u"lnkLeave"), 1);
  auto searchLink = El(u"lnkSearch");
  auto oldDocument = window->GetDocument();
  user::Click(searchLink);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"unloaded", u"stopped before row 1", u"search returns", u"released"}));
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"page alive in its handler"}));
  EXPECT_TRUE(page.expired());
  EXPECT_NE(window->GetDocument(), oldDocument);
  EXPECT_EQ(El(u"lblStatus")->InnerText(), u"");  // the new page shows nothing of the old one's write
  EXPECT_EQ(oldDocument->GetElementById(u"lblStatus")->InnerText(), u"Done");
}

// A page that runs what the test gives it at load.
class LoadingPage : public PageClass {
 public:
  explicit LoadingPage(std::function<void(PageClass&)> load) : load_(std::move(load)) {}
  void DHTMLPage_Load() override { load_(*this); }

 private:
  std::function<void(PageClass&)> load_;
};

TEST_F(DomDoEvents, NeverFromAPropertyChangeHandler) {
  // The write that reports a command runs the frame page's handler, which tries to let pending
  // events run: refused, and the due timer waits until the front end has control again.
  int timers = 0;
  window->SetTimeout([&] { ++timers; }, 0);
  El(u"UIF_ID_Msg")->SetValue(u"cmdSave");
  // Also when the page asks another window of the runtime (its tab frame) to run them.
  auto tab = window->Frame(u"UIF_ID_UserEx");
  page.lock()->propertyChangeWindow = tab;
  El(u"UIF_ID_Msg")->SetValue(u"COVVeh");
  const std::u16string refused = u"refused: " + ToText(static_cast<long>(E_UNEXPECTED));
  EXPECT_EQ(log, (std::vector<std::u16string>{refused, refused}));
  EXPECT_EQ(timers, 0);
  EXPECT_FALSE(runtime->InPropertyChange());
  EXPECT_EQ(tab->DoEvents(), 1);  // outside the handler the same call runs it
  EXPECT_EQ(timers, 1);

  // A tab page the handler loads runs its own load handler, which may let events run; back in the
  // property-change handler the rule holds again.
  log.clear();
  window->SetTimeout([&] { ++timers; }, 0);
  page.lock()->onCommand = [&] {
    tab->LoadPage(u"<input id=txtVehicle>", std::make_shared<LoadingPage>([&](PageClass& p) {
      log.push_back(u"tab load let " + ToText(p.BaseWindow()->DoEvents()) + u" run");
    }));
  };
  El(u"UIF_ID_Msg")->SetValue(u"COVVeh");
  EXPECT_EQ(log, (std::vector<std::u16string>{u"tab load let 1 run", refused}));
  EXPECT_EQ(timers, 2);

  // So does a modal dialog the handler opens.
  log.clear();
  window->SetTimeout([&] { ++timers; }, 0);
  host.dialog = [&] { log.push_back(u"dialog let " + ToText(tab->DoEvents()) + u" run"); };
  page.lock()->onCommand = [&] { window->ShowModalDialog(u"dlgSrch.htm", Variant(u"x")); };
  El(u"UIF_ID_Msg")->SetValue(u"cmdSave");
  EXPECT_EQ(log, (std::vector<std::u16string>{u"dialog let 1 run", refused}));
  EXPECT_EQ(timers, 3);
  EXPECT_FALSE(runtime->InPropertyChange());
}

}  // namespace
}  // namespace pelmar::dom
