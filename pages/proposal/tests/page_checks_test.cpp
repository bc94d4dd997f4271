// The completeness checks of every page before a save, a printed form or a risk assessment: the
// first check that fails shows its tab (with the generic text or its own prompt).
#include <gtest/gtest.h>

#include <functional>

#include "frontend/frontend.h"
#include "pages/proposal/tests/proposal_testkit.h"

namespace pelmar::proposal::test {
namespace {

// Every test starts from the shown frame page and a record that passes every check. A case breaks
// one check, then reads the first message box and the tab named by the focus script.
class PageChecksTest : public ProposalTest {
 protected:
  // The frame page must be added and shown before Validate runs, because Validate and TabFocused
  // read the frame's main window and its scripts.
  void SetUp() override {
    ProposalTest::SetUp();
    ui->SetActiveWindow(1);
    fe.AddPage(u"Frame.htm", u"<html><body></body></html>");
    fe.Show(u"Frame.htm");
    // Passing runs last so that each test starts with empty box and script transcripts.
    Passing();
  }
  // A private-car proposal that passes every check.
  void Passing() {
    StartEntry(kPrivateCar);
    r.ScopeOfCover = u"CO";
    r.InsuredName = u"TAN AH KOW";
    r.Address = u"1 JALAN SATU";
    r.PostCode = u"50000";
    r.Nationality = u"MYS";
    r.VehicleNo = u"WXY1234";
    r.NRIC = u"800101-14-5555";
    r.OldIC = u"A1234567";
    r.DateOfBirth = u"01/01/1980";
    r.LicenceDate = u"01/01/2000";
    r.Occupation = u"CLERK";
    r.HouseTel = u"0311";
    r.Email = u"tan@example.com";
    r.GSTRegistered = u"0";
    r.VehicleForBusiness = u"0";
    // Passing validates with "X" in each of these nine fields, so any non-empty text satisfies
    // their checks.
    for (BStr* f : {&r.MakeCode, &r.ModelCode, &r.Model, &r.BodyType, &r.CapacityUOM, &r.EngineNo, &r.ChassisNo,
                    &r.LogbookNo, &r.SecurityDevice})
      *f = u"X";
    r.Capacity = u"1300";
    r.SeatCapacity = u"5";
    r.YearOfMake = u"2020";
    r.NoOfClaims = u"0";
    // Both transcripts are cleared so that the boxes and scripts a test reads come only from the
    // validations that follow.
    ui->ClearTranscript();
    fe.ClearTranscript();
  }
  // True only when every page check passes. On a failure, the boxes and the focus script show
  // which check failed.
  bool Validate() { return modProposal::ValidateAllPages(cx, *fe.MainWindow()); }
  // The focused tab is the text of the first script that starts with "TabFocus('", less those ten
  // characters and the last two. For example, "TabFocus('Vehicle')" (19 characters) gives
  // substr(10, 7), which is "Vehicle". The result is empty when no such script ran.
  BStr TabFocused() {
    for (const auto& script : fe.Scripts())
      if (script.rfind(u"TabFocus('", 0) == 0) return script.substr(10, script.size() - 12);
    return BStr();
  }

  frontend::FrontEnd fe;
};

TEST_F(PageChecksTest, TheFirstFailingCheckShowsItsTab) {
  // The untouched record passes: no box appears and no tab gets focus.
  EXPECT_TRUE(Validate());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(TabFocused(), u"");

  const BStr generic = u"Data on [";
  struct Case {
    const char* name;
    std::function<void(ProposalRecord&)> change;
    BStr tab;
    BStr firstBox;  // the start of the first box
  };
  // The cases follow the tab order Proposer, Vehicle, Goods, Driver, NCD, Premium. Each changes
  // one field of an otherwise passing record, so the failure it expects is its own.
  const Case cases[] = {
      {"no name", [](ProposalRecord& r) { r.InsuredName.clear(); }, u"Proposer", u"Data on [Proposer] is incomplete!"},
      {"company without registration", [](ProposalRecord& r) { r.InsuredType = u"C"; }, u"Proposer",
       u"Data on [Proposer]"},
      {"no telephone", [](ProposalRecord& r) { r.HouseTel = u" "; }, u"Proposer", u"Phone number not entered."},
      {"no e-mail", [](ProposalRecord& r) { r.Email.clear(); }, u"Proposer", u"Email not entered."},
      {"no GST answer", [](ProposalRecord& r) { r.GSTRegistered.clear(); }, u"Proposer", u"GST Information not entered."},
      {"GST without number", [](ProposalRecord& r) { r.GSTRegistered = u"1"; }, u"Proposer",
       u"GST Registration number not entered."},
      {"no business answer", [](ProposalRecord& r) { r.VehicleForBusiness.clear(); }, u"Proposer", u"Data on [Proposer]"},
      {"no logbook", [](ProposalRecord& r) { r.LogbookNo.clear(); }, u"Vehicle", u"Data on [Vehicle]"},
      {"no capacity", [](ProposalRecord& r) { r.Capacity = u"0"; }, u"Vehicle", u"Capacity MUST be greater than 0."},
      {"no claims count", [](ProposalRecord& r) { r.NoOfClaims.clear(); }, u"Vehicle", u"Data on [Vehicle]"},
      {"no named driver", [](ProposalRecord& r) { r.ScopeOfCover = u"ND"; r.DriverNames = {u""}; }, u"Vehicle",
       u"No named driver added!"},
      {"modified without remarks", [](ProposalRecord& r) { r.HasModification = true; }, u"Goods", u"Data on [Goods]"},
      {"trailer sum without trailer", [](ProposalRecord& r) { r.TrailerSumInsured = u"1000"; }, u"Goods",
       u"Data on [Goods]"},
      {"offence without details", [](ProposalRecord& r) { r.TrafficOffence = true; }, u"Driver", u"Data on [Driver]"},
      {"previous insurer without code", [](ProposalRecord& r) { r.HasPreviousInsurer = true; }, u"NCD",
       u"Data on [NCD]"},
      {"NCD without previous insurer", [](ProposalRecord& r) { r.NCDPct = u"25"; }, u"Premium", u"Data on [Premium]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is refilled before each change, so one case's change does not fail the next case.
    Passing();
    c.change(r);
    EXPECT_FALSE(Validate());
    ASSERT_FALSE(Boxes().empty());
    // rfind(prefix, 0) == 0 tests whether the text starts with the prefix. The box text is printed
    // when a case fails.
    EXPECT_EQ(Boxes()[0].text.rfind(c.firstBox, 0), 0u) << ToUtf8(Boxes()[0].text);
    EXPECT_EQ(TabFocused(), c.tab);
  }
}

// The prompts for a missing phone number or e-mail, and the question about a second named driver,
// fail validation once. The next validation does not ask again.
TEST_F(PageChecksTest, TheContactAndSecondDriverPromptsComeOnce) {
  r.HouseTel.clear();
  r.Email.clear();
  EXPECT_FALSE(Validate());  // the phone
  EXPECT_FALSE(Validate());  // the e-mail
  EXPECT_TRUE(Validate());   // then the proposal passes without them
  // Three validations showed exactly two boxes, so the third asked nothing.
  EXPECT_EQ(Boxes().size(), 2u);

  Passing();
  r.ScopeOfCover = u"ND";
  r.DriverNames = {u"ALI"};
  ui->Answer(ui::IDYES);  // add another: stay on the Vehicle tab
  EXPECT_FALSE(Validate());
  EXPECT_EQ(TabFocused(), u"Vehicle");
  // A second validation passes without a new box, so one box is counted in all.
  EXPECT_TRUE(Validate());  // asked once
  ASSERT_EQ(Boxes().size(), 1u);
  // Masking the style with 0xF keeps the button bits, which must be the yes/no pair.
  EXPECT_EQ(Boxes()[0].style & 0xFu, static_cast<std::uint32_t>(ui::MB_YESNO));

  // A new-registration vehicle needs no logbook.
  Passing();
  r.LogbookNo.clear();
  r.VehicleNo = u"new";
  EXPECT_TRUE(Validate());
}

// Restoring the assessment tab through RestorePageFromRecord hides divReport and builds no save
// string. RestoreAssessPage, run on a validated record, clears the flag and builds a save string
// of 184 fields.
TEST_F(PageChecksTest, TheAssessmentPageValidatesOnlyAfterAValidation) {
  fe.AddPage(u"Assess.htm", u"<html><body><div id=divReport></div></body></html>");
  fe.Show(u"Assess.htm");
  dom::DocumentPtr page = fe.MainDocument();
  modProposal::RestorePageFromRecord(cx, kTabAssess, page, *fe.MainWindow());
  EXPECT_EQ(page->GetElementById(u"divReport")->GetStyle().Display(), u"none");
  EXPECT_EQ(cx.State.LastValidSaveString, u"");
  cx.State.RecordValidated = true;
  modProposal::RestoreAssessPage(cx, page, *fe.MainWindow());
  EXPECT_FALSE(cx.State.RecordValidated);
  // The save string's fields are separated by U+FFFE, so splitting on it counts them.
  EXPECT_EQ(toolkit::modStdFunc::Split(cx.State.LastValidSaveString, u"\uFFFE").size(), 184u);
  // A record whose save string cannot be built is not validated and keeps the last string.
  BStr last = cx.State.LastValidSaveString;
  r.TotalPremium = u"not an amount";
  modProposal::ValidateForSave(cx, *fe.MainWindow());
  EXPECT_FALSE(cx.State.RecordValidated);
  EXPECT_EQ(cx.State.LastValidSaveString, last);
  // Unknown tab ids do nothing either way.
  ProposalRecord before = r;
  modProposal::SavePageToRecord(cx, u"Unknown", page);
  modProposal::SavePageToRecord(cx, kTabAssess, page);
  // Only the insured name is compared to show that neither call changed the record.
  EXPECT_EQ(r.InsuredName, before.InsuredName);
}

}  // namespace
}  // namespace pelmar::proposal::test
