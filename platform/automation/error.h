#pragma once
// HRESULTs and the one error type of the runtime.
#include <cstdint>
#include <exception>
#include <string>

#include "platform/automation/ustring.h"

namespace pelmar {

using HRESULT = std::int32_t;

constexpr HRESULT Hr(std::uint32_t v) { return static_cast<HRESULT>(v); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = Hr(0x80004001);
constexpr HRESULT E_NOINTERFACE = Hr(0x80004002);
constexpr HRESULT E_POINTER = Hr(0x80004003);
constexpr HRESULT E_ABORT = Hr(0x80004004);
constexpr HRESULT E_FAIL = Hr(0x80004005);
constexpr HRESULT E_UNEXPECTED = Hr(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = Hr(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = Hr(0x8007000E);
constexpr HRESULT E_INVALIDARG = Hr(0x80070057);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = Hr(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = Hr(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = Hr(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = Hr(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = Hr(0x80020006);
constexpr HRESULT DISP_E_BADVARTYPE = Hr(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = Hr(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = Hr(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = Hr(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = Hr(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = Hr(0x8002000F);
constexpr HRESULT DISP_E_DIVBYZERO = Hr(0x80020012);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = Hr(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = Hr(0x80040154);
constexpr HRESULT CO_E_CLASSSTRING = Hr(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = Hr(0x800401F8);

constexpr bool Failed(HRESULT hr) { return hr < 0; }
constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }

// The legacy runtime raises its numbered errors (5, 6, 9, 13, ...) as HRESULTs of the control facility.
constexpr HRESULT VbErrorHr(int number) { return Hr(0x800A0000u | (static_cast<std::uint32_t>(number) & 0xFFFFu)); }

// Err.Number as the legacy runtime reports it: control-facility HRESULTs and the few mapped system
// codes give the small number, everything else the HRESULT itself.
int ErrNumberOf(HRESULT hr);

// The legacy runtime's standard description of a numbered error ("Type mismatch" for 13).
std::u16string StandardDescription(int number);

// The error of every layer: an HRESULT, a description and a source.
class ComError : public std::exception {
 public:
  explicit ComError(HRESULT hr, std::u16string description = {}, std::u16string source = {});

  HRESULT Error() const { return hr_; }
  // Err.Number of the legacy runtime.
  int Number() const { return ErrNumberOf(hr_); }
  const std::u16string& Description() const { return description_; }
  const std::u16string& Source() const { return source_; }
  void SetSource(std::u16string source) { source_ = std::move(source); }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  HRESULT hr_;
  std::u16string description_;
  std::u16string source_;
  std::string what_;
};

// A caught exception as the error of every layer: a ComError as it is, another exception as
// E_FAIL with its text.
ComError CaughtError(const std::exception& error);

// Err.Raise of the legacy runtime: a small number becomes a control-facility HRESULT, a full
// HRESULT (such as &H80041771) stays as it is; an empty description takes the standard one.
[[noreturn]] void RaiseError(long number, std::u16string description = {}, std::u16string source = {});
[[noreturn]] void ThrowHr(HRESULT hr, std::u16string description = {}, std::u16string source = {});

}  // namespace pelmar
