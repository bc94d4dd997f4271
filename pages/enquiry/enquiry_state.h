#pragma once
// The values the enquiry pages share: one set per browser window (Window::WindowValues under the
// deliverable's name), so the search page, the policy enquiry's frame and tabs and the ISM frame
// of one window see the same values across their navigations.
//
// Each value has one name here where the pages name it apart: ContinueSearch (also "SearchActive"),
// CurrentPageName ("CurrentPage"), AgentBarredValue ("AgentBarredFlag"), SelectedRiskNo
// ("CurRiskNo"), EnquiryPolicyNo ("CurPolicyNo"), PolicyHistoryBase ("CurPolVehicleNo",
// "CurPolEffDate", "CurPolExpDate", "CurPolPremium", "CurPolTransDate") and SubmissionAgentCodes
// ("SubmissionTypes"). The search page's ISM key (ISMSearchText) and the policy cover tab's key
// (PolicyEnquiryState::LastSearchKey) are two values.
#include <cstdint>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::enquiry {

inline constexpr char16_t kComponentName[] = u"enquiry_pages";

// The policy on view, as the record parser fills it; every field text, the lists one entry per
// named person or extended cover.
struct PolicyDetails {
  BStr InsuredName, Address, PostCode, City, State, MaritalStatus, AccountType, Gender, NewIC, OldIC, LicenceNo,
      BusinessRegNo, HousePhone, BusinessPhone, MobilePhone, Email, CoverCode, STaxPct, STaxAmount, StampDuty,
      TotalPremium, GrossPremium, ClassCode, UseCode, EffDate, ExpDate, VehicleNo, TrailerNo, CoverNoteNo, Mortgagee,
      VehicleSum, TrailerSum, MakeCode, Model, YearMake, Body, LogbookNo, Capacity, UOMCode, EngineNo, ChassisNo,
      Seats, Garage, SteeringLock, AntiTheft, Safety, ClaimCount, Hazard, TariffPremium, AllRiderPremium,
      LoadingPct, LoadingAmount, ExtraLoading, NCDPct, NCDAmount, ExcessAmount;
  std::vector<BStr> DriverNames{BStr()}, DriverICNos{BStr()}, DriverBirthDates{BStr()}, DriverLicenceDates{BStr()},
      DriverGenders{BStr()}, DriverOccupations{BStr()}, DriverRelationships{BStr()};
  std::vector<BStr> ExtCoverCodes{BStr()}, ExtCoverSums{BStr()}, ExtCoverPcts{BStr()}, ExtCoverPremiums{BStr()};
  BStr ExtCoverTotalSum, ExtCoverTotalPremium, RenewalNCDPct, MailAddress, MailPostCode, MailCity, MailState,
      CancelDate, SecurityDeviceCode, MaintenanceFrom, MaintenanceTo, GSTPremium, GSTRate, GSTRegistered, GSTRegNo,
      VehicleForBusiness, TaxInvoiceNo, DebitCreditNo, Town, RiskLocation;
};

// The policy record's values the history tab shows for the policy on view (record fields 24, 29,
// 30, 22, 109); kept only when the parser is asked to, left alone by the reset.
struct PolicyHistoryValues {
  BStr VehicleNo, EffDate, ExpDate, TotalPremium, TransDate;
};

// What the policy enquiry's pages share besides the record: how it was read, the code lists of
// the frame page and the key of the last read by cover-note number.
struct PolicyEnquiryState {
  // The endorsement view: the frame was opened from a history row ("IsEnquiryMode" "Yes").
  bool PolicyEnquiryMode = false;
  // The effective date of the endorsement on view.
  BStr CurEndorsementDate;
  // The answer of the last "Policy Enquiry" dialog.
  BStr PolicyEnquiryAnswer;
  bool ReadByCoverNote = false;
  std::vector<BStr> PolicyRecord;
  std::vector<BStr> StateList, TownList, RiskLocationList, ScopeOfCoverList, ClassUseList, SecurityDeviceList,
      OccupationList;
  std::vector<BStr> PrivateCarClasses, CommercialClasses, MotorcycleClasses;
  // The cover-note number of a policy the cover tab read by cover-note number.
  BStr LastSearchKey;
  BStr UseLocalTableValue;
};

struct EnquiryState {
  // 0 renewal list, 1 cover note, 2 cancellation, 3 proposal, 4 submission, 5 motor policy,
  // 6 endorsement, 7 ISM requests, 8 online payment.
  std::int32_t EnquiryMode = 0;
  BStr SessionAgentCode;
  BStr SessionUserID;
  // True while a running search may still add rows; a row click clears it.
  bool ContinueSearch = false;
  // The search page's ISM key.
  BStr ISMSearchText;
  BStr CurrentPageName;
  bool InISMFrame = false;
  // "1": the agent is barred (no renewal is handed over).
  BStr AgentBarredValue;
  BStr SubmissionScreenLink;
  // Entry i: field 1 of the record shown in body row i of the submission tables ("M" motor).
  std::vector<BStr> SubmissionAgentCodes;
  // The agent code of the online-payment submission opened last.
  BStr SubmissionAgentCode;
  // The reference of the ISM request chosen in the ISM table.
  BStr ISMRefNo;

  // The policy on view.
  PolicyDetails Policy;
  PolicyHistoryValues PolicyHistoryBase;
  BStr EnquiryPolicyNo;
  BStr SelectedRiskNo;
  PolicyEnquiryState PolicyEnquiry;
};

}  // namespace pelmar::enquiry
