// The rules the amendment's tabs share: the named drivers of a private car against the
// additional-named-driver (1008, "AN") and all-drivers (1021, "AD") covers, the check with its
// warnings on a tab switch, the licence label and the numbered messages.
#include <gtest/gtest.h>

#include "pages/amendment/tests/amendment_testkit.h"
#include "pages/entry/entry_handlers.h"
#include "pages/toolkit/grids/claim.h"
#include "platform/automation/error.h"

namespace pelmar::amendment::test {
namespace {

// The check's tab-switch warning when there are fewer named drivers than the paid covers allow. In
// the PaidRounds cases, a paid count of 2 fits exactly four drivers, and three drivers bring this
// text.
constexpr char16_t kInclude[] =
    u"Please include the specified named driver at the Vehicle tab or remove the associated extended coverage at "
    u"Premium tab!";
// The matching warning when there are more drivers than allowed. With a paid count of 2, five
// drivers bring this text, and with no AN cover, three drivers already do.
constexpr char16_t kRemove[] =
    u"Please remove the specified named driver at the Vehicle tab or add the associated extended coverage at "
    u"Premium tab!";

// Works on the fixture's record r, state s, context cx and message-box recorder ui. The helpers
// below keep the parallel lists of each group the same length, because the rules under test
// compare those lengths.
class EntryRulesTest : public AmendmentTest {
 protected:
  void SetUp() override {
    AmendmentTest::SetUp();
    // The catalogue records below separate their fields with U+FFFE. AN's record gives a
    // percentage of 5, a default premium of 20 and a minimum premium of 10.
    Reset();
    // Catalogue records: code, description, percentage, default premium, minimum premium, method.
    s.ExtCoverCatalogue = {u"AN\uFFFEAdd named\uFFFE5\uFFFE20\uFFFE10\uFFFEF",
                           u"AD\uFFFEAll drivers\uFFFE0\uFFFE50\uFFFE25\uFFFEF",
                           u"WS\uFFFEWindscreen\uFFFE15\uFFFE0\uFFFE50\uFFFEP"};
    s.CurrentPage = u"COVCover";
    // A company's "any authorised driver" row without details takes this number as its ICNo, as
    // the second test checks.
    r.BusinessRegistration = u"BR-77";
  }
  // Every named-driver list is first reset to one empty entry per name, so no detail from an
  // earlier case survives into the next one.
  void SetDrivers(const TextList& names) {
    for (TextList* l : r.NamedDrivers.Lists()) l->assign(names.size(), BStr());
    r.NamedDrivers.NamedDriver = names;
  }
  // Every cover list gets "0" per code, and premiums replace only ExtPremium. Callers pass one
  // premium per code so the lists stay aligned. UserInExtPrm is sized to match with all entries
  // false.
  void SetCovers(const TextList& codes, const TextList& premiums = {}) {
    for (TextList* l : r.ExtendedCovers.Lists()) l->assign(codes.size(), u"0");
    r.ExtendedCovers.ExtCode = codes;
    if (!premiums.empty()) r.ExtendedCovers.ExtPremium = premiums;
    s.UserInExtPrm.assign(codes.size(), false);
  }
};

// count is passed apart from the driver list. In the company case with no driver, one empty entry
// goes with a count of 0. The company row matches in any letter case and comes out upper-case,
// alone, with AD. For a personal insured it is dropped.
TEST_F(EntryRulesTest, CoversFollowTheNumberOfNamedDrivers) {
  struct Case {
    const char* name;
    BStr classType, cover, insuredType;
    TextList drivers;
    std::int32_t count;
    TextList coversBefore;
    TextList driversAfter;
    TextList coversAfter;
  };
  const Case cases[] = {
      {"personal, three: add named, no all drivers", u"PRIVATE", u"ND", u"P", {u"A", u"B", u"C"}, 3, {u"AD"},
       {u"A", u"B", u"C"}, {u"AN"}},
      {"personal, two with add named: removed", u"PRIVATE", u"ND", u"P", {u"A", u"B"}, 2, {u"WS", u"AN"},
       {u"A", u"B"}, {u"WS"}},
      {"personal, three with add named: kept", u"PRIVATE", u"NX", u"P", {u"A", u"B", u"C"}, 3, {u"AN"},
       {u"A", u"B", u"C"}, {u"AN"}},
      {"personal, company row in any case: dropped", u"PRIVATE", u"ND", u"P", {u"A", u"any authorised driver"}, 2,
       {u""}, {u"A"}, {u""}},
      {"company with the row: that row alone, all drivers", u"PRIVATE", u"ND", u"C",
       {u"A", u"Any Authorised Driver", u"B"}, 3, {u"AN"}, {u"ANY AUTHORISED DRIVER"}, {u"AD"}},
      {"company, no driver: all drivers kept", u"PRIVATE", u"ND", u"C", {u""}, 0, {u"AD"}, {u""}, {u"AD"}},
      {"company, one: all drivers removed", u"PRIVATE", u"ND", u"C", {u"A"}, 1, {u"AD", u"AN"}, {u"A"}, {u""}},
      {"company, two: all drivers removed", u"PRIVATE", u"ND", u"C", {u"A", u"B"}, 2, {u"WS", u"AD"},
       {u"A", u"B"}, {u"WS"}},
      {"company, three: add named instead of all drivers", u"PRIVATE", u"ND", u"C", {u"A", u"B", u"C"}, 3, {u"AD"},
       {u"A", u"B", u"C"}, {u"AN"}},
      {"commercial: both removed", u"COMMERCIAL", u"ND", u"P", {u"A", u"B", u"C"}, 3, {u"AN", u"WS", u"AD"},
       {u"A", u"B", u"C"}, {u"WS"}},
      {"motorcycle: both removed", u"MOTORCYCLE", u"ND", u"C", {u"A"}, 1, {u"AD"}, {u"A"}, {u""}},
      {"cover outside 1061: both removed", u"PRIVATE", u"CO", u"P", {u"A", u"B", u"C"}, 3, {u"AD", u"AN"},
       {u"A", u"B", u"C"}, {u""}},
  };
  // The cases share r, so each case sets every field the sync reads before calling it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.ClassType = c.classType;
    r.MotorCoverCode = c.cover;
    r.InsuredType = c.insuredType;
    SetDrivers(c.drivers);
    SetCovers(c.coversBefore);
    modCNAmendAdm::SyncNamedDriverCovers(cx, c.count);
    EXPECT_EQ(r.NamedDrivers.NamedDriver, c.driversAfter);
    EXPECT_EQ(r.ExtendedCovers.ExtCode, c.coversAfter);
    // Adding or removing a cover row must resize every parallel cover list, not only ExtCode.
    for (TextList* l : r.ExtendedCovers.Lists()) EXPECT_EQ(l->size(), c.coversAfter.size());
    EXPECT_EQ(s.UserInExtPrm.size(), c.coversAfter.size());
  }
  // The sync itself never shows a box. The streamed message runs only when the expectation fails,
  // so front() is not reached on an empty transcript.
  EXPECT_TRUE(ui->Transcript().empty()) << ToUtf8(BoxTexts().front());
}

// ClassType is left as the fixture set it. An added AN takes its catalogue fields: default premium
// 20 and percentage 5, with a sum insured of 0.
TEST_F(EntryRulesTest, AddedCoverTakesTheCataloguePremiumAndCompanyRowItsDefaults) {
  r.MotorCoverCode = u"ND";
  r.InsuredType = u"P";
  SetDrivers({u"A", u"B", u"C"});
  SetCovers({u""});
  modCNAmendAdm::SyncNamedDriverCovers(cx, 3);
  const ExtendedCoverGroup& e = r.ExtendedCovers;
  EXPECT_EQ(e.ExtCode, TextList{u"AN"});
  EXPECT_EQ(e.ExtPremium, TextList{u"20"});
  EXPECT_EQ(e.ExtPercentage, TextList{u"5"});
  EXPECT_EQ(e.ExtSumInsured, TextList{u"0"});

  // A company's row without details takes the registration number and gender "C"; with details it
  // keeps them, dates as "dd-MMM-yyyy".
  r.InsuredType = u"C";
  // With one company row and count 1, the row is filled from BusinessRegistration and gender "C",
  // and its date of birth stays empty.
  SetDrivers({u"ANY AUTHORISED DRIVER"});
  modCNAmendAdm::SyncNamedDriverCovers(cx, 1);
  NamedDriverGroup& d = r.NamedDrivers;
  EXPECT_EQ(d.ICNo, TextList{u"BR-77"});
  EXPECT_EQ(d.Gender, TextList{u"C"});
  EXPECT_EQ(d.DOB, TextList{u""});
  // SetDrivers clears the lists again, and d refers to the group, so the details below land in the
  // fresh lists at the row's index 1.
  SetDrivers({u"X", u"ANY AUTHORISED DRIVER"});
  d.ICNo[1] = u"IC-9";
  d.DOB[1] = u"1970-01-02";
  d.LicenceDate[1] = u"2000-03-04";
  d.LicenceNo[1] = u"L1";
  d.Gender[1] = u"M";
  d.Occupation[1] = u"01";
  // Row 0 ("X") is dropped and the company row keeps its details. The ISO dates become
  // "02-Jan-1970" and "04-Mar-2000", the licence number comes out empty, and the covers become AD
  // alone.
  modCNAmendAdm::SyncNamedDriverCovers(cx, 2);
  EXPECT_EQ(d.NamedDriver, TextList{u"ANY AUTHORISED DRIVER"});
  EXPECT_EQ(d.ICNo, TextList{u"IC-9"});
  EXPECT_EQ(d.DOB, TextList{u"02-Jan-1970"});
  EXPECT_EQ(d.LicenceDate, TextList{u"04-Mar-2000"});
  EXPECT_EQ(d.LicenceNo, TextList{u""});
  EXPECT_EQ(d.Gender, TextList{u"M"});
  EXPECT_EQ(d.Occupation, TextList{u"01"});
  EXPECT_EQ(r.ExtendedCovers.ExtCode, TextList{u"AD"});
}

// Parameter1062 holds the company row's name, as the second half of this test sets it. Clearing it
// means an empty driver name is not taken as that row.
TEST_F(EntryRulesTest, WithoutParametersNoCoverIsChosenAndNoRowIsTheCompanys) {
  // An installation without 1008, 1021 and 1062: an empty first entry is no chosen cover, and an
  // empty named driver is no company row.
  SetParameters({{1008, u""}, {1021, u""}});
  s.Parameter1062.clear();
  r.MotorCoverCode = u"ND";
  r.InsuredType = u"C";
  SetDrivers({u""});
  SetCovers({u""});
  // With a count of 0, an empty driver and an empty cover, neither list changes and no box
  // appears.
  modCNAmendAdm::SyncNamedDriverCovers(cx, 0);
  EXPECT_EQ(r.NamedDrivers.NamedDriver, TextList{u""});
  EXPECT_EQ(r.ExtendedCovers.ExtCode, TextList{u""});
  EXPECT_TRUE(ui->Transcript().empty());

  // Where a rule would add the cover a parameter names, an empty parameter adds no row without a
  // code beside the covers chosen.
  s.Parameter1062 = u"ANY AUTHORISED DRIVER";
  // Each case would otherwise add AN or AD. With both parameters empty, WS stays the only cover,
  // and every list stays at one entry.
  struct Case {
    const char* name;
    BStr insuredType;
    TextList drivers;
    std::int32_t count;
  };
  const Case cases[] = {
      {"personal, three drivers", u"P", {u"A", u"B", u"C"}, 3},
      {"company, three drivers", u"C", {u"A", u"B", u"C"}, 3},
      {"company with its driver's row", u"C", {u"ANY AUTHORISED DRIVER"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.InsuredType = c.insuredType;
    SetDrivers(c.drivers);
    SetCovers({u"WS"});
    modCNAmendAdm::SyncNamedDriverCovers(cx, c.count);
    EXPECT_EQ(r.ExtendedCovers.ExtCode, TextList{u"WS"});
    for (TextList* l : r.ExtendedCovers.Lists()) EXPECT_EQ(l->size(), 1u);
    EXPECT_EQ(s.UserInExtPrm.size(), 1u);
  }
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST_F(EntryRulesTest, PaidRoundsHalvesToEvenAndWarnsOnlyOnATabSwitch) {
  struct Case {
    const char* name;
    TextList covers, premiums;
    TextList drivers;
    BStr warning;  // "" none
  };
  const Case cases[] = {
      {"paid 2, four drivers", {u"AN"}, {u"20.00"}, {u"A", u"B", u"C", u"D"}, u""},
      {"paid 2, three drivers: include", {u"AN"}, {u"20.00"}, {u"A", u"B", u"C"}, kInclude},
      {"paid 2, five drivers: remove", {u"AN"}, {u"20.00"}, {u"A", u"B", u"C", u"D", u"E"}, kRemove},
      {"25.00 is paid 2", {u"WS", u"AN"}, {u"0", u"25.00"}, {u"A", u"B", u"C", u"D"}, u""},
      {"35.00 is paid 4", {u"AN"}, {u"35.00"}, {u"A", u"B", u"C", u"D", u"E", u"F"}, u""},
      {"35.00 with five drivers: include", {u"AN"}, {u"35.00"}, {u"A", u"B", u"C", u"D", u"E"}, kInclude},
      {"no cover, three drivers: remove", {u""}, {u""}, {u"A", u"B", u"C"}, kRemove},
      {"no cover, two drivers", {u""}, {u""}, {u"A", u"B"}, u""},
      {"paid 1, one empty entry counts 1: include", {u"AN"}, {u"10.00"}, {u""}, kInclude},
  };
  // Every case runs twice, once as a tab switch and once as a calculation. The transcript is
  // cleared per case, so each run's boxes are counted alone.
  for (bool tabSwitch : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (tabSwitch ? ", tab switch" : ", calculation"));
      ui->ClearTranscript();
      r.MotorCoverCode = u"ND";
      r.InsuredType = u"P";
      SetDrivers(c.drivers);
      SetCovers(c.covers, c.premiums);
      s.SavingForTabSwitch = tabSwitch;
      modCNAmendAdm::CheckNamedDriverCovers(cx);
      auto boxes = ui->Transcript();
      // Without a tab switch, a case that would warn shows nothing. With one, exactly one OK box
      // with an exclamation icon and the "Incomplete Data" caption is expected.
      if (c.warning.empty() || !tabSwitch) {
        EXPECT_TRUE(boxes.empty());
      } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.warning);
        EXPECT_EQ(boxes[0].caption, u"Incomplete Data");
        EXPECT_EQ(boxes[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
      }
      // Nothing is refused: the lists stay as they were for a personal insured.
      EXPECT_EQ(r.NamedDrivers.NamedDriver, c.drivers);
      EXPECT_EQ(r.ExtendedCovers.ExtCode, c.covers);
    }
  }
}

// Unlike the personal cases above, the check here does change the lists. It empties them for
// commercial classes, for cover CO and for a company with three drivers and no AN. It turns a
// company's AD into the company row.
TEST_F(EntryRulesTest, CheckBringsListsAndCoversInLine) {
  struct Case {
    const char* name;
    BStr classType, cover, insuredType;
    TextList drivers;
    TextList covers;
    TextList driversAfter;
    TextList coversAfter;
  };
  const Case cases[] = {
      {"commercial: lists emptied, both covers removed", u"COMMERCIAL", u"ND", u"P", {u"A", u"B"},
       {u"AN", u"WS", u"AD"}, {u""}, {u"WS"}},
      {"cover outside 1061: the same", u"PRIVATE", u"CO", u"C", {u"A"}, {u"AD"}, {u""}, {u""}},
      {"personal: all drivers removed, company row dropped", u"PRIVATE", u"ND", u"P",
       {u"A", u"any authorised driver"}, {u"AD", u"WS"}, {u"A"}, {u"WS"}},
      {"company with all drivers: the company row", u"PRIVATE", u"ND", u"C", {u"A", u"B"}, {u"AD"},
       {u"ANY AUTHORISED DRIVER"}, {u"AD"}},
      {"company, three without add named: emptied", u"PRIVATE", u"ND", u"C", {u"A", u"B", u"C"}, {u"WS"}, {u""},
       {u"WS"}},
      {"company, three with add named: kept", u"PRIVATE", u"ND", u"C", {u"A", u"B", u"C"}, {u"AN"},
       {u"A", u"B", u"C"}, {u"AN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.ClassType = c.classType;
    r.MotorCoverCode = c.cover;
    r.InsuredType = c.insuredType;
    SetDrivers(c.drivers);
    // The premium of 10.00 per cover keeps each cover's premium numeric for the check.
    SetCovers(c.covers, TextList(c.covers.size(), u"10.00"));
    s.SavingForTabSwitch = false;
    modCNAmendAdm::CheckNamedDriverCovers(cx);
    EXPECT_EQ(r.NamedDrivers.NamedDriver, c.driversAfter);
    // Emptying leaves one empty entry in every named-driver list, not zero entries.
    for (TextList* l : r.NamedDrivers.Lists()) EXPECT_EQ(l->size(), c.driversAfter.size());
    EXPECT_EQ(r.ExtendedCovers.ExtCode, c.coversAfter);
  }
}

// A premium of "twenty" is not a number. The error is caught inside the check and shown as one
// exclamation box whose text carries 13, and no warning box follows.
TEST_F(EntryRulesTest, AnErrorInsideARuleIsShownAndTheRuleEnds) {
  r.MotorCoverCode = u"ND";
  r.InsuredType = u"P";
  SetDrivers({u"A", u"B", u"C"});
  SetCovers({u"AN"}, {u"twenty"});
  s.SavingForTabSwitch = true;
  modCNAmendAdm::CheckNamedDriverCovers(cx);
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  EXPECT_NE(ui->Transcript()[0].text.find(u"13"), BStr::npos);
}

// A minimal page with only the three elements that SetLicenseLabel reads and writes.
TEST_F(EntryRulesTest, LicenseLabelFollowsTheTransactionType) {
  fe.AddPage(u"Cover.htm",
             u"<html><body><select id=cboTransactionType><option value=N>N</option><option value=R>R</option>"
             u"</select><span id=lblLicense>x</span><input id=txtLicenseDate></body></html>");
  fe.Show(u"Cover.htm");
  dom::DocumentPtr doc = fe.MainDocument();
  struct Case {
    BStr type, label;
    int maxLength;
  };
  // Type N labels the field as a date with a maximum length of 42. Type R labels it as years of
  // driving with a maximum length of 2.
  for (const Case& c : {Case{u"N", u"License No./ Date:", 42}, Case{u"R", u"License No./ Years of Driving:", 2}}) {
    doc->GetElementById(u"cboTransactionType")->SetValue(c.type);
    modCNAmendAdm::SetLicenseLabel(doc);
    EXPECT_EQ(doc->GetElementById(u"lblLicense")->InnerText(), c.label);
    EXPECT_EQ(doc->GetElementById(u"txtLicenseDate")->MaxLength(), c.maxLength);
  }
}

TEST_F(EntryRulesTest, ShowMessageGivesTheButtonPressed) {
  // The recorder returns the scripted button, so ShowMessage's result is whatever the user
  // pressed.
  ui->Answer(ui::IDOK);
  EXPECT_EQ(modCNAmendAdm::ShowMessage(1210001, u"", u"Reset"), ui::IDOK);
  ui->Answer(ui::IDCANCEL);
  EXPECT_EQ(modCNAmendAdm::ShowMessage(1210001, u"", u"Reset"), ui::IDCANCEL);
  auto boxes = ui->Transcript();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, u"Reset");
  // The third argument becomes the caption. Message 1210001 resolves to this two-line text even
  // with an empty second argument.
  EXPECT_EQ(boxes[0].text, u"Warning. This action will clear all data from the screen.\nAre you sure you want to proceed?");
}

}  // namespace
}  // namespace pelmar::amendment::test

namespace pelmar::amendment::test {
namespace {

// The handler bodies the cover-note tabs share, on the amendment's state: by meaning, the rated
// flag is PremiumFactorsChanged and the kept basic premium KeepBasicPremium.
TEST_F(EntryRulesTest, SharedHandlerBodiesWorkOnTheAmendmentsState) {
  // RatedFactorChanged marks the premium factors as changed and drops the kept basic premium. The
  // tariff pair must stay as it was.
  s.PremiumFactorsChanged = false;
  s.TariffFactorsChanged = false;
  s.KeepBasicPremium = s.KeepTariffPremium = true;
  covernote::modCoverNote::RatedFactorChanged(cx);
  EXPECT_TRUE(s.PremiumFactorsChanged);
  EXPECT_FALSE(s.KeepBasicPremium);
  EXPECT_FALSE(s.TariffFactorsChanged);
  EXPECT_TRUE(s.KeepTariffPremium);

  // The claims row goes to the grid of the NCD page in view; none there raises 91.
  try {
    // With no page loaded and no claim grid, the call raises ComError 91.
    covernote::modCoverNote::AddEmptyClaimRow(cx);
    ADD_FAILURE() << "no error without a claims grid";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 91);
  }
  fe.AddPageFamily(u"amendment");
  fe.Show(u"CNAAClm.htm");
  // The order matters: the page is shown first, then LoadedPage is set so the grid finds its
  // containers, and then the header and body are built before a row can be added.
  cx.LoadedPage = fe.MainDocument();
  cx.ClaimGrid_ = std::make_unique<toolkit::grids::Claim>(cx);
  auto e = cx.Elements(toolkit::grids::GridKind::Claim);
  dom::ElementPtr command = fe.MainDocument()->GetElementById(u"esExecuteCommand");
  cx.ClaimGrid_->BuildHeader(command, e.headerContainer);
  cx.ClaimGrid_->BuildUI(command, e.bodyContainer);
  covernote::modCoverNote::AddEmptyClaimRow(cx);
  // The new row's amount is the last INPUT in the body.
  auto amounts = e.bodyContainer->GetElementsByTagName(u"INPUT");
  ASSERT_FALSE(amounts.empty());
  EXPECT_EQ(amounts.back()->Value(), u"0.00");  // the grid shows the claim amount with two decimals
}

}  // namespace
}  // namespace pelmar::amendment::test
