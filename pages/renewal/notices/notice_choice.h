#pragma once
// The choice of the notice form that prints a record (frmMainRenNotice): the motorcycle forms for
// every contract but "PVC", else the private-car form of the record's windscreen series, C for a
// minimum sum insured (before B), B when the current market value is 0 or less, else the plain form.
#include <cstdint>
#include <vector>

#include "pages/renewal/notices/notice_forms.h"
#include "platform/automation/ustring.h"

namespace pelmar::renewal {

// The numeric value of CurrSumInsured: the leading number after blanks, tabs and line feeds are
// dropped (vb::Val); an empty or non-numeric text is 0.
double CurrentSumInsuredValue(BStrView text);

// Reads ContractCode and MinSIInd, and for a private car the benefits and CurrSumInsured; a record
// without one of them raises 9.
NoticeFormKind ChooseNoticeForm(const std::vector<BStr>& fields);

// The hidden form of the component that hands each record to the form that prints it.
class frmMainRenNotice {
 public:
  // Prints the record on its form (its one instance, made at first use); returns when the preview
  // closes. Every error goes to the caller.
  static void PrintOutRenewalNotice(const BStr& sPrintData);
  // Opens the address hidden through its scheme's association, without waiting for the page;
  // 0 when the shell took it, else the number of the error that stopped it (no association for
  // the scheme, the opener cannot be started). Shows nothing and never raises.
  static std::int32_t CallAsp(const BStr& strASPLink);
};

}  // namespace pelmar::renewal
