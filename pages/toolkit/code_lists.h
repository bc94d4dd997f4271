#pragma once
// modStdUI, code lists and record lookups: the motor-class list of a class group, look-ups in the
// record arrays the pages keep (records of fields joined by U+FFFE, field 0 the code), ";"-lists,
// the server's duplicate checks of a cover note and the named-driver count against the premium
// paid for extra drivers.
//
// The look-ups have no error handler of their own: a record with fewer fields than a look-up reads
// raises error 9 (subscript out of range).
//
// Server operations used:
//   "Cavrel.Find.FindMotorClass"                   "0", "1" or "2"   motor-class records
//   "UlvoGIUWR.CoverNote.CheckDuplicateEx"          five parameters   the error number only
//   "UlvoGIUWR.CoverNote.CheckOpenCoverDuplicate"   four parameters   the error number only
#include <cstdint>
#include <optional>
#include <vector>

#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/ustring.h"
#include "platform/automation/variant.h"

namespace pelmar::toolkit::modStdUI {

// The motor-class records (class code, description, industry class code, industry use code) of
// class group 0 (private car), 1 (motorcycle) or 2 (commercial vehicle), from the local tables
// when "Use Local Table" is exactly 1, else from the server; nullopt (an empty variant) for any
// other group. Errors are raised again with their number.
std::optional<std::vector<BStr>> GetMotorClassList(ToolkitState& state, std::int16_t& classGroup);
// Fields 2 and 3 of the class's record; the last matching record wins, none leaves both alone.
void GetMotorClassPIAMCodes(const std::vector<BStr>& motorClasses, const BStr& classCode, BStr& piamClassCode,
                            BStr& piamUseCode);
// The fields of a model's record in a vehicle-model list (records by U+FFFF); the capacity with two
// decimals and the thousands grouping. No match leaves every output alone.
void GetVehicleModelDetails(BStr& modelList, const BStr& modelCode, BStr& modelName, BStr& capacity, BStr& unitCode,
                            BStr& body, BStr& seats);
// The code when a record has it as field 0, else an empty variant.
Variant FindCodeInList(const std::vector<BStr>& records, const BStr& code);
// Field 1 of the first record whose field 0 is the code, else "".
BStr GetDescriptionByCode(const BStr& code, const std::vector<BStr>& records);
// Field 2 of the first record whose field 0 is the code, as a truth value (a type mismatch when it
// is none); False when no record matches.
bool GetCodeFlag(const BStr& code, const std::vector<BStr>& records);
// The items of a ";"-list.
std::vector<BStr> SplitList(const BStr& text);

// The server's error number: 0 no duplicate; 1 a policy in force with an overlapping period; 2 a
// cover note with the same vehicle and an overlapping period; 3 a road-tax-purposes cover note of
// the vehicle. Failures to reach the remote-call component are raised.
std::int32_t CheckDuplicateEx(BStr& vehicleNumber, BStr& effectiveDate, BStr& newIc, BStr& oldIc,
                              BStr& businessRegistrationNumber);
// 0 none; 1 an open-cover note with the same chassis or engine number.
std::int32_t CheckOpenCoverDuplicate(BStr& engineNumber, BStr& chassisNumber, BStr& trailerChassisNumber,
                                     BStr& classCode);

// "M" when more drivers are named than paid for by the cover of system parameter 1008 (the first
// two are free; without that cover, more than two), "L" when fewer, "" when they match.
BStr CheckNamedDriverCount(ToolkitState& state, const std::vector<BStr>& namedDrivers,
                           const std::vector<BStr>& extCoverCodes, const std::vector<BStr>& extCoverPremiums);

}  // namespace pelmar::toolkit::modStdUI
