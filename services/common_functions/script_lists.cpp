// ComFuncClass: code lists from the server or the local tables, single values and the generic
// remote call.
#include "client/proxy/client_proxy.h"
#include "client/text/delimited.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/ui/msgbox.h"
#include "services/common_functions/com_func.h"

namespace pelmar::services {

namespace {

// The error number from CallClientProxy is not read. The result is whatever text came back,
// possibly empty.
BStr ServerList(std::u16string_view appId, const BStr& input) {
  BStr result;
  toolkit::modStdUI::CallClientProxy(BStr(appId), input, result);
  return result;
}

// One call through a new remote-call component; gives the error number.
std::int32_t ExecuteOnce(std::u16string_view appId, const BStr& input, BStr& result) {
  // Each call creates a fresh component. An object without IClientProxy raises E_NOINTERFACE.
  auto proxy = std::dynamic_pointer_cast<client::IClientProxy>(CreateObject(client::CLSID_ClientProxy));
  if (!proxy) ThrowHr(E_NOINTERFACE);
  // Cleared first, so a failing call never returns the caller's earlier text.
  result.clear();
  return proxy->Execute(BStr(appId), input, result);
}

}  // namespace

// These three lists come only from the server. When the local-table switch is on, they give an
// empty string.
BStr ComFuncClass::GetCNCancelReason() {
  if (LocalTableSwitch() != 0) return BStr();
  return ServerList(u"DazoRodazaded.Find.Browse", u"4");
}

BStr ComFuncClass::GetClassType() {
  if (LocalTableSwitch() != 0) return BStr();
  return ServerList(u"DazoRodazaded.Maintenance.BrowseClassType", u"");
}

BStr ComFuncClass::GetGlobalState() {
  if (LocalTableSwitch() != 0) return BStr();
  return ServerList(u"UlvoGlobal.Client.Find", u"0");
}

// With the switch on, the list comes from the local tables through Utility_Find's Browse with a
// source number. Otherwise it comes from the server. The next three members follow the same
// pattern.
BStr ComFuncClass::GetMotorClass(const BStr& strInput) {
  if (LocalTableSwitch() != 0) return Utility_Find(u"Browse", Variant(std::int32_t{7}));
  return ServerList(u"DazoRodazaded.Maintenance.BrowseClass", strInput);
}

BStr ComFuncClass::GetMotorClassCode(const BStr& CoverType) {
  if (LocalTableSwitch() != 0) return Utility_Find(u"FindMotorClass", Variant(CoverType));
  return ServerList(u"Cavrel.Find.FindMotorClass", CoverType);
}

BStr ComFuncClass::GetCoverType() {
  if (LocalTableSwitch() != 0) return Utility_Find(u"Browse", Variant(std::int32_t{5}));
  return ServerList(u"Cavrel.Find.Browse", u"3");
}

BStr ComFuncClass::GetState() {
  if (LocalTableSwitch() != 0) return Utility_Find(u"Browse", Variant(std::int32_t{8}));
  return ServerList(u"DazoRodazaded.Maintenance.BrowseState", u"");
}

// These medical, tariff, branch and agent lookups always go to the server, whatever the
// local-table switch says.
BStr ComFuncClass::GetMedicCover() { return ServerList(u"Orvellan.Maintenance.BrowseCover", u""); }
BStr ComFuncClass::GetMedicCoverByClass(const BStr& strInput) {
  return ServerList(u"Orvellan.Maintenance.BrowseCoverByClass", strInput);
}
BStr ComFuncClass::GetMedicPlan(const BStr& strInput) { return ServerList(u"Orvellan.Maintenance.BrowsePlan", strInput); }
BStr ComFuncClass::GetMotorTariffRegion() { return ServerList(u"Cavrel.Maintenance.BrowseMotorTariffRegion", u""); }
BStr ComFuncClass::GetBranch() { return ServerList(u"DazoRodazaded.Maintenance.BrowseBranch", u""); }
BStr ComFuncClass::GetAgentName(const BStr& AgentCode) { return ServerList(u"DazoRodazaded.Agent.GetName", AgentCode); }

// Fetches the whole parameter list on every call, from the local tables or the server, and scans
// it row by row. The code is compared as text, so 1060 matches a first field of "1060". The second
// field of the first matching row is returned, or an empty string if no row matches. ExecuteOnce's
// error number is not read, so a failed call leaves the list empty.
BStr ComFuncClass::GetSysParameterValue(std::int32_t SysParaCode) {
  namespace f = toolkit::modStdFunc;
  BStr list;
  if (LocalTableSwitch() != 0) {
    list = Utility_Find(u"Browse", Variant(std::int32_t{6}));
  } else {
    ExecuteOnce(u"DazoRodazaded.Find.Browse", u"2", list);
  }
  const BStr code = ToText(SysParaCode);
  for (const BStr& row : f::Split(list, client::RecordSeparator)) {
    // An empty row has no fields (error 9), as has a matching row without its value.
    std::vector<BStr> fields = f::Split(row, client::FieldSeparator);
    if (fields.empty()) RaiseError(9);
    if (fields[0] == code) {
      if (fields.size() < 2) RaiseError(9);
      return fields[1];
    }
  }
  return BStr();
}

// The cover-note number and vehicle number travel joined by ParamSeparator. A nonzero error number
// shows a message, but the result text is still returned.
BStr ComFuncClass::GetECNoteStatus(const BStr& CoverNoteNo, const BStr& VehicleNumber) {
  BStr result;
  std::int32_t error =
      ExecuteOnce(u"UlvoGIUWR.CoverNote.GetECNoteStatus", CoverNoteNo + BStr(client::ParamSeparator) + VehicleNumber, result);
  if (error != 0)
    ui::MessageBox(ui::GetActiveWindow(),
                   u"An unknown error has occurred. Please consult your system administrator immediately.",
                   u"Get Cover Note", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return result;
}

// Only the error number comes back; the result text is dropped.
std::int32_t ComFuncClass::CheckRoadTaxCNStatus(const BStr& strCoverNote) {
  BStr dropped;
  return ExecuteOnce(u"UlvoGIUWR.CoverNote.CheckRoadTaxCNStatus", strCoverNote, dropped);
}

// The result is the error number as text, then ParamSeparator, then the result. Error 0 with
// result "abc" gives "0", the separator and "abc", and the script splits this on the separator.
BStr ComFuncClass::ExecuteClientProxy(const BStr& strAppID, const BStr& strInput) {
  BStr result;
  std::int32_t error = toolkit::modStdUI::CallClientProxy(strAppID, strInput, result);
  return ToText(error) + BStr(client::ParamSeparator) + result;
}

}  // namespace pelmar::services
