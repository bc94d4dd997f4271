// The Cover tab: its build by mode, its load (numbering, pending commands, hand-overs and the
// rules by user, PDPA and GST), the transaction-type change and the class, cover, state,
// occupation and check-box handlers.
#include "pages/covernote/tests/screen_fixture.h"

namespace pelmar::covernote::test {
namespace {

// Fixture for the Cover tab. Each test starts on a screen opened in IssueCN. The helpers reload
// the tab, read a box's visibility or the focused box, and add a transaction type the list lacks.
class CoverTabTest : public CoverNoteScreenTest {
 protected:
  void SetUp() override {
    // The base fixture's setup runs first. Clear follows OpenIn, so anything the open logs is not
    // seen by the tests.
    CoverNoteScreenTest::SetUp();
    OpenIn(u"IssueCN");
    Clear();
  }
  // The Cover tab loaded again from the entry.
  void Reload() {
    // Runs the tab's load again over the same state and record. Values a test puts into State() or
    // Record() take effect only at this load.
    LoadTab(u"COVCover");
  }
  // Returns the raw style value. Tests treat anything other than "hidden" as shown, and an empty
  // value counts as shown.
  BStr Visibility(BStrView id) { return El(id)->GetStyle().Visibility(); }
  // Returns an empty string when no element has the focus, which is what the failing pending
  // command expects.
  BStr Focused() {
    auto e = Tab()->ActiveElement();
    return e ? e->Id() : BStr();
  }
  // "P" and "O" come with documents; the list offers the other ten.
  void OfferType(const BStr& type) {
    // Returns early when the value is already listed, so calling it with any of the ten built
    // types changes nothing.
    for (const auto& option : El(u"cboTransactionType")->Options())
      if (option->Value() == type) return;
    // Appends a single option whose value and text are both the type letter.
    El(u"cboTransactionType")->SetInnerHTML(El(u"cboTransactionType")->InnerHTML() + u"<option value=" + type + u">" +
                                            type + u"</option>");
  }
};

// ---- build ----

TEST_F(CoverTabTest, TheBuildShowsTheReadAndSearchButtonsByMode) {
  // Pairs a mode with the boxes and buttons whose shown state is checked right after the page is
  // built.
  struct Case {
    const char16_t* mode;
    std::vector<std::pair<const char16_t*, bool>> shown;
  };
  const Case cases[] = {
      {u"ReadCN",
       {{u"cmdReadCNoteNo1", true}, {u"cmdReadCNoteNo", false}, {u"lblCoverNoteNumber1", false},
        {u"txtCoverNoteNumber1", false}, {u"cmdReadDocNo", false}, {u"cmdSearchDocNo", false},
        {u"cmdReadClientCode", false}, {u"cmdSearchClientCode", false}, {u"cmdSelectMortgagee", true}}},
      {u"IssueCN",
       {{u"cmdReadCNoteNo1", false}, {u"cmdReadCNoteNo", false}, {u"lblCoverNoteNumber1", false},
        {u"txtCoverNoteNumber1", false}, {u"cmdReadDocNo", true}, {u"cmdSearchDocNo", true},
        {u"cmdReadClientCode", true}, {u"cmdSearchClientCode", true}, {u"cmdSelectMortgagee", true}}},
      {u"ReissueCN",
       {{u"cmdReadCNoteNo1", false}, {u"cmdReadCNoteNo", true}, {u"lblCoverNoteNumber1", true},
        {u"txtCoverNoteNumber1", true}, {u"cmdReadDocNo", false}, {u"cmdSearchDocNo", false},
        {u"cmdReadClientCode", true}, {u"cmdSearchClientCode", true}, {u"cmdSelectMortgagee", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.mode));
    // Cleared before each open so the build of this mode leaves exactly one visibility snapshot;
    // the size check below depends on it.
    log.builtVisibility.clear();
    OpenIn(c.mode);
    ASSERT_EQ(log.builtVisibility.size(), 1u);
    const auto& built = log.builtVisibility[0];
    // Only "hidden" counts as not shown, so an empty or "visible" style both count as shown.
    for (const auto& [id, shown] : c.shown) EXPECT_EQ(built.at(id) != u"hidden", shown) << ToUtf8(id);
    // These three start hidden in every mode, whatever the mode shows otherwise.
    for (auto id : {u"txtTown", u"cboState", u"lblGSTTaxInv"}) EXPECT_EQ(built.at(id), u"hidden") << ToUtf8(id);
    // Only ReadCN labels the number as the note's own; the issuing modes label it as the next free
    // number.
    EXPECT_EQ(El(u"lblCoverNoteNumber")->InnerText(),
              BStr(c.mode) == u"ReadCN" ? u"Cover Note No.:" : u"Next Avail CN No:");
  }
}

TEST_F(CoverTabTest, TheBuildFillsTheListsAndTheFormatsOfTheBoxes) {
  std::vector<BStr> types;
  for (const auto& o : El(u"cboTransactionType")->Options()) types.push_back(o->Value() + u" " + o->InnerText());
  // Ten types, in list order. "P" and "O" are absent, which is why the type-change test adds them
  // through OfferType.
  EXPECT_EQ(types, (std::vector<BStr>{u"N NEW", u"B NEW INSURED (EXISTING VEHICLE)", u"R RENEWAL", u"T TRANSFER",
                                      u"E EXTENSION", u"D ENDORSEMENT", u"S ROAD TAX PURPOSES",
                                      u"F TRANSFER OF ROAD TAX PURPOSES", u"M MASTER/FLEET (ROAD TAX)",
                                      u"I MASTER/FLEET(INCLUSION)"}));
  // Renders each option as value=text, so an empty first option shows as "=".
  auto options = [this](BStrView id) {
    std::vector<BStr> values;
    for (const auto& o : El(id)->Options()) values.push_back(o->Value() + u"=" + o->InnerText());
    return values;
  };
  EXPECT_EQ(options(u"cboVehGar"), (std::vector<BStr>{u"03=Within Residence", u"02=Outside Residence",
                                                      u"11=Parking Lot (Open)", u"12=Parking Lot (Covered)",
                                                      u"01=Public Parking"}));
  EXPECT_EQ(options(u"cboMaritalStat"), (std::vector<BStr>{u"S=Single", u"M=Married", u"D=Divorced"}));
  EXPECT_EQ(options(u"cboGender"), (std::vector<BStr>{u"M=MALE", u"F=FEMALE"}));
  // The leading "=" is a blank first choice, so an occupation can be left unchosen.
  EXPECT_EQ(options(u"cboInsOcc"), (std::vector<BStr>{u"=", u"01=CLERK", u"02=TEACHER", u"03=TRADER"}));
  // Only the count of cover codes is fixed by the build.
  EXPECT_EQ(options(u"cboMotorCoverCode").size(), 3u);
  EXPECT_EQ(options(u"cboRiskLoc"), (std::vector<BStr>{u"=", u"01=URBAN", u"02=RURAL"}));
  EXPECT_EQ(El(u"txtName")->MaxLength(), 50);
  EXPECT_EQ(El(u"txtEmail")->MaxLength(), 45);
  EXPECT_EQ(El(u"txtEmpName")->GetStyle().Get(u"textTransform"), u"uppercase");
  EXPECT_EQ(El(u"txtBizTel")->BehaviorUrls(),
            (std::vector<std::u16string>{u"Behaviors/EntryNumber.htc", u"Behaviors/EntrySpace.htc"}));
  EXPECT_EQ(El(u"txtNRIC")->BehaviorUrls(), std::vector<std::u16string>{u"Behaviors/NRIC.htc"});
}

// In ReissueCN the list stays empty and disabled until a note is marked as read. Then a reload
// fills the ten types and opens the list.
TEST_F(CoverTabTest, InReissueTheTransactionTypesWaitForTheNoteToBeReissued) {
  OpenIn(u"ReissueCN");
  EXPECT_TRUE(El(u"cboTransactionType")->Disabled());
  EXPECT_TRUE(El(u"cboTransactionType")->Options().empty());
  // Both the read number and the read flag are set, as a completed read would leave them.
  State().ReissueReadValue1 = u"A-000100";
  State().IsReissueNoteRead = true;
  Reload();
  EXPECT_FALSE(El(u"cboTransactionType")->Disabled());
  EXPECT_EQ(El(u"cboTransactionType")->Options().size(), 10u);
  // The number of the note read stays locked; the load puts the cursor in no locked box.
  EXPECT_TRUE(El(u"txtCoverNoteNumber1")->Disabled());
  EXPECT_TRUE(BoxTexts().empty());
  // Why it stays locked when the tab is shown again: the box takes a number typed into it as the
  // number of the note reissued, without reading that note, so an open box would let the note read
  // replace another note with its data.
  Record().CoverNoteNumber = u"A-000100";
  // The record holds a note already read, so the blur below can show whether typing triggers a
  // read.
  Record().Name = u"READ FOR REISSUE";
  El(u"txtCoverNoteNumber1")->SetDisabled(false);
  dom::user::Focus(El(u"txtCoverNoteNumber1"));
  // Typed in lower case. The blur stores it upper-cased, A-000999, while the name from the read
  // note stays, so no read happened.
  El(u"txtCoverNoteNumber1")->SetValue(u"a-000999");
  dom::user::Blur(Tab());
  EXPECT_EQ(Record().CoverNoteNumber, u"A-000999");
  EXPECT_EQ(Record().Name, u"READ FOR REISSUE");
  // While IsReissueNoteRead stays true, each load locks the box again.
  Reload();
  EXPECT_TRUE(El(u"txtCoverNoteNumber1")->Disabled());
  // With the flag cleared, the load opens the box and puts the cursor there.
  State().IsReissueNoteRead = false;
  Reload();
  EXPECT_EQ(Focused(), u"txtCoverNoteNumber1");
}

// ---- load ----

TEST_F(CoverTabTest, ThePendingCommandRunsOnceAtTheNextLoad) {
  // A pending command is a ";"-separated list: the tab name, the command, then its arguments. The
  // expected calls, the focused box and whether an error box appears are checked per case.
  struct Case {
    const char16_t* command;
    std::vector<BStr> calls;
    const char16_t* focused;
    bool error;
  };
  const Case cases[] = {
      {u"COVCover;ReadCoverNote;A-000100", {u"read cover note A-000100"}, u"txtCoverNoteNumber", false},
      {u"COVCover;FocusDateOfIssue", {}, u"txtDateOfIssue", false},  // kept to the end of the load
      {u"COVCover;ReadDocumentFromEnquiryScreen;R;P-1;WXY1;True", {u"read document P-1 as R, forced"},
       u"txtCoverNoteNumber", false},
      {u"COVCover;ReadDocumentFromEnquiryScreen;N;A-000100;WXY1;True", {u"read cover note A-000100"},
       u"txtCoverNoteNumber", false},
      {u"COVCover;ReadDocumentFromProposalScreen;;PR-1;;", {u"read document PR-1 as N"}, u"txtCoverNoteNumber", false},
      {u"COVPrem;FocusVehicleSumInsured;Invalid", {}, u"txtCoverNoteNumber", false},
      {u"COVCover;ReadCoverNote", {}, u"", true},  // too few items
  };
  // Every case clears the logs, so each case's calls and boxes stand alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.command));
    Clear();
    State().CoverTabCommand = c.command;
    Reload();
    EXPECT_EQ(log.calls, c.calls);
    // Emptied in every case, including the failing one and the one for another tab, so no command
    // runs a second time.
    EXPECT_EQ(State().CoverTabCommand, u"");
    if (c.error) {
      ASSERT_EQ(Boxes().size(), 1u);
      // Too few items show one message box with this text and an empty caption, and no call is
      // made.
      EXPECT_EQ(Boxes()[0].text, u"9Subscript out of range");
      EXPECT_EQ(Boxes()[0].caption, u"");
    } else {
      EXPECT_TRUE(BoxTexts().empty());
      // A command for another tab makes no call, and the focus falls back to txtCoverNoteNumber as
      // after a plain read.
      EXPECT_EQ(Focused(), c.focused);
    }
  }
}

// A reissue's read takes the number of the note reissued from its own box: a note handed over
// by the enquiry or by the frame is read there, and the new number beside it stays.
TEST_F(CoverTabTest, AReissueReadsTheNumberHandedOverInTheBoxOfTheNoteReissued) {
  // Both forms hand over A-000100. The enquiry form with an empty type reads it as a cover note.
  for (const char16_t* command :
       {u"COVCover;ReadCoverNote;A-000100", u"COVCover;ReadDocumentFromEnquiryScreen;;A-000100;;"}) {
    SCOPED_TRACE(ToUtf8(command));
    OpenIn(u"ReissueCN");
    Clear();
    // The next number offered before the load; the read must leave it as it was.
    BStr offered = page::Value(Tab(), u"txtCoverNoteNumber");
    State().CoverTabCommand = command;
    Reload();
    EXPECT_EQ(log.calls, std::vector<BStr>{u"read cover note A-000100"});
    EXPECT_EQ(page::Value(Tab(), u"txtCoverNoteNumber"), offered);
  }
}

TEST_F(CoverTabTest, TheLoadAsksForANumberOnlyWhereTheEntryNeedsOne) {
  // An agent of type "H" never asks.
  State().UserAgentType = u"H";
  Reload();
  EXPECT_FALSE(Called(u"UlvoGIUWR.CoverNote.AutoNumber"));

  // A failed request warns at every load.
  State().UserAgentType = u"A";
  // With this answer each load warns again, so two loads give two warnings.
  server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001\uFFFB0", u"", 0);
  Reload();
  Reload();
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"No next cover note number available!",
                                           u"No next cover note number available!"}));

  // An empty number warns once and locks the Issue button.
  Clear();
  // The same answer with its last argument 1 instead of 0 warns only once. NoNumberWarned stops
  // the repeat, and the Issue button is disabled.
  server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001\uFFFB0", u"", 1);
  Reload();
  Reload();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"No next cover note number available!"});
  EXPECT_FALSE(ButtonEnabled(u"cmdPrint"));
  EXPECT_TRUE(State().NoNumberWarned);
}

// Runs four user kinds through a load. It then checks the trailer rule, the document-number lock
// and the existing-note and ReadCN locks.
TEST_F(CoverTabTest, TheLoadAppliesTheRulesOfTheUserTheClassAndTheMode) {
  struct Case {
    const char16_t* agentType;
    const char16_t* readOnly;
    bool printEnabled;
    bool agentCodeEditable;
  };
  const Case cases[] = {
      // A read-only agent's new business: the button is locked; an agent's own code is never typed.
      {u"A", u"0", true, false}, {u"A", u"1", false, false}, {u"M", u"0", false, true}, {u"H", u"0", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.agentType) + ToUtf8(c.readOnly));
    State().UserAgentType = c.agentType;
    State().ReadOnlyUser = c.readOnly;
    // The button is enabled before each load, so a disabled button can only come from the load
    // itself.
    fe.MainWindow()->ExecScript(u"EnableCmdButton('cmdPrint', true)");
    Reload();
    EXPECT_EQ(ButtonEnabled(u"cmdPrint"), c.printEnabled);
    EXPECT_EQ(!El(u"txtAgentCode")->ReadOnly() && !El(u"txtAgentCode")->Disabled(), c.agentCodeEditable);
    // An agent's own code, AG001, is filled into the box.
    if (BStr(c.agentType) == u"A") { EXPECT_EQ(Value(u"txtAgentCode"), u"AG001"); }
  }
  // Restores the default agent user for the checks below.
  State().UserAgentType = u"A";
  State().ReadOnlyUser = u"0";

  // A trailer class is insured by its trailer number.
  Record().ClassCode = u"TR01";
  Record().VehicleNumber = u"WXY1234";
  Reload();
  // The record still holds WXY1234, but the trailer class shows "-" and locks the box.
  EXPECT_EQ(Value(u"txtVehicleNumber"), u"-");
  EXPECT_TRUE(El(u"txtVehicleNumber")->ReadOnly());
  EXPECT_TRUE(El(u"txtMortgagee")->ReadOnly());
  // A vehicle number from a document stays locked except for "I" and "N".
  Record().ClassCode = u"PC01";
  State().DocumentLoaded = true;
  Record().TransactionType = u"R";
  Reload();
  // With the document loaded and type "R", the record's number is shown and locked.
  EXPECT_EQ(Value(u"txtVehicleNumber"), u"WXY1234");
  EXPECT_TRUE(El(u"txtVehicleNumber")->ReadOnly());
  // In ReadCN the type is shown, not chosen; an existing note in IssueCN cannot be issued again.
  State().DocumentLoaded = false;
  State().IsExistingCoverNote = true;
  Reload();
  // The button stays disabled for an existing note even though the user may issue.
  EXPECT_FALSE(ButtonEnabled(u"cmdPrint"));
  // Opening the screen anew in ReadCN is enough to leave the type list disabled.
  OpenIn(u"ReadCN");
  EXPECT_TRUE(El(u"cboTransactionType")->Disabled());
}

TEST_F(CoverTabTest, TheConsentIsAskedForTheTypesOfItsParameterAndACompanyAlwaysConsents) {
  struct Case {
    const char16_t* parameter;
    const char16_t* type;
    const char16_t* insured;
    const char16_t* consent;  // held before the load
    bool applies;
    bool yes, no;
    const char16_t* held;  // after the load
  };
  // Each case sets the code list held under 1158, the transaction type, the insured type and the
  // consent held before the load.
  const Case cases[] = {
      // A person's answer held is shown again, and kept.
      {u"N;B;R;", u"R", u"P", u"N", true, false, true, u"N"},
      {u"N;B;R;", u"T", u"P", u"Y", false, false, false, u""},
      {u"", u"N", u"P", u"Y", false, false, false, u""},
      {u"N;B;R", u"R", u"P", u"Y", false, false, false, u""},  // without its closing ";" the last code is lost
      {u"N;B;R;", u"N", u"C", u"", true, true, false, u"Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.parameter) + " " + ToUtf8(c.type) + " " + ToUtf8(c.insured));
    // A copy of the default parameters. Its last row is replaced with code 1158 and the case's
    // list, so each case sees only its own list.
    std::vector<std::vector<BStr>> parameters = kSystemParameters;
    parameters.back() = {u"1158", c.parameter};
    AnswerSystemParameters(parameters);
    // Opened again so the new parameter answers are read.
    OpenIn(u"IssueCN");
    // The entry read: the restore and its rules run first, the consent after them.
    Record().TransactionType = c.type;
    Record().InsuredType = c.insured;
    Record().PDPAConsent = c.consent;
    State().DocumentLoaded = true;
    Reload();
    EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts().empty() ? BStr() : BoxTexts()[0]);
    EXPECT_EQ(Value(u"cboTransactionType"), c.type);
    EXPECT_EQ(State().PDPAApplicable, c.applies);
    EXPECT_EQ(Visibility(u"lblPDPA"), c.applies ? u"visible" : u"hidden");
    EXPECT_EQ(El(u"optPDPAYes")->Checked(), c.yes);
    EXPECT_EQ(El(u"optPDPANo")->Checked(), c.no);
    EXPECT_EQ(El(u"optPDPAYes")->Disabled(), BStr(c.insured) == u"C" && c.applies);
    EXPECT_EQ(Record().PDPAConsent, c.held);
  }
}

// The GST answers come from the record. A client code locks them, and a commercial class group
// forces business use.
TEST_F(CoverTabTest, TheGstAnswersFollowTheClientAndTheClassGroup) {
  // "1" is read as yes. The "False" used below is read as no, so both forms are accepted.
  Record().GSTRegistered = u"1";
  Record().GSTRegNo = u"GST-1";
  Record().ClientCode = u"C001";
  Reload();
  EXPECT_TRUE(El(u"optGSTRegisteredYes")->Checked());
  EXPECT_EQ(Value(u"txtGSTRegNo"), u"GST-1");
  // Locked because a client code is present.
  EXPECT_TRUE(El(u"optGSTRegisteredYes")->Disabled());  // the client's answer
  Record().GSTRegistered = u"False";
  Record().ClientCode = u"";
  Reload();
  EXPECT_TRUE(El(u"optGSTRegisteredNo")->Checked());
  EXPECT_EQ(Value(u"txtGSTRegNo"), u"");
  EXPECT_FALSE(El(u"optGSTRegisteredNo")->Disabled());
  // With No and no client the answer stays open. The registration box is emptied and disabled.
  EXPECT_TRUE(El(u"txtGSTRegNo")->Disabled());
  // A commercial vehicle is used for business.
  Record().ClassCode = u"CV01";
  Record().ClassGroup = u"COMMERCIAL";
  // The record holds "0", but the commercial class group checks Yes and disables No.
  Record().GSTVehBizUse = u"0";
  Reload();
  EXPECT_TRUE(El(u"optGSTVehBizUseYes")->Checked());
  EXPECT_TRUE(El(u"optGSTVehBizUseNo")->Disabled());
}

// An extension number handed over makes the load start a new entry of type "E", read that document
// and clear the hand-over.
TEST_F(CoverTabTest, AnExtensionHandedOverStartsANewEntryAndReadsItsDocument) {
  State().ExtensionDocumentNumber = u"P-7";
  Record().Name = u"OLD";
  Reload();
  EXPECT_EQ(log.calls, std::vector<BStr>{u"read document P-7 as E"});
  EXPECT_EQ(State().ExtensionDocumentNumber, u"");
  EXPECT_EQ(Record().Name, u"");  // the change of type started a new entry
  EXPECT_EQ(Record().TransactionType, u"E");
}

TEST_F(CoverTabTest, ARenewalKeepsItsCoverCodeSelectableOnlyWhenTheParametersSaySo) {
  struct Case {
    const char16_t* renewalCover;
    const char16_t* keeps;  // 1153
    bool enabled;
  };
  // Only renewal code 03 with 1153 set to "1" leaves the cover code enabled. Code 01, 1153 set to
  // "0", or an empty 1153 all disable it.
  const Case cases[] = {{u"03", u"1", true}, {u"03", u"0", false}, {u"01", u"1", false}, {u"03", u"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.renewalCover) + ToUtf8(c.keeps));
    std::vector<std::vector<BStr>> parameters = kSystemParameters;
    // Appended after the defaults rather than replacing a row, unlike the consent test.
    parameters.push_back({u"1153", c.keeps});
    AnswerSystemParameters(parameters);
    OpenIn(u"IssueCN");
    Record().TransactionType = u"R";
    State().RenewalMotorCoverCode = c.renewalCover;
    State().DocumentLoaded = true;
    Reload();
    EXPECT_EQ(!El(u"cboMotorCoverCode")->Disabled(), c.enabled);
  }
}

// ---- transaction-type change ----

TEST_F(CoverTabTest, EachTransactionTypeSetsItsFieldsButtonsAndPremiumTab) {
  // Each flag is checked after choosing the type; the field comments give the group each one
  // covers.
  struct Case {
    const char16_t* type;
    bool licenceDate;     // the licence box takes a date (else years of driving)
    bool clientLocked;    // client code read-only, search hidden
    bool commercial;      // commercial cover, first class of 1040
    bool coverLocked;     // class, use, cover, vehicle, trailer, period locked
    bool coverTypesOff;   // the three cover-type options disabled
    bool typeListOff;     // the transaction-type list disabled
    bool oldPolicyLocked;
    bool documentButtons; // read and search shown
    const char16_t* actionButton;
    const char16_t* premiumTab;
    const char16_t* focused;
  };
  const Case cases[] = {
      {u"N", true, false, false, false, false, false, false, true, u"cmdPrint", u"COVNPrem", u"txtDocumentNumber"},
      {u"B", false, false, false, false, false, false, false, true, u"cmdPrint", u"COVNPrem", u"txtDocumentNumber"},
      {u"R", false, true, true, false, true, false, false, true, u"cmdPrint", u"COVNPrem", u"txtDocumentNumber"},
      {u"T", false, false, true, false, true, false, false, true, u"cmdPrint", u"COVNPrem", u"txtDocumentNumber"},
      {u"E", false, true, true, false, true, false, false, true, u"cmdPrint", u"COVNPrem", u"txtDocumentNumber"},
      {u"D", false, true, true, false, true, false, false, true, u"cmdPrint", u"COVNPrem", u"txtDocumentNumber"},
      {u"S", false, false, false, false, false, false, true, true, u"cmdPrint", u"COVNPrem", u"txtClientCode"},
      {u"F", false, false, false, true, true, false, true, true, u"cmdPrint", u"COVNPrem", u"txtDocumentNumber"},
      {u"M", false, true, false, false, true, false, false, true, u"cmdPrint", u"COVNPrem", u"txtDocumentNumber"},
      {u"I", false, true, false, false, true, true, false, true, u"cmdPrint", u"COVNPrem", u"txtDocumentNumber"},
      {u"P", false, false, true, false, true, true, false, false, u"cmdPrint", u"COVNPrem", u"txtDocumentNumber"},
      {u"O", false, false, false, false, false, false, false, false, u"cmdSave", u"COVOPrem", u"txtDocumentNumber"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type));
    Reload();  // a fresh page for each type
    // Preset so that a move to COVOPrem can only come from choosing "O".
    State().PremiumTab = u"COVNPrem";
    // A name that must be gone after the change, proving a new entry was started.
    Record().Name = u"OLD";
    // Adds "P" and "O", which the built list lacks; the other types are already listed.
    OfferType(c.type);
    Choose(u"cboTransactionType", c.type);
    EXPECT_EQ(Record().TransactionType, c.type);
    EXPECT_EQ(Record().Name, u"");  // a new entry of the type
    EXPECT_FALSE(State().IsExistingCoverNote);
    EXPECT_EQ(El(u"txtLicenseDate")->BehaviorUrls(),
              std::vector<std::u16string>{c.licenceDate ? u"Behaviors/EntryDate.htc" : u"Behaviors/EntryNumber.htc"});
    // Every type but "N" locks the agent code to AG001; "N" is not checked here.
    if (BStr(c.type) != u"N") {
      EXPECT_TRUE(El(u"txtAgentCode")->ReadOnly());
      EXPECT_EQ(Value(u"txtAgentCode"), u"AG001");
    }
    EXPECT_EQ(El(u"txtClientCode")->ReadOnly(), c.clientLocked);
    EXPECT_EQ(Visibility(u"cmdSearchClientCode") == u"hidden", c.clientLocked);
    // Commercial means the commercial option is checked with TR01, the trailer class, selected.
    EXPECT_EQ(El(u"optCommercialCover")->Checked() && Value(u"cboClassCode") == u"TR01", c.commercial);
    if (c.commercial) { EXPECT_EQ(Value(u"txtVehicleNumber"), u"-"); }  // the trailer class of the preset
    EXPECT_EQ(El(u"cboClassUse")->Disabled() && El(u"cboMotorCoverCode")->Disabled() &&
                  El(u"txtEffectiveDate")->ReadOnly() && El(u"txtTrailerNumber")->ReadOnly(),
              c.coverLocked);
    for (auto id : {u"optPrivateCover", u"optCommercialCover", u"optMotorcycleCover"})
      EXPECT_EQ(El(id)->Disabled(), c.coverTypesOff) << ToUtf8(id);
    EXPECT_EQ(El(u"cboTransactionType")->Disabled(), c.typeListOff);
    EXPECT_EQ(El(u"txtOldPolicy")->ReadOnly(), c.oldPolicyLocked);
    EXPECT_EQ(Visibility(u"cmdReadDocNo") != u"hidden", c.documentButtons);
    EXPECT_EQ(Visibility(u"cmdSearchDocNo") != u"hidden", c.documentButtons);
    EXPECT_EQ(State().ActionButton, c.actionButton);
    ASSERT_TRUE(fe.CommandButton(c.actionButton));
    EXPECT_TRUE(fe.CommandButton(c.actionButton)->visible);
    EXPECT_EQ(State().PremiumTab, c.premiumTab);
    // Only "O" leaves another premium pending, together with cmdSave and COVOPrem.
    EXPECT_EQ(State().IsOtherPremiumPending, BStr(c.type) == u"O");
    // "S" moves the cursor to the client code; every other type moves it to the document number.
    EXPECT_EQ(Focused(), c.focused);
    EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts().empty() ? BStr() : BoxTexts()[0]);
  }
}

TEST_F(CoverTabTest, TheAgentTypesOfTheBranchAlwaysEnterTheAgentCodeAndReadCNKeepsTheButtonsHidden) {
  // Agent type "D" differs from the default "A": after choosing "R" the agent code is empty and
  // open for typing.
  State().UserAgentType = u"D";
  Reload();
  Choose(u"cboTransactionType", u"R");
  EXPECT_EQ(Value(u"txtAgentCode"), u"");
  EXPECT_FALSE(El(u"txtAgentCode")->ReadOnly());

  OpenIn(u"ReadCN");
  // The build flag is cleared and the list enabled by hand, so choosing "T" runs a real change in
  // ReadCN. Even then the document buttons stay hidden.
  State().CoverPageBuilding = false;
  El(u"cboTransactionType")->SetDisabled(false);
  Choose(u"cboTransactionType", u"T");
  EXPECT_EQ(Visibility(u"cmdReadDocNo"), u"hidden");
}

TEST_F(CoverTabTest, WhileThePageIsBuiltATypeChangeAppliesTheRulesWithoutANewEntry) {
  Record().Name = u"KEPT";
  // With the build flag set, the type rules apply but the record is kept.
  State().CoverPageBuilding = true;
  page::SetValue(Tab(), u"cboTransactionType", u"S");
  // The value is set first and the handler then called directly, so the change runs with the build
  // flag still set.
  static_cast<COVCover&>(*fe.CurrentTabPageClass()).cboTransactionType_onchange();
  EXPECT_EQ(Record().Name, u"KEPT");
  EXPECT_TRUE(El(u"txtDocumentNumber")->ReadOnly());  // the road-tax rule of the page's rules
  EXPECT_EQ(Focused(), u"txtClientCode");
}

// ---- class, cover, state, occupation and check boxes ----

TEST_F(CoverTabTest, AClassChangeMarksTheRatingAndSwitchesTheTrailerRule) {
  auto& page = static_cast<COVCover&>(*fe.CurrentTabPageClass());
  // The handler is called directly to switch to commercial cover before the class choices below.
  page.optCommercialCover_onclick();
  Record().VehicleNumber = u"WXY1234";
  Record().VehicleUOMCode = u"D";
  Record().NamedDriverNames = {u"TAN", u"LEE"};
  Record().Hazard = u"1";
  // Both flags are cleared so that the class change has to set them again.
  State().ExtCoverTableStale = State().NCDTableStale = false;
  Choose(u"cboClassCode", u"TR01");
  EXPECT_EQ(Record().ClassCode, u"TR01");
  EXPECT_EQ(Value(u"txtVehicleNumber"), u"-");
  EXPECT_TRUE(El(u"txtVehicleNumber")->ReadOnly());
  EXPECT_FALSE(El(u"txtTrailerNumber")->ReadOnly());
  EXPECT_EQ(El(u"lblTrailerNumber")->ClassName(), u"clsMandatoryLabel");
  EXPECT_TRUE(State().ExtCoverTableStale);
  EXPECT_TRUE(State().NCDTableStale);
  EXPECT_EQ(Record().Hazard, u"");
  // Unit "D" resets the named drivers to a single empty name.
  EXPECT_EQ(Record().NamedDriverNames, TextList{u""});  // unit "D" outside "MT" and "CT"

  // A trailer number is entered while TR01 opens the box; the move to CV01 below must keep it.
  Enter(u"txtTrailerNumber", u"TRL9");
  Record().NamedDriverNames = {u"TAN"};
  Record().VehicleUOMCode = u"CC";
  Choose(u"cboClassCode", u"CV01");
  // Leaving the trailer class shows the record's vehicle number again in place of "-".
  EXPECT_EQ(Value(u"txtVehicleNumber"), u"WXY1234");
  EXPECT_FALSE(El(u"txtVehicleNumber")->ReadOnly());
  EXPECT_EQ(El(u"lblTrailerNumber")->ClassName(), u"clsLabel");
  EXPECT_TRUE(El(u"txtTrailerNumber")->ReadOnly());
  EXPECT_EQ(Value(u"txtTrailerNumber"), u"TRL9");  // locked, not cleared
  // With unit "CC" the named drivers are kept.
  EXPECT_EQ(Record().NamedDriverNames, TextList{u"TAN"});
}

TEST_F(CoverTabTest, ACoverChangeStartsTheNamedDriversAfreshAndLeavesTheNcdLevels) {
  struct Case {
    bool company;
    const char16_t* cover;
    const char16_t* firstDriver;
  };
  // A person with cover 01 starts the driver list with "INSURED". Cover 03, or a company, starts
  // it empty.
  const Case cases[] = {{false, u"01", u"INSURED"}, {false, u"03", u""}, {true, u"02", u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.cover));
    Click(c.company ? u"optCompanyType" : u"optPersonalType");
    Record().NamedDriverNames = {u"TAN", u"LEE"};
    Record().NamedDriverICNos = {u"1", u"2"};
    State().NCDTableStale = false;
    State().TariffPremiumEdited = true;
    // The code differs from the case's code, so the second choice is a real change.
    Choose(u"cboMotorCoverCode", c.cover == BStr(u"01") ? u"02" : u"01");  // a change to come from
    // The first change reset the names, so they are filled again before the change that is tested.
    Record().NamedDriverNames = {u"TAN", u"LEE"};
    Choose(u"cboMotorCoverCode", c.cover);
    EXPECT_EQ(Record().NamedDriverNames, TextList{c.firstDriver});
    EXPECT_EQ(Record().NamedDriverICNos, TextList{u""});
    // The cover change leaves the NCD table as it was but marks the extension table and the
    // premium factors. It also drops a hand-edited tariff premium.
    EXPECT_FALSE(State().NCDTableStale);
    EXPECT_TRUE(State().ExtCoverTableStale);
    EXPECT_TRUE(State().PremiumFactorsChanged);
    EXPECT_FALSE(State().TariffPremiumEdited);
  }
  // The flags are preset opposite to what a state change sets, so each change is seen.
  State().RatedPremiumRecalcNeeded = false;
  State().RatedPremiumFactorsChanged = true;
  State().ExtCoverTableStale = false;
  El(u"cboState")->SetStyle(u"visibility", u"");  // shown as when the postcode leaves the state open
  Choose(u"cboState", u"10");
  // A state change marks the rated premium for recalculation only; the extension table is left
  // alone.
  EXPECT_TRUE(State().RatedPremiumRecalcNeeded);
  EXPECT_FALSE(State().RatedPremiumFactorsChanged);
  EXPECT_FALSE(State().ExtCoverTableStale);
}

TEST_F(CoverTabTest, TheOccupationOpensNatureOfBusinessAndEmployerByItsFlags) {
  // "02" opens both boxes; the values entered here are checked after the next changes.
  Choose(u"cboInsOcc", u"02");  // both flags
  Enter(u"txtEmpName", u"acme");
  Choose(u"cboNatBiz", u"01");
  EXPECT_FALSE(El(u"cboNatBiz")->Disabled());
  EXPECT_FALSE(El(u"txtEmpName")->Disabled());
  Choose(u"cboInsOcc", u"03");  // business only
  // "03" keeps the nature of business. It empties and disables the employer box.
  EXPECT_EQ(Value(u"cboNatBiz"), u"01");
  EXPECT_EQ(Value(u"txtEmpName"), u"");
  EXPECT_TRUE(El(u"txtEmpName")->Disabled());
  Choose(u"cboInsOcc", u"01");  // neither
  // "01" also empties and disables the nature of business.
  EXPECT_EQ(Value(u"cboNatBiz"), u"");
  EXPECT_TRUE(El(u"cboNatBiz")->Disabled());
  EXPECT_EQ(Record().InsOcc, u"01");
  // An empty choice is ignored: the record keeps "01" and the boxes stay as they were.
  Choose(u"cboInsOcc", u"");  // no occupation: nothing changes
  EXPECT_EQ(Record().InsOcc, u"01");
  EXPECT_TRUE(El(u"cboNatBiz")->Disabled());
}

TEST_F(CoverTabTest, TheArmyIdentityAndTheNewAddressBoxes) {
  Enter(u"txtOldNRIC", u"A1234567");
  Click(u"chkArmyIC");
  // The army check sets the old identity to "-" and locks it.
  EXPECT_EQ(Value(u"txtOldNRIC"), u"-");
  EXPECT_TRUE(El(u"txtOldNRIC")->ReadOnly());
  Click(u"chkArmyIC");
  // Unchecking leaves the box empty; the number entered before is not restored.
  EXPECT_EQ(Value(u"txtOldNRIC"), u"");
  EXPECT_FALSE(El(u"txtOldNRIC")->ReadOnly());

  Choose(u"cboTransactionType", u"E");
  Enter(u"txtAddress", u"12 jalan baru");
  // For an extension the box is checked, but no new address is started and the address is kept.
  Click(u"chkNewAdd");  // not for an extension: the box only toggles
  EXPECT_TRUE(El(u"chkNewAdd")->Checked());
  EXPECT_FALSE(State().NewAddress);
  EXPECT_EQ(Value(u"txtAddress"), u"12 jalan baru");

  Choose(u"cboTransactionType", u"N");
  // The client read into the new entry.
  State().ReadClient.ClientId = u"C001";
  State().ReadClient.Address = u"1 JALAN SATU\r\nTAMAN DUA";
  State().ReadClient.Postal = u"50000";
  State().ReadClient.CboTown = u"KL";
  Enter(u"txtAddress", u"12 jalan baru");
  // Checking starts a new address: the address and client code are emptied.
  Click(u"chkNewAdd");
  EXPECT_TRUE(State().NewAddress);
  EXPECT_EQ(Value(u"txtAddress"), u"");
  EXPECT_EQ(Value(u"txtClientCode"), u"");
  // Unchecking restores the read client. The address is split at its line break into two boxes,
  // and the town is set again.
  Click(u"chkNewAdd");
  EXPECT_FALSE(State().NewAddress);
  EXPECT_EQ(Value(u"txtClientCode"), u"C001");
  EXPECT_EQ(Value(u"txtAddress"), u"1 JALAN SATU");
  EXPECT_EQ(Value(u"txtAddress2"), u"TAMAN DUA");
  EXPECT_EQ(Value(u"cboTown"), u"KL");
}

}  // namespace
}  // namespace pelmar::covernote::test
