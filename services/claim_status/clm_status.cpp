/*
 * Lets scripts read one claim's status and browse the claim groups, each through a single
 * client-proxy call to a fixed server application. Late-bound callers reach both methods through
 * the static member table, whose dispatch ids start at kClmStatusFirstDispId.
 */
#include "services/claim_status/clm_status.h"

#include "pages/toolkit/server_calls.h"
#include "services/service_class.h"

namespace pelmar::services {

using C = ClmStatusClass;

bool ClmStatusClass::Supports(const Guid& iid) const {
  return iid == IID__ClmStatusClass || AutomationObject::Supports(iid);
}

ClassInfo ClmStatusClass::Class() {
  return ServiceClassInfo<ClmStatusClass>(
      CLSID_ClmStatusClass, kClmStatusProgId, BStr(kClmStatusProgId) + u".1", u"ClmStatusClass", {IID__ClmStatusClass});
}

const MemberTable* ClmStatusClass::Members() const {
  static const MemberTable table{
      MemberTable::Method<C>(u"ReadClmStatusDetails", kClmStatusFirstDispId,
                             [](C& c, Arguments& a) {
                               // Only the first argument is required; any further arguments are
                               // ignored.
                               if (a.empty()) ThrowHr(DISP_E_BADPARAMCOUNT);
                               BStr key = a[0].ToBStr();
                               return Variant(c.ReadClmStatusDetails(key));
                             }),
      MemberTable::Method<C>(u"GetClaimGroup", kClmStatusFirstDispId + 1,
                             [](C& c, Arguments&) { return Variant(c.GetClaimGroup()); }),
  };
  return &table;
}

BStr ClmStatusClass::ReadClmStatusDetails(BStr& strClmKey) {
  BStr output;
  std::int32_t status = toolkit::modStdUI::CallClientProxy(u"Cavrel.Claim.Read", strClmKey, output);
  // The status number comes first, so a caller can split at the first dollar sign. For example,
  // status 97 with empty output gives "97$", and status 0 with output X gives "0$X".
  return ToText(status) + u"$" + output;
}

BStr ClmStatusClass::GetClaimGroup() {
  BStr output;
  // Sends an empty input, and unlike ReadClmStatusDetails it drops the returned status.
  toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Maintenance.BrowseClaimGroup", u"", output);
  return output;
}

}  // namespace pelmar::services
