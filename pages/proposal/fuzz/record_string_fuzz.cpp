// Fuzz target: a proposal record whatever its pages and the server's reads put into it (dates,
// amounts, lists of any length, the extended covers and named drivers) gives a save and a
// snapshot string of 184 slots or "" after its box, and goes through the driver rules without a
// crash, nor the text proposal form built from it. The server answers the date and the system
// parameters.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/print_workflow.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;

class DateAndParameters : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    if (appId == u"DazoRodazaded.Find.FindSystemDateTime") {
      result = u"14-Jun-2024 10:00:00 AM";
    } else if (appId == u"DazoRodazaded.Find.Browse" && input == u"2") {
      result = u"1007\uFFFEAR\uFFFF1008\uFFFEAN\uFFFF1021\uFFFEAD\uFFFF1011\uFFFEND\uFFFF1061\uFFFEND;NX\uFFFF"
               u"1030\uFFFEINSURED\uFFFF1062\uFFFEANY AUTHORISED DRIVER\uFFFF1040\uFFFETR1";
    } else {
      return 97;
    }
    return 0;
  }
};

void Register() {
  static const bool registered = [] {
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<DateAndParameters>(); };
    ClassRegistry::Instance().Register(proxy);
    return true;
  }();
  (void)registered;
}

template <class F>
void Attempt(F f) {
  try {
    f();
  } catch (const ComError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto ui = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scoped{ui};
  Register();
  test::FuzzInput in(data, size);
  proposal::ProposalComponent cx;
  cx.Toolkit_.UseLocalTable = u"0";
  cx.State.ProposalCategory = static_cast<std::int32_t>(in.Choose(4));  // 3 is no category
  cx.State.ShowRuleMessages = in.Choose(2) == 1;
  cx.State.SessionAgentCode = u"A0001";
  proposal::ProposalRecord& r = cx.Record;
  r.ScopeOfCover = in.Choose(2) ? u"ND" : u"CO";
  r.InsuredType = in.Choose(2) ? u"P" : u"C";
  // Single fields read as dates and amounts.
  BStr* single[] = {&r.DateOfBirth, &r.LicenceDate, &r.EffectiveDate, &r.EffectiveTime, &r.ExpiryDate,
                    &r.ExEffectiveDate, &r.MaintenanceFrom, &r.TotalPremium, &r.VehicleSumInsured, &r.ExcessAmt,
                    &r.NCDPct, &r.StampDuty, &r.QuotationNo, &r.ClientCode};
  for (BStr* f : single) *f = in.Text();
  // The lists: each split from one text at ";"; the lists of one group (covers, named drivers,
  // claims) have the group's number of entries, as the record keeps them.
  auto list = [&in] {
    std::vector<BStr> items = toolkit::modStdFunc::Split(in.Text(), u";");
    if (items.empty()) items.push_back(BStr());
    return items;
  };
  auto group = [&](std::initializer_list<proposal::TextList*> lists) {
    std::size_t n = 0;
    for (proposal::TextList* l : lists) {
      *l = list();
      if (n == 0) n = l->size();
      l->resize(n);
    }
    return n;
  };
  std::size_t covers = group({&r.ExtCodes, &r.ExtPremiums, &r.ExtSumsInsured, &r.ExtPercentages});
  r.ExtMethods.resize(covers);
  r.ExtMinPremiums.resize(covers);
  cx.State.ExtUserPremium.resize(covers, false);
  std::size_t drivers = group({&r.DriverNames, &r.DriverDOBs, &r.DriverLicenceDates});
  for (proposal::TextList* l : {&r.DriverICNos, &r.DriverLicenceNos, &r.DriverGenders, &r.DriverOccupations,
                                &r.DriverRelationships})
    l->resize(drivers);
  std::size_t claims = group({&r.ClaimDates, &r.ClaimAmounts});
  for (proposal::TextList* l : {&r.ClaimVehicleNos, &r.ClaimInsurers, &r.ClaimNatures}) l->resize(claims);

  BStr save = proposal::modProposal::BuildSaveString(cx);
  BStr snapshot = proposal::modProposal::BuildSnapshotString(cx);
  for (const BStr* s : {&save, &snapshot})
    if (!s->empty() && toolkit::modStdFunc::Split(*s, u"\uFFFE").size() != 184) __builtin_trap();
  Attempt([&] { proposal::modProposal::CheckNamedDriverCovers(cx); });
  Attempt([&] { proposal::modProposal::SyncNamedDriverCovers(cx, static_cast<std::int32_t>(r.DriverNames.size())); });
  Attempt([&] { proposal::modProposal::EnsureAllRidersCover(cx, true); });
  (void)proposal::modProposal::GetClaimCount(r);
  // The text form of the same record: a value it cannot read raises an error (the command shows
  // it); otherwise the text holds both pages and ends with the printer reset.
  Attempt([&] {
    proposal::ProposalPrintData d = proposal::print_workflow::FillPrintData(cx, r);
    d.NCDYears = in.Text();
    BStr text = proposal::modPrintProp::BuildProposalText(d, u"NEW");
    if (text.find(u"Page 2 of 2") == BStr::npos || text.size() < 3 || text.substr(text.size() - 3) != u"\f\x1B@")
      __builtin_trap();
  });
  ui->ClearTranscript();
  return 0;
}
