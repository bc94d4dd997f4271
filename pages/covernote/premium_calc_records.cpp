// The calculation records of the premium operations, each a table of its fields by position, and
// the rules they share (rating period, year made, identity number, ages, amounts, dates).
#include <array>
#include <optional>

#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/premium_calc.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote::premium_calc {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;

namespace {

// The first item of a list, or "" when the list is empty, so the builders can read the first named
// driver of an entry that has none.
BStr First(const TextList& list) { return list.empty() ? BStr() : list.front(); }
// The "1"/"0" form in which every yes/no field of the records is sent.
BStr Flag(bool set) { return set ? u"1" : u"0"; }


// What the records of one calculation share: the entry, and the server's date once asked for.
struct Ctx {
  // The component; the builders reach it only for its toolkit handle, when the trailer class and
  // the all-riders parameter are looked up.
  CoverNoteComponent& cx;
  // The entry state, mutable: the builders set its edit flags (TariffPremiumEdited,
  // StampDutyTyped), and those changes stay after the record is built.
  CoverNoteEntryState& s;
  // The entry's current values, mutable because ExtMethodList writes catalogue methods, minimum
  // premiums and percentages back into its extended-cover lists.
  CoverNoteRecord& r;
  // The values of the document as read, the source of the two base records; read only.
  const CoverNoteRecord& a;
  // Empty until the first ServerDate call; each builder makes a new Ctx, so each record asks the
  // server at most once.
  std::optional<double> serverDate;
  // Written by RatingPeriod before Join runs; the period fields (and tariff field 16 when no next
  // NCD date is held) read them here, so the period must be set first.
  BStr start, end;  // the rating period of the record being built, "dd-MMM-yyyy"

  // Binds all three references to the component's one entry, so s, r and a are the same objects
  // the rest of the screen works on.
  explicit Ctx(CoverNoteComponent& component)
      : cx(component), s(component.Entry()), r(component.Entry().Record), a(component.Entry().AsRead) {}
  double ServerDate() {
    // Asks the server for its date and time only on the first call and caches it, so the rating
    // period, year made and vehicle age of one record all use the same instant.
    if (!serverDate) serverDate = vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
    return *serverDate;
  }
  // The four-digit year of that cached date, used as the fallback year made and as the year the
  // vehicle's age is counted to.
  BStr ServerYear() { return vb::Format(Variant::Date(ServerDate()), u"yyyy"); }
  // Calls IsPlaceholderNumber with its default third argument, unlike the trailer checks, which
  // pass false.
  bool IsPlaceholder(const BStr& vehicleNumber) const { return IsPlaceholderNumber(s, vehicleNumber); }
};

// R1: the rating period. Computed from the server's date for one year less a day when a date is
// missing and the vehicle is the placeholder (or, for the tariff record, a trailer class whose
// trailer number is the placeholder); else the dates given, formatted.
void RatingPeriod(Ctx& c, const BStr& effective, const BStr& expiry, const BStr& vehicleNumber, bool trailerRule,
                  bool baseExpiryEnd = false) {
  // Either date missing counts as incomplete; an effective date with no expiry date is incomplete
  // too.
  bool incomplete = effective.empty() || expiry.empty();
  // A missing date alone is not enough: the period is computed only when the vehicle number is the
  // placeholder.
  bool compute = incomplete && c.IsPlaceholder(vehicleNumber);
  // Tried only when the vehicle test did not already decide; the trailer class is checked last, so
  // a non-trailer class with a placeholder trailer number still falls through to the given dates.
  if (!compute && trailerRule && incomplete && IsPlaceholderNumber(c.s, c.r.TrailerNumber, false))
    compute = toolkit::modStdUI::IsTrailerClass(c.cx.Toolkit(), c.r.ClassCode);
  if (compute) {
    // The start is the server's date; the end is then derived from that formatted start string, so
    // both carry the same format.
    c.start = vb::Format(Variant::Date(c.ServerDate()), u"dd-MMM-yyyy");
    c.end = vb::Format(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(c.start))), u"dd-MMM-yyyy");
    return;
  }
  // Given dates are formatted as they are; with a vehicle number other than the placeholder, a
  // missing date still takes this path.
  c.start = page::FormatDate(Variant(effective));
  // baseExpiryEnd swaps in the base policy's expiry date for the end only; the start stays the
  // record's own effective date, and the swap is ignored when the period was computed above.
  c.end = page::FormatDate(Variant(baseExpiryEnd ? c.s.BasePolicyExpiryDate : expiry));
}

// R2: the year made; the server's year for a placeholder vehicle (or a commercial vehicle whose
// log book number is the placeholder) without one.
BStr YearMade(Ctx& c, const BStr& yearMade, const BStr& vehicleNumber, const BStr& classType, const BStr& logBook) {
  // A year typed or read is sent as it stands, with no check that it is numeric.
  if (!yearMade.empty()) return yearMade;
  // The log book number passes the same placeholder test as a vehicle number, and only for a class
  // type equal to "COMMERCIAL"; any other case sends "" for a missing year.
  if (c.IsPlaceholder(vehicleNumber) || (classType == u"COMMERCIAL" && c.IsPlaceholder(logBook))) return c.ServerYear();
  return BStr();
}

// R4: ages and years of driving.
BStr YearsBetween(const BStr& from, const BStr& to) {
  // The helper's result is converted to a 32-bit integer before it becomes text, so the field
  // carries whole years only.
  return vb::CStr(Variant(static_cast<std::int32_t>(toolkit::modStdUI::GetYearsBetween(Variant(from), Variant(to)))));
}
// Years from the date to now, as the cover-note helper counts them, sent as text.
BStr YearsSince(const BStr& date) { return vb::CStr(Variant(toolkit::modCoverNote::GetYearsSince(date))); }

// R7: the vehicle's age in years.
BStr VehicleAge(Ctx& c, const BStr& yearMade) {
  // Server year minus year made, converted by CLng and sent as text; a vehicle made eight years
  // before the server's year gives "8". It takes the year as given, not YearMade's server-year
  // fallback.
  return vb::CStr(Variant(vb::CLng(Variant(vb::CDbl(Variant(c.ServerYear())) - vb::CDbl(Variant(yearMade))))));
}

// The first named driver's age against a date, "" without a date of birth.
BStr FirstDriverAge(const TextList& dobs, const BStr& effective) {
  // Only the first named driver counts; no drivers, or an empty first date of birth, gives "".
  BStr dob = First(dobs);
  return dob.empty() ? BStr() : YearsBetween(dob, effective);
}
BStr FirstDriverYears(const TextList& licenceDates) {
  // The same rule for the first licence date: "" rather than a year count when none is held.
  BStr date = First(licenceDates);
  return date.empty() ? BStr() : YearsSince(date);
}

using FieldFn = BStr (*)(Ctx&);

// Builds one record from a table of N field functions; every position is sent even when empty, so
// the server reads the fields by position alone.
template <std::size_t N>
BStr Join(Ctx& c, const std::array<FieldFn, N>& fields) {
  BStr out;
  for (std::size_t i = 0; i < N; ++i) {
    // A separator goes before every field but the first: N fields give N-1 separators and none
    // trailing.
    if (i) out += FieldSeparator();
    // Fields run in table order on one Ctx, so a field may rely on what an earlier one wrote into
    // the entry; tariff field 24 fills the lists that fields 27 and 29 then join.
    out += fields[i](c);
  }
  return out;
}

// A position the record always sends empty.
BStr Empty(Ctx&) { return BStr(); }
// A position the record always sends as "0".
BStr Zero(Ctx&) { return u"0"; }

// The tariff record's loading: the one kept from the document or typed, else "-1" (the server's).
BStr TariffLoading(Ctx& c) { return c.s.LoadingEdited ? c.r.LoadPercentage : BStr(u"-1"); }
// Sends "0" for each loading part whenever the tariff loading is negative: an unedited loading
// gives "-1", Val is -1 and every part goes as "0"; an edited loading of "25" sends the part as
// held. An edited but empty loading has Val 0 and also sends the part.
BStr LoadingPart(Ctx& c, const BStr& value) { return vb::Val(TariffLoading(c)) < 0 ? BStr(u"0") : value; }

// The extended-cover methods of the tariff record: the catalogue fills a missing method (and the
// minimum premium) of an ordinary cover and the minimum premium and percentage of the all-riders
// cover; a cover whose premium the user typed is sent as "-1".
BStr ExtMethodList(Ctx& c) {
  CoverNoteRecord& r = c.r;
  // The code held in system parameter 1007 is compared with each extended-cover code to choose the
  // all-riders branch.
  BStr allRiders = toolkit::modStdUI::GetSysParameterValue(c.cx.Toolkit(), 1007);
  BStr out;
  for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
    // The method, minimum premium and percentage lists must be at least as long as the codes;
    // otherwise error 9 is raised before any of them is indexed.
    if (r.ExtMethods.size() <= i || r.ExtMinPremiums.size() <= i || r.ExtPercentages.size() <= i) RaiseError(9);
    BStr method, minimum, defaultPremium, percentage;
    if (r.ExtCodes[i] != allRiders) {
      // An ordinary cover goes to the catalogue only when its method is empty; a cover with a
      // method held keeps its minimum premium as well.
      if (r.ExtMethods[i].empty()) {
        // The empty method and the held minimum are passed in as the starting values, which the
        // catalogue lookup can fill through its reference parameters.
        method = r.ExtMethods[i];
        minimum = r.ExtMinPremiums[i];
        toolkit::grids::ExtCover::GetExtCoverDetails(r.ExtCodes[i], c.s.ExtCoverTable, method, minimum, defaultPremium,
                                                      percentage);
        // Both are written back into the entry, so this record and later calculations see the
        // catalogue's method and minimum; the default premium and percentage it found are dropped.
        r.ExtMethods[i] = method;
        r.ExtMinPremiums[i] = minimum;
      }
    } else {
      // The all-riders cover is looked up every time, seeded with its held minimum and percentage
      // and an empty method; its method is not written back, so the method held is what it sends.
      minimum = r.ExtMinPremiums[i];
      percentage = r.ExtPercentages[i];
      toolkit::grids::ExtCover::GetExtCoverDetails(r.ExtCodes[i], c.s.ExtCoverTable, method, minimum, defaultPremium,
                                                    percentage);
      // These writes happen before fields 27 and 29 join the percentages and minimum premiums,
      // which then carry the catalogue's values.
      r.ExtMinPremiums[i] = minimum;
      r.ExtPercentages[i] = percentage;
    }
    // ItemSeparator between covers, so this field holds one item per extended cover, in code
    // order.
    if (i) out += ItemSeparator();
    // A typed-premium list shorter than the codes counts as not typed for the positions it lacks.
    bool typed = i < c.s.UserInExtPrms.size() && c.s.UserInExtPrms[i];
    // "-1" replaces the method of a cover whose premium was typed; three covers with the second
    // typed give method, "-1", method.
    out += typed ? BStr(u"-1") : r.ExtMethods[i];
  }
  return out;
}

// The initializer must list exactly kTariffRecordFields entries: more fails to compile, fewer
// leaves null function pointers at the end, which Join would call. Field 6 trims the trailer
// number before testing it, 16 falls back to the rating start, 21 and 42 send "-1" unless their
// values were edited, 22 counts every name slot with a floor of one (no drivers gives "1"), and 24
// must stay ahead of 27 and 29.
const std::array<FieldFn, kTariffRecordFields> kTariffRecord = {
    [](Ctx& c) { return c.r.ClassCode; },                                                   // 0
    [](Ctx& c) { return c.r.MotorCoverCode; },                                              // 1
    [](Ctx& c) { return c.s.UserAgentCode; },                                               // 2
    [](Ctx& c) { return PlainAmount(c.r.Capacity); },                                       // 3
    [](Ctx& c) { return c.r.VehicleUOMCode; },                                              // 4
    [](Ctx& c) { return PlainAmount(c.r.VehicleSumInsured); },                              // 5
    [](Ctx& c) { return Flag(!vb::Trim(c.r.TrailerNumber).empty()); },                      // 6
    [](Ctx& c) { return PlainAmount(c.r.TrailerSumInsured); },                              // 7
    [](Ctx& c) { return c.start; },                                                         // 8
    [](Ctx& c) { return c.end; },                                                           // 9
    [](Ctx& c) { return c.r.NoOfClaims; },                                                  // 10
    [](Ctx& c) { return YearsBetween(c.r.DOB, c.r.EffectiveDate); },                        // 11
    [](Ctx& c) { return YearsSince(c.r.LicenseDate); },                                     // 12
    [](Ctx& c) { return YearMade(c, c.r.YearMade, c.r.VehicleNumber, c.r.ClassGroup, c.r.LogBookNumber); },  // 13
    TariffLoading,                                                                          // 14
    [](Ctx& c) { return c.r.NCDPercentText; },                                              // 15
    [](Ctx& c) { return c.r.NextNCDEffDate.empty() ? c.start : c.r.NextNCDEffDate; },       // 16
    Zero,                                                                                   // 17
    Zero,                                                                                   // 18
    [](Ctx& c) { return c.r.InsuredType; },                                                 // 19
    Zero,                                                                                   // 20
    [](Ctx& c) { return c.s.TariffPremiumEdited ? PlainAmount(c.r.TariffPremium) : BStr(u"-1"); },  // 21
    [](Ctx& c) { return vb::CStr(Variant(static_cast<std::int32_t>(std::max<std::size_t>(c.r.NamedDriverNames.size(), 1)))); },  // 22
    [](Ctx& c) { return c.r.SeatingCapacity; },                                             // 23
    ExtMethodList,                                                                          // 24
    [](Ctx& c) { return JoinItems(c.r.ExtCodes); },                                         // 25
    [](Ctx& c) { return JoinItems(c.r.ExtSumInsureds); },                                   // 26
    [](Ctx& c) { return JoinItems(c.r.ExtPercentages); },                                   // 27
    [](Ctx& c) { return JoinItems(c.r.ExtPremiums); },                                      // 28
    [](Ctx& c) { return JoinItems(c.r.ExtMinPremiums); },                                   // 29
    [](Ctx& c) { return page::FormatDate(Variant(c.r.OriginalEffectiveDate)); },            // 30
    [](Ctx& c) { return c.r.ServiceTaxPercentage; },                                        // 31
    [](Ctx& c) { return c.s.StampDutyTyped ? c.r.StampDuty : c.s.DefaultStampDuty; },       // 32
    [](Ctx& c) { return c.r.Hazard; },                                                      // 33
    Zero,                                                                                   // 34
    [](Ctx& c) { return c.r.TransactionType; },                                             // 35
    [](Ctx& c) { return c.r.Region; },                                                      // 36
    Zero,                                                                                   // 37
    [](Ctx& c) { return Flag(c.r.TransactionType == u"P" && IsPlaceholderNumber(c.s, c.r.TrailerNumber, false)); },  // 38
    [](Ctx& c) { return c.r.OtherCharges; },                                                // 39
    [](Ctx& c) { return c.r.TransferFee; },                                                 // 40
    [](Ctx& c) { return c.r.ClassUse; },                                                    // 41
    [](Ctx& c) { return c.s.ExcessEdited ? PlainAmount(c.r.ExcessAmount1) : BStr(u"-1"); },  // 42
    [](Ctx& c) { return c.r.DateOfIssue; },                                                 // 43
    [](Ctx& c) { return modCoverNote::ReadAgentField6(c.r.AgentCode); },                    // 44
    [](Ctx& c) { return PlainAmount(c.r.TotalSumInsured); },                                // 45
    [](Ctx& c) { return First(c.r.NamedDriverGenders); },                                   // 46
    [](Ctx& c) { return IdentityNumber(c.r.InsuredType, c.r.NRIC, c.r.OldNRIC, c.r.BusinessRegistration); },  // 47
    [](Ctx& c) { return FirstDriverAge(c.r.NamedDriverDOBs, c.r.EffectiveDate); },          // 48
    [](Ctx& c) { return FirstDriverYears(c.r.NamedDriverLicenceDates); },                   // 49
    [](Ctx& c) { return VehicleAge(c, c.r.YearMade); },                                     // 50
    [](Ctx& c) { return c.r.ModelCode; },                                                   // 51
    [](Ctx& c) { return LoadingPart(c, c.r.LoadVehAgePercentage); },                        // 52
    [](Ctx& c) { return LoadingPart(c, c.r.LoadInsAgePercentage); },                        // 53
    [](Ctx& c) { return LoadingPart(c, c.r.LoadClmExpPercentage); },                        // 54
    [](Ctx& c) { return LoadingPart(c, c.r.LoadHiPerfPercentage); },                        // 55
    [](Ctx& c) { return LoadingPart(c, c.r.LoadOthPct); },                                  // 56
    [](Ctx& c) { return c.r.GSTRegNo; },                                                    // 57
    [](Ctx& c) { return c.r.CboTown; },                                                     // 58
    [](Ctx& c) { return c.r.Nationality; },                                                 // 59
    [](Ctx& c) { return c.r.VehicleNumber; },                                               // 60
    [](Ctx& c) { return c.r.DOB; },                                                         // 61
    [](Ctx& c) { return c.r.RiskLoc; },                                                     // 62
};

// The endorsement record of the current values. Unlike the tariff record it sends the loading and
// tariff premium as held, with fields 16 and 19 sending "1" while they are not edited; field 7
// counts only non-empty driver names; field 8 tests the trailer number untrimmed, so a number of
// spaces sets it where tariff field 6 would not; field 27 sends the stamp duty held with no
// default; field 35 is "1" only for class group "MOTORCYCLE".
const std::array<FieldFn, kEndorsementRecordFields> kEndorsementRecord = {
    Empty,                                                                                  // 0
    [](Ctx& c) { return c.r.InsuredType; },                                                 // 1
    [](Ctx& c) { return c.r.ClassCode; },                                                   // 2
    [](Ctx& c) { return c.r.MotorCoverCode; },                                              // 3
    [](Ctx& c) { return c.s.UserAgentCode; },                                               // 4
    [](Ctx& c) { return c.start; },                                                         // 5
    [](Ctx& c) { return c.end; },                                                           // 6
    [](Ctx& c) { return vb::CStr(Variant(CountNonEmpty(c.r.NamedDriverNames))); },          // 7
    [](Ctx& c) { return Flag(!c.r.TrailerNumber.empty()); },                                // 8
    [](Ctx& c) { return PlainAmount(c.r.VehicleSumInsured); },                              // 9
    [](Ctx& c) { return PlainAmount(c.r.TrailerSumInsured); },                              // 10
    [](Ctx& c) { return YearMade(c, c.r.YearMade, c.r.VehicleNumber, c.r.ClassGroup, c.r.LogBookNumber); },  // 11
    [](Ctx& c) { return PlainAmount(c.r.Capacity); },                                       // 12
    [](Ctx& c) { return c.r.VehicleUOMCode; },                                              // 13
    [](Ctx& c) { return c.r.SeatingCapacity; },                                             // 14
    [](Ctx& c) { return c.r.LoadPercentage; },                                              // 15
    [](Ctx& c) { return Flag(!c.s.LoadingEdited); },                                        // 16
    [](Ctx& c) { return c.r.NCDPercentText; },                                              // 17
    [](Ctx& c) { return PlainAmount(c.r.TariffPremium); },                                  // 18
    [](Ctx& c) { return Flag(!c.s.TariffPremiumEdited); },                                  // 19
    [](Ctx& c) { return JoinItems(c.r.ExtCodes); },                                         // 20
    [](Ctx& c) { return JoinItems(c.r.ExtSumInsureds); },                                   // 21
    [](Ctx& c) { return JoinItems(c.r.ExtPercentages); },                                   // 22
    [](Ctx& c) { return JoinItems(c.r.ExtPremiums); },                                      // 23
    [](Ctx& c) { return TypedPremiumFlags(c.s.UserInExtPrms); },                              // 24
    Zero,                                                                                   // 25
    [](Ctx& c) { return c.r.ServiceTaxPercentage; },                                        // 26
    [](Ctx& c) { return c.r.StampDuty; },                                                   // 27
    [](Ctx& c) { return c.r.NoOfClaims; },                                                  // 28
    [](Ctx& c) { return YearsBetween(c.r.DOB, c.r.EffectiveDate); },                        // 29
    [](Ctx& c) { return YearsSince(c.r.LicenseDate); },                                     // 30
    [](Ctx& c) { return c.r.Hazard; },                                                      // 31
    [](Ctx& c) { return c.r.Region; },                                                      // 32
    [](Ctx& c) { return c.r.OtherCharges; },                                                // 33
    Zero,                                                                                   // 34
    [](Ctx& c) { return Flag(c.r.ClassGroup == u"MOTORCYCLE"); },                           // 35
    [](Ctx& c) { return c.r.ClassUse; },                                                    // 36
    [](Ctx& c) { return IdentityNumber(c.r.InsuredType, c.r.NRIC, c.r.OldNRIC, c.r.BusinessRegistration); },  // 37
    [](Ctx& c) { return c.r.DateOfIssue; },                                                 // 38
    [](Ctx& c) { return c.r.DocumentNumber; },                                              // 39
    [](Ctx& c) { return c.r.VehicleMakeCode; },                                             // 40
    [](Ctx& c) { return c.r.ModelCode; },                                                   // 41
    [](Ctx& c) { return c.r.Model; },                                                       // 42
    [](Ctx& c) { return c.r.GSTRegNo; },                                                    // 43
    [](Ctx& c) { return c.r.CboTown; },                                                     // 44
    [](Ctx& c) { return c.r.Nationality; },                                                 // 45
    [](Ctx& c) { return c.r.VehicleNumber; },                                               // 46
    [](Ctx& c) { return c.r.DOB; },                                                         // 47
    [](Ctx& c) { return c.r.RiskLoc; },                                                     // 48
};

// The base record of an endorsement, from the document as read, rated over the base policy's
// period. Exceptions to that source: field 4 is the user's agent code from the state, 57 the
// current document number, 33 the constant "0.00", and the ages of 49 and 54 are counted to the
// base policy's effective date rather than the record's. It carries the premium figures as read,
// so the server sees what was charged before.
const std::array<FieldFn, kEndorsementBaseFields> kEndorsementBase = {
    Empty,                                                                                  // 0
    [](Ctx& c) { return c.a.InsuredType; },                                                 // 1
    [](Ctx& c) { return c.a.ClassCode; },                                                   // 2
    [](Ctx& c) { return c.a.MotorCoverCode; },                                              // 3
    [](Ctx& c) { return c.s.UserAgentCode; },                                               // 4
    [](Ctx& c) { return c.start; },                                                         // 5
    [](Ctx& c) { return c.end; },                                                           // 6
    [](Ctx& c) { return page::FormatDate(Variant(c.a.OriginalEffectiveDate)); },            // 7
    [](Ctx& c) { return vb::CStr(Variant(CountNonEmpty(c.a.NamedDriverNames))); },          // 8
    [](Ctx& c) { return Flag(!c.a.TrailerNumber.empty()); },                                // 9
    [](Ctx& c) { return PlainAmount(c.a.VehicleSumInsured); },                              // 10
    [](Ctx& c) { return PlainAmount(c.a.TrailerSumInsured); },                              // 11
    [](Ctx& c) { return YearMade(c, c.a.YearMade, c.a.VehicleNumber, c.a.ClassGroup, c.a.LogBookNumber); },  // 12
    [](Ctx& c) { return PlainAmount(c.a.Capacity); },                                       // 13
    [](Ctx& c) { return c.a.VehicleUOMCode; },                                              // 14
    [](Ctx& c) { return c.a.SeatingCapacity; },                                             // 15
    [](Ctx& c) { return c.a.LoadPercentage; },                                              // 16
    [](Ctx& c) { return PlainAmount(c.a.LoadAmount); },                                     // 17
    [](Ctx& c) { return PlainAmount(c.a.AllRiderPremium); },                                // 18
    [](Ctx& c) { return c.a.NCDPercentText; },                                              // 19
    [](Ctx& c) { return c.a.NCDAmount; },                                                   // 20
    [](Ctx& c) { return PlainAmount(c.a.PremiumResultAmount1); },                           // 21
    [](Ctx& c) { return PlainAmount(c.a.PremiumResultAmount2); },                           // 22
    [](Ctx& c) { return PlainAmount(c.a.TariffPremium); },                                  // 23
    [](Ctx& c) { return PlainAmount(c.a.BasicPremium); },                                   // 24
    [](Ctx& c) { return JoinItems(c.a.ExtCodes); },                                         // 25
    [](Ctx& c) { return JoinItems(c.a.ExtSumInsureds); },                                   // 26
    [](Ctx& c) { return JoinItems(c.a.ExtPercentages); },                                   // 27
    [](Ctx& c) { return JoinItems(c.a.ExtPremiums); },                                      // 28
    [](Ctx& c) { return PlainAmount(c.a.TotalExtPrem); },                                   // 29
    [](Ctx& c) { return PlainAmount(c.a.TotalSumInsured); },                                // 30
    [](Ctx& c) { return PlainAmount(c.a.GrossPremium); },                                   // 31
    [](Ctx& c) { return PlainAmount(c.a.SummaryAmount); },                                  // 32
    [](Ctx&) { return BStr(u"0.00"); },                                                     // 33
    [](Ctx& c) { return c.a.RatedResultAmount1; },                                          // 34
    [](Ctx& c) { return PlainAmount(c.a.RatedResultAmount2); },                             // 35
    [](Ctx& c) { return c.a.ServiceTaxPercentage; },                                        // 36
    [](Ctx& c) { return c.a.ServiceTaxAmount; },                                            // 37
    [](Ctx& c) { return c.a.TransferFee; },                                                 // 38
    [](Ctx& c) { return c.a.StampDuty; },                                                   // 39
    [](Ctx& c) { return PlainAmount(c.a.TotalPremium); },                                   // 40
    [](Ctx& c) { return PlainAmount(c.a.ExcessAmount1); },                                  // 41
    [](Ctx& c) { return c.a.Region; },                                                      // 42
    Zero,                                                                                   // 43
    [](Ctx& c) { return c.a.ClassUse; },                                                    // 44
    [](Ctx& c) { return PlainAmount(c.a.ExtraLoading); },                                   // 45
    [](Ctx& c) { return c.a.TransactionType; },                                             // 46
    [](Ctx& c) { return c.a.DateOfIssue; },                                                 // 47
    [](Ctx& c) { return modCoverNote::ReadAgentField6(c.a.AgentCode); },                    // 48
    [](Ctx& c) { return YearsBetween(c.a.DOB, c.s.BasePolicyEffectiveDate); },              // 49
    [](Ctx& c) { return First(c.a.NamedDriverGenders); },                                   // 50
    [](Ctx& c) { return c.a.NoOfClaims; },                                                  // 51
    [](Ctx& c) { return YearsSince(c.a.LicenseDate); },                                     // 52
    [](Ctx& c) { return IdentityNumber(c.a.InsuredType, c.a.NRIC, c.a.OldNRIC, c.a.BusinessRegistration); },  // 53
    [](Ctx& c) { return FirstDriverAge(c.a.NamedDriverDOBs, c.s.BasePolicyEffectiveDate); },  // 54
    [](Ctx& c) { return FirstDriverYears(c.a.NamedDriverLicenceDates); },                   // 55
    [](Ctx& c) { return VehicleAge(c, c.a.YearMade); },                                     // 56
    [](Ctx& c) { return c.r.DocumentNumber; },                                              // 57
    [](Ctx& c) { return c.a.VehicleMakeCode; },                                             // 58
    [](Ctx& c) { return c.a.ModelCode; },                                                   // 59
    [](Ctx& c) { return c.a.Model; },                                                       // 60
    [](Ctx& c) { return c.a.GSTRegNo; },                                                    // 61
    [](Ctx& c) { return c.a.CboTown; },                                                     // 62
    [](Ctx& c) { return c.a.Nationality; },                                                 // 63
    [](Ctx& c) { return c.a.VehicleNumber; },                                               // 64
    [](Ctx& c) { return c.a.DOB; },                                                         // 65
    [](Ctx& c) { return c.a.RiskLoc; },                                                     // 66
};

// The rated record of the current values. Fields 12, 13, 16 and 20 go through RequiredAmount
// rather than PlainAmount; 21 is "1" while the rated premium factors are unchanged; 29 picks the
// stamp duty like tariff field 32; 40 sends the NRIC as held, not IdentityNumber's choice; 41 and
// 42 pass the first driver's dates without the "" guard of FirstDriverAge.
const std::array<FieldFn, kRatedRecordFields> kRatedRecord = {
    Empty,                                                                                  // 0
    [](Ctx& c) { return c.r.InsuredType; },                                                 // 1
    [](Ctx& c) { return c.r.State; },                                                       // 2
    [](Ctx& c) { return c.r.Gender; },                                                      // 3
    [](Ctx& c) { return c.r.ClassCode; },                                                   // 4
    [](Ctx& c) { return c.r.MotorCoverCode; },                                              // 5
    [](Ctx& c) { return c.start; },                                                         // 6
    [](Ctx& c) { return c.end; },                                                           // 7
    [](Ctx& c) { return vb::CStr(Variant(CountNonEmpty(c.r.NamedDriverNames))); },          // 8
    [](Ctx& c) { return Flag(!c.r.TrailerNumber.empty()); },                                // 9
    [](Ctx& c) { return c.r.PIAMClassCode; },                                               // 10
    [](Ctx& c) { return c.r.PIAMUseCode; },                                                 // 11
    [](Ctx& c) { return RequiredAmount(c.r.VehicleSumInsured); },                           // 12
    [](Ctx& c) { return RequiredAmount(c.r.TrailerSumInsured); },                           // 13
    [](Ctx& c) { return c.r.VehicleMakeCode; },                                             // 14
    [](Ctx& c) { return YearMade(c, c.r.YearMade, c.r.VehicleNumber, c.r.ClassGroup, c.r.LogBookNumber); },  // 15
    [](Ctx& c) { return RequiredAmount(c.r.Capacity); },                                    // 16
    [](Ctx& c) { return c.r.VehicleUOMCode; },                                              // 17
    [](Ctx& c) { return c.r.SeatingCapacity; },                                             // 18
    [](Ctx& c) { return c.r.NCDYear; },                                                     // 19
    [](Ctx& c) { return RequiredAmount(c.r.BasicPremium); },                                // 20
    [](Ctx& c) { return Flag(!c.s.RatedPremiumFactorsChanged); },                           // 21
    [](Ctx& c) { return JoinItems(c.r.ExtCodes); },                                         // 22
    [](Ctx& c) { return JoinItems(c.r.ExtSumInsureds); },                                   // 23
    [](Ctx& c) { return JoinItems(c.r.ExtPercentages); },                                   // 24
    [](Ctx& c) { return JoinItems(c.r.ExtPremiums); },                                      // 25
    [](Ctx& c) { return TypedPremiumFlags(c.s.UserInExtPrms); },                              // 26
    Zero,                                                                                   // 27
    [](Ctx& c) { return c.r.ServiceTaxPercentage; },                                        // 28
    [](Ctx& c) { return c.s.StampDutyTyped ? c.r.StampDuty : c.s.DefaultStampDuty; },       // 29
    [](Ctx& c) { return c.r.ModelCode; },                                                   // 30
    [](Ctx& c) { return c.r.Region; },                                                      // 31
    [](Ctx& c) { return c.r.TransactionType; },                                             // 32
    [](Ctx& c) { return c.r.DateOfIssue; },                                                 // 33
    [](Ctx& c) { return modCoverNote::ReadAgentField6(c.r.AgentCode); },                    // 34
    [](Ctx& c) { return PlainAmount(c.r.TotalSumInsured); },                                // 35
    [](Ctx& c) { return YearsBetween(c.r.DOB, c.r.EffectiveDate); },                        // 36
    [](Ctx& c) { return c.r.NCDPercentText; },                                              // 37
    [](Ctx& c) { return c.r.NoOfClaims; },                                                  // 38
    [](Ctx& c) { return YearsSince(c.r.LicenseDate); },                                     // 39
    [](Ctx& c) { return c.r.NRIC; },                                                        // 40
    [](Ctx& c) { return YearsBetween(First(c.r.NamedDriverDOBs), c.r.EffectiveDate); },     // 41
    [](Ctx& c) { return YearsSince(First(c.r.NamedDriverLicenceDates)); },                  // 42
    [](Ctx& c) { return VehicleAge(c, c.r.YearMade); },                                     // 43
};

// The rated base record, from the document as read apart from its period, which comes from the
// base policy's dates; the rate factors of fields 23 to 32 and field 41 go as stored, without
// PlainAmount. Unlike the endorsement base it sends no agent code or document number.
const std::array<FieldFn, kRatedBaseFields> kRatedBase = {
    Empty,                                                                                  // 0
    [](Ctx& c) { return c.a.InsuredType; },                                                 // 1
    [](Ctx& c) { return c.a.State; },                                                       // 2
    [](Ctx& c) { return c.a.Gender; },                                                      // 3
    [](Ctx& c) { return c.a.ClassCode; },                                                   // 4
    [](Ctx& c) { return c.a.MotorCoverCode; },                                              // 5
    [](Ctx& c) { return c.start; },                                                         // 6
    [](Ctx& c) { return c.end; },                                                           // 7
    [](Ctx& c) { return vb::CStr(Variant(CountNonEmpty(c.a.NamedDriverNames))); },          // 8
    [](Ctx& c) { return Flag(!c.a.TrailerNumber.empty()); },                                // 9
    [](Ctx& c) { return c.a.PIAMClassCode; },                                               // 10
    [](Ctx& c) { return c.a.PIAMUseCode; },                                                 // 11
    [](Ctx& c) { return PlainAmount(c.a.VehicleSumInsured); },                              // 12
    [](Ctx& c) { return PlainAmount(c.a.TrailerSumInsured); },                              // 13
    [](Ctx& c) { return c.a.VehicleMakeCode; },                                             // 14
    [](Ctx& c) { return YearMade(c, c.a.YearMade, c.a.VehicleNumber, c.a.ClassGroup, c.a.LogBookNumber); },  // 15
    [](Ctx& c) { return PlainAmount(c.a.Capacity); },                                       // 16
    [](Ctx& c) { return c.a.VehicleUOMCode; },                                              // 17
    [](Ctx& c) { return c.a.SeatingCapacity; },                                             // 18
    [](Ctx& c) { return c.a.NCDYear; },                                                     // 19
    [](Ctx& c) { return PlainAmount(c.a.PremiumResultAmount1); },                           // 20
    [](Ctx& c) { return PlainAmount(c.a.PremiumResultAmount2); },                           // 21
    [](Ctx& c) { return PlainAmount(c.a.TariffPremium); },                                  // 22
    [](Ctx& c) { return c.a.RMTUseRate; },                                                  // 23
    [](Ctx& c) { return c.a.RMTStateRate; },                                                // 24
    [](Ctx& c) { return c.a.RMTDriverRate; },                                               // 25
    [](Ctx& c) { return c.a.RMTGenderRate; },                                               // 26
    [](Ctx& c) { return c.a.RMTNCDYearRate; },                                              // 27
    [](Ctx& c) { return c.a.RMTVehicleMakeRate; },                                          // 28
    [](Ctx& c) { return c.a.RMTCapacityRate; },                                             // 29
    [](Ctx& c) { return c.a.RMTVehicleAgeRate; },                                           // 30
    [](Ctx& c) { return c.a.RMTSumInsuredRate; },                                           // 31
    [](Ctx& c) { return c.a.RMTRate; },                                                     // 32
    [](Ctx& c) { return PlainAmount(c.a.BasicPremium); },                                   // 33
    [](Ctx& c) { return JoinItems(c.a.ExtCodes); },                                         // 34
    [](Ctx& c) { return JoinItems(c.a.ExtSumInsureds); },                                   // 35
    [](Ctx& c) { return JoinItems(c.a.ExtPercentages); },                                   // 36
    [](Ctx& c) { return JoinItems(c.a.ExtPremiums); },                                      // 37
    [](Ctx& c) { return PlainAmount(c.a.TotalExtPrem); },                                   // 38
    [](Ctx& c) { return PlainAmount(c.a.TotalSumInsured); },                                // 39
    [](Ctx& c) { return PlainAmount(c.a.GrossPremium); },                                   // 40
    [](Ctx& c) { return c.a.RatedResultAmount1; },                                          // 41
    [](Ctx& c) { return PlainAmount(c.a.RatedResultAmount2); },                             // 42
    [](Ctx& c) { return c.a.ServiceTaxPercentage; },                                        // 43
    [](Ctx& c) { return PlainAmount(c.a.ServiceTaxAmount); },                               // 44
    [](Ctx& c) { return PlainAmount(c.a.TransferFee); },                                    // 45
    [](Ctx& c) { return PlainAmount(c.a.StampDuty); },                                      // 46
    [](Ctx& c) { return PlainAmount(c.a.TotalPremium); },                                   // 47
    [](Ctx& c) { return PlainAmount(c.a.ExcessAmount1); },                                  // 48
    [](Ctx& c) { return page::FormatDate(Variant(c.a.OriginalEffectiveDate)); },            // 49
    [](Ctx& c) { return c.a.ModelCode; },                                                   // 50
    [](Ctx& c) { return c.a.Region; },                                                      // 51
};

}  // namespace

// For a company ("C") the business registration is returned as it stands, even when empty.
BStr IdentityNumber(const BStr& insuredType, const BStr& nric, const BStr& oldNric, const BStr& businessRegistration) {
  if (insuredType == u"C") return businessRegistration;
  // The upper-cased copy is used only for the "NA" and "NIL" tests, so "na" or "Nil" also fall
  // back; "-" and "" are tested on the value unchanged, and a value with surrounding spaces such
  // as " NA" matches none of them.
  BStr upper = vb::UCase(nric);
  // The old number is returned as it stands, even when it is empty too.
  if (nric == u"-" || nric.empty() || upper == u"NA" || upper == u"NIL") return oldNric;
  // Every dash is removed, not only the first: "12-34-56" is sent as "123456".
  return vb::Replace(nric, u"-", u"");
}

BStr BuildTariffCalcRecord(CoverNoteComponent& cx) {
  // Each builder makes its own Ctx, so the server date is fetched afresh for each record.
  Ctx c(cx);
  if (c.r.TransactionType == u"M") {
    // A master-fleet road-tax entry always sends its tariff premium and stamp duty.
    c.s.TariffPremiumEdited = true;
    c.s.StampDutyTyped = true;
  }
  // The only builder with the trailer rule; for transaction type "I" the period ends on the base
  // policy's expiry date instead of the record's.
  RatingPeriod(c, c.r.EffectiveDate, c.r.ExpiryDate, c.r.VehicleNumber, true, c.r.TransactionType == u"I");
  return Join(c, kTariffRecord);
}

BStr BuildEndorsementCalcRecord(CoverNoteComponent& cx) {
  Ctx c(cx);
  // For type "D" the tariff premium is marked edited on the entry state, so field 19 sends "0",
  // and the flag stays set after this build.
  if (c.r.TransactionType == u"D") c.s.TariffPremiumEdited = true;
  // No trailer rule and no base-expiry swap: only the placeholder vehicle number triggers a
  // computed period.
  RatingPeriod(c, c.r.EffectiveDate, c.r.ExpiryDate, c.r.VehicleNumber, false);
  return Join(c, kEndorsementRecord);
}

BStr BuildEndorsementBaseRecord(CoverNoteComponent& cx) {
  Ctx c(cx);
  // The period comes from the base policy's dates, and the placeholder test uses the vehicle
  // number as read, not the current one.
  RatingPeriod(c, c.s.BasePolicyEffectiveDate, c.s.BasePolicyExpiryDate, c.a.VehicleNumber, false);
  return Join(c, kEndorsementBase);
}

BStr BuildRatedCalcRecord(CoverNoteComponent& cx) {
  Ctx c(cx);
  // The same period rule as the endorsement record: the record's own dates, with only the
  // placeholder vehicle computing a period.
  RatingPeriod(c, c.r.EffectiveDate, c.r.ExpiryDate, c.r.VehicleNumber, false);
  return Join(c, kRatedRecord);
}

BStr BuildRatedBaseRecord(CoverNoteComponent& cx) {
  Ctx c(cx);
  // The same base period rule as the endorsement base: the base policy's dates and the vehicle
  // number as read.
  RatingPeriod(c, c.s.BasePolicyEffectiveDate, c.s.BasePolicyExpiryDate, c.a.VehicleNumber, false);
  return Join(c, kRatedBase);
}

}  // namespace pelmar::covernote::premium_calc
