#pragma once
// The module det of the renewal notices: the notice record (RenewalNoticeRecord, 144 fields joined
// by U+FFFE), the notice data file "\Data\RenNotice.txt" (header line, CR LF, one row of 146
// values, each value followed by a TAB) and the benefit block every notice form prints.
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::renewal::det {

// Fields of the record by position.
inline constexpr int kRecordFieldCount = 144;
inline constexpr int kFileColumnCount = 146;

enum RecordField : int {
  fAgentCode = 0, fBranchCode = 1, fContractCode = 2, fCoverNoteNumber = 3, fExpDate = 4,
  fName = 8, fHouseTelephone = 9, fBusinessTelephone = 10, fNCDRenewal = 13, fCompany = 16,
  fBranchAdd1 = 18, fAgentAdd1 = 23, fClientAdd1 = 28, fBranchTel1 = 36, fClientEmail = 42, fSecurityNo1 = 50,
  fSecurityNo2 = 51, fHandphoneNo = 52, fAccCurrency = 55, fEngineNo = 63, fChassisNo = 64,
  fVehCC = 66, fMCTariffInd = 70, fPayPrem = 73, fAddBen1 = 77, fAddBenSI1 = 82, fAddBenPrem1 = 87,
  fOptCoverSI1 = 115, fOptCoverPrem1 = 120, fAdjAmt = 130, fOTCAmt = 131, fLegLiabBen = 132,
  fLegLiabPrem = 133, fContractDesc = 134, fExcessAmtPrint = 135, fClientDOB = 136,
  fClientNationality = 137, fClientOccp = 138, fClientEmpName = 139, fNatOfBiz = 140,
  fCurrSumInsured = 141, fMinSIInd = 142, fGSTPremAmt = 143,
};

// The record split at every U+FFFE.
std::vector<BStr> SplitRecord(BStrView record);
// Field i of a split record; a record without it raises 9 (Subscript out of range).
const BStr& Field(const std::vector<BStr>& fields, int position);

// The amount format "###,###,##0.00": empty stays empty, a text that is no number unchanged.
BStr Amount(BStrView text);

// The record's column names (144), in the order of the notice query.
const std::vector<BStr>& RecordColumns();
// The column names of the data file (146), in file order.
const std::vector<BStr>& RenNoticeColumns();
// The header line: every column name followed by a TAB, no line end.
BStr GetRenNoticeHeader();
// The data row of a record: 146 values each followed by a TAB, no line end. A TAB, CR LF, lone CR
// or lone LF inside a value is written as one blank, so a value never splits the row or shifts
// the columns after it. A record shorter than a position read raises 9 and an AdjAmt that is
// neither empty nor a number raises 13: nothing is returned then, so nothing half-built is written.
BStr GetRenNoticeData(BStrView record);
// Replaces "\Data\RenNotice.txt" under the installation path with the text as ANSI bytes; a
// missing file (a fresh installation) is created.
void WriteRenNoticeFile(const BStr& text);

// The benefit block of a notice, the six texts of lblAddBen, lblAddRM, lblAddPrem,
// lblTotAddBenPrem, lblWindscreenSI and lblWindscreenPrem. The two windscreen texts must come in
// empty. A listed benefit, the legal-liability line or the windscreen fall-back meeting a number
// that is empty or no number raises 13; a missing position raises 9 (the windscreen texts may
// have been set by then, the other four not).
void GetAddBenText(const std::vector<BStr>& fields, BStr& benefitLines, BStr& currencyLines, BStr& premiumLines,
                   BStr& total, BStr& windscreenSumInsured, BStr& windscreenPremium);

// The windscreen series of a private car: "1" or "2" by the first of AddBen1 to AddBen5 that is
// "WINDSCREEN GLASS" or "* WINDSCREEN GLASS" once its blanks are trimmed (exact case); "1" when
// none is.
BStr GetWindscreenSeries(const std::vector<BStr>& fields);

}  // namespace pelmar::renewal::det
