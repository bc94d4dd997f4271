#pragma once
// Proposer ("mpropps.htm"), the first tab of proposal entry: who proposes and for what. At load it
// fills its lists, restores itself from the record and applies the entry mode; its handlers keep
// the record consistent while the user types; its links read a stored proposal, quotation or
// client into the entry.
#include <vector>

#include "pages/proposal/pages/page_classes.h"

namespace pelmar::proposal {

class Proposer : public ProposalTabPage {
 public:
  Proposer() : ProposalTabPage(kTabProposer) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  // ---- handlers ----
  bool optPersonal_onclick();
  bool optCompany_onclick();
  void cboClass_onchange();
  void selSOC_onchange();
  bool chkNewAdd_onclick();
  void txtAgentCode_onblur();
  void txtEffDate_onblur();
  void txtExpDate_onblur();
  void txtVehNo_onblur();
  void lnkGo_onclick();
  void lnkGo1_onclick();
  void lnkGo2_onclick();
  // The searches and enquiries of the reads, and the occupation, business and mortgagee searches.
  void lnkSearch_onclick();
  void lnkSearch1_onclick();
  void lnkSearch2_onclick();
  void lnkSearchOcc_onclick(const char16_t* box);
  void lnkSearchMort_onclick();

  // ---- the insured's field checks ----
  void txtNRIC_onblur();
  void txtOldIC_onblur();
  bool chkArmyIC_onclick();
  void txtDOB_onblur();
  void txtLicenseDate_onblur();
  void txtBusRegNo_onblur();
  void txtInsuredName_onblur();
  void txtAdd_onblur();
  void txtPostCode_onblur();
  // The six telephone boxes: the box, its prefix list (true: mobile) and the entered client's member.
  void CheckTelephone(const char16_t* box, bool mobile, BStr ClientRecord::* member);
  void CheckEmail(const char16_t* box);
  void txtOccupation_onblur(const char16_t* box);
  // Looks the insured up among the clients after the identity number (person) or the business
  // registration number (company).
  void ClientLookUp(bool afterIdentityNumber);

  // ---- the reads ----
  // Reads the proposal by the number as the user typed it (head-office users: agent "?" number).
  // Each gives true when a document was applied to the entry (its record replaced the entry's).
  bool ReadProposal(const BStr& number);
  bool ReadQuotation(const BStr& number);
  // The client record of the code, or "" after the message of a failed read.
  BStr ReadClient(const BStr& code);
  // The client replaces the insured of the page and the record.
  void ShowClient(const BStr& client);
  // The client fills the insured fields that are still empty; then it is read again and stored.
  void MergeClient(const BStr& client);
  void RestoreClientAddress();
  // The number into txtProposalNo, then read.
  void OpenProposalNo(const BStr& number);
  bool IsCategoryClass(const BStr& classCode);

 private:
  void FillOptionLists();
  void RestorePage();
  void RefreshUseList();
  void ShowPersonalBlock(bool clearServiceTax);
  void ClearAddress();
  // The vehicle box's period rules; also run when the box is restored.
  void ApplyPeriodForVehicle();
  // Save, Print Proposal and Print Cover Note for the user's rights.
  bool MayEdit() const;
  void SetButtons(bool enable);
  void AfterRead();
  void AttachSearches(const dom::DocumentPtr& d);
  // The client of the code read and shown, and the army identity number marked (lnkGo2's steps).
  void ReadClientIntoPage(const BStr& code);
  // A search dialog opened with DialogOpen set; its answer.
  Variant OpenDialog(const char16_t* url, const BStr& argument, const char16_t* features);
};

}  // namespace pelmar::proposal
