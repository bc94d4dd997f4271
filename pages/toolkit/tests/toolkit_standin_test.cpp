// The toolkit's lookups and checks carried by the real remote-call component, in its envelope,
// to the insurer-server stand-in (in-process transport) and its fixture data.
#include <gtest/gtest.h>

#include <memory>

#include "client/envelope/secure_envelope.h"
#include "client/proxy/client_proxy.h"
#include "client/uiutility/formatting.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/tests/toolkit_fixture.h"
#include "peers/insurer/insurer_server.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/codepage.h"
#include "platform/automation/oledate.h"
#include "platform/http/http.h"
#include "platform/ui/headless.h"

namespace pelmar::toolkit::test {
namespace {

using registry::Root;

class ToolkitStandInTest : public ToolkitRegistryTest {
 protected:
  void SetUp() override {
    ToolkitRegistryTest::SetUp();
    ClassRegistry::Instance().Register(client::ClientProxy::Class());
    ClassRegistry::Instance().Register(uiutility::Formatting::Class());
    // Handlers go in before the route is opened, and the route's lambda captures this, so TearDown
    // unregisters the route before the fixture and its server member are destroyed.
    peers::InstallToolkitHandlers(server);
    http::RegisterInProcess("insurer", [this](const std::string& url, std::span<const std::uint8_t> body) {
      return server.Handle(url, body);
    });
    auto& reg = store();
    // Points the proxy at the in-process route with the server's public key from its config, and
    // sets "Use Local Table" to "0", which readers convert to the number 0.
    ASSERT_EQ(reg.CreateKey(Root::LocalMachine, client::kUiKey), registry::Status::Ok);
    reg.SetBinary(Root::LocalMachine, client::kPelmarKey, client::kServerPublicKeyValue, server.Config().serverPublic);
    reg.SetString(Root::LocalMachine, client::kUiKey, client::kProxyHttpUrlValue, u"inproc://insurer/servlet/proxy");
    reg.SetString(Root::LocalMachine, client::kUiKey, u"Use Local Table", u"0");
    // What login leaves behind: the session user and its private key; the server knows the user.
    const std::u16string user = u"agent01", password = u"Secret01";
    // The seed is the ANSI user name followed by the password, with the terminating zero byte
    // included in its size: "agent01" (7) + "Secret01" (8) + '\0' = 16 bytes.
    std::string seed = ToAnsi(user) + ToAnsi(password);
    seed.push_back('\0');
    client::PrivateKey priv;
    client::PublicKey pub;
    client::CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size(), priv,
                                            pub);
    // The private key is written as the user-id key's default value (empty value name), beside the
    // current user id.
    reg.SetBinary(Root::LocalMachine, client::kUserIdKey, u"", priv);
    reg.SetString(Root::LocalMachine, client::kUserIdKey, client::kCurrentUserIdValue, user);
    // The server gets the same user and password the key pair was derived from.
    server.AddUser(user, password);
  }
  void TearDown() override {
    http::UnregisterInProcess("insurer");
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ClassRegistry::Instance().Unregister(uiutility::CLSID_Formatting);
    ToolkitRegistryTest::TearDown();
  }

  peers::InsurerServer server{peers::InsurerConfig()};
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  // Fixes now at 14-Dec-2026 10:15:30, the instant the date and year expectations below are
  // computed from.
  ScopedClock clock{std::make_shared<ManualClock>(MakeOleDate(2026, 12, 14, 10, 15, 30))};
  ToolkitState state;
};

// A second, unknown postcode still validates and leaves the town reading the same. Exactly two
// requests reach the server, the second carrying the new postcode, and the headless UI shows no
// message.
TEST_F(ToolkitStandInTest, PostcodesFillTownAndStateFromTheServer) {
  BStr postcode = u"50450", town, stateCode;
  EXPECT_TRUE(modStdUI::DoPostCodeValidation(state, postcode, town, stateCode));
  EXPECT_EQ(town, u"Kuala Lumpur");
  EXPECT_EQ(stateCode, u"14");
  postcode = u"99999";
  EXPECT_TRUE(modStdUI::DoPostCodeValidation(state, postcode, town, stateCode));
  EXPECT_EQ(town, u"Kuala Lumpur");
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[1].appId, u"DazoRodazaded.Find.FindPostCodeDetails");
  EXPECT_EQ(server.Requests()[1].input, u"99999");
  EXPECT_TRUE(ui->Transcript().empty());
}

// Group 2 yields two fixture classes; the PIAM codes and the description are looked up in that
// returned list, not fetched again.
TEST_F(ToolkitStandInTest, MotorClassesAndTheirIndustryCodes) {
  std::int16_t group = 2;
  auto classes = modStdUI::GetMotorClassList(state, group);
  ASSERT_TRUE(classes);
  ASSERT_EQ(classes->size(), 2u);
  BStr piamClass, piamUse;
  modStdUI::GetMotorClassPIAMCodes(*classes, u"C02", piamClass, piamUse);
  EXPECT_EQ(piamClass, u"CV");
  EXPECT_EQ(piamUse, u"12");
  EXPECT_EQ(modStdUI::GetDescriptionByCode(u"C01", *classes), u"Goods Vehicle");
}

// Each case pairs a vehicle and an effective date with the fixture's duplicate answer (1, 2, 3, or
// 0 for a new vehicle), and the server's number is returned unchanged. The open-cover check finds
// engine ENG-0001 (1) but not NEW (0).
TEST_F(ToolkitStandInTest, DuplicateChecksAnswerWithTheServersNumber) {
  struct Case { BStr vehicle, effective; std::int32_t error; } cases[] = {
      {u"WXY1234", u"15-Jun-2026", 1}, {u"BCD2345", u"14-Dec-2026", 2}, {u"JKL3456", u"14-Dec-2026", 3},
      {u"NEW0001", u"14-Dec-2026", 0}};
  for (auto c : cases) {
    BStr newIc = u"800111-01-1123", oldIc = u"-", brn;
    EXPECT_EQ(modStdUI::CheckDuplicateEx(c.vehicle, c.effective, newIc, oldIc, brn), c.error) << ToUtf8(c.vehicle);
  }
  BStr engine = u"ENG-0001", chassis = u"NEW", trailer, classCode = u"C02";
  EXPECT_EQ(modStdUI::CheckOpenCoverDuplicate(engine, chassis, trailer, classCode), 1);
  engine = u"NEW";
  EXPECT_EQ(modStdUI::CheckOpenCoverDuplicate(engine, chassis, trailer, classCode), 0);
}

// On today's date the effective time is the clock's time of day (date part at the OLE zero date
// 30-Dec-1899); on a later date it is 00:01. From 31-Dec-2025 to 14-Dec-2026 counts as 1 year, and
// the last request shows the time came from the server.
TEST_F(ToolkitStandInTest, EffectiveTimeAndYearsFromTheServersClock) {
  EXPECT_EQ(modStdUI::GetCurrentDateTime(), u"14-Dec-2026 10:15:30 AM");
  EXPECT_DOUBLE_EQ(modStdFunc::GetEffectiveTime(Variant(u"14-Dec-2026")), MakeOleDate(1899, 12, 30, 10, 15, 30));
  EXPECT_DOUBLE_EQ(modStdFunc::GetEffectiveTime(Variant(u"15-Dec-2026")), MakeOleDate(1899, 12, 30, 0, 1, 0));
  EXPECT_EQ(modCoverNote::GetYearsSince(u"31-Dec-2025"), 1);
  EXPECT_EQ(server.Requests().back().appId, u"DazoRodazaded.Find.FindSystemDateTime");
}

}  // namespace
}  // namespace pelmar::toolkit::test
