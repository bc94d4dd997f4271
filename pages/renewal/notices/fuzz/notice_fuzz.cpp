// Fuzz target of the notice record as the server sends it: any text, cut or padded to some width,
// either raises a run-time error (9 for a missing position, 13 for a number that is none, 6 for one out
// of range) or gives
// a data row of 146 values with no TAB, CR or LF inside a value, and a benefit block whose
// windscreen texts are never empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pages/renewal/notices/det.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"

using namespace pelmar;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckKnownError(const std::exception& error) {
  const int number = CaughtError(error).Number();
  Check(number == 6 || number == 9 || number == 13);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test::FuzzInput input(data, size);
  const std::size_t width = input.Choose(4);  // as it came, or cut or padded to 143, 144, 145 fields
  BStr record = input.Text();
  if (width > 0) {
    auto fields = renewal::det::SplitRecord(record);
    fields.resize(142 + width);
    record.clear();
    for (std::size_t i = 0; i < fields.size(); ++i) record += (i ? u"\uFFFE" : u"") + fields[i];
  }
  try {
    const BStr row = renewal::det::GetRenNoticeData(record);
    Check(std::count(row.begin(), row.end(), u'\t') == renewal::det::kFileColumnCount);
    Check(row.find_first_of(u"\r\n") == BStr::npos);
    Check(!row.empty() && row.back() == u'\t');
  } catch (const std::exception& error) {
    CheckKnownError(error);
  }
  try {
    BStr lines, currencies, premiums, total, windscreenSI, windscreenPremium;
    renewal::det::GetAddBenText(renewal::det::SplitRecord(record), lines, currencies, premiums, total, windscreenSI,
                                windscreenPremium);
    Check(!windscreenSI.empty() && !windscreenPremium.empty() && !total.empty());
    Check(std::count(lines.begin(), lines.end(), u'\n') >= 3);
  } catch (const std::exception& error) {
    CheckKnownError(error);
  }
  return 0;
}
