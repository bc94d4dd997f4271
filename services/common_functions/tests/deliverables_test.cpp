// The front-end service deliverables register their classes; scripts then create them by
// programmatic identifier through the registry store, and each class answers for its interfaces.
#include <gtest/gtest.h>

#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar {
namespace {

// One library's expected registration: the programmatic identifier and class id it must answer to,
// the interfaces its object must support, and one member name to look up.
struct DeliverableCase {
  const char* library;
  const char16_t* progId;
  const char16_t* clsid;
  std::vector<const char16_t*> interfaces;
  const char16_t* member;  // a member the script calls by name
};

TEST(FrontEndServiceDeliverables, RegisteredAndCreatedByProgId) {
  // Registration for this test goes to an in-memory registry.
  test::UseInMemoryRegistry();
  const DeliverableCase cases[] = {
      {COMMON_FUNCTIONS_LIBRARY, u"PelmarUIComClass.ComFuncClass", u"{92620E98-1111-4189-89B4-1650ADB3BEFD}",
       {u"{282FAC6E-9045-4E98-AC5D-56069FEF1BD7}", u"{F57D3983-60C0-4CED-B2D4-28ABA731CA9F}",
        u"{A00E9E52-FEFA-11D6-BA31-0010A4F7DA70}"},
       u"CheckNewIC"},
      {NAVBAR_PANEL_LIBRARY, u"PelmarUINavBar.clsFirstPage", u"{E8B1E286-4D6F-4211-A907-1518A3B2072F}",
       {u"{0D26B1B5-EF5E-404B-A636-A308F53C2B44}"}, u"GetRenewalListPath"},
      {SECURITY_RIGHTS_LIBRARY, u"CavrelUISecurity.Security", u"{06A80CDB-8E78-4279-9303-E0C3241D16BB}",
       {u"{56DED096-3657-452F-B755-5E455EA59CCF}"}, u"ReadMenuList"},
      {CLAIM_STATUS_LIBRARY, u"PelmarUIClmStatus.ClmStatusClass", u"{A7CB351B-ECFC-4977-86B9-B2DA5D39EC37}",
       {u"{E3F1A0EB-5A4D-4317-A2AC-E63788D9C5D0}"}, u"ReadClmStatusDetails"},
      {REFERRAL_PANEL_LIBRARY, u"ReferredRisk.clsReferredRisk", u"{10F60569-A8E7-11D8-BA37-0010A4F7DA70}",
       {u"{4CB0D48D-1691-4205-A4B3-E0989356B4B7}"}, u"GetReferredRiskList"},
      {AGENTBAR_PANEL_LIBRARY, u"CavrelAgentBar.clsAgentBar", u"{134D1520-0101-43F2-A9F0-F216706DBFC3}",
       {u"{D194E5B6-6AF8-4F1A-846A-77E2A8E323C4}"}, u"GetAgentBarRemarks"},
      {OFFLINE_PASSWORD_LIBRARY, u"PelmarOfflinePassword.OfflinePassword", u"{AA75AA7C-F996-4FFB-8392-902CB7D509BF}",
       {u"{57663CE1-859C-4FAE-9D44-4CC21654AC73}"}, u"ChangePassword"},
  };
  // Every library is registered first; creation below relies on the resolver installed afterwards
  // to find these entries.
  for (const DeliverableCase& c : cases) {
    SCOPED_TRACE(c.library);
    ASSERT_TRUE(test::RegisterDeliverable(c.library));
  }
  registry::InstallClassResolver();
  for (const DeliverableCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.progId));
    // The object is created from its programmatic identifier through the registry store.
    ObjectPtr byProgId = CreateObject(c.progId);
    ASSERT_NE(byProgId, nullptr);
    // Each listed interface id must be supported by the created object.
    for (const char16_t* iid : c.interfaces) EXPECT_TRUE(byProgId->Supports(Guid::Of(iid))) << ToUtf8(iid);
    ASSERT_NE(byProgId->Members(), nullptr);
    // The member a script would call must be found by name in the object's member table.
    EXPECT_NO_THROW(byProgId->Members()->DispIdOf(c.member));
    // Creating by class id must also give an object, not only creating by identifier.
    EXPECT_NE(CreateObject(Guid::Of(c.clsid)), nullptr);
  }
  // This is a full late-bound call by name on a freshly created object: a new-style number with
  // dashes gives true.
  EXPECT_EQ(Invoke(CreateObject(u"PelmarUIComClass.ComFuncClass"), u"CheckNewIC", {Variant(u"800111-01-1123")}),
            Variant(true));
}

}  // namespace
}  // namespace pelmar
