#include "peers/insurer/proposal/proposal_store.h"

#include <map>

#include "client/text/delimited.h"
#include "peers/insurer/stores/agent_store.h"
#include "peers/insurer/stores/record_view.h"

namespace pelmar::peers {
namespace {

constexpr std::int32_t kRecordNotFound = 1;
constexpr std::int32_t kMalformed = 98;

std::vector<std::u16string> Fields(const std::map<int, std::u16string>& given) {
  std::vector<std::u16string> fields(kProposalFieldCount);
  for (const auto& [i, value] : given) fields.at(static_cast<std::size_t>(i)) = value;
  return fields;
}

// A stored proposal of a private car at the positions of the read layout: name 2, address 3,
// postcode 4, town 5, state 6, insured type 7, identity 8, scope of cover 22, vehicle 27, class 29,
// effective 30, expiry 31, client 140; the goods flags 56 to 61, the previous insurer 47, the
// gross premium 106.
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
                                     {47, u"False"},
                                     {106, u"1120.00"}};
  for (int i = 56; i <= 61; ++i) f.emplace(i, u"0");
  return Fields(f);
}

}  // namespace

HandlerResult ReadProposalOf(const DocumentMap& proposals, const std::u16string& input, std::size_t width) {
  const auto p = SplitText(input, client::ParamSeparator);
  if (p.size() != 4) return {kMalformed, u""};
  auto it = proposals.find(p[0]);
  if (it == proposals.end()) return {kRecordNotFound, u""};
  const FixtureDocument& d = it->second;
  return {d.status, JoinText(d.fields.empty() ? d.fields : AtWidth(d.fields, width), client::FieldSeparator)};
}

const DocumentMap& FixtureProposals() {
  static const DocumentMap proposals = {
      {u"A0001/P0001", {0, u"", PrivateCar(u"WONG KAR WAI", u"WPR 1")}},
      {u"A0001/P0002", {2, u"", {}}},
      {u"A0001/P0003", {3, u"", PrivateCar(u"ALREADY ISSUED", u"WPR 3")}},
  };
  return proposals;
}

ProposalStore::ProposalStore(DocumentMap proposals) : proposals_(std::move(proposals)) {}

void ProposalStore::Put(const std::u16string& key, FixtureDocument document) {
  std::lock_guard lock(mutex_);
  proposals_[key] = std::move(document);
}

std::optional<FixtureDocument> ProposalStore::Find(const std::u16string& key) const {
  std::lock_guard lock(mutex_);
  auto it = proposals_.find(key);
  if (it == proposals_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::u16string> ProposalStore::KeyNaming(std::size_t slot, const std::u16string& value) const {
  std::lock_guard lock(mutex_);
  for (const auto& [key, document] : proposals_)
    if (slot < document.fields.size() && document.fields[slot] == value) return key;
  return std::nullopt;
}

HandlerResult ProposalStore::Read(const std::u16string& input, std::size_t width) const {
  std::lock_guard lock(mutex_);
  return ReadProposalOf(proposals_, input, width);
}

SessionAgent FixtureSessionAgent(const std::u16string& userId) {
  for (const LoginUser& u : FixtureLoginUsers())
    if (u.userId == userId) return {u.agentCode, u.accessType};
  return {};
}

bool MayReadDocumentOf(const SessionAgent& user, const std::u16string& key) {
  if (user.agentType == u"H" || user.agentType == u"M") return true;
  const std::size_t slash = key.find(u'/');
  const std::u16string agent = slash == std::u16string::npos ? key : key.substr(0, slash);
  return !user.agentCode.empty() && agent == user.agentCode;
}

std::vector<std::u16string> ReadLayoutOfSaveString(const std::u16string& saveString) {
  std::vector<std::u16string> f = SplitText(saveString, client::FieldSeparator);
  if (f.size() > kProposalFieldCount) {
    f[kProposalFieldCount - 1] = f[kProposalFieldCount];
    f.resize(kProposalFieldCount);
  }
  return f;
}

Handler ProposalReadHandler(std::shared_ptr<ProposalStore> store, SessionAgentOf users) {
  return [store, users](const std::u16string& userId, const std::u16string& in) -> HandlerResult {
    const auto p = SplitText(in, client::ParamSeparator);
    if (p.size() == 4 && !MayReadDocumentOf(users(userId), p[0])) return {kRecordNotFound, u""};
    return store->Read(in);
  };
}

void InstallProposalReadHandler(InsurerServer& server, std::shared_ptr<ProposalStore> store, SessionAgentOf users) {
  server.SetHandler(u"Cavrel.Proposal.Read", ProposalReadHandler(std::move(store), std::move(users)));
}

}  // namespace pelmar::peers
