// pelmar_regedit: imports registry files into the machine's registry store, or exports a key, as
// Regedit does on Windows.
//
//   pelmar_regedit [/s] file.reg ...        import each file (/s: no message on success)
//   pelmar_regedit /e file.reg [KEY]        export KEY (default HKEY_LOCAL_MACHINE\Software)
//
// Exit code 0 on success, 1 for bad arguments (2 for an option of the form -x it does not know), 2
// when a file cannot be read or written, has an error, or there is no machine or no such key to
// export from (nothing is written then).
// Every file is read and checked before the store is opened: a run that fails changes nothing.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/files/machine.h"
#include "platform/registry/regfile.h"
#include "platform/registry/store.h"

using namespace pelmar;
using namespace pelmar::registry;

namespace {

constexpr const char* kUsage =
    "usage: pelmar_regedit [/s] file.reg ...     import the files into the machine's registry\n"
    "       pelmar_regedit /e file.reg [KEY]     export KEY (default HKEY_LOCAL_MACHINE\\Software)\n"
    "The machine is the one of PELMAR_ROOT.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 1;
}

// An option of the Unix form the program does not know ends with 2, as in every program of the
// project; a Windows switch it does not know keeps the original's 1.
int UnknownOption() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool IsKnownOption(const std::string& a) { return a == "-e" || a == "-s"; }

bool IsHelp(const std::string& a) { return a == "--help" || a == "-h" || a == "/?" || a == "-?"; }

// The bytes of a file; false with errno set when it cannot be read.
bool ReadFile(const std::string& name, std::string& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) errno = EIO;
  return ok;
}

// The text as UTF-16LE with its byte-order mark, as Regedit writes; false with errno set on failure.
bool WriteFile(const std::string& name, std::u16string_view text) {
  std::string bytes("\xFF\xFE", 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int err = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok && errno == 0) errno = err ? err : EIO;
  return ok;
}

bool MachineExists() {
  std::error_code ec;
  return std::filesystem::exists(files::RegistryFile(), ec);
}

int Export(const std::string& file, const std::u16string& key) {
  std::u16string rootName = key.substr(0, key.find(u'\\'));
  auto root = RootOfName(rootName);
  if (!root) {
    std::fprintf(stderr, "Unknown root key in \"%s\".\n", ToUtf8(key).c_str());
    return 1;
  }
  if (!MachineExists()) {
    std::fprintf(stderr, "Cannot export: there is no machine at %s (no registry store).\n",
                 files::MachineRoot().c_str());
    return 2;
  }
  const std::u16string path = key.substr(rootName.size());
  if (!Current().KeyExists(*root, path)) {
    std::fprintf(stderr, "Cannot export %s: the key does not exist.\n", ToUtf8(key).c_str());
    return 2;
  }
  const std::u16string text = ExportRegText(Current(), *root, path);
  errno = 0;
  if (!WriteFile(file, text)) {
    std::fprintf(stderr, "Cannot export to %s: %s.\n", file.c_str(), std::strerror(errno ? errno : EIO));
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args)
    if (IsHelp(a)) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  for (const auto& a : args)
    if (!a.empty() && a[0] == '-' && !IsKnownOption(a)) return UnknownOption();
  try {
    if (!args.empty() && (args[0] == "/e" || args[0] == "/E" || args[0] == "-e")) {
      if (args.size() < 2 || args.size() > 3) return Usage();
      return Export(args[1], args.size() == 3 ? FromUtf8(args[2]) : u"HKEY_LOCAL_MACHINE\\Software");
    }
    bool silent = false;
    std::vector<std::string> names;
    for (const auto& a : args) {
      if (a == "/s" || a == "/S" || a == "-s") silent = true;
      else if ((a.size() == 2 && a[0] == '/') || (!a.empty() && a[0] == '-')) return Usage();
      else names.push_back(a);
    }
    if (names.empty()) return Usage();
    // Every file is read and tried on a scratch store first.
    std::vector<std::pair<std::string, std::u16string>> texts;
    for (const auto& name : names) {
      std::string bytes;
      if (!ReadFile(name, bytes)) {
        std::fprintf(stderr, "Cannot import %s: %s.\n", name.c_str(), std::strerror(errno));
        return 2;
      }
      std::u16string text = DecodeRegFile(bytes);
      ImportResult r = ImportRegText(*Store::InMemory(), text);
      if (!r.ok) {
        std::fprintf(stderr, "Cannot import %s: line %d: %s\n", name.c_str(), r.line, r.message.c_str());
        return 2;
      }
      texts.emplace_back(name, std::move(text));
    }
    for (const auto& [name, text] : texts) {
      ImportResult r = ImportRegText(Current(), text);
      if (!r.ok) {
        std::fprintf(stderr, "Cannot import %s: line %d: %s\n", name.c_str(), r.line, r.message.c_str());
        return 2;
      }
      if (!silent)
        std::printf("The keys and values contained in %s have been successfully added to the registry.\n",
                    name.c_str());
    }
  } catch (const ComError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  return 0;
}
