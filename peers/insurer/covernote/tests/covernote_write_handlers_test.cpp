#include <gtest/gtest.h>

#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "platform/automation/ustring.h"

namespace pelmar::peers {
namespace {

const std::u16string P(u"\uFFFB"), F(u"\uFFFE"), R(u"\uFFFF");

// A write record of 205 fields: field i holds "f<i>", field 84 the issuing agent.
std::u16string Record(const std::u16string& agent) {
  std::vector<std::u16string> fields;
  for (int i = 0; i < 205; ++i) fields.push_back(u"f" + ToText(i));
  fields[84] = agent;
  return JoinText(fields, F);
}

std::u16string WriteInput(const std::u16string& number, const std::u16string& agent, const std::u16string& reply2 = {}) {
  return JoinText({u"agent01", number, u"", Record(agent), agent, u"2", reply2}, P);
}

class CoverNoteStockAndWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    notes.data = FixtureCoverNoteData();
    AddFixtureStock(notes.store->stock);
  }
  HandlerResult Write(const std::u16string& input) { return WriteCoverNote(write, notes, store, u"agent01", input); }
  CoverNoteState notes;
  CoverNoteStore store;
  CoverNoteWriteState write;
};

TEST_F(CoverNoteStockAndWrite, EachAgentDrawsFromItsOwnStockUntilItRunsOut) {
  EXPECT_EQ(AutoNumber(notes, u"AG001" + P + u"0").returnValue, u"A-000001");
  EXPECT_EQ(AutoNumber(notes, u"A0002" + P + u"0").returnValue, u"B-000001");
  EXPECT_EQ(AutoNumber(notes, u"AG001" + P + u"0").error, 1);
  // Asking does not use a number up; writing does.
  EXPECT_EQ(AutoNumber(notes, u"AG001" + P + u"0").returnValue, u"A-000001");
  EXPECT_EQ(Write(WriteInput(u"A-000001", u"AG001")).error, 0);
  EXPECT_EQ(AutoNumber(notes, u"AG001" + P + u"0").returnValue, u"A-000002");
  EXPECT_EQ(AutoNumber(notes, u"NOBODY" + P + u"0").error, 0);
  // The rest of the agent's numbers go to another agent: the one it used was its last.
  EXPECT_EQ(notes.store->stock.Transfer(u"AG001", u"AG002", u"A", 2, 20), 19u);
  auto out = AutoNumber(notes, u"AG001" + P + u"0");
  EXPECT_EQ(out.error, 0);
  EXPECT_EQ(out.returnValue, u"");
}

TEST_F(CoverNoteStockAndWrite, SkippedNumbersAreAnsweredUntilVoidedOrUsed) {
  auto check = CheckSequence(notes, u"A-000004");
  EXPECT_EQ(check.error, 1);
  EXPECT_EQ(check.returnValue, u"A-000001" + R + u"A-000002" + R + u"A-000003");
  EXPECT_EQ(CheckSequence(notes, u"A-000001").error, 0);
  EXPECT_EQ(CheckSequence(notes, u"Z-1").error, 0);

  auto voidOf = [&](const std::u16string& number, const std::u16string& agent) {
    return CancelWithReason(notes, u"agent01", JoinText({u"agent01", number, agent, u"TORN", u"V"}, P)).error;
  };
  EXPECT_EQ(voidOf(u"A-000001", u"A0002"), 1);  // another agent's number
  EXPECT_EQ(voidOf(u"X-000001", u"AG001"), 2);
  EXPECT_EQ(voidOf(u"A-000001", u"AG001"), 0);
  EXPECT_EQ(voidOf(u"A-000001", u"AG001"), 3);
  EXPECT_EQ(notes.store->stock.VoidReason(u"A-000001"), u"TORN");
  EXPECT_EQ(Write(WriteInput(u"A-000002", u"AG001")).error, 0);
  EXPECT_EQ(CheckSequence(notes, u"A-000004").returnValue, u"A-000003");
  // A voided number is never written nor given again.
  EXPECT_EQ(Write(WriteInput(u"A-000001", u"AG001")).error, 2);
  EXPECT_EQ(AutoNumber(notes, u"AG001" + P + u"0").returnValue, u"A-000003");
}

TEST_F(CoverNoteStockAndWrite, TheWriteFilesTheNoteOnceUnderItsAgentsNumber) {
  auto out = Write(WriteInput(u"A-000003", u"AG001"));
  EXPECT_EQ(out.error, 0);
  EXPECT_EQ(out.returnValue, u"A-000003");
  ASSERT_EQ(write.written.size(), 1u);
  EXPECT_EQ(write.written[0].agent, u"AG001");
  // The same number again is a note that exists; another agent's number is invalid.
  EXPECT_EQ(Write(WriteInput(u"A-000003", u"AG001")).error, 1);
  EXPECT_EQ(Write(WriteInput(u"B-000001", u"AG001")).error, 2);
  EXPECT_EQ(Write(u"agent01" + P + u"A-000004").error, kBadWriteInput);
  EXPECT_EQ(write.written.size(), 1u);

  // The read answers the note written, its fields where the read layout has them.
  std::lock_guard lock(store.mutex);
  const auto& read = store.data.coverNotes.at(u"A-000003");
  ASSERT_EQ(read.fields.size(), 207u);
  EXPECT_EQ(read.fields[25], u"f25");
  EXPECT_EQ(read.fields[159], u"f159");
  EXPECT_EQ(read.fields[163], u"f162");  // OTC amount
  EXPECT_EQ(read.fields[172], u"f175");  // occupation
  EXPECT_EQ(read.fields[184], u"f180");  // first loading
  EXPECT_EQ(read.fields[196], u"f192");
  EXPECT_EQ(read.fields[206], u"f204");
  EXPECT_EQ(read.fields[160], u"");
  EXPECT_EQ(ReadFieldsOfWrite({u"", u"x"})[24], u"0");  // an amount sent empty is kept as 0
}

// The read of a note written answers the certificate's clause codes: the authorised-driver code
// the note wrote (field 98) and the certificate of its class group.
TEST(CoverNoteReadOfAWrite, AnswersTheCertificateAndAuthorisedDriverCodes) {
  for (const auto& [driver, certificate] : std::vector<std::pair<std::u16string, std::u16string>>{
           {u"1", u"CI01"}, {u"2", u"CI01"}, {u"3", u"CI01"}, {u"4", u"CI03"}, {u"5", u"CI03"}, {u"9", u"CI02"},
           {u"", u""}}) {
    std::vector<std::u16string> written(205);
    written[98] = driver;
    const std::vector<std::u16string> read = ReadFieldsOfWrite(written);
    EXPECT_EQ(read[174], driver);
    EXPECT_EQ(read[173], certificate) << ToUtf8(driver);
  }
}

TEST_F(CoverNoteStockAndWrite, QueuedAnswersComeFirstAndWriteNothing) {
  write.answers = {{9, u"REF123"}, {13, u""}, {0, u""}};
  auto first = Write(WriteInput(u"A-000005", u"AG001"));
  EXPECT_EQ(first.error, 9);
  EXPECT_EQ(first.returnValue, u"A-000005" + P + u"REF123");
  auto second = Write(WriteInput(u"A-000005", u"AG001", u"REF123"));
  EXPECT_EQ(second.error, 13);
  EXPECT_EQ(second.returnValue, u"A-000005");
  EXPECT_TRUE(write.written.empty());
  EXPECT_EQ(Write(WriteInput(u"A-000005", u"AG001")).error, 0);
  ASSERT_EQ(write.requests.size(), 3u);
  EXPECT_EQ(write.requests[1][6], u"REF123");
  EXPECT_EQ(write.written.size(), 1u);
}

TEST_F(CoverNoteStockAndWrite, AProposalsIssueOfKindTwoTakesTheAgentsNextNumber) {
  std::vector<std::u16string> fields;
  for (int i = 0; i < 170; ++i) fields.push_back(u"p" + ToText(i));
  fields[84] = u"AG001";
  const std::u16string record = JoinText(fields, F);
  auto input = [&](const std::u16string& number, const std::u16string& kind) {
    return JoinText({u"agent01", number, u"", record, u"AG001", kind, u""}, P);
  };
  // Kind 2 without a number, and with "'": the first unused numbers of the agent's stock in turn.
  auto first = Write(input(u"", u"2"));
  ASSERT_EQ(first.error, 0);
  auto second = Write(input(u"'", u"2"));
  ASSERT_EQ(second.error, 0);
  EXPECT_NE(first.returnValue, second.returnValue);
  ASSERT_EQ(write.written.size(), 2u);
  EXPECT_EQ(write.written[0].number, first.returnValue);
  EXPECT_EQ(write.written[0].fields.size(), 170u);
  // Kind 0 needs its number; a record of another width is refused.
  EXPECT_EQ(Write(input(u"", u"0")).error, kBadWriteInput);
  fields.pop_back();
  EXPECT_EQ(Write(JoinText({u"agent01", u"", u"", JoinText(fields, F), u"AG001", u"2", u""}, P)).error, kBadWriteInput);
  // The stock used up: no number to give.
  for (int i = 0; i < 100 && Write(input(u"", u"2")).error == 0; ++i) {
  }
  EXPECT_EQ(Write(input(u"", u"2")).error, kStockUsedUp);
}

}  // namespace
}  // namespace pelmar::peers
