/*
 * Maps HRESULTs to Basic error numbers and standard messages, and builds the ComError exceptions
 * that the automation code throws. RaiseError takes an error number and fills a missing
 * description from the standard table. ThrowHr throws an HRESULT with its description exactly as
 * given. CaughtError turns any std::exception back into a ComError.
 */
#include "platform/automation/error.h"

#include <cstdio>

namespace pelmar {

int ErrNumberOf(HRESULT hr) {
  // When the upper 16 bits are 0x800A, the low 16 bits are the error number. For example,
  // 0x800A01B6 gives 438.
  if ((static_cast<std::uint32_t>(hr) & 0xFFFF0000u) == 0x800A0000u) return hr & 0xFFFF;
  switch (hr) {
    case E_OUTOFMEMORY: return 7;
    case DISP_E_TYPEMISMATCH: return 13;
    case DISP_E_OVERFLOW: return 6;
    case DISP_E_BADINDEX: return 9;
    case DISP_E_DIVBYZERO: return 11;
    case E_INVALIDARG: return 5;
    case DISP_E_PARAMNOTOPTIONAL: return 449;
    case DISP_E_BADPARAMCOUNT: return 450;
    case DISP_E_MEMBERNOTFOUND:
    case DISP_E_UNKNOWNNAME: return 438;
    case REGDB_E_CLASSNOTREG:
    case CO_E_CLASSSTRING:
    case CLASS_E_CLASSNOTAVAILABLE: return 429;
    // An unlisted HRESULT comes back unchanged, usually as a negative number. StandardDescription
    // then answers it with its default text.
    default: return hr;
  }
}

std::u16string StandardDescription(int number) {
  switch (number) {
    case 3: return u"Return without GoSub";
    case 5: return u"Invalid procedure call or argument";
    case 6: return u"Overflow";
    case 7: return u"Out of memory";
    case 9: return u"Subscript out of range";
    case 11: return u"Division by zero";
    case 13: return u"Type mismatch";
    case 52: return u"Bad file name or number";
    case 53: return u"File not found";
    case 55: return u"File already open";
    case 57: return u"Device I/O error";
    case 58: return u"File already exists";
    case 61: return u"Disk full";
    case 62: return u"Input past end of file";
    case 70: return u"Permission denied";
    case 75: return u"Path/File access error";
    case 76: return u"Path not found";
    case 91: return u"Object variable or With block variable not set";
    case 94: return u"Invalid use of Null";
    case 424: return u"Object required";
    case 429: return u"ActiveX component can't create object";
    case 438: return u"Object doesn't support this property or method";
    case 440: return u"Automation error";
    case 449: return u"Argument not optional";
    case 450: return u"Wrong number of arguments or invalid property assignment";
    default: return u"Application-defined or object-defined error";
  }
}

static std::string MakeWhat(HRESULT hr, const std::u16string& description) {
  char buf[32];
  // The HRESULT is printed as eight uppercase hex digits, followed by ": " and the UTF-8
  // description when there is one.
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
  std::string s = buf;
  if (!description.empty()) s += ": " + ToUtf8(description);
  return s;
}

ComError::ComError(HRESULT hr, std::u16string description, std::u16string source)
    : hr_(hr), description_(std::move(description)), source_(std::move(source)), what_(MakeWhat(hr_, description_)) {}

void RaiseError(long number, std::u16string description, std::u16string source) {
  // Numbers from 1 to 0xFFFF are converted by VbErrorHr. Zero, negative and larger values are used
  // as the HRESULT itself.
  HRESULT hr = (number > 0 && number <= 0xFFFF) ? VbErrorHr(static_cast<int>(number)) : static_cast<HRESULT>(number);
  // The standard text is looked up through ErrNumberOf, so both plain numbers and HRESULTs get a
  // message.
  if (description.empty()) description = StandardDescription(ErrNumberOf(hr));
  throw ComError(hr, std::move(description), std::move(source));
}

ComError CaughtError(const std::exception& error) {
  // A ComError comes back as a copy with its HRESULT, description and source. Any other exception
  // becomes E_FAIL.
  if (auto* com = dynamic_cast<const ComError*>(&error)) return *com;
  const char* what = error.what();
  // The what() text is widened byte by byte and is not decoded as UTF-8.
  return ComError(E_FAIL, std::u16string(what, what + std::char_traits<char>::length(what)));
}

void ThrowHr(HRESULT hr, std::u16string description, std::u16string source) {
  // Unlike RaiseError, this keeps an empty description empty.
  throw ComError(hr, std::move(description), std::move(source));
}

}  // namespace pelmar
