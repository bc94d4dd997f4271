/*
 * Checks that the registered global dialogs library can be created in two ways: by programmatic
 * identifier through late-bound calls, and by class identifier through its early-bound interface.
 * Both objects read the proxy address setting from the in-memory registry.
 */
#include <gtest/gtest.h>

#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"
#include "services/global_dialogs/glb_dlgs.h"

using namespace pelmar;

// The deliverable registers clsGlbDlgs; scripts create it by programmatic identifier, the fax
// cover page by class identifier through the early-bound interface.
TEST(GlobalDialogsDeliverable, CreatedByProgIdAndByClassIdentifier) {
  test::UseInMemoryRegistry();
  ASSERT_TRUE(test::RegisterDeliverable(GLOBAL_DIALOGS_LIBRARY));
  registry::InstallClassResolver();

  auto& store = registry::Current();
  // The proxy setting is written before either object is created, and both read it back through
  // GetRegUrl.
  store.CreateKey(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI");
  store.SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Proxy Http Url",
                  u"https://ins.example/pelmar/servlet/proxy");

  ObjectPtr byProgId = CreateObject(u"PelmarUIGlobalDialogs.clsGlbDlgs");
  ASSERT_NE(byProgId, nullptr);
  // The expected address is the stored setting with its last path segment dropped.
  EXPECT_EQ(Invoke(byProgId, u"GetRegUrl", {}).Str(), u"https://ins.example/pelmar/servlet/");
  EXPECT_EQ(Invoke(byProgId, u"GetFullOnlineInd", {}).Str(), u"1");

  auto early = CreateAs<services::_clsGlbDlgs>(services::CLSID_clsGlbDlgs);
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->GetRegUrl(), u"https://ins.example/pelmar/servlet/");
}
