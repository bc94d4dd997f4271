#pragma once
// Main, the frame page of the quotation screen ("QttMain.htm"): the title, the command buttons and
// the two tabs, the session values, defaults and option lists the tab pages use, a reset record,
// and the dispatch of every command and tab the front end reports through "UIF_ID_Msg".
//
// Server operations used (the returned number of a list is not looked at; a failed call leaves
// the list empty):
//   "Cavrel.Find.Browse"  "3", "7"                    scopes of cover, tariff regions
//   "Cavrel.Find.BrowseUOM"  class                    units of measure
//   "Cavrel.Find.FindMotorClass"  "0", "2", "1"       private-car, commercial, motorcycle classes
//   "DazoRodazaded.Find.Browse"  "3", "13", "14"      states, town areas, risk locations
//   "UlvoGlobal.Client.Find"  "1"                     nationalities
//   "Cavrel.Premium.GetMotorTariffRegionByAgentCode"  the agent's tariff region
//   "Cavrel.Quotation.Write"  key U+FFFB user U+FFFB agent U+FFFB the data string
//                             -> 0 agent/number U+FFFB date; 1 modified by another user; 2 a
//                             proposal was generated; other statuses the unknown error
#include "pages/quotation/pages/page_classes.h"

namespace pelmar::quotation {

class Main : public QuotationPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  void UIF_ID_Msg_onpropertychange();

  void LoadSessionAndLists();
  void RefreshAfterReset();
  // True when the quotation was written.
  bool SaveQuotation();
  // Before a write: true when the premium held is calculated for the values about to be written;
  // else the decline (or unknown-error) message of the last status, or the decline of a tariff's
  // loading unless the calculation this command ran showed it, and false.
  bool PremiumPriced(bool calculated);
  void PrintQuotation();
  bool ValidateSumsInsured();
  void RefreshQuotationCoverDetails();
  void ClearPageFlags();
  void EnableSaveAndPrint();
  void Enquiry();

  bool Loaded = false;
  bool Resetting = false;

 private:
  dom::DocumentPtr TabPage() const;
  void Dispatch(const BStr& value);
  // Save and Print refused to agent types "H" and "M" (message 2010006); true = refused.
  bool RefuseCommand(const BStr& command);
};

}  // namespace pelmar::quotation
