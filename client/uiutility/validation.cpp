/*
 * Implements the validation rules for single entry fields and exposes them through a static
 * dispatch table. Date rules compare whole day numbers: DayNumber rounds an automation date,
 * TodayDayNumber builds a comparable count from the local calendar date, and AddToDate steps
 * calendar dates for the period limit. Most rules leave the message untouched when the value
 * passes, so the dispatch wrappers start from an empty message, or from the caller's text for the
 * issue and cover dates. Only GetScopeOfCover keeps state: a database holder opened on its first
 * call and kept for the object's life.
 */
#include "client/uiutility/validation.h"

#include <cmath>

#include "client/text/delimited.h"
#include "client/uiutility/argument_text.h"
#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"
#include "platform/automation/vb.h"

namespace pelmar::uiutility {
namespace text = validation_text;
namespace {

struct LocalToday {
  int year, month, day;
};

// Reads the clock on every call and keeps only the local year, month and day.
LocalToday Today() {
  DateParts p = SplitOleDate(OleDatePart(CurrentClock().Now()));
  return {p.year, p.month, p.day};
}

DateParts CalendarDate(double date) { return SplitOleDate(OleDatePart(date)); }

// Every year divisible by 4 counts as a leap year, with no century exception. Month must be 1 to
// 12, because it indexes the table directly.
int DaysInMonthByFours(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year % 4 == 0) return 29;
  return kDays[month - 1];
}

// Rounds toward negative infinity. FloorDiv(-1, 4): -1/4 is 0, the remainder is nonzero and the
// signs differ, so 0 - 1 = -1. FloorDiv(7, 4) stays 1.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The two rows come back in code order, so when both exist the first row read is the one for
// '1001'. GetScopeOfCover depends on that order.
constexpr std::u16string_view kScopeOfCoverSql =
    u"SELECT Value FROM SystemParameter WHERE SystemParameterCode = '1001' OR SystemParameterCode = '1006' "
    u"ORDER BY SystemParameterCode";

}  // namespace

Validation::Validation() = default;
Validation::~Validation() = default;

bool Validation::Supports(const Guid& iid) const { return iid == IID_IValidation || AutomationObject::Supports(iid); }

// Rounds half to even, so the time of day can move the day: 45352.25 gives 45352, 45352.75 gives
// 45353, 45352.5 stays 45352, and 45353.5 becomes 45354.
std::int64_t Validation::DayNumber(double date) {
  double rounded = vb::RoundHalfEven(date);
  return static_cast<std::int64_t>(rounded);
}

// Builds the count from the calendar date alone. For 1 March 2024: y = 124, d = 60 (31 + 29), and
// FloorDiv(123, 4) = 30, so 365*124 + 30 + 60 + 2 = 45352. FloorDiv makes y = 0 give -1 where
// plain division would give 0.
std::int64_t Validation::TodayDayNumber() {
  LocalToday t = Today();
  const long long y = t.year - 1900;
  const long long d = DaysFromCivil(t.year, t.month, t.day) - DaysFromCivil(t.year, 1, 1);
  return 365 * y + FloorDiv(y - 1, 4) + d + 2;
}

// Moves by whole months through a single month count, then spills any day past the month's end,
// then adds the days through the day count. This way the day step always starts from a valid date.
void Validation::AddToDate(int& year, int& month, int& day, int addYears, int addMonths, int addDays) {
  long long months = static_cast<long long>(year) * 12 + (month - 1) + addYears * 12LL + addMonths;
  year = static_cast<int>(FloorDiv(months, 12));
  month = static_cast<int>(months - year * 12LL) + 1;
  const int length = DaysInMonthByFours(year, month);
  // Example: 29 February 2024 plus 2 years gives February 2026, which has 28 days. Day 29 spills
  // to 1 March, and an addDays of -1 then lands on 28 February 2026. Only one spill into the next
  // month is made.
  if (day > length) {
    day -= length;
    if (++month > 12) month = 1, ++year;
  }
  if (addDays != 0) CivilFromDays(DaysFromCivil(year, month, day) + addDays, year, month, day);
}

// Age is the year difference, less one until this year's birthday. Born 10 May 2006: on 9 May 2024
// years is 18 but the month/day test fails, so the message is set; on 10 May 2024 the rule passes.
HRESULT Validation::CheckDOB(double DateOfBirth, BStr& ReturnValue) {
  LocalToday t = Today();
  DateParts birth = CalendarDate(DateOfBirth);
  const int years = t.year - birth.year;
  const bool adult = years > 18 || (years == 18 && (t.month > birth.month || (t.month == birth.month && t.day >= birth.day)));
  if (!adult) ReturnValue = BStr(text::kAge);
  return S_OK;
}

HRESULT Validation::CheckLicenseDate(double LicenseDate, BStr& ReturnValue) {
  if (DayNumber(LicenseDate) > TodayDayNumber()) ReturnValue = BStr(text::kLicenseDate);
  return S_OK;
}

// An expiry before the effective day is reported first and returns at once. Otherwise the limit is
// two years after the effective date less one day: 15 March 2024 allows expiry up to 14 March
// 2026. An expiry on the effective day passes.
HRESULT Validation::CheckInsuredPeriod(double EffectiveDate, double ExpiryDate, BStr& ReturnValue) {
  const std::int64_t e = DayNumber(EffectiveDate);
  const std::int64_t x = DayNumber(ExpiryDate);
  if (x < e) {
    ReturnValue = BStr(text::kExpiryBeforeEffective);
    return S_OK;
  }
  DateParts start = CalendarDate(EffectiveDate);
  int year = start.year, month = start.month, day = start.day;
  AddToDate(year, month, day, 2, 0, -1);
  if (x > DaysFromCivil(year, month, day)) ReturnValue = BStr(text::kPeriodTooLong);
  return S_OK;
}

// Only the past is limited. With today at 45352, an effective day of 45349 (3 days back) passes
// and 45348 fails; any future date passes.
HRESULT Validation::CheckEffectiveDate(double EffectiveDate, BStr& ReturnValue) {
  if (TodayDayNumber() - DayNumber(EffectiveDate) > 3) ReturnValue = BStr(text::kEffective3Days);
  return S_OK;
}

HRESULT Validation::CheckOpenCoverEffectiveDate(double EffectiveDate, BStr& ReturnValue) {
  if (TodayDayNumber() - DayNumber(EffectiveDate) > 14) ReturnValue = BStr(text::kEffective14Days);
  return S_OK;
}

// Each row is split on RecordSeparator, and each row's codes on ListSeparator. The first matching
// code decides the answer. A failure raised as ComError while reading comes back as its own
// failure code, or as E_FAIL if its code is not a failure.
HRESULT Validation::GetScopeOfCover(const BStr& Code, MotorUIValidCoverConstants& ReturnValue) {
  try {
    // Created on the first lookup only, then reused by every later call on this object.
    if (!holder_) holder_ = std::make_unique<client::DBConnections>(client::RecordErrorRoute::EventLogAndContinue);
    BStr lists;
    {
      client::CDBRecord record(holder_.get(), client::kEditionDataSource, kScopeOfCoverSql);
      lists = record.GetString();
    }
    const std::int32_t rows = client::CountFields(lists, client::RecordSeparator);
    for (std::int32_t r = 0; r < rows; ++r) {
      BStr row = client::GetField(lists, client::RecordSeparator, r);
      const std::int32_t items = client::CountFields(row, client::ListSeparator);
      for (std::int32_t i = 0; i < items; ++i) {
        if (client::GetField(row, client::ListSeparator, i) == UpToNul(Code)) {
          ReturnValue = r == 0 ? muvThirdParty : muvComprehensive;
          return S_OK;
        }
      }
    }
    ReturnValue = muvThirdParty;
    return S_OK;
  } catch (const ComError& error) {
    // The record class has logged the failure; the caller learns that no answer could be read.
    return Failed(error.Error()) ? error.Error() : E_FAIL;
  }
}

// The class code argument is ignored. Comprehensive needs a sum above zero, third party needs
// exactly zero, and any other scope value gets no check.
HRESULT Validation::CheckSumInsured(Currency SumInsured, MotorUIValidCoverConstants ScopeOfCover, const BStr&,
                                    BStr& ReturnValue) {
  if (ScopeOfCover == muvComprehensive && !(SumInsured > Currency{})) ReturnValue = BStr(text::kSumInsuredPositive);
  if (ScopeOfCover == muvThirdParty && SumInsured != Currency{}) ReturnValue = BStr(text::kSumInsuredThirdParty);
  return S_OK;
}

// Testing !(x > 0) rejects zero as well as negative amounts; CheckExtSumInsured uses the same
// test.
HRESULT Validation::CheckCapacity(Currency Capacity, BStr& ReturnValue) {
  if (!(Capacity > Currency{})) ReturnValue = BStr(text::kCapacity);
  return S_OK;
}

HRESULT Validation::CheckSeatCapacity(std::int16_t SeatCapacity, BStr& ReturnValue) {
  if (SeatCapacity <= 0) ReturnValue = BStr(text::kSeatCapacity);
  return S_OK;
}

// Compares against the current local year only. YearMade is read but never changed, even though it
// is passed by reference.
HRESULT Validation::CheckYearMade(std::int32_t& YearMade, BStr& ReturnValue) {
  if (YearMade > Today().year) ReturnValue = BStr(text::kYearMade);
  return S_OK;
}

HRESULT Validation::CheckAccidentDate(double AccidentDate, BStr& ReturnValue) {
  if (DayNumber(AccidentDate) > TodayDayNumber()) ReturnValue = BStr(text::kAccidentDate);
  return S_OK;
}

HRESULT Validation::CheckExtSumInsured(Currency ExSumInsured, BStr& ReturnValue) {
  if (!(ExSumInsured > Currency{})) ReturnValue = BStr(text::kExtSumInsured);
  return S_OK;
}

HRESULT Validation::CheckPremium(Currency Premium, Currency MinPremium, BStr& ReturnValue) {
  // The message ends with the minimum as vb::CurrencyText writes it. A premium equal to the
  // minimum passes.
  if (Premium < MinPremium) ReturnValue = BStr(text::kPremiumBelowMinimum) + vb::CurrencyText(MinPremium);
  return S_OK;
}

HRESULT Validation::CheckPercentage(float Percentage, BStr& ReturnValue) {
  // The float is widened before comparing, so an entered 999.99 arrives as about 999.98999 and
  // passes. A NaN fails both comparisons and sets no message.
  const double value = Percentage;
  if (value < 0.0) ReturnValue = BStr(text::kPercentageNegative);
  else if (value > 999.99) ReturnValue = BStr(text::kPercentageTooLarge);
  return S_OK;
}

// ReturnValue starts false and becomes true only when no branch set a message. A future issue date
// is tested before the grace limits, so it is reported as later than today whatever the cover
// type.
HRESULT Validation::CheckIssueDate(double IssueDate, CoverTypeEnum& CoverType, BStr& ReturnMsg,
                                   VariantBool& ReturnValue) {
  const std::int64_t d = DayNumber(IssueDate);
  const std::int64_t t = TodayDayNumber();
  ReturnValue = kVariantFalse;
  if (d > t) {
    ReturnMsg = BStr(text::kIssueLater);
  } else if (CoverType == atCoverNormal && t - d > 3) {
    ReturnMsg = BStr(text::kIssue3Days);
  } else if (CoverType == atCoverOpen && t - d > 14) {
    ReturnMsg = BStr(text::kIssue14Days);
  } else {
    ReturnValue = kVariantTrue;
  }
  return S_OK;
}

// An effective day equal to the issue day is valid. When the dates are valid, ReturnMsg keeps
// whatever the caller put in it.
HRESULT Validation::CheckCoverDate(double IssueDate, double EffectiveDate, BStr& ReturnMsg, VariantBool& ReturnValue) {
  if (DayNumber(EffectiveDate) < DayNumber(IssueDate)) {
    ReturnMsg = BStr(text::kEffectiveBeforeIssue);
    ReturnValue = kVariantFalse;
  } else {
    ReturnValue = kVariantTrue;
  }
  return S_OK;
}

// Builds the table once, on the first call, and returns the same static table afterwards. Each
// wrapper checks the argument count, converts the arguments and calls the rule. Its result is the
// rule's message, or the boolean for the issue and cover dates. The rules' HRESULTs are ignored,
// except for GetScopeOfCover, whose failure is raised through ThrowHr.
const MemberTable* Validation::Members() const {
  using V = Validation;
  // Wraps any rule that takes one date and a message, binding it through a member pointer captured
  // by value; amountRule does the same for one currency amount.
  auto dateRule = [](std::u16string name, std::int32_t dispid, HRESULT (V::*rule)(double, BStr&)) {
    return MemberTable::Method<V>(std::move(name), dispid, [rule](V& self, Arguments& a) {
      RequireArguments(a, 1);
      BStr message;
      (self.*rule)(a[0].ToDate(), message);
      return Variant(message);
    });
  };
  auto amountRule = [](std::u16string name, std::int32_t dispid, HRESULT (V::*rule)(Currency, BStr&)) {
    return MemberTable::Method<V>(std::move(name), dispid, [rule](V& self, Arguments& a) {
      RequireArguments(a, 1);
      BStr message;
      (self.*rule)(a[0].ToCurrency(), message);
      return Variant(message);
    });
  };
  static const MemberTable table{
      dateRule(u"CheckDOB", kFirstDispId + 0, &V::CheckDOB),
      dateRule(u"CheckLicenseDate", kFirstDispId + 1, &V::CheckLicenseDate),
      MemberTable::Method<V>(u"CheckInsuredPeriod", kFirstDispId + 2,
                             [](V& self, Arguments& a) {
                               RequireArguments(a, 2);
                               BStr message;
                               self.CheckInsuredPeriod(a[0].ToDate(), a[1].ToDate(), message);
                               return Variant(message);
                             }),
      dateRule(u"CheckEffectiveDate", kFirstDispId + 3, &V::CheckEffectiveDate),
      dateRule(u"CheckOpenCoverEffectiveDate", kFirstDispId + 4, &V::CheckOpenCoverEffectiveDate),
      MemberTable::Method<V>(u"GetScopeOfCover", kFirstDispId + 5,
                             [](V& self, Arguments& a) {
                               RequireArguments(a, 1);
                               MotorUIValidCoverConstants scope = muvThirdParty;
                               HRESULT hr = self.GetScopeOfCover(ArgumentText(a[0]), scope);
                               if (Failed(hr)) ThrowHr(hr);
                               return Variant(static_cast<std::int32_t>(scope));
                             }),
      MemberTable::Method<V>(u"CheckSumInsured", kFirstDispId + 6,
                             [](V& self, Arguments& a) {
                               RequireArguments(a, 3);
                               BStr message;
                               self.CheckSumInsured(a[0].ToCurrency(),
                                                    static_cast<MotorUIValidCoverConstants>(a[1].ToLong()),
                                                    ArgumentText(a[2]), message);
                               return Variant(message);
                             }),
      amountRule(u"CheckCapacity", kFirstDispId + 7, &V::CheckCapacity),
      MemberTable::Method<V>(u"CheckSeatCapacity", kFirstDispId + 8,
                             [](V& self, Arguments& a) {
                               RequireArguments(a, 1);
                               BStr message;
                               self.CheckSeatCapacity(a[0].ToInt(), message);
                               return Variant(message);
                             }),
      MemberTable::Method<V>(u"CheckYearMade", kFirstDispId + 9,
                             [](V& self, Arguments& a) {
                               RequireArguments(a, 1);
                               BStr message;
                               std::int32_t year = a[0].ToLong();
                               self.CheckYearMade(year, message);
                               return Variant(message);
                             }),
      dateRule(u"CheckAccidentDate", kFirstDispId + 10, &V::CheckAccidentDate),
      amountRule(u"CheckExtSumInsured", kFirstDispId + 11, &V::CheckExtSumInsured),
      MemberTable::Method<V>(u"CheckPremium", kFirstDispId + 12,
                             [](V& self, Arguments& a) {
                               RequireArguments(a, 2);
                               BStr message;
                               self.CheckPremium(a[0].ToCurrency(), a[1].ToCurrency(), message);
                               return Variant(message);
                             }),
      MemberTable::Method<V>(u"CheckPercentage", kFirstDispId + 13,
                             [](V& self, Arguments& a) {
                               RequireArguments(a, 1);
                               BStr message;
                               self.CheckPercentage(static_cast<float>(a[0].ToDouble()), message);
                               return Variant(message);
                             }),
      MemberTable::Method<V>(u"CheckIssueDate", kFirstDispId + 14,
                             [](V& self, Arguments& a) {
                               RequireArguments(a, 3);
                               CoverTypeEnum cover = static_cast<CoverTypeEnum>(a[1].ToLong());
                               // The third argument works in and out: its current text is passed
                               // in, kept when the date passes, and written back into the
                               // argument. CheckCoverDate handles its third argument the same way.
                               BStr message = ArgumentText(a[2]);
                               VariantBool valid = kVariantFalse;
                               self.CheckIssueDate(a[0].ToDate(), cover, message, valid);
                               a[2] = Variant(message);
                               return Variant(valid != 0);
                             }),
      MemberTable::Method<V>(u"CheckCoverDate", kFirstDispId + 15,
                             [](V& self, Arguments& a) {
                               RequireArguments(a, 3);
                               BStr message = ArgumentText(a[2]);
                               VariantBool valid = kVariantFalse;
                               self.CheckCoverDate(a[0].ToDate(), a[1].ToDate(), message, valid);
                               a[2] = Variant(message);
                               return Variant(valid != 0);
                             }),
  };
  return &table;
}

}  // namespace pelmar::uiutility
