// Fuzz target: whatever input the stand-in's premium operations receive is priced or refused,
// never crashes. Two bytes a character, so every separator can occur.
#include <cstddef>
#include <cstdint>
#include <string>

#include "peers/insurer/covernote/premium_handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar::peers;
  std::u16string input;
  for (std::size_t i = 0; i + 1 < size; i += 2) input.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  const PremiumRates& rates = FixturePremiumRates();
  ComputeTariff(rates, input);
  ComputeTariffEndorsement(rates, input);
  ComputeRated(rates, input);
  ComputeRatedEndorsement(rates, input);
  return 0;
}
