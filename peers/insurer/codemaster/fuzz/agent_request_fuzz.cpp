// Fuzz target: the requests the stand-in's agent operations read. Byte 0 chooses the operation
// (its low three bits: write, delete, browse, GL sources, PIN, read) and the caller (bit 3: the
// administrator clerk01, else the agent user agent01); the rest is the input, with the bytes 0xFB
// to 0xFF standing for the separators U+FFFB to U+FFFF so the seeds can write whole requests. Every
// request is answered or refused, never crashes; a write taken is what the read answers next, and
// only the administrator is given a PIN.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "peers/insurer/codemaster/agent_handlers.h"
#include "peers/insurer/stores/agent_store.h"
#include "platform/automation/vb.h"

namespace {

using namespace pelmar::peers;

struct Installed {
  std::shared_ptr<FrontEndState> state = std::make_shared<FrontEndState>();
  std::vector<std::pair<std::u16string, Handler>> handlers;
  Handler read;
  Installed() {
    state->agents = std::make_shared<AgentStore>(FixtureAgents(), FixtureLoginUsers());
    handlers = AgentOperationHandlers(state);
    read = AgentReadHandler(state->agents);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto installed = std::make_unique<Installed>();
  if (size == 0) return 0;
  const std::u16string user = (data[0] & 8) ? u"clerk01" : u"agent01";
  std::u16string input;
  for (std::size_t i = 1; i < size; ++i)
    input.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  const std::size_t choice = data[0] & 7;
  if (choice >= installed->handlers.size()) {
    installed->read(user, input);
    return 0;
  }
  const auto& [appId, handler] = installed->handlers[choice];
  HandlerResult result = handler(user, input);
  if (appId == u"CavrelLoginServer.ServerLogin.GeneratePIN" && user != u"clerk01" && result.error == 0) std::abort();
  if (appId == u"DazoRodazaded.Maintenance.WriteAgent" && result.error == 0) {
    // The agent written reads back with the stamp the write answered.
    std::u16string code = input.substr(0, input.find(u'\uFFFB'));
    std::optional<AgentRecord> agent = installed->state->agents->Agent(pelmar::vb::UCase(code));
    if (!agent || result.returnValue.substr(0, result.returnValue.find(u'\uFFFE')) != agent->timeStamp) std::abort();
  }
  if (installed->state->agents->Agents().size() > 256) installed = std::make_unique<Installed>();
  return 0;
}
