// The submission confirmation page and the submission list, each against the bare work it stands
// on. Each round times both sides, the one and then the other first in turn:
//   (1) Go on a submission of 1,000 cover notes and 100 payments (the read answered in process,
//       split, checked and drawn with totals) against building the same cells with bare DOM calls
//       (insertRow with its id and class, insertCell with id, width and alignment, innerText of the
//       text shown); target within 2 times;
//   (2) a caption sort of the cover-note table (Amount Payable) against redrawing its rows alone
//       (clear and add again in the order they have); target within 1.5 times;
//   (3) a preview of 1,000 rows (the work table filled in one transaction, read back grouped, the
//       report rendered and handed to the headless preview) against rendering the same rows from a
//       text table through the same preview; target within 1.5 times.
// The last lines state the ratios and whether each target holds; the exit code is 1 when one is
// missed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/bench_rounds.h"
#include "client/proxy/client_proxy.h"
#include "client/proxy/tests/workstation.h"
#include "frontend/frontend.h"
#include "pages/cncontrol/grids/cn_replenish.h"
#include "pages/cncontrol/pages/cn_replen.h"
#include "pages/cncontrol/pages/page_classes.h"
#include "pages/cncontrol/report/cn_sub_dlg.h"
#include "pages/cncontrol/report/layout_files.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/db/setup_databases.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/registry/machine_setup.h"
#include "platform/registry/store.h"
#include "platform/report/data_environment.h"
#include "platform/report/report.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;
using Clock = std::chrono::steady_clock;

// A full run uses 1,000 notes and 100 payments and a smoke run uses 100 and 10; the labels printed
// in main keep the full-run figures.
const int kNotes = bench::Size(1000, 100);
const int kPayments = bench::Size(100, 10);
// Besides these rounds, Measure runs one warm-up round whose times are discarded.
const int kRounds = bench::Rounds(5);
constexpr double kGoTarget = 2.0;
constexpr double kSortTarget = 1.5;
constexpr double kPreviewTarget = 1.5;
constexpr char16_t kFS[] = u"\uFFFE";
constexpr char16_t I[] = u"\uFFFD";

// Measures from a start point already taken, unlike bench::Seconds, which times a callable.
double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Note {
  BStr date, number, vehicle, premium, gst, commission, gstCommission, amount;
};
struct Payment {
  BStr mode, bank, cheque, date, amount, remark;
};

std::vector<Note> Notes() {
  std::vector<Note> notes;
  for (int i = 0; i < kNotes; ++i) {
    // k scatters premiums and amounts so that rows do not come in amount order; since 7919 shares
    // no factor with 1,000 or 100, each k below kNotes occurs once (with 1,000 notes, i=1 gives
    // 919 and i=2 gives 838), so all amounts differ.
    const int k = (i * 7919) % kNotes;
    notes.push_back({u"0" + ToText(1 + i % 9) + u"-Jun-2024", u"A-" + ToText(100000 + i), u"WXY" + ToText(i),
                     ToText(1000 + k) + u".50", u"60.00", u"150.00", u"9.00", ToText(850 + k) + u".50"});
  }
  return notes;
}

std::vector<Payment> Payments() {
  std::vector<Payment> payments;
  // Payment modes alternate between "C" on even rows and "Q" on odd rows.
  for (int i = 0; i < kPayments; ++i)
    payments.push_back({i % 2 ? u"Q" : u"C", u"MAYBANK", ToText(5000 + i), u"10-Jun-2024", u"1000.00", u"r"});
  return payments;
}

// The ReadSubmissionBE answer of the submission.
BStr ReadRecord(const std::vector<Note>& notes, const std::vector<Payment>& payments) {
  // This builds 33 fields, of which the ones not set stay empty; each list field is one column
  // over every note or payment.
  std::vector<BStr> f(33);
  f[0] = u"1";
  // The member pointer lets one lambda build any column; for example &Note::number over three
  // notes yields their three numbers joined by I.
  auto list = [](auto const& rows, auto member) {
    std::vector<BStr> items;
    for (const auto& r : rows) items.push_back(r.*member);
    return JoinText(items, I);
  };
  f[3] = list(notes, &Note::date);
  f[4] = list(notes, &Note::number);
  f[5] = list(notes, &Note::vehicle);
  f[6] = list(notes, &Note::premium);
  f[31] = list(notes, &Note::gst);
  f[28] = list(notes, &Note::gst);
  f[7] = list(notes, &Note::commission);
  f[32] = list(notes, &Note::gstCommission);
  f[8] = list(notes, &Note::amount);
  f[9] = list(payments, &Payment::mode);
  f[10] = list(payments, &Payment::bank);
  f[11] = list(payments, &Payment::cheque);
  f[12] = list(payments, &Payment::date);
  f[13] = list(payments, &Payment::amount);
  f[14] = list(payments, &Payment::remark);
  return JoinText(f, kFS);
}

// The ReadSubmissionEx answer of the same cover notes.
BStr ListRecord(const std::vector<Note>& notes) {
  // This builds 38 fields; `same` repeats one value once per note, so per-row columns always have
  // notes.size() items.
  std::vector<BStr> f(38);
  auto list = [&](auto member) {
    std::vector<BStr> items;
    for (const auto& r : notes) items.push_back(r.*member);
    return JoinText(items, I);
  };
  auto same = [&](const BStr& value) { return JoinText(std::vector<BStr>(notes.size(), value), I); };
  f[1] = u"14-Jun-2024";
  f[3] = list(&Note::date);
  f[4] = list(&Note::number);
  f[5] = list(&Note::vehicle);
  f[6] = list(&Note::premium);
  f[7] = list(&Note::commission);
  f[8] = list(&Note::amount);
  f[9] = u"Q";
  f[13] = u"1000";
  f[15] = same(u"");
  f[16] = same(u"0");
  f[17] = same(u"10");
  f[24] = list(&Note::premium);
  f[32] = same(u"0");
  std::vector<BStr> classes;
  // Every third row (i % 3 == 0) gets "10" and the others get "01", the same split that TextTable
  // uses for commercial and private rows.
  for (int i = 0; i < kNotes; ++i) classes.push_back(i % 3 ? u"01" : u"10");
  f[33] = JoinText(classes, I);
  f[34] = same(u"N");
  f[35] = list(&Note::gst);
  f[36] = list(&Note::gstCommission);
  f[37] = u"GST-1";
  return JoinText(f, kFS);
}

// This static answer is set in Measure before the page runs, and AnsweringProxy returns it on each
// read call.
BStr& ReadAnswer() {
  static BStr answer;
  return answer;
}

// Registered in main under CLSID_ClientProxy, this object answers the page in process: the
// submission read with ReadAnswer(), the maintenance statement with "Q" and any other call with an
// empty result; it always returns 0.
class AnsweringProxy : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string&, std::u16string& result) override {
    if (appId == u"UlvoGIUWR.CoverNote.ReadSubmissionBE") {
      result = ReadAnswer();
    } else if (appId == u"DazoRodazaded.Maintenance.ExecuteSQLStmt") {
      result = u"Q";
    } else {
      result.clear();
    }
    return 0;
  }
};

// The fields pair up for the ratios in main: go against bareCells, sort against redraw, and
// preview against bareRender.
struct Times {
  double go = 0, bareCells = 0, sort = 0, redraw = 0, preview = 0, bareRender = 0;
};
Times g_times;

// The same cells as the page draws them (row id and class; each cell's id, width and alignment;
// the texts as shown), written with bare DOM calls.
struct BareCell {
  const char16_t* id;
  const char16_t* width;
  const char16_t* align;
};
// Note rows have 11 cells and payment rows have 8; an empty id or align leaves that cell without
// the id or the attribute.
constexpr BareCell kNoteCells[] = {{u"CNDate", u"14%", u""},      {u"CNNum", u"13%", u""},
                                   {u"VehicleNum", u"13%", u""},  {u"TotalPremium", u"12%", u"right"},
                                   {u"GSTPremium", u"10%", u"right"}, {u"", u"2%", u""},
                                   {u"Commision", u"10%", u"right"}, {u"GSTComm", u"10%", u"right"},
                                   {u"", u"2%", u""},              {u"CNAmount", u"12%", u"right"},
                                   {u"", u"2%", u""}};
constexpr BareCell kPaymentCells[] = {{u"PayMode", u"10%", u""},     {u"ChequeBank", u"22%", u""},
                                      {u"ChequeNum", u"17%", u""},   {u"ChequeDate", u"12%", u""},
                                      {u"PaymentAmount", u"12%", u"right"}, {u"", u"2%", u""},
                                      {u"Remarks", u"24%", u""},     {u"", u"1%", u""}};

void BareRow(const dom::ElementPtr& table, int n, const BareCell* cells, std::size_t count,
             const std::vector<BStr>& texts) {
  // InsertRow(-1) appends; rows are numbered from 1 in each table, and odd rows get clsOddRow.
  auto row = table->InsertRow(-1);
  row->SetId(u"Row" + ToText(n));
  row->SetClassName(n % 2 ? u"clsOddRow" : u"clsEvenRow");
  for (std::size_t i = 0; i < count; ++i) {
    auto cell = row->InsertCell(-1);
    // Testing the first character skips SetId for an empty id; texts must hold at least `count`
    // entries, one per cell.
    if (*cells[i].id) cell->SetId(cells[i].id);
    cell->SetAttribute(u"width", cells[i].width);
    if (*cells[i].align) cell->SetAttribute(u"align", cells[i].align);
    cell->SetInnerText(texts[i]);
  }
}

void BareCells(frontend::FrontEnd& fe, const std::vector<std::vector<BStr>>& noteTexts,
               const std::vector<std::vector<BStr>>& paymentTexts) {
  auto doc = fe.MainDocument();
  auto container = doc->GetElementById(u"divBare");
  // Clearing the container drops the previous round's tables, so each bare build starts empty.
  container->SetInnerText(u"");
  auto cnTable = doc->CreateElement(u"TABLE");
  auto payTable = doc->CreateElement(u"TABLE");
  container->AppendChild(cnTable);
  container->AppendChild(payTable);
  int n = 0;
  for (const auto& texts : noteTexts) BareRow(cnTable, ++n, kNoteCells, std::size(kNoteCells), texts);
  // Payment rows are numbered from 1 again, as are note rows.
  n = 0;
  for (const auto& texts : paymentTexts) BareRow(payTable, ++n, kPaymentCells, std::size(kPaymentCells), texts);
}

// The texts the page shows in each cell.
std::vector<std::vector<BStr>> ShownTexts(const dom::ElementPtr& body) {
  std::vector<std::vector<BStr>> rows;
  // The innerText of each drawn cell is taken as shown, so that the bare side writes the same
  // strings as the page.
  for (const auto& row : body->Rows()) {
    std::vector<BStr> texts;
    for (const auto& cell : row->Cells()) texts.push_back(cell->InnerText());
    rows.push_back(std::move(texts));
  }
  return rows;
}

void TimePage(frontend::FrontEnd& fe, Times& t) {
  auto page = std::dynamic_pointer_cast<cncontrol::CNReplen>(fe.CurrentPageClass());
  auto start = Clock::now();
  // Only the Go click is inside the timer; the row-count check prints a mismatch to stderr and
  // does not stop the run.
  dom::user::Click(fe.MainDocument()->GetElementById(u"lnkGo"));
  t.go += Seconds(start);
  auto* tables = page->Tables();
  auto body = tables->CNTable().BodyTable();
  if (static_cast<int>(body->Rows().size()) != kNotes) std::fprintf(stderr, "rows drawn: %zu\n", body->Rows().size());
  start = Clock::now();
  // The sort is a click on the Total Premium caption in the header table.
  dom::user::Click(tables->CNTable().HeaderTable()->All(u"ttlTotalPremium"));
  t.sort += Seconds(start);
}

// The redraw alone: the rows cleared and added again as they stand.
void TimeRedraw(frontend::FrontEnd& fe, const std::vector<Note>& notes, Times& t) {
  auto page = std::dynamic_pointer_cast<cncontrol::CNReplen>(fe.CurrentPageClass());
  auto* tables = page->Tables();
  auto start = Clock::now();
  // The redraw clears the table and adds every note again in the notes' own order.
  tables->ClearCNTable();
  for (const auto& n : notes)
    tables->AddCNDetails(n.date, n.number, n.vehicle, n.premium, n.gst, u"0", n.commission, n.gstCommission, n.amount);
  t.redraw += Seconds(start);
}

void TimeGo(frontend::FrontEnd& fe, const std::vector<Note>& notes, Times& t, bool pageFirst) {
  // The texts are kept across calls and captured once, on the first call, after the page has
  // drawn; that first call is the warm-up with pageFirst true, so the bare side never runs without
  // texts.
  static std::vector<std::vector<BStr>> noteTexts, paymentTexts;
  auto bare = [&] {
    auto start = Clock::now();
    BareCells(fe, noteTexts, paymentTexts);
    t.bareCells += Seconds(start);
  };
  // A bare-first call needs texts captured earlier; if there are none yet, the bare build is
  // skipped.
  if (!pageFirst && !noteTexts.empty()) bare();
  TimePage(fe, t);
  if (noteTexts.empty()) {
    auto page = std::dynamic_pointer_cast<cncontrol::CNReplen>(fe.CurrentPageClass());
    noteTexts = ShownTexts(page->Tables()->CNTable().BodyTable());
    paymentTexts = ShownTexts(page->Tables()->PayTable().BodyTable());
  }
  // The redraw always runs after the page's sort; the bare cells come either first or last.
  TimeRedraw(fe, notes, t);
  if (pageFirst) bare();
}

// The same rows as a text table of the work table's columns.
report::Table TextTable(const std::vector<Note>& notes) {
  // The header names the work table's columns, separated by tabs; each row ends with CRLF.
  std::string text =
      "COVERNOTEDATE\tCOVERNOTENUMBER\tVEHICLENUMBER\tTOTALPREMIUM\tSERVICETAX\tSTAMPDUTY\tCOMMISSION\tCOVERNOTEAMOUNT\t"
      "STATUS\tPAYABLE\tOTC\tCLASS\tCOMMVEHNOTES\tTRANTYPE\tGSTPREMAMT\tGSTCOMMAMT\tGSTREGNO\r\n";
  std::string priv, comm;
  for (int i = 0; i < kNotes; ++i) {
    const auto& n = notes[static_cast<std::size_t>(i)];
    // Rows with i % 3 == 0 are commercial and also carry kCommercialVehicleNote, which matches the
    // class codes in ListRecord.
    const bool privateCar = i % 3 != 0;
    std::string row = ToUtf8(n.date) + "\t" + ToUtf8(n.number) + "\t" + ToUtf8(n.vehicle) + "\t" + ToUtf8(n.premium) +
                      "\t0\t10\t" + ToUtf8(n.commission) + "\t" + ToUtf8(n.amount) + "\tNA\t" + ToUtf8(n.premium) +
                      "\t0\t" + (privateCar ? "PRIVATE CAR/MOTORCYCLE:\t" : "COMMERCIAL VEHICLE:\t") +
                      (privateCar ? "" : ToUtf8(cncontrol::kCommercialVehicleNote)) + "\tNB01\t" + ToUtf8(n.gst) +
                      "\t" + ToUtf8(n.gstCommission) + "\tGST-1\r\n";
    (privateCar ? priv : comm) += row;
  }
  // Grouped as the shape command gives them: the group of the first row first.
  return report::ParseTextTable(text + comm + priv);
}

void TimePreview(const std::vector<Note>& notes, Times& t, bool fillFirst) {
  // The layout is parsed once, outside both timers.
  static const report::ReportLayout layout =
      report::ParseLayout(cncontrol::LayoutFile("submission.rpt"), print_resources::InsurerTexts());
  auto fill = [&] {
    // The record is built before the start point, so the fill timing covers only
    // PreviewSubmission.
    BStr number = u"SUB1", agent = u"A0001", data = ListRecord(notes);
    std::int32_t cls = 0;
    auto start = Clock::now();
    cncontrol::CNSubDlg().PreviewSubmission(number, agent, data, cls);
    t.preview += Seconds(start);
  };
  auto bare = [&] {
    // The text table is parsed before the start point, so the bare timing covers building,
    // binding, refreshing and showing the report.
    report::Table table = TextTable(notes);
    auto start = Clock::now();
    report::Report rpt(layout);
    report::DataEnvironment de(u"deSubmission");
    // A fresh table is built for each call and moved into the recordset.
    de.Command1.GetRecordset().Open(std::move(table));
    rpt.SetDataSource(&de);
    rpt.Refresh();
    rpt.Show();
    t.bareRender += Seconds(start);
  };
  if (fillFirst) {
    fill();
    bare();
  } else {
    bare();
    fill();
  }
}

void Measure(benchmark::State& state) {
  for (auto _ : state) {
    const auto notes = Notes();
    const auto payments = Payments();
    // The proxy's answer is set before any click so that the page reads this submission.
    ReadAnswer() = ReadRecord(notes, payments);
    frontend::FrontEnd fe;
    fe.AddPageFamily(u"cncontrol");
    fe.Show(u"CNReplen.htm");
    // The bare tables go into a DIV in the page's own document, so both sides build cells in the
    // same DOM.
    auto bareArea = fe.MainDocument()->CreateElement(u"DIV");
    bareArea->SetId(u"divBare");
    fe.MainDocument()->Body()->AppendChild(bareArea);
    dom::user::Enter(fe.MainDocument()->GetElementById(u"txtAgtCode"), u"A0001");
    dom::user::Enter(fe.MainDocument()->GetElementById(u"txtSubmitNum"), u"SUB1");
    // The warm-up writes to a throwaway Times; it also captures the texts for the bare cells.
    Times warm;
    TimeGo(fe, notes, warm, true);
    TimePreview(notes, warm, true);
    for (int round = 0; round < kRounds; ++round) {
      // In even rounds the page and the fill run first; in odd rounds the bare sides run first.
      TimeGo(fe, notes, g_times, round % 2 == 0);
      TimePreview(notes, g_times, round % 2 == 0);
    }
    // The iteration time counts only the system sides; main computes the ratios from g_times.
    state.SetIterationTime(g_times.go + g_times.sort + g_times.preview);
  }
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/pelmar_bench_cncontrol_XXXXXX";
  const char* root = mkdtemp(tmpl);
  setenv("PELMAR_ROOT", root, 1);
  // This in-memory registry is loaded from the installed registry file, and the databases are set
  // up from the install folder.
  registry::SetCurrent(registry::Store::InMemory());
  registry::SetUpMachine(std::filesystem::path(PELMAR_SOURCE_DIR) / "install" / "pelmar.reg");
  db::SetUpDatabases(std::filesystem::path(PELMAR_SOURCE_DIR) / "install" / "databases");
  ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
  for (const ClassInfo& info : cncontrol::PageClassInfos()) ClassRegistry::Instance().Register(info);
  // With the AnsweringProxy factory under the proxy's class id, the page gets the in-process
  // answerer and no server is needed.
  ClassInfo proxy;
  proxy.clsid = client::CLSID_ClientProxy;
  proxy.create = [] { return std::make_shared<AnsweringProxy>(); };
  ClassRegistry::Instance().Register(proxy);
  // The session of the administrator clerk01, who confirms submissions.
  client::testing::WriteSessionValues({u"clerk01", u""});
  auto ui = std::make_shared<ui::HeadlessUi>();
  // The headless UI and preview host stay installed for the whole run; every message box collected
  // is printed at the end.
  ui::ScopedUserInterface scopedUi{ui};
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
  benchmark::RegisterBenchmark("cncontrol/submission_1000_notes_go_sort_preview", Measure)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(root);
  for (const auto& box : ui->Transcript()) std::fprintf(stderr, "box: %s\n", ToUtf8(box.text).c_str());
  // A zero bare total means no ratio can be formed, so the program returns 1 before dividing.
  if (g_times.bareCells <= 0 || g_times.redraw <= 0 || g_times.bareRender <= 0) {
    std::printf("ratio: not measured\n");
    return 1;
  }
  const double go = g_times.go / g_times.bareCells;
  const double sort = g_times.sort / g_times.redraw;
  const double pv = g_times.preview / g_times.bareRender;
  // Times are printed per round, as total / kRounds; for example 2.5 s over 5 rounds prints 500.0
  // ms.
  auto line = [](const char* what, double ratio, double a, double b, double target) {
    std::printf("%s: ratio %.2f (%.1f ms against %.1f ms a round); target: within %.1f times: %s\n", what, ratio,
                1000 * a / kRounds, 1000 * b / kRounds, target, bench::Judged(ratio <= target));
  };
  line("go (1,000 notes, 100 payments) against bare cells", go, g_times.go, g_times.bareCells, kGoTarget);
  line("caption sort against the redraw alone", sort, g_times.sort, g_times.redraw, kSortTarget);
  line("preview of 1,000 rows against rendering a text table", pv, g_times.preview, g_times.bareRender,
       kPreviewTarget);
  // `measured` is passed as true because the totals were checked above.
  return bench::ExitCode(true, go <= kGoTarget && sort <= kSortTarget && pv <= kPreviewTarget);
}
