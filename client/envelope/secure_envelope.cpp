#include "client/envelope/secure_envelope.h"

#include <cryptopp/eccrypto.h>
#include <cryptopp/ecp.h>
#include <cryptopp/integer.h>
#include <cryptopp/misc.h>
#include <cryptopp/rng.h>
#include <cryptopp/sha.h>
#include <cryptopp/twofish.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/automation/clock.h"
#include "platform/automation/error.h"
#include "platform/automation/guid.h"

namespace pelmar::client {

namespace {

using CryptoPP::ECP;
using CryptoPP::Integer;
using Point = ECP::Point;

// secp160r1 (SEC 2).
constexpr const char* kPrime = "0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF7FFFFFFF";
constexpr const char* kCoefficientA = "0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF7FFFFFFC";
constexpr const char* kCoefficientB = "0x1C97BEFC54BD7A8B65ACF89F81D4D4ADC565FA45";
constexpr const char* kOrder = "0x0100000000000000000001F4C8F927AED3CA752257";
constexpr std::uint8_t kBasePoint[kPublicKeySize] = {0x02, 0x4A, 0x96, 0xB5, 0x68, 0x8E, 0xF5, 0x73, 0x28, 0x46, 0x64,
                                                     0x69, 0x89, 0x68, 0xC3, 0x8B, 0xB9, 0x13, 0xCB, 0xFC, 0x82};

constexpr std::size_t kFieldBytes = 20;
constexpr std::size_t kSecretBytes = 21;
constexpr std::size_t kSOffset = kTagSize;
constexpr std::size_t kSBytes = 21;

// Seconds since 1970 from the OLE date of the system's clock.
std::uint32_t UnixSeconds() {
  const double days = CurrentClock().Now() - 25569.0;
  const double seconds = std::floor(days * 86400.0);
  return seconds <= 0 ? 0u : static_cast<std::uint32_t>(seconds);
}

Integer ReadUnsigned(const std::uint8_t* bytes, std::size_t size) { return Integer(bytes, size, Integer::UNSIGNED); }

}  // namespace

struct CSecureEnvelope::Generator {
  std::unique_ptr<CryptoPP::X917RNG> rng;
};

namespace {

// Multiples of the base point: entry (i, j) of the table is j * 64^i * G in affine coordinates of
// the curve's Montgomery form, for the 27 six-bit digits of a scalar below the order. The table is
// made once per process and only read afterwards. A multiplication adds one entry per non-zero
// digit in Jacobian coordinates and makes the sum affine with one inversion: at most 27 additions
// and no doublings, against about 160 doublings of a general multiplication.
constexpr unsigned kDigitBits = 6;
constexpr unsigned kDigitValues = 1u << kDigitBits;
constexpr unsigned kDigits = 27;  // 162 bits hold every scalar below the 161-bit order

const std::vector<Point>& BaseMultiples(const ECP& montgomery, const Point& base) {
  static const std::vector<Point> table = [&] {
    const CryptoPP::ModularArithmetic& field = montgomery.GetField();
    std::vector<Point> multiples(kDigits * (kDigitValues - 1));
    Point row(field.ConvertIn(base.x), field.ConvertIn(base.y));
    for (unsigned i = 0; i < kDigits; ++i) {
      Point multiple = row;
      for (unsigned j = 1; j < kDigitValues; ++j) {
        multiples[i * (kDigitValues - 1) + j - 1] = multiple;
        multiple = montgomery.Add(multiple, row);
      }
      row = multiple;  // 64 times the row's first entry
    }
    return multiples;
  }();
  return table;
}

// The arithmetic of base-point multiplication for one thread (the field object keeps scratch
// state of its own).
class BaseTable {
 public:
  BaseTable(const ECP& curve, const Point& base, const Integer& order)
      : montgomery_(curve, true),
        field_(montgomery_.GetField()),
        a_(montgomery_.GetA()),
        order_(order),
        table_(BaseMultiples(montgomery_, base)) {}

  // k * G as a point of the curve (k reduced modulo the order first).
  Point Multiply(const Integer& scalar) {
    const Integer k = scalar.IsNegative() || scalar >= order_ ? scalar % order_ : scalar;
    Jacobian sum;
    for (unsigned i = 0; i < kDigits; ++i) {
      const unsigned digit = static_cast<unsigned>(k.GetBits(i * kDigitBits, kDigitBits));
      if (digit != 0) AddAffine(sum, table_[i * (kDigitValues - 1) + digit - 1]);
    }
    return ToAffine(sum);
  }

 private:
  struct Jacobian {
    Integer x, y, z;
    bool identity = true;
  };

  // The field's operations give a reference to the field's own result, which its next operation
  // overwrites: every result is copied into one of the scratch values before the next operation,
  // and no operation takes the field's result as an argument.

  // sum += q (q affine and not the identity).
  void AddAffine(Jacobian& sum, const Point& q) {
    const auto& f = field_;
    if (sum.identity) {
      sum.x = q.x;
      sum.y = q.y;
      sum.z = f.MultiplicativeIdentity();
      sum.identity = false;
      return;
    }
    t1_ = f.Square(sum.z);            // z^2
    t2_ = f.Multiply(t1_, sum.z);     // z^3
    t1_ = f.Multiply(q.x, t1_);       // u = x_q z^2
    h_ = f.Subtract(t1_, sum.x);      // h = u - x
    t2_ = f.Multiply(q.y, t2_);       // s = y_q z^3
    r_ = f.Subtract(t2_, sum.y);      // r = s - y
    if (h_.IsZero()) {
      if (r_.IsZero()) {
        Double(sum);
      } else {
        sum.identity = true;  // q is the negative of the sum
      }
      return;
    }
    t1_ = f.Square(h_);               // h^2
    t2_ = f.Multiply(t1_, h_);        // h^3
    t3_ = f.Multiply(sum.x, t1_);     // v = x h^2
    sum.z = f.Multiply(sum.z, h_);
    t1_ = f.Square(r_);
    t1_ = f.Subtract(t1_, t2_);
    t4_ = f.Double(t3_);
    sum.x = f.Subtract(t1_, t4_);     // x' = r^2 - h^3 - 2v
    t3_ = f.Subtract(t3_, sum.x);
    t3_ = f.Multiply(r_, t3_);
    t2_ = f.Multiply(sum.y, t2_);
    sum.y = f.Subtract(t3_, t2_);     // y' = r (v - x') - y h^3
  }

  void Double(Jacobian& p) {
    const auto& f = field_;
    if (p.y.IsZero()) {
      p.identity = true;
      return;
    }
    t1_ = f.Square(p.y);              // y^2
    t2_ = f.Multiply(p.x, t1_);
    t2_ = f.Double(t2_);
    t2_ = f.Double(t2_);              // s = 4 x y^2
    t3_ = f.Square(p.x);
    t4_ = f.Double(t3_);
    t3_ = f.Add(t4_, t3_);            // 3 x^2
    t4_ = f.Square(p.z);
    t4_ = f.Square(t4_);
    t4_ = f.Multiply(a_, t4_);
    h_ = f.Add(t3_, t4_);             // m = 3 x^2 + a z^4
    p.z = f.Multiply(p.y, p.z);
    p.z = f.Double(p.z);              // z' = 2 y z
    t3_ = f.Square(h_);
    t4_ = f.Double(t2_);
    p.x = f.Subtract(t3_, t4_);       // x' = m^2 - 2s
    t1_ = f.Square(t1_);
    t1_ = f.Double(t1_);
    t1_ = f.Double(t1_);
    t1_ = f.Double(t1_);              // 8 y^4
    t2_ = f.Subtract(t2_, p.x);
    t2_ = f.Multiply(h_, t2_);
    p.y = f.Subtract(t2_, t1_);       // y' = m (s - x') - 8 y^4
  }

  Point ToAffine(const Jacobian& p) {
    if (p.identity) return Point();
    const auto& f = field_;
    t1_ = f.MultiplicativeInverse(p.z);
    t2_ = f.Square(t1_);
    t1_ = f.Multiply(t2_, t1_);
    t2_ = f.Multiply(p.x, t2_);
    t3_ = f.Multiply(p.y, t1_);
    Point affine;
    affine.identity = false;
    affine.x = f.ConvertOut(t2_);
    affine.y = f.ConvertOut(t3_);
    return affine;
  }

  ECP montgomery_;
  const CryptoPP::ModularArithmetic& field_;
  Integer a_;
  Integer order_;
  const std::vector<Point>& table_;
  Integer t1_, t2_, t3_, t4_, h_, r_;
};

}  // namespace

// The curve objects of one thread, built on its first envelope: the arithmetic objects hold scratch
// state, so threads do not share them.
struct CSecureEnvelope::Curve {
  CryptoPP::DL_GroupParameters_EC<ECP> group;
  Integer n;
  BaseTable base;

  explicit Curve(const CryptoPP::DL_GroupParameters_EC<ECP>& parameters)
      : group(parameters),
        n(group.GetSubgroupOrder()),
        base(group.GetCurve(), group.GetSubgroupGenerator(), n) {}

  static Curve& OfThisThread();

  // The shared secret of a point: its x coordinate as 21 unsigned big-endian bytes.
  static void SecretOf(const Point& point, std::uint8_t (&out)[kSecretBytes]) {
    point.x.Encode(out, kSecretBytes, Integer::UNSIGNED);
  }

  // A compressed key's point; the last few keys decoded are kept, since a party seals for and
  // opens from the same few keys call after call.
  bool Decode(const PublicKey& key, Point& point) {
    if (key[0] != 0x02 && key[0] != 0x03) return false;
    for (const DecodedKey& known : decoded_) {
      if (known.valid && known.key == key) {
        point = known.point;
        return true;
      }
    }
    if (!group.GetCurve().DecodePoint(point, key.data(), key.size()) || point.identity) return false;
    DecodedKey& slot = decoded_[nextDecoded_++ % std::size(decoded_)];
    slot.key = key;
    slot.point = point;
    slot.valid = true;
    return true;
  }

  void Encode(const Point& point, PublicKey& key) const {
    key[0] = static_cast<std::uint8_t>(0x02 | (point.y.IsOdd() ? 1 : 0));
    point.x.Encode(key.data() + 1, kFieldBytes, Integer::UNSIGNED);
  }

 private:
  struct DecodedKey {
    PublicKey key{};
    Point point;
    bool valid = false;
  };
  DecodedKey decoded_[4];
  unsigned nextDecoded_ = 0;
};

CSecureEnvelope::CSecureEnvelope(std::span<const std::uint8_t> macPad)
    : creationTime_(UnixSeconds()), macPad_(macPad.begin(), macPad.end()) {
  // The generator's key and the free part of its seed come from the operating system's entropy
  // source; a predictable k would give away the sender's private key through s.
  std::uint8_t key[16];
  std::uint8_t seed[16];
  SystemRandomBytes(key, sizeof key);
  std::memcpy(seed, &creationTime_, sizeof creationTime_);
  SystemRandomBytes(seed + sizeof creationTime_, sizeof seed - sizeof creationTime_);
  generator_ = std::make_unique<Generator>();
  generator_->rng = std::make_unique<CryptoPP::X917RNG>(new CryptoPP::Twofish::Encryption(key, sizeof key), seed);
  CryptoPP::SecureWipeArray(key, sizeof key);
  CryptoPP::SecureWipeArray(seed, sizeof seed);
  InitCurve();
}

CSecureEnvelope::~CSecureEnvelope() {
  if (!macPad_.empty()) CryptoPP::SecureWipeArray(macPad_.data(), macPad_.size());
}

namespace {

// The curve as loaded once per process from the published parameters.
const CryptoPP::DL_GroupParameters_EC<ECP>& Secp160r1() {
  static const CryptoPP::DL_GroupParameters_EC<ECP> group = [] {
    const Integer p(kPrime);
    ECP ec(p, Integer(kCoefficientA), Integer(kCoefficientB));
    Point g;
    if (!ec.DecodePoint(g, kBasePoint, sizeof kBasePoint)) ThrowHr(E_UNEXPECTED, u"The curve's base point is invalid.");
    CryptoPP::DL_GroupParameters_EC<ECP> params;
    params.Initialize(ec, g, Integer(kOrder), Integer::One());
    return params;
  }();
  return group;
}

}  // namespace

CSecureEnvelope::Curve& CSecureEnvelope::Curve::OfThisThread() {
  thread_local Curve curve(Secp160r1());
  return curve;
}

// Every operation works on the curve objects of the thread it runs on.
void CSecureEnvelope::InitCurve() { Curve::OfThisThread(); }

void CSecureEnvelope::DeriveKeyPair(const std::uint8_t* text, std::size_t length, PrivateKey& privateKey,
                                    PublicKey& publicKey) const {
  std::uint8_t digest[CryptoPP::SHA1::DIGESTSIZE];
  CryptoPP::SHA1().CalculateDigest(digest, length ? text : reinterpret_cast<const std::uint8_t*>(""), length);
  privateKey[0] = 0;
  std::memcpy(privateKey.data() + 1, digest, sizeof digest);
  Curve& c = Curve::OfThisThread();
  c.Encode(c.base.Multiply(ReadUnsigned(digest, sizeof digest)), publicKey);
}

void CSecureEnvelope::GenerateKeyPair(PrivateKey& privateKey, PublicKey& publicKey) {
  Curve& c = Curve::OfThisThread();
  const Integer x(*generator_->rng, Integer::One(), c.n - 1);
  x.Encode(privateKey.data(), privateKey.size(), Integer::UNSIGNED);
  c.Encode(c.base.Multiply(x), publicKey);
}

namespace {

struct DerivedKeys {
  std::uint8_t cipherKey[16];
  std::uint8_t macKey[16];
  ~DerivedKeys() {
    CryptoPP::SecureWipeArray(cipherKey, sizeof cipherKey);
    CryptoPP::SecureWipeArray(macKey, sizeof macKey);
  }
};

void DeriveKeys(const std::uint8_t (&secret)[kSecretBytes], DerivedKeys& keys) {
  std::uint8_t d[CryptoPP::SHA256::DIGESTSIZE];
  CryptoPP::SHA256().CalculateDigest(d, secret, sizeof secret);
  std::memcpy(keys.cipherKey, d, 16);
  std::memcpy(keys.macKey, d + 16, 16);
  CryptoPP::SecureWipeArray(d, sizeof d);
}

// outer = SHA-1(MAC key || pad || SHA-1(MAC key || text)); the tag is its first 16 bytes.
void ComputeTag(const DerivedKeys& keys, const std::vector<std::uint8_t>& pad, const std::uint8_t* text,
                std::size_t length, std::uint8_t (&tag)[kTagSize]) {
  std::uint8_t inner[CryptoPP::SHA1::DIGESTSIZE];
  std::uint8_t outer[CryptoPP::SHA1::DIGESTSIZE];
  CryptoPP::SHA1 sha;
  sha.Update(keys.macKey, sizeof keys.macKey);
  if (length) sha.Update(text, length);
  sha.Final(inner);
  sha.Update(keys.macKey, sizeof keys.macKey);
  if (!pad.empty()) sha.Update(pad.data(), pad.size());
  sha.Update(inner, sizeof inner);
  sha.Final(outer);
  std::memcpy(tag, outer, kTagSize);
}

}  // namespace

void CSecureEnvelope::SignAndEncrypt(const std::uint8_t* plain, std::size_t plainLength,
                                     const PrivateKey& senderPrivate, const PublicKey& recipientPublic,
                                     std::uint8_t* cipher, std::size_t& cipherLength, EnvelopeHeader& header) {
  const std::size_t padded = (plainLength / kBlockSize + 1) * kBlockSize;
  if (cipherLength < padded) ThrowHr(E_INVALIDARG, u"The ciphertext buffer is too small.");

  Curve& c = Curve::OfThisThread();
  const Integer k(*generator_->rng, Integer::One(), c.n - 1);

  std::uint8_t secret[kSecretBytes];
  Point recipient;
  if (c.Decode(recipientPublic, recipient)) {
    Curve::SecretOf(c.group.ExponentiateElement(recipient, k), secret);
  } else {
    // Not a point of the curve: nobody can open what is sealed here, and the server's answer decides.
    generator_->rng->GenerateBlock(secret, sizeof secret);
  }
  DerivedKeys keys;
  DeriveKeys(secret, keys);
  CryptoPP::SecureWipeArray(secret, sizeof secret);

  std::uint8_t tag[kTagSize];
  ComputeTag(keys, macPad_, plain, plainLength, tag);
  std::memcpy(header.data(), tag, kTagSize);

  // s = (k - x_s * r) mod n
  const Integer xs = ReadUnsigned(senderPrivate.data(), senderPrivate.size());
  const Integer r = ReadUnsigned(tag, kTagSize);
  const Integer s = (k - xs * r) % c.n;
  s.Encode(header.data() + kSOffset, kSBytes, Integer::UNSIGNED);

  // Twofish-128, CBC, zero initial vector, PKCS #7 padding over the whole plaintext. Each block
  // is chained to the ciphertext block before it, which is already in place in cipher.
  CryptoPP::Twofish::Encryption twofish(keys.cipherKey, sizeof keys.cipherKey);
  static constexpr std::uint8_t kZeroChain[kBlockSize] = {};
  const std::uint8_t* chain = kZeroChain;
  std::uint8_t block[kBlockSize];
  for (std::size_t offset = 0; offset < padded; offset += kBlockSize) {
    if (offset + kBlockSize <= plainLength) {
      std::memcpy(block, plain + offset, kBlockSize);
    } else {
      for (std::size_t i = 0; i < kBlockSize; ++i) {
        const std::size_t at = offset + i;
        block[i] = at < plainLength ? plain[at] : static_cast<std::uint8_t>(padded - plainLength);
      }
    }
    for (std::size_t i = 0; i < kBlockSize; ++i) block[i] ^= chain[i];
    twofish.ProcessBlock(block, cipher + offset);
    chain = cipher + offset;
  }
  CryptoPP::SecureWipeArray(block, sizeof block);
  cipherLength = padded;
}

bool CSecureEnvelope::DecryptAndVerify(const std::uint8_t* cipher, std::size_t cipherLength,
                                       const EnvelopeHeader& header, const PrivateKey& recipientPrivate,
                                       const PublicKey& senderPublic, std::uint8_t* plain, std::size_t& plainLength) {
  const std::size_t capacity = plainLength;
  plainLength = 0;
  if (cipherLength == 0 || cipherLength % kBlockSize != 0) return false;

  Curve& c = Curve::OfThisThread();
  Point sender;
  if (!c.Decode(senderPublic, sender)) return false;

  const Integer r = ReadUnsigned(header.data(), kTagSize);
  const Integer s = ReadUnsigned(header.data() + kSOffset, kSBytes);
  const Integer xr = ReadUnsigned(recipientPrivate.data(), recipientPrivate.size());

  // P = x_r * (s*G + r*Q_s), which is the sender's k*Q_r. Every point of the curve has order n,
  // so P = (x_r*s mod n)*G + (x_r*r mod n)*Q_s: one multiplication of the base point (from its
  // table) and one of the sender's point, instead of two of the latter. The values come from
  // outside: a multiplier that is 0 mod n is never handed to the arithmetic (it faults on a zero
  // exponent). A tag that is 0 mod n makes the sender's key drop out, so such a text proves nothing
  // and does not verify; s = 0 mod n only drops the base point's term.
  const Integer rx = xr * r % c.n;
  if (rx.IsZero()) return false;
  const Integer sx = xr * s % c.n;
  const Point senderTerm = c.group.ExponentiateElement(sender, rx);
  const Point shared = sx.IsZero() ? senderTerm : c.group.GetCurve().Add(c.base.Multiply(sx), senderTerm);
  if (shared.identity) return false;
  std::uint8_t secret[kSecretBytes];
  Curve::SecretOf(shared, secret);
  DerivedKeys keys;
  DeriveKeys(secret, keys);
  CryptoPP::SecureWipeArray(secret, sizeof secret);

  CryptoPP::Twofish::Decryption twofish(keys.cipherKey, sizeof keys.cipherKey);
  // CBC: each block opened and combined with the ciphertext block before it (zero before the
  // first).
  auto openBlock = [&](std::size_t offset, std::uint8_t* out) {
    if (offset == 0) {
      twofish.ProcessBlock(cipher, out);
    } else {
      twofish.ProcessAndXorBlock(cipher + offset, cipher + offset - kBlockSize, out);
    }
  };
  const std::size_t whole = cipherLength - kBlockSize;
  if (capacity >= whole) {
    // Every block but the last (which holds the padding) goes straight into plain.
    for (std::size_t offset = 0; offset < whole; offset += kBlockSize) openBlock(offset, plain + offset);
    std::uint8_t last[kBlockSize];
    openBlock(whole, last);
    const std::uint8_t pad = last[kBlockSize - 1];
    bool padded = pad != 0 && pad <= kBlockSize;
    for (std::size_t i = kBlockSize - (padded ? pad : 0); padded && i < kBlockSize; ++i) padded = last[i] == pad;
    const std::size_t length = cipherLength - (padded ? pad : 0);
    if (!padded || length > capacity) {
      // Nothing of a text that cannot be opened stays behind.
      CryptoPP::SecureWipeArray(plain, whole);
      CryptoPP::SecureWipeArray(last, sizeof last);
      return false;
    }
    if (length > whole) std::memcpy(plain + whole, last, length - whole);
    CryptoPP::SecureWipeArray(last, sizeof last);
    std::uint8_t tag[kTagSize];
    ComputeTag(keys, macPad_, plain, length, tag);
    plainLength = length;
    return CryptoPP::VerifyBufsEqual(tag, header.data(), kTagSize);
  }

  std::vector<std::uint8_t> text(cipherLength);
  for (std::size_t offset = 0; offset < cipherLength; offset += kBlockSize) openBlock(offset, text.data() + offset);
  const std::uint8_t pad = text.back();
  if (pad == 0 || pad > kBlockSize) return false;
  for (std::size_t i = cipherLength - pad; i < cipherLength; ++i) {
    if (text[i] != pad) return false;
  }
  const std::size_t length = cipherLength - pad;
  if (length > capacity) return false;

  std::uint8_t tag[kTagSize];
  ComputeTag(keys, macPad_, text.data(), length, tag);
  if (length) std::memcpy(plain, text.data(), length);
  plainLength = length;
  CryptoPP::SecureWipeArray(text.data(), text.size());
  return CryptoPP::VerifyBufsEqual(tag, header.data(), kTagSize);
}

}  // namespace pelmar::client
