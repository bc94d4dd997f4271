// The stand-in's policy enquiry operations over any request text: a policy by cover note, an
// endorsement, the endorsement history.
#include <cstddef>
#include <cstdint>

#include "peers/insurer/enquiry/policy_enquiry_handlers.h"
#include "platform/testsupport/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  test::FuzzInput in(data, size);
  static auto state = [] {
    auto s = std::make_shared<peers::PolicyEnquiryStandIn>();
    s->data = peers::FixturePolicyEnquiryData();
    s->policies = std::make_shared<peers::PolicyStore>();
    for (const auto& [key, document] : s->data.policies) s->policies->PutPolicy(key, document);
    return s;
  }();
  const std::size_t which = in.Choose(3);
  const std::u16string request = in.Text();
  switch (which) {
    case 0: peers::ReadPolicyByCoverNote(*state, request); break;
    case 1: peers::ReadEndorsement(*state, request); break;
    default: peers::FindEndorsementHistory(*state, request); break;
  }
  state->requests.clear();
  return 0;
}
