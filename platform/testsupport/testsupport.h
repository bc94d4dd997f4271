#pragma once
// Helpers shared by the project's tests.
#include <ostream>
#include <string>

#include "platform/automation/ustring.h"

namespace std {
// Readable UTF-16 in GoogleTest messages.
inline void PrintTo(const std::u16string& s, std::ostream* os) { *os << '"' << pelmar::ToUtf8(s) << '"'; }
}  // namespace std
