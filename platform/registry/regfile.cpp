/*
 * Reads and writes registry editor files. DecodeRegFile turns bytes into UTF-16 text. Parse
 * detects the header (REGEDIT, REGEDIT4 or Version 5.00) and turns the lines into key and value
 * operations; it throws ParseError, with the line number kept through LineReader. ImportRegText
 * applies the operations to a Store only after the whole text has parsed, so a syntax error writes
 * nothing. ExportRegText visits a tree and writes Version 5 sections, choosing the quoted, dword
 * or hex form so that importing the output again gives the same bytes.
 */
#include "platform/registry/regfile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <variant>

#include "platform/automation/codepage.h"
#include "platform/automation/ustring.h"

namespace pelmar::registry {

namespace {

struct RootName {
  std::u16string_view name;
  Root root;
};
// Long and short names, matched without regard to case by RootOfName. Export writes only the long
// names.
constexpr RootName kRoots[] = {
    {u"HKEY_LOCAL_MACHINE", Root::LocalMachine}, {u"HKLM", Root::LocalMachine},
    {u"HKEY_CLASSES_ROOT", Root::ClassesRoot},   {u"HKCR", Root::ClassesRoot},
    {u"HKEY_CURRENT_USER", Root::CurrentUser},   {u"HKCU", Root::CurrentUser},
    {u"HKEY_USERS", Root::Users},                {u"HKU", Root::Users},
};

struct KeyOp {
  Root root;
  std::u16string path;
  // True for a "[-...]" line, which deletes the key instead of creating it.
  bool remove;
};
struct ValueOp {
  Root root;
  std::u16string path;
  std::u16string name;
  std::optional<Value> value;  // nullopt: delete
};
using Op = std::variant<KeyOp, ValueOp>;

struct ParseError {
  std::string message;
};

// Strips leading blanks and tabs; trailing carriage returns are stripped as well.
std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r')) s.remove_suffix(1);
  return s;
}

bool StartsWithNoCase(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// "[HKEY_...\path]" without the brackets.
KeyOp ParseKey(std::u16string_view inner) {
  bool remove = !inner.empty() && inner.front() == u'-';
  if (remove) inner.remove_prefix(1);
  std::u16string_view rootName = inner.substr(0, inner.find(u'\\'));
  auto root = RootOfName(rootName);
  if (!root) throw ParseError{"unknown root key \"" + ToUtf8(rootName) + "\""};
  std::u16string_view path = inner.substr(rootName.size());
  switch (CheckKeyPath(path)) {
    case KeyPathCheck::Ok: break;
    case KeyPathCheck::TooDeep:
      throw ParseError{"the key path is deeper than " + std::to_string(kMaxKeyDepth) + " levels"};
    case KeyPathCheck::NameTooLong:
      throw ParseError{"a key name is longer than " + std::to_string(kMaxKeyNameLength) + " characters"};
  }
  return {*root, std::u16string(path), remove};
}

// A quoted text from pos (at the opening quote); pos moves past the closing quote. Only "\\" and
// "\"" are escapes: any other backslash makes the line malformed rather than change the text.
std::u16string ParseQuoted(std::u16string_view line, size_t& pos) {
  std::u16string out;
  for (++pos; pos < line.size(); ++pos) {
    char16_t c = line[pos];
    if (c == u'"') {
      ++pos;
      return out;
    }
    if (c == u'\\') {
      if (pos + 1 >= line.size()) break;
      c = line[++pos];
      if (c != u'\\' && c != u'"') throw ParseError{"an unknown escape \"\\" + ToUtf8(std::u16string(1, c)) + "\" in a quoted text"};
    }
    out.push_back(c);
  }
  throw ParseError{"missing closing quote"};
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// What may follow the data of a value line: nothing, or blanks and a ";" comment.
bool OnlyCommentLeft(std::u16string_view rest) {
  rest = Trim(rest);
  return rest.empty() || rest.front() == u';';
}

// The lines of a text: CR LF, LF and a lone CR all end a line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n' && text[i] != u'\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// A line that carries nothing: blank, or a comment starting with ";" or "#".
bool IsEmptyOrComment(std::u16string_view trimmed) {
  return trimmed.empty() || trimmed.front() == u';' || trimmed.front() == u'#';
}

// The lines of the file with the one being read; hex data may go on over the lines that follow.
struct LineReader {
  std::vector<std::u16string_view> lines;
  size_t index = 0;
  int& errorLine;

  void At(size_t i) { errorLine = static_cast<int>(i) + 1; }
};

// Comma-separated hex bytes. A segment ends at the end of the line, at a ";" comment, or at "\",
// where the data goes on with the next line that is not blank or a comment (the end of the file
// ends it too). A trailing comma ends the data; a continuation must follow a comma (or stand
// right after the type).
Bytes ParseHexBytes(std::u16string_view text, LineReader& reader) {
  Bytes out;
  bool afterComma = true;  // at the start, or after a comma: a byte or the end may follow
  for (;;) {
    size_t pos = 0;
    bool continued = false;
    for (;;) {
      while (pos < text.size() && IsBlank(text[pos])) ++pos;
      if (pos >= text.size() || text[pos] == u';') break;
      if (text[pos] == u'\\') {
        if (!afterComma) throw ParseError{"a line continuation that does not follow a comma"};
        if (!OnlyCommentLeft(text.substr(pos + 1))) throw ParseError{"text after a line continuation"};
        continued = true;
        break;
      }
      if (!afterComma) throw ParseError{"a missing comma between hex bytes"};
      if (pos + 1 >= text.size() || HexDigit(text[pos]) < 0 || HexDigit(text[pos + 1]) < 0 ||
          (pos + 2 < text.size() && HexDigit(text[pos + 2]) >= 0))
        throw ParseError{"bad hex byte \"" + ToUtf8(text.substr(pos, 3)) + "\""};
      out.push_back(static_cast<std::uint8_t>(HexDigit(text[pos]) * 16 + HexDigit(text[pos + 1])));
      pos += 2;
      afterComma = false;
      while (pos < text.size() && IsBlank(text[pos])) ++pos;
      if (pos < text.size() && text[pos] == u',') {
        ++pos;
        afterComma = true;
      }
    }
    if (!continued) return out;
    // The next line that carries data, skipping blank and comment lines; the end of the file ends
    // the data.
    size_t next = reader.index + 1;
    while (next < reader.lines.size() && IsEmptyOrComment(Trim(reader.lines[next]))) ++next;
    if (next >= reader.lines.size()) {
      // Puts the reader on the last line so that the increment in Parse's loop ends it.
      reader.index = reader.lines.size() - 1;
      return out;
    }
    reader.index = next;
    reader.At(next);
    text = Trim(reader.lines[next]);
  }
}

// Text data of hex(1), hex(2) and hex(7) ends in its zero, as the registry editor stores it: odd
// data is completed to a whole unit and a missing closing zero is added.
void CloseText(Bytes& bytes) {
  if (bytes.size() % 2) bytes.push_back(0);
  if (bytes.size() < 2 || bytes[bytes.size() - 1] != 0 || bytes[bytes.size() - 2] != 0) {
    bytes.push_back(0);
    bytes.push_back(0);
  }
}

// Forms are tried in order: "-" (delete the value, returned as nullopt), a quoted text, dword:,
// hex:, and hex(n):.
std::optional<Value> ParseData(std::u16string_view data, bool ansi, LineReader& reader) {
  data = Trim(data);
  if (!data.empty() && data.front() == u'-' && OnlyCommentLeft(data.substr(1))) return std::nullopt;
  if (!data.empty() && data.front() == u'"') {
    size_t pos = 0;
    std::u16string text = ParseQuoted(data, pos);
    if (!OnlyCommentLeft(data.substr(pos))) throw ParseError{"text after the closing quote"};
    return Value{ValueType::String, StringBytes(text)};
  }
  // At most eight hex digits, so the value cannot overflow: "dword:ffffffff" gives 0xFFFFFFFF and
  // nine digits are rejected. A ";" comment may follow the digits.
  if (StartsWithNoCase(data, u"dword:")) {
    std::u16string_view digits = data.substr(6);
    const size_t end = digits.find(u';');
    if (end != std::u16string_view::npos) digits = digits.substr(0, end);
    digits = Trim(digits);
    if (digits.empty() || digits.size() > 8) throw ParseError{"bad dword"};
    std::uint32_t n = 0;
    for (char16_t c : digits) {
      int d = HexDigit(c);
      if (d < 0) throw ParseError{"bad dword"};
      n = n * 16 + static_cast<std::uint32_t>(d);
    }
    return Value{ValueType::DWord, DWordBytes(n)};
  }
  if (StartsWithNoCase(data, u"hex:")) return Value{ValueType::Binary, ParseHexBytes(data.substr(4), reader)};
  // n is up to eight hex digits and is cast to ValueType without checking it against the named
  // types.
  if (StartsWithNoCase(data, u"hex(")) {
    size_t close = data.find(u"):");
    if (close == std::u16string_view::npos) throw ParseError{"bad hex(n): form"};
    std::uint32_t type = 0;
    std::u16string_view digits = data.substr(4, close - 4);
    if (digits.empty() || digits.size() > 8) throw ParseError{"bad hex(n): type"};
    for (char16_t c : digits) {
      int d = HexDigit(c);
      if (d < 0) throw ParseError{"bad hex(n): type"};
      type = type * 16 + static_cast<std::uint32_t>(d);
    }
    Bytes bytes = ParseHexBytes(data.substr(close + 2), reader);
    auto vt = static_cast<ValueType>(type);
    // REGEDIT4 files store ANSI bytes for hex(2) and hex(7). These are widened, the last two bytes
    // of the widened data are dropped, and CloseText then makes sure the text ends in a zero unit.
    if (ansi && (vt == ValueType::ExpandString || vt == ValueType::MultiString)) {
      Bytes wide = StringBytes(FromAnsi(std::string(bytes.begin(), bytes.end())));
      wide.resize(wide.size() - 2);
      bytes = std::move(wide);
    }
    if (vt == ValueType::String || vt == ValueType::ExpandString || vt == ValueType::MultiString) CloseText(bytes);
    return Value{vt, std::move(bytes)};
  }
  throw ParseError{"unknown value data \"" + ToUtf8(data.substr(0, 20)) + "\""};
}

enum class Format { None, Win31, Regedit4, Version5 };

// A line of the Windows 3.1 form: "HKEY_CLASSES_ROOT\key = value" sets the key's default value;
// without "=" it creates the key.
void ParseWin31Line(std::u16string_view line, std::vector<Op>& ops) {
  constexpr std::u16string_view kRoot = u"HKEY_CLASSES_ROOT";
  if (!StartsWithNoCase(line, kRoot) ||
      (line.size() > kRoot.size() && line[kRoot.size()] != u'\\' && !IsBlank(line[kRoot.size()]) &&
       line[kRoot.size()] != u'='))
    throw ParseError{"a line that does not start with HKEY_CLASSES_ROOT"};
  const size_t equals = line.find(u'=');
  const KeyOp key = ParseKey(Trim(line.substr(0, equals)));
  ops.push_back(key);
  if (equals == std::u16string_view::npos) return;
  std::u16string_view value = line.substr(equals + 1);
  if (!value.empty() && value.front() == u' ') value.remove_prefix(1);
  ops.push_back(ValueOp{key.root, key.path, u"", Value{ValueType::String, StringBytes(value)}});
}

// The first line that is neither blank nor a comment must match a header exactly, including case.
// Each key line sets the key for the values after it; a removal key clears it, so a value that
// follows one is an error.
std::vector<Op> Parse(std::u16string_view text, int& errorLine) {
  LineReader reader{SplitLines(text), 0, errorLine};
  std::vector<Op> ops;
  std::optional<KeyOp> key;
  Format format = Format::None;
  for (; reader.index < reader.lines.size(); ++reader.index) {
    reader.At(reader.index);
    const std::u16string_view line = Trim(reader.lines[reader.index]);
    if (IsEmptyOrComment(line)) continue;
    if (format == Format::None) {
      if (line == u"Windows Registry Editor Version 5.00") {
        format = Format::Version5;
      } else if (line == u"REGEDIT4") {
        format = Format::Regedit4;
      } else if (line == u"REGEDIT") {
        format = Format::Win31;
      } else {
        throw ParseError{"the file does not start with a registry editor header"};
      }
      continue;
    }
    if (format == Format::Win31) {
      ParseWin31Line(line, ops);
      continue;
    }
    if (line.front() == u'[') {
      if (line.back() != u']') throw ParseError{"key line without closing bracket"};
      KeyOp k = ParseKey(line.substr(1, line.size() - 2));
      ops.push_back(k);
      key = k.remove ? std::nullopt : std::optional<KeyOp>(k);
      continue;
    }
    if (line.front() == u'\\') throw ParseError{"a line continuation without a value before it"};
    if (!key) throw ParseError{"a value outside a key section"};
    std::u16string name;
    size_t pos = 0;
    if (line.front() == u'@') {
      pos = 1;
    } else if (line.front() == u'"') {
      name = ParseQuoted(line, pos);
    } else {
      throw ParseError{"a line that is neither a key nor a value"};
    }
    std::u16string_view rest = Trim(line.substr(pos));
    if (rest.empty() || rest.front() != u'=') throw ParseError{"missing \"=\" after the value name"};
    // ParseData may move reader.index forward over hex continuation lines; the loop's increment
    // then steps past the last line it used.
    ops.push_back(ValueOp{key->root, key->path, std::move(name), ParseData(rest.substr(1), format == Format::Regedit4, reader)});
  }
  // A text with no header, even one holding only comments, is reported this way.
  if (format == Format::None) throw ParseError{"the file is empty"};
  return ops;
}

}  // namespace

// FF FE means little-endian UTF-16, and an odd trailing byte is dropped. EF BB BF means UTF-8.
// Anything else is read as ANSI through FromAnsi.
std::u16string DecodeRegFile(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return text;
  }
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return FromUtf8(bytes.substr(3));
  return FromAnsi(std::string(bytes));
}

namespace {

// Escapes only backslash and quote, the two escapes ParseQuoted accepts.
void AppendEscaped(std::u16string& out, std::u16string_view text) {
  out.push_back(u'"');
  for (char16_t c : text) {
    if (c == u'\\' || c == u'"') out.push_back(u'\\');
    out.push_back(c);
  }
  out.push_back(u'"');
}

// Lowercase, comma-separated and on one line: {0x0A, 0xFF} gives "0a,ff".
void AppendHex(std::u16string& out, const Bytes& data) {
  static const char16_t kDigits[] = u"0123456789abcdef";
  for (size_t i = 0; i < data.size(); ++i) {
    if (i) out.push_back(u',');
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 15]);
  }
}

std::u16string RootText(Root root) {
  switch (root) {
    case Root::ClassesRoot: return u"HKEY_CLASSES_ROOT";
    case Root::CurrentUser: return u"HKEY_CURRENT_USER";
    case Root::LocalMachine: return u"HKEY_LOCAL_MACHINE";
    case Root::Users: return u"HKEY_USERS";
  }
  return u"";
}

// One key's section: its line and its values.
void ExportSection(Root root, const std::u16string& path, const std::vector<NamedValue>& values, std::u16string& out) {
  // Each section starts with a blank line. An empty path gives the bare root, as in
  // "[HKEY_USERS]".
  out += u"\r\n[" + RootText(root) + (path.empty() ? u"" : u"\\" + path) + u"]\r\n";
  for (const auto& nv : values) {
    if (nv.name.empty()) out.push_back(u'@'); else AppendEscaped(out, nv.name);
    out.push_back(u'=');
    const Value& v = nv.value;
    std::u16string text = TextOfBytes(v.data);
    // A text that cannot stand on one line within quotes goes as hex(1), which reads back the same.
    if (v.type == ValueType::String && StringBytes(text) == v.data && text.find_first_of(u"\r\n") == std::u16string::npos) {
      AppendEscaped(out, text);
    } else if (v.type == ValueType::DWord && v.data.size() == 4) {
      char buf[16];
      // The bytes are little-endian: 78 56 34 12 gives "dword:12345678". A DWord of any other size
      // falls through to hex(4).
      std::snprintf(buf, sizeof buf, "dword:%08x", v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<unsigned>(v.data[3]) << 24));
      out += FromUtf8(buf);
    } else {
      // The type is written in lowercase hex, which matches how hex(n) is parsed.
      out += v.type == ValueType::Binary ? u"hex:" : u"hex(" + FromUtf8([&] {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(v.type));
        return std::string(buf);
      }()) + u"):";
      AppendHex(out, v.data);
    }
    out += u"\r\n";
  }
}

}  // namespace

std::optional<Root> RootOfName(std::u16string_view name) {
  for (const auto& r : kRoots)
    if (EqualsNoCase(name, r.name)) return r.root;
  return std::nullopt;
}

// Operations run in order. The first refused write stops with ok false, and earlier writes remain.
// NotFound on a delete is ignored. The counters rise even for the operation that fails;
// keysCreated counts every key line, whether or not the key existed, and valuesWritten also counts
// deletions.
ImportResult ImportRegText(Store& store, std::u16string_view text) {
  ImportResult result;
  std::vector<Op> ops;
  try {
    ops = Parse(text, result.line);
  } catch (const ParseError& e) {
    result.ok = false;
    result.message = e.message;
    return result;
  }
  // Zero on success, so a nonzero line appears only with a parse error.
  result.line = 0;
  for (const auto& op : ops) {
    Status s = Status::Ok;
    if (auto* k = std::get_if<KeyOp>(&op)) {
      if (k->remove) {
        s = store.DeleteKey(k->root, k->path);
        if (s == Status::NotFound) s = Status::Ok;
      } else {
        s = store.CreateKey(k->root, k->path);
        ++result.keysCreated;
      }
    } else {
      const auto& v = std::get<ValueOp>(op);
      if (v.value) {
        s = store.SetValue(v.root, v.path, v.name, v.value->type, v.value->data);
      } else {
        s = store.DeleteValue(v.root, v.path, v.name);
        if (s == Status::NotFound) s = Status::Ok;
      }
      ++result.valuesWritten;
    }
    if (s != Status::Ok) {
      result.ok = false;
      result.message = "the registry store refused a write (error " + std::to_string(static_cast<int>(s)) + ")";
      return result;
    }
  }
  return result;
}

ImportResult ImportRegFile(Store& store, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return ImportResult{false, 0, "cannot read " + file.string(), 0, 0};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ImportRegText(store, DecodeRegFile(bytes));
}

// The path is normalized by dropping empty segments, so "\A\\B\" becomes "A\B". Sections appear in
// the order VisitTree reports the keys.
std::u16string ExportRegText(Store& store, Root root, std::u16string_view path) {
  std::u16string out = u"Windows Registry Editor Version 5.00\r\n";
  std::u16string p;
  for (auto& part : SplitText(path, u"\\"))
    if (!part.empty()) p += (p.empty() ? u"" : u"\\") + part;
  store.VisitTree(root, p, [&](const std::u16string& path, const std::vector<NamedValue>& values) {
    ExportSection(root, path, values, out);
  });
  return out;
}

}  // namespace pelmar::registry
