#pragma once
// The key pairs of a client and a server, derived from fixed texts, for the envelope's tests and
// fuzz target.
#include "client/envelope/secure_envelope.h"

namespace pelmar::client::test {

struct ClientAndServerKeys {
  PrivateKey clientPrivate{}, serverPrivate{};
  PublicKey clientPublic{}, serverPublic{};
  ClientAndServerKeys() {
    CSecureEnvelope e;
    e.DeriveKeyPair(reinterpret_cast<const std::uint8_t*>("client"), 6, clientPrivate, clientPublic);
    e.DeriveKeyPair(reinterpret_cast<const std::uint8_t*>("server"), 6, serverPrivate, serverPublic);
  }
};

}  // namespace pelmar::client::test
