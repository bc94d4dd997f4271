// Fuzz target: a read answer, whatever its fields, becomes a quotation record or raises the read's
// error (a missing field); a record read has one item per cover in each of the six lists and one
// user-premium flag per cover, and its data string has 84 fields.
#include <cstddef>
#include <cstdint>

#include "pages/quotation/quotation_record.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  using namespace pelmar::quotation;
  test::FuzzInput in(data, size);
  const std::u16string number = in.Text();
  const std::u16string answer = in.Text();
  const auto fields = toolkit::modStdFunc::Split(answer, toolkit::modStdFunc::FieldSeparator());
  std::vector<bool> flags;
  QuotationRecord r;
  try {
    r = ReadQuotationData(fields, number, flags);
  } catch (const ComError&) {
    return 0;
  }
  const std::size_t n = r.ExtCodes.size();
  if (n == 0 || flags.size() != n) __builtin_trap();
  for (const TextList* l : {&r.ExtMethods, &r.ExtSumsInsured, &r.ExtPercentages, &r.ExtPremiums, &r.ExtMinPremiums})
    if (l->size() < n) __builtin_trap();
  try {
    const BStr text = BuildQuotationData(r);
    if (toolkit::modStdFunc::Split(text, toolkit::modStdFunc::FieldSeparator()).size() !=
        static_cast<std::size_t>(kQuotationDataFieldCount))
      __builtin_trap();
  } catch (const ComError&) {
  }
  return 0;
}
