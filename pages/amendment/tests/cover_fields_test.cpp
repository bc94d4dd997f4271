// The field handlers of the amendment's Cover tab: the rating marks, the date boxes, the boxes the
// client write keeps, the old identity number, the address and postcode, the motor cover's named
// persons, the mortgagee and its search.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "pages/amendment/pages/cnaa_cov.h"
#include "pages/amendment/tests/screen_fixture.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/registry_component.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"

namespace pelmar::amendment::test {
namespace {

// Each test starts with the screen opened by the screen fixture. The helpers below look up the tab
// shown at the moment of the call, so after a tab change they reach the new tab's elements.
class CoverFieldsTest : public AmendmentScreenTest {
 protected:
  void SetUp() override {
    AmendmentScreenTest::SetUp();
    Open();
  }
  // Looks the id up in the current tab document on every call, not in a document cached when the
  // test began.
  dom::ElementPtr El(BStrView id) { return fe.TabDocument()->GetElementById(id); }
  BStr Value(BStrView id) { return El(id)->Value(); }
  // Re-casts the front end's current tab page class on each call, so it follows tab changes. A
  // cast that fails records a test failure through EXPECT_TRUE; page_ keeps the last result alive
  // between calls.
  CNAACov& Page() {
    page_ = std::dynamic_pointer_cast<CNAACov>(fe.CurrentTabPageClass());
    EXPECT_TRUE(page_);
    return *page_;
  }
  AmendmentEntryState& St() { return screen->State; }
  std::shared_ptr<CNAACov> page_;
};

// Each case runs one handler from the same starting state, reset at the top of the loop, and then
// compares all six flags.
TEST_F(CoverFieldsTest, TheHandlersMarkTheRatingChanges) {
  // The six flags, in the order the loop compares them with the state's fields.
  struct Flags {
    bool factors, keepBasic, keepLoading, keepTariff, keepExcess, extStale;
  };
  struct Case {
    const char* name;
    std::function<void(CNAACov&)> handler;
    Flags after;
  };
  // untouched equals the state the loop resets to, so a handler that changes nothing matches it.
  const Flags untouched{false, true, true, true, true, false};
  // markA marks the factors changed and stops keeping the basic premium, while the loading, tariff
  // and excess stay kept.
  const Flags markA{true, false, true, true, true, false};
  // markB clears all four keep flags; markD adds a stale extended-cover table to markB.
  const Flags markB{true, false, false, false, false, false};
  const Flags markD{true, false, false, false, false, true};
  const Case cases[] = {
      {"state", [](CNAACov& p) { p.cboState_onchange(); }, markA},
      {"FTZ yes", [](CNAACov& p) { p.optFTZYes_onclick(); }, markA},
      {"FTZ no", [](CNAACov& p) { p.optFTZNo_onclick(); }, markA},
      {"effective date typed", [](CNAACov& p) { p.txtEffectiveDate_onkeypress(); }, markB},
      {"expiry date typed", [](CNAACov& p) { p.txtExpiryDate_onkeypress(); }, markB},
      {"motor cover", [](CNAACov& p) { p.cboMotorCoverCode_onchange(); }, markD},
      {"trailer unchanged", [](CNAACov& p) { p.txtTrailerNumber_onblur(); }, untouched},
      {"trailer changed",
       [](CNAACov& p) {
         // Writes through the page's own document, the same element El reaches, so the blur sees
         // "TR 1" against the empty last number.
         p.GetDocument()->GetElementById(u"txtTrailerNumber")->SetValue(u"TR 1");
         p.txtTrailerNumber_onblur();
       },
       markA},
  };
  // Before each case the last trailer number and the trailer box are both set empty. "trailer
  // unchanged" then compares "" with "" and marks nothing, and "trailer changed" compares "TR 1"
  // with "" and gives markA.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page().LastTrailerNumber = u"";
    El(u"txtTrailerNumber")->SetValue(u"");
    St().PremiumFactorsChanged = St().ExtCoverTableStale = false;
    St().KeepBasicPremium = St().KeepLoading = St().KeepTariffPremium = St().KeepExcess = true;
    c.handler(Page());
    EXPECT_EQ(St().PremiumFactorsChanged, c.after.factors);
    EXPECT_EQ(St().KeepBasicPremium, c.after.keepBasic);
    EXPECT_EQ(St().KeepLoading, c.after.keepLoading);
    EXPECT_EQ(St().KeepTariffPremium, c.after.keepTariff);
    EXPECT_EQ(St().KeepExcess, c.after.keepExcess);
    EXPECT_EQ(St().ExtCoverTableStale, c.after.extStale);
  }
  // The trailer number seen is kept: leaving it again changes nothing.
  St().PremiumFactorsChanged = false;
  // The box still holds "TR 1" from the last case, which the last blur recorded, so no flag is
  // set.
  Page().txtTrailerNumber_onblur();
  EXPECT_FALSE(St().PremiumFactorsChanged);
}

// Each box is blurred through the element so the page's own blur handler rewrites it. The
// transaction type is set first because the licence date box treats type "R" differently.
TEST_F(CoverFieldsTest, DateBoxesAreRewrittenAsDates) {
  struct Case {
    const char* box;
    BStr type, typed, shown;
  };
  // A parsed date is shown as dd-Mmm-yyyy, e.g. "2015-03-05" as "05-Mar-2015"; text that is no
  // date ("soon") and an empty box stay as typed. Under type "N" the licence date is trimmed
  // before parsing; under "R" even its spaces stay.
  const Case cases[] = {
      {"txtEffectiveDate", u"N", u"2015-03-05", u"05-Mar-2015"},
      {"txtEffectiveDate", u"N", u"soon", u"soon"},
      {"txtEffectiveDate", u"N", u"", u""},
      {"txtExpiryDate", u"N", u"2016-03-04", u"04-Mar-2016"},
      {"txtDateOfIssue", u"N", u"2015-03-05", u"05-Mar-2015"},
      {"txtLicenseDate", u"N", u" 2001-01-31 ", u"31-Jan-2001"},
      // The years of driving of another type are left as typed.
      {"txtLicenseDate", u"R", u" 12 ", u" 12 "},
  };
  for (const Case& c : cases) {
    // The box and the typed text together tell the three effective-date cases apart in a failure.
    SCOPED_TRACE(std::string(c.box) + " " + ToUtf8(c.typed));
    BStr box = FromUtf8(c.box);
    El(u"cboTransactionType")->SetValue(c.type);
    El(box)->SetValue(c.typed);
    El(box)->Blur();
    EXPECT_EQ(Value(box), c.shown);
  }
}

// Each box's blur writes its trimmed value into its ClientWrite column, upper-cased for the name
// and the old number, but only while the client code box is non-empty.
TEST_F(CoverFieldsTest, TheClientWriteKeepsWhatIsTypedOnlyForAKnownClient) {
  struct Case {
    const char* box;
    BStr typed;
    AmendmentClient::Field column;
    BStr kept;
  };
  const Case cases[] = {
      {"txtName", u" tan ah kow ", AmendmentClient::Name, u"TAN AH KOW"},
      {"txtHouseTel", u" 0312345 ", AmendmentClient::HouseTel, u"0312345"},
      {"txtBizTel", u"0398765", AmendmentClient::BizTel, u"0398765"},
      {"txtMobileTel", u"0123", AmendmentClient::MobileTel, u"0123"},
      {"txtEmail", u" a@b.com", AmendmentClient::Email, u"a@b.com"},
      {"txtOldNRIC", u"a1234", AmendmentClient::OldNRIC, u"A1234"},
  };
  // The empty code runs first, and every column must still read "before"; with "C0001" each column
  // gets the case's kept value.
  for (const BStr code : {u"", u"C0001"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.box) + " code " + ToUtf8(code));
      BStr box = FromUtf8(c.box);
      // Seeded with "before" so a write that did not happen shows.
      St().ClientWrite[c.column] = u"before";
      El(u"txtClientCode")->SetValue(code);
      El(box)->SetValue(c.typed);
      El(box)->Blur();
      EXPECT_EQ(St().ClientWrite[c.column], code.empty() ? BStr(u"before") : c.kept);
    }
  }
  // A click on the old number keeps it too.
  St().ClientWrite[AmendmentClient::OldNRIC] = u"before";
  El(u"txtOldNRIC")->SetValue(u"b77");
  // The click handler returns false and stores the upper-cased value, as the blur does.
  EXPECT_FALSE(Page().txtOldNRIC_onclick());
  EXPECT_EQ(St().ClientWrite[AmendmentClient::OldNRIC], u"B77");
}

// A doubled dash is collapsed ("A--1234" to "A-1234") and "nil" is shown as "-". Nine digits are
// refused: the box is cleared and one message box is shown.
TEST_F(CoverFieldsTest, TheOldIdentityNumberIsCheckedOnLeaving) {
  struct Case {
    BStr typed, shown;
    bool message;
  };
  const Case cases[] = {{u"A--1234", u"A-1234", false}, {u"nil", u"-", false}, {u"123456789", u"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    // Cleared per case so the transcript count belongs to that case alone.
    ui->ClearTranscript();
    El(u"txtOldNRIC")->SetValue(c.typed);
    Page().txtOldNRIC_onblur();
    EXPECT_EQ(Value(u"txtOldNRIC"), c.shown);
    EXPECT_EQ(ui->Transcript().size(), c.message ? 1u : 0u);
  }
}

TEST_F(CoverFieldsTest, AddressAndPostcode) {
  // One character is refused with a message and left in the box; two characters pass silently.
  El(u"txtAddress")->SetValue(u"A");
  Page().txtAddress_onblur();
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Invalid address!\r\nAddress must be at least 2 characters long.");
  EXPECT_EQ(ui->Transcript()[0].caption, u"Invalid Data");
  EXPECT_EQ(Value(u"txtAddress"), u"A");
  ui->ClearTranscript();
  El(u"txtAddress")->SetValue(u"AB");
  Page().txtAddress_onblur();
  EXPECT_TRUE(ui->Transcript().empty());

  // The town and the state code come back in one reply, separated by U+FFFE.
  server.Answer(u"DazoRodazaded.Find.FindPostCodeDetails", u"50000", u"KUALA LUMPUR\uFFFE3A");
  struct Case {
    BStr postcode;
    BStr postal, town, state;
    bool message;
  };
  // A known code fills the town and the state, and an empty code clears the town without a
  // message. "00000" and a four-digit code are refused with one message, clearing the postcode and
  // the town.
  const Case cases[] = {{u"50000", u"50000", u"KUALA LUMPUR", u"3A", false},
                        {u"", u"", u"", u"", false},
                        {u"00000", u"", u"", u"3A", true},
                        {u"5000", u"", u"", u"3A", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.postcode));
    ui->ClearTranscript();
    // The town is preset in each case so a cleared town shows as "".
    El(u"txtTown")->SetValue(u"OLD TOWN");
    El(u"txtPostal")->SetValue(c.postcode);
    Page().txtPostal_onblur();
    EXPECT_EQ(Value(u"txtPostal"), c.postal);
    EXPECT_EQ(Value(u"txtTown"), c.town);
    EXPECT_EQ(Value(u"cboState"), c.state);  // a refused code leaves the first state
    EXPECT_EQ(ui->Transcript().size(), c.message ? 1u : 0u);
  }
}

// Changing the motor cover resets both named-person lists to a single entry. The name is the
// default name only for a personal insured with cover "ND", otherwise empty; the identity list
// gets one empty entry in every case.
TEST_F(CoverFieldsTest, TheMotorCoverStartsTheNamedPersonsAgain) {
  struct Case {
    bool personal;
    BStr cover;
    BStr name;
  };
  const Case cases[] = {{true, u"ND", u"INSURED"}, {true, u"3A", u""}, {false, u"ND", u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.cover));
    // The options are rebuilt so that both cover values can be selected.
    El(u"cboMotorCoverCode")->SetInnerHTML(u"<option value=ND>ND</option><option value=3A>3A</option>");
    El(u"cboMotorCoverCode")->SetValue(c.cover);
    El(u"optPersonalType")->SetChecked(c.personal);
    El(u"optCompanyType")->SetChecked(!c.personal);
    // The default name and both lists are reset so no case depends on the one before.
    St().NamedDriverDefaultName = u"INSURED";
    St().Record.NamedDrivers.NamedDriver = {u"ALI", u"BAKAR"};
    St().Record.NamedDrivers.ICNo = {u"1", u"2"};
    Page().cboMotorCoverCode_onchange();
    EXPECT_EQ(St().Record.NamedDrivers.NamedDriver, TextList{c.name});
    EXPECT_EQ(St().Record.NamedDrivers.ICNo, TextList{BStr()});
  }
}

// The dialog's answer is "True" or "False", the code and the name, separated by ";".
TEST_F(CoverFieldsTest, TheMortgageeSearch) {
  // The installation's folder for the search dialog's rows.
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                  u"Installation Path", u"C:\\Pelmar");
  // The search writes its rows under the installation path's Temp folder, so the folder must exist
  // before the click.
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
  // One browse answer serves all four cases; the count below shows the list is fetched only once.
  server.Answer(u"DazoRodazaded.Find.Browse", u"1", Records({{u"M1", u"BANK A"}}));
  struct Case {
    BStr answer;
    BStr code, name;
  };
  // A chosen row sets the code and the name, and a chosen "[NONE]" gives an empty code. An empty
  // answer leaves the kept code and name; "False;;" clears both.
  const Case cases[] = {{u"True;M1;BANK A", u"M1", u"BANK A"},
                        {u"True;;[NONE]", u"", u"[NONE]"},
                        {u"", u"KEPT", u"KEPT NAME"},
                        {u"False;;", u"", u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.answer));
    // The code and name are preset in each case so a kept value is visible.
    St().Record.MortgageeCode = u"KEPT";
    El(u"txtMortgagee")->SetValue(u"KEPT NAME");
    fe.AnswerDialog(u"dlgSrch.htm", Variant(c.answer));
    Page().cmdSelectMortgagee_onclick();
    EXPECT_EQ(St().Record.MortgageeCode, c.code);
    EXPECT_EQ(Value(u"txtMortgagee"), c.name);
  }
  // The kept list puts a "[NONE]" row with an empty code before the fetched rows, joined with
  // U+FFFF; code and name within a row are separated by U+FFFE.
  EXPECT_EQ(St().MortgageeSearchList, u"\uFFFE[NONE]\uFFFF" + Records({{u"M1", u"BANK A"}}));
  std::size_t fetches = 0;
  // Each logged call reads "method|argument"; a match adds one to the count.
  for (const BStr& call : server.calls) fetches += call == u"DazoRodazaded.Find.Browse|1";
  EXPECT_EQ(fetches, 1u);
  ASSERT_FALSE(fe.Dialogs().empty());
  // The dialog's argument names which search it serves.
  EXPECT_EQ(fe.Dialogs().back().argument.ToDisplayText(), u"SearchMortgagee");

  // A key typed into the name drops the code; the cursor over the button.
  St().Record.MortgageeCode = u"M1";
  // A key in the name box drops the chosen code, so the typed name is no longer tied to a row.
  Page().txtMortgagee_onkeypress();
  EXPECT_EQ(St().Record.MortgageeCode, u"");
  Page().cmdSelectMortgagee_onmouseover();
  // The mouseover handler sets the button's cursor style to "Hand".
  EXPECT_EQ(El(u"cmdSelectMortgagee")->GetStyle().Get(u"cursor"), u"Hand");
}

// A mortgagee lookup that fails still offers "[NONE]", and is asked again at the next search; the
// list is kept once a lookup answered.
TEST_F(CoverFieldsTest, AFailedMortgageeLookupIsAskedAgain) {
  // The same installation path and Temp folder as in the search above.
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                  u"Installation Path", u"C:\\Pelmar");
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
  // Counts the browse calls with argument "1" logged so far.
  auto fetches = [this] {
    std::size_t n = 0;
    for (const BStr& call : server.calls) n += call == u"DazoRodazaded.Find.Browse|1";
    return n;
  };
  struct Case {
    std::int32_t error;
    std::size_t fetchesAfter;
    BStr kept;
  };
  const BStr rows = Records({{u"M1", u"BANK A"}});
  // Error 5 twice: each click fetches again and keeps nothing. Error 0: the third fetch is kept
  // with the "[NONE]" row. A later error 5 is never asked because the kept list is used, so the
  // count stays at 3.
  const Case cases[] = {{5, 1, u""}, {5, 2, u""}, {0, 3, u"\uFFFE[NONE]\uFFFF" + rows}, {5, 3, u"\uFFFE[NONE]\uFFFF" + rows}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The answer is registered again in each case, with that case's error status.
    server.Answer(u"DazoRodazaded.Find.Browse", u"1", rows, c.error);
    std::size_t dialogs = fe.Dialogs().size();
    // The dialog answers "[NONE]" every time, so the name box ends as "[NONE]" whether or not the
    // lookup failed.
    fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;;[NONE]")));
    Page().cmdSelectMortgagee_onclick();
    // A dialog opens on every click, the failed lookups included.
    EXPECT_EQ(fe.Dialogs().size(), dialogs + 1);
    EXPECT_EQ(fetches(), c.fetchesAfter);
    EXPECT_EQ(St().MortgageeSearchList, c.kept);
    EXPECT_EQ(Value(u"txtMortgagee"), u"[NONE]");
  }
}

// What the other tabs take from the cover-note screen's tabs, on the amendment's page files.
TEST_F(CoverFieldsTest, TheOtherTabsSharedHandlers) {
  // The NCD tab: the previous period's boxes and a claims row. A previous insurer leaves the boxes
  // enabled (read-only), so they still raise their blur.
  St().Record.TransactionType = u"N";
  // The transaction type and the NCD percentage are set before the tab is chosen, so the NCD tab
  // builds from them.
  St().Record.NCDPercentage = u"25";
  ASSERT_TRUE(fe.ChooseTab(u"COVNCD"));
  // Settle lets the tab's load finish before its boxes are touched.
  fe.Settle();
  ui->ClearTranscript();
  // A single space is no date. It gives one "Value must be date!" box, and the box is filled with
  // 14-Jun-2023, one year before the clock's 14-Jun-2024.
  El(u"txtExEffDate")->SetValue(u" ");
  El(u"txtExEffDate")->Blur();
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Value must be date!");
  EXPECT_EQ(ui->Transcript()[0].caption, u"Invalid Format");
  EXPECT_EQ(Value(u"txtExEffDate"), u"14-Jun-2023");
  // An empty expiry is filled with 13-Jun-2024, the day before one year after 14-Jun-2023.
  El(u"txtExExpDate")->SetValue(u"");
  El(u"txtExExpDate")->Blur();
  EXPECT_EQ(Value(u"txtExExpDate"), u"13-Jun-2024");
  // A trimmed ISO date is rewritten. The transcript still holds only the earlier box, so no new
  // message was shown.
  El(u"txtExEffDate")->SetValue(u" 2024-02-03 ");
  El(u"txtExEffDate")->Blur();
  EXPECT_EQ(Value(u"txtExEffDate"), u"03-Feb-2024");
  EXPECT_EQ(ui->Transcript().size(), 1u);
  ASSERT_TRUE(screen->ClaimGrid());
  // The claims link adds exactly one row to the claim grid's body.
  std::size_t claims = screen->ClaimGrid()->BodyTable()->Rows().size();
  El(u"lnkAccAdd")->Click();
  EXPECT_EQ(screen->ClaimGrid()->BodyTable()->Rows().size(), claims + 1);

  // The Vehicle tab: a key in the year of make changes a rating factor.
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  fe.Settle();
  St().PremiumFactorsChanged = false;
  St().KeepBasicPremium = true;
  // dom::user::Key sends a key press to the box, so its keypress handler runs as it would for a
  // typed key.
  dom::user::Key(El(u"txtYearMade"), u'2');
  EXPECT_TRUE(St().PremiumFactorsChanged);
  EXPECT_FALSE(St().KeepBasicPremium);
  // The body search writes the bodies for the dialog and takes the row chosen.
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                  u"Installation Path", u"C:\\Pelmar");
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
  // The bodies are put into the state directly, and the dialog's answer picks body B1.
  St().VehicleBodyList = Records({{u"B1", u"SALOON"}});
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;B1;SALOON")));
  El(u"cmdSelectBody")->Click();
  EXPECT_EQ(Value(u"txtBody"), u"SALOON");
  EXPECT_EQ(fe.Dialogs().back().argument.ToDisplayText(), u"SearchBody");
  // A "False" answer leaves the body shown.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"False;;")));
  El(u"cmdSelectBody")->Click();
  EXPECT_EQ(Value(u"txtBody"), u"SALOON");
  // Both buttons set a "hand" cursor on mouseover.
  for (const char16_t* button : {u"cmdSelectBody", u"cmdSelectModel"}) {
    El(button)->FireEvent(u"mouseover");
    EXPECT_EQ(El(button)->GetStyle().Get(u"cursor"), u"hand") << ToUtf8(button);
  }

  // The tariff tab: an empty extended cover.
  ASSERT_TRUE(fe.ChooseTab(u"COVPrem"));
  fe.Settle();
  ASSERT_TRUE(screen->ExtCoverGrid);
  std::size_t covers = screen->ExtCoverGrid->BodyTable()->Rows().size();
  // The extended-cover link adds one row to the grid's body.
  El(u"lnkExtAdd")->Click();
  EXPECT_EQ(screen->ExtCoverGrid->BodyTable()->Rows().size(), covers + 1);
}

}  // namespace
}  // namespace pelmar::amendment::test
