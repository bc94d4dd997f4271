/*
 * Tests the layout text parser and the resource parser. A resource table holds named texts that
 * layout lines refer to with @Name. Layout lines are a report line, section lines and indented
 * control lines with key=value or bare-flag attributes. The tests cover continuing the last
 * section when its name repeats, and the line numbers that LayoutError reports for rejected input.
 */
#include "platform/report/layout.h"

#include <gtest/gtest.h>

namespace pelmar::report {
namespace {

TEST(LayoutTest, ReadsSectionsControlsFontsAndResources) {
  // Lines starting with '#' are comments, entries have the form text Key="value", and a CR LF
  // ending is accepted.
  const ResourceTable resources = ParseResources(
      "# the insurer's texts\n"
      "text Name=\"Sample Insurance Berhad\"\n"
      "text Logo=\"LOGO\"\r\n");
  // This layout uses resource references, a trailing '#' comment after a section's attributes,
  // bare flags (bold, grow, italic, nowrap, hidden, keeptogether) and escapes inside quoted text.
  const ReportLayout layout = ParseLayout(
      "report frmX caption=\"Cover Note\" margins=100,200,300,400 font=\"Arial\" size=8\n"
      "section secRptHeader kind=ReportHeader height=2780  # the header\n"
      "  image ImgLogo left=4455 top=0 width=2565 height=1500 picture=@Logo\n"
      "  label lblName left=1 top=2 width=3 height=4 caption=@Name align=center bold size=9.75\n"
      "section grp kind=GroupHeader height=10 group=CLASS,NOTES pagebreak=before keeptogether\n"
      "section secDetails kind=Detail height=12205\n"
      "  textbox txtSI left=3312 top=10 width=1500 height=240 field=SUMINSURED format=\"#,##0.00\" align=right grow\n"
      "  label lblMulti left=0 top=0 width=10 height=10 caption=\"A /\\nB \\\"q\\\"\" font=\"Arial Narrow\" italic nowrap hidden\n"
      "  line ln1 left=0 top=5 width=10800 height=0 weight=30\n"
      "  shape box1 left=0 top=0 width=100 height=100 fill=gray\n"
      "  function sumP left=0 top=0 width=1 height=1 field=PREMIUM op=sum\n",
      resources);
  EXPECT_EQ(layout.name, u"frmX");
  EXPECT_EQ(layout.caption, u"Cover Note");
  EXPECT_EQ(layout.marginLeft, 100);
  // The four margins are read in order, the first being the left and the fourth the bottom.
  EXPECT_EQ(layout.marginBottom, 400);
  ASSERT_EQ(layout.sections.size(), 3u);
  const auto& header = layout.sections[0];
  EXPECT_EQ(header.kind, SectionKind::ReportHeader);
  EXPECT_EQ(header.height, 2780);
  // The @Logo and @Name references are replaced by the resource texts while the layout is parsed.
  EXPECT_EQ(header.controls[0].caption, u"LOGO");
  EXPECT_EQ(header.controls[1].caption, u"Sample Insurance Berhad");
  EXPECT_TRUE(header.controls[1].font.bold);
  // A fractional point size such as 9.75 is kept exactly.
  EXPECT_EQ(header.controls[1].font.size, 9.75);
  EXPECT_EQ(header.controls[1].align, Align::Center);
  const auto& group = layout.sections[1];
  // The group columns are split at the comma. pagebreak=before and the bare keeptogether both set
  // flags.
  EXPECT_EQ(group.groupBy, (std::vector<std::u16string>{u"CLASS", u"NOTES"}));
  EXPECT_TRUE(group.pageBreakBefore && group.keepTogether);
  const auto& details = layout.sections[2].controls;
  EXPECT_EQ(details[0].field, u"SUMINSURED");
  EXPECT_EQ(details[0].format, u"#,##0.00");
  EXPECT_TRUE(details[0].grow);
  // Inside a quoted text, \n becomes CR LF and \" becomes a quote.
  EXPECT_EQ(details[1].caption, u"A /\r\nB \"q\"");
  EXPECT_EQ(details[1].font.name, u"Arial Narrow");
  EXPECT_FALSE(details[1].font.bold);  // each control starts from the report's font
  EXPECT_TRUE(details[1].font.italic);
  EXPECT_FALSE(details[1].wrap);
  // The bare nowrap clears wrap, and hidden clears visible.
  EXPECT_FALSE(details[1].visible);
  EXPECT_EQ(details[2].kind, ControlKind::Line);
  EXPECT_EQ(details[2].weight, 30);
  EXPECT_EQ(details[3].fill, Fill::Gray);
  EXPECT_EQ(details[4].kind, ControlKind::Function);
}

TEST(LayoutTest, ALayoutMadeOfPartsContinuesItsLastSection) {
  // The second secDetails line has no kind, so it continues the section before it. Its height
  // replaces 12205, its control is appended, and the Detail kind is kept.
  const ReportLayout layout = ParseLayout(
      "report r\n"
      "section secDetails kind=Detail height=12205\n  label a left=0 top=0 width=1 height=1\n"
      "section secDetails height=27510\n  label b left=0 top=20000 width=1 height=1\n"
      "section Section5 kind=ReportFooter height=1640\n");
  // Two sections result: the continued detail section and the report footer.
  ASSERT_EQ(layout.sections.size(), 2u);
  EXPECT_EQ(layout.sections[0].height, 27510);
  EXPECT_EQ(layout.sections[0].kind, SectionKind::Detail);
  ASSERT_EQ(layout.sections[0].controls.size(), 2u);
  EXPECT_EQ(layout.sections[0].controls[1].name, u"b");
  // Only the last section read can be continued.
  EXPECT_THROW(ParseLayout("report r\nsection a kind=Detail height=1\nsection b kind=ReportFooter height=1\n"
                           "section a height=2\n"),
               LayoutError);
}

TEST(LayoutTest, FaultsNameTheirLine) {
  const std::pair<const char*, int> cases[] = {
      {"section s kind=Detail height=1\n", 1},                                   // no report line first
      {"report r\nsection s height=1\n", 2},                                     // no kind
      {"report r\nsection s kind=Middle height=1\n", 2},                         // unknown kind
      {"report r\nlabel l left=1\n", 2},                                         // control outside a section
      {"report r\nsection s kind=Detail height=1\ntextbox t left=1\n", 3},       // text box without a field
      {"report r\nsection s kind=Detail height=1\nlabel l left=x\n", 3},         // not a number
      {"report r\nsection s kind=Detail height=1\nlabel l caption=\"open\n", 3},  // unterminated text
      {"report r\nsection s kind=Detail height=1\nlabel l caption=@Missing\n", 3},
      {"report r\nsection s kind=Detail height=1\nlabel l colour=red\n", 3},
      {"report r\nsection s kind=GroupHeader height=1\n", 2},                    // group without columns
      {"report r margins=1,2,3\n", 1},
      {"", 0},
  };
  // Every case must throw LayoutError. An accepted text is recorded as a failure and the loop goes
  // on to the next case.
  for (const auto& [text, line] : cases) {
    try {
      ParseLayout(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const LayoutError& e) {
      // The failing text and the error's message are printed beside a wrong line number.
      EXPECT_EQ(e.Line(), line) << text << " -> " << e.what();
    }
  }
  // A text entry without =value is rejected.
  EXPECT_THROW(ParseResources("text A\n"), LayoutError);
}

}  // namespace
}  // namespace pelmar::report
