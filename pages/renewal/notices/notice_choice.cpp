/*
 * Picks one of eight notice forms from a split record and prints the record on that form of the
 * current module, and opens the e-mail page address for clsRenNotice. Contracts other than "PVC"
 * get a motorcycle form by MinSIInd. "PVC" contracts choose series 1 or 2 by the windscreen entry,
 * then decide by MinSIInd and the current sum insured.
 */
#include "pages/renewal/notices/notice_choice.h"

#include "pages/renewal/notices/det.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/shell/shell.h"

namespace pelmar::renewal {

// Val reads a leading number and gives 0 for empty or non-numeric text, so this test does not
// raise 13.
double CurrentSumInsuredValue(BStrView text) { return vb::Val(text); }

NoticeFormKind ChooseNoticeForm(const std::vector<BStr>& fields) {
  using namespace det;
  using K = NoticeFormKind;
  if (Field(fields, fContractCode) != u"PVC")
    return Field(fields, fMinSIInd) == u"1" ? K::frmMotorcycleRenNotice1 : K::frmMotorcycleRenNotice2;
  const bool series2 = GetWindscreenSeries(fields) == u"2";
  if (Field(fields, fMinSIInd) == u"1") return series2 ? K::frmNewRenNotice2C : K::frmNewRenNotice1C;
  // For example, "PVC", MinSIInd "0", an empty CurrSumInsured and a "* WINDSCREEN GLASS" entry
  // give frmNewRenNotice2B.
  if (CurrentSumInsuredValue(Field(fields, fCurrSumInsured)) <= 0)
    return series2 ? K::frmNewRenNotice2B : K::frmNewRenNotice1B;
  return series2 ? K::frmNewRenNotice2 : K::frmNewRenNotice1;
}

void frmMainRenNotice::PrintOutRenewalNotice(const BStr& sPrintData) {
  const NoticeFormKind kind = ChooseNoticeForm(det::SplitRecord(sPrintData));
  CurrentRenNoticeModule().Form(kind).PrintRenNotice(sPrintData);
}

std::int32_t frmMainRenNotice::CallAsp(const BStr& strASPLink) {
  try {
    shell::OpenAddress(strASPLink, shell::WindowStyle::Hidden).Detach();
    return 0;
  } catch (const std::exception& error) {
    const std::int32_t number = CaughtError(error).Number();
    // An error number of 0 is reported as 5, so a failure never returns the success value.
    return number != 0 ? number : 5;
  }
}

}  // namespace pelmar::renewal
