#pragma once
// COVClaims, the NCD tab of the cover-note screen ("COVClm.htm", tab id "COVNCD"): the insured's
// previous insurance (insurer chosen from the search dialog, branch, policy and vehicle numbers,
// period of cover, NCD level, remarks) and the claims experience in the Claim grid. From here the
// agent asks ISM for the vehicle's NCD record (lnkNCDISM); once a request is held the tab locks
// the fields ISM's answer fills.
//
// The tab's values reach the entry state when the frame page leaves the tab (SavePageState) and
// come back at each load (RestorePageState); the page keeps only its loaded flag.
//
// Server operations used:
//   "DazoRodazaded.Find.Browse" "6"                    the insurer list (at load)
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt"         the PIAM codes of the previous insurer and
//                                                      of the motor cover (the enquiry)
//   and frmProgress's ("UlvoGIUWR.CoverNote.WriteNCDRequest", …; covernote/ncd_progress.h)
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "pages/covernote/pages/page_classes.h"

namespace pelmar::covernote {

class COVClaims : public CoverNoteTabPage {
 public:
  COVClaims() : CoverNoteTabPage(kTabNCD) {}

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  // Set by the load, cleared by the unload.
  bool Loaded() const { return loaded_; }

  // ---- handlers (bound in Attach; the page runs the option handlers itself too) ----
  bool optExInsurerYes_onclick();
  bool optExInsurerNo_onclick();
  void txtExEffDate_onblur();
  void txtExExpDate_onblur();
  void txtExPolicyNo_onblur();
  void txtExVehNo_onblur();
  void txtNoNCDRemarks_onblur();
  bool txtExInsurerBranch_onclick();
  bool lnkSearchExInsurer_onclick();
  bool lnkSearchExInsurer_onkeypress();
  bool lnkAccAdd_onclick();
  bool lnkAccDelete_onclick();
  void lnkAccAdd_onmouseover();
  void lnkAccDelete_onmouseover();
  bool lnkNCDISM_onclick();

  // ---- the ISM NCD enquiry ----
  // Collects the NCD tab's request data, checks them, asks the user, builds the "ENQ" request,
  // shows frmProgress and applies ISM's answer to the tab, which stays locked. Errors reach the
  // caller (lnkNCDISM_onclick shows them); a request that could not be written ends it quietly.
  void SendISMEnquiry();
  // True when the request can be sent; otherwise the section that lacks data is shown.
  bool CheckISMEnquiryData();
  // kind 0: the Cover tab ("1" as detail: its cover-note number), 1: the NCD tab; other kinds
  // nothing.
  void ShowISMDataIncomplete(std::int16_t kind, const BStr& detail);

 protected:
  // Shows frmProgress for the request prepared (tests replace it).
  virtual void ShowProgressForm();

 private:
  void SetUpPage();
  // True when system parameter 1137 ("S;E;T;" when empty) lists the transaction type.
  bool IsISMExcludedTransaction();
  dom::Window& PageWindow() const;
  void Display(BStrView id, bool shown);
  void LabelClass(std::initializer_list<const char16_t*> ids, const char16_t* className);

  bool loaded_ = false;
};

}  // namespace pelmar::covernote
