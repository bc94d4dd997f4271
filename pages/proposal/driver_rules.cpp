// The named drivers of a proposal and the extended covers that pay for them kept consistent, and
// the all-riders cover of a motorcycle.
#include <array>

#include "pages/entry/entry_procedures.h"
#include "pages/entry/page_access.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal::modProposal {

namespace cn = covernote::modCoverNote;

namespace {

// Shown when the additional cover is chosen but fewer drivers beyond the first two are held than
// its premium pays for.
constexpr char16_t kIncludeDriver[] =
    u"Please include the specified named driver at the Vehicle tab or remove the associated extended coverage at "
    u"Premium tab!";
// Shown when more drivers beyond the first two are held than paid for, or when there are more than
// two with no additional cover.
constexpr char16_t kRemoveDriver[] =
    u"Please remove the specified named driver at the Vehicle tab or add the associated extended coverage at "
    u"Premium tab!";

BStr Parameter(ProposalComponent& cx, std::int32_t code) {
  return toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), code);
}

// An installation without the cover's parameter has no such cover.
bool Chosen(const ProposalRecord& r, const BStr& code) {
  if (code.empty()) return false;
  for (const BStr& c : r.ExtCodes)
    if (c == code) return true;
  return false;
}

// Named drivers apply only to the private-car category with a scope the toolkit counts as a
// named-driver cover; otherwise both driver covers are dropped.
bool CarriesNamedDrivers(ProposalComponent& cx) {
  return cx.State.ProposalCategory == kPrivateCar &&
         toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), cx.Record.ScopeOfCover);
}

// The row of the default named driver, ignoring case; -1 for none (never while 1062 is empty).
int DefaultDriverRow(ProposalComponent& cx, const cn::NamedDriverRows& rows) {
  const BStr& name = cx.State.Parameters.DefaultDriverName;
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < rows.names.size(); ++i)
    if (EqualsNoCase(rows.names[i], name)) return static_cast<int>(i);
  return -1;
}

// Any index outside the list, including the -1 from DefaultDriverRow, gives an empty text.
BStr At(const TextList& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : BStr();
}

// The eight parallel driver columns; CheckNamedDriverCovers copies them into rows.Columns() by
// position, so the two orders must match.
std::array<TextList*, 8> RecordDrivers(ProposalRecord& r) {
  return {&r.DriverNames,      &r.DriverICNos,   &r.DriverDOBs,        &r.DriverLicenceDates,
          &r.DriverLicenceNos, &r.DriverGenders, &r.DriverOccupations, &r.DriverRelationships};
}

// The named drivers become the single default driver, with the details of the row found (or the
// company's own: its registration number and gender "C").
void UseDefaultDriver(ProposalComponent& cx, const cn::NamedDriverRows& rows, int found) {
  ProposalRecord& r = cx.Record;
  BStr ic = At(rows.icNos, found);
  BStr gender = At(rows.genders, found);
  // With no row found, every detail read from rows is empty, so the IC number becomes the business
  // registration number and the gender becomes "C"; the licence number is always empty.
  BStr values[8] = {cx.State.Parameters.DefaultDriverName,
                    ic.empty() ? r.BusRegNo : ic,
                    covernote::page::FormatDate(Variant(At(rows.dobs, found))),
                    covernote::page::FormatDate(Variant(At(rows.licenceDates, found))),
                    BStr(),
                    gender.empty() ? BStr(u"C") : gender,
                    At(rows.occupations, found),
                    At(rows.relationships, found)};
  auto columns = RecordDrivers(r);
  // Each column is cut to this one entry, which drops every other driver.
  for (std::size_t i = 0; i < 8; ++i) columns[i]->assign(1, values[i]);
}

// Each column keeps one empty entry rather than becoming an empty list.
void EmptyDrivers(ProposalRecord& r) {
  for (TextList* c : RecordDrivers(r)) c->assign(1, BStr());
}

void Exclamation(BStrView text) {
  ui::MessageBox(ui::GetActiveWindow(), text, u"Incomplete Data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

}  // namespace

// The recalculation flag is set first, so every path leaves it set. Both Chosen flags are read
// once, before any change. A ComError is shown, not raised, and any changes made before it stay.
void SyncNamedDriverCovers(ProposalComponent& cx, std::int32_t n) {
  ProposalRecord& r = cx.Record;
  try {
    cx.State.TariffRecalcNeeded = true;
    BStr additional = Parameter(cx, 1008);
    BStr allDrivers = Parameter(cx, 1021);
    bool additionalChosen = Chosen(r, additional);
    bool allDriversChosen = Chosen(r, allDrivers);
    if (!CarriesNamedDrivers(cx)) {
      if (additionalChosen) cn::RemoveExtendedCover(cx, additional);
      if (allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
      return;
    }
    cn::NamedDriverRows rows = cn::CurrentNamedDrivers(cx);
    int found = DefaultDriverRow(cx, rows);
    // Example: type "C", no default driver row and n = 3 reach the last branch, which adds the
    // additional cover and removes the all-drivers one.
    if (r.InsuredType == u"P") {
      if (allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
      if (n < 3) {
        if (additionalChosen) cn::RemoveExtendedCover(cx, additional);
      } else if (!additionalChosen) {
        cn::AddExtendedCover(cx, additional);
      }
      if (found >= 0) cn::RemoveNamedDriver(cx, cx.State.Parameters.DefaultDriverName);
    } else if (found >= 0) {
      UseDefaultDriver(cx, rows, found);
      if (!allDriversChosen) cn::AddExtendedCover(cx, allDrivers);
      if (additionalChosen) cn::RemoveExtendedCover(cx, additional);
    } else if (n < 3) {
      if (additionalChosen) cn::RemoveExtendedCover(cx, additional);
      // With n = 0 a chosen all-drivers cover is kept; one or two drivers remove it.
      if ((n == 1 || n == 2) && allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
    } else {
      if (!additionalChosen) cn::AddExtendedCover(cx, additional);
      if (allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
    }
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}

// Works on the record's own driver columns rather than CurrentNamedDrivers, and shows rule
// messages only when ShowRuleMessages is set.
void CheckNamedDriverCovers(ProposalComponent& cx) {
  ProposalRecord& r = cx.Record;
  try {
    cx.State.TariffRecalcNeeded = true;
    BStr additional = Parameter(cx, 1008);
    BStr allDrivers = Parameter(cx, 1021);
    bool additionalChosen = false;
    double paid = 0;
    for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
      if (additional.empty() || r.ExtCodes[i] != additional) continue;
      additionalChosen = true;
      // Only the first matching cover counts: its premium as a whole number over 10, rounded half
      // to even; "250" gives 25, and "25" gives 2.5, which rounds to 2.
      paid = vb::RoundHalfEven(vb::CLng(Variant(At(r.ExtPremiums, static_cast<int>(i)))) / 10.0);
      break;
    }
    bool allDriversChosen = Chosen(r, allDrivers);
    if (!CarriesNamedDrivers(cx)) {
      EmptyDrivers(r);
      if (additionalChosen) cn::RemoveExtendedCover(cx, additional);
      if (allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
      return;
    }
    std::int32_t entries = static_cast<std::int32_t>(r.DriverNames.size());
    // entries counts every name entry, empty ones too. Example: four entries and a premium of 20
    // give extra 2 and paid 2, so no message is shown.
    std::int32_t extra = entries - 2;
    cn::NamedDriverRows rows;
    auto columns = RecordDrivers(r);
    auto target = rows.Columns();
    for (std::size_t i = 0; i < 8; ++i) *target[i] = *columns[i];
    int found = DefaultDriverRow(cx, rows);
    if (cx.State.ShowRuleMessages) {
      if (additionalChosen && extra < paid) Exclamation(kIncludeDriver);
      if (additionalChosen && extra > paid) Exclamation(kRemoveDriver);
      if (!additionalChosen && entries > 2) Exclamation(kRemoveDriver);
    }
    if (r.InsuredType == u"P") {
      if (allDriversChosen) cn::RemoveExtendedCover(cx, allDrivers);
      if (found >= 0) cn::RemoveNamedDriver(cx, cx.State.Parameters.DefaultDriverName);
    } else if (allDriversChosen) {
      // Runs even when found is -1, which leaves the default name with the company's details.
      UseDefaultDriver(cx, rows, found);
    } else if (!additionalChosen && entries > 2) {
      EmptyDrivers(r);
    }
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}

// The flag is set even when the cover is already chosen. Nothing is caught here, so errors from
// adding the cover reach the caller.
void EnsureAllRidersCover(ProposalComponent& cx, bool showMessage) {
  cx.State.TariffRecalcNeeded = true;
  BStr allRiders = Parameter(cx, 1007);
  if (Chosen(cx.Record, allRiders)) return;
  cn::AddExtendedCoverFull(cx, allRiders);
  if (showMessage && cx.State.ShowRuleMessages) Exclamation(u"All Riders coverage is compulsory for Motorcycle class.");
}

}  // namespace pelmar::proposal::modProposal
