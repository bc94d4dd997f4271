#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "platform/report/fonts.h"
#include "platform/report/print_record.h"
#include "platform/report/report.h"
#include "platform/report/report_files.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::report {
namespace {
namespace fs = std::filesystem;

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InstallFreshMachine();
    data_ = files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Data");
  }
  Report Bound(const char* layout, const char* file) {
    std::ofstream(data_ / "T.txt", std::ios::binary) << file;
    Report report(ParseLayout(layout));
    OpenReportData(de_, u"T.txt");
    report.SetDataSource(&de_);
    report.Refresh();
    return report;
  }
  fs::path data_;
  DataEnvironment de_{u"deTest"};
};

TEST_F(ReportTest, BoundTextsShowTheRowFormattedAndCaptionsShowAsSet) {
  Report report = Bound(
      "report r caption=\"Test\"\n"
      "section secRptHeader kind=ReportHeader height=500\n"
      "  label lblNo left=100 top=0 width=2000 height=240 caption=\"designed\"\n"
      "section secDetails kind=Detail height=1000\n"
      "  textbox txtSI left=200 top=100 width=1500 height=240 field=SUMINSURED format=\"#,##0.00\" align=right\n"
      "  textbox txtName left=200 top=400 width=3000 height=240 field=NAME format=\"#,##0.00\"\n"
      "  label lblAllRider left=0 top=700 width=3000 height=240 caption=\"All Rider\"\n",
      "NAME\tSUMINSURED\r\nA \"\"B\"\"\t1234.5\t");
  SetControlCaption(report, u"secRptHeader", u"lblNo", u"CN123");
  SetControlCaption(report, u"secDetails", u"lblAllRider", u"Extra Loading");
  SetControlCaption(report, u"secNone", u"lblNo", u"x");      // no such section: nothing
  SetControlCaption(report, u"secDetails", u"lblNone", u"x");  // no such control: nothing
  EXPECT_EQ(test::ErrorOf([&] { report.Sections(u"secNone"); }), VbErrorHr(9));
  const Document doc = report.Render();
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(doc.Find(u"lblNo")->Text(), u"CN123");
  EXPECT_EQ(doc.Find(u"txtSI")->Text(), u"1,234.50");
  EXPECT_EQ(doc.Find(u"txtName")->Text(), u"A \"B\"");  // a text is not formatted as a number
  EXPECT_EQ(doc.Find(u"lblAllRider")->Text(), u"Extra Loading");
  // Positions: the margins (283) and the band's place on the page.
  EXPECT_EQ(doc.Find(u"txtSI")->x, 283 + 200);
  EXPECT_EQ(doc.Find(u"txtSI")->y, 283 + 500 + 100);
  EXPECT_NE(doc.Dump().find("1 secDetails.txtSI text 483 883 1500 240 \"1,234.50\""), std::string::npos) << doc.Dump();
}

TEST_F(ReportTest, AColumnTheDataLacksFailsTheReport) {
  Report report = Bound("report r\nsection d kind=Detail height=100\n  textbox t field=NOPE width=10 height=10\n",
                        "A\r\n1");
  EXPECT_EQ(test::ErrorOf([&] { report.Render(); }), E_FAIL);
}

TEST_F(ReportTest, GrowingTextsPushWhatLiesBelowAndLongWordsBreak) {
  Report report = Bound(
      "report r\nsection d kind=Detail height=1000\n"
      "  label lblDrivers left=0 top=0 width=3000 height=240 grow\n"
      "  label lblBelow left=0 top=300 width=3000 height=240 caption=\"below\"\n"
      "  label lblBeside left=3100 top=100 width=3000 height=240 caption=\"beside\"\n"
      "  label lblNarrow left=0 top=600 width=400 height=240 caption=\"ABCDEFGHIJKLMNOP\"\n",
      "A\r\n1");
  report.Sections(u"d").Controls(u"lblDrivers").SetCaption(u"1. ONE\r\n2. TWO\r\n3. THREE\r\n4. FOUR\r\n");
  const Document doc = report.Render();
  const PageItem* drivers = doc.Find(u"lblDrivers");
  EXPECT_EQ(drivers->lines, (std::vector<BStr>{u"1. ONE", u"2. TWO", u"3. THREE", u"4. FOUR", u""}));
  const int grown = drivers->height - 240;
  EXPECT_GT(grown, 0);
  EXPECT_EQ(doc.Find(u"lblBelow")->y, 283 + 300 + grown);
  EXPECT_EQ(doc.Find(u"lblBeside")->y, 283 + 100);  // above the designed bottom: stays
  EXPECT_GT(doc.Find(u"lblNarrow")->lines.size(), 2u);
}

// Texts side by side in one row that all grow push what lies below once, by the most any grew;
// a column line across the row is stretched with it.
TEST_F(ReportTest, TextsOfOneRowThatGrowPushWhatLiesBelowOnce) {
  Report report = Bound(
      "report r\nsection d kind=Detail height=1000\n"
      "  label lblBenefit left=0 top=0 width=3000 height=240 grow\n"
      "  label lblCurrency left=3100 top=0 width=500 height=240 grow\n"
      "  label lblPremium left=3700 top=0 width=1500 height=240 grow\n"
      "  label lblBelow left=0 top=300 width=3000 height=240 caption=\"below\"\n"
      "  line linColumn left=3050 top=0 width=0 height=560\n"
      "  line linRow left=0 top=560 width=5200 height=0\n"
      "  line linAfter left=5300 top=300 width=0 height=260\n",
      "A\r\n1");
  report.Sections(u"d").Controls(u"lblBenefit").SetCaption(u"WINDSCREEN\r\nFLOOD\r\nSTRIKE RIOT");
  report.Sections(u"d").Controls(u"lblCurrency").SetCaption(u"RM\r\nRM");
  report.Sections(u"d").Controls(u"lblPremium").SetCaption(u"10.00\r\n20.00\r\n30.00");
  const Document doc = report.Render();
  const int grown = doc.Find(u"lblBenefit")->height - 240;
  ASSERT_GT(grown, 0);
  EXPECT_EQ(doc.Find(u"lblPremium")->height - 240, grown);
  EXPECT_LT(doc.Find(u"lblCurrency")->height - 240, grown);
  EXPECT_EQ(doc.Find(u"lblBelow")->y, 283 + 300 + grown);
  // The column line across the row is stretched with it and the row line below is pushed, so the
  // table stays closed; a line below the row moves whole.
  EXPECT_EQ(doc.Find(u"linColumn")->y, 283);
  EXPECT_EQ(doc.Find(u"linColumn")->height, 560 + grown);
  EXPECT_EQ(doc.Find(u"linRow")->y, 283 + 560 + grown);
  EXPECT_EQ(doc.Find(u"linAfter")->y, 283 + 300 + grown);
  EXPECT_EQ(doc.Find(u"linAfter")->height, 260);
}

// A text that fits its box: a text that holds at its size keeps it; a taller one is drawn smaller,
// down to the floor; then its lines are joined (blank lines left out); what even that cannot hold is
// joined into the last line that fits and cut at the box's edge. Whatever it holds, its last line
// ends above the box's bottom and the texts beside and below stay where they were designed.
TEST_F(ReportTest, AFittedTextStaysInsideItsBox) {
  struct Case {
    const char* name;
    BStr text;
    double size;
    std::vector<BStr> lines;
  } cases[] = {
      {"three lines hold at the designed size", u"12 JALAN MAWAR\r\nTAMAN BUNGA\r\n47300 PJ", 7.5,
       {u"12 JALAN MAWAR", u"TAMAN BUNGA", u"47300 PJ"}},
      {"five lines hold at the designed size joined, rather than stacked one and a half points smaller",
       u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\nBANDAR BARU\r\n50450 KL", 7.5,
       {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK", u"BANDAR BARU 50450 KL"}},
      {"four lines hold stacked at the designed size",
       u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450 KL", 7.5,
       {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK", u"50450 KL"}},
      {"seven short lines are joined at the designed size, the blank one left out",
       u"NO. 7\r\nJALAN 2\r\n\r\nTAMAN\r\nINDAH\r\nSEKSYEN 7\r\n50450\r\nK. LUMPUR", 7.5,
       {u"NO. 7 JALAN 2 TAMAN", u"INDAH SEKSYEN 7 50450", u"K. LUMPUR"}},
      {"seven long lines are cut at the floor",
       u"LOT 1234, JALAN PERDANA 8\r\nTAMAN MELAWATI INDAH JAYA\r\nOFF JALAN TUN RAZAK UTARA\r\n"
       u"BANDAR BARU SERI PETALING\r\nSEKSYEN 7 KAWASAN PERUSAH\r\nWILAYAH PERSEKUTUAN K.L.\r\n50450 KUALA LUMPUR",
       6,
       {u"LOT 1234, JALAN PERDANA 8", u"TAMAN MELAWATI INDAH JAYA", u"OFF JALAN TUN RAZAK UTARA",
        u"BANDAR BARU SERI PETALING", u"SEKSYEN 7 KAWASAN PERUSAH"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Report report = Bound(
        "report r font=\"Arial\" size=7.5\nsection d kind=Detail height=1000\n"
        "  label lblAddress left=0 top=0 width=2000 height=700 fit\n"
        "  label lblBelow left=0 top=720 width=2000 height=230 caption=\"From 14/12/2026\"\n"
        "  label lblBeside left=2050 top=0 width=2000 height=230 caption=\"beside\"\n",
        "A\r\n1");
    report.Sections(u"d").Controls(u"lblAddress").SetCaption(c.text);
    const Document doc = report.Render();
    const PageItem* address = doc.Find(u"lblAddress");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->font.size, c.size);
    EXPECT_EQ(address->lines, c.lines);
    EXPECT_EQ(address->height, 700);
    EXPECT_LE(TextBottom(*address), address->y + address->height);
    for (const BStr& line : address->lines) EXPECT_LE(fonts::TextWidth(address->font, line), 2000) << ToUtf8(line);
    EXPECT_EQ(doc.Find(u"lblBelow")->y, 283 + 720);
    EXPECT_EQ(doc.Find(u"lblBeside")->y, 283);
  }
}

// The legibility rule: a fitted text takes the largest size at which it holds, at each size its own
// lines before its lines joined; so a common five-line address is never drawn smaller than a longer
// one in the same box (the cover note's address box).
TEST_F(ReportTest, AFittedTextTakesTheLargestSizeThatHoldsIt) {
  struct Case {
    const char* name;
    BStr text;
    double size;
    size_t lines;
  } cases[] = {
      {"five lines of 25 characters and the postcode line",
       u"LOT 1234, JALAN PERDANA 8\r\nTAMAN MELAWATI INDAH JAYA\r\nOFF JALAN TUN RAZAK UTARA\r\n"
       u"BANDAR BARU SERI PETALING\r\nSEKSYEN 7 KAWASAN PERUSAH\r\n50450 KUALA LUMPUR",
       8, 2},
      {"seven lines and the postcode line",
       u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nBANDAR BARU\r\nOFF JALAN TUN RAZAK\r\nKAMPUNG BARU\r\n"
       u"WILAYAH PERSEKUTUAN\r\nKUALA LUMPUR\r\n50450 KUALA LUMPUR",
       8, 2},
      {"ten lines of 25 characters and the postcode line",
       u"LOT 1234, JALAN PERDANA 8\r\nTAMAN MELAWATI INDAH JAYA\r\nOFF JALAN TUN RAZAK UTARA\r\n"
       u"BANDAR BARU SERI PETALING\r\nSEKSYEN 7 KAWASAN PERUSAH\r\nKAMPUNG BARU SUNGAI BESAR\r\n"
       u"DAERAH PETALING, SELANGOR\r\nJALAN KUCHAI LAMA UTARA 2\r\nBUKIT BINTANG CITY CENTRE\r\n"
       u"PERSIARAN KEWAJIPAN USJ 1\r\n50450 KUALA LUMPUR",
       8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Report report = Bound(
        "report r font=\"Arial\" size=8\nsection d kind=Detail height=1000\n"
        "  label lblAddress left=0 top=0 width=7700 height=840 fit\n",
        "A\r\n1");
    report.Sections(u"d").Controls(u"lblAddress").SetCaption(c.text);
    const Document doc = report.Render();
    const PageItem* address = doc.Find(u"lblAddress");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->font.size, c.size);
    EXPECT_EQ(address->lines.size(), c.lines);
    EXPECT_LE(TextBottom(*address), address->y + address->height);
  }
}

TEST_F(ReportTest, GroupsSumsAndPageNumbersOverManyRows) {
  std::string file = "CLASS\tNO\tPREMIUM\r\n";
  for (int i = 0; i < 60; ++i) file += (i < 40 ? "PC\t" : "CV\t") + std::to_string(i) + "\t10.5\r\n";
  Report report = Bound(
      "report r caption=\"Submission\"\n"
      "section ReportHeader kind=ReportHeader height=400\n"
      "section PageHeader kind=PageHeader height=300\n  label lblHead left=0 top=0 width=3000 height=240 caption=\"HEAD\"\n"
      "section GroupHeader kind=GroupHeader height=300 group=CLASS\n  textbox txtGrp left=0 top=0 width=2000 height=240 field=CLASS\n"
      "section Detail kind=Detail height=600\n  textbox txtNo left=0 top=0 width=2000 height=240 field=NO\n"
      "section GroupFooter kind=GroupFooter height=300\n"
      "  function fnSub left=0 top=0 width=2000 height=240 field=PREMIUM op=sum format=\"#,##0.00\"\n"
      "section PageFooter kind=PageFooter height=300\n  label lblPage left=0 top=0 width=3000 height=240 caption=\"Page %p of %P\"\n"
      "section ReportFooter kind=ReportFooter height=300\n"
      "  function fnTotal left=0 top=0 width=2000 height=240 field=PREMIUM op=sum format=\"#,##0.00\"\n"
      "  function fnCount left=3000 top=0 width=2000 height=240 field=NO op=count\n",
      file.c_str());
  const Document doc = report.Render();
  ASSERT_GT(doc.pages.size(), 2u);
  const auto pages = doc.FindAll(u"lblPage");
  ASSERT_EQ(pages.size(), doc.pages.size());
  const std::u16string total = FromUtf8(std::to_string(doc.pages.size()));
  EXPECT_EQ(pages.front()->Text(), u"Page 1 of " + total);
  EXPECT_EQ(pages.back()->Text(), u"Page " + total + u" of " + total);
  EXPECT_EQ(doc.FindAll(u"lblHead").size(), doc.pages.size());
  const auto groups = doc.FindAll(u"txtGrp");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->Text(), u"PC");
  EXPECT_EQ(groups[1]->Text(), u"CV");
  const auto subtotals = doc.FindAll(u"fnSub");
  ASSERT_EQ(subtotals.size(), 2u);
  EXPECT_EQ(subtotals[0]->Text(), u"420.00");
  EXPECT_EQ(subtotals[1]->Text(), u"210.00");
  EXPECT_EQ(doc.Find(u"fnTotal")->Text(), u"630.00");
  EXPECT_EQ(doc.Find(u"fnCount")->Text(), u"60");
  // Every detail band lies inside the body of its page, between page header and page footer.
  for (const PageItem* no : doc.FindAll(u"txtNo")) {
    EXPECT_GE(no->y, 283 + 300);
    EXPECT_LE(no->y + no->height, 16838 - 283 - 300);
  }
}

// The report header opens the first page, above that page's header; later pages start with the
// page header at the top margin.
TEST_F(ReportTest, TheReportHeaderComesBeforeThePageHeaderOnTheFirstPage) {
  std::string file = "NO\r\n";
  for (int i = 0; i < 40; ++i) file += std::to_string(i) + "\r\n";
  Report report = Bound(
      "report r caption=\"Listing\" margins=720,720,720,720\n"
      "section ReportHeader kind=ReportHeader height=1000\n"
      "  label lblLetterhead left=0 top=0 width=3000 height=240 caption=\"INSURER\"\n"
      "section PageHeader kind=PageHeader height=500\n  label lblHead left=0 top=0 width=3000 height=240 caption=\"HEAD\"\n"
      "section Detail kind=Detail height=600\n  textbox txtNo left=0 top=0 width=2000 height=240 field=NO\n"
      "section PageFooter kind=PageFooter height=300\n",
      file.c_str());
  const Document doc = report.Render();
  ASSERT_GE(doc.pages.size(), 2u);
  auto onPage = [&](size_t page, const char16_t* control) -> const PageItem* {
    for (const PageItem& item : doc.pages[page].items)
      if (item.control == control) return &item;
    return nullptr;
  };
  const PageItem* letterhead = onPage(0, u"lblLetterhead");
  const PageItem* head = onPage(0, u"lblHead");
  const PageItem* first = onPage(0, u"txtNo");
  ASSERT_TRUE(letterhead && head && first);
  EXPECT_EQ(letterhead->y, 720);
  EXPECT_EQ(head->y, 720 + 1000);
  EXPECT_EQ(first->y, 720 + 1000 + 500);
  EXPECT_EQ(first->Text(), u"0");
  EXPECT_EQ(doc.FindAll(u"lblLetterhead").size(), 1u);
  for (size_t page = 1; page < doc.pages.size(); ++page) {
    ASSERT_TRUE(onPage(page, u"lblHead"));
    EXPECT_EQ(onPage(page, u"lblHead")->y, 720);
    EXPECT_EQ(onPage(page, u"txtNo")->y, 720 + 500);
  }
  // Every row is shown once, and none runs into the page footer.
  EXPECT_EQ(doc.FindAll(u"txtNo").size(), 40u);
  for (const PageItem* no : doc.FindAll(u"txtNo")) EXPECT_LE(no->y + no->height, doc.paperHeight - 720 - 300);
}

TEST_F(ReportTest, ASectionTallerThanAPageBreaksBetweenItsTexts) {
  // One detail section of 40,000 twips: texts every 900 twips, a frame line down its whole height.
  std::string layout = "report r\nsection secDetails kind=Detail height=40000\n"
                       "  line lnFrame left=0 top=0 width=0 height=40000\n";
  for (int i = 0; i < 44; ++i)
    layout += "  label lbl" + std::to_string(i) + " left=100 top=" + std::to_string(i * 900) +
              " width=4000 height=600 caption=\"Clause " + std::to_string(i) + "\"\n";
  Report report = Bound(layout.c_str(), "A\r\n1");
  const Document doc = report.Render();
  const int body = 16838 - 2 * 283;
  ASSERT_EQ(doc.pages.size(), 3u);
  int previousPage = 1;
  for (int i = 0; i < 44; ++i) {
    const PageItem* label = doc.Find(u"lbl" + FromUtf8(std::to_string(i)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), u"Clause " + FromUtf8(std::to_string(i)));
    // Never cut by the page's end, in order.
    EXPECT_GE(label->y, 283);
    EXPECT_LE(label->y + label->height, 283 + body) << i;
    const int page = doc.PageOf(label);
    EXPECT_GE(page, previousPage);
    previousPage = page;
  }
  // The label that the first page's end would cut (top 16200, bottom 16800) opens page 2.
  EXPECT_EQ(doc.PageOf(doc.Find(u"lbl18")), 2);
  EXPECT_EQ(doc.Find(u"lbl18")->y, 283);
  // The frame line is cut into one piece per page, each inside its page body.
  const auto frame = doc.FindAll(u"lnFrame");
  ASSERT_EQ(frame.size(), 3u);
  int length = 0;
  for (const PageItem* piece : frame) {
    EXPECT_GE(piece->y, 283);
    EXPECT_LE(piece->y + piece->height, 283 + body);
    length += piece->height;
  }
  EXPECT_EQ(length, 40000);
}

// A picture the installation does not have (a placeholder text, or a PNG that does not load) is a
// light frame behind what the band prints over its place: no caption, nothing over the texts.
TEST_F(ReportTest, AMissingPictureIsALightFrameBehindTheTextsOverIt) {
  for (const char* picture : {"\"INSURER EMBLEM\"", "\"C:/no/such/emblem.png\""}) {
    SCOPED_TRACE(picture);
    // The bar and the text come first in the layout and cross the picture's place.
    Report report = Bound((std::string("report r\n"
                                       "section d kind=Detail height=3000\n"
                                       "  shape shpBar left=0 top=1000 width=4000 height=200 fill=black\n"
                                       "  label lblTax left=1200 top=300 width=1600 height=240 caption=\"Service Tax\"\n"
                                       "  image imgEmblem left=1000 top=200 width=2000 height=2000 picture=") +
                           picture + "\n")
                              .c_str(),
                          "A\r\n1");
    const Document doc = report.Render();
    const PageItem* emblem = doc.Find(u"imgEmblem");
    ASSERT_TRUE(emblem);
    constexpr double kScale = 0.1;  // pixels a twip
    const PageRaster page = doc.Raster(0, kScale);
    ASSERT_GT(page.width, 0);
    const int left = static_cast<int>(emblem->x * kScale), top = static_cast<int>(emblem->y * kScale);
    const int right = static_cast<int>((emblem->x + emblem->width) * kScale);
    const int bottom = static_cast<int>((emblem->y + emblem->height) * kScale);
    const int barTop = static_cast<int>((283 + 1000) * kScale), barBottom = static_cast<int>((283 + 1200) * kScale);
    const int taxBottom = static_cast<int>((283 + 540) * kScale);
    // The frame drawn, light: its left and right edges below the text and the bar.
    int darkestEdge = 255;
    for (int y = barBottom + 2; y < bottom - 2; ++y)
      for (int x : {left - 1, left, left + 1, right - 1, right, right + 1})
        darkestEdge = std::min<int>(darkestEdge, page.At(x, y));
    EXPECT_LT(darkestEdge, 250);
    EXPECT_GT(darkestEdge, 150);
    // Nothing inside it but the text and the bar: no caption.
    int darkestInside = 255;
    for (int y = taxBottom + 2; y < bottom - 3; ++y)
      for (int x = left + 3; x < right - 3; ++x)
        if (y < barTop - 1 || y > barBottom + 1) darkestInside = std::min<int>(darkestInside, page.At(x, y));
    EXPECT_GT(darkestInside, 250);
    // The bar stays black where the frame crosses it, and the text is printed.
    for (int x : {left, right}) EXPECT_LT(page.At(x, (barTop + barBottom) / 2), 30) << x;
    int darkestText = 255;
    for (int y = top; y < taxBottom; ++y)
      for (int x = left; x < right; ++x) darkestText = std::min<int>(darkestText, page.At(x, y));
    EXPECT_LT(darkestText, 60);
    EXPECT_TRUE(doc.Raster(1, kScale).grey.empty());
    EXPECT_NE(doc.ToPdf().find("%PDF"), std::string::npos);
  }
}

TEST_F(ReportTest, PreviewRecordsWhatItShowedAndPrintsOnRequest) {
  Report report = Bound(
      "report rptTest caption=\"Preview\"\nsection d kind=Detail height=500\n"
      "  textbox t left=0 top=0 width=3000 height=240 field=A\n",
      "A\r\nhello");
  HeadlessPreview preview;
  ScopedPreviewHost scope(preview);
  report.Show();                          // closed without printing
  preview.Answer(PreviewAction::Print);
  report.Show();                          // printed from the preview
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].report, u"rptTest");
  EXPECT_EQ(records[0].document.Find(u"t")->Text(), u"hello");
  EXPECT_EQ(records[1].action, PreviewAction::Print);
  std::ifstream pdf(records[0].pdf, std::ios::binary);
  std::string head(5, '\0');
  pdf.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  // The print command of the installation copied the PDF into the spool folder; the temporary file
  // is gone.
  const fs::path spool = files::ToLocalPath(u"C:\\Spool");
  int pdfs = 0;
  for (const auto& e : fs::directory_iterator(spool)) pdfs += e.path().extension() == ".pdf";
  EXPECT_EQ(pdfs, 1);
  EXPECT_TRUE(fs::is_empty(files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Temp")));
  report.PrintReport();
  pdfs = 0;
  for (const auto& e : fs::directory_iterator(spool)) pdfs += e.path().extension() == ".pdf";
  EXPECT_EQ(pdfs, 2);
}

// The printouts (the preview's PDF, the PDF the printer took into the spool folder) are readable by
// their owner alone whatever the file-creation mask.
TEST_F(ReportTest, PrintoutsAreOwnerOnly) {
  test::ScopedUmask mask(022);
  Report report = Bound(
      "report rptTest caption=\"Receipt\"\nsection d kind=Detail height=500\n"
      "  textbox t left=0 top=0 width=3000 height=240 field=A\n",
      "A\r\nhello");
  HeadlessPreview preview;
  ScopedPreviewHost scope(preview);
  report.Show();
  report.PrintReport();
  ASSERT_EQ(preview.Records().size(), 1u);
  EXPECT_EQ(test::FileMode(preview.Records()[0].pdf), 0600);
  int printed = 0;
  for (const auto& e : fs::directory_iterator(files::ToLocalPath(u"C:\\Spool"))) {
    EXPECT_EQ(test::FileMode(e.path()), 0600) << e.path();
    ++printed;
  }
  EXPECT_EQ(printed, 1);
}

// The print record keeps every document the printer took, printed at once or from a preview, and
// nothing a closed preview showed, a failed print lost or a print made while no record lived.
TEST_F(ReportTest, ThePrintRecordKeepsEveryDocumentThePrinterTook) {
  Report report = Bound(
      "report rptTest caption=\"Receipt\"\nsection d kind=Detail height=500\n"
      "  textbox t left=0 top=0 width=3000 height=240 field=A\n",
      "A\r\nfirst");
  HeadlessPreview preview;
  ScopedPreviewHost scope(preview);
  report.PrintReport();  // no record yet
  std::optional<PrintRecord> record(std::in_place);
  report.PrintReport();  // at once
  report.Show();         // closed
  std::ofstream(data_ / "T.txt", std::ios::binary) << "A\r\nsecond";
  OpenReportData(de_, u"T.txt");
  report.Refresh();
  preview.Answer(PreviewAction::Print);
  report.Show();  // printed from the preview
  auto& store = registry::Current();
  std::u16string command;
  store.GetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\Report", u"Print Command",
                  &command);
  store.SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\Report", u"Print Command",
                  u"pelmar_cmd /c copy /b C:\\none.pdf C:\\Spool");
  EXPECT_EQ(test::ErrorOf([&] { report.PrintReport(); }), VbErrorHr(482));  // the printer took nothing
  store.SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\Report", u"Print Command",
                  command);
  const std::vector<Document> printed = record->Documents();
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0].Find(u"t")->Text(), u"first");
  EXPECT_EQ(printed[1].Find(u"t")->Text(), u"second");
  ASSERT_TRUE(record->Last(u"Receipt"));
  EXPECT_EQ(record->Last(u"Receipt")->Find(u"t")->Text(), u"second");
  EXPECT_FALSE(record->Last(u"Another"));
  record.reset();
  report.PrintReport();  // the record ended: printed, kept nowhere
  PrintRecord after;
  EXPECT_TRUE(after.Documents().empty());
}

// The largest of "/MediaBox [ 0 0 W H ]" of a PDF: whether its pages stand upright.
bool PdfPagesArePortrait(const std::string& pdf) {
  const size_t at = pdf.find("/MediaBox [");
  if (at == std::string::npos) return false;
  double x0 = 0, y0 = 0, w = 0, h = 0;
  if (std::sscanf(pdf.c_str() + at, "/MediaBox [ %lf %lf %lf %lf", &x0, &y0, &w, &h) != 4) return false;
  return h > w;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ReportTest, TheOrientationSetAtRunTimeTurnsThePaperForRenderPreviewAndPrint) {
  // A landscape layout: bands of 2,000 twips, five to a landscape page body, eight to a portrait one.
  const char* layout =
      "report rptNotice caption=\"Notice\" orientation=landscape\n"
      "section Section1 kind=Detail height=2000\n"
      "  textbox txtNo left=100 top=100 width=3000 height=240 field=NO\n";
  std::string rows = "NO\r\n";
  for (int i = 1; i <= 14; ++i) rows += std::to_string(i) + "\r\n";
  Report report = Bound(layout, rows.c_str());
  EXPECT_EQ(report.Orientation(), PageOrientation::Landscape);
  Document doc = report.Render();
  EXPECT_EQ(std::pair(doc.paperWidth, doc.paperHeight), std::pair(16838, 11906));
  EXPECT_EQ(doc.pages.size(), 3u);

  report.SetOrientation(PageOrientation::Portrait);
  EXPECT_EQ(report.Orientation(), PageOrientation::Portrait);
  doc = report.Render();
  EXPECT_EQ(std::pair(doc.paperWidth, doc.paperHeight), std::pair(11906, 16838));
  ASSERT_EQ(doc.pages.size(), 2u);  // broken by the portrait height
  const auto numbers = doc.FindAll(u"txtNo");
  ASSERT_EQ(numbers.size(), 14u);
  EXPECT_EQ(doc.PageOf(numbers[7]), 1);
  EXPECT_EQ(doc.PageOf(numbers[8]), 2);
  EXPECT_EQ(numbers[8]->y, 283 + 100);
  for (const PageItem* no : numbers) EXPECT_LE(no->y + no->height, 16838 - 283);
  EXPECT_TRUE(PdfPagesArePortrait(doc.ToPdf()));
  // Setting the orientation it has changes nothing; a report made from the same layout keeps the
  // layout's own.
  report.SetOrientation(PageOrientation::Portrait);
  EXPECT_EQ(report.Render().paperHeight, 16838);
  Report other(ParseLayout(layout));
  EXPECT_EQ(other.Orientation(), PageOrientation::Landscape);
  EXPECT_EQ(other.Render().paperWidth, 16838);

  // The preview and the print show the pages as set.
  HeadlessPreview preview;
  ScopedPreviewHost scope(preview);
  report.Show();
  ASSERT_EQ(preview.Records().size(), 1u);
  EXPECT_EQ(preview.Records()[0].document.paperHeight, 16838);
  EXPECT_TRUE(PdfPagesArePortrait(ReadAll(preview.Records()[0].pdf)));
  report.PrintReport();
  std::vector<fs::path> printed;
  for (const auto& e : fs::directory_iterator(files::ToLocalPath(u"C:\\Spool"))) printed.push_back(e.path());
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(PdfPagesArePortrait(ReadAll(printed[0])));

  // And back: landscape again, and a layout that names no orientation is portrait.
  report.SetOrientation(PageOrientation::Landscape);
  EXPECT_EQ(report.Render().pages.size(), 3u);
  EXPECT_FALSE(PdfPagesArePortrait(report.Render().ToPdf()));
  EXPECT_EQ(Report(ParseLayout("report r\n")).Orientation(), PageOrientation::Portrait);
}

TEST_F(ReportTest, AFailingPrintCommandIsAPrinterError) {
  Report report = Bound("report r\nsection d kind=Detail height=500\n", "A\r\n1");
  auto& store = registry::Current();
  store.SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\Report", u"Print Command",
                  u"pelmar_cmd /c copy /b C:\\none.pdf C:\\Spool");
  EXPECT_EQ(test::ErrorOf([&] { report.PrintReport(); }), VbErrorHr(482));
}

// Printing into a spool folder that is missing or read-only: the printout does not reach the
// printer and the print says so, every time; the copy never takes the folder's name.
TEST_F(ReportTest, APrintoutThatCannotReachTheSpoolFolderIsReported) {
  Report report = Bound("report r\nsection d kind=Detail height=500\n", "A\r\n1");
  const fs::path spool = files::ToLocalPath(u"C:\\Spool");
  const auto failure = [&] {
    try {
      report.PrintReport();
    } catch (const ComError& e) {
      return std::pair(e.Error(), std::u16string(e.Description()));
    }
    return std::pair(S_OK, std::u16string());
  };
  fs::remove_all(spool);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(failure(), std::pair(VbErrorHr(482), std::u16string(kPrintoutLost)));
  EXPECT_FALSE(fs::exists(spool));
  EXPECT_TRUE(fs::is_empty(files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Temp")));

  fs::create_directories(spool);
  ::chmod(spool.c_str(), 0555);
  if (!test::ChildrenObeyFilePermissions()) GTEST_SKIP() << "the print command would not obey permissions";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(failure(), std::pair(VbErrorHr(482), std::u16string(kPrintoutLost)));
  ::chmod(spool.c_str(), 0755);
  EXPECT_TRUE(fs::is_empty(spool));
  // The folder back as it should be: the print goes through.
  report.PrintReport();
  EXPECT_FALSE(fs::is_empty(spool));
}

}  // namespace
}  // namespace pelmar::report
