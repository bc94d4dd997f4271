// The "Report" page in the headless front end over a scripted server: the role's reports, the
// parameter panels and agent fields of every report for each kind of user, the date fields, the
// period checks and the checks of the View command.
#include <gtest/gtest.h>

#include "pages/admin/agency/rpt_main.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"

namespace pelmar::admin::agency::test {
namespace {

// The server's clock. Every date the tests expect follows from it: 15-Mar-2005, month 3, and years
// 2006 down to 1987.
constexpr char16_t kServerNow[] = u"15-Mar-2005 10:30:00 AM";
// Start of the report-list query. Offer appends the quoted role key and "%')", so the scripted
// answer matches only the page's query for that role.
constexpr char16_t kRoleHeader[] = u"SELECT ID, Name, DivID, OptID, RoleKey FROM uRpt WHERE (Active = 1) AND (RoleKey LIKE '%";

// SetUp scripts the answers every test needs: the server date and the role list. A test then calls
// Offer or OfferAll before Open, because the page reads the user and the report list while it
// loads.
class ReportPageTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    for (const ClassInfo& info : AgencyPageClassInfos()) ClassRegistry::Instance().Register(info);
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", kServerNow);
    // The role list feeds the user-group filter; the load test expects these two rows after the
    // "ALL" entry, in this order.
    server.Answer(kExecuteSqlAppId, kRoleSelect,
                  Records({{u"AGENT", u"Agent", u"P1", u"2"}, {u"ADMIN", u"Administrator", u"P9", u"1"}}));
    fe.AddPageFamily(u"admin");
  }
  void TearDown() override {
    for (const ClassInfo& info : AgencyPageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    PageServicesTest::TearDown();
  }
  // Writes a session value through the registry component under the user key of
  // HKEY_LOCAL_MACHINE, where the page finds the current user, agent type and agent code.
  static void Session(const BStr& name, const BStr& value) {
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(kUserId), name, value);
  }
  // The user, his role and the reports the server offers that role, in the server's order.
  void Offer(const BStr& agentType, const BStr& roleKey, const std::vector<const ReportEntry*>& reports) {
    // Every offer uses user U01 with agent code ABC1234; only the agent type and role change.
    Session(u"_CurrentUserID", u"U01");
    Session(u"_CurrentAgentType", agentType);
    Session(u"_CurrentAgentCode", u"ABC1234");
    // The user record is 14 fields joined by U+FFFE, with the role key in the last one (index 13);
    // the other fields are filler.
    std::vector<BStr> user(14, u"x");
    user[13] = roleKey;
    server.Answer(kReadUserAppId, u"U01", JoinText(user, u"\uFFFE"));
    std::vector<std::vector<BStr>> rows;
    int id = 1;
    // Rows get ids 1, 2, … in offer order and carry the entry's container and option, so the page
    // can match each row to its own report table.
    for (const ReportEntry* r : reports)
      rows.push_back({BStr(vb::CStr(Variant(id++))), BStr(u"Report"), BStr(r->container), BStr(r->option), roleKey});
    // The role key goes through QuoteSql, so for "AG'ENT" the answer is found only if the page
    // quotes the role the same way.
    server.Answer(kExecuteSqlAppId, kRoleHeader + toolkit::QuoteSql(roleKey) + u"%')", Records(rows));
  }
  void OfferAll(const BStr& agentType) {
    std::vector<const ReportEntry*> all;
    // Offers every table entry under the role "AGENT", in table order.
    for (const ReportEntry& r : ReportTable()) all.push_back(&r);
    Offer(agentType, u"AGENT", all);
  }
  void Open() {
    fe.Show(u"RPTMain.htm");
    // Settle runs the load handlers, so checks made after Open see the loaded page.
    fe.Settle();
  }

 public:
  // This is public because the fill lambdas reach it through a ReportRequestTest reference. C++
  // does not allow protected access through a base-class reference from a derived class.
  dom::ElementPtr El(BStrView id) { return fe.MainWindow()->GetDocument()->GetElementById(id); }

 protected:
  // Assumes the hosted page is an RPTMain and dereferences the cast without checking.
  RPTMain& Page() { return *std::dynamic_pointer_cast<RPTMain>(fe.MainWindow()->HostedPage()); }
  // Returns each box shown since the last call as "caption: text" and clears the transcript, so
  // consecutive calls never see the same box.
  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> boxes;
    for (const auto& box : ui->Transcript()) boxes.push_back(box.caption + u": " + box.text);
    ui->ClearTranscript();
    return boxes;
  }
  std::vector<BStr> Panels() {
    std::vector<BStr> shown;
    // Reports the shown ids in this list's order, so expected panel vectors must follow it, e.g.
    // DateType1 before rowAll.
    for (const char16_t* id : {u"DateType1", u"DateType2", u"DateType3", u"DateType4", u"DateType5", u"byBookNumber",
                               u"Paymenttbl", u"rowAll", u"lblPayMode", u"SelectGraph"})
      if (El(id)->Shown()) shown.push_back(id);
    return shown;
  }

  frontend::FrontEnd fe;
};

TEST_F(ReportPageTest, EveryReportShowsItsPanelAgentFieldNumberAndChartCommand) {
  struct Row {
    const char16_t* option;
    std::vector<BStr> panels;
    const char16_t* agentField;
    int number, numberAll;
    bool chart;
  } rows[] = {
      {u"optProAgent", {u"DateType1"}, u"txtAgentCode", 1, 1, true},
      {u"optProdAging", {u"DateType1", u"rowAll"}, u"txtAgentCode", 20, 2, true},
      {u"optProdSummary", {u"DateType1", u"rowAll"}, u"txtAgentCode", 21, 3, true},
      {u"optPaymentKnockOff", {u"DateType1", u"rowAll"}, u"txtAgentCode", 26, 26, true},
      {u"optRenewal", {u"DateType1"}, u"txtAgentCode", 7, 7, false},
      {u"optNotRenewed", {u"DateType1"}, u"txtAgentCode", 6, 6, false},
      {u"optCNoteRegister", {u"DateType2"}, u"txtAgentCode1", 4, 4, false},
      {u"optCNoteStatus", {u"DateType2"}, u"txtAgentCode1", 8, 8, false},
      {u"optAgtActivityList", {u"DateType2"}, u"txtAgentCode1", 12, 12, false},
      {u"optCancelCNList", {u"DateType2"}, u"txtAgentCode1", 14, 14, false},
      {u"optCNSubmission", {u"DateType2"}, u"txtAgentCode1", 15, 15, false},
      {u"optAgentBarring", {u"DateType2"}, u"txtAgentCode1", 18, 18, false},
      {u"optRiskApproval", {u"DateType2"}, u"txtAgentCode1", 22, 22, false},
      {u"optCancelPolicyCN", {u"DateType2"}, u"txtAgentCode1", 25, 25, false},
      {u"optSubListing", {u"DateType2", u"lblPayMode"}, u"txtAgentCode1", 11, 11, false},
      {u"optDailyCollection", {u"DateType3"}, u"txtAgentCode2", 5, 5, true},
      {u"optNonSubmitCN", {u"DateType3"}, u"txtAgentCode2", 16, 16, false},
      {u"optClaimNotify", {u"DateType3"}, u"txtAgentCode2", 17, 17, false},
      {u"optBarListing", {u"DateType4"}, u"txtAgentCode4", 27, 27, true},
      {u"optUnBarListing", {u"DateType4"}, u"txtAgentCode4", 28, 28, true},
      {u"optCNUplStatus", {u"DateType4"}, u"txtAgentCode4", 30, 30, true},
      {u"optUserList", {u"DateType5"}, nullptr, 29, 29, true},
      {u"optUsedCNotes", {u"byBookNumber"}, u"txtAgentCode3", 0, 0, false},
  };
  ASSERT_EQ(ReportTable().size(), std::size(rows));
  for (const char16_t* type : {u"A", u"B", u"C", u"H", u"S"}) {
    // Each agent type gets a fresh load with every report offered.
    OfferAll(type);
    Open();
    const bool session = std::u16string_view(type) == u"A" || std::u16string_view(type) == u"B";
    for (const Row& row : rows) {
      SCOPED_TRACE(ToUtf8(BStr(type) + u" " + row.option));
      // Typing "TYPED" first shows whether selecting the report replaces or empties the field.
      if (row.agentField) El(row.agentField)->SetValue(u"TYPED");
      dom::user::Click(El(row.option));
      ASSERT_EQ(Page().SelectedReport(), FindReport(row.option));
      EXPECT_EQ(Panels(), row.panels);
      EXPECT_EQ(El(u"cmdGraph")->GetStyle().Visibility(), row.chart ? u"Visible" : u"Hidden");
      // Toggling "all" switches the report number: optProdAging is 20 without it and 2 with it. It
      // is unchecked again so the next row starts without it.
      El(u"chkAll")->SetChecked(false);
      EXPECT_EQ(Page().ReportNumber(), row.number);
      El(u"chkAll")->SetChecked(true);
      EXPECT_EQ(Page().ReportNumber(), row.numberAll);
      El(u"chkAll")->SetChecked(false);
      if (!row.agentField) continue;
      auto field = El(row.agentField);
      // The session's agent code, locked, for agents; an emptied, editable field for the others.
      EXPECT_EQ(field->Value(), session ? u"ABC1234" : u"");
      EXPECT_EQ(field->ReadOnly(), session);
      // The locked field also leaves the tab order (index -1).
      EXPECT_EQ(field->TabIndex(), session ? -1 : 0);
      const bool renewal = std::u16string_view(row.option) == u"optRenewal" ||
                           std::u16string_view(row.option) == u"optNotRenewed";
      // Only type "A" gets the renewal fields disabled; type "B" has them locked but enabled.
      EXPECT_EQ(field->Disabled(), renewal && std::u16string_view(type) == u"A");
    }
    // The generated-by-user choice: only for the "Q" and "H" kinds, visible with the status report.
    EXPECT_EQ(El(u"chkGenUser")->GetStyle().Display(), std::u16string_view(type) == u"H" ? u"" : u"none");
    // The loop ends on optUsedCNotes. Choosing the status report then leaves the label's
    // visibility empty for every type.
    dom::user::Click(El(u"optCNoteStatus"));
    EXPECT_EQ(El(u"lblGenUser")->GetStyle().Visibility(), u"");
  }
  // The search panel: today's date in both fields, the cover-note search chosen and emptied; the
  // upload status searches by cover note only.
  El(u"txtSearch4")->SetValue(u"X");
  // These checks run in the state left by the last type, "S". The "X" typed first proves the
  // search text is emptied.
  dom::user::Click(El(u"optCNUplStatus"));
  EXPECT_TRUE(El(u"optABCNote")->Checked());
  EXPECT_EQ(El(u"txtSearch4")->Value(), u"");
  EXPECT_FALSE(El(u"txtDateFrom4")->Value().empty());
  EXPECT_EQ(El(u"txtDateFrom4")->Value(), El(u"txtDateTo4")->Value());
  // The policy-number search is hidden for the upload status and shown again for the bar listing.
  EXPECT_FALSE(El(u"optABPolNo")->Shown());
  dom::user::Click(El(u"optBarListing"));
  EXPECT_TRUE(El(u"optABPolNo")->Shown());
  // The renewal reports preset the current month and year.
  dom::user::Click(El(u"optRenewal"));
  // Month 3 and year 2005 both come from kServerNow.
  EXPECT_EQ(El(u"dtpFromMth1")->Value(), u"3");
  EXPECT_EQ(El(u"cboEndYear")->Value(), u"2005");
}

TEST_F(ReportPageTest, LoadOffersTheRolesReportsWithTheFirstSelected) {
  // A role key with an apostrophe exercises the quoting. The offered order differs from the
  // table's, so the first offered report is selected, not the table's first.
  Offer(u"C", u"AG'ENT", {FindReport(u"optCNoteRegister"), FindReport(u"optProAgent")});
  Open();
  EXPECT_EQ(fe.Title(), u"Report");
  for (const ReportEntry& r : ReportTable()) {
    const bool offered = r.option == std::u16string_view(u"optCNoteRegister") || r.option == std::u16string_view(u"optProAgent");
    // Only the containers of offered reports are shown.
    EXPECT_EQ(El(r.container)->Shown(), offered) << ToUtf8(r.option);
  }
  EXPECT_EQ(Page().SelectedReport(), FindReport(u"optCNoteRegister"));
  EXPECT_TRUE(El(u"optCNoteRegister")->Checked());
  EXPECT_EQ(Panels(), std::vector<BStr>{u"DateType2"});
  EXPECT_FALSE(El(u"cmdView")->Disabled());
  // The lists: 20 years from next year down, the payment types, the user filters with "ALL" first.
  const auto years = El(u"cboStartYear")->Options();
  // Twenty years are listed, from 2006 (one past the server year) down to 1987 (2006 − 19), with
  // the server year selected.
  ASSERT_EQ(years.size(), 20u);
  EXPECT_EQ(years.front()->Text(), u"2006");
  EXPECT_EQ(years.back()->Text(), u"1987");
  EXPECT_EQ(El(u"cboStartYear")->Value(), u"2005");
  EXPECT_EQ(El(u"cboPayMode")->Value(), u"ALL");
  EXPECT_EQ(El(u"cboPayMode")->Options().size(), 5u);
  std::vector<BStr> groups;
  for (const auto& o : El(u"cboUserGroup")->Options()) groups.push_back(o->GetAttribute(u"value") + u"=" + o->Text());
  // The group filter starts with value "%" shown as "ALL", then the role list in server order.
  EXPECT_EQ(groups, (std::vector<BStr>{u"%=ALL", u"AGENT=Agent", u"ADMIN=Administrator"}));
  EXPECT_EQ(El(u"dtpfromdate")->Value(), u"15-Mar-2005");
  EXPECT_EQ(El(u"dtpTransactDate")->Value(), u"15-Mar-2005");
  EXPECT_EQ(El(u"txtBookNumber")->MaxLength(), 43);
  // A successful load raises no box.
  EXPECT_TRUE(Boxes().empty());

  // A refused user read, or a role without reports, offers nothing and asks no report list.
  struct Case {
    std::int32_t readStatus;
    const char16_t* role;
  } cases[] = {{1, u"AGENT"}, {0, u""}, {0, u"NOBODY"}};
  for (const Case& c : cases) {
    Offer(u"C", c.role, {});
    std::vector<BStr> user(14, u"x");
    user[13] = c.role;
    // Answers the user read again, this time with the case's status. Clearing calls afterwards
    // makes the count below cover only this load.
    server.Answer(kReadUserAppId, u"U01", JoinText(user, u"\uFFFE"), c.readStatus);
    server.calls.clear();
    Open();
    for (const ReportEntry& r : ReportTable()) EXPECT_FALSE(El(r.container)->Shown()) << ToUtf8(r.option);
    EXPECT_EQ(Page().SelectedReport(), nullptr);
    EXPECT_TRUE(El(u"cmdView")->Disabled());
    // Nothing was loaded, so type "C"'s agent field stays editable.
    EXPECT_FALSE(El(u"txtAgentCode")->ReadOnly());
    int listReads = 0;
    for (const BStr& call : server.calls) listReads += call.find(u"FROM uRpt") != BStr::npos;
    // Only "NOBODY" reaches the list query, once; a refused read or an empty role stops before it.
    EXPECT_EQ(listReads, std::u16string_view(c.role) == u"NOBODY" ? 1 : 0) << c.readStatus;
  }
}

TEST_F(ReportPageTest, DateFieldsPutTheServerDateBack) {
  OfferAll(u"C");
  Open();
  struct Case {
    const char16_t* field;
    const char16_t* typed;
    const char16_t* after;
    bool box;
  } cases[] = {
      {u"dtpfromdate", u"  ", u"15-Mar-2005", false},   {u"dtpfromdate", u"abc", u"15-Mar-2005", true},
      {u"dtptodate", u"1/2/2005", u"01-Feb-2005", false}, {u"dtpTransactDate", u"x1", u"15-Mar-2005", true},
      {u"dtpchequedate", u"", u"", false},                {u"dtpchequedate", u"abc", u"", true},
      {u"dtpchequedate", u"3-4-2005", u"03-Apr-2005", false},
  };
  // Blurring runs the field's check. A required date that is left blank gets the server date back.
  // An unreadable one also gets it back, with a box. "1/2/2005" reads day first. The cheque date
  // may stay empty, and an unreadable cheque date is emptied with a box.
  for (const Case& c : cases) {
    El(c.field)->SetValue(c.typed);
    El(c.field)->Blur();
    EXPECT_EQ(El(c.field)->Value(), c.after) << ToUtf8(c.typed);
    // Boxes clears the transcript, so each case checks only its own box.
    EXPECT_EQ(Boxes(), c.box ? std::vector<std::u16string>{u"Invalid Format: Value must be date!"}
                             : std::vector<std::u16string>{});
  }
}

TEST_F(ReportPageTest, PeriodChecks) {
  OfferAll(u"C");
  Open();
  const std::u16string month = u"Get report: Selection of period should not be more than one month long!";
  const std::u16string year = u"Get report: Selection of period should not be more than one calendar year long!";
  const std::u16string calMonth = u"Get report: Selection of period should not be more than one calendar month long!";
  struct Case {
    const char16_t* option;
    const char16_t* from;  // month value and year, or a date
    const char16_t* to;
    std::vector<std::u16string> boxes;
    const char16_t* period;  // from|to when accepted
    // An empty focus means the case does not check focus.
    const char16_t* focus = u"";
  } cases[] = {
      {u"optRenewal", u"1 2005", u"2 2005", {}, u"01-Jan-2005|28-Feb-2005"},
      {u"optRenewal", u"1 2005", u"3 2005", {month}, nullptr},
      {u"optProAgent", u"1 2004", u"12 2004", {}, u"01-Jan-2004|31-Dec-2004"},
      {u"optProAgent", u"1 2004", u"1 2005", {year}, nullptr},
      {u"optProdAging", u"3 2005", u"2 2005",
       {u"Get report: Selection of To Month should not be earlier than From Month!"}, nullptr},
      {u"optCNoteRegister", u"15-Jan-2005", u"14-Feb-2005", {}, u"15-Jan-2005|14-Feb-2005"},
      {u"optCNoteRegister", u"15-Jan-2005", u"15-Feb-2005", {calMonth}, nullptr, u"dtptodate"},
      {u"optCNoteStatus", u"15-Jan-2005", u"14-Jan-2006", {}, u"15-Jan-2005|14-Jan-2006"},
      {u"optCNoteStatus", u"15-Jan-2005", u"15-Jan-2006", {year}, nullptr, u"dtptodate"},
      {u"optSubListing", u"15-Jan-2005", u"14-Jan-2005",
       {u"Get report: Selection of To Date should not be earlier than From Date!"}, nullptr, u"dtptodate"},
      {u"optBarListing", u"", u"14-Jan-2005", {u"Get report: Please key in date!!"}, nullptr, u"txtDateFrom4"},
      {u"optBarListing", u"15/Jan/2005", u"14/Jan/2005",
       {u"Get report: Selection of To Date should not be earlier than From Date!"}, nullptr, u"txtDateTo4"},
      {u"optUnBarListing", u"15/Jan/2005", u"15/Jan/2005", {}, u"15/Jan/2005|15/Jan/2005"},
      {u"optDailyCollection", u"", u"", {}, u"15-Mar-2005|15-Mar-2005"},
      {u"optUsedCNotes", u"", u"", {}, u"|"},
  };
  // Each case tests one limit. Renewal accepts January to February 2005 (01-Jan to 28-Feb) but
  // refuses January to March. Production by agent accepts a whole calendar year but refuses
  // January 2004 to January 2005. The register accepts 15-Jan to 14-Feb but refuses 15-Feb. The
  // status report allows up to one day short of a year.
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.option) + u" " + c.from + u" " + c.to));
    dom::user::Click(El(c.option));
    const ReportEntry& r = *FindReport(c.option);
    // Each panel has its own fields. DateType3 and byBookNumber reports take nothing typed, so
    // daily collection returns the server date twice and used cover notes return an empty period.
    if (r.panel == std::u16string_view(u"DateType1")) {
      // "1 2005" splits into month value "1" and year "2005".
      auto from = SplitText(c.from, u" "), to = SplitText(c.to, u" ");
      El(u"dtpFromMth1")->SetValue(from[0]);
      El(u"cboStartYear")->SetValue(from[1]);
      El(u"dtpToMth1")->SetValue(to[0]);
      El(u"cboEndYear")->SetValue(to[1]);
    } else if (r.panel == std::u16string_view(u"DateType2")) {
      El(u"dtpfromdate")->SetValue(c.from);
      El(u"dtptodate")->SetValue(c.to);
    } else if (r.panel == std::u16string_view(u"DateType4")) {
      El(u"txtDateFrom4")->SetValue(c.from);
      El(u"txtDateTo4")->SetValue(c.to);
    }
    // The check is called directly rather than through View; Settle then lets boxes and focus
    // changes land before they are read.
    const auto period = Page().ValidateReportPeriod();
    fe.Settle();
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(period.ok, c.period != nullptr);
    if (c.period) {
      // An accepted period joins from and to with "|", e.g. 01-Jan-2005|28-Feb-2005. DateType4
      // dates come back as typed, slashes included.
      EXPECT_EQ(period.from + u"|" + period.to, c.period);
    }
    if (*c.focus) {
      auto focused = fe.MainWindow()->GetDocument()->ActiveElement();
      EXPECT_EQ(focused ? focused->Id() : u"", c.focus);
    }
  }
  // 2004 is a leap year, so February ends on the 29th.
  EXPECT_EQ(RPTMain::GetLastDayOfMonth(u"February", u"2004"), 29);
  EXPECT_EQ(RPTMain::GetLastDayOfMonth(u"December", u"2005"), 31);
}

TEST_F(ReportPageTest, ViewChecksTheBookNumber) {
  Offer(u"C", u"AGENT", {FindReport(u"optUsedCNotes")});
  Open();
  ASSERT_EQ(Page().SelectedReport(), FindReport(u"optUsedCNotes"));
  SetUseLocalTable(u"0");
  server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records({{u"1036", u"50"}}));
  struct Case {
    const char16_t* book;
    bool accepted;
    std::size_t boxes;  // 2110008 and 2110127 have no catalogue text: no box; the book's read is refused here
  } cases[] = {{u"", false, 0}, {u"B99999", false, 0}, {u"B-99999", true, 1}};
  // CmdView_onclick is called directly and returns whether View went ahead. An empty number and
  // one without the dash are refused without a box; "B-99999" is accepted with one box.
  for (const Case& c : cases) {
    El(u"txtBookNumber")->SetValue(c.book);
    EXPECT_EQ(Page().CmdView_onclick(), c.accepted) << ToUtf8(c.book);
    EXPECT_EQ(Boxes().size(), c.boxes);
  }
  El(u"txtBookNumber")->SetValue(u"");
  // Focus moves to the book field only after Settle.
  Page().CmdView_onclick();
  fe.Settle();
  auto focused = fe.MainWindow()->GetDocument()->ActiveElement();
  EXPECT_EQ(focused ? focused->Id() : u"", u"txtBookNumber");
}

// Builds expected parameters with the page's own encoding, so the tests do not depend on its
// encoded form.
BStr E(const BStr& text) { return toolkit::RPTMain::EncodeParameter(text); }

// Stores the reports base address in the registry; every expected address starts with it. Start
// loads the page with all reports for an agent type and clears the load's boxes.
class ReportRequestTest : public ReportPageTest {
 protected:
  void SetUp() override {
    ReportPageTest::SetUp();
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI",
                                                   u"Https Url", u"https://reports.example/");
  }
  void Start(const BStr& agentType) {
    OfferAll(agentType);
    Open();
    ui->ClearTranscript();
  }
  std::vector<BStr> Windows() {
    std::vector<BStr> addresses;
    for (const auto& w : fe.OpenedWindows()) addresses.push_back(w.address);
    return addresses;
  }
  // The expected listing address is the base address, then ReportListing.asp, then the given keys.
  static BStr Listing(const BStr& keys) { return u"https://reports.example/ReportListing.asp?" + keys; }
};

TEST_F(ReportRequestTest, ListingAddressesPerReportAndAgentType) {
  const BStr user = E(u"U01");
  // Every case that uses today's dates ends its keys with this: both dates are the server date and
  // Param07 is the encoded user id.
  const BStr tail = u"&Param03=15-Mar-2005&Param04=15-Mar-2005&Param07=" + user;
  struct Case {
    const char16_t* type;
    const char16_t* option;
    std::function<void(ReportRequestTest&)> fill;
    std::vector<std::u16string> boxes;
    BStr address;  // empty: no window
  } cases[] = {
      // Agents send the session's agent code, whatever the page holds.
      {u"A", u"optSubListing", [](ReportRequestTest& t) { t.El(u"cboPayMode")->SetValue(u"CREDITCARD"); }, {},
       Listing(u"Param01=11&Param02=" + E(u"ABC1234") + tail + u"&Param08=&Param09=0")},
      {u"S", u"optSubListing", [](ReportRequestTest& t) { t.El(u"cboPayMode")->SetValue(u"CREDITCARD"); }, {},
       Listing(u"Param01=11&Param02=" + tail + u"&Param08=" + E(u"CREDITCARD") + u"&Param09=0")},
      {u"S", u"optCNoteStatus",
       [](ReportRequestTest& t) {
         // Lower-case "abc1" arrives upper-cased, and checking generated-by-user sets Param09 to
         // 1.
         t.El(u"txtAgentCode1")->SetValue(u"abc1");
         t.El(u"chkGenUser")->SetChecked(true);
       },
       {}, Listing(u"Param01=8&Param02=" + E(u"ABC1") + tail + u"&Param08=&Param09=1")},
      {u"S", u"optCNoteRegister", nullptr, {u"Get report: Please key in an Agent Code!!"}, u""},
      {u"S", u"optPaymentKnockOff", [](ReportRequestTest& t) { t.El(u"chkAll")->SetChecked(true); }, {},
       Listing(u"Param01=26&Param02=&Param03=01-Jan-2005&Param04=31-Jan-2005&Param07=" + user + u"&Param08=&Param09=0")},
      {u"S", u"optPaymentKnockOff", nullptr, {u"Get report: Please key in an Agent Code!!"}, u""},
      {u"S", u"optProdAging", [](ReportRequestTest& t) { t.El(u"chkAll")->SetChecked(true); },
       {u"Get report: Please key in an Agent Code!!"}, u""},
      {u"S", u"optProdAging",
       [](ReportRequestTest& t) {
         // With "all" checked, production aging still needs an agent code, and it sends report
         // number 2 instead of 20.
         t.El(u"chkAll")->SetChecked(true);
         t.El(u"txtAgentCode")->SetValue(u"X9");
       },
       {}, Listing(u"Param01=2&Param02=" + E(u"X9") + u"&Param03=01-Jan-2005&Param04=31-Jan-2005&Param07=" + user +
                   u"&Param08=&Param09=0")},
      {u"H", u"optUserList",
       [](ReportRequestTest& t) {
         // The user list sends status and group as Param10 and Param11.
         t.El(u"cboUserStatus")->SetValue(u"A");
         t.El(u"cboUserGroup")->SetValue(u"%");
       },
       {}, Listing(u"Param01=29&Param02=" + tail + u"&Param08=&Param09=0&Param10=" + E(u"A") + u"&Param11=" + E(u"%"))},
      {u"S", u"optBarListing",
       [](ReportRequestTest& t) {
         // Branch "01" and a vehicle-number search end up in Param10 as "01|||ABC1234|".
         t.El(u"txtBranchCode4")->SetValue(u"01");
         dom::user::Click(t.El(u"optABVehNo"));
         t.El(u"txtSearch4")->SetValue(u"ABC1234");
         t.El(u"txtDateFrom4")->SetValue(u"15-Mar-2005");
         t.El(u"txtDateTo4")->SetValue(u"15-Mar-2005");
       },
       {}, Listing(u"Param01=27&Param02=" + tail + u"&Param08=&Param09=0&Param10=" + E(u"01|||ABC1234|"))},
      {u"S", u"optCNUplStatus",
       [](ReportRequestTest& t) {
         // Param10 stays empty for the upload status.
         t.El(u"txtAgentCode4")->SetValue(u"ag1");
         t.El(u"txtDateFrom4")->SetValue(u"15-Mar-2005");
         t.El(u"txtDateTo4")->SetValue(u"15-Mar-2005");
       },
       {}, Listing(u"Param01=30&Param02=" + E(u"AG1") + tail + u"&Param08=&Param09=0&Param10=")},
      // Report 7: the agent as typed, and the agent's field 6 with the first day of the From month.
      {u"S", u"optRenewal", [](ReportRequestTest& t) { t.El(u"txtAgentCode")->SetValue(u"ag1"); }, {},
       Listing(u"Param01=7&Param02=" + E(u"ag1") + u"&Param03=01-Mar-2005&Param04=31-Mar-2005&Param07=" + user +
               u"&Param08=&Param09=0&Param10=" + E(u"KEY6") + u"|2005-03-01|")},
      {u"S", u"optRenewal", [](ReportRequestTest& t) { t.El(u"txtAgentCode")->SetValue(u"NOSUCH"); },
       {u"Get report: Invalid Agent Code (Agent Code not exist in Pelmar)!"}, u""},
      {u"C", u"optClaimNotify", nullptr, {},
       Listing(u"Param01=17&Param02=" + E(u"ABC1234") + tail + u"&Param08=&Param09=0")},
  };
  // The agent read for "ag1" returns seven U+FFFE-separated fields; no answer is scripted for
  // "NOSUCH".
  server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"ag1", u"ag1\uFFFEa\uFFFEb\uFFFEc\uFFFEd\uFFFEe\uFFFEKEY6");
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.type) + u" " + c.option));
    Start(c.type);
    dom::user::Click(El(c.option));
    if (c.fill) c.fill(*this);
    // Windows pile up across cases on the same front end, so each case compares against the count
    // taken before its View.
    const std::size_t before = fe.OpenedWindows().size();
    dom::user::Click(El(u"cmdView"));
    EXPECT_EQ(Boxes(), c.boxes);
    const auto windows = fe.OpenedWindows();
    if (c.address.empty()) {
      EXPECT_EQ(windows.size(), before);
    } else {
      ASSERT_EQ(windows.size(), before + 1);
      EXPECT_EQ(windows.back().address, c.address);
      // A listing window opens under automation and without an address bar.
      EXPECT_TRUE(windows.back().automation);
      EXPECT_FALSE(windows.back().addressBar);
    }
  }
}

// Every listing's number and the agent-code field it takes: staff type the code in the report's own
// field (none for the user list); agent types "C" and "A" send the session's code, except the renewal
// listing, which sends the code as typed for everyone.
TEST_F(ReportRequestTest, EveryListingSendsItsNumberAndAgentCode) {
  struct Row {
    const char16_t* option;
    int number;
    const char16_t* staffCode;  // the code staff send: K0 txtAgentCode, K1 …1, K2 …2, K4 …4
  } rows[] = {
      {u"optProAgent", 1, u"K0"},        {u"optProdAging", 20, u"K0"},      {u"optProdSummary", 21, u"K0"},
      {u"optPaymentKnockOff", 26, u"K0"}, {u"optRenewal", 7, u"k0"},        {u"optNotRenewed", 6, u"K0"},
      {u"optCNoteRegister", 4, u"K1"},   {u"optCNoteStatus", 8, u"K1"},     {u"optAgtActivityList", 12, u"K1"},
      {u"optCancelCNList", 14, u"K1"},   {u"optCNSubmission", 15, u"K1"},   {u"optAgentBarring", 18, u"K1"},
      {u"optRiskApproval", 22, u"K1"},   {u"optCancelPolicyCN", 25, u"K1"}, {u"optSubListing", 11, u"K1"},
      {u"optDailyCollection", 5, u"K2"}, {u"optNonSubmitCN", 16, u"K2"},    {u"optClaimNotify", 17, u"K2"},
      {u"optBarListing", 27, u"K4"},     {u"optUnBarListing", 28, u"K4"},   {u"optCNUplStatus", 30, u"K4"},
      {u"optUserList", 29, u""},
  };
  // Answers the agent read for "k0", the code the renewal listing checks as typed.
  server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"k0", u"k0\uFFFEa\uFFFEb\uFFFEc\uFFFEd\uFFFEe\uFFFEBR");
  for (const char16_t* type : {u"S", u"C"}) {
    Start(type);
    for (const Row& row : rows) {
      SCOPED_TRACE(ToUtf8(BStr(type) + u" " + row.option));
      dom::user::Click(El(row.option));
      // Each agent field gets its own code, so the address shows which field was read. The code is
      // "k0", or "k" plus the field's suffix ("txtAgentCode1" gives "k1"). Every code except the
      // renewal's arrives upper-cased.
      for (const char16_t* field : {u"txtAgentCode", u"txtAgentCode1", u"txtAgentCode2", u"txtAgentCode4"})
        El(field)->SetValue(std::u16string_view(field) == u"txtAgentCode" ? u"k0" : BStr(u"k") + BStr(field).substr(12));
      const std::size_t before = fe.OpenedWindows().size();
      dom::user::Click(El(u"cmdView"));
      EXPECT_TRUE(Boxes().empty());
      const auto windows = fe.OpenedWindows();
      ASSERT_EQ(windows.size(), before + 1);
      // Type "C" sends the session's code for every report except number 7.
      const BStr code = std::u16string_view(type) == u"C" && row.number != 7 ? BStr(u"ABC1234") : BStr(row.staffCode);
      const BStr expected = u"ReportListing.asp?Param01=" + vb::CStr(Variant(static_cast<std::int32_t>(row.number))) +
                            u"&Param02=" + E(code) + u"&";
      // Only the number and agent-code keys are matched.
      EXPECT_NE(windows.back().address.find(expected), BStr::npos) << ToUtf8(windows.back().address);
    }
  }
}

// A cover-note search whose text is no cover-note number: the check's own message, the text emptied
// and focused, no window.
TEST_F(ReportRequestTest, ACoverNoteSearchRefusesATextThatIsNoCoverNoteNumber) {
  // Neither "ABC1234" nor "12" is taken as a cover-note number; each run starts on a fresh load.
  for (const char16_t* search : {u"ABC1234", u"12"}) {
    SCOPED_TRACE(ToUtf8(search));
    Start(u"S");
    dom::user::Click(El(u"optBarListing"));
    El(u"txtBranchCode4")->SetValue(u"01");
    El(u"txtSearch4")->SetValue(search);
    dom::user::Click(El(u"cmdView"));
    // Settle lets the focus change land before it is read.
    fe.Settle();
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(fe.OpenedWindows().empty());
    EXPECT_EQ(El(u"txtSearch4")->Value(), u"");
    auto focused = fe.MainWindow()->GetDocument()->ActiveElement();
    EXPECT_EQ(focused ? focused->Id() : u"", u"txtSearch4");
  }
}

TEST_F(ReportRequestTest, ChartAddressesAndTypes) {
  // Type "H" leaves the agent fields editable, so the typed code is used.
  Start(u"H");
  const BStr features = kChartFeatures;
  // The daily collection chart: the day, month and year of the transaction date together.
  dom::user::Click(El(u"optDailyCollection"));
  El(u"txtAgentCode2")->SetValue(u"ag1");
  dom::user::Click(El(u"cmdGraph"));
  // The daily collection chart opens at once. PA and PB carry the upper-cased agent code and PC is
  // empty. PE and PI carry the compact transaction date, and PF its year. The window has the chart
  // features and no automation.
  ASSERT_EQ(fe.OpenedWindows().size(), 1u);
  EXPECT_EQ(fe.OpenedWindows()[0].address,
            u"https://reports.example/ChartGif.asp?PA=" + E(u"AG1") + u"&PB=" + E(u"AG1") + u"&PC=&PD=" + E(u"JAN") +
                u"&PE=" + E(u"15MAR2005") + u"&PF=" + E(u"2005") + u"&PG=" + E(u"VBar") + u"&PH=" +
                E(u"DCollection") + u"&PI=" + E(u"15MAR2005"));
  EXPECT_EQ(fe.OpenedWindows()[0].features, features);
  EXPECT_FALSE(fe.OpenedWindows()[0].automation);

  // Production by agent: the type is chosen first; each chart refreshes the production figures.
  dom::user::Click(El(u"optProAgent"));
  El(u"txtAgentCode")->SetValue(u"ag1");
  El(u"dtpFromMth1")->SetValue(u"1");
  El(u"dtpToMth1")->SetValue(u"3");
  // The first chart click only shows the type choice, with bars preselected; no window opens yet.
  dom::user::Click(El(u"cmdGraph"));
  EXPECT_TRUE(El(u"SelectGraph")->Shown());
  EXPECT_TRUE(El(u"VerticalB")->Checked());
  EXPECT_EQ(fe.OpenedWindows().size(), 1u);
  // The production update key is the from year, from month, to year, to month and the agent as
  // typed, joined by U+FFFB.
  server.Answer(kUpdateProductionAppId, u"2005\uFFFB1\uFFFB2005\uFFFB3\uFFFBag1", u"");
  struct Type {
    const char16_t* option;
    const char16_t* text;
  } types[] = {{u"VerticalB", u"VBar"}, {u"VerticalL", u"Line"}, {u"SmoothLine", u"SLine"}};
  for (const Type& t : types) {
    dom::user::Click(El(t.option));
    // Each type opens one chart with its type text in PG, the months in PC and PD and both years
    // in PE and PF. That makes three windows, four in all.
    dom::user::Click(El(u"cmdGraph2"));
    const auto windows = fe.OpenedWindows();
    EXPECT_EQ(windows.back().address,
              u"https://reports.example/ChartGif.asp?PA=" + E(u"AG1") + u"&PB=" + E(u"AG1") + u"&PC=" + E(u"JAN") +
                  u"&PD=" + E(u"MAR") + u"&PE=" + E(u"2005") + u"&PF=" + E(u"2005") + u"&PG=" + E(t.text) +
                  u"&PH=" + E(u"AProduction") + u"&PI=" + E(u"2005"))
        << ToUtf8(t.text);
  }
  EXPECT_EQ(fe.OpenedWindows().size(), 4u);
  // A refused production update opens nothing and says nothing.
  server.Answer(kUpdateProductionAppId, u"2005\uFFFB1\uFFFB2005\uFFFB3\uFFFBag1", u"", 1);
  dom::user::Click(El(u"cmdGraph2"));
  EXPECT_EQ(fe.OpenedWindows().size(), 4u);
  EXPECT_TRUE(Boxes().empty());
  // A listing hides the chart types and goes back to bars.
  EXPECT_EQ(Page().ChartStyle(), 3);
  dom::user::Click(El(u"cmdView"));
  EXPECT_EQ(fe.OpenedWindows().size(), 5u);
  EXPECT_FALSE(El(u"SelectGraph")->Shown());
  EXPECT_TRUE(El(u"VerticalB")->Checked());
  EXPECT_FALSE(El(u"SmoothLine")->Checked());
  EXPECT_EQ(Page().ChartStyle(), 4);
  // The summary chart opens whatever the business update answers; an empty agent field stops it.
  dom::user::Click(El(u"optProdSummary"));
  El(u"txtAgentCode")->SetValue(u"ag1");
  dom::user::Click(El(u"cmdGraph"));
  // One more window opens, marked APSummary in PH.
  EXPECT_EQ(fe.OpenedWindows().size(), 6u);
  EXPECT_NE(fe.OpenedWindows().back().address.find(u"&PH=" + E(u"APSummary")), BStr::npos);
  El(u"txtAgentCode")->SetValue(u"");
  dom::user::Click(El(u"cmdGraph"));
  // No window opens, and the only box asks for the agent code.
  EXPECT_EQ(fe.OpenedWindows().size(), 6u);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Get report: Please key in an Agent Code!!"});
}

}  // namespace
}  // namespace pelmar::admin::agency::test
