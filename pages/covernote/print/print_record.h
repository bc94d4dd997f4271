#pragma once
// The cover note being printed, and the module state of the cover-note print code (modPrintCN)
// of one component: its print record, the featured extended-cover code once read, the toolkit
// state it reads system parameters and class lists through, and the view of the cover-note entry
// state it reads the user from.
#include <cstdint>
#include <vector>

#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/ustring.h"
#include "platform/report/data_environment.h"

namespace pelmar::covernote {

// Every field of a cover note that a print reads. The fields filled from "UlvoGIUWR.CoverNote.Read"
// by the print entry come first; the fields after them are those a proposal's direct issue also
// fills (left empty by the print entry).
struct CoverNotePrintRecord {
  BStr CoverNoteNo;
  BStr ReprintIssuedBy;  // the issuer the reprint screen prints instead of the user id
  BStr AgentName, AgentCode;
  BStr IssueDate;
  BStr InsuredName, Address, Postal;
  BStr InsuredType;  // "P" personal, "C" company
  BStr NewIC, OldIC, DateOfBirth, Gender, BusinessRegNo;
  BStr EffectiveTime, EffectiveDate, ExpiryDate;
  BStr MakeModel, VehicleNo, TrailerNo;
  BStr Capacity, UOMCode, YearMade, LogbookNo, EngineNo, ChassisNo, TrailerChassisNo;
  BStr NamedDrivers;  // one a line, CR LF between
  std::vector<BStr> ExtCoverCodes{BStr()}, ExtCoverAmounts{BStr()};
  bool FeaturedCoverFound = false;
  BStr FeaturedCoverAmount;
  BStr ClassCode, ClassDescription, ClassUseCode, ScopeCode, ScopeDescription;
  BStr SumInsured, TrailerSumInsured, Excess, Premium, OTCAmount, StampDuty, ServiceTax;
  BStr HPOwner;
  bool IsNew = false, IsRenewal = false, IsTransfer = false, IsExtension = false;
  BStr NCDPct, NCDAmount, LoadPct, LoadAmount, TotalExtraPremium, ExtraLoading;
  BStr Email, PhoneNo, HandPhone;
  BStr PrintFlag;  // the insured's answer to the marketing-consent question
  BStr GSTRate, GSTAmount;

  // Filled by a proposal's direct issue.
  BStr Town, State, LicenceNo, Mortgagee, UserId, InsurerName;
  BStr CategoryMarker;  // private car, motorcycle or commercial
  BStr SpecialCoverAmount1005, SpecialCoverAmount1002, OtherCoversTotal;
};

// What the print code reads and writes of the cover-note entry state of its component.
class PrintEntryView {
 public:
  virtual ~PrintEntryView() = default;
  virtual BStr UserId() const = 0;     // the user who issues (printed on the pre-printed form)
  virtual BStr EntryMode() const = 0;  // "PrintSpecific" when the reprint screen prints
  // The scope-of-cover list of the cover-note screen: records of a code, U+FFFE, the description.
  virtual std::vector<BStr> MotorCoverList() const = 0;
  // Printing stores the logged-in agent's code as the entry's agent code.
  virtual void SetUserAgentCode(const BStr& agentCode) = 0;
};

// The module-level state of modPrintCN in one component.
struct PrintModule {
  PrintModule(toolkit::ToolkitState& toolkitState, PrintEntryView& entryView)
      : toolkit(toolkitState), entry(entryView) {}
  toolkit::ToolkitState& toolkit;
  PrintEntryView& entry;
  CoverNotePrintRecord record;
  BStr featuredCoverCode;  // system parameter 1003, read at the first extended cover met
  report::DataEnvironment deCoverNote{u"deCoverNote"};  // the data environments of the reports
  report::DataEnvironment deProposalForm{u"deProposalForm"};
  report::DataEnvironment dePayment{u"dePayment"};
};

}  // namespace pelmar::covernote
