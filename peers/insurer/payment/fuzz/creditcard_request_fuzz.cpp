// Fuzz target: any request text reaches the credit-card operations of the stand-in (the two reads,
// the two lists, the write) and is answered or refused without crashing; a card the write accepts
// can be read back by its code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "peers/insurer/payment/creditcard_handlers.h"
#include "platform/testsupport/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  peers::CreditCardStore store(peers::FixtureCreditCards());
  test::FuzzInput in(data, size);
  const std::size_t operation = in.Choose(5);
  const std::u16string input = in.Text();
  switch (operation) {
    case 0: store.ReadByNumber(input); break;
    case 1: store.ReadByCode(input); break;
    case 2: store.BrowseByAgent(input); break;
    case 3: store.BrowseActiveByAgent(input); break;
    default: {
      const peers::HandlerResult written = store.Write(input);
      if (written.error == 0) {
        const std::u16string code = SplitText(written.returnValue, u"\uFFFE")[0];
        if (store.ReadByCode(code).error != 0) std::abort();
      }
    }
  }
  return 0;
}
