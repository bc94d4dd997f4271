/*
 * Turns one cover note into a print. The read server call gives a status and a field text; the
 * status picks a message, a print, or both. For a print, the fields become a CoverNotePrintSource
 * and then the module's print record. System parameter 1047 then sends the record to printer text
 * or to the banded report of its layout. Filling uses module.toolkit and module.entry, sets the
 * entry's agent code, and caches the featured cover code in the module. The smaller server lookups
 * and text helpers serve the print builders.
 */
#include "pages/covernote/print/print_cn.h"

#include "client/message/message.h"
#include "pages/covernote/print/covernote_report.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modPrintCN {

namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

namespace {

constexpr std::u16string_view kGetCoverNoteTitle = u"Get Cover Note";

// Ignores the status returned by CallClientProxy; the caller gets whatever result text came back,
// empty when none.
BStr CallForText(const BStr& appId, const BStr& input) {
  BStr result;
  ui_::CallClientProxy(appId, input, result);
  return result;
}

// Raises 9 past the end, so one missing read field stops the whole fill.
const BStr& FieldAt(const std::vector<BStr>& fields, size_t n) {
  if (n >= fields.size()) RaiseError(9);
  return fields[n];
}

BStr Upper(const BStr& text) { return vb::UCase(text); }
BStr TrimUpper(const BStr& text) { return vb::UCase(vb::Trim(text)); }

// A read amount as a number: an empty text or one that is no number is a type mismatch.
double Amount(const BStr& text) {
  const Variant v(text);
  if (!vb::IsNumeric(v)) RaiseError(13);
  return vb::CDbl(v);
}

// Gives two decimals through FormatNumber. The text overload goes through Amount first, so an
// empty amount raises 13 rather than printing as zero.
BStr TwoDecimals(double value) { return vb::FormatNumber(Variant(value), 2); }
BStr TwoDecimals(const BStr& text) { return TwoDecimals(Amount(text)); }

// Empty text and text that is no date are passed through unchanged, so an unreadable date prints
// as read.
BStr DateText(const BStr& text, std::u16string_view pattern) {
  if (text.empty()) return text;
  const Variant v(text);
  if (!vb::IsDate(v)) return text;
  return vb::Format(Variant::Date(vb::CDate(v)), pattern);
}

}  // namespace

// Statuses 0, 7 and 9 print with no message; 3 neither shows nor prints. Status 2 depends on the
// result: an empty one gives catalogue message 1210039 with the insert "voided", otherwise the
// plain "cancelled" text. Each status sets at most one of text and catalogueMessage. Any status
// not listed shows the plain unknown-error text.
ReadStatusAnswer AnswerForReadStatus(std::int32_t status, bool resultEmpty) {
  ReadStatusAnswer a;
  switch (status) {
    case 0:
    case 7:
    case 9: a.print = true; break;
    case 1: a.text = u"Record Not Found.", a.icon = ui::MB_ICONEXCLAMATION; break;
    case 2:
      if (resultEmpty) a.catalogueMessage = 1210039, a.catalogueInsert = u"voided";
      else a.text = u"This cover note has been cancelled.", a.icon = ui::MB_ICONINFORMATION;
      break;
    case 3: break;  // nothing shown, nothing printed
    case 4: a.text = u"This cover note has been reported missing.", a.icon = ui::MB_ICONEXCLAMATION; break;
    case 5: a.text = u"This cover note belongs to another Class Type!", a.icon = ui::MB_ICONEXCLAMATION; break;
    case 6: a.catalogueMessage = 2010006, a.catalogueInsert = u"read this record"; break;
    case 8: a.catalogueMessage = 1210030; break;
    case 10:
      a.text = u"This cover note has been submitted for Referred Risk Approval", a.icon = ui::MB_ICONEXCLAMATION;
      break;
    default:
      a.text = u"An unknown error has occurred. Please consult your system administrator immediately.";
      a.icon = ui::MB_ICONEXCLAMATION;
      break;
  }
  return a;
}

void ClearPrintRecord(CoverNotePrintRecord& record) { record = CoverNotePrintRecord(); }

void PrintCoverNote(PrintModule& module, const BStr& userId, const BStr& coverNoteNo, const BStr& agentCode,
                    std::int32_t issueMode) {
  try {
    // Clears the record first, so a read that does not print leaves no values from an earlier
    // cover note.
    ClearPrintRecord(module.record);
    const BStr P = ParamSeparator();
    BStr result;
    const std::int32_t status =
        ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.Read", userId + P + coverNoteNo + P + agentCode + P + u"0", result);
    std::vector<BStr> fields;
    // An empty result is left unsplit and gives no fields.
    if (!result.empty()) fields = Split(result, FieldSeparator());
    const ReadStatusAnswer answer = AnswerForReadStatus(status, result.empty());
    if (!answer.text.empty()) {
      ui::MessageBox(ui::GetActiveWindow(), answer.text, BStr(kGetCoverNoteTitle), ui::MB_OK | answer.icon);
    } else if (answer.catalogueMessage != 0) {
      auto message = CreateAs<client::IMessage>(client::CLSID_Message);
      // This error is caught below and shown like any other, so the print is skipped.
      if (!message) ThrowHr(E_NOINTERFACE, u"The message catalogue has no IMessage", u"modPrintCN");
      std::int32_t pressed = 0;
      message->MessageBox(answer.catalogueMessage, kGetCoverNoteTitle, answer.catalogueInsert, u"", u"", u"", u"",
                          pressed);
    }
    if (!answer.print) return;
    FillPrintRecord(module, coverNoteNo, fields);
    PrintFilledRecord(module, issueMode);
  } catch (const std::exception& caught) {
    const ComError e = CaughtError(caught);
    ui::MessageBox(ui::GetActiveWindow(), ToText(e.Number()) + u"\r\n" + e.Description(), u"", ui::MB_OK);
  }
}

void PrintFilledRecord(PrintModule& module, std::int32_t issueMode) {
  // Only the exact text "0" picks printer text; any other value, an empty one included, prints the
  // report.
  if (ui_::GetSysParameterValue(module.toolkit, 1047) == u"0") {
    PrintCoverNoteRaw(module, issueMode);
    return;
  }
  // The report is built for the record's layout and lives only for this print.
  CoverNoteReport(LayoutForRecord(module.record)).PrintCoverNoteEx(module);
}

CoverNotePrintSource PrintSourceOfReadFields(const std::vector<BStr>& fields) {
  // Field 197 is the highest read, so a read with fewer than 198 fields raises 9. A list field
  // that is empty gives no items; otherwise it is split at the item separator.
  auto f = [&](size_t n) -> const BStr& { return FieldAt(fields, n); };
  auto list = [&](size_t n) { return f(n).empty() ? std::vector<BStr>() : Split(f(n), ItemSeparator()); };
  CoverNotePrintSource p;
  p.IssueDateTime = f(2);
  p.InsuredName = f(3);
  p.Address = f(4);
  p.Postal = f(5);
  p.HouseTel = f(8);
  p.BizTel = f(9);
  p.MobileTel = f(11);
  p.Email = f(13);
  p.InsuredType = f(15);
  p.NRIC = f(16);
  p.OldNRIC = f(17);
  p.BusinessRegNo = f(19);
  p.ScopeCode = f(20);
  p.ServiceTax = f(22);
  p.StampDuty = f(23);
  p.TotalPremium = f(24);
  p.VehicleNo = f(25);
  p.TrailerNo = f(26);
  p.ClassCode = f(27);
  p.EffectiveDateTime = f(28);
  p.ExpiryDate = f(29);
  p.HPOwner = f(31);
  p.SumInsured = f(32);
  p.TrailerSumInsured = f(33);
  p.Model = f(37);
  p.YearMade = f(38);
  p.Body = f(39);
  p.LogbookNo = f(40);
  p.Capacity = f(41);
  p.UOMCode = f(42);
  p.EngineNo = f(43);
  p.ChassisNo = f(44);
  p.LoadPct = f(50);
  p.LoadAmount = f(51);
  p.NCDPct = f(53);
  p.NCDAmount = f(54);
  p.TotalExtraPremium = f(56);
  p.Excess = f(60);
  p.NamedDrivers = list(61);
  p.ExtCoverCodes = list(62);
  // The amounts belong to the codes: without codes there are none.
  if (!p.ExtCoverCodes.empty()) p.ExtCoverAmounts = list(63);
  p.TransactionType = f(67);
  p.Gender = f(85);
  p.DateOfBirth = f(117);
  p.ClassUseCode = f(122);
  p.TrailerChassisNo = f(129);
  p.ExtraLoading = f(159);
  p.OTCAmount = f(163);
  p.PrintFlag = f(195);
  p.GSTRate = f(196);
  p.GSTAmount = f(197);
  return p;
}

void FillPrintRecord(PrintModule& module, const BStr& coverNoteNo, const std::vector<BStr>& fields) {
  FillPrintRecord(module, coverNoteNo, PrintSourceOfReadFields(fields));
}

void FillPrintRecord(PrintModule& module, const BStr& coverNoteNo, const CoverNotePrintSource& p) {
  CoverNotePrintRecord& r = module.record;
  r.CoverNoteNo = coverNoteNo;
  r.IssueDate = DateText(p.IssueDateTime, u"dd-MMM-yyyy");
  r.InsuredName = TrimUpper(p.InsuredName);
  r.Address = TrimUpper(p.Address);
  r.Postal = p.Postal;
  r.InsuredType = p.InsuredType;
  r.NewIC = TrimUpper(p.NRIC);
  // For a personal insured ("P") this shows the old NRIC; for any other type it shows the business
  // registration number.
  r.OldIC = TrimUpper(p.InsuredType == u"P" ? p.OldNRIC : p.BusinessRegNo);
  r.DateOfBirth = p.DateOfBirth;
  r.Gender = p.Gender;
  r.BusinessRegNo = p.BusinessRegNo;
  r.EffectiveTime = DateText(p.EffectiveDateTime, u"hh:mm:ss AM/PM");
  r.EffectiveDate = DateText(p.EffectiveDateTime, u"dd-MMM-yyyy");
  r.ExpiryDate = DateText(p.ExpiryDate, u"dd-MMM-yyyy");
  // The space is always inserted, so an empty model or body still leaves a space at one end.
  r.MakeModel = TrimUpper(p.Model) + u" " + TrimUpper(p.Body);
  r.VehicleNo = p.VehicleNo;
  r.TrailerNo = p.TrailerNo;
  r.Capacity = TwoDecimals(p.Capacity);
  r.UOMCode = Upper(p.UOMCode);
  r.YearMade = p.YearMade;
  r.LogbookNo = Upper(p.LogbookNo);
  r.EngineNo = Upper(p.EngineNo);
  r.ChassisNo = Upper(p.ChassisNo);
  r.TrailerChassisNo = Upper(p.TrailerChassisNo);
  r.ClassCode = p.ClassCode;
  r.ClassUseCode = p.ClassUseCode;
  r.ScopeCode = p.ScopeCode;

  // Class group: private car, commercial, motorcycle, in that order.
  std::optional<std::vector<BStr>> classList;
  std::int16_t group = -1;
  // The first group whose class list holds the code wins. When none does, group stays -1, the
  // class description is empty, and no named drivers print.
  for (std::int16_t g : {std::int16_t(0), std::int16_t(2), std::int16_t(1)}) {
    std::int16_t asked = g;
    auto list = ui_::GetMotorClassList(module.toolkit, asked);
    if (list && !ui_::FindCodeInList(*list, r.ClassCode).IsEmpty()) {
      classList = std::move(list);
      group = g;
      break;
    }
  }
  r.ClassDescription = classList ? ui_::GetDescriptionByCode(r.ClassCode, *classList) : BStr();
  r.ScopeDescription = ui_::GetDescriptionByCode(r.ScopeCode, module.entry.MotorCoverList());

  // Named drivers: private cars with a named-driver cover only.
  r.NamedDrivers.clear();
  // Drivers are trimmed, blank ones skipped, joined by CR LF and uppercased: {" ali ", "", "bob"}
  // gives "ALI\r\nBOB".
  if (group == 0 && ui_::IsNamedDriverCover(module.toolkit, r.ScopeCode) && !p.NamedDrivers.empty() &&
      !p.NamedDrivers[0].empty()) {
    BStr joined;
    for (const BStr& d : p.NamedDrivers) {
      const BStr name = vb::Trim(d);
      if (name.empty()) continue;
      if (!joined.empty()) joined += u"\r\n";
      joined += name;
    }
    r.NamedDrivers = Upper(joined);
  }

  // The logged-in agent.
  const BStr agentCode = ui_::GetCachedAgentCode();
  // Has a side effect beyond the print: the entry's user agent code is set to the cached agent.
  module.entry.SetUserAgentCode(agentCode);
  r.AgentName = Upper(CallForText(u"DazoRodazaded.Agent.GetName", agentCode));
  r.AgentCode = Upper(agentCode);

  // Extended covers and the featured one (system parameter 1003).
  r.ExtCoverCodes = p.ExtCoverCodes.empty() ? std::vector<BStr>{BStr()} : p.ExtCoverCodes;
  r.ExtCoverAmounts = p.ExtCoverCodes.empty() || p.ExtCoverAmounts.empty() ? std::vector<BStr>{BStr()}
                                                                            : p.ExtCoverAmounts;
  r.FeaturedCoverFound = false;
  r.FeaturedCoverAmount.clear();
  if (!r.ExtCoverCodes[0].empty()) {
    for (size_t i = 0; i < r.ExtCoverCodes.size(); ++i) {
      const BStr& code = r.ExtCoverCodes[i];
      if (code.empty()) continue;
      // System parameter 1003 is read only once a non-empty code is met, and then cached in the
      // module for later prints.
      if (module.featuredCoverCode.empty()) module.featuredCoverCode = toolkit::modStdFunc::GetSysParameter(module.toolkit, 1003);
      // Only the first matching code counts. Its amount is taken at the same index, so an amount
      // list shorter than the codes raises 9.
      if (!r.FeaturedCoverFound && code == module.featuredCoverCode) {
        r.FeaturedCoverFound = true;
        r.FeaturedCoverAmount = FieldAt(r.ExtCoverAmounts, i);
      }
    }
  }

  // The sum insured is formatted as a whole number. If that gives "0" (0.4, for example), both it
  // and the trailer sum print as "0.00" without the trailer amount being checked.
  const bool noSumInsured = vb::Format(Variant(Amount(p.SumInsured)), u"0") == u"0";
  r.SumInsured = noSumInsured ? BStr(u"0.00") : TwoDecimals(p.SumInsured);
  r.TrailerSumInsured = noSumInsured ? BStr(u"0.00") : TwoDecimals(p.TrailerSumInsured);
  r.Excess = TwoDecimals(p.Excess);
  // Net premium is the total floored at 0, minus the stamp duty and service tax (each rounded to
  // two decimals), minus GST when present. For example, 1000.00 − 10.00 − 60.00 − 48 gives
  // "882.00"; the result can go negative.
  double premium = Amount(TwoDecimals(std::max(0.0, Amount(p.TotalPremium))));
  premium -= Amount(TwoDecimals(p.StampDuty));
  premium -= Amount(TwoDecimals(p.ServiceTax));
  if (!p.GSTAmount.empty()) premium -= Amount(p.GSTAmount);
  r.Premium = TwoDecimals(premium);
  const double otc = std::max(0.0, Amount(p.OTCAmount));
  // A zero or negative over-the-counter amount prints as "-NA-".
  r.OTCAmount = otc > 0 ? TwoDecimals(otc) : BStr(u"-NA-");
  r.StampDuty = TwoDecimals(p.StampDuty);
  r.ServiceTax = TwoDecimals(p.ServiceTax);
  r.HPOwner = Upper(p.HPOwner);
  // The type is compared in capitals, so at most one flag is set and an unknown type sets none.
  const BStr type = Upper(p.TransactionType);
  r.IsNew = type == u"N";
  r.IsRenewal = type == u"R";
  r.IsTransfer = type == u"T";
  r.IsExtension = type == u"E";
  r.NCDPct = TwoDecimals(p.NCDPct);
  r.NCDAmount = TwoDecimals(p.NCDAmount);
  r.LoadPct = TwoDecimals(p.LoadPct);
  r.LoadAmount = TwoDecimals(p.LoadAmount);
  r.TotalExtraPremium = TwoDecimals(p.TotalExtraPremium);
  r.ExtraLoading = TwoDecimals(p.ExtraLoading);
  r.Email = p.Email;
  // The house telephone is used first, then the business one; the mobile number is kept apart.
  r.PhoneNo = !p.HouseTel.empty() ? p.HouseTel : !p.BizTel.empty() ? p.BizTel : BStr();
  r.HandPhone = p.MobileTel;
  r.PrintFlag = p.PrintFlag;
  // The parentheses are added even around an empty rate, giving "(%)".
  r.GSTRate = u"(" + p.GSTRate + u"%)";
  r.GSTAmount = p.GSTAmount;
}

BStr FindExtendedCoverDetails(const BStr& classCode, const BStr& scopeCode) {
  return CallForText(u"Cavrel.Find.FindExtendedCoverDetails", classCode + ParamSeparator() + scopeCode);
}

BStr ReadBranchFromAgent(const BStr& agentCode) {
  return CallForText(u"DazoRodazaded.Maintenance.ReadBranchFromAgent", agentCode);
}

BStr BrowseUnitsOfMeasure() { return CallForText(u"Cavrel.Find.Browse", u"2"); }

BStr GetAgentTelephone(const BStr& agentCode) {
  const BStr result = CallForText(u"DazoRodazaded.Maintenance.ReadAgent", agentCode);
  if (result.empty()) return BStr();
  const auto fields = Split(result, FieldSeparator());
  // Field 3 is the telephone. Only a result of exactly 15 fields adds fields 13 and 14, each after
  // ", " when not empty: "0312, 0345, 0199".
  BStr phone = fields.size() > 3 ? fields[3] : BStr();
  if (fields.size() == 15) {
    if (!fields[13].empty()) phone += u", " + fields[13];
    if (!fields[14].empty()) phone += u", " + fields[14];
  }
  return phone;
}

BStr GetECNoteStatusQuiet(const BStr& coverNoteNo, const BStr& vehicleNo) {
  BStr result;
  const std::int32_t status =
      ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.GetECNoteStatus", coverNoteNo + ParamSeparator() + vehicleNo, result);
  // Any non-zero status hides the result, even if one came back.
  return status == 0 ? result : BStr();
}

BStr DescriptionInList(const BStr& list, const BStr& code) {
  if (list.empty()) return BStr();
  for (const BStr& record : Split(list, RecordSeparator())) {
    const auto fields = Split(record, FieldSeparator());
    // The first record whose field 0 equals the code wins; records without a second field are
    // skipped.
    if (fields.size() > 1 && fields[0] == code) return fields[1];
  }
  return BStr();
}

BStr AgeText(const BStr& dateOfBirth) {
  // An empty or unreadable date of birth prints as "NIL" instead of an age.
  if (dateOfBirth.empty() || !vb::IsDate(Variant(dateOfBirth))) return u"NIL";
  return ui_::GetYearsSince(dateOfBirth);
}

BStr GenderText(const BStr& gender) {
  if (gender == u"C" || gender.empty()) return u"NIL";
  if (gender == u"M") return u"MALE";
  if (gender == u"F") return u"FEMALE";
  // A gender other than "M", "F", "C" or empty prints as nothing.
  return BStr();
}

}  // namespace pelmar::covernote::modPrintCN
