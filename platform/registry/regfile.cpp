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
constexpr RootName kRoots[] = {
    {u"HKEY_LOCAL_MACHINE", Root::LocalMachine}, {u"HKLM", Root::LocalMachine},
    {u"HKEY_CLASSES_ROOT", Root::ClassesRoot},   {u"HKCR", Root::ClassesRoot},
    {u"HKEY_CURRENT_USER", Root::CurrentUser},   {u"HKCU", Root::CurrentUser},
    {u"HKEY_USERS", Root::Users},                {u"HKU", Root::Users},
};

struct KeyOp {
  Root root;
  std::u16string path;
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

// A quoted text from pos (at the opening quote); pos moves past the closing quote.
std::u16string ParseQuoted(std::u16string_view line, size_t& pos) {
  std::u16string out;
  for (++pos; pos < line.size(); ++pos) {
    char16_t c = line[pos];
    if (c == u'"') {
      ++pos;
      return out;
    }
    if (c == u'\\' && pos + 1 < line.size()) c = line[++pos];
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

Bytes ParseHexBytes(std::u16string_view text) {
  Bytes out;
  for (auto& item : SplitText(text, u",")) {
    std::u16string_view t = Trim(item);
    if (t.empty() && out.empty() && Trim(text).empty()) break;
    if (t.size() != 2 || HexDigit(t[0]) < 0 || HexDigit(t[1]) < 0)
      throw ParseError{"bad hex byte \"" + ToUtf8(t) + "\""};
    out.push_back(static_cast<std::uint8_t>(HexDigit(t[0]) * 16 + HexDigit(t[1])));
  }
  return out;
}

std::optional<Value> ParseData(std::u16string_view data, bool ansi) {
  data = Trim(data);
  if (data == u"-") return std::nullopt;
  if (!data.empty() && data.front() == u'"') {
    size_t pos = 0;
    std::u16string text = ParseQuoted(data, pos);
    if (!Trim(data.substr(pos)).empty()) throw ParseError{"text after the closing quote"};
    return Value{ValueType::String, StringBytes(text)};
  }
  if (StartsWithNoCase(data, u"dword:")) {
    std::u16string_view digits = Trim(data.substr(6));
    if (digits.empty() || digits.size() > 8) throw ParseError{"bad dword"};
    std::uint32_t n = 0;
    for (char16_t c : digits) {
      int d = HexDigit(c);
      if (d < 0) throw ParseError{"bad dword"};
      n = n * 16 + static_cast<std::uint32_t>(d);
    }
    return Value{ValueType::DWord, DWordBytes(n)};
  }
  if (StartsWithNoCase(data, u"hex:")) return Value{ValueType::Binary, ParseHexBytes(data.substr(4))};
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
    Bytes bytes = ParseHexBytes(data.substr(close + 2));
    auto vt = static_cast<ValueType>(type);
    if (ansi && (vt == ValueType::ExpandString || vt == ValueType::MultiString)) {
      Bytes wide = StringBytes(FromAnsi(std::string(bytes.begin(), bytes.end())));
      wide.resize(wide.size() - 2);
      bytes = std::move(wide);
    }
    return Value{vt, std::move(bytes)};
  }
  throw ParseError{"unknown value data \"" + ToUtf8(data.substr(0, 20)) + "\""};
}

std::vector<Op> Parse(std::u16string_view text, int& errorLine) {
  std::vector<std::u16string> lines = SplitText(text, u"\n");
  std::vector<Op> ops;
  std::optional<KeyOp> key;
  bool sawHeader = false;
  bool ansi = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    errorLine = static_cast<int>(i) + 1;
    std::u16string line(Trim(lines[i]));
    if (line.empty() || line.front() == u';') continue;
    if (!sawHeader) {
      if (line == u"Windows Registry Editor Version 5.00") {
        ansi = false;
      } else if (line == u"REGEDIT4") {
        ansi = true;
      } else {
        throw ParseError{"the file does not start with a registry editor header"};
      }
      sawHeader = true;
      continue;
    }
    if (line.front() == u'[') {
      if (line.back() != u']') throw ParseError{"key line without closing bracket"};
      KeyOp k = ParseKey(std::u16string_view(line).substr(1, line.size() - 2));
      ops.push_back(k);
      key = k.remove ? std::nullopt : std::optional<KeyOp>(k);
      continue;
    }
    // A value line; hex data may go on over lines ending in "\".
    if (line == u"\\") throw ParseError{"a line continuation without a value before it"};
    while (line.back() == u'\\' && i + 1 < lines.size()) {
      line.pop_back();
      line += Trim(lines[++i]);
      if (line.empty()) throw ParseError{"a line continuation without a value before it"};
    }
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
    std::u16string_view rest = Trim(std::u16string_view(line).substr(pos));
    if (rest.empty() || rest.front() != u'=') throw ParseError{"missing \"=\" after the value name"};
    ops.push_back(ValueOp{key->root, key->path, std::move(name), ParseData(rest.substr(1), ansi)});
  }
  if (!sawHeader) throw ParseError{"the file is empty"};
  return ops;
}

}  // namespace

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

void AppendEscaped(std::u16string& out, std::u16string_view text) {
  out.push_back(u'"');
  for (char16_t c : text) {
    if (c == u'\\' || c == u'"') out.push_back(u'\\');
    out.push_back(c);
  }
  out.push_back(u'"');
}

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
      std::snprintf(buf, sizeof buf, "dword:%08x", v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<unsigned>(v.data[3]) << 24));
      out += FromUtf8(buf);
    } else {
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
