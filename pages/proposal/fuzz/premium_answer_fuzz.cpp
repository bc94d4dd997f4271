// Fuzz target: the server's answer to a tariff or rated calculation, whatever its items, is copied
// into a record of any number of extended covers or raises an error the calculation shows (a
// missing item, an amount that is no number, a cover premium without its cover), never a crash;
// the extended-cover lists keep their length.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pages/proposal/premium_calc.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto ui = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scoped{ui};
  static dom::RuntimePtr runtime = dom::Runtime::Create();
  static dom::WindowPtr frame = runtime->CreateWindow();
  test::FuzzInput in(data, size);
  const bool rated = in.Choose(2) == 1;
  const std::size_t covers = in.Choose(4);
  proposal::ProposalComponent cx;
  cx.State.ProposalCategory = static_cast<std::int32_t>(in.Choose(3));
  cx.State.UserExcess = in.Choose(2) == 1;
  proposal::ProposalRecord& r = cx.Record;
  r.ExtCodes.assign(covers ? covers : 1, BStr());
  r.ExtPremiums = r.ExtSumsInsured = r.ExtCodes;
  for (auto& sum : r.ExtSumsInsured) sum = in.Text();
  const BStr answer = in.Text();
  try {
    if (rated)
      proposal::premium_calc::ApplyRatedPremiumResult(cx, *frame, answer);
    else
      proposal::premium_calc::ApplyTariffPremiumResult(cx, *frame, answer);
  } catch (const ComError&) {
  }
  Check(r.ExtPremiums.size() == r.ExtCodes.size());
  return 0;
}
