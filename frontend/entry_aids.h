#pragma once
// The front end's entry aids: the behaviours the pages attach to text boxes ("Behaviors/EntryCur.htc"
// and the others) so that a field takes only the characters of its kind. An aid looks at each key
// the user types into its element; a character it does not accept is swallowed. A read-only
// element that carries an aid (a field whose only way in is its aid, such as the extended-cover
// premium) takes the accepted characters through the aid; a disabled one takes nothing.
//
// The accepted characters, one aid per row:
//
// | aid               | used for                                  | accepts                                                    |
// |-------------------|-------------------------------------------|------------------------------------------------------------|
// | EntryCur.htc      | amounts, percentages, capacities          | digits, ".", "," and "-"                                   |
// | EntryCurSI.htc    | sums insured                              | digits, ".", "," and "-"                                   |
// | EntryNumber.htc   | numbers, postcodes, telephone numbers     | digits                                                     |
// | EntryDate.htc     | dates (01/02/2024, 01-Feb-2024)           | digits, letters, "/", "-" and space                        |
// | DateEntry.htc     | dates in the named-persons grid           | digits, letters, "/", "-" and space                        |
// | EntrySpace.htc    | names, numbers and codes typed with spaces| any character except a space first or after another space  |
// | EntryAddress.htc  | address lines                             | letters, digits, space and , . - / # ' ( ) & @ :           |
// | NRIC.htc          | identity-card and registration numbers    | letters, digits and "-"                                    |
//
// Letters and digits are those of ASCII. Control keys (below 32) pass every aid. Month names go
// into dates; what is no date, amount or number past the aid is the pages' checks' to refuse.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dom/dom.h"

namespace pelmar::frontend {

struct EntryAid {
  std::u16string_view file;     // "EntryCur.htc": matched against the file name of a behaviour url
  std::u16string_view purpose;  // what the pages use it for
  std::u16string_view accepts;  // the characters it accepts, in words
  // Whether the aid takes character c typed after the text before.
  bool (*takes)(char16_t c, std::u16string_view before);
};

// Every aid, in the order of the table above.
const std::vector<EntryAid>& EntryAids();
// The aid a behaviour url names ("./Behaviors/EntryCur.htc", "Behaviors\EntryCur.htc", "NRIC"), or
// nullptr for a behaviour that is no entry aid.
const EntryAid* FindEntryAid(std::u16string_view url);
// The entry aids an element carries, in the order of its behaviours.
std::vector<const EntryAid*> EntryAidsOf(const dom::Element& element);

// What the aids of an element do with one keypress at it (the front end calls it once per key):
// a character one of them refuses is swallowed (keyCode 0, returnValue false); an accepted
// character typed into a read-only, enabled text box goes in through the aid. Returns false when
// the key was swallowed.
bool ApplyEntryAids(dom::Element& element, dom::Event& keypress);

}  // namespace pelmar::frontend
