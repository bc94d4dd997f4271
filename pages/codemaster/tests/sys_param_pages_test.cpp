// The parameter-by-code page and the security-parameter page: search, load and the Update rule of
// the security parameters, the updates and their answers.
#include "pages/codemaster/pages/cdm_sys_param_new.h"
#include "pages/codemaster/pages/cdm_sys_param_sec.h"
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

// F separates the fields of a parameter row and R the rows of a list. P joins a code and a value
// into the input of an update.
const BStr F = u"\uFFFE";
const BStr R = u"\uFFFF";
const BStr P = u"\uFFFB";
const BStr kBrowse = BStr(kBrowseSystemParameter);
const BStr kReadByCode = u"DazoRodazaded.Maintenance.ReadSystemParameterByCode";
const BStr kUpdate = BStr(kUpdateSystemParameter);

// Builds one row as the browse and read-by-code methods answer it: code, description, value and
// stamp, stamped S0 unless a stamp is given.
BStr Parameter(const BStr& code, const BStr& description, const BStr& value, const BStr& stamp = u"S0") {
  return code + F + description + F + value + F + stamp;
}

// Fixture shared by both pages. Update has the id cmdSaveBttn on both, and a missing button counts
// as disabled.
class SysParamTest : public CodeMasterTest {
 protected:
  bool WithDialogPages() const override { return false; }
  bool UpdateEnabled() const {
    auto save = fe.CommandButton(u"cmdSaveBttn");
    return save && save->enabled;
  }
  std::vector<BStr> Captions() const {
    std::vector<BStr> captions;
    for (const auto& b : fe.CommandButtons()) captions.push_back(BStr(b.id) + u"=" + BStr(b.caption));
    return captions;
  }
};

class SysParamNewTest : public SysParamTest {
 protected:
  void SetUp() override {
    SysParamTest::SetUp();
    // These are read-by-code answers for the codes the rule test loads or types. Each value is "V"
    // followed by the code, e.g. V1111.
    for (const BStr code : {u"1111", u"1115", u"1121", u"1122"})
      server.Answer(kReadByCode, code, Parameter(code, u"PARAMETER " + code, u"V" + code));
  }
  void Open(bool access) {
    // Set before the page opens, so the load sees it.
    Values().SecurityParameterAccess = access;
    OpenPage(u"SystemParameterNew", u"CDMSysParamNew.htm");
    ClearSeen();
  }
  void Load(const BStr& code) {
    // A browse answering one row fills the fields without the dialog and then reads that code.
    server.Answer(kBrowse, code, Parameter(code, u"PARAMETER " + code, u"V" + code));
    Enter(u"txtCode", code);
    Click(u"lnkSearchBttn");
  }
};

TEST_F(SysParamNewTest, TheLoadReadsNothing) {
  Open(false);
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : System Parameter");
  EXPECT_EQ(Captions(), (std::vector<BStr>{u"cmdBackBttn=Back", u"cmdResetBttn=Reset", u"cmdSaveBttn=Update"}));
  EXPECT_EQ(El(u"lnkSearchBttn")->GetStyle().Get(u"cursor"), u"hand");
  // The load makes no call and leaves the fields empty.
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Value(u"txtValue"), u"");
}

TEST_F(SysParamNewTest, OneRowFillsWithoutTheDialogSeveralOpenIt) {
  Open(false);
  Load(u"1111");
  EXPECT_TRUE(fe.Dialogs().empty());
  // The browse comes first, then the read of the single row's code, whose answer fills
  // description, value and stamp.
  EXPECT_EQ(Calls(), (std::vector<BStr>{kBrowse + u"|1111", kReadByCode + u"|1111"}));
  EXPECT_EQ(Value(u"txtDesc"), u"PARAMETER 1111");
  EXPECT_EQ(Value(u"txtValue"), u"V1111");
  EXPECT_EQ(Value(u"txtTimestamp"), u"S0");

  // An empty code searches with an empty input; several rows go to the dialog.
  server.Answer(kBrowse, u"", Parameter(u"1111", u"A", u"1") + R + Parameter(u"1121", u"B", u"2"));
  struct Case {
    Variant answer;
    const char16_t* code;  // txtCode afterwards
    bool read;
  };
  // A True answer puts its code into txtCode and reads it, two calls. False or no answer leaves
  // the code empty after the browse alone.
  const Case cases[] = {{Variant(u"True;1121;B"), u"1121", true}, {Variant(u"False"), u"", false},
                        {Variant(), u"", false}};
  for (const Case& c : cases) {
    Enter(u"txtCode", u"");
    ClearSeen();
    fe.AnswerDialogWith(u"dlgSrch.htm", [&](const frontend::DialogCall& call) {
      EXPECT_EQ(call.argument.ToBStr(), u"SearchSysParamNew");
      return c.answer;
    });
    Click(u"lnkSearchBttn");
    EXPECT_EQ(Value(u"txtCode"), c.code);
    EXPECT_EQ(Calls().size(), c.read ? 2u : 1u);
    EXPECT_EQ(fe.Dialogs().size(), 1u);
  }
  // No parameter matches.
  server.Answer(kBrowse, u"9", u"", 1);
  Enter(u"txtCode", u"9");
  ClearSeen();
  Click(u"lnkSearchBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"No record found."});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Select"});
}

TEST_F(SysParamNewTest, TheSecurityParameterRule) {
  struct Case {
    bool access;
    const char16_t* loaded;
    const char16_t* typed;  // typed over the loaded code before Update
    bool enabledAfterLoad;
    bool sent;
  };
  // Without access, loading 1115 or 1122 leaves Update disabled. Typing 1112, 1113, 1115, 1120 or
  // 1122 over a loaded code is refused at the press, while 1111 and 1121 are sent. With access,
  // each case listed is sent.
  const Case cases[] = {
      {false, u"1111", u"1111", true, true},   {false, u"1111", u"1115", true, false},
      {false, u"1111", u"1121", true, true},   {false, u"1115", u"1115", false, false},
      {false, u"1121", u"1112", true, false},  {false, u"1121", u"1120", true, false},
      {false, u"1121", u"1113", true, false},  {false, u"1111", u"1122", true, false},
      {false, u"1122", u"1122", false, false}, {true, u"1111", u"1122", true, true},
      {true, u"1111", u"1115", true, true},
      {true, u"1115", u"1115", true, true},    {true, u"1121", u"1111", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.access ? u"access " : u"no access ") + c.loaded + u" then " + c.typed));
    Open(c.access);
    Load(c.loaded);
    EXPECT_EQ(UpdateEnabled(), c.enabledAfterLoad);
    Enter(u"txtCode", c.typed);
    Enter(u"txtValue", u"NEW");
    // Answered for the typed code, so a sent update finds its answer whichever code it carries.
    server.Answer(kUpdate, BStr(c.typed) + P + u"NEW", u"");
    ClearSeen();
    // ChooseCommand reports whether the button could be pressed, which must match whether Update
    // was enabled after the load.
    bool pressed = fe.ChooseCommand(u"cmdSaveBttn");
    fe.Settle();
    EXPECT_EQ(pressed, c.enabledAfterLoad);
    bool sent = !Calls().empty() && Calls()[0] == kUpdate + u"|" + c.typed + P + u"NEW";
    EXPECT_EQ(sent, c.sent);
    // A refused press sends nothing and disables Update.
    if (pressed && !c.sent) {
      EXPECT_TRUE(Calls().empty());
      EXPECT_FALSE(UpdateEnabled());
    }
  }
}

TEST_F(SysParamNewTest, UpdateAnswers) {
  Open(false);
  Load(u"1111");
  // An empty value is refused before any call, with "Data incomplete!".
  Enter(u"txtValue", u"");
  ClearSeen();
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data incomplete!"});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Save"});
  EXPECT_TRUE(Calls().empty());

  // A value of blanks only is sent as it stands; the parameter is read again.
  server.Answer(kUpdate, u"1111" + P + u"  ", u"");
  server.Answer(kReadByCode, u"1111", Parameter(u"1111", u"PARAMETER 1111", u"  ", u"S1"));
  Enter(u"txtValue", u"  ");
  ClearSeen();
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been saved successfully."});
  EXPECT_EQ(Calls(), (std::vector<BStr>{kUpdate + u"|1111" + P + u"  ", kReadByCode + u"|1111"}));
  EXPECT_EQ(Value(u"txtTimestamp"), u"S1");
  EXPECT_TRUE(UpdateEnabled());

  // Code 1 to the update is a stale write, which disables Update.
  server.Answer(kUpdate, u"1111" + P + u"X", u"", 1);
  Enter(u"txtValue", u"X");
  ClearSeen();
  Command(u"cmdSaveBttn");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"Record has been updated by another user since last read.", 0), 0u);
  EXPECT_FALSE(UpdateEnabled());

  // Reset empties the four fields and leaves Update as it is.
  Command(u"cmdResetBttn");
  for (auto id : {u"txtCode", u"txtDesc", u"txtValue", u"txtTimestamp"}) EXPECT_EQ(Value(id), u"") << ToUtf8(id);
  EXPECT_FALSE(UpdateEnabled());
}

TEST_F(SysParamNewTest, ACodeThatIsNoNumberFailsAfterTheParameterIsShown) {
  Open(false);
  // Both the browse and the read answer P1, so the fields fill before the code, which is no
  // number, fails with a type-mismatch box.
  server.Answer(kReadByCode, u"P1", Parameter(u"P1", u"ODD", u"9"));
  server.Answer(kBrowse, u"P1", Parameter(u"P1", u"ODD", u"9"));
  Enter(u"txtCode", u"P1");
  Click(u"lnkSearchBttn");
  EXPECT_EQ(Value(u"txtDesc"), u"ODD");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"13: Type mismatch", 0), 0u) << ToUtf8(BoxTexts()[0]);
  // Typed over a loaded parameter, it is not sent either.
  Load(u"1111");
  Enter(u"txtCode", u"P1");
  ClearSeen();
  // The save fails on the same conversion and sends nothing.
  Command(u"cmdSaveBttn");
  EXPECT_TRUE(Calls().empty());
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"13: Type mismatch", 0), 0u) << ToUtf8(BoxTexts()[0]);
}

class SysParamSecTest : public SysParamTest {
 protected:
  // Every security parameter but 1117, and one of another code.
  const BStr kList = Parameter(u"1001", u"OTHER", u"X") + R + Parameter(u"1112", u"MAX", u"20") + R +
                     Parameter(u"1113", u"REPEAT", u"3") + R + Parameter(u"1114", u"FAILED", u"5") + R +
                     Parameter(u"1115", u"MIN", u"6") + R + Parameter(u"1116", u"MAXLEN", u"12") + R +
                     Parameter(u"1118", u"ALPHA", u"2") + R + Parameter(u"1119", u"EXPIRY", u"30") + R +
                     Parameter(u"1120", u"INACTIVE", u"90");
  // Opens the security page with the browse answering kList, so each test starts from those
  // values.
  void SetUp() override {
    SysParamTest::SetUp();
    server.Answer(kBrowse, u"", kList);
    OpenPage(u"SystemParameterSecurity", u"CDMSysParamSec.htm");
    ClearSeen();
  }
  // Builds the call string Calls records: method, "|", code, P, value.
  BStr UpdateCall(const char16_t* code, const BStr& value) { return kUpdate + u"|" + code + P + value; }
};

TEST_F(SysParamSecTest, TheListWithout1117LeavesItsFieldEmptyAndRefused) {
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : System Parameter (Security)");
  EXPECT_EQ(Captions(), (std::vector<BStr>{u"cmdBackBttn=Back", u"cmdReloadBttn=Reload", u"cmdSaveBttn=Update"}));
  // 1112 is shown in a label, the others in text boxes. 1117 is missing, so its field stays empty
  // and the save refuses it.
  EXPECT_EQ(El(u"lblMaxPswd")->InnerText(), u"20");
  EXPECT_EQ(Value(u"txtMinPswdLen"), u"6");
  EXPECT_EQ(Value(u"txtUserIDInactivity"), u"90");
  EXPECT_EQ(Value(u"txtMinNumChar"), u"");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data incomplete!"});
  EXPECT_TRUE(Calls().empty());
  // Blanks only are refused too.
  Enter(u"txtMinNumChar", u"   ");
  ClearSeen();
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data incomplete!"});
  EXPECT_TRUE(Calls().empty());
}

TEST_F(SysParamSecTest, TheEightUpdatesGoInOrderAsTyped) {
  Enter(u"txtMinNumChar", u" 1 ");
  Enter(u"txtMinPswdLen", u"14");  // larger than the maximum: sent as it stands
  // The updates go in this fixed order. 1112 is not among them, since it is only shown in a label.
  // Each update carries its field's text untrimmed, e.g. " 1 ".
  const std::vector<BStr> expected{UpdateCall(u"1115", u"14"), UpdateCall(u"1116", u"12"), UpdateCall(u"1117", u" 1 "),
                                   UpdateCall(u"1118", u"2"),  UpdateCall(u"1113", u"3"),  UpdateCall(u"1114", u"5"),
                                   UpdateCall(u"1119", u"30"), UpdateCall(u"1120", u"90")};
  // Answers each update on its input, the text after "method|".
  for (const BStr& call : expected) server.Answer(kUpdate, call.substr(kUpdate.size() + 1), u"");
  ClearSeen();
  Command(u"cmdSaveBttn");
  std::vector<BStr> calls = Calls();
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(std::vector<BStr>(calls.begin(), calls.begin() + 8), expected);
  // After the eighth update the list is browsed again.
  EXPECT_EQ(calls[8], kBrowse + u"|");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been saved successfully."});
  // The list read again shows the stored values (1117 still missing from this list: kept).
  EXPECT_EQ(Value(u"txtMinPswdLen"), u"6");
  EXPECT_EQ(Value(u"txtMinNumChar"), u" 1 ");
}

TEST_F(SysParamSecTest, ARefusalStopsTheUpdates) {
  Enter(u"txtMinNumChar", u"1");
  struct Case {
    std::int32_t third;  // the answer to the third update
    std::vector<BStr> boxes;
    bool updateEnabled;
  };
  // The third update, 1117, fails with the given code. Code 1 shows the stale-write message and
  // disables Update; 5 and 99 show no box and leave Update enabled. In each case no update follows
  // the third.
  const Case cases[] = {
      {1, {u"Record has been updated by another user since last read.\nPlease reload to continue."}, false},
      {5, {}, true},
      {99, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.third);
    server.Answer(kUpdate, u"1115" + P + u"6", u"");
    server.Answer(kUpdate, u"1116" + P + u"12", u"");
    server.Answer(kUpdate, u"1117" + P + u"1", u"", c.third);
    server.Answer(kUpdate, u"1118" + P + u"2", u"");
    ClearSeen();
    Command(u"cmdSaveBttn");
    EXPECT_EQ(Calls(), (std::vector<BStr>{UpdateCall(u"1115", u"6"), UpdateCall(u"1116", u"12"),
                                          UpdateCall(u"1117", u"1")}));
    ASSERT_EQ(BoxTexts().size(), c.boxes.size());
    if (!c.boxes.empty()) {
      // Only the first 56 characters are compared, the message's first line.
      EXPECT_EQ(BoxTexts()[0].substr(0, 56), c.boxes[0].substr(0, 56));
    }
    EXPECT_EQ(UpdateEnabled(), c.updateEnabled);
    // Reload reads the list without asking and enables Update.
    ClearSeen();
    // Reload reads the list without a question and enables Update again.
    Command(u"cmdReloadBttn");
    EXPECT_EQ(Calls(), std::vector<BStr>{kBrowse + u"|"});
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(UpdateEnabled());
  }
}

TEST_F(SysParamSecTest, EmptyRowsInTheListHoldNoParameter) {
  struct Case {
    const char16_t* name;
    BStr list;
  };
  // An empty row at the end, in the middle or first is skipped and raises no box.
  const Case cases[] = {
      {u"at the end", Parameter(u"1115", u"MIN", u"7") + R},
      {u"in the middle", Parameter(u"1115", u"MIN", u"7") + R + R + Parameter(u"1112", u"MAX", u"21")},
      {u"first", R + Parameter(u"1115", u"MIN", u"7")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    server.Answer(kBrowse, u"", c.list);
    ClearSeen();
    Command(u"cmdReloadBttn");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Value(u"txtMinPswdLen"), u"7");
    // These lists lack 1120, so txtUserIDInactivity keeps 90 from the set-up list.
    EXPECT_EQ(Value(u"txtUserIDInactivity"), u"90");
    EXPECT_TRUE(UpdateEnabled());
  }
  // Only the middle case holds 1112, and the later case without it leaves the label at 21.
  EXPECT_EQ(El(u"lblMaxPswd")->InnerText(), u"21");
}

TEST_F(SysParamSecTest, NoParametersEnableUpdate) {
  // Code 1 to the browse shows "No record found." under Select, enables Update and keeps the
  // fields from the set-up list.
  server.Answer(kBrowse, u"", u"", 1);
  Command(u"cmdReloadBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"No record found."});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Select"});
  EXPECT_TRUE(UpdateEnabled());
  EXPECT_EQ(Value(u"txtMinPswdLen"), u"6");
  // Back returns to the menu with this table's name in the page parameter.
  Command(u"cmdBackBttn");
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
  EXPECT_EQ(Values().CodeMasterPageParameter, u"CodeMaster;SystemParameterSecurity");
}

}  // namespace
}  // namespace pelmar::codemaster::test
