#pragma once
// The amendment family's test kit: an amendment component over the scripted server with the
// system parameters, the motor classes, the class uses and the server's date of the family's
// tests, and a page of the headless front end for the window and the grids.
#include <gtest/gtest.h>

#include <map>

#include "client/uiutility/formatting.h"
#include "frontend/frontend.h"
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"

namespace pelmar::amendment::test {

// The cover-note number check of the family's tests: one or two letters, "-" and six digits.
class SeriesFormatting : public uiutility::Formatting {
 public:
  HRESULT CheckIsCoverNoteNumber(const BStr& value, BStr& message, BStr& title, std::int32_t& status) override {
    std::size_t dash = value.find(u'-');
    bool ok = (dash == 1 || dash == 2) && value.size() == dash + 7;
    for (std::size_t i = 0; ok && i < value.size(); ++i)
      ok = i < dash ? (value[i] >= u'A' && value[i] <= u'Z') : i == dash || (value[i] >= u'0' && value[i] <= u'9');
    status = value.empty() ? -1 : ok ? 0 : 2;
    if (status == 2) {
      message = u"Format of Cover Note No. is incorrect.";
      title = u"Invalid Format";
    }
    return S_OK;
  }
};

class AmendmentTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    ClassInfo formatting = uiutility::Formatting::Class();
    formatting.create = [] { return std::make_shared<SeriesFormatting>(); };
    ClassRegistry::Instance().Unregister(formatting.clsid);
    ClassRegistry::Instance().Register(formatting);
    SetUseLocalTable(u"0");
    ui->SetActiveWindow(1);
    SetParameters({});
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2024 10:00:00 AM");
    server.Answer(u"Cavrel.Find.FindMotorClass", u"0",
                  Records({{u"PC1", u"PRIVATE CAR", u"11", u"01"}, {u"PC2", u"PRIVATE HIRE", u"12", u"01"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"1", Records({{u"MC1", u"MOTORCYCLE", u"21", u"01"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"2", Records({{u"CV1", u"GOODS VEHICLE", u"31", u"05"}}));
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBPC1", Records({{u"PU", u"Private use"}, {u"PX", u"Other"}}));
    toolkit::modStdUI::PrepareClassUseState(cx.Toolkit_);
    AmendmentEntryState& s = cx.State;
    s.DefaultMotorCoverCode = u"ND";
    s.DefaultServiceTaxPercentage = u"6.00";
    s.DefaultStampDuty = u"10.00";
    s.DefaultRegion = u"W";
    s.NamedDriverDefaultName = u"INSURED";
    s.OpenCoverVehicleNumber = u"New";
    s.Parameter1062 = u"ANY AUTHORISED DRIVER";
    fe.AddPage(u"Frame.htm", u"<html><body><span id=esExecuteCommand></span></body></html>");
    fe.Show(u"Frame.htm");
  }

  // The system parameters of the family's tests; `changes` replaces or adds some. The component's
  // cached list is dropped, so the next read sees them.
  void SetParameters(const std::map<std::int32_t, BStr>& changes) {
    std::map<std::int32_t, BStr> values = {{1001, u"TP"},   {1006, u"CO"},    {1008, u"AN"},  {1011, u"ND"},
                                           {1021, u"AD"},   {1025, u"6"},     {1026, u"10"},  {1030, u"INSURED"},
                                           {1031, u"NEW"},  {1061, u"ND;NX"}, {1062, u"ANY AUTHORISED DRIVER"}};
    for (const auto& [code, value] : changes) values[code] = value;
    std::vector<std::vector<BStr>> rows;
    for (const auto& [code, value] : values) rows.push_back({vb::CStr(Variant(code)), value});
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records(rows));
    cx.Toolkit_.SystemParameterList.clear();
  }

  void Reset(const dom::DocumentPtr& coverPage = nullptr) {
    modCNAmendAdm::ResetEntryState(cx, *fe.MainWindow(), coverPage);
  }

  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
  AmendmentComponent cx;
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = cx.State.Record;
};

}  // namespace pelmar::amendment::test
