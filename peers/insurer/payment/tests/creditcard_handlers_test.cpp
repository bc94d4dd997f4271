// The credit-card store of the stand-in: the reads, the two lists and the write's statuses.
#include <gtest/gtest.h>

#include "peers/insurer/payment/creditcard_handlers.h"

namespace pelmar::peers {
namespace {

// Join and split by U+FFFE, as the store's requests and answers use it.
std::u16string Fields(std::vector<std::u16string> fields) { return JoinText(fields, u"\uFFFE"); }
std::vector<std::u16string> Split(const std::u16string& text) { return SplitText(text, u"\uFFFE"); }

// One store serves every case, since reads and lists change nothing.
TEST(CreditCardStoreTest, ReadsAndListsAnswerTheCardsOfTheFixture) {
  CreditCardStore store(FixtureCreditCards());
  struct Case {
    const char* what;
    // A member pointer, so one table drives all four read operations.
    HandlerResult (CreditCardStore::*operation)(const std::u16string&);
    std::u16string input;
    std::int32_t error;
    std::vector<std::u16string> codes;  // field 0 of each row answered
  } cases[] = {
      {"own card by number", &CreditCardStore::ReadByNumber, u"4111222233334444", 0, {u"CC0001"}},
      {"deleted card by number", &CreditCardStore::ReadByNumber, u"4000999988887777", 0, {u"CC0003"}},
      {"unknown number", &CreditCardStore::ReadByNumber, u"4000000000000000", 1, {}},
      {"empty number", &CreditCardStore::ReadByNumber, u"", 2, {}},
      {"number with a separator", &CreditCardStore::ReadByNumber, u"4111\uFFFE", 2, {}},
      {"by code, other letters", &CreditCardStore::ReadByCode, u"cc0004", 0, {u"CC0004"}},
      {"unknown code", &CreditCardStore::ReadByCode, u"CC9999", 1, {}},
      {"list of two active cards", &CreditCardStore::BrowseByAgent, u"A0001", 0, {u"CC0001", u"CC0002"}},
      {"list of one", &CreditCardStore::BrowseByAgent, u"A0002", 0, {u"CC0004"}},
      {"list of an agent whose card is deleted", &CreditCardStore::BrowseByAgent, u"A0003", 0, {}},
      {"list of an agent without cards", &CreditCardStore::BrowseByAgent, u"A0009", 1, {}},
      {"active list", &CreditCardStore::BrowseActiveByAgent, u"A0001", 0, {u"CC0001", u"CC0002"}},
      {"active list, none active", &CreditCardStore::BrowseActiveByAgent, u"A0003", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HandlerResult result = (store.*c.operation)(c.input);
    EXPECT_EQ(result.error, c.error);
    std::vector<std::u16string> codes;
    // An empty answer adds no codes; each row must carry all nine fields.
    if (!result.returnValue.empty())
      for (const std::u16string& row : SplitText(result.returnValue, u"\uFFFF")) {
        EXPECT_EQ(Split(row).size(), 9u);
        codes.push_back(Split(row)[0]);
      }
    EXPECT_EQ(codes, c.codes);
  }
  // A deleted card reads back by code with its fields unchanged, indicator "1" included.
  EXPECT_EQ(store.ReadByCode(u"CC0003").returnValue,
            Fields({u"CC0003", u"4000999988887777", u"V", u"CIMB", u"TAN AH KOW", u"A0001", u"1", u"agent01",
                    u"03/Dec/2026 02:00:00 PM"}));
}

// The update keeps CC0001's own number, which the number check skips. "same number, other code"
// gives CC0001 the number of CC0002, another active card of A0001, so 7. "another agent's number"
// uses CC0004's of A0002, so 6. CC0005's number is free because that card is deleted.
TEST(CreditCardStoreTest, WriteAnswersEachStatusAndKeepsOnlyWhatItAccepts) {
  struct Case {
    const char* what;
    std::vector<std::u16string> fields;
    std::int32_t error;
  } cases[] = {
      {"a new card", {u"NEW", u"4999888877776666", u"V", u"MBB", u"NEW NAME", u"A0001", u"0", u"agent01"}, 0},
      {"an update", {u"CC0001", u"4111222233334444", u"M", u"CIMB", u"T A K", u"A0001", u"0", u"agent01"}, 0},
      {"a delete", {u"CC0002", u"5500111122223333", u"M", u"CIMB", u"TAN AH KOW", u"A0001", u"1", u"agent01"}, 0},
      {"unknown code", {u"CC0099", u"4999888877776666", u"V", u"MBB", u"X", u"A0001", u"0", u"agent01"}, 1},
      {"deleted already", {u"CC0003", u"4000999988887777", u"V", u"CIMB", u"X", u"A0001", u"1", u"agent01"}, 2},
      {"seven fields", {u"NEW", u"4999888877776666", u"V", u"MBB", u"X", u"A0001", u"0"}, 3},
      {"another agent's number", {u"NEW", u"4222333344445555", u"V", u"MBB", u"X", u"A0001", u"0", u"agent01"}, 6},
      {"same number, other code", {u"CC0001", u"5500111122223333", u"V", u"MBB", u"X", u"A0001", u"0", u"agent01"}, 7},
      {"a deleted card's number is free", {u"NEW", u"5111000011112222", u"V", u"MBB", u"X", u"A0001", u"0", u"agent01"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fixture store per case, so one case's write cannot affect another.
    CreditCardStore store(FixtureCreditCards());
    const HandlerResult result = store.Write(Fields(c.fields));
    EXPECT_EQ(result.error, c.error);
    if (c.error != 0) {
      EXPECT_EQ(result.returnValue, u"");
      // Every refused case uses the name "X", so finding "X" on the named card would show the
      // refused write was stored.
      if (c.fields[0] != u"NEW" && store.Find(c.fields[0])) {
        EXPECT_NE(store.Find(c.fields[0])->name, u"X") << "a refused write changes nothing";
      }
      continue;
    }
    const std::vector<std::u16string> answer = Split(result.returnValue);
    ASSERT_EQ(answer.size(), 9u);
    // A new card must get a code other than "NEW"; an update keeps the code it named.
    EXPECT_EQ(c.fields[0] == u"NEW" ? answer[0] != u"NEW" : answer[0] == c.fields[0], true);
    // Fields 1 to 7 echo the request; field 8 is the stamp the store sets.
    for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(answer[i], c.fields[i]) << i;
    EXPECT_FALSE(answer[8].empty());
    // The stored card reads back exactly as the write answered it.
    EXPECT_EQ(store.ReadByCode(answer[0]).returnValue, result.returnValue);
  }
}

TEST(CreditCardStoreTest, NewCardsGetFreshCodesAndRequestedFailuresWriteNothing) {
  CreditCardStore store(FixtureCreditCards());
  auto write = [&](std::u16string number) {
    return store.Write(Fields({u"NEW", number, u"V", u"MBB", u"N", u"A0002", u"0", u"agent02"}));
  };
  // Two new cards in a row must get different codes.
  const HandlerResult first = write(u"4000111122223333"), second = write(u"4000111122224444");
  ASSERT_EQ(first.error, 0);
  ASSERT_EQ(second.error, 0);
  EXPECT_NE(Split(first.returnValue)[0], Split(second.returnValue)[0]);
  EXPECT_EQ(store.BrowseByAgent(u"A0002").returnValue.size() > 0, true);
  // Each queued status answers exactly one write, in order, without storing the number.
  for (std::int32_t status : {3, 4, 5}) {
    store.FailNextWrite(status);
    EXPECT_EQ(write(u"4000111122225555").error, status);
  }
  // The number is still unknown after the three failures, and the next write, with none queued,
  // stores it.
  EXPECT_EQ(store.ReadByNumber(u"4000111122225555").error, 1);
  EXPECT_EQ(write(u"4000111122225555").error, 0);
  // Two successes, three failures and the final success make six recorded inputs.
  EXPECT_EQ(store.WriteInputs().size(), 6u);
}

}  // namespace
}  // namespace pelmar::peers
