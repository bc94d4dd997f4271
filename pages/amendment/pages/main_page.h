#pragma once
// CNAAMain, the frame page of the cover-note amendment screen ("CNAAMain.htm"): the session values,
// system parameters and option lists the tab pages use, the tab and command buttons, a fresh state,
// the enquiry screen's hand-over queued for the Cover tab, and the dispatch of every command and
// tab the front end reports through "UIF_ID_Msg".
//
// Server operations used (the error number is not looked at; a failed call leaves the list empty):
//   "Cavrel.Find.Browse"  "3", "1", "0", "7"       scopes of cover, bodies, makes, tariff regions
//   "DazoRodazaded.Find.Browse"  "3", "0", "7", "13", "14"
//                                 states, occupations, security devices, towns, risk locations
//   "UlvoGlobal.Client.Find"  "1", "2", "3"        nationalities, occupations, natures of business
//   "Cavrel.Premium.GetMotorTariffRegionByAgentCode" agent   the agent's tariff region
//   "CavrelBS.Find.FindExtendedCoverDetails" class U+FFFB cover   the extended-cover catalogue
// With "Use Local Table" "1" the first six lists come from the local tables (Find) and the
// security devices stay empty.
#include "pages/amendment/pages/page_classes.h"

namespace pelmar::amendment {

class CNAAMain : public AmendmentPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  void UIF_ID_Msg_onpropertychange();

  // ---- the load ----
  void LoadLists();
  void InsertTabs();
  void InsertCommandButtons();
  void QueueHandOverDocument();

  // ---- the commands ----
  void LoadExtCoverCatalogue();
  void ResetScreen();
  void Enquiry();
  // The workflows of their own code; each is one method. The calculations are premium_calc.h's and
  // the save save.h's, over the frame's window and the tab page in view.
  virtual void CalculateTariffPremium();
  virtual void CalculateRatedPremium();
  virtual void SaveAmendment();

  bool Loaded = false;

 protected:
  // The document of the tab page in view ("UIF_ID_UserEx"); null when none.
  dom::DocumentPtr TabPage() const;

 private:
  void Dispatch(const BStr& value);
  void EndPageInView();
};

}  // namespace pelmar::amendment
