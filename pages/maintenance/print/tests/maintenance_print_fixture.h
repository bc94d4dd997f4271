#pragma once
// The cover-note print workstation (fresh installation, the insurer-server stand-in on loopback,
// headless boxes and preview) with the clause statements of the SQL operation, extended covers
// of a private-car and a motorcycle class with their Malay texts, system parameters 1091, 1092
// and 1007, and the maintenance reports' module state.
#include <string>

#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/maintenance/print/print_values.h"
#include "platform/report/document.h"

namespace pelmar::maintenance::testing {

class MaintenancePrintFixture : public covernote::testing::PrintFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Compares bytes with a golden file of pages/maintenance/print/tests/golden;
  // PELMAR_UPDATE_GOLDEN=1 writes it instead.
  static void ExpectMaintenanceGolden(const std::string& bytes, const std::string& name);
  // "page control: text" per text item, texts with their line breaks as "|".
  static std::string TextDump(const report::Document& document);
  // The text a control shows (the first item of it), "" when it is not shown.
  static BStr Shown(const report::Document& document, BStrView control);
  // The message boxes shown so far, in order.
  std::vector<BStr> BoxTexts() const;

  std::unique_ptr<MaintenancePrintModule> print;
};

}  // namespace pelmar::maintenance::testing
