// The premium tabs' members: the tariff page (sums insured, tariff premium, loadings, NCD, taxes,
// excess, charges), the rated page (basic premium and rating factors) and the other-premium page,
// with the extended covers of the ExtCover grid and the cover rules of the tariff save.
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/entry/tab_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/editable_grid.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

namespace {

using page::El;
using page::SetValue;
using page::Value;

using Member = BStr CoverNoteRecord::*;

struct Shown {
  const char16_t* id;
  Member member;
  int decimals;  // -1: as kept
};

// The loadings of the tariff page: percentages whole, amounts with two decimals.
constexpr Shown kLoadings[] = {
    {u"txtLoadVehAgePercentage", &CoverNoteRecord::LoadVehAgePercentage, 0},
    {u"txtLoadVehAgeAmount", &CoverNoteRecord::LoadVehAgeAmount, 2},
    {u"txtLoadInsAgePercentage", &CoverNoteRecord::LoadInsAgePercentage, 0},
    {u"txtLoadInsAgeAmount", &CoverNoteRecord::LoadInsAgeAmount, 2},
    {u"txtLoadClmExpPercentage", &CoverNoteRecord::LoadClmExpPercentage, 0},
    {u"txtLoadClmExpAmount", &CoverNoteRecord::LoadClmExpAmount, 2},
    {u"txtLoadHiPerfPercentage", &CoverNoteRecord::LoadHiPerfPercentage, 0},
    {u"txtLoadHiPerfAmount", &CoverNoteRecord::LoadHiPerfAmount, 2},
    {u"txtLoadOthPct", &CoverNoteRecord::LoadOthPct, 0},
    {u"txtLoadOthAmt", &CoverNoteRecord::LoadOthAmt, 2},
};

// The rating factors of the rated page, kept and shown as typed.
constexpr Shown kRatingFactors[] = {
    {u"txtRMTUseRate", &CoverNoteRecord::RMTUseRate, -1},
    {u"txtRMTStateRate", &CoverNoteRecord::RMTStateRate, -1},
    {u"txtRMTDriverRate", &CoverNoteRecord::RMTDriverRate, -1},
    {u"txtRMTGenderRate", &CoverNoteRecord::RMTGenderRate, -1},
    {u"txtRMTNCDYearRate", &CoverNoteRecord::RMTNCDYearRate, -1},
    {u"txtRMTVehicleMakeRate", &CoverNoteRecord::RMTVehicleMakeRate, -1},
    {u"txtRMTCapacityRate", &CoverNoteRecord::RMTCapacityRate, -1},
    {u"txtRMTVehicleAgeRate", &CoverNoteRecord::RMTVehicleAgeRate, -1},
    {u"txtRMTSumInsuredRate", &CoverNoteRecord::RMTSumInsuredRate, -1},
    {u"txtRMTRate", &CoverNoteRecord::RMTRate, -1},
};

// The GST of the premium pages: boxes for the percentages, label texts for the amounts.
struct GstPair {
  const char16_t* percentageBox;
  Member percentage;
  const char16_t* amountLabel;
  Member amount;
};
constexpr GstPair kGst[] = {
    {u"txtGSTGrossPremiumPercentage", &CoverNoteRecord::GSTGrossPremiumPercentage, u"lblGSTGrossPremiumAmount",
     &CoverNoteRecord::GSTGrossPremiumAmount},
    {u"txtGSTTransferFeePercentage", &CoverNoteRecord::GSTTransferFeePercentage, u"lblGSTTransferFeeAmount",
     &CoverNoteRecord::GSTTransferFeeAmount},
    {u"txtGSTOthChargePercentage", &CoverNoteRecord::GSTOthChargePercentage, u"lblGSTOthChargeAmount",
     &CoverNoteRecord::GSTOthChargeAmount},
};

// An amount the entry does not hold yet (a setting the installation left empty, a field the
// document read left out) is shown empty; the premium page still loads.
BStr ShownOrEmpty(const BStr& amount, int decimals) {
  return vb::Trim(amount).empty() ? BStr() : toolkit::grids::AmountText(amount, decimals);
}

void ShowValues(const dom::DocumentPtr& p, const CoverNoteRecord& r, const Shown* first, const Shown* last) {
  for (const Shown* f = first; f != last; ++f)
    SetValue(p, f->id, f->decimals < 0 ? r.*f->member : ShownOrEmpty(r.*f->member, f->decimals));
}

void ShowText(const dom::DocumentPtr& p, BStrView id, const BStr& amount, int decimals) {
  El(p, id)->SetInnerText(ShownOrEmpty(amount, decimals));
}

BStr Text(const dom::DocumentPtr& p, BStrView id) { return El(p, id)->InnerText(); }

bool OneOf(const BStr& value, std::initializer_list<const char16_t*> items) {
  for (const char16_t* item : items)
    if (value == item) return true;
  return false;
}

// A cover code among the chosen covers; an empty code names no cover.
bool Chosen(const CoverNoteRecord& r, const BStr& code) {
  if (code.empty()) return false;
  for (const BStr& c : r.ExtCodes)
    if (c == code) return true;
  return false;
}

void ShowGst(const dom::DocumentPtr& p, CoverNoteRecord& r, std::size_t pairs) {
  for (std::size_t i = 0; i < pairs; ++i)
    for (Member m : {kGst[i].percentage, kGst[i].amount})
      if ((r.*m).empty()) r.*m = u"0";
  for (std::size_t i = 0; i < pairs; ++i) {
    SetValue(p, kGst[i].percentageBox, ShownOrEmpty(r.*kGst[i].percentage, 2));
    ShowText(p, kGst[i].amountLabel, r.*kGst[i].amount, 2);
  }
}

// The start of both premium restores: the NCD levels of the class, the sums insured and the
// tariff premium shown.
void ShowLevelsAndSumsInsured(CoverNoteEntryState& s, const dom::DocumentPtr& p, const BStr& tariffPremium) {
  auto levels = El(p, u"cboNCDYear");
  toolkit::modStdUI::FillSelectOptions(levels, s.NCDTable, 0, 1, true, Variant(), false);
  SetValue(p, u"txtVehicleSumInsured", ShownOrEmpty(s.Record.VehicleSumInsured, 0));
  SetValue(p, u"txtTrailerSumInsured", ShownOrEmpty(s.Record.TrailerSumInsured, 0));
  SetValue(p, u"txtTariffPremium", ShownOrEmpty(tariffPremium, 2));
}

void SaveSumsInsured(CoverNoteRecord& r, const dom::DocumentPtr& p) {
  r.VehicleSumInsured = Value(p, u"txtVehicleSumInsured");
  r.TrailerSumInsured = Value(p, u"txtTrailerSumInsured");
  r.TotalSumInsured = toolkit::modPrintFunc::SumAmounts(r.VehicleSumInsured, r.TrailerSumInsured);
}

// The chosen covers of the grid; none leaves one empty element and the recalculation flag as it was,
// unless the grid's covers changed since the last calculation.
void CaptureExtendedCovers(CoverNoteEntryState& s, bool& recalculate) {
  CoverNoteRecord& r = s.Record;
  toolkit::grids::ExtCover& grid = tabs::GridOf(s.ExtCoverGrid);
  std::int32_t k = grid.GetNoOfExtCover();
  if (k < 1) {
    tabs::OneEmptyElement(r.ExtCodes, r.ExtMethods, r.ExtPercentages, r.ExtPremiums, r.ExtMinPremiums,
                          r.ExtSumInsureds, s.UserInExtPrms);
    // The last cover removed from the grid is a premium factor changed like any other.
    if (grid.NeedRecalculate()) recalculate = true;
    return;
  }
  tabs::Redim(static_cast<std::size_t>(k), r.ExtCodes, r.ExtMethods, r.ExtPercentages, r.ExtPremiums,
              r.ExtMinPremiums, r.ExtSumInsureds, s.UserInExtPrms);
  grid.GetExtCover(r.ExtCodes, r.ExtMethods, r.ExtPercentages, r.ExtPremiums, r.ExtMinPremiums, r.ExtSumInsureds,
                   s.UserInExtPrms, recalculate);
  // The grid gives its flags by row: the seven lists keep one length, one element per cover.
  s.UserInExtPrms.resize(static_cast<std::size_t>(k), false);
}

void ExtendedCoverMessage(BStrView text) {
  ui::MessageBox(ui::GetActiveWindow(), text, u"Extended Cover", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// A cover the rules forbid leaves the record and the grid with its message.
void RemoveForbiddenCover(CoverNoteComponent& cx, const BStr& code, BStrView message) {
  ExtendedCoverMessage(message);
  DeleteExtendedCover(cx, code);
  RebuildExtendedCoverGrid(cx);
}

BStr GrossPremiumShown(const CoverNoteRecord& r, bool ofTransaction) {
  return ShownOrEmpty(ofTransaction ? r.TransactionGrossPremium : r.GrossPremium, 2);
}

}  // namespace

BStr PayModeShown(const dom::DocumentPtr& p, const BStr& held) {
  BStr shown = Value(p, u"cboPaymode");
  return shown.empty() && held == u"W" ? held : shown;
}

BStr AmountShown(const BStr& amount, int decimals) { return toolkit::grids::AmountText(amount, decimals); }

void SavePremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;

  // 1, 2: sums insured, tariff premium and loadings.
  SaveSumsInsured(r, p);
  r.TariffPremium = Value(p, u"txtTariffPremium");
  for (const Shown& f : kLoadings) r.*f.member = Value(p, f.id);
  r.LoadPercentage = Value(p, u"txtLoadPercentage");
  r.LoadAmount = Value(p, u"txtLoadAmount");

  // 3, 4: the NCD level; a new business, business or fleet entry with an NCD had a previous insurer.
  if (Value(p, u"cboNCDYear").empty()) {
    r.NCDPercentText = r.NCDYear = u"0";
  } else {
    r.NCDPercentText = page::SelectedText(p, u"cboNCDYear");
    r.NCDYear = Value(p, u"cboNCDYear");
  }
  if (!r.ExInsurerYes)
    r.ExInsurerYes = OneOf(r.TransactionType, {u"B", u"N", u"F"}) && vb::CDbl(Variant(r.NCDPercentText)) != 0;

  // 5, 6: taxes, fees, totals and the excess.
  r.NCDAmount = Value(p, u"txtNCDAmount");
  r.ServiceTaxPercentage = Value(p, u"txtServiceTaxPercentage");
  r.ServiceTaxAmount = Text(p, u"lblServiceTaxAmount");
  r.TransferFee = Value(p, u"txtTransferFee");
  r.StampDuty = Value(p, u"txtStampDuty");
  r.TotalPremium = Text(p, u"lblTotalPremium");
  r.OTCAmount = Text(p, u"lblOTCAmount");
  r.ExcessAmount1 = Value(p, u"txtExcessAmount1");
  if (vb::CDbl(Variant(r.ExcessAmount1)) > 0) {
    r.ExcessCode = r.ClassGroup == u"MOTORCYCLE" ? u"MC" : u"DC";
    r.ExcApp = page::Checked(p, u"chkExcApp") ? u"1" : u"0";
  } else {
    r.ExcessCode.clear();
    r.ExcApp = u"0";
  }

  // 7 to 10: extended covers, gross premium, payment and the two boxes.
  r.TotalExtSumIns = Value(p, u"txtTotalExtSumIns");
  r.TotalExtPrem = Value(p, u"txtTotalExtPrem");
  (OneOf(r.TransactionType, {u"T", u"E", u"D"}) ? r.TransactionGrossPremium : r.GrossPremium) =
      Text(p, u"lblGrossPremium");
  CaptureExtendedCovers(s, s.ExtCoverFactorsChanged);
  r.Paymode = PayModeShown(p, r.Paymode);
  r.PayReference = Value(p, u"txtPayReference");
  r.Region = Value(p, u"cboRegion");
  r.OtherCharges = Value(p, u"txtOtherCharges");
  r.ShortCal = page::Checked(p, u"chkShortCal") ? u"S" : u"P";
  r.TrailerNP = page::Checked(p, u"chkTrailerNP") ? u"1" : u"0";

  // 11 to 14: the cover rules of the tariff page.
  CheckNamedDriverCovers(cx);
  BStr overturning = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1071);
  BStr workingRisk = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1072);
  if (Chosen(r, overturning) && Chosen(r, workingRisk))
    RemoveForbiddenCover(cx, workingRisk,
                         u"Third Party Working Risk is already auto provided cover if \r\n"
                         u"insured for Overturning cover!");
  if (r.ClassGroup == u"MOTORCYCLE") EnsureAllRidersCover(cx, true);
  BStr ncdRelief = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1069);
  if (OneOf(r.TransactionType, {u"S", u"T", u"M", u"I"}) && Chosen(r, ncdRelief))
    RemoveForbiddenCover(cx, ncdRelief,
                         u"NCD Relief extended coverage is not allowed for \r\n"
                         u"Transfer/Road Tax Purposes/Master Fleet (RoadTax)/Master Fleet (Inclusion).");
}

void SaveRatedPremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;

  SaveSumsInsured(r, p);
  r.TariffPremium = Value(p, u"txtTariffPremium");
  r.NCDPercentText = page::SelectedText(p, u"cboNCDYear");
  r.NCDYear = Value(p, u"cboNCDYear");
  r.ServiceTaxPercentage = Value(p, u"txtServiceTaxPercentage");
  r.ServiceTaxAmount = Text(p, u"lblServiceTaxAmount");
  r.TransferFee = Text(p, u"lblTransferFee");
  r.StampDuty = Value(p, u"txtStampDuty");
  r.TotalPremium = Text(p, u"lblTotalPremium");
  r.OTCAmount = Text(p, u"lblOTCAmount");
  r.ExcessAmount1 = Value(p, u"txtExcessAmount1");
  r.TotalExtSumIns = Value(p, u"txtTotalExtSumIns");
  r.TotalExtPrem = Value(p, u"txtTotalExtPrem");
  r.BasicPremium = Value(p, u"txtBasicPremium");
  (OneOf(r.TransactionType, {u"T", u"E"}) ? r.TransactionGrossPremium : r.GrossPremium) = Text(p, u"lblGrossPremium");
  for (const Shown& f : kRatingFactors) r.*f.member = Value(p, f.id);
  CaptureExtendedCovers(s, s.RatedExtCoverChanged);
  r.Paymode = PayModeShown(p, r.Paymode);
  r.PayReference = Value(p, u"txtPayReference");
  r.Region = Value(p, u"cboRegion");
  r.ShortCal = page::Checked(p, u"chkShortCal") ? u"S" : u"P";
}

void SaveOtherPremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteRecord& r = cx.Entry().Record;
  r.GrossPremium = Value(p, u"txtGrossPremium");
  r.ServiceTaxPercentage = Value(p, u"txtServiceTaxPercentage");
  r.ServiceTaxAmount = Value(p, u"txtServiceTaxAmount");
  r.TotalPremium = Value(p, u"txtTotalPremium");
  r.Remark = Value(p, u"txtRemark");
  r.Paymode = PayModeShown(p, r.Paymode);
  r.PayReference = Value(p, u"txtPayReference");
}

void RestorePremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;

  // 1 to 3: NCD levels, sums insured, tariff premium (none shown for an endorsement), all riders.
  ShowLevelsAndSumsInsured(s, p, r.TransactionType == u"D" ? BStr(u"0") : r.TariffPremium);
  double loading = 0;
  bool extraLoading = vb::TryParseNumber(vb::Trim(r.ExtraLoading), loading) && loading > 0;
  El(p, u"lblAllRider")->SetInnerHTML(extraLoading ? u"Extra Loading" : u"All Rider Premium");
  SetValue(p, u"txtAllRiderPremium", ShownOrEmpty(extraLoading ? r.ExtraLoading : r.AllRiderPremium, 2));

  // 4 to 6: loadings, NCD, region and the excess.
  ShowValues(p, r, std::begin(kLoadings), std::end(kLoadings));
  SetValue(p, u"txtLoadMaxPct", ShownOrEmpty(r.LoadMaxPct, 0));
  SetValue(p, u"txtLoadPercentage", ShownOrEmpty(r.LoadPercentage, 0));
  SetValue(p, u"txtLoadAmount", ShownOrEmpty(r.LoadAmount, 2));
  SetValue(p, u"cboNCDYear", r.NCDYear);
  SetValue(p, u"cboRegion", r.Region);
  SetValue(p, u"txtNCDAmount", ShownOrEmpty(r.NCDAmount, 2));
  SetValue(p, u"txtExcessAmount1", ShownOrEmpty(r.ExcessAmount1, 0));
  BStr excess = ShownOrEmpty(r.ExcessAmount1, 0);
  if (!excess.empty() && excess != u"0") {
    El(p, u"rowExcApp")->SetStyle(u"display", u"");
    if (r.ExcApp == u"1") page::SetChecked(p, u"chkExcApp", true);
  } else {
    page::SetChecked(p, u"chkExcApp", false);
    El(p, u"rowExcApp")->SetStyle(u"display", u"none");
  }

  // 7: totals, taxes, fees and payment.
  SetValue(p, u"txtTotalExtSumIns", ShownOrEmpty(r.TotalExtSumIns, 0));
  SetValue(p, u"txtTotalExtPrem", ShownOrEmpty(r.TotalExtPrem, 2));
  SetValue(p, u"txtServiceTaxPercentage", ShownOrEmpty(r.ServiceTaxPercentage, 2));
  ShowText(p, u"lblServiceTaxAmount", r.ServiceTaxAmount, 2);
  SetValue(p, u"txtTransferFee", ShownOrEmpty(r.TransferFee, 2));
  SetValue(p, u"txtStampDuty", ShownOrEmpty(r.StampDuty, 2));
  ShowText(p, u"lblTotalPremium", r.TotalPremium, 2);
  ShowText(p, u"lblOTCAmount", r.OTCAmount, 2);
  SetValue(p, u"cboPaymode", r.Paymode);
  SetValue(p, u"txtPayReference", r.PayReference);
  SetValue(p, u"cboRegion", r.Region);
  SetValue(p, u"txtOtherCharges", ShownOrEmpty(r.OtherCharges, 2));

  // 8: the short period (locked when the document read for an extension forces it), the trailer.
  auto shortPeriod = El(p, u"chkShortCal");
  shortPeriod->SetChecked(r.ShortCal == u"S");
  if (s.ShortPeriodForced) shortPeriod->SetChecked(true);
  shortPeriod->SetDisabled(s.ShortPeriodForced);
  page::SetChecked(p, u"chkTrailerNP", r.TrailerNP == u"1");

  // 9 to 11: gross premium, GST and the extended covers.
  El(p, u"lblGrossPremium")->SetInnerText(GrossPremiumShown(r, OneOf(r.TransactionType, {u"T", u"E", u"D"})));
  ShowGst(p, r, 3);
  if (s.ExtCoverGrid) RebuildExtendedCoverGrid(cx);
  page::SetVisibility(p, u"lnkExtDelete", false);
}

void RestoreRatedPremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;

  ShowLevelsAndSumsInsured(s, p, r.TariffPremium);
  SetValue(p, u"cboNCDYear", r.NCDYear);
  SetValue(p, u"txtTotalExtSumIns", ShownOrEmpty(r.TotalExtSumIns, 0));
  SetValue(p, u"txtTotalExtPrem", ShownOrEmpty(r.TotalExtPrem, 2));
  SetValue(p, u"txtBasicPremium", ShownOrEmpty(r.BasicPremium, 2));
  SetValue(p, u"txtExcessAmount1", ShownOrEmpty(r.ExcessAmount1, 0));
  ShowValues(p, r, std::begin(kRatingFactors), std::end(kRatingFactors));
  SetValue(p, u"cboRegion", r.Region);
  page::SetChecked(p, u"chkShortCal", r.ShortCal == u"S");
  El(p, u"lblGrossPremium")->SetInnerText(GrossPremiumShown(r, OneOf(r.TransactionType, {u"T", u"E"})));
  SetValue(p, u"txtServiceTaxPercentage", ShownOrEmpty(r.ServiceTaxPercentage, 2));
  ShowText(p, u"lblServiceTaxAmount", r.ServiceTaxAmount, 2);
  ShowText(p, u"lblTransferFee", r.TransferFee, 2);
  SetValue(p, u"txtStampDuty", ShownOrEmpty(r.StampDuty, 2));
  ShowText(p, u"lblTotalPremium", r.TotalPremium, 2);
  ShowText(p, u"lblOTCAmount", r.OTCAmount, 2);
  SetValue(p, u"cboPaymode", r.Paymode);
  SetValue(p, u"txtPayReference", r.PayReference);
  ShowGst(p, r, 2);
  if (s.ExtCoverGrid) RebuildExtendedCoverGrid(cx);
  page::SetVisibility(p, u"lnkExtDelete", false);
}

void RestoreOtherPremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteRecord& r = cx.Entry().Record;
  SetValue(p, u"txtGrossPremium", ShownOrEmpty(r.GrossPremium, 2));
  SetValue(p, u"txtServiceTaxPercentage", r.ServiceTaxPercentage);
  SetValue(p, u"txtServiceTaxAmount", ShownOrEmpty(r.ServiceTaxAmount, 2));
  SetValue(p, u"txtTotalPremium", ShownOrEmpty(r.TotalPremium, 2));
  SetValue(p, u"txtRemark", r.Remark);
  SetValue(p, u"cboPaymode", r.Paymode);
  SetValue(p, u"txtPayReference", r.PayReference);
}

}  // namespace pelmar::covernote::modCoverNote
