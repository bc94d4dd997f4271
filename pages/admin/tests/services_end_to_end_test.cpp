// The synchronisation page and the renewal-data download against the insurer-server stand-in over
// loopback HTTP, through the real remote-call, synchronisation and message components, in the
// headless front end, on a workstation whose local database is made from the local schema.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "client/message/message.h"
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

// A backup taken after each of this version's roads that write the local database restores
// through the page with every row of every table as it was at the backup: a fresh installation,
// synchronisation, the code-table refresh (tables rebuilt with the server's columns, the server's
// table list rebuilt, tables the server no longer lists removed, CoverNote among them), the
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
  // Mortgagee and CoverNote tables the server no longer has.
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
         ASSERT_EQ(status, 0);
         auto makes = local->Execute(u"SELECT COUNT(*) FROM VehicleMake");
         ASSERT_EQ(makes->GetFields().Item(0).Value().ToBStr(), u"3");
       },
       {u"CoverNote", u"Mortgagee"}},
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

// Any file but a backup of this version's layout is refused with the restore's error, and the
// local database, its write-ahead log and its index stay byte for byte as they were: a file without
// this version's mark lacking any one table of the local schema; a file with or without it where
// one table of the schema has a column missing, renamed or of another affinity (each table in
// turn); an empty file, a file cut short, a text file, another application's database.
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
  };
  std::vector<Refused> refused = {
      {"an empty file", ""},
      {"a file cut short", good.substr(0, good.size() / 2)},
      {"a text file", "State\t01\tJohor\r\n"},
      {"another application's database",
       changed({u"PRAGMA application_id = 1179603300", u"CREATE TABLE Notes (Id INT, Body NVARCHAR(100))",
                u"CREATE TABLE State (StateCode NVARCHAR(10), Description NVARCHAR(100), TimeStamp DATETIME)"},
               "")},
  };
  // Every table of the local schema in turn.
  const auto tables = db::SchemaTables(client::LocalSchemaSql());
  ASSERT_EQ(tables.size(), 34u);
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const db::SchemaTable& table = tables[t];
    const std::u16string name = u"[" + FromUtf8(table.name) + u"]";
    refused.push_back({"without the mark, no " + table.name, changed({u"DROP TABLE " + name, unmark}, good)});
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
      refused.push_back({"with the mark, " + what, changed(statements, good)});
      statements.push_back(unmark);
      refused.push_back({"without the mark, " + what, changed(statements, good)});
    }
  }
  ASSERT_EQ(refused.size(), 4u + 34u * 7u);

  ShowDatabasePage(u"Restore");
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.what);
    std::ofstream(bak, std::ios::binary | std::ios::trunc).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    ui->ClearTranscript();
    ClickLink();
    ASSERT_EQ(ui->Transcript().size(), 2u);
    EXPECT_EQ(ui->Transcript()[1].caption, u"Restore");
    EXPECT_NE(ui->Transcript()[1].text.find(u"is incorrectly formed"), std::u16string::npos)
        << ToUtf8(ui->Transcript()[1].text);
    EXPECT_TRUE(liveFiles() == bytesBefore);
  }
  EXPECT_EQ(AllRows(*local), rowsBefore);
}

// The restore checks the backup against the local schema itself: a backup whose State table has
// no Description is refused (a synchronisation after it would drop that column's data), and a
// local database that no longer reads is restored from the backup, its rows back.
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

  // The same backup with State's Description taken out.
  {
    const auto shaped = db::DatabaseFile(u"(local)", u"Shaped");
    std::filesystem::copy_file(bak, shaped, std::filesystem::copy_options::overwrite_existing);
    auto c = db::Connection::Create();
    c->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=Shaped");
    c->Execute(u"ALTER TABLE State DROP COLUMN Description");
    c->Execute(u"PRAGMA journal_mode=DELETE");
    c->Close();
    std::filesystem::copy_file(shaped, bak, std::filesystem::copy_options::overwrite_existing);
  }
  ShowDatabasePage(u"Restore");
  ui->ClearTranscript();
  ClickLink();
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[1].caption, u"Restore");
  EXPECT_NE(ui->Transcript()[1].text.find(u"incorrectly formed"), std::u16string::npos) << ToUtf8(ui->Transcript()[1].text);
  EXPECT_EQ(StateRows(*local), u"01=Johor,14=Kuala Lumpur");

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

}  // namespace
}  // namespace pelmar::admin::test
