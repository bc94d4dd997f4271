#pragma once
// modKnockOff.ShowMessage, which the knock-off and the credit-card deliverables both carry: each
// links this library into its own copy.
#include <cstdint>

#include "platform/automation/ustring.h"

namespace pelmar::payment::modKnockOff {

// Catalogue message with the fill-in text as its first option (options 2 to 5 empty) and the
// title; the button pressed. 429 when the message component cannot be created.
std::int32_t ShowMessage(std::int32_t number, const BStr& fillIn, const BStr& title);

}  // namespace pelmar::payment::modKnockOff
