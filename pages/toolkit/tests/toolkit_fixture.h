#pragma once
// A workstation for the toolkit's registry tests: the registry component registered in-process,
// the installation keys in place, and the writers of the session values the front end uses.
#include <gtest/gtest.h>

#include "pages/toolkit/registry_access.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/registry/store.h"

namespace pelmar::toolkit::test {

class ToolkitRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClassRegistry::Instance().Register(RegistryComponentClass());
    ASSERT_EQ(store().CreateKey(registry::Root::LocalMachine, kUserId), registry::Status::Ok);
  }
  void TearDown() override { ClassRegistry::Instance().Unregister(CLSID_RegistryComponent); }

  static registry::Store& store() { return registry::Current(); }

  // What the front end's service object does at login: the agent code through the component's
  // write, the user's flags (items 4 to 6 of a U+FFFD list) as numbers.
  static void UpdateAgtCodeReg(const BStr& code) {
    CreateRegistryComponent()->SetKeyValue(HKEY_LOCAL_MACHINE, BStr(kUserId), u"_CurrentAgentCode", code);
  }
  static void UpdateUserInd(const BStr& items) {
    auto parts = SplitText(items, u"\uFFFD");
    const char16_t* names[] = {u"ReadOnly", u"TransactionPassword", u"CNPaymentInfo"};
    for (int i = 0; i < 3; ++i) {
      std::int32_t root = HKEY_LOCAL_MACHINE;
      std::int32_t n = Variant(parts.at(4 + i)).ToLong();
      modRegistryAccess::SetRegDWord(root, BStr(kUserId), names[i], n);
    }
  }

  static constexpr std::u16string_view kUserId = u"Software\\Torvane\\Ulvo\\Pelmar\\UserId";
};

// The error a call raises, or S_OK.
template <class F>
ComError ErrorOf(F&& f) {
  try {
    f();
  } catch (const ComError& e) {
    return e;
  }
  return ComError(S_OK);
}

}  // namespace pelmar::toolkit::test
