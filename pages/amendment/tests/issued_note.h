#pragma once
// A cover note issued on the cover-note screen, as the insurer-server stand-in's
// "UlvoGIUWR.CoverNote.Read" answers it: the main road's note A-000501 (pages/covernote/tests
// issue_road), kept in tests/golden/issued_note_read.txt one field a line (a backslash, CR, LF and
// the item separator U+FFFD written "\\", "\r", "\n" and "\i"). The end-to-end test issues the note
// again and holds the stand-in's answer to this file (PELMAR_UPDATE_GOLDEN=1 writes it anew), so the
// unit tests' transfer and extension documents are what the server really sends.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::amendment::test {

inline std::filesystem::path IssuedNoteFile() {
  return std::filesystem::path(AMENDMENT_GOLDEN_DIR) / "issued_note_read.txt";
}

inline std::string EncodeIssuedNote(const std::vector<BStr>& fields) {
  std::string out;
  for (const BStr& field : fields) {
    std::u16string line;
    for (char16_t c : field) {
      switch (c) {
        case u'\\': line += u"\\\\"; break;
        case u'\r': line += u"\\r"; break;
        case u'\n': line += u"\\n"; break;
        case u'\uFFFD': line += u"\\i"; break;
        default: line += c;
      }
    }
    out += ToUtf8(line) + "\n";
  }
  return out;
}

inline std::vector<BStr> DecodeIssuedNote(const std::string& text) {
  std::vector<BStr> fields;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::u16string raw = FromUtf8(line), field;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != u'\\' || i + 1 == raw.size()) {
        field += raw[i];
        continue;
      }
      char16_t e = raw[++i];
      field += e == u'r' ? u'\r' : e == u'n' ? u'\n' : e == u'i' ? u'\uFFFD' : e;
    }
    fields.push_back(field);
  }
  return fields;
}

// The note's fields as the stand-in answered them (empty when the file is missing).
inline std::vector<BStr> IssuedNoteRead() {
  std::ifstream in(IssuedNoteFile(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return DecodeIssuedNote(text.str());
}

}  // namespace pelmar::amendment::test
