// CNSubmUp: the submission upload page on its page file, with its table CNSubmUpload, the folder
// dialog and a scripted server.
#include <filesystem>

#include "pages/cncontrol/pages/cn_subm_up.h"
#include "pages/cncontrol/pages/frm_dialog.h"
#include "pages/cncontrol/tests/cncontrol_testkit.h"
#include "platform/automation/thread_state.h"
#include "platform/ui/headless_forms.h"
#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol::test {
namespace {

using Texts = std::vector<BStr>;

// CallsOf filters the server's calls by these AppIDs, so tests count browse and upload requests
// separately.
constexpr char16_t kBrowse[] = u"UlvoGIUWR.CoverNote.BrowseSubmission";
constexpr char16_t kUpload[] = u"UlvoGIUWR.CoverNote.UploadSubmission";
// This is the whole text for a single unknown error. Two or more unknown errors give a counted
// variant instead, as the upload cases show.
constexpr char16_t kUnknown[] = u"An unknown error has occurred. Please consult your system administrator immediately.";
// This tail is appended to both the all-uploaded and the partly-failed summaries, so an expected
// message is its headline plus this text.
constexpr char16_t kParked[] =
    u"\r\nSuccessful uploading files are parked at \r\nC:\\Upload\\\r\nFile name: \r\n"
    u"[AgentCode]-[SubmissionNumber]-MTCNOTE.TXT and \r\n[AgentCode]-[SubmissionNumber]-MTCNEXT.TXT";

// Each test starts on CNSubmUp.htm as loaded, with the browse and upload answers below on top of
// the base fixture's agents. The helpers read body rows in displayed order, so every assertion
// follows the current sort.
class CNSubmUpTest : public CNControlTest {
 protected:
  void SetUp() override {
    CNControlTest::SetUp();
    // The folder must exist under the machine tree because the page checks that the formatted path
    // exists before it uploads anything.
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Upload"));
    // The all-agents browse has empty input and returns three records. The first code is lower
    // case so the listing test can show that codes are capitalised for display.
    server.Answer(kBrowse, u"", Records({{u"a0002", u"SUB000007", u"2004-03-05"},
                                         {u"A0001", u"SUB000003", u"2004-03-01"},
                                         {u"A0001", u"SUB000005", u"2004-03-09"}}));
    server.Answer(kBrowse, u"A0002", Records({{u"A0002", u"SUB000007", u"2004-03-05"}}));
    // A0001 alone answers error 1 with no records, which the individual case shows as "No record
    // available for uploading." Upload cases answer it again when they need its rows.
    server.Answer(kBrowse, u"A0001", u"", 1);
    // Each upload input is agent code, submission number and path joined by kPS. By default every
    // row answers success; cases register error numbers per row.
    for (const char16_t* row : {u"A0002\uFFFBSUB000007", u"A0001\uFFFBSUB000003", u"A0001\uFFFBSUB000005"})
      server.Answer(kUpload, BStr(row) + u"\uFFFBC:\\Upload\\", u"");
    // The page is opened only after all answers are registered, because Open clears the calls and
    // transcript left by loading.
    Open(u"CNSubmUp.htm");
  }
  void TearDown() override {
    CNControlTest::TearDown();
    // Thread states are reset only after the base TearDown has unloaded the page and unregistered
    // the classes.
    ResetThreadStates();
  }

  CNSubmUp& PageObject() { return Page<CNSubmUp>(); }
  grids::CNSubmUpload& Grid() { return *PageObject().Table(); }
  std::vector<dom::ElementPtr> Rows() { return Grid().BodyTable()->Rows(); }
  // Each row is searched by element id, so every row carries cells with the same ids, such as
  // AgentCode or UploadStatus.
  Texts Column(BStrView id) {
    Texts texts;
    for (const auto& row : Rows()) texts.push_back(row->All(id)->InnerText());
    return texts;
  }
  Texts Classes() {
    Texts classes;
    for (const auto& row : Rows()) classes.push_back(row->ClassName());
    return classes;
  }
  // Per row: "1" ticked, "2" greyed, "0" neither; then the status colour.
  Texts Boxes() {
    Texts codes;
    for (const auto& row : Rows()) {
      auto box = row->All(u"Check");
      // Checked is tested first, so a box that is both ticked and disabled reads "1". An uploaded
      // row reads "2" because its box is unticked and greyed.
      codes.push_back(box->Checked() ? u"1" : box->Disabled() ? u"2" : u"0");
    }
    return codes;
  }
  Texts Colours() {
    Texts colours;
    for (const auto& row : Rows()) colours.push_back(row->All(u"UploadStatus")->GetStyle().Get(u"color"));
    return colours;
  }
  // Row numbers are 1-based in the current display order. at() throws if the row is not there.
  void Tick(int n) { dom::user::Click(Rows().at(n - 1)->All(u"Check")); }
  void ClickRow(int n) { dom::user::Click(Rows().at(n - 1)->All(u"SubmissionNum")); }
  void ClickCaption(BStrView id) { dom::user::Click(Grid().HeaderTable()->All(id)); }
  void ListAll() {
    Click(u"imgGo");
    // Settle lets the queued row drawing and server calls finish before anything is read.
    fe.Settle();
  }
  void Upload(BStrView path) {
    // SetValue sets the text without typing events, so only cmdUpload's own formatting of txtPath
    // is being tested.
    El(u"txtPath")->SetValue(BStr(path));
    Command(u"cmdUpload");
    fe.Settle();
  }
};

TEST_F(CNSubmUpTest, LoadShowsTheSelectionAreaWithTheAgentCodeLocked) {
  EXPECT_EQ(El(u"divMain")->GetStyle().Display(), u"");
  // The table stays hidden until a listing, and Browse By starts on "A" with the agent code box
  // locked in every way the page can lock it.
  EXPECT_EQ(El(u"divTable")->GetStyle().Display(), u"none");
  EXPECT_EQ(Value(u"cboBrowseBy"), u"A");
  auto code = El(u"txtAgentCode");
  EXPECT_TRUE(code->Disabled());
  EXPECT_TRUE(code->ReadOnly());
  EXPECT_EQ(code->TabIndex(), -1);
  EXPECT_EQ(code->GetStyle().BackgroundColor(), u"buttonface");
  EXPECT_TRUE(fe.CommandButton(u"cmdReset"));
  EXPECT_TRUE(fe.CommandButton(u"cmdUpload"));
  EXPECT_EQ(Component().CNSubmUpClientHeight, 600);
  EXPECT_EQ(El(u"Scroll")->GetStyle().Get(u"height"), u"72%");
  // Captions sit in header row 1. Cells with an id report the id and the others their text, so the
  // expected list mixes both.
  auto caption = Grid().HeaderTable()->Rows().at(1);
  EXPECT_EQ(caption->Id(), u"Header");
  Texts ids;
  for (const auto& cell : caption->Cells()) ids.push_back(cell->Id().empty() ? cell->InnerText() : cell->Id());
  EXPECT_EQ(ids, (Texts{u"ttlCheck", u"Agent Code", u"Submission Number", u"Date", u"ttlUploadStatus"}));
  // A caption click reaches the page through esExecuteCommand with the caption's id and the
  // argument 0.
  EXPECT_EQ(caption->All(u"ttlDate")->GetAttribute(u"onClicked"),
            u"esExecuteCommand.innerText='Date_OnClicked{#+#}' + event.srcElement.id + '{#,#}0';"
            u"esExecuteCommand.click();");
}

TEST_F(CNSubmUpTest, ListingShowsEveryRecordUntickedInCapitalsWithItsDate) {
  ListAll();
  EXPECT_EQ(CallsOf(kBrowse), (Texts{u""}));
  EXPECT_EQ(El(u"divTable")->GetStyle().Display(), u"");
  EXPECT_EQ(Column(u"AgentCode"), (Texts{u"A0002", u"A0001", u"A0001"}));
  // Server dates in yyyy-mm-dd form are shown as dd-Mon-yyyy, for example 2004-03-05 becomes
  // 05-Mar-2004.
  EXPECT_EQ(Column(u"Date"), (Texts{u"05-Mar-2004", u"01-Mar-2004", u"09-Mar-2004"}));
  EXPECT_EQ(Column(u"UploadStatus"), (Texts{u"", u"", u""}));
  EXPECT_EQ(Boxes(), (Texts{u"0", u"0", u"0"}));
  // Row classes alternate from odd by position and row ids run Row1, Row2, Row3.
  EXPECT_EQ(Classes(), (Texts{u"clsOddRow", u"clsEvenRow", u"clsOddRow"}));
  EXPECT_EQ(Rows()[2]->Id(), u"Row3");
  // A second listing replaces the rows.
  ListAll();
  EXPECT_EQ(Rows().size(), 3u);
  // A repeat listing replaces the rows rather than appending (still three) and raises no message.
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CNSubmUpTest, IndividualAgentIsCheckedBeforeTheListingWithTheTableAlreadyCleared) {
  struct Case {
    const char16_t* typed;
    bool enter;
    Texts boxes;
    BStr codeAfter;
    std::size_t rows;
  };
  // Each case starts from a full listing, so a rejected code leaves zero rows: the table is
  // cleared before the code is checked. A verified code is capitalised in the box, but pressing
  // Enter keeps " a0002" exactly as typed and still lists one row.
  const Case cases[] = {
      {u"", false, {u"Please enter Agent Code."}, u"", 0},
      {u"x9999", false, {u"Invalid Agent Code!"}, u"", 0},
      {u"a0001", false, {u"No record available for uploading."}, u"A0001", 0},
      {u"a0002", false, {}, u"A0002", 1},
      {u" a0002", true, {}, u" a0002", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    dom::user::Choose(El(u"cboBrowseBy"), u"A");
    ListAll();
    ASSERT_EQ(Rows().size(), 3u);
    ASSERT_TRUE(dom::user::Choose(El(u"cboBrowseBy"), u"I"));
    EXPECT_FALSE(El(u"txtAgentCode")->Disabled());
    // The transcript is cleared after the full listing, so only messages from the agent check are
    // compared.
    ui->ClearTranscript();
    if (c.enter) {
      TypeAndEnter(u"txtAgentCode", c.typed);
    } else {
      Enter(u"txtAgentCode", c.typed);
      Click(u"imgGo");
      fe.Settle();
    }
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(Value(u"txtAgentCode"), c.codeAfter);
    EXPECT_EQ(Rows().size(), c.rows);
  }
  EXPECT_EQ(PageObject().SelectedAgentCode(), u"A0002");
  // Enter in an empty code box does nothing.
  server.calls.clear();
  TypeAndEnter(u"txtAgentCode", u"");
  // An empty code sent with Enter reaches neither Verify nor Browse.
  EXPECT_TRUE(server.calls.empty());
}

TEST_F(CNSubmUpTest, AShortRecordEndsTheListingWithTheRowsBeforeItKept) {
  // The second record has only three fields, so the listing stops there: the earlier row stays and
  // exactly one message is raised.
  server.Answer(kBrowse, u"", Records({{u"A0001", u"SUB000003", u"2004-03-01"}, {u"A0001", u"SUB000004"}}));
  ListAll();
  EXPECT_EQ(Column(u"SubmissionNum"), (Texts{u"SUB000003"}));
  ASSERT_EQ(BoxTexts().size(), 1u);
}

TEST_F(CNSubmUpTest, LeavingThePageWhileRowsAreDrawnStopsTheLoop) {
  std::vector<std::vector<BStr>> records;
  // Ten records give the queued unload room to arrive while rows are still being drawn.
  for (int i = 1; i <= 10; ++i) records.push_back({u"A0001", u"SUB" + ToText(i), u"2004-03-01"});
  server.Answer(kBrowse, u"", Records(records));
  // The body table is taken before the listing so its rows can still be counted after the page is
  // unloaded.
  auto table = Grid().BodyTable();
  fe.Runtime()->QueueUserEvent([&] { fe.MainWindow()->UnloadPage(); }, 3);
  ListAll();
  EXPECT_EQ(table->Rows().size(), 3u);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CNSubmUpTest, UploadOutcomesMarkTheRowsAndGiveOneSummary) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> answers;  // per row, in the listed order
    Texts statuses;
    Texts colours;
    Texts boxes;
    BStr message;
    std::uint32_t icon;
    bool stillListed = true;  // after a lost answer, the agent's list read again still holds its rows
  };
  // In "one of three failed", row 2 answers 1, so one failure out of three gives the counted
  // message with an exclamation icon. Any unknown (99) overrides the failures: one gives kUnknown
  // and two give the counted unknown text, both with a stop icon.
  const Case cases[] = {
      {"all uploaded", {0, 0, 0}, {u"Completed", u"Completed", u"Completed"}, {u"blue", u"blue", u"blue"},
       {u"2", u"2", u"2"}, BStr(u"Cover Note Submissions uploaded successfully.") + kParked, ui::MB_ICONINFORMATION},
      {"one of three failed", {0, 1, 0}, {u"Completed", u"Error Occurred", u"Completed"}, {u"blue", u"red", u"blue"},
       {u"2", u"1", u"2"}, BStr(u"1 out of 3 submission uploading have failed!") + kParked, ui::MB_ICONEXCLAMATION},
      {"one unknown among failures", {99, 1, 0}, {u"Unknown Error", u"Error Occurred", u"Completed"},
       {u"red", u"red", u"blue"}, {u"1", u"1", u"2"}, kUnknown, ui::MB_ICONSTOP},
      {"two unknown", {99, 99, 0}, {u"Unknown Error", u"Unknown Error", u"Completed"}, {u"red", u"red", u"blue"},
       {u"1", u"1", u"2"},
       u"2 unknown errors have occurred. Please consult your system administrator immediately.", ui::MB_ICONSTOP},
      // An answer lost on the way (97, 95, 98): the agent's list is read again, and a submission
      // still listed failed, the tick staying for another try ...
      {"transport failures", {97, 95, 98}, {u"Error Occurred", u"Error Occurred", u"Error Occurred"},
       {u"red", u"red", u"red"}, {u"1", u"1", u"1"},
       BStr(u"3 out of 3 submission uploading have failed!") + kParked, ui::MB_ICONEXCLAMATION},
      // ... while one no longer listed was uploaded by the server.
      {"transport failures after the server uploaded", {97, 95, 98},
       {u"Error Occurred", u"Completed", u"Completed"}, {u"red", u"blue", u"blue"}, {u"1", u"2", u"2"},
       BStr(u"1 out of 3 submission uploading have failed!") + kParked, ui::MB_ICONEXCLAMATION, false},
      // Another number is a failure without reading anything again.
      {"another number", {2, 1, -1}, {u"Error Occurred", u"Error Occurred", u"Error Occurred"},
       {u"red", u"red", u"red"}, {u"1", u"1", u"1"},
       BStr(u"3 out of 3 submission uploading have failed!") + kParked, ui::MB_ICONEXCLAMATION, false},
  };
  const BStr numbers[] = {u"A0002\uFFFBSUB000007", u"A0001\uFFFBSUB000003", u"A0001\uFFFBSUB000005"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case registers its own upload answer for every row, in listed order.
    for (std::size_t i = 0; i < 3; ++i)
      server.Answer(kUpload, numbers[i] + u"\uFFFBC:\\Upload\\", u"", c.answers[i]);
    // This decides what re-reading A0001 returns after a lost answer. A0002's list from SetUp
    // still holds SUB000007, so that row always counts as failed.
    if (c.stillListed)
      server.Answer(kBrowse, u"A0001",
                    Records({{u"A0001", u"SUB000003", u"2004-03-01"}, {u"A0001", u"SUB000005", u"2004-03-09"}}));
    else
      server.Answer(kBrowse, u"A0001", u"", 1);
    ListAll();
    // A fresh listing unticks every row, so each case ticks all three before uploading.
    for (int n = 1; n <= 3; ++n) Tick(n);
    ui->ClearTranscript();
    server.calls.clear();
    Upload(u" c:\\Upload");
    EXPECT_EQ(Value(u"txtPath"), u"C:\\Upload\\");
    EXPECT_EQ(CallsOf(kUpload).size(), 3u);
    const bool lost = c.answers[0] == 97;
    // A lost answer triggers one browse per row to re-read that agent's list, giving three. Other
    // answers never browse.
    EXPECT_EQ(CallsOf(kBrowse).size(), lost ? 3u : 0u);
    EXPECT_EQ(Column(u"UploadStatus"), c.statuses);
    EXPECT_EQ(Colours(), c.colours);
    EXPECT_EQ(Boxes(), c.boxes);
    ASSERT_EQ(ui->Transcript().size(), 1u);
    EXPECT_EQ(ui->Transcript()[0].text, c.message);
    EXPECT_EQ(ui->Transcript()[0].caption, u"Upload status");
    // Masking with 0xF0 keeps only the message box icon bits of the style.
    EXPECT_EQ(ui->Transcript()[0].style & 0xF0u, c.icon);
  }
}

TEST_F(CNSubmUpTest, ASecondUploadSendsOnlyTheRowsStillTicked) {
  // Row 1 fails and row 3 succeeds. Row 3 is then greyed and unticked, so the second upload sends
  // row 1 alone.
  server.Answer(kUpload, u"A0002\uFFFBSUB000007\uFFFBC:\\Upload\\", u"", 1);
  ListAll();
  Tick(1);
  Tick(3);
  Upload(u"C:\\Upload\\");
  server.calls.clear();
  Upload(u"C:\\Upload\\");
  EXPECT_EQ(CallsOf(kUpload), (Texts{u"A0002\uFFFBSUB000007\uFFFBC:\\Upload\\"}));
  // Nothing ticked at all.
  Tick(1);
  ui->ClearTranscript();
  server.calls.clear();
  Upload(u"C:\\Upload\\");
  EXPECT_EQ(BoxTexts(), (Texts{u"No record selected!"}));
  EXPECT_TRUE(CallsOf(kUpload).empty());
}

TEST_F(CNSubmUpTest, UploadPathsAreFormattedThenChecked) {
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\temp"));
  std::filesystem::create_directories(files::ToLocalPath(u"D:\\"));
  struct Case {
    const char16_t* typed;
    BStr shown;
    Texts boxes;
  };
  // The path is formatted first: a drive letter gets ":\", case is fixed and trailing backslashes
  // collapse to one. Backslashes-only or blank input counts as empty, and a missing path clears
  // the box. "No record selected!" means the path passed, since nothing is ticked.
  const Case cases[] = {
      {u"d", u"D:\\", {u"No record selected!"}},
      {u"c:\\temp", u"C:\\temp\\", {u"No record selected!"}},
      {u"C:\\temp\\\\\\", u"C:\\temp\\", {u"No record selected!"}},
      {u"\\\\", u"", {u"Please enter an upload path."}},
      {u"  ", u"", {u"Please enter an upload path."}},
      {u"\\", u"", {u"Path does not exist!"}},
      {u"C:\\Nowhere", u"", {u"Path does not exist!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    ui->ClearTranscript();
    Upload(c.typed);
    EXPECT_EQ(Value(u"txtPath"), c.shown);
    EXPECT_EQ(BoxTexts(), c.boxes);
  }
  // Enter released in the path box uploads too.
  ui->ClearTranscript();
  TypeAndEnter(u"txtPath", u"c:\\temp");
  EXPECT_EQ(BoxTexts(), (Texts{u"No record selected!"}));
  // UploadPath keeps the formatted form of what was typed.
  EXPECT_EQ(PageObject().UploadPath(), u"C:\\temp\\");
}

TEST_F(CNSubmUpTest, SortingCarriesTicksGreyedBoxesAndStatusesWithTheirRows) {
  // Row 2 (SUB000003) fails and row 1 uploads. Row 3 is ticked only after the upload.
  server.Answer(kUpload, u"A0001\uFFFBSUB000003\uFFFBC:\\Upload\\", u"", 1);
  ListAll();
  Tick(1);
  Tick(2);
  Upload(u"C:\\Upload");
  Tick(3);
  // Rows now: SUB000007 uploaded, SUB000003 failed and ticked, SUB000005 ticked.
  struct Step {
    const char16_t* caption;
    Texts numbers;
    Texts boxes;
    Texts statuses;
    BStr arrow;  // the marker shown
  };
  // Date ascending orders 01, 05 and 09 March, giving 003, 007, 005, and the second click reverses
  // that. Agent Code puts both A0001 rows before A0002 and keeps 005 before 003 from the previous
  // order.
  const Step steps[] = {
      {u"ttlDate", {u"SUB000003", u"SUB000007", u"SUB000005"}, {u"1", u"2", u"1"},
       {u"Error Occurred", u"Completed", u""}, u"images/triangleup.gif"},
      {u"ttlDate", {u"SUB000005", u"SUB000007", u"SUB000003"}, {u"1", u"2", u"1"},
       {u"", u"Completed", u"Error Occurred"}, u"images/triangledown.gif"},
      // Agent Code keeps its own direction: ascending; equal codes keep their order.
      {u"ttlAgentCode", {u"SUB000005", u"SUB000003", u"SUB000007"}, {u"1", u"1", u"2"},
       {u"", u"Error Occurred", u"Completed"}, u"images/triangleup.gif"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(ToUtf8(s.caption));
    ClickCaption(s.caption);
    EXPECT_EQ(Column(u"SubmissionNum"), s.numbers);
    EXPECT_EQ(Boxes(), s.boxes);
    EXPECT_EQ(Column(u"UploadStatus"), s.statuses);
    // Classes and ids are reassigned by position after each sort, not carried with the rows.
    EXPECT_EQ(Classes(), (Texts{u"clsOddRow", u"clsEvenRow", u"clsOddRow"}));
    EXPECT_EQ(Rows()[2]->Id(), u"Row3");
    std::size_t visible = 0;
    for (const char16_t* image : {u"ttlTriangle1", u"ttlTriangle2", u"ttlTriangle3"}) {
      auto img = Grid().HeaderTable()->All(image);
      if (img->GetStyle().Visibility() == u"visible") {
        ++visible;
        EXPECT_EQ(img->GetAttribute(u"src"), s.arrow);
      }
    }
    // Exactly one triangle shows, the one on the caption just clicked.
    EXPECT_EQ(visible, 1u);
  }
  EXPECT_EQ(Colours(), (Texts{u"", u"red", u"blue"}));
  // Each flag starts true and flips after every sort of its column, so it holds the next
  // direction. Agent Code, sorted up once, reads false; Date, sorted up then down, reads true.
  EXPECT_EQ(Grid().SortAscending(), (std::array<bool, 3>{false, true, true}));
}

TEST_F(CNSubmUpTest, ASortOfFewerThanTwoRowsChangesNothing) {
  // Listing agent A0002 alone yields a single row.
  dom::user::Choose(El(u"cboBrowseBy"), u"I");
  Enter(u"txtAgentCode", u"A0002");
  Click(u"imgGo");
  fe.Settle();
  ClickCaption(u"ttlDate");
  // With one row, the sort is skipped entirely: the triangle stays hidden and Date's flag is not
  // flipped.
  EXPECT_EQ(Grid().HeaderTable()->All(u"ttlTriangle3")->GetStyle().Visibility(), u"hidden");
  EXPECT_EQ(Grid().SortAscending(), (std::array<bool, 3>{true, true, true}));
}

TEST_F(CNSubmUpTest, HighlightRestoresParityClassAndStatusColour) {
  server.Answer(kUpload, u"A0001\uFFFBSUB000003\uFFFBC:\\Upload\\", u"", 1);
  ListAll();
  Tick(1);
  Tick(2);
  Upload(u"C:\\Upload");
  ClickRow(2);
  EXPECT_EQ(Classes(), (Texts{u"clsOddRow", u"clsHighliteRow", u"clsOddRow"}));
  // The colour is overwritten to check that moving the highlight restores the status colour from
  // the row's outcome.
  Rows()[1]->All(u"UploadStatus")->SetStyle(u"color", u"white");  // as a highlight style would show it
  ClickRow(1);
  EXPECT_EQ(Classes(), (Texts{u"clsHighliteRow", u"clsEvenRow", u"clsOddRow"}));
  // Colours come back as blue (uploaded), red (failed) and none for the untouched row.
  EXPECT_EQ(Colours(), (Texts{u"blue", u"red", u""}));
  ClickRow(1);
  EXPECT_EQ(Classes(), (Texts{u"clsHighliteRow", u"clsEvenRow", u"clsOddRow"}));
  // Clicking the highlighted row again keeps it selected, and SelectedRow counts from 1.
  EXPECT_EQ(Grid().SelectedRow(), 1);
}

TEST_F(CNSubmUpTest, ResetAsksFirstAndCancelKeepsEverything) {
  ListAll();
  Tick(2);
  El(u"txtPath")->SetValue(u"C:\\Upload\\");
  // The next confirmation is scripted as Cancel, so nothing is reset.
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdReset");
  EXPECT_EQ(Boxes(), (Texts{u"0", u"1", u"0"}));
  EXPECT_EQ(Value(u"txtPath"), u"C:\\Upload\\");
  dom::user::Choose(El(u"cboBrowseBy"), u"I");
  Command(u"cmdReset");  // OK
  // OK restores the loaded state: no rows, an empty path, "A" chosen, the agent box locked and the
  // table hidden.
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Value(u"txtPath"), u"");
  EXPECT_EQ(Value(u"cboBrowseBy"), u"A");
  EXPECT_TRUE(El(u"txtAgentCode")->Disabled());
  EXPECT_EQ(El(u"divTable")->GetStyle().Display(), u"none");
}

TEST(FolderDialogLabel, ShortensLongPathsToTheirFirstAndLastTwoParts) {
  // Paths of up to 25 characters stay whole. A longer path keeps its drive and last two parts with
  // "..\" between them. A path with a single backslash stays whole whatever its length.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"C:\\", u"C:\\"},
      {u"C:\\Program Files\\Pelmar12", u"C:\\Program Files\\Pelmar12"},  // 25 characters
      {u"C:\\Program Files\\Pelmar123", u"C:\\..\\Program Files\\Pelmar123"},
      {u"C:\\Documents and Settings\\user\\My Documents", u"C:\\..\\user\\My Documents"},
      {u"C:\\AFolderNameOfTwentySixChars", u"C:\\AFolderNameOfTwentySixChars"},  // one "\": whole
  };
  for (const auto& [path, label] : cases) EXPECT_EQ(ShortenedPath(path), label) << ToUtf8(path);
}

class FolderDialogTest : public CNSubmUpTest {
 protected:
  void SetUp() override {
    CNSubmUpTest::SetUp();
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Upload\\Daily"));
  }
  // Opens the dialog with imgBrowse; the actions run in it while it is modal.
  void Browse(std::vector<std::function<void(FrmDialog&)>> actions) {
    for (auto& action : actions)
      forms->QueueModalAction([action](ui::Form& form) { action(dynamic_cast<FrmDialog&>(form)); });
    Click(u"imgBrowse");
    fe.Settle();
  }
  static void Ok(FrmDialog& d) { d.btnPathOK_Click(); }
  static void Cancel(FrmDialog& d) { d.btnPathCancel_Click(); }

  // forms is declared before host, so it exists when host is constructed with it.
  std::shared_ptr<ui::HeadlessForms> forms = std::make_shared<ui::HeadlessForms>();
  ui::ScopedFormHost host{forms};
};

TEST_F(FolderDialogTest, OkCopiesTheFullPathAndCancelLeavesTheBox) {
  std::u16string labelSeen;
  Browse({[&](FrmDialog& d) {
            EXPECT_EQ(d.Caption, u"Upload Path");
            // The label tracks the directory list, and OK copies the full path with no trailing
            // backslash.
            EXPECT_EQ(d.lblPath.Caption, d.dirPathDirectory.Path());
            d.drvPathDrive.SetDrive(u"c:");
            d.dirPathDirectory.Open(u"Upload");
            d.dirPathDirectory.Open(u"Daily");
            labelSeen = d.lblPath.Caption;
          },
          Ok});
  EXPECT_EQ(Value(u"txtPath"), u"C:\\Upload\\Daily");
  EXPECT_EQ(labelSeen, u"C:\\Upload\\Daily");
  // Cancel discards the move to the parent folder.
  Browse({[](FrmDialog& d) { d.dirPathDirectory.OpenParent(); }, Cancel});
  EXPECT_EQ(Value(u"txtPath"), u"C:\\Upload\\Daily");
  // The close box counts as Cancel and keeps the folder.
  Browse({[](FrmDialog& d) { d.dirPathDirectory.Open(u"Daily"); }, [](FrmDialog& d) { d.CloseBox(); }});
  EXPECT_EQ(Value(u"txtPath"), u"C:\\Upload\\Daily");
  // Closing through the close box leaves PathSelected false, and the dialog stays loaded.
  EXPECT_FALSE(UploadFolderDialog().PathSelected);
  EXPECT_TRUE(UploadFolderDialog().Loaded());
}

TEST_F(FolderDialogTest, TheNextShowOpensOnTheLastFolderAlsoAfterThePageIsReopened) {
  // The folder reached is remembered even after Cancel and after leaving the page, so the next
  // show opens on it.
  Browse({[](FrmDialog& d) { d.dirPathDirectory.SetPath(u"C:\\Upload"); }, Cancel});
  fe.Show(u"CNCSeri.htm");
  fe.Settle();
  Open(u"CNSubmUp.htm");
  std::u16string opened;
  Browse({[&](FrmDialog& d) { opened = d.dirPathDirectory.Path(); }, Ok});
  EXPECT_EQ(opened, u"C:\\Upload");
  EXPECT_EQ(Value(u"txtPath"), u"C:\\Upload");
}

TEST_F(FolderDialogTest, ADriveWithoutItsFolderShowsPathErrorAndKeepsTheList) {
  // The folder makes e: appear in the drive list. Removing it before e: is chosen produces the
  // "Path error" box.
  std::filesystem::create_directories(files::MachineRoot() / "drive_e");
  std::vector<std::u16string> drives;
  std::u16string kept;
  Browse({[&](FrmDialog& d) {
            d.dirPathDirectory.SetPath(u"C:\\Upload");
            drives = d.drvPathDrive.Drives();
            std::filesystem::remove(files::MachineRoot() / "drive_e");
            d.drvPathDrive.SetDrive(u"e:");
            kept = d.dirPathDirectory.Path();
            d.dirPathDirectory.Open(u"Daily");
          },
          Ok});
  EXPECT_NE(std::find(drives.begin(), drives.end(), u"e:"), drives.end());
  // The directory list keeps C:\Upload after the failed drive change, so opening Daily and
  // pressing OK still yields C:\Upload\Daily.
  EXPECT_EQ(kept, u"C:\\Upload");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].caption, u"Path error");
  EXPECT_EQ(ui->Transcript()[0].text.rfind(u"68 : ", 0), 0u);
  EXPECT_EQ(Value(u"txtPath"), u"C:\\Upload\\Daily");
}

}  // namespace
}  // namespace pelmar::cncontrol::test
