#pragma once
// Validation: the business rules for single entry fields of a motor cover note. Each rule takes
// the parsed value and answers with the message to show (empty when the value is valid) or, for
// the issue and cover dates, with a boolean and a message. Only the scope-of-cover rule reads the
// local database.
#include <cstdint>
#include <memory>

#include "client/records/dbrecord.h"
#include "client/uiutility/uiutility_ids.h"
#include "platform/automation/com.h"
#include "platform/automation/currency.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"

namespace pelmar::uiutility {

class IValidation {
 public:
  virtual ~IValidation() = default;
  virtual HRESULT CheckDOB(double DateOfBirth, BStr& ReturnValue) = 0;
  virtual HRESULT CheckLicenseDate(double LicenseDate, BStr& ReturnValue) = 0;
  virtual HRESULT CheckInsuredPeriod(double EffectiveDate, double ExpiryDate, BStr& ReturnValue) = 0;
  virtual HRESULT CheckEffectiveDate(double EffectiveDate, BStr& ReturnValue) = 0;
  virtual HRESULT CheckOpenCoverEffectiveDate(double EffectiveDate, BStr& ReturnValue) = 0;
  virtual HRESULT GetScopeOfCover(const BStr& Code, MotorUIValidCoverConstants& ReturnValue) = 0;
  virtual HRESULT CheckSumInsured(Currency SumInsured, MotorUIValidCoverConstants ScopeOfCover, const BStr& ClassCode,
                                  BStr& ReturnValue) = 0;
  virtual HRESULT CheckCapacity(Currency Capacity, BStr& ReturnValue) = 0;
  virtual HRESULT CheckSeatCapacity(std::int16_t SeatCapacity, BStr& ReturnValue) = 0;
  virtual HRESULT CheckYearMade(std::int32_t& YearMade, BStr& ReturnValue) = 0;
  virtual HRESULT CheckAccidentDate(double AccidentDate, BStr& ReturnValue) = 0;
  virtual HRESULT CheckExtSumInsured(Currency ExSumInsured, BStr& ReturnValue) = 0;
  virtual HRESULT CheckPremium(Currency Premium, Currency MinPremium, BStr& ReturnValue) = 0;
  virtual HRESULT CheckPercentage(float Percentage, BStr& ReturnValue) = 0;
  virtual HRESULT CheckIssueDate(double IssueDate, CoverTypeEnum& CoverType, BStr& ReturnMsg,
                                 VariantBool& ReturnValue) = 0;
  virtual HRESULT CheckCoverDate(double IssueDate, double EffectiveDate, BStr& ReturnMsg, VariantBool& ReturnValue) = 0;
};

namespace validation_text {
inline constexpr std::u16string_view kAge = u"Age MUST be 18 or above.";
inline constexpr std::u16string_view kLicenseDate = u"License date MUST NOT be later than today's date.";
inline constexpr std::u16string_view kExpiryBeforeEffective = u"Expiry date MUST NOT be earlier than Effective Date.";
inline constexpr std::u16string_view kPeriodTooLong = u"Period of Cover MUST NOT be more than 2 years.";
inline constexpr std::u16string_view kEffective3Days = u"Effective date MUST NOT exceed 3 days grace period.";
inline constexpr std::u16string_view kEffective14Days = u"Effective date MUST NOT exceed 14 days grace period.";
inline constexpr std::u16string_view kSumInsuredPositive = u"Sum Insured MUST be greater than 0.";
inline constexpr std::u16string_view kSumInsuredThirdParty = u"Sum Insured MUST be 0 for Third Party cover.";
inline constexpr std::u16string_view kCapacity = u"Capacity MUST be greater than 0.";
inline constexpr std::u16string_view kSeatCapacity = u"Seating Capacity MUST be greater than 0.";
inline constexpr std::u16string_view kYearMade = u"Year Made MUST NOT be later than current year.";
inline constexpr std::u16string_view kAccidentDate = u"Accident Date MUST NOT be later than today's date.";
inline constexpr std::u16string_view kExtSumInsured = u"Extended Sum Insured MUST be greater than 0.";
inline constexpr std::u16string_view kPremiumBelowMinimum = u"Pemium MUST NOT be less than the Minimum: ";
inline constexpr std::u16string_view kPercentageNegative = u"Percentage MUST NOT be less than 0.";
inline constexpr std::u16string_view kPercentageTooLarge = u"Percentage MUST be less than 1000.";
inline constexpr std::u16string_view kIssueLater = u"Issue date MUST NOT be later than today's date.";
inline constexpr std::u16string_view kIssue3Days = u"Issue date MUST NOT exceed 3 days grace period.";
inline constexpr std::u16string_view kIssue14Days = u"Issue date MUST NOT exceed 14 days grace period.";
inline constexpr std::u16string_view kEffectiveBeforeIssue = u"Effective date MUST NOT be earlier than Issue date.";
}  // namespace validation_text

class Validation : public AutomationObject, public IValidation {
 public:
  Validation();
  ~Validation() override;

  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  // The registration of the class (creation by class identifier or programmatic identifier).
  static ClassInfo Class();

  HRESULT CheckDOB(double DateOfBirth, BStr& ReturnValue) override;
  HRESULT CheckLicenseDate(double LicenseDate, BStr& ReturnValue) override;
  HRESULT CheckInsuredPeriod(double EffectiveDate, double ExpiryDate, BStr& ReturnValue) override;
  HRESULT CheckEffectiveDate(double EffectiveDate, BStr& ReturnValue) override;
  HRESULT CheckOpenCoverEffectiveDate(double EffectiveDate, BStr& ReturnValue) override;
  HRESULT GetScopeOfCover(const BStr& Code, MotorUIValidCoverConstants& ReturnValue) override;
  HRESULT CheckSumInsured(Currency SumInsured, MotorUIValidCoverConstants ScopeOfCover, const BStr& ClassCode,
                          BStr& ReturnValue) override;
  HRESULT CheckCapacity(Currency Capacity, BStr& ReturnValue) override;
  HRESULT CheckSeatCapacity(std::int16_t SeatCapacity, BStr& ReturnValue) override;
  HRESULT CheckYearMade(std::int32_t& YearMade, BStr& ReturnValue) override;
  HRESULT CheckAccidentDate(double AccidentDate, BStr& ReturnValue) override;
  HRESULT CheckExtSumInsured(Currency ExSumInsured, BStr& ReturnValue) override;
  HRESULT CheckPremium(Currency Premium, Currency MinPremium, BStr& ReturnValue) override;
  HRESULT CheckPercentage(float Percentage, BStr& ReturnValue) override;
  HRESULT CheckIssueDate(double IssueDate, CoverTypeEnum& CoverType, BStr& ReturnMsg,
                         VariantBool& ReturnValue) override;
  HRESULT CheckCoverDate(double IssueDate, double EffectiveDate, BStr& ReturnMsg, VariantBool& ReturnValue) override;

  // The whole day number of a date, as the automation conversion to a 32-bit integer gives it.
  static std::int64_t DayNumber(double date);
  // Today's day number from the current local date.
  static std::int64_t TodayDayNumber();
  // Adds years, months and days to a calendar date; a day past the end of its month runs into
  // the next month (29 February of a year not divisible by 4 is 1 March).
  static void AddToDate(int& year, int& month, int& day, int addYears, int addMonths, int addDays);

 private:
  // Opened by the first scope-of-cover lookup, closed with the object.
  std::unique_ptr<client::DBConnections> holder_;
};

}  // namespace pelmar::uiutility
