// CNCSeri: reading, creating, changing and deleting a series, the search, the toolbar and the
// refusals of bad input.
#include "pages/cncontrol/pages/cnc_seri.h"
#include "pages/cncontrol/tests/cncontrol_testkit.h"
#include "platform/files/textfile.h"

#include <fstream>
#include <iterator>

namespace pelmar::cncontrol::test {
namespace {

// Drives the series maintenance page. Each test scripts server answers by method and input, acts
// on the page's fields and toolbar commands, and reads back field values, message boxes and server
// calls. SetUp scripts series A as a full record and Z as error 1, then opens CNCSeri.htm, so
// every test starts on a freshly loaded page. WriteInput builds the text a save must send: the
// code, kPS, then stamp, description, class, company flag, last number and stock flag. Buttons
// pairs the enabled states of Save and Delete, the two buttons that follow the loaded record.
class SeriesPageTest : public CNControlTest {
 protected:
  void SetUp() override {
    CNControlTest::SetUp();
    // Series A: stamp 7, motor, a company series with last number 000120, stock check.
    server.Answer(u"UlvoGIUWR.CoverNote.ReadSeries", u"A", Fields({u"7", u"Motor series A", u"M", u"1", u"000120", u"1"}));
    // Z answers error 1 with no fields; this is the not-found read the toolbar steps start from.
    server.Answer(u"UlvoGIUWR.CoverNote.ReadSeries", u"Z", u"", 1);
    Open(u"CNCSeri.htm");
  }
  CNCSeri& Seri() { return Page<CNCSeri>(); }
  // Keys a code into the series field and leaves it (the check on leaving accepts it), then reads.
  void Read(BStrView code) {
    // Enter keys the text and leaves the field, so trimming, upper-casing and the refusals of the
    // leave check all happen before Go reads.
    Enter(u"txtSeries", code);
    Click(u"imgGo");
  }
  // Types one more key into the series field after selecting its text: the key replaces it.
  void Retype(BStrView code) {
    auto field = El(u"txtSeries");
    dom::user::Focus(field);
    // Selecting first makes the typed key replace the whole code, so the field holds exactly the
    // new code.
    field->Select();
    dom::user::Type(field, code);
  }
  static BStr WriteInput(BStrView code, BStrView stamp, BStrView description, BStrView kind, BStrView company,
                         BStrView last, BStrView stock) {
    // The text must match the page's save input exactly for a scripted WriteSeries answer to
    // apply.
    return BStr(code) + kPS + Fields({BStr(stamp), BStr(description), BStr(kind), BStr(company), BStr(last), BStr(stock)});
  }
  std::pair<bool, bool> Buttons() { return {Enabled(u"cmdSave"), Enabled(u"cmdDelete")}; }
};

TEST_F(SeriesPageTest, LoadShowsTheTitleAndTheToolbar) {
  EXPECT_EQ(fe.Title(), u"Cover Note Series Maintenance");
  ASSERT_EQ(fe.CommandButtons().size(), 3u);
  EXPECT_EQ(fe.CommandButtons()[0].id, u"cmdReset");
  EXPECT_EQ(fe.CommandButtons()[2].caption, u"Delete");
  // With nothing loaded yet, Save is on and Delete is off.
  EXPECT_EQ(Buttons(), std::make_pair(true, false));
  // The last number stays hidden until a company series is shown or the company flag is ticked.
  EXPECT_EQ(El(u"txtLastNum")->GetStyle().Visibility(), u"Hidden");
  EXPECT_EQ(Doc()->ActiveElement(), El(u"txtSeries"));
  EXPECT_TRUE(Seri().IsLoaded());
}

TEST_F(SeriesPageTest, ReadFillsThePage) {
  // Index 1 is chosen first so that the read's M can be seen replacing it.
  El(u"cboClassInd")->SetSelectedIndex(1);
  // The blanks and lower case are removed on leaving, so the server is asked for A.
  Read(u" a ");
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.ReadSeries"), std::vector<BStr>{u"A"});
  EXPECT_EQ(Value(u"txtDesc"), u"Motor series A");
  EXPECT_EQ(Value(u"cboClassInd"), u"M");
  EXPECT_TRUE(El(u"chkComp")->Checked());
  EXPECT_EQ(El(u"txtLastNum")->GetStyle().Visibility(), u"Visible");
  EXPECT_EQ(Value(u"txtLastNum"), u"000120");
  EXPECT_TRUE(El(u"chkStockCheck")->Checked());
  EXPECT_EQ(Seri().RecordTimeStamp(), u"7");
  EXPECT_EQ(Seri().LoadedSeriesCode(), u"A");
  // The status bar shows the retrieving text during the call and Done after it.
  EXPECT_EQ(fe.MainWindow()->StatusTexts(), (std::vector<std::u16string>{u"Retrieving data...", u"Done"}));
  // A class indicator that is neither M nor O keeps the option chosen.
  server.Answer(u"UlvoGIUWR.CoverNote.ReadSeries", u"C", Fields({u"8", u"Odd", u"X", u"0", u"", u"0"}));
  El(u"cboClassInd")->SetSelectedIndex(1);
  // With class X the page leaves option 1 chosen, and that option reads back as O.
  Read(u"C");
  EXPECT_EQ(Value(u"cboClassInd"), u"O");
  EXPECT_FALSE(El(u"chkComp")->Checked());
  EXPECT_EQ(Value(u"txtLastNum"), u"");
  // A company flag of 0 also hides the label of the last number, not only its field.
  EXPECT_EQ(El(u"lblLastNum")->GetStyle().Visibility(), u"Hidden");
}

TEST_F(SeriesPageTest, ToolbarFollowsReadsKeysSavesDeletesAndReset) {
  const BStr savedA = WriteInput(u"A", u"7", u"Motor series A", u"M", u"1", u"000120", u"1");
  struct Step {
    const char* what;
    std::function<void()> act;
    bool save;
    bool del;
  };
  // The steps run in order on one page, so each starts from the state the one before it left;
  // after each step, Save and Delete are checked.
  const std::vector<Step> steps = {
      {"read, error 1", [&] { Read(u"Z"); }, true, false},
      {"read, error 0", [&] { Read(u"A"); }, true, true},
      {"another code typed", [&] { Retype(u"B"); }, false, false},
      {"the loaded code typed back", [&] { Retype(u"A"); }, true, true},
      {"save, error 1",
       [&] {
         // savedA carries stamp 7, the stamp of the read, so this save matches; error 1 turns
         // Delete off.
         server.Answer(u"UlvoGIUWR.CoverNote.WriteSeries", savedA, u"", 1);
         Command(u"cmdSave");
       },
       true, false},
      {"save, error 0",
       [&] {
         // Error 0 with the answer 9 makes 9 the record stamp, which the next step's input must
         // carry.
         server.Answer(u"UlvoGIUWR.CoverNote.WriteSeries", savedA, u"9");
         Command(u"cmdSave");
       },
       true, true},
      {"save, error 99",
       [&] {
         // Error 99 on the save under stamp 9 keeps Save on but turns Delete off.
         server.Answer(u"UlvoGIUWR.CoverNote.WriteSeries", WriteInput(u"A", u"9", u"Motor series A", u"M", u"1", u"000120", u"1"),
                       u"", 99);
         Command(u"cmdSave");
       },
       true, false},
      {"delete, error 0",
       [&] {
         server.Answer(u"UlvoGIUWR.CoverNote.DeleteSeries", u"A", u"");
         // The confirmation box is scripted to answer OK, so the delete goes through.
         ui->Answer(ui::IDOK);
         Command(u"cmdDelete");
       },
       true, false},
      {"read again", [&] { Read(u"A"); }, true, true},
      {"reset", [&] {
         // Reset also asks first; OK clears the code, the stamp and the loaded code, which are
         // checked after the loop.
         ui->Answer(ui::IDOK);
         Command(u"cmdReset");
       },
       true, false},
  };
  for (const auto& step : steps) {
    step.act();
    EXPECT_EQ(Buttons(), std::make_pair(step.save, step.del)) << step.what;
  }
  EXPECT_EQ(Value(u"txtSeries"), u"");
  EXPECT_EQ(Seri().RecordTimeStamp(), u"");
  EXPECT_EQ(Seri().LoadedSeriesCode(), u"");
}

TEST_F(SeriesPageTest, UnknownCodeIsCreatedThenChangedUnderItsStampThenRefusedWhenStale) {
  // N is unknown to the server, so the read reports not found and leaves the page ready to create
  // N.
  server.Answer(u"UlvoGIUWR.CoverNote.ReadSeries", u"N", u"", 1);
  Read(u"N");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record Not Found."});
  Enter(u"txtDesc", u" New series ");
  // Leaving the description field trims it, so the trimmed text is what the save sends.
  EXPECT_EQ(Value(u"txtDesc"), u"New series");
  // Not a company series: a single blank as its last number, "0" as its flag.
  server.Answer(u"UlvoGIUWR.CoverNote.WriteSeries", WriteInput(u"N", u"", u"New series", u"M", u"0", u" ", u"0"),
                Fields({u"41", u"x"}));
  // No stamp is sent for the new record; the first field of the answer, 41, becomes the stamp, and
  // the box says generated.
  ui->ClearTranscript();
  Command(u"cmdSave");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been generated successfully."});
  EXPECT_EQ(ui->Transcript()[0].caption, u"Save status");
  EXPECT_EQ(Seri().RecordTimeStamp(), u"41");
  Enter(u"txtDesc", u"Renamed");
  // The change goes out under stamp 41, and the answer 42 becomes the new stamp; this time the box
  // says saved.
  server.Answer(u"UlvoGIUWR.CoverNote.WriteSeries", WriteInput(u"N", u"41", u"Renamed", u"M", u"0", u" ", u"0"), u"42");
  ui->ClearTranscript();
  Command(u"cmdSave");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been saved successfully."});
  // Error 1 on a save under stamp 42 is the stale-record refusal; the stamp stays 42 and Delete
  // stays off.
  server.Answer(u"UlvoGIUWR.CoverNote.WriteSeries", WriteInput(u"N", u"42", u"Renamed", u"M", u"0", u" ", u"0"), u"", 1);
  ui->ClearTranscript();
  Command(u"cmdSave");
  EXPECT_EQ(BoxTexts(),
            std::vector<BStr>{u"Record was updated by another user since last read. Please reload record to continue."});
  EXPECT_EQ(Seri().RecordTimeStamp(), u"42");
  EXPECT_FALSE(Enabled(u"cmdDelete"));
}

TEST_F(SeriesPageTest, SearchWithOneSeriesReadsItAtOnce) {
  // BrowseSeries is asked with 0; when it returns a single record, that record is read at once and
  // no dialog opens.
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0", Records({{u"A", u"Motor series A"}}));
  Click(u"imgSelect");
  EXPECT_TRUE(fe.Dialogs().empty());
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.ReadSeries"), std::vector<BStr>{u"A"});
  EXPECT_EQ(Value(u"txtDesc"), u"Motor series A");
}

TEST_F(SeriesPageTest, SearchWithSeveralOpensTheDialogOnTheFileItWrote) {
  const BStr list = Records({{u"A", u"Motor series A"}, {u"B", u"Other series B"}});
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0", list);
  server.Answer(u"UlvoGIUWR.CoverNote.ReadSeries", u"B", Fields({u"3", u"Other series B", u"O", u"0", u" ", u"0"}));
  // The dialog's answer is a semicolon list: the True flag, the code, then the description; B is
  // then read.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;B;Other series B")));
  // Enter in the empty field searches.
  TypeAndEnter(u"txtSeries", u"");
  ASSERT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_EQ(fe.Dialogs()[0].argument.ToBStr(), u"SearchCNSeries");
  EXPECT_EQ(fe.Dialogs()[0].features,
            u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';");
  EXPECT_EQ(Value(u"txtSeries"), u"B");
  EXPECT_EQ(Value(u"cboClassInd"), u"O");
  // The file: UTF-16 little-endian, no byte-order mark, the whole answer.
  std::ifstream in(files::ToLocalPath(u"C:\\Pelmar\\Temp\\mySelect.txt"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string expected;
  // Each char16_t becomes two bytes, low then high; for example, u'A' (0x0041) gives 0x41 then
  // 0x00.
  for (char16_t c : list) {
    expected.push_back(static_cast<char>(c & 0xFF));
    expected.push_back(static_cast<char>(c >> 8));
  }
  EXPECT_EQ(bytes, expected);
  // An empty list opens the dialog on an empty file; a closed dialog changes nothing.
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0", u"");
  server.calls.clear();
  Click(u"imgSelect");
  // The count reaching 2 shows the dialog opened again; the file size of 0 shows the file was
  // rewritten empty.
  EXPECT_EQ(fe.Dialogs().size(), 2u);
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.ReadSeries").empty());
  EXPECT_EQ(std::filesystem::file_size(files::ToLocalPath(u"C:\\Pelmar\\Temp\\mySelect.txt")), 0u);
}

TEST_F(SeriesPageTest, SearchAnswersThatChooseNothing) {
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0", Records({{u"A", u"a"}, {u"B", u"b"}}));
  // A False flag chooses nothing and raises no box.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"False;B;b")));
  Click(u"imgSelect");
  // maybe is not a boolean, so its conversion fails; the failure is reported in one box whose text
  // holds the error number and message.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"maybe;B;b")));
  Click(u"imgSelect");
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.ReadSeries").empty());
  EXPECT_EQ(Value(u"txtSeries"), u"");
  ASSERT_EQ(BoxTexts().size(), 1u);  // the conversion error, reported
  EXPECT_NE(BoxTexts()[0].find(u"13: "), BStr::npos);
  // No series at all, and a list that failed.
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0", u"", 1);
  ui->ClearTranscript();
  Click(u"imgSelect");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"No record found."});
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0", u"", 5);
  ui->ClearTranscript();
  Click(u"imgSelect");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SeriesPageTest, RefusalsOfBadInput) {
  struct Case {
    const char* what;
    std::function<void()> act;
    const char16_t* box;  // nullptr: none
    const char16_t* field;
    const char16_t* value;
  };
  // The cases run in order on one page; each one checks the box, its caption and the field value
  // left afterwards.
  const std::vector<Case> cases = {
      {"Enter tests the untrimmed text", [&] { TypeAndEnter(u"txtSeries", u"AB "); },
       u"Spacing is not allowed for Series code!", u"txtSeries", u""},
      {"hyphen on Enter", [&] { TypeAndEnter(u"txtSeries", u"A-B"); }, u"Hyphens are not allowed for Series code!",
       u"txtSeries", u""},
      {"leaving trims and upper-cases", [&] { Enter(u"txtSeries", u" ab "); }, nullptr, u"txtSeries", u"AB"},
      {"inner blank on leaving", [&] { Enter(u"txtSeries", u"a b"); }, u"Spacing is not allowed for Series code!",
       u"txtSeries", u""},
      {"hyphen on leaving", [&] { Enter(u"txtSeries", u"-a"); }, u"Hyphens are not allowed for Series code!",
       u"txtSeries", u""},
      {"last number of letters",
       [&] {
         // Ticking the company flag shows the last number, so it can take focus and the paste.
         Check(u"chkComp", true);
         dom::user::Focus(El(u"txtLastNum"));
         dom::user::Paste(El(u"txtLastNum"), u"12a");  // the entry aid would swallow the letter
         Leave();
       },
       u"Last Number must be numeric only.", u"txtLastNum", u""},
      {"last number trimmed", [&] { Enter(u"txtLastNum", u" 12 "); }, nullptr, u"txtLastNum", u"12"},
      {"Go without a code", [&] {
         // Setting the value directly skips the leave check, so Go meets an empty code.
         El(u"txtSeries")->SetValue(u"");
         Click(u"imgGo");
       },
       u"Please enter a Series Code!", u"txtSeries", u""},
  };
  for (const auto& c : cases) {
    ui->ClearTranscript();
    c.act();
    // Settle lets the page's queued work finish, so boxes raised after the action reach the
    // transcript.
    fe.Settle();
    if (c.box) {
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{c.box}) << c.what;
      if (!ui->Transcript().empty()) {
        EXPECT_EQ(ui->Transcript()[0].caption, u"Invalid entry") << c.what;
      }
    } else {
      EXPECT_TRUE(BoxTexts().empty()) << c.what;
    }
    EXPECT_EQ(Value(c.field), c.field == nullptr ? u"" : c.value) << c.what;
  }
  // No case reached the server: every refusal, and the empty Go, stop before a read.
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.ReadSeries").empty());
  // Unticking the company flag hides and empties the last number.
  Check(u"chkComp", false);
  EXPECT_EQ(Value(u"txtLastNum"), u"");
  EXPECT_EQ(El(u"txtLastNum")->GetStyle().Visibility(), u"Hidden");
}

TEST_F(SeriesPageTest, IncompleteSavesSendNothing) {
  Enter(u"txtSeries", u"N");
  // Both saves stop on the page with the same box, and neither one sends WriteSeries.
  Command(u"cmdSave");  // no description
  Enter(u"txtDesc", u"Company series");
  Check(u"chkComp", true);
  Command(u"cmdSave");  // a company series without its last number
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Data entry not complete!", u"Data entry not complete!"}));
  EXPECT_EQ(ui->Transcript()[0].caption, u"Incomplete data");
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.WriteSeries").empty());
}

TEST_F(SeriesPageTest, EnterOnAGoodCodeReadsThroughTheImage) {
  // Enter on a code that passes the checks reads it, just as clicking Go does.
  TypeAndEnter(u"txtSeries", u"A");
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.ReadSeries"), std::vector<BStr>{u"A"});
  EXPECT_EQ(Value(u"txtDesc"), u"Motor series A");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SeriesPageTest, DeleteAsksFirstAndReportsItsRefusal) {
  Read(u"A");
  ui->ClearTranscript();
  // Cancel on the warning stops the delete before any server call is made.
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdDelete");
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.DeleteSeries").empty());
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Warning! This action will delete the record.\r\nAre you sure you want to proceed?");
  // The warning uses MB_DEFBUTTON2, so its second button, Cancel, is the default.
  EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION | ui::MB_DEFBUTTON2);
  server.Answer(u"UlvoGIUWR.CoverNote.DeleteSeries", u"A", u"", 1);
  ui->ClearTranscript();
  ui->Answer(ui::IDOK);
  Command(u"cmdDelete");
  // Error 1 on the delete shows the error as the last box, and the fields keep the read record.
  EXPECT_EQ(BoxTexts().back(), u"An error occurred while trying to delete the current record.");
  EXPECT_EQ(Value(u"txtDesc"), u"Motor series A");
}

}  // namespace
}  // namespace pelmar::cncontrol::test
