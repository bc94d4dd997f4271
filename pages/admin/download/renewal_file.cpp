#include "pages/admin/download/renewal_file.h"

#include <string_view>

#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::admin::renewal {
using vb::Trim;
namespace {

constexpr char16_t kFieldSeparator[] = u"\uFFFE";
constexpr char16_t kValueSeparator[] = u"\uFFFD";

// The record's fields in file order: width and the RenewalRecord field that receives it. Field 3
// is two parts joined by a blank (3 and -3); field 43 four address lines (43, -43 three times).
struct Slot {
  long width;
  int field;
};
constexpr Slot kSlots[] = {
    {15, 1},  {40, 2},  {40, 3},  {40, -3}, {5, 4},   {20, 5},   {20, 6},   {14, 7},   {8, 8},   {10, 9},
    {10, 10}, {12, 11}, {4, 17},  {2, 16},  {10, 18}, {10, 19},  {15, 20},  {10, 21},  {40, 43}, {40, -43},
    {40, -43}, {40, -43}, {10, 22}, {40, 23}, {10, 24}, {10, 25}, {3, 26}, {10, 27}, {40, 28}, {4, 29},
    {20, 30}, {10, 31}, {8, 32},  {3, 33},  {20, 34}, {20, 35},  {3, 36},   {9, 37},   {7, 38},  {3, 39},
    {2, 40},  {8, 41},  {8, 42},  {9, 12},  {2, 13},  {5, 14},   {9, 15}};

constexpr long SlotWidths() {
  long sum = 0;
  for (const Slot& s : kSlots) sum += s.width;
  return sum;
}
static_assert(SlotWidths() == kRecordWidth);

std::int32_t WholeNumber(const std::u16string& text) {
  if (text.empty()) RaiseError(13);
  std::size_t i = (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
  if (i == text.size()) RaiseError(13);
  std::int64_t n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') RaiseError(13);
    n = n * 10 + (text[i] - u'0');
  }
  return static_cast<std::int32_t>(text[0] == u'-' ? -n : n);  // five characters always fit
}

// The scan of extension lines from a position, with the stream's rules for reads and skips.
void Scan(std::u16string_view text, std::size_t at, const BStr& key, std::array<std::vector<BStr>, 4>& lists) {
  auto read = [&](std::size_t n) {
    if (at >= text.size()) RaiseError(62);
    std::u16string_view part = text.substr(at, n);
    at += part.size();
    return Trim(part);
  };
  auto skip = [&](std::size_t n) {
    if (n > text.size() - at) RaiseError(62);
    at += n;
  };
  while (at < text.size()) {
    const BStr lineKey = read(15);
    skip(15);
    if (lineKey != key) {
      skip(33);
    } else {
      lists[0].push_back(read(10));
      lists[1].push_back(read(9));
      lists[2].push_back(read(6));
      lists[3].push_back(read(8));
    }
    if (at < text.size()) skip(2);
  }
}

}  // namespace

BStr ReadHeaderAgentCode(files::TextStream& policies) {
  policies.Skip(27);
  return Trim(policies.Read(12));
}

std::int32_t ReadHeaderCount(files::TextStream& policies) {
  policies.Skip(12);
  const BStr count = Trim(policies.Read(5));
  policies.Skip(2);  // past the line end first, so the records still line up when the count is no number
  return WholeNumber(count);
}

ExtensionLines::ExtensionLines(std::u16string text) : text_(std::move(text)) {
  // An empty file (also one made because none was there) holds no lines; one too short for its
  // header is broken.
  if (text_.empty()) return;
  if (text_.size() < static_cast<std::size_t>(kExtensionHeaderWidth)) {
    headerShort_ = true;
    return;
  }
  std::size_t at = kExtensionHeaderWidth;
  const std::u16string_view t = text_;
  // A full line followed by its line end and more, or a full last line, reads the same whatever
  // the key; what is left after the first other line is scanned per key.
  while (at < t.size()) {
    const std::size_t left = t.size() - at;
    if (left != static_cast<std::size_t>(kExtensionLineWidth) &&
        left < static_cast<std::size_t>(kExtensionLineWidth) + 2)
      break;
    auto& lists = byKey_[Trim(t.substr(at, 15))];
    lists[0].push_back(Trim(t.substr(at + 30, 10)));
    lists[1].push_back(Trim(t.substr(at + 40, 9)));
    lists[2].push_back(Trim(t.substr(at + 49, 6)));
    lists[3].push_back(Trim(t.substr(at + 55, 8)));
    at += kExtensionLineWidth;
    if (at < t.size()) at += 2;
  }
  tail_ = at;
}

std::array<std::vector<BStr>, 4> ExtensionLines::Collect(const BStr& key) const {
  if (headerShort_) RaiseError(62);
  std::array<std::vector<BStr>, 4> lists;
  if (text_.empty()) return lists;
  if (auto it = byKey_.find(key); it != byKey_.end()) lists = it->second;
  Scan(text_, tail_, key, lists);
  return lists;
}

BStr ReadRenewalRecord(files::TextStream& policies, const ExtensionLines& extensions, BStr& key) {
  std::array<BStr, 48> fields;
  BStr address;
  for (const Slot& slot : kSlots) {
    const BStr value = Trim(policies.Read(slot.width));
    switch (slot.field) {
      case 1:
        key = value;
        fields[1] = value;
        break;
      case -3:
        fields[3] += u" " + value;
        break;
      case 43:
        address = value;
        break;
      case -43:
        if (!value.empty()) address += kValueSeparator + value;
        break;
      default:
        fields[slot.field] = value;
    }
  }
  fields[43] = address;
  const auto lists = extensions.Collect(key);
  for (int i = 0; i < 4; ++i) fields[44 + i] = JoinText(lists[i], kValueSeparator);
  return JoinText(std::vector<BStr>(fields.begin(), fields.end()), kFieldSeparator);
}

}  // namespace pelmar::admin::renewal
