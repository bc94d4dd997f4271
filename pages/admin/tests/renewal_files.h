#pragma once
// Renewal data files for tests: "MTRNPOL.TXT" lines put together field by field at the fixed
// positions of the agency's layout, "MTRNEXT.TXT" lines, and the RenewalRecord they should give.
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/automation/ustring.h"
#include "platform/files/machine.h"

namespace pelmar::admin::test {

// A renewal record: the values by their position (1-based) in the line; the fields of the
// RenewalRecord they give are written beside them.
struct PolicyLine {
  std::u16string key, name, addressA, addressB, postcode, first20, engine, premium, addressLines[4], last9;
};

inline void Put(std::u16string& line, std::size_t position, std::u16string_view value) {
  line.replace(position - 1, value.size(), value);
}

inline std::u16string Header(std::u16string_view agentCode, std::u16string_view count) {
  std::u16string line(56, u' ');
  Put(line, 1, u"MTRNPOL HEADER");
  Put(line, 28, agentCode);
  Put(line, 52, count);
  return line + u"\r\n";
}

inline std::u16string Line(const PolicyLine& p) {
  std::u16string line(718, u' ');
  Put(line, 1, p.key);        // field 1
  Put(line, 16, p.name);      // field 2
  Put(line, 56, p.addressA);  // field 3, first part
  Put(line, 96, p.addressB);  // field 3, second part
  Put(line, 136, p.postcode); // field 4
  Put(line, 141, p.first20);  // field 5
  Put(line, 235, p.engine);   // field 17
  for (int i = 0; i < 4; ++i) Put(line, 286 + 40 * i, p.addressLines[i]);  // field 43
  Put(line, 694, p.premium);  // field 12
  Put(line, 710, p.last9);    // field 15
  return line;
}

// The RenewalRecord the line should give, with the four extension lists.
inline std::u16string Expected(const PolicyLine& p, const std::array<std::u16string, 4>& lists = {}) {
  std::vector<std::u16string> f(48);
  f[1] = p.key;
  f[2] = p.name;
  f[3] = p.addressA + u" " + p.addressB;
  f[4] = p.postcode;
  f[5] = p.first20;
  f[17] = p.engine;
  f[12] = p.premium;
  f[15] = p.last9;
  f[43] = p.addressLines[0];
  for (int i = 1; i < 4; ++i)
    if (!p.addressLines[i].empty()) f[43] += u"\uFFFD" + p.addressLines[i];
  for (int i = 0; i < 4; ++i) f[44 + i] = lists[i];
  return JoinText(f, u"\uFFFE");
}

inline std::u16string PolicyRecords(const std::vector<PolicyLine>& lines) {
  std::u16string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? u"\r\n" : u"") + Line(lines[i]);
  return text;
}

// An extension line: key, then the four values at 31, 41, 50 and 56.
inline std::u16string Extension(std::u16string_view key, std::u16string_view a, std::u16string_view b,
                                std::u16string_view c, std::u16string_view d) {
  std::u16string line(63, u' ');
  Put(line, 1, key);
  Put(line, 16, u"IGNORED");
  Put(line, 31, a);
  Put(line, 41, b);
  Put(line, 50, c);
  Put(line, 56, d);
  return line;
}

inline std::u16string Extensions(const std::vector<std::u16string>& lines) {
  std::u16string text = u"MTRNEXT HEADER 0000000\r\n";  // 24 characters with the line end
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? u"\r\n" : u"") + lines[i];
  return text;
}

inline void WriteFile(std::u16string_view windowsPath, std::u16string_view text) {
  std::filesystem::path local = files::ToLocalPath(windowsPath);
  std::filesystem::create_directories(local.parent_path());
  std::ofstream out(local, std::ios::binary);
  for (char16_t c : text) out.put(static_cast<char>(c));
}

inline std::string ReadFile(std::u16string_view windowsPath) {
  std::ifstream in(files::ToLocalPath(windowsPath), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace pelmar::admin::test
