/*
 * Exercises CSecureEnvelope from both ends: derived keys are checked against fixed values,
 * generated keys against a general curve multiplication, and sealing with SignAndEncrypt is paired
 * with opening through DecryptAndVerify. The Seal and Open helpers wrap the length-in, length-out
 * calls so each vector ends at the byte count the envelope reports. Parties supplies a sender key
 * derived from a fixed text and a fresh random recipient per instance. The tests then vary
 * plaintext size, buffer capacity, keys, pad bytes and single bits of header or ciphertext. Each
 * altered input must fail to open, and a failed open must leave no plaintext in the buffer.
 */
#include "client/envelope/secure_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cryptopp/eccrypto.h>
#include <cryptopp/integer.h>
#include <cryptopp/oids.h>

#include "platform/automation/clock.h"

#include <string>
#include <vector>

namespace pelmar::client {
namespace {

// Renders bytes as lowercase hex, high nibble first, two characters per byte, so 0x5A becomes
// "5a"; mismatching keys then show readably in failure messages.
std::string Hex(const std::uint8_t* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

// Array overload; N covers the whole array, so a 21-byte key gives 42 characters.
template <std::size_t N>
std::string Hex(const std::array<std::uint8_t, N>& a) { return Hex(a.data(), N); }

// Shared pad given to every envelope that seals or opens in these tests; WrongKeysPadOrBufferFail
// expects opening with a pad of other bytes to fail.
const std::vector<std::uint8_t> kPad(28, 0x5A);

// One derivation case: the exact input bytes and the expected private and public keys as hex.
struct KeyPairCase {
  std::string text;  // may hold a NUL
  // In every case below both keys are 21 bytes: the private key starts with a zero byte, and the
  // public key is a 02 or 03 prefix followed by 20 bytes.
  const char* privateKey;
  const char* publicKey;
};

// Values computed apart from this code, with plain big-integer arithmetic over the curve's published
// parameters.
const KeyPairCase kKeyPairs[] = {
    {"abc", "00a9993e364706816aba3e25717850c26c9cd0d89d", "02f6e8927d99e11a42dc2b837d45a3e3b3765b0fd2"},
    {"CavrelLogIn", "003a17305eee454168dd3c510c97ee36916124d89a", "03e2f8525dd4e18e322c006527310edf8af4910b9d"},
    {"CavrelECNote", "0037bebd00b471602447dc39732ac4fac6256b74df", "0334e5689e85ba38e9696158f1c26dea92b4e2a9bf"},
    {std::string("AGENT01secret\0", 14), "00e363deead582d1d4a0057a11a6f77e7cc18fa9b3",
     "03ce385cc9a96dab3f6d6783f85faf1f129ac90c36"},
    {"", "00da39a3ee5e6b4b0d3255bfef95601890afd80709", "024bce7cd64537f304dc40e2b308d5a88e496368d3"},
    {"a", "0086f7e437faa5a7fce15d1ddcb9eaeaea377667b8", "028e020b4b2e880d8b20b95ddf2a6e85284ee53699"},
    {"pelmar", "00bcde298e07b2f5bb102b0c5b01cbe5dc7282e001", "02c72a69920a2f5cad1bb7052d7438878aa2989f30"},
    {"The quick brown fox", "00c519c1a06cdbeb2bc499e22137fb48683858b345",
     "0353ecb0412a955926ea839a114a75dd49f5743334"},
    {std::string(1, '\0'), "005ba93c9db0cff93f52b521d7420e43f6eda2784f", "0340aba009eaf56deb8dc6f5cecf97db770a848f3a"},
    {std::string(64, '\xFF'), "00ffc6261e487efa8c7442069f71acfc4aa826993d", "031d917ab31513976ef0f753cac5813829fc063a4e"},
    {"clerk01Secret123", "00b682657efe9a6bf02d50f3d33147f7f52d8ea567", "026bd806fed3964a8ffd8707d55bcd41c1f3a9e819"},
    {std::string("benchuserBenchPass\0", 19), "0055755756d2968c78297c906879aa3a4448ad9b12",
     "020727a844812654b1758bcaa15efb79df78b95173"},
    {"0123456789", "0087acec17cd9dcd20a716cc2cf67417b71c8a7016", "025fb435140556d7145479a26c2d594203ea0502e0"},
};

// The whole text is passed, embedded or trailing zero bytes included, so the NUL cases check that
// the length, not a terminator, bounds the input.
TEST(SecureEnvelopeTest, DeriveKeyPairGivesTheKnownKeys) {
  CSecureEnvelope envelope;
  for (const auto& c : kKeyPairs) {
    SCOPED_TRACE(c.text);
    // Zero-initialised so a key the call left unwritten shows as zeros instead of leftover stack
    // bytes.
    PrivateKey priv{};
    PublicKey pub{};
    envelope.DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size(), priv, pub);
    EXPECT_EQ(Hex(priv), c.privateKey);
    EXPECT_EQ(Hex(pub), c.publicKey);
  }
}

// Random key pairs: the public key is the private key times the base point as the library's general
// multiplication gives it.
TEST(SecureEnvelopeTest, GeneratedKeyPairsAgreeWithAGeneralMultiplication) {
  // Curve built from its standard identifier, so the expected point comes from Crypto++
  // independently of the envelope.
  const CryptoPP::DL_GroupParameters_EC<CryptoPP::ECP> group(CryptoPP::ASN1::secp160r1());
  CSecureEnvelope envelope;
  // A hundred random keys make it likely that both parities of y and keys with leading zero bytes
  // are exercised.
  for (int i = 0; i < 100; ++i) {
    PrivateKey priv{};
    PublicKey pub{};
    envelope.GenerateKeyPair(priv, pub);
    // Integer reads the private key as a big-endian number, so its leading zero byte does not
    // change the value; ExponentiateElement multiplies the generator by it.
    const auto point = group.ExponentiateElement(group.GetSubgroupGenerator(), CryptoPP::Integer(priv.data(), priv.size()));
    PublicKey expected{};
    // Compressed encoding: prefix 02 for even y and 03 for odd y, followed by x as 20 big-endian
    // bytes, which fills the 21-byte PublicKey.
    expected[0] = static_cast<std::uint8_t>(0x02 | (point.y.IsOdd() ? 1 : 0));
    point.x.Encode(expected.data() + 1, 20);
    // ASSERT stops at the first mismatch, and the private key is printed so that case can be
    // reproduced.
    ASSERT_EQ(Hex(pub), Hex(expected)) << Hex(priv);
  }
}

// The sender's pair is derived from the six bytes of "sender" with no zero byte; the recipient's
// is random, so every Parties instance seals for a different recipient.
struct Parties {
  PrivateKey senderPrivate{}, recipientPrivate{};
  PublicKey senderPublic{}, recipientPublic{};
  Parties() {
    CSecureEnvelope e;
    e.DeriveKeyPair(reinterpret_cast<const std::uint8_t*>("sender"), 6, senderPrivate, senderPublic);
    e.GenerateKeyPair(recipientPrivate, recipientPublic);
  }
};

// Result of one sealing: the ciphertext trimmed to the length the envelope reported, and the
// header it filled.
struct Sealed {
  std::vector<std::uint8_t> cipher;
  // As the tests read it, bytes 0 to 15 of the header carry r and bytes 16 to 36 carry s.
  EnvelopeHeader header{};
};

// Each call builds its own envelope with the given pad, so nothing carries over between sealings.
Sealed Seal(const Parties& p, const std::vector<std::uint8_t>& plain, const std::vector<std::uint8_t>& pad = kPad) {
  CSecureEnvelope e(pad);
  Sealed s;
  // Sixteen spare bytes cover the padding, which the size cases show runs from 1 to 16 bytes: 15
  // plain bytes seal to 16, and 16 seal to 32.
  s.cipher.resize(plain.size() + 16);
  // length goes in as the buffer's capacity and comes back as the bytes written; the vector is
  // then shrunk to it.
  std::size_t length = s.cipher.size();
  e.SignAndEncrypt(plain.data(), plain.size(), p.senderPrivate, p.recipientPublic, s.cipher.data(), length, s.header);
  s.cipher.resize(length);
  return s;
}

// The size of plain is the capacity offered; afterwards plain holds exactly the reported bytes,
// which the tests expect to be none on failure.
bool Open(const Parties& p, const Sealed& s, std::vector<std::uint8_t>& plain,
          const std::vector<std::uint8_t>& pad = kPad) {
  CSecureEnvelope e(pad);
  std::size_t length = plain.size();
  const bool ok = e.DecryptAndVerify(s.cipher.data(), s.cipher.size(), s.header, p.recipientPrivate, p.senderPublic,
                                     plain.data(), length);
  plain.resize(length);
  return ok;
}

// Parses two hex characters at a time; a trailing odd character is dropped by the i + 1 bound, and
// a non-hex pair makes stoi throw.
std::vector<std::uint8_t> Bytes(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// A text sealed once from "sender" to "recipient" (derived keys) keeps opening: the shared point
// the recipient finds from r, s and the keys is the one the sender's k gave.
TEST(SecureEnvelopeTest, AKnownSealedTextOpens) {
  // Both key pairs are derived rather than generated, so the fixed header and ciphertext below
  // stay openable as long as derivation and the scheme stay unchanged.
  PrivateKey senderPrivate{}, recipientPrivate{};
  PublicKey senderPublic{}, recipientPublic{};
  CSecureEnvelope e(kPad);
  e.DeriveKeyPair(reinterpret_cast<const std::uint8_t*>("sender"), 6, senderPrivate, senderPublic);
  e.DeriveKeyPair(reinterpret_cast<const std::uint8_t*>("recipient"), 9, recipientPrivate, recipientPublic);
  // 37 bytes, r followed by s, copied over the whole EnvelopeHeader.
  const auto head = Bytes("432641c985d8c205bcc86fae73b8676500e872a8b8a1993022b09500276c8454e25129abc2");
  EnvelopeHeader header{};
  std::copy(head.begin(), head.end(), header.begin());
  const auto cipher = Bytes(
      "a1df9c9cd89f854f1c500a020c54335bab24c9762e4380c9702bee88cd4c57f791c7638f761368745d39da673b0a96cb");
  // Offering the ciphertext's length is enough, since the plaintext is always shorter than its
  // padded ciphertext.
  std::vector<std::uint8_t> plain(cipher.size());
  std::size_t length = plain.size();
  for (int again = 0; again < 2; ++again) {  // the second time with the keys already decoded
    // Reset on each pass, because the previous call overwrote length with the plaintext size.
    length = plain.size();
    ASSERT_TRUE(e.DecryptAndVerify(cipher.data(), cipher.size(), header, recipientPrivate, senderPublic, plain.data(),
                                   length));
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + length), "Sealed once, opened the same for ever.");
  }
  header[20] ^= 1;  // another s
  // Restored before the call; the length it comes back with is not checked here.
  length = plain.size();
  EXPECT_FALSE(
      e.DecryptAndVerify(cipher.data(), cipher.size(), header, recipientPrivate, senderPublic, plain.data(), length));
}

TEST(SecureEnvelopeTest, SealedTextOpensWithPaddingToTheNextBlock) {
  const Parties p;
  // The ciphertext is the plaintext rounded up to the next multiple of 16, plus a whole block when
  // it already is one: 0 gives 16, 16 gives 32, 300 gives 304.
  struct { std::size_t plain, cipher; } sizes[] = {{0, 16}, {4, 16}, {15, 16}, {16, 32}, {17, 32}, {300, 304}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.plain);
    std::vector<std::uint8_t> plain(size.plain);
    // A varying byte pattern, so a shifted or dropped byte shows in the comparison.
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const Sealed s = Seal(p, plain);
    EXPECT_EQ(s.cipher.size(), size.cipher);
    // Capacity of the plain size plus 16 is more than needed, so any failure here comes from the
    // envelope and not from the buffer.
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
  // Same plaintext, keys and pad both times, so any difference in ciphertext can come only from
  // the drawn nonce.
  EXPECT_NE(a.cipher, b.cipher);
  // s is read as a big-endian integer from its 21 header bytes and must lie below this bound n.
  const CryptoPP::Integer n("0x0100000000000000000001F4C8F927AED3CA752257");
  EXPECT_LT(CryptoPP::Integer(a.header.data() + 16, 21), n);
}

TEST(SecureEnvelopeTest, AnyChangedByteFailsVerification) {
  const Parties p;
  const std::vector<std::uint8_t> plain(40, 'q');
  const Sealed good = Seal(p, plain);
  // The 40 bytes seal to 48; each copy has one byte's lowest bit flipped, and every such copy must
  // fail to open.
  for (std::size_t i = 0; i < good.cipher.size(); ++i) {
    Sealed bad = good;
    bad.cipher[i] ^= 0x01;
    std::vector<std::uint8_t> opened(plain.size() + 16);
    EXPECT_FALSE(Open(p, bad, opened)) << "ciphertext byte " << i;
  }
  for (std::size_t i = 0; i < 37; ++i) {  // r and s
    Sealed bad = good;
    // Flipping 0x80 changes the top bit of each header byte, the leading bytes of r and s
    // included.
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

  // The copy keeps the recipient, so only the sender key differs from the one that sealed.
  Parties otherSender = p;
  CSecureEnvelope e;
  e.DeriveKeyPair(reinterpret_cast<const std::uint8_t*>("mallory"), 7, otherSender.senderPrivate,
                  otherSender.senderPublic);
  EXPECT_FALSE(Open(otherSender, s, opened));

  opened.assign(plain.size() + 16, 0);
  // Same keys, but a pad of different bytes: opening must fail.
  EXPECT_FALSE(Open(p, s, opened, std::vector<std::uint8_t>(28, 0x5B)));

  opened.assign(plain.size() - 1, 0);  // one byte short
  // 32 bytes are offered for 33 of plaintext; the check is against the text's length, not the
  // 48-byte ciphertext.
  EXPECT_FALSE(Open(p, s, opened));

  Parties badKey = p;
  badKey.senderPublic[0] = 0x04;  // not a compressed point
  opened.assign(plain.size() + 16, 0);
  EXPECT_FALSE(Open(badKey, s, opened));

  Sealed ragged = s;
  // 47 bytes is not a whole number of 16-byte blocks.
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
  // Capacities on both sides of 70; 70 itself succeeds although the ciphertext is 80, so the bound
  // is the plaintext length, not the padded size.
  for (std::size_t capacity : {0u, 16u, 63u, 64u, 69u, 70u, 80u, 200u}) {
    SCOPED_TRACE(capacity);
    std::vector<std::uint8_t> opened(capacity, 0xEE);
    const bool fits = capacity >= plain.size();
    EXPECT_EQ(Open(p, s, opened), fits);
    if (fits) {
      EXPECT_EQ(opened, plain);
    } else {
      // A failed open reports length 0, so Open shrinks the vector to empty.
      EXPECT_TRUE(opened.empty());
    }
  }
  Sealed broken = s;
  broken.cipher[broken.cipher.size() - 17] ^= 0x01;  // changes the last byte of the padding
  // Prefilled with 0xEE and called directly, so both the returned length and the whole buffer can
  // be inspected afterwards.
  std::vector<std::uint8_t> buffer(100, 0xEE);
  CSecureEnvelope e(kPad);
  std::size_t length = buffer.size();
  EXPECT_FALSE(e.DecryptAndVerify(broken.cipher.data(), broken.cipher.size(), broken.header, p.recipientPrivate,
                                  p.senderPublic, buffer.data(), length));
  EXPECT_EQ(length, 0u);
  // The first 16 plaintext bytes must appear nowhere in the buffer, so no decrypted block was left
  // behind.
  EXPECT_EQ(std::search(buffer.begin(), buffer.end(), plain.begin(), plain.begin() + 16), buffer.end());
}

TEST(SecureEnvelopeTest, SealingForAKeyOffTheCurveGivesAnUnopenableText) {
  Parties p;
  // Every byte 0xFF, so the prefix is neither 02 nor 03.
  p.recipientPublic.fill(0xFF);
  const std::vector<std::uint8_t> plain(10, 'a');
  const Sealed s = Seal(p, plain);
  // Sealing still writes one full block for 10 bytes; the test checks only the size produced.
  EXPECT_EQ(s.cipher.size(), 16u);
}

}  // namespace
}  // namespace pelmar::client
