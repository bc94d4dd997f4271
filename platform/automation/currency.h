#pragma once
// The automation Currency: a 64-bit integer scaled by 10,000 (four decimals).
#include <compare>
#include <cstdint>

namespace pelmar {

struct Currency {
  std::int64_t scaled = 0;

  static constexpr std::int64_t kScale = 10000;
  static constexpr Currency FromScaled(std::int64_t v) { return Currency{v}; }
  // Rounds half to even at the fourth decimal; raises Overflow (6) outside the Currency range.
  static Currency FromDouble(double value);
  double ToDouble() const { return static_cast<double>(scaled) / kScale; }

  friend Currency operator+(Currency a, Currency b) { return Currency{a.scaled + b.scaled}; }
  friend Currency operator-(Currency a, Currency b) { return Currency{a.scaled - b.scaled}; }
  friend auto operator<=>(const Currency&, const Currency&) = default;
};

}  // namespace pelmar
