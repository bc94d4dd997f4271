// CNAAVeh, the amendment's Vehicle tab: the page built from the state's lists, the transaction
// type's layout, the named persons as display rows, and every box locked but the year of make.
#include "client/uiutility/find.h"
#include "client/uiutility/validation.h"
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/amendment/pages/tab_pages.h"
#include "pages/amendment/pages/tab_parts.h"
#include "pages/entry/entry_handlers.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::amendment {

namespace page = covernote::page;
namespace ui_ = toolkit::modStdUI;
namespace cn = covernote::modCoverNote;
using tabparts::Bind;
using tabparts::BindVoid;

namespace {

// Window features for the model search dialog opened by cmdSelectModel_onclick: a centred 480 by
// 300 pixel box with no status bar, help or resizing.
constexpr char16_t kSearchFeatures[] =
    u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';";

// One fixed list entry: the option's value and the text shown for it.
struct Option {
  const char16_t* value;
  const char16_t* text;
};

// FillSelectOptions is given field indexes 0 and 1, which is the value and text layout that
// FillFixed builds for its records.
void FillRecords(const dom::DocumentPtr& doc, BStrView id, const std::vector<BStr>& records) {
  dom::ElementPtr list = page::El(doc, id);
  ui_::FillSelectOptions(list, records, 0, 1, true, Variant(), false);
}

// Each value and text is joined by the U+FFFE character, the same separator txtModel_onblur splits
// its reply on. Fixed lists therefore go through FillRecords exactly as the lists held in the
// state do.
void FillFixed(const dom::DocumentPtr& doc, BStrView id, std::initializer_list<Option> options) {
  std::vector<BStr> records;
  for (const Option& o : options) records.push_back(BStr(o.value) + u"\uFFFE" + o.text);
  FillRecords(doc, id, records);
}

// The factor change dropping entered amounts.
void DropEnteredAmounts(AmendmentEntryState& s) {
  // The UOM combo's change and any keypress in the capacity box run this. Unlike
  // VehicleMake_OnChange, which sets KeepBasicPremium true, it clears that flag along with the
  // other three Keep flags.
  s.KeepTariffPremium = s.KeepLoading = s.KeepExcess = false;
  s.PremiumFactorsChanged = true;
  s.KeepBasicPremium = false;
}

// A dialog answer split at ";" when its item 0 reads as True; else nothing.
std::vector<BStr> ChosenRow(const Variant& reply) {
  // An empty or null reply, or one whose first item does not convert to true, yields an empty
  // vector, and callers take that as no choice. For example, "True;A;B" gives {"True","A","B"},
  // while "False;A" gives {}.
  BStr text = reply.IsEmpty() || reply.IsNull() ? BStr() : reply.ToDisplayText();
  if (text.empty()) return {};
  std::vector<BStr> items = toolkit::modStdFunc::Split(text, u";");
  if (items.empty() || !vb::CBool(Variant(items[0]))) return {};
  return items;
}

// An index past the end gives an empty string instead of failing, so a short reply leaves the
// field it fills empty.
BStr Item(const std::vector<BStr>& items, std::size_t i) { return i < items.size() ? items[i] : BStr(); }

std::int32_t KeyCode(dom::Event& e) { return e.keyCode; }

}  // namespace

void CNAAVeh::Attach(const dom::WindowPtr& window) {
  AmendmentTabPage::Attach(window);
  dom::DocumentPtr doc = GetDocument();
  BindVoid(doc, u"cboVehicleMakeCode_onchange", [this] { VehicleMake_OnChange(); });
  BindVoid(doc, u"cboVehicleUOMCode_onblur", [this] { cboVehicleUOMCode_onblur(); });
  BindVoid(doc, u"cboVehicleUOMCode_onchange", [this] { DropEnteredAmounts(Component().State); });
  Bind(doc, u"cmdSelectModel_onclick", [this](dom::Event&) { return cmdSelectModel_onclick(); });
  // Enter (key code 13) on the model button runs the same search as a click.
  Bind(doc, u"cmdSelectModel_onkeypress", [this](dom::Event& e) {
    if (KeyCode(e) == 13) cmdSelectModel_onclick();
    return false;
  });
  Bind(doc, u"txtModel_onkeypress", [this](dom::Event& e) {
    // Enter in the model box starts a search only when the trimmed text is not blank. This handler
    // returns true, while the button and link handlers return false.
    if (KeyCode(e) == 13 && !vb::Trim(page::Value(GetDocument(), u"txtModel")).empty()) cmdSelectModel_onclick();
    return true;
  });
  BindVoid(doc, u"txtModel_onblur", [this] { txtModel_onblur(); });
  Bind(doc, u"cmdSelectBody_onkeypress", [this](dom::Event& e) {
    // No member handler is bound to the body button's click here. Enter is forwarded as a real
    // Click, so whatever click handling the page has for cmdSelectBody runs.
    if (KeyCode(e) == 13) page::El(GetDocument(), u"cmdSelectBody")->Click();
    return false;
  });
  Bind(doc, u"txtBody_onkeypress", [this](dom::Event& e) {
    if (KeyCode(e) == 13 && !vb::Trim(page::Value(GetDocument(), u"txtBody")).empty())
      page::El(GetDocument(), u"cmdSelectBody")->Click();
    return true;
  });
  BindVoid(doc, u"txtCapacity_onblur", [this] { txtCapacity_onblur(); });
  // The amounts are dropped on every keypress, before the value is checked on blur.
  BindVoid(doc, u"txtCapacity_onkeypress", [this] { DropEnteredAmounts(Component().State); });
  BindVoid(doc, u"txtSeatingCapacity_onblur", [this] { txtSeatingCapacity_onblur(); });
  BindVoid(doc, u"txtYearMade_onblur", [this] { txtYearMade_onblur(); });
  Bind(doc, u"lnkAddNPerson_onclick", [this](dom::Event&) { return lnkAddNPerson_onclick(); });
  Bind(doc, u"lnkAddNPerson_onkeypress", [this](dom::Event& e) {
    if (KeyCode(e) == 13) lnkAddNPerson_onclick();
    return false;
  });
  Bind(doc, u"lnkDeleteNPerson_onclick", [this](dom::Event&) { return lnkDeleteNPerson_onclick(); });
  Bind(doc, u"lnkDeleteNPerson_onkeypress", [this](dom::Event& e) {
    if (KeyCode(e) == 13) lnkDeleteNPerson_onclick();
    return false;
  });
  // The link id is captured by value, so each mouseover handler keeps its own id.
  for (const char16_t* link : {u"lnkAddNPerson", u"lnkDeleteNPerson"})
    doc->Bind(link, u"mouseover", [this, link] { tabparts::Cursor(GetDocument(), link); });
}

// ---- the load ----

void CNAAVeh::DHTMLPage_Load() {
  try {
    AmendmentComponent& cx = Component();
    AmendmentEntryState& s = cx.State;
    dom::DocumentPtr doc = GetDocument();
    // PageLoaded is set before anything can fail, so MarkPageUnloaded still clears LoadedPage
    // after a load that threw midway.
    PageLoaded = true;
    // Each load replaces the component's driver grid with a new one bound to this component.
    cx.DriverGrid_ = std::make_unique<toolkit::grids::Driver>(cx);
    cx.LoadedPage = doc;  // the grid reaches lnkDeleteNPerson through the page in view
    s.CurrentPage = covernote::kTabVehicle;
    toolkit::modUIFSDK::DisableCmdButton(PageWindow(), u"cmdCalculate");
    // Clearing the remembered type makes ApplyTransactionType lay out the page on every load, even
    // when the type equals the one last applied.
    AppliedTransactionType.clear();
    BuildPage();
    ApplyTransactionType();
    dom::ElementPtr command = doc->GetElementById(u"esExecuteCommand");
    auto e = cx.Elements(toolkit::grids::GridKind::Driver);
    cx.DriverGrid_->BuildHeader(command, e.headerContainer);
    cx.DriverGrid_->BuildUI(command, e.bodyContainer);
    // Saved values are restored after the lists are filled and the grid is built, so the combos
    // and the grid already exist when values are put back.
    modCNAmendAdm::RestorePageState(cx, covernote::kTabVehicle, doc);
    // Runs last, so it overrides the enabling that ApplyTransactionType does for types N, R and O.
    // Whatever the type, the listed boxes end up disabled, read-only or hidden.
    LockVehicleTab();
  } catch (const std::exception& e) {
    // Any failure is only shown. The page stays as far as it got, with PageLoaded already true.
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void CNAAVeh::BuildPage() {
  AmendmentComponent& cx = Component();
  AmendmentEntryState& s = cx.State;
  const CoverNoteAmendmentRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();
  // Maximum input lengths per box. For example, capacity and year made take 4 characters and
  // seating capacity takes 3.
  const std::pair<const char16_t*, int> lengths[] = {{u"txtCapacity", 4},       {u"txtSeatingCapacity", 3},
                                                     {u"txtYearMade", 4},       {u"txtEngineNumber", 30},
                                                     {u"txtChassisNumber", 30}, {u"txtTrChassisNo", 30},
                                                     {u"txtLogBookNumber", 20}, {u"txtNoOfClaims", 2}};
  for (const auto& [id, length] : lengths) page::El(p, id)->SetMaxLength(length);
  // These four text boxes display in upper case and get the EntrySpace behavior. The numeric,
  // currency and date boxes get their own behaviors below.
  for (auto id : {u"txtColor", u"txtEngineNumber", u"txtChassisNumber", u"txtLogBookNumber"}) {
    page::El(p, id)->SetStyle(u"textTransform", u"uppercase");
    page::El(p, id)->AddBehavior(u"Behaviors/EntrySpace.htc");
  }
  page::El(p, u"txtCapacity")->AddBehavior(u"Behaviors/EntryCur.htc");
  for (auto id : {u"txtSeatingCapacity", u"txtYearMade", u"txtNoOfClaims"})
    page::El(p, id)->AddBehavior(u"Behaviors/EntryNumber.htc");
  for (auto id : {u"txtMaintenanceFrom", u"txtMaintenanceTo"}) page::El(p, id)->AddBehavior(u"Behaviors/EntryDate.htc");
  // These three controls are hidden for every class.
  for (auto id : {u"cboSafetyFeature", u"cboLockType", u"chkGSLock"}) tabparts::Hide(p, id);
  // Outside the COMMERCIAL class, a checked Yes on hazard is first moved to No, so the hidden
  // hazard options never carry Yes. The commercial vehicle table is also hidden.
  if (r.ClassType != u"COMMERCIAL") {
    if (page::Checked(p, u"optHazardYes")) {
      page::SetChecked(p, u"optHazardNo", true);
      page::SetChecked(p, u"optHazardYes", false);
    }
    for (auto id : {u"optHazardYes", u"optHazardNo", u"lblHazard"}) tabparts::Hide(p, id);
    tabparts::Display(p, u"tblCommVeh", false);
  } else {
    // For the commercial class, the hazard controls are made visible through the visibility style
    // and the commercial table is displayed.
    for (auto id : {u"lblHazard", u"optHazardNo", u"optHazardYes"}) page::El(p, id)->SetStyle(u"visibility", u"visible");
    tabparts::Display(p, u"tblCommVeh", true);
  }
  // Each build resets the named driver count to 1.
  s.NamedDriverCount = 1;
  FillRecords(p, u"cboSecurityDevice", s.SecurityDeviceList);
  // These codes are fixed in the page and listed in display order, not code order, so 9 comes
  // last.
  FillFixed(p, u"cboLockType",
            {{u"0", u"None"}, {u"2", u"Immobiliser"}, {u"1", u"GPS"}, {u"3", u"Factory Fitted Alarm"}, {u"9", u"Others"}});
  FillFixed(p, u"cboSafetyFeature",
            {{u"99", u"None Installed"},
             {u"01", u"Driver's Side Airbags (1)"},
             {u"02", u"Driver & Passenger Airbags (2)"},
             {u"03", u"Airbags (more than 2)"},
             {u"04", u"ABS (No Airbags)"},
             {u"05", u"ABS & 1 Airbag"},
             {u"06", u"ABS & 2 Airbags"},
             {u"07", u"ABS & More than 2 Airbags"}});
  FillRecords(p, u"cboVehicleMakeCode", s.VehicleMakeList);
  // The model box is read-only. It is filled only by the model search or by the validation in
  // txtModel_onblur.
  page::SetFieldReadOnly(p, u"txtModel");
  // The units of the class, read again only when the class changed since the last read.
  if (r.ClassCode != s.VehicleListsClassCode) {
    BStr units;
    BStr classCode = r.ClassCode;
    // Any UseLocalTable value other than "1" reads the units through the client proxy. "1" reads
    // them through the shared finder, where a null result becomes empty text.
    if (cx.Toolkit().UseLocalTable != u"1") {
      ui_::CallClientProxy(u"Cavrel.Find.BrowseUOM", classCode, units);
    } else {
      NullableBStr results;
      uiutility::MotorUIFindResultConstants rc{};
      ui_::SharedFind(cx.Toolkit()).BrowseUOM(results, classCode, rc);
      units = results.value_or(BStr());
    }
    s.UOMList = toolkit::modStdFunc::Split(units, toolkit::modStdFunc::RecordSeparator());
    // Remembering the class means the next build with the same class reuses s.UOMList without a
    // call.
    s.VehicleListsClassCode = r.ClassCode;
  }
  // The unit combo is filled on every build, from either the fresh or the kept list.
  FillRecords(p, u"cboVehicleUOMCode", s.UOMList);
}

void CNAAVeh::ApplyTransactionType() {
  const BStr& type = Component().State.Record.TransactionType;
  // Only a type different from the one last applied is laid out. DHTMLPage_Load clears
  // AppliedTransactionType so that each load applies the type once.
  if (type == AppliedTransactionType) return;
  dom::DocumentPtr p = GetDocument();
  const char16_t* links[] = {u"lnkAddNPerson", u"lnkDeleteNPerson"};
  const char16_t* searches[] = {u"cmdSelectModel", u"cmdSelectBody"};
  // N, R and O enable the vehicle boxes and show both the links and the search buttons. E hides
  // both; T shows the links but hides the searches. Any other type changes nothing on the page but
  // is still recorded as applied.
  if (type == u"N" || type == u"R" || type == u"O") {
    EnableVehicleFields();
    for (auto id : links) tabparts::Display(p, id, true);
    for (auto id : searches) tabparts::Display(p, id, true);
  } else if (type == u"E") {
    for (auto id : links) tabparts::Display(p, id, false);
    for (auto id : searches) tabparts::Display(p, id, false);
  } else if (type == u"T") {
    for (auto id : links) tabparts::Display(p, id, true);
    for (auto id : searches) tabparts::Display(p, id, false);
  }
  AppliedTransactionType = type;
}

void CNAAVeh::EnableVehicleFields() {
  dom::DocumentPtr p = GetDocument();
  // The model box is left out because BuildPage keeps it read-only.
  for (auto id : {u"txtBody", u"txtCapacity", u"txtSeatingCapacity", u"txtYearMade", u"txtEngineNumber",
                  u"txtChassisNumber", u"txtLogBookNumber"})
    page::EnableField(p, id);
  // The two combos are enabled through their disabled property rather than EnableField.
  for (auto id : {u"cboVehicleMakeCode", u"cboVehicleUOMCode"}) page::El(p, id)->SetDisabled(false);
}

void CNAAVeh::LockVehicleTab() {
  dom::DocumentPtr p = GetDocument();
  // The year-of-make box appears in none of these lists. Its state is whatever
  // ApplyTransactionType and the restored page left it in.
  for (auto id : {u"cboLockType", u"cboSafetyFeature", u"cboVehicleMakeCode", u"cboVehicleUOMCode",
                  u"cboSecurityDevice", u"chkGSLock"})
    page::El(p, id)->SetDisabled(true);
  for (auto id : {u"optHazardNo", u"optHazardYes"}) page::DisableField(p, id);
  for (auto id : {u"txtGoodsDescription", u"txtMPUW", u"txtMPLW"}) page::SetFieldReadOnly(p, id);
  for (auto id : {u"optCGNo", u"optCGYes", u"optCPNo", u"optCPYes", u"optHRNo", u"optHRYes"}) page::DisableField(p, id);
  // Hiding the search buttons and links here also undoes their display by ApplyTransactionType.
  for (auto id : {u"cmdSelectBody", u"cmdSelectModel", u"lnkAddNPerson", u"lnkDeleteNPerson"}) tabparts::Hide(p, id);
  for (auto id : {u"txtBody", u"txtCapacity", u"txtChassisNumber", u"txtColor", u"txtEngineNumber", u"txtLogBookNumber",
                  u"txtModel", u"txtNoOfClaims", u"txtSeatingCapacity", u"txtTrChassisNo", u"txtMaintenanceFrom",
                  u"txtMaintenanceTo"})
    page::SetFieldReadOnly(p, id);
}

void CNAAVeh::DHTMLPage_Unload() {
  try {
    // Errors during unload are swallowed. The grid is dropped after the loaded flag and page link
    // are cleared.
    MarkPageUnloaded();
    Component().DriverGrid_.reset();
  } catch (const std::exception&) {
  }
}

void CNAAVeh::MarkPageUnloaded() {
  // Guarded by PageLoaded, so a second call for the same load does nothing.
  if (!PageLoaded) return;
  PageLoaded = false;
  AmendmentComponent& cx = Component();
  // The component's page link is cleared only while it still points at this document, so a page
  // that loaded after this one keeps its link.
  if (cx.LoadedPage.lock() == GetDocument()) cx.LoadedPage.reset();
}

// ---- make, model and body ----

void CNAAVeh::ClearModelFields() {
  dom::DocumentPtr p = GetDocument();
  for (auto id : {u"txtModel", u"txtBody", u"txtSeatingCapacity", u"cboVehicleUOMCode"}) page::SetValue(p, id, u"");
  // Capacity is reset to "0.00" rather than blank.
  page::SetValue(p, u"txtCapacity", u"0.00");
}

void CNAAVeh::VehicleMake_OnChange() {
  AmendmentEntryState& s = Component().State;
  // The record takes the new make at once. The model, body, seating and unit values belonged to
  // the old make and are cleared.
  s.Record.VehicleMakeCode = page::Value(GetDocument(), u"cboVehicleMakeCode");
  ClearModelFields();
  s.PremiumFactorsChanged = true;
  // Unlike DropEnteredAmounts, a make change keeps the basic premium while marking the factors
  // changed.
  s.KeepBasicPremium = true;
}

bool CNAAVeh::cmdSelectModel_onclick() {
  try {
    CoverNoteAmendmentRecord& r = Component().State.Record;
    dom::DocumentPtr p = GetDocument();
    constexpr char16_t kAppId[] = u"Cavrel.Find.FindVehicleModel";
    BStr models;
    // The search input is the make code and the typed model text joined by ParamSeparator. For
    // example, make "X" and model "Y" give "X", the separator, then "Y".
    std::int32_t error = ui_::CallClientProxy(
        kAppId, page::Value(p, u"cboVehicleMakeCode") + toolkit::modStdFunc::ParamSeparator() + page::Value(p, u"txtModel"),
        models);
    // A return code of 2 shows a tip asking to narrow the search, and no dialog opens.
    if (error == 2) {
      ui::MessageBox(ui::GetActiveWindow(),
                     u"Please refine your select constrains. Tips: use [Iswara 1.3] instead of [Proton].",
                     u"Select Model", ui::MB_OK | ui::MB_ICONINFORMATION);
      return false;
    }
    if (error != 0) {
      // A failed search is reported, not offered as a list to choose from.
      ui_::ShowErrorMessage(error, u"The vehicle models could not be found.", kAppId);
      return false;
    }
    // The found models are cached for the dialog, which is opened with the argument "SearchModel"
    // and whose answer ChosenRow reads.
    ui_::CacheDialogData(models);
    std::vector<BStr> chosen =
        ChosenRow(PageWindow().ShowModalDialog(u"dlgSrch.htm", Variant(BStr(u"SearchModel")), kSearchFeatures));
    if (chosen.empty()) return false;
    // Item 1 of the chosen row is the model code. GetVehicleModelDetails looks it up in the found
    // models and fills the model, capacity, unit, body and seating fields of the record.
    r.ModelCode = Item(chosen, 1);
    ui_::GetVehicleModelDetails(models, r.ModelCode, r.Model, r.Capacity, r.VehicleUOMCode, r.Body, r.SeatingCapacity);
    // The page boxes are copied from the record, and focus then moves to the body box.
    page::SetValue(p, u"txtModel", r.Model);
    page::SetValue(p, u"txtCapacity", r.Capacity);
    page::SetValue(p, u"cboVehicleUOMCode", r.VehicleUOMCode);
    page::SetValue(p, u"txtSeatingCapacity", r.SeatingCapacity);
    page::SetValue(p, u"txtBody", r.Body);
    page::El(p, u"txtBody")->Focus();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
  // Returns false in every case, whether a model was chosen, none was chosen, or an error was
  // shown.
  return false;
}

void CNAAVeh::txtModel_onblur() {
  AmendmentEntryState& s = Component().State;
  dom::DocumentPtr p = GetDocument();
  // The lookup runs only when the chosen make equals Parameter1034; with any other make, leaving
  // the box does nothing. A non-zero proxy return code also leaves the page unchanged.
  if (page::Value(p, u"cboVehicleMakeCode") != s.Parameter1034) return;
  BStr reply;
  if (ui_::CallClientProxy(u"DazoRodazaded.Validation.VehicleModel", page::Value(p, u"txtModel"), reply) != 0) return;
  std::vector<BStr> f = toolkit::modStdFunc::Split(reply, u"\uFFFE");
  // A reply short of its seven fields is no model: the page stays as it is.
  if (f.size() < 7) return;
  // Reply fields 0 to 6 are the make, the model code (kept only in the record), the model, the
  // capacity shown with 2 decimals, the unit, the body and the seating capacity.
  page::SetValue(p, u"cboVehicleMakeCode", f[0]);
  s.Record.ModelCode = f[1];
  page::SetValue(p, u"txtModel", f[2]);
  page::SetValue(p, u"txtCapacity", tabparts::Shown(f[3], 2));
  page::SetValue(p, u"cboVehicleUOMCode", f[4]);
  page::SetValue(p, u"txtBody", f[5]);
  page::SetValue(p, u"txtSeatingCapacity", f[6]);
}

// ---- the checks on leaving ----

void CNAAVeh::txtCapacity_onblur() {
  try {
    dom::DocumentPtr p = GetDocument();
    BStr value = page::Value(p, u"txtCapacity");
    // An empty box is not checked.
    if (value.empty()) return;
    BStr unit = page::Value(p, u"cboVehicleUOMCode");
    BStr answer;
    // The capacity goes to CheckCapacity as a currency value. A non-empty answer is the message to
    // show.
    Component().SharedValidation().CheckCapacity(vb::CCur(Variant(value)), answer);
    if (!answer.empty()) {
      tabparts::Exclaim(answer, u"Invalid Data");
      // A rejected value becomes "1" under unit C or "1.00" under any other unit, and is then
      // focused and selected.
      page::SetValue(p, u"txtCapacity", unit == u"C" ? u"1" : u"1.00");
      tabparts::FocusAndSelect(p, u"txtCapacity");
      return;
    }
    // An accepted value is redisplayed with 0 decimals under unit C and 2 decimals otherwise.
    page::SetValue(p, u"txtCapacity", tabparts::Shown(value, unit == u"C" ? 0 : 2));
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void CNAAVeh::cboVehicleUOMCode_onblur() {
  dom::DocumentPtr p = GetDocument();
  // Changing the unit reformats the capacity by the same C versus other rule as
  // txtCapacity_onblur, without checking the value again.
  page::SetValue(p, u"txtCapacity",
                 tabparts::Shown(page::Value(p, u"txtCapacity"), page::Value(p, u"cboVehicleUOMCode") == u"C" ? 0 : 2));
}

void CNAAVeh::txtSeatingCapacity_onblur() {
  try {
    dom::DocumentPtr p = GetDocument();
    // The trimmed text is converted to an integer for CheckSeatCapacity. A rejected value is
    // cleared and focused, not reset to a default.
    BStr value = vb::Trim(page::Value(p, u"txtSeatingCapacity"));
    if (value.empty()) return;
    BStr answer;
    Component().SharedValidation().CheckSeatCapacity(vb::CInt(Variant(value)), answer);
    if (answer.empty()) return;
    tabparts::Exclaim(answer, u"Invalid Data");
    page::SetValue(p, u"txtSeatingCapacity", u"");
    page::El(p, u"txtSeatingCapacity")->Focus();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void CNAAVeh::txtYearMade_onblur() {
  try {
    // The year check and its reaction belong to LeaveYearMade, which gets the component and this
    // document.
    cn::LeaveYearMade(Component(), GetDocument());
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

// ---- the named persons ----

bool CNAAVeh::lnkAddNPerson_onclick() {
  AmendmentComponent& cx = Component();
  // RaiseError(91) is raised when there is no driver grid, as after an unload.
  if (!cx.DriverGrid_) RaiseError(91);
  // Adds a row with all seven fields blank.
  cx.DriverGrid_->Add(u"", u"", u"", u"", u"", u"", u"");
  return false;
}

bool CNAAVeh::lnkDeleteNPerson_onclick() {
  AmendmentComponent& cx = Component();
  // The row is removed only when the user confirms.
  if (tabparts::ConfirmRowRemoval()) {
    if (!cx.DriverGrid_) RaiseError(91);
    cx.DriverGrid_->RemoveRow();
  }
  // The delete link is hidden whether or not a row was removed.
  tabparts::Hide(GetDocument(), u"lnkDeleteNPerson");
  return false;
}

}  // namespace pelmar::amendment
