#pragma once
// modStdFunc: the separators of delimited texts and small shared functions.
#include <cstdint>
#include <vector>

#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/ustring.h"

namespace pelmar::toolkit::modStdFunc {

BStr RecordSeparator();  // U+FFFF: records of a result or list
BStr FieldSeparator();   // U+FFFE: fields of a record
BStr ItemSeparator();    // U+FFFD: items of one field; the parts of a dialog argument
BStr ListSeparator();    // ";": items of the short code lists held in system parameters
BStr ParamSeparator();   // U+FFFB: parameters of an InputValue

// Split of the legacy runtime: "" gives no item at all (an array whose upper bound is -1), any
// other text its pieces.
std::vector<BStr> Split(BStrView text, BStrView separator);

// The same as modStdUI::GetSysParameterValue.
BStr GetSysParameter(ToolkitState& state, std::int32_t code);

}  // namespace pelmar::toolkit::modStdFunc
