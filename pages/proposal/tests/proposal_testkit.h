#pragma once
// The proposal family's test kit: a proposal component over the scripted server with the system
// parameters, the server's date and the class-use lists of the family's tests.
#include <gtest/gtest.h>

#include <map>

#include "pages/proposal/mod_proposal.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"

namespace pelmar::proposal::test {

class ProposalTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    SetUseLocalTable(u"0");
    SetParameters({});
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2024 10:00:00 AM");
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBPC1", Records({{u"PU", u"Private use"}, {u"PX", u"Other"}}));
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBMC1", Records({{u"MU", u"Motorcycle use"}}));
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBCV1", Records({{u"CU1", u"Own goods"}, {u"CU2", u"Hire"}}));
    StartEntry(kPrivateCar);
  }

  // The system parameters of the family's tests; `changes` replaces or adds some. The component's
  // cached list is dropped, so the next read sees them.
  void SetParameters(const std::map<std::int32_t, BStr>& changes) {
    std::map<std::int32_t, BStr> values = {
        {1001, u"TP;TF"}, {1006, u"CO"},      {1007, u"AR"},     {1008, u"AN"},    {1009, u"99"},
        {1011, u"ND"},    {1021, u"AD"},      {1025, u"6"},      {1026, u"10"},    {1030, u"INSURED"},
        {1031, u"NEW"},   {1034, u"1"},       {1040, u"TR1"},    {1061, u"ND;NX"}, {1062, u"ANY AUTHORISED DRIVER"},
        {1065, u"PU"},    {1066, u"CU"},      {1097, u"16"},     {1098, u"17"}};
    for (const auto& [code, value] : changes) values[code] = value;
    std::vector<std::vector<BStr>> rows;
    for (const auto& [code, value] : values) rows.push_back({vb::CStr(Variant(code)), value});
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records(rows));
    cx.Toolkit_.SystemParameterList.clear();
  }

  // The frame's start for a category: its parameters, its class list, the class-use cache and a
  // reset record.
  void StartEntry(std::int32_t category) {
    cx.State.ProposalCategory = category;
    cx.State.SessionAgentCode = u"A0001";
    cx.State.SessionUserId = u"agent01";
    cx.State.SessionAgentType = u"A";
    cx.State.AgentTariffRegion = u"W";
    static const char16_t* kClasses[] = {u"PC1", u"MC1", u"CV1"};
    cx.State.Lists.Classes = {BStr(kClasses[category]) + u"\uFFFEClass\uFFFE01\uFFFE02", u"XX9\uFFFEOther"};
    toolkit::modStdUI::PrepareClassUseState(cx.Toolkit_);
    modProposal::LoadSystemParameters(cx);
    modProposal::ResetProposal(cx);
  }

  std::vector<ui::MessageBoxRecord> Boxes() const { return ui->Transcript(); }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  ProposalComponent cx;
  ProposalRecord& r = cx.Record;
};

}  // namespace pelmar::proposal::test
