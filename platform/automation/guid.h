#pragma once
// Class and interface identifiers in the 38-character brace form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmar {

struct Guid {
  std::array<std::uint8_t, 16> bytes{};  // in text order

  // Parses the brace form (braces optional, hex digits in either case).
  static std::optional<Guid> Parse(std::u16string_view text);
  // Parses a constant; a malformed constant is a programming error and aborts.
  static Guid Of(std::u16string_view text);
  // A new random (version 4) identifier from the operating system's entropy source.
  static Guid New();
  // Upper-case brace form, 38 characters.
  std::u16string ToString() const;
  bool IsNull() const;

  friend auto operator<=>(const Guid&, const Guid&) = default;
};

// Fills buffer with bytes from the operating system's entropy source.
void SystemRandomBytes(void* buffer, std::size_t size);

}  // namespace pelmar
