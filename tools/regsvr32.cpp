// pelmar_regsvr32: registers or unregisters a deliverable library in the machine's registry store,
// as RegSvr32 does on Windows.
//
//   pelmar_regsvr32 [/u] [/s] library.so
//
//   /u  unregister (call DllUnregisterServer instead of DllRegisterServer)
//   /s  silent: no message on success
//
// Exit codes (those of RegSvr32): 0 success, 1 bad arguments (2 for
// an option of the form -x it does not know, as in every program of the project), 3 the library cannot be loaded,
// 4 the entry point is missing, 5 the entry point failed.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

enum Exit { kOk = 0, kFailArgs = 1, kFailLoad = 3, kFailEntry = 4, kFailReg = 5 };

constexpr const char* kUsage =
    "usage: pelmar_regsvr32 [/u] [/s] library.so\n"
    "Registers the library's classes in the registry of the machine of PELMAR_ROOT.\n"
    "  /u  unregister\n"
    "  /s  silent: no message on success\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return kFailArgs;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false, silent = false;
  std::string library;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h" || a == "/?" || a == "-?") {
      std::fputs(kUsage, stdout);
      return kOk;
    }
    if (a == "/u" || a == "/U" || a == "-u") unregister = true;
    else if (a == "/s" || a == "/S" || a == "-s") silent = true;
    else if (!a.empty() && a[0] == '-') {
      // An option of the Unix form it does not know: 2, as in every program of the project.
      std::fputs(kUsage, stderr);
      return 2;
    }
    else if (a.size() == 2 && a[0] == '/') return Usage();
    else if (library.empty()) library = a;
    else return Usage();
  }
  if (library.empty()) return Usage();

  // A bare file name would be searched on the library path; take it as a path.
  if (library.find('/') == std::string::npos) library = "./" + library;
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    std::fprintf(stderr, "The module \"%s\" failed to load.\n%s\n", library.c_str(), why ? why : "");
    return kFailLoad;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto fn = reinterpret_cast<std::int32_t (*)()>(dlsym(handle, entry));
  if (!fn) {
    std::fprintf(stderr, "The module \"%s\" was loaded but the entry-point %s was not found.\n", library.c_str(), entry);
    return kFailEntry;
  }
  std::int32_t hr = fn();
  if (hr < 0) {
    std::fprintf(stderr, "The module \"%s\" was loaded but the call to %s failed with error code 0x%08X.\n",
                 library.c_str(), entry, static_cast<unsigned>(hr));
    return kFailReg;
  }
  if (!silent) std::printf("%s in %s succeeded.\n", entry, library.c_str());
  return kOk;
}
