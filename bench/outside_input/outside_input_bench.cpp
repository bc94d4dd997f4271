// Costs that outside input decides, which must grow with the input's length and no faster:
// markup with many unclosed elements (parsed as a page and as innerHTML), and registry files with
// deep keys of long names (imported and exported); beside them the registry read every page makes.
#include <benchmark/benchmark.h>

#include "bench/bench_rounds.h"
#include "platform/dom/dom.h"
#include "platform/registry/regfile.h"
#include "platform/registry/store.h"

namespace {

using namespace pelmar;

std::u16string UnclosedDivs(int n) {
  std::u16string html;
  for (int i = 0; i < n; ++i) html += u"<div>";
  return html + u"x";
}

void ParseUnclosedElements(benchmark::State& state) {
  const std::u16string html = UnclosedDivs(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(dom::Document::Parse(html));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ParseUnclosedElements)->Arg(1000)->Arg(pelmar::bench::Size(5000, 2000))->Arg(pelmar::bench::Size(20000, 3000))->Complexity()->Unit(benchmark::kMillisecond);

void InnerHtmlOfUnclosedElements(benchmark::State& state) {
  const std::u16string html = UnclosedDivs(static_cast<int>(state.range(0)));
  auto doc = dom::Document::Parse(u"<body><div id=d></div></body>");
  auto d = doc->GetElementById(u"d");
  for (auto _ : state) {
    d->SetInnerHTML(html);
    benchmark::DoNotOptimize(d->InnerHTML());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(InnerHtmlOfUnclosedElements)->Arg(1000)->Arg(pelmar::bench::Size(5000, 2000))->Complexity()->Unit(benchmark::kMillisecond);

// A .reg file with one key of the given depth, every name 255 characters long.
std::u16string DeepKeyFile(int depth) {
  std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE";
  for (int i = 0; i < depth; ++i) text += u"\\" + std::u16string(255, static_cast<char16_t>(u'a' + i % 26));
  return text + u"]\r\n\"v\"=\"x\"\r\n";
}

void ImportDeepKey(benchmark::State& state) {
  const std::u16string text = DeepKeyFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto store = registry::Store::InMemory();
    if (!registry::ImportRegText(*store, text).ok) state.SkipWithError("refused");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ImportDeepKey)->Arg(64)->Arg(pelmar::bench::Size(256, 96))->Arg(pelmar::bench::Size(512, 128))->Complexity()->Unit(benchmark::kMillisecond);

void ExportDeepKey(benchmark::State& state) {
  auto store = registry::Store::InMemory();
  registry::ImportRegText(*store, DeepKeyFile(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(registry::ExportRegText(*store, registry::Root::LocalMachine, u""));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ExportDeepKey)->Arg(pelmar::bench::Size(64, 32))->Arg(pelmar::bench::Size(512, 64))->Complexity()->Unit(benchmark::kMillisecond);

// The read every page makes: one text value six levels down.
void ReadSessionValue(benchmark::State& state) {
  auto store = registry::Store::InMemory();
  const std::u16string key = u"Software\\Torvane\\Ulvo\\Pelmar\\UserId\\Session";
  store->CreateKey(registry::Root::LocalMachine, key);
  store->SetString(registry::Root::LocalMachine, key, u"_CurrentUserID", u"agent01");
  std::u16string text;
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString(registry::Root::LocalMachine, key, u"_CurrentUserID", &text));
}
BENCHMARK(ReadSessionValue);

}  // namespace

BENCHMARK_MAIN();
