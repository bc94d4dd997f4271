// CNCTrfer and CNCIssue: the range pages, their checks, their server answers, and the issuance
// history.
#include "pages/cncontrol/pages/cnc_issue.h"
#include "pages/cncontrol/pages/cnc_trfer.h"
#include "pages/cncontrol/tests/cncontrol_testkit.h"

namespace pelmar::cncontrol::test {
namespace {

// One refusal of a field: what is done, the box (nullptr: none), the field and its value after.
struct Refusal {
  // Tests the transfer and issuance pages, both of which move a numbered range of cover notes for
  // an agent. A Refusal row pairs an action with the box it must raise and the value a field must
  // hold afterwards. RunRefusals plays the rows in order on one page, so later rows build on what
  // earlier ones left, and NumberRefusals gives both pages the same sequence on their from and to
  // number fields. Each save is tried against a series of error codes, using a scripted answer for
  // the exact input the page builds. IssuancePageTest opens the issuance page in SetUp, and
  // FillIssuance completes it.
  const char* what;
  std::function<void()> act;
  const char16_t* box;
  const char16_t* field;
  const char16_t* value;
};

class RangePagesTest : public CNControlTest {
 protected:
  void RunRefusals(const std::vector<Refusal>& cases) {
    for (const auto& c : cases) {
      ui->ClearTranscript();
      c.act();
      // Settle lets the page's queued work finish before the boxes are read.
      fe.Settle();
      if (c.box) {
        EXPECT_EQ(BoxTexts(), std::vector<BStr>{c.box}) << c.what;
        // The caption is checked only when a box was raised.
        if (!ui->Transcript().empty()) {
          EXPECT_EQ(ui->Transcript()[0].caption, u"Invalid entry") << c.what;
        }
      } else {
        EXPECT_TRUE(BoxTexts().empty()) << c.what;
      }
      EXPECT_EQ(Value(c.field), c.value) << c.what;
    }
  }
  // Pasting into the cleared field brings in text that typing would not let through, so the check
  // on leaving sees all of it.
  void PasteInto(BStrView id, BStrView text) {
    El(id)->SetValue(u"");
    dom::user::Focus(El(id));
    dom::user::Paste(El(id), text);
    Leave();
  }
  // The number refusals of both pages, on their two fields.
  std::vector<Refusal> NumberRefusals(const char16_t* from, const char16_t* to) {
    // The rows depend on each other: from keeps 000500, so 400 in to is below it and 500 equals
    // it; raising from to 600 empties to, and 700 in to leaves from at 600.
    return {
        {"seven digits", [=, this] { Enter(from, u"1234567"); }, u"Cover Note Number must not exceed 6 digits!", from, u""},
        {"six digits", [=, this] { Enter(from, u" 000500 "); }, nullptr, from, u"000500"},
        {"letters", [=, this] { PasteInto(to, u"4a"); }, u"Cover Note Number must be numeric!", to, u""},
        {"last below first", [=, this] { Enter(to, u"400"); },
         u"Cover Note Number To must not be before Cover Note Number From!", to, u""},
        {"equal numbers", [=, this] { Enter(to, u"500"); }, nullptr, to, u"500"},
        {"first above last empties the last", [=, this] { Enter(from, u"600"); },
         u"Cover Note Number To must not be before Cover Note Number From!", to, u""},
        {"first left alone", [=, this] { Enter(to, u"700"); }, nullptr, from, u"600"},
    };
  }
};

TEST_F(RangePagesTest, TransferLoadAndRefusals) {
  Open(u"CNCTrfer.htm");
  EXPECT_EQ(fe.Title(), u"Cover Note Transfer");
  // 14-Jun-2024 is today here: the future-date row refuses 15-Jun, and an empty or refused date
  // falls back to it.
  EXPECT_EQ(Value(u"txtDate"), u"14-Jun-2024");
  EXPECT_EQ(El(u"cboSeries")->Options().size(), 2u);
  EXPECT_EQ(Value(u"cboSeries"), u"");
  EXPECT_EQ(Doc()->ActiveElement(), El(u"txtAgtCodeFrom"));
  std::vector<Refusal> cases = {
      {"empty date", [&] { Enter(u"txtDate", u""); }, nullptr, u"txtDate", u"14-Jun-2024"},
      {"date rewritten", [&] { Enter(u"txtDate", u"1/2/2024"); }, nullptr, u"txtDate", u"01-Feb-2024"},
      {"future date", [&] { Enter(u"txtDate", u"15-Jun-2024"); }, u"Transfer Date must not be in the future.", u"txtDate",
       u"14-Jun-2024"},
      {"impossible date", [&] { Enter(u"txtDate", u"31/02/2024"); }, u"Please enter a valid Transfer Date.", u"txtDate",
       u"14-Jun-2024"},
      {"refused agent", [&] { Enter(u"txtAgtCodeFrom", u"x9999"); }, u"Invalid Agent Code!", u"txtAgtCodeFrom", u""},
  };
  // The number rows run after the date and agent rows on the same page.
  for (auto& c : NumberRefusals(u"txtCNNumFrom", u"txtCNNumTo")) cases.push_back(c);
  RunRefusals(cases);
}

TEST_F(RangePagesTest, TransferNamesAgentsAndReportsEachAnswer) {
  Open(u"CNCTrfer.htm");
  Enter(u"txtAgtCodeFrom", u" a0001 ");
  // The name is shown in capitals, and the code is trimmed and upper-cased.
  EXPECT_EQ(Text(u"lblAgtNameFrom"), u"TAN MOTOR AGENCY");
  EXPECT_EQ(Value(u"txtAgtCodeFrom"), u"A0001");  // the code checked is the code kept and sent
  Enter(u"txtAgtCodeFrom", u"");
  EXPECT_EQ(Text(u"lblAgtNameFrom"), u"TAN MOTOR AGENCY");  // emptying keeps the old name
  Enter(u"txtAgtCodeFrom", u"a0001 ");
  // Incomplete: nothing is sent.
  Command(u"cmdSave");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data field not complete!"});
  Enter(u"txtAgtCodeTo", u"a0002  ");
  EXPECT_EQ(Value(u"txtAgtCodeTo"), u"A0002");
  EXPECT_TRUE(dom::user::Choose(El(u"cboSeries"), u"A"));
  Enter(u"txtCNNumFrom", u"525");
  Enter(u"txtCNNumTo", u"530");
  // This is the exact input the page sends: an empty first field, the date, the two agents, the
  // series and the two numbers; the scripted answers apply only to it.
  const BStr input = Fields({u"", u"14-Jun-2024", u"A0001", u"A0002", u"A", u"525", u"530"});
  struct Case {
    std::int32_t error;
    const char16_t* box;
    std::uint32_t icon;
  };
  // Errors 1, 2 and 99 raise boxes; error 3 raises none and leaves the title alone; error 0
  // reports success.
  const Case cases[] = {
      {1, u"Cover note exceeded approved float limit. Error in transacting cover notes.", ui::MB_ICONEXCLAMATION},
      {2, u"The current agent status is not active. Operation aborted.", ui::MB_ICONEXCLAMATION},
      {99, u"An unknown error has occurred. Please consult your system administrator immediately.", ui::MB_ICONSTOP},
      {3, nullptr, 0},
      {0, u"Cover notes transferred successfully.", ui::MB_ICONINFORMATION},
  };
  for (const auto& c : cases) {
    // Each round scripts the same input with the next error code and the answer trf-000007.
    server.Answer(u"UlvoGIUWR.CoverNote.Transfer", input, u"trf-000007", c.error);
    ui->ClearTranscript();
    Command(u"cmdSave");
    if (c.box) {
      ASSERT_EQ(BoxTexts(), std::vector<BStr>{c.box}) << c.error;
      EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OK | c.icon);
      EXPECT_EQ(ui->Transcript()[0].caption, u"Transfer status");
    } else {
      EXPECT_TRUE(BoxTexts().empty());
      EXPECT_EQ(fe.Title(), u"Cover Note Transfer");
    }
  }
  // Only the error-0 round changes the title: the answer, upper-cased, is added after a colon.
  EXPECT_EQ(fe.Title(), u"Cover Note Transfer : TRF-000007");
  EXPECT_EQ(Value(u"txtCNNumTo"), u"530");  // the fields stay
  ui->Answer(ui::IDOK);
  // Reset asks first; OK clears the fields and removes the title's suffix.
  Command(u"cmdReset");
  EXPECT_EQ(fe.Title(), u"Cover Note Transfer");
  EXPECT_EQ(Value(u"txtAgtCodeFrom"), u"");
  EXPECT_EQ(Value(u"cboSeries"), u"");
}

TEST_F(RangePagesTest, TransferWithoutSeriesKeepsSaveDisabled) {
  // Error 1 on the series browse for 2 means there is nothing to transfer, so a box appears at
  // load and Save stays off even after Reset.
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSeries", u"2", u"", 1);
  fe.Show(u"CNCTrfer.htm");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"There is currently no record of cover notes for transfer."});
  EXPECT_FALSE(Enabled(u"cmdSave"));
  ui->Answer(ui::IDOK);
  Command(u"cmdReset");
  EXPECT_FALSE(Enabled(u"cmdSave"));
}

class IssuancePageTest : public RangePagesTest {
 protected:
  void SetUp() override {
    RangePagesTest::SetUp();
    // Every issuance test starts on a freshly opened page.
    Open(u"CNCIssue.htm");
  }
  // Fills a complete issuance: agent A0001, series A, numbers 000521 to 000530, valid to
  // 31-Dec-2024.
  void FillIssuance() {
    Enter(u"txtAgent", u"a0001");
    EXPECT_TRUE(dom::user::Choose(El(u"sltCVSeries"), u"A"));
    Enter(u"txtNumFrom", u"000521");
    Enter(u"txtNumTo", u"000530");
    Enter(u"txtValidDate", u"31-Dec-2024");
  }
};

TEST_F(IssuancePageTest, LoadShowsTodayTheSeriesAndNoHistory) {
  EXPECT_EQ(fe.Title(), u"Cover Note Issuance to Agent");
  EXPECT_EQ(Value(u"txtIssueDate"), u"14-Jun-2024");
  EXPECT_EQ(El(u"sltCVSeries")->Options().size(), 2u);
  EXPECT_EQ(El(u"sltCVSeries")->Options()[0]->Text(), u"A - Motor series A");
  EXPECT_EQ(Value(u"sltCVSeries"), u"");
  // The history area stays hidden, and View History off, until an agent is accepted.
  EXPECT_EQ(El(u"divTable")->GetStyle().Visibility(), u"hidden");
  EXPECT_FALSE(Enabled(u"cmdViewHist"));
  EXPECT_TRUE(Enabled(u"cmdSave"));
  EXPECT_EQ(fe.CommandButtons()[2].caption, u"View History");
}

TEST_F(IssuancePageTest, LeavingTheAgentVerifiesTwiceAndAsksTheNameOnce) {
  Enter(u"txtAgent", u" a0001 ");
  // Leaving the field verifies the trimmed, upper-cased code twice, then asks for its name once.
  EXPECT_EQ(server.calls, (std::vector<BStr>{u"DazoRodazaded.Agent.Verify|A0001", u"DazoRodazaded.Agent.Verify|A0001",
                                            u"DazoRodazaded.Agent.GetName|A0001"}));
  EXPECT_EQ(Text(u"lblAgtName"), u"TAN MOTOR AGENCY");
  EXPECT_TRUE(Enabled(u"cmdViewHist"));
  // A name of "[None]" changes nothing.
  server.Answer(u"DazoRodazaded.Agent.Verify", u"A0009", u"");
  // A name of [None] leaves the label as it was.
  server.Answer(u"DazoRodazaded.Agent.GetName", u"A0009", u"[None]");
  Enter(u"txtAgent", u"A0009");
  EXPECT_EQ(Text(u"lblAgtName"), u"TAN MOTOR AGENCY");
  // A refused code empties the field and the name and disables View History.
  Enter(u"txtAgent", u"X9999");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Invalid Agent Code!"});
  EXPECT_EQ(Value(u"txtAgent"), u"");
  EXPECT_EQ(Text(u"lblAgtName"), u"");
  EXPECT_FALSE(Enabled(u"cmdViewHist"));
}

TEST_F(IssuancePageTest, Refusals) {
  // The issue date is moved back to 10-Jun before the validity rows, so they are measured from it:
  // 10-Jun passes, 09-Jun is refused, and each refusal restores 14-Jun.
  std::vector<Refusal> cases = {
      {"empty issue date", [&] { Enter(u"txtIssueDate", u""); }, nullptr, u"txtIssueDate", u"14-Jun-2024"},
      {"impossible issue date", [&] { Enter(u"txtIssueDate", u"31/02/2024"); }, u"Please enter a valid Issue Date!",
       u"txtIssueDate", u"14-Jun-2024"},
      {"issue date tomorrow", [&] { Enter(u"txtIssueDate", u"15/06/2024"); }, u"Issue date must not be in the future!",
       u"txtIssueDate", u"14-Jun-2024"},
      {"earlier issue date", [&] { Enter(u"txtIssueDate", u"10/06/2024"); }, nullptr, u"txtIssueDate", u"10-Jun-2024"},
      {"empty validity date", [&] { Enter(u"txtValidDate", u""); }, nullptr, u"txtValidDate", u"14-Jun-2024"},
      {"validity on the issue date", [&] { Enter(u"txtValidDate", u"10/06/2024"); }, nullptr, u"txtValidDate",
       u"10-Jun-2024"},
      {"validity a day before", [&] { Enter(u"txtValidDate", u"09/06/2024"); }, u"Validity Date cannot be in the past!",
       u"txtValidDate", u"14-Jun-2024"},
      {"validity no date", [&] { Enter(u"txtValidDate", u"32/13/2024"); }, u"Please enter a valid Validity Date!",
       u"txtValidDate", u"14-Jun-2024"},
  };
  for (auto& c : NumberRefusals(u"txtNumFrom", u"txtNumTo")) cases.push_back(c);
  RunRefusals(cases);
}

TEST_F(IssuancePageTest, SaveSendsTheRangeAndReportsEachAnswer) {
  // An empty page is refused before anything is sent.
  Command(u"cmdSave");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data field not complete!"});
  FillIssuance();
  // Emptying only the series after a full fill still counts as incomplete.
  El(u"sltCVSeries")->SetValue(u"");
  ui->ClearTranscript();
  Command(u"cmdSave");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data field not complete!"});
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.Generate").empty());
  EXPECT_TRUE(dom::user::Choose(El(u"sltCVSeries"), u"A"));
  // The input has an empty first field, the issue date, the agent, the series, the range and the
  // validity date.
  const BStr input = Fields({u"", u"14-Jun-2024", u"A0001", u"A", u"000521", u"000530", u"31-Dec-2024"});
  struct Case {
    std::int32_t error;
    const char16_t* box;
    std::uint32_t icon;
  };
  const Case cases[] = {
      {1, u"Cover note exceeded approved float limit. Error in transacting cover notes.", ui::MB_ICONEXCLAMATION},
      {2, u"The current agent status is not active. Operation aborted.", ui::MB_ICONEXCLAMATION},
      {99, u"An unknown error has occurred. Please consult your system administrator immediately.", ui::MB_ICONSTOP},
      {3, nullptr, 0},
      {0, u"Cover notes have been generated successfully.", ui::MB_ICONINFORMATION},
  };
  for (const auto& c : cases) {
    server.Answer(u"UlvoGIUWR.CoverNote.Generate", input, u"iss-000012", c.error);
    ui->ClearTranscript();
    Command(u"cmdSave");
    // The status returns to Done after every round, whatever the answer.
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
    if (c.box) {
      ASSERT_EQ(BoxTexts(), std::vector<BStr>{c.box}) << c.error;
      EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OK | c.icon);
      EXPECT_EQ(ui->Transcript()[0].caption, u"Generate status");
    } else {
      EXPECT_TRUE(BoxTexts().empty());
    }
  }
  // The success round puts the answer, upper-cased, after a colon in the title.
  EXPECT_EQ(fe.Title(), u"Cover Note Issuance to Agent : ISS-000012");
  EXPECT_EQ(Value(u"txtNumFrom"), u"000521");
  EXPECT_EQ(El(u"divTable")->GetStyle().Visibility(), u"hidden");  // the history is not reloaded
}

TEST_F(IssuancePageTest, ViewHistoryShowsTheServersRowsAndReportsABrokenRecord) {
  Command(u"cmdViewHist");  // refused: the button is disabled
  Enter(u"txtAgent", u"A0001");
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseIssuance", u"A0001",
                Records({{u"ISS-1", u"2024-06-01", u"A", u"000521", u"000530"},
                         {u"ISS-2", u"2024-06-10", u"A", u"000531", u"000540", u"extra"}}));
  server.calls.clear();
  Command(u"cmdViewHist");
  // Once the calls have been cleared, View History itself verifies the agent twice before it asks
  // for the history with that code.
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.BrowseIssuance"), std::vector<BStr>{u"A0001"});
  EXPECT_EQ(CallsOf(u"DazoRodazaded.Agent.Verify").size(), 2u);
  EXPECT_EQ(El(u"divTable")->GetStyle().Visibility(), u"visible");
  auto* grid = Page<CNCIssue>().History();
  // The second record's extra sixth field does not stop it: both rows are shown.
  ASSERT_EQ(grid->RowCount(), 2);
  // Dates come back as year-month-day and are shown as day, month name, year; for example,
  // 2024-06-01 becomes 01-Jun-2024.
  EXPECT_EQ(grid->BodyTable()->Rows()[0]->All(u"CNDate")->InnerText(), u"01-Jun-2024");
  // A record of four fields: reported; the rows before it stay.
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseIssuance", u"A0001",
                Records({{u"ISS-3", u"2024-06-11", u"A", u"1", u"2"}, {u"ISS-4", u"2024-06-12", u"A", u"3"}}));
  ui->ClearTranscript();
  Command(u"cmdViewHist");
  ASSERT_EQ(BoxTexts().size(), 1u);
  // The box holds the error number and message.
  EXPECT_NE(BoxTexts()[0].find(u"9: "), BStr::npos);
  EXPECT_EQ(grid->RowCount(), 1);
  // No history: "Record Not Found.", the table as it was; an empty one shows an empty table.
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseIssuance", u"A0001", u"", 1);
  ui->ClearTranscript();
  Command(u"cmdViewHist");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record Not Found."});
  // Error 1 leaves the one row in place; an empty answer with error 0 then clears the table.
  EXPECT_EQ(grid->RowCount(), 1);
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseIssuance", u"A0001", u"");
  Command(u"cmdViewHist");
  EXPECT_EQ(grid->RowCount(), 0);
  // Reset hides the area and disables View History; Save keeps its state.
  ui->Answer(ui::IDOK);
  // Reset hides the area, turns View History off and empties the agent field.
  Command(u"cmdReset");
  EXPECT_EQ(El(u"divTable")->GetStyle().Visibility(), u"hidden");
  EXPECT_FALSE(Enabled(u"cmdViewHist"));
  EXPECT_EQ(Value(u"txtAgent"), u"");
}

TEST_F(RangePagesTest, IssuanceWithoutSeriesKeepsSaveDisabled) {
  // A browse with error 0 and an empty list also counts as no series, here for issuance.
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSeries", u"2", u"");
  fe.Show(u"CNCIssue.htm");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"There is currently no record of cover notes for issuance."});
  // This box carries its own caption, not the Invalid entry caption the refusals use.
  EXPECT_EQ(ui->Transcript()[0].caption, u"No record found");
  EXPECT_FALSE(Enabled(u"cmdSave"));
  ui->Answer(ui::IDOK);
  fe.ChooseCommand(u"cmdReset");
  EXPECT_FALSE(Enabled(u"cmdSave"));
}

}  // namespace
}  // namespace pelmar::cncontrol::test
