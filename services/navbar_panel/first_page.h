#pragma once
// clsFirstPage: what the front end's first page asks of the system: the start-up information of
// the user and agent, the agent's cover-note issue modes in the registry, the online mode, the
// offline password change and the address of the renewal-list report of a month.
// The class keeps nothing between calls; no method catches errors.
#include <cstdint>

#include "platform/automation/com.h"
#include "platform/automation/variant.h"

namespace pelmar::services {

inline const Guid CLSID_clsFirstPage = Guid::Of(u"{E8B1E286-4D6F-4211-A907-1518A3B2072F}");
inline const Guid IID__clsFirstPage = Guid::Of(u"{0D26B1B5-EF5E-404B-A636-A308F53C2B44}");
inline constexpr std::u16string_view kFirstPageProgId = u"PelmarUINavBar.clsFirstPage";
inline constexpr std::u16string_view kFirstPageVersionedProgId = u"PelmarUINavBar.clsFirstPage.1";
// Dispatch id of member n (1 to 6) is kFirstPageFirstDispId + n - 1.
inline constexpr std::int32_t kFirstPageFirstDispId = 0x60030000;

inline constexpr std::u16string_view kAppIdReadStartUpInfo = u"UlvoGIUWR.CoverNote.ReadStartUpInfo";
inline constexpr std::u16string_view kAppIdReadAgent = u"DazoRodazaded.Maintenance.ReadAgent";

// The default interface, in slot order. Every parameter is by reference and none is written back.
class _clsFirstPage {
 public:
  virtual ~_clsFirstPage() = default;
  virtual BStr ReadStartUpInfo(Variant& strUserId, BStr& strAgentCode) = 0;                           // 1
  virtual void SetCNIssueRegKey(BStr& strRegKeyValue) = 0;                                             // 2
  virtual BStr GetFullOnline() = 0;                                                                    // 3
  virtual BStr ChangeOfflinePassword(BStr& strUserId, BStr& strOldPassword, BStr& strNewPassword) = 0;  // 4
  virtual Variant ChangeOfflinePasswordEx(BStr& strUserId, BStr& strOldPassword, BStr& strNewPassword) = 0;  // 5
  virtual BStr GetRenewalListPath(BStr& strUserId, BStr& strAgentCode, BStr& strMonth, BStr& strYear) = 0;  // 6
};

class clsFirstPage : public AutomationObject, public _clsFirstPage {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  BStr ReadStartUpInfo(Variant& strUserId, BStr& strAgentCode) override;
  void SetCNIssueRegKey(BStr& strRegKeyValue) override;
  BStr GetFullOnline() override;
  BStr ChangeOfflinePassword(BStr& strUserId, BStr& strOldPassword, BStr& strNewPassword) override;
  Variant ChangeOfflinePasswordEx(BStr& strUserId, BStr& strOldPassword, BStr& strNewPassword) override;
  BStr GetRenewalListPath(BStr& strUserId, BStr& strAgentCode, BStr& strMonth, BStr& strYear) override;

  // ---- private procedures
  // The day number ("28" to "31") of the last day of the month named, in the year.
  static BStr GetLastDayOfMonth(const BStr& monthName, const BStr& year);
  // Field 6 of the agent's record on the server.
  static BStr ReadAgentField6(const BStr& agentCode);
  // "Https Url" of the UI key, through the registry component.
  static BStr GetReportBaseUrl();
};

}  // namespace pelmar::services
