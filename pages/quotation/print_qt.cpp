// The quotation slip: its print record and its printer text, line by line.
#include "pages/quotation/print_qt.h"

#include "pages/covernote/print/print_cn.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/vb.h"

namespace pelmar::quotation {

using toolkit::modPrintFunc::AlignRight;
using toolkit::modPrintFunc::FitToWidth;
using toolkit::modPrintFunc::LineBreaks;
using toolkit::modPrintFunc::Spaces;
using toolkit::modPrintFunc::TakeWords;
using toolkit::modPrintFunc::UnderlinedBlank;

namespace {

// All right-aligned amounts on the slip share this width, including the per-cover premiums.
constexpr std::uint8_t kAmountWidth = 18;

BStr Aligned(const BStr& amount) { return AlignRight(amount, kAmountWidth); }

// Commas are removed before CDbl, so "1,234.50" reads as 1234.5.
double Number(const BStr& text) { return vb::CDbl(Variant(vb::Replace(text, u",", u""))); }

}  // namespace

// The premium with loading is the tariff premium plus the loading amount, so "1,000.00" and
// "150.00" give "1,150.00". Covers are added only when the first code is non-empty. Item 0 stays
// empty from the struct's defaults, so the record's cover i is item i + 1. The cover whose code
// equals system parameter 1007 prints AllRiderPremium instead of its own premium.
QuotationPrintRecord BuildQuotationPrintRecord(QuotationComponent& cx) {
  const QuotationRecord& r = cx.Record;
  QuotationPrintRecord p;
  p.QuotationNo = r.QuotationNo;
  p.EffectiveDate = r.EffectiveDate;
  p.ExpiryDate = r.ExpiryDate;
  p.SumInsured = Aligned(toolkit::modPrintFunc::SumAmounts(r.VehicleSumInsured, r.TrailerSumInsured));
  p.BasicPremium = Aligned(r.TariffPremium);
  p.LoadingPct = r.LoadingPct;
  p.LoadingAmt = Aligned(r.LoadingAmt);
  p.PremiumWithLoading =
      Aligned(vb::Format(Variant(Number(r.TariffPremium) + Number(r.LoadingAmt)), u"#,##0.00"));
  p.NCDText = r.NCDText;
  p.NCDAmt = Aligned(r.NCDAmt);
  if (!r.ExtCodes.empty() && !r.ExtCodes.front().empty()) {
    const BStr allRiders = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1007);
    for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
      p.CoverDescriptions.push_back(toolkit::modStdUI::GetDescriptionByCode(r.ExtCodes[i], cx.State.ExtCoverCatalogue));
      const BStr premium = i < r.ExtPremiums.size() ? r.ExtPremiums[i] : BStr();
      p.CoverPremiums.push_back(r.ExtCodes[i] == allRiders ? r.AllRiderPremium
                                                           : vb::FormatNumber(Variant(premium), 2));
    }
  }
  p.GrossPremium = Aligned(r.TotalPremium);
  p.ServiceTax = Aligned(r.ServiceTaxAmt);
  p.StampDuty = Aligned(r.StampDuty);
  p.PremiumPayable = Aligned(r.PayableAmount);
  p.OTCAmount = Aligned(r.OTCAmount);
  p.InsuredName = r.InsuredName;
  p.VehicleNo = r.VehicleNo;
  return p;
}

namespace PrintQt {

BStr BuildQuotationText(const QuotationPrintRecord& p) {
  // ESC E and ESC F turn bold on and off, and ESC - with 1 or 0 turns underline on and off. These
  // are ESC/P codes, as is the DC2 (18) that opens the slip.
  const BStr esc(1, char16_t(27));
  const BStr boldOn = esc + u"E", boldOff = esc + u"F";
  const BStr ulOn = esc + u"-" + char16_t(1), ulOff = esc + u"-" + char16_t(0);
  // Each label is fitted to its width and followed by ": ", so values start at column 22 or 47.
  auto label = [](BStr text, std::int32_t width) { return FitToWidth(text, width) + u": "; };
  auto ul = [&](const BStr& value) { return ulOn + value + ulOff; };

  BStr t;
  t += char16_t(18) + boldOn + ulOn + u"PREMIUM COMPUTATION" + ulOff + boldOff + LineBreaks(4);
  t += label(u"QUOTATION NO.", 20) + ul(p.QuotationNo) + LineBreaks(2);
  // 10 characters to the inch: the name goes on into the empty row below it, at the form's edge.
  BStr nameRest;
  // Column 22 is the 20-character label plus ": ". The first row takes as many words as fit in the
  // room, and the rest goes on the next row, indented 22. Words beyond that second row are not
  // printed. The second row's line break is written even when the name fits on one row.
  const std::int32_t room = toolkit::modPrintFunc::kPicaRowEnd - 22;
  t += label(u"INSURED", 20) + ul(TakeWords(p.InsuredName, room, &nameRest)) + LineBreaks(1);
  t += (nameRest.empty() ? BStr() : Spaces(22) + ul(TakeWords(nameRest, room))) + LineBreaks(1);
  t += label(u"ACCOUNT NO.", 20) + UnderlinedBlank(30) + LineBreaks(2);
  t += label(u"MOTOR C/N NO.", 20) + UnderlinedBlank(30) + LineBreaks(2);
  t += label(u"VEHICLE NO.", 20) + ul(p.VehicleNo) + LineBreaks(2);
  t += label(u"PERIOD OF COVER", 20) + p.EffectiveDate + u" to " + p.ExpiryDate + LineBreaks(2);
  t += label(u"POLICY NO.", 20) + UnderlinedBlank(30) + LineBreaks(4);
  t += AlignRight(u"RM", 56) + LineBreaks(1);
  t += label(u"SUM INSURED", 45) + p.SumInsured + LineBreaks(2);
  t += label(u"BASIC", 45) + p.BasicPremium + LineBreaks(1);
  t += label(u"LOADING " + p.LoadingPct + u"%", 45) + ul(p.LoadingAmt) + LineBreaks(1);
  t += label(u"+", 45) + p.PremiumWithLoading + LineBreaks(2);
  t += label(u"LESS NCD (" + p.NCDText + u"%)", 45) + p.NCDAmt + LineBreaks(2);
  // The loop starts at 1 to skip the empty item 0. Each description is cut by TakeWords to 45 and
  // padded as a label, and a cover with no premium item gets a blank amount.
  for (std::size_t i = 1; i < p.CoverDescriptions.size(); ++i)
    t += label(TakeWords(p.CoverDescriptions[i], 45), 45) +
         AlignRight(i < p.CoverPremiums.size() ? p.CoverPremiums[i] : BStr(), kAmountWidth) + LineBreaks(1);
  t += LineBreaks(1);
  t += label(u"GROSS PREMIUM", 45) + p.GrossPremium + LineBreaks(1);
  t += label(u"5% SERVICE TAX", 45) + p.ServiceTax + LineBreaks(1);
  t += label(u"STAMP DUTY", 45) + ul(p.StampDuty) + LineBreaks(2);
  t += label(u"PREMIUM PAYABLE", 45) + p.PremiumPayable + LineBreaks(1);
  t += label(u"OTC", 45) + p.OTCAmount + LineBreaks(1);
  t += label(u"ADDITIONAL CHARGES", 45) + UnderlinedBlank(18) + LineBreaks(2);
  t += label(u"GROSS PAID", 45) + LineBreaks(2);
  t += UnderlinedBlank(65) + LineBreaks(2);
  t += label(u"GROSS PREMIUM", 45) + UnderlinedBlank(18) + LineBreaks(2);
  t += label(u"5% SERVICE TAX", 45) + UnderlinedBlank(18) + LineBreaks(2);
  t += label(u"LESS 10%", 45) + UnderlinedBlank(18) + LineBreaks(2);
  t += label(u"STAMP DUTY", 45) + UnderlinedBlank(18) + LineBreaks(4);
  t += label(u"NETT PAID", 45) + UnderlinedBlank(18);
  return t;
}

void PrintQuotationText(const QuotationPrintRecord& record) {
  // The text is handed on with the file prefix "Qt".
  covernote::modPrintCN::HandToPrinter(BuildQuotationText(record), "Qt");
}

}  // namespace PrintQt

}  // namespace pelmar::quotation
