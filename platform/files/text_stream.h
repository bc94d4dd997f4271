#pragma once
// The file-system object's text streams over Windows paths (mapped with ToLocalPath): ASCII text
// read with fixed-length reads and skips, and text written line by line with CR LF.
//
// Errors: 53 "File not found" for a missing file opened without create, 76 "Path not found" for a
// missing folder, 62 "Input past end of file" for a read or skip at or past the end, 75 for any
// other failure.
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/machine.h"

namespace pelmar::files {

bool FileExists(std::u16string_view windowsPath);
// FolderExists: platform/files/machine.h.

class TextStream {
 public:
  ~TextStream();
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;

  // Reading: up to n characters (fewer at the end); a read at the end raises 62.
  std::u16string Read(long n);
  // Reading: moves n characters on; past the end raises 62.
  void Skip(long n);
  bool AtEndOfStream() const;
  // Reading: the rest of the stream; at the end raises 62.
  std::u16string ReadAll();
  // Writing: the text and CR LF, on disk when the call returns.
  void WriteLine(std::u16string_view text);
  void Close();

 private:
  friend std::unique_ptr<TextStream> OpenTextFileForReading(std::u16string_view, bool);
  friend std::unique_ptr<TextStream> CreateTextFile(std::u16string_view);
  TextStream() = default;
  std::u16string text_;
  std::size_t at_ = 0;
  std::string file_;  // the local path written to; empty for a reading stream
  bool open_ = true;
};

// OpenTextFile for reading as ASCII; create makes a missing file empty first.
std::unique_ptr<TextStream> OpenTextFileForReading(std::u16string_view windowsPath, bool create);
// CreateTextFile: a new empty file, replacing an old one.
std::unique_ptr<TextStream> CreateTextFile(std::u16string_view windowsPath);

}  // namespace pelmar::files
