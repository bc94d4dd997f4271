#pragma once
// The module state of covernote_maint on one thread: the cover note read last (CNMaintRecord),
// the screen that read it, the lists kept with it, the session values, and the print state the
// reprint commands fill (the cover-note print module, the schedule and ISM-slip values, the
// proposal-form values and the ISM slip's text record). One object per deliverable and thread,
// shared by every CNMaintClass of the thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "pages/covernote/print/print_cn.h"
#include "pages/covernote/print/print_record.h"
#include "pages/covernote/print/proposal_form_report.h"
#include "pages/maintenance/print/print_values.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/ustring.h"

namespace pelmar::covernote {
class PaymentReport;
}

namespace pelmar::maintenance {

// The cover note last read: texts as the read gives them, amounts in two decimals with grouping,
// dates as "dd-MMM-yyyy".
struct CNMaintRecord {
  BStr CoverNoteNo, TransactionType, IssueDate, PolicyNo, InsuredName, Address, Postcode, Town;
  BStr HomeTelNo, OfficeTelNo, HandPhone, Email, ClientType, NewIC, OldIC, LicenceNo, BusinessRegNo, CoverCode;
  BStr ServiceTaxPct, ServiceTaxAmt, StampDuty, TotalAmount;
  BStr VehicleNo, ClassCode, EffectiveDate, ExpiryDate, HirePurchase, MakeModel, YearMade, LogBookNo, Capacity;
  BStr EngineNo, ChassisNo, Seats, BasicPremium, AllRiderAmt, LoadingPct, LoadingAmt, NCDPct, NCDAmt;
  BStr SumInsured, ReadAmount58, Excess;
  std::vector<BStr> NamedDriverNames{BStr()}, NamedDriverICs{BStr()}, NamedDriverDOBs{BStr()},
      NamedDriverRelations{BStr()};
  std::vector<BStr> ExtCoverCodes{BStr()}, ExtCoverSumsInsured{BStr()}, ExtCoverPremiums{BStr()};
  BStr AgentName, Gender, PaymentType, Nationality, LicenceClass, ReadField116, DateOfBirth, ClassUseCode;
  BStr OnlinePaymentData, OnlinePaymentStatus, ApprovalId, ReadField156, ReadAmount163, TypeOfGoods;
  BStr ProposalQ7A, ProposalQ7B, ProposalQ7C, SchedulePrinted, Clause;
  BStr DesignationCode, CertificateCode, AuthorisedDriverCode, ScheduleCount, ReadField197;
  BStr ClassKind;  // "PRIVATE", "COMMERCIAL", "MOTORCYCLE" or ""
};

struct CNMaintModule : covernote::PrintEntryView {
  CNMaintModule();
  ~CNMaintModule() override;
  CNMaintModule(const CNMaintModule&) = delete;
  CNMaintModule& operator=(const CNMaintModule&) = delete;

  // The print code's view: the session user, the screen as entry mode, the scope-of-cover list.
  BStr UserId() const override { return userId; }
  BStr EntryMode() const override { return ScreenMode; }
  std::vector<BStr> MotorCoverList() const override { return ScopeOfCoverList; }
  void SetUserAgentCode(const BStr&) override {}

  // UseLocalTable is the deliverable's "Use Local Table" flag, SystemParameterList its parameter
  // cache, Formatting the one Formatting object of the number check.
  toolkit::ToolkitState toolkit;
  BStr userId, agentCode;  // session values of the last lnkGo_onClick
  BStr ScreenMode;
  CNMaintRecord record;
  // The number whose read filled the record; empty while the record holds no read (the reprint
  // commands refuse then, and for any other number).
  BStr filledNumber;
  std::vector<BStr> MotorClassList, ScopeOfCoverList;

  // Reprint state.
  std::int32_t IssueMode = 0;
  covernote::PrintModule coverNote{toolkit, *this};
  MaintenancePrintModule print{toolkit};  // SchedulePrintValues and ISMSlipValues
  std::vector<BStr> ScheduleScopeList, DesignationList;
  covernote::ProposalFormPrintData ProposalFormPrintRecord;
  bool proposalPrintFailed = false;
  covernote::modPrintCN::IsmSlipPrintRecord ISMSlipTextRecord;
  std::unique_ptr<covernote::ProposalFormReport> proposalFormReport;
  std::unique_ptr<covernote::PaymentReport> paymentReport;
};

// The calling thread's module state of the deliverable.
CNMaintModule& CurrentCNMaintModule();

// Module procedures of the deliverable.
namespace modRegistryAccess {
// The decimal text of the "Use Local Table" number: the number, "-1" when missing, "0" when the
// key cannot be opened.
void GetKeyUseLocalTable(BStr& flag);
}  // namespace modRegistryAccess

namespace modPrintSpecific {
// Field 1 of the parameter's row in the cached list (loaded once from the server, which also sets
// the "Use Local Table" flag to "0"); "" when not in the list.
BStr GetSysParameterValue(CNMaintModule& module, std::int32_t code);
// Empties the ISM slip's text record.
void ClearISMSlipRecord(CNMaintModule& module);
// Fills the text record from the ISM values (dates as "dd/mm/yyyy") and prints the slip: the
// report when parameter 1047 is not "0", else the printer text in the issue mode. Errors reach the
// caller.
void PrintISMSlip(CNMaintModule& module, std::int32_t issueMode, const BStr& number);
}  // namespace modPrintSpecific

namespace modCommFunc {
// The motor class list of a kind (0 private, 1 motorcycle, 2 commercial) from the server, or none
// when the local tables are in use or the kind is unknown.
std::vector<BStr> GetMotorClassList(CNMaintModule& module, std::int32_t kind);
// Field 2, 4 or 6 of the first row whose field 0 equals the code exactly; "" when none.
BStr GetField2ByCode(const BStr& code, const std::vector<BStr>& rows);
BStr GetField4ByCode(const BStr& code, const std::vector<BStr>& rows);
BStr GetField6ByCode(const BStr& code, const std::vector<BStr>& rows);
}  // namespace modCommFunc

namespace modCNMaint {
// Checks the number held by the element with the shared Formatting object; a status other than 0
// shows the check's message and title with the exclamation icon.
std::int32_t CheckCoverNoteNumberField(CNMaintModule& module, const BStr& value);
}  // namespace modCNMaint

}  // namespace pelmar::maintenance
