/*
 * Turns the cover note under entry into the print module's record without a server read.
 * FillPrintRecordFromEntry clears the module's record, works out the effective time from the
 * entry's effective date, and passes PrintSourceOfEntry's result to modPrintCN::FillPrintRecord
 * under EntryCoverNoteNumber. PrintSourceOfEntry copies each entry field into its print field.
 * Amounts go through Kept, so an empty one reads "0". Named drivers and extended covers keep only
 * rows whose key is not empty.
 */
#include "pages/covernote/print_from_entry.h"

#include "pages/toolkit/date_amount_helpers.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote {

namespace {

// An amount as the server keeps it: one written empty reads 0.
BStr Kept(const BStr& amount) { return amount.empty() ? BStr(u"0") : amount; }

// The rows of a group whose key is not empty (as the write sends the group), with the item of
// the list at each such row ("" where the list is shorter).
void KeyedRows(const TextList& key, const TextList& list, std::vector<BStr>* keys, std::vector<BStr>* items) {
  // Each row with a non-empty key adds the key, and the list item at the same index, to the
  // outputs; a null output pointer skips that output. Example: keys {"WS", "", "SR"} with items
  // {"500"} give keys {"WS", "SR"} and items {"500", ""}, because index 2 lies past the item list.
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i].empty()) continue;
    if (keys) keys->push_back(key[i]);
    if (items) items->push_back(i < list.size() ? list[i] : BStr());
  }
}

}  // namespace

modPrintCN::CoverNotePrintSource PrintSourceOfEntry(const CoverNoteEntryState& s, const BStr& effectiveTime) {
  const CoverNoteRecord& r = s.Record;
  modPrintCN::CoverNotePrintSource p;
  // Trim drops the joining space when either part is empty, so a missing time leaves just the
  // date.
  p.IssueDateTime = vb::Trim(r.DateOfIssue + u" " + r.TimeOfIssue);
  p.InsuredName = r.Name;
  p.Address = r.Address;
  p.Postal = r.Postal;
  p.HouseTel = r.HouseTel;
  p.BizTel = r.BizTel;
  p.MobileTel = r.MobileTel;
  p.Email = r.Email;
  p.InsuredType = r.InsuredType;
  p.NRIC = r.NRIC;
  p.OldNRIC = r.OldNRIC;
  p.BusinessRegNo = r.BusinessRegistration;
  p.ScopeCode = r.MotorCoverCode;
  p.ServiceTax = Kept(r.ServiceTaxAmount);
  p.StampDuty = Kept(r.StampDuty);
  p.TotalPremium = Kept(r.TotalPremium);
  p.VehicleNo = r.VehicleNumber;
  p.TrailerNo = r.TrailerNumber;
  p.ClassCode = r.ClassCode;
  p.EffectiveDateTime = vb::Trim(r.EffectiveDate + u" " + effectiveTime);
  p.ExpiryDate = r.ExpiryDate;
  p.HPOwner = r.Mortgagee;
  p.SumInsured = Kept(r.VehicleSumInsured);
  p.TrailerSumInsured = Kept(r.TrailerSumInsured);
  p.Model = r.Model;
  p.YearMade = r.YearMade;
  p.Body = r.Body;
  p.LogbookNo = r.LogBookNumber;
  p.Capacity = Kept(r.Capacity);
  p.UOMCode = r.VehicleUOMCode;
  p.EngineNo = r.EngineNumber;
  p.ChassisNo = r.ChassisNumber;
  p.LoadPct = Kept(r.LoadPercentage);
  p.LoadAmount = Kept(r.LoadAmount);
  p.NCDPct = Kept(r.NCDPercentText);
  p.NCDAmount = Kept(r.NCDAmount);
  p.TotalExtraPremium = Kept(r.TotalExtPrem);
  p.Excess = Kept(r.ExcessAmount1);
  // Named drivers have no paired list, so only the non-empty names are kept and no items are
  // collected.
  KeyedRows(r.NamedDriverNames, {}, &p.NamedDrivers, nullptr);
  KeyedRows(r.ExtCodes, r.ExtSumInsureds, &p.ExtCoverCodes, &p.ExtCoverAmounts);
  p.TransactionType = r.TransactionType;
  // A company insured ("C") prints no gender, whatever the record holds.
  p.Gender = r.InsuredType == u"C" ? BStr() : r.Gender;
  p.DateOfBirth = r.DOB;
  p.ClassUseCode = r.ClassUse;
  p.TrailerChassisNo = r.TrChassisNo;
  p.ExtraLoading = Kept(r.ExtraLoading);
  p.OTCAmount = Kept(r.OTCAmount);
  p.PrintFlag = r.PDPAConsent;
  p.GSTRate = r.GSTGrossPremiumPercentage;
  p.GSTAmount = r.GSTGrossPremiumAmount;
  return p;
}

void FillPrintRecordFromEntry(PrintModule& module, const CoverNoteEntryState& s) {
  modPrintCN::ClearPrintRecord(module.record);
  const BStr& effective = s.Record.EffectiveDate;
  BStr time;
  // The time is only derived when the effective date is non-empty and reads as a date. Otherwise
  // an empty time is passed, and the Trim in PrintSourceOfEntry leaves the bare date.
  if (!effective.empty() && vb::IsDate(Variant(effective)))
    time = vb::Format(Variant::Date(toolkit::modStdFunc::GetEffectiveTime(Variant(effective))), u"hh:nn:ss AM/PM");
  modPrintCN::FillPrintRecord(module, EntryCoverNoteNumber(s), PrintSourceOfEntry(s, time));
}

}  // namespace pelmar::covernote
