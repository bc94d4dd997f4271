#pragma once
// Elliptic-curve signcryption of one message over secp160r1: the sender's private key and the
// recipient's public key give a one-time shared point, from which a Twofish-128 key and a MAC key
// are derived. The 85-byte header carries the tag r and the value s that let the recipient recover
// the shared point and check that the text comes from the holder of the sender's key.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace pelmar::client {

inline constexpr std::size_t kPrivateKeySize = 21;
inline constexpr std::size_t kPublicKeySize = 21;
inline constexpr std::size_t kHeaderSize = 85;
inline constexpr std::size_t kTagSize = 16;
inline constexpr std::size_t kBlockSize = 16;

// Unsigned big-endian integer, left-padded with zero bytes.
using PrivateKey = std::array<std::uint8_t, kPrivateKeySize>;
// SEC 1 compressed point: 0x02 or 0x03, then the 20-byte x coordinate.
using PublicKey = std::array<std::uint8_t, kPublicKeySize>;
// Tag r at 0 (16 bytes), s at 16 (21 bytes), 48 reserved bytes at 37.
using EnvelopeHeader = std::array<std::uint8_t, kHeaderSize>;

class CSecureEnvelope {
 public:
  // The MAC pad is the installation's shared constant (both ends must use the same bytes).
  explicit CSecureEnvelope(std::span<const std::uint8_t> macPad = {});
  ~CSecureEnvelope();
  CSecureEnvelope(const CSecureEnvelope&) = delete;
  CSecureEnvelope& operator=(const CSecureEnvelope&) = delete;

  // Makes sure the calling thread has its secp160r1 objects: the domain parameters, the base
  // point from its compressed form and the table of its multiples (built once per thread).
  void InitCurve();

  // The key pair that follows from a text: x = SHA-1 of the text's bytes, public key x·G.
  void DeriveKeyPair(const std::uint8_t* text, std::size_t length, PrivateKey& privateKey, PublicKey& publicKey) const;
  // A random key pair, x drawn uniformly from 1 to n - 1.
  void GenerateKeyPair(PrivateKey& privateKey, PublicKey& publicKey);

  // Seals plaintext for the recipient. cipher must hold plainLength + 16 bytes; cipherLength
  // holds its capacity on entry and the bytes written on return.
  void SignAndEncrypt(const std::uint8_t* plain, std::size_t plainLength, const PrivateKey& senderPrivate,
                      const PublicKey& recipientPublic, std::uint8_t* cipher, std::size_t& cipherLength,
                      EnvelopeHeader& header);

  // Opens a sealed text into plain (capacity plainLength on entry, bytes written on return).
  // False when the tag does not match, the ciphertext or its padding is malformed, the sender's
  // key is not a point of the curve, or the text would not fit the buffer.
  bool DecryptAndVerify(const std::uint8_t* cipher, std::size_t cipherLength, const EnvelopeHeader& header,
                        const PrivateKey& recipientPrivate, const PublicKey& senderPublic, std::uint8_t* plain,
                        std::size_t& plainLength);

  // Creation time, seconds since 1970.
  std::uint32_t CreationTime() const { return creationTime_; }

 private:
  struct Curve;
  struct Generator;

  std::uint32_t creationTime_ = 0;
  std::unique_ptr<Generator> generator_;
  std::vector<std::uint8_t> macPad_;
};

}  // namespace pelmar::client
