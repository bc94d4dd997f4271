// Fuzz target: any input of any stock-control operation, one after another on one state, is
// answered with a number and leaves the store readable.
#include <cstddef>
#include <cstdint>

#include "peers/insurer/cncontrol/cncontrol_handlers.h"
#include "platform/testsupport/fuzz_input.h"

// Each run builds a new agent store and state, so nothing one input did reaches the next run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  static const char16_t* const kOperations[] = {
      u"UlvoGIUWR.CoverNote.ReadSeries",   u"UlvoGIUWR.CoverNote.WriteSeries",  u"UlvoGIUWR.CoverNote.DeleteSeries",
      u"UlvoGIUWR.CoverNote.BrowseSeries", u"DazoRodazaded.Agent.Verify",       u"UlvoGIUWR.CoverNote.ReadFloat",
      u"UlvoGIUWR.CoverNote.WriteFloat",   u"UlvoGIUWR.CoverNote.Generate",     u"UlvoGIUWR.CoverNote.Transfer",
      u"UlvoGIUWR.CoverNote.BrowseIssuance"};
  auto agents = std::make_shared<peers::AgentStore>(peers::FixtureAgents(), std::vector<peers::LoginUser>{});
  // No cover-note or series store is passed, so MakeStockControlState makes new ones over the
  // fixture's series and floats.
  auto state = peers::MakeStockControlState(agents);
  test::FuzzInput input(data, size);
  while (!input.Empty()) {
    // Each step picks one of the ten operations and hands it the next text as its whole input, so
    // malformed and well-formed inputs both reach the parsing.
    const char16_t* appId = kOperations[input.Choose(std::size(kOperations))];
    peers::RunStockControl(*state, appId, input.Text());
  }
  // Once the input is used up, every series still in the store is read back and the list browsed.
  for (const auto& series : state->store->AllSeries()) peers::RunStockControl(*state, u"UlvoGIUWR.CoverNote.ReadSeries", series.code);
  peers::RunStockControl(*state, u"UlvoGIUWR.CoverNote.BrowseSeries", u"0");
  return 0;
}
