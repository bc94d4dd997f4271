// The card-issuing bank page on its page file with the scripted server: the new-bank state, the
// write statuses of save and delete, the search, a deleted bank chosen, Back and Reset.
#include <functional>

#include "pages/codemaster/pages/cdm_cc_issuing_bank.h"
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

// The three server methods. The scripted server answers by method and input text, with an optional
// status last, and server.calls records each call as the method, a bar, then the input.
const BStr kWrite = u"DazoRodazaded.Maintenance.WriteIssuingBank";
const BStr kBrowse = u"DazoRodazaded.Maintenance.BrowseIssuingBank";
const BStr kRead = u"DazoRodazaded.Maintenance.ReadIssuingBank";
const BStr kBankStamp = u"14-Jun-2024 09:00:00 AM";
const BStr kUnknown = u"An unknown error has occurred.\nPlease consult your system administrator immediately.";

BStr F(std::initializer_list<BStr> fields) { return JoinText(std::vector<BStr>(fields), u"\uFFFE"); }

class IssuingBankTest : public CodeMasterTest {
 protected:
  void SetUp() override {
    CodeMasterTest::SetUp();
    // Reads by code: B001 live, B002 marked deleted by its third field 1, B003 with only three
    // fields, and B009 answered with status 1 and no text.
    server.Answer(kRead, u"B001", F({u"B001", u"MAYBANK", u"0", kBankStamp}));
    server.Answer(kRead, u"B002", F({u"B002", u"OLD BANK", u"1", kBankStamp}));
    server.Answer(kRead, u"B003", F({u"B003", u"SHORT", u"0"}));
    server.Answer(kRead, u"B009", u"", 1);
    // The default browse returns two rows, so a search opens the dialog instead of showing a
    // single row directly.
    server.Answer(kBrowse, u"", F({u"B001", u"MAYBANK", u"0", kBankStamp}) + u"\uFFFF" +
                                    F({u"B002", u"OLD BANK", u"1", kBankStamp}));
    OpenPage(u"CreditCardIssuingBank", u"CDMCCIssuingBank.htm");
    // Forgets the calls and boxes made while loading, so each test sees only what its own steps
    // cause.
    ClearSeen();
  }
  // Throws rather than returning null, so a test that has navigated away, as Back does, fails with
  // a plain message.
  CDMCCIssuingBank& P() {
    auto page = std::dynamic_pointer_cast<CDMCCIssuingBank>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("the bank page is not shown");
    return *page;
  }
  // A bank chosen in the search dialog.
  void Choose(const BStr& code) {
    // The dialog's answer is split on semicolons, with True first and the code second;
    // DialogAnswersThatAreNoChoice shows what other shapes yield.
    fe.AnswerDialogWith(u"dlgSrch.htm", [code](const frontend::DialogCall&) { return Variant(u"True;" + code + u";x"); });
    Click(u"lnkSearchBttn");
  }
  bool MenuShown() { return std::dynamic_pointer_cast<CDMMain>(fe.CurrentPageClass()) != nullptr; }
};

TEST_F(IssuingBankTest, TheNewBankStateAtLoadAndReset) {
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : Credit Card Issuing Bank");
  std::vector<BStr> ids;
  for (const auto& b : fe.CommandButtons()) ids.push_back(b.id);
  EXPECT_EQ(ids, (std::vector<BStr>{u"cmdBackBttn", u"cmdResetBttn", u"cmdSaveBttn", u"cmdDeleteBttn"}));
  EXPECT_EQ(Value(u"txtCode"), u"NEW");
  EXPECT_EQ(Value(u"txtDeleted"), u"No");
  EXPECT_EQ(Value(u"txtTimestamp"), u"14-Jun-2024 10:00:00 AM");
  // SaveDelete gives Save's and Delete's enabled states: a new bank can be saved but not deleted.
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(u"txtDesc"));
  EXPECT_EQ(P().TableName(), u"CreditCardIssuingBank");
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");

  // Reset: no question.
  Choose(u"B001");
  ClearSeen();
  Command(u"cmdResetBttn");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Value(u"txtCode"), u"NEW");
  EXPECT_EQ(Value(u"txtDesc"), u"");
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));
  // Reset clears the fields and the buttons but keeps the last code chosen on the page.
  EXPECT_EQ(P().ChosenCode(), u"B001");  // survives Reset

  // Back: no question, at once.
  Enter(u"txtDesc", u"changed");
  Command(u"cmdBackBttn");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(MenuShown());
  // Back returns to the menu and leaves the code-master page parameter naming this table.
  EXPECT_EQ(Values().CodeMasterPageParameter, u"CodeMaster;CreditCardIssuingBank");
}

// Each write status of a save and of a delete: what is shown, titled, and the buttons after.
TEST_F(IssuingBankTest, WriteStatuses) {
  struct Case {
    std::int32_t status;
    BStr save, del;  // the text shown, "" for nothing
    std::pair<bool, bool> buttons;
  };
  // Status 0 leaves both buttons enabled, as they were after B001 was chosen; statuses 1 to 5
  // disable both, 99 keeps both, and -3 shows nothing after the question.
  const std::pair<bool, bool> kAsBefore{true, true};
  const Case cases[] = {
      {0, u"Record has been saved successfully.", u"Record has been deleted successfully.", kAsBefore},
      {1, u"Record does not exist. Unable to perform save action.",
       u"Record does not exist. Unable to perform delete action.", {false, false}},
      {2, u"Code has been deleted before. Unable to perform save action.",
       u"Code has been deleted before. Unable to perform delete action.", {false, false}},
      {3, u"Insufficient data. Unable to perform save action.", u"Insufficient data. Unable to perform delete action.",
       {false, false}},
      {4, u"Failed to generate new code. Unable to perform save action.",
       u"Failed to generate new code. Unable to perform delete action.", {false, false}},
      {5, u"Failed to write to database. Unable to perform save action.",
       u"Failed to write to database. Unable to perform delete action.", {false, false}},
      {99, kUnknown, kUnknown, {true, true}},
      {-3, u"", u"", kAsBefore},
  };
  for (const Case& c : cases) {
    for (bool save : {true, false}) {
      // Reopening the page for every case and action keeps a delete or a disabled button from one
      // pass leaking into the next.
      OpenPage(u"CreditCardIssuingBank", u"CDMCCIssuingBank.htm");
      Choose(u"B001");
      ASSERT_EQ(SaveDelete(), std::make_pair(true, true));
      Enter(u"txtDesc", u" maybank berhad ");
      // The description typed as " maybank berhad " must reach the server trimmed and upper-cased.
      // The third field is 0 for save and 1 for delete, and the reply's third field matches the
      // action.
      const BStr input = save ? F({u"B001", u"MAYBANK BERHAD", u"0"}) : F({u"B001", u"MAYBANK BERHAD", u"1"});
      server.Answer(kWrite, input, F({u"B001", u"MAYBANK BERHAD", save ? u"0" : u"1", u"14-Jun-2024 10:00:00 AM"}),
                    c.status);
      ClearSeen();
      // Confirms the question box ahead of the click; boxes[0] below is that question and boxes[1]
      // any status message.
      ui->Answer(ui::IDOK);
      Command(save ? u"cmdSaveBttn" : u"cmdDeleteBttn");
      EXPECT_EQ(server.calls, std::vector<BStr>{kWrite + u"|" + input}) << c.status << save;
      std::vector<BStr> boxes = BoxTexts();
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes[0], save ? u"Are you sure you want to update this record?"
                               : u"Warning. This action will delete the record.\nAre you sure you want to proceed?");
      const BStr expected = save ? c.save : c.del;
      if (expected.empty()) {
        EXPECT_EQ(boxes.size(), 1u) << c.status << save;
      } else {
        ASSERT_EQ(boxes.size(), 2u) << c.status << save;
        EXPECT_EQ(boxes[1], expected) << c.status << save;
        EXPECT_EQ(BoxCaptions()[1], save ? u"Save" : u"Delete") << c.status;
      }
      EXPECT_EQ(SaveDelete(), c.buttons) << c.status << save;
      // Only a successful delete marks the shown bank deleted; every failed write leaves No.
      EXPECT_EQ(Value(u"txtDeleted"), c.status == 0 && !save ? u"Yes" : u"No") << c.status << save;
      EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
    }
  }
}

TEST_F(IssuingBankTest, SavingANewBankShowsTheCodeMadeAndLowerCaseNewIsAnUpdate) {
  Enter(u"txtDesc", u"cimb");
  // A new bank is sent with the code NEW, and the reply carries the code the server made, which
  // the page then shows.
  server.Answer(kWrite, F({u"NEW", u"CIMB", u"0"}), F({u"B010", u"CIMB", u"0", u"14-Jun-2024 10:00:01 AM"}));
  ui->Answer(ui::IDOK);
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts()[0], u"Are you sure you want to create new issuing bank code?");
  EXPECT_EQ(Value(u"txtCode"), u"B010");
  EXPECT_EQ(Value(u"txtTimestamp"), u"14-Jun-2024 10:00:01 AM");
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));  // Delete waits for the bank to be chosen

  Command(u"cmdResetBttn");
  Enter(u"txtCode", u"new");
  Enter(u"txtDesc", u"rhb");
  ClearSeen();
  // Cancelling the question sends nothing.
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Are you sure you want to update this record?"});
  EXPECT_TRUE(server.calls.empty());
  ui->Answer(ui::IDOK);
  Command(u"cmdSaveBttn");
  EXPECT_EQ(server.calls, std::vector<BStr>{kWrite + u"|" + F({u"NEW", u"RHB", u"0"})});

  // Incomplete: message 1210006, nothing sent.
  Enter(u"txtDesc", u"   ");
  ClearSeen();
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data entry not complete!"});
  EXPECT_TRUE(server.calls.empty());
}

TEST_F(IssuingBankTest, DeleteOnNewSendsNothing) {
  Choose(u"B001");
  // Typing NEW over a chosen bank's code is enough to make Delete refuse locally with an
  // information icon, and Delete ends disabled.
  Enter(u"txtCode", u"NEW");
  ClearSeen();
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Click Save command to create new code."});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Delete"});
  EXPECT_EQ(ui->Transcript()[0].style & ui::MB_ICONMASK, static_cast<std::uint32_t>(ui::MB_ICONINFORMATION));
  EXPECT_TRUE(server.calls.empty());
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));
}

TEST_F(IssuingBankTest, SearchAnswers) {
  // Several rows: the dialog; the chosen bank read again through the generic read.
  Choose(u"B001");
  ASSERT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_EQ(fe.Dialogs()[0].argument.ToBStr(), u"SearchCCIssuingBank");
  // Choosing through the dialog costs a browse with empty input and then a fresh read of the
  // chosen code, so the fields come from the read reply.
  EXPECT_EQ(server.calls, (std::vector<BStr>{kBrowse + u"|", kRead + u"|B001"}));
  EXPECT_EQ(Value(u"txtDesc"), u"MAYBANK");
  EXPECT_EQ(Value(u"txtTimestamp"), kBankStamp);

  // A deleted bank chosen.
  ClearSeen();
  Choose(u"B002");
  EXPECT_EQ(Value(u"txtDeleted"), u"Yes");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been deleted previously. Not allow update/delete."});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Credit Card Issuing Bank"});
  // A bank read as deleted disables both buttons after a notice captioned with the page's name.
  EXPECT_EQ(SaveDelete(), std::make_pair(false, false));
  EXPECT_FALSE(P().Deleted());

  // A bank no longer there: not found, then the new-bank state with Save enabled.
  ClearSeen();
  Choose(u"B009");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record not found."});
  EXPECT_EQ(Value(u"txtCode"), u"NEW");
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));

  // A bank record under four fields: reported, what was filled stays.
  ClearSeen();
  Choose(u"B003");
  ASSERT_EQ(BoxTexts().size(), 1u);
  // rfind with position 0 tests that the text starts with the prefix; a three-field record gives a
  // box starting "9: ".
  EXPECT_EQ(BoxTexts()[0].rfind(u"9: ", 0), 0u) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(Value(u"txtCode"), u"B003");
  EXPECT_EQ(Value(u"txtDeleted"), u"No");
  EXPECT_EQ(SaveDelete(), std::make_pair(true, true));

  // One row: shown without the dialog, the buttons as they were.
  server.Answer(kBrowse, u"", F({u"B002", u"OLD BANK", u"1", kBankStamp}));
  // Reset first puts the buttons in the new-bank state, which the one-row search then leaves
  // alone.
  Command(u"cmdResetBttn");
  ClearSeen();
  Click(u"lnkSearchBttn");
  EXPECT_TRUE(fe.Dialogs().empty());
  EXPECT_EQ(Value(u"txtCode"), u"B002");
  EXPECT_EQ(Value(u"txtDeleted"), u"Yes");
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));
  EXPECT_TRUE(BoxTexts().empty());

  // Browse statuses.
  const std::pair<std::int32_t, std::vector<BStr>> statuses[] = {
      {1, {u"No record found."}}, {99, {kUnknown}}, {5, {}}};
  // Browse status 1 and 99 each give one box, 5 gives none, and no status opens the dialog.
  for (const auto& [status, boxes] : statuses) {
    server.Answer(kBrowse, u"", u"", status);
    ClearSeen();
    Click(u"lnkSearchBttn");
    EXPECT_EQ(BoxTexts(), boxes) << status;
    EXPECT_TRUE(fe.Dialogs().empty()) << status;
  }
}

// The deleted mark belongs to the bank shown: a live bank chosen after a deleted one was shown
// (by a one-row search, or by a delete) is live, with Save and Delete as a live bank has them.
TEST_F(IssuingBankTest, ALiveBankChosenAfterADeletedOneIsLive) {
  // The delete's reply marking B001 deleted, used by the second case.
  const BStr deletedB001 = F({u"B001", u"MAYBANK", u"1", u"14-Jun-2024 10:00:00 AM"});
  struct Case {
    const char* how;
    std::function<void()> showDeleted;
  };
  const Case cases[] = {
      {"one-row search",
       [&] {
         // A one-row search shows B002 as deleted straight from the browse reply.
         server.Answer(kBrowse, u"", F({u"B002", u"OLD BANK", u"1", kBankStamp}));
         Click(u"lnkSearchBttn");
       }},
      {"delete",
       [&] {
         Choose(u"B001");
         server.Answer(kWrite, F({u"B001", u"MAYBANK", u"1"}), deletedB001);
         ui->Answer(ui::IDOK);
         Command(u"cmdDeleteBttn");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    OpenPage(u"CreditCardIssuingBank", u"CDMCCIssuingBank.htm");
    c.showDeleted();
    ASSERT_EQ(Value(u"txtDeleted"), u"Yes");
    // Two rows, so the next Choose goes through the dialog and the read of B001, which returns it
    // live.
    server.Answer(kBrowse, u"", F({u"B001", u"MAYBANK", u"0", kBankStamp}) + u"\uFFFF" +
                                    F({u"B003", u"RHB", u"0", kBankStamp}));
    ClearSeen();
    Choose(u"B001");
    EXPECT_EQ(Value(u"txtCode"), u"B001");
    EXPECT_EQ(Value(u"txtDeleted"), u"No");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(SaveDelete(), std::make_pair(true, true));
    EXPECT_FALSE(P().Deleted());
  }
}

TEST_F(IssuingBankTest, DialogAnswersThatAreNoChoice) {
  const std::pair<Variant, BStr> cases[] = {
      {Variant(), u""}, {Variant(u"False;B001"), u""}, {Variant(u"True"), u"9: "}, {Variant(u"yes;B001"), u"13: "}};
  for (const auto& [answer, boxStart] : cases) {
    ClearSeen();
    fe.AnswerDialogWith(u"dlgSrch.htm", [a = answer](const frontend::DialogCall&) { return a; });
    Click(u"lnkSearchBttn");
    if (boxStart.empty()) {
      EXPECT_TRUE(BoxTexts().empty());
    } else {
      ASSERT_EQ(BoxTexts().size(), 1u);
      EXPECT_EQ(BoxTexts()[0].rfind(boxStart, 0), 0u) << ToUtf8(BoxTexts()[0]);
    }
    // In every case only the browse is called and no read follows, so the page stays in the
    // new-bank state.
    EXPECT_EQ(server.calls, std::vector<BStr>{kBrowse + u"|"});
    EXPECT_EQ(Value(u"txtCode"), u"NEW");
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  }
}

}  // namespace
}  // namespace pelmar::codemaster::test
