// Fuzz target: the amendment Vehicle tab over whatever the server answers it (the units of a
// class, the models of a make with any error number, the trade-plate model check) and whatever the
// search dialog gives back, through the page class on its page file. Every handler shows what it
// meets; nothing may escape, and no fault.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "frontend/frontend.h"
#include "pages/amendment/fuzz/fuzz_kit.h"
#include "pages/amendment/pages/tab_pages.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;

struct Answers {
  std::u16string units, models, check;
  std::int32_t modelsError = 0, checkError = 0;
};

Answers& Current() {
  static Answers answers;
  return answers;
}

class VehicleServer : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string&, std::u16string& result) override {
    const Answers& a = Current();
    if (appId == u"Cavrel.Find.BrowseUOM") {
      result = a.units;
      return 0;
    }
    if (appId == u"Cavrel.Find.FindVehicleModel") {
      result = a.models;
      return a.modelsError;
    }
    if (appId == u"DazoRodazaded.Validation.VehicleModel") {
      result = a.check;
      return a.checkError;
    }
    if (appId == u"DazoRodazaded.Find.FindSystemDateTime") {
      result = u"14-Jun-2024 10:00:00 AM";
      return 0;
    }
    return 97;
  }
};

void RegisterPages() {
  for (const ClassInfo& info : amendment::PageClassInfos()) ClassRegistry::Instance().Register(info);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto* ui = &amendment::fuzz::HeadlessUi();
  amendment::fuzz::Register<VehicleServer>(RegisterPages);
  test::FuzzInput in(data, size);
  frontend::FrontEnd& fe = amendment::fuzz::SharedFrontEnd();

  Answers& a = Current();
  a.units = in.Text();
  a.models = in.Text();
  a.modelsError = static_cast<std::int32_t>(in.Choose(4));
  a.check = in.Text();
  a.checkError = static_cast<std::int32_t>(in.Choose(2));
  BStr dialog = in.Text();
  BStr model = in.Text();

  fe.Show(u"CNAAVeh.htm");
  fe.Settle();
  auto page = std::dynamic_pointer_cast<amendment::CNAAVeh>(fe.CurrentPageClass());
  if (!page) return 0;
  amendment::AmendmentEntryState& s = page->Component().State;
  s.Parameter1034 = u"TP";
  s.Record.ClassCode = in.Text();  // a class unlike the last one reads the units again
  s.VehicleListsClassCode.clear();
  page->DHTMLPage_Unload();
  page->DHTMLPage_Load();
  dom::DocumentPtr doc = page->GetDocument();
  doc->GetElementById(u"cboVehicleMakeCode")->SetInnerHTML(u"<option value=\"TP\">TRADE</option>");
  doc->GetElementById(u"cboVehicleMakeCode")->SetValue(u"TP");
  doc->GetElementById(u"txtModel")->SetValue(model);
  doc->GetElementById(u"txtModel")->FireEvent(u"blur");
  fe.AnswerDialog(u"dlgSrch.htm", Variant(dialog));
  page->cmdSelectModel_onclick();
  for (auto box : {u"txtCapacity", u"txtSeatingCapacity", u"txtYearMade"}) {
    doc->GetElementById(box)->SetValue(in.Text());
    doc->GetElementById(box)->FireEvent(u"blur");
  }
  doc->GetElementById(u"cboVehicleUOMCode")->FireEvent(u"blur");
  page->DHTMLPage_Unload();
  ui->ClearTranscript();
  return 0;
}
