// modQtt: reset, the named-driver covers, the catalogue and units, completeness, and the Premium
// page written from the record.
#include "pages/quotation/mod_qtt.h"

#include <cmath>

#include "pages/entry/entry_procedures.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::quotation::modQtt {

using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;
using toolkit::modStdUI::GetSysParameterValue;

namespace {

using R = QuotationRecord;

// Pointers to the six parallel cover lists, so a single loop can reset all of them.
TextList R::* const kCoverLists[] = {&R::ExtCodes,       &R::ExtMethods,  &R::ExtSumsInsured,
                                     &R::ExtPercentages, &R::ExtPremiums, &R::ExtMinPremiums};

// Each list becomes one empty item rather than no items, and the flags become one false. The lists
// stay parallel at length 1, and RebuildExtCoverGrid reads an empty first code as no covers.
void EmptyCovers(QuotationComponent& cx) {
  for (auto list : kCoverLists) cx.Record.*list = TextList{BStr()};
  cx.State.ExtUserPremiumFlags.assign(1, false);
}

// A code that names no cover (an empty parameter) is never present.
bool Present(const QuotationRecord& r, const BStr& code) {
  if (code.empty()) return false;
  for (const BStr& c : r.ExtCodes)
    if (c == code) return true;
  return false;
}

// Removal is only attempted for a code that is actually held.
void RemoveIfPresent(QuotationComponent& cx, const BStr& code) {
  if (Present(cx.Record, code)) covernote::modCoverNote::RemoveExtendedCover(cx, code);
}

// The presence check keeps a cover from being added twice.
void AddIfAbsent(QuotationComponent& cx, const BStr& code) {
  if (!code.empty() && !Present(cx.Record, code)) AddExtendedCover(cx, code);
}

BStr AddNamedCover(QuotationComponent& cx) { return GetSysParameterValue(cx.Toolkit(), 1008); }
BStr AllDriversCover(QuotationComponent& cx) { return GetSysParameterValue(cx.Toolkit(), 1021); }

// Named-driver rules apply only to the PRIVATE class whose scope the toolkit reports as a
// named-driver cover.
bool PrivateNamedDriverScope(QuotationComponent& cx) {
  return cx.Record.ClassType == u"PRIVATE" && toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), cx.Record.ScopeOfCover);
}

void ShowError(const std::exception& e) { toolkit::modStdUI::ShowErrorMessage(CaughtError(e)); }

// An amount shown with the grouping and `digits` decimals; an empty member shows empty.
BStr Shown(const BStr& text, int digits) { return text.empty() ? text : vb::FormatNumber(Variant(text), digits); }

// The local-tables key is read once and then cached in State. An empty value means it has not been
// read yet.
const BStr& UseLocalTables(QuotationComponent& cx) {
  if (cx.State.UseLocalTables.empty()) toolkit::modStdUI::GetKeyUseLocalTable(cx.State.UseLocalTables);
  return cx.State.UseLocalTables;
}

}  // namespace

// StateCode, PremiumResult40 and ScopeOfCoverKind survive the reset. Every other field starts from
// a fresh record.
void ResetQuotation(QuotationComponent& cx) {
  const BStr stateCode = cx.Record.StateCode;
  const BStr result40 = cx.Record.PremiumResult40;
  const std::int32_t kind = cx.Record.ScopeOfCoverKind;
  QuotationRecord r;
  // These amount and count fields start as "0" rather than empty, so they convert as numbers
  // before anything is typed.
  for (BStr R::* zero :
       {&R::OTCAmount, &R::Capacity, &R::TrailerFlag, &R::HazardInd, &R::DrivingExperience, &R::NoOfClaims,
        &R::VehicleSumInsured, &R::TrailerSumInsured, &R::TariffPremium, &R::AllRiderPremium, &R::Reserved1,
        &R::Reserved2, &R::LoadingPct, &R::LoadingAmt, &R::NCDText, &R::NCDAmt, &R::NCDPct, &R::Reserved3,
        &R::Reserved4, &R::TotalPremium, &R::ServiceTaxPct, &R::ServiceTaxAmt, &R::PayableAmount, &R::PremiumResult8,
        &R::ExcessAmt, &R::ExtraLoadingAmt, &R::TotalExtSumInsured, &R::TotalExtPremium, &R::FTZInd, &R::GSTPct,
        &R::GSTAmt, &R::PremiumResult43, &R::PremiumResult44, &R::PremiumResult45, &R::PremiumResult46,
        &R::PremiumResult47, &R::PremiumResult48})
    r.*zero = u"0";
  r.ClassType = u"PRIVATE";
  const auto& classes = cx.Session.PrivateClasses;
  // The class code is the first field of the first private-class record, or empty when the session
  // holds no private classes.
  r.ClassCode = classes.empty() ? BStr() : Split(classes.front(), toolkit::modStdFunc::FieldSeparator()).front();
  r.UseCode = GetSysParameterValue(cx.Toolkit(), 1065);
  r.ScopeOfCover = cx.Session.DefaultScopeOfCover;
  r.EffectiveDate = toolkit::modStdUI::GetCurrentDateTime();
  // The expiry as a date text, without the time of day.
  const double expiry = toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(r.EffectiveDate));
  r.ExpiryDate = vb::CStr(Variant::Date(std::floor(expiry)));
  r.InsuredType = u"P";
  r.NoOfDrivers = u"1";
  r.StampDuty = cx.Session.DefaultStampDuty;
  r.TariffRegion = cx.Session.DefaultTariffRegion;
  r.StateCode = stateCode;
  r.PremiumResult40 = result40;
  r.ScopeOfCoverKind = kind;
  // The old record is replaced as a whole, including its cover lists, which RebuildExtCoverGrid
  // later reads.
  cx.Record = std::move(r);

  QuotationState& s = cx.State;
  s.PremiumFactorsChanged = false;
  s.ExtCoverChanged = false;
  // Forgetting the kept rating input makes RatingInputChanged report true until the next
  // calculation.
  s.RatingInput.Forget();
  s.LastComputeStatus = 0;
  // The grid exists only after a page has drawn it, so it is reset only when present.
  if (cx.ExtCoverGrid) cx.ExtCoverGrid->Reset();
  s.ExtUserPremiumFlags.assign(1, false);
}

// Worked trace: personal insured with 3 drivers removes all-drivers and adds named. Company with 3
// or more drivers adds named and removes all-drivers. Company with 0 drivers removes named but
// keeps any all-drivers cover. Any other insured type changes nothing.
void ApplyDriverCoverRules(QuotationComponent& cx, std::int32_t drivers) {
  try {
    const BStr named = AddNamedCover(cx);
    const BStr all = AllDriversCover(cx);
    QuotationRecord& r = cx.Record;
    if (!PrivateNamedDriverScope(cx)) {
      r.NoOfDrivers = u"0";
      RemoveIfPresent(cx, named);
      RemoveIfPresent(cx, all);
      return;
    }
    if (r.InsuredType == u"P") {
      RemoveIfPresent(cx, all);
      if (drivers < 3)
        RemoveIfPresent(cx, named);
      else
        AddIfAbsent(cx, named);
    } else if (r.InsuredType == u"C") {
      if (drivers < 3) {
        RemoveIfPresent(cx, named);
        // Only 1 or 2 drivers remove all-drivers for a company, so a count of 0 keeps it.
        if (drivers == 1 || drivers == 2) RemoveIfPresent(cx, all);
      } else {
        AddIfAbsent(cx, named);
        RemoveIfPresent(cx, all);
      }
    }
  } catch (const std::exception& e) {
    // Covers already added or removed before the error stay as they are.
    ShowError(e);
  }
}

// The reverse of ApplyDriverCoverRules: here the covers on the page decide the number of drivers.
void SyncDriversWithCovers(QuotationComponent& cx) {
  try {
    const BStr named = AddNamedCover(cx);
    const BStr all = AllDriversCover(cx);
    QuotationRecord& r = cx.Record;
    if (!PrivateNamedDriverScope(cx)) {
      r.NoOfDrivers = u"0";
      RemoveIfPresent(cx, named);
      RemoveIfPresent(cx, all);
      return;
    }
    const bool hasNamed = Present(r, named);
    if (hasNamed) {
      std::int32_t paid = 0;
      for (std::size_t i = 0; i < r.ExtCodes.size(); ++i)
        if (r.ExtCodes[i] == named) {
          const BStr premium = i < r.ExtPremiums.size() ? r.ExtPremiums[i] : BStr();
          // Example: named premium "20" gives 20 / 10 = 2, so the number of drivers becomes "4". A
          // premium of "0" gives 0, which leaves the number unchanged.
          paid = vb::CLng(Variant(vb::CLng(Variant(premium)) / 10.0));
          break;
        }
      if (paid != 0) r.NoOfDrivers = vb::CStr(Variant(paid + 2));
    } else if (vb::CLng(Variant(r.NoOfDrivers)) > 2) {
      r.NoOfDrivers = u"1";
    }
    if (r.InsuredType == u"C") {
      const bool hasAll = Present(r, all);
      // For a company, an all-drivers cover, or 3 or more drivers without a named cover, makes the
      // number of drivers "0".
      if (hasAll || (!hasNamed && vb::CLng(Variant(r.NoOfDrivers)) >= 3)) r.NoOfDrivers = u"0";
    } else if (r.InsuredType == u"P") {
      // A personal insured never keeps the all-drivers cover.
      RemoveIfPresent(cx, all);
    }
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void AddExtendedCover(QuotationComponent& cx, const BStr& code) { covernote::modCoverNote::AddExtendedCover(cx, code); }

void LoadExtCoverCatalogue(QuotationComponent& cx) {
  try {
    // The chosen covers and totals are emptied before the server call, so they stay empty even
    // when the call fails.
    EmptyCovers(cx);
    cx.Record.TotalExtSumInsured = u"0";
    cx.Record.TotalExtPremium = u"0";
    BStr answer;
    toolkit::modStdUI::CallClientProxy(u"Cavrel.Find.FindExtendedCoverDetails",
                                       cx.Record.ClassCode + ParamSeparator() + cx.Record.ScopeOfCover, answer);
    // An empty answer gives no catalogue records.
    cx.State.ExtCoverCatalogue = answer.empty() ? std::vector<BStr>{} : Split(answer, RecordSeparator());
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

// A non-zero local-tables key uses the shared find, otherwise the server is called. Errors are not
// caught here and pass to the caller.
void LoadUOMList(QuotationComponent& cx, const BStr& classCode) {
  BStr answer;
  if (vb::CLng(Variant(UseLocalTables(cx))) != 0) {
    NullableBStr results;
    BStr code = classCode;
    uiutility::MotorUIFindResultConstants rc{};
    toolkit::modStdUI::SharedFind(cx.Toolkit()).BrowseUOM(results, code, rc);
    answer = results.value_or(BStr());
  } else {
    toolkit::modStdUI::CallClientProxy(u"Cavrel.Find.BrowseUOM", classCode, answer);
  }
  cx.Session.UnitsOfMeasure = answer.empty() ? std::vector<BStr>{} : Split(answer, RecordSeparator());
}

bool IsCoverComplete(QuotationComponent& cx) {
  const QuotationRecord& r = cx.Record;
  for (const BStr* v : {&r.Nationality, &r.InsuredName, &r.VehicleNo, &r.Capacity, &r.YearOfMake, &r.SeatCapacity})
    if (v->empty()) return false;
  // Trade-plate and trailer classes skip the capacity check.
  if (toolkit::modStdUI::IsTradePlateClass(cx.Toolkit(), r.ClassCode) ||
      toolkit::modStdUI::IsTrailerClass(cx.Toolkit(), r.ClassCode))
    return true;
  BStr message;
  // Validation reports a bad capacity by filling the message. An empty message means the capacity
  // is accepted.
  cx.SharedValidation().CheckCapacity(vb::CCur(Variant(r.Capacity)), message);
  if (message.empty()) return true;
  ui::MessageBox(ui::GetActiveWindow(), message, u"Invalid Data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return false;
}

bool CheckCoverComplete(QuotationComponent& cx, dom::Window& window) {
  if (IsCoverComplete(cx)) return true;
  // The incomplete message names the Cover tab and moves focus to it.
  ShowIncompleteMessage(window, kTabCover);
  return false;
}

void ShowIncompleteMessage(dom::Window& window, const BStr& tab) {
  ui::MessageBox(ui::GetActiveWindow(), u"Data on [" + tab + u"] is incomplete!", u"Incomplete Data",
                 ui::MB_OK | ui::MB_ICONEXCLAMATION);
  toolkit::modUIFSDK::TabFocus(window, tab);
}

BStr BuildQuotationData(QuotationComponent& cx) {
  try {
    return quotation::BuildQuotationData(cx.Record);
  } catch (const std::exception& e) {
    ShowError(e);
    return BStr();
  }
}

void ShowPremiumPage(QuotationComponent& cx, const dom::DocumentPtr& page) {
  using covernote::page::El;
  using covernote::page::SetValue;
  try {
    const QuotationRecord& r = cx.Record;
    // Sums insured show without decimals and premiums with two, through Shown.
    SetValue(page, u"txtVehSI", Shown(r.VehicleSumInsured, 0));
    SetValue(page, u"txtTrlSI", Shown(r.TrailerSumInsured, 0));
    SetValue(page, u"txtTariffPrem", Shown(r.TariffPremium, 2));
    // A positive extra loading takes over the All Rider label and box. An empty or zero extra
    // loading shows the all-rider premium instead.
    const bool extra = !r.ExtraLoadingAmt.empty() && vb::CCur(Variant(r.ExtraLoadingAmt)) > Currency{};
    El(page, u"lblAllRider")->SetInnerHTML(extra ? u"Extra Loading" : u"All Rider Premium");
    SetValue(page, u"txtARPrem", Shown(extra ? r.ExtraLoadingAmt : r.AllRiderPremium, 2));
    SetValue(page, u"txtLoadPct", Shown(r.LoadingPct, 0));
    SetValue(page, u"txtLoadAmt", Shown(r.LoadingAmt, 2));
    SetValue(page, u"selNCDPct", r.NCDPct);
    SetValue(page, u"txtNCDAmt", Shown(r.NCDAmt, 2));
    SetValue(page, u"selRegion", r.TariffRegion);
    El(page, u"lblTotalPrem")->SetInnerText(Shown(r.TotalPremium, 2));
    SetValue(page, u"txtGSTAmt", Shown(r.GSTPct, 2));
    El(page, u"lblGSTAmt")->SetInnerText(Shown(r.GSTAmt, 2));
    SetValue(page, u"txtStaxPct", Shown(r.ServiceTaxPct, 2));
    El(page, u"lblStaxAmt")->SetInnerText(Shown(r.ServiceTaxAmt, 2));
    SetValue(page, u"txtStamp", Shown(r.StampDuty, 2));
    El(page, u"lblPayable")->SetInnerText(Shown(r.PayableAmount, 2));
    El(page, u"lblOTCAmt")->SetInnerText(Shown(r.OTCAmount, 2));
    SetValue(page, u"txtExAmt", Shown(r.ExcessAmt, 0));
    SetValue(page, u"txtE_TotalSum", Shown(r.TotalExtSumInsured, 0));
    SetValue(page, u"txtE_TotalPrem", Shown(r.TotalExtPremium, 2));
    // The grid is rebuilt last, after every box holds the record's amounts.
    RebuildExtCoverGrid(cx, page);
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void RebuildExtCoverGrid(QuotationComponent& cx, const dom::DocumentPtr& page) {
  try {
    // The grid is created on first use and then reused, so ResetQuotation can reset it.
    if (!cx.ExtCoverGrid) cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
    toolkit::grids::ExtCover& grid = *cx.ExtCoverGrid;
    QuotationState& s = cx.State;
    // Without the Premium page's grid elements the covers are refreshed from the catalogue only.
    const bool shown = s.ExtGridHeader && s.ExtGridBody;
    // Header and body are drawn only when both kept elements exist. Without them the lists are
    // still padded and filled from the catalogue.
    if (shown) {
      grid.BuildHeader(s.ExtGridEvent, s.ExtGridHeader);
      grid.BuildUI(s.ExtGridEvent, s.ExtGridBody, s.ExtCoverCatalogue);
    }
    QuotationRecord& r = cx.Record;
    // No codes at all, or the single empty item EmptyCovers leaves, means there are no covers to
    // list.
    if (!r.ExtCodes.empty() && !r.ExtCodes.front().empty()) {
      const std::size_t n = r.ExtCodes.size();
      // Padding every list to the code count keeps the indexing below inside each list. Methods
      // and minimum premiums are overwritten from the catalogue, while sums, percentages and
      // premiums keep their held items.
      r.ExtMethods.resize(n);
      r.ExtMinPremiums.resize(n);
      for (TextList* l : {&r.ExtSumsInsured, &r.ExtPercentages, &r.ExtPremiums})
        if (l->size() < n) l->resize(n);
      for (std::size_t i = 0; i < n; ++i) {
        BStr premium, percentage;
        toolkit::grids::ExtCover::GetExtCoverDetails(r.ExtCodes[i], s.ExtCoverCatalogue, r.ExtMethods[i],
                                                     r.ExtMinPremiums[i], premium, percentage);
        // A cover beyond the flags list counts as not typed by the user.
        const bool typed = i < s.ExtUserPremiumFlags.size() && s.ExtUserPremiumFlags[i];
        if (shown) grid.Add(r.ExtCodes[i], r.ExtSumsInsured[i], r.ExtPercentages[i], r.ExtPremiums[i], r.ExtMethods[i], typed);
      }
    }
    // The delete link is hidden whenever a page is given, whether or not the grid was drawn.
    if (page) covernote::page::SetVisibility(page, u"lnkExtDelete", false);
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

}  // namespace pelmar::quotation::modQtt
