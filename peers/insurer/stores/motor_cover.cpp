/*
 * Holds the three motor covers in a static table and derives the parameters' ";"-joined code lists
 * from its flags, in table order, so every list follows the table.
 */
#include "peers/insurer/stores/motor_cover.h"

namespace pelmar::peers {
namespace {

template <typename Keep>
std::u16string Codes(Keep keep) {
  std::u16string codes;
  for (const MotorCover& cover : FixtureMotorCovers()) {
    if (!keep(cover)) continue;
    // Separators go only between codes: comprehensive gives "CO;TF", and a filter that keeps
    // nothing gives "".
    if (!codes.empty()) codes += u';';
    codes += cover.code;
  }
  return codes;
}

}  // namespace

const std::vector<MotorCover>& FixtureMotorCovers() {
  static const std::vector<MotorCover> covers = {
      {u"CO", u"Comprehensive", u"Komprehensif", u"COMP", true, false},
      {u"TF", u"Third party, fire and theft", u"Pihak ketiga, kebakaran dan kecurian", u"TFT", true, true},
      {u"TP", u"Third party", u"Pihak ketiga", u"TP", false, false},
  };
  return covers;
}

std::u16string ThirdPartyCoverCodes() {
  return Codes([](const MotorCover& c) { return !c.comprehensive; });
}
std::u16string ComprehensiveCoverCodes() {
  return Codes([](const MotorCover& c) { return c.comprehensive; });
}
std::u16string NamedDriverCoverCodes() {
  return Codes([](const MotorCover& c) { return c.namedDrivers; });
}
// The first entry, "CO", is the default.
std::u16string DefaultCoverCode() { return FixtureMotorCovers().front().code; }

}  // namespace pelmar::peers
