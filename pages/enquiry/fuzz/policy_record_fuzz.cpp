// Fuzz target: a policy record as the server answers a policy read is parsed into the policy data
// without crashing, or refused with error 9 when it is shorter than the parser reads; the texts of
// the result tables (dates and amounts of any field) are formatted or refused with error 13.
// The input: one byte of flags (keep as history base, read by cover-note number), then the record
// as two bytes a character, so every separator (U+FFFB to U+FFFF) can occur.
#include <cstddef>
#include <cstdint>

#include "pages/enquiry/mod_enquiry.h"
#include "pages/enquiry/result_table.h"
#include "platform/automation/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  std::u16string answer;
  for (std::size_t i = 1; i + 1 < size; i += 2) answer.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  std::vector<BStr> record = SplitText(answer, u"\uFFFE");

  enquiry::EnquiryState state;
  state.PolicyEnquiry.ReadByCoverNote = (flags & 2) != 0;
  state.PolicyEnquiry.StateList = {u"10\uFFFESELANGOR"};
  enquiry::modEnquiry::ClearPolicyData(state);
  try {
    enquiry::modEnquiry::ParsePolicyRecord(state, record, (flags & 1) != 0);
  } catch (const ComError& e) {
    if (e.Number() != 9) throw;
  }
  for (const auto& field : record) {
    (void)enquiry::EnquiryDateText(field);
    try {
      (void)enquiry::EnquiryAmountText(field);
    } catch (const ComError& e) {
      if (e.Number() != 13) throw;
    }
  }
  return 0;
}
