// The Cover tab's field handlers on the page file as the user works them, its identity and client
// reads, the display of the entry with its locks, the premium tab by date and the base document of
// a transfer or an extension.
#include "pages/covernote/tests/screen_fixture.h"

namespace pelmar::covernote::test {
namespace {

const BStr F = u"\uFFFE";
const BStr P = u"\uFFFB";
const BStr I = u"\uFFFD";

// The separator goes only between fields and never before the first. So {"a", "b"} joined with F
// gives "a"+F+"b", a single field gives itself, and no fields give "".
BStr Join(const std::vector<BStr>& fields, const BStr& separator) {
  BStr out;
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? separator : BStr()) + fields[i];
  return out;
}

// A client record of 25 fields with the given ones set.
BStr ClientRecord(const std::map<int, BStr>& given) {
  // Fields that are not named stay empty, so ClientRecord({{0, u"CL7"}}) is "CL7" followed by 24
  // empty fields and 24 separators. The tests use field 19 as the insured type: "C" ticks the
  // company option.
  std::vector<BStr> f(25);
  for (const auto& [i, v] : given) f[static_cast<std::size_t>(i)] = v;
  return Join(f, F);
}

class CoverFieldsTest : public CoverNoteScreenTest {
 protected:
  void SetUp() override {
    CoverNoteScreenTest::SetUp();
    // The Formatting class is registered again with a factory that makes SeriesAFormatting, so the
    // page gets that object when it creates the class. Unregistering first leaves only the new
    // entry under the id.
    ClassInfo formatting = uiutility::Formatting::Class();
    formatting.create = [] { return std::make_shared<SeriesAFormatting>(); };
    ClassRegistry::Instance().Unregister(formatting.clsid);
    ClassRegistry::Instance().Register(formatting);
    // The Browse call with key "6" for PC01 answers three class uses, each a code and a
    // description. Use 02 is the business use that the company case later expects.
    server.Answer(u"Cavrel.Find.Browse", u"6" + P + u"PC01",
                  u"01" + F + u"SOCIAL\uFFFF02" + F + u"BUSINESS\uFFFF03" + F + u"OTHER");
    OpenIn(u"IssueCN");
    Clear();
  }
  // The pointer is kept in page_ so the reference returned stays valid after the call. EXPECT_TRUE
  // fails the case when the current tab is not a COVCover.
  COVCover& Page() {
    page_ = std::dynamic_pointer_cast<COVCover>(fe.CurrentTabPageClass());
    EXPECT_TRUE(page_);
    return *page_;
  }
  // Set and Tick write through page::SetValue and page::SetChecked; OfferAndSet relies on Set
  // running no change handler. Leave focuses the element and then blurs the tab, so the field's
  // blur handler runs.
  void Set(BStrView id, BStrView value) { page::SetValue(Tab(), id, value); }
  void Tick(BStrView id, bool on = true) { page::SetChecked(Tab(), id, on); }
  void Leave(BStrView id) {
    dom::user::Focus(El(id));
    dom::user::Blur(Tab());
  }
  // Types the text into the box and leaves it; an empty text empties the box first.
  void Put(BStrView id, const BStr& text) {
    // An emptied box still has to be left, so that its blur handler sees the empty value; any
    // other text goes through Enter.
    if (text.empty()) {
      Set(id, u"");
      Leave(id);
    } else {
      Enter(id, text);
    }
  }
  // The transaction type on the page without its change handler ("P" and "O" come with documents).
  void OfferAndSet(const BStr& type) {
    // The type is appended as an option only when the list does not already offer it, so Set
    // always finds the value to select.
    bool offered = false;
    for (const auto& option : El(u"cboTransactionType")->Options()) offered = offered || option->Value() == type;
    if (!offered)
      El(u"cboTransactionType")->SetInnerHTML(El(u"cboTransactionType")->InnerHTML() + u"<option value=" + type + u">" +
                                              type + u"</option>");
    Set(u"cboTransactionType", type);
  }
  std::shared_ptr<COVCover> page_;
};

// ---- the driving-experience rule, the date of birth and the licence ----

TEST_F(CoverFieldsTest, TheDrivingExperienceRuleComparesCalendarYearsOfAgeAndDriving) {
  // The label picks both the transaction type and how the licence box is read: byDate goes with
  // type N and a licence date, byYears with type R and a count of years.
  const BStr byDate = u"License No./ Date:", byYears = u"License No./ Years of Driving:";
  struct Case {
    const char* name;
    BStr label;
    bool motorcycle;
    BStr birth, effective, licence;
    BStr message;  // "" passes
  };
  // The expected messages count calendar years against the effective date. Case one: age 2024−1990
  // = 34, driving 2024−2000 = 24, and 24+17 = 41 > 34. Case two is a motorcyclist: age 35 and
  // 20+16 = 36 > 35. Case three: 18+17 = 35 equals the age and passes, while 19 gives 36 and
  // fails. Without an effective date the age counts as 26, so 10+17 = 27 fails and 9+17 = 26
  // passes.
  const Case cases[] = {
      {"a licence 24 years old for a car driver of 34", byDate, false, u"01-Dec-1990", u"01-Jan-2024", u"05-Mar-2000",
       u"Invalid driving license date. Years of Driving plus 17 (minimum driving age) must not exceed Driver's age. "
       u"\r\n[41 > 34]"},
      {"twenty years of a motorcyclist of 35", byYears, true, u"31-Dec-1989", u"01-Jan-2024", u"20",
       u"Invalid Years of Driving. Years of Driving plus 16 (minimum driving age) must not exceed Driver's age. "
       u"\r\n[36 > 35]"},
      {"years and age equal pass", byYears, false, u"01-Jan-1989", u"31-Dec-2024", u"18", u""},
      {"one year more fails", byYears, false, u"01-Jan-1989", u"31-Dec-2024", u"19",
       u"Invalid Years of Driving. Years of Driving plus 17 (minimum driving age) must not exceed Driver's age. "
       u"\r\n[36 > 35]"},
      {"no effective date counts as 26", byYears, false, u"01-Jan-1990", u"", u"10",
       u"Invalid Years of Driving. Years of Driving plus 17 (minimum driving age) must not exceed Driver's age. "
       u"\r\n[27 > 26]"},
      {"no effective date, nine years pass", byYears, false, u"01-Jan-1990", u"", u"9", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Set(u"cboTransactionType", c.label == byDate ? u"N" : u"R");
    El(u"lblLicense")->SetInnerText(c.label);
    // The cover option sets the minimum driving age that the rule adds: 16 for a motorcycle, 17
    // otherwise.
    Tick(c.motorcycle ? u"optMotorcycleCover" : u"optPrivateCover");
    Record().EffectiveDate = c.effective;
    Set(u"txtDOB", c.birth);
    Enter(u"txtLicenseDate", c.licence);
    EXPECT_EQ(State().MinDrivingAge, c.motorcycle ? u"16" : u"17");
    // A passing case shows no box and keeps the typed licence. A failing one shows exactly one
    // box, captioned Invalid Data, and empties the licence box.
    if (c.message.empty()) {
      EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts()[0]);
      EXPECT_FALSE(Value(u"txtLicenseDate").empty());
    } else {
      ASSERT_EQ(BoxTexts(), std::vector<BStr>{c.message});
      EXPECT_EQ(Boxes()[0].caption, u"Invalid Data");
      EXPECT_EQ(Value(u"txtLicenseDate"), u"");
    }
  }
  // A new business's licence date is written in the page's form; one in the future is refused.
  Clear();
  Set(u"cboTransactionType", u"N");
  El(u"lblLicense")->SetInnerText(byDate);
  Set(u"txtDOB", u"");
  // A loose date comes back in the page's dd-Mmm-yyyy form. 01-Jan-2025 lies after today
  // (14-Jun-2024), so it is refused and the box is emptied.
  Enter(u"txtLicenseDate", u"5 Mar 2001");
  EXPECT_EQ(Value(u"txtLicenseDate"), u"05-Mar-2001");
  Enter(u"txtLicenseDate", u"01-Jan-2025");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"License date MUST NOT be later than today's date."});
  EXPECT_EQ(Value(u"txtLicenseDate"), u"");
}

// Born in 2000 with effect in 2024 gives age 24. A licence from 2014 gives 10 years, and 10+17 =
// 27 > 24. Loading the tab checks the licence again, and a refused licence is cleared from the
// record as well as from the box.
TEST_F(CoverFieldsTest, ALicenceRefusedWhenTheTabIsLeftIsRemovedFromTheEntryToo) {
  Set(u"cboTransactionType", u"N");
  El(u"lblLicense")->SetInnerText(u"License No./ Date:");
  Record().EffectiveDate = u"14-Jun-2024";
  Set(u"txtDOB", u"01-Jan-2000");
  Set(u"txtLicenseDate", u"01-Jan-2014");
  Record().LicenseDate = u"01-Jan-2014";  // as the frame saved it before the page unloads
  LoadTab(u"COVCover");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].substr(0, 30), u"Invalid driving license date. ");
  EXPECT_EQ(Record().LicenseDate, u"");
}

TEST_F(CoverFieldsTest, TheDateOfBirthIsCheckedForItsCenturyAndTheMinimumAgeOfTheClass) {
  struct Case {
    BStr typed;
    BStr shown;
    BStr message;
  };
  // 1899 is before 1900. The age is counted in calendar years to 2024: 2008 gives 16 and is
  // refused, while 2007 gives 17 even though that birthday is still ahead. Spaces around a loose
  // date are dropped and the date is reformatted.
  const Case cases[] = {
      {u"31-Dec-1899", u"", u"Minimum year of the date must greater than 1900!"},
      {u"01-Jan-2008", u"", u"Age must be 17 or above."},  // 16 this calendar year
      {u"31-Dec-2007", u"31-Dec-2007", u""},                // 17 this year already counts
      {u" 2 Feb 1980 ", u"02-Feb-1980", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    Clear();
    Enter(u"txtDOB", c.typed);
    EXPECT_EQ(Value(u"txtDOB"), c.shown);
    EXPECT_EQ(BoxTexts(), c.message.empty() ? std::vector<BStr>{} : std::vector<BStr>{c.message});
  }
}

// ---- identity of the insured ----

TEST_F(CoverFieldsTest, TheNewIdentityNumberIsNormalisedOrRefused) {
  const BStr wrongSample = u"New IC number incorrect. Format [800111-01-1111].";
  struct Case {
    BStr typed;
    bool army;
    BStr number, birth, nationality, message;
  };
  // Twelve digits gain dashes as 6-2-4, and the first six digits, 800111, give the birth date
  // 11-Jan-1980 and nationality MAL. An empty number and "nil" get the sample message, and 800199
  // (day 99) gets a different one. An army number only loses its doubled dash and fills neither
  // date nor nationality.
  const Case cases[] = {
      {u"800111011123", false, u"800111-01-1123", u"11-Jan-1980", u"MAL", u""},
      {u"800111-01-1123", false, u"800111-01-1123", u"11-Jan-1980", u"MAL", u""},
      {u"", false, u"", u"", u"", wrongSample},
      {u"nil", false, u"", u"", u"", wrongSample},
      {u"800199011123", false, u"", u"", u"", u"New IC number incorrect. Format [800111-01-1123]."},
      {u"T--12-3", true, u"T-12-3", u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    Clear();
    Tick(u"chkArmyIC", c.army);
    // The old number, birth date and nationality are reset first, so each case shows only what the
    // new number wrote.
    Set(u"txtOldNRIC", u"");
    Set(u"txtDOB", u"");
    Set(u"cboNationality", u"OTH");
    Put(u"txtNRIC", c.typed);
    EXPECT_EQ(Value(u"txtNRIC"), c.number);
    EXPECT_EQ(Value(u"txtDOB"), c.birth);
    EXPECT_EQ(Value(u"cboNationality"), c.nationality);
    // An army number sets the old number to "-" and makes it read-only.
    if (c.army) {
      EXPECT_EQ(Value(u"txtOldNRIC"), u"-");
      EXPECT_TRUE(El(u"txtOldNRIC")->ReadOnly());
    }
    EXPECT_EQ(BoxTexts(), c.message.empty() ? std::vector<BStr>{} : std::vector<BStr>{c.message});
  }
}

TEST_F(CoverFieldsTest, TheOldIdentityNumberKeepsItsNoNumberWordUnlessBothAreNone) {
  struct Case {
    BStr number, typed, shown, message;
  };
  // "nil" is shown as "-" only when the new number is a real one. With the new number itself "-",
  // "nil" is refused. "A123456789" is longer than the A1234567 format allows.
  const Case cases[] = {
      {u"-", u"nil", u"", u"Old IC number incorrect. Format [A1234567]."},
      {u"800111-01-1123", u"nil", u"-", u""},
      {u"", u"A123456789", u"", u"Old IC number incorrect. Format [A1234567]."},
      {u"", u"A1234567", u"A1234567", u""},
  };
  // With a client code on the page, a valid old number is copied into the entry's client copy.
  // After the loop that copy holds A1234567 from the last case.
  Set(u"txtClientCode", u"C001");
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    Clear();
    Set(u"txtNRIC", c.number);
    Enter(u"txtOldNRIC", c.typed);
    EXPECT_EQ(Value(u"txtOldNRIC"), c.shown);
    EXPECT_EQ(BoxTexts(), c.message.empty() ? std::vector<BStr>{} : std::vector<BStr>{c.message});
  }
  EXPECT_EQ(State().Client.OldNRIC, u"A1234567");  // a known client's copy follows
}

TEST_F(CoverFieldsTest, AnIdentityNumberFindsTheClientOnceOrOffersTheChoice) {
  Tick(u"optPersonalType");
  // The quote in the typed name is doubled in the Validate request ("o''brien"), so the answer is
  // keyed that way.
  Enter(u"txtName", u"o'brien");
  BStr one = ClientRecord({{0, u"CL1"}, {1, u"O'BRIEN"}, {2, u"A7"}, {3, u"800111-01-1123"}, {5, u"M"},
                           {9, u"1 JALAN\nTAMAN"}, {10, u"KL"}, {11, u"50000"}, {14, u"03-1234"}, {15, u"03-99"},
                           {17, u"ob@x.my"}, {19, u"P"}});
  server.Answer(u"UlvoGlobal.Client.Validate", u"o''brien" + P + u"800111-01-1123", one);
  server.Answer(u"UlvoGlobal.Client.Read", u"CL1", one);
  Set(u"txtAddress2", u"");
  Set(u"txtBizTel", u"0312345678");
  // With one client found, the client is read by its code and fills the page. The address lines
  // split over two boxes, "03-1234" loses its dash, and the business phone the user typed is kept
  // over the client's "03-99".
  Enter(u"txtNRIC", u"800111011123");
  EXPECT_EQ(Value(u"txtClientCode"), u"CL1");
  EXPECT_EQ(Value(u"txtAddress"), u"1 JALAN");
  EXPECT_EQ(Value(u"txtAddress2"), u"TAMAN");
  EXPECT_EQ(Value(u"txtHouseTel"), u"031234");
  EXPECT_EQ(Value(u"txtBizTel"), u"0312345678");  // typed: kept
  EXPECT_EQ(State().ReadClient.Name, u"O'BRIEN");
  EXPECT_TRUE(fe.Dialogs().empty());

  // Two clients: the user chooses in the client enquiry; none chosen leaves the page as it is.
  BStr two = one + u"\uFFFF" + ClientRecord({{0, u"CL2"}, {1, u"O'BRIEN TWO"}, {3, u"800111-01-1123"}, {19, u"C"}});
  // The name is now the client's, as the lookup wrote it.
  server.Answer(u"UlvoGlobal.Client.Validate", u"O''BRIEN" + P + u"800111-01-1123", two);
  // Validate now answers two clients, so the enquiry dialog opens. No answer is queued yet, so
  // nothing is chosen and the client code stays empty.
  Set(u"txtClientCode", u"");
  Enter(u"txtNRIC", u"800111011123");
  ASSERT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_EQ(Value(u"txtClientCode"), u"");
  // The queued choice CL2 is taken at the next Enter. Its field 19 "C" ticks the company option
  // and sets the record's insured type.
  fe.AnswerDialog(u"dlgEnq.htm", Variant(u"CL2"));
  server.Answer(u"UlvoGlobal.Client.Read", u"CL2", ClientRecord({{0, u"CL2"}, {1, u"O'BRIEN TWO"}, {19, u"C"}}));
  Enter(u"txtNRIC", u"800111011123");
  EXPECT_EQ(Value(u"txtClientCode"), u"CL2");
  EXPECT_TRUE(El(u"optCompanyType")->Checked());
  EXPECT_EQ(Record().InsuredType, u"C");

  // An entry read from a cover note never asks the server.
  State().DocumentIsCoverNote = true;
  // The call log is emptied so that only calls made from here on count.
  server.calls.clear();
  Click(u"optPersonalType");
  Set(u"txtClientCode", u"");
  Enter(u"txtNRIC", u"800111011123");
  EXPECT_FALSE(Called(u"UlvoGlobal.Client.Validate"));
}

// ---- period of cover and premium tab ----

TEST_F(CoverFieldsTest, ThePremiumTabFollowsTheDateOfTheCoverAroundTheNewPremiumDate) {
  struct Case {
    BStr type, effective, inception, tab;
  };
  // Each case first resets the tab to COVNPrem, so a type that picks no tab, such as O, still
  // shows COVNPrem. N compares the effective date with 01-Jul-2024, and an empty date means today
  // (14-Jun-2024), which is before it. T and E compare the inception of the document read instead:
  // the transfer from 30-Jun stays on COVPrem although it starts in August, and the extension from
  // 01-Jul goes to COVNPrem although it starts in January.
  const Case cases[] = {
      {u"N", u"30-Jun-2024", u"", u"COVPrem"},
      {u"N", u"01-Jul-2024", u"", u"COVNPrem"},
      {u"N", u"", u"", u"COVPrem"},  // today, 14-Jun-2024
      {u"T", u"01-Aug-2024", u"30-Jun-2024", u"COVPrem"},
      {u"E", u"01-Jan-2024", u"01-Jul-2024", u"COVNPrem"},
      {u"O", u"01-Aug-2024", u"", u"COVNPrem"},  // unchanged
  };
  State().NewPremiumDate = u"01-Jul-2024";
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type + u" " + c.effective));
    State().PremiumTab = u"COVNPrem";
    State().IsRatedPremiumTab = true;
    OfferAndSet(c.type);
    Set(u"txtEffectiveDate", c.effective);
    State().AsRead.OriginalEffectiveDate = c.inception;
    Page().ChoosePremiumTabByDate();
    EXPECT_EQ(State().PremiumTab, c.tab);
    EXPECT_EQ(State().IsRatedPremiumTab, c.tab == u"COVNPrem");
  }
}

TEST_F(CoverFieldsTest, TheExpiryDateFollowsTheEffectiveDateByTransactionType) {
  struct Case {
    const char* name;
    BStr type, savedExpiry, effective, expiry;  // expiry "" : only the effective date is left
    BStr shownExpiry, message;
  };
  // New business runs a year less a day: 01-Jul-2024 to 30-Jun-2025, 29-Feb-2024 to 28-Feb-2025,
  // and an empty start from today to 13-Jun-2025. A transfer keeps its typed expiry. An expiry
  // before the start is refused: new business restores the saved expiry, while a transfer computes
  // a year from the start. An extension is capped at 31-Dec-2024 for a start of 01-Jul-2024. An
  // emptied extension expiry becomes the saved one plus six months.
  const Case cases[] = {
      {"new business: a year less a day", u"N", u"", u"01-Jul-2024", u"", u"30-Jun-2025", u""},
      {"29 February ends on 28 February", u"N", u"", u"29-Feb-2024", u"", u"28-Feb-2025", u""},
      {"an empty start is today", u"N", u"", u"", u"", u"13-Jun-2025", u""},
      {"a transfer keeps its expiry", u"T", u"", u"01-Jul-2024", u"KEEP", u"KEEP", u""},
      {"before the start: the saved one back", u"N", u"31-Dec-2024", u"01-Jul-2024", u"30-Jun-2024", u"31-Dec-2024",
       u"Expiry date MUST NOT be earlier than Effective Date."},
      {"a transfer's wrong expiry: one year from the start", u"T", u"31-Dec-2024", u"01-Jul-2024", u"30-Jun-2024",
       u"30-Jun-2025", u"Expiry date MUST NOT be earlier than Effective Date."},
      {"an extension beyond six months", u"E", u"", u"01-Jul-2024", u"01-Mar-2025", u"31-Dec-2024", u""},
      {"an extension within six months", u"E", u"", u"01-Jul-2024", u"30-Sep-2024", u"30-Sep-2024", u""},
      {"an extension from 29 February", u"E", u"", u"29-Feb-2024", u"01-Dec-2024", u"29-Aug-2024", u""},
      {"an emptied extension expiry: saved plus six months", u"E", u"31-Dec-2024", u"01-Jul-2024", u"EMPTY",
       u"30-Jun-2025", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    OfferAndSet(c.type);
    Record().ExpiryDate = c.savedExpiry;
    // KEEP is typed into the expiry box before the effective date is entered, to show that a
    // transfer leaves it alone. Otherwise the box left last is the one under test.
    if (c.expiry == u"KEEP") {
      Set(u"txtExpiryDate", u"KEEP");
      Enter(u"txtEffectiveDate", c.effective);
    } else if (c.expiry.empty()) {
      Put(u"txtEffectiveDate", c.effective);
    } else {
      Set(u"txtEffectiveDate", c.effective);
      Put(u"txtExpiryDate", c.expiry == u"EMPTY" ? BStr() : c.expiry);
    }
    EXPECT_EQ(Value(u"txtExpiryDate"), c.shownExpiry);
    EXPECT_EQ(BoxTexts(), c.message.empty() ? std::vector<BStr>{} : std::vector<BStr>{c.message});
  }
  // Typing in a date marks the premium for a new calculation.
  State().TariffPremiumEdited = State().LoadingEdited = true;
  State().PremiumFactorsChanged = false;
  dom::user::Key(El(u"txtEffectiveDate"), u'1');
  EXPECT_FALSE(State().TariffPremiumEdited || State().LoadingEdited);
  EXPECT_TRUE(State().PremiumFactorsChanged && State().RatedPremiumRecalcNeeded);
}

// ---- the display of the entry ----

TEST_F(CoverFieldsTest, TheDisplayLocksTheFieldsOfADocumentReadByTransactionType) {
  struct Case {
    BStr type;
    bool classLocked, coverLocked, numbersLocked, optionsLocked, clientLocked, effectiveLocked, expiryLocked;
  };
  const Case cases[] = {
      {u"N", false, false, false, false, false, false, false},
      {u"R", true, true, true, true, true, false, false},
      {u"T", true, true, true, true, false, false, true},
      {u"E", true, true, true, true, true, true, false},
      {u"D", true, true, true, true, true, true, true},
      {u"M", true, true, true, true, true, false, false},
      {u"I", true, true, false, true, true, false, false},
      {u"F", true, true, true, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type));
    Record().TransactionType = c.type;
    Record().ClassGroup = u"PRIVATE";
    Record().ClassCode = u"PC01";
    Record().DocumentNumber = u"P-1";
    Record().EffectiveDate = u"01-Jul-2024";
    Record().ExpiryDate = u"30-Jun-2025";
    Record().VehicleNumber = u"WXY1";
    State().DocumentLoaded = true;
    LoadTab(u"COVCover");
    EXPECT_EQ(El(u"cboClassCode")->Disabled() && El(u"cboClassUse")->Disabled(), c.classLocked);
    EXPECT_EQ(El(u"cboMotorCoverCode")->Disabled(), c.coverLocked);
    EXPECT_EQ(El(u"txtVehicleNumber")->ReadOnly() && El(u"txtTrailerNumber")->ReadOnly(), c.numbersLocked);
    for (auto id : {u"optPrivateCover", u"optCommercialCover", u"optMotorcycleCover"})
      EXPECT_EQ(El(id)->Disabled(), c.optionsLocked) << ToUtf8(id);
    EXPECT_EQ(El(u"txtClientCode")->ReadOnly(), c.clientLocked);
    EXPECT_EQ(El(u"txtEffectiveDate")->ReadOnly(), c.effectiveLocked);
    EXPECT_EQ(El(u"txtExpiryDate")->ReadOnly(), c.expiryLocked);
    EXPECT_EQ(El(u"txtDocumentNumber")->Disabled(), c.classLocked);
    // The client-read button is hidden only for E, D and M.
    bool buttonsHidden = c.type == u"E" || c.type == u"D" || c.type == u"M";
    EXPECT_EQ(El(u"cmdReadClientCode")->GetStyle().Visibility() == u"hidden", buttonsHidden);
  }
}

TEST_F(CoverFieldsTest, TheDisplayWhileTheTabLoadsKeepsTheChangeFlagsAndTheBranchUserTypesM) {
  // The flags are set to states the class option would change, so the load's effect on them can be
  // seen.
  State().PremiumFactorsChanged = false;
  State().RatedPremiumRecalcNeeded = false;
  State().TariffPremiumEdited = true;
  State().ExcessEdited = true;
  State().DocumentIsPolicy = true;
  LoadTab(u"COVCover");  // the class option the display runs sets and clears some of them
  EXPECT_FALSE(State().PremiumFactorsChanged);
  EXPECT_FALSE(State().RatedPremiumRecalcNeeded);
  EXPECT_TRUE(State().TariffPremiumEdited);
  EXPECT_TRUE(State().ExcessEdited);
  EXPECT_TRUE(State().DocumentIsPolicy);
  // Out of the load the same display leaves the option's marks.
  Page().ShowEntry();
  EXPECT_TRUE(State().PremiumFactorsChanged);
  EXPECT_FALSE(State().TariffPremiumEdited);

  // For a branch user (type B), loading the tab turns a new business into type M and locks the
  // type list.
  State().UserAgentType = u"B";
  Record().TransactionType = u"N";
  LoadTab(u"COVCover");
  EXPECT_EQ(Record().TransactionType, u"M");
  EXPECT_TRUE(El(u"cboTransactionType")->Disabled());
}

TEST_F(CoverFieldsTest, ANewRegistrationNumberEmptiesThePeriodAndIsRefusedWithATrailer) {
  // The placeholder is compared without regard to case, so "new" matches NEW. Such a vehicle
  // empties the effective date, locks the expiry, and takes the mandatory class off the
  // cover-period label.
  State().PlaceholderVehicleNumber = u"NEW";
  Record().TransactionType = u"N";
  Record().VehicleNumber = u"new";
  Record().EffectiveDate = u"01-Jul-2024";
  LoadTab(u"COVCover");
  EXPECT_EQ(Value(u"txtEffectiveDate"), u"");
  EXPECT_TRUE(El(u"txtExpiryDate")->ReadOnly());
  EXPECT_EQ(El(u"lblCoverPeriod")->ClassName(), u"clsLabel");
  // Another number gives the period back from today.
  Enter(u"txtVehicleNumber", u"wxy1");
  EXPECT_EQ(Value(u"txtVehicleNumber"), u"WXY1");
  EXPECT_EQ(Value(u"txtEffectiveDate"), u"14-Jun-2024");
  EXPECT_EQ(Value(u"txtExpiryDate"), u"13-Jun-2025");
  EXPECT_EQ(El(u"lblCoverPeriod")->ClassName(), u"clsMandatoryLabel");
  // A renewal may not name a vehicle not yet registered.
  Set(u"cboTransactionType", u"R");
  Enter(u"txtVehicleNumber", u"new");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"You are not allow to enter 'NEW'"});
  EXPECT_EQ(Value(u"txtVehicleNumber"), u"");
  // With a trailer of a prime mover the pair is refused.
  Clear();
  Set(u"cboTransactionType", u"N");
  Click(u"optCommercialCover");
  // On class CV01 with a trailer "new", any vehicle number is refused and emptied.
  Choose(u"cboClassCode", u"CV01");
  Set(u"txtTrailerNumber", u"new");
  Enter(u"txtVehicleNumber", u"WXY1");
  EXPECT_EQ(BoxTexts(),
            std::vector<BStr>{u"Issuance of new registration for prime mover and trailer in 1 cover note is not allowed!"});
  EXPECT_EQ(Value(u"txtVehicleNumber"), u"");
  // Spaces never reach either number.
  Set(u"txtTrailerNumber", u"");
  Enter(u"txtVehicleNumber", u"AB 12");
  EXPECT_EQ(Value(u"txtVehicleNumber"), u"AB12");
  // Without the parameter no number is the placeholder.
  Clear();
  // With the parameter empty, nothing counts as the placeholder, so neither number is checked.
  State().PlaceholderVehicleNumber = u"";
  Set(u"txtTrailerNumber", u"new");
  Enter(u"txtVehicleNumber", u"ABC1");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Value(u"txtVehicleNumber"), u"ABC1");
}

// ---- insured type, class of cover, GST and consent ----

TEST_F(CoverFieldsTest, TheInsuredTypeSwitchesTheLayoutAndTheSavedValuesComeBack) {
  // The record holds both a person's and a company's values. Switching the insured type shows the
  // ones that belong to the chosen type.
  Record().NRIC = u"800111-01-1123";
  Record().DOB = u"11-Jan-1980";
  Record().BusinessRegistration = u"123456-K";
  Record().FTZ = u"1";
  // Company: the identity number is emptied and locked, and the army box is ticked and locked. The
  // business registration and FTZ "1" (Yes) come from the record, marital status becomes C, gender
  // is emptied, and the use becomes 02, PC01's business use.
  Click(u"optCompanyType");
  EXPECT_EQ(Value(u"txtNRIC"), u"");
  EXPECT_TRUE(El(u"txtNRIC")->Disabled());
  EXPECT_TRUE(El(u"chkArmyIC")->Checked() && El(u"chkArmyIC")->Disabled());
  EXPECT_EQ(Value(u"txtBusinessRegistration"), u"123456-K");
  EXPECT_TRUE(El(u"optFTZYes")->Checked());
  EXPECT_EQ(El(u"lblNationality")->InnerHTML(), u"Country:");
  EXPECT_EQ(Record().MaritalStat, u"C");
  EXPECT_EQ(Record().Gender, u"");
  EXPECT_EQ(Value(u"cboClassUse"), u"02");
  Enter(u"txtNRIC", u"ignored");  // disabled: the user cannot type there
  // Back to a person: the record's number, birth date and gender return, the business number
  // empties, the service tax percentage becomes 0 and the use becomes 01.
  Click(u"optPersonalType");
  EXPECT_EQ(Value(u"txtNRIC"), u"800111-01-1123");
  EXPECT_EQ(Value(u"txtDOB"), u"11-Jan-1980");
  EXPECT_FALSE(El(u"chkArmyIC")->Checked());
  EXPECT_EQ(Value(u"txtBusinessRegistration"), u"");
  EXPECT_EQ(Value(u"cboGender"), u"M");
  EXPECT_EQ(Record().ServiceTaxPercentage, u"0");
  EXPECT_EQ(Value(u"cboClassUse"), u"01");
  EXPECT_EQ(El(u"lblNationality")->InnerHTML(), u"Nationality:");
}

TEST_F(CoverFieldsTest, CommercialCoverAnswersTheBusinessUseAndLocksTheClassesOfAnExtension) {
  // With no answer yet, commercial cover answers the business-use question Yes, locks No, and
  // writes "1" to the record.
  Record().GSTVehBizUse = u"";
  Click(u"optCommercialCover");
  EXPECT_TRUE(El(u"optGSTVehBizUseYes")->Checked());
  EXPECT_TRUE(El(u"optGSTVehBizUseNo")->Disabled());
  EXPECT_EQ(Record().GSTVehBizUse, u"1");
  EXPECT_FALSE(El(u"txtTrailerNumber")->ReadOnly());
  EXPECT_FALSE(El(u"optPrivateCover")->Disabled());  // a new business keeps the choice
  // The answer given stays locked on a private car.
  Click(u"optPrivateCover");
  EXPECT_TRUE(El(u"optGSTVehBizUseYes")->Checked());
  // A private car has no trailer, so its box is emptied and disabled. Motorcycle cover then sets
  // age 16 and its first class, MC01.
  EXPECT_EQ(Value(u"txtTrailerNumber"), u"");
  EXPECT_TRUE(El(u"txtTrailerNumber")->Disabled());
  EXPECT_EQ(State().MinDrivingAge, u"17");
  Click(u"optMotorcycleCover");
  EXPECT_EQ(State().MinDrivingAge, u"16");
  EXPECT_EQ(Value(u"cboClassCode"), u"MC01");
  // An extension locks the options on the class chosen.
  Set(u"cboTransactionType", u"E");
  Click(u"optMotorcycleCover");
  EXPECT_TRUE(El(u"optPrivateCover")->Disabled());
  EXPECT_TRUE(El(u"optCommercialCover")->Disabled());
  EXPECT_FALSE(El(u"optMotorcycleCover")->Disabled());
}

TEST_F(CoverFieldsTest, TheMotorcycleAndCommercialListsAreReadAgainAfterEachOther) {
  // Counts the FindMotorClass calls for one group in the server's log, where each call is recorded
  // as name|parameter.
  auto reads = [this](const BStr& group) {
    return std::count(server.calls.begin(), server.calls.end(), u"Cavrel.Find.FindMotorClass|" + group);
  };
  // The clicks are motorcycle, commercial, motorcycle, private. Group 1 is read at both motorcycle
  // clicks, group 2 once, and the private click reads no group 0 list.
  for (auto id : {u"optMotorcycleCover", u"optCommercialCover", u"optMotorcycleCover", u"optPrivateCover"}) Click(id);
  EXPECT_EQ(reads(u"1"), 2);
  EXPECT_EQ(reads(u"2"), 1);
  EXPECT_EQ(reads(u"0"), 0);
  // A class the new list lacks: its first class is chosen and the class change runs for it.
  EXPECT_EQ(Value(u"cboClassCode"), u"PC01");
  EXPECT_EQ(Record().ClassCode, u"PC01");
}

TEST_F(CoverFieldsTest, EnterReadsTheNumberOfItsModeAndTheClientCode) {
  struct Case {
    BStr mode;
    const char16_t* box;
    bool read;
  };
  // In read mode, Enter on the cover-note number reads it; in reissue mode, Enter on the second
  // number box does. Issue mode reads from neither box, so one call is logged or none.
  for (const Case& c : {Case{u"ReadCN", u"txtCoverNoteNumber", true}, Case{u"IssueCN", u"txtCoverNoteNumber", false},
                        Case{u"ReissueCN", u"txtCoverNoteNumber1", true},
                        Case{u"IssueCN", u"txtCoverNoteNumber1", false}}) {
    SCOPED_TRACE(ToUtf8(c.mode + u" " + c.box));
    Clear();
    State().EntryMode = c.mode;
    // The box is shown and enabled first, so the key reaches a field the user could actually type
    // in.
    El(c.box)->SetStyle(u"visibility", u"");
    El(c.box)->SetStyle(u"display", u"");
    page::EnableField(Tab(), c.box);
    dom::user::Key(El(c.box), 13);
    EXPECT_EQ(log.calls.size(), c.read ? 1u : 0u);
  }
  State().EntryMode = u"IssueCN";
  Clear();
  server.Answer(u"UlvoGlobal.Client.Read", u"CL7", ClientRecord({{0, u"CL7"}, {1, u"LIM"}, {19, u"P"}}));
  Set(u"txtClientCode", u"CL7");
  // Key 13 on the client code reads CL7 and fills the name from it.
  dom::user::Key(El(u"txtClientCode"), 13);
  EXPECT_EQ(Value(u"txtName"), u"LIM");
  EXPECT_EQ(State().ReadClient.ClientId, u"CL7");
}

TEST_F(CoverFieldsTest, TheConsentIsGivenForACompanyAndAskedOfAPersonAgain) {
  // The consent question is made visible first. While it shows, a company gives consent Y with No
  // locked, and a person clears the consent so the user can answer it.
  for (auto id : {u"lblPDPA", u"optPDPAYes", u"optPDPANo"}) page::SetVisibility(Tab(), id, true);
  Click(u"optCompanyType");
  EXPECT_TRUE(El(u"optPDPAYes")->Checked());
  EXPECT_TRUE(El(u"optPDPANo")->Disabled());
  EXPECT_EQ(Record().PDPAConsent, u"Y");
  Click(u"optPersonalType");
  EXPECT_FALSE(El(u"optPDPAYes")->Checked());
  EXPECT_FALSE(El(u"optPDPANo")->Disabled());
  EXPECT_EQ(Record().PDPAConsent, u"");
  Click(u"optPDPANo");
  EXPECT_TRUE(El(u"optPDPANo")->Checked());
  EXPECT_FALSE(El(u"optPDPAYes")->Checked());
  // Hidden, the question is left alone by the insured type.
  for (auto id : {u"lblPDPA", u"optPDPAYes", u"optPDPANo"}) page::SetVisibility(Tab(), id, false);
  Record().PDPAConsent = u"N";
  Click(u"optCompanyType");
  EXPECT_EQ(Record().PDPAConsent, u"N");
}

TEST_F(CoverFieldsTest, TheGstRegistrationNumberOpensOnlyForARegisteredInsured) {
  // Yes opens the number box and writes "1". No empties the box, disables it and writes "0".
  Click(u"optGSTRegisteredYes");
  EXPECT_FALSE(El(u"txtGSTRegNo")->Disabled());
  EXPECT_EQ(Record().GSTRegistered, u"1");
  Enter(u"txtGSTRegNo", u"G-1");
  Click(u"optGSTRegisteredNo");
  EXPECT_EQ(Value(u"txtGSTRegNo"), u"");
  EXPECT_TRUE(El(u"txtGSTRegNo")->Disabled());
  EXPECT_EQ(Record().GSTRegistered, u"0");
}

// ---- numbers, agent, issue date, address and contacts ----

TEST_F(CoverFieldsTest, TheSmallFieldsTidyTheirValuesAndKeepTheClientCopy) {
  // The cover-note number and the agent code are upper-cased on leaving. With user agent type C,
  // the agent code goes to UserAgentCodeForTypeA.
  Set(u"txtCoverNoteNumber", u"a-000001");
  Leave(u"txtCoverNoteNumber");
  EXPECT_EQ(Value(u"txtCoverNoteNumber"), u"A-000001");
  EXPECT_EQ(Record().CoverNoteNumber, u"A-000001");
  State().UserAgentType = u"C";
  Set(u"txtAgentCode", u"ag9");
  Leave(u"txtAgentCode");
  EXPECT_EQ(State().UserAgentCodeForTypeA, u"AG9");

  // The date of issue: today for an empty one, refused when too old or ahead.
  State().IssueDateLocked = true;
  struct Issue {
    BStr typed, shown, message;
  };
  // With the issue date locked, the date must lie between three days before today (14-Jun-2024)
  // and today. 11-Jun passes; 10-Jun and 15-Jun are refused and today is shown. An empty date
  // becomes today.
  for (const Issue& c : {Issue{u"", u"14-Jun-2024", u""}, Issue{u"11-Jun-2024", u"11-Jun-2024", u""},
                         Issue{u"10-Jun-2024", u"14-Jun-2024", u"Issue date MUST NOT exceed 3 days grace period."},
                         Issue{u"15-Jun-2024", u"14-Jun-2024", u"Issue date MUST NOT be later than today's date."}}) {
    SCOPED_TRACE(ToUtf8(c.typed));
    Clear();
    Set(u"txtDateOfIssue", c.typed);
    Leave(u"txtDateOfIssue");
    EXPECT_EQ(Value(u"txtDateOfIssue"), c.shown);
    EXPECT_EQ(BoxTexts(), c.message.empty() ? std::vector<BStr>{} : std::vector<BStr>{c.message});
  }
  // Unlocked, an old date passes and is only reformatted.
  State().IssueDateLocked = false;
  Set(u"txtDateOfIssue", u"1 Jan 2020");
  Leave(u"txtDateOfIssue");
  EXPECT_EQ(Value(u"txtDateOfIssue"), u"01-Jan-2020");

  Clear();
  // A single character is refused, in a box with OK and the stop icon.
  Enter(u"txtAddress", u"1");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Invalid address!\r\nAddress must be at least 2 characters long."});
  EXPECT_EQ(Boxes()[0].style, ui::MB_OK | ui::MB_ICONSTOP);

  // Phones by their prefix lists; a known client's copy follows a valid one.
  Clear();
  // Each phone box has its own prefix list: 012 is refused as a house number (the box is emptied)
  // but taken as a mobile. With a client code, each valid value also goes to the client copy, and
  // the e-mail loses its space.
  Set(u"txtClientCode", u"C001");
  Enter(u"txtHouseTel", u"0121234567");
  EXPECT_EQ(Value(u"txtHouseTel"), u"");
  Enter(u"txtMobileTel", u"0121234567");
  EXPECT_EQ(Value(u"txtMobileTel"), u"0121234567");
  EXPECT_EQ(State().Client.MobileTel, u"0121234567");
  Enter(u"txtEmail", u"a b@x.my");
  EXPECT_EQ(Value(u"txtEmail"), u"ab@x.my");
  EXPECT_EQ(State().Client.Email, u"ab@x.my");
  Set(u"txtClientCode", u"");
  // Without a client code the client copy does not take the value.
  Enter(u"txtBizTel", u"0031234567");
  EXPECT_EQ(State().Client.BizTel, u"");

  // A mortgagee typed by hand has no code.
  Record().ReadItem30 = u"M01";
  // Typing in the mortgagee box clears the code read with it.
  dom::user::Key(El(u"txtMortgagee"), u'X');
  EXPECT_EQ(Record().ReadItem30, u"");
}

TEST_F(CoverFieldsTest, APostcodeFillsTownAndStateOrIsRefused) {
  // The answer is the town and the state code separated by F, and the town is upper-cased. A
  // postcode with no answer is refused and empties the postcode, the town and the state choice.
  server.Answer(u"DazoRodazaded.Find.FindPostCodeDetails", u"50000", u"kuala lumpur" + F + u"14");
  Enter(u"txtPostal", u"50000");
  EXPECT_EQ(Value(u"txtTown"), u"KUALA LUMPUR");
  EXPECT_EQ(Value(u"cboState"), u"14");
  Enter(u"txtPostal", u"00000");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Invalid postcode"});
  EXPECT_EQ(Value(u"txtPostal"), u"");
  EXPECT_EQ(Value(u"txtTown"), u"");
  EXPECT_EQ(El(u"cboState")->SelectedIndex(), 0);
}

// ---- clients ----

TEST_F(CoverFieldsTest, TheClientReadByCodeFillsThePageAndTheEntrysCopies) {
  // Fields 9 (five address lines mixing CR LF and LF), 17 (e-mail), 22 ("0", the GST answer No)
  // and 24 (town code) feed the checks below.
  BStr record = ClientRecord({{0, u"CL1"}, {1, u"tan ah kow"}, {2, u"a12"}, {3, u"800111-01-1123"}, {5, u"M"},
                              {6, u"11-Jan-1980"}, {7, u"M"}, {8, u"mal"}, {9, u"1 jalan satu\r\nb\nc\nd\ne"},
                              {10, u"kl"}, {11, u"50000"}, {12, u"14"}, {13, u"x"}, {14, u"03-12-34"},
                              {17, u"Tan@X.my"}, {18, u"02"}, {19, u"P"}, {22, u"0"}, {23, u"G9"}, {24, u"KL"}});
  server.Answer(u"UlvoGlobal.Client.Read", u"CL1", record);
  // The code is typed with spaces around it, and the read still finds CL1, so the spaces are
  // dropped.
  Enter(u"txtClientCode", u" CL1 ");
  Click(u"cmdReadClientCode");
  EXPECT_EQ(Value(u"txtName"), u"tan ah kow");
  EXPECT_EQ(Value(u"txtNRIC"), u"800111-01-1123");
  EXPECT_EQ(Value(u"txtHouseTel"), u"031234");
  // Five lines: the fourth box carries the rest, and no line keeps a carriage return; the lines as
  // read. The address is held in upper case, as the entry's copy of the client.
  EXPECT_EQ(Value(u"txtAddress"), u"1 jalan satu");
  EXPECT_EQ(Value(u"txtAddress4"), u"d e");
  EXPECT_EQ(Record().Address, u"1 JALAN SATU\r\nB\nC\nD\nE");
  EXPECT_TRUE(El(u"optGSTRegisteredNo")->Checked());
  EXPECT_TRUE(El(u"txtGSTRegNo")->Disabled());
  EXPECT_EQ(Value(u"cboTown"), u"KL");
  // The master copy is upper-cased in every field checked here except the e-mail.
  const CoverNoteClient& master = State().ReadClient;
  EXPECT_EQ(master.ClientId, u"CL1");
  EXPECT_EQ(master.Name, u"TAN AH KOW");
  EXPECT_EQ(master.Nationality, u"MAL");
  EXPECT_EQ(master.Field13, u"X");
  EXPECT_EQ(master.Email, u"Tan@X.my");
  EXPECT_EQ(Record().Name, u"TAN AH KOW");
  EXPECT_EQ(Record().HouseTel, u"031234");
  // The tab saved with the boxes as shown: the client's five lines, none joined, in upper case.
  ASSERT_TRUE(modCoverNote::SavePageState(cx(), u"COVCover", Tab()));
  EXPECT_EQ(Record().Address, u"1 JALAN SATU\r\nB\r\nC\r\nD\r\nE");

  // New address: cleared, then the master's address and code back (CR LF read as a line end).
  State().ReadClient.Address = u"1 JALAN SATU\r\nTAMAN\r\nKL\r\nWP";
  Set(u"cboTransactionType", u"N");
  // Ticking New Address empties the client code and the address. Unticking brings back the
  // master's code and its address, split at each CR LF.
  Click(u"chkNewAdd");
  EXPECT_EQ(Value(u"txtClientCode"), u"");
  EXPECT_EQ(Value(u"txtAddress"), u"");
  Click(u"chkNewAdd");
  EXPECT_EQ(Value(u"txtClientCode"), u"CL1");
  EXPECT_EQ(Value(u"txtAddress"), u"1 JALAN SATU");
  EXPECT_EQ(Value(u"txtAddress3"), u"KL");
  EXPECT_EQ(Value(u"txtAddress4"), u"WP");

  // A code the server does not know.
  Clear();
  // Status 1 with an empty text gives a "Record Not Found." box captioned Get Client, and the page
  // keeps the previous client.
  server.Answer(u"UlvoGlobal.Client.Read", u"CL9", u"", 1);
  Enter(u"txtClientCode", u"CL9");
  Click(u"cmdReadClientCode");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record Not Found."});
  EXPECT_EQ(Boxes()[0].caption, u"Get Client");
  EXPECT_EQ(Value(u"txtName"), u"tan ah kow");

  // A record cut short (24 fields): error 9 shown, nothing of it on the page or in the entry.
  Clear();
  BStr shortRecord = ClientRecord({{0, u"CL8"}, {1, u"CUT SHORT"}, {19, u"P"}});
  // Cutting at the last separator leaves 24 fields. The read shows error 9 (Subscript out of
  // range) in one box, and the page, ReadClient and the record all keep CL1.
  shortRecord.resize(shortRecord.rfind(u'\uFFFE'));
  server.Answer(u"UlvoGlobal.Client.Read", u"CL8", shortRecord);
  Enter(u"txtClientCode", u"CL8");
  Click(u"cmdReadClientCode");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find(u"Subscript out of range"), BStr::npos) << ToUtf8(Boxes()[0].text);
  EXPECT_EQ(Value(u"txtName"), u"tan ah kow");
  EXPECT_EQ(State().ReadClient.ClientId, u"CL1");
  EXPECT_EQ(Record().Name, u"TAN AH KOW");
}

TEST_F(CoverFieldsTest, AClientFoundByIdentityFillsOnlyWhatIsEmptyAndAnEmptyTypeIsReadTwoWays) {
  // Field 22 is empty, so the record gives no insured type, and the two show routines settle it
  // differently.
  BStr record = ClientRecord({{0, u"CL5"}, {1, u"ANG"}, {9, u"1 JALAN\nTAMAN"}, {14, u"03-1"}, {16, u"012-9"},
                              {22, u""}});
  server.Answer(u"UlvoGlobal.Client.Read", u"CL5", record);
  Set(u"txtAddress2", u"TYPED");
  Set(u"txtMobileTel", u"0127777777");
  // The validated show writes only into empty boxes. With the second address line typed, no
  // address line is written, not even the empty first one. The typed mobile stays, and the empty
  // house phone takes "031".
  Page().ShowValidatedClient(record);
  EXPECT_TRUE(El(u"optPersonalType")->Checked());  // no type: a person here
  EXPECT_EQ(Value(u"txtAddress"), u"");
  EXPECT_EQ(Value(u"txtAddress2"), u"TYPED");
  EXPECT_EQ(Value(u"txtHouseTel"), u"031");
  EXPECT_EQ(Value(u"txtMobileTel"), u"0127777777");
  EXPECT_EQ(State().ReadClient.ClientId, u"CL5");  // read again and stored

  // The plain show overwrites the boxes: the address and the mobile "0129" appear, both GST
  // options are left unticked and open, and New Address is unticked.
  Page().ShowClient(record);
  EXPECT_TRUE(El(u"optCompanyType")->Checked());  // no type: a company here
  EXPECT_EQ(Value(u"txtNRIC"), u"");
  EXPECT_EQ(Value(u"txtAddress"), u"1 JALAN");
  EXPECT_EQ(Value(u"txtMobileTel"), u"0129");
  EXPECT_FALSE(El(u"optGSTRegisteredYes")->Checked() || El(u"optGSTRegisteredNo")->Checked());
  EXPECT_FALSE(El(u"optGSTRegisteredYes")->Disabled());
  EXPECT_FALSE(El(u"txtGSTRegNo")->Disabled());
  EXPECT_FALSE(El(u"chkNewAdd")->Checked());
}

TEST_F(CoverFieldsTest, TheClientOfADocumentReadMergesIntoTheEntry) {
  // The record keeps its own name, while its empty nationality is taken from the client,
  // upper-cased. InsOcc comes from field 18 and EmpName from field 21. The entry's Client copy
  // takes the record's name, field 13 as sent, and the house phone without its dash; ReadClient
  // holds field 13 upper-cased.
  Record().ClientCode = u"CL1";
  Record().Name = u"FROM POLICY";
  Record().Nationality = u"";
  Record().HouseTel = u"03-5";
  server.Answer(u"UlvoGlobal.Client.Read", u"CL1",
                ClientRecord({{0, u"CL1"}, {1, u"FROM CLIENT"}, {8, u"oth"}, {13, u"f13"}, {18, u"03"}, {21, u"ACME"}}));
  Page().ReadDocumentClient();
  EXPECT_EQ(Record().Name, u"FROM POLICY");
  EXPECT_EQ(Record().Nationality, u"OTH");
  EXPECT_EQ(Record().InsOcc, u"03");
  EXPECT_EQ(Record().EmpName, u"ACME");
  EXPECT_EQ(State().Client.Name, u"FROM POLICY");
  EXPECT_EQ(State().Client.Field13, u"f13");
  EXPECT_EQ(State().Client.HouseTel, u"035");
  EXPECT_EQ(State().ReadClient.Field13, u"F13");
  // A failed read leaves both copies.
  server.Answer(u"UlvoGlobal.Client.Read", u"CL1", u"", 3);
  Record().Name = u"OTHER";
  Page().ReadDocumentClient();
  EXPECT_EQ(State().Client.Name, u"FROM POLICY");
}

// ---- policy choice, class uses, list count ----

TEST_F(CoverFieldsTest, ThePolicyChoiceReadsAgainWithItsKeyAndAnAnswerWithoutKeyChoosesNothing) {
  struct Case {
    Variant answer;
    BStr number, key;
    bool read;
  };
  // "VPC1?2" splits at '?' into the number VPC1 and the key 2, and the document is read once. An
  // empty answer, no answer, or one without '?' chooses nothing, empties the number and reads
  // nothing.
  const Case cases[] = {
      {Variant(u"VPC1?2"), u"VPC1", u"2", true},
      {Variant(u""), u"", u"", false},
      {Variant(), u"", u"", false},
      {Variant(u"VPC1"), u"", u"", false},
  };
  for (const Case& c : cases) {
    Clear();
    State().PolicyReadOption.clear();
    Set(u"txtDocumentNumber", u"VPC");
    fe.AnswerDialog(u"dlgEnq.htm", c.answer);
    bool chosen = Page().ShowEnquiryOptions(u"VPC1" + I + u"1" + F + u"VPC1" + I + u"2");
    EXPECT_EQ(chosen, c.read);
    EXPECT_EQ(Value(u"txtDocumentNumber"), c.number);
    EXPECT_EQ(State().PolicyReadOption, c.key);
    EXPECT_EQ(log.calls.size(), c.read ? 1u : 0u);
  }
  ASSERT_FALSE(fe.Dialogs().empty());
  EXPECT_EQ(fe.Dialogs()[0].argument.ToBStr(),
            u"Enquiry Options" + I + u"AG001" + I + u"agent01" + I + u"VPC1" + F + u"1\uFFFFVPC1" + F + u"2");
  EXPECT_EQ(Page().CountListItems(u""), u"0");
  EXPECT_EQ(Page().CountListItems(I + u"a" + I + u"b"), u"2");
  EXPECT_EQ(Page().CountListItems(u"a" + I + u"b"), u"2");
}

TEST_F(CoverFieldsTest, ThePrivateCarClassUsesLeaveOutTheOtherInsuredTypesPreset) {
  server.Answer(u"Cavrel.Find.Browse", u"6" + P + u"PC02",
                u"01A" + F + u"PERSONAL USE\uFFFF02B" + F + u"COMPANY USE\uFFFF03C" + F + u"OTHER");
  Record().ClassCode = u"PC02";
  auto uses = [this] {
    std::vector<BStr> values;
    for (const auto& o : El(u"cboClassUse")->Options()) values.push_back(o->Value());
    return values;
  };
  // For a private car, a company drops use 01A and a person drops 02B; 03C stays for both.
  // Commercial cover keeps all three uses.
  Tick(u"optPrivateCover");
  Tick(u"optCompanyType");
  Page().GetUse();
  EXPECT_EQ(uses(), (std::vector<BStr>{u"02B", u"03C"}));
  Tick(u"optPersonalType");
  Page().GetUse();
  EXPECT_EQ(uses(), (std::vector<BStr>{u"01A", u"03C"}));
  Tick(u"optCommercialCover");
  Page().GetUse();
  EXPECT_EQ(uses().size(), 3u);
}

// ---- the base document of a transfer or an extension ----

// A cover-note record of n fields whose every field tells its number, with the given ones set.
std::vector<BStr> NumberedRecord(std::size_t n, const std::map<int, BStr>& given) {
  // Field i holds "V" followed by i unless the map sets it. Map entries at or beyond n are
  // skipped, so one map builds records of any length.
  std::vector<BStr> record(n);
  for (std::size_t i = 0; i < n; ++i) record[i] = u"V" + ToText(static_cast<std::int32_t>(i));
  for (const auto& [i, v] : given)
    if (static_cast<std::size_t>(i) < n) record[static_cast<std::size_t>(i)] = v;
  return record;
}

std::map<int, BStr> CoverNoteAmounts() {
  std::map<int, BStr> m;
  // These fields hold the amount "1". The short-record case shows that an empty field 23 is
  // refused.
  for (int i : {21, 22, 23, 24, 32, 33, 34, 41, 46, 47, 48, 49, 50, 51, 53, 54, 55, 56, 57, 58, 59, 60, 159, 163})
    m[i] = u"1";
  // These fields come in loose forms that the copy must normalise. 2 holds a date and time
  // together. 28, 29 and 86 are dates. 8 is a phone number with dashes. 32 (45000.6) becomes
  // "45,001". 53 (25) becomes "25.00". 84 is a lower-case agent code. 61, 99 and 62 are two-item
  // lists.
  m[2] = u"14-Jun-2024 09:30:00 AM";
  m[28] = u"1-Jul-2024";
  m[29] = u"30-Jun-2025";
  m[86] = u"1 Jul 2023";
  m[8] = u"03-771-2";
  m[32] = u"45000.6";
  m[53] = u"25";
  m[84] = u"ag1";
  m[95] = m[96] = m[97] = u"";
  m[20] = u"01";
  m[61] = u"ALI" + I + u"ABU";
  m[99] = u"IC1" + I + u"IC2";
  m[62] = u"WS" + I + u"PA";
  m[63] = u"1000" + I + u"0";
  return m;
}

TEST_F(CoverFieldsTest, ACoverNoteBaseDocumentOf164FieldsFillsTheCopyFieldByField) {
  CoverNoteRecord& b = State().AsRead;
  b.ClassGroup = u"PRIVATE";
  b.TransactionType = u"N";
  b.ClassUse = u"KEEP";
  // The entry's own flags hold three items, so the test can see that the base document's flags
  // stay apart from them.
  State().UserInExtPrms = {true, true, true};
  Record().TransactionType = u"T";
  // The rows give the member each field reaches after reformatting. TransactionType and ClassUse
  // are not read, so they keep the values set above.
  Page().StoreBaseDocument(true, NumberedRecord(164, CoverNoteAmounts()));
  EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts()[0]);
  struct Row {
    BStr CoverNoteRecord::* member;
    BStr expected;
  };
  const Row rows[] = {
      {&CoverNoteRecord::DateOfIssue, u"14-Jun-2024"},  {&CoverNoteRecord::TimeOfIssue, u"09:30:00 AM"},
      {&CoverNoteRecord::Name, u"V3"},                  {&CoverNoteRecord::HouseTel, u"037712"},
      {&CoverNoteRecord::ReadItem10, u"V10"},           {&CoverNoteRecord::Remark, u"V14"},
      {&CoverNoteRecord::MotorCoverCode, u"01"},        {&CoverNoteRecord::ServiceTaxPercentage, u"1.00"},
      {&CoverNoteRecord::EffectiveDate, u"01-Jul-2024"}, {&CoverNoteRecord::ReadItem30, u"V30"},
      {&CoverNoteRecord::VehicleSumInsured, u"45,001"}, {&CoverNoteRecord::Capacity, u"1.00"},
      {&CoverNoteRecord::NCDYear, u"V52"},              {&CoverNoteRecord::NCDPercentText, u"25.00"},
      {&CoverNoteRecord::TotalSumInsured, u"1"},        {&CoverNoteRecord::ExcessAmount1, u"1"},
      {&CoverNoteRecord::TransferFee, u"V69"},          {&CoverNoteRecord::RMTUseRate, u"V74"},
      {&CoverNoteRecord::RMTRate, u"V83"},              {&CoverNoteRecord::AgentCode, u"AG1"},
      {&CoverNoteRecord::OriginalEffectiveDate, u"01-Jul-2023"}, {&CoverNoteRecord::TransactionGrossPremium, u"V88"},
      {&CoverNoteRecord::GSLock, u"0"},                 {&CoverNoteRecord::LockType, u"0"},
      {&CoverNoteRecord::SafetyFeature, u"99"},         {&CoverNoteRecord::AuthorisedDriverCode, u"V98"},
      {&CoverNoteRecord::MailingTown, u"V105"},         {&CoverNoteRecord::MailingState, u"V106"},
      {&CoverNoteRecord::ClientCode, u"V110"},          {&CoverNoteRecord::DOB, u"V117"},
      {&CoverNoteRecord::FTZ, u"V123"},                 {&CoverNoteRecord::ExtraLoading, u"1.00"},
      {&CoverNoteRecord::OTCAmount, u"1.00"},
      // Not read: the copy's own values stay.
      {&CoverNoteRecord::TransactionType, u"N"},        {&CoverNoteRecord::ClassUse, u"KEEP"},
  };
  for (const Row& row : rows) EXPECT_EQ(b.*row.member, row.expected) << ToUtf8(row.expected);
  EXPECT_EQ(State().DocumentNCDPercentage, u"25.00");
  EXPECT_EQ(b.NamedDriverNames, (TextList{u"ALI", u"ABU"}));
  EXPECT_EQ(b.NamedDriverICNos, (TextList{u"IC1", u"IC2"}));
  EXPECT_EQ(b.ExtCodes, (TextList{u"WS", u"PA"}));
  // Each of the two covers gets an empty minimum premium, and AsReadUserInExtPrms gets a false
  // flag for each.
  EXPECT_EQ(b.ExtMinPremiums, (TextList{u"", u""}));
  EXPECT_EQ(State().AsReadUserInExtPrms, (std::vector<bool>{false, false}));
  EXPECT_EQ(State().UserInExtPrms, (std::vector<bool>{true, true, true}));  // the entry's own

  // An extension takes the server's time of issue; a class type other than a private car no names.
  Record().TransactionType = u"E";
  b.ClassGroup = u"COMMERCIAL";
  std::map<int, BStr> noCovers = CoverNoteAmounts();
  noCovers[62] = u"";
  // The extension takes its date from field 2 and its time, 10:00:00 AM, from the server. A
  // commercial class leaves each named-driver list as one empty item, and an empty field 62 leaves
  // one empty cover and one false flag.
  Page().StoreBaseDocument(true, NumberedRecord(164, noCovers));
  EXPECT_EQ(b.DateOfIssue, u"14-Jun-2024");
  EXPECT_EQ(b.TimeOfIssue, u"10:00:00 AM");
  EXPECT_EQ(b.NamedDriverNames, TextList{u""});
  EXPECT_EQ(b.NamedDriverLicenceDates, TextList{u""});
  EXPECT_EQ(b.ExtCodes, TextList{u""});
  EXPECT_EQ(State().AsReadUserInExtPrms, std::vector<bool>{false});
}

TEST_F(CoverFieldsTest, ACoverNoteBaseDocumentTooShortOrWithoutAnAmountResetsTheEntry) {
  struct Case {
    const char* name;
    std::size_t fields;
    int emptied;
  };
  // 163 fields is one too few, and 164 fields with field 23 emptied lacks an amount. Either way
  // one box is shown and the entry is reset, so the typed name empties on both the record and the
  // page.
  for (const Case& c : {Case{"163 fields", 163, -1}, Case{"no stamp duty", 164, 23}}) {
    SCOPED_TRACE(c.name);
    Clear();
    Record().Name = u"TYPED";
    std::map<int, BStr> given = CoverNoteAmounts();
    if (c.emptied >= 0) given[c.emptied] = u"";
    Page().StoreBaseDocument(true, NumberedRecord(c.fields, given));
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(Record().Name, u"");  // reset
    EXPECT_EQ(Value(u"txtName"), u"");
  }
}

TEST_F(CoverFieldsTest, APolicyBaseDocumentOf118FieldsIsTakenAsSent) {
  // In the 118-field policy record, field 2 is the name, 11 the house phone, 19 the service tax,
  // 29 the effective date, 35 the sum insured, 56 the NCD, 74 the named drivers, 75 the covers and
  // 79 the agent.
  std::map<int, BStr> given{{11, u"03-1"}, {19, u"6"}, {29, u"1-Jul-2024"}, {35, u"45000.6"}, {56, u"25"},
                            {74, u"ALI" + I + u"ABU"}, {90, u""}, {75, u"WS"}, {79, u"ag1"}, {86, u""}};
  // The answer starts with the policy number and P, followed by the fields.
  server.Answer(u"Cavrel.Policy.Read", u"VPC1" + P + u"AG001" + P + u"1",
                u"VPC1" + P + Join(NumberedRecord(118, given), F));
  State().AsRead.ClassGroup = u"COMMERCIAL";
  Set(u"txtDocumentNumber", u"VPC1");
  Set(u"cboTransactionType", u"T");
  Page().ReadBaseDocument(u"VPC1");
  // Unlike a cover note, the service tax, sum insured and NCD stay exactly as sent. Only the
  // effective date is reformatted, the agent code upper-cased and the phone stripped of its dash.
  const CoverNoteRecord& b = State().AsRead;
  EXPECT_EQ(b.Name, u"V2");
  EXPECT_EQ(b.HouseTel, u"031");
  EXPECT_EQ(b.ServiceTaxPercentage, u"6");
  EXPECT_EQ(b.VehicleSumInsured, u"45000.6");
  EXPECT_EQ(b.NCDPercentText, u"25");
  EXPECT_EQ(b.EffectiveDate, u"01-Jul-2024");
  EXPECT_EQ(b.AgentCode, u"AG1");
  EXPECT_EQ(b.GSLock, u"");
  EXPECT_EQ(b.ExtraLoading, u"V117");
  EXPECT_EQ(b.NamedDriverNames, (TextList{u"ALI", u"ABU"}));  // whatever the class type
  EXPECT_EQ(b.NamedDriverICNos, TextList{u""});
  EXPECT_EQ(b.ExtCodes, TextList{u"WS"});
  EXPECT_EQ(b.DocumentNumber, u"VPC1");
  for (const BStr* amount : {&b.GrossPremium, &b.ServiceTaxAmount, &b.TransferFee, &b.StampDuty, &b.TotalPremium})
    EXPECT_EQ(*amount, u"0");  // a transfer's base carries no charge
  // The policy's NCD does not reach DocumentNCDPercentage.
  EXPECT_NE(State().DocumentNCDPercentage, u"25");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CoverFieldsTest, TheBaseDocumentReadByItsNumberAndItsServersAnswer) {
  State().AsRead.Name = u"BEFORE";
  // A cover note the server refuses is no base document, whatever text came with it.
  server.Answer(u"UlvoGIUWR.CoverNote.Read", u"A-000009" + P + u"AG001" + P + u"1",
                Join(NumberedRecord(164, CoverNoteAmounts()), F), 2);
  // With status 2 the read is made but AsRead stays as it was. With status 0, field 3, V3, becomes
  // the name.
  Page().ReadBaseDocument(u"A-000009");
  EXPECT_TRUE(Called(u"UlvoGIUWR.CoverNote.Read"));
  EXPECT_EQ(State().AsRead.Name, u"BEFORE");
  server.Answer(u"UlvoGIUWR.CoverNote.Read", u"A-000009" + P + u"AG001" + P + u"1",
                Join(NumberedRecord(164, CoverNoteAmounts()), F));
  Page().ReadBaseDocument(u"A-000009");
  EXPECT_EQ(State().AsRead.Name, u"V3");

  // A policy answering 5 counts only for a saved cover note.
  BStr policy = u"VPC2" + P + Join(NumberedRecord(118, {}), F);
  // Status 5 is taken only while IsExistingCoverNote holds. The policy's field 2, V2, then becomes
  // the name.
  server.Answer(u"Cavrel.Policy.Read", u"VPC2" + P + u"AG001" + P + u"1", policy, 5);
  State().IsExistingCoverNote = false;
  Page().ReadBaseDocument(u"VPC2");
  EXPECT_EQ(State().AsRead.Name, u"V3");
  State().IsExistingCoverNote = true;
  Page().ReadBaseDocument(u"VPC2");
  EXPECT_EQ(State().AsRead.Name, u"V2");
}

}  // namespace
}  // namespace pelmar::covernote::test
