// Fuzz target: any request text reaches the knock-off operations of the stand-in (the receipt
// read, the payment search, the write) and is answered or refused without crashing.
#include <cstddef>
#include <cstdint>

#include "peers/insurer/payment/knockoff_handlers.h"
#include "platform/testsupport/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  static auto state = peers::FixtureKnockOffState();
  test::FuzzInput in(data, size);
  const std::size_t operation = in.Choose(3);
  const std::u16string input = in.Text();
  if (operation == 0) peers::ReadCNoteReceipt(*state, input);
  else if (operation == 1) peers::BrowsePayment(*state, input);
  else peers::WriteKnockOff(*state, input);
  return 0;
}
