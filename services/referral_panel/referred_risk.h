#pragma once
// clsReferredRisk: the referred-risk list of a user and an agent, as the server gives it.
// No method catches errors.
#include <cstdint>

#include "platform/automation/com.h"

namespace pelmar::services {

inline const Guid CLSID_clsReferredRisk = Guid::Of(u"{10F60569-A8E7-11D8-BA37-0010A4F7DA70}");
inline const Guid IID__clsReferredRisk = Guid::Of(u"{4CB0D48D-1691-4205-A4B3-E0989356B4B7}");
inline constexpr std::u16string_view kReferredRiskProgId = u"ReferredRisk.clsReferredRisk";
inline constexpr std::int32_t kReferredRiskFirstDispId = 0x60030000;

class _clsReferredRisk {
 public:
  virtual ~_clsReferredRisk() = default;
  virtual BStr GetReferredRiskList(BStr UserId, BStr AgentCode, BStr rType) = 0;  // 1
};

class clsReferredRisk : public AutomationObject, public _clsReferredRisk {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  BStr GetReferredRiskList(BStr UserId, BStr AgentCode, BStr rType) override;
};

}  // namespace pelmar::services
