// The login back end: checks that a user id and a password were typed, has the login component
// verify them, and shows the message of its error number.
#include "client/login/user_login.h"
#include "client/message/message.h"
#include "client/text/delimited.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::services {

namespace {

// The title of every message box in this file, both catalogue and literal.
constexpr std::u16string_view kLoginTitle = u"Pelmar Login";

void LiteralMessage(std::u16string_view text, std::uint32_t icon) {
  ui::MessageBox(ui::GetActiveWindow(), text, kLoginTitle, ui::MB_OK | icon);
}

}  // namespace

BStr clsGlbDlgs::VerifyUser(BStr& strUserID, BStr& strPassword, BStr& strShowMsg) {
  // Messages are hidden only when strShowMsg is "false" in any letter case; empty, "0" or any
  // other text keeps them on.
  bool showMessages = !(!strShowMsg.empty() && EqualsNoCase(strShowMsg, u"false"));

  auto message = std::dynamic_pointer_cast<client::IMessage>(CreateObject(client::CLSID_Message));
  // Error 13 when the created object lacks the message interface; the login object below is
  // checked the same way.
  if (!message) RaiseError(13);
  // Shows a catalogue message by id under the login title with at most one option text; the button
  // pressed is ignored.
  auto catalogue = [&](std::int32_t id, BStrView option1 = u"") {
    std::int32_t button = 0;
    message->MessageBox(id, kLoginTitle, option1, u"", u"", u"", u"", button);
  };

  // Checked before any login call: it answers "101" and shows its message even when messages are
  // switched off.
  if (strUserID.empty() || strPassword.empty()) {
    catalogue(2010004);  // shown whatever the switch says
    return u"101";
  }

  std::int32_t error = 0;
  bool connected = false;
  BStr answer;
  {
    auto login = std::dynamic_pointer_cast<client::IUserLogin>(CreateObject(client::CLSID_UserLogin));
    if (!login) RaiseError(13);
    // The user id is lowercased before verification and the password is passed unchanged; the
    // block drops the local login reference right after the call.
    error = login->VerifyUser(vb::LCase(strUserID), strPassword, connected, answer);
  }

  if (showMessages) {
    switch (error) {
      case 0: break;
      case 1:
      case 2: LiteralMessage(u"Invalid login!", 0); break;
      case 3: catalogue(1210020); break;
      case 4: catalogue(1210033); break;
      case 5: catalogue(2310005); break;
      case 6: catalogue(2310006); break;
      case 7: catalogue(2310004); break;
      case 8: catalogue(1010012); break;
      case 9: catalogue(1210046, u"write"); break;
      case 10: catalogue(2310010); break;
      case 11:
        LiteralMessage(u"The current user status is not active. Operation aborted.", ui::MB_ICONEXCLAMATION);
        break;
      case 12:
        LiteralMessage(u"Your ID has been blocked due to wrong password. Please call Tolvek System Admin.",
                       ui::MB_ICONEXCLAMATION);
        break;
      case 13: {
        // Error 13 builds its text from the parameter with code 1120.
        BStr days = ReadParameterByCode(u"1120");
        LiteralMessage(u"Your ID has been blocked due to " + days +
                           u" days of Inactivity. Please call Tolvek System Admin.",
                       ui::MB_ICONEXCLAMATION);
        break;
      }
      default: catalogue(1319999); break;
    }
  }

  const BStr sep(client::ParamSeparator);
  // For example, error 0, answer "A" and a connection give "0", sep, "A", sep, "1". The error
  // number comes back whether or not a message was shown.
  return ToText(error) + sep + answer + sep + (connected ? u"1" : u"0");
}

}  // namespace pelmar::services
