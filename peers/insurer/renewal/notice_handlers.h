#pragma once
// The insurer server's renewal notices:
//   "DazoRodazaded.Agent.ReadRenListPelmarReport"  agent U+FFFB SearchBy U+FFFB value
//       -> the agent's renewal rows (U+FFFF between rows, U+FFFE between fields: 0 agent,
//          1 contract code, 2 cover-note number, 3 insured's name, 4 vehicle number, 5 expiry
//          date, 6 the insured's e-mail address); "A" every row, "V", "I", "P" the rows whose
//          vehicle number, insured's name or cover-note number holds the value, ignoring case.
//          No row: status 0 and no text; agents "R0095" and "R0099" answer 95 and 99.
//   "DazoRodazaded.Agent.ExecuteSQLPelmarReport"   the notice statement only: "SELECT " the 144
//          columns of RenewalList in their order ", "-separated " FROM RenewalList WHERE
//          CoverNoteNumber = '…' AND ExpDate = '…'" (apostrophes doubled inside the literals)
//       -> the record's 144 fields joined by U+FFFE; status 1 and no text for an unknown key;
//          any other text is refused with 5.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

// The columns of RenewalList in the order the notice statement names them (144).
const std::vector<std::u16string>& RenewalListColumns();

struct RenewalNoticeRow {
  std::u16string agent, contractCode, coverNoteNumber, insured, vehicleNumber, expiryDate, email;
  std::vector<std::u16string> record;  // the 144 fields (fewer for a short record on request)
};

struct RenewalNoticeData {
  std::vector<RenewalNoticeRow> rows;
};

// Agent A0001: one row per form of the choice (private car plain, B and C of both windscreen
// series; motorcycle with and without the minimum sum insured; tariff "3"), one of them with an
// apostrophe in its number, and one whose record is one field short.
RenewalNoticeData FixtureRenewalNoticeData();

struct RenewalNoticeState {
  std::mutex mutex;
  RenewalNoticeData data;
};

HandlerResult ReadRenewalList(RenewalNoticeState& state, const std::u16string& input);
HandlerResult ExecuteNoticeStatement(RenewalNoticeState& state, const std::u16string& statement);

std::shared_ptr<RenewalNoticeState> InstallRenewalNoticeHandlers(
    InsurerServer& server, RenewalNoticeData data = FixtureRenewalNoticeData());

}  // namespace pelmar::peers
