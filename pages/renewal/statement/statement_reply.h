#pragma once
// The statement reply ("DazoRodazaded.Production.StatementAccount"): an XML text whose root holds
// the outstanding totals (`TotalOutstanding` with `Gross` and `Nett`), the unmatched receipts
// (`TotalReceiptUnmatched`) and one `Record` per statement line. Names compare exactly; other
// elements are ignored.
#include "platform/automation/ustring.h"

namespace pelmar::statement {

// The three totals of the reply and the running totals of its lines.
struct StatementTotals {
  double outstandingGross = 0;
  double outstandingNett = 0;
  double receiptUnmatched = 0;  // rounded to two decimals
  double payment = 0;
  double gross = 0;
  double nett = 0;
};

// The header line of "Statement.txt" (no line end).
BStr StatementDataHeader();

// An amount as the data file and the footer show it: two decimals, grouped ("1,234.50").
BStr FormatStatementAmount(double amount);

// Reads the reply: fills the totals as it walks (they start at 0) and gives the data lines of the
// file, CR LF between lines and none after the last ("" when the reply has no `Record`).
// A line starts at each `Record`: its `Date` first (empty when it has none), then its other
// children in document order, the three amounts formatted (an empty amount is 0). A tab, CR or LF
// inside a value is written as a blank; a value that begins with a double quote or holds two in a
// row is written quoted, its quotes doubled, so that the text source reads it back unchanged.
// Raises as the walk did: 91 when the text does not load (no document element), 13 for an amount
// that is no number.
BStr ReadStatementReply(const BStr& xml, StatementTotals& totals);

}  // namespace pelmar::statement
