// Delimited texts and date texts as they arrive from the server: fields and items picked, counted,
// rejoined and replaced; date texts read in every form.
#include <cstdint>
#include <string>

#include "client/text/datetext.h"
#include "client/text/delimited.h"
#include "client/text/delimited_record.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"

using namespace pelmar;
using namespace pelmar::client;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test::FuzzInput in(data, size);
  const std::u16string separator = in.Text();
  // Each number is one byte read as signed, so it ranges from -128 to 127 and negative field and
  // item numbers are reached.
  const std::int32_t n = static_cast<std::int8_t>(in.Byte());
  const std::int32_t j = static_cast<std::int8_t>(in.Byte());
  const std::u16string other = in.Text();
  const std::u16string text = in.Text();

  const std::int32_t count = CountFields(text, separator);
  const FoundField found = FindField(text, separator, n);
  // Traps when the reported position falls outside 0 to the text's length.
  if (found.position < 0 || static_cast<std::size_t>(found.position) > text.size()) __builtin_trap();
  (void)GetField(text, separator, n);
  (void)ReplaceSeparator(text, separator, other);
  // Counts with every table separator, the unused reserved one included.
  for (const auto& s : DelimiterTable) (void)CountFields(text, s);
  (void)count;

  CDelimitedString record(text);
  (void)record.GetField(n);
  (void)record.GetField(n, j);
  try {
    // Makes two assignments through one record: item j of field n, then field j of the already
    // changed text. A negative number raises a ComError, which is caught.
    record.Field(n, j) = other;
    record.Field(j) = std::u16string_view(other);
  } catch (const ComError&) {
  }

  const std::string ansi(in.Rest());
  // Kind 6 reaches the unknown-form error; the error for each kind is caught so every kind is
  // tried.
  for (std::uint32_t kind = 0; kind <= 6; ++kind) {
    try {
      (void)FormatDateString(ansi, kind);
    } catch (const ComError&) {
    }
  }
  return 0;
}
