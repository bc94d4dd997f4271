// Fuzz target: the records the amendment reads from the server (the administrator's cover-note
// record, the cover note or policy a transfer or extension was made from, a client record), with
// any field texts and any number of fields. A record the check refuses is never read; one it lets
// through is read without an error; a client record short of its fields raises 9 and no other.
// Also the replies of the premium calculations, applied to extended covers of any number: an
// applier either stores the reply or stops with a conversion or subscript error.
#include <cstddef>
#include <cstdint>

#include "pages/amendment/admin_record.h"
#include "pages/amendment/premium_calc.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;
using namespace pelmar::amendment;

}  // namespace

// A reply of about `width` fields of any text, numbers most of the time.
BStr Reply(test::FuzzInput& in, std::size_t width) {
  BStr out;
  std::size_t count = width - 3 + in.Choose(7);
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += u'\uFFFE';
    out += in.Choose(4) ? BStr(u"12.5") : in.Text();
  }
  return out;
}

void ApplyPremiumReply(test::FuzzInput& in) {
  ui::ScopedUserInterface scopedUi{std::make_shared<ui::HeadlessUi>()};
  auto runtime = dom::Runtime::Create();
  auto window = std::make_shared<dom::Window>(runtime, nullptr, u"");
  AmendmentComponent cx;
  cx.State.KeepExcess = in.Choose(2) == 1;
  std::size_t covers = 1 + in.Choose(3);
  for (TextList* list : cx.State.Record.ExtendedCovers.Lists()) {
    list->assign(covers, BStr());
    for (BStr& item : *list) item = in.Choose(2) ? BStr(u"100") : in.Text();
  }
  premium::CalcPages pages{*window, nullptr};
  try {
    switch (in.Choose(4)) {
      case 0: premium::ApplyTariffReply(cx, pages, Reply(in, 38)); break;
      case 1: premium::ApplyTariffExReply(cx, pages, Reply(in, 24), Reply(in, 25)); break;
      case 2: premium::ApplyRatedReply(cx, pages, Reply(in, 27)); break;
      default: premium::ApplyRatedExReply(cx, pages, Reply(in, 27), Reply(in, 26)); break;
    }
  } catch (const ComError& e) {
    if (e.Number() != 9 && e.Number() != 13 && e.Number() != 6) throw;
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test::FuzzInput in(data, size);
  if (in.Choose(5) == 4) {
    ApplyPremiumReply(in);
    return 0;
  }
  const std::size_t kind = in.Choose(4);
  const std::size_t base[] = {adminrecord::kAdminFieldCount, adminrecord::kCoverNoteReadFieldCount,
                              adminrecord::kPolicyFieldCount, adminrecord::kClientFieldCount};
  // Around the layout's width: a few fields short of it up to a few beyond.
  const std::size_t count = base[kind] - 3 + in.Choose(7);
  std::vector<BStr> fields(count);
  for (BStr& field : fields) field = in.Text();

  AmendmentEntryState state;
  switch (kind) {
    case 0:
      if (!adminrecord::AdminFault(fields)) {
        adminrecord::ReadAdminFields(state, fields, false);
        adminrecord::ReadAdminFields(state, fields, true);
      }
      break;
    case 1:
      if (!adminrecord::CoverNoteReadFault(fields)) adminrecord::ReadOriginalCoverNote(state.OriginalRecord, fields);
      break;
    case 2:
      if (!adminrecord::PolicyFault(fields)) adminrecord::ReadOriginalPolicy(state.OriginalRecord, fields);
      break;
    default:
      try {
        adminrecord::ReadClientColumns(state.ClientRead, fields);
      } catch (const ComError& e) {
        if (fields.size() >= adminrecord::kClientFieldCount || e.Number() != 9) throw;
      }
      break;
  }
  return 0;
}
