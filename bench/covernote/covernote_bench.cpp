// Two parts, each against the same server calls replayed through ClientProxy alone, in one run:
//  1. the premium calculation of the cover-note screen on a filled entry (the premium tab saved,
//     the tariff record built, sent to the insurer-server stand-in over loopback, the result stored
//     and the premium tab shown again);
//  2. a whole issue as the user makes it in the front end: the frame page loaded, the four tabs
//     typed, Calculate, Issue (its checks, numbering, confirmation, the write), the cover note read
//     back and printed on the pre-printed form through the printer batch file, the screen reset.
// Target of each: at most 1.5 times its replayed calls. The last lines state each ratio, where the
// issue's client-side time goes by stage, and the targets; the exit code is 1 when one is missed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "pages/covernote/tests/issue_road.h"
#include "platform/files/machine.h"
#include "client/envelope/security_settings.h"
#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "pages/covernote/component.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/pages/page_classes.h"
#include "pages/covernote/premium_calc.h"
#include "frontend/frontend.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "platform/registry/store.h"
#include "platform/shell/shell.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;
using namespace pelmar::client;
using registry::Root;

constexpr double kTarget = 1.5;
const int kRounds = bench::Rounds(20);  // calculations (and replays) per measurement

std::unique_ptr<peers::InsurerServer> g_server;
std::unique_ptr<peers::HttpListener> g_listener;
std::unique_ptr<frontend::FrontEnd> g_fe;
std::shared_ptr<covernote::CoverNoteComponent> g_cx;
std::vector<std::pair<std::u16string, std::u16string>> g_calls;
std::shared_ptr<ui::HeadlessUi> headless = std::make_shared<ui::HeadlessUi>();  // one calculation's server calls
double g_calcSeconds = 0, g_replaySeconds = 0;

// The second part: its own stand-in (the issue's operations), front end and recorded calls.
const int kIssueRounds = bench::Rounds(10);  // issues (and replays) per measurement
std::unique_ptr<peers::InsurerServer> g_issueServer;
std::unique_ptr<peers::HttpListener> g_issueListener;
covernote::road::IssueServer g_issue;
std::vector<std::pair<std::u16string, std::u16string>> g_issueCalls;
double g_issueSeconds = 0, g_issueReplaySeconds = 0;
// Seconds of all measured issues in each stage: open, fill, calculate, issue (write and print).
double g_stageSeconds[4] = {};

void Prepare() {
  bench::PrepareRemoteCallWorkstation("covernote");
  auto& reg = registry::Current();
  reg.SetString(Root::LocalMachine, kPelmarKey, u"Installation Path", u"C:\\Pelmar");
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar"));
  reg.SetString(Root::LocalMachine, kUiKey, u"Use Local Table", u"0");

  g_server = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  auto dialogs = peers::InstallGlbDlgsHandlers(*g_server);
  peers::InstallToolkitHandlers(*g_server);
  peers::FrontEndData data = peers::FixtureFrontEndData();
  // The screen's parameters: motor covers 03 and 05 (the "N" loading and motorcycle excess rules),
  // the all-riders cover, the default stamp duty and no automatic extended covers.
  for (auto [code, value] : {std::pair{u"1001", u"03"}, {u"1006", u"05"}, {u"1007", u"AR"}, {u"1025", u"6"},
                             {u"1026", u"10"}, {u"1154", u"0"}, {u"1155", u""}})
    data.systemParameters[code] = value;
  peers::InstallFrontEndHandlers(*g_server, data, dialogs->Parameters());
  // The cover-note lookups the calculation makes (NCD levels, scope of cover).
  peers::InstallCoverNoteHandlers(*g_server);
  peers::InstallPremiumHandlers(*g_server);
  g_listener = std::make_unique<peers::HttpListener>(*g_server);
  bench::ConnectToServer(*g_server, g_listener->Url("/servlet/proxy"));

  auto& classes = ClassRegistry::Instance();
  classes.Register(ClientProxy::Class());
  classes.Register(toolkit::RegistryComponentClass());
  classes.Register(uiutility::Formatting::Class());
  classes.Register(uiutility::Validation::Class());
  classes.Register(client::MessageClass());
  for (const ClassInfo& info : covernote::PageClassInfos()) classes.Register(info);

  static ui::ScopedUserInterface scoped{headless};
  headless->SetActiveWindow(1);
  g_fe = std::make_unique<frontend::FrontEnd>();
  g_fe->AddPageFamily(u"covernote");
  g_fe->Show(u"COVMain.htm");
  auto window = g_fe->MainWindow();
  window->ExecScript(u"InsertTabButton('COVPrem','Premium','COVPrem.htm')");
  window->ExecScript(u"InsertCmdButton('cmdPrint','Print','')");
  g_cx = std::dynamic_pointer_cast<covernote::CoverNoteComponent>(g_fe->CurrentPageClass()->Context());

  // A filled entry: a private car of a company insured, comprehensive, one windscreen cover.
  auto& s = g_cx->Entry();
  auto& r = s.Record;
  // What the frame page keeps at its load before the first reset.
  s.UserId = u"benchuser";
  auto& t = g_cx->Toolkit();
  auto param = [&t](std::int32_t code) { return toolkit::modStdUI::GetSysParameterValue(t, code); };
  s.DefaultMotorCoverCode = param(1011);
  s.DefaultServiceTaxPercentage = param(1025);
  s.DefaultStampDuty = param(1026);
  s.DefaultNamedDriver = param(1030);
  s.CompanyDriverName = param(1062);
  s.DefaultClassUse = param(1065);
  s.DefaultRegion = u"W";
  std::int16_t group = 0;
  s.PrivateClassList = toolkit::modStdUI::GetMotorClassList(t, group).value_or(covernote::TextList());
  s.PrivateClassListLoaded = true;
  covernote::modCoverNote::InitMonthNames(*g_cx);
  covernote::modCoverNote::ResetEntryState(*g_cx, *window, g_fe->TabDocument());  // the Cover tab on show
  s.EntryMode = covernote::kModeIssue;
  // The tariff premium (the Premium tab this part measures) holds for the entry's dates.
  s.NewPremiumDate = u"01-Jan-2100";
  s.UserAgentCode = u"A0001";
  s.UserAgentType = u"A";
  s.ReadOnlyUser = u"0";
  s.DefaultStampDuty = u"10";
  r.TransactionType = u"N";
  r.ClassCode = u"PC";
  r.ClassGroup = u"PRIVATE";
  r.InsuredType = u"C";
  r.AgentCode = u"A0001";
  r.MotorCoverCode = u"01";
  r.VehicleNumber = u"WXY 1234";
  r.Capacity = u"1,598";
  r.VehicleUOMCode = u"CC";
  r.SeatingCapacity = u"5";
  r.YearMade = u"2019";
  r.NoOfClaims = u"0";
  r.Region = u"W";
  r.VehicleSumInsured = u"50,000.00";
  r.TrailerSumInsured = u"0";
  r.EffectiveDate = u"14/06/2024";
  r.ExpiryDate = u"13/06/2025";
  r.DateOfIssue = u"14-Jun-2024";
  r.LoadPercentage = u"10";
  r.ServiceTaxPercentage = u"6";
  r.StampDuty = u"10";
  r.TransferFee = u"0";
  r.BusinessRegistration = u"123456-A";
  r.ExtCodes = {u"WS"};
  r.ExtSumInsureds = {u"1000"};
  r.ExtPercentages = {u"15"};
  r.ExtPremiums = {u"0"};
  r.ExtMinPremiums = {u"50"};
  r.ExtMethods = {u"P"};
  s.UserInExtPrms = {false};
  s.ExtCoverTable = {u"WS\uFFFEWindscreen\uFFFE15\uFFFE0\uFFFE50\uFFFEP"};
  // The NCD levels choosing the class on the Cover tab reads: the stand-in's private-car levels.
  s.NCDTable = toolkit::modStdFunc::Split(peers::FindNCD(peers::FixtureCoverNoteData(), u"P01").returnValue,
                                          toolkit::modStdFunc::RecordSeparator());
  window->ExecScript(u"TabFocus('COVPrem')");
  g_fe->Settle();
}

covernote::premium_calc::CalcPages Pages() { return {*g_fe->MainWindow(), g_fe->TabDocument()}; }

void Calculation(benchmark::State& state) {
  covernote::premium_calc::CalculateTariffPremium(*g_cx, Pages());  // the lists and caches of the first
  g_server->ClearRequests();
  covernote::premium_calc::CalculateTariffPremium(*g_cx, Pages());
  for (const auto& request : g_server->Requests()) g_calls.emplace_back(request.appId, request.input);
  if (g_cx->Entry().PremiumDeclineCode != 0 || g_cx->Entry().Record.GrossPremium.empty())
  {
    for (const auto& box : headless->Transcript()) std::fprintf(stderr, "box: %s\n", ToUtf8(box.text).c_str());
    state.SkipWithError("the calculation failed");
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) covernote::premium_calc::CalculateTariffPremium(*g_cx, Pages());
    g_calcSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(g_calcSeconds);
  }
  state.counters["server_calls"] = static_cast<double>(g_calls.size());
}

// Whether a call's status is its answer rather than its success: the scope of a cover (0
// comprehensive, 1 third party).
bool StatusIsTheAnswer(const std::u16string& appId) { return appId == u"Cavrel.Find.GetScopeOfCover"; }

// Replays the calls `rounds` times, each through a ClientProxy created for it, as the page makes
// them; gives the seconds taken. With checkStatus a call answered with another status than 0 is an
// error, unless its status is its answer.
double ReplayCalls(benchmark::State& state, const std::vector<std::pair<std::u16string, std::u16string>>& calls,
                   int rounds, bool checkStatus) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    for (const auto& [appId, input] : calls) {
      auto proxy = CreateAs<IClientProxy>(CLSID_ClientProxy);
      std::u16string result;
      if (!proxy) state.SkipWithError("no remote-call component");
      else if (proxy->Execute(appId, input, result) != 0 && checkStatus && !StatusIsTheAnswer(appId)) {
        std::fprintf(stderr, "replayed call failed: %s (%s)\n", ToUtf8(appId).c_str(), ToUtf8(input).c_str());
        state.SkipWithError("a replayed call failed");
      }
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Replay(benchmark::State& state) {
  for (auto _ : state) {
    g_replaySeconds = ReplayCalls(state, g_calls, kRounds, true);
    state.SetIterationTime(g_replaySeconds);
  }
}

// The printer of the workstation: batch files run in the command interpreter, the installation's
// Print.bat copies a print file into the spool folder.
void PreparePrinter() {
  auto& reg = registry::Current();
  reg.CreateKey(Root::LocalMachine, u"Software\\Classes\\.bat");
  reg.SetString(Root::LocalMachine, u"Software\\Classes\\.bat", u"", u"batfile");
  const std::u16string command = u"Software\\Classes\\batfile\\shell\\open\\command";
  reg.CreateKey(Root::LocalMachine, command);
  reg.SetString(Root::LocalMachine, command, u"", u"pelmar_cmd \"%1\" %*");
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Spool"));
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar"));
  std::filesystem::copy_file(std::filesystem::path(PELMAR_SOURCE_DIR) / "install" / "frontend" / "Print.bat",
                             files::ToLocalPath(u"C:\\Pelmar\\Print.bat"),
                             std::filesystem::copy_options::overwrite_existing);
}

void PrepareIssue() {
  PreparePrinter();
  g_issueServer = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  // Enough numbers for the warm-up, the recorded and the measured issues.
  g_issue = covernote::road::InstallIssueHandlers(*g_issueServer, covernote::road::PrintKind::PrePrintedForm,
                                                  kIssueRounds + 10);
  g_issueListener = std::make_unique<peers::HttpListener>(*g_issueServer);
}

bool IssuedAs(std::size_t count) {
  std::lock_guard lock(g_issue.write->mutex);
  return g_issue.write->written.size() == count;
}

// One issue from the frame page's load to the reset; the seconds of each stage are added.
bool OneIssue(frontend::FrontEnd& fe, covernote::road::IssueRoad& road, const covernote::road::IssueEntry& entry,
              double* stages) {
  using clock = std::chrono::steady_clock;
  auto t0 = clock::now();
  bool ok = road.OpenScreen();
  auto t1 = clock::now();
  ok = road.FillAll(entry).empty() && ok;
  auto t2 = clock::now();
  ok = road.Calculate() && ok;
  auto t3 = clock::now();
  ok = road.Issue() && ok;
  auto t4 = clock::now();
  if (stages) {
    stages[0] += std::chrono::duration<double>(t1 - t0).count();
    stages[1] += std::chrono::duration<double>(t2 - t1).count();
    stages[2] += std::chrono::duration<double>(t3 - t2).count();
    stages[3] += std::chrono::duration<double>(t4 - t3).count();
  }
  return ok && fe.FocusedTab() == u"COVCover";
}

void Issue(benchmark::State& state) {
  // Made once the first part has run, so that part measures as it did alone.
  PrepareIssue();
  // The agent's session (agent A0001 of type "A"), on the issue's server.
  covernote::road::WriteSession();
  bench::ConnectToServer(*g_issueServer, g_issueListener->Url("/servlet/proxy"));
  auto answers = std::make_shared<covernote::road::BoxAnswers>(headless);
  ui::ScopedUserInterface scoped{answers};
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"covernote");
  covernote::road::IssueRoad road(fe, *answers);
  covernote::road::IssueEntry entry;
  // The first issue fills the caches; the second is the one whose server calls are replayed.
  bool ok = OneIssue(fe, road, entry, nullptr);
  g_issueServer->ClearRequests();
  ok = OneIssue(fe, road, entry, nullptr) && ok;
  for (const auto& request : g_issueServer->Requests()) g_issueCalls.emplace_back(request.appId, request.input);
  if (!ok || !IssuedAs(2)) {
    for (const auto& box : headless->Transcript()) std::fprintf(stderr, "box: %s\n", ToUtf8(box.text).c_str());
    state.SkipWithError("the issue did not go through");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kIssueRounds; ++i) ok = OneIssue(fe, road, entry, g_stageSeconds) && ok;
    g_issueSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(g_issueSeconds);
  }
  if (!ok || !IssuedAs(2 + kIssueRounds)) state.SkipWithError("a measured issue did not go through");
  state.counters["server_calls"] = static_cast<double>(g_issueCalls.size());
}

// The issue's calls. Their statuses differ from the recorded ones (the numbers are used by then);
// the calls cost the same.
void IssueReplay(benchmark::State& state) {
  for (auto _ : state) {
    g_issueReplaySeconds = ReplayCalls(state, g_issueCalls, kIssueRounds, false);
    state.SetIterationTime(g_issueReplaySeconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  // Each measures its own rounds once, in this order (each replay follows what it replays).
  const std::pair<const char*, void (*)(benchmark::State&)> parts[] = {
      {"covernote/tariff_calculation_x20", Calculation},
      {"covernote/server_calls_replayed_x20", Replay},
      {"covernote/whole_issue_x10", Issue},
      {"covernote/issue_server_calls_replayed_x10", IssueReplay}};
  for (const auto& [name, part] : parts)
    benchmark::RegisterBenchmark(name, part)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_cx.reset();
  g_fe.reset();
  g_listener.reset();
  g_server.reset();
  shell::WaitForStartedProcesses();
  g_issueListener.reset();
  g_issueServer.reset();
  std::error_code ec;
  std::filesystem::remove_all(getenv("PELMAR_ROOT"), ec);
  bool met = true, measured = true;
  if (g_calcSeconds <= 0 || g_replaySeconds <= 0) {
    std::printf("calculation ratio: not measured (target: at most %.1f times the replayed server calls)\n", kTarget);
    met = measured = false;
  } else {
    const double ratio = g_calcSeconds / g_replaySeconds;
    std::printf("calculation %.2f ms, its %zu server calls replayed %.2f ms\n", g_calcSeconds * 1000 / kRounds,
                g_calls.size(), g_replaySeconds * 1000 / kRounds);
    std::printf("calculation: ratio %.2f of the replayed calls; target: at most %.1f: %s\n", ratio, kTarget,
                bench::Judged(ratio <= kTarget));
    met = ratio <= kTarget;
  }
  if (g_issueSeconds <= 0 || g_issueReplaySeconds <= 0) {
    std::printf("issue ratio: not measured (target: at most %.1f times the replayed server calls)\n", kTarget);
    return 1;
  }
  const double issueRatio = g_issueSeconds / g_issueReplaySeconds;
  const double replayMs = g_issueReplaySeconds * 1000 / kIssueRounds;
  std::printf("whole issue %.2f ms, its %zu server calls replayed %.2f ms\n", g_issueSeconds * 1000 / kIssueRounds,
              g_issueCalls.size(), replayMs);
  const char* stages[] = {"frame page loaded", "tabs typed", "calculated", "issued, written, printed, reset"};
  for (int i = 0; i < 4; ++i)
    std::printf("  %-32s %7.2f ms\n", stages[i], g_stageSeconds[i] * 1000 / kIssueRounds);
  std::printf("  client side beyond the calls      %7.2f ms\n", g_issueSeconds * 1000 / kIssueRounds - replayMs);
  std::printf("whole issue: ratio %.2f of the replayed calls; target: at most %.1f: %s\n", issueRatio, kTarget,
              bench::Judged(issueRatio <= kTarget));
  return bench::ExitCode(measured, met && issueRatio <= kTarget);
}
