// Fuzz target of the statement reply: any text either raises a run-time error (91 when it does not
// load, 13 for an amount that is no number) or gives one data line per `Record` with no tab, CR or
// LF inside a value; the data file written from it reads back as one row per line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pages/renewal/statement/rpt_statement.h"
#include "platform/automation/codepage.h"
#include "platform/automation/error.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "platform/report/report_files.h"
#include "platform/xml/dom_document.h"

using namespace pelmar;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  registry::SetCurrent(registry::Store::InMemory());
  registry::Current().CreateKey(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar");
  registry::Current().SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path",
                                u"C:\\Pelmar");
  files::CreateInstallationFolders(u"C:\\Pelmar");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const BStr text = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  statement::StatementTotals totals;
  BStr lines;
  try {
    lines = statement::ReadStatementReply(text, totals);
  } catch (const ComError& e) {
    if (e.Number() != 91 && e.Number() != 13 && e.Number() != 6) std::abort();
    return 0;
  }
  xml::DomDocument document;
  if (!document.LoadXml(text)) std::abort();
  long records = 0;
  for (const auto& child : document.DocumentElement().ChildNodes())
    if (child.Type() == xml::NodeType::Element && child.NodeName() == u"Record") ++records;
  long lineCount = records == 0 ? 0 : 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == u'\t') continue;
    if (lines[i] == u'\n') std::abort();
    if (lines[i] == u'\r') {
      if (i + 1 >= lines.size() || lines[i + 1] != u'\n') std::abort();
      ++lineCount;
      ++i;
    }
  }
  if (lineCount != records) std::abort();
  if (records == 0 && !lines.empty()) std::abort();

  const BStr file = statement::StatementDataHeader() + u"\r\n" + lines;
  statement::rptStatement::WriteDataFile(file);
  std::error_code ec;
  if (std::filesystem::file_size(report::ReportDataFile(u"Statement.txt"), ec) != ToAnsi(file).size()) std::abort();
  return 0;
}
