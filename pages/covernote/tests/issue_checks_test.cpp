// The save workflow's checks: one entry that passes them all, and for each check a change that
// makes it the first to fail, with the message it shows and the tab it opens. Nothing reaches the
// write, the client write or the numbering on the server when a check fails.
#include "pages/covernote/tests/issue_fixture.h"

namespace pelmar::covernote::test {
namespace {

// Joins the fields of the open-cover duplicate check's input; below it builds engine, chassis, an
// empty field and the class code.
const BStr I = u"\uFFFB";

// One row per check: a named change applied to an entry that otherwise passes every check, the
// first box and tab that change must produce, and any replies queued for boxes that ask a
// question.
struct CheckCase {
  const char* name;
  std::function<void(IssueTest&)> change;
  const char16_t* message;  // the first box's text begins so ("" none shown)
  const char16_t* tab;      // the tab page loaded first ("" none)
  // Replies queued before the issue runs, one per question box the case expects; every one must be
  // used up, so a case that lists IDNO must actually reach that question.
  std::vector<int> answers = {};
};

// Runs the passing entry once to prove it reaches the write, then runs every case from a fresh
// passing entry, so each case shows which check fails first under that single change and that
// nothing past the checks runs.
TEST_F(IssueTest, EachCheckStopsTheIssueAtItsFirstFailureWithItsMessageAndTab) {
  auto& self = *this;
  // R and S call Record() and State() at each use instead of holding a reference taken once, so
  // each case's change works on whatever the fixture holds when that case runs.
  auto R = [&self]() -> CoverNoteRecord& { return self.Record(); };
  auto S = [&self]() -> CoverNoteEntryState& { return self.State(); };
  // Scripts the server's AMLA contract-type call to answer "1" for this input; the AMLA cases call
  // it before blanking a field, since those cases expect the occupation, business, employer and
  // phone messages only with that answer in place.
  auto amla = [&self] { self.server.Answer(u"dazorodazaded.Agent.CheckValidContractTypeAMLA", u"N\uFFFEPC01", u"1"); };
  // Several checks on the same tab share one incomplete-data message, so those cases differ only
  // by their change and are told apart by the tab opened.
  const BStr cover = u"Data on [Cover] is incomplete!", vehicle = u"Data on [Vehicle] is incomplete!";
  const BStr premium = u"Data on [Premium] is incomplete!";
  // Listed by group; within each group the expected message is the one that check shows when it is
  // the first to fail.
  const std::vector<CheckCase> cases = {
      // ---- the pre-issue checks, tab by tab ----
      {"name blank", [&](IssueTest&) { R().Name = u"  "; }, cover.c_str(), u"COVCover.htm"},
      {"document of a transfer", [&](IssueTest&) { R().TransactionType = u"T"; }, cover.c_str(), u"COVCover.htm"},
      {"old IC of a person", [&](IssueTest&) { R().OldNRIC = u""; }, cover.c_str(), u"COVCover.htm"},
      {"registration of a company",
       [&](IssueTest&) {
         // A company with both identity numbers blank fails on its registration number, not on the
         // old IC that a person needs.
         R().InsuredType = u"C";
         R().OldNRIC = R().NRIC = u"";
       },
       cover.c_str(), u"COVCover.htm"},
      {"trailer class without its dates",
       [&](IssueTest&) {
         // A trailer number is given so the trailer-number check passes; the missing expiry date
         // is then the first failure.
         R().ClassCode = u"TR01";
         R().TrailerNumber = u"TRL 1";
         R().ExpiryDate = u"";
       },
       cover.c_str(), u"COVCover.htm"},
      {"trailer class without a trailer number", [&](IssueTest&) { R().ClassCode = u"TR01"; }, cover.c_str(),
       u"COVCover.htm"},
      {"trailer number as vehicle number", [&](IssueTest&) { R().TrailerNumber = u" wxy1234"; },
       u"Both the vehicle number and trailer number is the same.", u"COVCover.htm"},
      {"PDPA", [&](IssueTest&) { R().PDPAConsent = u""; }, u"Personal Data Protection Act. Please select Yes/No.",
       u"COVCover.htm"},
      {"GST registered", [&](IssueTest&) { R().GSTRegistered = u""; }, u"GST Registered. Please select Yes/No.",
       u"COVCover.htm"},
      {"GST business use", [&](IssueTest&) { R().GSTVehBizUse = u""; },
       u"Vehicle for Business use. Please select Yes/No.", u"COVCover.htm"},
      {"nationality", [&](IssueTest&) { R().Nationality = u" "; }, cover.c_str(), u"COVCover.htm"},
      {"AMLA occupation",
       [&](IssueTest&) {
         amla();
         R().InsOcc = u"";
       },
       u"Occupation is mandatory.\r\nClick OK to update this field.", u"COVCover.htm"},
      {"AMLA nature of business of a teacher",
       [&](IssueTest&) {
         amla();
         R().InsOcc = u"02";
       },
       u"Nature of business is mandatory.", u"COVCover.htm"},
      {"AMLA employer of a teacher",
       [&](IssueTest&) {
         // Nature of business is filled here, so for the same teacher occupation the employer name
         // becomes the first missing field.
         amla();
         R().InsOcc = u"02";
         R().NatBiz = u"01";
       },
       u"Employer name is mandatory.", u"COVCover.htm"},
      {"AMLA phone", [&](IssueTest&) {
         amla();
         R().MobileTel = u"";
       },
       u"Phone number is mandatory.\r\nClick OK to update any one of the phone number.", u"COVCover.htm"},
      {"e-mail reminder", [&](IssueTest&) { R().Email = u""; }, u"Email not entered.\r\nPlease click here to update the email.",
       u"COVCover.htm"},
      {"capacity", [&](IssueTest&) { R().Capacity = u"0"; }, u"Capacity MUST be greater than 0.", u"COVVeh.htm"},
      {"unit D against the named persons",
       [&](IssueTest&) {
         // Unit D with capacity 3 set against the entry's named persons; this mismatch opens no
         // tab, only the box.
         R().VehicleUOMCode = u"D";
         R().Capacity = u"3";
       },
       u"Vehicle Capacity do not match number of named person!\r\nPlease amend either one.", u""},
      {"hazardous goods", [&](IssueTest&) {
         // The hazard indicator is checked only for the commercial group, so the group is set
         // first.
         R().ClassGroup = u"COMMERCIAL";
         R().Hazard = u"";
       },
       u"Invalid Hazardous Goods indicator!", u"COVVeh.htm"},
      {"model", [&](IssueTest&) { R().Model = u""; }, vehicle.c_str(), u"COVVeh.htm"},
      {"log book of a registered vehicle", [&](IssueTest&) { R().LogBookNumber = u""; }, vehicle.c_str(),
       u"COVVeh.htm"},
      {"maintenance of a flagged device",
       [&](IssueTest&) {
         // Device code 02 is paired with a maintenance date so that the device's maintenance
         // check, not a missing device, is what fails.
         R().SecurityDevice = u"02";
         R().MaintenanceTo = u"31-Dec-2024";
       },
       vehicle.c_str(), u"COVVeh.htm"},
      {"number of claims", [&](IssueTest&) { R().NoOfClaims = u""; }, vehicle.c_str(), u"COVVeh.htm"},
      {"named-driver row without a name", [&](IssueTest&) { R().NamedDriverNames[1] = u""; }, vehicle.c_str(),
       u"COVVeh.htm"},
      {"no named driver",
       [&](IssueTest&) {
         R().NamedDriverNames = {u"", u""};
         R().NamedDriverICNos = {u"", u""};
       },
       u"No named driver added!\r\nPlease add at least 1 named driver.", u"COVVeh.htm"},
      {"previous insurer", [&](IssueTest&) { R().ExInsurerYes = true; }, u"Data on [NCD] is incomplete!",
       u"COVClm.htm"},
      {"pay mode of an other-premium entry",
       [&](IssueTest&) {
         // The same pay-mode change as the next case, but an other-premium transaction moves the
         // focus to the other-premium tab instead of the rated one.
         S().CNPaymentInfo = u"1";
         R().TransactionType = u"O";
       },
       premium.c_str(), u"COVOPrem.htm"},
      {"pay mode after the new-premium day", [&](IssueTest&) { S().CNPaymentInfo = u"1"; }, premium.c_str(),
       u"COVNPrem.htm"},
      // The premium tab in use is focused (the rated one after the new-premium day), never a hidden one.
      {"premium not calculated", [&](IssueTest&) { S().IsPremiumCalculated = false; },
       u"Please double check the premium data before proceed with issuance.", u"COVNPrem.htm"},
      {"region", [&](IssueTest&) { R().Region = u""; }, premium.c_str(), u"COVNPrem.htm"},
      // ---- entry and field checks ----
      {"address line too long", [&](IssueTest&) { R().Address = u"12 JALAN AMAN\r\n\r\n\r\nTAMAN MAJU JAYA INDAH 12345"; },
       u"Each address field must not be more than 25 characters long!", u"COVCover.htm"},
      {"address of one character", [&](IssueTest&) { R().Address = u"A"; },
       u"Invalid address! Address must be at least 2 characters.", u"COVCover.htm"},
      {"skipped address line", [&](IssueTest&) { R().Address = u"12 JALAN AMAN\r\n\r\nTAMAN MAJU"; },
       u"Invalid address! You cannot skip and address line.", u"COVCover.htm"},
      {"identity number", [&](IssueTest&) { R().NRIC = u"800101@14-5555"; }, u"@ character(s) invalid for NRIC",
       u"COVCover.htm"},
      {"ISM enquiry not sent", [&](IssueTest&) { S().NCDRequestSent = false; },
       u"All New/Renewal Transaction must send ISM enquiry for NCD before proceed with issuance.", u"COVClm.htm"},
      {"mobile number", [&](IssueTest&) { R().MobileTel = u"0991234567"; }, u"Invalid phone number prefix!", u"COVCover.htm"},
      {"e-mail", [&](IssueTest&) { R().Email = u"@tan.example.com"; }, u"@ is invalid first character for email", u"COVCover.htm"},
      {"more named drivers than covered",
       [&](IssueTest&) {
         // Adds a third named driver with only the name filled; every column gets a row so the
         // columns keep the same length and only the count exceeds what is covered.
         for (TextList* column : {&R().NamedDriverNames, &R().NamedDriverICNos, &R().NamedDriverDOBs,
                                  &R().NamedDriverLicenceDates, &R().NamedDriverGenders, &R().NamedDriverOccupations})
           column->push_back(column == &R().NamedDriverNames ? u"WONG" : u"");
         R().NamedDriverLicenceNos.push_back(u"");
         R().NamedDriverRelationships.push_back(u"");
       },
       u"Please remove the specified named driver at the Vehicle tab", u"COVVeh.htm"},
      {"transfer to the same insured",
       [&](IssueTest&) {
         // A transfer whose current name equals the name as read is treated as a transfer to the
         // same insured.
         R().TransactionType = u"T";
         R().DocumentNumber = u"VPC0000100";
         S().AsRead.Name = R().Name;
       },
       u"Please update the new insured name before proceed to issue this cover note!", u""},
      {"new prime mover with its trailer",
       [&](IssueTest&) {
         // A new registration together with a trailer number is refused in one cover note.
         R().VehicleNumber = u"new";
         R().TrailerNumber = u"TRL 1";
       },
       u"Issuance of new registration for prime mover and trailer in 1 cover note is not allowed!", u"COVCover.htm"},
      {"issue date past its grace", [&](IssueTest&) { R().DateOfIssue = u"10-Jun-2024"; },
       u"Issue date MUST NOT exceed 3 days grace period.", u"COVCover.htm"},
      {"cover date before the issue", [&](IssueTest&) { R().EffectiveDate = u"01-Jun-2024"; },
       u"Effective date MUST NOT be earlier than Issue date.",
       u"COVCover.htm"},
      {"period over two years", [&](IssueTest&) { R().ExpiryDate = u"13-Jun-2027"; },
       u"Period of Cover MUST NOT be more than 2 years.", u"COVCover.htm"},
      {"seating capacity", [&](IssueTest&) { R().SeatingCapacity = u"0"; }, u"Seating Capacity MUST be greater than 0.",
       u"COVVeh.htm"},
      // ---- duplicate, premium and reissue checks ----
      {"sums insured", [&](IssueTest&) { self.issue.sumsInsuredValid = false; }, u"", u""},
      {"policy in force, not extended",
       [&](IssueTest&) { self.server.Answer(u"UlvoGIUWR.CoverNote.CheckDuplicateEx", DuplicateInput(u"WXY1234"), u"", 1); },
       u"Policy with the vehicle number and overlapped POI is in force.\r\nProceed with extension of the policy?", u"",
       {ui::IDNO}},
      {"cover note already issued",
       [&](IssueTest&) { self.server.Answer(u"UlvoGIUWR.CoverNote.CheckDuplicateEx", DuplicateInput(u"WXY1234"), u"", 2); },
       u"Cover note with the same vehicle number and overlapped POI has been issued!", u""},
      {"road-tax cover note, not transferred",
       [&](IssueTest&) { self.server.Answer(u"UlvoGIUWR.CoverNote.CheckDuplicateEx", DuplicateInput(u"WXY1234"), u"", 3); },
       u"Road Tax Purposes cover note has been issued for this vehicle number.", u"", {ui::IDNO}},
      {"duplicate check failed",
       [&](IssueTest&) { self.server.Answer(u"UlvoGIUWR.CoverNote.CheckDuplicateEx", DuplicateInput(u"WXY1234"), u"", 97); },
       u"An unknown error has occurred.", u""},
      {"open cover issued with the same engine",
       [&](IssueTest&) {
         // The open-cover duplicate check is reached only for a new registration, so the vehicle
         // number is set to NEW before its answer is scripted with error 1.
         R().VehicleNumber = u"NEW";
         self.server.Answer(u"UlvoGIUWR.CoverNote.CheckOpenCoverDuplicate", u"ENG1" + I + u"CHS1" + I + I + u"PC01", u"", 1);
       },
       u"New registration car (Open Cover) cover note with the same chassis number or engine number has been issued!",
       u""},
      {"extension of an unknown policy",
       [&](IssueTest&) {
         // An extension of a document number the fixture does not know fails as an invalid policy
         // and opens the cover tab.
         R().TransactionType = u"E";
         R().DocumentNumber = u"VPC0000999";
       },
       u"Invalid policy!", u"COVCover.htm"},
      {"extended cover without its sum insured",
       [&](IssueTest&) {
         R().ExtCodes = {u"WS"};
         R().ExtSumInsureds = {u"0.40"};
         R().ExtPremiums = {u"50"};
       },
       u"Extended Sum Insured MUST be greater than 0.", u"COVPrem.htm"},
      {"capacity declined", [&](IssueTest&) { S().PremiumDeclineCode = 3; },
       u"Unable to get the base premium for the specified capacity", u"COVVeh.htm"},
      {"NCD relief without NCD",
       [&](IssueTest&) {
         R().ExtCodes = {u"NR"};
         R().ExtPremiums = {u"10"};
       },
       u"NCD amount is ZERO, not allow to add NCD Relief extended coverage.", u"COVPrem.htm"},
      {"crane without overturning",
       [&](IssueTest&) {
         R().ExtCodes = {u"CR"};
         R().ExtSumInsureds = {u"5000"};
         R().ExtPremiums = {u"10"};
       },
       u"M/Crane-Inc/Accd Damage To Boom extended coverage is only allowed if \r\npolicy is extended to Overturning "
       u"coverage!",
       u"COVPrem.htm"},
      {"special perils of a prime mover with a trailer",
       [&](IssueTest&) {
         // Prime-mover class plus a trailer plus the SP extension; each of the three is needed for
         // this check to be the one that fires.
         R().ClassCode = u"PM01";
         R().TrailerNumber = u"TRL 1";
         R().ExtCodes = {u"SP"};
         R().ExtPremiums = {u"10"};
       },
       u"SRCC & Inc Special Perils are not allowed for this class if \r\nthere is trailer attached with prime mover!",
       u"COVPrem.htm"},
      {"reissue without a cover note",
       [&](IssueTest&) {
         // Reissue mode with a blank cover note number fails before any other reissue check.
         S().EntryMode = kModeReissue;
         R().CoverNoteNumber = u"";
       },
       u"Please get a cover note first.", u""},
      {"reissue of a note not issued",
       [&](IssueTest&) {
         // Making the next number equal the current one marks the current note as not yet issued,
         // so reissuing it is refused.
         S().EntryMode = kModeReissue;
         S().NextCoverNoteNumber = R().CoverNoteNumber;
       },
       u"Unable to reissue cover note. Cover note to be reissued is not issued!", u""},
  };

  // The entry as it stands passes every check and reaches the write.
  PassingEntry();
  // Queued before Issue because boxes take their replies from the queue in order; the cases below
  // queue no IDOK, so none of them may reach this confirmation.
  ui->Answer(ui::IDOK);  // the issue confirmation
  Issue();
  // The fake issue records its sums-insured check and then the write of the entry's number; ASSERT
  // stops the test here so the loop never runs over an entry that fails already, and the message
  // lists whatever boxes appeared.
  ASSERT_EQ(issue.calls, (std::vector<BStr>{u"sums insured", u"write A-000001"})) << ToUtf8(JoinText(BoxTexts(), u" | "));
  // The confirmation is the only box; no check showed anything.
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(TabsLoaded().empty());

  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets the entry for every case, so changes never carry over from one case to the next.
    PassingEntry();
    c.change(*this);
    // Replies are queued in the order their questions appear; IDNO declines the extension or
    // transfer that a duplicate check offers.
    for (int answer : c.answers) ui->Answer(answer);
    Issue();
    // A reply left unused would mean the expected question was never asked.
    EXPECT_EQ(ui->PendingAnswers(), 0u);
    // The fake issue's write list stays empty when a check stops the save.
    EXPECT_TRUE(issue.writes.empty());
    std::vector<BStr> boxes = BoxTexts();
    // One box, the check's own (the sums-insured check, replaced here, shows its own).
    if (BStr(c.message).empty()) {
      // An empty message means no box at all; this holds for the sums-insured case, whose replaced
      // check shows nothing.
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u) << ToUtf8(JoinText(boxes, u" | "));
      // rfind at position 0 returns 0 only when the box starts with the expected text, so it tests
      // a prefix and ignores anything the box adds after it.
      EXPECT_EQ(boxes[0].rfind(c.message, 0), 0u) << ToUtf8(boxes[0]);
    }
    std::vector<BStr> tabs = TabsLoaded();
    // Only the first tab loaded is compared, which is where the failing check moves the user.
    if (BStr(c.tab).empty())
      EXPECT_TRUE(tabs.empty()) << ToUtf8(tabs[0]);
    else
      EXPECT_EQ(tabs.empty() ? BStr() : tabs[0], c.tab);
    // None of these later server calls may happen once a check has failed.
    for (auto appId : {u"UlvoGlobal.Client.Write", u"UlvoGIUWR.CoverNote.CheckSequence", u"UlvoGIUWR.CoverNote.AutoNumber"})
      EXPECT_TRUE(CallsOf(appId).empty()) << ToUtf8(appId);
  }
}

// A named-driver mismatch the premium tab's own save reports is not reported a second time by the
// issue checks; the issue only moves to the vehicle tab.
TEST_F(IssueTest, ANamedDriverMismatchLeftOnThePremiumTabOpensTheVehicleTabWithoutASecondMessage) {
  PassingEntry();
  CoverNoteRecord& r = Record();
  // Adds a name-only fourth row to all eight driver columns so the lists stay aligned while the
  // count exceeds the cover.
  for (TextList* column : {&r.NamedDriverNames, &r.NamedDriverICNos, &r.NamedDriverDOBs, &r.NamedDriverLicenceDates,
                           &r.NamedDriverLicenceNos, &r.NamedDriverGenders, &r.NamedDriverOccupations,
                           &r.NamedDriverRelationships})
    column->push_back(column == &r.NamedDriverNames ? u"WONG" : u"");
  // Makes the premium tab the current page, so its save runs first when Issue leaves it.
  LoadTab(u"COVPrem");
  ASSERT_EQ(State().CurrentPage, u"COVPrem");
  // The single box expected is the premium tab's longer wording, not the issue check's shorter
  // one.
  Issue();
  // The premium tab's own save has told the user already.
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please remove the specified named driver at the Vehicle tab or add the "
                                          u"associated extended coverage at Premium tab!"});
  EXPECT_EQ(TabsLoaded(), std::vector<BStr>{u"COVVeh.htm"});
  EXPECT_TRUE(issue.writes.empty());
}

}  // namespace
}  // namespace pelmar::covernote::test
