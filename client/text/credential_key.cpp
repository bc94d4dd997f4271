/*
 * Reads the credential key from the local-machine registry store as ANSI text, and falls back to
 * the built-in default when the read fails or gives empty text.
 */
#include "client/text/delimited.h"

#include "platform/automation/codepage.h"
#include "platform/registry/store.h"

namespace pelmar::client {

std::string ReadCredentialKey() {
  std::u16string text;
  if (registry::Current().GetString(registry::Root::LocalMachine, kCredentialKeyPath, kCredentialKeyValue, &text) !=
          registry::Status::Ok ||
      text.empty())
    return std::string(kDefaultCredentialKey);
  return ToAnsi(text);
}

}  // namespace pelmar::client
