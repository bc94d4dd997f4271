/*
 * Answers the enquiry search operations. ReadNCD returns a fixed NCD answer for a normalised
 * vehicle. ReadAllNCDRequest rebuilds list records from the ISM requests in the NcdRequestStore,
 * reading each back through ReadNCDRequestByRefNo. StoredCoverNoteRows and
 * StoredCoverNoteBrowseRows search the CoverNoteStore. InstallEnquirySearchHandlers seeds the
 * global dialogs' request store with the fixture ISM requests and registers three handlers; the
 * cover-note browse lets the dialogs answer first and appends stored-note rows only on success.
 */
#include "peers/insurer/enquiry/search_handlers.h"

#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"
#include "platform/automation/whole_number.h"

namespace pelmar::peers {

namespace {
constexpr char16_t kField = u'\uFFFE';
constexpr char16_t kParam = u'\uFFFB';
constexpr char16_t kRecord = u'\uFFFF';
// Width of one ReadAllNCDRequest list record; positions not filled stay empty.
constexpr std::size_t kNcdListFieldCount = 32;

std::u16string Unquote(std::u16string_view text) { return vb::Replace(text, u"''", u"'"); }

// Drops blanks and upper-cases, so "wxy 1234" becomes "WXY1234", the form of the ncdRecords keys.
std::u16string VehicleKey(std::u16string_view vehicle) { return ToUpper(vb::Replace(vehicle, u" ", u"")); }

// A case-ignoring substring test. An empty needle holds in any text, since find of an empty string
// returns 0.
bool Holds(std::u16string_view hay, std::u16string_view needle) {
  return ToUpper(hay).find(ToUpper(needle)) != std::u16string::npos;
}
}  // namespace

EnquirySearchData FixtureEnquirySearchData() {
  EnquirySearchData d;
  d.ncdRecords[u"WRN200"] = {0, {u"VPR0000200 ", u"LIM AH SENG", u"2024-01-15", u"2025-01-14", u"25"}};
  // Its error 2 is answered together with its fields, not in place of them.
  d.ncdRecords[u"WRN202"] = {2, {u"VPR0000202", u"FORCED READ", u"2024-02-01", u"2025-01-31", u"30"}};
  // Three fields only, so ReadNCD answers a shorter record than the others.
  d.ncdRecords[u"SHORT1"] = {0, {u"VPR0000209", u"SHORT RECORD", u"2024-03-01"}};
  return d;
}

void AddFixtureIsmRequests(NcdRequestStore& requests) {
  auto request = [](std::u16string vehicle, std::u16string id) {
    // Eighteen fields so the request passes ReadAllNCDRequest's size check. Index 17 holds the
    // cover note it is matched on.
    std::vector<std::u16string> f(18);
    f[1] = u"AG001";
    f[4] = u"ENQ";
    f[5] = vehicle;  // a registered car: its own NCD
    f[6] = std::move(id);
    f[11] = std::move(vehicle);
    f[17] = u"A-000100";
    return f;
  };
  // Scenario 0 answers WXY1234; scenario 2 (JHB9) never answers.
  requests.Keep(u"ISM", NcdRequestKind::IsmRequest, 0, request(u"WXY1234", u"800101145555"));
  // The third argument is the scenario index, the second of which, per the comment above, never
  // answers.
  requests.Keep(u"ISM", NcdRequestKind::IsmRequest, 2, request(u"JHB9", u"830404018888"));
}

HandlerResult ReadAllNCDRequest(const NcdRequestStore& requests, const std::vector<IsmNcdScenario>& scenarios,
                                const std::u16string& coverNote) {
  // The cover note is unquoted, then compared exactly and case-sensitively against field 17.
  const std::u16string number = Unquote(coverNote);
  std::vector<std::u16string> records;
  for (const NcdRequest& request : requests.All()) {
    if (request.kind != NcdRequestKind::IsmRequest || request.fields.size() < 18 || request.fields[17] != number)
      continue;
    // Each request is read back with its reference, the field separator and "0", so the list
    // carries the scenario's answer. A request whose read fails is left out silently.
    const HandlerResult detail = ReadNCDRequestByRefNo(requests, scenarios, request.reference + kField + u"0");
    if (detail.error != 0) continue;
    std::vector<std::u16string> r = SplitText(detail.returnValue, std::u16string(1, kField));
    // Pads or trims the detail to kNcdRequestRecordFieldCount fields, so the indexes used below
    // refer to that fixed layout.
    r.resize(kNcdRequestRecordFieldCount);
    // Position 2 comes from detail field 4; 4, 8 and 13 come from request fields 4, 6 and 11; 28
    // and 29 come from the detail; 0 and 3 are both the reference.
    std::vector<std::u16string> list(kNcdListFieldCount);
    list[0] = request.reference;
    list[2] = r[4];
    list[3] = request.reference;
    list[4] = request.fields[4];
    list[8] = request.fields[6];
    list[13] = request.fields[11];
    list[28] = r[28];
    list[29] = r[29];
    list[31] = number;
    records.push_back(JoinText(list, std::u16string(1, kField)));
  }
  // Always 0: a cover note with no requests gives empty text rather than a not-found code.
  return {0, JoinText(records, std::u16string(1, kRecord))};
}

HandlerResult ReadNCD(const EnquirySearchData& data, const std::u16string& input) {
  const std::vector<std::u16string> in = SplitText(input, std::u16string(1, kParam));
  // Exactly vehicle and agent are required, else 5. The agent takes no part in the lookup.
  if (in.size() != 2) return {5, u""};
  auto it = data.ncdRecords.find(VehicleKey(in[0]));
  if (it == data.ncdRecords.end()) return {1, u""};
  return {it->second.error, JoinText(it->second.fields, std::u16string(1, kField))};
}

std::vector<std::u16string> StoredCoverNoteRows(CoverNoteStore& store, const std::u16string& text,
                                                std::int32_t code) {
  std::vector<std::u16string> rows;
  std::lock_guard lock(store.mutex);
  for (const auto& [number, note] : store.data.coverNotes) {
    // Notes with a nonzero status, or fewer fields than a cover-note read holds, are skipped, so
    // the field indexes below are in range.
    if (note.status != 0 || note.fields.size() < kCoverNoteReadFieldCount) continue;
    const std::vector<std::u16string>& f = note.fields;
    // Code 0 searches the note number, 1 field 25 (vehicle), 4 field 3 (name). Any other code
    // searches nothing and so finds no note.
    const std::u16string& searched = code == 0 ? number : code == 1 ? f[25] : code == 4 ? f[3] : std::u16string();
    // Vehicle numbers are compared without blanks: the search box takes none.
    const bool found = code == 1 ? Holds(VehicleKey(searched), VehicleKey(text)) : Holds(searched, text);
    // An empty searched field never matches. An empty text matches every note whose searched field
    // is non-empty.
    if (searched.empty() || !found) continue;
    // Row: number, name, fields 28 and 29, vehicle, then "I".
    rows.push_back(JoinText(std::vector<std::u16string>{number, f[3], f[28], f[29], f[25], u"I"},
                            std::u16string(1, kField)));
  }
  return rows;
}

std::optional<std::vector<std::u16string>> StoredCoverNoteBrowseRows(CoverNoteStore& store,
                                                                     const std::u16string& input) {
  const std::vector<std::u16string> p = SplitText(input, std::u16string(1, kParam));
  // A request of another shape adds no rows but leaves the dialogs' answer standing, unlike a bad
  // criterion number.
  if (p.size() != 5) return std::vector<std::u16string>();
  // A criterion number no whole number holds is a bad request.
  const std::optional<std::int32_t> code = vb::WholeNumber(vb::Val(p[4]));
  if (!code) return std::nullopt;
  // The text is the second parameter, unquoted; the criterion is the fifth.
  return StoredCoverNoteRows(store, Unquote(p[1]), *code);
}

void InstallEnquirySearchHandlers(InsurerServer& server, std::shared_ptr<GlbDlgsHandlers> dialogs,
                                  std::shared_ptr<CoverNoteStore> coverNotes, std::vector<IsmNcdScenario> scenarios,
                                  EnquirySearchData data) {
  // The fixture ISM requests are added to the dialogs' own store, so the dialogs and
  // ReadAllNCDRequest see the same requests.
  auto requests = dialogs->Requests();
  AddFixtureIsmRequests(*requests);
  // The scenarios and data are moved into shared pointers so the handler lambdas share one copy.
  auto ism = std::make_shared<std::vector<IsmNcdScenario>>(std::move(scenarios));
  auto ncd = std::make_shared<EnquirySearchData>(std::move(data));
  server.SetHandler(u"UlvoGIUWR.CoverNote.ReadAllNCDRequest",
                    [requests, ism](const std::u16string&, const std::u16string& in) {
                      return ReadAllNCDRequest(*requests, *ism, in);
                    });
  server.SetHandler(u"Cavrel.NCD.ReadNCD",
                    [ncd](const std::u16string&, const std::u16string& in) { return ReadNCD(*ncd, in); });
  server.SetHandler(u"UlvoGIUWR.CoverNote.Browse",
                    [dialogs, coverNotes](const std::u16string&, const std::u16string& in) {
                      // The dialogs answer first. Their error, or a missing cover-note store, is
                      // returned as it is.
                      HandlerResult result = dialogs->Handle(u"UlvoGIUWR.CoverNote.Browse", in);
                      if (result.error != 0 || !coverNotes) return result;
                      const auto rows = StoredCoverNoteBrowseRows(*coverNotes, in);
                      // A bad criterion number discards the dialogs' rows too and answers
                      // kBadRequest.
                      if (!rows) return HandlerResult{kBadRequest, u""};
                      for (const auto& row : *rows) {
                        // A separator is added only after existing text, so no leading record
                        // separator appears when the dialogs found nothing.
                        if (!result.returnValue.empty()) result.returnValue += kRecord;
                        result.returnValue += row;
                      }
                      return result;
                    });
}

}  // namespace pelmar::peers
