#pragma once
// The insurer server's operations behind cover-note maintenance and the reprints:
//   "UlvoGIUWR.CoverNote.CheckAgentContract"    agent U+FFFB class -> 0, or the refusal the fixture
//                                               table holds for that agent and class; 5 for an
//                                               input of another shape
//   "UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo" reference U+FFFE "1" (or "0") -> the request's
//                                               record of 44 fields: the request as written with
//                                               ISM's answer to it (dates as eight digits); 1 for
//                                               a reference the server does not hold, 5 for an
//                                               input of another shape
//   "UlvoGIUWR.CoverNote.UpdatePrintSCI"        number -> marks the schedule printed (read field
//                                               170 "1") and counts the print (field 175); 1 for
//                                               a number the server does not hold
// The cover-note read and its cancellation are the cover-note handlers'; the latest request of a
// cover note is a statement of the SQL operation (the global dialogs' handlers).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/covernote_store.h"
#include "peers/insurer/stores/ncd_request_store.h"

namespace pelmar::peers {

inline constexpr std::size_t kNcdRequestRecordFieldCount = 44;

struct MaintenanceData {
  std::map<std::u16string, std::int32_t> contractRefusals;  // agent U+FFFB class -> the answer
};
// A0002 has no contract for the private-car class "P01" (7).
const MaintenanceData& FixtureMaintenanceData();

HandlerResult CheckAgentContract(const MaintenanceData& data, const std::u16string& input);
// The record of a kept request, answered by its ISM scenario (when it has answered).
HandlerResult ReadNCDRequestByRefNo(const NcdRequestStore& requests, const std::vector<IsmNcdScenario>& scenarios,
                                    const std::u16string& input);
HandlerResult UpdatePrintSCI(CoverNoteStore& store, const std::u16string& number);

// Installs the three handlers over the cover-note store the read answers from and the request
// store (with its ISM scenarios) the NCD handlers keep.
void InstallMaintenanceHandlers(InsurerServer& server, std::shared_ptr<CoverNoteStore> store,
                                std::shared_ptr<NcdRequestStore> requests, std::vector<IsmNcdScenario> scenarios,
                                const MaintenanceData& data = FixtureMaintenanceData());

}  // namespace pelmar::peers
