// The renewal data files read into RenewalRecords: the fixed positions, the address lines, the
// extension lines by key, and the failures a short or broken file gives.
#include "pages/admin/download/renewal_file.h"

#include <gtest/gtest.h>

#include "pages/admin/tests/renewal_files.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/files/text_stream.h"

namespace pelmar::admin::test {
namespace {

using renewal::ExtensionLines;

// Every field but the key is fixed, and only the first of the four address lines is filled, so
// Expected(Sample(k)) gives field 43 as that one line and empty extension fields.
PolicyLine Sample(std::u16string key) {
  PolicyLine p;
  p.key = std::move(key);
  p.name = u"TAN AH KOW";
  p.addressA = u"NO 12";
  p.addressB = u"JALAN MAWAR";
  p.postcode = u"50450";
  p.first20 = u"WXY 1234";
  p.engine = u"1600";
  p.premium = u"1234.50";
  p.last9 = u"99.95";
  p.addressLines[0] = u"LINE ONE";
  return p;
}

// Each call rewrites the same file, so the new stream reads the text of the latest call.
std::unique_ptr<files::TextStream> Stream(std::u16string_view text) {
  WriteFile(u"C:\\Renewal\\in.txt", text);
  return files::OpenTextFileForReading(u"C:\\Renewal\\in.txt", false);
}

// Gives the error number CaughtError finds in a std::exception thrown by f, or 0 when f returns;
// any other exception passes through.
long ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return CaughtError(e).Number();
  }
  return 0;
}

TEST(RenewalFileTest, HeaderGivesTheTrimmedAgentCodeAndTheCount) {
  // The count "  012" at position 52 reads as the number 12, and the agent code comes back without
  // its blanks.
  auto in = Stream(Header(u"  A001  ", u"  012") + PolicyRecords({Sample(u"P1")}));
  EXPECT_EQ(renewal::ReadHeaderAgentCode(*in), u"A001");
  EXPECT_EQ(renewal::ReadHeaderCount(*in), 12);
  BStr key;
  EXPECT_EQ(renewal::ReadRenewalRecord(*in, ExtensionLines(u""), key), Expected(Sample(u"P1")));
  // One record with no line end after it is read whole, which leaves the stream at its end.
  EXPECT_TRUE(in->AtEndOfStream());

  // Blanks only, a blank inside the digits and a trailing letter each fail with error 13.
  for (const char16_t* count : {u"     ", u"1 2  ", u"12x  "}) {
    auto bad = Stream(Header(u"A001", count));
    // The agent code is read first, as above, so the count is read from where that read leaves the
    // stream.
    renewal::ReadHeaderAgentCode(*bad);
    EXPECT_EQ(ErrorOf([&] { renewal::ReadHeaderCount(*bad); }), 13) << ToUtf8(count);
  }
  auto empty = Stream(u"");
  EXPECT_EQ(ErrorOf([&] { renewal::ReadHeaderAgentCode(*empty); }), 62);
}

TEST(RenewalFileTest, AddressLinesJoinOnlyTheFilledOnes) {
  struct Case {
    std::array<const char16_t*, 4> lines;
    const char16_t* field43;
  } cases[] = {
      {{u"L1", u"", u"", u""}, u"L1"},
      {{u"L1", u"L2", u"L3", u"L4"}, u"L1\uFFFDL2\uFFFDL3\uFFFDL4"},
      {{u"L1", u"", u"L3", u""}, u"L1\uFFFDL3"},
      {{u"L1", u"   ", u"", u"L4"}, u"L1\uFFFDL4"},
      {{u"", u"L2", u"", u""}, u"\uFFFDL2"},
  };
  // The first address line is always kept, even when empty (the last case gives a leading U+FFFD);
  // a later line is joined only when it is not blank, so "   " counts as empty.
  for (const Case& c : cases) {
    PolicyLine p = Sample(u"P1");
    for (int i = 0; i < 4; ++i) p.addressLines[i] = c.lines[i];
    auto in = Stream(Line(p));
    BStr key;
    // The record splits on U+FFFE into 48 fields; field 0 is empty, and the key also comes back
    // through the out parameter.
    const auto fields = SplitText(renewal::ReadRenewalRecord(*in, ExtensionLines(u""), key), u"\uFFFE");
    ASSERT_EQ(fields.size(), 48u);
    EXPECT_EQ(fields[43], c.field43);
    EXPECT_EQ(fields[0], u"");
    EXPECT_EQ(key, u"P1");
  }
}

TEST(RenewalFileTest, ExtensionLinesOfTheKeyInFileOrder) {
  const ExtensionLines ext(Extensions({Extension(u"P1", u"A", u"1", u"x", u"10.00"),
                                       Extension(u"P2", u"B", u"2", u"y", u"20.00"),
                                       Extension(u"  P1  ", u"C", u"3", u"z", u"30.00")}));
  // The key of each extension line is matched after trimming, so "  P1  " adds its values after
  // those of the first line, in file order.
  const auto lists = ext.Collect(u"P1");
  EXPECT_EQ(lists[0], (std::vector<BStr>{u"A", u"C"}));
  EXPECT_EQ(lists[3], (std::vector<BStr>{u"10.00", u"30.00"}));
  // A key with no extension lines gives four empty lists rather than an error.
  EXPECT_TRUE(ext.Collect(u"P3")[0].empty());

  auto in = Stream(PolicyRecords({Sample(u"P1"), Sample(u"P3")}));
  BStr key;
  EXPECT_EQ(renewal::ReadRenewalRecord(*in, ext, key),
            Expected(Sample(u"P1"), {u"A\uFFFDC", u"1\uFFFD3", u"x\uFFFDz", u"10.00\uFFFD30.00"}));
  // The reader stops at the end of the 718-character record, so the "\r\n" that PolicyRecords puts
  // between records is skipped here.
  in->Skip(2);
  EXPECT_EQ(renewal::ReadRenewalRecord(*in, ext, key), Expected(Sample(u"P3")));
}

// What a scan of the whole extension file per record gives, line by line, with the stream's
// rules: the reference the one-pass reading must match.
std::array<std::vector<BStr>, 4> Rescan(const std::u16string& text, const BStr& key) {
  WriteFile(u"C:\\Renewal\\ext.txt", text);
  auto s = files::OpenTextFileForReading(u"C:\\Renewal\\ext.txt", false);
  std::array<std::vector<BStr>, 4> lists;
  // 24 is the header line with its "\r\n"; each line after it is a 15-character key, 15 characters
  // not read, then 33 characters of values: 10 + 9 + 6 + 8, at positions 31, 41, 50 and 56.
  s->Skip(24);
  while (!s->AtEndOfStream()) {
    const BStr lineKey = vb::Trim(s->Read(15));
    s->Skip(15);
    if (lineKey != key) {
      s->Skip(33);
    } else {
      lists[0].push_back(vb::Trim(s->Read(10)));
      lists[1].push_back(vb::Trim(s->Read(9)));
      lists[2].push_back(vb::Trim(s->Read(6)));
      lists[3].push_back(vb::Trim(s->Read(8)));
    }
    // The last line has no line end, so the 2 characters are skipped only when more text follows.
    if (!s->AtEndOfStream()) s->Skip(2);
  }
  return lists;
}

TEST(RenewalFileTest, ReadingOnceGivesWhatARescanGivesForBrokenFiles) {
  const std::u16string a = Extension(u"P1", u"A", u"1", u"x", u"10.00");
  const std::u16string b = Extension(u"P2", u"B", u"2", u"y", u"20.00");
  const std::u16string texts[] = {
      u"MTRNEXT",                                      // short header
      Extensions({}),                                  // header only
      Extensions({a, b}),                              // well formed
      Extensions({a, b}) + u"\r\n",                    // a trailing line end
      Extensions({a, b}) + u"\r",                      // one character after the last line
      Extensions({a, b.substr(0, 40)}),                // a short last line
      Extensions({a, b.substr(0, 20)}),                // shorter still
      Extensions({a.substr(0, 50), b}),                // a short line inside: the rest shifts
      Extensions({a, b}) + u"\r\nP1",                  // a key without its values
  };
  // An empty file (one made because none was there) gives no values rather than failing.
  EXPECT_TRUE(ExtensionLines(u"").Collect(u"P1")[0].empty());
  for (const std::u16string& text : texts) {
    const ExtensionLines once(text);
    // P9 is in none of the texts, so each text is also checked with a key that never matches.
    for (const BStr key : {u"P1", u"P2", u"P9"}) {
      std::array<std::vector<BStr>, 4> expected;
      const long expectedError = ErrorOf([&] { expected = Rescan(text, key); });
      std::array<std::vector<BStr>, 4> got;
      const long error = ErrorOf([&] { got = once.Collect(key); });
      EXPECT_EQ(error, expectedError) << text.size() << " " << key.size();
      // The lists are compared only when neither call failed, since a throwing call leaves its
      // array unassigned.
      if (!error && !expectedError) {
        EXPECT_EQ(got, expected);
      }
    }
  }
}

TEST(RenewalFileTest, AShortRecordFailsWithItsKeyRead) {
  // The cut at 300 characters keeps the 15-character key but ends inside the first address line,
  // which runs from 286 to 325.
  auto in = Stream(Line(Sample(u"P7")).substr(0, 300));
  BStr key = u"before";
  // The key is given back before the rest of the record fails with 62, and it replaces what the
  // caller had put in it.
  EXPECT_EQ(ErrorOf([&] { renewal::ReadRenewalRecord(*in, ExtensionLines(u""), key); }), 62);
  EXPECT_EQ(key, u"P7");
}

}  // namespace
}  // namespace pelmar::admin::test
