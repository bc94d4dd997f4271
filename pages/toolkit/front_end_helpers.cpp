/*
 * Small page procedures that run the host page's script functions, read flags and settings, and
 * check or select input boxes. Others look up a vehicle model's details on the server, fill a
 * select list with option rows, and set a report's field texts and table log-on. Server answers
 * and list rows are split on FieldSeparator and their parts are taken by position, with a missing
 * part raising error 9. The numeric-code check follows the field checks' pattern: it rewrites the
 * value through the shared Formatting object, writes it back and warns on refusal.
 */
#include "pages/toolkit/front_end_helpers.h"

#include "client/uiutility/formatting.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::toolkit::modStdUI {

Variant ShowPrompt(dom::Window& window, const BStr& text) { return modUIFSDK::ShowPrompt(window, text); }

Variant BuildMenu(dom::Window& window, const BStr& text) {
  // The whole call is built as script text, so the argument goes through ScriptArgument before it
  // is placed inside single quotation marks; the result is an empty value.
  window.ExecScript(u"BuildMenu('" + modUIFSDK::ScriptArgument(text) + u"')");
  return Variant();
}

// -1 is the automation True; any other value, including 1, gives 0.
std::int32_t IsTrueFlag(std::int16_t flag) { return flag == -1 ? 1 : 0; }

BStr CheckTelHyphen(const BStr& telephone) {
  // An empty number, or one that already has a hyphen, needs no hint.
  if (telephone.empty() || telephone.find(u'-') != BStr::npos) return BStr();
  return u"Please key in a hypen into tel. no., e.g. 03-1234567";
}

BStr GetHttpUrl() { return ReadRegistryValue(BStr(kUiKey), u"Http Url"); }

bool SetReportFieldText(const ObjectPtr& fields, std::int32_t count, const BStr& name, const BStr& text) {
  try {
    // Items are numbered from 1 to count, and count is not compared with the collection's size; an
    // Item call that fails ends in the error box and false.
    for (std::int32_t i = 1; i <= count; ++i) {
      const Variant item = GetProperty(fields, u"Item", {Variant(i)});
      const ObjectPtr& field = item.Object();
      if (GetProperty(field, u"Name").ToBStr() == name) {
        // Only the first field bearing the name is set.
        PutProperty(field, u"Text", Variant(BStr(u"\"") + text + u"\""));
        return true;
      }
    }
    return false;
  } catch (const std::exception& e) {
    ShowErrorMessage(CaughtError(e));
    return false;
  }
}

bool SetReportLogOn(const ObjectPtr& table) {
  static constexpr std::u16string_view kProductKey = u"Software\\Torvane\\Ulvo\\Pelmar";
  const BStr source = ReadRegistryValue(BStr(kProductKey), u"Data Source");
  const BStr catalogue = ReadRegistryValue(BStr(kProductKey), u"Initial Catalog");
  const BStr user = ReadRegistryValue(BStr(kProductKey), u"User ID");
  Invoke(table, u"SetLogOnInfo", {Variant(source), Variant(catalogue), Variant(user)});
  const BStr location = GetProperty(table, u"Location").ToBStr();
  const size_t dot = location.find(u'.');
  // Everything from the first "." onward is kept: a Location "Old.dbo.Policy" with catalogue "New"
  // becomes "New.dbo.Policy", and a Location without "." becomes the catalogue alone.
  PutProperty(table, u"Location", Variant(catalogue + (dot == BStr::npos ? BStr() : location.substr(dot))));
  return true;
}

void SelectFieldText(const dom::ElementPtr& box) {
  if (!box) RaiseError(91);
  box->Select();
}

bool CheckNumericCodeField(ToolkitState& state, const dom::ElementPtr& box) {
  if (!box) RaiseError(91);
  BStr value = box->Value();
  BStr message, title;
  uiutility::VariantBool status = uiutility::kVariantFalse;
  // Unlike the element checks of field_checks, this procedure does not release the caller's box
  // pointer.
  HRESULT hr = SharedFormatting(state).CheckIsNumericCode(value, message, title, status);
  if (Failed(hr)) ThrowHr(hr);
  box->SetValue(value);
  bool ok = status != uiutility::kVariantFalse;
  if (!ok) ui::MessageBox(ui::GetActiveWindow(), message, title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return ok;
}

void FindVehicleModelSpec(const BStr& modelKey, BStr& sumInsured, BStr& spec1, BStr& spec2, BStr& spec3) {
  if (modelKey.empty()) return;
  BStr answer;
  CallClientProxy(u"Cavrel.Find.FindVehicleModelSpec", modelKey, answer);
  if (answer.empty()) return;
  std::vector<BStr> items = modStdFunc::Split(answer, modStdFunc::FieldSeparator());
  // At least four parts are needed; with fewer, error 9 is raised and all four output arguments
  // stay unchanged.
  if (items.size() < 4) RaiseError(9, {}, u"FindVehicleModelSpec");
  // Only the sum insured is reformatted, to two decimals; the three details are copied as sent.
  sumInsured = vb::FormatNumber(Variant(items[0]), 2);
  spec1 = items[1];
  spec2 = items[2];
  spec3 = items[3];
}

bool FillSelectWithDetails(dom::ElementPtr& list, const std::vector<BStr>& rows, std::int32_t valueIndex,
                           std::int32_t textIndex, bool clearFirst, bool noneFirst) {
  if (!list) return false;
  if (clearFirst) list->SetInnerHTML(u"");
  dom::DocumentPtr doc = list->RequireDocument();
  auto add = [&](const BStr& value, const BStr& text) {
    dom::ElementPtr option = doc->CreateElement(u"OPTION");
    list->AddOption(option);
    option->SetText(text);
    option->SetValue(value);
  };
  if (noneFirst) add(BStr(), u"[None]");
  for (const BStr& row : rows) {
    // When either index is -1, the rows are plain and each whole row serves as both value and
    // text.
    if (valueIndex == -1 || textIndex == -1) {
      add(row, row);
      continue;
    }
    std::vector<BStr> parts = modStdFunc::Split(row, modStdFunc::FieldSeparator());
    auto part = [&](std::int32_t i) -> const BStr& {
      if (i < 0 || i >= static_cast<std::int32_t>(parts.size())) RaiseError(9, {}, u"FillSelectWithDetails");
      return parts[i];
    };
    // Parts 2 to 4 are needed whatever the indices: a row of "K", "Name", "a", "b" and "c" with
    // indices 0 and 1 gives the value "K" and the text "Name   [ a b - c ]".
    add(part(valueIndex),
        part(textIndex) + u"   [ " + part(2) + u" " + part(3) + u" - " + part(4) + u" ]");
  }
  // The caller's list pointer is emptied only on this normal return.
  list.reset();
  return true;
}

}  // namespace pelmar::toolkit::modStdUI

namespace pelmar::toolkit::modStdFunc {

BStr AddTwoAmounts(const BStr& a, const BStr& b) {
  if (a.empty() || b.empty()) return BStr();
  // Both texts are converted to currency, so a text that is no number raises a type mismatch:
  // "1,000.50" and "2" give "1,002.50".
  Currency sum = vb::CCur(Variant(a)) + vb::CCur(Variant(b));
  return vb::FormatNumber(Variant(sum), 2);
}

BStr GetInsuredTypeCode(bool personal, bool company) {
  // When both flags are set, personal wins and the code is "P".
  if (personal) return u"P";
  if (company) return u"C";
  return BStr();
}

}  // namespace pelmar::toolkit::modStdFunc

namespace pelmar::toolkit::modIntermediate {

BStr GetScopeDescription(ToolkitState& state, std::int32_t parameterCode, const std::vector<BStr>& scopes) {
  // Only code 1001 is looked up, and the parameter's value is the code searched for in the scope
  // list.
  if (parameterCode != 1001) return BStr();
  return modStdUI::GetDescriptionByCode(modStdUI::GetSysParameterValue(state, 1001), scopes);
}

}  // namespace pelmar::toolkit::modIntermediate
