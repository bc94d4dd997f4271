/*
 * Answers the insurer server's fax cover-page write: it checks the four U+FFFE fields, then under
 * the state's mutex either consumes a requested failure or assigns the next reference, records the
 * write and answers reference and kind. The handler and the holder of the returned pointer share
 * that state.
 */
#include "peers/insurer/payment/faxcover_handlers.h"

#include <cstdio>

namespace pelmar::peers {

namespace {
constexpr std::int32_t kMalformed = 5;
constexpr std::int32_t kFailed = 1;

std::vector<std::u16string> SplitFields(const std::u16string& text) {
  std::vector<std::u16string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(u'\uFFFE', start);
    out.push_back(text.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
    if (at == std::u16string::npos) return out;
    start = at + 1;
  }
}
}  // namespace

HandlerResult WriteCoverPage(CoverPageState& state, const std::u16string& input) {
  auto fields = SplitFields(input);
  // Checked before the lock and before failNext, so malformed input answers 5 and leaves a
  // requested failure pending.
  if (fields.size() != 4 || (fields[3] != u"PAI English" && fields[3] != u"PAI Malay")) return {kMalformed, u""};
  std::lock_guard lock(state.mutex);
  if (state.failNext) {
    state.failNext = false;
    return {kFailed, u""};
  }
  char number[16];
  // Seven zero-padded digits: reference 1 gives "CP0000001". A failed write does not advance the
  // counter.
  std::snprintf(number, sizeof number, "CP%07d", static_cast<int>(state.nextReference++));
  CoverPageWrite write{fields[0], fields[1], fields[2], fields[3], std::u16string(number, number + std::char_traits<char>::length(number))};
  state.writes.push_back(write);
  return {0, write.reference + u"\uFFFE" + write.kind};
}

std::shared_ptr<CoverPageState> InstallFaxCoverHandlers(InsurerServer& server, std::shared_ptr<CoverPageState> state) {
  server.SetHandler(u"DazoRodazaded.Maintenance.WriteCoverPage",
                    [state](const std::u16string&, const std::u16string& in) { return WriteCoverPage(*state, in); });
  return state;
}

}  // namespace pelmar::peers
