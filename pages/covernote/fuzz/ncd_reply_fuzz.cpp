// Fuzz target: whatever the server answers to the NCD progress form (the written request, ISM's
// answers to the polls, the status of a code) ends the form, or keeps it waiting until the user
// stops, with a message or a ComError to the caller; it never crashes inside the modal form.
// The input: the kind of request, the status lists of system parameters 1126, 1128 and 1148,
// the write's error and reply, then pairs of (poll error, poll reply, status error, status reply).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "pages/covernote/ncd_progress.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"
#include "platform/ui/headless_forms.h"

namespace {

using namespace pelmar;

struct Reply {
  std::int32_t error;
  std::u16string text;
};
struct Script {
  Reply write{0, u""};
  std::deque<Reply> polls, statuses;
};
Script& Current() {
  static Script script;
  return script;
}

class ScriptProxy : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string&, std::u16string& result) override {
    Script& s = Current();
    Reply r{0, u""};
    if (appId == u"UlvoGIUWR.CoverNote.WriteNCDRequest") {
      r = s.write;
    } else if (appId == u"UlvoGIUWR.CoverNote.ReadNCDResponse" && !s.polls.empty()) {
      r = s.polls.front();
      s.polls.pop_front();
    } else if (appId == u"UlvoGIUWR.CoverNote.CheckNCDStatus" && !s.statuses.empty()) {
      r = s.statuses.front();
      s.statuses.pop_front();
    }
    result = r.text;
    return r.error;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<ScriptProxy>(); };
    ClassRegistry::Instance().Register(proxy);
    return true;
  }();
  (void)registered;
  test::FuzzInput in(data, size);
  auto ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  auto forms = std::make_shared<ui::HeadlessForms>();
  forms->SetLongestWaitMs(60'000);
  ui::ScopedFormHost scopedForms{forms};

  covernote::CoverNoteComponent cx;
  covernote::CoverNoteEntryState& s = cx.Entry();
  const std::size_t kind = in.Choose(3);
  s.NCDRequestRecord.assign(18, u"");
  s.NCDRequestRecord[4] = kind == 0 ? u"ENQ" : u"CFO";
  if (kind == 2) s.ISMConfirmRef = u"A1";
  s.Record.TransactionType = in.Choose(2) ? u"R" : u"N";
  // The time allowed is one second (two ticks), the status lists come from the input.
  const std::u16string F(1, u'\uFFFE'), R(1, u'\uFFFF');
  cx.Toolkit().SystemParameterList = u"1123" + F + u"1" + R + u"1126" + F + in.Text() + R + u"1128" + F +
                                     in.Text() + R + u"1148" + F + in.Text();
  // The time-out setting's own reading, apart from the form.
  const std::u16string setting = in.Text();
  try {
    covernote::ncdreply::ProgressStep(100, covernote::ncdreply::StartCountdown(setting));
  } catch (const ComError&) {
  }

  Script& script = Current();
  script = Script();
  script.write = {static_cast<std::int32_t>(in.Choose(6)), in.Text()};
  while (!in.Empty()) {
    script.polls.push_back({static_cast<std::int32_t>(in.Choose(3)), in.Text()});
    script.statuses.push_back({static_cast<std::int32_t>(in.Choose(4)), in.Text()});
  }
  ui->AnswerScript(u"Yes, No");  // wait once more, then stop
  try {
    covernote::ShowNCDProgressForm(cx);
  } catch (const ComError&) {
  }
  return 0;
}
