#pragma once
// Text files as the Windows code wrote them: UTF-16LE ("Unicode") files with or without a
// byte-order mark, and ANSI files through the system code page with CR LF line ends.
// Paths are local paths (see ToLocalPath). Failures raise the legacy runtime's file errors:
// 53 "File not found" when reading a missing file, 76 "Path not found" when the folder is missing,
// 75 "Path/File access error" for any other failure.
#include <filesystem>
#include <string>
#include <string_view>

namespace pelmar::files {

enum class ByteOrderMark { With, Without };

// Reads a UTF-16LE file; a leading byte-order mark FF FE is dropped, an odd last byte is ignored.
std::u16string ReadUnicodeText(const std::filesystem::path& file);
// Writes (replaces) a UTF-16LE file, with or without the byte-order mark.
void WriteUnicodeText(const std::filesystem::path& file, std::u16string_view text, ByteOrderMark bom);

// Reads an ANSI file and widens it through the code page; line ends are kept as they are.
std::u16string ReadAnsiText(const std::filesystem::path& file);
// Narrows text through the code page ("?" for what it cannot hold) and writes it in text mode:
// every line feed is stored as CR LF, as a file opened in text mode on Windows stores it.
void WriteAnsiText(const std::filesystem::path& file, std::u16string_view text, bool append);
// Narrows text through the code page and writes the bytes as they are, as a file opened in binary
// mode stores them: no line-end conversion, control characters (NUL, ESC, form feeds) kept.
void WriteAnsiBinary(const std::filesystem::path& file, std::u16string_view text, bool append);

// Writes the bytes as they are (replacing the file, or appended to it).
void WriteBytes(const std::filesystem::path& file, std::string_view bytes, bool append);
// Every file the writers above create is owner-only (0600) whatever the file-creation mask; a file
// that exists keeps its mode.

// Makes a file owner-only before another library opens it by name (SQLite gives a database's
// journal, write-ahead log and index the mode of the database file): created empty when missing,
// an existing file of this user made owner-only. False when it cannot be opened or created.
bool PrepareOwnerOnlyFile(const std::filesystem::path& file);

// Creates the file only when no file of that name exists (one atomic step: two callers never both
// get it). True when this call created it (empty, owner read and write); false when it existed.
// Any other failure raises the file errors above.
bool CreateNewFile(const std::filesystem::path& file);
// Creates a new empty file in the folder whose name is prefix, a token of letters and digits
// drawn from the entropy source, and suffix, atomically as CreateNewFile does; returns its path.
std::filesystem::path CreateUniqueFile(const std::filesystem::path& folder, std::string_view prefix,
                                       std::string_view suffix);

}  // namespace pelmar::files
