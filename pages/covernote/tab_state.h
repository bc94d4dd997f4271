#pragma once
// modCoverNote (continued): the Vehicle, NCD and premium tabs saved into and restored from the
// entry state, the extended-cover grid redrawn from the record, and the entry state's side of the
// ISM NCD exchange (the request data collected tab by tab, the watched fields, the answer applied
// to the NCD and tariff premium tabs).
//
// The saves and restores raise the run-time error of a missing element or a failing grid call to
// their caller (SavePageState shows a save's error; a restore's reaches the page's load handler).
// A save, or a rebuild of the extended-cover grid, raises 91 when the entry state holds no grid
// object for the page (so a save never empties the named persons, claims or covers of a page whose
// grid was not built); a restore then writes the page's fields and the record and draws no rows.
//
// Server operations used:
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt" "SELECT JPJCode FROM Insurer WHERE PIAMCode = '…'"
//                                    the system's code of ISM's previous insurer (quoted literal)
//   "UlvoGIUWR.CoverNote.UpdateNCDInfoForReissue" number U+FFFE NCD text   0 and a non-empty answer
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt" "SELECT PIAMCode FROM Insurer WHERE JPJCode = '…'",
//                                    "SELECT PIAMMotorCover FROM MotorCover WHERE MotorCoverCode = '…'",
//                                    "SELECT TOP 1 JPJCode FROM Insurer WHERE PIAMCode = '…'"
//                                    the codes of the ISM confirmation request and answer
#include "pages/covernote/component.h"
#include "pages/entry/entry_procedures.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::covernote::modCoverNote {

// The save and the restore of the Vehicle, NCD and premium tabs by tab id; other ids nothing.
// SavePageState and RestorePageState run them.
void SaveTabOfId(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page);
void RestoreTabOfId(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page);

// ---- the Vehicle tab (COVVeh) ----
void SaveVehicleTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);
void RestoreVehicleTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);

// ---- the NCD tab (COVNCD, page COVClm) ----
void RestoreNCDTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);

// ---- the premium tabs: tariff (COVPrem), rated (COVNPrem), other (COVOPrem) ----
// The tariff save also applies the cover rules of the tariff page (named-driver covers, the
// overturning and working-risk pair, the all-riders cover of a motorcycle, no NCD relief for
// transfers, road-tax purposes and master fleets), removing a forbidden cover with its message.
void SavePremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);
void RestorePremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);
void SaveRatedPremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);
void RestoreRatedPremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);
void SaveOtherPremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);
void RestoreOtherPremiumTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);
// The pay mode of a premium page ("cboPaymode") as the entry takes it. The pages' lists do not
// offer the online pay mode "W" that a document read brings; while the list shows no pay mode, the
// entry's "W" stands, so a save keeps the online payment the document promised. A pay mode the
// user chose replaces it.
BStr PayModeShown(const dom::DocumentPtr& page, const BStr& held);
// An amount as the premium and vehicle pages show it: rounded to 0 or 2 decimals, a leading zero,
// a minus sign and "," grouping. A text that is no number raises 13.
BStr AmountShown(const BStr& amount, int decimals);

// ---- the extended-cover grid of the premium page now loaded ----
// Redraws ExtCoverGrid from the record's extended covers: the class's automatic covers first and
// read-only, covers taken over from the policy read-only in an extension, the others editable. A
// changed list of automatic covers drops every chosen cover. An empty catalogue leaves the grid
// empty and the covers untouched.
void RebuildExtendedCoverGrid(CoverNoteComponent& cx);

// ---- ISM NCD confirmation ----
// True when system parameter 1124 is "1".
bool IsISMEnquiryEnabled(CoverNoteComponent& cx);
// The request data of the tab page left: "COVCover", "COVVeh" or "COVNCD"; other ids nothing.
void CollectNCDRequestData(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page);
void CollectCoverTabRequestData(CoverNoteComponent& cx, const dom::DocumentPtr& page);
void CollectVehicleTabRequestData(CoverNoteComponent& cx, const dom::DocumentPtr& page);
void CollectNCDTabRequestData(CoverNoteComponent& cx, const dom::DocumentPtr& page);
// Called from the blur of a watched field once a request was sent: key "6" (new IC U+FFFB old IC,
// or the business registration number with direct), "7" (new IC U+FFFB old IC), "11" vehicle
// number, "12" chassis number (drops the request), "EffDate", "ExpDate", "Engine".
void CheckNCDConfirmedFieldChanged(CoverNoteComponent& cx, const BStr& value, const BStr& key, bool direct);
// "COVNCD": the held answer applied to the NCD page; "COVPrem": the NCD level shown; else nothing.
void ApplyISMResponse(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page);
void ApplyISMResponseToNCDTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);
void SetNCDYearFromState(CoverNoteComponent& cx, const dom::DocumentPtr& page);
// "COVPrem" only: NCD level and amount back to 0.
void ClearPremiumTabNCD(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page);
// True when the server recorded the NCD text of the reissued cover note.
bool UpdateNCDInfoForReissue(const BStr& coverNoteNo, const BStr& ncdInfo);

// ---- the ISM NCD confirmation at issue ----
// The 18 items of the confirmation request, built into the request record (NCDRequestRecord) and
// copied into ISMConfirmRequest. The previous insurer's and the motor cover's codes are looked up
// only when their lists (InsurerList, MotorCoverList) hold them, or when the list is not loaded;
// they reach the SQL text only through the quoting helper.
void BuildISMConfirmationRequest(CoverNoteComponent& cx);
// The cancellation request of the last confirmation (ISMCancelRequest): kind "CCN" and the two
// confirmation references.
void BuildISMCancellationRequest(CoverNoteComponent& cx);
// ISM's confirmation answer (ISMConfirmResponse) applied to the NCD level and percentage, the
// previous insurer and policy and the next-NCD values of the record; nothing when no answer was
// received. An answer without a next NCD effective date raises 13 with the NCD left as it was.
void ApplyISMConfirmationAnswer(CoverNoteComponent& cx);

}  // namespace pelmar::covernote::modCoverNote
