/*
 * Turns the server's XML answer for one cover-note book into a tab-separated table plus the agent
 * and date captions, then fills the used-cover-notes report and shows it. ReadUsedCoverNotes walks
 * the root's children in document order, building rows as the fields arrive. ShowUsedCNotesList
 * sets the book number and the two footer notes first, then reads the answer, writes the table as
 * the report's data file, opens it through the data environment, binds it and shows the report.
 * Any exception on that path ends the listing silently.
 */
#include "pages/admin/agency/used_cn.h"

#include "pages/admin/agency/layout_files.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/report/layout.h"
#include "platform/report/report_files.h"
#include "platform/xml/dom_document.h"

namespace pelmar::admin::agency {

namespace {

// The layout is parsed from its file on the first call only, as a function-local static, and every
// UsedCNReport is built from it.
const report::ReportLayout& UsedCNLayout() {
  static const report::ReportLayout layout =
      report::ParseLayout(LayoutFile("used_cn.rpt"), print_resources::InsurerTexts());
  return layout;
}

// A value inside the table: a TAB, CR or LF in it would move the columns or rows, so it becomes a blank.
BStr Cell(const BStr& value) {
  BStr cell = value;
  // Each character is swapped one for one, so a CR LF pair gives two blanks: "TAN\tAH\r\nKOW"
  // becomes "TAN AH  KOW".
  for (char16_t& c : cell)
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  return cell;
}

// "a-000501" loses its hyphen and is upper-cased to "A000501".
BStr NumberWithoutHyphens(const BStr& value) { return vb::UCase(vb::Replace(value, u"-", u"")); }

}  // namespace

UsedCoverNotesListing ReadUsedCoverNotes(const BStr& xmlText) {
  xml::DomDocument doc;
  // The parser's code and reason are raised, and ShowUsedCNotesList swallows them.
  if (!doc.LoadXml(xmlText)) RaiseError(doc.GetParseError().errorCode, doc.GetParseError().reason, u"rptUsedCN");
  UsedCoverNotesListing listing;
  BStr agentText;  // the code and its separator, until the name arrives
  BStr rows;
  // This is kept across notes and changes only when a Status field is read, so a note's Status
  // must come before its other fields to govern them.
  BStr status;
  const xml::NodeList children = doc.DocumentElement().ChildNodes();
  for (long i = 0; i < children.Length(); ++i) {
    const xml::Node node = children.Item(i);
    const BStr name = node.NodeName();
    const BStr value = vb::CStr(node.NodeTypedValue());
    if (name == u"AgentCode") {
      // A code replaces any text held so far. For Name "LIM", Code "X", Name "LIM", the caption
      // goes "LIM", then "X - " is held, then "X - LIM".
      agentText = value + u" - ";
    } else if (name == u"AgentName") {
      // The caption is what the text holds when the name arrives.
      agentText += value;
      // A code with no later name never reaches the caption, which then stays empty.
      listing.agent = agentText;
    } else if (name == u"Date") {
      listing.date = value;
    } else if (name == u"CoverNote") {
      const xml::NodeList fields = node.ChildNodes();
      for (long j = 0; j < fields.Length(); ++j) {
        const xml::Node field = fields.Item(j);
        const BStr fieldName = field.NodeName();
        const BStr text = Cell(vb::CStr(field.NodeTypedValue()));
        if (fieldName == u"CoverNoteNumber") {
          // Each CoverNoteNumber starts a new row, and rows are joined by CR LF with none after
          // the last.
          if (!rows.empty()) rows += u"\r\n";
          rows += NumberWithoutHyphens(text);
        } else if (fieldName == u"Status") {
          status = text;
          // A cancelled note fills all of its remaining columns at once: CANCELLED under Issue
          // Date, then empty Name, Class and Duration. Its later fields are skipped by the status
          // checks below.
          rows += status == u"C" ? BStr(u"\tC\tCANCELLED\t\t\t") : u"\t" + status;
        } else if (fieldName == u"IssueDate" || fieldName == u"InsuredName" || fieldName == u"Class" ||
                   fieldName == u"EffectiveDate") {
          if (status != u"C") rows += u"\t" + text;
        } else if (fieldName == u"ExpiryDate") {
          // The expiry date joins the effective date with a blank in the Duration column, as in
          // "03-Jan-2005 02-Jan-2006".
          if (status != u"C") rows += u" " + text;
        }
      }
    }
  }
  // With no notes, the table is just the header and CR LF.
  listing.table = UsedCNReport::GetHeaderLine() + u"\r\n" + rows;
  return listing;
}

UsedCNReport::UsedCNReport() : report_(UsedCNLayout()) {}

BStr UsedCNReport::GetHeaderLine() {
  return u"Cover Note Number\tCover Note Status\tIssue Date\tProposer Name\tClass\tDuration";
}

void UsedCNReport::WriteDataFile(const BStr& text) { report::ReplaceReportDataFile(kUsedCNDataFile, text); }

void UsedCNReport::ShowUsedCNotesList(const BStr& xmlText, const BStr& bookNumber) {
  try {
    // A book "A-5" gives "COVER NOTE BOOK NO : A5".
    report::SetControlCaption(report_, u"secPageHeader", u"lblCNBookNo",
                              vb::UCase(u"Cover Note Book No : " + vb::Replace(bookNumber, u"-", u"")));
    report::SetControlCaption(report_, u"secReportFooter", u"lblnb1",
                              u"Application for a fresh book of Cover Notes will "
                              u"only be considered when this report is completed in "
                              u"full & returned to this office.");
    report::SetControlCaption(report_, u"secReportFooter", u"lblnb2",
                              u"The original and duplicate of all Cover Notes which are "
                              u"not wanted or cancelled immediately after issue should "
                              u"be returned to this office together with this report.");
    // The answer is read only after the fixed captions are set. A parse error here skips the data
    // file and the report.
    const UsedCoverNotesListing listing = ReadUsedCoverNotes(xmlText);
    report::SetControlCaption(report_, u"secReportHeader", u"lblAgentName", listing.agent);
    report::SetControlCaption(report_, u"secReportFooter", u"lblDate", listing.date);
    WriteDataFile(listing.table);
    // The data environment is made on the first show and reused for each later one.
    if (!DEUsedCN) DEUsedCN = std::make_unique<report::DataEnvironment>(u"DEUsedCN");
    // The data file is written before it is opened, and the source is bound before Refresh and
    // Show.
    report::OpenReportData(*DEUsedCN, kUsedCNDataFile);
    report_.SetDataSource(DEUsedCN.get(), DEUsedCN->Command1.Name());
    report_.Refresh();
    report_.Show();
  } catch (const std::exception&) {
    // The listing ends without a report and without a message.
  }
}

}  // namespace pelmar::admin::agency
