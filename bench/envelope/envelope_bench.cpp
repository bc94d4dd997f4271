// Sealing and opening one request against the same number of bare secp160r1 scalar
// multiplications in Crypto++, in one run. Sealing does one scalar multiplication (k·Q_r) and
// opening three (s·G, r·Q_s and x_r times their sum), so one round counts four. Target: sealing plus
// opening within 1.3 times the cost of their scalar multiplications. The last line states the
// ratio and the target; the exit code is 1 when the target is missed.
#include <benchmark/benchmark.h>

#include <cryptopp/eccrypto.h>
#include <cryptopp/ecp.h>
#include <cryptopp/oids.h>
#include <cryptopp/osrng.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "client/envelope/proxy_envelope.h"

namespace {

using namespace pelmar;
using namespace pelmar::client;

constexpr int kRounds = 200;
constexpr int kScalarMultiplicationsPerRound = 4;
constexpr double kTarget = 1.3;

double g_envelopeSeconds = 0;
double g_scalarSeconds = 0;

struct Parties {
  PrivateKey clientPrivate{}, serverPrivate{};
  PublicKey clientPublic{}, serverPublic{};
  Parties() {
    CSecureEnvelope e;
    e.GenerateKeyPair(clientPrivate, clientPublic);
    e.GenerateKeyPair(serverPrivate, serverPublic);
  }
};

// A typical call: an AppID and a few parameters.
const std::u16string kAppId = u"UlvoGIUWR.CoverNote.Read";
const std::u16string kInput = u"CN2026000123\uFFFBAGENT01\uFFFB01-Dec-2026\uFFFBPRIVATE\uFFFBWXY 1234";

// One request sealed by the client and opened by the server.
void SealAndOpen(const Parties& p, const std::vector<std::uint8_t>& pad, const UserIdField& user,
                 benchmark::State& state) {
  const Variant body =
      ProxyEnvelope::BuildRequest(kProxyMarker, kAppId, kInput, p.clientPrivate, p.serverPublic, user, pad);
  ProxyEnvelope::Frame frame;
  ProxyEnvelope::ReadFrame(kProxyMarker, body.Bytes(), true, frame);
  CSecureEnvelope envelope(pad);
  std::vector<std::uint8_t> plain(frame.plainLength);
  std::size_t length = plain.size();
  const bool ok = envelope.DecryptAndVerify(frame.ciphertext.data(), frame.ciphertext.size(), frame.header,
                                            p.serverPrivate, p.clientPublic, plain.data(), length);
  if (!ok) state.SkipWithError("the request did not open");
  benchmark::DoNotOptimize(plain.data());
}

// The two are measured round by round in turn, so that a change of machine load touches both alike.
void BM_EnvelopeAgainstScalarMultiplications(benchmark::State& state) {
  const Parties p;
  const std::vector<std::uint8_t> pad(28, 0x5C);
  const UserIdField user = *MakeUserIdField(u"AGENT01");

  CryptoPP::AutoSeededRandomPool rng;
  const CryptoPP::DL_GroupParameters_EC<CryptoPP::ECP> group(CryptoPP::ASN1::secp160r1());
  const CryptoPP::Integer n = group.GetSubgroupOrder();
  std::vector<CryptoPP::ECP::Point> points;
  std::vector<CryptoPP::Integer> scalars;
  for (int i = 0; i < kScalarMultiplicationsPerRound; ++i) {
    points.push_back(group.ExponentiateBase(CryptoPP::Integer(rng, CryptoPP::Integer::One(), n - 1)));
    scalars.emplace_back(rng, CryptoPP::Integer::One(), n - 1);
  }

  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    double envelope = 0;
    double scalar = 0;
    for (int i = 0; i < kRounds; ++i) {
      auto start = Clock::now();
      SealAndOpen(p, pad, user, state);
      envelope += std::chrono::duration<double>(Clock::now() - start).count();
      start = Clock::now();
      for (int j = 0; j < kScalarMultiplicationsPerRound; ++j) {
        const auto point = group.ExponentiateElement(points[j], scalars[j]);
        benchmark::DoNotOptimize(point.x);
      }
      scalar += std::chrono::duration<double>(Clock::now() - start).count();
    }
    g_envelopeSeconds = envelope;
    g_scalarSeconds = scalar;
    state.SetIterationTime(envelope + scalar);
  }
  state.counters["seal_open_us"] = 1e6 * g_envelopeSeconds / kRounds;
  state.counters["scalar_mults_us"] = 1e6 * g_scalarSeconds / kRounds;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("EnvelopeAgainstScalarMultiplications", BM_EnvelopeAgainstScalarMultiplications)
      ->Iterations(1)
      ->UseManualTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_envelopeSeconds <= 0 || g_scalarSeconds <= 0) {
    std::printf("ratio: not measured (target: sealing plus opening within %.1f times their scalar multiplications)\n",
                kTarget);
    return 1;
  }
  const double ratio = g_envelopeSeconds / g_scalarSeconds;
  const bool met = ratio <= kTarget;
  std::printf(
      "ratio %.2f (seal+open %.1f us, %d scalar multiplications %.1f us per request); target: within %.1f times: %s\n",
      ratio, 1e6 * g_envelopeSeconds / kRounds, kScalarMultiplicationsPerRound, 1e6 * g_scalarSeconds / kRounds,
      kTarget, met ? "met" : "MISSED");
  return met ? 0 : 1;
}
