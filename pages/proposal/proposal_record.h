#pragma once
// The proposal under entry: one record shared by the frame page and its tab pages, in the order
// the record strings and the reads take its fields. Each tab page copies its elements into it
// when it is left and fills itself from it when it loads; save, print, risk assessment and the
// hand-over read the record, never the pages.
//
// Strings unless said otherwise; flags are bools (sent as "1"/"0"); the lists are parallel groups
// of one entry per row, a single empty entry for none.
#include <cstdint>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::proposal {

using TextList = std::vector<BStr>;

struct ProposalRecord {
  BStr RecordStamp;
  BStr ProposalNo;
  BStr EntryDateTime;
  BStr InsuredName;
  BStr Address;
  BStr PostCode;
  BStr City;
  BStr StateCode;
  BStr StateName;
  BStr AddressLine1, AddressLine2, AddressLine3, AddressLine4;
  BStr ReservedText1;
  BStr InsuredType;
  BStr Gender;
  BStr MaritalStatus;
  BStr NRIC;
  BStr OldIC;
  BStr DateOfBirth;
  BStr LicenceNo;
  BStr LicenceDate;
  BStr OccupationCode;
  BStr Occupation;
  BStr BusinessTel;
  BStr HouseTel;
  BStr FaxTel;
  BStr MobileTel;
  BStr Email;
  BStr BusRegNo;
  BStr ScopeOfCover;
  std::int32_t ScopeOfCoverKind = 0;
  BStr ServiceTaxPct;
  BStr ServiceTaxAmt;
  BStr StampDuty;
  BStr TotalPremium;
  BStr OTCAmount;
  BStr VehicleNo;
  BStr CoverNoteNo;
  BStr ClassCode;
  BStr UseCode;
  BStr EffectiveDate;
  BStr EffectiveTime;
  BStr ExpiryDate;
  BStr MortgageeCode;
  BStr Mortgagee;
  BStr VehicleSumInsured;
  BStr TotalExtSumInsured;
  BStr MakeCode;
  BStr ModelCode;
  BStr Model;
  BStr YearOfMake;
  BStr BodyType;
  BStr LogbookNo;
  BStr Capacity;
  BStr CapacityUOM;
  BStr EngineNo;
  BStr ChassisNo;
  BStr SeatCapacity;
  bool HasPreviousInsurer = false;
  BStr ExInsurerCode;
  BStr ExInsurer;
  BStr ExInsurerBranch;
  BStr ExPolicyNo;
  BStr ExVehicleNo;
  BStr ExEffectiveDate;
  BStr ExExpiryDate;
  BStr ExNCDCode;
  BStr ExNCDText;
  BStr NoNCDRemarks;
  BStr TrailerSumInsured;
  BStr BasicTariffPremium;
  BStr TrailerPremium;
  BStr TariffPremium;
  BStr AllRiderPremium;
  BStr LoadingPct;
  BStr LoadingAmt;
  BStr NCDYears;
  BStr NCDPct;
  BStr NCDAmt;
  BStr BasicPremium;
  BStr TotalExtPremium;
  BStr TotalSumInsured;
  BStr GrossPremium;
  BStr RebateAmt;
  BStr ExcessType;
  BStr ExcessAmt;
  bool GoodsPetroleum = false;
  bool GoodsLiquified = false;
  bool GoodsPressuredGas = false;
  bool GoodsCorrosive = false;
  bool GoodsToxic = false;
  bool GoodsChemical = false;
  BStr GoodsDescription;
  BStr MaxUnladenWeight;
  BStr MaxLadenWeight;
  bool HRInd = false;
  bool CGInd = false;
  bool CPInd = false;
  BStr HazardInd;
  BStr TrailerNo;
  BStr TrailerChassisNo;
  BStr NoOfPassengers;
  BStr AirconSumInsured;
  bool HasTachograph = false;
  bool HasModification = false;
  BStr ModificationRemarks;
  bool HasLocalLicence = false;
  bool PhysicalInfirmity = false;
  bool MentalDisease = false;
  bool DefectiveVision = false;
  bool DefectiveHearing = false;
  bool InsuranceRefused = false;
  BStr InsuranceRefusedDes;
  bool TrafficOffence = false;
  BStr TrafficOffenceDes;
  bool LicenceSuspended = false;
  BStr LicenceSuspendDes;
  bool PreviousClaim = false;
  BStr ClaimDes;
  TextList DriverNames{BStr()};
  TextList DriverICNos{BStr()};
  TextList DriverDOBs{BStr()};
  TextList DriverOccupations{BStr()};
  BStr GarageCode;
  BStr SteeringLock;
  BStr LockType;
  BStr Airbags;
  BStr HasABS;
  BStr ReservedText2;
  BStr SecurityDevice;
  BStr MaintenanceFrom;
  BStr MaintenanceTo;
  BStr DriverPlanCode;
  BStr ReservedText3;
  BStr ReservedText4;
  TextList ExtCodes{BStr()};
  TextList ExtMethods{BStr()};
  TextList ExtSumsInsured{BStr()};
  TextList ExtPercentages{BStr()};
  TextList ExtPremiums{BStr()};
  TextList ExtMinPremiums{BStr()};
  BStr ClassPIAMCode;
  BStr ClassPIAMCode2;
  BStr RMTUseRate;
  BStr RMTStateRate;
  BStr RMTDriverRate;
  BStr RMTGenderRate;
  BStr RMTNCDYearRate;
  BStr RMTVehicleMakeRate;
  BStr RMTCapacityRate;
  BStr RMTVehicleAgeRate;
  BStr RMTSumInsuredRate;
  BStr RMTRate;
  BStr RMTResult19;
  BStr RMTResult20;
  TextList ClaimDates{BStr()};
  TextList ClaimVehicleNos{BStr()};
  TextList ClaimInsurers{BStr()};
  TextList ClaimNatures{BStr()};
  TextList ClaimAmounts{BStr()};
  BStr PayMode;
  BStr PayReference;
  BStr OnlinePaymentRef;
  BStr ClientCode;
  BStr Nationality;
  BStr LicenceClass;
  TextList DriverLicenceNos{BStr()};
  TextList DriverLicenceDates{BStr()};
  TextList DriverGenders{BStr()};
  TextList DriverRelationships{BStr()};
  BStr Colour;
  BStr ReservedText5;
  BStr ReservedText6;
  BStr QuotationNo;
  BStr FTZInd;
  BStr ReferralStatus;
  BStr ReferralReason;
  BStr OldPolicyNo;
  BStr TariffRegion;
  BStr ExtraLoadingAmt;
  BStr NoOfClaims;
  BStr WaiveLoadingReferral;
  BStr HazardReferral;
  BStr BlacklistReferral;
  BStr ReservedText7;
  BStr ClientExtra1;
  BStr ReservedText8;
  BStr ClientExtra2;
  BStr ClientExtra3;
  BStr PremiumResult40;
  BStr GSTPct;
  BStr GSTAmt;
  BStr PremiumResult43, PremiumResult44, PremiumResult45, PremiumResult46, PremiumResult47, PremiumResult48;
  BStr GSTRegistered;
  BStr GSTRegNo;
  BStr VehicleForBusiness;
  BStr TownArea;
  BStr RiskLocation;
};

// A client as the server holds it and as the proposal enters it; cleared field by field by the
// reset. The reads that fill it name its fields.
struct ClientRecord {
  std::vector<BStr> Fields;
};

}  // namespace pelmar::proposal
