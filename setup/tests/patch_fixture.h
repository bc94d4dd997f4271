#pragma once
// The patch installer's test machine: a fresh machine root with the installation of 2.4.8, a
// package folder, stand-in registration tools that record their calls, and helpers to compare the
// installation before and after a run. Shared by the installer's tests and the tests of what a
// workstation does after its patch upgrade (pelmar_setup_testkit).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "platform/ui/headless_forms.h"
#include "setup/patch.h"

namespace pelmar::setup::test {

// Every file and folder below a folder: relative path → content and permission bits.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder);

void WriteFile(const std::filesystem::path& file, const std::string& content);
std::string ReadFile(const std::filesystem::path& file);

// Writes a package with every file of contents ("new <name>") and the registry file.
void MakePackage(const std::filesystem::path& package, const PatchContents& contents);

// Stand-in registration tools at the machine's RegSvr32 and Regedit paths: each records
// "<tool> <arguments>|<content of the file named last>|<number of visible entries in that file's
// folder>" in <machine root>/tools.log and fails with 5 when the file's name is listed in
// <machine root>/fail-on (an unregistration never fails).
void InstallRecordingTools();

std::u16string InstalledVersion();
void SetInstalledVersion(std::u16string_view version);

}  // namespace pelmar::setup::test
