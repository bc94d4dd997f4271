// The stand-in's submission operations over a store of the fixture submissions.
#include <gtest/gtest.h>

#include <filesystem>

#include "peers/insurer/cncontrol/submission_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"

namespace pelmar::peers {
namespace {

constexpr char16_t P[] = u"\uFFFB";
constexpr char16_t F[] = u"\uFFFE";
constexpr char16_t I[] = u"\uFFFD";
constexpr char16_t kReadBE[] = u"UlvoGIUWR.CoverNote.ReadSubmissionBE";
constexpr char16_t kConfirm[] = u"UlvoGIUWR.CoverNote.ConfirmSubmission";
constexpr char16_t kReadEx[] = u"UlvoGIUWR.CoverNote.ReadSubmissionEx";
constexpr char16_t kSql[] = u"DazoRodazaded.Maintenance.ExecuteSQLStmt";

std::u16string In(std::initializer_list<std::u16string> params) { return JoinText(params, P); }

class SubmissionHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.agents = std::make_shared<AgentStore>(FixtureAgents(), FixtureLoginUsers());
    state.dialogs = std::make_shared<GlbDlgsHandlers>(FixtureGlbDlgsData());
    state.store = std::make_shared<SubmissionStore>();
    for (auto& submission : FixtureSubmissions()) state.store->Put(std::move(submission));
  }
  // A request of the user the input names, logged in: what the confirmation page sends.
  HandlerResult Run(const std::u16string& appId, const std::u16string& input) {
    return RunSubmission(state, SplitText(input, P).front(), appId, input);
  }
  HandlerResult RunAs(const std::u16string& loggedIn, const std::u16string& appId, const std::u16string& input) {
    return RunSubmission(state, loggedIn, appId, input);
  }
  std::vector<std::u16string> Fields(const HandlerResult& r) { return SplitText(r.returnValue, F); }
  std::u16string Stamp(const std::u16string& number) { return state.store->FindNumber(number)->stamp; }

  SubmissionState state;
  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(15, 4, 5))};
};

TEST_F(SubmissionHandlersTest, ReadAnswersTheConfirmationPagesRecord) {
  struct Case {
    std::u16string input;
    std::int32_t error;
  };
  const Case cases[] = {
      {In({u"clerk01", u"SUB000001", u"HQ", u"A0001"}), 0},
      {In({u"clerk01", u"sub000001", u"HQ", u"a0001"}), 0},
      {In({u"agent01", u"SUB000001", u"A0001", u"A0001"}), 4},
      {In({u"clerk01", u"SUB000009", u"HQ", u"A0001"}), 1},
      {In({u"clerk01", u"SUB000001", u"HQ", u"A0002"}), 1},
      {In({u"clerk01", u"SUB000001", u"HQ"}), 99},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(kReadBE, c.input).error, c.error) << ToUtf8(c.input);
  auto f = Fields(Run(kReadBE, In({u"clerk01", u"SUB000001", u"HQ", u"A0001"})));
  ASSERT_EQ(f.size(), 33u);
  EXPECT_EQ(f[0], Stamp(u"SUB000001"));
  EXPECT_EQ(f[4], std::u16string(u"A-000101") + I + u"A-000102");
  EXPECT_EQ(f[6], std::u16string(u"1234.50") + I + u"800");
  EXPECT_EQ(f[31], std::u16string(u"74.07") + I + u"48");
  EXPECT_EQ(f[9], u"Q");
  EXPECT_EQ(f[13], u"1049.32");
  EXPECT_EQ(f[14], u"cheque");
  EXPECT_EQ(f[24] + f[25] + f[26], u"");
}

TEST_F(SubmissionHandlersTest, ConfirmAuthorisesOnceWithTheStampOfItsOwnRead) {
  const std::u16string stamp1 = Stamp(u"SUB000001");
  const std::u16string stamp2 = Stamp(u"SUB000002");
  ASSERT_NE(stamp1, stamp2);
  struct Case {
    std::u16string input;
    std::int32_t error;
  };
  const Case before[] = {
      {In({u"clerk01", u"SUB000001", stamp2, u"A0001"}), 1},  // another submission's stamp
      {In({u"agent01", u"SUB000001", stamp1, u"A0001"}), 4},
      {In({u"clerk01", u"SUB000001", stamp1}), 99},
      {In({u"clerk01", u"SUB000001", stamp1, u"A0001"}), 0},
      {In({u"clerk01", u"SUB000001", stamp1, u"A0001"}), 1},  // stale now
  };
  for (const Case& c : before) EXPECT_EQ(Run(kConfirm, c.input).error, c.error) << ToUtf8(c.input);
  auto read = Run(kReadBE, In({u"clerk01", u"SUB000001", u"HQ", u"A0001"}));
  EXPECT_EQ(read.error, 2);
  auto f = Fields(read);
  EXPECT_EQ(f[24], u"AUT000001");
  EXPECT_EQ(f[25], u"clerk01");
  EXPECT_EQ(f[26], u"14-Jun-2024 03:04:05 PM");
  EXPECT_EQ(Run(kConfirm, In({u"clerk01", u"SUB000001", f[0], u"A0001"})).error, 2);
  state.store->MarkUploaded(u"SUB000002");
  EXPECT_EQ(Run(kReadBE, In({u"clerk01", u"SUB000002", u"HQ", u"A0001"})).error, 3);
  EXPECT_EQ(Run(kConfirm, In({u"clerk01", u"SUB000002", Stamp(u"SUB000002"), u"A0001"})).error, 3);
}

// The administrator's right is the logged-in user's, and the user named in the input (the one
// written as the authoriser) must be that user: an agent naming the clerk reads and confirms
// nothing, nor does the clerk naming another user.
TEST_F(SubmissionHandlersTest, OnlyTheLoggedInAdministratorReadsAndConfirmsInItsOwnName) {
  const std::u16string stamp = Stamp(u"SUB000001");
  struct Case {
    const char16_t* loggedIn;
    const char16_t* named;
    std::int32_t error;
  };
  const Case cases[] = {
      {u"agent01", u"clerk01", 4}, {u"clerk01", u"agent01", 4}, {u"", u"clerk01", 4},
      {u"nobody", u"nobody", 4},   {u"agent01", u"agent01", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(std::u16string(c.loggedIn) + u" naming " + c.named));
    EXPECT_EQ(RunAs(c.loggedIn, kReadBE, In({c.named, u"SUB000001", u"HQ", u"A0001"})).error, c.error);
    EXPECT_EQ(RunAs(c.loggedIn, kConfirm, In({c.named, u"SUB000001", stamp, u"A0001"})).error, c.error);
  }
  EXPECT_EQ(state.store->FindNumber(u"SUB000001")->authNumber, u"");
  EXPECT_EQ(RunAs(u"clerk01", kConfirm, In({u"clerk01", u"SUB000001", stamp, u"A0001"})).error, 0);
  EXPECT_EQ(state.store->FindNumber(u"SUB000001")->authBy, u"clerk01");
}

TEST_F(SubmissionHandlersTest, SqlStatementsAreViewsOfTheStore) {
  auto payModes = [&](const std::u16string& number) {
    return Run(kSql, u"SELECT PayMode FROM SubmissionPayment WHERE SubmissionCode = '" + number + u"'");
  };
  auto status = [&](const std::u16string& number) {
    return Run(kSql, u"SELECT ConfirmationStatus FROM Submission WHERE SubmissionCode = '" + number + u"'").returnValue;
  };
  EXPECT_EQ(payModes(u"SUB000001").returnValue, u"Q");
  EXPECT_EQ(payModes(u"SUB000009").returnValue, u"");
  EXPECT_EQ(payModes(u"S''1").error, 0);
  // One row per payment, in payment order.
  auto online = *state.store->FindNumber(u"SUB000002");
  online.payments.push_back({u"Q", u"RHB", u"9", u"", u"1", u""});
  state.store->Put(online);
  EXPECT_EQ(payModes(u"SUB000002").returnValue, std::u16string(u"W") + P + u"Q");
  EXPECT_EQ(status(u"SUB000002"), u"");
  state.store->SetConfirmationStatus(u"SUB000002", u"1");
  EXPECT_EQ(status(u"SUB000002"), u"1");
  // Other statements are the global dialogs'.
  const std::u16string other = u"SELECT * FROM Agent WHERE AgentCode = 'AG002'";
  EXPECT_EQ(Run(kSql, other).returnValue, state.dialogs->Handle(kSql, other).returnValue);
  EXPECT_EQ(Run(kSql, u"SELECT PayMode FROM SubmissionPayment WHERE SubmissionCode = 'a''").error, kBadStatement);
}

TEST_F(SubmissionHandlersTest, ListReadCarriesTheReportFields) {
  auto r = Run(kReadEx, In({u"clerk01", u"SUB000002", u"A0001"}));
  ASSERT_EQ(r.error, 0);
  auto f = Fields(r);
  ASSERT_EQ(f.size(), 38u);
  EXPECT_EQ(f[1], u"13-Jun-2024");
  EXPECT_EQ(f[9], u"W");
  EXPECT_EQ(f[18], u"APP-778");
  EXPECT_EQ(f[33], u"10");
  EXPECT_EQ(f[34], u"T");
  EXPECT_EQ(f[37], u"GST-0001");
  auto cheque = Fields(Run(kReadEx, In({u"clerk01", u"SUB000001", u"A0001"})));
  EXPECT_EQ(cheque[14], std::u16string(u"Handed in at the KL branch") + I + u"Second line");
  EXPECT_EQ(cheque[15], std::u16string(I) + u"C");  // the second note cancelled
  EXPECT_EQ(Run(kReadEx, In({u"clerk01", u"SUB000009", u"A0001"})).error, 1);
}

TEST_F(SubmissionHandlersTest, AuthorisationSearchAndExportAreViewsOfTheStore) {
  const std::u16string kSearch = u"UlvoGIUWR.CoverNote.BrowseSubmissionAuth";
  Run(kConfirm, In({u"clerk01", u"SUB000001", Stamp(u"SUB000001"), u"A0001"}));
  struct Case {
    std::u16string filter, code;
    std::vector<std::u16string> numbers;  // empty: error 1
  };
  const Case cases[] = {
      {u"sub;;M", u"0", {u"SUB000001", u"SUB000002"}},
      {u"000002;;M", u"0", {u"SUB000002"}},
      {u"a0001;A0001;M", u"1", {u"SUB000001", u"SUB000002"}},
      {u";;A0002;M", u"3", {}},
      {u"AUT;;M", u"2", {u"SUB000001"}},
      {u"clerk;;M", u"4", {u"SUB000001"}},
      {u";;;N", u"3", {}},
      // By date as the dialogs send it: from ";" to, either left open; both days in.
      {u";;;M", u"3", {u"SUB000001", u"SUB000002"}},
      {u"13-Jun-2024;;;M", u"3", {u"SUB000002"}},
      {u";12-Jun-2024;A0001;M", u"3", {u"SUB000001"}},
      {u"12-Jun-2024;13-Jun-2024;;M", u"3", {u"SUB000001", u"SUB000002"}},
      {u"01-Jul-2024;31-Jul-2024;;M", u"3", {}},
      {u"O''Brien;;M", u"0", {}},
  };
  for (const Case& c : cases) {
    auto r = Run(kSearch, In({u"clerk01", c.filter, u"", c.code}));
    std::vector<std::u16string> numbers;
    for (const auto& row : SplitText(r.returnValue, u"\uFFFF")) numbers.push_back(SplitText(row, F).at(0));
    if (c.numbers.empty()) {
      EXPECT_EQ(r.error, 1) << ToUtf8(c.filter);
    } else {
      EXPECT_EQ(r.error, 0) << ToUtf8(c.filter);
      EXPECT_EQ(numbers, c.numbers) << ToUtf8(c.filter);
    }
  }
  auto row = SplitText(Run(kSearch, In({u"clerk01", u"SUB000001;;M", u"", u"0"})).returnValue, F);
  EXPECT_EQ(row, (std::vector<std::u16string>{u"SUB000001", u"A0001", u"12-Jun-2024", u"AUT000001", u"clerk01"}));
  EXPECT_EQ(Run(kSearch, In({u"clerk01", u"x", u"", u"0"})).error, 99);
  // A date search needs both bounds' places, and a bound that is a date.
  EXPECT_EQ(Run(kSearch, In({u"clerk01", u";A0001;M", u"", u"3"})).error, 99);
  EXPECT_EQ(Run(kSearch, In({u"clerk01", u"'x';;;M", u"", u"3"})).error, 99);
  // A criterion number no whole number holds is a bad request.
  EXPECT_EQ(Run(kSearch, In({u"clerk01", u"sub;;M", u"", u"08888888888"})).error, 99);
  EXPECT_EQ(Run(kSearch, In({u"clerk01", u"sub;;M", u"", u"-08888888888"})).error, 99);

  const std::u16string kExport = u"UlvoGIUWR.CoverNote.ExportTransaction";
  EXPECT_EQ(Run(kExport, In({u"clerk01", u"SUB000001", u"F07", u"A0001"})).returnValue,
            u"A-000101,03-Jun-2024,WAA1234,1049.32\r\nA-000102,05-Jun-2024,WBB5678,680");
  EXPECT_EQ(Run(kExport, In({u"clerk01", u"SUB000009", u"F07", u"A0001"})).error, 1);
}

TEST_F(SubmissionHandlersTest, OutstandingNotesAreSubmittedOnce) {
  state.coverNotes = std::make_shared<CoverNoteStore>();
  auto& stock = state.coverNotes->stock;
  stock.AddRange(u"A0001", u"Q", 1, 3);
  stock.AddRange(u"A0002", u"Q", 4, 4);
  for (const char16_t* number : {u"Q-000001", u"Q-000002", u"Q-000004"}) {
    stock.UseNumber(number == std::u16string(u"Q-000004") ? u"A0002" : u"A0001", number);
    state.coverNotes->Add(number, {0, CoverNoteFields({{2, u"2024-06-10 09:30:00"}, {24, u"500.00"}, {25, u"WXY1"},
                                                       {27, u"01"}})});
  }
  state.coverNotes->Add(u"Q-000003", {0, CoverNoteFields({{25, u"UNUSED"}})});  // its number not used
  const std::u16string kBrowse = u"UlvoGIUWR.CoverNote.BrowseOSSubmission";
  const std::u16string kWrite = u"UlvoGIUWR.CoverNote.WriteSubmission";
  auto browse = Run(kBrowse, u"A0001");
  ASSERT_EQ(browse.error, 0);
  auto rows = SplitText(browse.returnValue, u"\uFFFF");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], JoinText({u"Q-000001", u"10-Jun-2024", u"WXY1", u"500.00"}, F));
  const std::u16string payment = JoinText({u"Q", u"MAYBANK", u"777", u"14-Jun-2024", u"1000"}, I);
  struct Case {
    std::u16string input;
    std::int32_t error;
  };
  const Case writes[] = {
      {In({u"A0001", u"Q-000004", payment, u""}), 1},            // another agent's note
      {In({u"A0001", u"Q-000003", payment, u""}), 1},            // not written
      {In({u"A0001", u"Q-000001", u"Q", u""}), 99},              // a short payment
      {In({u"A0001", JoinText({u"Q-000001", u"Q-000002"}, I), payment, u"by hand"}), 0},
      {In({u"A0001", u"Q-000001", payment, u""}), 1},            // submitted already
  };
  std::u16string number;
  for (const Case& c : writes) {
    auto r = Run(kWrite, c.input);
    EXPECT_EQ(r.error, c.error) << ToUtf8(c.input);
    if (r.error == 0) number = r.returnValue;
  }
  EXPECT_EQ(number, u"SUB000003");
  EXPECT_EQ(Run(kBrowse, u"A0001").error, 1);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.ReadSubmission", In({u"A0001", number})).returnValue,
            JoinText({u"SUB000003", u"A0001", u"14-Jun-2024", std::u16string(u"Q-000001") + I + u"Q-000002"}, F));
  auto f = Fields(Run(kReadBE, In({u"clerk01", number, u"HQ", u"A0001"})));
  EXPECT_EQ(f[9], u"Q");
  EXPECT_EQ(f[8], std::u16string(u"500.00") + I + u"500.00");
}

// Each note submitted carries its own figures to the submission list: the gross premium its
// printed cover note shows (the total less stamp duty, service tax and GST), its service tax, stamp
// duty and GST, and the total as payable and nett amount.
TEST_F(SubmissionHandlersTest, EachNoteCarriesItsOwnGrossStampDutyAndTax) {
  state.coverNotes = std::make_shared<CoverNoteStore>();
  state.coverNotes->stock.AddRange(u"A0001", u"Q", 1, 3);
  struct Note {
    const char16_t *number, *tax, *stamp, *total, *gst;
  };
  const Note notes[] = {{u"Q-000001", u"0.00", u"10.00", u"1644.05", u""},
                        {u"Q-000002", u"69.30", u"10.00", u"1234.56", u""},
                        {u"Q-000003", u"0", u"10", u"1060", u"50.00"}};
  for (const Note& n : notes) {
    state.coverNotes->stock.UseNumber(u"A0001", n.number);
    state.coverNotes->Add(n.number, {0, CoverNoteFields({{2, u"2024-06-10 09:30:00"}, {22, n.tax}, {23, n.stamp},
                                                         {24, n.total}, {25, u"WXY1"}, {27, u"01"}, {197, n.gst}})});
  }
  const std::u16string payment = JoinText({u"C", u"", u"", u"", u"3938.61"}, I);
  auto written = Run(u"UlvoGIUWR.CoverNote.WriteSubmission",
                     In({u"A0001", JoinText({u"Q-000001", u"Q-000002", u"Q-000003"}, I), payment, u""}));
  ASSERT_EQ(written.error, 0);
  auto f = Fields(Run(kReadEx, In({u"clerk01", written.returnValue, u"A0001"})));
  ASSERT_GE(f.size(), 36u);
  auto list = [](std::initializer_list<std::u16string> items) { return JoinText(items, I); };
  EXPECT_EQ(f[6], list({u"1634.05", u"1155.26", u"1000.00"}));  // gross premium
  EXPECT_EQ(f[16], list({u"0.00", u"69.30", u"0.00"}));         // service tax
  EXPECT_EQ(f[17], list({u"10.00", u"10.00", u"10.00"}));       // stamp duty
  EXPECT_EQ(f[35], list({u"0.00", u"0.00", u"50.00"}));         // GST
  EXPECT_EQ(f[24], list({u"1644.05", u"1234.56", u"1060.00"}));  // payable
  EXPECT_EQ(f[8], list({u"1644.05", u"1234.56", u"1060.00"}));   // nett, no commission
}

TEST_F(SubmissionHandlersTest, ConfirmedSubmissionsAreListedAndUploadedOnce) {
  const std::u16string kBrowse = u"UlvoGIUWR.CoverNote.BrowseSubmission";
  const std::u16string kUpload = u"UlvoGIUWR.CoverNote.UploadSubmission";
  EXPECT_EQ(Run(kBrowse, u"").error, 1);  // none authorised yet
  Run(kConfirm, In({u"clerk01", u"SUB000001", Stamp(u"SUB000001"), u"A0001"}));
  EXPECT_EQ(Run(kBrowse, u"").returnValue, JoinText({u"A0001", u"SUB000001", u"12-Jun-2024"}, F));
  EXPECT_EQ(Run(kBrowse, u"a0001").error, 0);
  EXPECT_EQ(Run(kBrowse, u"A0002").error, 1);
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Upload"));
  struct Case {
    std::u16string input;
    std::int32_t error;
  };
  const Case cases[] = {
      {In({u"A0001", u"SUB000002", u"C:\\Upload\\"}), 1},   // not authorised
      {In({u"A0001", u"SUB000001", u"C:\\Missing\\"}), 1},  // no such folder
      {In({u"A0001", u"SUB000001"}), 99},
      {In({u"A0001", u"SUB000001", u"C:\\Upload\\"}), 0},
      {In({u"A0001", u"SUB000001", u"C:\\Upload\\"}), 1},   // uploaded already
  };
  for (const Case& c : cases) EXPECT_EQ(Run(kUpload, c.input).error, c.error) << ToUtf8(c.input);
  const auto folder = files::ToLocalPath(u"C:\\Upload");
  EXPECT_EQ(files::ReadAnsiText(folder / "A0001-SUB000001-MTCNOTE.TXT"),
            u"A-000101,03-Jun-2024,WAA1234,1234.50,1049.32\r\nA-000102,05-Jun-2024,WBB5678,800,680\r\n");
  EXPECT_TRUE(std::filesystem::exists(folder / "A0001-SUB000001-MTCNEXT.TXT"));
  EXPECT_EQ(Run(kReadBE, In({u"clerk01", u"SUB000001", u"HQ", u"A0001"})).error, 3);
  EXPECT_EQ(Run(kBrowse, u"").error, 1);  // listed no more
  // An error asked for a submission: answered without acting.
  Run(kConfirm, In({u"clerk01", u"SUB000002", Stamp(u"SUB000002"), u"A0001"}));
  state.uploadErrors[u"SUB000002"] = 99;
  EXPECT_EQ(Run(kUpload, In({u"A0001", u"SUB000002", u"C:\\Upload\\"})).error, 99);
  EXPECT_FALSE(state.store->FindNumber(u"SUB000002")->uploaded);
}

TEST_F(SubmissionHandlersTest, FailModes) {
  state.QueueError(kReadBE, 5);
  EXPECT_EQ(Run(kReadBE, In({u"clerk01", u"SUB000001", u"HQ", u"A0001"})).error, 5);
  state.QueueError(kConfirm, 99);
  EXPECT_EQ(Run(kConfirm, In({u"clerk01", u"SUB000001", Stamp(u"SUB000001"), u"A0001"})).error, 99);
  EXPECT_TRUE(state.store->FindNumber(u"SUB000001")->authNumber.empty());  // nothing done
  state.fieldCount = 20;
  EXPECT_EQ(Fields(Run(kReadBE, In({u"clerk01", u"SUB000001", u"HQ", u"A0001"}))).size(), 20u);
  EXPECT_EQ(Fields(Run(kReadEx, In({u"clerk01", u"SUB000001", u"A0001"}))).size(), 20u);
  state.fieldCount = 0;
  state.unequalLists = true;
  auto f = Fields(Run(kReadBE, In({u"clerk01", u"SUB000001", u"HQ", u"A0001"})));
  EXPECT_EQ(SplitText(f[5], I).size(), 1u);
  EXPECT_EQ(SplitText(f[4], I).size(), 2u);
}

}  // namespace
}  // namespace pelmar::peers
