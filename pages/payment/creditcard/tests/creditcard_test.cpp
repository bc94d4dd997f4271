// The agent credit-card maintenance on its page files against the insurer-server stand-in over
// loopback: the screen's start, the completeness check of Save and Update, the three writes'
// inputs and every write result with the screen's states, the reads by number and by code, the
// agent's card list with and without the dialog, and the option lists read once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/uiutility/formatting.h"
#include "frontend/dialogs.h"
#include "frontend/frontend.h"
#include "pages/payment/creditcard/creditcard.h"
#include "pages/payment/creditcard/creditcard_pages.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/payment/creditcard_handlers.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::payment::creditcard {
namespace {
using registry::Root;

// Builds an expected write input by joining the fields with U+FFFE, so a whole WriteCreditCard
// request can be compared in one string.
std::u16string Fields(std::vector<std::u16string> fields) { return JoinText(fields, u"\uFFFE"); }

// Each test runs the real page files against the server fixture, with a headless UI that records
// every message box and answers confirmations from a script.
class CreditCardTest : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    // The fixture's own setup runs first, so the machine, security settings, listener and registry
    // values below are written on top of it.
    ProxyFixture::SetUp();
    pelmar::test::InstallFreshMachine();
    client::testing::WriteSecuritySettings();
    StartListener();
    Reg().SetBinary(Root::LocalMachine, client::kPelmarKey, client::kServerPublicKeyValue, server->Config().serverPublic);
    Reg().SetString(Root::LocalMachine, client::kUiKey, u"Use Local Table", u"0");
    // Every class the pages create by class id is registered before a screen is shown, and
    // TearDown unregisters the same set.
    auto& classes = ClassRegistry::Instance();
    classes.Register(client::ClientProxy::Class());
    classes.Register(client::MessageClass());
    classes.Register(toolkit::RegistryComponentClass());
    classes.Register(services::clsGlbDlgs::Class());
    classes.Register(uiutility::Formatting::Class());
    for (const ClassInfo& info : CreditCardClassInfos()) classes.Register(info);

    auto dialogs = peers::InstallGlbDlgsHandlers(*server);
    peers::InstallFrontEndHandlers(*server, peers::FixtureFrontEndData(), dialogs->Parameters());
    // The store returned here backs the card reads and writes, so tests can look cards up with
    // Find and make the next write fail with FailNextWrite.
    store = peers::InstallCreditCardHandlers(*server);
    // The default session is user agent01 with agent code A0001; these two values come back in the
    // write input of the first test.
    Session(u"agent01", u"A0001");
    ui->SetActiveWindow(1);
    // ResetModule drops the module's cached type and bank rows (see the last test), so each test
    // starts with the lists unread.
    ResetModule();
  }
  void TearDown() override {
    // The screen is destroyed before the module is reset and the page classes unregistered, so no
    // page outlives its classes.
    fe.reset();
    ResetModule();
    auto& classes = ClassRegistry::Instance();
    for (const ClassInfo& info : CreditCardClassInfos()) classes.Unregister(info.clsid);
    classes.Unregister(uiutility::CLSID_Formatting);
    classes.Unregister(services::CLSID_clsGlbDlgs);
    classes.Unregister(client::CLSID_ClientProxy);
    classes.Unregister(client::CLSID_Message);
    classes.Unregister(toolkit::RegistryComponentClass().clsid);
    ProxyFixture::TearDown();
  }

  // Logs in, then writes the user id and agent code into the registry values under kUserIdKey; a
  // test that switches agent calls this before OpenScreen.
  void Session(const std::u16string& user, const std::u16string& agent) {
    LogIn(user, u"secret");
    Reg().SetString(Root::LocalMachine, client::kUserIdKey, u"_CurrentUserID", user);
    Reg().SetString(Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentCode", agent);
  }
  // The screen as the user opens it; without the dialog pages a dialog is only its script.
  void OpenScreen(bool dialogPages = true) {
    // A fresh FrontEnd each time drops any pages and dialog answers left by an earlier open in the
    // same test.
    fe = std::make_unique<frontend::FrontEnd>();
    fe->AddPageFamily(u"payment");
    if (dialogPages) fe->AddDialogPages();
    fe->Show(u"CCMaintMain.htm");
    fe->Settle();
    // The transcript is cleared after the screen settles, so Boxes sees only the messages that
    // follow the user's actions.
    ui->ClearTranscript();
  }
  dom::ElementPtr El(BStrView id) {
    // The tab document is the CCMaintDet page; a missing id is recorded as a failure that names
    // the id.
    auto element = fe->TabDocument()->GetElementById(id);
    EXPECT_TRUE(element) << ToUtf8(id);
    return element;
  }
  std::shared_ptr<CCMaintDet> Detail() {
    // Reaches the CCMaintDet object hosted in the tab's window, so a test can call ReadByCode
    // directly.
    return std::dynamic_pointer_cast<CCMaintDet>(fe->TabDocument()->ParentWindow()->HostedPage());
  }
  BStr Value(BStrView id) { return El(id)->Value(); }
  void Click(BStrView id) {
    dom::user::Click(El(id));
    fe->Settle();
  }
  void Type(BStrView id, BStrView text) {
    // The box is emptied first so the typed text replaces any value already in it.
    El(id)->SetValue(u"");
    dom::user::Enter(El(id), text);
  }
  // The entry fields as a user fills them in (a list without a choice as a script empties it: the
  // lists have no empty option).
  void Fill(BStrView number, BStrView type, BStrView name, BStrView bank) {
    Type(u"txtCCNo", number);
    Pick(u"cboCCType", type);
    Type(u"txtNameonCard", name);
    Pick(u"cboCCIssuingBank", bank);
    // Blur leaves the last field, which runs the name field's onblur; the first test checks its
    // trimming and capitals there.
    dom::user::Blur(fe->TabDocument());
  }
  void Pick(BStrView list, BStrView value) {
    if (value.empty()) El(list)->SetValue(u"");
    else dom::user::Choose(El(list), value);
  }
  // Save, Update and Delete enabled, in this order.
  std::vector<bool> Writes() {
    // A command button that is not found counts as disabled.
    std::vector<bool> on;
    for (BStrView id : {u"cmdSave", u"cmdUpdate", u"cmdDelete"}) {
      const frontend::CmdButton* button = fe->CommandButton(id);
      on.push_back(button && button->enabled);
    }
    return on;
  }
  bool Command(BStrView id, BStrView answers = u"") {
    // Answers are scripted before the command so the confirmation box is answered; with none
    // given, a command that stops at its check needs no answer.
    if (!answers.empty()) ui->AnswerScript(answers);
    // ChooseCommand reports whether the command ran; a disabled command returns false, as after
    // the reads test.
    const bool chosen = fe->ChooseCommand(id);
    fe->Settle();
    return chosen;
  }
  std::vector<BStr> Boxes() {
    // Returns the message texts in the order shown and clears the transcript, so consecutive calls
    // never report a box twice.
    std::vector<BStr> texts;
    for (const auto& box : ui->Transcript()) texts.push_back(box.text);
    ui->ClearTranscript();
    return texts;
  }
  std::vector<std::u16string> Sent(std::u16string_view appId) {
    std::vector<std::u16string> inputs;
    // Collects inputs of every request sent to appId since the server last cleared its requests,
    // in sending order.
    for (const auto& request : server->Requests())
      if (request.appId == appId) inputs.push_back(request.input);
    return inputs;
  }
  // The file the page writes the card list into for the search dialog; the tests check its
  // permissions, contents and removal.
  std::filesystem::path SelectionFile() {
    return files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Temp\\mySelect.txt");
  }
  bool EntryDisabled() {
    // True only when all six entry controls are disabled, the state a failed write leaves behind.
    for (BStrView id : {u"cboCCType", u"txtNameonCard", u"txtCCNo", u"cboCCIssuingBank", u"lnkGoBtn", u"lnkSelectBtn"})
      if (!El(id)->Disabled()) return false;
    return true;
  }

  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  // Installs the headless UI as the active user interface for as long as the fixture lives.
  ui::ScopedUserInterface scopedUi{ui};
  std::shared_ptr<peers::CreditCardStore> store;
  std::unique_ptr<frontend::FrontEnd> fe;
};

// Enabled states of Save, Update and Delete: a new card allows only Save, a readable own card
// Update and Delete, and a finished write or refused read none.
const std::vector<bool> kNewCard = {true, false, false}, kOwnCard = {false, true, true}, kNone = {false, false, false};

TEST_F(CreditCardTest, ANewCardSavedShowsTheWrittenRecordUntilReset) {
  OpenScreen();
  EXPECT_EQ(fe->Title(), u"Credit Card Maintenance");
  std::vector<std::u16string> captions;
  for (const auto& button : fe->CommandButtons()) captions.push_back(button.caption);
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"Reset", u"Save", u"Update", u"Delete"}));
  EXPECT_EQ(fe->CurrentTabPage(), u"CCMaintDet.htm");
  EXPECT_EQ(Writes(), kNewCard);
  EXPECT_EQ(Value(u"txtCode"), u"NEW");
  EXPECT_TRUE(El(u"txtCode")->ReadOnly());
  EXPECT_EQ(Value(u"txtDelInd"), u"No");
  EXPECT_FALSE(Value(u"txtTimeStamp").empty());
  EXPECT_TRUE(El(u"txtCCNo")->HasBehavior(u"Behaviors/EntryNumber.htc"));
  // The active rows of the two tables, value the code and text the description.
  ASSERT_EQ(El(u"cboCCType")->Options().size(), 2u);
  EXPECT_EQ(El(u"cboCCType")->Options()[1]->Value(), u"M");
  EXPECT_EQ(El(u"cboCCType")->Options()[1]->Text(), u"MASTERCARD");
  EXPECT_EQ(El(u"cboCCIssuingBank")->Options().size(), 2u);
  // The type list starts without a choice even though both options are active rows.
  EXPECT_EQ(Value(u"cboCCType"), u"");

  // The padded lowercase name becomes "NEW NAME" once the field is left by Fill's blur.
  Fill(u"4999888877776666", u"V", u"  new name ", u"CIMB");
  EXPECT_EQ(Value(u"txtNameonCard"), u"NEW NAME") << "trimmed and in capitals when left";
  EXPECT_TRUE(Command(u"cmdSave", u"OK"));
  EXPECT_EQ(Boxes(), (std::vector<BStr>{u"Are you sure you want to save this record?", u"Record has been saved successfully."}));
  // The write input for a new card: code NEW, number, type, bank, name, agent code, delete flag 0
  // and user id.
  EXPECT_EQ(Sent(u"DazoRodazaded.Agent.WriteCreditCard"),
            std::vector<std::u16string>{Fields({u"NEW", u"4999888877776666", u"V", u"CIMB", u"NEW NAME", u"A0001", u"0", u"agent01"})});
  // After saving, the screen shows the code the store generated, and the timestamp field shows the
  // stamp stored with it.
  const BStr code = Value(u"txtCode");
  ASSERT_NE(code, u"NEW");
  ASSERT_TRUE(store->Find(code));
  EXPECT_EQ(store->Find(code)->number, u"4999888877776666");
  EXPECT_EQ(Value(u"txtTimeStamp"), store->Find(code)->stamp);
  // A successful write turns every write command off and disables Go, yet the number box itself
  // stays enabled.
  EXPECT_EQ(Writes(), kNone);
  EXPECT_TRUE(El(u"lnkGoBtn")->Disabled());
  EXPECT_FALSE(El(u"txtCCNo")->Disabled());

  // Reset returns the screen to the new-card state with an empty number and Go enabled again.
  EXPECT_TRUE(Command(u"cmdReset"));
  EXPECT_EQ(Writes(), kNewCard);
  EXPECT_EQ(Value(u"txtCode"), u"NEW");
  EXPECT_EQ(Value(u"txtCCNo"), u"");
  EXPECT_FALSE(El(u"lnkGoBtn")->Disabled());
}

TEST_F(CreditCardTest, TheCheckStopsSaveAndUpdateWithTheirOwnMessages) {
  struct Case {
    const char* what;
    const char16_t *number, *type, *name, *bank;
    const char16_t *onSave, *onUpdate;  // nullptr: complete, the confirmation and the write follow
  } cases[] = {
      {"15 characters", u"411122223333444", u"V", u"N", u"MBB", u"Invalid credit card number format.", u"Data invalid!"},
      {"16 characters", u"4111222233334445", u"V", u"N", u"MBB", nullptr, nullptr},
      {"20 characters", u"41112222333344445555", u"V", u"N", u"MBB", nullptr, nullptr},
      {"no type, short number too", u"4111", u"", u"N", u"MBB", u"Data entry not complete!", u"Data incomplete!"},
      {"no name", u"4111222233334445", u"V", u"", u"MBB", u"Data entry not complete!", u"Data incomplete!"},
      {"no bank", u"4111222233334445", u"V", u"N", u"", u"Data entry not complete!", u"Data incomplete!"},
      {"no bank, short number", u"4111", u"V", u"N", u"", u"Invalid credit card number format.", u"Data invalid!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Save on a new card: the check comes before the confirmation.
    OpenScreen();
    Fill(c.number, c.type, c.name, c.bank);
    // Requests are cleared for each case, so the count below sees only this case's update write.
    server->ClearRequests();
    // Cancel answers the confirmation, so a complete Save shows one box and sends nothing, the
    // same count as a stopped Save.
    EXPECT_TRUE(Command(u"cmdSave", u"Cancel"));
    const std::vector<BStr> saveBoxes = Boxes();
    ASSERT_EQ(saveBoxes.size(), 1u);
    EXPECT_EQ(saveBoxes[0], c.onSave ? c.onSave : u"Are you sure you want to save this record?");
    EXPECT_EQ(Writes(), kNewCard);
    // Update of a card read: the confirmation comes first.
    Type(u"txtCCNo", u"4111222233334444");
    // Reading 4111222233334444 loads the session agent's own card, which enables Update and
    // Delete.
    Click(u"lnkGoBtn");
    ASSERT_EQ(Writes(), kOwnCard);
    Fill(c.number, c.type, c.name, c.bank);
    // Drops the boxes of the save attempt and the read, leaving only the update's confirmation and
    // result.
    ui->ClearTranscript();
    EXPECT_TRUE(Command(u"cmdUpdate", u"OK"));
    const std::vector<BStr> updateBoxes = Boxes();
    ASSERT_EQ(updateBoxes.size(), 2u);
    EXPECT_EQ(updateBoxes[1], c.onUpdate ? c.onUpdate : u"Record has been saved successfully.");
    EXPECT_EQ(Sent(u"DazoRodazaded.Agent.WriteCreditCard").size(), c.onUpdate ? 0u : 1u);
    EXPECT_EQ(Writes(), c.onUpdate ? kOwnCard : kNone) << "a stopped update leaves the buttons";
    // Put the card back for the next case.
    store = peers::InstallCreditCardHandlers(*server);
  }
  // The check sees only the card under entry: after a format message, a corrected number without
  // a bank is incomplete.
  OpenScreen();
  Fill(u"4111", u"V", u"N", u"MBB");
  // Both Saves stop at their checks before any confirmation, so no answers are scripted.
  Command(u"cmdSave");
  Fill(u"4111222233334445", u"V", u"N", u"");
  Command(u"cmdSave");
  EXPECT_EQ(Boxes(), (std::vector<BStr>{u"Invalid credit card number format.", u"Data entry not complete!"}));
}

TEST_F(CreditCardTest, UpdateAndDeleteSendTheOwnerOfTheCardRead) {
  OpenScreen();
  // CC0002 was last written by agent09; the session is agent01's.
  Type(u"txtCCNo", u"5500111122223333");
  Click(u"lnkGoBtn");
  EXPECT_EQ(Value(u"txtCode"), u"CC0002");
  EXPECT_EQ(Value(u"cboCCType"), u"M");
  EXPECT_EQ(Value(u"cboCCIssuingBank"), u"CIMB");
  EXPECT_EQ(Value(u"txtNameonCard"), u"TAN AH KOW");
  EXPECT_EQ(Value(u"txtTimeStamp"), u"02/Dec/2026 10:30:00 AM");
  EXPECT_EQ(Writes(), kOwnCard);
  Type(u"txtNameonCard", u"AH KOW TAN");
  // Update sends the card's recorded owner agent09 as the user, not the session's agent01, as the
  // sent inputs below show.
  EXPECT_TRUE(Command(u"cmdUpdate", u"OK"));
  EXPECT_EQ(Boxes(), (std::vector<BStr>{u"Are you sure you want to update this record?", u"Record has been saved successfully."}));
  EXPECT_EQ(store->Find(u"CC0002")->name, u"AH KOW TAN");
  EXPECT_EQ(Writes(), kNone);

  Command(u"cmdReset");
  Type(u"txtCCNo", u"5500111122223333");
  Click(u"lnkGoBtn");
  // Delete asks, and sends the card without a completeness check.
  Pick(u"cboCCIssuingBank", u"");
  // A cancelled delete shows only its confirmation and sends nothing.
  EXPECT_TRUE(Command(u"cmdDelete", u"Cancel"));
  EXPECT_EQ(Boxes(), std::vector<BStr>{u"Are you sure you want to delete this record?"});
  // The confirmed delete sends the bank list's empty value unchecked, with delete flag 1, and the
  // screen then shows the card as deleted.
  EXPECT_TRUE(Command(u"cmdDelete", u"OK"));
  EXPECT_EQ(Boxes(), (std::vector<BStr>{u"Are you sure you want to delete this record?", u"Record has been deleted successfully."}));
  EXPECT_EQ(Value(u"txtDelInd"), u"Yes");
  EXPECT_EQ(Writes(), kNone);
  EXPECT_EQ(Sent(u"DazoRodazaded.Agent.WriteCreditCard"),
            (std::vector<std::u16string>{
                Fields({u"CC0002", u"5500111122223333", u"M", u"CIMB", u"AH KOW TAN", u"A0001", u"0", u"agent09"}),
                Fields({u"CC0002", u"5500111122223333", u"M", u"", u"AH KOW TAN", u"A0001", u"1", u"agent09"})}));

  // The global dialogs' list of the agent's active cards reads the same store.
  auto dialogs = CreateAs<services::_clsGlbDlgs>(services::CLSID_clsGlbDlgs);
  ASSERT_TRUE(dialogs);
  BStr agent = u"A0001";
  // The answer is a status and the card text separated by U+FFFB; after CC0002's deletion A0001
  // has only CC0001 active, while A0003 gets status 1 and no text.
  EXPECT_EQ(dialogs->ReadCreditCardForAgent(agent), u"0\uFFFB" + peers::CreditCardText(*store->Find(u"CC0001")));
  agent = u"A0003";
  EXPECT_EQ(dialogs->ReadCreditCardForAgent(agent), u"1\uFFFB");
}

// Statuses 1 to 7 each show their message and lock the screen until Reset; 8 and -1 show nothing
// beyond the confirmation and leave the screen as before.
TEST_F(CreditCardTest, EachWriteResultShowsItsMessageAndLocksOrLeavesTheScreen) {
  struct Case {
    std::int32_t status;
    const char16_t* text;  // nullptr: nothing shown
  } cases[] = {
      {1, u"Record not found. Not able to update."},
      {2, u"Record has been deleted previously. Not able to delete."},
      {3, u"Insufficient information to proceed with this transaction. Please contact your system administrator."},
      {4, u"Failed to generate new code. Please contact your system administrator."},
      {5, u"Failed to write record in database. Please contact your system administrator."},
      {6, u"Credit Card already registered under different agent. You're not allow to register the same credit card number."},
      {7, u"Credit Card already registered with different code. You're not allow to register the same credit card number."},
      {8, nullptr},
      {-1, nullptr},
  };
  for (const Case& c : cases) {
    for (BStrView command : {u"cmdSave", u"cmdUpdate", u"cmdDelete"}) {
      SCOPED_TRACE(testing::Message() << c.status << " " << ToUtf8(command));
      OpenScreen();
      if (command != u"cmdSave") {
        Type(u"txtCCNo", u"4111222233334444");
        Click(u"lnkGoBtn");
      } else {
        Fill(u"4999888877776666", u"V", u"N", u"MBB");
      }
      // The buttons before the write, so an unshown result can be checked to leave them untouched.
      const std::vector<bool> before = Writes();
      ui->ClearTranscript();
      // The store answers the next write with this status instead of writing.
      store->FailNextWrite(c.status);
      EXPECT_TRUE(Command(command, u"OK"));
      const std::vector<BStr> boxes = Boxes();
      // The confirmation and then the result message, or the confirmation alone when the status
      // has no message.
      ASSERT_EQ(boxes.size(), c.text ? 2u : 1u);
      if (!c.text) {
        EXPECT_EQ(Writes(), before);
        EXPECT_FALSE(EntryDisabled());
        continue;
      }
      EXPECT_EQ(boxes[1], c.text);
      // Boxes emptied the transcript, so this checks that no further box followed the result
      // message.
      EXPECT_EQ(ui->Transcript().empty(), true);
      EXPECT_EQ(Writes(), kNone);
      EXPECT_TRUE(EntryDisabled());
      // Reset is the way out of a locked screen: new-card buttons and usable entry fields.
      EXPECT_TRUE(Command(u"cmdReset"));
      EXPECT_EQ(Writes(), kNewCard);
      EXPECT_FALSE(EntryDisabled());
    }
  }
}

// An unknown number shows NEW with every write off, while an unknown or empty code keeps the
// new-card buttons; deleted and other agents' cards are shown but refused.
TEST_F(CreditCardTest, ReadsShowTheCardAndRefuseDeletedAndOtherAgentsCards) {
  struct Case {
    const char* what;
    const char16_t* number;  // read by number through Go
    const char16_t* code;    // else read by code
    std::vector<BStr> boxes;
    std::vector<bool> writes;
    const char16_t *shownCode, *deleted;
  } cases[] = {
      {"own card by number", u"4111222233334444", nullptr, {}, kOwnCard, u"CC0001", u"No"},
      {"deleted card by number", u"4000999988887777", nullptr, {u"Record has been deleted previously."}, kNone, u"CC0003", u"Yes"},
      {"another agent's card by number", u"4222333344445555", nullptr,
       {u"This credit card already been registered under Agent A0002. You've no right to adjust this record."}, kNone,
       u"CC0004", u"No"},
      {"unknown number", u"4000000000000000", nullptr,
       {u"No active record found for this credit card number or this card number has been deleted previously."}, kNone,
       u"NEW", u"No"},
      {"own card by code", nullptr, u"CC0001", {}, kOwnCard, u"CC0001", u"No"},
      {"deleted card by code", nullptr, u"CC0003", {u"Record has been deleted previously."}, kNone, u"CC0003", u"Yes"},
      {"another agent's card by code", nullptr, u"CC0004",
       {u"This credit card already been registered under Agent A0002. You've no right to adjust this record."}, kNone,
       u"CC0004", u"No"},
      {"unknown code", nullptr, u"CC0999", {u"No record found."}, kNewCard, u"NEW", u"No"},
      {"empty code", nullptr, u"", {u"Data entry not complete!"}, kNewCard, u"NEW", u"No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenScreen();
    if (c.number) {
      Type(u"txtCCNo", c.number);
      Click(u"lnkGoBtn");
    } else {
      // Read by code is called on the detail page directly, with the test's code.
      Detail()->ReadByCode(c.code);
    }
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(Writes(), c.writes);
    EXPECT_EQ(Value(u"txtCode"), c.shownCode);
    EXPECT_EQ(Value(u"txtDelInd"), c.deleted);
    EXPECT_FALSE(El(u"txtCCNo")->Disabled()) << "a read leaves the fields usable";
    // After a read by a non-empty code the tab window's status reads "Done".
    if (c.code && *c.code) {
      EXPECT_EQ(fe->TabDocument()->ParentWindow()->Status(), u"Done");
    }
  }
  // A refused card sends nothing: every write command is off.
  EXPECT_FALSE(Command(u"cmdUpdate"));
  EXPECT_TRUE(Sent(u"DazoRodazaded.Agent.WriteCreditCard").empty());
}

TEST_F(CreditCardTest, GoWithoutANumberAsksForItAndAFailedReadTurnsTheWritesOff) {
  OpenScreen();
  // Go with an empty number shows the incomplete message, focuses the number box and sends no
  // read.
  Click(u"lnkGoBtn");
  EXPECT_EQ(Boxes(), std::vector<BStr>{u"Data entry not complete!"});
  EXPECT_EQ(fe->TabDocument()->ActiveElement(), El(u"txtCCNo"));
  EXPECT_EQ(Writes(), kNewCard);
  EXPECT_TRUE(Sent(u"DazoRodazaded.Agent.ReadCreditCardByCreditCardNumber").empty());

  // The next reply to the read by number is broken, which shows the unknown-error message and
  // turns all writes off until Reset.
  server->BreakNextReplyOf(u"DazoRodazaded.Agent.ReadCreditCardByCreditCardNumber");
  Type(u"txtCCNo", u"4111222233334444");
  Click(u"lnkGoBtn");
  EXPECT_EQ(Boxes(), std::vector<BStr>{u"An unknown error has occurred.\nPlease consult your system administrator immediately."});
  EXPECT_EQ(Writes(), kNone);
  EXPECT_TRUE(Command(u"cmdReset"));
  EXPECT_EQ(Writes(), kNewCard);
}

TEST_F(CreditCardTest, TheCardListOpensTheDialogOnlyForSeveralCardsAndLeavesNoFileBehind) {
  struct Case {
    const char* what;
    const char16_t *user, *agent;
    frontend::DialogScript answer;  // nullptr: the dialog must not open
    std::vector<BStr> boxes;
    std::vector<bool> writes;
    const char16_t* shownCode;
    std::size_t rowsShown;
  } cases[] = {
      {"two cards, one chosen", u"agent01", u"A0001", frontend::ChooseRowScript(u"CC0002"), {}, kOwnCard, u"CC0002", 2},
      {"two cards, none chosen", u"agent01", u"A0001",
       [](const frontend::DialogCall&) { return Variant(BStr(u"False")); }, {}, kNewCard, u"NEW", 2},
      {"one card", u"agent02", u"A0002", nullptr, {}, kOwnCard, u"CC0004", 0},
      {"no active card", u"agent03", u"A0003", [](const frontend::DialogCall&) { return Variant(); }, {}, kNewCard,
       u"NEW", 0},
      {"no card ever", u"agent04", u"A0004", nullptr, {u"No record found."}, kNewCard, u"NEW", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case switches session, since the card list read is the session agent's.
    Session(c.user, c.agent);
    OpenScreen();
    std::size_t rows = 0;
    bool opened = false;
    if (c.answer) {
      // The handler checks the dialog's argument and features, counts the rows the dialog page
      // shows, then returns the case's answer.
      fe->AnswerDialogWith(u"dlgSrch.htm", [&](const frontend::DialogCall& call) {
        opened = true;
        EXPECT_EQ(call.argument.ToBStr(), u"SearchRegisteredCreditCard");
        EXPECT_EQ(call.features, BStr(kSearchDialogFeatures));
        auto page = frontend::DialogPage<>(call);
        if (page) rows = page->Rows().size();
        return c.answer(call);
      });
    }
    Click(u"lnkSelectBtn");
    EXPECT_EQ(opened, c.answer != nullptr);
    EXPECT_EQ(rows, c.rowsShown);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(Writes(), c.writes);
    EXPECT_EQ(Value(u"txtCode"), c.shownCode);
    // Whether or not the dialog opened, no selection file is left afterwards.
    EXPECT_FALSE(std::filesystem::exists(SelectionFile()));
  }
}

TEST_F(CreditCardTest, TheSelectionFileIsTheOwnersAloneAndOnlyWhileTheDialogIsOpen) {
  // A file of an earlier search, readable by others, is replaced.
  std::filesystem::create_directories(SelectionFile().parent_path());
  { std::ofstream(SelectionFile()) << "old"; }
  // An earlier search's file, readable by group and others, which the page must replace.
  std::filesystem::permissions(SelectionFile(), std::filesystem::perms(0644));
  // Without the dialog pages, the handler's answer is the dialog's whole result.
  OpenScreen(false);
  std::string bytes;
  std::filesystem::perms perms = std::filesystem::perms::unknown;
  fe->AnswerDialogWith(u"dlgSrch.htm", [&](const frontend::DialogCall&) {
    // Permissions are read while the dialog is open: only owner read and write are expected.
    perms = std::filesystem::status(SelectionFile()).permissions();
    std::ifstream in(SelectionFile(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The answer chooses CC0001, which the page then reads and shows as the agent's own card.
    return Variant(BStr(u"True;CC0001;CC0001-4111222233334444"));
  });
  Click(u"lnkSelectBtn");
  EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The whole card list, UTF-16LE without a byte-order mark.
  const std::u16string list = peers::CreditCardText(*store->Find(u"CC0001")) + u"\uFFFF" +
                              peers::CreditCardText(*store->Find(u"CC0002"));
  // Expected bytes are each UTF-16 unit low byte first; e.g. u'A' (0x0041) gives 0x41 then 0x00.
  std::string expected;
  for (char16_t c : list) {
    expected.push_back(static_cast<char>(c & 0xFF));
    expected.push_back(static_cast<char>(c >> 8));
  }
  EXPECT_EQ(bytes, expected);
  EXPECT_FALSE(std::filesystem::exists(SelectionFile())) << "the dialog left it; the page removes it";
  EXPECT_EQ(Value(u"txtCode"), u"CC0001");
  EXPECT_EQ(Writes(), kOwnCard);
  // An answer that is no truth value is an error of the handler; the page stays as it was.
  fe->AnswerDialogWith(u"dlgSrch.htm", [](const frontend::DialogCall&) { return Variant(BStr(u"CC0002;x")); });
  Click(u"lnkSelectBtn");
  const std::vector<BStr> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The error box is matched by its leading "13: " only; the card shown stays CC0001 and the file
  // is still removed.
  EXPECT_EQ(boxes[0].rfind(u"13: ", 0), 0u) << ToUtf8(boxes[0]);
  EXPECT_EQ(Value(u"txtCode"), u"CC0001");
  EXPECT_FALSE(std::filesystem::exists(SelectionFile()));
}

TEST_F(CreditCardTest, TheTypeAndBankListsAreReadOnceWhileTheComponentStaysLoaded) {
  OpenScreen();
  // Opening twice and resetting sends the two list statements once, and the second screen still
  // fills both lists from the cache.
  OpenScreen();
  Command(u"cmdReset");
  std::vector<std::u16string> statements = Sent(u"DazoRodazaded.Maintenance.ExecuteSQLStmt");
  EXPECT_EQ(statements, (std::vector<std::u16string>{u"SELECT * FROM uCCType WHERE DelInd = 0",
                                                     u"SELECT * FROM uCCBank WHERE DelInd = 0"}));
  EXPECT_EQ(El(u"cboCCIssuingBank")->Options().size(), 2u) << "the second load fills the lists from the cache";
  // A component loaded afresh reads them again.
  ResetModule();
  OpenScreen();
  EXPECT_EQ(Sent(u"DazoRodazaded.Maintenance.ExecuteSQLStmt").size(), 4u);
}

}  // namespace
}  // namespace pelmar::payment::creditcard
