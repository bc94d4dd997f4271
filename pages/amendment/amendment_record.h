#pragma once
// CoverNoteAmendmentRecord: the cover note under amendment, field by field in the order the
// administrator's read and write carry them. Text as the pages show it: dates "dd-MMM-yyyy", times
// "hh:mm:ss AM/PM", amounts with two decimals and the digit grouping ("0" after a reset), flags as
// "1"/"0". A list holds at least one entry; an empty list is one empty entry, and the lists of one
// group always have the same length. The AdminField members are fields of the read reply no page
// shows; they travel from the read to the write.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::amendment {

using TextList = std::vector<BStr>;

// The named persons: eight parallel lists.
struct NamedDriverGroup {
  TextList NamedDriver{BStr()}, ICNo{BStr()}, DOB{BStr()}, LicenceDate{BStr()}, LicenceNo{BStr()},
      Occupation{BStr()}, Gender{BStr()}, Relationship{BStr()};
  std::array<TextList*, 8> Lists() {
    return {&NamedDriver, &ICNo, &DOB, &LicenceDate, &LicenceNo, &Occupation, &Gender, &Relationship};
  }
  bool operator==(const NamedDriverGroup&) const = default;
};

// The declared claims: five parallel lists.
struct ClaimGroup {
  TextList ClaimDate{BStr()}, VehicleNo{BStr()}, Insurer{BStr()}, NatureOfLoss{BStr()}, Amount{BStr()};
  std::array<TextList*, 5> Lists() { return {&ClaimDate, &VehicleNo, &Insurer, &NatureOfLoss, &Amount}; }
  bool operator==(const ClaimGroup&) const = default;
};

// The extended covers: six parallel lists (the user-premium flags are kept in the state).
struct ExtendedCoverGroup {
  TextList ExtCode{BStr()}, ExtSumInsured{BStr()}, ExtPercentage{BStr()}, ExtPremium{BStr()},
      ExtMinPremium{BStr()}, ExtMethod{BStr()};
  std::array<TextList*, 6> Lists() {
    return {&ExtCode, &ExtSumInsured, &ExtPercentage, &ExtPremium, &ExtMinPremium, &ExtMethod};
  }
  bool operator==(const ExtendedCoverGroup&) const = default;
};

struct CoverNoteAmendmentRecord {
  // ---- cover ----
  BStr AdminField0, AdminField1;
  BStr CoverNoteNumber;
  BStr TransactionType;
  BStr DateOfIssue, TimeOfIssue;
  BStr DocumentNumber;  // the cover note or policy a "T" or "E" refers to
  BStr Name;
  BStr Address;  // the non-empty address lines joined by CR LF
  BStr Postal, Town, State;
  BStr HouseTel, BizTel;  // stored without "-"
  BStr AdminField10;
  BStr MobileTel;
  BStr AdminField12;
  BStr Email;
  BStr InsuredType = u"P";  // "P" personal, "C" company
  BStr Gender = u"M";
  BStr MaritalStat = u"S";
  BStr VehGar = u"03";
  BStr OldNRIC, NRIC, DrivingLicenseNumber, BusinessRegistration;
  BStr ClassType = u"PRIVATE";  // "PRIVATE", "COMMERCIAL" or "MOTORCYCLE"
  BStr ClassCode, ClassUse, MotorCoverCode;
  std::int32_t ScopeOfCover = 0;
  BStr RatingEffectiveDate;
  BStr EffectiveDate, ExpiryDate;
  BStr VehicleNumber, TrailerNumber;  // upper case
  BStr Mortgagee, MortgageeCode;
  BStr PIAMClassCode, PIAMUseCode;

  // ---- vehicle ----
  BStr GSLock = u"0";
  BStr LockType = u"0";
  BStr SecurityDevice;
  BStr MaintenanceFrom, MaintenanceTo;
  BStr SafetyFeature = u"99";
  BStr VehicleMakeCode, Model, ModelCode, Body;
  BStr Capacity = u"0";
  BStr VehicleUOMCode, SeatingCapacity, YearMade;
  BStr EngineNumber, ChassisNumber, TrChassisNo, LogBookNumber;
  NamedDriverGroup NamedDrivers;

  // ---- NCD: previous insurer and claims ----
  bool HasExInsurer = false;
  BStr ExInsurerCode, ExInsurer, ExInsurerBranch, ExPolicyNo, ExVehNo, ExEffDate, ExExpDate;
  BStr ExNCD, ExNCDText, NoNCDRemarks;
  ClaimGroup Claims;

  // ---- premium ----
  BStr VehicleSumInsured = u"0", TrailerSumInsured = u"0";
  BStr TariffPremium = u"0";
  BStr ExtensionGrossPremium = u"0";
  BStr AdminField87 = u"0", AdminField89 = u"0";
  BStr AdminField46, AdminField47;
  BStr BasicPremium = u"0";
  BStr AdminField59;
  BStr TotalSumInsured;
  BStr AllRiderPremium = u"0";
  BStr LoadPercentage = u"0", LoadAmount = u"0";
  BStr NCDYear = u"0", NCDAmount = u"0", NCDPercentage = u"0";
  BStr GrossPremium = u"0";
  BStr ServiceTaxPercentage, ServiceTaxAmount = u"0";
  BStr CNStatus;  // "I", "C", "M", "U" or "R"
  BStr TransferFee = u"0";
  BStr StampDuty;
  BStr TotalPremium = u"0", OTCAmount = u"0";
  BStr ExcessCode, ExcessAmount1 = u"0";
  BStr TotalExtSumIns = u"0", TotalExtPrem = u"0";
  ExtendedCoverGroup ExtendedCovers;
  BStr Remark;
  BStr RMTUseRate, RMTStateRate, RMTDriverRate, RMTGenderRate;
  BStr RMTNCDYearRate = u"100";
  BStr RMTVehicleMakeRate;
  BStr RMTCapacityRate = u"100", RMTVehicleAgeRate = u"100", RMTSumInsuredRate = u"100", RMTRate = u"100";
  BStr AdminField84;
  BStr AdminField105 = u"0", AdminField70 = u"0", AdminField71 = u"0";

  // ---- further vehicle, cover and client fields ----
  BStr NoOfClaims = u"0";
  BStr LicenseDate;
  BStr Hazard = u"0";
  BStr GoodsDescription, MPUW, MPLW;
  BStr HR, CG, CP;
  std::array<BStr, 7> AdminField106To112;
  BStr ClientCode, Nationality, InsOccText, InsOcc, NatBizText, NatBiz, EmpName, DOB, DrivingLicenseClass, Color;
  BStr FTZ = u"0";
  BStr AdminField126;
  BStr ShortCal = u"P";  // "S" short-period, "P" pro rata
  BStr Region;
  BStr OtherCharges = u"0";
  BStr TrailerNP = u"0";
  BStr ExtraLoadingAmount = u"0";
  BStr AdminField155;
  BStr GSTGrossPremiumPercentage = u"0", GSTGrossPremiumAmount = u"0";
  BStr GSTTransferFeePercentage = u"0", GSTTransferFeeAmount = u"0";
  BStr GSTOthChargePercentage = u"0", GSTOthChargeAmount = u"0";
  BStr GSTRegistered, GSTRegNo, GSTVehBizUse;
  BStr TownCode, RiskLoc;
  // The loading breakdown of the tariff calculation; no page shows it.
  BStr LoadVehAgePercentage, LoadVehAgeAmount, LoadInsAgePercentage, LoadInsAgeAmount, LoadClmExpPercentage,
      LoadClmExpAmount, LoadHiPerfPercentage, LoadHiPerfAmount, LoadOthPct, LoadOthAmt, LoadMaxPct;

  bool operator==(const CoverNoteAmendmentRecord&) const = default;
};

// One client as the client operations carry it: fields by position.
struct AmendmentClient {
  enum Field : std::size_t {
    ClientCode = 0, Name = 1, OldNRIC = 2, NRIC = 3, BusinessRegistration = 4, Gender = 5, DOB = 6,
    MaritalStat = 7, Nationality = 8, Address = 9, Town = 10, Postal = 11, State = 12, Field13 = 13,
    HouseTel = 14, BizTel = 15, MobileTel = 16, Email = 17, Field18 = 18, InsuredType = 19, NatBiz = 20,
    EmpName = 21, Field22 = 22, kCount = 23
  };
  std::array<BStr, kCount> Fields;
  // The client code the page showed when the record was stored (upper case, trimmed).
  BStr PageClientCode;
  BStr& operator[](Field f) { return Fields[f]; }
  const BStr& operator[](Field f) const { return Fields[f]; }
};

}  // namespace pelmar::amendment
