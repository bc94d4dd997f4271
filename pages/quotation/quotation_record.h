#pragma once
// The quotation under entry and its stored form. The server keeps a quotation as one data string of
// 84 fields joined by U+FFFE ("Cavrel.Quotation.Write" takes it, "Cavrel.Quotation.Read" gives it
// back); list fields join their items with U+FFFD. The positions are named once here: the
// quotation screen writes and reads them, and the proposal screen reads a stored quotation by the
// same names.
#include <cstdint>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::quotation {

using TextList = std::vector<BStr>;

// The positions of the quotation data string. Positions not named are always empty. Some positions
// the quotation screen leaves empty are read by the proposal screen under its own meaning; they are
// named after that meaning.
enum QuotationDataField : int {
  kQdQuotationDate = 0,
  kQdInsuredName = 1,
  kQdVehicleNo = 2,
  kQdProposalKey = 3,  // the proposal made from the quotation (agent code "/" number), given by the read
  kQdInsuredType = 4,
  kQdClassCode = 5,
  kQdScopeOfCover = 6,
  kQdEffectiveDate = 7,
  kQdExpiryDate = 8,
  kQdGender = 10,
  kQdMakeCode = 11,
  kQdModelCode = 12,
  kQdYearOfMake = 13,
  kQdCapacity = 14,
  kQdCapacityUOM = 15,
  kQdSeatCapacity = 16,
  kQdNoOfClaims = 17,
  kQdHazardInd = 18,
  kQdDrivingExperience = 19,
  kQdNoOfDrivers = 20,
  kQdVehicleSumInsured = 21,
  kQdTrailerSumInsured = 22,
  kQdTotalExtSumInsured = 23,
  kQdReserved1 = 24,
  kQdReserved2 = 25,
  kQdTariffPremium = 26,
  kQdAllRiderPremium = 27,
  kQdLoadingPct = 28,
  kQdLoadingAmt = 29,
  kQdNCDPct = 30,
  kQdNCDText = 31,
  kQdNCDAmt = 32,
  kQdRatedUseRate = 33,
  kQdRatedStateRate = 34,
  kQdRatedDriverRate = 35,
  kQdRatedGenderRate = 36,
  kQdRatedNCDYearRate = 37,
  kQdRatedVehicleMakeRate = 38,
  kQdRatedCapacityRate = 39,
  kQdRatedVehicleAgeRate = 40,
  kQdRatedSumInsuredRate = 41,
  kQdReserved3 = 42,
  kQdReserved4 = 43,
  kQdTotalExtPremium = 44,
  kQdPremiumResult8 = 45,
  kQdExcessAmt = 46,
  kQdTotalPremium = 47,
  kQdRatedResult19 = 49,
  kQdRatedResult20 = 50,
  kQdServiceTaxPct = 51,
  kQdServiceTaxAmt = 52,
  kQdStampDuty = 53,
  kQdPayableAmount = 54,
  kQdExtCodes = 55,
  kQdExtSumsInsured = 56,
  kQdExtPercentages = 57,
  kQdExtPremiums = 58,
  kQdUseCode = 59,
  kQdFTZInd = 60,
  kQdTariffRegion = 61,
  kQdExcessType = 62,
  kQdExtraLoadingAmt = 63,
  kQdOTCAmount = 64,
  kQdAddress = 65,
  kQdPostCode = 66,
  kQdTown = 67,
  kQdStateCode = 68,
  kQdGSTPct = 69,
  kQdGSTAmt = 70,
  kQdPremiumResult43 = 71,
  kQdPremiumResult44 = 72,
  kQdPremiumResult45 = 73,
  kQdPremiumResult46 = 74,
  kQdPremiumResult47 = 75,
  kQdPremiumResult48 = 76,
  kQdGSTRegistered = 77,
  kQdGSTRegNo = 78,
  kQdGSTVehicleFlag = 79,
  kQdTownArea = 80,
  kQdPremiumResult40 = 81,
  kQdNationality = 82,
  kQdRiskLocation = 83,
};
inline constexpr int kQuotationDataFieldCount = 84;

// The quotation under entry. Amounts, counts and dates are the texts the pages show. The six cover
// lists are parallel and hold one empty item when there is no cover.
struct QuotationRecord {
  BStr OTCAmount;
  BStr QuotationDate;
  BStr QuotationNo;  // without the agent prefix
  BStr ClassType;    // "PRIVATE", "COMMERCIAL" or "MOTORCYCLE"
  BStr ClassCode;
  BStr UseCode;
  BStr ScopeOfCover;
  BStr EffectiveDate;
  BStr ExpiryDate;
  BStr InsuredType;  // "P" personal, "C" company
  BStr Capacity;
  BStr CapacityUOM;
  BStr SeatCapacity;
  BStr YearOfMake;
  BStr NoOfDrivers;
  BStr TrailerFlag;
  BStr HazardInd;
  BStr DrivingExperience;
  BStr NoOfClaims;
  std::int32_t ScopeOfCoverKind = 0;  // 0 comprehensive, 1 third party
  BStr VehicleSumInsured;
  BStr TrailerSumInsured;
  BStr TariffPremium;
  BStr AllRiderPremium;
  BStr Reserved1;
  BStr Reserved2;
  BStr LoadingPct;
  BStr LoadingAmt;
  BStr NCDText;
  BStr NCDAmt;
  BStr NCDPct;
  BStr Reserved3;
  BStr Reserved4;
  BStr TotalPremium;
  BStr ServiceTaxPct;
  BStr ServiceTaxAmt;
  BStr StampDuty;
  BStr PayableAmount;
  BStr PremiumResult8;
  BStr ExcessType;
  BStr ExcessAmt;
  BStr ExtraLoadingAmt;
  TextList ExtCodes{BStr()};
  TextList ExtMethods{BStr()};
  TextList ExtSumsInsured{BStr()};
  TextList ExtPercentages{BStr()};
  TextList ExtPremiums{BStr()};
  TextList ExtMinPremiums{BStr()};
  BStr TotalExtSumInsured;
  BStr TotalExtPremium;
  BStr InsuredName;
  BStr VehicleNo;
  BStr FTZInd;
  BStr TariffRegion;
  BStr Address;  // lines joined by CR LF
  BStr PostCode;
  BStr Town;
  BStr StateCode;
  BStr PremiumResult40;
  BStr GSTPct;
  BStr GSTAmt;
  BStr PremiumResult43;
  BStr PremiumResult44;
  BStr PremiumResult45;
  BStr PremiumResult46;
  BStr PremiumResult47;
  BStr PremiumResult48;
  BStr GSTRegistered;
  BStr GSTRegNo;
  BStr GSTVehicleFlag;
  BStr TownArea;
  BStr Nationality;
  BStr RiskLocation;
};

// The data string of a record. The quotation date is written "dd-MMM-yyyy hh:mm:ss AMPM", the
// period "dd-MMM-yyyy"; the cover lists only when the first code is not empty, sums insured
// without decimals and percentages and premiums with two. A value that does not convert raises
// (13); the screen shows the error and saves nothing.
BStr BuildQuotationData(const QuotationRecord& record);

// The record a read answer (its fields split at U+FFFE) gives: every member with a position takes
// that field as it stands; QuotationNo is the number asked for; ClassType empty (found again from
// the class lists); TrailerFlag "0"; the cover methods and minimum premiums one empty item per
// cover until the catalogue fills them; ScopeOfCoverKind 0 and PremiumResult40 empty (not taken
// from the answer); members without a position empty. A field missing from the answer raises 9.
// `userPremiums` becomes one false flag per cover.
QuotationRecord ReadQuotationData(const std::vector<BStr>& fields, const BStr& number,
                                  std::vector<bool>& userPremiums);

// The text after the first "/" of a key: its "/"-items from the second on, joined again by "/".
BStr StripAgentPrefix(const BStr& key);

}  // namespace pelmar::quotation
