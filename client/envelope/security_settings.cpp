/*
 * Reads the envelope's shared secrets from local-machine registry values under the security key;
 * any read that does not return Ok gives an empty result.
 */
#include "client/envelope/security_settings.h"

#include "platform/automation/codepage.h"
#include "platform/registry/store.h"

namespace pelmar::client {

namespace {

std::string ReadAnsiText(std::u16string_view name) {
  std::u16string text;
  if (registry::Current().GetString(registry::Root::LocalMachine, kSecurityKeyPath, name, &text) !=
      registry::Status::Ok)
    return {};
  // The pass phrase is stored as UTF-16 text, and callers get it converted to ANSI bytes.
  return ToAnsi(text);
}

}  // namespace

std::string ReadPreLoginPassPhrase() { return ReadAnsiText(kPreLoginPassPhraseValue); }

std::string ReadEcnPassPhrase() { return ReadAnsiText(kEcnPassPhraseValue); }

// The pad is a binary value, returned byte for byte as stored.
std::vector<std::uint8_t> ReadMacPad() {
  registry::Bytes bytes;
  if (registry::Current().GetBinary(registry::Root::LocalMachine, kSecurityKeyPath, kMacPadValue, &bytes) !=
      registry::Status::Ok)
    return {};
  return bytes;
}

}  // namespace pelmar::client
