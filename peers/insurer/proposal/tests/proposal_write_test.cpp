// "Cavrel.Proposal.Write" over the store: numbering, stamps, the refusals, and what the read then
// answers.
#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "peers/insurer/proposal/proposal_write.h"

namespace pelmar::peers {
namespace {

const std::u16string P(client::ParamSeparator);
const std::u16string F(client::FieldSeparator);

// Fills the 184 save slots: the stamp in slot 0, the name in slot 2, the cover codes in slot 115,
// their premiums in slot 118, and "RISK" in slot 183, which the read should show in slot 182.
std::u16string SaveString(const std::u16string& stamp, const std::u16string& name,
                          const std::u16string& extCodes = u"", const std::u16string& extPremiums = u"") {
  std::vector<std::u16string> slots(184);
  slots[0] = stamp;
  slots[2] = name;
  slots[115] = extCodes;
  slots[118] = extPremiums;
  slots[183] = u"RISK";
  return JoinText(slots, F);
}

// The "agent01" here is the unread user parameter. The session user is the separate first argument
// of the handler.
std::u16string Write(const std::u16string& key, const std::u16string& saveString, const std::u16string& agent = u"A0001") {
  return key + P + saveString + P + u"agent01" + P + agent;
}

TEST(ProposalWrite, NumbersStampsAndRefusals) {
  auto store = std::make_shared<ProposalStore>(FixtureProposals());
  // Holding P0100 makes the first new proposal skip to P0101.
  store->Put(u"A0001/P0100", {0, u"", {u"S9"}});
  Handler write = ProposalWriteHandler(store);

  // A new proposal takes the first number the store does not hold, and a stamp.
  HandlerResult first = write(u"agent01", Write(u"", SaveString(u"", u"TAN")));
  ASSERT_EQ(first.error, 0);
  EXPECT_EQ(first.returnValue, u"A0001/P0101" + P + u"S0001" + F);
  std::vector<std::u16string> read =
      SplitText(store->Read(u"A0001/P0101" + P + u"agent01" + P + u"A0001" + P + u"0").returnValue, F);
  ASSERT_EQ(read.size(), kProposalFieldCount);
  EXPECT_EQ(read[2], u"TAN");
  // The save's slot 183 is answered in slot 182 of the 183-field read.
  EXPECT_EQ(read[182], u"RISK");

  // Written again with its stamp: a new stamp; with the old stamp: modified by another user.
  HandlerResult again = write(u"agent01", Write(u"A0001/P0101", SaveString(u"S0001", u"TAN AH")));
  EXPECT_EQ(again.error, 0);
  EXPECT_EQ(again.returnValue, u"A0001/P0101" + P + u"S0002" + F);
  // After the write above, the stored stamp is S0002, so a save still carrying S0001 answers
  // kProposalModified (1).
  EXPECT_EQ(write(u"agent01", Write(u"A0001/P0101", SaveString(u"S0001", u"LIM"))).error, kProposalModified);

  struct Case {
    const char* name;
    std::u16string user, input;
    std::int32_t status;
  };
  // The cases share the store and the handler. Each is refused before a number or stamp is taken,
  // so none changes what later cases see.
  const Case cases[] = {
      {"zero cover premium", u"agent01", Write(u"", SaveString(u"", u"X", u"OV\uFFFDWR", u"10.00\uFFFD0.00")),
       kProposalZeroExtPremium},
      {"empty cover premium", u"agent01", Write(u"", SaveString(u"", u"X", u"OV", u"")), kProposalZeroExtPremium},
      {"another agent's key", u"agent01", Write(u"A0002/P0001", SaveString(u"", u"X")), 98},
      {"a key not held", u"agent01", Write(u"A0001/P0999", SaveString(u"", u"X")), 98},
      {"written for another agent", u"agent01", Write(u"", SaveString(u"", u"X"), u"A0002"), 98},
      {"head office", u"head01", Write(u"", SaveString(u"", u"X")), 98},
      {"unknown user", u"nobody", Write(u"", SaveString(u"", u"X")), 98},
      {"short save string", u"agent01", Write(u"", u"a" + F + u"b"), 98},
      {"three parameters", u"agent01", u"" + P + SaveString(u"", u"X") + P + u"agent01", 98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SCOPED_TRACE names the case in any failure it reports.
    EXPECT_EQ(write(c.user, c.input).error, c.status);
  }
  // Covers with premiums are written.
  EXPECT_EQ(write(u"agent01", Write(u"", SaveString(u"", u"X", u"OV\uFFFDWR", u"10.00\uFFFD1,200.00"))).error, 0);
}

TEST(ProposalWrite, VehicleModelDetails) {
  // The four details are joined with the field separator in table order.
  EXPECT_EQ(FindVehicleModelSpec(u"P02WIRA").returnValue, u"42000" + F + u"1498" + F + u"5" + F + u"SALOON");
  EXPECT_EQ(FindVehicleModelSpec(u"NOPE").returnValue, u"");
  // An empty model code is simply unknown: error 0 with an empty answer, not a refusal.
  EXPECT_EQ(FindVehicleModelSpec(u"").error, 0);
}

}  // namespace
}  // namespace pelmar::peers
