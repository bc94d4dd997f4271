#pragma once
// What the tariff (COVPrem) and rated (COVNPrem) Premium tabs share: the start of their load (the
// extended-cover grid of this visit in "divExtCoverHeader"/"divExtCover", the region list, the tab
// order of the stamp duty and service tax), the sums-insured rules of the new-business types, the
// frame's pending focus request, the extended-cover links, the sum-insured check on leaving a sum,
// the NCD level a renewal must keep, and the unload.
#include "pages/covernote/pages/page_classes.h"
#include "platform/dom/dom.h"

namespace pelmar::covernote {

class PremiumTabPage : public CoverNoteTabPage {
 public:
  using CoverNoteTabPage::CoverNoteTabPage;

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Unload() override;

  // ---- handlers both tabs have ----
  bool lnkExtAdd_onclick();
  bool lnkExtDelete_onclick();
  bool chkShortCal_onclick();
  // The check of a sum insured on leaving it ("txtVehicleSumInsured" or "txtTrailerSumInsured").
  void SumInsured_onblur(BStrView id);

  bool Loaded() const { return loaded_; }

 protected:
  // Load steps 1 and 2 (and the region list, the tab order of the stamp duty and service tax):
  // false when the user is sent back to the Cover tab and nothing is built.
  bool BeginLoad();
  // The extended-cover grid built in the page's containers over the entry's catalogue.
  void BuildExtCoverGrid();
  // The frame's pending focus request for this tab: its message, the sum insured set to 0 and
  // focused, the request emptied. A request of another tab is left for it.
  void HonourFocusRequest();
  // The sums insured and their captions by motor cover and trailer number (new-business types).
  void ApplySumInsuredTable();
  // The tab's premium factors changed (the frame recalculates before issue).
  virtual void MarkFactorsChanged() = 0;
  // A renewal keeps the NCD level of the document read in: another level (other than none) is
  // refused with message 2010009 and the list goes back to the document's level. True when the
  // chosen level stands.
  bool KeepRenewalNCDLevel();
  dom::Window& PageWindow() const;
  CoverNoteEntryState& State() { return Component().Entry(); }
  void Display(BStrView id, bool shown);
  void Visibility(BStrView id, BStrView value);

 private:
  bool loaded_ = false;
};

}  // namespace pelmar::covernote
