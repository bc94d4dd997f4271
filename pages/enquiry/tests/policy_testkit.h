#pragma once
// The policy enquiry's test kit: the page services' surroundings (scripted server, registry
// component, headless boxes), the real Formatting, Validation and Message classes, the five page
// classes registered in-process over the family's page files, the code lists the frame loads, and
// a policy record whose fields are told apart. A test shows the frame ("POLMain.htm"), chooses
// tabs and commands as a user does and reads the window's enquiry values, the tab's page and the
// boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "frontend/frontend.h"
#include "pages/enquiry/component.h"
#include "pages/enquiry/policy/policy_pages.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::enquiry::test {

inline constexpr char16_t kP[] = u"\uFFFB";  // parameters
inline constexpr char16_t kF[] = u"\uFFFE";  // fields
inline constexpr char16_t kR[] = u"\uFFFF";  // records
inline constexpr char16_t kI[] = u"\uFFFD";  // items

// A policy record of 129 fields: every field "F<index>" but those the pages decode or show.
inline std::vector<BStr> PolicyFields() {
  std::vector<BStr> f;
  for (int i = 0; i < 129; ++i) f.push_back(u"F" + ToText(i));
  f[2] = u"TAN AH KOW";
  f[6] = u"10";
  f[7] = u"P";
  f[18] = u"01";
  f[19] = u"6";
  f[20] = u"60.5";
  f[21] = u"10";
  f[22] = u"1234.5";
  f[24] = u"WXY1234";
  f[26] = u"VP0001";
  f[28] = u"PC1";
  f[29] = u"01/03/2024";
  f[30] = u"28/02/2025";
  f[35] = u"45000";
  f[36] = u"0";
  f[37] = u"1000";
  f[38] = u"MK1";
  f[44] = u"1598";
  f[45] = u"CC";
  f[51] = u"1500";
  f[52] = u"20";
  f[53] = u"10";
  f[54] = u"150";
  f[56] = u"25";
  f[57] = u"375";
  f[69] = u"175";
  f[71] = u"1200";
  f[73] = u"400";
  f[74] = BStr(u"ALI") + kI + u"BALA";
  f[75] = BStr(u"101") + kI + u"112";
  f[76] = BStr(u"1000") + kI + u"0";
  f[77] = BStr(u"15") + kI + u"0";
  f[78] = BStr(u"150") + kI + u"25";
  f[80] = u"";
  f[83] = u"1";
  f[86] = u"1";
  f[87] = u"3";
  f[88] = u"06";
  f[90] = BStr(u"800101015555") + kI + u"810202025555";
  f[91] = BStr(u"OC9") + kI + u"OC1";
  f[92] = BStr(u"01/01/1980") + kI + u"02/02/1981";
  f[101] = BStr(u"SPOUSE") + kI + u"SON";
  f[105] = BStr(u"01/01/2000") + kI + u"02/02/2001";
  f[106] = BStr(u"M") + kI + u"F";
  f[107] = u"U1";
  f[109] = u"20/02/2024";
  f[111] = u"15/05/2024";
  f[112] = u"SD2";
  f[113] = u"";
  f[114] = u"";
  f[117] = u"0";
  f[118] = u"";
  f[121] = u"";
  f[127] = u"T1";
  f[128] = u"R2";
  return f;
}
inline BStr Joined(const std::vector<BStr>& fields) { return JoinText(fields, kF); }

// The number check of the cover-note series "A" ("A-" and six digits), without asking the server.
class SeriesAFormatting : public uiutility::Formatting {
 public:
  HRESULT CheckIsCoverNoteNumber(const BStr& value, BStr& message, BStr& title, std::int32_t& status) override {
    const BStr number = vb::Trim(value);
    status = number.size() == 8 && number.starts_with(u"A-") ? 0 : 2;
    if (status) message = u"Format of Cover Note No. is incorrect.", title = u"Invalid Format";
    return S_OK;
  }
};

class PolicyEnquiryTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    ClassInfo formatting = uiutility::Formatting::Class();
    formatting.create = [] { return std::make_shared<SeriesAFormatting>(); };
    ClassRegistry::Instance().Unregister(formatting.clsid);
    ClassRegistry::Instance().Register(formatting);
    SetUseLocalTable(u"0");
    auto registry = toolkit::CreateRegistryComponent();
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(kUserIdKey), u"_CurrentAgentCode",
                          u"AG001");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(kUserIdKey), u"_CurrentAgentType",
                          u"A");
    for (const ClassInfo& info : PolicyPageClassInfos()) ClassRegistry::Instance().Register(info);
    fe.AddPageFamily(u"enquiry");
    AnswerLists();
  }
  void TearDown() override {
    fe.Show(u"ENQMain.htm");  // unloads the screen while its classes are still registered
    for (const ClassInfo& info : PolicyPageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    PageServicesTest::TearDown();
  }

  // The lists of the frame and the tabs, the class uses of PC1, the motor classes, parameter
  // 1009 (occupation OC9 shown empty) and the extended covers of PC1/01.
  void AnswerLists() {
    server.Answer(u"DazoRodazaded.Find.Browse", u"3", Records({{u"10", u"SELANGOR"}, {u"14", u"KUALA LUMPUR"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"0", Records({{u"OC1", u"CLERK"}, {u"OC9", u"OTHERS"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"7", Records({{u"SD1", u"ALARM"}, {u"SD2", u"IMMOBILISER"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"13", Records({{u"T1", u"PETALING JAYA"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"14", Records({{u"R1", u"URBAN"}, {u"R2", u"RURAL"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records({{u"1009", u"OC9"}}));
    server.Answer(u"Cavrel.Find.Browse", u"3", Records({{u"01", u"COMPREHENSIVE"}, {u"02", u"THIRD PARTY"}}));
    server.Answer(u"Cavrel.Find.Browse", u"2", Records({{u"CC", u"CUBIC CAPACITY"}}));
    server.Answer(u"Cavrel.Find.Browse", u"0", Records({{u"MK1", u"PROTON"}}));
    server.Answer(u"Cavrel.Find.Browse", BStr(u"6") + kP + u"PC1", Records({{u"U1", u"PRIVATE USE"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"0", Records({{u"PC1", u"PRIVATE CAR"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"1", Records({{u"MC1", u"MOTORCYCLE"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"2", Records({{u"CV1", u"GOODS VEHICLE"}}));
    server.Answer(u"Cavrel.Find.FindExtendedCoverDetails", BStr(u"PC1") + kP + u"01",
                  Records({{u"101", u"WINDSCREEN"}, {u"112", u"FLOOD"}}));
  }
  // A policy the server answers to a read: its number, U+FFFB and the record.
  void AnswerRead(const BStr& appId, const BStr& input, const std::vector<BStr>& fields, std::int32_t status = 0,
                  const BStr& number = u"vp0001") {
    server.Answer(appId, input, number + kP + Joined(fields), status);
  }
  static BStr In(std::initializer_list<BStr> parts) { return JoinText(std::vector<BStr>(parts), kP); }

  // Shows the frame; its Cover tab loads.
  void ShowFrame() {
    fe.Show(u"POLMain.htm");
    fe.Settle();
  }
  EnquiryState& Shared() { return SharedEnquiryState(*fe.MainWindow()); }
  dom::DocumentPtr Tab() { return fe.TabDocument(); }
  dom::ElementPtr TabEl(BStrView id) {
    auto doc = Tab();
    return doc ? doc->GetElementById(id) : nullptr;
  }
  BStr Text(BStrView id) {
    auto el = TabEl(id);
    return el ? el->InnerText() : BStr(u"<none>");
  }
  // Types a number into the Cover tab's box and presses Go.
  void Go(const BStr& number) {
    auto box = TabEl(u"txtPolicyNoOrCNoteNo");
    ASSERT_TRUE(box);
    box->SetValue(number);
    dom::user::Click(TabEl(u"cmdGo"));
    fe.Settle();
  }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  // The server calls of one AppID, inputs only, in order.
  std::vector<BStr> CallsOf(const BStr& appId) const {
    std::vector<BStr> out;
    const BStr prefix = appId + u"|";
    for (const auto& c : server.calls)
      if (c.starts_with(prefix)) out.push_back(c.substr(prefix.size()));
    return out;
  }
  bool Scripted(BStrView text) const {
    return std::find(fe.Scripts().begin(), fe.Scripts().end(), text) != fe.Scripts().end();
  }

  static constexpr std::u16string_view kUserIdKey = u"Software\\Torvane\\Ulvo\\Pelmar\\UserId";
  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
};

}  // namespace pelmar::enquiry::test
