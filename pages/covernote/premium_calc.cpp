// The premium calculation of the cover-note screen: the checks, the server calls with their support
// log, and the previous-insurer defaults.
#include "pages/covernote/premium_calc.h"

#include "client/message/message.h"
#include "client/uiutility/validation.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::premium_calc {

using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdUI::CallClientProxy;
using toolkit::modStdUI::GetSysParameterValue;

namespace {

constexpr char16_t kCrLf[] = u"\r\n";
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";

// One row of the risk-type table: the class codes it covers, the risk type for ordinary
// transactions, and the risk type for transactions of type "I" and "M".
struct RiskTypeRow {
  std::initializer_list<const char16_t*> classes;
  const char16_t* ordinary;
  const char16_t* importOrFleet;  // transaction types "I" and "M"
};

// The rows are searched from top to bottom and the first row that holds the class code wins. The
// row listing the empty code matches an entry with no class code.
const RiskTypeRow kRiskTypes[] = {
    {{u"PC"}, u"RVP", u"RVA"},
    {{u"GC", u"GA"}, u"RVG", u"RVD"},
    {{u"TL", u"TR"}, u"RVX", u"RVX"},
    {{u"SB", u"PV"}, u"RVH", u"RVE"},
    {{u"PB"}, u"RVB", u"RVG"},
    {{u"HH", u"HC"}, u"RVU", u"RVU"},
    {{u"PT"}, u"RVF", u"RVI"},
    {{u"MT"}, u"RVT", u"RVJ"},
    {{u"TC", u"TA"}, u"RVK", u"RVL"},
    {{u"AT", u"AM", u"CP", u"CR", u"DC", u"DM", u"DT", u"FB", u"HE", u"MP", u"MS", u"PS", u"RR", u"ST", u"SW", u"TG",
      u"TI", u"TS", u"TV", u"UT", u"XT", u"XW"},
     u"RVS", u"RVN"},
    {{u"MC"}, u"RVC", u"RVO"},
    {{u""}, u"RVM", u"RVQ"},
    {{u"CT"}, u"RVZ", u"RVR"},
};

// True for a code that either column of the table holds. SelectDriverExperienceLoading uses it to
// refuse a risk type the table does not know.
bool IsRiskType(const BStr& code) {
  for (const auto& row : kRiskTypes)
    if (code == row.ordinary || code == row.importOrFleet) return true;
  return false;
}

// An incomplete-data message and the tab opened after it. The index into kIncompleteData is the
// code that ShowIncompleteData takes, for example 1 for Vehicle, 2 for the tariff Premium tab, 3
// for the rated Premium tab and 7 for the driver licence date.
struct IncompleteData {
  const char16_t* message;
  const char16_t* tab;
};
const IncompleteData kIncompleteData[] = {
    {u"Data on [Cover] is incomplete!", kTabCover},
    {u"Data on [Vehicle] is incomplete!", kTabVehicle},
    {u"Data on [Premium] is incomplete!", kTabPremium},
    {u"Data on [Premium] is incomplete!", kTabRatedPremium},
    {u"Data on [Premium] is incomplete!", kTabOtherPremium},
    {u"Data on [NCD] is incomplete!", kTabNCD},
    {u"Driver 'Date of Birth' on [Vehicle] is blank!", kTabVehicle},
    {u"Driver 'License Date' on [Vehicle] is blank!", kTabVehicle},
    {u"Driver 'Gender' on [Vehicle] is blank!", kTabVehicle},
};

// The messages of the rated result codes 1 to 7.
const char16_t* const kRatedDeclines[] = {
    u"Base premium for current class not configured.",    u"NCD for current class not configured.",
    u"Vehicle capacity for current class not configured.", u"Vehicle age for current class not configured.",
    u"Sum insured for current class not configured.",     u"Delicned risk.",
    u"Driver rate for current class not configured.",
};

// Joins the parts with the parameter separator and puts none before the first part. For example,
// three parts give two separators, and an empty list gives empty text.
BStr Params(std::initializer_list<BStr> parts) {
  BStr out;
  bool first = true;
  for (const auto& p : parts) {
    if (!first) out += ParamSeparator();
    out += p;
    first = false;
  }
  return out;
}

// The option of an endorsement calculation: a short period "2", an extension "0", a transfer "1".
BStr EndorsementOption(const CoverNoteEntryState& s) {
  // A short period wins over the transaction type, so a transfer "T" marked short-period sends
  // "2". Types other than "E" and "T" without a short period give empty text.
  if (s.ShortPeriod) return u"2";
  if (s.Record.TransactionType == u"E") return u"0";
  if (s.Record.TransactionType == u"T") return u"1";
  return BStr();
}

std::vector<BStr> SplitReply(const BStr& reply) { return toolkit::modStdFunc::Split(reply, ParamSeparator()); }
// Raises error 9 when the reply has fewer parts than the caller reads.
const BStr& Part(const std::vector<BStr>& parts, std::size_t n) {
  if (n >= parts.size()) RaiseError(9);
  return parts[n];
}

bool IsTypeOf(const BStr& type, std::initializer_list<const char16_t*> types) {
  for (const auto* t : types)
    if (type == t) return true;
  return false;
}

// The grid exists only while a premium tab is loaded, so a missing grid is skipped.
void ResetExtCoverGrid(CoverNoteEntryState& s) {
  if (s.ExtCoverGrid) s.ExtCoverGrid->Reset();
}

// A text that is no number counts as 0, so a blank or non-numeric premium reads as zero.
double Number(const BStr& text) {
  double value = 0;
  return vb::TryParseNumber(text, value) ? value : 0;
}

}  // namespace

// For example, class "GA" gives "RVD" with type "M" and "RVG" with type "N". A class that no row
// lists gives empty text.
BStr RiskTypeCode(const BStr& classCode, const BStr& transactionType) {
  bool importOrFleet = transactionType == u"I" || transactionType == u"M";
  for (const auto& row : kRiskTypes)
    for (const auto* code : row.classes)
      if (classCode == code) return importOrFleet ? row.importOrFleet : row.ordinary;
  return BStr();
}

BStr SelectDriverExperienceLoading(const BStr& riskType, const BStr& motorCoverCode, const BStr& dateOfIssue,
                                   const std::vector<BStr>& motorCovers) {
  // An empty risk type passes this test; a non-empty one must appear in the table, or no query is
  // built.
  if (!riskType.empty() && !IsRiskType(riskType)) return BStr();
  bool listed = false;
  for (const auto& record : motorCovers)
    if (toolkit::modStdFunc::Split(record, toolkit::modStdFunc::FieldSeparator()).front() == motorCoverCode) listed = true;
  // No query is built unless the cover is listed and the issue date reads as a date.
  if (!listed || !vb::IsDate(Variant(dateOfIssue))) return BStr();
  // The date goes through the page date format, and each value is passed through QuoteSql before
  // it is put into the statement.
  BStr date = page::FormatDate(Variant(dateOfIssue));
  return u"SELECT TOP 1 DrvExpInd FROM MotorExcLoad WHERE RiskTypeCd = '" + toolkit::QuoteSql(riskType) +
         u"'AND MotorCoverCode = '" + toolkit::QuoteSql(motorCoverCode) + u"'AND EffDt <= '" +
         toolkit::QuoteSql(date) + u"' AND DrvExpInd = 1 ";
}

// A code outside the table is ignored without any message.
void ShowIncompleteData(dom::Window& window, std::int32_t code) {
  if (code < 0 || code >= static_cast<std::int32_t>(std::size(kIncompleteData))) return;
  ui::MessageBox(ui::GetActiveWindow(), kIncompleteData[code].message, u"Incomplete Data",
                 ui::MB_OK | ui::MB_ICONEXCLAMATION);
  // The message comes first; then the tab that holds the missing data is opened.
  toolkit::modUIFSDK::TabFocus(window, kIncompleteData[code].tab);
}

bool CheckCalculationData(CoverNoteComponent& cx, const CalcPages& pages) {
  CoverNoteEntryState& s = cx.Entry();
  const CoverNoteRecord& r = s.Record;
  BStr riskType = RiskTypeCode(r.ClassCode, r.TransactionType);

  // A new vehicle without its registration yet (or a commercial vehicle whose log book is the
  // placeholder) is tested untrimmed.
  bool untrimmed = IsPlaceholderNumber(s, r.VehicleNumber) ||
                   (r.ClassGroup == u"COMMERCIAL" && IsPlaceholderNumber(s, r.LogBookNumber));
  // When a placeholder number is held, a field of spaces counts as filled; otherwise the field is
  // trimmed first. For example, a YearMade of " " is blank normally but not when the vehicle
  // number is a placeholder.
  auto blank = [&](const BStr& text) { return (untrimmed ? text : vb::Trim(text)).empty(); };
  // Capacity is always trimmed, while the unit and the seats are tested untrimmed in every case.
  if (vb::Trim(r.Capacity).empty() || r.VehicleUOMCode.empty() || r.SeatingCapacity.empty() || blank(r.YearMade) ||
      blank(r.NoOfClaims)) {
    ShowIncompleteData(pages.window, 1);
    return false;
  }

  // Only private-group entries of insured type "P" whose first named driver has no licence date
  // reach the driver-experience query.
  if (r.ClassGroup == u"PRIVATE" && r.InsuredType == u"P" &&
      (r.NamedDriverLicenceDates.empty() || r.NamedDriverLicenceDates.front().empty())) {
    BStr sql = SelectDriverExperienceLoading(riskType, r.MotorCoverCode, r.DateOfIssue, s.MotorCoverList);
    // A non-blank first field in the query's answer means a driver-experience loading applies, so
    // the licence date is demanded with message 7.
    if (!sql.empty() && !vb::Trim(modCoverNote::ReadSqlField(sql, 0)).empty()) {
      ShowIncompleteData(pages.window, 7);
      return false;
    }
  }

  if (vb::Trim(r.Region).empty()) {
    // The message opens the Premium tab the entry uses: code 3 for the rated tab, code 2 for the
    // tariff tab.
    ShowIncompleteData(pages.window, s.IsRatedPremiumTab ? 3 : 2);
    return false;
  }
  return true;
}

bool CheckSumsInsured(CoverNoteComponent& cx, const CalcPages& pages) {
  CoverNoteEntryState& s = cx.Entry();
  const CoverNoteRecord& r = s.Record;
  auto& validation = cx.SharedValidation();
  auto check = [&](const BStr& sum) {
    BStr message;
    HRESULT hr = validation.CheckSumInsured(vb::CCur(Variant(vb::Trim(sum))),
                                            static_cast<uiutility::MotorUIValidCoverConstants>(r.ScopeOfCover),
                                            r.ClassCode, message);
    // A failed HRESULT becomes an exception. A success that carries a message means the sum is
    // refused.
    if (Failed(hr)) ThrowHr(hr);
    return message;
  };

  BStr target = u"txtVehicleSumInsured";
  BStr command = u"FocusVehicleSumInsured";
  BStr message = check(r.VehicleSumInsured);
  if (message.empty()) {
    // The trailer sum is checked only when a trailer number is held, the cover is not the one
    // parameter 1001 holds, and the class is not a trailer class.
    if (vb::Trim(r.TrailerNumber).empty() || r.MotorCoverCode == GetSysParameterValue(cx.Toolkit(), 1001) ||
        toolkit::modStdUI::IsTrailerClass(cx.Toolkit(), r.ClassCode))
      return true;
    message = check(r.TrailerSumInsured);
    if (message.empty()) return true;
    target = u"txtTrailerSumInsured";
    command = u"FocusTrailerSumInsured";
  }

  // Away from the premium tabs, the failure is handed over as "tab;command;message" in
  // CoverTabCommand and that tab is opened. Its HonourFocusRequest then shows the message and
  // focuses the field.
  if (s.CurrentPage != kTabRatedPremium && s.CurrentPage != kTabPremium) {
    // The premium tab shows the message and focuses the field when it loads.
    s.CoverTabCommand = s.PremiumTab + u";" + command + u";" + message;
    toolkit::modUIFSDK::TabFocus(pages.window, s.PremiumTab);
    return false;
  }
  // On a premium tab, the refused field in pages.tab is set to 0 and focused at once.
  ui::MessageBox(ui::GetActiveWindow(), message, u"Invalid Data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  auto field = page::El(pages.tab, target);
  field->SetValue(u"0");
  field->Select();
  field->Focus();
  return false;
}

namespace {

// What the user does not set, left out of the comparison of the inputs: the vehicle's age (counted
// to the server's year from the year made, which is compared), the years counted in the base
// record of an endorsement from the document as read (its licence, its first driver's licence, its
// vehicle's age) and an endorsement's rating start date. The years of driving of the entry and of
// its first named driver are compared: they follow the licence dates the user types, and change
// without the user only on 1 January, when rating again is right. Positions: parameter (0 the
// operation's name), field.
const KeptRatingInput::LeftOut& LeftOut() {
  // kWhole leaves out a whole parameter rather than one field. An example is parameter 3 of
  // ComputeEX and ComputeV10Ex, which is the rating start date.
  constexpr std::size_t kAll = KeptRatingInput::kWhole;
  static const KeptRatingInput::LeftOut leftOut = {
      {u"Cavrel.Premium.ComputeV10", {{1, 50}}},
      {u"Cavrel.Premium.ComputeV10Ex", {{1, 52}, {1, 55}, {1, 56}, {3, kAll}}},
      {u"Cavrel.Premium.Compute", {{1, 43}}},
      {u"Cavrel.Premium.ComputeEX", {{2, 43}, {3, kAll}}},
  };
  return leftOut;
}

// The plain tariff call ("N", "B", "R", "P", "I", "M", "S", "F"): the marks it sets before the
// record is built (the loading is the server's only on a new note of parameter 1001's cover not
// read from a policy; a motorcycle's excess under parameter 1006's cover is the server's), and its
// option.
BStr PrepareTariffCall(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  const CoverNoteRecord& r = s.Record;
  const BStr& type = r.TransactionType;
  // LoadingEdited is false only for a new note ("N") under the cover parameter 1001 holds that was
  // not read from a policy; it is true in every other case.
  s.LoadingEdited = !(type == u"N" && r.MotorCoverCode == GetSysParameterValue(cx.Toolkit(), 1001) &&
                      !s.DocumentIsPolicy);
  if (r.ClassGroup == u"MOTORCYCLE" && r.MotorCoverCode == GetSysParameterValue(cx.Toolkit(), 1006))
    s.ExcessEdited = false;
  // The option is "3" for type "M", "4" for type "I" and "0" for the other plain tariff types.
  return type == u"M" ? u"3" : type == u"I" ? u"4" : u"0";
}

// The input of the calculation the values held ask for, "none" when they ask for none.
BStr InputSent(CoverNoteComponent& cx, bool rated) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  const BStr type = r.TransactionType;
  // The branches build the same parameters that CalculateRatedPremium and CalculateTariffPremium
  // send, including the marks set by PrepareTariffCall. A comparison therefore sees the input the
  // server would get.
  if (rated) {
    BStr record = BuildRatedCalcRecord(cx);
    if (type != u"T" && type != u"E") return Params({u"Cavrel.Premium.Compute", record, u"0"});
    BStr base = BuildRatedBaseRecord(cx);
    return Params({u"Cavrel.Premium.ComputeEX", base, record, GetRatingStartDate(cx), EndorsementOption(s)});
  }
  if (IsTypeOf(type, {u"N", u"B", u"R", u"P", u"I", u"M", u"S", u"F"})) {
    BStr option = PrepareTariffCall(cx);
    return Params({u"Cavrel.Premium.ComputeV10", BuildTariffCalcRecord(cx), option});
  }
  if (IsTypeOf(type, {u"E", u"T", u"D"})) {
    BStr option = type == u"D" ? BStr(u"3") : EndorsementOption(s);
    s.LoadingEdited = true;
    BStr record = BuildEndorsementCalcRecord(cx);
    BStr base = BuildEndorsementBaseRecord(cx);
    return Params({u"Cavrel.Premium.ComputeV10Ex", base, record, GetRatingStartDate(cx), option});
  }
  // Types that neither path handles, such as "O", give "none".
  return u"none";
}

}  // namespace

BStr RatingInputOf(CoverNoteComponent& cx, bool rated) {
  CoverNoteEntryState& s = cx.Entry();
  const RestoredFlags restore(s.LoadingEdited, s.ExcessEdited);
  // The stamp duty is sent typed, else the default; the tariff premium typed, else "-1"; the basic
  // premium is taken back from the rated answer.
  const auto& r = s.Record;
  return WithFiguresHeld(InputSent(cx, rated), {r.StampDuty, r.TariffPremium, r.BasicPremium});
}

void KeepRatingInput(CoverNoteComponent& cx, bool rated) {
  CoverNoteEntryState& s = cx.Entry();
  // A new KeptRatingInput carrying the left-out positions replaces any earlier one, and then keeps
  // the input the values held now ask for.
  s.RatingInput = KeptRatingInput(LeftOut());
  s.RatingInput.KeepBuilt([&cx, rated] { return RatingInputOf(cx, rated); });
}

bool RatingInputChanged(CoverNoteComponent& cx, bool rated) {
  // The current input is built the same way and compared with the one kept at the last successful
  // calculation.
  return cx.Entry().RatingInput.WantsCalculation([&cx, rated] { return RatingInputOf(cx, rated); });
}

void CalculatePremium(CoverNoteComponent& cx, const CalcPages& pages) {
  // The rated path is taken only when the rated tab is the current page; every other page uses the
  // tariff path.
  if (cx.Entry().CurrentPage == kTabRatedPremium)
    CalculateRatedPremium(cx, pages);
  else
    CalculateTariffPremium(cx, pages);
  // This runs after either path, whatever its outcome.
  modCoverNote::ShowCapacityDeclineMessage(cx, pages.window);
}

Calculated CalculateTariffPremium(CoverNoteComponent& cx, const CalcPages& pages) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  const BStr type = r.TransactionType;
  // Type "O" is reported as priced without any server call.
  if (type == u"O") return Calculated::Priced;
  // The current page is saved into the entry first, so the checks and the built records see what
  // the user typed.
  if (!modCoverNote::SavePageState(cx, s.CurrentPage, pages.tab)) return Calculated::Refused;
  if (!CheckCalculationData(cx, pages) || !CheckSumsInsured(cx, pages)) return Calculated::Refused;

  s.PremiumDeclineCode = 99;
  std::int32_t code = 0;
  BStr reply;
  if (IsTypeOf(type, {u"N", u"B", u"R", u"P", u"I", u"M", u"S", u"F"})) {
    BStr option = PrepareTariffCall(cx);
    BStr record = BuildTariffCalcRecord(cx);
    code = CallClientProxy(u"Cavrel.Premium.ComputeV10", Params({record, option}), reply);
    // The support log holds the note number, the record and option sent, and the raw reply.
    BStr log = u"ComputeV10 : " + r.CoverNoteNumber + kCrLf + u"sCalcInStr : " + kCrLf + record + kCrLf +
               u"strOption : " + kCrLf + option + kCrLf + u"ComputeV10 Result : " + r.CoverNoteNumber + kCrLf +
               u"sCalcOutStr : " + kCrLf + reply;
    modCoverNote::WriteSupportLog(log);
  } else if (IsTypeOf(type, {u"E", u"T", u"D"})) {
    BStr option = type == u"D" ? BStr(u"3") : EndorsementOption(s);
    s.LoadingEdited = true;
    BStr record = BuildEndorsementCalcRecord(cx);
    BStr base = BuildEndorsementBaseRecord(cx);
    BStr start = GetRatingStartDate(cx);
    code = CallClientProxy(u"Cavrel.Premium.ComputeV10Ex", Params({base, record, start, option}), reply);
    BStr log = u"ComputeV10Ex : " + r.CoverNoteNumber + kCrLf + u"sCalcOldInStr : " + kCrLf + base + kCrLf +
               u"sCalcInStr : " + kCrLf + record + kCrLf + u"strEndtEffDate : " + start + kCrLf + u"strOption : " +
               option + kCrLf + u"ComputeV10Ex Result : " + r.CoverNoteNumber + kCrLf + u"sCalcOutStr : " + kCrLf +
               reply;
    modCoverNote::WriteSupportLog(log);
  }
  s.PremiumDeclineCode = code;

  // Codes 0 to 2 carry figures. Any other code, negative ones included, leaves the premium
  // uncalculated and the outcome Refused unless later steps change it.
  s.IsPremiumCalculated = code >= 0 && code <= 2;
  bool applied = false;
  // An answer that carries figures prices the values, unless it declines the note by its loading;
  // an entry already issued takes none by design.
  Calculated outcome = code >= 0 && code <= 2 ? Calculated::Priced : Calculated::Refused;
  // An issued note gets no figures applied, even on success, and its rating input is not kept.
  if (code >= 0 && code <= 2 && !s.IsCoverNoteIssued) {
    if (IsTypeOf(type, {u"N", u"R", u"B", u"P", u"I", u"M", u"S", u"F"})) {
      ApplyTariffResult(cx, pages, reply);
      // For example, a tariff answer that sets a declined loading amount is Refused, while the
      // same case for an endorsement is Unreported.
      if (IsDeclinedLoading(r.LoadAmount)) outcome = Calculated::Refused;  // its message was shown
    } else if (IsTypeOf(type, {u"T", u"E", u"D"})) {
      std::vector<BStr> parts = SplitReply(reply);
      ApplyEndorsementResult(cx, pages, Part(parts, 0), Part(parts, 1));
      if (IsDeclinedLoading(r.LoadAmount)) outcome = Calculated::Unreported;
    }
    applied = true;
  }

  // The change flags and the grid are reset after every call, whatever the code.
  s.PremiumFactorsChanged = false;
  s.ExtCoverFactorsChanged = false;
  ResetExtCoverGrid(s);

  // Defaults are filled only for types "E" and "R" that carry an NCD and lack any one of the seven
  // previous-insurer fields. Carrying an NCD means a non-zero NCD percentage or a yes to the
  // ex-insurer question.
  bool carriesNCD = Number(r.NCDPercentText) != 0 || r.ExInsurerYes;
  bool gap = r.ExInsurer.empty() || r.ExInsurerCode.empty() || r.ExNCD.empty() || r.ExNCDText.empty() ||
             r.ExVehNo.empty() || r.ExEffDate.empty() || r.ExExpDate.empty();
  if (carriesNCD && gap && (type == u"E" || type == u"R")) FillPreviousInsurerDefaults(cx, pages);
  if (applied) KeepRatingInput(cx, false);

  // With two or more extended covers, one warning appears for each cover whose premium is zero,
  // non-numeric or missing, except the cover parameter 1007 holds. For example, three covers
  // priced 120, 0 and 0 show two boxes.
  if (r.ExtCodes.size() >= 2) {
    BStr allRiders = GetSysParameterValue(cx.Toolkit(), 1007);
    for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
      BStr premium = i < r.ExtPremiums.size() ? r.ExtPremiums[i] : BStr();
      if (Number(premium) > 0 || r.ExtCodes[i] == allRiders) continue;
      ui::MessageBox(ui::GetActiveWindow(),
                     BStr(u"System detected zero premium in extended cover section. ") + kCrLf +
                         u"Please re-enter extended cover details by removing all extended covers, add details and "
                         u"click Calculate." +
                         kCrLf +
                         u"If you cannot change the details with zero premium, please contact your system "
                         u"administrator for assistance.",
                     u"Invalid Data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    }
  }
  return outcome;
}

Calculated CalculateRatedPremium(CoverNoteComponent& cx, const CalcPages& pages) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  const BStr type = r.TransactionType;
  if (type == u"O") return Calculated::Priced;
  if (!modCoverNote::SavePageState(cx, s.CurrentPage, pages.tab)) return Calculated::Refused;
  if (!CheckCalculationData(cx, pages) || !CheckSumsInsured(cx, pages)) return Calculated::Refused;

  BStr record = BuildRatedCalcRecord(cx);
  BStr base = BuildRatedBaseRecord(cx);
  BStr start = GetRatingStartDate(cx);
  // Only "T" and "E" use the endorsement call ComputeEX; every other type goes through Compute.
  bool endorsement = type == u"T" || type == u"E";
  BStr reply;
  std::int32_t code = 0;
  if (!endorsement) {
    code = CallClientProxy(u"Cavrel.Premium.Compute", Params({record, u"0"}), reply);
    BStr log = u"Compute : " + r.CoverNoteNumber + kCrLf + u"sCalcInData : " + kCrLf + record + kCrLf +
               u"strOption : 0" + kCrLf + u"Compute Result : " + r.CoverNoteNumber + kCrLf + u"sCalcOutResult : " +
               kCrLf + reply;
    modCoverNote::WriteSupportLog(log);
  } else {
    BStr option = EndorsementOption(s);
    code = CallClientProxy(u"Cavrel.Premium.ComputeEX", Params({base, record, start, option}), reply);
    BStr log = u"ComputeEX : " + r.CoverNoteNumber + kCrLf + u"OrigData : " + kCrLf + base + kCrLf +
               u"sCalcInData : " + kCrLf + record + kCrLf + u"strEndtEffDate : " + kCrLf + start + kCrLf +
               u"strOption : " + option + kCrLf + u"ComputeEX Result : " + r.CoverNoteNumber + kCrLf +
               u"strProxyOutput : " + kCrLf + reply;
    modCoverNote::WriteSupportLog(log);
  }
  // Print is disabled before the result is read. Only a success enables a button again, and then
  // only for a user who may act.
  toolkit::modUIFSDK::DisableCmdButton(pages.window, kCmdPrint);

  // Codes 0 and 8 count as success; code 8 also shows catalogue message 1210038.
  bool success = code == 0 || code == 8;
  s.IsPremiumCalculated = success;
  if (code >= 1 && code <= 7) {
    // Codes 1 to 7 map to kRatedDeclines[0] to kRatedDeclines[6].
    ui::MessageBox(ui::GetActiveWindow(), kRatedDeclines[code - 1], u"Decline Generation",
                   ui::MB_OK | ui::MB_ICONEXCLAMATION);
  } else if (code == 8) {
    auto message = CreateAs<client::IMessage>(client::CLSID_Message);
    if (!message) RaiseError(429);
    std::int32_t pressed = 0;
    message->MessageBox(1210038, u"Calculate Premium", u"", u"", u"", u"", u"", pressed);
  } else if (code == 99) {
    ui::MessageBox(ui::GetActiveWindow(), kUnknownError, u"Decline Generation", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  }

  if (success) {
    // Print applies in issue mode, Reprint in reissue mode, and no button in any other mode.
    BStr button = s.EntryMode == kModeIssue ? BStr(kCmdPrint) : s.EntryMode == kModeReissue ? BStr(kCmdReprint) : BStr();
    if (!button.empty()) {
      // Agent types "M" and "H", and a read-only flag that reads as 1, disable the button instead
      // of enabling it.
      bool mayAct = s.UserAgentType != u"M" && s.UserAgentType != u"H" && Number(s.ReadOnlyUser) != 1;
      if (mayAct)
        toolkit::modUIFSDK::EnableCmdButton(pages.window, button);
      else
        toolkit::modUIFSDK::DisableCmdButton(pages.window, button);
    }
    if (!endorsement) {
      ApplyRatedResult(cx, pages, reply);
    } else {
      std::vector<BStr> parts = SplitReply(reply);
      ApplyRatedEndorsementResult(cx, pages, Part(parts, 0), Part(parts, 1));
    }
    KeepRatingInput(cx, true);
  }

  s.RatedPremiumRecalcNeeded = false;
  ResetExtCoverGrid(s);
  if (success) return Calculated::Priced;
  // Codes 1 to 7 and 99 are Refused after their message. Any other failing code has shown nothing
  // and is Unreported.
  return (code >= 1 && code <= 7) || code == 99 ? Calculated::Refused : Calculated::Unreported;
}

void FillPreviousInsurerDefaults(CoverNoteComponent& cx, const CalcPages& pages) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  const CoverNoteRecord& a = s.AsRead;
  // The ex-insurer answer is set to yes whenever defaults are filled.
  r.ExInsurerYes = true;
  // Each pair is filled only when one of its members is empty, and then both members are
  // overwritten. For example, an insurer name without a code gets the fixed name and code.
  if (r.ExInsurer.empty() || r.ExInsurerCode.empty()) {
    r.ExInsurer = u"HALVARD INSURANCE VOZADA";
    r.ExInsurerCode = u"008";
  }
  if (r.ExExpDate.empty() || r.ExEffDate.empty()) {
    // The previous period takes the base policy's effective and expiry dates.
    r.ExEffDate = s.BasePolicyEffectiveDate;
    r.ExExpDate = s.BasePolicyExpiryDate;
  }
  if (r.ExNCDText.empty() || r.ExNCD.empty()) {
    // The NCD, vehicle number and policy number come from the record as read, not from the edited
    // one.
    r.ExNCD = a.NCDYear;
    r.ExNCDText = a.NCDPercentText;
  }
  if (r.ExVehNo.empty()) r.ExVehNo = a.VehicleNumber;
  if (r.ExPolicyNo.empty()) r.ExPolicyNo = a.DocumentNumber;
  // When the NCD tab is current, it is refreshed from the entry so it shows the defaults just
  // filled.
  if (s.CurrentPage == kTabNCD) modCoverNote::RestorePageState(cx, kTabNCD, pages.tab);
}

}  // namespace pelmar::covernote::premium_calc
