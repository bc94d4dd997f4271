/*
 * Prints a cover note read from the server. PrintCoverNote clears the module's print record and
 * reads the note through the client proxy. AnswerForReadStatus turns the read status into a
 * message and a print decision. FillPrintRecord maps the positional field list into the record,
 * and system parameter 1047 chooses between raw printing and the report. The remaining functions
 * are small server lookups that join their parameters with the toolkit separators and pick fields
 * out of the answer by position.
 */
#include "covernote/print/print_cn.h"

#include "client/message/message.h"
#include "covernote/print/covernote_report.h"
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

// The status returned by CallClientProxy is dropped: the caller gets whatever text the proxy left
// in result, which stays empty when nothing was written.
BStr CallForText(const BStr& appId, const BStr& input) {
  BStr result;
  ui_::CallClientProxy(appId, input, result);
  return result;
}

// An index past the end raises error 9 instead of reading out of bounds. A short read therefore
// aborts the whole fill into PrintCoverNote's ComError handler.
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

BStr TwoDecimals(double value) { return vb::FormatNumber(Variant(value), 2); }
BStr TwoDecimals(const BStr& text) { return TwoDecimals(Amount(text)); }

// Empty text and text that is not a date are returned unchanged, so an unreadable date prints as
// it was read.
BStr DateText(const BStr& text, std::u16string_view pattern) {
  if (text.empty()) return text;
  const Variant v(text);
  if (!vb::IsDate(v)) return text;
  return vb::Format(Variant::Date(vb::CDate(v)), pattern);
}

}  // namespace

// Only statuses 0, 7 and 9 print. Every other status sets either a plain text with an icon, a
// catalogue message number with its insert, or, for status 3, nothing.
ReadStatusAnswer AnswerForReadStatus(std::int32_t status, bool resultEmpty) {
  ReadStatusAnswer a;
  switch (status) {
    case 0:
    case 7:
    case 9: a.print = true; break;
    case 1: a.text = u"Record Not Found.", a.icon = ui::MB_ICONEXCLAMATION; break;
    case 2:
      // Status 2 depends on the read: with an empty result it becomes catalogue message 1210039
      // with the insert "voided"; otherwise it is the plain cancelled text.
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
      // Any status not listed above, negative ones included, gets this generic text and is not
      // printed.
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
    // The record is cleared first so that a refused or failed read never leaves a previous note's
    // data behind for the printer.
    ClearPrintRecord(module.record);
    const BStr P = ParamSeparator();
    BStr result;
    const std::int32_t status =
        ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.Read", userId + P + coverNoteNo + P + agentCode + P + u"0", result);
    std::vector<BStr> fields;
    // An empty result leaves fields empty. A printing status with an empty result then fails at
    // the first FieldAt with error 9, which the handler below reports.
    if (!result.empty()) fields = Split(result, FieldSeparator());
    const ReadStatusAnswer answer = AnswerForReadStatus(status, result.empty());
    // A plain text takes priority over a catalogue message. Statuses 0, 7 and 9 carry neither, so
    // nothing is shown before printing.
    if (!answer.text.empty()) {
      ui::MessageBox(ui::GetActiveWindow(), answer.text, BStr(kGetCoverNoteTitle), ui::MB_OK | answer.icon);
    } else if (answer.catalogueMessage != 0) {
      auto message = CreateAs<client::IMessage>(client::CLSID_Message);
      // A missing IMessage interface is raised as E_NOINTERFACE, not skipped silently.
      if (!message) ThrowHr(E_NOINTERFACE, u"The message catalogue has no IMessage", u"modPrintCN");
      std::int32_t pressed = 0;
      message->MessageBox(answer.catalogueMessage, kGetCoverNoteTitle, answer.catalogueInsert, u"", u"", u"", u"",
                          pressed);
    }
    if (!answer.print) return;
    FillPrintRecord(module, coverNoteNo, fields);
    // Only the exact value "0" selects raw printing. Any other value, including an empty one,
    // prints through CoverNoteReport with the layout chosen from the filled record.
    if (ui_::GetSysParameterValue(module.toolkit, 1047) == u"0") {
      PrintCoverNoteRaw(module, issueMode);
      return;
    }
    CoverNoteReport(LayoutForRecord(module.record)).PrintCoverNoteEx(module);
  } catch (const ComError& e) {
    // The error number and its description are concatenated with no separator, under an empty
    // title.
    ui::MessageBox(ui::GetActiveWindow(), ToText(e.Number()) + e.Description(), u"", ui::MB_OK);
  }
}

void FillPrintRecord(PrintModule& module, const BStr& coverNoteNo, const std::vector<BStr>& fields) {
  CoverNotePrintRecord& r = module.record;
  // Every read field goes through FieldAt, so each index used below must exist in the read or the
  // fill stops with error 9.
  auto f = [&](size_t n) -> const BStr& { return FieldAt(fields, n); };
  r.CoverNoteNo = coverNoteNo;
  r.IssueDate = DateText(f(2), u"dd-MMM-yyyy");
  r.InsuredName = TrimUpper(f(3));
  r.Address = TrimUpper(f(4));
  r.Postal = f(5);
  r.InsuredType = f(15);
  r.NewIC = TrimUpper(f(16));
  // For insured type "P" the old IC comes from field 17. For every other type it comes from field
  // 19, the same field that fills BusinessRegNo.
  r.OldIC = TrimUpper(f(15) == u"P" ? f(17) : f(19));
  r.DateOfBirth = f(117);
  r.Gender = f(85);
  r.BusinessRegNo = f(19);
  // The effective time and the effective date are both formatted from field 28.
  r.EffectiveTime = DateText(f(28), u"hh:mm:ss AM/PM");
  r.EffectiveDate = DateText(f(28), u"dd-MMM-yyyy");
  r.ExpiryDate = DateText(f(29), u"dd-MMM-yyyy");
  // Make and model are joined with one space, so an empty make leaves a leading space.
  r.MakeModel = TrimUpper(f(37)) + u" " + TrimUpper(f(39));
  r.VehicleNo = f(25);
  r.TrailerNo = f(26);
  r.Capacity = TwoDecimals(f(41));
  r.UOMCode = Upper(f(42));
  r.YearMade = f(38);
  r.LogbookNo = Upper(f(40));
  r.EngineNo = Upper(f(43));
  r.ChassisNo = Upper(f(44));
  r.TrailerChassisNo = Upper(f(129));
  r.ClassCode = f(27);
  r.ClassUseCode = f(122);
  r.ScopeCode = f(20);

  // Class group: private car, commercial, motorcycle, in that order.
  std::optional<std::vector<BStr>> classList;
  std::int16_t group = -1;
  // The groups are tried in the order 0, 2, 1, and the first list that contains the class code
  // wins. When no list does, group stays -1 and the class description is empty.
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
  if (group == 0 && ui_::IsNamedDriverCover(module.toolkit, r.ScopeCode) && !f(61).empty()) {
    // Each item is trimmed, blank items are dropped, and the rest are joined by CRLF and
    // uppercased: " ab ", "", "cd" become "AB\r\nCD". The check on the first item skips the loop
    // when the list starts with an empty item.
    const auto drivers = Split(f(61), ItemSeparator());
    if (!drivers.empty() && !drivers[0].empty()) {
      BStr joined;
      for (const BStr& d : drivers) {
        const BStr name = vb::Trim(d);
        if (name.empty()) continue;
        if (!joined.empty()) joined += u"\r\n";
        joined += name;
      }
      r.NamedDrivers = Upper(joined);
    }
  }

  // The logged-in agent.
  const BStr agentCode = ui_::GetCachedAgentCode();
  // The agent fields come from the cached agent code, not from the read fields, and the same code
  // is stored in the entry.
  module.entry.SetUserAgentCode(agentCode);
  r.AgentName = Upper(CallForText(u"DazoRodazaded.Agent.GetName", agentCode));
  r.AgentCode = Upper(agentCode);

  // Extended covers and the featured one (system parameter 1003).
  if (f(62).empty()) {
    // Both lists always hold at least one element, so the check on element 0 below always has one
    // to read.
    r.ExtCoverCodes = {BStr()};
    r.ExtCoverAmounts = {BStr()};
  } else {
    r.ExtCoverCodes = Split(f(62), ItemSeparator());
    r.ExtCoverAmounts = Split(f(63), ItemSeparator());
    if (r.ExtCoverCodes.empty()) r.ExtCoverCodes = {BStr()};
    if (r.ExtCoverAmounts.empty()) r.ExtCoverAmounts = {BStr()};
  }
  r.FeaturedCoverFound = false;
  r.FeaturedCoverAmount.clear();
  if (!r.ExtCoverCodes[0].empty()) {
    for (size_t i = 0; i < r.ExtCoverCodes.size(); ++i) {
      const BStr& code = r.ExtCoverCodes[i];
      if (code.empty()) continue;
      // The featured code is fetched only when a non-empty extended-cover code is met, and then
      // kept on the module. If the parameter comes back empty, it is fetched again for each code.
      if (module.featuredCoverCode.empty()) module.featuredCoverCode = toolkit::modStdFunc::GetSysParameter(module.toolkit, 1003);
      // Only the first matching code counts. Its amount is taken from the same index, and an
      // amounts list shorter than the codes raises error 9.
      if (!r.FeaturedCoverFound && code == module.featuredCoverCode) {
        r.FeaturedCoverFound = true;
        r.FeaturedCoverAmount = FieldAt(r.ExtCoverAmounts, i);
      }
    }
  }

  // A sum insured that formats to "0" without decimals prints as "0.00": for example, 0.4 rounds
  // to "0".
  r.SumInsured = vb::Format(Variant(Amount(f(32))), u"0") == u"0" ? BStr(u"0.00") : TwoDecimals(f(32));
  r.TrailerSumInsured = vb::Format(Variant(Amount(f(32))), u"0") == u"0" ? BStr(u"0.00") : TwoDecimals(f(33));
  r.Excess = TwoDecimals(f(60));
  // The printed premium is field 24, clamped at zero and rounded to two decimals, minus stamp duty
  // (23), minus service tax (22), minus GST (197) when present. For example, 120.00 − 10.00 − 6.00
  // gives "104.00".
  double premium = Amount(TwoDecimals(std::max(0.0, Amount(f(24)))));
  premium -= Amount(TwoDecimals(f(23)));
  premium -= Amount(TwoDecimals(f(22)));
  if (!f(197).empty()) premium -= Amount(f(197));
  r.Premium = TwoDecimals(premium);
  // A negative OTC amount is clamped to zero, and zero prints as "-NA-".
  const double otc = std::max(0.0, Amount(f(163)));
  r.OTCAmount = otc > 0 ? TwoDecimals(otc) : BStr(u"-NA-");
  r.StampDuty = TwoDecimals(f(23));
  r.ServiceTax = TwoDecimals(f(22));
  r.HPOwner = Upper(f(31));
  const BStr type = Upper(f(67));
  // The transaction-type flags exclude each other. Any type other than N, R, T or E leaves all
  // four false.
  r.IsNew = type == u"N";
  r.IsRenewal = type == u"R";
  r.IsTransfer = type == u"T";
  r.IsExtension = type == u"E";
  r.NCDPct = TwoDecimals(f(53));
  r.NCDAmount = TwoDecimals(f(54));
  r.LoadPct = TwoDecimals(f(50));
  r.LoadAmount = TwoDecimals(f(51));
  r.TotalExtraPremium = TwoDecimals(f(56));
  r.ExtraLoading = TwoDecimals(f(159));
  r.Email = f(13);
  // The phone shown is field 8, else field 9, else empty.
  r.PhoneNo = !f(8).empty() ? f(8) : !f(9).empty() ? f(9) : BStr();
  r.HandPhone = f(11);
  r.PrintFlag = f(195);
  // The rate is wrapped as "(6%)" for "6". An empty rate gives "(%)".
  r.GSTRate = u"(" + f(196) + u"%)";
  r.GSTAmount = f(197);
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
  // The phone is field 3 when the answer has one. Only an answer of exactly 15 fields also appends
  // fields 13 and 14, each after ", " and only when not empty.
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
  // Any status other than 0 yields empty text with no message shown.
  return status == 0 ? result : BStr();
}

// The list is split into records, then each record into fields. The first record with at least two
// fields whose code field matches returns its description. An empty list, or no match, gives empty
// text.
BStr DescriptionInList(const BStr& list, const BStr& code) {
  if (list.empty()) return BStr();
  for (const BStr& record : Split(list, RecordSeparator())) {
    const auto fields = Split(record, FieldSeparator());
    if (fields.size() > 1 && fields[0] == code) return fields[1];
  }
  return BStr();
}

BStr AgeText(const BStr& dateOfBirth) {
  // A missing date or one that is not a date gives "NIL" instead of an age.
  if (dateOfBirth.empty() || !vb::IsDate(Variant(dateOfBirth))) return u"NIL";
  return ui_::GetYearsSince(dateOfBirth);
}

BStr GenderText(const BStr& gender) {
  // "C" and an empty gender both give "NIL". Any code other than M, F or C gives empty text.
  if (gender == u"C" || gender.empty()) return u"NIL";
  if (gender == u"M") return u"MALE";
  if (gender == u"F") return u"FEMALE";
  return BStr();
}

}  // namespace pelmar::covernote::modPrintCN
