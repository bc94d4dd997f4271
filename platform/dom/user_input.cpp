/*
 * Plays user actions on DOM elements. Each public action first checks that the element is present,
 * enabled and shown, moves the focus with FocusNoSettle and raises its events, then runs the
 * window runtime's pending tasks once, at the end, through RunPending. The helpers ending in
 * NoSettle do the work without running pending tasks, so an action made of several steps settles
 * only once. Typing goes through KeyNoSettle, which fires keydown, then keypress, which may insert
 * the character, then keyup. QueueClick defers a Click to the runtime's user-event queue and keeps
 * only a weak reference to the element.
 */
#include "platform/dom/user_input.h"

namespace pelmar::dom::user {

namespace {

// Does nothing for a null document or one with no parent window.
void RunPending(const DocumentPtr& doc) {
  if (!doc) return;
  if (auto w = doc->ParentWindow()) w->GetRuntime()->Loop().RunPending();
}

// A TEXTAREA, or an INPUT whose type is text, password or empty.
bool TakesText(const Element& e) {
  if (e.Is(u"TEXTAREA")) return true;
  if (!e.Is(u"INPUT")) return false;
  std::u16string t = e.Type();
  return t == u"text" || t == u"password" || t.empty();
}

// What a user can reach: an element that is there, enabled and shown.
bool Reachable(const ElementPtr& element) { return element && !element->Disabled() && element->Shown(); }

bool FocusNoSettle(const ElementPtr& element) {
  if (!Reachable(element)) return false;
  DocumentPtr doc = element->RequireDocument();
  // An element that already has the focus is not moved to again.
  if (doc->ActiveElement() == element) return true;
  doc->MoveFocus(element, true);
  return true;
}

void KeyNoSettle(const ElementPtr& element, int keyCode) {
  Event down;
  down.type = u"keydown";
  // keydown carries the upper-case code for a to z: 'a' (97) becomes 65. keypress keeps the typed
  // code.
  down.keyCode = (keyCode >= u'a' && keyCode <= u'z') ? keyCode - 32 : keyCode;
  element->FireEvent(down);
  Event press;
  press.type = u"keypress";
  press.keyCode = keyCode;
  // keyCode is read after the handlers ran: a handler that changed it types the new character, and
  // one that set it below 32 (such as 0) types nothing.
  bool allowed = element->FireEvent(press);
  if (allowed && press.keyCode >= 32 && TakesText(*element) && !element->ReadOnly() && !element->Disabled()) {
    // A selected text is replaced, so the value starts empty.
    std::u16string value = element->IsTextSelected() ? std::u16string() : element->Value();
    // At MaxLength the character is dropped, but the selection is still cleared.
    if (static_cast<int>(value.size()) < element->MaxLength()) {
      value += static_cast<char16_t>(press.keyCode);
      element->SetValue(value);
    }
    element->ClearTextSelection();
  }
  Event up;
  up.type = u"keyup";
  // keyup repeats the keydown code, not a code a keypress handler changed.
  up.keyCode = down.keyCode;
  element->FireEvent(up);
}

}  // namespace

bool Focus(const ElementPtr& element) {
  bool ok = FocusNoSettle(element);
  if (ok) RunPending(element->OwnerDocument());
  return ok;
}

void Blur(const DocumentPtr& document) {
  if (!document) return;
  document->MoveFocus(nullptr, true);
  RunPending(document);
}

bool Click(const ElementPtr& element) {
  if (!Reachable(element)) return false;
  FocusNoSettle(element);
  bool allowed = element->Click();
  RunPending(element->OwnerDocument());
  return allowed;
}

void Key(const ElementPtr& element, int keyCode) {
  if (!Reachable(element)) return;
  FocusNoSettle(element);
  KeyNoSettle(element, keyCode);
  RunPending(element->OwnerDocument());
}

void Type(const ElementPtr& element, std::u16string_view text) {
  if (!Reachable(element)) return;
  FocusNoSettle(element);
  for (char16_t c : text) KeyNoSettle(element, c);
  RunPending(element->OwnerDocument());
}

void Enter(const ElementPtr& element, std::u16string_view text) {
  if (!Reachable(element)) return;
  DocumentPtr doc = element->RequireDocument();
  FocusNoSettle(element);
  // The text is selected first so the first typed character replaces it. An empty text types no
  // key, so a text field is cleared directly.
  element->Select();
  if (text.empty() && TakesText(*element) && !element->ReadOnly()) element->SetValue(u"");
  for (char16_t c : text) KeyNoSettle(element, c);
  // The focus then leaves the element, which ends the entry.
  doc->MoveFocus(nullptr, true);
  RunPending(doc);
}

void Paste(const ElementPtr& element, std::u16string_view text) {
  if (!Reachable(element) || element->ReadOnly() || !TakesText(*element)) return;
  FocusNoSettle(element);
  std::u16string value = element->IsTextSelected() ? std::u16string() : element->Value();
  value.append(text);
  // The text is cut to the limit: "ab" plus "cde" with a MaxLength of 4 gives "abcd".
  if (static_cast<int>(value.size()) > element->MaxLength()) value.resize(static_cast<std::size_t>(element->MaxLength()));
  element->SetValue(value);
  element->ClearTextSelection();
  RunPending(element->OwnerDocument());
}

bool Choose(const ElementPtr& select, std::u16string_view value) {
  if (!Reachable(select)) return false;
  int index = -1;
  auto options = select->Options();
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i]->Value() == value) {
      index = static_cast<int>(i);
      break;
    }
  }
  // Without a matching option the call returns false before any focus change or event.
  if (index < 0) return false;
  FocusNoSettle(select);
  select->SetSelectedIndex(index);
  select->RequireDocument()->NoteFocus(select);
  select->FireEvent(u"change");
  RunPending(select->OwnerDocument());
  return true;
}

void Settle(const ElementPtr& element) {
  if (element) RunPending(element->OwnerDocument());
}

void QueueClick(const ElementPtr& element, int afterDoEvents) {
  if (!element) RaiseError(424, u"Object required", u"Pelmar page runtime");
  DocumentPtr doc = element->RequireDocument();
  WindowPtr window = doc->ParentWindow();
  if (!window) RaiseError(424, u"Object required: the element is in no window", u"Pelmar page runtime");
  // The queued task holds only a weak pointer, so it does not keep the element alive until it
  // runs.
  std::weak_ptr<Element> weak = element;
  window->GetRuntime()->QueueUserEvent(
      [weak] {
        // The user clicks what is on the screen: an element of a page that is still shown.
        ElementPtr target = weak.lock();
        DocumentPtr d = target ? target->OwnerDocument() : nullptr;
        WindowPtr w = d ? d->ParentWindow() : nullptr;
        // The click is dropped when the element is gone, its document has no window, or the window
        // now shows another document.
        if (!w || w->GetDocument() != d) return;
        Click(target);
      },
      afterDoEvents);
}

}  // namespace pelmar::dom::user
