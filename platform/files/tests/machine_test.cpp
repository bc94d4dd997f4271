/*
 * Tests the machine root and the path mapping. The root comes from PELMAR_ROOT and each test has
 * its own. EnsureMachineRoot creates the root, or narrows an existing one, to mode 0700 and keeps
 * what it holds. ToLocalPath maps drives, UNC paths, dot components and case, and FolderExists is
 * true only for directories. Tests that move the root call setenv, and every later MachineRoot
 * call follows it because the variable is read at each call.
 */
#include "platform/files/machine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/automation/ustring.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::files {
namespace {
namespace fs = std::filesystem;

TEST(MachineRoot, ComesFromTheEnvironment) {
  const fs::path root = MachineRoot();
  // The expected "pelmar-test-" in the path shows that each test runs under its own root.
  EXPECT_NE(root.string().find("pelmar-test-"), std::string::npos);  // each test has its own
  EXPECT_EQ(RegistryFile(), root / "registry.db");
}

TEST(MachineRoot, IsCreatedOwnerOnly) {
  // "fresh" sits inside the test's own root and does not exist yet.
  fs::path root = MachineRoot() / "fresh";
  setenv("PELMAR_ROOT", root.c_str(), 1);
  EXPECT_EQ(EnsureMachineRoot(), root);
  struct stat st {};
  ASSERT_EQ(stat(root.c_str(), &st), 0);
  // The 0777 mask drops the file-type bits, leaving only the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Whatever the root was before and whatever the file-creation mask, the root is owner-only once
// the client or a script has started on it; what it holds stays.
TEST(MachineRoot, IsOwnerOnlyWheneverItIsStartedOn) {
  // A mask of 022 would still leave group and other read bits on folders made with wider modes.
  test::ScopedUmask mask(022);
  const fs::path base = MachineRoot();
  struct Case {
    const char* name;
    int mode;  // -1: there is no root yet
  };
  // Mode -1 means no folder is made first. The other cases cover read for all (0755), fully open
  // (0777) and already owner-only (0700).
  const Case cases[] = {{"fresh", -1}, {"existing", 0755}, {"open-to-all", 0777}, {"owner-only", 0700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path root = base / c.name;
    if (c.mode >= 0) {
      fs::create_directory(root);
      // This file proves that narrowing keeps what the root holds.
      std::ofstream(root / "registry.db") << "kept";
      ASSERT_EQ(chmod(root.c_str(), static_cast<mode_t>(c.mode)), 0);
    }
    setenv("PELMAR_ROOT", root.c_str(), 1);
    EXPECT_EQ(EnsureMachineRoot(), root);
    EXPECT_EQ(test::FileMode(root), 0700);
    if (c.mode >= 0) {
      EXPECT_TRUE(fs::exists(root / "registry.db"));
    }
  }
}

TEST(ToLocalPath, MapsDrivesAndPathsWithoutDrive) {
  const fs::path root = MachineRoot();
  struct Case {
    std::u16string_view windows;
    fs::path local;
  };
  const Case cases[] = {
      {u"D:\\Logs\\", root / "drive_d" / "Logs"},
      {u"d:\\Logs\\PelmarCOMError.txt", root / "drive_d" / "Logs" / "PelmarCOMError.txt"},
      {u"C:\\Program Files\\Torvane\\Pelmar\\\\Temp\\mySelect.txt",
       root / "drive_c" / "Program Files" / "Torvane" / "Pelmar" / "Temp" / "mySelect.txt"},
      {u"\\Temp\\mySelect.txt", root / "drive_c" / "Temp" / "mySelect.txt"},
      {u"Data/CoverNote.txt", root / "drive_c" / "Data" / "CoverNote.txt"},
      {u"\\\\server\\share\\x.txt", root / "unc" / "server" / "share" / "x.txt"},
      // ".." never leaves the drive folder.
      {u"C:\\..\\..\\etc\\passwd", root / "drive_c" / "etc" / "passwd"},
      {u"C:\\a\\.\\b\\..\\c", root / "drive_c" / "a" / "c"},
      {u"", root / "drive_c"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToLocalPath(c.windows), c.local) << pelmar::ToUtf8(c.windows);
}

TEST(FolderExists, OnlyAnExistingDirectory) {
  std::filesystem::create_directories(ToLocalPath(u"C:\\Upload\\Agents"));
  std::ofstream(ToLocalPath(u"C:\\Upload\\file.txt")) << "x";
  // Trailing backslashes and other case match the existing folder, and a path without a drive is
  // taken on C. A file is false, and so is D:\, for which this test made no drive_d folder.
  const std::pair<const char16_t*, bool> table[] = {
      {u"C:\\Upload", true},         {u"C:\\Upload\\", true},   {u"c:\\upload\\agents", true},
      {u"\\Upload", true},           {u"C:\\Upload\\file.txt", false}, {u"C:\\Missing", false},
      {u"D:\\", false},              {u"", false}};
  for (const auto& [path, exists] : table) EXPECT_EQ(FolderExists(path), exists) << ToUtf8(path);
}

TEST(ToLocalPath, TakesTheSpellingOfExistingEntries) {
  CreateInstallationFolders();
  const fs::path install = MachineRoot() / "drive_c" / "Program Files" / "Torvane" / "Pelmar";
  EXPECT_TRUE(fs::is_directory(install / "Data"));
  EXPECT_TRUE(fs::is_directory(install / "Temp"));
  EXPECT_TRUE(fs::is_directory(install / "Ui"));
  EXPECT_TRUE(fs::is_directory(install / "Html" / "Scripts"));
  EXPECT_TRUE(fs::is_directory(install / "Html" / "Images"));
  EXPECT_TRUE(fs::is_directory(MachineRoot() / "drive_d" / "Logs"));
  // Existing components take their stored spelling; "New.txt" does not exist yet and keeps the
  // caller's.
  EXPECT_EQ(ToLocalPath(u"c:\\PROGRAM FILES\\torvane\\PELMAR\\data\\New.txt"), install / "Data" / "New.txt");
}

}  // namespace
}  // namespace pelmar::files
