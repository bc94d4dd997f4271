// Documents, windows, cookies and the runtime.
#include <algorithm>

#include "platform/automation/vb.h"
#include "platform/dom/dom.h"
#include "platform/shell/shell.h"

namespace pelmar::dom {

ElementPtr FirstElementById(const ElementPtr& root, std::u16string_view id);  // element.cpp

namespace {

// Lower-cases the name and drops a leading "on", so "onBlur" and "blur" both give "blur". A bare
// "on" is kept, because the size must exceed 2.
std::u16string NormaliseEvent(std::u16string_view event) {
  std::u16string e = ToLower(event);
  if (e.size() > 2 && e[0] == u'o' && e[1] == u'n') e.erase(0, 2);
  return e;
}

}  // namespace

// ---- cookies --------------------------------------------------------------------------------

std::u16string CookieJar::Text() const {
  // Joins the pairs in insertion order as name=value, separated by "; ". For example, a=1 then b=2
  // gives "a=1; b=2", and an empty jar gives an empty string.
  std::u16string out;
  for (const auto& [n, v] : pairs_) {
    if (!out.empty()) out += u"; ";
    out += n;
    out += u'=';
    out += v;
  }
  return out;
}

// An existing name (compared case-sensitively) gets its value replaced in place, so its position
// in Text stays the same. A new name is appended at the end.
void CookieJar::Set(std::u16string_view name, std::u16string_view value) {
  for (auto& [n, v] : pairs_) {
    if (n == name) {
      v = std::u16string(value);
      return;
    }
  }
  pairs_.emplace_back(std::u16string(name), std::u16string(value));
}

// Drops every pair with this name; a name that is not present changes nothing.
void CookieJar::Remove(std::u16string_view name) {
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const auto& p) { return p.first == name; }),
               pairs_.end());
}

std::optional<std::u16string> CookieJar::Get(std::u16string_view name) const {
  for (const auto& [n, v] : pairs_)
    if (n == name) return v;
  return std::nullopt;
}

// ---- documents ------------------------------------------------------------------------------

Document::Document(const WindowPtr& window) : window_(window) {}

DocumentPtr Document::Create(const WindowPtr& window) { return Parse(u"", window); }

// Only direct children of the root are searched for BODY; the result is null with no root or no
// such child.
ElementPtr Document::Body() const {
  if (!root_) return nullptr;
  for (const auto& c : root_->ChildNodes())
    if (c->Is(u"BODY")) return c;
  return nullptr;
}

ElementPtr Document::GetElementById(std::u16string_view id) const {
  // An empty id returns null without searching the tree.
  if (!root_ || id.empty()) return nullptr;
  return FirstElementById(root_, id);
}

ElementPtr Document::All(std::u16string_view idOrName) const { return root_ ? root_->All(idOrName) : nullptr; }

std::vector<ElementPtr> Document::AllMatching(std::u16string_view idOrName) const {
  return root_ ? root_->AllMatching(idOrName) : std::vector<ElementPtr>{};
}

std::vector<ElementPtr> Document::GetElementsByTagName(std::u16string_view tag) const {
  return root_ ? root_->GetElementsByTagName(tag) : std::vector<ElementPtr>{};
}

ElementPtr Document::CreateElement(std::u16string_view tagOrMarkup) {
  std::u16string t = vb::Trim(tagOrMarkup);
  // The argument is trimmed first; an empty or all-blank argument raises kErrInvalidIndex.
  if (t.empty()) RaiseError(kErrInvalidIndex, u"createElement needs a tag name", u"Pelmar page runtime");
  // Markup is parsed as a fragment in a div context, and the first non-text node is returned, so
  // "x <b>y</b>" yields the B element. Markup holding only text raises.
  if (t[0] == u'<') {
    for (auto& n : ParseFragment(t, u"div", shared_from_this()))
      if (!n->IsText()) return n;
    RaiseError(kErrInvalidIndex, u"createElement: no element in the markup", u"Pelmar page runtime");
  }
  return std::make_shared<Element>(t, shared_from_this());
}

ElementPtr Document::CreateTextNode(std::u16string_view text) {
  return Element::MakeText(std::u16string(text), shared_from_this());
}

// Falls back to the body when nothing was focused or the focused element no longer exists.
ElementPtr Document::ActiveElement() const {
  if (auto a = active_.lock()) return a;
  return Body();
}

// While the window lives, every document in the same runtime shares the runtime's jar. A document
// without a window creates its own jar on first use, even from this const method.
CookieJar* Document::Jar() const {
  if (auto w = window_.lock()) return &w->GetRuntime()->Cookies();
  if (!ownCookies_) ownCookies_ = std::make_unique<CookieJar>();
  return ownCookies_.get();
}

std::u16string Document::Cookie() const { return Jar()->Text(); }

// Only the first ';'-separated part gives the name and value; a part without '=' becomes a name
// with an empty value. The remaining parts are read only for expires, and no attribute is stored.
void Document::SetCookie(std::u16string_view text) {
  std::vector<std::u16string> parts = SplitText(text, u";");
  std::u16string first = vb::Trim(parts.front());
  auto eq = first.find(u'=');
  std::u16string name = eq == std::u16string::npos ? first : first.substr(0, eq);
  std::u16string value = eq == std::u16string::npos ? u"" : first.substr(eq + 1);
  // An expiry date in an earlier year than now deletes the cookie (how scripts delete one).
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::u16string attr = vb::Trim(parts[i]);
    if (attr.size() < 8 || !EqualsNoCase(attr.substr(0, 8), u"expires=")) continue;
    int year = 0;
    int digits = 0;
    // Finds the first run of four consecutive digits; any non-digit resets the count. For example,
    // "expires=Thu, 01 Jan 1970 00:00:00" passes "01" and stops at 1970. A longer run is cut to
    // its first four digits.
    for (char16_t c : attr) {
      if (c >= u'0' && c <= u'9') {
        year = (digits == 0 ? 0 : year) * 10 + (c - u'0');
        ++digits;
        if (digits == 4) break;
      } else {
        digits = 0;
        year = 0;
      }
    }
    // Only a year strictly before the current one deletes the cookie. An earlier date within this
    // year, or an expires value with no four-digit run, falls through and sets the cookie.
    if (digits == 4 && year < vb::Year(vb::Now())) {
      Jar()->Remove(name);
      return;
    }
  }
  Jar()->Set(name, value);
}

// Handlers are keyed by lower-cased id and normalised event, so ("TxtA", "onBlur") and ("txta",
// "blur") share one list, which runs in binding order. An id bound to propertychange is recorded
// only once.
void Document::BindHandler(std::u16string_view id, std::u16string_view event, EventHandler handler) {
  std::u16string type = NormaliseEvent(event);
  std::u16string key = ToLower(id);
  if (type == u"propertychange" &&
      std::find(propertyChangeIds_.begin(), propertyChangeIds_.end(), key) == propertyChangeIds_.end())
    propertyChangeIds_.push_back(key);
  bound_[{std::move(key), std::move(type)}].push_back(std::move(handler));
}

void Document::BindNamed(std::u16string_view handlerName, EventHandler handler) {
  // "txtVehicleNumber_onblur": the id, "_" and the event name.
  auto pos = handlerName.rfind(u'_');
  if (pos == std::u16string_view::npos || pos == 0 || pos + 1 >= handlerName.size()) {
    RaiseError(kErrInvalidIndex, u"A handler name is the element id, \"_\" and the event name",
               u"Pelmar page runtime");
  }
  BindHandler(handlerName.substr(0, pos), handlerName.substr(pos + 1), std::move(handler));
}

// Both maps are emptied together, so HasHandler and the propertychange id list stay consistent.
void Document::UnbindAll() {
  bound_.clear();
  propertyChangeIds_.clear();
}

bool Document::HasHandler(std::u16string_view id, std::u16string_view event) const {
  return bound_.count({ToLower(id), NormaliseEvent(event)}) > 0;
}

// For each non-text node from the target up through its parents, this runs the element's own
// handlers, then the handlers bound to its id, then its behaviors. Non-bubbling events stop after
// the target. If the event bubbles past the root uncancelled, handlers bound to "document" run
// last. The result is false when the event ends up cancelled.
bool Document::Dispatch(const ElementPtr& target, Event& event) {
  event.type = NormaliseEvent(event.type);
  // A srcElement set before dispatch is kept, so the original source survives.
  if (!event.srcElement) event.srcElement = target;
  WindowPtr window = window_.lock();
  // The document and the page hosted in it stay alive while their handlers run, also when a
  // handler unloads the page (a tab switch).
  DocumentPtr self = shared_from_this();
  std::shared_ptr<PageClass> page = window ? window->HostedPage() : nullptr;
  // The event is window.event while its handlers run.
  struct EventScope {
    WindowPtr window;
    EventScope(WindowPtr w, Event& ev) : window(std::move(w)) {
      if (window) window->events_.push_back(&ev);
    }
    ~EventScope() {
      if (window) window->events_.pop_back();
    }
  } scope(window, event);
  // Page code may not let pending events run while a property-change handler runs (DoEvents).
  struct PropertyChangeScope {
    RuntimePtr runtime;
    explicit PropertyChangeScope(RuntimePtr r) : runtime(std::move(r)) {
      if (runtime) ++runtime->propertyChanges_;
    }
    ~PropertyChangeScope() {
      if (runtime) --runtime->propertyChanges_;
    }
  } propertyChange(window && event.type == u"propertychange" ? window->GetRuntime() : nullptr);
  Host* host = window ? window->GetRuntime()->GetHost() : nullptr;
  // Behaviors are skipped for the whole dispatch unless the host says they hear this event type.
  if (host && !host->BehaviorsHear(event.type)) host = nullptr;
  bool bubbles = EventBubbles(event.type);
  // Any handler returning false clears returnValue; a later handler returning true does not
  // restore it.
  auto run = [&](const EventHandler& h) {
    if (!h(event)) event.returnValue = false;
  };
  for (ElementPtr node = target; node; node = node->Parent()) {
    if (!node->IsText()) {
      // Copies are taken because a handler may bind, unbind or unload the page while the lists are
      // being walked.
      auto own = node->HasHandlers() ? node->extra_->handlers : decltype(node->extra_->handlers){};
      for (auto& [name, h] : own)
        if (name == event.type) run(h);
      std::u16string id = node->Id();
      if (!id.empty()) {
        auto it = bound_.find({ToLower(id), event.type});
        if (it != bound_.end()) {
          auto handlers = it->second;
          for (auto& h : handlers) run(h);
        }
      }
      if (host) {
        for (const auto& url : node->BehaviorUrls()) host->BehaviorEvent(*node, url, event);
      }
    }
    // Text nodes run nothing but still pass the event on to their parent.
    if (!bubbles || event.cancelBubble) break;
  }
  if (bubbles && !event.cancelBubble) {
    auto it = bound_.find({u"document", event.type});
    if (it != bound_.end()) {
      auto handlers = it->second;
      for (auto& h : handlers) run(h);
    }
  }
  return !event.Cancelled();
}

void Document::NoteFocus(const ElementPtr& element) {
  active_ = element;
  // Remembers the value at focus, so MoveFocus can tell later whether a change event is due.
  valueAtFocus_ = element ? element->Value() : std::u16string();
}

// The new focus is noted before any event runs. The order is change on the old element, then blur,
// then focus on the new one. Change fires only for an INPUT or TEXTAREA, other than a checkbox or
// radio, whose value differs from its value at focus.
void Document::MoveFocus(const ElementPtr& element, bool synchronous) {
  ElementPtr previous = active_.lock();
  if (previous == element) return;
  bool changed = false;
  if (previous && (previous->Is(u"INPUT") || previous->Is(u"TEXTAREA"))) {
    std::u16string t = previous->Type();
    changed = t != u"checkbox" && t != u"radio" && previous->Value() != valueAtFocus_;
  }
  NoteFocus(element);
  DocumentPtr self = shared_from_this();
  auto fire = [self](ElementPtr target, std::u16string type) {
    Event ev;
    ev.type = std::move(type);
    self->Dispatch(target, ev);
  };
  std::vector<std::pair<ElementPtr, std::u16string>> events;
  if (previous && changed) events.emplace_back(previous, u"change");
  if (previous) events.emplace_back(previous, u"blur");
  if (element) events.emplace_back(element, u"focus");
  WindowPtr window = window_.lock();
  // Without a window there is no loop, so the events fire at once, as when synchronous is asked
  // for.
  if (synchronous || !window) {
    for (auto& [target, type] : events) fire(target, type);
    return;
  }
  // Each event is posted as its own task holding only a weak reference, so a document released
  // before the loop runs gets none of them.
  for (auto& [target, type] : events) {
    std::weak_ptr<Document> weak = self;
    window->GetRuntime()->Loop().Post([weak, target = target, type = type] {
      if (auto d = weak.lock()) {
        Event ev;
        ev.type = type;
        d->Dispatch(target, ev);
      }
    });
  }
}

// ---- runtime and windows --------------------------------------------------------------------

namespace {
// A page load or a modal dialog started inside a property-change handler runs handlers of its own,
// which may let pending events run: the count of running property-change handlers is set aside
// while it runs.
class PropertyChangesSetAside {
 public:
  // Zeroes the count for this object's lifetime and restores the saved value in the destructor,
  // even on exceptions. It is not copyable because it holds a reference to the count.
  explicit PropertyChangesSetAside(int& count) : count_(count), saved_(count) { count_ = 0; }
  ~PropertyChangesSetAside() { count_ = saved_; }
  PropertyChangesSetAside(const PropertyChangesSetAside&) = delete;
  PropertyChangesSetAside& operator=(const PropertyChangesSetAside&) = delete;

 private:
  int& count_;
  int saved_;
};
}  // namespace

Runtime::Runtime(std::shared_ptr<ManualClock> clock) : loop_(std::move(clock)) {}

RuntimePtr Runtime::Create(std::shared_ptr<ManualClock> clock) { return std::make_shared<Runtime>(std::move(clock)); }

WindowPtr Runtime::CreateWindow() {
  // The document is attached only after make_shared, because it needs a shared pointer to the
  // window, and shared_from_this cannot be used inside the constructor.
  auto w = std::make_shared<Window>(shared_from_this(), nullptr, u"");
  w->document_ = Document::Create(w);
  return w;
}

void Runtime::QueueUserEvent(std::function<void()> action, int afterDoEvents) {
  // runAt is the DoEvents call number at which the action is due. With 4 calls made and
  // afterDoEvents 2, runAt is 7, so the action runs on the third call from now. A negative value
  // counts as 0, meaning the next call.
  userEvents_.push_back(UserEvent{doEventsCalls_ + 1 + std::max(afterDoEvents, 0), std::move(action)});
}

int Runtime::RunUserEvents() {
  int ran = 0;
  // One at a time, taken out before it runs: an action may queue more (for a later call) or fail
  // (the actions behind it stay queued for this call's successors).
  for (;;) {
    // The scan restarts from the front, so due actions run in queue order. An action queued during
    // this call gets a later runAt and waits.
    auto due = std::find_if(userEvents_.begin(), userEvents_.end(),
                            [this](const UserEvent& e) { return e.runAt <= doEventsCalls_; });
    if (due == userEvents_.end()) return ran;
    std::function<void()> action = std::move(due->action);
    userEvents_.erase(due);
    ++ran;
    action();
  }
}

Window::Window(const RuntimePtr& runtime, const WindowPtr& parent, std::u16string name)
    : runtime_(runtime), parent_(parent), name_(std::move(name)) {}

Window::~Window() {
  for (int id : timers_) runtime_->Loop().ClearTimer(id);
}

// A window whose parent is gone, or which never had one, is its own parent.
WindowPtr Window::Parent() const {
  if (auto p = parent_.lock()) return p;
  return std::const_pointer_cast<Window>(shared_from_this());
}

WindowPtr Window::Top() const {
  WindowPtr w = std::const_pointer_cast<Window>(shared_from_this());
  while (auto p = w->parent_.lock()) w = p;
  return w;
}

WindowPtr Window::TopLevel() const {
  WindowPtr w = Top();
  // A dialog opened from a dialog leads back to the browser window; a loop of openers stops.
  for (int depth = 0; depth < 64; ++depth) {
    WindowPtr opener = w->opener_.lock();
    if (!opener) break;
    w = opener->Top();
  }
  return w;
}

void Window::SendEnterKey() {
  std::weak_ptr<Window> weak = weak_from_this();
  // The keys are sent later, from the loop, to whatever element is active then: keydown, keypress
  // and keyup with keyCode 13. This is skipped if the window or its document is gone.
  runtime_->Loop().Post([weak] {
    WindowPtr self = weak.lock();
    if (!self || !self->document_) return;
    ElementPtr target = self->document_->ActiveElement();
    if (!target) return;
    for (const char16_t* type : {u"keydown", u"keypress", u"keyup"}) {
      Event key;
      key.type = type;
      key.keyCode = 13;
      target->FireEvent(key);
    }
  });
}

int Window::DoEvents() {
  if (runtime_->InPropertyChange()) {
    ThrowHr(E_UNEXPECTED, u"DoEvents was called from a property-change handler; pending events run only after it returns",
            u"Pelmar page runtime");
  }
  // The window and the page calling stay alive while the events run, also when one unloads it.
  WindowPtr self = shared_from_this();
  std::shared_ptr<PageClass> page = page_;
  RuntimePtr runtime = runtime_;
  // The counter rises before anything runs, so actions queued for "the next call" are due now. The
  // return value counts user actions plus loop tasks.
  ++runtime->doEventsCalls_;
  int ran = runtime->RunUserEvents();
  return ran + runtime->Loop().RunPending();
}

// Values live on the top-level window, so frames and dialogs opened from it see the same set.
bool Window::HasWindowValues(std::u16string_view key) const { return TopLevel()->values_.count(key) > 0; }

void Window::ResetWindowValues(std::u16string_view key) {
  WindowPtr top = TopLevel();
  auto it = top->values_.find(key);
  if (it == top->values_.end()) return;
  // The value is destroyed only after its entry is erased, so anything its destruction triggers
  // finds the key already gone.
  std::shared_ptr<void> dropped = std::move(it->second.value);
  top->values_.erase(it);
}

void Window::ResetWindowValues() {
  WindowPtr top = TopLevel();
  auto dropped = std::move(top->values_);
  top->values_.clear();
}

void Window::RaiseValuesOfAnotherKind(std::u16string_view key) {
  RaiseError(13, u"The values kept for the window under " + std::u16string(key) + u" are of another kind",
             u"Pelmar page runtime");
}

DocumentPtr Window::LoadDocument(std::u16string_view html) {
  // The old page's unload runs against the old document before the new one replaces it.
  UnloadPage();
  document_ = Document::Parse(html, shared_from_this());
  closed_ = false;
  return document_;
}

void Window::LoadPage(std::u16string_view html, std::shared_ptr<PageClass> page) {
  LoadDocument(html);
  if (!page) return;
  // Held here as well: a load handler that moves its frame to another page unloads this one
  // while it still runs.
  page_ = page;
  std::u16string component = page->ComponentName();
  if (!component.empty()) {
    // A context already held by this window, a parent or an opener, under the same
    // case-insensitive name, is reused. Only a context this page makes itself is recorded here,
    // for windows below to find; UnloadPage clears it.
    page->context_ = FindComponentContext(component);
    if (!page->context_) {
      page->context_ = page->CreateComponentContext();
      if (page->context_) {
        contextName_ = component;
        context_ = page->context_;
      }
    }
  }
  page->document_ = document_;
  RuntimePtr runtime = runtime_;
  // The property-change count is zeroed while the page attaches and its Initialize and Load
  // handlers run, then restored.
  PropertyChangesSetAside ownHandlers(runtime->propertyChanges_);
  page->Attach(shared_from_this());
  page->DHTMLPage_Initialize();
  page->DHTMLPage_Load();
}

void Window::UnloadPage() {
  // Only a document whose frames were given windows has frame pages to unload: a page of many
  // rows is not searched for them.
  if (document_ && document_->frameWindows_) {
    // Frame pages are unloaded before this window's own page.
    for (auto& f : document_->GetElementsByTagName(u"IFRAME"))
      if (f->extra_ && f->extra_->contentWindow) f->extra_->contentWindow->UnloadPage();
    for (auto& f : document_->GetElementsByTagName(u"FRAME"))
      if (f->extra_ && f->extra_->contentWindow) f->extra_->contentWindow->UnloadPage();
  }
  for (int id : timers_) runtime_->Loop().ClearTimer(id);
  timers_.clear();
  // Moving the page out first means a re-entrant UnloadPage finds no page, so Unload runs once.
  // The local also keeps the page alive through its own unload handler.
  std::shared_ptr<PageClass> page = std::move(page_);
  page_.reset();
  if (page) page->DHTMLPage_Unload();
  // Bound handlers are dropped only after the page's unload handler has run.
  if (document_) document_->UnbindAll();
  contextName_.clear();
  context_.reset();
}

std::shared_ptr<ComponentContext> Window::FindComponentContext(std::u16string_view component) const {
  for (WindowPtr w = std::const_pointer_cast<Window>(shared_from_this()); w;) {
    if (w->context_ && EqualsNoCase(w->contextName_, component)) return w->context_;
    WindowPtr next = w->parent_.lock();
    // Parents are climbed first, and a window without a parent continues through its opener.
    w = next ? next : w->opener_.lock();
  }
  return nullptr;
}

ComponentContext::~ComponentContext() = default;

PageClass::~PageClass() = default;

void PageClass::Attach(const WindowPtr& window) {
  window_ = window;
  // A document already set, as LoadPage does, is kept.
  if (!document_ && window) document_ = window->GetDocument();
}

void PageClass::RaiseNoContext() {
  RaiseError(91, u"The page has no context of its component", u"Pelmar page runtime");
}

WindowPtr Window::Frame(std::u16string_view name) {
  if (!document_) return nullptr;
  // IFRAMEs are searched before FRAMEs, matching id or name case-insensitively; the first match
  // wins.
  for (const char16_t* tag : {u"IFRAME", u"FRAME"}) {
    for (auto& f : document_->GetElementsByTagName(tag)) {
      if (EqualsNoCase(f->Id(), name) || EqualsNoCase(f->Name(), name)) return f->ContentWindow();
    }
  }
  return nullptr;
}

Variant Window::ExecScript(std::u16string_view code, std::u16string_view language) {
  Host* host = runtime_->GetHost();
  // Without a host, a script call throws, while ShowModalDialog returns an empty Variant and
  // Navigate does nothing.
  if (!host) ThrowHr(kScriptError, u"Object expected: no front end runs scripts", u"Pelmar page runtime");
  return host->ExecScript(*this, std::u16string(code), std::u16string(language));
}

Variant Window::ShowModalDialog(std::u16string_view url, const Variant& argument, std::u16string_view features) {
  Host* host = runtime_->GetHost();
  if (!host) return Variant();
  RuntimePtr runtime = runtime_;
  PropertyChangesSetAside ownHandlers(runtime->propertyChanges_);
  return host->ShowModalDialog(*this, std::u16string(url), argument, std::u16string(features));
}

void Window::Navigate(std::u16string_view url) {
  if (Host* host = runtime_->GetHost()) host->Navigate(*this, std::u16string(url));
}

void Window::Open(std::u16string_view url, std::u16string_view name, std::u16string_view features, bool replace) {
  Host* host = runtime_->GetHost();
  if (host && host->OpenWindow(*this, std::u16string(url), std::u16string(name), std::u16string(features), replace))
    return;
  // When no host takes the window, the address is handed to the shell.
  shell::OpenAddress(url).Detach();
}

namespace {
// A timer's task runs only while its window lives, and keeps the window's page alive while it runs.
std::function<void()> Guarded(const WindowPtr& w, std::function<void()> fn) {
  // The weak reference lets a pending timer outlive its window without keeping it alive. The page
  // is held while fn runs, so an unload that fn triggers cannot free it mid-call.
  std::weak_ptr<Window> weak = w;
  return [weak, fn = std::move(fn)] {
    if (auto win = weak.lock()) {
      auto page = win->HostedPage();
      fn();
    }
  };
}
// Same guard as Guarded, but the stored script text runs through ExecScript in the default
// language.
std::function<void()> ScriptTask(const WindowPtr& w, std::u16string_view script) {
  std::weak_ptr<Window> weak = w;
  return [weak, s = std::u16string(script)] {
    if (auto win = weak.lock()) {
      auto page = win->HostedPage();
      win->ExecScript(s);
    }
  };
}
}  // namespace

int Window::StartTimer(std::function<void()> task, std::int64_t ms, bool repeat) {
  int id = runtime_->Loop().SetTimer(ms, std::move(task), repeat);
  // Recording the id lets UnloadPage and the destructor clear every timer this window started.
  timers_.push_back(id);
  return id;
}

int Window::SetTimeout(std::function<void()> fn, std::int64_t ms) {
  return StartTimer(Guarded(shared_from_this(), std::move(fn)), ms, false);
}

int Window::SetTimeout(std::u16string_view script, std::int64_t ms) {
  return StartTimer(ScriptTask(shared_from_this(), script), ms, false);
}

int Window::SetInterval(std::function<void()> fn, std::int64_t ms) {
  return StartTimer(Guarded(shared_from_this(), std::move(fn)), ms, true);
}

int Window::SetInterval(std::u16string_view script, std::int64_t ms) {
  return StartTimer(ScriptTask(shared_from_this(), script), ms, true);
}

void Window::ClearTimeout(int id) {
  runtime_->Loop().ClearTimer(id);
  // The loop is always asked to clear the id, whether or not this window recorded it.
  timers_.erase(std::remove(timers_.begin(), timers_.end(), id), timers_.end());
}

void Window::ClearInterval(int id) { ClearTimeout(id); }

}  // namespace pelmar::dom
