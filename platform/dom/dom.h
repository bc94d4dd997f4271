#pragma once
// The page runtime and document model: windows, documents, elements and events as the page
// classes see them in the browser, without a screen.
//
// Ownership: a Window owns its Document, a Document owns its element tree, an element owns its
// children and (for a frame element) the frame's window. Parents, owner documents and windows are
// reached through weak references, so a page that keeps an element after its document went away
// gets an error instead of a dangling object. The front end is reached through the Host of the
// Runtime that created the window.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/automation/variant.h"
#include "platform/dom/event_loop.h"

namespace pelmar::dom {

class Element;
class Document;
class Window;
class Runtime;
class PageClass;
class ComponentContext;
struct HtmlBuilder;  // the parser's access to element state
struct TreeSearch;   // searches by id, name and tag
using ElementPtr = std::shared_ptr<Element>;
using DocumentPtr = std::shared_ptr<Document>;
using WindowPtr = std::shared_ptr<Window>;
using RuntimePtr = std::shared_ptr<Runtime>;

// Errors raised as the browser raised them (legacy runtime numbers).
constexpr int kErrNotSupported = 438;     // "Object doesn't support this property or method"
constexpr int kErrObjectRequired = 424;   // "Object required": an element whose document is gone
constexpr int kErrInvalidIndex = 5;       // "Invalid procedure call or argument": a row or cell index out of range
constexpr int kErrCannotFocus = 2110;     // "Can't move focus to the control ..."
// A script the front end could not run (unknown function, syntax).
constexpr HRESULT kScriptError = Hr(0x80020101);

// ---------------------------------------------------------------------------------------------
// Events

// The event object of the running handler (window.event).
struct Event {
  std::u16string type;           // the event name without "on": "click", "keypress", "blur" ...
  ElementPtr srcElement;         // the element the event started at
  int keyCode = 0;               // key events; a handler may change it (0 swallows the key)
  std::optional<bool> returnValue;  // false cancels the default action
  bool cancelBubble = false;     // true stops the event at the element handling it
  std::u16string propertyName;   // propertychange: the property written
  bool shiftKey = false;
  bool ctrlKey = false;
  bool altKey = false;

  bool Cancelled() const { return returnValue.has_value() && !*returnValue; }
};

// An event handler. Its result is the handler's return value: false cancels the default action
// (as returning False from a page handler does); true lets it take place.
using EventHandler = std::function<bool(Event&)>;

// Wraps any of void(), bool(), void(Event&), bool(Event&) as an EventHandler.
template <class F>
EventHandler MakeHandler(F f) {
  if constexpr (std::is_invocable_v<F, Event&>) {
    using R = std::invoke_result_t<F, Event&>;
    if constexpr (std::is_same_v<R, void>) {
      return [f = std::move(f)](Event& e) mutable { f(e); return true; };
    } else {
      return [f = std::move(f)](Event& e) mutable { return static_cast<bool>(f(e)); };
    }
  } else {
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_same_v<R, void>) {
      return [f = std::move(f)](Event&) mutable { f(); return true; };
    } else {
      return [f = std::move(f)](Event&) mutable { return static_cast<bool>(f()); };
    }
  }
}

// Events that travel from the element up through its ancestors (the others stay at the element).
bool EventBubbles(std::u16string_view type);

// A behaviour url compared as the browser found the file: lower case, "/" for "\\", without a
// leading "./" ("./Behaviors/DataEntry.htc" and "Behaviors\\DataEntry.htc" are one behaviour).
std::u16string NormaliseBehaviorUrl(std::u16string_view url);

// ---------------------------------------------------------------------------------------------
// Inline style

// An element's style: properties by their script name ("backgroundColor") or style-sheet name
// ("background-color"), both ignoring case. An unset property reads "".
class Style {
 public:
  std::u16string Get(std::u16string_view name) const;
  // True when the property of that script name holds a value (no copy; a cheap test).
  bool HasValue(std::u16string_view scriptName) const;
  bool Empty() const { return props_.empty(); }
  void Set(std::u16string_view name, std::u16string value);
  // The style attribute text ("TEXT-ALIGN: right; BEHAVIOR: url(...)"), read and written whole.
  std::u16string CssText() const;
  void SetCssText(std::u16string_view text);

  std::u16string Visibility() const { return Get(u"visibility"); }
  void SetVisibility(std::u16string v) { Set(u"visibility", std::move(v)); }
  std::u16string Display() const { return Get(u"display"); }
  void SetDisplay(std::u16string v) { Set(u"display", std::move(v)); }
  std::u16string BackgroundColor() const { return Get(u"backgroundColor"); }
  void SetBackgroundColor(std::u16string v) { Set(u"backgroundColor", std::move(v)); }

  // The script name of a style-sheet name: "text-align" gives "textAlign".
  static std::u16string ScriptName(std::u16string_view name);

 private:
  std::vector<std::pair<std::u16string, std::u16string>> props_;  // script name, value
};

// ---------------------------------------------------------------------------------------------
// Texts kept for the program

// A constant text that pages write into many elements (a cell id, a link's href): made once with
// Of and kept for the life of the program, so an element holds a reference to it instead of a
// copy. Equal texts give the same SharedText.
class SharedText {
 public:
  static SharedText Of(std::u16string_view text);
  const std::u16string& Text() const { return *text_; }

 private:
  explicit SharedText(const std::u16string* text) : text_(text) {}
  const std::u16string* text_;
};

// An attribute name made once into the key it is stored under (lower case, "className" as
// "class", "htmlFor" as "for"): a page that writes the same attribute into thousands of elements
// gives it to SetAttribute instead of the name, which is then neither lowered nor looked up again.
class AttributeName {
 public:
  static AttributeName Of(std::u16string_view name);
  const std::u16string& Key() const { return *key_; }

 private:
  friend class Element;
  explicit AttributeName(const std::u16string* key, bool mirrored) : key_(key), mirrored_(mirrored) {}
  const std::u16string* key_;
  bool mirrored_;  // a name that mirrors a property other than className: written through it
};

// ---------------------------------------------------------------------------------------------
// Elements

// One node of a document: an element, or a text node (tag "#text"). Tag names are upper case.
class Element : public AutomationObject {
 public:
  ~Element() override;

  // ---- identity and tree ----
  const std::u16string& TagName() const { return *tag_; }
  bool IsText() const { return text_node_; }
  bool Is(std::u16string_view tag) const;  // tag name ignoring case
  std::u16string Id() const { return GetAttribute(u"id"); }
  void SetId(std::u16string id);
  std::u16string Name() const { return GetAttribute(u"name"); }
  // "text", "checkbox", "radio", "hidden", ... for INPUT (lower case, "text" by default).
  std::u16string Type() const;

  ElementPtr Parent() const { return parent_.lock(); }
  // The child elements (text nodes left out) and all child nodes.
  std::vector<ElementPtr> Children() const;
  const std::vector<ElementPtr>& ChildNodes() const { return children_; }
  DocumentPtr OwnerDocument() const { return doc_.lock(); }
  // The owner document; raises Object required when it is gone.
  DocumentPtr RequireDocument() const;

  ElementPtr AppendChild(const ElementPtr& child);
  ElementPtr InsertBefore(const ElementPtr& child, const ElementPtr& before);
  ElementPtr RemoveChild(const ElementPtr& child);
  // Takes the element out of its parent (nothing when it has none).
  void Detach();
  bool Contains(const Element& other) const;  // other is this element or below it

  // all(id): the first element below this one whose id or name matches, ignoring case; nullptr
  // when none. AllMatching gives every match in document order.
  ElementPtr All(std::u16string_view idOrName) const;
  std::vector<ElementPtr> AllMatching(std::u16string_view idOrName) const;
  std::vector<ElementPtr> GetElementsByTagName(std::u16string_view tag) const;

  // ---- attributes (names ignore case) ----
  // Attributes that mirror a property ("value", "checked", "class"/"className", "style",
  // "disabled", "readOnly", "tabIndex", "maxLength") go through that property, as the browser did.
  std::u16string GetAttribute(std::u16string_view name) const;
  // clientHeight in pixels. Nothing is laid out headless: an element's is its attribute
  // "clientheight" when it holds a number (a page file sets it on its body), else
  // kHeadlessClientHeight.
  static constexpr std::int32_t kHeadlessClientHeight = 600;
  std::int32_t ClientHeight() const;
  bool HasAttribute(std::u16string_view name) const;
  void SetAttribute(std::u16string_view name, std::u16string value);
  // The same write of a text kept for the program: the element refers to it instead of copying it.
  void SetAttribute(std::u16string_view name, SharedText text);
  // The same writes by a name made once.
  void SetAttribute(AttributeName name, std::u16string value);
  void SetAttribute(AttributeName name, SharedText text);
  bool RemoveAttribute(std::u16string_view name);
  // One attribute as it is stored: its name in lower case ("class" for className, "for" for
  // htmlFor), one shared text per name as tag names are, and its value.
  struct Attribute {
    const std::u16string* name;
    std::u16string own;                      // the value written
    const std::u16string* shared = nullptr;  // or a SharedText written in its place
    const std::u16string& Name() const { return *name; }
    const std::u16string& Value() const { return shared ? *shared : own; }
  };
  // An element's attributes in the order written. Most elements of a results table carry two or
  // fewer (a cell's id and width): those are held in the element itself, so such an element makes
  // no allocation for them; a third moves them all to the heap.
  class AttributeList {
   public:
    AttributeList() noexcept : data_(reinterpret_cast<Attribute*>(inline_)) {}
    AttributeList(const AttributeList&) = delete;
    AttributeList& operator=(const AttributeList&) = delete;
    ~AttributeList();
    const Attribute* begin() const { return data_; }
    const Attribute* end() const { return data_ + size_; }
    Attribute* begin() { return data_; }
    Attribute* end() { return data_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Attribute& operator[](std::size_t i) const { return data_[i]; }
    template <class Text>
    Attribute& Append(const std::u16string* name, Text&& own, const std::u16string* shared) {
      if (size_ == capacity_) Grow();
      Attribute* made = ::new (static_cast<void*>(data_ + size_)) Attribute{name, std::forward<Text>(own), shared};
      ++size_;
      return *made;
    }
    // Removes the attributes of a lower-case name, keeping the order of the others.
    void Remove(std::u16string_view lowerName);

   private:
    static constexpr std::uint32_t kInline = 2;
    bool Inline() const { return data_ == reinterpret_cast<const Attribute*>(inline_); }
    void Grow();
    Attribute* data_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
    alignas(Attribute) unsigned char inline_[kInline * sizeof(Attribute)];
  };
  const AttributeList& Attributes() const { return attrs_; }
  // The stored value of an attribute by its lower-case name, read in place (no copy, no property
  // mirrored); nullptr when the element has none.
  const std::u16string* StoredAttribute(std::u16string_view lowerName) const { return AttrRaw(lowerName); }

  // ---- content ----
  std::u16string InnerText() const;
  void SetInnerText(std::u16string_view text);
  // innerText = text, the new text node taking the string as it is (a text made for the element
  // is not copied again).
  void SetInnerTextOwned(std::u16string text);
  std::u16string InnerHTML() const;
  // Parses the markup (gumbo) as the content of this element.
  void SetInnerHTML(std::u16string_view html);
  std::u16string OuterHTML() const;
  // The text of a text node.
  const std::u16string& NodeText() const { return text_; }

  // ---- form state ----
  // value: INPUT and TEXTAREA their own value; SELECT the selected option's value ("" when none);
  // OPTION its value attribute or, without one, its text; any other element its text content.
  std::u16string Value() const;
  void SetValue(std::u16string_view value);
  bool Checked() const { return checked_; }
  // Ticking a radio button clears the other radio buttons of its group: same name, same form.
  void SetChecked(bool checked);
  bool Disabled() const { return HasAttribute(u"disabled"); }
  void SetDisabled(bool disabled);
  bool ReadOnly() const { return HasAttribute(u"readonly"); }
  void SetReadOnly(bool readOnly);
  // tabIndex: 0 when not set, unreadable or outside -32768 to 32767 (ignored, as the browser's
  // 16-bit tabIndex had it).
  int TabIndex() const;
  void SetTabIndex(int tabIndex);
  std::u16string ClassName() const { return GetAttribute(u"class"); }
  void SetClassName(std::u16string className);
  // maxLength of an INPUT; 2147483647 when not set, unreadable or negative; larger values are
  // clamped to 2147483647.
  int MaxLength() const;
  void SetMaxLength(int maxLength);
  Style& GetStyle() { return style_; }
  const Style& GetStyle() const { return style_; }
  // Writes one style property and reports it as a property change ("style.visibility").
  void SetStyle(std::u16string_view name, std::u16string value);

  // ---- selection lists (SELECT) and options ----
  std::vector<ElementPtr> Options() const;
  // options.add: appends (or inserts before index) an OPTION element.
  void AddOption(const ElementPtr& option, int index = -1);
  // options.remove: removes the option at index; an index out of range does nothing.
  void RemoveOption(int index);
  int SelectedIndex() const;
  // -1 or an index out of range leaves nothing selected.
  void SetSelectedIndex(int index);
  bool Selected() const { return selected_; }   // OPTION
  void SetSelected(bool selected);              // OPTION
  std::u16string Text() const;                  // OPTION: its text, blanks collapsed
  void SetText(std::u16string_view text);       // OPTION
  int Index() const;                            // OPTION: its position in the list

  // ---- tables ----
  // TABLE: the rows of its head, bodies and foot in that order; THEAD/TBODY/TFOOT: their rows.
  std::vector<ElementPtr> Rows() const;
  // TR: its cells.
  std::vector<ElementPtr> Cells() const;
  // TABLE/section: a new TR at index (-1 or the row count: at the end, in the last body).
  ElementPtr InsertRow(int index = -1);
  // TABLE/section: removes the row at index (-1: the last row; nothing when there is none).
  void DeleteRow(int index);
  // TR: a new TD at index (-1: at the end).
  ElementPtr InsertCell(int index = -1);
  void DeleteCell(int index);
  // TABLE: the head section, created as the table's first child when missing.
  ElementPtr CreateTHead();
  ElementPtr THead() const;
  std::vector<ElementPtr> TBodies() const;
  int RowIndex() const;   // TR: position among the table's rows
  int CellIndex() const;  // TD/TH: position among the row's cells

  // ---- actions ----
  // focus(): makes the element the document's active element; the blur (with change) of the
  // element losing the focus and the focus event follow as pending events. Raises
  // kErrCannotFocus (2110) for a disabled element and for one that is not shown (Shown()).
  void Focus();
  // False when the element or a container holding it has display "none", when its own or its
  // nearest set visibility is "hidden", and for a hidden input.
  bool Shown() const;
  // blur(): runs the element's blur handlers at once (its rules run as when the user leaves it);
  // when it held the focus, no element holds it afterwards.
  void Blur();
  // select(): selects the whole text; the next typed key replaces it.
  void Select();
  bool IsTextSelected() const { return extra_ && extra_->textSelected; }
  void ClearTextSelection() {
    if (extra_) extra_->textSelected = false;
  }
  // click(): runs the click handlers synchronously (also for a disabled or read-only element) and
  // the default action (ticking a check box or radio button) unless a handler cancelled it or the
  // element is disabled. Returns false when the default action was cancelled.
  bool Click();
  void ScrollIntoView();
  int ScrollIntoViewCount() const { return extra_ ? extra_->scrolledIntoView : 0; }
  // applyElement(newElement, where): "inside" puts newElement between this element and its
  // children; "outside" (the default) puts newElement in this element's place, holding it.
  ElementPtr ApplyElement(const ElementPtr& newElement, std::u16string_view where = u"outside");

  // ---- behaviours ----
  // addBehavior(url): records the behaviour and returns its cookie (> 0).
  int AddBehavior(std::u16string_view url);
  // removeBehavior(cookie): false when the element has no behaviour with that cookie.
  bool RemoveBehavior(int cookie);
  // The behaviours attached with addBehavior, in order: cookie and url.
  const std::vector<std::pair<int, std::u16string>>& Behaviors() const;
  // Every behaviour the element carries: those its style names ("BEHAVIOR: url('Behaviors\\EntryCur.htc')")
  // and those attached with addBehavior, each url once (compared as NormaliseBehaviorUrl gives it).
  std::vector<std::u16string> BehaviorUrls() const;
  bool HasBehavior(std::u16string_view url) const;

  // ---- events ----
  // attachEvent on this element object (the handler stays with the element whatever its id).
  template <class F>
  void AttachEvent(std::u16string_view event, F handler) {
    AttachHandler(event, MakeHandler(std::move(handler)));
  }
  void AttachHandler(std::u16string_view event, EventHandler handler);
  void DetachEvents(std::u16string_view event);
  // Dispatches an event that starts at this element; returns false when it was cancelled.
  bool FireEvent(std::u16string_view type);
  bool FireEvent(Event& event);

  // ---- frames ----
  // The window of an IFRAME or FRAME element, created on first use.
  WindowPtr ContentWindow();

  // Late-bound access (member table): value, innerText, innerHTML, checked, disabled, readOnly,
  // tabIndex, className, id, maxLength.
  const MemberTable* Members() const override;

  // Construction (documents create their elements).
  Element(std::u16string tag, const DocumentPtr& doc);
  static ElementPtr MakeText(std::u16string text, const DocumentPtr& doc);
  ElementPtr Self() const;

 private:
  friend class Document;
  friend class Window;
  friend struct HtmlBuilder;
  friend struct TreeSearch;
  void SetAttributeRaw(std::u16string_view name, std::u16string value);
  void StoreAttribute(std::u16string_view key, std::u16string value);  // key as AttributeKey gives it
  // The stored attribute of a lower-case name, without copying; nullptr when absent.
  const std::u16string* AttrRaw(std::u16string_view lowerName) const {
    for (const auto& a : attrs_)
      if (*a.name == lowerName) return &a.Value();
    return nullptr;
  }
  void RemoveAttributeRaw(std::u16string_view name);
  void AppendText(std::u16string& out) const;
  void Serialize(std::u16string& out) const;
  void ReplaceChildren(std::vector<ElementPtr> nodes);
  void PropertyChanged(std::u16string_view property);
  // Whether a property change would reach anything: a propertychange handler attached to the
  // element or bound by its id, or a behaviour its host lets hear property changes. Nobody
  // listening, the change is not dispatched.
  bool PropertyChangeHeard(const Document& doc) const;
  // The owner document without taking a reference to it; nullptr when it is gone.
  Document* LiveDocument() const { return doc_.expired() ? nullptr : docRaw_; }
  void ResetSelectedness();
  ElementPtr OwningSelect() const;
  ElementPtr OwningTable() const;
  ElementPtr FormOwner() const;
  void SetDocumentRecursive(const DocumentPtr& doc);
  bool IsFormControl() const;

  const std::u16string* tag_;  // one shared text per tag name (an element holds no copy of it)
  std::u16string text_;  // text nodes
  AttributeList attrs_;
  Style style_;
  std::vector<ElementPtr> children_;
  std::weak_ptr<Element> parent_;
  std::weak_ptr<Document> doc_;
  // The document doc_ holds, read without taking a reference while doc_ has not expired (a write
  // asks whether anybody listens).
  Document* docRaw_ = nullptr;
  bool text_node_ = false;
  bool checked_ = false;
  bool selected_ = false;
  // What few elements carry, made at its first write: a table of thousands of cells and their
  // texts holds none of it.
  struct Extra {
    std::optional<std::u16string> value;  // INPUT/TEXTAREA value once written
    bool textSelected = false;
    int scrolledIntoView = 0;
    int nextBehavior = 1;
    std::vector<std::pair<int, std::u16string>> behaviors;
    std::vector<std::pair<std::u16string, EventHandler>> handlers;
    WindowPtr contentWindow;
  };
  Extra& MakeExtra();
  bool HasHandlers() const { return extra_ && !extra_->handlers.empty(); }
  bool HasBehaviors() const { return extra_ && !extra_->behaviors.empty(); }
  std::unique_ptr<Extra> extra_;
};

// Cookies of the front end's site, shared by its windows. Pairs keep the order of first writing.
class CookieJar {
 public:
  std::u16string Text() const;  // "a=1; b=2"
  void Set(std::u16string_view name, std::u16string_view value);
  void Remove(std::u16string_view name);
  std::optional<std::u16string> Get(std::u16string_view name) const;
  void Clear() { pairs_.clear(); }

 private:
  std::vector<std::pair<std::u16string, std::u16string>> pairs_;
};

// ---------------------------------------------------------------------------------------------
// Documents

class Document : public std::enable_shared_from_this<Document> {
 public:
  // An empty document (HTML, HEAD and BODY) belonging to a window (may be null for tests).
  static DocumentPtr Create(const WindowPtr& window = nullptr);
  // Parses a whole page (gumbo).
  static DocumentPtr Parse(std::u16string_view html, const WindowPtr& window = nullptr);

  ElementPtr DocumentElement() const { return root_; }
  ElementPtr Body() const;
  WindowPtr ParentWindow() const { return window_.lock(); }

  // getElementById ignoring case ("cboPaymode" finds cboPayMode); nullptr when none.
  ElementPtr GetElementById(std::u16string_view id) const;
  // all(id): the first element with that id or name, ignoring case; AllMatching gives every one.
  ElementPtr All(std::u16string_view idOrName) const;
  std::vector<ElementPtr> AllMatching(std::u16string_view idOrName) const;
  std::vector<ElementPtr> GetElementsByTagName(std::u16string_view tag) const;
  // createElement("TABLE"), or createElement("<INPUT type=radio name=x>") as the browser allowed.
  ElementPtr CreateElement(std::u16string_view tagOrMarkup);
  ElementPtr CreateTextNode(std::u16string_view text);

  // The element that has the focus (the body when none).
  ElementPtr ActiveElement() const;

  // document.cookie: "name=value; name2=value2" of the runtime's cookie store; writing one
  // "name=value[; expires=...]" text stores or (with an expiry in the past) deletes one cookie.
  std::u16string Cookie() const;
  void SetCookie(std::u16string_view text);

  // ---- handlers bound by element id and event name ----
  // Bind(u"txtVehicleNumber", u"blur", h) or BindHandler(u"txtVehicleNumber_onblur", h). The id
  // ignores case and need not exist yet; the pseudo id "document" receives bubbling events last.
  template <class F>
  void Bind(std::u16string_view id, std::u16string_view event, F handler) {
    BindHandler(id, event, MakeHandler(std::move(handler)));
  }
  template <class F>
  void Bind(std::u16string_view handlerName, F handler) {
    BindNamed(handlerName, MakeHandler(std::move(handler)));
  }
  void BindHandler(std::u16string_view id, std::u16string_view event, EventHandler handler);
  void BindNamed(std::u16string_view handlerName, EventHandler handler);
  void UnbindAll();
  bool HasHandler(std::u16string_view id, std::u16string_view event) const;

  // Dispatches an event at target: the target's handlers, then (for bubbling events) its
  // ancestors', each with the handlers attached to the element, those bound by its id, and its
  // behaviours. Returns false when a handler cancelled the default action.
  bool Dispatch(const ElementPtr& target, Event& event);

  // Makes element (nullptr: none) the active element without events; its value is what a
  // later change is measured against.
  void NoteFocus(const ElementPtr& element);
  // Moves the focus: change (when the value was edited since it got the focus) and blur on the
  // element losing it, focus on the new one; now, or as pending events of the event loop.
  void MoveFocus(const ElementPtr& element, bool synchronous);

  explicit Document(const WindowPtr& window);

 private:
  friend class Element;
  friend class Window;
  std::weak_ptr<Window> window_;
  ElementPtr root_;
  CookieJar* Jar() const;
  mutable std::unique_ptr<CookieJar> ownCookies_;  // a document without a window keeps its own
  std::weak_ptr<Element> active_;
  std::u16string valueAtFocus_;
  std::map<std::pair<std::u16string, std::u16string>, std::vector<EventHandler>> bound_;
  // The ids (lower case) a propertychange handler is bound by: a write elsewhere is heard by none.
  std::vector<std::u16string> propertyChangeIds_;
  bool frameWindows_ = false;  // some frame element of this document has its window
};

// What the browser settles after markup is parsed below root: one chosen option per list, one
// ticked radio button per group (the last one marked).
void SettleFormState(const ElementPtr& root);

// Parses markup as the content of a context element (innerHTML); the nodes belong to doc.
std::vector<ElementPtr> ParseFragment(std::u16string_view html, std::u16string_view contextTag,
                                      const DocumentPtr& doc);

// ---------------------------------------------------------------------------------------------
// The front end as the page runtime reaches it

class Host {
 public:
  virtual ~Host() = default;
  // window.execScript(code, language): runs a front-end script in the window.
  virtual Variant ExecScript(Window& window, const std::u16string& code, const std::u16string& language) = 0;
  // window.showModalDialog(url, argument, features): the dialog's return value (Empty when it
  // was closed without one).
  virtual Variant ShowModalDialog(Window& opener, const std::u16string& url, const Variant& argument,
                                  const std::u16string& features) = 0;
  // window.navigate(url).
  virtual void Navigate(Window& window, const std::u16string& url) = 0;
  // window.open(url, name, features, replace): true when the host opened the window; otherwise the
  // address goes to the association of its scheme.
  virtual bool OpenWindow(Window& opener, const std::u16string& url, const std::u16string& name,
                          const std::u16string& features, bool replace) {
    (void)opener, (void)url, (void)name, (void)features, (void)replace;
    return false;
  }
  // An event reached an element carrying the behaviour url (once per behaviour and element on
  // the event's way).
  virtual void BehaviorEvent(Element& element, const std::u16string& url, Event& event) = 0;
  // False when no behaviour of this host acts on events of the type (normalised: "click",
  // "propertychange"): the runtime then passes them to no behaviour.
  virtual bool BehaviorsHear(std::u16string_view eventType) const {
    (void)eventType;
    return true;
  }
};

// What one browser session shares: the event loop, the cookies and the front end.
class Runtime : public std::enable_shared_from_this<Runtime> {
 public:
  static RuntimePtr Create(std::shared_ptr<ManualClock> clock = nullptr);
  EventLoop& Loop() { return loop_; }
  CookieJar& Cookies() { return cookies_; }
  void SetHost(Host* host) { host_ = host; }
  Host* GetHost() const { return host_; }
  // A top-level window with an empty document.
  WindowPtr CreateWindow();

  // What the user does while page code lets pending events run (tests): the action runs inside a
  // later Window::DoEvents, the one after afterDoEvents others, before the pending events of that
  // call. Actions wait for a DoEvents: letting pending events run from the front end (RunPending,
  // Settle, AdvanceMs) leaves them queued. dom::user::QueueClick queues a click.
  void QueueUserEvent(std::function<void()> action, int afterDoEvents = 0);
  std::size_t QueuedUserEvents() const { return userEvents_.size(); }
  // True while a property-change handler runs, in any window of the runtime (a page load or a
  // modal dialog inside one runs its own handlers outside it).
  bool InPropertyChange() const { return propertyChanges_ > 0; }

  explicit Runtime(std::shared_ptr<ManualClock> clock);

 private:
  friend class Window;
  friend class Document;
  struct UserEvent {
    std::int64_t runAt;  // the number of the DoEvents call that runs it
    std::function<void()> action;
  };
  // Runs the user events due at this DoEvents call, in the order queued; how many ran.
  int RunUserEvents();
  EventLoop loop_;
  CookieJar cookies_;
  Host* host_ = nullptr;
  std::deque<UserEvent> userEvents_;
  std::int64_t doEventsCalls_ = 0;
  int propertyChanges_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Windows

class Window : public std::enable_shared_from_this<Window> {
 public:
  Window(const RuntimePtr& runtime, const WindowPtr& parent, std::u16string name);
  ~Window();

  RuntimePtr GetRuntime() const { return runtime_; }
  DocumentPtr GetDocument() const { return document_; }
  WindowPtr Parent() const;  // the window holding this frame; this window at the top
  WindowPtr Top() const;
  // The browser window this one belongs to: the top of its frames and, for a dialog window, the
  // top-level window of the window that opened it.
  WindowPtr TopLevel() const;
  const std::u16string& Name() const { return name_; }

  // Replaces the document by a parsed page (the hosted page, if any, is unloaded first).
  DocumentPtr LoadDocument(std::u16string_view html);
  // Loads a page and hosts a page class in it: binds it, then runs its initialize and load.
  void LoadPage(std::u16string_view html, std::shared_ptr<PageClass> page);
  // Runs the hosted page's unload, drops its handlers and releases it (frames first).
  void UnloadPage();
  std::shared_ptr<PageClass> HostedPage() const { return page_; }

  // frames(name): the window of the frame element whose id or name matches, ignoring case;
  // nullptr when the document has none.
  WindowPtr Frame(std::u16string_view name);

  // execScript: handed to the front end. Without a front end it raises kScriptError.
  Variant ExecScript(std::u16string_view code, std::u16string_view language = u"JScript");
  // showModalDialog: handed to the front end; Empty without one.
  Variant ShowModalDialog(std::u16string_view url, const Variant& argument = Variant(),
                          std::u16string_view features = u"");
  void Navigate(std::u16string_view url);
  // window.open: handed to the Host, else opened through platform/shell's association of the
  // address's scheme.
  void Open(std::u16string_view url, std::u16string_view name, std::u16string_view features, bool replace);

  // The window that opened this dialog window (nullptr for others); a dialog page finds its
  // opener's component context through it.
  WindowPtr Opener() const { return opener_.lock(); }
  void SetOpener(const WindowPtr& opener) { opener_ = opener; }
  // The context of a component kept by this window or one holding it (see PageClass).
  std::shared_ptr<ComponentContext> FindComponentContext(std::u16string_view component) const;

  // A dialog window's argument and result, and closing.
  const Variant& DialogArguments() const { return dialogArguments_; }
  void SetDialogArguments(Variant v) { dialogArguments_ = std::move(v); }
  const Variant& ReturnValue() const { return returnValue_; }
  void SetReturnValue(Variant v) { returnValue_ = std::move(v); }
  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }

  // window.status
  const std::u16string& Status() const { return status_; }
  void SetStatus(std::u16string s) {
    statusTexts_.push_back(s);
    status_ = std::move(s);
  }
  // Every text set as window.status, in order (Status() is the last).
  const std::vector<std::u16string>& StatusTexts() const { return statusTexts_; }

  // SendKeys "{ENTER}": one Enter key stroke (keydown, keypress, keyup with key code 13) for the
  // element that has the focus when it runs, as a pending event of the runtime.
  void SendEnterKey();

  // Timers on the runtime's event loop. A script text runs through ExecScript when it falls due.
  int SetTimeout(std::function<void()> fn, std::int64_t ms);
  int SetTimeout(std::u16string_view script, std::int64_t ms);
  int SetInterval(std::function<void()> fn, std::int64_t ms);
  int SetInterval(std::u16string_view script, std::int64_t ms);
  void ClearTimeout(int id);
  void ClearInterval(int id);

  // window.event: the event whose handler runs now; nullptr outside a handler.
  Event* CurrentEvent() const { return events_.empty() ? nullptr : events_.back(); }

  // Lets the pending events run from page code (DoEvents), as a display loop does between rows:
  // first the user events queued for this call (Runtime::QueueUserEvent), then everything the
  // front end would run when it gets control back: posted events (focus, blur and change after
  // Focus, a navigation, NavigatePage) and the timers already due; time does not move. A page
  // unloaded meanwhile (a navigation, a tab switch) stays alive until the handler that called
  // DoEvents returns: its own handlers are gone and what it writes changes nothing shown, so the
  // loop checks its loaded flag after each call. Returns how many events ran.
  // Never from a property-change handler: the front end is in the middle of a write it reports
  // (a command or a tab switch through "UIF_ID_Msg"), and events run there would unload pages
  // under it. A call from one, or from code it calls, on any window of the runtime, raises
  // E_UNEXPECTED and runs nothing. A page loaded (a tab switch the handler raises) or a modal
  // dialog opened inside the handler runs handlers of its own, which may call DoEvents.
  int DoEvents();

  // ---- values kept for the browser window ----
  // What a deliverable keeps once for all pages of one browser window: module-level values that
  // its pages share across navigations (a search page, the record pages it opens, back again).
  // They belong to the top-level window (TopLevel()), so the pages of its frames and of the
  // dialogs it opens reach the same values; navigations and unloads keep them; they go with the
  // window, or with a reset. Key: the deliverable's name (ignoring case); T is made (value-
  // initialised) at the first use of the key. Asking for a key with another type raises type
  // mismatch (13). A reference is good until the key is reset or the window goes.
  template <class T>
  T& WindowValues(std::u16string_view key);
  bool HasWindowValues(std::u16string_view key) const;
  // Drops the values of one key / of every key of the browser window (tests, a new session).
  void ResetWindowValues(std::u16string_view key);
  void ResetWindowValues();

 private:
  struct KeptValues {
    const std::type_info* type = nullptr;
    std::shared_ptr<void> value;
  };
  [[noreturn]] static void RaiseValuesOfAnotherKind(std::u16string_view key);
  friend class Document;
  friend class Element;
  friend class Runtime;
  // Sets a timer of the runtime's loop that the window cancels when its page unloads or it ends.
  int StartTimer(std::function<void()> task, std::int64_t ms, bool repeat);
  RuntimePtr runtime_;
  std::weak_ptr<Window> parent_;
  std::u16string name_;
  DocumentPtr document_;
  std::shared_ptr<PageClass> page_;
  Variant dialogArguments_;
  Variant returnValue_;
  bool closed_ = false;
  std::u16string status_;
  std::vector<std::u16string> statusTexts_;
  std::vector<Event*> events_;
  std::vector<int> timers_;
  std::weak_ptr<Window> opener_;
  // The component context made by the hosted page, released when it unloads.
  std::u16string contextName_;
  std::shared_ptr<ComponentContext> context_;
  // The values kept for the browser window (on a top-level window only).
  std::map<std::u16string, KeptValues, LessNoCase> values_;
};

template <class T>
T& Window::WindowValues(std::u16string_view key) {
  WindowPtr top = TopLevel();
  auto it = top->values_.find(key);
  if (it == top->values_.end()) {
    // Made before it is stored: T's constructor may use other values of the window.
    auto value = std::make_shared<T>();
    it = top->values_.emplace(std::u16string(key), KeptValues{&typeid(T), std::move(value)}).first;
  } else if (*it->second.type != typeid(T)) {
    RaiseValuesOfAnotherKind(key);
  }
  return *static_cast<T*>(it->second.value.get());
}

// ---------------------------------------------------------------------------------------------
// Page classes and their component

// The module-level state of a page component: what the original kept in module variables of the
// library that holds a frame page and its tab pages (an entry state, cached lists, flags that
// pass from one page to the next). A page family derives its own context from this class and
// makes it in its pages' CreateComponentContext.
class ComponentContext {
 public:
  virtual ~ComponentContext();
};

// A page class hosted in a page: the runtime binds it to its window, then runs its handlers.
//
// Component: pages that give the same ComponentName share one ComponentContext. When a page
// loads, the runtime looks for a context of its component on its own window, then on the windows
// holding it (a tab page in the frame "UIF_ID_UserEx" finds its frame page's) and on the window
// that opened a dialog; when there is none, the page makes one with CreateComponentContext and
// its window keeps it until that page unloads (after its unload handler and its frames' pages).
// So a frame page creates its component's context, its tab pages share it, and it is released
// with the frame page.
class PageClass {
 public:
  virtual ~PageClass();
  // Keeps the window and its document; page classes bind their element handlers here (call the
  // base first).
  virtual void Attach(const WindowPtr& window);
  virtual void DHTMLPage_Initialize() {}
  virtual void DHTMLPage_Load() {}
  virtual void DHTMLPage_Unload() {}

  // The component this page belongs to; "" (the default) shares nothing.
  virtual std::u16string ComponentName() const { return {}; }
  // The context of a new component, made when this page is the first of its component to load.
  virtual std::shared_ptr<ComponentContext> CreateComponentContext() { return nullptr; }

  WindowPtr BaseWindow() const { return window_.lock(); }
  // The document the page was loaded with. A page unloaded while one of its handlers still runs
  // keeps it: what the handler writes afterwards changes nothing shown.
  DocumentPtr GetDocument() const { return document_; }
  // The component's context (nullptr without one); set before Attach.
  const std::shared_ptr<ComponentContext>& Context() const { return context_; }
  // The context as the family's own type; raises 91 (object not set) when the page has none of it.
  template <class T>
  T& ContextAs() const {
    auto* c = dynamic_cast<T*>(context_.get());
    if (!c) RaiseNoContext();
    return *c;
  }

 private:
  friend class Window;
  [[noreturn]] static void RaiseNoContext();
  std::weak_ptr<Window> window_;
  DocumentPtr document_;
  std::shared_ptr<ComponentContext> context_;
};

// The registration of a page class T (an AutomationObject and a PageClass): its class identifier
// in brace form and its programmatic identifier; each creation makes a new page object.
template <class T>
ClassInfo PageClassInfo(std::u16string_view clsid, std::u16string_view progId) {
  ClassInfo info;
  info.clsid = Guid::Of(clsid);
  info.progId = std::u16string(progId);
  info.description = std::u16string(progId);
  info.threading = ThreadingModel::Apartment;
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace pelmar::dom
