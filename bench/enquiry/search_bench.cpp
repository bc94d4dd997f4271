// The search page under a 500-record renewal answer: from the click on Search to "Done" through
// ENQMain on its page file (the server's answer replayed by an in-process remote-call class, the
// pending events let run before each row), against the same 500 rows added straight through
// Enquiry.Add on a table built as the page builds it. After one untimed round of each, each round
// times both sides, the one and then the other first in turn. The last lines state the ratio and
// the target (the page within 1.5 times the bare adds); the exit code is 1 when it is missed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "client/proxy/client_proxy.h"
#include "frontend/frontend.h"
#include "pages/enquiry/component.h"
#include "pages/enquiry/result_table.h"
#include "pages/enquiry/search/enq_main.h"
#include "pages/enquiry/search/search_classes.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/dom/user_input.h"
#include "platform/registry/store.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;
using Clock = std::chrono::steady_clock;

const int kRows = bench::Size(500, 50);
const int kRounds = bench::Rounds(5);
constexpr double kTarget = 1.5;

BStr g_answer;

// The server's answers replayed: the renewal search gives the recorded answer, the rest nothing.
class ReplayProxy : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string&, std::u16string& result) override {
    if (appId == u"Cavrel.Renewal.Find") result = g_answer;
    return 0;
  }
};

struct RowValues {
  BStr policy, name, eff, exp, vehicle;
};

std::vector<RowValues> Values() {
  std::vector<RowValues> rows;
  for (int i = 0; i < kRows; ++i)
    rows.push_back({u"VPR" + ToText(100000 + i), u"TAN AH KOW " + ToText(i), u"2024-01-01", u"2024-12-31",
                    u"WXY" + ToText(i)});
  return rows;
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Times {
  double page = 0, bare = 0;
};
Times g_times;

void TimePage(frontend::FrontEnd& fe, Times& t) {
  fe.Cookies().Set(u"Enquiry", u"0");
  fe.Show(u"ENQMain.htm");
  fe.Settle();
  auto doc = fe.MainDocument();
  doc->GetElementById(u"txtSearch")->SetValue(u"TAN");
  auto link = doc->GetElementById(u"lnkSearch");
  const auto start = Clock::now();
  dom::user::Click(link);
  t.page += Seconds(start);
  auto page = std::dynamic_pointer_cast<enquiry::ENQMain>(fe.CurrentPageClass());
  if (!page || page->g_RecCount != kRows || fe.MainWindow()->Status() != u"Done") {
    std::fprintf(stderr, "the search page drew %d rows\n", page ? page->g_RecCount : -1);
    std::exit(2);
  }
}

void TimeBare(frontend::FrontEnd& fe, const std::vector<RowValues>& rows, Times& t) {
  fe.Show(u"Bare.htm");
  auto cx = std::make_shared<enquiry::EnquiryComponent>(fe.MainWindow());
  cx->Shared().EnquiryMode = 0;
  auto doc = fe.MainDocument();
  enquiry::Enquiry table(*cx);
  auto eec = doc->GetElementById(u"esExecuteCommand");
  table.BuildUIHeader(eec, doc->GetElementById(u"divEnquiryHeader"));
  table.BuildUI(eec, doc->GetElementById(u"divEnquiry"), fe.MainWindow());
  const auto start = Clock::now();
  for (const auto& r : rows)
    table.Add(r.policy, r.name, r.vehicle, enquiry::EnquiryDateText(r.eff), enquiry::EnquiryDateText(r.exp), u"");
  t.bare += Seconds(start);
}

void Measure(benchmark::State& state) {
  const auto rows = Values();
  std::vector<BStr> records;
  for (const auto& r : rows)
    records.push_back(r.policy + u"\uFFFE" + r.name + u"\uFFFE" + r.eff + u"\uFFFE" + r.exp + u"\uFFFE" + r.vehicle);
  g_answer = JoinText(records, u"\uFFFF");
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"enquiry");
  fe.AddPage(u"Bare.htm",
             u"<html><body><span id=esExecuteCommand style=\"display:none\"></span>"
             u"<div id=divEnquiryHeader></div><div id=divEnquiry></div></body></html>");
  for (auto _ : state) {
    // One untimed round of each side first, as the result-table bench does: the process's first
    // 500 rows pay for a growing heap and cold code, whichever side draws them.
    Times warm;
    TimePage(fe, warm);
    TimeBare(fe, rows, warm);
    Times t;
    for (int round = 0; round < kRounds; ++round) {
      if (round % 2 == 0) {
        TimePage(fe, t);
        TimeBare(fe, rows, t);
      } else {
        TimeBare(fe, rows, t);
        TimePage(fe, t);
      }
    }
    state.SetIterationTime(t.page / kRounds);
    g_times = t;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The session of a logged-in agent.
  bench::PrepareWorkstation("enquiry_search", {u"agent01", u"AG001", u"A"});
  ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
  ClassInfo proxy;
  proxy.clsid = client::CLSID_ClientProxy;
  proxy.progId = BStr(client::kClientProxyProgId);
  proxy.create = [] { return std::make_shared<ReplayProxy>(); };
  ClassRegistry::Instance().Register(proxy);
  for (const ClassInfo& info : enquiry::SearchPageClassInfos()) ClassRegistry::Instance().Register(info);
  // The installation's local-table switch.
  auto reg = toolkit::CreateRegistryComponent();
  reg->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Use Local Table", u"0");
  auto ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  benchmark::RegisterBenchmark("enquiry/search_page_500_renewals_click_to_done", Measure)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& box : ui->Transcript()) std::fprintf(stderr, "box: %s\n", ToUtf8(box.text).c_str());
  if (g_times.bare <= 0) {
    std::printf("ratio: not measured\n");
    return 2;
  }
  const double ratio = g_times.page / g_times.bare;
  std::printf("search page, click to Done: %.1f ms a round; the same rows through Enquiry.Add: %.1f ms\n",
              g_times.page * 1000 / kRounds, g_times.bare * 1000 / kRounds);
  std::printf("ratio %.2f (target <= %.1f): %s\n", ratio, kTarget, bench::Judged(ratio <= kTarget));
  return bench::ExitCode(true, ratio <= kTarget);
}
