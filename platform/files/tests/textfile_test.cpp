/*
 * Tests the whole-file text helpers: UTF-16LE written with or without a byte-order mark, and read
 * back from either form. ANSI text goes through a code page, with LF turned into CR LF and '?' for
 * characters it lacks. Binary ANSI leaves line ends alone. It also tests exclusive and unique file
 * creation, mode 0600 for every created file under a 022 mask, and the VB errors 53 and 76 for a
 * missing file or folder. Each test writes into drive_c\Temp under a root made by
 * EnsureMachineRoot.
 */
#include "platform/files/textfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "platform/automation/error.h"
#include "platform/files/machine.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::files {
namespace {
namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_); }
  fs::path dir_ = EnsureMachineRoot() / "drive_c" / "Temp";
};

TEST_F(TextFileTest, UnicodeWithAndWithoutByteOrderMark) {
  // U+FFFE comes after the first character, so on reading it is text, not a mark.
  const std::u16string text = u"A\uFFFEB\u00E9\r\n";
  WriteUnicodeText(dir_ / "with.txt", text, ByteOrderMark::With);
  WriteUnicodeText(dir_ / "without.txt", text, ByteOrderMark::Without);
  // 14 bytes: the two-byte mark plus 6 characters of 2 bytes each, low byte first.
  EXPECT_EQ(Bytes(dir_ / "with.txt"), std::string("\xFF\xFE" "A\0\xFE\xFF" "B\0\xE9\0\r\0\n\0", 14));
  EXPECT_EQ(Bytes(dir_ / "without.txt"), std::string("A\0\xFE\xFF" "B\0\xE9\0\r\0\n\0", 12));
  EXPECT_EQ(ReadUnicodeText(dir_ / "with.txt"), text);
  EXPECT_EQ(ReadUnicodeText(dir_ / "without.txt"), text);
}

TEST_F(TextFileTest, AnEmptyUnicodeTextReplacesTheFile) {
  WriteUnicodeText(dir_ / "empty.txt", u"old text", ByteOrderMark::Without);
  WriteUnicodeText(dir_ / "empty.txt", u"", ByteOrderMark::Without);
  EXPECT_EQ(Bytes(dir_ / "empty.txt"), "");
  WriteUnicodeText(dir_ / "empty.txt", u"", ByteOrderMark::With);
  // An empty text with a mark still writes the two mark bytes.
  EXPECT_EQ(Bytes(dir_ / "empty.txt"), "\xFF\xFE");
}

TEST_F(TextFileTest, AnsiTextGoesThroughTheCodePageWithCrLf) {
  WriteAnsiText(dir_ / "log.txt", u"caf\u00E9 \u20AC\n", false);
  WriteAnsiText(dir_ / "log.txt", u"\u4E2D\n", true);
  // The code page maps é to E9 and € to 80, and has no byte for U+4E2D, so it becomes '?'. Each LF
  // is written as CR LF, and the second call appends.
  EXPECT_EQ(Bytes(dir_ / "log.txt"), "caf\xE9 \x80\r\n?\r\n");
  EXPECT_EQ(ReadAnsiText(dir_ / "log.txt"), u"caf\u00E9 \u20AC\r\n?\r\n");
}

TEST_F(TextFileTest, BinaryAnsiKeepsEveryByteAsGiven) {
  // Printer text: a lone LF inside an escape sequence, NUL, ESC and CR LF must reach the file as is.
  const std::u16string text = std::u16string(u"\x1BJ\n\r|\x1B-", 7) + char16_t(0) + u"\u00E9\r\n";
  WriteAnsiBinary(dir_ / "raw.txt", text, false);
  WriteAnsiBinary(dir_ / "raw.txt", u"\n", true);
  // 12 bytes: the lone LF and CR stay as they are, and the appended LF is not widened to CR LF.
  EXPECT_EQ(Bytes(dir_ / "raw.txt"), std::string("\x1BJ\n\r|\x1B-\0\xE9\r\n\n", 12));
}

TEST_F(TextFileTest, NewFilesAreCreatedOnceAndUniqueNamesKeepTheirPrefix) {
  EXPECT_TRUE(CreateNewFile(dir_ / "CN1.txt"));
  // A second create of the same name fails instead of replacing the file.
  EXPECT_FALSE(CreateNewFile(dir_ / "CN1.txt"));
  std::set<fs::path> names;
  for (int i = 0; i < 50; ++i) {
    const fs::path file = CreateUniqueFile(dir_, "CN", ".txt");
    EXPECT_EQ(file.parent_path(), dir_);
    EXPECT_EQ(file.filename().string().substr(0, 2), "CN");
    EXPECT_EQ(file.extension(), ".txt");
    EXPECT_TRUE(fs::exists(file));
    names.insert(file);
  }
  // 50 calls gave 50 distinct files, each already created.
  EXPECT_EQ(names.size(), 50u);
}

// Every file these helpers create (logs, printer files, lists) is readable by its owner alone,
// whatever the file-creation mask.
TEST_F(TextFileTest, CreatedFilesAreOwnerOnly) {
  test::ScopedUmask mask(022);
  const std::pair<const char*, std::function<void(const fs::path&)>> writers[] = {
      {"unicode.txt", [](const fs::path& f) { WriteUnicodeText(f, u"x", ByteOrderMark::With); }},
      {"appended-log.txt", [](const fs::path& f) { WriteAnsiText(f, u"x\n", true); }},
      {"ansi.txt", [](const fs::path& f) { WriteAnsiText(f, u"x\n", false); }},
      {"raw.txt", [](const fs::path& f) { WriteAnsiBinary(f, u"x", false); }},
      {"appended-raw.txt", [](const fs::path& f) { WriteAnsiBinary(f, u"x", true); }},
      {"bytes.pdf", [](const fs::path& f) { WriteBytes(f, "%PDF-", false); }},
      {"appended-bytes.log", [](const fs::path& f) { WriteBytes(f, "x\n", true); }},
      {"new.txt", [](const fs::path& f) { CreateNewFile(f); }},
  };
  for (const auto& [name, write] : writers) {
    write(dir_ / name);
    EXPECT_EQ(test::FileMode(dir_ / name), 0600) << name;
  }
  // Appending to a file that exists adds to it rather than replacing it.
  WriteBytes(dir_ / "appended-bytes.log", "y\n", true);
  EXPECT_EQ(Bytes(dir_ / "appended-bytes.log"), "x\ny\n");
}

TEST_F(TextFileTest, MissingFilesAndFoldersRaiseTheLegacyErrors) {
  auto numberOf = [](auto&& f) {
    try {
      f();
    } catch (const ComError& e) {
      return e.Number();
    }
    return 0;
  };
  EXPECT_EQ(numberOf([&] { ReadUnicodeText(dir_ / "none.txt"); }), 53);
  EXPECT_EQ(numberOf([&] { ReadAnsiText(dir_ / "nofolder" / "none.txt"); }), 76);
  EXPECT_EQ(numberOf([&] { WriteAnsiText(dir_ / "nofolder" / "x.txt", u"x", true); }), 76);
  // In a missing folder CreateNewFile raises 76 rather than returning false.
  EXPECT_EQ(numberOf([&] { CreateNewFile(dir_ / "nofolder" / "x.txt"); }), 76);
}

}  // namespace
}  // namespace pelmar::files
