// The Cover tab's save and the NCD table it reloads: the page's fields into the state when the tab
// is left, before a calculation and before the save. They catch nothing.
//
// A select is read by its value; a select showing no option (its stored code has none, or its list
// came back empty) keeps the code the state holds, so leaving the locked tab never writes "" over
// it, and the class and cover compared for the change test are the codes so kept.
//
// Server operations used:
//   "Cavrel.Find.FindNCD"          class code   the NCD rows (level, percentage); the error is not looked at
//   "Cavrel.Find.GetScopeOfCover"  cover code   the scope as the call's error number: 0 comprehensive, 1 third party
#include "client/uiutility/validation.h"
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/entry/entry_procedures.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::amendment::modCNAmendAdm {

namespace page = covernote::page;
namespace cn = covernote::modCoverNote;

namespace {

BStr Upper(const dom::DocumentPtr& p, BStrView id) { return vb::UCase(page::Value(p, id)); }
BStr NoDashes(BStrView text) { return vb::Replace(text, u"-", u""); }

// A select's value; the held code when the select shows no option.
BStr SelectValue(const dom::DocumentPtr& p, BStrView id, const BStr& held) {
  auto select = page::El(p, id);
  return select->SelectedIndex() < 0 ? held : select->Value();
}

struct ClassTypeOption {
  const char16_t* option;
  const char16_t* type;
  TextList AmendmentEntryState::*classes;
};
constexpr ClassTypeOption kClassTypes[] = {
    {u"optPrivateCover", u"PRIVATE", &AmendmentEntryState::PrivateClassList},
    {u"optCommercialCover", u"COMMERCIAL", &AmendmentEntryState::CommercialClassList},
    {u"optMotorcycleCover", u"MOTORCYCLE", &AmendmentEntryState::MotorcycleClassList}};

void SaveScopeOfCover(AmendmentComponent& cx) {
  CoverNoteAmendmentRecord& r = cx.State.Record;
  covernote::modCoverNote::SaveScopeOfCover(cx.Toolkit(), r.MotorCoverCode, r.ScopeOfCover, kTitle);
}

}  // namespace

void LoadNCDTable(AmendmentComponent& cx, const dom::DocumentPtr& p, bool resetNCD) {
  AmendmentEntryState& s = cx.State;
  BStr answer;
  // The server's error is not looked at: whatever comes back is the table. Nothing (a failed call)
  // is a table without rows, so the NCD lists filled from it are empty rather than failing.
  // The class chosen on the page; the class held when the select shows no option.
  toolkit::modStdUI::CallClientProxy(u"Cavrel.Find.FindNCD", SelectValue(p, u"cboClassCode", s.Record.ClassCode),
                                     answer);
  s.NCDTable = toolkit::modStdFunc::Split(answer, toolkit::modStdFunc::RecordSeparator());
  if (resetNCD) s.Record.NCDAmount = s.Record.NCDPercentage = s.Record.NCDYear = u"0";
  s.NCDTableStale = false;
}

void SaveCoverTab(AmendmentComponent& cx, const dom::DocumentPtr& p) {
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  const BStr vehicleBefore = r.VehicleNumber, trailerBefore = r.TrailerNumber;

  // 1, 2: the rating tables follow the class and cover chosen on the page.
  const BStr classCode = SelectValue(p, u"cboClassCode", r.ClassCode);
  const BStr coverCode = SelectValue(p, u"cboMotorCoverCode", r.MotorCoverCode);
  bool classChanged = classCode != r.ClassCode;
  for (const ClassTypeOption& c : kClassTypes)
    if (page::Checked(p, c.option) && r.ClassType != c.type) classChanged = true;
  if (classChanged) {
    cn::LoadExtendedCoverTable(cx, p, true);
    LoadNCDTable(cx, p, true);
  } else {
    cn::LoadExtendedCoverTable(cx, p, coverCode != r.MotorCoverCode);
    LoadNCDTable(cx, p, false);
  }
  // 3: the sums insured the cover and the trailer allow.
  cn::UpdateTotalSumInsured(cx, p);

  // 4, 5: insured type and garage.
  if (page::Checked(p, u"optPersonalType")) {
    r.InsuredType = u"P";
    r.Gender = SelectValue(p, u"cboGender", r.Gender);
    r.MaritalStat = SelectValue(p, u"cboMaritalStat", r.MaritalStat);
    r.FTZ = u"0";
  } else {
    r.InsuredType = u"C";
    r.Gender.clear();
    r.MaritalStat = u"3";
    r.FTZ = page::Checked(p, u"optFTZYes") ? u"1" : u"0";
    r.ServiceTaxPercentage = r.FTZ == u"1" ? BStr(u"0") : s.DefaultServiceTaxPercentage;
  }
  r.VehGar = SelectValue(p, u"cboVehGar", r.VehGar);

  // 6: the driver covers follow the named drivers held.
  std::int32_t count = static_cast<std::int32_t>(r.NamedDrivers.NamedDriver.size());
  if (count == 1 && r.NamedDrivers.NamedDriver[0].empty()) count = 0;
  SyncNamedDriverCovers(cx, count);

  // 7: the fields of the page, in order.
  r.CoverNoteNumber = page::Value(p, u"txtCoverNoteNumber");
  r.CNStatus = SelectValue(p, u"cboCNStatus", r.CNStatus);
  r.TransactionType = SelectValue(p, u"cboTransactionType", r.TransactionType);
  r.DateOfIssue = page::Value(p, u"txtDateOfIssue");
  r.TimeOfIssue = page::Value(p, u"txtTimeOfIssue");
  r.Name = page::Value(p, u"txtName");
  // Every line of the address held that holds text, trimmed, in upper case (its fifth and further
  // lines shown in the fourth box); a changed box gives its own line alike. The boxes then show
  // what is held, so a later save from the same boxes writes the same.
  r.Address = toolkit::SaveAddressBoxes(
      r.Address, kAddressBoxIds.size(), [&](std::size_t i) { return page::Value(p, kAddressBoxIds[i]); },
      [&](std::size_t i, const BStr& text) { page::SetValue(p, kAddressBoxIds[i], text); }, toolkit::UpperAddressLine);
  r.Postal = page::Value(p, u"txtPostal");
  r.Town = Upper(p, u"txtTown");
  r.State = SelectValue(p, u"cboState", r.State);
  r.OldNRIC = Upper(p, u"txtOldNRIC");
  r.NRIC = page::Value(p, u"txtNRIC");
  BStr nric = vb::Trim(r.NRIC);
  s.HasNewNRIC = nric != u"-" && !nric.empty();
  r.DrivingLicenseNumber = Upper(p, u"txtDrivingLicenseNumber");
  r.BusinessRegistration = Upper(p, u"txtBusinessRegistration");
  r.HouseTel = NoDashes(page::Value(p, u"txtHouseTel"));
  r.BizTel = NoDashes(page::Value(p, u"txtBizTel"));
  r.MobileTel = NoDashes(page::Value(p, u"txtMobileTel"));
  r.Email = page::Value(p, u"txtEmail");
  r.ClassCode = classCode;
  r.ClassUse = SelectValue(p, u"cboClassUse", r.ClassUse);
  // A new note's licence date as typed; any other type's years of driving, to 1 January.
  BStr licence = page::Value(p, u"txtLicenseDate");
  if (!licence.empty()) {
    if (r.TransactionType == u"N")
      r.LicenseDate = licence;
    else
      r.LicenseDate = cn::GetJanFirstYearsAgo(vb::CLng(Variant(licence)));
  }
  r.MotorCoverCode = coverCode;
  // An open cover's period is not shown, so it is not taken either.
  BStr openCover = vb::UCase(s.OpenCoverVehicleNumber);
  if (vb::UCase(vehicleBefore) != openCover && vb::UCase(trailerBefore) != openCover) {
    r.EffectiveDate = page::Value(p, u"txtEffectiveDate");
    r.ExpiryDate = page::Value(p, u"txtExpiryDate");
  }
  r.VehicleNumber = Upper(p, u"txtVehicleNumber");
  r.Mortgagee = page::Value(p, u"txtMortgagee");
  r.TrailerNumber = Upper(p, u"txtTrailerNumber");

  // 8, 9: the scope of cover and the class type with its PIAM codes.
  SaveScopeOfCover(cx);
  for (const ClassTypeOption& c : kClassTypes) {
    if (!page::Checked(p, c.option)) continue;
    r.ClassType = c.type;
    toolkit::modStdUI::GetMotorClassPIAMCodes(s.*c.classes, r.ClassCode, r.PIAMClassCode, r.PIAMUseCode);
    break;
  }

  // The rest of the table.
  r.DOB = page::Value(p, u"txtDOB");
  r.DrivingLicenseClass = Upper(p, u"txtDrivingLicenseClass");
  r.ClientCode = Upper(p, u"txtClientCode");
  r.Nationality = vb::UCase(SelectValue(p, u"cboNationality", r.Nationality));
  r.InsOcc = vb::UCase(SelectValue(p, u"cboInsOcc", r.InsOcc));
  if (!page::Value(p, u"cboInsOcc").empty()) r.InsOccText = page::SelectedText(p, u"cboInsOcc");
  r.NatBiz = vb::UCase(SelectValue(p, u"cboNatBiz", r.NatBiz));
  if (!page::Value(p, u"cboNatBiz").empty()) r.NatBizText = page::SelectedText(p, u"cboNatBiz");
  r.EmpName = Upper(p, u"txtEmpName");

  // 10: the client the client write sends.
  AmendmentClient& c = s.ClientWrite;
  using F = AmendmentClient;
  c[F::ClientCode] = r.ClientCode;
  c[F::Name] = r.Name;
  c[F::Address] = r.Address;
  c[F::Postal] = r.Postal;
  c[F::Town] = r.Town;
  c[F::State] = r.State;
  c[F::Gender] = r.Gender;
  c[F::DOB] = r.DOB;
  c[F::MaritalStat] = r.MaritalStat;
  c[F::Nationality] = r.Nationality;
  c[F::NRIC] = r.NRIC;
  c[F::OldNRIC] = r.OldNRIC;
  c[F::BusinessRegistration] = r.BusinessRegistration;
  c[F::HouseTel] = NoDashes(r.HouseTel);
  c[F::BizTel] = NoDashes(r.BizTel);
  c[F::MobileTel] = NoDashes(r.MobileTel);
  c[F::Email] = r.Email;
  c[F::Field13] = s.ClientRead[F::Field13];
}

}  // namespace pelmar::amendment::modCNAmendAdm
