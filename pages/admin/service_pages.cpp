/*
 * Builds the registration records for the three local-database service pages. Each record pairs a
 * class id with a prog id made of "PelmarUIAdminServices." and the class name, uses that prog id
 * as its description, and holds a factory that makes a new object.
 */
#include "pages/admin/service_pages.h"

#include "pages/admin/backup/dbs_main.h"
#include "pages/admin/download/dld_main.h"
#include "pages/admin/synch/db_synch.h"

namespace pelmar::admin {
namespace {

template <class T>
ClassInfo Info(const Guid& clsid, const char16_t* name) {
  ClassInfo info;
  info.clsid = clsid;
  info.progId = BStr(u"PelmarUIAdminServices.") + name;
  info.description = info.progId;
  info.threading = ThreadingModel::Apartment;
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace

std::vector<ClassInfo> ServicePageClassInfos() {
  return {Info<DBSMain>(CLSID_DBSMain, u"DBSMain"), Info<DBSynch>(CLSID_DBSynch, u"DBSynch"),
          Info<DLDMain>(CLSID_DLDMain, u"DLDMain")};
}

}  // namespace pelmar::admin
