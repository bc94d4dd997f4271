// The Vehicle page: its load and the class rules, the model and body searches, the field checks,
// the named persons, and its page-to-record and record-to-page steps.
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/pages/tab_page_helpers.h"
#include "pages/proposal/pages/tab_pages.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/shared_objects.h"
#include "client/message/message.h"

namespace pelmar::proposal {

namespace {

using namespace tabpage;
namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// Window features shared by the model and body searches, so both dialogs open with the same size
// and options.
constexpr char16_t kSearchFeatures[] =
    u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';";

// The named-persons grid is created by DHTMLPage_Load. Every step that needs it comes through
// here, so a grid that does not exist yet raises error 91 instead of being dereferenced.
toolkit::grids::Driver& DriverGrid(ProposalComponent& cx) {
  if (!cx.NamedDriverGrid) RaiseError(91);
  return *cx.NamedDriverGrid;
}

// The capacity as the page shows it: no decimals for the unit "C" or none, else two; a value that
// is no number is shown as stored.
BStr CapacityShown(const BStr& capacity, const BStr& unit) {
  Variant value(capacity);
  if (!vb::IsNumeric(value)) return capacity;
  // The precision depends on the unit. For example, "1500.5" is shown with no decimals (rounded)
  // when the unit is "C" or empty, and as 1500.50 with any other unit.
  return vb::FormatNumber(value, unit == u"C" || unit.empty() ? 0 : 2);
}

// A record flag of "1"/"0" (or a truth text) as a check box's state; empty is unchecked.
bool FlagOf(const BStr& text) {
  Variant value(text);
  // Blank or whitespace-only text is unchecked, and no conversion is tried.
  if (vb::Trim(text).empty()) return false;
  // Numeric text is checked when it is not zero, so "1" and "-1" both check the box and "0" leaves
  // it clear.
  if (vb::IsNumeric(value)) return vb::CDbl(value) != 0;
  // Other text, such as "True" or "False", goes through CBool. Text that CBool cannot convert is
  // read as unchecked instead of raising the conversion error.
  try {
    return vb::CBool(value);
  } catch (const ComError&) {
    return false;
  }
}

// An empty date stays empty. Any other text is reformatted through page::FormatDate, both when it
// is shown and when SaveVehiclePage stores it.
BStr DateShown(const BStr& date) { return date.empty() ? BStr() : page::FormatDate(Variant(date)); }

// True only for numeric text equal to zero, so "0" and "0.00" match while "" and non-numbers do
// not. It is used to blank a zero seat count that a model search returned.
bool IsZeroSeats(const BStr& seats) {
  Variant value(seats);
  return vb::IsNumeric(value) && vb::CDbl(value) == 0;
}

// The insured's own row of the named persons: called as the insured or as parameter 1030, for a
// person insured.
bool IsInsuredRow(ProposalComponent& cx, const BStr& name) {
  const ProposalRecord& r = cx.Record;
  // Only a person insured (type "P") can have a row of its own. An empty name never matches, so
  // blank grid rows are never overwritten with the insured's details.
  if (r.InsuredType != u"P" || name.empty()) return false;
  // A row counts as the insured's when its name equals the parameters' default named driver or the
  // insured's own name.
  return name == cx.State.Parameters.DefaultNamedDriver || name == r.InsuredName;
}

// Shows catalogue message id through the message component, with title and one substitution
// option. The button pressed is read into pressed and then ignored. If the component cannot be
// created, error 429 is raised.
void CatalogueMessage(std::int32_t id, BStrView title, BStrView option1) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) RaiseError(429);
  std::int32_t pressed = 0;
  message->MessageBox(id, title, option1, u"", u"", u"", u"", pressed);
}

// The proxy's returned status is not examined, so the caller gets the result text exactly as the
// proxy left it.
BStr ServerList(const BStr& appId, const BStr& input) {
  BStr result;
  ui_::CallClientProxy(appId, input, result);
  return result;
}

// The find's result code is not examined, and a null result becomes empty text. The text is split
// into records by the callers.
BStr LocalList(toolkit::ToolkitState& t, uiutility::MotorUIFindSourceConstants source) {
  NullableBStr results;
  uiutility::MotorUIFindResultConstants rc{};
  ui_::SharedFind(t).Browse(results, source, rc);
  return results.value_or(BStr());
}

// Replaces the options of the select element id with the given records. The lock-type records show
// each record as a code and a description.
void Fill(const dom::DocumentPtr& p, BStrView id, const std::vector<BStr>& records) {
  dom::ElementPtr list = page::El(p, id);
  ui_::FillSelectOptions(list, records, 0, 1, true, Variant(), false);
}

}  // namespace

// ---- the steps ----

namespace modProposal {

// Both identity-card tests delegate to the toolkit. SaveVehiclePage uses them to decide whether a
// row's number updates the insured's new or old number.
bool IsNewNRIC(BStrView text) { return toolkit::modStdUI::IsNewIcNumber(text); }
bool IsOldNRIC(BStrView text) { return toolkit::modStdUI::IsOldIcNumber(text); }

// Clears the fields that a model search fills. Capacity is reset to "0.00" rather than to empty.
void ClearModelDetails(const dom::DocumentPtr& p) {
  for (const char16_t* id : {u"txtModel", u"txtBody", u"txtSeatCap", u"cboUOM"}) page::SetValue(p, id, u"");
  page::SetValue(p, u"txtCapacity", u"0.00");
}

// A new make invalidates the model chosen for the old one, so the model details on the page are
// cleared and the rated premium is marked for recalculation.
void ChangeVehicleMake(ProposalComponent& cx, const dom::DocumentPtr& p) {
  cx.Record.MakeCode = page::Value(p, u"cboMake");
  ClearModelDetails(p);
  cx.State.RatedRecalcNeeded = true;
}

void RestoreVehiclePage(ProposalComponent& cx, const dom::DocumentPtr& p, dom::Window&) {
  ProposalRecord& r = cx.Record;
  // 1 to 4.
  page::SetValue(p, u"cboMake", r.MakeCode);
  // The make is set first because ChangeVehicleMake blanks the model, body, seat and unit fields.
  // Those fields are then refilled from the record just below; in the opposite order they would
  // end up blank. This call also sets RatedRecalcNeeded on every restore.
  ChangeVehicleMake(cx, p);
  page::SetValue(p, u"txtModel", r.Model);
  // The year is read by parsing "1-1-" plus the stored year as a date and taking its year, so
  // "2015" shows as "2015". Stored text that does not parse as a date makes the conversion fail.
  page::SetValue(p, u"txtYearMake",
                 r.YearOfMake.empty() ? BStr() : vb::NumberText(vb::Year(vb::CDate(Variant(u"1-1-" + r.YearOfMake)))));
  page::SetValue(p, u"txtBody", r.BodyType);
  page::SetValue(p, u"txtColour", r.Colour);
  page::SetValue(p, u"txtLogbookNo", r.LogbookNo);
  page::SetValue(p, u"txtNoOfClaims", r.NoOfClaims);
  page::SetValue(p, u"txtCapacity", CapacityShown(r.Capacity, r.CapacityUOM));
  page::SetValue(p, u"cboUOM", r.CapacityUOM);
  page::SetValue(p, u"txtEngineNo", r.EngineNo);
  page::SetValue(p, u"txtChassisNo", r.ChassisNo);
  page::SetValue(p, u"txtSeatCap", r.SeatCapacity);
  // 5, 6.
  page::SetChecked(p, u"chkGSLock", FlagOf(r.SteeringLock));
  page::SetChecked(p, u"chkABS", FlagOf(r.HasABS));
  // An empty lock type or airbag count is shown as "0". For the lock type that is the "None"
  // option filled by LoadOptionLists.
  page::SetValue(p, u"cboLockType", r.LockType.empty() ? BStr(u"0") : r.LockType);
  page::SetValue(p, u"txtAirbags", r.Airbags.empty() ? BStr(u"0") : r.Airbags);
  bool privateCar = cx.State.ProposalCategory == kPrivateCar;
  // Each safety-feature label gets LabelClass with true only for a private car.
  for (const char16_t* id : {u"lblAirBags", u"lblAntiTheft", u"lblGSLock", u"lblAbs"}) LabelClass(p, id, privateCar);
  // 7.
  page::SetValue(p, u"cboSecurityDevice", r.SecurityDevice);
  page::SetValue(p, u"txtMaintenanceFrom", DateShown(r.MaintenanceFrom));
  page::SetValue(p, u"txtMaintenanceTo", DateShown(r.MaintenanceTo));
  // The maintenance-date labels follow the security device's flag in the SecurityDevices list.
  // With no device they get false, and cboSecurityDevice_onchange recomputes them the same way.
  bool maintained = !r.SecurityDevice.empty() && ui_::GetCodeFlag(r.SecurityDevice, cx.State.Lists.SecurityDevices);
  LabelClass(p, u"lblMaintenanceFrom", maintained);
  LabelClass(p, u"lblMaintenanceTo", maintained);
  // 8: the named persons, the insured's own row refreshed from the insured.
  toolkit::grids::Driver& grid = DriverGrid(cx);
  // The grid is cleared before it is rebuilt from the record, so restoring the page again does not
  // duplicate rows.
  grid.ClearTable();
  // An empty first name means there are no named persons. SaveVehiclePage stores exactly one empty
  // entry in every list when the grid is empty, so nothing is added in that case.
  if (!r.DriverNames.empty() && !r.DriverNames[0].empty()) {
    // Grows a list with empty entries up to index i. The detail lists may therefore be shorter
    // than DriverNames without an out-of-range access, and the record's lists are lengthened to
    // match.
    auto at = [](TextList& list, std::size_t i) -> BStr& {
      if (list.size() <= i) list.resize(i + 1);
      return list[i];
    };
    for (std::size_t i = 0; i < r.DriverNames.size(); ++i) {
      const BStr& name = r.DriverNames[i];
      // The insured's own row is refreshed from the insured's current details in the record, so
      // edits made on other tabs reach the grid.
      if (IsInsuredRow(cx, name)) {
        // The row shows the new identity number when State.NewIdentityCard is set, and the old one
        // otherwise.
        at(r.DriverICNos, i) = cx.State.NewIdentityCard ? r.NRIC : r.OldIC;
        at(r.DriverDOBs, i) = r.DateOfBirth;
        // The licence date is replaced only when the row already holds a valid date; otherwise it
        // is blanked. For example, a row with "" stays "", while a row with a real date takes
        // r.LicenceDate.
        at(r.DriverLicenceDates, i) = vb::IsDate(Variant(at(r.DriverLicenceDates, i))) ? r.LicenceDate : BStr();
        at(r.DriverLicenceNos, i) = r.LicenceNo;
        at(r.DriverGenders, i) = r.Gender;
      }
      // The grid receives name, identity number, birth date, licence date, gender, occupation and
      // relationship. The licence number is refreshed in the record but is not passed to the grid.
      grid.Add(name, at(r.DriverICNos, i), at(r.DriverDOBs, i), at(r.DriverLicenceDates, i), at(r.DriverGenders, i),
               at(r.DriverOccupations, i), at(r.DriverRelationships, i));
    }
  }
  // 9.
  Visibility(p, u"lnkNPDelete", u"hidden");
}

void SaveVehiclePage(ProposalComponent& cx, const dom::DocumentPtr& p) {
  ProposalRecord& r = cx.Record;
  ProposalState& s = cx.State;
  // 1, 2.
  r.MakeCode = page::Value(p, u"cboMake");
  r.Model = page::Value(p, u"txtModel");
  r.BodyType = page::Value(p, u"txtBody");
  r.Capacity = page::Value(p, u"txtCapacity");
  r.CapacityUOM = page::Value(p, u"cboUOM");
  r.SeatCapacity = page::Value(p, u"txtSeatCap");
  r.YearOfMake = page::Value(p, u"txtYearMake");
  r.NoOfClaims = page::Value(p, u"txtNoOfClaims");
  r.LockType = page::Value(p, u"cboLockType");
  r.Airbags = page::Value(p, u"txtAirbags");
  // Colour, engine, chassis and logbook numbers are stored upper case, matching the uppercase
  // display set on them at load.
  r.Colour = vb::UCase(page::Value(p, u"txtColour"));
  r.EngineNo = vb::UCase(page::Value(p, u"txtEngineNo"));
  r.ChassisNo = vb::UCase(page::Value(p, u"txtChassisNo"));
  r.LogbookNo = vb::UCase(page::Value(p, u"txtLogbookNo"));
  // The check boxes are stored as "1" or "0", which FlagOf reads back on restore.
  r.SteeringLock = page::Checked(p, u"chkGSLock") ? u"1" : u"0";
  r.HasABS = page::Checked(p, u"chkABS") ? u"1" : u"0";
  // For a motorcycle the device always comes from system parameter 1064, whatever the page holds.
  // This matches the disabled list that DHTMLPage_Load fills with the same parameter.
  r.SecurityDevice = s.ProposalCategory == kMotorcycle ? ui_::GetSysParameterValue(cx.Toolkit(), 1064)
                                                       : page::Value(p, u"cboSecurityDevice");
  r.MaintenanceFrom = DateShown(page::Value(p, u"txtMaintenanceFrom"));
  r.MaintenanceTo = DateShown(page::Value(p, u"txtMaintenanceTo"));
  // 3.
  toolkit::grids::Driver& grid = DriverGrid(cx);
  // A change in the number of named persons since the last save affects both premiums, so both
  // recalculation flags are set. DHTMLPage_Load starts the count at 1.
  std::int32_t n = grid.GetNoOfDrivers();
  if (n != s.SavedNamedDriverCount) s.TariffRecalcNeeded = s.RatedRecalcNeeded = true;
  s.SavedNamedDriverCount = n;
  // The named-driver covers are brought into line with the new count before the person lists are
  // read.
  SyncNamedDriverCovers(cx, n);
  // 4.
  std::vector<TextList*> lists = {&r.DriverNames,      &r.DriverICNos,   &r.DriverDOBs,        &r.DriverLicenceDates,
                                  &r.DriverLicenceNos, &r.DriverGenders, &r.DriverOccupations, &r.DriverRelationships};
  // With no persons, each of the eight lists becomes a single empty entry. RestoreVehiclePage
  // treats that form as "no persons".
  if (n <= 0) {
    for (TextList* list : lists) *list = TextList{BStr()};
    return;
  }
  // Every list is sized to n before GetNamedDrivers fills them, so the parallel lists share one
  // length.
  for (TextList* list : lists) list->assign(static_cast<std::size_t>(n), BStr());
  grid.GetNamedDrivers(r.DriverNames, r.DriverICNos, r.DriverDOBs, r.DriverLicenceDates, r.DriverLicenceNos,
                       r.DriverGenders, r.DriverOccupations, r.DriverRelationships);
  // 5: the insured's own row gives its identity, birth date, gender and licence date back.
  for (std::size_t i = 0; i < r.DriverNames.size(); ++i) {
    if (!IsInsuredRow(cx, r.DriverNames[i])) continue;
    const BStr& ic = r.DriverICNos[i];
    // A row's identity number updates NRIC when it is in the new form and OldIC when it is in the
    // old form. A number in neither form changes neither field. Birth date, gender and licence
    // date are copied back unconditionally.
    if (IsNewNRIC(ic)) {
      if (r.NRIC != ic) r.NRIC = ic;
    } else if (IsOldNRIC(ic)) {
      if (r.OldIC != ic) r.OldIC = ic;
    }
    r.DateOfBirth = r.DriverDOBs[i];
    r.Gender = r.DriverGenders[i];
    r.LicenceDate = r.DriverLicenceDates[i];
  }
}

}  // namespace modProposal

// ---- the page ----

void Vehicle::Attach(const dom::WindowPtr& window) {
  // The base attach runs first so that GetDocument returns this window's document for the bindings
  // below.
  ProposalTabPage::Attach(window);
  dom::DocumentPtr d = GetDocument();
  // Typing a capacity drops the user's own tariff premium, loading and excess so that the server
  // recomputes them, and marks the tariff for recalculation. The rated flag is set only when rated
  // is true; the capacity keypress below passes false.
  auto flagsOfCapacity = [this](bool rated) {
    ProposalState& s = Component().State;
    s.UserTariffPremium = s.UserLoadingPct = s.UserExcess = false;
    s.TariffRecalcNeeded = true;
    if (rated) s.RatedRecalcNeeded = true;
  };
  d->Bind(u"cboMake", u"change", [this] { Guarded([this] { cboMake_onchange(); }); });
  // Enter (key code 13) in the model box starts a model search only when the box is not empty.
  // Every other key passes through unchanged.
  d->Bind(u"txtModel", u"keypress", [this](dom::Event& e) {
    if (e.keyCode == 13 && !page::Value(GetDocument(), u"txtModel").empty()) lnkSearchModel_onclick();
    return true;
  });
  d->Bind(u"txtModel", u"blur", [this] { Guarded([this] { txtModel_onblur(); }); });
  d->Bind(u"lnkSearchModel", u"click", [this] { lnkSearchModel_onclick(); });
  d->Bind(u"lnkSearchModel", u"keypress", [this](dom::Event& e) {
    if (e.keyCode == 13) lnkSearchModel_onclick();
    return true;
  });
  // Enter in the body box opens the body search the same way, again only when the box holds text.
  d->Bind(u"txtBody", u"keypress", [this](dom::Event& e) {
    if (e.keyCode == 13 && !page::Value(GetDocument(), u"txtBody").empty()) lnkSearchBody_onclick();
    return true;
  });
  d->Bind(u"lnkSearchBody", u"click", [this] { lnkSearchBody_onclick(); });
  d->Bind(u"lnkSearchBody", u"keypress", [this](dom::Event& e) {
    if (e.keyCode == 13) lnkSearchBody_onclick();
    return true;
  });
  // A capacity keystroke marks only the tariff premium. The rated premium is marked by a unit
  // change or by the save's person count.
  d->Bind(u"txtCapacity", u"keypress", [flagsOfCapacity] {
    flagsOfCapacity(false);
    return true;
  });
  d->Bind(u"txtCapacity", u"blur", [this] { Guarded([this] { txtCapacity_onblur(); }); });
  d->Bind(u"cboUOM", u"change", [this] { Guarded([this] { cboUOM_onchange(); }); });
  d->Bind(u"cboUOM", u"blur", [this] { Guarded([this] { cboUOM_onblur(); }); });
  // A keystroke in seat capacity or year of make marks only the rated premium for recalculation.
  for (const char16_t* id : {u"txtSeatCap", u"txtYearMake"})
    d->Bind(id, u"keypress", [this] {
      Component().State.RatedRecalcNeeded = true;
      return true;
    });
  d->Bind(u"txtSeatCap", u"blur", [this] { Guarded([this] { txtSeatCap_onblur(); }); });
  d->Bind(u"txtYearMake", u"blur", [this] { Guarded([this] { txtYearMake_onblur(); }); });
  d->Bind(u"cboSecurityDevice", u"change", [this] { Guarded([this] { cboSecurityDevice_onchange(); }); });
  d->Bind(u"lnkNPAdd", u"click", [this] { Guarded([this] { lnkNPAdd_onclick(); }); });
  d->Bind(u"lnkNPDelete", u"click", [this] { Guarded([this] { lnkNPDelete_onclick(); }); });
  for (const char16_t* id : {u"lnkNPAdd", u"lnkNPDelete"}) {
    // Each id is copied into its own BStr, so every mouseover handler keeps the id it was bound
    // for.
    BStr link = id;
    d->Bind(id, u"mouseover", [this, link] { page::El(GetDocument(), link)->SetStyle(u"cursor", u"hand"); });
  }
}

void Vehicle::LoadOptionLists() {
  ProposalComponent& cx = Component();
  ProposalState& s = cx.State;
  toolkit::ToolkitState& t = cx.Toolkit();
  dom::DocumentPtr p = GetDocument();
  // When UseLocalTable is "1", the make, body, unit and occupation lists come from the local find
  // sources; otherwise they come from server calls.
  bool local = t.UseLocalTable == u"1";
  // The lock types are a fixed list. Its "0" record is the value RestoreVehiclePage falls back to
  // when the record has none.
  Fill(p, u"cboLockType",
       {u"0\uFFFENone", u"2\uFFFEAlarm, Immobiliser & GPS", u"1\uFFFEAlarm with Immobiliser",
        u"3\uFFFEFactory Fitted Alarm", u"9\uFFFEOthers"});
  // The make list is fetched only once per state and reused on later loads. The body list is
  // fetched on every load, and lnkSearchBody_onclick hands it to the search dialog.
  if (s.VehicleMakeText.empty())
    s.VehicleMakeText = local ? LocalList(t, uiutility::mufSourceVehicleMake) : ServerList(u"Cavrel.Find.Browse", u"0");
  Fill(p, u"cboMake", Split(s.VehicleMakeText, RecordSeparator()));
  s.VehicleBodyText = local ? LocalList(t, uiutility::mufSourceVehicleBody) : ServerList(u"Cavrel.Find.Browse", u"1");
  BStr units;
  // The local path fetches the units for the record's class and also reloads the occupation list
  // into state. The server path fetches only the units and leaves Occupations as it was.
  if (local) {
    NullableBStr results;
    uiutility::MotorUIFindResultConstants rc{};
    BStr classCode = cx.Record.ClassCode;
    ui_::SharedFind(t).BrowseUOM(results, classCode, rc);
    units = results.value_or(BStr());
    BStr occupations = LocalList(t, uiutility::mufSourceOccupation);
    s.Lists.Occupations = Split(occupations, RecordSeparator());
  } else {
    units = ServerList(u"Cavrel.Find.BrowseUOM", cx.Record.ClassCode);
  }
  Fill(p, u"cboUOM", Split(units, RecordSeparator()));
  // The security devices come from the same state list that GetCodeFlag reads for the maintenance
  // labels.
  Fill(p, u"cboSecurityDevice", s.Lists.SecurityDevices);
}

void Vehicle::DHTMLPage_Load() {
  try {
    // When BeginLoad returns false, the load stops before anything on the page changes.
    if (!BeginLoad()) return;
    ProposalComponent& cx = Component();
    ProposalRecord& r = cx.Record;
    toolkit::ToolkitState& t = cx.Toolkit();
    dom::DocumentPtr p = GetDocument();
    // 3, 4: lengths, upper case, behaviours, hidden elements.
    for (const auto& [id, length] : {std::pair{u"txtYearMake", 4}, std::pair{u"txtSeatCap", 3},
                                     std::pair{u"txtCapacity", 4}, std::pair{u"txtChassisNo", 30},
                                     std::pair{u"txtEngineNo", 30}, std::pair{u"txtLogbookNo", 20},
                                     std::pair{u"txtNoOfClaims", 2}})
      page::El(p, id)->SetMaxLength(length);
    // The saved person count is reset to 1 for this load, so the first save compares the grid
    // against one person.
    cx.State.SavedNamedDriverCount = 1;
    for (const char16_t* id : {u"txtColour", u"txtEngineNo", u"txtChassisNo", u"txtLogbookNo"})
      page::El(p, id)->SetStyle(u"textTransform", u"uppercase");
    page::El(p, u"txtCapacity")->AddBehavior(u"Behaviors/EntryCur.htc");
    for (const char16_t* id : {u"txtSeatCap", u"txtYearMake", u"txtAirbags", u"txtNoOfClaims"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntryNumber.htc");
    for (const char16_t* id : {u"txtChassisNo", u"txtColour", u"txtEngineNo", u"txtLogbookNo", u"txtNoOfClaims"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntrySpace.htc");
    for (const char16_t* id : {u"txtMaintenanceFrom", u"txtMaintenanceTo"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntryDate.htc");
    for (const char16_t* id : {u"txtAirbags", u"chkABS", u"cboLockType", u"chkGSLock", u"lblSafetyFeatures",
                               u"cboSafetyFeature", u"lblVehPrice", u"txtVehPrice", u"lblVehDate", u"txtVehDate"})
      Visibility(p, id, u"hidden");
    // 5: a new named-persons grid, the lists, the record.
    cx.NamedDriverGrid = std::make_unique<toolkit::grids::Driver>(cx);
    LoadOptionLists();
    dom::ElementPtr command = page::El(p, u"esExecuteCommand");
    cx.NamedDriverGrid->BuildHeader(command, page::El(p, u"NPersonHeader"));
    cx.NamedDriverGrid->BuildUI(command, page::El(p, u"NPerson"));
    modProposal::RestorePageFromRecord(cx, kTabVehicle, p, Frame());
    // The model box is made read-only after the restore, so the model changes only through the
    // searches and the model lookup on blur.
    page::SetFieldReadOnly(p, u"txtModel");
    // 6, 7.
    const BStr& marker = cx.State.Parameters.NewRegistrationMarker;
    // LabelClass for the logbook label is true unless the vehicle number equals the
    // new-registration marker, compared case-insensitively.
    LabelClass(p, u"lblLogbookNo", vb::UCase(r.VehicleNo) != vb::UCase(marker));
    bool namedDrivers = cx.State.ProposalCategory == kPrivateCar && ui_::IsNamedDriverCover(t, r.ScopeOfCover);
    // The add-person link is shown only for a private car whose scope of cover is a named-driver
    // cover.
    Visibility(p, u"lnkNPAdd", namedDrivers ? u"" : u"hidden");
    // 8, 9: the class rules, on the page only.
    if (ui_::IsTrailerClass(t, r.ClassCode)) ApplyTrailerClass();
    if (ui_::IsTradePlateClass(t, r.ClassCode)) ApplyTradePlateClass();
    // 10, 11.
    dom::ElementPtr device = page::El(p, u"cboSecurityDevice");
    // A motorcycle's device is fixed to parameter 1064 and the list is disabled, matching what
    // SaveVehiclePage stores. Any other category shows the record's device and can change it.
    if (cx.State.ProposalCategory == kMotorcycle) {
      device->SetValue(ui_::GetSysParameterValue(t, 1064));
      device->SetDisabled(true);
    } else {
      device->SetValue(r.SecurityDevice);
      device->SetDisabled(false);
    }
    LabelClass(p, u"lblNoOfClaims", true);
  } catch (const std::exception& e) {
    // Any exception during the load is shown to the user instead of propagating out of the page
    // event.
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Vehicle::ApplyTrailerClass() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  // Unlike the vehicle-number test at load, this compares the trailer number with the marker
  // case-sensitively.
  LabelClass(p, u"lblLogbookNo", cx.Record.TrailerNo != cx.State.Parameters.NewRegistrationMarker);
  // A trailer has no engine, chassis, seats or capacity of its own. Those fields get the
  // placeholders "-" and "0" and are then made read-only so they cannot be edited.
  for (const char16_t* id : {u"txtEngineNo", u"txtChassisNo"}) page::SetValue(p, id, u"-");
  for (const char16_t* id : {u"txtSeatCap", u"txtCapacity"}) page::SetValue(p, id, u"0");
  for (const char16_t* id : {u"txtEngineNo", u"txtChassisNo", u"txtSeatCap", u"txtCapacity"})
    page::SetFieldReadOnly(p, id);
}

void Vehicle::ApplyTradePlateClass() {
  ProposalComponent& cx = Component();
  toolkit::ToolkitState& t = cx.Toolkit();
  dom::DocumentPtr p = GetDocument();
  // The make comes from parameter 1034. Its model list is fetched with an empty model filter, and
  // the model text is looked up in that list by the code held in parameter 1029.
  BStr make = ui_::GetSysParameterValue(t, 1034);
  BStr models;
  ui_::CallClientProxy(u"Cavrel.Find.FindVehicleModel", make + ParamSeparator(), models);
  page::SetValue(p, u"cboMake", make);
  page::SetValue(p, u"txtModel", ui_::GetDescriptionByCode(ui_::GetSysParameterValue(t, 1029),
                                                            Split(models, RecordSeparator())));
  for (const char16_t* id : {u"txtBody", u"txtEngineNo", u"txtChassisNo", u"txtLogbookNo", u"txtColour"})
    page::SetValue(p, id, u"-");
  for (const char16_t* id : {u"txtNoOfClaims", u"txtSeatCap"}) page::SetValue(p, id, u"0");
  // The year of make is the current year taken from GetCurrentDateTime, so the year check on blur
  // always sees a present year.
  page::SetValue(p, u"txtYearMake", vb::NumberText(vb::Year(vb::CDate(Variant(ui_::GetCurrentDateTime())))));
  // The make is disabled and the other filled fields are read-only, so the placeholder values stay
  // as set.
  page::El(p, u"cboMake")->SetDisabled(true);
  for (const char16_t* id : {u"txtModel", u"txtBody", u"txtEngineNo", u"txtChassisNo", u"txtLogbookNo",
                             u"txtNoOfClaims", u"txtYearMake", u"txtColour", u"txtSeatCap"})
    page::SetFieldReadOnly(p, id);
}

void Vehicle::cboMake_onchange() { modProposal::ChangeVehicleMake(Component(), GetDocument()); }

void Vehicle::lnkSearchModel_onclick() {
  Guarded([this] {
    ProposalComponent& cx = Component();
    ProposalRecord& r = cx.Record;
    dom::DocumentPtr p = GetDocument();
    constexpr char16_t kAppId[] = u"Cavrel.Find.FindVehicleModel";
    BStr models;
    // The search sends the chosen make, then the parameter separator, then whatever model text is
    // typed.
    std::int32_t status =
        ui_::CallClientProxy(kAppId, page::Value(p, u"cboMake") + ParamSeparator() + page::Value(p, u"txtModel"), models);
    // Status 2 asks the user to narrow the search and offers no list.
    if (status == 2) {
      Box(u"Please refine your select constrains. Tips: use [Iswara 1.3] instead of [Proton].", u"Select Model",
          ui::MB_OK | ui::MB_ICONINFORMATION);
      return;
    }
    if (status != 0) {
      // A failed search is reported, not offered as a list to choose from.
      ui_::ShowErrorMessage(status, u"The vehicle models could not be found.", kAppId);
      return;
    }
    // The model list is cached for the dialog. DialogOpen is set for as long as the dialog is up
    // and is cleared again if ShowModalDialog throws before the exception is rethrown, so it never
    // stays set.
    ui_::CacheDialogData(models);
    cx.State.DialogOpen = true;
    Variant answer;
    try {
      answer = Frame().ShowModalDialog(u"dlgSrch.htm", Variant(BStr(u"SearchModel")), kSearchFeatures);
    } catch (...) {
      cx.State.DialogOpen = false;
      throw;
    }
    cx.State.DialogOpen = false;
    std::vector<BStr> chosen = ChosenRow(answer);
    // An empty row means the dialog closed without a choice, and nothing changes.
    if (chosen.empty()) return;
    // Item 1 of the chosen row is the model code. GetVehicleModelDetails then fills the model,
    // capacity, unit, body and seat fields of the record from the list for that code.
    r.ModelCode = ItemOf(chosen, 1);
    ui_::GetVehicleModelDetails(models, r.ModelCode, r.Model, r.Capacity, r.CapacityUOM, r.BodyType, r.SeatCapacity);
    page::SetValue(p, u"txtModel", r.Model);
    page::SetValue(p, u"txtCapacity", CapacityShown(r.Capacity, r.CapacityUOM));
    page::SetValue(p, u"cboUOM", r.CapacityUOM);
    page::SetValue(p, u"txtSeatCap", r.SeatCapacity);
    page::SetValue(p, u"txtBody", r.BodyType);
    // A zero seat count is blanked except for a trailer class, where ApplyTrailerClass itself sets
    // seats to "0".
    if (IsZeroSeats(r.SeatCapacity) && !ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode)) {
      r.SeatCapacity.clear();
      page::SetValue(p, u"txtSeatCap", u"");
    }
  });
}

void Vehicle::lnkSearchBody_onclick() {
  Guarded([this] {
    ProposalComponent& cx = Component();
    // The body list is the text LoadOptionLists fetched. DialogOpen is handled exactly as in the
    // model search.
    ui_::CacheDialogData(cx.State.VehicleBodyText);
    cx.State.DialogOpen = true;
    Variant answer;
    try {
      answer = Frame().ShowModalDialog(u"dlgSrch.htm", Variant(BStr(u"SearchBody")), kSearchFeatures);
    } catch (...) {
      cx.State.DialogOpen = false;
      throw;
    }
    cx.State.DialogOpen = false;
    std::vector<BStr> chosen = ChosenRow(answer);
    // Item 2 of the chosen row becomes the body text. Only the page changes here; the record takes
    // it at save.
    if (!chosen.empty()) page::SetValue(GetDocument(), u"txtBody", ItemOf(chosen, 2));
  });
}

void Vehicle::txtModel_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  // The lookup runs only when the make equals parameter 1034, the make that ApplyTradePlateClass
  // sets.
  if (page::Value(p, u"cboMake") != ui_::GetSysParameterValue(cx.Toolkit(), 1034)) return;
  BStr reply;
  // A non-zero status leaves the page exactly as the user left it.
  if (ui_::CallClientProxy(u"DazoRodazaded.Validation.VehicleModel", page::Value(p, u"txtModel"), reply) != 0) return;
  std::vector<BStr> f = Split(reply, toolkit::modStdFunc::FieldSeparator());
  // The reply is padded to seven fields, so a short reply fills the remaining boxes with empty
  // text instead of indexing past the end.
  f.resize(7);
  page::SetValue(p, u"cboMake", f[0]);
  cx.Record.ModelCode = f[1];
  page::SetValue(p, u"txtModel", f[2]);
  // Here a numeric capacity always gets two decimals, whatever the unit. Of the record's fields,
  // only ModelCode is set on this path.
  page::SetValue(p, u"txtCapacity", vb::IsNumeric(Variant(f[3])) ? vb::FormatNumber(Variant(f[3]), 2) : f[3]);
  page::SetValue(p, u"cboUOM", f[4]);
  page::SetValue(p, u"txtBody", f[5]);
  page::SetValue(p, u"txtSeatCap", f[6]);
  if (IsZeroSeats(f[6]) && !ui_::IsTrailerClass(cx.Toolkit(), cx.Record.ClassCode)) page::SetValue(p, u"txtSeatCap", u"");
}

void Vehicle::txtCapacity_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  dom::ElementPtr box = page::El(p, u"txtCapacity");
  BStr value = box->Value();
  // An empty capacity is left unchecked, and the record is not updated.
  if (value.empty()) return;
  // 1: a trade plate counts whole units.
  if (ui_::IsTradePlateClass(cx.Toolkit(), cx.Record.ClassCode)) {
    Variant v(value);
    // A trade plate takes whole numbers only. For example, "3" passes, while "2.5" or non-numeric
    // text gets catalogue message 2210008 and focus, and the record is not updated.
    if (!vb::IsNumeric(v) || vb::CDbl(v) != static_cast<double>(static_cast<long long>(vb::CDbl(v)))) {
      CatalogueMessage(2210008, u"Invalid Data", u"capacity value for Trade Plate class");
      FocusAndSelect(p, u"txtCapacity");
      return;
    }
  }
  // 2, 3.
  if (!box->ReadOnly()) {
    BStr unit = page::Value(p, u"cboUOM");
    // Here the unit "C" gets 0 decimals and every other unit, empty included, gets 2.
    int decimals = unit == u"C" ? 0 : 2;
    BStr answer;
    cx.SharedValidation().CheckCapacity(vb::CCur(Variant(value)), answer);
    if (!answer.empty()) {
      box->Select();
      InvalidData(answer);
      // A rejected capacity is replaced with 1 in the unit's precision ("1" or "1.00"), and that
      // value is what the record stores.
      box->SetValue(vb::FormatNumber(Variant(1), decimals));
      FocusAndSelect(p, u"txtCapacity");
    } else {
      box->SetValue(vb::FormatNumber(Variant(value), decimals));
    }
  }
  // The record always takes what the box finally shows, which is the formatted or replaced value.
  cx.Record.Capacity = box->Value();
}

void Vehicle::cboUOM_onchange() {
  ProposalComponent& cx = Component();
  ProposalState& s = cx.State;
  // A unit change can change the tariff, so the user's own premium, loading and excess are dropped
  // and both premiums are marked for recalculation.
  cx.Record.CapacityUOM = page::Value(GetDocument(), u"cboUOM");
  s.UserTariffPremium = s.UserLoadingPct = s.UserExcess = false;
  s.TariffRecalcNeeded = s.RatedRecalcNeeded = true;
}

void Vehicle::cboUOM_onblur() {
  dom::DocumentPtr p = GetDocument();
  // Leaving the unit list reformats the capacity for that unit through CapacityShown.
  page::SetValue(p, u"txtCapacity", CapacityShown(page::Value(p, u"txtCapacity"), page::Value(p, u"cboUOM")));
}

void Vehicle::txtSeatCap_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  dom::ElementPtr box = page::El(p, u"txtSeatCap");
  BStr value = vb::Trim(box->Value());
  if (!box->ReadOnly() && !value.empty()) {
    BStr answer;
    // The trimmed text is converted with CInt and narrowed to 16 bits for the check. A rejected
    // value empties the box, and the record takes that empty value.
    cx.SharedValidation().CheckSeatCapacity(static_cast<std::int16_t>(vb::CInt(Variant(value))), answer);
    if (!answer.empty()) {
      box->Select();
      InvalidData(answer);
      box->SetValue(u"");
      FocusAndSelect(p, u"txtSeatCap");
    }
  }
  cx.Record.SeatCapacity = box->Value();
}

void Vehicle::txtYearMake_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  dom::ElementPtr box = page::El(p, u"txtYearMake");
  // CheckYearField works on its own copy of the element pointer, so box still names the year field
  // afterwards.
  dom::ElementPtr checked = box;
  // A field that fails CheckYearField is emptied and focused without a message. A field that
  // passes goes through the year-made check below, which empties it on refusal.
  if (ui_::CheckYearField(cx.Toolkit(), checked)) {
    BStr value = box->Value();
    if (!value.empty()) {
      std::int32_t made = vb::CLng(Variant(value));
      BStr answer;
      cx.SharedValidation().CheckYearMade(made, answer);
      if (!answer.empty()) {
        box->Select();
        Box(answer, u"Invalid Format", ui::MB_OK | ui::MB_ICONEXCLAMATION);
        box->SetValue(u"");
        FocusAndSelect(p, u"txtYearMake");
      }
    }
  } else {
    box->SetValue(u"");
    box->Select();
    box->Focus();
  }
  // The record takes the field as it ends up, including the emptied value after a refusal.
  cx.Record.YearOfMake = box->Value();
}

void Vehicle::cboSecurityDevice_onchange() {
  dom::DocumentPtr p = GetDocument();
  // A new device invalidates any maintenance period, so both dates are cleared on every change.
  page::SetValue(p, u"txtMaintenanceFrom", u"");
  page::SetValue(p, u"txtMaintenanceTo", u"");
  BStr device = page::Value(p, u"cboSecurityDevice");
  // The maintenance labels follow the new device's flag, exactly as RestoreVehiclePage computes
  // them.
  bool maintained = !device.empty() && ui_::GetCodeFlag(device, Component().State.Lists.SecurityDevices);
  LabelClass(p, u"lblMaintenanceFrom", maintained);
  LabelClass(p, u"lblMaintenanceTo", maintained);
}

// Adds one empty row. SaveVehiclePage later reads the grid's count and rows, blank ones included.
void Vehicle::lnkNPAdd_onclick() { DriverGrid(Component()).Add(u"", u"", u"", u"", u"", u"", u""); }

void Vehicle::lnkNPDelete_onclick() {
  // The selected row is removed only after the user confirms. The delete link is hidden either
  // way.
  if (ConfirmRowRemoval()) DriverGrid(Component()).RemoveRow();
  Visibility(GetDocument(), u"lnkNPDelete", u"hidden");
}

}  // namespace pelmar::proposal
