// Fuzz target: the records the amendment reads from the server (the administrator's cover-note
// record, the cover note or policy a transfer or extension was made from, a client record), with
// any field texts and any number of fields. A record the check refuses is never read; one it lets
// through is read without an error; a client record short of its fields raises 9 and no other.
#include <cstddef>
#include <cstdint>

#include "pages/amendment/admin_record.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"

namespace {

using namespace pelmar;
using namespace pelmar::amendment;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test::FuzzInput in(data, size);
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
