/*
 * Reads the line-based text of report layouts and resource tables. Each line is split into bare
 * words and key=value tokens, and blank and comment-only lines are skipped. A line that cannot be
 * read throws LayoutError with its line number, counted from 1. ParseLayout needs exactly one
 * report line first, then section lines; each control goes to the section read last. Values
 * written as @Name are looked up in the resource table that ParseResources builds from "text"
 * lines of the same syntax.
 */
#include "platform/report/layout.h"

#include <charconv>
#include <cstdlib>

#include "platform/automation/ustring.h"

namespace pelmar::report {
namespace {

struct Token {
  std::string key;    // empty for a bare word
  std::string value;  // the word, or the value after "="
  bool quoted = false;
};

// Splits one line into words and key=value pairs; quoted values take \n \t \" \\.
std::vector<Token> Tokenize(std::string_view line, int lineNo) {
  std::vector<Token> tokens;
  size_t i = 0;
  // Shares the index i with the loop below. A quoted value runs to its closing quote and decodes
  // escapes; an unquoted one stops at a blank or at '='.
  auto readValue = [&](Token& t) {
    if (i < line.size() && line[i] == '"') {
      t.quoted = true;
      ++i;
      while (true) {
        if (i >= line.size()) throw LayoutError(lineNo, "unterminated text");
        char c = line[i++];
        if (c == '"') break;
        if (c == '\\') {
          if (i >= line.size()) throw LayoutError(lineNo, "unterminated text");
          char e = line[i++];
          // A \n escape is kept as CR LF, the line break the layouts use; any escape other than n,
          // t, a quote or a backslash is an error.
          if (e == 'n') t.value += "\r\n";
          else if (e == 't') t.value += '\t';
          else if (e == '"' || e == '\\') t.value += e;
          else throw LayoutError(lineNo, std::string("unknown escape \\") + e);
        } else {
          t.value += c;
        }
      }
      // A closing quote must end the line or be followed by a blank, so "a"b and "a"=b are both
      // errors.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t') throw LayoutError(lineNo, "text not followed by a blank");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '=') t.value += line[i++];
    }
  };
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // '#' starts a comment only where a token would start; inside a word or a quoted text it is
    // kept.
    if (i >= line.size() || line[i] == '#') break;
    Token t;
    readValue(t);
    // An unquoted word followed directly by '=' becomes the key, and the next value becomes its
    // value: left=120 gives key "left" and value "120", while "a=" gives key "a" and an empty
    // value.
    if (!t.quoted && i < line.size() && line[i] == '=') {
      ++i;
      t.key = t.value;
      t.value.clear();
      readValue(t);
    }
    // A lone "=" with nothing on either side yields neither a key nor a value.
    if (t.key.empty() && t.value.empty() && !t.quoted) throw LayoutError(lineNo, "stray '='");
    tokens.push_back(std::move(t));
  }
  return tokens;
}

int ToInt(const std::string& text, int lineNo) {
  int value = 0;
  // from_chars must use up the whole text, so "12pt", "" and "+5" throw, as does a value beyond
  // int.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || p != text.data() + text.size()) throw LayoutError(lineNo, "not a whole number: " + text);
  return value;
}

double ToSize(const std::string& text, int lineNo) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The emptiness test is needed because strtod on "" leaves end at the terminator. The range test
  // also rejects NaN, so a size lies strictly between 0 and 200 points.
  if (text.empty() || *end != '\0' || !(value > 0 && value < 200)) throw LayoutError(lineNo, "not a font size: " + text);
  return value;
}

std::u16string Value(const Token& t, const ResourceTable& resources, int lineNo) {
  // Only unquoted values are looked up: a quoted "@x" stays the literal text @x.
  if (!t.quoted && !t.value.empty() && t.value[0] == '@') {
    auto it = resources.find(FromUtf8(t.value.substr(1)));
    if (it == resources.end()) throw LayoutError(lineNo, "no resource " + t.value);
    return it->second;
  }
  return FromUtf8(t.value);
}

// Returns whether the token was a font setting, so callers try it before their own settings.
// "regular" clears all three styles. size= is read with ToSize, so it cannot come from a resource.
bool FontOption(Font& font, const Token& t, const ResourceTable& resources, int lineNo) {
  if (t.key.empty()) {
    if (t.value == "bold") return font.bold = true;
    if (t.value == "italic") return font.italic = true;
    if (t.value == "underline") return font.underline = true;
    if (t.value == "regular") {
      font.bold = font.italic = font.underline = false;
      return true;
    }
    return false;
  }
  if (t.key == "font") {
    font.name = Value(t, resources, lineNo);
    return true;
  }
  if (t.key == "size") {
    font.size = ToSize(t.value, lineNo);
    return true;
  }
  return false;
}

SectionKind KindOf(const std::string& text, int lineNo) {
  static const std::pair<const char*, SectionKind> kinds[] = {
      {"ReportHeader", SectionKind::ReportHeader}, {"PageHeader", SectionKind::PageHeader},
      {"GroupHeader", SectionKind::GroupHeader},   {"Detail", SectionKind::Detail},
      {"GroupFooter", SectionKind::GroupFooter},   {"PageFooter", SectionKind::PageFooter},
      {"ReportFooter", SectionKind::ReportFooter}};
  for (const auto& [name, kind] : kinds)
    if (text == name) return kind;
  throw LayoutError(lineNo, "unknown section kind " + text);
}

std::vector<std::u16string> SplitList(const std::u16string& text) {
  std::vector<std::u16string> items;
  size_t start = 0;
  // Letting start reach size covers the text after the last comma. Empty items are dropped, so
  // "A,,B," gives A and B, and "" gives nothing.
  while (start <= text.size()) {
    size_t comma = text.find(u',', start);
    std::u16string item = text.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start);
    if (!item.empty()) items.push_back(item);
    if (comma == std::u16string::npos) break;
    start = comma + 1;
  }
  return items;
}

template <class F>
void ForEachLine(std::string_view text, F&& f) {
  int lineNo = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Dropping a CR before the LF makes files with CR LF endings read the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNo;
    auto tokens = Tokenize(line, lineNo);
    // Lines without tokens are skipped but still counted, so error line numbers match the file.
    if (!tokens.empty()) f(tokens, lineNo);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

void ControlOption(ControlLayout& c, const Token& t, const ResourceTable& resources, int lineNo) {
  // Font settings are tried first, so a bare bold or size=7.5 on a control sets its own font.
  if (FontOption(c.font, t, resources, lineNo)) return;
  const std::string& k = t.key;
  if (k.empty()) {
    if (t.value == "grow") c.grow = true;
    else if (t.value == "fit") c.fit = true;
    else if (t.value == "nowrap") c.wrap = false;
    else if (t.value == "hidden") c.visible = false;
    else if (t.value == "border") c.border = true;
    else throw LayoutError(lineNo, "unknown word " + t.value);
  } else if (k == "left") c.left = ToInt(t.value, lineNo);
  else if (k == "top") c.top = ToInt(t.value, lineNo);
  else if (k == "width") c.width = ToInt(t.value, lineNo);
  else if (k == "height") c.height = ToInt(t.value, lineNo);
  else if (k == "caption" || k == "picture") c.caption = Value(t, resources, lineNo);
  else if (k == "field") c.field = Value(t, resources, lineNo);
  else if (k == "format") c.format = Value(t, resources, lineNo);
  else if (k == "weight") c.weight = ToInt(t.value, lineNo);
  else if (k == "align") {
    if (t.value == "left") c.align = Align::Left;
    else if (t.value == "right") c.align = Align::Right;
    else if (t.value == "center") c.align = Align::Center;
    else throw LayoutError(lineNo, "unknown alignment " + t.value);
  } else if (k == "fill") {
    if (t.value == "none") c.fill = Fill::None;
    else if (t.value == "black") c.fill = Fill::Black;
    else if (t.value == "gray") c.fill = Fill::Gray;
    else throw LayoutError(lineNo, "unknown fill " + t.value);
  } else if (k == "op") {
    if (t.value == "sum") c.aggregate = Aggregate::Sum;
    else if (t.value == "count") c.aggregate = Aggregate::Count;
    else throw LayoutError(lineNo, "unknown function " + t.value);
  } else {
    throw LayoutError(lineNo, "unknown setting " + k);
  }
}

}  // namespace

ReportLayout ParseLayout(std::string_view text, const ResourceTable& resources) {
  ReportLayout layout;
  bool haveReport = false;
  ForEachLine(text, [&](const std::vector<Token>& tokens, int lineNo) {
    const Token& head = tokens[0];
    // Every line starts with two bare words, the kind and the name.
    if (!head.key.empty() || tokens.size() < 2 || !tokens[1].key.empty())
      throw LayoutError(lineNo, "a line starts with a kind and a name");
    const std::u16string name = FromUtf8(tokens[1].value);
    if (head.value == "report") {
      if (haveReport) throw LayoutError(lineNo, "a second report line");
      haveReport = true;
      layout.name = name;
      for (size_t i = 2; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (FontOption(layout.font, t, resources, lineNo)) continue;
        if (t.key == "caption") layout.caption = Value(t, resources, lineNo);
        else if (t.key == "paper") {
          // Only A4 is accepted, and it changes nothing; the paper size comes from the
          // orientation.
          if (t.value != "A4") throw LayoutError(lineNo, "unknown paper " + t.value);
        } else if (t.key == "orientation") {
          const bool landscape = t.value == "landscape";
          if (!landscape && t.value != "portrait") throw LayoutError(lineNo, "unknown orientation " + t.value);
          layout.orientation = landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
          // A4 in twips, 210 by 297 millimetres, with width and height swapped for landscape.
          layout.paperWidth = landscape ? 16838 : 11906;
          layout.paperHeight = landscape ? 11906 : 16838;
        } else if (t.key == "margins") {
          int m[4];
          size_t start = 0;
          for (int j = 0; j < 4; ++j) {
            size_t comma = t.value.find(',', start);
            // Exactly four numbers: a comma must follow each of the first three and none the
            // fourth. "1,2,3" fails at the third, "1,2,3,4,5" at the fourth; for the last number,
            // substr with npos takes the rest of the text.
            if ((j < 3) == (comma == std::string::npos)) throw LayoutError(lineNo, "margins are four numbers");
            m[j] = ToInt(t.value.substr(start, comma - start), lineNo);
            start = comma + 1;
          }
          layout.marginLeft = m[0], layout.marginTop = m[1], layout.marginRight = m[2], layout.marginBottom = m[3];
        } else {
          throw LayoutError(lineNo, "unknown report setting " + (t.key.empty() ? t.value : t.key));
        }
      }
      return;
    }
    if (!haveReport) throw LayoutError(lineNo, "the first line is the report line");
    if (head.value == "section") {
      // A section line naming a section read before continues it: its settings replace those given.
      SectionLayout* existing = nullptr;
      for (auto& earlier : layout.sections)
        if (earlier.name == name) existing = &earlier;
      // A continued section starts from a copy of its earlier settings, so only those given change
      // and its kind is already known; flags such as keeptogether can be set here but never
      // cleared.
      SectionLayout s = existing ? *existing : SectionLayout();
      s.name = name;
      bool haveKind = existing != nullptr;
      for (size_t i = 2; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.key == "kind") s.kind = KindOf(t.value, lineNo), haveKind = true;
        else if (t.key == "height") s.height = ToInt(t.value, lineNo);
        else if (t.key == "group") s.groupBy = SplitList(FromUtf8(t.value));
        else if (t.key == "pagebreak" && t.value == "before") s.pageBreakBefore = true;
        else if (t.key == "pagebreak" && t.value == "after") s.pageBreakAfter = true;
        else if (t.key.empty() && t.value == "keeptogether") s.keepTogether = true;
        else throw LayoutError(lineNo, "unknown section setting " + (t.key.empty() ? t.value : t.key));
      }
      if (!haveKind) throw LayoutError(lineNo, "a section needs its kind");
      // The checks apply to the merged settings, so a continuation is held to the same rules as a
      // first line.
      if (s.height < 0 || s.height > 1000000) throw LayoutError(lineNo, "section height out of range");
      if (s.kind == SectionKind::GroupHeader && s.groupBy.empty()) throw LayoutError(lineNo, "a group header needs group=");
      if (existing) {
        // Later controls go to the end of the section continued: it becomes the last one read.
        const size_t at = static_cast<size_t>(existing - layout.sections.data());
        // After the erase, an index equal to the new size means the section was the last one.
        // Otherwise the whole parse throws, so the erased section is never lost in a returned
        // layout.
        layout.sections.erase(layout.sections.begin() + static_cast<std::ptrdiff_t>(at));
        if (at != layout.sections.size()) throw LayoutError(lineNo, "only the last section read can be continued");
      }
      layout.sections.push_back(std::move(s));
      return;
    }
    static const std::pair<const char*, ControlKind> kinds[] = {
        {"label", ControlKind::Label}, {"textbox", ControlKind::TextBox}, {"function", ControlKind::Function},
        {"line", ControlKind::Line},   {"shape", ControlKind::Shape},     {"image", ControlKind::Image}};
    for (const auto& [word, kind] : kinds) {
      if (head.value != word) continue;
      if (layout.sections.empty()) throw LayoutError(lineNo, "a control outside a section");
      ControlLayout c;
      c.kind = kind;
      c.name = name;
      // A control starts from the report's font. The report line is always the first, so this is
      // its final font.
      c.font = layout.font;
      for (size_t i = 2; i < tokens.size(); ++i) ControlOption(c, tokens[i], resources, lineNo);
      // Text boxes and functions show a column's value, so they need field=; labels, lines, shapes
      // and images do not.
      if ((kind == ControlKind::TextBox || kind == ControlKind::Function) && c.field.empty())
        throw LayoutError(lineNo, "a text box needs field=");
      // Sizes may not be negative, while positions may be, within a million twips either way.
      if (c.width < 0 || c.height < 0 || c.width > 1000000 || c.height > 1000000 || c.left < -1000000 ||
          c.left > 1000000 || c.top < -1000000 || c.top > 1000000)
        throw LayoutError(lineNo, "size out of range");
      layout.sections.back().controls.push_back(std::move(c));
      return;
    }
    throw LayoutError(lineNo, "unknown kind " + head.value);
  });
  if (!haveReport) throw LayoutError(0, "no report line");
  return layout;
}

ResourceTable ParseResources(std::string_view text) {
  ResourceTable table;
  ForEachLine(text, [&](const std::vector<Token>& tokens, int lineNo) {
    // Each line is exactly the bare word text and one key=value token; a name given twice keeps
    // its later value.
    if (tokens.size() != 2 || tokens[0].value != "text" || !tokens[0].key.empty() || tokens[1].key.empty())
      throw LayoutError(lineNo, "a resource line is text NAME=\"…\"");
    table[FromUtf8(tokens[1].key)] = FromUtf8(tokens[1].value);
  });
  return table;
}

}  // namespace pelmar::report
