/*
 * Wraps the client message component for the payment deliverables: each call creates a new
 * component, shows one catalogue box and returns the button value it wrote back, which stays 0 if
 * the component leaves it unset.
 */
#include "pages/payment/common/show_message.h"

#include "client/message/message.h"
#include "platform/automation/error.h"

namespace pelmar::payment::modKnockOff {

std::int32_t ShowMessage(std::int32_t number, const BStr& fillIn, const BStr& title) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) RaiseError(429, u"ActiveX component can't create object", u"modKnockOff");
  std::int32_t button = 0;
  message->MessageBox(number, title, fillIn, u"", u"", u"", u"", button);
  return button;
}

}  // namespace pelmar::payment::modKnockOff
