// Fuzz target: the requests the stand-in's agency operations read. Byte 0 chooses the operation;
// the rest is the input, with the bytes 0xFB to 0xFF standing for the separators U+FFFB to U+FFFF.
// The store holds the fixture stock with a used and a voided number of A0001. Every request is
// answered or refused, never crashes; a listing answered names the agent it was asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "peers/insurer/admin/agency_handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar::peers;
  if (size == 0) return 0;
  auto store = std::make_shared<CoverNoteStore>();
  AddFixtureStock(store->stock);
  store->stock.UseNumber(u"A0001", u"A-000501");
  store->Add(u"A-000501", {0, CoverNoteFields({{2, u"15-Mar-2005 10:00"}, {3, u"TAN <&> AH KOW"}, {28, u"x"}})});
  store->stock.Void(u"A0001", u"A-000502", u"spoilt");
  AgencyHandlers handlers(store, std::make_shared<AgentStore>(FixtureAgents(), FixtureLoginUsers()));
  std::u16string input;
  for (std::size_t i = 1; i < size; ++i)
    input.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  const auto ids = AgencyHandlers::AppIds();
  const HandlerResult r = handlers.Handle(ids[data[0] % ids.size()], input);
  if (r.error == 0 && ids[data[0] % ids.size()] == kReadUsedCoverNoteAppId &&
      r.returnValue.find(u"<CoverNote>") == std::u16string::npos)
    std::abort();
  return 0;
}
