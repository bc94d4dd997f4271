// A print run of 50 renewal notices through clsRenNotice.PrintRenewalNotice (the notice statement
// answered by the insurer stand-in's handler in-process, each preview rendered to PDF and closed)
// against the bare rendering of the same 50 notices' layouts to PDF from data files prepared
// beforehand. Both in one run, in rounds, each side first in turn. Target: within 1.3 times. The
// last line states the ratio and the target; the exit code is 1 when it is missed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "pages/renewal/notices/cls_ren_notice.h"
#include "pages/renewal/notices/det.h"
#include "pages/renewal/notices/notice_choice.h"
#include "pages/renewal/notices/notice_forms.h"
#include "peers/insurer/renewal/notice_handlers.h"
#include "platform/automation/ustring.h"
#include "platform/files/machine.h"
#include "platform/registry/machine_setup.h"
#include "platform/registry/store.h"
#include "platform/report/report.h"
#include "platform/report/report_files.h"
#include "services/common_functions/tests/service_fixture.h"

namespace {

using namespace pelmar;

const int kNotices = bench::Size(50, 10);
const int kRounds = bench::Rounds(4);
constexpr double kTarget = 1.3;

services::testing::ScriptedServer g_server;
std::shared_ptr<peers::RenewalNoticeState> g_state = std::make_shared<peers::RenewalNoticeState>();
std::u16string g_selection;
struct Prepared {
  std::u16string file;
  renewal::NoticeFormKind kind;
};
std::vector<Prepared> g_prepared;
double g_systemSeconds = 0;
double g_bareSeconds = 0;

void Prepare() {
  bench::PrepareWorkstation("renewal");
  registry::SetUpMachine(std::filesystem::path(PELMAR_SOURCE_DIR) / "install" / "pelmar.reg");

  // 50 rows: the fixture's notices of every form, numbered anew.
  const auto fixture = peers::FixtureRenewalNoticeData();
  std::vector<peers::RenewalNoticeRow> forms;
  for (const auto& row : fixture.rows)
    if (row.record.size() == 144) forms.push_back(row);
  for (int i = 0; i < kNotices; ++i) {
    peers::RenewalNoticeRow row = forms[static_cast<size_t>(i) % forms.size()];
    row.coverNoteNumber = u"B" + ToText(100000 + i);
    row.record[3] = row.coverNoteNumber;
    g_state->data.rows.push_back(row);
    const std::u16string F = u"\uFFFE";
    g_selection += (i ? u"\uFFFF" : u"") + row.agent + F + row.contractCode + F + row.coverNoteNumber + F +
                   row.insured + F + row.vehicleNumber + F + row.expiryDate + F + row.email;
    // The bare side's data file of the same notice.
    std::u16string record;
    for (size_t f = 0; f < row.record.size(); ++f) record += (f ? F : u"") + row.record[f];
    const std::u16string name = u"Bench" + ToText(i) + u".txt";
    report::ReplaceReportDataFile(name, renewal::det::GetRenNoticeHeader() + u"\r\n" +
                                            renewal::det::GetRenNoticeData(record));
    g_prepared.push_back({name, renewal::ChooseNoticeForm(row.record)});
  }
  g_server.handlers[std::u16string(renewal::kNoticeQueryAppId)] = [](const std::u16string& in) {
    const auto r = peers::ExecuteNoticeStatement(*g_state, in);
    return services::testing::ServerReply{r.error, r.returnValue};
  };
  ClassInfo proxy;
  proxy.clsid = client::CLSID_ClientProxy;
  proxy.create = [] { return std::make_shared<services::testing::ScriptedProxy>(g_server); };
  ClassRegistry::Instance().Register(proxy);
}

// The system: the print run as the page starts it; each preview renders its PDF and closes.
void SystemRun() {
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scoped(preview);
  renewal::clsRenNotice notices;
  std::u16string selection = g_selection;
  notices.PrintRenewalNotice(selection);
  if (preview.Records().size() != static_cast<std::size_t>(kNotices)) {
    std::fprintf(stderr, "%zu notices were shown, not %d\n", preview.Records().size(), kNotices);
    std::exit(2);
  }
}

// The bare work: each notice's layout rendered to PDF from its prepared data file.
void BareRun() {
  report::DataEnvironment de(u"deRenNotice");
  for (const auto& p : g_prepared) {
    report::Report rpt(renewal::NoticeLayout(p.kind));
    report::OpenReportData(de, p.file);
    rpt.SetDataSource(&de);
    rpt.Refresh();
    const std::string pdf = rpt.Render().ToPdf();
    std::ofstream(files::MachineRoot() / "bare.pdf", std::ios::binary) << pdf;
  }
}

void PrintRun(benchmark::State& state) {
  for (auto _ : state) {
    bench::TimeInTurn(kRounds, SystemRun, BareRun, g_systemSeconds, g_bareSeconds);
    state.SetIterationTime(g_systemSeconds + g_bareSeconds);
  }
}
BENCHMARK(PrintRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double ratio = g_systemSeconds / g_bareSeconds;
  std::printf("print run of %d notices: system %.1f ms, bare %.1f ms a run; ratio %.2f (target <= %.1f): %s\n",
              kNotices, 1000 * g_systemSeconds / kRounds, 1000 * g_bareSeconds / kRounds, ratio, kTarget,
              bench::Judged(ratio <= kTarget));
  return bench::ExitCode(bench::Measured(g_systemSeconds, g_bareSeconds), ratio <= kTarget);
}
