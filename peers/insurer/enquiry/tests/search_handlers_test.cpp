// The stand-in's answers to the enquiry search page, the NCD confirmation and the ISM enquiry:
// each search AppID's own layout over the global dialogs' documents, the date range, queued
// errors, keys with doubled apostrophes, the ISM request list and the NCD read.
#include <gtest/gtest.h>

#include "peers/insurer/enquiry/search_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"

namespace pelmar::peers {
namespace {

// These are the parameter, field and record separators that the handlers use. Records splits a
// reply by R, then each record by F.
const std::u16string P = u"\uFFFB";
const std::u16string F = u"\uFFFE";
const std::u16string R = u"\uFFFF";

// An empty reply becomes no records at all rather than being split.
std::vector<std::vector<std::u16string>> Records(const std::u16string& text) {
  std::vector<std::vector<std::u16string>> out;
  if (text.empty()) return out;
  for (const auto& record : SplitText(text, R)) out.push_back(SplitText(record, F));
  return out;
}

// Each case sends one search AppID and checks the record count, the first record's field count and
// its field 0. Layouts differ by AppID: for example, renewals have five fields and endorsement
// history has seven.
TEST(EnquirySearchHandlersTest, EachSearchAnswersItsOwnLayout) {
  GlbDlgsHandlers h(FixtureGlbDlgsData());
  struct Case {
    std::u16string appId, input;
    std::size_t records, fields;
    std::u16string first;  // field 0 of the first record
  };
  // Only the online submission list is sent with F between its parameters; every other search uses
  // P.
  const Case cases[] = {
      {u"Cavrel.Renewal.Find", u"TAN" + P + u"AG001" + P + u"4", 2, 5, u"A-000100"},
      {u"UlvoGIUWR.CoverNote.Browse", u"u" + P + u"TBA" + P + u"AG001" + P + u"0" + P + u"1", 1, 6, u"A-000180"},
      {u"Cavrel.Proposal.Find", u"PRP1001" + P + u"u" + P + u"AG001" + P + u"1" + P + u"3", 2, 6,
       u"AG001/P/2024/0001"},
      {u"Cavrel.Policy.FindEH", u"WXY" + P + u"AG001" + P + u"1", 2, 7, u"A-000100"},
      {u"UlvoGIUWR.CoverNote.BrowseSubmissionList", u"u" + P + u"A-00010" + P + u"AG001" + P + u"0", 4, 4,
       u"A-000100"},
      {u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList", u"u" + F + u"OS002" + F + u"AG001" + F + u"1", 1, 10,
       u"OS002"},
  };
  // SCOPED_TRACE tags any failure inside the loop with the AppID being checked.
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.appId));
    HandlerResult r = h.Handle(c.appId, c.input);
    EXPECT_EQ(r.error, 0);
    auto records = Records(r.returnValue);
    ASSERT_EQ(records.size(), c.records);
    EXPECT_EQ(records[0].size(), c.fields);
    EXPECT_EQ(records[0][0], c.first);
  }
  // Cover notes: the status code, "TBA" and the open-cover vehicle of parameter 1031 among them.
  auto notes = Records(h.Handle(u"UlvoGIUWR.CoverNote.Browse", u"u" + P + u"A-0001" + P + u"AG001" + P + u"0" + P + u"0")
                           .returnValue);
  // Browsing "A-0001" under code 0 matches six notes. The records at indexes 3 to 5 show field 5
  // as the status and field 4 as the vehicle.
  ASSERT_EQ(notes.size(), 6u);
  EXPECT_EQ(notes[3][5], u"C");
  EXPECT_EQ(notes[4][4], u"TBA");
  EXPECT_EQ(notes[5][4], u"NEWREG");
  // Submissions: field 1 the kind.
  auto submissions = Records(
      h.Handle(u"UlvoGIUWR.CoverNote.BrowseSubmissionList", u"u" + P + u"A-00010" + P + u"AG001" + P + u"0").returnValue);
  // The first two submissions are of different kinds, and field 1 carries that kind.
  EXPECT_EQ(submissions[0][1], u"M");
  EXPECT_EQ(submissions[1][1], u"N");
}

// For a date range, the text parameter holds "from;to", with code 3 on the list and code 2 on the
// online list. A range past every submission lists nothing and still gives error 0.
TEST(EnquirySearchHandlersTest, DateRangeLimitsAndQueuedErrors) {
  GlbDlgsHandlers h(FixtureGlbDlgsData());
  // Returns the error and the record count as a pair, so one EXPECT checks both.
  auto count = [&](const std::u16string& appId, const std::u16string& input) {
    HandlerResult r = h.Handle(appId, input);
    return std::make_pair(r.error, Records(r.returnValue).size());
  };
  const std::u16string list = u"UlvoGIUWR.CoverNote.BrowseSubmissionList";
  const std::u16string online = u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList";
  EXPECT_EQ(count(list, u"u" + P + u"01-Jun-2024;02-Jun-2024" + P + u"AG001" + P + u"3"), std::make_pair(0, std::size_t{2}));
  EXPECT_EQ(count(list, u"u" + P + u"04-Jun-2024;31-Dec-2024" + P + u"AG001" + P + u"3"), std::make_pair(0, std::size_t{1}));
  EXPECT_EQ(count(list, u"u" + P + u"01-Jan-2025;02-Jan-2025" + P + u"AG001" + P + u"3"), std::make_pair(0, std::size_t{0}));
  EXPECT_EQ(count(online, u"u" + F + u"02-Jun-2024;03-Jun-2024" + F + u"AG001" + F + u"2"), std::make_pair(0, std::size_t{2}));
  // For each list, a queued error of 99 answers the next request with no records. The request
  // after that answers normally, so a queued error is used up by one request.
  for (const auto& appId : {list, online}) {
    h.QueueSearchError(appId, 99);
    EXPECT_EQ(count(appId, u"u" + P + u"A" + P + u"AG001" + P + u"0"), std::make_pair(99, std::size_t{0}));
    EXPECT_EQ(count(appId, u"u" + P + u"01-Jun-2024;02-Jun-2024" + P + u"AG001" + P + u"3").first, 0) << "once";
  }
  // With searchLimit set to 1, a search matching more rows than that gives error 2
  // (kResultLimitExceeded) instead of any rows. Both the endorsement history search and the
  // renewal search do this.
  GlbDlgsData small = FixtureGlbDlgsData();
  small.searchLimit = 1;
  GlbDlgsHandlers limited(small);
  EXPECT_EQ(limited.Handle(u"Cavrel.Policy.FindEH", u"WXY" + P + u"AG001" + P + u"1").error, 2);
  EXPECT_EQ(limited.Handle(u"Cavrel.Renewal.Find", u"WXY" + P + u"AG001" + P + u"1").error, 2);
}

// Two added renewals share the name O'BRIEN. The paged form "FindEx" adds a fourth parameter, a
// key condition with its apostrophes doubled.
TEST(EnquirySearchHandlersTest, PagedKeysUndoTheDoubledApostrophes) {
  GlbDlgsData data = FixtureGlbDlgsData();
  data.searches[u"Cavrel.Renewal.Find"].push_back(
      {u"AG001", {{0, u"O'B-1"}, {4, u"O'BRIEN"}}, u"O'B-1" + F + u"O'BRIEN" + F + F + F + u"V1", u""});
  data.searches[u"Cavrel.Renewal.Find"].push_back(
      {u"AG001", {{0, u"O'B-2"}, {4, u"O'BRIEN"}}, u"O'B-2" + F + u"O'BRIEN" + F + F + F + u"V2", u""});
  GlbDlgsHandlers h(data);
  // "> 'O''B-1'" is read as the undoubled key O'B-1, so only the later key O'B-2 is returned.
  HandlerResult r = h.Handle(u"Cavrel.Renewal.FindEx", u"O''BRIEN" + P + u"AG001" + P + u"4" + P + u"> 'O''B-1'");
  auto records = Records(r.returnValue);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][0], u"O'B-2");
}

// ReadAllNCDRequest lists each request kept for a cover note as a 32-field record whose last field
// is that cover note.
TEST(EnquirySearchHandlersTest, IsmRequestsOfACoverNote) {
  NcdRequestStore requests;
  AddFixtureIsmRequests(requests);
  const auto scenarios = FixtureGlbDlgsData().ism;
  for (const std::u16string number : {u"A-000100"}) {
    HandlerResult r = ReadAllNCDRequest(requests, scenarios, number);
    EXPECT_EQ(r.error, 0);
    auto records = Records(r.returnValue);
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
      ASSERT_EQ(record.size(), 32u);
      EXPECT_EQ(record[31], u"A-000100");
      EXPECT_EQ(record[4], u"ENQ");
    }
    EXPECT_EQ(records[0][13], u"WXY1234");
    EXPECT_EQ(records[0][8], u"800101145555");
    EXPECT_EQ(records[0][28], u"38.33");  // the percentage of level 3
    EXPECT_EQ(records[0][29], u"15072024");
    EXPECT_EQ(records[1][28], u"") << "ISM never answered";
    // Its reference reads the whole request, with the doubled or the raw form.
    const std::u16string& reference = records[0][3];
    // ReadNCDRequestByRefNo takes the reference, then F, then "0". It answers one record of
    // kNcdRequestRecordFieldCount fields, with the reference in field 5.
    HandlerResult detail = ReadNCDRequestByRefNo(requests, scenarios, reference + F + u"0");
    ASSERT_EQ(detail.error, 0);
    auto fields = SplitText(detail.returnValue, F);
    EXPECT_EQ(fields.size(), kNcdRequestRecordFieldCount);
    EXPECT_EQ(fields[5], reference);
  }
  // A cover note with no requests gets an empty reply.
  EXPECT_EQ(ReadAllNCDRequest(requests, scenarios, u"A-000999").returnValue, u"");

  // A cover note whose number holds an apostrophe is found by its doubled form.
  std::vector<std::u16string> f(18);
  // The request is kept by hand as 18 fields: field 4 holds the kind and field 17 the cover note.
  // Keep returns the new reference.
  f[4] = u"ENQ";
  f[17] = u"O'K-1";
  const std::u16string reference = requests.Keep(u"ISM", NcdRequestKind::IsmRequest, 0, f);
  // Searching for the doubled "O''K-1" matches the raw "O'K-1" that was kept.
  EXPECT_EQ(Records(ReadAllNCDRequest(requests, scenarios, u"O''K-1").returnValue).size(), 1u);
  EXPECT_EQ(ReadNCDRequestByRefNo(requests, scenarios, reference + F + u"0").error, 0);
}

// ReadNCD takes a vehicle and an agent, and the vehicle matches regardless of case and blanks.
// WRN202 answers error 2 with five fields, and SHORT1 answers only three fields. An unknown
// vehicle gives error 1, and a missing agent gives error 5.
TEST(EnquirySearchHandlersTest, NCDRead) {
  const EnquirySearchData data = FixtureEnquirySearchData();
  struct Case {
    std::u16string input;
    std::int32_t error;
    std::size_t fields;
  };
  const Case cases[] = {
      {u"WRN200" + P + u"AG001", 0, 5}, {u"wrn 200" + P + u"AG001", 0, 5}, {u"WRN202" + P + u"AG001", 2, 5},
      {u"SHORT1" + P + u"AG001", 0, 3}, {u"NONE1" + P + u"AG001", 1, 0},   {u"WRN200", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.input));
    HandlerResult r = ReadNCD(data, c.input);
    EXPECT_EQ(r.error, c.error);
    // An empty reply counts as zero fields.
    EXPECT_EQ(r.returnValue.empty() ? 0u : SplitText(r.returnValue, F).size(), c.fields);
  }
}

// StoredCoverNoteRows lists the stored notes matching the text under a criterion. Criterion 0
// searches the number, 1 the vehicle (ignoring case and blanks) and 4 the name.
TEST(EnquirySearchHandlersTest, CoverNoteBrowseListsTheNotesWritten) {
  CoverNoteStore store;
  store.Add(u"A-000007", {0, CoverNoteFields({{3, u"WONG AH MENG"}, {25, u"WQX 7788"}, {28, u"14/12/2026"},
                                               {29, u"13/12/2027"}})});
  store.Add(u"A-000008", {3, {}});
  // The row is the note number, then stored fields 3, 28, 29 and 25 in that order, then a letter
  // for its status. A-000008 has no fields and matches nothing.
  EXPECT_EQ(StoredCoverNoteRows(store, u"wqx", 1),
            std::vector<std::u16string>{u"A-000007" + F + u"WONG AH MENG" + F + u"14/12/2026" + F + u"13/12/2027" + F +
                                        u"WQX 7788" + F + u"I"});
  EXPECT_EQ(StoredCoverNoteRows(store, u"WQX7788", 1).size(), 1u) << "typed without the blank";
  EXPECT_EQ(StoredCoverNoteRows(store, u"A-000007", 0).size(), 1u);
  EXPECT_EQ(StoredCoverNoteRows(store, u"MENG", 4).size(), 1u);
  EXPECT_TRUE(StoredCoverNoteRows(store, u"MENG", 1).empty());
  // As the cover-note search sends it: user, text, agent, page key, criterion number; one no whole
  // number holds is a bad request.
  const std::u16string P = u"\uFFFB";
  // The page key is left empty. The result is an optional that holds the rows.
  EXPECT_EQ(StoredCoverNoteBrowseRows(store, u"u" + P + u"WQX" + P + u"AG001" + P + P + u"1")->size(), 1u);
  // "08888888888" is too large for a 32-bit whole number, so no rows are returned at all, not even
  // an empty list.
  EXPECT_FALSE(StoredCoverNoteBrowseRows(store, u"u" + P + u"WQX" + P + u"AG001" + P + P + u"08888888888"));
}

}  // namespace
}  // namespace pelmar::peers
