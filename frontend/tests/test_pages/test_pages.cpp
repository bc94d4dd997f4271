// The page family of the front-end tests, built as a deliverable (test_pages.so) as every page
// family is: a frame page and two tab pages that share one component context, created by the
// front end from their page files (frontend/pages/test) through the class registry.
//
// What the pages do is what the front end's rules are tested with: the frame page saves the tab
// page being left when a tab id reaches it through "UIF_ID_Msg"; the cover tab's button moves to
// the vehicle tab through TabFocus with a flag set around the call, then writes into its own page;
// each tab page restores its field from the context when it loads. Every step lands in the
// context's log, which each page publishes late-bound as "Log".
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/com.h"
#include "platform/dom/dom.h"
#include "platform/registry/deliverable.h"

namespace pelmar::frontend::testpages {
namespace {

std::atomic<int> g_liveContexts{0};

// The module state of the family: what each tab page holds while another one is shown.
struct TestEntry : dom::ComponentContext {
  TestEntry() { ++g_liveContexts; }
  ~TestEntry() override { --g_liveContexts; }
  std::map<std::u16string, std::u16string> saved;  // field id -> value
  bool refreshing = false;                         // set around a code-raised tab switch
  std::vector<std::u16string> log;
};

// What every page of the family shares: its component, its context and the late-bound log.
class TestPage : public AutomationObject, public dom::PageClass {
 public:
  std::u16string ComponentName() const override { return u"test_pages"; }
  std::shared_ptr<dom::ComponentContext> CreateComponentContext() override { return std::make_shared<TestEntry>(); }
  TestEntry& Entry() const { return ContextAs<TestEntry>(); }
  void Log(std::u16string line) const { Entry().log.push_back(std::move(line)); }

  const MemberTable* Members() const override {
    static const MemberTable table{
        MemberTable::Get<TestPage>(u"Log", 1,
                                   [](TestPage& p, Arguments&) { return Variant(JoinText(p.Entry().log, u"|")); }),
        MemberTable::Get<TestPage>(u"LiveContexts", 2,
                                   [](TestPage&, Arguments&) { return Variant(static_cast<std::int32_t>(g_liveContexts)); }),
    };
    return &table;
  }
};

// A tab page: one field kept in the entry while the page is not shown.
class TestTab : public TestPage {
 public:
  TestTab(std::u16string name, std::u16string field) : name_(std::move(name)), field_(std::move(field)) {}
  void DHTMLPage_Load() override {
    auto it = Entry().saved.find(field_);
    if (it != Entry().saved.end()) GetDocument()->GetElementById(field_)->SetValue(it->second);
    Log(name_ + u" loaded" + (Entry().refreshing ? u" while refreshing" : u""));
  }
  void DHTMLPage_Unload() override { Log(name_ + u" unloaded"); }
  // The frame page saves the page being left.
  void SaveInto(TestEntry& entry) const { entry.saved[field_] = GetDocument()->GetElementById(field_)->Value(); }

 protected:
  std::u16string name_;
  std::u16string field_;
};

class TstCover : public TestTab {
 public:
  TstCover() : TestTab(u"TstCover", u"txtInsuredName") {}
  void Attach(const dom::WindowPtr& window) override {
    TestTab::Attach(window);
    GetDocument()->Bind(u"cmdToVehicle_onclick", [this] {
      Entry().refreshing = true;
      BaseWindow()->ExecScript(u"TabFocus('TstVeh')");
      Entry().refreshing = false;
      // This page is unloaded now: the write reaches its own document only.
      GetDocument()->GetElementById(u"txtInsuredName")->SetValue(u"written after the switch");
      Log(u"TstCover handler returned");
    });
  }
};

class TstVeh : public TestTab {
 public:
  TstVeh() : TestTab(u"TstVeh", u"txtVehicleNumber") {}
};

class TstMain : public TestPage {
 public:
  void Attach(const dom::WindowPtr& window) override {
    TestPage::Attach(window);
    GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] {
      std::u16string command = GetDocument()->GetElementById(u"UIF_ID_Msg")->InnerText();
      auto frame = BaseWindow()->Frame(u"UIF_ID_UserEx");
      auto shown = frame ? std::dynamic_pointer_cast<TestTab>(frame->HostedPage()) : nullptr;
      if (shown) shown->SaveInto(Entry());
      Log(u"frame got " + command + (shown ? u", page left saved" : u""));
    });
  }
  void DHTMLPage_Load() override {
    auto w = BaseWindow();
    w->ExecScript(u"ShowTitle('Test Entry')");
    w->ExecScript(u"InsertCmdButton('cmdSave','Save','')");
    w->ExecScript(u"InsertTabButton('TstCover','Cover','TstCover.htm')");
    w->ExecScript(u"InsertTabButton('TstVeh','Vehicle','TstVeh.htm')");
    w->ExecScript(u"TabFocus('TstCover')");
    Log(u"frame loaded");
  }
  void DHTMLPage_Unload() override { Log(u"frame unloaded"); }
};

template <class T>
ClassInfo PageInfo(const char16_t* clsid, const char16_t* progId) {
  ClassInfo info;
  info.clsid = Guid::Of(clsid);
  info.progId = progId;
  info.description = progId;
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace
}  // namespace pelmar::frontend::testpages

using namespace pelmar::frontend::testpages;
PELMAR_DELIVERABLE_CLASSES(PageInfo<TstMain>(u"{BDA2AE77-C3DB-4154-805E-1E2BFCF2D0E9}", u"PelmarTestPages.TstMain"),
                           PageInfo<TstCover>(u"{59D7C63D-36CF-4374-8763-7EF4B1301D69}", u"PelmarTestPages.TstCover"),
                           PageInfo<TstVeh>(u"{0955B151-A9F5-4732-817F-315896D4F9A9}", u"PelmarTestPages.TstVeh"))
