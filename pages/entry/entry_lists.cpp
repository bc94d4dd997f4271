// The named drivers and the extended covers of an entry, and the authorised-driver code.
#include <array>

#include "pages/entry/entry_procedures.h"
#include "pages/entry/tab_ids.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"

namespace pelmar::covernote::modCoverNote {

namespace {

// The column order here matches NamedDriverRows::Columns, so index i pairs the same column in
// stored and copied lists.
std::array<TextList*, 8> Columns(const NamedDriverLists& d) {
  return {&d.names, &d.icNos, &d.dobs, &d.licenceDates, &d.licenceNos, &d.genders, &d.occupations, &d.relationships};
}

// userPremiums is a std::vector<bool> and not a TextList, so callers handle it on its own.
std::array<TextList*, 6> Columns(const ExtendedCoverLists& e) {
  return {&e.codes, &e.sumInsureds, &e.percentages, &e.premiums, &e.minPremiums, &e.methods};
}

// An index past a shorter list reads as "", so ragged parallel lists never overrun.
BStr At(const TextList& list, std::size_t index) { return index < list.size() ? list[index] : BStr(); }

// Adds a cover at the end (or into the empty first entry) with the catalogue's default premium
// and percentage, and with its method and minimum premium when full. The lists come from a read
// and need not be as long as the codes: a shorter one is padded with empty entries first.
void AddCover(EntryHost& entry, const BStr& code, bool full) {
  ExtendedCoverLists e = entry.ExtendedCovers();
  // By the list rule, a single empty code means no covers. For example, codes {""} give k = 0
  // (overwritten), and {"A","B"} give k = 2 (appended).
  const bool intoFirst = !e.codes.empty() && e.codes[0].empty();
  const std::size_t k = intoFirst ? 0 : e.codes.size();
  // Every column is padded to at least k+1 entries so that index k exists in each.
  for (TextList* a : Columns(e))
    if (a->size() <= k) a->resize(k + 1);
  if (e.userPremiums.size() <= k) e.userPremiums.resize(k + 1, false);
  // When full is false, the method and minimum passed in are empty and whatever the call returns
  // for them is discarded.
  BStr method = full ? e.methods[k] : BStr();
  BStr minimum = full ? e.minPremiums[k] : BStr();
  // The catalogue's premium and percentage are written straight into slot k.
  toolkit::grids::ExtCover::GetExtCoverDetails(code, entry.ExtCoverCatalogue(), method, minimum, e.premiums[k],
                                               e.percentages[k]);
  if (full) {
    e.methods[k] = method;
    e.minPremiums[k] = minimum;
  }
  e.codes[k] = code;
  e.sumInsureds[k] = BStr(u"0");
  // This keeps the flags at least as long as the codes, with the new ones false.
  if (e.userPremiums.size() < e.codes.size()) e.userPremiums.resize(e.codes.size(), false);
}

}  // namespace

NamedDriverRows CurrentNamedDrivers(EntryHost& entry) {
  NamedDriverRows list;
  toolkit::grids::Driver* grid = entry.DriverGrid();
  if (entry.CurrentPage() == kTabVehicle && grid) {
    // Each column is sized one past the grid's driver count before the grid fills it; for example,
    // 2 drivers give 3 entries per column.
    std::size_t n = static_cast<std::size_t>(grid->GetNoOfDrivers()) + 1;
    for (TextList* c : list.Columns()) c->assign(n, BStr());
    grid->GetNamedDrivers(list.names, list.icNos, list.dobs, list.licenceDates, list.licenceNos, list.genders,
                          list.occupations, list.relationships);
  } else {
    // These are copies, so the caller can change the result without touching the entry.
    auto stored = Columns(entry.NamedDrivers());
    auto target = list.Columns();
    for (std::size_t i = 0; i < 8; ++i) *target[i] = *stored[i];
  }
  return list;
}

void RemoveNamedDriver(EntryHost& entry, const BStr& name) {
  // The source is taken before the stored columns are cleared, because off the Vehicle tab it is
  // copied from those same lists.
  NamedDriverRows source = CurrentNamedDrivers(entry);
  auto columns = Columns(entry.NamedDrivers());
  auto from = source.Columns();
  for (TextList* c : columns) c->clear();
  for (std::size_t i = 0; i < source.names.size(); ++i) {
    // Every row whose name matches, ignoring case, is dropped, not just the first.
    if (EqualsNoCase(source.names[i], name)) continue;
    for (std::size_t c = 0; c < 8; ++c) columns[c]->push_back(At(*from[c], i));
  }
  // Removing the last driver leaves one empty entry in each column, following the list rule.
  if (columns[0]->empty())
    for (TextList* c : columns) c->assign(1, BStr());
}

void RemoveExtendedCover(EntryHost& entry, const BStr& code) {
  ExtendedCoverLists e = entry.ExtendedCovers();
  auto arrays = Columns(e);
  // The kept rows are built aside and moved in at the end, so the entry's lists are not changed
  // while they are being read.
  std::array<TextList, 6> kept;
  std::vector<bool> keptFlags;
  for (std::size_t i = 0; i < e.codes.size(); ++i) {
    if (e.codes[i] == code) continue;
    for (std::size_t a = 0; a < 6; ++a) kept[a].push_back(At(*arrays[a], i));
    // A row without a flag counts as not typed.
    keptFlags.push_back(i < e.userPremiums.size() && e.userPremiums[i]);
  }
  if (kept[0].empty()) {
    for (auto& a : kept) a.assign(1, BStr());
    keptFlags.assign(1, false);
  }
  for (std::size_t a = 0; a < 6; ++a) *arrays[a] = std::move(kept[a]);
  e.userPremiums = std::move(keptFlags);
}

void AddExtendedCover(EntryHost& entry, const BStr& code) { AddCover(entry, code, false); }

void AddExtendedCoverFull(EntryHost& entry, const BStr& code) { AddCover(entry, code, true); }

BStr GetAuthorisedDriverCode(EntryHost& entry, bool driverCover, std::int32_t namedDriverIndex) {
  BStr group = entry.ClassType();
  // PRIVATE with driver cover gives "3"; without it, an index of 0 or 1 gives "1" and 2 or more
  // gives "2". Any class other than PRIVATE or MOTORCYCLE, COMMERCIAL included, gives "9".
  if (group == u"PRIVATE") return driverCover ? u"3" : (namedDriverIndex < 2 ? u"1" : u"2");
  if (group == u"MOTORCYCLE") return driverCover ? u"5" : u"4";
  return u"9";
}

toolkit::grids::GridElements TabGridElements(const dom::DocumentPtr& page, toolkit::grids::GridKind kind) {
  if (!page) return {};
  switch (kind) {
    case toolkit::grids::GridKind::Claim:
      return {page->GetElementById(u"AccHeaderTbl"), page->GetElementById(u"AccTbl"),
              page->GetElementById(u"lnkAccDelete")};
    case toolkit::grids::GridKind::ExtCover:
      return {page->GetElementById(u"divExtCoverHeader"), page->GetElementById(u"divExtCover"),
              page->GetElementById(u"lnkExtDelete")};
    case toolkit::grids::GridKind::Driver:
      return {page->GetElementById(u"divNPersonHeader"), page->GetElementById(u"divNPerson"),
              page->GetElementById(u"lnkDeleteNPerson")};
  }
  // A kind outside the three cases yields empty elements.
  return {};
}

}  // namespace pelmar::covernote::modCoverNote
