// Fuzz target: whatever the server answers to the cover-note lookups (single-value reads, the
// insurer list, the NCD table, the extended-cover catalogue) and whatever ISM's confirmation
// answer holds are read without crashing; errors the pages' handlers report are raised as ComError.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pages/covernote/fuzz/answering_proxy.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/ui/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  covernote::fuzz::AnswerEveryCallWith(data, size);

  covernote::CoverNoteComponent cx;
  auto page = dom::Document::Parse(
      u"<select id=cboClassCode><option value=P01>P</select><select id=cboMotorCoverCode><option value=01>C</select>");
  cx.Entry().Record.ClassCode = u"P01";
  cx.Entry().Record.MotorCoverCode = u"01";
  auto attempt = [](auto&& f) {
    try {
      f();
    } catch (const ComError&) {
    }
  };
  attempt([&] { covernote::modCoverNote::ReadSqlField(u"SELECT 1", 3); });
  attempt([&] { covernote::modCoverNote::ReadAgentField6(u"AG001"); });
  attempt([&] { covernote::modCoverNote::BrowseInsurersWithNone(); });
  attempt([&] { covernote::modCoverNote::LoadNCDTable(cx, page, true); });
  attempt([&] { covernote::modCoverNote::LoadExtendedCoverTable(cx, page, true); });
  attempt([&] { covernote::modCoverNote::AddExtendedCoverFull(cx, u"WS"); });

  // ISM's confirmation answer applied to the entry (its boxes answered by a headless interface).
  static auto headless = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scopedUi{headless};
  headless->ClearTranscript();
  covernote::modCoverNote::InitMonthNames(cx);
  covernote::CoverNoteEntryState& s = cx.Entry();
  s.ISMResponseHeld = true;
  s.ISMConfirmResponse = toolkit::modStdFunc::Split(covernote::fuzz::Answer(), u"\uFFFE");
  s.Record.EffectiveDate = u"14-Jun-2024";
  attempt([&] { covernote::modCoverNote::ApplyISMConfirmationAnswer(cx); });
  return 0;
}
