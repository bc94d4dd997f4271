/*
 * Checks that test::InstallFreshMachine leaves the current store and the disk in the state a
 * working machine reads. That state is an installation path with a Temp folder, a logs folder, the
 * UI and security settings, a 21-byte server key and the recent-list maximum of "10".
 */
#include "platform/registry/machine_setup.h"

#include <gtest/gtest.h>

#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::registry {
namespace {

// The installation file of the repository makes a working machine.
TEST(MachineSetup, TheInstallationFileMakesAFreshMachine) {
  test::InstallFreshMachine();
  Store& s = Current();
  std::u16string text;
  std::uint32_t number = 0;
  Bytes key;
  EXPECT_EQ(s.GetString(Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path", &text), Status::Ok);
  // Stored paths are in Windows form; files::ToLocalPath gives the host path that the directory
  // check needs.
  EXPECT_TRUE(std::filesystem::is_directory(files::ToLocalPath(text + u"\\Temp")));
  EXPECT_TRUE(std::filesystem::is_directory(files::ToLocalPath(u"D:\\Logs\\")));
  EXPECT_EQ(s.GetDWord(Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Full Online", &number), Status::Ok);
  EXPECT_EQ(s.GetBinary(Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar", u"Server Public Key", &key), Status::Ok);
  EXPECT_EQ(key.size(), 21u);
  EXPECT_TRUE(s.KeyExists(Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId"));
  for (auto name : {u"PreLogin Pass Phrase", u"eCNote Pass Phrase", u"MAC Pad", u"Credential Key"}) {
    Value v;
    // Only the presence of each security value is checked, whatever its type or data.
    EXPECT_EQ(s.GetValue(Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\Security", name, &v), Status::Ok)
        << ToUtf8(name);
  }
  EXPECT_EQ(s.GetString(Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Quotation List", u"Max", &text),
            Status::Ok);
  EXPECT_EQ(text, u"10");
}

}  // namespace
}  // namespace pelmar::registry
