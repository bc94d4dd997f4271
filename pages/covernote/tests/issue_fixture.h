#pragma once
// The cover-note screen with an entry that passes every check of the save workflow. The frame page
// is the real one up to the write: the write, the ISM NCD confirmation, the premium calculations
// and the sums-insured check are recorded (and scripted) instead of run, so a test sees how far a
// save got, what it asked and which tab it opened.
#include <functional>

#include "pages/covernote/premium_calc.h"
#include "pages/covernote/tests/screen_fixture.h"

namespace pelmar::covernote::test {

struct IssueLog {
  std::vector<BStr> calls;
  std::vector<COVMain::IssueRun> writes;
  bool sumsInsuredValid = true;
  // Sets the outcome flags the ISM NCD confirmation leaves in the entry.
  std::function<void(CoverNoteEntryState&)> ismOutcome;
  // Runs inside the write (a refused write leaves the entry as the write found it).
  std::function<void(COVMain&, COVMain::IssueRun&)> onWrite;
  // What the tariff calculation tells the issue that started it.
  premium_calc::Calculated tariffOutcome = premium_calc::Calculated::Priced;
};
inline IssueLog* issueLog = nullptr;

class IssueMain : public COVMain {
 public:
  void WriteCoverNote(IssueRun& run) override {
    issueLog->calls.push_back(u"write " + run.Number);
    issueLog->writes.push_back(run);
    if (issueLog->onWrite) issueLog->onWrite(*this, run);
  }
  void ConfirmNCDWithISM() override {
    issueLog->calls.push_back(u"ISM confirmation");
    if (issueLog->ismOutcome) issueLog->ismOutcome(Component().Entry());
  }
  premium_calc::Calculated CalculateTariffPremium() override {
    issueLog->calls.push_back(u"tariff");
    return issueLog->tariffOutcome;
  }
  premium_calc::Calculated CalculateRatedPremium() override {
    issueLog->calls.push_back(u"rated");
    return premium_calc::Calculated::Priced;
  }
  bool CheckSumsInsured() override {
    issueLog->calls.push_back(u"sums insured");
    return issueLog->sumsInsuredValid;
  }
  void PrintProposalForm() override {}
  void CollectNCDRequestData(const BStr&, const dom::DocumentPtr&) override {}
};

// The system parameters of the issue tests: those of the kit and the codes the checks name.
inline std::vector<std::vector<BStr>> IssueSystemParameters() {
  std::vector<std::vector<BStr>> parameters = kSystemParameters;
  const std::vector<std::vector<BStr>> more = {
      {u"1003", u"WS"}, {u"1005", u"PAX"}, {u"1031", u"NEW"}, {u"1037", u"TP01"}, {u"1060", u"@"},
      {u"1063", u"@"},  {u"1069", u"NR"},  {u"1071", u"OT"},  {u"1074", u"CR"},   {u"1077", u"PM01"},
      {u"1078", u"SR"}, {u"1079", u"SP"},  {u"1124", u"1"}};
  parameters.insert(parameters.end(), more.begin(), more.end());
  return parameters;
}

class IssueTest : public CoverNoteScreenTest {
 protected:
  void SetUp() override {
    CoverNoteScreenTest::SetUp();
    issueLog = &issue;
    AnswerSystemParameters(IssueSystemParameters());
    ClassRegistry::Instance().Register(Replacement<IssueMain>(kPageClasses[0]));
    fe.Cookies().Set(u"Cover Note", u"IssueCN");
    fe.Show(u"COVMain.htm");
    fe.Settle();
    page_ = std::dynamic_pointer_cast<IssueMain>(fe.CurrentPageClass());
    ASSERT_TRUE(page_);
    component_ = std::dynamic_pointer_cast<CoverNoteComponent>(page_->Context());
    ASSERT_TRUE(component_);
    base_ = Record();
  }
  void TearDown() override {
    issueLog = nullptr;
    CoverNoteScreenTest::TearDown();
  }

  static BStr DuplicateInput(const BStr& number) {
    return JoinText(std::vector<BStr>{number, u"14-Jun-2024", u"800101-14-5555", u"-", u""}, u"\uFFFB");
  }

  // The entry that passes every check: a new private car of a person, premium calculated, ISM
  // enquiry sent, no tab page to save (each switch loads the tab afresh).
  void PassingEntry() {
    CoverNoteEntryState& s = State();
    CoverNoteRecord& r = Record();
    r = base_;
    r.CoverNoteNumber = u"A-000001";
    r.TransactionType = u"N";
    r.AgentCode = u"AG001";
    r.Name = u"TAN AH KOW";
    r.Address = u"12 JALAN AMAN\r\nTAMAN MAJU";
    r.Postal = u"50450";
    r.VehicleNumber = u"WXY1234";
    r.TrailerNumber.clear();
    r.DocumentNumber.clear();
    r.InsuredType = u"P";
    r.OldNRIC = u"-";
    r.NRIC = u"800101-14-5555";
    r.BusinessRegistration.clear();
    r.DOB = u"01-Jan-1980";
    r.ClassCode = u"PC01";
    r.ClassGroup = u"PRIVATE";
    r.MotorCoverCode = u"01";
    r.DateOfIssue = r.EffectiveDate = u"14-Jun-2024";
    r.ExpiryDate = u"13-Jun-2025";
    r.Gender = u"M";
    r.MaritalStat = u"S";
    r.VehGar = u"03";
    r.PDPAConsent = u"Y";
    r.GSTRegistered = r.GSTVehBizUse = u"N";
    r.Nationality = u"MAL";
    r.Email = u"tan@example.com";
    r.HouseTel = r.BizTel = u"";
    r.MobileTel = u"0123456789";
    r.InsOcc = u"01";
    r.NatBiz = r.EmpName = u"";
    r.Capacity = u"1500";
    r.VehicleUOMCode = u"CC";
    r.VehicleMakeCode = u"PRO";
    r.Model = u"SAGA";
    r.Body = u"SAL";
    r.SeatingCapacity = u"5";
    r.YearMade = u"2020";
    r.EngineNumber = u"ENG1";
    r.ChassisNumber = u"CHS1";
    r.LogBookNumber = u"LB1";
    r.TrChassisNo.clear();
    r.Hazard = u"0";
    r.SecurityDevice = u"01";
    r.NoOfClaims = u"0";
    r.NamedDriverNames = {u"TAN AH KOW", u"LIM AH MOY"};
    r.NamedDriverICNos = {u"800101-14-5555", u"820202-10-6666"};
    for (TextList* column : {&r.NamedDriverDOBs, &r.NamedDriverLicenceDates, &r.NamedDriverLicenceNos,
                             &r.NamedDriverGenders, &r.NamedDriverOccupations, &r.NamedDriverRelationships})
      column->assign(2, BStr());
    r.ExInsurerYes = false;
    r.Region = u"W";
    r.Paymode.clear();
    r.ExtCodes = {u""};
    r.ExtSumInsureds = {u""};
    r.ExtPremiums = {u""};
    r.NCDAmount = u"0";
    r.TotalPremium = u"1,234.50";
    r.ReadItem115.clear();
    r.ReadItem116.clear();
    r.ReadItem132.clear();
    s.AsRead = r;
    s.EntryMode = kModeIssue;
    s.CurrentPage.clear();
    s.UserAgentType = u"A";
    s.NextCoverNoteNumber = u"A-000001";
    s.SecurityDeviceList = {u"01\uFFFEALARM\uFFFEFalse", u"02\uFFFETRACKER\uFFFETrue"};
    s.PDPAApplicable = true;
    s.NCDRequestSent = true;
    s.IsPremiumCalculated = true;
    s.IsRatedPremiumTab = s.IsOtherPremiumPending = false;
    s.PremiumFactorsChanged = s.ExtCoverFactorsChanged = false;
    s.RatedPremiumRecalcNeeded = s.RatedExtCoverChanged = false;
    s.PremiumDeclineCode = 0;
    s.CNPaymentInfo = u"0";
    s.EmailPrompted = s.SecondDriverPrompted = false;
    s.IsExistingCoverNote = s.DocumentLoaded = false;
    s.DocumentTotalPremium = 0;
    s.OnlinePaidAmount.clear();
    s.ISMConfirmationToSend = s.IsISMConfirmed = s.ISMWaitAbandoned = s.IsISMNCDApplied = false;
    s.PolicyReadOption.clear();
    s.Client = CoverNoteClient();
    s.ReadClient = CoverNoteClient();
    server.Answer(u"UlvoGIUWR.CoverNote.CheckDuplicateEx", DuplicateInput(u"WXY1234"), u"", 0);
    issue.calls.clear();
    issue.writes.clear();
    issue.sumsInsuredValid = true;
    issue.ismOutcome = nullptr;
    issue.onWrite = nullptr;
  }

  // The issue command as the user gives it; the boxes, dialogs and tabs it led to.
  void Issue() {
    // The premium held is taken as that of the entry as the test made it; a flag a test raises still
    // asks for the calculation.
    premium_calc::KeepRatingInput(*component_, component_->Entry().IsRatedPremiumTab);
    ui->ClearTranscript();
    fe.ClearTranscript();
    server.calls.clear();
    dialogsBefore_ = fe.Dialogs().size();
    Command(u"cmdPrint");
  }
  // The tab pages loaded since the command, in order.
  std::vector<BStr> TabsLoaded() const {
    std::vector<BStr> pages;
    const BStr prefix = u"load: ";
    for (const auto& line : fe.Transcript())
      if (line.rfind(prefix, 0) == 0) pages.push_back(line.substr(prefix.size(), line.find(u' ', prefix.size()) - prefix.size()));
    return pages;
  }
  std::vector<frontend::DialogCall> DialogsSince() const {
    return {fe.Dialogs().begin() + static_cast<std::ptrdiff_t>(dialogsBefore_), fe.Dialogs().end()};
  }
  std::vector<BStr> CallsOf(const BStr& appId) const {
    std::vector<BStr> inputs;
    for (const BStr& call : server.calls)
      if (call.rfind(appId + u"|", 0) == 0) inputs.push_back(call.substr(appId.size() + 1));
    return inputs;
  }

  IssueLog issue;
  std::shared_ptr<IssueMain> page_;
  CoverNoteRecord base_;
  std::size_t dialogsBefore_ = 0;
};

}  // namespace pelmar::covernote::test
