/*
 * Runs the built pelmar_regedit against the machine store in three steps: a silent import whose
 * DWORD is read back through the registry, an export of a subtree to a file, and a malformed
 * import that is refused with exit code 2 and the failing line.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "tools/tests/tool_runner.h"

namespace pelmar {
namespace {

using test::BuildDir;
using test::RunProgram;

TEST(RegEdit, ImportsAndExportsTheMachineStore) {
  const auto root = files::EnsureMachineRoot();
  const auto file = (root / "in.reg").string();
  std::ofstream(file) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Torvane\\Ulvo\\Pelmar\\UI]\n\"Full Online\"=dword:00000000\n";
  auto r = RunProgram(BuildDir() + "/bin/pelmar_regedit", {"/s", file});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Starts at 1 so that reading 0 shows the import wrote the value.
  std::uint32_t online = 1;
  EXPECT_EQ(registry::Current().GetDWord(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI",
                                         u"Full Online", &online),
            registry::Status::Ok);
  EXPECT_EQ(online, 0u);

  const auto out = (root / "out.reg").string();
  r = RunProgram(BuildDir() + "/bin/pelmar_regedit", {"/e", out, "HKEY_LOCAL_MACHINE\\Software\\Torvane"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Over 100 bytes shows the export holds more than a header; the UI key imported above lies under
  // this subtree.
  EXPECT_GT(std::filesystem::file_size(out), 100u);

  std::ofstream(file) << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\X]\n\"Y\"=oops\n";
  r = RunProgram(BuildDir() + "/bin/pelmar_regedit", {file});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("line 3"), std::string::npos);
}

}  // namespace
}  // namespace pelmar
