// pelmar_regedit: imports registry files into the machine's registry store, or exports a key, as
// Regedit does on Windows.
//
//   pelmar_regedit [/s] file.reg ...        import each file (/s: no message on success)
//   pelmar_regedit /e file.reg [KEY]        export KEY (default HKEY_LOCAL_MACHINE\Software)
//
// Exit code 0 on success, 1 for bad arguments, 2 when a file cannot be read or has an error
// (such a file changes nothing).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/registry/regfile.h"
#include "platform/registry/store.h"

using namespace pelmar;
using namespace pelmar::registry;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: pelmar_regedit [/s] file.reg ...\n       pelmar_regedit /e file.reg [KEY]\n");
  return 1;
}

int Export(const std::string& file, std::u16string key) {
  Root root = Root::LocalMachine;
  struct { std::u16string_view name; Root root; } roots[] = {
      {u"HKEY_LOCAL_MACHINE", Root::LocalMachine}, {u"HKLM", Root::LocalMachine},
      {u"HKEY_CLASSES_ROOT", Root::ClassesRoot},   {u"HKCR", Root::ClassesRoot},
      {u"HKEY_CURRENT_USER", Root::CurrentUser},   {u"HKCU", Root::CurrentUser},
      {u"HKEY_USERS", Root::Users}};
  std::u16string first = key.substr(0, key.find(u'\\'));
  bool known = false;
  for (const auto& r : roots) {
    if (EqualsNoCase(first, r.name)) {
      root = r.root;
      key = key.substr(first.size());
      known = true;
    }
  }
  if (!known) {
    std::fprintf(stderr, "Unknown root key in \"%s\".\n", ToUtf8(key).c_str());
    return 1;
  }
  std::u16string text = ExportRegText(Current(), root, key);
  std::ofstream out(file, std::ios::binary);
  out.write("\xFF\xFE", 2);
  for (char16_t c : text) out.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
  if (!out) {
    std::fprintf(stderr, "Cannot write %s.\n", file.c_str());
    return 2;
  }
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
