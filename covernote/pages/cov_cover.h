#pragma once
// COVCover, the Cover tab of the cover-note screen ("COVCover.htm"): the insured, the transaction
// type, the cover and period, the vehicle, the agent and client, the document and cover-note
// numbers. It keeps nothing of its own between loads: each load builds the page, shows the entry
// state on it and runs the work the frame page left for it (CoverTabCommand, the extension and
// road-tax transfer hand-overs).
#include "covernote/document_read.h"
#include "covernote/pages/page_classes.h"

namespace pelmar::covernote {

class COVCover : public CoverNoteTabPage {
 public:
  COVCover() : CoverNoteTabPage(kTabCover) {}

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  // Set by an enquiry hand-over; read and cleared by the renewal read of the document read.
  bool EnquiryForceRead = false;

  // Element formats, mode-dependent buttons and every option list of the page.
  void BuildPage();

  // ---- handlers ----
  void cboTransactionType_onchange();
  void cboClassCode_onchange();
  void cboMotorCoverCode_onchange();
  void cboState_onchange();
  void cboInsOcc_onchange();
  bool chkArmyIC_onclick();
  bool chkNewAdd_onclick();

  // ---- the rest of the tab, filled by its own code ----
  // Each is one method; the bodies here are the least the load and the handlers above rely on.
  // The entry shown on the page: the Cover tab's restore and its field rules.
  virtual void ShowEntry();
  // The tariff ("COVPrem") or rated ("COVNPrem") premium tab by the effective date; nothing for
  // transaction type "O".
  virtual void ChoosePremiumTabByDate();
  // The class uses of the entry's class into "cboClassUse".
  virtual void GetUse();
  // The commercial cover: the class list of class group 2 into "cboClassCode".
  virtual bool optCommercialCover_onclick();
  virtual void txtTrailerNumber_onblur() {}
  // The client's address fields emptied / put back from the client read.
  virtual void ClearClientAddress();
  virtual void RestoreClientAddress();
  // The reads of a cover note by number and of a document by its number.
  virtual void cmdReadCNoteNo_onclick();
  virtual void cmdReadDocNo_onclick();

 protected:
  dom::Window& PageWindow() const;
  // What the document reads reach of this page; it keeps the reads' flags between two reads.
  CoverTabSite& ReadSite();
  // The elements' state helpers on this page.
  void Show(BStrView id, bool shown);
  void UpperCase(BStrView id);

 private:
  CoverTabSite readSite_;
};

}  // namespace pelmar::covernote
