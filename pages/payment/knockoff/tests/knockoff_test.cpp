// The payment knock-off on its page files against the insurer-server stand-in over loopback: the
// road from the cover note's receipt through the payment dialog to the saved knock-off, the tab's
// states, the manual entry of a user with the right, the stale values a save must not send, every
// message, and the amount checks.
#include <gtest/gtest.h>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/uiutility/formatting.h"
#include "frontend/dialogs.h"
#include "frontend/frontend.h"
#include "pages/payment/knockoff/knockoff.h"
#include "pages/payment/knockoff/knockoff_pages.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/codemaster/user_read_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/payment/knockoff_handlers.h"
#include "platform/dom/user_input.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::payment::knockoff {
namespace {
using registry::Root;

// Each test talks to a listener on loopback whose handlers answer the user read, front-end and
// dialog calls, and the knock-off read and write.
class KnockOffTest : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    pelmar::test::InstallFreshMachine();
    client::testing::WriteSecuritySettings();
    StartListener();
    Reg().SetBinary(Root::LocalMachine, client::kPelmarKey, client::kServerPublicKeyValue, server->Config().serverPublic);
    Reg().SetString(Root::LocalMachine, client::kUiKey, u"Use Local Table", u"0");
    auto& classes = ClassRegistry::Instance();
    classes.Register(client::ClientProxy::Class());
    classes.Register(client::MessageClass());
    classes.Register(toolkit::RegistryComponentClass());
    classes.Register(services::clsGlbDlgs::Class());
    classes.Register(uiutility::Formatting::Class());
    for (const ClassInfo& info : KnockOffClassInfos()) classes.Register(info);

    auto dialogs = peers::InstallGlbDlgsHandlers(*server);
    auto frontEnd = peers::InstallFrontEndHandlers(*server, peers::FixtureFrontEndData(), dialogs->Parameters());
    peers::InstallReadUserHandler(*server, frontEnd);
    peers::InstallUIUtilityHandlers(*server);
    // state records each write that reached the server and holds the set of cover notes whose read
    // is made to fail.
    state = peers::InstallKnockOffHandlers(*server);
    Session(u"agent01");
    // Box parents its messages on the active window, so a window is made active before any page
    // shows one.
    ui->SetActiveWindow(1);
    // The module's state outlives a FrontEnd, so it is reset here and in TearDown to keep one
    // test's entry and rights out of the next.
    ResetModule();
  }
  void TearDown() override {
    // The front end goes first, while the classes its pages use are still registered.
    fe.reset();
    ResetModule();
    auto& classes = ClassRegistry::Instance();
    for (const ClassInfo& info : KnockOffClassInfos()) classes.Unregister(info.clsid);
    classes.Unregister(uiutility::CLSID_Formatting);
    classes.Unregister(services::CLSID_clsGlbDlgs);
    classes.Unregister(client::CLSID_ClientProxy);
    classes.Unregister(client::CLSID_Message);
    classes.Unregister(toolkit::RegistryComponentClass().clsid);
    ProxyFixture::TearDown();
  }

  // The user logged in, whose id the session holds.
  void Session(const std::u16string& user) {
    LogIn(user, u"secret");
    // The login and the registry's current-user value name the same user.
    Reg().SetString(Root::LocalMachine, client::kUserIdKey, u"_CurrentUserID", user);
  }
  // The screen as the user opens it.
  void OpenScreen() {
    // A new FrontEnd reloads the pages, so the current user's right is read again; the module's
    // state is not reset.
    fe = std::make_unique<frontend::FrontEnd>();
    fe->AddPageFamily(u"payment");
    fe->AddDialogPages();
    fe->Show(u"KOMain.htm");
    fe->Settle();
    // Boxes shown while loading are dropped so each test sees only those its own steps raise.
    ui->ClearTranscript();
  }
  dom::ElementPtr El(BStrView id) {
    auto element = fe->TabDocument()->GetElementById(id);
    EXPECT_TRUE(element) << ToUtf8(id);
    return element;
  }
  BStr Value(BStrView id) { return El(id)->Value(); }
  BStr Text(BStrView id) { return El(id)->InnerText(); }
  bool Shown(BStrView id) { return El(id)->GetStyle().Display() != u"none"; }
  void Click(BStrView id) {
    dom::user::Click(El(id));
    fe->Settle();
  }
  void Type(BStrView id, BStrView text) { dom::user::Enter(El(id), text); }
  // Ticks or clears the manual-entry box and leaves it.
  void Manual(bool on) {
    // Clicks only when the box differs, then blurs, which runs chkValidation_onblur.
    if (El(u"chkValidation")->Checked() != on) dom::user::Click(El(u"chkValidation"));
    dom::user::Blur(fe->TabDocument());
  }
  // Puts a text into a field as a paste does (no entry aid filters it) and leaves the field.
  void PasteAndLeave(BStrView id, BStrView text) {
    // The field is emptied so the paste becomes its whole value; the blur afterwards runs the
    // amount or balance check.
    El(id)->SetValue(u"");
    dom::user::Focus(El(id));
    dom::user::Paste(El(id), text);
    dom::user::Blur(fe->TabDocument());
  }
  bool SaveEnabled() {
    const frontend::CmdButton* save = fe->CommandButton(u"cmdSave");
    return save && save->enabled;
  }
  void Save() {
    fe->ChooseCommand(u"cmdSave");
    fe->Settle();
  }
  // Empties the transcript, so consecutive calls never see the same box twice.
  std::vector<BStr> Boxes() {
    std::vector<BStr> texts;
    for (const auto& box : ui->Transcript()) texts.push_back(box.text);
    ui->ClearTranscript();
    return texts;
  }
  // Reads the cover note, chooses the pay type and the payment in the dialog.
  void ReadAndChoose(BStrView number, BStrView payType, const std::u16string& payment) {
    Type(u"txtCNote", number);
    Click(u"lnkCNGo");
    dom::user::Choose(El(u"cboKOType"), payType);
    // The answer is queued before the click because the page opens the dialog modally inside the
    // click handler.
    fe->AnswerDialogWith(u"dlgEnq.htm", frontend::SearchAndChooseScript(u"1", u"", payment));
    Click(u"lnkKOGo");
  }
  std::vector<peers::KnockOffWrite> Writes() { return state->Writes(); }

  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  std::shared_ptr<peers::KnockOffState> state;
  std::unique_ptr<frontend::FrontEnd> fe;
};

TEST_F(KnockOffTest, AReceiptReadAPaymentChosenAndTheKnockOffSavedLocksThePage) {
  OpenScreen();
  EXPECT_EQ(fe->Title(), u"Payment Knock-Off");
  ASSERT_EQ(fe->CommandButtons().size(), 2u);
  EXPECT_EQ(fe->CommandButtons()[0].caption, u"Save");
  EXPECT_EQ(fe->CommandButtons()[1].caption, u"Reset");
  EXPECT_EQ(fe->CurrentTabPage(), u"KOCover.htm");
  EXPECT_FALSE(SaveEnabled());
  EXPECT_FALSE(Shown(u"chkValidation")) << "agent01 has no manual-entry right";
  EXPECT_EQ(El(u"cboKOReason")->Options().size(), 4u);  // the empty first option and three reasons

  Type(u"txtCNote", u"A-000216");
  Click(u"lnkCNGo");
  EXPECT_EQ(Text(u"lblCNAgentCode"), u"A0001");
  EXPECT_EQ(Text(u"lblCNReceiptNo"), u"R-0216");
  EXPECT_EQ(Text(u"lblCNSubmitAmt"), u"1,234.50");
  EXPECT_EQ(Text(u"lblCNStatus"), u"NEW");
  EXPECT_EQ(Text(u"lblCNRcptAmt"), u"");
  EXPECT_FALSE(El(u"cboKOType")->Disabled());
  EXPECT_FALSE(El(u"lnkKOGo")->Disabled());

  dom::user::Choose(El(u"cboKOType"), u"RCP");
  fe->AnswerDialogWith(u"dlgEnq.htm", frontend::SearchAndChooseScript(u"1", u"", u"RCP0001"));
  Click(u"lnkKOGo");
  ASSERT_FALSE(fe->Dialogs().empty());
  // U+FFFD between Payment Enquiry, the user, an empty part, the pay type and the agent code from
  // the receipt label.
  EXPECT_EQ(fe->Dialogs().back().argument.ToBStr(), u"Payment Enquiry\uFFFDagent01\uFFFD\uFFFDRCP\uFFFDA0001");
  EXPECT_EQ(Value(u"txtKORcptNo"), u"RCP0001");
  EXPECT_EQ(Value(u"txtKOAmount"), u"1,234.50");
  EXPECT_EQ(Value(u"txtKOBal"), u"1,234.50");
  EXPECT_EQ(Value(u"txtKOAgentCode"), u"A0001");
  EXPECT_TRUE(El(u"txtKOAmount")->Disabled());
  EXPECT_TRUE(SaveEnabled());
  // The date is compared as the page formatted it, keeping the test independent of the date
  // format.
  const BStr date = Value(u"txtKODate");
  EXPECT_FALSE(date.empty());

  dom::user::Choose(El(u"cboKOReason"), u"02");
  Save();
  EXPECT_EQ(Boxes(), std::vector<BStr>{u"Data saved successfully."});
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_EQ(Writes()[0].coverNote, u"A-000216");
  EXPECT_EQ(Writes()[0].agentCode, u"A0001");
  // The amount as a plain number; without the right the remark and the flag go empty.
  const std::vector<std::u16string> expected = {u"RCP0001", u"1234.5", u"RCP", date, u"agent01", u"K4-0001", u"02",
                                                u"K5-0001", u"",  u"",       u"1234.5", u"A0001", u"RCP"};
  // Fields 5 and 7 carry the chosen payment's items that have no field on the tab; the
  // manual-entry test expects them empty.
  EXPECT_EQ(Writes()[0].fields, expected);

  // Locked until Reset.
  for (BStrView id : {u"txtCNote", u"cboKOReason", u"cboKOType", u"lnkCNGo", u"lnkKOGo", u"txtKORcptNo", u"txtKOBal"})
    EXPECT_TRUE(El(id)->Disabled()) << ToUtf8(id);
  EXPECT_FALSE(SaveEnabled());
  // Reset on the loaded tab resets it rather than reloading it: the number and its link open again
  // and the rest returns to the start state.
  fe->ChooseCommand(u"cmdReset");
  EXPECT_EQ(Value(u"txtCNote"), u"");
  EXPECT_FALSE(El(u"txtCNote")->Disabled());
  EXPECT_FALSE(El(u"lnkCNGo")->Disabled());
  EXPECT_TRUE(El(u"cboKOType")->Disabled());
  EXPECT_EQ(Text(u"lblCNAgentCode"), u"");
  EXPECT_EQ(Value(u"txtKORcptNo"), u"");
  EXPECT_FALSE(SaveEnabled());
}

TEST_F(KnockOffTest, ManualEntrySendsTheFlagOnlyForAUserWithTheRight) {
  // clerk01 (the administrator's role) may type a payment in.
  Session(u"clerk01");
  OpenScreen();
  ASSERT_TRUE(Shown(u"chkValidation"));
  EXPECT_FALSE(Shown(u"txtKORem"));
  ReadAndChoose(u"A-000216", u"RCP", u"RCP0001");
  // Switched on after a chosen payment: what is typed carries none of its keys.
  Manual(true);
  EXPECT_TRUE(Shown(u"txtKORem"));
  EXPECT_FALSE(El(u"txtKOAmount")->Disabled());
  Type(u"txtKORcptNo", u"JNL0002");
  Type(u"txtKOAmount", u"500");
  Type(u"txtKOType", u"JNL");
  Type(u"txtKORem", u"PAID AT COUNTER");
  EXPECT_TRUE(SaveEnabled());
  Save();
  ASSERT_EQ(Writes().size(), 1u) << ToUtf8(Boxes().empty() ? u"" : Boxes().back());
  const auto written = Writes();
  const auto& f = written[0].fields;
  EXPECT_EQ(f[0], u"JNL0002");
  EXPECT_EQ(f[1], u"500");
  EXPECT_EQ(f[4], u"clerk01");
  // Fields 5 and 7 stay empty because the payment chosen before the box was ticked leaves none of
  // its items in the typed entry; field 8 is the remark and 9 the flag.
  EXPECT_EQ(f[5], u"");
  EXPECT_EQ(f[7], u"");
  EXPECT_EQ(f[8], u"PAID AT COUNTER");
  EXPECT_EQ(f[9], u"1");
  Boxes();

  // The same component, now agent01 without the right: the flag left by clerk01 does not go out.
  Session(u"agent01");
  fe->ChooseCommand(u"cmdReset");
  // The tab reloads and agent01's right is read afresh, while the module keeps what clerk01 left.
  OpenScreen();
  ASSERT_FALSE(Shown(u"chkValidation"));
  ReadAndChoose(u"A-000216", u"RCP", u"RCP0001");
  dom::user::Choose(El(u"cboKOReason"), u"01");
  Save();
  ASSERT_EQ(Writes().size(), 2u);
  EXPECT_EQ(Writes()[1].fields[8], u"");
  EXPECT_EQ(Writes()[1].fields[9], u"");

  // clerk01 again with the box not ticked: "0".
  Session(u"clerk01");
  OpenScreen();
  ReadAndChoose(u"A-000216", u"RCP", u"RCP0001");
  dom::user::Choose(El(u"cboKOReason"), u"01");
  Save();
  ASSERT_EQ(Writes().size(), 3u);
  EXPECT_EQ(Writes()[2].fields[9], u"0");
}

// Walks the enabled states for a user with the right: start, after the read, after a choice, after
// an empty choice, during manual entry and after it.
TEST_F(KnockOffTest, TheTabsStatesAndSave) {
  Session(u"clerk01");
  OpenScreen();
  // Start: only the number and its link.
  EXPECT_FALSE(El(u"txtCNote")->Disabled());
  for (BStrView id : {u"cboKOType", u"cboKOReason", u"lnkKOGo", u"txtKOAmount"}) EXPECT_TRUE(El(id)->Disabled()) << ToUtf8(id);
  EXPECT_FALSE(SaveEnabled());
  // Read: the pay type and the payment link.
  Type(u"txtCNote", u"A-000215");
  Click(u"lnkCNGo");
  EXPECT_FALSE(El(u"cboKOType")->Disabled());
  EXPECT_TRUE(El(u"cboKOReason")->Disabled());
  EXPECT_FALSE(SaveEnabled());
  // Chosen: the reason; the payment fields stay closed.
  dom::user::Choose(El(u"cboKOType"), u"RCP");
  fe->AnswerDialogWith(u"dlgEnq.htm", frontend::SearchAndChooseScript(u"1", u"", u"RCP0001"));
  Click(u"lnkKOGo");
  EXPECT_FALSE(El(u"cboKOReason")->Disabled());
  EXPECT_TRUE(El(u"txtKOAmount")->Disabled());
  EXPECT_TRUE(SaveEnabled());
  // Nothing chosen in the dialog: the payment goes, Save too.
  fe->AnswerDialog(u"dlgEnq.htm", Variant());
  Click(u"lnkKOGo");
  EXPECT_EQ(Value(u"txtKORcptNo"), u"");
  EXPECT_TRUE(El(u"cboKOReason")->Disabled());
  EXPECT_FALSE(SaveEnabled());
  // Manual: every payment field, the remark and the reason open; the mouse leaving the box does
  // not undo what was typed.
  Manual(true);
  Type(u"txtKOAmount", u"10");
  El(u"chkValidation")->FireEvent(u"onmouseout");  // the mouse passing over the box
  EXPECT_EQ(Value(u"txtKOAmount"), u"10");
  EXPECT_TRUE(SaveEnabled());
  // Off again: everything typed goes.
  Manual(false);
  EXPECT_EQ(Value(u"txtKOAmount"), u"");
  EXPECT_TRUE(El(u"txtKOAmount")->Disabled());
  EXPECT_FALSE(Shown(u"txtKORem"));
  EXPECT_FALSE(SaveEnabled());
  // Reset before the tab has loaded (the frame's page name) only brings the tab to the front,
  // which loads it.
  CurrentModule().CurrentPageName = u"KOMain";
  fe->ChooseCommand(u"cmdReset");
  EXPECT_EQ(fe->FocusedTab(), u"KOCover");
  EXPECT_EQ(CurrentModule().CurrentPageName, u"KOCover");
  EXPECT_FALSE(SaveEnabled());
}

// Each case opens a fresh screen, acts, then checks the boxes raised, that no write reached the
// server and that the number box stays usable.
TEST_F(KnockOffTest, EveryRefusalLeavesNothingWrittenAndThePageUsable) {
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<BStr> boxes;
  };
  const std::vector<Case> cases = {
      {"no number", [&] { Click(u"lnkCNGo"); }, {u"No record found."}},
      {"unknown note", [&] { Type(u"txtCNote", u"A-000999"); Click(u"lnkCNGo"); }, {u"No record found."}},
      {"server failure",
       [&] {
         // Reads of this number fail only while it is in the set, so the set is cleared inside the
         // case to leave later cases untouched.
         state->failing.insert(u"A-000215");
         Type(u"txtCNote", u"A-000215");
         Click(u"lnkCNGo");
         state->failing.clear();
       },
       {u"An unknown error has occurred.\nPlease consult your system administrator immediately."}},
      {"no pay type", [&] { Type(u"txtCNote", u"A-000215"); Click(u"lnkCNGo"); Boxes(); Click(u"lnkKOGo"); },
       {u"Please select Pay Type"}},
      {"no reason",
       [&] {
         ReadAndChoose(u"A-000216", u"RCP", u"RCP0001");
         Boxes();
         Save();
       },
       {u"Data incomplete!"}},
      {"number retyped after the read",
       [&] {
         ReadAndChoose(u"A-000216", u"RCP", u"RCP0001");
         dom::user::Choose(El(u"cboKOReason"), u"01");
         // Retyping leaves ReceiptShownFor on A-000216, so IsEntryComplete refuses the save.
         Type(u"txtCNote", u"A-000215");
         Boxes();
         Save();
       },
       {u"Data incomplete!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenScreen();
    c.act();
    const std::vector<BStr> boxes = Boxes();
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_TRUE(Writes().empty());
    EXPECT_FALSE(El(u"txtCNote")->Disabled());
  }
}

// With manual entry the payment agent code is whatever is typed into txtKOAgentCode.
TEST_F(KnockOffTest, AgentsThatDifferAndTheServersRefusals) {
  Session(u"clerk01");
  // A payment typed with another agent's code: refused before any server call, Save off.
  OpenScreen();
  Type(u"txtCNote", u"A-000300");
  Click(u"lnkCNGo");
  dom::user::Choose(El(u"cboKOType"), u"RCP");
  Manual(true);
  for (auto [id, text] : {std::pair{u"txtKORcptNo", u"RCP0003"}, {u"txtKOAgentCode", u"A0001"}, {u"txtKOType", u"RCP"},
                          {u"txtKODate", u"01/12/2026"}, {u"txtKOAmount", u"880"}, {u"txtKORem", u"AT COUNTER"}})
    Type(id, text);
  // Drains boxes from the read and typing so only Save's are checked.
  Boxes();
  Save();
  EXPECT_EQ(Boxes(), std::vector<BStr>{u"Cover Note Agent Code and Payment Agent Code are different. Not allow to continue."});
  EXPECT_FALSE(SaveEnabled());
  EXPECT_TRUE(Writes().empty());

  // The server's 1 and 2 lock the page as 0 does.
  struct Case {
    const char16_t* receipt;
    const char16_t* agent;
    BStr box;
  };
  // A0002 passes the page's agent check for this note; RCP9999 then draws the server's 1 and
  // RCP0001 its 2.
  for (const Case& c : {Case{u"RCP9999", u"A0002", u"Knock-Off Journal/Receipt does not exist in system."},
                        Case{u"RCP0001", u"A0002", u"Cover Note Agent Code and Payment Agent Code are different. Not "
                                                   u"allow to continue."}}) {
    SCOPED_TRACE(ToUtf8(c.receipt));
    OpenScreen();
    Type(u"txtCNote", u"A-000300");
    Click(u"lnkCNGo");
    dom::user::Choose(El(u"cboKOType"), u"RCP");
    Manual(true);
    for (auto [id, text] : {std::pair{u"txtKORcptNo", c.receipt}, {u"txtKOAgentCode", c.agent}, {u"txtKOType", u"RCP"},
                            {u"txtKODate", u"01/12/2026"}, {u"txtKOAmount", u"880"}, {u"txtKORem", u"AT COUNTER"}})
      Type(id, text);
    Boxes();
    Save();
    EXPECT_EQ(Boxes(), std::vector<BStr>{c.box});
    // The disabled number shows the tab was locked, which the page's own agent refusal does not
    // do.
    EXPECT_TRUE(El(u"txtCNote")->Disabled());
    EXPECT_FALSE(SaveEnabled());
  }
  EXPECT_TRUE(Writes().empty());
}

// Manual entry opens amount and balance; a balance is pasted only when the amount was kept.
TEST_F(KnockOffTest, AmountsAndBalances) {
  Session(u"clerk01");
  OpenScreen();
  Type(u"txtCNote", u"A-000215");
  Click(u"lnkCNGo");
  Manual(true);
  struct Case {
    const char16_t* amount;
    const char16_t* balance;
    bool amountKept, balanceKept;
  };
  // With amount 100, balance 100.01 exceeds the amount and 0 is not above zero; amounts 0, -5, abc
  // and empty are each refused.
  const Case cases[] = {
      {u"100", u"100", true, true},  // a balance equal to the amount
      {u"100", u"40.5", true, true},  {u"100", u"100.01", true, false}, {u"100", u"0", true, false},
      {u"0", u"", false, false},      {u"-5", u"", false, false},      {u"abc", u"", false, false},
      {u"", u"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.amount) + " / " + ToUtf8(c.balance));
    PasteAndLeave(u"txtKOAmount", c.amount);
    EXPECT_EQ(Value(u"txtKOAmount"), c.amountKept ? BStr(c.amount) : BStr());
    if (!c.amountKept) {
      EXPECT_EQ(Boxes(), std::vector<BStr>{u"Invalid data."});
      continue;
    }
    PasteAndLeave(u"txtKOBal", c.balance);
    EXPECT_EQ(Value(u"txtKOBal"), c.balanceKept ? BStr(c.balance) : BStr());
    // A refused balance raises exactly one box.
    EXPECT_EQ(Boxes().size(), c.balanceKept ? 0u : 1u);
  }
}

// Runs the module's helpers without a page or server.
TEST(KnockOffModuleTest, TheListFillerAndTheWriteInput) {
  auto doc = dom::Document::Parse(u"<select id=s><option value=x>x</option></select>");
  auto list = doc->GetElementById(u"s");
  // No entries: false, and the select keeps its one option.
  EXPECT_FALSE(modKnockOff::FillSelect(list, {}, 0, 1, true, false));
  EXPECT_EQ(list->Options().size(), 1u);
  // An empty option leads and the earlier x is gone, leaving three; an option's text joins code
  // and name with " - ".
  ASSERT_TRUE(modKnockOff::FillSelect(list, {u"01\uFFFEFULL", u"02\uFFFEPART"}, 0, 1, true, true));
  ASSERT_EQ(list->Options().size(), 3u);
  EXPECT_EQ(list->Options()[0]->Value(), u"");
  EXPECT_EQ(list->Options()[2]->Text(), u"02 - PART");
  // A single-part entry read with -1 as the third argument still ends as an option valued A.
  ASSERT_TRUE(modKnockOff::FillSelect(list, {u"A"}, -1, 1, false, false));
  EXPECT_EQ(list->Options().back()->Value(), u"A");

  // Thousands separators and trailing zeros go, so 1,234.50 becomes 1234.5; empty stays empty.
  EXPECT_EQ(modKnockOff::PlainNumber(u"1,234.50"), u"1234.5");
  EXPECT_EQ(modKnockOff::PlainNumber(u""), u"");
  KnockOffEntry e;
  e.CoverNoteNumber = u"A-1";
  e.CoverNoteAgentCode = u"A0001";
  e.ReceiptNumber = u"R";
  e.PayType = u"RCP";
  // Cover note and agent code are joined by U+FFFB, followed by thirteen U+FFFE-separated fields,
  // here with only the first (receipt) and last (pay type) filled.
  EXPECT_EQ(modKnockOff::WriteInput(e),
            u"A-1\uFFFBA0001\uFFFBR\uFFFE\uFFFE\uFFFE\uFFFE\uFFFE\uFFFE\uFFFE\uFFFE\uFFFE\uFFFE\uFFFE\uFFFERCP");
}

}  // namespace
}  // namespace pelmar::payment::knockoff
