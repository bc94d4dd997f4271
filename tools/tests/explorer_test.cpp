// "C:\Windows\explorer.exe" of a machine: the address goes to the desktop's opener as one argument;
// without an opener the program says it cannot open it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/tests/tool_runner.h"

namespace pelmar {
namespace {

namespace fs = std::filesystem;
using test::BuildDir;
using test::RunOptions;
using test::RunProgram;

// Gives each test a temporary folder named after the process, with a bin folder that becomes the
// program's only PATH.
class ExplorerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pelmar-explorer-" + std::to_string(::getpid()));
    fs::create_directories(dir / "bin");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ExplorerTest, HandsTheAddressToTheOpenerAsOneArgument) {
  const fs::path opener = dir / "bin" / "xdg-open";
  // The fake opener writes each argument it receives in brackets on its own line, so a single
  // bracketed line shows the address arrived as one argument.
  std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" << (dir / "args").string()
                        << "\"\n";
  // The opener search accepts only an executable regular file.
  fs::permissions(opener, fs::perms::owner_all);
  // Spaces, quotes, $HOME and ";" would split or expand if a shell reinterpreted them, and here
  // they must arrive unchanged.
  const std::string address = "http://srv/pelmar/servlet/Terms and \"Conditions\" $HOME;x.pdf";
  RunOptions options;
  // With only bin on PATH, any xdg-open the system itself has is never found.
  options.environment = {{"PATH", (dir / "bin").string()}};
  auto result = RunProgram(BuildDir() + "/bin/pelmar_explorer", {address}, {}, options);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::ifstream in(dir / "args");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[" + address + "]\n");
}

// bin is left empty here, so no opener exists and the program must end with 2 and its message.
TEST_F(ExplorerTest, WithoutAnOpenerItSaysItCannot) {
  RunOptions options;
  options.environment = {{"PATH", (dir / "bin").string()}};
  auto result = RunProgram(BuildDir() + "/bin/pelmar_explorer", {"http://srv/x.pdf"}, {}, options);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.output.find("Cannot open http://srv/x.pdf: this machine has no desktop opener (xdg-open)."),
            std::string::npos)
      << result.output;
}

}  // namespace
}  // namespace pelmar
