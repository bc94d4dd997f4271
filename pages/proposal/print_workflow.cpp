// Print Proposal, and the print data of the text form filled from a record.
#include "pages/proposal/print_workflow.h"

#include <algorithm>

#include "client/uiutility/uiutility_ids.h"
#include "pages/proposal/commercial_form.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/save_workflow.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal::print_workflow {

namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

namespace {

constexpr char16_t kPrintTitle[] = u"Print Proposal";
constexpr char16_t kSaveTitle[] = u"Save Proposal";

// Trims the blanks at both ends; every value the print shows passes through here or through Text
// below.
BStr T(const BStr& text) { return vb::Trim(text); }
// An index past the end gives an empty text, so a parallel list shorter than its group's first
// list prints blanks instead of reading out of range.
BStr At(const TextList& list, std::size_t i) { return i < list.size() ? list[i] : BStr(); }
// An empty or blank date stays empty; any other text is converted with CDate and printed as day,
// three-letter month and four-digit year.
BStr DateText(const BStr& text) {
  return T(text).empty() ? BStr() : vb::Format(Variant::Date(vb::CDate(Variant(T(text)))), u"dd-MMM-yyyy");
}
// Thousands commas are removed before formatting and an empty amount counts as 0, so "1,234.5"
// with 2 decimals is formatted from 1234.5 and "" prints as zero with two decimals.
BStr Amount(const BStr& text, std::int32_t decimals) {
  BStr t = vb::Replace(T(text), u",", u"");
  return vb::FormatNumber(Variant(t.empty() ? BStr(u"0") : t), decimals);
}
// The age is worked out from the date of birth, not read from the record; no date of birth gives
// no age.
BStr AgeText(const BStr& dateOfBirth) {
  return T(dateOfBirth).empty() ? BStr() : ui_::GetYearsSince(T(dateOfBirth));
}
BStr Mark(bool set) { return set ? BStr(u"X") : BStr(); }

// The code is compared with each trimmed item of a semicolon list, so "02" is found in "01; 02".
// An empty code never matches, so a proposal without a scope of cover never counts as third party.
bool InList(const BStr& code, const BStr& list) {
  if (code.empty()) return false;
  for (const BStr& item : Split(list, u";"))
    if (T(item) == code) return true;
  return false;
}

// The make list the Vehicle page keeps, fetched here when that page has not yet fetched it.
const BStr& MakeList(ProposalComponent& cx) {
  ProposalState& s = cx.State;
  toolkit::ToolkitState& t = cx.Toolkit();
  // Only an empty cached list triggers a fetch, so a fetch that returned nothing is tried again on
  // the next call.
  if (!s.VehicleMakeText.empty()) return s.VehicleMakeText;
  // The local-table key is read once into the toolkit state and reused afterwards.
  if (t.UseLocalTable.empty()) ui_::GetKeyUseLocalTable(t.UseLocalTable);
  BStr list;
  try {
    // "1" reads the makes from the local table; any other value asks the server.
    if (t.UseLocalTable == u"1") {
      NullableBStr results;
      uiutility::MotorUIFindResultConstants rc{};
      ui_::SharedFind(t).Browse(results, uiutility::mufSourceVehicleMake, rc);
      list = results.value_or(BStr());
    } else {
      ui_::CallClientProxy(u"Cavrel.Find.Browse", u"0", list);
    }
  } catch (const std::exception&) {
    // A failed fetch leaves the list empty, so the make description prints blank instead of
    // stopping the print.
    list.clear();
  }
  // The list is kept in the shared state, so the Vehicle page and later prints reuse it.
  s.VehicleMakeText = list;
  return s.VehicleMakeText;
}

}  // namespace

ProposalPrintData FillPrintData(ProposalComponent& cx, const ProposalRecord& r, PrintTexts texts) {
  // The record under entry prints its texts trimmed; the copy kept with a cover note prints them
  // as they stand, but for the claims' vehicle numbers, insurers and natures.
  auto Text = [texts](const BStr& text) { return texts == PrintTexts::Trimmed ? T(text) : text; };
  const ProposalLists& lists = cx.State.Lists;
  ProposalPrintData d;
  d.ProposerName = Text(r.InsuredName);
  d.Address = Text(r.Address);
  d.PostCode = Text(r.PostCode);
  d.OldIC = Text(r.OldIC);
  d.NRIC = Text(r.NRIC);
  d.Age = AgeText(r.DateOfBirth);
  d.Nationality = Text(r.Nationality);
  d.LicenceClass = Text(r.LicenceClass);
  d.LicenceNo = Text(r.LicenceNo);
  d.Occupation = Text(r.Occupation);
  d.HouseTel = Text(r.HouseTel);
  d.EffectiveDate = DateText(r.EffectiveDate);
  // The time is derived from the effective date, not taken from the record's effective time, and
  // is left empty when there is no date.
  if (!T(r.EffectiveDate).empty())
    d.EffectiveTime = vb::Format(Variant::Date(toolkit::modStdFunc::GetEffectiveTime(Variant(T(r.EffectiveDate)))),
                                 toolkit::modStdFunc::kCoverNoteTimeFormat);
  d.ExpiryDate = DateText(r.ExpiryDate);
  d.CoverDescription = T(ui_::GetDescriptionByCode(r.ScopeOfCover, lists.ScopesOfCover));
  // Parameter 1001 lists the third-party scopes of cover.
  if (InList(T(r.ScopeOfCover), ui_::GetSysParameterValue(cx.Toolkit(), 1001)))
    d.SumInsuredText = u"THIRD PARTY";
  else if (!T(r.VehicleSumInsured).empty())
    d.SumInsuredText = Amount(r.VehicleSumInsured, 0);
  d.MakeDescription = T(ui_::GetDescriptionByCode(r.MakeCode, Split(MakeList(cx), RecordSeparator())));
  d.Model = Text(r.Model);
  d.YearOfMake = Text(r.YearOfMake);
  d.VehicleNo = Text(r.VehicleNo);
  d.LogbookNo = Text(r.LogbookNo);
  d.CapacityText = Text(r.Capacity) + u" " + Text(r.CapacityUOM);
  d.EngineNo = Text(r.EngineNo);
  d.ChassisNo = Text(r.ChassisNo);
  d.Colour = Text(r.Colour);
  d.SeatCapacity = Text(r.SeatCapacity);
  d.Mortgagee = Text(r.Mortgagee);
  d.UseDescription = T(ui_::GetDescriptionByCode(
      r.UseCode, Split(toolkit::modPrintCN::BrowseClassUses(Variant(r.ClassCode)), RecordSeparator())));

  // The record keeps a single empty entry for no drivers, so only a non-empty first name opens
  // section E. After that, every entry is copied, including any later empty ones.
  d.HasNamedDrivers = !At(r.DriverNames, 0).empty();
  if (d.HasNamedDrivers)
    for (std::size_t i = 0; i < r.DriverNames.size(); ++i) {
      d.DriverNames.push_back(Text(r.DriverNames[i]));
      d.DriverICNos.push_back(Text(At(r.DriverICNos, i)));
      d.DriverAges.push_back(AgeText(At(r.DriverDOBs, i)));
      d.DriverOccupations.push_back(T(ui_::GetDescriptionByCode(At(r.DriverOccupations, i), lists.Occupations)));
      d.DriverRelationships.push_back(Text(At(r.DriverRelationships, i)));
    }

  // Rows with an empty date are skipped and the rest are packed from slot 0, at most five. For
  // example, dates "d1", "", "d3" fill slots 0 and 1 with rows 0 and 2.
  if (!T(At(r.ClaimDates, 0)).empty()) {
    std::size_t slot = 0;
    for (std::size_t i = 0; i < r.ClaimDates.size() && slot < 5; ++i) {
      if (T(r.ClaimDates[i]).empty()) continue;
      d.ClaimDates[slot] = DateText(r.ClaimDates[i]);
      d.ClaimVehicleNos[slot] = T(At(r.ClaimVehicleNos, i));
      d.ClaimInsurers[slot] = T(At(r.ClaimInsurers, i));
      d.ClaimNatures[slot] = T(At(r.ClaimNatures, i));
      d.ClaimAmounts[slot] = Amount(At(r.ClaimAmounts, i), 2);
      ++slot;
    }
  }

  if (!At(r.ExtCodes, 0).empty()) {
    const BStr allRiders = ui_::GetSysParameterValue(cx.Toolkit(), 1007);
    const BStr excluded = ui_::GetSysParameterValue(cx.Toolkit(), 1012);
    for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
      const BStr& code = r.ExtCodes[i];
      // Empty codes and the codes held in parameters 1007 and 1012 are not printed; each premium
      // is taken from the same row as its code.
      if (code.empty() || code == allRiders || code == excluded) continue;
      d.ExtCoverNames.push_back(T(ui_::GetDescriptionByCode(code, cx.State.ExtCoverCatalogue)));
      d.ExtCoverPremiums.push_back(Amount(At(r.ExtPremiums, i), 2));
    }
  }

  // Exactly one box of each yes/no pair is marked.
  d.PrevInsuredYes = Mark(r.HasPreviousInsurer);
  d.PrevInsuredNo = Mark(!r.HasPreviousInsurer);
  d.ExInsurer = Text(r.ExInsurer);
  d.ExPolicyNo = Text(r.ExPolicyNo);
  d.ExVehicleNo = Text(r.ExVehicleNo);
  // The previous period's dates print only when a previous insurer is declared; its name and
  // numbers print in either case.
  if (r.HasPreviousInsurer) {
    d.ExEffectiveDate = DateText(r.ExEffectiveDate);
    d.ExExpiryDate = DateText(r.ExExpiryDate);
  }
  // The percentage is not trimmed, and "%" is added even when it is empty.
  d.NCDPctText = r.NCDPct + u"%";
  d.NCDYears = Text(r.NCDYears);
  d.InfirmityYes = Mark(r.PhysicalInfirmity);
  d.InfirmityNo = Mark(!r.PhysicalInfirmity);
  d.MentalYes = Mark(r.MentalDisease);
  d.MentalNo = Mark(!r.MentalDisease);
  return d;
}

void PrintFromRecord(ProposalComponent& cx) {
  modPrintProp::PrintProposalText(FillPrintData(cx, cx.Record), ui_::GetSysParameterValue(cx.Toolkit(), 1031));
}

void PrintFromSnapshot(ProposalComponent& cx) {
  modPrintProp::PrintProposalText(FillPrintData(cx, cx.State.SnapshotRecord, PrintTexts::AsStored),
                                  ui_::GetSysParameterValue(cx.Toolkit(), 1031));
}

bool PrintProposal(ProposalComponent& cx, dom::Window& frame) {
  ProposalState& s = cx.State;
  bool commercial = s.ProposalCategory == kCommercialVehicle;
  try {
    // Once a cover note exists, the form is printed from the values kept with it. None of the
    // checks or the write below run.
    if (s.CoverNoteGenerated) {
      int answer = ui::MessageBox(ui::GetActiveWindow(),
                                  u"Cover Note has been generated for this Proposal.\r\nProposal will only be printed "
                                  u"with the last saved values.",
                                  kPrintTitle, ui::MB_OKCANCEL | ui::MB_ICONINFORMATION);
      if (answer != ui::IDOK) return false;
      if (commercial)
        modProposal::PrintCommercialProposal(cx);
      else
        PrintFromSnapshot(cx);
      return true;
    }
    // Stale extended-cover details are refreshed first, so the checks and the write that follow
    // see current values.
    if (s.ExtDetailsStale) modProposal::RefreshExtCoverDetails(cx);
    // Each step must succeed before the next one runs. Any refusal returns before anything is
    // printed.
    if (!save_workflow::CheckForSave(cx, frame, save_workflow::CheckFor::Print)) return false;
    if (!save_workflow::RecalculateIfChanged(cx, frame, kPrintTitle)) return false;
    if (!save_workflow::CheckExtendedCoverRules(cx, frame)) return false;
    if (!save_workflow::WriteProposal(cx, frame, kSaveTitle, save_workflow::WriteFor::Print)) return false;
    ui::MessageBox(ui::GetActiveWindow(), u"Proposal is saved.", kSaveTitle, ui::MB_OK | ui::MB_ICONINFORMATION);
    if (commercial)
      modProposal::PrintCommercialProposal(cx);
    else
      PrintFromRecord(cx);
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

}  // namespace pelmar::proposal::print_workflow
