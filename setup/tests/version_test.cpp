/*
 * Tests the installed-version check and the patch's path helpers. A table of version texts runs
 * through CheckInstalledVersion, and each row expects either a verdict or, when the verdict is
 * nullopt, the VB error number the check raises, compared through test::ErrorOf and VbErrorHr. The
 * path test joins folders with names, cuts strings at their first NUL and expects the tool paths
 * to lie under C:\Windows.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/testsupport/testsupport.h"
#include "setup/patch.h"
#include "setup/version.h"

namespace pelmar::setup {
namespace {

TEST(InstalledVersion, OnlyTwoFourEightGoesOnAndPartsAreReadAsTheChecksNeedThem) {
  struct Case {
    const char16_t* version;
    std::optional<VersionCheck> verdict;  // nullopt: a run-time error
    // The VB error number expected when verdict is nullopt; it stays 0 for rows with a verdict.
    int error = 0;
  };
  const Case cases[] = {
      {u"2.4.8", VersionCheck::Upgradable},  {u"2.4.8.1", VersionCheck::Upgradable},
      {u"2.4.8.x", VersionCheck::Upgradable},  // parts after the third are not looked at
      {u"2.4.7", VersionCheck::TooOld},      {u"2.3.9", VersionCheck::TooOld},
      {u"1.9.9", VersionCheck::TooOld},      {u"1", VersionCheck::TooOld},
      {u"2.4.9", VersionCheck::Newer},       {u"2.5.0", VersionCheck::Newer},
      {u"3.0.0", VersionCheck::Newer},       {u"3", VersionCheck::Newer},
      {u"2.5", VersionCheck::Newer},         {u" 2 .4. 8 ", VersionCheck::Upgradable},
      {u"2.4", std::nullopt, 9},             {u"", std::nullopt, 9},
      {u"2.x.8", std::nullopt, 13},          {u"2..8", std::nullopt, 13},
      {u"2.70000.8", std::nullopt, 6},
  };
  for (const auto& c : cases) {
    // Labels any failure with the version text in UTF-8, so the failing row is visible.
    SCOPED_TRACE(ToUtf8(c.version));
    if (c.verdict) {
      EXPECT_EQ(CheckInstalledVersion(c.version), *c.verdict);
    } else {
      // The lambda discards the verdict, so only the raised error is compared, with the number
      // mapped by VbErrorHr.
      EXPECT_EQ(test::ErrorOf([&] { CheckInstalledVersion(c.version); }), VbErrorHr(c.error));
    }
  }
}

TEST(PatchPaths, FolderAndNameJoinWithOneBackslashAndToolsLieInTheMachineFolders) {
  EXPECT_EQ(JoinPath(u"C:\\Pelmar\\Ui", u"a.dll"), u"C:\\Pelmar\\Ui\\a.dll");
  // A folder that already ends in a backslash gets no second one.
  EXPECT_EQ(JoinPath(u"C:\\", u"a.dll"), u"C:\\a.dll");
  // An empty folder still gets the backslash, which gives "\a.dll".
  EXPECT_EQ(JoinPath(u"", u"a.dll"), u"\\a.dll");
  // The explicit length keeps the embedded NULs and the junk in the string, and only what comes
  // before the first NUL survives the cut.
  EXPECT_EQ(CutAtNul(std::u16string(u"C:\\Windows\0\0junk", 17)), u"C:\\Windows");
  EXPECT_EQ(CutAtNul(u"C:\\Windows"), u"C:\\Windows");
  EXPECT_EQ(GetRegSvr32Path(), u"C:\\Windows\\System32\\RegSvr32.exe");
  EXPECT_EQ(GetRegeditPath(), u"C:\\Windows\\Regedit.exe");
}

}  // namespace
}  // namespace pelmar::setup
