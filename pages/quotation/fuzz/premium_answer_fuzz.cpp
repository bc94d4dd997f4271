// Fuzz target: whatever the server answers to a quotation's premium calculation is copied into the
// record or raises a ComError (a missing item, an amount that is no number), never crashes; the
// covers stay parallel. The input is the answer as two bytes a character, so every separator
// (U+FFFB to U+FFFF) can occur.
#include <cstddef>
#include <cstdint>

#include "pages/quotation/mod_qtt.h"
#include "platform/automation/error.h"
#include "platform/ui/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  static auto ui = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scoped{ui};
  static auto runtime = dom::Runtime::Create();
  static auto window = runtime->CreateWindow();
  std::u16string answer;
  for (std::size_t i = 0; i + 1 < size; i += 2) answer.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  quotation::QuotationComponent cx;
  auto& r = cx.Record;
  r.ExtCodes = {u"WS", u"AN"};
  r.ExtPremiums = {u"0", u"20"};
  r.ExtSumsInsured = {u"1000", u"0"};
  r.ExtPercentages = r.ExtMethods = r.ExtMinPremiums = {u"0", u"0"};
  cx.State.ExtUserPremiumFlags = {false, true};
  cx.State.ExcessTyped = (size % 2) != 0;
  try {
    quotation::modQtt::ApplyPremiumResult(cx, answer, *window, nullptr);
  } catch (const ComError&) {
  }
  if (r.ExtPremiums.size() < r.ExtCodes.size()) __builtin_trap();
  ui->ClearTranscript();
  return 0;
}
