// The ISM NCD exchange on the entry state's side: the request data collected from the tabs, the
// fields watched once a request was sent, and ISM's answer applied to the NCD and premium tabs,
// also against the insurer-server stand-in's ISM.
#include "client/text/delimited.h"
#include "pages/covernote/tests/tabs_testkit.h"
#include "pages/toolkit/std_func.h"
#include "peers/insurer/common/glbdlgs_handlers.h"

namespace pelmar::covernote::test {
namespace {

using modCoverNote::ApplyISMResponse;
using modCoverNote::CheckNCDConfirmedFieldChanged;
using modCoverNote::CollectNCDRequestData;

constexpr char16_t kSqlAppId[] = u"DazoRodazaded.Maintenance.ExecuteSQLStmt";
const BStr kP(1, u'\uFFFB');

class IsmConfirmationTest : public TabsTest {
 protected:
  void SetUp() override {
    TabsTest::SetUp();
    State().InsurerList = u"000\uFFFE[NONE]\uFFFFINS01\uFFFEALPHA INSURANCE\uFFFFINS02\uFFFEBETA ASSURANCE";
    // The NCD tab's load asks for the insurers again.
    server.Answer(u"DazoRodazaded.Find.Browse", u"6", u"INS01\uFFFEALPHA INSURANCE\uFFFFINS02\uFFFEBETA ASSURANCE");
    server.Answer(kSqlAppId, u"SELECT JPJCode FROM Insurer WHERE PIAMCode = '101'", u"INS01");
    server.Answer(kSqlAppId, u"SELECT JPJCode FROM Insurer WHERE PIAMCode = '999'", u"");
    // A code longer and stranger than most, quoted into the statement like any other.
    server.Answer(kSqlAppId, u"SELECT JPJCode FROM Insurer WHERE PIAMCode = 'O''BRIEN & SONS GENERAL ASSURANCE BHD'",
                  u"INS02");
    Record().TransactionType = u"R";
    Record().VehicleNumber = u"WXY1234";
    Record().DateOfIssue = u"10-Jun-2024";
    Record().EffectiveDate = u"14-Jun-2024";
  }

  // ISM's answer as the request form keeps it: previous insurer, next level from a date, the
  // previous policy's level and period.
  void Answer(const BStr& piamCode, const BStr& nextLevel, const BStr& nextFrom, const BStr& currentLevel = u"2") {
    State().ISMResponse = peers::IsmNcdResponse(piamCode, u"NCD000", nextLevel, nextFrom, currentLevel, u"15072023",
                                                u"14072024");
    State().ISMResponseHeld = true;
    State().ISMConfirmationToSend = true;
  }
  // The NCD page with the previous vehicle the user typed.
  void ShowNCDPage(const BStr& previousVehicle) {
    LoadTab(u"COVNCD");
    Click(u"optExInsurerYes");
    Enter(u"txtExVehNo", previousVehicle);
    Enter(u"txtExPolicyNo", u"P-77");
  }
};

// ---- the fields watched once a request was sent ----

TEST_F(IsmConfirmationTest, AWatchedFieldEditedAfterTheRequestMarksItChanged) {
  struct Case {
    const char16_t* key;
    BStr value;
    bool direct;
    const char16_t* exVehNo;
    bool changed;
    bool stillSent;
    const char16_t* exVehNoAfter;
  };
  const Case cases[] = {
      // The new IC number is compared without its dashes, else the old one with the sent number.
      {u"6", u"800101-14-5555" + kP + u"A1234567", false, u"", false, true, u""},
      {u"6", u"800101-14-5556" + kP + u"A1234567", false, u"", true, true, u""},
      {u"6", u" - " + kP + u"800101145555", false, u"", false, true, u""},
      {u"6", u"" + kP + u"A9999999", false, u"", true, true, u""},
      // A business registration number is compared as it is.
      {u"6", u"800101-14-5555", true, u"", true, true, u""},
      {u"6", u"800101145555", true, u"", false, true, u""},
      // The old number: none now while one was sent; with a new number, against the sent old
      // number; alone, against the sent identity number.
      {u"7", u"800101-14-5555" + kP + u"-", false, u"", true, true, u""},
      {u"7", u"800101-14-5555" + kP + u"A1234567", false, u"", false, true, u""},
      {u"7", u"" + kP + u"A1234567", false, u"", true, true, u""},
      {u"7", u"" + kP + u"800101145555", false, u"", false, true, u""},
      // Another vehicle number is copied into the previous vehicle number once one was entered.
      {u"11", u"WXY1234", false, u"OLD1", false, true, u"OLD1"},
      {u"11", u"wxy9999", false, u"OLD1", true, true, u"WXY9999"},
      {u"11", u"wxy9999", false, u"", true, true, u""},
      // Another chassis drops the request instead.
      {u"12", u"PM2XYZ", false, u"", false, true, u""},
      {u"12", u"PM2XYY", false, u"", false, false, u""},
      {u"EffDate", u"14-Jun-2024", false, u"", false, true, u""},
      {u"EffDate", u"15-Jun-2024", false, u"", true, true, u""},
      {u"ExpDate", u"13-Jun-2025", false, u"", false, true, u""},
      {u"ExpDate", u"13-JUN-2025", false, u"", true, true, u""},  // comparisons are exact
      {u"Engine", u"AB12", false, u"", false, true, u""},
      {u"Engine", u"AB13", false, u"", true, true, u""},
      {u"Colour", u"RED", false, u"", false, true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.key) + " " + ToUtf8(c.value));
    CoverNoteEntryState& s = State();
    s.NCDRequestRecord.assign(18, BStr());
    s.NCDRequestRecord[6] = u"800101145555";
    s.NCDRequestRecord[7] = u"A1234567";
    s.NCDRequestRecord[11] = u"WXY1234";
    s.NCDRequestRecord[12] = u"PM2XYZ";
    s.NCDRequestSent = true;
    s.NCDRequestDataChanged = false;
    Record().ExpiryDate = u"13-Jun-2025";
    Record().EngineNumber = u"AB12";
    Record().ExVehNo = c.exVehNo;
    CheckNCDConfirmedFieldChanged(cx(), c.value, c.key, c.direct);
    EXPECT_EQ(s.NCDRequestDataChanged, c.changed);
    EXPECT_EQ(s.NCDRequestSent, c.stillSent);
    EXPECT_EQ(Record().ExVehNo, c.exVehNoAfter);
  }
}

TEST_F(IsmConfirmationTest, NothingIsWatchedBeforeARequestOrOnceItChanged) {
  State().NCDRequestRecord.assign(18, BStr());
  State().NCDRequestSent = false;
  CheckNCDConfirmedFieldChanged(cx(), u"OTHER", u"11", false);
  EXPECT_FALSE(State().NCDRequestDataChanged);
  State().NCDRequestSent = true;
  State().NCDRequestDataChanged = true;
  CheckNCDConfirmedFieldChanged(cx(), u"OTHER", u"12", false);
  EXPECT_TRUE(State().NCDRequestSent);  // already changed: the chassis no longer drops it
}

// ---- the request data ----

TEST_F(IsmConfirmationTest, TheTabsGiveTheRequestData) {
  server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"AG001", u"AG001\uFFFEA\uFFFE2\uFFFE3\uFFFE4\uFFFE5\uFFFEBR01");
  Record().MotorCoverCode = u"01";
  State().DocumentLoaded = true;  // the renewal was read from its document
  LoadTab(u"COVCover");
  Click(u"optPersonalType");
  Enter(u"txtNRIC", u"800101-14-5555");
  Enter(u"txtOldNRIC", u"A1234567");
  Enter(u"txtVehicleNumber", u"wxy1234");
  Enter(u"txtAgentCode", u"AG001");
  El(u"cboClassCode")->SetValue(u"PC02");
  CollectNCDRequestData(cx(), u"COVCover", Tab());
  EXPECT_EQ(State().NCDRequestKeys[0], u"AG001");
  EXPECT_EQ(State().AgentRecordField6, u"BR01");
  EXPECT_EQ(State().NCDRequestKeys[5], u"800101145555");
  EXPECT_EQ(State().NCDRequestKeys[6], u"A1234567");
  EXPECT_EQ(State().NCDRequestKeys[7], u"01");
  EXPECT_EQ(State().NCDRequestVehicle[1], u"WXY1234");
  EXPECT_EQ(State().NCDRequestPIAMClassCode, u"12");
  EXPECT_EQ(State().NCDRequestVehicle[0], u"02");
  EXPECT_EQ(State().NCDRequestCoverNoteNumber, u"");

  // The same agent is not read again; only an old number is the identity.
  server.calls.clear();
  Enter(u"txtNRIC", u"-");
  CollectNCDRequestData(cx(), u"COVCover", Tab());
  EXPECT_EQ(State().NCDRequestKeys[5], u"A1234567");
  EXPECT_EQ(State().NCDRequestKeys[6], u"");
  for (const BStr& call : server.calls) EXPECT_EQ(call.find(u"ReadAgent"), BStr::npos);

  // A company is known by its registration number.
  Click(u"optCompanyType");
  Enter(u"txtBusinessRegistration", u"123456-x");
  CollectNCDRequestData(cx(), u"COVCover", Tab());
  EXPECT_EQ(State().NCDRequestKeys[5], u"123456-X");

  LoadTab(u"COVVeh");
  Enter(u"txtChassisNumber", u"pm2xyz");
  CollectNCDRequestData(cx(), u"COVVeh", Tab());
  EXPECT_EQ(State().NCDRequestVehicle[2], u"PM2XYZ");

  Record().ExInsurerCode = u"INS02";
  ShowNCDPage(u"OLD1");
  CollectNCDRequestData(cx(), u"COVNCD", Tab());
  EXPECT_EQ(State().NCDRequestKeys[2], u"INS02");
  EXPECT_EQ(State().NCDRequestKeys[4], u"OLD1");
  CollectNCDRequestData(cx(), u"COVPrem", Tab());  // another tab gives nothing
}

TEST_F(IsmConfirmationTest, AnInsurerListEndingInASeparatorStillGivesTheInsurersCode) {
  // The list as the server sends it, its last record empty: the confirmation of INS01 is still
  // built with the PIAM code of the insurers table.
  State().InsurerList = u"000\uFFFE[NONE]\uFFFFINS01\uFFFEALPHA INSURANCE\uFFFF";
  server.Answer(kSqlAppId, u"SELECT PIAMCode FROM Insurer WHERE JPJCode = 'INS01'", u"101");
  State().NCDRequestKeys[2] = u"INS01";
  BuildISMConfirmationRequest(cx());
  ASSERT_GT(State().ISMConfirmRequest.size(), 3u);
  EXPECT_EQ(State().ISMConfirmRequest[3], u"101");
  State().NCDRequestKeys[2] = u"INS09";  // not in the list
  BuildISMConfirmationRequest(cx());
  EXPECT_EQ(State().ISMConfirmRequest[3], u"");
}

// ---- the answer applied ----

TEST_F(IsmConfirmationTest, TheAnswersLevelStepsDownOrIsClampedToTheNCDTable) {
  struct Case {
    const char16_t* nextLevel;
    const char16_t* nextFrom;  // the cover note starts on 14 Jun 2024
    const char16_t* previousVehicle;
    bool exception;
    const char16_t* ncdYear;
    const char16_t* percent;
    bool confirm;
    const char16_t* message;
  };
  const BStr dates = u"\r\n[NCD Eff Date: 15/Jun/2024]\r\n[Cover Note Eff Date: 14/Jun/2024]";
  const BStr later = u"Next NCD effective date is greater than cover note effective date. ";
  const Case cases[] = {
      {u"3", u"14062024", u"WXY1234", false, u"3", u"38.33", true, nullptr},
      {u"3", u"15062024", u"WXY1234", false, u"2", u"30", true, nullptr},  // one day later: one level down
      {u"9", u"14062024", u"WXY1234", false, u"5", u"55", true, nullptr},  // above the table: the highest
      {u"-2", u"14062024", u"WXY1234", false, u"0", u"0", true, nullptr},  // below it: the lowest
      {u"1", u"15062024", u"WXY1234", false, u"0", u"0", false, u"Next NCD allowed is 0%. No confirmation will be sent to ISM."},
      {u"0", u"15062024", u"WXY1234", false, u"0", u"0", false, u"Next NCD allowed is 0%. No confirmation will be sent to ISM."},
      {u"1", u"15062024", u"WXY1234", true, u"0", u"0", true,
       u"Next NCD allowed is 0%. Confirmation will be sent to ISM for enquiry exception status."},
      {u"3", u"15062024", u"OLD1", false, u"0", u"0", false, u"NCD is reset to 0% and no confirmation will be sent to ISM."},
      {u"3", u"15062024", u"OLD1", true, u"0", u"0", true,
       u"NCD is reset to 0%, confirmation will be sent for exception enquiry status."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.nextLevel) + " " + ToUtf8(c.nextFrom) + " " + ToUtf8(c.previousVehicle));
    ui->ClearTranscript();
    Record().NCDYear = Record().NCDPercentText = u"4";
    ShowNCDPage(c.previousVehicle);
    Answer(u"101", c.nextLevel, c.nextFrom);
    State().ISMExceptionEnquiry = c.exception;
    ApplyISMResponse(cx(), u"COVNCD", Tab());
    EXPECT_EQ(Record().NCDYear, c.ncdYear);
    EXPECT_EQ(Record().NCDPercentText, c.percent);
    EXPECT_EQ(State().ISMConfirmationToSend, c.confirm);
    if (!c.message) {
      EXPECT_TRUE(BoxTexts().empty());
      continue;
    }
    ASSERT_EQ(Boxes().size(), 1u);
    BStr expected = BStr(c.previousVehicle) == u"OLD1" ? later + c.message + dates : c.message + dates;
    EXPECT_EQ(Boxes()[0].text, expected);
    EXPECT_EQ(Boxes()[0].caption, u"Print Cover Note");
    EXPECT_EQ(Boxes()[0].style, ui::MB_OK | ui::MB_ICONINFORMATION);
  }
}

TEST_F(IsmConfirmationTest, TheAnswerFillsThePreviousPolicyAndIsSavedAsTheNCDTab) {
  Record().ExInsurerCode = u"INS02";
  ShowNCDPage(u"WXY1234");
  Answer(u"101", u"3", u"14062024", u"7");
  ApplyISMResponse(cx(), u"COVNCD", Tab());
  EXPECT_EQ(Record().ExInsurerCode, u"INS01");
  EXPECT_EQ(Value(u"txtExInsurer"), u"ALPHA INSURANCE");
  EXPECT_EQ(Value(u"cboExNCD"), u"5");  // the previous level, clamped too
  EXPECT_EQ(Value(u"txtExEffDate"), u"15/Jul/2023");
  EXPECT_EQ(Value(u"txtExExpDate"), u"14/Jul/2024");
  EXPECT_EQ(Record().NextNCDEffDate, u"14-Jun-2024");
  EXPECT_EQ(Record().NCDInfoVehNo, u"WXY1234");
  EXPECT_TRUE(Record().ExInsurerYes);
  EXPECT_EQ(Record().ExInsurer, u"ALPHA INSURANCE");
  EXPECT_EQ(Record().ExPolicyNo, u"P-77");
  EXPECT_EQ(Record().ExEffDate, u"15/Jul/2023");
  EXPECT_EQ(Record().ExNCD, u"5");
  EXPECT_EQ(Record().NCDYear, u"3");

  // Without a next NCD date the level is left as it was.
  Record().NCDYear = u"1";
  Answer(u"101", u"3", u"");
  ApplyISMResponse(cx(), u"COVNCD", Tab());
  EXPECT_EQ(Record().NextNCDEffDate, u"");
  EXPECT_EQ(Record().NCDYear, u"1");

  // ISM's 0% answer is not confirmed.
  Answer(u"101", u"0", u"14062024");
  State().ISMConfirmationToSend = false;
  ui->ClearTranscript();
  Record().NCDInfoVehNo.clear();
  ApplyISMResponse(cx(), u"COVNCD", Tab());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Next NCD percentage return by ISM is 0%. No confirmation will be sent to ISM."});
  EXPECT_EQ(Record().NCDInfoVehNo, u"");  // a next level of 0 records no vehicle

  // A short answer: the fields ISM left out are empty, nothing fails.
  State().ISMResponse = {u"", u"", u"101", u"NCD000", u"", u"3", u"14062024"};
  State().ISMConfirmationToSend = true;
  ui->ClearTranscript();
  ApplyISMResponse(cx(), u"COVNCD", Tab());
  EXPECT_EQ(Value(u"cboExNCD"), u"");
  EXPECT_EQ(Value(u"txtExEffDate"), u"");
  EXPECT_EQ(Record().NCDYear, u"3");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(IsmConfirmationTest, AnUnusualPIAMCodeIsLookedUpQuoted) {
  Record().NCDYear = Record().NCDPercentText = u"3";
  ShowNCDPage(u"WXY1234");
  Answer(u"O'BRIEN & SONS GENERAL ASSURANCE BHD", u"3", u"14062024");
  ApplyISMResponse(cx(), u"COVNCD", Tab());
  for (const BStr& text : BoxTexts()) EXPECT_EQ(text.find(u"No PIAM Code mapping"), BStr::npos) << ToUtf8(text);
  EXPECT_TRUE(State().ISMResponseHeld);
  EXPECT_EQ(Record().ExInsurerCode, u"INS02");
}

TEST_F(IsmConfirmationTest, AnInsurerWithoutMappingResetsTheNCD) {
  Record().NCDYear = Record().NCDPercentText = u"3";
  ShowNCDPage(u"WXY1234");
  Choose(u"cboExNCD", u"2");
  Answer(u"999", u"3", u"14062024");
  ApplyISMResponse(cx(), u"COVNCD", Tab());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"No PIAM Code mapping found for previous insurer from ISM [PIAM Code:999]\r\n"
                                          u"Please contact your system administrator for rectification.\r\n"
                                          u"NCD is reset to 0% and no confirmation will be sent to ISM."});
  EXPECT_EQ(Record().NCDYear, u"0");
  EXPECT_EQ(Record().NCDPercentText, u"0");
  EXPECT_FALSE(State().ISMResponseHeld);
  EXPECT_FALSE(State().ISMConfirmationToSend);
  EXPECT_TRUE(El(u"optExInsurerNo")->Checked());
  EXPECT_FALSE(El(u"optExInsurerYes")->Checked());
  EXPECT_EQ(Value(u"txtExVehNo"), u"");
  EXPECT_EQ(Value(u"cboExNCD"), u"");
  EXPECT_EQ(Value(u"txtExPolicyNo"), u"P-77");  // the rest of the section stays
}

TEST_F(IsmConfirmationTest, APIAMCodeReachesTheStatementOnlyQuoted) {
  ShowNCDPage(u"WXY1234");
  server.calls.clear();
  Answer(u"1'01 OR '1'='1", u"3", u"14062024");
  ApplyISMResponse(cx(), u"COVNCD", Tab());
  int statements = 0;
  for (const BStr& call : server.calls)
    if (call.starts_with(kSqlAppId)) {
      ++statements;
      EXPECT_NE(call.find(u"PIAMCode = '1''01 OR ''1''=''1'"), BStr::npos) << ToUtf8(call);
    }
  EXPECT_EQ(statements, 1);
  EXPECT_EQ(Record().NCDYear, u"0");  // no insurer has that code
}

TEST_F(IsmConfirmationTest, APlaceholderVehicleOrAFleetIsComparedWithTheIssueDate) {
  struct Case {
    const char16_t* vehicle;
    const char16_t* type;
    const char16_t* previousVehicle;
    const char16_t* ncdYear;
    const char16_t* label;  // of the reset message; nullptr: no message
  };
  // ISM's NCD starts on 15 Jun 2024: after the issue date (10 Jun), before the cover (20 Jun).
  const Case cases[] = {
      {u"newreg", u"R", u"WXY1234", u"0", u"[Cover Note Issue Date: 10/Jun/2024]"},
      {u"WXY1234", u"F", u"OLD1", u"0", u"[Cover Note Issue Date: 10/Jun/2024]"},
      {u"WXY1234", u"F", u"WXY1234", u"2", nullptr},  // the same vehicle: one level down
      {u"WXY1234", u"R", u"WXY1234", u"3", nullptr},
      {u"WXY1234", u"R", u"OLD1", u"3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.vehicle) + " " + ToUtf8(c.type) + " " + ToUtf8(c.previousVehicle));
    ui->ClearTranscript();
    Record().VehicleNumber = c.vehicle;
    Record().TransactionType = c.type;
    Record().EffectiveDate = u"20-Jun-2024";
    ShowNCDPage(c.previousVehicle);
    Answer(u"101", u"3", u"15062024");
    ApplyISMResponse(cx(), u"COVNCD", Tab());
    EXPECT_EQ(Record().NCDYear, c.ncdYear);
    if (!c.label) {
      EXPECT_TRUE(BoxTexts().empty());
      continue;
    }
    ASSERT_EQ(Boxes().size(), 1u);
    BStr text = Boxes()[0].text;
    EXPECT_EQ(text.substr(text.rfind(u"\r\n") + 2), c.label);
  }
}

TEST_F(IsmConfirmationTest, WithoutAnAnswerThePreviousInsurerSectionStartsAgainUnlessARenewalStoppedWaiting) {
  struct Case {
    const char16_t* type;
    bool abandoned;
    bool reset;
  };
  const Case cases[] = {{u"R", true, false}, {u"R", false, true}, {u"N", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + (c.abandoned ? " abandoned" : ""));
    Record().TransactionType = c.type;
    ShowNCDPage(u"WXY1234");
    State().ISMResponseHeld = false;
    State().ISMWaitAbandoned = c.abandoned;
    ApplyISMResponse(cx(), u"COVNCD", Tab());
    EXPECT_EQ(El(u"optExInsurerNo")->Checked(), c.reset);
    EXPECT_EQ(Value(u"txtExVehNo"), c.reset ? u"" : u"WXY1234");
    EXPECT_TRUE(BoxTexts().empty());
  }
}

TEST_F(IsmConfirmationTest, ThePremiumTabShowsTheHeldLevelOrNone) {
  Record().NCDYear = u"3";
  LoadTab(u"COVPrem");
  State().ISMResponseHeld = true;
  ApplyISMResponse(cx(), u"COVPrem", Tab());
  EXPECT_EQ(Value(u"cboNCDYear"), u"3");
  State().ISMResponseHeld = false;
  ApplyISMResponse(cx(), u"COVPrem", Tab());
  EXPECT_EQ(Value(u"cboNCDYear"), u"0");

  // While ISM is on the page keeps the level locked; the calculation writes the amount.
  Tab()->GetElementById(u"txtNCDAmount")->SetValue(u"120.00");
  Tab()->GetElementById(u"cboNCDYear")->SetValue(u"2");
  modCoverNote::ClearPremiumTabNCD(cx(), u"COVNPrem", Tab());  // only the tariff page
  EXPECT_EQ(Value(u"cboNCDYear"), u"2");
  modCoverNote::ClearPremiumTabNCD(cx(), u"COVPrem", Tab());
  EXPECT_EQ(Value(u"cboNCDYear"), u"0");
  EXPECT_EQ(Value(u"txtNCDAmount"), u"0");
}

TEST_F(IsmConfirmationTest, TheSwitchAndTheReissueUpdate) {
  EXPECT_TRUE(modCoverNote::IsISMEnquiryEnabled(cx()));
  constexpr char16_t kUpdate[] = u"UlvoGIUWR.CoverNote.UpdateNCDInfoForReissue";
  server.Answer(kUpdate, u"A-000100\uFFFEA-000200", u"1");
  server.Answer(kUpdate, u"A-000101\uFFFEA-000201", u"");
  server.Answer(kUpdate, u"A-000102\uFFFEA-000202", u"1", 5);
  EXPECT_TRUE(modCoverNote::UpdateNCDInfoForReissue(u"A-000100", u"A-000200"));
  EXPECT_FALSE(modCoverNote::UpdateNCDInfoForReissue(u"A-000101", u"A-000201"));
  EXPECT_FALSE(modCoverNote::UpdateNCDInfoForReissue(u"A-000102", u"A-000202"));
}

// ---- against the stand-in's ISM ----

// The remote-call component of the workstation with the stand-in's NCD and SQL operations behind
// it; every other call goes to the scripted server.
class StandInProxy : public AutomationObject, public client::IClientProxy {
 public:
  StandInProxy(toolkit::test::ScriptedServer& scripted, std::shared_ptr<peers::GlbDlgsHandlers> handlers)
      : scripted_(scripted), handlers_(std::move(handlers)) {}
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    scripted_.calls.push_back(appId + u"|" + input);
    bool ncd = appId.starts_with(u"UlvoGIUWR.CoverNote.") && appId.find(u"NCD") != std::u16string::npos;
    if (ncd || appId == kSqlAppId) {
      peers::HandlerResult r = handlers_->Handle(appId, input);
      result = r.returnValue;
      return r.error;
    }
    auto it = scripted_.answers.find(appId + u"|" + input);
    if (it == scripted_.answers.end()) return 97;
    result = it->second.result;
    return it->second.error;
  }

 private:
  toolkit::test::ScriptedServer& scripted_;
  std::shared_ptr<peers::GlbDlgsHandlers> handlers_;
};

TEST_F(IsmConfirmationTest, AnEnquiryToTheStandInsISMIsAppliedToTheEntry) {
  auto handlers = std::make_shared<peers::GlbDlgsHandlers>(peers::FixtureGlbDlgsData());
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  ClassInfo proxy;
  proxy.clsid = client::CLSID_ClientProxy;
  proxy.progId = BStr(client::kClientProxyProgId);
  proxy.create = [this, handlers] { return std::make_shared<StandInProxy>(server, handlers); };
  ClassRegistry::Instance().Register(proxy);
  server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"AG001", u"AG001\uFFFEA\uFFFE2\uFFFE3\uFFFE4\uFFFE5\uFFFEBR01");

  // The tabs give the request data.
  LoadTab(u"COVCover");
  Click(u"optPersonalType");
  Enter(u"txtNRIC", u"800101-14-5555");
  Enter(u"txtVehicleNumber", u"WXY1234");
  Enter(u"txtAgentCode", u"AG001");
  CollectNCDRequestData(cx(), u"COVCover", Tab());
  LoadTab(u"COVVeh");
  Enter(u"txtChassisNumber", u"PM2XYZ");
  CollectNCDRequestData(cx(), u"COVVeh", Tab());
  ShowNCDPage(u"WXY1234");
  CollectNCDRequestData(cx(), u"COVNCD", Tab());

  // The enquiry as the request form sends it and polls for the answer.
  const CoverNoteEntryState& s = State();
  TextList request(18);
  request[0] = s.AgentRecordField6;
  request[1] = s.NCDRequestKeys[0];
  request[4] = u"ENQ";
  request[5] = s.NCDRequestKeys[4];
  request[6] = s.NCDRequestKeys[5];
  request[11] = s.NCDRequestVehicle[1];
  request[12] = s.NCDRequestVehicle[2];
  BStr reply;
  ASSERT_EQ(toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.WriteNCDRequest", JoinText(request, u"\uFFFE"),
                                               reply),
            0);
  State().NCDRequestRecord = toolkit::modStdFunc::Split(reply, u"\uFFFE");
  State().NCDRequestSent = true;
  BStr key = State().NCDRequestRecord.at(3);
  BStr answer;
  int polls = 0;
  while (answer.empty() && polls < 10) {
    ASSERT_EQ(toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.ReadNCDResponse", key, answer), 0);
    ++polls;
  }
  EXPECT_EQ(polls, 3);  // two polls find nothing
  State().ISMResponse = toolkit::modStdFunc::Split(answer, u"\uFFFE");
  State().ISMResponseHeld = State().ISMConfirmationToSend = true;

  // ISM's NCD starts on 15 Jul 2024, after the cover note: one level below ISM's next level.
  Record().EffectiveDate = u"14-Jun-2024";
  Record().VehicleNumber = u"WXY1234";
  ApplyISMResponse(cx(), u"COVNCD", Tab());
  EXPECT_EQ(Record().ExInsurerCode, u"INS01");
  EXPECT_EQ(Value(u"txtExInsurer"), u"ALPHA INSURANCE");
  EXPECT_EQ(Record().NCDYear, u"2");
  EXPECT_EQ(Record().NCDPercentText, u"30");
  EXPECT_TRUE(State().ISMConfirmationToSend);
  EXPECT_TRUE(BoxTexts().empty());

  // A later edit of the vehicle number is noticed against what the stand-in recorded.
  CheckNCDConfirmedFieldChanged(cx(), u"WXY1235", u"11", false);
  EXPECT_TRUE(State().NCDRequestDataChanged);
}

}  // namespace
}  // namespace pelmar::covernote::test
