// clsFirstPage against a scripted server and an in-memory registry.
#include "services/navbar_panel/first_page.h"

#include <gtest/gtest.h>

#include "peers/offlinepassword/offline_password.h"
#include "services/common_functions/tests/service_fixture.h"

namespace pelmar::services::testing {
namespace {

// The same key that clsFirstPage reads and writes.
constexpr std::u16string_view kUi = u"Software\\Torvane\\Ulvo\\Pelmar\\UI";

class FirstPageTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Registering the peer lets CreateObject in ChangeOfflinePasswordEx find the component.
    ClassRegistry::Instance().Register(peers::OfflinePassword::Class());
    registered.push_back(peers::CLSID_OfflinePassword);
    peers::ResetOfflinePasswords();
  }
};

}  // namespace

TEST_F(FirstPageTest, StartUpInfoSendsUserAndAgentAndReturnsTheReplyAsItCame) {
  // Status 97 is ignored; the output comes back as it is.
  server.On(u"UlvoGIUWR.CoverNote.ReadStartUpInfo", {97, u"partial"});
  clsFirstPage first;
  Variant user;  // Empty gives an empty text
  BStr agent = u"A001";
  EXPECT_EQ(first.ReadStartUpInfo(user, agent), u"partial");
  ASSERT_EQ(server.calls.size(), 1u);
  // The Empty user and the Null user both send only the separator and the agent code.
  EXPECT_EQ(server.calls[0].input, P + u"A001");
  Variant nullUser = Variant::Null();
  first.ReadStartUpInfo(nullUser, agent);
  EXPECT_EQ(server.calls[1].input, P + u"A001");
}

TEST_F(FirstPageTest, IssueModesAreWrittenInOrderAndExtraItemsIgnored) {
  clsFirstPage first;
  BStr none;
  first.SetCNIssueRegKey(none);
  EXPECT_FALSE(DWord(kUi, u"Cover Note Issue Manual"));

  // Six items: the first five are written in order and the sixth is dropped.
  BStr six = u"1" + I + u"0" + I + u"0" + I + u"1" + I + u"0" + I + u"1";
  first.SetCNIssueRegKey(six);
  EXPECT_EQ(DWord(kUi, u"Cover Note Issue Manual"), 1u);
  EXPECT_EQ(DWord(kUi, u"Cover Note Issue Auto"), 0u);
  EXPECT_EQ(DWord(kUi, u"Cover Note Issue Computerised"), 0u);
  EXPECT_EQ(DWord(kUi, u"Cover Note Issue DigiSign"), 1u);
  EXPECT_EQ(DWord(kUi, u"Cover Note Issue ECNote"), 0u);
}

TEST_F(FirstPageTest, ShortIssueModeListWritesWhatIsThereThenFails) {
  clsFirstPage first;
  // Two items write Manual and Auto. Error 9 then stops the call, so Computerised stays unwritten.
  BStr two = u"1" + I + u"1";
  try {
    first.SetCNIssueRegKey(two);
    FAIL() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 9);
  }
  EXPECT_EQ(DWord(kUi, u"Cover Note Issue Auto"), 1u);
  EXPECT_FALSE(DWord(kUi, u"Cover Note Issue Computerised"));

  // A non-numeric first item fails the conversion with error 13 before any value is written.
  BStr word = u"x" + I + u"1" + I + u"1" + I + u"1" + I + u"1";
  try {
    first.SetCNIssueRegKey(word);
    FAIL() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
}

TEST_F(FirstPageTest, FullOnlineAndThePasswordChangeOnlyWhenOffline) {
  clsFirstPage first;
  EXPECT_EQ(first.GetFullOnline(), u"0");  // no UI key at all
  SetString(kUi, u"Https Url", u"x");
  EXPECT_EQ(first.GetFullOnline(), u"-1");  // key without the value
  BStr u = u"agent01", o = u"old", n = u"new";
  // Full Online reads -1 here, so no component is created, the Ex form returns Empty and the text
  // form returns empty text.
  EXPECT_TRUE(first.ChangeOfflinePasswordEx(u, o, n).IsEmpty());
  EXPECT_EQ(first.ChangeOfflinePassword(u, o, n), u"");
  EXPECT_TRUE(peers::OfflinePasswordCalls().empty());

  // Once Full Online is 0, the change reaches the component, which answers 0.
  SetDWord(kUi, u"Full Online", 0);
  EXPECT_EQ(first.ChangeOfflinePasswordEx(u, o, n), Variant(std::int32_t{0}));
  ASSERT_EQ(peers::OfflinePasswordCalls().size(), 1u);
  EXPECT_EQ(peers::OfflinePasswordCalls()[0].oldPassword, u"old");
  EXPECT_EQ(peers::OfflinePasswordCalls()[0].newPassword, u"new");
  // The old password no longer matches: the component's answer reaches the script as text.
  EXPECT_EQ(first.ChangeOfflinePassword(u, o, n), u"1");
}

// Month and year are the inputs; the remaining fields are the expected Param03, Param04 and the
// month start in Param10.
struct RenewalCase {
  const char16_t* month;
  const char16_t* year;
  const char16_t* first;
  const char16_t* last;
  const char16_t* monthStart;
};

TEST_F(FirstPageTest, RenewalListAddressPerMonth) {
  SetString(kUi, u"Https Url", u"https://reports.example/");
  // The agent record has eight fields, and field 6 supplies the first part of Param10.
  server.On(u"DazoRodazaded.Maintenance.ReadAgent",
            {0, u"A001" + F + u"1" + F + u"2" + F + u"3" + F + u"4" + F + u"5" + F + u"KL" + F + u"7"});
  // The cases cover a leap February, a common February, a 31-day month and a 30-day month.
  const RenewalCase cases[] = {
      {u"2", u"2024", u"01-Feb-2024", u"29-Feb-2024", u"2024-02-01"},
      {u"2", u"2023", u"01-Feb-2023", u"28-Feb-2023", u"2023-02-01"},
      {u"12", u"2024", u"01-Dec-2024", u"31-Dec-2024", u"2024-12-01"},
      {u"4", u"2025", u"01-Apr-2025", u"30-Apr-2025", u"2025-04-01"},
  };
  clsFirstPage first;
  for (const RenewalCase& c : cases) {
    BStr user = u"ab", agent = u"A001", month = c.month, year = c.year;
    BStr url = first.GetRenewalListPath(user, agent, month, year);
    // The encoded parts are fixed expected texts. Param05 and Param06 never appear.
    BStr expected = BStr(u"https://reports.example/ReportListing.asp?Param01=7&Param02=") +
                    u"13030314" + u"&Param03=" + c.first + u"&Param04=" + c.last +
                    u"&Param07=" + u"2616" + u"&Param08=&Param09=&Param10=" + u"C4B4" + u"|" +
                    c.monthStart + u"|";
    EXPECT_EQ(url, expected) << ToUtf8(c.month) << "/" << ToUtf8(c.year);
  }
}

TEST_F(FirstPageTest, RenewalListFailsForABadMonthOrAShortAgentRecord) {
  SetString(kUi, u"Https Url", u"u/");
  server.On(u"DazoRodazaded.Maintenance.ReadAgent", {0, u"A001" + F + u"x"});
  clsFirstPage first;
  // Month 13 fails before the agent read. Month 3 then reaches the two-field agent record, which
  // raises error 9.
  BStr user = u"u", agent = u"A001", month = u"13", year = u"2024";
  EXPECT_THROW(first.GetRenewalListPath(user, agent, month, year), ComError);
  month = u"3";
  try {
    first.GetRenewalListPath(user, agent, month, year);
    FAIL() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 9);
  }
}

TEST_F(FirstPageTest, LateBoundByNameWithDispatchIds) {
  ClassRegistry::Instance().Register(clsFirstPage::Class());
  registered.push_back(CLSID_clsFirstPage);
  ObjectPtr object = CreateObject(u"PelmarUINavBar.clsFirstPage");
  const MemberTable* table = object->Members();
  // The first member gets the base id, and the sixth gets base + 5.
  EXPECT_EQ(table->DispIdOf(u"ReadStartUpInfo"), 0x60030000);
  EXPECT_EQ(table->DispIdOf(u"GetRenewalListPath"), 0x60030005);
  // With no UI key, the late-bound call by name also returns "0".
  EXPECT_EQ(Invoke(object, u"GetFullOnline").ToBStr(), u"0");
}

}  // namespace pelmar::services::testing
