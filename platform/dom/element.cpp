// Elements of the document model.
#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <mutex>
#include <unordered_set>

#include "platform/automation/vb.h"
#include "platform/dom/dom.h"

namespace pelmar::dom {

using namespace std::string_view_literals;

namespace {

// Raises a script error with the given number and description, always naming "Pelmar page runtime"
// as the source. It never returns, so callers can use it as the last step of a failed check.
[[noreturn]] void RaiseVb(int number, std::u16string description = {}) {
  RaiseError(number, std::move(description), u"Pelmar page runtime");
}

// The comparison is exact and case-sensitive, so it only matches because tag names are stored in
// upper case by SharedTagName. A void tag is serialized with its opening tag only: no children and
// no closing tag.
bool IsVoidTag(std::u16string_view tag) {
  static const char16_t* const kVoid[] = {u"AREA", u"BASE", u"BR", u"COL", u"EMBED", u"HR", u"IMG", u"INPUT",
                                         u"LINK", u"META", u"PARAM", u"SOURCE", u"WBR"};
  for (auto v : kVoid)
    if (tag == v) return true;
  return false;
}

// Elements whose text the parser takes as it stands (no markup, no character references inside),
// so it is written back as it stands.
bool IsRawTextTag(std::u16string_view tag) {
  static const char16_t* const kRaw[] = {u"SCRIPT", u"STYLE", u"XMP", u"IFRAME", u"NOEMBED", u"NOFRAMES", u"PLAINTEXT"};
  // This is an exact, upper-case comparison, like the one in IsVoidTag.
  for (auto r : kRaw)
    if (tag == r) return true;
  return false;
}

// Lowers the name and drops a leading "on", so "OnClick", "onclick" and "click" all become
// "click". A bare "on" is kept as it is, because the name must be longer than two characters.
std::u16string NormaliseEvent(std::u16string_view event) {
  std::u16string e = ToLower(event);
  if (e.size() > 2 && e[0] == u'o' && e[1] == u'n') e.erase(0, 2);
  return e;
}


// Appends the escaped form of text to out. "&" and the no-break space are always escaped. In
// attribute mode only the double quote is escaped, and "<" and ">" stay literal; text mode does
// the reverse. So a<"b" becomes a&lt;"b" as text and a<&quot;b&quot; as an attribute value.
void EscapeText(std::u16string_view text, bool attribute, std::u16string& out) {
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += attribute ? u"<" : u"&lt;"; break;
      case u'>': out += attribute ? u">" : u"&gt;"; break;
      case u'"': out += attribute ? u"&quot;" : u"\""; break;
      case 0xA0: out += u"&nbsp;"; break;
      default: out += c;
    }
  }
}

// Attribute text that means "off" when a script writes a Boolean attribute.
bool FalseText(std::u16string_view v) {
  // Any other text, such as "no" or "off", counts as on. "FALSE" and "False" are off, like
  // "false".
  return v.empty() || EqualsNoCase(v, u"false") || v == u"0";
}

// Each run of spaces, tabs, CRs and LFs becomes one space, and runs at the start or end are
// dropped. For "  a \r\n b  ", the leading run adds nothing because out is still empty, the middle
// run becomes a single space before "b", and the trailing run is never followed by a character, so
// the result is "a b".
std::u16string CollapseBlanks(std::u16string_view text) {
  std::u16string out;
  bool blank = false;
  for (char16_t c : text) {
    bool isBlank = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    if (isBlank) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += u' ';
    blank = false;
    out += c;
  }
  return out;
}

}  // namespace

// The match ignores case. Any type not in the list, for example "focus", "blur" or
// "propertychange", is reported as not bubbling.
bool EventBubbles(std::u16string_view type) {
  static const char16_t* const kBubbling[] = {u"click",    u"dblclick",  u"keydown",  u"keypress",
                                             u"keyup",    u"mousedown", u"mouseup",  u"mouseover",
                                             u"mouseout", u"mousemove", u"help",     u"contextmenu"};
  for (auto b : kBubbling)
    if (EqualsNoCase(type, b)) return true;
  return false;
}

// ---- Style ----------------------------------------------------------------------------------

std::u16string Style::ScriptName(std::u16string_view name) {
  std::u16string out;
  bool upper = false;
  for (char16_t c : name) {
    if (c == u'-') {
      upper = !out.empty();
      continue;
    }
    if (c == u' ') continue;
    out += upper ? UpperChar(c) : c;
    upper = false;
  }
  return out;
}

// Only names containing a hyphen or a space are converted, so "backgroundColor" and
// "background-color" find the same entry. The lookup is linear and ignores case. A missing
// property gives an empty string.
std::u16string Style::Get(std::u16string_view name) const {
  std::u16string made;
  std::u16string_view key = name;
  if (name.find_first_of(u"- ") != std::u16string_view::npos) {
    made = ScriptName(name);
    key = made;
  }
  for (const auto& [k, v] : props_)
    if (EqualsNoCase(k, key)) return v;
  return {};
}

// The name is not converted, so the caller must pass the script form. A property stored with an
// empty value counts as absent.
bool Style::HasValue(std::u16string_view scriptName) const {
  for (const auto& [k, v] : props_)
    if (!v.empty() && EqualsNoCase(k, scriptName)) return true;
  return false;
}

void Style::Set(std::u16string_view name, std::u16string value) {
  // A script name ("paddingLeft") is its own key: the key is made only for a style-sheet name.
  std::u16string made;
  std::u16string_view key = name;
  if (name.find_first_of(u"- ") != std::u16string_view::npos) {
    made = ScriptName(name);
    key = made;
  }
  // An existing entry keeps the spelling of its key as first stored; only its value changes. New
  // entries are appended, and CssText writes them in that order. An empty value stays in the list
  // but is skipped when written out.
  for (auto& [k, v] : props_) {
    if (EqualsNoCase(k, key)) {
      v = std::move(value);
      return;
    }
  }
  props_.emplace_back(std::u16string(key), std::move(value));
}

std::u16string Style::CssText() const {
  // The output takes the form "font-size: 12px; color: red". Properties with empty values are left
  // out, and so is their separator.
  std::u16string out;
  for (const auto& [k, v] : props_) {
    if (v.empty()) continue;
    if (!out.empty()) out += u"; ";
    // Script names are camel case ("backgroundColor" is background-color); a name written in
    // capitals in the markup ("BEHAVIOR") is one word.
    char16_t previous = 0;
    for (char16_t c : k) {
      bool upper = c >= u'A' && c <= u'Z';
      if (upper && previous >= u'a' && previous <= u'z') out += u'-';
      out += LowerChar(c);
      previous = c;
    }
    out += u": ";
    out += v;
  }
  return out;
}

// Replaces every property. Each declaration goes through Set, so names are converted to script
// form. For "color: red; background: url(a;b)" the second semicolon is inside parentheses, so this
// yields two declarations, not three.
void Style::SetCssText(std::u16string_view text) {
  props_.clear();
  // Declarations are separated by ";" outside quotes and parentheses.
  std::u16string decl;
  int depth = 0;
  char16_t quote = 0;
  // Splits at the first colon only, so "a:b:c" sets a to "b:c". Name and value are trimmed. A
  // declaration with no colon or with an empty name is dropped.
  auto flush = [&] {
    auto colon = decl.find(u':');
    if (colon != std::u16string::npos) {
      std::u16string name = vb::Trim(decl.substr(0, colon));
      std::u16string value = vb::Trim(decl.substr(colon + 1));
      if (!name.empty()) Set(name, value);
    }
    decl.clear();
  };
  for (char16_t c : text) {
    // Inside quotes only the matching quote ends the quoted part, so parentheses and semicolons
    // there are plain text. A stray ")" never takes the depth below zero. An unclosed quote or
    // parenthesis puts the rest of the text into one declaration.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      if (depth > 0) --depth;
    } else if (c == u';' && depth == 0) {
      flush();
      continue;
    }
    decl += c;
  }
  // Handles the last declaration, which usually has no trailing semicolon.
  flush();
}

// ---- construction and tree ------------------------------------------------------------------

namespace {
// The tag names elements share: each name is kept once, for the life of the program. The usual
// ones are found without a lock.
constexpr std::size_t kUsualTagCount = 15;
// The constructor relies on entry 0 being "#text" for text nodes.
const std::u16string* UsualTags() {
  static const std::u16string tags[kUsualTagCount] = {u"#text", u"TD",     u"TR",     u"TBODY", u"TABLE",
                                                      u"A",     u"DIV",    u"SPAN",   u"INPUT", u"OPTION",
                                                      u"SELECT", u"TH",    u"THEAD",  u"IMG",   u"BR"};
  return tags;
}

// The comparison is exact, so the caller must pass the upper-case form (or "#text").
const std::u16string* UsualTag(std::u16string_view upper) {
  const std::u16string* tags = UsualTags();
  for (std::size_t i = 0; i < kUsualTagCount; ++i) {
    const std::u16string& t = tags[i];
    if (t.size() == upper.size() && std::equal(t.begin(), t.end(), upper.begin())) return &t;
  }
  return nullptr;
}

// First tries the name as given, which avoids ToUpper for names already in upper case, then tries
// the upper-cased form. Other names go into a node-based set whose elements keep their addresses
// when it rehashes. The set is allocated once and never destroyed, so every pointer handed out
// stays valid. The mutex guards inserts from several threads.
const std::u16string* SharedTagName(std::u16string_view tag) {
  if (const std::u16string* usual = UsualTag(tag)) return usual;
  const std::u16string upper = ToUpper(tag);
  if (const std::u16string* usual = UsualTag(upper)) return usual;
  static std::mutex lock;
  static auto* others = new std::unordered_set<std::u16string>();
  std::lock_guard<std::mutex> guard(lock);
  return &*others->emplace(upper).first;
}
}  // namespace

// Only the exact text "#text" makes a text node. docRaw_ holds the same document as doc_, as a
// plain pointer.
Element::Element(std::u16string tag, const DocumentPtr& doc) : doc_(doc), docRaw_(doc.get()) {
  text_node_ = tag == u"#text";
  tag_ = text_node_ ? &UsualTags()[0] : SharedTagName(tag);
}

Element::~Element() = default;

// Extra is created on first need only. Readers such as Behaviors and HasBehavior check extra_
// rather than creating it.
Element::Extra& Element::MakeExtra() {
  if (!extra_) extra_ = std::make_unique<Extra>();
  return *extra_;
}

// A static empty list lets this return a reference without creating Extra.
const std::vector<std::pair<int, std::u16string>>& Element::Behaviors() const {
  static const std::vector<std::pair<int, std::u16string>> none;
  return extra_ ? extra_->behaviors : none;
}

ElementPtr Element::MakeText(std::u16string text, const DocumentPtr& doc) {
  auto e = std::make_shared<Element>(u"#text", doc);
  e->text_ = std::move(text);
  return e;
}

// shared_from_this requires the element to be owned by a shared_ptr, as make_shared does in
// MakeText and the table and option builders. Any method using Self on an element not owned that
// way cannot work.
ElementPtr Element::Self() const {
  return std::static_pointer_cast<Element>(std::const_pointer_cast<AutomationObject>(shared_from_this()));
}

bool Element::Is(std::u16string_view tag) const { return EqualsNoCase(*tag_, tag); }

// For elements other than INPUT this is the lower-cased type attribute, possibly empty. INPUT
// defaults to "text".
std::u16string Element::Type() const {
  if (!Is(u"INPUT")) return ToLower(GetAttribute(u"type"));
  std::u16string t = ToLower(GetAttribute(u"type"));
  return t.empty() ? u"text" : t;
}

// Text nodes are skipped; ChildNodes gives every node.
std::vector<ElementPtr> Element::Children() const {
  std::vector<ElementPtr> out;
  for (const auto& c : children_)
    if (!c->IsText()) out.push_back(c);
  return out;
}

// Raises "object required" when the document has been released, so callers can use the result
// without checking it.
DocumentPtr Element::RequireDocument() const {
  DocumentPtr d = doc_.lock();
  if (!d) RaiseVb(kErrObjectRequired, u"Object required: the element's page is no longer loaded");
  return d;
}

// Updates the whole subtree, so a moved branch reports its new document at every depth.
void Element::SetDocumentRecursive(const DocumentPtr& doc) {
  doc_ = doc;
  docRaw_ = doc.get();
  for (auto& c : children_) c->SetDocumentRecursive(doc);
}

ElementPtr Element::AppendChild(const ElementPtr& child) { return InsertBefore(child, nullptr); }

ElementPtr Element::InsertBefore(const ElementPtr& child, const ElementPtr& before) {
  if (!child) RaiseVb(kErrObjectRequired);
  // A child without children holds only itself: no walk up this element's ancestors.
  if (child.get() == this || (!child->children_.empty() && child->Contains(*this)))
    RaiseVb(kErrInvalidIndex, u"An element cannot hold itself");
  // Removes the child from any previous parent, including this one, so moving a child within the
  // same parent does not leave two entries.
  child->Detach();
  // A null reference element means the child is appended at the end.
  auto pos = children_.end();
  if (before) {
    pos = std::find(children_.begin(), children_.end(), before);
    if (pos == children_.end()) RaiseVb(kErrInvalidIndex, u"The reference element is not a child");
  }
  children_.insert(pos, child);
  // The parent holds its children by shared pointer and each child holds its parent by weak
  // pointer, so no ownership cycle forms.
  child->parent_ = Self();
  // The whole inserted subtree takes this element's document. If this element has no live
  // document, the child keeps the one it had.
  if (auto d = doc_.lock()) child->SetDocumentRecursive(d);
  return child;
}

ElementPtr Element::RemoveChild(const ElementPtr& child) {
  // Looked for from the end: rows and cells mostly go from there.
  auto found = std::find(children_.rbegin(), children_.rend(), child);
  if (found == children_.rend()) RaiseVb(kErrInvalidIndex, u"The element is not a child");
  // For a reverse iterator r, std::next(r).base() points at the same element as r, which is what
  // erase needs.
  children_.erase(std::next(found).base());
  child->parent_.reset();
  if (auto d = doc_.lock()) {
    // Removing a subtree that holds the focused element clears the document's active element.
    if (auto active = d->active_.lock(); active && child->Contains(*active)) d->active_.reset();
  }
  return child;
}

void Element::Detach() {
  // An element without a parent is left as it is.
  if (auto p = parent_.lock()) p->RemoveChild(Self());
}

bool Element::Contains(const Element& other) const {
  // Walks up from other through parent links. An element contains itself, so this is true when
  // other is this element.
  for (const Element* e = &other; e; e = e->parent_.lock().get()) {
    if (e == this) return true;
  }
  return false;
}

void Element::ReplaceChildren(std::vector<ElementPtr> nodes) {
  // The old children go all at once (one by one from the front would move the rest each time).
  std::vector<ElementPtr> old;
  old.swap(children_);
  // The check runs before the parent links are cleared, because Contains walks those links and
  // would fail to find the active element afterwards.
  if (auto d = doc_.lock()) {
    if (auto active = d->active_.lock()) {
      for (const auto& c : old)
        if (c->Contains(*active)) d->active_.reset();
    }
  }
  for (auto& c : old) c->parent_.reset();
  // AppendChild detaches each node from any previous parent and gives it this element's document.
  for (auto& n : nodes) AppendChild(n);
}

// Depth-first, preorder searches, so matches come in document order. Text nodes are skipped.
struct TreeSearch {
  // The key is compared, ignoring case, with the id attribute first and then the name attribute.
  static bool Matches(const Element& e, std::u16string_view key) {
    const std::u16string* id = e.AttrRaw(u"id");
    if (id && EqualsNoCase(*id, key)) return true;
    const std::u16string* name = e.AttrRaw(u"name");
    return name && EqualsNoCase(*name, key);
  }
  // The start element itself is never tested, only its descendants. A match is still searched for
  // further matches below it unless firstOnly is set.
  static void Collect(const Element& e, std::u16string_view key, bool byTag, std::vector<ElementPtr>& out,
                      bool firstOnly) {
    for (const auto& c : e.ChildNodes()) {
      if (c->IsText()) continue;
      bool match = byTag ? (key == u"*" || c->Is(key)) : Matches(*c, key);
      if (match) {
        out.push_back(c);
        if (firstOnly) return;
      }
      Collect(*c, key, byTag, out, firstOnly);
      // Passes the stop up from a nested call that found the first match.
      if (firstOnly && !out.empty()) return;
    }
  }
  // Unlike Collect, this tests the root itself and compares only the id, not the name.
  static ElementPtr FirstById(const ElementPtr& root, std::u16string_view id) {
    const std::u16string* own = root->AttrRaw(u"id");
    if (own && EqualsNoCase(*own, id)) return root;
    for (const auto& c : root->children_) {
      if (c->IsText()) continue;
      if (ElementPtr found = FirstById(c, id)) return found;
    }
    return nullptr;
  }
};

namespace {
void CollectMatching(const Element& e, std::u16string_view key, bool byTag, std::vector<ElementPtr>& out,
                     bool firstOnly) {
  TreeSearch::Collect(e, key, byTag, out, firstOnly);
}
}  // namespace

ElementPtr FirstElementById(const ElementPtr& root, std::u16string_view id) { return TreeSearch::FirstById(root, id); }

// Returns the first descendant whose id or name matches, ignoring case, or null if none does.
ElementPtr Element::All(std::u16string_view idOrName) const {
  std::vector<ElementPtr> out;
  CollectMatching(*this, idOrName, false, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<ElementPtr> Element::AllMatching(std::u16string_view idOrName) const {
  std::vector<ElementPtr> out;
  CollectMatching(*this, idOrName, false, out, false);
  return out;
}

// "*" matches every descendant element. Other tag names are compared ignoring case.
std::vector<ElementPtr> Element::GetElementsByTagName(std::u16string_view tag) const {
  std::vector<ElementPtr> out;
  CollectMatching(*this, tag, true, out, false);
  return out;
}

// ---- attributes -----------------------------------------------------------------------------

namespace {
// The key an attribute is stored under: "className" is "class", "htmlFor" is "for", any other
// name lower case. Made in place: a name already in lower case is its own key, a short one is
// lowered into the caller's buffer; only a long one is lowered into a new string.
class AttributeKey {
 public:
  // Builds the key once, in one of three ways shown below; View gives it.
  explicit AttributeKey(std::u16string_view name) {
    if (name.size() == 9 && EqualsNoCase(name, u"className"sv)) {
      key_ = u"class"sv;
      return;
    }
    if (name.size() == 7 && EqualsNoCase(name, u"htmlFor"sv)) {
      key_ = u"for"sv;
      return;
    }
    // Finds the first character that lowering would change. If there is none, the key views the
    // caller's text, which must then outlive this object.
    std::size_t i = 0;
    while (i < name.size()) {
      const char16_t c = name[i];
      if (c >= u'A' && c <= u'Z') break;
      if (c >= 0x80 && LowerChar(c) != c) break;
      ++i;
    }
    if (i == name.size()) {
      key_ = name;
    } else if (name.size() <= kShort) {
      // Letters of the usual names are lowered in place; others as LowerChar lowers them.
      for (std::size_t j = 0; j < name.size(); ++j) {
        const char16_t c = name[j];
        // ASCII capitals are lowered by adding 32, so "TabIndex" becomes "tabindex" in buffer_.
        // Other characters at or above 0x80 go through LowerChar.
        buffer_[j] = c < 0x80 ? (c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c) : LowerChar(c);
      }
      key_ = std::u16string_view(buffer_, name.size());
    } else {
      long_ = ToLower(name);
      key_ = long_;
    }
  }
  // Copying is deleted because the key may view this object's own buffer_; a copy would keep
  // viewing the buffer of the original.
  AttributeKey(const AttributeKey&) = delete;
  AttributeKey& operator=(const AttributeKey&) = delete;
  std::u16string_view View() const { return key_; }

 private:
  static constexpr std::size_t kShort = 32;
  char16_t buffer_[kShort];
  std::u16string long_;
  std::u16string_view key_;
};
}  // namespace

// These are the tags whose value attribute is read and written through Value and SetValue.
bool Element::IsFormControl() const { return Is(u"INPUT") || Is(u"TEXTAREA") || Is(u"SELECT"); }

namespace {
// The attribute names elements share, as for tag names: each lower-case name is kept once for the
// life of the program. The usual ones are found without a lock.
const std::u16string* SharedAttributeName(std::u16string_view key) {
  static const std::u16string usual[] = {u"id",        u"class",   u"width",   u"align",    u"href",
                                         u"onclick",   u"onclicked", u"tabindex", u"name",   u"type",
                                         u"value",     u"src",     u"nowrap",  u"cellspacing", u"rules",
                                         u"maxlength", u"disabled", u"readonly", u"colspan", u"height"};
  // Looked for by length and first letter before the letters are compared.
  if (!key.empty()) {
    // The key is expected in lower case. A candidate is ruled out by length and first letter
    // before the rest is compared. An empty key skips the list and is stored in the set.
    for (const std::u16string& u : usual)
      if (u.size() == key.size() && u[0] == key[0] && std::equal(u.begin() + 1, u.end(), key.begin() + 1)) return &u;
  }
  static std::mutex lock;
  static auto* others = new std::unordered_set<std::u16string>();
  std::lock_guard<std::mutex> guard(lock);
  // As with tag names, the set is never destroyed and its nodes keep their addresses, so the
  // returned pointer is valid for the life of the program.
  return &*others->emplace(key).first;
}

// The stored name of the class attribute (written as className).
const std::u16string& ClassKey() {
  // "class" is in the usual list, so this is the same address that SharedAttributeName gives any
  // later "class" key. The address comparisons in SetAttribute depend on that.
  static const std::u16string* const key = SharedAttributeName(u"class");
  return *key;
}

// Stores a value under its key (as AttributeKey gives it); gives the stored key. A new attribute
// takes the shared text of its name.
const std::u16string& StoreIn(Element::AttributeList& attrs, std::u16string_view key, std::u16string value) {
  for (auto& a : attrs) {
    // Compares by text. A match takes the new value as its own and drops any shared text.
    if (*a.name == key) {
      a.own = std::move(value);
      a.shared = nullptr;
      return *a.name;
    }
  }
  // The new attribute's name comes from SharedAttributeName, so StoreByName can later find it by
  // address.
  return *attrs.Append(SharedAttributeName(key), std::move(value), nullptr).name;
}

// The same for a shared text: the attribute refers to it.
const std::u16string& StoreSharedIn(Element::AttributeList& attrs, std::u16string_view key,
                                    const std::u16string& text) {
  // A match drops any value of its own and points at the shared text instead.
  for (auto& a : attrs) {
    if (*a.name == key) {
      a.own.clear();
      a.shared = &text;
      return *a.name;
    }
  }
  return *attrs.Append(SharedAttributeName(key), std::u16string(), &text).name;
}
}  // namespace

Element::AttributeList::~AttributeList() {
  // The storage is raw memory, so the attributes are destroyed by hand. The memory is freed only
  // when it came from the heap rather than the storage held in place.
  std::destroy(begin(), end());
  if (!Inline()) std::allocator<Attribute>().deallocate(data_, capacity_);
}

void Element::AttributeList::Grow() {
  // Past the ones held in place, room for a few more at once.
  const std::uint32_t capacity = capacity_ * 3;
  Attribute* moved = std::allocator<Attribute>().allocate(capacity);
  std::uninitialized_move(begin(), end(), moved);
  std::destroy(begin(), end());
  if (!Inline()) std::allocator<Attribute>().deallocate(data_, capacity_);
  data_ = moved;
  capacity_ = capacity;
}

void Element::AttributeList::Remove(std::u16string_view lowerName) {
  // remove_if keeps the order of the remaining attributes. The leftover tail is destroyed, and the
  // size shrinks. The name must already be a key; a name that is not stored changes nothing.
  Attribute* kept = std::remove_if(begin(), end(), [&](const Attribute& a) { return *a.name == lowerName; });
  const std::uint32_t count = static_cast<std::uint32_t>(kept - data_);
  std::destroy(kept, end());
  size_ = count;
}

// Stores without reporting a property change. "style" is parsed into style_, replacing every style
// property, instead of being stored as an attribute.
void Element::SetAttributeRaw(std::u16string_view name, std::u16string value) {
  AttributeKey key(name);
  if (key.View() == u"style"sv) {
    style_.SetCssText(value);
    return;
  }
  StoreIn(attrs_, key.View(), std::move(value));
}

// The key is used as given, with no lowering or mapping of className and htmlFor.
void Element::StoreAttribute(std::u16string_view key, std::u16string value) {
  StoreIn(attrs_, key, std::move(value));
}

void Element::RemoveAttributeRaw(std::u16string_view name) {
  AttributeKey key(name);
  attrs_.Remove(key.View());
}

// Names go through AttributeKey, so "className" reads "class". Some names read live state: style
// from style_, value from Value for form controls, and checked as "true" or "" from checked_.
std::u16string Element::GetAttribute(std::u16string_view name) const {
  AttributeKey attribute(name);
  const std::u16string_view key = attribute.View();
  if (key == u"style"sv) return style_.CssText();
  if (key == u"value"sv && IsFormControl()) return Value();
  if (key == u"checked"sv) return checked_ ? u"true" : u"";
  if (const std::u16string* v = AttrRaw(key)) return *v;
  return {};
}

bool Element::HasAttribute(std::u16string_view name) const {
  AttributeKey key(name);
  // Only the stored attribute list is consulted, not the mirrored state that GetAttribute reads.
  return AttrRaw(key.View()) != nullptr;
}

// Mirrored names go to their setters, which report the change themselves. For example,
// SetAttribute("DISABLED", "false") becomes SetDisabled(false), which removes the attribute.
// "class" is reported as "className"; any other name is reported by its stored key.
void Element::SetAttribute(std::u16string_view name, std::u16string value) {
  AttributeKey attribute(name);
  const std::u16string_view key = attribute.View();
  if (key == u"value"sv && IsFormControl()) return SetValue(value);
  if (key == u"checked"sv) return SetChecked(!FalseText(value));
  if (key == u"disabled"sv) return SetDisabled(!FalseText(value));
  if (key == u"readonly"sv) return SetReadOnly(!FalseText(value));
  if (key == u"style"sv) {
    style_.SetCssText(value);
    return PropertyChanged(u"style");
  }
  if (key == u"class"sv) {
    StoreIn(attrs_, key, std::move(value));
    return PropertyChanged(u"className");
  }
  PropertyChanged(StoreIn(attrs_, key, std::move(value)));
}

void Element::SetAttribute(std::u16string_view name, SharedText text) {
  AttributeKey attribute(name);
  const std::u16string_view key = attribute.View();
  // The names that mirror a property take the text through it.
  if (key == u"value"sv || key == u"checked"sv || key == u"disabled"sv || key == u"readonly"sv ||
      key == u"style"sv)
    return SetAttribute(name, text.Text());
  // As in the text overload, a class change is reported under its script name.
  if (key == u"class"sv) {
    StoreSharedIn(attrs_, key, text.Text());
    return PropertyChanged(u"className");
  }
  PropertyChanged(StoreSharedIn(attrs_, key, text.Text()));
}

// Resolves the key and its shared name once, so the AttributeName overloads of SetAttribute skip
// lowering and text comparison on each write.
AttributeName AttributeName::Of(std::u16string_view name) {
  AttributeKey attribute(name);
  const std::u16string_view key = attribute.View();
  const bool mirrored = key == u"value"sv || key == u"checked"sv || key == u"disabled"sv || key == u"readonly"sv ||
                        key == u"style"sv;
  return AttributeName(SharedAttributeName(key), mirrored);
}

namespace {
// Stores a value under a name made once: stored names are one text per name, so the name is
// found by its address.
template <class Store>
const std::u16string& StoreByName(Element::AttributeList& attrs, const std::u16string* name, Store store) {
  for (auto& a : attrs) {
    // The comparison is by address. It works because every stored name, whether from StoreIn,
    // StoreSharedIn or here, comes from SharedAttributeName.
    if (a.name == name) {
      store(a);
      return *name;
    }
  }
  Element::Attribute& made = attrs.Append(name, std::u16string(), nullptr);
  store(made);
  return *name;
}
}  // namespace

void Element::SetAttribute(AttributeName name, std::u16string value) {
  // Mirrored names go back through the text path so that their setters run.
  if (name.mirrored_) return SetAttribute(std::u16string_view(name.Key()), std::move(value));
  const std::u16string& key = StoreByName(attrs_, name.key_, [&](Attribute& a) {
    a.own = std::move(value);
    a.shared = nullptr;
  });
  // The address comparison with ClassKey makes a class write report "className".
  PropertyChanged(&key == &ClassKey() ? u"className"sv : std::u16string_view(key));
}

void Element::SetAttribute(AttributeName name, SharedText text) {
  if (name.mirrored_) return SetAttribute(std::u16string_view(name.Key()), text.Text());
  const std::u16string& key = StoreByName(attrs_, name.key_, [&](Attribute& a) {
    a.own.clear();
    // The attribute points into the set of shared texts, which is never destroyed.
    a.shared = &text.Text();
  });
  PropertyChanged(&key == &ClassKey() ? u"className"sv : std::u16string_view(key));
}

// Equal texts get the same address, so many attributes can refer to one copy. The mutex guards the
// set.
SharedText SharedText::Of(std::u16string_view text) {
  static std::mutex lock;
  static auto* texts = new std::unordered_set<std::u16string>();
  std::lock_guard<std::mutex> guard(lock);
  return SharedText(&*texts->emplace(text).first);
}

bool Element::RemoveAttribute(std::u16string_view name) {
  // Returns true only when the attribute was stored. No property change is reported.
  if (!HasAttribute(name)) return false;
  RemoveAttributeRaw(name);
  return true;
}

// ---- content --------------------------------------------------------------------------------

void Element::AppendText(std::u16string& out) const {
  // Text nodes give their text, and a BR gives "\r\n". Descendants follow in document order.
  if (IsText()) {
    out += text_;
    return;
  }
  if (Is(u"BR")) out += u"\r\n";
  for (const auto& c : children_) c->AppendText(out);
}

// Only the children are visited, so <B>a</B><BR>b inside this element gives "a\r\nb".
std::u16string Element::InnerText() const {
  std::u16string out;
  for (const auto& c : children_) c->AppendText(out);
  return out;
}

void Element::SetInnerText(std::u16string_view text) { SetInnerTextOwned(std::u16string(text)); }

void Element::SetInnerTextOwned(std::u16string text) {
  if (children_.empty()) {
    // Nothing to drop (a new cell): the text node goes in at once.
    if (!text.empty()) AppendChild(MakeText(std::move(text), doc_.lock()));
  } else {
    std::vector<ElementPtr> nodes;
    if (!text.empty()) nodes.push_back(MakeText(std::move(text), doc_.lock()));
    ReplaceChildren(std::move(nodes));
  }
  // The old options are gone, so a SELECT chooses again; with no OPTION left, nothing is selected.
  if (Is(u"SELECT")) ResetSelectedness();
  PropertyChanged(u"innerText");
}

void Element::Serialize(std::u16string& out) const {
  // Text under a raw-text parent such as SCRIPT is written unescaped. Any other text is escaped,
  // in text mode.
  if (IsText()) {
    const ElementPtr parent = parent_.lock();
    if (parent && IsRawTextTag(*parent->tag_)) {
      out += text_;
    } else {
      EscapeText(text_, false, out);
    }
    return;
  }
  out += u'<';
  out += *tag_;
  // Attributes are written in stored order. Style is not in the list: it is added last from
  // style_, and only when it has a value.
  for (const auto& a : attrs_) {
    out += u' ';
    out += *a.name;
    out += u"=\"";
    EscapeText(a.Value(), true, out);
    out += u'"';
  }
  std::u16string css = style_.CssText();
  if (!css.empty()) {
    out += u" style=\"";
    EscapeText(css, true, out);
    out += u'"';
  }
  out += u'>';
  // A void element such as <INPUT type="text"> gets no children and no closing tag.
  if (IsVoidTag(*tag_)) return;
  for (const auto& c : children_) c->Serialize(out);
  out += u"</";
  out += *tag_;
  out += u'>';
}

std::u16string Element::InnerHTML() const {
  std::u16string out;
  // Only the children are serialized; OuterHTML includes this element's own tags.
  for (const auto& c : children_) c->Serialize(out);
  return out;
}

std::u16string Element::OuterHTML() const {
  std::u16string out;
  Serialize(out);
  return out;
}

void Element::SetInnerHTML(std::u16string_view html) {
  DocumentPtr d = doc_.lock();
  // The fragment is parsed with this element's tag as its context. ReplaceChildren then drops the
  // old children and attaches the parsed nodes.
  ReplaceChildren(ParseFragment(html, *tag_, d));
  if (Is(u"SELECT")) ResetSelectedness();
  SettleFormState(Self());
  PropertyChanged(u"innerHTML");
}

// ---- form state -----------------------------------------------------------------------------

std::u16string Element::Value() const {
  // For INPUT the order is: a value set by script, then the value attribute, then "on" for a
  // checkbox or radio, then "".
  if (Is(u"INPUT")) {
    if (extra_ && extra_->value) return *extra_->value;
    if (const std::u16string* v = AttrRaw(u"value")) return *v;
    std::u16string t = Type();
    return (t == u"checkbox" || t == u"radio") ? u"on" : u"";
  }
  // TEXTAREA uses a value set by script, otherwise its inner text.
  if (Is(u"TEXTAREA")) return extra_ && extra_->value ? *extra_->value : InnerText();
  if (Is(u"SELECT")) {
    // SELECT gives the value of the first selected option, or "" when none is selected.
    for (const auto& o : Options())
      if (o->selected_) return o->Value();
    return {};
  }
  if (Is(u"OPTION")) {
    if (const std::u16string* v = AttrRaw(u"value")) return *v;
    // An OPTION without a value attribute uses its text with blanks collapsed.
    return Text();
  }
  if (Is(u"BUTTON")) {
    if (const std::u16string* v = AttrRaw(u"value")) return *v;
    return {};
  }
  return InnerText();
}

void Element::SetValue(std::u16string_view value) {
  // The value of INPUT and TEXTAREA is kept in Extra, and the value attribute is left unchanged. A
  // new value clears the text selection made by Select.
  if (Is(u"INPUT") || Is(u"TEXTAREA")) {
    Extra& extra = MakeExtra();
    extra.value = std::u16string(value);
    extra.textSelected = false;
  } else if (Is(u"SELECT")) {
    // The first option with exactly this value is chosen; with none nothing is selected.
    bool found = false;
    for (const auto& o : Options()) {
      o->selected_ = !found && o->Value() == value;
      if (o->selected_) found = true;
    }
  } else if (Is(u"OPTION") || Is(u"BUTTON")) {
    // OPTION and BUTTON keep their value as an attribute.
    SetAttributeRaw(u"value", std::u16string(value));
  } else {
    // Any other element has its children replaced by the text, or by nothing when the text is
    // empty.
    std::vector<ElementPtr> nodes;
    if (!value.empty()) nodes.push_back(MakeText(std::u16string(value), doc_.lock()));
    ReplaceChildren(std::move(nodes));
  }
  PropertyChanged(u"value");
}

ElementPtr Element::FormOwner() const {
  // Returns the nearest FORM ancestor, or null when there is none.
  for (auto p = parent_.lock(); p; p = p->parent_.lock())
    if (p->Is(u"FORM")) return p;
  return nullptr;
}

void Element::SetChecked(bool checked) {
  checked_ = checked;
  // Checking a named radio unchecks the other radios in the whole document that have the same name
  // and the same form owner; two radios with no form also count as the same form. Those flags are
  // written directly, so only this element reports a change. An unnamed radio unchecks nothing.
  if (checked && Is(u"INPUT") && Type() == u"radio") {
    std::u16string name = Name();
    DocumentPtr d = doc_.lock();
    if (!name.empty() && d) {
      ElementPtr form = FormOwner();
      for (auto& other : d->GetElementsByTagName(u"INPUT")) {
        if (other.get() == this || other->Type() != u"radio" || other->Name() != name) continue;
        if (other->FormOwner() != form) continue;
        other->checked_ = false;
      }
    }
  }
  PropertyChanged(u"checked");
}

void Element::SetDisabled(bool disabled) {
  // The presence of the attribute is the state, so it is stored with an empty value.
  if (disabled)
    SetAttributeRaw(u"disabled", u"");
  else
    RemoveAttributeRaw(u"disabled");
  PropertyChanged(u"disabled");
}

void Element::SetReadOnly(bool readOnly) {
  if (readOnly)
    SetAttributeRaw(u"readonly", u"");
  else
    RemoveAttributeRaw(u"readonly");
  PropertyChanged(u"readOnly");
}

int Element::TabIndex() const {
  std::u16string t = GetAttribute(u"tabindex");
  double v = 0;
  // tabIndex is a 16-bit number in the browser: a value outside -32768 to 32767 is ignored, as an
  // unreadable one is (0, the default).
  if (t.empty() || !vb::TryParseNumber(t, v) || !(v > -32769.0 && v < 32768.0)) return 0;
  // The cast truncates toward zero, so "3.7" reads as 3. For example, "40000" reads as 0 and "-5"
  // as -5.
  return static_cast<int>(v);
}

void Element::SetTabIndex(int tabIndex) {
  // The number is stored without a range check; TabIndex applies the range when it is read back.
  StoreAttribute(u"tabindex", ToText(tabIndex));
  PropertyChanged(u"tabIndex");
}

// The key "id" is already in lower case, so it goes to StoreIn directly. The change is reported
// under the stored name "id".
void Element::SetId(std::u16string id) { PropertyChanged(StoreIn(attrs_, u"id", std::move(id))); }

void Element::SetClassName(std::u16string className) {
  StoreAttribute(u"class", std::move(className));
  PropertyChanged(u"className");
}

int Element::MaxLength() const {
  std::u16string t = GetAttribute(u"maxlength");
  double v = 0;
  // A negative or unreadable value is ignored; a larger one than a 32-bit number holds is clamped
  // to 2147483647, which is also the value of no limit.
  if (t.empty() || !vb::TryParseNumber(t, v) || !(v >= 0)) return INT_MAX;
  // "1e10" reads as 2147483647, "12.9" as 12, and "-1" as 2147483647. NaN fails !(v >= 0) and is
  // ignored too.
  return v >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(v);
}

void Element::SetMaxLength(int maxLength) {
  SetAttributeRaw(u"maxlength", ToText(maxLength));
  PropertyChanged(u"maxLength");
}

void Element::SetStyle(std::u16string_view name, std::u16string value) {
  // The listener check runs first, so the "style." + script name text is built only when something
  // hears it. For example, SetStyle("font-size", …) reports "style.fontSize".
  style_.Set(name, std::move(value));
  const Document* d = LiveDocument();
  if (d && PropertyChangeHeard(*d)) PropertyChanged(u"style." + Style::ScriptName(name));
}

// There are three ways to hear a change: a propertychange handler on this element, behaviours
// (attached or named in the behavior style) when the host says behaviours hear propertychange, and
// this element's id in the document's list of bound ids, compared ignoring case.
bool Element::PropertyChangeHeard(const Document& doc) const {
  if (HasHandlers())
    for (const auto& h : extra_->handlers)
      if (h.first == u"propertychange"sv) return true;
  if (HasBehaviors() || style_.HasValue(u"behavior"sv)) {
    const WindowPtr window = doc.window_.lock();
    const Host* host = window && window->runtime_ ? window->runtime_->GetHost() : nullptr;
    if (host && host->BehaviorsHear(u"propertychange"sv)) return true;
  }
  if (doc.propertyChangeIds_.empty()) return false;
  const std::u16string* id = AttrRaw(u"id"sv);
  if (!id || id->empty()) return false;
  for (const auto& bound : doc.propertyChangeIds_)
    if (EqualsNoCase(*id, bound)) return true;
  return false;
}

void Element::PropertyChanged(std::u16string_view property) {
  // A write nobody listens to is not dispatched: the dispatch would run nothing. Asking takes no
  // reference to the document (a table of thousands of cells writes several times per cell).
  const Document* live = LiveDocument();
  if (!live) return;
  // Most elements written have no handler, no behaviour and no style, and most documents bind no
  // property change by id: nothing can hear those without asking further.
  if (!extra_ && style_.Empty() && live->propertyChangeIds_.empty()) return;
  if (!PropertyChangeHeard(*live)) return;
  // A strong reference is taken only once a listener is known.
  DocumentPtr d = doc_.lock();
  if (!d) return;
  Event ev;
  ev.type = u"propertychange";
  ev.propertyName = std::u16string(property);
  d->Dispatch(Self(), ev);
}

// ---- selection lists ------------------------------------------------------------------------

std::vector<ElementPtr> Element::Options() const {
  // Only a SELECT has options; any other element raises "not supported". Every OPTION descendant
  // counts, including one inside a nested group.
  if (!Is(u"SELECT")) RaiseVb(kErrNotSupported);
  return GetElementsByTagName(u"OPTION");
}

ElementPtr Element::OwningSelect() const {
  // Returns the nearest SELECT ancestor, or null when there is none.
  for (auto p = parent_.lock(); p; p = p->parent_.lock())
    if (p->Is(u"SELECT")) return p;
  return nullptr;
}

void Element::ResetSelectedness() {
  // Afterwards at most one option is selected. If options 1 and 2 are marked, only 2 stays. If
  // none is marked, the first option that is not disabled is chosen. If every option is disabled,
  // none is selected.
  std::vector<ElementPtr> opts = Options();
  ElementPtr chosen;
  for (auto& o : opts)
    if (o->selected_) chosen = o;  // the last one marked wins
  for (auto& o : opts) o->selected_ = false;
  if (!chosen) {
    for (auto& o : opts) {
      if (!o->Disabled()) {
        chosen = o;
        break;
      }
    }
  }
  if (chosen) chosen->selected_ = true;
}

void Element::AddOption(const ElementPtr& option, int index) {
  // Options runs first, so a non-SELECT raises before the null check.
  std::vector<ElementPtr> opts = Options();
  if (!option) RaiseVb(kErrObjectRequired);
  bool wasSelected = option->selected_;
  // Any index outside the options, including -1, appends to the SELECT itself. Otherwise the
  // option goes before the one now at that index, inside that option's own parent.
  if (index < 0 || index >= static_cast<int>(opts.size())) {
    AppendChild(option);
  } else {
    opts[index]->Parent()->InsertBefore(option, opts[index]);
  }
  // An option added already selected becomes the only selected one, so ResetSelectedness keeps it.
  if (wasSelected) {
    for (auto& o : Options()) o->selected_ = (o == option);
  }
  ResetSelectedness();
}

void Element::RemoveOption(int index) {
  std::vector<ElementPtr> opts = Options();
  // An index outside the options is ignored without an error.
  if (index < 0 || index >= static_cast<int>(opts.size())) return;
  opts[index]->Detach();
  ResetSelectedness();
}

int Element::SelectedIndex() const {
  std::vector<ElementPtr> opts = Options();
  for (std::size_t i = 0; i < opts.size(); ++i)
    if (opts[i]->selected_) return static_cast<int>(i);
  return -1;
}

void Element::SetSelectedIndex(int index) {
  std::vector<ElementPtr> opts = Options();
  // An index outside the options, such as -1, leaves every option unselected.
  for (std::size_t i = 0; i < opts.size(); ++i) opts[i]->selected_ = static_cast<int>(i) == index;
  PropertyChanged(u"selectedIndex");
}

void Element::SetSelected(bool selected) {
  // Selecting clears every option of the owning SELECT first, so only this one stays selected.
  // Deselecting touches only this option.
  if (selected) {
    if (auto s = OwningSelect())
      for (auto& o : s->Options()) o->selected_ = false;
  }
  selected_ = selected;
}

std::u16string Element::Text() const { return CollapseBlanks(InnerText()); }

void Element::SetText(std::u16string_view text) {
  // The children become one text node, or none when the text is empty.
  std::vector<ElementPtr> nodes;
  if (!text.empty()) nodes.push_back(MakeText(std::u16string(text), doc_.lock()));
  ReplaceChildren(std::move(nodes));
}

int Element::Index() const {
  // Returns 0 both for the first option and for an option that is outside a SELECT or not listed.
  auto s = OwningSelect();
  if (!s) return 0;
  auto opts = s->Options();
  for (std::size_t i = 0; i < opts.size(); ++i)
    if (opts[i].get() == this) return static_cast<int>(i);
  return 0;
}

// ---- tables ---------------------------------------------------------------------------------

std::vector<ElementPtr> Element::Rows() const {
  // Rows come in this order: rows of every THEAD, then rows of each TBODY and direct TR children
  // in child order, then rows of every TFOOT. A TFOOT written before the body is therefore still
  // listed last.
  std::vector<ElementPtr> out;
  auto rowsOf = [&](const Element& section) {
    for (const auto& c : section.children_)
      if (c->Is(u"TR")) out.push_back(c);
  };
  if (Is(u"THEAD") || Is(u"TBODY") || Is(u"TFOOT")) {
    // On a section, only its own TR children count.
    rowsOf(*this);
    return out;
  }
  if (!Is(u"TABLE")) RaiseVb(kErrNotSupported);
  for (const auto& c : children_)
    if (c->Is(u"THEAD")) rowsOf(*c);
  for (const auto& c : children_) {
    if (c->Is(u"TBODY")) rowsOf(*c);
    if (c->Is(u"TR")) out.push_back(c);
  }
  for (const auto& c : children_)
    if (c->Is(u"TFOOT")) rowsOf(*c);
  return out;
}

std::vector<ElementPtr> Element::Cells() const {
  if (!Is(u"TR")) RaiseVb(kErrNotSupported);
  std::vector<ElementPtr> out;
  for (const auto& c : children_)
    if (c->Is(u"TD") || c->Is(u"TH")) out.push_back(c);
  return out;
}

ElementPtr Element::InsertRow(int index) {
  // Appending needs no look at the rows there are (a table of thousands of rows is built row by
  // row).
  std::vector<ElementPtr> rows = index == -1 ? std::vector<ElementPtr>() : Rows();
  int n = static_cast<int>(rows.size());
  // Valid indexes run from -1 to the row count; -1 and the count both append.
  if (index < -1 || index > n) RaiseVb(kErrInvalidIndex, u"Row index out of range");
  auto doc = doc_.lock();
  auto tr = std::make_shared<Element>(u"TR", doc);
  if (index == -1 || index == n) {
    // A row appended to a TABLE goes into its last TBODY, because the loop keeps the last match. A
    // TBODY is created when there is none.
    if (Is(u"TABLE")) {
      ElementPtr body;
      for (const auto& c : children_)
        if (c->Is(u"TBODY")) body = c;
      if (!body) body = AppendChild(std::make_shared<Element>(u"TBODY", doc));
      body->AppendChild(tr);
    } else {
      AppendChild(tr);
    }
  } else {
    // The new row is inserted before the row now at that index, inside that row's own section.
    rows[index]->Parent()->InsertBefore(tr, rows[index]);
  }
  return tr;
}

namespace {
// What deleteRow and deleteCell share: -1 removes the last item (nothing when there is none); an
// index outside the items raises 9 with the description given.
void DetachAt(const std::vector<ElementPtr>& items, int index, std::u16string outOfRange) {
  int n = static_cast<int>(items.size());
  if (index == -1) {
    if (n == 0) return;
    index = n - 1;
  }
  if (index < 0 || index >= n) RaiseVb(kErrInvalidIndex, std::move(outOfRange));
  items[index]->Detach();
}

// The last of a table's or section's rows in the order Rows() lists them, without listing them:
// emptying a table of thousands of rows from the end takes no longer than filling it.
ElementPtr LastRowOf(const Element& e) {
  auto lastOf = [](const Element& section) -> ElementPtr {
    const auto& nodes = section.ChildNodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
      if ((*it)->Is(u"TR")) return *it;
    return nullptr;
  };
  if (e.Is(u"THEAD") || e.Is(u"TBODY") || e.Is(u"TFOOT")) return lastOf(e);
  if (!e.Is(u"TABLE")) RaiseVb(kErrNotSupported);
  const auto& nodes = e.ChildNodes();
  // Footer rows come last in Rows, so TFOOT sections are checked first from the end. Then come
  // body sections and direct rows, interleaved from the end, and head sections last.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if ((*it)->Is(u"TFOOT"))
      if (ElementPtr row = lastOf(**it)) return row;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if ((*it)->Is(u"TR")) return *it;
    if ((*it)->Is(u"TBODY"))
      if (ElementPtr row = lastOf(**it)) return row;
  }
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if ((*it)->Is(u"THEAD"))
      if (ElementPtr row = lastOf(**it)) return row;
  return nullptr;
}
}  // namespace

void Element::DeleteRow(int index) {
  // -1 takes the fast path. A table with no rows is left as it is.
  if (index == -1) {
    if (ElementPtr last = LastRowOf(*this)) last->Detach();
    return;
  }
  DetachAt(Rows(), index, u"Row index out of range");
}

ElementPtr Element::InsertCell(int index) {
  // Appending needs no look at the cells there are (as for rows).
  std::vector<ElementPtr> cells = index == -1 ? std::vector<ElementPtr>() : Cells();
  // Cells is skipped for -1, so this check replaces the "not supported" error Cells would raise on
  // an element other than TR.
  if (index == -1 && !Is(u"TR")) RaiseVb(kErrNotSupported);
  int n = static_cast<int>(cells.size());
  // Valid indexes run from -1 to the cell count; -1 and the count both append.
  if (index < -1 || index > n) RaiseVb(kErrInvalidIndex, u"Cell index out of range");
  auto td = std::make_shared<Element>(u"TD", doc_.lock());
  if (index == -1 || index == n)
    AppendChild(td);
  else
    InsertBefore(td, cells[index]);
  return td;
}

// -1 removes the last cell. Any other index outside the cells raises 9.
void Element::DeleteCell(int index) { DetachAt(Cells(), index, u"Cell index out of range"); }

ElementPtr Element::THead() const {
  // Returns the first THEAD child, or null when there is none.
  if (!Is(u"TABLE")) RaiseVb(kErrNotSupported);
  for (const auto& c : children_)
    if (c->Is(u"THEAD")) return c;
  return nullptr;
}

ElementPtr Element::CreateTHead() {
  // An existing head is returned unchanged. A new one goes before the first child element that is
  // not a CAPTION or COLGROUP. When there is no such child, the head is appended, because the
  // reference is null.
  if (auto head = THead()) return head;
  auto head = std::make_shared<Element>(u"THEAD", doc_.lock());
  ElementPtr first;
  for (const auto& c : children_) {
    if (!c->IsText() && !c->Is(u"CAPTION") && !c->Is(u"COLGROUP")) {
      first = c;
      break;
    }
  }
  return InsertBefore(head, first);
}

std::vector<ElementPtr> Element::TBodies() const {
  // Only direct TBODY children are listed.
  if (!Is(u"TABLE")) RaiseVb(kErrNotSupported);
  std::vector<ElementPtr> out;
  for (const auto& c : children_)
    if (c->Is(u"TBODY")) out.push_back(c);
  return out;
}

ElementPtr Element::OwningTable() const {
  for (auto p = parent_.lock(); p; p = p->parent_.lock())
    if (p->Is(u"TABLE")) return p;
  return nullptr;
}

int Element::RowIndex() const {
  // The index counts the nearest TABLE's rows in Rows order. It is -1 when there is no table or
  // the row is not among those rows.
  if (!Is(u"TR")) RaiseVb(kErrNotSupported);
  auto t = OwningTable();
  if (!t) return -1;
  auto rows = t->Rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].get() == this) return static_cast<int>(i);
  return -1;
}

int Element::CellIndex() const {
  auto p = parent_.lock();
  // Returns -1 when this element's parent is not a TR; otherwise the index among its TD and TH
  // siblings.
  if (!p || !p->Is(u"TR")) return -1;
  auto cells = p->Cells();
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].get() == this) return static_cast<int>(i);
  return -1;
}

// ---- actions --------------------------------------------------------------------------------

bool Element::Shown() const {
  // display "none" anywhere up the tree hides the element; visibility is inherited, so the nearest
  // element that sets it decides.
  std::optional<bool> visible;
  for (const Element* e = this; e; e = e->parent_.lock().get()) {
    if (EqualsNoCase(e->style_.Display(), u"none")) return false;
    if (!visible) {
      std::u16string v = e->style_.Visibility();
      if (EqualsNoCase(v, u"hidden")) visible = false;
      else if (EqualsNoCase(v, u"visible")) visible = true;
    }
  }
  // A hidden INPUT is never shown, whatever its style. With no visibility set anywhere up the
  // tree, the element counts as visible.
  if (Is(u"INPUT") && Type() == u"hidden") return false;
  return visible.value_or(true);
}

std::int32_t Element::ClientHeight() const {
  std::u16string text = GetAttribute(u"clientheight");
  // Only 1 to 5 ASCII digits are read, so the largest value is 99999, which fits the 32-bit
  // result. "0120" gives 120, while "12px" or "" give kHeadlessClientHeight.
  if (text.empty() || text.size() > 5) return kHeadlessClientHeight;
  std::int32_t height = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return kHeadlessClientHeight;
    height = height * 10 + (c - u'0');
  }
  return height;
}

void Element::Focus() {
  DocumentPtr d = RequireDocument();
  // Raises when the element's document is gone, when the element is disabled, or when it is not
  // shown.
  if (Disabled() || !Shown()) {
    RaiseVb(kErrCannotFocus,
            u"Can't move focus to the control because it is invisible, not enabled, or of a type that does not "
            u"accept the focus.");
  }
  d->MoveFocus(Self(), false);
}

void Element::Blur() {
  ElementPtr self = Self();
  // Clears the active element only when it is this one. The blur event fires either way.
  if (auto d = doc_.lock())
    if (d->ActiveElement() == self) d->NoteFocus(nullptr);
  FireEvent(u"blur");
}

void Element::Select() {
  // Only INPUT and TEXTAREA record a selection; SetValue clears it again.
  if (Is(u"INPUT") || Is(u"TEXTAREA")) MakeExtra().textSelected = true;
}

bool Element::Click() {
  ElementPtr self = Self();
  // Only an enabled checkbox or radio toggles. A disabled one still fires click.
  bool toggles = Is(u"INPUT") && !Disabled() && (Type() == u"checkbox" || Type() == u"radio");
  bool before = checked_;
  std::vector<ElementPtr> group;
  if (toggles) {
    if (Type() == u"radio") {
      // Every other checked INPUT in the document is recorded before SetChecked unchecks the
      // radios of this group, so they can be re-checked if the click is cancelled.
      if (auto d = doc_.lock()) {
        for (auto& other : d->GetElementsByTagName(u"INPUT"))
          if (other->checked_ && other != self) group.push_back(other);
      }
      SetChecked(true);
    } else {
      SetChecked(!checked_);
    }
  }
  // The state changes before the event, so handlers see the new state.
  bool allowed = FireEvent(u"click");
  if (!allowed && toggles) {
    // A cancelled click restores the flags directly, without reporting property changes.
    checked_ = before;
    for (auto& other : group) other->checked_ = true;
  }
  return allowed;
}

// Counts the calls rather than storing a flag.
void Element::ScrollIntoView() { ++MakeExtra().scrolledIntoView; }

ElementPtr Element::ApplyElement(const ElementPtr& newElement, std::u16string_view where) {
  if (!newElement) RaiseVb(kErrObjectRequired);
  ElementPtr self = Self();
  // "inside" ignores case; any other text means outside. Inside: the new element takes this
  // element's children and becomes its only child. The children are copied first because
  // AppendChild changes children_ while the loop runs.
  if (EqualsNoCase(where, u"inside")) {
    newElement->Detach();
    auto kids = children_;
    for (auto& c : kids) newElement->AppendChild(c);
    AppendChild(newElement);
  } else {
    auto p = parent_.lock();
    if (!p) RaiseVb(kErrNotSupported, u"applyElement outside needs an element with a parent");
    // Outside: the new element takes this element's place in its parent and then holds this
    // element.
    newElement->Detach();
    p->InsertBefore(newElement, self);
    newElement->AppendChild(self);
  }
  return newElement;
}

std::u16string NormaliseBehaviorUrl(std::u16string_view url) {
  // Lowers the text, turns backslashes into slashes and strips every leading "./", so
  // ".\Behaviors\X.htc" gives "behaviors/x.htc".
  std::u16string u = ToLower(url);
  std::replace(u.begin(), u.end(), u'\\', u'/');
  while (u.size() >= 2 && u[0] == u'.' && u[1] == u'/') u.erase(0, 2);
  return u;
}

static std::vector<std::u16string> StyleBehaviorUrls(std::u16string_view behavior) {
  // "url('Behaviors\EntryCur.htc') url(#default#x)": the text inside each url( ), unquoted.
  std::vector<std::u16string> urls;
  std::size_t pos = 0;
  for (;;) {
    std::size_t start = behavior.size();
    for (std::size_t i = pos; i + 4 <= behavior.size(); ++i) {
      if (EqualsNoCase(behavior.substr(i, 4), u"url(")) {
        start = i + 4;
        break;
      }
    }
    if (start >= behavior.size()) break;
    // The first ")" after "url(" ends the URL. A "url(" with no ")" after it ends the scan. A
    // quote is removed only when the same quote closes the text.
    std::size_t end = behavior.find(u')', start);
    if (end == std::u16string_view::npos) break;
    std::u16string url(vb::Trim(behavior.substr(start, end - start)));
    if (url.size() >= 2 && (url.front() == u'\'' || url.front() == u'"') && url.back() == url.front())
      url = url.substr(1, url.size() - 2);
    if (!url.empty()) urls.push_back(std::move(url));
    pos = end + 1;
  }
  return urls;
}

std::vector<std::u16string> Element::BehaviorUrls() const {
  std::vector<std::u16string> urls;
  std::vector<std::u16string> keys;
  // URLs from the style come before attached ones. A URL whose normalised form was already seen is
  // dropped, so the first spelling is kept.
  auto add = [&](const std::u16string& url) {
    std::u16string key = NormaliseBehaviorUrl(url);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
    keys.push_back(std::move(key));
    urls.push_back(url);
  };
  for (const auto& url : StyleBehaviorUrls(style_.Get(u"behavior"))) add(url);
  for (const auto& b : Behaviors()) add(b.second);
  return urls;
}

int Element::AddBehavior(std::u16string_view url) {
  Extra& extra = MakeExtra();
  // Cookies count up per element and are not reused after removal. The same URL can be attached
  // more than once, under different cookies.
  int cookie = extra.nextBehavior++;
  extra.behaviors.emplace_back(cookie, std::u16string(url));
  return cookie;
}

bool Element::RemoveBehavior(int cookie) {
  // Returns false when there is no such cookie.
  if (!extra_) return false;
  auto& behaviors = extra_->behaviors;
  auto it = std::find_if(behaviors.begin(), behaviors.end(), [&](const auto& b) { return b.first == cookie; });
  if (it == behaviors.end()) return false;
  behaviors.erase(it);
  return true;
}

bool Element::HasBehavior(std::u16string_view url) const {
  // Both sides are normalised, so ".\A.htc" matches "a.htc". The check covers style and attached
  // behaviours.
  std::u16string key = NormaliseBehaviorUrl(url);
  for (const auto& u : BehaviorUrls())
    if (NormaliseBehaviorUrl(u) == key) return true;
  return false;
}

void Element::AttachHandler(std::u16string_view event, EventHandler handler) {
  // Attaching the same handler twice makes it run twice.
  MakeExtra().handlers.emplace_back(NormaliseEvent(event), std::move(handler));
}

void Element::DetachEvents(std::u16string_view event) {
  // Removes every handler for the event, by its normalised name.
  std::u16string e = NormaliseEvent(event);
  if (!extra_) return;
  auto& handlers = extra_->handlers;
  handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [&](const auto& h) { return h.first == e; }),
                 handlers.end());
}

bool Element::FireEvent(std::u16string_view type) {
  Event ev;
  // The name is normalised, so FireEvent("onclick") fires "click".
  ev.type = NormaliseEvent(type);
  return FireEvent(ev);
}

bool Element::FireEvent(Event& event) {
  event.type = NormaliseEvent(event.type);
  // In a document, Dispatch delivers the event and its result is returned.
  if (DocumentPtr d = doc_.lock()) return d->Dispatch(Self(), event);
  // An element outside any document still runs its own handlers.
  if (!event.srcElement) event.srcElement = Self();
  if (!HasHandlers()) return !event.Cancelled();
  // Handlers run on a copy, so one that attaches or detaches handlers does not disturb the loop. A
  // handler returning false clears returnValue. No parent is visited.
  auto handlers = extra_->handlers;
  for (auto& [name, h] : handlers)
    if (name == event.type && !h(event)) event.returnValue = false;
  return !event.Cancelled();
}

WindowPtr Element::ContentWindow() {
  if (!Is(u"IFRAME") && !Is(u"FRAME")) RaiseVb(kErrNotSupported);
  // The frame's window and its document are made on first use and then reused. The window is named
  // by the name attribute, or by the id when there is no name, and the document is marked as
  // having frame windows.
  if (!extra_ || !extra_->contentWindow) {
    DocumentPtr d = RequireDocument();
    WindowPtr outer = d->ParentWindow();
    if (!outer) RaiseVb(kErrObjectRequired, u"A frame needs a window");
    std::u16string name = Name().empty() ? Id() : Name();
    auto window = std::make_shared<Window>(outer->GetRuntime(), outer, name);
    window->document_ = Document::Create(window);
    MakeExtra().contentWindow = window;
    d->frameWindows_ = true;
  }
  return extra_->contentWindow;
}

// ---- late binding ---------------------------------------------------------------------------

const MemberTable* Element::Members() const {
  // The table is built once. Static initialisation keeps concurrent first calls from building it
  // twice.
  static const MemberTable table = [] {
    MemberTable t;
    using E = Element;
    // Makes the get and put entries of a text property under one name and id. The put takes the
    // last argument as the new value.
    auto text = [](std::u16string name, int id, std::u16string (E::*get)() const,
                   void (E::*put)(std::u16string_view)) {
      return std::pair{MemberTable::Get<E>(name, id, [get](E& e, Arguments&) { return Variant((e.*get)()); }),
                       MemberTable::Put<E>(name, id, [put](E& e, Arguments& a) {
                         (e.*put)(a.back().ToBStr());
                         return Variant();
                       })};
    };
    for (auto [g, p] : {text(u"value", 1, &E::Value, &E::SetValue), text(u"innerText", 2, &E::InnerText, &E::SetInnerText),
                        text(u"innerHTML", 3, &E::InnerHTML, &E::SetInnerHTML)}) {
      t.Add(g);
      t.Add(p);
    }
    t.Add(MemberTable::Get<E>(u"checked", 4, [](E& e, Arguments&) { return Variant(e.Checked()); }));
    t.Add(MemberTable::Put<E>(u"checked", 4, [](E& e, Arguments& a) { e.SetChecked(a.back().ToBool()); return Variant(); }));
    t.Add(MemberTable::Get<E>(u"disabled", 5, [](E& e, Arguments&) { return Variant(e.Disabled()); }));
    t.Add(MemberTable::Put<E>(u"disabled", 5, [](E& e, Arguments& a) { e.SetDisabled(a.back().ToBool()); return Variant(); }));
    t.Add(MemberTable::Get<E>(u"readOnly", 6, [](E& e, Arguments&) { return Variant(e.ReadOnly()); }));
    t.Add(MemberTable::Put<E>(u"readOnly", 6, [](E& e, Arguments& a) { e.SetReadOnly(a.back().ToBool()); return Variant(); }));
    // tabIndex is read as a 16-bit integer and maxLength as a 32-bit one.
    t.Add(MemberTable::Get<E>(u"tabIndex", 7, [](E& e, Arguments&) { return Variant(static_cast<std::int16_t>(e.TabIndex())); }));
    t.Add(MemberTable::Put<E>(u"tabIndex", 7, [](E& e, Arguments& a) { e.SetTabIndex(a.back().ToInt()); return Variant(); }));
    t.Add(MemberTable::Get<E>(u"className", 8, [](E& e, Arguments&) { return Variant(e.ClassName()); }));
    t.Add(MemberTable::Put<E>(u"className", 8, [](E& e, Arguments& a) { e.SetClassName(a.back().ToBStr()); return Variant(); }));
    t.Add(MemberTable::Get<E>(u"id", 9, [](E& e, Arguments&) { return Variant(e.Id()); }));
    t.Add(MemberTable::Put<E>(u"id", 9, [](E& e, Arguments& a) { e.SetId(a.back().ToBStr()); return Variant(); }));
    t.Add(MemberTable::Get<E>(u"maxLength", 10, [](E& e, Arguments&) { return Variant(static_cast<std::int32_t>(e.MaxLength())); }));
    t.Add(MemberTable::Put<E>(u"maxLength", 10, [](E& e, Arguments& a) { e.SetMaxLength(a.back().ToLong()); return Variant(); }));
    return t;
  }();
  return &table;
}

}  // namespace pelmar::dom
