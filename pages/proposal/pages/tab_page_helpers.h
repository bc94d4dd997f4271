#pragma once
// What the proposal's tab pages share in their code: element access, boxes, the search dialog's
// answer and the guarded handlers.
#include <exception>
#include <vector>

#include "pages/entry/page_access.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal::tabpage {

namespace page = covernote::page;

inline constexpr char16_t kMandatory[] = u"clsMandatoryLabel";
inline constexpr char16_t kPlain[] = u"clsLabel";
inline constexpr char16_t kRemoveRowQuestion[] = u"This action will remove the highlighted row.\r\nDo you wish to proceed?";

inline std::int32_t Box(const BStr& text, const BStr& title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}
inline void InvalidData(const BStr& text) { Box(text, u"Invalid Data", ui::MB_OK | ui::MB_ICONEXCLAMATION); }
inline bool ConfirmRowRemoval() {
  return Box(kRemoveRowQuestion, u"Remove row", ui::MB_YESNO | ui::MB_ICONEXCLAMATION) == ui::IDYES;
}
inline void LabelClass(const dom::DocumentPtr& p, BStrView id, bool mandatory) {
  page::El(p, id)->SetClassName(mandatory ? kMandatory : kPlain);
}
inline void FocusAndSelect(const dom::DocumentPtr& p, BStrView id) {
  dom::ElementPtr box = page::El(p, id);
  box->Focus();
  box->Select();
}
inline void Visibility(const dom::DocumentPtr& p, BStrView id, const char16_t* value) {
  page::El(p, id)->SetStyle(u"visibility", value);
}
// The items of a search dialog's answer when item 0 reads as true; none otherwise.
inline std::vector<BStr> ChosenRow(const Variant& answer) {
  BStr text = answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToBStr();
  if (text.empty()) return {};
  std::vector<BStr> items = toolkit::modStdFunc::Split(text, u";");
  if (items.empty()) return {};
  bool chosen = false;
  try {
    chosen = vb::CBool(Variant(items[0]));
  } catch (const ComError&) {
    chosen = false;  // an item 0 that is no truth value chooses nothing
  }
  return chosen ? items : std::vector<BStr>{};
}
inline BStr ItemOf(const std::vector<BStr>& items, std::size_t i) { return i < items.size() ? items[i] : BStr(); }
// An amount with the decimals and grouping; a value that is no number raises 13.
inline BStr Amount(const BStr& value, int decimals) { return vb::FormatNumber(Variant(value), decimals); }
// Runs a handler's body; an error is shown and the handler gives false.
template <class F>
bool Guarded(F&& body) {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

}  // namespace pelmar::proposal::tabpage
