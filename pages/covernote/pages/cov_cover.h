#pragma once
// COVCover, the Cover tab of the cover-note screen ("COVCover.htm"): the insured, the transaction
// type, the cover and period, the vehicle, the agent and client, the document and cover-note
// numbers. It keeps nothing of its own between loads but the trailer number last left: each load
// builds the page, shows the entry state on it and runs the work the frame page left for it
// (CoverTabCommand, the extension and road-tax transfer hand-overs).
//
// Sources: cov_cover.cpp (load, build, transaction type, class and list handlers),
// cov_cover_fields.cpp (insured type, class of cover, the yes/no questions, dates, numbers,
// contacts and the driving checks), cov_cover_client.cpp (identity of the insured and the client
// reads), cov_cover_entry.cpp (the display of the entry, the base document, the class uses, the
// policy choice and the flags kept across the display).
//
// Server operations used here (the document reads are covernote/document_read.h's):
//   "UlvoGlobal.Client.Read"     client code                          error 0: one client record
//   "UlvoGlobal.Client.Validate" name ("'" doubled) U+FFFB identity   the matching clients
//   "UlvoGIUWR.CoverNote.Read"   number U+FFFB agent U+FFFB "1"       the base cover note
//   "Cavrel.Policy.Read"         number U+FFFB agent U+FFFB "1"       number U+FFFB the base policy
#include <vector>

#include "pages/covernote/document_read.h"
#include "pages/covernote/pages/page_classes.h"

namespace pelmar::covernote {

class COVCover : public CoverNoteTabPage {
 public:
  COVCover() : CoverNoteTabPage(kTabCover) {}

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  // The driving-experience check once more as the tab is left; the frame saved the tab before.
  void DHTMLPage_Unload() override;

  // Set by an enquiry hand-over; read and cleared by the renewal read of the document read.
  bool EnquiryForceRead = false;

  // Element formats, mode-dependent buttons and every option list of the page.
  void BuildPage();

  // ---- list and check-box handlers ----
  void cboTransactionType_onchange();
  void cboClassCode_onchange();
  void cboMotorCoverCode_onchange();
  void cboState_onchange();
  void cboInsOcc_onchange();
  bool chkArmyIC_onclick();
  bool chkNewAdd_onclick();

  // ---- insured type, class of cover and the yes/no questions ----
  bool optPersonalType_onclick();
  bool optCompanyType_onclick();
  bool optPrivateCover_onclick();
  virtual bool optCommercialCover_onclick();
  bool optMotorcycleCover_onclick();
  bool optFTZYes_onclick();
  bool optFTZNo_onclick();
  bool optGSTRegisteredYes_onclick();
  bool optGSTRegisteredNo_onclick();
  bool optPDPAYes_onclick();
  bool optPDPANo_onclick();
  // The identity, licence, gender, nationality, occupation and business fields of a person or a
  // company; resetServiceTax sets the entry's service-tax percentage to "0".
  void ApplyPersonalInsuredLayout(bool resetServiceTax);
  void ApplyCompanyInsuredLayout();

  // ---- date of birth, licence and the driving-experience rule ----
  void txtDOB_onblur();
  void txtLicenseDate_onblur();
  // True when the years of driving plus the minimum driving age do not exceed the driver's age (or
  // a field is empty); otherwise the message, and the licence box emptied and focused.
  bool CheckDrivingExperience();

  // ---- numbers, agent, client code, issue date, address, phones and e-mail ----
  void txtCoverNoteNumber_onblur();
  bool txtCoverNoteNumber_onkeypress();
  void txtCoverNoteNumber1_onblur();
  bool txtCoverNoteNumber1_onkeypress();
  void txtAgentCode_onblur();
  bool txtClientCode_onkeypress();
  void txtDateOfIssue_onblur();
  void txtAddress_onblur();
  void txtBizTel_onblur();
  void txtPostal_onblur();
  void txtHouseTel_onblur();
  void txtMobileTel_onblur();
  void txtEmail_onblur();
  bool txtEmail_onkeypress();
  bool txtMortgagee_onkeypress();

  // ---- identity of the insured ----
  void txtNRIC_onblur();
  void txtOldNRIC_onblur();
  bool txtOldNRIC_onclick();
  void txtBusinessRegistration_onblur();
  void txtName_onblur();
  // The entry's insured type and gender on the page, with the layout of that type.
  void ShowInsuredType();

  // ---- period of cover, document number and premium tab ----
  void txtEffectiveDate_onblur();
  bool txtEffectiveDate_onkeypress();
  void txtExpiryDate_onblur();
  bool txtExpiryDate_onkeypress();
  void txtDocumentNumber_onblur();
  bool txtDocumentNumber_onkeypress() { return true; }
  // "COVOPrem" for a type-"O" entry not yet switched, else the premium tab by date.
  void RestorePremiumTab();
  // The tariff ("COVPrem") or rated ("COVNPrem") premium tab by the date of the cover; nothing for
  // transaction type "O".
  virtual void ChoosePremiumTabByDate();

  // ---- class group, vehicle and trailer numbers ----
  // 0 private car, 1 motorcycle, 2 commercial vehicle: the class list, the trailer box and the
  // named drivers of the group.
  void ApplyClassGroup(int group);
  void txtVehicleNumber_onblur();
  bool txtVehicleNumber_onkeypress();
  virtual void txtTrailerNumber_onblur();
  bool txtTrailerNumber_onkeypress();

  // ---- the entry on the page ----
  // The Cover restore, the premium tab, the rules and the locks by class, transaction type,
  // document read, mode and agent type; the change flags are kept while the tab loads.
  virtual void ShowEntry();
  // The thirteen change flags (index 6 unused) and their restore.
  void SaveEntryFlags(std::vector<bool>& flags);
  void RestoreEntryFlags(const std::vector<bool>& flags);

  // ---- the base document of a transfer or an extension ----
  void ReadBaseDocument(const BStr& documentNumber);
  // coverNote: a cover-note record, else a policy record.
  void StoreBaseDocument(bool coverNote, const std::vector<BStr>& record);

  // ---- clients ----
  // The client record of a code, or "" after the message of a failed read.
  BStr GetClient(const BStr& code);
  void StoreClient(const BStr& record);
  // The client of the document just read merged into the entry.
  void ReadDocumentClient();
  // A client record on the page: all of it, or (one client found by identity) the empty fields.
  void ShowClient(const BStr& record);
  void ShowValidatedClient(const BStr& record);
  // The client's address fields emptied / put back from the client master copy.
  virtual void ClearClientAddress();
  virtual void RestoreClientAddress();
  void LockClientDetails();

  // ---- class uses, policy choice ----
  // The class uses of the entry's class into "cboClassUse".
  virtual void GetUse();
  // The policies found for a document number offered in "Enquiry Options"; a choice reads the
  // policy again with its key. True when one was chosen.
  bool ShowEnquiryOptions(const BStr& choices);
  BStr CountListItems(const BStr& text);

  // ---- reads and searches (covernote/document_read.h) ----
  virtual void cmdReadCNoteNo_onclick();
  virtual void cmdReadDocNo_onclick();
  void cmdSearchDocNo_onclick();
  void cmdReadClientCode_onclick();
  void cmdSearchClientCode_onclick();
  void cmdSelectMortgagee_onclick();

 protected:
  dom::Window& PageWindow() const;
  // What the document reads reach of this page; it keeps the reads' flags between two reads.
  CoverTabSite& ReadSite();
  // The elements' state helpers on this page.
  void Show(BStrView id, bool shown);
  void UpperCase(BStrView id);

 private:
  void AttachFieldHandlers();
  bool ClassOptionClicked(int group);
  void LookUpClient(const BStr& identity);
  void PeriodByNumber(bool placeholder);
  bool RefuseNewRegistrationPair(BStrView leftId);

  CoverTabSite readSite_;
  BStr lastTrailerNumber_;
};

}  // namespace pelmar::covernote
