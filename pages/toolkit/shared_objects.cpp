/*
 * Creates each shared helper object on its first request and keeps it in its ToolkitState slot;
 * later calls hand back the same object.
 */
#include "pages/toolkit/shared_objects.h"

#include "platform/automation/error.h"

namespace pelmar::toolkit::modStdUI {

namespace {

// An object already in the slot is reused. The interface check runs on every call, so an object of
// the wrong class raises E_NOINTERFACE each time and stays in the slot.
template <class Interface>
Interface& Shared(ObjectPtr& slot, const Guid& clsid, std::u16string_view what) {
  if (!slot) slot = CreateObject(clsid);
  auto* object = dynamic_cast<Interface*>(slot.get());
  if (!object) ThrowHr(E_NOINTERFACE, BStr(what), u"modStdUI");
  return *object;
}

}  // namespace

uiutility::IFormatting& SharedFormatting(ToolkitState& state) {
  return Shared<uiutility::IFormatting>(state.Formatting, uiutility::CLSID_Formatting,
                                        u"The formatting component has no IFormatting");
}

uiutility::IValidation& SharedValidation(ToolkitState& state) {
  return Shared<uiutility::IValidation>(state.Validation, uiutility::CLSID_Validation,
                                        u"The validation component has no IValidation");
}

uiutility::IFind& SharedFind(ToolkitState& state) {
  return Shared<uiutility::IFind>(state.Find, uiutility::CLSID_Find, u"The lookup component has no IFind");
}

}  // namespace pelmar::toolkit::modStdUI
