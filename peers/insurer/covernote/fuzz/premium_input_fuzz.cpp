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
  // The same input answered as a test may ask: every status, the decline, short answers.
  PremiumRequests requests;
  requests.tariffStatus = size % 4;
  requests.ratedStatus = size % 9;
  requests.declined = true;
  requests.shortReply = size % 7;
  for (PremiumKind kind :
       {PremiumKind::Tariff, PremiumKind::TariffEndorsement, PremiumKind::Rated, PremiumKind::RatedEndorsement})
    ComputeOnRequest(rates, requests, kind, input);
  return 0;
}
