#pragma once
// The values behind the maintenance screen's two banded reports: the policy schedule and
// certificate of one issued cover note (written to "\Data\Schedule.txt") and the ISM NCD
// confirmation slip (written to "\Data\ISM.txt"), with the module state of those reports.
#include <memory>
#include <vector>

#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/ustring.h"
#include "platform/report/data_environment.h"
#include "platform/report/report_files.h"

namespace pelmar::maintenance {

// The 54 columns of Schedule.txt in file order: the column name and the member that holds it.
#define PELMAR_SCHEDULE_COLUMNS(X)                                                                          \
  X(VEHICLE, Vehicle) X(EPOLICYNO, EPolicyNo) X(POLICYNO, PolicyNo) X(NAME, Name) X(ADDRESS, Address)      \
  X(POSTAL, Postal) X(TOWN, Town) X(EFFDATE, EffDate) X(EXPDATE, ExpDate) X(ISSUEDATE, IssueDate)          \
  X(AGENTCODE, AgentCode) X(NRIC, NRIC) X(ESTVALUE, EstValue) X(BASICPREMIUM, BasicPremium)                \
  X(LOADPCT, LoadPct) X(LOADAMT, LoadAmt) X(TOTPREMLOAD, TotPremLoad) X(NCDPCT, NCDPct) X(NCDAMT, NCDAmt)  \
  X(SUBTOT1, SubTot1) X(SUBTOT2, SubTot2) X(SUBTOT3, SubTot3) X(STAXPCT, STaxPct) X(STAXAMT, STaxAmt)      \
  X(STAMPDUTY, StampDuty) X(AMTDUE, AmtDue) X(ADJUSTAMT, AdjustAmt) X(OTC, OTC)                            \
  X(DESIGNATION, Designation) X(VEHMODEL, VehModel) X(VEHNO, VehNo) X(SEAT, Seat) X(ENGINENO, EngineNo)    \
  X(CHASSISNO, ChassisNo) X(CC, CC) X(YEARMAKE, YearMake) X(LOGNO, LogNo) X(VEHUSE, VehUse)                \
  X(COVERTYPE, CoverType) X(EXCESS, Excess) X(BRANCH, Branch) X(USERID, UserId) X(CLAUSE, Clause)          \
  X(VEHICLEBM, VehicleBM) X(DESIGNATIONBM, DesignationBM) X(VEHUSEBM, VehUseBM)                             \
  X(COVERTYPEBM, CoverTypeBM) X(ALLRIDERPCT, AllRiderPct) X(ALLRIDERAMT, AllRiderAmt)                       \
  X(TOTPREMRIDER, TotPremRider) X(RISKNO, RiskNo) X(CICODE, CertificateCode) X(CIAMT, CIAmt)               \
  X(CERTNO, CertNo)

// The schedule and certificate of one cover note, as the reprint command fills it: one text per
// column (amounts already in two decimals), and the values the print procedure reads besides.
struct SchedulePrintValues {
#define PELMAR_SCHEDULE_MEMBER(column, member) BStr member;
  PELMAR_SCHEDULE_COLUMNS(PELMAR_SCHEDULE_MEMBER)
#undef PELMAR_SCHEDULE_MEMBER
  BStr NamedDrivers;  // one a line, CR LF between, in capitals
  BStr ClassCode, CoverCode;
  // One entry per extended cover; an empty code marks an unused entry. Numeric texts.
  std::vector<BStr> ExtCoverCodes, ExtCoverPremiums, ExtCoverSumsInsured;
  BStr AuthorisedDriverCode;
  BStr HirePurchase;   // the financial-interest company
  BStr ScheduleCount;  // prints so far; "" before the first
};

// The latest ISM NCD confirmation of a cover note, one text per column of ISM.txt after the
// cover-note number, and the status remark of ISM's answer.
struct ISMSlipValues {
  BStr ConfirmationType, ApprovalCode, PolicyExpiryDate, CurrentNCDPct, CurrentNCDEffDate, NextNCDPct,
      NextNCDEffDate, Insurer, PolicyNo, VehicleClass, VehicleRegNo, NewVehicleRegNo, IDNo1, IDNo2, InsuredName;
  BStr StatusText;
};

// A value as it travels in a data row (platform/report): tab, CR LF, a lone CR and a lone LF each
// become one blank.
using report::OneLineValue;

class ScheduleReport;
class ISMSlipReport;

// The module state of the reports in one deliverable and thread: the values, the report objects
// and their data environments (made at first use, kept), and the toolkit state system parameters
// are read through. The owner keeps it for the life of the component on its thread.
struct MaintenancePrintModule {
  explicit MaintenancePrintModule(toolkit::ToolkitState& toolkitState);
  ~MaintenancePrintModule();
  MaintenancePrintModule(const MaintenancePrintModule&) = delete;
  MaintenancePrintModule& operator=(const MaintenancePrintModule&) = delete;

  toolkit::ToolkitState& toolkit;
  SchedulePrintValues schedule;
  ISMSlipValues ism;
  BStr coverNoteNo;  // the slip's cover-note number, with its "-"
  report::DataEnvironment dePolicySchedule{u"dePolicySchedule"};
  report::DataEnvironment deISMSlip{u"deISMSlip"};
  std::unique_ptr<ScheduleReport> schedulePC, scheduleMC;
  std::unique_ptr<ISMSlipReport> ismSlip;
};

}  // namespace pelmar::maintenance
