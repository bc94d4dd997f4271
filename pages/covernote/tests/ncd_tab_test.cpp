// The NCD tab COVClaims on its page file: the load and its lock states, the previous-insurer
// options, the date and upper-casing handlers, the insurer search, the claims grid's links, and the
// ISM NCD enquiry end to end against the stand-in's ISM.
#include <filesystem>

#include "pages/covernote/pages/cov_claims.h"
#include "pages/covernote/tests/ism_testkit.h"
#include "pages/toolkit/registry_component.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"

namespace pelmar::covernote::test {
namespace {

const BStr F(1, u'\uFFFE');

class NcdTabTest : public IsmTest {
 protected:
  void SetUp() override {
    IsmTest::SetUp();
    if (HasFatalFailure()) return;
    server.Answer(u"DazoRodazaded.Find.Browse", u"6", u"INS01\uFFFEALPHA INSURANCE\uFFFFINS02\uFFFEBETA ASSURANCE");
    // The search dialog's rows are written under the installation.
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
    Record().TransactionType = u"N";
    Record().NCDPercentText = u"0";
    Record().VehicleNumber = u"WXY1234";
    Record().ChassisNumber = u"PM2XYZ";
  }

  bool Shown(BStrView id) { return El(id)->GetStyle().Get(u"display") != u"none"; }
  BStr LabelClass(BStrView id) { return El(id)->ClassName(); }
  // The page class of the tab shown.
  std::shared_ptr<COVClaims> Page() { return std::dynamic_pointer_cast<COVClaims>(fe.CurrentTabPageClass()); }

  static constexpr const char16_t* kSectionFields[] = {u"txtExEffDate", u"txtExExpDate", u"txtExInsurerBranch",
                                                       u"txtExPolicyNo", u"txtExVehNo", u"txtNoNCDRemarks"};
};

// ---- the load ----

TEST_F(NcdTabTest, ANewEntryStartsWithoutAPreviousInsurerAndOffersTheEnquiry) {
  LoadTab(u"COVNCD");
  ASSERT_TRUE(Page());
  EXPECT_TRUE(Page()->Loaded());
  EXPECT_EQ(State().CurrentPage, u"COVNCD");
  EXPECT_TRUE(El(u"optExInsurerNo")->Checked());
  EXPECT_FALSE(Record().ExInsurerYes);
  for (auto id : kSectionFields) {
    EXPECT_TRUE(El(id)->Disabled()) << ToUtf8(id);
    EXPECT_EQ(Value(id), u"") << ToUtf8(id);
  }
  EXPECT_TRUE(El(u"cboExNCD")->Disabled());
  EXPECT_FALSE(Shown(u"lnkSearchExInsurer"));
  for (auto id : {u"lblExInsurer", u"lblVehNo", u"lblCoverPeriod_Clm", u"lblExNCD", u"lblCurrChsNo"})
    EXPECT_EQ(LabelClass(id), u"clsLabel") << ToUtf8(id);
  // The enquiry and the options are open: ISM on, a private car, a new business.
  EXPECT_TRUE(Shown(u"lnkNCDISM"));
  EXPECT_TRUE(Shown(u"lblNCDISM"));
  EXPECT_FALSE(El(u"optExInsurerYes")->Disabled());

  // What the load set up on the page and in the entry.
  EXPECT_EQ(El(u"txtExPolicyNo")->MaxLength(), 20);
  EXPECT_EQ(El(u"txtExVehNo")->MaxLength(), 16);
  EXPECT_EQ(El(u"txtNoNCDRemarks")->MaxLength(), 50);
  EXPECT_EQ(El(u"txtExEffDate")->BehaviorUrls(), std::vector<std::u16string>{u"Behaviors/EntryDate.htc"});
  EXPECT_EQ(El(u"txtExVehNo")->BehaviorUrls(), std::vector<std::u16string>{u"Behaviors/EntrySpace.htc"});
  EXPECT_EQ(El(u"txtExVehNo")->GetStyle().Get(u"textTransform"), u"uppercase");
  EXPECT_TRUE(El(u"txtExInsurer")->Disabled());
  EXPECT_TRUE(El(u"txtCurrChsNo")->Disabled());
  EXPECT_EQ(State().InsurerList, u"000\uFFFE[NONE]\uFFFFINS01\uFFFEALPHA INSURANCE\uFFFFINS02\uFFFEBETA ASSURANCE");
  EXPECT_EQ(Tab()->ParentWindow()->Status(), u"Done");
  EXPECT_NE(std::find(fe.Scripts().begin(), fe.Scripts().end(), u"EnableCmdButton('cmdCalculate', false)"),
            fe.Scripts().end());
  ASSERT_TRUE(State().ClaimGrid);
  EXPECT_EQ(State().ClaimGrid->HeaderTable()->Parent()->Id(), u"AccHeaderTbl");
  EXPECT_EQ(State().ClaimGrid->BodyTable()->Parent()->Id(), u"AccTbl");
  EXPECT_TRUE(BoxTexts().empty());

  fe.ChooseTab(u"COVVeh");
  EXPECT_FALSE(Page());
}

TEST_F(NcdTabTest, AnNCDCarriedOverChoosesYesAtEveryLoadWithItsDefaults) {
  struct Case {
    const char16_t* type;
    const char16_t* ncd;
    bool yes;
  };
  const Case cases[] = {{u"B", u"25", true}, {u"N", u"30", true}, {u"F", u"25", true}, {u"R", u"38.33", true},
                        {u"E", u"25", true}, {u"T", u"25", false}, {u"R", u"0", false}, {u"R", u"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + " " + ToUtf8(c.ncd));
    Record().TransactionType = c.type;
    Record().NCDPercentText = c.ncd;
    Record().ExInsurerYes = false;
    Record().ExEffDate = Record().ExExpDate = Record().ExVehNo = u"";
    LoadTab(u"COVNCD");
    EXPECT_EQ(El(u"optExInsurerYes")->Checked(), c.yes);
    EXPECT_EQ(Record().ExInsurerYes, c.yes);
    EXPECT_EQ(LabelClass(u"lblExNCD"), c.yes ? u"clsMandatoryLabel" : u"clsLabel");
    if (!c.yes) continue;
    // One year back from the server's date, its one-year expiry, the vehicle insured now.
    EXPECT_EQ(Value(u"txtExEffDate"), u"14-Jun-2023");
    EXPECT_EQ(Value(u"txtExExpDate"), u"13-Jun-2024");
    EXPECT_EQ(Value(u"txtExVehNo"), u"WXY1234");
    EXPECT_EQ(Value(u"txtCurrChsNo"), u"PM2XYZ");
    EXPECT_EQ(Record().ExEffDate, u"14-Jun-2023");
  }

  // The user says no and leaves; the renewal's NCD brings yes back.
  Record().TransactionType = u"R";
  Record().NCDPercentText = u"25";
  LoadTab(u"COVNCD");
  Click(u"optExInsurerNo");
  SaveTab(u"COVNCD");
  EXPECT_FALSE(Record().ExInsurerYes);
  LoadTab(u"COVNCD");
  EXPECT_TRUE(El(u"optExInsurerYes")->Checked());
}

TEST_F(NcdTabTest, YesFillsNoDefaultsForANewRegistrationAndTheTrailerNumberForATrailer) {
  Record().VehicleNumber = u"NEWREG";
  LoadTab(u"COVNCD");
  Click(u"optExInsurerYes");
  EXPECT_EQ(Value(u"txtExEffDate"), u"");
  EXPECT_EQ(Value(u"txtExVehNo"), u"");
  EXPECT_TRUE(Shown(u"lnkSearchExInsurer"));
  EXPECT_FALSE(El(u"txtExEffDate")->Disabled());

  // A trailer: insured by its trailer number, never with the enquiry.
  Record().VehicleNumber = u"-";
  Record().TrailerNumber = u"tr 55";
  Record().ClassCode = u"TR01";
  LoadTab(u"COVNCD");
  EXPECT_FALSE(Shown(u"lnkNCDISM"));
  EXPECT_TRUE(El(u"optExInsurerYes")->Disabled());
  Click(u"optExInsurerYes");  // a disabled option does nothing for the user
  EXPECT_FALSE(El(u"optExInsurerYes")->Checked());
  El(u"optExInsurerYes")->Click();  // the page's own click (as the restore gives it)
  EXPECT_EQ(Value(u"txtExVehNo"), u"TR 55");
  EXPECT_FALSE(Shown(u"lnkNCDISM"));
}

TEST_F(NcdTabTest, TheOptionsLockByTransactionTypeFeatureAndRequestHeld) {
  struct Case {
    const char16_t* type;
    std::vector<std::vector<BStr>> parameters;
    bool sent, changed;
    bool open;  // options enabled and enquiry offered
  };
  const Case cases[] = {
      {u"N", {}, false, false, true},
      {u"S", {}, false, false, false},
      {u"E", {}, false, false, false},
      {u"T", {}, false, false, false},
      {u"S", {{u"1137", u"R;"}}, false, false, true},
      {u"R", {{u"1137", u"R;"}}, false, false, false},
      {u"N", {{u"1124", u"0"}}, false, false, false},
      {u"N", {}, true, true, true},    // the request held no longer stands
      {u"N", {}, true, false, false},  // held: locked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + (c.sent ? " sent" : "") + (c.changed ? " changed" : ""));
    SetParameters(c.parameters);
    Record().TransactionType = c.type;
    State().NCDRequestSent = c.sent;
    State().NCDRequestDataChanged = c.changed;
    LoadTab(u"COVNCD");
    EXPECT_EQ(El(u"optExInsurerYes")->Disabled(), !c.open);
    EXPECT_EQ(El(u"optExInsurerNo")->Disabled(), !c.open);
    EXPECT_EQ(Shown(u"lnkNCDISM"), c.open);
    EXPECT_EQ(Shown(u"lblNCDISM"), c.open);
  }
  // Held: the fields ISM fills stay locked also with a previous insurer.
  Record().ExInsurerYes = true;
  LoadTab(u"COVNCD");
  for (auto id : {u"txtExEffDate", u"txtExExpDate", u"txtExVehNo", u"cboExNCD"}) EXPECT_TRUE(El(id)->Disabled());
  EXPECT_FALSE(Shown(u"lnkSearchExInsurer"));
  EXPECT_FALSE(El(u"txtExPolicyNo")->Disabled());
}

TEST_F(NcdTabTest, OnTheWayBackToTheCoverTabTheLoadOnlyOpensIt) {
  // Leaving the Cover tab without a phone number: the reminder's OK sends the user back.
  LoadTab(u"COVCover");
  State().ClaimGrid = nullptr;
  ui->AnswerScript(u"OK");
  fe.ChooseTab(u"COVNCD");
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), u"Phone number not entered.\r\nPlease click here to update the Phone number.");
  EXPECT_EQ(fe.FocusedTab(), u"COVCover");
  EXPECT_EQ(State().CurrentPage, u"COVCover");
  EXPECT_FALSE(State().ClaimGrid);  // the NCD tab built nothing
}

// ---- the fields ----

TEST_F(NcdTabTest, TheDatesAreCompletedAndTheCodesUpperCased) {
  Record().TransactionType = u"R";
  Record().NCDPercentText = u"25";
  LoadTab(u"COVNCD");
  // An empty effective date: the message, then one year back, focused.
  Enter(u"txtExEffDate", u"");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Value must be date!"});
  EXPECT_EQ(Boxes()[0].caption, u"Invalid Format");
  EXPECT_EQ(Boxes()[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  EXPECT_EQ(Value(u"txtExEffDate"), u"14-Jun-2023");
  EXPECT_EQ(Tab()->ActiveElement(), El(u"txtExEffDate"));
  // A date in another form is written in the tab's form; a text that is no date stays.
  Enter(u"txtExEffDate", u"29/02/2024");
  EXPECT_EQ(Value(u"txtExEffDate"), u"29-Feb-2024");
  // An empty expiry date: silently the one-year expiry (a 29 February start keeps 28 February).
  Enter(u"txtExExpDate", u"");
  EXPECT_EQ(Value(u"txtExExpDate"), u"28-Feb-2025");
  Enter(u"txtExExpDate", u" 1 Mar 2025 ");
  EXPECT_EQ(Value(u"txtExExpDate"), u"01-Mar-2025");
  EXPECT_EQ(BoxTexts().size(), 1u);
  // With an effective date that is no date the expiry cannot be derived: the error is shown.
  Enter(u"txtExEffDate", u"soon");
  EXPECT_EQ(Value(u"txtExEffDate"), u"soon");
  Enter(u"txtExExpDate", u"");
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[1].substr(0, 4), u"13: ");

  Enter(u"txtExVehNo", u" wxy 12 34");
  EXPECT_EQ(Value(u"txtExVehNo"), u"WXY1234");
  Enter(u"txtExPolicyNo", u"p-1/a");
  EXPECT_EQ(Value(u"txtExPolicyNo"), u"P-1/A");
  Enter(u"txtNoNCDRemarks", u"transfer");
  EXPECT_EQ(Value(u"txtNoNCDRemarks"), u"TRANSFER");
  El(u"txtExInsurerBranch")->SetValue(u"kl");
  Click(u"txtExInsurerBranch");
  EXPECT_EQ(Value(u"txtExInsurerBranch"), u"KL");
  SaveTab(u"COVNCD");
  EXPECT_EQ(Record().ExVehNo, u"WXY1234");
}

TEST_F(NcdTabTest, TheInsurerSearchTakesOnlyAChosenRow) {
  LoadTab(u"COVNCD");
  Click(u"optExInsurerYes");
  struct Case {
    Variant answer;
    const char16_t* code;
    const char16_t* name;
  };
  const Case cases[] = {
      {Variant(), u"", u""},                                       // closed
      {Variant(BStr(u"False")), u"", u""},                         // nothing chosen
      {Variant(BStr(u"True;000;[NONE]")), u"000", u"[NONE]"},      // the first row
      {Variant(BStr(u"True;INS02;BETA ASSURANCE")), u"INS02", u"BETA ASSURANCE"},
      {Variant(BStr(u"Maybe;INS01;ALPHA INSURANCE")), u"INS02", u"BETA ASSURANCE"},
      {Variant(BStr(u"True;INS01")), u"INS02", u"BETA ASSURANCE"},  // a row without its name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.answer.IsEmpty() ? BStr(u"(none)") : c.answer.ToBStr()));
    fe.AnswerDialog(u"dlgSrch.htm", c.answer);
    Click(u"lnkSearchExInsurer");
    EXPECT_EQ(Record().ExInsurerCode, c.code);
    EXPECT_EQ(Record().ExInsurer, c.name);
    EXPECT_EQ(Value(u"txtExInsurer"), c.name);
    ASSERT_FALSE(fe.Dialogs().empty());
    EXPECT_EQ(fe.Dialogs().back().argument.ToBStr(), u"SearchInsurer");
    EXPECT_EQ(fe.Dialogs().back().features,
              u"status=no; dialogwidth=500px; dialogheight=200px; help: no; resizable: no; center: yes';");
  }
  // The rows the dialog reads.
  EXPECT_NE(files::ReadUnicodeText(files::ToLocalPath(u"C:\\Pelmar\\Temp\\mySelect.txt")).find(u"INS02\uFFFEBETA"),
            std::u16string::npos);
  // Enter on the link searches too; other keys do not.
  std::size_t opened = fe.Dialogs().size();
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;INS01;ALPHA INSURANCE")));
  dom::user::Key(El(u"lnkSearchExInsurer"), u'a');
  EXPECT_EQ(fe.Dialogs().size(), opened);
  dom::user::Key(El(u"lnkSearchExInsurer"), 13);
  EXPECT_EQ(Record().ExInsurerCode, u"INS01");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(NcdTabTest, TheClaimsLinksAddAndRemoveRows) {
  LoadTab(u"COVNCD");
  Click(u"lnkAccAdd");
  Click(u"lnkAccAdd");
  EXPECT_EQ(State().ClaimGrid->LastRow(), 1);
  auto row = State().ClaimGrid->BodyTable()->Rows().at(0);
  EXPECT_EQ(row->All(u"txtACCDATE")->Value(), u"");

  El(u"lnkAccDelete")->FireEvent(u"mouseover");
  EXPECT_EQ(El(u"lnkAccDelete")->GetStyle().Get(u"cursor"), u"hand");
  // No keeps the row but hides the link again.
  El(u"lnkAccDelete")->SetStyle(u"visibility", u"visible");
  ui->AnswerScript(u"No");
  Click(u"lnkAccDelete");
  EXPECT_EQ(State().ClaimGrid->LastRow(), 1);
  EXPECT_EQ(El(u"lnkAccDelete")->GetStyle().Get(u"visibility"), u"hidden");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"This action will remove the highlighted row.\r\nDo you wish to proceed?");
  EXPECT_EQ(Boxes()[0].caption, u"Remove row");
  El(u"lnkAccDelete")->SetStyle(u"visibility", u"visible");
  ui->AnswerScript(u"Yes");
  Click(u"lnkAccDelete");
  EXPECT_EQ(State().ClaimGrid->LastRow(), 0);
  EXPECT_EQ(El(u"lnkAccDelete")->GetStyle().Get(u"visibility"), u"hidden");
}

// ---- the ISM NCD enquiry ----

class NcdEnquiryTest : public NcdTabTest {
 protected:
  void SetUp() override {
    NcdTabTest::SetUp();
    if (HasFatalFailure()) return;
    server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"AG001",
                  u"AG001\uFFFEA\uFFFE2\uFFFE3\uFFFE4\uFFFE5\uFFFEBR01");
    Record().TransactionType = u"R";
    Record().NCDPercentText = u"25";
    Record().MotorCoverCode = u"CO";
    Record().CoverNoteNumber = u"A-000001";
    Record().EffectiveDate = u"14-Jun-2024";
    Record().DateOfIssue = u"14-Jun-2024";
    State().UserId = u"agent01";
  }
  // The request data the frame collected when the Cover and Vehicle tabs were left.
  void CollectCoverAndVehicle(const BStr& vehicle, const BStr& nric) {
    Record().VehicleNumber = vehicle;
    State().NCDRequestKeys[0] = u"AG001";
    State().AgentRecordField6 = modCoverNote::ReadAgentField6(u"AG001");
    State().NCDRequestKeys[5] = nric;
    State().NCDRequestKeys[7] = Record().MotorCoverCode;
    State().NCDRequestPIAMClassCode = u"11";
    State().NCDRequestVehicle[0] = u"01";
    State().NCDRequestVehicle[1] = vehicle;
    State().NCDRequestVehicle[2] = Record().ChassisNumber;
  }
  // The NCD tab with the previous insurer chosen in the search and the previous vehicle typed.
  void ShowPreviousInsurer(const BStr& previousVehicle) {
    LoadTab(u"COVNCD");
    ASSERT_TRUE(El(u"optExInsurerYes")->Checked());
    fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;INS01;ALPHA INSURANCE")));
    Click(u"lnkSearchExInsurer");
    Enter(u"txtExVehNo", previousVehicle);
    ui->ClearTranscript();
  }
  std::vector<TextList> Written() { return standIn->WrittenRequests(); }
  std::vector<TextList> sent;
};

TEST_F(NcdEnquiryTest, AnEnquiryFromTheNCDTabAgainstTheStandIn) {
  CollectCoverAndVehicle(u"WXY1234", u"800101145555");
  ShowPreviousInsurer(u"wxy 1234");
  // The form's wait and the page's timers run on one clock: a page timer that falls due during
  // the wait runs once the front end has control again.
  bool pageTimerRan = false;
  Tab()->ParentWindow()->SetTimeout([&pageTimerRan] { pageTimerRan = true; }, 1000);
  std::int64_t before = CurrentClock().TickMs();
  ui->AnswerScript(u"Yes");
  Click(u"lnkNCDISM");
  EXPECT_EQ(CurrentClock().TickMs() - before, 1500);
  EXPECT_TRUE(pageTimerRan);

  // The question, then ISM's status after two polls.
  ASSERT_EQ(Boxes().size(), 2u) << ToUtf8(BoxTexts().back());
  EXPECT_EQ(Boxes()[0].text, u"This ISM enquiry is for Vehicle number WXY1234 and Chassis number PM2XYZ.\r\n"
                             u"Click Yes to proceed or No to abort.");
  EXPECT_EQ(Boxes()[0].caption, u"ISM Enquiry");
  EXPECT_EQ(Boxes()[0].style, ui::MB_YESNO | ui::MB_ICONEXCLAMATION);
  EXPECT_EQ(Boxes()[1].text, u"Status : NCD000\r\nNCD enquiry successful");
  EXPECT_EQ(forms->NowMs(), 1500);

  // The request as written: the codes the stand-in's tables give, the use code's last digit.
  ASSERT_EQ(Written().size(), 1u);
  const TextList expected = {u"BR01", u"AG001", u"210", u"ISM000001", u"ENQ", u"WXY1234", u"800101145555", u"",
                             u"COMP", u"11", u"1", u"WXY1234", u"PM2XYZ", u"", u"", u"", u"agent01", u"A-000001"};
  EXPECT_EQ(Written()[0], expected);
  EXPECT_TRUE(State().NCDRequestSent);

  // ISM's answer on the tab: its NCD starts after the cover note, so one level below.
  EXPECT_TRUE(State().ISMResponseHeld);
  EXPECT_EQ(Record().ExInsurerCode, u"INS01");
  EXPECT_EQ(Value(u"txtExInsurer"), u"ALPHA INSURANCE");
  EXPECT_EQ(Record().NCDYear, u"2");
  EXPECT_EQ(Value(u"cboExNCD"), u"2");
  EXPECT_EQ(Value(u"txtExEffDate"), u"15/Jul/2023");
  // Locked, the enquiry no longer offered.
  for (auto id : {u"txtExEffDate", u"txtExExpDate", u"txtExVehNo", u"cboExNCD", u"optExInsurerYes", u"optExInsurerNo"})
    EXPECT_TRUE(El(id)->Disabled()) << ToUtf8(id);
  EXPECT_FALSE(Shown(u"lnkNCDISM"));
  EXPECT_FALSE(Shown(u"lnkSearchExInsurer"));
  EXPECT_FALSE(fe.CommandButton(u"cmdPrint") && !fe.CommandButton(u"cmdPrint")->enabled);

  // The tab comes back locked until the request no longer stands.
  SaveTab(u"COVNCD");
  LoadTab(u"COVNCD");
  EXPECT_TRUE(El(u"optExInsurerYes")->Disabled());
  EXPECT_FALSE(Shown(u"lnkNCDISM"));
  modCoverNote::CheckNCDConfirmedFieldChanged(cx(), u"PM2XYZ-OTHER", u"12", false);
  LoadTab(u"COVNCD");
  EXPECT_FALSE(El(u"optExInsurerYes")->Disabled());
  EXPECT_TRUE(Shown(u"lnkNCDISM"));
}

TEST_F(NcdEnquiryTest, IncompleteDataOpensTheTabThatLacksIt) {
  struct Case {
    const char16_t* what;
    std::function<void()> spoil;
    const char16_t* message;
    const char16_t* tab;
  };
  const Case cases[] = {
      {u"agent", [this] { State().AgentRecordField6.clear(); }, u"Data on [Cover(ISM)] is incomplete!",
       u"COVCover"},
      {u"previous vehicle", [this] { El(u"txtExVehNo")->SetValue(u""); },
       u"Data on [NCD(ISM)] is incomplete!", u"COVNCD"},
      {u"identity", [this] { State().NCDRequestKeys[5].clear(); },
       u"Data on [Cover(ISM)] is incomplete!", u"COVCover"},
      {u"use code", [this] { State().NCDRequestVehicle[0].clear(); },
       u"Data on [Cover(ISM)] is incomplete!", u"COVCover"},
      {u"insurer", [this] { Record().ExInsurerCode.clear(); }, u"Data on [NCD(ISM)] is incomplete!",
       u"COVNCD"},
      {u"chassis", [this] { Record().ChassisNumber.clear(); }, u"Data on [NCD(ISM)] is incomplete!",
       u"COVNCD"},
      {u"cover note", [this] { Record().CoverNoteNumber.clear(); },
       u"Data on [Cover(ISM)] is incomplete! Cover note number is blank.", u"COVCover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.what));
    CollectCoverAndVehicle(u"WXY1234", u"800101145555");
    Record().CoverNoteNumber = u"A-000001";
    Record().ChassisNumber = u"PM2XYZ";
    ShowPreviousInsurer(u"WXY1234");
    c.spoil();
    Click(u"lnkNCDISM");
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{c.message});
    EXPECT_EQ(Boxes()[0].caption, u"Incomplete Data");
    EXPECT_EQ(fe.FocusedTab(), c.tab);
  }
  EXPECT_TRUE(Written().empty());
}

TEST_F(NcdEnquiryTest, NoToTheQuestionOrARefusedRequestLeavesTheTabOpen) {
  CollectCoverAndVehicle(u"WXY1234", u"800101145555");
  ShowPreviousInsurer(u"WXY1234");
  ui->AnswerScript(u"No");
  Click(u"lnkNCDISM");
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Written().empty());

  // The cover note's status refuses the request: the form's message, nothing more.
  peers::GlbDlgsData data = peers::FixtureGlbDlgsData();
  data.ism[0].failWrite = true;
  UseStandIn(data);
  ui->ClearTranscript();
  ui->AnswerScript(u"Yes");
  Click(u"lnkNCDISM");
  EXPECT_EQ(BoxTexts().back(), u"Cover Note status is not unused. Not allow to send new NCD request.");
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_FALSE(State().NCDRequestSent);
  EXPECT_FALSE(El(u"optExInsurerYes")->Disabled());
  EXPECT_TRUE(Shown(u"lnkNCDISM"));
  EXPECT_EQ(Value(u"txtExInsurer"), u"ALPHA INSURANCE");

  // Any other error of the enquiry is shown as its number and description.
  own[kWriteNCDRequest] = [](const BStr&) -> peers::HandlerResult { RaiseError(5); };
  ui->ClearTranscript();
  ui->AnswerScript(u"Yes");
  Click(u"lnkNCDISM");
  EXPECT_EQ(BoxTexts().back(), u"5Invalid procedure call or argument");
  EXPECT_EQ(Boxes().back().caption, u"PelmarCoverNote");
}

TEST_F(NcdEnquiryTest, NoAnswerInTimeKeepsARenewalsInsurerAndClearsANewBusiness) {
  SetParameters({{u"1123", u"1"}});
  for (const char16_t* type : {u"R", u"N"}) {
    SCOPED_TRACE(ToUtf8(type));
    Record().TransactionType = type;
    Record().NCDPercentText = u"25";
    State().NCDRequestSent = false;
    CollectCoverAndVehicle(u"JHB9", u"830404018888");
    ShowPreviousInsurer(u"JHB9");
    ui->AnswerScript(u"Yes, No");  // the enquiry, then stop waiting
    Click(u"lnkNCDISM");
    EXPECT_TRUE(State().ISMWaitAbandoned);
    EXPECT_EQ(Boxes().size(), 2u);
    bool renewal = BStr(type) == u"R";
    EXPECT_EQ(El(u"optExInsurerYes")->Checked(), renewal);
    EXPECT_EQ(Value(u"txtExVehNo"), renewal ? u"JHB9" : u"");
    EXPECT_EQ(Value(u"txtExInsurer"), renewal ? u"ALPHA INSURANCE" : u"");
    EXPECT_TRUE(El(u"txtExVehNo")->Disabled());
    EXPECT_TRUE(El(u"optExInsurerNo")->Disabled());
  }
}

TEST_F(NcdEnquiryTest, ABlockedVehicleTurnsTheIssueOff) {
  Record().ChassisNumber = u"CH-55";
  CollectCoverAndVehicle(u"TRK5", u"850505055555");
  ShowPreviousInsurer(u"TRK5");
  fe.ClearTranscript();
  ui->AnswerScript(u"Yes");
  Click(u"lnkNCDISM");
  EXPECT_TRUE(State().ISMIssuanceBlocked);
  EXPECT_NE(std::find(fe.Scripts().begin(), fe.Scripts().end(), u"EnableCmdButton('cmdPrint', false)"),
            fe.Scripts().end());
  EXPECT_FALSE(El(u"optExInsurerYes")->Checked());  // a failed answer: no previous insurer
}

TEST_F(NcdEnquiryTest, TheRequestsCodesAndNumbers) {
  struct Case {
    const char16_t* useCode;
    const char16_t* insurer;
    const char16_t* motorCover;
    const char16_t* mode;
    const char16_t* field3;
    const char16_t* field8;
    const char16_t* field10;
    const char16_t* field17;
  };
  const Case cases[] = {
      {u"05", u"INS01", u"CO", u"IssueCN", u"101", u"COMP", u"5", u"A-000001"},
      {u"15", u"INS02", u"TP", u"IssueCN", u"102", u"TP", u"15", u"A-000001"},
      {u"007", u"000", u"CO", u"IssueCN", u"", u"COMP", u"7", u"A-000001"},       // no PIAM code
      {u"1", u"INS01", u"0'1", u"IssueCN", u"101", u"", u"1", u"A-000001"},       // sent quoted; unknown
      {u"01", u"INS01", u"CO", u"ReissueCN", u"101", u"COMP", u"1", u"A-000009"},
  };
  own[kWriteNCDRequest] = [this](const BStr& input) -> peers::HandlerResult {
    sent.push_back(SplitText(input, F));
    return {4, u""};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.useCode) + " " + ToUtf8(c.mode));
    State().EntryMode = c.mode;
    State().NCDRequestCoverNoteNumber = u"A-000009";
    Record().MotorCoverCode = c.motorCover;
    CollectCoverAndVehicle(u"WXY1234", u"800101145555");
    State().NCDRequestVehicle[0] = c.useCode;
    ShowPreviousInsurer(u"WXY1234");
    Record().ExInsurerCode = c.insurer;
    State().NCDRequestKeys[2] = c.insurer;
    server.calls.clear();
    ui->AnswerScript(u"Yes");
    Click(u"lnkNCDISM");
    ASSERT_FALSE(sent.empty());
    const TextList& r = sent.back();
    ASSERT_EQ(r.size(), 18u);
    EXPECT_EQ(r[3], c.field3);
    EXPECT_EQ(r[8], c.field8);
    EXPECT_EQ(r[10], c.field10);
    EXPECT_EQ(r[17], c.field17);
    // Every code is asked for, quoted.
    BStr quoted;
    for (char16_t ch : BStr(c.motorCover)) quoted += ch == u'\'' ? BStr(u"''") : BStr(1, ch);
    bool asked = false;
    for (const BStr& call : server.calls) {
      EXPECT_EQ(call.find(u"0'1"), BStr::npos) << ToUtf8(call);
      asked = asked || call.find(u"MotorCoverCode = '" + quoted + u"'") != BStr::npos;
    }
    EXPECT_TRUE(asked);
  }
}

}  // namespace
}  // namespace pelmar::covernote::test
