#include "client/text/delimited.h"

#include <new>

#include "platform/automation/error.h"

namespace pelmar::client {

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

// Runs body, turning an exhausted allocation into the library's error.
template <class Body>
auto Guarded(Body body) -> decltype(body()) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    ThrowHr(E_OUTOFMEMORY);
  }
}

}  // namespace

FoundField FindField(std::u16string_view text, std::u16string_view separator, std::int32_t n) {
  return Guarded([&]() -> FoundField {
    FoundField found;
    text = UpToNul(text);
    separator = UpToNul(separator);
    if (text.empty()) return found;
    if (n < 0) return found;

    std::size_t start = 0;
    if (n > 0) {
      if (separator.empty()) return found;
      // Step over n occurrences, each search starting behind the whole separator found last.
      std::size_t from = 0;
      for (std::int32_t counter = 0; counter < n; ++counter) {
        const std::size_t at = text.find(separator, from);
        if (at == npos) return found;
        from = at + separator.size();
      }
      start = from;
    }
    std::size_t end = separator.empty() ? npos : text.find(separator, start);
    if (end == npos) end = text.size();
    found.field.assign(text.substr(start, end - start));
    found.position = static_cast<std::int32_t>(start);
    return found;
  });
}

std::u16string GetField(std::u16string_view text, std::u16string_view separator, std::int32_t n) {
  return FindField(text, separator, n).field;
}

std::int32_t CountFields(std::u16string_view text, std::u16string_view separator) {
  text = UpToNul(text);
  separator = UpToNul(separator);
  if (text.empty()) return 0;
  if (separator.empty()) return 1;
  std::int32_t count = 1;
  // Each further search starts one character behind the start of the last occurrence, so
  // overlapping occurrences of a longer separator each count.
  for (std::size_t at = text.find(separator); at != npos; at = text.find(separator, at + 1)) ++count;
  return count;
}

std::u16string ReplaceSeparator(std::u16string_view text, std::u16string_view oldSeparator,
                                std::u16string_view newSeparator) {
  return Guarded([&]() -> std::u16string {
    text = UpToNul(text);
    oldSeparator = UpToNul(oldSeparator);
    newSeparator = UpToNul(newSeparator);
    std::u16string result;
    if (text.empty() || oldSeparator.empty()) return result;

    // One pass over the fields as GetField splits them (behind each whole separator). CountFields
    // may count more fields when a longer separator overlaps itself; those fields are empty, so
    // only their separators are appended.
    const std::int32_t count = CountFields(text, oldSeparator);
    std::int32_t written = 0;
    std::size_t start = 0;
    while (written < count) {
      const std::size_t at = text.find(oldSeparator, start);
      if (written > 0) result.append(newSeparator);
      result.append(text.substr(start, (at == npos ? text.size() : at) - start));
      ++written;
      if (at == npos) break;
      start = at + oldSeparator.size();
    }
    for (; written < count; ++written) result.append(newSeparator);
    return result;
  });
}

bool IsValidCredentialKey(std::string_view key) {
  if (key.size() != kCredentialKeyLength) return false;
  for (const char c : key) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

char* DecodeRegistryCredential(char* buffer, std::size_t length, std::string_view key) {
  if (!IsValidCredentialKey(key)) ThrowHr(E_INVALIDARG, u"The credential key must be 8 printable ASCII characters.");
  if (length == 0) return buffer;
  if (buffer == nullptr) ThrowHr(E_POINTER);
  for (std::size_t i = 0; i < length; ++i) {
    const char decoded = static_cast<char>(buffer[i] ^ key[i % kCredentialKeyLength]);
    if (decoded != '\0') buffer[i] = decoded;
  }
  return buffer;
}

char* DecodeRegistryCredential(char* buffer, std::size_t length) {
  return DecodeRegistryCredential(buffer, length, ReadCredentialKey());
}

std::string& DecodeRegistryCredential(std::string& bytes, std::string_view key) {
  DecodeRegistryCredential(bytes.data(), bytes.size(), key);
  return bytes;
}

std::string& DecodeRegistryCredential(std::string& bytes) { return DecodeRegistryCredential(bytes, ReadCredentialKey()); }

}  // namespace pelmar::client
