// The amendment's calculation records as tables of their fields, and the rules they share: the
// rating period, the number-exempt vehicle, the year made, ages, amounts and dates.
#include "pages/amendment/premium_records.h"

#include <array>
#include <optional>

#include "pages/entry/page_access.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::amendment::premium {

using covernote::premium_calc::JoinItems;
using covernote::premium_calc::TypedPremiumFlags;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;

// Picks the tariff calculation's change code from the transaction type, with the tests in a fixed
// order. Type "D" gives "3" whatever the short-period box says. Otherwise a checked
// ShortCalChecked gives "2", even for "E" or "T". After that "E" gives "0" and "T" gives "1", and
// any other type with the box clear gives an empty text. Example: type "T" with the box checked
// returns "2", not "1".
BStr TariffChangeCode(const AmendmentEntryState& s) {
  const BStr& type = s.Record.TransactionType;
  if (type == u"D") return u"3";
  if (s.ShortCalChecked) return u"2";
  if (type == u"E") return u"0";
  if (type == u"T") return u"1";
  return BStr();
}

// The rated calculation's change code depends on the type alone: "E" gives "0" and "T" gives "1".
// Unlike TariffChangeCode, type "D", the short-period box and every other type give an empty text.
BStr RatedChangeCode(const AmendmentEntryState& s) {
  const BStr& type = s.Record.TransactionType;
  if (type == u"E") return u"0";
  if (type == u"T") return u"1";
  return BStr();
}

namespace {

// Compares the upper-cased forms, so "abc" and "ABC" match; used wherever a vehicle or log-book
// number is tested against the open-cover number.
bool SameIgnoringCase(const BStr& a, const BStr& b) { return vb::UCase(a) == vb::UCase(b); }
}  // namespace

// A vehicle is number-exempt when its number matches the open-cover vehicle number ignoring case,
// or, for class type "COMMERCIAL" only, when its log-book number does. The class-type test is
// exact, so "Commercial" does not take the log-book branch. The record is a parameter so the same
// rule serves both the entry record and OriginalRecord.
bool IsNumberExempt(const AmendmentEntryState& s, const CoverNoteAmendmentRecord& r) {
  const BStr& open = s.OpenCoverVehicleNumber;
  return SameIgnoringCase(r.VehicleNumber, open) ||
         (r.ClassType == u"COMMERCIAL" && SameIgnoringCase(r.LogBookNumber, open));
}

namespace {
// Flags travel as the texts "1" and "0".
BStr Flag(bool set) { return set ? u"1" : u"0"; }
// The first item of a list, or an empty text for an empty list, so a record without named drivers
// yields empty driver inputs instead of an out-of-range read.
BStr First(const TextList& list) { return list.empty() ? BStr() : list.front(); }

// "" stays ""; a date as "dd-MMM-yyyy"; a text that is no date passes unchanged.
BStr DateForm(const BStr& text) {
  // Both tests come before formatting: an empty text and a text vb::IsDate rejects are returned as
  // they are, so only a real date reaches FormatDate.
  if (text.empty() || !vb::IsDate(Variant(text))) return text;
  return covernote::page::FormatDate(Variant(text));
}

// Counts only the non-empty items, so a named-driver list of "A", "", "B" sends "2". Field 22 of
// the tariff table sends the raw list size instead, 3 for the same list.
BStr NonEmptyCount(const TextList& list) {
  return vb::CStr(Variant(covernote::premium_calc::CountNonEmpty(list)));
}

// What the records of one calculation share: the state, the record a table reads (the entry
// record or OriginalRecord) and the server's date once asked for.
struct Ctx {
  // The component, kept for its Toolkit, which MethodList needs in order to read the system
  // parameter.
  AmendmentComponent& cx;
  AmendmentEntryState& s;
  CoverNoteAmendmentRecord& r;  // the record the table reads
  bool original;                // r is OriginalRecord
  // Empty until ServerDate is first called; once set, every field of the same table works from
  // that one date.
  std::optional<double> serverDate;
  BStr start, end;  // the rating period of r, "dd-MMM-yyyy"

  // The period is computed here, so start and end stay fixed for the life of the Ctx and every
  // field that reads them sees the same values. For an open-cover record with a missing date, this
  // already asks for the server's date.
  Ctx(AmendmentComponent& component, bool overOriginal)
      : cx(component),
        s(component.State),
        r(overOriginal ? component.State.OriginalRecord : component.State.Record),
        original(overOriginal) {
    Period();
  }

  // The server's date is asked for at most once per Ctx and converted with CDate; later calls
  // return the cached value.
  double ServerDate() {
    if (!serverDate) serverDate = vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
    return *serverDate;
  }
  // The four-digit year of the cached server date, used both as the year made of a number-exempt
  // vehicle and for the vehicle age.
  BStr ServerYear() { return vb::Format(Variant::Date(ServerDate()), u"yyyy"); }

  // Applies IsNumberExempt to the record this Ctx reads, so over OriginalRecord it tests the
  // original vehicle and log-book numbers.
  bool NumberExempt() const { return IsNumberExempt(s, r); }

  // The period of a record: its own dates; from the server's date for one year less a day when a
  // date is missing and the vehicle is the open-cover one (the entry record compares exactly).
  void Period() {
    // Example: for the entry record, "ABC" against an open-cover number "abc" is not the
    // open-cover vehicle, so its missing dates are passed through rather than replaced.
    bool open = original ? SameIgnoringCase(r.VehicleNumber, s.OpenCoverVehicleNumber)
                         : r.VehicleNumber == s.OpenCoverVehicleNumber;
    // Both conditions must hold for the fallback. A record with both dates uses them, even for the
    // open-cover vehicle. A record with a missing date on any other vehicle sends its dates as
    // they are, the missing one as an empty text.
    if ((r.EffectiveDate.empty() || r.ExpiryDate.empty()) && open) {
      // The start is the server's date formatted "dd-MMM-yyyy"; the end is computed from that
      // formatted start and then formatted the same way.
      start = vb::Format(Variant::Date(ServerDate()), u"dd-MMM-yyyy");
      end = vb::Format(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(start))), u"dd-MMM-yyyy");
      return;
    }
    // The record's own dates go through DateForm, so a text that is not a date is sent unchanged.
    start = DateForm(r.EffectiveDate);
    end = DateForm(r.ExpiryDate);
  }

  // The year made as stored. When none is stored, a number-exempt vehicle gets the server's year
  // and any other vehicle gets an empty text.
  BStr YearMade() {
    if (!r.YearMade.empty()) return r.YearMade;
    return NumberExempt() ? ServerYear() : BStr();
  }

  // The server's year less the year made; 0 for a vehicle without one (only a number-exempt
  // vehicle passes the checks without it).
  BStr VehicleAge() {
    // The year made is trimmed only here, so a year of spaces gives "0". This reads the stored
    // year, not YearMade(), so a number-exempt vehicle without one also gets "0". Example: a year
    // made six years before the server's year gives "6". A year made that does not convert to a
    // number makes the conversion raise, and the error reaches the caller.
    if (vb::Trim(r.YearMade).empty()) return u"0";
    return vb::CStr(Variant(vb::CLng(Variant(vb::CDbl(Variant(ServerYear())) - vb::CDbl(Variant(r.YearMade))))));
  }

  // The age is counted from the given date of birth to the record's EffectiveDate as stored, not
  // to the rating start held in start. It is cast to a 32-bit integer before it becomes text.
  BStr Age(const BStr& dob) {
    return vb::CStr(
        Variant(static_cast<std::int32_t>(toolkit::modStdUI::GetYearsBetween(Variant(dob), Variant(r.EffectiveDate)))));
  }
  // Years since the given date, as GetYearsSince counts them, sent as text.
  BStr YearsSince(const BStr& date) { return vb::CStr(Variant(toolkit::modCoverNote::GetYearsSince(date))); }
  // Age of the first named driver, taken from the first DOB in the list; an empty list passes an
  // empty text to Age.
  BStr FirstDriverAge() { return Age(First(r.NamedDrivers.DOB)); }
  // Years held by the first named driver, taken from the first licence date; an empty list passes
  // an empty text.
  BStr FirstDriverYears() { return YearsSince(First(r.NamedDrivers.LicenceDate)); }
  // Named drivers counted by non-empty name, the form the Ex, original and rated tables send.
  BStr NamedDriverCount() { return NonEmptyCount(r.NamedDrivers.NamedDriver); }
  // The user-typed flags of the extended-cover premiums, in the form TypedPremiumFlags gives them.
  BStr UserPremiums() { return TypedPremiumFlags(s.UserInExtPrm); }
};

using FieldFn = BStr (*)(Ctx&);

// Calls each field function in table order and puts a FieldSeparator between the results, none
// before the first or after the last, so N fields give N-1 separators. The order matters. In the
// tariff table, MethodList at index 24 rewrites the extended covers' minimum premiums and
// percentages, and indexes 27 and 29 then join the rewritten lists.
template <std::size_t N>
BStr Join(Ctx& c, const std::array<FieldFn, N>& fields) {
  BStr out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i) out += FieldSeparator();
    out += fields[i](c);
  }
  return out;
}

// A field sent as an empty text.
BStr Empty(Ctx&) { return BStr(); }
// A field sent as "0".
BStr Zero(Ctx&) { return u"0"; }

// The tariff record's loading: the stored one while it is kept, else "-1" (the server's).
BStr TariffLoading(Ctx& c) { return c.s.KeepLoading ? c.r.LoadPercentage : BStr(u"-1"); }
// When the tariff loading sent is negative, as "-1" is whenever the loading is not kept, each
// loading part goes out as "0". Otherwise the given part goes out as stored. Example: with
// KeepLoading false, index 14 sends "-1" and indexes 52 to 56 send "0".
BStr LoadingPart(Ctx& c, const BStr& value) {
  return vb::CLng(Variant(TariffLoading(c))) < 0 ? BStr(u"0") : value;
}

// The extended covers completed from the catalogue, then one method per cover: "-1" for a
// premium the user typed.
BStr MethodList(Ctx& c) {
  // The extended covers are written in place, so building the input changes the record the Ctx
  // reads.
  ExtendedCoverGroup& e = c.r.ExtendedCovers;
  BStr out;
  for (std::size_t i = 0; i < e.ExtCode.size(); ++i) {
    // Each cover needs a method, a minimum premium and a percentage at its own position. A shorter
    // list raises error 9 before this cover is touched, while the covers before it stay as already
    // rewritten.
    if (e.ExtMethod.size() <= i || e.ExtMinPremium.size() <= i || e.ExtPercentage.size() <= i) RaiseError(9);
    // The code compared against is read from system parameter 1007 on every pass of the loop.
    BStr allRiders = toolkit::modStdUI::GetSysParameterValue(c.cx.Toolkit(), 1007);
    BStr method, minimum, defaultPremium, percentage;
    // For the cover matching that code, the current minimum and percentage are passed in and the
    // catalogue's values are stored back. The method found is dropped, so that cover's ExtMethod
    // stays as it was.
    if (e.ExtCode[i] == allRiders) {
      minimum = e.ExtMinPremium[i];
      percentage = e.ExtPercentage[i];
      toolkit::grids::ExtCover::GetExtCoverDetails(e.ExtCode[i], c.s.ExtCoverCatalogue, method, minimum,
                                                    defaultPremium, percentage);
      e.ExtMinPremium[i] = minimum;
      e.ExtPercentage[i] = percentage;
    } else if (e.ExtMethod[i].empty()) {
      minimum = e.ExtMinPremium[i];
      toolkit::grids::ExtCover::GetExtCoverDetails(e.ExtCode[i], c.s.ExtCoverCatalogue, method, minimum,
                                                    defaultPremium, percentage);
      e.ExtMethod[i] = method;
      e.ExtMinPremium[i] = minimum;
    }
    // Items are joined with ItemSeparator, none before the first.
    if (i) out += ItemSeparator();
    // UserInExtPrm may be shorter than the cover list. A missing entry counts as not typed, so
    // that cover sends its method.
    bool typed = i < c.s.UserInExtPrm.size() && c.s.UserInExtPrm[i];
    out += typed ? BStr(u"-1") : e.ExtMethod[i];
  }
  return out;
}

// Company insureds (type "C") send the business registration. For others the NRIC is sent with
// every dash removed. OldNRIC is sent instead when the NRIC is empty, exactly "-", or "NA" or
// "NIL" in any case. Example: "ab-cd" sends "abcd", and "nil" sends OldNRIC.
BStr IdentityNumber(Ctx& c) {
  const CoverNoteAmendmentRecord& r = c.r;
  if (r.InsuredType == u"C") return r.BusinessRegistration;
  BStr upper = vb::UCase(r.NRIC);
  if (!r.NRIC.empty() && r.NRIC != u"-" && upper != u"NA" && upper != u"NIL") return vb::Replace(r.NRIC, u"-", u"");
  return r.OldNRIC;
}

// The record's stamp duty while KeepStampDuty is set, else the state's DefaultStampDuty. The
// tariff and rated tables send this; the Ex and both original tables send the stored stamp duty.
BStr StampDutyKept(Ctx& c) { return c.s.KeepStampDuty ? c.r.StampDuty : c.s.DefaultStampDuty; }

// clang-format off
const std::array<FieldFn, kTariffInputFields> kTariffInput = {
    [](Ctx& c) { return c.r.ClassCode; },                                                   // 0
    [](Ctx& c) { return c.r.MotorCoverCode; },                                              // 1
    [](Ctx& c) { return c.s.AgentCode; },                                                   // 2
    [](Ctx& c) { return PlainAmount(c.r.Capacity); },                                       // 3
    [](Ctx& c) { return c.r.VehicleUOMCode; },                                              // 4
    [](Ctx& c) { return PlainAmount(c.r.VehicleSumInsured); },                              // 5
    [](Ctx& c) { return Flag(!vb::Trim(c.r.TrailerNumber).empty()); },                      // 6
    [](Ctx& c) { return PlainAmount(c.r.TrailerSumInsured); },                              // 7
    [](Ctx& c) { return c.start; },                                                         // 8
    [](Ctx& c) { return c.end; },                                                           // 9
    [](Ctx& c) { return c.r.NoOfClaims; },                                                  // 10
    [](Ctx& c) { return c.Age(c.r.DOB); },                                                  // 11
    [](Ctx& c) { return c.YearsSince(c.r.LicenseDate); },                                   // 12
    [](Ctx& c) { return c.YearMade(); },                                                    // 13
    TariffLoading,                                                                          // 14
    [](Ctx& c) { return c.r.NCDPercentage; },                                               // 15
    [](Ctx& c) { return c.start; },                                                         // 16
    Zero,                                                                                   // 17
    Zero,                                                                                   // 18
    [](Ctx& c) { return c.r.InsuredType; },                                                 // 19
    Zero,                                                                                   // 20
    [](Ctx& c) { return c.s.KeepTariffPremium ? PlainAmount(c.r.TariffPremium) : BStr(u"-1"); },  // 21
    [](Ctx& c) { return vb::CStr(Variant(static_cast<std::int32_t>(c.r.NamedDrivers.NamedDriver.size()))); },  // 22
    [](Ctx& c) { return c.r.SeatingCapacity; },                                             // 23
    MethodList,                                                                             // 24
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtCode); },                           // 25
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtSumInsured); },                     // 26
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtPercentage); },                     // 27
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtPremium); },                        // 28
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtMinPremium); },                     // 29
    [](Ctx& c) { return DateForm(c.r.RatingEffectiveDate); },                               // 30
    [](Ctx& c) { return c.r.ServiceTaxPercentage; },                                        // 31
    StampDutyKept,                                                                          // 32
    [](Ctx&) { return BStr(u"R"); },                                                        // 33
    Zero,                                                                                   // 34
    [](Ctx& c) { return c.r.TransactionType; },                                             // 35
    [](Ctx& c) { return c.r.Region; },                                                      // 36
    Zero,                                                                                   // 37
    [](Ctx& c) { return Flag(c.r.TransactionType == u"P" && c.r.TrailerNumber == c.s.OpenCoverVehicleNumber); },  // 38
    [](Ctx& c) { return c.r.OtherCharges; },                                                // 39
    [](Ctx& c) { return c.r.TransferFee; },                                                 // 40
    [](Ctx& c) { return c.r.ClassUse; },                                                    // 41
    [](Ctx& c) { return c.s.KeepExcess ? PlainAmount(c.r.ExcessAmount1) : BStr(u"-1"); },   // 42
    [](Ctx& c) { return c.r.DateOfIssue; },                                                 // 43
    Empty,                                                                                  // 44
    [](Ctx& c) { return PlainAmount(c.r.TotalSumInsured); },                                // 45
    [](Ctx& c) { return c.r.Gender; },                                                      // 46
    [](Ctx& c) { return c.r.NRIC; },                                                        // 47
    [](Ctx& c) { return c.FirstDriverAge(); },                                              // 48
    [](Ctx& c) { return c.FirstDriverYears(); },                                            // 49
    [](Ctx& c) { return c.VehicleAge(); },                                                  // 50
    [](Ctx& c) { return c.r.ModelCode; },                                                   // 51
    [](Ctx& c) { return LoadingPart(c, c.r.LoadVehAgePercentage); },                        // 52
    [](Ctx& c) { return LoadingPart(c, c.r.LoadInsAgePercentage); },                        // 53
    [](Ctx& c) { return LoadingPart(c, c.r.LoadClmExpPercentage); },                        // 54
    [](Ctx& c) { return LoadingPart(c, c.r.LoadHiPerfPercentage); },                        // 55
    [](Ctx& c) { return LoadingPart(c, c.r.LoadOthPct); },                                  // 56
    [](Ctx& c) { return c.r.GSTRegNo; },                                                    // 57
    [](Ctx& c) { return c.r.TownCode; },                                                    // 58
    [](Ctx& c) { return c.r.Nationality; },                                                 // 59
    [](Ctx& c) { return c.r.VehicleNumber; },                                               // 60
    [](Ctx& c) { return c.r.DOB; },                                                         // 61
    [](Ctx& c) { return c.r.RiskLoc; },                                                     // 62
};

// The Ex tariff input over the entry record, one function per position as the index comments
// number them. Unlike the tariff table, it sends the loading and the tariff premium as stored,
// each followed by a flag that is "1" when the value is not kept. It sends the non-empty
// named-driver count, the stored stamp duty and the identity number. Its trailer flag tests the
// number untrimmed. It has no MethodList, so the extended covers go out as held, not completed
// from the catalogue.
const std::array<FieldFn, kTariffExInputFields> kTariffExInput = {
    Empty,                                                                                  // 0
    [](Ctx& c) { return c.r.InsuredType; },                                                 // 1
    [](Ctx& c) { return c.r.ClassCode; },                                                   // 2
    [](Ctx& c) { return c.r.MotorCoverCode; },                                              // 3
    [](Ctx& c) { return c.s.AgentCode; },                                                   // 4
    [](Ctx& c) { return c.start; },                                                         // 5
    [](Ctx& c) { return c.end; },                                                           // 6
    [](Ctx& c) { return c.NamedDriverCount(); },                                            // 7
    [](Ctx& c) { return Flag(!c.r.TrailerNumber.empty()); },                                // 8
    [](Ctx& c) { return PlainAmount(c.r.VehicleSumInsured); },                              // 9
    [](Ctx& c) { return PlainAmount(c.r.TrailerSumInsured); },                              // 10
    [](Ctx& c) { return c.YearMade(); },                                                    // 11
    [](Ctx& c) { return PlainAmount(c.r.Capacity); },                                       // 12
    [](Ctx& c) { return c.r.VehicleUOMCode; },                                              // 13
    [](Ctx& c) { return c.r.SeatingCapacity; },                                             // 14
    [](Ctx& c) { return c.r.LoadPercentage; },                                              // 15
    [](Ctx& c) { return Flag(!c.s.KeepLoading); },                                          // 16
    [](Ctx& c) { return c.r.NCDPercentage; },                                               // 17
    [](Ctx& c) { return PlainAmount(c.r.TariffPremium); },                                  // 18
    [](Ctx& c) { return Flag(!c.s.KeepTariffPremium); },                                    // 19
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtCode); },                           // 20
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtSumInsured); },                     // 21
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtPercentage); },                     // 22
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtPremium); },                        // 23
    [](Ctx& c) { return c.UserPremiums(); },                                                // 24
    Zero,                                                                                   // 25
    [](Ctx& c) { return c.r.ServiceTaxPercentage; },                                        // 26
    [](Ctx& c) { return c.r.StampDuty; },                                                   // 27
    [](Ctx& c) { return c.r.NoOfClaims; },                                                  // 28
    [](Ctx& c) { return c.Age(c.r.DOB); },                                                  // 29
    [](Ctx& c) { return c.YearsSince(c.r.LicenseDate); },                                   // 30
    [](Ctx&) { return BStr(u"R"); },                                                        // 31
    [](Ctx& c) { return c.r.Region; },                                                      // 32
    [](Ctx& c) { return c.r.OtherCharges; },                                                // 33
    Zero,                                                                                   // 34
    [](Ctx& c) { return Flag(c.r.ClassType == u"MOTORCYCLE"); },                            // 35
    [](Ctx& c) { return c.r.ClassUse; },                                                    // 36
    IdentityNumber,                                                                         // 37
    [](Ctx& c) { return c.r.DateOfIssue; },                                                 // 38
    [](Ctx& c) { return c.r.DocumentNumber; },                                              // 39
    [](Ctx& c) { return c.r.VehicleMakeCode; },                                             // 40
    [](Ctx& c) { return c.r.ModelCode; },                                                   // 41
    [](Ctx& c) { return c.r.Model; },                                                       // 42
    [](Ctx& c) { return c.r.GSTRegNo; },                                                    // 43
    [](Ctx& c) { return c.r.TownCode; },                                                    // 44
    [](Ctx& c) { return c.r.Nationality; },                                                 // 45
    [](Ctx& c) { return c.r.VehicleNumber; },                                               // 46
    [](Ctx& c) { return c.r.DOB; },                                                         // 47
    [](Ctx& c) { return c.r.RiskLoc; },                                                     // 48
};

// Over OriginalRecord; the agent and the document number are the screen's.
const std::array<FieldFn, kTariffOriginalInputFields> kTariffOriginalInput = {
    Empty,                                                                                  // 0
    [](Ctx& c) { return c.r.InsuredType; },                                                 // 1
    [](Ctx& c) { return c.r.ClassCode; },                                                   // 2
    [](Ctx& c) { return c.r.MotorCoverCode; },                                              // 3
    [](Ctx& c) { return c.s.AgentCode; },                                                   // 4
    [](Ctx& c) { return c.start; },                                                         // 5
    [](Ctx& c) { return c.end; },                                                           // 6
    [](Ctx& c) { return DateForm(c.r.RatingEffectiveDate); },                               // 7
    [](Ctx& c) { return c.NamedDriverCount(); },                                            // 8
    [](Ctx& c) { return Flag(!c.r.TrailerNumber.empty()); },                                // 9
    [](Ctx& c) { return PlainAmount(c.r.VehicleSumInsured); },                              // 10
    [](Ctx& c) { return PlainAmount(c.r.TrailerSumInsured); },                              // 11
    [](Ctx& c) { return c.YearMade(); },                                                    // 12
    [](Ctx& c) { return PlainAmount(c.r.Capacity); },                                       // 13
    [](Ctx& c) { return c.r.VehicleUOMCode; },                                              // 14
    [](Ctx& c) { return c.r.SeatingCapacity; },                                             // 15
    [](Ctx& c) { return c.r.LoadPercentage; },                                              // 16
    [](Ctx& c) { return PlainAmount(c.r.LoadAmount); },                                     // 17
    [](Ctx& c) { return PlainAmount(c.r.AllRiderPremium); },                                // 18
    [](Ctx& c) { return c.r.NCDPercentage; },                                               // 19
    [](Ctx& c) { return c.r.NCDAmount; },                                                   // 20
    [](Ctx& c) { return PlainAmount(c.r.AdminField46); },                                   // 21
    [](Ctx& c) { return PlainAmount(c.r.AdminField47); },                                   // 22
    [](Ctx& c) { return PlainAmount(c.r.TariffPremium); },                                  // 23
    [](Ctx& c) { return PlainAmount(c.r.BasicPremium); },                                   // 24
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtCode); },                           // 25
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtSumInsured); },                     // 26
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtPercentage); },                     // 27
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtPremium); },                        // 28
    [](Ctx& c) { return PlainAmount(c.r.TotalExtPrem); },                                   // 29
    [](Ctx& c) { return PlainAmount(c.r.TotalSumInsured); },                                // 30
    [](Ctx& c) { return PlainAmount(c.r.GrossPremium); },                                   // 31
    [](Ctx& c) { return PlainAmount(c.r.AdminField59); },                                   // 32
    [](Ctx&) { return BStr(u"0.00"); },                                                     // 33
    [](Ctx& c) { return c.r.AdminField70; },                                                // 34
    [](Ctx& c) { return PlainAmount(c.r.AdminField71); },                                   // 35
    [](Ctx& c) { return c.r.ServiceTaxPercentage; },                                        // 36
    [](Ctx& c) { return c.r.ServiceTaxAmount; },                                            // 37
    [](Ctx& c) { return c.r.TransferFee; },                                                 // 38
    [](Ctx& c) { return c.r.StampDuty; },                                                   // 39
    [](Ctx& c) { return PlainAmount(c.r.TotalPremium); },                                   // 40
    [](Ctx& c) { return PlainAmount(c.r.ExcessAmount1); },                                  // 41
    [](Ctx& c) { return c.r.Region; },                                                      // 42
    Zero,                                                                                   // 43
    [](Ctx& c) { return c.r.ClassUse; },                                                    // 44
    [](Ctx& c) { return PlainAmount(c.r.ExtraLoadingAmount); },                             // 45
    [](Ctx& c) { return c.r.TransactionType; },                                             // 46
    [](Ctx& c) { return c.r.DateOfIssue; },                                                 // 47
    Empty,                                                                                  // 48
    [](Ctx& c) { return c.Age(c.r.DOB); },                                                  // 49
    [](Ctx& c) { return c.r.Gender; },                                                      // 50
    [](Ctx& c) { return c.r.NoOfClaims; },                                                  // 51
    [](Ctx& c) { return c.YearsSince(c.r.LicenseDate); },                                   // 52
    [](Ctx& c) { return c.r.NRIC; },                                                        // 53
    [](Ctx& c) { return c.FirstDriverAge(); },                                              // 54
    [](Ctx& c) { return c.FirstDriverYears(); },                                            // 55
    [](Ctx& c) { return c.VehicleAge(); },                                                  // 56
    [](Ctx& c) { return c.s.Record.DocumentNumber; },                                       // 57
    [](Ctx& c) { return c.r.VehicleMakeCode; },                                             // 58
    [](Ctx& c) { return c.r.ModelCode; },                                                   // 59
    [](Ctx& c) { return c.r.Model; },                                                       // 60
    [](Ctx& c) { return c.r.GSTRegNo; },                                                    // 61
    [](Ctx& c) { return c.r.TownCode; },                                                    // 62
    [](Ctx& c) { return c.r.Nationality; },                                                 // 63
    [](Ctx& c) { return c.r.VehicleNumber; },                                               // 64
    [](Ctx& c) { return c.r.DOB; },                                                         // 65
    [](Ctx& c) { return c.r.RiskLoc; },                                                     // 66
};

// The rated input over the entry record. The vehicle and trailer sums insured, the capacity and
// the basic premium go through RequiredAmount rather than PlainAmount. The basic premium is
// followed by a flag that is "1" when it is not kept. The stamp duty follows KeepStampDuty. Like
// the Ex table, it completes no extended covers.
const std::array<FieldFn, kRatedInputFields> kRatedInput = {
    Empty,                                                                                  // 0
    [](Ctx& c) { return c.r.InsuredType; },                                                 // 1
    [](Ctx& c) { return c.r.State; },                                                       // 2
    [](Ctx& c) { return c.r.Gender; },                                                      // 3
    [](Ctx& c) { return c.r.ClassCode; },                                                   // 4
    [](Ctx& c) { return c.r.MotorCoverCode; },                                              // 5
    [](Ctx& c) { return c.start; },                                                         // 6
    [](Ctx& c) { return c.end; },                                                           // 7
    [](Ctx& c) { return c.NamedDriverCount(); },                                            // 8
    [](Ctx& c) { return Flag(!c.r.TrailerNumber.empty()); },                                // 9
    [](Ctx& c) { return c.r.PIAMClassCode; },                                               // 10
    [](Ctx& c) { return c.r.PIAMUseCode; },                                                 // 11
    [](Ctx& c) { return RequiredAmount(c.r.VehicleSumInsured); },                           // 12
    [](Ctx& c) { return RequiredAmount(c.r.TrailerSumInsured); },                           // 13
    [](Ctx& c) { return c.r.VehicleMakeCode; },                                             // 14
    [](Ctx& c) { return c.YearMade(); },                                                    // 15
    [](Ctx& c) { return RequiredAmount(c.r.Capacity); },                                    // 16
    [](Ctx& c) { return c.r.VehicleUOMCode; },                                              // 17
    [](Ctx& c) { return c.r.SeatingCapacity; },                                             // 18
    [](Ctx& c) { return c.r.NCDYear; },                                                     // 19
    [](Ctx& c) { return RequiredAmount(c.r.BasicPremium); },                                // 20
    [](Ctx& c) { return Flag(!c.s.KeepBasicPremium); },                                     // 21
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtCode); },                           // 22
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtSumInsured); },                     // 23
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtPercentage); },                     // 24
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtPremium); },                        // 25
    [](Ctx& c) { return c.UserPremiums(); },                                                // 26
    Zero,                                                                                   // 27
    [](Ctx& c) { return c.r.ServiceTaxPercentage; },                                        // 28
    StampDutyKept,                                                                          // 29
    [](Ctx& c) { return c.r.ModelCode; },                                                   // 30
    [](Ctx& c) { return c.r.Region; },                                                      // 31
    [](Ctx& c) { return c.r.TransactionType; },                                             // 32
    [](Ctx& c) { return c.r.DateOfIssue; },                                                 // 33
    Empty,                                                                                  // 34
    [](Ctx& c) { return PlainAmount(c.r.TotalSumInsured); },                                // 35
    [](Ctx& c) { return c.Age(c.r.DOB); },                                                  // 36
    [](Ctx& c) { return c.r.NCDPercentage; },                                               // 37
    [](Ctx& c) { return c.r.NoOfClaims; },                                                  // 38
    [](Ctx& c) { return c.YearsSince(c.r.LicenseDate); },                                   // 39
    [](Ctx& c) { return c.r.NRIC; },                                                        // 40
    [](Ctx& c) { return c.FirstDriverAge(); },                                              // 41
    [](Ctx& c) { return c.FirstDriverYears(); },                                            // 42
    [](Ctx& c) { return c.VehicleAge(); },                                                  // 43
};

// The rated input over OriginalRecord. It sends the same fields as the rated table up to the NCD
// year, with amounts through PlainAmount, then the record's stored rates, premiums, taxes and
// totals, and the rating effective date near the end. No Keep flag is read, so the original
// record's values are sent whatever is set on screen.
const std::array<FieldFn, kRatedOriginalInputFields> kRatedOriginalInput = {
    Empty,                                                                                  // 0
    [](Ctx& c) { return c.r.InsuredType; },                                                 // 1
    [](Ctx& c) { return c.r.State; },                                                       // 2
    [](Ctx& c) { return c.r.Gender; },                                                      // 3
    [](Ctx& c) { return c.r.ClassCode; },                                                   // 4
    [](Ctx& c) { return c.r.MotorCoverCode; },                                              // 5
    [](Ctx& c) { return c.start; },                                                         // 6
    [](Ctx& c) { return c.end; },                                                           // 7
    [](Ctx& c) { return c.NamedDriverCount(); },                                            // 8
    [](Ctx& c) { return Flag(!c.r.TrailerNumber.empty()); },                                // 9
    [](Ctx& c) { return c.r.PIAMClassCode; },                                               // 10
    [](Ctx& c) { return c.r.PIAMUseCode; },                                                 // 11
    [](Ctx& c) { return PlainAmount(c.r.VehicleSumInsured); },                              // 12
    [](Ctx& c) { return PlainAmount(c.r.TrailerSumInsured); },                              // 13
    [](Ctx& c) { return c.r.VehicleMakeCode; },                                             // 14
    [](Ctx& c) { return c.YearMade(); },                                                    // 15
    [](Ctx& c) { return PlainAmount(c.r.Capacity); },                                       // 16
    [](Ctx& c) { return c.r.VehicleUOMCode; },                                              // 17
    [](Ctx& c) { return c.r.SeatingCapacity; },                                             // 18
    [](Ctx& c) { return c.r.NCDYear; },                                                     // 19
    [](Ctx& c) { return PlainAmount(c.r.AdminField46); },                                   // 20
    [](Ctx& c) { return PlainAmount(c.r.AdminField47); },                                   // 21
    [](Ctx& c) { return PlainAmount(c.r.TariffPremium); },                                  // 22
    [](Ctx& c) { return c.r.RMTUseRate; },                                                  // 23
    [](Ctx& c) { return c.r.RMTStateRate; },                                                // 24
    [](Ctx& c) { return c.r.RMTDriverRate; },                                               // 25
    [](Ctx& c) { return c.r.RMTGenderRate; },                                               // 26
    [](Ctx& c) { return c.r.RMTNCDYearRate; },                                              // 27
    [](Ctx& c) { return c.r.RMTVehicleMakeRate; },                                          // 28
    [](Ctx& c) { return c.r.RMTCapacityRate; },                                             // 29
    [](Ctx& c) { return c.r.RMTVehicleAgeRate; },                                           // 30
    [](Ctx& c) { return c.r.RMTSumInsuredRate; },                                           // 31
    [](Ctx& c) { return c.r.RMTRate; },                                                     // 32
    [](Ctx& c) { return PlainAmount(c.r.BasicPremium); },                                   // 33
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtCode); },                           // 34
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtSumInsured); },                     // 35
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtPercentage); },                     // 36
    [](Ctx& c) { return JoinItems(c.r.ExtendedCovers.ExtPremium); },                        // 37
    [](Ctx& c) { return PlainAmount(c.r.TotalExtPrem); },                                   // 38
    [](Ctx& c) { return PlainAmount(c.r.TotalSumInsured); },                                // 39
    [](Ctx& c) { return PlainAmount(c.r.GrossPremium); },                                   // 40
    [](Ctx& c) { return c.r.AdminField70; },                                                // 41
    [](Ctx& c) { return PlainAmount(c.r.AdminField71); },                                   // 42
    [](Ctx& c) { return c.r.ServiceTaxPercentage; },                                        // 43
    [](Ctx& c) { return PlainAmount(c.r.ServiceTaxAmount); },                               // 44
    [](Ctx& c) { return PlainAmount(c.r.TransferFee); },                                    // 45
    [](Ctx& c) { return PlainAmount(c.r.StampDuty); },                                      // 46
    [](Ctx& c) { return PlainAmount(c.r.TotalPremium); },                                   // 47
    [](Ctx& c) { return PlainAmount(c.r.ExcessAmount1); },                                  // 48
    [](Ctx& c) { return DateForm(c.r.RatingEffectiveDate); },                               // 49
    [](Ctx& c) { return c.r.ModelCode; },                                                   // 50
};
// clang-format on

}  // namespace

// Builds over the entry record. MethodList may rewrite State.Record's extended covers during the
// build, so a call changes the state as well as returning the text.
BStr BuildTariffInput(AmendmentComponent& cx) {
  Ctx c(cx, false);
  return Join(c, kTariffInput);
}

// Builds over the entry record; this table writes nothing back.
BStr BuildTariffExInput(AmendmentComponent& cx) {
  Ctx c(cx, false);
  return Join(c, kTariffExInput);
}

// Before the build, a non-transfer original record's TransferFee is overwritten in OriginalRecord
// with zero formatted to two decimals. Field 38 then sends zero, and the state keeps that value
// afterwards. A record of type "T" keeps its fee.
BStr BuildTariffOriginalInput(AmendmentComponent& cx) {
  CoverNoteAmendmentRecord& original = cx.State.OriginalRecord;
  if (original.TransactionType != u"T") original.TransferFee = vb::FormatNumber(Variant(0.0), 2);
  Ctx c(cx, true);
  return Join(c, kTariffOriginalInput);
}

// Rated input over the entry record; nothing is written back.
BStr BuildRatedInput(AmendmentComponent& cx) {
  Ctx c(cx, false);
  return Join(c, kRatedInput);
}

// Over OriginalRecord, so the period's open-cover test ignores case.
BStr BuildRatedOriginalInput(AmendmentComponent& cx) {
  Ctx c(cx, true);
  return Join(c, kRatedOriginalInput);
}

}  // namespace pelmar::amendment::premium
