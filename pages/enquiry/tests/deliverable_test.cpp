// enquiry_pages as the front end meets it: registered as a deliverable, the search, NCD and ISM
// page classes created by class identifier and programmatic identifier with their interfaces and
// public members.
#include <gtest/gtest.h>

#include "pages/enquiry/ism/ism_pages.h"
#include "pages/enquiry/search/enq_main.h"
#include "pages/enquiry/search/ncd_main.h"
#include "pages/enquiry/search/search_classes.h"
#include "platform/automation/com.h"
#include "platform/registry/classes.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::enquiry {
namespace {

// Uses an in-memory registry, registers the deliverable and creates each class both by class
// identifier and by programmatic identifier, then checks its interface and its exact member list.
TEST(SearchPagesDeliverableTest, EveryPageClassIsCreatedWithItsInterfaceAndMembers) {
  test::UseInMemoryRegistry();
  ASSERT_TRUE(test::RegisterDeliverable(ENQUIRY_PAGES_LIBRARY));
  registry::InstallClassResolver();
  struct Case {
    const Guid* iid;
    std::vector<std::pair<std::u16string, std::int32_t>> members;
  };
  // Rows follow the order of kPageClasses. Each expected list must match name, dispatch id, order
  // and repeats, so ENQMain's g_RecCount appears twice with one id.
  const Case cases[] = {
      {&IID_ENQMain, {{u"g_RecCount", DISPID_ENQMain_g_RecCount}, {u"g_RecCount", DISPID_ENQMain_g_RecCount}}},
      {&IID_NCDMain, {}},
      {&IID_ISMMain, {}},
      {&IID_ISMDetails, {{u"DHTMLPage_Load", 0x60030000}}},
  };
  for (std::size_t i = 0; i < std::size(kPageClasses); ++i) {
    SCOPED_TRACE(ToUtf8(kPageClasses[i].progId));
    EXPECT_TRUE(ClassRegistry::Instance().Create(*kPageClasses[i].clsid));
    auto page = ClassRegistry::Instance().Create(kPageClasses[i].progId);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->Supports(*cases[i].iid));
    std::vector<std::pair<std::u16string, std::int32_t>> members;
    // A class with no member table compares as an empty list.
    if (page->Members())
      for (const auto& m : page->Members()->Members()) members.emplace_back(m.name, m.dispid);
    EXPECT_EQ(members, cases[i].members);
  }
  // The two ISM class identifiers are compared with fixed text, so a changed identifier fails
  // here.
  EXPECT_EQ(CLSID_ISMMain.ToString(), u"{BFB35997-98A4-47D5-8125-7620FDFD9F9D}");
  EXPECT_EQ(CLSID_ISMDetails.ToString(), u"{16DE7AAB-0E49-46B3-9FB7-C7D0D1ABFDA8}");
}

}  // namespace
}  // namespace pelmar::enquiry
