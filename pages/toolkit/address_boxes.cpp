// A stored address in a fixed number of boxes and of printed lines.
#include "pages/toolkit/address_boxes.h"

#include <algorithm>
#include <utility>

#include "platform/automation/vb.h"

namespace pelmar::toolkit {

namespace {

// How a box compares with what it was given: case and the blanks around it do not count.
BStr Compared(BStrView box) { return vb::UCase(vb::Trim(box)); }

}  // namespace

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

BStr TrimmedAddressLine(const BStr& line) { return vb::Trim(line); }
BStr UpperAddressLine(const BStr& line) { return vb::UCase(vb::Trim(line)); }

BStr AddressWritten(BStrView stored, const std::function<BStr(const BStr&)>& rule) {
  std::vector<BStr> lines;
  for (const BStr& line : AddressLines(stored))
    if (BStr formed = rule(line); !vb::Trim(formed).empty()) lines.push_back(std::move(formed));
  return JoinText(lines, u"\r\n");
}

std::vector<BStr> AddressInLines(BStrView stored, std::size_t count) {
  return AddressBoxes(BStr(stored), count).Shown();
}

bool SameAddressShown(BStrView a, BStrView b, std::size_t boxCount) {
  const std::vector<BStr> shownA = AddressInLines(a, boxCount);
  const std::vector<BStr> shownB = AddressInLines(b, boxCount);
  for (std::size_t i = 0; i < boxCount; ++i)
    if (Compared(shownA[i]) != Compared(shownB[i])) return false;
  return true;
}

std::optional<BStr> AddressLengthFault(BStrView address) {
  std::vector<BStr> lines = AddressLines(address);
  lines.resize(std::max<std::size_t>(lines.size(), 4));
  for (std::size_t i = 0; i < 4; ++i)
    if (lines[i].size() > 25) return BStr(u"Each address field must not be more than 25 characters long!");
  return std::nullopt;
}

std::optional<BStr> EntryAddressFault(BStrView address) {
  if (std::optional<BStr> fault = AddressLengthFault(address)) return fault;
  std::vector<BStr> lines = AddressLines(address);
  lines.resize(std::max<std::size_t>(lines.size(), 4));
  if (lines[0].size() < 2) return BStr(u"Invalid address! Address must be at least 2 characters.");
  if ((!lines[3].empty() && (lines[1].empty() || lines[2].empty())) || (!lines[2].empty() && lines[1].empty()))
    return BStr(u"Invalid address! You cannot skip and address line.");
  return std::nullopt;
}

AddressBoxes::AddressBoxes(std::size_t boxCount) : shown_(boxCount), lines_(boxCount) {}

AddressBoxes::AddressBoxes(BStr stored, std::size_t boxCount) : AddressBoxes(boxCount) {
  stored_ = std::move(stored);
  if (boxCount == 0) return;
  std::vector<BStr> lines = AddressLines(stored_);
  for (std::size_t i = 0; i < lines.size(); ++i) lines_[std::min(i, boxCount - 1)].push_back(std::move(lines[i]));
  for (std::size_t box = 0; box < boxCount; ++box) {
    if (lines_[box].size() == 1) {
      shown_[box] = lines_[box].front();
      continue;
    }
    // The lines beyond the last box: those that hold text, trimmed, one blank between them.
    std::vector<BStr> texts;
    for (const BStr& line : lines_[box])
      if (BStr text = vb::Trim(line); !text.empty()) texts.push_back(std::move(text));
    shown_[box] = JoinText(texts, u" ");
  }
}

BStr AddressBoxes::ShownAt(std::size_t box) const { return box < shown_.size() ? shown_[box] : BStr(); }

bool AddressBoxes::BoxChanged(const std::vector<BStr>& boxes, std::size_t box) const {
  return Compared(box < boxes.size() ? boxes[box] : BStr()) != Compared(ShownAt(box));
}

bool AddressBoxes::Changed(const std::vector<BStr>& boxes) const {
  for (std::size_t i = 0; i < std::max(boxes.size(), shown_.size()); ++i)
    if (BoxChanged(boxes, i)) return true;
  return false;
}

BStr SaveAddressBoxes(const BStr& held, std::size_t boxCount, const std::function<BStr(std::size_t)>& box,
                      const std::function<void(std::size_t, const BStr&)>& show,
                      const std::function<BStr(const BStr&)>& rule) {
  std::vector<BStr> boxes;
  for (std::size_t i = 0; i < boxCount; ++i) boxes.push_back(box(i));
  BStr written = AddressBoxes(held, boxCount).WriteBack(boxes, rule);
  const std::vector<BStr> shown = AddressInLines(written, boxCount);
  for (std::size_t i = 0; i < boxCount; ++i)
    if (boxes[i] != shown[i]) show(i, shown[i]);
  return written;
}

BStr AddressBoxes::WriteBack(const std::vector<BStr>& boxes, const LineRule& rule) const {
  std::vector<BStr> lines;
  auto add = [&](const BStr& text) {
    if (BStr line = rule(text); !vb::Trim(line).empty()) lines.push_back(std::move(line));
  };
  for (std::size_t i = 0; i < std::max(boxes.size(), shown_.size()); ++i) {
    const BStr box = i < boxes.size() ? boxes[i] : BStr();
    if (BoxChanged(boxes, i) || i >= lines_.size() || lines_[i].size() <= 1) {
      // A changed box, or one that shows a single line: the box's own text (which differs from
      // the stored line, if at all, by case or blanks the rule settles).
      add(box);
      continue;
    }
    // The joined last box left as shown: its stored lines one by one. The box is cut where the
    // lines were joined, so a case the user gave them stays where the page keeps case.
    const BStr text = vb::Trim(box);
    std::vector<BStr> pieces;
    for (const BStr& line : lines_[i])
      if (BStr piece = vb::Trim(line); !piece.empty()) pieces.push_back(std::move(piece));
    std::size_t at = 0;
    for (const BStr& piece : pieces) {
      add(text.size() == shown_[i].size() ? text.substr(at, piece.size()) : piece);
      at += piece.size() + 1;
    }
  }
  return JoinText(lines, u"\r\n");
}

}  // namespace pelmar::toolkit
