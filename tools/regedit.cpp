// pelmar_regedit: imports registry files into the machine's registry store, or exports a key, as
// Regedit does on Windows.
//
//   pelmar_regedit [/s] file.reg ...        import each file (/s: no message on success)
//   pelmar_regedit /e file.reg [KEY]        export KEY (default HKEY_LOCAL_MACHINE\Software)
//
// Exit code 0 on success, 1 for bad arguments, 2 when a file cannot be read or has an error
// (such a file changes nothing).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/files/textfile.h"
#include "platform/registry/regfile.h"
#include "platform/registry/store.h"

using namespace pelmar;
using namespace pelmar::registry;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: pelmar_regedit [/s] file.reg ...\n       pelmar_regedit /e file.reg [KEY]\n");
  return 1;
}

int Export(const std::string& file, const std::u16string& key) {
  std::u16string rootName = key.substr(0, key.find(u'\\'));
  auto root = RootOfName(rootName);
  if (!root) {
    std::fprintf(stderr, "Unknown root key in \"%s\".\n", ToUtf8(key).c_str());
    return 1;
  }
  files::WriteUnicodeText(file, ExportRegText(Current(), *root, key.substr(rootName.size())),
                          files::ByteOrderMark::With);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (!args.empty() && (args[0] == "/e" || args[0] == "/E" || args[0] == "-e")) {
      if (args.size() < 2 || args.size() > 3) return Usage();
      return Export(args[1], args.size() == 3 ? FromUtf8(args[2]) : u"HKEY_LOCAL_MACHINE\\Software");
    }
    bool silent = false;
    std::vector<std::string> files;
    for (const auto& a : args) {
      if (a == "/s" || a == "/S" || a == "-s") silent = true;
      else if (a.size() == 2 && (a[0] == '/' || a[0] == '-')) return Usage();
      else files.push_back(a);
    }
    if (files.empty()) return Usage();
    for (const auto& f : files) {
      ImportResult r = ImportRegFile(Current(), f);
      if (!r.ok) {
        std::fprintf(stderr, "Cannot import %s: line %d: %s\n", f.c_str(), r.line, r.message.c_str());
        return 2;
      }
      if (!silent) std::printf("The keys and values contained in %s have been successfully added to the registry.\n", f.c_str());
    }
  } catch (const ComError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  return 0;
}
