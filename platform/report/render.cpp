#include "platform/report/render.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/report/fonts.h"

namespace pelmar::report {
namespace {

// Texts and pictures are never cut by a page break; lines and boxes are.
bool IsWhole(const PageItem& item) { return item.kind == PageItem::Kind::Text || item.kind == PageItem::Kind::Picture; }

std::vector<BStr> Paragraphs(BStrView text) {
  std::vector<BStr> out;
  BStr current;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      out.push_back(std::move(current));
      current.clear();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      current.push_back(c);
    }
  }
  out.push_back(std::move(current));
  return out;
}

// Breaks a text into the lines that fit the width: at blanks where it can, inside a word longer
// than the width where it must.
std::vector<BStr> WrapText(const Font& font, BStrView text, double width, bool wrap) {
  std::vector<BStr> lines;
  for (BStr& paragraph : Paragraphs(text)) {
    if (!wrap || fonts::TextWidth(font, paragraph) <= width) {
      lines.push_back(std::move(paragraph));
      continue;
    }
    BStr line;
    size_t i = 0;
    while (i < paragraph.size()) {
      // The next word with the blanks before it.
      size_t j = i;
      while (j < paragraph.size() && paragraph[j] == u' ') ++j;
      while (j < paragraph.size() && paragraph[j] != u' ') ++j;
      BStr candidate = line + paragraph.substr(i, j - i);
      if (fonts::TextWidth(font, candidate) <= width) {
        line = std::move(candidate);
        i = j;
        continue;
      }
      if (!line.empty()) {
        lines.push_back(std::move(line));
        line.clear();
        while (i < paragraph.size() && paragraph[i] == u' ') ++i;
        continue;
      }
      // One word wider than the line: as many characters as fit (at least one).
      size_t k = i + 1;
      while (k < j && fonts::TextWidth(font, paragraph.substr(i, k + 1 - i)) <= width) ++k;
      lines.push_back(paragraph.substr(i, k - i));
      i = k;
    }
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

// Whether n lines of the font stay inside a box of that height.
bool LinesHold(const Font& font, size_t n, int height) { return TextBottom(font, n) <= height; }

// The lines with text (blank ones left out), packed: each line of the box takes as many of them
// as fit its width, one blank between them; one wider than the box is broken as WrapText breaks it.
std::vector<BStr> JoinedLines(const Font& font, BStrView text, double width) {
  std::vector<BStr> packed;
  BStr current;
  for (BStr& paragraph : Paragraphs(text)) {
    if (paragraph.find_first_not_of(u' ') == BStr::npos) continue;
    BStr candidate = current.empty() ? paragraph : current + u" " + paragraph;
    if (current.empty() || fonts::TextWidth(font, candidate) <= width) {
      current = std::move(candidate);
    } else {
      packed.push_back(std::move(current));
      current = std::move(paragraph);
    }
  }
  if (!current.empty()) packed.push_back(std::move(current));
  std::vector<BStr> lines;
  for (const BStr& line : packed)
    for (BStr& piece : WrapText(font, line, width, true)) lines.push_back(std::move(piece));
  return lines;
}

// A text kept inside its box (layout.h): the size it is drawn at and its lines.
void FitText(const ControlLayout& c, BStrView text, PageItem& item) {
  const double width = std::max(1, c.width);
  Font font = c.font;
  const double designed = c.font.size;
  const double floor = std::min(designed, kFitFloor);
  // The largest size that holds it wins: at each size from the designed one down, its own lines,
  // then its lines joined. A common address stays large on fewer lines rather than stacked small.
  for (double size = designed; size >= floor - 1e-9; size -= kFitStep) {
    font.size = std::max(size, floor);
    item.lines = WrapText(font, text, width, c.wrap);
    if (LinesHold(font, item.lines.size(), c.height)) {
      item.font = font;
      return;
    }
    item.lines = JoinedLines(font, text, width);
    if (LinesHold(font, item.lines.size(), c.height)) {
      item.font = font;
      return;
    }
  }
  // Not even joined at the floor: cut.
  font.size = floor;
  item.font = font;
  item.lines = JoinedLines(font, text, width);
  size_t room = 1;
  while (room < item.lines.size() && LinesHold(font, room + 1, c.height)) ++room;
  BStr last = item.lines[room - 1];
  for (size_t i = room; i < item.lines.size(); ++i) last += u" " + item.lines[i];
  item.lines.resize(room);
  size_t keep = last.size();
  while (keep > 0 && fonts::TextWidth(font, BStrView(last).substr(0, keep)) > width) --keep;
  // A word the edge cuts goes whole, where the line keeps another word before it.
  if (keep < last.size() && last[keep] != u' ') {
    const size_t blank = BStrView(last).substr(0, keep).find_last_of(u' ');
    if (blank != BStr::npos && BStrView(last).substr(0, blank).find_first_not_of(u' ') != BStr::npos) keep = blank;
  }
  while (keep > 0 && last[keep - 1] == u' ') --keep;
  item.lines.back() = last.substr(0, keep);
}

BStr FormatValue(const BStr& value, const BStr& format) {
  if (format.empty() || value.empty()) return value;
  const Variant v(value);
  if (!vb::IsNumeric(v)) return value;
  return vb::Format(Variant(vb::CDbl(v)), format);
}

struct Band {
  const SectionLayout* section = nullptr;
  int height = 0;
  std::vector<PageItem> items;  // y relative to the band
  std::vector<bool> pageTokens;  // per item: the text holds %p or %P
};

class Engine {
 public:
  Engine(const ReportLayout& layout, const Table& data, BStrView title) : layout_(layout), data_(data) {
    doc_.title = BStr(title);
    doc_.paperWidth = layout.paperWidth;
    doc_.paperHeight = layout.paperHeight;
    for (const auto& s : layout.sections) {
      if (s.kind == SectionKind::PageHeader) pageHeader_ = &s;
      if (s.kind == SectionKind::PageFooter) pageFooter_ = &s;
      if (s.kind == SectionKind::GroupHeader) groupHeaders_.push_back(&s);
      if (s.kind == SectionKind::GroupFooter) groupFooters_.push_back(&s);
    }
    std::reverse(groupFooters_.begin(), groupFooters_.end());  // footer i closes header i
    bodyTop_ = layout.marginTop + (pageHeader_ ? pageHeader_->height : 0);
    bodyBottom_ = layout.paperHeight - layout.marginBottom - (pageFooter_ ? pageFooter_->height : 0);
    if (bodyBottom_ - bodyTop_ < 720) ThrowHr(E_FAIL, u"The page has no room for the report's sections.", u"Report");
  }

  Document Run() {
    const size_t rows = data_.rows.size();
    // The first page opens with the report header; its page header follows below it.
    doc_.pages.emplace_back();
    cursor_ = layout_.marginTop;
    ForKind(SectionKind::ReportHeader, 0, rows);
    if (pageHeader_ && doc_.pages.size() == 1) {
      Emit(MakeBand(*pageHeader_, 0, 0, rows), 0, pageHeader_->height, cursor_);
      cursor_ = std::max(cursor_ + pageHeader_->height, bodyTop_);
    }
    // Group starts: level i starts again where a column of levels 0..i changes.
    size_t row = 0;
    std::vector<size_t> groupStart(groupHeaders_.size(), 0);
    while (row < rows) {
      const size_t changedLevel = row == 0 ? 0 : FirstChangedLevel(row - 1, row);
      for (size_t level = changedLevel; level < groupHeaders_.size(); ++level) {
        groupStart[level] = row;
        const size_t end = GroupEnd(level, row);
        Place(MakeBand(*groupHeaders_[level], row, row, end));
      }
      for (const auto& s : layout_.sections)
        if (s.kind == SectionKind::Detail) Place(MakeBand(s, row, row, row + 1));
      const size_t next = row + 1;
      const size_t closeFrom = next >= rows ? 0 : FirstChangedLevel(row, next);
      for (size_t level = groupHeaders_.size(); level-- > closeFrom;) {
        if (level < groupFooters_.size()) Place(MakeBand(*groupFooters_[level], row, groupStart[level], next));
      }
      row = next;
    }
    ForKind(SectionKind::ReportFooter, 0, rows);
    FinishPage();
    ResolvePageNumbers();
    return std::move(doc_);
  }

 private:
  size_t FirstChangedLevel(size_t a, size_t b) const {
    for (size_t level = 0; level < groupHeaders_.size(); ++level) {
      for (const auto& column : groupHeaders_[level]->groupBy) {
        const int c = data_.ColumnIndex(column);
        if (c >= 0 && data_.rows[a][c] != data_.rows[b][c]) return level;
      }
    }
    return groupHeaders_.size();
  }

  size_t GroupEnd(size_t level, size_t start) const {
    size_t end = start + 1;
    while (end < data_.rows.size() && FirstChangedLevel(end - 1, end) > level) ++end;
    return end;
  }

  void ForKind(SectionKind kind, size_t from, size_t to) {
    for (const auto& s : layout_.sections)
      if (s.kind == kind) Place(MakeBand(s, to == 0 ? 0 : to - 1, from, to));
  }

  BStr ValueOf(const ControlLayout& c, size_t row, size_t from, size_t to) const {
    const int column = data_.ColumnIndex(c.field);
    if (column < 0) ThrowHr(E_FAIL, u"DataField '" + c.field + u"' not found.", u"Report");
    if (c.kind == ControlKind::Function) {
      if (c.aggregate == Aggregate::Count) return FormatValue(vb::CStr(Variant(static_cast<std::int32_t>(to - from))), c.format);
      double sum = 0;
      for (size_t r = from; r < to; ++r) {
        const Variant v(data_.rows[r][column]);
        if (vb::IsNumeric(v)) sum += vb::CDbl(v);
      }
      return FormatValue(vb::CStr(Variant(sum)), c.format);
    }
    if (row >= data_.rows.size()) return BStr();
    return FormatValue(data_.rows[row][column], c.format);
  }

  Band MakeBand(const SectionLayout& s, size_t row, size_t from, size_t to) const {
    Band band;
    band.section = &s;
    band.height = s.height;
    struct Growth {
      int bottom;  // the control's designed bottom
      int extra;
    };
    std::vector<Growth> growths;
    for (const auto& c : s.controls) {
      if (!c.visible) continue;
      PageItem item;
      item.section = s.name;
      item.control = c.name;
      item.x = c.left;
      item.y = c.top;
      item.width = c.width;
      item.height = c.height;
      item.font = c.font;
      item.align = c.align;
      item.border = c.border;
      item.weight = c.weight;
      item.fill = c.fill;
      bool tokens = false;
      switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::TextBox:
        case ControlKind::Function: {
          const BStr text = c.kind == ControlKind::Label ? c.caption : ValueOf(c, row, from, to);
          tokens = c.kind == ControlKind::Label && text.find(u'%') != BStr::npos;
          if (c.fit) FitText(c, text, item);
          else item.lines = WrapText(c.font, text, std::max(1, c.width), c.wrap);
          if (c.grow && !c.fit) {
            const double lineHeight = fonts::MetricsOf(c.font).lineHeight;
            const int needed = static_cast<int>(std::ceil(lineHeight * static_cast<double>(item.lines.size())));
            if (needed > c.height) growths.push_back({c.top + c.height, needed - c.height}), item.height = needed;
          }
          break;
        }
        case ControlKind::Line: item.kind = PageItem::Kind::Line; break;
        case ControlKind::Shape: item.kind = PageItem::Kind::Box; break;
        case ControlKind::Image:
          item.kind = PageItem::Kind::Picture;
          item.picture = c.caption;
          break;
      }
      band.items.push_back(std::move(item));
      band.pageTokens.push_back(tokens);
    }
    // A grown text pushes down what lies below its designed bottom; the band grows with it. Texts
    // side by side that end at the same designed bottom (a row) push by the most any of them grew.
    if (!growths.empty()) {
      std::map<int, int> byBottom;
      for (const auto& g : growths) byBottom[g.bottom] = std::max(byBottom[g.bottom], g.extra);
      // A line running down across a grown text's designed bottom (a table's column line) is
      // stretched with it, so the table stays closed.
      for (size_t i = 0; i < band.items.size(); ++i) {
        PageItem& item = band.items[i];
        const bool down = item.kind == PageItem::Kind::Line && item.width == 0 && item.height > 0;
        int shift = 0, stretch = 0;
        for (const auto& [bottom, extra] : byBottom) {
          if (item.y >= bottom) shift += extra;
          else if (down && item.y + item.height > bottom) stretch += extra;
        }
        item.y += shift;
        item.height += stretch;
      }
      for (const auto& [bottom, extra] : byBottom) band.height += extra;
    }
    return band;
  }

  void NewPage() {
    doc_.pages.emplace_back();
    cursor_ = bodyTop_;
    if (pageHeader_) Emit(MakeBand(*pageHeader_, 0, 0, data_.rows.size()), 0, pageHeader_->height, layout_.marginTop);
  }

  void FinishPage() {
    if (pageFooter_) Emit(MakeBand(*pageFooter_, 0, 0, data_.rows.size()), 0, pageFooter_->height, bodyBottom_);
  }

  void BreakPage() {
    FinishPage();
    NewPage();
  }

  // Places the part [from, to) of the band with its top at y on the current page.
  void Emit(const Band& band, int from, int to, int y) {
    Page& page = doc_.pages.back();
    for (size_t i = 0; i < band.items.size(); ++i) {
      PageItem item = band.items[i];
      const int top = std::min(item.y, item.y + item.height);
      const int bottom = std::max(item.y, item.y + item.height);
      if (IsWhole(item)) {
        if (item.y < from || item.y >= to) {
          if (!(from == 0 && item.y < 0)) continue;  // above the band's top: shown with its first part
        }
      } else {
        if (bottom < from || top >= to || (bottom == from && from != 0)) continue;
        if (item.kind == PageItem::Kind::Line) {
          if (item.height != 0 && (top < from || bottom > to)) {
            // A slanted or upright line cut at the break: the part inside.
            const double t0 = (std::max(top, from) - item.y) / static_cast<double>(item.height);
            const double t1 = (std::min(bottom, to) - item.y) / static_cast<double>(item.height);
            const double a = std::min(t0, t1), b = std::max(t0, t1);
            const int x0 = item.x + static_cast<int>(std::lround(a * item.width));
            const int x1 = item.x + static_cast<int>(std::lround(b * item.width));
            const int y0 = item.y + static_cast<int>(std::lround(a * item.height));
            const int y1 = item.y + static_cast<int>(std::lround(b * item.height));
            item.x = x0, item.y = y0, item.width = x1 - x0, item.height = y1 - y0;
          }
        } else {
          const int clippedTop = std::max(top, from), clippedBottom = std::min(bottom, to);
          item.y = clippedTop;
          item.height = clippedBottom - clippedTop;
        }
      }
      item.x += layout_.marginLeft;
      item.y += y - from;
      if (band.pageTokens[i]) pending_.push_back({doc_.pages.size() - 1, page.items.size()});
      page.items.push_back(std::move(item));
    }
  }

  // Where the slice of a band that starts at from may end at the latest at limit: above every text
  // or picture that the limit would cut, unless that leaves less than a quarter of the room.
  int BreakAt(const Band& band, int from, int limit) const {
    if (limit >= band.height) return band.height;
    int at = limit;
    bool moved = true;
    while (moved) {
      moved = false;
      for (const auto& item : band.items) {
        if (!IsWhole(item)) continue;
        if (item.y > from && item.y < at && item.y + item.height > at) {
          at = item.y;
          moved = true;
        }
      }
    }
    return at - from < (limit - from) / 4 ? limit : at;
  }

  void Place(const Band& band) {
    const int room = bodyBottom_ - cursor_;
    const int full = bodyBottom_ - bodyTop_;
    const bool pageUsed = cursor_ > bodyTop_;
    if (band.section->pageBreakBefore && pageUsed) BreakPage();
    else if (band.height > room && pageUsed && (band.height <= full || band.section->keepTogether)) BreakPage();
    if (band.height <= bodyBottom_ - cursor_) {
      Emit(band, 0, std::max(band.height, 1), cursor_);
      cursor_ += band.height;
    } else {
      int from = 0;
      while (true) {
        const int end = BreakAt(band, from, from + (bodyBottom_ - cursor_));
        Emit(band, from, end, cursor_);
        if (end >= band.height) {
          cursor_ += end - from;
          break;
        }
        BreakPage();
        from = end;
      }
    }
    if (band.section->pageBreakAfter) BreakPage();
  }

  void ResolvePageNumbers() {
    const BStr total = vb::CStr(Variant(static_cast<std::int32_t>(doc_.pages.size())));
    for (const auto& [pageIndex, itemIndex] : pending_) {
      const BStr number = vb::CStr(Variant(static_cast<std::int32_t>(pageIndex + 1)));
      for (BStr& line : doc_.pages[pageIndex].items[itemIndex].lines) {
        BStr out;
        for (size_t i = 0; i < line.size(); ++i) {
          if (line[i] == u'%' && i + 1 < line.size()) {
            const char16_t t = line[i + 1];
            if (t == u'p') out += number, ++i;
            else if (t == u'P') out += total, ++i;
            else if (t == u'i') out += doc_.title, ++i;
            else if (t == u'%') out += u'%', ++i;
            else out += line[i];
          } else {
            out += line[i];
          }
        }
        line = std::move(out);
      }
    }
  }

  const ReportLayout& layout_;
  const Table& data_;
  Document doc_;
  const SectionLayout* pageHeader_ = nullptr;
  const SectionLayout* pageFooter_ = nullptr;
  std::vector<const SectionLayout*> groupHeaders_, groupFooters_;
  int bodyTop_ = 0, bodyBottom_ = 0, cursor_ = 0;
  std::vector<std::pair<size_t, size_t>> pending_;
};

}  // namespace

std::vector<BStr> WrapLines(const Font& font, BStrView text, int width) {
  return WrapText(font, text, std::max(1, width), true);
}

Document RenderReport(const ReportLayout& layout, const Table& data, BStrView title) {
  return Engine(layout, data, title).Run();
}

}  // namespace pelmar::report
