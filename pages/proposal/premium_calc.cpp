// The proposal's premium calculation: the two inputs as tables of their positions, the checks,
// the server calls and the status messages.
#include "pages/proposal/premium_calc.h"

#include <array>
#include <optional>

#include "client/message/message.h"
#include "client/uiutility/validation.h"
#include "pages/entry/entry_procedures.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal::premium_calc {

using covernote::premium_calc::JoinItems;
// An amount or capacity as plain text: read as currency (grouping accepted), written back without
// grouping or trailing zeros; "" stays "", a text that is no amount raises 13.
using covernote::premium_calc::PlainAmount;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
namespace ui_ = toolkit::modStdUI;

namespace {

// The id of the frame that holds the current tab's page, used by ShownPage.
constexpr char16_t kTabFrame[] = u"UIF_ID_UserEx";
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";
constexpr char16_t kDeclineTitle[] = u"Decline Generation";

// Converts through a 32-bit Variant, so 3 becomes "3".
BStr Number(std::int64_t n) { return vb::CStr(Variant(static_cast<std::int32_t>(n))); }

// Whitespace-only text counts as blank, unlike the plain empty test used for the number of claims.
bool Blank(const BStr& text) { return vb::Trim(text).empty(); }

// What one input shares: the entry, and the server's date asked for once.
struct Ctx {
  ProposalComponent& cx;
  ProposalState& s;
  ProposalRecord& r;
  // The server date is asked for at most once per Ctx, and Build makes one Ctx per input, so every
  // date field of one input uses the same server date.
  std::optional<double> serverDate;

  explicit Ctx(ProposalComponent& component) : cx(component), s(component.State), r(component.Record) {}
  double ServerDate() {
    if (!serverDate) serverDate = vb::CDate(Variant(ui_::GetCurrentDateTime()));
    return *serverDate;
  }
  BStr ServerYear() { return vb::Format(Variant::Date(ServerDate()), u"yyyy"); }
  bool IsMarker(const BStr& vehicleNo) const {
    // An empty marker never matches. A non-empty one matches case-insensitively, so "new" matches
    // "NEW".
    const BStr& marker = s.Parameters.NewRegistrationMarker;
    return !marker.empty() && vb::UCase(vehicleNo) == vb::UCase(marker);
  }
  // A vehicle awaiting registration with an incomplete period is rated from the server's date.
  bool NewRegistrationPeriod() const {
    return IsMarker(r.VehicleNo) && (r.EffectiveDate.empty() || r.ExpiryDate.empty());
  }
  BStr ServerStart() { return vb::Format(Variant::Date(ServerDate()), u"dd-mmm-yyyy"); }
  // The one-year expiry is counted from the server's date, not from the record's effective date.
  double OneYearExpiry() { return toolkit::modPrintFunc::GetOneYearExpiryDate(Variant::Date(ServerDate())); }
  BStr Start() {
    if (NewRegistrationPeriod()) return ServerStart();
    // For example, an effective date that parses is sent as "dd-mmm-yyyy". An empty date is sent
    // as "" unless NewRegistrationPeriod substitutes the server's date.
    return r.EffectiveDate.empty() ? BStr() : vb::Format(Variant::Date(vb::CDate(Variant(r.EffectiveDate))), u"dd-mmm-yyyy");
  }
  BStr End() {
    if (NewRegistrationPeriod()) return vb::Format(Variant::Date(OneYearExpiry()), u"dd-mmm-yyyy");
    return r.ExpiryDate.empty() ? BStr() : vb::Format(Variant::Date(vb::CDate(Variant(r.ExpiryDate))), u"dd-mmm-yyyy");
  }
  BStr YearOfMake() {
    // The record's own year is used when it has one. Otherwise the server's year is used for a
    // vehicle still under the new-registration marker, or for a commercial vehicle whose logbook
    // number is the marker. In any other case the year is "".
    if (!r.YearOfMake.empty()) return r.YearOfMake;
    if (IsMarker(r.VehicleNo) ||
        (s.ProposalCategory == kCommercialVehicle && !IsMarker(r.VehicleNo) && IsMarker(r.LogbookNo)))
      return ServerYear();
    return BStr();
  }
  // The server's year less the year of make as position 13 sends it; "" without one.
  BStr VehicleAge() {
    BStr year = YearOfMake();
    if (year.empty()) return BStr();
    // For example, a year of make three years before the server's year gives "3".
    return Number(vb::CLng(Variant(vb::CDbl(Variant(ServerYear())) - vb::CDbl(Variant(year)))));
  }
  BStr Age() {
    // The insured's age in years, from the birth date to the effective date, as GetYearsBetween
    // counts them.
    return Number(ui_::GetYearsBetween(Variant(r.DateOfBirth), Variant(r.EffectiveDate)));
  }
  // The user's stamp duty is sent only when the user set one; otherwise the parameters' default is
  // sent.
  BStr StampDuty() const { return s.UserStampDuty ? r.StampDuty : s.Parameters.DefaultStampDuty; }
};

BStr IdentityNumber(const ProposalRecord& r) {
  // A company sends its business registration number. A person sends the NRIC with its dashes
  // removed ("a-b-c" becomes "abc"), or the old IC when the NRIC is empty, "-", "NA" or "NIL" in
  // any case.
  if (r.InsuredType == u"C") return r.BusRegNo;
  BStr upper = vb::UCase(r.NRIC);
  if (!r.NRIC.empty() && r.NRIC != u"-" && upper != u"NA" && upper != u"NIL") return vb::Replace(r.NRIC, u"-", u"");
  return r.OldIC;
}

// An index past the end of ExtUserPremium counts as not typed.
bool Typed(const ProposalState& s, std::size_t i) { return i < s.ExtUserPremium.size() && s.ExtUserPremium[i]; }

BStr TariffMethods(Ctx& c) {
  BStr out;
  for (std::size_t i = 0; i < c.r.ExtMethods.size(); ++i) {
    if (i) out += ItemSeparator();
    // Each extension sends its method, or "-1" where the user typed its premium. The items are
    // joined with the item separator, so the item count equals the count of ExtMethods.
    out += Typed(c.s, i) ? BStr(u"-1") : c.r.ExtMethods[i];
  }
  return out;
}

BStr RatedTypedFlags(Ctx& c) {
  BStr out;
  for (std::size_t i = 0; i < c.r.ExtCodes.size(); ++i) {
    if (i) out += ItemSeparator();
    // One flag per extension code: "0" where the user typed the premium and "1" otherwise.
    out += Typed(c.s, i) ? u"0" : u"1";
  }
  return out;
}

using FieldFn = BStr (*)(Ctx&);
BStr Empty(Ctx&) { return BStr(); }
BStr Zero(Ctx&) { return u"0"; }

// Each entry's index is its field position in the tariff call, and Build emits the entries in
// array order. Moving an entry therefore moves that value to another position on the server.
const std::array<FieldFn, kTariffInputFields> kTariffInput = {
    [](Ctx& c) { return c.r.ClassCode; },                                                       // 0
    [](Ctx& c) { return c.r.ScopeOfCover; },                                                    // 1
    [](Ctx& c) { return c.s.SessionAgentCode; },                                                // 2
    [](Ctx& c) { return PlainAmount(c.r.Capacity); },                                                 // 3
    [](Ctx& c) { return c.r.CapacityUOM; },                                                     // 4
    [](Ctx& c) { return PlainAmount(c.r.VehicleSumInsured); },                                        // 5
    [](Ctx& c) { return Blank(c.r.TrailerNo) ? BStr(u"0") : BStr(u"-1"); },                     // 6
    [](Ctx& c) { return PlainAmount(c.r.TrailerSumInsured); },                                        // 7
    [](Ctx& c) { return c.Start(); },                                                           // 8
    [](Ctx& c) { return c.End(); },                                                             // 9
    [](Ctx& c) { return c.r.NoOfClaims; },                                                      // 10
    [](Ctx& c) { return c.Age(); },                                                             // 11
    [](Ctx& c) { return Number(c.r.LicenceDate.empty() ? 0 : modProposal::GetYearsSince(c.r.LicenceDate)); },  // 12
    [](Ctx& c) { return c.YearOfMake(); },                                                      // 13
    [](Ctx& c) { return c.s.UserLoadingPct ? c.r.LoadingPct : BStr(u"-1"); },                   // 14
    [](Ctx& c) { return c.r.NCDPct; },                                                          // 15
    [](Ctx& c) { return c.Start(); },                                                           // 16
    Zero,                                                                                       // 17
    Zero,                                                                                       // 18
    [](Ctx& c) { return c.r.InsuredType; },                                                     // 19
    Zero,                                                                                       // 20
    [](Ctx& c) { return c.s.UserTariffPremium ? PlainAmount(c.r.TariffPremium) : BStr(u"-1"); },      // 21
    [](Ctx& c) { return Number(static_cast<std::int64_t>(c.r.DriverNames.size())); },           // 22
    [](Ctx& c) { return c.r.SeatCapacity; },                                                    // 23
    TariffMethods,                                                                              // 24
    [](Ctx& c) { return JoinItems(c.r.ExtCodes); },                                             // 25
    [](Ctx& c) { return JoinItems(c.r.ExtSumsInsured); },                                       // 26
    [](Ctx& c) { return JoinItems(c.r.ExtPercentages); },                                       // 27
    [](Ctx& c) { return JoinItems(c.r.ExtPremiums); },                                          // 28
    [](Ctx& c) { return JoinItems(c.r.ExtMinPremiums); },                                       // 29
    Empty,                                                                                      // 30
    [](Ctx& c) { return c.r.ServiceTaxPct; },                                                   // 31
    [](Ctx& c) { return c.StampDuty(); },                                                       // 32
    [](Ctx& c) { return c.r.HazardInd; },                                                       // 33
    Empty,                                                                                      // 34
    [](Ctx&) { return BStr(u"L"); },                                                            // 35
    [](Ctx& c) { return c.r.TariffRegion; },                                                    // 36
    Zero,                                                                                       // 37
    Zero,                                                                                       // 38
    Zero,                                                                                       // 39
    Zero,                                                                                       // 40
    [](Ctx& c) { return c.r.UseCode; },                                                         // 41
    [](Ctx& c) { return !c.s.UserExcess ? BStr(u"-1") : PlainAmount(c.r.ExcessAmt); },                // 42
    [](Ctx&) { return BStr(vb::Format(Variant::Date(vb::Today()), u"Short Date")); },           // 43
    [](Ctx& c) { return covernote::modCoverNote::ReadAgentField6(c.s.SessionAgentCode); },      // 44
    [](Ctx& c) { return PlainAmount(c.r.TotalSumInsured); },                                          // 45
    [](Ctx& c) { return c.r.Gender; },                                                          // 46
    [](Ctx& c) { return IdentityNumber(c.r); },                                                 // 47
    [](Ctx& c) { return c.r.DateOfBirth.empty() ? BStr() : c.Age(); },                          // 48
    Empty,                                                                                      // 49
    [](Ctx& c) { return c.VehicleAge(); },                                                      // 50
    [](Ctx& c) { return c.r.ModelCode; },                                                       // 51
    Zero,                                                                                       // 52
    Zero,                                                                                       // 53
    Zero,                                                                                       // 54
    Zero,                                                                                       // 55
    Zero,                                                                                       // 56
    [](Ctx& c) { return c.r.GSTRegNo; },                                                        // 57
    [](Ctx& c) { return c.r.TownArea; },                                                        // 58
    [](Ctx& c) { return c.r.Nationality; },                                                     // 59
    [](Ctx& c) { return c.r.VehicleNo; },                                                       // 60
    [](Ctx& c) { return c.r.DateOfBirth; },                                                     // 61
    [](Ctx& c) { return c.r.RiskLocation; },                                                    // 62
};

// The rated call's positions, built the same way as the tariff table. Position 8 counts only the
// non-empty names, and the dates use other formats.
const std::array<FieldFn, kRatedInputFields> kRatedInput = {
    Empty,                                                                                      // 0
    [](Ctx& c) { return c.r.InsuredType; },                                                     // 1
    [](Ctx& c) { return c.r.StateCode; },                                                       // 2
    [](Ctx& c) { return c.r.Gender; },                                                          // 3
    [](Ctx& c) { return c.r.ClassCode; },                                                       // 4
    [](Ctx& c) { return c.r.ScopeOfCover; },                                                    // 5
    [](Ctx& c) { return c.NewRegistrationPeriod() ? c.ServerStart() : c.r.EffectiveDate; },    // 6
    [](Ctx& c) {                                                                                // 7
      // With an incomplete new-registration period, the expiry is one year from the server's date
      // in the "Short Date" format. Otherwise the record's expiry is sent as stored.
      return c.NewRegistrationPeriod() ? BStr(vb::Format(Variant::Date(c.OneYearExpiry()), u"Short Date"))
                                       : c.r.ExpiryDate;
    },
    [](Ctx& c) { return Number(covernote::premium_calc::CountNonEmpty(c.r.DriverNames)); },     // 8
    [](Ctx& c) { return c.r.TrailerNo.empty() ? BStr(u"0") : BStr(u"1"); },                     // 9
    [](Ctx& c) { return c.r.ClassPIAMCode; },                                                   // 10
    [](Ctx& c) { return c.r.ClassPIAMCode2; },                                                  // 11
    [](Ctx& c) { return PlainAmount(c.r.VehicleSumInsured); },                                        // 12
    [](Ctx& c) { return PlainAmount(c.r.TrailerSumInsured); },                                        // 13
    [](Ctx& c) { return c.r.MakeCode; },                                                        // 14
    [](Ctx& c) { return c.YearOfMake(); },                                                      // 15
    [](Ctx& c) { return PlainAmount(c.r.Capacity); },                                                 // 16
    [](Ctx& c) { return c.r.CapacityUOM; },                                                     // 17
    [](Ctx& c) { return c.r.SeatCapacity; },                                                    // 18
    [](Ctx& c) { return c.r.NCDYears; },                                                        // 19
    [](Ctx& c) { return PlainAmount(c.r.BasicPremium); },                                             // 20
    [](Ctx&) { return BStr(u"1"); },                                                            // 21
    [](Ctx& c) { return JoinItems(c.r.ExtCodes); },                                             // 22
    [](Ctx& c) { return JoinItems(c.r.ExtSumsInsured); },                                       // 23
    [](Ctx& c) { return JoinItems(c.r.ExtPercentages); },                                       // 24
    [](Ctx& c) { return JoinItems(c.r.ExtPremiums); },                                          // 25
    RatedTypedFlags,                                                                            // 26
    Zero,                                                                                       // 27
    [](Ctx& c) { return c.r.ServiceTaxPct; },                                                   // 28
    [](Ctx& c) { return c.StampDuty(); },                                                       // 29
    [](Ctx& c) { return c.r.ModelCode; },                                                       // 30
    [](Ctx& c) { return c.r.TariffRegion; },                                                    // 31
};

template <std::size_t N>
std::vector<BStr> Build(ProposalComponent& cx, const std::array<FieldFn, N>& fields) {
  // One Ctx serves every field of the input, so each field sees the same cached server date.
  Ctx c(cx);
  std::vector<BStr> out;
  out.reserve(N);
  for (FieldFn f : fields) out.push_back(f(c));
  return out;
}

BStr CallInput(const std::vector<BStr>& fields) {
  BStr out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += FieldSeparator();
    out += fields[i];
  }
  // The fields are joined with the field separator, and a fixed suffix closes the text. For
  // example, the fields "A" and "B" become "A", separator, "B", then the suffix.
  return out + BStr(u"\uFFFB") + u"0";
}

// The answer's items; a missing one raises 9.
struct Items {
  std::vector<BStr> items;
  explicit Items(const BStr& answer) : items(SplitText(answer, FieldSeparator())) {}
  const BStr& operator[](std::size_t i) const {
    // An answer with fewer items than the position read raises error 9, so a short answer stops
    // the apply part-way through.
    if (i >= items.size()) RaiseError(9);
    return items[i];
  }
};

// An item with two decimals and grouping; "" stays "".
BStr Amount(const BStr& item, int digits = 2) {
  // For example, "1234.5" becomes "1,234.50". With digits 0, as used for the excess, it becomes
  // "1,235". Text that CCur cannot read raises a conversion error.
  return item.empty() ? BStr() : BStr(vb::FormatNumber(Variant(vb::CCur(Variant(item))), digits));
}

// Each non-empty premium of the item (U+FFFD-separated) into the same entry of ExtPremiums.
void ApplyExtPremiums(ProposalRecord& r, const BStr& item) {
  std::vector<BStr> premiums = SplitText(item, ItemSeparator());
  for (std::size_t i = 0; i < premiums.size(); ++i) {
    // An empty premium leaves the existing entry as it is. More premiums than extensions raises
    // error 9.
    if (premiums[i].empty()) continue;
    if (i >= r.ExtPremiums.size()) RaiseError(9);
    r.ExtPremiums[i] = Amount(premiums[i]);
  }
}

BStr PremiumTabInUse(const ProposalState& s) { return s.RatedPremiumTab ? kTabRatedPremium : kTabPremium; }

dom::DocumentPtr ShownPage(dom::Window& frame) {
  // Returns null when the tab frame is not there, so callers skip writing to a page.
  auto tab = frame.Frame(kTabFrame);
  return tab ? tab->GetDocument() : nullptr;
}

void RefreshShownPage(ProposalComponent& cx, dom::Window& frame, const BStr& tabId) {
  // Only the page now shown is rewritten from the record. A tab that is not current picks the
  // values up on its own restore.
  if (cx.State.CurrentTab != tabId) return;
  if (dom::DocumentPtr page = ShownPage(frame)) modProposal::RestorePageFromRecord(cx, tabId, page, frame);
}

// A refused sum insured: shown on the premium tab now, or left for the premium tab in use.
void RefuseSumInsured(ProposalComponent& cx, dom::Window& frame, const BStr& message, const BStr& tariffBox,
                      const BStr& ratedBox, const BStr& action) {
  ProposalState& s = cx.State;
  // On a premium tab the refusal is shown at once, and that tab's own sum box is set to "0",
  // selected and focused.
  if (s.CurrentTab == kTabPremium || s.CurrentTab == kTabRatedPremium) {
    ui::MessageBox(ui::GetActiveWindow(), message, u"Invalid Data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    dom::DocumentPtr page = ShownPage(frame);
    if (dom::ElementPtr box = page ? page->GetElementById(s.CurrentTab == kTabPremium ? tariffBox : ratedBox) : nullptr) {
      box->SetValue(u"0");
      box->Select();
      box->Focus();
    }
    return;
  }
  BStr tab = PremiumTabInUse(s);
  // On any other tab the refusal is stored as the premium tab in use, the action name and the
  // message, joined with the field separator. Focus is then moved to that tab.
  s.PendingPremiumAction = tab + FieldSeparator() + action + FieldSeparator() + message;
  toolkit::modUIFSDK::TabFocus(frame, tab);
}

void ClearRecalculation(ProposalComponent& cx) {
  // After any calculation attempt, the extension-cover change mark is cleared and the extension
  // grid is reset if one exists.
  cx.State.ExtCoverChanged = false;
  if (cx.ExtCoverGrid) cx.ExtCoverGrid->Reset();
}

}  // namespace

std::vector<BStr> BuildTariffInput(ProposalComponent& cx) { return Build(cx, kTariffInput); }
std::vector<BStr> BuildRatedInput(ProposalComponent& cx) { return Build(cx, kRatedInput); }

bool CheckCalculationInputs(ProposalComponent& cx, dom::Window& frame) {
  const ProposalRecord& r = cx.Record;
  BStr tab;
  // The checks run in order: a blank capacity or year goes to the vehicle tab, a blank region to
  // the premium tab in use, and empty claims to the vehicle tab. The first failure alone is shown.
  if (Blank(r.Capacity) || Blank(r.YearOfMake))
    tab = kTabVehicle;
  else if (Blank(r.TariffRegion))
    tab = PremiumTabInUse(cx.State);
  else if (r.NoOfClaims.empty())
    tab = kTabVehicle;
  if (tab.empty()) return true;
  modProposal::ShowIncompleteTab(frame, tab);
  return false;
}

bool CheckSumsInsured(ProposalComponent& cx, dom::Window& frame) {
  const ProposalRecord& r = cx.Record;
  auto check = [&](const BStr& sum) {
    BStr message;
    // The sum is trimmed and read as currency. A failing HRESULT is thrown, while a non-empty
    // message means the sum is refused.
    HRESULT hr = cx.SharedValidation().CheckSumInsured(
        vb::CCur(Variant(vb::Trim(sum))), static_cast<uiutility::MotorUIValidCoverConstants>(r.ScopeOfCoverKind),
        r.ClassCode, message);
    if (Failed(hr)) ThrowHr(hr);
    return message;
  };
  BStr message = check(r.VehicleSumInsured);
  if (!message.empty()) {
    RefuseSumInsured(cx, frame, message, u"txtVehSum", u"txtVehicleSumInsured", u"FocusVehicleSumInsured");
    return false;
  }
  // The trailer's sum is checked only for a commercial vehicle that has a trailer number, whose
  // cover is not parameter 1001's and whose class is not a trailer class.
  if (cx.State.ProposalCategory != kCommercialVehicle || r.TrailerNo.empty() ||
      r.ScopeOfCover == ui_::GetSysParameterValue(cx.Toolkit(), 1001) || ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode))
    return true;
  message = check(r.TrailerSumInsured);
  if (message.empty()) return true;
  RefuseSumInsured(cx, frame, message, u"txtTrailerSum", u"txtTrailerSumInsured", u"FocusTrailerSumInsured");
  return false;
}

Currency SumExtSumsInsured(const TextList& sums) {
  Currency total;
  for (const BStr& sum : sums)
    if (!sum.empty()) total = total + vb::CCur(Variant(sum));
  return vb::CCur(Variant(vb::Round(total.ToDouble(), 0)));
}

void ApplyTariffPremiumResult(ProposalComponent& cx, dom::Window& frame, const BStr& answer) {
  ProposalRecord& r = cx.Record;
  Items a(answer);
  // The tariff answer's items are formatted as amounts, except item 40, which is kept as sent.
  r.BasicTariffPremium = Amount(a[0]);
  r.TrailerPremium = Amount(a[1]);
  r.TariffPremium = Amount(a[2]);
  r.LoadingPct = Amount(a[3]);
  r.LoadingAmt = Amount(a[4]);
  r.NCDAmt = Amount(a[5]);
  r.BasicPremium = Amount(a[6]);
  r.GrossPremium = Amount(a[7]);
  r.RebateAmt = Amount(a[8]);
  // The excess is formatted without decimals.
  r.ExcessAmt = Amount(a[9], 0);
  bool excess = !r.ExcessAmt.empty() && vb::CCur(Variant(r.ExcessAmt)) > Currency{};
  // The excess type is set only for an excess above zero: "MC" for a motorcycle, "DC" otherwise.
  // An empty or zero excess clears it.
  r.ExcessType = !excess ? BStr() : cx.State.ProposalCategory == kMotorcycle ? BStr(u"MC") : BStr(u"DC");
  r.ServiceTaxPct = Amount(a[14]);
  r.ServiceTaxAmt = Amount(a[15]);
  r.StampDuty = Amount(a[16]);
  r.TotalPremium = Amount(a[17]);
  r.AllRiderPremium = Amount(a[21]);
  ApplyExtPremiums(r, a[22]);
  r.TotalExtPremium = Amount(a[23]);
  r.ExtraLoadingAmt = Amount(a[25]);
  r.OTCAmount = Amount(a[26]);
  r.PremiumResult40 = a[40];
  r.GSTPct = Amount(a[41]);
  r.GSTAmt = Amount(a[42]);
  BStr* results[] = {&r.PremiumResult43, &r.PremiumResult44, &r.PremiumResult45,
                     &r.PremiumResult46, &r.PremiumResult47, &r.PremiumResult48};
  // Items 43 to 48 fill the six result fields in order.
  for (std::size_t i = 0; i < 6; ++i) *results[i] = Amount(a[43 + i]);
  // An empty item 22 (no extension premiums) sends "0". Otherwise the total is the rounded sum of
  // the record's extension sums.
  r.TotalExtSumInsured = a[22].empty() ? BStr(u"0") : BStr(vb::FormatNumber(Variant(SumExtSumsInsured(r.ExtSumsInsured)), 0));
  // A non-empty item 49 shows item 50's text as a warning. The answer is applied either way.
  if (!a[49].empty()) ui::MessageBox(ui::GetActiveWindow(), u"Warning! " + a[50], u"PelmarProposal", ui::MB_OK);
  RefreshShownPage(cx, frame, kTabPremium);
}

void ApplyRatedPremiumResult(ProposalComponent& cx, dom::Window& frame, const BStr& answer) {
  ProposalRecord& r = cx.Record;
  Items a(answer);
  // Unlike the tariff answer, the rated items are stored as sent, without formatting, apart from
  // the excess.
  r.BasicTariffPremium = a[1];
  r.TrailerPremium = a[2];
  r.TariffPremium = a[3];
  BStr* rates[] = {&r.RMTUseRate,         &r.RMTStateRate,    &r.RMTDriverRate,      &r.RMTGenderRate,
                   &r.RMTNCDYearRate,     &r.RMTVehicleMakeRate, &r.RMTCapacityRate, &r.RMTVehicleAgeRate,
                   &r.RMTSumInsuredRate,  &r.RMTRate};
  // Items 4 to 13 fill the ten rate fields in the order listed.
  for (std::size_t i = 0; i < 10; ++i) *rates[i] = a[4 + i];
  r.BasicPremium = a[14];
  ApplyExtPremiums(r, a[15]);
  r.TotalExtPremium = a[16];
  r.TotalSumInsured = a[17];
  r.GrossPremium = a[18];
  r.RMTResult19 = a[19];
  r.RMTResult20 = a[20];
  r.ServiceTaxPct = a[21];
  r.ServiceTaxAmt = a[22];
  r.StampDuty = a[24];
  r.TotalPremium = a[25];
  // Item 26 is the excess, as in every other rated answer; the answer has no over-the-counter
  // amount, so what an earlier calculation or a read left is not this premium's.
  if (!cx.State.UserExcess) r.ExcessAmt = Amount(a[26], 0);
  r.OTCAmount = u"0.00";
  // Nor does it price a loading: what a tariff calculation or a read left is not this premium's.
  r.LoadingPct = u"0";
  r.LoadingAmt = u"0";
  // The rated record sends the NCD level, not its percentage (which the rated page leaves as it is).
  r.NCDAmt = covernote::premium_calc::ImpliedNCDAmount(r.NCDYears, r.TariffPremium, r.LoadingAmt, r.BasicPremium);
  // The rated total of extension sums is always recounted from the record's sums.
  r.TotalExtSumInsured = vb::FormatNumber(Variant(SumExtSumsInsured(r.ExtSumsInsured)), 0);
  RefreshShownPage(cx, frame, kTabRatedPremium);
}

namespace {

// The marks the tariff call sets before its input is built: under parameter 1001's cover the
// loading is the server's, and a motorcycle's excess under parameter 1006's cover too.
void PrepareTariffCall(ProposalComponent& cx) {
  ProposalState& s = cx.State;
  const ProposalRecord& r = cx.Record;
  // PrepareTariffCall clears the user-loading mark under parameter 1001's cover.
  if (r.ScopeOfCover == ui_::GetSysParameterValue(cx.Toolkit(), 1001)) s.UserLoadingPct = false;
  if (s.ProposalCategory == kMotorcycle && r.ScopeOfCover == ui_::GetSysParameterValue(cx.Toolkit(), 1006))
    s.UserExcess = false;
}

}  // namespace

// Builds the text of the call that would be sent now: the operation name, the separator, the call
// input, then the three held figures.
BStr RatingInputOf(ProposalComponent& cx, bool rated) {
  ProposalState& s = cx.State;
  // Held after the input: the loading percentage, the excess and the stamp duty, each sent only
  // when typed.
  using covernote::premium_calc::WithFiguresHeld;
  const ProposalRecord& r = cx.Record;
  // Numeric figures are made plain through PlainAmount, and any other text is held as it is.
  const auto held = [](const BStr& figure) { return vb::IsNumeric(Variant(figure)) ? PlainAmount(figure) : figure; };
  const std::initializer_list<BStr> figures = {held(r.LoadingPct), held(r.ExcessAmt), held(r.StampDuty)};
  if (rated) return WithFiguresHeld(BStr(u"Cavrel.Premium.Compute\uFFFB") + CallInput(BuildRatedInput(cx)), figures);
  const covernote::premium_calc::RestoredFlags restore(s.UserLoadingPct, s.UserExcess);
  // PrepareTariffCall runs here just as CalculateTariffPremium runs it before building, so this
  // text matches the input a tariff call sends.
  PrepareTariffCall(cx);
  return WithFiguresHeld(BStr(u"Cavrel.Premium.ComputeV10\uFFFB") + CallInput(BuildTariffInput(cx)), figures);
}

void KeepRatingInput(ProposalComponent& cx, bool rated) {
  // What the user does not set: the vehicle's age (counted to the server's year from the year of
  // make, which is compared) and today's date of the tariff input; the rated input's two PIAM codes,
  // which the save derives from the class (the class itself is compared). The years since the
  // licence are compared: they follow the licence date the user types, and change without the user
  // only on 1 January, when rating again is right. Positions: parameter (0 the operation's name),
  // field.
  static const covernote::premium_calc::KeptRatingInput::LeftOut leftOut = {
      {u"Cavrel.Premium.ComputeV10", {{1, 43}, {1, 50}}},
      {u"Cavrel.Premium.Compute", {{1, 10}, {1, 11}}},
  };
  ProposalState& s = cx.State;
  // A new kept input replaces the previous one, and the text built now is stored for later
  // comparison. Both calculations call this only after an accepted answer has been applied.
  s.RatingInput = covernote::premium_calc::KeptRatingInput(leftOut);
  s.RatingInput.KeepBuilt([&cx, rated] { return RatingInputOf(cx, rated); });
}

bool RatingInputChanged(ProposalComponent& cx, bool rated) {
  // Compares the current text against the kept one through WantsCalculation, skipping the left-out
  // positions listed in KeepRatingInput.
  return cx.State.RatingInput.WantsCalculation([&cx, rated] { return RatingInputOf(cx, rated); });
}

bool CalculateTariffPremium(ProposalComponent& cx, dom::Window& frame) {
  ProposalState& s = cx.State;
  try {
    // The marks are set before the checks and the input, so the loading and excess positions
    // follow the cover.
    PrepareTariffCall(cx);
    // A failed check returns false without calling the server. The check has already sent the user
    // to the tab or box concerned.
    if (!CheckCalculationInputs(cx, frame) || !CheckSumsInsured(cx, frame)) return false;
    BStr input = CallInput(BuildTariffInput(cx));
    // The status reads as under way while the call runs, so an exception thrown by the call leaves
    // it in that state.
    s.LastTariffStatus = kCallUnderWay;
    BStr answer;
    s.LastTariffStatus = ui_::CallClientProxy(u"Cavrel.Premium.ComputeV10", input, answer);
    // Statuses 0 to 2 count as accepted. The answer is applied, and the input kept, only while no
    // cover note has been generated.
    bool accepted = s.LastTariffStatus >= 0 && s.LastTariffStatus <= 2;
    if (accepted && !s.CoverNoteGenerated) {
      ApplyTariffPremiumResult(cx, frame, answer);
      KeepRatingInput(cx, false);
    }
    // The tariff recalculation mark is cleared even when the call is refused, and
    // ShowTariffDeclineMessage reports the stored status.
    s.TariffRecalcNeeded = false;
    ClearRecalculation(cx);
    return accepted;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

BStr RatedDeclineMessage(std::int32_t status) {
  switch (status) {
    case 1: return u"Base premium for current class not configured.";
    case 2: return u"NCD for current class not configured.";
    case 3: return u"Vehicle capacity for current class not configured.";
    case 4: return u"Vehicle age for current class not configured.";
    case 5: return u"Sum insured for current class not configured.";
    case 6: return u"Delicned risk.";
    case 7: return u"Driver rate for current class not configured.";
    case 99: return kUnknownError;
    // Any other status has no message, so the refusal is not shown.
    default: return BStr();
  }
}

bool CalculateRatedPremium(ProposalComponent& cx, dom::Window& frame) {
  ProposalState& s = cx.State;
  try {
    if (!CheckCalculationInputs(cx, frame) || !CheckSumsInsured(cx, frame)) return false;
    BStr input = CallInput(BuildRatedInput(cx));
    BStr answer;
    s.LastRatedStatus = kCallUnderWay;
    std::int32_t status = ui_::CallClientProxy(u"Cavrel.Premium.Compute", input, answer);
    // The print button is disabled after every rated call. It is enabled again below only for an
    // accepted answer and a user who is not a viewer.
    toolkit::modUIFSDK::DisableCmdButton(frame, u"cmdMPPrintCN");
    // Status 0 and status 8 are accepted. Status 8 also shows catalogue message 1210038 before the
    // answer is applied.
    bool accepted = status == 0 || status == 8;
    if (!accepted) {
      BStr message = RatedDeclineMessage(status);
      // A refused status is stored at once and shown with its message, if it has one.
      s.LastRatedStatus = status;
      if (!message.empty())
        ui::MessageBox(ui::GetActiveWindow(), message, kDeclineTitle, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    } else {
      if (status == 8) {
        auto catalogue = CreateAs<client::IMessage>(client::CLSID_Message);
        if (!catalogue) RaiseError(429);
        std::int32_t pressed = 0;
        catalogue->MessageBox(1210038, u"Calculate Premium", u"", u"", u"", u"", u"", pressed);
      }
      // Agent types "H" and "M" and a read-only indicator of "1" all count as viewers.
      bool viewer = s.SessionAgentType == u"H" || s.SessionAgentType == u"M" || s.ReadOnlyInd == u"1";
      if (!viewer) toolkit::modUIFSDK::EnableCmdButton(frame, u"cmdMPPrintCN");
      ApplyRatedPremiumResult(cx, frame, answer);
      // Applied in full: an answer that could not be applied leaves the status under way.
      s.LastRatedStatus = status;
      KeepRatingInput(cx, true);
    }
    // As with the tariff, the rated recalculation mark is cleared whether or not the answer was
    // accepted.
    s.RatedRecalcNeeded = false;
    ClearRecalculation(cx);
    return accepted;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

void ShowTariffDeclineMessage(ProposalComponent& cx, dom::Window& frame) {
  std::int32_t status = cx.State.LastTariffStatus;
  // Statuses 0 to 2 were accepted and show nothing.
  if (status >= 0 && status <= 2) return;
  if (status >= 3 && status <= 6) {
    // Statuses 3 and 5 concern the base premium, and 4 and 6 the trailer's. Statuses 5 and 6 add
    // the extended-coverage phrase, and each of these sends the user to the vehicle tab.
    BStr message = status == 3 || status == 5 ? u"Unable to get the base premium for the specified capacity"
                                              : u"Unable to get the trailer base premium for the specified capacity";
    if (status >= 5) message += u" for calculation of extended coverage";
    ui::MessageBox(ui::GetActiveWindow(), message, kDeclineTitle, ui::MB_OK | ui::MB_ICONSTOP);
    toolkit::modUIFSDK::TabFocus(frame, kTabVehicle);
    return;
  }
  // Any other status, the under-way mark included, shows the unknown-error message.
  ui::MessageBox(ui::GetActiveWindow(), kUnknownError, kDeclineTitle, ui::MB_OK | ui::MB_ICONINFORMATION);
}

}  // namespace pelmar::proposal::premium_calc
