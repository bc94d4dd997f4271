#pragma once
// Reading the arguments of late-bound calls into the library's classes.
#include <cstddef>

#include "platform/automation/error.h"
#include "platform/automation/variant.h"

namespace pelmar::uiutility {

// A string argument: Empty, Null and an omitted argument give "".
inline BStr ArgumentText(const Variant& v) {
  if (v.IsEmpty() || v.IsNull() || v.IsMissing()) return BStr();
  return v.ToBStr();
}

// DISP_E_BADPARAMCOUNT unless the caller passed at least count arguments.
inline void RequireArguments(const Arguments& args, std::size_t count) {
  if (args.size() < count) ThrowHr(DISP_E_BADPARAMCOUNT, u"Invalid number of parameters.");
}

}  // namespace pelmar::uiutility
