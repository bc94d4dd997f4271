/*
 * Backs up or restores the local database from one page, chosen by the "Database" cookie that is
 * read into PageMode at load. A click on the link runs the backup directly. For a restore, the
 * click first shows a confirmation message and proceeds only when that returns button 1. Both
 * paths start the local database, read the database name and backup file from the registry, and
 * build a BACKUP or RESTORE statement. That statement runs on a connection opened only for it, and
 * a catalogue message follows. Failures are shown in a message box titled after the step.
 */
#include "pages/admin/backup/dbs_main.h"

#include "client/message/message.h"
#include "client/records/schema.h"
#include "pages/admin/backup/mod_download.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/registry_access.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/sql_text.h"
#include "platform/automation/error.h"
#include "platform/db/ado.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"

namespace pelmar::admin {

namespace stdui = toolkit::modStdUI;

namespace {

constexpr char16_t kPelmarKey[] = u"Software\\Torvane\\Ulvo\\Pelmar";
constexpr char16_t kUiKey[] = u"Software\\Torvane\\Ulvo\\Pelmar\\UI";
constexpr char16_t kSqlSetupKey[] = u"Software\\Microsoft\\MSSQLServer\\Setup";
constexpr char16_t kConnectionString[] =
    u"Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Initial Catalog=Master;Data Source=(local)";

// Reads a string value from the given key under a fixed registry root.
BStr RegString(const char16_t* key, const char16_t* value) {
  std::int32_t root = static_cast<std::int32_t>(0x80000002u);
  return toolkit::modRegistryAccess::GetRegString(root, key, value);
}

// The database name as it goes into a statement: a plain identifier only.
BStr DatabaseName() {
  // The name goes into the statement unquoted, so anything that toolkit::IsSqlIdentifier rejects
  // stops the step.
  BStr name = RegString(kPelmarKey, u"Initial Catalog");
  if (!toolkit::IsSqlIdentifier(name))
    ThrowHr(E_INVALIDARG, u"The database name \"" + name + u"\" is not a plain name.", u"DBSMain");
  return name;
}

// A restore takes only a backup of the local database's own layout: every table and column of the
// local schema.
void RunStatement(const BStr& statement) {
  // Each statement gets its own connection. The connection is closed whether Execute succeeds or
  // throws, and the exception is rethrown afterwards.
  auto connection = db::Connection::Create();
  connection->Open(kConnectionString, u"", u"", -1);
  connection->SetRestoreSchema(client::LocalSchemaSql());
  try {
    connection->Execute(statement, nullptr, db::adExecuteNoRecords);
  } catch (...) {
    connection->Close();
    throw;
  }
  connection->Close();
}

// Shows a catalogue message by number with option1 filled in. The returned button is ignored.
void ShowCatalogue(std::int32_t number, const char16_t* title, const BStr& option1) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) ThrowHr(E_NOINTERFACE, u"The message component has no IMessage", u"DBSMain");
  std::int32_t button = 0;
  message->MessageBox(number, title, option1, u"", u"", u"", u"", button);
}

}  // namespace

// Callers rely on this raising when the page has no base window, rather than getting null.
dom::Window& DBSMain::PageWindow() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

// Raises when there is no document or no element with the id.
dom::ElementPtr DBSMain::El(BStrView id) const {
  auto element = GetDocument() ? GetDocument()->GetElementById(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

void DBSMain::Attach(const dom::WindowPtr& window) {
  PageClass::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"lnkBackup_onclick", [this] { lnkBackup_onclick(); });
  doc->Bind(u"lnkBackup_onmouseover", [this] { lnkBackup_onmouseover(); });
}

void DBSMain::DHTMLPage_Load() {
  dom::Window* w = nullptr;
  try {
    w = &PageWindow();
    if (auto body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
    w->SetStatus(u"Loading Page...");
    const Variant mode = stdui::GetCookie(*w, u"Database");
    // An empty cookie leaves PageMode empty, so neither branch runs and only the status changes.
    PageMode = mode.IsEmpty() ? BStr() : mode.ToBStr();
    if (PageMode == u"Backup") {
      stdui::ShowPageTitle(*w, u"Backup Database", u"");
      El(u"lblHeader")->SetInnerText(u"Click\"Backup\" button\r\nto make a backup of the database.");
      El(u"lnkBackup")->SetInnerHTML(u"<IMG src=\"images/backupdatabase.gif\"></IMG><br>Backup");
    } else if (PageMode == u"Restore") {
      stdui::ShowPageTitle(*w, u"Restore Database", u"");
      El(u"lblHeader")->SetInnerText(u"Click\"Restore\" button to restore the database.");
      El(u"lnkBackup")->SetInnerHTML(u"<IMG src=\"images/restoredatabase.gif\"></IMG><br>Restore");
    }
    w->SetStatus(u"Done");
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
    // w stays null when PageWindow itself failed.
    if (w) w->SetStatus(u"Done");
  }
}

bool DBSMain::lnkBackup_onclick() {
  try {
    if (PageMode == u"Backup") {
      BackupDatabase();
    } else if (PageMode == u"Restore") {
      auto message = CreateAs<client::IMessage>(client::CLSID_Message);
      if (!message) ThrowHr(E_NOINTERFACE, u"The message component has no IMessage", u"DBSMain");
      std::int32_t button = 0;
      message->MessageBox(2010041, u"Restore Database", u"", u"", u"", u"", u"", button);
      // Any button other than 1 leaves the database untouched.
      if (button == 1) RestoreDatabase();
    }
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
    PageWindow().SetStatus(u"Done");
  }
  // Returns true on every path, including after an error.
  return true;
}

void DBSMain::lnkBackup_onmouseover() {
  if (auto w = BaseWindow()) w->SetStatus(u"Done");
}

void DBSMain::BackupDatabase() {
  dom::Window& w = PageWindow();
  w.SetStatus(u"Backing-up database...");
  try {
    // If the database does not start, this returns without a message, and the status keeps its
    // "Backing-up" text.
    if (!modDownload::StartLocalDatabase()) return;
    // The backup waits 30 seconds after start, and the restore does not.
    modDownload::WaitSeconds(30);
    const BStr name = DatabaseName();
    const BStr file = RegString(kUiKey, u"Backup File");
    // The file path is escaped by QuoteSql inside single quotes. WITH INIT overwrites the backup
    // sets already in that file.
    RunStatement(u"BACKUP DATABASE " + name + u" TO DISK = '" + toolkit::QuoteSql(file) + u"' WITH INIT");
    ShowCatalogue(2310008, u"Backup", file);
    w.SetStatus(u"Done");
  } catch (const std::exception& e) {
    // After an error the status is not reset to "Done".
    ui::MessageBox(ui::GetActiveWindow(), CaughtError(e).Description(), u"Backup", ui::MB_ICONINFORMATION);
  }
}

void DBSMain::RestoreDatabase() {
  dom::Window& w = PageWindow();
  w.SetStatus(u"Restoring Database...");
  try {
    if (!modDownload::StartLocalDatabase()) return;
    const BStr name = DatabaseName();
    const BStr file = RegString(kUiKey, u"Backup File");
    const BStr sqlFolder = RegString(kSqlSetupKey, u"SQLPath");
    // Both target files sit in the SQLPath's DATA folder and are named after the database. For
    // name "Pelmar" this gives "...\DATA\Pelmar_Data.mdf" and "...\DATA\Pelmar_Log.ldf".
    const BStr dataFile = sqlFolder + u"\\DATA\\" + name + u"_Data.mdf";
    const BStr logFile = sqlFolder + u"\\DATA\\" + name + u"_Log.ldf";
    // MOVE places the logical files 'Pelmar_dat' and 'Pelmar_log' at those paths instead of where
    // the backup recorded them.
    RunStatement(u"RESTORE DATABASE " + name + u" FROM DISK = '" + toolkit::QuoteSql(file) + u"' WITH MOVE 'Pelmar_dat' TO '" +
                 toolkit::QuoteSql(dataFile) + u"', MOVE 'Pelmar_log' TO '" + toolkit::QuoteSql(logFile) + u"'");
    ShowCatalogue(2310009, u"Restore", u"");
    w.SetStatus(u"Done");
  } catch (const std::exception& e) {
    ui::MessageBox(ui::GetActiveWindow(), CaughtError(e).Description(), u"Restore", ui::MB_ICONINFORMATION);
  }
}

}  // namespace pelmar::admin
