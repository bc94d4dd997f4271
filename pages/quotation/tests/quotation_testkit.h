#pragma once
// The quotation family's test kit: a quotation component over the scripted server with the
// family's system parameters, the server's date, the agent's record, a frame window in the headless
// front end (for the tab focus the rules ask for) and a reset record.
#include <gtest/gtest.h>

#include <map>

#include "frontend/frontend.h"
#include "pages/quotation/mod_qtt.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"

namespace pelmar::quotation::test {

class QuotationTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    SetUseLocalTable(u"0");
    ui->SetActiveWindow(1);
    SetParameters({});
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2024 10:00:00 AM");
    server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"A0001",
                  Records({{u"A0001", u"AGENT ONE", u"1", u"2", u"3", u"4", u"F6"}}));
    fe.AddPage(u"QttMain.htm", u"<html><body></body></html>");
    fe.Show(u"QttMain.htm");
    cx.Session.AgentCode = u"A0001";
    cx.Session.AgentType = u"A";
    cx.Session.UserId = u"agent01";
    cx.Session.DefaultScopeOfCover = u"ND";
    cx.Session.DefaultServiceTaxPct = u"6";
    cx.Session.DefaultStampDuty = u"10";
    cx.Session.DefaultTariffRegion = u"W";
    cx.Session.PrivateClasses = {u"PC1\uFFFEPRIVATE CAR", u"PC2\uFFFEPRIVATE CAR 2"};
    cx.Session.MotorcycleClasses = {u"MC1\uFFFEMOTORCYCLE"};
    cx.Session.CommercialClasses = {u"CV1\uFFFEGOODS", u"TR1\uFFFETRAILER"};
    // Catalogue records: code, description, percentage, default premium, minimum premium, method.
    cx.State.ExtCoverCatalogue = {u"AN\uFFFEAdd named\uFFFE0\uFFFE20\uFFFE10\uFFFEF",
                                  u"AD\uFFFEAll drivers\uFFFE0\uFFFE50\uFFFE25\uFFFEF",
                                  u"WS\uFFFEWindscreen\uFFFE15\uFFFE0\uFFFE50\uFFFEP"};
    modQtt::ResetQuotation(cx);
    ui->ClearTranscript();
  }

  // The system parameters of the family's tests; `changes` replaces or adds some.
  void SetParameters(const std::map<std::int32_t, BStr>& changes) {
    std::map<std::int32_t, BStr> values = {{1001, u"TP"}, {1008, u"AN"}, {1011, u"ND"}, {1021, u"AD"},
                                           {1037, u"TP1"}, {1040, u"TR1"}, {1061, u"ND;NX"}, {1065, u"PU"}};
    for (const auto& [code, value] : changes) values[code] = value;
    std::vector<std::vector<BStr>> rows;
    for (const auto& [code, value] : values) rows.push_back({vb::CStr(Variant(code)), value});
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records(rows));
    cx.Toolkit_.SystemParameterList.clear();
  }

  // The covers of the record: codes and premiums, the other lists "0", no typed premium.
  void SetCovers(const TextList& codes, const TextList& premiums) {
    r.ExtCodes = codes;
    r.ExtPremiums = premiums;
    for (TextList* l : {&r.ExtMethods, &r.ExtSumsInsured, &r.ExtPercentages, &r.ExtMinPremiums})
      l->assign(codes.size(), u"0");
    cx.State.ExtUserPremiumFlags.assign(codes.size(), false);
  }

  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  // The tabs the rules focused, in order.
  std::vector<BStr> TabsFocused() {
    std::vector<BStr> tabs;
    for (const auto& script : fe.Scripts())
      if (script.rfind(u"TabFocus('", 0) == 0) tabs.push_back(script.substr(10, script.size() - 12));
    return tabs;
  }
  dom::Window& Window() { return *fe.MainWindow(); }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
  QuotationComponent cx;
  QuotationRecord& r = cx.Record;
};

}  // namespace pelmar::quotation::test
