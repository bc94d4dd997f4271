#pragma once
// The Vehicle, NCD and premium tabs of the amendment screen. Each load builds the page, restores it
// from AmendmentEntryState and locks what the amendment does not let change: the Vehicle tab keeps
// only the year of make open, the NCD and tariff premium tabs nothing; the rated premium tab opens
// its sums insured by transaction type and cover, and the "O" tab its five boxes. A read-only box
// still raises its key and blur events, so the handlers stay bound; a disabled list raises none.
//
// Server operations used:
//   "Cavrel.Find.BrowseUOM"                  class code -> units of the class (local table with
//                                            "Use Local Table" "1")
//   "Cavrel.Find.FindVehicleModel"           make U+FFFB model text -> models; 2: too many
//   "DazoRodazaded.Validation.VehicleModel"  model text -> make, code, name, capacity, unit, body,
//                                            seats (only for the make of parameter 1034)
//   "DazoRodazaded.Find.Browse" "6"          the insurers of the NCD tab's search ("[NONE]" first)
#include <cstdint>

#include "pages/amendment/pages/page_classes.h"

namespace pelmar::amendment {

// CNAAVeh ("CNAAVeh.htm", "COVVeh").
class CNAAVeh : public AmendmentTabPage {
 public:
  CNAAVeh() : AmendmentTabPage(covernote::kTabVehicle) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void VehicleMake_OnChange();
  void BuildPage();
  void ApplyTransactionType();
  void EnableVehicleFields();
  void ClearModelFields();
  void LockVehicleTab();
  // The loaded flag cleared and the named-person delete link let go.
  void MarkPageUnloaded();

  bool cmdSelectModel_onclick();
  void txtModel_onblur();
  void txtCapacity_onblur();
  void cboVehicleUOMCode_onblur();
  void txtSeatingCapacity_onblur();
  void txtYearMade_onblur();
  bool lnkAddNPerson_onclick();
  bool lnkDeleteNPerson_onclick();

  BStr AppliedTransactionType;
};

// CNAAClaims ("CNAAClm.htm", "COVNCD").
class CNAAClaims : public AmendmentTabPage {
 public:
  CNAAClaims() : AmendmentTabPage(covernote::kTabNCD) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void BuildNCDTab();
  void LockNCDTab();
  bool optExInsurerYes_onclick();
  bool optExInsurerNo_onclick();
  void lnkSearchExInsurer_onclick();
  void lnkAccDelete_onclick();
};

// CNAAPrm ("CNAAPrm.htm", "COVPrem"), the tariff premium.
class CNAAPrm : public AmendmentTabPage {
 public:
  CNAAPrm() : AmendmentTabPage(covernote::kTabPremium) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void BuildPage();
  void LockPage();
  void txtLoadPercentage_onblur();
  void txtExcessAmount1_onblur();
  void chkTrailerNP_onclick();
  void lnkExtDelete_onclick();
};

// CNAANPrm ("CNAANPrm.htm", "COVNPrem"), the rated premium.
class CNAANPrm : public AmendmentTabPage {
 public:
  CNAANPrm() : AmendmentTabPage(covernote::kTabRatedPremium) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void BuildPage();
  void ApplySumInsuredRules();
  void lnkExtDelete_onclick();
};

// CNAAOPrm ("CNAAOPrm.htm", "COVOPrem"), the premium of transaction type "O".
class CNAAOPrm : public AmendmentTabPage {
 public:
  CNAAOPrm() : AmendmentTabPage(covernote::kTabOtherPremium) {}
  void DHTMLPage_Load() override;
};

}  // namespace pelmar::amendment
