// Fuzz target: whatever the server answers to a premium calculation is stored into the entry or
// raises a ComError (a missing item, an amount that is no number), never crashes. The input is
// the answer as two bytes a character, so every separator (U+FFFB to U+FFFF) can occur.
#include <cstddef>
#include <cstdint>

#include "pages/covernote/premium_calc.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/ui/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  static auto ui = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scoped{ui};
  static auto runtime = dom::Runtime::Create();
  static auto window = runtime->CreateWindow();
  std::u16string answer;
  for (std::size_t i = 0; i + 1 < size; i += 2) answer.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  std::vector<BStr> parts = toolkit::modStdFunc::Split(answer, toolkit::modStdFunc::ParamSeparator());
  BStr first = parts.empty() ? BStr() : parts[0];
  BStr second = parts.size() > 1 ? parts[1] : BStr();

  covernote::CoverNoteComponent cx;
  auto& r = cx.Entry().Record;
  r.ExtCodes = {u"WS", u"PA"};
  r.ExtPremiums = {u"0", u"0"};
  r.ExtSumInsureds = {u"1000", u""};
  r.NoOfClaims = u"0";
  covernote::premium_calc::CalcPages pages{*window, nullptr};
  auto attempt = [](auto&& f) {
    try {
      f();
    } catch (const ComError&) {
    }
  };
  attempt([&] { covernote::premium_calc::ApplyTariffResult(cx, pages, answer); });
  attempt([&] { covernote::premium_calc::ApplyEndorsementResult(cx, pages, first, second); });
  attempt([&] { covernote::premium_calc::ApplyRatedResult(cx, pages, answer); });
  attempt([&] { covernote::premium_calc::ApplyRatedEndorsementResult(cx, pages, first, second); });
  ui->ClearTranscript();
  return 0;
}
