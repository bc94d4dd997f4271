#include "platform/report/data_environment.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "platform/report/report_files.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::report {
namespace {
namespace fs = std::filesystem;

TEST(TextTableTest, ToleratesTheFormsTheDataFilesTake) {
  struct Case {
    const char* bytes;
    std::vector<BStr> columns;
    std::vector<std::vector<BStr>> rows;
  } cases[] = {
      // The cover-note form: a trailing tab after the row, no line end after it.
      {"A\tB\r\n1\t2\t", {u"A", u"B"}, {{u"1", u"2"}}},
      // The renewal-notice form: the header also ends with a tab.
      {"A\tB\t\r\n1\t2\t", {u"A", u"B"}, {{u"1", u"2"}}},
      // Several rows, LF line ends, a final line end, a short row.
      {"A\tB\n1\t2\n3\n", {u"A", u"B"}, {{u"1", u"2"}, {u"3", u""}}},
      // Quotes: a doubled quote is one; a quoted field keeps its tab.
      {"N\tM\r\nA \"\"B\"\" C\t\"x\ty\"\t", {u"N", u"M"}, {{u"A \"B\" C", u"x\ty"}}},
      // ANSI bytes through the code page.
      {"N\r\ncaf\xE9", {u"N"}, {{u"caf\u00E9"}}},
      {"", {}, {}},
      {"A\tB", {u"A", u"B"}, {}},
  };
  for (const auto& c : cases) {
    const Table t = ParseTextTable(c.bytes);
    EXPECT_EQ(t.columns, c.columns) << c.bytes;
    EXPECT_EQ(t.rows, c.rows) << c.bytes;
  }
  const Table t = ParseTextTable("CoverNoteNum\tregno\r\n1\t2");
  EXPECT_EQ(t.ColumnIndex(u"REGNO"), 1);
  EXPECT_EQ(t.ColumnIndex(u"X"), -1);
}

class DataEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InstallFreshMachine();
    data_ = files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Data");
  }
  void Write(const char* name, std::string_view bytes) { std::ofstream(data_ / name, std::ios::binary) << bytes; }
  fs::path data_;
};

TEST_F(DataEnvironmentTest, OpensTheTextSourceAndReopensTheCommandOnItsFile) {
  Write("CoverNote.txt", "A\tB\r\n1\t2\t");
  DataEnvironment de(u"deCoverNote");
  EXPECT_EQ(de.Connection1.State(), adStateClosed);
  OpenReportData(de, u"covernote.TXT");  // names compare ignoring case
  EXPECT_EQ(de.Connection1.State(), adStateOpen);
  EXPECT_EQ(de.Command1.GetRecordset().Data().rows.at(0).at(1), u"2");
  // A second print replaces the file: the open recordset is closed and opened again on it.
  Write("CoverNote.txt", "A\tB\r\n3\t4\t");
  OpenReportData(de, u"CoverNote.txt");
  EXPECT_EQ(de.Command1.GetRecordset().Data().rows.at(0).at(1), u"4");
  EXPECT_EQ(test::ErrorOf([&] { de.Connection1.Open(kPelmarTextConnection); }), static_cast<HRESULT>(0x800A0E79));
}

TEST_F(DataEnvironmentTest, MissingSourcesFilesAndNamesOutsideTheFolderFail) {
  DataEnvironment de(u"de");
  EXPECT_EQ(test::ErrorOf([&] { de.Connection1.Open(u"Provider=MSDASQL.1;Data Source=NoSuchSource"); }), E_FAIL);
  EXPECT_EQ(test::ErrorOf([&] { de.Connection1.Open(u"Provider=Other;Data Source=PelmarText"); }),
            static_cast<HRESULT>(0x800A0E7A));
  EXPECT_EQ(test::ErrorOf([&] { de.Command1.GetRecordset().Open(u"x.txt", de.Connection1); }),
            static_cast<HRESULT>(0x800A0E7D));  // connection closed
  de.Connection1.Open(kPelmarTextConnection);
  std::ofstream(data_.parent_path() / "secret.txt") << "A\r\n1";
  for (const char16_t* name : {u"Missing.txt", u"..\\secret.txt", u"../secret.txt", u"C:secret.txt", u"..", u""}) {
    EXPECT_EQ(test::ErrorOf([&] { de.Command1.GetRecordset().Open(name, de.Connection1); }), E_FAIL);
    EXPECT_EQ(de.Command1.GetRecordset().State(), adStateClosed);
  }
}

TEST_F(DataEnvironmentTest, DataFilesLieUnderTheInstallationFolderAndAreReplacedWhole) {
  EXPECT_EQ(InstallationFolder(), u"C:\\Program Files\\Torvane\\Pelmar");  // installed with a final backslash
  EXPECT_EQ(ReportDataFile(u"CoverNote.txt"), data_ / "CoverNote.txt");
  // Missing at first: created; then replaced whole by a shorter text, its bytes as given (ANSI,
  // a lone LF kept, no line end added).
  ReplaceReportDataFile(u"Payment.txt", u"A\tB\r\nlong row of text\t\u00e9\r\n");
  ReplaceReportDataFile(u"Payment.txt", u"A\r\n\u00e9\n1");
  std::ifstream in(data_ / "Payment.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "A\r\n\xE9\n1");
  // Another installation folder, given without the final backslash.
  registry::Current().SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar",
                                u"Installation Path", u"D:\\Pelmar");
  EXPECT_EQ(InstallationFolder(), u"D:\\Pelmar");
  EXPECT_EQ(ReportDataFile(u"RenNotice.txt"), files::ToLocalPath(u"D:\\Pelmar\\Data\\RenNotice.txt"));
  // A broken installation without the value: the read fails, and no file is written anywhere.
  registry::Current().DeleteValue(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar",
                                  u"Installation Path");
  try {
    ReplaceReportDataFile(u"Payment.txt", u"A");
    FAIL() << "no error raised";
  } catch (const ComError& e) {
    EXPECT_EQ(static_cast<std::uint32_t>(e.Error()), 0x80041771u);
  }
}

}  // namespace
}  // namespace pelmar::report
