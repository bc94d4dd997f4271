/*
 * Installs, before main runs, a googletest listener that gives each test its own empty temporary
 * PELMAR_ROOT and puts back the earlier value afterwards, and provides the helpers the tests call.
 * The listener clears the current registry store at both ends of a test, so a store opened in one
 * test is never seen by the next. The other functions are independent: they wrap umask, lstat,
 * dlopen and prctl, or import the repository's installation registry file into whatever store is
 * current.
 */
#include "platform/testsupport/testsupport.h"

#include <dlfcn.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/db/setup_databases.h"
#include "platform/files/machine.h"
#include "platform/registry/machine_setup.h"
#include "platform/registry/store.h"

namespace pelmar::test {
namespace fs = std::filesystem;

namespace {

class FreshMachineRoot : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    // The earlier value is saved so OnTestEnd can restore it, or unset the variable when there was
    // none.
    const char* old = std::getenv("PELMAR_ROOT");
    saved_ = old ? std::optional<std::string>(old) : std::nullopt;
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the name of the
    // folder it created.
    std::string pattern = (fs::temp_directory_path() / "pelmar-test-XXXXXX").string();
    // On failure root_ stays empty, so OnTestEnd removes nothing but still restores PELMAR_ROOT.
    if (!::mkdtemp(pattern.data())) {
      ADD_FAILURE() << "cannot make a temporary machine root";
      return;
    }
    root_ = pattern;
    ::setenv("PELMAR_ROOT", pattern.c_str(), 1);
    // Clearing the current store makes the next registry use open the store of the new root.
    registry::SetCurrent(nullptr);
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    registry::SetCurrent(nullptr);
    // Any value of PELMAR_KEEP_TEST_ROOT keeps the folder for inspection.
    if (!root_.empty() && !std::getenv("PELMAR_KEEP_TEST_ROOT")) {
      // With the error_code overload, a failed removal does not throw out of the listener.
      std::error_code ec;
      fs::remove_all(root_, ec);
    }
    root_.clear();
    if (saved_) ::setenv("PELMAR_ROOT", saved_->c_str(), 1); else ::unsetenv("PELMAR_ROOT");
  }

 private:
  fs::path root_;
  std::optional<std::string> saved_;
};

// Installed before main runs; this library is linked as object files, so nothing drops it.
const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshMachineRoot);
  return true;
}();

}  // namespace

fs::path TestMachineRoot() { return files::MachineRoot(); }

// umask returns the previous mask; it is kept for the destructor to restore.
ScopedUmask::ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
ScopedUmask::~ScopedUmask() { ::umask(saved_); }

int FileMode(const fs::path& file) {
  struct stat st {};
  // lstat reports a symbolic link's own mode; for example st_mode 0100644 & 0777 gives 0644.
  if (::lstat(file.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 0777);
}

void UseInMemoryRegistry() { registry::SetCurrent(registry::Store::InMemory()); }

void InstallFreshMachine() {
  const char* source = std::getenv("PELMAR_SOURCE_DIR");
  // PELMAR_SOURCE_DIR, when set, overrides the compiled-in default.
  fs::path file = fs::path(source ? source : PELMAR_SOURCE_DIR_DEFAULT) / "install" / "pelmar.reg";
  auto result = registry::SetUpMachine(file);
  // ASSERT_TRUE returns from this void function, so no databases are set up after a failed import.
  ASSERT_TRUE(result.ok) << file << ":" << result.line << ": " << result.message;
  db::SetUpDatabases(file.parent_path() / "databases");
}

::testing::AssertionResult RegisterDeliverable(const char* path) {
  // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here with the loader's
  // message.
  void* lib = ::dlopen(path, RTLD_NOW);
  if (!lib) return ::testing::AssertionFailure() << "cannot load " << path << ": " << ::dlerror();
  // The export is called as a function that takes no arguments and returns a 32-bit code; 0 counts
  // as success.
  auto registerServer = reinterpret_cast<std::int32_t (*)()>(::dlsym(lib, "DllRegisterServer"));
  if (!registerServer) return ::testing::AssertionFailure() << path << " exports no DllRegisterServer";
  const std::int32_t hr = registerServer();
  if (hr != 0) return ::testing::AssertionFailure() << "DllRegisterServer of " << path << " gave " << hr;
  return ::testing::AssertionSuccess();
}

bool ChildrenObeyFilePermissions() {
  // A process whose effective user is not root is treated as having nothing to drop.
  if (::geteuid() != 0) return true;
  // Taken out of the bounding set: a program started from now on does not get them, this process
  // keeps what it has.
  for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) return false;
  return true;
}

}  // namespace pelmar::test
