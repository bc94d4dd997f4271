// The synch_client deliverable: registered in the registry store, created by its programmatic
// identifier (which loads the library) and called late-bound.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar {
namespace {

TEST(SynchClientDeliverable, CreatedByProgIdAndCalledLateBound) {
  test::UseInMemoryRegistry();
  void* lib = ::dlopen(SYNCH_CLIENT_LIBRARY, RTLD_NOW);
  ASSERT_NE(lib, nullptr) << ::dlerror();
  auto registerServer = reinterpret_cast<std::int32_t (*)()>(::dlsym(lib, "DllRegisterServer"));
  ASSERT_NE(registerServer, nullptr);
  ASSERT_EQ(registerServer(), S_OK);
  registry::InstallClassResolver();

  const ObjectPtr synch = CreateObject(u"PelmarSynchClient.ClientSynch");
  ASSERT_NE(synch, nullptr);
  EXPECT_TRUE(synch->Supports(Guid::Of(u"{B70B0C97-1EE0-44FB-B141-80699D8A4DB2}")));
  // No remote-call component is installed on this machine: both methods say so and touch nothing.
  EXPECT_EQ(Invoke(synch, u"Synchronise").ToLong(), -97);
  Arguments args{Variant(u"before")};
  EXPECT_EQ(Invoke(synch, u"GetLastSynchDateTime", args).ToLong(), -97);
  EXPECT_EQ(args[0].ToBStr(), u"before");
  std::u16string clsid;
  EXPECT_EQ(registry::Current().GetString(registry::Root::LocalMachine,
                                          u"Software\\Classes\\PelmarSynchClient.ClientSynch\\CLSID", u"", &clsid),
            registry::Status::Ok);
  EXPECT_EQ(clsid, u"{F7D9B658-F3AA-4974-BA02-E4F575C9A683}");
}

}  // namespace
}  // namespace pelmar
