#pragma once
// The request and reply bodies of a server call over HTTP: a clear-text frame (marker, length text,
// user id) around a sealed body.
//
// Request: marker (16) | plaintext length in ASCII digits, NUL | user id field (32) | header (85) | ciphertext
// Reply:   marker (16) | plaintext length in ASCII digits, NUL | header (85) | ciphertext
//
// Plaintexts are UTF-16LE and end with one NUL unit that the length counts. A request carries field 0
// of the AppID, the parameter separator and the input; a reply the error number, the parameter
// separator and the return value.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "client/envelope/secure_envelope.h"
#include "platform/automation/variant.h"

namespace pelmar::client {

inline constexpr std::size_t kMarkerSize = 16;
inline constexpr std::size_t kUserIdFieldSize = 32;
// 15 ASCII characters and a NUL.
inline constexpr std::string_view kProxyMarker{"UlvoCavrelProxy\0", kMarkerSize};
inline constexpr std::string_view kEcnMarker{"UlvoProxyECNote\0", kMarkerSize};

// The remote-call error numbers of the HTTP road.
namespace ProxyErrorCode {
inline constexpr std::int32_t Success = 0;
inline constexpr std::int32_t NoUser = 91;
inline constexpr std::int32_t BadReply = 95;
inline constexpr std::int32_t TransportFailure = 97;
inline constexpr std::int32_t BadMarker = 98;
inline constexpr std::int32_t NoAppId = 99;
inline constexpr std::int32_t LocalComponentMissing = -1;
}  // namespace ProxyErrorCode

// ANSI text and NUL; the bytes behind the NUL carry nothing.
using UserIdField = std::array<std::uint8_t, kUserIdFieldSize>;

// The user id field of a user id; nullopt when the id (in the ANSI code page) does not leave room
// for its NUL, that is when it is longer than 31 characters.
std::optional<UserIdField> MakeUserIdField(std::u16string_view userId);
// The text of a user id field (up to its NUL).
std::u16string UserIdOfField(const UserIdField& field);

// UTF-16LE bytes of a text followed by one NUL unit.
ByteArray PlaintextBytes(std::u16string_view text);
// The text of plaintext bytes, up to the first NUL unit (an odd last byte is ignored).
std::u16string PlaintextText(std::span<const std::uint8_t> bytes);

// The error number at the start of a reply text (optional sign, decimal digits, up to the first
// parameter separator) and the return value behind the first parameter separator (empty when there
// is none). nullopt when the text does not begin with a number that fits 32 bits.
struct ReplyText {
  std::int32_t error = 0;
  std::u16string returnValue;
};
std::optional<ReplyText> SplitReplyText(std::u16string_view text);

namespace ProxyEnvelope {

// Builds the request body (a byte array variant) for field 0 of appId and input, sealed with the
// sender's private key for the recipient's public key.
Variant BuildRequest(std::string_view marker, std::u16string_view appId, std::u16string_view input,
                     const PrivateKey& senderPrivate, const PublicKey& recipientPublic, const UserIdField& userId,
                     std::span<const std::uint8_t> macPad);

// Reads a reply body. Gives 0 or the server's number (returnValue set), 98 for a body that does not
// begin with the marker, 95 for a body that is missing, too short, whose text is longer than its
// length text says, or that fails verification (returnValue left as it was). Every offset and length is checked against the
// body before it is used, and the length text against the ciphertext before any room is taken: a
// ciphertext longer than the padded length of the announced text is refused unopened.
std::int32_t ParseResponse(std::string_view marker, const Variant& body, const PrivateKey& recipientPrivate,
                           const PublicKey& senderPublic, std::span<const std::uint8_t> macPad,
                           std::u16string& returnValue);

// The pieces of a request or reply frame, located and checked against the body; the server side
// opens requests and the client side replies with it.
struct Frame {
  std::size_t plainLength = 0;                 // the value of the length text
  std::optional<UserIdField> userId;           // requests only
  EnvelopeHeader header{};
  std::span<const std::uint8_t> ciphertext;
  // The room to open the ciphertext into: the length text's value, but never more than the
  // ciphertext (which is always longer than its plaintext), so a large length text costs nothing.
  std::size_t PlainCapacity() const { return std::min(plainLength, ciphertext.size()); }
};
enum class FrameStatus { Ok, BadMarker, Malformed };
// Malformed also for a ciphertext longer than the padded length its length text announces.
FrameStatus ReadFrame(std::string_view marker, std::span<const std::uint8_t> body, bool withUserId, Frame& frame);

// Writes a frame: marker, length text, the user id field when given, header, ciphertext.
ByteArray WriteFrame(std::string_view marker, std::size_t plainLength, const UserIdField* userId,
                     const EnvelopeHeader& header, std::span<const std::uint8_t> ciphertext);
// A frame sealed in place and where its header and ciphertext lie in the body.
struct SealedFrame {
  ByteArray body;
  std::size_t headerOffset = 0;
  std::size_t cipherOffset = 0;
};
// Seals the plaintext of the pieces (their UTF-16LE units one after the other, then one NUL unit)
// and writes the frame WriteFrame would write for it, the ciphertext sealed straight into the
// body: no copy of the text, its bytes or the ciphertext is made on the way.
SealedFrame SealFrame(std::string_view marker, std::initializer_list<std::u16string_view> pieces,
                      const UserIdField* userId, const PrivateKey& senderPrivate, const PublicKey& recipientPublic,
                      std::span<const std::uint8_t> macPad);

}  // namespace ProxyEnvelope

}  // namespace pelmar::client
