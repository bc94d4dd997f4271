#include "platform/automation/variant.h"

#include <cmath>
#include <limits>

#include "platform/automation/oledate.h"
#include "platform/automation/vb.h"

namespace pelmar {

// The value is scaled by kScale and rounded half to even. A non-finite product or one outside the
// std::int64_t range raises error 6 before the cast, since the cast of such a double is undefined.
Currency Currency::FromDouble(double value) {
  double scaled = value * kScale;
  // 9.2233720368547758e18 is 2^63: it does not fit an int64 and so is excluded, while -2^63 does
  // fit and is allowed.
  if (!std::isfinite(scaled) || scaled >= 9.2233720368547758e18 || scaled < -9.2233720368547758e18) RaiseError(6);
  return Currency{static_cast<std::int64_t>(vb::RoundHalfEven(scaled))};
}

// The case numbers are the positions of the Storage alternatives in the header (monostate 0,
// NullTag 1, bool 2 ... ArrayHolder 13), and ErrorTag at 14 falls to the default. Reordering
// Storage without this switch changes every type report.
VarType Variant::Type() const {
  switch (v_.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::Null;
    case 2: return VarType::Bool;
    case 3: return VarType::I2;
    case 4: return VarType::I4;
    case 5: return VarType::UI1;
    case 6: return VarType::R4;
    case 7: return VarType::R8;
    case 8: return VarType::Currency;
    case 9: return VarType::Date;
    case 10: return VarType::String;
    case 11: return VarType::Object;
    case 12: return VarType::ByteArray;
    case 13: return VarType::Array;
    default: return VarType::Error;
  }
}

// Missing is an Error variant holding DISP_E_PARAMNOTFOUND; an Error variant with any other code
// is not missing.
bool Variant::IsMissing() const {
  auto* e = std::get_if<ErrorTag>(&v_);
  return e && e->code == DISP_E_PARAMNOTFOUND;
}

// Bool and Empty are not numbers here, whereas vb::IsNumeric counts both.
bool Variant::IsNumber() const {
  switch (Type()) {
    case VarType::I2: case VarType::I4: case VarType::R4: case VarType::R8: case VarType::Currency: case VarType::UI1:
      return true;
    default:
      return false;
  }
}

// Serves both const and non-const Variants: V carries the const-ness, so the returned reference
// follows it. A different alternative raises Type mismatch (13) rather than letting
// std::bad_variant_access escape.
template <class T, class V>
static auto& Get(V& v) {
  auto* p = std::get_if<T>(&v);
  if (!p) RaiseError(13);
  return *p;
}

const std::u16string& Variant::Str() const { return Get<std::u16string>(v_); }
std::u16string& Variant::Str() { return Get<std::u16string>(v_); }
const ObjectPtr& Variant::Object() const { return Get<ObjectPtr>(v_); }
const ByteArray& Variant::Bytes() const { return Get<ByteArray>(v_); }
ByteArray& Variant::Bytes() { return Get<ByteArray>(v_); }
const VariantArray& Variant::Items() const { return Get<ArrayHolder>(v_).items; }
VariantArray& Variant::Items() { return Get<ArrayHolder>(v_).items; }
int Variant::LowerBound() const { return Get<ArrayHolder>(v_).lowerBound; }
HRESULT Variant::ErrorCode() const { return Get<ErrorTag>(v_).code; }

// Empty gives "" and Null raises 94. R4 is written with 7 significant digits and R8 with 15
// through NumberText. Error gives "Error " and the runtime error number of its HRESULT. Object,
// byte array and array raise 13.
std::u16string Variant::ToBStr() const {
  switch (Type()) {
    case VarType::Empty: return u"";
    case VarType::Null: RaiseError(94);
    case VarType::Bool: return std::get<bool>(v_) ? u"True" : u"False";
    case VarType::I2: return ToText(std::get<std::int16_t>(v_));
    case VarType::I4: return ToText(std::get<std::int32_t>(v_));
    case VarType::UI1: return ToText(std::get<std::uint8_t>(v_));
    case VarType::R4: return vb::NumberText(std::get<float>(v_), 7);
    case VarType::R8: return vb::NumberText(std::get<double>(v_), 15);
    case VarType::Currency: return vb::CurrencyText(std::get<Currency>(v_));
    case VarType::Date: return vb::DateText(std::get<DateTag>(v_).value);
    case VarType::String: return std::get<std::u16string>(v_);
    case VarType::Error: return u"Error " + ToText(ErrNumberOf(std::get<ErrorTag>(v_).code));
    default: RaiseError(13);
  }
}

// Null gives "" here, where ToBStr raises 94.
std::u16string Variant::ToDisplayText() const {
  if (IsNull() || IsEmpty()) return u"";
  return ToBStr();
}

// True is -1 as in the runtime, and a Date gives its OLE date number unchanged. A string is read
// as a number first, so "12" gives 12 and a date text gives its date number.
double Variant::ToDouble() const {
  switch (Type()) {
    case VarType::Empty: return 0;
    case VarType::Null: RaiseError(94);
    case VarType::Bool: return std::get<bool>(v_) ? -1 : 0;
    case VarType::I2: return std::get<std::int16_t>(v_);
    case VarType::I4: return std::get<std::int32_t>(v_);
    case VarType::UI1: return std::get<std::uint8_t>(v_);
    case VarType::R4: return std::get<float>(v_);
    case VarType::R8: return std::get<double>(v_);
    case VarType::Currency: return std::get<Currency>(v_).ToDouble();
    case VarType::Date: return std::get<DateTag>(v_).value;
    case VarType::String: {
      double d;
      if (vb::TryParseNumber(std::get<std::u16string>(v_), d)) return d;
      // A date text converts to its date number, as the runtime does.
      if (vb::TryParseDate(std::get<std::u16string>(v_), d)) return d;
      RaiseError(13);
    }
    default: RaiseError(13);
  }
}

// The round comes before the range check, so for ToInt 32767.4 passes while 32767.5 rounds to the
// even 32768 and raises 6. NaN fails the negated comparison and raises 6 as well.
static double CheckedRound(double d, double lo, double hi) {
  double r = vb::RoundHalfEven(d);
  if (!(r >= lo && r <= hi)) RaiseError(6);
  return r;
}

std::int32_t Variant::ToLong() const {
  // I4 returns as it is, with no round trip through double.
  if (auto* p = std::get_if<std::int32_t>(&v_)) return *p;
  if (auto* c = std::get_if<Currency>(&v_)) {
    // Rounds Currency in integers: q is the whole part and r the remainder in kScale units, with
    // the sign of scaled. For 2.5, r*2 equals kScale and q is even, so 2 stays; 3.5 goes to 4.
    std::int64_t q = c->scaled / Currency::kScale, r = c->scaled % Currency::kScale;
    if (r * 2 > Currency::kScale || (r * 2 == Currency::kScale && (q & 1))) ++q;
    // The mirror for negative amounts: with C++ truncating division r is negative, so -3.5 gives q
    // -3, r*2 equals -kScale, q is odd and becomes -4.
    if (r * 2 < -Currency::kScale || (r * 2 == -Currency::kScale && (q & 1))) --q;
    if (q < std::numeric_limits<std::int32_t>::min() || q > std::numeric_limits<std::int32_t>::max()) RaiseError(6);
    return static_cast<std::int32_t>(q);
  }
  return static_cast<std::int32_t>(CheckedRound(ToDouble(), -2147483648.0, 2147483647.0));
}

std::int16_t Variant::ToInt() const { return static_cast<std::int16_t>(CheckedRound(ToDouble(), -32768.0, 32767.0)); }

std::uint8_t Variant::ToByte() const { return static_cast<std::uint8_t>(CheckedRound(ToDouble(), 0.0, 255.0)); }

bool Variant::ToBool() const {
  switch (Type()) {
    case VarType::Bool: return std::get<bool>(v_);
    case VarType::String: {
      const auto& s = std::get<std::u16string>(v_);
      auto t = vb::Trim(s);
      // The words in any case; the hash forms only as Write # writes them, in capitals ("#False#"
      // raises 13).
      if (EqualsNoCase(t, u"True") || t == u"#TRUE#") return true;
      if (EqualsNoCase(t, u"False") || t == u"#FALSE#") return false;
      double d;
      if (vb::TryParseNumber(s, d)) return d != 0;
      RaiseError(13);
    }
    default: return ToDouble() != 0;
  }
}

Currency Variant::ToCurrency() const {
  if (auto* c = std::get_if<Currency>(&v_)) return *c;
  if (auto* s = std::get_if<std::u16string>(&v_)) {
    double d;
    if (!vb::TryParseNumber(*s, d)) RaiseError(13);
    return Currency::FromDouble(d);
  }
  return Currency::FromDouble(ToDouble());
}

// A Date variant is range checked, and Null raises 94. Numbers, Bool and Empty use their double
// value, so Empty and 0 give day 0.
double Variant::ToDate() const {
  switch (Type()) {
    case VarType::Date: {
      const double d = std::get<DateTag>(v_).value;
      if (!IsOleDateInRange(d)) RaiseError(6);
      return d;
    }
    case VarType::String: {
      double d;
      // Only a date text is a date: a number in a text is not ("0", "45000", "0.60").
      if (vb::TryParseDate(std::get<std::u16string>(v_), d)) return d;
      RaiseError(13);
    }
    case VarType::Null: RaiseError(94);
    default: {
      double d = ToDouble();
      if (!IsOleDateInRange(d)) RaiseError(6);
      return d;
    }
  }
}

}  // namespace pelmar
