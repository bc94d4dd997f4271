// The commercial vehicle's Goods and driver-declarations pages, and the Assessment page.
#include <algorithm>

#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/pages/tab_page_helpers.h"
#include "pages/proposal/pages/tab_pages.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/uifsdk.h"

namespace pelmar::proposal {

namespace {

using namespace tabpage;
namespace ui_ = toolkit::modStdUI;

// Pairs an element id with the record's bool member it mirrors, so one loop can restore or save a
// whole group through r.*field; in kYesNoPairs the id is only a name stem.
struct CheckBoxField {
  const char16_t* id;
  bool ProposalRecord::* field;
};
// Restored and saved by loops over this table; tachograph and modification are also set one by one
// in RestoreGoodsPage, and both paths give the same value.
const CheckBoxField kGoodsBoxes[] = {
    {u"chkGoodsPetroleum", &ProposalRecord::GoodsPetroleum},       {u"chkGoodsLiquified", &ProposalRecord::GoodsLiquified},
    {u"chkGoodsPressuredGas", &ProposalRecord::GoodsPressuredGas}, {u"chkGoodsCorrosive", &ProposalRecord::GoodsCorrosive},
    {u"chkGoodsToxic", &ProposalRecord::GoodsToxic},               {u"chkGoodsChemical", &ProposalRecord::GoodsChemical},
    {u"chkTachograph", &ProposalRecord::HasTachograph},            {u"chkModification", &ProposalRecord::HasModification}};
// Each stem names a Yes/No option pair, e.g. HR gives optHRYes and optHRNo; the record keeps true
// for Yes.
const CheckBoxField kYesNoPairs[] = {
    {u"HR", &ProposalRecord::HRInd}, {u"CG", &ProposalRecord::CGInd}, {u"CP", &ProposalRecord::CPInd}};
// Health check boxes of the driver page, copied straight to and from the record.
const CheckBoxField kHealthBoxes[] = {{u"chkPhysicalInfirmity", &ProposalRecord::PhysicalInfirmity},
                                      {u"chkMentalDisease", &ProposalRecord::MentalDisease},
                                      {u"chkDefectiveVision", &ProposalRecord::DefectiveVision},
                                      {u"chkDefectiveHearing", &ProposalRecord::DefectiveHearing}};

// The four history declarations: check box, description box, record flag and description.
struct Declaration {
  const char16_t* box;
  const char16_t* description;
  bool ProposalRecord::* flag;
  BStr ProposalRecord::* text;
};
const Declaration kInsuranceRefusal{u"chkInsuranceRefusal", u"txtInsuranceRefusedDes", &ProposalRecord::InsuranceRefused,
                                    &ProposalRecord::InsuranceRefusedDes};
const Declaration kTrafficOffence{u"chkTrafficOffence", u"txtTrafficOffenceDes", &ProposalRecord::TrafficOffence,
                                  &ProposalRecord::TrafficOffenceDes};
const Declaration kLicenceSuspended{u"chkLicenceSuspended", u"txtLicenceSuspendDes", &ProposalRecord::LicenceSuspended,
                                    &ProposalRecord::LicenceSuspendDes};
const Declaration kPreviousClaim{u"chkClaim", u"txtClaimDes", &ProposalRecord::PreviousClaim, &ProposalRecord::ClaimDes};
// Every declaration, in the order used to save them and to test whether any other box is still
// ticked.
const Declaration* const kDeclarations[] = {&kInsuranceRefusal, &kTrafficOffence, &kLicenceSuspended, &kPreviousClaim};

// One declaration rule: a ticked box opens its description and makes the label mandatory; an
// unticked one empties and locks it, the label plain only when the other three are unticked.
void ApplyDeclarationRule(const dom::DocumentPtr& p, const Declaration& rule) {
  if (page::Checked(p, rule.box)) {
    page::EnableFieldKeepTabIndex(p, rule.description);
    LabelClass(p, u"lblDetails", true);
    return;
  }
  // Emptying the text before locking it means a later save of the page reads an empty description
  // for an unticked declaration.
  page::SetValue(p, rule.description, u"");
  page::DisableFieldKeepTabIndex(p, rule.description);
  // lblDetails belongs to all four declarations, so it stays mandatory while any other box is
  // ticked; e.g. unticking the claim box while traffic offence is still ticked leaves the label
  // mandatory.
  for (const Declaration* other : kDeclarations)
    if (other != &rule && page::Checked(p, other->box)) return;
  LabelClass(p, u"lblDetails", false);
}

// Shows a numeric amount with two decimals; text that is not numeric comes back unchanged, so the
// entry stays visible as typed.
BStr Amount2(const BStr& value) {
  Variant v(value);
  return vb::IsNumeric(v) ? vb::FormatNumber(v, 2) : value;
}

// Makes a Yes/No pair act as one choice: CheckPair(p, u"HR", false) ticks optHRNo and unticks
// optHRYes.
void CheckPair(const dom::DocumentPtr& p, const BStr& name, bool yes) {
  page::SetChecked(p, u"opt" + name + (yes ? u"Yes" : u"No"), true);
  page::SetChecked(p, u"opt" + name + (yes ? u"No" : u"Yes"), false);
}

}  // namespace

namespace modProposal {

// Ticked, the remarks box opens and its label turns mandatory; unticked, the remarks are emptied
// and locked, so they cannot reach the record once the box is cleared.
void ApplyModificationRule(const dom::DocumentPtr& p) {
  if (page::Checked(p, u"chkModification")) {
    page::EnableFieldKeepTabIndex(p, u"txtModificationRemarks");
    LabelClass(p, u"lblModificationRem", true);
  } else {
    page::SetValue(p, u"txtModificationRemarks", u"");
    page::DisableFieldKeepTabIndex(p, u"txtModificationRemarks");
    LabelClass(p, u"lblModificationRem", false);
  }
}

void RestoreGoodsPage(ProposalComponent& cx, const dom::DocumentPtr& p, dom::Window&) {
  const ProposalRecord& r = cx.Record;
  page::SetChecked(p, u"chkTachograph", r.HasTachograph);
  page::SetChecked(p, u"chkModification", r.HasModification);
  // The rule runs before the remarks are written back, because for an unticked box it empties the
  // box and would wipe restored remarks.
  ApplyModificationRule(p);
  page::SetValue(p, u"txtModificationRemarks", r.ModificationRemarks);
  for (const CheckBoxField& b : kGoodsBoxes) page::SetChecked(p, b.id, r.*b.field);
  page::SetValue(p, u"txtGoodsDescription", r.GoodsDescription);
  // Weights show with two decimals, the aircon sum with none but by the same numeric test as
  // Amount2.
  page::SetValue(p, u"txtMPUW", Amount2(r.MaxUnladenWeight));
  page::SetValue(p, u"txtMPLW", Amount2(r.MaxLadenWeight));
  Variant aircon(r.AirconSumInsured);
  page::SetValue(p, u"txtAirconSumInsured", vb::IsNumeric(aircon) ? vb::FormatNumber(aircon, 0) : r.AirconSumInsured);
  page::SetValue(p, u"txtNoOfPassengers", r.NoOfPassengers);
  page::SetValue(p, u"txtTrailerNo", r.TrailerNo);
  page::SetValue(p, u"txtTrChassisNo", r.TrailerChassisNo);
  // The hazard answer is text in the record: only "1" ticks Yes, any other value ticks No.
  CheckPair(p, u"Hazard", r.HazardInd == u"1");
  for (const CheckBoxField& pair : kYesNoPairs) CheckPair(p, pair.id, r.*pair.field);
}

void SaveGoodsPage(ProposalComponent& cx, const dom::DocumentPtr& p) {
  ProposalRecord& r = cx.Record;
  // Tachograph and modification are saved here too, through kGoodsBoxes.
  for (const CheckBoxField& b : kGoodsBoxes) r.*b.field = page::Checked(p, b.id);
  r.GoodsDescription = page::Value(p, u"txtGoodsDescription");
  r.MaxUnladenWeight = page::Value(p, u"txtMPUW");
  r.MaxLadenWeight = page::Value(p, u"txtMPLW");
  r.AirconSumInsured = page::Value(p, u"txtAirconSumInsured");
  r.NoOfPassengers = page::Value(p, u"txtNoOfPassengers");
  // Trailer and chassis numbers are kept upper case whatever was typed.
  r.TrailerNo = vb::UCase(page::Value(p, u"txtTrailerNo"));
  r.TrailerChassisNo = vb::UCase(page::Value(p, u"txtTrChassisNo"));
  r.ModificationRemarks = page::Value(p, u"txtModificationRemarks");
  // Stored as "1" or "0" text, the form RestoreGoodsPage and DHTMLPage_Load test.
  r.HazardInd = page::Checked(p, u"optHazardYes") ? u"1" : u"0";
  for (const CheckBoxField& pair : kYesNoPairs) r.*pair.field = page::Checked(p, u"opt" + BStr(pair.id) + u"Yes");
  Variant trailerSum(r.TrailerSumInsured);
  // A trailer sum that reads as zero becomes the plain text "0" only when the scope of cover
  // differs from system parameter 1001 and no trailer number was entered; e.g. "0.00" with no
  // trailer becomes "0", while a nonzero sum is left as typed.
  if (vb::IsNumeric(trailerSum) && vb::CDbl(trailerSum) == 0 &&
      r.ScopeOfCover != ui_::GetSysParameterValue(cx.Toolkit(), 1001) && r.TrailerNo.empty())
    r.TrailerSumInsured = u"0";
  // The total is recomputed on every save, after the trailer sum has been settled.
  r.TotalSumInsured = AddAmounts(r.VehicleSumInsured, r.TrailerSumInsured);
}

// These wrappers give each declaration the signature Drivers::Attach binds to its click; the
// component is not used.
void ApplyInsuranceRefusalRule(ProposalComponent&, const dom::DocumentPtr& p) { ApplyDeclarationRule(p, kInsuranceRefusal); }
void ApplyTrafficOffenceRule(ProposalComponent&, const dom::DocumentPtr& p) { ApplyDeclarationRule(p, kTrafficOffence); }
void ApplyLicenceSuspendedRule(ProposalComponent&, const dom::DocumentPtr& p) { ApplyDeclarationRule(p, kLicenceSuspended); }
void ApplyPreviousClaimRule(ProposalComponent&, const dom::DocumentPtr& p) { ApplyDeclarationRule(p, kPreviousClaim); }

void RestoreDriversPage(ProposalComponent& cx, const dom::DocumentPtr& p, dom::Window&) {
  const ProposalRecord& r = cx.Record;
  page::SetChecked(p, u"optHasLocalLicenceYes", r.HasLocalLicence);
  // When the record has no local licence, No is ticked so one answer of the pair is always shown.
  if (!page::Checked(p, u"optHasLocalLicenceYes")) page::SetChecked(p, u"optHasLocalLicenceNo", true);
  for (const CheckBoxField& b : kHealthBoxes) page::SetChecked(p, b.id, r.*b.field);
  // Each box is set from the record before its rule runs, so the rule sees the restored tick.
  for (const Declaration* rule : {&kInsuranceRefusal, &kLicenceSuspended, &kTrafficOffence, &kPreviousClaim}) {
    page::SetChecked(p, rule->box, r.*rule->flag);
    ApplyDeclarationRule(p, *rule);
  }
  // Descriptions are written after all rules have run, because a rule empties the description of
  // an unticked box; the saved text therefore reappears, locked, even when its box is unticked.
  for (const Declaration* rule : {&kInsuranceRefusal, &kLicenceSuspended, &kTrafficOffence, &kPreviousClaim})
    page::SetValue(p, rule->description, r.*rule->text);
}

void SaveDriversPage(ProposalComponent& cx, const dom::DocumentPtr& p) {
  ProposalRecord& r = cx.Record;
  r.HasLocalLicence = page::Checked(p, u"optHasLocalLicenceYes");
  for (const CheckBoxField& b : kHealthBoxes) r.*b.field = page::Checked(p, b.id);
  // Flag and description are saved together for every declaration; a locked description saves
  // whatever text it shows.
  for (const Declaration* rule : kDeclarations) {
    r.*rule->flag = page::Checked(p, rule->box);
    r.*rule->text = page::Value(p, rule->description);
  }
}

}  // namespace modProposal

// ---- Goods ----

void Goods::Attach(const dom::WindowPtr& window) {
  ProposalTabPage::Attach(window);
  dom::DocumentPtr d = GetDocument();
  // Clicking the modification box reapplies its rule at once, so the remarks box opens or empties
  // as the user clicks.
  d->Bind(u"chkModification", u"click", [this] {
    return Guarded([this] { modProposal::ApplyModificationRule(GetDocument()); });
  });
  // Every Yes/No option clears its partner through CheckPair; the stem is copied into a BStr so
  // each handler keeps its own name after the loop moves on.
  for (const char16_t* pair : {u"Hazard", u"HR", u"CG", u"CP"}) {
    BStr name = pair;
    d->Bind(u"opt" + name + u"Yes", u"click", [this, name] {
      CheckPair(GetDocument(), name, true);
      return true;
    });
    d->Bind(u"opt" + name + u"No", u"click", [this, name] {
      CheckPair(GetDocument(), name, false);
      return true;
    });
  }
  d->Bind(u"txtNoOfPassengers", u"blur", [this] { Guarded([this] { txtNoOfPassengers_onblur(); }); });
  d->Bind(u"txtTrailerNo", u"keypress", [this](dom::Event& e) {
    // A key press with code 32 is swallowed by setting the code to 0.
    if (e.keyCode == 32) e.keyCode = 0;
    ProposalComponent& cx = Component();
    // Whenever the record's trailer number differs from the one last noted, the rated premium is
    // marked for recalculation and the new value noted, so each change is flagged once.
    if (cx.Record.TrailerNo != notedTrailerNo_) {
      cx.State.RatedRecalcNeeded = true;
      notedTrailerNo_ = cx.Record.TrailerNo;
    }
    return true;
  });
  d->Bind(u"txtTrailerNo", u"blur", [this] { Guarded([this] { txtTrailerNo_onblur(); }); });
  d->Bind(u"txtMPLW", u"blur", [this] { Guarded([this] { txtMPLW_onblur(); }); });
}

void Goods::DHTMLPage_Load() {
  try {
    // When BeginLoad returns false nothing on the page is set up.
    if (!BeginLoad()) return;
    ProposalComponent& cx = Component();
    const ProposalRecord& r = cx.Record;
    toolkit::ToolkitState& t = cx.Toolkit();
    dom::DocumentPtr p = GetDocument();
    // Cleared on every load, so the first trailer key press after loading compares against empty
    // text.
    notedTrailerNo_.clear();
    // 3, 4.
    for (const auto& [id, length] : {std::pair{u"txtTrailerNo", 16}, std::pair{u"txtTrChassisNo", 30}}) {
      // The trailer number takes at most 16 characters and the chassis number 30, both shown upper
      // case as SaveGoodsPage stores them.
      page::El(p, id)->SetStyle(u"textTransform", u"uppercase");
      page::El(p, id)->SetMaxLength(length);
    }
    for (const char16_t* id : {u"txtMPUW", u"txtMPLW", u"txtAirconSumInsured"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntryCur.htc");
    page::El(p, u"txtNoOfPassengers")->AddBehavior(u"Behaviors/EntryNumber.htc");
    for (const char16_t* id : {u"txtGoodsDescription", u"txtModificationRemarks", u"txtTrailerNo", u"txtTrChassisNo"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntrySpace.htc");
    // 5: the record, then the trailer's labels.
    modProposal::RestorePageFromRecord(cx, kTabGoods, p, Frame());
    Variant trailerSum(r.TrailerSumInsured);
    // Trailer fields are mandatory when a nonzero trailer sum is recorded or the class is a
    // trailer class; e.g. sum "0" on a class that is not a trailer class leaves both labels plain.
    bool trailer = (vb::IsNumeric(trailerSum) && vb::CDbl(trailerSum) != 0) || ui_::IsTrailerClass(t, r.ClassCode);
    LabelClass(p, u"lblTrailerNo", trailer);
    LabelClass(p, u"lblTrChassisNo", trailer);
    // 6: the hazard answer fixed to yes for the classes of parameter 1156.
    std::vector<BStr> hazardous = ui_::SplitList(ui_::GetSysParameterValue(t, 1156));
    // The record's class must match an entry of the list exactly.
    bool fixed = std::find(hazardous.begin(), hazardous.end(), r.ClassCode) != hazardous.end();
    // For listed classes the answer is forced to Yes and locked, whatever the record holds, so a
    // save then stores "1".
    if (fixed) {
      CheckPair(p, u"Hazard", true);
      page::DisableField(p, u"optHazardYes");
      page::DisableField(p, u"optHazardNo");
    } else {
      // Otherwise the pair is opened and the recorded answer reapplied, so an answer forced for an
      // earlier class does not linger; other values keep what the restore ticked.
      page::EnableFieldKeepTabIndex(p, u"optHazardYes");
      page::EnableFieldKeepTabIndex(p, u"optHazardNo");
      if (r.HazardInd == u"0") CheckPair(p, u"Hazard", false);
      if (r.HazardInd == u"1") CheckPair(p, u"Hazard", true);
    }
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Goods::txtNoOfPassengers_onblur() {
  dom::DocumentPtr p = GetDocument();
  // An emptied passenger count is put back as "0" when the box loses focus.
  if (page::Value(p, u"txtNoOfPassengers").empty()) page::SetValue(p, u"txtNoOfPassengers", u"0");
}

void Goods::txtTrailerNo_onblur() {
  ProposalComponent& cx = Component();
  // Trailer classes skip this check entirely.
  if (ui_::IsTrailerClass(cx.Toolkit(), cx.Record.ClassCode)) return;
  dom::DocumentPtr p = GetDocument();
  const BStr& marker = cx.State.Parameters.NewRegistrationMarker;
  const BStr& vehicle = cx.Record.VehicleNo;
  BStr trailer = page::Value(p, u"txtTrailerNo");
  // Matches ignore case, and an empty marker never matches.
  auto isMarker = [&](const BStr& v) { return !marker.empty() && vb::UCase(v) == vb::UCase(marker); };
  // The marker may stand on one side only while the other is blank: e.g. a vehicle number equal to
  // the marker with any trailer number entered is refused and the trailer number cleared.
  if ((isMarker(vehicle) && !vb::Trim(trailer).empty()) || (!vb::Trim(vehicle).empty() && isMarker(trailer))) {
    InvalidData(u"Issuance of new registration for prime mover and trailer in 1 cover note is not allowed!");
    page::SetValue(p, u"txtTrailerNo", u"");
  }
}

void Goods::txtMPLW_onblur() {
  dom::DocumentPtr p = GetDocument();
  BStr laden = page::Value(p, u"txtMPLW");
  BStr unladen = page::Value(p, u"txtMPUW");
  // Both weights at exactly "0.00" text skip the check; any other spelling of zero still runs it.
  if (laden == u"0.00" && unladen == u"0.00") return;
  // Kilograms laden less unladen, in pounds, in long tons.
  Currency kilograms = vb::CCur(Variant(vb::CDbl(Variant(laden)) * 1000)) -
                       vb::CCur(Variant(vb::CDbl(Variant(unladen)) * 1000));
  // E.g. laden 10.00 and unladen 4.00 give 6000 kg, and 6000 × 2.2 / 2240 = 5.89 tons.
  double tons = vb::CDbl(Variant(kilograms)) * 2.2 / 2240;
  BStr load = vb::FormatNumber(Variant(tons), 2);
  const BStr& capacity = Component().Record.Capacity;
  Variant stored(capacity);
  // A numeric capacity is compared at two decimals, so 5.9 ("5.90") and 5.89 differ; a capacity
  // that is not numeric is compared as text.
  bool same = vb::IsNumeric(stored) ? vb::FormatNumber(stored, 2) == load : capacity == load;
  // The mismatch is only reported; neither the capacity nor the weights are changed.
  if (!same)
    Box(u"The Vehicle Capacity should be " + load + u" Tonage", u"Motor Proposal", ui::MB_OK | ui::MB_ICONINFORMATION);
}

// ---- Drivers ----

void Drivers::Attach(const dom::WindowPtr& window) {
  ProposalTabPage::Attach(window);
  dom::DocumentPtr d = GetDocument();
  using Rule = void (*)(ProposalComponent&, const dom::DocumentPtr&);
  const std::pair<const char16_t*, Rule> rules[] = {{u"chkInsuranceRefusal", modProposal::ApplyInsuranceRefusalRule},
                                                    {u"chkTrafficOffence", modProposal::ApplyTrafficOffenceRule},
                                                    {u"chkLicenceSuspended", modProposal::ApplyLicenceSuspendedRule},
                                                    {u"chkClaim", modProposal::ApplyPreviousClaimRule}};
  for (const auto& [box, rule] : rules)
    d->Bind(box, u"click", [this, rule = rule] { return Guarded([this, rule] { rule(Component(), GetDocument()); }); });
}

void Drivers::DHTMLPage_Load() {
  try {
    if (!BeginLoad()) return;
    dom::DocumentPtr p = GetDocument();
    for (const char16_t* id : {u"txtClaimDes", u"txtInsuranceRefusedDes", u"txtLicenceSuspendDes", u"txtTrafficOffenceDes"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntrySpace.htc");
    modProposal::RestorePageFromRecord(Component(), kTabDriver, p, Frame());
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

// ---- Assess ----

void Assess::DHTMLPage_Load() {
  try {
    if (!BeginLoad()) return;
    // The assessment page only turns off body scrolling; a page without a body is skipped.
    if (dom::ElementPtr body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"NO");
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

}  // namespace pelmar::proposal
