// Synchronisation end to end: the insurer-server stand-in over loopback with the synchronisation
// operations over fixture data, the remote-call component registered in-process, and a local
// database made from the local schema.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "client/proxy/client_proxy.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/records/schema.h"
#include "client/synch/client_synch.h"
#include "client/text/delimited.h"
#include "peers/insurer/common/synch_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/codepage.h"
#include "platform/automation/vb.h"
#include "platform/db/connection.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

using namespace pelmar;
using namespace pelmar::client;
using peers::DownloadRecord;
using peers::FixtureRow;
using peers::SynchFixture;
using registry::Root;

namespace {

const std::u16string kSep(ParamSeparator);
constexpr char16_t kRunTime[] = u"05-Jan-2005 09:07:03 PM";

// Rows of a small agency: two code tables, a two-column key, the user's own row, cover notes and
// records of every download kind, on pages of two records.
SynchFixture FirstFixture() {
  SynchFixture f;
  f.pageSize = 2;
  f.reference = {
      {u"User", {{u"agent01", u"01-Jan-2005", u"1", u"0", u"1"}}, {}},
      {u"State",
       {FixtureRow(u"State", {{u"StateCode", u"01"}, {u"Description", u"Johor"}}),
        FixtureRow(u"State", {{u"StateCode", u"14"}, {u"Description", u"Kuala Lumpur"}}),
        FixtureRow(u"State", {{u"StateCode", u"O'B"}, {u"Description", u"Apostrophe's own"}})},
       {}},
      {u"NotOnThisWorkstation", {{u"x", u"y"}}, {}},
      {u"MotorTariffRate",
       {FixtureRow(u"MotorTariffRate", {{u"MotorClassCode", u"PC"}, {u"VehicleUOMCode", u"CC"}, {u"Rate", u"1.5"}}),
        FixtureRow(u"MotorTariffRate", {{u"MotorClassCode", u"PC"}, {u"VehicleUOMCode", u"KW"}, {u"Rate", u"2"}})},
       {}},
  };
  f.coverNotes = {FixtureRow(u"CoverNote", {{u"CoverNoteNumber", u"CN0001"}, {u"AgentCode", u"AG1"},
                                            {u"InsuredName", u"Tan Ah Kow"}, {u"GrossPremium", u"512.40"}}),
                  FixtureRow(u"CoverNote", {{u"CoverNoteNumber", u"CN'0002"}, {u"InsuredName", u"O'Neil"}})};
  auto policy = [](const std::u16string& table, const std::u16string& number, const std::u16string& insured) {
    DownloadRecord r;
    r.main = FixtureRow(table, {{u"PolicyNumber", number}, {u"InsuredName", insured}, {u"SumInsured", u"35000"},
                                {u"EffectiveDate", u"01-Feb-2005"}});
    r.parts[0] = {FixtureRow(table + u"Vehicle", {{u"PolicyNumber", u"ignored"}, {u"VehicleNumber", u"WXY" + number},
                                                  {u"YearMade", u"2001"}})};
    r.parts[1] = {FixtureRow(table + u"ExtendedCover", {{u"PolicyNumber", number}, {u"ExtendedCoverCode", u"WS"}}),
                  FixtureRow(table + u"ExtendedCover", {{u"PolicyNumber", number}, {u"ExtendedCoverCode", u"FL"}})};
    r.parts[2] = {FixtureRow(table + u"Driver", {{u"PolicyNumber", number}, {u"DriverName", u"Driver of " + number}})};
    return r;
  };
  auto& policies = f.downloads[std::u16string(kMasterPolicySyncAppId)];
  for (const char16_t* n : {u"P1", u"P2", u"P3"}) policies.push_back(policy(u"MotorMasterPolicy", n, u"Insured " + std::u16string(n)));
  f.downloads[std::u16string(kRenewalSyncAppId)] = {policy(u"MotorRenewal", u"R1", u"Renewing")};
  DownloadRecord cn;
  cn.main = FixtureRow(u"MotorCNote", {{u"CoverNoteNumber", u"MC1"}, {u"Uploaded", u"1"}});
  cn.parts[0] = {FixtureRow(u"MotorCNoteVehicle", {{u"VehicleNumber", u"JKL1"}})};
  cn.parts[2] = {FixtureRow(u"MotorCNoteDriver", {{u"CoverNoteNumber", u"MC1"}, {u"DriverName", u"Lim"}})};
  f.downloads[std::u16string(kMotorCNoteSyncAppId)] = {cn};
  DownloadRecord claim;
  claim.main = FixtureRow(u"ClaimSummary", {{u"ClaimKey", u"C1"}, {u"ReserveAmount", u"1000"}});
  claim.parts[0] = {FixtureRow(u"ClaimSummaryCase", {{u"ClaimKey", u"C1"}, {u"CaseNumber", u"K1"}}),
                    FixtureRow(u"ClaimSummaryCase", {{u"ClaimKey", u"C1"}, {u"CaseNumber", u"K2"}})};
  claim.parts[2] = {FixtureRow(u"ClaimSummaryPayment", {{u"ClaimKey", u"C1"}, {u"PaymentNumber", u"PY1"}})};
  f.downloads[std::u16string(kClaimSummarySyncAppId)] = {claim};
  return f;
}

class SynchTest : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    auto& reg = Reg();
    reg.SetString(Root::LocalMachine, kPelmarKey, u"Data Source", u"(local)");
    reg.SetString(Root::LocalMachine, kPelmarKey, u"Initial Catalog", u"PelmarClient");
    reg.SetString(Root::LocalMachine, kPelmarKey, u"Error Log Path", u"D:\\Logs\\");
    std::filesystem::create_directories(files::ToLocalPath(u"D:\\Logs\\"));

    db::CreateDatabase(u"(local)", u"PelmarClient");
    local = db::Connection::Create();
    local->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=PelmarClient");
    CreateLocalSchema(*local);
    // What login stored for the user.
    local->Execute(u"INSERT INTO [User] (UserId, Name, UserType, AgentCode, ReadOnly) VALUES ('agent01', 'Ahmad', "
                   u"'AGENT', 'AG1', 0)");

    standIn = std::make_shared<peers::SynchStandIn>(FirstFixture());
    peers::InstallSynchHandlers(*server, standIn);
    LogIn(u"agent01", u"Secret01");
    ClassRegistry::Instance().Register(ClientProxy::Class());
    clock->Set(vb::DateSerial(2005, 1, 5) + vb::TimeSerial(21, 7, 3));
  }

  void TearDown() override {
    ClassRegistry::Instance().Unregister(CLSID_ClientProxy);
    ProxyFixture::TearDown();
    local.reset();
  }

  static std::int32_t Run() {
    ClientSynch synch;
    std::int32_t error = 12345;
    EXPECT_EQ(synch.Synchronise(error), S_OK);
    return error;
  }
  static std::pair<std::int32_t, std::u16string> LastSynch() {
    ClientSynch synch;
    std::pair<std::int32_t, std::u16string> out{12345, u"untouched"};
    EXPECT_EQ(synch.GetLastSynchDateTime(out.second, out.first), S_OK);
    return out;
  }

  // The rows of a query, fields joined by "|" and rows by "\n" (NULL as "~").
  std::string Rows(std::u16string_view sql) {
    auto rs = local->Execute(sql);
    std::string text;
    while (rs && !rs->Eof()) {
      if (!text.empty()) text += "\n";
      for (std::int32_t j = 0; j < rs->GetFields().Count(); ++j) {
        if (j) text += "|";
        const Variant v = rs->GetFields().Item(j).Value();
        text += v.IsNull() ? "~" : ToUtf8(v.ToBStr());
      }
      rs->MoveNext();
    }
    return text;
  }
  std::vector<std::u16string> InputsOf(std::u16string_view appId) const {
    std::vector<std::u16string> inputs;
    for (const auto& r : server->Requests())
      if (r.appId == appId) inputs.push_back(r.input);
    return inputs;
  }

  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  ScopedClock scopedClock{clock};
  std::shared_ptr<db::Connection> local;
  std::shared_ptr<peers::SynchStandIn> standIn;
};

}  // namespace

TEST_F(SynchTest, FirstRunFillsAnEmptyDatabase) {
  ASSERT_EQ(Run(), 0);

  // Reference tables: keys with apostrophes are plain values; the unlisted table is skipped and
  // its name still goes back to the server.
  EXPECT_EQ(Rows(u"SELECT StateCode, Description FROM State ORDER BY StateCode"),
            "01|Johor\n14|Kuala Lumpur\nO'B|Apostrophe's own");
  EXPECT_EQ(Rows(u"SELECT * FROM MotorTariffRate ORDER BY VehicleUOMCode"),
            "PC|CC|1.5|05/01/2005 9:07:03 PM\nPC|KW|2|05/01/2005 9:07:03 PM");
  const auto refInputs = InputsOf(kReferenceSyncAppId);
  ASSERT_EQ(refInputs.size(), 5u);
  EXPECT_EQ(refInputs[0], u"agent01" + kSep);
  EXPECT_EQ(refInputs[3], u"agent01" + kSep + u"NotOnThisWorkstation");
  // The user's own row: only the session flags and the date; login's columns stay.
  EXPECT_EQ(Rows(u"SELECT Name, UserType, AgentCode, ReadOnly, TransactionPassword, CNPaymentInfo FROM [User]"),
            "Ahmad|AGENT|AG1|True|False|True");

  // Cover notes: all stored, then acknowledged.
  EXPECT_EQ(Rows(u"SELECT CoverNoteNumber, AgentCode, InsuredName, GrossPremium FROM CoverNote ORDER BY 1"),
            "CN'0002|~|O'Neil|~\nCN0001|AG1|Tan Ah Kow|512.4");
  EXPECT_EQ(standIn->Acknowledgements(), std::vector<std::u16string>{u"CN-ACK-0001"});

  // Paged downloads: two pages of policies, the cursor of the page's last record sent back.
  EXPECT_EQ(InputsOf(kMasterPolicySyncAppId),
            (std::vector<std::u16string>{u"agent01" + kSep, u"agent01" + kSep + u"R2", u"agent01" + kSep + u"R3"}));
  EXPECT_EQ(Rows(u"SELECT PolicyNumber, InsuredName, SumInsured, TimeStamp FROM MotorMasterPolicy ORDER BY 1"),
            "P1|Insured P1|35000|05/01/2005 9:07:03 PM\nP2|Insured P2|35000|05/01/2005 9:07:03 PM\n"
            "P3|Insured P3|35000|05/01/2005 9:07:03 PM");
  EXPECT_EQ(Rows(u"SELECT PolicyNumber, VehicleNumber, YearMade FROM MotorMasterPolicyVehicle WHERE PolicyNumber = 'P2'"),
            "P2|WXYP2|2001");
  EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM MotorMasterPolicyExtendedCover"), "6");
  EXPECT_EQ(Rows(u"SELECT DriverName FROM MotorRenewalDriver"), "Driver of R1");
  EXPECT_EQ(Rows(u"SELECT CoverNoteNumber, Uploaded FROM MotorCNote"), "MC1|True");
  EXPECT_EQ(Rows(u"SELECT CoverNoteNumber, VehicleNumber FROM MotorCNoteVehicle"), "MC1|JKL1");
  EXPECT_EQ(Rows(u"SELECT CaseNumber FROM ClaimSummaryCase ORDER BY 1"), "K1\nK2");
  EXPECT_EQ(Rows(u"SELECT PaymentNumber FROM ClaimSummaryPayment"), "PY1");
  EXPECT_TRUE(standIn->LoggedErrors().empty());

  // The run's start was stamped first; the reference step then wrote the server's date of the user.
  EXPECT_EQ(LastSynch(), (std::pair<std::int32_t, std::u16string>{0, u"01-Jan-2005"}));
}

TEST_F(SynchTest, SecondRunAppliesUpdatesAndDeletions) {
  ASSERT_EQ(Run(), 0);
  clock->AdvanceMs(3600 * 1000);
  standIn->Edit([](SynchFixture& f) {
    f.reference = {
        {u"State", {FixtureRow(u"State", {{u"StateCode", u"14"}, {u"Description", u"Wilayah"}})}, {{u"01"}, {u"O'B"}}},
        {u"MotorTariffRate", {}, {{u"PC", u"KW"}}},
    };
    f.coverNotes.clear();
    DownloadRecord p1;
    p1.main = FixtureRow(u"MotorMasterPolicy", {{u"PolicyNumber", u"P1"}, {u"InsuredName", u"Renamed"}});
    p1.parts[0] = {FixtureRow(u"MotorMasterPolicyVehicle", {{u"VehicleNumber", u"WXYP1"}, {u"YearMade", u"2003"}})};
    // No extended covers: the stored ones stay; two drivers replace the stored one.
    p1.parts[2] = {FixtureRow(u"MotorMasterPolicyDriver", {{u"PolicyNumber", u"P1"}, {u"DriverName", u"A"}}),
                   FixtureRow(u"MotorMasterPolicyDriver", {{u"PolicyNumber", u"P1"}, {u"DriverName", u"B"}})};
    f.downloads[std::u16string(kMasterPolicySyncAppId)] = {p1};
    DownloadRecord claim;
    claim.main = FixtureRow(u"ClaimSummary", {{u"ClaimKey", u"C1"}, {u"Status", u"CL"}});
    claim.parts[0] = {FixtureRow(u"ClaimSummaryCase", {{u"ClaimKey", u"C1"}, {u"CaseNumber", u"K9"}})};
    f.downloads[std::u16string(kClaimSummarySyncAppId)] = {claim};
  });
  ASSERT_EQ(Run(), 0);

  EXPECT_EQ(Rows(u"SELECT StateCode, Description FROM State"), "14|Wilayah");
  EXPECT_EQ(Rows(u"SELECT VehicleUOMCode FROM MotorTariffRate"), "CC");
  EXPECT_TRUE(standIn->Acknowledgements().size() == 1);  // no cover notes: nothing to acknowledge
  // The main row is updated in place: columns the record leaves empty become NULL.
  EXPECT_EQ(Rows(u"SELECT InsuredName, SumInsured, TimeStamp FROM MotorMasterPolicy WHERE PolicyNumber = 'P1'"),
            "Renamed|~|05/01/2005 10:07:03 PM");
  EXPECT_EQ(Rows(u"SELECT YearMade FROM MotorMasterPolicyVehicle WHERE PolicyNumber = 'P1'"), "2003");
  EXPECT_EQ(Rows(u"SELECT ExtendedCoverCode FROM MotorMasterPolicyExtendedCover WHERE PolicyNumber = 'P1' ORDER BY 1"),
            "FL\nWS");
  EXPECT_EQ(Rows(u"SELECT DriverName FROM MotorMasterPolicyDriver WHERE PolicyNumber = 'P1' ORDER BY 1"), "A\nB");
  EXPECT_EQ(Rows(u"SELECT DriverName FROM MotorMasterPolicyDriver WHERE PolicyNumber = 'P2'"), "Driver of P2");
  EXPECT_EQ(Rows(u"SELECT CaseNumber FROM ClaimSummaryCase"), "K9");
  EXPECT_EQ(Rows(u"SELECT PaymentNumber FROM ClaimSummaryPayment"), "PY1");
  EXPECT_EQ(LastSynch().second, u"05-Jan-2005 10:07:03 PM");
}

TEST_F(SynchTest, FailureInsideARecordKeepsItsOldRowsAndIsReported) {
  ASSERT_EQ(Run(), 0);
  clock->AdvanceMs(60 * 1000);
  standIn->Edit([](SynchFixture& f) {
    DownloadRecord p1;
    p1.main = FixtureRow(u"MotorMasterPolicy", {{u"PolicyNumber", u"P1"}, {u"InsuredName", u"Half written"}});
    p1.parts[1] = {FixtureRow(u"MotorMasterPolicyExtendedCover", {{u"PolicyNumber", u"P1"}, {u"ExtendedCoverCode", u"NEW"}})};
    // The driver part fails after the main row, the extended covers and the deletion of the drivers.
    p1.parts[2] = {FixtureRow(u"MotorMasterPolicyDriver", {{u"PolicyNumber", u"P1"}, {u"DateOfBirth", u"no date"}})};
    DownloadRecord p2;
    p2.main = FixtureRow(u"MotorMasterPolicy", {{u"PolicyNumber", u"P2"}, {u"InsuredName", u"Next one"}});
    f.downloads[std::u16string(kMasterPolicySyncAppId)] = {p1, p2};
    f.coverNotes.clear();
    f.reference.clear();
  });
  EXPECT_EQ(Run(), kSynchRecordsNotSaved);

  EXPECT_EQ(Rows(u"SELECT InsuredName FROM MotorMasterPolicy WHERE PolicyNumber = 'P1'"), "Insured P1");
  EXPECT_EQ(Rows(u"SELECT ExtendedCoverCode FROM MotorMasterPolicyExtendedCover WHERE PolicyNumber = 'P1' ORDER BY 1"),
            "FL\nWS");
  EXPECT_EQ(Rows(u"SELECT DriverName FROM MotorMasterPolicyDriver WHERE PolicyNumber = 'P1'"), "Driver of P1");
  EXPECT_EQ(Rows(u"SELECT InsuredName FROM MotorMasterPolicy WHERE PolicyNumber = 'P2'"), "Next one");
  const auto logged = standIn->LoggedErrors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].table, u"MotorMasterPolicy");
  EXPECT_EQ(logged[0].key, u"P1");
  EXPECT_EQ(logged[0].userId, u"agent01");
  EXPECT_EQ(logged[0].message, u"Failed to save record!");
  // The later downloads still ran; the date is put back to that of the last good run.
  EXPECT_EQ(InputsOf(kClaimSummarySyncAppId).size(), 4u);
  EXPECT_EQ(LastSynch().second, u"01-Jan-2005");
}

TEST_F(SynchTest, FaultyAnswersEndTheirStepWithAnErrorAndTheRunGoesOn) {
  // A cap of the test's own on the answers that can loop, so that a client that never stops ends:
  // from the 50th call of the AppID on, the server answers as after its last table or page.
  int referenceCalls = 0, pageCalls = 0;
  server->SetHandler(std::u16string(kReferenceSyncAppId), [&](const std::u16string&, const std::u16string& input) {
    return ++referenceCalls >= 50 ? peers::HandlerResult{0, kSep} : standIn->ReferenceSync(input);
  });
  server->SetHandler(std::u16string(kMasterPolicySyncAppId), [&](const std::u16string&, const std::u16string& input) {
    return ++pageCalls >= 50 ? peers::HandlerResult{0, u""}
                             : standIn->Download(std::u16string(kMasterPolicySyncAppId), input);
  });
  struct Case {
    const char* name;
    std::function<void(SynchFixture&)> fault;
    std::int32_t error;
    std::u16string_view appId;
    std::size_t calls;    // of that AppID
    const char* states;   // the State rows written, whole
    const char* drivers;  // the policies written, each with its driver row
  };
  const Case cases[] = {
      {"server error", [](SynchFixture& f) { f.failures[std::u16string(kRenewalSyncAppId)] = 55; }, 55,
       kRenewalSyncAppId, 1, "3", "P1\nP2\nP3"},
      {"page without cursor", [](SynchFixture& f) { f.withoutCursor.insert(std::u16string(kMasterPolicySyncAppId)); },
       kSynchPageWithoutCursor, kMasterPolicySyncAppId, 1, "3", "P1\nP2"},
      {"table named twice", [](SynchFixture& f) { f.repeatReferenceTable = true; }, kSynchTableRepeated,
       kReferenceSyncAppId, 2, "0", "P1\nP2\nP3"},
      {"cover notes refused", [](SynchFixture& f) { f.failures[std::u16string(kCNoteSyncAppId)] = 7; }, 7,
       kCNoteSyncAppId, 1, "3", "P1\nP2\nP3"},
      // The server hands its four tables round and round: the first named again ends the step
      // before its block is written a second time.
      {"tables named in turn", [](SynchFixture& f) { f.referenceRing = true; }, kSynchTableRepeated,
       kReferenceSyncAppId, 5, "3", "P1\nP2\nP3"},
      // After the last page the server starts again at the first, whose cursor was sent before:
      // the download ends there, the page that came round again is not kept.
      {"pages in a ring", [](SynchFixture& f) { f.pageRing.insert(std::u16string(kMasterPolicySyncAppId)); },
       kSynchCursorRepeated, kMasterPolicySyncAppId, 3, "3", "P1\nP2\nP3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    standIn->Edit([&](SynchFixture& f) {
      f = FirstFixture();
      c.fault(f);
    });
    server->ClearRequests();
    referenceCalls = pageCalls = 0;
    for (const char16_t* table : {u"ClaimSummary", u"State", u"MotorMasterPolicy", u"MotorMasterPolicyDriver"})
      local->Execute(u"DELETE FROM " + std::u16string(table));
    EXPECT_EQ(Run(), c.error);
    EXPECT_EQ(InputsOf(c.appId).size(), c.calls);
    EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM State"), c.states);
    EXPECT_EQ(Rows(u"SELECT PolicyNumber FROM MotorMasterPolicyDriver ORDER BY 1"), c.drivers);
    EXPECT_EQ(Rows(u"SELECT ClaimKey FROM ClaimSummary"), "C1");  // the last step still ran
    EXPECT_EQ(LastSynch().second, u"");  // the date before the run: none
  }
}

// The run stamps its start on the user's row before any server call; the reference step may then
// write the date the server holds for the user. A run that fails puts the previous date back.
TEST_F(SynchTest, TheLastSynchDateIsStampedFirstAndAFailedRunPutsThePreviousBack) {
  struct Case {
    const char* name;
    bool serverSendsTheUser;
    bool fails;
    std::u16string expected;
  } cases[] = {
      {"the server sends the user's date", true, false, u"01-Jan-2005"},
      {"no row of the user from the server", false, false, kRunTime},
      {"a failed run after the server's date", true, true, u"01-Dec-2004"},
      {"a failed run", false, true, u"01-Dec-2004"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    local->Execute(u"UPDATE [User] SET LastSynchDate = '2004-12-01 00:00:00'");
    standIn->Edit([&](SynchFixture& f) {
      f = FirstFixture();
      if (!c.serverSendsTheUser) f.reference.erase(f.reference.begin());
      if (c.fails) f.failures[std::u16string(kRenewalSyncAppId)] = 55;
    });
    EXPECT_EQ(Run(), c.fails ? 55 : 0);
    EXPECT_EQ(LastSynch(), (std::pair<std::int32_t, std::u16string>{0, c.expected}));
  }
}

TEST_F(SynchTest, CoverNotesAreAcknowledgedOnlyWhenEveryRowIsStored) {
  standIn->Edit([](SynchFixture& f) {
    f.reference.clear();
    f.downloads.clear();
    // Eight fields: columns 1 to 3 and four of the server's own.
    f.coverNotes = {{u"CN1", u"AG9", u"PC", u"X"},
                    {u"CN2", u"AG9", u"PC", u"X"}};
  });
  ClientSynch synch;
  synch.m_pProxy = CreateAs<IClientProxy>(CLSID_ClientProxy);
  synch.GetCurrentUserId();
  EXPECT_EQ(synch.SynchCoverNotes(), 0);
  EXPECT_EQ(Rows(u"SELECT CoverNoteNumber, AgentCode, ClassCode, CoverType, TransactionType FROM CoverNote ORDER BY 1"),
            "CN1|AG9|PC|X|~\nCN2|AG9|PC|X|~");
  EXPECT_EQ(standIn->Acknowledgements().size(), 1u);

  // A row that cannot be stored (no date where a date belongs) holds the acknowledgement back.
  standIn->Edit([](SynchFixture& f) {
    f.coverNotes = {FixtureRow(u"CoverNote", {{u"CoverNoteNumber", u"CN3"}, {u"IssueDate", u"soon"}}),
                    FixtureRow(u"CoverNote", {{u"CoverNoteNumber", u"CN4"}})};
  });
  EXPECT_EQ(synch.SynchCoverNotes(), kSynchRecordsNotSaved);
  EXPECT_EQ(Rows(u"SELECT CoverNoteNumber FROM CoverNote WHERE CoverNoteNumber IN ('CN3', 'CN4')"), "CN4");
  EXPECT_EQ(standIn->Acknowledgements().size(), 1u);
  ASSERT_EQ(standIn->LoggedErrors().size(), 1u);
  EXPECT_EQ(standIn->LoggedErrors()[0].key, u"CN3");
}

TEST_F(SynchTest, WithoutTheRemoteCallComponentNothingIsTouched) {
  ClassRegistry::Instance().Unregister(CLSID_ClientProxy);
  EXPECT_EQ(Run(), kSynchNoProxy);
  EXPECT_EQ(LastSynch(), (std::pair<std::int32_t, std::u16string>{kSynchNoProxy, u"untouched"}));
  EXPECT_TRUE(server->Requests().empty());
  EXPECT_EQ(Rows(u"SELECT LastSynchDate FROM [User]"), "~");
}

TEST_F(SynchTest, WithoutASessionUserTheCallsFailAndNothingIsStamped) {
  Reg().DeleteValue(Root::LocalMachine, kUserIdKey, kCurrentUserIdValue);
  EXPECT_EQ(Run(), 91);  // the remote-call component refuses calls without a session user
  EXPECT_TRUE(server->Requests().empty());
  EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM State"), "0");
  EXPECT_EQ(LastSynch(), (std::pair<std::int32_t, std::u16string>{kSynchNoUserRow, u""}));
}

TEST_F(SynchTest, ServerTextsNeverBecomeSql) {
  // Table names and keys that would change a pasted statement are plain data.
  local->Execute(u"INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('State]; DROP TABLE Agent; --', '1')");
  standIn->Edit([](SynchFixture& f) {
    f = SynchFixture();
    f.reference = {{u"State]; DROP TABLE Agent; --", {{u"x"}}, {}},
                   {u"State", {FixtureRow(u"State", {{u"StateCode", u"1' OR '1'='1"}})}, {{u"' OR 1=1 --"}}}};
  });
  local->Execute(u"INSERT INTO State (StateCode) VALUES ('KEEP')");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Rows(u"SELECT StateCode FROM State ORDER BY 1"), "1' OR '1'='1\nKEEP");
  EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM Agent"), "0");  // the table is still there
}

TEST_F(SynchTest, ScriptCallersReachBothMethods) {
  ClassRegistry::Instance().Register(ClientSynch::Class());
  ObjectPtr synch = CreateObject(u"PelmarSynchClient.ClientSynch");
  EXPECT_EQ(Invoke(synch, u"Synchronise").ToLong(), 0);
  Arguments args{Variant(u"")};
  EXPECT_EQ(Invoke(synch, u"GetLastSynchDateTime", args).ToLong(), 0);
  EXPECT_EQ(args[0].ToBStr(), u"01-Jan-2005");  // the server's date of the user
  ClassRegistry::Instance().Unregister(CLSID_ClientSynch);
}
