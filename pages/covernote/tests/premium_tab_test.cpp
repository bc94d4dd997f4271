// The tariff, rated and type-O Premium tabs on their page files: the fields each transaction type
// opens, the NCD level's rules, the frame's focus request, the edit flags the handlers keep, the
// extended-cover links and the windscreen cover.
#include <functional>

#include "pages/entry/page_access.h"
#include "pages/covernote/tests/tabs_testkit.h"
#include "pages/covernote/vehicle_models.h"
#include "pages/toolkit/sql_text.h"

namespace pelmar::covernote::test {
namespace {

constexpr char16_t kSql[] = u"DazoRodazaded.Maintenance.ExecuteSQLStmt";

class PremiumTabTest : public TabsTest {
 protected:
  void SetUp() override {
    TabsTest::SetUp();
    if (HasFatalFailure()) return;
    Record().ClassGroup = u"COMMERCIAL";  // no windscreen cover unless a test asks for it
    Record().ClassCode = u"CV01";
    Record().MotorCoverCode = u"01";
    Record().TransactionType = u"N";
    Record().EffectiveDate = u"14-Jun-2024";
    State().TariffRegionList = {u"W\uFFFEWEST MALAYSIA", u"E\uFFFEEAST MALAYSIA"};
  }
  bool Shown(BStrView id) { return El(id)->Shown(); }
  bool Open(BStrView id) { return !El(id)->ReadOnly() && !El(id)->Disabled(); }
  BStr LabelClass(BStrView id) { return El(id)->ClassName(); }
  void ClearFlags() {
    CoverNoteEntryState& s = State();
    s.PremiumFactorsChanged = s.RatedPremiumRecalcNeeded = false;
    s.TariffPremiumEdited = s.LoadingEdited = s.ExcessEdited = s.RatedPremiumFactorsChanged = s.StampDutyTyped = true;
  }
  void Type(BStrView id, char16_t key) {
    dom::user::Focus(El(id));
    dom::user::Key(El(id), key);
  }
  // The windscreen statement of the entry's model, cover and the date given, answered with sum.
  void AnswerWindscreen(const BStr& date, const BStr& sum, std::int32_t error = 0) {
    server.Answer(kSql, SelectWindscreenSumInsured(Record().ModelCode, date, Record().MotorCoverCode), sum, error);
  }
  void PrivateCarWithWindscreen() {
    SetParameters({{u"1003", u"WS"}, {u"1104", u"N;R;"}});
    Record().ClassGroup = u"PRIVATE";
    Record().ClassCode = u"PC09";  // no automatic covers
    Record().ModelCode = u"P01SAGA";
  }
};

TEST_F(PremiumTabTest, EachTransactionTypeOpensItsOwnFields) {
  struct Case {
    const char16_t* type;
    bool tariffPremium, otherCharges, transferFee, shortPeriod;
    int otherChargesTabIndex;
  };
  const Case cases[] = {
      {u"N", false, false, false, false, -1}, {u"I", true, false, false, false, -1},
      {u"D", false, true, false, false, 1},   {u"F", false, false, true, false, -1},
      {u"E", false, false, false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type));
    Record().TransactionType = c.type;
    LoadTab(u"COVPrem");
    EXPECT_EQ(Open(u"txtTariffPremium"), c.tariffPremium);
    EXPECT_EQ(Open(u"txtOtherCharges"), c.otherCharges);
    EXPECT_EQ(El(u"txtOtherCharges")->TabIndex(), c.otherChargesTabIndex);
    EXPECT_EQ(Open(u"txtTransferFee"), c.transferFee);
    EXPECT_EQ(Shown(u"chkShortCal"), c.shortPeriod);
    EXPECT_FALSE(Shown(u"chkTrailerNP"));
    EXPECT_FALSE(Open(u"txtStampDuty"));
    EXPECT_EQ(El(u"txtStampDuty")->TabIndex(), -1);
    EXPECT_TRUE(State().PremiumPageLoaded);
    EXPECT_EQ(State().PremiumTab, u"COVPrem");
  }
  // The entered flags by type: an imported note keys its tariff premium; a road-tax purpose pays
  // no stamp duty, and a new-registration trailer no tariff premium either.
  Record().TransactionType = u"P";
  Record().TrailerNumber = u"NEWREG";
  Record().TariffPremium = u"900";
  LoadTab(u"COVPrem");
  EXPECT_TRUE(State().StampDutyTyped);
  EXPECT_TRUE(State().TariffPremiumEdited);
  EXPECT_EQ(Value(u"txtStampDuty"), u"0.00");
  EXPECT_EQ(Value(u"txtTariffPremium"), u"0.00");
  EXPECT_TRUE(Open(u"txtOtherCharges"));
  EXPECT_EQ(El(u"txtOtherCharges")->TabIndex(), -1);  // open, but outside the tab order
  Record().TransactionType = u"I";
  LoadTab(u"COVPrem");
  EXPECT_FALSE(State().TariffPremiumEdited);
  EXPECT_TRUE(State().StampDutyTyped);
}

TEST_F(PremiumTabTest, TheSumsInsuredFollowTheCoverTheTrailerAndADocumentRead) {
  struct Case {
    const char16_t* type;
    const char16_t* cover;
    const char16_t* trailer;
    bool documentRead;
    bool vehicle, trailerOpen, linksShown;
  };
  const Case cases[] = {
      {u"N", u"03", u"", false, false, false, true},  // third party: no sum insured
      {u"N", u"01", u"TRL1", false, true, true, true},
      {u"N", u"01", u"", false, true, false, true},
      {u"M", u"01", u"TRL1", false, false, false, true},
      {u"E", u"01", u"", true, false, false, false},  // read in: the document's covers stay
      {u"T", u"01", u"", true, false, false, true},  // (the tariff tab keeps a transfer's links)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + " " + ToUtf8(c.cover) + " " + ToUtf8(c.trailer));
    Record().TransactionType = c.type;
    Record().MotorCoverCode = c.cover;
    Record().TrailerNumber = c.trailer;
    State().DocumentLoaded = c.documentRead;
    for (auto tab : {u"COVPrem", u"COVNPrem"}) {
      if (BStr(c.type) == u"M" && BStr(tab) == u"COVNPrem") continue;  // the rated tab leaves "M" alone
      LoadTab(tab);
      EXPECT_EQ(Open(u"txtVehicleSumInsured"), c.vehicle) << ToUtf8(tab);
      EXPECT_EQ(Open(u"txtTrailerSumInsured"), c.trailerOpen) << ToUtf8(tab);
      // The rated tab hides the add link for every extension and transfer.
      bool rated = BStr(tab) == u"COVNPrem";
      EXPECT_EQ(Shown(u"lnkExtAdd"), rated ? BStr(c.type) != u"E" && BStr(c.type) != u"T" : c.linksShown) << ToUtf8(tab);
    }
    if (BStr(c.type) == u"N") {
      EXPECT_EQ(LabelClass(u"lblVehicleSumInsured"), c.vehicle ? u"clsMandatoryLabel" : u"clsLabel");
      EXPECT_EQ(LabelClass(u"lblTrailerSumInsured"), c.trailerOpen ? u"clsMandatoryLabel" : u"clsLabel");
    }
  }
}

TEST_F(PremiumTabTest, TheNCDLevelIsLockedAndResetWhereISMDecidesIt) {
  struct Case {
    const char16_t* ism;
    const char16_t* type;
    bool requestSent;
    const char16_t* shown;
    bool locked;
  };
  const Case cases[] = {
      {u"1", u"N", false, u"0", true},  // a new cover starts without NCD until ISM answers
      {u"1", u"R", false, u"3", true},  // a renewal keeps its level
      {u"1", u"R", true, u"0", true},   // ... unless a request went out unanswered
      {u"0", u"N", false, u"3", false},
      {u"0", u"T", false, u"3", true},  // without ISM only a transfer is locked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.ism) + " " + ToUtf8(c.type));
    SetParameters({{u"1124", c.ism}});
    Record().TransactionType = c.type;
    Record().NCDYear = u"3";
    Record().NCDAmount = u"120";
    State().NCDRequestSent = c.requestSent;
    LoadTab(u"COVPrem");
    EXPECT_EQ(Value(u"cboNCDYear"), c.shown);
    EXPECT_EQ(El(u"cboNCDYear")->Disabled(), c.locked);
  }
  // A held ISM answer puts the stored level back.
  SetParameters({{u"1124", u"1"}});
  Record().TransactionType = u"N";
  State().ISMResponseHeld = true;
  LoadTab(u"COVPrem");
  EXPECT_EQ(Value(u"cboNCDYear"), u"3");
}

TEST_F(PremiumTabTest, ARenewalKeepsTheNCDLevelOfTheDocumentReadIn) {
  SetParameters({{u"1124", u"0"}});
  Record().TransactionType = u"R";
  struct Case {
    const char16_t* tab;
    const char16_t* documentPercent;
    const char16_t* chosen;
    bool refused;
    const char16_t* after;
  };
  const Case cases[] = {
      {u"COVPrem", u"38.33", u"4", true, u"3"},
      {u"COVPrem", u"38.33", u"0", false, u"0"},  // no NCD is always allowed
      {u"COVPrem", u"", u"5", false, u"5"},
      {u"COVPrem", u"38.33", u"3", false, u"3"},
      // The rated tab compares the percentages as numbers and finds the level in the NCD table.
      {u"COVNPrem", u"38.33", u"4", true, u"3"},
      {u"COVNPrem", u"25.00", u"1", false, u"1"},
      {u"COVNPrem", u"25.00", u"5", true, u"1"},
      {u"COVNPrem", u"12.5", u"5", true, u"5"},  // a level the table lacks: the choice stays
      {u"COVNPrem", u"", u"2", false, u"2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.tab) + " " + ToUtf8(c.documentPercent) + " " + ToUtf8(c.chosen));
    State().DocumentNCDPercentage = c.documentPercent;
    Record().NCDYear = u"2";
    LoadTab(c.tab);
    ui->ClearTranscript();
    Choose(u"cboNCDYear", c.chosen);
    EXPECT_EQ(!Boxes().empty(), c.refused);
    if (c.refused) {
      // The catalogue text with its first option; the others are empty.
      EXPECT_EQ(Boxes()[0].text, u"Invalid NCD % input! You are not allowed to choose this  option. ");
      EXPECT_EQ(Boxes()[0].caption, u"Invalid NCD % input");
    }
    EXPECT_EQ(Value(u"cboNCDYear"), c.after);
  }
}

TEST_F(PremiumTabTest, TheNCDLevelDecidesWhetherThereWasAPreviousInsurer) {
  SetParameters({{u"1124", u"0"}});
  struct Case {
    const char16_t* type;
    const char16_t* level;
    bool previousInsurer;
  };
  const Case cases[] = {{u"N", u"2", true}, {u"R", u"1", true}, {u"N", u"0", false}, {u"E", u"2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + " " + ToUtf8(c.level));
    Record().TransactionType = c.type;
    Record().NCDYear = u"3";
    Record().ExInsurerYes = !c.previousInsurer;
    LoadTab(u"COVPrem");
    ClearFlags();
    Choose(u"cboNCDYear", c.level);
    EXPECT_EQ(Record().ExInsurerYes, c.previousInsurer);
    EXPECT_TRUE(State().PremiumFactorsChanged);
    EXPECT_FALSE(State().ExcessEdited);
  }
}

TEST_F(PremiumTabTest, TheFramesFocusRequestIsHonouredByItsTabOnly) {
  State().CoverTabCommand = u"COVNPrem;FocusVehicleSumInsured;Sum insured too low";
  LoadTab(u"COVPrem");
  EXPECT_EQ(State().CoverTabCommand, u"COVNPrem;FocusVehicleSumInsured;Sum insured too low");
  EXPECT_TRUE(Boxes().empty());

  Record().TrailerNumber = u"TRL1";
  Record().TrailerSumInsured = u"5000";
  State().CoverTabCommand = u"COVPrem;FocusTrailerSumInsured;";
  LoadTab(u"COVPrem");
  EXPECT_TRUE(Boxes().empty());  // no message to show
  EXPECT_EQ(Value(u"txtTrailerSumInsured"), u"0");
  EXPECT_EQ(Tab()->ActiveElement(), El(u"txtTrailerSumInsured"));
  EXPECT_EQ(State().CoverTabCommand, u"");

  State().CoverTabCommand = u"COVNPrem;FocusVehicleSumInsured;Sum insured too low";
  LoadTab(u"COVNPrem");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Sum insured too low");
  EXPECT_EQ(Boxes()[0].caption, u"Invalid Data");
  EXPECT_EQ(Value(u"txtVehicleSumInsured"), u"0");
  EXPECT_EQ(State().CoverTabCommand, u"");
}

TEST_F(PremiumTabTest, SumsInsuredAreCheckedWhenLeftAndTheMarketValueWhenChanged) {
  Record().ClassGroup = u"PRIVATE";
  Record().ClassCode = u"PC09";
  struct Case {
    const char16_t* group;
    const char16_t* type;
    const char16_t* typed;
    bool refused;
  };
  const Case cases[] = {
      {u"PRIVATE", u"N", u"9999", true},   {u"PRIVATE", u"N", u"10000", false},
      {u"PRIVATE", u"N", u"", true},       {u"MOTORCYCLE", u"N", u"9999", false},
      {u"PRIVATE", u"T", u"9999", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.group) + " " + ToUtf8(c.type) + " " + ToUtf8(c.typed));
    Record().ClassGroup = c.group;
    Record().TransactionType = c.type;
    Record().VehicleSumInsured = u"20000";
    LoadTab(u"COVPrem");
    ui->ClearTranscript();
    page::EnableField(Tab(), u"txtVehicleSumInsured");
    dom::user::Focus(El(u"txtVehicleSumInsured"));
    El(u"txtVehicleSumInsured")->Select();
    dom::user::Paste(El(u"txtVehicleSumInsured"), c.typed);
    dom::user::Blur(Tab());
    bool marketValue = false;
    for (const auto& box : Boxes()) marketValue |= box.text == u"Please check the vehicle market value.";
    EXPECT_EQ(marketValue, c.refused);
    if (c.refused) { EXPECT_EQ(Value(u"txtVehicleSumInsured"), u"0"); }
  }
  // Leaving a sum is written whole; 0 is not checked; what the validation refuses becomes 0.
  Record().ClassGroup = u"PRIVATE";
  Record().TransactionType = u"N";
  LoadTab(u"COVPrem");
  ui->ClearTranscript();
  Enter(u"txtVehicleSumInsured", u"12345.6");
  EXPECT_EQ(Value(u"txtVehicleSumInsured"), u"12,346");
  EXPECT_TRUE(Boxes().empty());
  Record().ScopeOfCover = 1;  // third party: no sum insured
  Enter(u"txtVehicleSumInsured", u"5000");
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back().caption, u"Invalid Data");
  EXPECT_EQ(Value(u"txtVehicleSumInsured"), u"0");
}

TEST_F(PremiumTabTest, KeyingSetsTheEditFlagsOfEachTab) {
  struct Case {
    const char16_t* tab;
    const char16_t* field;
    bool tariffFactors, ratedFactors, tariffEntered, excessEntered, basicEntered;
  };
  // Flags start: factors clear, entered set.
  const Case cases[] = {
      {u"COVPrem", u"txtVehicleSumInsured", true, false, false, false, true},
      {u"COVPrem", u"txtTariffPremium", true, false, true, true, true},
      {u"COVNPrem", u"txtVehicleSumInsured", false, true, true, true, false},
      {u"COVNPrem", u"txtBasicPremium", false, false, true, true, true},
      {u"COVNPrem", u"txtExcessAmount1", false, true, true, true, true},
  };
  Record().TransactionType = u"I";  // the tariff premium can be keyed
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.tab) + " " + ToUtf8(c.field));
    LoadTab(c.tab);
    ClearFlags();
    Type(c.field, u'5');
    EXPECT_EQ(State().PremiumFactorsChanged, c.tariffFactors);
    EXPECT_EQ(State().RatedPremiumRecalcNeeded, c.ratedFactors);
    EXPECT_EQ(State().TariffPremiumEdited, c.tariffEntered);
    EXPECT_EQ(State().ExcessEdited, c.excessEntered);
    EXPECT_EQ(State().RatedPremiumFactorsChanged, c.basicEntered);
  }
  // Leaving the stamp duty marks it typed.
  LoadTab(u"COVNPrem");
  ClearFlags();
  State().StampDutyTyped = false;
  Enter(u"txtStampDuty", u"10");
  EXPECT_TRUE(State().StampDutyTyped);
  EXPECT_TRUE(State().RatedPremiumRecalcNeeded);
}

TEST_F(PremiumTabTest, ExcessPayModeAndShortPeriod) {
  Record().TransactionType = u"E";
  LoadTab(u"COVPrem");
  // The excess row shows only for an excess.
  page::EnableField(Tab(), u"txtExcessAmount1");
  El(u"chkExcApp")->SetChecked(true);
  Enter(u"txtExcessAmount1", u"500");
  EXPECT_TRUE(Shown(u"chkExcApp"));
  EXPECT_TRUE(El(u"chkExcApp")->Checked());
  Enter(u"txtExcessAmount1", u"0");
  EXPECT_FALSE(Shown(u"rowExcApp"));
  EXPECT_FALSE(El(u"chkExcApp")->Checked());
  // The online pay mode has no reference to key.
  // (The online pay mode is the entry's; the page's list does not offer it.)
  auto online = Tab()->CreateElement(u"OPTION");
  online->SetAttribute(u"value", u"W");
  El(u"cboPayMode")->AddOption(online);
  Choose(u"cboPayMode", u"W");
  EXPECT_TRUE(El(u"txtPayReference")->Disabled());
  Choose(u"cboPayMode", u"C");
  EXPECT_FALSE(El(u"txtPayReference")->Disabled());
  EXPECT_EQ(El(u"cboPayMode")->Options().size(), 5u);
  // The short period of an extension.
  Click(u"chkShortCal");
  EXPECT_TRUE(State().ShortPeriod);
  Click(u"chkShortCal");
  EXPECT_FALSE(State().ShortPeriod);
  // On the rated tab a short period forced by the document stays ticked and read-only.
  State().ShortPeriod = true;
  Record().ShortCal = u"S";
  LoadTab(u"COVNPrem");
  EXPECT_TRUE(El(u"chkShortCal")->Checked());
  EXPECT_TRUE(El(u"chkShortCal")->ReadOnly());
  // The pay-mode caption follows the user's payment-information flag.
  for (auto [flag, label] : {std::pair{u"1", u"clsMandatoryLabel"}, std::pair{u"0", u"clsLabel"},
                             std::pair{u"", u"clsLabel"}}) {
    State().CNPaymentInfo = flag;
    for (auto tab : {u"COVPrem", u"COVNPrem", u"COVOPrem"}) {
      LoadTab(tab);
      EXPECT_EQ(LabelClass(u"lblPayMode"), label) << ToUtf8(tab) << " " << ToUtf8(flag);
    }
  }
}

TEST_F(PremiumTabTest, ATrailerWithoutPrivateUseKeysNoTariffPremiumOrStampDuty) {
  Record().ClassCode = u"TR01";
  Record().TransactionType = u"N";
  LoadTab(u"COVPrem");
  EXPECT_FALSE(Open(u"txtTrailerSumInsured"));
  // The box is hidden; the page's own script ticks it.
  El(u"chkTrailerNP")->Click();
  EXPECT_TRUE(State().TariffPremiumEdited);
  EXPECT_TRUE(State().StampDutyTyped);
  EXPECT_EQ(Value(u"txtStampDuty"), u"0");
  EXPECT_FALSE(Open(u"txtTariffPremium"));
  El(u"chkTrailerNP")->Click();  // unticked
  EXPECT_FALSE(State().StampDutyTyped);
  EXPECT_EQ(Value(u"txtStampDuty"), u"10");  // the default stamp duty
  EXPECT_TRUE(Open(u"txtTariffPremium"));
}

TEST_F(PremiumTabTest, TheExtendedCoverLinksAddAndRemoveRows) {
  for (auto tab : {u"COVPrem", u"COVNPrem"}) {
    SCOPED_TRACE(ToUtf8(tab));
    LoadTab(tab);
    ASSERT_EQ(ExtCoverRows().size(), 0u);
    Click(u"lnkExtAdd");
    dom::user::Key(El(u"lnkExtAdd"), 13);
    EXPECT_EQ(ExtCoverRows().size(), 2u);
    auto row = Tab()->GetElementById(u"ExtendedCover0");
    ASSERT_TRUE(row);
    dom::user::Choose(row->All(u"cboExtendedCoverType"), u"LP");
    dom::user::Click(row->All(u"cboExtendedCoverType"));
    if (!Shown(u"lnkExtDelete")) El(u"lnkExtDelete")->SetStyle(u"visibility", u"visible");
    ui->Answer(ui::IDNO);
    Click(u"lnkExtDelete");
    EXPECT_EQ(ExtCoverRows().size(), 2u);
    EXPECT_FALSE(Shown(u"lnkExtDelete"));
    El(u"lnkExtDelete")->SetStyle(u"visibility", u"visible");
    ui->Answer(ui::IDYES);
    Click(u"lnkExtDelete");
    EXPECT_EQ(ExtCoverRows().size(), 1u);
    EXPECT_FALSE(Shown(u"lnkExtDelete"));
  }
}

TEST_F(PremiumTabTest, APrivateCarGetsTheWindscreenCoverOfItsModel) {
  PrivateCarWithWindscreen();
  AnswerWindscreen(u"14-Jun-2024", u"800");
  LoadTab(u"COVPrem");
  ASSERT_EQ(ExtCoverRows(), (std::vector<std::pair<BStr, bool>>{{u"WS", false}}));
  auto row = Tab()->GetElementById(u"ExtendedCover0");
  EXPECT_EQ(row->All(u"txtSumInsured")->Value(), u"800");
  EXPECT_TRUE(Shown(u"lnkExtDelete"));
  // The statement quotes its values.
  EXPECT_EQ(server.calls.back(),
            BStr(kSql) + u"|SELECT SI FROM MotorWindscreenSI WHERE (VehicleModelCode = 'P01SAGA') AND ('14-Jun-2024' "
                         u"BETWEEN EffDate AND ExpDate) AND MotorCoverCode = '01'");

  // A stored windscreen row of 0 gets the model's sum; one of 500 keeps it.
  for (auto [stored, shown] : {std::pair{u"0", u"800"}, std::pair{u"500", u"500"}}) {
    Record().ExtCodes = {u"WS"};
    Record().ExtSumInsureds = {stored};
    Record().ExtPercentages = {u"0"};
    Record().ExtPremiums = {u"50"};
    Record().ExtMethods = {u"W"};
    Record().ExtMinPremiums = {u"0"};
    State().UserInExtPrms = {false};
    LoadTab(u"COVPrem");
    ASSERT_EQ(ExtCoverRows().size(), 1u);
    EXPECT_EQ(Tab()->GetElementById(u"ExtendedCover0")->All(u"txtSumInsured")->Value(), shown);
  }
}

TEST_F(PremiumTabTest, NoWindscreenRowWithoutASumInsuredForTheCar) {
  PrivateCarWithWindscreen();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool asked;
  };
  const Case cases[] = {
      {"commercial", [this] { Record().ClassGroup = u"COMMERCIAL"; }, false},
      {"cover without named drivers", [this] { Record().MotorCoverCode = u"03"; }, false},
      {"transaction type not listed", [this] { Record().TransactionType = u"T"; }, false},
      {"no row for the model", [this] { AnswerWindscreen(u"14-Jun-2024", u""); }, true},
      // A failed call gives no row, whatever text came back.
      {"failed call", [this] { AnswerWindscreen(u"14-Jun-2024", u"Timeout expired", 5); }, true},
      {"answer that is no number", [this] { AnswerWindscreen(u"14-Jun-2024", u"n/a"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateCarWithWindscreen();
    Record().MotorCoverCode = u"01";
    Record().TransactionType = u"N";
    c.arrange();
    server.calls.clear();
    LoadTab(u"COVPrem");
    EXPECT_TRUE(ExtCoverRows().empty());
    bool asked = false;
    for (const auto& call : server.calls) asked |= call.starts_with(BStr(kSql) + u"|SELECT SI FROM MotorWindscreenSI");
    EXPECT_EQ(asked, c.asked);
  }
}

TEST_F(PremiumTabTest, WithoutDatesTheWindscreenIsLookedUpForTodayAndCodesAreQuoted) {
  PrivateCarWithWindscreen();
  Record().EffectiveDate = u"";
  Record().DateOfIssue = u"";
  Record().ModelCode = u"O'BRIEN";
  AnswerWindscreen(u"14/Jun/2024", u"650");
  LoadTab(u"COVPrem");
  EXPECT_EQ(ExtCoverRows().size(), 1u);
  EXPECT_NE(server.calls.back().find(u"(VehicleModelCode = 'O''BRIEN') AND ('14/Jun/2024' BETWEEN"), BStr::npos);
  // The statement is built only from a date and printable codes.
  EXPECT_EQ(SelectWindscreenSumInsured(u"P01SAGA", u"31/Feb/2024", u"01"), u"");
  EXPECT_EQ(SelectWindscreenSumInsured(u"P01SAGA", u"14-Jun-2024", u""), u"");
  EXPECT_EQ(SelectWindscreenSumInsured(u"P01\nSAGA", u"14-Jun-2024", u"01"), u"");
  EXPECT_EQ(SelectWindscreenSumInsured(u"P01SAGA", u"14-Jun-2024' OR '1'='1", u"01"), u"");
}

TEST_F(PremiumTabTest, AnEntryWithoutSettingsStillShowsItsPremiumTabs) {
  // No default stamp duty, service tax or automatic-cover switch set up at the installation.
  SetParameters({{u"1154", u""}});
  Record().StampDuty = u"";
  Record().TransferFee = u"";
  Record().ServiceTaxPercentage = u"";
  Record().ExcessAmount1 = u"";
  Record().ExtraLoading = u"";
  Record().ClassCode = u"PC01";  // listed for automatic covers, which are switched off
  for (auto tab : {u"COVPrem", u"COVNPrem", u"COVOPrem"}) {
    SCOPED_TRACE(ToUtf8(tab));
    LoadTab(tab);
    EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts().empty() ? BStr() : BoxTexts()[0]);
    EXPECT_EQ(Value(u"txtServiceTaxPercentage"), u"");
  }
  LoadTab(u"COVPrem");
  EXPECT_EQ(Value(u"txtStampDuty"), u"");
  EXPECT_EQ(Value(u"txtTransferFee"), u"");
  EXPECT_FALSE(Shown(u"rowExcApp"));
  EXPECT_TRUE(ExtCoverRows().empty());
}

// A document read brings the online pay mode, which no premium page's list offers: the page shows
// no pay mode, the tariff page's reference stays closed, and leaving the tab keeps "W" (the entry
// pays online at issue). A pay mode the user chooses replaces it.
TEST_F(PremiumTabTest, TheOnlinePayModeOfADocumentReadSurvivesTheSave) {
  for (const char16_t* tab : {u"COVPrem", u"COVNPrem", u"COVOPrem"}) {
    SCOPED_TRACE(ToUtf8(tab));
    Record().TransactionType = BStr(tab) == u"COVOPrem" ? u"O" : u"N";
    Record().Paymode = u"W";
    Record().PayReference = u"";
    LoadTab(tab);
    EXPECT_EQ(Value(u"cboPayMode"), u"");
    if (BStr(tab) == u"COVPrem") {
      EXPECT_TRUE(El(u"txtPayReference")->Disabled());
    }
    SaveTab(tab);
    EXPECT_EQ(Record().Paymode, u"W");
    LoadTab(tab);
    Choose(u"cboPayMode", u"C");
    if (BStr(tab) == u"COVPrem") {
      EXPECT_FALSE(El(u"txtPayReference")->Disabled());
    }
    SaveTab(tab);
    EXPECT_EQ(Record().Paymode, u"C");
    // A pay mode the lists offer is taken as shown; none held and none chosen stays none.
    Record().Paymode = u"";
    LoadTab(tab);
    SaveTab(tab);
    EXPECT_EQ(Record().Paymode, u"");
  }
}

TEST_F(PremiumTabTest, TheTypeOPremiumTabKeepsTheKeyedFigures) {
  Record().TransactionType = u"O";
  Record().ServiceTaxPercentage = u"6";
  Record().GrossPremium = u"500";
  LoadTab(u"COVOPrem");
  EXPECT_EQ(State().PremiumTab, u"COVOPrem");
  EXPECT_FALSE(Open(u"txtServiceTaxPercentage"));
  EXPECT_EQ(Value(u"txtServiceTaxPercentage"), u"6");
  EXPECT_EQ(Value(u"txtGrossPremium"), u"500.00");
  const auto& scripts = fe.Scripts();
  EXPECT_NE(std::find(scripts.begin(), scripts.end(), u"EnableCmdButton('cmdCalculate', false)"), scripts.end());
  Enter(u"txtTotalPremium", u"530");
  Enter(u"txtRemark", u"agreed figure");
  Choose(u"cboPayMode", u"Q");
  SaveTab(u"COVOPrem");
  EXPECT_EQ(Record().TotalPremium, u"530");
  EXPECT_EQ(Record().Remark, u"agreed figure");
  EXPECT_EQ(Record().Paymode, u"Q");
}

}  // namespace
}  // namespace pelmar::covernote::test
