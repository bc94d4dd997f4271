#pragma once
// The tab pages of proposal entry after the Proposer page: Vehicle ("mproveh.htm"), Claims (the
// NCD tab, "mproclm.htm"), Premium (tariff, "mproprem.htm"), NewPremium (rated, "pronprem.htm"),
// Goods ("mprogood.htm"), Drivers (the driver declarations, "mprodrv.htm") and Assess
// ("mprora.htm"). Each binds its handlers by element id in Attach; the public members are the
// handlers the tests drive. Their page-to-record and record-to-page steps are modProposal's.
#include <functional>

#include "pages/proposal/pages/page_classes.h"

namespace pelmar::proposal {

class Vehicle : public ProposalTabPage {
 public:
  Vehicle() : ProposalTabPage(kTabVehicle) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  void cboMake_onchange();
  void lnkSearchModel_onclick();
  void lnkSearchBody_onclick();
  void txtModel_onblur();
  void txtCapacity_onblur();
  void cboUOM_onchange();
  void cboUOM_onblur();
  void txtSeatCap_onblur();
  void txtYearMake_onblur();
  void cboSecurityDevice_onchange();
  void lnkNPAdd_onclick();
  void lnkNPDelete_onclick();

 private:
  void LoadOptionLists();
  void ApplyTrailerClass();
  void ApplyTradePlateClass();
};

class Claims : public ProposalTabPage {
 public:
  Claims() : ProposalTabPage(kTabNCD) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  bool optExInsurerYes_onclick();
  bool optExInsurerNo_onclick();
  void lnkSearchExInsurer_onclick();
  void txtExEffDate_onblur();
  void txtExExpDate_onblur();
  void lnkAccAdd_onclick();
  void lnkAccDelete_onclick();
};

// What the two premium pages of proposal entry share: the boxes the shared rules work on.
class ProposalPremiumPage : public ProposalTabPage {
 public:
  struct Boxes {
    const char16_t* vehicleSum;
    const char16_t* trailerSum;
    const char16_t* tariffPremium;
    const char16_t* excess;
    const char16_t* payModeLabel;
  };
  ProposalPremiumPage(const char16_t* tabId, Boxes boxes) : ProposalTabPage(tabId), boxes_(boxes) {}
  void Attach(const dom::WindowPtr& window) override;

  void SumInsured_onblur(const char16_t* box);
  void TariffPremium_onblur();
  void Excess_onblur();
  void lnkExtAdd_onclick();
  void lnkExtDelete_onclick();

 protected:
  // Builds the extended-cover grid in the page's containers and restores the record into the page.
  void BuildGridAndRestore();
  void CarryOutPendingAction();
  const Boxes boxes_;
  // The service tax percentage and stamp duty last shown (tariff page) or last blurred (rated page).
  BStr shownServiceTax_, shownStampDuty_;
};

class Premium : public ProposalPremiumPage {
 public:
  Premium()
      : ProposalPremiumPage(kTabPremium,
                            {u"txtVehSum", u"txtTrailerSum", u"txtTariffPrem", u"txtExcessAmt", u"lblPayMode"}) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  void txtLoadPct_onblur();
  void selNCDPct_onchange();
  void txtStaxPct_onblur();
  void txtStamp_onblur();
  void cboPayMode_onchange();
};

class NewPremium : public ProposalPremiumPage {
 public:
  NewPremium()
      : ProposalPremiumPage(kTabRatedPremium, {u"txtVehicleSumInsured", u"txtTrailerSumInsured", u"txtTariffPremium",
                                               u"txtExcessAmount1", u"lblPayMode_RMT"}) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  void txtServiceTaxPercentage_onblur();
  void txtStampDuty_onblur();
};

class Goods : public ProposalTabPage {
 public:
  Goods() : ProposalTabPage(kTabGoods) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  void txtNoOfPassengers_onblur();
  void txtTrailerNo_onblur();
  void txtMPLW_onblur();

 private:
  BStr notedTrailerNo_;
};

class Drivers : public ProposalTabPage {
 public:
  Drivers() : ProposalTabPage(kTabDriver) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
};

class Assess : public ProposalTabPage {
 public:
  Assess() : ProposalTabPage(kTabAssess) {}
  // The tab shows the page's own content: the load restores nothing into it.
  void DHTMLPage_Load() override;
};

}  // namespace pelmar::proposal
