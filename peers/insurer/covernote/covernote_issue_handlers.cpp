/*
 * Answers three insurer operations (client write, road-tax cover-note lookup,
 * anti-money-laundering check) over a CoverNoteIssueState holding a copy of the data. Each client
 * write is logged in the state under its mutex, then turned into read order by ClientReadFields
 * and stored in the optional document-read store under that store's own mutex, so a later client
 * read of the code answers it. Lookups normalise input with Key before matching the data's
 * upper-case keys.
 */
#include "peers/insurer/covernote/covernote_issue_handlers.h"

#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {
namespace {

constexpr std::u16string_view kParam = u"\uFFFB";
constexpr std::u16string_view kField = u"\uFFFE";

// Trims surrounding blanks and upper-cases, so " jkl3456 " and "JKL3456" find the same key; keys
// in the data must therefore be held upper case.
std::u16string Key(std::u16string_view text) { return vb::UCase(vb::Trim(text)); }

}  // namespace

const CoverNoteIssueData& FixtureCoverNoteIssueData() {
  static const CoverNoteIssueData data = [] {
    CoverNoteIssueData d;
    d.roadTaxNotes = {{u"JKL3456", u"A-000103"}, {u"WXY1234", u"A-000104"}};
    d.amlaContractTypes = {{u"N", {}}, {u"T", {}}, {u"R", {u"C01", u"C02"}}};
    return d;
  }();
  return data;
}

// Keeps written fields 0 to 21 with field 0 replaced by the client code, drops field 22 and
// appends everything from 23 on: 26 written fields give 25 read fields, the amendment's 23 give
// 22. Needs at least 23 fields, which WriteClient checks first.
std::vector<std::u16string> ClientReadFields(const std::u16string& clientCode, const std::vector<std::u16string>& w) {
  // Written: 0 key, 1 name, 2 old IC, 3 IC, 4 registration, 5 gender, 6 birth, 7 marital status,
  // 8 nationality, 9 address, 10 town, 11 postcode, 12 state, 13 kept field, 14-16 phones, 17 e-mail,
  // 18 occupation, 19 insured type, 20 business, 21 employer, 22 occupation text, 23-24 GST, 25 town code.
  // Read back as the client record: the client code first, the occupation text left out.
  std::vector<std::u16string> read(w.begin(), w.begin() + 22);
  read[0] = clientCode;
  read.insert(read.end(), w.begin() + 23, w.end());
  return read;
}

HandlerResult WriteClient(CoverNoteIssueState& state, DocumentReadStore* clients, const std::u16string& user,
                          const std::u16string& input) {
  std::vector<std::u16string> params = SplitText(input, kParam);
  if (params.size() != 3) return {kMalformedIssueInput, u""};
  std::vector<std::u16string> fields = SplitText(params[2], kField);
  std::u16string code = Key(params[0]);
  // The cover note's record, or the amendment's 23 fields (no GST or town-code tail).
  if (code.empty() || (fields.size() != kClientWriteFieldCount && fields.size() != kAmendmentClientWriteFieldCount))
    return {kMalformedIssueInput, u""};
  {
    std::lock_guard lock(state.mutex);
    // Logged before the store is touched and under a separate scope, so the two mutexes are never
    // held together.
    state.clientWrites.push_back({user, code, fields});
  }
  if (clients) {
    std::lock_guard lock(clients->mutex);
    std::vector<std::u16string> read = ClientReadFields(code, fields);
    // The amendment's record carries no GST or town code: those the client holds stay.
    auto held = clients->data.clients.find(code);
    // Example: an amendment yields 22 read fields; a held record of 25 has its fields 22 to 24
    // appended, so the GST and town code survive. A full 26-field write replaces the record whole.
    if (fields.size() == kAmendmentClientWriteFieldCount && held != clients->data.clients.end() &&
        held->second.size() > read.size())
      read.insert(read.end(), held->second.begin() + static_cast<std::ptrdiff_t>(read.size()), held->second.end());
    clients->data.clients[code] = std::move(read);
  }
  // The answer is the normalised code, not the text as sent.
  return {0, code};
}

HandlerResult GetRoadTaxPurposesCoverNote(const CoverNoteIssueData& data, const std::u16string& input) {
  auto it = data.roadTaxNotes.find(Key(input));
  if (it == data.roadTaxNotes.end()) return {1, u""};
  return {0, it->second};
}

HandlerResult CheckValidContractTypeAMLA(const CoverNoteIssueData& data, const std::u16string& input) {
  std::vector<std::u16string> items = SplitText(input, kField);
  if (items.size() != 2) return {kMalformedIssueInput, u""};
  auto it = data.amlaContractTypes.find(Key(items[0]));
  // An empty class set means every class of the type needs the details: "N" with any class gives
  // "1", "R" only with C01 or C02, an unknown type never.
  bool required = it != data.amlaContractTypes.end() && (it->second.empty() || it->second.count(Key(items[1])) > 0);
  return {0, required ? u"1" : u""};
}

std::shared_ptr<CoverNoteIssueState> InstallCoverNoteIssueHandlers(InsurerServer& server,
                                                                   std::shared_ptr<DocumentReadStore> clients,
                                                                   const CoverNoteIssueData& data) {
  auto state = std::make_shared<CoverNoteIssueState>();
  state->data = data;
  // The lambdas hold the state and the store by shared pointer, keeping both alive as long as the
  // server keeps the handlers; a null store makes the write only log.
  server.SetHandler(u"UlvoGlobal.Client.Write", [state, clients](const std::u16string& user, const std::u16string& in) {
    return WriteClient(*state, clients.get(), user, in);
  });
  server.SetHandler(u"UlvoGIUWR.CoverNote.GetRoadTaxPurposesCoverNote",
                    [state](const std::u16string&, const std::u16string& in) {
                      return GetRoadTaxPurposesCoverNote(state->data, in);
                    });
  server.SetHandler(u"dazorodazaded.Agent.CheckValidContractTypeAMLA",
                    [state](const std::u16string&, const std::u16string& in) {
                      return CheckValidContractTypeAMLA(state->data, in);
                    });
  return state;
}

}  // namespace pelmar::peers
