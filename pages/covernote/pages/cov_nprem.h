#pragma once
// COVNPrem, the rated Premium tab of the cover-note screen ("COVNPrem.htm"): the premium rated
// with the RMT rate factors. The user checks the sums insured, the tariff and basic premiums, the
// NCD level, region, short period, stamp duty, excess, pay mode and the extended covers (the
// toolkit's ExtCover grid); the handlers keep the rated tab's edit flags of the entry state.
// The tab makes no server call of its own.
#include "pages/covernote/pages/premium_tab_page.h"

namespace pelmar::covernote {

class COVNPrem : public PremiumTabPage {
 public:
  COVNPrem() : PremiumTabPage(kTabRatedPremium) {}

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  void cboNCDYear_onchange();
  void txtExcessAmount1_onblur();

 protected:
  void MarkFactorsChanged() override;
  void SetUpPage();
  void ApplySumInsuredRules();

 private:
  void Load();
};

}  // namespace pelmar::covernote
