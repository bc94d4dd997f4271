#pragma once
// The insurer server's lookups behind the cover-note entry, over fixture data and the number stock
// of the cover-note store (peers/insurer/stores/covernote_store.h):
//   "UlvoGIUWR.CoverNote.AutoNumber"          agent U+FFFB "0" -> 1 and the agent's first unused
//                                             number of its stock (non-zero: a number was given); 0
//                                             and "" when the agent's stock is used up
//   "UlvoGIUWR.CoverNote.CheckSequence"       number -> 1 and the unused numbers before it in its
//                                             agent's stock, by U+FFFF; 0 and "" when there are none
//                                             or the number is in no stock
//   "UlvoGIUWR.CoverNote.CancelWithReason"    (below) with "V": user U+FFFB number U+FFFB agent U+FFFB reason
//                                             U+FFFB "V" voids an unused number of the agent's stock:
//                                             0 voided; 1 another agent's number; 2 no such number;
//                                             3 used or voided already.
//   "Cavrel.Find.GetScopeOfCover"             motor cover code -> the status is the scope: 0
//                                             comprehensive, 1 third party (also for a code the
//                                             server does not know); the result text is empty
//   "Cavrel.Find.FindNCD"                     class code -> the NCD levels of the class (level
//                                             code U+FFFE percentage), records by U+FFFF; "" for an
//                                             unknown class
//   "Cavrel.Find.FindExtendedCoverDetails"    class U+FFFB motor cover -> the extended covers
//                                             allowed (code, description, percentage, default
//                                             premium, minimum premium, method), records by
//                                             U+FFFF; "" when none
//   "Cavrel.Premium.GetMotorTariffRegionByAgentCode"  agent -> the agent's tariff region code; an
//                                             unknown agent 1 and ""
// The model search and the model check are views of the vehicle models of a code-table store (the
// table "VehicleModel" the code-master's vehicle-model page maintains), read under its lock: a
// model written there is found here.
//   "Cavrel.Find.FindVehicleModel"            make U+FFFB model text -> the make's models whose
//                                             name holds the text (ignoring case; "" all of them):
//                                             code, name, capacity, unit, body, seats by U+FFFE,
//                                             records by U+FFFF; more than modelSearchLimit: 2 and
//                                             ""; an input without U+FFFB 5
//   "Cavrel.Find.BrowseUOM"                   class code -> the units of measure of the class
//                                             (code U+FFFE text, records by U+FFFF); "" when none
//   "DazoRodazaded.Validation.VehicleModel"   model name (ignoring case) -> make, code, name,
//                                             capacity, unit, body, seats; 1 and "" for no model
//   "UlvoGIUWR.CoverNote.CancelWithReason"    number U+FFFB agent U+FFFB reason U+FFFB "C" -> 0
//                                             cancelled (the reason kept); 1 the note is another
//                                             agent's; 2 no such note; 3 already cancelled; 5 an
//                                             input of another shape or action
//   "UlvoGIUWR.CoverNote.CancelWithReason"    user U+FFFB number U+FFFB agent U+FFFB reason U+FFFB "C"
//                                             (the maintenance screen) -> 0 cancels the note in the
//                                             store the read answers from (it then reads 2 with its
//                                             record); 1 another agent's note; 2 a note the store
//                                             holds no record of, or cancelAnswerOnRequest; 3
//                                             cancelled already
//   "UlvoGIUWR.CoverNote.GetRiskReason"       referred-risk reference -> 0 and the reasons text as
//                                             the underwriter wrote it (lines by CR LF); 1 and ""
//                                             for a reference the server does not hold
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/code_table_store.h"
#include "peers/insurer/stores/covernote_store.h"

namespace pelmar::peers {

struct FixtureExtendedCover {
  std::u16string code, description, percentage, defaultPremium, minimumPremium, method;
  std::u16string malayDescription = {};  // the description on the two-language printouts
};

struct FixtureVehicleModel {
  std::u16string make, code, name, capacity, unit, body, seats;
};

struct CoverNoteData {
  std::vector<std::u16string> comprehensiveCovers;
  std::map<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>> ncdLevels;  // class -> levels
  std::map<std::u16string, std::vector<std::u16string>> coversOfClass;   // class -> motor covers allowed
  std::map<std::u16string, std::vector<FixtureExtendedCover>> extendedCovers;  // motor cover -> covers
  // class U+FFFB motor cover -> covers, where a class has a list of its own (asked first)
  std::map<std::u16string, std::vector<FixtureExtendedCover>> extendedCoversOfClass;
  std::map<std::u16string, std::u16string> tariffRegions;  // agent -> tariff region
  std::map<std::u16string, std::u16string> issuedNotes;    // cover note -> its agent
  std::vector<FixtureVehicleModel> vehicleModels;
  std::size_t modelSearchLimit = 5;                         // more models found: refine the text
  std::map<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>> unitsOfClass;  // class -> units
  std::map<std::u16string, std::u16string> riskReasons;    // referred-risk reference -> reasons
};

// What the stand-in changes: the cover notes issued and cancelled (with their reasons), and the
// store whose number stock the numbering operations are views of.
struct CoverNoteState {
  std::mutex mutex;
  CoverNoteData data;
  std::map<std::u16string, std::u16string> cancelled;  // cover note -> reason
  std::shared_ptr<CoverNoteStore> store = std::make_shared<CoverNoteStore>();
  std::int32_t cancelAnswerOnRequest = 0;  // the next maintenance cancellation answers it (not 0)
  // The store whose "VehicleModel" table the model search and check read.
  std::shared_ptr<CodeTableStore> vehicles;

  StockMark MarkOf(const std::u16string& number) const { return store->stock.MarkOf(number); }
  // Uses a number of the agent's stock for a cover note written (CoverNoteStock::UseNumber); a
  // number used is a note of the agent issued. Takes the lock.
  std::int32_t UseNumber(const std::u16string& agent, const std::u16string& number);
};

// Covers "01" and "02" comprehensive, "03" third party; the NCD levels 0 to 5 (0, 25, 30, 38.33,
// 45, 55 per cent) for the private-car and commercial classes of the toolkit's fixture; windscreen,
// additional named driver, all drivers, all riders and personal accident covers; agents A0001 and
// AG001 in tariff region "W", A0002 in "E"; cover notes A-000100 and A-000102 of A0001, A-000101
// of A0002; six PROTON models (make "01", more than one search shows), two PERODUA models ("02")
// and the trade-plate model "TP000" of make "TP"; units "C" (CC) for every class, "T" (TONNES)
// also for the commercial ones and "D" (DRIVERS) for the trade-plate class "TP01"; the reasons of
// the referred risks "RR000001" and "RR000002".
const CoverNoteData& FixtureCoverNoteData();

// The numbering operations, views of the state's stock.
HandlerResult AutoNumber(CoverNoteState& state, const std::u16string& input);
HandlerResult CheckSequence(CoverNoteState& state, const std::u16string& input);
// CancelWithReason's void of a stock number: user, number, agent, reason, "V".
HandlerResult VoidStockNumber(CoverNoteState& state, const std::vector<std::u16string>& request);
HandlerResult GetScopeOfCover(const CoverNoteData& data, const std::u16string& input);
HandlerResult FindNCD(const CoverNoteData& data, const std::u16string& input);
HandlerResult FindExtendedCoverDetails(const CoverNoteData& data, const std::u16string& input);
HandlerResult GetMotorTariffRegionByAgentCode(const CoverNoteData& data, const std::u16string& input);
HandlerResult FindVehicleModel(const CoverNoteData& data, const std::u16string& input);
HandlerResult FindVehicleModel(const std::vector<FixtureVehicleModel>& models, std::size_t limit,
                               const std::u16string& input);
// The models of a store's "VehicleModel" table (the make field 2, body 3, capacity 4, unit 5,
// seats 6 of the record), and a model as a row of that table (estimated value "0", no loading or
// excess, no PIAM make or model).
std::vector<FixtureVehicleModel> VehicleModelsOf(const CodeTableStore& store);
CodeTableRow VehicleModelRow(const FixtureVehicleModel& model);
HandlerResult BrowseUOM(const CoverNoteData& data, const std::u16string& input);
HandlerResult ValidateVehicleModel(const CoverNoteData& data, const std::u16string& input);
HandlerResult ValidateVehicleModel(const std::vector<FixtureVehicleModel>& models, const std::u16string& input);
HandlerResult CancelWithReason(CoverNoteState& state, const std::u16string& user, const std::u16string& input);
// CancelWithReason's cancellation of a read note: user, number, agent, reason, "C".
HandlerResult CancelReadNote(CoverNoteState& state, const std::vector<std::u16string>& request);
HandlerResult GetRiskReason(const CoverNoteData& data, const std::u16string& input);

// Installs the handlers over a copy of data and a store (none: a store of its own holding the
// fixture stock, AddFixtureStock); the state they keep is returned. The models of data are put
// into the code tables' "VehicleModel" table where it holds no model of their code (no store: one
// of its own).
std::shared_ptr<CoverNoteState> InstallCoverNoteHandlers(InsurerServer& server,
                                                         const CoverNoteData& data = FixtureCoverNoteData(),
                                                         std::shared_ptr<CoverNoteStore> store = nullptr,
                                                         std::shared_ptr<CodeTableStore> codeTables = nullptr);

}  // namespace pelmar::peers
