// Fuzz target: whatever the server answers to the three system-parameter pages (the record, the
// option and code lists, the parameter read, the parameter list, the write and update answers) and
// whatever the search dialog returns are read by the pages without crashing: an error the page
// cannot go on with is shown by the handler's trap, and no error escapes a user's action. A save
// sends a record of exactly 63 items or nothing.
// The input gives, in order: the page (0 the record page, 1 parameter by code, 2 security), the
// status of each answer, then the texts (see test::FuzzInput): record read, list answer (every
// list), parameter read, parameter list, write or update answer, dialog answer, text typed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "client/proxy/client_proxy.h"
#include "pages/codemaster/fuzz/fuzz_kit.h"
#include "pages/codemaster/system_parameter_record.h"
#include "platform/dom/user_input.h"
#include "platform/testsupport/fuzz_input.h"

namespace {

using namespace pelmar;

using codemaster::fuzz::Answer;
using codemaster::fuzz::Replies;

// Answers by operation; every list (browses, series, uses) gets the list answer. A record written
// must hold 63 items.
class AnsweringProxy : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    std::u16string operation = appId.substr(appId.rfind(u'.') + 1);
    if (operation == u"WriteSystemParameter") {
      if (codemaster::SplitSystemParameterRecord(input).items.size() != codemaster::kSystemParameterItems) std::abort();
      return Answer(u"Write", result);
    }
    for (const char16_t* exact : {u"ReadSystemParameter", u"ReadSystemParameterByCode", u"BrowseSystemParameter"})
      if (operation == exact) return Answer(exact, result);
    if (operation == u"UpdateSystemParameter") return Answer(u"Write", result);
    if (operation == u"FindPostCodeDetails") return Answer(u"ReadSystemParameterByCode", result);
    return Answer(u"List", result);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  codemaster::fuzz::Register<AnsweringProxy>();
  ui::HeadlessUi* headless = &codemaster::fuzz::StartRun();

  test::FuzzInput in(data, size);
  const std::size_t page = in.Choose(3);
  const std::int32_t statuses[] = {0, 1, 5, 99};
  std::int32_t status[5];
  for (std::int32_t& s : status) s = statuses[in.Choose(4)];
  auto& replies = Replies();
  replies[u"ReadSystemParameter"] = {status[0], in.Text()};
  replies[u"List"] = {status[1], in.Text()};
  replies[u"ReadSystemParameterByCode"] = {status[2], in.Text()};
  replies[u"BrowseSystemParameter"] = {status[3], in.Text()};
  replies[u"Write"] = {status[4], in.Text()};
  const std::u16string dialogAnswer = in.Text();
  const std::u16string typed = in.Text();

  frontend::FrontEnd fe;
  codemaster::fuzz::ShowPagesIn(fe, dialogAnswer);
  auto& values = codemaster::modCodeMaster::Values();
  values.SecurityParameterAccess = (data[0] & 0x80) != 0;
  static const char16_t* const kTables[] = {u"SystemParameter", u"SystemParameterNew", u"SystemParameterSecurity"};
  static const char16_t* const kFiles[] = {u"CDMSysPa.htm", u"CDMSysParamNew.htm", u"CDMSysParamSec.htm"};
  values.CodeMasterPageParameter = std::u16string(u"CodeMaster;") + kTables[page];
  fe.Show(kFiles[page]);
  fe.Settle();
  auto doc = fe.MainDocument();
  auto element = [&doc](std::u16string_view id) { return doc->GetElementById(id); };
  if (page == 0) {
    // Every box typed into and left (the code-list checks, the postcode), the model search, Save,
    // Reload, Save.
    for (const auto& item : codemaster::SystemParameterItems())
      if (item.kind != codemaster::ParameterFieldKind::List)
        if (auto box = element(item.field)) dom::user::Enter(box, typed);
    if (auto link = element(u"lnkVehModelSelect")) dom::user::Click(link);
    fe.ChooseCommand(u"cmdSaveBttn");
    fe.Settle();
    headless->Answer(ui::IDOK);
    fe.ChooseCommand(u"cmdResetBttn");
    fe.Settle();
    fe.ChooseCommand(u"cmdSaveBttn");
    fe.Settle();
  } else if (page == 1) {
    if (auto box = element(u"txtCode")) dom::user::Enter(box, typed);
    if (auto search = element(u"lnkSearchBttn")) dom::user::Click(search);
    if (auto box = element(u"txtValue")) dom::user::Enter(box, typed);
    fe.ChooseCommand(u"cmdSaveBttn");
    fe.Settle();
    fe.ChooseCommand(u"cmdResetBttn");
    fe.Settle();
  } else {
    if (auto box = element(u"txtMinNumChar")) dom::user::Enter(box, typed);
    fe.ChooseCommand(u"cmdSaveBttn");
    fe.Settle();
    fe.ChooseCommand(u"cmdReloadBttn");
    fe.Settle();
  }
  fe.ChooseCommand(u"cmdBackBttn");
  fe.Settle();
  return 0;
}
