/*
 * Implements the insurer's cover-note operations, which fall into three kinds. Lookups read a
 * CoverNoteData copy: scope, NCD, extended covers, tariff region, units and risk reasons. Vehicle
 * model search and validation read a CodeTableStore. Number stock and cancellation go through a
 * CoverNoteState. InstallCoverNoteHandlers builds that state and seeds the fixture models into the
 * code-table store. Each handler captures the state, which keeps the data copy its lookups point
 * into alive. Parameters arrive split by U+FFFB, and replies use U+FFFF between records and U+FFFE
 * between fields.
 */
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/stores/motor_cover.h"
#include "peers/insurer/stores/ncd_request_store.h"

#include <utility>

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/automation/ustring.h"

namespace pelmar::peers {
namespace {

constexpr std::u16string_view kParam = u"\uFFFB";
constexpr std::u16string_view kRecord = u"\uFFFF";
constexpr std::u16string_view kField = u"\uFFFE";

}  // namespace

const CoverNoteData& FixtureCoverNoteData() {
  // The immediately invoked lambda fills the static once, on the first call.
  static const CoverNoteData data = [] {
    CoverNoteData d;
    // Only the codes of covers flagged comprehensive are kept; GetScopeOfCover searches them.
    for (const MotorCover& cover : FixtureMotorCovers())
      if (cover.comprehensive) d.comprehensiveCovers.push_back(cover.code);
    const std::vector<std::pair<std::u16string, std::u16string>> levels = PrivateCarNcdScale();
    // The four car and commercial classes share the private-car scale, while M01 has its own two
    // levels.
    for (auto cls : {u"P01", u"P02", u"C01", u"C02"}) d.ncdLevels[cls] = levels;
    d.ncdLevels[u"M01"] = {{u"0", u"0"}, {u"1", u"15"}};
    const FixtureExtendedCover windscreen{u"WS", u"Windscreen", u"15", u"0", u"50", u"P", u"Cermin Depan"};
    const FixtureExtendedCover additional{u"ND", u"Additional Named Driver", u"0", u"10", u"10", u"F"};
    const FixtureExtendedCover allDrivers{u"AD", u"All Drivers", u"0", u"20", u"20", u"F"};
    const FixtureExtendedCover allRiders{u"AR", u"All Riders", u"0", u"15", u"15", u"F"};
    const FixtureExtendedCover accident{u"PA", u"Personal Accident", u"0", u"30", u"30", u"F"};
    // Each list is kept in order, so the reply lists covers in this order.
    d.extendedCovers[u"CO"] = {windscreen, additional, allDrivers, allRiders, accident};
    d.extendedCovers[u"TF"] = {windscreen, additional, allDrivers};
    d.extendedCovers[u"TP"] = {additional, allDrivers};
    // The private car and the goods vehicle under the comprehensive cover also offer the covers
    // printed on the fixture cover notes of printing.
    const std::u16string P(kParam);
    // The key is class, U+FFFB, cover: the whole input of FindExtendedCoverDetails. The CO list is
    // copied before the push, so extendedCovers[u"CO"] itself stays without SRCC and LLP.
    d.extendedCoversOfClass[u"P01" + P + u"CO"] = d.extendedCovers[u"CO"];
    d.extendedCoversOfClass[u"P01" + P + u"CO"].push_back(
        {u"SRCC", u"Strike, Riot & Civil Commotion", u"", u"", u"", u"", u"Mogok, Rusuhan"});
    d.extendedCoversOfClass[u"C01" + P + u"CO"] = d.extendedCovers[u"CO"];
    d.extendedCoversOfClass[u"C01" + P + u"CO"].push_back(
        {u"LLP", u"Legal Liability of Passengers", u"", u"", u"", u"", u"Liabiliti Penumpang"});
    d.tariffRegions = {{u"A0001", u"W"}, {u"AG001", u"W"}, {u"A0002", u"E"}};
    d.issuedNotes = {{u"A-000100", u"A0001"}, {u"A-000101", u"A0002"}, {u"A-000102", u"A0001"}};
    d.vehicleModels = {{u"01", u"P01SAGA", u"SAGA 1.3", u"1299", u"C", u"SALOON", u"5"},
                       {u"01", u"P01WIRA", u"WIRA 1.5", u"1468", u"C", u"SALOON", u"5"},
                       {u"01", u"P01PERS", u"PERSONA 1.6", u"1597", u"C", u"SALOON", u"5"},
                       {u"01", u"P01EXOR", u"EXORA 1.6", u"1597", u"C", u"MPV", u"7"},
                       {u"01", u"P01ISW", u"ISWARA 1.3", u"1299", u"C", u"HATCHBACK", u"5"},
                       {u"01", u"P01X70", u"X70 1.8", u"1799", u"C", u"SUV", u"5"},
                       {u"02", u"P02MYVI", u"MYVI 1.5", u"1495", u"C", u"HATCHBACK", u"5"},
                       {u"02", u"P02KNCL", u"KANCIL CARGO", u"660", u"C", u"VAN", u"0"},
                       {u"TP", u"TP000", u"TRADE PLATE", u"0", u"D", u"-", u"0"}};
    for (auto cls : {u"P01", u"P02", u"M01"}) d.unitsOfClass[cls] = {{u"C", u"CC"}};
    for (auto cls : {u"C01", u"C02"}) d.unitsOfClass[cls] = {{u"C", u"CC"}, {u"T", u"TONNES"}};
    d.unitsOfClass[u"TP01"] = {{u"D", u"DRIVERS"}, {u"C", u"CC"}};
    d.riskReasons = {{u"RR000001", u"Vehicle older than 15 years.\r\nSum insured above the market value."},
                     {u"RR000002", u"Loading of 25% applies: claims in the last three years."}};
    return d;
  }();
  return data;
}

HandlerResult GetScopeOfCover(const CoverNoteData& data, const std::u16string& input) {
  // Matching is exact and case-sensitive. An unknown or empty code answers 1, meaning not
  // comprehensive.
  bool comprehensive =
      std::find(data.comprehensiveCovers.begin(), data.comprehensiveCovers.end(), input) != data.comprehensiveCovers.end();
  return {comprehensive ? 0 : 1, u""};
}

HandlerResult FindNCD(const CoverNoteData& data, const std::u16string& input) {
  auto it = data.ncdLevels.find(input);
  // A class without a scale answers 0 with an empty reply, not an error.
  if (it == data.ncdLevels.end()) return {0, u""};
  std::vector<std::u16string> rows;
  for (const auto& [code, percentage] : it->second) rows.push_back(code + std::u16string(kField) + percentage);
  return {0, JoinText(rows, kRecord)};
}

HandlerResult FindExtendedCoverDetails(const CoverNoteData& data, const std::u16string& input) {
  std::vector<std::u16string> in = SplitText(input, kParam);
  // The class must have an NCD scale, so a class with none, such as TP01, gets an empty list even
  // for a known cover.
  if (in.size() != 2 || !data.ncdLevels.count(in[0])) return {0, u""};
  const std::vector<FixtureExtendedCover>* covers = nullptr;
  // A class-specific list, looked up by the whole input, wins over the list for the cover alone.
  if (auto own = data.extendedCoversOfClass.find(input); own != data.extendedCoversOfClass.end()) covers = &own->second;
  else if (auto it = data.extendedCovers.find(in[1]); it != data.extendedCovers.end()) covers = &it->second;
  else return {0, u""};
  std::vector<std::u16string> rows;
  for (const auto& c : *covers)
    rows.push_back(JoinText(
        {c.code, c.description, c.percentage, c.defaultPremium, c.minimumPremium, c.method, c.malayDescription}, kField));
  return {0, JoinText(rows, kRecord)};
}

HandlerResult GetMotorTariffRegionByAgentCode(const CoverNoteData& data, const std::u16string& input) {
  auto it = data.tariffRegions.find(input);
  // An unknown agent gives 1. A known one gives 0 and its region letter.
  return it == data.tariffRegions.end() ? HandlerResult{1, u""} : HandlerResult{0, it->second};
}

namespace {

// Only ASCII a to z are raised. Other letters are left as they are on both sides of each
// comparison.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return text;
}

// Fields go code, name, capacity, unit, body, seats, with the make put first when withMake is set.
std::u16string ModelFields(const FixtureVehicleModel& m, bool withMake) {
  std::vector<std::u16string> fields;
  if (withMake) fields.push_back(m.make);
  for (const auto* f : {&m.code, &m.name, &m.capacity, &m.unit, &m.body, &m.seats}) fields.push_back(*f);
  return JoinText(fields, kField);
}

}  // namespace

HandlerResult FindVehicleModel(const CoverNoteData& data, const std::u16string& input) {
  // Reads the static list in the data, while the installed handler searches the code-table store
  // instead.
  return FindVehicleModel(data.vehicleModels, data.modelSearchLimit, input);
}

HandlerResult FindVehicleModel(const std::vector<FixtureVehicleModel>& models, std::size_t limit,
                               const std::u16string& input) {
  std::size_t separator = input.find(kParam);
  // Only the first U+FFFB splits the input. Everything after it is the search text, and input
  // without it is refused with 5.
  if (separator == std::u16string::npos) return {5, u""};
  std::u16string make = input.substr(0, separator), text = Upper(input.substr(separator + 1));
  std::vector<std::u16string> rows;
  for (const auto& m : models)
    if (m.make == make && Upper(m.name).find(text) != std::u16string::npos) rows.push_back(ModelFields(m, false));
  // Exactly limit rows still pass. One more refuses the search with 2 and returns no rows.
  if (rows.size() > limit) return {2, u""};
  return {0, JoinText(rows, kRecord)};
}

std::vector<FixtureVehicleModel> VehicleModelsOf(const CodeTableStore& store) {
  std::vector<FixtureVehicleModel> models;
  for (const CodeTableRow& row : store.Rows(u"VehicleModel")) {
    // Rows of any other width are skipped. The indexes below undo VehicleModelRow: f[0] is the
    // name, f[1] the make, f[2] the body, f[3] the capacity, f[4] the unit and f[5] the seats.
    if (row.fields.size() + 1 != kVehicleModelWidth) continue;
    const auto& f = row.fields;  // the record's fields 1 onward
    models.push_back({f[1], row.code, f[0], f[3], f[4], f[2], f[5]});
  }
  return models;
}

CodeTableRow VehicleModelRow(const FixtureVehicleModel& m) {
  // The row holds name, make, body, capacity, unit and seats, then three "0" fields and two empty
  // ones. The row's code is the model code.
  return {m.code, {m.name, m.make, m.body, m.capacity, m.unit, m.seats, u"0", u"0", u"0", u"", u""}};
}

HandlerResult BrowseUOM(const CoverNoteData& data, const std::u16string& input) {
  auto it = data.unitsOfClass.find(input);
  // An unknown class answers 0 with an empty reply.
  if (it == data.unitsOfClass.end()) return {0, u""};
  std::vector<std::u16string> rows;
  for (const auto& [code, text] : it->second) rows.push_back(code + std::u16string(kField) + text);
  return {0, JoinText(rows, kRecord)};
}

HandlerResult ValidateVehicleModel(const CoverNoteData& data, const std::u16string& input) {
  return ValidateVehicleModel(data.vehicleModels, input);
}

HandlerResult ValidateVehicleModel(const std::vector<FixtureVehicleModel>& models, const std::u16string& input) {
  // The first model whose whole name matches, ignoring ASCII case, is answered, with its make
  // first. No match gives 1.
  for (const auto& m : models)
    if (Upper(m.name) == Upper(input)) return {0, ModelFields(m, true)};
  return {1, u""};
}

// Expects the already split five-parameter request: index 1 is the note number and index 2 the
// agent.
HandlerResult CancelReadNote(CoverNoteState& state, const std::vector<std::u16string>& request) {
  const std::u16string& number = request[1];
  const std::u16string& agent = request[2];
  std::u16string owner;
  {
    std::lock_guard lock(state.mutex);
    // A preset answer is returned once and reset to 0 by exchange, so the next call runs normally.
    if (state.cancelAnswerOnRequest != 0) return {std::exchange(state.cancelAnswerOnRequest, 0), u""};
    auto issued = state.data.issuedNotes.find(number);
    if (issued != state.data.issuedNotes.end()) owner = issued->second;
  }
  // The stock is asked for the owner only when issuedNotes does not know the number. This happens
  // after the state lock is released.
  if (owner.empty()) owner = state.store->stock.OwnerOf(number);
  // When no owner is found, anyone may cancel. A known owner must be the requesting agent,
  // otherwise 1.
  if (!owner.empty() && owner != agent) return {1, u""};
  std::lock_guard lock(state.store->mutex);
  auto note = state.store->data.coverNotes.find(number);
  // A missing note or one with no fields gives 2, an already cancelled note (status 2) gives 3,
  // and otherwise its status becomes 2.
  if (note == state.store->data.coverNotes.end() || note->second.fields.empty()) return {2, u""};
  if (note->second.status == 2) return {3, u""};
  note->second.status = 2;
  return {0, u""};
}

HandlerResult CancelWithReason(CoverNoteState& state, const std::u16string&, const std::u16string& input) {
  std::vector<std::u16string> in = SplitText(input, kParam);
  // Five parameters ending "V" void a stock number, and five ending "C" cancel a read note. Four
  // ending "C" cancel an issued note here. Any other shape is refused with 5.
  if (in.size() == 5 && in[4] == u"V") return VoidStockNumber(state, in);
  if (in.size() == 5 && in[4] == u"C") return CancelReadNote(state, in);
  if (in.size() != 4 || in[3] != u"C") return {5, u""};
  std::lock_guard lock(state.mutex);
  auto note = state.data.issuedNotes.find(in[0]);
  if (note == state.data.issuedNotes.end()) return {2, u""};
  // The number is known here but belongs to another agent.
  if (note->second != in[1]) return {1, u""};
  if (state.cancelled.count(in[0])) return {3, u""};
  // The reason is in[2]. Recording it makes a repeat request answer 3.
  state.cancelled[in[0]] = in[2];
  return {0, u""};
}

HandlerResult GetRiskReason(const CoverNoteData& data, const std::u16string& input) {
  auto it = data.riskReasons.find(input);
  // An unknown reason code gives 1. A known one gives 0 and the reason text, line breaks included.
  return it == data.riskReasons.end() ? HandlerResult{1, u""} : HandlerResult{0, it->second};
}

std::shared_ptr<CoverNoteState> InstallCoverNoteHandlers(InsurerServer& server, const CoverNoteData& data,
                                                         std::shared_ptr<CoverNoteStore> store,
                                                         std::shared_ptr<CodeTableStore> codeTables) {
  auto state = std::make_shared<CoverNoteState>();
  state->data = data;
  // Without a given store, the fixture stock is added to the state's own store.
  if (store) state->store = std::move(store);
  else AddFixtureStock(state->store->stock);
  state->vehicles = codeTables ? std::move(codeTables) : std::make_shared<CodeTableStore>();
  // A model is put only when the store has no record of that code, so records already in a given
  // store are kept as they are.
  for (const FixtureVehicleModel& model : data.vehicleModels)
    if (!state->vehicles->Record(u"VehicleModel", model.code)) state->vehicles->Put(u"VehicleModel", VehicleModelRow(model));
  // The pointer aims into the state's own copy. Every lambda using it also captures state to keep
  // that copy alive.
  const CoverNoteData* copy = &state->data;
  server.SetHandler(u"UlvoGIUWR.CoverNote.AutoNumber",
                    [state](const std::u16string&, const std::u16string& in) { return AutoNumber(*state, in); });
  server.SetHandler(u"UlvoGIUWR.CoverNote.CheckSequence",
                    [state](const std::u16string&, const std::u16string& in) { return CheckSequence(*state, in); });
  server.SetHandler(u"Cavrel.Find.GetScopeOfCover",
                    [state, copy](const std::u16string&, const std::u16string& in) { return GetScopeOfCover(*copy, in); });
  server.SetHandler(u"Cavrel.Find.FindNCD",
                    [state, copy](const std::u16string&, const std::u16string& in) { return FindNCD(*copy, in); });
  server.SetHandler(u"Cavrel.Find.FindExtendedCoverDetails", [state, copy](const std::u16string&, const std::u16string& in) {
    return FindExtendedCoverDetails(*copy, in);
  });
  server.SetHandler(u"Cavrel.Premium.GetMotorTariffRegionByAgentCode",
                    [state, copy](const std::u16string&, const std::u16string& in) {
                      return GetMotorTariffRegionByAgentCode(*copy, in);
                    });
  server.SetHandler(u"Cavrel.Find.FindVehicleModel", [state, copy](const std::u16string&, const std::u16string& in) {
    // Models are rebuilt from the store on each call, so models put into it later are searched
    // too.
    return FindVehicleModel(VehicleModelsOf(*state->vehicles), copy->modelSearchLimit, in);
  });
  server.SetHandler(u"Cavrel.Find.BrowseUOM",
                    [state, copy](const std::u16string&, const std::u16string& in) { return BrowseUOM(*copy, in); });
  server.SetHandler(u"DazoRodazaded.Validation.VehicleModel", [state](const std::u16string&, const std::u16string& in) {
    return ValidateVehicleModel(VehicleModelsOf(*state->vehicles), in);
  });
  server.SetHandler(u"UlvoGIUWR.CoverNote.CancelWithReason",
                    [state](const std::u16string& user, const std::u16string& in) {
                      return CancelWithReason(*state, user, in);
                    });
  server.SetHandler(u"UlvoGIUWR.CoverNote.GetRiskReason",
                    [state, copy](const std::u16string&, const std::u16string& in) { return GetRiskReason(*copy, in); });
  return state;
}

// ---- the number stock ----

std::int32_t CoverNoteState::UseNumber(const std::u16string& agent, const std::u16string& number) {
  // A stock refusal is passed on unchanged and nothing is recorded. On success the agent becomes
  // the note's owner for the cancellation checks.
  std::int32_t refused = store->stock.UseNumber(agent, number);
  if (refused) return refused;
  std::lock_guard lock(mutex);
  data.issuedNotes[number] = agent;
  return 0;
}

HandlerResult AutoNumber(CoverNoteState& state, const std::u16string& input) {
  std::vector<std::u16string> in = SplitText(input, kParam);
  // The wrong number of parameters answers 0 with no number, the same as an agent with none left.
  // in[1] is not read.
  if (in.size() != 2) return {0, u""};
  std::optional<std::u16string> number = state.store->stock.FirstUnused(in[0]);
  return number ? HandlerResult{1, *number} : HandlerResult{0, u""};
}

HandlerResult CheckSequence(CoverNoteState& state, const std::u16string& input) {
  // Answers 1 with the unused numbers before the input when there are any, otherwise 0.
  std::vector<std::u16string> skipped = state.store->stock.UnusedBefore(input);
  if (skipped.empty()) return {0, u""};
  return {1, JoinText(skipped, kRecord)};
}

HandlerResult VoidStockNumber(CoverNoteState& state, const std::vector<std::u16string>& in) {
  // Repeats CancelWithReason's shape check so a direct call is refused the same way. The stock's
  // result becomes the error code.
  if (in.size() != 5 || in[4] != u"V") return {5, u""};
  return {state.store->stock.Void(in[2], in[1], in[3]), u""};
}

}  // namespace pelmar::peers
