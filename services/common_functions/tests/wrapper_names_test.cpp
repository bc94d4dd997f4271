// The operation names of the utility wrappers: each name reaches its own operation with its
// arguments converted as the operation takes them, and the result comes back as one text.
#include <gtest/gtest.h>

#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "platform/automation/vb.h"
#include "services/common_functions/tests/comfunc_fixture.h"

namespace pelmar::services::testing {
namespace {

using namespace uiutility;

// Dates print as dd-MMM-yyyy so that the recorded calls match the literals in the case table.
BStr DateText(double d) { return vb::Format(Variant::Date(d), u"dd-MMM-yyyy"); }
// Amounts go through double and NumberText, so a thousands-separated input such as "1,500.5"
// records as 1500.5.
BStr Amount(Currency c) { return vb::NumberText(c.ToDouble()); }

// Every operation notes its name and arguments and answers "<name> says no".
class RecordingValidation : public AutomationObject, public IValidation {
 public:
  // `calls_` refers to the test's vector, which must outlive this object; the factory in
  // WrapperNamesTest binds it there.
  explicit RecordingValidation(std::vector<BStr>& calls) : calls_(calls) {}
  HRESULT CheckDOB(double d, BStr& r) override { return Note(u"CheckDOB(" + DateText(d) + u")", r); }
  HRESULT CheckLicenseDate(double d, BStr& r) override { return Note(u"CheckLicenseDate(" + DateText(d) + u")", r); }
  HRESULT CheckInsuredPeriod(double e, double x, BStr& r) override {
    return Note(u"CheckInsuredPeriod(" + DateText(e) + u"," + DateText(x) + u")", r);
  }
  HRESULT CheckEffectiveDate(double d, BStr& r) override { return Note(u"CheckEffectiveDate(" + DateText(d) + u")", r); }
  HRESULT CheckOpenCoverEffectiveDate(double d, BStr& r) override {
    return Note(u"CheckOpenCoverEffectiveDate(" + DateText(d) + u")", r);
  }
  // This is the only operation not routed through Note. It answers the enum muvThirdParty, which
  // the wrapper turns into the text "1" the table expects.
  HRESULT GetScopeOfCover(const BStr& code, MotorUIValidCoverConstants& r) override {
    calls_.push_back(u"GetScopeOfCover(" + code + u")");
    r = muvThirdParty;
    return S_OK;
  }
  HRESULT CheckSumInsured(Currency s, MotorUIValidCoverConstants scope, const BStr& cls, BStr& r) override {
    return Note(u"CheckSumInsured(" + Amount(s) + u"," + ToText(scope) + u"," + cls + u")", r);
  }
  HRESULT CheckCapacity(Currency c, BStr& r) override { return Note(u"CheckCapacity(" + Amount(c) + u")", r); }
  HRESULT CheckSeatCapacity(std::int16_t s, BStr& r) override { return Note(u"CheckSeatCapacity(" + ToText(s) + u")", r); }
  HRESULT CheckYearMade(std::int32_t& y, BStr& r) override { return Note(u"CheckYearMade(" + ToText(y) + u")", r); }
  HRESULT CheckAccidentDate(double d, BStr& r) override { return Note(u"CheckAccidentDate(" + DateText(d) + u")", r); }
  HRESULT CheckExtSumInsured(Currency c, BStr& r) override { return Note(u"CheckExtSumInsured(" + Amount(c) + u")", r); }
  HRESULT CheckPremium(Currency p, Currency m, BStr& r) override {
    return Note(u"CheckPremium(" + Amount(p) + u"," + Amount(m) + u")", r);
  }
  HRESULT CheckPercentage(float p, BStr& r) override { return Note(u"CheckPercentage(" + vb::NumberText(p, 7) + u")", r); }
  // `ok` is set false here and true in CheckCoverDate. The table expects "says no" for both, so
  // the wrapper returns the message whatever `ok` says.
  HRESULT CheckIssueDate(double d, CoverTypeEnum& t, BStr& msg, VariantBool& ok) override {
    ok = kVariantFalse;
    return Note(u"CheckIssueDate(" + DateText(d) + u"," + ToText(t) + u")", msg);
  }
  HRESULT CheckCoverDate(double i, double e, BStr& msg, VariantBool& ok) override {
    ok = kVariantTrue;
    return Note(u"CheckCoverDate(" + DateText(i) + u"," + DateText(e) + u")", msg);
  }

 private:
  HRESULT Note(const BStr& call, BStr& result) {
    calls_.push_back(call);
    // The result is the call text up to its first parenthesis plus " says no":
    // "CheckDOB(01-Jan-1990)" gives "CheckDOB says no".
    result = call.substr(0, call.find(u'(')) + u" says no";
    return S_OK;
  }
  std::vector<BStr>& calls_;
};

class WrapperNamesTest : public ComFuncTest {
 protected:
  void SetUp() override {
    ComFuncTest::SetUp();
    // The fixture's validation class is removed so that the recorder's factory serves
    // CLSID_Validation from here on.
    ClassRegistry::Instance().Unregister(CLSID_Validation);
    ClassInfo fake;
    fake.clsid = CLSID_Validation;
    // The factory captures `this`, so every recorder writes into this test's `calls`.
    fake.create = [this] { return std::make_shared<RecordingValidation>(calls); };
    ClassRegistry::Instance().Register(fake);
  }
  std::vector<BStr> calls;
};

struct ValidationCase {
  const char16_t* name;
  Variant input, input1, input2;
  const char16_t* call;
  const char16_t* result;
};

TEST_F(WrapperNamesTest, EveryValidationNameReachesItsOperation) {
  const Variant none;
  // Each row gives the name, up to three text inputs, the expected recorded call and the expected
  // result. A null result means the name plus " says no".
  const ValidationCase cases[] = {
      {u"CheckIssueDate", Variant(u"01-Jun-2024"), Variant(u"1"), none, u"CheckIssueDate(01-Jun-2024,1)",
       u"CheckIssueDate says no"},
      {u"CheckAccidentDate", Variant(u"02-Jun-2024"), none, none, u"CheckAccidentDate(02-Jun-2024)", nullptr},
      {u"CheckCapacity", Variant(u"1,500.5"), none, none, u"CheckCapacity(1500.5)", nullptr},
      {u"CheckCoverDate", Variant(u"01-Jun-2024"), Variant(u"03-Jun-2024"), none,
       u"CheckCoverDate(01-Jun-2024,03-Jun-2024)", u"CheckCoverDate says no"},
      {u"CheckDOB", Variant(u"01-Jan-1990"), none, none, u"CheckDOB(01-Jan-1990)", nullptr},
      {u"CheckEffectiveDate", Variant(u"05-Jun-2024"), none, none, u"CheckEffectiveDate(05-Jun-2024)", nullptr},
      {u"CheckExtSumInsured", Variant(u"2000"), none, none, u"CheckExtSumInsured(2000)", nullptr},
      {u"CheckInsuredPeriod", Variant(u"01-Jun-2024"), Variant(u"31-May-2025"), none,
       u"CheckInsuredPeriod(01-Jun-2024,31-May-2025)", nullptr},
      {u"CheckLicenseDate", Variant(u"01-Jan-2010"), none, none, u"CheckLicenseDate(01-Jan-2010)", nullptr},
      {u"CheckOpenCoverEffectiveDate", Variant(u"07-Jun-2024"), none, none, u"CheckOpenCoverEffectiveDate(07-Jun-2024)",
       nullptr},
      {u"CheckPercentage", Variant(u"12.5"), none, none, u"CheckPercentage(12.5)", nullptr},
      {u"CheckPremium", Variant(u"100"), Variant(u"50.25"), none, u"CheckPremium(100,50.25)", nullptr},
      {u"CheckSeatCapacity", Variant(u"7"), none, none, u"CheckSeatCapacity(7)", nullptr},
      {u"CheckSumInsured", Variant(u"30000"), Variant(u"1"), Variant(u"PC01"), u"CheckSumInsured(30000,1,PC01)",
       nullptr},
      {u"CheckYearMade", Variant(u"2019"), none, none, u"CheckYearMade(2019)", nullptr},
      {u"GetScopeOfCover", Variant(u"T"), none, none, u"GetScopeOfCover(T)", u"1"},
  };
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    calls.clear();
    // The inputs are always text. The recorded call shows what each wrapper converted them into:
    // dates, plain amounts, the enum value 1 and the class code.
    BStr result = com.Utility_Validation(c.name, c.input, c.input1, c.input2);
    // Exactly one call per name proves that each name reaches its own operation and no other.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], c.call);
    EXPECT_EQ(result, c.result ? BStr(c.result) : BStr(c.name) + u" says no");
  }
  calls.clear();
  // An upper-case name and an empty name reach no operation and return empty.
  EXPECT_EQ(com.Utility_Validation(u"CHECKDOB", Variant(u"01-Jan-1990"), none, none), u"");
  EXPECT_EQ(com.Utility_Validation(u"", Variant(u"x"), none, none), u"");
  EXPECT_TRUE(calls.empty());
}

struct FormattingCase {
  const char16_t* name;
  const char16_t* input;
  BStr expected;
};

TEST_F(WrapperNamesTest, EveryFormattingNameReachesItsOperation) {
  const BStr notNumber = BStr(kMsgNotNumerical) + P + BStr(kTitleInvalidFormat) + P + u"False";
  // FormatYear maps "24" to 2024 and "99" to 1999. An empty cover note or book number gives "-1",
  // and the malformed "A123456" gives the format message with result "2".
  const FormattingCase cases[] = {
      {u"CheckIsPercentage", u"12.5", P + P + u"True"},
      {u"CheckIsCurrency", u"1,000", P + P + u"True"},
      {u"CheckIsNumericCode", u"12a", notNumber},
      {u"CheckIsYear", u"2019", P + P + u"True"},
      {u"CheckIsCoverNoteNumber", u"A123456", BStr(kMsgCoverNoteFormat) + P + BStr(kTitleInvalidFormat) + P + u"2"},
      {u"CheckIsCoverNoteNumber", u"", P + P + u"-1"},
      {u"CheckIsCoverNoteBookNumber", u"", P + P + u"-1"},
      {u"FormatYear", u"24", u"2024"},
      {u"FormatYear", u"99", u"1999"},
      {u"FormatDate", u"15-Jun-2024", u""},  // the formatter's own date form, checked below
      {u"checkisyear", u"2019", u""},
  };
  for (const FormattingCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name) + " " + ToUtf8(c.input));
    BStr result = com.Utility_Formatting(c.name, Variant(c.input), Variant(), Variant());
    // FormatDate is only checked for a non-empty result here; its exact text is compared below.
    if (BStr(c.name) == u"FormatDate")
      EXPECT_FALSE(result.empty());
    else
      EXPECT_EQ(result, c.expected);
  }
  BStr direct;
  // The expected text comes from the shared formatter itself, so the check holds whatever date
  // form it uses.
  ComFuncClass::SharedFormatter().FormatDate(vb::DateSerial(2024, 6, 15), direct);
  EXPECT_EQ(com.Utility_Formatting(u"FormatDate", Variant(u"15-Jun-2024"), Variant(), Variant()), direct);
  // A date text that cannot be parsed raises instead of returning empty.
  EXPECT_THROW(com.Utility_Formatting(u"FormatDate", Variant(u"no date"), Variant(), Variant()), ComError);
}

}  // namespace
}  // namespace pelmar::services::testing
