// The knock-off operations of the insurer-server stand-in: the receipt read, the payment search
// and the write with each answer it gives.
#include <gtest/gtest.h>

#include "peers/insurer/payment/knockoff_handlers.h"

namespace pelmar::peers {
namespace {

std::u16string WriteInputFor(const std::u16string& note, const std::u16string& receipt, const std::u16string& paymentAgent) {
  std::u16string fields = receipt;
  // The empty strings still add a separator, so every later field keeps its position.
  for (const char16_t* f : {u"1234.5", u"RCP", u"10/12/2026", u"agent01", u"K4", u"01", u"K5", u"", u"", u"1234.5"})
    fields += std::u16string(u"\uFFFE") + f;
  fields += u"\uFFFE" + paymentAgent + u"\uFFFERCP";
  return note + u"\uFFFBA0001\uFFFB" + fields;
}

TEST(KnockOffHandlersTest, ReceiptReads) {
  auto state = FixtureKnockOffState();
  // The lowercase key still finds A-000215, and the answer names it in upper case.
  HandlerResult read = ReadCNoteReceipt(*state, u"a-000215");
  ASSERT_EQ(read.error, 0);
  EXPECT_EQ(read.returnValue, u"A-000215\uFFFEA0001\uFFFE\uFFFE\uFFFE\uFFFER-0215\uFFFE1190\uFFFE\uFFFE14/12/2026\uFFFEsubmitted\uFFFE1190");
  EXPECT_EQ(ReadCNoteReceipt(*state, u"A-000999").error, 1);
  // Putting the key into `failing` turns the same read that answered 0 into error 99.
  state->failing.insert(u"A-000215");
  EXPECT_EQ(ReadCNoteReceipt(*state, u"A-000215").error, 99);
}

TEST(KnockOffHandlersTest, PaymentSearch) {
  auto state = FixtureKnockOffState();
  const std::u16string P = u"\uFFFB";
  // The search input is the type, the agent and three more U+FFFB parameters. With them empty, the
  // "RCP" search answers the fixture's first payment.
  EXPECT_EQ(BrowsePayment(*state, u"RCP" + P + u"A0001" + P + P + P).returnValue, PaymentRecord(state->payments[0]));
  EXPECT_EQ(BrowsePayment(*state, u"JNL" + P + u"A0001" + P + P + P + u"jnl").returnValue, PaymentRecord(state->payments[1]));
  // A last parameter that matches no payment answers an empty record, not an error.
  EXPECT_EQ(BrowsePayment(*state, u"RCP" + P + u"A0001" + P + P + P + u"X'Y").returnValue, u"");
  // A lone parameter without the separators is refused as bad input.
  EXPECT_EQ(BrowsePayment(*state, u"RCP").error, kKnockOffBadInput);
  EXPECT_EQ(PaymentRecord(state->payments[0]),
            u"RCP0001\uFFFE1234.5\uFFFERCP\uFFFE10/12/2026\uFFFEK4-0001\uFFFEK5-0001\uFFFE1234.5\uFFFEA0001");
}

TEST(KnockOffHandlersTest, WriteAnswers) {
  struct Case {
    std::u16string input;
    std::int32_t error;
  };
  const Case cases[] = {
      {WriteInputFor(u"A-000216", u"RCP0001", u"A0001"), 0},
      {WriteInputFor(u"A-000216", u"RCP9999", u"A0001"), 1},  // no such payment
      {WriteInputFor(u"A-000999", u"RCP0001", u"A0001"), 1},  // no such receipt
      {WriteInputFor(u"A-000300", u"RCP0001", u"A0001"), 2},  // the payment is another agent's
      {WriteInputFor(u"A-000216", u"RCP0001", u"A0002"), 2},  // the payment agent typed differs
      {u"A-000216\uFFFBA0001", kKnockOffBadInput},
      {u"A-000216\uFFFBA0001\uFFFBonly one field", kKnockOffBadInput},
  };
  auto state = FixtureKnockOffState();
  // The input is printed in UTF-8 so a failing case can be told apart.
  for (const Case& c : cases) EXPECT_EQ(WriteKnockOff(*state, c.input).error, c.error) << ToUtf8(c.input);
  ASSERT_EQ(state->Writes().size(), 1u);
  EXPECT_EQ(state->Writes()[0].coverNote, u"A-000216");
  EXPECT_EQ(state->Writes()[0].fields.size(), 13u);
}

}  // namespace
}  // namespace pelmar::peers
