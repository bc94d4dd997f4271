#pragma once
// rptPayment: the "Payment Acknowledgement Receipt" of a cover note paid online by card, printed
// at once (no preview) from "\Data\Payment.txt". The data file holds a card number, masked: it is
// deleted as soon as the acknowledgement is printed.
#include "platform/report/data_environment.h"
#include "platform/report/report.h"

namespace pelmar::covernote {

// The first 10 characters of the card number followed by "******", never showing more than all but
// the last four characters of a short number.
BStr MaskCardNumber(const BStr& cardNumber);

class PaymentReport {
 public:
  PaymentReport();
  // Prints the acknowledgement of the cover note: its number and the insured's name in capitals,
  // item 2 (the amount) and the masked item 4 (the card number) of the payment data (items
  // separated by U+FFFD). Errors (fewer than five items among them) reach the caller.
  void PrintPaymentAck(const BStr& coverNoteNo, const BStr& insuredName, const BStr& onlinePaymentData,
                       report::DataEnvironment& dePayment);
  static BStr GetDataFileHeader();
  static void WriteDataFile(const BStr& text);
  report::Report& Report() { return report_; }

 private:
  report::Report report_;
};

const report::ReportLayout& PaymentReportLayout();

}  // namespace pelmar::covernote
