// The "Download Data" page in the headless front end over a scripted server: the options, the
// checks of the folder, the transfer with its log and summaries, the login of the server option
// and a click that arrives during a transfer.
#include <gtest/gtest.h>

#include "pages/admin/download/dld_main.h"
#include "pages/admin/service_pages.h"
#include "pages/admin/tests/renewal_files.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/dom/user_input.h"
#include "platform/files/text_stream.h"

namespace pelmar::admin::test {
namespace {

// Folder the transfer tests download from; the files written under C:\Renewal match it.
constexpr char16_t kFolder[] = u"C:\\Renewal";

// Every policy line shares the name, first address line and premium, so the scripted inputs built
// by Expected differ only in the key.
PolicyLine Policy(std::u16string key) {
  PolicyLine p;
  p.key = std::move(key);
  p.name = u"LIM SIEW LING";
  p.addressLines[0] = u"12 JALAN AMAN";
  p.premium = u"500.00";
  return p;
}

// Fixture that shows the Download Data page over the scripted server. It sets agent code A001,
// which the header of MTRNPOL.TXT must match, and the FTP path that the server option puts in
// txtPath.
class DownloadPageTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    for (const ClassInfo& info : ServicePageClassInfos()) ClassRegistry::Instance().Register(info);
    // A header of " A001 " with spaces still downloads, while B002 gives Unmatched Agent Code!.
    UpdateAgtCodeReg(u"A001");
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI",
                                           u"FTP Renewal Data Path", u"ftp.insurer.example/renewal/");
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                           u"Installation Path", u"C:\\Program Files\\Torvane\\Pelmar\\");
    fe.AddPageFamily(u"admin");
    fe.Show(u"DLDMain.htm");
    fe.Settle();
  }
  void TearDown() override {
    // Showing another page unloads DLDMain before its classes are unregistered.
    fe.Show(u"CMMain.htm");
    for (const ClassInfo& info : ServicePageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    PageServicesTest::TearDown();
  }
  dom::ElementPtr El(BStrView id) { return fe.MainWindow()->GetDocument()->GetElementById(id); }
  // Dereferences the cast without a check, so DLDMain must be the hosted page.
  DLDMain& Page() { return *std::dynamic_pointer_cast<DLDMain>(fe.MainWindow()->HostedPage()); }
  void Download(const BStr& path) {
    dom::user::Click(El(u"optDisk"));
    El(u"txtPath")->SetValue(path);
    dom::user::Click(El(u"cmdDownload"));
    fe.Settle();
  }
  // Scripts the renewal-download call for one policy. Status 0 counts the record as downloaded, 1
  // logs it as renewed and not updated, and other values such as 97 or 99 log it as an error.
  void Answer(const PolicyLine& p, std::int32_t status) {
    server.Answer(kRenewalDownloadAppId, Expected(p) + u"\uFFFB1", u"", status);
  }
  std::vector<BStr> Sent() const {
    std::vector<BStr> keys;
    for (const BStr& call : server.calls)
      if (call.rfind(kRenewalDownloadAppId, 0) == 0) keys.push_back(SplitText(call, u"\uFFFE").at(1));
    return keys;
  }
  // One string per message box, as caption, colon and text, so a whole run can be compared in one
  // check.
  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> boxes;
    for (const auto& box : ui->Transcript()) boxes.push_back(box.caption + u": " + box.text);
    return boxes;
  }

  frontend::FrontEnd fe;
};

TEST_F(DownloadPageTest, LoadAndOptionsFillThePath) {
  EXPECT_EQ(fe.Title(), u"Download Data");
  EXPECT_TRUE(El(u"optServer")->Checked());
  EXPECT_FALSE(El(u"optDisk")->Checked());
  EXPECT_EQ(El(u"txtPath")->Value(), u"ftp.insurer.example/renewal/");
  dom::user::Click(El(u"optDisk"));
  // The disk option fills in the floppy root, and the two options are exclusive.
  EXPECT_EQ(El(u"txtPath")->Value(), u"A:\\");
  EXPECT_FALSE(El(u"optServer")->Checked());

  struct Case {
    const char16_t* option;
    const char16_t* path;
    const char16_t* trimmed;
  } cases[] = {
      {u"optDisk", u"A:\\", u"A:"},          {u"optDisk", u"C:\\Data\\\\", u"C:\\Data\\"},
      {u"optDisk", u"C:\\Data/", u"C:\\Data/"}, {u"optServer", u"ftp/x/", u"ftp/x"},
      {u"optServer", u"ftp\\x\\", u"ftp\\x\\"}, {u"", u"C:\\Data\\", u"C:\\Data\\"},
      {u"optDisk", u"", u""},
  };
  for (const Case& c : cases) {
    // SetChecked changes the options without the click handlers, so txtPath is not refilled while
    // the cases run.
    El(u"optDisk")->SetChecked(std::u16string_view(c.option) == u"optDisk");
    El(u"optServer")->SetChecked(std::u16string_view(c.option) == u"optServer");
    EXPECT_EQ(Page().TrimTrailingSeparator(c.path), c.trimmed) << ToUtf8(c.path);
  }
}

TEST_F(DownloadPageTest, StatusesPerRecordGiveTheLogAndTheSummary) {
  struct Case {
    std::vector<std::int32_t> answers;  // of P1, P2, P3
    const char16_t* box;
    const char* log;
  } cases[] = {
      {{0, 0, 0}, u"Download: Download is completed.\r\n3 out of 3 records are downloaded.", ""},
      {{0, 1, 0},
       u"Download: Download is partially completed. Please refer to the log file.\r\n2 out of 3 records are "
       u"downloaded.",
       "Record [P2] has been renewed and not updated.\r\n"},
      {{99, 0, 97},
       u"Download: Download is partially completed. Please refer to the log file.\r\n1 out of 3 records are "
       u"downloaded.",
       "Record [P1] has error and not updated.\r\nRecord [P3] has error and not updated.\r\n"},
  };
  // One file serves all three cases; the header's agent code carries spaces around it.
  WriteFile(u"C:\\Renewal\\MTRNPOL.TXT",
            Header(u" A001 ", u"3") + PolicyRecords({Policy(u"P1"), Policy(u"P2"), Policy(u"P3")}));
  for (const Case& c : cases) {
    // Each case starts with no boxes and no recorded calls, so the checks see only its own run.
    ui->ClearTranscript();
    server.calls.clear();
    const char16_t* keys[] = {u"P1", u"P2", u"P3"};
    // Each case scripts its own statuses for the same three inputs.
    for (int i = 0; i < 3; ++i) Answer(Policy(keys[i]), c.answers[i]);
    Download(u"C:\\Renewal\\");
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{c.box});
    // The log is rewritten each run. The third case's log holds only its own two lines, and an
    // all-zero run leaves it empty.
    EXPECT_EQ(ReadFile(u"C:\\Renewal\\DOWNLOAD.LOG"), c.log);
    EXPECT_EQ(Sent(), (std::vector<BStr>{u"P1", u"P2", u"P3"}));
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
    // After the run the status bar reads Done and the download image is back to its normal
    // picture.
    EXPECT_EQ(El(u"imgDownload")->GetAttribute(u"src"), u"images/Download.GIF");
  }
  // A missing "MTRNEXT.TXT" was made empty by the first run.
  EXPECT_TRUE(files::FileExists(u"C:\\Renewal\\MTRNEXT.TXT"));
}

TEST_F(DownloadPageTest, ExtensionLinesTravelWithTheirRecord) {
  // The disk option's "A:\\" loses its separator and the transfer puts it back.
  WriteFile(u"A:\\MTRNPOL.TXT", Header(u"A001", u"2") + PolicyRecords({Policy(u"P1"), Policy(u"P2")}));
  WriteFile(u"A:\\MTRNEXT.TXT", Extensions({Extension(u"P2", u"E1", u"1", u"a", u"5.00"),
                                                     Extension(u"P2", u"E2", u"2", u"b", u"6.00")}));
  // P1 has no extension lines, so its input is the plain record.
  Answer(Policy(u"P1"), 0);
  server.Answer(kRenewalDownloadAppId,
                Expected(Policy(u"P2"), {u"E1\uFFFDE2", u"1\uFFFD2", u"a\uFFFDb", u"5.00\uFFFD6.00"}) + u"\uFFFB1", u"");
  dom::user::Click(El(u"optDisk"));
  EXPECT_EQ(El(u"txtPath")->Value(), u"A:\\");
  dom::user::Click(El(u"cmdDownload"));
  fe.Settle();
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{
                         u"Download: Download is completed.\r\n2 out of 2 records are downloaded."});
  EXPECT_TRUE(files::FileExists(u"A:\\DOWNLOAD.LOG"));
}

TEST_F(DownloadPageTest, ShortAndMalformedLinesAreLoggedAndTheRunGoesOn) {
  // Scripted for both runs below: P1 for the first and P3 for the second.
  Answer(Policy(u"P1"), 0);
  Answer(Policy(u"P3"), 0);
  // A record cut short: its key is read, the rest runs past the end of the file.
  WriteFile(u"C:\\Renewal\\MTRNPOL.TXT",
            Header(u"A001", u"2") + Line(Policy(u"P1")) + u"\r\n" + Line(Policy(u"P2")).substr(0, 100));
  // A folder given without a trailing separator is also accepted.
  Download(u"C:\\Renewal");
  // The cut-short P2 is never sent; only the log records it.
  EXPECT_EQ(Sent(), std::vector<BStr>{u"P1"});
  EXPECT_EQ(ReadFile(u"C:\\Renewal\\DOWNLOAD.LOG"), "Record [P2] has error and not updated.\r\n");
  // A header whose count is no number: logged without a key, the records still go.
  WriteFile(u"C:\\Renewal\\MTRNPOL.TXT", Header(u"A001", u"x") + PolicyRecords({Policy(u"P3")}));
  Download(u"C:\\Renewal");
  // Calls are not cleared between the runs, so P1 from the first run and P3 from the second both
  // appear.
  EXPECT_EQ(Sent(), (std::vector<BStr>{u"P1", u"P3"}));
  EXPECT_EQ(ReadFile(u"C:\\Renewal\\DOWNLOAD.LOG"), "Record [] has error and not updated.\r\n");
  const std::u16string partial = u"Download: Download is partially completed. Please refer to the log file.\r\n";
  // The count x is taken as 0 in the second summary, while its one record is still downloaded.
  EXPECT_EQ(Boxes(), (std::vector<std::u16string>{partial + u"1 out of 2 records are downloaded.",
                                                  partial + u"1 out of 0 records are downloaded."}));
}

TEST_F(DownloadPageTest, BadFoldersFilesAndAgentsSendNothing) {
  // The folder does not exist.
  Download(u"C:\\Nowhere");
  WriteFile(u"C:\\Empty\\other.txt", u"");
  // The folder exists but holds no MTRNPOL.TXT.
  Download(u"C:\\Empty\\");
  // The header names agent B002 rather than the registered A001.
  WriteFile(u"C:\\Renewal\\MTRNPOL.TXT", Header(u"B002", u"1") + PolicyRecords({Policy(u"P1")}));
  WriteFile(u"C:\\Renewal\\DOWNLOAD.LOG", u"old log");
  Download(u"C:\\Renewal");
  EXPECT_EQ(Boxes(), (std::vector<std::u16string>{u"Download: Path does not exist!", u"Download: File not found!",
                                                  u"Download: Unmatched Agent Code!"}));
  // Only the unmatched agent box is checked for the exclamation icon.
  EXPECT_EQ(ui->Transcript()[2].style & ui::MB_ICONMASK, static_cast<std::uint32_t>(ui::MB_ICONEXCLAMATION));
  EXPECT_TRUE(server.calls.empty());
  // The old log is emptied even though the unmatched agent stops the run.
  EXPECT_EQ(ReadFile(u"C:\\Renewal\\DOWNLOAD.LOG"), "");
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
}

TEST_F(DownloadPageTest, TheServerOptionLogsInAndTransfersNothing) {
  WriteFile(u"C:\\Renewal\\MTRNPOL.TXT", Header(u"A001", u"1") + PolicyRecords({Policy(u"P1")}));
  const std::size_t before = fe.MainWindow()->StatusTexts().size();
  // The login dialog answers in turn with an accepted login, a refused one, and nothing.
  for (const char16_t* answer : {u"True;secret", u"False;x", u""}) {
    fe.AnswerDialog(u"dlgLogin.htm", Variant(answer));
    dom::user::Click(El(u"optServer"));
    dom::user::Click(El(u"cmdDownload"));
    fe.Settle();
    ASSERT_FALSE(fe.Dialogs().empty());
    EXPECT_EQ(fe.Dialogs().back().argument.ToBStr(), u"Login\uFFFDA001");
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  }
  const auto& texts = fe.MainWindow()->StatusTexts();
  // Only the accepted login shows the FTP status text; the refused and empty answers go straight
  // to Done.
  EXPECT_EQ(std::vector<std::u16string>(texts.begin() + before, texts.end()),
            (std::vector<std::u16string>{u"Downloading data from FTP server...", u"Done", u"Done", u"Done"}));
  // The text after the semicolon of the accepted answer is kept, and later failed logins do not
  // clear it.
  EXPECT_EQ(Page().LoginAnswer, u"secret");
  EXPECT_TRUE(server.calls.empty());
  EXPECT_TRUE(ui->Transcript().empty());
  // The server option makes no renewal calls, shows no box and writes no log.
  EXPECT_FALSE(files::FileExists(u"C:\\Renewal\\DOWNLOAD.LOG"));
}

TEST_F(DownloadPageTest, AClickDuringATransferStartsNothing) {
  WriteFile(u"C:\\Renewal\\MTRNPOL.TXT", Header(u"A001", u"2") + PolicyRecords({Policy(u"P1"), Policy(u"P2")}));
  // P1's status 1 gives the single log line checked below.
  Answer(Policy(u"P1"), 1);
  Answer(Policy(u"P2"), 0);
  dom::user::Click(El(u"optDisk"));
  El(u"txtPath")->SetValue(kFolder);
  dom::user::QueueClick(El(u"cmdDownload"), 1);  // inside the second record's DoEvents
  dom::user::Click(El(u"cmdDownload"));
  fe.Settle();
  // Each record is sent once, so the second click did not start another transfer.
  EXPECT_EQ(Sent(), (std::vector<BStr>{u"P1", u"P2"}));
  EXPECT_EQ(ReadFile(u"C:\\Renewal\\DOWNLOAD.LOG"), "Record [P1] has been renewed and not updated.\r\n");
  // Only the one summary box of the single run is shown.
  EXPECT_EQ(ui->Transcript().size(), 1u);
}

TEST_F(DownloadPageTest, LeavingThePageDuringATransferSendsNothingMoreAndShowsNothing) {
  WriteFile(u"C:\\Renewal\\MTRNPOL.TXT",
            Header(u"A001", u"3") + PolicyRecords({Policy(u"P1"), Policy(u"P2"), Policy(u"P3")}));
  Answer(Policy(u"P1"), 1);
  Answer(Policy(u"P2"), 0);
  Answer(Policy(u"P3"), 0);
  // Unloads the page in the middle of the transfer, after P1 has been sent.
  fe.Runtime()->QueueUserEvent([&] { fe.MainWindow()->UnloadPage(); }, 1);  // in the second record's DoEvents
  Download(kFolder);
  // After the unload no further record is sent.
  EXPECT_EQ(Sent(), (std::vector<BStr>{u"P1"}));
  // The log line of the record handled before the unload is still written.
  EXPECT_EQ(ReadFile(u"C:\\Renewal\\DOWNLOAD.LOG"), "Record [P1] has been renewed and not updated.\r\n");
  // No summary box is shown once the page is gone.
  EXPECT_TRUE(ui->Transcript().empty());
}

}  // namespace
}  // namespace pelmar::admin::test
