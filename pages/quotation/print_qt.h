#pragma once
// PrintQt: the quotation's premium computation slip, printer text for the agent's dot-matrix
// printer (ESC/P codes, CR LF line ends), written to a new "Qt" n ".txt" file of the installation
// folder and handed to "Print.bat" without waiting.
#include <vector>

#include "pages/quotation/quotation_state.h"

namespace pelmar::quotation {

// What the slip prints; amounts marked so are right-aligned to 18 characters.
struct QuotationPrintRecord {
  BStr QuotationNo;
  BStr EffectiveDate;
  BStr ExpiryDate;
  BStr SumInsured;  // aligned
  BStr BasicPremium;  // aligned
  BStr LoadingPct;
  BStr LoadingAmt;  // aligned
  BStr PremiumWithLoading;  // aligned
  BStr NCDText;
  BStr NCDAmt;  // aligned
  std::vector<BStr> CoverDescriptions{BStr()};  // item 0 empty, then one per cover
  std::vector<BStr> CoverPremiums{BStr()};
  BStr GrossPremium;  // aligned
  BStr ServiceTax;  // aligned
  BStr StampDuty;  // aligned
  BStr PremiumPayable;  // aligned
  BStr OTCAmount;  // aligned
  BStr InsuredName;
  BStr VehicleNo;
};

// The print record of the quotation as it stands; an amount longer than 18 characters raises 5.
QuotationPrintRecord BuildQuotationPrintRecord(QuotationComponent& cx);

namespace PrintQt {

BStr BuildQuotationText(const QuotationPrintRecord& record);
// Builds the text, writes the print file and starts the batch file; errors go to the caller.
void PrintQuotationText(const QuotationPrintRecord& record);

}  // namespace PrintQt

}  // namespace pelmar::quotation
