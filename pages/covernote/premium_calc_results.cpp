// The figures a premium calculation returns, stored into the entry state and shown on the premium
// tab that is loaded.
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/entry_procedures.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/premium_calc.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::premium_calc {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::Split;

namespace {

// The title of a box the page shows without one of its own: the component's name.
constexpr char16_t kDefaultTitle[] = u"PelmarCoverNote";

// Item n of a split result; a missing item raises 9, as indexing the split text did.
const BStr& Item(const std::vector<BStr>& items, std::size_t n) {
  // Items are numbered from zero, so n equal to the item count is already missing; the error stops
  // the caller partway, and any fields it stored before this item keep their new values.
  if (n >= items.size()) RaiseError(9);
  return items[n];
}

// The stored forms: two decimals with grouping, no decimals with grouping; "" stays "".
BStr Money(const BStr& text) { return text.empty() ? BStr() : vb::FormatNumber(Variant(text), 2); }
BStr Whole(const BStr& text) { return text.empty() ? BStr() : vb::FormatNumber(Variant(text), 0); }

// Empty or unparseable text counts as 0, so a blank excess or load amount takes the same branch as
// a zero one.
double Number(const BStr& text) {
  double value = 0;
  return vb::TryParseNumber(text, value) ? value : 0;
}

// Each non-empty part of a premium list (U+FFFD) goes to the cover at its position, two decimals.
void ApplyExtPremiums(CoverNoteRecord& r, const BStr& list) {
  // Empty parts are skipped, so those covers keep what they held. Example: three parts with the
  // middle one empty set covers 0 and 2 and leave cover 1 unchanged. A non-empty part beyond the
  // record's covers raises 9.
  std::vector<BStr> parts = Split(list, ItemSeparator());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    if (i >= r.ExtPremiums.size()) RaiseError(9);
    r.ExtPremiums[i] = vb::FormatNumber(Variant(parts[i]), 2);
  }
}

// Recomputed from the record's own sums insured rather than taken from a result. Blank sums are
// skipped, and with none at all the total is a formatted zero.
void TotalExtSumInsured(CoverNoteRecord& r) {
  Currency total;
  for (const auto& sum : r.ExtSumInsureds)
    if (!sum.empty()) total = total + vb::CCur(Variant(sum));
  r.TotalExtSumIns = vb::FormatNumber(Variant(total), 0);
}

// The tab is reloaded only when one of the premium tabs is the current page. The other-premium tab
// is reloaded only when withOtherTab is set; rated results pass false.
void RefreshPremiumTab(CoverNoteComponent& cx, const CalcPages& pages, bool withOtherTab) {
  const BStr& tab = cx.Entry().CurrentPage;
  if (tab == kTabRatedPremium || tab == kTabPremium || (withOtherTab && tab == kTabOtherPremium))
    modCoverNote::RestorePageState(cx, tab, pages.tab);
}

// Shows nothing when the flag item is empty, and the result's text follows the "Warning! " prefix.
void Warn(const BStr& flag, const BStr& text) {
  if (!flag.empty()) ui::MessageBox(ui::GetActiveWindow(), u"Warning! " + text, kDefaultTitle, ui::MB_OK);
}

}  // namespace

// Splits the result into items numbered from zero. A result too short for an item raises 9 at that
// item, after every earlier field has been written.
void ApplyTariffResult(CoverNoteComponent& cx, const CalcPages& pages, const BStr& result) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  std::vector<BStr> v = Split(result, FieldSeparator());
  auto at = [&](std::size_t n) -> const BStr& { return Item(v, n); };

  r.PremiumResultAmount1 = Money(at(0));
  r.PremiumResultAmount2 = Money(at(1));
  r.TariffPremium = Money(at(2));
  r.AllRiderPremium = Money(at(21));
  BStr* loadings[] = {&r.LoadVehAgePercentage, &r.LoadVehAgeAmount, &r.LoadInsAgePercentage, &r.LoadInsAgeAmount,
                      &r.LoadClmExpPercentage, &r.LoadClmExpAmount, &r.LoadHiPerfPercentage, &r.LoadHiPerfAmount,
                      &r.LoadOthPct,           &r.LoadOthAmt,       &r.LoadMaxPct};
  // Items 27 to 37 fill the eleven loading fields in the listed order, so item 27 goes to
  // LoadVehAgePercentage and item 37 to LoadMaxPct.
  for (std::size_t i = 0; i < std::size(loadings); ++i) *loadings[i] = Money(at(27 + i));

  const BStr& claims = at(38);
  // The claim count is compared as whole numbers and replaced only when they differ, so a text
  // like "02" against a stored "2" keeps the stored text.
  if (!claims.empty() && vb::CLng(Variant(claims)) != vb::CLng(Variant(r.NoOfClaims))) r.NoOfClaims = claims;
  // Any non-empty item 39 marks a decline risk; the box only warns and does not stop the storing
  // that follows.
  if (!at(39).empty())
    ui::MessageBox(ui::GetActiveWindow(), u"Warning! This is a decline risk.", u"Cover Note",
                   ui::MB_OK | ui::MB_ICONEXCLAMATION);

  r.LoadPercentage = Money(at(3));
  r.LoadAmount = Money(at(4));
  r.NCDAmount = Money(at(5));
  r.BasicPremium = Money(at(6));
  r.GrossPremium = Money(at(7));
  r.SummaryAmount = Money(at(8));
  r.ExtraLoading = Money(at(25));
  r.PremiumResultCode = at(40);
  BStr* gst[] = {&r.GSTGrossPremiumPercentage, &r.GSTGrossPremiumAmount, &r.GSTResultAmount1, &r.GSTResultAmount2,
                 &r.GSTTransferFeePercentage,  &r.GSTTransferFeeAmount,  &r.GSTOthChargePercentage,
                 &r.GSTOthChargeAmount};
  // Items 41 to 48 fill the eight GST fields in the listed order.
  for (std::size_t i = 0; i < std::size(gst); ++i) *gst[i] = Money(at(41 + i));
  // Item 50, the warning text, is read only when flag item 49 is non-empty.
  if (!at(49).empty()) Warn(at(49), at(50));

  r.ExcessAmount1 = Whole(at(9));
  // A positive excess picks "MC" for the MOTORCYCLE class group and "DC" for any other. Zero,
  // blank or unparseable clears the code and sets ExcApp to "0".
  if (Number(r.ExcessAmount1) > 0) {
    r.ExcessCode = r.ClassGroup == u"MOTORCYCLE" ? u"MC" : u"DC";
  } else {
    r.ExcessCode.clear();
    r.ExcApp = u"0";
  }

  r.ServiceTaxPercentage = Money(at(14));
  r.ServiceTaxAmount = Money(at(15));
  r.StampDuty = Money(at(16));
  r.TotalPremium = Money(at(17));
  r.TotalExtPrem = Money(at(23));
  r.OTCAmount = Money(at(26));
  // Item 22 holds the per-cover premiums; they are stored before the sum-insured total is rebuilt.
  ApplyExtPremiums(r, at(22));
  TotalExtSumInsured(r);

  if (r.EffectiveDate.empty()) {
    r.ShortCal = u"P";
  } else {
    double oneYear = toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(r.EffectiveDate));
    // A negative day difference means the expiry falls before one year from the effective date,
    // giving "S". Example: an expiry one day before that date gives -1, so "S"; the same day or
    // later gives "P".
    r.ShortCal = vb::DateDiff(u"d", oneYear, vb::CDate(Variant(r.ExpiryDate))) < 0 ? u"S" : u"P";
  }

  // The tab is refreshed before the decline check, so the stored figures are shown even when
  // printing is then disabled.
  RefreshPremiumTab(cx, pages, true);

  // A load amount of exactly -9999 disables the print command and shows a stop box; the fields
  // already stored stay as written.
  if (Number(r.LoadAmount) == -9999) {
    toolkit::modUIFSDK::DisableCmdButton(pages.window, kCmdPrint);
    ui::MessageBox(ui::GetActiveWindow(), u"Generation of cover note is declined!", u"Decline Generation",
                   ui::MB_OK | ui::MB_ICONSTOP);
  }
}

// Two records are split and indexed separately. Item 0 of the calculated record is never read.
void ApplyEndorsementResult(CoverNoteComponent& cx, const CalcPages& pages, const BStr& calculated,
                            const BStr& charged) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  std::vector<BStr> c = Split(calculated, FieldSeparator());
  std::vector<BStr> g = Split(charged, FieldSeparator());
  auto calc = [&](std::size_t n) -> const BStr& { return Item(c, n); };
  auto chg = [&](std::size_t n) -> const BStr& { return Item(g, n); };

  r.PremiumResultAmount1 = Money(calc(1));
  r.PremiumResultAmount2 = Money(calc(2));
  r.TariffPremium = Money(calc(3));
  r.LoadPercentage = Money(calc(4));
  // The other-loading fields mirror the overall load percentage and amount, not separate items.
  r.LoadOthPct = r.LoadPercentage;
  r.LoadAmount = Money(calc(5));
  r.LoadOthAmt = r.LoadAmount;
  r.AllRiderPremium = Money(calc(6));
  r.NCDAmount = Money(calc(7));
  r.BasicPremium = Money(calc(8));
  r.TotalSumInsured = Whole(calc(11));
  r.GrossPremium = Money(calc(12));
  r.SummaryAmount = Money(calc(13));
  // An excess the user has edited is kept; otherwise calculated item 22 replaces it.
  if (!s.ExcessEdited) r.ExcessAmount1 = Whole(calc(22));
  r.ExtraLoading = Money(calc(23));
  r.PremiumResultCode = calc(24);
  BStr* gst[] = {&r.GSTGrossPremiumPercentage, &r.GSTGrossPremiumAmount, &r.GSTResultAmount1, &r.GSTResultAmount2,
                 &r.GSTTransferFeePercentage,  &r.GSTTransferFeeAmount,  &r.GSTOthChargePercentage,
                 &r.GSTOthChargeAmount};
  for (std::size_t i = 0; i < std::size(gst); ++i) *gst[i] = Money(calc(25 + i));
  // Item 33 is read here, so a calculated record too short for it raises 9 before any charged
  // field is written.
  const BStr& warning = calc(33);

  r.TransactionSumInsured = Whole(chg(11));
  r.TransactionGrossPremium = Money(chg(12));
  r.TransactionSummaryAmount = Money(chg(13));
  r.ServiceTaxPercentage = Money(chg(17));
  r.ServiceTaxAmount = Money(chg(18));
  r.TransferFee = Money(chg(19));
  r.StampDuty = Money(chg(20));
  r.TotalPremium = Money(chg(21));
  r.OTCAmount = Money(chg(24));

  // An endorsement's covers are priced in the calculated record, a transfer's or extension's in the
  // charged one.
  const std::vector<BStr>& covers = r.TransactionType == u"D" ? c : g;
  // Items 9 and 10 are read from whichever record the transaction type selects: calculated for
  // "D", charged for anything else.
  ApplyExtPremiums(r, Item(covers, 9));
  r.TotalExtPrem = Money(Item(covers, 10));
  TotalExtSumInsured(r);

  // The warning text, calculated item 34, is read only when item 33 is non-empty.
  if (!warning.empty()) Warn(warning, calc(34));
  RefreshPremiumTab(cx, pages, true);
}

namespace {

// The items of a rated result as they come, by item number.
struct RatedTarget {
  // The item number in the split result, counted from zero.
  std::size_t item;
  // The record field that takes the item's text as it comes, without formatting.
  BStr CoverNoteRecord::*field;
};

// Item 15 is missing from this table because StoreRated applies it as the cover premium list right
// after item 14.
constexpr RatedTarget kRatedCalculated[] = {
    {1, &CoverNoteRecord::PremiumResultAmount1}, {2, &CoverNoteRecord::PremiumResultAmount2},
    {3, &CoverNoteRecord::TariffPremium},        {4, &CoverNoteRecord::RMTUseRate},
    {5, &CoverNoteRecord::RMTStateRate},         {6, &CoverNoteRecord::RMTDriverRate},
    {7, &CoverNoteRecord::RMTGenderRate},        {8, &CoverNoteRecord::RMTNCDYearRate},
    {9, &CoverNoteRecord::RMTVehicleMakeRate},   {10, &CoverNoteRecord::RMTCapacityRate},
    {11, &CoverNoteRecord::RMTVehicleAgeRate},   {12, &CoverNoteRecord::RMTSumInsuredRate},
    {13, &CoverNoteRecord::RMTRate},             {14, &CoverNoteRecord::BasicPremium},
    {16, &CoverNoteRecord::TotalExtPrem},        {17, &CoverNoteRecord::TotalSumInsured},
    {18, &CoverNoteRecord::GrossPremium},        {19, &CoverNoteRecord::RatedResultAmount1},
    {20, &CoverNoteRecord::RatedResultAmount2},
};
constexpr RatedTarget kRatedCharges[] = {
    {21, &CoverNoteRecord::ServiceTaxPercentage}, {22, &CoverNoteRecord::ServiceTaxAmount},
    {23, &CoverNoteRecord::TransferFee},          {24, &CoverNoteRecord::StampDuty},
    {25, &CoverNoteRecord::TotalPremium},
};

// calculated and charges may be the same vector. Values are stored unformatted, unlike the tariff
// and endorsement results.
void StoreRated(CoverNoteComponent& cx, const CalcPages& pages, const std::vector<BStr>& calculated,
                const std::vector<BStr>& charges) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  for (const auto& t : kRatedCalculated) {
    r.*t.field = Item(calculated, t.item);
    // The cover list is applied between BasicPremium and TotalExtPrem, so a missing item 15 raises
    // before the later fields are written.
    if (t.item == 14) ApplyExtPremiums(r, Item(calculated, 15));
  }
  for (const auto& t : kRatedCharges) r.*t.field = Item(charges, t.item);
  // Calculated item 26 is stored raw unless the user has edited the excess.
  if (!s.ExcessEdited) r.ExcessAmount1 = Item(calculated, 26);
  ClearLoadings(r);
  // The NCD amount reads LoadAmount after ClearLoadings has run, so swapping these two lines
  // changes its input.
  r.NCDAmount = ImpliedNCDAmount(r.NCDPercentText, r.TariffPremium, r.LoadAmount, r.BasicPremium);
  // The rated answer has no over-the-counter amount: what an earlier calculation or a document
  // read left is not this premium's.
  r.OTCAmount = u"0.00";
  TotalExtSumInsured(r);
  // Passing false leaves the other-premium tab unrefreshed for rated results.
  RefreshPremiumTab(cx, pages, false);
}

}  // namespace

void ApplyRatedResult(CoverNoteComponent& cx, const CalcPages& pages, const BStr& result) {
  std::vector<BStr> v = Split(result, FieldSeparator());
  // The one result serves as both records, so charges come from its items 21 to 25.
  StoreRated(cx, pages, v, v);
}

void ApplyRatedEndorsementResult(CoverNoteComponent& cx, const CalcPages& pages, const BStr& calculated,
                                 const BStr& charged) {
  std::vector<BStr> c = Split(calculated, FieldSeparator());
  std::vector<BStr> g = Split(charged, FieldSeparator());
  CoverNoteRecord& r = cx.Entry().Record;
  // The charged record's sum insured and gross premium are the change's own figures.
  r.TransactionSumInsured = Item(g, 17);
  r.TransactionGrossPremium = Item(g, 18);
  StoreRated(cx, pages, c, g);
}

}  // namespace pelmar::covernote::premium_calc
