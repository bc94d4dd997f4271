// The quotation data string: one table of position, member and how the member is written.
#include "pages/quotation/quotation_record.h"

#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::quotation {

namespace {

using R = QuotationRecord;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::Split;

// These are the ways a member is turned into its stored text.
enum class Write {
  AsIs,
  DateTime,     // "dd-MMM-yyyy hh:mm:ss AMPM"; "" stays ""
  Date,         // "dd-MMM-yyyy"
  ZeroIfEmpty,  // "0" for an empty text
};

// Position ties a field index of the data string to the record member stored there and to how that
// member is written.
struct Position {
  QuotationDataField field;
  BStr R::* member;
  Write write = Write::AsIs;
};

// Every member stored on the server, by position; the four cover lists are code below.
const Position kLayout[] = {
    {kQdQuotationDate, &R::QuotationDate, Write::DateTime},
    {kQdInsuredName, &R::InsuredName},
    {kQdVehicleNo, &R::VehicleNo},
    {kQdInsuredType, &R::InsuredType},
    {kQdClassCode, &R::ClassCode},
    {kQdScopeOfCover, &R::ScopeOfCover},
    {kQdEffectiveDate, &R::EffectiveDate, Write::Date},
    {kQdExpiryDate, &R::ExpiryDate, Write::Date},
    {kQdYearOfMake, &R::YearOfMake},
    {kQdCapacity, &R::Capacity},
    {kQdCapacityUOM, &R::CapacityUOM},
    {kQdSeatCapacity, &R::SeatCapacity},
    {kQdNoOfClaims, &R::NoOfClaims},
    {kQdHazardInd, &R::HazardInd},
    {kQdDrivingExperience, &R::DrivingExperience, Write::ZeroIfEmpty},
    {kQdNoOfDrivers, &R::NoOfDrivers},
    {kQdVehicleSumInsured, &R::VehicleSumInsured},
    {kQdTrailerSumInsured, &R::TrailerSumInsured},
    {kQdTotalExtSumInsured, &R::TotalExtSumInsured},
    {kQdReserved1, &R::Reserved1},
    {kQdReserved2, &R::Reserved2},
    {kQdTariffPremium, &R::TariffPremium},
    {kQdAllRiderPremium, &R::AllRiderPremium},
    {kQdLoadingPct, &R::LoadingPct},
    {kQdLoadingAmt, &R::LoadingAmt},
    {kQdNCDPct, &R::NCDPct},
    {kQdNCDText, &R::NCDText},
    {kQdNCDAmt, &R::NCDAmt},
    {kQdReserved3, &R::Reserved3},
    {kQdReserved4, &R::Reserved4},
    {kQdTotalExtPremium, &R::TotalExtPremium},
    {kQdPremiumResult8, &R::PremiumResult8},
    {kQdExcessAmt, &R::ExcessAmt},
    {kQdTotalPremium, &R::TotalPremium},
    {kQdServiceTaxPct, &R::ServiceTaxPct},
    {kQdServiceTaxAmt, &R::ServiceTaxAmt},
    {kQdStampDuty, &R::StampDuty},
    {kQdPayableAmount, &R::PayableAmount},
    {kQdUseCode, &R::UseCode},
    {kQdFTZInd, &R::FTZInd},
    {kQdTariffRegion, &R::TariffRegion},
    {kQdExcessType, &R::ExcessType},
    {kQdExtraLoadingAmt, &R::ExtraLoadingAmt},
    {kQdOTCAmount, &R::OTCAmount},
    {kQdAddress, &R::Address},
    {kQdPostCode, &R::PostCode},
    {kQdTown, &R::Town},
    {kQdStateCode, &R::StateCode},
    {kQdGSTPct, &R::GSTPct},
    {kQdGSTAmt, &R::GSTAmt},
    {kQdPremiumResult43, &R::PremiumResult43},
    {kQdPremiumResult44, &R::PremiumResult44},
    {kQdPremiumResult45, &R::PremiumResult45},
    {kQdPremiumResult46, &R::PremiumResult46},
    {kQdPremiumResult47, &R::PremiumResult47},
    {kQdPremiumResult48, &R::PremiumResult48},
    {kQdGSTRegistered, &R::GSTRegistered},
    {kQdGSTRegNo, &R::GSTRegNo},
    {kQdGSTVehicleFlag, &R::GSTVehicleFlag},
    {kQdTownArea, &R::TownArea},
    {kQdPremiumResult40, &R::PremiumResult40},
    {kQdNationality, &R::Nationality},
    {kQdRiskLocation, &R::RiskLocation},
};

// The fields the read does not take from the answer.
bool NotRead(QuotationDataField field) { return field == kQdPremiumResult40; }

// Only DateTime and ZeroIfEmpty test for empty text. The final return is reached only for a value
// outside the four listed.
BStr Written(const BStr& text, Write write) {
  switch (write) {
    case Write::AsIs: return text;
    case Write::DateTime: return text.empty() ? text : vb::Format(Variant(text), u"dd-MMM-yyyy hh:mm:ss AMPM");
    case Write::Date: return vb::Format(Variant(text), u"dd-MMM-yyyy");
    case Write::ZeroIfEmpty: return text.empty() ? BStr(u"0") : text;
  }
  return text;
}

// The items of a cover list, each formatted with `digits` decimals and the grouping.
BStr Items(const TextList& items, int digits) {
  BStr out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ItemSeparator();
    out += vb::FormatNumber(Variant(items[i]), digits);
  }
  return out;
}

// Any index outside the split answer raises 9.
BStr Field(const std::vector<BStr>& fields, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= fields.size()) RaiseError(9);
  return fields[static_cast<std::size_t>(index)];
}

}  // namespace

// Positions that are neither in kLayout nor in the cover lists stay empty. The cover lists are
// written only when the first code is non-empty: codes as they are, sums insured with no decimals,
// percentages and premiums with 2. Methods and minimum premiums are not stored.
BStr BuildQuotationData(const QuotationRecord& r) {
  std::vector<BStr> fields(kQuotationDataFieldCount);
  for (const Position& p : kLayout) fields[p.field] = Written(r.*p.member, p.write);
  if (!r.ExtCodes.empty() && !r.ExtCodes.front().empty()) {
    BStr codes;
    for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
      if (i > 0) codes += ItemSeparator();
      codes += r.ExtCodes[i];
    }
    fields[kQdExtCodes] = codes;
    fields[kQdExtSumsInsured] = Items(r.ExtSumsInsured, 0);
    fields[kQdExtPercentages] = Items(r.ExtPercentages, 2);
    fields[kQdExtPremiums] = Items(r.ExtPremiums, 2);
  }
  BStr out;
  for (int i = 0; i < kQuotationDataFieldCount; ++i) {
    if (i > 0) out += FieldSeparator();
    out += fields[static_cast<std::size_t>(i)];
  }
  return out;
}

// Every kLayout member except PremiumResult40 is read. An answer shorter than the highest position
// read raises 9. ClassType and TrailerFlag are not stored, so they start as "" and "0".
QuotationRecord ReadQuotationData(const std::vector<BStr>& f, const BStr& number, std::vector<bool>& userPremiums) {
  QuotationRecord r;
  for (const Position& p : kLayout)
    if (!NotRead(p.field)) r.*p.member = Field(f, p.field);
  r.QuotationNo = number;
  r.ClassType.clear();
  r.TrailerFlag = u"0";

  const BStr codes = Field(f, kQdExtCodes);
  // With no codes, each of the six lists becomes a single empty item, and userPremiums becomes one
  // false. This gives one empty cover row.
  if (codes.empty()) {
    for (TextList R::* list :
         {&R::ExtCodes, &R::ExtMethods, &R::ExtSumsInsured, &R::ExtPercentages, &R::ExtPremiums, &R::ExtMinPremiums})
      r.*list = TextList{BStr()};
    userPremiums.assign(1, false);
    return r;
  }
  r.ExtCodes = Split(codes, ItemSeparator());
  r.ExtSumsInsured = Split(Field(f, kQdExtSumsInsured), ItemSeparator());
  r.ExtPercentages = Split(Field(f, kQdExtPercentages), ItemSeparator());
  r.ExtPremiums = Split(Field(f, kQdExtPremiums), ItemSeparator());
  // Lists shorter than the codes are padded, so every cover has its items.
  for (TextList R::* list : {&R::ExtSumsInsured, &R::ExtPercentages, &R::ExtPremiums})
    if ((r.*list).size() < r.ExtCodes.size()) (r.*list).resize(r.ExtCodes.size());
  // Methods and minimum premiums are not stored, so each cover starts with empty ones, and no
  // cover's premium counts as typed.
  r.ExtMethods.assign(r.ExtCodes.size(), BStr());
  r.ExtMinPremiums.assign(r.ExtCodes.size(), BStr());
  userPremiums.assign(r.ExtCodes.size(), false);
  return r;
}

// The first "/" item is dropped, so "X/Q/9" becomes "Q/9". A key with no "/" gives "".
BStr StripAgentPrefix(const BStr& key) {
  std::vector<BStr> items = Split(key, u"/");
  BStr out;
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (i > 1) out += u"/";
    out += items[i];
  }
  return out;
}

}  // namespace pelmar::quotation
