// Costs of the delimited-text helpers on answers of realistic size: a result of n records of 20
// fields, taken apart record by record and field by field as the client services do it.
#include <benchmark/benchmark.h>

#include <string>

#include "client/text/delimited.h"
#include "client/text/delimited_record.h"

namespace {

using namespace pelmar::client;

std::u16string MakeAnswer(int records) {
  std::u16string text;
  for (int r = 0; r < records; ++r) {
    if (r > 0) text += RecordSeparator;
    for (int f = 0; f < 20; ++f) {
      if (f > 0) text += FieldSeparator;
      text += u"value" + std::u16string(1, static_cast<char16_t>(u'A' + f % 26));
    }
  }
  return text;
}

// Every record through GetField by number: quadratic in the number of records.
void BM_GetFieldEveryRecord(benchmark::State& state) {
  const std::u16string answer = MakeAnswer(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::int32_t count = CountFields(answer, RecordSeparator);
    std::size_t total = 0;
    for (std::int32_t r = 0; r < count; ++r) total += GetField(answer, RecordSeparator, r).size();
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetFieldEveryRecord)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

void BM_ReplaceSeparator(benchmark::State& state) {
  const std::u16string answer = MakeAnswer(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceSeparator(answer, FieldSeparator, u"\t"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer.size() * 2));
}
BENCHMARK(BM_ReplaceSeparator)->Range(16, 4096);

// One record's fields read, then each replaced through a fresh reference.
void BM_RecordReadAndRebuild(benchmark::State& state) {
  const std::u16string record = MakeAnswer(1);
  for (auto _ : state) {
    CDelimitedString text(record);
    for (std::int32_t f = 0; f < 20; ++f) text.Field(f) = text.GetField(f) + u"x";
    benchmark::DoNotOptimize(text.GetText());
  }
}
BENCHMARK(BM_RecordReadAndRebuild);

}  // namespace

BENCHMARK_MAIN();
