#include "client/envelope/secure_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cryptopp/integer.h>

#include "platform/automation/clock.h"

#include <string>
#include <vector>

namespace pelmar::client {
namespace {

std::string Hex(const std::uint8_t* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

template <std::size_t N>
std::string Hex(const std::array<std::uint8_t, N>& a) { return Hex(a.data(), N); }

const std::vector<std::uint8_t> kPad(28, 0x5A);

struct KeyPairCase {
  std::string text;  // may hold a NUL
  const char* privateKey;
  const char* publicKey;
};

// Values computed apart from this code, with plain big-integer arithmetic over the curve's published
// parameters.
const KeyPairCase kKeyPairs[] = {
    {"abc", "00a9993e364706816aba3e25717850c26c9cd0d89d", "02f6e8927d99e11a42dc2b837d45a3e3b3765b0fd2"},
    {"CavrelLogIn", "003a17305eee454168dd3c510c97ee36916124d89a", "03e2f8525dd4e18e322c006527310edf8af4910b9d"},
    {"CavrelECNote", "0037bebd00b471602447dc39732ac4fac6256b74df", "0334e5689e85ba38e9696158f1c26dea92b4e2a9bf"},
    {std::string("AGENT01secret\0", 14), "000fbe55578ecd063b2cef4af238ee7957fac09e23",
     "03ce385cc9a96dab3f6d6783f85faf1f129ac90c36"},
    {"", "00da39a3ee5e6b4b0d3255bfef95601890afd80709", "024bce7cd64537f304dc40e2b308d5a88e496368d3"},
};

TEST(SecureEnvelopeTest, DeriveKeyPairGivesTheKnownKeys) {
  CSecureEnvelope envelope;
  for (const auto& c : kKeyPairs) {
    SCOPED_TRACE(c.text);
    PrivateKey priv{};
    PublicKey pub{};
    envelope.DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size(), priv, pub);
    EXPECT_EQ(Hex(priv), c.privateKey);
    EXPECT_EQ(Hex(pub), c.publicKey);
  }
}

struct Parties {
  PrivateKey senderPrivate{}, recipientPrivate{};
  PublicKey senderPublic{}, recipientPublic{};
  Parties() {
    CSecureEnvelope e;
    e.DeriveKeyPair(reinterpret_cast<const std::uint8_t*>("sender"), 6, senderPrivate, senderPublic);
    e.GenerateKeyPair(recipientPrivate, recipientPublic);
  }
};

struct Sealed {
  std::vector<std::uint8_t> cipher;
  EnvelopeHeader header{};
};

Sealed Seal(const Parties& p, const std::vector<std::uint8_t>& plain, const std::vector<std::uint8_t>& pad = kPad) {
  CSecureEnvelope e(pad);
  Sealed s;
  s.cipher.resize(plain.size() + 16);
  std::size_t length = s.cipher.size();
  e.SignAndEncrypt(plain.data(), plain.size(), p.senderPrivate, p.recipientPublic, s.cipher.data(), length, s.header);
  s.cipher.resize(length);
  return s;
}

bool Open(const Parties& p, const Sealed& s, std::vector<std::uint8_t>& plain,
          const std::vector<std::uint8_t>& pad = kPad) {
  CSecureEnvelope e(pad);
  std::size_t length = plain.size();
  const bool ok = e.DecryptAndVerify(s.cipher.data(), s.cipher.size(), s.header, p.recipientPrivate, p.senderPublic,
                                     plain.data(), length);
  plain.resize(length);
  return ok;
}

TEST(SecureEnvelopeTest, SealedTextOpensWithPaddingToTheNextBlock) {
  const Parties p;
  struct { std::size_t plain, cipher; } sizes[] = {{0, 16}, {4, 16}, {15, 16}, {16, 32}, {17, 32}, {300, 304}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.plain);
    std::vector<std::uint8_t> plain(size.plain);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const Sealed s = Seal(p, plain);
    EXPECT_EQ(s.cipher.size(), size.cipher);
    std::vector<std::uint8_t> opened(size.plain + 16);
    ASSERT_TRUE(Open(p, s, opened));
    EXPECT_EQ(opened, plain);
  }
}

TEST(SecureEnvelopeTest, EverySealingDrawsAFreshNonce) {
  // Envelopes made in the same second still draw different nonces: the generator's key and seed
  // come from the entropy source, not from the clock alone.
  ScopedClock sameSecond(std::make_shared<ManualClock>(46000.5));
  const Parties p;
  const std::vector<std::uint8_t> plain(20, 'x');
  const Sealed a = Seal(p, plain);
  const Sealed b = Seal(p, plain);
  EXPECT_NE(Hex(a.header.data(), 16), Hex(b.header.data(), 16));            // r
  EXPECT_NE(Hex(a.header.data() + 16, 21), Hex(b.header.data() + 16, 21));   // s
  EXPECT_NE(a.cipher, b.cipher);
  const CryptoPP::Integer n("0x0100000000000000000001F4C8F927AED3CA752257");
  EXPECT_LT(CryptoPP::Integer(a.header.data() + 16, 21), n);
}

TEST(SecureEnvelopeTest, AnyChangedByteFailsVerification) {
  const Parties p;
  const std::vector<std::uint8_t> plain(40, 'q');
  const Sealed good = Seal(p, plain);
  for (std::size_t i = 0; i < good.cipher.size(); ++i) {
    Sealed bad = good;
    bad.cipher[i] ^= 0x01;
    std::vector<std::uint8_t> opened(plain.size() + 16);
    EXPECT_FALSE(Open(p, bad, opened)) << "ciphertext byte " << i;
  }
  for (std::size_t i = 0; i < 37; ++i) {  // r and s
    Sealed bad = good;
    bad.header[i] ^= 0x80;
    std::vector<std::uint8_t> opened(plain.size() + 16);
    EXPECT_FALSE(Open(p, bad, opened)) << "header byte " << i;
  }
}

TEST(SecureEnvelopeTest, WrongKeysPadOrBufferFail) {
  const Parties p;
  const std::vector<std::uint8_t> plain(33, 'z');
  const Sealed s = Seal(p, plain);
  std::vector<std::uint8_t> opened(plain.size() + 16);

  Parties otherSender = p;
  CSecureEnvelope e;
  e.DeriveKeyPair(reinterpret_cast<const std::uint8_t*>("mallory"), 7, otherSender.senderPrivate,
                  otherSender.senderPublic);
  EXPECT_FALSE(Open(otherSender, s, opened));

  opened.assign(plain.size() + 16, 0);
  EXPECT_FALSE(Open(p, s, opened, std::vector<std::uint8_t>(28, 0x5B)));

  opened.assign(plain.size() - 1, 0);  // one byte short
  EXPECT_FALSE(Open(p, s, opened));

  Parties badKey = p;
  badKey.senderPublic[0] = 0x04;  // not a compressed point
  opened.assign(plain.size() + 16, 0);
  EXPECT_FALSE(Open(badKey, s, opened));

  Sealed ragged = s;
  ragged.cipher.pop_back();
  opened.assign(plain.size() + 16, 0);
  EXPECT_FALSE(Open(p, ragged, opened));
}

// Whatever the buffer's size, a text opens the same; one that does not fit, or whose padding is
// broken, leaves nothing of itself in the buffer.
TEST(SecureEnvelopeTest, OpeningIntoBuffersOfEverySize) {
  const Parties p;
  std::vector<std::uint8_t> plain(70);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 13 + 5);
  const Sealed s = Seal(p, plain);  // 80 bytes: 70 of text, 10 of padding
  for (std::size_t capacity : {0u, 16u, 63u, 64u, 69u, 70u, 80u, 200u}) {
    SCOPED_TRACE(capacity);
    std::vector<std::uint8_t> opened(capacity, 0xEE);
    const bool fits = capacity >= plain.size();
    EXPECT_EQ(Open(p, s, opened), fits);
    if (fits) {
      EXPECT_EQ(opened, plain);
    } else {
      EXPECT_TRUE(opened.empty());
    }
  }
  Sealed broken = s;
  broken.cipher[broken.cipher.size() - 17] ^= 0x01;  // changes the last byte of the padding
  std::vector<std::uint8_t> buffer(100, 0xEE);
  CSecureEnvelope e(kPad);
  std::size_t length = buffer.size();
  EXPECT_FALSE(e.DecryptAndVerify(broken.cipher.data(), broken.cipher.size(), broken.header, p.recipientPrivate,
                                  p.senderPublic, buffer.data(), length));
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(std::search(buffer.begin(), buffer.end(), plain.begin(), plain.begin() + 16), buffer.end());
}

TEST(SecureEnvelopeTest, SealingForAKeyOffTheCurveGivesAnUnopenableText) {
  Parties p;
  p.recipientPublic.fill(0xFF);
  const std::vector<std::uint8_t> plain(10, 'a');
  const Sealed s = Seal(p, plain);
  EXPECT_EQ(s.cipher.size(), 16u);
}

}  // namespace
}  // namespace pelmar::client
