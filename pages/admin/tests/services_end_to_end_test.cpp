// The synchronisation page and the renewal-data download against the insurer-server stand-in over
// loopback HTTP, through the real remote-call, synchronisation and message components, in the
// headless front end, on a workstation whose local database is made from the local schema.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "client/message/message.h"
#include "client/records/dbrecord.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/records/schema.h"
#include "client/synch/client_synch.h"
#include "client/uiutility/syncronise.h"
#include "frontend/frontend.h"
#include "pages/admin/backup/dbs_main.h"
#include "pages/admin/download/dld_main.h"
#include "pages/admin/service_pages.h"
#include "pages/admin/synch/db_synch.h"
#include "pages/admin/tests/renewal_files.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/admin/renewal_download.h"
#include "peers/insurer/common/synch_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/db/ado.h"
#include "platform/db/connection.h"
#include "platform/db/schema_layout.h"
#include "platform/db/sql_server.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"
#include "platform/ui/headless_forms.h"
#include "setup/patch.h"
#include "setup/tests/patch_fixture.h"

namespace pelmar::admin::test {
namespace {

constexpr char16_t kPelmarKey[] = u"Software\\Torvane\\Ulvo\\Pelmar";

class ServicesEndToEnd : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    auto& reg = Reg();
    reg.SetString(registry::Root::LocalMachine, kPelmarKey, u"Data Source", u"(local)");
    reg.SetString(registry::Root::LocalMachine, kPelmarKey, u"Initial Catalog", u"PelmarClient");
    reg.SetString(registry::Root::LocalMachine, kPelmarKey, u"Error Log Path", u"D:\\Logs\\");
    reg.SetString(registry::Root::LocalMachine, std::u16string(kPelmarKey) + u"\\UserId", u"_CurrentAgentCode",
                  u"AG1");
    reg.SetString(registry::Root::LocalMachine, std::u16string(kPelmarKey) + u"\\UI", u"FTP Renewal Data Path",
                  u"ftp.insurer.example/renewal/");
    // What the backup and restore read.
    reg.SetString(registry::Root::LocalMachine, kPelmarKey, u"User ID", u"sa");
    reg.SetString(registry::Root::LocalMachine, kPelmarKey, u"Default Password", u"");
    reg.SetString(registry::Root::LocalMachine, std::u16string(kPelmarKey) + u"\\UI", u"Backup File",
                  u"C:\\Program Files\\Torvane\\Pelmar\\Data\\Pelmar's.bak");
    reg.SetString(registry::Root::LocalMachine, u"Software\\Microsoft\\MSSQLServer\\Setup", u"SQLPath", u"C:\\MSSQL");
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Data"));
    db::CreateDatabase(u"(local)", u"Master");
    std::filesystem::create_directories(files::ToLocalPath(u"D:\\Logs\\"));
    db::CreateDatabase(u"(local)", u"PelmarClient");
    local = db::Connection::Create();
    local->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=PelmarClient");
    client::CreateLocalSchema(*local);
    local->Execute(u"INSERT INTO [User] (UserId, Name, UserType, AgentCode, ReadOnly) VALUES ('agent01', 'Ahmad', "
                   u"'AGENT', 'AG1', 0)");
    peers::SynchFixture fixture;
    fixture.reference = {{u"State", {peers::FixtureRow(u"State", {{u"StateCode", u"01"}, {u"Description", u"Johor"}})}, {}}};
    synch = std::make_shared<peers::SynchStandIn>(fixture);
    peers::InstallSynchHandlers(*server, synch);
    renewals = peers::InstallRenewalDownloadHandler(*server);
    LogIn(u"agent01", u"Secret01");
    clock->Set(vb::DateSerial(2005, 1, 5) + vb::TimeSerial(21, 7, 3));

    std::vector<ClassInfo> infos = {client::ClientProxy::Class(), client::MessageClass(),
                                    toolkit::RegistryComponentClass(), client::ClientSynch::Class(),
                                    db::SQLServer::Class()};
    for (const ClassInfo& info : ServicePageClassInfos()) infos.push_back(info);
    for (const ClassInfo& info : infos) {
      ClassRegistry::Instance().Register(info);
      classes.push_back(info.clsid);
    }
    ui->SetActiveWindow(1);
    fe = std::make_unique<frontend::FrontEnd>();
    fe->AddPageFamily(u"admin");
  }
  void TearDown() override {
    fe.reset();
    for (const Guid& clsid : classes) ClassRegistry::Instance().Unregister(clsid);
    ProxyFixture::TearDown();
    local.reset();
  }
  dom::ElementPtr El(BStrView id) { return fe->MainWindow()->GetDocument()->GetElementById(id); }
  BStr Display(BStrView id) { return El(id)->GetStyle().Get(u"display"); }
  BStr Cursor(const dom::ElementPtr& e) { return e->GetStyle().Get(u"cursor"); }
  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> boxes;
    for (const auto& box : ui->Transcript()) boxes.push_back(box.caption + u": " + box.text);
    return boxes;
  }
  void ShowSynch() {
    fe->Show(u"DBSynch.htm");
    fe->Settle();
  }
  void ClickSynch() {
    dom::user::Click(El(u"btnSynch"));
    fe->Settle();
  }

  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  ScopedClock scopedClock{clock};
  std::shared_ptr<db::Connection> local;
  std::shared_ptr<peers::SynchStandIn> synch;
  std::shared_ptr<peers::RenewalDownloadStore> renewals;
  std::vector<Guid> classes;
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  std::unique_ptr<frontend::FrontEnd> fe;
};

const std::u16string kDone = u"Synchronization: Update/Synchronisation is done!";
const std::u16string kUnknown =
    u"Synchronization: An unknown error has occurred.\nPlease consult your system administrator immediately.";

TEST_F(ServicesEndToEnd, OnlineARunStampsTheLabelAndFailedStepsShowTheUnknownError) {
  ShowSynch();
  EXPECT_EQ(fe->Title(), u"Synchronize Database");
  EXPECT_EQ(Display(u"divPage"), u"");
  EXPECT_EQ(Display(u"divConnection"), u"none");
  EXPECT_EQ(El(u"lblLastSynch")->InnerHTML(), u"Last Synch Date : ");  // never synchronised
  EXPECT_EQ(fe->MainWindow()->Status(), u"Done");

  ClickSynch();
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{kDone});
  EXPECT_EQ(El(u"lblLastSynch")->InnerHTML(), u"Last Synch Date : 05-Jan-2005 09:07:03 PM");
  EXPECT_EQ(Cursor(El(u"btnSynch")), u"default");
  EXPECT_EQ(Cursor(fe->MainWindow()->GetDocument()->Body()), u"default");
  const auto& texts = fe->MainWindow()->StatusTexts();
  EXPECT_EQ(std::vector<std::u16string>(texts.end() - 2, texts.end()),
            (std::vector<std::u16string>{u"Synchronizing database...", u"Done"}));

  // A step the server fails makes the run answer non-zero; the failed run keeps the earlier date.
  synch->Edit([](peers::SynchFixture& f) { f.failures[std::u16string(client::kRenewalSyncAppId)] = 5; });
  clock->AdvanceMs(3600 * 1000);
  ui->ClearTranscript();
  ClickSynch();
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{kUnknown});
  EXPECT_EQ(El(u"lblLastSynch")->InnerHTML(), u"Last Synch Date : 05-Jan-2005 09:07:03 PM");
  EXPECT_EQ(Cursor(El(u"btnSynch")), u"default");
}

TEST_F(ServicesEndToEnd, OfflineShowsTheNoticeOnly) {
  for (int way = 0; way < 2; ++way) {
    if (way == 0) server->BreakNextReplyOf(std::u16string(peers::kCheckConnectionAppId));
    else StopListener();
    ShowSynch();
    EXPECT_EQ(Display(u"divPage"), u"none") << way;
    EXPECT_EQ(Display(u"divConnection"), u"");
    EXPECT_EQ(El(u"lblConnection")->InnerHTML(),
              u"This feature requires an <U>online link</U> connection.<BR>Please connect to the Internet before "
              u"using this feature.");
    EXPECT_EQ(fe->MainWindow()->Status(), u"Done");
  }
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST_F(ServicesEndToEnd, MissingComponentsDuringARun) {
  ShowSynch();
  // Without the remote-call component the run answers -97: the unknown error, the label refreshed.
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  ClickSynch();
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{kUnknown});
  EXPECT_EQ(El(u"lblLastSynch")->InnerHTML(), u"Last Synch Date : ");
  // Without the synchronisation component: no message, no wait cursor left, status "Done".
  ClassRegistry::Instance().Unregister(client::CLSID_ClientSynch);
  ui->ClearTranscript();
  auto page = std::dynamic_pointer_cast<DBSynch>(fe->MainWindow()->HostedPage());
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->BtnSynch_onclick());
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(Cursor(El(u"btnSynch")), u"default");
  EXPECT_EQ(Cursor(fe->MainWindow()->GetDocument()->Body()), u"default");
  EXPECT_EQ(fe->MainWindow()->Status(), u"Done");
  dom::user::Click(El(u"btnSynch"));  // the bound handler behaves the same
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST_F(ServicesEndToEnd, DownloadStoresTheTakenRecordsAndLogsTheRest) {
  PolicyLine a, renewed, broken, queued;
  a.key = u"P0000000000001";
  a.name = u"TAN AH KOW";
  a.addressLines[0] = u"1 JALAN SATU";
  renewed.key = u"P0000000000009";
  broken.key = u"P0000000000003";
  queued.key = u"P0000000000004";
  WriteFile(u"C:\\Renewal\\MTRNPOL.TXT",
            Header(u"AG1", u"4") + PolicyRecords({a, renewed, broken, queued}));
  WriteFile(u"C:\\Renewal\\MTRNEXT.TXT", Extensions({Extension(a.key, u"WS", u"1", u"A", u"25.00")}));
  server->BreakNextReplyOf(kRenewalDownloadAppId);  // the first record is taken, its answer lost
  renewals->QueueStatus(broken.key, 99);
  renewals->QueueStatus(queued.key, 97);

  fe->Show(u"DLDMain.htm");
  fe->Settle();
  dom::user::Click(El(u"optDisk"));
  El(u"txtPath")->SetValue(u"C:\\Renewal\\");
  dom::user::Click(El(u"cmdDownload"));
  fe->Settle();

  EXPECT_EQ(ReadFile(u"C:\\Renewal\\DOWNLOAD.LOG"),
            "Record [P0000000000001] has error and not updated.\r\n"
            "Record [P0000000000009] has been renewed and not updated.\r\n"
            "Record [P0000000000003] has error and not updated.\r\n"
            "Record [P0000000000004] has error and not updated.\r\n");
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Download: Download is partially completed. Please refer to the "
                                                 u"log file.\r\n0 out of 4 records are downloaded."});
  const auto stored = renewals->Records();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(JoinText(stored.at(a.key), u"\uFFFE"), Expected(a, {u"WS", u"1", u"A", u"25.00"}));

  // Again: the lost answer's record is taken again, the queued statuses are used up.
  ui->ClearTranscript();
  renewals->Renewed.clear();
  dom::user::Click(El(u"cmdDownload"));
  fe->Settle();
  EXPECT_EQ(ReadFile(u"C:\\Renewal\\DOWNLOAD.LOG"), "");
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Download: Download is completed.\r\n4 out of 4 records are "
                                                 u"downloaded."});
  EXPECT_EQ(renewals->Records().size(), 4u);
}

// The rows of the local State table, "code=description" joined by ",".
std::u16string StateRows(db::Connection& local) {
  std::u16string rows;
  auto rs = local.Execute(u"SELECT StateCode, Description FROM State ORDER BY StateCode");
  for (; !rs->Eof(); rs->MoveNext())
    rows += (rows.empty() ? u"" : u",") + rs->GetFields().Item(0).Value().ToBStr() + u"=" +
            rs->GetFields().Item(1).Value().ToBStr();
  return rows;
}

class BackupEndToEnd : public ServicesEndToEnd {
 protected:
  void ShowDatabasePage(const char16_t* mode) {
    if (mode) fe->Cookies().Set(u"Database", mode);
    fe->Show(u"DBSMain.htm");
    fe->Settle();
  }
  void ClickLink() {
    dom::user::Click(El(u"lnkBackup"));
    fe->Settle();
  }
  void Synchronise() {
    ShowSynch();
    ClickSynch();
  }
  std::int64_t Tick() const { return clock->TickMs(); }
};

TEST_F(BackupEndToEnd, RowsWrittenAfterTheBackupAreGoneAfterTheRestore) {
  Synchronise();
  ASSERT_EQ(StateRows(*local), u"01=Johor");
  ui->ClearTranscript();

  ShowDatabasePage(u"Backup");
  EXPECT_EQ(fe->Title(), u"Backup Database");
  EXPECT_EQ(El(u"lblHeader")->InnerText(), u"Click\"Backup\" button\r\nto make a backup of the database.");
  EXPECT_EQ(El(u"lnkBackup")->InnerHTML(), u"<IMG src=\"images/backupdatabase.gif\"><BR>Backup");
  EXPECT_FALSE(fe->Cookies().Get(u"Database"));  // read once and deleted
  std::int64_t start = Tick();
  ClickLink();
  EXPECT_EQ(Tick() - start, 45000);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Backup: Database is successfully backed-up as\r\n\"C:\\Program "
                                                 u"Files\\Torvane\\Pelmar\\Data\\Pelmar's.bak\"\r\nPlease store the "
                                                 u"backup copy to another device/ media."});
  EXPECT_TRUE(std::filesystem::exists(files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Data\\Pelmar's.bak")));
  EXPECT_EQ(fe->MainWindow()->Status(), u"Done");

  synch->Edit([](peers::SynchFixture& f) {
    f.reference[0].rows.push_back(peers::FixtureRow(u"State", {{u"StateCode", u"14"}, {u"Description", u"Kuala Lumpur"}}));
  });
  Synchronise();
  ASSERT_EQ(StateRows(*local), u"01=Johor,14=Kuala Lumpur");
  ui->ClearTranscript();

  ShowDatabasePage(u"Restore");
  EXPECT_EQ(fe->Title(), u"Restore Database");
  EXPECT_EQ(El(u"lblHeader")->InnerText(), u"Click\"Restore\" button to restore the database.");
  start = Tick();
  ClickLink();
  EXPECT_EQ(Tick() - start, 15000);
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[0].caption, u"Restore Database");
  EXPECT_EQ(ui->Transcript()[1].caption + u": " + ui->Transcript()[1].text, u"Restore: Database is restored completely");
  EXPECT_EQ(StateRows(*local), u"01=Johor");
}

TEST_F(BackupEndToEnd, CancelAForeignFileAnUnknownServerAndAPageWithoutItsCookie) {
  Synchronise();
  ui->ClearTranscript();
  ShowDatabasePage(u"Backup");
  ClickLink();
  const auto bak = files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Data\\Pelmar's.bak");
  const std::string good = ReadFile(u"C:\\Program Files\\Torvane\\Pelmar\\Data\\Pelmar's.bak");
  ui->ClearTranscript();

  // Cancel on the warning runs nothing.
  ShowDatabasePage(u"Restore");
  std::int64_t start = Tick();
  ui->Answer(2);
  ClickLink();
  EXPECT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(Tick(), start);

  // A file that is no backup: the description under "Restore", the database as it was.
  std::ofstream(bak, std::ios::binary) << "not a backup";
  ui->ClearTranscript();
  ClickLink();
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[1].caption, u"Restore");
  EXPECT_NE(ui->Transcript()[1].text.find(u"incorrectly formed"), std::u16string::npos);
  EXPECT_EQ(StateRows(*local), u"01=Johor");
  EXPECT_EQ(fe->MainWindow()->Status(), u"Restoring Database...");

  // Another connection in the middle of a write: the restore fails and changes nothing.
  std::ofstream(bak, std::ios::binary).write(good.data(), static_cast<std::streamsize>(good.size()));
  {
    auto other = db::Connection::Create();
    other->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=PelmarClient");
    other->Execute(u"BEGIN IMMEDIATE");
    ui->ClearTranscript();
    ClickLink();
    ASSERT_EQ(ui->Transcript().size(), 2u);
    EXPECT_EQ(ui->Transcript()[1].caption, u"Restore");
    EXPECT_NE(ui->Transcript()[1].text.find(u"in use"), std::u16string::npos);
    other->Execute(u"ROLLBACK");
  }
  EXPECT_EQ(StateRows(*local), u"01=Johor");

  // An unknown server: 2310007 (its catalogue text has no placeholder) and the task stops with its
  // status.
  Reg().SetString(registry::Root::LocalMachine, kPelmarKey, u"Data Source", u"ELSEWHERE");
  ShowDatabasePage(u"Backup");
  ui->ClearTranscript();
  start = Tick();
  ClickLink();
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"MSDE Database: Failed to restart % Service!"});
  EXPECT_EQ(Tick() - start, 15000);
  EXPECT_EQ(fe->MainWindow()->Status(), u"Backing-up database...");
  EXPECT_EQ(ReadFile(u"C:\\Program Files\\Torvane\\Pelmar\\Data\\Pelmar's.bak"), good);

  // A missing "Backup File" value.
  Reg().SetString(registry::Root::LocalMachine, kPelmarKey, u"Data Source", u"(local)");
  Reg().DeleteValue(registry::Root::LocalMachine, std::u16string(kPelmarKey) + u"\\UI", u"Backup File");
  ShowDatabasePage(u"Backup");
  ui->ClearTranscript();
  ClickLink();
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Backup: RegQueryValueEx failed!"});

  // Without the cookie the page shows nothing and its link does nothing.
  ShowDatabasePage(nullptr);
  ui->ClearTranscript();
  start = Tick();
  EXPECT_EQ(El(u"lblHeader")->InnerText(), u"");
  EXPECT_EQ(El(u"lnkBackup")->InnerHTML(), u"");
  ClickLink();
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(Tick(), start);
}


// Every table of the local database with its rows ("v|v|…" a row, in order), by table name.
std::map<std::u16string, std::u16string> AllRows(db::Connection& local) {
  std::vector<std::u16string> tables;
  auto list = local.Execute(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  for (; !list->Eof(); list->MoveNext()) tables.push_back(list->GetFields().Item(0).Value().ToBStr());
  std::map<std::u16string, std::u16string> all;
  for (const std::u16string& table : tables) {
    std::u16string& text = all[table];
    auto rs = local.Execute(u"SELECT * FROM [" + table + u"] ORDER BY 1");
    for (; !rs->Eof(); rs->MoveNext()) {
      for (std::int32_t i = 0; i < rs->GetFields().Count(); ++i)
        text += (i ? u"|" : u"") + rs->GetFields().Item(i).Value().ToDisplayText();
      text += u"\n";
    }
  }
  return all;
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::u16string kBackupFile = u"C:\\Program Files\\Torvane\\Pelmar\\Data\\Pelmar's.bak";
// The first and last lines of a refused restore's message; what is wrong is between them.
const std::u16string kRefusedFirstLine =
    u"The media family on device 'C:\\Program Files\\Torvane\\Pelmar\\Data\\Pelmar's.bak' is incorrectly formed. SQL "
    u"Server cannot process this media family.\n";
const std::u16string kRefusedLastLine = u"\nRESTORE DATABASE is terminating abnormally.";


// A backup taken after each of this version's roads that write the local database restores
// through the page with every row of every table as it was at the backup: a fresh installation,
// synchronisation, the code-table refresh (tables rebuilt with the server's columns, the server's
// table list rebuilt, code tables the server no longer lists removed; CoverNote, which the local
// list names too, is one of the agency's record tables and keeps its rows), the
// renewal-data download and the patch upgrade (the installer's whole run from 2.4.8 to 2.4.9 on this
// machine, with the installer's recording stand-ins for RegSvr32 and Regedit: the workstation's
// registry lives in this process, out of a child program's reach). The tables the backup lacks are
// there afterwards, empty, as the installation makes them.
TEST_F(BackupEndToEnd, ABackupTakenAfterEachRoadRestoresEveryRow) {
  peers::InstallUIUtilityHandlers(*server, peers::FixtureCodeTableData());
  // The refresh reaches the local database through its data source, as the installation names it.
  Reg().CreateKey(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarClient");
  Reg().SetString(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarClient", u"Server", u"(local)");
  Reg().SetString(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarClient", u"Database",
                  u"PelmarClient");
  // The local list of code tables: VehicleMake and the list itself older than the server's,
  // Mortgagee and CoverNote tables the server no longer has (the refresh skips CoverNote).
  for (const char16_t* table : {u"VehicleMake", u"Mortgagee", u"CoverNote", u"SystemClientTable"})
    local->Execute(u"INSERT INTO SystemClientTable (SystemClientTableCode, TimeStamp) VALUES (?, ?)",
                   {Variant(std::u16string(table)), Variant::Date(vb::DateSerial(2020, 1, 1))});
  local->Execute(u"INSERT INTO Mortgagee (MortgageeCode, Name) VALUES ('M1', 'Bank')");
  local->Execute(u"INSERT INTO CoverNote (CoverNoteNumber) VALUES ('A-000100')");

  struct Road {
    const char* what;
    std::function<void()> run;
    std::vector<std::u16string> lacking;  // the layout's tables the backup lacks
  } roads[] = {
      {"a fresh installation", [] {}, {}},
      {"synchronisation", [&] { Synchronise(); }, {}},
      {"code-table refresh",
       [&] {
         uiutility::Syncronise refresh;
         std::int32_t status = -1;
         ASSERT_EQ(refresh.ClientTable(status), S_OK);
         ASSERT_EQ(status, uiutility::kSyncStatusNameSkipped);
         auto makes = local->Execute(u"SELECT COUNT(*) FROM VehicleMake");
         ASSERT_EQ(makes->GetFields().Item(0).Value().ToBStr(), u"3");
         auto notes = local->Execute(u"SELECT CoverNoteNumber FROM CoverNote");
         ASSERT_EQ(notes->GetFields().Item(0).Value().ToBStr(), u"A-000100");
       },
       {u"Mortgagee"}},
      {"renewal-data download",
       [&] {
         PolicyLine a;
         a.key = u"P0000000000001";
         a.name = u"TAN AH KOW";
         WriteFile(u"C:\\Renewal\\MTRNPOL.TXT", Header(u"AG1", u"1") + PolicyRecords({a}));
         WriteFile(u"C:\\Renewal\\MTRNEXT.TXT", Extensions({}));
         fe->Show(u"DLDMain.htm");
         fe->Settle();
         dom::user::Click(El(u"optDisk"));
         El(u"txtPath")->SetValue(u"C:\\Renewal\\");
         dom::user::Click(El(u"cmdDownload"));
         fe->Settle();
         ASSERT_EQ(renewals->Records().size(), 1u);
       },
       {}},
      {"patch upgrade",
       [&] {
         // The installation of 2.4.8 the patch upgrades, its package beside the installer.
         const std::u16string install = u"C:\\Program Files\\Torvane\\Pelmar";
         Reg().SetString(registry::Root::LocalMachine, kPelmarKey, u"Installation Path", install);
         pelmar::setup::test::SetInstalledVersion(u"2.4.8");
         files::CreateInstallationFolders(install, u"D:\\Logs\\");
         const auto package = pelmar::test::TestMachineRoot() / "package";
         pelmar::setup::test::MakePackage(package, pelmar::setup::PatchFiles());
         pelmar::setup::test::InstallRecordingTools();
         ui::ScopedFormHost forms(std::make_shared<ui::HeadlessForms>());
         ui->AnswerScript(u"OK");
         ASSERT_EQ(pelmar::setup::RunPatch(package), pelmar::setup::PatchOutcome::Upgraded)
             << ToUtf8(Boxes().empty() ? u"" : Boxes().back());
         ASSERT_EQ(Boxes().back(), u"Pelmar Patch Upgrade 2.4.9: Pelmar Patch setup is sucessfully. Please restart "
                                   u"your system now.");
         ASSERT_EQ(pelmar::setup::test::InstalledVersion(), u"2.4.9");
         ASSERT_EQ(pelmar::setup::test::ReadFile(files::ToLocalPath(install + u"\\Html\\COVMain.htm")),
                   "new COVMain.htm");
       },
       {}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    ui->ClearTranscript();
    road.run();
    const auto before = AllRows(*local);
    for (const std::u16string& table : road.lacking) ASSERT_EQ(before.count(table), 0u) << ToUtf8(table);
    ShowDatabasePage(u"Backup");
    ui->ClearTranscript();
    ClickLink();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find(u"successfully backed-up"), std::u16string::npos);
    // Rows written after the backup, in the tables the roads wrote.
    local->Execute(u"DELETE FROM State");
    local->Execute(u"DELETE FROM [User] WHERE UserId <> 'agent01'");
    local->Execute(u"INSERT INTO VehicleMake (VehicleMakeCode, Description) VALUES ('NEW', 'After the backup')");
    ASSERT_NE(AllRows(*local), before);
    ShowDatabasePage(u"Restore");
    ui->ClearTranscript();
    ClickLink();
    ASSERT_EQ(ui->Transcript().size(), 2u);
    EXPECT_EQ(ui->Transcript()[1].caption + u": " + ui->Transcript()[1].text,
              u"Restore: Database is restored completely");
    auto expected = before;
    for (const std::u16string& table : road.lacking) expected[table] = u"";
    EXPECT_EQ(AllRows(*local), expected);
    // A screen that reads a table the backup lacked finds it.
    for (const std::u16string& table : road.lacking)
      EXPECT_EQ(local->Execute(u"SELECT COUNT(*) FROM [" + table + u"]")->GetFields().Item(0).Value().ToBStr(), u"0");
  }
}

// Any file but a backup of this version's layout is refused with the restore's error and what is
// wrong on its second line, and the local database, its write-ahead log and its index stay byte
// for byte as they were: a file without this version's mark lacking any one table of the local
// schema, or with one table of the schema with a column missing, renamed or of another affinity
// (each table in turn); a file with the mark where one of the agency's record tables is so; an
// empty file, a file cut short, a text file, another application's database. A file with the mark
// whose code table is so (the server rebuilt it with its own columns) restores, that table as the
// file declares it.
TEST_F(BackupEndToEnd, AnyOtherFileIsRefusedAndChangesNothing) {
  Synchronise();
  ShowDatabasePage(u"Backup");
  ClickLink();
  const auto bak = files::ToLocalPath(kBackupFile);
  const std::string good = Bytes(bak);
  local->Execute(u"INSERT INTO CoverNote (CoverNoteNumber) VALUES ('A-000100')");
  const auto file = db::DatabaseFile(u"(local)", u"PelmarClient");
  const auto liveFiles = [&] {
    return std::vector<std::string>{Bytes(file), Bytes(file.string() + "-wal"), Bytes(file.string() + "-shm")};
  };
  const auto rowsBefore = AllRows(*local);
  const auto bytesBefore = liveFiles();
  ASSERT_FALSE(bytesBefore[1].empty());
  ASSERT_FALSE(bytesBefore[2].empty());

  // The good backup changed by statements on a copy of it.
  const auto changed = [&](const std::vector<std::u16string>& statements, const std::string& from) {
    const auto scratch = db::DatabaseFile(u"(local)", u"Scratch");
    std::ofstream(scratch, std::ios::binary | std::ios::trunc).write(from.data(), static_cast<std::streamsize>(from.size()));
    {
      auto c = db::Connection::Create();
      c->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=Scratch");
      c->Execute(u"PRAGMA synchronous = OFF");
      for (const std::u16string& statement : statements) c->Execute(statement);
      c->Execute(u"PRAGMA journal_mode=DELETE");
      c->Close();
    }
    return Bytes(scratch);
  };
  const std::u16string unmark = u"PRAGMA application_id = 0";
  struct Refused {
    std::string what;
    std::string bytes;
    std::u16string reason;  // the second line of the message
  };
  const std::u16string damaged = u"The file is no database, or it is damaged.";
  std::vector<Refused> refused = {
      {"an empty file", "", u"The file holds none of the agency's tables."},
      {"a file cut short", good.substr(0, good.size() / 2), damaged},
      {"a text file", "State\t01\tJohor\r\n", damaged},
      {"another application's database",
       changed({u"PRAGMA application_id = 1179603300", u"CREATE TABLE Notes (Id INT, Body NVARCHAR(100))",
                u"CREATE TABLE State (StateCode NVARCHAR(10), Description NVARCHAR(100), TimeStamp DATETIME)"},
               ""),
       u"Table Agent is missing."},
  };
  // A code table of the file with the mark changed so: restored, with the columns the file gives.
  struct Restored {
    std::string what;
    std::string bytes;
    std::u16string table;
    std::u16string columns;  // the table's column names afterwards, joined by ","
  };
  std::vector<Restored> restored;
  // Every table of the local schema in turn.
  const auto tables = db::SchemaTables(client::LocalSchemaSql());
  ASSERT_EQ(tables.size(), 34u);
  std::size_t agencyTables = 0;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const db::SchemaTable& table = tables[t];
    const bool agency = db::IsAgencyRecordTable(table.name);
    agencyTables += agency ? 1 : 0;
    const std::u16string name = u"[" + FromUtf8(table.name) + u"]";
    const std::u16string missing = u"Table " + FromUtf8(table.name) + u" is missing.";
    const std::u16string otherColumns = u"Table " + FromUtf8(table.name) + u" has other columns.";
    refused.push_back({"without the mark, no " + table.name, changed({u"DROP TABLE " + name, unmark}, good), missing});
    if (agency) refused.push_back({"with the mark, no " + table.name, changed({u"DROP TABLE " + name}, good), missing});
    // One column of the table, another for each table.
    const std::size_t k = t % table.columns.size();
    const auto remade = [&](const char* how) {
      std::u16string columns;
      for (std::size_t i = 0; i < table.columns.size(); ++i) {
        std::u16string column = u"[" + FromUtf8(table.columns[i].name) + u"] " + FromUtf8(table.columns[i].type);
        if (i == k) {
          if (std::string(how) == "missing") continue;
          if (std::string(how) == "renamed")
            column = u"[" + FromUtf8(table.columns[i].name) + u"Old] " + FromUtf8(table.columns[i].type);
          else
            column = u"[" + FromUtf8(table.columns[i].name) + u"] " +
                     (db::TypeAffinity(table.columns[i].type) == 't' ? u"INT" : u"NVARCHAR(10)");
        }
        columns += (columns.empty() ? u"" : u", ") + column;
      }
      return std::vector<std::u16string>{u"DROP TABLE " + name, u"CREATE TABLE " + name + u" (" + columns + u")"};
    };
    for (const char* how : {"missing", "renamed", "of another affinity"}) {
      auto statements = remade(how);
      const std::string what = table.name + "." + table.columns[k].name + " " + how;
      if (agency) {
        refused.push_back({"with the mark, " + what, changed(statements, good), otherColumns});
      } else {
        std::u16string columns;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
          if (i == k && std::string(how) == "missing") continue;
          columns += (columns.empty() ? u"" : u",") + FromUtf8(table.columns[i].name) +
                     (i == k && std::string(how) == "renamed" ? u"Old" : u"");
        }
        restored.push_back({"with the mark, " + what, changed(statements, good), FromUtf8(table.name), columns});
      }
      statements.push_back(unmark);
      refused.push_back({"without the mark, " + what, changed(statements, good), otherColumns});
    }
  }
  ASSERT_EQ(agencyTables, 21u);
  ASSERT_EQ(refused.size(), 4u + 34u + 21u + 21u * 3u + 34u * 3u);

  ShowDatabasePage(u"Restore");
  // The file given to the page's restore link, and what the page says.
  const auto restoreFrom = [&](const std::string& bytes) -> std::u16string {
    std::ofstream(bak, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ui->ClearTranscript();
    ClickLink();
    if (ui->Transcript().size() != 2u) return u"(" + FromUtf8(std::to_string(ui->Transcript().size())) + u" messages)";
    return ui->Transcript()[1].caption + u": " + ui->Transcript()[1].text;
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(restoreFrom(c.bytes), u"Restore: " + kRefusedFirstLine + c.reason + kRefusedLastLine);
    EXPECT_TRUE(liveFiles() == bytesBefore);
  }
  EXPECT_EQ(AllRows(*local), rowsBefore);

  for (const Restored& c : restored) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(restoreFrom(c.bytes), u"Restore: Database is restored completely");
    std::u16string columns;
    auto rs = local->Execute(u"SELECT name FROM pragma_table_info(?) ORDER BY cid", {Variant(c.table)});
    for (; !rs->Eof(); rs->MoveNext()) columns += (columns.empty() ? u"" : u",") + rs->GetFields().Item(0).Value().ToBStr();
    EXPECT_EQ(columns, c.columns);
    // The rows are the backup's: the cover note written after it is gone.
    EXPECT_EQ(local->Execute(u"SELECT COUNT(*) FROM CoverNote")->GetFields().Item(0).Value().ToBStr(), u"0");
  }
}

// The restore checks the backup against the local schema itself: a backup whose Agent table has
// no Name is refused (Agent is one of the agency's record tables); one whose State code table has
// no Description (as the server could rebuild it) restores, State as the file has it; and a local
// database that no longer reads is restored from the backup, its rows back.
TEST_F(BackupEndToEnd, ABackupOfAnotherShapeIsRefusedAndADamagedDatabaseIsRestored) {
  Synchronise();
  ShowDatabasePage(u"Backup");
  ClickLink();
  const std::u16string bakName = u"C:\\Program Files\\Torvane\\Pelmar\\Data\\Pelmar's.bak";
  const auto bak = files::ToLocalPath(bakName);
  const std::string good = ReadFile(bakName);
  synch->Edit([](peers::SynchFixture& f) {
    f.reference[0].rows.push_back(peers::FixtureRow(u"State", {{u"StateCode", u"14"}, {u"Description", u"Kuala Lumpur"}}));
  });
  Synchronise();
  ASSERT_EQ(StateRows(*local), u"01=Johor,14=Kuala Lumpur");

  // The same backup with a column taken out by a statement.
  const auto shapedBackup = [&](const std::u16string& statement) {
    const auto shaped = db::DatabaseFile(u"(local)", u"Shaped");
    std::filesystem::copy_file(bak, shaped, std::filesystem::copy_options::overwrite_existing);
    auto c = db::Connection::Create();
    c->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=Shaped");
    c->Execute(statement);
    c->Execute(u"PRAGMA journal_mode=DELETE");
    c->Close();
    std::filesystem::copy_file(shaped, bak, std::filesystem::copy_options::overwrite_existing);
  };
  shapedBackup(u"ALTER TABLE Agent DROP COLUMN Name");
  ShowDatabasePage(u"Restore");
  ui->ClearTranscript();
  ClickLink();
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[1].caption + u": " + ui->Transcript()[1].text,
            u"Restore: " + kRefusedFirstLine + u"Table Agent has other columns." + kRefusedLastLine);
  EXPECT_EQ(StateRows(*local), u"01=Johor,14=Kuala Lumpur");

  std::ofstream(bak, std::ios::binary | std::ios::trunc).write(good.data(), static_cast<std::streamsize>(good.size()));
  shapedBackup(u"ALTER TABLE State DROP COLUMN Description");
  ui->ClearTranscript();
  ClickLink();
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[1].caption + u": " + ui->Transcript()[1].text, u"Restore: Database is restored completely");
  EXPECT_EQ(AllRows(*local).at(u"State"), u"01|05/01/2005 9:07:03 PM\n");
  EXPECT_EQ(local->Execute(u"SELECT sql FROM sqlite_master WHERE name = 'State'")->GetFields().Item(0).Value().ToBStr(),
            u"CREATE TABLE [State] ([StateCode] NVARCHAR(10) COLLATE NOCASE, [TimeStamp] DATETIME)");

  // The local database's first page overwritten: it no longer reads, and the good backup restores it.
  std::ofstream(bak, std::ios::binary | std::ios::trunc).write(good.data(), static_cast<std::streamsize>(good.size()));
  local->Close();
  const auto file = db::DatabaseFile(u"(local)", u"PelmarClient");
  {
    std::fstream damage(file, std::ios::binary | std::ios::in | std::ios::out);
    damage.write(std::string(4096, '\x5A').data(), 4096);
  }
  ui->ClearTranscript();
  ClickLink();
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[1].caption + u": " + ui->Transcript()[1].text, u"Restore: Database is restored completely");
  local->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=PelmarClient");
  EXPECT_EQ(StateRows(*local), u"01=Johor");
}

// Every object the local database defines ("type name: sql" a line, SQLite's own left out), so a
// restore that brings in a definition of the file's shows.
std::u16string Definitions(db::Connection& local) {
  std::u16string text;
  auto rs = local.Execute(u"SELECT type || ' ' || name || ': ' || IFNULL(sql, '') FROM sqlite_master WHERE name NOT "
                          u"LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name");
  for (; !rs->Eof(); rs->MoveNext()) text += rs->GetFields().Item(0).Value().ToBStr() + u"\n";
  return text;
}

// The files a restore could leave beside a file: its -wal, -shm and -journal that are there.
std::vector<std::string> Companions(const std::filesystem::path& file) {
  std::vector<std::string> there;
  for (const char* companion : {"-wal", "-shm", "-journal"})
    if (std::filesystem::exists(file.string() + companion)) there.push_back(companion);
  return there;
}

// The files of each shape a backup could come in, through the page: the ones this version can
// take back restore every row and only the local schema's definitions; the others are refused with
// what is wrong on the box's second line, and the local database, its write-ahead log and its
// index stay byte for byte as they were.
TEST_F(BackupEndToEnd, EachShapeOfFileRestoresOnlyTheLayoutOrIsRefusedChangingNothing) {
  Synchronise();
  local->Execute(u"INSERT INTO CoverNote (CoverNoteNumber, InsuredName) VALUES ('A-000100', 'TAN'), ('A-000101', 'LIM')");
  local->Execute(u"INSERT INTO Agent (AgentCode, Name) VALUES ('AG1', 'Ahmad')");
  local->Execute(u"INSERT INTO MotorCNoteDriver (CoverNoteNumber, DriverName) VALUES ('A-000100', 'TAN')");
  const auto rowsAtBackup = AllRows(*local);
  const auto definitions = Definitions(*local);
  ShowDatabasePage(u"Backup");
  ClickLink();
  const auto bak = files::ToLocalPath(kBackupFile);
  const std::string good = Bytes(bak);
  ASSERT_FALSE(good.empty());
  const auto file = db::DatabaseFile(u"(local)", u"PelmarClient");
  const auto liveFiles = [&] {
    return std::vector<std::string>{Bytes(file), Bytes(file.string() + "-wal"), Bytes(file.string() + "-shm")};
  };
  // The good backup changed by statements on a copy of it, left in the journal mode they set.
  const auto changed = [&](const std::vector<std::u16string>& statements) {
    const auto scratch = db::DatabaseFile(u"(local)", u"Scratch");
    std::ofstream(scratch, std::ios::binary | std::ios::trunc).write(good.data(), static_cast<std::streamsize>(good.size()));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
    for (const std::u16string& statement : statements)
      EXPECT_EQ(sqlite3_exec(db, ToUtf8(statement).c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << ToUtf8(statement);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return Bytes(scratch);
  };
  const std::u16string coverNoteWithoutKey =
      u"CREATE TABLE CoverNote (CoverNoteNumber NVARCHAR(20), AgentCode NVARCHAR(20), ClassCode NVARCHAR(10), "
      u"CoverType NVARCHAR(5), TransactionType NVARCHAR(5), InsuredName NVARCHAR(100), ICNumber NVARCHAR(20), "
      u"VehicleNumber NVARCHAR(20), IssueDate DATETIME, EffectiveDate DATETIME, ExpiryDate DATETIME, SumInsured MONEY, "
      u"GrossPremium MONEY, Status NVARCHAR(5), TimeStamp DATETIME)";
  const std::u16string copyCoverNotes[] = {u"ALTER TABLE CoverNote RENAME TO Old", coverNoteWithoutKey,
                                           u"INSERT INTO CoverNote SELECT * FROM Old", u"DROP TABLE Old"};
  struct Shape {
    std::string what;
    std::string bytes;
    std::u16string refusal;  // the box's second line; empty: restored
  } shapes[] = {
      {"marked, no table", changed({u"PRAGMA writable_schema = ON", u"DELETE FROM sqlite_master",
                                    u"PRAGMA writable_schema = OFF", u"VACUUM"}),
       u"The file holds none of the agency's tables."},
      {"marked, only a table of its own",
       changed({u"PRAGMA writable_schema = ON", u"DELETE FROM sqlite_master", u"PRAGMA writable_schema = OFF",
                u"VACUUM", u"CREATE TABLE Notes (Id INT, Body NVARCHAR(100))", u"INSERT INTO Notes VALUES (1, 'x')"}),
       u"The file holds none of the agency's tables."},
      {"marked, CoverNote missing", changed({u"DROP TABLE CoverNote"}), u"Table CoverNote is missing."},
      {"marked, Agent with a column more", changed({u"ALTER TABLE Agent ADD COLUMN Region NVARCHAR(10)"}),
       u"Table Agent has other columns."},
      {"a trigger on Agent",
       changed({u"CREATE TRIGGER AgentWrite AFTER UPDATE ON Agent BEGIN DELETE FROM CoverNote; END"}),
       u"Table Agent has a trigger."},
      {"a trigger on a code table",
       changed({u"CREATE TRIGGER MakeWrite AFTER INSERT ON VehicleMake BEGIN DELETE FROM CoverNote; END"}),
       u"Table VehicleMake has a trigger."},
      {"a view in CoverNote's place",
       changed({u"DROP TABLE CoverNote", u"CREATE VIEW CoverNote AS SELECT * FROM MotorCNote"}),
       u"Table CoverNote is a view."},
      {"a view in a code table's place",
       changed({u"DROP TABLE VehicleMake", u"CREATE VIEW VehicleMake AS SELECT StateCode AS VehicleMakeCode, "
                                           u"Description, TimeStamp FROM State"}),
       u"Table VehicleMake is a view."},
      {"CoverNote without its key, a note number twice",
       changed({copyCoverNotes[0], copyCoverNotes[1], copyCoverNotes[2], copyCoverNotes[3],
                u"INSERT INTO CoverNote (CoverNoteNumber, InsuredName) VALUES ('A-000100', 'TWICE')"}),
       u"Table CoverNote has rows that break its key."},
      {"CoverNote without its key, a note number in another case",
       changed({copyCoverNotes[0], copyCoverNotes[1], copyCoverNotes[2], copyCoverNotes[3],
                u"INSERT INTO CoverNote (CoverNoteNumber) VALUES ('a-000101')"}),
       u"Table CoverNote has rows that break its key."},
      {"CoverNote without its key, every number once",
       changed({copyCoverNotes[0], copyCoverNotes[1], copyCoverNotes[2], copyCoverNotes[3]}), u""},
      {"CoverNote without rowids",
       changed({u"ALTER TABLE CoverNote RENAME TO Old",
                coverNoteWithoutKey.substr(0, coverNoteWithoutKey.size() - 1) + u", PRIMARY KEY (CoverNoteNumber)) "
                                                                                 u"WITHOUT ROWID",
                u"INSERT INTO CoverNote SELECT * FROM Old", u"DROP TABLE Old"}),
       u""},
      {"an index missing", changed({u"DROP INDEX IX_MotorCNoteDriver_Key"}), u""},
      {"an index of its own", changed({u"CREATE INDEX Mine ON CoverNote (InsuredName)"}), u""},
      {"a table of its own beside the layout", changed({u"CREATE TABLE Notes (Id INT)", u"INSERT INTO Notes VALUES (1)"}),
       u""},
      {"unmarked, as the previous version took it", changed({u"PRAGMA application_id = 0"}), u""},
      {"in write-ahead mode", changed({u"PRAGMA journal_mode = WAL"}), u""},
  };
  ShowDatabasePage(u"Restore");
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    // Something written after the backup, which a restore takes away.
    local->Execute(u"INSERT OR REPLACE INTO CoverNote (CoverNoteNumber) VALUES ('A-000999')");
    std::ofstream(bak, std::ios::binary | std::ios::trunc).write(s.bytes.data(), static_cast<std::streamsize>(s.bytes.size()));
    if (s.what == "in write-ahead mode") {
      // Left so by a program that set it: the file says so in its header.
      sqlite3* db = nullptr;
      sqlite3_open(bak.c_str(), &db);
      sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      ASSERT_EQ(Bytes(bak).substr(18, 2), std::string("\x02\x02", 2));
    }
    const auto rowsBefore = AllRows(*local);
    const auto bytesBefore = liveFiles();
    ui->ClearTranscript();
    ClickLink();
    ASSERT_EQ(ui->Transcript().size(), 2u);
    EXPECT_EQ(Companions(bak), std::vector<std::string>{});
    // Nothing the restore built is left beside the local database.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
      EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
    if (s.refusal.empty()) {
      EXPECT_EQ(ui->Transcript()[1].caption + u": " + ui->Transcript()[1].text,
                u"Restore: Database is restored completely");
      EXPECT_EQ(AllRows(*local), rowsAtBackup);
      EXPECT_EQ(Definitions(*local), definitions);
    } else {
      EXPECT_EQ(ui->Transcript()[1].caption + u": " + ui->Transcript()[1].text,
                u"Restore: " + kRefusedFirstLine + s.refusal + kRefusedLastLine);
      EXPECT_TRUE(liveFiles() == bytesBefore);
      EXPECT_EQ(AllRows(*local), rowsBefore);
    }
  }
  // Restored from the file without its key, the key is the layout's own: a second note of one
  // number is refused.
  EXPECT_THROW(local->Execute(u"INSERT INTO CoverNote (CoverNoteNumber) VALUES ('A-000100')"), ComError);
}

// A log left at the backup's place by an earlier file of that name is neither kept beside the new
// backup nor played into what the restore reads: the cover notes it deleted come back.
TEST_F(BackupEndToEnd, ALogBesideTheBackupsPlaceIsNotPlayedIntoTheRestore) {
  local->Execute(u"INSERT INTO CoverNote (CoverNoteNumber, InsuredName) VALUES ('A-000100', 'TAN'), ('A-000101', 'LIM')");
  const auto bak = files::ToLocalPath(kBackupFile);
  ShowDatabasePage(u"Backup");
  ClickLink();
  // The earlier file at that place: its cover notes deleted in its log, which stayed beside it.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(bak.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; DELETE FROM CoverNote", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_EQ(Companions(bak), (std::vector<std::string>{"-wal", "-shm"}));
  const auto rowsAtBackup = AllRows(*local);
  ShowDatabasePage(u"Backup");
  ui->ClearTranscript();
  ClickLink();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find(u"successfully backed-up"), std::u16string::npos);
  EXPECT_EQ(Companions(bak), std::vector<std::string>{});
  local->Execute(u"DELETE FROM CoverNote");

  // A log put beside the new backup afterwards is not read either.
  {
    std::filesystem::copy_file(bak, db::DatabaseFile(u"(local)", u"Earlier"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db::DatabaseFile(u"(local)", u"Earlier").c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; DELETE FROM CoverNote", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::filesystem::copy_file(db::DatabaseFile(u"(local)", u"Earlier").string() + "-wal", bak.string() + "-wal");
  }
  const std::string logBeside = Bytes(bak.string() + "-wal");
  ShowDatabasePage(u"Restore");
  ui->ClearTranscript();
  ClickLink();
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[1].caption + u": " + ui->Transcript()[1].text, u"Restore: Database is restored completely");
  EXPECT_EQ(AllRows(*local), rowsAtBackup);
  EXPECT_EQ(AllRows(*local).at(u"CoverNote"), u"A-000100|||||TAN|||||||||\nA-000101|||||LIM|||||||||\n");
  // The restore left the log as it found it and made nothing beside the file.
  EXPECT_EQ(Bytes(bak.string() + "-wal"), logBeside);
  EXPECT_EQ(Companions(bak), std::vector<std::string>{"-wal"});
}

// The column names of a local table, joined by ",".
std::u16string ColumnNames(db::Connection& local, const std::u16string& table) {
  std::u16string names;
  auto rs = local.Execute(u"SELECT name FROM pragma_table_info(?) ORDER BY cid", {Variant(table)});
  for (; !rs->Eof(); rs->MoveNext()) names += (names.empty() ? u"" : u",") + rs->GetFields().Item(0).Value().ToBStr();
  return names;
}

// Each code table of the local schema rebuilt by the code-table refresh from the insurer stand-in
// as the server could send it (a column more, one less, one renamed), then backed up and restored
// through the page: every row of every table comes back, the table with the server's columns. The
// table list (SystemClientTable) is left out: the stand-in sends it with its own columns only.
TEST_F(BackupEndToEnd, ABackupAfterTheServerReshapedACodeTableRestores) {
  Reg().CreateKey(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarClient");
  Reg().SetString(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarClient", u"Server", u"(local)");
  Reg().SetString(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarClient", u"Database",
                  u"PelmarClient");
  local->Execute(u"INSERT INTO CoverNote (CoverNoteNumber) VALUES ('A-000100')");
  // The type codes the server sends for the local schema's declared types.
  const auto serverColumn = [](const db::SchemaColumn& column) {
    peers::CodeTableColumn c{FromUtf8(column.name), 202, 0};
    const std::string& type = column.type;
    if (type == "DATETIME") c.type = 135;
    else if (type == "MONEY") c.type = 6;
    else if (type == "BIT") c.type = 11;
    else if (type == "FLOAT") c.type = 131;
    else c.size = std::stoi(type.substr(type.find('(') + 1));
    return c;
  };
  const auto valueOf = [](const peers::CodeTableColumn& column, int row) -> std::u16string {
    switch (column.type) {
      case 135: return u"01-Jun-2024";
      case 6: return row ? u"12.5" : u"7";
      case 11: return u"1";
      case 131: return u"0.25";
      default: return (row ? u"B" : u"A") + column.name.substr(0, 6);
    }
  };
  int reshaped = 0;
  for (const db::SchemaTable& table : db::SchemaTables(client::LocalSchemaSql())) {
    if (db::IsAgencyRecordTable(table.name) || table.name == "SystemClientTable") continue;
    for (const char* how : {"a column more", "a column less", "a column renamed"}) {
      SCOPED_TRACE(table.name + ", " + how);
      peers::CodeTable sent{FromUtf8(table.name), u"01-Jun-2024 09:00:00 AM", {}, {}};
      for (const db::SchemaColumn& column : table.columns) sent.columns.push_back(serverColumn(column));
      if (std::string(how) == "a column more") sent.columns.push_back({u"Region", 202, 10});
      if (std::string(how) == "a column less") sent.columns.erase(sent.columns.begin() + 1);
      if (std::string(how) == "a column renamed") sent.columns[1].name += u"Old";
      std::u16string names;
      for (int row = 0; row < 2; ++row) {
        sent.rows.emplace_back();
        for (const auto& column : sent.columns) sent.rows.back().push_back(valueOf(column, row));
      }
      for (const auto& column : sent.columns) names += (names.empty() ? u"" : u",") + column.name;
      peers::InstallUIUtilityHandlers(*server, peers::CodeTableData{{sent}, u"01-Jun-2024 09:00:00 AM"});
      local->Execute(u"DELETE FROM SystemClientTable");
      local->Execute(u"INSERT INTO SystemClientTable (SystemClientTableCode, TimeStamp) VALUES (?, ?)",
                     {Variant(sent.name), Variant::Date(vb::DateSerial(2020, 1, 1))});
      {
        uiutility::Syncronise refresh;
        std::int32_t status = -1;
        ASSERT_EQ(refresh.ClientTable(status), S_OK);
        ASSERT_EQ(status, 0);
      }
      ASSERT_EQ(ColumnNames(*local, sent.name), names);
      ++reshaped;
      const auto before = AllRows(*local);
      ShowDatabasePage(u"Backup");
      ui->ClearTranscript();
      ClickLink();
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_NE(Boxes()[0].find(u"successfully backed-up"), std::u16string::npos);
      local->Execute(u"DELETE FROM [" + sent.name + u"]");
      local->Execute(u"DELETE FROM CoverNote");
      ShowDatabasePage(u"Restore");
      ui->ClearTranscript();
      ClickLink();
      ASSERT_EQ(ui->Transcript().size(), 2u);
      EXPECT_EQ(ui->Transcript()[1].caption + u": " + ui->Transcript()[1].text,
                u"Restore: Database is restored completely");
      EXPECT_EQ(AllRows(*local), before);
      EXPECT_EQ(ColumnNames(*local, sent.name), names);
    }
  }
  EXPECT_EQ(reshaped, 36);
  // What the server sent last, as the restore gave it back.
  EXPECT_EQ(ColumnNames(*local, u"VehicleMake"), u"VehicleMakeCode,DescriptionOld,TimeStamp");
  EXPECT_EQ(AllRows(*local).at(u"VehicleMake"), u"AVehicl|ADescri|01/06/2024\nBVehicl|BDescri|01/06/2024\n");
  EXPECT_EQ(AllRows(*local).at(u"CoverNote"), u"A-000100||||||||||||||\n");
}

// The columns of the agency's record tables a value of which does not read through the client as
// its column's kind ("Table.Column"), and the tables the client's record cannot read whole
// ("Table: description" of CDBRecord::GetString's error).
std::vector<std::string> UnreadThroughTheClient(db::Connection& local) {
  const std::map<int, VarType> kinds = {
      {db::adCurrency, VarType::Currency}, {db::adDBTimeStamp, VarType::Date}, {db::adBoolean, VarType::Bool},
      {db::adInteger, VarType::I4},        {db::adDouble, VarType::R8},        {db::adVarWChar, VarType::String},
      {db::adLongVarBinary, VarType::ByteArray}};
  std::vector<std::string> unread;
  client::DBConnections holder;
  for (std::string_view name : db::kAgencyRecordTables) {
    const std::u16string table = FromUtf8(std::string(name));
    try {
      client::CDBRecord record(&holder, client::kEditionDatabase, u"SELECT * FROM [" + table + u"]");
      record.GetString();
    } catch (const ComError& e) {
      unread.push_back(std::string(name) + ": " + ToUtf8(e.Description()));
    }
    auto rs = local.Execute(u"SELECT * FROM [" + table + u"]");
    for (; !rs->Eof(); rs->MoveNext()) {
      for (std::int32_t i = 0; i < rs->GetFields().Count(); ++i) {
        db::Field& field = rs->GetFields().Item(i);
        const auto kind = kinds.find(field.Type());
        std::string column = std::string(name) + "." + ToUtf8(field.Name());
        try {
          const Variant value = field.Value();
          if (kind != kinds.end() && !value.IsNull() && value.Type() != kind->second) unread.push_back(column);
        } catch (const ComError&) {
          unread.push_back(column);
        }
      }
    }
  }
  return unread;
}

// A link in drive C: to the folder of the local database, as an administrator could make one.
const std::u16string kLinkedDatabase = u"C:\\Link\\pelmarclient.db";

// The edges a backup or restore meets on a workstation, each through the page: the live database
// as the backup's file through a folder link; as the restore's file through the link, with a cover
// note in its log only; a disk that fills while the restore builds, then the same backup with room;
// values of a kind the layout does not hold (a byte string in a text column, text in a money and a
// date column); a backup of another page size; what a killed restore and a killed backup left.
// A refusal leaves the local database, its log and its index byte for byte and says what happened
// on its second line; after "restored completely" every record of the agency's tables reads
// through the client, the log is empty and nothing is left beside the database or the backup.
TEST_F(BackupEndToEnd, EachEdgeOfABackupOrRestoreIsTakenOrToldAsItIs) {
  Synchronise();
  local->Execute(u"INSERT INTO CoverNote (CoverNoteNumber, InsuredName, SumInsured, IssueDate) VALUES "
                 u"('A-000100', 'TAN', 45000, '2005-01-05 00:00:00'), ('A-000101', 'LIM', 30000, NULL)");
  local->Execute(u"INSERT INTO Agent (AgentCode, Name) VALUES ('AG1', 'Ahmad')");
  ShowDatabasePage(u"Backup");
  ClickLink();
  const auto bak = files::ToLocalPath(kBackupFile);
  const std::string good = Bytes(bak);
  ASSERT_GT(good.size(), 65536u);
  const auto rowsAtBackup = AllRows(*local);
  const auto file = db::DatabaseFile(u"(local)", u"PelmarClient");
  const auto liveFiles = [&] {
    return std::vector<std::string>{Bytes(file), Bytes(file.string() + "-wal"), Bytes(file.string() + "-shm")};
  };
  std::filesystem::create_directory_symlink(file.parent_path(), files::ToLocalPath(u"C:\\Link"));
  const auto uiKey = std::u16string(kPelmarKey) + u"\\UI";
  // The good backup changed by statements on a copy of it.
  const auto changed = [&](const std::vector<std::string>& statements) {
    const auto scratch = db::DatabaseFile(u"(local)", u"Scratch");
    std::ofstream(scratch, std::ios::binary | std::ios::trunc).write(good.data(), static_cast<std::streamsize>(good.size()));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
    for (const std::string& statement : statements)
      EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    sqlite3_close(db);
    return Bytes(scratch);
  };
  const auto put = [&](const std::string& bytes) {
    std::ofstream(bak, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  const auto restored = [&] { return Boxes().size() == 2 && Boxes()[1] == u"Restore: Database is restored completely"; };
  // The cover note only the live database's log holds.
  const auto noteInTheLog = [&] {
    local->Execute(u"PRAGMA wal_checkpoint(TRUNCATE)");
    local->Execute(u"INSERT INTO CoverNote (CoverNoteNumber, InsuredName) VALUES ('A-000777', 'IN THE LOG')");
  };
  const auto holdsTheNoteInTheLog = [&] {
    auto reader = db::Connection::Create();
    reader->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=PelmarClient");
    EXPECT_EQ(reader->Execute(u"SELECT InsuredName FROM CoverNote WHERE CoverNoteNumber = 'A-000777'")
                  ->GetFields().Item(0).Value().ToBStr(), u"IN THE LOG");
    local->Execute(u"DELETE FROM CoverNote WHERE CoverNoteNumber = 'A-000777'");
  };
  const std::u16string liveRefused = u"Device error or device off-line. See the SQL Server error log for more details."
                                     u"\nThe backup file is the database itself.\n";
  const std::u16string notRestored = u"Restore: The restore of database 'PelmarClient' from '" + kBackupFile +
                                     u"' could not be completed.\n";
  const std::string killedRestore = "." + file.filename().string() + ".K1LLED00.part";
  const std::string killedBackup = "." + bak.filename().string() + ".K1LLED01.part";

  // The task's file set to the live database through a folder link, with a note in its log; and
  // after the click the note still there and the task's own backup file set back.
  const auto linkTheLiveDatabase = [&] {
    Reg().SetString(registry::Root::LocalMachine, uiKey, u"Backup File", kLinkedDatabase);
    noteInTheLog();
  };
  const auto unlinkTheLiveDatabase = [&] {
    holdsTheNoteInTheLog();
    Reg().SetString(registry::Root::LocalMachine, uiKey, u"Backup File", kBackupFile);
  };

  struct Edge {
    std::string what;
    const char16_t* mode;
    std::function<void()> before;
    std::u16string box;  // the task's box, "caption: text"
    std::function<void()> after;
    bool diskFills = false;  // the disk takes no file beyond half the backup's size during the click
  } edges[] = {
      {"the live database as the backup's file through a folder link", u"Backup",
       linkTheLiveDatabase,
       u"Backup: Cannot open backup device '" + kLinkedDatabase + u"'. " + liveRefused +
           u"BACKUP DATABASE is terminating abnormally.",
       unlinkTheLiveDatabase},
      {"the live database as the restore's file through a folder link, a note in its log", u"Restore",
       linkTheLiveDatabase,
       u"Restore: Cannot open backup device '" + kLinkedDatabase + u"'. " + liveRefused +
           u"RESTORE DATABASE is terminating abnormally.",
       unlinkTheLiveDatabase},
      {"a disk that fills while the restore builds", u"Restore",
       [&] { put(good); },
       notRestored + u"There is not enough room on the disk for the restore.\nRESTORE DATABASE is terminating abnormally.",
       nullptr, true},
      {"the same backup with room", u"Restore", [&] { put(good); }, u"Restore: Database is restored completely",
       [&] { EXPECT_EQ(AllRows(*local), rowsAtBackup); }},
      {"a byte string in a text column", u"Restore",
       [&] { put(changed({"UPDATE CoverNote SET InsuredName = CAST('TAN AH KOW' AS BLOB) WHERE CoverNoteNumber = 'A-000100'"})); },
       u"Restore: Database is restored completely",
       [&] {
         EXPECT_EQ(AllRows(*local).at(u"CoverNote"),
                   u"A-000100|||||TAN AH KOW|||05/01/2005|||45000|||\nA-000101|||||LIM||||||30000|||\n");
       }},
      {"text in a money and in a date column", u"Restore",
       [&] {
         put(changed({"UPDATE CoverNote SET SumInsured = '45,000.50', IssueDate = '07-Feb-2005' WHERE CoverNoteNumber = "
                      "'A-000100'"}));
       },
       u"Restore: Database is restored completely",
       [&] {
         EXPECT_EQ(AllRows(*local).at(u"CoverNote"),
                   u"A-000100|||||TAN|||07/02/2005|||45000.5|||\nA-000101|||||LIM||||||30000|||\n");
       }},
      {"text that is no amount in a money column", u"Restore",
       [&] { put(changed({"UPDATE CoverNote SET GrossPremium = 'free' WHERE CoverNoteNumber = 'A-000101'"})); },
       u"Restore: " + kRefusedFirstLine + u"Column GrossPremium of table CoverNote holds a value that is no amount." +
           kRefusedLastLine,
       nullptr},
      {"text that is no date in a date column", u"Restore",
       [&] { put(changed({"UPDATE CoverNote SET ExpiryDate = 'soon' WHERE CoverNoteNumber = 'A-000100'"})); },
       u"Restore: " + kRefusedFirstLine + u"Column ExpiryDate of table CoverNote holds a value that is no date." +
           kRefusedLastLine,
       nullptr},
      {"a byte string that is no text in a text column", u"Restore",
       [&] { put(changed({"UPDATE Agent SET Name = X'FF00FE' WHERE AgentCode = 'AG1'"})); },
       u"Restore: " + kRefusedFirstLine + u"Column Name of table Agent holds a value that is no text." + kRefusedLastLine,
       nullptr},
      {"a backup of page size 8192", u"Restore",
       [&] {
         const std::string bigger = changed({"PRAGMA page_size = 8192", "VACUUM"});
         ASSERT_EQ(bigger.substr(16, 2), std::string("\x20\x00", 2));
         put(bigger);
       },
       u"Restore: Database is restored completely",
       [&] {
         EXPECT_EQ(AllRows(*local), rowsAtBackup);
         EXPECT_EQ(local->Execute(u"PRAGMA page_size")->GetFields().Item(0).Value().ToBStr(), u"4096");
       }},
      {"what a killed restore left beside the database", u"Restore",
       [&] {
         put(good);
         std::ofstream(file.parent_path() / killedRestore) << std::string(70000, 'x');
         std::ofstream(file.parent_path() / (killedRestore + "-journal")) << "journal";
       },
       u"Restore: Database is restored completely", nullptr},
      {"what a killed backup left beside the backup", u"Backup",
       [&] {
         std::ofstream(bak.parent_path() / killedBackup) << std::string(70000, 'x');
         std::ofstream(bak.parent_path() / (killedBackup + "-journal")) << "journal";
       },
       u"Backup: Database is successfully backed-up as\r\n\"" + kBackupFile +
           u"\"\r\nPlease store the backup copy to another device/ media.",
       nullptr},
  };
  for (const Edge& edge : edges) {
    SCOPED_TRACE(edge.what);
    ShowDatabasePage(edge.mode);
    edge.before();
    const auto rowsBefore = AllRows(*local);
    const auto bytesBefore = liveFiles();
    ui->ClearTranscript();
    if (edge.diskFills) {
      // A file-size limit stands for the full disk, for this click only; a write beyond it fails
      // rather than stopping the program.
      const auto signalBefore = ::signal(SIGXFSZ, SIG_IGN);
      rlimit before{};
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
      rlimit limit{static_cast<rlim_t>(good.size() / 2), before.rlim_max};
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
      ClickLink();
      ::setrlimit(RLIMIT_FSIZE, &before);
      ::signal(SIGXFSZ, signalBefore);
    } else {
      ClickLink();
    }
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), edge.box);
    if (std::u16string(edge.mode) == u"Restore" && restored()) {
      EXPECT_EQ(UnreadThroughTheClient(*local), std::vector<std::string>{});
      EXPECT_EQ(std::filesystem::file_size(file.string() + "-wal"), 0u);
    } else if (edge.box.find(u"successfully") == std::u16string::npos) {
      EXPECT_TRUE(liveFiles() == bytesBefore);
      EXPECT_EQ(AllRows(*local), rowsBefore);
    }
    // Nothing a run writes beside the database or the backup is left.
    for (const auto& folder : {file.parent_path(), bak.parent_path()})
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
    EXPECT_EQ(Companions(bak), std::vector<std::string>{});
    if (edge.after) edge.after();
  }
}

}  // namespace
}  // namespace pelmar::admin::test
