// The policy enquiry's frame (lists, commands, Reset, the policy search) and its Cover tab (the
// reads and their statuses, the endorsement view).
#include <gtest/gtest.h>

#include "pages/enquiry/tests/policy_testkit.h"

namespace pelmar::enquiry::test {
namespace {

// Tests the policy enquiry frame and its Cover tab through the PolicyEnquiryTest fixture. Each
// test queues server answers keyed by operation and input, loads the frame with ShowFrame and
// searches a number with Go. It then checks the recorded calls, message boxes, scripted titles,
// the shared enquiry state and the tab's elements. Case tables cover the list sources, each read
// status and the endorsement reads. kRead, kReadEx, kReadByCN and kReadEH name the four read
// operations the Cover tab can send.
constexpr char16_t kRead[] = u"Cavrel.Policy.Read";
constexpr char16_t kReadEx[] = u"Cavrel.Policy.ReadEx";
constexpr char16_t kReadByCN[] = u"Cavrel.Policy.ReadByCoverNote";
constexpr char16_t kReadEH[] = u"Cavrel.Policy.ReadEH";

TEST_F(PolicyEnquiryTest, FrameLoadsItsListsFromTheServerOrTheLocalTables) {
  // With Use Local Table 0 every list comes from the server. With 1, three lists come from local
  // browses and only Browse|13 and Browse|14 still go to the server.
  struct Case {
    const char16_t* useLocal;
    std::vector<BStr> serverLists;  // "AppID input" of the list calls, in order
    // Expected value of the fixture's localBrowses counter after the frame loads.
    int localBrowses;
    std::size_t securityDevices;  // records of the security-device list
  } cases[] = {
      {u"0",
       {u"DazoRodazaded.Find.Browse|3", u"DazoRodazaded.Find.Browse|0", u"Cavrel.Find.Browse|3",
        u"DazoRodazaded.Find.Browse|7", u"DazoRodazaded.Find.Browse|13", u"DazoRodazaded.Find.Browse|14"},
       0,
       2},
      {u"1", {u"DazoRodazaded.Find.Browse|13", u"DazoRodazaded.Find.Browse|14"}, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.useLocal));
    SetUseLocalTable(c.useLocal);
    // Both cases share one fixture, so the call log and the counter are reset before each load.
    server.calls.clear();
    localBrowses = 0;
    ShowFrame();
    std::vector<BStr> lists;
    // Keeps only the list calls the cases name and drops Browse|2, which is not compared.
    for (const auto& call : server.calls)
      if ((call.starts_with(u"DazoRodazaded.Find.Browse|") || call.starts_with(u"Cavrel.Find.Browse|3")) &&
          call != u"DazoRodazaded.Find.Browse|2") {
        lists.push_back(call);
      }
    EXPECT_EQ(lists, c.serverLists);
    EXPECT_EQ(localBrowses, c.localBrowses);
    const auto& pe = Shared().PolicyEnquiry;
    ASSERT_EQ(pe.SecurityDeviceList.size(), c.securityDevices);
    // With local tables the security-device list is a single empty record; with the server it has
    // two records.
    if (c.securityDevices == 1) {
      EXPECT_EQ(pe.SecurityDeviceList[0], kF) << "the one-record empty list";
    }
    EXPECT_EQ(pe.TownList, std::vector<BStr>{BStr(u"T1") + kF + u"PETALING JAYA"}) << "always from the server";
    EXPECT_EQ(pe.RiskLocationList.size(), 2u);

    EXPECT_EQ(fe.Title(), u"Policy Enquiry");
    // The frame shows Reset then Enquiry, with Enquiry enabled. It has four tabs with History
    // Enquiry last, and focus on POLCover.
    ASSERT_EQ(fe.CommandButtons().size(), 2u);
    EXPECT_EQ(fe.CommandButtons()[0].id, u"cmdReset");
    EXPECT_EQ(fe.CommandButtons()[1].id, u"cmdEnquiry");
    EXPECT_TRUE(fe.CommandButtons()[1].enabled);
    ASSERT_EQ(fe.Tabs().size(), 4u);
    EXPECT_EQ(fe.Tabs()[3].caption, u"History Enquiry");
    EXPECT_EQ(fe.FocusedTab(), u"POLCover");
    EXPECT_EQ(Shared().CurrentPageName, u"POLCover");
    EXPECT_EQ(Shared().SessionAgentCode, u"AG001");
  }
}

TEST_F(PolicyEnquiryTest, AListCallThatFailsGivesTheOneRecordEmptyList) {
  // Without an answer the Browse|13 call fails, and the town list becomes one empty record. The
  // record's town code then matches nothing and lblTown stays empty, while the risk location from
  // another list still resolves.
  server.answers.erase(u"DazoRodazaded.Find.Browse|13");
  ShowFrame();
  EXPECT_EQ(Shared().PolicyEnquiry.TownList, std::vector<BStr>{kF});
  AnswerRead(kRead, In({u"VP0001", u"AG001", u"0"}), PolicyFields());
  Go(u"VP0001");
  EXPECT_EQ(Text(u"lblTown"), u"") << "a code no list holds shows nothing";
  EXPECT_EQ(Text(u"lblRiskLoc"), u"RURAL");
}

// The Cover tab's reads: which operation a number takes, and what each status leaves.
TEST_F(PolicyEnquiryTest, CoverTabStatusTable) {
  server.Answer(u"UlvoGIUWR.CoverNote.VerifyCNoteSeries", u"A-000100", u"A");
  // A status-3 reply: the policy number, then two risk records, each with policy number, risk
  // number and vehicle number. The risk dialog later receives these re-joined with its own
  // separators.
  auto withRisks = BStr(u"VP0002") + kP + u"VP0002" + kI + u"1" + kI + u"WXY1" + kF + u"VP0002" + kI + u"2" + kI +
                   u"WXY2";
  auto shortRecord = PolicyFields();
  // The record is cut to 100 fields, so the parse raises the subscript error after the title is
  // set but before the name is filled.
  shortRecord.resize(100);
  struct Case {
    const char* name;
    // typed is the number searched; riskBefore is SelectedRiskNo before the read; appId and input
    // are the expected first call. reply and status are the server answer; dialogAnswers are
    // queued answers; title is the expected ShowTitle text, or empty when none is scripted.
    BStr typed;
    BStr riskBefore;
    BStr appId, input;
    BStr reply;
    std::int32_t status;
    std::vector<Variant> dialogAnswers;
    std::vector<BStr> boxes;
    BStr title;
    BStr policyNo;  // CurPolicyNo afterwards
    BStr insured;   // the insured's name afterwards
    BStr box;
  };
  const BStr record = Joined(PolicyFields());
  const BStr readIn = In({u"VP0001", u"AG001", u"0"});
  const BStr notFound = u"Record Not Found.";
  const BStr unknown = u"An unknown error has occurred. Please consult your system administrator immediately.";
  // Status 0 shows the record, and 1 clears the name with Record Not Found. Status 2 asks to
  // confirm the vehicle: the matching vehicle reads, another is not found, and a cancel or a reply
  // without a vehicle keeps the old data. Status 3 lets the user pick a risk and reads again. 4
  // shows the record and a message; 5 shows a message and keeps the old data. 98 and 99 show the
  // unknown-error box, and 97 is silent. A selected risk sends ReadEx; a cover-note number ignores
  // it. A lower-case typed number goes out unchanged but is shown upper case.
  std::vector<Case> cases = {
      {"policy found", u"vp0001", u"", kRead, In({u"vp0001", u"AG001", u"0"}), BStr(u"vp0001") + kP + record, 0, {},
       {}, u"Policy Enquiry : VP0001", u"VP0001", u"TAN AH KOW", u"VP0001"},
      {"cover note whatever the risk", u"A-000100", u"7", kReadByCN, In({u"A-000100", u"AG001", u"0"}),
       BStr(u"a-000100") + kP + record, 0, {}, {}, u"Policy Enquiry : VP0001", u"VP0001", u"TAN AH KOW",
       u"A-000100"},
      {"policy with a risk", u"VP0001", u"2", kReadEx, In({u"VP0001", u"2", u"AG001", u"0"}),
       BStr(u"VP0001") + kP + record, 0, {}, {}, u"Policy Enquiry : VP0001", u"VP0001", u"TAN AH KOW", u"VP0001"},
      {"not found", u"VP0001", u"", kRead, readIn, u"", 1, {}, {notFound}, u"Policy Enquiry", u"OLD", u"", u"VP0001"},
      {"2 confirmed", u"VP0001", u"", kRead, readIn, BStr(u"VP0001") + kP + record, 2, {Variant(u"True;WXY1234")},
       {}, u"Policy Enquiry : VP0001", u"VP0001", u"TAN AH KOW", u"VP0001"},
      {"2 another vehicle", u"VP0001", u"", kRead, readIn, BStr(u"VP0001") + kP + record, 2,
       {Variant(u"True;WXY9")}, {notFound}, u"Policy Enquiry", u"OLD", u"", u"VP0001"},
      {"2 cancelled", u"VP0001", u"", kRead, readIn, BStr(u"VP0001") + kP + record, 2, {Variant(u"False")}, {}, u"",
       u"OLD", u"OLD NAME", u"VP0001"},
      {"2 answer without its vehicle", u"VP0001", u"", kRead, readIn, BStr(u"VP0001") + kP + record, 2,
       {Variant(u"True")}, {u"9: Subscript out of range []"}, u"", u"OLD", u"OLD NAME", u"VP0001"},
      {"3 with a choice", u"VP0002", u"", kRead, In({u"VP0002", u"AG001", u"0"}), withRisks, 3,
       {Variant(u"VP0002?2")}, {}, u"Policy Enquiry : VP0002", u"VP0002", u"TAN AH KOW", u"VP0002"},
      {"3 without a choice", u"VP0002", u"", kRead, In({u"VP0002", u"AG001", u"0"}), withRisks, 3, {Variant()}, {},
       u"", u"OLD", u"OLD NAME", u"VP0002"},
      {"3 answer without a risk", u"VP0002", u"", kRead, In({u"VP0002", u"AG001", u"0"}), withRisks, 3,
       {Variant(u"VP0002")}, {u"9: Subscript out of range []"}, u"", u"OLD", u"OLD NAME", u"VP0002"},
      {"4 cancelled policy", u"VP0001", u"", kRead, readIn, BStr(u"VP0001") + kP + record, 4, {},
       {u"Policy has been cancelled or Risk has been terminated on 15/05/2024"}, u"Policy Enquiry : VP0001",
       u"VP0001", u"TAN AH KOW", u"VP0001"},
      {"5 pending endorsement", u"VP0001", u"", kRead, readIn, BStr(u"VP0001") + kP + record, 5, {},
       {u"There is pending endorsement waiting for process at DRUMLANE. No further transaction allowed."},
       u"Policy Enquiry", u"OLD", u"OLD NAME", u"VP0001"},
      {"98", u"VP0001", u"", kRead, readIn, u"", 98, {}, {unknown}, u"Policy Enquiry", u"OLD", u"", u"VP0001"},
      {"99", u"VP0001", u"", kRead, readIn, u"", 99, {}, {unknown}, u"Policy Enquiry", u"OLD", u"", u"VP0001"},
      {"silent 97", u"VP0001", u"", kRead, readIn, u"", 97, {}, {}, u"", u"OLD", u"OLD NAME", u"VP0001"},
      {"reply without a separator", u"VP0001", u"", kRead, readIn, u"VP0001", 0, {},
       {u"9: Subscript out of range []"}, u"", u"OLD", u"OLD NAME", u"VP0001"},
      {"short record", u"VP0001", u"", kRead, readIn, BStr(u"VP0001") + kP + Joined(shortRecord), 0, {},
       {u"9: Subscript out of range []"}, u"Policy Enquiry : VP0001", u"VP0001", u"", u"VP0001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.calls.clear();
    // Answers are cleared per case, so AnswerLists re-queues the frame's list answers and the
    // series check is queued again.
    server.answers.clear();
    AnswerLists();
    server.Answer(u"UlvoGIUWR.CoverNote.VerifyCNoteSeries", u"A-000100", u"A");
    server.Answer(c.appId, c.input, c.reply, c.status);
    // Picking risk 2 triggers a ReadEx with that risk, so its answer is queued for this case only.
    if (c.name == std::string("3 with a choice")) {
      AnswerRead(kReadEx, In({u"VP0002", u"2", u"AG001", u"0"}), PolicyFields(), 0, u"VP0002");
    }
    ShowFrame();
    // Drops any boxes the frame load raised, so BoxTexts holds only those from the read.
    ui->ClearTranscript();
    // What was on view before: the read either replaces it, clears it or leaves it.
    Shared().EnquiryPolicyNo = u"OLD";
    Shared().Policy.InsuredName = u"OLD NAME";
    Shared().SelectedRiskNo = c.riskBefore;
    for (const auto& answer : c.dialogAnswers) {
      // Status 2 is answered through dlgPrnCN.htm, and every other status through dlgEnq.htm.
      fe.AnswerDialog(c.status == 2 ? u"dlgPrnCN.htm" : u"dlgEnq.htm", answer);
    }
    // Only ShowTitle scripts issued after this mark count, and the last one wins. An empty
    // expected title therefore means the read scripted no ShowTitle at all.
    const std::size_t titleMark = fe.Scripts().size();
    Go(c.typed);
    ASSERT_FALSE(CallsOf(c.appId).empty());
    EXPECT_EQ(CallsOf(c.appId)[0], c.input);
    EXPECT_EQ(BoxTexts(), c.boxes);
    BStr title;
    for (std::size_t i = titleMark; i < fe.Scripts().size(); ++i)
      if (fe.Scripts()[i].starts_with(u"ShowTitle(")) title = fe.Scripts()[i];
    EXPECT_EQ(title, c.title.empty() ? BStr() : u"ShowTitle('" + c.title + u"')");
    EXPECT_EQ(Shared().EnquiryPolicyNo, c.policyNo);
    EXPECT_EQ(Shared().Policy.InsuredName, c.insured);
    EXPECT_EQ(TabEl(u"txtPolicyNoOrCNoteNo")->Value(), c.box);
    if (!c.dialogAnswers.empty()) {
      ASSERT_FALSE(fe.Dialogs().empty());
      const auto& dialog = fe.Dialogs().back();
      if (c.status == 2) {
        // The vehicle-confirmation dialog gets ForceReadRenewal as its argument and these exact
        // features.
        EXPECT_EQ(dialog.argument.ToBStr(), u"ForceReadRenewal");
        EXPECT_EQ(dialog.features,
                  u"status=no; dialogwidth=400px; dialogheight=280px; help: no; resizable: no; center: yes';");
      } else {
        // The risks as the dialog lists them: records by U+FFFF, fields by U+FFFE.
        EXPECT_EQ(dialog.argument.ToBStr(), BStr(u"Enquiry Options") + kI + u"AG001" + kI + kI + u"VP0002" + kF + u"1" +
                                                kF + u"WXY1" + kR + u"VP0002" + kF + u"2" + kF + u"WXY2");
      }
    }
    // Whatever the read left, the frame goes on: the next tab loads.
    EXPECT_TRUE(fe.ChooseTab(u"POLVeh"));
    EXPECT_EQ(fe.CurrentTabPage(), u"POLVeh.htm");
  }
}

TEST_F(PolicyEnquiryTest, AReadFillsTheLabelsAndKeepsItsKeys) {
  server.Answer(u"UlvoGIUWR.CoverNote.VerifyCNoteSeries", u"A-000100", u"A");
  // The number goes out as typed; the box then shows the number the server answered.
  AnswerRead(kReadByCN, In({u" A-000100", u"AG001", u"0"}), PolicyFields(), 0, u"a-000100");
  ShowFrame();
  Shared().SelectedRiskNo = u"3";
  Go(u" A-000100");
  const auto& pe = Shared().PolicyEnquiry;
  // The search key is trimmed: " A-000100" was typed, and "A-000100" is kept.
  EXPECT_TRUE(pe.ReadByCoverNote);
  EXPECT_EQ(pe.LastSearchKey, u"A-000100");
  EXPECT_EQ(Shared().SelectedRiskNo, u"3") << "the risk is put back after the parse";
  // ClassUseList holds the single code and name record, and lblUse shows that name.
  EXPECT_EQ(pe.ClassUseList, std::vector<BStr>{BStr(u"U1") + kF + u"PRIVATE USE"});
  EXPECT_EQ(Text(u"lblUse"), u"PRIVATE USE");
  EXPECT_EQ(Text(u"lblSOC"), u"COMPREHENSIVE");
  EXPECT_EQ(Text(u"lblState"), u"SELANGOR");
  EXPECT_EQ(Text(u"lblDocLabel3"), u"Policy No:");
  EXPECT_EQ(Text(u"lblDocNo"), u"VP0001");
  EXPECT_EQ(TabEl(u"lblCity")->GetStyle().Visibility(), u"hidden");
  // A plain policy read records its vehicle number as the base the History tab uses.
  EXPECT_EQ(Shared().PolicyHistoryBase.VehicleNo, u"WXY1234");

  // Leaving and entering the tab again shows the same policy without a new read, the cover-note
  // number back in the box.
  server.calls.clear();
  ASSERT_TRUE(fe.ChooseTab(u"POLVeh"));
  ASSERT_TRUE(fe.ChooseTab(u"POLCover"));
  EXPECT_TRUE(CallsOf(kReadByCN).empty());
  EXPECT_EQ(TabEl(u"txtPolicyNoOrCNoteNo")->Value(), u"A-000100");
  EXPECT_EQ(Text(u"lblName"), u"TAN AH KOW");

  // Enter in the box or on Go reads as Go does.
  for (const char16_t* id : {u"txtPolicyNoOrCNoteNo", u"cmdGo"}) {
    server.calls.clear();
    TabEl(u"txtPolicyNoOrCNoteNo")->SetValue(u"A-000100");
    server.Answer(kReadByCN, In({u"A-000100", u"AG001", u"0"}), BStr(u"A-000100") + kP + Joined(PolicyFields()));
    // Key 13 is Enter. It is sent once to the box and once to Go, and each must send exactly one
    // read.
    dom::user::Key(TabEl(id), 13);
    fe.Settle();
    EXPECT_EQ(CallsOf(kReadByCN).size(), 1u) << ToUtf8(id);
  }

  // Go with an empty box: the message and no call.
  ui->ClearTranscript();
  Go(u"");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record Not Found."});
  // The empty-box message carries the caption Get Policy.
  EXPECT_EQ(ui->Transcript()[0].caption, u"Get Policy");
  EXPECT_TRUE(CallsOf(kRead).empty());
}

TEST_F(PolicyEnquiryTest, AStatusFourSetsTitleAndDataBeforeItsMessageAndTheLabelsAfter) {
  AnswerRead(kRead, In({u"VP0001", u"AG001", u"0"}), PolicyFields(), 4);
  ShowFrame();
  BStr titleAtMessage, nameAtMessage, labelAtMessage;
  // The echo runs while the status-4 box is up. It captures that the title and the shared data are
  // already set but the tab's labels are not; after the box the labels are filled.
  ui->SetEcho([&](const ui::MessageBoxRecord&) {
    titleAtMessage = fe.Title();
    nameAtMessage = Shared().Policy.InsuredName;
    labelAtMessage = Text(u"lblName");
  });
  Go(u"VP0001");
  EXPECT_EQ(titleAtMessage, u"Policy Enquiry : VP0001");
  EXPECT_EQ(nameAtMessage, u"TAN AH KOW");
  EXPECT_EQ(labelAtMessage, u"");
  EXPECT_EQ(Text(u"lblName"), u"TAN AH KOW");
}

TEST_F(PolicyEnquiryTest, ResetAskedOnTheCoverTabAndOnAnotherTab) {
  AnswerRead(kRead, In({u"VP0001", u"AG001", u"0"}), PolicyFields());
  for (const char16_t* tab : {u"POLCover", u"POLPrem"}) {
    SCOPED_TRACE(ToUtf8(tab));
    ShowFrame();
    Go(u"VP0001");
    if (BStr(tab) != u"POLCover") {
      ASSERT_TRUE(fe.ChooseTab(tab));
    }

    ui->ClearTranscript();
    // Cancel: the warning shows once with OK/Cancel and the exclamation icon, and the policy and
    // the focused tab stay as they were.
    ui->Answer(ui::IDCANCEL);
    ASSERT_TRUE(fe.ChooseCommand(u"cmdReset"));
    ASSERT_EQ(ui->Transcript().size(), 1u);
    EXPECT_EQ(ui->Transcript()[0].text,
              u"Warning, this action will clear all data from the screens. Are you sure you want to proceed?");
    EXPECT_EQ(ui->Transcript()[0].caption, u"Reset");
    EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION);
    EXPECT_EQ(Shared().EnquiryPolicyNo, u"VP0001");
    EXPECT_EQ(fe.FocusedTab(), tab);

    // OK clears the shared policy and the tab's fields and returns focus to the Cover tab,
    // whichever tab was showing.
    ui->Answer(ui::IDOK);
    ASSERT_TRUE(fe.ChooseCommand(u"cmdReset"));
    EXPECT_EQ(Shared().EnquiryPolicyNo, u"");
    EXPECT_EQ(Shared().Policy.InsuredName, u"");
    EXPECT_EQ(fe.FocusedTab(), u"POLCover");
    EXPECT_EQ(fe.CurrentTabPage(), u"POLCover.htm");
    EXPECT_EQ(Text(u"lblName"), u"");
    EXPECT_EQ(Text(u"lblVehNo"), u"");
    EXPECT_EQ(TabEl(u"txtPolicyNoOrCNoteNo")->Value(), u"");
  }
}

TEST_F(PolicyEnquiryTest, EnquiryCommandOpensThePolicySearchAndReadsTheAnswer) {
  AnswerRead(kReadEx, In({u"VP0001", u"2", u"AG001", u"0"}), PolicyFields());
  AnswerRead(kRead, In({u"VP0001", u"AG001", u"0"}), PolicyFields());
  // An answer like "VP0001?2" carries a risk after '?' and is read with ReadEx; a plain number
  // uses Read. An empty answer reads nothing and stays on the Cover tab.
  struct Case {
    const char16_t* tab;
    const char16_t* answer;
    const char16_t* appId;
  } cases[] = {
      {u"POLCover", u"VP0001?2", kReadEx},
      {u"POLVeh", u"VP0001?2", kReadEx},
      {u"POLHistEnq", u"VP0001", kRead},
      {u"POLCover", u"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.tab) + u" " + c.answer));
    ShowFrame();
    if (BStr(c.tab) != u"POLCover") {
      ASSERT_TRUE(fe.ChooseTab(c.tab));
    }
    // The History tab disables the command; the command still sent reaches the frame.
    server.calls.clear();
    fe.AnswerDialog(u"dlgEnq.htm", Variant(c.answer));
    auto before = fe.Dialogs().size();
    fe.MainDocument()->GetElementById(u"UIF_ID_Msg")->SetInnerHTML(u"cmdEnquiry");
    fe.Settle();
    // Each command opens exactly one dialog, whose argument is the caption Policy Enquiry followed
    // by the agent code.
    ASSERT_EQ(fe.Dialogs().size(), before + 1);
    EXPECT_EQ(fe.Dialogs().back().argument.ToBStr(), BStr(u"Policy Enquiry") + kI + u"AG001" + kI);
    if (!c.appId) {
      EXPECT_EQ(fe.FocusedTab(), u"POLCover");
      EXPECT_TRUE(CallsOf(kRead).empty());
      continue;
    }
    EXPECT_EQ(CallsOf(c.appId).size(), 1u);
    // After the read the focus returns to the Cover tab.
    EXPECT_EQ(fe.FocusedTab(), u"POLCover");
    EXPECT_EQ(Shared().EnquiryPolicyNo, u"VP0001");
    EXPECT_EQ(Text(u"lblName"), u"TAN AH KOW");
    EXPECT_EQ(TabEl(u"txtPolicyNoOrCNoteNo")->Value(), u"VP0001");
  }
}

// A history row opens the frame in its endorsement view: the box read-only, Go inert, the
// endorsement read at every entry of the tab, both commands disabled; the Enquiry command that
// still arrives goes back to the endorsement search in mode 6.
TEST_F(PolicyEnquiryTest, EndorsementView) {
  auto fields = PolicyFields();
  fields[2] = u"ENDORSED NAME";
  // The first answer has risk 2 from the handed-over "VP0001/2". The second has an empty risk for
  // re-entry, because the first read clears SelectedRiskNo with the policy data.
  server.Answer(kReadEH, In({u"VP0001", u"2", u"20-Feb-2024", u"AG001", u"0"}), Joined(fields));
  server.Answer(kReadEH, In({u"VP0001", u"", u"20-Feb-2024", u"AG001", u"0"}), Joined(fields));
  // The cookies hand over the number with its risk, the endorsement date and the enquiry mode
  // before the frame loads.
  fe.Cookies().Set(u"EnquiryPolicyNo", u"VP0001/2");
  fe.Cookies().Set(u"EnquiryEffDate", u"20-Feb-2024");
  fe.Cookies().Set(u"IsEnquiryMode", u"Yes");
  ShowFrame();
  EXPECT_TRUE(Shared().PolicyEnquiry.PolicyEnquiryMode);
  EXPECT_EQ(CallsOf(kReadEH), std::vector<BStr>{In({u"VP0001", u"2", u"20-Feb-2024", u"AG001", u"0"})});
  EXPECT_EQ(fe.Title(), u"Motor Endorsement Enquiry : VP0001");
  EXPECT_EQ(Text(u"lblName"), u"ENDORSED NAME");
  EXPECT_EQ(Shared().PolicyEnquiry.CurEndorsementDate, u"20-Feb-2024");
  EXPECT_EQ(Shared().SelectedRiskNo, u"") << "cleared with the policy data";
  EXPECT_TRUE(Shared().PolicyHistoryBase.VehicleNo.empty()) << "an endorsement is no history base";
  for (const auto& button : fe.CommandButtons()) EXPECT_FALSE(button.enabled) << ToUtf8(button.id);
  auto box = TabEl(u"txtPolicyNoOrCNoteNo");
  EXPECT_TRUE(box->ReadOnly());
  EXPECT_EQ(box->Value(), u"VP0001");

  server.calls.clear();
  // In this view, neither a click nor a mouseover on Go sends a call or sets a cursor style.
  dom::user::Click(TabEl(u"cmdGo"));
  TabEl(u"cmdGo")->FireEvent(u"mouseover");
  fe.Settle();
  EXPECT_TRUE(server.calls.empty()) << "Go does nothing";
  EXPECT_EQ(TabEl(u"cmdGo")->GetStyle().Get(u"cursor"), u"");

  ASSERT_TRUE(fe.ChooseTab(u"POLVeh"));
  ASSERT_TRUE(fe.ChooseTab(u"POLCover"));
  EXPECT_EQ(CallsOf(kReadEH), std::vector<BStr>{In({u"VP0001", u"", u"20-Feb-2024", u"AG001", u"0"})})
      << "read again at every entry";
  EXPECT_EQ(Text(u"lblName"), u"ENDORSED NAME");

  // The disabled button refuses ChooseCommand. The same command posted through UIF_ID_Msg still
  // sets Enquiry to 6 and navigates to EnqMain.htm.
  EXPECT_FALSE(fe.ChooseCommand(u"cmdEnquiry"));
  fe.MainDocument()->GetElementById(u"UIF_ID_Msg")->SetInnerHTML(u"cmdEnquiry");
  fe.Settle();
  EXPECT_EQ(fe.Cookies().Get(u"Enquiry"), std::optional<std::u16string>(u"6"));
  EXPECT_TRUE(Scripted(u"NavigatePage('EnqMain.htm')"));
}

TEST_F(PolicyEnquiryTest, EndorsementReadStatuses) {
  struct Case {
    std::int32_t status;
    std::vector<BStr> boxes;
    BStr name;
    BStr title;
  } cases[] = {
      {4, {u"Policy has been cancelled or Risk has been terminated on 15/05/2024"}, u"TAN AH KOW",
       u"Motor Endorsement Enquiry : VP0001"},
      {1, {u"Record Not Found."}, u"", u"Motor Endorsement Enquiry"},
      {3, {}, u"KEPT", u"Policy Enquiry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Each case answers ReadEH with risk 1 and the date set below. Status 4 shows the record with
    // its message, 1 clears the name, and 3 keeps the name and sets the plain Policy Enquiry
    // title.
    server.Answer(kReadEH, In({u"VP0001", u"1", u"20-Feb-2024", u"AG001", u"0"}), Joined(PolicyFields()), c.status);
    fe.Cookies().Set(u"IsEnquiryMode", u"Yes");
    ShowFrame();  // no policy handed over: the box shows CurPolicyNo, the read uses CurEndorsementDate
    // Set after the frame loads and before the Cover tab is entered again; that entry sends the
    // endorsement read.
    Shared().EnquiryPolicyNo = u"VP0001";
    Shared().PolicyEnquiry.CurEndorsementDate = u"20-Feb-2024";
    Shared().SelectedRiskNo = u"1";
    Shared().Policy.InsuredName = u"KEPT";
    ui->ClearTranscript();
    ASSERT_TRUE(fe.ChooseTab(u"POLCover"));
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(Shared().Policy.InsuredName, c.name);
    EXPECT_EQ(fe.Title(), c.title);
  }
}

}  // namespace
}  // namespace pelmar::enquiry::test
