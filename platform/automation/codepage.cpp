/*
 * Converts between UTF-16 and Windows-1252 using a 256-entry table that iconv fills once, on first
 * use. Decoding indexes the table by byte value. Encoding looks the character up in the reverse
 * map, and ASCII skips the map when narrowing.
 */
#include "platform/automation/codepage.h"

#include <iconv.h>

#include <array>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace pelmar {
namespace {

struct Cp1252Table {
  std::array<char16_t, 256> decode{};
  std::unordered_map<char16_t, unsigned char> encode;

  Cp1252Table() {
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    // If construction throws here, the function-local static is not initialized, so the next call
    // to Table tries again.
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: CP1252 is not available");
    for (int b = 0; b < 256; ++b) {
      char in = static_cast<char>(b);
      char out[8] = {};
      char* inp = &in;
      char* outp = out;
      size_t inleft = 1, outleft = sizeof out;
      // Resets the conversion state before each byte so that no shift state carries over from one
      // byte to the next.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
      char16_t c;
      // Any result other than exactly one two-byte UTF-16 unit is treated as an undefined byte.
      if (r == static_cast<size_t>(-1) || outleft != sizeof out - 2) {
        // The five bytes Windows-1252 leaves undefined map to the C1 controls of the same value,
        // as the Windows conversion functions do.
        c = static_cast<char16_t>(b);
      } else {
        // Joins the little-endian byte pair into one code unit.
        c = static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
      }
      decode[b] = c;
      // emplace keeps the first entry for a character. If two bytes decode to the same character,
      // it encodes to the lower byte.
      encode.emplace(c, static_cast<unsigned char>(b));
    }
    iconv_close(cd);
  }
};

const Cp1252Table& Table() {
  static const Cp1252Table table;
  return table;
}

}  // namespace

std::string ToAnsi(std::u16string_view text) {
  const auto& t = Table();
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    // Windows-1252 keeps ASCII as it is.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    auto it = t.encode.find(c);
    // Each UTF-16 unit the map lacks becomes one '?', so a surrogate pair narrows to two.
    out.push_back(it == t.encode.end() ? '?' : static_cast<char>(it->second));
  }
  return out;
}

std::u16string FromAnsi(std::string_view bytes) {
  const auto& t = Table();
  std::u16string out;
  out.reserve(bytes.size());
  for (char b : bytes) out.push_back(t.decode[static_cast<unsigned char>(b)]);
  return out;
}

bool FitsAnsi(std::u16string_view text) {
  const auto& t = Table();
  for (char16_t c : text)
    if (!t.encode.count(c)) return false;
  return true;
}

}  // namespace pelmar
