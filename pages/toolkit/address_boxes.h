#pragma once
// A stored address shown in a fixed number of boxes, which may be fewer than the address has
// lines (the agent, branch and mortgagee pages show three, the amendment's Cover tab four). One
// rule for every such page:
//   - every stored line is shown: one line a box, and the lines beyond the last box joined to it
//     with one blank between them;
//   - while every box still holds what it was given, a save writes the stored text back exactly
//     as it was stored;
//   - once a box was changed, each box left as shown gives back the stored lines it shows, as
//     they were stored, and only a changed box goes through the page's own rule (trimmed,
//     upper-cased, ...), a blank result leaving its line out;
//   - a check of line lengths reads the address a save writes (the lines as stored), never the
//     joined last box.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::toolkit {

// The lines of a stored address: it is split at CR LF and at a lone LF; "" has no line.
std::vector<BStr> AddressLines(BStrView stored);

class AddressBoxes {
 public:
  // What a changed box gives to the address written: the page's form of the box's text; ""
  // leaves the line out.
  using LineRule = std::function<BStr(const BStr& box)>;

  // No stored address: every box empty.
  explicit AddressBoxes(std::size_t boxCount = 0);
  AddressBoxes(BStr stored, std::size_t boxCount);

  const BStr& Stored() const { return stored_; }
  // The text of each box.
  const std::vector<BStr>& Shown() const { return shown_; }
  // Whether any box now holds another text than it was given (a box missing counts as "").
  bool Changed(const std::vector<BStr>& boxes) const;
  // The address a save writes from the boxes as they are now: the stored text while no box was
  // changed; else the lines of the boxes in order, joined by CR LF, a box left as shown giving
  // its stored lines and a changed one what `rule` makes of it.
  BStr WriteBack(const std::vector<BStr>& boxes, const LineRule& rule) const;

 private:
  BStr ShownAt(std::size_t box) const;

  BStr stored_;
  std::vector<BStr> shown_;
  // The stored lines each box shows.
  std::vector<std::vector<BStr>> lines_;
};

}  // namespace pelmar::toolkit
