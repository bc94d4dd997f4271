// Fuzz target: whatever the server answers to "UlvoGIUWR.CoverNote.ReadSubmissionEx" is previewed as
// the submission list (the work table of the ODBC source "Submission" filled, grouped and rendered,
// for class 0 and another class) without crashing; a failed preview says so in its box, which the
// headless interface answers. The input is the answer as UTF-16 code units (two bytes each, low
// byte first).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "pages/cncontrol/report/cn_sub_dlg.h"
#include "platform/automation/com.h"
#include "platform/db/setup_databases.h"
#include "platform/registry/machine_setup.h"
#include "platform/report/report.h"
#include "platform/ui/headless.h"

namespace {

// The agent's name, whatever is asked.
class NamingProxy : public pelmar::AutomationObject, public pelmar::client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string&, const std::u16string&, std::u16string& result) override {
    result = u"Tan Motor Agency";
    return 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  static const bool installed = [] {
    // The machine's ODBC source "Submission" and its database, as the installation makes them.
    const std::filesystem::path install(CN_SUBMIT_INSTALL_DIR);
    if (!registry::SetUpMachine(install / "pelmar.reg").ok) std::abort();
    db::SetUpDatabases(install / "databases");
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<NamingProxy>(); };
    ClassRegistry::Instance().Register(proxy);
    return true;
  }();
  (void)installed;
  static auto headless = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scopedUi{headless};
  headless->ClearTranscript();

  BStr answer;
  for (std::size_t i = 0; i + 1 < size; i += 2) answer.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  for (std::int32_t submissionClass : {0, 1}) {
    report::HeadlessPreview preview;
    report::ScopedPreviewHost scopedPreview{preview};
    BStr number = u"SUB000001", agent = u"A0001", text = answer;
    std::int32_t cls = submissionClass;
    cncontrol::CNSubDlg().PreviewSubmission(number, agent, text, cls);
  }
  return 0;
}
