// The entry state's reset, the Cover tab's save and restore, its field rules, and the screen's
// premium tab and action button, on the family's page files.
#include "pages/covernote/cover_note_record.h"
#include "pages/covernote/tests/covernote_testkit.h"

namespace pelmar::covernote::test {
namespace {

using modCoverNote::ResetEntryState;
using modCoverNote::RestorePageState;
using modCoverNote::SavePageState;

constexpr char16_t kAutoNumberInput[] = u"AG001\uFFFB0";

class EntryStateTest : public CoverNoteTest {
 protected:
  void Reset(const dom::DocumentPtr& page = nullptr) { ResetEntryState(cx(), *fe.MainWindow(), page); }
};

// ---- the reset ----

TEST_F(EntryStateTest, ResetGivesTheDefaultsOfANewEntryByAgentType) {
  struct Case {
    const char16_t* agentType;
    const char16_t* transactionType;
    bool typeLocked;
    bool issueDateReadOnly;
    const char16_t* stampDuty;
  };
  const Case cases[] = {
      {u"A", u"N", false, true, u"10"},  // agents issue new business with the default stamp duty
      {u"B", u"M", true, true, u"0"},    // a bank's master fleet pays none
      {u"R", u"N", false, false, u"10"},
      {u"D", u"N", false, false, u"10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.agentType));
    State().UserAgentType = c.agentType;
    Record().Name = u"OLD";
    Record().ServiceTaxPercentage = u"6";
    Reset();
    EXPECT_EQ(Record().TransactionType, c.transactionType);
    EXPECT_EQ(State().GridTransactionType, c.transactionType);
    EXPECT_EQ(State().TransactionTypeLocked, c.typeLocked);
    EXPECT_EQ(State().DateOfIssueReadOnly, c.issueDateReadOnly);
    EXPECT_EQ(Record().StampDuty, c.stampDuty);
    EXPECT_EQ(Record().ServiceTaxPercentage, u"0");
    EXPECT_EQ(Record().Name, u"");
    EXPECT_EQ(Record().InsuredType, u"P");
    EXPECT_EQ(Record().ClassCode, u"PC01");
    EXPECT_EQ(Record().MotorCoverCode, u"01");
    EXPECT_EQ(Record().DateOfIssue, u"14-Jun-2024");
    EXPECT_EQ(Record().TimeOfIssue, u"10:00:00 AM");
    EXPECT_EQ(Record().ExpiryDate, u"13-Jun-2025");
    // A private car whose cover carries named drivers starts with the insured as named driver.
    EXPECT_EQ(Record().NamedDriverNames, TextList{u"INSURED"});
    EXPECT_EQ(Record().ExtCodes, TextList{u""});
    EXPECT_EQ(State().UserInExtPrms, std::vector<bool>{false});
    EXPECT_EQ(State().AsRead.Name, u"");
    EXPECT_EQ(State().AsRead.TransactionType, c.transactionType);
  }
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(fe.Title(), u"Issue Cover Note");
}

TEST_F(EntryStateTest, ResetTakesThePagesTransactionTypeOnlyOnTheCoverTabWithoutADocument) {
  Reset();
  auto cover = LoadTab(u"COVCover");
  State().CoverPageBuilding = false;
  Choose(u"cboTransactionType", u"R");
  Reset(cover);
  EXPECT_EQ(Record().TransactionType, u"R");
  EXPECT_EQ(Record().StampDuty, u"10");

  Choose(u"cboTransactionType", u"I");
  Reset(cover);
  EXPECT_EQ(Record().TransactionType, u"I");
  EXPECT_EQ(Record().StampDuty, u"0");

  State().DocumentLoaded = true;  // a document read gives the default type
  Reset(cover);
  EXPECT_EQ(Record().TransactionType, u"N");
  EXPECT_FALSE(State().DocumentLoaded);

  State().CurrentPage = u"COVVeh";
  Reset(cover);
  EXPECT_EQ(Record().TransactionType, u"N");
}

// One rule wherever the new-registration placeholder is compared: without parameter 1031 no
// number, not even an empty one, is the placeholder.
TEST(PlaceholderNumber, MatchesOnlyAPlaceholderTheInstallationNames) {
  struct Case {
    const char16_t* placeholder;
    const char16_t* number;
    bool ignoreCase;
    bool matches;
  };
  const Case cases[] = {
      {u"NEWREG", u"NEWREG", true, true},  {u"NEWREG", u"newreg", true, true}, {u"NEWREG", u"newreg", false, false},
      {u"NEWREG", u"NEWREG", false, true}, {u"NEWREG", u"", true, false},      {u"", u"", true, false},
      {u"", u"", false, false},            {u"", u"WXY1234", true, false},
  };
  for (const Case& c : cases) {
    CoverNoteEntryState s;
    s.PlaceholderVehicleNumber = c.placeholder;
    EXPECT_EQ(IsPlaceholderNumber(s, c.number, c.ignoreCase), c.matches)
        << ToUtf8(c.placeholder) << " / " << ToUtf8(c.number) << " " << c.ignoreCase;
  }
}

TEST_F(EntryStateTest, TheResetCommandAsksForTheNextNumberByMode) {
  struct Case {
    const char16_t* mode;
    std::int32_t status;  // the operation's status: non-zero gives a number
    const char16_t* next;
    const char16_t* pending;
    bool asked;
    bool noNumberBox;
  };
  const Case cases[] = {
      {u"IssueCN", 1, u"A-000007", u"", true, false},
      {u"ReissueCN", 1, u"A-000007", u"A-000007", true, false},
      {u"IssueCN", 0, u"", u"", true, true},
      {u"ReadCN", 1, u"KEPT", u"KEPT", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.mode) + " " + std::to_string(c.status));
    server.calls.clear();
    ui->ClearTranscript();
    server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", kAutoNumberInput, c.status ? u"A-000007" : u"", c.status);
    State().EntryMode = c.mode;
    State().NextCoverNoteNumber = u"KEPT";
    State().PendingCoverNoteNumber = u"KEPT";
    Record().CoverNoteNumber = u"A-000001";
    State().UserResetInProgress = true;
    Reset();
    State().UserResetInProgress = false;
    EXPECT_EQ(Record().CoverNoteNumber, u"");
    EXPECT_EQ(State().NextCoverNoteNumber, c.next);
    EXPECT_EQ(State().PendingCoverNoteNumber, c.pending);
    bool asked = std::find(server.calls.begin(), server.calls.end(),
                           BStr(u"UlvoGIUWR.CoverNote.AutoNumber|") + kAutoNumberInput) != server.calls.end();
    EXPECT_EQ(asked, c.asked);
    if (c.noNumberBox) {
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Boxes()[0].text, u"No next cover note number available!");
      EXPECT_EQ(Boxes()[0].caption, u"Cover Note");
    } else {
      EXPECT_TRUE(Boxes().empty());
    }
    // The reset went on to its end.
    EXPECT_EQ(Record().ShortCal, u"P");
  }
  // Without the message component the missing number is not passed over in silence: 429, shown
  // by the reset, which stops there.
  ClassRegistry::Instance().Unregister(client::CLSID_Message);
  ui->ClearTranscript();
  server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", kAutoNumberInput, u"", 0);
  State().EntryMode = u"IssueCN";
  Record().ShortCal = u"S";
  State().UserResetInProgress = true;
  Reset();
  State().UserResetInProgress = false;
  ClassRegistry::Instance().Register(client::MessageClass());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find(u"429"), BStr::npos) << ToUtf8(Boxes()[0].text);
  EXPECT_EQ(Record().ShortCal, u"S");

  // Outside the reset command the number stays and nobody is asked.
  server.calls.clear();
  Record().CoverNoteNumber = u"A-000001";
  Reset();
  EXPECT_EQ(Record().CoverNoteNumber, u"A-000001");
  EXPECT_TRUE(server.calls.empty() || server.calls.back().find(u"AutoNumber") == BStr::npos);
}

TEST_F(EntryStateTest, AResetThatFailsStopsAtItsStepAndShowsTheError) {
  State().PrivateClassList.clear();
  Record().Mortgagee = u"BANK";
  Reset();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, u"mytest");
  EXPECT_EQ(Boxes()[0].style & 0xF0, ui::MB_ICONSTOP);
  EXPECT_EQ(Boxes()[0].text.substr(0, 1), u"9");
  EXPECT_EQ(Record().Name, u"");        // before the failing step
  EXPECT_EQ(Record().Mortgagee, u"BANK");  // after it
}

TEST_F(EntryStateTest, AnEffectiveDateOf29FebruaryEndsOn28February) {
  server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"29-Feb-2024 09:00:00 AM");
  Reset();
  EXPECT_EQ(Record().EffectiveDate, u"29-Feb-2024");
  EXPECT_EQ(Record().ExpiryDate, u"28-Feb-2025");
}

// ---- the Cover tab's save and restore ----

// A person's consent answered on the Cover tab survives a visit to another tab (the Cover load
// runs the type's rules before it shows the consent again) and goes into the write record's field
// 190; a change of the transaction type asks again.
TEST_F(EntryStateTest, TheConsentAnsweredSurvivesAnotherTabAndATypeChangeEmptiesIt) {
  server.Answer(u"Cavrel.Find.GetScopeOfCover", u"01", u"", 0);
  Reset();
  auto cover = LoadTab(u"COVCover");
  Click(u"optPersonalType");
  ASSERT_TRUE(State().PDPAApplicable);  // new business is asked (1158)
  Click(u"optPDPANo");
  ASSERT_TRUE(SavePageState(cx(), u"COVCover", cover));
  EXPECT_EQ(Record().PDPAConsent, u"N");
  LoadTab(u"COVVeh");
  LoadTab(u"COVCover");
  EXPECT_TRUE(El(u"optPDPANo")->Checked());
  EXPECT_FALSE(El(u"optPDPAYes")->Checked());
  EXPECT_EQ(Record().PDPAConsent, u"N");
  EXPECT_EQ(coverwrite::BuildPDPAField(cx()), u"\uFFFEN");  // the section of field 190
  // Renewal is asked too, but a new type is a new question.
  Choose(u"cboTransactionType", u"R");
  EXPECT_TRUE(State().PDPAApplicable);
  EXPECT_FALSE(El(u"optPDPANo")->Checked() || El(u"optPDPAYes")->Checked());
  EXPECT_EQ(Record().PDPAConsent, u"");
  EXPECT_EQ(coverwrite::BuildPDPAField(cx()), u"\uFFFE");
}


TEST_F(EntryStateTest, ACoverSaveAndRestoreKeepsTheInsuredAsTyped) {
  server.Answer(u"Cavrel.Find.GetScopeOfCover", u"01", u"", 0);
  Reset();
  auto cover = LoadTab(u"COVCover");
  Enter(u"txtName", u"tan ah kow");
  Enter(u"txtAddress", u" 12 jalan satu ");
  Enter(u"txtAddress2", u"");
  Enter(u"txtAddress3", u"taman dua");
  Enter(u"txtNRIC", u"800111-01-1123");
  El(u"cboState")->SetStyle(u"visibility", u"");  // shown as when the postcode leaves the state open
  Choose(u"cboState", u"10");
  Click(u"optCompanyType");  // the company's layout empties the identity numbers
  Click(u"optFTZNo");
  Click(u"optPDPAYes");
  Click(u"optPDPANo");  // locked at "Yes" for a company
  State().PhonePrefixList = {u"032\uFFFEKUALA LUMPUR"};
  Enter(u"txtBizTel", u"03-2345-6789");
  ASSERT_TRUE(SavePageState(cx(), u"COVCover", cover));
  EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts().empty() ? BStr() : BoxTexts()[0]);
  EXPECT_EQ(Record().Name, u"TAN AH KOW");
  EXPECT_EQ(Record().Address, u"12 JALAN SATU\r\nTAMAN DUA");
  EXPECT_EQ(Record().BizTel, u"0323456789");
  EXPECT_EQ(Record().StateDescription, u"SELANGOR");
  EXPECT_EQ(Record().InsuredType, u"C");
  EXPECT_EQ(Record().Gender, u"");
  EXPECT_EQ(Record().ServiceTaxPercentage, u"6");  // a company outside a free trade zone
  EXPECT_EQ(Record().ScopeOfCover, 0);
  EXPECT_FALSE(State().HasNRIC);
  EXPECT_EQ(State().Client.Name, u"TAN AH KOW");
  EXPECT_EQ(State().Client.BizTel, u"0323456789");
  EXPECT_EQ(Record().PDPAConsent, u"Y");  // asked for new business (1158); a company consents

  // The page comes back from the state.
  auto again = LoadTab(u"COVCover");
  EXPECT_EQ(Value(u"txtName"), u"TAN AH KOW");
  EXPECT_EQ(Value(u"txtAddress"), u"12 JALAN SATU");
  EXPECT_EQ(Value(u"txtAddress2"), u"TAMAN DUA");
  EXPECT_EQ(Value(u"txtAddress3"), u"");
  EXPECT_EQ(Value(u"txtBizTel"), u"0323456789");
  EXPECT_EQ(Value(u"txtDateOfIssue"), u"14-Jun-2024");
  EXPECT_EQ(Value(u"cboState"), u"10");
  EXPECT_TRUE(El(u"optFTZNo")->Checked());
  EXPECT_TRUE(El(u"chkArmyIC")->Checked());  // a company's layout
  // A company insured always consents: the load ticks and locks "Yes".
  EXPECT_TRUE(El(u"optPDPAYes")->Checked());
  EXPECT_TRUE(El(u"optPDPAYes")->Disabled());
  EXPECT_EQ(Record().PDPAConsent, u"Y");

  // A company in a free trade zone pays no service tax; a person leaves the rate alone.
  Click(u"optFTZYes");
  ASSERT_TRUE(SavePageState(cx(), u"COVCover", again));
  EXPECT_EQ(Record().FTZ, u"1");
  EXPECT_EQ(Record().ServiceTaxPercentage, u"0");
  Click(u"optPersonalType");
  Record().ServiceTaxPercentage = u"5";
  ASSERT_TRUE(SavePageState(cx(), u"COVCover", again));
  EXPECT_EQ(Record().FTZ, u"0");
  EXPECT_EQ(Record().ServiceTaxPercentage, u"5");
}

TEST_F(EntryStateTest, AnAddressOfFiveLinesKeepsEveryLineAtEachSave) {
  // Five stored lines: the fifth joins the fourth box, and the joined box is longer than a line may
  // be; the lines as stored are each short enough.
  const BStr stored = u"No 12, Jalan Sultan Ismail\r\nTaman Maju Jaya\r\nBandar Baru\nWisma Perdana Tower\r\nKUALA LUMPUR";
  Reset();
  Record().Address = stored;
  auto cover = LoadTab(u"COVCover");
  EXPECT_EQ(Value(u"txtAddress"), u"No 12, Jalan Sultan Ismail");
  EXPECT_EQ(Value(u"txtAddress3"), u"Bandar Baru");
  EXPECT_EQ(Value(u"txtAddress4"), u"Wisma Perdana Tower KUALA LUMPUR");

  // Saved and shown again: every line, none merged, trimmed, in upper case.
  const BStr written = u"NO 12, JALAN SULTAN ISMAIL\r\nTAMAN MAJU JAYA\r\nBANDAR BARU\r\nWISMA PERDANA TOWER\r\nKUALA LUMPUR";
  ASSERT_TRUE(SavePageState(cx(), u"COVCover", cover));
  EXPECT_EQ(Record().Address, written);
  cover = LoadTab(u"COVCover");
  ASSERT_TRUE(SavePageState(cx(), u"COVCover", cover));
  EXPECT_EQ(Record().Address, written);

  // One box changed: that line takes the page's form, the lines of the boxes left as shown stay.
  Enter(u"txtAddress2", u" taman baru ");
  ASSERT_TRUE(SavePageState(cx(), u"COVCover", cover));
  EXPECT_EQ(Record().Address,
            u"NO 12, JALAN SULTAN ISMAIL\r\nTAMAN BARU\r\nBANDAR BARU\r\nWISMA PERDANA TOWER\r\nKUALA LUMPUR");

  // An empty address empties the boxes; four lines fill them one a line.
  Record().Address = u"";
  cover = LoadTab(u"COVCover");
  for (auto id : {u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4"}) EXPECT_EQ(Value(id), u"");
  Record().Address = u"A\nB\r\nC\r\nD";
  cover = LoadTab(u"COVCover");
  EXPECT_EQ(Value(u"txtAddress4"), u"D");
}

TEST_F(EntryStateTest, AgentsOfTypeMKeepTheAgentCodeInTheDocumentNumber) {
  State().UserAgentType = u"M";
  Reset();
  Record().DocumentNumber = u"AG777?P-2024-0001";
  LoadTab(u"COVCover");
  EXPECT_EQ(Value(u"txtAgentCode"), u"AG777");
  EXPECT_EQ(Value(u"txtDocumentNumber"), u"P-2024-0001");
  EXPECT_EQ(Record().AgentCode, u"AG777");

  Record().DocumentNumber = u"P-2024-0002";
  LoadTab(u"COVCover");
  EXPECT_EQ(Value(u"txtDocumentNumber"), u"P-2024-0002");

  // The save keeps the joined number: these agents do not type it.
  server.Answer(u"Cavrel.Find.GetScopeOfCover", u"01", u"", 0);
  Record().DocumentNumber = u"AG777?P-2024-0001";
  El(u"txtDocumentNumber")->SetValue(u"X");
  ASSERT_TRUE(SavePageState(cx(), u"COVCover", Tab()));
  EXPECT_EQ(Record().DocumentNumber, u"AG777?P-2024-0001");
}

TEST_F(EntryStateTest, AnInvalidNewICNumberRestoresAsAnArmyNumber) {
  Reset();
  Record().NRIC = u"T1234567";
  Record().OldNRIC = u"A1234567";
  LoadTab(u"COVCover");
  EXPECT_TRUE(El(u"chkArmyIC")->Checked());
  EXPECT_EQ(Value(u"txtOldNRIC"), u"-");
  EXPECT_TRUE(El(u"txtOldNRIC")->ReadOnly());
  EXPECT_EQ(Record().OldNRIC, u"-");
  EXPECT_TRUE(BoxTexts().empty());  // checked without a message
}

TEST_F(EntryStateTest, TheScopeOfCoverTakesOnlyZeroOrOneAndKeepsThePreviousScopeOtherwise) {
  Reset();
  auto cover = LoadTab(u"COVCover");
  server.Answer(u"Cavrel.Find.GetScopeOfCover", u"01", u"", 1);
  ASSERT_TRUE(SavePageState(cx(), u"COVCover", cover));
  EXPECT_EQ(Record().ScopeOfCover, 1);

  Choose(u"cboMotorCoverCode", u"02");  // not answered: the transport fails with 97
  ASSERT_TRUE(SavePageState(cx(), u"COVCover", cover));
  EXPECT_EQ(Record().ScopeOfCover, 1);
  EXPECT_EQ(Record().MotorCoverCode, u"02");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find(u"97"), BStr::npos);
}

TEST_F(EntryStateTest, AFailingSaveIsShownAndTellsTheCaller) {
  EXPECT_TRUE(SavePageState(cx(), u"COVUnknown", nullptr) == true);  // no routine: "nothing" only
  ASSERT_EQ(BoxTexts(), std::vector<BStr>{u"nothing"});
  ui->ClearTranscript();

  EXPECT_FALSE(SavePageState(cx(), u"COVCover", nullptr));
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].text, u"nothing");
  EXPECT_EQ(Boxes()[1].caption, u"mytest");
  EXPECT_EQ(Boxes()[1].style & 0xF0, ui::MB_ICONSTOP);
  EXPECT_NE(Boxes()[1].text.find(u"424"), BStr::npos);
}

// ---- the Cover tab's rules by transaction type ----

TEST_F(EntryStateTest, TheCoverTabRulesFollowTheTransactionType) {
  struct Case {
    const char16_t* type;
    const char16_t* documentLabel;
    const char16_t* labelClass;
    const char16_t* licenceLabel;
    int licenceLength;
    bool classLocked;
    bool searchShown;
    bool vehicleDash;
    bool documentReadOnly;
    bool oldPolicyReadOnly;
    bool pdpa;
  };
  const Case cases[] = {
      {u"N", u"Proposal/ Policy No.:", u"clsLabel", u"License No./ Date:", 42, false, true, false, false, false, true},
      {u"B", u"Proposal/ Policy No.:", u"clsLabel", u"License No./ Date:", 42, false, true, false, false, false, false},
      {u"R", u"Veh/ Renew Policy No.:", u"clsMandatoryLabel", u"License No./ Years of Driving:", 2, true, true, false,
       false, false, true},
      {u"E", u"Vehicle/ Policy No.", u"clsMandatoryLabel", u"License No./ Years of Driving:", 2, true, true, false,
       false, false, false},
      {u"T", u"Vehicle / Policy No.", u"clsMandatoryLabel", u"License No./ Years of Driving:", 2, true, true, false,
       false, false, false},
      {u"D", u"Vehicle/ Policy No.", u"clsMandatoryLabel", u"License No./ Years of Driving:", 2, true, true, false,
       false, false, false},
      {u"P", u"Prime Mover Policy No.:", u"clsMandatoryLabel", u"License No./ Date:", 42, true, false, true, false,
       false, false},
      {u"M", u"Master Policy No.:", u"clsMandatoryLabel", u"License No./ Years of Driving:", 2, false, true, false,
       false, false, false},
      {u"S", u"Proposal/ Policy No.:", u"clsLabel", u"License No./ Date:", 42, false, true, false, true, true, false},
      {u"F", u"Cover Note No.:", u"clsMandatoryLabel", u"License No./ Date:", 42, false, true, false, false, true,
       false},
      {u"I", u"Master Policy No.:", u"clsMandatoryLabel", u"License No./ Date:", 42, false, false, false, false, false,
       false},
      // "O" has no document to read or search: the type's change hides both buttons.
      {u"O", u"Reference Number:", u"clsLabel", u"License No./ Years of Driving:", 2, false, false, false, false, false,
       false},
  };
  Reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type));
    auto cover = LoadTab(u"COVCover");  // a fresh page for each type
    // "P" and "O" come with a document read; the list offers the others.
    if (BStr(c.type) == u"P" || BStr(c.type) == u"O")
      El(u"cboTransactionType")->SetInnerHTML(El(u"cboTransactionType")->InnerHTML() + u"<option value=" + c.type +
                                              u">" + c.type + u"</option>");
    Click(u"optPDPAYes");
    Record().PDPAConsent = u"Y";
    Choose(u"cboTransactionType", c.type);
    modCoverNote::ApplyCoverTabRules(cx(), cover);
    EXPECT_EQ(El(u"lblDocumentNumber")->InnerText(), c.documentLabel);
    EXPECT_EQ(El(u"lblDocumentNumber")->ClassName(), c.labelClass);
    EXPECT_EQ(El(u"lblLicense")->InnerText(), c.licenceLabel);
    EXPECT_EQ(El(u"txtLicenseDate")->MaxLength(), c.licenceLength);
    EXPECT_EQ(El(u"cboClassCode")->Disabled(), c.classLocked);
    EXPECT_EQ(El(u"cmdReadDocNo")->GetStyle().Visibility() != u"hidden", c.searchShown);
    EXPECT_EQ(El(u"cmdSearchDocNo")->GetStyle().Visibility() != u"hidden", c.searchShown);
    EXPECT_EQ(Value(u"txtVehicleNumber") == u"-" && El(u"txtVehicleNumber")->ReadOnly(), c.vehicleDash);
    EXPECT_EQ(El(u"txtDocumentNumber")->ReadOnly(), c.documentReadOnly);
    EXPECT_EQ(El(u"txtOldPolicy")->ReadOnly(), c.oldPolicyReadOnly);
    EXPECT_EQ(State().PDPAApplicable, c.pdpa);
    EXPECT_EQ(El(u"lblPDPA")->GetStyle().Visibility(), c.pdpa ? u"visible" : u"hidden");
    EXPECT_FALSE(El(u"optPDPAYes")->Checked());
    EXPECT_EQ(Record().PDPAConsent, u"");
    EXPECT_TRUE(State().IssueDateLocked);  // agent type "A"
    EXPECT_TRUE(El(u"txtTrailerNumber")->ReadOnly());  // a private car has no trailer
  }
}

TEST_F(EntryStateTest, AnUnknownTransactionTypeChangesOnlyTheLockAndThePDPARule) {
  State().UserAgentType = u"R";
  Reset();
  auto cover = LoadTab(u"COVCover");
  El(u"lblDocumentNumber")->SetInnerText(u"as loaded");
  El(u"cboTransactionType")->SetValue(u"");
  State().IssueDateLocked = true;
  modCoverNote::ApplyCoverTabRules(cx(), cover);
  EXPECT_EQ(El(u"lblDocumentNumber")->InnerText(), u"as loaded");
  EXPECT_FALSE(State().IssueDateLocked);
  EXPECT_FALSE(State().PDPAApplicable);
}

TEST_F(EntryStateTest, AnExtensionReadFromAPolicyRestoresTheSixMonthsAfterIt) {
  Reset();
  State().AsRead.ExpiryDate = u"31-Aug-2023";
  State().DocumentIsPolicyRead = true;
  Record().TransactionType = u"E";
  auto cover = LoadTab(u"COVCover");
  modCoverNote::RestorePageState(cx(), u"COVCover", cover);  // after the read, not while loading
  EXPECT_EQ(Value(u"txtEffectiveDate"), u"01-Sep-2023");
  EXPECT_EQ(Value(u"txtExpiryDate"), u"29-Feb-2024");
  State().AsRead.ExpiryDate = u"31-Aug-2024";
  modCoverNote::RestorePageState(cx(), u"COVCover", cover);
  EXPECT_EQ(Value(u"txtExpiryDate"), u"28-Feb-2025");
}

TEST_F(EntryStateTest, GSTAnswersOfAKnownClientAreLocked) {
  Reset();
  Record().GSTRegistered = u"1";
  Record().GSTRegNo = u"GST-001";
  Record().ClientCode = u"C0001";
  Record().GSTTaxInv = u"INV-9";
  LoadTab(u"COVCover");
  EXPECT_TRUE(El(u"optGSTRegisteredYes")->Checked());
  EXPECT_TRUE(El(u"optGSTRegisteredYes")->Disabled());
  EXPECT_TRUE(El(u"txtGSTRegNo")->Disabled());
  EXPECT_EQ(El(u"txtGSTTaxInv")->GetStyle().Visibility(), u"visible");
  EXPECT_EQ(Value(u"txtGSTTaxInv"), u"INV-9");
  EXPECT_EQ(El(u"txtGSTDbCr")->GetStyle().Visibility(), u"hidden");

  // Without a client code the answers stay open; a "No" closes the number only.
  Record().ClientCode.clear();
  Record().GSTRegistered = u"0";
  LoadTab(u"COVCover");
  EXPECT_FALSE(El(u"optGSTRegisteredNo")->Disabled());
  EXPECT_TRUE(El(u"optGSTRegisteredNo")->Checked());
}

TEST_F(EntryStateTest, AReissueShowsBothNumbersAndOpensTheOldOne) {
  State().EntryMode = u"ReissueCN";
  Reset();
  Record().CoverNoteNumber = u"A-000100";
  State().NextCoverNoteNumber = u"A-000200";
  auto cover = LoadTab(u"COVCover");
  EXPECT_EQ(Value(u"txtCoverNoteNumber1"), u"A-000100");
  EXPECT_EQ(Value(u"txtCoverNoteNumber"), u"A-000200");
  El(u"txtCoverNoteNumber1")->SetReadOnly(true);
  modCoverNote::PrepareTabForReissue(cx(), u"COVCover", cover);
  EXPECT_TRUE(El(u"cboTransactionType")->Options().empty());
  EXPECT_FALSE(El(u"txtCoverNoteNumber1")->ReadOnly());
  // An issue shows the next number until a cover note was read.
  State().EntryMode = u"IssueCN";
  LoadTab(u"COVCover");
  EXPECT_EQ(Value(u"txtCoverNoteNumber"), u"A-000200");
  State().DocumentIsCoverNote = true;
  LoadTab(u"COVCover");
  EXPECT_EQ(Value(u"txtCoverNoteNumber"), u"A-000100");
}

TEST_F(EntryStateTest, OccupationFlagsAndIdentityNumberForms) {
  State().OccupationList = {u"01\uFFFECLERK\uFFFE0\uFFFE1", u"02\uFFFETEACHER\uFFFE\uFFFEFalse"};
  struct Case {
    const char16_t* occupation;
    bool first, second;
  };
  for (const Case& c : {Case{u"01", false, true}, Case{u"02", true, false}, Case{u"99", false, false}}) {
    Record().InsOcc = c.occupation;
    bool first = true, second = true;
    modCoverNote::GetOccupationFactors(cx(), first, second);
    EXPECT_EQ(first, c.first) << ToUtf8(c.occupation);
    EXPECT_EQ(second, c.second) << ToUtf8(c.occupation);
  }
  EXPECT_TRUE(modCoverNote::IsNewNRIC(u" 800111-01-1123 "));
  EXPECT_TRUE(modCoverNote::IsNewNRIC(u"800111011123"));
  EXPECT_FALSE(modCoverNote::IsNewNRIC(u"80011101112"));
  EXPECT_FALSE(modCoverNote::IsNewNRIC(u"800111/01/1123"));
  EXPECT_TRUE(modCoverNote::IsOldNRIC(u"A1234567"));
  EXPECT_FALSE(modCoverNote::IsOldNRIC(u"A12345678"));
  EXPECT_FALSE(modCoverNote::IsOldNRIC(u"NA"));
  EXPECT_FALSE(modCoverNote::IsOldNRIC(u"-"));
}

TEST_F(EntryStateTest, TheCoverDecidesTheSumsInsured) {
  Reset();
  auto cover = LoadTab(u"COVCover");
  Record().VehicleSumInsured = u"50000";
  Record().TrailerSumInsured = u"8000";
  El(u"txtTrailerNumber")->SetValue(u"TR 1");  // read-only for a private car: set as a read would
  modCoverNote::UpdateTotalSumInsured(cx(), cover);
  EXPECT_EQ(Record().TotalSumInsured, u"58,000.00");
  El(u"txtTrailerNumber")->SetValue(u"");
  modCoverNote::UpdateTotalSumInsured(cx(), cover);
  EXPECT_EQ(Record().TrailerSumInsured, u"0");
  EXPECT_EQ(Record().TotalSumInsured, u"50,000.00");
  Choose(u"cboMotorCoverCode", u"03");  // the third-party cover of system parameter 1001
  modCoverNote::UpdateTotalSumInsured(cx(), cover);
  EXPECT_EQ(Record().VehicleSumInsured, u"0");
  EXPECT_EQ(Record().TotalSumInsured, u"0.00");
}

// ---- two screens ----

TEST_F(EntryStateTest, TwoScreensInOneProcessKeepTwoEntryStates) {
  frontend::FrontEnd second;
  second.AddPageFamily(u"covernote");
  auto other = ShowScreen(second);
  ASSERT_TRUE(other);
  EXPECT_NE(other.get(), &cx());
  StartComponent(*other);
  server.Answer(u"Cavrel.Find.GetScopeOfCover", u"01", u"", 0);
  Reset();
  ResetEntryState(*other, *second.MainWindow(), nullptr);

  LoadTab(u"COVCover");
  Enter(u"txtName", u"first insured");
  second.MainWindow()->ExecScript(u"TabFocus('COVCover')");
  second.Settle();
  dom::user::Enter(second.TabDocument()->GetElementById(u"txtName"), u"second insured");
  ASSERT_TRUE(SavePageState(cx(), u"COVCover", Tab()));
  ASSERT_TRUE(SavePageState(*other, u"COVCover", second.TabDocument()));
  EXPECT_EQ(Record().Name, u"FIRST INSURED");
  EXPECT_EQ(other->Entry().Record.Name, u"SECOND INSURED");
  // Each tab page found its own screen's component.
  EXPECT_EQ(cx().LoadedPage(), Tab());
  EXPECT_EQ(other->LoadedPage(), second.TabDocument());
  EXPECT_EQ(State().CurrentPage, u"COVCover");
}

// ---- the screen's premium tab and action button ----

TEST_F(EntryStateTest, ThePremiumTabAndTheActionButtonOfTheScreen) {
  fe.ClearTranscript();
  auto& window = *fe.MainWindow();
  State().CurrentPage = u"COVCover";
  modCoverNote::SelectPremiumTab(cx(), u"COVNPrem", window);
  EXPECT_EQ(State().PremiumTab, u"COVNPrem");
  EXPECT_EQ(fe.Scripts(), (std::vector<std::u16string>{u"ShowTabButton('COVPrem', false)",
                                                        u"ShowTabButton('COVOPrem', false)",
                                                        u"ShowTabButton('COVNPrem', true)"}));
  fe.ClearTranscript();
  State().CurrentPage = u"COVPrem";
  modCoverNote::SelectPremiumTab(cx(), u"COVPrem", window);  // the page shown: nothing at all
  EXPECT_EQ(State().PremiumTab, u"COVNPrem");
  EXPECT_TRUE(fe.Scripts().empty());

  State().ActionButton = u"cmdPrint";
  State().EntryMode = u"ReadCN";
  modCoverNote::SelectActionButton(cx(), u"cmdSave", window);  // reading keeps the print button
  EXPECT_EQ(fe.Scripts(), (std::vector<std::u16string>{u"ShowCmdButton('cmdSave', true)",
                                                        u"EnableCmdButton('cmdSave', true)"}));
  fe.ClearTranscript();
  State().UserAgentType = u"H";
  modCoverNote::SelectActionButton(cx(), u"cmdReprint", window);
  EXPECT_EQ(fe.Scripts(), (std::vector<std::u16string>{u"ShowCmdButton('cmdReprint', true)",
                                                        u"ShowCmdButton('cmdSave', false)",
                                                        u"EnableCmdButton('cmdReprint', false)"}));
  EXPECT_EQ(State().ActionButton, u"cmdReprint");
}

}  // namespace
}  // namespace pelmar::covernote::test
