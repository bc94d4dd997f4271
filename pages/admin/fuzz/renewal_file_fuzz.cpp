// Fuzz target: the renewal data files as the download reads them. The input is two texts, the
// "MTRNPOL.TXT" and the "MTRNEXT.TXT" of a folder (0xFF ends the first). The header and every
// record are read until the end; a read fails only with 62 (past the end) or 13 (a count that is
// no number), every record read has 48 fields, and the extension values of each key are what a
// scan of the whole extension file gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "pages/admin/download/renewal_file.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/files/text_stream.h"
#include "platform/files/textfile.h"
#include "platform/testsupport/fuzz_input.h"

namespace {

using pelmar::BStr;
namespace renewal = pelmar::admin::renewal;

void Expect(bool condition) {
  if (!condition) std::abort();
}

long Failure(const std::exception& e) {
  const long n = pelmar::CaughtError(e).Number();
  Expect(n == 62 || n == 13);
  return n;
}

// The scan of the whole file for one key, as the stream reads it.
bool Rescan(const std::u16string& text, const BStr& key, std::array<std::vector<BStr>, 4>& lists) {
  std::size_t at = 0;
  auto skip = [&](std::size_t n) {
    if (n > text.size() - at) return false;
    at += n;
    return true;
  };
  auto read = [&](std::size_t n, BStr& out) {
    if (at >= text.size()) return false;
    out = pelmar::vb::Trim(std::u16string_view(text).substr(at, n));
    at += std::min(n, text.size() - at);
    return true;
  };
  if (!skip(24)) return false;
  while (at < text.size()) {
    BStr lineKey;
    if (!read(15, lineKey) || !skip(15)) return false;
    if (lineKey != key) {
      if (!skip(33)) return false;
    } else {
      const std::size_t widths[] = {10, 9, 6, 8};
      for (int i = 0; i < 4; ++i) {
        BStr value;
        if (!read(widths[i], value)) return false;
        lists[i].push_back(value);
      }
    }
    if (at < text.size() && !skip(2)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pelmar::test::FuzzInput input(data, size);
  const std::u16string policiesText = input.Text();
  const std::u16string extensionsText = input.Text();
  const auto folder = pelmar::files::ToLocalPath(u"C:\\Fuzz");
  std::filesystem::create_directories(folder);
  pelmar::files::WriteAnsiBinary(folder / "MTRNPOL.TXT", policiesText, false);
  pelmar::files::WriteAnsiBinary(folder / "MTRNEXT.TXT", extensionsText, false);

  auto extStream = pelmar::files::OpenTextFileForReading(u"C:\\Fuzz\\MTRNEXT.TXT", false);
  const std::u16string ext = extStream->AtEndOfStream() ? std::u16string() : extStream->ReadAll();
  const renewal::ExtensionLines lines(ext);
  auto policies = pelmar::files::OpenTextFileForReading(u"C:\\Fuzz\\MTRNPOL.TXT", false);
  try {
    renewal::ReadHeaderAgentCode(*policies);
    renewal::ReadHeaderCount(*policies);
  } catch (const std::exception& e) {
    Failure(e);
  }
  while (!policies->AtEndOfStream()) {
    BStr key;
    try {
      const BStr record = renewal::ReadRenewalRecord(*policies, lines, key);
      Expect(pelmar::SplitText(record, u"\uFFFE").size() == 48);
    } catch (const std::exception& e) {
      Failure(e);
    }
    // the one-pass reading of the extension file gives what a scan per record gives
    std::array<std::vector<BStr>, 4> once, scanned;
    bool onceOk = true;
    try {
      once = lines.Collect(key);
    } catch (const std::exception& e) {
      Failure(e);
      onceOk = false;
    }
    if (!ext.empty()) {
      const bool scanOk = Rescan(ext, key, scanned);
      Expect(onceOk == scanOk);
      if (onceOk) Expect(once == scanned);
    }
    try {
      if (!policies->AtEndOfStream()) policies->Skip(2);
    } catch (const std::exception& e) {
      Failure(e);
    }
  }
  return 0;
}
