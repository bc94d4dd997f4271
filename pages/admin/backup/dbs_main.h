#pragma once
// DBSMain, the backup and restore page of the local database: the front end sets the cookie
// "Database" to "Backup" or "Restore" before it shows the page; the page reads it once on load.
// Each task reads its names afresh and builds its own statement (the database name only as a
// plain identifier, the files quoted), runs it on the administration catalog of the local server
// and reports the outcome; a failure shows its description under the task's name.
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::admin {

inline const Guid CLSID_DBSMain = Guid::Of(u"{28A96865-4822-492A-9939-72895CC16BA0}");

class DBSMain : public AutomationObject, public dom::PageClass {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  bool lnkBackup_onclick();
  void lnkBackup_onmouseover();

  BStr PageMode;  // "Backup", "Restore" or anything else

  void BackupDatabase();
  void RestoreDatabase();

 private:
  dom::Window& PageWindow() const;
  dom::ElementPtr El(BStrView id) const;
};

}  // namespace pelmar::admin
