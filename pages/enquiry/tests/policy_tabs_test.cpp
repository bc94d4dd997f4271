// The policy enquiry's Vehicle, Premium and History Enquiry tabs over a policy the Cover tab read.
#include <gtest/gtest.h>

#include "pages/enquiry/tests/policy_testkit.h"
#include "platform/registry/store.h"

namespace pelmar::enquiry::test {
namespace {

// AppID of the history search. The history tests script its answer by this name and count the
// tab's calls to it with CallsOf.
constexpr char16_t kFindEH[] = u"Cavrel.Policy.FindEH";

class PolicyTabsTest : public PolicyEnquiryTest {
 protected:
  // The frame with a policy read into it.
  void ShowPolicy(const std::vector<BStr>& fields = PolicyFields()) {
    // The read is answered only for number VP0001, agent AG001 and a third part "0", so Go must
    // type that number. A test changes one field by passing an edited copy of PolicyFields.
    AnswerRead(u"Cavrel.Policy.Read", In({u"VP0001", u"AG001", u"0"}), fields);
    ShowFrame();
    Go(u"VP0001");
    // If the read did not take, the tab checks that follow would run on no policy, so the test
    // stops here.
    ASSERT_EQ(Shared().EnquiryPolicyNo, u"VP0001");
    // Emptying the calls and the box transcript leaves CallsOf and BoxTexts with only what the
    // chosen tab does.
    server.calls.clear();
    ui->ClearTranscript();
  }
  // The texts of one cell id down the rows of the tab's tables in "divEnquiry".
  std::vector<BStr> Column(BStrView id) {
    std::vector<BStr> texts;
    // With no tab document or no divEnquiry the column is empty rather than failing.
    auto div = TabEl(u"divEnquiry");
    if (!div) return texts;
    // Every table in the div is walked in order and their rows are joined. A row with no cell of
    // that id adds nothing, so header rows drop out.
    for (const auto& table : div->GetElementsByTagName(u"table"))
      for (const auto& row : table->Rows())
        if (auto cell = row->All(id)) texts.push_back(cell->InnerText());
    return texts;
  }
  using Labels = std::vector<std::pair<const char16_t*, BStr>>;
  void ExpectLabels(const Labels& labels) {
    // The id goes with each failure so a wrong label is named.
    for (const auto& [id, text] : labels) EXPECT_EQ(Text(id), text) << ToUtf8(id);
  }
};

// The labels are looked up through the scripted lists. Make "MK1" (field 38) becomes PROTON
// through Cavrel.Find.Browse "0". Unit "CC" (field 45) becomes CUBIC CAPACITY through "2".
// Capacity "1598" (field 44) is written as "1,598.00". Device SD2 (field 112) becomes IMMOBILISER.
// Field 83 = "1" gives "Yes".
TEST_F(PolicyTabsTest, VehicleTabShowsTheVehicleAndTheNamedPersons) {
  ShowPolicy();
  ASSERT_TRUE(fe.ChooseTab(u"POLVeh"));
  EXPECT_EQ(Shared().CurrentPageName, u"POLVeh");
  ExpectLabels({{u"lblMake", u"PROTON"},
                {u"lblModel", u"F40"},
                {u"lblBody", u"F42"},
                {u"lblVehCap", u"1,598.00"},
                {u"lblUOM", u"CUBIC CAPACITY"},
                {u"lblSeat", u"F48"},
                {u"lblYearMake", u"F41"},
                {u"lblEngineNo", u"F46"},
                {u"lblChassisNo", u"F47"},
                {u"lblLogbookNo", u"F43"},
                {u"lblGSLock", u"with Gear or Steering Lock"},
                {u"lblAntiTheft", u"Factory Fitted Alarm"},
                {u"lblSafety", u"2 Airbags & ABS"},
                {u"lblClaimCount", u"F82"},
                {u"lblHazard", u"Yes"},
                {u"lblSecurityDevice", u"IMMOBILISER"},
                {u"lblMaintenanceFrom", u""},
                {u"lblMaintenanceTo", u""}});
  // These three labels get their text but stay hidden.
  for (auto id : {u"lblGSLock", u"lblAntiTheft", u"lblSafety"}) {
    EXPECT_EQ(TabEl(id)->GetStyle().Visibility(), u"hidden") << "written, never shown";
  }
  // Names split from field 74 on kI, numbered "1.  " and "2.  ".
  EXPECT_EQ(Column(u"txtDrv"), (std::vector<BStr>{u"1.  ALI", u"2.  BALA"}));
  EXPECT_EQ(Column(u"txtICNo"), (std::vector<BStr>{u"800101015555", u"810202025555"}));
  // OC9 is the value of parameter 1009, so it shows empty. OC1 maps to CLERK.
  EXPECT_EQ(Column(u"txtDrvOcc"), (std::vector<BStr>{u"", u"CLERK"})) << "the occupation of parameter 1009 is empty";
  EXPECT_EQ(Column(u"txtDrvRel"), (std::vector<BStr>{u"SPOUSE", u"SON"}));
  // After ShowPolicy the tab makes exactly two list calls: the unit list ("2"), then the make list
  // ("0").
  EXPECT_EQ(CallsOf(u"Cavrel.Find.Browse"), (std::vector<BStr>{u"2", u"0"}));
  EXPECT_TRUE(BoxTexts().empty());
}

// Field 74 empty gives no named person. Field 83 = "0" gives "No". Field 113 is the maintenance
// start date.
TEST_F(PolicyTabsTest, VehicleTabWithLocalTablesAsksTheServerNothing) {
  auto fields = PolicyFields();
  fields[74] = u"";
  fields[83] = u"0";
  fields[113] = u"05/03/2024";
  ShowPolicy(fields);
  // Set after the frame has loaded, so the frame itself still holds the "0" it read.
  SetUseLocalTable(u"1");
  // The frame read "0" at its load: the tab reads the value again only when none was read, so a
  // tab page of its own (no frame) is what sees "1".
  fe.Show(u"POLVeh.htm");
  fe.Settle();
  // A failure prints the first unexpected call.
  EXPECT_TRUE(server.calls.empty()) << ToUtf8(server.calls.empty() ? BStr() : server.calls[0]);
  // Both lists come from the local tables instead of the server.
  EXPECT_EQ(localBrowses, 2);
  auto doc = fe.MainDocument();
  EXPECT_EQ(doc->GetElementById(u"lblHazard")->InnerText(), u"No");
  EXPECT_EQ(doc->GetElementById(u"lblMaintenanceFrom")->InnerText(), u"05-Mar-2024");
  EXPECT_EQ(doc->GetElementById(u"lblMake")->InnerText(), u"");
  auto div = doc->GetElementById(u"divEnquiry");
  auto tables = div->GetElementsByTagName(u"table");
  ASSERT_EQ(tables.size(), 1u);
  // The table is built but holds only its header row.
  EXPECT_EQ(tables[0]->Rows().size(), 1u) << "the header alone for no named person";
}

// Field 101 holds one relation for two names. The second driver row raises VB error 9, so one row
// is kept and one box shows.
TEST_F(PolicyTabsTest, VehicleTabStopsAtADriverListShorterThanTheNames) {
  auto fields = PolicyFields();
  fields[101] = u"SPOUSE";
  ShowPolicy(fields);
  ASSERT_TRUE(fe.ChooseTab(u"POLVeh"));
  EXPECT_EQ(Column(u"txtDrv"), std::vector<BStr>{u"1.  ALI"});
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"9: Subscript out of range []"});
  EXPECT_EQ(Text(u"lblMake"), u"PROTON") << "the labels came first";
}

// Amounts are formatted with two decimals and thousands separators, e.g. field 35 "45000" becomes
// "45,000.00". Percentages get " %", e.g. field 53 "10" becomes "10 %". Cover codes 101 and 112
// (field 75) map through the extended-cover list to WINDSCREEN and FLOOD, with premiums from field
// 78.
TEST_F(PolicyTabsTest, PremiumTabShowsTheAmountsAndTheExtendedCovers) {
  ShowPolicy();
  ASSERT_TRUE(fe.ChooseTab(u"POLPrem"));
  ExpectLabels({{u"lblVehSum", u"45,000.00"},
                {u"lblTrailerSum", u"0.00"},
                {u"lblTariffPrem", u"1,500.00"},
                {u"lblAllRider", u"All Rider Premium"},
                {u"lblAllRiderPrem", u"20.00"},
                {u"lblLoadPct", u"10 %"},
                {u"lblLoadAmt", u"150.00"},
                {u"lblNCDPct", u"25 %"},
                {u"lblNCDAmt", u"375.00"},
                {u"lblRenNCDPct", u"Not Applicable"},
                {u"lblGrossPrem", u"1,200.00"},
                {u"lblStaxPct", u"6.00 %"},
                {u"lblSTaxAmt", u"60.50"},
                {u"lblStamp", u"10.00"},
                {u"lblTotalPrem", u"1,234.50"},
                {u"lblExcessAmt", u"400.00"},
                {u"lblExtTotalSum", u"1,000.00"},
                {u"lblExtTotalPrem", u"175.00"},
                {u"lblGSTRate", u"0.00 %"},
                {u"lblGSTPrem", u"0.00"}});
  EXPECT_EQ(Column(u"txtExtendedCoverDes"), (std::vector<BStr>{u"1. WINDSCREEN", u"2. FLOOD"}));
  EXPECT_EQ(Column(u"txtPremium"), (std::vector<BStr>{u"150.00", u"25.00"}));
  // One lookup, with class PC1 (field 28) and cover "01" (field 18) joined by kP.
  EXPECT_EQ(CallsOf(u"Cavrel.Find.FindExtendedCoverDetails"), std::vector<BStr>{BStr(u"PC1") + kP + u"01"});
}

// Each case edits only the listed fields. A nonzero field 117 ("35") switches the rider label to
// "Extra Loading". An empty field 117, or "ABC" in field 54, raises error 13. The labels written
// before the failure keep their text, and the ones after it stay empty.
TEST_F(PolicyTabsTest, PremiumTabCases) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, BStr>> fields;
    Labels labels;
    std::vector<BStr> boxes;
    std::size_t extCoverCalls;
  } cases[] = {
      {"extra loading",
       {{117, u"35"}, {80, u"25"}, {121, u"6"}, {118, u"12.5"}},
       {{u"lblAllRider", u"Extra Loading"},
        {u"lblAllRiderPrem", u"35.00"},
        {u"lblRenNCDPct", u"25 %"},
        {u"lblGSTRate", u"6.00 %"},
        {u"lblGSTPrem", u"12.50"}},
       {},
       1},
      {"no class and no cover",
       {{28, u""}, {18, u""}, {75, u""}},
       {{u"lblAllRider", u"All Rider Premium"}},
       {},
       0},
      {"amount that is no number",
       {{54, u"ABC"}},
       {{u"lblLoadPct", u"10 %"}, {u"lblLoadAmt", u""}, {u"lblNCDPct", u""}},
       {u"13: Type mismatch []"},
       0},
      {"empty extra loading", {{117, u""}}, {{u"lblAllRider", u""}, {u"lblTariffPrem", u"1,500.00"}},
       {u"13: Type mismatch []"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fields = PolicyFields();
    for (const auto& [index, value] : c.fields) fields[index] = value;
    // Each case reads the policy again. ShowPolicy clears the calls and boxes, so the counts are
    // per case.
    ShowPolicy(fields);
    ASSERT_TRUE(fe.ChooseTab(u"POLPrem"));
    ExpectLabels(c.labels);
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(CallsOf(u"Cavrel.Find.FindExtendedCoverDetails").size(), c.extCoverCalls);
  }
}

// An empty SelectedRiskNo makes the current-policy row take risk 1. Three records plus that row
// give a total of 4. The lowercase number and the eighth field of the third record are shown as
// sent or ignored.
TEST_F(PolicyTabsTest, HistoryListsTheRecordsThenTheCurrentPolicy) {
  ShowPolicy();
  Shared().SelectedRiskNo = u"";
  server.Answer(kFindEH, In({u"VP0001", u"AG001", u"0"}),
                Records({{u"VP0001", u"100", u"01/03/2021", u"28/02/2022", u"WXY1", u"1", u"15/02/2021"},
                         {u"VP0001", u"200", u"01/03/2022", u"28/02/2023", u"WXY2", u"", u"15/02/2022"},
                         {u"vp0001", u"300", u"01/03/2023", u"28/02/2024", u"WXY3", u"2", u"15/02/2023", u"extra"}}));
  ASSERT_TRUE(fe.ChooseTab(u"POLHistEnq"));
  EXPECT_EQ(Column(u"lblPolicyNo"), (std::vector<BStr>{u"VP0001", u"VP0001", u"vp0001", u"VP0001"}));
  EXPECT_EQ(Column(u"lblRiskNo"), (std::vector<BStr>{u"1", u"", u"2", u"1"})) << "the current risk 1 when empty";
  EXPECT_EQ(Column(u"lblCurrent"), (std::vector<BStr>{u"0", u"0", u"0", u"1"}));
  // The last row comes from the policy itself: vehicle field 24, start date field 29 and, below,
  // transaction date field 109.
  EXPECT_EQ(Column(u"lblVehicleNo"), (std::vector<BStr>{u"WXY1", u"WXY2", u"WXY3", u"WXY1234"}));
  EXPECT_EQ(Column(u"lblEffDate"),
            (std::vector<BStr>{u"01-Mar-2021", u"01-Mar-2022", u"01-Mar-2023", u"01-Mar-2024"}));
  EXPECT_EQ(Column(u"lblTransDate").back(), u"20-Feb-2024");
  EXPECT_EQ(Text(u"lblTotal"), u"4");
  EXPECT_EQ(Text(u"lblNumber"), u"VP0001");
  EXPECT_EQ(TabEl(u"lblSearchResult")->GetStyle().Visibility(), u"visible");
  EXPECT_EQ(TabEl(u"lblSearchStatus")->GetStyle().Display(), u"none");
  // After the search, mode 6 is set, the "Enquiry" cookie is absent, cmdEnquiry is off and the
  // status frame reads "Done".
  EXPECT_EQ(Shared().EnquiryMode, 6);
  EXPECT_FALSE(fe.Cookies().Get(u"Enquiry"));
  EXPECT_FALSE(fe.CommandButton(u"cmdEnquiry")->enabled);
  EXPECT_EQ(fe.MainWindow()->Frame(u"UIF_ID_UserEx")->StatusTexts().back(), u"Done");
  auto hist = std::dynamic_pointer_cast<POLHistEnq>(fe.CurrentTabPageClass());
  ASSERT_TRUE(hist);
  // The count is also read by name through late binding, as a page script would read it.
  EXPECT_EQ(Invoke(hist, u"g_RecCount").ToBStr(), u"4");
}

// A history row opens the frame again in the endorsement view of that row's risk and date.
TEST_F(PolicyTabsTest, AHistoryRowOpensItsEndorsement) {
  ShowPolicy();
  server.Answer(kFindEH, In({u"VP0001", u"AG001", u"0"}),
                Records({{u"VP0001", u"100", u"01/03/2021", u"28/02/2022", u"WXY1", u"3", u"15/02/2021"}}));
  auto fields = PolicyFields();
  fields[2] = u"ENDORSED NAME";
  server.Answer(u"Cavrel.Policy.ReadEH", In({u"VP0001", u"3", u"15-Feb-2021", u"AG001", u"0"}), Joined(fields));
  ASSERT_TRUE(fe.ChooseTab(u"POLHistEnq"));
  // The first row of the first table is the record's own row.
  auto link = Tab()->GetElementById(u"divEnquiry")->GetElementsByTagName(u"table")[0]->Rows()[0]->All(u"lblPolicyNo");
  ASSERT_TRUE(link);
  dom::user::Click(link);
  fe.Settle();
  EXPECT_EQ(fe.CurrentPage(), u"PolMain.htm");
  EXPECT_TRUE(Shared().PolicyEnquiry.PolicyEnquiryMode);
  EXPECT_EQ(fe.FocusedTab(), u"POLCover");
  EXPECT_EQ(Text(u"lblName"), u"ENDORSED NAME");
  EXPECT_EQ(fe.Title(), u"Motor Endorsement Enquiry : VP0001");
  for (const auto& button : fe.CommandButtons()) EXPECT_FALSE(button.enabled) << ToUtf8(button.id);
  // The three cookies used to open the endorsement are gone once the frame has loaded.
  for (auto cookie : {u"EnquiryPolicyNo", u"EnquiryEffDate", u"IsEnquiryMode"}) EXPECT_FALSE(fe.Cookies().Get(cookie));
}

// Error 0 or 97 with no records still lists the current policy, giving a total of 1. Error 2 shows
// the limit box and no rows. A record of three fields raises error 9 before any row is added, so
// even the current row is missing.
TEST_F(PolicyTabsTest, HistoryAnswersThatAreEmptyOverTheLimitOrShort) {
  struct Case {
    const char* name;
    BStr reply;
    std::int32_t error;
    std::vector<BStr> policyColumn;
    BStr total;
    std::vector<BStr> boxes;
  } cases[] = {
      {"empty", u"", 0, {u"vp0001"}, u"1", {}},
      {"failed call", u"", 97, {u"vp0001"}, u"1", {}},
      {"over the limit", u"", 2, {}, u"", {u"Result limit exceeded. Please refine your search constrains."}},
      {"short record", BStr(u"A") + kF + u"1" + kF + u"01/01/2020" + kR + u"B", 0, {}, u"0",
       {u"9: Subscript out of range []"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPolicy();
    // A policy number with a quote is sent as it stands.
    Shared().EnquiryPolicyNo = u"vp0001";
    // The answer is scripted for the number as held in the shared state, so the call must carry
    // exactly that text.
    server.Answer(kFindEH, In({u"vp0001", u"AG001", u"0"}), c.reply, c.error);
    ASSERT_TRUE(fe.ChooseTab(u"POLHistEnq"));
    // Exactly one search per showing, whatever the answer.
    EXPECT_EQ(CallsOf(kFindEH), std::vector<BStr>{In({u"vp0001", u"AG001", u"0"})});
    EXPECT_EQ(Column(u"lblPolicyNo"), c.policyColumn);
    EXPECT_EQ(Text(u"lblTotal"), c.total);
    EXPECT_EQ(BoxTexts(), c.boxes);
    // Only the limit case shows a box titled by the tab and turns the status line on.
    if (c.error == 2) {
      EXPECT_EQ(ui->Transcript()[0].caption, u"Endorsement Enquiry");
      EXPECT_EQ(TabEl(u"lblSearchStatus")->GetStyle().Display(), u"");
      EXPECT_EQ(Text(u"lblStatus"), u"Displaying found records...");
    }
  }
}

// A table that takes no row (its header could not be built: the session's agent type is gone)
// counts none: the total is the rows the table shows.
TEST_F(PolicyTabsTest, HistoryCountsOnlyTheRowsTheTableTook) {
  // Removing _CurrentAgentType after the frame has loaded affects only the history header.
  ShowPolicy();
  server.Answer(kFindEH, In({u"VP0001", u"AG001", u"0"}),
                Records({{u"VP0001", u"100", u"01/03/2021", u"28/02/2022", u"WXY1", u"1", u"15/02/2021"},
                         {u"VP0001", u"200", u"01/03/2022", u"28/02/2023", u"WXY2", u"1", u"15/02/2022"}}));
  registry::Current().DeleteValue(registry::Root::LocalMachine, kUserIdKey, u"_CurrentAgentType");
  ASSERT_TRUE(fe.ChooseTab(u"POLHistEnq"));
  // The search still runs once; only the table declines the rows.
  EXPECT_EQ(CallsOf(kFindEH).size(), 1u);
  EXPECT_TRUE(Column(u"lblPolicyNo").empty());
  EXPECT_EQ(Text(u"lblTotal"), u"0");
  auto hist = std::dynamic_pointer_cast<POLHistEnq>(fe.CurrentTabPageClass());
  ASSERT_TRUE(hist);
  // The page's own counter agrees with the label: 0.
  EXPECT_EQ(hist->g_RecCount, 0);
}

TEST_F(PolicyTabsTest, HistoryPolicyNumberGoesOutUndoubled) {
  ShowPolicy();
  // The quote is not doubled on the way out.
  Shared().EnquiryPolicyNo = u"VP'01";
  ASSERT_TRUE(fe.ChooseTab(u"POLHistEnq"));
  EXPECT_EQ(CallsOf(kFindEH), std::vector<BStr>{In({u"VP'01", u"AG001", u"0"})});
}

TEST_F(PolicyTabsTest, HistoryWithoutAPolicySearchesNothing) {
  // Without Go no policy is read, so the tab has no number to search for.
  ShowFrame();
  ASSERT_TRUE(fe.ChooseTab(u"POLHistEnq"));
  EXPECT_TRUE(CallsOf(kFindEH).empty());
  EXPECT_EQ(Text(u"lblStatus"), u"");
  // The result label stays hidden and the status empty.
  EXPECT_EQ(TabEl(u"lblSearchResult")->GetStyle().Visibility(), u"hidden");
}

// Leaving the tab while the rows are being added stops the fill: no further row, no current row.
TEST_F(PolicyTabsTest, HistoryLeftDuringTheFillStops) {
  ShowPolicy();
  server.Answer(kFindEH, In({u"VP0001", u"AG001", u"0"}),
                Records({{u"VP0001", u"100", u"01/03/2021", u"28/02/2022", u"WXY1", u"1", u"15/02/2021"},
                         {u"VP0001", u"200", u"01/03/2022", u"28/02/2023", u"WXY2", u"1", u"15/02/2022"}}));
  // Captured inside the event, before the switch drops the page.
  std::shared_ptr<POLHistEnq> hist;
  // The second DoEvents of the search (before the first record) runs the switch to the Cover tab.
  fe.Runtime()->QueueUserEvent(
      [&] {
        hist = std::dynamic_pointer_cast<POLHistEnq>(fe.CurrentTabPageClass());
        fe.ChooseTab(u"POLCover");
      },
      1);
  ASSERT_TRUE(fe.ChooseTab(u"POLHistEnq"));
  fe.Settle();
  ASSERT_TRUE(hist);
  // The left page has marked itself unloaded, and the fill checks this before each row.
  EXPECT_FALSE(hist->PageLoaded);
  EXPECT_EQ(hist->g_RecCount, 0) << "no record and no current row after the page was left";
  EXPECT_EQ(fe.CurrentTabPage(), u"POLCover.htm");
  // Stopping the fill this way raises no error box.
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
}  // namespace pelmar::enquiry::test
