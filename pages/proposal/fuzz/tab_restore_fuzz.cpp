// Fuzz target: a proposal record as a server's read leaves it (any amounts, dates, codes, flags
// and list groups of any length) written into each tab page after the Proposer page and read back
// again. A restore or save may raise to the frame that asked (a text that is no amount or date);
// nothing else may escape, no fault, and a save leaves at least one entry in each list it writes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "frontend/frontend.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;

// Fake client proxy: it answers the server date and the browse with input "2" with fixed texts and
// fails any other call with 97, so pages that ask the server get fixed answers.
class DateAndParameters : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    if (appId == u"DazoRodazaded.Find.FindSystemDateTime") {
      result = u"29-Feb-2024 10:00:00 AM";
    } else if (appId == u"DazoRodazaded.Find.Browse" && input == u"2") {
      result = u"1001\uFFFETP\uFFFF1008\uFFFEAN\uFFFF1021\uFFFEAD\uFFFF1030\uFFFEINSURED\uFFFF1037\uFFFETP1\uFFFF"
               u"1040\uFFFETR1\uFFFF1061\uFFFEND\uFFFF1062\uFFFEANY AUTHORISED DRIVER\uFFFF1064\uFFFESD9\uFFFF"
               u"1071\uFFFEOV\uFFFF1072\uFFFEWR\uFFFF1156\uFFFECV9";
    } else {
      return 97;
    }
    return 0;
  }
};

void Register() {
  // The static initialiser registers the fake once per process under the client proxy class id, so
  // every run creates it instead of a real proxy.
  static const bool registered = [] {
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<DateAndParameters>(); };
    ClassRegistry::Instance().Register(proxy);
    return true;
  }();
  (void)registered;
}

// Only ComError is swallowed; any other exception escapes and the fuzzer reports it.
template <class F>
void Attempt(F f) {
  try {
    f();
  } catch (const ComError&) {
  }
}

void Check(bool condition) {
  // A trap turns a broken invariant into a crash the fuzzer records.
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto ui = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scoped{ui};
  Register();
  test::FuzzInput in(data, size);
  // The front end and its proposal page family live across runs; the comma expression adds the
  // family on the first run only.
  static frontend::FrontEnd fe;
  static const bool pagesAdded = (fe.AddPageFamily(u"proposal"), true);
  (void)pagesAdded;

  proposal::ProposalComponent cx;
  cx.Toolkit_.UseLocalTable = u"0";
  proposal::ProposalState& s = cx.State;
  proposal::ProposalRecord& r = cx.Record;
  s.ProposalCategory = static_cast<std::int32_t>(in.Choose(3));
  s.Parameters.NewRegistrationMarker = u"NEW";
  s.Parameters.DefaultNamedDriver = u"INSURED";
  s.NewIdentityCard = in.Choose(2) == 1;
  r.InsuredType = in.Choose(2) ? u"P" : u"C";
  r.HasPreviousInsurer = in.Choose(2) == 1;
  // Every field is filled from the input in this order, so the order fixes what each part of the
  // input means.
  BStr* single[] = {&r.InsuredName,     &r.NRIC,          &r.DateOfBirth,      &r.LicenceDate,
                              &r.ClassCode,       &r.ScopeOfCover,  &r.VehicleNo,        &r.TrailerNo,
                              &r.MakeCode,        &r.Capacity,      &r.CapacityUOM,      &r.YearOfMake,
                              &r.SteeringLock,    &r.MaintenanceFrom, &r.SecurityDevice, &r.NCDPct,
                              &r.NCDYears,        &r.ExEffectiveDate, &r.VehicleSumInsured, &r.TrailerSumInsured,
                              &r.GrossPremium,    &r.StampDuty,     &r.ExtraLoadingAmt,  &r.ExcessAmt,
                              &r.MaxLadenWeight,  &r.AirconSumInsured, &r.HazardInd,     &r.LoadingPct};
  for (BStr* f : single) *f = in.Text();
  // An empty split becomes one empty entry, so every list starts with at least one entry.
  auto list = [&in] {
    std::vector<BStr> items = toolkit::modStdFunc::Split(in.Text(), u";");
    if (items.empty()) items.push_back(BStr());
    return items;
  };
  // Each list of a group from its own text: the groups may come unequal.
  for (proposal::TextList* l : {&r.DriverNames, &r.DriverICNos, &r.DriverDOBs, &r.DriverLicenceDates,
                                &r.DriverGenders, &r.DriverRelationships})
    *l = list();
  for (proposal::TextList* l : {&r.ClaimDates, &r.ClaimAmounts, &r.ExtCodes, &r.ExtPremiums}) *l = list();
  // Up to three typed-premium flags, all true, with a count chosen independently of ExtCodes.
  s.ExtUserPremium.assign(in.Choose(4), true);
  s.NCDTable = list();
  s.Lists.SecurityDevices = list();

  static const struct {
    const char16_t* file;
    const char16_t* tab;
  } kTabs[] = {{u"mproveh.htm", proposal::kTabVehicle}, {u"mproclm.htm", proposal::kTabNCD},
               {u"mproprem.htm", proposal::kTabPremium}, {u"pronprem.htm", proposal::kTabRatedPremium},
               {u"mprogood.htm", proposal::kTabGoods},   {u"mprodrv.htm", proposal::kTabDriver}};
  // One of the six tab pages is picked and shown, and the component is pointed at its document and
  // tab.
  const auto& tab = kTabs[in.Choose(6)];
  fe.Show(tab.file);
  dom::DocumentPtr doc = fe.MainDocument();
  cx.LoadedPage = doc;
  s.CurrentTab = tab.tab;
  dom::ElementPtr command = doc->GetElementById(u"esExecuteCommand");
  cx.NamedDriverGrid = std::make_unique<toolkit::grids::Driver>(cx);
  cx.ClaimsGrid = std::make_unique<toolkit::grids::Claim>(cx);
  cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
  // Each grid is built only when the page has the command element and that grid's header
  // container; the grid objects exist either way.
  if (command) {
    auto e = cx.Elements(toolkit::grids::GridKind::Driver);
    if (e.headerContainer) {
      cx.NamedDriverGrid->BuildHeader(command, e.headerContainer);
      cx.NamedDriverGrid->BuildUI(command, e.bodyContainer);
    }
    auto c = cx.Elements(toolkit::grids::GridKind::Claim);
    if (c.headerContainer) {
      cx.ClaimsGrid->BuildHeader(command, c.headerContainer);
      cx.ClaimsGrid->BuildUI(command, c.bodyContainer);
    }
    auto x = cx.Elements(toolkit::grids::GridKind::ExtCover);
    if (x.headerContainer) {
      cx.ExtCoverGrid->BuildHeader(command, x.headerContainer);
      cx.ExtCoverGrid->BuildUI(command, x.bodyContainer, s.ExtCoverCatalogue);
    }
  }
  // Restore runs before save, so save reads back what restore wrote; save is attempted even when
  // restore raised.
  Attempt([&] { proposal::modProposal::RestorePageFromRecord(cx, tab.tab, doc, *fe.MainWindow()); });
  Attempt([&] { proposal::modProposal::SavePageToRecord(cx, tab.tab, doc); });
  // These lists all started non-empty, so this checks that the save never leaves them empty.
  Check(!r.DriverNames.empty() && !r.ClaimDates.empty() && !r.ExtCodes.empty());
  // Clearing the headless transcript keeps messages from piling up across runs.
  ui->ClearTranscript();
  return 0;
}
