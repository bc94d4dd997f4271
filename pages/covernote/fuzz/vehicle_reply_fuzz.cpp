// Fuzz target: what the server answers to the Vehicle tab's model look-ups and to the tariff
// Premium tab's windscreen query is read without crashing: the model check record, the model list
// the search dialog offers (its details by code, a trade-plate model's name), the units of a class
// and the windscreen sum insured. The input is the answer as two bytes a character, so every
// separator (U+FFFB to U+FFFF) can occur.
#include <cstddef>
#include <cstdint>

#include "pages/covernote/vehicle_models.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  namespace f = toolkit::modStdFunc;
  std::u16string answer;
  for (std::size_t i = 0; i + 1 < size; i += 2) answer.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  covernote::VehicleModelCheck model = covernote::ReadVehicleModelCheck(answer);
  (void)covernote::IsWholeZero(model.seats);
  (void)covernote::WindscreenSumInsuredOf(0, answer);
  (void)covernote::SelectWindscreenSumInsured(answer, u"14-Jun-2024", answer);

  std::vector<BStr> records = f::Split(answer, f::RecordSeparator());
  try {
    (void)toolkit::modStdUI::GetDescriptionByCode(model.modelCode, records);
    BStr list = answer, name, capacity, unit, body, seats;
    toolkit::modStdUI::GetVehicleModelDetails(list, model.makeCode, name, capacity, unit, body, seats);
  } catch (const ComError&) {
    // A capacity that is no number is the page's error to show.
  }
  return 0;
}
