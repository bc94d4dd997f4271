/*
 * The vehicle tab of the cover-note screen. It fills and locks the vehicle fields from the entry
 * state, runs the model and body searches, and keeps the named-person grid and the premium edit
 * flags in step with what the user keys. Load needs its steps in order. When the tab is not handed
 * back to the cover tab, Load registers the page, creates a new Driver grid for this visit, fills
 * the lists in SetUpPage, applies the transaction-type rules, builds the grid, restores the stored
 * values and then overwrites them for trailer and trade-plate classes. Unload drops the grid. The
 * key and change handlers reset the user's tariff, loading and excess edits and set the factor
 * flags, so the premium is worked out again.
 */
#include "pages/covernote/pages/cov_veh.h"

#include "client/uiutility/find.h"
#include "pages/entry/entry_handlers.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/pages/tab_page_parts.h"
#include "pages/entry/tab_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/covernote/vehicle_models.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote {

namespace {

using page::El;
using page::SetValue;
using page::Value;
namespace ui_ = toolkit::modStdUI;
namespace sdk = toolkit::modUIFSDK;
namespace grids = toolkit::grids;

// Window features handed to ShowModalDialog for the model search dialog.
constexpr char16_t kSearchFeatures[] =
    u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';";

// The vehicle fields the transaction-type rules open and close.
constexpr const char16_t* kUnlockedFields[] = {u"txtModel",           u"txtBody",         u"txtCapacity",
                                               u"txtSeatingCapacity", u"txtYearMade",     u"txtEngineNumber",
                                               u"txtChassisNumber",   u"txtLogBookNumber"};
// Locked fields are the unlocked list plus txtTrChassisNo and txtVehColor, so the "F" type also
// freezes the trailer chassis and colour, which no rule here opens again.
constexpr const char16_t* kLockedFields[] = {u"txtModel",         u"txtBody",          u"txtCapacity",
                                             u"txtSeatingCapacity", u"txtYearMade",    u"txtEngineNumber",
                                             u"txtChassisNumber", u"txtTrChassisNo",   u"txtLogBookNumber",
                                             u"txtVehColor"};

// Sets the CSS display property: "" goes back to the stylesheet's display, and "none" takes the
// element out of the layout. Visibility below hides the element but keeps its space.
void Display(const dom::DocumentPtr& p, BStrView id, bool shown) {
  tabparts::SetStyle(p, id, u"display", shown ? u"" : u"none");
}
void Visibility(const dom::DocumentPtr& p, BStrView id, BStrView value) { tabparts::SetStyle(p, id, u"visibility", value); }

// Used after a value is rejected, so the user can type over the whole bad text at once.
void FocusAndSelect(const dom::DocumentPtr& p, BStrView id) {
  auto e = El(p, id);
  e->Focus();
  e->Select();
}

// Key code 13 is Enter; the keypress bindings treat it like a click on the matching button or
// link.
bool Key13(dom::Event& e) { return e.keyCode == 13; }

// A dialog answer: "" or "False…" chooses nothing; item 0 that is no truth value raises 13.
std::vector<BStr> ChosenRow(const Variant& answer) {
  BStr text = answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToBStr();
  if (text.empty()) return {};
  // For example, "True;MD01;…" gives {"True","MD01",…} and the caller takes item 1 as the model
  // code. "False;…" gives an empty vector, which the caller reads as no choice.
  std::vector<BStr> items = toolkit::modStdFunc::Split(text, u";");
  if (items.empty() || !vb::CBool(Variant(items[0]))) return {};
  return items;
}

BStr ItemOf(const std::vector<BStr>& items, std::size_t i) { return tabs::Item(items, i); }

}  // namespace

// Raises error 91 when the page has no base window, so callers always get a usable reference and
// never test for null.
dom::Window& COVVeh::PageWindow() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

// The base Attach runs first, so GetDocument is ready for the bindings. A keypress handler
// returning false stops the key's default action, and one returning true lets the typed character
// through.
void COVVeh::Attach(const dom::WindowPtr& window) {
  CoverNoteTabPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"cboVehicleMakeCode_onchange", [this] { VehicleMake_OnChange(); });
  doc->Bind(u"cmdSelectModel_onclick", [this] { return cmdSelectModel_onclick(); });
  doc->Bind(u"cmdSelectModel_onkeypress", [this](dom::Event& e) {
    if (Key13(e)) cmdSelectModel_onclick();
    return false;
  });
  doc->Bind(u"txtModel_onkeypress", [this](dom::Event& e) {
    // Enter in the model text starts the search only when the text is not blank. Other keys type
    // as usual.
    if (Key13(e) && !vb::Trim(Value(GetDocument(), u"txtModel")).empty()) cmdSelectModel_onclick();
    return true;
  });
  doc->Bind(u"txtModel_onblur", [this] { txtModel_onblur(); });
  doc->Bind(u"cmdSelectBody_onclick", [this] { return cmdSelectBody_onclick(); });
  doc->Bind(u"cmdSelectBody_onkeypress", [this](dom::Event& e) {
    if (Key13(e)) cmdSelectBody_onclick();
    return false;
  });
  doc->Bind(u"txtBody_onkeypress", [this](dom::Event& e) {
    if (Key13(e) && !vb::Trim(Value(GetDocument(), u"txtBody")).empty()) cmdSelectBody_onclick();
    return true;
  });
  doc->Bind(u"cboVehicleUOMCode_onchange", [this] { cboVehicleUOMCode_onchange(); });
  doc->Bind(u"cboVehicleUOMCode_onblur", [this] { cboVehicleUOMCode_onblur(); });
  doc->Bind(u"cboSecurityDevice_onchange", [this] { cboSecurityDevice_onchange(); });
  doc->Bind(u"lnkAddNPerson_onclick", [this] { return lnkAddNPerson_onclick(); });
  doc->Bind(u"lnkAddNPerson_onkeypress", [this](dom::Event& e) {
    if (Key13(e)) lnkAddNPerson_onclick();
    return false;
  });
  doc->Bind(u"lnkDeleteNPerson_onclick", [this] { return lnkDeleteNPerson_onclick(); });
  doc->Bind(u"lnkDeleteNPerson_onkeypress", [this](dom::Event& e) {
    if (Key13(e)) lnkDeleteNPerson_onclick();
    // Only this keyboard path reads the driver count back after a delete, and only while a grid
    // exists.
    if (State().DriverGrid) State().NamedDriverCount = State().DriverGrid->GetNoOfDrivers();
    return false;
  });
  // The ids are string literals with static storage, so the captured pointers stay valid for the
  // life of the bindings.
  for (auto id : {u"cmdSelectModel", u"cmdSelectBody", u"lnkAddNPerson", u"lnkDeleteNPerson"})
    doc->Bind(id, u"mouseover", [this, id] { tabparts::SetCursorHand(GetDocument(), id); });
  // The commercial-vehicle answers: each pair exclusive.
  static constexpr std::pair<const char16_t*, const char16_t*> kPairs[] = {
      {u"optHRYes", u"optHRNo"}, {u"optCGYes", u"optCGNo"}, {u"optCPYes", u"optCPNo"}};
  // Each pair gets two click handlers, one on each button. The clicked button is checked and its
  // partner cleared, so at most one answer of a pair is ever checked.
  for (const auto& [yes, no] : kPairs) {
    for (const auto& pair : {std::pair{yes, no}, std::pair{no, yes}}) {
      const char16_t* clicked = pair.first;
      const char16_t* partner = pair.second;
      doc->Bind(clicked, u"click", [this, clicked, partner] {
        page::SetChecked(GetDocument(), clicked, true);
        page::SetChecked(GetDocument(), partner, false);
        return true;
      });
    }
  }
  doc->Bind(u"txtCapacity_onblur", [this] { txtCapacity_onblur(); });
  // Any key in the capacity drops the user's own tariff premium, loading and excess, and asks for
  // the rated premium again. RatedPremiumFactorsChanged is cleared here, whereas a make change
  // sets it.
  doc->Bind(u"txtCapacity_onkeypress", [this] {
    CoverNoteEntryState& s = State();
    s.TariffPremiumEdited = s.LoadingEdited = s.ExcessEdited = false;
    s.PremiumFactorsChanged = s.RatedPremiumRecalcNeeded = true;
    s.RatedPremiumFactorsChanged = false;
    return true;
  });
  doc->Bind(u"txtSeatingCapacity_onblur", [this] { txtSeatingCapacity_onblur(); });
  doc->Bind(u"txtYearMade_onblur", [this] { txtYearMade_onblur(); });
  doc->Bind(u"txtYearMade_onkeypress", [this] {
    // The year made is a rated factor, so every keypress in it goes through RatedFactorChanged.
    modCoverNote::RatedFactorChanged(Component());
    return true;
  });
  doc->Bind(u"txtEngineNumber_onblur", [this] {
    // The engine and chassis numbers are checked against the NCD-confirmed values when the field
    // is left. The second argument names the field for that check.
    modCoverNote::CheckNCDConfirmedFieldChanged(Component(), Value(GetDocument(), u"txtEngineNumber"), u"Engine",
                                                false);
  });
  doc->Bind(u"txtChassisNumber_onblur", [this] {
    modCoverNote::CheckNCDConfirmedFieldChanged(Component(), Value(GetDocument(), u"txtChassisNumber"), u"12", false);
  });
  doc->Bind(u"txtNoOfClaims_onblur", [this] { txtNoOfClaims_onblur(); });
  // Shared by the claims count and the hazard list. It clears the three user edits and marks the
  // premium factors changed, but leaves the rated-premium flags alone.
  auto tariffFactors = [this] {
    CoverNoteEntryState& s = State();
    s.TariffPremiumEdited = s.LoadingEdited = s.ExcessEdited = false;
    s.PremiumFactorsChanged = true;
    return true;
  };
  doc->Bind(u"txtNoOfClaims_onkeypress", tariffFactors);
  // The lambda is captured by copy; its return value is dropped because the change handler returns
  // nothing.
  doc->Bind(u"cboHazard_onchange", [tariffFactors]() mutable { tariffFactors(); });
}

// ---- load and unload ----

// An error that ends the load is shown as the page's error; the tab stays usable.
void COVVeh::DHTMLPage_Load() {
  // ShowingErrors wraps Load and returns a callable, which is run at once.
  tabparts::ShowingErrors([this] { Load(); })();
}

void COVVeh::Load() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  const CoverNoteRecord& r = s.Record;
  auto p = GetDocument();

  // 1.
  if (s.ReturnToCoverTab) {
    // The tab hands focus straight back to the cover tab. Nothing else is loaded, no grid is
    // created and loaded_ keeps its value.
    sdk::TabFocus(PageWindow(), kTabCover);
    return;
  }
  // 2, 3: the named-person grid of this visit; the page is the one the grids work on.
  loaded_ = true;
  // The page is registered before the grid is made, because the grids work on the loaded page.
  cx.SetLoadedPage(p);
  // A new grid replaces the one from any earlier visit. Unload resets it, so no grid is left bound
  // to a page that has gone.
  s.DriverGrid = std::make_shared<grids::Driver>(cx);
  s.CurrentPage = kTabVehicle;
  // 4, 5.
  if (s.EntryMode != kModeRead) sdk::DisableCmdButton(PageWindow(), u"cmdCalculate");
  // Clearing the last type makes ApplyTransactionTypeRules run in full on each visit, even when
  // the transaction type is the same as before.
  lastTransactionType_.clear();
  // 6 to 8.
  SetUpPage();
  ApplyTransactionTypeRules();
  // The grid header and rows are built after the transaction-type rules and before
  // RestorePageState, so the restore finds the grid in place.
  auto command = El(p, u"esExecuteCommand");
  s.DriverGrid->BuildHeader(command, El(p, u"divNPersonHeader"));
  s.DriverGrid->BuildUI(command, El(p, u"divNPerson"));
  // 9, 10: the stored values; the model changes only through its search.
  modCoverNote::RestorePageState(cx, kTabVehicle, p);
  // The named drivers shown again are those the last save counted: a visit alone changes no premium.
  s.NamedDriverCount = s.DriverGrid->GetNoOfDrivers();
  // The model text stays read-only after the restore; only the search or the trade-plate check
  // writes it.
  page::SetFieldReadOnly(p, u"txtModel");
  // 11.
  if (s.CommercialClassListLoaded) page::EnableField(p, u"txtTrChassisNo");
  else page::DisableField(p, u"txtTrChassisNo");
  // 12: a trailer has no engine, chassis or seats of its own.
  toolkit::ToolkitState& t = cx.Toolkit();
  // For a trailer, these fixed values replace whatever was restored and cannot be edited.
  if (ui_::IsTrailerClass(t, r.ClassCode)) {
    SetValue(p, u"txtEngineNumber", u"-");
    SetValue(p, u"txtChassisNumber", u"-");
    SetValue(p, u"txtSeatingCapacity", u"0");
    SetValue(p, u"txtCapacity", u"0.00");
    for (auto id : {u"txtEngineNumber", u"txtChassisNumber", u"txtSeatingCapacity", u"txtCapacity"})
      page::SetFieldReadOnly(p, id);
  }
  // 13.
  if (ui_::IsTradePlateClass(t, r.ClassCode)) ApplyTradePlateValues();
  // 14 to 17.
  bool privateCar = r.ClassGroup == u"PRIVATE";
  // The label-class flag on these three labels is on only for the PRIVATE class group.
  for (auto id : {u"lblSafetyFeatures", u"lblAntiTheft", u"lblGSLock"}) tabparts::SetLabelClass(p, id, privateCar);
  // An empty lock type or safety feature takes the code listed as none ("0" and "99" in
  // SetUpPage).
  if (Value(p, u"cboLockType").empty()) SetValue(p, u"cboLockType", u"0");
  if (Value(p, u"cboSafetyFeature").empty()) SetValue(p, u"cboSafetyFeature", u"99");
  auto device = El(p, u"cboSecurityDevice");
  // A motorcycle always gets the device code held in system parameter 1064, and the list is
  // locked. Other groups show the record's device and can change it.
  if (r.ClassGroup == u"MOTORCYCLE") {
    device->SetValue(ui_::GetSysParameterValue(t, 1064));
    device->SetDisabled(true);
  } else {
    device->SetValue(r.SecurityDevice);
    device->SetDisabled(false);
  }
  tabparts::SetLabelClass(p, u"lblNoOfClaims", true);
  // 18.
  if (!s.DriverGrid->CheckDOBDrivingLicense())
    tabparts::Box(u"Invalid DOB/Driving license date. Data reset to blank. Please key in valid data.", u"Invalid Data",
                  ui::MB_OK | ui::MB_ICONEXCLAMATION);
  // 19: classes that always carry hazardous goods.
  auto hazard = El(p, u"cboHazard");
  bool alwaysHazardous = false;
  // Parameter 1156 is a ";"-separated list of class codes, compared exactly. With "C01;C05" and
  // class C05, the answer is forced to YES and locked.
  for (const BStr& item : toolkit::modStdFunc::Split(ui_::GetSysParameterValue(t, 1156), u";"))
    if (item == r.ClassCode) alwaysHazardous = true;
  if (alwaysHazardous) {
    hazard->SetValue(u"1");
    hazard->SetDisabled(true);
  } else {
    // The record's "1" maps to list code "1" (YES), its "0" to "2" (NO), and any other value to
    // "0" (blank), the codes filled in SetUpPage.
    hazard->SetValue(r.Hazard == u"1" ? u"1" : r.Hazard == u"0" ? u"2" : u"0");
    hazard->SetDisabled(false);
  }
  // 20.
  PageWindow().SetStatus(u"Done");
}

// Any std::exception from the cleanup is swallowed, so the base Unload always runs.
void COVVeh::DHTMLPage_Unload() {
  try {
    MarkPageUnloaded();
    State().DriverGrid.reset();
  } catch (const std::exception&) {
  }
  CoverNoteTabPage::DHTMLPage_Unload();
}

void COVVeh::MarkPageUnloaded() {
  // The delete link is the loaded page's own: with the page it goes from the grids' reach.
  if (loaded_) loaded_ = false;
}

// Runs on every load before the restore, so maximum lengths, behaviours and list contents are in
// place when the stored values come back.
void COVVeh::SetUpPage() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  const CoverNoteRecord& r = s.Record;
  toolkit::ToolkitState& t = cx.Toolkit();
  auto p = GetDocument();

  // 1 to 4: typed lengths, upper case, the entry aids, the hidden lists.
  for (auto [id, length] : {std::pair{u"txtYearMade", 4}, {u"txtSeatingCapacity", 3}, {u"txtCapacity", 4},
                            {u"txtChassisNumber", 30}, {u"txtTrChassisNo", 30}, {u"txtEngineNumber", 30},
                            {u"txtLogBookNumber", 20}})
    El(p, id)->SetMaxLength(length);
  for (auto id : {u"txtVehColor", u"txtEngineNumber", u"txtChassisNumber", u"txtLogBookNumber"})
    tabparts::SetStyle(p, id, u"textTransform", u"uppercase");
  // The capacity takes the currency entry behaviour; seats, year and claims take the number entry
  // behaviour.
  El(p, u"txtCapacity")->AddBehavior(u"Behaviors/EntryCur.htc");
  for (auto id : {u"txtSeatingCapacity", u"txtYearMade", u"txtNoOfClaims"})
    El(p, id)->AddBehavior(u"Behaviors/EntryNumber.htc");
  El(p, u"txtNoOfClaims")->SetMaxLength(2);
  for (auto id : {u"txtChassisNumber", u"txtEngineNumber", u"txtLogBookNumber", u"txtVehColor"})
    El(p, id)->AddBehavior(u"Behaviors/EntrySpace.htc");
  for (auto id : {u"txtMaintenanceFrom", u"txtMaintenanceTo"}) El(p, id)->AddBehavior(u"Behaviors/EntryDate.htc");
  // These three are hidden on every load; no code here shows them again.
  for (auto id : {u"cboSafetyFeature", u"cboLockType", u"chkGSLock"}) Visibility(p, id, u"hidden");

  // 5, 6: the hazardous-goods answer and the commercial details, for commercial vehicles only.
  tabparts::FillFixedList(p, u"cboHazard", {{u"0", u""}, {u"1", u"YES"}, {u"2", u"NO"}});
  bool commercial = r.ClassGroup == u"COMMERCIAL";
  // A vehicle that is not commercial always has a blank hazard answer, and the answer and its
  // label are hidden.
  if (!commercial) SetValue(p, u"cboHazard", u"0");
  for (auto id : {u"cboHazard", u"lblHazard"}) Visibility(p, id, commercial ? u"visible" : u"hidden");
  Display(p, u"tblCommVeh", commercial);

  // 7 to 9: the logbook is optional only for a vehicle not yet registered; named drivers.
  bool trailer = ui_::IsTrailerClass(t, r.ClassCode);
  // A trailer is registered by its trailer number, any other vehicle by its vehicle number. The
  // logbook label flag is set only when that number is not a placeholder.
  const BStr& registered = trailer ? r.TrailerNumber : r.VehicleNumber;
  tabparts::SetLabelClass(p, u"lblLogbookNo", !IsPlaceholderNumber(s, registered, false));
  bool namedDrivers = r.ClassGroup == u"PRIVATE" && ui_::IsNamedDriverCover(t, r.MotorCoverCode);
  // The add link is visible only for a PRIVATE vehicle on a named-driver cover.
  // ApplyTransactionTypeRules applies the same test again.
  Visibility(p, u"lnkAddNPerson", namedDrivers ? u"" : u"hidden");
  tabparts::SetLabelClass(p, u"lblTrailerChassisNo", trailer);

  // 10 to 14: the lists of the entry state.
  s.NamedDriverCount = 1;
  tabparts::FillFromRecords(p, u"cboSecurityDevice", s.SecurityDeviceList);
  tabparts::FillFixedList(p, u"cboLockType",
                          {{u"0", u"None"},
                           {u"2", u"Alarm, Immobiliser & GPS"},
                           {u"1", u"Alarm with Immobiliser"},
                           {u"3", u"Factory Fitted Alarm"},
                           {u"9", u"Others"}});
  tabparts::FillFixedList(p, u"cboSafetyFeature",
                          {{u"99", u"None Installed"},
                           {u"01", u"Driver's Side Airbags (1)"},
                           {u"02", u"Driver & Passenger Airbags (2)"},
                           {u"03", u"Airbags (more than 2)"},
                           {u"04", u"ABS (No Airbags)"},
                           {u"05", u"ABS & 1 Airbag"},
                           {u"06", u"ABS & 2 Airbags"},
                           {u"07", u"ABS & More than 2 Airbags"}});
  tabparts::FillFromRecords(p, u"cboVehicleMakeCode", s.VehicleMakeList);

  // 15: the units of measure of the class, from the server or the local tables.
  BStr units;
  BStr classCode = r.ClassCode;
  // A UseLocalTable value of "1" reads the units from the local find tables. Any other value asks
  // the server.
  if (t.UseLocalTable != u"1") {
    ui_::CallClientProxy(u"Cavrel.Find.BrowseUOM", classCode, units);
  } else {
    NullableBStr results;
    uiutility::MotorUIFindResultConstants rc{};
    ui_::SharedFind(t).BrowseUOM(results, classCode, rc);
    // A null local result counts as no units.
    units = results.value_or(BStr());
  }
  // The records are kept in the entry state as well as filled into the list.
  s.VehicleUOMList = toolkit::modStdFunc::Split(units, toolkit::modStdFunc::RecordSeparator());
  tabparts::FillFromRecords(p, u"cboVehicleUOMCode", s.VehicleUOMList);
}

void COVVeh::ApplyTransactionTypeRules() {
  CoverNoteComponent& cx = Component();
  const CoverNoteRecord& r = cx.Entry().Record;
  auto p = GetDocument();
  const BStr& type = r.TransactionType;
  // Returns early when the type has not changed since it was last applied. Load clears the last
  // type, so the first call of a visit always runs.
  if (type == lastTransactionType_) return;
  bool namedDrivers = r.ClassGroup == u"PRIVATE" && ui_::IsNamedDriverCover(cx.Toolkit(), r.MotorCoverCode);
  auto showLinks = [&] {
    Display(p, u"lnkAddNPerson", true);
    Display(p, u"lnkDeleteNPerson", true);
    Visibility(p, u"lnkAddNPerson", namedDrivers ? u"" : u"hidden");
  };
  // Types N, B, R, S, O and F open the vehicle fields and both search buttons. F then locks the
  // fields again and hides the buttons. T only shows the named-person links. Any other type
  // changes nothing here.
  if (type == u"N" || type == u"B" || type == u"R" || type == u"S" || type == u"O" || type == u"F") {
    UnlockVehicleFields();
    showLinks();
    Display(p, u"cmdSelectModel", true);
    Display(p, u"cmdSelectBody", true);
    if (type == u"F") {
      LockVehicleFields();
      Display(p, u"cmdSelectModel", false);
      Display(p, u"cmdSelectBody", false);
    }
  } else if (type == u"T") {
    showLinks();
  }
  // A trailer class always gets its model, body and both search buttons back, even after the F
  // rules.
  if (ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode)) {
    page::EnableField(p, u"txtModel");
    page::EnableField(p, u"txtBody");
    Display(p, u"cmdSelectModel", true);
    Display(p, u"cmdSelectBody", true);
  }
  lastTransactionType_ = type;
}

void COVVeh::UnlockVehicleFields() {
  auto p = GetDocument();
  for (auto id : kUnlockedFields) page::EnableField(p, id);
  for (auto id : {u"cboVehicleMakeCode", u"cboVehicleUOMCode"}) El(p, id)->SetDisabled(false);
}

void COVVeh::LockVehicleFields() {
  auto p = GetDocument();
  for (auto id : kLockedFields) page::SetFieldReadOnly(p, id);
  for (auto id : {u"cboVehicleMakeCode", u"cboVehicleUOMCode"}) El(p, id)->SetDisabled(true);
}

void COVVeh::ApplyTradePlateValues() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  toolkit::ToolkitState& t = cx.Toolkit();
  auto p = GetDocument();

  // 1, 2: the trade-plate make and its model (the answer's error number is not looked at).
  BStr models;
  // The error number of this search is not looked at. An empty or failed answer simply gives no
  // description for the model.
  ui_::CallClientProxy(u"Cavrel.Find.FindVehicleModel",
                       s.TradePlateVehicleMake + toolkit::modStdFunc::ParamSeparator() + u"-", models);
  // Parameter 1029 is the trade-plate model code, whose description from the model list goes into
  // txtModel.
  BStr tradePlateModel = ui_::GetSysParameterValue(t, 1029);
  SetValue(p, u"cboVehicleMakeCode", s.TradePlateVehicleMake);
  SetValue(p, u"txtModel",
           ui_::GetDescriptionByCode(tradePlateModel,
                                     toolkit::modStdFunc::Split(models, toolkit::modStdFunc::RecordSeparator())));
  // 3, 4.
  for (auto id : {u"txtBody", u"txtEngineNumber", u"txtChassisNumber", u"txtLogBookNumber", u"txtVehColor"})
    SetValue(p, id, u"-");
  // The year made is the year of the current date and time from the toolkit.
  SetValue(p, u"txtYearMade", vb::NumberText(vb::Year(vb::CDate(Variant(ui_::GetCurrentDateTime())))));
  SetValue(p, u"txtSeatingCapacity", u"0");
  El(p, u"cboVehicleMakeCode")->SetDisabled(true);
  for (auto id : {u"txtModel", u"txtBody", u"txtEngineNumber", u"txtChassisNumber", u"txtTrChassisNo",
                  u"txtLogBookNumber", u"txtYearMade", u"txtVehColor", u"txtSeatingCapacity"})
    page::SetFieldReadOnly(p, id);
  // 5: a driver-counted plate carries its named persons, any other one a capacity of 1.
  if (r.VehicleUOMCode != u"D") {
    SetValue(p, u"txtCapacity", u"1");
    page::SetFieldReadOnly(p, u"txtCapacity");
  } else {
    Visibility(p, u"lnkAddNPerson", u"");
    Visibility(p, u"lnkDeleteNPerson", u"");
    if (r.NamedDriverNames.empty() || r.NamedDriverNames[0].empty()) AddEmptyNamedPerson();
  }
  // 6.
  if (r.ModelCode.empty()) r.ModelCode = tradePlateModel;
}

// ---- make, model, body and unit ----

void COVVeh::ClearModelFields() {
  auto p = GetDocument();
  for (auto id : {u"txtModel", u"txtBody", u"txtSeatingCapacity", u"cboVehicleUOMCode"}) SetValue(p, id, u"");
  SetValue(p, u"txtCapacity", u"0.00");
}

// A new make clears the model, body, seats and unit, sets capacity to "0.00", and marks both the
// rated premium and its factors changed.
void COVVeh::VehicleMake_OnChange() {
  CoverNoteEntryState& s = State();
  s.Record.VehicleMakeCode = Value(GetDocument(), u"cboVehicleMakeCode");
  ClearModelFields();
  s.RatedPremiumRecalcNeeded = true;
  s.RatedPremiumFactorsChanged = true;
}

// The search runs with whatever is in the make list and the model text. Any error shows as the
// page's error and the click still returns false.
bool COVVeh::cmdSelectModel_onclick() {
  ShowingErrors([this] {
    CoverNoteComponent& cx = Component();
    CoverNoteRecord& r = cx.Entry().Record;
    auto p = GetDocument();
    // 1 to 4: the models of the make that the text names, then the search dialog over them.
    constexpr char16_t kAppId[] = u"Cavrel.Find.FindVehicleModel";
    BStr models;
    std::int32_t error = ui_::CallClientProxy(
        kAppId, Value(p, u"cboVehicleMakeCode") + toolkit::modStdFunc::ParamSeparator() + Value(p, u"txtModel"),
        models);
    // Error 2 means the search matched too many models, and the user is asked to narrow the text.
    if (error == 2) {
      tabparts::Box(u"Please refine your select constrains. Tips: use [Iswara 1.3] instead of [Proton].",
                    u"Select Model", ui::MB_OK | ui::MB_ICONINFORMATION);
      return;
    }
    if (error != 0) {
      // A failed search is reported, not offered as an empty list to choose from.
      ui_::ShowErrorMessage(error, u"The vehicle models could not be found.", kAppId);
      return;
    }
    // The model records are cached before the dialog opens, for the dialog to read.
    toolkit::modStdUI::CacheDialogData(models);
    std::vector<BStr> chosen = ChosenRow(PageWindow().ShowModalDialog(u"dlgSrch.htm", Variant(u"SearchModel"),
                                                                      kSearchFeatures));
    if (chosen.empty()) return;
    // 5: the chosen model's details into the entry and the page.
    r.ModelCode = ItemOf(chosen, 1);
    // The chosen code's details are looked up in the same model list the dialog showed.
    ui_::GetVehicleModelDetails(models, r.ModelCode, r.Model, r.Capacity, r.VehicleUOMCode, r.Body, r.SeatingCapacity);
    SetValue(p, u"txtModel", r.Model);
    SetValue(p, u"txtCapacity", r.Capacity);
    SetValue(p, u"cboVehicleUOMCode", r.VehicleUOMCode);
    SetValue(p, u"txtSeatingCapacity", r.SeatingCapacity);
    SetValue(p, u"txtBody", r.Body);
    El(p, u"txtBody")->Focus();
    // A seat count of 0 is cleared for any class but a trailer, so the user has to key the seats.
    if (vb::CInt(Variant(r.SeatingCapacity)) == 0 && !ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode)) {
      r.SeatingCapacity.clear();
      SetValue(p, u"txtSeatingCapacity", u"");
    }
  })();
  return false;
}

void COVVeh::txtModel_onblur() {
  CoverNoteComponent& cx = Component();
  auto p = GetDocument();
  // The check runs only when the make shown is the trade-plate make. A reply with any non-zero
  // error leaves every field as it was.
  if (Value(p, u"cboVehicleMakeCode") != cx.Entry().TradePlateVehicleMake) return;
  BStr reply;
  if (ui_::CallClientProxy(u"DazoRodazaded.Validation.VehicleModel", Value(p, u"txtModel"), reply) != 0) return;
  VehicleModelCheck model = ReadVehicleModelCheck(reply);
  SetValue(p, u"cboVehicleMakeCode", model.makeCode);
  cx.Entry().Record.ModelCode = model.modelCode;
  SetValue(p, u"txtModel", model.modelName);
  SetValue(p, u"txtCapacity", model.capacity);
  SetValue(p, u"cboVehicleUOMCode", model.unitCode);
  SetValue(p, u"txtBody", model.body);
  SetValue(p, u"txtSeatingCapacity", model.seats);
  // The same rule as the search: zero seats are blanked except for a trailer.
  if (IsWholeZero(model.seats) && !ui_::IsTrailerClass(cx.Toolkit(), cx.Entry().Record.ClassCode))
    SetValue(p, u"txtSeatingCapacity", u"");
}

bool COVVeh::cmdSelectBody_onclick() {
  ShowingErrors([this] {
    modCoverNote::SearchBody(PageWindow(), GetDocument(), State().VehicleBodyList);
  })();
  return false;
}

void COVVeh::cboVehicleUOMCode_onchange() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  auto p = GetDocument();
  // 1.
  s.TariffPremiumEdited = s.LoadingEdited = s.ExcessEdited = false;
  s.RatedPremiumRecalcNeeded = s.PremiumFactorsChanged = true;
  s.RatedPremiumFactorsChanged = false;
  // 2: the named persons go.
  grids::Driver& grid = tabs::GridOf(s.DriverGrid);
  while (grid.GetNoOfDriversRow() != 0) grid.RemoveRow();
  BStr unit = Value(p, u"cboVehicleUOMCode");
  if (unit == u"P") {
    // 3: passengers: only a company's own row, a capacity of one.
    if (s.Record.InsuredType == u"C") {
      // Only a company insured gets a row, built from parameter 1062 and the business
      // registration. For any other insured, the grid stays empty and NamedDriverCount is not
      // updated.
      grid.AddDisplayCompany(ui_::GetSysParameterValue(cx.Toolkit(), 1062), s.Record.BusinessRegistration, u"", u"",
                             u"C", u"", u"");
      s.NamedDriverCount = grid.GetNoOfDrivers();
    }
    Visibility(p, u"lnkAddNPerson", u"hidden");
    Visibility(p, u"lnkDeleteNPerson", u"hidden");
    SetValue(p, u"txtCapacity", u"1");
    page::SetFieldReadOnly(p, u"txtCapacity");
  } else if (unit == u"D") {
    // 4: drivers: one empty row to name them.
    Visibility(p, u"lnkAddNPerson", u"");
    Visibility(p, u"lnkDeleteNPerson", u"");
    AddEmptyNamedPerson();
    page::EnableField(p, u"txtCapacity");
  }
}

// Rewrites the capacity text with the given number of decimals through Shown.
void COVVeh::RewriteCapacity(int decimals) {
  auto p = GetDocument();
  SetValue(p, u"txtCapacity", tabparts::Shown(Value(p, u"txtCapacity"), decimals));
}

void COVVeh::cboVehicleUOMCode_onblur() {
  auto p = GetDocument();
  BStr unit = Value(p, u"cboVehicleUOMCode");
  // A capacity that is empty or no number stays as typed.
  if (!vb::IsNumeric(Variant(Value(p, u"txtCapacity")))) return;
  // Units D, C and P are counted in whole numbers and all others take 2 decimals. For example,
  // "1500" under an unlisted unit becomes its 2-decimal form.
  RewriteCapacity(unit == u"D" || unit == u"C" || unit == u"P" ? 0 : 2);
}

// ---- field checks ----

void COVVeh::cboSecurityDevice_onchange() {
  auto p = GetDocument();
  SetValue(p, u"txtMaintenanceFrom", u"");
  SetValue(p, u"txtMaintenanceTo", u"");
  // The maintenance dates are cleared on every change. Their labels are flagged only when the
  // chosen code's flag is set in the security device list; an empty choice is never flagged.
  BStr device = Value(p, u"cboSecurityDevice");
  bool maintained = !device.empty() && ui_::GetCodeFlag(device, State().SecurityDeviceList);
  for (auto id : {u"lblMaintenanceFrom", u"lblMaintenanceTo"}) tabparts::SetLabelClass(p, id, maintained);
}

// Adds a blank row and reads the driver count back, so NamedDriverCount always matches the grid
// after an add.
void COVVeh::AddEmptyNamedPerson() {
  grids::Driver& grid = tabs::GridOf(State().DriverGrid);
  grid.Add(u"", u"", u"", u"", u"", u"", u"");
  State().NamedDriverCount = grid.GetNoOfDrivers();
}

bool COVVeh::lnkAddNPerson_onclick() {
  AddEmptyNamedPerson();
  return false;
}

bool COVVeh::lnkDeleteNPerson_onclick() {
  // The delete link is hidden after every click, whether or not the removal was confirmed, and the
  // count is not read back here.
  if (tabparts::ConfirmRowRemoval()) tabs::GridOf(State().DriverGrid).RemoveRow();
  Visibility(GetDocument(), u"lnkDeleteNPerson", u"hidden");
  return false;
}

void COVVeh::txtCapacity_onblur() {
  ShowingErrors([this] {
    CoverNoteComponent& cx = Component();
    auto p = GetDocument();
    BStr value = Value(p, u"txtCapacity");
    // 1, 2: a trade plate counts whole units.
    if (value.empty()) return;
    // For a trade plate, the value must be whole. 3 passes, while 2.5 becomes a different whole
    // through CInt and is rejected with catalogue message 2210008.
    if (ui_::IsTradePlateClass(cx.Toolkit(), cx.Entry().Record.ClassCode)) {
      double capacity = vb::CDbl(Variant(value));
      if (vb::CInt(Variant(capacity)) != capacity) {
        tabparts::CatalogueMessage(2210008, u"Invalid Data", u"capacity value for Trade Plate class");
        FocusAndSelect(p, u"txtCapacity");
        return;
      }
    }
    // 3 to 5.
    if (El(p, u"txtCapacity")->ReadOnly()) return;
    BStr unit = Value(p, u"cboVehicleUOMCode");
    BStr answer;
    cx.SharedValidation().CheckCapacity(vb::CCur(Variant(value)), answer);
    if (!answer.empty()) {
      tabparts::InvalidData(answer);
      // A rejected capacity is reset to 1, shown with no decimals under "C" and with 2 decimals
      // otherwise.
      SetValue(p, u"txtCapacity", tabparts::Shown(u"1", unit == u"C" ? 0 : 2));
      FocusAndSelect(p, u"txtCapacity");
      return;
    }
    // Here only C and D get whole numbers. Unlike the unit's blur, "P" is shown with 2 decimals.
    RewriteCapacity(unit == u"C" || unit == u"D" ? 0 : 2);
  })();
}

void COVVeh::txtSeatingCapacity_onblur() {
  ShowingErrors([this] {
    auto p = GetDocument();
    auto seats = El(p, u"txtSeatingCapacity");
    BStr value = vb::Trim(seats->Value());
    // A read-only or blank seat count is not validated. A rejected count is cleared and gets the
    // focus back.
    if (seats->ReadOnly() || value.empty()) return;
    BStr answer;
    Component().SharedValidation().CheckSeatCapacity(vb::CInt(Variant(value)), answer);
    if (answer.empty()) return;
    tabparts::InvalidData(answer);
    seats->SetValue(u"");
    seats->Focus();
  })();
}

void COVVeh::txtYearMade_onblur() {
  ShowingErrors([this] { modCoverNote::LeaveYearMade(Component(), GetDocument()); })();
}

void COVVeh::txtNoOfClaims_onblur() {
  auto p = GetDocument();
  // A blank or all-space claims count becomes "0", so the field never stays empty.
  if (vb::Trim(Value(p, u"txtNoOfClaims")).empty()) SetValue(p, u"txtNoOfClaims", u"0");
}

}  // namespace pelmar::covernote
