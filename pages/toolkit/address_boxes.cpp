// A stored address in a fixed number of boxes.
#include "pages/toolkit/address_boxes.h"

#include <algorithm>
#include <utility>

namespace pelmar::toolkit {

std::vector<BStr> AddressLines(BStrView stored) {
  std::vector<BStr> lines;
  if (stored.empty()) return lines;
  BStr line;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == u'\n' || (stored[i] == u'\r' && i + 1 < stored.size() && stored[i + 1] == u'\n')) {
      if (stored[i] == u'\r') ++i;
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(stored[i]);
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

AddressBoxes::AddressBoxes(std::size_t boxCount) : shown_(boxCount), lines_(boxCount) {}

AddressBoxes::AddressBoxes(BStr stored, std::size_t boxCount) : AddressBoxes(boxCount) {
  stored_ = std::move(stored);
  if (boxCount == 0) return;
  std::vector<BStr> lines = AddressLines(stored_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t box = i < boxCount ? i : boxCount - 1;
    if (!lines_[box].empty()) shown_[box] += u" ";
    shown_[box] += lines[i];
    lines_[box].push_back(std::move(lines[i]));
  }
}

BStr AddressBoxes::ShownAt(std::size_t box) const { return box < shown_.size() ? shown_[box] : BStr(); }

bool AddressBoxes::Changed(const std::vector<BStr>& boxes) const {
  for (std::size_t i = 0; i < std::max(boxes.size(), shown_.size()); ++i)
    if ((i < boxes.size() ? boxes[i] : BStr()) != ShownAt(i)) return true;
  return false;
}

BStr AddressBoxes::WriteBack(const std::vector<BStr>& boxes, const LineRule& rule) const {
  if (!Changed(boxes)) return stored_;
  std::vector<BStr> lines;
  for (std::size_t i = 0; i < std::max(boxes.size(), shown_.size()); ++i) {
    const BStr box = i < boxes.size() ? boxes[i] : BStr();
    if (box == ShownAt(i) && i < lines_.size()) {
      lines.insert(lines.end(), lines_[i].begin(), lines_[i].end());
    } else if (BStr line = rule(box); !line.empty()) {
      lines.push_back(std::move(line));
    }
  }
  return JoinText(lines, u"\r\n");
}

}  // namespace pelmar::toolkit
