// The claims grid under the loads an entry page puts on it: filling it row by row, removing a row
// (the whole body is rebuilt) and reading every row back by its id, as the entry state does when
// the user leaves the tab.
#include <benchmark/benchmark.h>

#include "pages/toolkit/grids/claim.h"
#include "platform/dom/dom.h"

namespace {

using namespace pelmar;
using namespace pelmar::toolkit;

// Fixed answers to every host query. Elements returns the same three claim elements whatever
// GridKind is asked for.
class BenchHost : public grids::GridHost {
 public:
  explicit BenchHost(dom::DocumentPtr doc) : doc_(std::move(doc)) {}
  BStr InsuredName() const override { return u""; }
  BStr SavedTransactionType() override { return u"N"; }
  BStr SavedEffectiveDate() override { return u""; }
  BStr SavedClassType() override { return u"PRIVATE"; }
  BStr CompanyDriverName() override { return u""; }
  std::vector<BStr> GenderList() override { return {}; }
  std::vector<BStr> OccupationList() override { return {}; }
  BStr MinDrivingAge() override { return u""; }
  void SetMinDrivingAge(const BStr&) override {}
  void SetNewICInUse(bool) override {}
  std::int32_t TrackedExtCoverRow() override { return -1; }
  void SetTrackedExtCoverRow(std::int32_t) override {}
  std::int32_t TrackedExtCoverRowStart() override { return -1; }
  void SetTrackedExtCoverRowStart(std::int32_t) override {}
  ToolkitState& Toolkit() override { return state_; }
  // Any grid path that asks for shared validation throws here and ends the benchmark with an
  // error.
  uiutility::IValidation& SharedValidation() override { ThrowHr(E_NOTIMPL); }
  grids::GridElements Elements(grids::GridKind) override {
    return {doc_->GetElementById(u"divClaimHeader"), doc_->GetElementById(u"divClaim"),
            doc_->GetElementById(u"lnkAccDelete")};
  }

 private:
  dom::DocumentPtr doc_;
  ToolkitState state_;
};

struct Page {
  // Members are built in declaration order, doc then host then grid. The initializers rely on it:
  // host needs doc, and grid needs host.
  Page()
      : doc(dom::Document::Parse(u"<span id=esExecuteCommand></span><div id=divClaimHeader></div>"
                                 u"<div id=divClaim></div><a id=lnkAccDelete></a>")),
        host(doc),
        grid(host) {
    // The header and body must be built before Add is called.
    auto eec = doc->GetElementById(u"esExecuteCommand");
    grid.BuildHeader(eec, doc->GetElementById(u"divClaimHeader"));
    grid.BuildUI(eec, doc->GetElementById(u"divClaim"));
  }
  void Fill(int rows) {
    // The rows differ only in the second value, WXA0, WXA1 and so on.
    for (int r = 0; r < rows; ++r) grid.Add(u"01/02/2021", u"WXA" + ToText(r), u"Insurer", u"Windscreen", u"1500");
  }
  dom::DocumentPtr doc;
  BenchHost host;
  grids::Claim grid;
};

void FillClaims(benchmark::State& state) {
  // Building the page, parse and header included, is timed with each fill.
  for (auto _ : state) {
    Page page;
    page.Fill(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(page.grid.LastRow());
  }
}
BENCHMARK(FillClaims)->Arg(10)->Arg(100);

void RemoveFirstClaim(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  Page page;
  // Only RemoveRow is timed. Clearing and refilling to the full row count is paused, so every
  // removal starts from the same table.
  for (auto _ : state) {
    state.PauseTiming();
    page.grid.ClearTable();
    page.Fill(rows);
    state.ResumeTiming();
    page.grid.RemoveRow();
  }
}
BENCHMARK(RemoveFirstClaim)->Arg(10)->Arg(100);

void ReadBackClaims(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  Page page;
  // The grid is filled once. Reads do not change it, so every iteration reads the same rows.
  page.Fill(rows);
  for (auto _ : state) {
    std::int32_t n = page.grid.GetNoOfClaims();
    // Five arrays sized to the claim count receive the columns. Their allocation falls inside the
    // timed loop.
    std::vector<BStr> a(n), b(n), c(n), d(n), e(n);
    page.grid.GetClaims(a, b, c, d, e);
    benchmark::DoNotOptimize(a.data());
  }
}
BENCHMARK(ReadBackClaims)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
