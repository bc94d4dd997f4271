// The six private-car notice forms: the data file, the run-time captions, the layouts of the series
// and variants, the page setting, and notices one after another.
#include "pages/renewal/notices/tests/notice_testkit.h"

#include <algorithm>
#include <span>

#include "pages/renewal/notices/layout_files.h"
#include "pages/renewal/notices/notice_choice.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/tests/address_table.h"
#include "pages/toolkit/tests/printed_address.h"
#include "pages/toolkit/tests/printed_values.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::renewal::testing {
namespace {

using report::PageOrientation;

BStr Caption(NoticeForm& form, BStrView section, BStrView control) {
  return form.Report().Sections(section).Controls(control).Caption();
}

int PrintError(NoticeForm& form, const BStr& record) {
  try {
    form.PrintRenNotice(record);
  } catch (const std::exception& e) {
    return CaughtError(e).Number();
  }
  return 0;
}

// One record for the dumps: long texts that must grow downward, benefits of every kind.
BStr DumpRecord() {
  return SampleRecord({
      {28, u"LOT 1234, JALAN PERUSAHAAN BARU SEKSYEN 15, KAWASAN PERINDUSTRIAN BUKIT KEMUNING UTARA FASA DUA"},
      {43, u"AGENSI INSURANS DAN PERKHIDMATAN KEWANGAN SERI MURNI BERSATU SDN BHD (CAWANGAN SHAH ALAM)"},
      {63, u"4G15P-ENGINE-NUMBER-000123456789"},
      {64, u"PL1BT3SNR6B012345-CHASSIS-NUMBER-THAT-GOES-ON"},
      {132, u"Y"}, {133, u"50"}, {79, u"LL OF P'GERS"}, {84, u"10000"}, {89, u"30"},
  });
}

TEST_F(NoticeTest, EachFormFilledFromOneRecord) {
  const std::pair<NoticeForm& (*)(), const char*> forms[] = {
      {frmNewRenNotice1, "frmNewRenNotice1.dump"},   {frmNewRenNotice1B, "frmNewRenNotice1B.dump"},
      {frmNewRenNotice1C, "frmNewRenNotice1C.dump"}, {frmNewRenNotice2, "frmNewRenNotice2.dump"},
      {frmNewRenNotice2B, "frmNewRenNotice2B.dump"}, {frmNewRenNotice2C, "frmNewRenNotice2C.dump"},
  };
  for (const auto& [form, golden] : forms) {
    SCOPED_TRACE(golden);
    // The page setting: only frmNewRenNotice1 turns its report to portrait; the others keep what
    // the report has (turned here, so that a change would show).
    form().Report().SetOrientation(PageOrientation::Landscape);
    const size_t before = preview.Records().size();
    form().PrintRenNotice(DumpRecord());
    ASSERT_EQ(preview.Records().size(), before + 1);
    const auto record = preview.Records().back();
    EXPECT_EQ(record.report, TraitsOf(form().Kind()).name);
    EXPECT_EQ(form().Report().Orientation(),
              form().Kind() == NoticeFormKind::frmNewRenNotice1 ? PageOrientation::Portrait : PageOrientation::Landscape);
    form().Report().SetOrientation(PageOrientation::Portrait);
    form().Report().Refresh();
    const report::Document document = form().Report().Render();
    ExpectGolden(document.Dump(), golden);

    // The windscreen row: inside the premium lines for series 1, after the policy total for series 2.
    const auto* windscreen = document.Find(u"lblWindscreenPrem");
    const auto* total = document.Find(u"txtTotPrem");
    const auto* benefits = document.Find(u"lblTotAddBenPrem");
    ASSERT_TRUE(windscreen && total && benefits);
    if (TraitsOf(form().Kind()).series == 1) {
      EXPECT_LT(windscreen->y, benefits->y);
    } else {
      EXPECT_GT(windscreen->y, total->y);
    }
    // Long texts grow downward.
    EXPECT_GE(document.Find(u"txtClientAdd1")->lines.size(), 2u);
    EXPECT_GE(document.Find(u"txtAgentName")->lines.size(), 2u);
    EXPECT_GE(document.Find(u"txtChassisNo")->lines.size(), 2u);
    EXPECT_EQ(document.Find(u"txtChassisNo")->Text().find(u"4G15P-ENGINE"), 0u);
    // The computer-generated lines print once, under the benefit lines.
    EXPECT_EQ(document.Find(u"lblComputerE"), nullptr);
    EXPECT_NE(document.Find(u"lblAddBen")->Text().find(u"No signature required."), BStr::npos);
    // The reply form has a page of its own.
    EXPECT_GT(document.PageOf(document.Find(u"lblInsured")), document.PageOf(document.Find(u"txtName")));
  }
  // The notice points of the variants.
  auto text = [](NoticeForm& form) { return form.Report().Render().Dump(); };
  const std::string plain = text(frmNewRenNotice2()), b = text(frmNewRenNotice2B()), c = text(frmNewRenNotice1C());
  EXPECT_NE(plain.find("The current market value (your renewal sum insured)"), std::string::npos);
  EXPECT_NE(b.find("If the detail of your vehicle is inaccurate"), std::string::npos);
  EXPECT_NE(c.find("minimum sum insured imposed by"), std::string::npos);
  EXPECT_EQ(c.find("The current market value (your renewal sum insured)"), std::string::npos);
  EXPECT_EQ(c.find("\"9.\""), std::string::npos);  // renumbered: 4 to 8
  EXPECT_NE(plain.find("\"9.\""), std::string::npos);
}

TEST_F(NoticeTest, ReplyFormLabels) {
  struct Case {
    std::vector<std::pair<int, BStr>> changes;
    const char16_t* control;
    const char16_t* expected;
  };
  const Case cases[] = {
      {{{50, u""}, {51, u"BR-77"}}, u"lblIC", u"BR-77"},
      {{{50, u"800101-14-5555"}, {51, u"BR-77"}}, u"lblIC", u"800101-14-5555 / BR-77"},
      {{{9, u""}, {10, u""}, {52, u"012-345 6789"}}, u"lblPhone", u"012-345 6789"},
      {{{9, u"03-1111"}, {10, u""}, {52, u"012-345"}}, u"lblPhone", u"03-1111 / 012-345"},
      {{}, u"lblPhone", u"03-1111 2222 / 03-3333 4444 / 012-345 6789"},
      {{{30, u""}, {31, u""}, {32, u""}}, u"lblAdd3", u"  "},
      {{}, u"lblAdd3", u"47000  SELANGOR"},
      {{{20, u""}, {21, u"LINE4"}, {22, u""}}, u"lblBranchAdd", u"LEVEL 1, WISMA ONE\r\nJALAN SATU\r\nLINE4"},
      {{{18, u""}, {19, u"LINE2"}, {20, u""}, {21, u""}, {22, u""}}, u"lblBranchAdd", u"\r\nLINE2"},
      {{}, u"lblCompany", u"KUALA LUMPUR BRANCH"},
      {{}, u"lblPolNo", u"123456"},
      {{}, u"lblDOB", u"15/03/1980"},
      {{{136, u"1980-13-45X"}}, u"lblDOB", u"1980-13-45X"},  // no date: printed as received
      {{}, u"lblEmail", u"jose@example.com"},
      {{}, u"lblNatBiz", u"CONSTRUCTION"},
  };
  for (const Case& c : cases) {
    auto fields = SampleFields();
    for (const auto& [i, value] : c.changes) fields[static_cast<size_t>(i)] = value;
    frmNewRenNotice2().PrintRenNotice(Join(fields));
    EXPECT_EQ(ToUtf8(Caption(frmNewRenNotice2(), u"Section5", c.control)), ToUtf8(c.expected)) << ToUtf8(c.control);
  }
  // The caption setter and its two siblings are silent for names that do not exist.
  frmNewRenNotice2().SetControlCaption(u"Section9", u"lblPolNo", u"x");
  frmNewRenNotice2().SetControlCaption(u"Section5", u"lblNothing", u"x");
  frmNewRenNotice2().SetControlVisible(u"section5", u"lblPolNo", false);
  frmNewRenNotice2().MoveControlTop(u"Section5", u"lblPolNo", 100);
  const int top = frmNewRenNotice2().Report().Sections(u"Section5").Controls(u"lblPolNo").Top();
  frmNewRenNotice2().MoveControlTop(u"Section5", u"lblPolNo", -40);
  EXPECT_EQ(frmNewRenNotice2().Report().Sections(u"Section5").Controls(u"lblPolNo").Top(), top - 40);
  EXPECT_TRUE(frmNewRenNotice2().Report().Sections(u"Section5").Controls(u"lblPolNo").Visible());
}

// The printout table (pages/toolkit/tests/address_table.h): a renewal whose client address has five
// lines (the record's five address fields) carries every line's text on the notice's reply form
// and in the notice's data file.
TEST_F(NoticeTest, AFiveLineAddressIsPrintedWhole) {
  auto fields = SampleFields();
  const std::vector<BStr> lines = toolkit::testing::PrintedLineTexts(toolkit::testing::kPrintedAddress);
  ASSERT_EQ(lines.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) fields[28 + i] = lines[i];
  frmNewRenNotice2().PrintRenNotice(Join(fields));
  BStr printed;
  for (const char16_t* control : {u"lblAdd1", u"lblAdd2", u"lblAdd3"})
    printed += Caption(frmNewRenNotice2(), u"Section5", control) + u"\n";
  const std::string data = ToUtf8(det::GetRenNoticeData(Join(fields)));
  for (const BStr& line : lines) {
    EXPECT_NE(printed.find(line), BStr::npos) << ToUtf8(line);
    EXPECT_NE(data.find(ToUtf8(line)), std::string::npos) << ToUtf8(line);
  }
}

// The printed-address table (pages/toolkit/tests/printed_address.h) in the record's five address
// fields (lines past the fifth joined into it): the notice's address lines and the reply form's
// mailing address grow downward and push what lies below, so none covers another item.
TEST_F(NoticeTest, NoPrintedAddressCoversAnotherItem) {
  for (const auto& c : toolkit::testing::PrintedAddresses()) {
    SCOPED_TRACE(c.name);
    auto fields = SampleFields();
    const std::vector<BStr> lines = toolkit::AddressInLines(c.address, 5);
    for (std::size_t i = 0; i < 5; ++i) fields[28 + i] = lines[i];
    frmNewRenNotice2().PrintRenNotice(Join(fields));
    const report::Document document = frmNewRenNotice2().Report().Render();
    for (const char16_t* control : {u"txtClientAdd1", u"txtClientAdd2", u"txtClientAdd3", u"txtClientAdd4",
                                    u"txtClientAdd5", u"lblAdd1", u"lblAdd2", u"lblAdd3"})
      toolkit::testing::ExpectAddressInsideItsBox(document, control);
  }
}

// The paired captions of the particulars on the first page: wherever a value beside them grows, each
// Malay half stands on the line right below its English half.
void ExpectCaptionPairsTogether(const report::Document& document) {
  struct Placed {
    const report::PageItem* item = nullptr;
    double top = 0;
  };
  auto find = [&](BStrView text) {
    Placed placed;
    for (const report::PageItem& item : document.pages.front().items)
      for (size_t k = 0; k < item.lines.size(); ++k)
        if (vb::Trim(item.lines[k]) == text) {
          placed.item = &item;
          placed.top = item.y + report::fonts::MetricsOf(item.font).lineHeight * static_cast<double>(k);
          return placed;
        }
    return placed;
  };
  const std::pair<const char16_t*, const char16_t*> pairs[] = {
      {u"Insured Name /", u"Pihak Diinsurankan"}, {u"Branch /", u"Cawangan"},       {u"Address /", u"Alamat"},
      {u"Agent /", u"Agensi"},                    {u"Tel No. /", u"No. Telefon"}, {u"Issue Date /", u"Tarikh Dikeluarkan"}};
  for (const auto& [english, malay] : pairs) {
    const Placed first = find(english), second = find(malay);
    if (!first.item) continue;  // a form without the particulars' head
    ASSERT_NE(second.item, nullptr) << ToUtf8(malay);
    const double line = report::fonts::MetricsOf(first.item->font).lineHeight;
    EXPECT_NEAR(second.top - first.top, line, line / 10) << ToUtf8(english) << " and " << ToUtf8(malay);
    EXPECT_EQ(second.item->x, first.item->x) << ToUtf8(malay);
  }
}

// A value of the long-value table (pages/toolkit/tests/printed_values.h) printed into one item.
struct LongValueField {
  const char* name;
  int position;  // in the record
  std::vector<toolkit::testing::PrintedValueCase> values;
  const char16_t* control;
};

// Prints each field's values on the form, one at a time and then every field at a common long length
// and at its longest at once: each value stays inside its box and prints whole (a common long one) or
// ends at a word (the longest). `alsoExpect`, if given, is checked on every printed notice.
void ExpectLongValuesInsideTheirBoxes(NoticeForm& (*form)(), const char* formName, std::span<const LongValueField> fields,
                                      void (*alsoExpect)(const report::Document&) = nullptr) {
  using toolkit::testing::PrintedValueCase;
  for (const LongValueField& field : fields)
    for (const PrintedValueCase& value : field.values) {
      SCOPED_TRACE(std::string(formName) + ": " + field.name + ", " + value.name);
      auto record = SampleFields();
      record[static_cast<size_t>(field.position)] = value.value;
      form().PrintRenNotice(Join(record));
      const report::Document document = form().Report().Render();
      toolkit::testing::ExpectTextInsideItsBox(document, field.control);
      toolkit::testing::ExpectPrintedValue(document.Find(field.control), value.value, value.common);
      if (alsoExpect) alsoExpect(document);
    }
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(std::string(formName) + (i ? ": every value at its longest at once" : ": every value at a common long length at once"));
    auto record = SampleFields();
    for (const LongValueField& field : fields) record[static_cast<size_t>(field.position)] = field.values[std::min(i, field.values.size() - 1)].value;
    form().PrintRenNotice(Join(record));
    const report::Document document = form().Report().Render();
    for (const LongValueField& field : fields) {
      SCOPED_TRACE(field.name);
      const PrintedValueCase& value = field.values[std::min(i, field.values.size() - 1)];
      toolkit::testing::ExpectTextInsideItsBox(document, field.control);
      toolkit::testing::ExpectPrintedValue(document.Find(field.control), value.value, value.common);
    }
    if (alsoExpect) alsoExpect(document);
  }
}

// The long-value table (pages/toolkit/tests/printed_values.h): on every notice form, the insured's
// and agent's names, the class, the hire-purchase owner, the cover and the make and model, each at a
// common long length and at the longest its record holds, one at a time and then all at once, stay
// inside their boxes of the schedule's table and cover neither its row lines nor another item. A
// common long value prints whole; the longest ends at a word. Each paired caption of the
// particulars keeps its Malay half right below its English half.
TEST_F(NoticeTest, NoLongValueCoversAnotherItem) {
  const LongValueField fields[] = {
      {"insured name", 8, toolkit::testing::LongestNames(), u"txtName"},
      {"agent name", 43, toolkit::testing::LongestNames(), u"txtAgentName"},
      {"class", 134, toolkit::testing::LongestDescriptions(), u"txtContDesc"},
      {"hire-purchase owner", 45, toolkit::testing::LongestBanks(), u"txtHirePurchaseClientName"},
      {"cover", 58, toolkit::testing::LongestDescriptions(), u"txtTCoverDesc"},
      {"make and model", 12, toolkit::testing::LongestModels(), u"txtModel"},
  };
  const std::pair<NoticeForm& (*)(), const char*> forms[] = {
      {frmNewRenNotice1, "1"}, {frmNewRenNotice1B, "1B"}, {frmNewRenNotice1C, "1C"},
      {frmNewRenNotice2, "2"}, {frmNewRenNotice2B, "2B"}, {frmNewRenNotice2C, "2C"},
      {frmMotorcycleRenNotice1, "motorcycle 1"}, {frmMotorcycleRenNotice2, "motorcycle 2"},
      {frmRenNotice, "earlier 1"}, {frmRenNotice2, "earlier 2"}};
  for (const auto& [form, formName] : forms) ExpectLongValuesInsideTheirBoxes(form, formName, fields, ExpectCaptionPairsTogether);
}

// The same table on the reply form the newer notices carry: the insured's name, occupation, employer
// and nature of business grow and push what lies below; none covers another item.
TEST_F(NoticeTest, NoLongValueOnTheReplyFormCoversAnotherItem) {
  const LongValueField fields[] = {
      {"insured name", 8, toolkit::testing::LongestNames(), u"lblInsured"},
      {"occupation", 138, toolkit::testing::LongestDescriptions(), u"lblOcc"},
      {"employer", 139, toolkit::testing::LongestNames(), u"lblEmployer"},
      {"nature of business", 140, toolkit::testing::LongestDescriptions(), u"lblNatBiz"},
  };
  const std::pair<NoticeForm& (*)(), const char*> forms[] = {
      {frmNewRenNotice1, "1"}, {frmNewRenNotice1B, "1B"}, {frmNewRenNotice1C, "1C"},
      {frmNewRenNotice2, "2"}, {frmNewRenNotice2B, "2B"}, {frmNewRenNotice2C, "2C"},
      {frmMotorcycleRenNotice1, "motorcycle 1"}, {frmMotorcycleRenNotice2, "motorcycle 2"}};
  for (const auto& [form, formName] : forms) ExpectLongValuesInsideTheirBoxes(form, formName, fields);
}

// The fixed captions of every part of the notices (every layout's labels with wording of their
// own) keep a visible space between one another on each notice form's rendered pages: no two
// touch or overlap, by the report runtime's measures.
TEST_F(NoticeTest, NoFixedCaptionTouchesAnother) {
  std::vector<BStr> captions;
  for (const char* part : {"notice_head.rpt", "notice_points.rpt", "notice_points_b.rpt", "notice_points_c.rpt",
                           "schedule_series1.rpt", "schedule_series2.rpt", "reply_form.rpt", "mc_points1.rpt",
                           "mc_points2.rpt", "mc_schedule1.rpt", "mc_schedule2.rpt", "reply_form_mc.rpt",
                           "earlier_rows.rpt", "tear_off.rpt"}) {
    const std::string_view text = LayoutFile(part);
    ASSERT_FALSE(text.empty()) << part;
    const std::string layout = std::string(part) == "notice_head.rpt" ? std::string(text) : "report part\n" + std::string(text);
    for (BStr& name : toolkit::testing::FixedCaptions(report::ParseLayout(layout, print_resources::InsurerTexts())))
      captions.push_back(std::move(name));
  }
  const std::pair<NoticeForm& (*)(), const char*> forms[] = {
      {frmNewRenNotice1, "1"}, {frmNewRenNotice1B, "1B"}, {frmNewRenNotice1C, "1C"},
      {frmNewRenNotice2, "2"}, {frmNewRenNotice2B, "2B"}, {frmNewRenNotice2C, "2C"},
      {frmMotorcycleRenNotice1, "motorcycle 1"}, {frmMotorcycleRenNotice2, "motorcycle 2"},
      {frmRenNotice, "earlier 1"}, {frmRenNotice2, "earlier 2"}};
  for (const auto& [form, formName] : forms) {
    SCOPED_TRACE(formName);
    form().PrintRenNotice(SampleRecord());
    toolkit::testing::ExpectCaptionsApart(form().Report().Render(), captions);
  }
}

TEST_F(NoticeTest, NoticesInARowAndAFreshInstallation) {
  ASSERT_FALSE(fs::exists(DataFile()));  // a fresh installation: nothing to replace
  auto& de = CurrentRenNoticeModule().deRenNotice;
  EXPECT_EQ(de.Connection1.State(), report::adStateClosed);
  frmNewRenNotice1().PrintRenNotice(SampleRecord());
  EXPECT_EQ(de.Connection1.State(), report::adStateOpen);
  frmNewRenNotice1().PrintRenNotice(SampleRecord({{8, u"SECOND INSURED"}, {3, u"654321"}}));
  frmNewRenNotice2B().PrintRenNotice(SampleRecord({{8, u"THIRD INSURED"}}));
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].document.Find(u"txtName")->Text(), u"JOS\u00c9 BIN AHMAD");
  EXPECT_EQ(records[1].document.Find(u"txtName")->Text(), u"SECOND INSURED");
  EXPECT_EQ(records[1].document.Find(u"txtCoverNoteNumber")->Text(), u"PVC-654321-10");
  EXPECT_EQ(records[2].document.Find(u"txtName")->Text(), u"THIRD INSURED");
  // One data environment for the component: every form reads the same connection.
  EXPECT_EQ(de.Connection1.State(), report::adStateOpen);
  EXPECT_TRUE(fs::exists(records[0].pdf));
}

TEST_F(NoticeTest, BadRecordsRaiseWithoutAPreviewAndTheFormStaysUsable) {
  frmNewRenNotice2().PrintRenNotice(SampleRecord());
  const std::string written = Bytes(DataFile());
  ASSERT_EQ(preview.Records().size(), 1u);

  auto fields = SampleFields();
  fields.pop_back();  // 143 fields: the GST is missing
  struct Case {
    const char* what;
    BStr record;
    int error;
    bool fileKept;
  };
  const Case cases[] = {
      {"short record", Join(fields), 9, true},
      {"adjustment no number", SampleRecord({{det::fAdjAmt, u"N/A"}}), 13, true},
      {"benefit premium no number", SampleRecord({{77, u"OTHERS"}, {87, u"N/A"}}), 13, false},
      {"benefit sum insured no number", SampleRecord({{77, u"ALL DRIVERS"}, {82, u"x"}}), 13, false},
      {"legal liability premium no number", SampleRecord({{132, u"Y"}, {133, u""}}), 13, false},
      {"optional cover sum insured no number", SampleRecord({{78, u""}, {115, u"abc"}}), 13, false},
      {"optional cover premium no number", SampleRecord({{78, u""}, {120, u"abc"}}), 13, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PrintError(frmNewRenNotice2(), c.record), c.error);
    EXPECT_EQ(preview.Records().size(), 1u);
    const std::string now = Bytes(DataFile());
    if (c.fileKept) {
      EXPECT_EQ(now, written);  // the row failed before anything was written
    }
    EXPECT_EQ(std::count(now.begin(), now.end(), '\t'), 2 * 146);  // never half a row
  }
  frmNewRenNotice2().PrintRenNotice(SampleRecord({{8, u"NEXT ONE"}}));
  ASSERT_EQ(preview.Records().size(), 2u);
  EXPECT_EQ(preview.Records().back().document.Find(u"txtName")->Text(), u"NEXT ONE");
}

}  // namespace
}  // namespace pelmar::renewal::testing

namespace pelmar::renewal::testing {
namespace {

using report::PageOrientation;

TEST_F(NoticeTest, MotorcycleForms) {
  const BStr motorcycle = SampleRecord({{2, u"MCY"}, {12, u"HONDA EX5"}, {66, u"110"}, {77, u"WINDSCREEN GLASS"}});
  const std::pair<NoticeForm& (*)(), const char*> forms[] = {
      {frmMotorcycleRenNotice1, "frmMotorcycleRenNotice1.dump"},
      {frmMotorcycleRenNotice2, "frmMotorcycleRenNotice2.dump"},
  };
  for (const auto& [form, golden] : forms) {
    SCOPED_TRACE(golden);
    form().Report().SetOrientation(PageOrientation::Landscape);
    form().PrintRenNotice(motorcycle);
    EXPECT_EQ(form().Report().Orientation(), form().Kind() == NoticeFormKind::frmMotorcycleRenNotice2
                                                 ? PageOrientation::Portrait
                                                 : PageOrientation::Landscape);
    form().Report().SetOrientation(PageOrientation::Portrait);
    const report::Document document = form().Report().Render();
    ExpectGolden(document.Dump(), golden);
    // No windscreen row; the sum insured is the market value.
    EXPECT_EQ(document.Find(u"lblWindscreenSI"), nullptr);
    EXPECT_EQ(document.Find(u"txtSumInsured"), nullptr);
    EXPECT_EQ(document.Find(u"txtCurrSumInsured")->Text(), u"42,000.00");
    // Of the changes only the sum insured; the Malay heading of the changes in form 2 only.
    EXPECT_EQ(document.Dump().find("Windscreen Cover / "), std::string::npos);
    EXPECT_EQ(document.Find(u"lblChangesM") != nullptr, form().Kind() == NoticeFormKind::frmMotorcycleRenNotice2);
    EXPECT_EQ(document.Dump().find("Optional Corvinel") != std::string::npos,
              form().Kind() == NoticeFormKind::frmMotorcycleRenNotice2);
  }
  // The excess by the tariff indicator.
  struct Case {
    const char16_t* tariff;
    const char16_t* excess;
    const char16_t* allRiderRow;
    const char16_t* excessRow;
  };
  const Case cases[] = {
      {u"3", u"150", u"150.00", u"0.00"},
      {u"1", u"150", u"0.00", u"150.00"},
      {u"3", u"1234567.5", u"1,234,567.50", u"0.00"},
      {u"1", u"1234567.5", u"0.00", u"1,234,567.50"},
      {u" 3", u"150", u"0.00", u"150.00"},
  };
  for (const Case& c : cases) {
    frmMotorcycleRenNotice2().PrintRenNotice(SampleRecord({{2, u"MCY"}, {70, c.tariff}, {135, c.excess}}));
    auto& report = frmMotorcycleRenNotice2().Report();
    EXPECT_EQ(report.Sections(u"Section1").Controls(u"lblAllRider").Caption(), c.allRiderRow) << ToUtf8(c.tariff);
    EXPECT_EQ(report.Sections(u"Section1").Controls(u"lblExcess").Caption(), c.excessRow) << ToUtf8(c.tariff);
  }
}

TEST_F(NoticeTest, EachRecordPrintsOnItsChosenForm) {
  const std::pair<BStr, const char16_t*> records[] = {
      {SampleRecord({{2, u"MCY"}, {142, u"1"}, {77, u"WINDSCREEN GLASS"}}), u"frmMotorcycleRenNotice1"},
      {SampleRecord({{78, u"* WINDSCREEN GLASS"}, {141, u"0"}}), u"frmNewRenNotice2B"},
      {SampleRecord(), u"frmNewRenNotice1"},
  };
  for (const auto& [record, form] : records) frmMainRenNotice::PrintOutRenewalNotice(record);
  const auto previews = preview.Records();
  ASSERT_EQ(previews.size(), 3u);
  for (size_t i = 0; i < previews.size(); ++i) EXPECT_EQ(previews[i].report, records[i].second);
  // An empty reply fails at the contract code: no preview.
  EXPECT_THROW(frmMainRenNotice::PrintOutRenewalNotice(u""), ComError);
  EXPECT_EQ(preview.Records().size(), 3u);
}

}  // namespace
}  // namespace pelmar::renewal::testing

namespace pelmar::renewal::testing {
namespace {

TEST_F(NoticeTest, EarlierFormsPrintTheirTearOffPart) {
  const std::pair<NoticeForm& (*)(), const char*> forms[] = {
      {frmRenNotice, "frmRenNotice.dump"},
      {frmRenNotice2, "frmRenNotice2.dump"},
  };
  for (const auto& [form, golden] : forms) {
    SCOPED_TRACE(golden);
    form().Report().SetOrientation(report::PageOrientation::Landscape);
    form().PrintRenNotice(SampleRecord({{130, u"15"}, {92, u"12.5"}}));
    EXPECT_EQ(form().Report().Orientation(), report::PageOrientation::Landscape);  // left alone
    form().Report().SetOrientation(report::PageOrientation::Portrait);
    const report::Document document = form().Report().Render();
    ExpectGolden(document.Dump(), golden);
    auto caption = [&](const char16_t* control) {
      return form().Report().Sections(u"rptFooter").Controls(control).Caption();
    };
    auto text = [&](const char16_t* control) { return document.Find(control)->Text(); };
    EXPECT_EQ(caption(u"lblCoverNoteNo1"),
              u"PVC-123456-10 for a further period of 12 months from expiry date as indicated above.");
    EXPECT_EQ(caption(u"lblCoverNoteNo2"),
              u"PVC-123456-10 untuk tempoh 12 bulan dari tarikh tamat seperti yang dinyatakan diatas.");
    EXPECT_EQ(caption(u"lblBranchTel"), u"03-5555 6666");
    EXPECT_EQ(caption(u"lblCompany"), u"KUALA LUMPUR BRANCH");
    EXPECT_EQ(caption(u"lblBranchAdd"), u"LEVEL 1, WISMA ONE\r\nJALAN SATU\r\n50000 KUALA LUMPUR");
    EXPECT_EQ(text(u"txtSTax"), u"12.50");
    EXPECT_EQ(text(u"txtAdjAmt"), u"15.00");
    EXPECT_EQ(document.PageOf(document.Find(u"lblCoverNoteNo1")), 2);  // the tear-off after the notice
    EXPECT_EQ(document.Find(u"lblInsured"), nullptr);  // no reply form of particulars
    EXPECT_EQ(document.Find(u"lblWindscreenPrem")->Text(), u"225.00");
  }
  EXPECT_NE(frmRenNotice().Report().Render().Dump().find("Please revise sum insured if inadequate."), std::string::npos);
  EXPECT_NE(frmRenNotice2().Report().Render().Dump().find("Optional Windscreen Cover/"), std::string::npos);
}

}  // namespace
}  // namespace pelmar::renewal::testing
