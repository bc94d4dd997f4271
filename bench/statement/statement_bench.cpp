// A statement of 5,000 records: the reply read, the totals summed, "Statement.txt" written and the
// report rendered to PDF through rptStatement.ShowStatement (the preview writes the PDF), against
// the bare work of the same result: libxml2 parsing the same reply, the data file written by a
// plain loop, the report runtime rendering it to PDF. Both in one run, in rounds, each side first
// in turn. Target: within 1.5 times. The last line states the ratio and the target; the exit
// code is 1 when it is missed.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "pages/renewal/statement/rpt_statement.h"
#include "peers/insurer/renewal/statement_handlers.h"
#include "platform/automation/ustring.h"
#include "platform/files/machine.h"
#include "platform/registry/machine_setup.h"
#include "platform/registry/store.h"
#include "platform/report/report.h"
#include "platform/report/report_files.h"

namespace {

using namespace pelmar;

const int kRecords = bench::Size(5000, 500);
const int kRounds = bench::Rounds(4);
constexpr double kTarget = 1.5;

std::u16string g_reply;
std::string g_replyUtf8;
double g_systemSeconds = 0;
double g_bareSeconds = 0;

void Prepare() {
  bench::PrepareWorkstation("statement");
  registry::SetUpMachine(std::filesystem::path(PELMAR_SOURCE_DIR) / "install" / "pelmar.reg");
  g_reply = peers::GeneratedStatementXml(kRecords);
  g_replyUtf8 = ToUtf8(g_reply);
}

// The system: the statement as the component shows it (the preview renders and writes the PDF).
void SystemStatement() {
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scoped(preview);
  report::DataEnvironment de(u"deStatement");
  statement::rptStatement rpt(de);
  rpt.ShowStatement(g_reply, u"A0001", u"AGENCY ONE", u"01/01/2020", u"31/01/2020");
  if (preview.Records().size() != 1) {
    std::fprintf(stderr, "the statement was not shown\n");
    std::exit(2);
  }
}

std::string Amount(double value) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", value < 0 ? -value : value);
  std::string whole(digits, std::strchr(digits, '.'));
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  return (value < 0 ? "-" : "") + grouped + std::strchr(digits, '.');
}

std::string Text(xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

// The bare work: libxml2, a plain loop, and the report runtime on the file.
void BareStatement() {
  xmlDoc* doc = xmlReadMemory(g_replyUtf8.data(), static_cast<int>(g_replyUtf8.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  std::string file = "TRANSDATE\tREFERENCENO\tDOCUMENTNO\tDESC\tPAYMENT\tGROSS\tNETT\tRF\r\n";
  double payment = 0, gross = 0, nett = 0;
  bool first = true;
  for (xmlNode* child = xmlDocGetRootElement(doc)->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(child->name), "Record") != 0)
      continue;
    if (!first) file += "\r\n";
    first = false;
    for (xmlNode* field = child->children; field; field = field->next) {
      if (field->type != XML_ELEMENT_NODE) continue;
      const char* name = reinterpret_cast<const char*>(field->name);
      const std::string text = Text(field);
      double* total = std::strcmp(name, "PaymentAmount") == 0 ? &payment
                      : std::strcmp(name, "GrossAmount") == 0 ? &gross
                      : std::strcmp(name, "NettAmount") == 0  ? &nett
                                                              : nullptr;
      if (std::strcmp(name, "Date") != 0) file += '\t';
      if (total) {
        const double value = text.empty() ? 0 : std::strtod(text.c_str(), nullptr);
        *total += value;
        file += Amount(value);
      } else {
        file += text;
      }
    }
  }
  xmlFreeDoc(doc);
  std::ofstream(report::ReportDataFile(u"Statement.txt"), std::ios::binary) << file;

  report::Report rpt(statement::StatementLayout());
  report::DataEnvironment de(u"deStatement");
  report::OpenReportData(de, u"Statement.txt");
  rpt.SetDataSource(&de);
  rpt.Refresh();
  const std::string pdf = rpt.Render().ToPdf();
  std::ofstream(files::MachineRoot() / "bare.pdf", std::ios::binary) << pdf;
  benchmark::DoNotOptimize(payment + gross + nett);
}

void Statement(benchmark::State& state) {
  for (auto _ : state) {
    bench::TimeInTurn(kRounds, SystemStatement, BareStatement, g_systemSeconds, g_bareSeconds);
    state.SetIterationTime(g_systemSeconds + g_bareSeconds);
  }
}
BENCHMARK(Statement)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double ratio = g_systemSeconds / g_bareSeconds;
  std::printf("statement of %d records: system %.1f ms, bare %.1f ms a statement; ratio %.2f (target <= %.1f): %s\n",
              kRecords, 1000 * g_systemSeconds / kRounds, 1000 * g_bareSeconds / kRounds, ratio, kTarget,
              bench::Judged(ratio <= kTarget));
  return bench::ExitCode(bench::Measured(g_systemSeconds, g_bareSeconds), ratio <= kTarget);
}
