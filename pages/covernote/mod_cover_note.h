#pragma once
// modCoverNote: the procedures of the cover-note entry state that every page of the cover-note
// screen calls. Each takes the page component (its entry state, toolkit state and grids) and, where
// it works on a page, the page's document or window. Procedures without an error handler of their
// own raise to the calling page's handler. The procedures the amendment, proposal and quotation
// screens share (entry/entry_procedures.h) take the entry through EntryHost, which the component
// implements; this header brings them in.
//
// Server operations used:
//   "UlvoGIUWR.CoverNote.AutoNumber" agent U+FFFB "0"              the next number; non-zero = given
//   "UlvoGIUWR.CoverNote.GetECNoteStatus" number U+FFFB vehicle     the answer ("01" accepted)
//   "UlvoGIUWR.CoverNote.CheckRoadTaxCNStatus" number               the status
//   "Cavrel.Find.GetScopeOfCover" cover                             0 comprehensive, 1 third party
//   "Cavrel.Find.FindNCD" class                                     the NCD levels of the class
#include <array>
#include <cstdint>

#include "pages/covernote/component.h"
#include "pages/entry/entry_procedures.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::covernote::modCoverNote {

// ---- save, restore, reset and the screen's tab and action button ----

// Copies the fields of the tab page being left into the record. A failing save is shown (critical
// icon, title "mytest": source, number and description run together; an absent page first shows
// "nothing") and gives false: the caller stops its command, so a half-saved entry is never
// calculated, issued or saved. An id without a save routine saves nothing and gives true.
bool SavePageState(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page);
// Writes the record back into a tab page that has just loaded, with its enabling rules. Errors
// reach the caller.
void RestorePageState(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page);
// The Cover page in "ReissueCN"; other ids nothing.
void PrepareTabForReissue(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page);
// Empties the record for a new entry and sets its defaults; in the main page's reset command it
// also asks for the next cover-note number. page is the Cover page's document, or null. An error
// stops the reset at its step and is shown (critical icon, title "mytest").
void ResetEntryState(CoverNoteComponent& cx, dom::Window& window, const dom::DocumentPtr& page);
// Shows the action button of buttonId in place of the one shown, enabled unless the user may not
// act (agent type "M" or "H", or a read-only user).
void SelectActionButton(CoverNoteComponent& cx, const BStr& buttonId, dom::Window& window);

// ---- the Cover tab ----
void SaveCoverTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);
void RestoreCoverTab(CoverNoteComponent& cx, const dom::DocumentPtr& page);
void PrepareCoverTabForReissue(CoverNoteComponent& cx, const dom::DocumentPtr& page);
// The insured's values of the record into a client copy (phones without "-"); its client code,
// occupation text and further value are left to the caller.
void CopyInsuredToClient(const CoverNoteRecord& record, CoverNoteClient& client);
// The two flags of the insured's occupation (fields 2 and 3 of its OccupationList record); both
// false when the occupation is not listed.
void GetOccupationFactors(CoverNoteComponent& cx, bool& first, bool& second);
bool IsNewNRIC(const BStr& text);
bool IsOldNRIC(const BStr& text);
// The Cover page's four address boxes. An address shows in them, and the Cover tab's save takes
// it back from them, by the toolkit's AddressBoxes: every line shown (the fifth and further joined
// to the fourth box), every line that holds text written back, trimmed, in upper case.
inline constexpr std::array<const char16_t*, 4> kAddressBoxIds = {u"txtAddress", u"txtAddress2", u"txtAddress3",
                                                                  u"txtAddress4"};
// Shows an address in the four boxes. The page that shows one holds it as the record's address,
// so the next save of the Cover tab keeps it as it is while the boxes are left as shown.
void ShowAddress(const dom::DocumentPtr& page, const BStr& address);

// ---- the Cover tab's field rules ----
void ApplyCoverTabRules(CoverNoteComponent& cx, const dom::DocumentPtr& page);
// The transaction types the Cover tab offers, each code U+FFFE description, in the page's order.
const std::vector<BStr>& TransactionTypeRows();
void EnableCoverTabFields(CoverNoteComponent& cx, const dom::DocumentPtr& page);

// ---- NCD table ----
void LoadNCDTable(CoverNoteComponent& cx, const dom::DocumentPtr& page, bool resetNCD);

// ---- named drivers and extended covers ----
void SyncNamedDriverCovers(CoverNoteComponent& cx, std::int32_t driverCount);
void CheckNamedDriverCovers(CoverNoteComponent& cx);
void DeleteExtendedCover(CoverNoteComponent& cx, const BStr& code);
void AppendExtendedCover(CoverNoteComponent& cx, const BStr& code);
void EnsureAllRidersCover(CoverNoteComponent& cx, bool showMessage);
BStr GetAutoExtendedCovers(CoverNoteComponent& cx);

// ---- lookups, numbering, status checks, decline messages, support log ----
// The statements the pages read through ReadSqlField; the code goes in through the quoting helper.
BStr SelectJPJCodeByPIAMCode(const BStr& piamCode, bool firstOnly);
BStr SelectPIAMCodeByJPJCode(const BStr& jpjCode);
BStr SelectPIAMMotorCover(const BStr& motorCoverCode);
bool GetNextCoverNoteNumber(CoverNoteComponent& cx);
BStr GetECNoteStatus(const BStr& first, const BStr& second);
std::int32_t CheckRoadTaxCNStatus(const BStr& input);
std::int32_t ConfirmTreatAsNew(const BStr& item);
// Writes the current date and time, CR LF, the text and CR LF as "\PelmarSupport.txt" under the
// installation path, replacing what the file held; text receives the entry as written.
void WriteSupportLog(BStr& text);
void InitMonthNames(CoverNoteComponent& cx);
BStr FormatCompactDate(CoverNoteComponent& cx, const BStr& text, bool useMaxDate);

}  // namespace pelmar::covernote::modCoverNote
