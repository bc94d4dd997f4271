/*
 * Parses and prints 16-byte identifiers in the dashed hex text form, and makes random version-4
 * identifiers from the kernel's entropy source. Parse and ToString keep the bytes in text order,
 * so a parsed value prints back as the same digits in upper case and braces. Of wraps Parse for
 * constants and stops the process on a malformed one.
 */
#include "platform/automation/guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace pelmar {

static int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Only a 38-character text is checked for braces; after stripping them, any length but 36 is
// refused, so "{...}" with one digit missing fails here.
std::optional<Guid> Guid::Parse(std::u16string_view t) {
  if (t.size() == 38) {
    if (t.front() != u'{' || t.back() != u'}') return std::nullopt;
    t = t.substr(1, 36);
  }
  if (t.size() != 36) return std::nullopt;
  Guid g;
  int k = 0;
  for (size_t i = 0; i < 36;) {
    // Digit pairs start at 0, 9, 14, 19 and 24, so t[i + 1] never lands on a dash and the sixteen
    // pairs fill bytes 0 to 15 exactly.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (t[i] != u'-') return std::nullopt;
      ++i;
      continue;
    }
    // For example, "5a" gives 5 * 16 + 10 = 90.
    int hi = HexValue(t[i]), lo = HexValue(t[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    g.bytes[k++] = static_cast<std::uint8_t>(hi * 16 + lo);
    i += 2;
  }
  return g;
}

Guid Guid::Of(std::u16string_view text) {
  auto g = Parse(text);
  if (!g) {
    std::fprintf(stderr, "malformed identifier constant\n");
    std::abort();
  }
  return *g;
}

void SystemRandomBytes(void* buffer, std::size_t size) {
  auto* p = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    // The call may return fewer bytes than asked, so the loop advances by n; an interrupted call
    // is retried; any other failure is a std::runtime_error, not a ComError.
    ssize_t n = getrandom(p, size, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("the entropy source is not available");
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

Guid Guid::New() {
  Guid g;
  SystemRandomBytes(g.bytes.data(), g.bytes.size());
  // Byte 6 carries version 4 in its high half and byte 8 the variant bits 10; byte 6's high digit
  // is character 15 of the braced text.
  g.bytes[6] = static_cast<std::uint8_t>((g.bytes[6] & 0x0F) | 0x40);
  g.bytes[8] = static_cast<std::uint8_t>((g.bytes[8] & 0x3F) | 0x80);
  return g;
}

std::u16string Guid::ToString() const {
  static const char16_t* hex = u"0123456789ABCDEF";
  std::u16string s = u"{";
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back(u'-');
    s.push_back(hex[bytes[i] >> 4]);
    s.push_back(hex[bytes[i] & 15]);
  }
  s.push_back(u'}');
  return s;
}

// True only when all sixteen bytes are zero, as in a default-made Guid.
bool Guid::IsNull() const {
  for (auto b : bytes)
    if (b) return false;
  return true;
}

}  // namespace pelmar
