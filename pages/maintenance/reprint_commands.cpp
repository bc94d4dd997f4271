// The reprint commands of CNMaintClass: the cover note (read afresh) with the payment receipt, the
// proposal form, the schedule and certificate, and the ISM NCD slip. Every print but the cover
// note's own prints from the record the last read left, so each refuses a number other than the
// one read (and prints nothing before a read); once accepted, a command prints and marks the note
// under the number of the read, never under the text as typed.
#include "client/message/message.h"
#include "pages/covernote/print/payment_report.h"
#include "pages/covernote/print/proposal_form_report.h"
#include "pages/maintenance/cn_maint_class.h"
#include "pages/maintenance/print/ism_slip_report.h"
#include "pages/maintenance/print/schedule_report.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::maintenance {

namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

namespace {

// Used as the title of the confirmation boxes and of the read-check message, so every print box
// from this file shares one caption.
constexpr std::u16string_view kPrintTitle = u"Print Cover Note";
constexpr std::u16string_view kGetCoverNoteTitle = u"Get Cover Note";

// Every box is owned by the active window; the return value is the button pressed, compared
// against ui::IDOK by the callers.
int Box(std::u16string_view text, std::u16string_view title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}

BStr NoDashes(const BStr& text) { return vb::Replace(text, u"-", u""); }

// A date text as "dd/mm/yyyy"; a text that is no date unchanged.
BStr SlashDate(const BStr& text) {
  // The text is wrapped once so that the empty check, IsDate and CDate all see the same Variant; a
  // text that fails IsDate is returned as typed.
  const Variant v(text);
  if (text.empty() || !vb::IsDate(v)) return text;
  return vb::Format(Variant::Date(vb::CDate(v)), u"dd/mm/yyyy");
}

// An empty text or one CBool cannot convert counts as false. The conversion error is caught here,
// so a bad answer in the record ticks the "No" box instead of ending the print.
bool IsTrueText(const BStr& text) {
  if (text.empty()) return false;
  try {
    return vb::CBool(Variant(text));
  } catch (const ComError&) {
    return false;
  }
}

// Gives the tick used on the printed forms: "X" when set and an empty text otherwise, so the
// opposite box of a pair is always blank.
BStr Mark(bool ticked) { return ticked ? BStr(u"X") : BStr(); }

// A missing date of birth prints as "NIL" and is not passed to GetYearsSince.
BStr AgeOf(const BStr& dateOfBirth) {
  return dateOfBirth.empty() ? BStr(u"NIL") : toolkit::modStdUI::GetYearsSince(dateOfBirth);
}

// Gives an empty text past the end, so the driver lists may differ in length without indexing out
// of range.
BStr Nth(const std::vector<BStr>& items, std::size_t n) { return n < items.size() ? items[n] : BStr(); }

}  // namespace

// Accepts the number only when a read has filled filledNumber and the trimmed, upper-cased text
// equals it. For example, " ab12 " matches a read of "AB12". Otherwise it shows catalogue message
// 2010050 and returns false, so callers only need to return. A missing IMessage throws instead of
// returning.
bool CNMaintClass::HoldsReadOf(const BStr& number) {
  const CNMaintModule& m = CurrentCNMaintModule();
  if (!m.filledNumber.empty() && vb::UCase(vb::Trim(number)) == m.filledNumber) return true;
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) ThrowHr(E_NOINTERFACE, u"The message catalogue has no IMessage", u"CNMaintClass");
  std::int32_t pressed = 0;
  message->MessageBox(2010050, kPrintTitle, u"", u"", u"", u"", u"", pressed);
  return false;
}

// Each of the five registry values is read in order and every one equal to 1 overwrites mode. The
// highest such index wins, so Auto and DigiSign both set give 3. None set gives 0, the Manual
// entry.
std::int32_t CNMaintClass::WorkOutIssueMode() {
  static constexpr std::u16string_view kValues[] = {u"Cover Note Issue Manual", u"Cover Note Issue Auto",
                                                    u"Cover Note Issue Computerised", u"Cover Note Issue DigiSign",
                                                    u"Cover Note Issue ECNote"};
  std::int32_t mode = 0;
  for (std::int32_t i = 0; i < 5; ++i) {
    // Each value name is read under the one key held in kUiKey.
    BStr key(toolkit::modStdUI::kUiKey), name(kValues[i]);
    // The value is compared as a number: a text that is no number is a type mismatch.
    if (vb::CDbl(Variant(GetRegistry(key, name))) == 1) mode = i;
  }
  return mode;
}

// Rounds by the last digit of the text only. The digit is taken mod 5 and indexes both tables. For
// "12.37", 7 % 5 = 2, so the change is -0.02, the adjustment text is "0.02" and the amount is
// 12.35. For "12.38", 8 % 5 = 3 gives +0.02 and 12.40. An empty text or one ending in a non-digit
// leaves set false, and callers then keep their own values.
RoundedAmount CNMaintClass::RoundAmountDue(const BStr& amount) {
  RoundedAmount r;
  if (amount.empty()) return r;
  const char16_t last = amount.back();
  if (last < u'0' || last > u'9') return r;
  const int digit = (last - u'0') % 5;
  static constexpr double kChange[] = {0, -0.01, -0.02, 0.02, 0.01};
  static constexpr std::u16string_view kAdjust[] = {u"0.00", u"0.01", u"0.02", u"0.02", u"0.01"};
  r.set = true;
  r.adjustment = BStr(kAdjust[digit]);
  // A last digit of 0 or 5 needs no change, so the text is returned as given, with set true and
  // the adjustment "0.00".
  if (digit == 0) {
    r.amount = amount;
    return r;
  }
  const double value = vb::CDbl(Variant(amount));
  // The table works on the amount's size; a negative amount keeps its sign.
  const double size = (value < 0 ? -value : value) + kChange[digit];
  // For "-12.37" the size is 12.35 and the result is "-12.35", mirroring the positive case.
  r.amount = vb::CStr(Variant(value < 0 ? -size : size));
  return r;
}

// Returns true only when the OK button is pressed; Cancel or closing the box gives false.
bool CNMaintClass::ConfirmPrintCoverNote(const BStr& number) {
  return Box(u"\r\nProceed to print Cover Note " + number + u"?", kPrintTitle,
             ui::MB_OKCANCEL | ui::MB_ICONQUESTION) == ui::IDOK;
}

namespace {

// covernote_maint's cover-note print entry: the cover-note print entry with status 3 answered on
// the reprint screen only, and no online-payment message.
void PrintCoverNote(CNMaintModule& m, const BStr& userId, const BStr& number, const BStr& agentCode,
                    std::int32_t issueMode) {
  try {
    // The print record is cleared before the read, so a read that fails or is refused cannot print
    // a previous note's fields.
    covernote::modPrintCN::ClearPrintRecord(m.coverNote.record);
    const BStr P = ParamSeparator();
    BStr reply;
    const std::int32_t status =
        ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.Read", userId + P + number + P + agentCode + P + u"0", reply);
    std::vector<BStr> fields;
    // An empty reply leaves fields empty rather than splitting an empty text.
    if (!reply.empty()) fields = Split(reply, FieldSeparator());
    // Status 3 ends the command without printing. The "unused" box appears only when ScreenMode is
    // "PrintSpecific"; in other screen modes it returns silently.
    if (status == 3) {
      if (m.ScreenMode == u"PrintSpecific")
        Box(u"This cover note is unused.", kGetCoverNoteTitle, ui::MB_OK | ui::MB_ICONINFORMATION);
      return;
    }
    // The status and whether the reply was empty decide three things: a plain text box, a
    // catalogue message with one insert, and whether printing goes ahead. A message can be shown
    // and the print still refused.
    const covernote::modPrintCN::ReadStatusAnswer answer =
        covernote::modPrintCN::AnswerForReadStatus(status, reply.empty());
    if (!answer.text.empty()) {
      Box(answer.text, kGetCoverNoteTitle, ui::MB_OK | answer.icon);
    } else if (answer.catalogueMessage != 0) {
      auto message = CreateAs<client::IMessage>(client::CLSID_Message);
      if (!message) ThrowHr(E_NOINTERFACE, u"The message catalogue has no IMessage", u"modPrintCN");
      std::int32_t pressed = 0;
      message->MessageBox(answer.catalogueMessage, kGetCoverNoteTitle, answer.catalogueInsert, u"", u"", u"", u"",
                          pressed);
    }
    if (!answer.print) return;
    // The parameter list through this deliverable's reader before the print reads 1047 from it.
    modPrintSpecific::GetSysParameterValue(m, 1047);
    covernote::modPrintCN::FillPrintRecord(m.coverNote, number, fields);
    covernote::modPrintCN::PrintFilledRecord(m.coverNote, issueMode);
  } catch (const ComError& e) {
    Box(ToText(e.Number()) + e.Description(), u"", ui::MB_OK);
  }
}

}  // namespace

Variant CNMaintClass::PrintCNote(BStr& CNoteNo) {
  CNMaintModule& m = CurrentCNMaintModule();
  // The issue mode is worked out before the confirmation and stored in the module, so it is set
  // even when the user cancels.
  m.IssueMode = WorkOutIssueMode();
  if (!ConfirmPrintCoverNote(vb::UCase(CNoteNo))) return Variant();
  PrintCoverNote(m, m.userId, CNoteNo, m.agentCode, m.IssueMode);
  // The receipt is offered only for payment type "W". HoldsReadOf must pass, which rejects a
  // number other than the one last read and shows its message.
  if (m.record.PaymentType == u"W" && HoldsReadOf(CNoteNo)) {
    const BStr number = m.filledNumber;
    const BStr question = u"Proceed to print payment acknowledgment receipt for [" + number + u"; " +
                          m.record.InsuredName + u"] ?\r\n\r\nWARNING!!! Remember to remove your pre-printed " +
                          u"cover note from the printer before continue printing the payment acknowledgement receipt.";
    if (Box(question, kPrintTitle, ui::MB_OKCANCEL | ui::MB_ICONQUESTION) == ui::IDOK) {
      // The report object is made on first use and kept in the module for later receipts.
      if (!m.paymentReport) m.paymentReport = std::make_unique<covernote::PaymentReport>();
      m.paymentReport->PrintPaymentAck(number, m.record.InsuredName, m.record.OnlinePaymentData,
                                       m.coverNote.dePayment);
    }
  }
  return Variant();
}

Variant CNMaintClass::PrintPForm(BStr& CNoteNo) {
  CNMaintModule& m = CurrentCNMaintModule();
  // An empty number skips the read check. Then number stays empty, so the confirmation still
  // appears but the return below prints nothing.
  if (!CNoteNo.empty() && !HoldsReadOf(CNoteNo)) return Variant();
  const BStr number = CNoteNo.empty() ? BStr() : m.filledNumber;
  if (Box(u"Proceed to print Proposal Form for " + number + u"?", kPrintTitle,
          ui::MB_OKCANCEL | ui::MB_ICONQUESTION) != ui::IDOK)
    return Variant();
  if (number.empty()) return Variant();
  const CNMaintRecord& r = m.record;
  covernote::ProposalFormPrintData& p = m.ProposalFormPrintRecord;
  // The print data is reset first, so fields this method leaves unset (the second driver, the use,
  // class and transaction boxes) are blank and not left from an earlier form.
  p = covernote::ProposalFormPrintData();
  p.PROPOSERNAME = r.InsuredName;
  p.AGENTNAME = r.AgentName;
  p.COVERNOTENO = r.CoverNoteNo;
  p.ADDRESS = r.Address;
  p.POSTCODE = r.Postcode;
  p.OLDIC = r.OldIC;
  p.NEWIC = r.NewIC;
  p.NATIONALITY = r.Nationality;
  p.GENDER = r.Gender;
  p.AGE = AgeOf(r.DateOfBirth);
  p.DOB = r.DateOfBirth;
  p.HOMETELNO = r.HomeTelNo;
  p.OFFTELNO = r.OfficeTelNo;
  p.HANDPHONE = r.HandPhone;
  p.EMAIL = r.Email;
  p.DRVLICENSENO = r.LicenceNo;
  p.DRVLICENSECLS = r.LicenceClass;
  p.MAKEMODEL = r.MakeModel;
  p.SUMINSURED = r.SumInsured;
  p.VEHNO = r.VehicleNo;
  p.VEHCARDNO = r.LogBookNo;
  p.CC = r.Capacity;
  // The class-use code is looked up in the list of uses that belongs to the record's class code,
  // since the same use code can describe different uses under different classes.
  p.USEOFVEH = ui_::GetDescriptionByCode(
      r.ClassUseCode, Split(toolkit::modPrintCN::BrowseClassUses(Variant(r.ClassCode)), RecordSeparator()));
  p.YRMANUFACT = r.YearMade;
  p.ENGNO = r.EngineNo;
  p.CHASSISNO = r.ChassisNo;
  p.EFFDATE = r.EffectiveDate;
  p.EXPIRYDATE = r.ExpiryDate;
  p.NAME1 = Nth(r.NamedDriverNames, 0);
  p.NEWIC1 = Nth(r.NamedDriverICs, 0);
  p.RELATION1 = Nth(r.NamedDriverRelations, 0);
  p.AGE1 = AgeOf(Nth(r.NamedDriverDOBs, 0));
  // The second driver's fields hold the second driver or nothing (never a previous print's).
  if (r.NamedDriverNames.size() >= 2) {
    p.NAME2 = r.NamedDriverNames[1];
    p.NEWIC2 = Nth(r.NamedDriverICs, 1);
    p.RELATION2 = Nth(r.NamedDriverRelations, 1);
    p.AGE2 = AgeOf(Nth(r.NamedDriverDOBs, 1));
  }
  p.TYPEOFGOODS = r.TypeOfGoods;
  const bool q7a = IsTrueText(r.ProposalQ7A), q7b = IsTrueText(r.ProposalQ7B), q7c = IsTrueText(r.ProposalQ7C);
  // Each question gets exactly one of its Yes/No boxes ticked. A blank or unreadable answer ticks
  // No.
  p.Q7AYes = Mark(q7a), p.Q7ANo = Mark(!q7a);
  p.Q7BYes = Mark(q7b), p.Q7BNo = Mark(!q7b);
  p.Q7CYes = Mark(q7c), p.Q7CNo = Mark(!q7c);
  const BStr use = vb::Trim(r.ClassUseCode);
  const std::pair<std::u16string_view, BStr*> kUses[] = {
      {u"TT", &p.Q8TownTaxi}, {u"EB", &p.Q8ExpBus},     {u"SB", &p.Q8SchoolBus}, {u"HD", &p.Q8HireCarCh},
      {u"TU", &p.Q8OutTaxi},  {u"TB", &p.Q8TourBus},    {u"HC", &p.Q8HireCarHr}, {u"TL", &p.Q8Limo},
      {u"BK", &p.Q8FactoryBus}, {u"PT", &p.Q8OtherBus}};
  // At most one Q8 box is ticked, the first whose code equals the trimmed use code. A use code not
  // in the table ticks none.
  for (const auto& [code, box] : kUses)
    if (use == code) {
      *box = u"X";
      break;
    }
  (vb::Trim(r.CoverCode) == u"CO" ? p.CompCover : p.TPCover) = u"X";
  const BStr cls = vb::UCase(vb::Trim(r.ClassCode));
  // Class codes other than those listed tick no permit or use box. The comparison is upper-cased,
  // unlike the use and transaction codes.
  if (cls == u"GA") p.APermitUse = u"X";
  else if (cls == u"GC") p.CPermitUse = u"X";
  else if (cls == u"HC" || cls == u"HH") p.HireCarUse = u"X";
  else if (cls == u"CR") p.CraneUse = u"X";
  else if (cls == u"PV" || cls == u"PB" || cls == u"SB") p.BusUse = u"X";
  else if (cls == u"PT") p.TaxiUse = u"X";
  const BStr tran = vb::Trim(r.TransactionType);
  if (tran == u"N") p.NewTran = u"X";
  else if (tran == u"T") p.TransferTran = u"X";
  else if (tran == u"R") p.RenewTran = u"X";
  else if (tran == u"E") p.ExtTran = u"X";
  const BStr gender = vb::UCase(r.Gender);
  p.Male = Mark(gender == u"M");
  p.Female = Mark(gender == u"F");

  if (!m.proposalFormReport) m.proposalFormReport = std::make_unique<covernote::ProposalFormReport>();
  // PrintPFormEx reports failure through m.proposalPrintFailed, which is checked before the note
  // is marked.
  m.proposalFormReport->PrintPFormEx(p, m.proposalPrintFailed, m.coverNote.deProposalForm);
  // A failed print has shown its own box; the form is not marked printed.
  if (m.proposalPrintFailed) return Variant();
  BStr reply;
  // The note is marked with the number of the read, not the text as typed.
  ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.UpdateProposalPrinted", number, reply);
  Box(u"Proposal Form printed successfully.", u"", ui::MB_OK);
  return Variant();
}

void CNMaintClass::InitArraySchedule() {
  CNMaintModule& m = CurrentCNMaintModule();
  BStr reply;
  // One reply buffer serves both calls; the second call overwrites it after the first list has
  // been split out.
  ui_::CallClientProxy(u"Cavrel.Find.Browse", u"3", reply);
  m.ScheduleScopeList = Split(reply, RecordSeparator());
  ui_::CallClientProxy(u"DazoRodazaded.Find.Browse", u"0", reply);
  m.DesignationList = Split(reply, RecordSeparator());
}

// Fills only the certificate fields of the schedule values and prints nothing itself. It needs a
// non-empty number that passes the read check.
Variant CNMaintClass::PrintCert(BStr& CNoteNo) {
  CNMaintModule& m = CurrentCNMaintModule();
  if (CNoteNo.empty() || !HoldsReadOf(CNoteNo)) return Variant();
  SchedulePrintValues& v = m.print.schedule;
  v.RiskNo = u"0001";
  v.CertificateCode = m.record.CertificateCode;
  // The sum insured is rounded to a whole amount and then formatted with two decimals, so 35250.6
  // becomes 35251.00 with the locale's grouping. A sum that CDbl cannot convert throws.
  v.CIAmt = vb::FormatNumber(Variant(vb::Round(vb::CDbl(Variant(m.record.SumInsured)))), 2);
  // Dashes are dropped from the number of the read, so "AB-12-3" becomes "AB123".
  v.CertNo = NoDashes(m.filledNumber);
  v.AuthorisedDriverCode = m.record.AuthorisedDriverCode;
  return Variant();
}

Variant CNMaintClass::PrintSchedulePC(BStr& CNoteNo, BStr& VehType) {
  CNMaintModule& m = CurrentCNMaintModule();
  const CNMaintRecord& r = m.record;
  if (!CNoteNo.empty() && !HoldsReadOf(CNoteNo)) return Variant();
  BStr number = CNoteNo.empty() ? BStr() : m.filledNumber;
  BStr title;
  // An empty count gives the first-print title and a numeric count above 2 gives the reprint
  // title. A count of 1 or 2, or one that is not numeric, leaves the title empty.
  if (r.ScheduleCount.empty()) {
    title = u"Schedule & CI";
  } else {
    const Variant count(r.ScheduleCount);
    if (vb::IsNumeric(count) && vb::CDbl(count) > 2) title = u"Schedule & CI - Reprint";
  }
  if (Box(u"Schedule and CI will be printed as following: \r1. Schedule (English)\r2. Schedule (BM)\r3. CI (English)"
          u"\r4. CI (BM)",
          title, ui::MB_OKCANCEL) != ui::IDOK)
    return Variant();
  // The scope and designation lists are refetched on each confirmed print, before the empty-number
  // check, and both lookups below depend on them.
  InitArraySchedule();
  if (number.empty()) return Variant();

  SchedulePrintValues& v = m.print.schedule;
  // The values are reset so no field of an earlier schedule survives. PrintCert later writes its
  // fields after this reset.
  v = SchedulePrintValues();
  v.Vehicle = ui_::GetDescriptionByCode(r.ClassCode, m.MotorClassList);
  v.EPolicyNo = NoDashes(number);
  v.PolicyNo = r.PolicyNo;
  v.Name = r.InsuredName;
  // The address is folded onto one line by replacing each CRLF with a space.
  v.Address = vb::Replace(r.Address, u"\r\n", u" ");
  v.Postal = r.Postcode;
  v.Town = r.Town;
  v.EffDate = SlashDate(r.EffectiveDate);
  v.ExpDate = SlashDate(r.ExpiryDate);
  v.IssueDate = SlashDate(r.IssueDate);
  v.AgentCode = r.AgentName;
  v.NRIC = ScheduleNRIC(r.ClientType, r.NewIC, r.OldIC, r.BusinessRegNo);
  v.EstValue = vb::FormatNumber(Variant(vb::Round(vb::CDbl(Variant(r.SumInsured)))), 2);
  v.BasicPremium = r.BasicPremium;
  v.LoadPct = r.LoadingPct;
  v.LoadAmt = r.LoadingAmt;
  v.NCDPct = r.NCDPct;
  v.NCDAmt = r.NCDAmt;
  v.STaxPct = r.ServiceTaxPct;
  v.STaxAmt = r.ServiceTaxAmt;
  v.StampDuty = r.StampDuty;
  v.AllRiderAmt = r.AllRiderAmt;
  v.ExtCoverCodes = r.ExtCoverCodes;
  v.ExtCoverPremiums = r.ExtCoverPremiums;
  v.ExtCoverSumsInsured = r.ExtCoverSumsInsured;
  const bool privateCar = VehType == u"PC";
  ComputeScheduleSums(v, privateCar ? ScheduleKind::PrivateCar : ScheduleKind::Motorcycle);
  // A vehicle type other than "PC" or "MC" is summed as a motorcycle and then has its TotPremLoad
  // and SubTot1 blanked.
  if (!privateCar && VehType != u"MC") v.TotPremLoad.clear(), v.SubTot1.clear();
  const RoundedAmount rounded = RoundAmountDue(v.AmtDue);
  // When AmtDue ends in a non-digit, AdjustAmt and OTC keep the values left by
  // ComputeScheduleSums.
  if (rounded.set) {
    v.AdjustAmt = rounded.adjustment;
    v.OTC = vb::FormatNumber(Variant(rounded.amount), 2);
  }
  v.Designation = ui_::GetDescriptionByCode(r.DesignationCode, m.DesignationList);
  v.VehModel = r.MakeModel;
  v.VehNo = r.VehicleNo;
  v.Seat = r.Seats;
  v.EngineNo = r.EngineNo;
  v.ChassisNo = r.ChassisNo;
  v.CC = r.Capacity;
  v.YearMake = r.YearMade;
  v.LogNo = r.LogBookNo;
  const std::vector<BStr> uses =
      Split(toolkit::modPrintCN::BrowseClassUses(Variant(r.ClassCode)), RecordSeparator());
  v.VehUse = vb::UCase(ui_::GetDescriptionByCode(r.ClassUseCode, uses));
  v.CoverType = vb::UCase(ui_::GetDescriptionByCode(r.CoverCode, m.ScheduleScopeList));
  v.Excess = r.Excess;
  // The cached agent code is printed as UserId and is also used to fetch the name printed as
  // Branch.
  const BStr agentCode = ui_::GetCachedAgentCode();
  BStr branch;
  ui_::CallClientProxy(u"DazoRodazaded.Agent.GetName", agentCode, branch);
  v.Branch = branch;
  v.UserId = agentCode;
  v.Clause = vb::Replace(r.Clause, u"?", u" ");
  v.VehicleBM = vb::UCase(modCommFunc::GetField4ByCode(r.ClassCode, m.MotorClassList));
  v.DesignationBM = vb::UCase(modCommFunc::GetField2ByCode(r.DesignationCode, m.DesignationList));
  v.VehUseBM = vb::UCase(modCommFunc::GetField2ByCode(r.ClassUseCode, uses));
  v.CoverTypeBM = vb::UCase(modCommFunc::GetField2ByCode(r.CoverCode, m.ScheduleScopeList));
  v.TotPremRider = vb::FormatNumber(Variant(vb::CDbl(Variant(r.BasicPremium)) + vb::CDbl(Variant(r.AllRiderAmt))), 2);
  std::vector<BStr> drivers;
  // Drivers are listed only when the first name is filled. Blank names are skipped and the rest
  // trimmed and upper-cased, so {" ali ", "", "Abu"} prints "ALI" and "ABU" on two lines.
  if (!r.NamedDriverNames.empty() && !r.NamedDriverNames[0].empty())
    for (const BStr& name : r.NamedDriverNames)
      if (!vb::Trim(name).empty()) drivers.push_back(vb::UCase(vb::Trim(name)));
  v.NamedDrivers = JoinText(drivers, u"\r\n");
  v.ClassCode = r.ClassCode;
  v.CoverCode = r.CoverCode;
  v.HirePurchase = r.HirePurchase;
  v.ScheduleCount = r.ScheduleCount;
  // number is the number of the read, so PrintCert's own check normally passes and its fields land
  // in the values just built.
  PrintCert(number);

  // A print that failed has shown its own box: the note is not marked printed.
  const bool printed = privateCar ? PrintPolicySchedulePCEEx(m.print) : PrintPolicyScheduleMCEEx(m.print);
  if (!printed) return Variant();
  BStr reply;
  const std::int32_t update = ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.UpdatePrintSCI", number, reply);
  // The "updated as printed" text appears only when the record was not yet marked printed ("0")
  // and the update call returned 0. Otherwise the plain success text is shown.
  Box(r.SchedulePrinted == u"0" && update == 0 ? u"e-Policy printed successfully and updated as printed in Pelmar."
                                                : u"e-Policy printed successfully.",
      title, ui::MB_OK | ui::MB_ICONINFORMATION);
  return Variant();
}

namespace modPrintSpecific {

// Resetting the text record ensures that fields the slip leaves unset are blank, not carried over
// from an earlier slip.
void ClearISMSlipRecord(CNMaintModule& m) { m.ISMSlipTextRecord = covernote::modPrintCN::IsmSlipPrintRecord(); }

void PrintISMSlip(CNMaintModule& m, std::int32_t issueMode, const BStr& number) {
  ClearISMSlipRecord(m);
  const ISMSlipValues& s = m.print.ism;
  covernote::modPrintCN::IsmSlipPrintRecord& t = m.ISMSlipTextRecord;
  t.COVERNOTENO = number;
  t.CONFIRMATIONTYPE = s.ConfirmationType;
  t.NCDCONFIRMATIONAPPCODE = s.ApprovalCode;
  // The three dates are shown as dd/mm/yyyy when they parse and are printed as stored otherwise.
  t.POLICYEXPDATE = SlashDate(s.PolicyExpiryDate);
  t.CURNCDPCT = s.CurrentNCDPct;
  t.CURNCDEFFDATE = SlashDate(s.CurrentNCDEffDate);
  t.NXTNCDPCT = s.NextNCDPct;
  t.NXTNCDEFFDATE = SlashDate(s.NextNCDEffDate);
  t.INSURER = s.Insurer;
  t.POLICYNO = s.PolicyNo;
  t.VEHICLECLASS = s.VehicleClass;
  t.VEHICLEREGNO = s.VehicleRegNo;
  t.NEWVEHICLEREGNO = s.NewVehicleRegNo;
  t.IDNO1 = s.IDNo1;
  t.IDNO2 = s.IDNo2;
  t.INSUREDNAME = m.record.InsuredName;
  // Parameter 1047 decides the route. Any value other than "0" prints from m.print, after copying
  // in the note number and insured name. "0" prints the text record directly, using the issue
  // mode. The text record is filled in both cases.
  if (GetSysParameterValue(m, 1047) != u"0") {
    m.print.coverNoteNo = m.record.CoverNoteNo;
    m.print.ism.InsuredName = m.record.InsuredName;
    PrintISMSlipEx(m.print);
  } else {
    covernote::modPrintCN::PrintIsmSlipRaw(t, issueMode);
  }
}

}  // namespace modPrintSpecific

// Here an empty number is not exempt: it fails the read check like any other mismatch.
Variant CNMaintClass::PrintISMSlip(BStr& CNoteNo) {
  CNMaintModule& m = CurrentCNMaintModule();
  try {
    m.IssueMode = WorkOutIssueMode();
    if (!HoldsReadOf(CNoteNo)) return Variant();
    modPrintSpecific::PrintISMSlip(m, m.IssueMode, m.filledNumber);
  } catch (const ComError& e) {
    // Only the error's description is shown here, without its number, and nothing is printed.
    Box(e.Description(), u"", ui::MB_OK);
  }
  return Variant();
}

}  // namespace pelmar::maintenance
