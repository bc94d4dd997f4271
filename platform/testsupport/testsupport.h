#pragma once
// Helpers shared by the project's tests.
//
// Every test of every pelmar_test() executable runs in a fresh temporary machine root: before a
// test starts, a new empty folder is made and set as PELMAR_ROOT, and the current registry store
// goes back to the machine's store (a new, empty registry.db in that folder, opened at first use).
// When the test ends the folder is removed (kept when PELMAR_KEEP_TEST_ROOT is set) and
// PELMAR_ROOT is restored. Child processes started by a test inherit the root.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"

namespace pelmar::test {

// The machine root of the running test.
std::filesystem::path TestMachineRoot();

// Makes the current registry store a private in-memory store for the rest of the test.
void UseInMemoryRegistry();

// Imports the installation registry file of the repository (install/pelmar.reg) into the current
// store and creates the installation folders and the databases of install/databases, as
// scripts/new-machine does for a real machine.
void InstallFreshMachine();

// Loads a deliverable (its shared library) and runs its DllRegisterServer, as pelmar_regsvr32
// does. Fails when the library cannot be loaded (with the loader's message), exports no
// DllRegisterServer, or that does not give S_OK. Use: ASSERT_TRUE(test::RegisterDeliverable(path)).
::testing::AssertionResult RegisterDeliverable(const char* path);

// From here on the programs this test process starts obey file permissions: when it runs as root,
// they keep root's identity but may no longer override permissions (the process itself keeps its
// own). False when that cannot be arranged (the children would then write into a read-only folder).
bool ChildrenObeyFilePermissions();

// Sets the process's file-creation mask for its scope (022 is what a usual login gives), so a test
// of the modes files are created with does not depend on the mask the test was started under.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask);
  ~ScopedUmask();
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t saved_;
};

// The permission bits of a file (0777 part of its mode, links not followed); -1 when it is missing.
int FileMode(const std::filesystem::path& file);

// The HRESULT of the ComError that f raises; S_OK when it raises none.
template <class F>
HRESULT ErrorOf(F&& f) {
  try {
    f();
  } catch (const ComError& e) {
    return e.Error();
  }
  return S_OK;
}

}  // namespace pelmar::test
