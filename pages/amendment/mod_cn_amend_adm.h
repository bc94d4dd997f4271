#pragma once
// modCNAmendAdm: the amendment screen's entry state procedures: the reset, the save and restore
// dispatch by tab id, the restore of each tab, and the rules the tabs share (named drivers against
// their extended covers, the licence label, the numbered messages).
//
// Save and restore routines catch nothing: the page handler or frame command that called them
// reports the error. The two named-driver rules show their own errors and end.
#include <cstdint>

#include "pages/amendment/amendment_state.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::amendment::modCNAmendAdm {

// ---- the state ----
// A fresh amendment: page is the Cover tab's document while it is shown (its transaction type is
// kept), else null; window is the frame's (its title).
void ResetEntryState(AmendmentComponent& cx, dom::Window& window, const dom::DocumentPtr& page);
// The page of tabId into the state ("COVNCD" through the shared NCD save, the other tabs through
// the save their pages entered in TabSaves, else the tabs' own saves below);
// any other id does nothing.
void SavePageState(AmendmentComponent& cx, const BStr& tabId, const dom::DocumentPtr& page);
// The state into the page of tabId; any other id does nothing.
void RestorePageState(AmendmentComponent& cx, const BStr& tabId, const dom::DocumentPtr& page);

// ---- the save of each tab (a save a page entered in TabSaves runs in its place) ----
// The Cover tab: reloads the NCD table and the extended-cover catalogue (a change of class empties
// the chosen covers and the NCD choice, a change of cover the covers), reads the scope of cover and
// the PIAM codes of the class, and refreshes the client the client write sends.
void SaveCoverTab(AmendmentComponent& cx, const dom::DocumentPtr& page);
// "Cavrel.Find.FindNCD" of the page's class into NCDTable; resetNCD zeroes the NCD choice.
void LoadNCDTable(AmendmentComponent& cx, const dom::DocumentPtr& page, bool resetNCD);
void SaveVehicleTab(AmendmentComponent& cx, const dom::DocumentPtr& page);
void SavePremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& page);
void SaveRatedPremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& page);
void SaveOtherPremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& page);

// ---- the restore of each tab ----
void RestoreCoverTab(AmendmentComponent& cx, const dom::DocumentPtr& page);
void RestoreVehicleTab(AmendmentComponent& cx, const dom::DocumentPtr& page);
void RestoreNCDTab(AmendmentComponent& cx, const dom::DocumentPtr& page);
void RestorePremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& page);
void RestoreRatedPremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& page);
void RestoreOtherPremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& page);
// The premium page's extended covers, every one a read-only row; empties the method and minimum
// premium lists.
void RebuildExtendedCoverGrid(AmendmentComponent& cx);

// ---- the rules the tabs share ----
// The additional-named-driver (1008) and all-drivers (1021) covers in step with count named drivers.
void SyncNamedDriverCovers(AmendmentComponent& cx, std::int32_t count);
// The named drivers checked against the covers paid; warns only while saving for a tab switch.
void CheckNamedDriverCovers(AmendmentComponent& cx);
// lblLicense and the length of txtLicenseDate by the Cover tab's transaction type.
void SetLicenseLabel(const dom::DocumentPtr& coverPage);
// The catalogue message lngID with option 1 and the title; the button pressed (1 for OK).
std::int32_t ShowMessage(std::int32_t lngID, const BStr& strOption1, const BStr& strTitle);

}  // namespace pelmar::amendment::modCNAmendAdm
