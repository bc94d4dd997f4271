// Select on a code-table page over a table of 10,000 records, as the user makes it in the front
// end: the browse sent to the insurer-server stand-in over loopback, the list split, the search
// file written, the stand-in search dialog reading it and showing its rows, a row chosen and read.
// Against the bare work: the same server calls replayed through ClientProxy alone and the same
// file written by a plain loop. A few rounds, each timing both sides, the one and then the other
// first in turn. Target: at most 1.5 times the bare work. The last lines state the ratio and the
// target; the exit code is 1 when it is missed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "frontend/dialogs.h"
#include "frontend/frontend.h"
#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/page_classes.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/ui/headless.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace {

using namespace pelmar;
using namespace pelmar::client;
using registry::Root;

constexpr double kTarget = 1.5;
const int kRecords = bench::Size(10000, 1000);
const int kRounds = bench::Rounds(3);

std::unique_ptr<peers::InsurerServer> g_server;
std::unique_ptr<peers::HttpListener> g_listener;
std::unique_ptr<frontend::FrontEnd> g_fe;
std::shared_ptr<ui::HeadlessUi> g_ui = std::make_shared<ui::HeadlessUi>();
std::vector<std::pair<std::u16string, std::u16string>> g_calls;  // one select's server calls
double g_selectSeconds = 0, g_bareSeconds = 0;
double g_dialogSeconds = 0;  // the stand-in dialog alone on the same file, for the breakdown

std::u16string Code(int i) {
  std::u16string code = u"I" + ToText(static_cast<long long>(100000 + i)).substr(1);
  return code;
}

void Prepare() {
  bench::PrepareRemoteCallWorkstation("codemaster");
  auto& reg = registry::Current();
  reg.SetString(Root::LocalMachine, kPelmarKey, u"Installation Path", u"C:\\Pelmar");
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));

  auto store = std::make_shared<peers::CodeTableStore>(peers::CodeMasterTableRules(),
                                                       std::map<std::u16string, std::vector<peers::CodeTableRow>>{});
  for (int i = 0; i < kRecords; ++i)
    store->Put(u"Industry", {Code(i), {u"INDUSTRY DESCRIPTION NUMBER " + ToText(static_cast<long long>(i))}});
  g_server = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  peers::InstallCodeMasterHandlers(*g_server, store);
  g_listener = std::make_unique<peers::HttpListener>(*g_server);
  bench::ConnectToServer(*g_server, g_listener->Url("/servlet/proxy"));

  auto& classes = ClassRegistry::Instance();
  classes.Register(ClientProxy::Class());
  classes.Register(toolkit::RegistryComponentClass());
  classes.Register(client::MessageClass());
  classes.Register(services::clsGlbDlgs::Class());
  for (const ClassInfo& info : codemaster::PageClassInfos()) classes.Register(info);

  static ui::ScopedUserInterface scoped{g_ui};
  g_ui->SetActiveWindow(1);
  g_fe = std::make_unique<frontend::FrontEnd>();
  g_fe->AddPageFamily(u"codemaster");
  g_fe->AddDialogPages();
  g_fe->AnswerDialogWith(u"dlgSrch.htm", frontend::ChooseRowScript(Code(kRecords / 2)));
  auto& values = codemaster::modCodeMaster::Values();
  values.CodeMasterPageParameter = u"CodeMaster;Industry";
  values.CodeMasterInstallPath = u"C:\\Pelmar";
  g_fe->Show(u"CDMShare.htm");
  g_fe->Settle();
}

double SelectOnce() {
  auto link = g_fe->MainDocument()->GetElementById(u"lnkSelect");
  const auto start = std::chrono::steady_clock::now();
  dom::user::Click(link);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double BareOnce() {
  const auto start = std::chrono::steady_clock::now();
  std::u16string list;
  for (const auto& [appId, input] : g_calls) {
    auto proxy = CreateAs<IClientProxy>(CLSID_ClientProxy);
    std::u16string result;
    proxy->Execute(appId, input, result);
    if (appId.find(u"Browse") != std::u16string::npos) list = result;
  }
  std::string bytes;
  bytes.reserve(list.size() * 2);
  for (char16_t c : list) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  std::ofstream(files::ToLocalPath(u"C:\\Pelmar\\Temp\\mySelect.txt"), std::ios::binary | std::ios::trunc) << bytes;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The stand-in search dialog alone, opened on the file the bare work wrote: what the select's
// time holds beyond the page's own work and its calls.
double DialogOnce() {
  BareOnce();
  const auto start = std::chrono::steady_clock::now();
  g_fe->MainWindow()->ShowModalDialog(u"dlgSrch.htm", Variant(u"SearchIndustry"));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(benchmark::State& state) {
  for (auto _ : state) {
    // The calls one select makes, recorded from a first select.
    g_server->ClearRequests();
    SelectOnce();
    for (const auto& r : g_server->Requests()) g_calls.emplace_back(r.appId, r.input);
    if (g_fe->MainDocument()->GetElementById(u"txtCode")->Value() != Code(kRecords / 2) || g_calls.size() != 2) {
      state.SkipWithError("the select did not read the chosen row");
      return;
    }
    for (int round = 0; round < kRounds; ++round) {
      if (round % 2 == 0) {
        g_selectSeconds += SelectOnce();
        g_bareSeconds += BareOnce();
      } else {
        g_bareSeconds += BareOnce();
        g_selectSeconds += SelectOnce();
      }
      g_dialogSeconds += DialogOnce();
      g_fe->ClearTranscript();
    }
    state.SetIterationTime(g_selectSeconds + g_bareSeconds);
  }
  state.counters["records"] = kRecords;
}

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  benchmark::RegisterBenchmark("codemaster/select_10000_records_against_bare_work", Measure)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_fe.reset();
  g_listener.reset();
  g_server.reset();
  std::error_code ec;
  std::filesystem::remove_all(getenv("PELMAR_ROOT"), ec);
  if (g_selectSeconds <= 0 || g_bareSeconds <= 0) {
    std::printf("select ratio: not measured (target: at most %.1f times the bare work)\n", kTarget);
    return 1;
  }
  const double ratio = g_selectSeconds / g_bareSeconds;
  std::printf("select over %d records %.2f ms, its %zu server calls replayed and the file written %.2f ms\n", kRecords,
              g_selectSeconds * 1000 / kRounds, g_calls.size(), g_bareSeconds * 1000 / kRounds);
  std::printf("  of which the stand-in search dialog (reading the file's %d rows, showing a screenful) %.2f ms; the page and its "
              "calls without it: ratio %.2f of the bare work\n",
              kRecords, g_dialogSeconds * 1000 / kRounds, (g_selectSeconds - g_dialogSeconds) / g_bareSeconds);
  std::printf("select: ratio %.2f of the bare work; target: at most %.1f: %s\n", ratio, kTarget,
              bench::Judged(ratio <= kTarget));
  return bench::ExitCode(true, ratio <= kTarget);
}
