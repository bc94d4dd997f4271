#pragma once
// The stand-in's policies and renewal notices. A document is kept with the status its read answers
// and its record in the order of the widest read layout the stand-in knows (the read layout is the
// only name its fields have here); each read is a view of it at the width its pages read, so a page
// family that reads more fields adds them to the record without changing a narrower read.
//   "Cavrel.Policy.Read", "…ReadEx"  number U+FFFB record at kPolicyFieldCount (129) fields; a
//                                    policy of several risks (status 3) answers its risks as they are
//   "Cavrel.Renewal.Read"            number U+FFFB record at kRenewalFieldCount (119) fields
// A document without fields answers an empty record; a number the store does not hold 1 and "", a
// malformed input 98.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

struct FixtureDocument {
  std::int32_t status = 0;
  std::u16string number;               // part 0 of the reply ("" for none)
  std::vector<std::u16string> fields;  // the record; none: an empty part
};

// The cover-note screen reads the first 125 fields; the policy enquiry reads up to field 128.
inline constexpr std::size_t kPolicyFieldCount = 129;
inline constexpr std::size_t kRenewalFieldCount = 119;

// Policies by number, or number U+FFFB option (a risk of a policy of several); renewals by number.
using DocumentMap = std::map<std::u16string, FixtureDocument>;

// The reads over document maps (the store's, or a test's own).
HandlerResult ReadPolicyOf(const DocumentMap& policies, const std::u16string& input, bool extended,
                           std::size_t width = kPolicyFieldCount);
HandlerResult ReadRenewalOf(const DocumentMap& renewals, const std::u16string& input,
                            std::size_t width = kRenewalFieldCount);

// Thread-safe.
class PolicyStore {
 public:
  PolicyStore() = default;
  PolicyStore(DocumentMap policies, DocumentMap renewals);

  void PutPolicy(const std::u16string& key, FixtureDocument document);
  void PutRenewal(const std::u16string& number, FixtureDocument document);
  HandlerResult ReadPolicy(const std::u16string& input, bool extended, std::size_t width = kPolicyFieldCount) const;
  HandlerResult ReadRenewal(const std::u16string& input, std::size_t width = kRenewalFieldCount) const;

 private:
  mutable std::mutex mutex_;
  DocumentMap policies_, renewals_;
};

}  // namespace pelmar::peers
