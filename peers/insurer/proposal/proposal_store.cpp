#include "peers/insurer/proposal/proposal_store.h"

#include <map>

#include "client/text/delimited.h"
#include "peers/insurer/stores/agent_store.h"
#include "peers/insurer/stores/record_view.h"

namespace pelmar::peers {
namespace {

// Answered for a key the map does not hold; 98 is answered for an input that does not have exactly
// four parameters.
constexpr std::int32_t kRecordNotFound = 1;
constexpr std::int32_t kMalformed = 98;

// Slots that are not given stay empty. at() throws std::out_of_range for an index of
// kProposalFieldCount (183) or more, so fixture slots must be below 183.
std::vector<std::u16string> Fields(const std::map<int, std::u16string>& given) {
  std::vector<std::u16string> fields(kProposalFieldCount);
  for (const auto& [i, value] : given) fields.at(static_cast<std::size_t>(i)) = value;
  return fields;
}

// A stored proposal of a private car at the positions of the read layout: name 2, address 3,
// postcode 4, town 5, state 6, insured type 7, identity 8, scope of cover 22 (comprehensive "CO"
// of the cover-note lookups), vehicle 27, class 29, effective 30, expiry 31, client 140, use 149;
// every flag slot a truth value (ProposalFlagSlots); the amounts as a save writes them: service
// tax 23 and 24, stamp duty 25, total 26, sum insured 34, the gross premium 106, the others 0.
std::vector<std::u16string> PrivateCar(const std::u16string& name, const std::u16string& vehicle) {
  std::map<int, std::u16string> f = {{2, name},
                                     {3, u"12, Jalan Mawar 3\r\nTaman Bunga\r\nPetaling Jaya"},
                                     {4, u"46000"},
                                     {5, u"Petaling Jaya"},
                                     {6, u"SEL"},
                                     {7, u"P"},
                                     {8, u"800111-01-1123"},
                                     {22, u"CO"},
                                     {27, vehicle},
                                     {29, u"P01"},
                                     {30, u"15/12/2026"},
                                     {31, u"14/12/2027"},
                                     {140, u"CL0001"},
                                     {149, u"01"},
                                     {47, u"False"},
                                     {23, u"6.00"},
                                     {24, u"67.20"},
                                     {25, u"10.00"},
                                     {26, u"1,197.20"},
                                     {34, u"45,000"},
                                     {106, u"1120.00"}};
  // emplace leaves a slot that is already given as it is, so flag slot 47 keeps "False" and the
  // other flag slots become "0".
  for (int slot : ProposalFlagSlots()) f.emplace(slot, u"0");
  for (int slot : {35, 55, 66, 84, 85, 86, 87, 88, 89, 90, 91, 92, 103, 104, 105, 107, 108, 163, 165})
    f.emplace(slot, u"0");
  return Fields(f);
}

}  // namespace

// Only the key, p[0], is used here. The user, agent and category parameters are counted but not
// checked by the read itself.
HandlerResult ReadProposalOf(const DocumentMap& proposals, const std::u16string& input, std::size_t width) {
  const auto p = SplitText(input, client::ParamSeparator);
  if (p.size() != 4) return {kMalformed, u""};
  auto it = proposals.find(p[0]);
  if (it == proposals.end()) return {kRecordNotFound, u""};
  const FixtureDocument& d = it->second;
  // A document without fields answers "", as P0002 does. Otherwise AtWidth brings the record to
  // `width`: the store test reads a 190-field record and a 2-field one both back at 183.
  return {d.status, JoinText(d.fields.empty() ? d.fields : AtWidth(d.fields, width), client::FieldSeparator)};
}

// Built once on first call; it lists 21 slots.
const std::vector<int>& ProposalFlagSlots() {
  static const std::vector<int> slots = {47, 56, 57, 58, 59, 60, 61, 68, 69, 70, 71, 72,
                                         73, 75, 77, 79, 81, 82, 166, 167, 168};
  return slots;
}

// P0002 has no fields, so its read answers status 2 with an empty record. P0001 and P0003 answer
// full records with statuses 0 and 3.
const DocumentMap& FixtureProposals() {
  static const DocumentMap proposals = {
      {u"A0001/P0001", {0, u"", PrivateCar(u"WONG KAR WAI", u"WPR 1")}},
      {u"A0001/P0002", {2, u"", {}}},
      {u"A0001/P0003", {3, u"", PrivateCar(u"ALREADY ISSUED", u"WPR 3")}},
  };
  return proposals;
}

ProposalStore::ProposalStore(DocumentMap proposals) : proposals_(std::move(proposals)) {}

// Replaces any document already held under the key, so a later read answers the new record.
void ProposalStore::Put(const std::u16string& key, FixtureDocument document) {
  std::lock_guard lock(mutex_);
  proposals_[key] = std::move(document);
}

std::optional<FixtureDocument> ProposalStore::Find(const std::u16string& key) const {
  std::lock_guard lock(mutex_);
  auto it = proposals_.find(key);
  if (it == proposals_.end()) return std::nullopt;
  // The document is returned by value, so the caller keeps no reference into the map after the
  // lock is released.
  return it->second;
}

// Scans every document in the map's iteration order and returns the first key whose slot equals
// `value`. A record too short to have the slot is skipped.
std::optional<std::u16string> ProposalStore::KeyNaming(std::size_t slot, const std::u16string& value) const {
  std::lock_guard lock(mutex_);
  for (const auto& [key, document] : proposals_)
    if (slot < document.fields.size() && document.fields[slot] == value) return key;
  return std::nullopt;
}

HandlerResult ProposalStore::Read(const std::u16string& input, std::size_t width) const {
  // The lock is held across the whole read, so a concurrent Put cannot change the record while it
  // is being joined.
  std::lock_guard lock(mutex_);
  return ReadProposalOf(proposals_, input, width);
}

SessionAgent FixtureSessionAgent(const std::u16string& userId) {
  for (const LoginUser& u : FixtureLoginUsers())
    if (u.userId == userId) return {u.agentCode, u.accessType};
  // An unknown user gets an empty code and type. MayReadDocumentOf then refuses it every key.
  return {};
}

// For example, a user of agent A0001 who is not of type H or M may read "A0001/P0003" but not
// "A0002/P0001". A key without "/" is compared whole.
bool MayReadDocumentOf(const SessionAgent& user, const std::u16string& key) {
  if (user.agentType == u"H" || user.agentType == u"M") return true;
  const std::size_t slash = key.find(u'/');
  const std::u16string agent = slash == std::u16string::npos ? key : key.substr(0, slash);
  // The empty-code test matters for a key such as "/P1", whose agent part is "" and would
  // otherwise match an unknown user.
  return !user.agentCode.empty() && agent == user.agentCode;
}

std::vector<std::u16string> ReadLayoutOfSaveString(const std::u16string& saveString) {
  std::vector<std::u16string> f = SplitText(saveString, client::FieldSeparator);
  // For a 184-slot save string, slot 183 overwrites slot 182 and the vector is cut to 183. A
  // shorter split is returned unchanged.
  if (f.size() > kProposalFieldCount) {
    f[kProposalFieldCount - 1] = f[kProposalFieldCount];
    f.resize(kProposalFieldCount);
  }
  return f;
}

Handler ProposalReadHandler(std::shared_ptr<ProposalStore> store, SessionAgentOf users) {
  return [store, users](const std::u16string& userId, const std::u16string& in) -> HandlerResult {
    const auto p = SplitText(in, client::ParamSeparator);
    // The check runs only with four parameters. Any other count reaches Read, which answers 98.
    if (p.size() == 4 && !MayReadDocumentOf(users(userId), p[0])) return {kRecordNotFound, u""};
    return store->Read(in);
  };
}

void InstallProposalReadHandler(InsurerServer& server, std::shared_ptr<ProposalStore> store, SessionAgentOf users) {
  server.SetHandler(u"Cavrel.Proposal.Read", ProposalReadHandler(std::move(store), std::move(users)));
}

}  // namespace pelmar::peers
