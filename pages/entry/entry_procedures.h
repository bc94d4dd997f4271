#pragma once
// modCoverNote: the procedures of the entry state that the cover-note screen shares with the
// amendment, proposal and quotation screens. Each takes the entry it works on through EntryHost
// (the cover-note component is one) and, where it works on a page, the page's document or window.
// None has an error handler of its own: errors reach the calling page's handler.
//
// Server operations used:
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt" sql                  one field of the first row
//   "DazoRodazaded.Maintenance.ReadAgent" agent                     field 6 of the agent record
//   "DazoRodazaded.Find.Browse" "6"                                 the insurers
//   "Cavrel.Find.FindExtendedCoverDetails" class U+FFFB cover       the extended-cover catalogue
#include <array>
#include <cstdint>
#include <vector>

#include "pages/entry/entry_host.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit {
struct ToolkitState;
}

namespace pelmar::covernote::modCoverNote {

// ---- the screen's premium tab and the decline messages ----
// Shows the premium tab of tabId (hiding the other two); nothing when tabId is the page shown.
void SelectPremiumTab(EntryHost& entry, const BStr& tabId, dom::Window& window);
// The message of the entry's decline code; window is the main page's, where the Vehicle tab is
// focused.
void ShowCapacityDeclineMessage(EntryHost& entry, dom::Window& window);

// ---- rating ----
// The catalogue of the class and cover of the Cover page; with resetSelection the chosen covers
// are emptied first. Nothing without a class or cover in the record.
void LoadExtendedCoverTable(EntryHost& entry, const dom::DocumentPtr& page, bool resetSelection);
void InvalidateRating(EntryHost& entry);
// The sums insured by the cover and trailer of the Cover page, and their total.
void UpdateTotalSumInsured(EntryHost& entry, const dom::DocumentPtr& page);

// ---- named drivers and extended covers ----
// The eight columns of a list of named drivers, as values.
struct NamedDriverRows {
  TextList names, icNos, dobs, licenceDates, licenceNos, genders, occupations, relationships;
  std::array<TextList*, 8> Columns() {
    return {&names, &icNos, &dobs, &licenceDates, &licenceNos, &genders, &occupations, &relationships};
  }
};
// The named drivers as the Vehicle tab's grid holds them while that tab is shown (so unsaved rows
// count), else as the entry holds them.
NamedDriverRows CurrentNamedDrivers(EntryHost& entry);
// Removes the named driver of that name (ignoring case) from the stored lists; on the Vehicle tab
// the rows come from its grid, so unsaved rows count.
void RemoveNamedDriver(EntryHost& entry, const BStr& name);
// Removes the cover of that code, keeping the order of the others; none left gives one empty entry.
void RemoveExtendedCover(EntryHost& entry, const BStr& code);
// Adds a cover at the end (or into the empty first entry) with the catalogue's default premium and
// percentage and sum insured "0"; AddExtendedCoverFull takes the catalogue's method and minimum
// premium as well.
void AddExtendedCover(EntryHost& entry, const BStr& code);
void AddExtendedCoverFull(EntryHost& entry, const BStr& code);
BStr GetAuthorisedDriverCode(EntryHost& entry, bool driverCover, std::int32_t namedDriverIndex);

// ---- the grids' elements ----
// The containers and delete link of a grid on a tab page of the cover-note screen's layout (the
// amendment's tab pages share it); none when no page is given.
toolkit::grids::GridElements TabGridElements(const dom::DocumentPtr& page, toolkit::grids::GridKind kind);

// ---- the NCD tab ----
// The previous insurance and the claims of the NCD page into the entry; the family's named-driver
// rule runs in between. Raises 91 when the entry holds no claims grid.
void SaveNCDTab(EntryHost& entry, const dom::DocumentPtr& page);

// ---- lookups and dates ----
BStr ReadSqlField(const BStr& sql, std::int32_t fieldIndex);
BStr ReadAgentField6(const BStr& agentCode);
BStr BrowseInsurersWithNone();
BStr GetFirstParameter1040Class(EntryHost& entry);
// 1 January of the server's current year less that many years, as "dd-MMM-yyyy".
BStr GetJanFirstYearsAgo(std::int32_t years);
// The scope of the motor cover into scope: 0 or 1 from the local validation ("Use Local Table"
// "1") or the server. Any other number (a transport or server error) is reported in a box titled
// title and scope keeps its value.
void SaveScopeOfCover(toolkit::ToolkitState& toolkit, const BStr& motorCoverCode, std::int32_t& scope,
                      BStrView title);

}  // namespace pelmar::covernote::modCoverNote

namespace pelmar::covernote::premium_calc {

// "E": the day after the base document's expiry (no date there raises 13); "D", "T": the effective
// date; else "".
BStr GetRatingStartDate(modCoverNote::EntryHost& entry);
std::int32_t CountNonEmpty(const std::vector<BStr>& list);
// The amounts of the calculation records, through currency, without grouping or trailing zeros:
// RequiredAmount raises 13 for a text that is no amount ("" too); PlainAmount leaves "" as "".
BStr RequiredAmount(const BStr& text);
BStr PlainAmount(const BStr& text);
// The items of a list joined by U+FFFD.
BStr JoinItems(const TextList& list);
// The NCD amount a rated answer's own figures imply, two decimals: the tariff premium plus the
// loading less the premium after the NCD, where the NCD rated is above 0 (its percentage, or its
// level where the record rated sends only that); else "0.00".
// The rated answer carries no NCD amount of its own, and every printout that sums a note (the
// tariff premium and loading less the NCD) must come to the premium after the NCD. An amount
// that is no number counts 0.
BStr ImpliedNCDAmount(const BStr& ncdRated, const BStr& tariffPremium, const BStr& loadingAmount,
                      const BStr& premiumAfterNCD);
// A tariff loading of -9999 ("-9,999.00" as shown): the tariff's decline of the note, not an
// amount. No premium held with it is written or printed.
bool IsDeclinedLoading(const BStr& loadAmount);
// One item per extended cover, joined by U+FFFD: "0" where the user typed the premium, "1" where
// the server's stands.
BStr TypedPremiumFlags(const std::vector<bool>& typed);
// A rated answer prices no loading: the loadings a tariff calculation or the read left are not the
// rated premium's, and every printout adds the loading to the premium. Each becomes "0", as a new
// entry holds it, in the records that hold the five loadings with their total (cover note,
// amendment).
template <class Record>
void ClearLoadings(Record& r) {
  for (BStr* loading : {&r.LoadVehAgePercentage, &r.LoadVehAgeAmount, &r.LoadInsAgePercentage, &r.LoadInsAgeAmount,
                        &r.LoadClmExpPercentage, &r.LoadClmExpAmount, &r.LoadHiPerfPercentage, &r.LoadHiPerfAmount,
                        &r.LoadOthPct, &r.LoadOthAmt, &r.LoadPercentage, &r.LoadAmount})
    *loading = u"0";
}

}  // namespace pelmar::covernote::premium_calc
