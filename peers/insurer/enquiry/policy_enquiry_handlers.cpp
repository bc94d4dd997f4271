#include "peers/insurer/enquiry/policy_enquiry_handlers.h"

#include "client/text/delimited.h"
#include "peers/insurer/stores/record_view.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {
namespace {

using client::FieldSeparator;
using client::ItemSeparator;
using client::ParamSeparator;
using client::RecordSeparator;

// Error codes: 1 when nothing matches, 2 when more history records match than the limit, 98 for an
// input with the wrong number of parameters.
constexpr std::int32_t kNotFound = 1;
constexpr std::int32_t kOverLimit = 2;
constexpr std::int32_t kMalformed = 98;

// Joins the parts with the parameter separator. This gives both the endorsement map's keys and the
// key passed to the policy store's read.
std::u16string Key(std::initializer_list<std::u16string> parts) {
  return JoinText(std::vector<std::u16string>(parts), ParamSeparator);
}
// Joins several values of one field with the item separator, as the fixture's two-person fields
// need.
std::u16string Items(std::initializer_list<std::u16string> items) {
  return JoinText(std::vector<std::u16string>(items), ItemSeparator);
}
// A text as the search page sent it, its apostrophes doubled, as the stored text.
std::u16string Undoubled(const std::u16string& text) { return vb::Replace(text, u"''", u"'"); }
// Both sides are upper-cased through vb::UCase, so "a-000110" equals "A-000110".
bool SameText(const std::u16string& a, const std::u16string& b) { return vb::UCase(a) == vb::UCase(b); }

// Finds a key ignoring case.
template <class Map>
auto FindNoCase(Map& map, const std::u16string& key) {
  // A linear scan because the maps order their keys case-sensitively, and find() would miss a key
  // that differs only in case. Returns end() when nothing matches, so callers compare against
  // end() as with find().
  for (auto it = map.begin(); it != map.end(); ++it)
    if (SameText(it->first, key)) return it;
  return map.end();
}

}  // namespace

PolicyEnquiryData FixturePolicyEnquiryData() {
  PolicyEnquiryData d;
  const std::map<int, std::u16string> given = {
      {2, u"TAN AH KOW"}, {3, u"12, Jalan Mawar 3"}, {4, u"46000"}, {5, u"Petaling Jaya"}, {6, u"10"}, {7, u"P"},
      {8, u"800111-01-1123"}, {9, u"A1234567"}, {10, u"D1234567"}, {11, u"03-7777 1111"}, {12, u"03-7777 2222"},
      {14, u"012-345 6789"}, {16, u"tan@example.com"}, {18, u"CO"}, {19, u"6"}, {20, u"67.20"}, {21, u"10"},
      {22, u"1,197.20"}, {24, u"WQA 1100"}, {26, u"A-000110"}, {28, u"P01"}, {29, u"01/01/2026"},
      {30, u"31/12/2026"}, {32, u"MBB"}, {35, u"55000"}, {36, u"0"}, {37, u"800"}, {38, u"PRO"}, {40, u"SAGA"},
      {41, u"2020"}, {42, u"SALOON"}, {43, u"LB110"}, {44, u"1299"}, {45, u"CC"}, {46, u"ENG110"}, {47, u"CHS110"},
      {48, u"5"}, {51, u"1,400.00"}, {52, u"0"}, {53, u"0"}, {54, u"0"}, {56, u"25"}, {57, u"350.00"},
      {69, u"105.00"}, {71, u"1,120.00"}, {73, u"400"}, {74, Items({u"TAN AH KOW", u"LIM MEI"})},
      {75, Items({u"WS", u"SRCC"})}, {76, Items({u"800", u"0"})}, {77, Items({u"15", u"0"})},
      {78, Items({u"75.00", u"30.00"})}, {79, u"A0001"}, {80, u"30"}, {82, u"0"}, {83, u"0"}, {84, u"M"},
      {85, u"03"}, {86, u"1"}, {87, u"2"}, {88, u"02"}, {90, Items({u"800111-01-1123", u"820202-02-2222"})},
      {91, Items({u"D02", u"D03"})}, {92, Items({u"11/01/1980", u"02/02/1982"})}, {93, u"M"}, {94, u""},
      {101, Items({u"SELF", u"SPOUSE"})}, {105, Items({u"01/06/1999", u"01/06/2002"})}, {106, Items({u"M", u"F"})},
      {107, u"01"}, {109, u"20/12/2025"}, {111, u""}, {112, u"02"}, {117, u"0"}, {118, u"67.20"}, {121, u"6"},
      {122, u"0"}, {123, u"TI-110"}, {124, u"DN-110"}, {125, u"0"}, {126, u""}, {127, u"PJ"}, {128, u"01"}};
  // Fields absent from the list above stay empty. at() throws for any index at or past
  // kPolicyFieldCount, so every listed index must stay below that width.
  std::vector<std::u16string> fields(kPolicyFieldCount);
  for (const auto& [i, value] : given) fields.at(static_cast<std::size_t>(i)) = value;
  // The cover-note map below points A-000110 at this number, which is how ReadPolicyByCoverNote
  // reaches the policy.
  d.policies[u"VPC0000110"] = {0, u"VPC0000110", fields};
  d.coverNotePolicies[u"A-000110"] = u"VPC0000110";

  // The endorsement of 10-Jun-2026: the vehicle sum raised, a cover added.
  auto endorsed = fields;
  // Only fields 35 and 22 differ from the policy. The key is policy, risk and a dd-MMM-yyyy date,
  // the form ReadEndorsement rebuilds from its first three parameters.
  endorsed[35] = u"60000";
  endorsed[22] = u"1,250.00";
  d.endorsements[Key({u"VPC0000110", u"1", u"10-Jun-2026"})] = {0, u"", endorsed};
  // Column 0 (policy) and column 4 (vehicle) are what FindEndorsementHistory compares. A vehicle
  // search for WQA 1100 finds all three rows; a policy search for VPC0000110 finds the first two.
  d.history = {
      {u"VPC0000110", u"1,150.00", u"01/01/2026", u"31/12/2026", u"WQA 1100", u"1", u"15/01/2026"},
      {u"VPC0000110", u"1,250.00", u"01/01/2026", u"31/12/2026", u"WQA 1100", u"1", u"10/06/2026"},
      {u"VPC0000090", u"1,090.00", u"01/01/2025", u"31/12/2025", u"WQA 1100", u"1", u"20/12/2024"},
  };
  return d;
}

HandlerResult ReadPolicyByCoverNote(PolicyEnquiryStandIn& state, const std::u16string& input) {
  std::u16string policyNo;
  {
    // The lock covers only the recording and the cover-note lookup. The policy store is read after
    // the lock is released.
    std::lock_guard lock(state.mutex);
    state.requests.push_back(u"Cavrel.Policy.ReadByCoverNote|" + input);
    const auto p = SplitText(input, ParamSeparator);
    // The request has already been recorded when a malformed input returns 98.
    if (p.size() != 3) return {kMalformed, u""};
    auto it = FindNoCase(state.data.coverNotePolicies, p[0]);
    if (it == state.data.coverNotePolicies.end()) return {kNotFound, u""};
    policyNo = it->second;
  }
  // The input is split again because the earlier parts went out of scope with the locked block.
  // The count was already checked as 3, so p[1] and p[2] exist.
  const auto p = SplitText(input, ParamSeparator);
  HandlerResult read = state.policies->ReadPolicy(Key({policyNo, p[1], p[2]}), false);
  // The store's answer is taken as a prefix, the separator, then the fields. An answer without the
  // separator, including an error, is passed through unchanged.
  const std::size_t at = read.returnValue.find(ParamSeparator);
  if (at == std::u16string::npos) return read;
  auto fields = SplitText(read.returnValue.substr(at + 1), FieldSeparator);
  // Only a record with more than 26 fields gets field 26 replaced. In the fixture that field holds
  // "A-000110", and it becomes "VPC0000110".
  if (fields.size() > 26) fields[26] = policyNo;
  // The store's prefix is dropped and replaced by the cover-note number as sent (p[0]); the
  // store's error code is kept.
  return {read.error, p[0] + std::u16string(ParamSeparator) + JoinText(fields, FieldSeparator)};
}

HandlerResult ReadEndorsement(PolicyEnquiryStandIn& state, const std::u16string& input) {
  // Unlike ReadPolicyByCoverNote, the lock is held for the whole call.
  std::lock_guard lock(state.mutex);
  state.requests.push_back(u"Cavrel.Policy.ReadEH|" + input);
  const auto p = SplitText(input, ParamSeparator);
  // Five parameters are required, but only the first three form the key; the last two are not used
  // in matching.
  if (p.size() != 5) return {kMalformed, u""};
  auto it = FindNoCase(state.data.endorsements, Key({p[0], p[1], p[2]}));
  if (it == state.data.endorsements.end()) return {kNotFound, u""};
  // Answers the endorsement's own status code with its fields joined at the policy field width.
  return {it->second.status, JoinText(AtWidth(it->second.fields, kPolicyFieldCount), FieldSeparator)};
}

HandlerResult FindEndorsementHistory(PolicyEnquiryStandIn& state, const std::u16string& input) {
  std::lock_guard lock(state.mutex);
  state.requests.push_back(u"Cavrel.Policy.FindEH|" + input);
  const auto p = SplitText(input, ParamSeparator);
  // The third parameter picks the column: "0" the policy number (column 0), "1" the vehicle
  // (column 4). Anything else is malformed.
  if (p.size() != 3 || (p[2] != u"0" && p[2] != u"1")) return {kMalformed, u""};
  // Undoes the search page's doubling, so "O''BRIEN" matches "O'BRIEN". Text from the history tab
  // has single apostrophes and passes through unchanged.
  const std::u16string text = Undoubled(p[0]);
  const std::size_t column = p[2] == u"0" ? 0 : 4;
  std::vector<std::u16string> found;
  // A whole-field match ignoring case, not a substring. at() throws for a record shorter than five
  // fields.
  for (const auto& record : state.data.history)
    if (SameText(record.at(column), text)) found.push_back(JoinText(record, FieldSeparator));
  // Emptiness is checked first, so no match gives 1. More matches than historyLimit (50 by
  // default) give 2 with no records. Exactly the limit is still answered.
  if (found.empty()) return {kNotFound, u""};
  if (found.size() > state.data.historyLimit) return {kOverLimit, u""};
  return {0, JoinText(found, RecordSeparator)};
}

std::shared_ptr<PolicyEnquiryStandIn> InstallPolicyEnquiryHandlers(InsurerServer& server,
                                                                   std::shared_ptr<PolicyStore> policies,
                                                                   PolicyEnquiryData data) {
  auto state = std::make_shared<PolicyEnquiryStandIn>();
  // The policies are copied out before the data is moved into the state, since the moved-from data
  // can no longer be read.
  for (const auto& [key, document] : data.policies) policies->PutPolicy(key, document);
  state->data = std::move(data);
  state->policies = std::move(policies);
  // Each lambda holds the shared state, so it lives as long as the server's handlers. The first
  // handler argument is ignored.
  server.SetHandler(u"Cavrel.Policy.ReadByCoverNote", [state](const std::u16string&, const std::u16string& in) {
    return ReadPolicyByCoverNote(*state, in);
  });
  server.SetHandler(u"Cavrel.Policy.ReadEH", [state](const std::u16string&, const std::u16string& in) {
    return ReadEndorsement(*state, in);
  });
  server.SetHandler(u"Cavrel.Policy.FindEH", [state](const std::u16string&, const std::u16string& in) {
    return FindEndorsementHistory(*state, in);
  });
  // A caller reading or changing the returned state's requests or data while handlers run must
  // take its mutex.
  return state;
}

}  // namespace pelmar::peers
