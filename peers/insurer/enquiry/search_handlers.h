#pragma once
// The insurer server's operations behind the enquiry search page, the NCD confirmation page and
// the ISM enquiry (the searches of renewals, proposals, endorsements and submissions are the global
// dialogs' handlers, which answer each search its own record layout):
//   "UlvoGIUWR.CoverNote.Browse"  the global dialogs' cover notes, then the notes the cover-note
//                                 write filed (number 0, vehicle 1 without blanks, name 4 contain
//                                 the text)
//   "UlvoGIUWR.CoverNote.ReadAllNCDRequest"  cover-note number (apostrophes doubled or not) ->
//                                 the ISM requests written for it, one record of 32 fields each:
//                                 2 previous insurer, 3 reference, 4 request type, 8 first
//                                 identity number, 13 vehicle, 28 NCD percentage, 29 its
//                                 effective date (eight digits), 31 cover-note number
//   "Cavrel.NCD.ReadNCD"          vehicle as typed U+FFFB agent -> 0 and policy, insured,
//                                 effective date, expiry date, NCD percentage; 1 none; the
//                                 vehicle is compared in capitals without blanks
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/covernote_store.h"
#include "peers/insurer/stores/ncd_request_store.h"

namespace pelmar::peers {

struct NcdRecordAnswer {
  std::int32_t error = 0;
  std::vector<std::u16string> fields;
};

struct EnquirySearchData {
  std::map<std::u16string, NcdRecordAnswer> ncdRecords;  // vehicle (capitals, no blanks) -> answer
};

// WRN200: renewal VPR0000200 of LIM AH SENG, NCD 25 (0); WRN202: VPR0000202 (answered 2, a renewal
// the Cover tab reads by force); SHORT1: a record of three fields.
EnquirySearchData FixtureEnquirySearchData();

// Two ISM enquiries of cover note A-000100 kept in the request store: one answered by the first
// ISM scenario (WXY1234), one that ISM never answers (its NCD percentage empty).
void AddFixtureIsmRequests(NcdRequestStore& requests);

// The list record of each ISM request written for a cover note.
HandlerResult ReadAllNCDRequest(const NcdRequestStore& requests, const std::vector<IsmNcdScenario>& scenarios,
                                const std::u16string& coverNote);
HandlerResult ReadNCD(const EnquirySearchData& data, const std::u16string& input);
// The list rows of the notes in the store whose number, vehicle or name holds the text.
std::vector<std::u16string> StoredCoverNoteRows(CoverNoteStore& store, const std::u16string& text,
                                                std::int32_t code);

// The stored notes' rows the cover-note search ("UlvoGIUWR.CoverNote.Browse") adds to its answer:
// none for a request of another shape, nullopt for a criterion number no whole number holds.
std::optional<std::vector<std::u16string>> StoredCoverNoteBrowseRows(CoverNoteStore& store,
                                                                     const std::u16string& input);

void InstallEnquirySearchHandlers(InsurerServer& server, std::shared_ptr<GlbDlgsHandlers> dialogs,
                                  std::shared_ptr<CoverNoteStore> coverNotes, std::vector<IsmNcdScenario> scenarios,
                                  EnquirySearchData data = FixtureEnquirySearchData());

}  // namespace pelmar::peers
