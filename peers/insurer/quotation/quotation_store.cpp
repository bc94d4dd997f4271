#include "peers/insurer/quotation/quotation_store.h"

#include <map>

#include "client/text/delimited.h"
#include "peers/insurer/stores/record_view.h"

namespace pelmar::peers {
namespace {

constexpr std::int32_t kRecordNotFound = 1;
constexpr std::int32_t kMalformed = 98;

std::vector<std::u16string> Fields(const std::map<int, std::u16string>& given) {
  std::vector<std::u16string> fields(kQuotationFieldCount);
  for (const auto& [i, value] : given) fields.at(static_cast<std::size_t>(i)) = value;
  return fields;
}

// A quotation of a private car: name 1, vehicle 2, insured type 4, class 5, scope 6, period 7 and 8,
// the chemical-goods flag 18, use 59, address 65 to 68.
std::vector<std::u16string> PrivateCar(const std::u16string& proposalKey) {
  return Fields({{1, u"LEE CHONG WEI"}, {2, u"WQT 88"}, {3, proposalKey}, {4, u"P"}, {5, u"P01"}, {6, u"CO"},
                 {7, u"15-Dec-2026"}, {8, u"14-Dec-2027"}, {18, u"0"}, {59, u"PU"},
                 {65, u"7, Jalan Ampang\r\nKuala Lumpur"}, {66, u"50450"}, {67, u"Kuala Lumpur"}, {68, u"KUL"}});
}

}  // namespace

const DocumentMap& FixtureQuotations() {
  static const DocumentMap quotations = {
      {u"A0001/Q0001", {0, u"", PrivateCar(u"")}},
      {u"A0001/Q0002", {2, u"", PrivateCar(u"A0001/P0001")}},
  };
  return quotations;
}

QuotationStore::QuotationStore(DocumentMap quotations) : quotations_(std::move(quotations)) {}

void QuotationStore::Put(const std::u16string& key, FixtureDocument document) {
  std::lock_guard lock(mutex_);
  quotations_[key] = std::move(document);
}

HandlerResult QuotationStore::Read(const std::u16string& input) const {
  const auto p = SplitText(input, client::ParamSeparator);
  if (p.size() != 3) return {kMalformed, u""};
  std::lock_guard lock(mutex_);
  auto it = quotations_.find(p[0]);
  if (it == quotations_.end()) return {kRecordNotFound, u""};
  const FixtureDocument& d = it->second;
  return {d.status, JoinText(AtWidth(d.fields, kQuotationFieldCount), client::FieldSeparator)};
}

Handler QuotationReadHandler(std::shared_ptr<QuotationStore> store, SessionAgentOf users) {
  return [store, users](const std::u16string& userId, const std::u16string& in) -> HandlerResult {
    const auto p = SplitText(in, client::ParamSeparator);
    if (p.size() == 3 && !MayReadDocumentOf(users(userId), p[0])) return {kRecordNotFound, u""};
    return store->Read(in);
  };
}

void InstallQuotationReadHandler(InsurerServer& server, std::shared_ptr<QuotationStore> store, SessionAgentOf users) {
  server.SetHandler(u"Cavrel.Quotation.Read", QuotationReadHandler(std::move(store), std::move(users)));
}

}  // namespace pelmar::peers
