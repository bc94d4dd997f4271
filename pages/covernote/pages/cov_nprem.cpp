/*
 * Runs the rated Premium tab: Attach binds document events to handlers that keep the entry state's
 * rated-premium flags, and the load prepares the page. Load stops if BeginLoad refuses, enables
 * the calculate button outside read mode, sets up the fields, applies the sum-insured rules,
 * builds the extended-cover grid and restores the stored page state before any focus request is
 * honoured.
 */
#include "pages/covernote/pages/cov_nprem.h"

#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/pages/tab_page_parts.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote {

using page::El;

void COVNPrem::Attach(const dom::WindowPtr& window) {
  PremiumTabPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"cboNCDYear_onchange", [this] { cboNCDYear_onchange(); });
  doc->Bind(u"txtExcessAmount1_onblur", [this] { txtExcessAmount1_onblur(); });
  // A basic premium keypress sets only RatedPremiumFactorsChanged and, unlike the other boxes,
  // does not mark a recalculation.
  doc->Bind(u"txtBasicPremium_onkeypress", [this] {
    State().RatedPremiumFactorsChanged = true;
    return true;
  });
  doc->Bind(u"txtTariffPremium_onkeypress", [this] {
    MarkFactorsChanged();
    return true;
  });
  doc->Bind(u"txtExcessAmount1_onkeypress", [this] {
    MarkFactorsChanged();
    State().ExcessEdited = true;
    return true;
  });
  // A new sum insured marks a recalculation but clears RatedPremiumFactorsChanged, the flag a
  // basic premium keypress sets.
  for (auto id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured"})
    doc->Bind(id, u"keypress", [this] {
      MarkFactorsChanged();
      State().RatedPremiumFactorsChanged = false;
      return true;
    });
}

void COVNPrem::MarkFactorsChanged() { State().RatedPremiumRecalcNeeded = true; }

// An error that ends the load is shown as the page's error; the tab stays usable.
void COVNPrem::DHTMLPage_Load() {
  // ShowingErrors returns a wrapper around Load; the trailing call runs it at once.
  tabparts::ShowingErrors([this] { Load(); })();
}

void COVNPrem::Load() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  auto p = GetDocument();
  // 1 to 4.
  if (!BeginLoad()) return;
  // 5 to 8.
  if (s.EntryMode != kModeRead) toolkit::modUIFSDK::EnableCmdButton(PageWindow(), u"cmdCalculate");
  SetUpPage();
  ApplySumInsuredRules();
  BuildExtCoverGrid();
  modCoverNote::RestorePageState(cx, kTabRatedPremium, p);
  // 9, 10.
  HonourFocusRequest();
  PageWindow().SetStatus(u"Done");
}

void COVNPrem::SetUpPage() {
  CoverNoteEntryState& s = State();
  auto p = GetDocument();
  // 1: the entry aids.
  for (auto id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured", u"txtTariffPremium", u"txtBasicPremium",
                  u"txtServiceTaxPercentage", u"txtStampDuty"})
    El(p, id)->AddBehavior(u"Behaviors/EntryCur.htc");
  for (auto id : {u"txtRMTRate", u"txtExcessAmount1"}) El(p, id)->AddBehavior(u"Behaviors/EntryNumber.htc");
  // 2 to 4: the short period belongs to an extension; one the document forced stays ticked.
  bool extension = s.Record.TransactionType == u"E";
  // Outside an extension the box is unticked as well as hidden, so no earlier tick survives.
  if (!extension) page::SetChecked(p, u"chkShortCal", false);
  Visibility(u"chkShortCal", extension ? u"visible" : u"hidden");
  Visibility(u"lblShortCal", extension ? u"visible" : u"hidden");
  for (auto id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured", u"txtTariffPremium", u"cboNCDYear",
                  u"txtBasicPremium", u"txtExcessAmount1", u"lnkExtAdd"})
    El(p, id)->SetTabIndex(1);
  // For an extension the tick mirrors ShortPeriod; a ticked box is locked, an unticked one stays
  // editable.
  if (extension) {
    page::SetChecked(p, u"chkShortCal", s.ShortPeriod);
    if (s.ShortPeriod) page::SetFieldReadOnly(p, u"chkShortCal");
    else page::EnableField(p, u"chkShortCal");
  }
  // 5, 6.
  tabparts::FillPayModes(p, s.CNPaymentInfo);
  for (auto id : {u"txtTotalExtSumIns", u"txtTotalExtPrem", u"txtRMTRate", u"txtServiceTaxPercentage"})
    page::SetFieldReadOnly(p, id);
}

void COVNPrem::ApplySumInsuredRules() {
  const BStr& type = State().Record.TransactionType;
  auto p = GetDocument();
  Display(u"lnkExtAdd", true);
  // E and T lock both sums insured and hide the add link; N and R take the sum-insured table; any
  // other type keeps the link shown and the boxes as they were.
  if (type == u"E" || type == u"T") {
    Display(u"lnkExtAdd", false);
    page::SetFieldReadOnly(p, u"txtVehicleSumInsured");
    page::SetFieldReadOnly(p, u"txtTrailerSumInsured");
    return;
  }
  if (type == u"N" || type == u"R") ApplySumInsuredTable();
}

// A new NCD level marks a recalculation and clears the factor and excess edit flags before
// KeepRenewalNCDLevel runs; its result is not used here.
void COVNPrem::cboNCDYear_onchange() {
  CoverNoteEntryState& s = State();
  s.RatedPremiumRecalcNeeded = true;
  s.RatedPremiumFactorsChanged = false;
  s.ExcessEdited = false;
  KeepRenewalNCDLevel();
}

void COVNPrem::txtExcessAmount1_onblur() {
  auto p = GetDocument();
  BStr typed = vb::Trim(page::Value(p, u"txtExcessAmount1"));
  // A blank box is written back as 0; other text is trimmed and passed through tabparts::Shown,
  // e.g. " 500 " goes in as "500".
  page::SetValue(p, u"txtExcessAmount1", tabparts::Shown(typed.empty() ? BStr(u"0") : typed, 0));
}

}  // namespace pelmar::covernote
