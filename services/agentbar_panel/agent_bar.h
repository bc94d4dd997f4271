#pragma once
// clsAgentBar: the barring details and remarks of an agent, as the server gives them. The user id
// is taken and not sent. No method catches errors.
#include <cstdint>

#include "platform/automation/com.h"

namespace pelmar::services {

inline const Guid CLSID_clsAgentBar = Guid::Of(u"{134D1520-0101-43F2-A9F0-F216706DBFC3}");
inline const Guid IID__clsAgentBar = Guid::Of(u"{D194E5B6-6AF8-4F1A-846A-77E2A8E323C4}");
inline constexpr std::u16string_view kAgentBarProgId = u"CavrelAgentBar.clsAgentBar";
inline constexpr std::int32_t kAgentBarFirstDispId = 0x60030000;

class _clsAgentBar {
 public:
  virtual ~_clsAgentBar() = default;
  virtual BStr GetAgentBarDetails(BStr UserId, BStr AgentCode) = 0;  // 1
  virtual BStr GetAgentBarRemarks(BStr UserId, BStr AgentCode) = 0;  // 2
};

class clsAgentBar : public AutomationObject, public _clsAgentBar {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  BStr GetAgentBarDetails(BStr UserId, BStr AgentCode) override;
  BStr GetAgentBarRemarks(BStr UserId, BStr AgentCode) override;
};

}  // namespace pelmar::services
