#pragma once
// The ISM NCD exchange on the tabs' workstation: the remote-call component answers the NCD and
// SQL operations from the insurer-server stand-in's handlers (its ISM scenarios and insurer
// table), an operation the test scripts itself from the test's function, and every other call
// from the scripted server. The forms run on a headless host whose modal loops move the
// workstation's manual clock.
#include <functional>
#include <map>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "pages/covernote/ncd_progress.h"
#include "pages/covernote/tests/tabs_testkit.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "platform/ui/headless_forms.h"

namespace pelmar::covernote::test {

inline constexpr char16_t kWriteNCDRequest[] = u"UlvoGIUWR.CoverNote.WriteNCDRequest";
inline constexpr char16_t kReadNCDResponse[] = u"UlvoGIUWR.CoverNote.ReadNCDResponse";
inline constexpr char16_t kCheckNCDStatus[] = u"UlvoGIUWR.CoverNote.CheckNCDStatus";
inline constexpr char16_t kExecuteSql[] = u"DazoRodazaded.Maintenance.ExecuteSQLStmt";

using IsmHandler = std::function<peers::HandlerResult(const BStr& input)>;

class IsmProxy : public AutomationObject, public client::IClientProxy {
 public:
  IsmProxy(toolkit::test::ScriptedServer& scripted, std::shared_ptr<peers::GlbDlgsHandlers> standIn,
           std::map<BStr, IsmHandler>& own)
      : scripted_(scripted), standIn_(std::move(standIn)), own_(own) {}
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    scripted_.calls.push_back(appId + u"|" + input);
    if (auto it = own_.find(appId); it != own_.end()) {
      peers::HandlerResult r = it->second(input);
      result = r.returnValue;
      return r.error;
    }
    if (auto it = scripted_.answers.find(appId + u"|" + input); it != scripted_.answers.end()) {
      result = it->second.result;
      return it->second.error;
    }
    bool ncd = appId.starts_with(u"UlvoGIUWR.CoverNote.") && appId.find(u"NCD") != std::u16string::npos;
    if (ncd || appId == kExecuteSql) {
      peers::HandlerResult r = standIn_->Handle(appId, input);
      result = r.returnValue;
      return r.error;
    }
    return 97;
  }

 private:
  toolkit::test::ScriptedServer& scripted_;
  std::shared_ptr<peers::GlbDlgsHandlers> standIn_;
  std::map<BStr, IsmHandler>& own_;
};

class IsmTest : public TabsTest {
 protected:
  void SetUp() override {
    TabsTest::SetUp();
    if (HasFatalFailure()) return;
    UseStandIn(peers::FixtureGlbDlgsData());
    SetParameters({});
    State().InsurerList = u"000\uFFFE[NONE]\uFFFFINS01\uFFFEALPHA INSURANCE\uFFFFINS02\uFFFEBETA ASSURANCE";
  }

  // The stand-in's ISM over these data.
  void UseStandIn(peers::GlbDlgsData data) {
    standIn = std::make_shared<peers::GlbDlgsHandlers>(std::move(data));
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.progId = BStr(client::kClientProxyProgId);
    proxy.create = [this] { return std::make_shared<IsmProxy>(server, standIn, own); };
    ClassRegistry::Instance().Register(proxy);
  }

  // The tabs' system parameters with these added or replaced (code, value).
  void SetParameters(const std::vector<std::vector<BStr>>& extra) {
    std::vector<std::vector<BStr>> parameters = kSystemParameters;
    parameters.insert(parameters.end(), {{u"1031", u"NEWREG"}, {u"1064", u"09"}, {u"1097", u"16"}, {u"1098", u"18"},
                                         {u"1069", u"NR"}, {u"1071", u"OV"}, {u"1072", u"TW"}, {u"1124", u"1"}});
    for (const auto& p : extra) {
      std::erase_if(parameters, [&p](const std::vector<BStr>& q) { return q[0] == p[0]; });
      parameters.push_back(p);
    }
    AnswerSystemParameters(parameters);
    cx().Toolkit().SystemParameterList.clear();
  }

  // A request as the enquiry or the issue builds it: the agent, the vehicle and the identity
  // number the stand-in's scenarios are chosen by.
  static TextList Request(const BStr& kind, const BStr& vehicle, const BStr& idNumber) {
    TextList r(18);
    r[0] = u"BR01";
    r[1] = u"AG001";
    r[2] = u"210";
    r[4] = kind;
    r[5] = vehicle;
    r[6] = idNumber;
    r[11] = vehicle;
    r[12] = u"PM2XYZ";
    r[16] = u"agent01";
    r[17] = u"A-000001";
    return r;
  }

  // The texts of the polls' calls, in order.
  std::vector<BStr> CallsOf(const BStr& appId) const {
    std::vector<BStr> inputs;
    for (const BStr& c : server.calls)
      if (c.starts_with(appId + u"|")) inputs.push_back(c.substr(appId.size() + 1));
    return inputs;
  }

  std::shared_ptr<peers::GlbDlgsHandlers> standIn;
  std::map<BStr, IsmHandler> own;
  std::shared_ptr<ui::HeadlessForms> forms = std::make_shared<ui::HeadlessForms>();
  ui::ScopedFormHost scopedForms{forms};
};

}  // namespace pelmar::covernote::test
