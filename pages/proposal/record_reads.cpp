// The read layouts of proposal entry: proposal answer, quotation answer and client record, each a
// table of slot, conversion and member; the list groups are code.
#include "pages/proposal/record_reads.h"

#include "pages/entry/page_access.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/quotation/quotation_record.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::proposal::proposer {

namespace {

using R = ProposalRecord;
using C = ClientRecord;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::Split;

// The change a slot's text goes through on its way into a member; Convert applies it, and a table
// row that names none gets Copy.
enum class Conv {
  Copy,
  NoDashes,
  Upper,
  DatePart,     // the text before the first blank (date and time sent as one)
  ZeroIfEmpty,
  LongDate,     // "dd-MMM-yyyy"; "" stays ""
  AfterAgent,   // agent code "/" number: every item after the first, joined again with "/"
};

// One text slot of an answer: its position among the split fields, the ProposalRecord member it
// fills and the conversion on the way. The tables are walked in order, so the first slot past the
// end of a short answer stops the read.
struct Slot {
  int slot;
  BStr R::* member;
  Conv conv = Conv::Copy;
};
// A slot whose text becomes a bool member through Flag instead of Convert, so a value that is not
// a truth value raises 13 rather than being stored.
struct FlagSlot {
  int slot;
  bool R::* member;
};

// Every table read goes through here. An index outside the split answer raises 9 instead of
// reading past the vector, so a short answer ends the whole read rather than leaving members
// empty; with 100 fields, slot 100 raises.
BStr Field(const std::vector<BStr>& fields, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= fields.size()) RaiseError(9);
  return fields[static_cast<std::size_t>(index)];
}

// Drops the first '/'-separated item and joins the rest again: "AG/Q1" gives "Q1", and "AG/Q/1"
// gives "Q/1".
BStr AfterAgent(const BStr& key) {
  std::vector<BStr> items = Split(key, u"/");
  BStr out;
  // Starting at 1 skips the agent code; a key that splits into a single item leaves the loop unrun
  // and returns an empty text.
  for (std::size_t i = 1; i < items.size(); ++i) {
    // The separator goes only between kept items, so the result never starts with '/'.
    if (i > 1) out += u"/";
    out += items[i];
  }
  return out;
}

// Applies one table row's conversion to a slot's text; each case returns at once, so exactly one
// conversion applies to a slot.
BStr Convert(const BStr& text, Conv conv) {
  switch (conv) {
    case Conv::Copy: return text;
    case Conv::NoDashes: return vb::Replace(text, u"-", u"");
    case Conv::Upper: return vb::UCase(text);
    case Conv::DatePart: {
      // "D T" gives "D"; a text without a blank is kept whole. BuildSaveString writes slot 30 as
      // date, blank and time, so this takes back only the date.
      std::size_t blank = text.find(u' ');
      return blank == BStr::npos ? text : text.substr(0, blank);
    }
    // Only a truly empty text becomes "0"; a text of blanks is kept as it is.
    case Conv::ZeroIfEmpty: return text.empty() ? BStr(u"0") : text;
    // The cover-note page's FormatDate, the same one the save string uses for its date slots.
    case Conv::LongDate: return covernote::page::FormatDate(Variant(text));
    case Conv::AfterAgent: return AfterAgent(text);
  }
  // Reached only for a value outside the enum's cases; the text is then kept unchanged.
  return text;
}

// A flag slot read as a truth value: "1" and "True" are true, "0" and "False" false; anything
// else (an empty slot too) raises 13.
bool Flag(const BStr& text) {
  // Trimming first lets " 1 " read as true and turns a slot of blanks into the empty case.
  BStr t = vb::Trim(text);
  // Refused here before CBool sees it, so an empty or all-blank flag slot raises 13.
  if (t.empty()) RaiseError(13);
  return vb::CBool(Variant(t));
}

// A list slot split on the item separator, one entry per item; BuildSaveString's JoinEach joins
// them back with the same separator.
TextList Items(const BStr& text) { return Split(text, ItemSeparator()); }

// ---- the proposal read answer ----
const Slot kProposalSlots[] = {
    {0, &R::RecordStamp}, {1, &R::EntryDateTime}, {2, &R::InsuredName}, {3, &R::Address}, {4, &R::PostCode},
    {5, &R::City}, {6, &R::StateCode}, {7, &R::InsuredType}, {8, &R::NRIC}, {9, &R::OldIC},
    {10, &R::DateOfBirth}, {11, &R::LicenceNo}, {12, &R::LicenceDate}, {13, &R::OccupationCode},
    {14, &R::Occupation}, {15, &R::HouseTel, Conv::NoDashes}, {16, &R::BusinessTel, Conv::NoDashes},
    {18, &R::MobileTel, Conv::NoDashes}, {19, &R::FaxTel}, {20, &R::Email}, {21, &R::BusRegNo},
    {22, &R::ScopeOfCover}, {23, &R::ServiceTaxPct}, {24, &R::ServiceTaxAmt}, {25, &R::StampDuty},
    {26, &R::TotalPremium}, {27, &R::VehicleNo}, {28, &R::CoverNoteNo}, {29, &R::ClassCode},
    {30, &R::EffectiveDate, Conv::DatePart}, {31, &R::ExpiryDate}, {32, &R::MortgageeCode}, {33, &R::Mortgagee},
    {34, &R::VehicleSumInsured}, {35, &R::TotalExtSumInsured}, {36, &R::MakeCode}, {37, &R::ModelCode},
    {38, &R::Model}, {39, &R::YearOfMake}, {40, &R::BodyType}, {41, &R::LogbookNo}, {42, &R::Capacity},
    {43, &R::CapacityUOM}, {44, &R::EngineNo}, {45, &R::ChassisNo}, {46, &R::SeatCapacity},
    {48, &R::ExInsurer}, {49, &R::ExInsurerBranch}, {50, &R::ExPolicyNo}, {51, &R::ExVehicleNo},
    {52, &R::ExEffectiveDate, Conv::DatePart}, {53, &R::ExExpiryDate}, {54, &R::NoNCDRemarks},
    {55, &R::AirconSumInsured}, {62, &R::GoodsDescription}, {63, &R::MaxUnladenWeight}, {64, &R::MaxLadenWeight},
    {65, &R::TrailerNo}, {66, &R::TrailerSumInsured}, {67, &R::NoOfPassengers}, {74, &R::InsuranceRefusedDes},
    {76, &R::TrafficOffenceDes}, {78, &R::LicenceSuspendDes}, {80, &R::ClaimDes}, {83, &R::ModificationRemarks},
    {84, &R::BasicTariffPremium}, {85, &R::TrailerPremium}, {86, &R::TariffPremium}, {87, &R::AllRiderPremium},
    {88, &R::LoadingPct}, {89, &R::LoadingAmt}, {90, &R::NCDYears}, {91, &R::NCDPct}, {92, &R::NCDAmt},
    {93, &R::RMTUseRate}, {94, &R::RMTStateRate}, {95, &R::RMTDriverRate}, {96, &R::RMTGenderRate},
    {97, &R::RMTNCDYearRate}, {98, &R::RMTVehicleMakeRate}, {99, &R::RMTCapacityRate}, {100, &R::RMTVehicleAgeRate},
    {101, &R::RMTSumInsuredRate}, {102, &R::RMTRate}, {103, &R::BasicPremium}, {104, &R::TotalExtPremium},
    {105, &R::TotalSumInsured}, {106, &R::GrossPremium}, {107, &R::RebateAmt}, {108, &R::ExcessAmt},
    {119, &R::Gender}, {120, &R::MaritalStatus}, {121, &R::GarageCode}, {122, &R::SteeringLock, Conv::ZeroIfEmpty},
    {123, &R::LockType, Conv::ZeroIfEmpty}, {124, &R::Airbags}, {125, &R::HasABS, Conv::ZeroIfEmpty},
    {126, &R::ReservedText2}, {127, &R::DriverPlanCode}, {134, &R::AddressLine1}, {135, &R::AddressLine2},
    {136, &R::AddressLine3}, {137, &R::AddressLine4}, {138, &R::PayMode}, {139, &R::PayReference},
    {140, &R::ClientCode}, {141, &R::Nationality}, {142, &R::LicenceClass}, {144, &R::Colour},
    {145, &R::QuotationNo, Conv::AfterAgent}, {149, &R::UseCode}, {150, &R::FTZInd}, {151, &R::OldPolicyNo},
    {152, &R::TariffRegion}, {153, &R::TrailerChassisNo}, {154, &R::ExInsurerCode}, {155, &R::SecurityDevice},
    {156, &R::MaintenanceFrom, Conv::LongDate}, {157, &R::MaintenanceTo, Conv::LongDate}, {158, &R::ExNCDCode},
    {159, &R::ExNCDText}, {160, &R::ExcessType}, {163, &R::ExtraLoadingAmt}, {164, &R::NoOfClaims},
    {165, &R::OTCAmount}, {169, &R::HazardInd}, {170, &R::GSTPct}, {171, &R::GSTAmt}, {172, &R::PremiumResult43},
    {173, &R::PremiumResult44}, {174, &R::PremiumResult45}, {175, &R::PremiumResult46}, {176, &R::PremiumResult47},
    {177, &R::PremiumResult48}, {178, &R::GSTRegistered}, {179, &R::GSTRegNo}, {180, &R::VehicleForBusiness},
    {181, &R::TownArea}, {182, &R::RiskLocation},
};

// Read after all text slots; every one must hold a truth value, so one empty flag slot makes the
// whole record unreadable. Slots 17, 131 to 133, 161 and 162 are in no table and are not read by
// the proposal map.
const FlagSlot kProposalFlags[] = {
    {47, &R::HasPreviousInsurer}, {56, &R::GoodsPetroleum},   {57, &R::GoodsLiquified}, {58, &R::GoodsPressuredGas},
    {59, &R::GoodsCorrosive},     {60, &R::GoodsToxic},       {61, &R::GoodsChemical},  {68, &R::HasLocalLicence},
    {69, &R::PhysicalInfirmity},  {70, &R::MentalDisease},    {71, &R::DefectiveVision}, {72, &R::DefectiveHearing},
    {73, &R::InsuranceRefused},   {75, &R::TrafficOffence},   {77, &R::LicenceSuspended}, {79, &R::PreviousClaim},
    {81, &R::HasTachograph},      {82, &R::HasModification},  {166, &R::HRInd},         {167, &R::CGInd},
    {168, &R::CPInd},
};

// The named-driver lists beside the names: an empty slot gives as many empty entries as names.
const std::pair<int, TextList R::*> kDriverLists[] = {
    {128, &R::DriverICNos},       {129, &R::DriverOccupations},  {130, &R::DriverDOBs},
    {143, &R::DriverRelationships}, {146, &R::DriverLicenceNos}, {147, &R::DriverLicenceDates},
    {148, &R::DriverGenders},
};
// Claim history lists. Unlike the driver lists, an empty slot gives a single empty entry, whatever
// the number of drivers.
const std::pair<int, TextList R::*> kClaimLists[] = {
    {110, &R::ClaimDates}, {111, &R::ClaimVehicleNos}, {112, &R::ClaimInsurers},
    {113, &R::ClaimNatures}, {114, &R::ClaimAmounts},
};

// A brand-new record: every member empty, no list entry at all.
ProposalRecord EmptyRecord() {
  // Default-constructed, then these 19 lists are cleared, so each read starts from lists with no
  // entries, whatever ProposalRecord's constructor puts in them.
  ProposalRecord r;
  for (TextList R::* list :
       {&R::DriverNames, &R::DriverICNos, &R::DriverDOBs, &R::DriverOccupations, &R::ExtCodes, &R::ExtMethods,
        &R::ExtSumsInsured, &R::ExtPercentages, &R::ExtPremiums, &R::ExtMinPremiums, &R::ClaimDates,
        &R::ClaimVehicleNos, &R::ClaimInsurers, &R::ClaimNatures, &R::ClaimAmounts, &R::DriverLicenceNos,
        &R::DriverLicenceDates, &R::DriverGenders, &R::DriverRelationships})
    (r.*list).clear();
  return r;
}

// The extended covers of slots first..first+3 (codes, sums insured, percentages, premiums); an
// empty code slot gives one empty entry in each of the six lists.
void ReadExtCovers(ProposalComponent& cx, ProposalRecord& r, const std::vector<BStr>& f, int first) {
  // The codes slot decides. When it is empty, the three slots after it are not read at all, so
  // their contents are ignored.
  BStr codes = Field(f, first);
  if (codes.empty()) {
    for (TextList R::* list :
         {&R::ExtCodes, &R::ExtPercentages, &R::ExtPremiums, &R::ExtSumsInsured, &R::ExtMethods, &R::ExtMinPremiums})
      r.*list = TextList{BStr()};
    // One user-premium flag, matching the single empty code entry.
    cx.State.ExtUserPremium.assign(1, false);
    return;
  }
  r.ExtCodes = Items(codes);
  r.ExtSumsInsured = Items(Field(f, first + 1));
  r.ExtPercentages = Items(Field(f, first + 2));
  r.ExtPremiums = Items(Field(f, first + 3));
  // Methods and minimum premiums are not in the answer; they are left empty here.
  r.ExtMethods.clear();
  r.ExtMinPremiums.clear();
  // One false per code; three codes give {false, false, false}, so the flags stay index-aligned
  // with ExtCodes.
  cx.State.ExtUserPremium.assign(r.ExtCodes.size(), false);
}

// ---- the client record ----
struct ClientSlot {
  int slot;
  BStr C::* member;
  Conv proposalRead;  // as the proposal read keeps it
  Conv store;         // as StoreClient keeps it
};
// ParseClient reads these in order, so a client record needs at least 25 fields. The two
// conversion columns differ only for BusRegNo, Nationality, City and PostCode.
const ClientSlot kClientSlots[] = {
    {0, &C::ClientCode, Conv::Copy, Conv::Copy},        {1, &C::Name, Conv::Upper, Conv::Upper},
    {2, &C::OldIC, Conv::Upper, Conv::Upper},           {3, &C::NRIC, Conv::Copy, Conv::Copy},
    {4, &C::BusRegNo, Conv::Copy, Conv::Upper},         {5, &C::Gender, Conv::Copy, Conv::Copy},
    {6, &C::DateOfBirth, Conv::Copy, Conv::Copy},       {7, &C::MaritalStatus, Conv::Copy, Conv::Copy},
    {8, &C::Nationality, Conv::Upper, Conv::Copy},      {9, &C::Address, Conv::Upper, Conv::Upper},
    {10, &C::City, Conv::Copy, Conv::Upper},            {11, &C::PostCode, Conv::Upper, Conv::Copy},
    {12, &C::StateCode, Conv::Copy, Conv::Copy},        {13, &C::Code13, Conv::Upper, Conv::Upper},
    {14, &C::HouseTel, Conv::NoDashes, Conv::NoDashes}, {15, &C::BusinessTel, Conv::NoDashes, Conv::NoDashes},
    {16, &C::MobileTel, Conv::NoDashes, Conv::NoDashes}, {17, &C::Email, Conv::Copy, Conv::Copy},
    {18, &C::OccupationCode, Conv::Copy, Conv::Copy},   {19, &C::InsuredType, Conv::Copy, Conv::Copy},
    {20, &C::ClientField20, Conv::Copy, Conv::Copy},    {21, &C::ClientField21, Conv::Copy, Conv::Copy},
    {22, &C::GSTRegistered, Conv::Copy, Conv::Copy},    {23, &C::GSTRegNo, Conv::Copy, Conv::Copy},
    {24, &C::TownArea, Conv::Copy, Conv::Copy},
};

// The client as the proposal holds it, from the record just read and the client's slot 0 and 13.
ClientRecord EnteredFromRecord(const ProposalRecord& r, const ClientRecord& stored) {
  // Built member by member from the proposal rather than from the client record. Only ClientCode
  // and Code13 come from the stored client; InsuredType, ClientField20, ClientField21 and
  // EnteredClientCode keep ClientRecord's defaults. DropChangedClientCode later compares this copy
  // with the stored one.
  ClientRecord e;
  e.ClientCode = stored.ClientCode;
  // Name, old IC, address and city are upper-cased here, so they can be compared with the stored
  // client's upper-cased forms.
  e.Name = vb::UCase(r.InsuredName);
  e.OldIC = vb::UCase(r.OldIC);
  e.NRIC = r.NRIC;
  e.BusRegNo = r.BusRegNo;
  e.Gender = r.Gender;
  e.DateOfBirth = r.DateOfBirth;
  e.MaritalStatus = r.MaritalStatus;
  e.Nationality = r.Nationality;
  e.Address = vb::UCase(r.Address);
  e.City = vb::UCase(r.City);
  e.PostCode = r.PostCode;
  e.StateCode = r.StateCode;
  e.Code13 = stored.Code13;
  // Dashes are stripped here as well, so the entered phones never carry a dash, whatever the
  // record held.
  e.HouseTel = vb::Replace(r.HouseTel, u"-", u"");
  e.BusinessTel = vb::Replace(r.BusinessTel, u"-", u"");
  e.MobileTel = vb::Replace(r.MobileTel, u"-", u"");
  e.Email = r.Email;
  e.OccupationCode = r.OccupationCode;
  e.GSTRegistered = r.GSTRegistered;
  e.GSTRegNo = r.GSTRegNo;
  e.TownArea = r.TownArea;
  return e;
}

// ---- the quotation record ----
// The positions of the quotation data string are the quotation screen's (quotation_record.h).
using namespace quotation;
// The amounts come as the quotation screen keeps them, "0" for one it has not set; an amount
// slot left empty reads the same way, so the premium pages that show it as a number never meet a
// blank (an empty amount is no number and stops every tab that formats it).
constexpr Conv kAmount = Conv::ZeroIfEmpty;
const Slot kQuotationSlots[] = {
    {kQdInsuredName, &R::InsuredName}, {kQdInsuredType, &R::InsuredType}, {kQdClassCode, &R::ClassCode},
    {kQdScopeOfCover, &R::ScopeOfCover}, {kQdUseCode, &R::UseCode}, {kQdEffectiveDate, &R::EffectiveDate},
    {kQdExpiryDate, &R::ExpiryDate}, {kQdGender, &R::Gender}, {kQdMakeCode, &R::MakeCode},
    {kQdModelCode, &R::ModelCode}, {kQdYearOfMake, &R::YearOfMake}, {kQdCapacity, &R::Capacity},
    {kQdCapacityUOM, &R::CapacityUOM}, {kQdSeatCapacity, &R::SeatCapacity},
    {kQdVehicleSumInsured, &R::VehicleSumInsured, kAmount}, {kQdTrailerSumInsured, &R::TrailerSumInsured, kAmount},
    {kQdTotalExtSumInsured, &R::TotalExtSumInsured, kAmount}, {kQdReserved1, &R::BasicTariffPremium, kAmount},
    {kQdReserved2, &R::TrailerPremium, kAmount}, {kQdTariffPremium, &R::TariffPremium, kAmount},
    {kQdAllRiderPremium, &R::AllRiderPremium, kAmount}, {kQdLoadingPct, &R::LoadingPct, kAmount},
    {kQdLoadingAmt, &R::LoadingAmt, kAmount}, {kQdNCDPct, &R::NCDYears, kAmount}, {kQdNCDText, &R::NCDPct, kAmount},
    {kQdNCDAmt, &R::NCDAmt, kAmount}, {kQdRatedUseRate, &R::RMTUseRate}, {kQdRatedStateRate, &R::RMTStateRate},
    {kQdRatedDriverRate, &R::RMTDriverRate}, {kQdRatedGenderRate, &R::RMTGenderRate},
    {kQdRatedNCDYearRate, &R::RMTNCDYearRate}, {kQdRatedVehicleMakeRate, &R::RMTVehicleMakeRate},
    {kQdRatedCapacityRate, &R::RMTCapacityRate}, {kQdRatedVehicleAgeRate, &R::RMTVehicleAgeRate},
    {kQdRatedSumInsuredRate, &R::RMTSumInsuredRate}, {kQdReserved3, &R::RMTRate, kAmount},
    {kQdReserved4, &R::BasicPremium, kAmount}, {kQdTotalExtPremium, &R::TotalExtPremium, kAmount},
    {kQdPremiumResult8, &R::RebateAmt, kAmount}, {kQdExcessAmt, &R::ExcessAmt, kAmount},
    {kQdTotalPremium, &R::GrossPremium, kAmount}, {kQdRatedResult19, &R::RMTResult19},
    {kQdRatedResult20, &R::RMTResult20}, {kQdServiceTaxPct, &R::ServiceTaxPct, kAmount},
    {kQdServiceTaxAmt, &R::ServiceTaxAmt, kAmount}, {kQdStampDuty, &R::StampDuty, kAmount},
    {kQdPayableAmount, &R::TotalPremium, kAmount}, {kQdFTZInd, &R::FTZInd}, {kQdTariffRegion, &R::TariffRegion},
    {kQdExcessType, &R::ExcessType}, {kQdExtraLoadingAmt, &R::ExtraLoadingAmt, kAmount},
    {kQdOTCAmount, &R::OTCAmount, kAmount}, {kQdAddress, &R::Address}, {kQdPostCode, &R::PostCode},
    {kQdTown, &R::City}, {kQdStateCode, &R::StateCode}, {kQdGSTPct, &R::GSTPct, kAmount},
    {kQdGSTAmt, &R::GSTAmt, kAmount}, {kQdPremiumResult43, &R::PremiumResult43},
    {kQdPremiumResult44, &R::PremiumResult44}, {kQdPremiumResult45, &R::PremiumResult45},
    {kQdPremiumResult46, &R::PremiumResult46}, {kQdPremiumResult47, &R::PremiumResult47},
    {kQdPremiumResult48, &R::PremiumResult48}, {kQdGSTRegistered, &R::GSTRegistered},
    {kQdGSTRegNo, &R::GSTRegNo}, {kQdGSTVehicleFlag, &R::VehicleForBusiness}, {kQdTownArea, &R::TownArea},
    {kQdNationality, &R::Nationality}, {kQdRiskLocation, &R::RiskLocation},
};

}  // namespace

// Each of the 25 slots in table order, through the chosen conversion column. A record of fewer
// than 25 fields raises 9 at the first missing slot; extra fields are ignored.
ClientRecord ParseClient(const std::vector<BStr>& fields, bool proposalReadForm) {
  ClientRecord c;
  for (const ClientSlot& s : kClientSlots)
    c.*s.member = Convert(Field(fields, s.slot), proposalReadForm ? s.proposalRead : s.store);
  return c;
}

// The steps run in order: fresh record, text slots, flag slots, driver and claim lists, extended
// covers, then the client read. The answer needs at least 183 fields, because slot 182 is read. A
// raise before the extended covers leaves cx.State untouched.
ProposalRecord MapProposalRecord(ProposalComponent& cx, const std::vector<BStr>& f, const BStr& number) {
  ProposalRecord r = EmptyRecord();
  r.ProposalNo = number;
  for (const Slot& s : kProposalSlots) r.*s.member = Convert(Field(f, s.slot), s.conv);
  for (const FlagSlot& s : kProposalFlags) r.*s.member = Flag(Field(f, s.slot));

  // Slot 109 fixes the number of drivers; an empty slot still gives one driver row.
  BStr names = Field(f, 109);
  r.DriverNames = names.empty() ? TextList{BStr()} : Items(names);
  for (const auto& [slot, list] : kDriverLists) {
    BStr text = Field(f, slot);
    // TextList(n) gives n empty entries, so two names and an empty IC slot give two empty ICs. A
    // filled slot is taken as it splits, and its count is not checked against the names.
    r.*list = text.empty() ? TextList(r.DriverNames.size()) : Items(text);
  }
  for (const auto& [slot, list] : kClaimLists) {
    BStr text = Field(f, slot);
    r.*list = text.empty() ? TextList{BStr()} : Items(text);
  }
  // Slots 115 to 118 hold codes, sums insured, percentages and premiums.
  ReadExtCovers(cx, r, f, 115);

  // The proposal's client, as the server holds it and as the proposal enters it.
  BStr answer;
  // Only a zero status with a non-empty answer replaces the two client copies; otherwise both keep
  // whatever an earlier read left.
  if (toolkit::modStdUI::CallClientProxy(u"UlvoGlobal.Client.Read", r.ClientCode, answer) == 0 && !answer.empty()) {
    ClientRecord stored = ParseClient(Split(answer, FieldSeparator()), true);
    // Built before stored is moved from on the next line.
    cx.State.EnteredClient = EnteredFromRecord(r, stored);
    cx.State.StoredClient = std::move(stored);
  }
  return r;
}

// Only the quotation slots are read. Drivers, claims and a few members are then set to fixed
// single-entry or default values, since no quotation slot fills them.
ProposalRecord MapQuotationRecord(ProposalComponent& cx, const std::vector<BStr>& f, const BStr& number) {
  ProposalRecord r = EmptyRecord();
  r.QuotationNo = number;
  // Amount slots go through ZeroIfEmpty; rates and texts are copied.
  for (const Slot& s : kQuotationSlots) r.*s.member = Convert(Field(f, s.slot), s.conv);
  // A quotation may keep cents in its sums insured; the proposal keeps whole units.
  r.VehicleSumInsured = modProposal::WholeSumInsured(r.VehicleSumInsured);
  r.TrailerSumInsured = modProposal::WholeSumInsured(r.TrailerSumInsured);
  // For a trailer class, the quotation's one vehicle number becomes the trailer number and "-" the
  // vehicle number. Otherwise it is the vehicle number, and TrailerNo stays empty.
  BStr vehicle = Field(f, quotation::kQdVehicleNo);
  if (toolkit::modStdUI::IsTrailerClass(cx.Toolkit(), r.ClassCode)) {
    r.VehicleNo = BStr(u"-");
    r.TrailerNo = vehicle;
  } else {
    r.VehicleNo = vehicle;
  }
  // The hazard indicator becomes the chemical-goods flag; an empty indicator raises 13 like any
  // flag slot.
  r.GoodsChemical = Flag(Field(f, quotation::kQdHazardInd));
  // The same helper as the proposal read, starting at kQdExtCodes and taking the three slots after
  // it.
  ReadExtCovers(cx, r, f, quotation::kQdExtCodes);

  // One named driver, named by system parameter 1030's value, so each driver list below gets
  // exactly one empty entry to stay aligned with it.
  r.DriverNames = {toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1030)};
  for (TextList R::* list : {&R::DriverICNos, &R::DriverOccupations, &R::DriverDOBs, &R::DriverRelationships,
                             &R::DriverLicenceNos, &R::DriverLicenceDates, &R::DriverGenders})
    r.*list = TextList{BStr()};
  // The same single empty entry that an empty claim slot gives in the proposal read.
  for (const auto& [slot, list] : kClaimLists) r.*list = TextList{BStr()};
  // These four take "0" because no quotation slot fills them.
  r.AirconSumInsured = r.MaxLadenWeight = r.MaxUnladenWeight = r.NoOfPassengers = BStr(u"0");
  // The default occupation code from parameter 1009, with no occupation text beside it.
  r.OccupationCode = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1009);
  r.Occupation.clear();
  return r;
}

// Unlike the two maps, this writes into the component's existing record, so members the client
// does not carry (vehicle, premium, address) keep their values.
void StoreClient(ProposalComponent& cx, const BStr& clientRecord) {
  // The StoreClient column: business number and city upper-cased, nationality and postcode as
  // held.
  ClientRecord c = ParseClient(Split(clientRecord, FieldSeparator()), false);
  ProposalRecord& r = cx.Record;
  r.InsuredName = c.Name;
  r.OldIC = c.OldIC;
  r.NRIC = c.NRIC;
  r.BusRegNo = c.BusRegNo;
  r.Gender = c.Gender;
  r.DateOfBirth = c.DateOfBirth;
  r.MaritalStatus = c.MaritalStatus;
  r.Nationality = c.Nationality;
  // The address held is not the client's: it goes with the boxes, and only what fills the boxes
  // holds it (a client merged into boxes that already show an address leaves both as they are).
  r.City = c.City;
  r.PostCode = c.PostCode;
  r.StateCode = c.StateCode;
  r.HouseTel = vb::Replace(c.HouseTel, u"-", u"");
  r.BusinessTel = vb::Replace(c.BusinessTel, u"-", u"");
  r.MobileTel = vb::Replace(c.MobileTel, u"-", u"");
  r.Email = c.Email;
  // The occupation code fills two members at once.
  r.OccupationCode = r.ClientExtra1 = c.OccupationCode;
  r.InsuredType = c.InsuredType;
  r.ClientExtra2 = c.ClientField20;
  r.ClientExtra3 = c.ClientField21;
  r.GSTRegistered = c.GSTRegistered;
  r.GSTRegNo = c.GSTRegNo;
  r.TownArea = c.TownArea;
  // Moved last, after every member above has been copied from c.
  cx.State.StoredClient = std::move(c);
}

}  // namespace pelmar::proposal::proposer
