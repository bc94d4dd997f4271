/*
 * Implements clsReferredRisk. Its one member joins user id, agent code and type with the parameter
 * separator, sends them to the server through the client proxy, and returns the output as it came
 * back, whatever the status.
 */
#include "services/referral_panel/referred_risk.h"

#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "services/service_class.h"

namespace pelmar::services {

using R = clsReferredRisk;

bool clsReferredRisk::Supports(const Guid& iid) const {
  return iid == IID__clsReferredRisk || AutomationObject::Supports(iid);
}

ClassInfo clsReferredRisk::Class() {
  return ServiceClassInfo<clsReferredRisk>(
      CLSID_clsReferredRisk, kReferredRiskProgId, BStr(kReferredRiskProgId) + u".1", u"clsReferredRisk",
      {IID__clsReferredRisk});
}

const MemberTable* clsReferredRisk::Members() const {
  static const MemberTable table{MemberTable::Method<R>(
      u"GetReferredRiskList", kReferredRiskFirstDispId, [](R& r, Arguments& a) {
        // All three arguments are required; any extra arguments are ignored.
        if (a.size() < 3) ThrowHr(DISP_E_BADPARAMCOUNT);
        return Variant(r.GetReferredRiskList(a[0].ToBStr(), a[1].ToBStr(), a[2].ToBStr()));
      })};
  return &table;
}

BStr clsReferredRisk::GetReferredRiskList(BStr UserId, BStr AgentCode, BStr rType) {
  namespace f = toolkit::modStdFunc;
  BStr input = UserId + f::ParamSeparator() + AgentCode + f::ParamSeparator() + rType;
  BStr output;
  // The status is not checked, so a failing call returns whatever output it left.
  toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.GetReferredRiskList", input, output);
  return output;
}

}  // namespace pelmar::services
