// The Cover tab's field handlers: insured type and class of cover, the yes/no questions, the date
// of birth and licence with the driving-experience rule, the numbers, agent, client code, date of
// issue, address, phones and e-mail, the period of cover and the premium tab, the vehicle and
// trailer numbers with the class group.
#include "client/message/message.h"
#include "client/uiutility/validation.h"
#include "pages/entry/entry_handlers.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/pages/cov_cover.h"
#include "pages/covernote/pages/cov_cover_util.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote {

namespace {

using cover::Exclaim;
using cover::kInvalidData;
using page::Checked;
using page::El;
using page::Value;
namespace ui_ = toolkit::modStdUI;

// The label text that CheckDrivingExperience compares with lblLicense's inner text. On a match the
// licence box holds a date; otherwise it holds a count of years of driving.
constexpr char16_t kLicenceByDate[] = u"License No./ Date:";
// The message number that txtDOB_onblur passes to IMessage::MessageBox when the age from the date
// of birth is below the minimum.
constexpr std::int32_t kMinimumAgeMessage = 1210040;

// Passing false enables the element, so this one helper serves both directions.
void Disable(const dom::DocumentPtr& p, BStrView id, bool disabled) { El(p, id)->SetDisabled(disabled); }

// The colour a list takes back when it applies again: the body's.
void BodyBackground(const dom::DocumentPtr& p, BStrView id) {
  // With no body, the colour is set to an empty string, which clears the inline background rather
  // than copying one.
  auto body = p->Body();
  El(p, id)->SetStyle(u"backgroundColor", body ? body->GetStyle().BackgroundColor() : std::u16string());
}

// Returns 0 when there is no current event, so the Enter checks (key code 13) in the keypress
// handlers then do nothing.
std::int32_t KeyCode(dom::Window& w) {
  dom::Event* e = w.CurrentEvent();
  return e ? e->keyCode : 0;
}

// A space typed into a number or address box never arrives.
void SwallowSpace(dom::Window& w) { modCoverNote::CancelSpaceKey(w); }

// The current date and time from the toolkit, put through page::FormatDate so it matches the other
// date boxes.
BStr Today() { return page::FormatDate(Variant(ui_::GetCurrentDateTime())); }

// The end of a one-year period starting at the given text, worked out by GetOneYearExpiryDate and
// formatted the same way as Today.
BStr OneYearFrom(const BStr& start) {
  return page::FormatDate(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(start))));
}

// Converts text through a Variant with vb::CInt. Text that is not a number is not turned into
// zero, which is why txtDOB_onblur fills in an empty parameter first.
std::int16_t Whole(const BStr& text) { return vb::CInt(Variant(text)); }

// The nature-of-business list emptied, enabled and filled after a blank option; the entry's code
// chosen when the entry's insured is of the layout's type. The entry holds one list for both types.
void FillNatureOfBusiness(const dom::DocumentPtr& p, const CoverNoteEntryState& s, BStrView insuredType) {
  // The value is cleared before the refill, so a code from the previous insured type does not stay
  // selected.
  page::SetValue(p, u"cboNatBiz", u"");
  Disable(p, u"cboNatBiz", false);
  // The first row is FieldSeparator alone, which gives the list its blank option ahead of the
  // entry's rows.
  TextList rows{toolkit::modStdFunc::FieldSeparator()};
  rows.insert(rows.end(), s.NatBizList.begin(), s.NatBizList.end());
  dom::ElementPtr list = El(p, u"cboNatBiz");
  ui_::FillSelectOptions(list, rows, 0, 1, true, Variant(), false);
  // With an insured of the other type, the list stays on the blank option that was set before the
  // fill.
  if (s.Record.InsuredType == insuredType) page::SetValue(p, u"cboNatBiz", s.Record.NatBiz);
}

}  // namespace

// Every row of the table sets exactly one of the two member pointers. Handlers that return a bool
// keep their result through the bound lambda. Plain handlers are wrapped in a lambda with no
// result. Each handler is bound under its event name inside ShowingErrors.
void COVCover::AttachFieldHandlers() {
  auto doc = GetDocument();
  // One table row: the event name given to doc->Bind, plus either a bool-returning handler or a
  // void handler, with the other pointer null.
  struct Handler {
    const char16_t* name;
    bool (COVCover::*returning)();
    void (COVCover::*plain)();
  };
  const Handler handlers[] = {
      {u"optPersonalType_onclick", &COVCover::optPersonalType_onclick, nullptr},
      {u"optCompanyType_onclick", &COVCover::optCompanyType_onclick, nullptr},
      {u"optPrivateCover_onclick", &COVCover::optPrivateCover_onclick, nullptr},
      {u"optCommercialCover_onclick", &COVCover::optCommercialCover_onclick, nullptr},
      {u"optMotorcycleCover_onclick", &COVCover::optMotorcycleCover_onclick, nullptr},
      {u"optFTZYes_onclick", &COVCover::optFTZYes_onclick, nullptr},
      {u"optFTZNo_onclick", &COVCover::optFTZNo_onclick, nullptr},
      {u"optGSTRegisteredYes_onclick", &COVCover::optGSTRegisteredYes_onclick, nullptr},
      {u"optGSTRegisteredNo_onclick", &COVCover::optGSTRegisteredNo_onclick, nullptr},
      {u"optPDPAYes_onclick", &COVCover::optPDPAYes_onclick, nullptr},
      {u"optPDPANo_onclick", &COVCover::optPDPANo_onclick, nullptr},
      {u"txtDOB_onblur", nullptr, &COVCover::txtDOB_onblur},
      {u"txtLicenseDate_onblur", nullptr, &COVCover::txtLicenseDate_onblur},
      {u"txtCoverNoteNumber_onblur", nullptr, &COVCover::txtCoverNoteNumber_onblur},
      {u"txtCoverNoteNumber_onkeypress", &COVCover::txtCoverNoteNumber_onkeypress, nullptr},
      {u"txtCoverNoteNumber1_onblur", nullptr, &COVCover::txtCoverNoteNumber1_onblur},
      {u"txtCoverNoteNumber1_onkeypress", &COVCover::txtCoverNoteNumber1_onkeypress, nullptr},
      {u"txtAgentCode_onblur", nullptr, &COVCover::txtAgentCode_onblur},
      {u"txtClientCode_onkeypress", &COVCover::txtClientCode_onkeypress, nullptr},
      {u"txtDateOfIssue_onblur", nullptr, &COVCover::txtDateOfIssue_onblur},
      {u"txtAddress_onblur", nullptr, &COVCover::txtAddress_onblur},
      {u"txtBizTel_onblur", nullptr, &COVCover::txtBizTel_onblur},
      {u"txtPostal_onblur", nullptr, &COVCover::txtPostal_onblur},
      {u"txtHouseTel_onblur", nullptr, &COVCover::txtHouseTel_onblur},
      {u"txtMobileTel_onblur", nullptr, &COVCover::txtMobileTel_onblur},
      {u"txtEmail_onblur", nullptr, &COVCover::txtEmail_onblur},
      {u"txtEmail_onkeypress", &COVCover::txtEmail_onkeypress, nullptr},
      {u"txtMortgagee_onkeypress", &COVCover::txtMortgagee_onkeypress, nullptr},
      {u"txtNRIC_onblur", nullptr, &COVCover::txtNRIC_onblur},
      {u"txtOldNRIC_onblur", nullptr, &COVCover::txtOldNRIC_onblur},
      {u"txtOldNRIC_onclick", &COVCover::txtOldNRIC_onclick, nullptr},
      {u"txtBusinessRegistration_onblur", nullptr, &COVCover::txtBusinessRegistration_onblur},
      {u"txtName_onblur", nullptr, &COVCover::txtName_onblur},
      {u"txtEffectiveDate_onblur", nullptr, &COVCover::txtEffectiveDate_onblur},
      {u"txtEffectiveDate_onkeypress", &COVCover::txtEffectiveDate_onkeypress, nullptr},
      {u"txtExpiryDate_onblur", nullptr, &COVCover::txtExpiryDate_onblur},
      {u"txtExpiryDate_onkeypress", &COVCover::txtExpiryDate_onkeypress, nullptr},
      {u"txtDocumentNumber_onblur", nullptr, &COVCover::txtDocumentNumber_onblur},
      {u"txtDocumentNumber_onkeypress", &COVCover::txtDocumentNumber_onkeypress, nullptr},
      {u"txtVehicleNumber_onblur", nullptr, &COVCover::txtVehicleNumber_onblur},
      {u"txtVehicleNumber_onkeypress", &COVCover::txtVehicleNumber_onkeypress, nullptr},
      {u"txtTrailerNumber_onblur", nullptr, &COVCover::txtTrailerNumber_onblur},
      {u"txtTrailerNumber_onkeypress", &COVCover::txtTrailerNumber_onkeypress, nullptr},
  };
  // The loop chooses the lambda form by whether the returning pointer is set, so a row with both
  // pointers null would bind a call through a null member pointer.
  for (const Handler& h : handlers) {
    if (h.returning)
      doc->Bind(h.name, ShowingErrors([this, f = h.returning] { return (this->*f)(); }));
    else
      doc->Bind(h.name, ShowingErrors([this, f = h.plain] { (this->*f)(); }));
  }
}

// ---- insured type ----

bool COVCover::optPersonalType_onclick() {
  // Order matters here. The option is checked first, so GetUse and the layout see the personal
  // type. The named drivers are reset only after the layout has refilled the fields.
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  dom::DocumentPtr p = GetDocument();
  // Records whether the layout finished, so the catch can report success when the failure came
  // later, in the named-driver or PDPA step.
  bool laidOut = false;
  try {
    page::SetChecked(p, u"optPersonalType", true);
    GetUse();
    ApplyPersonalInsuredLayout(true);
    laidOut = true;
    // The entry's default named driver is kept only for private cover with a named-driver motor
    // cover code. In every other case the named drivers are reset with an empty default.
    bool insuredDrives = Checked(p, u"optPrivateCover") && ui_::IsNamedDriverCover(cx.Toolkit(), Value(p, u"cboMotorCoverCode"));
    cover::ResetNamedDrivers(s.Record, insuredDrives ? s.DefaultNamedDriver : BStr());
    // When the PDPA question is shown, both answers are unchecked and enabled and the stored
    // consent is cleared, so a personal insured must answer again.
    if (El(p, u"lblPDPA")->GetStyle().Visibility() == u"visible") {
      for (auto id : {u"optPDPAYes", u"optPDPANo"}) {
        page::SetChecked(p, id, false);
        page::EnableField(p, id);
      }
      s.Record.PDPAConsent.clear();
    }
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return laidOut;
  }
}

// Unlike the personal click, the layout is applied before GetUse. The premium flags are set the
// same way the personal layout sets them.
bool COVCover::optCompanyType_onclick() {
  CoverNoteEntryState& s = Component().Entry();
  dom::DocumentPtr p = GetDocument();
  try {
    page::SetChecked(p, u"optCompanyType", true);
    ApplyCompanyInsuredLayout();
    GetUse();
    s.PremiumFactorsChanged = s.RatedPremiumRecalcNeeded = true;
    s.RatedPremiumFactorsChanged = false;
    cover::ResetNamedDrivers(s.Record, BStr());
    // A company is given PDPA consent "Y". Both options are disabled so the answer cannot be
    // changed while the type stays company.
    if (El(p, u"lblPDPA")->GetStyle().Visibility() == u"visible") {
      page::SetChecked(p, u"optPDPAYes", true);
      page::SetChecked(p, u"optPDPANo", false);
      page::DisableField(p, u"optPDPAYes");
      page::DisableField(p, u"optPDPANo");
      s.Record.PDPAConsent = u"Y";
    }
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

// The business fields are cleared and disabled, the personal fields are enabled and refilled from
// the record, and the premium flags are marked. resetServiceTax decides whether the record's
// service tax percentage goes back to "0"; optPersonalType_onclick always passes true.
void COVCover::ApplyPersonalInsuredLayout(bool resetServiceTax) {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();

  page::SetValue(p, u"txtBusinessRegistration", u"");
  for (auto id : {u"txtBusinessRegistration", u"optFTZYes", u"optFTZNo"}) page::DisableField(p, id);
  El(p, u"lblBussRegNo")->SetClassName(u"clsLabel");
  El(p, u"lblFTZ")->SetClassName(u"clsLabel");

  El(p, u"lblICNo")->SetClassName(u"clsMandatoryLabel");
  for (auto id : {u"txtOldNRIC", u"txtNRIC", u"txtDrivingLicenseNumber", u"txtLicenseDate", u"txtLicenceClass"})
    page::EnableField(p, id);
  Disable(p, u"cboNationality", false);
  El(p, u"lblNationality")->SetInnerHTML(u"Nationality:");
  page::EnableField(p, u"txtDOB");
  El(p, u"lblDOB")->SetClassName(u"clsMandatoryLabel");

  page::SetValue(p, u"txtOldNRIC", r.OldNRIC);
  page::SetValue(p, u"txtNRIC", r.NRIC);
  page::SetValue(p, u"txtDrivingLicenseNumber", r.DrivingLicenseNumber);
  page::SetValue(p, u"txtLicenceClass", r.LicenceClass);
  page::SetValue(p, u"cboNationality", r.Nationality);
  page::SetValue(p, u"txtDOB", r.DOB);

  Disable(p, u"chkArmyIC", false);
  // When CheckNewIC returns "0" for the IC number, the army IC box is ticked and the old IC box is
  // fixed at "-" and made read-only. Any other result leaves the box unticked.
  if (ui_::CheckNewIC(Value(p, u"txtNRIC"), false) == u"0") {
    page::SetChecked(p, u"chkArmyIC", true);
    page::SetValue(p, u"txtOldNRIC", u"-");
    page::SetFieldReadOnly(p, u"txtOldNRIC");
  } else {
    page::SetChecked(p, u"chkArmyIC", false);
  }

  Disable(p, u"cboMaritalStat", false);
  // "S" is filled in when either the screen or the record has no marital status, so a record value
  // the list did not take still falls back to "S".
  if (Value(p, u"cboMaritalStat").empty() || r.MaritalStat.empty()) page::SetValue(p, u"cboMaritalStat", u"S");
  BodyBackground(p, u"cboMaritalStat");

  El(p, u"lblGenderAndMaritalStatus")->SetClassName(u"clsMandatoryLabel");
  Disable(p, u"cboGender", false);
  BodyBackground(p, u"cboGender");
  // Gender defaults to "M" in two cases: when the record has none, and when the record's value
  // matched no option, which leaves the selected index at -1.
  if (r.Gender.empty()) page::SetValue(p, u"cboGender", u"M");
  if (El(p, u"cboGender")->SelectedIndex() < 0) page::SetValue(p, u"cboGender", u"M");

  if (resetServiceTax) r.ServiceTaxPercentage = u"0";
  s.PremiumFactorsChanged = s.RatedPremiumRecalcNeeded = true;
  s.RatedPremiumFactorsChanged = false;

  // For private cover the class use comes from system parameter 1065. For other covers the list is
  // only enabled or disabled, and it is disabled just for transaction type "F".
  if (Checked(p, u"optPrivateCover"))
    page::SetValue(p, u"cboClassUse", ui_::GetSysParameterValue(cx.Toolkit(), 1065));
  else
    Disable(p, u"cboClassUse", Value(p, u"cboTransactionType") == u"F");

  page::SetValue(p, u"cboInsOcc", r.InsOcc);
  Disable(p, u"cboInsOcc", false);
  page::SetValue(p, u"txtEmpName", r.EmpName);
  page::EnableField(p, u"txtEmpName");

  FillNatureOfBusiness(p, s, u"P");
}

// The mirror of ApplyPersonalInsuredLayout. Personal identity, licence, house phone and birth date
// are emptied and disabled. The business registration and free-trade-zone answer are enabled from
// the record. The gender and marital lists are blanked and greyed.
void COVCover::ApplyCompanyInsuredLayout() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();

  for (auto id : {u"txtOldNRIC", u"txtNRIC", u"txtDrivingLicenseNumber", u"txtLicenseDate", u"txtHouseTel", u"txtDOB"})
    page::SetValue(p, id, u"");
  page::DisableField(p, u"txtOldNRIC");
  page::DisableField(p, u"txtNRIC");
  page::SetChecked(p, u"chkArmyIC", true);
  Disable(p, u"chkArmyIC", true);

  El(p, u"lblICNo")->SetClassName(u"clsLabel");
  El(p, u"lblGenderAndMaritalStatus")->SetClassName(u"clsLabel");
  for (auto id : {u"txtDrivingLicenseNumber", u"txtLicenseDate", u"txtLicenceClass"}) page::DisableField(p, id);
  El(p, u"lblNationality")->SetInnerHTML(u"Country:");
  page::DisableField(p, u"txtDOB");
  El(p, u"lblDOB")->SetClassName(u"clsLabel");

  for (auto id : {u"txtBusinessRegistration", u"optFTZYes", u"optFTZNo"}) page::EnableField(p, id);
  page::SetValue(p, u"txtBusinessRegistration", r.BusinessRegistration);
  // A record FTZ of "1" selects Yes; any other value, including empty, selects No.
  page::SetChecked(p, r.FTZ == u"1" ? u"optFTZYes" : u"optFTZNo", true);
  El(p, u"lblBussRegNo")->SetClassName(u"clsMandatoryLabel");
  El(p, u"lblFTZ")->SetClassName(u"clsMandatoryLabel");

  // Each list loses its selection and value and is disabled and greyed. BodyBackground in the
  // personal layout restores the colour.
  for (auto id : {u"cboGender", u"cboMaritalStat"}) {
    auto list = El(p, id);
    list->SetSelectedIndex(-1);
    list->SetDisabled(true);
    list->SetValue(u"");
    list->SetStyle(u"backgroundColor", u"#BFBFBF");
  }
  // The record is brought in line with the blanked lists: marital status "C" and no gender.
  r.MaritalStat = u"C";
  r.Gender.clear();

  // The same choice as in the personal layout, except that private cover takes system parameter
  // 1066.
  if (Checked(p, u"optPrivateCover"))
    page::SetValue(p, u"cboClassUse", ui_::GetSysParameterValue(cx.Toolkit(), 1066));
  else
    Disable(p, u"cboClassUse", Value(p, u"cboTransactionType") == u"F");

  page::SetValue(p, u"cboInsOcc", u"");
  Disable(p, u"cboInsOcc", true);
  page::SetValue(p, u"txtEmpName", u"");
  page::DisableField(p, u"txtEmpName");

  FillNatureOfBusiness(p, s, u"C");
}

// ---- class of cover ----

bool COVCover::optPrivateCover_onclick() { return ClassOptionClicked(0); }
bool COVCover::optCommercialCover_onclick() { return ClassOptionClicked(2); }
bool COVCover::optMotorcycleCover_onclick() { return ClassOptionClicked(1); }

// Checks the group's own option, rebuilds the class list through ApplyClassGroup, and then applies
// the transaction-type locks, the private-only fields, the premium flags, the minimum driving age
// and the GST vehicle-business-use answer. It returns false only when a step throws.
bool COVCover::ClassOptionClicked(int group) {
  CoverNoteEntryState& s = Component().Entry();
  CoverNoteRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();
  try {
    const char16_t* own = group == 0 ? u"optPrivateCover" : group == 1 ? u"optMotorcycleCover" : u"optCommercialCover";
    page::SetChecked(p, own, true);
    ApplyClassGroup(group);
    BStr type = Value(p, u"cboTransactionType");
    // Commercial cover under type "P" or "E", or motorcycle cover under "E", disables the other
    // two options. Nothing in this method enables them again on other paths.
    if (group == 2 && (type == u"P" || type == u"E")) {
      Disable(p, u"optPrivateCover", true);
      Disable(p, u"optMotorcycleCover", true);
      Disable(p, u"optCommercialCover", false);
    } else if (group == 1 && type == u"E") {
      Disable(p, u"optPrivateCover", true);
      Disable(p, u"optCommercialCover", true);
      Disable(p, u"optMotorcycleCover", false);
    }
    // Private cover takes the vehicle garage list, with the body's colour, and has no trailer. The
    // trailer box is both disabled here and made read-only in ApplyClassGroup.
    if (group == 0) {
      Disable(p, u"cboVehGar", false);
      BodyBackground(p, u"cboVehGar");
      Disable(p, u"txtTrailerNumber", true);
      page::SetValue(p, u"txtTrailerNumber", u"");
    }
    // A change of class clears the hand-edit flags for tariff premium, loading and excess, and
    // marks the premium factors as changed.
    s.TariffPremiumEdited = s.LoadingEdited = s.ExcessEdited = false;
    s.PremiumFactorsChanged = true;
    // Group 1 takes the motorcycle minimum age, and both other groups take the general one.
    // CheckDrivingExperience later reads s.MinDrivingAge in the same way.
    s.MinDrivingAge = group == 1 ? s.MotorcycleMinimumAge : s.MinimumAge;
    // Commercial cover always answers Yes to GST vehicle business use and locks the answer. For
    // other groups the answer is set to No and unlocked only while the record holds no value; a
    // value already held leaves the options as they are.
    if (group == 2) {
      page::SetChecked(p, u"optGSTVehBizUseYes", true);
      page::SetChecked(p, u"optGSTVehBizUseNo", false);
      page::DisableField(p, u"optGSTVehBizUseYes");
      page::DisableField(p, u"optGSTVehBizUseNo");
      r.GSTVehBizUse = u"1";
    } else if (r.GSTVehBizUse.empty()) {
      page::SetChecked(p, u"optGSTVehBizUseNo", true);
      page::EnableField(p, u"optGSTVehBizUseYes");
      page::EnableField(p, u"optGSTVehBizUseNo");
    }
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

// Loads the class list for the group, resets the trailer, hazard and named-driver fields as the
// group requires, fills cboClassCode, and runs cboClassCode_onchange so the fields that depend on
// the class follow. It finishes by setting the class use.
void COVCover::ApplyClassGroup(int group) {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();
  // Loads a group's list at most once while its flag is set. After loading, it clears the other
  // group's flag, so switching between motorcycle and commercial fetches the other list again. A
  // call that yields no list leaves an empty one.
  auto load = [&](TextList& list, bool& loaded, bool& other, std::int16_t number) {
    if (loaded) return;
    list = ui_::GetMotorClassList(cx.Toolkit(), number).value_or(TextList());
    loaded = true;
    other = false;
  };
  // The private list is never fetched here. Group 0 uses s.PrivateClassList as it already stands
  // and clears both other loaded flags.
  TextList* list = &s.PrivateClassList;
  switch (group) {
    case 0:
      page::SetValue(p, u"txtTrailerNumber", u"");
      page::SetFieldReadOnly(p, u"txtTrailerNumber");
      r.Hazard = u"0";
      s.CommercialClassListLoaded = s.MotorcycleClassListLoaded = false;
      // Under a named-driver cover, each named-driver column is resized to the number of names.
      // Example: 3 names and 2 IC numbers gives a third, empty IC entry; 4 DOBs are cut to 3.
      if (ui_::IsNamedDriverCover(cx.Toolkit(), Value(p, u"cboMotorCoverCode"))) {
        std::size_t n = r.NamedDriverNames.size();
        for (TextList* column : {&r.NamedDriverICNos, &r.NamedDriverDOBs, &r.NamedDriverLicenceDates,
                                 &r.NamedDriverLicenceNos, &r.NamedDriverGenders, &r.NamedDriverOccupations,
                                 &r.NamedDriverRelationships})
          column->resize(n);
      } else {
        cover::ResetNamedDrivers(r, BStr());
      }
      break;
    case 1:
      load(s.MotorcycleClassList, s.MotorcycleClassListLoaded, s.CommercialClassListLoaded, 1);
      list = &s.MotorcycleClassList;
      page::SetValue(p, u"txtTrailerNumber", u"");
      page::SetFieldReadOnly(p, u"txtTrailerNumber");
      r.Hazard = u"0";
      cover::ResetNamedDrivers(r, BStr());
      break;
    default:
      load(s.CommercialClassList, s.CommercialClassListLoaded, s.MotorcycleClassListLoaded, 2);
      list = &s.CommercialClassList;
      page::EnableField(p, u"txtTrailerNumber");
      // Commercial cover keeps its named drivers only when the vehicle unit-of-measure code is
      // "D".
      if (r.VehicleUOMCode != u"D") cover::ResetNamedDrivers(r, BStr());
      break;
  }
  dom::ElementPtr classes = El(p, u"cboClassCode");
  ui_::FillSelectOptions(classes, *list, 0, 1, true, Variant(), false);
  // The record's class is selected when the list holds it. If it does not, field 0 of the first
  // row is used. With an empty list, no class is selected.
  page::SetValue(p, u"cboClassCode", r.ClassCode);
  if (El(p, u"cboClassCode")->SelectedIndex() < 0 && !list->empty())
    page::SetValue(p, u"cboClassCode", page::FieldOf(list->front(), 0));
  // Runs after the class is set, so the change handler sees the final selection.
  cboClassCode_onchange();
  // Non-private groups only enable or disable the class use, and disable it just for type "F". The
  // private group sets it from parameter 1065 or 1066 by insured type, or to empty when neither
  // type option is checked.
  if (group != 0) {
    Disable(p, u"cboClassUse", Value(p, u"cboTransactionType") == u"F");
  } else {
    BStr use;
    if (Checked(p, u"optPersonalType")) use = ui_::GetSysParameterValue(cx.Toolkit(), 1065);
    else if (Checked(p, u"optCompanyType")) use = ui_::GetSysParameterValue(cx.Toolkit(), 1066);
    page::SetValue(p, u"cboClassUse", use);
  }
}

// ---- free-trade zone, GST and PDPA ----

bool COVCover::optFTZYes_onclick() {
  page::SetChecked(GetDocument(), u"optFTZYes", true);
  // Either free-trade-zone answer marks the premium factors changed and asks for the rated premium
  // to be worked out again.
  Component().Entry().PremiumFactorsChanged = Component().Entry().RatedPremiumRecalcNeeded = true;
  return true;
}

bool COVCover::optFTZNo_onclick() {
  page::SetChecked(GetDocument(), u"optFTZNo", true);
  Component().Entry().PremiumFactorsChanged = Component().Entry().RatedPremiumRecalcNeeded = true;
  return true;
}

bool COVCover::optGSTRegisteredYes_onclick() {
  dom::DocumentPtr p = GetDocument();
  try {
    page::SetChecked(p, u"optGSTRegisteredYes", true);
    // A disabled option is still checked on the screen, but the return here leaves txtGSTRegNo and
    // the record untouched.
    if (El(p, u"optGSTRegisteredYes")->Disabled()) return true;
    page::EnableField(p, u"txtGSTRegNo");
    Component().Entry().Record.GSTRegistered = u"1";
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

bool COVCover::optGSTRegisteredNo_onclick() {
  dom::DocumentPtr p = GetDocument();
  try {
    page::SetChecked(p, u"optGSTRegisteredNo", true);
    // As with Yes, a disabled No is checked but the registration number and the record are left as
    // they are. When enabled, No empties and disables the number and clears it in the record.
    if (El(p, u"optGSTRegisteredNo")->Disabled()) return true;
    page::SetValue(p, u"txtGSTRegNo", u"");
    page::DisableField(p, u"txtGSTRegNo");
    CoverNoteRecord& r = Component().Entry().Record;
    r.GSTRegistered = u"0";
    r.GSTRegNo.clear();
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

// Only the two options change. The record's PDPAConsent is not set here, and the result is true
// even after an error has been shown.
bool COVCover::optPDPAYes_onclick() {
  try {
    page::SetChecked(GetDocument(), u"optPDPAYes", true);
    page::SetChecked(GetDocument(), u"optPDPANo", false);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
  return true;
}

bool COVCover::optPDPANo_onclick() {
  try {
    page::SetChecked(GetDocument(), u"optPDPANo", true);
    page::SetChecked(GetDocument(), u"optPDPAYes", false);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
  return true;
}

// ---- date of birth, licence and the driving-experience rule ----

bool COVCover::CheckDrivingExperience() {
  CoverNoteEntryState& s = Component().Entry();
  dom::DocumentPtr p = GetDocument();
  BStr birth = Value(p, u"txtDOB");
  BStr licence = Value(p, u"txtLicenseDate");
  if (birth.empty() || licence.empty()) return true;
  std::int32_t age = ui_::GetYearsBetween(Variant(birth), Variant(s.Record.EffectiveDate));
  bool byDate = El(p, u"lblLicense")->InnerText() == kLicenceByDate;
  // In date mode the years are counted since the licence date. Otherwise the licence box's text is
  // itself the number of years.
  std::int32_t years = byDate ? toolkit::modCoverNote::GetYearsSince(licence) : Whole(licence);
  s.MinDrivingAge = Checked(p, u"optMotorcycleCover") ? s.MotorcycleMinimumAge : s.MinimumAge;
  std::int32_t minimum = Whole(s.MinDrivingAge);
  // Example: age 30, 15 years of driving and a minimum of 17 give 32, which exceeds 30. The check
  // is refused, the message ends "[32 > 30]", and the licence box is emptied and focused.
  if (age >= years + minimum) return true;
  BStr text = BStr(byDate ? u"Invalid driving license date. Years of Driving plus "
                          : u"Invalid Years of Driving. Years of Driving plus ") +
              ToText(minimum) + u" (minimum driving age) must not exceed Driver's age. \r\n[" +
              ToText(years + minimum) + u" > " + ToText(age) + u"]";
  Exclaim(text, kInvalidData);
  cover::EmptyAndFocus(p, u"txtLicenseDate");
  return false;
}

// Trims the date of birth, checks it against the year-1900 floor, formats it, and checks the age
// against the minimum. Only then does it run the driving-experience rule.
void COVCover::txtDOB_onblur() {
  CoverNoteComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  try {
    page::SetValue(p, u"txtDOB", vb::Trim(Value(p, u"txtDOB")));
    if (!ui_::IsYearNotBefore(Value(p, u"txtDOB"), u"1900")) {
      Exclaim(u"Minimum year of the date must greater than 1900!", kInvalidData);
      cover::EmptyAndFocus(p, u"txtDOB");
      return;
    }
    // The 1900 check runs before this emptiness test, so the test ends the handler only once the
    // trimmed value has passed that check.
    if (Value(p, u"txtDOB").empty()) return;
    page::SetValue(p, u"txtDOB", page::FormatDate(Variant(Value(p, u"txtDOB"))));
    // Only the calendar years are subtracted. A birth year 18 years back gives 18 even before the
    // birthday falls in the current year.
    std::int32_t age = vb::Year(vb::CDate(Variant(ui_::GetCurrentDateTime()))) -
                       vb::Year(vb::CDate(Variant(Value(p, u"txtDOB"))));
    bool motorcycle = Checked(p, u"optMotorcycleCover");
    // Parameter 1097 applies to motorcycle cover and 1098 to every other cover. The same value is
    // passed to the message as its text argument.
    BStr minimum = ui_::GetSysParameterValue(cx.Toolkit(), motorcycle ? 1097 : 1098);
    // An unset parameter takes the age the screen loaded with its default, not a type mismatch.
    if (minimum.empty()) minimum = motorcycle ? cx.Entry().MotorcycleMinimumAge : cx.Entry().MinimumAge;
    if (age < Whole(minimum)) {
      auto message = CreateAs<client::IMessage>(client::CLSID_Message);
      // Error 429 is raised when the message object cannot be created. The catch below then shows
      // that error.
      if (!message) RaiseError(429);
      std::int32_t pressed = 0;
      message->MessageBox(kMinimumAgeMessage, u"Invalid Age", u"Age", minimum, u"", u"", u"", pressed);
      cover::EmptyAndFocus(p, u"txtDOB");
      return;
    }
    CheckDrivingExperience();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

// Only new business ("N") has its licence trimmed, checked by the shared validation and
// reformatted. Every type then runs the driving-experience rule and the premium-factor comparison.
void COVCover::txtLicenseDate_onblur() {
  CoverNoteComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  if (Value(p, u"cboTransactionType") == u"N") {
    page::SetValue(p, u"txtLicenseDate", vb::Trim(Value(p, u"txtLicenseDate")));
    BStr licence = Value(p, u"txtLicenseDate");
    if (!licence.empty()) {
      BStr problem;
      HRESULT hr = ui_::SharedValidation(cx.Toolkit()).CheckLicenseDate(vb::CDate(Variant(licence)), problem);
      // This handler has no try block, so a failed validation call throws out of it to its caller.
      if (Failed(hr)) ThrowHr(hr, u"Validation.CheckLicenseDate failed", u"COVCover");
      if (!problem.empty()) {
        El(p, u"txtLicenseDate")->Select();
        Exclaim(problem, kInvalidData);
        cover::EmptyAndFocus(p, u"txtLicenseDate");
        return;
      }
      page::SetValue(p, u"txtLicenseDate", page::FormatDate(Variant(licence)));
    }
  }
  CheckDrivingExperience();
  // The years of driving are a premium factor: a licence other than the one the entry holds (the
  // date of a new business, else the years counted from it) is rated again.
  CoverNoteEntryState& s = cx.Entry();
  const BStr& held = s.Record.LicenseDate;
  const BStr type = Value(p, u"cboTransactionType");
  const bool byDate = type == u"N" || type == u"B";
  // The value the entry holds, written the way the box shows it. For types "N" and "B" this is the
  // stored date. For other types it is the years since that date. With no stored licence it is
  // empty, so any typed licence counts as changed.
  const BStr shown = held.empty() ? BStr() : byDate ? held : ToText(toolkit::modCoverNote::GetYearsSince(held));
  if (Value(p, u"txtLicenseDate") != shown) s.PremiumFactorsChanged = s.RatedPremiumRecalcNeeded = true;
}

// The base unload always runs, whether the check passes, refuses or throws. An error is shown as
// its number followed by its description.
void COVCover::DHTMLPage_Unload() {
  CoverNoteEntryState& s = Component().Entry();
  try {
    // The frame saved the licence before the page unloads: a refused one leaves the entry too.
    if (!CheckDrivingExperience()) s.Record.LicenseDate.clear();
  } catch (const std::exception& e) {
    ComError error = CaughtError(e);
    ui::MessageBox(ui::GetActiveWindow(), ToText(error.Number()) + error.Description(), u"Unload-Cover",
                   ui::MB_OK | ui::MB_ICONINFORMATION);
  }
  CoverNoteTabPage::DHTMLPage_Unload();
}

// ---- numbers, agent, client code, date of issue, address ----

void COVCover::txtCoverNoteNumber_onblur() {
  CoverNoteEntryState& s = Component().Entry();
  dom::DocumentPtr p = GetDocument();
  BStr number = vb::UCase(Value(p, u"txtCoverNoteNumber"));
  page::SetValue(p, u"txtCoverNoteNumber", number);
  (s.EntryMode == kModeReissue ? s.NextCoverNoteNumber : s.Record.CoverNoteNumber) = number;
}

bool COVCover::txtCoverNoteNumber_onkeypress() {
  // Enter starts a read from this box only in read mode. The second number box does the same only
  // in reissue mode.
  if (KeyCode(PageWindow()) == 13 && Component().Entry().EntryMode == kModeRead) cmdReadCNoteNo_onclick();
  return true;
}

void COVCover::txtCoverNoteNumber1_onblur() {
  dom::DocumentPtr p = GetDocument();
  BStr number = vb::UCase(Value(p, u"txtCoverNoteNumber1"));
  page::SetValue(p, u"txtCoverNoteNumber1", number);
  Component().Entry().Record.CoverNoteNumber = number;
}

bool COVCover::txtCoverNoteNumber1_onkeypress() {
  if (KeyCode(PageWindow()) == 13 && Component().Entry().EntryMode == kModeReissue) cmdReadCNoteNo_onclick();
  return true;
}

void COVCover::txtAgentCode_onblur() {
  CoverNoteEntryState& s = Component().Entry();
  dom::DocumentPtr p = GetDocument();
  BStr agent = vb::UCase(Value(p, u"txtAgentCode"));
  page::SetValue(p, u"txtAgentCode", agent);
  // The uppercased agent code is kept in UserAgentCodeForTypeA only when Among matches the user's
  // agent type against "CDR".
  if (cover::Among(s.UserAgentType, u"CDR")) s.UserAgentCodeForTypeA = agent;
}

bool COVCover::txtClientCode_onkeypress() {
  if (KeyCode(PageWindow()) == 13) cmdReadClientCode_onclick();
  return true;
}

// When the issue date is not locked, the handler only reformats a valid date, with no validation.
// When it is locked, an empty box becomes today, and any other value is reformatted and checked by
// CheckIssueDate as normal cover. A refused date is replaced with today and selected.
void COVCover::txtDateOfIssue_onblur() {
  CoverNoteComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  try {
    BStr date = Value(p, u"txtDateOfIssue");
    if (!cx.Entry().IssueDateLocked) {
      if (!date.empty() && vb::IsDate(Variant(date))) page::SetValue(p, u"txtDateOfIssue", page::FormatDate(Variant(date)));
      return;
    }
    if (date.empty()) {
      page::SetValue(p, u"txtDateOfIssue", Today());
      return;
    }
    page::SetValue(p, u"txtDateOfIssue", page::FormatDate(Variant(date)));
    BStr problem;
    uiutility::CoverTypeEnum coverType = uiutility::atCoverNormal;
    uiutility::VariantBool accepted{};
    HRESULT hr = ui_::SharedValidation(cx.Toolkit())
                     .CheckIssueDate(vb::CDate(Variant(Value(p, u"txtDateOfIssue"))), coverType, problem, accepted);
    if (Failed(hr)) ThrowHr(hr, u"Validation.CheckIssueDate failed", u"COVCover");
    if (problem.empty()) return;
    El(p, u"txtDateOfIssue")->Select();
    Exclaim(problem, kInvalidData);
    page::SetValue(p, u"txtDateOfIssue", Today());
    El(p, u"txtDateOfIssue")->Focus();
    El(p, u"txtDateOfIssue")->Select();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void COVCover::txtAddress_onblur() {
  // Any value shorter than two characters, including an empty one, raises the warning. The value
  // is left in the box and the focus is not moved.
  if (Value(GetDocument(), u"txtAddress").size() < 2)
    ui::MessageBox(ui::GetActiveWindow(), u"Invalid address!\r\nAddress must be at least 2 characters long.",
                   kInvalidData, ui::MB_OK | ui::MB_ICONSTOP);
}

// ---- phones, postcode, e-mail, mortgagee ----

namespace {
// A phone left: emptied when invalid; a known client's copy follows a valid one.
void PhoneLeft(CoverNoteComponent& cx, const dom::DocumentPtr& p, BStrView id, const TextList& prefixes, BStr& copy) {
  if (!Value(p, id).empty() && ui_::CheckInvalidPhone(cx.Toolkit(), Value(p, id), prefixes)) page::SetValue(p, id, u"");
  if (!Value(p, u"txtClientCode").empty() && !Value(p, id).empty()) copy = vb::Trim(Value(p, id));
}
}  // namespace

void COVCover::txtBizTel_onblur() {
  CoverNoteEntryState& s = Component().Entry();
  // Business and house numbers are checked against PhonePrefixList, and the mobile number against
  // MobilePrefixList.
  PhoneLeft(Component(), GetDocument(), u"txtBizTel", s.PhonePrefixList, s.Client.BizTel);
}

void COVCover::txtHouseTel_onblur() {
  CoverNoteEntryState& s = Component().Entry();
  PhoneLeft(Component(), GetDocument(), u"txtHouseTel", s.PhonePrefixList, s.Client.HouseTel);
}

void COVCover::txtMobileTel_onblur() {
  CoverNoteEntryState& s = Component().Entry();
  PhoneLeft(Component(), GetDocument(), u"txtMobileTel", s.MobilePrefixList, s.Client.MobileTel);
}

void COVCover::txtPostal_onblur() {
  dom::DocumentPtr p = GetDocument();
  try {
    BStr postcode = Value(p, u"txtPostal"), town, state;
    // A valid postcode fills in the town, in upper case, and the state. An invalid one clears the
    // postcode and town, resets the state to its first option, and returns focus to the postcode.
    if (ui_::DoPostCodeValidation(Component().Toolkit(), postcode, town, state)) {
      page::SetValue(p, u"txtTown", vb::UCase(town));
      page::SetValue(p, u"cboState", state);
    } else {
      page::SetValue(p, u"txtPostal", u"");
      page::SetValue(p, u"txtTown", u"");
      El(p, u"cboState")->SetSelectedIndex(0);
      El(p, u"txtPostal")->Focus();
    }
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void COVCover::txtEmail_onblur() {
  dom::DocumentPtr p = GetDocument();
  BStr email = Value(p, u"txtEmail");
  // An address rejected by CheckInvalidEmail is left in the box, not cleared as a rejected phone
  // is, and is not copied to the client.
  if (!email.empty() && ui_::CheckInvalidEmail(Component().Toolkit(), email)) return;
  if (!email.empty() && !Value(p, u"txtClientCode").empty()) Component().Entry().Client.Email = vb::Trim(email);
}

bool COVCover::txtEmail_onkeypress() {
  SwallowSpace(PageWindow());
  return true;
}

bool COVCover::txtMortgagee_onkeypress() {
  // Any key pressed in the mortgagee box clears the record's ReadItem30.
  Component().Entry().Record.ReadItem30.clear();
  return true;
}

// ---- period of cover, document number, premium tab ----

void COVCover::txtEffectiveDate_onblur() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  dom::DocumentPtr p = GetDocument();
  if (s.NewPremiumDate.empty()) ui_::GetNewPremiumDate(s.NewPremiumDate);
  BStr typed = Value(p, u"txtEffectiveDate");
  page::SetValue(p, u"txtEffectiveDate", typed.empty() ? Today() : page::FormatDate(Variant(typed)));
  BStr type = Value(p, u"cboTransactionType");
  // Types "T" and "E" keep their own expiry. Every other type has the expiry reset to one year
  // from the new effective date on each blur.
  if (type != u"T" && type != u"E") page::SetValue(p, u"txtExpiryDate", OneYearFrom(Value(p, u"txtEffectiveDate")));
  ChoosePremiumTabByDate();
  modCoverNote::CheckNCDConfirmedFieldChanged(cx, Value(p, u"txtEffectiveDate"), u"EffDate", false);
}

// The NCD check sees the expiry as typed, before any change. An empty box is refilled from the
// record and selected without validation. Type "E" adds six months to the record's expiry when the
// box is empty, and is otherwise limited to six months from the effective date.
void COVCover::txtExpiryDate_onblur() {
  CoverNoteComponent& cx = Component();
  CoverNoteRecord& r = cx.Entry().Record;
  dom::DocumentPtr p = GetDocument();
  try {
    modCoverNote::CheckNCDConfirmedFieldChanged(cx, Value(p, u"txtExpiryDate"), u"ExpDate", false);
    BStr type = Value(p, u"cboTransactionType");
    auto box = El(p, u"txtExpiryDate");
    if (box->Value().empty()) {
      box->SetValue(type == u"E" ? page::FormatDate(Variant::Date(vb::DateAdd(u"m", 6, vb::CDate(Variant(r.ExpiryDate)))))
                                 : page::FormatDate(Variant(r.ExpiryDate)));
      box->Focus();
      box->Select();
      return;
    }
    BStr effective = Value(p, u"txtEffectiveDate");
    if (type == u"E")
      box->SetValue(page::FormatDate(
          Variant::Date(toolkit::modPrintFunc::LimitExpiryToSixMonths(Variant(effective), Variant(box->Value())))));
    box->SetValue(page::FormatDate(Variant(box->Value())));
    BStr problem;
    HRESULT hr = ui_::SharedValidation(cx.Toolkit())
                     .CheckInsuredPeriod(vb::CDate(Variant(effective)), vb::CDate(Variant(box->Value())), problem);
    if (Failed(hr)) ThrowHr(hr, u"Validation.CheckInsuredPeriod failed", u"COVCover");
    // On a refused period, "T" resets to one year from the effective date, other types except "E"
    // go back to the record's expiry, and "E" keeps its limited value.
    if (problem.empty()) return;
    Exclaim(problem, kInvalidData);
    if (type == u"T")
      box->SetValue(OneYearFrom(effective));
    else if (type != u"E")
      box->SetValue(page::FormatDate(Variant(r.ExpiryDate)));
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

namespace {
// Any key in either date box marks the premium factors changed and asks for a rated recalculation.
// It also clears the hand-edit flags and the rated-factors flag.
void DateTyped(CoverNoteEntryState& s) {
  s.TariffPremiumEdited = s.LoadingEdited = s.ExcessEdited = s.RatedPremiumFactorsChanged = false;
  s.PremiumFactorsChanged = s.RatedPremiumRecalcNeeded = true;
}
}  // namespace

bool COVCover::txtEffectiveDate_onkeypress() {
  DateTyped(Component().Entry());
  return true;
}

bool COVCover::txtExpiryDate_onkeypress() {
  DateTyped(Component().Entry());
  return true;
}

void COVCover::txtDocumentNumber_onblur() {
  dom::DocumentPtr p = GetDocument();
  auto box = El(p, u"txtDocumentNumber");
  // The uppercasing happens even when the box is locked.
  box->SetValue(vb::UCase(box->Value()));
  // A number locked after its read cannot have been changed: nothing new to read.
  if (box->Disabled() || box->ReadOnly()) return;
  BStr type = Value(p, u"cboTransactionType");
  // A read is started only for a non-blank number and for types other than "S" and "P".
  if (!vb::Trim(Value(p, u"txtDocumentNumber")).empty() && type != u"S" && type != u"P") cmdReadDocNo_onclick();
}

void COVCover::RestorePremiumTab() {
  CoverNoteEntryState& s = Component().Entry();
  // The record's type "O" opens the other-premium tab once. Setting the pending flag makes the
  // next call choose by date instead.
  if (s.Record.TransactionType == u"O" && !s.IsOtherPremiumPending) {
    modCoverNote::SelectPremiumTab(Component(), kTabOtherPremium, PageWindow());
    s.IsOtherPremiumPending = true;
  } else {
    ChoosePremiumTabByDate();
  }
}

void COVCover::ChoosePremiumTabByDate() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  dom::DocumentPtr p = GetDocument();
  BStr type = Value(p, u"cboTransactionType");
  // This method reads the screen's transaction type, while RestorePremiumTab reads the record's,
  // so a screen showing "O" leaves the tab alone here.
  if (type == u"O") return;
  // For "T" and "E" the start date is the original effective date as read, not the date in the
  // box. An empty start falls back to today.
  BStr start = (type == u"T" || type == u"E") ? s.AsRead.OriginalEffectiveDate : Value(p, u"txtEffectiveDate");
  if (start.empty()) start = Today();
  if (s.NewPremiumDate.empty()) ui_::GetNewPremiumDate(s.NewPremiumDate);
  // The tariff tab is chosen only when the new-premium date is later than the start. A start on or
  // after that date takes the rated tab.
  bool tariff = vb::CDate(Variant(s.NewPremiumDate)) > vb::CDate(Variant(start));
  BStr tab = tariff ? BStr(kTabPremium) : BStr(kTabRatedPremium);
  // The tab already in use stays; its flag still says which tab it is (the Cover load cleared it).
  if (tab != s.PremiumTab) modCoverNote::SelectPremiumTab(cx, tab, PageWindow());
  // The flag follows s.PremiumTab as it stands after any switch.
  s.IsRatedPremiumTab = s.PremiumTab == kTabRatedPremium;
}

// ---- vehicle and trailer numbers ----

bool COVCover::RefuseNewRegistrationPair(BStrView leftId) {
  CoverNoteComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  if (ui_::IsTrailerClass(cx.Toolkit(), Value(p, u"cboClassCode"))) return false;
  const CoverNoteEntryState& s = cx.Entry();
  BStr vehicle = Value(p, u"txtVehicleNumber"), trailer = Value(p, u"txtTrailerNumber");
  bool refused = (!vb::Trim(vehicle).empty() && IsPlaceholderNumber(s, trailer)) ||
                 (!vb::Trim(trailer).empty() && IsPlaceholderNumber(s, vehicle));
  if (!refused) return false;
  Exclaim(u"Issuance of new registration for prime mover and trailer in 1 cover note is not allowed!", kInvalidData);
  page::SetValue(p, leftId, u"");
  return true;
}

void COVCover::PeriodByNumber(bool placeholder) {
  dom::DocumentPtr p = GetDocument();
  // A placeholder number empties the cover period, makes it read-only and drops its mandatory
  // mark.
  if (placeholder) {
    for (auto id : {u"txtEffectiveDate", u"txtExpiryDate"}) {
      page::SetValue(p, id, u"");
      page::SetFieldReadOnly(p, id);
    }
    El(p, u"lblCoverPeriod")->SetClassName(u"clsLabel");
    return;
  }
  // Otherwise a period missing either end is replaced whole with today to one year on. A complete
  // period is kept, then enabled and marked mandatory.
  if (Value(p, u"txtEffectiveDate").empty() || Value(p, u"txtExpiryDate").empty()) {
    BStr today = Today();
    page::SetValue(p, u"txtEffectiveDate", today);
    page::SetValue(p, u"txtExpiryDate", OneYearFrom(today));
  }
  page::EnableField(p, u"txtEffectiveDate");
  page::EnableField(p, u"txtExpiryDate");
  El(p, u"lblCoverPeriod")->SetClassName(u"clsMandatoryLabel");
}

// The pair check reads the box before it is uppercased, and the placeholder test uses the
// uppercased value.
void COVCover::txtVehicleNumber_onblur() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  dom::DocumentPtr p = GetDocument();
  try {
    RefuseNewRegistrationPair(u"txtVehicleNumber");
    BStr vehicle = vb::UCase(Value(p, u"txtVehicleNumber"));
    page::SetValue(p, u"txtVehicleNumber", vehicle);
    bool placeholder = IsPlaceholderNumber(s, vehicle);
    // For new cover notes of types other than "N", "O" and "I", a placeholder is refused and the
    // period is left alone. Those three types, or an existing cover note, set the period by the
    // number instead.
    if (!cover::Among(Value(p, u"cboTransactionType"), u"NOI") && !s.IsExistingCoverNote) {
      if (placeholder) {
        Exclaim(u"You are not allow to enter '" + s.PlaceholderVehicleNumber + u"'", kInvalidData);
        page::SetValue(p, u"txtVehicleNumber", u"");
        El(p, u"txtVehicleNumber")->Focus();
      }
    } else {
      PeriodByNumber(placeholder);
    }
    modCoverNote::CheckNCDConfirmedFieldChanged(cx, Value(p, u"txtVehicleNumber"), u"11", false);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

// Without a try block, unlike the vehicle handler. The period follows the trailer only for type
// "P" or a trailer class.
void COVCover::txtTrailerNumber_onblur() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  dom::DocumentPtr p = GetDocument();
  RefuseNewRegistrationPair(u"txtTrailerNumber");
  BStr trailer = vb::UCase(Value(p, u"txtTrailerNumber"));
  page::SetValue(p, u"txtTrailerNumber", trailer);
  if (Value(p, u"cboTransactionType") == u"P" || ui_::IsTrailerClass(cx.Toolkit(), Value(p, u"cboClassCode")))
    PeriodByNumber(IsPlaceholderNumber(s, vb::UCase(trailer), false));
  // Only a trailer number that differs from the last one seen asks for a rated recalculation, so
  // leaving the box unchanged does not mark the premium.
  if (trailer != lastTrailerNumber_) {
    s.RatedPremiumRecalcNeeded = true;
    s.RatedPremiumFactorsChanged = false;
    lastTrailerNumber_ = trailer;
  }
}

// The trailer keypress reuses this handler, so both number boxes refuse spaces in the same way.
bool COVCover::txtVehicleNumber_onkeypress() {
  try {
    SwallowSpace(PageWindow());
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

bool COVCover::txtTrailerNumber_onkeypress() { return txtVehicleNumber_onkeypress(); }

}  // namespace pelmar::covernote
