#pragma once
// A stored address shown in a fixed number of boxes, which may be fewer than the address has
// lines (the agent, branch and mortgagee pages show three, the entry screens four), and printed in
// a fixed number of lines. One rule for every such page and printout:
//   - every stored line is shown: one line a box, and the lines beyond the last box joined to it
//     (those holding text, trimmed, one blank between them); a printout with a fixed number of
//     lines shows them alike (`AddressInLines`);
//   - a box "changed" only when its text differs from what it was given other than by case and
//     by blanks around it;
//   - a save writes every line that holds text, in order, each formed by the page's own line rule
//     (trimmed; upper-cased where the page upper-cases): a box left as shown gives its stored lines
//     (the joined last box its lines one by one, never merged), a changed box its own text; a blank
//     line is no line;
//   - the entry screens' check of an address reads the lines a save writes, never the joined box.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::toolkit {

// The lines of a stored address: it is split at CR LF and at a lone LF; "" has no line.
std::vector<BStr> AddressLines(BStrView stored);

// The two line rules the pages use: the line trimmed, and the line trimmed in upper case.
BStr TrimmedAddressLine(const BStr& line);
BStr UpperAddressLine(const BStr& line);

// An address as a save writes it when no box was changed: every line that holds text, in order,
// through `rule` (`TrimmedAddressLine` or `UpperAddressLine`), joined by CR LF; a blank line is no
// line. What a page sends on of an address it holds (the amendment's client write).
BStr AddressWritten(BStrView stored, const std::function<BStr(const BStr&)>& rule);

// The address in `count` lines, as the boxes show it: for a printout with a fixed number of
// lines, the lines beyond the last joined into it.
std::vector<BStr> AddressInLines(BStrView stored, std::size_t count);

// Whether two addresses look alike in `boxCount` boxes: box by box, ignoring case and the blanks
// around each box.
bool SameAddressShown(BStrView a, BStrView b, std::size_t boxCount);

// The entry screens' check of an address as a save writes it (its first four lines): nullopt when
// it passes, else the message that refuses it. `AddressLengthFault` is its first part alone (a line
// over 25 characters), which the quotation's save makes.
std::optional<BStr> EntryAddressFault(BStrView address);
std::optional<BStr> AddressLengthFault(BStrView address);

// A page's save from its boxes (`box(i)` the text of box i) over the address it holds: the
// address written (AddressBoxes::WriteBack), after which the boxes show it (`show(i, text)` for
// each box whose text differs), so a second save from the same boxes writes the same address.
BStr SaveAddressBoxes(const BStr& held, std::size_t boxCount, const std::function<BStr(std::size_t)>& box,
                      const std::function<void(std::size_t, const BStr&)>& show,
                      const std::function<BStr(const BStr&)>& rule);

class AddressBoxes {
 public:
  // The page's form of one line (a stored line or a changed box); "" leaves the line out.
  using LineRule = std::function<BStr(const BStr& line)>;

  // No stored address: every box empty.
  explicit AddressBoxes(std::size_t boxCount = 0);
  AddressBoxes(BStr stored, std::size_t boxCount);

  const BStr& Stored() const { return stored_; }
  // The text of each box.
  const std::vector<BStr>& Shown() const { return shown_; }
  // Whether any box now holds another text than it was given, other than by case or by blanks
  // around it (a box missing counts as "").
  bool Changed(const std::vector<BStr>& boxes) const;
  // The address a save writes from the boxes as they are now: the lines of the boxes in order,
  // each through `rule`, joined by CR LF; a box left as shown gives its stored lines, a changed
  // box its own text.
  BStr WriteBack(const std::vector<BStr>& boxes, const LineRule& rule) const;

 private:
  BStr ShownAt(std::size_t box) const;
  bool BoxChanged(const std::vector<BStr>& boxes, std::size_t box) const;

  BStr stored_;
  std::vector<BStr> shown_;
  // The stored lines each box shows.
  std::vector<std::vector<BStr>> lines_;
};

}  // namespace pelmar::toolkit
