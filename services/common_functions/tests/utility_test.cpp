// The utility wrappers, message boxes and text files of ComFuncClass.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "platform/files/machine.h"
#include "platform/ui/msgbox.h"
#include "services/common_functions/tests/comfunc_fixture.h"

namespace pelmar::services::testing {
namespace {

using UtilityTest = ComFuncTest;

// Reads the whole file as raw bytes so that byte-order marks and UTF-16 byte pairs can be compared
// exactly.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The empty braces build the end-of-stream iterator, so the copy runs to the end of the file.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(UtilityTest, FindByOperationName) {
  // Seeds list 6 of the fixture's find component, which logs each call as its name and argument.
  find.lists[6] = u"1001" + F + u"C";
  EXPECT_EQ(com.Utility_Find(u"Browse", Variant(std::int32_t{6})), u"1001" + F + u"C");
  EXPECT_EQ(com.Utility_Find(u"FindMotorClass", Variant(u"2")), u"");
  EXPECT_EQ(com.Utility_Find(u"GetClassGroup", Variant(u"PC01")), u"2");
  EXPECT_EQ(com.Utility_Find(u"browse", Variant(std::int32_t{6})), u"");  // names match exactly
  // The lower-case name never reaches the component, so only three calls are logged.
  EXPECT_EQ(find.calls, (std::vector<BStr>{u"Browse 6", u"FindMotorClass 2", u"GetClassGroup PC01"}));
  // List 12 and a non-numeric list number both raise instead of returning an empty text.
  EXPECT_THROW(com.Utility_Find(u"Browse", Variant(std::int32_t{12})), ComError);
  EXPECT_THROW(com.Utility_Find(u"Browse", Variant(u"six")), ComError);
}

TEST_F(UtilityTest, ValidationByOperationName) {
  // A birth date that is too recent gives the age message, and an acceptable one gives an empty
  // text.
  EXPECT_EQ(com.Utility_Validation(u"CheckDOB", Variant(u"01-Jan-2010"), Variant(), Variant()),
            uiutility::validation_text::kAge);
  EXPECT_EQ(com.Utility_Validation(u"CheckDOB", Variant(u"01-Jan-1980"), Variant(), Variant()), u"");
  try {
    com.Utility_Validation(u"CheckDOB", Variant(u"not a date"), Variant(), Variant());
    FAIL() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  EXPECT_EQ(com.Utility_Validation(u"CheckInsuredPeriod", Variant(u"15-Jun-2024"), Variant(u"14-Jun-2024"), Variant()),
            uiutility::validation_text::kExpiryBeforeEffective);
  // Validation names are case-sensitive: a lower-case name reaches no operation and returns empty.
  EXPECT_EQ(com.Utility_Validation(u"checkdob", Variant(u"01-Jan-2010"), Variant(), Variant()), u"");
  // The wrapper passes seat capacity as a 16-bit integer, and 40000 does not fit, so the call
  // raises.
  EXPECT_THROW(com.Utility_Validation(u"CheckSeatCapacity", Variant(u"40000"), Variant(), Variant()), ComError);
}

TEST_F(UtilityTest, FormattingByOperationName) {
  // A formatting check answers message, title and result joined by the parameter separator. A
  // passing check has an empty message and title.
  EXPECT_EQ(com.Utility_Formatting(u"CheckIsNumericCode", Variant(u"12a"), Variant(), Variant()),
            BStr(uiutility::kMsgNotNumerical) + P + BStr(uiutility::kTitleInvalidFormat) + P + u"False");
  EXPECT_EQ(com.Utility_Formatting(u"CheckIsNumericCode", Variant(u"123"), Variant(), Variant()), P + P + u"True");
  EXPECT_EQ(com.Utility_Formatting(u"FormatYear", Variant(u"24"), Variant(), Variant()), u"2024");
  EXPECT_EQ(com.Utility_Formatting(u"CheckIsCoverNoteNumber", Variant(u"A-123456"), Variant(), Variant()),
            P + P + u"0");
  // An unknown name returns empty rather than raising.
  EXPECT_EQ(com.Utility_Formatting(u"Unknown", Variant(u"x"), Variant(), Variant()), u"");
}

TEST_F(UtilityTest, MessageBoxesGiveTheButtonPressed) {
  // The queued IDNO answers the Yes/No box. The second box, with style 0, returns IDOK.
  ui->Answer(ui::IDNO);
  EXPECT_EQ(com.DisplayCustomMsgBox(u"Continue?", u"Question", ui::MB_YESNO | ui::MB_ICONQUESTION), ui::IDNO);
  EXPECT_EQ(com.DisplayCustomMsgBox(u"Done", u"", 0), ui::IDOK);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].caption, u"Question");
  EXPECT_EQ(Boxes()[1].style, 0u);

  // The message number is looked up in the catalogue. The test checks only that the caption is
  // passed through and that the return equals the button the UI recorded.
  std::int32_t pressed = com.DisplayMsgBox(2310003, u"Catalogue", u"", u"", u"");
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(Boxes()[2].caption, u"Catalogue");
  EXPECT_EQ(pressed, Boxes()[2].answer);
}

TEST_F(UtilityTest, ExportFileIsUtf16WithoutMarkAndHoldsOnlyTheNewText) {
  const BStr path = u"C:\\Export\\cover notes.txt";
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Export"));
  // The second export overwrites the first, so only "AB" remains: four bytes, low byte first, with
  // no byte-order mark.
  com.ExportTextFile(path, u"ABCDEF");
  com.ExportTextFile(path, u"AB");
  EXPECT_EQ(Bytes(files::ToLocalPath(path)), std::string("A\0B\0", 4));
  // A missing folder raises; no folders are created for the caller.
  EXPECT_THROW(com.ExportTextFile(u"C:\\No Such Folder\\x.txt", u"AB"), ComError);
}

TEST_F(UtilityTest, DialogDataGoesToTheInstallationsTempFileWithMark) {
  // CacheDialogData writes under the installation path. Its path argument is not used, since the
  // D: file never appears.
  SetString(comfunc::kPelmarKey, u"Installation Path", files::kDefaultInstallationPath);
  files::CreateInstallationFolders();
  com.CacheDialogData(u"D:\\elsewhere.txt", u"row one");
  com.CacheDialogData(u"", u"AB");
  const auto file = files::ToLocalPath(BStr(files::kDefaultInstallationPath) + u"Temp\\mySelect.txt");
  // The file holds only the last text, preceded by FF FE, the UTF-16 little-endian byte-order
  // mark.
  EXPECT_EQ(Bytes(file), std::string("\xFF\xFE" "A\0B\0", 6));
  EXPECT_FALSE(std::filesystem::exists(files::ToLocalPath(u"D:\\elsewhere.txt")));
}

}  // namespace
}  // namespace pelmar::services::testing
