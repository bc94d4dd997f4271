// Fuzz target: a server's answer to the proposal, quotation or client read, whatever its fields,
// becomes a record or raises the read's error (a missing slot, a flag that is no truth value),
// never a crash; a record built holds at least one entry in each named-driver and claims list and
// one typed-premium flag per extended cover. The client read inside the proposal read answers the
// same text.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "pages/proposal/record_reads.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;

std::u16string g_client;

class Answers : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    if (appId == u"DazoRodazaded.Find.Browse" && input == u"2") {
      result = u"1009\uFFFE99\uFFFF1030\uFFFEINSURED\uFFFF1040\uFFFETR1";
    } else if (appId == u"UlvoGlobal.Client.Read") {
      result = g_client;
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
    proxy.create = [] { return std::make_shared<Answers>(); };
    ClassRegistry::Instance().Register(proxy);
    return true;
  }();
  (void)registered;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto ui = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scoped{ui};
  Register();
  test::FuzzInput in(data, size);
  const std::size_t reader = in.Choose(3);
  const bool padded = in.Choose(2) == 1;
  std::vector<BStr> fields = toolkit::modStdFunc::Split(in.Text(), toolkit::modStdFunc::FieldSeparator());
  g_client = in.Text();
  // Padded answers reach the whole layout: the missing slots are "0", which every slot takes.
  static const std::size_t kWidths[] = {183, 84, 25};
  if (padded && fields.size() < kWidths[reader]) fields.resize(kWidths[reader], u"0");
  proposal::ProposalComponent cx;
  cx.Toolkit_.UseLocalTable = u"0";
  try {
    if (reader == 2) {
      proposal::proposer::StoreClient(cx, JoinText(fields, u"\uFFFE"));
      return 0;
    }
    proposal::ProposalRecord r = reader == 0 ? proposal::proposer::MapProposalRecord(cx, fields, u"P1")
                                             : proposal::proposer::MapQuotationRecord(cx, fields, u"Q1");
    Check(!r.DriverNames.empty() && !r.DriverICNos.empty() && !r.ClaimDates.empty());
    Check(cx.State.ExtUserPremium.size() == r.ExtCodes.size());
  } catch (const ComError&) {
  }
  return 0;
}
