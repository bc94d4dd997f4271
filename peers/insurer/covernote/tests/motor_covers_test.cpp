// The stand-in's motor covers through the server, installed as the program installs its handlers:
// every code a list offers (the Cover tab's list, the code table, the parameters that list covers)
// is found by every lookup that keys on a cover, and the scope each lookup gives is the one the
// parameters give.
#include <gtest/gtest.h>

#include <set>

#include "client/proxy/tests/proxy_fixture.h"
#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/proposal/proposal_parameters.h"

namespace pelmar::peers {
namespace {

using client::testing::kFld;
using client::testing::kRec;

class MotorCovers : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    auto codeTables = std::make_shared<CodeTableStore>(CodeTableRules());
    dialogs = InstallGlbDlgsHandlers(*server);
    auto frontEnd = InstallFrontEndHandlers(*server, FixtureFrontEndData(), dialogs->Parameters(), nullptr, codeTables);
    AddProposalParameters(*frontEnd);
    InstallCoverNoteHandlers(*server, FixtureCoverNoteData(), nullptr, codeTables);
    InstallCodeMasterHandlers(*server, codeTables);
    LogIn(u"agent01", u"secret");
  }
  int Ask(const std::u16string& appId, const std::u16string& input, std::u16string& reply) {
    return Call(appId, input, reply);
  }
  std::u16string Answer(const std::u16string& appId, const std::u16string& input) {
    std::u16string reply;
    EXPECT_EQ(Call(appId, input, reply), 0) << ToUtf8(appId) << " " << ToUtf8(input);
    return reply;
  }
  // The first field of each row of a list.
  std::vector<std::u16string> Codes(const std::u16string& appId, const std::u16string& input) {
    std::vector<std::u16string> codes;
    for (const std::u16string& row : SplitText(Answer(appId, input), kRec)) codes.push_back(SplitText(row, kFld)[0]);
    return codes;
  }
  std::vector<std::u16string> Parameter(const char16_t* code) {
    return SplitText(Answer(u"DazoRodazaded.Find.FindSystemParameter", code), u";");
  }

  std::shared_ptr<GlbDlgsHandlers> dialogs;
};

TEST_F(MotorCovers, EveryCodeOfferedIsFoundByEveryLookup) {
  const std::vector<std::u16string> list = Codes(u"Cavrel.Find.Browse", u"3");
  const std::vector<std::u16string> table = Codes(u"Cavrel.Maintenance.BrowseMotorCover", u"");
  EXPECT_EQ(list, (std::vector<std::u16string>{u"CO", u"TF", u"TP"}));
  EXPECT_EQ(table, list);
  const std::vector<std::u16string> thirdParty = Parameter(u"1001"), comprehensive = Parameter(u"1006"),
                                    named = Parameter(u"1061"), byDefault = Parameter(u"1011");
  std::set<std::u16string> offered(list.begin(), list.end());
  for (const auto* parameter : {&thirdParty, &comprehensive, &named, &byDefault})
    offered.insert(parameter->begin(), parameter->end());
  EXPECT_EQ(offered.size(), list.size()) << "a parameter names a cover no list offers";

  auto in = [](const std::vector<std::u16string>& codes, const std::u16string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  };
  for (const std::u16string& code : offered) {
    SCOPED_TRACE(ToUtf8(code));
    EXPECT_TRUE(in(list, code));
    EXPECT_TRUE(in(table, code));
    // The list's row carries the English and the Malay text.
    for (const std::u16string& row : SplitText(Answer(u"Cavrel.Find.Browse", u"3"), kRec)) {
      std::vector<std::u16string> f = SplitText(row, kFld);
      if (f[0] != code) continue;
      ASSERT_EQ(f.size(), 3u);
      EXPECT_FALSE(f[1].empty());
      EXPECT_FALSE(f[2].empty());
    }
    std::u16string reply;
    EXPECT_EQ(Ask(u"Cavrel.Maintenance.ReadMotorCover", code, reply), 0);
    EXPECT_FALSE(Answer(u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
                        u"SELECT PIAMMotorCover FROM MotorCover WHERE MotorCoverCode = '" + code + u"'")
                     .empty());
    EXPECT_FALSE(Answer(u"Cavrel.Find.FindExtendedCoverDetails", u"P01\uFFFB" + code).empty());
    // One scope: listed once, third party (1001) or comprehensive (1006), and the lookup agrees.
    EXPECT_NE(in(thirdParty, code), in(comprehensive, code));
    EXPECT_EQ(Ask(u"Cavrel.Find.GetScopeOfCover", code, reply), in(comprehensive, code) ? 0 : 1);
  }
  // The screens compare parameters 1001 (the third-party cover) and 1011 (the default one) with a
  // single code.
  EXPECT_EQ(thirdParty.size(), 1u);
  EXPECT_EQ(byDefault.size(), 1u);
}

}  // namespace
}  // namespace pelmar::peers
