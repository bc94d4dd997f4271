// The notice record turned into the data file, and the benefit block.
#include "pages/renewal/notices/tests/notice_testkit.h"

#include "platform/automation/codepage.h"
#include "platform/automation/error.h"

namespace pelmar::renewal::testing {
namespace {

using det::fAdjAmt;

// The value of a column of the data row, by the column's name.
BStr ColumnOf(const BStr& row, BStrView name) {
  // The list of names gives each column's index, so the row must be split into values in that same
  // order; `at` throws, rather than reading past the end, if the row has fewer values than the
  // named index needs.
  const auto values = SplitText(row, u"\t");
  const auto& names = det::RenNoticeColumns();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return values.at(i);
  // Marks the test as failed but still returns a value, so the remaining cases in the loop keep
  // running.
  ADD_FAILURE() << "no column " << ToUtf8(name);
  return {};
}

// Runs `call` and turns any `std::exception` into its runtime error number through `CaughtError`;
// 0 means nothing was thrown.
int ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return CaughtError(e).Number();
  }
  return 0;
}

// Every column, the last one included, is followed by a tab, so 146 columns give 146 tabs in both
// the header and the row.
TEST(RenNoticeData, HeaderAndRowHave146ColumnsInFileOrder) {
  const BStr header = det::GetRenNoticeHeader();
  const BStr row = det::GetRenNoticeData(SampleRecord());
  EXPECT_EQ(std::count(header.begin(), header.end(), u'\t'), 146);
  EXPECT_EQ(std::count(row.begin(), row.end(), u'\t'), 146);
  const auto names = det::RenNoticeColumns();
  ASSERT_EQ(names.size(), 146u);
  // The places where the file's columns differ from the record's.
  EXPECT_EQ(names[3], u"CoverNoteNumber");
  EXPECT_EQ(names[4], u"Blank");
  EXPECT_EQ(names[5], u"ExpDate");
  EXPECT_EQ(names[50], u"License");
  EXPECT_EQ(names[65], u"ChassisNo");
  EXPECT_EQ(names[132], u"OTCAmt");
  EXPECT_EQ(names[135], u"AddBenCurr");
  EXPECT_EQ(names[136], u"ContDesc");
  EXPECT_EQ(names[137], u"ExcessAmtPrint");
  EXPECT_EQ(names[145], u"GSTPremAmt");
}

// Each case starts from the sample fields, overwrites the listed record positions and reads one
// named column of the built row. The tab count is checked for every case, so a value that contains
// a tab (see the Name cases) can never add a column.
TEST(RenNoticeData, ColumnRules) {
  struct Case {
    std::vector<std::pair<int, BStr>> changes;
    const char16_t* column;
    const char16_t* expected;
  };
  // Worked rules: License joins positions 50 and 51 with " / " only when both are filled.
  // ChassisNo always joins 63 and 64 with " & ", even when both are empty. NCDRenewal rounds
  // 24.999 to 25 and adds "%". An adjustment that is empty or "0.00" leaves OTCAmt at the sample's
  // 1,700.25, but 15 changes it. In Name, "\r\n" becomes one space, while a lone "\r" or "\n" each
  // become a space.
  const Case cases[] = {
      {{}, u"CoverNoteNumber", u"PVC-123456-10"},
      {{}, u"Blank", u""},
      {{}, u"AddBenCurr", u""},
      {{{50, u"800101-14-5555"}, {51, u"BR-1"}}, u"License", u"800101-14-5555 / BR-1"},
      {{{50, u""}, {51, u"BR-1"}}, u"License", u"BR-1"},
      {{{50, u"800101-14-5555"}, {51, u""}}, u"License", u"800101-14-5555"},
      {{{50, u""}, {51, u""}}, u"License", u""},
      {{}, u"ChassisNo", u"ENG123 & CHS456"},
      {{{63, u""}, {64, u""}}, u"ChassisNo", u" & "},
      {{}, u"VehCC", u"1598"},
      {{{66, u"0"}}, u"VehCC", u""},
      {{{13, u"25"}}, u"NCDRenewal", u"25%"},
      {{{13, u"38.33"}}, u"NCDRenewal", u"38.33%"},
      {{{13, u"24.999"}}, u"NCDRenewal", u"25%"},
      {{{13, u""}}, u"NCDRenewal", u"%"},
      {{{fAdjAmt, u""}}, u"OTCAmt", u"1,700.25"},
      {{{fAdjAmt, u"0.00"}}, u"OTCAmt", u"1,700.25"},
      {{{fAdjAmt, u"15"}}, u"OTCAmt", u"1,650.00"},
      {{{fAdjAmt, u"15"}}, u"AdjAmt", u"15.00"},
      {{}, u"SumInsured", u"45,000.00"},
      {{{5, u""}}, u"SumInsured", u""},
      {{{5, u"N/A"}}, u"SumInsured", u"N/A"},
      {{}, u"NCDAmt", u"-12.00"},
      {{{6, u"1234.567"}}, u"Premium", u"1,234.57"},
      {{}, u"ExcessAmtPrint", u"400.00"},
      {{{135, u""}}, u"ExcessAmtPrint", u"0.00"},
      {{{141, u""}}, u"CurrSumInsured", u"0.00"},
      {{}, u"OptCoverSI1", u"(Sum Insured : RM)"},
      {{{115, u"1500"}}, u"OptCoverSI1", u"(Sum Insured : RM1,500.00)"},
      {{}, u"BranchAdd1", u"LEVEL 1, WISMA ONE JALAN SATU 50000 KUALA LUMPUR "},
      {{{18, u""}, {19, u""}, {20, u""}, {21, u""}, {22, u""}}, u"BranchAdd1", u""},
      {{}, u"BranchAdd2", u"JALAN SATU"},
      {{}, u"ContDesc", u"PRIVATE CAR"},
      {{{8, u"TAN\tAH\r\nKOW"}}, u"Name", u"TAN AH KOW"},
      {{{8, u"A\rB\nC"}}, u"Name", u"A B C"},
  };
  for (const Case& c : cases) {
    auto fields = SampleFields();
    for (const auto& [i, value] : c.changes) fields[static_cast<size_t>(i)] = value;
    const BStr row = det::GetRenNoticeData(Join(fields));
    // On failure the message shows the column and the whole changed record.
    EXPECT_EQ(ColumnOf(row, c.column), c.expected) << ToUtf8(c.column) << " of " << ToUtf8(Join(fields));
    EXPECT_EQ(std::count(row.begin(), row.end(), u'\t'), 146);
  }
}

// A record one field short and an empty record both raise 9. A non-numeric adjustment raises 13.
// In each case the call raises instead of returning a row.
TEST(RenNoticeData, BadRecordsRaiseAndBuildNothing) {
  auto fields = SampleFields();
  fields.pop_back();  // 143 fields: no GSTPremAmt
  EXPECT_EQ(ErrorOf([&] { det::GetRenNoticeData(Join(fields)); }), 9);
  EXPECT_EQ(ErrorOf([] { det::GetRenNoticeData(u""); }), 9);
  EXPECT_EQ(ErrorOf([] { det::GetRenNoticeData(SampleRecord({{fAdjAmt, u"N/A"}})); }), 13);
  // A longer record is read by position as it stands.
  fields = SampleFields();
  fields.push_back(u"EXTRA");
  // Fields after the last position the row reads are ignored, so one extra field gives the same
  // row as the sample.
  EXPECT_EQ(det::GetRenNoticeData(Join(fields)), det::GetRenNoticeData(SampleRecord()));
}

class RenNoticeFileTest : public NoticeTest {};

// The `NoticeTest` fixture supplies `DataFile`. No file exists before the first write, so this
// also checks that writing does not depend on an old file being there.
TEST_F(RenNoticeFileTest, DataFileByteForByteOnAFreshInstallation) {
  ASSERT_FALSE(fs::exists(DataFile()));
  const BStr row = det::GetRenNoticeData(SampleRecord());
  det::WriteRenNoticeFile(det::GetRenNoticeHeader() + u"\r\n" + row);
  const std::string bytes = Bytes(DataFile());
  ExpectGolden(bytes, "rennotice_sample.txt");
  // The first CRLF sits exactly at the end of the header's ANSI bytes, so the header is written
  // with no line end of its own.
  EXPECT_EQ(bytes.find("\r\n"), ToAnsi(det::GetRenNoticeHeader()).size());
  EXPECT_EQ(bytes.substr(bytes.size() - 1), "\t");  // no line end after the row
  // The sample name's accented letter must appear as a single byte, as in the ANSI code page, and
  // not as a multi-byte sequence.
  EXPECT_NE(bytes.find("JOS\xC9 BIN AHMAD\t"), std::string::npos);  // ANSI bytes
  // The next notice replaces the file whole.
  det::WriteRenNoticeFile(u"X\t\r\nY\t");
  EXPECT_EQ(Bytes(DataFile()), "X\t\r\nY\t");
}

// The benefit block of a record: the six texts.
struct Benefits {
  // These are the six output texts of `GetAddBenText`, in the order of its output parameters.
  BStr lines, currencies, premiums, total, windscreenSI, windscreenPremium;
};

// Positions 77–91 hold three groups of five: descriptions at 77–81, sums insured at 82–86 and
// premiums at 87–91. Benefit n uses positions 77+n, 82+n and 87+n. All fifteen are cleared first,
// so only the case's changes fill benefits.
Benefits BenefitsOf(const std::vector<std::pair<int, BStr>>& changes) {
  auto fields = SampleFields();
  for (int i = 77; i <= 91; ++i) fields[static_cast<size_t>(i)] = u"";
  for (const auto& [i, value] : changes) fields[static_cast<size_t>(i)] = value;
  Benefits b;
  det::GetAddBenText(fields, b.lines, b.currencies, b.premiums, b.total, b.windscreenSI, b.windscreenPremium);
  return b;
}

// With no benefits, the lines text is just this heading followed directly by the footer.
constexpr char16_t kHeading[] = u"*Additional Benefit/Perlindungan Tambahan";
constexpr char16_t kFooter[] =
    u"\r\n\r\nThis is a computer generated. No signature required.\r\n"
    u"Ini adalah cetakan komputer. Tandatangan tidak diperlukan.";

TEST(AddBenText, RecordsToTheSixTexts) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, BStr>> changes;
    Benefits expected;
  };
  const BStr h = kHeading;
  const BStr ft = kFooter;
  const BStr legal = u"Passenger Risk / Legal Liability / Risiko Penumpang / Liabiliti Disisi Undang-Undang ";
  // Currencies and premiums start with " ", and each listed benefit adds "\r\nRM" and its premium.
  // When a benefit's sum insured goes on a line of its own, both columns get an extra " " row to
  // stay aligned. The total is the sum of the premiums, for example 50 + 20 = 70.00. Windscreen
  // benefits leave the list and fill the windscreen texts, which use "Sum Insured:" without a
  // space. The optional cover (positions 115 and 120) uses "Sum Insured :" and takes its currency
  // from position 55.
  const Case cases[] = {
      {"no benefits", {}, {h + ft, u" ", u" ", u"0.00", u"(Sum Insured :RM0.00)", u"0.00"}},
      {"no benefits, optional windscreen cover",
       {{115, u"1500"}, {120, u"75.5"}},
       {h + ft, u" ", u" ", u"0.00", u"(Sum Insured :RM1,500.00)", u"75.50"}},
      {"legal liability and all drivers in lower case",
       {{132, u"Y"}, {133, u"50"}, {77, u"all drivers"}, {82, u"0"}, {87, u"20"}},
       {h + u"\r\n1. " + legal + u"\r\n2. All Drivers / Semua Penumpang " + ft, u" \r\nRM\r\nRM",
        u" \r\n50.00\r\n20.00", u"70.00", u"(Sum Insured :RM0.00)", u"0.00"}},
      {"same-line with a sum insured",
       {{77, u"VEHICLE ACCESSORIES"}, {82, u"5000"}, {87, u"150"}},
       {h + u"\r\n1. Vehicle Accessories / Aksesori Kenderaan (Sum Insured :RM5,000.00)" + ft, u" \r\nRM",
        u" \r\n150.00", u"150.00", u"(Sum Insured :RM0.00)", u"0.00"}},
      {"next-line with a sum insured keeps the columns aligned",
       {{77, u"LL OF P'GERS"}, {82, u"10000"}, {87, u"30"}, {78, u"OTHERS"}, {83, u"0"}, {88, u"5"}},
       {h + u"\r\n1. Legal Liability of Passengers / Liabiliti Disisi Undang-Undang \r\n(Sum Insured :RM10,000.00)"
                u"\r\n2. Other Coverage / Lain-lain Perlindungan " + ft,
        u" \r\nRM\r\n \r\nRM", u" \r\n30.00\r\n \r\n5.00", u"35.00", u"(Sum Insured :RM0.00)", u"0.00"}},
      {"keys trimmed and upper-cased; two blanks make no key",
       {{77, u"  others "}, {82, u"0"}, {87, u"1"}, {78, u"Windscreen Glass"}, {83, u"800"}, {88, u"40"},
        {79, u"windscreen  glass"}, {84, u"0"}, {89, u"2"}, {80, u"Tinted Film"}, {85, u"0"}, {90, u"3"}},
       {h + u"\r\n1. Other Coverage / Lain-lain Perlindungan \r\n2. WINDSCREEN  GLASS \r\n3. TINTED FILM " + ft,
        u" \r\nRM\r\nRM\r\nRM", u" \r\n1.00\r\n2.00\r\n3.00", u"6.00", u"(Sum Insured:RM800.00)", u"40.00"}},
      {"no additional benefit takes no number",
       {{77, u"NO ADDITIONAL BENEFIT"}, {78, u"INCL S/PERIL"}, {83, u"0"}, {88, u"12.5"}},
       {h + u"\r\n1. Incl S/Perils / Termasuk Peril Khas " + ft, u" \r\nRM", u" \r\n12.50", u"12.50",
        u"(Sum Insured :RM0.00)", u"0.00"}},
      {"two windscreen benefits: the last one shows",
       {{77, u"WINDSCREEN GLASS"}, {82, u"500"}, {87, u"25"}, {78, u"* WINDSCREEN GLASS"}, {83, u"900"},
        {88, u"45"}, {115, u"3000"}},
       {h + ft, u" ", u" ", u"0.00", u"(Sum Insured:RM900.00)", u"45.00"}},
      {"windscreen with an empty premium falls back to the optional cover's",
       {{77, u"WINDSCREEN GLASS"}, {82, u"500"}, {87, u""}, {120, u"60"}},
       {h + ft, u" ", u" ", u"0.00", u"(Sum Insured:RM500.00)", u"60.00"}},
      {"windscreen texts that are no numbers print as they are",
       {{77, u"WINDSCREEN GLASS"}, {82, u"N/A"}, {87, u"TBA"}},
       {h + ft, u" ", u" ", u"0.00", u"(Sum Insured:RMN/A)", u"TBA"}},
      {"an unknown description prints trimmed and upper-cased",
       {{77, u" flood cover"}, {82, u"0"}, {87, u"1234.5"}, {55, u"SGD"}},
       {h + u"\r\n1. FLOOD COVER " + ft, u" \r\nRM", u" \r\n1,234.50", u"1,234.50", u"(Sum Insured :SGD0.00)",
        u"0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Benefits b = BenefitsOf(c.changes);
    EXPECT_EQ(ToUtf8(b.lines), ToUtf8(c.expected.lines));
    EXPECT_EQ(ToUtf8(b.currencies), ToUtf8(c.expected.currencies));
    EXPECT_EQ(ToUtf8(b.premiums), ToUtf8(c.expected.premiums));
    EXPECT_EQ(ToUtf8(b.total), ToUtf8(c.expected.total));
    EXPECT_EQ(ToUtf8(b.windscreenSI), ToUtf8(c.expected.windscreenSI));
    EXPECT_EQ(ToUtf8(b.windscreenPremium), ToUtf8(c.expected.windscreenPremium));
  }
}

// Every non-numeric or empty number the benefit block needs raises 13.
TEST(AddBenText, FailuresRaiseTheRuntimeError) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, BStr>> changes;
    int error;
  };
  const Case cases[] = {
      {"legal liability without a premium", {{132, u"Y"}, {133, u""}}, 13},
      {"legal liability premium no number", {{132, u"Y"}, {133, u"abc"}}, 13},
      {"listed benefit premium no number", {{77, u"OTHERS"}, {82, u"0"}, {87, u"N/A"}}, 13},
      {"listed benefit sum insured empty", {{77, u"ALL DRIVERS"}, {82, u""}, {87, u"10"}}, 13},
      {"optional sum insured no number", {{115, u"x"}}, 13},
      {"optional premium no number", {{120, u"x"}}, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorOf([&] { BenefitsOf(c.changes); }), c.error);
  }
  // A record without position 132.
  auto fields = SampleFields();
  // Keeping only 132 fields leaves indices 0–131, so the legal-liability flag at position 132 is
  // missing and the call raises 9.
  fields.resize(132);
  Benefits b;
  EXPECT_EQ(ErrorOf([&] {
              det::GetAddBenText(fields, b.lines, b.currencies, b.premiums, b.total, b.windscreenSI,
                                 b.windscreenPremium);
            }),
            9);
  // The raise comes before any output is assigned, so the lines text stays empty.
  EXPECT_TRUE(b.lines.empty());
}

}  // namespace
}  // namespace pelmar::renewal::testing
