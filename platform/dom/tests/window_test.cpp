// Windows: the event loop and its timers, scripts and dialogs handed to the front end, cookies,
// frames and hosted page classes.
#include <gtest/gtest.h>

#include "platform/automation/vb.h"
#include "platform/dom/dom.h"

namespace pelmar::dom {
namespace {

// Stands in for the front end: it records every call as one text in calls, so a test can compare
// the whole sequence at once, and it answers every dialog with "0".
class FakeHost : public Host {
 public:
  Variant ExecScript(Window& w, const std::u16string& code, const std::u16string& language) override {
    // The test windows have empty names, so each recorded script text starts with "|". The
    // expectations show "JScript" arriving as the language when the caller passes only code.
    calls.push_back(w.Name() + u"|" + code + u"|" + language);
    // Only the code "Bad()" fails, and it is recorded before the throw, so a failed script still
    // shows up in calls.
    if (code == u"Bad()") ThrowHr(kScriptError, u"Object expected");
    return {};
  }
  Variant ShowModalDialog(Window&, const std::u16string& url, const Variant& argument,
                          const std::u16string& features) override {
    calls.push_back(url + u"|" + argument.ToBStr() + u"|" + features);
    return Variant(u"0");
  }
  void Navigate(Window&, const std::u16string& url) override { calls.push_back(u"navigate " + url); }
  void BehaviorEvent(Element&, const std::u16string&, Event&) override {}
  std::vector<std::u16string> calls;
};

// The clock starts at day 45000.0. The loop counts milliseconds from 0, and only AdvanceMs moves
// time forward.
TEST(DomEventLoop, TimersRunInDueOrderOnTheVirtualClock) {
  auto clock = std::make_shared<ManualClock>(45000.0);
  EventLoop loop(clock);
  std::vector<std::string> ran;
  loop.SetTimer(500, [&] { ran.push_back("poll@" + std::to_string(loop.NowMs())); }, true);
  int once = loop.SetTimer(1000, [&] { ran.push_back("tick@" + std::to_string(loop.NowMs())); }, false);
  int cancelled = loop.SetTimer(700, [&] { ran.push_back("cancelled"); }, false);
  loop.Post([&] { ran.push_back("posted"); });
  loop.ClearTimer(cancelled);
  // Only the posted task runs here, so the count is 1: no timer is due at time 0, and the 700 ms
  // timer was cleared before it could run.
  EXPECT_EQ(loop.RunPending(), 1);
  loop.AdvanceMs(1200);
  // A trace over 1200 ms: the repeating 500 ms timer fires at 500 and 1000, and the one-shot fires
  // at 1000 after it, in the order the timers were set.
  EXPECT_EQ(ran, (std::vector<std::string>{"posted", "poll@500", "poll@1000", "tick@1000"}));
  EXPECT_EQ(loop.NowMs(), 1200);
  EXPECT_EQ(clock->TickMs(), 1200);
  // ManualClock::Now is a day count, so 1200 ms adds 1200 / 86400000 of a day to 45000.0.
  EXPECT_DOUBLE_EQ(clock->Now(), 45000.0 + 1200.0 / 86400000.0);
  loop.ClearTimer(once);  // already gone: ignored
  // Only the repeating 500 ms timer is left.
  EXPECT_EQ(loop.TimerCount(), 1u);
}

TEST(DomWindow, ScriptsAndDialogsGoToTheFrontEnd) {
  auto runtime = Runtime::Create();
  auto window = runtime->CreateWindow();
  // With no host set, ExecScript raises kScriptError and ShowModalDialog returns an empty Variant.
  try {
    window->ExecScript(u"ShowTitle('x')");
    FAIL() << "no front end, no script";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), kScriptError);
  }
  EXPECT_TRUE(window->ShowModalDialog(u"dlgSrch.htm", Variant(u"x")).IsEmpty());

  FakeHost host;
  // The window was created before the host was set and still reaches it, so its calls go through
  // the runtime's current host.
  runtime->SetHost(&host);
  window->ExecScript(u"TabFocus('COVVeh')");
  EXPECT_THROW(window->ExecScript(u"Bad()"), ComError);
  Variant answer = window->ShowModalDialog(u"dlgSrch.htm", Variant(u"VerifyPassword\uFFFDU1"),
                                           u"status=no; dialogwidth=460px;");
  window->Navigate(u"EnqMain.htm");
  EXPECT_EQ(answer.ToBStr(), u"0");
  EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"|TabFocus('COVVeh')|JScript", u"|Bad()|JScript",
                                                     u"dlgSrch.htm|VerifyPassword\uFFFDU1|status=no; dialogwidth=460px;",
                                                     u"navigate EnqMain.htm"}));
}

// Cookies live in the runtime, so a cookie set through one window's document is read through
// another's.
TEST(DomWindow, CookiesAreSharedByTheWindowsOfOneRuntime) {
  auto runtime = Runtime::Create();
  auto a = runtime->CreateWindow();
  auto b = runtime->CreateWindow();
  a->GetDocument()->SetCookie(u"Cover Note=CN001");
  a->GetDocument()->SetCookie(u"FromProposal=a=b=c");
  // Setting a name again replaces its value but keeps its place: Cover Note stays first. The value
  // may hold "=", and attributes such as path are not part of Cookie().
  a->GetDocument()->SetCookie(u"Cover Note=CN002; path=/");
  EXPECT_EQ(b->GetDocument()->Cookie(), u"Cover Note=CN002; FromProposal=a=b=c");
  // An expiry date in the past removes the cookie.
  b->GetDocument()->SetCookie(u"Cover Note=; expires=Thu, 01 Jan 1970 00:00:00 GMT");
  EXPECT_EQ(a->GetDocument()->Cookie(), u"FromProposal=a=b=c");
  runtime->Cookies().Remove(u"FromProposal");
  EXPECT_EQ(a->GetDocument()->Cookie(), u"");
}

class RecordingPage : public PageClass {
 public:
  explicit RecordingPage(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  // Base Attach runs first, and then the page binds the handler "btn_onclick", which is the button
  // id followed by the event name.
  void Attach(const WindowPtr& window) override {
    PageClass::Attach(window);
    GetDocument()->Bind(u"btn_onclick", [this] { log_.push_back(name_ + " click"); });
    log_.push_back(name_ + " attach");
  }
  void DHTMLPage_Initialize() override { log_.push_back(name_ + " initialize"); }
  void DHTMLPage_Load() override { log_.push_back(name_ + " load"); }
  void DHTMLPage_Unload() override { log_.push_back(name_ + " unload"); }

 private:
  // The log is held by reference, so the vector has to outlive every page built on it.
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(DomWindow, FramesByNameHostTabPages) {
  auto runtime = Runtime::Create();
  auto main = runtime->CreateWindow();
  std::vector<std::string> log;
  main->LoadPage(u"<span id=UIF_ID_Msg></span><iframe id=UIF_ID_UserEx></iframe><button id=btn></button>",
                 std::make_shared<RecordingPage>(log, "frame"));
  // Frame looks a frame up by its iframe id, ignoring case; an unknown name gives nullptr.
  EXPECT_EQ(main->Frame(u"missing"), nullptr);
  WindowPtr tab = main->Frame(u"uif_id_userex");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(main->Frame(u"UIF_ID_UserEx"), tab);
  EXPECT_EQ(tab->Parent(), main);
  EXPECT_EQ(tab->Top(), main);
  tab->LoadPage(u"<button id=btn></button>", std::make_shared<RecordingPage>(log, "cover"));
  tab->GetDocument()->GetElementById(u"btn")->Click();
  // Loading a new page into the frame unloads the previous one first: "cover unload" comes before
  // "vehicle attach".
  tab->LoadPage(u"<button id=btn></button>", std::make_shared<RecordingPage>(log, "vehicle"));
  // Unloading main unloads the frame's page before main's own: "vehicle unload", then "frame
  // unload".
  main->UnloadPage();
  main->GetDocument()->GetElementById(u"btn")->Click();  // handlers went with the page
  EXPECT_EQ(log, (std::vector<std::string>{"frame attach", "frame initialize", "frame load", "cover attach",
                                           "cover initialize", "cover load", "cover click", "cover unload",
                                           "vehicle attach", "vehicle initialize", "vehicle load", "vehicle unload",
                                           "frame unload"}));
}

TEST(DomWindow, TimersOfAWindowStopWithItsPage) {
  auto runtime = Runtime::Create();
  FakeHost host;
  runtime->SetHost(&host);
  auto w = runtime->CreateWindow();
  int ticks = 0;
  // Over 2500 ms the 1000 ms interval fires twice, and the 500 ms timeout hands its code to the
  // host as script.
  int id = w->SetInterval([&] { ++ticks; }, 1000);
  w->SetTimeout(u"Poll()", 500);
  runtime->Loop().AdvanceMs(2500);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"|Poll()|JScript"}));
  w->ClearInterval(id);
  w->SetInterval([&] { ++ticks; }, 100);
  // Loading a new document stops the window's timers, so the 100 ms interval set just above never
  // runs and ticks stays 2.
  w->LoadDocument(u"<p>next page</p>");
  runtime->Loop().AdvanceMs(1000);
  EXPECT_EQ(ticks, 2);
}

TEST(DomWindow, DialogWindowArgumentsAndResult) {
  auto runtime = Runtime::Create();
  auto dlg = runtime->CreateWindow();
  dlg->SetDialogArguments(Variant(u"CoverNote Enquiry"));
  dlg->SetReturnValue(Variant(u"OK\uFFFDremarks"));
  // Arguments and the return value can still be read after Close.
  dlg->Close();
  EXPECT_EQ(dlg->DialogArguments().ToBStr(), u"CoverNote Enquiry");
  EXPECT_EQ(dlg->ReturnValue().ToBStr(), u"OK\uFFFDremarks");
  EXPECT_TRUE(dlg->Closed());
  dlg->SetStatus(u"Done");
  EXPECT_EQ(dlg->Status(), u"Done");
}

TEST(DomWindow, EnterKeyStrokeStatusTextsAndBodyHeight) {
  auto runtime = Runtime::Create();
  auto main = runtime->CreateWindow();
  main->LoadDocument(u"<body clientheight=480><input id=txtA><img id=imgGo tabindex=0></body>");
  auto doc = main->GetDocument();
  std::vector<std::u16string> keys;
  doc->Bind(u"imgGo_onkeypress", [&] { keys.push_back(u"go press " + ToText(main->CurrentEvent()->keyCode)); });
  doc->Bind(u"imgGo_onkeyup", [&] { keys.push_back(u"go up"); });
  doc->Bind(u"txtA_onkeypress", [&] { keys.push_back(u"a press"); });
  // The stroke goes to the element focused when it runs, not when it was sent.
  doc->GetElementById(u"txtA")->Focus();
  // The Enter stroke is queued. It reaches imgGo, focused afterwards, with key code 13 and a
  // keyup, and txtA gets nothing.
  main->SendEnterKey();
  doc->GetElementById(u"imgGo")->Focus();
  EXPECT_TRUE(keys.empty());
  runtime->Loop().RunPending();
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"go press 13", u"go up"}));

  main->SetStatus(u"Saving...");
  main->SetStatus(u"Done");
  EXPECT_EQ(main->Status(), u"Done");
  // StatusTexts keeps each status in the order it was set.
  EXPECT_EQ(main->StatusTexts(), (std::vector<std::u16string>{u"Saving...", u"Done"}));

  EXPECT_EQ(doc->Body()->ClientHeight(), 480);
  main->LoadDocument(u"<body><p></p></body>");
  // A body without a clientheight attribute reports kHeadlessClientHeight.
  EXPECT_EQ(main->GetDocument()->Body()->ClientHeight(), Element::kHeadlessClientHeight);
}

}  // namespace
}  // namespace pelmar::dom
