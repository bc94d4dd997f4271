// The branch page.
#include "pages/codemaster/pages/cdm_brnch.h"

#include "pages/codemaster/mod_code_master.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::codemaster {

namespace {

using toolkit::modStdFunc::Split;

// The three address boxes in screen order; their count sizes every AddressBoxes held in address_
// and every loop over the boxes.
constexpr std::u16string_view kAddressIds[] = {u"txtAddress", u"txtAddress2", u"txtAddress3"};

}  // namespace

void CDMBrnch::Attach(const dom::WindowPtr& window) {
  CodeTablePage::Attach(window);
  GetDocument()->Bind(u"txtPostalCode_onblur", [this] { txtPostalCode_onblur(); });
}

// The state list is read once before set-up so postal-code lookups can name the state; when the
// browse fails, states_ keeps what it held, empty on a fresh page.
void CDMBrnch::BeforeSetUp() {
  BStr list;
  if (modCodeMaster::BrowseTable(u"State", u"", list, true, false) == 0)
    states_ = Split(list, toolkit::modStdFunc::RecordSeparator());
}

void CDMBrnch::SetUpFields() {
  for (auto id : {u"lnkGo", u"lnkSelect"}) El(id)->SetStyle(u"cursor", u"hand");
  El(u"txtBranchCode")->SetMaxLength(32);
  El(u"txtPostalCode")->SetMaxLength(32);
  for (auto id : {u"txtDescription", u"txtPhone", u"txtFax", u"txtGLPrefix"}) El(id)->SetMaxLength(127);
  El(u"lblCity")->SetStyle(u"font-weight", u"normal");
  for (auto id : {u"txtBranchCode", u"lnkGo", u"lnkSelect", u"txtDescription", u"txtAddress", u"txtAddress2",
                  u"txtAddress3", u"txtPostalCode", u"txtPhone", u"txtFax", u"txtGLPrefix"})
    El(id)->SetTabIndex(1);
}

// Leaving the postal-code box refreshes the town label; a lookup failure is shown as an error
// message and does not reach the page.
void CDMBrnch::txtPostalCode_onblur() {
  try {
    ShowTownAndState(vb::Trim(El(u"txtPostalCode")->Value()));
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void CDMBrnch::ShowTownAndState(const BStr& postalCode) {
  if (vb::Trim(postalCode).empty()) return;
  BStr town, stateCode;
  toolkit::modStdUI::GetCityAndState(postalCode, town, stateCode);
  BStr state = toolkit::modStdUI::GetDescriptionByCode(stateCode, states_);
  // Town and state are joined and upper-cased, e.g. town "x" and state "y" give "X, Y"; only when
  // both come back empty does the label fall back to "-".
  El(u"lblCity")->SetInnerText(town.empty() && state.empty() ? BStr(u"-") : vb::UCase(town + u", " + state));
}

void CDMBrnch::ShowFields(const std::vector<BStr>& fields) {
  El(u"txtDescription")->SetValue(Field(fields, 1));
  // Rebuilding address_ from the stored address keeps the lines as read, so ScreenFields can write
  // back an unchanged box exactly as it came.
  address_ = toolkit::AddressBoxes(Field(fields, 2), std::size(kAddressIds));
  for (std::size_t i = 0; i < std::size(kAddressIds); ++i) El(kAddressIds[i])->SetValue(address_.Shown()[i]);
  El(u"txtPostalCode")->SetValue(Field(fields, 3));
  El(u"txtPhone")->SetValue(Field(fields, 4));
  El(u"txtFax")->SetValue(Field(fields, 5));
  El(u"txtGLPrefix")->SetValue(Field(fields, 6));
  // A branch without a postal code has no town to show; the label keeps none of the last one's.
  if (vb::Trim(fields[3]).empty())
    El(u"lblCity")->SetInnerText(u"-");
  else
    ShowTownAndState(fields[3]);
}

std::vector<BStr> CDMBrnch::ScreenFields() const {
  std::vector<BStr> boxes;
  for (auto id : kAddressIds) boxes.push_back(El(id)->Value());
  // Each box is compared with what was shown: an unchanged box gives its stored lines, an edited
  // one its own text, each line trimmed and a blank one left out.
  BStr address = address_.WriteBack(boxes, toolkit::TrimmedAddressLine);
  return {vb::Trim(El(u"txtDescription")->Value()), address, vb::Trim(El(u"txtPostalCode")->Value()),
          vb::Trim(El(u"txtPhone")->Value()), vb::Trim(El(u"txtFax")->Value()), vb::Trim(El(u"txtGLPrefix")->Value())};
}

// Only the first address box is required; the second and third may stay blank.
bool CDMBrnch::FieldsComplete() const {
  for (auto id : {u"txtDescription", u"txtAddress", u"txtPostalCode", u"txtPhone", u"txtFax", u"txtGLPrefix"})
    if (vb::Trim(El(id)->Value()).empty()) return false;
  return true;
}

void CDMBrnch::ClearFields() {
  for (auto id : {u"txtDescription", u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtPostalCode", u"txtPhone",
                  u"txtFax", u"txtGLPrefix"})
    El(id)->SetValue(u"");
  // A fresh empty AddressBoxes discards the last branch's stored lines, so the next address is
  // built only from what is typed.
  address_ = toolkit::AddressBoxes(std::size(kAddressIds));
  El(u"lblCity")->SetInnerText(u"-");
  El(u"txtBranchCode")->Focus();
}

}  // namespace pelmar::codemaster
