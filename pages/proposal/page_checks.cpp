// The frame's dispatch of the tab pages' steps, and the completeness checks of every page that
// come before a save, a printed form or a risk assessment.
#include "client/uiutility/validation.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/currency.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal::modProposal {

namespace {

constexpr char16_t kIncompleteData[] = u"Incomplete Data";

// Only whitespace counts as blank here, unlike the empty() checks, which accept a field of spaces
// as filled.
bool Blank(const BStr& text) { return vb::Trim(text).empty(); }

int Box(BStrView text, BStrView title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}

// The outcome of one page check: passed, failed (the generic prompt follows), or failed after a
// prompt of its own (only the tab is changed).
enum class Check { Passed, Failed, Prompted };

// Checks the fields in a fixed order and stops at the first gap. The phone and email prompts are
// shown once per reset, because their flags are cleared only by ResetProposal, so a later save
// passes without them. The GST prompts appear on every check.
Check CheckProposerComplete(ProposalComponent& cx) {
  ProposalState& s = cx.State;
  const ProposalRecord& r = cx.Record;
  for (const BStr* f : {&r.InsuredName, &r.InsuredType, &r.Address, &r.PostCode, &r.Nationality, &r.VehicleNo})
    if (f->empty()) return Check::Failed;
  // "P" needs both identity numbers, the occupation code and the date of birth. "C" needs the
  // business registration number and occupation code. Any other type skips both.
  if (r.InsuredType == u"P") {
    for (const BStr* f : {&r.NRIC, &r.OldIC, &r.OccupationCode, &r.DateOfBirth})
      if (f->empty()) return Check::Failed;
  } else if (r.InsuredType == u"C") {
    if (r.BusRegNo.empty() || r.OccupationCode.empty()) return Check::Failed;
  }
  if (r.GarageCode.empty()) return Check::Failed;
  if (r.InsuredType == u"P" && (r.Gender.empty() || r.MaritalStatus.empty())) return Check::Failed;
  // The prompt fires only when all three phone numbers are blank. Any one of them is enough to
  // pass.
  if (Blank(r.HouseTel) && Blank(r.MobileTel) && Blank(r.BusinessTel) && !s.PhonePromptShown) {
    s.PhonePromptShown = true;
    Box(u"Phone number not entered.\r\nPlease click here to update the phone number.", kIncompleteData, ui::MB_OK);
    return Check::Prompted;
  }
  if (Blank(r.Email) && !s.EmailPromptShown) {
    s.EmailPromptShown = true;
    Box(u"Email not entered.\r\nPlease click here to update the email.", kIncompleteData, ui::MB_OK);
    return Check::Prompted;
  }
  if (r.GSTRegistered.empty()) {
    Box(u"GST Information not entered.\r\nPlease click here to update GST Information.", kIncompleteData, ui::MB_OK);
    return Check::Prompted;
  }
  if (r.GSTRegistered == u"1" && r.GSTRegNo.empty()) {
    Box(u"GST Registration number not entered.\r\nPlease click here to update.", kIncompleteData, ui::MB_OK);
    return Check::Prompted;
  }
  // This check has no prompt of its own, so a missing value gets the generic incomplete message.
  return r.VehicleForBusiness.empty() ? Check::Failed : Check::Passed;
}

Check CheckVehicleComplete(ProposalComponent& cx) {
  ProposalState& s = cx.State;
  const ProposalRecord& r = cx.Record;
  toolkit::ToolkitState& tk = cx.Toolkit();
  for (const BStr* f : {&r.MakeCode, &r.ModelCode, &r.Model, &r.BodyType, &r.Capacity, &r.CapacityUOM, &r.SeatCapacity,
                        &r.YearOfMake, &r.EngineNo, &r.ChassisNo})
    if (f->empty()) return Check::Failed;
  // The new-registration marker names nothing while its parameter is empty.
  const BStr& marker = s.Parameters.NewRegistrationMarker;
  bool trailer = toolkit::modStdUI::IsTrailerClass(tk, r.ClassCode);
  // A marker "NEW" matches a vehicle number "new" regardless of case, so no logbook number is then
  // required. The trailer number counts only for a trailer class, and the logbook number only for
  // a commercial vehicle.
  bool awaitsRegistration = !marker.empty() && (EqualsNoCase(r.VehicleNo, marker) ||
                                                (trailer && EqualsNoCase(r.TrailerNo, marker)) ||
                                                (s.ProposalCategory == kCommercialVehicle && EqualsNoCase(r.LogbookNo, marker)));
  if (!awaitsRegistration && r.LogbookNo.empty()) return Check::Failed;
  if (r.SecurityDevice.empty()) return Check::Failed;
  // A security device whose code is flagged in the list requires both maintenance dates.
  if (toolkit::modStdUI::GetCodeFlag(r.SecurityDevice, s.Lists.SecurityDevices) &&
      (r.MaintenanceFrom.empty() || r.MaintenanceTo.empty()))
    return Check::Failed;
  BStr message;
  cx.SharedValidation().CheckCapacity(vb::CCur(Variant(r.Capacity)), message);
  // A capacity message is ignored for a trailer class.
  if (!message.empty() && !trailer) {
    Box(message, u"Invalid Data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return Check::Failed;
  }
  if (r.NoOfClaims.empty()) return Check::Failed;
  // The named-driver rows below are checked only for a private car whose scope of cover names its
  // drivers.
  if (s.ProposalCategory != kPrivateCar || !toolkit::modStdUI::IsNamedDriverCover(tk, r.ScopeOfCover))
    return Check::Passed;
  // Driver lists shorter than DriverNames are read as empty past their end.
  auto at = [](const TextList& l, std::size_t i) { return i < l.size() ? l[i] : BStr(); };
  std::size_t counted = 0;
  // A row counts when any of its six fields is filled. A row with only an IC number and no name
  // fails the whole check.
  for (std::size_t i = 0; i < r.DriverNames.size(); ++i) {
    bool any = !r.DriverNames[i].empty() || !at(r.DriverICNos, i).empty() || !at(r.DriverDOBs, i).empty() ||
               !at(r.DriverLicenceDates, i).empty() || !at(r.DriverGenders, i).empty() ||
               !at(r.DriverOccupations, i).empty();
    if (!any) continue;
    if (r.DriverNames[i].empty()) return Check::Failed;
    ++counted;
  }
  if (counted == 0) {
    Box(u"No named driver added!\r\nPlease add at least 1 named driver.", kIncompleteData,
        ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return Check::Prompted;
  }
  // A non-personal insured whose first driver is the default driver name is not asked for a second
  // driver.
  bool companyDefault = r.InsuredType != u"P" && r.DriverNames[0] == s.Parameters.DefaultDriverName;
  // Asked at most once per reset. Yes keeps the user on the tab as Prompted; No lets the check
  // pass.
  if (counted == 1 && !s.SecondDriverPromptShown && !companyDefault) {
    s.SecondDriverPromptShown = true;
    int answer = Box(u"Please add the details of 2nd Named Driver.\r\n"
                     u"Otherwise ADDITIONAL EXCESS of RM400 will be applied to the Unnamed Named Driver.\r\n\r\n"
                     u"Do you want to add another named driver?",
                     kIncompleteData, ui::MB_YESNO);
    if (answer == ui::IDYES) return Check::Prompted;
  }
  return Check::Passed;
}

Check CheckGoodsComplete(ProposalComponent& cx) {
  const ProposalRecord& r = cx.Record;
  if (r.HasModification && r.ModificationRemarks.empty()) return Check::Failed;
  // The trailer details are blank when either the trailer number or the trailer chassis number is
  // blank.
  bool trailerBlank = Blank(r.TrailerNo) || Blank(r.TrailerChassisNo);
  if (toolkit::modStdUI::IsTrailerClass(cx.Toolkit(), r.ClassCode) && trailerBlank) return Check::Failed;
  double trailerSum = 0;
  // A non-zero trailer sum insured requires the trailer details even outside a trailer class. A
  // sum that does not parse skips this rule.
  if (vb::TryParseNumber(r.TrailerSumInsured, trailerSum) && trailerSum != 0 && trailerBlank) return Check::Failed;
  return Check::Passed;
}

Check CheckDriverDeclarationsComplete(ProposalComponent& cx) {
  const ProposalRecord& r = cx.Record;
  // Each declaration answered yes requires its description.
  if ((r.InsuranceRefused && r.InsuranceRefusedDes.empty()) || (r.TrafficOffence && r.TrafficOffenceDes.empty()) ||
      (r.LicenceSuspended && r.LicenceSuspendDes.empty()) || (r.PreviousClaim && r.ClaimDes.empty()))
    return Check::Failed;
  return Check::Passed;
}

Check CheckPreviousInsurerComplete(ProposalComponent& cx) {
  const ProposalRecord& r = cx.Record;
  // With no previous insurer, none of the previous-insurer fields are checked.
  if (!r.HasPreviousInsurer) return Check::Passed;
  for (const BStr* f : {&r.ExInsurerCode, &r.ExInsurer, &r.ExNCDCode, &r.ExNCDText, &r.ExVehicleNo,
                        &r.ExEffectiveDate, &r.ExExpiryDate})
    if (f->empty()) return Check::Failed;
  return Check::Passed;
}

Check CheckNCDPercentage(ProposalComponent& cx) {
  const ProposalRecord& r = cx.Record;
  if (!vb::IsNumeric(Variant(r.NCDPct))) return Check::Failed;
  // A positive NCD needs a previous insurer and a numeric previous NCD. For example, NCDPct "25"
  // with no previous insurer fails and points to the Premium tab.
  if (vb::CLng(Variant(r.NCDPct)) > 0 && (!r.HasPreviousInsurer || !vb::IsNumeric(Variant(r.ExNCDText))))
    return Check::Failed;
  return Check::Passed;
}

}  // namespace

// The Assess tab has no save step. An unknown tab, or a tab without a save function, does nothing.
void SavePageToRecord(ProposalComponent& cx, const BStr& tabId, const dom::DocumentPtr& page) {
  if (tabId == kTabAssess) return;
  auto it = cx.Steps.find(tabId);
  if (it != cx.Steps.end() && it->second.save) it->second.save(cx, page);
}

void RestorePageFromRecord(ProposalComponent& cx, const BStr& tabId, const dom::DocumentPtr& page,
                           dom::Window& window) {
  if (tabId == kTabAssess) {
    RestoreAssessPage(cx, page, window);
    return;
  }
  auto it = cx.Steps.find(tabId);
  if (it != cx.Steps.end() && it->second.restore) it->second.restore(cx, page, window);
}

// The report is hidden first. The record is checked again only after an earlier successful
// validation, and the flag ends up false either way, even when the new validation succeeds.
void RestoreAssessPage(ProposalComponent& cx, const dom::DocumentPtr& page, dom::Window& window) {
  if (dom::ElementPtr report = page ? page->GetElementById(u"divReport") : nullptr)
    report->SetStyle(u"display", u"none");
  if (!cx.State.RecordValidated) return;
  // The page passed in is saved through the steps of the current tab.
  SavePageToRecord(cx, cx.State.CurrentTab, page);
  ValidateForSave(cx, window);
  cx.State.RecordValidated = false;
}

void ValidateForSave(ProposalComponent& cx, dom::Window& window) {
  // Cleared first, so that any failed step below leaves the record unvalidated.
  cx.State.RecordValidated = false;
  // Page checks come first, then occupation and identity, then the save string. Each one stops the
  // chain.
  if (!ValidateAllPages(cx, window) || !CheckOccupationAndIdentity(cx, window)) return;
  // A record whose string cannot be built (its box shown) is no valid record.
  BStr text = BuildSaveString(cx);
  if (text.empty()) return;
  cx.State.LastValidSaveString = text;
  cx.State.RecordValidated = true;
}

bool ValidateAllPages(ProposalComponent& cx, dom::Window& window) {
  struct Step {
    Check (*check)(ProposalComponent&);
    const char16_t* tab;
  };
  // The order here decides which tab the user is sent to first when several pages are incomplete.
  static const Step kSteps[] = {{CheckProposerComplete, kTabProposer},
                                {CheckVehicleComplete, kTabVehicle},
                                {CheckGoodsComplete, kTabGoods},
                                {CheckDriverDeclarationsComplete, kTabDriver},
                                {CheckPreviousInsurerComplete, kTabNCD},
                                {CheckNCDPercentage, kTabPremium}};
  for (const Step& step : kSteps) {
    Check outcome = step.check(cx);
    if (outcome == Check::Passed) continue;
    // A check that showed its own box only moves the focus. A plain failure adds the generic
    // incomplete message.
    if (outcome == Check::Prompted)
      toolkit::modUIFSDK::TabFocus(window, step.tab);
    else
      ShowIncompleteTab(window, step.tab);
    return false;
  }
  return true;
}

}  // namespace pelmar::proposal::modProposal
