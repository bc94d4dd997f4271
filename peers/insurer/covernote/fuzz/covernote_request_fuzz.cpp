// Fuzz target: the requests the stand-in's cover-note operations read (a cancellation with its
// reason, an agent's tariff region, a referred risk's reasons) are answered or refused, never
// crash. Bytes 0xFB to 0xFF stand for the separators U+FFFB to U+FFFF so the seeds can write
// whole requests.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pelmar::peers::CoverNoteState state;
  static const bool filled =
      (state.data = pelmar::peers::FixtureCoverNoteData(), pelmar::peers::AddFixtureStock(state.store->stock), true);
  (void)filled;
  std::u16string request;
  for (std::size_t i = 0; i < size; ++i)
    request.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  // The number stock and the cover-note write.
  pelmar::peers::AutoNumber(state, request);
  pelmar::peers::CheckSequence(state, request);
  static pelmar::peers::CoverNoteWriteState write;
  static pelmar::peers::CoverNoteStore store;
  pelmar::peers::WriteCoverNote(write, state, store, u"agent01", request);
  {
    // The stand-in keeps what it was sent; a long run must not grow without bound.
    std::lock_guard lock(write.mutex);
    write.requests.clear();
    write.written.clear();
  }
  pelmar::peers::CancelWithReason(state, u"agent01", request);
  pelmar::peers::GetMotorTariffRegionByAgentCode(state.data, request);
  pelmar::peers::GetRiskReason(state.data, request);
  return 0;
}
