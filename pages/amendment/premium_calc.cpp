// The amendment's tariff and rated calculations: the checks, the server calls and the figures of
// their replies.
#include "pages/amendment/premium_calc.h"

#include "client/uiutility/validation.h"
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/amendment/premium_records.h"
#include "pages/entry/entry_procedures.h"
#include "pages/entry/tab_ids.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::amendment::premium {

using covernote::kTabOtherPremium;
using covernote::kTabPremium;
using covernote::kTabRatedPremium;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::Split;
using toolkit::modStdUI::CallClientProxy;

namespace {

constexpr char16_t kDeclineTitle[] = u"Decline Generation";
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";

void Box(const BStr& text, const BStr& title, std::uint32_t icon) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | icon);
}
void ReferredRisk() { Box(u"This is a referred risk!", u"Referred Risk", ui::MB_ICONSTOP); }

// Field n of a split reply; a missing field raises 9, as indexing the split reply did.
const BStr& At(const std::vector<BStr>& fields, std::size_t n) {
  if (n >= fields.size()) RaiseError(9);
  return fields[n];
}

// Two decimals with the grouping; a text that is no number (also "") raises 13.
BStr Money(const BStr& text) { return vb::FormatNumber(Variant(vb::CCur(Variant(text))), 2); }

// The extended covers' premiums of a reply: every non-empty item to the cover at its position.
void ApplyExtPremiums(CoverNoteAmendmentRecord& r, const BStr& list) {
  std::vector<BStr> items = Split(list, ItemSeparator());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].empty()) continue;
    if (i >= r.ExtendedCovers.ExtPremium.size()) RaiseError(9);
    r.ExtendedCovers.ExtPremium[i] = Money(items[i]);
  }
}

void TotalExtSumInsured(CoverNoteAmendmentRecord& r) {
  Currency total;
  for (const BStr& sum : r.ExtendedCovers.ExtSumInsured)
    if (!sum.empty()) total = total + vb::CCur(Variant(sum));
  r.TotalExtSumIns = vb::FormatNumber(Variant(total), 2);
}

void ExcessCodeFromAmount(CoverNoteAmendmentRecord& r) {
  if (vb::CDbl(Variant(r.ExcessAmount1)) <= 0)
    r.ExcessCode = BStr();
  else
    r.ExcessCode = r.ClassType == u"MOTORCYCLE" ? u"MC" : u"DC";
}

void Refresh(AmendmentComponent& cx, const CalcPages& pages, bool otherPremiumTab) {
  const BStr& tab = cx.State.CurrentPage;
  if (tab == kTabRatedPremium || tab == kTabPremium || (otherPremiumTab && tab == kTabOtherPremium))
    modCNAmendAdm::RestorePageState(cx, tab, pages.tab);
}

void ResetExtCoverGrid(AmendmentComponent& cx) {
  if (cx.ExtCoverGrid) cx.ExtCoverGrid->Reset();
}

BStr Params(std::initializer_list<BStr> parts) {
  BStr out;
  bool first = true;
  for (const BStr& p : parts) {
    if (!first) out += ParamSeparator();
    out += p;
    first = false;
  }
  return out;
}

bool IsOneOf(const BStr& value, std::initializer_list<const char16_t*> values) {
  for (const char16_t* v : values)
    if (value == v) return true;
  return false;
}

// The messages of the rated calculation's statuses 1 to 7.
const char16_t* const kRatedDeclines[] = {
    u"Base premium for current class not configured.",     u"NCD for current class not configured.",
    u"Vehicle capacity for current class not configured.", u"Vehicle age for current class not configured.",
    u"Sum insured for current class not configured.",      u"Delicned risk.",
    u"Driver rate for current class not configured.",
};

// The two parts of a ComputeV10Ex or ComputeEx reply.
std::pair<BStr, BStr> TwoParts(const BStr& reply) {
  std::vector<BStr> parts = Split(reply, ParamSeparator());
  return {At(parts, 0), At(parts, 1)};
}

// What the user does not set, left out of the comparison of the inputs: the vehicle's age (counted
// to the server's year from the year made, which is compared), the years counted in the original
// record from the note as read (its licence, its first driver's licence, its vehicle's age) and an
// extension's or transfer's rating start date. The years of driving of the entry and of its first
// named driver are compared: they follow the licence dates the user types, and change without the
// user only on 1 January, when rating again is right. Positions: parameter (0 the operation's
// name), field.
const covernote::premium_calc::KeptRatingInput::LeftOut& LeftOut() {
  constexpr std::size_t kAll = covernote::premium_calc::KeptRatingInput::kWhole;
  static const covernote::premium_calc::KeptRatingInput::LeftOut leftOut = {
      {u"Cavrel.Premium.ComputeV10", {{1, 50}}},
      {u"Cavrel.Premium.ComputeV10Ex", {{1, 52}, {1, 55}, {1, 56}, {3, kAll}}},
      {u"Cavrel.Premium.Compute", {{1, 43}}},
      {u"Cavrel.Premium.ComputeEx", {{2, 43}, {3, kAll}}},
  };
  return leftOut;
}

// The tariff calculation's road by transaction type: none ("O" and any type it has no call for),
// ComputeV10 or ComputeV10Ex.
enum class TariffRoad { None, Plain, Ex };
TariffRoad TariffRoadOf(const BStr& type) {
  if (IsOneOf(type, {u"N", u"B", u"R", u"P", u"I", u"M", u"S", u"F"})) return TariffRoad::Plain;
  if (IsOneOf(type, {u"E", u"T", u"D"})) return TariffRoad::Ex;
  return TariffRoad::None;
}

}  // namespace

namespace {

// The input of the calculation the values held ask for, "none" when they ask for none.
BStr InputSent(AmendmentComponent& cx, bool rated) {
  AmendmentEntryState& s = cx.State;
  const BStr type = s.Record.TransactionType;
  if (rated) {
    BStr record = BuildRatedInput(cx);
    if (type != u"T" && type != u"E") return Params({u"Cavrel.Premium.Compute", record, u"0"});
    BStr original = BuildRatedOriginalInput(cx);
    BStr start = covernote::premium_calc::GetRatingStartDate(cx);
    return Params({u"Cavrel.Premium.ComputeEx", original, record, start, RatedChangeCode(s)});
  }
  switch (TariffRoadOf(type)) {
    case TariffRoad::Plain:
      s.KeepLoading = s.KeepExcess = true;
      return Params({u"Cavrel.Premium.ComputeV10", BuildTariffInput(cx), u"0"});
    case TariffRoad::Ex: {
      BStr change = TariffChangeCode(s);
      s.KeepLoading = true;
      BStr entry = BuildTariffExInput(cx);
      BStr original = BuildTariffOriginalInput(cx);
      BStr start = covernote::premium_calc::GetRatingStartDate(cx);
      return Params({u"Cavrel.Premium.ComputeV10Ex", original, entry, start, change});
    }
    case TariffRoad::None:
      break;
  }
  return u"none";
}

}  // namespace

BStr RatingInputOf(AmendmentComponent& cx, bool rated) {
  AmendmentEntryState& s = cx.State;
  const covernote::premium_calc::RestoredFlags restore(s.KeepLoading, s.KeepExcess);
  // The stamp duty is sent typed, else the default; the tariff premium typed, else "-1"; the basic
  // premium is taken back from the rated answer.
  const auto& r = s.Record;
  return covernote::premium_calc::WithFiguresHeld(InputSent(cx, rated), {r.StampDuty, r.TariffPremium, r.BasicPremium});
}

void KeepRatingInput(AmendmentComponent& cx, bool rated) {
  AmendmentEntryState& s = cx.State;
  s.RatingInput = covernote::premium_calc::KeptRatingInput(LeftOut());
  s.RatingInput.KeepBuilt([&cx, rated] { return RatingInputOf(cx, rated); });
}

bool RatingInputChanged(AmendmentComponent& cx, bool rated) {
  return cx.State.RatingInput.WantsCalculation([&cx, rated] { return RatingInputOf(cx, rated); });
}

void ShowIncompleteTab(AmendmentComponent&, dom::Window& window, std::int16_t tab) {
  if (tab != 0 && tab != 1) return;
  modCNAmendAdm::ShowMessage(1210009, tab == 0 ? u"[Cover]" : u"[Vehicle]", u"Incomplete Data");
  toolkit::modUIFSDK::TabFocus(window, tab == 0 ? covernote::kTabCover : covernote::kTabVehicle);
}

bool CheckVehicleRatingFields(AmendmentComponent& cx, const CalcPages& pages) {
  const CoverNoteAmendmentRecord& r = cx.State.Record;
  bool complete = !vb::Trim(r.Capacity).empty() && !r.VehicleUOMCode.empty() && !r.SeatingCapacity.empty() &&
                  (IsNumberExempt(cx.State, r) || !vb::Trim(r.YearMade).empty());
  if (!complete) ShowIncompleteTab(cx, pages.window, 1);
  return complete;
}

bool CheckSumsInsured(AmendmentComponent& cx, const CalcPages& pages) {
  AmendmentEntryState& s = cx.State;
  const CoverNoteAmendmentRecord& r = s.Record;
  auto check = [&](const BStr& sum) {
    BStr message;
    HRESULT hr = cx.SharedValidation().CheckSumInsured(
        vb::CCur(Variant(vb::Trim(sum))), static_cast<uiutility::MotorUIValidCoverConstants>(r.ScopeOfCover),
        r.ClassCode, message);
    if (Failed(hr)) ThrowHr(hr);
    return message;
  };

  BStr target = u"txtVehicleSumInsured";
  BStr command = u"FocusVehicleSumInsured";
  BStr message = check(r.VehicleSumInsured);
  if (message.empty()) {
    if (r.MotorCoverCode == toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1001) || r.TrailerNumber.empty() ||
        toolkit::modStdUI::IsTrailerClass(cx.Toolkit(), r.ClassCode))
      return true;
    message = check(r.TrailerSumInsured);
    if (message.empty()) return true;
    target = u"txtTrailerSumInsured";
    command = u"FocusTrailerSumInsured";
  }

  if (s.CurrentPage != kTabPremium && s.CurrentPage != kTabRatedPremium) {
    s.PendingPageCommand = s.PremiumTab + u";" + command + u";" + message;
    toolkit::modUIFSDK::TabFocus(pages.window, s.PremiumTab);
    return false;
  }
  Box(message, u"Invalid Data", ui::MB_ICONEXCLAMATION);
  auto field = covernote::page::El(pages.tab, target);
  field->SetValue(u"0.00");
  field->Select();
  field->Focus();
  return false;
}

Outcome CalculateTariffPremium(AmendmentComponent& cx, const CalcPages& pages) {
  AmendmentEntryState& s = cx.State;
  const BStr type = s.Record.TransactionType;
  if (type == u"O") return Outcome::Skipped;
  modCNAmendAdm::SavePageState(cx, s.CurrentPage, pages.tab);
  if (!CheckVehicleRatingFields(cx, pages)) return Outcome::Stopped;
  if (!CheckSumsInsured(cx, pages)) return Outcome::Stopped;

  s.DeclineCode = 99;
  using Road = TariffRoad;
  const Road road = TariffRoadOf(type);
  std::int32_t status = 0;
  BStr reply;
  if (road == Road::Plain) {
    s.KeepLoading = true;
    s.KeepExcess = true;
    BStr input = Params({BuildTariffInput(cx), u"0"});
    status = CallClientProxy(u"Cavrel.Premium.ComputeV10", input, reply);
  } else if (road == Road::Ex) {
    BStr change = TariffChangeCode(s);
    s.KeepLoading = true;
    BStr entry = BuildTariffExInput(cx);
    BStr original = BuildTariffOriginalInput(cx);
    BStr start = covernote::premium_calc::GetRatingStartDate(cx);
    status = CallClientProxy(u"Cavrel.Premium.ComputeV10Ex", Params({original, entry, start, change}), reply);
  }
  s.DeclineCode = status;

  bool applied = road == Road::None;
  if (road != Road::None && (status == 0 || status == 2)) {
    if (status == 2) ReferredRisk();
    if (road == Road::Plain) {
      ApplyTariffReply(cx, pages, reply);
    } else {
      auto [first, second] = TwoParts(reply);
      ApplyTariffExReply(cx, pages, first, second);
    }
    applied = true;
  }
  // Only a calculation applied makes the premium that of the values: after any other the save
  // still calculates, the grid's own mark of a changed cover included.
  if (applied) {
    s.TariffFactorsChanged = s.TariffRecalculate = false;
    ResetExtCoverGrid(cx);
    KeepRatingInput(cx, false);
    return Outcome::Applied;
  }
  return status == 1 ? Outcome::Dropped : Outcome::Refused;
}

Outcome CalculateRatedPremium(AmendmentComponent& cx, const CalcPages& pages) {
  AmendmentEntryState& s = cx.State;
  const BStr type = s.Record.TransactionType;
  if (type == u"O") return Outcome::Skipped;
  modCNAmendAdm::SavePageState(cx, s.CurrentPage, pages.tab);
  if (!CheckVehicleRatingFields(cx, pages)) return Outcome::Stopped;
  if (!CheckSumsInsured(cx, pages)) return Outcome::Stopped;

  BStr record = BuildRatedInput(cx);
  bool ex = type == u"T" || type == u"E";
  BStr reply;
  std::int32_t status = 0;
  if (!ex) {
    status = CallClientProxy(u"Cavrel.Premium.Compute", Params({record, u"0"}), reply);
  } else {
    BStr original = BuildRatedOriginalInput(cx);
    BStr start = covernote::premium_calc::GetRatingStartDate(cx);
    status = CallClientProxy(u"Cavrel.Premium.ComputeEx", Params({original, record, start, RatedChangeCode(s)}), reply);
  }

  bool apply = false, reported = true;
  if (status == 0) {
    apply = true;
  } else if (status >= 1 && status <= 7) {
    Box(kRatedDeclines[status - 1], kDeclineTitle, ui::MB_ICONEXCLAMATION);
  } else if (status == 8) {
    ReferredRisk();
    apply = true;
  } else if (status == 99) {
    Box(kUnknownError, kDeclineTitle, ui::MB_ICONEXCLAMATION);
  } else {
    reported = false;
  }
  if (apply) {
    if (!ex) {
      ApplyRatedReply(cx, pages, reply);
    } else {
      auto [first, second] = TwoParts(reply);
      ApplyRatedExReply(cx, pages, first, second);
    }
  }
  // A calculation that applied nothing leaves the factors changed, the grid's mark of a changed
  // cover included: the save calculates again rather than write the premium of other values.
  if (apply) {
    s.PremiumFactorsChanged = false;
    s.RatedRecalculate = false;
    ResetExtCoverGrid(cx);  // without a grid there is nothing to reset
    KeepRatingInput(cx, true);
    return Outcome::Applied;
  }
  return reported ? Outcome::Refused : Outcome::Dropped;
}

// ---- replies ----

void ApplyTariffReply(AmendmentComponent& cx, const CalcPages& pages, const BStr& reply) {
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  std::vector<BStr> v = Split(reply, FieldSeparator());
  auto at = [&](std::size_t n) { return Money(At(v, n)); };
  r.AdminField46 = at(0);
  r.AdminField47 = at(1);
  r.TariffPremium = at(2);
  r.LoadPercentage = at(3);
  r.LoadAmount = at(4);
  r.NCDAmount = at(5);
  r.BasicPremium = at(6);
  r.GrossPremium = at(7);
  r.AdminField59 = at(8);
  if (!s.KeepExcess) r.ExcessAmount1 = at(9);
  r.ServiceTaxPercentage = at(14);
  r.ServiceTaxAmount = at(15);
  r.StampDuty = at(16);
  r.TotalPremium = at(17);
  r.AllRiderPremium = at(21);
  const BStr& extPremiums = At(v, 22);
  r.TotalExtPrem = at(23);
  r.ExtraLoadingAmount = at(25);
  r.OTCAmount = at(26);
  BStr* loadings[] = {&r.LoadVehAgePercentage, &r.LoadVehAgeAmount, &r.LoadInsAgePercentage, &r.LoadInsAgeAmount,
                      &r.LoadClmExpPercentage, &r.LoadClmExpAmount, &r.LoadHiPerfPercentage, &r.LoadHiPerfAmount,
                      &r.LoadOthPct,           &r.LoadOthAmt,       &r.LoadMaxPct};
  for (std::size_t i = 0; i < std::size(loadings); ++i) *loadings[i] = at(27 + i);
  ExcessCodeFromAmount(r);
  ApplyExtPremiums(r, extPremiums);
  TotalExtSumInsured(r);
  Refresh(cx, pages, true);
  if (vb::CDbl(Variant(r.LoadAmount)) == -9999)
    Box(u"Generation of cover note is declined!", kDeclineTitle, ui::MB_ICONSTOP);
}

void ApplyTariffExReply(AmendmentComponent& cx, const CalcPages& pages, const BStr& first, const BStr& second) {
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  std::vector<BStr> a = Split(first, FieldSeparator());
  std::vector<BStr> b = Split(second, FieldSeparator());
  auto one = [&](std::size_t n) { return Money(At(a, n)); };
  auto two = [&](std::size_t n) { return Money(At(b, n)); };
  r.AdminField46 = one(1);
  r.AdminField47 = one(2);
  r.TariffPremium = one(3);
  r.LoadPercentage = one(4);
  r.LoadAmount = one(5);
  r.AllRiderPremium = one(6);
  r.NCDAmount = one(7);
  r.BasicPremium = one(8);
  const BStr& extPremiums = At(a, 9);
  r.TotalExtPrem = one(10);
  r.TotalSumInsured = one(11);
  r.GrossPremium = one(12);
  r.AdminField59 = one(13);
  if (!s.KeepExcess) r.ExcessAmount1 = one(22);
  r.ExtraLoadingAmount = one(23);
  r.AdminField87 = two(11);
  r.ExtensionGrossPremium = two(12);
  r.AdminField89 = two(13);
  r.ServiceTaxPercentage = two(17);
  r.ServiceTaxAmount = two(18);
  r.TransferFee = two(19);
  r.StampDuty = two(20);
  r.TotalPremium = two(21);
  r.OTCAmount = two(24);
  ExcessCodeFromAmount(r);
  ApplyExtPremiums(r, extPremiums);
  TotalExtSumInsured(r);
  Refresh(cx, pages, true);
}

namespace {

// Fields 1 to 20 (15: the extended covers' premiums) and 26 of a rated reply, as they come.
void ApplyRatedFirstPart(AmendmentEntryState& s, const std::vector<BStr>& v) {
  CoverNoteAmendmentRecord& r = s.Record;
  BStr* fields[] = {&r.AdminField46,     &r.AdminField47,      &r.TariffPremium,      &r.RMTUseRate,
                    &r.RMTStateRate,     &r.RMTDriverRate,     &r.RMTGenderRate,      &r.RMTNCDYearRate,
                    &r.RMTVehicleMakeRate, &r.RMTCapacityRate, &r.RMTVehicleAgeRate,  &r.RMTSumInsuredRate,
                    &r.RMTRate,          &r.BasicPremium};
  for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = At(v, 1 + i);
  ApplyExtPremiums(r, At(v, 15));
  r.TotalExtPrem = At(v, 16);
  r.TotalSumInsured = At(v, 17);
  r.GrossPremium = At(v, 18);
  r.AdminField70 = At(v, 19);
  r.AdminField71 = At(v, 20);
  covernote::premium_calc::ClearLoadings(r);
  // The answer carries no NCD amount: the one its figures imply, so that the note's printouts,
  // which sum the tariff premium and loading less the NCD, come to the premium after the NCD.
  r.NCDAmount = covernote::premium_calc::ImpliedNCDAmount(r.NCDPercentage, r.TariffPremium, r.LoadAmount,
                                                         r.BasicPremium);
  // The rated answer has no over-the-counter amount: what the note was read with, or an earlier
  // tariff calculation left, is not this premium's.
  r.OTCAmount = u"0.00";
}

}  // namespace

void ApplyRatedReply(AmendmentComponent& cx, const CalcPages& pages, const BStr& reply) {
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  std::vector<BStr> v = Split(reply, FieldSeparator());
  ApplyRatedFirstPart(s, v);
  r.ServiceTaxPercentage = At(v, 21);
  r.ServiceTaxAmount = At(v, 22);
  r.TransferFee = At(v, 23);
  r.StampDuty = At(v, 24);
  r.TotalPremium = At(v, 25);
  if (!s.KeepExcess) r.ExcessAmount1 = At(v, 26);
  TotalExtSumInsured(r);
  Refresh(cx, pages, false);
}

void ApplyRatedExReply(AmendmentComponent& cx, const CalcPages& pages, const BStr& first, const BStr& second) {
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  std::vector<BStr> a = Split(first, FieldSeparator());
  std::vector<BStr> b = Split(second, FieldSeparator());
  ApplyRatedFirstPart(s, a);
  if (!s.KeepExcess) r.ExcessAmount1 = At(a, 26);
  r.AdminField87 = At(b, 17);
  r.ExtensionGrossPremium = At(b, 18);
  r.ServiceTaxPercentage = At(b, 21);
  r.ServiceTaxAmount = At(b, 22);
  r.TransferFee = At(b, 23);
  r.StampDuty = At(b, 24);
  r.TotalPremium = At(b, 25);
  TotalExtSumInsured(r);
  Refresh(cx, pages, false);
}

}  // namespace pelmar::amendment::premium
