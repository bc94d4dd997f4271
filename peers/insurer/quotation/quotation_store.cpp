/*
 * Keeps quotation records in a mutex-guarded map keyed "agent/number" and answers the quotation
 * screen's read and write requests. Read and Write split each request on the parameter separator,
 * refuse a wrong count with 98, and only then take the lock to look up the key. A proposal store
 * linked through LinkProposals decides status 2: a read then carries the proposal's key in field
 * 3, and a write is refused. Without a link, no quotation ever reports a proposal. The handler
 * functions check the session user's agent with MayReadDocumentOf before passing the request to
 * the store, and the Install functions register those handlers on the server under their method
 * names.
 */
#include "peers/insurer/quotation/quotation_store.h"

#include <algorithm>
#include <map>

#include "client/text/delimited.h"
#include "peers/insurer/stores/record_view.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {
namespace {

// Status 1 answers both an absent key and, in Write, a stale record; 98 answers a wrong number of
// parameters or fields.
constexpr std::int32_t kRecordNotFound = 1;
constexpr std::int32_t kMalformed = 98;

// Builds an 84-field record from index/value pairs and leaves every other field empty; at() throws
// on an index of 84 or more instead of growing the record.
std::vector<std::u16string> Fields(const std::map<int, std::u16string>& given) {
  std::vector<std::u16string> fields(kQuotationFieldCount);
  for (const auto& [i, value] : given) fields.at(static_cast<std::size_t>(i)) = value;
  return fields;
}

// A quotation of a private car: name 1, vehicle 2, insured type 4, class 5, scope 6, period 7 and 8,
// the chemical-goods flag 18, use 59, address 65 to 68.
std::vector<std::u16string> PrivateCar(const std::u16string& proposalKey) {
  // Field 0 stays empty, so a write of this record with an empty field 0 matches it as unchanged.
  return Fields({{1, u"LEE CHONG WEI"}, {2, u"WQT 88"}, {3, proposalKey}, {4, u"P"}, {5, u"P01"}, {6, u"CO"},
                 {7, u"15-Dec-2026"}, {8, u"14-Dec-2027"}, {18, u"0"}, {59, u"PU"},
                 {65, u"7, Jalan Ampang\r\nKuala Lumpur"}, {66, u"50450"}, {67, u"Kuala Lumpur"}, {68, u"KUL"}});
}

}  // namespace

// Q0002 is stored with status 2 and field 3 already naming A0001/P0001, so it reads 2 even with no
// proposal store linked. Each store copies this map through its by-value constructor parameter, so
// writes never reach the static.
const DocumentMap& FixtureQuotations() {
  static const DocumentMap quotations = {
      {u"A0001/Q0001", {0, u"", PrivateCar(u"")}},
      {u"A0001/Q0002", {2, u"", PrivateCar(u"A0001/P0001")}},
  };
  return quotations;
}

QuotationStore::QuotationStore(DocumentMap quotations) : quotations_(std::move(quotations)) {}

// Replaces any document already under the key.
void QuotationStore::Put(const std::u16string& key, FixtureDocument document) {
  std::lock_guard lock(mutex_);
  quotations_[key] = std::move(document);
}

// Returns a copy, so later writes to the store do not change what the caller holds.
std::optional<FixtureDocument> QuotationStore::Find(const std::u16string& key) const {
  std::lock_guard lock(mutex_);
  auto it = quotations_.find(key);
  if (it == quotations_.end()) return std::nullopt;
  return it->second;
}

void QuotationStore::LinkProposals(std::shared_ptr<const ProposalStore> proposals) {
  std::lock_guard lock(mutex_);
  proposals_ = std::move(proposals);
}

// Takes no lock: Read and Write already hold mutex_ when they call it, and std::mutex is not
// recursive. It answers the key of a proposal whose slot 145 names this quotation.
std::optional<std::u16string> QuotationStore::ProposalOf(const std::u16string& key) const {
  if (!proposals_) return std::nullopt;
  return proposals_->KeyNaming(kProposalQuotationSlot, key);
}

// Three parameters are required (key, user, agent), but only the key is used here.
HandlerResult QuotationStore::Read(const std::u16string& input) const {
  const auto p = SplitText(input, client::ParamSeparator);
  if (p.size() != 3) return {kMalformed, u""};
  std::lock_guard lock(mutex_);
  auto it = quotations_.find(p[0]);
  if (it == quotations_.end()) return {kRecordNotFound, u""};
  // Works on a copy so that widening the record and overriding the status never touch the stored
  // document.
  FixtureDocument d = it->second;
  d.fields = AtWidth(d.fields, kQuotationFieldCount);
  // A link overrides both the stored status and field 3; for example, Q0003 named by proposal
  // P0042 reads 2 with "A0001/P0042".
  if (auto proposal = ProposalOf(p[0])) {
    d.status = 2;
    d.fields[3] = *proposal;
  }
  return {d.status, JoinText(d.fields, client::FieldSeparator)};
}

// Four parameters are required: key (empty for a new quotation), user, agent, and the record
// joined by the field separator, which must split into exactly 84 fields.
HandlerResult QuotationStore::Write(const std::u16string& input, const std::u16string& now) {
  const auto p = SplitText(input, client::ParamSeparator);
  if (p.size() != 4) return {kMalformed, u""};
  std::vector<std::u16string> fields = SplitText(p[3], client::FieldSeparator);
  if (fields.size() != kQuotationFieldCount) return {kMalformed, u""};
  std::lock_guard lock(mutex_);
  std::u16string key = p[0];
  if (key.empty()) {
    // One past the agent's highest number.
    const std::u16string prefix = p[2] + u"/Q";
    int highest = 0;
    for (const auto& [stored, document] : quotations_) {
      // rfind at position 0 is a starts-with test on "agent/Q".
      if (stored.rfind(prefix, 0) != 0) continue;
      const std::u16string digits = stored.substr(prefix.size());
      // Only suffixes of one to six digits count, so stoi cannot overflow and a key like
      // "A0001/Q12X" is skipped. With Q0001 and Q0002 stored, highest is 2.
      if (!digits.empty() && digits.size() <= 6 && digits.find_first_not_of(u"0123456789") == std::u16string::npos)
        highest = std::max(highest, std::stoi(ToUtf8(digits)));
    }
    // Pads to at least four digits: 3 becomes "0003", while 12345 keeps all five.
    std::u16string number = FromUtf8(std::to_string(highest + 1));
    while (number.size() < 4) number.insert(0, u"0");
    key = prefix + number;
  } else {
    auto it = quotations_.find(key);
    if (it == quotations_.end()) return {kRecordNotFound, u""};
    // A saved proposal freezes the quotation: status 2 is returned and nothing is stored.
    if (ProposalOf(key)) return {2, u""};
    // Acts as an optimistic check: the incoming field 0 must equal the stored save date, or be
    // empty if the stored record has no fields. Otherwise a later write has happened and the
    // answer is 1.
    const std::u16string stored = it->second.fields.empty() ? std::u16string() : it->second.fields[0];
    if (fields[0] != stored) return {kRecordNotFound, u""};
  }
  // Field 0 becomes the date the next write must echo back. Field 3 is cleared because the
  // proposal key only ever comes from the linked store at read time.
  fields[0] = now;
  fields[3].clear();
  quotations_[key] = FixtureDocument{0, u"", fields};
  return {0, key + std::u16string(client::ParamSeparator) + now};
}

Handler QuotationReadHandler(std::shared_ptr<QuotationStore> store, SessionAgentOf users) {
  return [store, users](const std::u16string& userId, const std::u16string& in) -> HandlerResult {
    const auto p = SplitText(in, client::ParamSeparator);
    // Only a well-formed request is checked. The agent parameter it carries is ignored, and a
    // refusal looks exactly like an absent key. A malformed request falls through to Read, which
    // answers 98.
    if (p.size() == 3 && !MayReadDocumentOf(users(userId), p[0])) return {kRecordNotFound, u""};
    return store->Read(in);
  };
}

void InstallQuotationReadHandler(InsurerServer& server, std::shared_ptr<QuotationStore> store, SessionAgentOf users) {
  server.SetHandler(u"Cavrel.Quotation.Read", QuotationReadHandler(std::move(store), std::move(users)));
}

Handler QuotationWriteHandler(std::shared_ptr<QuotationStore> store, SessionAgentOf users) {
  return [store, users](const std::u16string& userId, const std::u16string& in) -> HandlerResult {
    const auto p = SplitText(in, client::ParamSeparator);
    if (p.size() != 4) return {kMalformed, u""};
    const SessionAgent user = users(userId);
    // For a new quotation the check uses "agent/" built from the request's agent parameter, so
    // users can create quotations only under an agent code they may read.
    const std::u16string key = p[0].empty() ? p[2] + u"/" : p[0];
    if (!MayReadDocumentOf(user, key)) return {kRecordNotFound, u""};
    // The save date comes from the server clock, never from the client's record.
    const std::u16string now = vb::Format(Variant::Date(vb::Now()), u"dd-MMM-yyyy hh:mm:ss AMPM");
    return store->Write(in, now);
  };
}

void InstallQuotationHandlers(InsurerServer& server, std::shared_ptr<QuotationStore> store,
                              std::shared_ptr<const ProposalStore> proposals, SessionAgentOf users) {
  store->LinkProposals(std::move(proposals));
  server.SetHandler(u"Cavrel.Quotation.Read", QuotationReadHandler(store, users));
  server.SetHandler(u"Cavrel.Quotation.Write", QuotationWriteHandler(store, std::move(users)));
}

}  // namespace pelmar::peers
