/*
 * Checks the document reads against FixtureDocumentReadData and FixtureCoverNotePrintData. For
 * each fixture number it sends an input with parts joined by U+FFFB, then compares the status in
 * error. Where the status carries a record, it also compares the count of the record's U+FFFE
 * fields. A policy or renewal answer is the number and the record joined by U+FFFB, while a
 * proposal or client answer is the record alone. The last test adds a note to a CoverNoteStore and
 * reads it back through the store's own data.
 */
#include <gtest/gtest.h>

#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"

namespace pelmar::peers {
namespace {

const std::u16string P = u"\uFFFB";

std::vector<std::u16string> Parts(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> out;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::u16string::npos; start = at + 1)
    out.push_back(text.substr(start, at - start));
  out.push_back(text.substr(start));
  return out;
}

struct StatusCase {
  const char16_t* number;
  std::int32_t status;
  std::size_t fields;  // of the record part; 0 for none
};

TEST(DocumentReadHandlers, PolicyStatuses) {
  const DocumentReadData& data = FixtureDocumentReadData();
  // Statuses 0, 2 and 4 carry the whole policy record and status 3 only two fields; statuses 5 and
  // 99 and an unknown number (status 1) carry none.
  for (StatusCase c : {StatusCase{u"VPC0000100", 0, kPolicyFieldCount}, {u"VPC0000101", 2, kPolicyFieldCount},
                       {u"VPC0000102", 3, 2}, {u"VPC0000103", 4, kPolicyFieldCount}, {u"VPC0000104", 5, 0},
                       {u"VPC0000199", 99, 0}, {u"VPC9999999", 1, 0}}) {
    HandlerResult r = ReadPolicy(data, c.number + P + u"A0001" + P + u"0", false);
    EXPECT_EQ(r.error, c.status) << c.status;
    if (c.fields) {
      auto parts = Parts(r.returnValue, u'\uFFFB');
      ASSERT_EQ(parts.size(), 2u);
      EXPECT_EQ(parts[0], c.number);
      EXPECT_EQ(Parts(parts[1], u'\uFFFE').size(), c.fields) << c.status;
    }
  }
  // A risk of the policy of several risks, through the extended read; a malformed input.
  HandlerResult risk = ReadPolicy(data, u"VPC0000102" + P + u"2" + P + u"A0001" + P + u"0", true);
  EXPECT_EQ(risk.error, 0);
  EXPECT_EQ(Parts(Parts(risk.returnValue, u'\uFFFB')[1], u'\uFFFE')[24], u"WFL 2");
  // An input with too few parts is status 98.
  EXPECT_EQ(ReadPolicy(data, u"VPC0000100" + P + u"0", false).error, 98);
}

TEST(DocumentReadHandlers, RenewalProposalAndClientStatuses) {
  const DocumentReadData& data = FixtureDocumentReadData();
  for (StatusCase c : {StatusCase{u"VPR0000200", 0, kRenewalFieldCount}, {u"VPR0000201", 2, kRenewalFieldCount},
                       {u"VPR0000202", 3, kRenewalFieldCount}, {u"VPR0000203", 4, kRenewalFieldCount},
                       {u"VPR0000204", 5, kRenewalFieldCount}, {u"VPR9", 1, 0}}) {
    HandlerResult r = ReadRenewal(data, c.number + P + u"A0001" + P + u"0");
    EXPECT_EQ(r.error, c.status);
    if (c.fields) { EXPECT_EQ(Parts(Parts(r.returnValue, u'\uFFFB')[1], u'\uFFFE').size(), c.fields); }
  }
  // A proposal's number is agent code and proposal joined by '/'. Status 2 carries no record, and
  // a proposal of another agent is status 1.
  for (StatusCase c : {StatusCase{u"A0001/P0001", 0, kProposalFieldCount}, {u"A0001/P0002", 2, 0},
                       {u"A0001/P0003", 3, kProposalFieldCount}, {u"A0002/P0001", 1, 0}}) {
    HandlerResult r = ReadProposal(data, c.number + P + u"agent01" + P + u"A0001" + P + u"3");
    EXPECT_EQ(r.error, c.status);
    if (c.fields) { EXPECT_EQ(Parts(r.returnValue, u'\uFFFE').size(), c.fields); }
  }
  EXPECT_EQ(ReadClient(data, u"CL0001").error, 0);
  EXPECT_EQ(Parts(ReadClient(data, u"CL0001").returnValue, u'\uFFFE').size(), 25u);
  EXPECT_EQ(ReadClient(data, u"CL9").error, 1);
  // The lookup by identity number: any of the three numbers, letter case aside.
  struct ValidateCase {
    std::u16string input;
    std::int32_t status;
    std::u16string firstField;
  };
  for (const ValidateCase& c : {ValidateCase{u"O''BRIEN" + P + u"800111-01-1123", 0, u"CL0001"},
                                ValidateCase{u"X" + P + u"A1234567", 0, u"CL0001"},
                                ValidateCase{u"X" + P + u"123456-k", 0, u"CL0002"},
                                ValidateCase{u"X" + P + u"999", 1, u""}, ValidateCase{u"no separator", 98, u""}}) {
    HandlerResult r = ValidateClient(data, c.input);
    EXPECT_EQ(r.error, c.status);
    EXPECT_EQ(Parts(r.returnValue, u'\uFFFE')[0], c.firstField);
  }
}

TEST(DocumentReadHandlers, CoverNoteStoreTakesNotesWrittenLater) {
  CoverNoteStore store;
  store.data = FixtureCoverNotePrintData();
  const std::u16string input = u"agent01" + P + u"A-000300" + P + u"A0001" + P + u"0";
  EXPECT_EQ(ReadCoverNoteForPrint(store.data, input).error, 1);
  // Add puts the note into store.data, the same data the read takes, so the number unknown a
  // moment ago is now found with field 3 set.
  store.Add(u"A-000300", {0, CoverNoteFields({{3, u"WRITTEN NOTE"}})});
  HandlerResult r = ReadCoverNoteForPrint(store.data, input);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(Parts(r.returnValue, u'\uFFFE').size(), kCoverNoteReadFieldCount);
  EXPECT_EQ(Parts(r.returnValue, u'\uFFFE')[3], u"WRITTEN NOTE");
  // The statuses of the fixture's notes.
  for (auto [number, status] : {std::pair{u"A-000203", 2}, {u"A-000204", 4}, {u"A-000206", 0}, {u"A-000207", 7},
                                {u"A-000208", 9}, {u"A-000209", 3}, {u"A-000210", 5}, {u"A-000211", 6},
                                {u"A-000212", 8}, {u"A-000213", 10}, {u"A-000299", 99}})
    EXPECT_EQ(ReadCoverNoteForPrint(store.data, u"u" + P + number + P + u"A0001" + P + u"0").error, status) << status;
}

}  // namespace
}  // namespace pelmar::peers
