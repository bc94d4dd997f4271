#pragma once
// The cover note under entry on the cover-note screen: the frame page COVMain and its tab pages
// (COVCover, COVVeh, COVClaims, COVPrem, COVNPrem, COVOPrem) share one CoverNoteEntryState per page
// component. It outlives the tab pages: each tab saves its fields into the record when it is left
// and restores them when it is loaded again.
//
// Texts start empty, flags false and numbers 0 when the component loads; arrays start without
// elements until the first reset gives them one. Amounts, percentages, rates and dates are kept as
// text, as the page showed them or the premium calculation returned them. The parallel arrays
// (named persons, claims, extended covers) have lower bound 0 and never fewer than one element
// after a reset: an empty list is one element whose first column is "".
#include <cstdint>
#include <memory>
#include <vector>

#include "pages/entry/rating_input.h"
#include "pages/entry/tab_ids.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "platform/automation/ustring.h"

namespace pelmar::toolkit::grids {
class ExtCover;
class Driver;
class Claim;
}  // namespace pelmar::toolkit::grids

namespace pelmar::covernote {

// ---- CoverNoteEntryMode ----
inline constexpr char16_t kModeRead[] = u"ReadCN";
inline constexpr char16_t kModeIssue[] = u"IssueCN";
inline constexpr char16_t kModeReissue[] = u"ReissueCN";

// ---- the action buttons of the modes ----
inline constexpr char16_t kCmdPrint[] = u"cmdPrint";
inline constexpr char16_t kCmdReprint[] = u"cmdReprint";
inline constexpr char16_t kCmdSave[] = u"cmdSave";

using TextList = std::vector<BStr>;

// One client as the Cover tab reads it from the server and as the main page writes it back.
struct CoverNoteClient {
  BStr ClientId, ClientCode, Name, Address, Postal, Town, State, Spare7, Gender, DOB, MaritalStat, Nationality, NRIC,
      OldNRIC, BusinessRegistration, InsOcc, InsOccDescription, Field13, HouseTel, BizTel, MobileTel, Email,
      InsuredType, NatBiz, EmpName, GSTRegistered, GSTRegNo, CboTown;
};

// Every document field of the cover note under entry. Grouped by the tab that saves it.
struct CoverNoteRecord {
  // ---- Cover tab and document header ----
  BStr CoverNoteNumber;      // in "ReissueCN" the number of the note being reissued
  BStr TransactionType;      // N, B, R, T, E, D, P, S, F, M, I, O
  BStr DateOfIssue, TimeOfIssue;
  BStr DocumentNumber;       // agent types "M" and "H": agent code "?" number
  BStr AgentCode;            // the cover note's agent (the session's agent is UserAgentCode)
  BStr Name, Address;        // address lines joined by CR LF
  BStr Postal, Town, CboTown, RiskLoc, State, StateDescription;
  BStr OldPolicy, OldNRIC, NRIC, DrivingLicenseNumber, BusinessRegistration;
  BStr HouseTel, BizTel, MobileTel, Email;
  BStr InsuredType;          // "P" personal, "C" company
  BStr Gender, MaritalStat, VehGar, FTZ;
  BStr PDPAConsent;          // "Y", "N" or ""
  BStr GSTRegistered, GSTRegNo, GSTVehBizUse, GSTTaxInv, GSTDbCr;
  BStr ClassGroup;           // "PRIVATE", "COMMERCIAL", "MOTORCYCLE"
  BStr ClassCode, PIAMClassCode, PIAMUseCode, ClassUse, MotorCoverCode;
  std::int32_t ScopeOfCover = 0;  // 0 comprehensive, 1 third party
  BStr EffectiveDate, ExpiryDate, OriginalEffectiveDate;
  BStr VehicleNumber, TrailerNumber, Mortgagee, ClientCode, Nationality;
  BStr InsOcc, InsOccDescription, NatBiz, NatBizDescription, EmpName, LicenceClass, DOB, LicenseDate;
  BStr MailingAddress, MailingPostal, MailingTown, MailingState, MailingStateDescription;
  // Carried from a document read to the cover-note write; shown on no page.
  BStr ProposalItem0, ProposalItem1;
  BStr ReadItem10, ReadItem12;  // the insured's two further contacts
  BStr ReadItem30;              // mortgagee code
  BStr ReadItem66, ReadItem115, ReadItem116, ReadItem118, ReadItem132, ReadItem133, ReadItem134, ReadItem135;

  // ---- Vehicle tab ----
  BStr VehicleMakeCode, Model, ModelCode, Body, Capacity, VehicleUOMCode, SeatingCapacity, YearMade;
  BStr EngineNumber, ChassisNumber, LogBookNumber, TrChassisNo, VehColor;
  BStr GSLock, LockType, SecurityDevice, MaintenanceFrom, MaintenanceTo, SafetyFeature;
  BStr NoOfClaims, Hazard, GoodsDescription, MPUW, MPLW, HRYes, CGYes, CPYes;
  BStr AuthorisedDriverCode;
  TextList NamedDriverNames, NamedDriverICNos, NamedDriverDOBs, NamedDriverLicenceDates, NamedDriverLicenceNos,
      NamedDriverGenders, NamedDriverOccupations, NamedDriverRelationships;

  // ---- NCD tab ----
  bool ExInsurerYes = false;
  BStr ExInsurerCode, ExInsurer, ExInsurerBranch, ExPolicyNo, ExVehNo, ExEffDate, ExExpDate, ExNCD, ExNCDText;
  BStr NoNCDRemarks;
  TextList ClaimDates, ClaimVehicleNos, ClaimInsurers, ClaimNaturesOfLoss, ClaimAmounts;

  // ---- premium tabs ----
  BStr VehicleSumInsured, TrailerSumInsured, TotalSumInsured, TariffPremium, BasicPremium, AllRiderPremium,
      ExtraLoading;
  BStr LoadVehAgePercentage, LoadVehAgeAmount, LoadInsAgePercentage, LoadInsAgeAmount, LoadClmExpPercentage,
      LoadClmExpAmount, LoadHiPerfPercentage, LoadHiPerfAmount, LoadOthPct, LoadOthAmt, LoadMaxPct;
  BStr LoadPercentage, LoadAmount;
  BStr NCDYear, NCDPercentText, NCDAmount;
  BStr GrossPremium, TransactionGrossPremium, ServiceTaxPercentage, ServiceTaxAmount, TransferFee, StampDuty,
      TotalPremium, OTCAmount;
  BStr ExcessAmount1, ExcessCode, ExcApp;
  BStr TotalExtSumIns, TotalExtPrem, OtherCharges;
  BStr ShortCal;   // "S" short period, else "P"
  BStr TrailerNP;  // "1" or "0"
  BStr Region, Paymode, PayReference, Remark;
  BStr GSTGrossPremiumPercentage, GSTGrossPremiumAmount, GSTTransferFeePercentage, GSTTransferFeeAmount,
      GSTOthChargePercentage, GSTOthChargeAmount, GSTResultAmount1, GSTResultAmount2;
  BStr RMTUseRate, RMTStateRate, RMTDriverRate, RMTGenderRate, RMTNCDYearRate, RMTVehicleMakeRate, RMTCapacityRate,
      RMTVehicleAgeRate, RMTSumInsuredRate, RMTRate;
  // Written by the premium calculation and the cover-note write only.
  BStr PremiumResultAmount1, PremiumResultAmount2, SummaryAmount, TransactionSumInsured, TransactionSummaryAmount,
      RatedResultAmount1, RatedResultAmount2, PremiumResultCode, SpareAmount;
  // The ISM next-NCD values written with the cover note.
  BStr NextNCDEffDate, NCDInfoVehNo, ISMResponseField4, ISMResponseField7;
  // Chosen extended covers (their user-premium flags are UserInExtPrms of the state).
  TextList ExtCodes, ExtSumInsureds, ExtPercentages, ExtPremiums, ExtMinPremiums, ExtMethods;

  // ---- issue workflow: the approval requests carried to the cover-note write ----
  BStr ApprovalInd, ApprovalRemarks, LoadingApprovalInd, BlacklistApprovalInd, ClientBlacklistApprovalInd;
};

// The state of one cover-note screen.
class CoverNoteEntryState : public toolkit::modCoverNote::EntryStateView {
 public:
  // The insured's name of the record.
  BStr InsuredName() const override { return Record.Name; }

  // ---- session and navigation ----
  BStr EntryMode;            // CoverNoteEntryMode
  BStr PageTitle;            // by EntryMode
  BStr CurrentPage;          // the tab page now loaded; "" before the first
  BStr PremiumTab;           // the premium tab shown
  BStr ActionButton;         // "cmdPrint", "cmdReprint" or "cmdSave"
  BStr UserId, ReadOnlyUser, TransactionPasswordRequired, CNPaymentInfo;
  BStr UserAgentType, UserAgentCode;
  BStr UserAgentCodeForTypeA;  // the issuing agent of the entry
  BStr NextCoverNoteNumber, PendingCoverNoteNumber, VoidedCoverNoteNumber;
  double DocumentTotalPremium = 0;
  BStr DocumentRemark, RiskTerminatedDate, PageBackgroundColour;
  std::int32_t LicenseDateBehaviour = 0;
  BStr FromProposal;         // "1" when the screen was opened from the proposal screen
  BStr CoverTabCommand;      // a request for the tab shown next: items joined by ";", the tab id first
  BStr ExtensionDocumentNumber, RoadTaxTransferDocumentNumber;
  BStr WriteReply2;          // second item of the last cover-note write's reply
  BStr EffectiveTime;
  BStr RenewalEffectiveDate, RenewalAgentCode, RenewalVehicleNumber, RenewalName, RenewalClientCode,
      RenewalMotorCoverCode, DocumentExcessAmount;
  BStr PolicyReadOption, DocumentNCDPercentage;
  BStr ReissueReadValue1, ReissueReadValue2;
  BStr BasePolicyEffectiveDate, BasePolicyExpiryDate;

  // ---- cached lists and system parameters ----
  TextList PrivateClassList, CommercialClassList, MotorcycleClassList;
  bool PrivateClassListLoaded = false, CommercialClassListLoaded = false, MotorcycleClassListLoaded = false;
  TextList OccupationList;        // insured occupations: code, text, two flags
  TextList DriverOccupationList;  // occupations of the named-driver rows: code, text
  TextList GenderList;            // named-driver genders: code, text
  BStr InsurerList;               // the NCD tab's insurer list as one text
  TextList MotorCoverList, StateList, VehicleMakeList, VehicleUOMList, TariffRegionList, SecurityDeviceList,
      PhonePrefixList, MobilePrefixList, NationalityList, NatBizList, CountryList, TownList, RiskLocList;
  BStr VehicleBodyList, MortgageeList;
  BStr DefaultMotorCoverCode;        // 1011
  BStr DefaultServiceTaxPercentage;  // 1025
  BStr DefaultStampDuty;             // 1026
  BStr DefaultNamedDriver;           // 1030
  BStr PlaceholderVehicleNumber;     // 1031
  BStr TradePlateVehicleMake;        // 1034
  BStr CompanyDriverName;            // 1062
  BStr DefaultClassUse;              // 1065
  BStr MotorcycleMinimumAge;         // 1097
  BStr MinimumAge;                   // 1098
  BStr NewPremiumDate;               // 1127
  BStr DefaultNationality;           // 1145
  BStr SumInsuredLimit;              // 1149
  BStr MinDrivingAge;                // the minimum driving age in force
  BStr DefaultRegion;                // the agent's tariff region
  BStr ClassDescription;             // text of the chosen class

  // ---- grid objects of the page now loaded ----
  std::shared_ptr<toolkit::grids::ExtCover> ExtCoverGrid;
  std::shared_ptr<toolkit::grids::Driver> DriverGrid;
  std::shared_ptr<toolkit::grids::Claim> ClaimGrid;
  std::int32_t TrackedExtCoverRow = -1, TrackedExtCoverRowStart = -1;
  BStr TrackedExtCoverCode;
  BStr GridTransactionType, GridClassGroup;

  // ---- NCD table and extended-cover catalogue ----
  TextList NCDTable;           // code U+FFFE text ...
  BStr LowestNCDCode, HighestNCDCode;
  TextList ExtCoverTable;      // code, ?, percentage, default premium, minimum premium, method
  std::vector<bool> ExtFromPolicy;
  std::int32_t AutoExtCoverCount = 0;
  BStr LastAutoExtCovers;

  // ---- flags ----
  bool CoverPageBuilding = false, CoverPageLoading = false;
  bool DocumentLoaded = false, DocumentIsCoverNote = false, DocumentIsPolicyRead = false, DocumentIsPolicy = false;
  bool DocumentNumberRead = false, KeepDocumentPremium = false;
  bool IssueDateLocked = false, DateOfIssueReadOnly = false, TransactionTypeLocked = false;
  bool PDPAApplicable = false, NewAddress = false, InsuredTypeChanged = false, HasNRIC = false;
  bool UserResetInProgress = false, ShowRuleMessages = false;
  bool NCDTableStale = false, ExtCoverTableStale = false;
  bool PremiumFactorsChanged = false, ExtCoverFactorsChanged = false;
  bool RatedPremiumFactorsChanged = false, RatedPremiumRecalcNeeded = false, RatedExtCoverChanged = false;
  bool LoadingEdited = false, TariffPremiumEdited = false, ExcessEdited = false, StampDutyTyped = false;
  bool ShortPeriod = false, TrailerNotPrivate = false, ShortPeriodForced = false;
  bool PremiumPageLoaded = false;  // the tariff premium tab was loaded for this entry
  // A premium was calculated for the entry (a rated or tariff calculation that succeeded, or the
  // other-premium tab's entry for type "O"); the issue asks for it. Cleared by the entry reset, a
  // failed calculation and a change of the premium tab in use.
  bool IsPremiumCalculated = false;
  // The rating input of the premium held, kept by the last calculation applied; the issue
  // calculates again when the values about to be written build another (premium_calc.h).
  premium_calc::KeptRatingInput RatingInput;
  // Prompts and reminders of the issue workflow shown once per entry.
  bool SecondDriverPrompted = false, EmailPrompted = false, PhoneReminded = false, EmailReminded = false;
  // Marks of a cover note read for reissue.
  bool ReissueDateBlocked = false, IsReissueNoteRead = false;
  bool IsExistingCoverNote = false, IsCoverNoteIssued = false, IsResetAfterIssue = false;
  bool KeepPageTransactionType = false, ReturnToCoverTab = false, CancelBlocked = false, NoNumberWarned = false;
  bool IsRatedPremiumTab = false, IsOtherPremiumPending = false;
  // Cleared by the proposal-form report when a print starts; true when that print failed.
  bool ProposalPrintFailed = false;
  std::int32_t PremiumDeclineCode = 0;  // 99 while a calculation runs
  std::int32_t NamedDriverCount = 0;

  // ---- the record under entry, its copy as read, and the clients ----
  CoverNoteRecord Record;
  CoverNoteRecord AsRead;
  std::vector<bool> UserInExtPrms;  // per chosen extended cover: premium typed by the user
  std::vector<bool> AsReadUserInExtPrms;  // the same for the covers of the base-document copy
  CoverNoteClient ReadClient;
  CoverNoteClient Client;

  // ---- ISM NCD request data ----
  TextList NCDRequestKeys = TextList(8);
  BStr AgentRecordField6, NCDRequestPIAMClassCode;
  TextList NCDRequestVehicle = TextList(6);
  BStr NCDRequestCoverNoteNumber;
  TextList NCDRequestRecord = TextList(18);
  TextList ISMConfirmRequest = TextList(18), ISMCancelRequest = TextList(18);
  TextList ISMResponse = TextList(15), ISMConfirmResponse = TextList(15), ISMCancelResponse = TextList(15);
  BStr ISMRequestRef, ISMConfirmRef, ISMConfirmRef2;
  bool NCDRequestSent = false, NCDRequestDataChanged = false, ISMResponseHeld = false, ISMConfirmationToSend = false;
  bool ISMExceptionEnquiry = false, ISMWaitAbandoned = false, IsISMConfirmed = false, IsISMCancelled = false;
  bool IsISMNCDApplied = false, ISMIssuanceBlocked = false;

  // ---- the online payment taken for this entry ----
  // The reference is Record.ReadItem132 (the payment details, items by U+FFFD); this is the amount
  // it paid, as sent to the payment dialog. An issue retried for the same amount uses the payment
  // held instead of charging again. Both are emptied with the entry (ResetEntryState).
  BStr OnlinePaidAmount;

  // Index 0 empty, 1 to 12 "Jan" to "Dec" once the main page has loaded.
  TextList MonthNames;
};

// The number the entry is issued under: the stock's next number in "ReissueCN", else the entry's
// own number.
inline const BStr& EntryCoverNoteNumber(const CoverNoteEntryState& s) {
  return s.EntryMode == kModeReissue ? s.NextCoverNoteNumber : s.Record.CoverNoteNumber;
}

// The new-registration placeholder of system parameter 1031 stands for a vehicle not registered
// yet. An installation that leaves the parameter empty has none: no number, not even an empty one,
// matches it. `ignoreCase` false compares the number exactly as it stands.
bool IsPlaceholderNumber(const CoverNoteEntryState& s, BStrView number, bool ignoreCase = true);

}  // namespace pelmar::covernote
