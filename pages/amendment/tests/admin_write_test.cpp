// What the amendment's save sends: the administrator's write of a cover note read from a record of
// distinct values on the ordinary, extension and type "O" roads (golden), the authorised-driver
// code, the ten per cent fields, the address check and the client write as tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pages/amendment/admin_record.h"
#include "pages/amendment/admin_write.h"
#include "pages/amendment/tests/amendment_testkit.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"

namespace pelmar::amendment::test {
namespace {

using adminrecord::Form;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::Split;

void ExpectGolden(const std::string& name, const std::string& text) {
  std::filesystem::path file = std::filesystem::path(AMENDMENT_GOLDEN_DIR) / (name + ".txt");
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

BStr N(std::size_t n) { return vb::CStr(Variant(static_cast<std::int32_t>(n))); }

// The administrator's read of distinct values: "t<position>", amounts "<position>000.5", dates of
// their own, lists of unequal lengths with empty keys.
std::vector<BStr> DistinctRead() {
  std::vector<BStr> f(adminrecord::kAdminFieldCount);
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = u"t" + N(i);
  for (const adminrecord::Slot& slot : adminrecord::AdminSlots()) {
    if (slot.form == Form::Amount) f[slot.position] = N(slot.position) + u"000.5";
    if (slot.form == Form::Date || slot.form == Form::Time) f[slot.position] = u"01-Jan-2024";
  }
  f[2] = u"05-Mar-2024 02:30:15 PM";
  f[15] = u"P";
  f[28] = u"01-Apr-2024 09:15:00 AM";
  f[29] = u"31-Mar-2025";
  f[86] = u"15-Apr-2024";
  f[61] = u"ALI\uFFFD\uFFFDCHONG";
  f[102] = u"IC1\uFFFDIC2\uFFFDIC3";
  f[103] = u"CLERK\uFFFDDRIVER\uFFFDCOOK";
  f[104] = u"01-Jan-1980\uFFFD02-Feb-1981\uFFFD03-Mar-1982";
  f[116] = u"R1\uFFFDR2\uFFFDR3";
  f[119] = u"L1\uFFFDL2\uFFFDL3";
  f[120] = u"01-Jan-2000\uFFFD\uFFFD03-Jan-2000";
  f[121] = u"M\uFFFDF\uFFFDM";
  f[62] = u"WS\uFFFDSRCC";
  f[63] = u"1000\uFFFD0";
  f[64] = u"15\uFFFD0";
  f[65] = u"150.00\uFFFD25.00";
  f[71] = u"71000.5";
  f[87] = u"87000.5";
  f[88] = u"1234.56";
  f[89] = u"89000.5";
  f[132] = u"1";
  f[141] = u"01-Jan-2023\uFFFD02-Feb-2023";
  f[142] = u"WXY1\uFFFDWXY2";
  f[143] = u"INS01\uFFFDINS02";
  f[144] = u"THEFT\uFFFDFIRE";
  f[145] = u"500\uFFFD600";
  return f;
}

std::string Dump(const char* name, const BStr& record) {
  std::vector<BStr> fields = Split(record, FieldSeparator());
  std::ostringstream out;
  out << name << " [" << fields.size() << "]\n";
  for (std::size_t i = 0; i < fields.size(); ++i)
    out << name << " " << i << " = " << ToUtf8(vb::Replace(fields[i], u"\uFFFD", u" | ")) << "\n";
  return out.str();
}

class AdminWriteTest : public AmendmentTest {
 protected:
  void SetUp() override {
    AmendmentTest::SetUp();
    SetParameters({{1007, u"AR"}});
    Read();
  }
  void Read() {
    std::vector<BStr> f = DistinctRead();
    ASSERT_FALSE(adminrecord::AdminFault(f).has_value()) << ToUtf8(*adminrecord::AdminFault(f));
    adminrecord::ReadAdminFields(s, f, false);
    adminrecord::ReadAdminFields(s, f, true);
    r.ClassType = u"PRIVATE";
  }
  std::vector<BStr> Write() { return Split(adminwrite::BuildWriteAdminRecord(cx), FieldSeparator()); }
};

TEST_F(AdminWriteTest, WritesOfTheThreeRoadsAreGolden) {
  std::string text;
  r.TransactionType = u"N";
  s.RatedPremiumInForce = true;
  text += Dump("N", adminwrite::BuildWriteAdminRecord(cx));
  Read();
  r.TransactionType = u"T";
  s.RatedPremiumInForce = false;
  text += Dump("T", adminwrite::BuildWriteAdminRecord(cx));
  Read();
  r.TransactionType = u"O";
  text += Dump("O", adminwrite::BuildWriteAdminRecord(cx));
  ExpectGolden("admin_write", text);
}

// Type "O" zeroes its premium in the state for good; fields 48, 54 and 57 carry what was held.
TEST_F(AdminWriteTest, TypeOZeroesThePremiumButKeepsFieldsTakenFirst) {
  r.TransactionType = u"O";
  r.TrailerSumInsured = u"";
  std::vector<BStr> w = Write();
  EXPECT_EQ(w[48], u"48,000.50");
  EXPECT_EQ(w[54], u"54,000.50");
  EXPECT_EQ(w[57], u"");  // the sum of the two sums insured is empty when one of them is
  EXPECT_EQ(w[32], u"0.00");
  EXPECT_EQ(w[62], u"");
  EXPECT_EQ(r.TariffPremium, u"0.00");
  EXPECT_EQ(r.ExtendedCovers.ExtCode, TextList{BStr()});
  Read();
  r.TransactionType = u"O";
  EXPECT_EQ(Write()[57], u"65,001.00");  // 32,000.50 + 33,000.50
}

TEST_F(AdminWriteTest, TenPerCentOfThePremiumByTransactionType) {
  struct Case {
    const char16_t* type;
    const char16_t* gross;
    const char16_t* extensionGross;
    const char16_t* total;
    const char16_t* f87;
    const char16_t* f88;
    const char16_t* f91;
    const char16_t* f92;
  };
  const Case cases[] = {
      {u"N", u"1,234.56", u"99.00", u"1,500.00", u"57,000.50", u"1,234.56", u"123.46", u"1,376.54"},
      {u"B", u"", u"99.00", u"1,500.00", u"57,000.50", u"", u"0.00", u"1,500.00"},
      {u"E", u"1,234.56", u"99.99", u"100", u"87,000.50", u"99.99", u"10.00", u"90.00"},
      {u"D", u"1,234.56", u"-50", u"0", u"87,000.50", u"-50.00", u"-5.00", u"5.00"},
      // Ten per cent with a thousands separator of its own.
      {u"R", u"12,345.60", u"99.00", u"13,000.00", u"57,000.50", u"12,345.60", u"1,234.56", u"11,765.44"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type));
    r.TransactionType = c.type;
    r.GrossPremium = c.gross;
    r.ExtensionGrossPremium = c.extensionGross;
    r.TotalPremium = c.total;
    r.TotalSumInsured = u"57000.5";
    std::vector<BStr> w = Write();
    EXPECT_EQ(w[87], c.f87);
    EXPECT_EQ(w[88], c.f88);
    EXPECT_EQ(w[90], u"10.00");
    EXPECT_EQ(w[91], c.f91);
    EXPECT_EQ(w[92], c.f92);
  }
  r.TotalPremium = BStr();
  EXPECT_THROW(Write(), ComError);
}

// The authorised-driver code: a cover for all drivers (1021) or riders (1007), also when a
// parameter is missing and an empty cover code equals it.
TEST_F(AdminWriteTest, AuthorisedDriverCode) {
  struct Case {
    const char16_t* classType;
    TextList covers;
    std::size_t drivers;
    const char16_t* p1021;
    const char16_t* p1007;
    const char16_t* code;
  };
  const Case cases[] = {
      {u"PRIVATE", {u"WS"}, 2, u"AD", u"AR", u"1"},     {u"PRIVATE", {u"WS"}, 3, u"AD", u"AR", u"2"},
      {u"PRIVATE", {u"AD"}, 1, u"AD", u"AR", u"3"},     {u"PRIVATE", {u"AR"}, 1, u"AD", u"AR", u"3"},
      {u"PRIVATE", {BStr()}, 1, u"", u"AR", u"3"},      {u"PRIVATE", {BStr()}, 1, u"AD", u"", u"3"},
      {u"PRIVATE", {BStr()}, 1, u"AD", u"AR", u"1"},    {u"MOTORCYCLE", {u"AR"}, 1, u"AD", u"AR", u"5"},
      {u"MOTORCYCLE", {u"WS"}, 4, u"AD", u"AR", u"4"},  {u"COMMERCIAL", {u"AD"}, 1, u"AD", u"AR", u"9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.classType) + u"/" + c.p1021 + u"/" + c.p1007));
    SetParameters({{1021, c.p1021}, {1007, c.p1007}});
    r.ClassType = c.classType;
    r.ExtendedCovers = ExtendedCoverGroup{};
    r.ExtendedCovers.ExtCode = c.covers;
    r.NamedDrivers = NamedDriverGroup{};
    r.NamedDrivers.NamedDriver.assign(c.drivers, u"X");
    EXPECT_EQ(Write()[101], c.code);
  }
}

TEST_F(AdminWriteTest, ParametersCarryBothNumbersInUpperCase) {
  s.UserId = u"clerk01";
  s.OriginalCoverNoteNumber = u"ab-000123";
  r.CoverNoteNumber = u"ab-000124";
  EXPECT_EQ(adminwrite::WriteAdminInput(s, u"REC"), u"clerk01\uFFFBAB-000123\uFFFBAB-000124\uFFFBREC");
}

TEST(AdminWriteAddress, AddressCheck) {
  const char* const kLong = "each address field must n";  // 25 characters
  struct Case {
    std::u16string address;
    const char16_t* fault;  // nullptr: passes
  };
  const Case cases[] = {
      {u"12 JALAN SATU\r\nTAMAN BARU\r\n\r\n", nullptr},
      {u"12 JALAN SATU\nTAMAN BARU", nullptr},
      {FromUtf8(kLong) + u"\r\nB", nullptr},
      {FromUtf8(kLong) + u"X\r\nB", u"Each address field must not be more than 25 characters long!"},
      {u"AB\r\nC\r\nD\r\nE\r\n" + FromUtf8(kLong) + u"XX", nullptr},  // a fifth line is ignored
      {u"A\r\nTAMAN", u"Invalid address! Address must be at least 2 characters."},
      {u"", u"Invalid address! Address must be at least 2 characters."},
      {u"AB\r\n\r\nC", u"Invalid address! You cannot skip and address line."},
      {u"AB\r\nC\r\n\r\nD", u"Invalid address! You cannot skip and address line."},
      {u"AB\r\nC\r\nD\r\nE", nullptr},
  };
  for (const Case& c : cases) {
    auto fault = toolkit::EntryAddressFault(c.address);
    if (c.fault)
      EXPECT_EQ(fault.value_or(u"(none)"), c.fault) << ToUtf8(c.address);
    else
      EXPECT_FALSE(fault.has_value()) << ToUtf8(c.address) << ": " << ToUtf8(*fault);
  }
}

TEST_F(AdminWriteTest, ClientWrittenOnlyForContactOrIdentityChanges) {
  using F = AmendmentClient;
  struct Case {
    const char16_t* type;
    F::Field field;
    const char16_t* value;
    bool written;
  };
  const Case cases[] = {
      {u"P", F::Name, u"SOMEONE ELSE", false},  {u"P", F::Address, u"1 jalan", false},
      {u"P", F::Address, u"2 JALAN", true},     {u"P", F::NRIC, u" 800101-14-5555 ", false},
      {u"P", F::NRIC, u"800101-14-5556", true}, {u"C", F::NRIC, u"800101-14-5556", false},
      {u"P", F::OldNRIC, u"a123", false},       {u"P", F::OldNRIC, u"A124", true},
      {u"C", F::BusinessRegistration, u"br9", false}, {u"C", F::BusinessRegistration, u"BR8", true},
      {u"P", F::HouseTel, u"0312345679", true}, {u"C", F::Email, u"X@Y.COM", true},
      {u"P", F::MobileTel, u"0123", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.value));
    AmendmentClient read;
    read[F::ClientCode] = u"C001";
    read[F::Name] = u"ALI";
    read[F::Address] = u"1 JALAN";
    read[F::NRIC] = u"800101-14-5555";
    read[F::OldNRIC] = u"A123";
    read[F::BusinessRegistration] = u"BR9";
    read[F::HouseTel] = u"0312345678";
    read[F::Email] = u"x@y.com";
    read[F::MobileTel] = u"0123";
    s.ClientRead = read;
    s.ClientWrite = read;
    s.ClientWrite[c.field] = c.value;
    r.InsuredType = c.type;
    EXPECT_EQ(adminwrite::ClientChanged(s), c.written);
    s.ClientWrite[F::ClientCode] = BStr();
    EXPECT_FALSE(adminwrite::ClientChanged(s));
  }
  // The identity fields sent are those read: a client not read (its read failed) or another code
  // on the Cover tab than the client read is never written, so no client gets an identity that is
  // not its own.
  struct CodeCase {
    const char16_t* readCode;
    const char16_t* writeCode;
    bool written;
  };
  const CodeCase codes[] = {{u"C001", u"C001", true}, {u"C001", u"c001", true}, {u"", u"C001", false},
                            {u"C001", u"C002", false}};
  for (const CodeCase& c : codes) {
    SCOPED_TRACE(ToUtf8(BStr(c.readCode) + u"/" + c.writeCode));
    s.ClientRead = AmendmentClient{};
    s.ClientRead[F::ClientCode] = c.readCode;
    s.ClientRead[F::Address] = u"1 JALAN";
    s.ClientWrite = s.ClientRead;
    s.ClientWrite[F::ClientCode] = c.writeCode;
    s.ClientWrite[F::Address] = u"2 JALAN";
    r.InsuredType = u"P";
    EXPECT_EQ(adminwrite::ClientChanged(s), c.written);
  }
  // The identity fields as read, the contact fields as written (the address in upper case).
  for (std::size_t i = 0; i < F::kCount; ++i) {
    s.ClientRead.Fields[i] = u"r" + N(i);
    s.ClientWrite.Fields[i] = u"w" + N(i);
  }
  s.UserId = u"clerk01";
  std::vector<BStr> params = Split(adminwrite::ClientWriteInput(s), u"\uFFFB");
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0], u"w0");
  EXPECT_EQ(params[1], u"clerk01");
  std::vector<BStr> f = Split(params[2], FieldSeparator());
  ASSERT_EQ(f.size(), adminwrite::kClientWriteFieldCount);
  for (std::size_t i = 0; i < f.size(); ++i)
    EXPECT_EQ(f[i], i == F::Address ? BStr(u"W9") : ((i <= 8 || i == 18) ? u"r" : u"w") + N(i)) << i;
}

// The client's address of five lines as read, and the note's address: the same as the Cover tab's
// four boxes would give it back joined, or read in small letters with lone line feeds, is no change
// of address. A client written (here for a new telephone number) gets the address the note holds,
// every line that holds text trimmed and in upper case, never the client read's own text.
TEST_F(AdminWriteTest, TheClientWriteSendsTheNotesAddressTrimmedInUpperCase) {
  using F = AmendmentClient;
  const BStr stored = u"NO. 12, JALAN MAWAR 3\r\nTAMAN BUNGA RAYA\r\nSEKSYEN 7\r\nOFF JALAN TUN RAZAK\r\nKUALA LUMPUR";
  struct Case {
    const char* name;
    BStr read;     // the client's address as the client read kept it
    BStr written;  // the note's address
    bool changed;
    BStr sent;
  };
  const Case cases[] = {
      {"as stored", stored, stored, false, stored},
      {"the client read in small letters, lone line feeds and blanks",
       u"no. 12, jalan mawar 3 \ntaman bunga raya\n  seksyen 7\noff jalan tun razak\nkuala lumpur ", stored, false,
       stored},
      {"the note's lines as read: lone line feeds, small letters",
       stored, u"no. 12, jalan mawar 3\ntaman bunga raya\nseksyen 7\noff jalan tun razak\nkuala lumpur", false,
       stored},
      {"the fifth line joined to the fourth", stored,
       u"NO. 12, JALAN MAWAR 3\r\nTAMAN BUNGA RAYA\r\nSEKSYEN 7\r\nOFF JALAN TUN RAZAK KUALA LUMPUR", false,
       u"NO. 12, JALAN MAWAR 3\r\nTAMAN BUNGA RAYA\r\nSEKSYEN 7\r\nOFF JALAN TUN RAZAK KUALA LUMPUR"},
      {"the fifth line dropped", stored, u"NO. 12, JALAN MAWAR 3\r\nTAMAN BUNGA RAYA\r\nSEKSYEN 7\r\nOFF JALAN TUN RAZAK",
       true, u"NO. 12, JALAN MAWAR 3\r\nTAMAN BUNGA RAYA\r\nSEKSYEN 7\r\nOFF JALAN TUN RAZAK"},
      {"the third line changed", stored,
       u"NO. 12, JALAN MAWAR 3\r\nTAMAN BUNGA RAYA\r\nSEKSYEN 8\r\nOFF JALAN TUN RAZAK\r\nKUALA LUMPUR", true,
       u"NO. 12, JALAN MAWAR 3\r\nTAMAN BUNGA RAYA\r\nSEKSYEN 8\r\nOFF JALAN TUN RAZAK\r\nKUALA LUMPUR"},
      {"a blank line and blanks around the lines in the note's address", stored,
       u" no. 12, jalan mawar 3\r\n\r\ntaman bunga raya \r\nseksyen 7\r\noff jalan tun razak\r\nkuala lumpur", true,
       stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.ClientRead = AmendmentClient{};
    s.ClientRead[F::ClientCode] = u"C001";
    s.ClientRead[F::Address] = c.read;
    s.ClientWrite = s.ClientRead;
    s.ClientWrite[F::Address] = c.written;
    r.InsuredType = u"P";
    EXPECT_EQ(adminwrite::ClientChanged(s), c.changed);
    s.ClientWrite[F::HouseTel] = u"0312345678";
    EXPECT_TRUE(adminwrite::ClientChanged(s));
    std::vector<BStr> params = Split(adminwrite::ClientWriteInput(s), u"\uFFFB");
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(Split(params[2], FieldSeparator())[F::Address], c.sent);
  }
}

}  // namespace
}  // namespace pelmar::amendment::test
