#pragma once
// The stand-in's stock-control operations, over the stock-control store (series, floats,
// issuances) and the front end's agent store:
//   "UlvoGIUWR.CoverNote.ReadSeries"    code -> 0 and stamp, description, class indicator, company
//                                        flag, last number, stock check; 1 an unknown series
//   "UlvoGIUWR.CoverNote.WriteSeries"   code U+FFFB stamp and the five fields -> 0 and the new
//                                        stamp; 1 an empty stamp for a code there, or a stale stamp
//   "UlvoGIUWR.CoverNote.DeleteSeries"  code -> 0; 1 an unknown series
//   "UlvoGIUWR.CoverNote.BrowseSeries"  "0" (and "1") -> every series (code, description); "2" -> the series
//                                        offered for issue and transfer (code, text); 1 when none
//   "DazoRodazaded.Agent.Verify"        code -> 0 for every known agent, active or not; 1 unknown
//   "UlvoGIUWR.CoverNote.ReadFloat"     agent -> 0 and the 12 fields of the float record; 1 an
//                                        unknown agent
//   "UlvoGIUWR.CoverNote.WriteFloat"    agent U+FFFB stamp and six figures -> 0 and the new stamp;
//                                        1 a stale stamp (nothing written), 2 figures that are no
//                                        numbers of at least 0
//   "UlvoGIUWR.CoverNote.Generate"      "", date, agent, series, from, to, validity (U+FFFE) -> 0
//                                        and the issuance code, the range added to the agent's
//                                        stock; 1 the agent's unused numbers of the series' class
//                                        would pass its float, 2 an inactive agent, 99 a number
//                                        some stock holds already
//   "UlvoGIUWR.CoverNote.Transfer"      "", date, giver, receiver, series, from, to -> 0 and the
//                                        transfer code, the numbers moved; 1 the receiver's float,
//                                        2 an inactive agent, 99 a number that is not unused in
//                                        the giver's stock
//   "UlvoGIUWR.CoverNote.BrowseIssuance" agent -> 0 and its issuances (code, date, series, from,
//                                        to by U+FFFE, records by U+FFFF); 1 none
// The number stock is the cover-note store's (the one "UlvoGIUWR.CoverNote.AutoNumber" hands out
// from and the cover-note write uses up); the series written and deleted here are those the series
// check ("UlvoGIUWR.CoverNote.VerifyCNoteSeries") answers from.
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
#include "peers/insurer/stores/covernote_store.h"

namespace pelmar::peers {

inline constexpr std::int32_t kStockUnknownError = 99;

struct StockControlState {
  std::shared_ptr<StockControlStore> store;
  std::shared_ptr<AgentStore> agents;
  std::shared_ptr<CoverNoteStore> coverNotes;      // its number stock
  std::shared_ptr<CoverNoteSeriesStore> series;    // what the series check answers from
  // A fail mode: the issuance history answered with this many fields per record (0: all five).
  std::size_t historyFieldCount = 0;

  // The agent's unused numbers of the series that count in a class ("M" motor, "O" other): the
  // stock the float read shows and the float limits are checked against.
  std::size_t UnusedOfClass(const std::u16string& agent, const std::u16string& seriesClass) const;

  void QueueError(const std::u16string& appId, std::int32_t error);
  // The error queued for the AppID, taken off the queue; nullopt when none.
  std::optional<std::int32_t> TakeQueued(const std::u16string& appId);

 private:
  std::mutex mutex_;
  std::map<std::u16string, std::deque<std::int32_t>> queued_;
};

// An agent that is not active (status "S"): A0009.
AgentRecord FixtureInactiveAgent();

// A state over the agent store (the inactive agent added to it), the cover-note store and the
// series store (none: new ones, the stock of AddFixtureStock), and a new stock-control store of
// the fixture's series and floats, whose series are put in the series store.
std::shared_ptr<StockControlState> MakeStockControlState(std::shared_ptr<AgentStore> agents,
                                                         std::shared_ptr<CoverNoteStore> coverNotes = nullptr,
                                                         std::shared_ptr<CoverNoteSeriesStore> series = nullptr);
// Runs one operation as its handler does (a queued error first); 99 for an AppID not listed.
HandlerResult RunStockControl(StockControlState& state, const std::u16string& appId, const std::u16string& input);

// Installs the operations over a state of MakeStockControlState (the front end's agent store, the
// cover-note handlers' store and the series store of the series check).
std::shared_ptr<StockControlState> InstallStockControlHandlers(InsurerServer& server, std::shared_ptr<AgentStore> agents,
                                                               std::shared_ptr<CoverNoteStore> coverNotes = nullptr,
                                                               std::shared_ptr<CoverNoteSeriesStore> series = nullptr);

}  // namespace pelmar::peers
