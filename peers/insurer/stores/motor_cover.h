#pragma once
// The stand-in's motor covers, in one place. Every handler, list and fixture of the stand-in that
// names a cover reads them: the Cover tab's list ("Cavrel.Find.Browse" "3"), the code table
// "MotorCover", the SQL table MotorCover (its PIAM cover), the scope lookup
// ("Cavrel.Find.GetScopeOfCover"), the extended covers of each cover, and the system parameters
// 1001 (the third-party cover), 1006 (the comprehensive covers), 1011 (the default cover) and 1061
// (the covers with named drivers).
#include <string>
#include <vector>

namespace pelmar::peers {

struct MotorCover {
  std::u16string code, english, malay, piamCover;
  bool comprehensive = false;  // the scope: 0 comprehensive; else 1 third party
  bool namedDrivers = false;   // a cover with named drivers (parameter 1061)
};

// "CO" Comprehensive (the default), "TF" Third party, fire and theft (comprehensive scope, named
// drivers), "TP" Third party.
const std::vector<MotorCover>& FixtureMotorCovers();

// The ";"-lists the parameters hold: 1001 "TP", 1006 "CO;TF", 1061 "TF"; 1011 "CO".
std::u16string ThirdPartyCoverCodes();
std::u16string ComprehensiveCoverCodes();
std::u16string NamedDriverCoverCodes();
std::u16string DefaultCoverCode();

}  // namespace pelmar::peers
