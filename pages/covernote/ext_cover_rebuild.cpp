// The extended-cover grid of the premium page redrawn from the record's extended covers, with the
// class's automatic covers first and read-only.
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/tab_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/std_func.h"

namespace pelmar::covernote::modCoverNote {

namespace {

// The transaction types whose chosen covers are all editable.
constexpr const char16_t* kEditableTypes[] = {u"N", u"B", u"R", u"O", u"T", u"D", u"P", u"M", u"I", u"S", u"F"};

bool EditableType(const BStr& type) {
  for (const char16_t* t : kEditableTypes)
    if (type == t) return true;
  return false;
}

bool NoCoverChosen(const CoverNoteRecord& r) { return r.ExtCodes.empty() || r.ExtCodes[0].empty(); }

void ClearChosenCovers(CoverNoteEntryState& s) {
  CoverNoteRecord& r = s.Record;
  tabs::OneEmptyElement(r.ExtCodes, r.ExtMethods, r.ExtPercentages, r.ExtPremiums, r.ExtMinPremiums,
                        r.ExtSumInsureds, s.UserInExtPrms);
}

bool UserPremium(const CoverNoteEntryState& s, std::size_t i) {
  return i < s.UserInExtPrms.size() && s.UserInExtPrms[i];
}

// An editable row whose method and minimum premium come from the catalogue.
void AddFromCatalogue(CoverNoteEntryState& s, toolkit::grids::ExtCover& grid, std::size_t i) {
  CoverNoteRecord& r = s.Record;
  BStr defaultPremium, percentage;
  toolkit::grids::ExtCover::GetExtCoverDetails(r.ExtCodes[i], s.ExtCoverTable, tabs::Item(r.ExtMethods, i),
                                               tabs::Item(r.ExtMinPremiums, i), defaultPremium, percentage);
  grid.Add(r.ExtCodes[i], tabs::Item(r.ExtSumInsureds, i), tabs::Item(r.ExtPercentages, i),
           tabs::Item(r.ExtPremiums, i), r.ExtMethods[i], UserPremium(s, i));
}

void AddDisplay(CoverNoteEntryState& s, toolkit::grids::ExtCover& grid, std::size_t i, bool userPremium) {
  CoverNoteRecord& r = s.Record;
  grid.AddDisplayExtCover(r.ExtCodes[i], tabs::Item(r.ExtSumInsureds, i), tabs::Item(r.ExtPercentages, i),
                          tabs::Item(r.ExtPremiums, i), userPremium);
}

}  // namespace

void RebuildExtendedCoverGrid(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  toolkit::grids::ExtCover& grid = tabs::GridOf(s.ExtCoverGrid);

  // 1 to 3.
  grid.ClearTable();
  s.ExtFromPolicy.resize(r.ExtCodes.size(), false);
  if (s.ExtCoverTable.empty()) return;

  // 4: the automatic covers of the class; a changed list drops the covers chosen.
  if (NoCoverChosen(r)) {
    s.LastAutoExtCovers.clear();
    s.AutoExtCoverCount = 0;
    s.LastAutoExtCovers = GetAutoExtendedCovers(cx);
  } else {
    BStr automatic = GetAutoExtendedCovers(cx);
    if (automatic != s.LastAutoExtCovers) ClearChosenCovers(s);
    s.LastAutoExtCovers = automatic;
  }

  if (s.LastAutoExtCovers.empty()) {
    // 5, 6: no automatic cover.
    if (NoCoverChosen(r)) return;
    r.ExtMethods.assign(r.ExtCodes.size(), BStr());
    r.ExtMinPremiums.assign(r.ExtCodes.size(), BStr());
    if (EditableType(r.TransactionType)) {
      for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) AddFromCatalogue(s, grid, i);
    } else if (r.TransactionType == u"E") {
      // An extension shows the covers of the policy it extends as they were.
      for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
        if (i < s.ExtFromPolicy.size() && s.ExtFromPolicy[i])
          AddDisplay(s, grid, i, UserPremium(s, i));
        else
          AddFromCatalogue(s, grid, i);
      }
    }
    return;
  }

  if (!NoCoverChosen(r)) {
    // 7: the automatic covers lead, read-only; the covers after them stay editable.
    for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
      if (static_cast<std::int64_t>(i) < s.AutoExtCoverCount)
        AddDisplay(s, grid, i, false);
      else
        grid.Add(r.ExtCodes[i], tabs::Item(r.ExtSumInsureds, i), tabs::Item(r.ExtPercentages, i),
                 tabs::Item(r.ExtPremiums, i), tabs::Item(r.ExtMethods, i), false);
    }
    return;
  }

  // 8: nothing chosen yet: the automatic covers come in, read-only.
  for (const BStr& code : toolkit::modStdFunc::Split(s.LastAutoExtCovers, u";"))
    if (!code.empty()) AppendExtendedCover(cx, code);
  for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) AddDisplay(s, grid, i, false);
}

}  // namespace pelmar::covernote::modCoverNote
