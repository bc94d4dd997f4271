// The screen's premium tab, the decline messages, the extended-cover catalogue, the rating flags,
// the total sum insured and the NCD tab's save of an entry.
#include "pages/entry/entry_procedures.h"
#include "pages/entry/tab_ids.h"
#include "pages/entry/page_access.h"
#include "pages/entry/tab_access.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

namespace {

// This message is shown for any decline code outside 0 to 6.
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";

}  // namespace

void SelectPremiumTab(EntryHost& entry, const BStr& tabId, dom::Window& window) {
  // Asking for the page already shown changes nothing, and even SetPremiumTab is skipped.
  if (tabId == entry.CurrentPage()) return;
  const BStr premiumTabs[] = {kTabPremium, kTabRatedPremium, kTabOtherPremium};
  // An id that is not one of the three premium tabs leaves the tab buttons alone but is still
  // recorded.
  if (tabId == premiumTabs[0] || tabId == premiumTabs[1] || tabId == premiumTabs[2]) {
    for (const BStr& other : premiumTabs)
      if (other != tabId) toolkit::modUIFSDK::HideTabButton(window, other);
    toolkit::modUIFSDK::ShowTabButton(window, tabId);
  }
  entry.SetPremiumTab(tabId);
}

void ShowCapacityDeclineMessage(EntryHost& entry, dom::Window& window) {
  static constexpr char16_t kBase[] = u"Unable to get the base premium for the specified capacity";
  static constexpr char16_t kTrailer[] = u"Unable to get the trailer base premium for the specified capacity";
  static constexpr char16_t kExtended[] = u" for calculation of extended coverage";
  std::int32_t code = entry.DeclineCode();
  // Codes 0 to 2 are not declines and show nothing.
  if (code >= 0 && code <= 2) return;
  if (code < 3 || code > 6) {
    ui::MessageBox(ui::GetActiveWindow(), kUnknownError, u"Decline Generation", ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  // Code 3 gives the base text, 4 the trailer text, 5 the base text plus the extended suffix, and
  // 6 the trailer text plus the suffix.
  BStr text = (code == 3 || code == 5) ? BStr(kBase) : BStr(kTrailer);
  if (code >= 5) text += kExtended;
  ui::MessageBox(ui::GetActiveWindow(), text, u"Decline Generation", ui::MB_OK | ui::MB_ICONSTOP);
  // After the stop message, focus moves to the Vehicle tab on the given window.
  toolkit::modUIFSDK::TabFocus(window, kTabVehicle);
}

void LoadExtendedCoverTable(EntryHost& entry, const dom::DocumentPtr& p, bool resetSelection) {
  // The guard checks the entry's record, but the server call below reads the page's class and
  // cover boxes.
  if (entry.MotorCoverCode().empty() || entry.ClassCode().empty()) return;
  if (resetSelection) {
    ExtendedCoverLists e = entry.ExtendedCovers();
    // A reset leaves one empty entry per list and both totals at "0", the same state a new entry
    // has.
    e.totalSumInsured = e.totalPremium = u"0";
    for (TextList* a : {&e.codes, &e.sumInsureds, &e.percentages, &e.premiums, &e.minPremiums, &e.methods})
      a->assign(1, BStr());
    e.userPremiums.assign(1, false);
  }
  TextList& catalogue = entry.ExtCoverCatalogue();
  // The catalogue is emptied before the call, so stale records do not survive a failed read.
  catalogue.assign(1, BStr());
  BStr answer;
  // The server's error is not looked at: whatever comes back is the catalogue.
  toolkit::modStdUI::CallClientProxy(u"Cavrel.Find.FindExtendedCoverDetails",
                                     page::Value(p, u"cboClassCode") + ParamSeparator() +
                                         page::Value(p, u"cboMotorCoverCode"),
                                     answer);
  catalogue = Split(answer, RecordSeparator());
  // Only a completed load clears the stale flag; the early return above leaves it as it was.
  entry.Rating().extCoverTableStale = false;
}

void InvalidateRating(EntryHost& entry) {
  RatingFlags f = entry.Rating();
  // Every recalculation flag is set and every typed-value flag is cleared, so the next calculation
  // discards the premium, loading and excess the user typed.
  f.extCoverTableStale = f.ncdTableStale = f.ratedFactorsChanged = f.tariffFactorsChanged = true;
  f.tariffPremiumTyped = f.loadingTyped = f.excessTyped = f.basicPremiumTyped = false;
}

void UpdateTotalSumInsured(EntryHost& entry, const dom::DocumentPtr& p) {
  SumsInsured sums = entry.Sums();
  // When the cover code equals system parameter 1001, both sums are zeroed; otherwise an empty
  // trailer number zeroes only the trailer sum.
  if (page::Value(p, u"cboMotorCoverCode") == toolkit::modStdUI::GetSysParameterValue(entry.Toolkit(), 1001)) {
    sums.trailer = u"0";
    sums.vehicle = u"0";
  } else if (page::Value(p, u"txtTrailerNumber").empty()) {
    sums.trailer = u"0";
  }
  // The total is recomputed on every call from whatever the two sums now hold.
  sums.total = toolkit::modPrintFunc::SumAmounts(sums.vehicle, sums.trailer);
}

void SaveNCDTab(EntryHost& entry, const dom::DocumentPtr& p) {
  // 1 to 3: the previous insurer and the text of the NCD level chosen.
  PreviousInsurance ex = entry.PreviousInsurer();
  ex.hasExInsurer = page::Checked(p, u"optExInsurerYes");
  struct TextField {
    const char16_t* id;
    BStr& member;
  };
  // The NCD page's boxes in the order the save copies them.
  const TextField fields[] = {{u"txtExInsurer", ex.insurer},          {u"txtExInsurerBranch", ex.branch},
                              {u"txtExPolicyNo", ex.policyNo},         {u"txtExVehNo", ex.vehicleNo},
                              {u"txtExEffDate", ex.effectiveDate},     {u"txtExExpDate", ex.expiryDate},
                              {u"txtNoNCDRemarks", ex.noNCDRemarks},   {u"cboExNCD", ex.ncd}};
  for (const TextField& f : fields) f.member = page::Value(p, f.id);
  // With no NCD level chosen, ncdText keeps its earlier value.
  if (!page::Value(p, u"cboExNCD").empty()) ex.ncdText = page::SelectedText(p, u"cboExNCD");

  // 4: the driver covers follow the named drivers held.
  const TextList& names = entry.NamedDrivers().names;
  std::int32_t drivers = static_cast<std::int32_t>(names.size());
  // Following the list rule, a single empty name counts as zero drivers, while {"A"} counts as
  // one.
  if (drivers == 1 && names[0].empty()) drivers = 0;
  // This runs after the previous insurance is copied and before the claims are read, as the NCD
  // save requires.
  entry.SyncNamedDriverCovers(drivers);

  // 5: the claims of the grid.
  toolkit::grids::Claim* grid = entry.ClaimGrid();
  if (!grid) RaiseError(91);
  ClaimLists claims = entry.Claims();
  std::int32_t c = grid->GetNoOfClaims();
  // No claims in the grid leaves one empty entry in each claims list.
  if (c <= 0) {
    tabs::OneEmptyElement(claims.dates, claims.vehicleNos, claims.insurers, claims.naturesOfLoss, claims.amounts);
    return;
  }
  // The lists are sized to the claim count before GetClaims fills them.
  tabs::Redim(static_cast<std::size_t>(c), claims.dates, claims.vehicleNos, claims.insurers, claims.naturesOfLoss,
              claims.amounts);
  grid->GetClaims(claims.dates, claims.vehicleNos, claims.insurers, claims.naturesOfLoss, claims.amounts);
}

}  // namespace pelmar::covernote::modCoverNote
