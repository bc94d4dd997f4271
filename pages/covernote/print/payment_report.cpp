/*
 * Prints the payment acknowledgement of a card-paid cover note. The layout is parsed once from the
 * compiled-in payment.rpt with the print resources' insurer texts. PrintPaymentAck builds one
 * tab-separated data row, writes it under a header line to the data file, binds the data
 * environment to that file, then refreshes and prints the report. It deletes the file afterwards,
 * whether the print succeeded or failed.
 */
#include "pages/covernote/print/payment_report.h"

#include "pages/covernote/print/layout_files.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/report/report_files.h"

namespace pelmar::covernote {

namespace {
constexpr std::u16string_view kDataFile = u"Payment.txt";
}

// Keeps at most 10 leading characters and never the last four. A 16-digit number keeps min(10, 12)
// = 10 characters, an 8-character one keeps 4, and one of 4 or fewer characters becomes just
// "******".
BStr MaskCardNumber(const BStr& cardNumber) {
  const size_t shown = std::min<size_t>(10, cardNumber.size() > 4 ? cardNumber.size() - 4 : 0);
  return cardNumber.substr(0, shown) + u"******";
}

const report::ReportLayout& PaymentReportLayout() {
  static const report::ReportLayout layout =
      report::ParseLayout(LayoutFile("payment.rpt"), print_resources::InsurerTexts());
  return layout;
}

PaymentReport::PaymentReport() : report_(PaymentReportLayout()) {}

BStr PaymentReport::GetDataFileHeader() { return u"COVERNOTENUMBER\tINSUREDNAME\tAMOUNTPAYABLE\tCREDITCARDNO"; }

void PaymentReport::WriteDataFile(const BStr& text) { report::ReplaceReportDataFile(kDataFile, text); }

void PaymentReport::PrintPaymentAck(const BStr& coverNoteNo, const BStr& insuredName, const BStr& onlinePaymentData,
                                    report::DataEnvironment& dePayment) {
  const auto items = toolkit::modStdFunc::Split(onlinePaymentData, toolkit::modStdFunc::ItemSeparator());
  // Raises 9 before anything is written, so a short payment text leaves no card data on disk.
  if (items.size() < 5) RaiseError(9);
  const BStr row = vb::UCase(coverNoteNo) + u"\t" + vb::UCase(insuredName) + u"\t" + items[2] + u"\t" +
                   MaskCardNumber(items[4]);
  WriteDataFile(GetDataFileHeader() + u"\r\n" + row);
  try {
    report::OpenReportData(dePayment, kDataFile);
    report_.SetDataSource(&dePayment);
    report_.Refresh();
    report_.PrintReport();
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(report::ReportDataFile(kDataFile), ec);
    throw;
  }
  // The card digits stay on disk no longer than the print needs them.
  std::error_code ec;
  std::filesystem::remove(report::ReportDataFile(kDataFile), ec);
}

}  // namespace pelmar::covernote
