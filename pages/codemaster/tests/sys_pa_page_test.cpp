// The system-parameter record page: the record built from the fields and shown back, the code-list
// checks, the save's refusals, reload, the stale write, the vehicle-model search and the postcode.
#include <fstream>
#include <iterator>

#include "pages/codemaster/pages/cdm_sys_pa.h"
#include "pages/codemaster/system_parameter_record.h"
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

// F separates the fields inside one row of a server answer and R separates the rows, as in the
// list answers of SetUp. A record that is read or written starts with its stamp followed by F.
const BStr F = u"\uFFFE";
const BStr R = u"\uFFFF";
// These are the read, write and model-search methods. They are kept as names because several tests
// answer them or compare calls against them.
const BStr kRead = u"DazoRodazaded.Maintenance.ReadSystemParameter";
const BStr kWrite = u"DazoRodazaded.Maintenance.WriteSystemParameter";
const BStr kModels = u"DazoRodazaded.Maintenance.BrowseVehicleModel";

// The value each of the 63 items gets in the golden record, in item order: every list its chosen
// option, every text box a value of its own.
const BStr kGoldenItems[kSystemParameterItems] = {
    u"TP",    u"PA",    u"WS",   u"LLP",  u"RA",   u"TP;CP", u"AR",  u"NP",  u"MR",  u"I01",  u"01",
    u"TU",    u"PCG",   u"MCG",  u"CVG",  u"PRI",  u"A",     u"S",   u"M1",  u"AD",  u"10.00", u"50450",
    u"6.00",  u"2.50",  u"0.50", u"SAGA", u"FNP",  u"TBA",   u"COM", u"N1",  u" PROTON ", u"10",
    u" 50 ",  u" TRP ", u" PR ", u" SR ", u" UT ", u" LT ",  u" 7 ", u" RG ", u" AB ", u" mail@x ", u" DR ",
    u"1",     u" SA ",  u" 5.00 ", u" to@x ", u" AJ ", u" PN ", u" SI ", u" VA ", u" MU ", u" MC ", u" DA ",
    u" CE ",  u" SL ",  u" IN ", u" CO ", u" AP ", u" IE ", u"SD1", u"U1", u"U2"};

// The field of each item, in item order, written out here so that a field put at another position
// in the page's item table shows in the golden record.
const char16_t* const kItemFields[kSystemParameterItems] = {
    u"txtThirdParty", u"txtPassengerLiability", u"txtWindScreen", u"txtLLP", u"txtRadio", u"txtExclude",
    u"txtAllRiders", u"txtNamedPerson", u"cboDesignation", u"cboIndustry", u"cboScopeOfCover", u"txtTuition",
    u"txtPrivateCar", u"txtMotorcycle", u"txtCommercialVehicle", u"cboMotorClassType", u"cboActiveAgent",
    u"cboSuspendedAgent", u"cboCompMotorCNSeries", u"txtAllDrivers", u"txtTransferFee", u"txtPostalCode",
    u"txtServiceTax", u"txtStampDuty", u"txtLevy", u"txtVehicleModel", u"txtFirstNamedPerson", u"txtToBeAdvised",
    u"cboMedicalClassType", u"cboCompNonMotorCNSeries", u"txtVehicleMake", u"cboState", u"txtCNPerBook",
    u"txtTradePlate", u"txtPassengerRisk", u"txtSRCC", u"txtUnspecifiedTrailer", u"txtLLTP", u"txtDisplayDays",
    u"txtReferredRiskGroup", u"txtAgentBarring", u"txtEmailAccount", u"txtDeclineRisk", u"cboCNPrinting",
    u"txtStmtAcc", u"txtMotorCycleTransferFee", u"txtReceipientEmail", u"txtAutoReject", u"txtPolNoFormat",
    u"txtSIExceed", u"txtVehicleAgeExceed", u"txtMotorUseNotAllowed", u"txtMotorClassNotAllowed",
    u"txtDriverAgeExceed", u"txtClaimsExceed", u"txtSILimit", u"txtInvalidNRIC", u"txtComprehensive",
    u"txtAnyAuthorizedPerson", u"txtInvalidEmail", u"cboSecDevice", u"cboPrivateUse", u"cboBusinessUse"};

// Builds the record the page reads and writes: the stamp, then F, then the 63 golden items joined
// by U+FFFD, with no separator before the first. For example, GoldenRecord(u"S1") begins "S1", F,
// "TP", U+FFFD, "PA". An empty stamp gives the record that a save sends when no record was read.
BStr GoldenRecord(const BStr& stamp) {
  BStr text = stamp + F;
  for (std::size_t i = 0; i < kSystemParameterItems; ++i) text += (i ? u"\uFFFD" : u"") + kGoldenItems[i];
  return text;
}

// Fixture for the system-parameter page. Its SetUp answers each list the page reads at load. The
// read of the record answers code 1 with no text unless a test answers kRead again before opening
// the page.
class SysPaTest : public CodeMasterTest {
 protected:
  bool WithDialogPages() const override { return false; }
  void SetUp() override {
    CodeMasterTest::SetUp();
    const BStr m = u"DazoRodazaded.Maintenance.";
    // Answers are matched on method and exact input. So the series search answers only for input
    // "1", and the two Find.Browse lists answer only for their own inputs.
    server.Answer(m + u"BrowseClassType", u"", u"PRI" + F + u"PRIVATE" + R + u"COM" + F + u"COMMERCIAL");
    server.Answer(u"UlvoGIUWR.CoverNote.BrowseSeries", u"1", u"M1" + F + u"MOTOR ONE" + R + u"N1" + F + u"NON-MOTOR ONE");
    server.Answer(m + u"BrowseDesignation", u"", u"MR" + F + u"MISTER" + R + u"DR" + F + u"DOCTOR");
    server.Answer(m + u"BrowseIndustry", u"", u"I01" + F + u"MANUFACTURING");
    server.Answer(u"Cavrel.Maintenance.BrowseMotorCover", u"", u"01" + F + u"COMPREHENSIVE" + R + u"TP" + F + u"THIRD PARTY" + R +
                                                               u"CP" + F + u"COMPREHENSIVE PLUS");
    server.Answer(m + u"BrowseState", u"", u"14" + F + u"KUALA LUMPUR" + R + u"10" + F + u"SELANGOR");
    server.Answer(u"DazoRodazaded.Find.Browse", u"7", u"SD1" + F + u"ALARM");
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBPC", u"U1" + F + u"PRIVATE USE" + R + u"U2" + F + u"BUSINESS USE");
    server.Answer(u"Cavrel.Maintenance.BrowseMotorExtendedCover", u"",
                  u"PA" + F + u"PASSENGER" + R + u"WS" + F + u"WINDSCREEN" + R + u"LLP" + F + u"LEGAL" + R + u"RA" + F +
                      u"RADIO" + R + u"AR" + F + u"ALL RIDERS" + R + u"NP" + F + u"NAMED" + R + u"TU" + F + u"TUITION" +
                      R + u"AD" + F + u"ALL DRIVERS");
    server.Answer(m + u"BrowseClassGroup", u"", u"PCG" + F + u"PRIVATE CARS" + R + u"MCG" + F + u"MOTORCYCLES" + R +
                                                    u"CVG" + F + u"COMMERCIAL");
    // 50450 is the golden postcode and gives the label its place and state code. 99999 has an
    // empty answer, which ThePostcodeLabel shows empties the label.
    server.Answer(u"DazoRodazaded.Find.FindPostCodeDetails", u"50450", u"KUALA LUMPUR" + F + u"14");
    server.Answer(u"DazoRodazaded.Find.FindPostCodeDetails", u"99999", u"");
    // Code 1 with no text makes the load report "Record not found." and leave RecordStamp empty.
    server.Answer(kRead, u"", u"", 1);
  }
  // The user edits a field (to the value it had): Save is enabled.
  void EditSRCC() {
    // Clearing first makes the following Enter a change, even though " SR " is the value the
    // golden record already holds.
    El(u"txtSRCC")->SetValue(u"");
    Enter(u"txtSRCC", u" SR ");
  }
  void Open() {
    // ClearSeen drops the calls and boxes of the load, so each test sees only what its own steps
    // cause. A test that must see the load's boxes calls OpenPage itself, as
    // AShortRecordReturnsToTheMenu does.
    OpenPage(u"SystemParameter", u"CDMSysPa.htm");
    ClearSeen();
  }
  CDMSysPa& Page() {
    // Throws when another page class is current, e.g. after a failed load went back to the menu,
    // so the test stops instead of using a null page.
    auto page = std::dynamic_pointer_cast<CDMSysPa>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("CDMSysPa is not shown");
    return *page;
  }
  bool SaveEnabled() const {
    // A missing button counts as disabled.
    auto save = fe.CommandButton(u"cmdSaveBttn");
    return save && save->enabled;
  }
  // The golden values into the fields, with blanks around every text box's value.
  void FillGolden() {
    // SetValue puts each value in without enabling Save. The user-style edit at the end is what
    // enables it.
    for (std::size_t i = 0; i < kSystemParameterItems; ++i) {
      const BStr field = kItemFields[i];
      BStr value = kGoldenItems[i];
      // The text boxes of items 0 to 27 get blanks around them, which the save drops.
      if (i <= 27 && !field.starts_with(u"cbo")) value = u"  " + value + u" ";
      El(field)->SetValue(value);
    }
    // One edit as the user makes it enables Save.
    El(u"txtStmtAcc")->SetValue(u"");
    Enter(u"txtStmtAcc", kGoldenItems[44]);
  }
  // Turns UTF-16 text into little-endian bytes with no byte-order mark. For example, u"V1" becomes
  // 'V', 0, '1', 0, the form in which the search file is compared.
  static std::string Utf16(const BStr& text) {
    std::string bytes;
    for (char16_t c : text) bytes.insert(bytes.end(), {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)});
    return bytes;
  }
  std::string FileBytes() {
    // Reads the whole search file in binary so that the bytes, zero bytes included, compare
    // exactly.
    std::ifstream in(files::ToLocalPath(BStr(kInstallationPath) + u"\\Temp\\mySelect.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(SysPaTest, TheLoadFillsTheListsAndLeavesSaveDisabled) {
  Open();
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : System Parameter");
  std::vector<BStr> captions;
  for (const auto& b : fe.CommandButtons()) captions.push_back(BStr(b.id) + u"=" + BStr(b.caption));
  EXPECT_EQ(captions, (std::vector<BStr>{u"cmdBackBttn=Back", u"cmdResetBttn=Reload", u"cmdSaveBttn=Save"}));
  // No record yet: "Record not found." was shown at load, and the load ends with Save disabled.
  EXPECT_FALSE(SaveEnabled());
  // The main division's display style is left empty at load.
  EXPECT_EQ(El(u"divMain")->GetStyle().Get(u"display"), u"");
  EXPECT_EQ(Page().RecordStamp(), u"");
  EXPECT_FALSE(Page().SeriesUnavailable());
  // options is the row count, firstText the first option's text, and selected the chosen index, -1
  // when none is chosen.
  struct Case {
    const char16_t* list;
    std::size_t options;
    const char16_t* firstText;
    int selected;
  };
  // Class-type and series lists show names only; the others show code and name joined by " - ".
  // cboMedicalClassType, cboScopeOfCover and the three Find.Browse lists start on their first row.
  // The rest start with none, cboMotorClassType included, though it holds the same rows as
  // cboMedicalClassType.
  const Case cases[] = {
      {u"cboActiveAgent", 3, u"A", -1},          {u"cboSuspendedAgent", 3, u"A", -1},
      {u"cboCNPrinting", 2, u"0 - PrePrinted Cover Note", -1},
      {u"cboMotorClassType", 2, u"PRIVATE", -1}, {u"cboMedicalClassType", 2, u"PRIVATE", 0},
      {u"cboCompMotorCNSeries", 2, u"MOTOR ONE", -1}, {u"cboCompNonMotorCNSeries", 2, u"MOTOR ONE", -1},
      {u"cboDesignation", 2, u"MR - MISTER", -1}, {u"cboIndustry", 1, u"I01 - MANUFACTURING", -1},
      {u"cboScopeOfCover", 3, u"01 - COMPREHENSIVE", 0}, {u"cboState", 2, u"14 - KUALA LUMPUR", -1},
      {u"cboSecDevice", 1, u"SD1 - ALARM", 0},   {u"cboPrivateUse", 2, u"U1 - PRIVATE USE", 0},
      {u"cboBusinessUse", 2, u"U1 - PRIVATE USE", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.list));
    auto options = El(c.list)->Options();
    ASSERT_EQ(options.size(), c.options);
    EXPECT_EQ(options[0]->InnerText(), c.firstText);
    EXPECT_EQ(El(c.list)->SelectedIndex(), c.selected);
  }
  // Levy takes a currency-entry behaviour and the postcode a number-entry one, while the
  // motorcycle transfer fee gets none.
  EXPECT_EQ(El(u"txtLevy")->Behaviors().at(0).second, u"Behaviors/EntryCur.htc");
  EXPECT_EQ(El(u"txtPostalCode")->Behaviors().at(0).second, u"Behaviors/EntryNumber.htc");
  EXPECT_TRUE(El(u"txtMotorCycleTransferFee")->Behaviors().empty());
}

TEST_F(SysPaTest, TheGoldenRecordIsBuiltAndTheStampReturnedIsSentNext) {
  Open();
  FillGolden();
  // Blanks around items 0 to 27 are dropped, those around items 30 on are kept.
  const BStr created = GoldenRecord(u"");
  // The answer is matched on the exact input, so a record built in another order or with other
  // trimming gets no answer, and the test fails on Calls.
  server.Answer(kWrite, created, GoldenRecord(u"S1"));
  Command(u"cmdSaveBttn");
  EXPECT_EQ(Calls(), std::vector<BStr>{kWrite + u"|" + created});
  // The first save, with no stamp yet, reports the record as generated; the second, with a stamp,
  // reports it as saved.
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been generated successfully."});
  EXPECT_EQ(Page().RecordStamp(), u"S1");
  // A successful save leaves Save enabled for the next one.
  EXPECT_TRUE(SaveEnabled());
  ClearSeen();
  server.Answer(kWrite, GoldenRecord(u"S1"), GoldenRecord(u"S2"));
  Command(u"cmdSaveBttn");
  EXPECT_EQ(Calls(), std::vector<BStr>{kWrite + u"|" + GoldenRecord(u"S1")});
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been saved successfully."});
  EXPECT_EQ(Page().RecordStamp(), u"S2");
  // Someone else saved in between: the message, Save disabled, the page's values kept.
  server.Answer(kWrite, GoldenRecord(u"S2"), u"", 1);
  ClearSeen();
  Command(u"cmdSaveBttn");
  ASSERT_EQ(BoxTexts().size(), 1u);
  // rfind at position 0 checks that the box text starts with the message, which may carry more
  // text after it.
  EXPECT_EQ(BoxTexts()[0].rfind(u"Record has been updated by another user since last read.", 0), 0u);
  EXPECT_FALSE(SaveEnabled());
  EXPECT_EQ(Page().RecordStamp(), u"S2");
  // The field keeps its blanks, so the page did not reload after the refusal.
  EXPECT_EQ(Value(u"txtVehicleMake"), u" PROTON ");
}

TEST_F(SysPaTest, ShowRecordPutsEveryItemBack) {
  // The read answers the golden record stamped S7, so the load must put each item back into its
  // field unchanged, blanks included.
  server.Answer(kRead, u"", GoldenRecord(u"S7"));
  Open();
  for (std::size_t i = 0; i < kSystemParameterItems; ++i) EXPECT_EQ(Value(kItemFields[i]), kGoldenItems[i]) << i;
  EXPECT_EQ(Page().RecordStamp(), u"S7");
  // The series of items 18 and 29 are kept as the last motor and non-motor series, which a save
  // sends when the series list could not be read.
  EXPECT_EQ(Page().LastMotorSeries(), u"M1");
  EXPECT_EQ(Page().LastNonMotorSeries(), u"N1");
  // The label is shown at load from postcode 50450 in item 21, with no box.
  EXPECT_EQ(El(u"lblPostCodeDetails")->InnerText(), u"KUALA LUMPUR, KUALA LUMPUR");
  EXPECT_TRUE(BoxTexts().empty());
  // A record whose industry the list lacks: nothing chosen, and the save is refused until one is.
  BStr other = GoldenRecord(u"S8");
  // Finds I01 together with its two separators, five characters, so that no other item can match,
  // and puts in I99, which the industry list lacks.
  other.replace(other.find(u"\uFFFDI01\uFFFD"), 5, u"\uFFFDI99\uFFFD");
  server.Answer(kRead, u"", other);
  // OK answers the reload's question.
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  EXPECT_EQ(El(u"cboIndustry")->SelectedIndex(), -1);
  // An edit enables Save, so the press reaches the save's check of the unchosen industry.
  EditSRCC();
  ClearSeen();
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data entry not complete!"});
  EXPECT_TRUE(Calls().empty());
}

TEST_F(SysPaTest, CheckCodeListCases) {
  Open();
  struct Case {
    const char16_t* field;
    const char16_t* typed;
    const char16_t* box;  // "" when accepted
  };
  // one is shown when a single code fails, and all when a list of several codes holds a bad one,
  // as the cases show.
  const BStr one = u"Please ensure that valid codes are entered and separated by semicolons(;) only!";
  const BStr all = u"Please ensure that all codes entered are valid!";
  const Case cases[] = {
      {u"txtAllRiders", u"AR", u""},
      {u"txtAllRiders", u" AR ", u""},                       // the handler trims
      {u"txtAllRiders", u"AR;WS", u""},
      {u"txtAllRiders", u"AR;WS;", all.c_str()},             // a final ";" gives an empty code
      {u"txtAllRiders", u"AR; WS", all.c_str()},             // blanks next to ";" belong to the code
      {u"txtAllRiders", u"ar", one.c_str()},                 // compared exactly
      {u"txtAllRiders", u"TP", one.c_str()},                 // a motor cover is no extended cover
      {u"txtAllRiders", u"", u""},                           // an empty field is left to the save
      {u"txtThirdParty", u"TP;CP", u""},
      {u"txtThirdParty", u"WS", one.c_str()},
      {u"txtPrivateCar", u"PCG", u""},
      {u"txtPrivateCar", u"PCG;XX;YY", all.c_str()},
      {u"txtWindScreen", u"NONE", one.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.field) + u"=" + c.typed));
    ClearSeen();
    // Entering runs the field's check when the field is left. A box of "" means no box is
    // expected.
    Enter(c.field, c.typed);
    if (BStr(c.box).empty()) {
      EXPECT_TRUE(BoxTexts().empty());
    } else {
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{c.box});
      EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Invalid entry"});
      // A refused entry keeps the typed text selected, the focus in the field and the value
      // unchanged.
      EXPECT_TRUE(El(c.field)->IsTextSelected());
      EXPECT_EQ(Value(c.field), c.typed);
      EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(c.field));
      // The field is emptied, which the check accepts, so the next case starts from an accepted
      // field.
      Enter(c.field, u"");
    }
    // The check runs against the rows read at load and calls the server for none of the cases.
    EXPECT_TRUE(Calls().empty());
  }
}

TEST_F(SysPaTest, EachCodeListFieldIsCheckedAgainstItsOwnRows) {
  Open();
  struct Case {
    const char16_t* field;
    const char16_t* own;      // a code of its rows
    const char16_t* foreign;  // a code of other rows
  };
  // Each field is checked against only the rows its own list was read from: extended covers, motor
  // covers or class groups.
  const Case cases[] = {
      {u"txtAllDrivers", u"AD", u"TP"},          {u"txtAllRiders", u"AR", u"PCG"},
      {u"txtLLP", u"LLP", u"TP"},                {u"txtNamedPerson", u"NP", u"PCG"},
      {u"txtPassengerLiability", u"PA", u"TP"},  {u"txtRadio", u"RA", u"PCG"},
      {u"txtTuition", u"TU", u"TP"},             {u"txtWindScreen", u"WS", u"PCG"},
      {u"txtCommercialVehicle", u"CVG", u"PA"},  {u"txtMotorcycle", u"MCG", u"TP"},
      {u"txtPrivateCar", u"PCG", u"PA"},         {u"txtExclude", u"CP", u"PCG"},
      {u"txtThirdParty", u"TP", u"PA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.field));
    ClearSeen();
    Enter(c.field, c.own);
    EXPECT_TRUE(BoxTexts().empty());
    Enter(c.field, c.foreign);
    // The own code was accepted, and the foreign code is refused with the single-code message.
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please ensure that valid codes are entered and separated by semicolons(;) only!"});
    // Emptied again so the next case does not start with a refused field.
    Enter(c.field, u"");
  }
}

TEST_F(SysPaTest, TwoWrongCodeListsDoNotSendTheFocusToEachOther) {
  // The class groups could not be read, so every class-group field holding one code is wrong.
  server.Answer(u"DazoRodazaded.Maintenance.BrowseClassGroup", u"", u"", 99);
  // The golden record puts PCG into txtPrivateCar and MCG into txtMotorcycle, one code each, so
  // both fail against the empty class-group rows.
  server.Answer(kRead, u"", GoldenRecord(u"S1"));
  Open();
  // Focus goes into txtPrivateCar first, so moving to txtMotorcycle leaves it and runs its check.
  Click(u"txtPrivateCar");
  ClearSeen();
  Click(u"txtMotorcycle");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please ensure that valid codes are entered and separated by semicolons(;) only!"});
  // Focus goes back to the refused field, and txtMotorcycle's own check raises no second box, so
  // two wrong fields do not keep moving the focus between them.
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(u"txtPrivateCar"));
  // Once the refused field is put right, leaving the other one checks it again.
  ClearSeen();
  // Several codes pass even against empty rows, so the field is accepted.
  Enter(u"txtPrivateCar", u"PCG;MCG");
  EXPECT_TRUE(BoxTexts().empty());
  Click(u"txtMotorcycle");
  // Leaving txtMotorcycle now checks MCG and refuses it, and the focus stays there.
  Click(u"txtVehicleMake");
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(u"txtMotorcycle"));
}

TEST_F(SysPaTest, AFailedCodeListRefusesOneCodeAndPassesSeveral) {
  server.Answer(u"DazoRodazaded.Maintenance.BrowseClassGroup", u"", u"", 99);
  Open();
  auto& page = Page();
  // A class-group read that fails with code 99 leaves the rows empty.
  EXPECT_TRUE(page.Rows(CodeRows::ClassGroup).empty());
  // Against empty rows a single code is refused and two codes pass, so only the first call shows a
  // box.
  EXPECT_FALSE(page.CheckCodeList(u"PCG", page.Rows(CodeRows::ClassGroup), u"txtPrivateCar"));
  EXPECT_TRUE(page.CheckCodeList(u"PCG;MCG", page.Rows(CodeRows::ClassGroup), u"txtPrivateCar"));
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please ensure that valid codes are entered and separated by semicolons(;) only!"});
}

TEST_F(SysPaTest, TheSaveRefusesIncompleteAndSeparatorFields) {
  Open();
  struct Case {
    const char16_t* field;
    const char16_t* value;
    bool focused;  // the refused field gets the focus
  };
  const Case cases[] = {
      {u"txtDisplayDays", u"   ", false},        // blanks only
      {u"txtLLP", u"", false},                   // a code list left empty
      {u"cboCompMotorCNSeries", u"", false},     // the series loaded but none chosen
      {u"cboSecDevice", u"", false},
      {u"txtSRCC", u"A\uFFFDB", true},          // pasted separators
      {u"txtToBeAdvised", u"TBA\uFFFE", true},
      {u"txtInvalidEmail", u"\uFFFB", true},
      {u"txtVehicleMake", u"X\uFFFF", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.field));
    // FillGolden refills each field and makes the edit that enables Save, so each case differs
    // from a valid record only in its one field.
    FillGolden();
    El(c.field)->SetValue(c.value);
    // Focus is moved to another field first, so the focus check shows whether the save moved it.
    El(u"cboDesignation")->Focus();
    fe.Settle();
    ClearSeen();
    Command(u"cmdSaveBttn");
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data entry not complete!"});
    EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Save"});
    EXPECT_TRUE(Calls().empty());
    // Only the separator cases move the focus to the field; empty or blank fields are refused
    // without moving it.
    EXPECT_EQ(fe.MainDocument()->ActiveElement() == El(c.field), c.focused);
  }
}

TEST_F(SysPaTest, AListOptionOfBlanksIsEmptyOnlyForTheFourTrimmedLists) {
  // An option whose value is a blank: the printing, security-device and use lists count it as
  // empty, the others as a value.
  const BStr blank = u" " + F + u"BLANK";
  server.Answer(u"DazoRodazaded.Maintenance.BrowseDesignation", u"", u"MR" + F + u"MISTER" + R + blank);
  server.Answer(u"DazoRodazaded.Find.Browse", u"7", u"SD1" + F + u"ALARM" + R + blank);
  server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBPC", u"U1" + F + u"PRIVATE USE" + R + u"U2" + F + u"BUSINESS USE" + R + blank);
  Open();
  struct Case {
    const char16_t* list;
    bool refused;
  };
  const Case cases[] = {{u"cboDesignation", false}, {u"cboSecDevice", true}, {u"cboPrivateUse", true},
                        {u"cboBusinessUse", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.list));
    FillGolden();
    // The blank option is chosen by its value " ". The next line checks it, so a missing option
    // fails here rather than in the save.
    El(c.list)->SetValue(u" ");
    ASSERT_EQ(El(c.list)->Value(), u" ");
    BStr sent = GoldenRecord(u"");
    // The designation item MR is found with its separators, four characters, and replaced by the
    // blank. Only the designation case reaches the server, sending this record with the blank
    // kept.
    sent.replace(sent.find(u"\uFFFDMR\uFFFD"), 4, u"\uFFFD \uFFFD");
    server.Answer(kWrite, sent, GoldenRecord(u""));
    ClearSeen();
    Command(u"cmdSaveBttn");
    if (c.refused) {
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data entry not complete!"});
      EXPECT_TRUE(Calls().empty());
    } else {
      EXPECT_EQ(Calls(), std::vector<BStr>{kWrite + u"|" + sent});
    }
  }
}

TEST_F(SysPaTest, WithoutTheSeriesListTheLastSeriesAreSent) {
  // Code 99 to the series read leaves both series lists empty.
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSeries", u"1", u"", 99);
  server.Answer(kRead, u"", GoldenRecord(u"S1"));
  Open();
  EXPECT_TRUE(Page().SeriesUnavailable());
  EXPECT_TRUE(El(u"cboCompMotorCNSeries")->Options().empty());
  // The save does not need the two lists and never blanks the stored series.
  EditSRCC();
  ClearSeen();
  server.Answer(kWrite, GoldenRecord(u"S1"), GoldenRecord(u"S2"));
  Command(u"cmdSaveBttn");
  // The record sent carries M1 and N1 from the loaded record, although both series lists are
  // empty.
  EXPECT_EQ(Calls(), std::vector<BStr>{kWrite + u"|" + GoldenRecord(u"S1")});
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been saved successfully."});
}

TEST_F(SysPaTest, ReloadAsksAndCancelChangesNothing) {
  server.Answer(kRead, u"", GoldenRecord(u"S1"));
  Open();
  // SetValue changes the field without the page asking anything; Cancel must keep that change.
  El(u"txtSRCC")->SetValue(u"CHANGED");
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdResetBttn");
  EXPECT_TRUE(Calls().empty());
  // The reload's question carries the caption Reload.
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Reload"});
  EXPECT_EQ(Value(u"txtSRCC"), u"CHANGED");
  ClearSeen();
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  // OK reads the record, then looks up the loaded postcode, and puts " SR " back into the field.
  EXPECT_EQ(Calls(), (std::vector<BStr>{kRead + u"|", u"DazoRodazaded.Find.FindPostCodeDetails|50450"}));
  EXPECT_EQ(Value(u"txtSRCC"), u" SR ");
  // A reload that finds no record enables Save and keeps the fields.
  server.Answer(kRead, u"", u"", 1);
  ui->Answer(ui::IDOK);
  ClearSeen();
  Command(u"cmdResetBttn");
  // The reload asks first and then reports the missing record.
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Warning. This action will reload the page with the last saved data. Are you "
                                           u"sure you want to proceed?",
                                           u"Record not found."}));
  EXPECT_TRUE(SaveEnabled());
  EXPECT_EQ(Page().RecordStamp(), u"");
  EXPECT_EQ(Value(u"txtSRCC"), u" SR ");
}

TEST_F(SysPaTest, AShortRecordReturnsToTheMenu) {
  BStr shortRecord = GoldenRecord(u"S1");
  // Cutting at the last U+FFFD drops the last item, leaving 62.
  shortRecord.resize(shortRecord.rfind(u'\uFFFD'));
  server.Answer(kRead, u"", shortRecord);
  // OpenPage rather than Open, so the box raised by the load is still seen.
  OpenPage(u"SystemParameter", u"CDMSysPa.htm");
  ASSERT_EQ(BoxTexts().size(), 1u);
  // The load fails with a "9: Subscript out of range" box, and the page goes back to the
  // code-master menu with the system-parameter table as its parameter.
  EXPECT_EQ(BoxTexts()[0].rfind(u"9: Subscript out of range", 0), 0u) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
  EXPECT_EQ(Values().CodeMasterPageParameter, u"CodeMaster;SystemParameter");
}

TEST_F(SysPaTest, TheVehicleModelSearch) {
  Open();
  // A keyword of blanks only is refused before any call, and the focus goes to the field.
  Enter(u"txtVehicleModel", u"   ");
  Click(u"lnkVehModelSelect");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please refine your search by entering keyword(s) for Vehicle Model."});
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(u"txtVehicleModel"));

  // The keyword is sent trimmed: " NONE " is searched as "NONE". Code 1 reports nothing found and
  // leaves the field's text selected.
  server.Answer(kModels, u"NONE", u"", 1);
  Enter(u"txtVehicleModel", u" NONE ");
  ClearSeen();
  Click(u"lnkVehModelSelect");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"No record found."});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Vehicle Model"});
  EXPECT_TRUE(El(u"txtVehicleModel")->IsTextSelected());

  // Even one model goes to the dialog, which reads the rows from the search file.
  const BStr one = u"V1" + F + u"SAGA 1.3";
  server.Answer(kModels, u"SAGA", one);
  struct Case {
    Variant answer;
    const char16_t* model;
  };
  // "True;name;code" puts the chosen name into the field; False or an empty Variant leaves the
  // typed keyword.
  const Case cases[] = {{Variant(u"True;SAGA 1.3;V1"), u"SAGA 1.3"}, {Variant(u"False"), u"SAGA"}, {Variant(), u"SAGA"}};
  for (const Case& c : cases) {
    Enter(u"txtVehicleModel", u"SAGA");
    std::string seen;
    // The handler checks the argument and window features, and it reads the search file while the
    // dialog is open, when the file holds the answer's rows.
    fe.AnswerDialogWith(u"dlgSrch.htm", [&](const frontend::DialogCall& call) {
      EXPECT_EQ(call.argument.ToBStr(), u"SearchVehicleModel");
      EXPECT_EQ(call.features, kSearchDialogFeatures);
      seen = FileBytes();
      return c.answer;
    });
    Click(u"lnkVehModelSelect");
    // The file holds the answer text exactly, as little-endian UTF-16.
    EXPECT_EQ(seen, Utf16(one));
    EXPECT_EQ(Value(u"txtVehicleModel"), c.model);
  }
}

TEST_F(SysPaTest, ThePostcodeLabel) {
  Open();
  struct Case {
    const char16_t* postcode;
    const char16_t* label;
  };
  // An empty postcode keeps the label from the load; 99999, with an empty answer, empties it.
  const Case cases[] = {{u"50450", u"KUALA LUMPUR, KUALA LUMPUR"}, {u"", u"KUALA LUMPUR, KUALA LUMPUR"},
                        {u"99999", u""}};
  for (const Case& c : cases) {
    Enter(u"txtPostalCode", c.postcode);
    EXPECT_EQ(El(u"lblPostCodeDetails")->InnerText(), c.label) << ToUtf8(c.postcode);
  }
}

TEST_F(SysPaTest, BackReturnsToTheMenuWithTheTableChosen) {
  // The page is reached through the menu here, so Back can be checked to bring the menu back with
  // the option chosen before.
  ShowMenu();
  Click(u"optSystemParameter");
  Click(u"btnGo");
  fe.Settle();
  EXPECT_EQ(fe.CurrentPage(), u"CDMSysPa.htm");
  Command(u"cmdBackBttn");
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
  EXPECT_TRUE(El(u"optSystemParameter")->Checked());
}

}  // namespace
}  // namespace pelmar::codemaster::test
