#pragma once
// What a user does to a page: the events a click, a key or leaving a field raise, in the order the
// browser raised them. The front end and the tests drive pages through these.
//
// A disabled element, and one the user cannot see (not Shown(): hidden itself or inside a hidden
// container), raises no event at all; a read-only one still raises focus, blur and key events but
// its text does not change. Each action ends by letting pending events run.
#include <string_view>

#include "platform/dom/dom.h"

namespace pelmar::dom::user {

// Moves the focus to the element as a click or the Tab key would: change (when the value was
// edited) and blur on the element that had it, then focus. False for a disabled element.
bool Focus(const ElementPtr& element);
// Takes the focus away from the active element of the element's document (change and blur).
void Blur(const DocumentPtr& document);
// A mouse click: focus, then click with its default action. False when disabled or cancelled.
bool Click(const ElementPtr& element);
// One key: keydown, keypress (the character goes into a text field unless a handler cancelled it
// or set keyCode to 0; a changed keyCode types that character instead), keyup.
void Key(const ElementPtr& element, int keyCode);
// Types each character as a key. A selected text is replaced by the first character.
void Type(const ElementPtr& element, std::u16string_view text);
// Focus, select the field's text, type the new text and leave the field (change and blur).
void Enter(const ElementPtr& element, std::u16string_view text);
// Pastes text into a text field at the end (replacing a selected text), as the browser's paste
// did: no key events, so no entry aid filters it; the length limit cuts it. Nothing for a
// disabled or read-only field.
void Paste(const ElementPtr& element, std::u16string_view text);
// Picks the option with this value in a selection list, then raises change. False when the list
// is disabled or has no such option.
bool Choose(const ElementPtr& select, std::u16string_view value);

// Lets pending events of the element's runtime run.
void Settle(const ElementPtr& element);

// A click the user makes while page code runs a loop that lets pending events run: it happens
// inside a later Window::DoEvents of the element's runtime (the one after afterDoEvents others),
// as Click does, unless the element's page is no longer shown by then. Raises Object required
// (424) for an element whose document is gone.
void QueueClick(const ElementPtr& element, int afterDoEvents = 0);

}  // namespace pelmar::dom::user
