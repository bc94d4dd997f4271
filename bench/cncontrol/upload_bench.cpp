// The submission upload page against the bare work it stands on. Each round times both sides,
// the one and then the other first in turn:
//   (1) an upload run of 200 ticked rows (Upload on the page: the path checked, one call per row
//       through ClientProxy to the insurer-server stand-in on a loopback port, the rows marked,
//       the summary) against the same 200 calls replayed through ClientProxy alone; target within
//       1.3 times;
//   (2) a listing of 2,000 submissions (Go, the answer given in process, split and drawn row by
//       row with pending events let run between rows) against building the same cells with bare
//       DOM calls (row id and class, the check box, each cell's id and width, the texts shown);
//       target within 2 times;
//   (3) a caption sort of those rows (Agent Code) against their redraw alone (cleared and added
//       again in the order they have); target within 1.5 times.
// The last lines state the ratios and whether each target holds; the exit code is 1 when one is
// missed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "client/proxy/client_proxy.h"
#include "frontend/frontend.h"
#include "pages/cncontrol/pages/cn_subm_up.h"
#include "pages/cncontrol/pages/page_classes.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/cncontrol/submission_handlers.h"
#include "peers/insurer/cncontrol/submission_store.h"
#include "peers/insurer/stores/agent_store.h"
#include "platform/automation/com.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;
using Clock = std::chrono::steady_clock;

// kUploads sets both the rows ticked on the page and the calls replayed on the bare side, so the
// two sides of the upload ratio do the same number of uploads.
const int kUploads = bench::Size(200, 20);
// kListed is both the number of records put into the in-process listing answer and the row count
// TimeListing expects to see drawn; a mismatch is only reported on stderr and the timing still
// counts.
const int kListed = bench::Size(2000, 200);
const int kRounds = bench::Rounds(5);
// Each target is compared with page time divided by bare time, so 1.3 lets the page side take at
// most 30% longer than the bare calls.
constexpr double kUploadTarget = 1.3;
constexpr double kListTarget = 2.0;
constexpr double kSortTarget = 1.5;
// kFS joins the fields of one listing record, kRS joins the records (see Measure), and kPS joins
// the arguments of one upload call (see TimeUpload).
constexpr char16_t kFS[] = u"\uFFFE";
constexpr char16_t kRS[] = u"\uFFFF";
constexpr char16_t kPS[] = u"\uFFFB";
// main creates the local counterpart of this folder before the run; the page gets it through
// txtPath and the bare side passes it as the third argument.
constexpr char16_t kFolder[] = u"C:\\Upload\\";

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Seconds summed over all measured rounds, one pair per ratio; main divides each page side by its
// bare side, and each total by kRounds for milliseconds a round.
struct Times {
  double upload = 0, replay = 0, list = 0, bareCells = 0, sort = 0, redraw = 0;
};
// Only measured rounds add here; the warm-up rounds in Measure write to a local Times that is then
// dropped.
Times g_times;

std::unique_ptr<peers::InsurerServer> g_server;
std::unique_ptr<peers::HttpListener> g_listener;
// Shared with the submission handlers installed in main, so the rows PutConfirmed stores are the
// ones the server's upload handler finds.
std::shared_ptr<peers::SubmissionStore> g_store;
// Counter that keeps submission numbers distinct across rounds and sides, e.g. the 42nd gives
// 1000042, the leading digit dropped, "SUB000042".
int g_next = 0;

// The listing answered in process.
BStr& ListAnswer() {
  // Function-local static, filled by Measure before any ListingProxy is created and read by every
  // Execute.
  static BStr answer;
  return answer;
}
// Stands in for ClientProxy during the listing rounds: every Execute, whatever its app id and
// input, returns the prepared listing and 0, so listing time holds no network round trip.
class ListingProxy : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string&, const std::u16string&, std::u16string& result) override {
    result = ListAnswer();
    return 0;
  }
};

// Chooses which class creation of CLSID_ClientProxy yields: the real proxy when real is true,
// otherwise ListingProxy.
void UseProxy(bool real) {
  if (real) {
    ClassRegistry::Instance().Register(client::ClientProxy::Class());
    return;
  }
  ClassInfo proxy;
  proxy.clsid = client::CLSID_ClientProxy;
  proxy.create = [] { return std::make_shared<ListingProxy>(); };
  ClassRegistry::Instance().Register(proxy);
}

// n confirmed submissions of two cover notes each, not uploaded; their agent and number.
std::vector<std::pair<BStr, BStr>> PutConfirmed(int n) {
  std::vector<std::pair<BStr, BStr>> made;
  for (int i = 0; i < n; ++i) {
    peers::Submission s;
    s.agent = u"A0001";
    s.number = u"SUB" + ToText(1000000 + ++g_next).substr(1);
    s.date = u"14-Jun-2024";
    for (int k = 0; k < 2; ++k) {
      peers::SubmittedCoverNote note;
      // Cover note numbers are the submission number with -0 and -1 appended.
      note.number = s.number + u"-" + ToText(k);
      note.date = u"13-Jun-2024";
      note.vehicle = u"WKL" + ToText(k);
      note.totalPremium = u"1200.00";
      note.amount = u"1000.00";
      s.coverNotes.push_back(note);
    }
    g_store->Put(s);
    auto stored = g_store->FindNumber(s.number);
    g_store->Confirm(s.agent, s.number, stored->stamp, u"clerk01", u"14-Jun-2024");
    // These pairs feed the bare side's replay, one upload call each.
    made.emplace_back(s.agent, s.number);
  }
  return made;
}

dom::ElementPtr El(frontend::FrontEnd& fe, BStrView id) { return fe.MainDocument()->GetElementById(id); }

// One round of the upload pair; pageFirst alternates which side runs first so neither always runs
// on a warmer process.
void TimeUpload(frontend::FrontEnd& fe, Times& t, bool pageFirst) {
  auto page = std::dynamic_pointer_cast<cncontrol::CNSubmUp>(fe.CurrentPageClass());
  // The listing, ticking and path entry stay outside the timer; only the cmdUpload command is
  // timed.
  auto pageSide = [&] {
    PutConfirmed(kUploads);
    dom::user::Click(El(fe, u"imgGo"));
    fe.Settle();
    // Ticks every row the listing drew, not only the ones this round made.
    for (const auto& row : page->Table()->BodyTable()->Rows()) dom::user::Click(row->All(u"Check"));
    El(fe, u"txtPath")->SetValue(kFolder);
    auto start = Clock::now();
    fe.ChooseCommand(u"cmdUpload");
    t.upload += Seconds(start);
  };
  // Creates a fresh proxy for each call; the upload answer is ignored and only the calls' time is
  // kept.
  auto bare = [&] {
    auto made = PutConfirmed(kUploads);
    auto start = Clock::now();
    for (const auto& [agent, number] : made) {
      auto proxy = CreateAs<client::IClientProxy>(client::CLSID_ClientProxy);
      std::u16string ignored;
      proxy->Execute(u"UlvoGIUWR.CoverNote.UploadSubmission", agent + kPS + number + kPS + kFolder, ignored);
    }
    t.replay += Seconds(start);
  };
  if (pageFirst) {
    pageSide();
    bare();
  } else {
    bare();
    pageSide();
  }
}

// Id and width for each of the four data cells; the order matches the texts read from the page's
// rows and the four texts AddDetails takes.
struct BareCell {
  const char16_t* id;
  const char16_t* width;
};
constexpr BareCell kCells[] = {{u"AgentCode", u"20%"}, {u"SubmissionNum", u"30%"}, {u"Date", u"21%"},
                               {u"UploadStatus", u"21%"}};

// Rebuilds divBare from nothing each call: one row per entry, ids Row1, Row2 and on, a check-box
// cell 8% wide, then the four cells with their ids, widths and texts.
void BareRows(frontend::FrontEnd& fe, const std::vector<std::vector<BStr>>& texts) {
  auto container = El(fe, u"divBare");
  container->SetInnerText(u"");
  auto table = fe.MainDocument()->CreateElement(u"TABLE");
  container->AppendChild(table);
  int n = 0;
  for (const auto& row : texts) {
    auto tr = table->InsertRow(-1);
    ++n;
    tr->SetId(u"Row" + ToText(n));
    // Odd n (1, 3, ...) gives clsOddRow, even n gives clsEvenRow.
    tr->SetClassName(n % 2 ? u"clsOddRow" : u"clsEvenRow");
    auto check = tr->InsertCell(-1);
    check->SetInnerHTML(u"<INPUT id=Check type=checkbox>");
    check->SetAttribute(u"width", u"8%");
    for (std::size_t i = 0; i < std::size(kCells); ++i) {
      auto cell = tr->InsertCell(-1);
      cell->SetId(kCells[i].id);
      cell->SetAttribute(u"width", kCells[i].width);
      cell->SetInnerText(row[i]);
    }
  }
}

// One listing round: Go timed, the caption sort timed, then the redraw of the sorted rows timed,
// with the bare cells built before or after them all.
void TimeListing(frontend::FrontEnd& fe, Times& t, bool pageFirst) {
  auto page = std::dynamic_pointer_cast<cncontrol::CNSubmUp>(fe.CurrentPageClass());
  // Static: captured once from the first listing drawn and reused by every bare build, so the bare
  // side draws the same texts the page showed.
  static std::vector<std::vector<BStr>> texts;
  auto bare = [&] {
    auto start = Clock::now();
    BareRows(fe, texts);
    t.bareCells += Seconds(start);
  };
  // The bare build needs texts, which exist only after a listing; the warm-up call passes
  // pageFirst true so texts are filled before any round runs bare first.
  if (!pageFirst && !texts.empty()) bare();
  auto start = Clock::now();
  dom::user::Click(El(fe, u"imgGo"));
  t.list += Seconds(start);
  auto body = page->Table()->BodyTable();
  if (static_cast<int>(body->Rows().size()) != kListed) std::fprintf(stderr, "rows drawn: %zu\n", body->Rows().size());
  if (texts.empty()) {
    for (const auto& row : body->Rows()) {
      std::vector<BStr> shown;
      for (const auto& cell : kCells) shown.push_back(row->All(cell.id)->InnerText());
      texts.push_back(std::move(shown));
    }
  }
  start = Clock::now();
  // A click on the Agent Code caption sorts the drawn rows.
  dom::user::Click(page->Table()->HeaderTable()->All(u"ttlAgentCode"));
  t.sort += Seconds(start);
  // The redraw alone: the same rows cleared and added again as they stand.
  std::vector<std::vector<BStr>> rows;
  // Read after the sort, so the redraw adds the rows in their sorted order and only the drawing
  // differs from the sort.
  for (const auto& row : body->Rows()) {
    std::vector<BStr> shown;
    for (const auto& cell : kCells) shown.push_back(row->All(cell.id)->InnerText());
    rows.push_back(std::move(shown));
  }
  start = Clock::now();
  page->Table()->ClearTable();
  for (const auto& r : rows) page->Table()->AddDetails(u"0", r[0], r[1], r[2], r[3]);
  t.redraw += Seconds(start);
  if (pageFirst) bare();
}

void Measure(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<BStr> records;
    for (int i = 0; i < kListed; ++i) {
      // Scatters the agent codes so the sort has work: i=1 gives k=1919, 1919 % 97 = 76, agent
      // "A0076".
      const int k = (i * 7919) % kListed;
      // The day of the date cycles through 10 to 28.
      records.push_back(JoinText({u"A" + ToText(10000 + k % 97).substr(1), u"SUB" + ToText(1000000 + i).substr(1),
                                  u"2024-06-" + ToText(10 + i % 19)},
                                 kFS));
    }
    ListAnswer() = JoinText(records, kRS);
    frontend::FrontEnd fe;
    fe.AddPageFamily(u"cncontrol");
    fe.Show(u"CNSubmUp.htm");
    fe.Settle();
    // divBare is put into the page's own document so the bare cells cost the same DOM as the
    // page's rows.
    auto bareArea = fe.MainDocument()->CreateElement(u"DIV");
    bareArea->SetId(u"divBare");
    fe.MainDocument()->Body()->AppendChild(bareArea);
    UseProxy(false);
    Times warm;
    TimeListing(fe, warm, true);
    // Even rounds run the page side first.
    for (int round = 0; round < kRounds; ++round) TimeListing(fe, g_times, round % 2 == 0);
    UseProxy(true);
    TimeUpload(fe, warm, true);
    for (int round = 0; round < kRounds; ++round) TimeUpload(fe, g_times, round % 2 == 0);
    // Only the page sides make up the reported time; the ratios are printed by main.
    state.SetIterationTime(g_times.upload + g_times.list + g_times.sort);
  }
}

}  // namespace

// Sets up the workstation, upload folder, store, server with its submission handlers and loopback
// listener, the classes and a headless UI, runs the benchmark, then reports the three ratios.
int main(int argc, char** argv) {
  bench::PrepareRemoteCallWorkstation("cncontrol_upload");
  std::filesystem::create_directories(files::ToLocalPath(kFolder));
  g_store = std::make_shared<peers::SubmissionStore>();
  g_server = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  peers::InstallSubmissionHandlers(*g_server, std::make_shared<peers::AgentStore>(), nullptr, g_store);
  g_listener = std::make_unique<peers::HttpListener>(*g_server);
  bench::ConnectToServer(*g_server, g_listener->Url("/servlet/proxy"));
  ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
  for (const ClassInfo& info : cncontrol::PageClassInfos()) ClassRegistry::Instance().Register(info);
  auto ui = std::make_shared<ui::HeadlessUi>();
  // Lives for the rest of main, so message boxes shown during the uploads land in ui's transcript
  // read below.
  ui::ScopedUserInterface scopedUi{ui};
  benchmark::RegisterBenchmark("cncontrol/upload_200_list_2000_sort", Measure)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_listener.reset();
  std::filesystem::remove_all(files::MachineRoot());
  int shown = 0;
  // Reports to stderr the first five boxes whose text does not begin with the upload success
  // message; the counter only moves for such boxes.
  for (const auto& box : ui->Transcript())
    if (box.text.rfind(u"Cover Note Submissions uploaded successfully.", 0) != 0 && shown++ < 5)
      std::fprintf(stderr, "box: %s\n", ToUtf8(box.text).c_str());
  // A zero bare total means the rounds did not run; exit 1 instead of dividing by zero.
  if (g_times.replay <= 0 || g_times.bareCells <= 0 || g_times.redraw <= 0) {
    std::printf("ratio: not measured\n");
    return 1;
  }
  const double upload = g_times.upload / g_times.replay;
  const double list = g_times.list / g_times.bareCells;
  const double sort = g_times.sort / g_times.redraw;
  auto line = [](const char* what, double ratio, double a, double b, double target) {
    // Milliseconds a round are 1000 times the total over kRounds.
    std::printf("%s: ratio %.2f (%.1f ms against %.1f ms a round); target: within %.1f times: %s\n", what, ratio,
                1000 * a / kRounds, 1000 * b / kRounds, target, bench::Judged(ratio <= target));
  };
  line("upload of 200 ticked rows against the same calls replayed", upload, g_times.upload, g_times.replay,
       kUploadTarget);
  line("listing of 2,000 submissions against bare cells", list, g_times.list, g_times.bareCells, kListTarget);
  line("caption sort against the redraw alone", sort, g_times.sort, g_times.redraw, kSortTarget);
  return bench::ExitCode(true, upload <= kUploadTarget && list <= kListTarget && sort <= kSortTarget);
}
