// Texts and numbers typed into pages reach the legacy conversions: dates (CDate, IsDate, Format
// with date patterns, the variant's date conversion), numbers (IsNumeric, CDbl, CLng, CCur, Format).
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/testsupport/fuzz_input.h"

using namespace pelmar;

namespace {

const char16_t* const kPatterns[] = {u"dd/mm/yyyy", u"d-mmm-yyyy hh:nn:ss AM/PM", u"General Date", u"Long Date",
                                     u"#,##0.00", u"0.0000", u"Currency", u"yyyymmdd", u"", u"ww/q/y"};

// Every conversion of one value; the runtime's own errors are what a page sees, nothing else.
void Convert(const Variant& v, std::u16string_view pattern) {
  auto attempt = [](auto&& f) {
    try {
      f();
    } catch (const ComError&) {
    }
  };
  attempt([&] { (void)vb::IsDate(v); });
  attempt([&] { (void)vb::IsNumeric(v); });
  attempt([&] { (void)vb::CDate(v); });
  attempt([&] { (void)v.ToDate(); });
  attempt([&] { (void)vb::CStr(Variant::Date(vb::CDate(v))); });
  attempt([&] { (void)vb::CDbl(v); });
  attempt([&] { (void)vb::CLng(v); });
  attempt([&] { (void)vb::CInt(v); });
  attempt([&] { (void)vb::CCur(v); });
  attempt([&] { (void)vb::CBool(v); });
  attempt([&] { (void)vb::Format(v, pattern); });
  attempt([&] { (void)vb::FormatNumber(v, 2); });
  attempt([&] { (void)v.ToDisplayText(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test::FuzzInput in(data, size);
  const std::u16string_view pattern = kPatterns[in.Choose(std::size(kPatterns))];
  switch (in.Choose(3)) {
    case 0:
      Convert(Variant(in.Text()), pattern);
      break;
    case 1: {
      // A date value from its eight bytes, as a variant of the date kind and as a number.
      double d = 0;
      const std::string_view bytes = in.Rest();
      std::memcpy(&d, bytes.data(), std::min(bytes.size(), sizeof d));
      Convert(Variant::Date(d), pattern);
      Convert(Variant(d), pattern);
      try {
        (void)vb::DateAdd(u"d", 1, d);
        (void)vb::DateDiff(u"m", d, 0);
        (void)vb::Year(d);
        (void)vb::Weekday(d);
        (void)vb::DateText(d);
      } catch (const ComError&) {
      }
      break;
    }
    default: {
      const std::u16string text = in.Text();
      double out = 0;
      (void)vb::TryParseNumber(text, out);
      (void)vb::TryParseDate(text, out);
      (void)vb::Val(text);
      Convert(Variant(text), in.Text());
      break;
    }
  }
  return 0;
}
