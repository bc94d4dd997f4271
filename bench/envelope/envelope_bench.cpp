// Sealing and opening requests against four bare secp160r1 scalar multiplications of arbitrary
// points in Crypto++ per request, in one run, at 2,000 and at 20,000 requests. Four is what a
// request cost when sealing multiplied the recipient's point (k·Q_r) and opening did s·G, r·Q_s and
// x_r times their sum. Target: sealing plus opening at most 0.6 times the four multiplications, at
// both sizes. A line per size states the ratio and whether it holds; the exit code is 1 when one
// misses.
#include <benchmark/benchmark.h>

#include <cryptopp/eccrypto.h>
#include <cryptopp/ecp.h>
#include <cryptopp/oids.h>
#include <cryptopp/osrng.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_rounds.h"
#include "client/envelope/proxy_envelope.h"

namespace {

using namespace pelmar;
using namespace pelmar::client;

// The request counts; a few requests in smoke mode.
const std::vector<int> kSizes = bench::Smoke() ? std::vector<int>{50} : std::vector<int>{2000, 20000};
constexpr int kScalarMultiplicationsPerRound = 4;
constexpr double kTarget = 0.6;

struct Figure {
  int requests = 0;
  double envelopeSeconds = 0;
  double scalarSeconds = 0;
};
std::vector<Figure> g_figures;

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
void BM_EnvelopeAgainstScalarMultiplications(benchmark::State& state, int rounds) {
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
    for (int i = 0; i < rounds; ++i) {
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
    g_figures.push_back({rounds, envelope, scalar});
    state.SetIterationTime(envelope + scalar);
    state.counters["seal_open_us"] = 1e6 * envelope / rounds;
    state.counters["scalar_mults_us"] = 1e6 * scalar / rounds;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int size : kSizes) {
    benchmark::RegisterBenchmark(("EnvelopeAgainstScalarMultiplications/" + std::to_string(size)).c_str(),
                                 BM_EnvelopeAgainstScalarMultiplications, size)
        ->Iterations(1)
        ->UseManualTime();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bool met = !g_figures.empty(), measured = met;
  for (const Figure& f : g_figures) {
    if (f.envelopeSeconds <= 0 || f.scalarSeconds <= 0) {
      std::printf("%d requests: not measured\n", f.requests);
      met = measured = false;
      continue;
    }
    const double ratio = f.envelopeSeconds / f.scalarSeconds;
    const bool holds = ratio <= kTarget;
    met = met && holds;
    std::printf(
        "%d requests: ratio %.2f (seal+open %.1f us, %d scalar multiplications %.1f us per request); target: at "
        "most %.1f: %s\n",
        f.requests, ratio, 1e6 * f.envelopeSeconds / f.requests, kScalarMultiplicationsPerRound,
        1e6 * f.scalarSeconds / f.requests, kTarget, bench::Judged(holds));
  }
  return bench::ExitCode(measured, met);
}
