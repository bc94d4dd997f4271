// Reply bodies as the client reads them: raw bodies from the wire, and well-sealed replies whose
// text, length text or header values come from the input.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "client/envelope/proxy_envelope.h"
#include "client/envelope/secure_envelope.h"
#include "client/envelope/tests/envelope_keys.h"
#include "client/text/delimited.h"
#include "platform/testsupport/fuzz_input.h"

using namespace pelmar;
using namespace pelmar::client;

namespace {

using Keys = client::test::ClientAndServerKeys;
const Keys& TheKeys() {
  static const Keys keys;
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Keys& k = TheKeys();
  pelmar::test::FuzzInput in(data, size);
  const std::uint8_t mode = in.Byte();
  std::u16string returnValue = u"unchanged";
  if (mode % 3 == 0) {
    // A body as it came.
    const std::string_view rest = in.Rest();
    const Variant body(ByteArray(rest.begin(), rest.end()));
    (void)ProxyEnvelope::ParseResponse(kProxyMarker, body, k.clientPrivate, k.serverPublic, {}, returnValue);
    return 0;
  }
  // A sealed reply: the length text moved by a signed amount, and in mode 2 the header's r and s
  // (and, when asked, the sender's public key) taken from the input.
  const int shift = static_cast<std::int8_t>(in.Byte());
  EnvelopeHeader patch{};
  PublicKey sender = k.serverPublic;
  if (mode % 3 == 2) {
    for (std::size_t i = 0; i < 37; ++i) patch[i] = in.Byte();
    if (in.Byte() & 1)
      for (auto& b : sender) b = in.Byte();
  }
  const std::u16string text = in.Text();
  const ByteArray plain = PlaintextBytes(text);
  CSecureEnvelope envelope;
  ByteArray cipher(plain.size() + kBlockSize);
  std::size_t cipherLength = cipher.size();
  EnvelopeHeader header{};
  envelope.SignAndEncrypt(plain.data(), plain.size(), k.serverPrivate, k.clientPublic, cipher.data(), cipherLength,
                          header);
  cipher.resize(cipherLength);
  if (mode % 3 == 2) std::copy(patch.begin(), patch.begin() + 37, header.begin());
  const std::size_t length = shift < 0 && static_cast<std::size_t>(-shift) > plain.size() ? 0 : plain.size() + shift;
  const Variant body(ProxyEnvelope::WriteFrame(kProxyMarker, length, nullptr, header, cipher));
  const std::int32_t error =
      ProxyEnvelope::ParseResponse(kProxyMarker, body, k.clientPrivate, sender, {}, returnValue);
  // A well-sealed reply whose length text leaves room for its text opens whatever its length text says.
  if (mode % 3 == 1 && shift >= 0 && error == ProxyErrorCode::BadReply && SplitReplyText(text)) __builtin_trap();
  return 0;
}
