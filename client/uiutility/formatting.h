#pragma once
// Formatting: checks and normalises what a user typed into an entry field (percentages, amounts,
// numeric codes, years, dates, cover-note and cover-note-book numbers). Holds no state between
// calls; every method answers S_OK and puts the outcome into its status.
#include <cstdint>
#include <string>

#include "client/uiutility/uiutility_ids.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"

namespace pelmar::uiutility {

class IFormatting {
 public:
  virtual ~IFormatting() = default;
  virtual HRESULT CheckIsPercentage(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle,
                                    VariantBool& Status) = 0;
  virtual HRESULT CheckIsCurrency(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle, VariantBool& Status) = 0;
  virtual HRESULT CheckIsNumericCode(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle,
                                     VariantBool& Status) = 0;
  virtual HRESULT CheckIsYear(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle, VariantBool& Status) = 0;
  virtual HRESULT FormatYear(const BStr& YearToFormat, std::int32_t& ReturnValue) = 0;
  virtual HRESULT FormatDate(double DateValue, BStr& ReturnValue) = 0;
  virtual HRESULT CheckIsCoverNoteNumber(const BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle,
                                         std::int32_t& Status) = 0;
  virtual HRESULT CheckIsCoverNoteBookNumber(const BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle,
                                             std::int32_t& Status) = 0;
};

// The texts the checks answer with.
inline constexpr std::u16string_view kMsgNotNumerical = u"Value must be numerical. Please try again.";
inline constexpr std::u16string_view kMsgInvalidSerialCode = u"Invalid Cover Note Serial Code!";
inline constexpr std::u16string_view kMsgCoverNoteFormat =
    u"Format of Cover Note No. is incorrect. The format should be e.g. A-123456";
inline constexpr std::u16string_view kMsgCoverNoteBookFormat = u"Format of Cover Note Book No. is incorrect!";
inline constexpr std::u16string_view kTitleInvalidFormat = u"Invalid Format";

inline constexpr std::u16string_view kAppIdVerifyCNoteSeries = u"UlvoGIUWR.CoverNote.VerifyCNoteSeries";

class Formatting : public AutomationObject, public IFormatting {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  // The registration of the class (creation by class identifier or programmatic identifier).
  static ClassInfo Class();

  HRESULT CheckIsPercentage(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle, VariantBool& Status) override;
  HRESULT CheckIsCurrency(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle, VariantBool& Status) override;
  HRESULT CheckIsNumericCode(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle, VariantBool& Status) override;
  HRESULT CheckIsYear(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle, VariantBool& Status) override;
  HRESULT FormatYear(const BStr& YearToFormat, std::int32_t& ReturnValue) override;
  HRESULT FormatDate(double DateValue, BStr& ReturnValue) override;
  HRESULT CheckIsCoverNoteNumber(const BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle,
                                 std::int32_t& Status) override;
  HRESULT CheckIsCoverNoteBookNumber(const BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle,
                                     std::int32_t& Status) override;

  // Removes leading and trailing blanks, then every ",", from an ANSI working text.
  static void NormaliseNumberText(std::string& text);
  // The text of x with n decimals, by the system's own rounding rule.
  static std::string RoundToDecimals(double x, int n);
  // 0: the server confirms the series and the number is well formed; 1: well formed but the series
  // is refused (or the server could not be asked); 2: malformed.
  static int VerifyCoverNoteSeries(const std::string& text);

 private:
  enum class ValueKind { Percentage, Currency, NumericCode, Year };
  HRESULT CheckValue(ValueKind kind, BStr& value, BStr& msg, BStr& title, VariantBool& status);
};

}  // namespace pelmar::uiutility
