#pragma once
// The legacy runtime helpers' checked road from a number read from outside to a whole number.
#include <cstdint>
#include <optional>

namespace pelmar::vb {

// A number from outside (a request, a reply, a system parameter) taken as a whole number: its
// whole part, as the legacy code's cast took it. nullopt when no Long holds it (out of range, not a
// number): a failure the caller answers as bad input, never a cast the value does not fit.
std::optional<std::int32_t> WholeNumber(double value);

}  // namespace pelmar::vb
