// The extended covers of the record on the premium pages' grid, and the lookups of the pages
// that the cover-note entry shares.
#include "pages/entry/entry_procedures.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "platform/automation/error.h"

namespace pelmar::proposal::modProposal {

namespace {

bool NoCover(const ProposalRecord& r) { return r.ExtCodes.empty() || r.ExtCodes[0].empty(); }

BStr& Item(TextList& list, std::size_t i) {
  if (list.size() <= i) list.resize(i + 1);
  return list[i];
}

// Method and minimum premium of each cover from the catalogue; a cover it lacks keeps its own.
void ReadDetails(ProposalComponent& cx) {
  ProposalRecord& r = cx.Record;
  for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
    BStr defaultPremium, percentage;
    toolkit::grids::ExtCover::GetExtCoverDetails(r.ExtCodes[i], cx.State.ExtCoverCatalogue, Item(r.ExtMethods, i),
                                                 Item(r.ExtMinPremiums, i), defaultPremium, percentage);
  }
}

}  // namespace

void RebuildExtCoverGrid(ProposalComponent& cx) {
  if (!cx.ExtCoverGrid) RaiseError(91);
  toolkit::grids::ExtCover& grid = *cx.ExtCoverGrid;
  grid.ClearTable();
  ProposalRecord& r = cx.Record;
  if (NoCover(r)) return;
  ReadDetails(cx);
  std::vector<bool>& typed = cx.State.ExtUserPremium;
  for (std::size_t i = 0; i < r.ExtCodes.size(); ++i)
    grid.Add(r.ExtCodes[i], Item(r.ExtSumsInsured, i), Item(r.ExtPercentages, i), Item(r.ExtPremiums, i),
             r.ExtMethods[i], i < typed.size() && typed[i]);
  cx.State.ExtDetailsStale = false;
}

void RefreshExtCoverDetails(ProposalComponent& cx) {
  if (!NoCover(cx.Record)) ReadDetails(cx);
}

BStr GetInsuredName(const ProposalComponent& cx) { return cx.Record.InsuredName; }

BStr GetPreviousInsurerList() { return covernote::modCoverNote::BrowseInsurersWithNone(); }

}  // namespace pelmar::proposal::modProposal
