/*
 * Fixture that runs CNMaintClass against a scripted server. SetUp puts a Formatting subclass in
 * the class registry, writes the user, agent and key into the registry component, and scripts
 * answers for the parameter browse, the three motor class lists, the cover scopes, the NCD SQL
 * lookup and the NCD request read. Helpers build field-joined records (NCDFields, ReadFields),
 * script the cover-note read (AnswerRead), click Go through a text box, and inspect the UI
 * transcript and the server call log. TearDown releases the box and front end before resetting
 * module state.
 */
#pragma once
// The maintenance class against a scripted server: the real Message class, a Formatting whose
// number check accepts the series "A", the session of agent AG001, the system parameters, motor
// class lists and scopes of cover the read uses, and a page's text box.
#include <gtest/gtest.h>

#include "pages/maintenance/cn_maint_class.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "platform/dom/dom.h"

namespace pelmar::maintenance::test {

class SeriesAFormatting : public uiutility::Formatting {
 public:
  // An empty value returns status -1 with no message. Otherwise only an 8-character value starting
  // "A-" passes with 0: "A-000001" gives 0, while "A-00001" (7 characters) gives 2 and sets the
  // format message and title.
  HRESULT CheckIsCoverNoteNumber(const BStr& value, BStr& message, BStr& title, std::int32_t& status) override {
    if (value.empty()) {
      status = -1;
      return S_OK;
    }
    const bool ok = value.size() == 8 && value.rfind(u"A-", 0) == 0;
    status = ok ? 0 : 2;
    if (!ok) message = u"Format of Cover Note No. is incorrect.", title = u"Invalid Format";
    return S_OK;
  }
};

// Separators the tests join and split server texts with: kField between fields, kItem between list
// items inside one field, kParam between call parameters, and kRecord between the positions of a
// Go row.
inline constexpr char16_t kField = u'\uFFFE', kItem = u'\uFFFD', kParam = u'\uFFFB', kRecord = u'\uFFFF';

class CNMaintTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    // Reset so every test starts with a fresh CNMaintModule; TearDown resets again so no state
    // carries into the next test.
    ThreadState<CNMaintModule>::Reset();
    UseRealUtilityClasses();
    ClassInfo formatting = uiutility::Formatting::Class();
    formatting.create = [] { return std::make_shared<SeriesAFormatting>(); };
    // The entry keeps Formatting's CLSID but its factory now makes SeriesAFormatting, so creation
    // through the registry by that CLSID gets the series-"A" check.
    ClassRegistry::Instance().Unregister(formatting.clsid);
    ClassRegistry::Instance().Register(formatting);
    SetUseLocalTable(u"0");
    auto registry = toolkit::CreateRegistryComponent();
    const BStr key(toolkit::modStdUI::kUserIdKey);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentUserID", u"agent01");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentCode", u"AG001");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"", u"private-key");
    server.Answer(u"DazoRodazaded.Find.Browse", u"2",
                  Records({{u"1031", u"NEWREG"}, {u"1047", u"1"}, {u"1061", u"01;02"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"0",
                  Records({{u"PC01", u"PRIVATE CAR", u"11", u"01", u"KERETA PERSENDIRIAN"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"1", Records({{u"MC01", u"MOTORCYCLE", u"21", u"01", u"MOTOSIKAL"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"2",
                  Records({{u"CV01", u"GOODS VEHICLE", u"31", u"05", u"KENDERAAN BARANG"}}));
    server.Answer(u"Cavrel.Find.Browse", u"3",
                  Records({{u"01", u"COMPREHENSIVE", u"KOMPREHENSIF"}, {u"03", u"THIRD PARTY", u"PIHAK KETIGA"}}));
    // Scripted by the whole SQL text NCDSql builds, so any change to that query's spelling changes
    // the key. "A-000001" answers REF001, and reading REF001 with parameter "1" answers
    // NCDFields().
    server.Answer(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", NCDSql(u"A-000001"), u"REF001");
    server.Answer(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo", BStr(u"REF001") + kField + u"1", NCDFields());
    fe = std::make_unique<frontend::FrontEnd>();
    box = fe->MainDocument()->CreateElement(u"INPUT");
  }
  void TearDown() override {
    // Released in the reverse of SetUp's order, before the module reset and the base teardown.
    box.reset();
    fe.reset();
    ThreadState<CNMaintModule>::Reset();
    PageServicesTest::TearDown();
  }

  static BStr NCDSql(const BStr& number) {
    return u"SELECT TOP 1 RefNo FROM NCDRequestMast WHERE CoverNoteNumber= '" + number +
           u"' AND DocType NOT IN ('ENQ','CCN') ORDER BY ReqSeq DESC";
  }
  static BStr Join(const std::vector<BStr>& fields, char16_t separator) {
    return JoinText(fields, std::u16string(1, separator));
  }
  // An ISM NCD request record of 44 fields.
  static BStr NCDFields(std::vector<std::pair<std::size_t, BStr>> changes = {}) {
    // Holds 44 empty fields with a fixed set filled. The changes are applied after the defaults by
    // 0-based index, so {{41, u"REJECTED"}} replaces "CONFIRMED"; an index above 43 is out of
    // range.
    std::vector<BStr> f(44);
    f[4] = u"OTHER INSURANCE BHD";
    f[6] = u"CFO";
    f[9] = u"WXY1234";
    f[10] = u"800101145678";
    f[15] = u"PC";
    f[28] = u"30.00";
    f[29] = u"01072026";
    f[30] = u"APP0001";
    f[32] = u"25.00";
    f[33] = u"2025-07-01";
    f[39] = u"P0000123";
    f[40] = u"30062026";
    f[41] = u"CONFIRMED";
    for (auto& [n, v] : changes) f[n] = v;
    return Join(f, kField);
  }
  // A cover-note read of 207 fields: a private car with a comprehensive cover.
  static std::vector<BStr> ReadFields() {
    std::vector<BStr> f(207);
    // These fields start as "0". Some are overwritten below, for example 22, 23, 24, 48, 57 and
    // 163.
    for (std::size_t n : {21, 22, 23, 24, 41, 48, 49, 50, 51, 53, 54, 57, 58, 60, 163}) f[n] = u"0";
    f[2] = u"14-Jun-2026 10:00:00 AM";
    f[3] = u"TAN AH KOW";
    f[4] = u"12 JALAN AMPANG\r\nTAMAN MELAWATI";
    f[5] = u"50450";
    f[6] = u"KUALA LUMPUR";
    f[15] = u"P";
    f[16] = u"800101-14-5678";
    f[20] = u"01";
    f[22] = u"60.00";
    f[23] = u"10";
    f[24] = u"1234.5";
    f[25] = u"WXY1234";
    f[27] = u"PC01";
    f[28] = u"14-Jun-2026";
    f[29] = u"13-Jun-2027";
    f[48] = u"1000";
    f[57] = u"50000.4";
    f[61] = Join({u"ALI BIN ABU", u"SITI"}, kItem);
    f[99] = Join({u"700101-01-1111", u"750101-01-2222"}, kItem);
    f[101] = Join({u"01-Jan-1970", u"01-Jan-1975"}, kItem);
    f[113] = Join({u"SPOUSE", u"CHILD"}, kItem);
    f[62] = Join({u"01", u"25"}, kItem);
    f[63] = Join({u"0", u"5000"}, kItem);
    f[65] = Join({u"50", u"75"}, kItem);
    f[67] = u"N";
    f[84] = u"Agent One";
    f[116] = u"F116";
    f[156] = u"F156";
    // 1244.5 is the sum of field 24 (1234.5) and field 23 (10).
    f[163] = u"1244.5";
    f[170] = u"0";
    f[197] = u"F197";
    return f;
  }
  void AnswerRead(const BStr& number, const std::vector<BStr>& fields, std::int32_t status = 0) {
    // The parameters are user id, number, agent code and "0", joined by kParam. An empty fields
    // vector scripts an empty answer with the given status.
    server.Answer(u"UlvoGIUWR.CoverNote.Read", BStr(u"agent01") + kParam + number + kParam + u"AG001" + kParam + u"0",
                  fields.empty() ? BStr() : Join(fields, kField), status);
  }
  // Go with the number typed into the box; the row's 25 positions (1-based: row[1] is the status).
  std::vector<BStr> Go(const BStr& number, const BStr& screen = u"CNMaint") {
    box->SetValue(number);
    Variant element{ObjectPtr(box)};
    Variant s{screen};
    // The returned row is either "-1", which is returned alone, or the kRecord-separated
    // positions. Those positions are appended after the raw row, so positions[0] is the whole text
    // and positions[1] the first field.
    const BStr row = maint.lnkGo_onClick(element, s);
    std::vector<BStr> positions{row};
    if (row == u"-1") return positions;
    for (const BStr& p : toolkit::modStdFunc::Split(row, std::u16string(1, kRecord))) positions.push_back(p);
    return positions;
  }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(BStr(b.text));
    return texts;
  }
  std::size_t CallsOf(const BStr& appId) const {
    std::size_t n = 0;
    for (const BStr& c : server.calls)
      if (c.rfind(appId + u"|", 0) == 0) ++n;
    return n;
  }
  CNMaintModule& Module() { return CurrentCNMaintModule(); }

  std::unique_ptr<frontend::FrontEnd> fe;
  dom::ElementPtr box;
  CNMaintClass maint;
};

}  // namespace pelmar::maintenance::test
