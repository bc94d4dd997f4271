/*
 * Tests the registration tool end to end by running the built tool as a child process on the test
 * widget library. After registration, the test reads the threading model the tool wrote. It then
 * creates the class in this process by its programmatic identifier and by its class identifier,
 * and calls Echo. After a silent unregistration, both kinds of creation must fail with distinct
 * errors. A second test checks the exit codes and messages for no arguments, an unloadable library
 * and a library without the registration entry point.
 */
#include <gtest/gtest.h>

#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"
#include "tools/tests/tool_runner.h"

namespace pelmar {
namespace {

using test::BuildDir;
using test::ErrorOf;
using test::RunProgram;

// Must equal the class identifier the widget library declares, or the registry key read below is
// not found.
const Guid kWidget = Guid::Of(u"{3F6B1C2D-8E4A-4B7C-9D0E-1F2A3B4C5D6E}");

std::string Tool() { return BuildDir() + "/bin/pelmar_regsvr32"; }
std::string Widget() { return BuildDir() + "/lib/pelmar_test_widget.so"; }

// The tool registers the library in the machine's store; this process creates the class by its
// programmatic identifier through the store, loading the library; after the tool unregisters it,
// creation fails as COM fails it.
TEST(RegSvr32, RegisterCreateUnregister) {
  // Done before any creation, so that lookups go through the store the tool writes to.
  registry::InstallClassResolver();
  auto reg = RunProgram(Tool(), {Widget()});
  ASSERT_EQ(reg.exitCode, 0) << reg.output;
  // Without /s, the tool prints one success line that names the library path.
  EXPECT_EQ(reg.output, "DllRegisterServer in " + Widget() + " succeeded.\n");

  std::u16string model;
  registry::Current().GetString(registry::Root::ClassesRoot, u"CLSID\\" + kWidget.ToString() + u"\\InprocServer32",
                                u"ThreadingModel", &model);
  EXPECT_EQ(model, u"Apartment");

  ObjectPtr widget = CreateObject(u"PelmarTest.Widget");
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(Invoke(widget, u"Echo", {Variant(u"hi")}).ToBStr(), u"echo:hi");
  EXPECT_NE(CreateObject(kWidget), nullptr);

  // /u unregisters and /s suppresses the success line, which is why the expected output is empty.
  auto unreg = RunProgram(Tool(), {"/u", "/s", Widget()});
  ASSERT_EQ(unreg.exitCode, 0) << unreg.output;
  EXPECT_EQ(unreg.output, "");
  // The lookup by name fails on the identifier string itself, while the lookup by GUID fails
  // because the class key is gone.
  EXPECT_EQ(ErrorOf([] { CreateObject(u"PelmarTest.Widget"); }), CO_E_CLASSSTRING);
  EXPECT_EQ(ErrorOf([] { CreateObject(kWidget); }), REGDB_E_CLASSNOTREG);
}

TEST(RegSvr32, ClearExitCodesAndMessages) {
  auto noArgs = RunProgram(Tool(), {});
  EXPECT_EQ(noArgs.exitCode, 1);
  EXPECT_NE(noArgs.output.find("usage:"), std::string::npos);

  auto missing = RunProgram(Tool(), {BuildDir() + "/lib/no_such_library.so"});
  // Exit codes tell the failures apart: 1 for usage, 3 when the library cannot be loaded, and 4
  // when it loads but lacks the entry point.
  EXPECT_EQ(missing.exitCode, 3);
  EXPECT_NE(missing.output.find("failed to load"), std::string::npos);

  auto noEntry = RunProgram(Tool(), {BuildDir() + "/lib/libpelmar_files.so"});
  EXPECT_EQ(noEntry.exitCode, 4);
  EXPECT_NE(noEntry.output.find("entry-point DllRegisterServer was not found"), std::string::npos);
}

}  // namespace
}  // namespace pelmar
