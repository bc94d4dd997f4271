/*
 * Gives scripts two agent-barring lookups. Each method sends only the agent code, as given, to a
 * fixed server application through the client proxy and returns the text the server sends back.
 * Late-bound callers reach both methods through the static member table. Its lambdas check the
 * argument count and turn both arguments into text before calling the method, which then ignores
 * the user id.
 */
#include "services/agentbar_panel/agent_bar.h"

#include "pages/toolkit/server_calls.h"
#include "services/service_class.h"

namespace pelmar::services {

namespace {

using A = clsAgentBar;

// The server's answer; its error number is dropped.
BStr CallServer(std::u16string_view appId, const BStr& input) {
  BStr output;
  // The proxy's return value is never looked at, so the caller only ever sees the text that was
  // written into output.
  toolkit::modStdUI::CallClientProxy(BStr(appId), input, output);
  return output;
}

}  // namespace

bool clsAgentBar::Supports(const Guid& iid) const { return iid == IID__clsAgentBar || AutomationObject::Supports(iid); }

ClassInfo clsAgentBar::Class() {
  return ServiceClassInfo<clsAgentBar>(
      CLSID_clsAgentBar, kAgentBarProgId, BStr(kAgentBarProgId) + u".1", u"clsAgentBar", {IID__clsAgentBar});
}

const MemberTable* clsAgentBar::Members() const {
  auto both = [](const Arguments& a) {
    // Two is a minimum, not an exact count: extra arguments are accepted and ignored, while fewer
    // raise DISP_E_BADPARAMCOUNT before a[0] or a[1] is read.
    if (a.size() < 2) ThrowHr(DISP_E_BADPARAMCOUNT);
  };
  static const MemberTable table{
      MemberTable::Method<A>(u"GetAgentBarDetails", kAgentBarFirstDispId,
                             [both](A& s, Arguments& a) {
                               both(a);
                               // Both arguments are converted to text even though only the second
                               // one reaches the server.
                               return Variant(s.GetAgentBarDetails(a[0].ToBStr(), a[1].ToBStr()));
                             }),
      MemberTable::Method<A>(u"GetAgentBarRemarks", kAgentBarFirstDispId + 1,
                             [both](A& s, Arguments& a) {
                               both(a);
                               return Variant(s.GetAgentBarRemarks(a[0].ToBStr(), a[1].ToBStr()));
                             }),
  };
  return &table;
}

// The agent code is passed on untrimmed, so surrounding spaces reach the server as they are.
BStr clsAgentBar::GetAgentBarDetails(BStr /*UserId*/, BStr AgentCode) {
  return CallServer(u"UlvoGIUWR.CoverNote.GetAgentBarDetails", AgentCode);
}

BStr clsAgentBar::GetAgentBarRemarks(BStr /*UserId*/, BStr AgentCode) {
  return CallServer(u"UlvoGIUWR.CoverNote.GetAgentBarRemarks", AgentCode);
}

}  // namespace pelmar::services
