/*
 * Declares the claim-status automation class: its class and interface ids, its program id and
 * first dispatch id, and the abstract interface whose two methods it implements. It also declares
 * the overrides the automation layer uses to check interfaces and to find late-bound members.
 */
#pragma once
// ClmStatusClass: the status details of one claim ("status$output") and the claim groups.
// No method catches errors.
#include <cstdint>

#include "platform/automation/com.h"

namespace pelmar::services {

inline const Guid CLSID_ClmStatusClass = Guid::Of(u"{A7CB351B-ECFC-4977-86B9-B2DA5D39EC37}");
inline const Guid IID__ClmStatusClass = Guid::Of(u"{E3F1A0EB-5A4D-4317-A2AC-E63788D9C5D0}");
inline constexpr std::u16string_view kClmStatusProgId = u"PelmarUIClmStatus.ClmStatusClass";
// The member table gives ReadClmStatusDetails this id and GetClaimGroup the next one.
inline constexpr std::int32_t kClmStatusFirstDispId = 0x60030000;

class _ClmStatusClass {
 public:
  virtual ~_ClmStatusClass() = default;
  // The claim key is taken by non-const reference, so a caller must pass a named string rather
  // than a temporary.
  virtual BStr ReadClmStatusDetails(BStr& strClmKey) = 0;  // 1
  virtual BStr GetClaimGroup() = 0;                        // 2
};

class ClmStatusClass : public AutomationObject, public _ClmStatusClass {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  BStr ReadClmStatusDetails(BStr& strClmKey) override;
  BStr GetClaimGroup() override;
};

}  // namespace pelmar::services
