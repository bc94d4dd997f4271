#pragma once
// What the result table's sources share inside the family.
#include "pages/enquiry/result_table.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::enquiry::detail {

inline constexpr char16_t kTriangleUp[] = u"Images/triangleup.gif";
inline constexpr char16_t kTriangleDown[] = u"Images/triangledown.gif";

inline BStr ImageId(std::int16_t column) {
  return (column <= 4 ? BStr(u"imgTriangle") : BStr(u"imgtriangle")) + ToText(column);
}

// Whether a row takes the odd-row class (a sub-table's first row is its header).
inline bool TakesOddClass(std::int32_t number, bool subTable) { return (number % 2 != 0) != subTable; }

inline BStr ParityOf(std::int32_t number, bool subTable) {
  return TakesOddClass(number, subTable) ? toolkit::grids::kOddRowClass : toolkit::grids::kEvenRowClass;
}

inline dom::ElementPtr Require(const dom::ElementPtr& element) {
  if (!element) RaiseError(424);
  return element;
}

// The element of a row by its id; 424 when the row has none.
inline dom::ElementPtr CellOf(const dom::ElementPtr& row, BStrView id) { return Require(Require(row)->All(id)); }
inline BStr TextOf(const dom::ElementPtr& row, BStrView id) { return CellOf(row, id)->InnerText(); }

// An attribute as it is stored (lower-case name), read in place; nullptr when the element has none.
inline const BStr* StoredAttribute(const dom::Element& e, BStrView lowerName) { return e.StoredAttribute(lowerName); }

inline double DateOf(const BStr& text) { return vb::CDate(Variant(text)); }
inline BStr DateAsText(double date) { return vb::CStr(Variant::Date(date)); }
inline BStr CurrencyTextOf(const BStr& text) { return vb::CStr(Variant(vb::CCur(Variant(text)))); }
inline double CurrencyValue(const BStr& text) { return static_cast<double>(vb::CCur(Variant(text)).scaled); }


}  // namespace pelmar::enquiry::detail
