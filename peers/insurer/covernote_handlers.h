#pragma once
// The insurer server's lookups behind the cover-note entry, over fixture data:
//   "Cavrel.Find.GetScopeOfCover"             motor cover code -> the status is the scope: 0
//                                             comprehensive, 1 third party (also for a code the
//                                             server does not know); the result text is empty
//   "Cavrel.Find.FindNCD"                     class code -> the NCD levels of the class (level
//                                             code U+FFFE percentage), records by U+FFFF; "" for an
//                                             unknown class
//   "Cavrel.Find.FindExtendedCoverDetails"    class U+FFFB motor cover -> the extended covers
//                                             allowed (code, description, percentage, default
//                                             premium, minimum premium, method), records by
//                                             U+FFFF; "" when none
#include <map>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

struct FixtureExtendedCover {
  std::u16string code, description, percentage, defaultPremium, minimumPremium, method;
  std::u16string malayDescription = {};  // the description on the two-language printouts
};

struct CoverNoteData {
  std::vector<std::u16string> comprehensiveCovers;
  std::map<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>> ncdLevels;  // class -> levels
  std::map<std::u16string, std::vector<std::u16string>> coversOfClass;   // class -> motor covers allowed
  std::map<std::u16string, std::vector<FixtureExtendedCover>> extendedCovers;  // motor cover -> covers
  // class U+FFFB motor cover -> covers, where a class has a list of its own (asked first)
  std::map<std::u16string, std::vector<FixtureExtendedCover>> extendedCoversOfClass;
};

// Covers "01" and "02" comprehensive, "03" third party; the NCD levels 0 to 5 (0, 25, 30, 38.33,
// 45, 55 per cent) for the private-car and commercial classes of the toolkit's fixture; windscreen,
// additional named driver, all drivers, all riders and personal accident covers.
const CoverNoteData& FixtureCoverNoteData();

HandlerResult GetScopeOfCover(const CoverNoteData& data, const std::u16string& input);
HandlerResult FindNCD(const CoverNoteData& data, const std::u16string& input);
HandlerResult FindExtendedCoverDetails(const CoverNoteData& data, const std::u16string& input);

// Installs the three handlers over a copy of data.
void InstallCoverNoteHandlers(InsurerServer& server, const CoverNoteData& data = FixtureCoverNoteData());

}  // namespace pelmar::peers
