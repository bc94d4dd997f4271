// The amendment screen's frame page on the family's page files in the headless front end: the
// load from the server or the local tables, the premium tab by the date of parameter 1127, the
// enquiry screen's hand-over, Enquiry, Reset, the tab switch and Calculate's catalogue.
#include <gtest/gtest.h>

#include "client/uiutility/find.h"
#include "pages/amendment/pages/main_page.h"
#include "pages/amendment/tests/screen_fixture.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/session_values.h"

namespace pelmar::amendment::test {
namespace {

// The local tables: the system parameters, the private-car classes and one record of each other
// source, "local" then the source number.
class LocalTables : public AutomationObject, public uiutility::IFind {
 public:
  explicit LocalTables(BStr parameters) : parameters_(std::move(parameters)) {}
  HRESULT Browse(NullableBStr& results, uiutility::MotorUIFindSourceConstants source,
                 uiutility::MotorUIFindResultConstants& rc) override {
    results = source == uiutility::mufSourceSystemParameter
                  ? parameters_
                  : u"local" + vb::CStr(Variant(static_cast<std::int32_t>(source))) + u"\uFFFEtext";
    rc = uiutility::mufResultSuccess;
    return S_OK;
  }
  HRESULT FindMotorClass(NullableBStr& results, uiutility::MotorUIFindClassConstants,
                         uiutility::MotorUIFindResultConstants& rc) override {
    results = BStr(u"PL1\uFFFEPRIVATE CAR\uFFFE11\uFFFE01");
    rc = uiutility::mufResultSuccess;
    return S_OK;
  }
  HRESULT GetClassGroup(BStr&, std::int32_t&) override { return E_NOTIMPL; }
  HRESULT BrowseUOM(NullableBStr&, BStr&, uiutility::MotorUIFindResultConstants&) override { return E_NOTIMPL; }

 private:
  BStr parameters_;
};

class MainPageTest : public AmendmentScreenTest {};

TEST_F(MainPageTest, LoadFillsTheStateFromTheServerOrTheLocalTables) {
  for (BStr local : {u"0", u"1"}) {
    SCOPED_TRACE(ToUtf8(local));
    SetUseLocalTable(local);
    if (local == u"1") {
      ClassInfo find;
      find.clsid = uiutility::CLSID_Find;
      BStr parameters = Records({{u"1011", u"ND"}, {u"1030", u"INSURED"}, {u"1061", u"ND"}});
      find.create = [parameters] { return std::make_shared<LocalTables>(parameters); };
      ClassRegistry::Instance().Register(find);
    }
    server.calls.clear();
    AmendmentEntryState& st = Open().State;
    EXPECT_EQ(st.UserId, u"admin01");
    EXPECT_EQ(st.AgentCode, u"A0001");
    EXPECT_EQ(st.AgentType, u"H");
    EXPECT_EQ(st.DefaultMotorCoverCode, u"ND");
    EXPECT_EQ(st.MinDrivingAge, u"17");
    EXPECT_EQ(st.MinMotorcycleAge, u"16");
    EXPECT_EQ(st.NewPremiumDate, u"01-Jan-2030");
    EXPECT_EQ(st.PrivateClassList.size(), local == u"0" ? 2u : 1u);
    EXPECT_EQ(st.ActionButton, u"cmdSave");
    if (local == u"0") {
      EXPECT_EQ(st.MotorCoverList.size(), 2u);
      EXPECT_EQ(st.SecurityDeviceList.size(), 2u);
      EXPECT_EQ(st.VehicleBodyList, Records({{u"1A", u"first"}, {u"1B", u"second"}}));
    } else {
      // From the local tables; the server is not asked for those lists; no security devices.
      EXPECT_EQ(st.MotorCoverList, TextList{u"local5\uFFFEtext"});
      EXPECT_EQ(st.StateList, TextList{u"local8\uFFFEtext"});
      EXPECT_EQ(st.VehicleBodyList, u"local3\uFFFEtext");
      EXPECT_EQ(st.VehicleMakeList, TextList{u"local2\uFFFEtext"});
      EXPECT_EQ(st.OccupationList, TextList{u"local0\uFFFEtext"});
      EXPECT_EQ(st.RegionList, TextList{u"local9\uFFFEtext"});
      EXPECT_EQ(st.Record.ClassCode, u"PL1");
      EXPECT_TRUE(st.SecurityDeviceList.empty());
      EXPECT_FALSE(Called(u"Cavrel.Find.Browse", u"3"));
      EXPECT_FALSE(Called(u"DazoRodazaded.Find.Browse", u"7"));
    }
    // Always from the server.
    EXPECT_EQ(st.NationalityList.size(), 2u);
    EXPECT_EQ(st.RiskLocList.size(), 2u);
    EXPECT_EQ(st.DefaultRegion, u"W");
    EXPECT_EQ(st.Record.Region, u"W");
    // A fresh amendment, the Cover tab in view, Save disabled.
    EXPECT_EQ(st.Record.TransactionType, u"N");
    EXPECT_EQ(st.CurrentPage, u"COVCover");
    EXPECT_EQ(fe.FocusedTab(), u"COVCover");
    EXPECT_EQ(fe.Title(), u"Cover Note Amendment - Administrator");
    ASSERT_TRUE(fe.CommandButton(u"cmdSave"));
    EXPECT_FALSE(fe.CommandButton(u"cmdSave")->enabled);
    for (BStrView id : {u"cmdReset", u"cmdEnquiry", u"cmdCalculate"}) EXPECT_TRUE(fe.CommandButton(id)) << ToUtf8(id);
  }
}

TEST_F(MainPageTest, PremiumTabFollowsTheDateOfTheRatedPremium) {
  struct Case {
    BStr date;
    bool rated;
  };
  // The server's now is 14-Jun-2024 10:00 AM.
  for (const Case& c : {Case{u"15-Jun-2024", false}, Case{u"14-Jun-2024", true}, Case{u"01-Jan-2020", true}}) {
    SCOPED_TRACE(ToUtf8(c.date));
    SetNewPremiumDate(c.date);
    AmendmentEntryState& st = Open().State;
    EXPECT_EQ(Visible(u"COVPrem"), !c.rated);
    EXPECT_EQ(Visible(u"COVNPrem"), c.rated);
    EXPECT_FALSE(Visible(u"COVOPrem"));
    EXPECT_EQ(st.PremiumTab, c.rated ? u"COVNPrem" : u"COVPrem");
    // The Cover tab's load finds the tab chosen already; the rated premium is in force all the same.
    EXPECT_EQ(st.RatedPremiumInForce, c.rated);
  }
}

TEST_F(MainPageTest, EnquiryScreensHandOverIsQueuedForTheCoverTab) {
  struct Case {
    const char* name;
    BStr kind, coverNote, policy, vehicle;
    BStr queued;
  };
  const Case cases[] = {
      {"cover note, kind 1", u"1", u"AB-1", u"", u"WXY 1", u"COVCover;ReadDocumentFromEnquiryScreen;;AB-1;WXY 1;"},
      {"kind 2", u"2", u"AB-1", u"", u"WXY 1", u"COVCover;ReadDocumentFromEnquiryScreen;R;AB-1;WXY 1;True"},
      {"kind 0, a policy", u"0", u"", u"P-9", u"", u"COVCover;ReadDocumentFromEnquiryScreen;R;P-9;;"},
      {"no kind", u"", u"AB-1", u"", u"", u""},
      {"no number", u"1", u"", u"", u"WXY 1", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::pair<const char16_t*, const BStr*> cookies[] = {
        {u"CNote", &c.kind}, {u"CoverNoteNumber", &c.coverNote}, {u"PolicyNumber", &c.policy},
        {u"VehicleNumber", &c.vehicle}};
    for (const auto& [name, value] : cookies)
      if (!value->empty()) fe.Cookies().Set(name, *value);
    // The Cover tab empties the command when it loads; the frame's queue is read before that.
    fe.AddPage(u"CNAACov.htm", u"<html><body></body></html>");
    AmendmentEntryState& st = Open().State;
    EXPECT_EQ(st.PendingPageCommand, c.queued);
    for (const auto& [name, value] : cookies) EXPECT_FALSE(fe.Cookies().Get(name).has_value()) << ToUtf8(name);
    st.PendingPageCommand.clear();
  }
}

TEST_F(MainPageTest, EnquiryReadsOnTheCoverTabAndQueuesElsewhere) {
  AmendmentComponent& c = Open();
  for (const BStr number : {u"AB-000123", u"AB-000124"})
    server.Answer(u"UlvoGIUWR.CoverNote.ReadAdmin", number + u"\uFFFBA0001\uFFFB0", u"", 1);
  // On the Cover tab: the number into its box and its read button clicked.
  int reads = 0;
  fe.TabDocument()->GetElementById(u"cmdReadCNoteNo")->AttachEvent(u"onclick", [&reads] { ++reads; });
  fe.AnswerDialog(u"dlgEnq.htm", Variant(BStr(u"AB-000123")));
  Command(u"cmdEnquiry");
  ASSERT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_EQ(fe.Dialogs()[0].argument.ToDisplayText(), u"CoverNote Enquiry\uFFFDA0001\uFFFDadmin01");
  EXPECT_EQ(fe.Dialogs()[0].features,
            u"status=no; dialogwidth=700px; dialogheight=380px; help: no; resizable: no; center: yes';");
  EXPECT_EQ(fe.TabDocument()->GetElementById(u"txtCoverNoteNumber")->Value(), u"AB-000123");
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(c.State.PendingPageCommand, u"");

  // Elsewhere: queued for the Cover tab, which comes into view; nothing chosen changes nothing.
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  fe.Settle();
  fe.AnswerDialog(u"dlgEnq.htm", Variant(BStr()));
  Command(u"cmdEnquiry");
  EXPECT_EQ(c.State.CurrentPage, u"COVVeh");
  EXPECT_EQ(c.State.PendingPageCommand, u"");
  fe.AnswerDialog(u"dlgEnq.htm", Variant(BStr(u"AB-000124")));
  server.calls.clear();
  Command(u"cmdEnquiry");
  // The Cover tab comes into view and its load carries the command out.
  EXPECT_EQ(fe.FocusedTab(), u"COVCover");
  EXPECT_EQ(c.State.PendingPageCommand, u"");
  EXPECT_TRUE(Called(u"UlvoGIUWR.CoverNote.ReadAdmin", u"AB-000124\uFFFBA0001\uFFFB0"));
  EXPECT_EQ(fe.TabDocument()->GetElementById(u"txtCoverNoteNumber")->Value(), u"AB-000124");
}

TEST_F(MainPageTest, ResetAsksFirstAndStartsAFreshAmendmentOnTheCoverTab) {
  AmendmentComponent& c = Open();
  // Typed on the Cover tab: leaving the tab takes it into the state.
  fe.TabDocument()->GetElementById(u"txtName")->SetValue(u"TAN AH KOW");
  ASSERT_TRUE(fe.ChooseTab(u"COVPrem"));
  fe.Settle();
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdReset");
  EXPECT_EQ(c.State.Record.Name, u"TAN AH KOW");
  EXPECT_EQ(c.State.CurrentPage, u"COVPrem");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].caption, u"Reset");

  ui->Answer(ui::IDOK);
  Command(u"cmdReset");
  EXPECT_EQ(c.State.Record.Name, u"");
  EXPECT_EQ(fe.FocusedTab(), u"COVCover");
  EXPECT_EQ(c.State.CurrentPage, u"COVCover");
  EXPECT_FALSE(c.State.ResetInProgress);
  EXPECT_FALSE(c.State.CoverPageBuilding);

  // With the Cover tab in view the page is restored there and then.
  dom::DocumentPtr cover = fe.TabDocument();
  cover->GetElementById(u"txtName")->SetValue(u"typed");
  // The options the Cover tab's load puts in its transaction-type list.
  cover->GetElementById(u"cboTransactionType")->SetInnerHTML(u"<option value=N>N</option><option value=R>R</option>");
  cover->GetElementById(u"cboTransactionType")->SetAttribute(u"disabled", u"disabled");
  // The Cover tab locks its insured type; the reset's click still runs the page's handler.
  int personalClicks = 0;
  cover->GetElementById(u"optPersonalType")->SetAttribute(u"disabled", u"disabled");
  cover->GetElementById(u"optPersonalType")->AttachEvent(u"onclick", [&personalClicks] { ++personalClicks; });
  ui->Answer(ui::IDOK);
  Command(u"cmdReset");
  EXPECT_EQ(cover->GetElementById(u"txtName")->Value(), u"");
  EXPECT_FALSE(cover->GetElementById(u"cboTransactionType")->Disabled());
  EXPECT_EQ(personalClicks, 1);
  EXPECT_EQ(cover->GetElementById(u"lblLicense")->InnerText(), u"License No./ Date:");
}

TEST_F(MainPageTest, TabSwitchSavesThePageInViewAndCalculateLoadsTheCatalogue) {
  AmendmentComponent& c = Open();
  std::vector<BStr> saved;
  for (BStr id : {u"COVCover", u"COVVeh"})
    c.TabSaves[id] = [&saved, id](AmendmentComponent&, const dom::DocumentPtr& page) {
      EXPECT_TRUE(page);
      saved.push_back(id);
    };
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  fe.Settle();
  EXPECT_TRUE(c.State.SavingForTabSwitch);
  ASSERT_TRUE(fe.ChooseTab(u"COVCover"));
  fe.Settle();
  EXPECT_EQ(saved, (std::vector<BStr>{u"COVCover", u"COVVeh"}));
  // No page in view, or the Cover tab building itself: nothing is saved; an unknown command is ignored.
  c.State.CurrentPage.clear();
  Command(u"COVVeh");
  c.State.CurrentPage = u"COVCover";
  c.State.CoverPageBuilding = true;
  Command(u"COVNCD");
  c.State.CoverPageBuilding = false;
  Command(u"cmdPrint");
  EXPECT_EQ(saved.size(), 2u);

  server.Answer(u"CavrelBS.Find.FindExtendedCoverDetails", u"PC1\uFFFBND",
                Records({{u"AN", u"Add named", u"0", u"20", u"10", u"F"}, {u"WS", u"Windscreen", u"15", u"0", u"50", u"P"}}));
  c.State.ExtCoverTableStale = true;
  c.State.Record.TransactionType = u"O";  // the calculation itself returns at once
  Command(u"cmdCalculate");
  EXPECT_FALSE(c.State.SavingForTabSwitch);
  EXPECT_EQ(c.State.ExtCoverCatalogue.size(), 2u);
  EXPECT_FALSE(c.State.ExtCoverTableStale);
  // Without a cover the catalogue stays empty and stale.
  c.State.Record.MotorCoverCode.clear();
  c.State.ExtCoverTableStale = true;
  Command(u"cmdCalculate");
  EXPECT_EQ(c.State.ExtCoverCatalogue, TextList{BStr()});
  EXPECT_TRUE(c.State.ExtCoverTableStale);
}

}  // namespace
}  // namespace pelmar::amendment::test
