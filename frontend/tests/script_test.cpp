// The front end's script texts: literals, escapes, element members and the table command scripts.
#include <gtest/gtest.h>

#include "frontend/script.h"

namespace pelmar::frontend {
namespace {

// Fixture with one script runtime and window; its document holds the command span and the
// extended-cover select inside table row ExtendedCover2, and every test runs its scripts against
// that window.
class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest() : runtime(dom::Runtime::Create()), window(runtime->CreateWindow()) {
    window->LoadDocument(u"<span id=esExecuteCommand></span><table><tr id=ExtendedCover2><td>"
                         u"<select id=cboExtendedCoverType></select></td></tr></table>");
  }
  // Runs code against the window with a lambda as RunScript's call handler; each call the handler
  // receives is appended to calls as text and answered with an empty Variant.
  Variant Run(std::u16string_view code) {
    return RunScript(code, *window, [this](const std::u16string& name, const std::vector<Variant>& args) {
      std::u16string call = name + u"(";
      // Arguments pass through ScriptText and are joined by '|' with nothing before the first:
      // f('a', 1) gives f(a|1), and a call without arguments gives f().
      for (std::size_t i = 0; i < args.size(); ++i) call += (i ? u"|" : u"") + ScriptText(args[i]);
      calls.push_back(call + u")");
      return Variant();
    });
  }
  // Returns the ComError number the script raised, or 0 when it ran through; exceptions of any
  // other type are not caught here.
  int ErrorOf(std::u16string_view code) {
    try {
      Run(code);
    } catch (const ComError& e) {
      return e.Error();
    }
    return 0;
  }

  dom::RuntimePtr runtime;
  dom::WindowPtr window;
  std::vector<std::u16string> calls;
};

TEST_F(ScriptTest, CallTextsGiveTheirArguments) {
  struct Case {
    const char16_t* code;
    const char16_t* call;
  } cases[] = {
      {u"InsertTabButton('COVVeh','Vehicle','COVVeh.htm')", u"InsertTabButton(COVVeh|Vehicle|COVVeh.htm)"},
      {u"InsertCmdButton('cmdSave','Save','')", u"InsertCmdButton(cmdSave|Save|)"},
      {u"EnableCmdButton('cmdSave', true)", u"EnableCmdButton(cmdSave|true)"},
      {u"ShowTabButton('COVVeh', false)", u"ShowTabButton(COVVeh|false)"},
      {u"SetCookie('Cover Note', 'CN 1')", u"SetCookie(Cover Note|CN 1)"},
      {u"LogOff()", u"LogOff()"},
      {u"ShowTitle('O\\'Brien \\\\ \\u00e9\\x41\\n')", u"ShowTitle(O'Brien \\ \u00e9A\n)"},
      {u"ShowTitle(\"double 'quoted'\");", u"ShowTitle(double 'quoted')"},
      {u"ShowTitle('a' + 'b' + 1)", u"ShowTitle(ab1)"},
  };
  for (const auto& c : cases) {
    // Cleared for each case so that the size check counts only this code's calls.
    calls.clear();
    Run(c.code);
    ASSERT_EQ(calls.size(), 1u) << ToUtf8(c.code);
    EXPECT_EQ(calls[0], c.call) << ToUtf8(c.code);
  }
}

TEST_F(ScriptTest, BadTextsRaiseScriptErrors) {
  // An unescaped apostrophe in an argument breaks the call, as it did in the browser.
  for (auto code : {u"ShowTitle('O'Brien')", u"ShowTitle('open", u"ShowTitle('a' 'b')", u"unknownElement.click()",
                    u"esExecuteCommand.noSuchMember()", u"event.srcElement.id"}) {
    // A text that ran without error yields 0 and fails. event.srcElement is among these because no
    // event is being handled.
    EXPECT_EQ(ErrorOf(code), dom::kScriptError) << ToUtf8(code);
  }
}

TEST_F(ScriptTest, TableCommandScriptWritesTheCommandAndClicks) {
  auto doc = window->GetDocument();
  auto eec = doc->GetElementById(u"esExecuteCommand");
  std::u16string received;
  eec->AttachEvent(u"onclick", [&] { received = eec->InnerText(); });
  auto select = doc->GetElementById(u"cboExtendedCoverType");
  // Builds a table command text: command name, {#+#}, the id of the element that raised the event,
  // {#,#}, the row number, then a click on esExecuteCommand. event.srcElement is readable only
  // because Run happens inside the select's onchange handler.
  std::u16string script = std::u16string(u"esExecuteCommand") + u".innerText='" + u"cmdRefreshExtCover" + u"{#+#}" +
                          u"' + event.srcElement.id + '" + u"{#,#}" + u"2" + u"';" + u"esExecuteCommand" +
                          u".click();";
  select->AttachEvent(u"onchange", [&] { Run(script); });
  select->FireEvent(u"change");
  EXPECT_EQ(received, u"cmdRefreshExtCover{#+#}cboExtendedCoverType{#,#}2");
}

TEST_F(ScriptTest, DialogWindowClosesAndSetsItsResult) {
  // The return value is one text with U+FFFD between its parts, and closing the window afterwards
  // must keep it.
  Run(u"window.returnValue='OK\uFFFDremarks';self.close();");
  EXPECT_EQ(window->ReturnValue().ToBStr(), u"OK\uFFFDremarks");
  EXPECT_TRUE(window->Closed());
}

}  // namespace
}  // namespace pelmar::frontend
