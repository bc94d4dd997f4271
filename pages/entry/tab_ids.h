#pragma once
// The ids of the cover-note screen's tab pages and tab buttons. The amendment, proposal and
// quotation pages that share the entry procedures use the same ids for the same tabs.
namespace pelmar::covernote {

// ---- CoverNoteTabId: the id of a tab page and of its tab button ----
inline constexpr char16_t kTabCover[] = u"COVCover";      // COVCover.htm
inline constexpr char16_t kTabVehicle[] = u"COVVeh";      // COVVeh.htm
inline constexpr char16_t kTabNCD[] = u"COVNCD";          // COVClm.htm, page class COVClaims
inline constexpr char16_t kTabPremium[] = u"COVPrem";     // tariff premium
inline constexpr char16_t kTabRatedPremium[] = u"COVNPrem";
inline constexpr char16_t kTabOtherPremium[] = u"COVOPrem";  // transaction type "O"

}  // namespace pelmar::covernote
