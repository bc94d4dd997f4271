#include "pages/admin/criteria/mod_criteria_mtn.h"

#include "pages/toolkit/std_func.h"

namespace pelmar::admin::modCriteriaMtn {
namespace {

BStr Item(BStrView value, BStrView text) { return BStr(value) + toolkit::modStdFunc::FieldSeparator() + BStr(text); }

}  // namespace

void BuildWeightList() {
  State().WeightList = {Item(u"1", u"1"), Item(u"10", u"10"), Item(u"50", u"50")};
}

void BuildRiskScoreList() {
  auto& list = State().RiskScoreList;
  list.clear();
  for (char16_t c = u'0'; c <= u'5'; ++c) list.push_back(Item(BStr(1, c), BStr(1, c)));
}

void BuildActivatedList() { State().ActivatedList = {Item(u"0", u"No"), Item(u"1", u"Yes")}; }

void BuildOperatorList() {
  State().OperatorList = {Item(u"0", u"less than"),
                          Item(u"1", u"less than or equal to"),
                          Item(u"2", u"equal to"),
                          Item(u"3", u"greater than or equal to"),
                          Item(u"4", u"greater than"),
                          Item(u"5", u"not equal to")};
}

}  // namespace pelmar::admin::modCriteriaMtn
