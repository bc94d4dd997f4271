// The ui_utility deliverable: registered in the registry store, its classes created by their
// programmatic identifiers (which loads the library), and the cover-note series check carried by
// the real remote-call component to the insurer-server stand-in over loopback.
#include <gtest/gtest.h>

#include "client/envelope/secure_envelope.h"
#include "peers/insurer/insurer_server.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "platform/automation/codepage.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar {
namespace {

// A fresh machine, an insurer server with the UI utility handlers behind an HTTP listener, and the
// listener's address stored as the proxy URL, so remote calls made by the library reach this
// server over loopback.
TEST(UIUtilityDeliverable, ClassesByProgIdAndTheSeriesCheckThroughTheStandIn) {
  test::InstallFreshMachine();
  auto& reg = registry::Current();
  peers::InsurerServer server(peers::InsurerConfig());
  peers::InstallUIUtilityHandlers(server);
  peers::HttpListener listener(server);
  reg.SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Proxy Http Url",
                listener.Url());
  // What login leaves behind: the session user and its private key; the server knows the user.
  const std::u16string user = u"agent01", password = u"Secret01";
  // The key seed is the ANSI user name followed by the password, and the pushed NUL counts in the
  // length given to DeriveKeyPair; only the private key and the user name are stored, and AddUser
  // gives the server the same password.
  std::string seed = ToAnsi(user) + ToAnsi(password);
  seed.push_back('\0');
  client::PrivateKey priv;
  client::PublicKey pub;
  client::CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size(), priv, pub);
  reg.SetBinary(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", u"", priv);
  reg.SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", u"_CurrentUserID", user);
  server.AddUser(user, password);

  // Both libraries are registered before the class resolver is installed; CreateObject then finds
  // each class by its programmatic identifier, with or without a version suffix, or by its class
  // identifier.
  ASSERT_TRUE(test::RegisterDeliverable(CLIENT_PROXY_LIBRARY));
  ASSERT_TRUE(test::RegisterDeliverable(UI_UTILITY_LIBRARY));
  registry::InstallClassResolver();

  for (const char16_t* progId : {u"PelmarUIUtility.Formatting", u"PelmarUIUtility.Validation.1",
                                 u"PelmarUIUtility.Find", u"PelmarUIUtility.Syncronise"})
    EXPECT_NE(CreateObject(progId), nullptr) << ToUtf8(progId);
  EXPECT_NE(CreateObject(Guid::Of(u"{086F208D-DC8E-4F09-BACB-0DDD6A5AB78C}")), nullptr);

  const ObjectPtr formatting = CreateObject(u"PelmarUIUtility.Formatting");
  struct {
    const char16_t* number;
    std::int32_t status;
  } cases[] = {{u"A-123456", 0}, {u"KL-99", 0}, {u"Z-123456", 1}, {u"A123456", 2}};
  for (const auto& c : cases) {
    Arguments args{Variant(c.number), Variant(), Variant()};
    EXPECT_EQ(Invoke(formatting, u"CheckIsCoverNoteNumber", args), Variant(c.status)) << ToUtf8(c.number);
  }
  // The last request comes from the last case, so a number without a dash, refused with status 2,
  // still had its series sent to the server.
  ASSERT_FALSE(server.Requests().empty());
  EXPECT_EQ(server.Requests().back().appId, u"UlvoGIUWR.CoverNote.VerifyCNoteSeries");
  EXPECT_EQ(server.Requests().back().input, u"A123456");

  const ObjectPtr validation = CreateObject(u"PelmarUIUtility.Validation");
  // A percentage of exactly 1000 is refused with this message.
  Arguments percentage{Variant(1000.0f)};
  EXPECT_EQ(Invoke(validation, u"CheckPercentage", percentage), Variant(u"Percentage MUST be less than 1000."));
}

}  // namespace
}  // namespace pelmar
