// Identity-card, phone, e-mail, postcode and cover-note number checks of ComFuncClass.
#include <gtest/gtest.h>

#include "platform/ui/msgbox.h"
#include "services/common_functions/tests/comfunc_fixture.h"

namespace pelmar::services::testing {
namespace {

using ChecksTest = ComFuncTest;

// One input and the boolean a check is expected to return for it; each table below loops over an
// array of these.
struct BoolCase {
  const char16_t* input;
  bool expected;
};

// In these cases an old-style number is accepted as a letter followed by seven digits, and
// placeholders such as "nil", "NA" or "-" are rejected.
TEST_F(ChecksTest, OldAndNewIdentityCardNumbers) {
  const BoolCase oldCases[] = {
      {u"A1234567", true}, {u"  nil ", false}, {u"123456789", false}, {u"", false}, {u"NA", false}, {u"-", false},
  };
  // Streaming the input into the failure message names the failing row, because the loop gives no
  // other label.
  for (const BoolCase& c : oldCases) EXPECT_EQ(com.CheckOldIC(c.input), c.expected) << ToUtf8(c.input);

  // New-style numbers pass with twelve digits, with dashes after the sixth and eighth digits only,
  // or with surrounding blanks. Eleven digits alone fail, but eleven digits plus a point pass.
  const BoolCase newCases[] = {
      {u"800111011123", true},     {u"800111-01-1123", true}, {u"8001110-1-1123", false},
      {u"NA", false},              {u"80011101112.", true},   // the numeric-text test accepts a point
      {u" 800111011123 ", true},   {u"80011101112", false},   {u"800111-0A-1123", false},
      {u"", false},
  };
  for (const BoolCase& c : newCases) EXPECT_EQ(com.CheckNewIC(c.input), c.expected) << ToUtf8(c.input);
  // Neither identity-card check raises a message box for any row above, valid or not.
  EXPECT_TRUE(Boxes().empty());
}

// Leading dashes are dropped and doubled inner dashes collapse to one. A lone or trailing dash is
// kept, but "--" becomes empty.
TEST_F(ChecksTest, RedundantDashesAreRemoved) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"--800111--01-1123", u"800111-01-1123"}, {u"A-", u"A-"}, {u"-", u"-"}, {u"--", u""}, {u"", u""}, {u"A", u"A"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(com.CheckIC(input), expected) << ToUtf8(input);
}

TEST_F(ChecksTest, CharactersNotAllowedInAnIdentityCard) {
  // Parameter row 1060 supplies the characters the NRIC check rejects.
  SetSysParams({{u"1060", u"#;,"}});
  EXPECT_EQ(com.CheckInvalidNRIC(u"80#111;01"), Variant(true));
  ASSERT_EQ(Boxes().size(), 1u);
  // Each rejected character found is listed in order of appearance, joined by ", ".
  EXPECT_EQ(Boxes()[0].text, u"#, ; character(s) invalid for NRIC");
  EXPECT_EQ(Boxes()[0].caption, u"Invalid Data");
  EXPECT_EQ(Boxes()[0].style, static_cast<std::uint32_t>(ui::MB_OK | ui::MB_ICONEXCLAMATION));
  // A repeated character is listed once per occurrence, so "##" yields "#, #".
  EXPECT_EQ(com.CheckInvalidNRIC(u"##"), Variant(true));
  EXPECT_EQ(Boxes()[1].text, u"#, # character(s) invalid for NRIC");

  // With an empty parameter value nothing is rejected, and the box count stays at two, meaning no
  // new box appears.
  SetSysParams({{u"1060", u""}});
  EXPECT_EQ(com.CheckInvalidNRIC(u"80#111"), Variant(false));
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(ChecksTest, FirstCharacterOfAnEmailAddress) {
  // Parameter row 1063 supplies characters an address may not start with. Only the first character
  // is tested, so "a.b@c" passes although it contains "." and "@".
  SetSysParams({{u"1063", u".;@;,"}});
  EXPECT_EQ(com.CheckInvalidEmail(u"@home"), Variant(true));
  EXPECT_EQ(com.CheckInvalidEmail(u";x"), Variant(true));
  EXPECT_EQ(com.CheckInvalidEmail(u"a.b@c"), Variant(false));
  // One box appears per rejected address, in call order.
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].text, u"@ is invalid first character for email");
  EXPECT_EQ(Boxes()[1].text, u"; is invalid first character for email");
}

// mobile selects which prefix list applies, invalid is the expected return, and message is the one
// box text expected.
struct PhoneCase {
  const char16_t* number;
  bool mobile;
  bool invalid;
  const char16_t* message;  // nullptr: no message
};

TEST_F(ChecksTest, PhoneNumbersAndTheirPrefixes) {
  // The list the server returns for input "10" is used for house and business numbers and "11" for
  // mobile ones, as the outcomes below show.
  browse[u"10"] = u"031" + F + u"Kuala Lumpur" + R + u"032" + F + u"Selangor";
  browse[u"11"] = u"012" + F + u"Mobile";
  const BStr prefixMessage =
      u"Invalid phone number prefix\r\ne.g. : 003 for House and Business Phone, 012 for Mobile Phone";
  // Eight- and twelve-digit numbers fail on length before any prefix test. Ten digits starting 031
  // or 032 pass, while 033 fails on prefix. 031 also fails when mobile is set, since only 012 is
  // listed for mobiles.
  const PhoneCase cases[] = {
      {u"03123456", false, true, u"Invalid phone number!"},
      {u"031234567890", false, true, u"Invalid phone number!"},
      {u"0312345678", false, false, nullptr},
      {u"0322345678", false, false, nullptr},
      {u"0332345678", false, true, prefixMessage.c_str()},
      {u"0312345678", true, true, prefixMessage.c_str()},
      {u"0123456789", true, false, nullptr},
      {u" 031234567", false, true, prefixMessage.c_str()},  // blanks pass the numeric check, not the prefix
      {u"03123456AB", false, true, u"Phone number must be numerical. Please try again."},
      {u"         ", false, true, nullptr},  // nothing but blanks
  };
  for (const PhoneCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.number));
    // Clearing the transcript makes each case's box count start at zero.
    ui->ClearTranscript();
    EXPECT_EQ(com.CheckInvalidPhone(c.number, c.mobile), c.invalid);
    if (c.message) {
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Boxes()[0].text, c.message);
    } else {
      EXPECT_TRUE(Boxes().empty());
    }
  }
  // The numeric failure shows the check's own title.
  ui->ClearTranscript();
  // The numeric failure's caption differs from the "Invalid Data" caption the other checks use.
  com.CheckInvalidPhone(u"03123456AB", false);
  EXPECT_EQ(Boxes()[0].caption, u"Invalid Format");
}

TEST_F(ChecksTest, PostcodesWithTownAndState) {
  // The postcode-details reply carries town and state, which come back after "True" in the result.
  server.On(u"DazoRodazaded.Find.FindPostCodeDetails", {0, u"Kuala Lumpur" + F + u"WP"});
  BStr postcode = u"50000";
  EXPECT_EQ(com.DoPostCodeValidation(postcode), u"True" + P + u"Kuala Lumpur" + P + u"WP");
  EXPECT_TRUE(Boxes().empty());

  // An all-zero code and a four-digit code are both rejected with one box, and the result keeps
  // two empty fields after "False".
  for (const char16_t* bad : {u"00000", u"5000"}) {
    ui->ClearTranscript();
    BStr code = bad;
    EXPECT_EQ(com.DoPostCodeValidation(code), u"False" + P + P) << ToUtf8(bad);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, u"Invalid postcode");
    EXPECT_EQ(Boxes()[0].caption, u"Invalid Data");
  }
  ui->ClearTranscript();
  BStr letters = u"5A000";
  // Letters are rejected the same way, with the same caption.
  EXPECT_EQ(com.DoPostCodeValidation(letters), u"False" + P + P);
  EXPECT_EQ(Boxes()[0].caption, u"Invalid Data");
  BStr empty;
  // Empty input returns empty text, with no "True" or "False" part at all.
  EXPECT_EQ(com.DoPostCodeValidation(empty), u"");
}

TEST_F(ChecksTest, CityAndStateStayWhenTheServerHasNone) {
  BStr city = u"old city", state = u"old state";
  // No reply is scripted for this postcode, so both out arguments keep their previous text.
  com.GetCityAndState(u"99999", city, state);
  EXPECT_EQ(city, u"old city");
  EXPECT_EQ(state, u"old state");
  // Even with the proxy removed, the call must not throw.
  RemoveProxy();
  EXPECT_NO_THROW(com.GetCityAndState(u"99999", city, state));
}

TEST_F(ChecksTest, CoverNoteNumberStatusWithoutAMessageBox) {
  BStr msg = u"stale", title = u"stale";
  // An accepted number returns 0 and clears stale msg and title; empty input returns -1.
  EXPECT_EQ(com.CheckIsCoverNoteNum(u"A-123456", msg, title), 0);
  EXPECT_EQ(msg, u"");
  EXPECT_EQ(title, u"");
  EXPECT_EQ(com.CheckIsCoverNoteNum(u"", msg, title), -1);
  // The series check now answers error 1, so the number is refused with 1 and an "Invalid Format"
  // title. The text is handed back in the arguments and no box is shown.
  server.On(u"UlvoGIUWR.CoverNote.VerifyCNoteSeries", {1, u"Z"});
  EXPECT_EQ(com.CheckIsCoverNoteNum(u"Z-123456", msg, title), 1);
  EXPECT_EQ(title, u"Invalid Format");
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace pelmar::services::testing
