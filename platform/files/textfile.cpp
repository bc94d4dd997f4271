/*
 * Reads and writes whole files as bytes, converting text on the way: UTF-16LE with an optional FF
 * FE mark, or ANSI through the code page with or without LF to CR LF. Reads pass through OpenFile
 * and writes through OpenForWriting, which gives a created file mode 0600 and O_CLOEXEC. Their
 * failures end in RaiseFileError, which maps errno to error 53, 76 or 75 with the path as the
 * source. The create-only helpers use O_EXCL, so a name is claimed in one step.
 */
#include "platform/files/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/automation/codepage.h"
#include "platform/automation/error.h"
#include "platform/automation/guid.h"
#include "platform/automation/ustring.h"

namespace pelmar::files {
namespace fs = std::filesystem;

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// ENOENT is split by the folder. Reading /data/a.txt with /data present gives 53, and with /data
// missing gives 76; a write never gives 53. Any other errno, including the EIO passed for short
// reads and writes, gives 75.
[[noreturn]] void RaiseFileError(const fs::path& file, int err, bool reading) {
  std::u16string source = FromUtf8(file.string());
  if (err == ENOENT) {
    std::error_code ec;
    if (reading && fs::is_directory(file.parent_path(), ec)) ThrowHr(VbErrorHr(53), u"File not found", source);
    ThrowHr(VbErrorHr(76), u"Path not found", source);
  }
  ThrowHr(VbErrorHr(75), u"Path/File access error", source);
}

File OpenFile(const fs::path& file, const char* mode, bool reading) {
  std::FILE* f = std::fopen(file.c_str(), mode);
  if (!f) RaiseFileError(file, errno, reading);
  return File(f);
}

// Opens a file to write ("wb" replaces, "ab" appends); a file it creates is owner-only (0600)
// whatever the file-creation mask.
File OpenForWriting(const fs::path& file, bool append) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600);
  if (fd < 0) RaiseFileError(file, errno, false);
  std::FILE* f = ::fdopen(fd, append ? "ab" : "wb");
  if (!f) {
    // errno is saved before close, which may change it.
    const int err = errno;
    ::close(fd);
    RaiseFileError(file, err, false);
  }
  return File(f);
}

std::string ReadAll(const fs::path& file) {
  File f = OpenFile(file, "rb", true);
  std::string bytes;
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.append(buffer, n);
  // A zero count from fread means either end of file or an error; ferror tells them apart, and a
  // read error raises 75 through EIO.
  if (std::ferror(f.get())) RaiseFileError(file, EIO, true);
  return bytes;
}

void WriteAll(const fs::path& file, std::string_view bytes, bool append) {
  File f = OpenForWriting(file, append);
  // The flush makes a write failure show here, because the result of the fclose run by FileCloser
  // is ignored.
  if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size() || std::fflush(f.get()) != 0)
    RaiseFileError(file, EIO, false);
}

}  // namespace

std::u16string ReadUnicodeText(const fs::path& file) {
  std::string bytes = ReadAll(file);
  size_t start = 0;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
    start = 2;
  std::u16string text;
  text.reserve((bytes.size() - start) / 2);
  // Pairs are taken low byte first. With bytes FF FE 41 00 42 the mark is skipped, 41 00 gives
  // 'A', and the lone 42 is dropped because i + 1 is then not below the size.
  for (size_t i = start; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return text;
}

void WriteUnicodeText(const fs::path& file, std::u16string_view text, ByteOrderMark bom) {
  if constexpr (std::endian::native == std::endian::little) {
    // The text's code units in memory are already its UTF-16LE bytes: written as they stand.
    File f = OpenForWriting(file, false);
    // The && chain stops at the first short write; when no mark is wanted, the first operand is
    // true without writing anything.
    const bool written = (bom != ByteOrderMark::With || std::fwrite("\xFF\xFE", 1, 2, f.get()) == 2) &&
                         std::fwrite(text.data(), sizeof(char16_t), text.size(), f.get()) == text.size() &&
                         std::fflush(f.get()) == 0;
    if (!written) RaiseFileError(file, EIO, false);
    return;
  }
  std::string bytes;
  bytes.reserve(text.size() * 2 + 2);
  if (bom == ByteOrderMark::With) bytes.append("\xFF\xFE", 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  WriteAll(file, bytes, false);
}

std::u16string ReadAnsiText(const fs::path& file) { return FromAnsi(ReadAll(file)); }

void WriteAnsiText(const fs::path& file, std::u16string_view text, bool append) {
  std::string narrow = ToAnsi(text);
  std::string bytes;
  bytes.reserve(narrow.size() + narrow.size() / 16);
  for (char c : narrow) {
    // A CR is added before each LF whatever precedes it, so text already holding CR LF is stored
    // as CR CR LF.
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  WriteAll(file, bytes, append);
}

void WriteAnsiBinary(const fs::path& file, std::u16string_view text, bool append) {
  WriteAll(file, ToAnsi(text), append);
}

void WriteBytes(const fs::path& file, std::string_view bytes, bool append) { WriteAll(file, bytes, append); }

bool PrepareOwnerOnlyFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st {};
  // The mode is read from the open descriptor. It is changed only when group or other bits are set
  // and the file belongs to the effective user. The fchmod result is not checked, so true says
  // only that the file could be opened.
  if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) ::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

bool CreateNewFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    RaiseFileError(file, errno, false);
  }
  ::close(fd);
  return true;
}

fs::path CreateUniqueFile(const fs::path& folder, std::string_view prefix, std::string_view suffix) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int attempt = 0; attempt < 64; ++attempt) {
    unsigned char random[8];
    SystemRandomBytes(random, sizeof random);
    std::string token;
    // Each random byte picks one of 36 characters by its remainder: byte 37 gives '1', and byte
    // 200 gives 'K'.
    for (unsigned char b : random) token.push_back(kDigits[b % 36]);
    fs::path file = folder / (std::string(prefix) + token + std::string(suffix));
    if (CreateNewFile(file)) return file;
  }
  // Reached only after 64 names in a row already existed, and EEXIST maps to 75. A missing folder
  // instead raises 76 from the first CreateNewFile.
  RaiseFileError(folder / std::string(prefix), EEXIST, false);
}

}  // namespace pelmar::files
