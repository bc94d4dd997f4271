#pragma once
// Main, the frame page of proposal entry ("mpromain.htm"): the title, command and tab buttons of
// the category, the option lists and system parameters the tab pages use, a reset record, and the
// dispatch of every command and tab the front end reports through "UIF_ID_Msg".
//
// Server operations used (the error number is not looked at; a failed call leaves the list empty):
//   "DazoRodazaded.Find.Browse"  "1", "3", "0", "7", "10", "11", "13", "14"
//                                mortgagees, states, occupations, security devices, phone and
//                                mobile prefixes, town areas, risk locations
//   "UlvoGlobal.Client.Find"  "2", "1"          occupations (search list), nationalities
//   "Cavrel.Find.Browse"  "3", "7"               scopes of cover, tariff regions
//   "Cavrel.Find.FindMotorClass"  "0", "1", "2"  the classes of the category
//   "Cavrel.Premium.GetMotorTariffRegionByAgentCode" agent   the agent's tariff region
#include "pages/proposal/pages/page_classes.h"

namespace pelmar::proposal {

class Main : public ProposalPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  void UIF_ID_Msg_onpropertychange();

  // ---- the load ----
  void InsertCommandButtons();
  void InsertTabs();
  void LoadStartData();
  // The cookie "AgentBarred", read (which deletes it) and set again.
  BStr ReadAgentBarred();

  // ---- the dispatch ----
  // The page shown in "UIF_ID_UserEx" copied into the record.
  void SaveCurrentPage();
  // True but for Save, Print Proposal and Print Cover Note of a user who must give the
  // transaction password and does not.
  bool ConfirmTransactionPassword(const BStr& command);
  // Save, Print Proposal and Print Cover Note refused to those who may not give them (message
  // 2010006); true = refused.
  bool RefuseCommand(const BStr& command);
  // The hand-over of the saved proposal to the cover-note screen ("cmdMPPrintCN").
  void PrintCoverNote();
  // The direct issue of a cover note from the proposal (direct_issue_page.cpp). No command
  // reaches it: Print Cover Note always hands the proposal over.
  void IssueCoverNoteDirect();
  void ResetScreens();
  void Enquiry();
  // After the Proposer page was left: the missing-phone or missing-e-mail reminder, once each.
  void ContactReminder();

  // ---- the commands whose workflows live in their own code; each is one method ----
  // The calculations (premium_calc.h); true when the server's answer was accepted.
  virtual bool CalculateTariffPremium();
  // The page shown saved into the record first.
  virtual bool CalculateRatedPremium();
  // Save Proposal (save_workflow.h); true when the proposal was written.
  virtual bool SaveProposal();
  // Print Proposal (print_workflow.h); true when the form was printed.
  virtual bool PrintProposal();

 protected:
  dom::Window& PageWindow() const;
  dom::DocumentPtr TabPage() const;

 private:
  void Dispatch(const BStr& value);
  void SwitchTab(const BStr& tabId);
};

}  // namespace pelmar::proposal
