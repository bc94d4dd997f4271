#pragma once
// The stand-in's stock-control operations, over the stock-control store (series, floats,
// issuances) and the front end's agent store:
//   "UlvoGIUWR.CoverNote.ReadSeries"    code -> 0 and stamp, description, class indicator, company
//                                        flag, last number, stock check; 1 an unknown series
//   "UlvoGIUWR.CoverNote.WriteSeries"   code U+FFFB stamp and the five fields -> 0 and the new
//                                        stamp; 1 an empty stamp for a code there, or a stale stamp
//   "UlvoGIUWR.CoverNote.DeleteSeries"  code -> 0; 1 an unknown series
//   "UlvoGIUWR.CoverNote.BrowseSeries"  "0" -> every series (code, description); "2" -> the series
//                                        offered for issue and transfer (code, text); 1 when none
//   "DazoRodazaded.Agent.Verify"        code -> 0 for every known agent, active or not; 1 unknown
//   "UlvoGIUWR.CoverNote.ReadFloat"     agent -> 0 and the 12 fields of the float record; 1 an
//                                        unknown agent
//   "UlvoGIUWR.CoverNote.WriteFloat"    agent U+FFFB stamp and six figures -> 0 and the new stamp;
//                                        1 a stale stamp (nothing written), 2 figures that are no
//                                        numbers of at least 0
// Malformed inputs answer 99. Any listed error can be asked for: QueueError makes the next request
// of an AppID answer it without acting.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "peers/insurer/cncontrol/stock_control_store.h"
#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/agent_store.h"

namespace pelmar::peers {

inline constexpr std::int32_t kStockUnknownError = 99;

struct StockControlState {
  std::shared_ptr<StockControlStore> store;
  std::shared_ptr<AgentStore> agents;
  // The agent's unused numbers whose series counts in a class ("M" motor, "O" other); what the
  // float read shows as the agent's stock.
  std::function<std::size_t(const std::u16string& agent, const std::u16string& seriesClass)> unusedOfClass =
      [](const std::u16string&, const std::u16string&) { return std::size_t{0}; };
  // Called with each series written (code, text, class) and deleted (code, "", "").
  std::function<void(const SeriesRecord&, bool deleted)> seriesChanged = [](const SeriesRecord&, bool) {};

  void QueueError(const std::u16string& appId, std::int32_t error);
  // The error queued for the AppID, taken off the queue; nullopt when none.
  std::optional<std::int32_t> TakeQueued(const std::u16string& appId);

 private:
  std::mutex mutex_;
  std::map<std::u16string, std::deque<std::int32_t>> queued_;
};

// An agent that is not active (status "S"): A0009.
AgentRecord FixtureInactiveAgent();

// A state over the agent store (the inactive agent added to it) and a new stock-control store of
// the fixture's series and floats.
std::shared_ptr<StockControlState> MakeStockControlState(std::shared_ptr<AgentStore> agents);
// Runs one operation as its handler does (a queued error first); 99 for an AppID not listed.
HandlerResult RunStockControl(StockControlState& state, const std::u16string& appId, const std::u16string& input);

// Installs the operations over the agent store (the front end's, to which the inactive agent is
// added) and a new stock-control store of the fixture's series and floats.
std::shared_ptr<StockControlState> InstallStockControlHandlers(InsurerServer& server, std::shared_ptr<AgentStore> agents);

}  // namespace pelmar::peers
