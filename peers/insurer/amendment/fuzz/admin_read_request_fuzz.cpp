// Fuzz target: the stand-in's administrator's read of a cover note, with any request text, any
// session user and a stored note of any fields, then the administrator's write of any request and
// the read again. Nothing may escape and no fault; a record answered has the administrator's width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "peers/insurer/amendment/amendment_handlers.h"
#include "platform/testsupport/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar::peers;
  pelmar::test::FuzzInput in(data, size);
  AdminReadState state;
  state.notes = std::make_shared<CoverNoteStore>();
  state.agents = std::make_shared<AgentStore>(FixtureAgents(), FixtureLoginUsers());
  const std::u16string users[] = {u"clerk01", u"agent01", u"", u"nobody"};
  const std::u16string user = users[in.Choose(4)];
  std::u16string number = in.Text();
  std::vector<std::u16string> fields(in.Choose(220));
  for (auto& field : fields) field = in.Text();
  state.notes->Add(number, {0, fields});
  if (in.Choose(2)) state.SetStatus(number, static_cast<std::int32_t>(in.Choose(9)));
  HandlerResult r = ReadCoverNoteForAdmin(state, user, in.Text());
  if (r.error == 0) {
    std::size_t separators = 0;
    for (char16_t c : r.returnValue) separators += c == u'\uFFFE';
    // Fields holding the separator themselves would add to the count; a stored field never holds it here.
    bool embedded = false;
    for (const auto& f : fields) embedded = embedded || f.find(u'\uFFFE') != std::u16string::npos;
    if (!embedded && separators != kAdminRecordFieldCount - 1) std::abort();
  }
  // The write: any request, or one of the right shape around fuzzed fields.
  std::u16string write = in.Text();
  if (in.Choose(2)) {
    write = user + u"\uFFFB" + number + u"\uFFFB" + (in.Choose(2) ? number : in.Text()) + u"\uFFFB";
    for (std::size_t i = 0; i < kAdminWriteFieldCount; ++i) write += (i ? u"\uFFFE" : u"") + in.Text();
  }
  if (in.Choose(2)) state.SetWriteStatus(number, static_cast<std::int32_t>(in.Choose(10)));
  WriteCoverNoteForAdmin(state, user, write);
  ReadCoverNoteForAdmin(state, user, number + u"\uFFFBA0001\uFFFB0");
  return 0;
}
