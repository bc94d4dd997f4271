// The maintenance operations of the stand-in: the contract check, the NCD request read, the
// schedule's print mark, the cancellation of a read note and the latest-request statement.
#include <gtest/gtest.h>

#include <algorithm>

#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "platform/automation/ustring.h"

namespace pelmar::peers {
namespace {

const std::u16string P(1, u'\uFFFB'), F(1, u'\uFFFE');

TEST(MaintenanceHandlers, AgentContract) {
  const MaintenanceData& data = FixtureMaintenanceData();
  EXPECT_EQ(CheckAgentContract(data, u"A0001" + P + u"P01").error, 0);
  EXPECT_EQ(CheckAgentContract(data, u"A0002" + P + u"P01").error, 7);
  EXPECT_EQ(CheckAgentContract(data, u"A0002").error, 5);
}

TEST(MaintenanceHandlers, PrintMarkCountsEachPrint) {
  CoverNoteStore store;
  store.data = FixtureCoverNotePrintData();
  ASSERT_EQ(store.data.coverNotes.at(u"A-000215").fields[170], u"0");
  EXPECT_EQ(UpdatePrintSCI(store, u"A-000215").error, 0);
  EXPECT_EQ(UpdatePrintSCI(store, u"A-000215").error, 0);
  EXPECT_EQ(store.data.coverNotes.at(u"A-000215").fields[170], u"1");
  EXPECT_EQ(store.data.coverNotes.at(u"A-000215").fields[175], u"2");
  EXPECT_EQ(UpdatePrintSCI(store, u"A-999999").error, 1);
  EXPECT_EQ(UpdatePrintSCI(store, u"A-000203").error, 1);  // no record held
}

TEST(MaintenanceHandlers, NcdRequestByReference) {
  NcdRequestStore requests;
  std::vector<std::u16string> sent(18);
  sent[1] = u"AG001";
  sent[4] = u"CFN";
  sent[5] = u"WXA88";  // the car the NCD was earned with, given up for a newly registered one
  sent[6] = u"800101145678";
  sent[11] = u"WXY1234";
  sent[12] = u"PM2L252S002107";  // the chassis
  sent[17] = u"A-000215";
  const std::vector<IsmNcdScenario> scenarios = FixtureGlbDlgsData().ism;
  const std::u16string reference = requests.Keep(u"ISM", NcdRequestKind::IsmRequest, 0, sent);
  for (const std::u16string flag : {u"1", u"0"}) {
    const HandlerResult r = ReadNCDRequestByRefNo(requests, scenarios, reference + F + flag);
    ASSERT_EQ(r.error, 0);
    const std::vector<std::u16string> f = SplitText(r.returnValue, F);
    ASSERT_EQ(f.size(), kNcdRequestRecordFieldCount);
    EXPECT_EQ(f[6], u"CFN");
    // The vehicles where the ISM slip and the details page read them: the previous at 9, the
    // note's at 18, its chassis at 19 and nowhere else; the previous policy ISM named at 20 and 39.
    EXPECT_EQ(f[9], u"WXA88");
    EXPECT_EQ(f[18], u"WXY1234");
    EXPECT_EQ(f[19], u"PM2L252S002107");
    EXPECT_EQ(std::count(f.begin(), f.end(), u"PM2L252S002107"), 1);
    EXPECT_EQ(f[20], u"VPA/23/0041872");
    EXPECT_EQ(f[39], u"VPA/23/0041872");
    EXPECT_EQ(f[10], u"800101145678");
    // The levels ISM answered, and their percentages where the maintenance and the enquiry read them.
    EXPECT_EQ(f[27], u"3");
    EXPECT_EQ(f[28], u"38.33");
    EXPECT_EQ(f[31], u"2");
    EXPECT_EQ(f[32], u"30");
    EXPECT_EQ(f[29], scenarios[0].response[6]);
    EXPECT_EQ(f[30], scenarios[0].response[4]);
    EXPECT_EQ(f[40], scenarios[0].response[10]);
  }
  EXPECT_EQ(ReadNCDRequestByRefNo(requests, scenarios, u"ISM999999" + F + u"1").error, 1);
  EXPECT_EQ(ReadNCDRequestByRefNo(requests, scenarios, reference + P + u"1").error, 5);
}

TEST(MaintenanceHandlers, CancelOfAReadNoteAndTheReadAfter) {
  InsurerServer server(InsurerConfig());
  auto state = InstallCoverNoteHandlers(server);
  auto store = InstallCoverNotePrintHandlers(server, FixtureCoverNotePrintData(), state->store);
  auto cancel = [&](const std::u16string& number, const std::u16string& agent) {
    return CancelWithReason(*state, u"agent01", u"agent01" + P + number + P + agent + P + u"WRONG ENTRY" + P + u"C");
  };
  EXPECT_EQ(ReadCoverNoteForPrint(store->data, u"u" + P + u"A-000215" + P + u"A0001" + P + u"0").error, 0);
  EXPECT_EQ(cancel(u"A-000215", u"A0001").error, 0);
  const HandlerResult read = ReadCoverNoteForPrint(store->data, u"u" + P + u"A-000215" + P + u"A0001" + P + u"0");
  EXPECT_EQ(read.error, 2);
  EXPECT_FALSE(read.returnValue.empty());
  EXPECT_EQ(cancel(u"A-000215", u"A0001").error, 3);
  EXPECT_EQ(cancel(u"A-000204", u"A0001").error, 2);
  EXPECT_EQ(cancel(u"A-000100", u"AG001").error, 1);  // A0001's note
  state->cancelAnswerOnRequest = 2;
  EXPECT_EQ(cancel(u"A-000200", u"A0001").error, 2);
  EXPECT_EQ(cancel(u"A-000200", u"A0001").error, 0);
  // The cover-note screen's four-item form keeps its answers.
  EXPECT_EQ(CancelWithReason(*state, u"agent01", u"A-000100" + P + u"A0001" + P + u"R" + P + u"C").error, 0);
  EXPECT_EQ(CancelWithReason(*state, u"agent01", u"agent01" + P + u"A-000100" + P + u"A0001" + P + u"R").error, 5);
}

TEST(MaintenanceHandlers, LatestNcdRequestStatement) {
  InsurerServer server(InsurerConfig());
  auto dialogs = InstallGlbDlgsHandlers(server);
  std::vector<std::u16string> sent(18);
  sent[17] = u"A-000215";
  sent[4] = u"ENQ";
  dialogs->Requests()->Keep(u"ISM", NcdRequestKind::IsmRequest, 0, sent);
  sent[4] = u"CFO";
  const std::u16string confirmation = dialogs->Requests()->Keep(u"ISM", NcdRequestKind::IsmRequest, 0, sent);
  sent[4] = u"CCN";
  dialogs->Requests()->Keep(u"ISM", NcdRequestKind::IsmCancellation, 0, sent);
  auto sql = [&](const std::u16string& number) {
    return dialogs->Handle(u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
                           u"SELECT TOP 1 RefNo FROM NCDRequestMast WHERE CoverNoteNumber= '" + number +
                               u"' AND DocType NOT IN ('ENQ','CCN') ORDER BY ReqSeq DESC");
  };
  EXPECT_EQ(sql(u"A-000215").error, 0);
  EXPECT_EQ(sql(u"A-000215").returnValue, confirmation);
  EXPECT_EQ(sql(u"A-000216").returnValue, u"");
  EXPECT_NE(sql(u"A-000215' OR '1'='1").error, 0);
}

}  // namespace
}  // namespace pelmar::peers
