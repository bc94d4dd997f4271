/*
 * Decides whether an installed version text is the one this patch upgrades by comparing its
 * dot-separated parts with kRequired, in order.
 */
#include "setup/version.h"

#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "pages/toolkit/std_func.h"

namespace pelmar::setup {

namespace {

// The version this patch upgrades: major, minor, build.
constexpr int kRequired[] = {2, 4, 8};

}  // namespace

VersionCheck CheckInstalledVersion(BStrView version) {
  const std::vector<BStr> parts = toolkit::modStdFunc::Split(version, u".");
  for (std::size_t i = 0; i < std::size(kRequired); ++i) {
    // A part is needed but missing. For "2.4", the parts 2 and 4 match and the third is absent,
    // which raises 9.
    if (i >= parts.size()) RaiseError(9);
    const int part = vb::CInt(Variant(parts[i]));
    // The first part that differs decides. For "2.5", 2 equals 2 and 5 is greater than 4, so the
    // result is Newer before a third part is ever needed.
    if (part < kRequired[i]) return VersionCheck::TooOld;
    if (part > kRequired[i]) return VersionCheck::Newer;
  }
  return VersionCheck::Upgradable;
}

}  // namespace pelmar::setup
