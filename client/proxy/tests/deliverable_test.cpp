// The client_proxy deliverable: registered in the registry store, created by its programmatic
// identifier (which loads the library) and called late-bound against the server stand-in, with the
// settings the installation writes.
#include <gtest/gtest.h>

#include "peers/insurer/insurer_server.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar {
namespace {

TEST(ClientProxyDeliverable, InstalledWorkstationReachesTheStandInServer) {
  test::InstallFreshMachine();
  auto& reg = registry::Current();
  peers::InsurerServer server(peers::InsurerConfig());
  // The installation holds the stand-in server's public key.
  registry::Bytes installedKey;
  ASSERT_EQ(reg.GetBinary(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar", u"Server Public Key",
                          &installedKey),
            registry::Status::Ok);
  EXPECT_EQ(installedKey, registry::Bytes(server.Config().serverPublic.begin(), server.Config().serverPublic.end()));
  peers::HttpListener listener(server);
  reg.SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Proxy Http Url",
                listener.Url());

  ASSERT_TRUE(test::RegisterDeliverable(CLIENT_PROXY_LIBRARY));
  registry::InstallClassResolver();

  const ObjectPtr proxy = CreateObject(u"UlvoClientProxyYelt.ClientProxy");
  ASSERT_NE(proxy, nullptr);
  server.SetHandler(u"CavrelLoginServer.ServerLogin.CheckVersion",
                    [](const std::u16string& user, const std::u16string&) { return peers::HandlerResult{0, user}; });
  Arguments args{Variant(u"CavrelLoginServer.ServerLogin.CheckVersion"), Variant(u"1.0.0"), Variant()};
  EXPECT_EQ(Invoke(proxy, u"Execute", args).ToLong(), 0);
  EXPECT_EQ(args[2].Str(), u"_LOGIN");
}

}  // namespace
}  // namespace pelmar
