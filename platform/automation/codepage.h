#pragma once
// The system's ANSI code page: Windows-1252. Every ANSI conversion of the project goes through here.
#include <string>
#include <string_view>

namespace pelmar {

// Narrows UTF-16 to Windows-1252; a character the code page cannot hold becomes "?".
std::string ToAnsi(std::u16string_view text);
// Widens Windows-1252 bytes to UTF-16.
std::u16string FromAnsi(std::string_view bytes);
// True when every character of text survives a round trip through the code page.
bool FitsAnsi(std::u16string_view text);

}  // namespace pelmar
