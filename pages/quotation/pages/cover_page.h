#pragma once
// Cover ("QttCover.htm"), the first tab of the quotation: the quotation read by its number, the
// insured, the vehicle and the cover. The fields switch by class group, class, scope of cover and
// insured type; single entries are checked when the user leaves them; a change of a rating value
// marks the premium as changed.
//
// Server operations used:
//   "Cavrel.Quotation.Read"  agent/number U+FFFB user U+FFFB agent -> 0 or 2 (a proposal was
//                            generated) and the data string; 1 not found; others the unknown error
#include "pages/quotation/pages/page_classes.h"

namespace pelmar::quotation {

class Cover : public QuotationPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  // group: 0 private car, 1 motorcycle, 2 commercial vehicle
  void SwitchClassGroup(int group);
  void ClassChanged();
  void ScopeOfCoverChanged();
  void ApplyClassRules(const BStr& classCode);
  void InsuredTypeChanged(bool personal);
  void lnkGo_onclick();
  void lnkSearch_onclick();
  // True when a quotation was applied to the entry (statuses 0 and 2).
  bool ReadQuotation(const BStr& key);
  void txtEffDate_onblur();
  void txtExpDate_onblur();
  void txtVehCap_onblur();
  void txtSeat_onblur();
  void txtYearMake_onblur();
  void txtNoDrivers_onblur();
  void txtPostal_onblur();

  bool PageLoaded = false;

 private:
  void ResetPremiumState();
  void BuildPage();
  void ClearTypedFlags();
};

}  // namespace pelmar::quotation
