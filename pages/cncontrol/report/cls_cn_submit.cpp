/*
 * Exposes clsCNSubmit to late-bound script callers. Each member name maps to an invoker that
 * checks and converts the script's arguments, then calls the method. TableOf numbers those
 * invokers in the slot order of one registration. Most methods pass their text to one server
 * operation through CallClientProxy and answer the error number, the separator and the result.
 * BrowseFile and PreviewSubmission drive a CNSubDlg instead, and the cache pair writes and reads
 * one registry value. Supports and Members choose the interface and the member table by the
 * registration given at construction.
 */
#include "pages/cncontrol/report/cls_cn_submit.h"

#include <exception>
#include <functional>
#include <map>

#include "pages/cncontrol/report/cn_sub_dlg.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::cncontrol {

namespace {

constexpr char16_t kSep[] = u"\uFFFB";

// A failing call still answers, with its number in front: error 0 and result "ABC" give "0",
// U+FFFB, "ABC".
BStr Call(const BStr& appId, const BStr& input) {
  BStr result;
  const std::int32_t error = toolkit::modStdUI::CallClientProxy(appId, input, result);
  return ToText(error) + kSep + result;
}

// A text argument of a late-bound call (a missing one raises 449, "Argument not optional").
BStr TextArg(const Arguments& a, std::size_t n) {
  if (n >= a.size() || a[n].IsMissing()) RaiseError(449);
  return a[n].ToBStr();
}

using Invoker = std::function<Variant(clsCNSubmit&, Arguments&)>;

// Every member by name; the slot order of a registration gives its dispatch id.
const std::map<std::u16string, Invoker>& Invokers() {
  using C = clsCNSubmit;
  // Wraps a method that takes one text argument. The first script argument is required and
  // converted to text, and the method's text answer goes back as a Variant.
  auto text = [](BStr (C::*method)(BStr&)) {
    return Invoker([method](C& c, Arguments& a) {
      BStr in = TextArg(a, 0);
      return Variant((c.*method)(in));
    });
  };
  // Built once and shared. Both slot orders name only keys of this map, so the at() in TableOf
  // finds each name.
  static const std::map<std::u16string, Invoker> invokers = {
      {u"BrowseFile", text(&C::BrowseFile)},
      {u"ExportCNSFile", text(&C::ExportCNSFile)},
      {u"CacheFieldID",
       [](C& c, Arguments& a) {
         BStr in = TextArg(a, 0);
         return c.CacheFieldID(in);
       }},
      {u"GetCacheFieldID", [](C& c, Arguments&) { return Variant(c.GetCacheFieldID()); }},
      {u"BrowseOSCoverNotes", text(&C::BrowseOSCoverNotes)},
      {u"ReadSubmission", text(&C::ReadSubmission)},
      {u"ReadSysParam", text(&C::ReadSysParam)},
      {u"WriteSubmission", text(&C::WriteSubmission)},
      {u"ReadSubmissionEx", text(&C::ReadSubmissionEx)},
      {u"BrowseClassType", text(&C::BrowseClassType)},
      {u"PreviewSubmission",
       [](C& c, Arguments& a) {
         // The first three arguments are texts and the fourth is a whole number, the class. Any
         // missing one raises 449 before the preview starts.
         BStr number = TextArg(a, 0), agent = TextArg(a, 1), data = TextArg(a, 2);
         if (a.size() < 4 || a[3].IsMissing()) RaiseError(449);
         std::int32_t cls = a[3].ToLong();
         return Variant(c.PreviewSubmission(number, agent, data, cls));
       }},
      {u"ReadAgent", text(&C::ReadAgent)},
  };
  return invokers;
}

MemberTable TableOf(CNSubmitRegistration registration) {
  MemberTable table;
  // Dispatch ids run from kCNSubmitFirstDispId in slot order, so one method's id depends on the
  // registration. ReadSysParam is slot 6 of the control order, 0x60030006, but slot 10 of the
  // submission order, 0x6003000A.
  std::int32_t dispid = kCNSubmitFirstDispId;
  for (const char16_t* name : CNSubmitSlotOrder(registration))
    table.Add(MemberTable::Method<clsCNSubmit>(name, dispid++, Invokers().at(name)));
  return table;
}

}  // namespace

const std::vector<const char16_t*>& CNSubmitSlotOrder(CNSubmitRegistration registration) {
  static const std::vector<const char16_t*> control = {
      u"BrowseFile",     u"ExportCNSFile",    u"CacheFieldID",    u"GetCacheFieldID",
      u"BrowseOSCoverNotes", u"ReadSubmission", u"ReadSysParam",  u"WriteSubmission",
      u"ReadSubmissionEx", u"BrowseClassType", u"PreviewSubmission", u"ReadAgent"};
  static const std::vector<const char16_t*> submission = {
      u"BrowseFile",     u"ExportCNSFile",    u"CacheFieldID",    u"GetCacheFieldID",
      u"BrowseOSCoverNotes", u"ReadSubmission", u"WriteSubmission", u"ReadSubmissionEx",
      u"BrowseClassType", u"PreviewSubmission", u"ReadSysParam",  u"ReadAgent"};
  return registration == CNSubmitRegistration::CoverNoteControl ? control : submission;
}

bool clsCNSubmit::Supports(const Guid& iid) const {
  // An instance answers only its own registration's interface, then whatever the base object
  // supports.
  const Guid& own = registration_ == CNSubmitRegistration::CoverNoteControl ? IID_clsCNSubmit : IID_clsCNSubmitSub;
  return iid == own || AutomationObject::Supports(iid);
}

const MemberTable* clsCNSubmit::Members() const {
  // Each table is built on the first call from any instance and is then shared by every instance
  // of its registration.
  static const MemberTable control = TableOf(CNSubmitRegistration::CoverNoteControl);
  static const MemberTable submission = TableOf(CNSubmitRegistration::CoverNoteSubmission);
  return registration_ == CNSubmitRegistration::CoverNoteControl ? &control : &submission;
}

BStr clsCNSubmit::BrowseFile(BStr& strSubmissionNo) {
  BStr chosen;
  // A failure while loading or showing the dialog is shown through ShowErrorMessage, not raised.
  // The caller then gets whatever was chosen before the failure, which is empty if nothing was
  // chosen.
  try {
    CNSubDlg form;
    form.Load();
    ui::CommonDialog& dialog = form.CNSComDlg;
    dialog.Filter = u"Text Files(*.txt)|*.txt";
    dialog.Flags = 4102;
    dialog.DialogTitle = u"Export To";
    dialog.DefaultExt = u".txt";
    dialog.FileName = strSubmissionNo + u".txt";
    dialog.ShowSave();
    chosen = dialog.FileName;
    form.Unload();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
  return chosen;
}

BStr clsCNSubmit::ExportCNSFile(BStr& strInput) {
  BStr result;
  const std::int32_t error =
      toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.ExportTransaction", strInput, result);
  // Unlike Call, this reports only success or failure: "0" for error 0 and "-1" for any other
  // number, then the separator and the result.
  return BStr(error == 0 ? u"0" : u"-1") + kSep + result;
}

Variant clsCNSubmit::CacheFieldID(BStr& SelectedFieldID) {
  // Writes under the HKEY_LOCAL_MACHINE key that GetCacheFieldID reads, so the choice outlasts the
  // object. The script gets an empty Variant.
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, kExportFieldKey, kExportFieldValue,
                                                  SelectedFieldID);
  return Variant();
}

BStr clsCNSubmit::GetCacheFieldID() {
  BStr value;
  toolkit::CreateRegistryComponent()->GetKeyValue(toolkit::HKEY_LOCAL_MACHINE, kExportFieldKey, kExportFieldValue,
                                                  value);
  return value;
}

BStr clsCNSubmit::BrowseOSCoverNotes(BStr& strInput) { return Call(u"UlvoGIUWR.CoverNote.BrowseOSSubmission", strInput); }
BStr clsCNSubmit::ReadSubmission(BStr& strInput) { return Call(u"UlvoGIUWR.CoverNote.ReadSubmission", strInput); }
BStr clsCNSubmit::WriteSubmission(BStr& strInput) { return Call(u"UlvoGIUWR.CoverNote.WriteSubmission", strInput); }
BStr clsCNSubmit::ReadSubmissionEx(BStr& strInput) { return Call(u"UlvoGIUWR.CoverNote.ReadSubmissionEx", strInput); }
BStr clsCNSubmit::BrowseClassType(BStr& strInput) {
  return Call(u"DazoRodazaded.Maintenance.BrowseClassType", strInput);
}
BStr clsCNSubmit::ReadAgent(BStr& strInput) { return Call(u"DazoRodazaded.Maintenance.ReadAgent", strInput); }

BStr clsCNSubmit::ReadSysParam(BStr& strInput) {
  BStr result;
  const std::int32_t error =
      toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Find.FindSystemParameter", strInput, result);
  // A numeric result becomes a whole number, so "007" gives "7" and "12.6" gives "13". A
  // non-numeric result passes unchanged.
  if (vb::IsNumeric(Variant(result))) result = ToText(vb::CLng(Variant(result)));
  return ToText(error) + kSep + result;
}

BStr clsCNSubmit::PreviewSubmission(BStr& strSubNum, BStr& strAgentCode, BStr& strData, std::int32_t& enmClass) {
  // CNSubDlg shows its own failures, so the script gets an empty text after the preview.
  CNSubDlg().PreviewSubmission(strSubNum, strAgentCode, strData, enmClass);
  return u"";
}

ClassInfo CNSubmitClassInfo(CNSubmitRegistration registration) {
  ClassInfo info;
  const bool control = registration == CNSubmitRegistration::CoverNoteControl;
  info.clsid = control ? CLSID_clsCNSubmit : CLSID_clsCNSubmitSub;
  info.progId = control ? kCNSubmitProgId : kCNSubmitSubProgId;
  info.description = info.progId;
  info.threading = ThreadingModel::Apartment;
  // Each created object keeps the registration, so its Supports and Members match this entry. The
  // description repeats the ProgID.
  info.create = [registration] { return std::make_shared<clsCNSubmit>(registration); };
  return info;
}

}  // namespace pelmar::cncontrol
