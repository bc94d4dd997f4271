#pragma once
// The confirmation page's test kit: the family's workstation with a logged-in clerk, the page
// opened, and readers of its two tables.
#include "pages/cncontrol/grids/cn_replenish.h"
#include "pages/cncontrol/pages/cn_replen.h"
#include "pages/cncontrol/tests/cncontrol_testkit.h"
#include "pages/toolkit/session_values.h"

namespace pelmar::cncontrol::test {

inline constexpr char16_t kItem[] = u"\uFFFD";

class ReplenTest : public CNControlTest {
 protected:
  void SetUp() override {
    CNControlTest::SetUp();
    auto registry = toolkit::CreateRegistryComponent();
    const BStr key(toolkit::modStdUI::kUserIdKey);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentUserID", u"clerk01");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentCode", u"HQ001");
  }
  void OpenPage() {
    Open(u"CNReplen.htm");
    // Clicks reach only what is shown; the tables are drawn into a shown area in these tests.
    El(u"divTable")->SetStyle(u"display", u"");
  }
  CNReplen& ReplenPage() { return Page<CNReplen>(); }
  grids::CNReplenish& Tables() { return *ReplenPage().Tables(); }

  static std::vector<dom::ElementPtr> BodyRows(const grids::ConfirmationTable& table) {
    return table.BodyTable() ? table.BodyTable()->Rows() : std::vector<dom::ElementPtr>{};
  }
  // One column of a table's body, top to bottom.
  static std::vector<BStr> Column(const grids::ConfirmationTable& table, BStrView cellId) {
    std::vector<BStr> texts;
    for (const auto& row : BodyRows(table)) texts.push_back(row->All(cellId)->InnerText());
    return texts;
  }
  static std::vector<BStr> Classes(const grids::ConfirmationTable& table) {
    std::vector<BStr> classes;
    for (const auto& row : BodyRows(table)) classes.push_back(row->ClassName());
    return classes;
  }
  static std::vector<BStr> Ids(const grids::ConfirmationTable& table) {
    std::vector<BStr> ids;
    for (const auto& row : BodyRows(table)) ids.push_back(row->Id());
    return ids;
  }
  // A marker: its visibility and picture.
  static BStr Marker(const grids::ConfirmationTable& table, BStrView id) {
    auto image = table.HeaderTable()->All(id);
    return image->GetStyle().Get(u"visibility") + u" " + image->GetAttribute(u"src");
  }
  static BStr TotalCell(const grids::ConfirmationTable& table, BStrView id) {
    return table.TotalTable()->All(id)->InnerText();
  }
  void ClickCaption(const grids::ConfirmationTable& table, BStrView linkId) {
    dom::user::Click(table.HeaderTable()->All(linkId));
  }
  void ClickRow(const grids::ConfirmationTable& table, int n) {
    dom::user::Click(BodyRows(table).at(static_cast<std::size_t>(n - 1))->Cells().at(1));
  }
};

}  // namespace pelmar::cncontrol::test
