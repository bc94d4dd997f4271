/*
 * Builds the maintenance print tests on top of the cover-note print fixture. SetUp routes the SQL
 * operation to the glbdlgs handlers, answers the extended-cover lookup for two class and cover
 * pairs, sets parameters 1091, 1092 and 1007, and creates the print module last from the base
 * fixture's toolkit state. TearDown frees the module before the base teardown runs, so the module
 * never outlives that state. The helpers compare bytes with golden files, dump the text items of a
 * document, read the text a control shows, and list the message boxes shown.
 */
#include "pages/maintenance/print/tests/maintenance_print_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "client/text/delimited.h"
#include "peers/insurer/common/glbdlgs_handlers.h"

namespace pelmar::maintenance::testing {
namespace fs = std::filesystem;

void MaintenancePrintFixture::SetUp() {
  PrintFixture::SetUp();
  // The shared pointer is captured by value, so the handler keeps the handlers object alive after
  // SetUp returns.
  auto sql = std::make_shared<peers::GlbDlgsHandlers>(peers::FixtureGlbDlgsData());
  server->SetHandler(u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
                     [sql](const std::u16string&, const std::u16string& input) {
                       return sql->Handle(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", input);
                     });
  const std::u16string F(client::FieldSeparator), R(client::RecordSeparator), P(client::ParamSeparator);
  // Each record puts the code in field 0, the English text in field 1, four empty fields, and the
  // Malay text in field 6.
  auto cover = [&](const std::u16string& code, const std::u16string& english, const std::u16string& malay) {
    return code + F + english + F + F + F + F + F + malay;
  };
  const std::u16string privateCar = cover(u"WS", u"Windscreen", u"Cermin Depan") + R +
                                    cover(u"SRCC", u"Strike, Riot & Civil Commotion", u"Mogok, Rusuhan") + R +
                                    cover(u"PA", u"Personal Accident", u"Kemalangan Diri") + R +
                                    cover(u"LLP", u"Legal Liability of Passengers", u"Liabiliti Penumpang");
  const std::u16string motorcycle =
      cover(u"AR", u"All Riders", u"Semua Penunggang") + R + cover(u"PA", u"Personal Accident", u"Kemalangan Diri");
  // The input is the class code, ParamSeparator and the cover code. Only P01/01 and M01/01 answer
  // 0 with their records; every other pair answers 1 with no text, which the failing-lookup test
  // uses with class X99.
  server->SetHandler(u"Cavrel.Find.FindExtendedCoverDetails",
                     [=](const std::u16string&, const std::u16string& input) -> peers::HandlerResult {
                       if (input == u"P01" + P + u"01") return {0, privateCar};
                       if (input == u"M01" + P + u"01") return {0, motorcycle};
                       return {1, u""};
                     });
  SetSystemParameter(u"1091", u"WS;PA");
  // PA is listed here as well as in 1091, so the print tests can check a code that is in both
  // lists.
  SetSystemParameter(u"1092", u"SRCC;PA;LLP");
  SetSystemParameter(u"1007", u"AR");
  print = std::make_unique<MaintenancePrintModule>(toolkitState);
}

void MaintenancePrintFixture::TearDown() {
  print.reset();
  PrintFixture::TearDown();
}

void MaintenancePrintFixture::ExpectMaintenanceGolden(const std::string& bytes, const std::string& name) {
  const fs::path golden = fs::path(PELMAR_TEST_SOURCE_DIR) / "pages/maintenance/print/tests/golden" / name;
  // Only the exact value "1" rewrites the golden file, and the test then passes without comparing
  // anything.
  if (const char* update = std::getenv("PELMAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary) << bytes;
    return;
  }
  EXPECT_EQ(bytes, Bytes(golden)) << "golden file " << golden;
}

// Page numbers start at 1, items that are not text are skipped, and the lines of one item are
// joined with "|".
std::string MaintenancePrintFixture::TextDump(const report::Document& document) {
  std::string out;
  for (size_t p = 0; p < document.pages.size(); ++p)
    for (const auto& item : document.pages[p].items) {
      if (item.kind != report::PageItem::Kind::Text) continue;
      std::string text;
      for (size_t i = 0; i < item.lines.size(); ++i) text += (i ? "|" : "") + ToUtf8(item.lines[i]);
      out += std::to_string(p + 1) + " " + ToUtf8(item.control) + ": " + text + "\n";
    }
  return out;
}

BStr MaintenancePrintFixture::Shown(const report::Document& document, BStrView control) {
  // Find gives the first item of the control; a control with no item gives an empty text.
  const report::PageItem* item = document.Find(control);
  return item ? item->Text() : BStr();
}

std::vector<BStr> MaintenancePrintFixture::BoxTexts() const {
  std::vector<BStr> texts;
  for (const auto& box : ui->Transcript()) texts.push_back(box.text);
  return texts;
}

}  // namespace pelmar::maintenance::testing
