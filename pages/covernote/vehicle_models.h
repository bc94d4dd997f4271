#pragma once
// What the Vehicle and tariff Premium tabs read from the server's answers about a vehicle: the
// model check record, the windscreen sum insured of a model, and the windscreen statement sent as
// SQL text (its values quoted by the toolkit's one helper, after their checks).
#include "platform/automation/ustring.h"

namespace pelmar::covernote {

// "DazoRodazaded.Validation.VehicleModel": make code, model code, model name, capacity, unit,
// body, seats joined by U+FFFE. A field the answer leaves out is empty; the capacity is shown with
// two decimals, and a capacity that is no number as empty.
struct VehicleModelCheck {
  BStr makeCode, modelCode, modelName, capacity, unitCode, body, seats;
};
VehicleModelCheck ReadVehicleModelCheck(const BStr& reply);

// True for a text that reads as the whole number 0 ("0", " 0 ", "0.0"); false for any other text,
// also one that is no number.
bool IsWholeZero(const BStr& text);

// The statement of the windscreen sum insured of a model under a motor cover on a date:
//   SELECT SI FROM MotorWindscreenSI WHERE (VehicleModelCode = '…') AND ('…' BETWEEN EffDate AND
//   ExpDate) AND MotorCoverCode = '…'
// "" (nothing to ask) when the date is no date or a code is empty or holds a character that is
// not printable text.
BStr SelectWindscreenSumInsured(const BStr& modelCode, const BStr& coverDate, const BStr& motorCoverCode);

// The server's answer taken as the windscreen sum insured: the answer when the call succeeded and
// the answer is a number, else "" (no windscreen row).
BStr WindscreenSumInsuredOf(std::int32_t error, const BStr& reply);

}  // namespace pelmar::covernote
