// CNFloat: the agent's float record read, checked and saved under its stamp.
#include "pages/cncontrol/pages/cn_float.h"
#include "pages/cncontrol/tests/cncontrol_testkit.h"

namespace pelmar::cncontrol::test {
namespace {

// ReadFloat answers A0001 with twelve fields, with stamp 15 first. It answers A0002 with an empty
// reply and error 1.
class FloatPageTest : public CNControlTest {
 protected:
  void SetUp() override {
    CNControlTest::SetUp();
    // After the stamp come the name, branch and type, which the page shows upper-cased, then the
    // figures.
    server.Answer(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0001",
                  Fields({u"15", u"Tan Motor Agency", u"kl", u"a", u"100", u"12", u"50", u"3", u"1000", u"500", u"40",
                          u"20"}));
    server.Answer(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0002", u"", 1);
    Open(u"CNFloat.htm");
  }
  CNFloat& Float() { return Page<CNFloat>(); }
  void Read(BStrView agent) {
    Enter(u"txtAgtCode", agent);
    Click(u"imgGo");
  }
  // What the save of A0001's figures as read sends, with a stamp.
  static BStr SaveOfA0001(BStrView agent, BStrView stamp) {
    // The agent code, kPS, then the stamp and the six editable figures as read. The stock figures
    // 12 and 3 are not sent.
    return BStr(agent) + kPS + Fields({BStr(stamp), u"100", u"50", u"1000", u"500", u"40", u"20"});
  }
  // The toolbar's Save, enabled as the page would after a read (tests that save without one).
  void EnabledSave() { fe.MainWindow()->ExecScript(u"EnableCmdButton('cmdSave', true)"); }
  // The field is emptied, focused, pasted into and left, so its leave check runs on the pasted
  // text.
  void PasteInto(BStrView id, BStrView text) {
    El(id)->SetValue(u"");
    dom::user::Focus(El(id));
    dom::user::Paste(El(id), text);
    Leave();
  }
};

TEST_F(FloatPageTest, ReadFillsTheTwelveFields) {
  EXPECT_EQ(fe.Title(), u"Cover Note Float Control");
  EXPECT_FALSE(Enabled(u"cmdSave"));
  // The blank-padded lower-case code is trimmed and upper-cased, then verified and read, once
  // each.
  Read(u" a0001 ");
  EXPECT_EQ(Value(u"txtAgtCode"), u"A0001");
  EXPECT_EQ(CallsOf(u"DazoRodazaded.Agent.Verify"), std::vector<BStr>{u"A0001"});
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.ReadFloat"), std::vector<BStr>{u"A0001"});
  EXPECT_EQ(Float().RecordTimeStamp(), u"15");
  const std::vector<std::pair<const char16_t*, const char16_t*>> shown = {
      {u"lblAgtName", u"TAN MOTOR AGENCY"}, {u"lblBrCode", u"KL"},         {u"lblAgtType", u"A"},
      {u"txtMtrCNFloat", u"100"},           {u"lblMtrCNStock", u"12"},     {u"txtOthCNFloat", u"50"},
      {u"lblOthCNStock", u"3"},             {u"txtCompMtrCNFloat", u"1000"}, {u"txtCompOthCNFloat", u"500"},
      {u"txtCompMtrCNStock", u"40"},        {u"txtCompOthCNStock", u"20"}};
  // Ids starting with "l" are labels, read by text; all others are inputs, read by value.
  for (const auto& [id, text] : shown) EXPECT_EQ(id[0] == u'l' ? Text(id) : Value(id), text) << ToUtf8(id);
  EXPECT_TRUE(Enabled(u"cmdSave"));
  // An agent without a record.
  Read(u"A0002");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record Not Found."});
  EXPECT_FALSE(Enabled(u"cmdSave"));
}

TEST_F(FloatPageTest, SaveSendsSevenFieldsAndFollowsTheAnswer) {
  Read(u"A0001");
  struct Case {
    std::int32_t error;
    const char16_t* box;
    bool saveAfter;
    const char16_t* stampAfter;
  };
  // Error 2 keeps stamp 15, while error 0 takes stamp 16 from the reply. Error 7 raises no box and
  // keeps Save. Error 1 is stale and disables Save. Each case sends the stamp left by the one
  // before, so order matters.
  const Case cases[] = {
      {2, u"An error occurred while trying to save record.", true, u"15"},
      {0, u"Record updated.", true, u"16"},
      {7, nullptr, true, u"16"},
      {1, u"Record was updated by another user since last read. Please reload record to continue.", false, u"16"},
  };
  for (const auto& c : cases) {
    BStr stamp = Float().RecordTimeStamp();
    server.Answer(u"UlvoGIUWR.CoverNote.WriteFloat", SaveOfA0001(u"A0001", stamp), Fields({u"16", u""}), c.error);
    ui->ClearTranscript();
    server.calls.clear();
    EnabledSave();
    Command(u"cmdSave");
    ASSERT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.WriteFloat").size(), 1u) << c.error;
    // The agent's code, then exactly seven fields: the stock labels never go.
    auto parts = SplitText(CallsOf(u"UlvoGIUWR.CoverNote.WriteFloat")[0], kPS);
    EXPECT_EQ(SplitText(parts.at(1), kFS).size(), 7u);
    if (c.box) {
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{c.box}) << c.error;
      EXPECT_EQ(ui->Transcript()[0].caption, u"Save status");
    } else {
      EXPECT_TRUE(BoxTexts().empty()) << c.error;
    }
    EXPECT_EQ(Enabled(u"cmdSave"), c.saveAfter) << c.error;
    EXPECT_EQ(Float().RecordTimeStamp(), c.stampAfter) << c.error;
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  }
}

TEST_F(FloatPageTest, SaveAfterKeyingAnotherAgentWithoutGoSendsTheOldStamp) {
  Read(u"A0001");
  Enter(u"txtAgtCode", u"a0002");  // accepted, not read
  // The write carries the new code A0002 with the stamp 15 read for A0001, and the stale answer
  // disables Save.
  server.Answer(u"UlvoGIUWR.CoverNote.WriteFloat", SaveOfA0001(u"A0002", u"15"), u"", 1);
  Command(u"cmdSave");
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.WriteFloat"), std::vector<BStr>{SaveOfA0001(u"A0002", u"15")});
  EXPECT_EQ(BoxTexts().back(),
            u"Record was updated by another user since last read. Please reload record to continue.");
  EXPECT_FALSE(Enabled(u"cmdSave"));
}

TEST_F(FloatPageTest, RefusalsOfBadInput) {
  struct Case {
    const char* what;
    std::function<void()> act;
    const char16_t* box;
    const char16_t* field;
    const char16_t* value;
  };
  // A negative or non-numeric figure is reset to 0, a padded fraction is trimmed and kept, and an
  // emptied figure stays empty. An unknown code is refused with differently worded boxes on
  // leaving and on Enter. A blank code on Enter is kept.
  const std::vector<Case> cases = {
      {"negative figure", [&] { PasteInto(u"txtMtrCNFloat", u"-5"); }, u"Data must not be less than 0!", u"txtMtrCNFloat",
       u"0"},
      {"letters", [&] { PasteInto(u"txtCompOthCNStock", u"abc"); }, u"Data must be numeric!", u"txtCompOthCNStock", u"0"},
      {"a fraction passes", [&] { PasteInto(u"txtOthCNFloat", u" 12.5 "); }, nullptr, u"txtOthCNFloat", u"12.5"},
      {"an emptied figure stays empty", [&] { PasteInto(u"txtCompMtrCNFloat", u""); }, nullptr, u"txtCompMtrCNFloat", u""},
      {"refused on leaving", [&] { Enter(u"txtAgtCode", u"x9999"); }, u"Invalid agent code!", u"txtAgtCode", u""},
      {"refused on Enter", [&] { TypeAndEnter(u"txtAgtCode", u"X9999"); }, u"Invalid Agent Code!", u"txtAgtCode", u""},
      {"Enter without a code", [&] { TypeAndEnter(u"txtAgtCode", u" "); }, u"Please enter Agent Code!", u"txtAgtCode",
       u" "},
  };
  for (const auto& c : cases) {
    ui->ClearTranscript();
    c.act();
    fe.Settle();
    if (c.box) {
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{c.box}) << c.what;
    } else {
      EXPECT_TRUE(BoxTexts().empty()) << c.what;
    }
    EXPECT_EQ(Value(c.field), c.value) << c.what;
  }
  // After all these refusals the agent code is not accepted.
  EXPECT_FALSE(Float().CodeAccepted());
  // Incomplete: nothing is sent.
  ui->ClearTranscript();
  EnabledSave();
  // With the fields incomplete, the save raises a box and sends nothing.
  Command(u"cmdSave");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data field not complete!"});
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.WriteFloat").empty());
}

TEST_F(FloatPageTest, EnterVerifiesOnceAndReadsOnlyAnAcceptedCode) {
  // Enter alone leaves the code-accepted flag as it was: nothing is read yet.
  TypeAndEnter(u"txtAgtCode", u"A0001");
  EXPECT_EQ(CallsOf(u"DazoRodazaded.Agent.Verify"), std::vector<BStr>{u"A0001"});
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.ReadFloat").empty());
  // Once the code was accepted on leaving the field, Enter reads.
  Enter(u"txtAgtCode", u"A0001");
  server.calls.clear();
  TypeAndEnter(u"txtAgtCode", u"A0001");
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.ReadFloat"), std::vector<BStr>{u"A0001"});
  // Reset empties the page and the stamp.
  ui->Answer(ui::IDOK);
  Command(u"cmdReset");
  EXPECT_EQ(Value(u"txtAgtCode"), u"");
  EXPECT_EQ(Text(u"lblAgtName"), u"");
  EXPECT_EQ(Float().RecordTimeStamp(), u"");
  EXPECT_FALSE(Enabled(u"cmdSave"));
}

}  // namespace
}  // namespace pelmar::cncontrol::test
