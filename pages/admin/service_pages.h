#pragma once
// The registrations of the local-database service pages: DBSMain, DBSynch and DLDMain
// ("PelmarUIAdminServices.<class>").
#include <vector>

#include "platform/automation/com.h"

namespace pelmar::admin {

std::vector<ClassInfo> ServicePageClassInfos();

}  // namespace pelmar::admin
