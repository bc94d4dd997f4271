#pragma once
// COVPrem, the tariff Premium tab of the cover-note screen ("COVPrem.htm"): the sums insured, the
// tariff premium and loadings, the NCD level (fixed where ISM or the transaction type decides
// it), region, short period, taxes, charges, excess, pay mode and the extended covers (the
// toolkit's ExtCover grid), with the windscreen cover the tab adds by itself.
//
// Its handlers keep the edit flags of the entry state that tell the frame page what the user keyed
// and which premium factors changed.
//
// Server operation used:
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt"  the windscreen sum insured of the vehicle model
//                                         (SelectWindscreenSumInsured, its values quoted)
#include "pages/covernote/pages/premium_tab_page.h"

namespace pelmar::covernote {

class COVPrem : public PremiumTabPage {
 public:
  COVPrem() : PremiumTabPage(kTabPremium) {}

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  // ---- field checks ----
  void cboNCDYear_onchange();
  void cboPayMode_onchange();
  bool chkTrailerNP_onclick();
  bool txtVehicleSumInsured_onchange();
  void txtLoadPercentage_onblur();
  void txtExcessAmount1_onblur();

  // The windscreen sum insured of the entry's model, cover and date; "" when there is none.
  BStr GetWindscreenSumInsured();

 protected:
  void MarkFactorsChanged() override;
  void SetUpPage();
  void ApplySumInsuredRules();
  bool IsNCDLevelLocked();
  bool IsNCDResetRequired();
  void DefaultWindscreenCover();

 private:
  void Load();
  void ApplyTransactionTypeRules();
  void ApplyNCDLevelRules();
};

}  // namespace pelmar::covernote
