/*
 * Answers the document reads behind the cover-note screen from fixture data. The fixture of
 * policies, renewals, proposals and clients is built once. Client reads and identity validation
 * answer by joining a client's fields. The installer copies the data into a store and registers
 * every read on the server. Policies and renewals are answered by a PolicyStore and proposals by a
 * ProposalStore, both filled from that data, while client reads run under the store's mutex
 * against its copy.
 */
#include "peers/insurer/covernote/document_read_handlers.h"

#include "client/text/delimited.h"

namespace pelmar::peers {
namespace {

using client::FieldSeparator;
using client::ItemSeparator;
using client::ParamSeparator;

// Answered when no client has the code or identity; kMalformed is answered when validation input
// is not exactly two parameters or its number is empty.
constexpr std::int32_t kRecordNotFound = 1;
constexpr std::int32_t kMalformed = 98;

// The separator goes only between parts, so an empty list gives an empty string and one part gives
// that part unchanged.
std::u16string Join(const std::vector<std::u16string>& parts, std::u16string_view separator) {
  std::u16string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

// Always yields at least one part: empty text gives one empty part, and "a<sep><sep>b" gives "a",
// "", "b", so a trailing separator leaves a trailing empty part.
std::vector<std::u16string> Split(const std::u16string& text, std::u16string_view separator) {
  std::vector<std::u16string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
    if (at == std::u16string::npos) break;
    start = at + separator.size();
  }
  return out;
}

std::u16string Items(std::initializer_list<std::u16string> items) { return Join(items, ItemSeparator); }

// The insured, cover and vehicle a fixture document shares with the others, at the positions of
// its record (name, address, ..., by the record's own layout).
struct Positions {
  // Each member is a field index in one record layout; the policy and renewal layouts differ, for
  // example the name sits at 2 in a policy and 3 in a renewal.
  int name, address, postal, town, state, insuredType, nric, cover, vehicle, classCode, effective, expiry, client;
};

// Every fixture document shares this insured, address, cover "CO", class "P01", period and client
// code; only the name and vehicle vary.
std::map<int, std::u16string> Insured(const Positions& p, const std::u16string& name, const std::u16string& vehicle) {
  return {{p.name, name},
          {p.address, u"12, Jalan Mawar 3\r\nTaman Bunga\r\nPetaling Jaya"},
          {p.postal, u"46000"},
          {p.town, u"Petaling Jaya"},
          {p.state, u"SEL"},
          {p.insuredType, u"P"},
          {p.nric, u"800111-01-1123"},
          {p.cover, u"CO"},
          {p.vehicle, vehicle},
          {p.classCode, u"P01"},
          {p.effective, u"15/12/2026"},
          {p.expiry, u"14/12/2027"},
          {p.client, u"CL0001"}};
}

}  // namespace

// at() throws std::out_of_range for a position not below n, so a fixture naming a position past
// its record fails when built instead of writing past the vector.
std::vector<std::u16string> DocumentFields(std::size_t n, const std::map<int, std::u16string>& given) {
  std::vector<std::u16string> fields(n);
  for (const auto& [i, value] : given) fields.at(static_cast<std::size_t>(i)) = value;
  return fields;
}

const DocumentReadData& FixtureDocumentReadData() {
  // Built on the first call only; every later call returns the same object.
  static const DocumentReadData data = [] {
    DocumentReadData d;
    const Positions policy{2, 3, 4, 5, 6, 7, 8, 18, 24, 28, 29, 30, 98};
    const Positions renewal{3, 4, 5, 6, 7, 8, 9, 19, 24, 26, 27, 28, 95};
    auto policyRecord = [&](const std::u16string& name, const std::u16string& vehicle,
                            std::map<int, std::u16string> more = {}) {
      auto f = Insured(policy, name, vehicle);
      // map::insert and emplace never overwrite a key, so the shared insured fields win over
      // `more`, and `more` wins over the defaults at 79, 35 and 71.
      f.insert(more.begin(), more.end());
      f.emplace(79, u"A0001");
      f.emplace(35, u"45000");
      f.emplace(71, u"1,120.00");
      return DocumentFields(kPolicyFieldCount, f);
    };
    d.policies[u"VPC0000100"] = {0, u"VPC0000100", policyRecord(u"TAN MEI LING", u"WXY1234",
                                                                 {{75, Items({u"WS", u"SRCC"})},
                                                                  {76, Items({u"500", u"0"})},
                                                                  {77, Items({u"15", u"0"})},
                                                                  {78, Items({u"75.00", u"30.00"})}})};
    d.policies[u"VPC0000101"] = {2, u"VPC0000101", policyRecord(u"BLOCKED RENEWAL", u"WBL 101")};
    // A status-3 policy carries its risks as items in place of record fields; each risk is also
    // filed under the number, ParamSeparator and the option, which ReadEx looks up.
    d.policies[u"VPC0000102"] = {
        3, u"VPC0000102",
        {Items({u"1", u"WFL 1", u"PRIME MOVER"}), Items({u"2", u"WFL 2", u"TRAILER"})}};
    d.policies[u"VPC0000102" + std::u16string(ParamSeparator) + u"1"] = {0, u"VPC0000102",
                                                                         policyRecord(u"FLEET OWNER", u"WFL 1")};
    d.policies[u"VPC0000102" + std::u16string(ParamSeparator) + u"2"] = {0, u"VPC0000102",
                                                                         policyRecord(u"FLEET OWNER", u"WFL 2")};
    d.policies[u"VPC0000103"] = {4, u"VPC0000103",
                                 policyRecord(u"CANCELLED POLICY", u"WCP 103", {{111, u"01/03/2026"}})};
    d.policies[u"VPC0000104"] = {5, u"VPC0000104", {}};
    // The server-failure case carries neither a number nor fields.
    d.policies[u"VPC0000199"] = {99, u"", {}};

    auto renewalRecord = [&](const std::u16string& name, const std::u16string& vehicle, const std::u16string& renewed) {
      auto f = Insured(renewal, name, vehicle);
      f.emplace(1, renewed);
      f.emplace(77, u"A0001");
      // These amounts default to "0" only where not already set; the three lines below then
      // overwrite 20, 33 and 59 with operator[], which emplace would not do.
      for (int i : {20, 21, 22, 23, 33, 34, 35, 42, 47, 48, 49, 50, 51, 52, 54, 55, 56, 57, 58, 59, 60, 61, 111})
        f.emplace(i, u"0");
      f[20] = u"6";
      f[33] = u"45000";
      f[59] = u"1120";
      return DocumentFields(kRenewalFieldCount, f);
    };
    d.renewals[u"VPR0000200"] = {0, u"VPR0000200", renewalRecord(u"LIM AH SENG", u"WRN 200", u"0")};
    d.renewals[u"VPR0000201"] = {2, u"VPR0000201", renewalRecord(u"RENEWED ALREADY", u"WRN 201", u"1")};
    d.renewals[u"VPR0000202"] = {3, u"VPR0000202", renewalRecord(u"FORCED READ", u"WRN 202", u"0")};
    d.renewals[u"VPR0000203"] = {4, u"VPR0000203", renewalRecord(u"OTHER AGENT", u"WRN 203", u"0")};
    d.renewals[u"VPR0000204"] = {5, u"VPR0000204", renewalRecord(u"CANCELLED RENEWAL", u"WRN 204", u"0")};

    // The proposal store's own fixture comes first; a key assigned after it replaces any entry of
    // the same key.
    d.proposals = FixtureProposals();
    // A new business proposed with online payment: the cover note issued on it is paid online.
    {
      std::map<int, std::u16string> f = {{2, u"SITI AMINAH BINTI YUSOF"},
                                         {3, u"12 JALAN AMPANG\r\nTAMAN MELAWATI"},
                                         {4, u"50450"},
                                         {5, u"KUALA LUMPUR"},
                                         {6, u"14"},
                                         {7, u"P"},
                                         {8, u"850505-10-6262"},
                                         {9, u"A7654321"},
                                         {22, u"CO"},
                                         {27, u"WPC 8831"},
                                         {29, u"P01"},
                                         {149, u"01"},
                                         {30, u"15/12/2026"},
                                         {31, u"14/12/2027"},
                                         {47, u"False"},
                                         {90, u"0"},
                                         {91, u"0"},
                                         {92, u"0"},
                                         {121, u"03"},
                                         {138, u"W"}};
      // No premium yet: the amounts of the proposal's premium are 0.
      for (int i : {35, 66, 84, 85, 86, 87, 88, 89, 103, 104, 105, 106, 107, 108, 163, 165}) f.emplace(i, u"0");
      f.emplace(34, u"45000");
      for (int i = 56; i <= 61; ++i) f.emplace(i, u"0");
      // A proposal document carries an empty number.
      d.proposals[u"A0001/P0004"] = {0, u"", DocumentFields(kProposalFieldCount, f)};
    }

    // Client records: code, name, old IC, new IC, business registration, gender, date of birth,
    // marital status, nationality, address (lines by LF), town, postcode, state, a further value,
    // house, business and mobile phones, e-mail, occupation, insured type, nature of business,
    // employer, GST answer, GST number, town code.
    d.clients[u"CL0001"] = {u"CL0001", u"Tan Mei Ling", u"a1234567", u"800111-01-1123", u"", u"F", u"11-Jan-1980",
                            u"M", u"mal", u"12, Jalan Mawar 3\nTaman Mawar", u"Petaling Jaya", u"46000", u"10",
                            u"x1", u"03-7712-3456", u"03-7712-0000", u"012-345-6789", u"Mei.Ling@example.com",
                            u"02", u"P", u"", u"SEKOLAH SERI", u"", u"", u"PJ"};
    d.clients[u"CL0002"] = {u"CL0002", u"SYARIKAT ANGKUT JAYA SDN BHD", u"", u"", u"123456-K", u"C", u"", u"C",
                            u"my", u"Lot 5\nJalan Industri\nSeksyen 15\nKawasan Perindustrian", u"Shah Alam",
                            u"40000", u"10", u"", u"", u"0355101234", u"", u"", u"", u"C", u"01", u"", u"1",
                            u"GST-0001", u""};
    return d;
  }();
  return data;
}

// These wrappers read the passed data directly; the installed policy, renewal and proposal
// handlers go through the stores built from it instead.
HandlerResult ReadPolicy(const DocumentReadData& data, const std::u16string& input, bool extended) {
  return ReadPolicyOf(data.policies, input, extended);
}

HandlerResult ReadRenewal(const DocumentReadData& data, const std::u16string& input) {
  return ReadRenewalOf(data.renewals, input);
}

HandlerResult ReadProposal(const DocumentReadData& data, const std::u16string& input) {
  return ReadProposalOf(data.proposals, input);
}

HandlerResult ReadClient(const DocumentReadData& data, const std::u16string& input) {
  auto it = data.clients.find(input);
  // The code must match exactly, including case.
  if (it == data.clients.end()) return {kRecordNotFound, u""};
  return {0, Join(it->second, FieldSeparator)};
}

namespace {
// Only ASCII a to z are raised; every other character is left as it is.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return text;
}
}  // namespace

// The name and the number come as quoted text (apostrophes doubled); the match is on the values.
static std::u16string Unquoted(std::u16string text) {
  // The search resumes one past the kept apostrophe, so "''''" becomes "''", two literal
  // apostrophes, rather than collapsing further.
  for (std::size_t at = text.find(u"''"); at != std::u16string::npos; at = text.find(u"''", at + 1))
    text.erase(at, 1);
  return text;
}

HandlerResult ValidateClient(const DocumentReadData& data, const std::u16string& input) {
  const auto p = Split(input, ParamSeparator);
  // The name in p[0] takes no part in the match.
  if (p.size() != 2 || p[1].empty()) return {kMalformed, u""};
  const std::u16string identity = Upper(Unquoted(p[1]));
  std::vector<std::u16string> found;
  for (const auto& [code, fields] : data.clients) {
    bool matches = false;
    // Fields 2, 3 and 4 hold the old IC, new IC and business registration; both sides are
    // upper-cased, so CL0001's old IC "a1234567" matches an input of "A1234567", and empty fields
    // never match.
    for (std::size_t f : {2, 3, 4})
      if (f < fields.size() && !fields[f].empty() && Upper(fields[f]) == identity) matches = true;
    // The map iterates by client code, so matching records come back in code order.
    if (matches) found.push_back(Join(fields, FieldSeparator));
  }
  if (found.empty()) return {kRecordNotFound, u""};
  return {0, Join(found, client::RecordSeparator)};
}

std::shared_ptr<DocumentReadStore> InstallDocumentReadHandlers(InsurerServer& server, const DocumentReadData& data) {
  auto store = std::make_shared<DocumentReadStore>();
  // The locked client handlers read this copy, not the caller's data.
  store->data = data;
  // Wraps a reader so each call holds the store's mutex for the whole read; the calling user is
  // ignored.
  auto locked = [store](auto read) {
    return [store, read](const std::u16string&, const std::u16string& in) {
      std::lock_guard lock(store->mutex);
      return read(store->data, in);
    };
  };
  // The policy and renewal handlers do not take the store's mutex; they capture only the shared
  // PolicyStore.
  store->policies = std::make_shared<PolicyStore>(data.policies, data.renewals);
  auto policies = store->policies;
  server.SetHandler(u"Cavrel.Policy.Read", [policies](const std::u16string&, const std::u16string& in) {
    return policies->ReadPolicy(in, false);
  });
  server.SetHandler(u"Cavrel.Policy.ReadEx", [policies](const std::u16string&, const std::u16string& in) {
    return policies->ReadPolicy(in, true);
  });
  server.SetHandler(u"Cavrel.Renewal.Read", [policies](const std::u16string&, const std::u16string& in) {
    return policies->ReadRenewal(in);
  });
  store->proposals = std::make_shared<ProposalStore>(data.proposals);
  // The proposal read is registered by the proposal store's own installer over this shared store.
  InstallProposalReadHandler(server, store->proposals);
  server.SetHandler(u"UlvoGlobal.Client.Read", locked(&ReadClient));
  server.SetHandler(u"UlvoGlobal.Client.Validate", locked(&ValidateClient));
  // The returned store gives the caller the policy and proposal stores the handlers read.
  return store;
}

}  // namespace pelmar::peers
