// Fuzz target: the requests the stand-in's system-parameter operations read. Byte 0 chooses the
// operation (bits 0-1) and the user (bit 2: a user of the roles of 1122); the rest is the input,
// with the bytes 0xFB to 0xFF standing for the separators U+FFFB to U+FFFF. Every request is
// answered or refused, never crashes; the record kept always holds 63 items, and a security
// parameter changes only for a user of the roles of 1122.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "peers/insurer/codemaster/sysparam_handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar::peers;
  static auto state = [] {
    auto s = std::make_shared<SystemParameterState>();
    s->parameters = std::make_shared<SystemParameterStore>(FixtureSystemParameters());
    s->agents = std::make_shared<AgentStore>(std::vector<AgentRecord>{}, FixtureLoginUsers());
    s->record = std::make_shared<SystemParameterRecordStore>();
    return s;
  }();
  if (size == 0) return 0;
  static const char16_t* const kOperations[] = {
      u"DazoRodazaded.Maintenance.ReadSystemParameter", u"DazoRodazaded.Maintenance.WriteSystemParameter",
      u"DazoRodazaded.Maintenance.BrowseSystemParameter", u"DazoRodazaded.Maintenance.UpdateSystemParameter"};
  const std::u16string user = (data[0] & 4) ? u"clerk01" : u"agent01";
  std::u16string input;
  for (std::size_t i = 1; i < size; ++i)
    input.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  const std::u16string security = state->parameters->Find(u"1115")->value;
  RunSystemParameterOperation(*state, kOperations[data[0] & 3], user, input);
  const std::u16string record = state->record->Record();
  if (!record.empty()) {
    std::size_t items = 1;
    for (char16_t c : record.substr(record.find(u'\uFFFE') + 1)) items += c == u'\uFFFD';
    if (items != kSystemParameterRecordItems) std::abort();
  }
  if (user == u"agent01" && state->parameters->Find(u"1115")->value != security) std::abort();
  return 0;
}
