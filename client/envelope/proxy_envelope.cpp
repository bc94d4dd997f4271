#include "client/envelope/proxy_envelope.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

#include "client/text/delimited.h"
#include "platform/automation/codepage.h"

namespace pelmar::client {

namespace {

// A length text larger than this cannot describe a body that fits in memory.
constexpr std::size_t kLargestLength = 1'000'000'000'000'000;

}  // namespace

std::optional<UserIdField> MakeUserIdField(std::u16string_view userId) {
  const std::string ansi = ToAnsi(UpToNul(userId));
  if (ansi.size() >= kUserIdFieldSize) return std::nullopt;
  UserIdField field{};
  std::memcpy(field.data(), ansi.data(), ansi.size());
  return field;
}

std::u16string UserIdOfField(const UserIdField& field) {
  const auto end = std::find(field.begin(), field.end(), 0);
  return FromAnsi(std::string_view(reinterpret_cast<const char*>(field.data()), end - field.begin()));
}

namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

char16_t UnitAt(std::span<const std::uint8_t> bytes, std::size_t i) {
  return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

// The UTF-16LE units of bytes appended to text.
void AppendUnits(std::span<const std::uint8_t> bytes, std::size_t units, std::u16string& text) {
  const std::size_t at = text.size();
  text.resize(at + units);
  if constexpr (kLittleEndian) {
    if (units) std::memcpy(text.data() + at, bytes.data(), 2 * units);
  } else {
    for (std::size_t i = 0; i < units; ++i) text[at + i] = UnitAt(bytes, i);
  }
}

}  // namespace

ByteArray PlaintextBytes(std::u16string_view text) {
  ByteArray bytes(2 * text.size() + 2);
  if constexpr (kLittleEndian) {
    if (!text.empty()) std::memcpy(bytes.data(), text.data(), 2 * text.size());
  } else {
    for (std::size_t i = 0; i < text.size(); ++i) {
      bytes[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
  }
  // The closing NUL unit is already zero.
  return bytes;
}

std::u16string PlaintextText(std::span<const std::uint8_t> bytes) {
  std::u16string text;
  AppendUnits(bytes, bytes.size() / 2, text);
  const std::size_t nul = text.find(u'\0');
  if (nul != std::u16string::npos) text.resize(nul);
  return text;
}

std::optional<ReplyText> SplitReplyText(std::u16string_view text) {
  text = UpToNul(text);
  const std::size_t separator = text.find(ParamSeparator);
  const std::u16string_view number = text.substr(0, separator);
  std::size_t at = 0;
  bool negative = false;
  if (at < number.size() && (number[at] == u'-' || number[at] == u'+')) {
    negative = number[at] == u'-';
    ++at;
  }
  const std::size_t firstDigit = at;
  long long value = 0;
  while (at < number.size() && number[at] >= u'0' && number[at] <= u'9') {
    value = value * 10 + (number[at] - u'0');
    if (value > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
    ++at;
  }
  if (at == firstDigit) return std::nullopt;
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  ReplyText reply;
  reply.error = static_cast<std::int32_t>(value);
  // A separator found means at least two fields.
  if (separator != std::u16string_view::npos) reply.returnValue = std::u16string(text.substr(separator + 1));
  return reply;
}

namespace ProxyEnvelope {

ByteArray WriteFrame(std::string_view marker, std::size_t plainLength, const UserIdField* userId,
                     const EnvelopeHeader& header, std::span<const std::uint8_t> ciphertext) {
  const std::string length = std::to_string(plainLength);
  ByteArray body(kMarkerSize + length.size() + 1 + (userId ? kUserIdFieldSize : 0) + kHeaderSize + ciphertext.size());
  auto out = std::copy_n(marker.begin(), kMarkerSize, body.begin());
  out = std::copy(length.begin(), length.end(), out);
  *out++ = 0;
  if (userId) out = std::copy(userId->begin(), userId->end(), out);
  out = std::copy(header.begin(), header.end(), out);
  std::copy(ciphertext.begin(), ciphertext.end(), out);
  return body;
}

FrameStatus ReadFrame(std::string_view marker, std::span<const std::uint8_t> body, bool withUserId, Frame& frame) {
  if (body.empty()) return FrameStatus::Malformed;
  const std::size_t markerBytes = std::min(body.size(), kMarkerSize);
  if (std::memcmp(body.data(), marker.data(), markerBytes) != 0) return FrameStatus::BadMarker;
  if (body.size() <= kMarkerSize) return FrameStatus::Malformed;

  // The length text: ASCII digits up to a NUL that lies inside the body.
  std::size_t at = kMarkerSize;
  std::size_t length = 0;
  while (at < body.size() && body[at] != 0) {
    if (body[at] < '0' || body[at] > '9') return FrameStatus::Malformed;
    // Beyond any body that fits in memory the value no longer matters (see PlainCapacity).
    length = std::min(length * 10 + (body[at] - '0'), kLargestLength);
    ++at;
  }
  if (at == body.size() || at == kMarkerSize) return FrameStatus::Malformed;
  ++at;

  if (withUserId) {
    if (body.size() - at < kUserIdFieldSize) return FrameStatus::Malformed;
    UserIdField field{};
    std::memcpy(field.data(), body.data() + at, kUserIdFieldSize);
    field.back() = 0;
    frame.userId = field;
    at += kUserIdFieldSize;
  }
  if (body.size() - at < kHeaderSize) return FrameStatus::Malformed;
  std::memcpy(frame.header.data(), body.data() + at, kHeaderSize);
  at += kHeaderSize;
  frame.ciphertext = body.subspan(at);
  // A padded ciphertext is whole blocks; anything else is not a sealed body. The length text is
  // the room the text is opened into: one at least as long as the text opens it whatever its value.
  // A ciphertext longer than the padded length of the text announced cannot open into that room;
  // it is refused here, before any room is taken or any block opened.
  if (frame.ciphertext.empty() || frame.ciphertext.size() % kBlockSize != 0) return FrameStatus::Malformed;
  if (frame.ciphertext.size() > (length / kBlockSize + 1) * kBlockSize) return FrameStatus::Malformed;
  frame.plainLength = length;
  return FrameStatus::Ok;
}

SealedFrame SealFrame(std::string_view marker, std::initializer_list<std::u16string_view> pieces,
                      const UserIdField* userId, const PrivateKey& senderPrivate, const PublicKey& recipientPublic,
                      std::span<const std::uint8_t> macPad) {
  std::size_t units = 1;  // the closing NUL
  for (std::u16string_view piece : pieces) units += piece.size();
  const std::size_t plainLength = 2 * units;
  // The plaintext bytes, written once and never cleared first.
  const std::unique_ptr<std::uint8_t[]> plain(new std::uint8_t[plainLength]);
  std::uint8_t* out = plain.get();
  for (std::u16string_view piece : pieces) {
    if constexpr (kLittleEndian) {
      if (!piece.empty()) std::memcpy(out, piece.data(), 2 * piece.size());
      out += 2 * piece.size();
    } else {
      for (char16_t unit : piece) {
        *out++ = static_cast<std::uint8_t>(unit & 0xFF);
        *out++ = static_cast<std::uint8_t>(unit >> 8);
      }
    }
  }
  out[0] = 0;
  out[1] = 0;

  const std::string length = std::to_string(plainLength);
  const std::size_t padded = (plainLength / kBlockSize + 1) * kBlockSize;
  SealedFrame frame;
  frame.headerOffset = kMarkerSize + length.size() + 1 + (userId ? kUserIdFieldSize : 0);
  frame.cipherOffset = frame.headerOffset + kHeaderSize;
  ByteArray& body = frame.body;
  body.resize(frame.cipherOffset + padded);
  std::memcpy(body.data(), marker.data(), kMarkerSize);
  std::memcpy(body.data() + kMarkerSize, length.data(), length.size());
  body[kMarkerSize + length.size()] = 0;
  if (userId) std::memcpy(body.data() + kMarkerSize + length.size() + 1, userId->data(), kUserIdFieldSize);
  CSecureEnvelope envelope(macPad);
  std::size_t cipherLength = padded;
  EnvelopeHeader header{};
  envelope.SignAndEncrypt(plain.get(), plainLength, senderPrivate, recipientPublic, body.data() + frame.cipherOffset,
                          cipherLength, header);
  std::memcpy(body.data() + frame.headerOffset, header.data(), kHeaderSize);
  body.resize(frame.cipherOffset + cipherLength);
  return frame;
}

Variant BuildRequest(std::string_view marker, std::u16string_view appId, std::u16string_view input,
                     const PrivateKey& senderPrivate, const PublicKey& recipientPublic, const UserIdField& userId,
                     std::span<const std::uint8_t> macPad) {
  const std::u16string field0 = GetField(appId, RecordSeparator, 0);
  return Variant(
      SealFrame(marker, {field0, ParamSeparator, input}, &userId, senderPrivate, recipientPublic, macPad).body);
}

std::int32_t ParseResponse(std::string_view marker, const Variant& body, const PrivateKey& recipientPrivate,
                           const PublicKey& senderPublic, std::span<const std::uint8_t> macPad,
                           std::u16string& returnValue) {
  if (!body.IsByteArray() || body.Bytes().empty()) return ProxyErrorCode::BadReply;
  Frame frame;
  switch (ReadFrame(marker, body.Bytes(), false, frame)) {
    case FrameStatus::BadMarker: return ProxyErrorCode::BadMarker;
    case FrameStatus::Malformed: return ProxyErrorCode::BadReply;
    case FrameStatus::Ok: break;
  }
  CSecureEnvelope envelope(macPad);
  ByteArray plain(frame.PlainCapacity());
  std::size_t plainLength = plain.size();
  if (!envelope.DecryptAndVerify(frame.ciphertext.data(), frame.ciphertext.size(), frame.header, recipientPrivate,
                                 senderPublic, plain.data(), plainLength))
    return ProxyErrorCode::BadReply;
  // The reply text as SplitReplyText reads it, without copying the (long) return value twice:
  // the number comes from the units before the first parameter separator, the return value is
  // the units behind it, both up to the first NUL unit.
  const std::span<const std::uint8_t> bytes(plain.data(), plainLength);
  const std::size_t units = bytes.size() / 2;
  std::size_t at = 0;
  while (at < units && UnitAt(bytes, at) != 0 && UnitAt(bytes, at) != kParamSeparatorChar) ++at;
  std::u16string number;
  AppendUnits(bytes, at, number);
  const auto reply = SplitReplyText(number);
  if (!reply) return ProxyErrorCode::BadReply;
  // Written into the caller's text, whose room a caller asking page after page keeps.
  returnValue.clear();
  if (at < units && UnitAt(bytes, at) == kParamSeparatorChar) {
    AppendUnits(bytes.subspan(2 * (at + 1)), units - at - 1, returnValue);
    const std::size_t nul = returnValue.find(u'\0');
    if (nul != std::u16string::npos) returnValue.resize(nul);
  }
  return reply->error;
}

}  // namespace ProxyEnvelope

}  // namespace pelmar::client
