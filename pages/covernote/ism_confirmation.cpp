// The entry state's side of the ISM NCD exchange: the request data collected from the Cover,
// Vehicle and NCD tabs, the fields watched once a request was sent, and ISM's answer applied to
// the NCD and tariff premium tabs.
#include <optional>

#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/entry/tab_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

namespace {

using page::Checked;
using page::SetValue;
using page::Value;
using tabs::Item;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

constexpr char16_t kTitle[] = u"Print Cover Note";
constexpr char16_t kEffLabel[] = u"[Cover Note Eff Date: ";
constexpr char16_t kIssueLabel[] = u"[Cover Note Issue Date: ";

// A number given: neither empty nor "-" once trimmed.
bool Given(const BStr& text) {
  BStr trimmed = vb::Trim(text);
  return !trimmed.empty() && trimmed != u"-";
}

BStr NoDashes(BStrView text) { return vb::Replace(text, u"-", u""); }

void Inform(const BStr& text) {
  ui::MessageBox(ui::GetActiveWindow(), text, kTitle, ui::MB_OK | ui::MB_ICONINFORMATION);
}

BStr SlashDate(const BStr& date) {
  if (date.empty()) return BStr();
  return vb::Format(Variant::Date(vb::CDate(Variant(date))), u"dd/mmm/yyyy");
}

// The two dates that explain an NCD reset: ISM's next NCD effective date and the cover note's.
BStr DatesOfReset(const BStr& nextNCDEffDate, BStrView label, const BStr& referenceDate) {
  return u"\r\n[NCD Eff Date: " + SlashDate(nextNCDEffDate) + u"]\r\n" + BStr(label) + SlashDate(referenceDate) +
         u"]";
}

// Field `index` of the first record of a list (records by U+FFFF, fields by U+FFFE) whose field 0
// is the code; nullopt when none is.
std::optional<BStr> FieldOfCode(const std::vector<BStr>& records, const BStr& code, std::size_t index) {
  for (const BStr& record : records) {
    std::vector<BStr> fields = Split(record, FieldSeparator());
    if (fields.empty() || fields[0] != code) continue;
    if (index >= fields.size()) RaiseError(9);
    return fields[index];
  }
  return std::nullopt;
}

bool IsNumber(const BStr& text) { return vb::IsNumeric(Variant(text)); }

// An NCD level held within the NCD table: below 0 the lowest code, above the highest the highest.
// A level ISM left empty (or that is no number) stays as it is.
BStr ClampedLevel(const CoverNoteEntryState& s, BStr level) {
  if (!IsNumber(level)) return level;
  if (vb::CDbl(Variant(level)) < 0) level = s.LowestNCDCode;
  if (IsNumber(level) && IsNumber(s.HighestNCDCode) &&
      vb::CDbl(Variant(level)) > vb::CDbl(Variant(s.HighestNCDCode)))
    level = s.HighestNCDCode;
  return level;
}

// The previous-insurer section of the NCD page back to "no previous insurer"; the state keeps
// what it holds.
void ResetPreviousInsurerSection(const dom::DocumentPtr& p) {
  page::SetChecked(p, u"optExInsurerNo", true);
  page::SetChecked(p, u"optExInsurerYes", false);
  for (auto id : {u"txtExEffDate", u"txtExExpDate", u"txtExVehNo", u"cboExNCD"}) SetValue(p, id, u"");
}

}  // namespace

bool IsISMEnquiryEnabled(CoverNoteComponent& cx) {
  return toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1124) == u"1";
}

void CollectNCDRequestData(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page) {
  if (pageId == kTabCover)
    CollectCoverTabRequestData(cx, page);
  else if (pageId == kTabNCD)
    CollectNCDTabRequestData(cx, page);
  else if (pageId == kTabVehicle)
    CollectVehicleTabRequestData(cx, page);
}

void CollectCoverTabRequestData(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  TextList& keys = s.NCDRequestKeys;

  // 1: the insured's identity: the new IC number without its dashes, else the old one.
  if (Checked(p, u"optPersonalType")) {
    BStr nric = Value(p, u"txtNRIC");
    BStr oldNric = Value(p, u"txtOldNRIC");
    if (Given(nric)) {
      Item(keys, 5) = NoDashes(nric);
      Item(keys, 6) = Given(oldNric) ? oldNric : BStr();
    } else {
      Item(keys, 5) = Given(oldNric) ? oldNric : BStr();
      Item(keys, 6).clear();
    }
  } else {
    Item(keys, 5) = vb::UCase(Value(p, u"txtBusinessRegistration"));
  }

  // 2 to 5: the cover note reissued, the vehicle, the agent and the motor cover.
  s.NCDRequestCoverNoteNumber = s.EntryMode == kModeReissue ? vb::Trim(Value(p, u"txtCoverNoteNumber")) : BStr();
  Item(s.NCDRequestVehicle, 1) = vb::UCase(Value(p, u"txtVehicleNumber"));
  BStr agent = Value(p, u"txtAgentCode");
  if (s.AgentRecordField6.empty() || agent != Item(keys, 0)) {
    Item(keys, 0) = agent;
    if (!agent.empty()) s.AgentRecordField6 = ReadAgentField6(agent);
  }
  Item(keys, 7) = s.Record.MotorCoverCode;

  // 6: the PIAM class and use codes of the class chosen.
  const TextList* classes = nullptr;
  if (Checked(p, u"optPrivateCover"))
    classes = &s.PrivateClassList;
  else if (Checked(p, u"optCommercialCover"))
    classes = &s.CommercialClassList;
  else if (Checked(p, u"optMotorcycleCover"))
    classes = &s.MotorcycleClassList;
  if (!classes) return;
  toolkit::modStdUI::GetMotorClassPIAMCodes(*classes, Value(p, u"cboClassCode"), s.NCDRequestPIAMClassCode,
                                            Item(s.NCDRequestVehicle, 0));
}

void CollectVehicleTabRequestData(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  Item(cx.Entry().NCDRequestVehicle, 2) = vb::UCase(Value(p, u"txtChassisNumber"));
}

void CollectNCDTabRequestData(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  Item(s.NCDRequestKeys, 2) = s.Record.ExInsurerCode;
  Item(s.NCDRequestKeys, 4) = Value(p, u"txtExVehNo");
}

void CheckNCDConfirmedFieldChanged(CoverNoteComponent& cx, const BStr& value, const BStr& key, bool direct) {
  CoverNoteEntryState& s = cx.Entry();
  if (!s.NCDRequestSent || s.NCDRequestDataChanged) return;
  auto sent = [&s](std::size_t i) { return tabs::FieldOrEmpty(s.NCDRequestRecord, i); };
  CoverNoteRecord& r = s.Record;
  bool changed = false;
  auto newAndOld = [&value]() {
    std::size_t at = value.find(ParamSeparator());
    if (at == BStr::npos) return std::pair<BStr, BStr>(value, BStr());
    return std::pair<BStr, BStr>(value.substr(0, at), value.substr(at + 1));
  };
  if (key == u"6") {
    if (direct) {
      changed = sent(6) != value;
    } else {
      auto [newIc, oldIc] = newAndOld();
      changed = Given(newIc) ? sent(6) != NoDashes(newIc) : sent(6) != oldIc;
    }
  } else if (key == u"7") {
    auto [newIc, oldIc] = newAndOld();
    if (!Given(oldIc))
      changed = !sent(7).empty();
    else if (Given(newIc))
      changed = sent(7) != oldIc;
    else
      changed = sent(6) != oldIc;
  } else if (key == u"11") {
    if (sent(11) != value) {
      changed = true;
      if (!r.ExVehNo.empty()) r.ExVehNo = vb::UCase(value);
    }
  } else if (key == u"12") {
    // Another chassis is another vehicle: the request no longer stands.
    if (sent(12) != value) s.NCDRequestSent = false;
  } else if (key == u"EffDate") {
    changed = r.EffectiveDate != value;
  } else if (key == u"ExpDate") {
    changed = r.ExpiryDate != value;
  } else if (key == u"Engine") {
    changed = r.EngineNumber != value;
  }
  if (changed) s.NCDRequestDataChanged = true;
}

void ApplyISMResponse(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page) {
  if (pageId == kTabNCD)
    ApplyISMResponseToNCDTab(cx, page);
  else if (pageId == kTabPremium)
    SetNCDYearFromState(cx, page);
}

void SetNCDYearFromState(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  const CoverNoteEntryState& s = cx.Entry();
  SetValue(p, u"cboNCDYear", s.ISMResponseHeld ? s.Record.NCDYear : BStr(u"0"));
}

void ClearPremiumTabNCD(CoverNoteComponent&, const BStr& pageId, const dom::DocumentPtr& p) {
  if (pageId != kTabPremium) return;
  SetValue(p, u"cboNCDYear", u"0");
  SetValue(p, u"txtNCDAmount", u"0");
}

void ApplyISMResponseToNCDTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  auto answer = [&s](std::size_t i) { return tabs::FieldOrEmpty(s.ISMResponse, i); };

  // 1: no answer held: the previous-insurer section starts again, unless a renewal's wait was
  // abandoned (the renewal keeps what it had).
  if (!s.ISMResponseHeld) {
    if (!(r.TransactionType == u"R" && s.ISMWaitAbandoned)) ResetPreviousInsurerSection(p);
    return;
  }

  // 2: ISM names the previous insurer by its PIAM code; the system's code comes from the
  // insurer table.
  BStr piamCode = answer(2);
  if (!piamCode.empty()) {
    BStr insurer = ReadSqlField(SelectJPJCodeByPIAMCode(piamCode, false), 0);
    if (insurer.empty()) {
      r.NCDYear = r.NCDPercentText = u"0";
      s.ISMConfirmationToSend = s.ISMResponseHeld = false;
      ResetPreviousInsurerSection(p);
      Inform(u"No PIAM Code mapping found for previous insurer from ISM [PIAM Code:" + piamCode +
             u"]\r\nPlease contact your system administrator for rectification.\r\n"
             u"NCD is reset to 0% and no confirmation will be sent to ISM.");
      return;
    }
    if (insurer != r.ExInsurerCode) {
      r.ExInsurerCode = insurer;
      if (auto name = FieldOfCode(Split(s.InsurerList, RecordSeparator()), insurer, 1))
        SetValue(p, u"txtExInsurer", *name);
    }
  }

  // 3, 4: the previous policy as ISM knows it, saved as the NCD tab.
  SetValue(p, u"cboExNCD", ClampedLevel(s, answer(8)));
  SetValue(p, u"txtExEffDate", SlashDate(FormatCompactDate(cx, answer(9), false)));
  SetValue(p, u"txtExExpDate", SlashDate(FormatCompactDate(cx, answer(10), false)));
  r.NextNCDEffDate = FormatCompactDate(cx, answer(6), false);
  if (answer(5) != u"0") r.NCDInfoVehNo = Value(p, u"txtExVehNo");
  r.ExInsurerYes = true;
  r.ExInsurer = Value(p, u"txtExInsurer");
  r.ExInsurerBranch = Value(p, u"txtExInsurerBranch");
  r.ExPolicyNo = Value(p, u"txtExPolicyNo");
  r.ExVehNo = Value(p, u"txtExVehNo");
  r.ExEffDate = Value(p, u"txtExEffDate");
  r.ExExpDate = Value(p, u"txtExExpDate");
  r.ExNCD = Value(p, u"cboExNCD");

  // 5: an NCD that starts after the cover note steps down one level, or is lost for another vehicle.
  if (r.NextNCDEffDate.empty()) return;
  bool byIssueDate = IsPlaceholderNumber(s, r.VehicleNumber) || r.TransactionType == u"F";
  const BStr& referenceDate = byIssueDate ? r.DateOfIssue : r.EffectiveDate;
  const char16_t* label = byIssueDate ? kIssueLabel : kEffLabel;
  bool stepDown = false;
  if (vb::CDate(Variant(r.NextNCDEffDate)) > vb::CDate(Variant(referenceDate))) {
    if (r.ExVehNo != r.VehicleNumber) {
      r.NCDYear = r.NCDPercentText = u"0";
      BStr text = u"Next NCD effective date is greater than cover note effective date. ";
      if (s.ISMExceptionEnquiry) {
        text += u"NCD is reset to 0%, confirmation will be sent for exception enquiry status.";
      } else {
        s.ISMConfirmationToSend = false;
        text += u"NCD is reset to 0% and no confirmation will be sent to ISM.";
      }
      Inform(text + DatesOfReset(r.NextNCDEffDate, label, referenceDate));
      return;
    }
    stepDown = true;
  }

  // 6: the level the cover note may carry, within the NCD table.
  BStr level = answer(5);
  if (stepDown && IsNumber(level) && vb::CDbl(Variant(level)) > 0) level = ToText(vb::CLng(Variant(level)) - 1);
  level = ClampedLevel(s, level);
  r.NCDYear = level;
  if (auto text = FieldOfCode(s.NCDTable, level, 1)) r.NCDPercentText = *text;

  // 7: what is (not) confirmed to ISM.
  if (!s.ISMConfirmationToSend) {
    Inform(u"Next NCD percentage return by ISM is 0%. No confirmation will be sent to ISM.");
    return;
  }
  if (stepDown && r.NCDYear == u"0") {
    BStr text;
    if (!s.ISMExceptionEnquiry) {
      s.ISMConfirmationToSend = false;
      text = u"Next NCD allowed is 0%. No confirmation will be sent to ISM.";
    } else {
      text = u"Next NCD allowed is 0%. Confirmation will be sent to ISM for enquiry exception status.";
    }
    Inform(text + DatesOfReset(r.NextNCDEffDate, kEffLabel, r.EffectiveDate));
  }
}

bool UpdateNCDInfoForReissue(const BStr& coverNoteNo, const BStr& ncdInfo) {
  BStr answer;
  std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.UpdateNCDInfoForReissue",
                                                          coverNoteNo + FieldSeparator() + ncdInfo, answer);
  return error == 0 && !answer.empty();
}

// ---- the ISM NCD confirmation at issue ----

namespace {

// The code is one of a list's (records whose field 0 is the code), or the list is not loaded.
bool ListedOrUnloaded(const std::vector<BStr>& records, const BStr& code) {
  if (records.empty()) return true;
  // An empty record (a list ending in a record separator) holds no code.
  for (const BStr& record : records)
    if (BStrView(record).substr(0, record.find(FieldSeparator())) == code) return true;
  return false;
}

BStr LookedUp(const std::vector<BStr>& list, const BStr& code, BStr (*statement)(const BStr&)) {
  if (code.empty() || !ListedOrUnloaded(list, code)) return BStr();
  return ReadSqlField(statement(code), 0);
}

}  // namespace

void BuildISMConfirmationRequest(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  const CoverNoteRecord& r = s.Record;
  const TextList& keys = s.NCDRequestKeys;
  const TextList& vehicle = s.NCDRequestVehicle;
  TextList items(18);
  items[0] = s.AgentRecordField6;
  items[1] = Item(keys, 0);
  items[2] = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1125);
  if (items[2].empty()) items[2] = u"210";
  items[3] = LookedUp(Split(s.InsurerList, RecordSeparator()), Item(keys, 2), SelectPIAMCodeByJPJCode);
  bool openCover = IsPlaceholderNumber(s, r.VehicleNumber);
  items[4] = openCover ? u"CFN" : u"CFO";
  items[5] = Item(keys, 4);
  items[6] = Item(keys, 5);
  items[7] = Item(keys, 6);
  items[8] = LookedUp(s.MotorCoverList, Item(keys, 7), SelectPIAMMotorCover);
  items[9] = s.NCDRequestPIAMClassCode;
  items[10] = Item(vehicle, 0);
  if (!items[10].empty() && items[10].front() == u'0') items[10] = items[10].substr(items[10].size() - 1);
  items[11] = vb::UCase(Item(vehicle, 1));
  items[12] = vb::UCase(Item(vehicle, 2));
  for (std::size_t i = 3; i <= 5; ++i) items[10 + i] = Item(vehicle, i);
  items[16] = s.UserId;
  items[17] = s.EntryMode == kModeReissue ? s.NCDRequestCoverNoteNumber : r.CoverNoteNumber;
  s.NCDRequestRecord = items;
  s.ISMResponseHeld = false;
  s.ISMConfirmRequest = items;
}

void BuildISMCancellationRequest(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  s.ISMCancelRequest = s.ISMConfirmRequest;
  s.ISMCancelRequest.resize(18);
  s.ISMCancelRequest[4] = u"CCN";
  s.ISMCancelRequest[14] = s.ISMConfirmRef2;
  s.ISMCancelRequest[15] = s.ISMConfirmRef;
  s.ISMResponseHeld = false;
}

void ApplyISMConfirmationAnswer(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  if (!s.ISMResponseHeld) return;
  CoverNoteRecord& r = s.Record;
  auto answer = [&s](std::size_t i) { return tabs::FieldOrEmpty(s.ISMConfirmResponse, i); };

  // 1, 2: the confirmation references, and the previous insurer ISM names by its PIAM code.
  r.ISMResponseField4 = answer(4);
  r.ISMResponseField7 = answer(7);
  if (!answer(2).empty()) {
    BStr insurer = ReadSqlField(SelectJPJCodeByPIAMCode(answer(2), true), 0);
    if (insurer != r.ExInsurerCode) {
      r.ExInsurerCode = insurer;
      if (auto name = FieldOfCode(Split(s.InsurerList, RecordSeparator()), insurer, 1)) r.ExInsurer = *name;
    }
  }

  // 3 to 6: the confirmed level against the cover note's date and ISM's next NCD date.
  BStr level = ClampedLevel(s, answer(5));
  BStr percentage = FieldOfCode(s.NCDTable, level, 1).value_or(BStr());
  BStr nextNCDDate = FormatCompactDate(cx, answer(6), false);
  bool byIssueDate = r.TransactionType == u"F" ||
                     IsPlaceholderNumber(s, r.VehicleNumber);
  const BStr& coverNoteDate = byIssueDate ? r.DateOfIssue : r.EffectiveDate;
  double next = vb::CDate(Variant(nextNCDDate));
  if (vb::CDate(Variant(coverNoteDate)) >= next) {
    if (percentage != r.NCDPercentText || level != r.NCDYear) {
      Inform(u"Confirmed NCD % different from calculated NCD %.\r\nConfirmed NCD % : " + percentage +
             u"\r\nCalculated NCD % : " + r.NCDPercentText + u"\r\nCover Note will be issued with confirmed NCD.");
      r.NCDYear = level;
      r.NCDPercentText = percentage;
      s.IsISMNCDApplied = true;
    }
  } else if (r.ExVehNo != r.VehicleNumber) {
    Inform(u"Next NCD effective date is greater than cover note effective date. Cover note will be issued with 0% NCD." +
           DatesOfReset(nextNCDDate, kEffLabel, coverNoteDate));
    r.NCDYear = r.NCDPercentText = u"0";
    s.IsISMNCDApplied = true;
  } else {
    BStr below = ToText(vb::CLng(Variant(answer(5))) - 1);
    if (below != r.NCDYear) {
      r.NCDYear = ClampedLevel(s, below);
      if (auto text = FieldOfCode(s.NCDTable, r.NCDYear, 1)) r.NCDPercentText = *text;
      s.IsISMNCDApplied = true;
    }
  }

  // 7 to 10: the previous policy as ISM knows it, and the next NCD date written with the note.
  r.ExInsurerYes = true;
  r.ExNCD = ClampedLevel(s, answer(8));
  if (auto text = FieldOfCode(s.NCDTable, r.ExNCD, 1)) r.ExNCDText = *text;
  r.ExEffDate = SlashDate(FormatCompactDate(cx, answer(9), false));
  r.ExExpDate = SlashDate(FormatCompactDate(cx, answer(10), false));
  r.NextNCDEffDate = nextNCDDate;
}

}  // namespace pelmar::covernote::modCoverNote
