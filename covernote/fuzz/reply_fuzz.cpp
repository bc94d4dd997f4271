// Fuzz target: whatever the server answers to the cover-note lookups (single-value reads, the
// insurer list, the NCD table, the extended-cover catalogue) is read without crashing; errors
// the pages' handlers report are raised as ComError.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "covernote/mod_cover_note.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"

namespace {

std::u16string g_answer;

class AnsweringProxy : public pelmar::AutomationObject, public pelmar::client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string&, const std::u16string&, std::u16string& result) override {
    result = g_answer;
    return 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  static bool registered = [] {
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<AnsweringProxy>(); };
    ClassRegistry::Instance().Register(proxy);
    return true;
  }();
  (void)registered;
  // Two bytes a character, so every separator (U+FFFB to U+FFFF) can occur.
  g_answer.clear();
  for (std::size_t i = 0; i + 1 < size; i += 2) g_answer.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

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
  return 0;
}
