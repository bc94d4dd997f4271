#pragma once
// modRegistryAccess: the toolkit's own registry routines, one text or one 32-bit number at a time,
// through the ANSI forms of the registry functions (texts travel in the system code page).
//
// Errors, raised with the routine's name as source:
//   &H80041771 "RegQueryValueEx failed!"  GetRegString, GetRegDWord
//   &H80041772 "RegSetValueEx failed!"    SetRegString, SetRegDWord
//   &H80041773 "RegCreateKeyEx failed!"   SetRegString, SetRegDWord
// A key that cannot be opened for reading is no error: GetRegString gives "", GetRegDWord 0.
#include <cstdint>

#include "platform/automation/ustring.h"

namespace pelmar::toolkit::modRegistryAccess {

// The value as text: at most 254 characters and the terminating zero fit; a longer value, a
// missing value or any other failure raises &H80041771.
BStr GetRegString(std::int32_t& rootKey, const BStr& keyPath, const BStr& valueName);
// The value as a 32-bit number (data shorter than 4 bytes fills the low bytes); -1 for a missing
// value; &H80041771 for data longer than 4 bytes or any other failure.
std::int32_t GetRegDWord(std::int32_t& rootKey, const BStr& keyPath, const BStr& valueName);
// Creates the key when missing and writes the text (REG_SZ: its ANSI bytes and a zero).
void SetRegString(std::int32_t& rootKey, const BStr& keyPath, const BStr& valueName, const BStr& value);
// Creates the key when missing and writes the number (REG_DWORD).
void SetRegDWord(std::int32_t& rootKey, const BStr& keyPath, const BStr& valueName, std::int32_t& value);

}  // namespace pelmar::toolkit::modRegistryAccess
