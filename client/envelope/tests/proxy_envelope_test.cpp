/*
 * Tests the proxy framing of sealed texts. Requests built by the client are opened as the server
 * would open them, and replies sealed by the server are parsed by the client into an error number
 * and a return value. Keys come from fixed texts, and both ends share the same 28-byte pad, so
 * sealing and opening agree. The cases fix the byte layout of a frame, the padding arithmetic and
 * the user id limit. They also fix how broken or hostile replies are refused without touching the
 * caller's value.
 */
#include "client/envelope/proxy_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "client/envelope/tests/envelope_keys.h"
#include "client/text/delimited.h"
#include "platform/testsupport/heap_watch.h"

namespace pelmar::client {
namespace {

// Every seal and open here uses this same pad, whose size matches kMacPadSize; a different pad on
// one end would change every tag.
const std::vector<std::uint8_t> kPad(28, 0x33);

using Keys = test::ClientAndServerKeys;

// What the server sends back: the reply text sealed by the server for the client.
ByteArray SealReply(std::string_view marker, std::u16string_view text, const Keys& k) {
  const ByteArray plain = PlaintextBytes(text);
  CSecureEnvelope e(kPad);
  // SignAndEncrypt needs (n / 16 + 1) * 16 bytes, which is never more than n + 16; the vector is
  // then cut to the length written, so 16 bytes of text give 32.
  ByteArray cipher(plain.size() + 16);
  std::size_t length = cipher.size();
  EnvelopeHeader header{};
  // Sealed with the server's private key for the client's public key, so it opens with the
  // client's private key and the server's public key.
  e.SignAndEncrypt(plain.data(), plain.size(), k.serverPrivate, k.clientPublic, cipher.data(), length, header);
  cipher.resize(length);
  // A reply frame carries no user id field, hence nullptr; the announced length is the plaintext's
  // byte count.
  return ProxyEnvelope::WriteFrame(marker, plain.size(), nullptr, header, cipher);
}

std::u16string OpenRequest(const ByteArray& body, const Keys& k, ProxyEnvelope::Frame& frame) {
  // Requests are read with a user id field expected; a failed read is recorded, but the open still
  // runs on whatever the frame holds.
  EXPECT_EQ(ProxyEnvelope::ReadFrame(kProxyMarker, body, true, frame), ProxyEnvelope::FrameStatus::Ok);
  CSecureEnvelope e(kPad);
  // The room handed to DecryptAndVerify is exactly the announced plaintext length, so a text
  // longer than announced fails instead of being cut.
  ByteArray plain(frame.plainLength);
  std::size_t length = plain.size();
  // Requests are sealed by the client for the server, so the server's private key and the client's
  // public key open them.
  EXPECT_TRUE(e.DecryptAndVerify(frame.ciphertext.data(), frame.ciphertext.size(), frame.header, k.serverPrivate,
                                 k.clientPublic, plain.data(), length));
  EXPECT_EQ(length, frame.plainLength);
  return PlaintextText(std::span(plain.data(), length));
}

const std::u16string kSep(ParamSeparator);

// With an empty app id and empty input, the plaintext is the separator and a NUL: 2 UTF-16 units,
// 4 bytes, padded to one 16-byte block.
TEST(ProxyEnvelopeTest, EmptyRequestHasTheSmallestLayout) {
  const Keys k;
  const auto user = MakeUserIdField(u"_LOGIN");
  ASSERT_TRUE(user);
  const Variant body = ProxyEnvelope::BuildRequest(kProxyMarker, u"", u"", k.clientPrivate, k.serverPublic, *user, kPad);
  ASSERT_TRUE(body.IsByteArray());
  const ByteArray& b = body.Bytes();
  // P = 4 ("4" and its NUL: L = 1), C = 16: 134 + 1 + 16 bytes.
  ASSERT_EQ(b.size(), 151u);
  // The length digits start right after the 16-byte marker, with their NUL at 17; the user id
  // follows at 18 as ANSI text with its NUL.
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(b.data()), 16), kProxyMarker);
  EXPECT_EQ(b[16], '4');
  EXPECT_EQ(b[17], 0);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(b.data() + 18), 7), std::string_view("_LOGIN\0", 7));
  ProxyEnvelope::Frame frame;
  EXPECT_EQ(OpenRequest(b, k, frame), kSep);
  EXPECT_EQ(UserIdOfField(*frame.userId), u"_LOGIN");
}

TEST(ProxyEnvelopeTest, RequestCarriesTheAppIdWithoutItsSelector) {
  const Keys k;
  const auto user = MakeUserIdField(u"AGENT01");
  // The part of the app id after the record separator is a selector, which the request's plaintext
  // leaves out.
  const std::u16string appId = u"UlvoGIUWR.CoverNote.Read" + std::u16string(RecordSeparator) + u"1";
  const std::u16string input = u"A" + kSep + u"B";
  const Variant body = ProxyEnvelope::BuildRequest(kEcnMarker, appId, input, k.clientPrivate, k.serverPublic, *user, kPad);
  const ByteArray& b = body.Bytes();
  const std::u16string plainText = u"UlvoGIUWR.CoverNote.Read" + kSep + input;
  // The length text counts UTF-16 bytes plus a two-byte NUL: units times two, plus two.
  const std::string length = std::to_string(2 * plainText.size() + 2);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(b.data() + 16), length.size()), length);
  ProxyEnvelope::Frame frame;
  // The body was built under kEcnMarker, so reading it under kProxyMarker reports a bad marker.
  EXPECT_EQ(ProxyEnvelope::ReadFrame(kProxyMarker, b, true, frame), ProxyEnvelope::FrameStatus::BadMarker);
  ASSERT_EQ(ProxyEnvelope::ReadFrame(kEcnMarker, b, true, frame), ProxyEnvelope::FrameStatus::Ok);
  // The size is 134 fixed bytes plus the length digits plus the ciphertext, as in the empty
  // request: 134 + 1 + 16.
  EXPECT_EQ(b.size(), 134 + length.size() + frame.ciphertext.size());
}

TEST(ProxyEnvelopeTest, SixteenBytePlaintextGetsAWholePaddingBlock) {
  const Keys k;
  const auto user = MakeUserIdField(u"U");
  // "ABCDEF" + separator = 7 units + NUL = 16 bytes.
  const Variant body = ProxyEnvelope::BuildRequest(kProxyMarker, u"ABCDEF", u"", k.clientPrivate, k.serverPublic, *user, kPad);
  ProxyEnvelope::Frame frame;
  ASSERT_EQ(ProxyEnvelope::ReadFrame(kProxyMarker, body.Bytes(), true, frame), ProxyEnvelope::FrameStatus::Ok);
  // PKCS #7 always adds padding: 16 bytes of text give (16 / 16 + 1) * 16 = 32 bytes of
  // ciphertext, and the second block is all padding.
  EXPECT_EQ(frame.plainLength, 16u);
  EXPECT_EQ(frame.ciphertext.size(), 32u);
}

// A frame sealed in place is the frame WriteFrame writes for its own header and ciphertext, and
// opens to its pieces one after the other; the same with a user id field and for a text whose
// bytes fill whole blocks.
TEST(ProxyEnvelopeTest, AFrameSealedInPlaceIsTheFrameWrittenAroundItsCiphertext) {
  const Keys k;
  const auto user = MakeUserIdField(u"AGENT01");
  const std::u16string longText(40000, u'\u00e9');
  struct Case {
    std::vector<std::u16string_view> pieces;
    const UserIdField* userId;
  } cases[] = {{{u"0", kSep, u"A\uFFEFB"}, nullptr},
               {{u"", u"", u""}, nullptr},
               {{u"ABCDEF", kSep, u""}, &*user},
               {{u"-2147483648", kSep, longText}, nullptr}};
  // The cases are a text with U+FFEF, an all-empty text (only the NUL, 2 bytes), a user id with
  // exactly one block of text, and 40000 two-byte units behind the lowest 32-bit number.
  for (const Case& c : cases) {
    std::u16string text;
    for (auto piece : c.pieces) text += piece;
    const auto sealed = ProxyEnvelope::SealFrame(kProxyMarker, {c.pieces[0], c.pieces[1], c.pieces[2]}, c.userId,
                                                 k.serverPrivate, k.clientPublic, kPad);
    ProxyEnvelope::Frame frame;
    ASSERT_EQ(ProxyEnvelope::ReadFrame(kProxyMarker, sealed.body, c.userId != nullptr, frame),
              ProxyEnvelope::FrameStatus::Ok);
    EXPECT_EQ(frame.plainLength, 2 * text.size() + 2);
    // The frame's ciphertext points into the sealed body itself, at the offset SealFrame reported,
    // rather than into a copy.
    EXPECT_EQ(frame.ciphertext.data(), sealed.body.data() + sealed.cipherOffset);
    EXPECT_EQ(std::memcmp(sealed.body.data() + sealed.headerOffset, frame.header.data(), kHeaderSize), 0);
    // Writing a frame from the pieces just read reproduces the sealed body byte for byte.
    EXPECT_EQ(ProxyEnvelope::WriteFrame(kProxyMarker, frame.plainLength, c.userId, frame.header, frame.ciphertext),
              sealed.body);
    CSecureEnvelope e(kPad);
    ByteArray plain(frame.plainLength);
    std::size_t length = plain.size();
    // SealFrame used the server's private key and the client's public key, so this opens the frame
    // as the client would.
    ASSERT_TRUE(e.DecryptAndVerify(frame.ciphertext.data(), frame.ciphertext.size(), frame.header, k.clientPrivate,
                                   k.serverPublic, plain.data(), length));
    EXPECT_EQ(ByteArray(plain.begin(), plain.begin() + length), PlaintextBytes(text));
  }
}

TEST(ProxyEnvelopeTest, UserIdFieldHoldsAtMost31Characters) {
  // A field holds at most 31 characters; a 32nd makes MakeUserIdField return nothing.
  EXPECT_TRUE(MakeUserIdField(std::u16string(31, u'x')));
  EXPECT_FALSE(MakeUserIdField(std::u16string(32, u'x')));
  // A non-ASCII character survives the conversion into the field and back.
  EXPECT_EQ(UserIdOfField(*MakeUserIdField(u"Jos\u00e9")), u"Jos\u00e9");
}

TEST(ProxyEnvelopeTest, ReplyTextsGiveErrorAndReturnValue) {
  const Keys k;
  struct Case {
    std::u16string text;
    std::int32_t error;
    std::u16string returnValue;
  } cases[] = {
      {u"0", 0, u""},
      {u"0" + kSep + u"OK", 0, u"OK"},
      {u"5" + kSep + u"A" + kSep + u"B", 5, u"A" + kSep + u"B"},
      {u"-3" + kSep + u"x", -3, u"x"},
      {u"2147483647" + kSep, 2147483647, u""},
      {u"", 95, u"kept"},              // no number: the reply is not accepted
      {kSep + u"x", 95, u"kept"},
      {u"99999999999" + kSep, 95, u"kept"},
  };
  // The error number runs up to the first separator, and the rest, separators included, is the
  // return value. A text with no number, or with one beyond 32 bits such as 99999999999, gives 95
  // and leaves rv as it was.
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    std::u16string rv = u"kept";
    // Each reply is sealed fresh, so every case also passes through decryption and the tag check.
    const Variant body(SealReply(kProxyMarker, c.text, k));
    EXPECT_EQ(ProxyEnvelope::ParseResponse(kProxyMarker, body, k.clientPrivate, k.serverPublic, kPad, rv), c.error);
    EXPECT_EQ(rv, c.returnValue);
  }
}

// A long page of rows comes back whole; the reply text ends at its first NUL unit.
TEST(ProxyEnvelopeTest, LongRepliesAndRepliesWithNulUnits) {
  const Keys k;
  std::u16string page;
  // Rows are added until the page reaches 100000 units, about 200 kB of plaintext, thousands of
  // blocks long.
  for (int i = 0; page.size() < 100000; ++i) {
    page += u"MP/" + ToText(i) + std::u16string(FieldSeparator) + u"Ins\u00e9r\u00e9 \u4e2d" +
            std::u16string(RecordSeparator);
  }
  const std::u16string nul(1, u'\0');
  struct Case {
    std::u16string text;
    std::int32_t error;
    std::u16string returnValue;
  } cases[] = {
      {u"0" + kSep + page, 0, page},
      {u"7" + kSep + u"before" + nul + u"after", 7, u"before"},
      {u"7" + nul + kSep + u"after", 7, u""},
      {u"12" + nul, 12, u""},
  };
  // A NUL ends the reply text wherever it sits: after the number it leaves an empty return value,
  // and after the separator it cuts the value short.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    std::u16string rv = u"kept";
    const Variant body(SealReply(kProxyMarker, c.text, k));
    EXPECT_EQ(ProxyEnvelope::ParseResponse(kProxyMarker, body, k.clientPrivate, k.serverPublic, kPad, rv), c.error);
    EXPECT_EQ(rv, c.returnValue);
  }
}

// Replies that must be refused without reading past the body; the caller's value stays.
TEST(ProxyEnvelopeTest, BrokenRepliesAreRefused) {
  const Keys k;
  const ByteArray good = SealReply(kProxyMarker, u"0" + kSep + u"DATA", k);
  // Copies the good reply and applies one change, so each case starts from the same bytes.
  auto with = [&](auto change) {
    ByteArray b = good;
    change(b);
    return b;
  };
  // Replaces the digits between the marker and their NUL with other digits and keeps everything
  // after them.
  auto lengthText = [](const char* digits) {
    return [digits](ByteArray& b) {
      const auto nul = std::find(b.begin() + 16, b.end(), 0);
      b.erase(b.begin() + 16, nul);
      b.insert(b.begin() + 16, digits, digits + std::strlen(digits));
    };
  };
  struct Case {
    const char* name;
    Variant body;
    std::int32_t error;
  } cases[] = {
      {"empty variant", Variant(), 95},
      {"empty byte array", Variant(ByteArray{}), 95},
      {"text instead of bytes", Variant(u"0"), 95},
      {"error page", Variant(ByteArray{'<', 'h', 't', 'm', 'l', '>', '5', '0', '0'}), 98},
      {"other marker", Variant(SealReply(kEcnMarker, u"0" + kSep + u"DATA", k)), 98},
      {"marker only", Variant(ByteArray(good.begin(), good.begin() + 16)), 95},
      {"part of the marker", Variant(ByteArray(good.begin(), good.begin() + 9)), 95},
      {"no NUL after the length", Variant(ByteArray(good.begin(), good.begin() + 18)), 95},
      {"header cut short", Variant(ByteArray(good.begin(), good.begin() + 60)), 95},
      {"last block missing", Variant(ByteArray(good.begin(), good.end() - 16)), 95},
      {"last byte missing", Variant(ByteArray(good.begin(), good.end() - 1)), 95},
      {"length too small for the text", Variant(with(lengthText("4"))), 95},
      {"length not a number", Variant(with(lengthText("1x"))), 95},
      {"empty length", Variant(with(lengthText(""))), 95},
  };
  // An error page and a reply under another marker give 98, and every other case here gives 95; in
  // each case rv keeps its value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string rv = u"kept";
    EXPECT_EQ(ProxyEnvelope::ParseResponse(kProxyMarker, c.body, k.clientPrivate, k.serverPublic, kPad, rv), c.error);
    EXPECT_EQ(rv, u"kept");
  }
  // Every byte behind the length text: header and ciphertext.
  const std::size_t headerAt = 16 + std::to_string(2 * 7 + 2).size() + 1;
  for (std::size_t i = headerAt; i < good.size(); ++i) {
    if (i >= headerAt + 37 && i < headerAt + 85) continue;  // reserved header bytes carry nothing
    std::u16string rv = u"kept";
    // Flipping one bit of the tag, of s or of any ciphertext block changes the shared point, the
    // padding or the tag, and the reply is refused.
    const Variant body(with([i](ByteArray& b) { b[i] ^= 0x10; }));
    EXPECT_EQ(ProxyEnvelope::ParseResponse(kProxyMarker, body, k.clientPrivate, k.serverPublic, kPad, rv), 95)
        << "byte " << i;
    EXPECT_EQ(rv, u"kept");
  }
  // The unaltered reply still opens, so the refusals above come from the changes alone.
  std::u16string rv;
  EXPECT_EQ(ProxyEnvelope::ParseResponse(kProxyMarker, Variant(good), k.clientPrivate, k.serverPublic, kPad, rv), 0);
  EXPECT_EQ(rv, u"DATA");
}

// The length text is the room the reply is opened into: any room that holds the text opens it.
TEST(ProxyEnvelopeTest, ALengthTextAtLeastTheTextsLengthIsRead) {
  const Keys k;
  const ByteArray good = SealReply(kProxyMarker, u"7" + kSep + u"DATA", k);  // 16 bytes of text
  // Every length of at least the 16 bytes of text is accepted, leading zeros and a 20-digit value
  // included; "4", tried above, is too small.
  for (const char* digits : {"16", "17", "31", "32", "33", "4096", "0000000016", "99999999999999999999"}) {
    SCOPED_TRACE(digits);
    ByteArray b = good;
    const auto nul = std::find(b.begin() + 16, b.end(), 0);
    b.erase(b.begin() + 16, nul);
    b.insert(b.begin() + 16, digits, digits + std::strlen(digits));
    std::u16string rv = u"kept";
    EXPECT_EQ(ProxyEnvelope::ParseResponse(kProxyMarker, Variant(b), k.clientPrivate, k.serverPublic, kPad, rv), 7);
    EXPECT_EQ(rv, u"DATA");
  }
}

// A ciphertext far longer than the text its length text announces is refused before it is opened:
// no room the size of the ciphertext is taken for a text that cannot be the one announced.
TEST(ProxyEnvelopeTest, CiphertextLongerThanItsLengthTextIsRefusedUnopened) {
  const Keys k;
  const ByteArray good = SealReply(kProxyMarker, u"7" + kSep + u"DATA", k);  // 16 bytes of text, 32 of ciphertext
  ByteArray longer = good;
  // 1 MiB of extra bytes follows a 32-byte ciphertext, while the announced 16 bytes of text need
  // exactly 32.
  longer.insert(longer.end(), std::size_t{1} << 20, 0x5A);
  const Variant body(longer);
  std::u16string rv = u"kept";
  std::size_t held = 0;
  {
    // The parse's peak heap use is watched; where the watch is available, it must stay under 64
    // KiB, far below the size of the body.
    pelmar::test::HeapWatch watch;
    EXPECT_EQ(ProxyEnvelope::ParseResponse(kProxyMarker, body, k.clientPrivate, k.serverPublic, kPad, rv), 95);
    held = watch.Peak();
  }
  EXPECT_EQ(rv, u"kept");
  if (pelmar::test::HeapWatch::Available()) EXPECT_LT(held, 64u * 1024);
  ProxyEnvelope::Frame frame;
  // ReadFrame alone already reports the longer body as malformed, with no user id field expected
  // in a reply.
  EXPECT_EQ(ProxyEnvelope::ReadFrame(kProxyMarker, longer, false, frame), ProxyEnvelope::FrameStatus::Malformed);
  EXPECT_EQ(ProxyEnvelope::ReadFrame(kProxyMarker, good, false, frame), ProxyEnvelope::FrameStatus::Ok);
}

// A header whose tag r (or value s) is zero comes only from outside: it must not reach the curve
// arithmetic as a zero multiplier. r = 0 proves nothing and does not verify; texts that verified
// before still do.
TEST(ProxyEnvelopeTest, ZeroTagOrValueInTheHeaderIsRefusedWithoutAFault) {
  const Keys k;
  const ByteArray good = SealReply(kProxyMarker, u"0" + kSep + u"DATA", k);
  // The header offset is 19, as in the broken-reply test; r is its first 16 bytes and s the next
  // 21.
  const std::size_t headerAt = 16 + std::to_string(2 * 7 + 2).size() + 1;
  static const std::uint8_t zero[21] = {};
  const std::uint8_t order[21] = {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0xF4, 0xC8, 0xF9, 0x27, 0xAE, 0xD3, 0xCA, 0x75, 0x22, 0x57};
  struct Case {
    const char* name;
    bool zeroR;
    const std::uint8_t* s;  // nullptr: keep
  } cases[] = {
      {"r zero", true, nullptr},
      {"r and s zero", true, zero},
      {"s zero", false, zero},
      {"s equal to the order", false, order},
  };
  // With r = 0, x_r * r mod n is zero, which DecryptAndVerify refuses before any multiplication.
  // An s that is 0 mod n only drops the base point's term, giving a different shared point, so the
  // padding or tag fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteArray b = good;
    if (c.zeroR) std::fill_n(b.begin() + headerAt, 16, 0);
    if (c.s) std::copy_n(c.s, 21, b.begin() + headerAt + 16);
    std::u16string rv = u"kept";
    EXPECT_EQ(ProxyEnvelope::ParseResponse(kProxyMarker, Variant(b), k.clientPrivate, k.serverPublic, kPad, rv), 95);
    EXPECT_EQ(rv, u"kept");
  }
  // The unchanged reply still opens to DATA with error 0.
  std::u16string rv;
  EXPECT_EQ(ProxyEnvelope::ParseResponse(kProxyMarker, Variant(good), k.clientPrivate, k.serverPublic, kPad, rv), 0);
  EXPECT_EQ(rv, u"DATA");
}

}  // namespace
}  // namespace pelmar::client
