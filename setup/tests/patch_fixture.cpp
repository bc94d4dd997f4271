/*
 * Builds and inspects the patch tests' machine. It offers folder snapshots, whole-file reads and
 * writes, a package of generated files, and the installed "Version" value. It also writes shell
 * scripts at the RegSvr32 and Regedit paths that log each call to tools.log in the machine root.
 */
#include "setup/tests/patch_fixture.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/automation/ustring.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"

namespace pelmar::setup::test {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // The directory iterator does not descend through folder links, and the mode comes from
  // symlink_status, so a link's own mode is recorded. is_regular_file follows links, so a link to
  // a file is recorded with its target's content.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    const auto perms = static_cast<unsigned>(entry.symlink_status().permissions());
    // Example: a folder with mode 0755 is recorded as "<folder> mode 493", the mode printed in
    // decimal after masking to 07777.
    files[name] = (entry.is_regular_file() ? ReadFile(entry.path()) : std::string("<folder>")) + " mode " +
                  std::to_string(perms & 07777);
  }
  return files;
}

void WriteFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  // Missing parent folders are created first, and trunc drops any old content.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened yields an empty string.
  text << in.rdbuf();
  return text.str();
}

void MakePackage(const fs::path& package, const PatchContents& contents) {
  auto write = [&](const char* sub, const std::vector<std::u16string>& names) {
    // Each file's content is "new " plus its name, for example "new COVMain.htm". The tests match
    // the installed copies and the tool log against this text.
    for (const auto& name : names) WriteFile(package / sub / ToUtf8(name), "new " + ToUtf8(name));
  };
  write("Ui", contents.libraries);
  write("Html/Scripts", contents.scripts);
  write("Html", contents.pages);
  write("Html/Images", contents.images);
  WriteFile(package / "PelmarClientActiveX.reg", "REGEDIT4\r\n");
}

void InstallRecordingTools() {
  for (auto [path, tool] : {std::pair{GetRegSvr32Path(), "RegSvr32"}, std::pair{GetRegeditPath(), "Regedit"}}) {
    const fs::path local = files::ToLocalPath(path);
    // The script takes its last argument as the file, logs all arguments, the file's content and
    // how many entries ls lists in the file's folder. $(cat) drops the final newline, so
    // "REGEDIT4\r\n" is logged as "REGEDIT4\r". It exits 5 when the file's base name is a whole
    // line of fail-on, unless the first argument is /u.
    WriteFile(local, "#!/bin/sh\n"
                     "for a in \"$@\"; do last=\"$a\"; done\n"
                     "n=$(ls -1 \"$(dirname \"$last\")\" | wc -l)\n"
                     "printf '%s %s|%s|%s\\n' " + std::string(tool) + " \"$*\" \"$(cat \"$last\")\" $n >> \"$PELMAR_ROOT/tools.log\"\n"
                     "if [ \"$1\" != /u ] && [ -f \"$PELMAR_ROOT/fail-on\" ] && grep -qxF \"$(basename \"$last\")\" \"$PELMAR_ROOT/fail-on\"; then exit 5; fi\n");
    // owner_all (0700) lets only the owner run the scripts.
    fs::permissions(local, fs::perms::owner_all);
  }
}

std::u16string InstalledVersion() {
  std::u16string version;
  // The status is ignored, so a missing value reads back as an empty string, as the version test
  // expects.
  registry::Current().GetString(registry::Root::LocalMachine, kEditionKey, u"Version", &version);
  return version;
}

void SetInstalledVersion(std::u16string_view version) {
  registry::Current().SetString(registry::Root::LocalMachine, kEditionKey, u"Version", version);
}

}  // namespace pelmar::setup::test
