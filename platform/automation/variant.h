#pragma once
// The automation Variant with the legacy runtime's conversion rules.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/automation/currency.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"

namespace pelmar {

class AutomationObject;
using ObjectPtr = std::shared_ptr<AutomationObject>;

enum class VarType : std::uint16_t {
  Empty = 0,
  Null = 1,
  I2 = 2,
  I4 = 3,
  R4 = 4,
  R8 = 5,
  Currency = 6,
  Date = 7,
  String = 8,
  Object = 9,
  Error = 10,
  Bool = 11,
  UI1 = 17,
  Array = 0x200C,      // array of variants
  ByteArray = 0x2011,  // array of bytes
};

class Variant;
using VariantArray = std::vector<Variant>;
using ByteArray = std::vector<std::uint8_t>;

class Variant {
 public:
  struct NullTag {};
  struct DateTag { double value; };
  struct ErrorTag { HRESULT code; };
  struct ArrayHolder {
    VariantArray items;
    int lowerBound = 0;
    bool operator==(const ArrayHolder&) const = default;
  };

  Variant() = default;
  Variant(bool v) : v_(v) {}
  Variant(std::int16_t v) : v_(v) {}
  Variant(std::int32_t v) : v_(v) {}
  Variant(std::uint8_t v) : v_(v) {}
  Variant(float v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(Currency v) : v_(v) {}
  Variant(std::u16string v) : v_(std::move(v)) {}
  Variant(std::u16string_view v) : v_(std::u16string(v)) {}
  Variant(const char16_t* v) : v_(std::u16string(v)) {}
  Variant(ObjectPtr v) : v_(std::move(v)) {}
  Variant(ByteArray v) : v_(std::move(v)) {}
  Variant(VariantArray v, int lowerBound = 0) : v_(ArrayHolder{std::move(v), lowerBound}) {}
  template <class T>
  Variant(std::shared_ptr<T> v) : v_(ObjectPtr(std::move(v))) {}

  static Variant Null() { Variant v; v.v_ = NullTag{}; return v; }
  static Variant Date(double oleDate) { Variant v; v.v_ = DateTag{oleDate}; return v; }
  static Variant Error(HRESULT code) { Variant v; v.v_ = ErrorTag{code}; return v; }
  // An omitted optional argument.
  static Variant Missing() { return Error(DISP_E_PARAMNOTFOUND); }

  VarType Type() const;
  bool IsEmpty() const { return v_.index() == 0; }
  bool IsNull() const { return std::holds_alternative<NullTag>(v_); }
  bool IsString() const { return std::holds_alternative<std::u16string>(v_); }
  bool IsObject() const { return std::holds_alternative<ObjectPtr>(v_); }
  bool IsArray() const { return std::holds_alternative<ArrayHolder>(v_); }
  bool IsByteArray() const { return std::holds_alternative<ByteArray>(v_); }
  bool IsDate() const { return std::holds_alternative<DateTag>(v_); }
  bool IsBool() const { return std::holds_alternative<bool>(v_); }
  bool IsMissing() const;
  // I2, I4, R4, R8, Currency, UI1 (and Bool, as the legacy IsNumeric counts it, is NOT included here).
  bool IsNumber() const;

  // Direct access to the stored value; raise Type mismatch (13) for another type.
  const std::u16string& Str() const;
  std::u16string& Str();
  const ObjectPtr& Object() const;
  const ByteArray& Bytes() const;
  ByteArray& Bytes();
  const VariantArray& Items() const;
  VariantArray& Items();
  int LowerBound() const;
  HRESULT ErrorCode() const;

  // Conversions of the legacy runtime (CStr, CLng, CInt, CDbl, CBool, CCur, CDate, CByte).
  std::u16string ToBStr() const;
  std::int32_t ToLong() const;
  std::int16_t ToInt() const;
  double ToDouble() const;
  bool ToBool() const;
  Currency ToCurrency() const;
  double ToDate() const;
  std::uint8_t ToByte() const;
  // Text for display where Null and Empty both give "" (the "" & x idiom).
  std::u16string ToDisplayText() const;

  // Same type and value (tests and caches).
  bool operator==(const Variant& other) const { return v_ == other.v_; }

 private:
  using Storage = std::variant<std::monostate, NullTag, bool, std::int16_t, std::int32_t, std::uint8_t, float, double,
                               Currency, DateTag, std::u16string, ObjectPtr, ByteArray, ArrayHolder, ErrorTag>;
  friend bool operator==(const NullTag&, const NullTag&) { return true; }
  friend bool operator==(const DateTag& a, const DateTag& b) { return a.value == b.value; }
  friend bool operator==(const ErrorTag& a, const ErrorTag& b) { return a.code == b.code; }
  Storage v_;
};

// Arguments of a late-bound call, in the caller's order; by-reference arguments are written back.
using Arguments = std::vector<Variant>;

}  // namespace pelmar
