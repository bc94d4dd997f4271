#pragma once
// The installed-version check of the patch: the version text recorded in the registry ("2.4.8")
// against the one version this patch upgrades.
#include "platform/automation/ustring.h"

namespace pelmar::setup {

enum class VersionCheck { Upgradable, TooOld, Newer };

// Splits the text at "." and compares major, minor and build with 2, 4 and 8, converting each part
// to a 16-bit integer only when the comparison reaches it, so "3" is newer and "2.4.8.1" goes on
// (parts after the third are not looked at). A part the comparison needs that is missing raises
// 9 "Subscript out of range" (an empty text has no parts at all), one that is no number 13
// "Type mismatch", one beyond the 16-bit range 6 "Overflow".
VersionCheck CheckInstalledVersion(BStrView version);

}  // namespace pelmar::setup
