// Events: handlers by id and event name, the event object, bubbling, property changes, and what a
// user's keys and clicks raise.
#include <gtest/gtest.h>

#include "platform/dom/dom.h"
#include "platform/dom/user_input.h"

namespace pelmar::dom {
namespace {

// A host that records the behaviour events it receives.
class RecordingHost : public Host {
 public:
  // Returns an empty Variant and only keeps the code in scripts, so nothing is actually run.
  Variant ExecScript(Window&, const std::u16string& code, const std::u16string&) override {
    scripts.push_back(code);
    return {};
  }
  Variant ShowModalDialog(Window&, const std::u16string&, const Variant&, const std::u16string&) override {
    return {};
  }
  void Navigate(Window&, const std::u16string&) override {}
  // Builds one string per behaviour event: url, event type, the element holding the behaviour and
  // the source element's id. The tests compare these strings exactly, so the format must not
  // change.
  void BehaviorEvent(Element& element, const std::u16string& url, Event& event) override {
    behaviorEvents.push_back(url + u" " + event.type + u" " + element.Id() + u" src=" + event.srcElement->Id());
  }
  // Every event type is heard except propertychange, which behaviours hear only while
  // hearsPropertyChanges is true. BehavioursGetOnlyTheEventsTheirHostHears sets it false.
  bool BehaviorsHear(std::u16string_view type) const override { return type != u"propertychange" || hearsPropertyChanges; }
  std::vector<std::u16string> scripts;
  std::vector<std::u16string> behaviorEvents;
  bool hearsPropertyChanges = true;
};

class DomEvents : public ::testing::Test {
 protected:
  // Each call replaces the runtime, window and document. The host is set before any window or
  // document is created from the runtime.
  void Load(std::u16string_view html) {
    runtime = Runtime::Create();
    runtime->SetHost(&host);
    window = runtime->CreateWindow();
    doc = window->LoadDocument(html);
  }
  ElementPtr El(std::u16string_view id) { return doc->GetElementById(id); }
  // The lambda keeps its own copies of id and event because the string_views need not outlive this
  // call. A missing srcElement is logged as an empty pair of brackets.
  void Log(std::u16string_view id, std::u16string_view event) {
    doc->Bind(id, event, [this, id = std::u16string(id), event = std::u16string(event)](Event& e) {
      log.push_back(id + u"_" + event + u"(" + (e.srcElement ? e.srcElement->Id() : u"") + u")");
    });
  }

  // Members are destroyed in reverse order, so host outlives the runtime that holds a pointer to
  // it.
  RecordingHost host;
  RuntimePtr runtime;
  WindowPtr window;
  DocumentPtr doc;
  std::vector<std::u16string> log;
};

// The bound name is lower-case while the element's id is mixed-case, so names are matched
// regardless of case; focusing "other" blurs txtVehicleNumber, which gives the one blur counted.
TEST_F(DomEvents, HandlersBoundByIdAndEventName) {
  Load(u"<input id=txtVehicleNumber><input id=other>");
  int blurs = 0;
  doc->Bind(u"txtvehiclenumber_onblur", [&] { ++blurs; });
  user::Focus(El(u"txtVehicleNumber"));
  user::Focus(El(u"other"));
  EXPECT_EQ(blurs, 1);
  // A handler bound before its element exists reaches it once it is there.
  doc->Bind(u"late_onclick", [&] { ++blurs; });
  // The element is created with id "Late" and looked up as "late", which reaches the handler bound
  // earlier as "late_onclick".
  doc->Body()->AppendChild(doc->CreateElement(u"<BUTTON id=Late>"));
  El(u"late")->Click();
  EXPECT_EQ(blurs, 2);
  // Once dispatch is over, the window holds no current event.
  EXPECT_EQ(window->CurrentEvent(), nullptr);
}

TEST_F(DomEvents, KeyCodeIsWritableAndReturnValueCancels) {
  Load(u"<input id=txtVehicleNumber><input id=txtUpper><input id=txtNoDigits>");
  // A space is swallowed by setting the key code to 0.
  doc->Bind(u"txtVehicleNumber_onkeypress", [&] {
    // Clearing the key code to 0 drops the character. "WX 12" loses its space and becomes "WX12".
    if (window->CurrentEvent()->keyCode == 32) window->CurrentEvent()->keyCode = 0;
  });
  doc->Bind(u"txtUpper_onkeypress", [](Event& e) {
    // Lower-case letters sit 32 above upper-case ones. 'a' (97) becomes 'A' (65), while '1' passes
    // through unchanged.
    if (e.keyCode >= 'a' && e.keyCode <= 'z') e.keyCode -= 32;
  });
  // Returning false cancels the keypress, so "a1b2" keeps only "ab".
  doc->Bind(u"txtNoDigits_onkeypress", [](Event& e) { return !(e.keyCode >= '0' && e.keyCode <= '9'); });
  user::Type(El(u"txtVehicleNumber"), u"WX 12");
  user::Type(El(u"txtUpper"), u"ab1");
  user::Type(El(u"txtNoDigits"), u"a1b2");
  EXPECT_EQ(El(u"txtVehicleNumber")->Value(), u"WX12");
  EXPECT_EQ(El(u"txtUpper")->Value(), u"AB1");
  EXPECT_EQ(El(u"txtNoDigits")->Value(), u"ab");
}

TEST_F(DomEvents, ClicksBubbleToTheRowWithTheSourceElement) {
  // The second click lands on "stop", whose handler sets cancelBubble. Row2 and its behaviour
  // therefore see only the first click, which is why there is one behaviour event.
  Load(u"<table><tr id=row2><td><input id=txtVEHNO></td><td><input id=stop></td></tr></table>");
  Log(u"row2", u"click");
  Log(u"txtVEHNO", u"click");
  doc->Bind(u"stop_onclick", [](Event& e) { e.cancelBubble = true; });
  El(u"row2")->AddBehavior(u"./Behaviors/DataEntry.htc");
  user::Click(El(u"txtVEHNO"));
  user::Click(El(u"stop"));
  // The source element stays txtVEHNO while the click bubbles up to row2.
  EXPECT_EQ(log, (std::vector<std::u16string>{u"txtVEHNO_click(txtVEHNO)", u"row2_click(txtVEHNO)"}));
  ASSERT_EQ(host.behaviorEvents.size(), 1u);
  EXPECT_EQ(host.behaviorEvents[0], u"./Behaviors/DataEntry.htc click row2 src=txtVEHNO");
}

TEST_F(DomEvents, FocusAndBlurDoNotBubble) {
  Load(u"<div id=box><input id=a><input id=b></div>");
  Log(u"box", u"blur");
  Log(u"box", u"focus");
  user::Focus(El(u"a"));
  user::Focus(El(u"b"));
  // Neither event reaches the enclosing div, even though both inputs are inside it.
  EXPECT_TRUE(log.empty());
}

TEST_F(DomEvents, PropertyChangeFiresOnEveryWrite) {
  Load(u"<span id=UIF_ID_Msg style='display:none'></span>");
  std::vector<std::u16string> commands;
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [&](Event& e) {
    commands.push_back(e.propertyName + u":" + El(u"UIF_ID_Msg")->InnerHTML());
  });
  El(u"UIF_ID_Msg")->SetValue(u"cmdSave");
  // The second write repeats the same value and still raises an event, so a change is reported on
  // every write, not only when the value differs.
  El(u"UIF_ID_Msg")->SetValue(u"cmdSave");
  El(u"UIF_ID_Msg")->SetInnerHTML(u"cmdReset");
  EXPECT_EQ(commands, (std::vector<std::u16string>{u"value:cmdSave", u"value:cmdSave", u"innerHTML:cmdReset"}));
}

// Writes nobody listens to are not dispatched; every listener there is still hears every write,
// in order (attached handlers, those bound by id, behaviours), with the property and the element.
TEST_F(DomEvents, PropertyChangeReachesEveryListenerAndOnlyThem) {
  Load(u"<div id=box></div><span id=quiet></span><span id=styled style='behavior:url(Behaviors/Entry.htc)'>"
       u"</span><span id=later></span>");
  std::vector<std::u16string> heard;
  auto note = [&](std::u16string who) {
    return [&heard, who](Event& e) {
      heard.push_back(who + u" " + e.type + u" " + e.propertyName + u" src=" + e.srcElement->Id());
    };
  };
  El(u"box")->AttachEvent(u"onpropertychange", note(u"attached"));
  doc->Bind(u"BOX", u"propertychange", note(u"bound"));
  El(u"box")->AddBehavior(u"Behaviors/Grid.htc");
  El(u"quiet")->AttachEvent(u"onclick", note(u"click"));
  doc->Bind(u"quiet", u"blur", note(u"blur"));
  // Pairs a write with the propertyName it should report. That name can differ from what is
  // written: the "class" attribute reports className, and "onClicked" is reported in lower case.
  struct Write {
    const char16_t* what;
    std::function<void(const ElementPtr&)> write;
  };
  const std::vector<Write> writes = {
      {u"title", [](const ElementPtr& e) { e->SetAttribute(u"title", u"t"); }},
      {u"className", [](const ElementPtr& e) { e->SetAttribute(u"class", u"c"); }},
      {u"style.textAlign", [](const ElementPtr& e) { e->SetStyle(u"text-align", u"right"); }},
      {u"innerText", [](const ElementPtr& e) { e->SetInnerText(u"x"); }},
      {u"tabIndex", [](const ElementPtr& e) { e->SetTabIndex(3); }},
      {u"id", [](const ElementPtr& e) { e->SetId(e->Id()); }},
      {u"className", [](const ElementPtr& e) { e->SetClassName(u"d"); }},
      {u"innerText", [](const ElementPtr& e) { e->SetInnerTextOwned(u"made for the element"); }},
      {u"onclicked", [](const ElementPtr& e) { e->SetAttribute(u"onClicked", u"run()"); }},
      {u"style.visibility", [](const ElementPtr& e) { e->SetStyle(u"visibility", u"hidden"); }},
  };
  for (const auto& w : writes) {
    // Each char16_t is narrowed one by one, which keeps these ASCII names readable in failure
    // messages.
    SCOPED_TRACE(std::string(w.what, w.what + std::char_traits<char16_t>::length(w.what)));
    heard.clear();
    host.behaviorEvents.clear();
    // Every write goes to all four elements. Only box (attached, bound and behaviour listeners)
    // and styled (behaviour from its style) have anything listening for propertychange. Quiet's
    // click and blur handlers, and later, which has nothing, add no entries.
    for (auto id : {u"box", u"quiet", u"styled", u"later"}) w.write(El(id));
    std::u16string p = w.what;
    // Attached handlers run before handlers bound by id.
    EXPECT_EQ(heard, (std::vector<std::u16string>{u"attached propertychange " + p + u" src=box",
                                                  u"bound propertychange " + p + u" src=box"}));
    EXPECT_EQ(host.behaviorEvents, (std::vector<std::u16string>{u"Behaviors/Grid.htc propertychange box src=box",
                                                                u"Behaviors/Entry.htc propertychange styled src=styled"}));
  }
  // A handler bound after the writes, or an element taking a bound id, hears what follows.
  heard.clear();
  doc->Bind(u"later", u"onpropertychange", note(u"later"));
  auto quiet = El(u"quiet");
  // Renaming quiet to "later" reports propertyName "id" with the new id as source. That write
  // already reaches the handler bound to "later".
  quiet->SetAttribute(u"id", u"later");
  quiet->SetAttribute(u"title", u"u");
  EXPECT_EQ(heard, (std::vector<std::u16string>{u"later propertychange id src=later",
                                                u"later propertychange title src=later"}));
  heard.clear();
  // After UnbindAll, a handler bound by id no longer hears any writes.
  doc->UnbindAll();
  quiet->SetAttribute(u"title", u"v");
  EXPECT_TRUE(heard.empty());
}

// A host whose behaviours act on no property change gets none; handlers still do, and the
// behaviours still get the events the host hears.
TEST_F(DomEvents, BehavioursGetOnlyTheEventsTheirHostHears) {
  Load(u"<span id=cell style='behavior:url(Behaviors/Entry.htc)'></span>");
  host.hearsPropertyChanges = false;
  std::vector<std::u16string> heard;
  doc->Bind(u"cell", u"onpropertychange", [&](Event& e) { heard.push_back(e.propertyName); });
  El(u"cell")->AddBehavior(u"Behaviors/Grid.htc");
  // The attribute is stored as an ordinary value, not taken as a handler. Its write reports
  // "onclicked".
  El(u"cell")->SetAttribute(u"onClicked", u"Row_OnClicked{#+#}1");
  El(u"cell")->SetStyle(u"visibility", u"hidden");
  El(u"cell")->Click();
  // Adding the behaviour itself reports nothing to the bound handler.
  EXPECT_EQ(heard, (std::vector<std::u16string>{u"onclicked", u"style.visibility"}));
  // With propertychange turned off in the host, behaviours get only the click. The style behaviour
  // runs before the one added later.
  EXPECT_EQ(host.behaviorEvents, (std::vector<std::u16string>{u"Behaviors/Entry.htc click cell src=cell",
                                                              u"Behaviors/Grid.htc click cell src=cell"}));
}

TEST_F(DomEvents, ReadOnlyRaisesBlurAndKeysDisabledRaisesNothing) {
  Load(u"<input id=ro readonly value=fixed><input id=dis disabled><input id=next>");
  for (auto id : {u"ro", u"dis"}) {
    for (auto ev : {u"focus", u"blur", u"keydown", u"keypress", u"keyup", u"click"}) Log(id, ev);
  }
  user::Type(El(u"ro"), u"x");
  // Moving focus to "next" is what raises ro's blur. The read-only input gets its key events, but
  // its value stays the same.
  user::Focus(El(u"next"));
  user::Type(El(u"dis"), u"x");
  // The disabled input raises nothing when typed into, and a user click on it returns false.
  EXPECT_FALSE(user::Click(El(u"dis")));
  user::Focus(El(u"next"));
  EXPECT_EQ(El(u"ro")->Value(), u"fixed");
  EXPECT_EQ(El(u"dis")->Value(), u"");
  EXPECT_EQ(log, (std::vector<std::u16string>{u"ro_focus(ro)", u"ro_keydown(ro)", u"ro_keypress(ro)",
                                              u"ro_keyup(ro)", u"ro_blur(ro)"}));
}

TEST_F(DomEvents, ChangeComesBeforeBlurOnlyWhenTheValueWasEdited) {
  Load(u"<input id=txtDOB><input id=next>");
  Log(u"txtDOB", u"change");
  Log(u"txtDOB", u"blur");
  // Enter edits the value, so change comes before the blur. Focusing the field again and leaving
  // it without an edit raises only a second blur.
  user::Enter(El(u"txtDOB"), u"01-Jan-1980");
  user::Focus(El(u"txtDOB"));
  user::Focus(El(u"next"));
  EXPECT_EQ(log, (std::vector<std::u16string>{u"txtDOB_change(txtDOB)", u"txtDOB_blur(txtDOB)",
                                              u"txtDOB_blur(txtDOB)"}));
  EXPECT_EQ(El(u"txtDOB")->Value(), u"01-Jan-1980");
  // Typing over a selected text replaces it.
  El(u"txtDOB")->Select();
  user::Type(El(u"txtDOB"), u"2");
  EXPECT_EQ(El(u"txtDOB")->Value(), u"2");
}

TEST_F(DomEvents, ScriptFocusRaisesItsEventsAsPendingEvents) {
  Load(u"<input id=a><input id=b>");
  Log(u"a", u"blur");
  Log(u"b", u"focus");
  user::Focus(El(u"a"));
  doc->Bind(u"a_onblur", [&] { El(u"b")->Focus(); });  // a handler moving the focus is safe
  // A script Focus changes the active element at once but only queues its blur and focus events.
  El(u"b")->Focus();
  EXPECT_EQ(doc->ActiveElement(), El(u"b"));
  EXPECT_TRUE(log.empty()) << "nothing runs before the page's handler returns";
  // The queued events are a's blur and b's focus. The bound handler then focuses b, which is
  // already active, so nothing more is queued and the count stays at 2.
  EXPECT_EQ(runtime->Loop().RunPending(), 2);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"a_blur(a)", u"b_focus(b)"}));
}

TEST_F(DomEvents, ClickRunsHandlersOnDisabledAndLockedElements) {
  Load(u"<input id=cmdReadCNoteNo type=button disabled><input id=chk type=checkbox disabled>"
       u"<input id=chkNewAdd type=checkbox><input id=chkLocked type=checkbox>");
  int clicks = 0;
  doc->Bind(u"cmdReadCNoteNo_onclick", [&] { ++clicks; });
  doc->Bind(u"chk_onclick", [&] { ++clicks; });
  doc->Bind(u"chkLocked_onclick", [] { return false; });
  EXPECT_TRUE(El(u"cmdReadCNoteNo")->Click());
  El(u"chk")->Click();
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(El(u"chk")->Checked()) << "a disabled box does not toggle";
  El(u"chkNewAdd")->Click();
  EXPECT_TRUE(El(u"chkNewAdd")->Checked());
  // A handler returning false makes Click return false and leaves the box unchecked.
  EXPECT_FALSE(El(u"chkLocked")->Click());
  EXPECT_FALSE(El(u"chkLocked")->Checked()) << "a cancelled click leaves the box as it was";
}

TEST_F(DomEvents, ElementHandlersAndChoosingAnOption) {
  Load(u"<span id=esExecuteCommand></span><select id=cbo><option value=A>a</option><option value=B>b</option></select>");
  std::u16string seen;
  El(u"esExecuteCommand")->AttachEvent(u"onclick", [&] {
    seen = El(u"esExecuteCommand")->InnerText();
    return false;
  });
  El(u"esExecuteCommand")->SetInnerText(u"cmdHighliteRow{#+#}txtVEHNO{#,#}2");
  // The handler reads the text written just before it and returns false, so Click returns false.
  EXPECT_FALSE(El(u"esExecuteCommand")->Click());
  EXPECT_EQ(seen, u"cmdHighliteRow{#+#}txtVEHNO{#,#}2");
  Log(u"cbo", u"change");
  EXPECT_TRUE(user::Choose(El(u"cbo"), u"B"));
  // Choosing a value that no option has returns false and leaves "B" selected, which gives only
  // one change event.
  EXPECT_FALSE(user::Choose(El(u"cbo"), u"Z"));
  EXPECT_EQ(El(u"cbo")->Value(), u"B");
  EXPECT_EQ(log, (std::vector<std::u16string>{u"cbo_change(cbo)"}));
}

}  // namespace
}  // namespace pelmar::dom
