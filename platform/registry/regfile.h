#pragma once
// Registry files in the .reg text format, as Regedit imports and exports them:
//
//   Windows Registry Editor Version 5.00        (or REGEDIT4)
//   [HKEY_LOCAL_MACHINE\Software\Torvane\Ulvo\Pelmar]     creates the key
//   "Name"="text with \\ and \" escaped"                   text value (no other escapes)
//   @="text"                                               the default value
//   "Flag"=dword:00000001                                  32-bit number
//   "Key"=hex:02,a1,ff,\                                   binary (a line ending in ",\" goes on
//     03,04                                                  with the next one that carries data)
//   "Other"=hex(7):41,00,00,00                             any other type, raw bytes
//   "Old"=-                                                deletes a value
//   [-HKEY_LOCAL_MACHINE\Software\Old]                     deletes a key with all below it
//   ; comment, # comment                                   also "; ..." after a value's data
//
// The Windows 3.1 form, header "REGEDIT": "HKEY_CLASSES_ROOT\key = value" sets the key's default
// value (the text after "= " as it stands); a line without "=" creates the key.
//
// Lines end in CR LF, LF or CR. Roots: HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,
// HKEY_USERS (and HKLM, HKCR, HKCU, HKU). A file with a byte-order mark FF FE is UTF-16LE, with
// EF BB BF UTF-8; otherwise it is ANSI text of the system code page. In a REGEDIT4 file the raw
// bytes of hex(2) and hex(7) values are ANSI and are widened; in a version 5 file they are UTF-16LE
// as stored. Text data given as hex(1), hex(2) or hex(7) is stored with its closing zero (added
// when the file lacks it), as the registry editor stores it.
//
// The whole file is checked before anything is written: a file with an error changes nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/store.h"

namespace pelmar::registry {

struct ImportResult {
  bool ok = true;
  int line = 0;           // the line of the first error (1-based)
  std::string message;    // what is wrong there
  int keysCreated = 0;    // key sections applied
  int valuesWritten = 0;  // values written or deleted
};

// The root of a root key name ("HKEY_LOCAL_MACHINE", "HKLM", ...; case ignored).
std::optional<Root> RootOfName(std::u16string_view name);

// Imports the text of a registry file. Key paths beyond the registry's limits (kMaxKeyDepth
// levels, kMaxKeyNameLength characters a name) and malformed lines refuse the whole file.
ImportResult ImportRegText(Store& store, std::u16string_view text);
// The text of a registry file's bytes (see above for the encodings).
std::u16string DecodeRegFile(std::string_view bytes);
// Reads the file (see above for the encodings); a missing file gives ok = false, line 0.
ImportResult ImportRegFile(Store& store, const std::filesystem::path& file);

// The key and everything below it in the version 5 format (header, one section per key in
// creation order, values in write order). Text values are written as "..." when they end in their
// zero and hold no other zero nor a line break; numbers as dword:; everything else as hex: or
// hex(n):. What is exported imports back to the same values (a text without its closing zero comes
// back with it).
std::u16string ExportRegText(Store& store, Root root, std::u16string_view path);

}  // namespace pelmar::registry
