/*
 * Supplies the separator characters of delimited texts and a Split that returns no items for an
 * empty text.
 */
#include "pages/toolkit/std_func.h"

#include "pages/toolkit/server_calls.h"

namespace pelmar::toolkit::modStdFunc {

BStr RecordSeparator() { return BStr(1, u'\uFFFF'); }
BStr FieldSeparator() { return BStr(1, u'\uFFFE'); }
BStr ItemSeparator() { return BStr(1, u'\uFFFD'); }
BStr ListSeparator() { return u";"; }
BStr ParamSeparator() { return BStr(1, u'\uFFFB'); }

std::vector<BStr> Split(BStrView text, BStrView separator) {
  // Empty text gives no items rather than one empty item, so loops over an empty list do nothing.
  if (text.empty()) return {};
  return SplitText(text, separator);
}

BStr GetSysParameter(ToolkitState& state, std::int32_t code) {
  return modStdUI::GetSysParameterValue(state, code);
}

}  // namespace pelmar::toolkit::modStdFunc
