// ComFuncClass: identity, the member table of its 62 members, the per-thread values and the
// registry and session-value members.
#include "services/common_functions/com_func.h"

#include "client/text/delimited.h"
#include "client/uiutility/formatting.h"
#include "pages/toolkit/registry_access.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "services/service_class.h"

namespace pelmar::services {

namespace comfunc {
// ThreadState holds a separate ThreadValues for each thread, so the cached local-table switch and
// the formatter below belong to the calling thread.
ThreadValues& CurrentThreadValues() { return ThreadState<ThreadValues>::Current(); }
}  // namespace comfunc

namespace {

using namespace comfunc;
namespace reg = toolkit::modRegistryAccess;
using C = ComFuncClass;

// ---- arguments of late-bound calls

// A required argument.
const Variant& Req(const Arguments& a, std::size_t i) {
  // An argument marked as missing is treated the same as one past the end; both raise
  // DISP_E_PARAMNOTOPTIONAL.
  if (i >= a.size() || a[i].IsMissing()) ThrowHr(DISP_E_PARAMNOTOPTIONAL);
  return a[i];
}
// A required argument converted to text; it fails the same way as Req when the argument is absent.
BStr Text(const Arguments& a, std::size_t i) { return Req(a, i).ToBStr(); }
// An optional text: the empty text when left out.
BStr OptText(const Arguments& a, std::size_t i) {
  // Left-out text comes back empty, so the method cannot tell it apart from an empty string that
  // was passed.
  if (i >= a.size() || a[i].IsMissing()) return BStr();
  return a[i].ToBStr();
}
// An optional variant: Empty when left out.
Variant OptVariant(const Arguments& a, std::size_t i) {
  if (i >= a.size() || a[i].IsMissing()) return Variant();
  return a[i];
}
// A left-out number becomes 0.
std::int32_t OptLong(const Arguments& a, std::size_t i) {
  if (i >= a.size() || a[i].IsMissing()) return 0;
  return a[i].ToLong();
}
// A by-reference text goes back to the caller when the method changed it.
void WriteBack(Arguments& a, std::size_t i, const BStr& before, const BStr& after) {
  // The argument is written only when its value changed, so an unchanged by-reference argument
  // keeps its original variant. An index past the passed arguments is skipped, because the caller
  // supplied no slot for it.
  if (i < a.size() && before != after) a[i] = Variant(after);
}

// A new component is requested for each read or write here; this file holds none between calls.
std::shared_ptr<toolkit::IRegistryComponent> Component() { return toolkit::CreateRegistryComponent(); }

BStr ReadThroughComponent(std::u16string_view key, std::u16string_view name) {
  BStr value;
  // Every registry read and write in this file goes under HKEY_LOCAL_MACHINE.
  Component()->GetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(key), BStr(name), value);
  return value;
}

Variant SetStringIgnoringErrors(std::u16string_view key, const BStr& name, const BStr& value) {
  try {
    std::int32_t root = toolkit::HKEY_LOCAL_MACHINE;
    reg::SetRegString(root, BStr(key), name, value);
  } catch (const ComError&) {
    // Nothing is stored; the script is not told.
  }
  // Returns Empty whether or not the write succeeded, so scripts see the same value either way.
  // Errors other than ComError still propagate.
  return Variant();
}

}  // namespace

// ---- identity

bool ComFuncClass::Supports(const Guid& iid) const {
  // Answers for the three interface ids listed in Class(), and otherwise defers to
  // AutomationObject.
  return iid == IID__ComFuncClass || iid == IID__ComFuncClass_2 || iid == IID__ComFuncClass_1 ||
         AutomationObject::Supports(iid);
}

ClassInfo ComFuncClass::Class() {
  return ServiceClassInfo<ComFuncClass>(
      CLSID_ComFuncClass, kComFuncProgId, kComFuncVersionedProgId, u"ComFuncClass",
      {IID__ComFuncClass, IID__ComFuncClass_2, IID__ComFuncClass_1});
}

const MemberTable* ComFuncClass::Members() const {
  // NumberedMembers ties each member's number below to kComFuncFirstDispId. The static table is
  // built only on the first call; later calls return the same table, and m is not used again.
  const NumberedMembers<C> m{kComFuncFirstDispId};
  static const MemberTable table{
      m(u"FormatDateToString", 1, [](C& c, Arguments& a) { return Variant(c.FormatDateToString(Text(a, 0), OptText(a, 1))); }),
      m(u"CompareDate", 2, [](C& c, Arguments& a) { return Variant(c.CompareDate(Text(a, 0), Text(a, 1))); }),
      m(u"DateDifference", 3, [](C& c, Arguments& a) { return Variant(c.DateDifference(Text(a, 0))); }),
      m(u"DateDifference2", 4,
        [](C& c, Arguments& a) { return Variant(c.DateDifference2(Text(a, 0), Text(a, 1), OptText(a, 2))); }),
      m(u"CheckIsCoverNoteNum", 5,
        [](C& c, Arguments& a) {
          BStr value = Text(a, 0), msg = OptText(a, 1), title = OptText(a, 2);
          // msg and title are by-reference. Copying their entry values lets WriteBack tell whether
          // CheckIsCoverNoteNum changed them, and only changed ones go back to the script.
          const BStr msgBefore = msg, titleBefore = title;
          std::int32_t status = c.CheckIsCoverNoteNum(value, msg, title);
          WriteBack(a, 1, msgBefore, msg);
          WriteBack(a, 2, titleBefore, title);
          // The status is returned to the script separately from the two written-back texts.
          return Variant(status);
        }),
      m(u"GetMotorClass", 6, [](C& c, Arguments& a) { return Variant(c.GetMotorClass(OptText(a, 0))); }),
      m(u"GetMotorClassCode", 7, [](C& c, Arguments& a) { return Variant(c.GetMotorClassCode(Text(a, 0))); }),
      m(u"GetCoverType", 8, [](C& c, Arguments&) { return Variant(c.GetCoverType()); }),
      m(u"GetMedicCover", 9, [](C& c, Arguments&) { return Variant(c.GetMedicCover()); }),
      m(u"GetMedicCoverByClass", 10, [](C& c, Arguments& a) { return Variant(c.GetMedicCoverByClass(Text(a, 0))); }),
      m(u"GetMedicPlan", 11, [](C& c, Arguments& a) { return Variant(c.GetMedicPlan(Text(a, 0))); }),
      m(u"GetState", 12, [](C& c, Arguments&) { return Variant(c.GetState()); }),
      m(u"GetMotorTariffRegion", 13, [](C& c, Arguments&) { return Variant(c.GetMotorTariffRegion()); }),
      m(u"GetBranch", 14, [](C& c, Arguments&) { return Variant(c.GetBranch()); }),
      m(u"GetAgentName", 15, [](C& c, Arguments& a) { return Variant(c.GetAgentName(Text(a, 0))); }),
      m(u"DisplayMsgBox", 16,
        [](C& c, Arguments& a) {
          // The first argument is a required number and the second required text; the last three
          // texts may be left out.
          return Variant(c.DisplayMsgBox(Req(a, 0).ToLong(), Text(a, 1), OptText(a, 2), OptText(a, 3), OptText(a, 4)));
        }),
      m(u"ExportTextFile", 17, [](C& c, Arguments& a) { c.ExportTextFile(Text(a, 0), Text(a, 1)); return Variant(); }),
      m(u"GetSysParameterValue", 18, [](C& c, Arguments& a) { return Variant(c.GetSysParameterValue(Req(a, 0).ToLong())); }),
      m(u"GetKeyUseLocalTable", 19, [](C& c, Arguments&) { return Variant(c.GetKeyUseLocalTable()); }),
      m(u"GetCachedAgentCode", 20, [](C& c, Arguments&) { return Variant(c.GetCachedAgentCode()); }),
      m(u"GetCachedAgentType", 21, [](C& c, Arguments&) { return Variant(c.GetCachedAgentType()); }),
      m(u"GetCachedUserID", 22, [](C& c, Arguments&) { return Variant(c.GetCachedUserID()); }),
      m(u"UpdateAgtCodeReg", 23, [](C& c, Arguments& a) { c.UpdateAgtCodeReg(Text(a, 0)); return Variant(); }),
      m(u"UpdateUserInd", 24, [](C& c, Arguments& a) { c.UpdateUserInd(Text(a, 0)); return Variant(); }),
      m(u"GetUserIndReg", 25, [](C& c, Arguments&) { return Variant(c.GetUserIndReg()); }),
      m(u"UpdateAgtTypeReg", 26, [](C& c, Arguments& a) { c.UpdateAgtTypeReg(Text(a, 0)); return Variant(); }),
      m(u"GetKeyHttpUrl", 27, [](C& c, Arguments&) { return Variant(c.GetKeyHttpUrl()); }),
      m(u"GetKeyHttpsUrl", 28, [](C& c, Arguments&) { return Variant(c.GetKeyHttpsUrl()); }),
      m(u"Utility_Find", 29, [](C& c, Arguments& a) { return Variant(c.Utility_Find(Text(a, 0), Req(a, 1))); }),
      m(u"GetCurrentDate", 30, [](C& c, Arguments&) { return c.GetCurrentDate(); }),
      m(u"GetCurrentTime", 31, [](C& c, Arguments&) { return c.GetCurrentTime(); }),
      m(u"GetCurrentDateTime", 32, [](C& c, Arguments&) { return c.GetCurrentDateTime(); }),
      m(u"GetExpiryDate", 33, [](C& c, Arguments& a) { return Variant(c.GetExpiryDate(Text(a, 0))); }),
      m(u"GetEffectiveTime", 34, [](C& c, Arguments& a) { return Variant(c.GetEffectiveTime(Text(a, 0))); }),
      m(u"Utility_Validation", 35,
        [](C& c, Arguments& a) {
          // The second argument is passed as an unconverted variant, and the last two arrive as
          // Empty when left out.
          return Variant(c.Utility_Validation(Text(a, 0), Req(a, 1), OptVariant(a, 2), OptVariant(a, 3)));
        }),
      m(u"Utility_Formatting", 36,
        [](C& c, Arguments& a) {
          return Variant(c.Utility_Formatting(Text(a, 0), Req(a, 1), OptVariant(a, 2), OptVariant(a, 3)));
        }),
      m(u"FormatNumberToString", 37,
        [](C& c, Arguments& a) { return c.FormatNumberToString(Req(a, 0), Req(a, 1).ToInt()); }),
      m(u"DisplayCustomMsgBox", 38,
        [](C& c, Arguments& a) { return Variant(c.DisplayCustomMsgBox(Text(a, 0), OptText(a, 1), OptLong(a, 2))); }),
      m(u"DoPostCodeValidation", 39,
        [](C& c, Arguments& a) {
          BStr postcode = Text(a, 0);
          const BStr before = postcode;
          BStr result = c.DoPostCodeValidation(postcode);
          // DoPostCodeValidation may rewrite the postcode; if it does, the new text goes back into
          // the script's variable.
          WriteBack(a, 0, before, postcode);
          return Variant(result);
        }),
      m(u"GetCityAndState", 40,
        [](C& c, Arguments& a) {
          BStr postcode = Text(a, 0), city = OptText(a, 1), state = OptText(a, 2);
          const BStr cityBefore = city, stateBefore = state;
          // Only city and state are written back; a postcode changed by GetCityAndState is not
          // returned.
          c.GetCityAndState(postcode, city, state);
          WriteBack(a, 1, cityBefore, city);
          WriteBack(a, 2, stateBefore, state);
          // Gives scripts Empty, because the results travel only through the by-reference
          // arguments.
          return Variant();
        }),
      m(u"CacheDialogData", 41, [](C& c, Arguments& a) { c.CacheDialogData(Text(a, 0), Text(a, 1)); return Variant(); }),
      m(u"GetInstallationPath", 42, [](C& c, Arguments&) { return Variant(c.GetInstallationPath()); }),
      m(u"toLng", 43, [](C& c, Arguments& a) { return Variant(c.toLng(Text(a, 0))); }),
      m(u"toDbl", 44, [](C& c, Arguments& a) { return Variant(c.toDbl(Text(a, 0))); }),
      m(u"ExecuteClientProxy", 45, [](C& c, Arguments& a) { return Variant(c.ExecuteClientProxy(Text(a, 0), Text(a, 1))); }),
      m(u"IsTypeOf", 46, [](C& c, Arguments& a) { return Variant(c.IsTypeOf(Req(a, 0), Req(a, 1).ToInt())); }),
      m(u"toUniCode", 47, [](C& c, Arguments& a) { return Variant(c.toUniCode(Text(a, 0))); }),
      m(u"GetCNCancelReason", 48, [](C& c, Arguments&) { return Variant(c.GetCNCancelReason()); }),
      m(u"GetClassType", 49, [](C& c, Arguments&) { return Variant(c.GetClassType()); }),
      m(u"GetGlobalState", 50, [](C& c, Arguments&) { return Variant(c.GetGlobalState()); }),
      m(u"AddDate", 51,
        [](C& c, Arguments& a) { return c.AddDate(Text(a, 0), Req(a, 1).ToDouble(), Req(a, 2)); }),
      m(u"IsGreaterDate", 52, [](C& c, Arguments& a) { return Variant(c.IsGreaterDate(Text(a, 0), Text(a, 1))); }),
      m(u"CheckOldIC", 53, [](C& c, Arguments& a) { return Variant(c.CheckOldIC(Text(a, 0))); }),
      m(u"CheckIC", 54, [](C& c, Arguments& a) { return Variant(c.CheckIC(Text(a, 0))); }),
      m(u"CheckNewIC", 55, [](C& c, Arguments& a) { return Variant(c.CheckNewIC(Text(a, 0))); }),
      m(u"SetUIReg", 56, [](C& c, Arguments& a) { return c.SetUIReg(Text(a, 0), Text(a, 1)); }),
      m(u"SetECNoteReg", 57, [](C& c, Arguments& a) { return c.SetECNoteReg(Text(a, 0), Text(a, 1)); }),
      m(u"GetECNoteStatus", 58, [](C& c, Arguments& a) { return Variant(c.GetECNoteStatus(Text(a, 0), Text(a, 1))); }),
      m(u"CheckRoadTaxCNStatus", 59, [](C& c, Arguments& a) { return Variant(c.CheckRoadTaxCNStatus(Text(a, 0))); }),
      m(u"CheckInvalidNRIC", 60, [](C& c, Arguments& a) { return c.CheckInvalidNRIC(Text(a, 0)); }),
      m(u"CheckInvalidPhone", 61,
        [](C& c, Arguments& a) { return Variant(c.CheckInvalidPhone(Text(a, 0), Req(a, 1).ToBool())); }),
      m(u"CheckInvalidEmail", 62, [](C& c, Arguments& a) { return c.CheckInvalidEmail(Text(a, 0)); }),
  };
  // Points to the function-local static, which lives as long as the program.
  return &table;
}

// ---- registry and session values

BStr ComFuncClass::GetKeyUseLocalTable() { return ReadThroughComponent(kUiKey, u"Use Local Table"); }
BStr ComFuncClass::GetKeyHttpUrl() { return ReadThroughComponent(kUiKey, u"Http Url"); }
BStr ComFuncClass::GetKeyHttpsUrl() { return ReadThroughComponent(kUiKey, u"Https Url"); }
BStr ComFuncClass::GetInstallationPath() { return ReadThroughComponent(kPelmarKey, u"Installation Path"); }
// The three cached session values share kUserIdKey, where UpdateAgtCodeReg and UpdateAgtTypeReg
// write the first two.
BStr ComFuncClass::GetCachedAgentCode() { return ReadThroughComponent(kUserIdKey, u"_CurrentAgentCode"); }
BStr ComFuncClass::GetCachedAgentType() { return ReadThroughComponent(kUserIdKey, u"_CurrentAgentType"); }
BStr ComFuncClass::GetCachedUserID() { return ReadThroughComponent(kUserIdKey, u"_CurrentUserID"); }

void ComFuncClass::UpdateAgtCodeReg(const BStr& strRegKeyValue) {
  // Writes through the registry component, whereas UpdateUserInd and SetStringIgnoringErrors write
  // through the registry-access module directly.
  Component()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(kUserIdKey), u"_CurrentAgentCode", strRegKeyValue);
}

void ComFuncClass::UpdateAgtTypeReg(const BStr& strRegKeyValue) {
  Component()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(kUserIdKey), u"_CurrentAgentType", strRegKeyValue);
}

void ComFuncClass::UpdateUserInd(const BStr& strValue) {
  // Positions 4 to 6 of the split text hold the three flags. Positions 0 to 3, and any after 6,
  // are ignored.
  static constexpr std::pair<std::size_t, std::u16string_view> kFlags[] = {
      {4, u"ReadOnly"}, {5, u"TransactionPassword"}, {6, u"CNPaymentInfo"}};
  std::vector<BStr> items = SplitText(strValue, client::ItemSeparator);
  std::int32_t root = toolkit::HKEY_LOCAL_MACHINE;
  for (const auto& [index, name] : kFlags) {
    // Fewer than seven items raise error 9 at the first missing position, and the flags already
    // stored stay written. For example, with six items ReadOnly and TransactionPassword are set
    // before error 9 is raised at index 6.
    if (index >= items.size()) RaiseError(9);
    // Each item is converted with vb::CLng and stored as a DWORD, not as text.
    std::int32_t flag = vb::CLng(Variant(items[index]));
    reg::SetRegDWord(root, BStr(kUserIdKey), BStr(name), flag);
  }
}

BStr ComFuncClass::GetUserIndReg() {
  std::int32_t root = toolkit::HKEY_LOCAL_MACHINE;
  BStr result;
  // Reads the three names UpdateUserInd writes, in the same order, and returns only the flag
  // values. For example, stored 1, 0, 1 become "1", separator, "0", separator, "1".
  for (std::u16string_view name : {u"ReadOnly", u"TransactionPassword", u"CNPaymentInfo"}) {
    // The separator goes before every value after the first, so the result has none at either end.
    if (!result.empty()) result += client::ItemSeparator;
    result += ToText(reg::GetRegDWord(root, BStr(kUserIdKey), BStr(name)));
  }
  return result;
}

Variant ComFuncClass::SetUIReg(const BStr& strValueName, const BStr& strValue) {
  return SetStringIgnoringErrors(kUiKey, strValueName, strValue);
}

Variant ComFuncClass::SetECNoteReg(const BStr& strValueName, const BStr& strValue) {
  return SetStringIgnoringErrors(kECNoteKey, strValueName, strValue);
}

// ---- shared steps

std::int32_t ComFuncClass::LocalTableSwitch() {
  ThreadValues& values = CurrentThreadValues();
  // An empty cache means the switch was either never read or read as blank last time; only a
  // non-blank value is ever cached.
  if (values.useLocalTable.empty()) {
    BStr read;
    try {
      read = GetKeyUseLocalTable();
    } catch (const ComError& e) {
      // A failed registry query counts as blank, while any other error reaches the caller.
      if (e.Error() != toolkit::kRegQueryFailed) throw;
    }
    // Empty or missing: the server, as the toolkit reads it; asked again at the next call.
    if (vb::Trim(read).empty()) return 0;
    // Stored untrimmed; CLng converts it again on each call.
    values.useLocalTable = read;
  }
  // For example, a stored "1" gives 1 on this call and every later call on this thread, without
  // reading the registry again.
  return vb::CLng(Variant(values.useLocalTable));
}

uiutility::IFormatting& ComFuncClass::SharedFormatter() {
  ThreadValues& values = CurrentThreadValues();
  // One formatter is created per thread and then reused by later calls on that thread.
  if (!values.formatter) {
    auto formatter = std::dynamic_pointer_cast<uiutility::IFormatting>(CreateObject(uiutility::CLSID_Formatting));
    // If the created object lacks IFormatting, E_NOINTERFACE is thrown and nothing is cached, so
    // the next call tries again.
    if (!formatter) ThrowHr(E_NOINTERFACE);
    values.formatter = std::move(formatter);
  }
  return *values.formatter;
}

}  // namespace pelmar::services
