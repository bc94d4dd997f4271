#pragma once
// The insurer server's operations behind the cover-note issue workflow's checks, over fixture data:
//   "UlvoGlobal.Client.Write"   client code U+FFFB user U+FFFB the client record (26 fields, or the
//                               amendment's 23, by U+FFFE) -> 0 and the client code; the client is kept in the
//                               document-read store, so "UlvoGlobal.Client.Read" of the code
//                               answers it (fields in the order of that store's client records);
//                               an empty code or another shape 5 (nothing kept)
//   "UlvoGIUWR.CoverNote.GetRoadTaxPurposesCoverNote"   vehicle number -> 0 and the number of the
//                               vehicle's road-tax-purposes cover note; 1 and "" when it has none
//   "dazorodazaded.Agent.CheckValidContractTypeAMLA"    transaction type U+FFFE class -> 0 and "1"
//                               when the anti-money-laundering details are required for the pair,
//                               0 and "" when not; another shape 5
// Vehicle numbers and codes compare ignoring case and surrounding blanks.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

inline constexpr std::int32_t kMalformedIssueInput = 5;
inline constexpr std::size_t kClientWriteFieldCount = 26;
inline constexpr std::size_t kAmendmentClientWriteFieldCount = 23;

struct CoverNoteIssueData {
  std::map<std::u16string, std::u16string> roadTaxNotes;  // vehicle number (upper case) -> cover note
  // Transaction type -> the classes whose issue requires the details (none listed: every class).
  std::map<std::u16string, std::set<std::u16string>> amlaContractTypes;
};

// One client write as the server received it.
struct ClientWriteRecord {
  std::u16string user;
  std::u16string clientCode;
  std::vector<std::u16string> fields;  // the fields as sent (26, or 23)
};

struct CoverNoteIssueState {
  std::mutex mutex;
  CoverNoteIssueData data;
  std::vector<ClientWriteRecord> clientWrites;
};

// Road-tax-purposes cover notes of JKL3456 (A-000103) and WXY1234 (A-000104); the details are
// required for new business ("N") and transfers ("T") of every class, and for renewals ("R") of
// the commercial classes C01 and C02.
const CoverNoteIssueData& FixtureCoverNoteIssueData();

// The client record as "UlvoGlobal.Client.Read" answers it, from a written one.
std::vector<std::u16string> ClientReadFields(const std::u16string& clientCode, const std::vector<std::u16string>& written);

HandlerResult WriteClient(CoverNoteIssueState& state, DocumentReadStore* clients, const std::u16string& user,
                          const std::u16string& input);
HandlerResult GetRoadTaxPurposesCoverNote(const CoverNoteIssueData& data, const std::u16string& input);
HandlerResult CheckValidContractTypeAMLA(const CoverNoteIssueData& data, const std::u16string& input);

// Installs the three handlers; clients (may be null) is the store that "UlvoGlobal.Client.Read"
// answers from.
std::shared_ptr<CoverNoteIssueState> InstallCoverNoteIssueHandlers(
    InsurerServer& server, std::shared_ptr<DocumentReadStore> clients,
    const CoverNoteIssueData& data = FixtureCoverNoteIssueData());

}  // namespace pelmar::peers
