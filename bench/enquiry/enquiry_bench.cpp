// The endorsement-history result table under a page of results: 1,000 rows added through AddEH
// and the table then sorted by Premium, against the same cells written through the bare page
// layer (insertRow, insertCell, innerText) and that bare table rebuilt once. Each round times
// both sides, the one and then the other first in turn. The last lines state the ratios and the
// targets (adding within 2 times the bare writes, a sort within 2 times one bare rebuild); the
// exit code is 1 when one is missed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "frontend/frontend.h"
#include "pages/enquiry/component.h"
#include "pages/enquiry/result_table.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/registry/store.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;
using Clock = std::chrono::steady_clock;

const int kRows = bench::Size(1000, 100);
const int kRounds = bench::Rounds(5);
// One target serves both ratios: AddEH against the bare writes, and the sort against one bare
// rebuild.
constexpr double kTarget = 2.0;

constexpr char16_t kPage[] =
    u"<html><body><span id=esExecuteCommand style=\"display:none\"></span>"
    u"<div id=divEnquiryHeader></div><div id=divEnquiry></div><div id=divBare></div></body></html>";

struct RowValues {
  BStr policy, vehicle, eff, exp, premium, current, risk, trans;
};

std::vector<RowValues> Values() {
  std::vector<RowValues> rows;
  for (int i = 0; i < kRows; ++i) {
    // 7919 is prime and shares no factor with 1000 or 100, so i to k is a permutation and each
    // premium from 100 to 99+kRows appears once, in scrambled order. With 1000 rows, i=1 gives
    // 1019.00 and i=2 gives 938.00 (15838 mod 1000 = 838).
    const int k = (i * 7919) % kRows;  // premiums out of order
    rows.push_back({u"POL-" + ToText(i), u"WXY" + ToText(i), u"01/03/2024", u"28/02/2025",
                    ToText(100 + k) + u".00", u"0", ToText(i + 1), u"15/03/2024"});
  }
  return rows;
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Sums over every timed round; main divides by kRounds to get the per-round figures.
struct Times {
  double add = 0, sort = 0, bareWrite = 0, bareRebuild = 0;
};

// Each call builds a fresh component and table, so no rows or state carry over from the previous
// round.
void TimeTable(frontend::FrontEnd& fe, const std::vector<RowValues>& rows, Times& t) {
  auto cx = std::make_shared<enquiry::EnquiryComponent>(fe.MainWindow());
  cx->Shared().EnquiryMode = 6;
  auto doc = fe.MainDocument();
  enquiry::Enquiry table(*cx);
  auto eec = doc->GetElementById(u"esExecuteCommand");
  table.BuildUIHeaderForEH(eec, doc->GetElementById(u"divEnquiryHeader"));
  // divEnquiry is emptied before BuildUI, so the earlier round's table is not left in the page
  // while this one is built.
  doc->GetElementById(u"divEnquiry")->SetInnerText(u"");
  table.BuildUI(eec, doc->GetElementById(u"divEnquiry"), fe.MainWindow());
  auto start = Clock::now();
  for (const auto& r : rows) table.AddEH(r.policy, r.vehicle, r.eff, r.exp, r.premium, r.current, r.risk, r.trans);
  t.add += Seconds(start);
  // A wrong row count is only reported; the round's times still count.
  if (table.RowCountValue() != kRows) std::fprintf(stderr, "rows added: %d\n", table.RowCountValue());
  start = Clock::now();
  // The sort runs the way the page starts it: a command text in the hidden esExecuteCommand span,
  // then a click. The timed span covers the dispatch and the whole sort.
  eec->SetInnerText(u"Premium_onClicked{#+#}ttlPremium{#,#}0");
  eec->Click();
  t.sort += Seconds(start);
}

void WriteBare(const dom::ElementPtr& table, const std::vector<RowValues>& rows) {
  for (const auto& r : rows) {
    auto row = table->InsertRow(-1);
    // Eight cells per row hold the same eight values AddEH receives, written in this order.
    for (const BStr* text : {&r.policy, &r.risk, &r.trans, &r.vehicle, &r.eff, &r.exp, &r.premium, &r.current}) {
      row->InsertCell(-1)->SetInnerText(*text);
    }
  }
}

void TimeBare(frontend::FrontEnd& fe, const std::vector<RowValues>& rows, Times& t) {
  auto doc = fe.MainDocument();
  auto container = doc->GetElementById(u"divBare");
  // The container is emptied and a new TABLE made on each call, so rows never pile up across
  // rounds.
  container->SetInnerText(u"");
  auto table = doc->CreateElement(u"TABLE");
  container->AppendChild(table);
  auto start = Clock::now();
  WriteBare(table, rows);
  t.bareWrite += Seconds(start);
  // The rebuild deletes every row and writes them all again. It is the baseline for the sort,
  // which likewise rewrites every row.
  start = Clock::now();
  // DeleteRow(-1) removes the last row; kRows calls empty the table filled just above.
  for (int i = 0; i < kRows; ++i) table->DeleteRow(-1);
  WriteBare(table, rows);
  t.bareRebuild += Seconds(start);
}

// Global so main can read the totals after the benchmark library has run Measure.
Times g_times;

void Measure(benchmark::State& state) {
  for (auto _ : state) {
    frontend::FrontEnd fe;
    fe.AddPage(u"ENQBench.htm", kPage);
    fe.Show(u"ENQBench.htm");
    const auto rows = Values();
    // The warm-up round goes into its own Times, which is thrown away, so cold code and heap
    // growth stay out of g_times.
    Times warm;
    TimeTable(fe, rows, warm);
    TimeBare(fe, rows, warm);
    for (int round = 0; round < kRounds; ++round) {
      // Even rounds put the table first and odd rounds the bare side first. With 5 rounds, the
      // table leads three times.
      if (round % 2 == 0) {
        TimeTable(fe, rows, g_times);
        TimeBare(fe, rows, g_times);
      } else {
        TimeBare(fe, rows, g_times);
        TimeTable(fe, rows, g_times);
      }
    }
    state.SetIterationTime(g_times.add + g_times.sort + g_times.bareWrite + g_times.bareRebuild);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The session values a logged-in user has (the header reads the agent type).
  bench::PrepareWorkstation("enquiry");
  ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
  auto ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  benchmark::RegisterBenchmark("enquiry/history_table_1000_rows_add_and_sort", Measure)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& box : ui->Transcript()) std::fprintf(stderr, "box: %s\n", ToUtf8(box.text).c_str());
  // This guards the divisions below when nothing was measured, for example when the benchmark was
  // filtered out.
  if (g_times.bareWrite <= 0 || g_times.bareRebuild <= 0) {
    std::printf("ratio: not measured\n");
    return 1;
  }
  // Both ratios are ratios of totals over all rounds. For example, add 0.9 s against bareWrite 0.5
  // s gives 1.8, which is within 2.
  const double addRatio = g_times.add / g_times.bareWrite;
  const double sortRatio = g_times.sort / g_times.bareRebuild;
  const bool addMet = addRatio <= kTarget;
  const bool sortMet = sortRatio <= kTarget;
  std::printf("adding: ratio %.2f (AddEH %.1f ms, bare writes %.1f ms a round of %d rows); target: within %.1f times: %s\n",
              addRatio, 1000 * g_times.add / kRounds, 1000 * g_times.bareWrite / kRounds, kRows, kTarget,
              bench::Judged(addMet));
  std::printf("sorting: ratio %.2f (sort by Premium %.1f ms, one bare rebuild %.1f ms); target: within %.1f times: %s\n",
              sortRatio, 1000 * g_times.sort / kRounds, 1000 * g_times.bareRebuild / kRounds, kTarget,
              bench::Judged(sortMet));
  return bench::ExitCode(true, addMet && sortMet);
}
