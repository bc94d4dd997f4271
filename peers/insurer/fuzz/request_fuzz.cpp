// Request bodies as the insurer-server stand-in opens them: raw bodies from the wire, and requests
// sealed by "_LOGIN" whose text, length text or header values come from the input.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/envelope/proxy_envelope.h"
#include "client/envelope/secure_envelope.h"
#include "peers/insurer/insurer_server.h"
#include "platform/testsupport/fuzz_input.h"

using namespace pelmar;
using namespace pelmar::client;

namespace {

// The login key pair is derived from this phrase. The server gets the same phrase, so the "_LOGIN"
// key it registers matches the one the harness seals with.
constexpr std::string_view kPassPhrase = "fuzz pass phrase";

peers::ServerConfig Config() {
  peers::ServerConfig config;
  config.marker = std::string(kProxyMarker);
  CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(peers::kInsurerKeyPhrase.data()),
                                  peers::kInsurerKeyPhrase.size(), config.serverPrivate, config.serverPublic);
  config.loginPassPhrase = std::string(kPassPhrase);
  return config;
}

// The world is built once by TheWorld and shared by every input, so server state and its request
// log carry over from one run to the next.
struct World {
  peers::InsurerServer server{Config()};
  PrivateKey loginPrivate{};
  PublicKey loginPublic{};
  World() {
    CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(kPassPhrase.data()), kPassPhrase.size(),
                                    loginPrivate, loginPublic);
    server.AddUser(u"clerk01", u"secret");
  }
};
World& TheWorld() {
  static World world;
  return world;
}

}  // namespace

// The first byte picks the mode. A mode divisible by 3 sends the rest of the input as a raw body.
// Otherwise a properly sealed request is built and then rewritten, and mode 2 also overwrites the
// first 37 header bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = TheWorld();
  test::FuzzInput in(data, size);
  const std::uint8_t mode = in.Byte();
  if (mode % 3 == 0) {
    const std::string_view rest = in.Rest();
    (void)w.server.Handle("/servlet/proxy", std::span(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size()));
    return 0;
  }
  // The next byte is read as signed, so the length shift is between -128 and 127.
  const int shift = static_cast<std::int8_t>(in.Byte());
  EnvelopeHeader patch{};
  if (mode % 3 == 2)
    for (std::size_t i = 0; i < 37; ++i) patch[i] = in.Byte();
  const std::u16string appId = in.Text();
  const std::u16string input = in.Text();
  const Variant request = ProxyEnvelope::BuildRequest(kProxyMarker, appId, input, w.loginPrivate,
                                                      w.server.Config().serverPublic, *MakeUserIdField(u"_LOGIN"), {});
  // Taken apart and written again with the changed length text and header.
  ProxyEnvelope::Frame frame;
  // A request that was just built must read back correctly. If it does not, the harness traps so
  // the fuzzer reports a crash.
  if (ProxyEnvelope::ReadFrame(kProxyMarker, request.Bytes(), true, frame) != ProxyEnvelope::FrameStatus::Ok)
    __builtin_trap();
  if (mode % 3 == 2) std::copy(patch.begin(), patch.begin() + 37, frame.header.begin());
  // A negative shift larger than the length is clamped to 0 instead of wrapping. For example,
  // plainLength 10 with shift -20 gives 0, and with shift -3 gives 7.
  const std::size_t length =
      shift < 0 && static_cast<std::size_t>(-shift) > frame.plainLength ? 0 : frame.plainLength + shift;
  // The frame is written again with the same user id and ciphertext. Only the length text and, in
  // mode 2, the header differ.
  const ByteArray body = ProxyEnvelope::WriteFrame(kProxyMarker, length, &*frame.userId, frame.header, frame.ciphertext);
  (void)w.server.Handle("/servlet/proxy", body);
  return 0;
}
