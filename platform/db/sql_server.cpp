/*
 * Implements the SQL Server administration object on top of local folders. Connect and Start both
 * come down to Reach. Reach asks DatabaseFile for the master catalog's path on the named server
 * and succeeds only when that path's folder is named "local" and exists as a directory. On failure
 * it stores a fixed service-control message in lastError_; on success it clears it. Login and
 * password are never read.
 */
#include "platform/db/sql_server.h"

#include <filesystem>
#include <system_error>

#include "platform/automation/error.h"
#include "platform/db/connection.h"

namespace pelmar::db {

HRESULT SQLServer::Reach(BStrView server) {
  std::filesystem::path folder;
  try {
    // A server name that DatabaseFile refuses leaves folder empty, which then fails below.
    folder = DatabaseFile(server, u"master").parent_path();
  } catch (const ComError&) {
  }
  std::error_code ec;
  // The error_code form makes a file system error count as "not a directory" instead of throwing.
  if (!folder.empty() && folder.filename() == "local" && std::filesystem::is_directory(folder, ec)) {
    lastError_.clear();
    return S_OK;
  }
  lastError_ = u"[SQL-DMO]Service Control Error: The specified service does not exist as an installed service.";
  return E_FAIL;
}

HRESULT SQLServer::Connect(BStrView server, BStrView, BStrView) {
  const HRESULT hr = Reach(server);
  // connected_ follows the outcome of the last Connect; any non-negative HRESULT counts as
  // success.
  connected_ = hr >= 0;
  return hr;
}

HRESULT SQLServer::DisConnect() {
  connected_ = false;
  return S_OK;
}

// startMode is ignored, and Start leaves connected_ as it was.
HRESULT SQLServer::Start(bool, BStrView server, BStrView, BStrView) { return Reach(server); }

bool SQLServer::Supports(const Guid& iid) const { return iid == IID_SQLServer || AutomationObject::Supports(iid); }

ClassInfo SQLServer::Class() {
  ClassInfo info;
  info.clsid = CLSID_SQLServer;
  info.progId = u"SQLDMO.SQLServer";
  info.description = u"SQLServer";
  info.threading = ThreadingModel::Apartment;
  info.create = [] { return std::make_shared<SQLServer>(); };
  return info;
}

}  // namespace pelmar::db
