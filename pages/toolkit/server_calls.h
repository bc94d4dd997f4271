#pragma once
// modStdUI, the base of the page services: the one server call of a page, the error reporter of
// page handlers, system parameters with their caches, the class-use cache and option lists.
//
// Server operations used:
//   "DazoRodazaded.Find.Browse" "2"                                  the system-parameter list
//   "DazoRodazaded.Maintenance.ReadSystemParameterByCode" "1127"     the new-premium date (field 2)
//   "Cavrel.Find.Browse" "6" U+FFFB class                            the class uses of a class
//   "DazoRodazaded.Find.FindSystemDateTime" ""                       the server's date and time
#include <cstdint>
#include <vector>

#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::modStdUI {

inline constexpr std::u16string_view kUiKey = u"Software\\Torvane\\Ulvo\\Pelmar\\UI";
inline constexpr std::u16string_view kUseLocalTableValue = u"Use Local Table";

// Creates a ClientProxy by its class identifier, empties returnValue, runs the call and releases
// the proxy; gives the call's error number (0 = success). Creation failures reach the caller.
std::int32_t CallClientProxy(const BStr& appId, const BStr& inputValue, BStr& returnValue);

// The message box of a page handler's error: number, ": ", description, " [", source, "]";
// exclamation icon, OK button, no title of its own.
void ShowErrorMessage(const ComError& error);
void ShowErrorMessage(std::int32_t number, const BStr& description, const BStr& source);

// Reads "Use Local Table" (HKLM "Software\Torvane\Ulvo\Pelmar\UI") through the registry component.
void GetKeyUseLocalTable(BStr& value);

// A system parameter's value; "" when the code is not in the list. The list is fetched once per
// component (from the local table when "Use Local Table" is not 0, else from the server); 1065
// and 1066 are also kept in their own members once read.
BStr GetSysParameterValue(ToolkitState& state, std::int32_t code);

// The date from which the rated premium page replaces the tariff premium page, "dd-MMM-yyyy";
// 01-Jan-2020 when the server has none. Asks the server on every call.
void GetNewPremiumDate(BStr& date);

// Membership of a class or cover code in the ";"-list of system parameter 1037, 1040, 1077, 1061.
bool IsTradePlateClass(ToolkitState& state, const BStr& classCode);
bool IsTrailerClass(ToolkitState& state, const BStr& classCode);
bool IsPrimeMoverClass(ToolkitState& state, const BStr& classCode);
bool IsNamedDriverCover(ToolkitState& state, const BStr& motorCoverCode);

// Fills a selection list with one option per record: value field valueIndex, text field
// textIndex (or code " - " text with showCode); with -1 for either index the whole record is
// value and text. False (nothing done) for no records or no list. The list reference is released
// (the caller's variable is left empty). A record with too few fields raises error 9.
bool FillSelectOptions(dom::ElementPtr& list, const std::vector<BStr>& records, std::int32_t valueIndex,
                       std::int32_t textIndex, bool clearFirst, const Variant& ignored, bool showCode);

// Loads the class uses of a class into ClassUseList, from ClassUseCache or the server (then kept
// in the cache). Does nothing when "Use Local Table" is not 0.
void LoadClassUseList(ToolkitState& state, const BStr& classCode);

// Fills the list from ClassUseList, leaving out the class uses proposed for a private person
// (1065) or a company (1066) when asked. Errors are shown, not raised. The list is released.
void FillClassUseSelect(ToolkitState& state, dom::ElementPtr& list, bool leaveOut1065, bool leaveOut1066);

// The server's date and time as "dd-MMM-yyyy hh:mm:ss AM/PM"; the local clock's when the server
// gives nothing usable.
BStr GetCurrentDateTime();

// What the cover-note frame page prepares when it loads: "Use Local Table" (when not read yet),
// system parameters 1065 and 1066, and a class-use cache of one empty line.
void PrepareClassUseState(ToolkitState& state);

}  // namespace pelmar::toolkit::modStdUI

namespace pelmar::toolkit::modPrintCN {

// The class-use list of a class as the server returns it (no cache; the error is not looked at).
BStr BrowseClassUses(const Variant& classCode);

}  // namespace pelmar::toolkit::modPrintCN
