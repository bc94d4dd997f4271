/*
 * Tests the text streams. It covers fixed reads and skips, end-of-stream detection, and the VB
 * error numbers: 62 for reading or skipping past the end, 54 for writing to a read stream or a
 * closed one, 53 for a missing file and 76 for a missing folder. It also checks that
 * CreateTextFile empties an existing file and that each WriteLine reaches the file at once, ended
 * by CR LF. ErrorNumber turns a thrown exception into its number, or 0 when nothing was thrown.
 */
#include "platform/files/text_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/automation/error.h"
#include "platform/files/machine.h"

namespace pelmar::files {
namespace {
namespace fs = std::filesystem;

long ErrorNumber(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return CaughtError(e).Number();
  }
  return 0;
}

class TextStreamTest : public ::testing::Test {
 protected:
  // drive_c\Data is made before each test because opening a stream in a missing folder raises 76.
  void SetUp() override { fs::create_directories(EnsureMachineRoot() / "drive_c" / "Data"); }
  static std::string Bytes(std::u16string_view windowsPath) {
    std::ifstream in(ToLocalPath(windowsPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(TextStreamTest, FixedReadsAndSkipsToTheEnd) {
  // Bytes "HEAD12\r\nab": skipping 4 then reading 2 gives "12", and skipping 2 more passes the CR
  // LF.
  std::ofstream(ToLocalPath(u"C:\\Data\\in.txt"), std::ios::binary) << "HEAD12\r\nab";
  EXPECT_TRUE(FileExists(u"c:\\data\\IN.TXT"));
  EXPECT_TRUE(FolderExists(u"C:\\Data\\"));
  EXPECT_FALSE(FolderExists(u"C:\\Data\\in.txt"));
  EXPECT_FALSE(FileExists(u"C:\\Data"));
  EXPECT_FALSE(FolderExists(u""));

  // With false a missing file is not created (53); with true it is, as an empty stream.
  auto in = OpenTextFileForReading(u"C:\\Data\\in.txt", false);
  in->Skip(4);
  EXPECT_EQ(in->Read(2), u"12");
  in->Skip(2);
  EXPECT_FALSE(in->AtEndOfStream());
  EXPECT_EQ(in->Read(10), u"ab");  // a short read at the end gives what is left
  EXPECT_TRUE(in->AtEndOfStream());
  EXPECT_EQ(ErrorNumber([&] { in->Read(1); }), 62);
  EXPECT_EQ(ErrorNumber([&] { in->Skip(1); }), 62);
  EXPECT_EQ(ErrorNumber([&] { in->WriteLine(u"x"); }), 54);
  EXPECT_EQ(ErrorNumber([&] { in->ReadAll(); }), 62);
  auto again = OpenTextFileForReading(u"C:\\Data\\in.txt", false);
  again->Skip(6);
  // After skipping 6, ReadAll gives the rest with its CR LF unchanged.
  EXPECT_EQ(again->ReadAll(), u"\r\nab");
}

TEST_F(TextStreamTest, OpeningMissingFilesAndFolders) {
  EXPECT_EQ(ErrorNumber([] { OpenTextFileForReading(u"C:\\Data\\none.txt", false); }), 53);
  EXPECT_EQ(ErrorNumber([] { OpenTextFileForReading(u"C:\\Nowhere\\none.txt", true); }), 76);
  auto created = OpenTextFileForReading(u"C:\\Data\\new.txt", true);
  EXPECT_TRUE(created->AtEndOfStream());
  EXPECT_TRUE(FileExists(u"C:\\Data\\new.txt"));
  EXPECT_EQ(ErrorNumber([] { CreateTextFile(u"C:\\Nowhere\\log.txt"); }), 76);
}

TEST_F(TextStreamTest, CreateReplacesAndWritesLinesAsTheyCome) {
  std::ofstream(ToLocalPath(u"C:\\Data\\DOWNLOAD.LOG"), std::ios::binary) << "old content";
  auto log = CreateTextFile(u"C:\\Data\\DOWNLOAD.LOG");
  EXPECT_EQ(Bytes(u"C:\\Data\\DOWNLOAD.LOG"), "");
  log->WriteLine(u"first");
  // The line is in the file before Close.
  EXPECT_EQ(Bytes(u"C:\\Data\\DOWNLOAD.LOG"), "first\r\n");
  log->WriteLine(u"");
  log->Close();
  EXPECT_EQ(Bytes(u"C:\\Data\\DOWNLOAD.LOG"), "first\r\n\r\n");
  EXPECT_EQ(ErrorNumber([&] { log->WriteLine(u"late"); }), 54);
}

}  // namespace
}  // namespace pelmar::files
