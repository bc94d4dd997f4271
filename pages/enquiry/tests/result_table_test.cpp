// The result tables: headers per kind and mode, rows per kind, sorting with its indicators, and
// row clicks that open the next screen.
#include <gtest/gtest.h>

#include "pages/enquiry/tests/enquiry_testkit.h"
#include "platform/automation/vb.h"

namespace pelmar::enquiry::test {
namespace {

// Attributes are converted to UTF-8 so they can be joined into the golden text.
std::string Attr(const dom::ElementPtr& e, const char16_t* name) { return ToUtf8(e->GetAttribute(name)); }

// One line per header cell: width, align, padding, tab index and its link and image.
std::string DumpHeader(const dom::ElementPtr& container) {
  std::string out;
  // at(0) throws when there is no table or no row, so a missing header fails the test rather than
  // reading past the end.
  auto table = container->GetElementsByTagName(u"TABLE").at(0);
  auto row = table->Rows().at(0);
  out += "table class=" + Attr(table, u"class") + " width=" + Attr(table, u"width") +
         " cellSpacing=" + Attr(table, u"cellSpacing") + "\n";
  out += "row id=" + Attr(row, u"id") + " class=" + Attr(row, u"class") +
         " cursor=" + ToUtf8(row->GetStyle().Get(u"cursor")) + "\n";
  for (const auto& cell : row->Cells()) {
    out += "cell width=" + Attr(cell, u"width") + " align=" + Attr(cell, u"align") +
           " paddingRight=" + ToUtf8(cell->GetStyle().Get(u"paddingRight")) + " tab=" + std::to_string(cell->TabIndex()) +
           " noWrap=" + Attr(cell, u"noWrap") + "\n";
    auto links = cell->GetElementsByTagName(u"A");
    for (const auto& a : links) {
      out += "  link " + Attr(a, u"id") + " '" + ToUtf8(a->InnerText()) + "' align=" +
             ToUtf8(a->GetStyle().Get(u"textAlign")) + " weight=" + ToUtf8(a->GetStyle().Get(u"fontWeight")) +
             " visibility=" + ToUtf8(a->GetStyle().Visibility()) + " behaviour=" +
             (a->HasBehavior(u"./Behaviors/DataEntry.htc") ? "yes" : "no") + "\n    onClicked=" + Attr(a, u"onClicked") +
             "\n";
    }
    for (const auto& img : cell->GetElementsByTagName(u"IMG")) {
      out += "  image " + Attr(img, u"id") + " src=" + Attr(img, u"src") +
             " visibility=" + ToUtf8(img->GetStyle().Visibility()) + "\n";
    }
  }
  return out;
}

// One line per body row: id, class, row script, then each cell's id, kind, width, settings, text.
std::string DumpRows(const dom::ElementPtr& table) {
  std::string out;
  for (const auto& row : table->Rows()) {
    out += "row " + Attr(row, u"id") + " class=" + Attr(row, u"class") + " onClicked=" + Attr(row, u"onClicked") + "\n";
    for (const auto& cell : row->Cells()) {
      auto links = cell->GetElementsByTagName(u"A");
      // A cell with a link is reported through its first link. The id, text, script and hidden
      // mark come from the link, while width, align, tab and style stay the cell's.
      const auto& holder = links.empty() ? cell : links[0];
      out += "  " + std::string(links.empty() ? "cell" : "link") + " id=" + Attr(holder, u"id") +
             " width=" + Attr(cell, u"width") + " align=" + Attr(cell, u"align") +
             " tab=" + std::to_string(cell->TabIndex()) + " style=" + ToUtf8(cell->GetStyle().CssText()) +
             " text='" + ToUtf8(holder->InnerText()) + "'";
      if (!links.empty()) out += " onClicked=" + Attr(links[0], u"onClicked");
      // Only a hidden holder is marked; visible and unset both print nothing.
      if (holder->GetStyle().Visibility() == u"hidden") out += " hidden";
      out += "\n";
    }
  }
  return out;
}

class ResultTableTest : public EnquiryTest {};

// Each mode is built under the agent type set just before it. Mode 3 is dumped for types A and H,
// and mode 7 for A and C, so type-dependent headers show in the golden text.
TEST_F(ResultTableTest, HeadersPerKindAndMode) {
  std::string all;
  struct Case {
    std::int32_t mode;
    const char16_t* agentType;
  } cases[] = {{0, u"A"}, {1, u"A"}, {2, u"A"}, {3, u"A"}, {3, u"H"}, {5, u"A"},
               {4, u"A"}, {6, u"A"}, {7, u"A"}, {7, u"C"}, {8, u"A"}};
  for (const auto& c : cases) {
    SetAgentType(c.agentType);
    auto& t = Build(c.mode);
    EXPECT_TRUE(t.HeaderBuilt());
    all += "== mode " + std::to_string(c.mode) + " agent type " + ToUtf8(c.agentType) + "\n";
    all += DumpHeader(ById(u"divEnquiryHeader"));
  }
  // A sub table is built with its header as row 0 and already counts 1 before any row is added.
  for (auto kind : {TableKind::ExtendedCover, TableKind::NamedDriver}) {
    auto& t = BuildSubTable(kind);
    EXPECT_EQ(t.RowCountValue(), 1);
    auto row = t.Table()->Rows().at(0);
    all += "== " + Attr(t.Table(), u"id") + " class=" + Attr(t.Table(), u"class") + " row " + Attr(row, u"id") +
           " " + Attr(row, u"class") + "\n";
    for (const auto& cell : row->Cells()) {
      all += "  '" + ToUtf8(cell->InnerText()) + "' width=" + Attr(cell, u"width") + " align=" + Attr(cell, u"align") +
             " noWrap=" + Attr(cell, u"noWrap") + "\n";
    }
  }
  ExpectGolden("headers", all);
}

TEST_F(ResultTableTest, RowsPerKind) {
  std::string all;
  // Each section is headed by its title and the row count after the fill, then the dumped rows,
  // all in one golden string.
  auto add = [&](std::int32_t mode, const char* title, auto fill) {
    auto& t = Build(mode);
    fill(t);
    all += "== " + std::string(title) + " count " + std::to_string(t.RowCountValue()) + "\n" + DumpRows(t.Table());
  };
  add(0, "renewals", [](Enquiry& t) {
    t.Add(u"P-0001", u"TAN AH KOW", u"WXY 1234", u"01/03/2024", u"28/02/2025", u"");
    t.Add(u"P-0002", u"LIM", u"TBA", u"", u"", u"");
  });
  add(1, "cover notes", [](Enquiry& t) { t.Add(u"A-000501", u"TAN", u"WXY1", u"TBA", u"", u"Issued (Open)"); });
  // With agent type H the key before "?" is an agent code. Mode 1 (below, with type A) keeps the
  // whole key.
  SetAgentType(u"H");
  add(3, "proposals H", [](Enquiry& t) {
    t.Add(u"AG001?PR-9", u"TAN", u"WXY1", u"01/03/2024", u"28/02/2025", u"C-1");
    t.Add(u"PR-10", u"LIM", u"WXY2", u"01/03/2024", u"28/02/2025", u"");
  });
  SetAgentType(u"A");
  add(1, "proposal key shown whole outside mode 3",
      [](Enquiry& t) { t.Add(u"AG001?PR-9", u"TAN", u"WXY1", u"", u"", u"I"); });
  add(4, "submissions", [](Enquiry& t) {
    t.AddForSL(u"S-1", u"08/09/2015", u"1234.5");
    t.AddForSL(u"S-2", u"", u"");  // fails at the amount: no row, not counted
    t.AddForSL(u"S-3", u"09/09/2015", u"-20");
  });
  add(6, "endorsements", [](Enquiry& t) {
    t.AddEH(u"POL-1", u"WXY1", u"01/03/2024", u"28/02/2025", u"1200.00", u"0", u"2", u"15/03/2024");
  });
  add(7, "ISM", [](Enquiry& t) {
    t.AddISM(u"A-000501", u"REF1", u"ENQ", u"WXY1", u"800101015555", u"ABC", u"25.00", u"01/03/2024");
  });
  // The two mode-8 sections differ only in this link, so the golden text shows what the row gives
  // without a submission screen.
  Shared().SubmissionScreenLink = u"";
  add(8, "online payments, no screen", [](Enquiry& t) {
    t.AddForSOL(u"S-8", u"PAY-1", u"08/09/2015", u"99", u"Pending", u"Paid", u"AG001");
  });
  Shared().SubmissionScreenLink = u"CNReplen.htm";
  add(8, "online payments", [](Enquiry& t) {
    t.AddForSOL(u"S-8", u"PAY-1", u"08/09/2015", u"99", u"Pending", u"Paid", u"AG001");
  });
  {
    auto& t = BuildSubTable(TableKind::ExtendedCover);
    EXPECT_TRUE(t.AddExtCover(u"Windscreen", u"1000", u"15", u"150"));
    // ErrorOf gives the HRESULT the add raised: a sum "x" is VB error 13.
    EXPECT_EQ(pelmar::test::ErrorOf([&] { t.AddExtCover(u"Flood", u"x", u"0", u"0"); }), VbErrorHr(13));
    // A failed add leaves no row behind, so this Flood row follows Windscreen directly.
    EXPECT_TRUE(t.AddExtCover(u"Flood", u"0", u"0", u"25"));
    all += "== extended covers count " + std::to_string(t.RowCountValue()) + "\n" + DumpRows(t.Table());
  }
  {
    auto& t = BuildSubTable(TableKind::NamedDriver);
    t.AddDriver(u"ALI", u"800101015555", u"01/01/1980", u"01/01/2000", u"Male", u"Clerk", u"Self");
    // Empty fields still make a row.
    t.AddDriver(u"BALA", u"", u"", u"", u"", u"", u"");
    all += "== drivers count " + std::to_string(t.RowCountValue()) + "\n" + DumpRows(t.Table());
  }
  ExpectGolden("rows", all);
  // The failed submission add: its message (description and source), no row left behind.
  ASSERT_EQ(ui->Transcript().size(), 1u);
  // The message is the description alone in an OK box.
  EXPECT_EQ(ui->Transcript()[0].text, u"Type mismatch");
  EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OK);
}

TEST(EnquiryDateTextTest, WritesWhatTheDateFormatWrites) {
  // Dates as the server sends them, with times, leap days, the first years the runtime takes and
  // texts that are no date: the row text is always Format(date, "dd-MMM-yyyy") or the text as sent.
  for (const char16_t* text : {u"01/03/2024", u"29/02/2024", u"31/12/9999", u"1/1/100", u"15/06/0999",
                               u"31/12/2024 23:59:59", u"2024-03-01", u"01/03/2024 12:30:00", u"",
                               u"32/13/2024", u"TBA", u"  05/05/1985  "}) {
    // Holds the parsed date only when TryParseDate succeeds.
    double date = 0;
    // The expected text comes from the same runtime parse and Format, so the test ties
    // EnquiryDateText to them, not to fixed strings.
    const BStr expected = vb::TryParseDate(text, date) ? vb::Format(Variant::Date(date), u"dd-MMM-yyyy") : BStr(text);
    EXPECT_EQ(ToUtf8(EnquiryDateText(text)), ToUtf8(expected)) << ToUtf8(text);
  }
}

TEST_F(ResultTableTest, ClearAndHighlight) {
  auto& t = Build(0);
  // Rows P-1 to P-5; CellOfRow counts from 1, so Rows()[2] is row 3 here because the header sits
  // in its own div.
  for (int i = 1; i <= 5; ++i) t.Add(u"P-" + ToText(i), u"N", u"V", u"", u"", u"");
  Click(CellOfRow(3, u"lblInsuredName"));
  Click(CellOfRow(5, u"lblInsuredName"));
  // Highlighting row 5 returns row 3 to its odd-row class.
  EXPECT_EQ(Attr(t.Table()->Rows()[2], u"class"), "clsOddRow");
  EXPECT_EQ(Attr(t.Table()->Rows()[4], u"class"), "clsHighliteRow");
  Click(CellOfRow(5, u"lblVehicleNo"));
  // A second cell of the highlighted row keeps it highlighted instead of toggling.
  EXPECT_EQ(Attr(t.Table()->Rows()[4], u"class"), "clsHighliteRow");
  t.ClearUI();
  EXPECT_EQ(t.RowCountValue(), 0);
  EXPECT_TRUE(t.Table()->Rows().empty());
  t.ClearUI();
  // Clearing empties the rows but keeps the highlighted row number.
  EXPECT_EQ(t.HighlightedRow(), 5);

  auto& sub = BuildSubTable(TableKind::NamedDriver);
  sub.AddDriver(u"A", u"", u"", u"", u"", u"", u"");
  sub.AddDriver(u"B", u"", u"", u"", u"", u"", u"");
  // In a sub table row 0 is the header, so Rows()[1] and Rows()[2] are the two drivers.
  Click(sub.Table()->Rows()[1]->All(u"txtICNo"));
  Click(sub.Table()->Rows()[2]->All(u"txtICNo"));
  EXPECT_EQ(Attr(sub.Table()->Rows()[1], u"class"), "clsOddRow");
  EXPECT_EQ(Attr(sub.Table()->Rows()[2], u"class"), "clsHighliteRow");
}

TEST_F(ResultTableTest, SortingOrdersAndIndicators) {
  auto& t = Build(1);
  t.Add(u"C-1", u"b", u"V1", u"01/03/2024", u"28/02/2025", u"Issued");
  t.Add(u"C-2", u"a", u"V2", u"02/03/2024", u"28/02/2025", u"Missing");
  t.Add(u"C-3", u"B", u"V3", u"03/03/2024", u"28/02/2025", u"Issued");
  auto image = ById(u"imgTriangle1");
  ClickTitle(u"ttlInsuredName");
  // Names "b", "a", "B" sort ascending as B, a, b: uppercase comes before lowercase. The status
  // column follows each row.
  EXPECT_EQ(Column(u"lblInsuredName"), (std::vector<BStr>{u"B", u"a", u"b"}));
  EXPECT_EQ(Column(u"lblStatus"), (std::vector<BStr>{u"Issued", u"Missing", u"Issued"}));
  // imgTriangle1 marks the name column: up for ascending.
  EXPECT_EQ(image->GetStyle().Visibility(), u"visible");
  EXPECT_EQ(image->GetAttribute(u"src"), u"Images/triangleup.gif");
  EXPECT_TRUE(t.Flag(SortFlag::InsuredName));
  ClickTitle(u"ttlInsuredName");
  EXPECT_EQ(Column(u"lblInsuredName"), (std::vector<BStr>{u"b", u"a", u"B"}));
  EXPECT_EQ(image->GetAttribute(u"src"), u"Images/triangledown.gif");
  ClickTitle(u"ttlInsuredName");
  EXPECT_EQ(image->GetAttribute(u"src"), u"Images/triangleup.gif");
  // Equal keys keep their order in both directions.
  ClickTitle(u"ttlStatus");
  // From B(C-3), a(C-2), b(C-1), ascending by status gives Issued C-3, Issued C-1, Missing C-2.
  // Descending moves Missing first and still keeps C-3 before C-1.
  EXPECT_EQ(Column(u"lblPolicyNo"), (std::vector<BStr>{u"C-3", u"C-1", u"C-2"}));
  // A new sort column hides the previous column's triangle.
  EXPECT_EQ(image->GetStyle().Visibility(), u"hidden");
  ClickTitle(u"ttlStatus");
  EXPECT_EQ(Column(u"lblPolicyNo"), (std::vector<BStr>{u"C-2", u"C-3", u"C-1"}));
  // By date; then a new page of results resets the indicators and the flags.
  ClickTitle(u"ttlEffDate");
  EXPECT_EQ(Column(u"lblEffDate"), (std::vector<BStr>{u"01-Mar-2024", u"02-Mar-2024", u"03-Mar-2024"}));
  t.DeleteTriangle();
  // DeleteTriangle hides the date column's image and clears its flag.
  EXPECT_EQ(ById(u"imgTriangle3")->GetStyle().Visibility(), u"hidden");
  EXPECT_FALSE(t.Flag(SortFlag::EffDate));
  // The untitled agent-code column: nothing changes, the flag still flips.
  ClickTitle(u"ttlAgentCode");
  // Still ascending by date; the agent-code click reorders nothing.
  EXPECT_EQ(Column(u"lblPolicyNo"), (std::vector<BStr>{u"C-1", u"C-2", u"C-3"}));
  EXPECT_TRUE(t.Flag(SortFlag::AgentCode));
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST_F(ResultTableTest, ADateThatDoesNotConvertLeavesThePolicyTableAsItWas) {
  auto& t = Build(0);
  t.Add(u"P-2", u"B", u"V2", u"01/03/2024", u"28/02/2025", u"");
  t.Add(u"P-1", u"A", u"V1", u"02/03/2024", u"28/02/2025", u"");
  // Row 2's date no longer converts, and the sort by vehicle number fails on it.
  CellOfRow(2, u"lblEffDate")->SetInnerText(u"later");
  ClickTitle(u"ttlVehicleNo");
  // The rows stay in the order they were added.
  EXPECT_EQ(Column(u"lblPolicyNo"), (std::vector<BStr>{u"P-2", u"P-1"}));
  EXPECT_EQ(ById(u"imgTriangle2")->GetStyle().Visibility(), u"hidden");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].substr(0, 4), u"13: ");
  // The flag has already flipped before the failure.
  EXPECT_TRUE(t.Flag(SortFlag::VehicleNo));  // the policy sorts report their own errors
}

TEST_F(ResultTableTest, SortingByAmountRiskAndSubmissionTypes) {
  auto& eh = Build(6);
  // The premium is given with a comma and decimals, and the sort rewrites it as a plain number.
  eh.AddEH(u"POL-1", u"V1", u"", u"", u"1,200.00", u"0", u"10", u"15/03/2024");
  eh.AddEH(u"POL-1", u"V2", u"", u"", u"900.00", u"0", u"9", u"16/03/2024");
  ClickTitle(u"ttlPremium");
  // 900 before 1,200 by value.
  EXPECT_EQ(Column(u"lblRiskNo"), (std::vector<BStr>{u"9", u"10"}));
  EXPECT_EQ(Column(u"txtPremium"), (std::vector<BStr>{u"900", u"1200"}));
  ClickTitle(u"ttlRiskNo");  // descending? no: the first click on a column sorts ascending
  // Risk "9" before "10", so the risk is compared as a number, not as text.
  EXPECT_EQ(Column(u"lblRiskNo"), (std::vector<BStr>{u"9", u"10"}));
  ClickTitle(u"ttlRiskNo");
  EXPECT_EQ(Column(u"lblRiskNo"), (std::vector<BStr>{u"10", u"9"}));

  auto& sl = Build(4);
  Shared().SubmissionAgentCodes = {u"N", u"M"};
  sl.AddForSL(u"S-1", u"08/09/2015", u"1200");
  sl.AddForSL(u"S-2", u"09/09/2015", u"900");
  ClickTitle(u"ttlSubmitAmt");
  // Ascending amount: S-2 (900) then S-1 (1200).
  EXPECT_EQ(Column(u"lblSubmitNo"), (std::vector<BStr>{u"S-2", u"S-1"}));
  // The submission agent codes move with their rows: {N, M} becomes {M, N}.
  EXPECT_EQ(Shared().SubmissionAgentCodes, (std::vector<BStr>{u"M", u"N"}));
  // An amount that does not convert: the standard message, the table as it was, the flag kept.
  sl.AddForSL(u"S-3", u"10/09/2015", u"5");
  CellOfRow(3, u"lblSubmitAmt")->SetInnerText(u"abc");
  // One code per row is kept.
  Shared().SubmissionAgentCodes.push_back(u"M");
  const bool flag = sl.Flag(SortFlag::SLSubmitNo);
  ClickTitle(u"ttlSubmitNo");
  // The table stays as it was, and the flag is unchanged.
  EXPECT_EQ(Column(u"lblSubmitNo"), (std::vector<BStr>{u"S-2", u"S-1", u"S-3"}));
  EXPECT_EQ(sl.Flag(SortFlag::SLSubmitNo), flag);
  ASSERT_FALSE(ui->Transcript().empty());
  EXPECT_EQ(ui->Transcript().back().text.substr(0, 4), u"13: ");
}

// A sort puts the rows it took out back in place of building them anew: the table afterwards must
// be the one a rebuild through the adders gives. The same rows are sorted twice, once as they are
// and once with their behaviour taken off, which the rebuild in place does not take, so those
// rows are made anew; markup and behaviours must agree, a highlighted row included.
TEST_F(ResultTableTest, ASortLeavesTheTableARebuildWouldLeave) {
  struct Case {
    const char* name;
    std::int32_t mode;
    BStr agentType;
    std::vector<const char16_t*> titles;  // clicked in turn
  };
  const Case cases[] = {
      {"renewals by name, then by date", 0, u"A", {u"ttlInsuredName", u"ttlEffDate", u"ttlEffDate"}},
      {"cover notes by status, open cover", 1, u"A", {u"ttlStatus", u"ttlVehicleNo"}},
      {"proposals of an agent of type H by agent", 3, u"H", {u"ttlAgentCode", u"ttlPolicyNo"}},
      {"endorsements by premium and risk", 6, u"A", {u"ttlPremium", u"ttlRiskNo", u"ttlTransDate"}},
      {"ISM requests", 7, u"A", {u"ttlVehicleNo", u"ttlNCDEffDate"}},
      {"submissions by amount and date", 4, u"A", {u"ttlSubmitAmt", u"ttlSubmitDate"}},
      {"online submissions", 8, u"A", {u"ttlSubmitStatus", u"ttlSubmitAmt", u"ttlSubmitDate"}},
  };
  // Four rows with k = 4, 3, 2, 1 and days 01, 04, 03, 02 (1 + (i*3) % 4). Names, statuses and
  // premiums repeat, so equal keys occur. Type H proposals get an agent prefix alternating AG000
  // and AG001.
  auto fill = [&](const Case& c) {
    SetAgentType(c.agentType);
    auto& t = Build(c.mode);
    Shared().SubmissionAgentCodes = {u"M", u"N", u"M", u"N"};
    for (int i = 0; i < 4; ++i) {
      const BStr k = ToText(4 - i);
      const BStr day = u"0" + ToText(1 + (i * 3) % 4) + u"/03/2024";
      switch (c.mode) {
        case 6:
          t.AddEH(u"POL-" + k, u"V" + k, day, u"", ToText(900 + 300 * (i % 3)) + u".50", i == 1 ? u"1" : u"0", k,
                  day);
          break;
        case 7:
          t.AddISM(u"A-00" + k, u"ISM" + k, u"ENQ", i % 2 ? u"WXY1" : u"BKA7", u"8001", u"INS01", i == 2 ? u"" : u"25",
                   i == 3 ? u"" : day);
          break;
        case 4: t.AddForSL(u"S-" + k, day, ToText(100 * (i % 3)) + u".25"); break;
        case 8:
          t.AddForSOL(u"OS-" + k, u"OP" + k, day, ToText(50 * (i % 2)), i % 2 ? u"SUBMITTED" : u"PAID", u"PAID",
                      u"AG001");
          break;
        default:
          t.Add((c.agentType == u"H" ? u"AG00" + ToText(i % 2) + u"?" : BStr()) + u"P-" + k, i % 2 ? u"b" : u"a",
                i == 2 ? u"TBA" : u"V" + k, day, u"28/02/2025", i % 2 ? u"Issued" : u"Cancelled");
          break;
      }
    }
    // A row the user highlighted.
    table->Table()->Rows().at(1)->SetClassName(toolkit::grids::kHighlightRowClass);
    return &t;
  };
  auto dump = [&]() {
    // The count, each row's markup, and how many behaviours the row and each link carry.
    std::string out = "count " + std::to_string(table->RowCountValue());
    for (const auto& row : table->Table()->Rows()) {
      out += "\n" + ToUtf8(row->OuterHTML()) + "\nrow behaviours " + std::to_string(row->BehaviorUrls().size());
      for (const auto& a : row->GetElementsByTagName(u"A")) out += " link " + std::to_string(a->BehaviorUrls().size());
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill(c);
    // The first pass sorts the rows exactly as the adders built them.
    for (const char16_t* title : c.titles) ClickTitle(title);
    const std::string inPlace = dump();
    fill(c);
    // The second pass takes a behaviour off every row before the same clicks, so these rows are
    // rebuilt; the two dumps must match.
    for (const auto& row : table->Table()->Rows()) row->RemoveBehavior(1);
    for (const char16_t* title : c.titles) ClickTitle(title);
    EXPECT_EQ(inPlace, dump());
    // No sort here may raise a box.
    EXPECT_TRUE(BoxTexts().empty());
  }
  // Later tests start from agent type A.
  SetAgentType(u"A");
}

TEST_F(ResultTableTest, RowClicksOpenTheNextScreen) {
  // The class group is the call's status. Type H keys "AG001?PR-9" go out as "AG001/PR-9": 2 gives
  // CommercialVehicle. Type A keys get the session code, "A0001/PR-7": 1 gives Motorcycle. 7
  // (PR-0) opens nothing.
  server.Answer(u"Cavrel.Proposal.GetClassGroupByProposalNo", u"AG001/PR-9", u"", 2);
  server.Answer(u"Cavrel.Proposal.GetClassGroupByProposalNo", u"A0001/PR-7", u"", 1);
  server.Answer(u"Cavrel.Proposal.GetClassGroupByProposalNo", u"A0001/PR-0", u"", 7);
  Shared().SessionAgentCode = u"A0001";
  Shared().SubmissionScreenLink = u"CNReplen.htm";
  struct Case {
    const char* name;
    std::int32_t mode;
    const char16_t* agentType;
    // "1" stops a renewal, but a reissue opens even when barred.
    const char16_t* barred;
    std::function<void(Enquiry&)> fill;
    const char16_t* clicked;
    std::vector<BStr> scripts;
  } cases[] = {
      {"renewal", 0, u"A", u"", [](Enquiry& t) { t.Add(u"P-0001", u"TAN", u"V", u"", u"", u""); }, u"lblPolicyNo",
       {u"SetCookie('CNote', '0')", u"SetCookie('CoverNoteNumber', 'P-0001')", u"SetCookie('Cover Note', 'IssueCN')",
        u"NavigatePage('COVMain.htm')"}},
      {"renewal barred", 0, u"A", u"1", [](Enquiry& t) { t.Add(u"P-0001", u"TAN", u"V", u"", u"", u""); },
       u"lblPolicyNo", {}},
      {"reissue", 1, u"A", u"1", [](Enquiry& t) { t.Add(u"A-000501", u"TAN", u"V", u"", u"", u"I"); }, u"lblPolicyNo",
       {u"SetCookie('CNote', '1')", u"SetCookie('CoverNoteNumber', 'A-000501')",
        u"SetCookie('Cover Note', 'ReissueCN')", u"NavigatePage('COVMain.htm')"}},
      {"cancellation", 2, u"A", u"", [](Enquiry& t) { t.Add(u"P-1", u"TAN", u"V", u"", u"", u""); }, u"lblPolicyNo",
       {}},
      {"proposal H", 3, u"H", u"", [](Enquiry& t) { t.Add(u"AG001?PR-9", u"TAN", u"V", u"", u"", u""); },
       u"lblPolicyNo",
       {u"SetCookie('Proposal', 'CommercialVehicle')", u"SetCookie('ProposalNumber', 'AG001/PR-9')",
        u"NavigatePage('mpromain.htm')"}},
      {"proposal", 3, u"A", u"", [](Enquiry& t) { t.Add(u"PR-7", u"TAN", u"V", u"", u"", u""); }, u"lblPolicyNo",
       {u"SetCookie('Proposal', 'Motorcycle')", u"SetCookie('ProposalNumber', 'A0001/PR-7')",
        u"NavigatePage('mpromain.htm')"}},
      {"proposal of no class group", 3, u"A", u"", [](Enquiry& t) { t.Add(u"PR-0", u"TAN", u"V", u"", u"", u""); },
       u"lblPolicyNo", {}},
      {"motor policy", 5, u"A", u"", [](Enquiry& t) { t.Add(u"MP-1", u"TAN", u"V", u"", u"", u""); }, u"lblPolicyNo",
       {u"SetCookie('MotorPolicyNumber', 'MP-1')", u"NavigatePage('MTPLMain.htm')"}},
      {"submission", 4, u"A", u"",
       [this](Enquiry& t) {
         Shared().SubmissionAgentCodes = {u"M"};
         t.AddForSL(u"S-1", u"08/09/2015", u"10");
       },
       u"lblSubmitNo",
       {u"SetCookie('Submission', 'Motor')", u"SetCookie('SubmissionNumber', 'S-1')",
        u"NavigatePage('CNReplen.htm')"}},
      {"online submission", 8, u"A", u"",
       [this](Enquiry& t) {
         Shared().SubmissionAgentCodes = {u"N"};
         t.AddForSOL(u"S-8", u"PAY-1", u"08/09/2015", u"99", u"Pending", u"Paid", u"AG009");
       },
       u"lblSubmitNo",
       {u"SetCookie('Submission', 'NonMotor')", u"SetCookie('SubmissionNumber', 'S-8')",
        u"SetCookie('SubmissionNumberAgentCode', 'AG009')", u"NavigatePage('CNReplen.htm')"}},
      {"online payment", 8, u"A", u"",
       [this](Enquiry& t) {
         Shared().SubmissionAgentCodes = {u"N"};
         t.AddForSOL(u"S-8", u"PAY-1", u"08/09/2015", u"99", u"Pending", u"Paid", u"AG009");
       },
       u"lblPaymentId", {u"SetCookie('SubmissionNumber', 'PAY-1')"}},
      {"endorsement", 6, u"A", u"",
       [](Enquiry& t) { t.AddEH(u"POL-1", u"V", u"", u"", u"10", u"0", u"2", u"15/03/2024"); }, u"lblPolicyNo",
       {u"SetCookie('EnquiryPolicyNo', 'POL-1/2')", u"SetCookie('EnquiryEffDate', '15-Mar-2024')",
        u"SetCookie('IsEnquiryMode', 'Yes')", u"NavigatePage('PolMain.htm')"}},
      {"current endorsement", 6, u"A", u"",
       [](Enquiry& t) { t.AddEH(u"POL-1", u"V", u"", u"", u"10", u"1", u"2", u"15/03/2024"); }, u"lblPolicyNo",
       {u"SetCookie('EnquiryPolicyNo', 'POL-1/2')", u"SetCookie('EnquiryEffDate', '15-Mar-2024')",
        u"NavigatePage('PolMain.htm')"}},
      {"ISM request", 7, u"A", u"",
       [](Enquiry& t) { t.AddISM(u"A-1", u"REF9", u"ENQ", u"V", u"ID", u"ABC", u"25", u""); }, u"lblRefNo",
       {u"EnableTabButton('ISMDetails', true)", u"TabFocus('ISMDetails')"}},
  };
  for (auto& c : cases) {
    SetAgentType(c.agentType);
    Shared().AgentBarredValue = c.barred;
    Shared().ContinueSearch = true;
    auto& t = Build(c.mode);
    c.fill(t);
    ASSERT_EQ(t.RowCountValue(), 1) << c.name;
    // Only the scripts run by the click are compared.
    const std::size_t mark = fe.Scripts().size();
    Click(CellOfRow(1, c.clicked));
    std::vector<BStr> scripts;
    for (const auto& s : ScriptsSince(mark)) {
      // DelCookie calls are left out; the scripts that set cookies and navigate are what each case
      // checks.
      if (s.find(u"DelCookie") == BStr::npos) scripts.push_back(s);
    }
    EXPECT_EQ(scripts, c.scripts) << c.name;
    // Every opening click ends the search, even one that opens nothing.
    EXPECT_FALSE(Shared().ContinueSearch) << c.name;
    // Showing the main page again resets the screen before the next case.
    fe.Show(u"ENQMain.htm");
    fe.Settle();
  }
  // The online-payment click opens the details dialog, with the title and the payment id joined by
  // kI.
  ASSERT_FALSE(fe.Dialogs().empty());
  EXPECT_EQ(fe.Dialogs().back().url, u"dlgOnlinePayDetails.htm");
  EXPECT_EQ(fe.Dialogs().back().argument.ToBStr(), u"Online Payment Details\uFFFDPAY-1");
  // The ISM click stores its reference before it focuses the details tab.
  EXPECT_EQ(Shared().ISMRefNo, u"REF9");
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST_F(ResultTableTest, BadRowCommandsOpenNothing) {
  Shared().SubmissionScreenLink = u"CNReplen.htm";
  auto& t = Build(4);
  // With no submission agent codes the row has no type.
  Shared().SubmissionAgentCodes.clear();
  t.AddForSL(u"S-1", u"08/09/2015", u"10");
  const std::size_t mark = fe.Scripts().size();
  Shared().ContinueSearch = true;
  // The click fails with VB error 9.
  Click(CellOfRow(1, u"lblSubmitNo"));  // no submission type for the row
  auto eec = ById(u"esExecuteCommand");
  // A command naming row "x" fails with error 13.
  eec->SetInnerText(u"FLDID_SUBMITNO{#+#}lblSubmitNo{#,#}x");
  eec->Click();
  fe.Settle();
  for (const auto& s : ScriptsSince(mark)) EXPECT_EQ(s.find(u"Navigate"), BStr::npos);
  // Neither failure ends the search, adds rows or navigates.
  EXPECT_TRUE(Shared().ContinueSearch);
  EXPECT_EQ(t.RowCountValue(), 1);
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[0].substr(0, 3), u"9: ");
  EXPECT_EQ(BoxTexts()[1].substr(0, 4), u"13: ");
  // A name that differs only in case is no command.
  t.AddForSL(u"S-2", u"08/09/2015", u"10");
  eec->SetInnerText(u"row_onclicked{#+#}x{#,#}2");
  eec->Click();
  // The highlight stays on row 1 from the first click.
  EXPECT_EQ(t.HighlightedRow(), 1);
}

}  // namespace
}  // namespace pelmar::enquiry::test
