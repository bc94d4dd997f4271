// The agent page's load in the front end with 5,000 branches and 5,000 sources: the page shown,
// its lists read from the insurer-server stand-in over loopback and filled. Against the bare work:
// the same server calls replayed through ClientProxy alone and the same options added to the
// page's lists by a plain loop. A few rounds, each timing both sides, the one and then the other
// first in turn. Target: at most 1.5 times the bare work. The last lines state the ratio and the
// target; the exit code is 1 when it is missed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "frontend/frontend.h"
#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/page_classes.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/codemaster/agent_handlers.h"
#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "platform/files/machine.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;
using namespace pelmar::client;
using registry::Root;

// Compared with load time divided by bare time, so 1.5 lets the page take at most half again as
// long.
constexpr double kTarget = 1.5;
// Both the Branch and the Source tables get kRows rows, and Measure demands exactly that many
// options in each list.
const int kRows = bench::Size(5000, 500);
const int kRounds = bench::Rounds(5);

std::unique_ptr<peers::InsurerServer> g_server;
std::unique_ptr<peers::HttpListener> g_listener;
std::unique_ptr<frontend::FrontEnd> g_fe;
std::shared_ptr<ui::HeadlessUi> g_ui = std::make_shared<ui::HeadlessUi>();
// Filled from the server's request log after the first load and replayed by BareOnce each round.
std::vector<std::pair<std::u16string, std::u16string>> g_calls;  // one load's server calls
// Sums over the measured rounds only; the first, recording load is not counted.
double g_loadSeconds = 0, g_bareSeconds = 0;

// Drops the leading digit of 100000 + i, e.g. i=7 gives "100007" and then "00007".
std::u16string Number(int i) { return ToText(static_cast<long long>(100000 + i)).substr(1); }

// Fills the code tables, starts the server with front-end, code-master and agent handlers on
// loopback, registers the classes and makes the front end; Values must name the Agent page before
// CDMAgent.htm is shown.
void Prepare() {
  bench::PrepareRemoteCallWorkstation("codemaster_agent");
  auto& reg = registry::Current();
  reg.SetString(Root::LocalMachine, kPelmarKey, u"Installation Path", u"C:\\Pelmar");
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));

  auto store = std::make_shared<peers::CodeTableStore>(peers::CodeTableRules());
  std::vector<peers::CodeTableRow> branches, sources;
  for (int i = 0; i < kRows; ++i) {
    branches.push_back({u"B" + Number(i), {u"BRANCH OFFICE NUMBER " + Number(i), u"LOT " + Number(i) + u"\r\nJALAN SATU",
                                           u"50000", u"03-2000 0000", u"03-2000 0001", u"B" + Number(i)}});
    sources.push_back({u"S" + Number(i), {u"SOURCE OF BUSINESS NUMBER " + Number(i), u"AGENCY", u"SG1", u"1", u"0"}});
  }
  store->Replace(u"Branch", branches);
  store->Replace(u"Source", sources);
  g_server = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  // The front-end handlers' result is what the agent handlers are installed with.
  auto frontEnd = peers::InstallFrontEndHandlers(*g_server, peers::FixtureFrontEndData(), nullptr, nullptr, store);
  peers::InstallCodeMasterHandlers(*g_server, store);
  peers::InstallAgentHandlers(*g_server, frontEnd);
  g_listener = std::make_unique<peers::HttpListener>(*g_server);
  bench::ConnectToServer(*g_server, g_listener->Url("/servlet/proxy"));

  auto& classes = ClassRegistry::Instance();
  classes.Register(ClientProxy::Class());
  classes.Register(toolkit::RegistryComponentClass());
  classes.Register(client::MessageClass());
  for (const ClassInfo& info : codemaster::PageClassInfos()) classes.Register(info);

  // Static so the scoped UI outlives Prepare and holds for the whole run.
  static ui::ScopedUserInterface scoped{g_ui};
  g_ui->SetActiveWindow(1);
  g_fe = std::make_unique<frontend::FrontEnd>();
  g_fe->AddPageFamily(u"codemaster");
  auto& values = codemaster::modCodeMaster::Values();
  values.CodeMasterPageParameter = u"CodeMaster;Agent";
  values.CodeMasterInstallPath = u"C:\\Pelmar";
}

// Shows the page and lets it settle, so the time holds the page's server calls and the filling of
// its lists.
double LoadOnce() {
  const auto start = std::chrono::steady_clock::now();
  g_fe->Show(u"CDMAgent.htm");
  g_fe->Settle();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns 0 when no element has the id, so a missing list fails Measure's checks.
std::size_t OptionsOf(std::u16string_view id) {
  auto list = g_fe->MainDocument()->GetElementById(id);
  return list ? list->Options().size() : 0;
}

// The same calls through ClientProxy; each list answer's rows appended as options (code the value,
// the first field after it the text) to the shown page's list of that table.
double BareOnce() {
  auto doc = g_fe->MainDocument();
  const auto start = std::chrono::steady_clock::now();
  for (const auto& [appId, input] : g_calls) {
    auto proxy = CreateAs<IClientProxy>(CLSID_ClientProxy);
    std::u16string result;
    proxy->Execute(appId, input, result);
    // The list is chosen from the app id's ending; any other call is still replayed and timed but
    // draws nothing.
    std::u16string_view id = appId.ends_with(u"BrowseBranch")     ? u"cboBranch"
                             : appId.ends_with(u"BrowseSource")   ? u"cboSource"
                             : appId.ends_with(u"BrowseGLSource") ? u"cboGLSource"
                                                                  : u"";
    if (id.empty() || result.empty()) continue;
    dom::ElementPtr select = doc->GetElementById(id);
    // Options cleared first so the lists do not grow from round to round.
    select->SetInnerHTML(u"");
    std::size_t at = 0;
    // Splits the answer into rows; each row's text before its first field separator becomes the
    // option value, and the next field its text, e.g. a branch row gives value B00001 and text
    // BRANCH OFFICE NUMBER 00001.
    while (at <= result.size()) {
      std::size_t end = result.find(u'\uFFFF', at);
      if (end == std::u16string::npos) end = result.size();
      const std::u16string_view row(result.data() + at, end - at);
      const std::size_t first = row.find(u'\uFFFE');
      const std::u16string_view rest = first == row.npos ? std::u16string_view() : row.substr(first + 1);
      dom::ElementPtr option = doc->CreateElement(u"OPTION");
      select->AppendChild(option);
      option->SetText(std::u16string(rest.substr(0, rest.find(u'\uFFFE'))));
      option->SetValue(std::u16string(row.substr(0, first)));
      at = end + 1;
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Records one load's calls, checks both lists are full, then runs kRounds rounds alternating which
// side goes first, checking the branch list after each.
void Measure(benchmark::State& state) {
  for (auto _ : state) {
    // The calls one load makes, recorded from a first load.
    g_server->ClearRequests();
    LoadOnce();
    for (const auto& r : g_server->Requests()) g_calls.emplace_back(r.appId, r.input);
    if (OptionsOf(u"cboBranch") != kRows || OptionsOf(u"cboSource") != kRows) {
      state.SkipWithError("the page did not list every branch and source");
      return;
    }
    for (int round = 0; round < kRounds; ++round) {
      if (round % 2 == 0) {
        g_loadSeconds += LoadOnce();
        g_bareSeconds += BareOnce();
      } else {
        g_bareSeconds += BareOnce();
        g_loadSeconds += LoadOnce();
      }
      if (OptionsOf(u"cboBranch") != kRows) {
        state.SkipWithError("a round did not list every branch");
        return;
      }
    }
    // The reported time is both sides together; main prints the ratio.
    state.SetIterationTime(g_loadSeconds + g_bareSeconds);
  }
  state.counters["rows"] = kRows;
}

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  benchmark::RegisterBenchmark("codemaster/agent_page_load_5000_branches_and_sources_against_bare_work", Measure)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The front end, listener and server are torn down before the run's root is removed; the
  // error_code form keeps removal from throwing.
  g_fe.reset();
  g_listener.reset();
  g_server.reset();
  std::error_code ec;
  std::filesystem::remove_all(getenv("PELMAR_ROOT"), ec);
  // A zero total means Measure was skipped before any round; exit 1 instead of dividing by zero.
  if (g_loadSeconds <= 0 || g_bareSeconds <= 0) {
    std::printf("agent page load ratio: not measured (target: at most %.1f times the bare work)\n", kTarget);
    return 1;
  }
  const double ratio = g_loadSeconds / g_bareSeconds;
  std::printf("agent page load with %d branches and %d sources %.2f ms, its %zu server calls replayed and the options "
              "added by a plain loop %.2f ms\n",
              kRows, kRows, g_loadSeconds * 1000 / kRounds, g_calls.size(), g_bareSeconds * 1000 / kRounds);
  std::printf("agent page load: ratio %.2f of the bare work; target: at most %.1f: %s\n", ratio, kTarget,
              bench::Judged(ratio <= kTarget));
  return bench::ExitCode(true, ratio <= kTarget);
}
