/*
 * Tests VerifyUser over the scripted login component. The member sends the user id in lower case
 * and the password as typed. It answers the login's error number, its text, and 1 or 0 for
 * connected, joined with P. Each nonzero error number shows its own box under the login caption;
 * empty credentials are refused with "101" before anything is called. The third argument can
 * silence the error messages, and error 13 takes its day count from a system parameter read.
 */
#include "services/global_dialogs/tests/glb_fixture.h"

namespace pelmar::services::testing {
namespace {

using LoginBackendTest = GlbDlgsTest;

struct LoginCase {
  std::int32_t error;
  const char16_t* text;  // the message's text begins so; nullptr: no message
  std::uint32_t style;   // checked for the literal messages (0xFFFF: not checked)
};

TEST_F(LoginBackendTest, EveryErrorNumberShowsItsMessage) {
  // Style sentinel for the rows whose box style is not checked.
  constexpr std::uint32_t kAny = 0xFFFF;
  const LoginCase cases[] = {
      {0, nullptr, 0},
      {1, u"Invalid login!", ui::MB_OK},
      {2, u"Invalid login!", ui::MB_OK},
      {3, u"The current agent status is not active. Operation aborted.", kAny},
      {4, u"Password expired! Please change your password!", kAny},
      {5, u"User are not allow to go for offline mode. Please advise you application administrator.", kAny},
      {6, u"Only one offline user is allow to register per machine", kAny},
      {7, u"User already have an registered offline machine.", kAny},
      {8, u"You are not connected to the Internet, online operation aborted.", kAny},
      {9, u"Failed to write registry.", kAny},
      {10, u"Only agent is allowed to register as offline user!", kAny},
      {11, u"The current user status is not active. Operation aborted.", ui::MB_OK | ui::MB_ICONEXCLAMATION},
      {12, u"Your ID has been blocked due to wrong password. Please call Tolvek System Admin.",
       ui::MB_OK | ui::MB_ICONEXCLAMATION},
      {13, u"Your ID has been blocked due to 90 days of Inactivity. Please call Tolvek System Admin.",
       ui::MB_OK | ui::MB_ICONEXCLAMATION},
      {14, u"An unknown error has occurred.", kAny},
      {99, u"An unknown error has occurred.", kAny},
      {-1, u"An unknown error has occurred.", kAny},
  };
  // Error 13's text takes its day count from the third field of this reply, as the expected "90
  // days" shows.
  server.On(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", {0, u"1120" + F + u"Inactive days" + F + u"90"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    ui->ClearTranscript();
    login.error = c.error;
    login.answer = u"ans";
    // The login reports connected only on error 0, so the reply's last field is "1" only then. For
    // example, error 4 gives "4", P, "ans", P, "0".
    login.connected = c.error == 0;
    // An empty show argument leaves the messages on.
    BStr user = u"Agent01", password = u"Secret", show = u"";
    BStr result = dlg->VerifyUser(user, password, show);
    EXPECT_EQ(result, ToText(c.error) + P + u"ans" + P + (c.error == 0 ? u"1" : u"0"));
    auto boxes = Boxes();
    if (c.text == nullptr) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    // Compared by prefix, since the box text may go on past the checked words.
    EXPECT_EQ(boxes[0].text.substr(0, BStr(c.text).size()), c.text) << ToUtf8(boxes[0].text);
    EXPECT_EQ(boxes[0].caption, u"Pelmar Login");
    if (c.style != kAny) {
      EXPECT_EQ(boxes[0].style, c.style);
    }
  }
  // The user id goes in lower case, the password as typed.
  EXPECT_EQ(login.seen.back(), (std::pair<BStr, BStr>{u"agent01", u"Secret"}));
}

TEST_F(LoginBackendTest, EmptyUserOrPasswordIsRefusedBeforeAnyCall) {
  // Either part empty answers "101" with one box, even though show is "FALSE", which silences the
  // error-number messages in the next test.
  for (auto [user, password] : {std::pair<BStr, BStr>{u"", u"pw"}, {u"u1", u""}}) {
    ui->ClearTranscript();
    BStr show = u"FALSE";
    EXPECT_EQ(dlg->VerifyUser(user, password, show), u"101");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, u"Please enter User ID and/or Password!");
    EXPECT_EQ(Boxes()[0].caption, u"Pelmar Login");
  }
  // Neither the login component nor the server was reached.
  EXPECT_TRUE(login.seen.empty());
  EXPECT_TRUE(server.calls.empty());
}

TEST_F(LoginBackendTest, MessageSwitch) {
  login.error = 12;
  // Only "false", in any letter case, silences the error message; empty text, "true" and other
  // words leave it shown.
  for (auto [show, shown] : {std::pair<BStr, bool>{u"false", false}, {u"FaLsE", false}, {u"", true},
                             {u"true", true}, {u"no", true}}) {
    ui->ClearTranscript();
    BStr user = u"u", password = u"p";
    dlg->VerifyUser(user, password, show);
    EXPECT_EQ(Boxes().size(), shown ? 1u : 0u) << ToUtf8(show);
  }
}

TEST_F(LoginBackendTest, InactivityDaysUnreadableLeaveAGapOrFailTheCall) {
  login.error = 13;
  // A failed parameter read (error 3) leaves the day count empty, hence the double space in the
  // text.
  server.On(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", {3, u""});
  BStr user = u"u", password = u"p", show;
  dlg->VerifyUser(user, password, show);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            u"Your ID has been blocked due to  days of Inactivity. Please call Tolvek System Admin.");
  // A reply of fewer than three fields reaches the script as an error.
  server.On(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", {0, u"1120"});
  EXPECT_THROW(dlg->VerifyUser(user, password, show), ComError);
}

TEST_F(LoginBackendTest, LoginComponentThatCannotBeCreatedFailsTheCall) {
  // With the login class gone, its creation fails and VerifyUser raises ComError instead of
  // showing a box.
  ClassRegistry::Instance().Unregister(client::CLSID_UserLogin);
  BStr user = u"u", password = u"p", show;
  EXPECT_THROW(dlg->VerifyUser(user, password, show), ComError);
}

}  // namespace
}  // namespace pelmar::services::testing
