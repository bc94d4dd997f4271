/*
 * Serves text streams over Windows paths. A reading stream loads the whole file into text_ at open
 * and hands it out from the cursor at_. A writing stream keeps only its local path in file_ and
 * appends each line to the file. An empty file_ is what marks a reading stream, so each call
 * checks the stream's kind, and after Close every reading or writing call raises 54.
 */
#include "platform/files/text_stream.h"

#include <filesystem>
#include <system_error>

#include "platform/automation/error.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"

namespace pelmar::files {
namespace fs = std::filesystem;

bool FileExists(std::u16string_view windowsPath) {
  std::error_code ec;
  // An empty path is false without touching the disk, and the error_code overload turns a failed
  // check into false instead of a throw.
  return !windowsPath.empty() && fs::is_regular_file(ToLocalPath(windowsPath), ec);
}

TextStream::~TextStream() = default;

std::u16string TextStream::Read(long n) {
  if (!open_ || !file_.empty()) RaiseError(54);
  if (at_ >= text_.size()) RaiseError(62);
  if (n < 0) RaiseError(5);
  // With 10 characters and at_ at 7, Read(5) takes min(5, 3) = 3 and leaves at_ at 10.
  const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), text_.size() - at_);
  std::u16string part = text_.substr(at_, take);
  at_ += take;
  return part;
}

void TextStream::Skip(long n) {
  if (!open_ || !file_.empty()) RaiseError(54);
  if (n < 0) RaiseError(5);
  if (static_cast<std::size_t>(n) > text_.size() - at_) {
    // The cursor is put at the end before raising, so after a failed skip AtEndOfStream is true.
    at_ = text_.size();
    RaiseError(62);
  }
  at_ += static_cast<std::size_t>(n);
}

std::u16string TextStream::ReadAll() {
  if (!open_ || !file_.empty()) RaiseError(54);
  if (at_ >= text_.size()) RaiseError(62);
  std::u16string rest = text_.substr(at_);
  at_ = text_.size();
  return rest;
}

bool TextStream::AtEndOfStream() const {
  if (!open_ || !file_.empty()) RaiseError(54);
  return at_ >= text_.size();
}

void TextStream::WriteLine(std::u16string_view text) {
  if (!open_ || file_.empty()) RaiseError(54);
  std::u16string line(text);
  line += u"\r\n";
  WriteAnsiBinary(fs::path(file_), line, true);
}

void TextStream::Close() { open_ = false; }

std::unique_ptr<TextStream> OpenTextFileForReading(std::u16string_view windowsPath, bool create) {
  const fs::path local = ToLocalPath(windowsPath);
  std::error_code ec;
  if (create && !fs::exists(local, ec)) WriteAnsiBinary(local, u"", false);
  std::unique_ptr<TextStream> stream(new TextStream());
  stream->text_ = ReadAnsiText(local);
  return stream;
}

std::unique_ptr<TextStream> CreateTextFile(std::u16string_view windowsPath) {
  const fs::path local = ToLocalPath(windowsPath);
  WriteAnsiBinary(local, u"", false);
  std::unique_ptr<TextStream> stream(new TextStream());
  stream->file_ = local.string();
  return stream;
}

}  // namespace pelmar::files
