#pragma once
// Delimited-text helpers of the client library: the separator table, picking and counting the
// fields of a delimited text, rejoining a text with another separator, and the decoding of the
// stored database credentials.
//
// Every function treats a text as ending at its first NUL character; positions and lengths count
// UTF-16 units from 0. The functions keep no state.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/ustring.h"

namespace pelmar::client {

// The library's separators, each exactly one character.
inline constexpr char16_t kRecordSeparatorChar = 0xFFFF;
inline constexpr char16_t kFieldSeparatorChar = 0xFFFE;
inline constexpr char16_t kItemSeparatorChar = 0xFFFD;
inline constexpr char16_t kReservedSeparatorChar = 0xFFFC;
inline constexpr char16_t kListSeparatorChar = u';';
inline constexpr char16_t kParamSeparatorChar = 0xFFFB;

namespace detail {
inline constexpr char16_t kSeparatorChars[6] = {kRecordSeparatorChar, kFieldSeparatorChar, kItemSeparatorChar,
                                                kReservedSeparatorChar, kListSeparatorChar, kParamSeparatorChar};
}  // namespace detail

// Between records (rows); also between an AppID and its URL selector.
inline constexpr std::u16string_view RecordSeparator{&detail::kSeparatorChars[0], 1};
// Between the fields of a record.
inline constexpr std::u16string_view FieldSeparator{&detail::kSeparatorChars[1], 1};
// Between the items of one field.
inline constexpr std::u16string_view ItemSeparator{&detail::kSeparatorChars[2], 1};
// Between the items of short code lists.
inline constexpr std::u16string_view ListSeparator{&detail::kSeparatorChars[4], 1};
// Between the parameters of an input value, and between the error number and the result of a reply.
inline constexpr std::u16string_view ParamSeparator{&detail::kSeparatorChars[5], 1};

// The separators in their fixed order: record, field, item, reserved (unused), list, parameter.
inline constexpr std::array<std::u16string_view, 6> DelimiterTable = {
    RecordSeparator, FieldSeparator, ItemSeparator, std::u16string_view{&detail::kSeparatorChars[3], 1},
    ListSeparator,   ParamSeparator};

// A field found in a text: its characters and the position of its first character.
struct FoundField {
  std::u16string field;
  std::int32_t position = 0;
};

// Field n (from 0) of text split at separator, and its position. A field number past the last
// field, a negative number, and a separator the text does not hold (for n >= 1) give the empty
// field at position 0. An empty separator does not split: the whole text is field 0.
FoundField FindField(std::u16string_view text, std::u16string_view separator, std::int32_t n);

// FindField without the position.
std::u16string GetField(std::u16string_view text, std::u16string_view separator, std::int32_t n);

// Number of fields of text for separator: 0 for the empty text, else 1 plus the number of
// occurrences of separator (overlapping occurrences of a longer separator each count). An empty
// separator does not split: a non-empty text is one field.
std::int32_t CountFields(std::u16string_view text, std::u16string_view separator);

// The fields of text joined by newSeparator instead of oldSeparator. The empty text and an empty
// old separator give the empty text; an empty new separator runs the fields together.
std::u16string ReplaceSeparator(std::u16string_view text, std::u16string_view oldSeparator,
                                std::u16string_view newSeparator);

// The key that scrambles the stored database user name and password is an installation setting:
// the text value "Credential Key" under HKEY_LOCAL_MACHINE "Software\Torvane\Ulvo\Pelmar\Security".
inline constexpr std::u16string_view kCredentialKeyPath = u"Software\\Torvane\\Ulvo\\Pelmar\\Security";
inline constexpr std::u16string_view kCredentialKeyValue = u"Credential Key";
// Its installed default, used when the setting is missing: 8 printable ASCII characters. The only
// place the value is written in code.
inline constexpr std::string_view kDefaultCredentialKey = "tV9kQ2mR";
inline constexpr std::size_t kCredentialKeyLength = 8;

// The credential key from the registry store (ANSI bytes), or the default when the value or its
// key is missing or the value is empty. The text is returned as stored; DecodeRegistryCredential checks it.
std::string ReadCredentialKey();

// True when key is usable as the credential key: exactly 8 printable ASCII characters.
bool IsValidCredentialKey(std::string_view key);

// Decodes, in place, the first length bytes of an ANSI buffer: each byte is XORed with key byte
// (index mod 8), except that a byte equal to its key byte stays as it is, so no decoded byte is
// ever NUL. The same call turns plain text into its stored form and back. Gives buffer back.
// Raises E_INVALIDARG when key is not 8 printable ASCII characters, E_POINTER for a null buffer
// with a non-zero length. Without a key argument the installed setting is used (ReadCredentialKey).
char* DecodeRegistryCredential(char* buffer, std::size_t length, std::string_view key);
char* DecodeRegistryCredential(char* buffer, std::size_t length);
// The same over a whole byte string.
std::string& DecodeRegistryCredential(std::string& bytes, std::string_view key);
std::string& DecodeRegistryCredential(std::string& bytes);

}  // namespace pelmar::client
