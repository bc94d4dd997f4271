#pragma once
// The enquiry family's test kit: the page services' surroundings (scripted server, registry
// component, headless boxes), the real Formatting, Validation and Message classes, the family's
// page files in the headless front end with the search page shown, the component of that page's
// window, and a result table built as the search page builds it for its mode. Clicks go through
// the front end as a user's do: the data-entry behaviour runs the element's "onClicked" script,
// which writes "esExecuteCommand" and clicks it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "frontend/frontend.h"
#include "pages/enquiry/component.h"
#include "pages/enquiry/result_table.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::enquiry::test {

class EnquiryTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    SetUseLocalTable(u"0");
    SetAgentType(u"A");
    fe.AddPageFamily(u"enquiry");
    fe.Show(u"ENQMain.htm");
    fe.Settle();
    cx = std::make_shared<EnquiryComponent>(fe.MainWindow());
  }
  void TearDown() override {
    table.reset();
    PageServicesTest::TearDown();
  }

  static void SetAgentType(const BStr& type) {
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(kUserId), u"_CurrentAgentType",
                                                    type);
  }
  EnquiryState& Shared() { return cx->Shared(); }
  dom::DocumentPtr Doc() { return fe.MainDocument(); }
  dom::ElementPtr ById(BStrView id) { return Doc()->GetElementById(id); }

  // The table of the search page in a mode: the header of the mode's kind, then the body table.
  Enquiry& Build(std::int32_t mode) {
    Shared().EnquiryMode = mode;
    table = std::make_unique<Enquiry>(*cx);
    auto eec = ById(u"esExecuteCommand");
    auto header = ById(u"divEnquiryHeader");
    switch (mode) {
      case 4: table->BuildUIHeaderForSL(eec, header); break;
      case 6: table->BuildUIHeaderForEH(eec, header); break;
      case 7: table->BuildUIHeaderISM(eec, header); break;
      case 8: table->BuildUIHeaderSOL(eec, header); break;
      default: table->BuildUIHeader(eec, header); break;
    }
    table->BuildUI(eec, ById(u"divEnquiry"), fe.MainWindow());
    return *table;
  }
  // The named-driver or extended-cover table of the policy tabs.
  Enquiry& BuildSubTable(TableKind kind) {
    table = std::make_unique<Enquiry>(*cx);
    if (kind == TableKind::NamedDriver) {
      table->BuildDrvUI(ById(u"esExecuteCommand"), ById(u"divEnquiry"));
    } else {
      table->BuildExtCoverUI(ById(u"esExecuteCommand"), ById(u"divEnquiry"));
    }
    return *table;
  }

  // A user's click on an element (its row's and its own scripts run through the behaviour).
  void Click(const dom::ElementPtr& element) {
    ASSERT_TRUE(element);
    dom::user::Click(element);
    fe.Settle();
  }
  void ClickTitle(BStrView linkId) { Click(ById(linkId)); }
  // The element of a body row (row number n is body row n - 1).
  dom::ElementPtr CellOfRow(int number, BStrView id) {
    auto rows = table->Table()->Rows();
    if (number < 1 || static_cast<std::size_t>(number) > rows.size()) return nullptr;
    return rows[static_cast<std::size_t>(number - 1)]->All(id);
  }
  // The texts of one cell id down the table's rows.
  std::vector<BStr> Column(BStrView id) {
    std::vector<BStr> texts;
    for (const auto& row : table->Table()->Rows()) {
      if (auto cell = row->All(id)) texts.push_back(cell->InnerText());
    }
    return texts;
  }
  // The front end's script calls since a mark (cookies and navigations in their order).
  std::vector<BStr> ScriptsSince(std::size_t mark) {
    const auto& all = fe.Scripts();
    return std::vector<BStr>(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end());
  }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }

  // Compares a text with tests/golden/<name>.txt; PELMAR_UPDATE_GOLDEN=1 writes it instead.
  static void ExpectGolden(const std::string& name, const std::string& text) {
    std::filesystem::path file = std::filesystem::path(ENQUIRY_GOLDEN_DIR) / (name + ".txt");
    if (const char* update = std::getenv("PELMAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
      std::ofstream(file, std::ios::binary) << text;
      return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << file;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), text) << "golden " << name;
  }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
  std::shared_ptr<EnquiryComponent> cx;
  std::unique_ptr<Enquiry> table;

  static constexpr std::u16string_view kUserId = u"Software\\Torvane\\Ulvo\\Pelmar\\UserId";
};

}  // namespace pelmar::enquiry::test
