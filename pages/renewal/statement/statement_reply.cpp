#include "pages/renewal/statement/statement_reply.h"

#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/xml/dom_document.h"

namespace pelmar::statement {

namespace {

// An amount text as a number: empty is 0, anything else read under the pinned locale (13 when it
// is no number).
double Amount(const BStr& text) { return text.empty() ? 0.0 : vb::CDbl(Variant(text)); }

// A tab, CR or LF would split the line into other columns or rows of the data file. The text
// source reads a field that begins with a double quote up to the closing one (the tabs after an
// unclosed one with it) and a doubled one as one: such a value goes quoted, its quotes doubled,
// so that it reads back as it came.
BStr CellText(BStr text) {
  for (auto& c : text)
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  if (!text.starts_with(u'"') && text.find(u"\"\"") == BStr::npos) return text;
  BStr quoted = u"\"";
  for (char16_t c : text) {
    if (c == u'"') quoted += u'"';
    quoted += c;
  }
  return quoted + u'"';
}

bool IsElement(const xml::Node& node) { return node.Type() == xml::NodeType::Element; }

void ReadOutstanding(const xml::Node& totalOutstanding, StatementTotals& totals) {
  const auto children = totalOutstanding.ChildNodes();
  for (long i = 0; i < children.Length(); ++i) {
    const auto child = children.Item(i);
    if (!IsElement(child)) continue;
    const BStr name = child.NodeName();
    if (name == u"Gross") totals.outstandingGross = Amount(child.Text());
    else if (name == u"Nett") totals.outstandingNett = Amount(child.Text());
  }
}

BStr RecordLine(const xml::Node& record, StatementTotals& totals) {
  BStr date;
  bool dateSeen = false;
  BStr rest;
  const auto children = record.ChildNodes();
  for (long i = 0; i < children.Length(); ++i) {
    const auto child = children.Item(i);
    if (!IsElement(child)) continue;
    const BStr name = child.NodeName();
    if (name == u"Date" && !dateSeen) {
      date = CellText(child.Text());
      dateSeen = true;
      continue;
    }
    double* runningTotal = name == u"PaymentAmount" ? &totals.payment
                           : name == u"GrossAmount" ? &totals.gross
                           : name == u"NettAmount"  ? &totals.nett
                                                    : nullptr;
    rest += u'\t';
    if (runningTotal) {
      const double amount = Amount(child.Text());
      *runningTotal += amount;
      rest += FormatStatementAmount(amount);
    } else {
      rest += CellText(child.Text());
    }
  }
  return date + rest;
}

}  // namespace

BStr StatementDataHeader() { return u"TRANSDATE\tREFERENCENO\tDOCUMENTNO\tDESC\tPAYMENT\tGROSS\tNETT\tRF"; }

BStr FormatStatementAmount(double amount) { return vb::FormatNumber(Variant(amount), 2); }

BStr ReadStatementReply(const BStr& xmlText, StatementTotals& totals) {
  totals = {};
  xml::DomDocument document;
  document.LoadXml(xmlText);
  // A text that did not load has no document element: walking it raises 91.
  const auto children = document.DocumentElement().ChildNodes();
  BStr lines;
  bool firstLine = true;
  for (long i = 0; i < children.Length(); ++i) {
    const auto child = children.Item(i);
    if (!IsElement(child)) continue;
    const BStr name = child.NodeName();
    if (name == u"TotalOutstanding") {
      ReadOutstanding(child, totals);
    } else if (name == u"TotalReceiptUnmatched") {
      const BStr text = child.Text();
      totals.receiptUnmatched = vb::CDbl(Variant(vb::FormatNumber(Variant(text.empty() ? BStr(u"0") : text), 2)));
    } else if (name == u"Record") {
      if (!firstLine) lines += u"\r\n";
      firstLine = false;
      lines += RecordLine(child, totals);
    }
  }
  return lines;
}

}  // namespace pelmar::statement
