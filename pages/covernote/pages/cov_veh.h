#pragma once
// COVVeh, the Vehicle tab of the cover-note screen ("COVVeh.htm"): make, model, body, capacity and
// unit, seats, year made, engine, chassis and logbook numbers, the security device, the named
// persons (the toolkit's Driver grid in "divNPersonHeader"/"divNPerson") and, for commercial
// vehicles, the hazardous-goods answer and the commercial-vehicle details.
//
// Each load builds the page afresh from the entry state (its lists, the layout of the class and
// transaction type, the named-person grid) and restores the stored values into it; the frame page
// saves the page into the entry state before it leaves the tab.
//
// Server operations used:
//   "Cavrel.Find.BrowseUOM"               class code -> units of the class (code U+FFFE text, by
//                                         U+FFFF); with "Use Local Table" "1" Find.BrowseUOM instead
//   "Cavrel.Find.FindVehicleModel"        make U+FFFB model text -> model records (code, name,
//                                         capacity, unit, body, seats); 2: too many models
//   "DazoRodazaded.Validation.VehicleModel"  model text -> make, model code, name, capacity, unit,
//                                         body, seats (trade-plate make only)
#include "pages/covernote/pages/page_classes.h"
#include "platform/dom/dom.h"

namespace pelmar::covernote {

class COVVeh : public CoverNoteTabPage {
 public:
  COVVeh() : CoverNoteTabPage(kTabVehicle) {}

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  // The make list's change (also the page class's one public member).
  void VehicleMake_OnChange();

  // ---- make, model, body and unit ----
  bool cmdSelectModel_onclick();
  void txtModel_onblur();
  bool cmdSelectBody_onclick();
  void cboVehicleUOMCode_onchange();
  void cboVehicleUOMCode_onblur();

  // ---- field checks, security device, named persons ----
  void cboSecurityDevice_onchange();
  bool lnkAddNPerson_onclick();
  bool lnkDeleteNPerson_onclick();
  void txtCapacity_onblur();
  void txtSeatingCapacity_onblur();
  void txtYearMade_onblur();
  void txtNoOfClaims_onblur();

  bool Loaded() const { return loaded_; }

 protected:
  void SetUpPage();
  void ApplyTransactionTypeRules();
  void UnlockVehicleFields();
  void LockVehicleFields();
  void MarkPageUnloaded();
  void ClearModelFields();
  // Trade-plate classes: the fixed make and model, "-" for the numbers (load step 13).
  void ApplyTradePlateValues();
  // An empty named-person row (the add link's work).
  void AddEmptyNamedPerson();

 private:
  void Load();
  CoverNoteEntryState& State() { return Component().Entry(); }
  dom::Window& PageWindow() const;
  // The text of the capacity rewritten with 0 or 2 decimals.
  void RewriteCapacity(int decimals);

  bool loaded_ = false;
  BStr lastTransactionType_;
};

}  // namespace pelmar::covernote
