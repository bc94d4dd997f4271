// Fuzz target: the requests the stand-in's code-table operations read. Byte 0 chooses the
// operation and the table; the rest is the input, with the bytes 0xFB to 0xFF standing for the
// separators U+FFFB to U+FFFF so the seeds can write whole requests. Every request is answered or
// refused, never crashes, and a table keeps only records of its width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "peers/insurer/stores/code_table_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar::peers;
  static auto holder = std::make_unique<CodeTableStore>();
  if (size == 0) return 0;
  CodeTableStore& store = *holder;
  const auto& rules = store.Rules();
  const CodeTableRule& rule = rules[(data[0] >> 2) % rules.size()];
  auto operation = static_cast<CodeTableOperation>(data[0] & 3);
  std::u16string input;
  for (std::size_t i = 1; i < size; ++i)
    input.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  HandlerResult result = store.Run(operation, rule.table, input);
  if (result.error == 0 && operation == CodeTableOperation::Write) {
    std::u16string code = input.substr(0, input.find(u'\uFFFB'));
    auto record = store.Record(rule.table, code);
    if (!record || record->size() != rule.width) std::abort();
  }
  if (store.Count(rule.table) > 256) holder = std::make_unique<CodeTableStore>();
  return 0;
}
