// The amendment's Cover tab on its page file under the frame: the read of a cover note by status,
// the Save decision, a reply the page cannot take, the load with a pending read and its lock, the
// kept rating flags, the document of a transfer or extension, and the client block.
#include <gtest/gtest.h>

#include "pages/amendment/admin_record.h"
#include "pages/amendment/pages/cnaa_cov.h"
#include "pages/amendment/tests/issued_note.h"
#include "pages/amendment/tests/screen_fixture.h"
#include "pages/toolkit/address_boxes.h"
#include "platform/dom/user_input.h"

namespace pelmar::amendment::test {
namespace {

// The server method of the administrator's read. AnswerRead registers it with the number, "A0001"
// and "0", separated by U+FFFB.
constexpr char16_t kReadAdmin[] = u"UlvoGIUWR.CoverNote.ReadAdmin";

// The administrator's record of a referred private car: amounts "0", the fields the page shows.
std::vector<BStr> AdminRecord(const std::map<std::size_t, BStr>& given = {}) {
  // Every field starts empty, then the amount slots get "0", then the base positions, then the
  // caller's. A given position therefore overrides both, e.g. {3, "OTHER NAME"} replaces the base
  // name.
  std::vector<BStr> f(adminrecord::kAdminFieldCount);
  for (const adminrecord::Slot& slot : adminrecord::AdminSlots())
    if (slot.form == adminrecord::Form::Amount) f[slot.position] = u"0";
  // Among the base positions: 2 is the date and time of issue (split into two boxes on the tab),
  // 25 the vehicle number, 27 and 122 the class code and use the fixture answers for, 66 the
  // status "R" and 67 the transaction type "N".
  const std::map<std::size_t, BStr> base = {
      {2, u"05-Mar-2024 02:30:15 PM"}, {3, u"TAN AH KOW"}, {4, u"1 JALAN\r\nKL"}, {5, u"50000"}, {15, u"P"},
      {16, u"800111-01-1123"},        {20, u"ND"},         {24, u"1234.5"},      {25, u"WXY 1234"},
      {27, u"PC1"},                   {28, u"01-Jun-2024 09:00:00 AM"},          {29, u"31-May-2025"},
      {61, u"TAN AH KOW"},            {66, u"R"},          {67, u"N"},           {85, u"M"},
      {122, u"PU"}};
  for (const auto& [p, v] : base) f[p] = v;
  for (const auto& [p, v] : given) f[p] = v;
  return f;
}

// Joins the fields with U+FFFE, the separator between a read reply's fields.
BStr Join(const std::vector<BStr>& fields) { return JoinText(fields, u"\uFFFE"); }

class CoverTabTest : public AmendmentScreenTest {
 protected:
  void SetUp() override {
    AmendmentScreenTest::SetUp();
    Open();
  }
  // A non-zero status makes the read fail with that status, which the page reports in a "Get Cover
  // Note" box.
  void AnswerRead(const BStr& number, const std::vector<BStr>& fields, std::int32_t status = 0) {
    server.Answer(kReadAdmin, number + u"\uFFFBA0001\uFFFB0", Join(fields), status);
  }
  dom::DocumentPtr Tab() { return fe.TabDocument(); }
  dom::ElementPtr El(BStrView id) { return Tab()->GetElementById(id); }
  BStr Value(BStrView id) { return El(id)->Value(); }
  // Re-casts the current tab page on each call; a failed cast records a test failure with a
  // message.
  CNAACov& Page() {
    page_ = std::dynamic_pointer_cast<CNAACov>(fe.CurrentTabPageClass());
    EXPECT_TRUE(page_) << "CNAACov is not the tab page";
    return *page_;
  }
  // Types the number, clicks the read button and settles the front end, so the read and the tab's
  // refresh are done before the test looks.
  void Read(const BStr& number) {
    El(u"txtCoverNoteNumber")->SetValue(number);
    El(u"cmdReadCNoteNo")->Click();
    fe.Settle();
  }
  // Gives false when no Save button exists as well as when it is disabled.
  bool SaveEnabled() const {
    const frontend::CmdButton* save = fe.CommandButton(u"cmdSave");
    return save && save->enabled;
  }

  AmendmentEntryState& St() { return screen->State; }
  std::shared_ptr<CNAACov> page_;
};

// Each status is tried after a good read of AB-000123. The test can then see whether the failed
// read of AB-000124 keeps or clears the record loaded before.
TEST_F(CoverTabTest, ReadByStatusMessageStateAndSave) {
  struct Case {
    std::int32_t status;
    BStr text;
    bool reset;  // the tab shows an empty entry
  };
  // Statuses 98 and -3 have no text of their own and fall to the generic message, whose first 30
  // characters are compared.
  const Case cases[] = {
      {1, u"No record found.", false},
      {2, u"This cover note belongs to another Class Type!", false},
      {3, u"Cover note details are not available, please refer to Policy.", false},
      {4, u"This Cover note has been submitted. Amendments is not allowed.", false},
      {5, u"This Cover note has been determined Unused. Amendments is not allowed.", false},
      {6, u"Record has been uploaded to host. No amendment allowed.", true},
      {7, u"This cover note has been voided.", false},
      {98, u"", false},
      {-3, u"", false},
  };
  // Registered once; each loop pass reads it again to restore the loaded record.
  AnswerRead(u"AB-000123", AdminRecord());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Read(u"AB-000123");
    // An assertion, because the rest of the pass assumes the record is loaded.
    ASSERT_EQ(St().Record.Name, u"TAN AH KOW");
    EXPECT_TRUE(SaveEnabled());
    // The premium read is that of the values read: nothing marked changed, its rating input kept.
    EXPECT_FALSE(St().PremiumFactorsChanged || St().TariffFactorsChanged);
    EXPECT_TRUE(St().RatingInput.HasInput());
    EXPECT_EQ(fe.Title(), u"Cover Note Amendment - Administrator : AB-000123");
    ui->ClearTranscript();

    // A different name marks the second reply, so a record taken from a failed read would show.
    AnswerRead(u"AB-000124", AdminRecord({{3, u"OTHER NAME"}}), c.status);
    Read(u"AB-000124");
    ASSERT_EQ(ui->Transcript().size(), 1u);
    const auto box = ui->Transcript()[0];
    EXPECT_EQ(box.caption, u"Get Cover Note");
    if (!c.text.empty()) {
      EXPECT_EQ(box.text, c.text);
    } else {
      EXPECT_EQ(box.text.substr(0, 30), u"An unknown error has occurred.");
    }
    // Only status 6 empties the entry; every other failure keeps the earlier record, in the state
    // and in the name box.
    EXPECT_EQ(St().Record.Name, c.reset ? u"" : u"TAN AH KOW");
    EXPECT_EQ(Value(u"txtName"), c.reset ? u"" : u"TAN AH KOW");
    // After any failure Save is disabled, the title loses the number and the status list stays
    // disabled.
    EXPECT_FALSE(SaveEnabled());
    EXPECT_FALSE(St().PremiumFactorsChanged);
    EXPECT_EQ(fe.Title(), u"Cover Note Amendment - Administrator");
    EXPECT_TRUE(El(u"cboCNStatus")->Disabled());
    ui->ClearTranscript();
  }

  // Status 0: the record shown, the number read kept as the original number.
  AnswerRead(u"AB-000124", AdminRecord({{3, u"OTHER NAME"}}), 0);
  Read(u"AB-000124");
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(St().Record.Name, u"OTHER NAME");
  // The number read becomes both the original number and the record's number.
  EXPECT_EQ(St().OriginalCoverNoteNumber, u"AB-000124");
  EXPECT_EQ(St().Record.CoverNoteNumber, u"AB-000124");
  EXPECT_EQ(Value(u"cboCNStatus"), u"R");
  // The date and time of issue from position 2 are split over the two boxes, and the time keeps
  // its AM/PM marker.
  EXPECT_EQ(Value(u"txtDateOfIssue"), u"05-Mar-2024");
  EXPECT_EQ(Value(u"txtTimeOfIssue"), u"02:30:15 PM");
}

// Save stays enabled only for status "R", and only when neither the vehicle nor the trailer number
// equals the open-cover number, compared without regard to case.
TEST_F(CoverTabTest, SaveOnlyForAReferredRiskThatIsNoOpenCover) {
  struct Case {
    const char* name;
    BStr status, vehicle, trailer, parameter1031;
    bool save;
  };
  const Case cases[] = {
      {"referred", u"R", u"WXY 1234", u"", u"NEW", true},
      {"issued", u"I", u"WXY 1234", u"", u"NEW", false},
      {"cancelled", u"C", u"WXY 1234", u"", u"NEW", false},
      {"open cover vehicle, other case", u"R", u"new", u"", u"NEW", false},
      {"open cover trailer, other case", u"R", u"WXY 1234", u"New", u"NEW", false},
      {"no open-cover number", u"R", u"WXY 1234", u"", u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's parameter1031 value goes straight into OpenCoverVehicleNumber. With "" no vehicle
    // or trailer counts as open cover, so the last case saves.
    St().OpenCoverVehicleNumber = c.parameter1031;
    // Position 66 is the status, 25 the vehicle number and 26 the trailer number.
    AnswerRead(u"AB-000123", AdminRecord({{66, c.status}, {25, c.vehicle}, {26, c.trailer}}));
    Read(u"AB-000123");
    EXPECT_TRUE(ui->Transcript().empty());
    EXPECT_EQ(SaveEnabled(), c.save);
    // The status list shows the status read in every case, whether or not Save is enabled.
    EXPECT_EQ(Value(u"cboCNStatus"), c.status);
  }
}

// The replies are a record cut to 150 fields, an amount "12x" at position 24, a date "soon" at
// position 28, and an empty reply.
TEST_F(CoverTabTest, AReplyThePageCannotTakeLeavesTheStateAsItWas) {
  AnswerRead(u"AB-000123", AdminRecord());
  Read(u"AB-000123");
  St().PremiumFactorsChanged = false;
  // Whole-record copies, compared after each failed read.
  const CoverNoteAmendmentRecord before = St().Record;
  const CoverNoteAmendmentRecord originalBefore = St().OriginalRecord;

  std::vector<BStr> shortRecord = AdminRecord({{3, u"OTHER NAME"}});
  shortRecord.resize(150);
  const std::vector<BStr> replies[] = {shortRecord, AdminRecord({{3, u"OTHER NAME"}, {24, u"12x"}}),
                                       AdminRecord({{3, u"OTHER NAME"}, {28, u"soon"}}), std::vector<BStr>{}};
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.size());
    AnswerRead(u"AB-000124", reply);
    Read(u"AB-000124");
    ASSERT_EQ(ui->Transcript().size(), 1u);
    EXPECT_EQ(ui->Transcript()[0].caption, u"Get Cover Note");
    EXPECT_EQ(ui->Transcript()[0].text.substr(0, 30), u"An unknown error has occurred.");
    EXPECT_EQ(St().Record, before);
    EXPECT_EQ(St().OriginalRecord, originalBefore);
    // A failed read leaves the flag, the first read's original number and both copies as they
    // were, with Save disabled.
    EXPECT_FALSE(St().PremiumFactorsChanged);
    EXPECT_EQ(St().OriginalCoverNoteNumber, u"AB-000123");
    EXPECT_FALSE(SaveEnabled());
    ui->ClearTranscript();
  }
}

// The pending command reads "tab;command;number". Choosing the Cover tab carries it out, clears it
// and then locks the page.
TEST_F(CoverTabTest, APendingReadIsCarriedOutAndThePageEndsLocked) {
  AnswerRead(u"AB-000123", AdminRecord());
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  fe.Settle();
  St().PendingPageCommand = u"COVCover;ReadCoverNote;AB-000123";
  // Cleared so that Called sees only the calls of this load.
  server.calls.clear();
  ASSERT_TRUE(fe.ChooseTab(u"COVCover"));
  fe.Settle();
  // The read goes out with the same argument as a read by the button.
  EXPECT_TRUE(Called(kReadAdmin, u"AB-000123\uFFFBA0001\uFFFB0"));
  EXPECT_EQ(St().PendingPageCommand, u"");
  EXPECT_EQ(St().Record.Name, u"TAN AH KOW");
  EXPECT_TRUE(SaveEnabled());
  // Both load flags are off once the load has settled.
  EXPECT_FALSE(St().CoverPageLoading);
  EXPECT_FALSE(St().CoverPageBuilding);
  // Calculate stays disabled on the locked page.
  const frontend::CmdButton* calculate = fe.CommandButton(u"cmdCalculate");
  ASSERT_TRUE(calculate);
  EXPECT_FALSE(calculate->enabled);

  // Only the number box and its read button are left for the user.
  for (const char16_t* id : {u"cboClassCode", u"cboClassUse", u"cboCNStatus", u"cboGender", u"cboMaritalStat",
                             u"cboMotorCoverCode", u"cboState", u"cboTransactionType", u"cboVehGar", u"cboInsOcc",
                             u"cboNatBiz", u"chkNewAdd", u"optCommercialCover", u"optCompanyType", u"optFTZNo",
                             u"optFTZYes", u"optMotorcycleCover", u"optPersonalType", u"optPrivateCover",
                             u"optGSTRegisteredYes", u"optGSTRegisteredNo", u"optGSTVehBizUseYes",
                             u"optGSTVehBizUseNo", u"cboTown", u"cboRiskLoc", u"cboNationality"})
    EXPECT_TRUE(El(id)->Disabled()) << ToUtf8(id);
  // These text boxes are made read-only rather than disabled.
  for (const char16_t* id : {u"txtGSTRegNo", u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4",
                             u"txtBizTel", u"txtBusinessRegistration", u"txtClientCode", u"txtDateOfIssue", u"txtDOB",
                             u"txtDrivingLicenseClass", u"txtDrivingLicenseNumber", u"txtEffectiveDate", u"txtEmail",
                             u"txtExpiryDate", u"txtHouseTel", u"txtLicenseDate", u"txtMobileTel", u"txtMortgagee",
                             u"txtName", u"txtEmpName", u"txtNRIC", u"txtOldNRIC", u"txtOldPolicy", u"txtPostal",
                             u"txtTimeOfIssue", u"txtTown", u"txtTrailerNumber", u"txtVehicleNumber"})
    EXPECT_TRUE(El(id)->ReadOnly()) << ToUtf8(id);
  // The read and search buttons for the client and the mortgagee button are hidden.
  for (const char16_t* id : {u"cmdReadClientCode", u"cmdSearchClientCode", u"cmdSelectMortgagee"})
    EXPECT_EQ(El(id)->GetStyle().Visibility(), u"hidden") << ToUtf8(id);
  // The number box and its read button stay usable, the button with no visibility style set.
  EXPECT_FALSE(El(u"txtCoverNoteNumber")->Disabled());
  EXPECT_FALSE(El(u"txtCoverNoteNumber")->ReadOnly());
  EXPECT_FALSE(El(u"cmdReadCNoteNo")->Disabled());
  EXPECT_EQ(El(u"cmdReadCNoteNo")->GetStyle().Visibility(), u"");

  // Enter in the number box reads as the button does.
  server.calls.clear();
  // Types nothing into the number box before its value is set.
  dom::user::Type(El(u"txtCoverNoteNumber"), u"");
  El(u"txtCoverNoteNumber")->SetValue(u"AB-000123");
  dom::user::Key(El(u"txtCoverNoteNumber"), 13);
  fe.Settle();
  EXPECT_TRUE(Called(kReadAdmin, u"AB-000123\uFFFBA0001\uFFFB0"));
}

// Only a ReadDocumentFromEnquiryScreen command whose third field is empty reads the note; "R"
// there prevents the read, whatever the last field holds. A command for another tab or an unknown
// command reads nothing, and every case clears the pending command.
TEST_F(CoverTabTest, TheHandOverOfTheEnquiryScreenIsReadUnlessARenewal) {
  AnswerRead(u"AB-000123", AdminRecord());
  struct Case {
    BStr command;
    bool read;
  };
  const Case cases[] = {
      {u"COVCover;ReadDocumentFromEnquiryScreen;;AB-000123;WXY 1234;", true},
      {u"COVCover;ReadDocumentFromEnquiryScreen;R;AB-000123;WXY 1234;", false},
      {u"COVCover;ReadDocumentFromEnquiryScreen;R;AB-000123;WXY 1234;True", false},
      {u"COVVeh;ReadCoverNote;AB-000123", false},
      {u"COVCover;SomethingElse;AB-000123", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.command));
    // Goes back to the Vehicle tab first, so choosing Cover loads the tab again with the new
    // command.
    ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
    fe.Settle();
    St().PendingPageCommand = c.command;
    server.calls.clear();
    ASSERT_TRUE(fe.ChooseTab(u"COVCover"));
    fe.Settle();
    EXPECT_EQ(Called(kReadAdmin, u"AB-000123\uFFFBA0001\uFFFB0"), c.read);
    EXPECT_EQ(St().PendingPageCommand, u"");
  }
}

// A load of the tab alone leaves the three keep flags as they were.
TEST_F(CoverTabTest, TheLoadKeepsTheEnteredAmountsAReadSetsThemByTheRecord) {
  // Kept across a load of the tab.
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  fe.Settle();
  St().KeepExcess = St().KeepLoading = St().KeepTariffPremium = true;
  ASSERT_TRUE(fe.ChooseTab(u"COVCover"));
  fe.Settle();
  EXPECT_TRUE(St().KeepExcess);
  EXPECT_TRUE(St().KeepLoading);
  EXPECT_TRUE(St().KeepTariffPremium);

  // After a read: false unless the record has an excess or a loading.
  struct Case {
    BStr excess, loading;
    bool keepExcess, keepLoading;
  };
  // The excess is at position 60 and the loading at 50. "100" keeps the excess, "12.5" keeps the
  // loading, "0" keeps neither; the tariff premium is never kept after a read.
  const Case cases[] = {{u"0", u"0", false, false}, {u"100", u"0", true, false}, {u"0", u"12.5", false, true}};
  for (const Case& c : cases) {
    // All three are set to true before the read, so any flag the read clears shows.
    St().KeepExcess = St().KeepLoading = St().KeepTariffPremium = true;
    AnswerRead(u"AB-000123", AdminRecord({{60, c.excess}, {50, c.loading}}));
    Read(u"AB-000123");
    EXPECT_EQ(St().KeepExcess, c.keepExcess);
    EXPECT_EQ(St().KeepLoading, c.keepLoading);
    EXPECT_FALSE(St().KeepTariffPremium);
  }
}

TEST_F(CoverTabTest, TheBuildFillsTheListsAndTheStateDecidesTheClassGroup) {
  // The build selects "N" among ten transaction types and fills five statuses.
  EXPECT_EQ(Value(u"cboTransactionType"), u"N");
  EXPECT_EQ(El(u"cboTransactionType")->Options().size(), 10u);
  EXPECT_EQ(El(u"cboCNStatus")->Options().size(), 5u);
  // Each of these lists gets an empty first option with no text, followed by two more.
  for (const char16_t* id : {u"cboNationality", u"cboNatBiz", u"cboInsOcc", u"cboTown", u"cboRiskLoc"}) {
    auto options = El(id)->Options();
    ASSERT_EQ(options.size(), 3u) << ToUtf8(id);
    EXPECT_EQ(options[0]->Value(), u"") << ToUtf8(id);
    EXPECT_EQ(options[0]->InnerText(), u"") << ToUtf8(id);
  }
  // The build also sets the maximum lengths of the name and e-mail boxes.
  EXPECT_EQ(El(u"txtName")->MaxLength(), 50);
  EXPECT_EQ(El(u"txtEmail")->MaxLength(), 45);

  // A motorcycle: its classes, the class chosen; a read keeps the named persons it brought.
  server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBMC1", Records({{u"MU", u"Motorcycle use"}}));
  // Position 27 is the class code, 122 the class use and 61 the named persons, separated by
  // U+FFFD.
  AnswerRead(u"AB-000123", AdminRecord({{27, u"MC1"}, {122, u"MU"}, {61, u"ALI\uFFFDBAKAR"}}));
  // The class type is set before the read; the read keeps it and checks the motorcycle option.
  St().Record.ClassType = u"MOTORCYCLE";
  Read(u"AB-000123");
  EXPECT_EQ(St().Record.ClassType, u"MOTORCYCLE");
  EXPECT_TRUE(El(u"optMotorcycleCover")->Checked());
  EXPECT_EQ(Value(u"cboClassCode"), u"MC1");
  EXPECT_EQ(Value(u"cboClassUse"), u"MU");
  EXPECT_EQ(St().ClassMinDrivingAge, u"16");
  EXPECT_EQ(St().Record.NamedDrivers.NamedDriver, (TextList{u"ALI", u"BAKAR"}));

  // Agent type "B" shows the master/fleet road tax type.
  St().AgentType = u"B";
  // AgentType is taken when the tab builds, so the tab is loaded again by leaving it and coming
  // back.
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  fe.Settle();
  ASSERT_TRUE(fe.ChooseTab(u"COVCover"));
  fe.Settle();
  EXPECT_EQ(Value(u"cboTransactionType"), u"M");
}

TEST_F(CoverTabTest, TheDocumentOfATransferOrExtensionIsReadForTheCopy) {
  // A note issued on the cover-note screen, as the stand-in's read answers it (its insured renamed).
  std::vector<BStr> note = IssuedNoteRead();
  // The note has the field count of the cover-note read, not that of the administrator's read.
  ASSERT_EQ(note.size(), adminrecord::kCoverNoteReadFieldCount);
  // The earlier note's insured and expiry are changed so the copy shows which record it came from.
  note[3] = u"EARLIER INSURED";
  note[29] = u"31-Dec-2024";
  // An extension reads the earlier note with "1" as the last argument, unlike the "0" of the
  // administrator's read.
  server.Answer(u"UlvoGIUWR.CoverNote.Read", u"AB-000100\uFFFBA0001\uFFFB1", Join(note));
  std::vector<BStr> policy(adminrecord::kPolicyFieldCount);
  policy[2] = u"POLICY HOLDER";
  policy[30] = u"30-Nov-2024";
  // The policy reply carries a header before U+FFFB, followed by the policy's fields.
  server.Answer(u"Cavrel.Policy.Read", u"VPC/123\uFFFBA0001\uFFFB1", u"header\uFFFB" + Join(policy));

  struct Case {
    const char* name;
    BStr type, document;
    BStr originalName, originalExpiry;
  };
  // Type "E" copies the earlier cover note and "T" the policy, both named at position 68. Type "N"
  // keeps the record read as its own copy, so the copy shows this record's name and expiry.
  const Case cases[] = {
      {"extension of a cover note", u"E", u"AB-000100", u"EARLIER INSURED", u"31-Dec-2024"},
      {"transfer of a policy", u"T", u"VPC/123", u"POLICY HOLDER", u"30-Nov-2024"},
      {"a new note is its own copy", u"N", u"AB-000100", u"TAN AH KOW", u"31-May-2025"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Position 67 is the type, 68 the document number, 113 the client code and 175 the GST
    // registration number.
    AnswerRead(u"AB-000123", AdminRecord({{67, c.type}, {68, c.document}, {113, u"C0001"}, {175, u"GST1"}}));
    Read(u"AB-000123");
    EXPECT_EQ(St().OriginalRecord.Name, c.originalName);
    EXPECT_EQ(St().OriginalRecord.ExpiryDate, c.originalExpiry);
    EXPECT_EQ(St().Record.TransactionType, c.type);
    if (c.type == u"E") {
      // The insured's details from the read's own positions.
      EXPECT_EQ(St().OriginalRecord.ClientCode, note[110]);
      EXPECT_EQ(St().OriginalRecord.Nationality, note[111]);
      EXPECT_EQ(St().OriginalRecord.DOB, note[117]);
      EXPECT_FALSE(St().OriginalRecord.DOB.empty());
    }
    // What the read takes after the copy was settled is the reset's in the copy.
    if (c.type == u"N") {
      EXPECT_EQ(St().OriginalRecord.ClientCode, u"");
      EXPECT_EQ(St().OriginalRecord.GSTRegNo, u"");
      EXPECT_EQ(St().Record.GSTRegNo, u"GST1");
    }
  }
}

TEST_F(CoverTabTest, TheCoverNotesClientIsReadIntoBothCopies) {
  // A client reply of 22 fields joined with U+FFFE: field 0 is the code, 1 the name, 13 "f13" and
  // 14 the house telephone.
  const BStr client = Join({u"C0001", u"tan ah kow", u"a1234", u"800111-01-1123", u"", u"M", u"11-Jan-1980", u"S",
                            u"mal", u"1 jalan\nkl", u"kuala lumpur", u"50000", u"14", u"f13", u"03-1234", u"",
                            u"012-345", u"tan@example.com", u"f18", u"x", u"y", u"z"});
  server.Answer(u"UlvoGlobal.Client.Read", u"C0001", client);
  // The note itself carries the client code at 113, the house telephone at 8 and the NatBiz value
  // at 165.
  AnswerRead(u"AB-000123", AdminRecord({{113, u"C0001"}, {8, u"03-9999"}, {165, u"NB1"}}));
  Read(u"AB-000123");
  const AmendmentClient& read = St().ClientRead;
  // ClientRead holds the client reply upper-cased, with the dash dropped from the telephone:
  // "03-1234" gives "031234".
  EXPECT_EQ(read[AmendmentClient::Name], u"TAN AH KOW");
  EXPECT_EQ(read[AmendmentClient::Field13], u"F13");
  EXPECT_EQ(read[AmendmentClient::HouseTel], u"031234");
  // ClientWrite keeps "f13" as the reply had it. It takes the upper-cased name, the note's own
  // telephone ("03-9999" to "039999"), the NatBiz value and the insured type.
  const AmendmentClient& write = St().ClientWrite;
  EXPECT_EQ(write[AmendmentClient::Field13], u"f13");
  EXPECT_EQ(write[AmendmentClient::Name], u"TAN AH KOW");
  EXPECT_EQ(write[AmendmentClient::HouseTel], u"039999");
  EXPECT_EQ(write[AmendmentClient::NatBiz], u"NB1");
  EXPECT_EQ(write[AmendmentClient::InsuredType], u"P");

  // No client code: no client read.
  server.calls.clear();
  AnswerRead(u"AB-000124", AdminRecord());
  Read(u"AB-000124");
  // With no client code at position 113, no client read is made and ClientRead's name stays empty.
  for (const BStr& call : server.calls) EXPECT_EQ(call.find(u"UlvoGlobal.Client.Read"), BStr::npos);
  EXPECT_EQ(St().ClientRead[AmendmentClient::Name], u"");
}

// ---- the client block ----

BStr ClientRecordText(std::initializer_list<std::pair<std::size_t, BStr>> given) {
  // A client reply of 19 fields, empty except at the given positions, joined as a read reply is.
  std::vector<BStr> f(19);
  for (const auto& [p, v] : given) f[p] = v;
  return Join(f);
}

// FillClientFields takes the insured type from the record: a business registration at position 4
// wins over an identity number at 3 and gives "C", while an identity number alone gives "P". The
// new-address box is unchecked afterwards in every case.
TEST_F(CoverTabTest, FillingAClientByTheRecordsFields) {
  struct Case {
    const char* name;
    BStr record;
    bool startPersonal;
    BStr insuredType;  // as the state holds it afterwards
    BStr clientCode, nric, businessRegistration, houseTel, address4;
    bool driversDropped;
  };
  // A company drops the named persons to one entry. A code that reads as a date leaves the client
  // code box as "KEPT" and the checked boxes empty. With no identity the checked option stays, and
  // six address lines put "D E F" in the fourth box.
  const Case cases[] = {
      {"field 4 first", ClientRecordText({{0, u"C1"}, {1, u"TAN SDN BHD"}, {2, u"A1"}, {3, u"800111-01-1123"},
                                          {4, u"BR-9"}, {14, u"03-11"}}),
       true, u"C", u"C1", u"", u"BR-9", u"0311", u"", true},
      {"fields 3 and 2", ClientRecordText({{0, u"C2"}, {1, u"ALI"}, {3, u"800111-01-1123"}, {14, u"03-22"}}), false,
       u"P", u"C2", u"800111-01-1123", u"", u"0322", u"", false},
      {"a code that reads as a date", ClientRecordText({{0, u"01-01-2020"}, {1, u"ALI"}, {2, u"A1"}}), true, u"P",
       u"KEPT", u"", u"", u"", u"", false},
      {"no identity: the option checked stays",
       ClientRecordText({{0, u"C3"}, {1, u"ALI"}, {14, u"03-33"}, {9, u"A\r\nB\nC\nD\nE\nF"}}), true, u"P", u"C3", u"",
       u"", u"0333", u"D E F", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNAACov& page = Page();
    // The service tax and the named persons are preset so the option handler's changes show.
    St().Record.InsuredType = u"P";
    St().Record.ServiceTaxPercentage = u"6.00";
    St().Record.NamedDrivers.NamedDriver = {u"ALI", u"BAKAR"};
    St().PremiumFactorsChanged = false;
    El(u"optPersonalType")->SetChecked(c.startPersonal);
    El(u"optCompanyType")->SetChecked(!c.startPersonal);
    El(u"txtClientCode")->SetValue(u"KEPT");
    El(u"chkNewAdd")->SetChecked(true);
    // The record text goes straight to the page method, with no server read.
    page.FillClientFields(c.record);
    EXPECT_EQ(St().Record.InsuredType, c.insuredType);
    EXPECT_EQ(Value(u"txtClientCode"), c.clientCode);
    EXPECT_EQ(Value(u"txtNRIC"), c.nric);
    EXPECT_EQ(Value(u"txtBusinessRegistration"), c.businessRegistration);
    EXPECT_EQ(Value(u"txtHouseTel"), c.houseTel);
    EXPECT_EQ(Value(u"txtAddress4"), c.address4);
    EXPECT_FALSE(El(u"chkNewAdd")->Checked());
    EXPECT_EQ(St().Record.NamedDrivers.NamedDriver.size(), c.driversDropped ? 1u : 2u);
    EXPECT_EQ(St().ClientRead.PageClientCode, c.clientCode);
    // In every case the state's name is the name box upper-cased.
    EXPECT_EQ(St().Record.Name, vb::UCase(Value(u"txtName")));
    // The option handler is expected to have run for the records holding the identity number, and
    // for the date-code case, picked out by the first letter "a" of its name.
    bool optionHandlerRan = c.record.find(u"800111") != BStr::npos || c.name[0] == 'a';
    if (optionHandlerRan) {
      EXPECT_TRUE(St().PremiumFactorsChanged);
    }
    // A personal insured set by the option handler has its service tax set to "0".
    if (c.insuredType == u"P" && optionHandlerRan) {
      EXPECT_EQ(St().Record.ServiceTaxPercentage, u"0");
    }
  }
}

TEST_F(CoverTabTest, ValidatingANameWithAnIdentityNumber) {
  // Client C7 has gender "F" at position 5, a town at 10, the house telephone at 14 and an address
  // at 9; C8 has only the telephone.
  const BStr one = ClientRecordText({{0, u"C7"}, {1, u"O'NEIL"}, {3, u"800111-01-1123"}, {5, u"F"}, {10, u"KL"},
                                     {14, u"03-77"}, {9, u"9 JALAN"}});
  const BStr other = ClientRecordText({{0, u"C8"}, {1, u"O'NEIL"}, {3, u"800111-01-1123"}, {14, u"03-88"}});
  server.Answer(u"UlvoGlobal.Client.Read", u"C7", one);
  server.Answer(u"UlvoGlobal.Client.Read", u"C8", other);
  struct Case {
    const char* name;
    BStr typed, oldNric;
    BStr reply;
    BStr shown;       // txtNRIC afterwards
    BStr validation;  // the input sent, "" for none
    BStr clientCode;  // afterwards
    BStr dialogAnswer;
  };
  // The validation input of the first three cases: the trimmed name with each apostrophe doubled,
  // U+FFFB, then the formatted number.
  const BStr input = u"O''NEIL\uFFFB800111-01-1123";
  // Twelve digits are shown as "800111-01-1123". A reply of several clients, joined by U+FFFF,
  // goes to the enquiry dialog. "na" shows as "-" with nothing sent; "-" with an old number
  // validates by the old number. An invalid "12345" is cleared and the old number "A'12" is sent
  // as "A''12".
  const Case cases[] = {
      {"twelve digits, one client", u"800111011123", u"", one, u"800111-01-1123", input, u"C7", u""},
      {"several clients, one chosen", u"800111-01-1123", u"", one + u"\uFFFF" + other, u"800111-01-1123", input, u"C8",
       u"C8"},
      {"no match", u"800111-01-1123", u"", u"", u"800111-01-1123", input, u"", u""},
      // "-" is no number: nothing to look for.
      {"na", u"na", u"", u"", u"-", u"", u"", u""},
      {"a dash and no old number", u"-", u"", u"", u"-", u"", u"", u""},
      {"a dash and an old number", u"-", u"A1", u"", u"-", u"O''NEIL\uFFFBA1", u"", u""},
      {"invalid, old number given", u"12345", u"A'12", u"", u"", u"O''NEIL\uFFFBA''12", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    St().Record.Name = u"";
    El(u"optPersonalType")->SetChecked(true);
    // The client boxes are emptied in each case, because a client found fills only empty boxes.
    for (const char16_t* id : {u"txtClientCode", u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4",
                               u"txtTown", u"txtHouseTel"})
      El(id)->SetValue(u"");
    El(u"txtName")->SetValue(u"O'NEIL ");
    El(u"txtOldNRIC")->SetValue(c.oldNric);
    El(u"txtNRIC")->SetValue(c.typed);
    // The dialog is answered only where the reply lists several clients.
    if (!c.dialogAnswer.empty()) fe.AnswerDialog(u"dlgEnq.htm", Variant(c.dialogAnswer));
    server.Answer(u"UlvoGlobal.Client.Validate", c.validation, c.reply);
    server.calls.clear();
    ui->ClearTranscript();
    Page().txtNRIC_onblur();
    fe.Settle();
    // When a client is found the box is compared with itself, so only the cases with no client
    // check the number shown.
    EXPECT_EQ(Value(u"txtNRIC"), c.clientCode.empty() ? c.shown : Value(u"txtNRIC"));
    bool validated = false;
    // Any validate call counts, whatever its argument.
    for (const BStr& call : server.calls) validated = validated || call.starts_with(u"UlvoGlobal.Client.Validate|");
    EXPECT_EQ(validated, !c.validation.empty());
    if (!c.validation.empty()) {
      EXPECT_TRUE(Called(u"UlvoGlobal.Client.Validate", c.validation));
    }
    EXPECT_EQ(Value(u"txtClientCode"), c.clientCode);
    // The gender "F", the address and the telephone without its dash come from C7's record, which
    // is then stored as the client read.
    if (c.clientCode == u"C7") {
      // One client: only empty boxes filled, then the client read and stored.
      EXPECT_EQ(Value(u"txtAddress"), u"9 JALAN");
      EXPECT_EQ(Value(u"txtHouseTel"), u"0377");
      EXPECT_EQ(Value(u"cboGender"), u"F");
      EXPECT_EQ(St().ClientRead.PageClientCode, u"C7");
    }
    if (c.clientCode == u"C8") {
      EXPECT_EQ(Value(u"txtHouseTel"), u"0388");
    }
  }

  // A client code present, or nothing changed against the state: no validation.
  El(u"txtNRIC")->SetValue(u"800111-01-1123");
  El(u"txtClientCode")->SetValue(u"C7");
  server.calls.clear();
  Page().txtNRIC_onblur();
  El(u"txtClientCode")->SetValue(u"");
  St().Record.Name = u"O'NEIL";
  St().Record.NRIC = u"800111-01-1123";
  St().Record.OldNRIC = u"";
  El(u"txtOldNRIC")->SetValue(u"");
  Page().txtNRIC_onblur();
  for (const BStr& call : server.calls) EXPECT_FALSE(call.starts_with(u"UlvoGlobal.Client.Validate|"));
}

// The first blur compares the typed "--BR--1" with the state's "br-1" and finds a change. It
// validates, shows the cleaned "BR-1", and the returned record fills the client code.
TEST_F(CoverTabTest, TheBusinessRegistrationIsValidatedOnlyWhenChanged) {
  const BStr company = ClientRecordText({{0, u"C9"}, {1, u"TAN SDN BHD"}, {4, u"BR-1"}, {14, u"03-99"}});
  server.Answer(u"UlvoGlobal.Client.Read", u"C9", company);
  // The validate input is the name, U+FFFB and the cleaned number.
  server.Answer(u"UlvoGlobal.Client.Validate", u"TAN SDN BHD\uFFFBBR-1", company);
  El(u"optCompanyType")->SetChecked(true);
  El(u"optPersonalType")->SetChecked(false);
  El(u"txtName")->SetValue(u"TAN SDN BHD");
  El(u"txtClientCode")->SetValue(u"");
  El(u"txtBusinessRegistration")->SetValue(u"--BR--1");
  // The state is held in lower case so the second blur shows that the comparison ignores case.
  St().Record.Name = u"tan sdn bhd";
  St().Record.BusinessRegistration = u"br-1";
  server.calls.clear();
  Page().txtBusinessRegistration_onblur();
  EXPECT_TRUE(Called(u"UlvoGlobal.Client.Validate", u"TAN SDN BHD\uFFFBBR-1"));
  EXPECT_EQ(Value(u"txtBusinessRegistration"), u"BR-1");
  // The cleaned number is also written to ClientWrite.
  EXPECT_EQ(St().ClientWrite[AmendmentClient::BusinessRegistration], u"BR-1");
  EXPECT_EQ(Value(u"txtClientCode"), u"C9");

  // Unchanged against the state, without regard to case: nothing.
  server.calls.clear();
  El(u"txtClientCode")->SetValue(u"");
  El(u"txtBusinessRegistration")->SetValue(u"BR-1");
  // "BR-1" against "br-1" counts as unchanged, so no server call is made at all.
  St().Record.BusinessRegistration = u"br-1";
  Page().txtBusinessRegistration_onblur();
  EXPECT_TRUE(server.calls.empty());
}

// Checking the box empties the client code, the address and the postcode. Unchecking restores them
// from ClientRead, spreading the address over the four boxes.
TEST_F(CoverTabTest, TheNewAddressBoxClearsAndRestoresTheClientsAddress) {
  struct Case {
    const char* name;
    BStr address;
    BStr boxes[4];
  };
  // Lines split on "\r\n" and on "\n". Lines past the fourth are joined into the fourth box with
  // spaces, e.g. "D E F"; an empty address leaves four empty boxes.
  const Case cases[] = {
      {"four lines", u"A\r\nB\nC\nD", {u"A", u"B", u"C", u"D"}},
      {"six lines", u"A\nB\nC\nD\nE\nF", {u"A", u"B", u"C", u"D E F"}},
      {"none", u"", {u"", u"", u"", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AmendmentClient& read = St().ClientRead;
    // ClientRead is set directly, so the restore reads no client.
    read.PageClientCode = u"C1";
    read[AmendmentClient::Address] = c.address;
    read[AmendmentClient::Postal] = u"50000";
    read[AmendmentClient::Town] = u"KL";
    El(u"chkNewAdd")->SetChecked(true);
    Page().chkNewAdd_onclick();
    // NewAdd follows the box's checked state.
    EXPECT_TRUE(St().NewAdd);
    EXPECT_EQ(Value(u"txtClientCode"), u"");
    EXPECT_EQ(Value(u"txtAddress"), u"");
    EXPECT_EQ(Value(u"txtPostal"), u"");
    El(u"chkNewAdd")->SetChecked(false);
    Page().chkNewAdd_onclick();
    EXPECT_FALSE(St().NewAdd);
    EXPECT_EQ(Value(u"txtClientCode"), u"C1");
    EXPECT_EQ(Value(u"txtAddress"), c.boxes[0]);
    EXPECT_EQ(Value(u"txtAddress2"), c.boxes[1]);
    EXPECT_EQ(Value(u"txtAddress3"), c.boxes[2]);
    EXPECT_EQ(Value(u"txtAddress4"), c.boxes[3]);
    EXPECT_EQ(Value(u"txtPostal"), u"50000");
    // The note's address is the one the boxes show again.
    EXPECT_EQ(St().Record.Address, c.address);
  }
}

// A client found by identity number while the boxes show the note's five-line address: the boxes
// keep it, and so does the note (it once took the client's two lines, under boxes that showed
// five: the save wrote the joined fourth box as one line, over 25 characters, and was refused).
TEST_F(CoverTabTest, AClientFoundKeepsTheAddressTheBoxesShow) {
  const BStr fiveLines = u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nBANDAR BARU\r\nOFF JALAN TUN RAZAK\r\nKUALA LUMPUR";
  const BStr one = ClientRecordText({{0, u"C7"}, {1, u"O'NEIL"}, {3, u"800111-01-1123"}, {9, u"9 JALAN\nTAMAN Q"}});
  server.Answer(u"UlvoGlobal.Client.Read", u"C7", one);
  server.Answer(u"UlvoGlobal.Client.Validate", u"O''NEIL\uFFFB800111-01-1123", one);
  St().Record.Address = fiveLines;
  St().Record.Name = u"";
  El(u"optPersonalType")->SetChecked(true);
  // The fourth box shows the note's fourth and fifth lines joined with a space.
  const BStr shown[] = {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"BANDAR BARU", u"OFF JALAN TUN RAZAK KUALA LUMPUR"};
  // kAddressBoxIds lists the four address boxes in display order.
  for (std::size_t i = 0; i < 4; ++i) El(kAddressBoxIds[i])->SetValue(shown[i]);
  El(u"txtClientCode")->SetValue(u"");
  El(u"txtName")->SetValue(u"O'NEIL ");
  // Twelve digits, so the validation sends the formatted number.
  El(u"txtNRIC")->SetValue(u"800111011123");
  Page().txtNRIC_onblur();
  fe.Settle();
  ASSERT_EQ(Value(u"txtClientCode"), u"C7");
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Value(kAddressBoxIds[i]), shown[i]) << i;
  EXPECT_EQ(St().Record.Address, fiveLines);
  // The client's own two-line address is still kept in ClientRead.
  EXPECT_EQ(St().ClientRead[AmendmentClient::Address], u"9 JALAN\nTAMAN Q");
  // The kept five-line address passes the entry address check.
  EXPECT_EQ(toolkit::EntryAddressFault(St().Record.Address), std::nullopt);
}

// The read trims the code (" C5 " to "C5") and fills the boxes. Status 1 shows "Record Not Found."
// and status 5 the generic error, both under "Get Client", with the name box untouched.
TEST_F(CoverTabTest, ReadingAndSearchingAClient) {
  const BStr client = ClientRecordText({{0, u"C5"}, {1, u"LIM"}, {3, u"800111-01-1123"}});
  server.Answer(u"UlvoGlobal.Client.Read", u"C5", client);
  server.Answer(u"UlvoGlobal.Client.Read", u"C404", u"", 1);
  server.Answer(u"UlvoGlobal.Client.Read", u"C500", u"", 5);
  struct Case {
    BStr code, box;
  };
  const Case cases[] = {{u" C5 ", u""},
                        {u"C404", u"Record Not Found."},
                        {u"C500", u"An unknown error has occurred. Please consult your system administrator immediately."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.code));
    ui->ClearTranscript();
    // Preset so that a failed read shows as "before".
    El(u"txtName")->SetValue(u"before");
    El(u"txtClientCode")->SetValue(c.code);
    Page().cmdReadClientCode_onclick();
    if (c.box.empty()) {
      EXPECT_TRUE(ui->Transcript().empty());
      EXPECT_EQ(Value(u"txtName"), u"LIM");
      EXPECT_EQ(Value(u"txtClientCode"), u"C5");
    } else {
      ASSERT_EQ(ui->Transcript().size(), 1u);
      EXPECT_EQ(ui->Transcript()[0].text, c.box);
      EXPECT_EQ(ui->Transcript()[0].caption, u"Get Client");
      EXPECT_EQ(Value(u"txtName"), u"before");
    }
  }
  // The search: the chosen client read and filled.
  El(u"txtName")->SetValue(u"before");
  // The search answers with the chosen code, which is trimmed before the read, as the read button
  // does.
  fe.AnswerDialog(u"dlgEnq.htm", Variant(BStr(u" C5 ")));
  Page().cmdSearchClientCode_onclick();
  ASSERT_FALSE(fe.Dialogs().empty());
  // The dialog argument joins "Client Enquiry" and two more fields with U+FFFD.
  EXPECT_EQ(fe.Dialogs().back().argument.ToDisplayText(), u"Client Enquiry\uFFFDA0001\uFFFDadmin01");
  // The features string is compared exactly as the page builds it.
  EXPECT_EQ(fe.Dialogs().back().features,
            u"status=no; dialogwidth=700px; dialogheight=400px; help: no; resizable: no; center: yes';");
  EXPECT_EQ(Value(u"txtName"), u"LIM");
}

// ApplyInsuredType checks the option that matches the state's type. A personal type shows the
// state's gender, "F" when it is empty. A company clears the gender and disables the identity box.
// An empty type leaves both options unchecked and the gender box as it was.
TEST_F(CoverTabTest, TheInsuredTypeOfTheState) {
  struct Case {
    BStr type, gender;
    bool personal, company;
    BStr shownGender;
  };
  const Case cases[] = {{u"P", u"M", true, false, u"M"},
                        {u"P", u"", true, false, u"F"},
                        {u"C", u"M", false, true, u""},
                        {u"", u"M", false, false, u"M"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type));
    // Both options are unchecked and the gender set to "M" before each case, so any change shows.
    El(u"optPersonalType")->SetChecked(false);
    El(u"optCompanyType")->SetChecked(false);
    El(u"cboGender")->SetValue(u"M");
    St().Record.InsuredType = c.type;
    St().Record.Gender = c.gender;
    St().Record.NamedDrivers.NamedDriver = {u"ALI"};
    Page().ApplyInsuredType();
    EXPECT_EQ(El(u"optPersonalType")->Checked(), c.personal);
    EXPECT_EQ(El(u"optCompanyType")->Checked(), c.company);
    EXPECT_EQ(Value(u"cboGender"), c.shownGender);
    if (c.company) {
      EXPECT_TRUE(El(u"txtNRIC")->Disabled());
    }
  }
  // The company option chosen drops the named persons.
  St().Record.NamedDrivers.NamedDriver = {u"ALI", u"BAKAR"};
  // The company option drops the named persons to a single empty entry and marks the rating
  // factors changed.
  Page().optCompanyType_onclick();
  EXPECT_EQ(St().Record.NamedDrivers.NamedDriver, TextList{BStr()});
  EXPECT_TRUE(St().PremiumFactorsChanged);
}

}  // namespace
}  // namespace pelmar::amendment::test
