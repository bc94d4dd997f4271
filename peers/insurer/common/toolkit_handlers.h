#pragma once
// The insurer server's operations behind the page toolkit's lookups and checks, over fixture data:
//   "DazoRodazaded.Find.FindPostCodeDetails"       postcode -> town U+FFFE state code; "" for a
//                                                  postcode the server does not know
//   "Cavrel.Find.FindMotorClass"                   "0", "1" or "2" -> the motor classes of the
//                                                  group (code, description, industry class code,
//                                                  industry use code, Malay description), records by
//                                                  U+FFFF
//   "DazoRodazaded.Find.FindSystemDateTime"        "" -> the server's clock, "dd-MMM-yyyy hh:mm:ss
//                                                  AM/PM" (the process's injectable clock)
//   "UlvoGIUWR.CoverNote.CheckDuplicateEx"          vehicle number, effective date, new IC, old IC,
//                                                  business registration number (U+FFFB) -> 0 no
//                                                  duplicate; 1 a policy of the vehicle in force on
//                                                  the effective date; 2 a cover note of the vehicle
//                                                  whose period holds the date; 3 a road-tax-purposes
//                                                  cover note of the vehicle
//   "UlvoGIUWR.CoverNote.CheckOpenCoverDuplicate"   engine number, chassis number, trailer chassis
//                                                  number, class code -> 1 when an open-cover note
//                                                  has the chassis or the engine number, else 0
// A malformed input (wrong number of parameters, an effective date that is no date) is refused
// with kMalformedToolkitInput. Vehicle, engine and chassis numbers compare ignoring case and
// surrounding blanks.
#include <cstdint>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

inline constexpr std::int32_t kMalformedToolkitInput = 5;

struct FixturePostCode {
  std::u16string postcode;
  std::u16string town;
  std::u16string stateCode;
};

struct FixtureMotorClass {
  int group = 0;  // 0 private car, 1 motorcycle, 2 commercial vehicle
  std::u16string code;
  std::u16string description;
  std::u16string piamClassCode;
  std::u16string piamUseCode;
  std::u16string malayDescription;
};

// A policy in force or an issued cover note of a vehicle, from start to end (OLE dates, whole days).
struct FixtureCover {
  std::u16string vehicleNumber;
  double start = 0;
  double end = 0;
  bool roadTaxPurposes = false;  // cover notes only
};

struct FixtureOpenCoverNote {
  std::u16string engineNumber;
  std::u16string chassisNumber;
};

struct ToolkitData {
  std::vector<FixturePostCode> postcodes;
  std::vector<FixtureMotorClass> motorClasses;
  std::vector<FixtureCover> policies;
  std::vector<FixtureCover> coverNotes;
  std::vector<FixtureOpenCoverNote> openCoverNotes;
};

// Postcodes 50450, 10200 and 79000; two private-car classes, one motorcycle class and two
// commercial classes; a policy of WXY1234 for 2026, a cover note of BCD2345 from 1 December 2026
// for a year, a road-tax-purposes cover note of JKL3456; an open-cover note with engine
// "ENG-0001" and chassis "CHS-0001".
const ToolkitData& FixtureToolkitData();

HandlerResult FindPostCodeDetails(const ToolkitData& data, const std::u16string& input);
HandlerResult FindMotorClass(const ToolkitData& data, const std::u16string& input);
HandlerResult FindSystemDateTime();
HandlerResult CheckDuplicateEx(const ToolkitData& data, const std::u16string& input);
HandlerResult CheckOpenCoverDuplicate(const ToolkitData& data, const std::u16string& input);

// Installs the five handlers over a copy of data.
void InstallToolkitHandlers(InsurerServer& server, const ToolkitData& data = FixtureToolkitData());

}  // namespace pelmar::peers
