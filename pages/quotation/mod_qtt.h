#pragma once
// modQtt: the rules of the quotation under entry (reset, named-driver covers, completeness, the
// extended-cover catalogue, the units of measure, the data string as the screen sends it) and its
// premium calculation on "Cavrel.Premium.ComputeV10". The procedures take the component first.
//
// Server calls:
//   "Cavrel.Find.FindExtendedCoverDetails"  class U+FFFB scope -> catalogue records by U+FFFF
//   "Cavrel.Find.BrowseUOM"                 class -> units (code U+FFFE text) by U+FFFF
//   "Cavrel.Premium.ComputeV10"             the 63 input fields (U+FFFE), U+FFFB, "0" -> status 0-6;
//                                           the result items joined by U+FFFE
//   "DazoRodazaded.Maintenance.ReadAgent"   agent code -> the agent record (field 6 is sent)
#include <cstdint>

#include "pages/quotation/quotation_state.h"
#include "platform/automation/currency.h"

namespace pelmar::quotation::modQtt {

// The record to a new quotation: the reset values, the factor and grid flags cleared, the last
// calculation status 0, one false user-premium flag. Reads the server's date.
void ResetQuotation(QuotationComponent& cx);

// Adds or removes the add-named-driver (1008) and all-drivers (1021) covers for `drivers` drivers;
// outside a private car with a named-driver scope (1061) the number of drivers becomes "0" and both
// covers go. An error is shown and ends the rule.
void ApplyDriverCoverRules(QuotationComponent& cx, std::int32_t drivers);
// After the Premium page was read: the number of drivers follows the add-named-driver premium
// (premium / 10, rounded, plus 2). An error is shown and ends the rule.
void SyncDriversWithCovers(QuotationComponent& cx);
// A cover appended (or into the empty first item) with the catalogue's default premium and
// percentage and sum insured "0".
void AddExtendedCover(QuotationComponent& cx, const BStr& code);

// The catalogue of the record's class and scope into ExtCoverCatalogue; the chosen covers emptied.
void LoadExtCoverCatalogue(QuotationComponent& cx);
// The units of measure of a class into the session's list.
void LoadUOMList(QuotationComponent& cx, const BStr& classCode);

// The completeness of the Cover data; CheckCoverComplete reports an incomplete one and moves to it.
bool IsCoverComplete(QuotationComponent& cx);
bool CheckCoverComplete(QuotationComponent& cx, dom::Window& window);
// "Data on [tab] is incomplete!" and the tab focused.
void ShowIncompleteMessage(dom::Window& window, const BStr& tab);

// The data string of the record; an error is shown and gives "".
BStr BuildQuotationData(QuotationComponent& cx);

// ---- the premium calculation ----
// The 63 input fields of the record (a company's driving experience emptied in the record first).
BStr BuildPremiumInput(QuotationComponent& cx);
void CheckPremiumData(QuotationComponent& cx, dom::Window& window);
// Checks, rates on the server and applies the answer; `page` is the loaded tab page's document.
// True when the server was asked (whatever it answered), false when a check before the call
// stopped it.
bool CalculatePremium(QuotationComponent& cx, dom::Window& window, const dom::DocumentPtr& page);
void ApplyPremiumResult(QuotationComponent& cx, const BStr& answer, dom::Window& window, const dom::DocumentPtr& page);
void ShowDeclineMessage(QuotationComponent& cx, dom::Window& window);
// The rating input of the premium held: the input the calculation would send for the values held
// now (the operation's name first), kept after a calculation applied its answer or a quotation was
// read; RatingInputChanged is true when nothing is kept or the input built now differs outside
// what changes without the user (today's date and the vehicle's age counted to the server's year).
// The tariff premium held follows the input, so a figure put into its box is never written unrated.
BStr RatingInputOf(QuotationComponent& cx);
void KeepRatingInput(QuotationComponent& cx);
bool RatingInputChanged(QuotationComponent& cx);
// The sum of amount texts, rounded to whole units; an error is shown and gives 0.
Currency SumAmountList(const TextList& amounts);

// ---- the tab pages and the record ----
// "Cover" or "Premium" copied into the record; other ids nothing. SaveCoverPage shows its errors
// and ends the copy; SavePremiumPage passes them on.
void SavePage(QuotationComponent& cx, const BStr& tabId, const dom::DocumentPtr& page);
void SaveCoverPage(QuotationComponent& cx, const dom::DocumentPtr& page);
void SavePremiumPage(QuotationComponent& cx, const dom::DocumentPtr& page);
// The record into the page of the tab; other ids nothing.
void ShowPage(QuotationComponent& cx, const BStr& tabId, const dom::DocumentPtr& page, dom::Window& window);
void ShowCoverPage(QuotationComponent& cx, const dom::DocumentPtr& page, dom::Window& window);

// ---- the Premium page's writing, which a calculation on the Premium page runs ----
// The record into the Premium page, then the cover grid rebuilt in the kept grid elements.
void ShowPremiumPage(QuotationComponent& cx, const dom::DocumentPtr& page);
// The grid drawn again from the record in the kept grid elements (ExtGridHeader, ExtGridBody,
// ExtGridEvent), each cover's method and minimum premium from the catalogue; the delete link hidden.
void RebuildExtCoverGrid(QuotationComponent& cx, const dom::DocumentPtr& page);

}  // namespace pelmar::quotation::modQtt
