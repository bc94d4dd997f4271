// The front end's parameter list and the global dialogs' parameter reads answer one store: a
// value changed while a screen runs is what every read gives next.
#include <gtest/gtest.h>

#include "client/proxy/tests/proxy_fixture.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"

namespace pelmar::peers {
namespace {

using client::testing::kFld;
using client::testing::kRec;

// Fixture where the global dialogs and the front end share one parameter store. SetUp installs the
// dialog handlers first, because the front end is built from dialogs->Parameters(). It logs in
// before any test calls the server.
class OneParameterSet : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    dialogs = InstallGlbDlgsHandlers(*server);
    // The front end is handed the dialogs' own store pointer, not a copy of the fixture
    // parameters. This sharing is what lets a change made through one side show in reads through
    // the other.
    frontEnd = InstallFrontEndHandlers(*server, FixtureFrontEndData(), dialogs->Parameters());
    LogIn(u"agent01", u"secret");
  }
  // Fails the test on any nonzero error code, then hands back whatever reply came with it.
  std::u16string Answer(const std::u16string& appId, const std::u16string& input) {
    std::u16string reply;
    EXPECT_EQ(Call(appId, input, reply), 0) << ToUtf8(appId);
    return reply;
  }
  // Browse code "2" answers the parameter list as kRec-separated rows, each row the code then kFld
  // then the value. Matching on code + kFld keeps "100" from matching row "1001". substr skips the
  // code and its one-unit separator, so row "1047"+kFld+"1" gives "1". "(none)" makes a missing
  // row fail visibly rather than look like an empty value.
  std::u16string ListRow(const std::u16string& code) {
    for (const std::u16string& row : SplitText(Answer(u"DazoRodazaded.Find.Browse", u"2"), kRec))
      if (row.starts_with(code + kFld)) return row.substr(code.size() + 1);
    return u"(none)";
  }

  std::shared_ptr<GlbDlgsHandlers> dialogs;
  std::shared_ptr<FrontEndState> frontEnd;
};

TEST_F(OneParameterSet, TheListAndTheReadsAgreeAlsoAfterAChange) {
  // Comparing shared_ptrs compares the pointers, so this checks that both hold the very same store
  // object.
  EXPECT_EQ(frontEnd->parameters, dialogs->Parameters());
  for (const SystemParameter& parameter : FixtureSystemParameters()) {
    EXPECT_EQ(ListRow(parameter.code), parameter.value) << ToUtf8(parameter.code);
    EXPECT_EQ(Answer(u"DazoRodazaded.Find.FindSystemParameter", parameter.code), parameter.value);
  }
  // The values are written through the front end's handle only; the reads below go through both
  // the list and the dialog handlers.
  frontEnd->parameters->SetValue(u"1047", u"1");
  frontEnd->parameters->SetValue(u"1001", u"03");
  EXPECT_EQ(ListRow(u"1047"), u"1");
  EXPECT_EQ(Answer(u"DazoRodazaded.Find.FindSystemParameter", u"1047"), u"1");
  EXPECT_EQ(ListRow(u"1001"), u"03");
  // Reading by code answers the code, the description and the value, joined by kFld.
  EXPECT_EQ(Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1001"),
            u"1001" + kFld + u"Third-party cover codes" + kFld + u"03");
}

}  // namespace
}  // namespace pelmar::peers
