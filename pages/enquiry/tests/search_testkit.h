#pragma once
// The search page's test kit: the page services' surroundings with the family's page classes
// registered in-process, the session of agent AG001 / user USER1, parameter 1031, and the pages
// opened as the front end opens them (the cookie "Enquiry" set first).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "frontend/frontend.h"
#include "pages/enquiry/ism/ism_pages.h"
#include "pages/enquiry/search/enq_main.h"
#include "pages/enquiry/search/ncd_main.h"
#include "pages/enquiry/search/search_classes.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"

namespace pelmar::enquiry::test {

inline const BStr P = u"\uFFFB";
inline const BStr F = u"\uFFFE";
inline const BStr R = u"\uFFFF";

class SearchPageTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    SetUseLocalTable(u"0");
    for (const ClassInfo& info : SearchPageClassInfos()) ClassRegistry::Instance().Register(info);
    SetSession(u"_CurrentAgentCode", u"AG001");
    SetSession(u"_CurrentUserID", u"USER1");
    SetSession(u"_CurrentAgentType", u"A");
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records({{u"1031", u"OPEN1"}, {u"1001", u"0060"}}));
    fe.AddPageFamily(u"enquiry");
  }
  void TearDown() override {
    for (const auto& c : kPageClasses) ClassRegistry::Instance().Unregister(*c.clsid);
    PageServicesTest::TearDown();
  }

  static void SetSession(const BStr& name, const BStr& value) {
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE,
                                                    u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", name, value);
  }

  // The search page as the menu opens it: the cookie "Enquiry" (none: not set) and "AgentBarred".
  ENQMain& Open(std::optional<BStr> mode, std::optional<BStr> barred = std::nullopt) {
    if (mode) fe.Cookies().Set(u"Enquiry", *mode);
    if (barred) fe.Cookies().Set(u"AgentBarred", *barred);
    fe.Show(u"ENQMain.htm");
    fe.Settle();
    auto page = std::dynamic_pointer_cast<ENQMain>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("ENQMain did not load");
    return *page;
  }
  ENQMain& Page() { return *std::dynamic_pointer_cast<ENQMain>(fe.CurrentPageClass()); }
  EnquiryState& Shared() { return SharedEnquiryState(*fe.MainWindow()); }
  dom::ElementPtr ById(BStrView id) { return fe.MainDocument()->GetElementById(id); }

  // Types the search text (as a paste, so nothing filters it) and chooses a criterion.
  void Criteria(const BStr& value, const BStr& text) {
    ASSERT_TRUE(dom::user::Choose(ById(u"selSearch"), value));
    ById(u"txtSearch")->SetValue(text);
  }
  void ClickSearch() {
    dom::user::Click(ById(u"lnkSearch"));
    fe.Settle();
  }
  // The calls made to the server since a mark, without the parameter list of the set-up.
  std::vector<BStr> CallsSince(std::size_t mark) const {
    std::vector<BStr> calls;
    for (std::size_t i = mark; i < server.calls.size(); ++i) {
      if (server.calls[i].rfind(u"DazoRodazaded.", 0) == 0) continue;
      calls.push_back(server.calls[i]);
    }
    return calls;
  }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  // The texts of one cell id down the result rows.
  std::vector<BStr> Column(BStrView id) {
    std::vector<BStr> texts;
    if (!Page().Grid()) return texts;
    for (const auto& row : Page().Grid()->Table()->Rows()) {
      if (auto cell = row->All(id)) texts.push_back(cell->InnerText());
    }
    return texts;
  }
  std::size_t RowCount() { return Page().Grid() ? Page().Grid()->Table()->Rows().size() : 0; }
  BStr Style(BStrView id, BStrView property) { return ById(id)->GetStyle().Get(property); }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
};

}  // namespace pelmar::enquiry::test
