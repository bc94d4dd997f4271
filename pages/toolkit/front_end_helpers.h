#pragma once
// Further small procedures of modStdUI, modStdFunc and modIntermediate: the prompt and menu of
// the host's scripts, flags, a telephone hint, amounts, the insured type, the web address, field
// selection and numeric-code checks, the model details look-up, a select list with
// details, and a report's field texts and table log-on.
//
// Server operations used:
//   "Cavrel.Find.FindVehicleModelSpec" model key    sum insured U+FFFE three model details
#include <cstdint>
#include <vector>

#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/variant.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::modStdUI {

// ShowPrompt('text') and BuildMenu('text') in the window (arguments through ScriptArgument).
Variant ShowPrompt(dom::Window& window, const BStr& text);
Variant BuildMenu(dom::Window& window, const BStr& text);
// 1 for True (-1), else 0.
std::int32_t IsTrueFlag(std::int16_t flag);
// "" for "" or a number with a hyphen; else the hint to key one in.
BStr CheckTelHyphen(const BStr& telephone);
// "Http Url" under HKLM "Software\Torvane\Ulvo\Pelmar\UI".
BStr GetHttpUrl();
// Selects the text of the box; errors reach the caller.
void SelectFieldText(const dom::ElementPtr& box);
// The box's value through the shared formatting object's numeric-code check, written back; a
// refused value shows the check's message and title with the warning icon. The check's status.
bool CheckNumericCodeField(ToolkitState& state, const dom::ElementPtr& box);
// Nothing for an empty key; else the model's sum insured (two decimals) and its three
// model details from the server (left as they are when it answers nothing).
void FindVehicleModelSpec(const BStr& modelKey, BStr& sumInsured, BStr& spec1, BStr& spec2, BStr& spec3);
// As FillSelectOptions, with "[None]" first when asked and each text followed by
// "   [ " part 2 " " part 3 " - " part 4 " ]"; false when there is no list.
bool FillSelectWithDetails(dom::ElementPtr& list, const std::vector<BStr>& rows, std::int32_t valueIndex,
                           std::int32_t textIndex, bool clearFirst, bool noneFirst);
// Items 1 to count of a report's field collection (objects with Name and Text): the item named
// `name` gets the text in double quotation marks and the result is true; false when none bears the
// name, or after the error box when the collection fails.
bool SetReportFieldText(const ObjectPtr& fields, std::int32_t count, const BStr& name, const BStr& text);
// A report table's log-on from the installation's "Data Source", "Initial Catalog" and "User ID"
// (SetLogOnInfo), and the first "."-separated part of its Location replaced by the catalogue.
// True; errors reach the caller.
bool SetReportLogOn(const ObjectPtr& table);

}  // namespace pelmar::toolkit::modStdUI

namespace pelmar::toolkit::modStdFunc {

// "" when either is ""; else a + b in currency with two decimals.
BStr AddTwoAmounts(const BStr& a, const BStr& b);
// "P" for a personal insured, "C" for a company only, "" otherwise.
BStr GetInsuredTypeCode(bool personal, bool company);

}  // namespace pelmar::toolkit::modStdFunc

namespace pelmar::toolkit::modIntermediate {

// For 1001, the description (in the scope-of-cover list, records code U+FFFE text) of the scope
// held in system parameter 1001; "" for any other code.
BStr GetScopeDescription(ToolkitState& state, std::int32_t parameterCode, const std::vector<BStr>& scopes);

}  // namespace pelmar::toolkit::modIntermediate
