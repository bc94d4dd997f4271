#pragma once
// The component's shared Formatting, Validation and Find objects: created by class identifier at
// their first use, kept in the component's ToolkitState and released with it. E_NOINTERFACE when
// the class created lacks the interface.
#include "client/uiutility/find.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "pages/toolkit/toolkit_state.h"

namespace pelmar::toolkit::modStdUI {

uiutility::IFormatting& SharedFormatting(ToolkitState& state);
uiutility::IValidation& SharedValidation(ToolkitState& state);
uiutility::IFind& SharedFind(ToolkitState& state);

}  // namespace pelmar::toolkit::modStdUI
