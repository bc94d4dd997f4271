/*
 * Reads policies and renewal notices from maps of documents keyed by number, and replies with the
 * number, U+FFFB, then the record's fields. The free functions do the lookup over any map.
 * PolicyStore holds its two maps under one mutex and calls those functions while holding it. Input
 * is split on U+FFFB and must have an exact part count before any lookup.
 */
#include "peers/insurer/stores/policy_store.h"

#include "client/text/delimited.h"
#include "peers/insurer/stores/record_view.h"

namespace pelmar::peers {
namespace {

using client::FieldSeparator;
using client::ParamSeparator;

constexpr std::int32_t kRecordNotFound = 1;
constexpr std::int32_t kMalformed = 98;

// Number U+FFFB the record: at the width when the document has a record; the risks of a policy of
// several (status 3) and an empty record as they are.
HandlerResult NumberAndRecord(const FixtureDocument& d, std::size_t width, bool risks) {
  // An empty record stays empty and risks stay as stored; any other record is cut or padded. For
  // example, a 5-field renewal read at 119 gains 114 empty fields.
  std::vector<std::u16string> fields = d.fields.empty() || risks ? d.fields : AtWidth(d.fields, width);
  return {d.status, d.number + std::u16string(ParamSeparator) + JoinText(fields, FieldSeparator)};
}

}  // namespace

HandlerResult ReadPolicyOf(const DocumentMap& policies, const std::u16string& input, bool extended, std::size_t width) {
  const auto p = SplitText(input, ParamSeparator);
  // A wrong part count answers 98 before any lookup; an extended read takes 4 parts, a plain one
  // 3.
  if (p.size() != (extended ? 4u : 3u)) return {kMalformed, u""};
  // An extended read tries the key "number U+FFFB option" first, then falls back to the number
  // alone.
  auto it = extended ? policies.find(p[0] + std::u16string(ParamSeparator) + p[1]) : policies.end();
  if (it == policies.end()) it = policies.find(p[0]);
  if (it == policies.end()) return {kRecordNotFound, u""};
  // Status 3 marks a policy of several risks, whose fields are its risks and are never resized.
  return NumberAndRecord(it->second, width, it->second.status == 3);
}

HandlerResult ReadRenewalOf(const DocumentMap& renewals, const std::u16string& input, std::size_t width) {
  const auto p = SplitText(input, ParamSeparator);
  if (p.size() != 3) return {kMalformed, u""};
  auto it = renewals.find(p[0]);
  if (it == renewals.end()) return {kRecordNotFound, u""};
  return NumberAndRecord(it->second, width, false);
}

PolicyStore::PolicyStore(DocumentMap policies, DocumentMap renewals)
    : policies_(std::move(policies)), renewals_(std::move(renewals)) {}

void PolicyStore::PutPolicy(const std::u16string& key, FixtureDocument document) {
  std::lock_guard lock(mutex_);
  policies_[key] = std::move(document);
}

void PolicyStore::PutRenewal(const std::u16string& number, FixtureDocument document) {
  std::lock_guard lock(mutex_);
  renewals_[number] = std::move(document);
}

HandlerResult PolicyStore::ReadPolicy(const std::u16string& input, bool extended, std::size_t width) const {
  std::lock_guard lock(mutex_);
  return ReadPolicyOf(policies_, input, extended, width);
}

HandlerResult PolicyStore::ReadRenewal(const std::u16string& input, std::size_t width) const {
  std::lock_guard lock(mutex_);
  return ReadRenewalOf(renewals_, input, width);
}

}  // namespace pelmar::peers
