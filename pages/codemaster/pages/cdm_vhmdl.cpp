// The vehicle-model page.
#include "pages/codemaster/pages/cdm_vhmdl.h"

#include "pages/codemaster/mod_code_master.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::codemaster {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// The browse answers with one string of records; it is split on the record separator before the
// options are filled, so an empty answer gives no records to add.
void Fill(dom::ElementPtr list, const BStr& records) {
  toolkit::modStdUI::FillSelectOptions(list, Split(records, RecordSeparator()), 0, 1, true, Variant(), false);
}

// Takes out every option of a select box, so a list that depends on another choice keeps none of
// the options left from the earlier choice.
void RemoveOptions(const dom::ElementPtr& list) {
  for (const dom::ElementPtr& option : list->Options()) list->RemoveChild(option);
}

// The five select boxes of the page, blanked after the set-up fills them so that none opens with
// an entry already chosen; the PIAM model list is among them although the set-up never fills it.
constexpr std::u16string_view kLists[] = {u"cboVehMake", u"cboVehBody", u"cboVehUOM", u"cboPIAMMake", u"cboPIAMModel"};

}  // namespace

void CDMVhMdl::Attach(const dom::WindowPtr& window) {
  CodeTablePage::Attach(window);
  auto doc = GetDocument();
  // Enter in the description box with some non-blank text runs Select, the search by description;
  // blank text does nothing, and returning true lets the key through.
  doc->Bind(u"txtDescription_onkeypress", [this](dom::Event& e) {
    if (e.keyCode == 13 && !vb::Trim(El(u"txtDescription")->Value()).empty()) Select();
    return true;
  });
  // A model list the page cannot take (a row without its name) is reported, not let loose.
  doc->Bind(u"cboPIAMMake_onchange", [this] { Trapped([this] { cboPIAMMake_onchange(); }); });
}

void CDMVhMdl::SetUpFields() {
  El(u"txtCapacity")->AddBehavior(u"Behaviors/EntryCur.htc");
  El(u"txtSeating")->AddBehavior(u"Behaviors/EntryNumber.htc");
  El(u"txtEstimatedValue")->AddBehavior(u"Behaviors/EntryCur.htc");
  El(u"cboVehMake")->SetStyle(u"text-transform", u"uppercase");
  const std::pair<std::u16string_view, std::u16string_view> lists[] = {{u"VehicleMake", u"cboVehMake"},
                                                                        {u"VehicleBody", u"cboVehBody"},
                                                                        {u"VehicleUOM", u"cboVehUOM"},
                                                                        {u"PIAMVehicleMake", u"cboPIAMMake"}};
  // A list is filled only when its browse is answered 0; on any other answer it stays as the page
  // already had it.
  for (auto [table, id] : lists) {
    BStr records;
    if (modCodeMaster::BrowseTable(table, u"", records, false, false) == 0) Fill(El(id), records);
  }
  for (auto id : kLists) El(id)->SetValue(u"");
  for (auto id : {u"lnkGo", u"lnkSelect"}) El(id)->SetStyle(u"cursor", u"hand");
  El(u"txtVehModelCode")->SetMaxLength(32);
  El(u"txtDescription")->SetMaxLength(127);
  // Every box and link gets tab index 1, so the tab order follows their order in the document.
  for (auto id : {u"txtVehModelCode", u"lnkGo", u"txtDescription", u"lnkSelect", u"cboVehMake", u"txtCapacity",
                  u"cboVehBody", u"cboVehUOM", u"txtSeating", u"txtEstimatedValue", u"chkLoading", u"cboPIAMMake",
                  u"chkExcess", u"cboPIAMModel"})
    El(id)->SetTabIndex(1);
  El(u"chkExcess")->SetChecked(false);
  El(u"chkLoading")->SetChecked(false);
}

// The chosen PIAM make is sent to the model browse; an empty answer empties the model list instead
// of filling it, and either way the model box ends with nothing chosen.
void CDMVhMdl::cboPIAMMake_onchange() {
  BStr models;
  toolkit::modStdUI::CallClientProxy(BStr(kPiamModelBrowse), El(u"cboPIAMMake")->Value(), models);
  dom::ElementPtr list = El(u"cboPIAMModel");
  if (!models.empty())
    Fill(list, models);
  else
    RemoveOptions(list);
  El(u"cboPIAMModel")->SetValue(u"");
}

// Field 0, the time stamp, is taken by Display; fields 1 to 11 land here in the order ScreenFields
// returns them.
void CDMVhMdl::ShowFields(const std::vector<BStr>& fields) {
  El(u"txtDescription")->SetValue(Field(fields, 1));
  El(u"cboVehMake")->SetValue(Field(fields, 2));
  El(u"cboVehBody")->SetValue(Field(fields, 3));
  El(u"txtCapacity")->SetValue(Field(fields, 4));
  El(u"cboVehUOM")->SetValue(Field(fields, 5));
  El(u"txtSeating")->SetValue(Field(fields, 6));
  // The estimated value goes through CDbl and is shown with two decimals, so a stored 1500 shows
  // with .00; a text that is no number raises here.
  El(u"txtEstimatedValue")->SetValue(vb::FormatNumber(Variant(vb::CDbl(Variant(Field(fields, 7)))), 2));
  El(u"chkLoading")->SetChecked(Field(fields, 8) == u"1");
  El(u"chkExcess")->SetChecked(Field(fields, 9) == u"1");
  El(u"cboPIAMMake")->SetValue(Field(fields, 10));
  // The model list has to be refilled for the make before the model is set, because the refill
  // blanks the model box and the stored model must match one of the new options.
  cboPIAMMake_onchange();
  El(u"cboPIAMModel")->SetValue(Field(fields, 11));
}

// The order must match ShowFields, since ChangeCheck compares the record these fields build
// against the one read; text boxes are trimmed, lists are not, and the check boxes give "1" or "0"
// as ShowFields reads them.
std::vector<BStr> CDMVhMdl::ScreenFields() const {
  auto text = [this](std::u16string_view id) { return vb::Trim(El(id)->Value()); };
  return {text(u"txtDescription"),
          El(u"cboVehMake")->Value(),
          El(u"cboVehBody")->Value(),
          text(u"txtCapacity"),
          El(u"cboVehUOM")->Value(),
          text(u"txtSeating"),
          text(u"txtEstimatedValue"),
          El(u"chkLoading")->Checked() ? u"1" : u"0",
          El(u"chkExcess")->Checked() ? u"1" : u"0",
          El(u"cboPIAMMake")->Value(),
          El(u"cboPIAMModel")->Value()};
}

// Description, capacity, seats and estimated value must hold non-blank text, and make, body and
// unit must be chosen; the flags and the PIAM make and model are optional.
bool CDMVhMdl::FieldsComplete() const {
  for (auto id : {u"txtDescription", u"txtCapacity", u"txtSeating", u"txtEstimatedValue"})
    if (vb::Trim(El(id)->Value()).empty()) return false;
  for (auto id : {u"cboVehMake", u"cboVehBody", u"cboVehUOM"})
    if (El(id)->Value().empty()) return false;
  return true;
}

// Capacity is checked before seats and only the first failure is reported: a capacity of "0" shows
// 1210008 with "Vehicle Capacity", puts "1.00" in the box and selects it, and the seats are not
// looked at until capacity passes.
bool CDMVhMdl::NumberCheck() {
  const std::pair<std::u16string_view, std::u16string_view> checks[] = {{u"txtCapacity", u"Vehicle Capacity"},
                                                                         {u"txtSeating", u"Seating Capacity"}};
  for (auto [id, name] : checks) {
    dom::ElementPtr box = El(id);
    if (vb::CDbl(Variant(box->Value())) > 0) continue;
    modCodeMaster::AskMessage(1210008, u"Invalid entry", name);
    box->SetValue(id == u"txtCapacity" ? u"1.00" : u"1");
    box->Select();
    box->Focus();
    return false;
  }
  return true;
}

// The PIAM model list loses its options, not only its choice, because they belong to the make
// being cleared; focus returns to the code box for the next code.
void CDMVhMdl::ClearFields() {
  for (auto id : {u"txtDescription", u"txtCapacity", u"txtSeating", u"txtEstimatedValue"}) El(id)->SetValue(u"");
  for (auto id : {u"cboVehMake", u"cboVehBody", u"cboVehUOM", u"cboPIAMMake"}) El(id)->SetValue(u"");
  El(u"chkLoading")->SetChecked(false);
  El(u"chkExcess")->SetChecked(false);
  RemoveOptions(El(u"cboPIAMModel"));
  El(u"cboPIAMModel")->SetValue(u"");
  El(u"txtVehModelCode")->Focus();
}

// Unlike the base Select, the search needs a keyword from the description and passes no motor
// flag.
void CDMVhMdl::Select() {
  Trapped([this] {
    BStr keyword = vb::Trim(El(u"txtDescription")->Value());
    if (keyword.empty()) {
      ui::MessageBox(ui::GetActiveWindow(), u"Please refine your search by entering keyword(s) in Description!",
                     u"Select", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return;
    }
    SetStatus(u"Browsing for records...");
    BStr list;
    std::int32_t status = modCodeMaster::BrowseTable(table_, keyword, list, true, false);
    SetStatus(u"Done");
    // Status 1 returns focus to the description so the keyword can be refined.
    if (status == 1) {
      dom::ElementPtr box = El(u"txtDescription");
      box->Select();
      box->Focus();
      return;
    }
    // A list without a record separator holds exactly one record, which is read at once; none or
    // several go to the search dialog.
    if (!list.empty() && list.find(RecordSeparator()) == BStr::npos) {
      BStr code = Field(Split(list, FieldSeparator()), 0);
      El(u"txtVehModelCode")->SetValue(code);
      Read(code);
      return;
    }
    SearchDialog(list);
  });
}

}  // namespace pelmar::codemaster
