#pragma once
// Premium ("QttPrem.htm"), the second tab of the quotation: the sums insured, the typed tariff
// premium, loading and excess, the NCD level, the tariff region and the extended-cover grid, and
// the amounts the calculation gave. It computes nothing itself.
//
// Server operations used:
//   "Cavrel.Find.FindNCD"                   class -> NCD levels (code U+FFFE percentage) by U+FFFF
//   "Cavrel.Find.FindExtendedCoverDetails"  class U+FFFB scope -> the catalogue by U+FFFF; a call
//                                           that fails is shown and nothing is calculated
#include <vector>

#include "pages/quotation/pages/page_classes.h"

namespace pelmar::quotation {

class Premium : public QuotationPage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  void Refresh();
  // False after a failed call (shown).
  bool LoadCatalogue();
  void SumInsured_onblur(const char16_t* id);
  void txtLoadPct_onblur();
  void txtExAmt_onblur();

  bool PageLoaded = false;
  std::vector<BStr> NCDTable;

 private:
  void ClearTypedFlags();
};

}  // namespace pelmar::quotation
