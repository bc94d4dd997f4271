// The extended-cover grid at 1,000 detail rows: the rows read into the grid (the page's reload:
// clear, then one row per detail line with its premiums formatted) and saved (the row checks, the
// duplicate-key test, the row values read back, the record's detail fields), against building
// the same rows with the same controls and options directly through the DOM and reading each
// value once. A few rounds alternating which goes first. Target: at most 2 times the direct work.
// The removal of one row at 1,000 rows (the rows kept stored, the row deleted, the grid rebuilt)
// is timed and reported. The rows' keys repeat (40 classes, 2 covers), so each save's duplicate
// test compares every pair and shows its one message. The exit code is 1 when the target is missed.
#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/bench_rounds.h"
#include "frontend/frontend.h"
#include "pages/codemaster/grids/cdm_grid.h"
#include "pages/codemaster/mod_code_master.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;
using namespace pelmar::codemaster;

constexpr double kTarget = 2.0;
const int kRows = bench::Size(1000, 100);
const int kRounds = bench::Rounds(3);
constexpr int kClasses = 40;  // the motor classes each row's class list offers

constexpr char16_t kPage[] =
    u"<html><body><span id=esExecuteCommand style=\"display:none\"></span>"
    u"<div id=CMDetHead><div id=divCMDetHead></div></div><div id=CMDetScroll><div id=divCMDetTable></div></div>"
    u"<div id=direct></div><a id=lnkDelete>Delete</a></body></html>";

class BenchPage : public AutomationObject, public dom::PageClass {};

struct Detail {
  std::vector<std::vector<BStr>> columns = std::vector<std::vector<BStr>>(6);
};

Detail MakeDetail() {
  Detail d;
  for (int i = 0; i < kRows; ++i) {
    d.columns[0].push_back(u"C" + ToText(static_cast<long long>(i % kClasses)));
    d.columns[1].push_back(i % 2 ? u"T" : u"C");
    d.columns[2].push_back(ToText(static_cast<long long>(i % 50)));
    d.columns[3].push_back(ToText(static_cast<long long>(100 + i)));
    d.columns[4].push_back(ToText(static_cast<long long>(10 + i)));
    d.columns[5].push_back(u"CL" + ToText(static_cast<long long>(i)));
  }
  return d;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The grid's road: reload and save.
double GridRound(CDMExDet& grid, const Detail& d, BStr& text) {
  auto start = std::chrono::steady_clock::now();
  grid.ClearCMTable();
  for (int i = 0; i < kRows; ++i)
    grid.AddCMDet(d.columns[0][i], d.columns[1][i], d.columns[2][i], vb::FormatNumber(Variant(d.columns[3][i]), 2),
                  vb::FormatNumber(Variant(d.columns[4][i]), 2), d.columns[5][i]);
  const std::int32_t rows = grid.GetNoOfDet();
  for (std::int32_t r = 1; r <= rows; ++r) grid.CheckRows(static_cast<std::int16_t>(r));
  grid.DuplicateValue();
  std::vector<std::vector<BStr>> out(6);
  grid.GetSaveDetails(out[0], out[1], out[2], out[3], out[4], out[5]);
  text = GridDetailText(out, rows);
  return Seconds(start);
}

// The same rows, controls and options straight through the DOM, each value read once.
double DirectRound(const dom::DocumentPtr& doc, const Detail& d, BStr& text) {
  auto start = std::chrono::steady_clock::now();
  auto container = doc->GetElementById(u"direct");
  container->SetInnerText(u"");
  auto table = doc->CreateElement(u"TABLE");
  container->ApplyElement(table, u"inside");
  const auto& values = modCodeMaster::Values();
  std::vector<std::vector<BStr>> out(6);
  for (int i = 0; i < kRows; ++i) {
    auto row = table->InsertRow(-1);
    row->SetId(u"D" + ToText(static_cast<long long>(i + 1)));
    const char16_t* html[] = {u"", u"<SELECT id=CMClassCode></SELECT>", u"<SELECT id=CMCoverCode></SELECT>",
                              u"<INPUT id=CMPercent>", u"<INPUT id=CMPremium>", u"<INPUT id=CMMinimumPremium>",
                              u"<INPUT id=CMClauseCode>", u""};
    for (const char16_t* h : html) row->InsertCell(-1)->SetInnerHTML(h);
    dom::ElementPtr classes = row->All(u"CMClassCode");
    dom::ElementPtr covers = row->All(u"CMCoverCode");
    toolkit::modStdUI::FillSelectOptions(classes, values.ClassCodeList, 0, 1, true, Variant(), false);
    toolkit::modStdUI::FillSelectOptions(covers, values.MotorCoverList, 0, 1, true, Variant(), false);
    const char16_t* ids[] = {u"CMClassCode", u"CMCoverCode", u"CMPercent", u"CMPremium", u"CMMinimumPremium",
                             u"CMClauseCode"};
    for (int c = 0; c < 6; ++c) {
      BStr v = c == 3 || c == 4 ? vb::FormatNumber(Variant(d.columns[c][i]), 2) : d.columns[c][i];
      row->All(ids[c])->SetValue(v);
    }
    for (int c = 0; c < 6; ++c) out[c].push_back(row->All(ids[c])->Value());
  }
  text = GridDetailText(out, kRows);
  return Seconds(start);
}

}  // namespace

int main() {
  auto headless = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{headless};
  headless->SetActiveWindow(1);
  ThreadState<CodeMasterValues>::Reset();
  auto& values = modCodeMaster::Values();
  const Detail detail = MakeDetail();
  for (int i = 0; i < kClasses; ++i) values.ClassCodeList.push_back(detail.columns[0][i] + u"\uFFFECLASS");
  values.MotorCoverList = {u"C\uFFFECOMPREHENSIVE", u"T\uFFFETHIRD PARTY"};

  frontend::FrontEnd fe;
  auto page = std::make_shared<BenchPage>();
  fe.AddPage(u"Bench.htm", kPage, [page] { return page; });
  fe.Show(u"Bench.htm");
  fe.Settle();
  auto doc = fe.MainDocument();
  values.GridDeleteLink = doc->GetElementById(u"lnkDelete");
  CDMExDet grid;
  auto gec = doc->GetElementById(u"esExecuteCommand");
  if (!grid.BuildCMDetHead(gec, doc->GetElementById(u"divCMDetHead")) ||
      !grid.BuildCMDetTable(gec, doc->GetElementById(u"divCMDetTable"))) {
    std::printf("the grid could not be built\n");
    return 2;
  }
  double gridBest = 1e9, directBest = 1e9;
  BStr gridText, directText;
  for (int round = 0; round < kRounds; ++round) {
    if (round % 2 == 0) {
      gridBest = std::min(gridBest, GridRound(grid, detail, gridText));
      directBest = std::min(directBest, DirectRound(doc, detail, directText));
    } else {
      directBest = std::min(directBest, DirectRound(doc, detail, directText));
      gridBest = std::min(gridBest, GridRound(grid, detail, gridText));
    }
  }
  // The rows repeat their keys: the duplicate test shows its one message per save.
  if (gridText != directText || headless->Transcript().size() != static_cast<std::size_t>(kRounds)) {
    std::printf("the grid and the direct build disagree, or the duplicate message was not shown once per save\n");
    return 2;
  }
  // One row removed from the middle: the page's rebuild.
  auto start = std::chrono::steady_clock::now();
  grid.GEC();
  const std::u16string middle = ToText(static_cast<long long>(kRows / 2));
  gec->SetInnerText(u"Row_OnClicked{#+#}Row" + middle + u"{#,#}" + middle);
  grid.GEC_onclick();
  std::vector<std::vector<BStr>> kept(6);
  grid.StoreCMDetail(kept[0], kept[1], kept[2], kept[3], kept[4], kept[5]);
  grid.Delete();
  grid.ClearCMTable();
  for (std::size_t i = 0; i < kept[0].size(); ++i)
    grid.AddCMDet(kept[0][i], kept[1][i], kept[2][i], kept[3][i], kept[4][i], kept[5][i]);
  const double removal = Seconds(start);
  const double ratio = gridBest / directBest;
  std::printf("rows %d: grid reload and save %.1f ms, direct DOM %.1f ms, ratio %.2f (target <= %.1f): %s\n", kRows,
              gridBest * 1000, directBest * 1000, ratio, kTarget, bench::Judged(ratio <= kTarget));
  std::printf("one row removed and the grid rebuilt at %d rows: %.1f ms (%d rows left)\n", kRows, removal * 1000,
              grid.GetNoOfDet());
  return bench::ExitCode(true, ratio <= kTarget);
}
