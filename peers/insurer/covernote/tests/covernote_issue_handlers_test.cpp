// The stand-in's issue-workflow operations: the client write kept for the client read, the
// road-tax-purposes cover note of a vehicle and the anti-money-laundering question.
#include <gtest/gtest.h>

#include "peers/insurer/covernote/covernote_issue_handlers.h"

namespace pelmar::peers {
namespace {

std::vector<std::u16string> WrittenClient() {
  return {u"",           u"TAN AH KOW", u"A1234567", u"800101145555", u"",     u"M",  u"01-Jan-1980", u"S",  u"MAL",
          u"12 JALAN\r\nTAMAN", u"KUALA LUMPUR", u"50450",  u"14",  u"F13", u"0312345678", u"", u"0123456789",
          u"tan@example.com", u"01", u"P", u"", u"", u"CLERK", u"0", u"", u"KL"};
}

std::u16string WriteInput(const std::u16string& code, const std::vector<std::u16string>& fields) {
  return code + u"\uFFFBagent01\uFFFB" + JoinText(fields, u"\uFFFE");
}

TEST(CoverNoteIssueHandlers, AWrittenClientIsAnsweredByTheClientRead) {
  CoverNoteIssueState state;
  DocumentReadStore clients;
  clients.data = FixtureDocumentReadData();
  // The fields come back as the client read answers them: the code first.
  HandlerResult written = WriteClient(state, &clients, u"agent01", WriteInput(u"cl0001", WrittenClient()));
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.returnValue, u"CL0001");
  HandlerResult read = ReadClient(clients.data, u"CL0001");
  ASSERT_EQ(read.error, 0);
  std::vector<std::u16string> fields = SplitText(read.returnValue, u"\uFFFE");
  ASSERT_EQ(fields.size(), 25u);
  EXPECT_EQ(fields[0], u"CL0001");
  EXPECT_EQ(fields[1], u"TAN AH KOW");
  EXPECT_EQ(fields[2], u"A1234567");
  EXPECT_EQ(fields[3], u"800101145555");
  EXPECT_EQ(fields[9], u"12 JALAN\r\nTAMAN");
  EXPECT_EQ(fields[13], u"F13");
  EXPECT_EQ(fields[18], u"01");
  EXPECT_EQ(fields[21], u"");   // employer; the occupation text is not part of the client record
  EXPECT_EQ(fields[22], u"0");
  EXPECT_EQ(fields[24], u"KL");
  ASSERT_EQ(state.clientWrites.size(), 1u);
  EXPECT_EQ(state.clientWrites[0].user, u"agent01");

  // A new code is kept under that code.
  WriteClient(state, &clients, u"agent01", WriteInput(u"CL0077", WrittenClient()));
  EXPECT_EQ(SplitText(ReadClient(clients.data, u"CL0077").returnValue, u"\uFFFE")[0], u"CL0077");

  // Refused: no code, a record of another length, another number of parameters; nothing kept.
  std::vector<std::u16string> shortRecord = WrittenClient();
  shortRecord.pop_back();
  for (const std::u16string& input : {WriteInput(u" ", WrittenClient()), WriteInput(u"CL0088", shortRecord),
                                      std::u16string(u"CL0088\uFFFBagent01")}) {
    EXPECT_EQ(WriteClient(state, &clients, u"agent01", input).error, kMalformedIssueInput);
  }
  EXPECT_EQ(ReadClient(clients.data, u"CL0088").error, 1);
  EXPECT_EQ(state.clientWrites.size(), 2u);

  // The amendment's 23 fields (no GST or town-code tail) are kept alike.
  std::vector<std::u16string> amendment = WrittenClient();
  amendment.resize(23);
  EXPECT_EQ(WriteClient(state, &clients, u"clerk01", WriteInput(u"CL0099", amendment)).error, 0);
  std::vector<std::u16string> client = SplitText(ReadClient(clients.data, u"CL0099").returnValue, u"\uFFFE");
  ASSERT_EQ(client.size(), 22u);
  EXPECT_EQ(client[1], u"TAN AH KOW");
  EXPECT_EQ(client[9], u"12 JALAN\r\nTAMAN");

  // Over a client held with its GST and town code, the amendment's write keeps them.
  amendment[14] = u"0312345678";
  EXPECT_EQ(WriteClient(state, &clients, u"clerk01", WriteInput(u"CL0001", amendment)).error, 0);
  client = SplitText(ReadClient(clients.data, u"CL0001").returnValue, u"\uFFFE");
  ASSERT_EQ(client.size(), 25u);
  EXPECT_EQ(client[14], u"0312345678");
  EXPECT_EQ(client[22], u"0");
  EXPECT_EQ(client[24], u"KL");
}

TEST(CoverNoteIssueHandlers, RoadTaxNotesAndTheAmlaQuestion) {
  const CoverNoteIssueData& data = FixtureCoverNoteIssueData();
  EXPECT_EQ(GetRoadTaxPurposesCoverNote(data, u" jkl3456 ").returnValue, u"A-000103");
  EXPECT_EQ(GetRoadTaxPurposesCoverNote(data, u"JKL3456").error, 0);
  HandlerResult none = GetRoadTaxPurposesCoverNote(data, u"BCD2345");
  EXPECT_EQ(none.error, 1);
  EXPECT_EQ(none.returnValue, u"");

  struct Case {
    const char16_t* input;
    std::int32_t error;
    const char16_t* result;
  };
  const Case cases[] = {
      {u"N\uFFFEP01", 0, u"1"}, {u"t\uFFFEC01", 0, u"1"}, {u"R\uFFFEC02", 0, u"1"},
      {u"R\uFFFEP01", 0, u""},  {u"E\uFFFEP01", 0, u""},  {u"N", kMalformedIssueInput, u""},
      {u"N\uFFFEP01\uFFFEX", kMalformedIssueInput, u""},
  };
  for (const Case& c : cases) {
    HandlerResult r = CheckValidContractTypeAMLA(data, c.input);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.returnValue, c.result);
  }
}

}  // namespace
}  // namespace pelmar::peers
