// Renders the cover-note report (the personal layout with its privacy-clause page) to PDF through
// the report runtime, and draws the same texts, lines and boxes at the same places with a bare
// cairo program, in one run, each many times. Target: the report runtime within 2 times the bare
// program. The last line states the ratio and the target; the exit code is 1 when it is missed.
#include <benchmark/benchmark.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "pages/covernote/print/covernote_report.h"
#include "platform/automation/ustring.h"
#include "platform/files/machine.h"
#include "platform/registry/machine_setup.h"
#include "platform/registry/store.h"
#include "platform/report/report.h"

namespace {

using namespace pelmar;

// Number of renders in each timed pass. Both sides use the same count, so their totals compare
// equal amounts of work.
const int kRounds = bench::Rounds(40);
// The runtime's total seconds divided by the bare total must not exceed this. For example, 0.9 s
// against 0.5 s gives 1.8, which meets it.
constexpr double kTarget = 2.0;

// The timed loops set these two values and main reads them after the run. A zero means that side
// ran no iteration, and main then reports the ratio as not measured.
double g_reportSeconds = 0;
double g_bareSeconds = 0;
// RenderThroughRuntime refills this on every render and DrawBare only reads it. The runtime must
// therefore render at least once before the bare side draws; the warm-up in main ensures this even
// when only the bare benchmark is selected.
report::Document g_placed;  // what the runtime placed: the bare program draws the same

// Builds the single data row. Every value, the last one included, is followed by a tab, and each
// empty string yields an empty field between two tabs.
std::string Row() {
  std::string row;
  for (const char* v :
       {"A000200", "MAYBANK BERHAD", "TAN MEI LING", "WXY1234", "", "PERODUA MYVI 1.5 AV", "14-Dec-2026", "10:15:00 AM",
        "13-Dec-2027", "ENG-778899", "CHS-112233", "1,598.00 Cubic Centimetres", "2019", "LB123456", "Private use",
        "45,000.00", "0.00", "0.00", "800111-01-1123/ A1234567", "46", "FEMALE", "1,050.00", "10.00", "60.00",
        "meiling@example.com", "03-7788 1234", "012-345 6789", "", "25.00%", "312.50", "0.00%", "0.00", "0.00",
        "150.00", "1,190.00", "(6%)", "0", "Comprehensive"})
    row += std::string(v) + "\t";
  // The returned row therefore ends with a tab.
  return row;
}

// Must run before any render, because each render opens CoverNote.txt as its data.
void Prepare() {
  bench::PrepareWorkstation("report");
  registry::SetUpMachine(std::filesystem::path(PELMAR_SOURCE_DIR) / "install" / "pelmar.reg");
  // Writes the report's own header line, then CRLF, then the one row. Binary mode keeps the CRLF
  // and tabs exactly as written.
  std::ofstream(files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Data\\CoverNote.txt"), std::ios::binary)
      << ToUtf8(covernote::CoverNoteReport::GetDataFileHeader()) << "\r\n" << Row();
}

// The whole print of the runtime: captions, data environment, refresh, layout, PDF.
std::string RenderThroughRuntime() {
  // Captions are set by section and control name, and all of them are set before the data source
  // is attached and refreshed.
  report::Report rpt(covernote::CoverNoteReportLayout(covernote::CoverNoteLayout::PersonalAgreed));
  report::SetControlCaption(rpt, u"secRptHeader", u"lblCoverNoteNo", u"A000200");
  report::SetControlCaption(rpt, u"secDetails", u"lblAddress", u"12, JALAN MAWAR 3\r\nTAMAN BUNGA\r\n46000");
  report::SetControlCaption(rpt, u"secDetails", u"lblNamedDriver", u"1. LIM AH SENG\r\n2. TAN MEI LING\r\n");
  report::SetControlCaption(rpt, u"secDetails", u"lblAllRider", u"Extra Loading");
  report::DataEnvironment de(u"deCoverNote");
  report::OpenReportData(de, u"CoverNote.txt");
  rpt.SetDataSource(&de);
  // Refresh has to come before Render so that the bound fields hold the row. Each timed render
  // therefore includes reading the data, laying out and writing the PDF.
  rpt.Refresh();
  g_placed = rpt.Render();
  return g_placed.ToPdf();
}

// cairo's stream write callback. The closure is the string handed to the surface, and the callback
// returns success every time, so cairo never stops writing partway.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A bare cairo program: the same items, drawn straight from a list of places and texts.
std::string DrawBare(const report::Document& doc) {
  std::string bytes;
  // Every size and place is divided by 20 before it reaches cairo, whose PDF surface measures in
  // points. The document's units are thus taken as twentieths of a point, so a paperWidth of 11906
  // gives a page about 595.3 points wide.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, &bytes, doc.paperWidth / 20.0,
                                                                 doc.paperHeight / 20.0);
  cairo_t* cr = cairo_create(surface);
  for (const auto& page : doc.pages) {
    for (const auto& item : page.items) {
      const double x = item.x / 20.0, y = item.y / 20.0, w = item.width / 20.0, h = item.height / 20.0;
      switch (item.kind) {
        case report::PageItem::Kind::Text: {
          // Arial Narrow is drawn with Liberation Sans Narrow and every other face with Liberation
          // Sans. The bold and italic flags carry over.
          const std::string family = item.font.name == u"Arial Narrow" ? "Liberation Sans Narrow" : "Liberation Sans";
          cairo_select_font_face(cr, family.c_str(), item.font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                 item.font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
          cairo_set_font_size(cr, item.font.size);
          cairo_font_extents_t fe;
          cairo_font_extents(cr, &fe);
          // cairo_move_to places the baseline rather than the top of the text, so the first line
          // starts one ascent below the top of the item.
          double baseline = y + fe.ascent;
          for (const auto& line : item.lines) {
            const std::string utf8 = ToUtf8(line);
            cairo_text_extents_t te;
            cairo_text_extents(cr, utf8.c_str(), &te);
            double lx = x;
            // Alignment uses x_advance, the width the pen moves across the string. With w of 100
            // and an advance of 40, right alignment starts at x+60 and centred text at x+30.
            if (item.align == report::Align::Right) lx = x + w - te.x_advance;
            else if (item.align == report::Align::Center) lx = x + (w - te.x_advance) / 2;
            cairo_move_to(cr, lx, baseline);
            cairo_show_text(cr, utf8.c_str());
            // Each further line moves down by the font height, so multi-line captions such as the
            // address stack one under another.
            baseline += fe.height;
          }
          break;
        }
        case report::PageItem::Kind::Line:
          // A line runs from (x, y) to (x+w, y+h), so a horizontal rule has h of 0. Its weight is
          // scaled by 20 like the places.
          cairo_set_line_width(cr, item.weight / 20.0);
          cairo_move_to(cr, x, y);
          cairo_line_to(cr, x + w, y + h);
          cairo_stroke(cr);
          break;
        case report::PageItem::Kind::Box:
        case report::PageItem::Kind::Picture:
          // Boxes and pictures both get a fixed 0.75-point outline. A picture also writes its
          // picture text a third of the way across and halfway down, in whatever font the last
          // text item left selected.
          cairo_set_line_width(cr, 0.75);
          cairo_rectangle(cr, x, y, w, h);
          cairo_stroke(cr);
          if (item.kind == report::PageItem::Kind::Picture) {
            cairo_move_to(cr, x + w / 3, y + h / 2);
            cairo_show_text(cr, ToUtf8(item.picture).c_str());
          }
          break;
      }
    }
    // Closes each document page, so the PDF has as many pages as g_placed.pages.
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing flushes the rest of the PDF through Append into bytes, and this must happen before
  // bytes is returned.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return bytes;
}

void ThroughRuntime(benchmark::State& state) {
  // With Iterations(1), this loop body runs once and times all kRounds renders with steady_clock.
  // The summed size goes to DoNotOptimize so that the renders cannot be dropped.
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size_t size = 0;
    for (int i = 0; i < kRounds; ++i) size += RenderThroughRuntime().size();
    benchmark::DoNotOptimize(size);
    g_reportSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(g_reportSeconds);
  }
}

void ThroughBareCairo(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size_t size = 0;
    // Draws the same g_placed every round, so the bare side times only drawing and PDF writing,
    // never layout.
    for (int i = 0; i < kRounds; ++i) size += DrawBare(g_placed).size();
    benchmark::DoNotOptimize(size);
    g_bareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(g_bareSeconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  // Untimed warm-up of both sides. It also fills g_placed before the bare benchmark runs.
  RenderThroughRuntime();  // warm both: fonts found, layout read
  DrawBare(g_placed);
  // UseManualTime makes the reported time the seconds that the loop measured and passed to
  // SetIterationTime.
  benchmark::RegisterBenchmark("report/covernote_pdf_runtime_x40", ThroughRuntime)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("report/covernote_pdf_bare_cairo_x40", ThroughBareCairo)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // Removes the PELMAR_ROOT tree before the figures are judged, and the error code is ignored.
  std::filesystem::remove_all(getenv("PELMAR_ROOT"), ec);
  // Reached when either side never ran, for example when a filter selected only one benchmark.
  if (g_bareSeconds <= 0 || g_reportSeconds <= 0) {
    std::printf("ratio: not measured (target: report runtime within %.1f times bare cairo)\n", kTarget);
    return 1;
  }
  // For example, 1.2 s for the runtime against 0.8 s for bare cairo gives a ratio of 1.5, which is
  // within the target.
  const double ratio = g_reportSeconds / g_bareSeconds;
  const bool met = ratio <= kTarget;
  std::printf("ratio %.2f (report runtime %.3f s, bare cairo %.3f s for %d cover notes of %zu pages); target: within "
              "%.1f times: %s\n",
              ratio, g_reportSeconds, g_bareSeconds, kRounds, g_placed.pages.size(), kTarget, bench::Judged(met));
  return bench::ExitCode(true, met);
}
