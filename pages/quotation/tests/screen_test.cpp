// The quotation screen on its page files in the headless front end, over the scripted server: the
// frame's load, the tab switches carrying the pages into the record, the reset, the read of a
// stored quotation, the enquiry and the commands refused to head-office users.
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "pages/entry/page_access.h"
#include "pages/quotation/mod_qtt.h"
#include "pages/quotation/pages/page_classes.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/recent_items.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"

namespace pelmar::quotation::test {
namespace {

constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";

class ScreenTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    SetUseLocalTable(u"0");
    ui->SetActiveWindow(1);
    server.Answer(u"DazoRodazaded.Find.Browse", u"2",
                  Records({{u"1001", u"TP"}, {u"1008", u"AN"}, {u"1011", u"ND"}, {u"1021", u"AD"}, {u"1025", u"6"},
                           {u"1026", u"10"}, {u"1037", u"TP1"}, {u"1061", u"ND"}, {u"1065", u"PU"}, {u"1066", u"CU"}}));
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2024 10:00:00 AM");
    server.Answer(u"Cavrel.Find.Browse", u"3", Records({{u"CO", u"COMPREHENSIVE"}, {u"ND", u"NAMED DRIVERS"},
                                                        {u"TP", u"THIRD PARTY"}}));
    server.Answer(u"Cavrel.Find.Browse", u"7", Records({{u"W", u"WEST"}, {u"E", u"EAST"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"0", Records({{u"PC1", u"PRIVATE CAR"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"1", Records({{u"MC1", u"MOTORCYCLE"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"2", Records({{u"CV1", u"GOODS VEHICLE"}, {u"TP1", u"TRADE PLATE"}}));
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBPC1", Records({{u"PU", u"Private use"}, {u"CU", u"Company use"}}));
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBCV1", Records({{u"G1", u"Own goods"}}));
    for (const char16_t* cls : {u"", u"PC1", u"CV1", u"MC1", u"TP1"})
      server.Answer(u"Cavrel.Find.BrowseUOM", cls, Records({{u"C", u"CC"}, {u"T", u"TONNES"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"3", Records({{u"KUL", u"KUALA LUMPUR"}}));
    server.Answer(u"UlvoGlobal.Client.Find", u"1", Records({{u"MAL", u"MALAYSIAN"}}));
    server.Answer(u"Cavrel.Premium.GetMotorTariffRegionByAgentCode", u"A0001", u"W");
    for (const char16_t* scope : {u"CO", u"ND"}) server.Answer(u"Cavrel.Find.GetScopeOfCover", scope, u"", 0);
    server.Answer(u"Cavrel.Find.GetScopeOfCover", u"TP", u"", 1);
    server.Answer(u"Cavrel.Find.FindNCD", u"PC1", Records({{u"0", u"0"}, {u"1", u"25"}}));
    for (const char16_t* scope : {u"CO", u"ND", u"TP"})
      server.Answer(u"Cavrel.Find.FindExtendedCoverDetails", BStr(u"PC1\uFFFB") + scope,
                    Records({{u"WS", u"Windscreen", u"15", u"0", u"50", u"P"}, {u"AN", u"Add named", u"0", u"20",
                                                                                  u"10", u"F"}}));
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    fe.AddPageFamily(u"quotation");
    fe.AddPageFamily(u"dialogs");
    WriteSession(u"A");
    // The recent-quotation list the installation sets up.
    const BStr recent = u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Quotation List";
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, recent, u"Head", u"Item");
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, recent, u"Max", u"5");
  }
  void TearDown() override {
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    PageServicesTest::TearDown();
  }

  void WriteSession(const BStr& agentType) {
    auto registry = toolkit::CreateRegistryComponent();
    const BStr key(toolkit::modStdUI::kUserIdKey);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentUserID", u"agent01");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentCode", u"A0001");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentType", agentType);
  }

  QuotationComponent& Open() {
    fe.Show(u"QttMain.htm");
    fe.Settle();
    auto page = fe.CurrentPageClass();
    EXPECT_TRUE(page) << "Main was not created";
    component = std::dynamic_pointer_cast<QuotationComponent>(page->Context());
    ui->ClearTranscript();
    return *component;
  }
  dom::DocumentPtr Tab() { return fe.TabDocument(); }
  dom::ElementPtr El(const char16_t* id) { return covernote::page::El(Tab(), id); }
  BStr Value(const char16_t* id) { return covernote::page::Value(Tab(), id); }
  void Type(const char16_t* id, const BStr& text) {
    El(id)->SetValue(text);
    fe.Settle();
  }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  // The Cover page of a private car, complete.
  void EnterCover() {
    Type(u"txtName", u"tan ah kow");
    Type(u"txtVehNo", u"WQT88");
    Type(u"txtVehCap", u"1598");
    covernote::page::SetValue(Tab(), u"selUOM", u"C");
    Type(u"txtSeat", u"5");
    Type(u"txtYearMake", u"2020");
    covernote::page::SetValue(Tab(), u"cboNationality", u"MAL");
    Type(u"txtAddress", u"7 jalan ampang");
    Type(u"txtAddress3", u"kuala lumpur");
  }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
  std::shared_ptr<QuotationComponent> component;
};

TEST_F(ScreenTest, TheFrameLoadsTheCoverTabOnAResetRecord) {
  QuotationComponent& cx = Open();
  EXPECT_EQ(fe.Title(), u"Motor Quotation");
  std::vector<BStr> buttons;
  for (const auto& b : fe.CommandButtons()) buttons.push_back(b.id);
  EXPECT_EQ(buttons, (std::vector<BStr>{u"cmdReset", u"cmdSave", u"cmdPrint", u"cmdEnquiry", u"cmdCalculate"}));
  ASSERT_EQ(fe.Tabs().size(), 2u);
  EXPECT_EQ(fe.CurrentTabPage(), u"QttCover.htm");
  EXPECT_EQ(cx.State.CurrentTab, u"Cover");
  EXPECT_FALSE(fe.CommandButton(u"cmdCalculate")->enabled);
  EXPECT_TRUE(fe.CommandButton(u"cmdSave")->enabled);
  // The reset record on the page: the first private class, the default scope and use, one driver.
  EXPECT_EQ(cx.Record.ClassCode, u"PC1");
  EXPECT_EQ(Value(u"selClass"), u"PC1");
  EXPECT_EQ(Value(u"selSOC"), u"ND");
  EXPECT_EQ(Value(u"selUse"), u"PU");
  EXPECT_EQ(Value(u"txtEffDate"), u"14-Jun-2024");
  EXPECT_EQ(Value(u"txtExpDate"), u"13-Jun-2025");
  EXPECT_TRUE(covernote::page::Checked(Tab(), u"optPC"));
  EXPECT_TRUE(covernote::page::Checked(Tab(), u"optPersonal"));
  EXPECT_EQ(Value(u"txtAgentCode"), u"A0001");
  EXPECT_TRUE(El(u"txtAgentCode")->ReadOnly());
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ScreenTest, LeavingATabCarriesItsPageIntoTheRecord) {
  QuotationComponent& cx = Open();
  EnterCover();
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  const QuotationRecord& r = cx.Record;
  EXPECT_EQ(r.InsuredName, u"TAN AH KOW");
  EXPECT_EQ(r.VehicleNo, u"WQT88");
  EXPECT_EQ(r.Capacity, u"1598");
  EXPECT_EQ(r.CapacityUOM, u"C");
  EXPECT_EQ(r.Address, u"7 JALAN AMPANG\r\nKUALA LUMPUR");
  EXPECT_EQ(r.NoOfDrivers, u"1");
  EXPECT_EQ(cx.State.ExtCoverCatalogue.size(), 2u);
  EXPECT_EQ(fe.CurrentTabPage(), u"QttPrem.htm");
  EXPECT_TRUE(fe.CommandButton(u"cmdCalculate")->enabled);
  // The Premium page shows the record and its lists.
  EXPECT_EQ(Value(u"selRegion"), u"W");
  EXPECT_EQ(Value(u"txtStamp"), u"10.00");
  EXPECT_EQ(El(u"selNCDPct")->Options().size(), 2u);

  dom::user::Type(El(u"txtVehSI"), u"85000");
  ASSERT_TRUE(fe.ChooseTab(u"Cover"));
  EXPECT_EQ(r.VehicleSumInsured, u"85,000");
  EXPECT_EQ(Value(u"txtName"), u"TAN AH KOW");
  EXPECT_EQ(Value(u"txtAddress2"), u"KUALA LUMPUR");  // the empty middle line is not kept
}

TEST_F(ScreenTest, ResetOnThePremiumTabThenCalculateRunsTheCompletenessCheck) {
  QuotationComponent& cx = Open();
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  dom::user::Type(El(u"txtLoadPct"), u"5");
  fe.Settle();
  EXPECT_TRUE(cx.State.LoadingPctTyped);

  ui->AnswerScript(u"Cancel");
  ASSERT_TRUE(fe.ChooseCommand(u"cmdReset"));
  EXPECT_EQ(fe.CurrentTabPage(), u"QttPrem.htm");  // Cancel changes nothing
  EXPECT_TRUE(cx.State.LoadingPctTyped);

  ui->AnswerScript(u"OK");
  ASSERT_TRUE(fe.ChooseCommand(u"cmdReset"));
  EXPECT_EQ(fe.CurrentTabPage(), u"QttCover.htm");
  EXPECT_FALSE(cx.State.LoadingPctTyped);
  EXPECT_FALSE(cx.State.TariffPremiumTyped);
  EXPECT_FALSE(cx.State.ExcessTyped);
  EXPECT_FALSE(cx.State.CoverAfterReset);
  EXPECT_EQ(cx.Record.LoadingPct, u"0");  // the Premium page was not copied over the reset record

  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  ui->ClearTranscript();
  ASSERT_TRUE(fe.ChooseCommand(u"cmdCalculate"));
  // The reset record has no unit of measure: the check runs and moves to the Cover tab.
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data on [Cover] is incomplete!"});
  EXPECT_EQ(fe.CurrentTabPage(), u"QttCover.htm");
  for (const BStr& call : server.calls) EXPECT_EQ(call.find(u"ComputeV10"), BStr::npos);
}

TEST_F(ScreenTest, AReadReplacesTheEntryOnlyWhenAQuotationIsApplied) {
  std::vector<BStr> fields(84);
  fields[1] = u"LEE CHONG WEI";
  fields[2] = u"WQT 88";
  fields[4] = u"P";
  fields[5] = u"PC1";
  fields[6] = u"CO";
  fields[7] = u"15-Jun-2024";
  fields[8] = u"14-Jun-2025";
  fields[14] = u"1598";
  fields[15] = u"C";
  fields[20] = u"1";
  fields[59] = u"PU";
  fields[65] = u"7 JALAN AMPANG\r\nKUALA LUMPUR";
  BStr record;
  for (std::size_t i = 0; i < fields.size(); ++i) record += (i ? BStr(u"\uFFFE") : BStr()) + fields[i];
  server.Answer(u"Cavrel.Quotation.Read", u"A0001/Q0001\uFFFBagent01\uFFFBA0001", record);
  server.Answer(u"Cavrel.Quotation.Read", u"A0001/Q0002\uFFFBagent01\uFFFBA0001", record, 2);
  server.Answer(u"Cavrel.Quotation.Read", u"A0001/Q0009\uFFFBagent01\uFFFBA0001", u"", 1);

  QuotationComponent& cx = Open();
  Type(u"txtName", u"SOMEONE ELSE");
  Type(u"txtQuotationNo", u"Q0001");
  dom::user::Click(El(u"lnkGo"));
  fe.Settle();
  EXPECT_EQ(cx.Record.QuotationNo, u"Q0001");
  EXPECT_EQ(cx.Record.InsuredName, u"LEE CHONG WEI");
  // The page shows the quotation as read, not what it showed before the read.
  EXPECT_EQ(Value(u"txtName"), u"LEE CHONG WEI");
  EXPECT_EQ(Value(u"selSOC"), u"CO");
  EXPECT_EQ(Value(u"txtAddress2"), u"KUALA LUMPUR");
  EXPECT_EQ(fe.Title(), u"Motor Quotation : Q0001");
  EXPECT_TRUE(BoxTexts().empty());

  // Not found: reported, the entry as it was, the number asked for kept on the page, the changes
  // made before the read still to be rated.
  cx.State.PremiumFactorsChanged = cx.State.ExtCoverChanged = true;
  Type(u"txtQuotationNo", u"Q0009");
  dom::user::Click(El(u"lnkGo"));
  fe.Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record Not Found!"});
  EXPECT_TRUE(cx.State.PremiumFactorsChanged);
  EXPECT_TRUE(cx.State.ExtCoverChanged);
  EXPECT_EQ(cx.Record.QuotationNo, u"Q0001");
  EXPECT_EQ(cx.Record.InsuredName, u"LEE CHONG WEI");
  EXPECT_EQ(Value(u"txtQuotationNo"), u"Q0009");

  // A quotation a proposal was made from: read, reported, Save disabled.
  ui->ClearTranscript();
  Type(u"txtQuotationNo", u"Q0002");
  dom::user::Click(El(u"lnkGo"));
  fe.Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"A proposal has been generated for this quotation."});
  EXPECT_EQ(cx.Record.QuotationNo, u"Q0002");
  EXPECT_FALSE(fe.CommandButton(u"cmdSave")->enabled);
  // The quotation applied brings its own premium.
  EXPECT_FALSE(cx.State.PremiumFactorsChanged);
  EXPECT_FALSE(cx.State.ExtCoverChanged);

  // An unknown status: reported, nothing read.
  cx.State.PremiumFactorsChanged = true;
  ui->ClearTranscript();
  Type(u"txtQuotationNo", u"Q0404");
  dom::user::Click(El(u"lnkGo"));
  fe.Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{kUnknownError});
  EXPECT_TRUE(cx.State.PremiumFactorsChanged);
  EXPECT_EQ(cx.Record.QuotationNo, u"Q0002");
}

TEST_F(ScreenTest, AnEnquiryFromThePremiumTabIsReadByTheCoverTab) {
  std::vector<BStr> fields(84);
  fields[1] = u"ENQUIRED";
  fields[5] = u"PC1";
  fields[6] = u"ND";
  BStr record;
  for (std::size_t i = 0; i < fields.size(); ++i) record += (i ? BStr(u"\uFFFE") : BStr()) + fields[i];
  server.Answer(u"Cavrel.Quotation.Read", u"A0001/Q0007\uFFFBagent01\uFFFBA0001", record);
  QuotationComponent& cx = Open();
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  fe.AnswerDialog(u"dlgEnq.htm", Variant(BStr(u"Q0007")));
  ASSERT_TRUE(fe.ChooseCommand(u"cmdEnquiry"));
  EXPECT_EQ(cx.State.LastEnquiryResult, u"Q0007");
  EXPECT_EQ(fe.CurrentTabPage(), u"QttCover.htm");
  EXPECT_EQ(cx.Record.QuotationNo, u"Q0007");
  EXPECT_EQ(Value(u"txtName"), u"ENQUIRED");
  ASSERT_FALSE(fe.Dialogs().empty());
  EXPECT_EQ(fe.Dialogs().back().argument.ToBStr(), u"Quotation Enquiry\uFFFDA0001\uFFFDagent01");
}

// The remote-call component of the scripted server, failing with an error on one operation.
class FailingProxy : public AutomationObject, public client::IClientProxy {
 public:
  FailingProxy(toolkit::test::ScriptedServer& server, BStr failing) : inner_(server), failing_(std::move(failing)) {}
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    if (appId == failing_) RaiseError(462, u"The remote server machine does not exist or is unavailable");
    return inner_.Execute(appId, input, result);
  }

 private:
  toolkit::test::ScriptedProxy inner_;
  BStr failing_;
};

TEST_F(ScreenTest, AFailingCatalogueCallIsShownAndNothingIsCalculated) {
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  ClassInfo proxy;
  proxy.clsid = client::CLSID_ClientProxy;
  proxy.create = [this] { return std::make_shared<FailingProxy>(server, u"Cavrel.Find.FindExtendedCoverDetails"); };
  ClassRegistry::Instance().Register(proxy);
  Open();
  server.calls.clear();
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_NE(BoxTexts().back().find(u"462"), BStr::npos);
  for (const BStr& call : server.calls) EXPECT_EQ(call.find(u"ComputeV10"), BStr::npos);
}

// The remote-call component answers a failed call with its number (a broken reply, a server error):
// the Premium page's catalogue call answered so is shown the same way, and nothing is calculated.
TEST_F(ScreenTest, ACatalogueCallAnsweredWithAnErrorNumberIsShownAndNothingIsCalculated) {
  QuotationComponent& cx = Open();
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  ASSERT_EQ(cx.State.ExtCoverCatalogue.size(), 2u);
  ASSERT_TRUE(fe.ChooseTab(u"Cover"));
  cx.Record.TotalExtPremium = u"120.00";
  cx.State.ScopeAtLastRefresh = u"CO";  // the Premium page reads the catalogue again when it loads
  server.Answer(u"Cavrel.Find.FindExtendedCoverDetails", u"PC1\uFFFBND", u"", 98);
  server.calls.clear();
  ui->ClearTranscript();
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"The extended covers could not be read (error 98). The previous list is kept."});
  EXPECT_EQ(cx.State.ExtCoverCatalogue.size(), 2u);
  EXPECT_EQ(cx.Record.TotalExtPremium, u"120.00");
  for (const BStr& call : server.calls) EXPECT_EQ(call.find(u"ComputeV10"), BStr::npos);
}

TEST_F(ScreenTest, OnlyZeroOrOneIsTakenAsTheKindOfTheScopeOfCover) {
  server.Answer(u"Cavrel.Find.GetScopeOfCover", u"ND", u"", 7);  // a server error, not a kind
  QuotationComponent& cx = Open();
  cx.Record.ScopeOfCoverKind = 1;
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  EXPECT_EQ(cx.Record.ScopeOfCoverKind, 1);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_NE(BoxTexts()[0].find(u"error 7"), BStr::npos);

  server.Answer(u"Cavrel.Find.GetScopeOfCover", u"ND", u"", 0);
  ASSERT_TRUE(fe.ChooseTab(u"Cover"));
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  EXPECT_EQ(cx.Record.ScopeOfCoverKind, 0);
}

// The premium pages' shared rules on the quotation's boxes: the sum-insured check against the
// record's kind of cover, the excess format and the extended-cover links.
TEST_F(ScreenTest, ThePremiumPageTakesThePremiumPagesSharedRules) {
  QuotationComponent& cx = Open();
  EnterCover();
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  struct Row {
    const char16_t* box;
    std::int32_t kind;
    const char16_t* typed;
    const char16_t* shown;
    const char16_t* message;
  };
  const Row rows[] = {
      {u"txtVehSI", 0, u"85000", u"85,000", u""},
      {u"txtVehSI", 0, u"0", u"0", u""},
      {u"txtVehSI", 1, u"85000", u"0", u"Sum Insured MUST be 0 for Third Party cover."},
      {u"txtVehSI", 0, u"a sum", u"a sum", u""},  // no number: left as typed, nothing raised
      {u"txtExAmt", 0, u"1500.4", u"1,500", u""},
      {u"txtExAmt", 0, u"an excess", u"an excess", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(ToUtf8(row.typed));
    cx.Record.ScopeOfCoverKind = row.kind;
    cx.State.PremiumAfterReset = false;
    ui->ClearTranscript();
    dom::ElementPtr box = El(row.box);
    ASSERT_TRUE(dom::user::Focus(box));
    box->SetValue(row.typed);
    dom::user::Blur(Tab());
    fe.Settle();
    EXPECT_EQ(box->Value(), BStr(row.shown));
    EXPECT_EQ(BoxTexts(), BStr(row.message).empty() ? std::vector<BStr>{} : std::vector<BStr>{row.message});
  }

  // The links: the hand over either; a row added, then the question answered No keeps it.
  for (const char16_t* link : {u"lnkExtAdd", u"lnkExtDelete"}) {
    El(link)->FireEvent(u"mouseover");
    EXPECT_EQ(El(link)->GetStyle().Get(u"cursor"), u"hand") << ToUtf8(link);
  }
  const std::size_t covers = cx.Record.ExtCodes.size();
  dom::user::Click(El(u"lnkExtAdd"));
  fe.Settle();
  ASSERT_TRUE(cx.ExtCoverGrid);
  ui->AnswerScript(u"No");
  ui->ClearTranscript();
  El(u"lnkExtDelete")->Click();  // shown once a row is highlighted
  fe.Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"This action will remove the highlighted row.\r\nDo you wish to proceed?"});
  EXPECT_EQ(El(u"lnkExtDelete")->GetStyle().Visibility(), u"hidden");
  EXPECT_EQ(cx.Record.ExtCodes.size(), covers);
}

TEST_F(ScreenTest, TheCoverPageSwitchesItsFieldsByGroupClassAndScope) {
  Open();
  auto checked = [&](const char16_t* id) { return covernote::page::Checked(Tab(), id); };
  auto shown = [&](const char16_t* id) { return El(id)->GetStyle().Visibility() != u"hidden"; };

  // A private car under a named-driver scope: one driver, editable; no trailer or hazard boxes.
  EXPECT_EQ(Value(u"txtNoDrivers"), u"1");
  EXPECT_FALSE(El(u"txtNoDrivers")->ReadOnly());
  EXPECT_FALSE(shown(u"chkTrailer"));
  dom::user::Choose(El(u"selSOC"), u"CO");
  fe.Settle();
  EXPECT_EQ(Value(u"txtNoDrivers"), u"0");
  EXPECT_TRUE(El(u"txtNoDrivers")->ReadOnly());

  // Commercial: the trailer and hazard boxes unticked and shown, GST on the vehicle yes and disabled.
  dom::user::Click(El(u"optCV"));
  fe.Settle();
  EXPECT_TRUE(shown(u"chkTrailer"));
  EXPECT_TRUE(shown(u"chkHazard"));
  EXPECT_FALSE(checked(u"chkTrailer"));
  EXPECT_TRUE(checked(u"optGSTVehYes"));
  EXPECT_TRUE(El(u"optGSTVehYes")->Disabled());
  EXPECT_EQ(Value(u"selClass"), u"CV1");
  EXPECT_EQ(Value(u"txtNoDrivers"), u"0");
  EXPECT_TRUE(El(u"txtNoDrivers")->ReadOnly());

  // A trade-plate class: seats 0, capacity 0.00 and the server's year, all read-only.
  dom::user::Choose(El(u"selClass"), u"TP1");
  fe.Settle();
  EXPECT_EQ(Value(u"txtSeat"), u"0");
  EXPECT_EQ(Value(u"txtVehCap"), u"0.00");
  EXPECT_EQ(Value(u"txtYearMake"), u"2024");
  for (const char16_t* id : {u"txtSeat", u"txtVehCap", u"txtYearMake"}) EXPECT_TRUE(El(id)->ReadOnly()) << ToUtf8(id);

  // Back to a private car: the boxes hidden, GST on the vehicle no and editable.
  dom::user::Click(El(u"optPC"));
  fe.Settle();
  EXPECT_FALSE(shown(u"chkHazard"));
  EXPECT_TRUE(checked(u"optGSTVehNo"));
  EXPECT_FALSE(El(u"optGSTVehNo")->Disabled());
  EXPECT_FALSE(El(u"txtSeat")->ReadOnly());

  // A company: no driving experience, the FTZ options mandatory.
  dom::user::Click(El(u"optCompany"));
  fe.Settle();
  EXPECT_TRUE(El(u"txtNoOfDrvExp")->Disabled());
  EXPECT_FALSE(El(u"optFTZYes")->Disabled());
  EXPECT_EQ(El(u"lblFTZ")->ClassName(), u"clsMandatoryLabel");
  EXPECT_EQ(Value(u"selUse"), u"CU");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ScreenTest, TheCoverPageChecksSingleEntries) {
  Open();
  struct Case {
    const char* name;
    const char16_t* box;
    BStr typed;
    BStr after;
    BStr message;  // "" none
  };
  const Case cases[] = {
      {"no drivers become one", u"txtNoDrivers", u"", u"1", u""},
      {"a capacity of 0", u"txtVehCap", u"0", u"1", u"Capacity MUST be greater than 0."},
      {"seats of 0 are emptied", u"txtSeat", u"0", u"", u"Seating Capacity MUST be greater than 0."},
      {"a year after this one is emptied", u"txtYearMake", u"2025", u"",
       u"Year Made must be more than 1900 and less or equal to 2024"},
      {"an effective date in the past", u"txtEffDate", u"01/01/2024", u"14-Jun-2024",
       u"Effective date MUST NOT exceed 3 days grace period."},
  };
  for (const Case& c : cases) {
    ui->ClearTranscript();
    covernote::page::SetValue(Tab(), u"selUOM", u"C");
    dom::user::Enter(El(c.box), c.typed);
    fe.Settle();
    EXPECT_EQ(Value(c.box), c.after) << c.name;
    if (c.message.empty()) {
      EXPECT_TRUE(BoxTexts().empty()) << c.name;
    } else {
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{c.message}) << c.name;
    }
  }
  // A good effective date sets the one-year expiry.
  dom::user::Enter(El(u"txtEffDate"), u"15/06/2024");
  fe.Settle();
  EXPECT_EQ(Value(u"txtExpDate"), u"14-Jun-2025");
}

TEST_F(ScreenTest, HeadOfficeUsersMayNotSaveOrPrint) {
  WriteSession(u"H");
  QuotationComponent& cx = Open();
  EXPECT_FALSE(El(u"txtAgentCode")->ReadOnly());
  EXPECT_EQ(El(u"lnkSearch")->GetStyle().Visibility(), u"hidden");
  for (const char16_t* command : {u"cmdSave", u"cmdPrint"}) {
    ui->ClearTranscript();
    server.calls.clear();
    ASSERT_TRUE(fe.ChooseCommand(command));
    ASSERT_EQ(ui->Transcript().size(), 1u) << ToUtf8(command);
    EXPECT_NE(ui->Transcript()[0].text.find(u"Quotation"), BStr::npos) << ToUtf8(command);
    for (const BStr& call : server.calls) EXPECT_EQ(call.find(u"Quotation.Write"), BStr::npos);
  }
  EXPECT_EQ(cx.Record.QuotationNo, u"");
}


// The remote-call component of the scripted server answering the quotation's write and the
// calculation by AppID alone (their inputs follow from the whole record).
class WritingProxy : public toolkit::test::ScriptedProxy {
 public:
  struct Answers {
    std::int32_t writeStatus = 0;
    BStr writeAnswer;
    std::int32_t computeStatus = 0;
    std::vector<BStr> writes;
  };
  WritingProxy(toolkit::test::ScriptedServer& server, Answers& answers) : ScriptedProxy(server), answers_(answers) {}
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    if (appId == u"Cavrel.Quotation.Write") {
      answers_.writes.push_back(input);
      result = answers_.writeAnswer;
      return answers_.writeStatus;
    }
    if (appId == u"Cavrel.Premium.ComputeV10") {
      std::vector<BStr> items(51, BStr(u"0"));
      items[22] = items[49] = items[50] = BStr();
      result = JoinText(items, u"\uFFFE");
      return answers_.computeStatus;
    }
    return ScriptedProxy::Execute(appId, input, result);
  }

 private:
  Answers& answers_;
};

// Save: the checks that stop it before the write, each with its box and tab, and the write's
// statuses with their boxes; only a written quotation takes the number and date of the answer.
TEST_F(ScreenTest, SaveStopsBeforeTheWriteAndReportsTheWritesStatus) {
  server.Answer(u"DazoRodazaded.Find.Browse", u"2",
                Records({{u"1001", u"TP"}, {u"1008", u"AN"}, {u"1011", u"ND"}, {u"1021", u"AD"}, {u"1025", u"6"},
                         {u"1026", u"10"}, {u"1037", u"TP1"}, {u"1061", u"ND"}, {u"1065", u"PU"}, {u"1066", u"CU"},
                         {u"1069", u"NR"}}));
  WritingProxy::Answers answers;
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  ClassInfo proxy;
  proxy.clsid = client::CLSID_ClientProxy;
  proxy.create = [this, &answers] { return std::make_shared<WritingProxy>(server, answers); };
  ClassRegistry::Instance().Register(proxy);
  QuotationComponent& cx = Open();
  EnterCover();
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  dom::user::Type(El(u"txtVehSI"), u"85000");
  ASSERT_TRUE(fe.ChooseTab(u"Cover"));
  const BStr kSaved = u"Quotation is saved.";
  const BStr kRecalculated = u"Some premium factors was changed. This premium will be recalculated automatically.";
  const BStr kNCDRelief =
      u"NCD amount is ZERO, not allow to add NCD Relief extended coverage.\r\n"
      u"Please enter NCD % or remove the extended coverage at Premium tab!";
  struct Case {
    const char* what;
    bool factorsChanged;
    std::int32_t computeStatus;  // the calculation the save runs, or the last one's status
    BStr ncdReliefAmt;           // "": no NCD-relief cover
    std::int32_t writeStatus;
    std::vector<BStr> boxes;
    std::vector<BStr> titles;
    bool written;
    const char16_t* tabAfter;
  };
  const Case cases[] = {
      {"a decline of the last calculation", false, 3, u"", 0,
       {u"Unable to get the base premium for the specified capacity"}, {u"Decline Generation"}, false, u"QttCover.htm"},
      {"a decline of the calculation the save runs", true, 6, u"", 0,
       {kRecalculated, u"Unable to get the trailer base premium for the specified capacity for calculation of "
                       u"extended coverage"},
       {u"Save Quotation", u"Decline Generation"}, false, u"QttCover.htm"},
      {"an NCD relief without an NCD amount", false, 0, u"0.00", 0, {kNCDRelief}, {u"Extended Cover"}, false,
       u"QttPrem.htm"},
      {"a changed factor, calculated and written", true, 0, u"", 0, {kRecalculated, kSaved},
       {u"Save Quotation", u"Save Quotation"}, true, u"QttCover.htm"},
      {"a calculation status of 2 does not stop it", false, 2, u"", 0, {kSaved}, {u"Save Quotation"}, true,
       u"QttCover.htm"},
      {"an NCD relief with an NCD amount", false, 0, u"120.00", 0, {kSaved}, {u"Save Quotation"}, true,
       u"QttCover.htm"},
      {"a stale quotation", false, 0, u"", 1, {u"Current record has been modified by another user!"},
       {u"Save Quotation"}, false, u"QttCover.htm"},
      {"a quotation turned into a proposal", false, 0, u"", 2, {u"A proposal has been generated for this quotation."},
       {u"Save Quotation"}, false, u"QttCover.htm"},
      {"an unknown status", false, 0, u"", 7, {kUnknownError}, {u"Save Quotation"}, false, u"QttCover.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (fe.CurrentTabPage() != u"QttCover.htm") {
      ASSERT_TRUE(fe.ChooseTab(u"Cover"));
    }
    cx.Record.QuotationNo.clear();
    cx.Record.QuotationDate.clear();
    cx.Record.NCDAmt = c.ncdReliefAmt.empty() ? BStr(u"0.00") : c.ncdReliefAmt;
    if (c.ncdReliefAmt.empty()) {
      cx.Record.ExtCodes = cx.Record.ExtMethods = cx.Record.ExtSumsInsured = cx.Record.ExtPercentages =
          cx.Record.ExtPremiums = cx.Record.ExtMinPremiums = {BStr()};
    } else {
      cx.Record.ExtCodes = {u"NR"};
      cx.Record.ExtMethods = cx.Record.ExtMinPremiums = {BStr()};
      cx.Record.ExtSumsInsured = {u"0"};
      cx.Record.ExtPercentages = cx.Record.ExtPremiums = {u"0.00"};
    }
    cx.State.ExtUserPremiumFlags = {false};
    cx.State.PremiumFactorsChanged = c.factorsChanged;
    cx.State.ExtCoverChanged = false;
    cx.State.LastComputeStatus = c.factorsChanged ? 0 : c.computeStatus;
    answers.computeStatus = c.computeStatus;
    answers.writeStatus = c.writeStatus;
    answers.writeAnswer = c.writeStatus == 0 ? BStr(u"A0001/Q0042\uFFFB15-Jun-2024 09:30:00 AM\uFFFEx") : BStr();
    answers.writes.clear();
    // The premium held is taken as that of the quotation as the case made it (its covers completed
    // from the catalogue as the save completes them); a flag the case raises still calculates.
    for (std::size_t i = 0; i < cx.Record.ExtCodes.size(); ++i) {
      BStr premium, percentage;
      toolkit::grids::ExtCover::GetExtCoverDetails(cx.Record.ExtCodes[i], cx.State.ExtCoverCatalogue,
                                                   cx.Record.ExtMethods[i], cx.Record.ExtMinPremiums[i], premium,
                                                   percentage);
    }
    modQtt::KeepRatingInput(cx);
    ui->ClearTranscript();
    ASSERT_TRUE(fe.ChooseCommand(u"cmdSave"));
    fe.Settle();
    std::vector<BStr> titles;
    for (const auto& b : ui->Transcript()) titles.push_back(b.caption);
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(titles, c.titles);
    ASSERT_EQ(answers.writes.size(), c.boxes.back() == kNCDRelief || c.boxes.back().rfind(u"Unable", 0) == 0 ? 0u : 1u);
    if (!answers.writes.empty()) {
      EXPECT_EQ(answers.writes[0].substr(0, 1), u"\uFFFB");  // a new quotation: no key
    }
    EXPECT_EQ(cx.Record.QuotationNo, c.written ? u"Q0042" : u"");
    EXPECT_EQ(cx.Record.QuotationDate, c.written ? u"15-Jun-2024 09:30:00 AM" : u"");
    EXPECT_EQ(fe.CurrentTabPage(), c.tabAfter);
    if (c.written) {
      EXPECT_EQ(fe.Title(), u"Motor Quotation : Q0042");
      EXPECT_EQ(Value(u"txtQuotationNo"), u"Q0042");
      EXPECT_EQ(toolkit::modMIDCache::ReadRecentItems(4).at(0), u"Q0042");
    }
  }
}


// Print prints only a quotation its save wrote: incomplete data or a refused write print nothing.
TEST_F(ScreenTest, PrintPrintsNothingUnlessTheSaveWrote) {
  WritingProxy::Answers answers;
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  ClassInfo proxy;
  proxy.clsid = client::CLSID_ClientProxy;
  proxy.create = [this, &answers] { return std::make_shared<WritingProxy>(server, answers); };
  ClassRegistry::Instance().Register(proxy);
  QuotationComponent& cx = Open();
  EnterCover();
  covernote::page::SetValue(Tab(), u"cboNationality", u"");
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  dom::user::Type(El(u"txtVehSI"), u"85000");
  // The sum insured typed is taken as rated: the premium held is that of the values.
  cx.State.PremiumFactorsChanged = false;
  modQtt::SavePage(cx, cx.State.CurrentTab, fe.TabDocument());
  modQtt::KeepRatingInput(cx);
  ui->ClearTranscript();
  ASSERT_TRUE(fe.ChooseCommand(u"cmdPrint"));
  fe.Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data on [Cover] is incomplete!"});
  EXPECT_EQ(fe.CurrentTabPage(), u"QttCover.htm");
  EXPECT_TRUE(answers.writes.empty());

  covernote::page::SetValue(Tab(), u"cboNationality", u"MAL");
  cx.State.PremiumFactorsChanged = false;
  modQtt::SavePage(cx, cx.State.CurrentTab, fe.TabDocument());
  modQtt::KeepRatingInput(cx);
  answers.writeStatus = 1;
  ui->ClearTranscript();
  ASSERT_TRUE(fe.ChooseCommand(u"cmdPrint"));
  fe.Settle();
  // The write was refused: its box and nothing after it (no print, no print error).
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Current record has been modified by another user!"});
  EXPECT_EQ(answers.writes.size(), 1u);
}


// After a Reset, Save and Print on the Cover tab before the Premium tab has loaded again still check
// the premium data and calculate: nothing is written or printed on the premium from before.
TEST_F(ScreenTest, AfterAResetSaveAndPrintStillCheckAndCalculate) {
  WritingProxy::Answers answers;
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  ClassInfo proxy;
  proxy.clsid = client::CLSID_ClientProxy;
  proxy.create = [this, &answers] { return std::make_shared<WritingProxy>(server, answers); };
  ClassRegistry::Instance().Register(proxy);
  QuotationComponent& cx = Open();
  ui->AnswerScript(u"OK");
  ASSERT_TRUE(fe.ChooseCommand(u"cmdReset"));
  EXPECT_TRUE(cx.State.PremiumCheckSuspended);
  EnterCover();
  // Incomplete premium data (no tariff region): Print says so instead of doing nothing.
  cx.Record.TariffRegion.clear();
  cx.Session.DefaultTariffRegion.clear();
  ui->ClearTranscript();
  ASSERT_TRUE(fe.ChooseCommand(u"cmdPrint"));
  fe.Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data on [Premium] is incomplete!"});
  EXPECT_TRUE(answers.writes.empty());
  // Complete: Save recalculates the changed factors before it writes.
  ASSERT_TRUE(fe.ChooseTab(u"Cover"));
  cx.Record.TariffRegion = u"W";
  cx.State.PremiumCheckSuspended = true;  // as the reset left it, the Premium tab not loaded since
  cx.Record.VehicleSumInsured = u"85,000";
  cx.State.PremiumFactorsChanged = true;
  server.calls.clear();
  ui->ClearTranscript();
  answers.writeAnswer = u"A0001/Q0042\uFFFB15-Jun-2024 09:30:00 AM";
  ASSERT_TRUE(fe.ChooseCommand(u"cmdSave"));
  fe.Settle();
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{
                            u"Some premium factors was changed. This premium will be recalculated automatically.",
                            u"Quotation is saved."}));
  EXPECT_FALSE(cx.State.PremiumFactorsChanged);  // the calculation ran
  EXPECT_EQ(answers.writes.size(), 1u);
}


// Save announces the recalculation of changed factors; when the calculation's own check stops it,
// the quotation is not written with the premium from before.
TEST_F(ScreenTest, SaveWritesNothingWhenTheRecalculationItAnnouncedCouldNotRun) {
  WritingProxy::Answers answers;
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  ClassInfo proxy;
  proxy.clsid = client::CLSID_ClientProxy;
  proxy.create = [this, &answers] { return std::make_shared<WritingProxy>(server, answers); };
  ClassRegistry::Instance().Register(proxy);
  QuotationComponent& cx = Open();
  EnterCover();
  cx.Record.VehicleSumInsured = u"85,000";
  cx.Record.TariffRegion.clear();
  cx.State.PremiumFactorsChanged = true;
  ui->ClearTranscript();
  ASSERT_TRUE(fe.ChooseCommand(u"cmdSave"));
  fe.Settle();
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{
                            u"Some premium factors was changed. This premium will be recalculated automatically.",
                            u"Data on [Premium] is incomplete!"}));
  EXPECT_EQ(fe.CurrentTabPage(), u"QttPrem.htm");
  EXPECT_TRUE(answers.writes.empty());
}

}  // namespace
}  // namespace pelmar::quotation::test
