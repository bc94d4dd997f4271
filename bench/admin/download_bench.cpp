// The renewal-data download of 2,000 records with 4,000 extension lines: the "Download Data" page
// reading the files and sending every record through the remote-call component to the stand-in
// over loopback, against the same 2,000 download calls replayed through ClientProxy alone. Both
// in one run, in rounds, each side first in turn. Target: within 1.5 times. The last line states
// the ratio and the target; the exit code is 1 when it is missed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "client/message/message.h"
#include "frontend/frontend.h"
#include "pages/admin/download/dld_main.h"
#include "pages/admin/download/renewal_file.h"
#include "pages/admin/service_pages.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/admin/renewal_download.h"
#include "platform/automation/ustring.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/files/text_stream.h"
#include "platform/registry/store.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;

const int kRecords = bench::Size(2000, 200);
const int kRounds = bench::Rounds(2);
constexpr double kTarget = 1.5;

std::unique_ptr<peers::InsurerServer> g_server;
std::unique_ptr<peers::HttpListener> g_listener;
std::shared_ptr<ui::HeadlessUi> g_ui;
std::vector<std::u16string> g_inputs;
double g_systemSeconds = 0;
double g_bareSeconds = 0;

// Cuts the value to `width` and pads it with spaces, so every field keeps a fixed width; for
// example Padded("A0001", 12) gives "A0001" and seven spaces, and a value longer than `width`
// loses its tail.
std::string Padded(const std::string& value, std::size_t width) {
  std::string text = value.substr(0, width);
  text.resize(width, ' ');
  return text;
}

// Both files are written with CRLF between lines but none after the last line, which is why
// Prepare skips two characters only while the stream is not at its end.
void WriteFiles() {
  const auto folder = files::ToLocalPath(u"C:\\Renewal");
  std::filesystem::create_directories(folder);
  // The header line is 56 columns: a padded tag of 27, the agent code in 12, 12 blanks and the
  // record count in 5, so a count of more than five digits would be cut by Padded.
  std::string policies = Padded("MTRNPOL", 27) + Padded("A0001", 12) + Padded("", 12) + Padded(std::to_string(kRecords), 5) + "\r\n";
  std::string extensions = Padded("MTRNEXT", 22) + "\r\n";
  for (int i = 0; i < kRecords; ++i) {
    const std::string key = "R" + std::to_string(100000 + i);
    // Each policy record is a fixed 718-column line of spaces; `put` takes 1-based column
    // positions, so put(16, ...) starts writing at index 15.
    std::string line(718, ' ');
    auto put = [&](std::size_t position, const std::string& value) { line.replace(position - 1, value.size(), value); };
    put(1, key);
    put(16, "INSURED NAME " + std::to_string(i));
    put(286, std::to_string(i) + " JALAN BENCH");
    put(326, "TAMAN UJI");
    put(694, "1234.50");
    policies += (i ? "\r\n" : "") + line;
    for (int j = 0; j < 2; ++j) {
      // Each record gets two 63-column extension lines keyed by the record's key, the first with
      // "WS" and the second with "FL" at offset 30, which gives 2 × kRecords extension lines in
      // all.
      std::string ext(63, ' ');
      ext.replace(0, key.size(), key);
      ext.replace(30, 2, j ? "FL" : "WS");
      ext.replace(55, 5, "25.00");
      extensions += (i || j ? "\r\n" : "") + ext;
    }
  }
  // Binary mode keeps the "\r\n" separators exactly as built on any platform.
  std::ofstream(folder / "MTRNPOL.TXT", std::ios::binary) << policies;
  std::ofstream(folder / "MTRNEXT.TXT", std::ios::binary) << extensions;
}

void Prepare() {
  bench::PrepareRemoteCallWorkstation("admin");
  auto& reg = registry::Current();
  // The agent code stored here is the same A0001 written into the file header and used by the
  // bench session.
  reg.CreateKey(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI");
  reg.SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"FTP Renewal Data Path", u"ftp");
  reg.SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", u"_CurrentAgentCode",
                u"A0001");
  // The server, with its renewal-download handler, is served over loopback by the listener;
  // ConnectToServer points the workstation at the listener's URL and logs in benchuser.
  g_server = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  peers::InstallRenewalDownloadHandler(*g_server, std::make_shared<peers::RenewalDownloadStore>());
  g_listener = std::make_unique<peers::HttpListener>(*g_server);
  bench::ConnectToServer(*g_server, g_listener->Url());
  // These classes are registered so that they can be created by class id: the proxy, the message
  // class, the registry component and the admin service pages.
  std::vector<ClassInfo> classes = {client::ClientProxy::Class(), client::MessageClass(),
                                    toolkit::RegistryComponentClass()};
  for (const ClassInfo& info : admin::ServicePageClassInfos()) classes.push_back(info);
  for (const ClassInfo& info : classes) ClassRegistry::Instance().Register(info);
  g_ui = std::make_shared<ui::HeadlessUi>();
  g_ui->SetActiveWindow(1);
  // Installing the headless UI as current sends the page's message boxes to its transcript, which
  // SystemDownload checks.
  ui::SetCurrent(g_ui);
  WriteFiles();
  // The inputs the page sends, for the replay.
  auto policies = files::OpenTextFileForReading(u"C:\\Renewal\\MTRNPOL.TXT", false);
  auto ext = files::OpenTextFileForReading(u"C:\\Renewal\\MTRNEXT.TXT", false);
  // The extension file is read whole once, before the records, because each ReadRenewalRecord call
  // takes these lines.
  const admin::renewal::ExtensionLines lines(ext->ReadAll());
  // The header's agent code and count are read and dropped, in this order, to leave the stream at
  // the first record.
  admin::renewal::ReadHeaderAgentCode(*policies);
  admin::renewal::ReadHeaderCount(*policies);
  while (!policies->AtEndOfStream()) {
    BStr key;
    g_inputs.push_back(admin::renewal::ReadRenewalRecord(*policies, lines, key) + u"\uFFFB1");
    // This steps over the CRLF between two records; after the last record there is none, so the
    // loop ends on AtEndOfStream.
    if (!policies->AtEndOfStream()) policies->Skip(2);
  }
}

void SystemDownload() {
  g_ui->ClearTranscript();
  // A new FrontEnd is created on each run, so the page load is part of the system time.
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"admin");
  fe.Show(u"DLDMain.htm");
  // Settle runs after each step so that the transcript is read only once the page has finished.
  fe.Settle();
  auto doc = fe.MainWindow()->GetDocument();
  dom::user::Click(doc->GetElementById(u"optDisk"));
  doc->GetElementById(u"txtPath")->SetValue(u"C:\\Renewal\\");
  dom::user::Click(doc->GetElementById(u"cmdDownload"));
  fe.Settle();
  const auto boxes = g_ui->Transcript();
  const std::u16string count = ToText(static_cast<long long>(kRecords));
  // Exactly one box with the completion text is expected, e.g. "2000 out of 2000 records are
  // downloaded." for a full run; anything else exits with code 2, so a failed run is never timed
  // as a fast one.
  if (boxes.size() != 1 ||
      boxes[0].text != u"Download is completed.\r\n" + count + u" out of " + count + u" records are downloaded.") {
    std::fprintf(stderr, "the download did not complete: %s\n",
                 boxes.empty() ? "no message" : ToUtf8(boxes.back().text).c_str());
    std::exit(2);
  }
}

void BareDownload() {
  // One proxy sends every replayed input; any nonzero return from Execute stops the program with
  // code 2.
  client::ClientProxy proxy;
  for (const std::u16string& input : g_inputs) {
    std::u16string result;
    if (proxy.Execute(admin::kRenewalDownloadAppId, input, result) != 0) {
      std::fprintf(stderr, "a replayed call failed\n");
      std::exit(2);
    }
  }
}

void Download(benchmark::State& state) {
  for (auto _ : state) {
    // In even rounds the system side runs first and in odd rounds the bare side runs first.
    bench::TimeInTurn(kRounds, SystemDownload, BareDownload, g_systemSeconds, g_bareSeconds);
    state.SetIterationTime(g_systemSeconds + g_bareSeconds);
  }
}
BENCHMARK(Download)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // When either total is zero, this division gives no usable ratio, but Measured then makes the
  // exit code 1 whatever the ratio says.
  const double ratio = g_systemSeconds / g_bareSeconds;
  std::printf("download of %d records: system %.1f ms, bare %.1f ms a run; ratio %.2f (target <= %.1f): %s\n",
              kRecords, 1000 * g_systemSeconds / kRounds, 1000 * g_bareSeconds / kRounds, ratio, kTarget,
              bench::Judged(ratio <= kTarget));
  g_listener.reset();
  return bench::ExitCode(bench::Measured(g_systemSeconds, g_bareSeconds), ratio <= kTarget);
}
