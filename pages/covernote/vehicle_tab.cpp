// The Vehicle tab's members: the vehicle, its security and goods, and the named persons of the
// Driver grid, with the insured's own row kept in step with the Cover tab.
#include <array>

#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/entry/tab_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote::modCoverNote {

namespace {

using page::Checked;
using page::El;
using page::SetValue;
using page::Value;

// This reads a field's value upper-cased.
BStr Upper(const dom::DocumentPtr& p, BStrView id) { return vb::UCase(Value(p, id)); }

// The eight named-person columns are parallel lists, and one index is the same person in each.
std::array<TextList*, 8> NamedPersons(CoverNoteRecord& r) {
  return {&r.NamedDriverNames,      &r.NamedDriverICNos,   &r.NamedDriverDOBs,        &r.NamedDriverLicenceDates,
          &r.NamedDriverLicenceNos, &r.NamedDriverGenders, &r.NamedDriverOccupations, &r.NamedDriverRelationships};
}

void EmptyNamedPersons(CoverNoteRecord& r) {
  // Each list is left with one empty item, not with none. That is the record's form for "no named
  // persons".
  for (TextList* list : NamedPersons(r)) list->assign(1, BStr());
}

// A personal insured's row: named as the insured or as the default named driver.
bool IsInsuredsRow(const CoverNoteEntryState& s, const BStr& name) {
  // Only a personal insured (type P) has an own row: one named as the insured or as the default
  // named driver.
  return s.Record.InsuredType == u"P" && (name == s.Record.Name || name == s.DefaultNamedDriver);
}

// The capacity as the page shows it: whole for drivers, cubic capacity, passengers or no unit.
BStr CapacityShown(const CoverNoteRecord& r) {
  // Units D, C and P, or no unit, show whole numbers. Every other unit shows two decimals.
  if (r.Capacity.empty()) return BStr();
  const BStr& unit = r.VehicleUOMCode;
  bool whole = unit == u"D" || unit == u"C" || unit == u"P" || unit.empty();
  return AmountShown(r.Capacity, whole ? 0 : 2);
}

// An empty date stays empty instead of being formatted.
BStr DateOrEmpty(const BStr& date) { return date.empty() ? BStr() : page::FormatDate(Variant(date)); }

// The text is kept only when it reads as a date, and "" is kept otherwise.
BStr LicenceDateOrEmpty(const BStr& date) { return vb::IsDate(Variant(date)) ? date : BStr(); }

// Each entry pairs a yes/no radio button pair with the record member that stores the answer as "1"
// or "0".
struct OptionPair {
  const char16_t* yes;
  const char16_t* no;
  BStr CoverNoteRecord::*member;
};
constexpr OptionPair kOptionPairs[] = {{u"optHRYes", u"optHRNo", &CoverNoteRecord::HRYes},
                                       {u"optCGYes", u"optCGNo", &CoverNoteRecord::CGYes},
                                       {u"optCPYes", u"optCPNo", &CoverNoteRecord::CPYes}};

}  // namespace

// Copies the page into the record and tracks a change in the number of named drivers. It then
// reads the Driver grid's rows and copies the insured's own row back into the Cover tab's members.
void SaveVehicleTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;

  // 1: the page's fields.
  r.VehicleMakeCode = Value(p, u"cboVehicleMakeCode");
  r.Model = Value(p, u"txtModel");
  r.Body = Value(p, u"txtBody");
  r.Capacity = Value(p, u"txtCapacity");
  r.VehicleUOMCode = Value(p, u"cboVehicleUOMCode");
  r.SeatingCapacity = Value(p, u"txtSeatingCapacity");
  r.YearMade = Value(p, u"txtYearMade");
  r.EngineNumber = Upper(p, u"txtEngineNumber");
  r.ChassisNumber = Upper(p, u"txtChassisNumber");
  r.LogBookNumber = Upper(p, u"txtLogBookNumber");
  r.TrChassisNo = Upper(p, u"txtTrChassisNo");
  r.NoOfClaims = Value(p, u"txtNoOfClaims");
  r.LockType = Value(p, u"cboLockType");
  r.VehColor = Upper(p, u"txtVehColor");
  r.GSLock = Checked(p, u"chkGSLock") ? u"1" : u"0";
  r.SafetyFeature = Value(p, u"cboSafetyFeature");
  BStr hazard = Value(p, u"cboHazard");
  // Hazard "1" is stored as "1" and "2" as "0". Any other choice is stored as "".
  r.Hazard = hazard == u"1" ? BStr(u"1") : hazard == u"2" ? BStr(u"0") : BStr();
  r.GoodsDescription = Value(p, u"txtGoodsDescription");
  r.MPUW = Value(p, u"txtMPUW");
  r.MPLW = Value(p, u"txtMPLW");
  // Only the yes button is read: checked stores "1", anything else "0".
  for (const OptionPair& pair : kOptionPairs) r.*pair.member = Checked(p, pair.yes) ? u"1" : u"0";
  // A motorcycle's security device comes from system parameter 1064, not from the page.
  r.SecurityDevice = r.ClassGroup == u"MOTORCYCLE" ? toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1064)
                                                   : Value(p, u"cboSecurityDevice");
  r.MaintenanceFrom = DateOrEmpty(Value(p, u"txtMaintenanceFrom"));
  r.MaintenanceTo = DateOrEmpty(Value(p, u"txtMaintenanceTo"));

  // 2, 3: a changed number of named drivers is a new premium; the driver covers follow it.
  toolkit::grids::Driver& grid = tabs::GridOf(s.DriverGrid);
  std::int32_t n = grid.GetNoOfDrivers();
  const BStr& type = r.TransactionType;
  // Transaction types T, E and D neither track the driver count nor sync the driver covers.
  if (type != u"T" && type != u"E" && type != u"D") {
    if (n != s.NamedDriverCount) {
      s.RatedPremiumRecalcNeeded = s.PremiumFactorsChanged = true;
      // Recalculation is asked for and the rated factors are marked unchanged together, only when
      // the count differs from the last save.
      s.RatedPremiumFactorsChanged = false;
    }
    // The count is stored after the comparison, so the next save compares against this one.
    s.NamedDriverCount = n;
    SyncNamedDriverCovers(cx, n);
  }

  // 4, 5: the named persons of the grid.
  if (n < 1) {
    EmptyNamedPersons(r);
    return;
  }
  // The lists are sized to the grid's count before the grid fills them.
  for (TextList* list : NamedPersons(r)) list->assign(static_cast<std::size_t>(n), BStr());
  grid.GetNamedDrivers(r.NamedDriverNames, r.NamedDriverICNos, r.NamedDriverDOBs, r.NamedDriverLicenceDates,
                       r.NamedDriverLicenceNos, r.NamedDriverGenders, r.NamedDriverOccupations,
                       r.NamedDriverRelationships);

  // 6: the insured's own row goes back into the Cover tab's members.
  for (std::size_t i = 0; i < r.NamedDriverNames.size(); ++i) {
    // For a company with unit D every row counts as the insured's own. Rows are taken in order, so
    // the last such row's values win.
    bool own = IsInsuredsRow(s, r.NamedDriverNames[i]) || (r.InsuredType == u"C" && r.VehicleUOMCode == u"D");
    if (!own) continue;
    const BStr& ic = r.NamedDriverICNos[i];
    // The IC goes to the new or the old NRIC by its form. An IC of neither form changes neither.
    if (IsNewNRIC(ic)) {
      if (r.NRIC != ic) r.NRIC = ic;
    } else if (IsOldNRIC(ic)) {
      if (r.OldNRIC != ic) r.OldNRIC = ic;
    }
    r.LicenseDate = r.NamedDriverLicenceDates[i];
    r.DOB = r.NamedDriverDOBs[i];
    r.Gender = r.NamedDriverGenders[i];
  }
}

// Fills the page from the record and marks the maintenance labels. It then rebuilds the named
// persons, adds them to the grid when one exists, and sets the three radio pairs.
void RestoreVehicleTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;

  // 1: the vehicle and its security.
  SetValue(p, u"cboVehicleMakeCode", r.VehicleMakeCode);
  SetValue(p, u"txtModel", r.Model);
  SetValue(p, u"txtBody", r.Body);
  SetValue(p, u"txtVehColor", r.VehColor);
  SetValue(p, u"txtCapacity", CapacityShown(r));
  SetValue(p, u"cboVehicleUOMCode", r.VehicleUOMCode);
  SetValue(p, u"txtSeatingCapacity", r.SeatingCapacity);
  SetValue(p, u"txtYearMade", r.YearMade);
  SetValue(p, u"txtEngineNumber", r.EngineNumber);
  SetValue(p, u"txtChassisNumber", r.ChassisNumber);
  SetValue(p, u"txtLogBookNumber", r.LogBookNumber);
  SetValue(p, u"txtTrChassisNo", r.TrChassisNo);
  SetValue(p, u"cboSafetyFeature", r.SafetyFeature);
  SetValue(p, u"cboLockType", r.LockType);
  // The lock is checked only for a non-empty value that converts to true.
  page::SetChecked(p, u"chkGSLock", !r.GSLock.empty() && vb::CBool(Variant(r.GSLock)));
  SetValue(p, u"cboSecurityDevice", r.SecurityDevice);
  SetValue(p, u"txtMaintenanceFrom", DateOrEmpty(r.MaintenanceFrom));
  SetValue(p, u"txtMaintenanceTo", DateOrEmpty(r.MaintenanceTo));

  // 2: the maintenance dates are mandatory for a device the list flags.
  bool flagged = toolkit::modStdUI::GetCodeFlag(r.SecurityDevice, s.SecurityDeviceList) && !r.SecurityDevice.empty();
  for (auto id : {u"lblMaintenanceFrom", u"lblMaintenanceTo"})
    El(p, id)->SetClassName(flagged ? u"clsMandatoryLabel" : u"clsLabel");

  // 3, 4: the named persons, the insured's own row from the Cover tab (rows only on a page that
  // holds its grid).
  toolkit::grids::Driver* grid = s.DriverGrid.get();
  // Named persons are rebuilt only when the first name is not empty.
  if (!r.NamedDriverNames.empty() && !r.NamedDriverNames[0].empty()) {
    for (std::size_t i = 0; i < r.NamedDriverNames.size(); ++i) {
      auto at = [&r, i](TextList& list) -> BStr& { return tabs::Item(list, i); };
      // The insured's row is overwritten from the Cover tab's members, using the new NRIC when
      // HasNRIC is set and the old one otherwise.
      if (IsInsuredsRow(s, r.NamedDriverNames[i])) {
        at(r.NamedDriverICNos) = s.HasNRIC ? r.NRIC : r.OldNRIC;
        at(r.NamedDriverDOBs) = r.DOB;
        at(r.NamedDriverLicenceNos) = r.DrivingLicenseNumber;
        at(r.NamedDriverGenders) = r.Gender;
        at(r.NamedDriverLicenceDates) = LicenceDateOrEmpty(r.LicenseDate);
      } else if (r.VehicleUOMCode == u"P" && r.InsuredType == u"C") {
        if (grid)
          grid->AddDisplayCompany(r.NamedDriverNames[i], at(r.NamedDriverICNos), u"", u"", at(r.NamedDriverGenders),
                                  u"", u"");
        continue;
      }
      if (grid)
        grid->Add(r.NamedDriverNames[i], at(r.NamedDriverICNos), at(r.NamedDriverDOBs), at(r.NamedDriverLicenceDates),
                  at(r.NamedDriverGenders), at(r.NamedDriverOccupations), at(r.NamedDriverRelationships));
    }
  } else if (r.ClassGroup == u"PRIVATE" && toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), r.MotorCoverCode) &&
             r.InsuredType == u"P") {
    // Every list first gets at least one item, so the first row can be cleared and filled.
    for (TextList* list : NamedPersons(r))
      if (list->empty()) list->assign(1, BStr());
    for (TextList* list : NamedPersons(r)) (*list)[0].clear();
    r.NamedDriverNames[0] = s.DefaultNamedDriver;
    r.NamedDriverLicenceDates[0] = LicenceDateOrEmpty(r.LicenseDate);
    if (grid) grid->Add(r.NamedDriverNames[0], u"", u"", r.NamedDriverLicenceDates[0], u"", u"", u"");
  } else {
    EmptyNamedPersons(r);
  }

  // 5: claims, goods and the commercial-vehicle answers.
  SetValue(p, u"txtNoOfClaims", r.NoOfClaims);
  // Any stored value other than "1" shows as "0".
  SetValue(p, u"cboHazard", r.Hazard == u"1" ? u"1" : u"0");
  SetValue(p, u"txtGoodsDescription", r.GoodsDescription);
  SetValue(p, u"txtMPUW", r.MPUW);
  SetValue(p, u"txtMPLW", r.MPLW);
  for (const OptionPair& pair : kOptionPairs) {
    bool yes = r.*pair.member == u"1";
    // The other button is cleared before this one is checked, so the pair never shows both
    // checked.
    page::SetChecked(p, yes ? pair.no : pair.yes, false);
    page::SetChecked(p, yes ? pair.yes : pair.no, true);
  }

  // 6: no named person is highlighted yet.
  page::SetVisibility(p, u"lnkDeleteNPerson", false);
}

}  // namespace pelmar::covernote::modCoverNote
