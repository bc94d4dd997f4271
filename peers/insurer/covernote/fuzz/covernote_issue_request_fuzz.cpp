// Fuzz target: the requests the stand-in's issue-workflow operations read (a client write, a
// vehicle's road-tax-purposes cover note, the anti-money-laundering question) are answered or
// refused, never crash. Bytes 0xFB to 0xFF stand for the separators U+FFFB to U+FFFF so the seeds
// can write whole requests.
#include <cstddef>
#include <cstdint>
#include <string>

#include "peers/insurer/covernote/covernote_issue_handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pelmar::peers::CoverNoteIssueState state;
  static pelmar::peers::DocumentReadStore clients;
  static const bool filled = (state.data = pelmar::peers::FixtureCoverNoteIssueData(), true);
  (void)filled;
  std::u16string request;
  for (std::size_t i = 0; i < size; ++i)
    request.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  pelmar::peers::WriteClient(state, &clients, u"agent01", request);
  pelmar::peers::GetRoadTaxPurposesCoverNote(state.data, request);
  pelmar::peers::CheckValidContractTypeAMLA(state.data, request);
  {
    std::lock_guard lock(state.mutex);
    if (state.clientWrites.size() > 64) state.clientWrites.clear();
  }
  return 0;
}
