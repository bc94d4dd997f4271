#pragma once
// The stand-in's operations behind the criteria screen: "Cavrel.RiskAssessment.Read",
// "….SaveMain", "….SaveFactor" and "….SaveScore" over one CriteriaStore.
//
//   InstallCriteriaHandlers(server, store);
#include <memory>

#include "peers/insurer/admin/criteria_store.h"
#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

std::shared_ptr<CriteriaStore> InstallCriteriaHandlers(InsurerServer& server,
                                                       std::shared_ptr<CriteriaStore> store = nullptr);

}  // namespace pelmar::peers
