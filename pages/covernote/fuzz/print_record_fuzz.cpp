// Fuzz target: whatever the server answers to the print's cover-note read fills the print record
// without crashing, and the printer text, the receipt and the report's data row are built from
// it; the same answer mapped into the entry by the Cover tab's read is printed from the entry.
// The errors the fill and the builders report are raised as ComError.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pages/covernote/document_read.h"
#include "pages/covernote/fuzz/answering_proxy.h"
#include "pages/covernote/print/covernote_report.h"
#include "pages/covernote/print/print_cn.h"
#include "pages/covernote/print_from_entry.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  using namespace pelmar::covernote;
  fuzz::AnswerEveryCallWith(data, size);
  const std::vector<BStr> fields = toolkit::modStdFunc::Split(fuzz::Answer(), toolkit::modStdFunc::FieldSeparator());
  auto attempt = [](auto&& f) {
    try {
      f();
    } catch (const ComError&) {
    }
  };

  CoverNoteComponent cx;
  EntryPrintView view(cx.Entry());
  PrintModule module(cx.Toolkit(), view);
  attempt([&] { modPrintCN::FillPrintRecord(module, u"A-000001", fields); });
  attempt([&] { modPrintCN::BuildPrePrintedFormText(module, module.record); });
  attempt([&] { modPrintCN::BuildECoverNoteReceiptText(module, module.record, module.record.VehicleNo); });
  attempt([&] { CoverNoteReport(LayoutForRecord(module.record)).GetPrintDetails(module); });

  // The same record read into the entry, then printed from it.
  auto page = dom::Document::Parse(
      u"<input id=txtDocumentNumber><input id=txtCoverNoteNumber value=A-000001><input id=txtCoverNoteNumber1>"
      u"<select id=cboTransactionType><option value=N selected>N</select>");
  CoverTabSite site;
  site.page = page;
  cx.Entry().EntryMode = kModeIssue;
  attempt([&] { coverread::LoadCoverNoteRecord(cx, site, fields); });
  attempt([&] { FillPrintRecordFromEntry(module, cx.Entry()); });
  attempt([&] { modPrintCN::BuildPrePrintedFormText(module, module.record); });
  return 0;
}
