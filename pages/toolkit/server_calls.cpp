/*
 * Gives page code its server calls, system parameters and class-use lists, all kept in a
 * ToolkitState the caller passes in. Every server round-trip goes through CallClientProxy, which
 * creates a fresh proxy per call. GetSysParameterValue fills SystemParameterList once, and the
 * class and cover checks read through it. LoadClassUseList fills ClassUseList from ClassUseCache
 * or the server, and FillClassUseSelect turns that list into options through FillSelectOptions.
 * PrepareClassUseState has to run before the first LoadClassUseList.
 */
#include "pages/toolkit/server_calls.h"

#include "pages/toolkit/shared_objects.h"

#include "client/proxy/client_proxy.h"
#include "client/uiutility/find.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::toolkit::modStdUI {

namespace {

// Sits between a class code and its server answer in each ClassUseCache line; for example, code
// "A1" with answer X gives "A1|~|X".
constexpr std::u16string_view kClassUseMark = u"|~|";

// The numeric value of "Use Local Table" (a type mismatch for an empty or non-numeric value).
std::int32_t UseLocalTableNumber(const ToolkitState& state) { return vb::CLng(Variant(state.UseLocalTable)); }

// Splits the parameter's text on ";" and compares each item whole. With "T1;T2", "T2" matches but
// "T" does not. An empty parameter gives no items, so the answer is false.
bool ListHolds(ToolkitState& state, std::int32_t parameter, const BStr& code) {
  BStr list = GetSysParameterValue(state, parameter);
  for (const BStr& item : modStdFunc::Split(list, modStdFunc::ListSeparator()))
    if (item == code) return true;
  return false;
}

// Date and time are both formatted from one reading of the clock, so the two halves cannot fall on
// either side of a tick such as midnight.
BStr LocalDateTime() {
  double now = vb::Now();
  return vb::Format(Variant::Date(now), u"dd-MMM-yyyy") + u" " + vb::Format(Variant::Date(now), u"hh:mm:ss AM/PM");
}

}  // namespace

// The created object is checked for the interface before use: without IClientProxy it raises
// E_NOINTERFACE instead of being called. Clearing returnValue first means no earlier answer
// survives a call that writes nothing.
std::int32_t CallClientProxy(const BStr& appId, const BStr& inputValue, BStr& returnValue) {
  ObjectPtr object = CreateObject(client::CLSID_ClientProxy);
  auto proxy = std::dynamic_pointer_cast<client::IClientProxy>(object);
  if (!proxy) ThrowHr(E_NOINTERFACE, u"The remote-call component has no IClientProxy", u"CallClientProxy");
  returnValue.clear();
  return proxy->Execute(appId, inputValue, returnValue);
}

void ShowErrorMessage(const ComError& error) {
  ShowErrorMessage(error.Number(), error.Description(), error.Source());
}

// For example, 9, "Subscript out of range" and "LoadClassUseList" give "9: Subscript out of range
// [LoadClassUseList]".
void ShowErrorMessage(std::int32_t number, const BStr& description, const BStr& source) {
  BStr text = ToText(number) + u": " + description + u" [" + source + u"]";
  ui::MessageBox(ui::GetActiveWindow(), text, u"", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// A new component is created for each read; a missing key or value raises kRegQueryFailed out of
// this function.
void GetKeyUseLocalTable(BStr& value) {
  auto component = CreateRegistryComponent();
  component->GetKeyValue(HKEY_LOCAL_MACHINE, BStr(kUiKey), BStr(kUseLocalTableValue), value);
}

BStr GetSysParameterValue(ToolkitState& state, std::int32_t code) {
  // These two codes are answered from their own members only when those are non-empty, so an empty
  // stored value is looked up again on every call.
  if (code == 1065 && !state.SysParam1065.empty()) return state.SysParam1065;
  if (code == 1066 && !state.SysParam1066.empty()) return state.SysParam1066;

  // The list is fetched only while it is still empty, so an empty answer from either source leads
  // to another fetch on the next call.
  if (state.SystemParameterList.empty()) {
    // UseLocalTable must be read first, because UseLocalTableNumber raises a type mismatch on an
    // empty text.
    if (state.UseLocalTable.empty()) GetKeyUseLocalTable(state.UseLocalTable);
    if (UseLocalTableNumber(state) != 0) {
      uiutility::IFind* find = &SharedFind(state);
      NullableBStr list;
      uiutility::MotorUIFindResultConstants result{};
      // A failing Browse raises with its HRESULT; a null list from a successful one is stored as
      // empty text.
      HRESULT hr = find->Browse(list, uiutility::mufSourceSystemParameter, result);
      if (Failed(hr)) ThrowHr(hr, u"Find.Browse failed", u"GetSysParameterValue");
      state.SystemParameterList = list.value_or(BStr());
    } else {
      // A failed fetch keeps nothing (not even an error text), so the next call asks again.
      BStr list;
      if (CallClientProxy(u"DazoRodazaded.Find.Browse", u"2", list) == 0) state.SystemParameterList = list;
    }
  }

  BStr value;
  BStr key = ToText(code);
  // Each record is split into fields and its first field is compared with the decimal code; the
  // first match wins. For example, a record "1037", field separator, "T1;T2" with code 1037 gives
  // "T1;T2", and a matching record with only one field gives "".
  for (const BStr& record : modStdFunc::Split(state.SystemParameterList, modStdFunc::RecordSeparator())) {
    std::vector<BStr> fields = modStdFunc::Split(record, modStdFunc::FieldSeparator());
    if (!fields.empty() && fields[0] == key) {
      value = fields.size() > 1 ? fields[1] : BStr();
      break;
    }
  }
  // Only these two codes are remembered; an unmatched code stores "", which the early returns
  // above ignore.
  if (code == 1065) state.SysParam1065 = value;
  if (code == 1066) state.SysParam1066 = value;
  return value;
}

void GetNewPremiumDate(BStr& date) {
  BStr result;
  // The answer is read only when the error number is zero, and the date is taken from its third
  // field.
  if (CallClientProxy(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1127", result) == 0) {
    // A record without a value field counts as an empty value.
    std::vector<BStr> fields = modStdFunc::Split(result, modStdFunc::FieldSeparator());
    date = fields.size() > 2 ? fields[2] : BStr();
  }
  // An empty date, whether from a failed call or a short record, falls back to the fixed default
  // before the final dd-MMM-yyyy formatting.
  if (date.empty()) date = vb::Format(Variant(u"01/Jan/2020"), u"dd/MMM/yyyy");
  date = vb::Format(Variant(date), u"dd-MMM-yyyy");
}

// Each check is a ListHolds on one system parameter, so the first check in a component may fetch
// the whole parameter list.
bool IsTradePlateClass(ToolkitState& state, const BStr& classCode) { return ListHolds(state, 1037, classCode); }
bool IsTrailerClass(ToolkitState& state, const BStr& classCode) { return ListHolds(state, 1040, classCode); }
bool IsPrimeMoverClass(ToolkitState& state, const BStr& classCode) { return ListHolds(state, 1077, classCode); }
bool IsNamedDriverCover(ToolkitState& state, const BStr& motorCoverCode) {
  return ListHolds(state, 1061, motorCoverCode);
}

bool FillSelectOptions(dom::ElementPtr& list, const std::vector<BStr>& records, std::int32_t valueIndex,
                       std::int32_t textIndex, bool clearFirst, const Variant& /*ignored*/, bool showCode) {
  // These early returns leave the caller's list reference in place; only the path that adds
  // options resets it.
  if (records.empty()) return false;
  if (!list) return false;
  if (clearFirst) list->SetInnerHTML(u"");
  dom::DocumentPtr doc = list->RequireDocument();
  bool first = true;
  for (const BStr& record : records) {
    dom::ElementPtr option = doc->CreateElement(u"OPTION");
    // The first option goes in through the list, which settles the selection on it (a new option
    // is neither selected nor disabled) or keeps the one chosen; the list then holds one selected
    // option, which adding the next ones through it would not change: they are appended at once
    // instead of the list going over all its options again for each one.
    if (first)
      list->AddOption(option);
    else
      list->AppendChild(option);
    first = false;
    // With either index -1 the record is taken whole and never split.
    if (valueIndex == -1 || textIndex == -1) {
      option->SetText(record);
      option->SetValue(record);
      continue;
    }
    std::vector<BStr> fields = modStdFunc::Split(record, modStdFunc::FieldSeparator());
    // An out-of-range index raises error 9 after this record's option was already added, so the
    // options added so far stay in the list.
    auto field = [&](std::int32_t i) -> const BStr& {
      if (i < 0 || i >= static_cast<std::int32_t>(fields.size())) RaiseError(9, {}, u"FillSelectOptions");
      return fields[i];
    };
    BStr value = field(valueIndex);
    // For example, fields "P1" and "Private" with showCode give the text "P1 - Private" and the
    // value "P1".
    BStr text = showCode ? value + u" - " + field(textIndex) : field(textIndex);
    option->SetText(text);
    option->SetValue(value);
  }
  list.reset();
  return true;
}

void LoadClassUseList(ToolkitState& state, const BStr& classCode) {
  // When the local table is used, ClassUseList is left as it was.
  if (UseLocalTableNumber(state) != 0) return;
  // PrepareClassUseState gives the cache its first empty line, so it must run before this.
  if (state.ClassUseCache.empty()) RaiseError(9, u"Subscript out of range: the class-use cache was not prepared", u"LoadClassUseList");

  // The search stops at the first empty line or at the class's own line.
  std::size_t stop = state.ClassUseCache.size();
  BStr answer;
  for (std::size_t i = 0; i < state.ClassUseCache.size(); ++i) {
    const BStr& line = state.ClassUseCache[i];
    if (line.empty()) {
      stop = i;
      break;
    }
    std::vector<BStr> parts = modStdFunc::Split(line, kClassUseMark);
    if (!parts.empty() && parts[0] == classCode) {
      answer = parts.size() > 1 ? parts[1] : BStr();
      stop = i;
      break;
    }
  }
  // An answer cached as empty also counts as a miss, so that class is asked again and its line is
  // rewritten in place.
  if (answer.empty()) {
    // The call's error number is not checked; whatever answer the call leaves is the one cached.
    CallClientProxy(u"Cavrel.Find.Browse", BStr(u"6").append(modStdFunc::ParamSeparator()).append(classCode), answer);
    // The cache only grows: the lines after the one written stay.
    if (stop >= state.ClassUseCache.size()) state.ClassUseCache.resize(stop + 1);
    // With no empty line and no match, stop equals the old size, so the line lands in the slot
    // just added. For example, a cache ["A|~|x"] and class B become ["A|~|x", "B|~|y"].
    state.ClassUseCache[stop] = classCode + BStr(kClassUseMark) + answer;
  }
  state.ClassUseList = modStdFunc::Split(answer, modStdFunc::RecordSeparator());
}

void FillClassUseSelect(ToolkitState& state, dom::ElementPtr& list, bool leaveOut1065, bool leaveOut1066) {
  try {
    // result starts with one empty slot, so the first record that passes fills that slot instead
    // of being appended.
    std::vector<BStr> result(1);
    // Only the first two characters are compared. A parameter starting "PR" leaves out every
    // record that starts with "PR".
    BStr private1065 = vb::Left(state.SysParam1065, 2);
    BStr company1066 = vb::Left(state.SysParam1066, 2);
    for (const BStr& record : state.ClassUseList) {
      BStr k = vb::Left(record, 2);
      if ((leaveOut1065 && k == private1065) || (leaveOut1066 && k == company1066)) continue;
      if (result[0].empty())
        result[0] = record;
      else
        result.push_back(record);
    }
    if (result.size() == 1 && result[0].empty()) {
      // No class use passes: the list is emptied rather than given an option without a value.
      if (list) list->SetInnerHTML(u"");
      list.reset();
      return;
    }
    // Field 0 of each record becomes the value and field 1 the text. A record with fewer than two
    // fields raises error 9, which the handler below shows.
    FillSelectOptions(list, result, 0, 1, true, Variant(std::int32_t{0}), false);
  } catch (const ComError& e) {
    ShowErrorMessage(e);
  }
  // The list is reset on every path, including after an error has been shown.
  list.reset();
}

// A ComError from creating the proxy or from the call falls back to the local clock, as does an
// empty or non-date answer.
BStr GetCurrentDateTime() {
  try {
    BStr result;
    CallClientProxy(u"DazoRodazaded.Find.FindSystemDateTime", u"", result);
    if (!result.empty() && vb::IsDate(Variant(result))) {
      return vb::Format(Variant(result), u"dd-MMM-yyyy") + u" " + vb::Format(Variant(result), u"hh:mm:ss AM/PM");
    }
  } catch (const ComError&) {
    // The local clock answers instead.
  }
  return LocalDateTime();
}

// UseLocalTable is read first so GetSysParameterValue can choose its source. Every call resets the
// cache to one empty line, dropping answers cached earlier.
void PrepareClassUseState(ToolkitState& state) {
  if (state.UseLocalTable.empty()) GetKeyUseLocalTable(state.UseLocalTable);
  state.SysParam1065 = GetSysParameterValue(state, 1065);
  state.SysParam1066 = GetSysParameterValue(state, 1066);
  state.ClassUseCache.assign(1, BStr());
}

}  // namespace pelmar::toolkit::modStdUI

namespace pelmar::toolkit::modPrintCN {

// Builds the same input as LoadClassUseList: "6", the parameter separator, then the class code as
// text.
BStr BrowseClassUses(const Variant& classCode) {
  BStr result;
  modStdUI::CallClientProxy(u"Cavrel.Find.Browse",
                            BStr(u"6").append(modStdFunc::ParamSeparator()).append(vb::CStr(classCode)), result);
  return result;
}

}  // namespace pelmar::toolkit::modPrintCN
