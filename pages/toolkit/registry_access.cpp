/*
 * Reads and writes single registry values in the current registry store, as text in the system
 * code page or as a 32-bit number. Reads go through the ANSI query: a missing root or key returns
 * a default rather than raising. Writes create the key first and raise the matching error code
 * with the routine's name as the source. Errors leave through RaiseError.
 */
#include "pages/toolkit/registry_access.h"

#include <optional>

#include "pages/toolkit/registry_component.h"
#include "platform/automation/codepage.h"
#include "platform/automation/error.h"
#include "platform/registry/store.h"

namespace pelmar::toolkit::modRegistryAccess {
namespace {

using registry::Root;
using registry::Status;

// The byte limit passed to the string query.
constexpr std::size_t kStringBuffer = 255;

// Marked noreturn, so code after a failed status needs no return of its own.
[[noreturn]] void Raise(HRESULT hr, const char16_t* description, const char16_t* source) {
  RaiseError(hr, description, source);
}

// RegCreateKeyEx: the key, made when missing; raises &H80041773 when it cannot be.
Root CreateKey(std::int32_t rootKey, const BStr& keyPath, const char16_t* source) {
  // An unknown root handle raises the same error as a failed create.
  auto root = registry::RootOfHandle(rootKey);
  if (!root || registry::Current().CreateKey(*root, keyPath) != Status::Ok)
    Raise(kRegCreateFailed, u"RegCreateKeyEx failed!", source);
  return *root;
}

}  // namespace

// An unknown root or a missing key gives "" without an error; a failed query raises.
BStr GetRegString(std::int32_t& rootKey, const BStr& keyPath, const BStr& valueName) {
  auto root = registry::RootOfHandle(rootKey);
  auto& store = registry::Current();
  if (!root || !store.KeyExists(*root, keyPath)) return {};
  registry::Value value;
  if (store.QueryValueAnsi(*root, keyPath, valueName, kStringBuffer, &value) != Status::Ok)
    Raise(kRegQueryFailed, u"RegQueryValueEx failed!", u"GetRegString");
  // Data of zero or one byte holds at most the terminator, so it gives "". Otherwise the last
  // byte, the zero, is cut: bytes 'a','b',0 give "ab".
  if (value.data.size() <= 1) return {};
  return FromAnsi(std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1));
}

// Bytes are read little-endian into the low bytes; for example 0x01 0x02 gives 0x0201, which is
// 513. A stored 0xFFFFFFFF also reads as -1, the same as a missing value.
std::int32_t GetRegDWord(std::int32_t& rootKey, const BStr& keyPath, const BStr& valueName) {
  auto root = registry::RootOfHandle(rootKey);
  auto& store = registry::Current();
  if (!root || !store.KeyExists(*root, keyPath)) return 0;
  registry::Value value;
  Status s = store.QueryValueAnsi(*root, keyPath, valueName, 4, &value);
  if (s == Status::NotFound) return -1;
  if (s != Status::Ok) Raise(kRegQueryFailed, u"RegQueryValueEx failed!", u"GetRegDWord");
  std::uint32_t n = 0;
  for (size_t i = 0; i < value.data.size(); ++i) n |= static_cast<std::uint32_t>(value.data[i]) << (8 * i);
  return static_cast<std::int32_t>(n);
}

// The key is created first. The text is converted to ANSI and a zero byte is appended before it is
// written as a string value.
void SetRegString(std::int32_t& rootKey, const BStr& keyPath, const BStr& valueName, const BStr& value) {
  Root root = CreateKey(rootKey, keyPath, u"SetRegString");
  std::string bytes = ToAnsi(value);
  bytes.push_back('\0');
  if (registry::Current().SetValueAnsi(root, keyPath, valueName, registry::ValueType::String,
                                       std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) !=
      Status::Ok)
    Raise(kRegSetFailed, u"RegSetValueEx failed!", u"SetRegString");
}

// The number is stored as its unsigned bit pattern; for example -1 is stored as 0xFFFFFFFF.
void SetRegDWord(std::int32_t& rootKey, const BStr& keyPath, const BStr& valueName, std::int32_t& value) {
  Root root = CreateKey(rootKey, keyPath, u"SetRegDWord");
  if (registry::Current().SetDWord(root, keyPath, valueName, static_cast<std::uint32_t>(value)) != Status::Ok)
    Raise(kRegSetFailed, u"RegSetValueEx failed!", u"SetRegDWord");
}

}  // namespace pelmar::toolkit::modRegistryAccess
