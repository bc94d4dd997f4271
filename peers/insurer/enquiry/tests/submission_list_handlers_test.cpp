// The enquiry's submission lists as views of the submission store: each criterion, the date range,
// the agent, the online ones, what a submission written, authorised or uploaded there shows, and
// malformed inputs (a queued error is met over loopback by the search page's end-to-end test).
#include <gtest/gtest.h>

#include "peers/insurer/enquiry/submission_list_handlers.h"

namespace pelmar::peers {
namespace {

const std::u16string P = u"\uFFFB";
const std::u16string F = u"\uFFFE";
const std::u16string R = u"\uFFFF";

std::vector<std::vector<std::u16string>> Records(const std::u16string& text) {
  std::vector<std::vector<std::u16string>> out;
  if (text.empty()) return out;
  for (const auto& record : SplitText(text, R)) out.push_back(SplitText(record, F));
  return out;
}

std::vector<std::u16string> Numbers(const HandlerResult& r) {
  std::vector<std::u16string> numbers;
  for (const auto& record : Records(r.returnValue)) numbers.push_back(record.at(0));
  return numbers;
}

// The fixture's two of A0001, and one non-motor submission of B0002 whose vehicle has a blank and
// whose cheque number an apostrophe.
std::shared_ptr<SubmissionStore> Store() {
  auto store = std::make_shared<SubmissionStore>();
  for (Submission s : FixtureSubmissions()) store->Put(s);
  Submission other;
  other.agent = u"B0002";
  other.number = u"SUB000003";
  other.date = u"20-Jun-2024";
  other.kind = u"N";
  other.coverNotes = {{u"19-Jun-2024", u"B-000007", u"WQ 77", u"500", u"30", u"0", u"75", u"4.5", u"425", u"", u"0",
                       u"10", u"500", u"01", u"N"}};
  other.payments = {{u"Q", u"CIMB", u"O'77", u"20-Jun-2024", u"200", u""},
                    {u"C", u"", u"", u"", u"225.5", u""}};
  store->Put(other);
  return store;
}

TEST(SubmissionListHandlersTest, EachCriterionListsTheStoresSubmissions) {
  auto store = Store();
  struct Case {
    const char* name;
    std::u16string text, agent, code;
    std::vector<std::u16string> numbers;
  };
  const Case cases[] = {
      {"cover-note number", u"A-00010", u"A0001", u"0", {u"SUB000001", u"SUB000002"}},
      {"cover-note number of one", u"a-000103", u"A0001", u"0", {u"SUB000002"}},
      {"vehicle, blanks ignored", u"WQ77", u"", u"1", {u"SUB000003"}},
      {"vehicle typed with a blank", u"WAA 12", u"A0001", u"1", {u"SUB000001"}},
      {"cheque number, apostrophe doubled", u"O''7", u"", u"2", {u"SUB000003"}},
      {"cheque number, an online payment has none", u"", u"A0001", u"2", {u"SUB000001"}},
      {"date range", u"12-Jun-2024;13-Jun-2024", u"A0001", u"3", {u"SUB000001", u"SUB000002"}},
      {"date range of one day", u"13-Jun-2024;13-Jun-2024", u"A0001", u"3", {u"SUB000002"}},
      {"date range, every agent", u"01-Jun-2024;30-Jun-2024", u"", u"3", {u"SUB000001", u"SUB000002", u"SUB000003"}},
      {"another agent's notes are not listed", u"B-000007", u"A0001", u"0", {}},
      {"a range that is no dates", u"12-Jun-2024;soon", u"A0001", u"3", {}},
      {"another criterion", u"A-0001", u"A0001", u"4", {}},
      {"a criterion that is no number", u"A-0001", u"A0001", u"x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HandlerResult r = BrowseSubmissionList(*store, u"user" + P + c.text + P + c.agent + P + c.code);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(Numbers(r), c.numbers);
  }
  // The layout: number, kind, date, the payments summed.
  const auto records =
      Records(BrowseSubmissionList(*store, u"u" + P + u"01-Jun-2024;30-Jun-2024" + P + u"" + P + u"3").returnValue);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], (std::vector<std::u16string>{u"SUB000001", u"M", u"12-Jun-2024", u"1049.32"}));
  EXPECT_EQ(records[2], (std::vector<std::u16string>{u"SUB000003", u"N", u"20-Jun-2024", u"425.50"}));
}

TEST(SubmissionListHandlersTest, TheOnlineListShowsThePaymentAndTheStatesOfTheStore) {
  auto store = Store();
  auto list = [&](const std::u16string& text, const std::u16string& code) {
    return BrowseSubmissionOnlineList(*store, u"user" + F + text + F + u"A0001" + F + code);
  };
  // Only the submission paid online; by agent, number or date.
  for (const auto& [text, code] : {std::pair{u"A0001", u"0"}, {u"sub000002", u"1"}, {u"13-Jun-2024;13-Jun-2024", u"2"}}) {
    SCOPED_TRACE(ToUtf8(text));
    EXPECT_EQ(Numbers(list(text, code)), std::vector<std::u16string>{u"SUB000002"});
  }
  EXPECT_TRUE(Numbers(list(u"SUB000001", u"1")).empty());
  EXPECT_EQ(Records(list(u"SUB000002", u"1").returnValue)[0],
            (std::vector<std::u16string>{u"SUB000002", u"M", u"13-Jun-2024", u"APP-778", u"1700.00", u"", u"",
                                         u"SUBMITTED", u"PENDING", u"A0001"}));
  // What the submission operations do to it shows in the list.
  store->SetConfirmationStatus(u"SUB000002", u"1");
  const std::u16string stamp = store->FindNumber(u"SUB000002")->stamp;
  ASSERT_EQ(store->Confirm(u"A0001", u"SUB000002", stamp, u"admin01", u"14-Jun-2024"), 0);
  auto record = Records(list(u"SUB000002", u"1").returnValue)[0];
  EXPECT_EQ(record[7], u"AUTHORISED");
  EXPECT_EQ(record[8], u"CONFIRMED");
  store->MarkUploaded(u"SUB000002");
  EXPECT_EQ(Records(list(u"SUB000002", u"1").returnValue)[0][7], u"UPLOADED");
  // A submission written later is listed too.
  Submission written = *store->FindNumber(u"SUB000002");
  written.number.clear();
  written.date = u"14-Jun-2024";
  const std::u16string number = store->Put(written);
  EXPECT_EQ(Numbers(list(u"14-Jun-2024;14-Jun-2024", u"2")), std::vector<std::u16string>{number});
}

TEST(SubmissionListHandlersTest, MalformedInputs) {
  auto store = Store();
  // The online list reads U+FFFE only; the other list U+FFFB only.
  EXPECT_EQ(BrowseSubmissionList(*store, u"u" + F + u"A" + F + u"A0001" + F + u"0").error, 99);
  EXPECT_EQ(BrowseSubmissionOnlineList(*store, u"u" + P + u"A" + P + u"A0001" + P + u"0").error, 99);
  EXPECT_EQ(BrowseSubmissionList(*store, u"").error, 99);
  EXPECT_EQ(BrowseSubmissionList(*store, u"u" + P + u"A" + P + u"A0001" + P + u"0" + P + u"extra").error, 99);
  // A criterion number beyond the range of a whole number is a bad request, in either list; a
  // number in range that names no criterion lists nothing.
  for (const std::u16string code : {u"99999999999", u"2147483648", u"-2147483649", u"-4e12", u"1e300"}) {
    SCOPED_TRACE(ToUtf8(code));
    EXPECT_EQ(BrowseSubmissionList(*store, u"u" + P + u"A" + P + u"A0001" + P + code).error, 99);
    EXPECT_EQ(BrowseSubmissionOnlineList(*store, u"u" + F + u"A" + F + u"A0001" + F + code).error, 99);
  }
  const HandlerResult none = BrowseSubmissionList(*store, u"u" + P + u"A" + P + u"A0001" + P + u"2147483647");
  EXPECT_EQ(none.error, 0);
  EXPECT_EQ(none.returnValue, u"");
}

}  // namespace
}  // namespace pelmar::peers
