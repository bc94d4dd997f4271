/*
 * Defines the character tests of the entry aids and applies them to keypresses. Each aid pairs a
 * behaviour file name with a test on the typed character and the element's current text.
 * FindEntryAid maps a behaviour url to its aid and EntryAidsOf collects an element's aids.
 * ApplyEntryAids runs every aid on a key, swallows the key at the first refusal, and itself types
 * accepted characters into read-only text boxes.
 */
#include "frontend/entry_aids.h"

#include "platform/automation/ustring.h"

namespace pelmar::frontend {

namespace {

// Only ASCII digits and letters count; accented letters and other scripts are refused wherever
// these tests decide.
bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool Letter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool OneOf(char16_t c, std::u16string_view set) { return set.find(c) != std::u16string_view::npos; }

bool Amount(char16_t c, std::u16string_view) { return Digit(c) || OneOf(c, u".,-"); }
bool Number(char16_t c, std::u16string_view) { return Digit(c); }
bool Date(char16_t c, std::u16string_view) { return Digit(c) || Letter(c) || OneOf(c, u"/- "); }
// A space is refused at the start or after another space. For example, "A" followed by " " is
// accepted, but "A " followed by " " is refused; any other character is always accepted.
bool Spaced(char16_t c, std::u16string_view before) {
  return c != u' ' || (!before.empty() && before.back() != u' ');
}
bool Address(char16_t c, std::u16string_view) { return Letter(c) || Digit(c) || OneOf(c, u" ,.-/#'()&@:"); }
bool IdentityNumber(char16_t c, std::u16string_view) { return Letter(c) || Digit(c) || c == u'-'; }

// Only a textarea, or an input of type "text" or "password", counts as a text box.
bool TakesText(const dom::Element& e) {
  if (e.Is(u"TEXTAREA")) return true;
  if (!e.Is(u"INPUT")) return false;
  std::u16string t = e.Type();
  return t == u"text" || t == u"password";
}

}  // namespace

const std::vector<EntryAid>& EntryAids() {
  // Built once on first use; the order of the rows is the order the header's table gives.
  static const std::vector<EntryAid> aids = {
      {u"EntryCur.htc", u"amounts, percentages, capacities", u"digits, \".\", \",\" and \"-\"", Amount},
      {u"EntryCurSI.htc", u"sums insured", u"digits, \".\", \",\" and \"-\"", Amount},
      {u"EntryNumber.htc", u"numbers, postcodes, telephone numbers", u"digits", Number},
      {u"EntryDate.htc", u"dates (01/02/2024, 01-Feb-2024)", u"digits, letters, \"/\", \"-\" and space", Date},
      {u"DateEntry.htc", u"dates in the named-persons grid", u"digits, letters, \"/\", \"-\" and space", Date},
      {u"EntrySpace.htc", u"names, numbers and codes typed with spaces",
       u"any character except a space first or after another space", Spaced},
      {u"EntryAddress.htc", u"address lines", u"letters, digits, space and , . - / # ' ( ) & @ :", Address},
      {u"NRIC.htc", u"identity-card and registration numbers", u"letters, digits and \"-\"", IdentityNumber},
  };
  return aids;
}

const EntryAid* FindEntryAid(std::u16string_view url) {
  // After normalising, only the part after the last "/" is compared.
  std::u16string name = dom::NormaliseBehaviorUrl(url);
  if (auto slash = name.rfind(u'/'); slash != std::u16string::npos) name.erase(0, slash + 1);
  for (const auto& aid : EntryAids()) {
    std::u16string_view file = aid.file;
    // Matches case-insensitively with or without the four characters of ".htc", so "nric" and
    // "NRIC.htc" both find the NRIC aid.
    if (EqualsNoCase(name, file) || EqualsNoCase(name, file.substr(0, file.size() - 4))) return &aid;
  }
  return nullptr;
}

std::vector<const EntryAid*> EntryAidsOf(const dom::Element& element) {
  std::vector<const EntryAid*> aids;
  for (const auto& url : element.BehaviorUrls())
    if (const EntryAid* aid = FindEntryAid(url)) aids.push_back(aid);
  return aids;
}

bool ApplyEntryAids(dom::Element& element, dom::Event& keypress) {
  // Control keys pass every aid without any check.
  if (keypress.keyCode < 32) return true;
  auto aids = EntryAidsOf(element);
  if (aids.empty()) return true;
  auto c = static_cast<char16_t>(keypress.keyCode);
  // With text selected, the aids test against an empty text, since the typed character replaces
  // the selection; this makes EntrySpace refuse a space typed over a selection.
  std::u16string before = element.IsTextSelected() ? std::u16string() : element.Value();
  for (const EntryAid* aid : aids) {
    // The first aid that refuses swallows the key, so an element with several aids takes only
    // characters every one of them accepts.
    if (!aid->takes(c, before)) {
      keypress.keyCode = 0;
      keypress.returnValue = false;
      return false;
    }
  }
  // An accepted character on a read-only, enabled text box is appended by SetValue and the key's
  // default action is cancelled, yet the result is still true. At MaxLength the character is
  // dropped without being swallowed.
  if (element.ReadOnly() && !element.Disabled() && TakesText(element)) {
    // The aid types the character itself: the element's read-only state does not stop it.
    if (static_cast<int>(before.size()) < element.MaxLength()) element.SetValue(before + c);
    element.ClearTextSelection();
    keypress.returnValue = false;
  }
  return true;
}

}  // namespace pelmar::frontend
