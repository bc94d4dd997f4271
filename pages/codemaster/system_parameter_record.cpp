/*
 * Holds the fixed table of the 63 system-parameter items and converts between the record text and
 * its items. Each table entry gives its page field, its kind, whether a save trims it, whether the
 * completeness check trims it, and, for a code list, the code rows it is checked against.
 * SplitSystemParameterRecord takes field 0 as the stamp and splits only field 1 at U+FFFD,
 * dropping any later field. JoinSystemParameterRecord writes the same two-field shape back.
 * HoldsSeparator lets a caller refuse an item whose text would shift or cut the items after it in
 * the joined record.
 */
#include "pages/codemaster/system_parameter_record.h"

namespace pelmar::codemaster {

namespace {
using K = ParameterFieldKind;
using C = CodeRows;
// A code list is trimmed both for the save and for the check, and is the only kind that carries
// code rows.
constexpr SystemParameterItem CodeList(std::u16string_view field, CodeRows codes) {
  return {field, K::CodeList, true, true, codes};
}
// A list is never trimmed for the save; only the four lists built with true (43, 60, 61, 62) are
// trimmed before the completeness check.
constexpr SystemParameterItem List(std::u16string_view field, bool trimmedForCheck = false) {
  return {field, K::List, false, trimmedForCheck, C::None};
}
// A box is always trimmed for the check and never has code rows; the argument decides only whether
// the save trims it.
constexpr SystemParameterItem Box(std::u16string_view field, ParameterFieldKind kind, bool trimmed) {
  return {field, kind, trimmed, true, C::None};
}
}  // namespace

// The array position is the item's place in the record, so the index comments must stay in step
// with kMotorSeriesItem (18), kPostalCodeItem (21) and kNonMotorSeriesItem (29). More initializers
// than kSystemParameterItems do not compile, so an added item needs the count raised as well.
const std::array<SystemParameterItem, kSystemParameterItems>& SystemParameterItems() {
  static constexpr std::array<SystemParameterItem, kSystemParameterItems> items{{
      CodeList(u"txtThirdParty", C::MotorCover),            // 0
      CodeList(u"txtPassengerLiability", C::ExtCover),      // 1
      CodeList(u"txtWindScreen", C::ExtCover),              // 2
      CodeList(u"txtLLP", C::ExtCover),                     // 3
      CodeList(u"txtRadio", C::ExtCover),                   // 4
      CodeList(u"txtExclude", C::MotorCover),               // 5
      CodeList(u"txtAllRiders", C::ExtCover),               // 6
      CodeList(u"txtNamedPerson", C::ExtCover),             // 7
      List(u"cboDesignation"),                              // 8
      List(u"cboIndustry"),                                 // 9
      List(u"cboScopeOfCover"),                             // 10
      CodeList(u"txtTuition", C::ExtCover),                 // 11
      CodeList(u"txtPrivateCar", C::ClassGroup),            // 12
      CodeList(u"txtMotorcycle", C::ClassGroup),            // 13
      CodeList(u"txtCommercialVehicle", C::ClassGroup),     // 14
      List(u"cboMotorClassType"),                           // 15
      List(u"cboActiveAgent"),                              // 16
      List(u"cboSuspendedAgent"),                           // 17
      List(u"cboCompMotorCNSeries"),                        // 18
      CodeList(u"txtAllDrivers", C::ExtCover),              // 19
      Box(u"txtTransferFee", K::Amount, true),              // 20
      Box(u"txtPostalCode", K::Digits, true),               // 21
      Box(u"txtServiceTax", K::Amount, true),               // 22
      Box(u"txtStampDuty", K::Amount, true),                // 23
      Box(u"txtLevy", K::Amount, true),                     // 24
      Box(u"txtVehicleModel", K::Text, true),               // 25
      Box(u"txtFirstNamedPerson", K::Text, true),           // 26
      Box(u"txtToBeAdvised", K::Text, true),                // 27
      List(u"cboMedicalClassType"),                         // 28
      List(u"cboCompNonMotorCNSeries"),                     // 29
      Box(u"txtVehicleMake", K::Text, false),               // 30
      List(u"cboState"),                                    // 31
      Box(u"txtCNPerBook", K::Text, false),                 // 32
      Box(u"txtTradePlate", K::Text, false),                // 33
      Box(u"txtPassengerRisk", K::Text, false),             // 34
      Box(u"txtSRCC", K::Text, false),                      // 35
      Box(u"txtUnspecifiedTrailer", K::Text, false),        // 36
      Box(u"txtLLTP", K::Text, false),                      // 37
      Box(u"txtDisplayDays", K::Text, false),               // 38
      Box(u"txtReferredRiskGroup", K::Text, false),         // 39
      Box(u"txtAgentBarring", K::Text, false),              // 40
      Box(u"txtEmailAccount", K::Text, false),              // 41
      Box(u"txtDeclineRisk", K::Text, false),               // 42
      List(u"cboCNPrinting", true),                         // 43
      Box(u"txtStmtAcc", K::Text, false),                   // 44
      Box(u"txtMotorCycleTransferFee", K::Text, false),     // 45
      Box(u"txtReceipientEmail", K::Text, false),           // 46
      Box(u"txtAutoReject", K::Text, false),                // 47
      Box(u"txtPolNoFormat", K::Text, false),               // 48
      Box(u"txtSIExceed", K::Text, false),                  // 49
      Box(u"txtVehicleAgeExceed", K::Text, false),          // 50
      Box(u"txtMotorUseNotAllowed", K::Text, false),        // 51
      Box(u"txtMotorClassNotAllowed", K::Text, false),      // 52
      Box(u"txtDriverAgeExceed", K::Text, false),           // 53
      Box(u"txtClaimsExceed", K::Text, false),              // 54
      Box(u"txtSILimit", K::Text, false),                   // 55
      Box(u"txtInvalidNRIC", K::Text, false),               // 56
      Box(u"txtComprehensive", K::Text, false),             // 57
      Box(u"txtAnyAuthorizedPerson", K::Text, false),       // 58
      Box(u"txtInvalidEmail", K::Text, false),              // 59
      List(u"cboSecDevice", true),                          // 60
      List(u"cboPrivateUse", true),                         // 61
      List(u"cboBusinessUse", true),                        // 62
  }};
  return items;
}

SystemParameterRecord SplitSystemParameterRecord(BStrView text) {
  SystemParameterRecord record;
  // With no U+FFFE, substr(0, npos) makes the whole text the stamp, and the early return leaves
  // items empty.
  std::size_t field = text.find(u'\uFFFE');
  record.stamp = BStr(text.substr(0, field));
  if (field == BStrView::npos) return record;
  // Only field 1 is split: anything from the next U+FFFE onward is cut off here and is not kept in
  // the record.
  BStrView items = text.substr(field + 1);
  std::size_t end = items.find(u'\uFFFE');
  if (end != BStrView::npos) items = items.substr(0, end);
  // This gives one item per U+FFFD plus one. For example, "a", U+FFFD, "b", U+FFFD gives the items
  // "a", "b" and "". An empty field 1 still gives one empty item, not none.
  std::size_t start = 0;
  for (;;) {
    std::size_t next = items.find(u'\uFFFD', start);
    record.items.emplace_back(items.substr(start, next == BStrView::npos ? BStrView::npos : next - start));
    if (next == BStrView::npos) break;
    start = next + 1;
  }
  return record;
}

// U+FFFE is always written, even with no items. So an empty vector gives the stamp and U+FFFE,
// which splits back into one empty item.
BStr JoinSystemParameterRecord(BStrView stamp, const std::vector<BStr>& items) {
  BStr text(stamp);
  text += u'\uFFFE';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) text += u'\uFFFD';
    text += items[i];
  }
  return text;
}

// Each UTF-16 unit is compared. U+FFFB and U+FFFF are refused too, although the split itself only
// cuts at U+FFFE and U+FFFD.
bool HoldsSeparator(BStrView text) {
  for (char16_t c : text)
    if (c == u'\uFFFB' || c == u'\uFFFD' || c == u'\uFFFE' || c == u'\uFFFF') return true;
  return false;
}

}  // namespace pelmar::codemaster
