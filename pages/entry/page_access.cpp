/*
 * Looks up page elements by id and reads or writes their value, checked state, chosen option text
 * and visibility. Every accessor goes through El, so a null page or an absent element raises 424
 * before anything is read or written. The same file splits a record into fields, formats dates and
 * times through the vb helpers, and wraps the toolkit's enable, disable and read-only procedures
 * so that each one receives its own copy of the element reference.
 */
#include "pages/entry/page_access.h"

#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote::page {

dom::ElementPtr El(const dom::DocumentPtr& page, BStrView id) {
  // A null page raises 424 with no message. An absent element adds its id to the message, so the
  // caller learns which element is missing.
  if (!page) RaiseError(424);
  auto element = page->GetElementById(id);
  if (!element) RaiseError(424, u"Object required: '" + BStr(id) + u"'");
  return element;
}

BStr Value(const dom::DocumentPtr& page, BStrView id) { return El(page, id)->Value(); }
void SetValue(const dom::DocumentPtr& page, BStrView id, BStrView value) { El(page, id)->SetValue(value); }
bool Checked(const dom::DocumentPtr& page, BStrView id) { return El(page, id)->Checked(); }
void SetChecked(const dom::DocumentPtr& page, BStrView id, bool checked) { El(page, id)->SetChecked(checked); }

BStr SelectedText(const dom::DocumentPtr& page, BStrView id) {
  auto list = El(page, id);
  int index = list->SelectedIndex();
  auto options = list->Options();
  // SelectedIndex is -1 when no option is chosen. That value, or an index at or past the option
  // count, raises 5 instead of indexing outside the options.
  if (index < 0 || index >= static_cast<int>(options.size())) RaiseError(5);
  return options[static_cast<std::size_t>(index)]->InnerText();
}

void SetVisibility(const dom::DocumentPtr& page, BStrView id, bool visible) {
  El(page, id)->SetStyle(u"visibility", visible ? u"visible" : u"hidden");
}

BStr FieldOf(const BStr& record, std::size_t index) {
  // Splitting a three-field record gives indexes 0 to 2, so index 3 raises 9.
  std::vector<BStr> fields = toolkit::modStdFunc::Split(record, toolkit::modStdFunc::FieldSeparator());
  if (index >= fields.size()) RaiseError(9);
  return fields[index];
}

BStr FormatDate(const Variant& date) {
  // Only an empty string returns early. Any other value, including a non-string empty Variant,
  // goes through CDate and may raise there.
  if (date.IsString() && date.ToBStr().empty()) return BStr();
  return vb::Format(Variant::Date(vb::CDate(date)), u"dd-mmm-yyyy");
}

BStr FormatTime(const Variant& time) {
  if (time.IsString() && time.ToBStr().empty()) return BStr();
  return vb::Format(Variant::Date(vb::CDate(time)), u"hh:nn:ss AM/PM");
}

namespace {

// The toolkit's element procedures release the reference they are given: pass them a copy.
template <class Procedure>
void OnElement(const dom::DocumentPtr& page, BStrView id, Procedure procedure) {
  auto element = El(page, id);
  procedure(element);
}

}  // namespace

void EnableField(const dom::DocumentPtr& page, BStrView id) {
  OnElement(page, id, [](dom::ElementPtr& e) { toolkit::modStdUI::EnableField(e); });
}
void DisableField(const dom::DocumentPtr& page, BStrView id) {
  OnElement(page, id, [](dom::ElementPtr& e) { toolkit::modStdUI::DisableField(e); });
}
void SetFieldReadOnly(const dom::DocumentPtr& page, BStrView id) {
  OnElement(page, id, [](dom::ElementPtr& e) { toolkit::modStdUI::SetFieldReadOnly(e); });
}
void EnableFieldKeepTabIndex(const dom::DocumentPtr& page, BStrView id) {
  OnElement(page, id, [](dom::ElementPtr& e) { toolkit::modStdUI::EnableFieldKeepTabIndex(e); });
}
void DisableFieldKeepTabIndex(const dom::DocumentPtr& page, BStrView id) {
  OnElement(page, id, [](dom::ElementPtr& e) { toolkit::modStdUI::DisableFieldKeepTabIndex(e); });
}

}  // namespace pelmar::covernote::page
