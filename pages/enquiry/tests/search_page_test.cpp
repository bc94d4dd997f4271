// The search page on its page file in the headless front end, over the scripted server: set-up per
// mode, the server inputs per mode and criterion, the date range, the displays, paging, Cancel
// and the refusals.
#include "pages/enquiry/tests/search_testkit.h"

namespace pelmar::enquiry::test {
namespace {

// Collects each option's visible text in order, so a mode's whole criterion list can be compared
// in one assertion, blanks and order included.
std::vector<BStr> OptionTexts(const dom::ElementPtr& select) {
  std::vector<BStr> texts;
  for (const auto& option : select->Options()) texts.push_back(option->InnerText());
  return texts;
}

// Opens the page once per value of the mode cookie and checks everything the set-up decides from
// it: caption, document label and width, criteria, the default criterion, the grid kind, which
// input block shows, focus and the cookies left behind.
TEST_F(SearchPageTest, SetsItselfUpPerMode) {
  // Slot 2 is left empty here because it is the only entry that differs between the modes sharing
  // this list; mode 5 keeps it empty.
  const std::vector<BStr> common = {u"Old IC Number", u"New IC Number", u"", u"Vehicle Number",
                                    u"Insured Name",  u"Chassis Number", u"Engine Number"};
  // Works on a copy, so `common` stays intact for the later cases that use it directly.
  auto withDocument = [&](const BStr& document) {
    auto list = common;
    list[2] = document;
    return list;
  };
  // One row of expectations: `cookie` empty means the cookie is never set, `docWidth` empty means
  // no style width, and `dateRange` decides which of the two option blocks is shown and where
  // focus lands.
  struct Case {
    std::optional<BStr> cookie;
    BStr title, docType, docWidth;
    std::vector<BStr> criteria;
    BStr selected;
    TableKind kind;
    bool dateRange;
    BStr focus;
  };
  // The first two rows match, so a missing mode cookie opens the page exactly as mode "0" does;
  // only modes 4 and 8 open on the date range with focus in the from-date field.
  const Case cases[] = {
      {std::nullopt, u"Renewal List Enquiry", u"Policies For", u"70pt", withDocument(u"Renewal Policy Number"), u"3",
       TableKind::Policy, false, u"txtSearch"},
      {u"0", u"Renewal List Enquiry", u"Policies For", u"70pt", withDocument(u"Renewal Policy Number"), u"3",
       TableKind::Policy, false, u"txtSearch"},
      {u"1", u"Cover Note Enquiry", u"Cover Notes For", u"90pt", withDocument(u"Cover Note Number"), u"3",
       TableKind::Policy, false, u"txtSearch"},
      {u"2", u"Cover Note Cancellation", u"Cover Notes For", u"90pt", withDocument(u"Cover Note Number"), u"2",
       TableKind::Policy, false, u"txtSearch"},
      {u"3", u"Proposal Enquiry", u"Proposals For", u"", withDocument(u"Proposal Number"), u"3", TableKind::Policy,
       false, u"txtSearch"},
      {u"4", u"Submission Enquiry", u"Submission For", u"",
       {u"Cover Note Number", u"Vehicle Number", u"Cheque Number", u"Submission Date"}, u"3", TableKind::Submission,
       true, u"txtDateFr"},
      {u"5", u"", u"Search by", u"", common, u"3", TableKind::Policy, false, u"txtSearch"},
      {u"6", u"Motor Endorsement Enquiry", u"Endorsement For", u"", {u"Policy Number", u"Vehicle Number"}, u"1",
       TableKind::EndorsementHistory, false, u"txtSearch"},
      {u"7", u"", u"Cover Notes For", u"", {u"Cover Note Number"}, u"0", TableKind::ISM, false, u"txtSearch"},
      {u"8", u"Online Payment Submission", u"Submission For", u"",
       {u"Agent Code", u"Submission Number", u"Submission Date"}, u"2", TableKind::OnlineSubmission, true,
       u"txtDateFr"},
  };
  for (const Case& c : cases) {
    // Labels each failure with the cookie value, because a failure inside the loop would otherwise
    // not say which mode it came from.
    SCOPED_TRACE(c.cookie ? ToUtf8(*c.cookie) : std::string("no cookie"));
    // Passes "0" for AgentBarred so the cookie check below has a known value whatever an earlier
    // iteration left behind.
    ENQMain& page = Open(c.cookie, u"0");
    EXPECT_EQ(fe.Title(), c.title);
    EXPECT_EQ(ById(u"lblDocType")->InnerText(), c.docType);
    EXPECT_EQ(ById(u"lblDocType")->GetStyle().Get(u"width"), c.docWidth);
    EXPECT_EQ(OptionTexts(ById(u"selSearch")), c.criteria);
    EXPECT_EQ(ById(u"selSearch")->Value(), c.selected);
    ASSERT_TRUE(page.Grid());
    EXPECT_EQ(page.Grid()->Kind(), c.kind);
    // The two blocks are exclusive: exactly one of the search-key box and the date range is
    // displayed at a time.
    EXPECT_EQ(ById(u"divSubmitDateOpt")->GetStyle().Display(), c.dateRange ? u"" : u"none");
    EXPECT_EQ(ById(u"divSearchKeyOpt")->GetStyle().Display(), c.dateRange ? u"none" : u"");
    if (c.dateRange) {
      // Both date fields start on the fixture's manual clock day, written in the page's
      // dd-Mon-yyyy form.
      EXPECT_EQ(ById(u"txtDateFr")->Value(), u"14-Jun-2024");
      EXPECT_EQ(ById(u"txtDateTo")->Value(), u"14-Jun-2024");
    }
    EXPECT_EQ(fe.MainDocument()->ActiveElement()->Id(), c.focus);
    // `KeyReady` must be true after loading, or Enter in the search box would do nothing until a
    // search had run.
    EXPECT_TRUE(page.KeyReady());
    // Cancel stays hidden while no search is running; it only becomes visible during the drawing
    // loop.
    EXPECT_EQ(ById(u"lnkCancel")->GetStyle().Visibility(), u"Hidden");
    EXPECT_EQ(fe.Cookies().Get(u"AgentBarred"), std::optional<std::u16string>(u"0"));
    // The mode cookie is gone after loading, so opening the page again without setting it behaves
    // as the no-cookie case.
    EXPECT_FALSE(fe.Cookies().Get(u"Enquiry"));
  }
  // Mode 6 sets the caption's width attribute, not its style.
  Open(u"6");
  // This check is made outside the loop because mode 6 shows an empty style width above; its width
  // comes from the element attribute instead.
  EXPECT_EQ(ById(u"lblDocType")->GetAttribute(u"width"), u"20%");
}

// The AgentBarred cookie is read on load, copied into the shared enquiry state, and written back
// with the same value.
TEST_F(SearchPageTest, AgentBarredCookieStaysAndIsKept) {
  Open(u"0", u"1");
  EXPECT_EQ(fe.Cookies().Get(u"AgentBarred"), std::optional<std::u16string>(u"1"));
  EXPECT_EQ(Shared().AgentBarredValue, u"1");
  // A missing cookie is written back empty.
  fe.Cookies().Remove(u"AgentBarred");
  Open(u"0");
  EXPECT_EQ(fe.Cookies().Get(u"AgentBarred"), std::optional<std::u16string>(u""));
  EXPECT_EQ(Shared().AgentBarredValue, u"");
}

// Each case fixes the exact text of the one server call a search makes for a mode and criterion,
// with the parts joined by P or, for mode 8, by F.
TEST_F(SearchPageTest, SendsEachModesInput) {
  struct Case {
    BStr mode, criterion, text, call;
  };
  // In mode 0 the criterion number is remapped before it is sent: "4"→4, "0"→3, "1"→2, "2"→0,
  // while "5" and "6" pass through unchanged. In every mode a single quote in the text is doubled
  // (O'NEIL becomes O''NEIL). The two cover-note modes differ only in their last field, 1 for mode
  // 1 and 0 for mode 2.
  const Case cases[] = {
      {u"0", u"4", u"O'NEIL", u"Cavrel.Renewal.Find|O''NEIL" + P + u"AG001" + P + u"4"},
      {u"0", u"0", u"5501", u"Cavrel.Renewal.Find|5501" + P + u"AG001" + P + u"3"},
      {u"0", u"1", u"880101", u"Cavrel.Renewal.Find|880101" + P + u"AG001" + P + u"2"},
      {u"0", u"2", u"P-1", u"Cavrel.Renewal.Find|P-1" + P + u"AG001" + P + u"0"},
      {u"0", u"5", u"CH1", u"Cavrel.Renewal.Find|CH1" + P + u"AG001" + P + u"5"},
      {u"0", u"6", u"EN1", u"Cavrel.Renewal.Find|EN1" + P + u"AG001" + P + u"6"},
      {u"1", u"3", u"WXY1", u"UlvoGIUWR.CoverNote.Browse|USER1" + P + u"WXY1" + P + u"AG001" + P + u"0" + P + u"1"},
      {u"2", u"2", u"A-1", u"UlvoGIUWR.CoverNote.Browse|USER1" + P + u"A-1" + P + u"AG001" + P + u"0" + P + u"0"},
      {u"3", u"4", u"O'HARA",
       u"Cavrel.Proposal.Find|O''HARA" + P + u"USER1" + P + u"AG001" + P + u"4" + P + u"3"},
      {u"4", u"0", u"A-1", u"UlvoGIUWR.CoverNote.BrowseSubmissionList|USER1" + P + u"A-1" + P + u"AG001" + P + u"0"},
      {u"4", u"2", u"CHQ'1",
       u"UlvoGIUWR.CoverNote.BrowseSubmissionList|USER1" + P + u"CHQ''1" + P + u"AG001" + P + u"2"},
      {u"6", u"0", u"P'1", u"Cavrel.Policy.FindEH|P''1" + P + u"AG001" + P + u"0"},
      {u"6", u"1", u"WXY1", u"Cavrel.Policy.FindEH|WXY1" + P + u"AG001" + P + u"1"},
      {u"7", u"0", u"CN'1", u"UlvoGIUWR.CoverNote.ReadAllNCDRequest|CN''1"},
      {u"8", u"1", u"S1",
       u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList|USER1" + F + u"S1" + F + u"AG001" + F + u"1"},
      {u"8", u"0", u"AG9",
       u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList|USER1" + F + u"AG9" + F + u"AG001" + F + u"0"},
  };
  // Each iteration reopens the page, so no criterion, text or key carries over from the case
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.mode + u" " + c.criterion));
    Open(c.mode);
    Criteria(c.criterion, c.text);
    // The mark is taken after `Criteria`, so only calls caused by the click are compared;
    // `CallsSince` also skips the parameter-list reads made during set-up.
    const std::size_t mark = server.calls.size();
    ClickSearch();
    EXPECT_EQ(CallsSince(mark), std::vector<BStr>{c.call});
    // Every successful search leaves "Done" in the status bar, whether or not rows came back.
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  }
  // A mode without a search clears the table and ends with "Done", asking nothing.
  Open(u"5");
  Criteria(u"3", u"WXY1");
  const std::size_t mark = server.calls.size();
  ClickSearch();
  EXPECT_TRUE(CallsSince(mark).empty());
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  EXPECT_TRUE(Page().KeyReady());
}

// Modes 4 and 8 send the range as "from;to" in place of the search text. A range longer than one
// calendar year, or one that ends before it starts, is refused with a message box before any call
// is made.
TEST_F(SearchPageTest, DateRangeOfTheSubmissionModes) {
  struct Case {
    BStr mode, from, to;
    // An empty `call` marks a refused case; `message` is then the exact text the box must show.
    BStr call;        // "" when refused
    BStr message;     // the refusal
  };
  const BStr list = u"UlvoGIUWR.CoverNote.BrowseSubmissionList|USER1" + P;
  const BStr online = u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList|USER1" + F;
  // A period whose end falls one day before the same date a year later passes; the next day is
  // refused. Starting on 29 February, 27 February of the next year passes and 28 February is
  // refused. A one-day range (from equal to to) passes.
  const Case cases[] = {
      {u"4", u"01-Jan-2005", u"31-Dec-2005", list + u"01-Jan-2005;31-Dec-2005" + P + u"AG001" + P + u"3", u""},
      {u"4", u"01-Jan-2005", u"01-Jan-2005", list + u"01-Jan-2005;01-Jan-2005" + P + u"AG001" + P + u"3", u""},
      {u"4", u"01-Jan-2005", u"01-Jan-2006", u"", u"Selection of period should not be more than one calendar year long!"},
      {u"4", u"01-Jan-2005", u"31-Dec-2004", u"", u"Selection of To Date should not be earlier than From Date!"},
      {u"4", u"29-Feb-2004", u"27-Feb-2005", list + u"29-Feb-2004;27-Feb-2005" + P + u"AG001" + P + u"3", u""},
      {u"4", u"29-Feb-2004", u"28-Feb-2005", u"", u"Selection of period should not be more than one calendar year long!"},
      {u"8", u"15-Mar-2005", u"14-Mar-2006", online + u"15-Mar-2005;14-Mar-2006" + F + u"AG001" + F + u"2", u""},
      {u"8", u"15-Mar-2005", u"15-Mar-2006", u"", u"Selection of period should not be more than one calendar year long!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.mode + u" " + c.from + u" " + c.to));
    Open(c.mode);
    ById(u"txtDateFr")->SetValue(c.from);
    ById(u"txtDateTo")->SetValue(c.to);
    // The transcript is cleared after opening so that only boxes raised by this click are counted.
    ui->ClearTranscript();
    const std::size_t mark = server.calls.size();
    ClickSearch();
    // A refusal makes no call, shows one box with a caption that depends on the mode, puts focus
    // in the to-date field, and leaves the result line not visible.
    if (c.call.empty()) {
      EXPECT_TRUE(CallsSince(mark).empty());
      ASSERT_EQ(ui->Transcript().size(), 1u);
      EXPECT_EQ(ui->Transcript()[0].text, c.message);
      EXPECT_EQ(ui->Transcript()[0].caption, c.mode == u"4" ? u"Submission Enquiry" : u"Submission Online Enquiry");
      EXPECT_EQ(fe.MainDocument()->ActiveElement()->Id(), u"txtDateTo");
      EXPECT_NE(ById(u"lblSearchResult")->GetStyle().Visibility(), u"visible");
    } else {
      EXPECT_EQ(CallsSince(mark), std::vector<BStr>{c.call});
      EXPECT_TRUE(ui->Transcript().empty());
    }
  }
}

// A date typed into a date field is rewritten in dd-Mon-yyyy form; text that is not a date is
// replaced by the clock's current day rather than left as typed.
TEST_F(SearchPageTest, DateFieldsTakeDatesOrToday) {
  Open(u"4");
  dom::user::Enter(ById(u"txtDateFr"), u"31 Dec 2023");
  EXPECT_EQ(ById(u"txtDateFr")->Value(), u"31-Dec-2023");
  dom::user::Enter(ById(u"txtDateTo"), u"no date");
  EXPECT_EQ(ById(u"txtDateTo")->Value(), u"14-Jun-2024");
  // Another criterion brings back the search box, the submission date the range.
  dom::user::Choose(ById(u"selSearch"), u"1");
  EXPECT_EQ(ById(u"divSubmitDateOpt")->GetStyle().Display(), u"none");
  EXPECT_EQ(ById(u"divSearchKeyOpt")->GetStyle().Display(), u"");
  dom::user::Choose(ById(u"selSearch"), u"3");
  EXPECT_EQ(ById(u"divSubmitDateOpt")->GetStyle().Display(), u"");
  EXPECT_EQ(ById(u"divSearchKeyOpt")->GetStyle().Display(), u"none");
}

// Typing goes through the key filter, unlike `Criteria`, which sets the value directly.
TEST_F(SearchPageTest, SearchBoxKeys) {
  Open(u"0");
  auto box = ById(u"txtSearch");
  dom::user::Focus(box);
  // Under criterion "3" the space is dropped as it is typed, so "wx 12" arrives as "wx12".
  dom::user::Type(box, u"wx 12");  // criterion "3": no space reaches the box
  EXPECT_EQ(box->Value(), u"wx12");
  // On blur the stored value is upper-cased; the box also carries an uppercase text-transform
  // style, so what is shown matches what is stored.
  dom::user::Blur(fe.MainDocument());
  EXPECT_EQ(box->Value(), u"WX12");
  EXPECT_EQ(box->GetStyle().Get(u"textTransform"), u"uppercase");
  // Criterion "4" accepts spaces, so the space typed before "A" is kept.
  dom::user::Choose(ById(u"selSearch"), u"4");
  dom::user::Focus(box);
  dom::user::Type(box, u" A");
  EXPECT_EQ(box->Value(), u"WX12 A");
  // Enter in the box searches.
  const std::size_t mark = server.calls.size();
  // Key code 13 is Enter. `Settle` has to run before the check, because the search runs from
  // queued work and not inside the key call.
  dom::user::Key(box, 13);
  fe.Settle();
  // The search sends the upper-cased value, and criterion "4" is still sent as 4 in mode 0.
  EXPECT_EQ(CallsSince(mark), std::vector<BStr>{u"Cavrel.Renewal.Find|WX12 A" + P + u"AG001" + P + u"4"});
}

// An empty box is refused before any call, with an information icon and the caption "Enquiry";
// focus goes back to the box.
TEST_F(SearchPageTest, EmptySearchTextIsRefused) {
  ENQMain& page = Open(u"1");
  const std::size_t mark = server.calls.size();
  ClickSearch();
  EXPECT_TRUE(CallsSince(mark).empty());
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Must enter a value!");
  EXPECT_EQ(ui->Transcript()[0].caption, u"Enquiry");
  EXPECT_EQ(ui->Transcript()[0].style & ui::MB_ICONMASK, static_cast<std::uint32_t>(ui::MB_ICONINFORMATION));
  EXPECT_EQ(fe.MainDocument()->ActiveElement()->Id(), u"txtSearch");
  // The refusal must leave `KeyReady` true; otherwise the Enter search below would be ignored.
  EXPECT_TRUE(page.KeyReady());
  // Enter works again afterwards.
  ById(u"txtSearch")->SetValue(u"A1");
  dom::user::Key(ById(u"txtSearch"), 13);
  fe.Settle();
  // The mark is still the one taken before the refused click, so a single call means the refusal
  // made none and Enter made exactly one.
  EXPECT_EQ(CallsSince(mark).size(), 1u);
}

// Records are split by R and their fields by F. The first field is the paging key, and the last
// field fills the vehicle column.
TEST_F(SearchPageTest, RenewalsShowAndPageByKey) {
  const BStr first = u"A1" + F + u"TAN AH KOW" + F + u"2024-01-01" + F + u"2024-12-31" + F + u"WXY1";
  const BStr middle = u"A2" + F + u"LIM" + F + u"not a date" + F + u"2024-12-31" + F + u"WXY2";
  const BStr last = u"ABC 123" + F + u"O'NEIL" + F + u"2024-03-01" + F + u"2025-02-28" + F + u"WXY3";
  server.Answer(u"Cavrel.Renewal.Find", u"TAN" + P + u"AG001" + P + u"4", first + R + middle + R + last);
  ENQMain& page = Open(u"0");
  Criteria(u"4", u"TAN");
  ClickSearch();
  EXPECT_EQ(Column(u"lblVehicleNo"), (std::vector<BStr>{u"WXY1", u"WXY2", u"WXY3"}));
  // Dates in year-month-day form are shown as dd-Mon-yyyy; a value that does not parse is shown
  // unchanged instead of failing the row.
  EXPECT_EQ(Column(u"lblEffDate"), (std::vector<BStr>{u"01-Jan-2024", u"not a date", u"01-Mar-2024"}));
  EXPECT_EQ(Column(u"lblExpDate"), (std::vector<BStr>{u"31-Dec-2024", u"31-Dec-2024", u"28-Feb-2025"}));
  EXPECT_EQ(page.g_RecCount, 3);
  // The first record's first field becomes the first key and the last record's first field becomes
  // the last key; for a single record both are the same.
  EXPECT_EQ(page.FirstKey(), u"A1");
  EXPECT_EQ(page.LastKey(), u"ABC 123");
  EXPECT_EQ(ById(u"divNavigator")->GetStyle().Display(), u"");
  EXPECT_EQ(ById(u"lblTotal")->InnerText(), u"3");
  EXPECT_EQ(ById(u"lblNumber")->InnerText(), u"TAN");
  EXPECT_EQ(ById(u"lblSearchResult")->GetStyle().Visibility(), u"visible");
  EXPECT_EQ(ById(u"lblSearchStatus")->GetStyle().Display(), u"none");

  // The paging links send the text and criterion of the first page, whatever the box holds now.
  Criteria(u"3", u"OTHER");
  // The next-page condition is built from the last key with its space removed ("ABC 123" becomes
  // 'ABC123'), and it follows the text and criterion stored at the first search.
  server.Answer(u"Cavrel.Renewal.FindEx", u"TAN" + P + u"AG001" + P + u"4" + P + u"> 'ABC123'", last);
  server.Answer(u"Cavrel.Renewal.FindEx", u"TAN" + P + u"AG001" + P + u"4" + P + u"< 'ABC123'", first);
  std::size_t mark = server.calls.size();
  dom::user::Click(ById(u"lnkNextPage"));
  fe.Settle();
  // The box now holds "OTHER" under criterion "3", yet the call still carries TAN and 4.
  EXPECT_EQ(CallsSince(mark), std::vector<BStr>{u"Cavrel.Renewal.FindEx|TAN" + P + u"AG001" + P + u"4" + P + u"> 'ABC123'"});
  EXPECT_EQ(page.g_RecCount, 1);
  EXPECT_EQ(Column(u"lblVehicleNo"), std::vector<BStr>{u"WXY3"});
  mark = server.calls.size();
  // After the next page returned only `last`, the first key is also "ABC 123", which is why the
  // previous-page condition also uses 'ABC123'.
  dom::user::Click(ById(u"lnkPrevPage"));
  fe.Settle();
  EXPECT_EQ(CallsSince(mark), std::vector<BStr>{u"Cavrel.Renewal.FindEx|TAN" + P + u"AG001" + P + u"4" + P + u"< 'ABC123'"});
  EXPECT_EQ(Column(u"lblVehicleNo"), std::vector<BStr>{u"WXY1"});

  // An empty answer hides the links and clears both keys.
  server.Answer(u"Cavrel.Renewal.Find", u"NONE" + P + u"AG001" + P + u"4", u"");
  Criteria(u"4", u"NONE");
  ClickSearch();
  EXPECT_EQ(page.g_RecCount, 0);
  EXPECT_EQ(ById(u"divNavigator")->GetStyle().Display(), u"none");
  EXPECT_EQ(page.FirstKey(), u"");
  EXPECT_EQ(page.LastKey(), u"");
}

// The paging links replaced while the rows are drawn: the keys' display reaches the page's
// current links, never the ones taken out.
TEST_F(SearchPageTest, PagingLinksReplacedMidSearchAreTheOnesShown) {
  // Two records, so the drawing loop passes through more than one event pump while this search
  // runs.
  const BStr first = u"A1" + F + u"TAN" + F + u"2024-01-01" + F + u"2024-12-31" + F + u"WXY1";
  const BStr last = u"A2" + F + u"LIM" + F + u"2024-01-01" + F + u"2024-12-31" + F + u"WXY2";
  server.Answer(u"Cavrel.Renewal.Find", u"TAN" + P + u"AG001" + P + u"4", first + R + last);
  ENQMain& page = Open(u"0");
  Criteria(u"4", u"TAN");
  auto old = ById(u"divNavigator");
  dom::ElementPtr fresh;
  // The first DoEvents is the search's own; the second comes before the first record.
  fe.MainWindow()->GetRuntime()->QueueUserEvent(
      [&] {
        auto parent = old->Parent();
        parent->RemoveChild(old);
        fresh = fe.MainDocument()->CreateElement(u"<div id=divNavigator style=\"display:none\"></div>");
        parent->AppendChild(fresh);
      },
      1);
  ClickSearch();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(page.g_RecCount, 2);
  // The page shows the navigator by looking it up by id at display time, so the new element is
  // shown and the removed one keeps its hidden style.
  EXPECT_EQ(ById(u"divNavigator"), fresh);
  EXPECT_EQ(fresh->GetStyle().Display(), u"");
  EXPECT_EQ(old->GetStyle().Display(), u"none");
  EXPECT_EQ(page.LastKey(), u"A2");
}

// Paging conditions remove every space from the key, leading, trailing and inner; double any
// single quote; and wrap the result in quotes after ">" or "<". An empty key gives a pair of empty
// quotes.
TEST_F(SearchPageTest, PagingConditionsQuoteTheKey) {
  EXPECT_EQ(NextPageCondition(u"ABC 123"), u"> 'ABC123'");
  EXPECT_EQ(PrevPageCondition(u" A 1 "), u"< 'A1'");
  EXPECT_EQ(NextPageCondition(u"O'B 1"), u"> 'O''B1'");
  EXPECT_EQ(NextPageCondition(u""), u"> ''");
}

// For proposals the full number, slashes included, is the key, and the condition is added after
// the last field of the original input.
TEST_F(SearchPageTest, ProposalsPageWithTheirKeyAfterTheClassGroup) {
  const BStr record = u"KL/P/2005/001" + F + u"TAN" + F + u"2005-01-01" + F + u"2005-12-31" + F + u"WXY1" + F + u"A";
  server.Answer(u"Cavrel.Proposal.Find", u"WXY1" + P + u"USER1" + P + u"AG001" + P + u"1" + P + u"3", record);
  ENQMain& page = Open(u"3");
  Criteria(u"3", u"WXY1");
  ClickSearch();
  EXPECT_EQ(page.g_RecCount, 1);
  EXPECT_EQ(page.LastKey(), u"KL/P/2005/001");
  const std::size_t mark = server.calls.size();
  dom::user::Click(ById(u"lnkNextPage"));
  fe.Settle();
  EXPECT_EQ(CallsSince(mark), std::vector<BStr>{u"Cavrel.Proposal.FindEx|WXY1" + P + u"USER1" + P + u"AG001" + P +
                                                 u"1" + P + u"3" + P + u"> 'KL/P/2005/001'"});
}

// The proposal number is split at its first "/": the column shows the part after it, and the part
// before it appears as the agent code only for agent type "H", upper-cased ("kl" becomes "KL").
TEST_F(SearchPageTest, ProposalNumberByAgentType) {
  const BStr good = u"kl/P/2005/001" + F + u"TAN" + F + u"2005-01-01" + F + u"2005-12-31" + F + u"WXY1" + F + u"A";
  // The agent type is written to the session before the page opens, because the page reads it when
  // it loads.
  for (const BStr type : {u"A", u"H"}) {
    SCOPED_TRACE(ToUtf8(type));
    SetSession(u"_CurrentAgentType", type);
    server.Answer(u"Cavrel.Proposal.Find", u"WXY1" + P + u"USER1" + P + u"AG001" + P + u"1" + P + u"3", good);
    Open(u"3");
    Criteria(u"3", u"WXY1");
    ClickSearch();
    EXPECT_EQ(Column(u"lblPolicyNo"), std::vector<BStr>{u"P/2005/001"});
    EXPECT_EQ(Column(u"lblAgentCode"), std::vector<BStr>{type == u"H" ? u"KL" : u""});
  }
  // A number without "/" ends the drawing with the error box; the rows drawn stay, no result line.
  server.Answer(u"Cavrel.Proposal.Find", u"WXY1" + P + u"USER1" + P + u"AG001" + P + u"1" + P + u"3",
                good + R + u"NOSLASH" + F + u"X" + F + u"" + F + u"" + F + u"" + F + u"");
  ENQMain& page = Open(u"3");
  Criteria(u"3", u"WXY1");
  ui->ClearTranscript();
  ClickSearch();
  EXPECT_EQ(page.g_RecCount, 1);
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text.substr(0, 3), u"9: ");
  EXPECT_NE(ById(u"lblSearchResult")->GetStyle().Visibility(), u"visible");
  // The page must still accept Enter after this error ends the drawing.
  EXPECT_TRUE(page.KeyReady());
}

// Each cover note is six fields, the sixth being a status code.
TEST_F(SearchPageTest, CoverNoteStatusAndTBA) {
  auto note = [](BStr number, BStr vehicle, BStr status) {
    return number + F + u"TAN" + F + u"2024-01-01" + F + u"2024-12-31" + F + vehicle + F + status;
  };
  // A vehicle of "TBA" empties both date cells. Status "I" shows as "Issued (Open)" when the
  // vehicle equals OPEN1, the value the set-up's parameter list answers for 1031. "C" is
  // Cancelled, "M" is Missing, and an unknown code shows an empty cell.
  server.Answer(u"UlvoGIUWR.CoverNote.Browse", u"USER1" + P + u"TAN" + P + u"AG001" + P + u"0" + P + u"4",
                note(u"A-1", u"TBA", u"I") + R + note(u"A-2", u"OPEN1", u"I") + R + note(u"A-3", u"OPEN1", u"C") + R +
                    note(u"A-4", u"WXY1", u"M") + R + note(u"A-5", u"WXY2", u"X"));
  ENQMain& page = Open(u"1");
  Criteria(u"4", u"TAN");
  ClickSearch();
  EXPECT_EQ(page.g_RecCount, 5);
  EXPECT_EQ(Column(u"lblEffDate"), (std::vector<BStr>{u"", u"01-Jan-2024", u"01-Jan-2024", u"01-Jan-2024", u"01-Jan-2024"}));
  EXPECT_EQ(Column(u"lblExpDate")[0], u"");
  EXPECT_EQ(Column(u"lblStatus"), (std::vector<BStr>{u"Issued", u"Issued (Open)", u"Cancelled", u"Missing", u""}));
  // Cover notes do not page by key.
  EXPECT_EQ(page.FirstKey(), u"");
}

// A non-zero error code from the server either shows a box with a per-mode caption and no rows,
// or, for the cover-note browse, is passed over and the rows are drawn.
TEST_F(SearchPageTest, ServerErrorsPerMode) {
  const BStr row = u"A1" + F + u"TAN" + F + u"2024-01-01" + F + u"2024-12-31" + F + u"WXY1" + F + u"I";
  struct Case {
    BStr mode, criterion, appId, input, title;
    std::int32_t error;
    bool drawn;
  };
  const Case cases[] = {
      {u"0", u"3", u"Cavrel.Renewal.Find", u"WXY1" + P + u"AG001" + P + u"1", u"Renewal List Enquiry", 2, false},
      {u"6", u"1", u"Cavrel.Policy.FindEH", u"WXY1" + P + u"AG001" + P + u"1", u"Endorsement Enquiry", 2, false},
      {u"1", u"3", u"UlvoGIUWR.CoverNote.Browse", u"USER1" + P + u"WXY1" + P + u"AG001" + P + u"0" + P + u"1", u"", 2,
       true},
      {u"4", u"1", u"UlvoGIUWR.CoverNote.BrowseSubmissionList", u"USER1" + P + u"WXY1" + P + u"AG001" + P + u"1",
       u"Enquiry", 99, false},
      {u"8", u"1", u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList", u"USER1" + F + u"WXY1" + F + u"AG001" + F + u"1",
       u"Enquiry", 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.mode));
    // Four extra fields make the row long enough for every mode's record layout, so only the error
    // code decides the outcome.
    server.Answer(c.appId, c.input, row + F + u"X" + F + u"X" + F + u"X" + F + u"X", c.error);
    ENQMain& page = Open(c.mode);
    Criteria(c.criterion, u"WXY1");
    ui->ClearTranscript();
    ClickSearch();
    if (c.drawn) {
      EXPECT_TRUE(ui->Transcript().empty());
      EXPECT_EQ(page.g_RecCount, 1);
      continue;
    }
    EXPECT_EQ(page.g_RecCount, 0);
    EXPECT_EQ(RowCount(), 0u);
    ASSERT_EQ(ui->Transcript().size(), 1u);
    EXPECT_EQ(ui->Transcript()[0].caption, c.title);
    // Code 2 maps to the result-limit text; any other code, here 99, gets the general error text.
    EXPECT_EQ(ui->Transcript()[0].text,
              c.error == 2 ? u"Result limit exceeded. Please refine your search constrains."
                           : u"An unknown error has occurred. Please consult your system administrator immediately.");
    EXPECT_NE(ById(u"lblSearchResult")->GetStyle().Visibility(), u"visible");
    // After a server error Enter must still start a search.
    EXPECT_TRUE(page.KeyReady());  // usable after
  }
}

// A record with fewer fields than the layout needs ends the drawing at that record: earlier rows
// stay, and an exclamation box starting "9: " is shown.
TEST_F(SearchPageTest, ShortRecordKeepsTheRowsDrawn) {
  const BStr good = u"A1" + F + u"TAN" + F + u"2024-01-01" + F + u"2024-12-31" + F + u"WXY1";
  server.Answer(u"Cavrel.Renewal.Find", u"TAN" + P + u"AG001" + P + u"4", good + R + u"A2" + F + u"LIM");
  ENQMain& page = Open(u"0");
  Criteria(u"4", u"TAN");
  ClickSearch();
  EXPECT_EQ(page.g_RecCount, 1);
  EXPECT_EQ(Column(u"lblVehicleNo"), std::vector<BStr>{u"WXY1"});
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text.substr(0, 3), u"9: ");
  EXPECT_EQ(ui->Transcript()[0].style & ui::MB_ICONMASK, static_cast<std::uint32_t>(ui::MB_ICONEXCLAMATION));
  // The page is usable after.
  server.Answer(u"Cavrel.Renewal.Find", u"TAN" + P + u"AG001" + P + u"4", good);
  // Searching again with a complete answer redraws from an empty table, giving one row, not two.
  ClickSearch();
  EXPECT_EQ(page.g_RecCount, 1);
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
}

// The submission kind (second field) of each drawn row is kept in order in the shared state, for
// use when a row is clicked later.
TEST_F(SearchPageTest, SubmissionsKeepTheirKinds) {
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSubmissionList", u"USER1" + P + u"A-1" + P + u"AG001" + P + u"0",
                u"S1" + F + u"M" + F + u"2024-06-01" + F + u"1234.5" + R + u"S2" + F + u"N" + F + u"2024-06-02" + F +
                    u"10");
  ENQMain& page = Open(u"4");
  Criteria(u"0", u"A-1");
  ClickSearch();
  EXPECT_EQ(page.g_RecCount, 2);
  EXPECT_EQ(Shared().SubmissionAgentCodes, (std::vector<BStr>{u"M", u"N"}));
  EXPECT_EQ(Column(u"lblSubmitNo"), (std::vector<BStr>{u"S1", u"S2"}));
  EXPECT_EQ(ById(u"lblTotal")->InnerText(), u"2");

  BStr online;
  // Builds two online records of ten fields each, joined with R: number, kind, date, payment id,
  // amount, four more fields, and the agent code last.
  for (int i = 0; i < 2; ++i) {
    if (i) online += R;
    online += u"OS" + ToText(i) + F + (i ? u"N" : u"M") + F + u"2024-06-0" + ToText(i + 1) + F + u"PAY" + ToText(i) +
              F + u"50" + F + u"x" + F + u"y" + F + u"SUB" + F + u"PAID" + F + u"AG00" + ToText(i);
  }
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList", u"USER1" + F + u"OS" + F + u"AG001" + F + u"1",
                online);
  Open(u"8");
  Criteria(u"1", u"OS");
  ClickSearch();
  EXPECT_EQ(Shared().SubmissionAgentCodes, (std::vector<BStr>{u"M", u"N"}));
  EXPECT_EQ(Column(u"lblPaymentId"), (std::vector<BStr>{u"PAY0", u"PAY1"}));
  EXPECT_EQ(Column(u"lblSubmitAgent"), (std::vector<BStr>{u"AG000", u"AG001"}));
  // Online submission results never show the navigator.
  EXPECT_EQ(ById(u"divNavigator")->GetStyle().Display(), u"none");
}

// A record whose row the table refuses (an amount that is no number) is not counted and leaves no
// submission kind behind: the rows after it keep their own kinds, so a click opens the right screen.
TEST_F(SearchPageTest, ARefusedRowLeavesNoCountOrKindBehind) {
  // The screen link is set again after the page opens so that the value in place when the row is
  // clicked is known, whatever loading does to the shared state.
  Shared().SubmissionScreenLink = u"CNReplen.htm";
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSubmissionList", u"USER1" + P + u"A-1" + P + u"AG001" + P + u"0",
                u"S1" + F + u"N" + F + u"2024-06-01" + F + u"10" + R + u"S2" + F + u"M" + F + u"2024-06-02" + F +
                    u"not an amount" + R + u"S3" + F + u"N" + F + u"2024-06-03" + F + u"30");
  ENQMain& page = Open(u"4");
  Shared().SubmissionScreenLink = u"CNReplen.htm";
  Criteria(u"0", u"A-1");
  ClickSearch();
  EXPECT_EQ(Column(u"lblSubmitNo"), (std::vector<BStr>{u"S1", u"S3"}));
  EXPECT_EQ(page.g_RecCount, 2);
  EXPECT_EQ(ById(u"lblTotal")->InnerText(), u"2");
  // The refused row's kind "M" is not stored: the list stays aligned with the drawn rows, and both
  // entries are "N".
  EXPECT_EQ(Shared().SubmissionAgentCodes, (std::vector<BStr>{u"N", u"N"}));
  ASSERT_EQ(ui->Transcript().size(), 1u);  // the table's own message for the refused row
  // The second row is S3, a non-motor submission.
  fe.Cookies().Remove(u"Submission");
  auto rows = Page().Grid()->Table()->Rows();
  ASSERT_EQ(rows.size(), 2u);
  // Row index 1 is S3. If the kinds had shifted, this row would open as the refused S2's kind.
  dom::user::Click(rows[1]->All(u"lblSubmitNo"));
  fe.Settle();
  EXPECT_EQ(fe.Cookies().Get(u"Submission"), std::optional<std::u16string>(u"NonMotor"));
  EXPECT_EQ(fe.Cookies().Get(u"SubmissionNumber"), std::optional<std::u16string>(u"S3"));

  // The same on the online submissions: the refused payment's kind does not take the next row's place.
  auto online = [](const BStr& number, const BStr& kind, const BStr& amount) {
    return number + F + kind + F + u"2024-06-01" + F + u"PAY" + number + F + amount + F + u"" + F + u"" + F +
           u"SUBMITTED" + F + u"PENDING" + F + u"AG001";
  };
  server.Answer(u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList", u"USER1" + F + u"OS" + F + u"AG001" + F + u"1",
                online(u"OS1", u"M", u"x") + R + online(u"OS2", u"N", u"20"));
  ENQMain& onlinePage = Open(u"8");
  Criteria(u"1", u"OS");
  ClickSearch();
  EXPECT_EQ(Column(u"lblSubmitNo"), std::vector<BStr>{u"OS2"});
  EXPECT_EQ(onlinePage.g_RecCount, 1);
  EXPECT_EQ(Shared().SubmissionAgentCodes, std::vector<BStr>{u"N"});
}

// An ISM request record of 32 fields: reference in 3, NCD in 28, its date in 29, cover note in 31.
BStr IsmRecord(const BStr& reference, const BStr& ncd, const BStr& date, const BStr& coverNote) {
  // Only the listed fields are filled and the other 23 are empty. Field 0, not the reference in
  // field 3, becomes the page's key, as the key checks in the NCD test show.
  std::vector<BStr> f(32);
  f[0] = u"SEQ" + reference;
  f[2] = u"PREV INS";
  f[3] = reference;
  f[4] = u"ENQ";
  f[8] = u"800101-01-5555";
  f[13] = u"WXY1";
  f[28] = ncd;
  f[29] = date;
  f[31] = coverNote;
  return JoinText(f, F);
}

// A record with an NCD value triggers a second call by its reference, with the quote doubled and F
// followed by "0". The percentage shown is field 28 of that detail answer (30), not the list's own
// value (25); a record with an empty NCD value gets no lookup and shows an empty cell.
TEST_F(SearchPageTest, NCDRequestsReadThePercentageByReference) {
  std::vector<BStr> detail(44);
  detail[28] = u"30";
  server.Answer(u"UlvoGIUWR.CoverNote.ReadAllNCDRequest", u"CN1",
                IsmRecord(u"ISM0001", u"", u"01032005", u"CN1") + R + IsmRecord(u"ISM'2", u"25", u"2005-04-02", u"CN1"));
  server.Answer(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo", u"ISM''2" + F + u"0", JoinText(detail, F));
  ENQMain& page = Open(u"7");
  Criteria(u"0", u"CN1");
  const std::size_t mark = server.calls.size();
  ClickSearch();
  EXPECT_EQ(CallsSince(mark), (std::vector<BStr>{u"UlvoGIUWR.CoverNote.ReadAllNCDRequest|CN1",
                                                 u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo|ISM''2" + F + u"0"}));
  EXPECT_EQ(page.g_RecCount, 2);
  EXPECT_EQ(Column(u"lblNCDPercent"), (std::vector<BStr>{u"", u"30"}));
  // An eight-digit day-month-year date and a dashed year-month-day date are both shown as
  // dd-Mon-yyyy.
  EXPECT_EQ(Column(u"lblNCDEffDate"), (std::vector<BStr>{u"01-Mar-2005", u"02-Apr-2005"}));
  EXPECT_EQ(Column(u"lblRefNo"), (std::vector<BStr>{u"ISM0001", u"ISM'2"}));
  // The search text is kept in the shared state for the ISM pages.
  EXPECT_EQ(Shared().ISMSearchText, u"CN1");
  // No keyed ISM search: the links stay hidden, the keys are kept.
  EXPECT_EQ(ById(u"divNavigator")->GetStyle().Display(), u"none");
  // Keys are taken from field 0 even in this mode, although the navigator stays hidden.
  EXPECT_EQ(page.FirstKey(), u"SEQISM0001");
  EXPECT_EQ(page.LastKey(), u"SEQISM'2");
  EXPECT_EQ(ById(u"divEnquiry")->GetStyle().Display(), u"");
}

// Builds 500 renewal records so the drawing loop is still running when the queued Cancel click
// arrives.
TEST_F(SearchPageTest, CancelAfterThreeOfFiveHundred) {
  BStr answer;
  for (int i = 0; i < 500; ++i) {
    if (i) answer += R;
    answer += u"P" + ToText(i) + F + u"TAN" + F + u"2024-01-01" + F + u"2024-12-31" + F + u"WXY" + ToText(i);
  }
  server.Answer(u"Cavrel.Renewal.Find", u"TAN" + P + u"AG001" + P + u"4", answer);
  ENQMain& page = Open(u"0");
  Criteria(u"4", u"TAN");
  // One DoEvents as the search starts, then one before each record: the fifth runs the click.
  dom::user::QueueClick(ById(u"lnkCancel"), 4);
  // Counts the status texts already present, so only those set by this search are compared.
  const std::size_t statuses = fe.MainWindow()->StatusTexts().size();
  ClickSearch();
  EXPECT_EQ(RowCount(), 3u);
  EXPECT_EQ(page.g_RecCount, 3);
  const auto& texts = fe.MainWindow()->StatusTexts();
  EXPECT_EQ(std::vector<std::u16string>(texts.begin() + static_cast<std::ptrdiff_t>(statuses), texts.end()),
            std::vector<std::u16string>{u"Downloading..."});
  EXPECT_EQ(ById(u"lnkCancel")->GetStyle().Visibility(), u"Visible");
  EXPECT_NE(ById(u"lblSearchResult")->GetStyle().Visibility(), u"visible");
  // After a cancel, `KeyReady` is false, so keys in the box are ignored until a click starts a new
  // search.
  EXPECT_FALSE(page.KeyReady());
  // Enter is inert and types nothing until a click starts a search.
  const std::size_t mark = server.calls.size();
  dom::user::Key(ById(u"txtSearch"), 13);
  // The letter key is also swallowed, so the box keeps "TAN".
  dom::user::Key(ById(u"txtSearch"), u'X');
  fe.Settle();
  EXPECT_TRUE(CallsSince(mark).empty());
  EXPECT_EQ(ById(u"txtSearch")->Value(), u"TAN");
  server.Answer(u"Cavrel.Renewal.Find", u"TAN" + P + u"AG001" + P + u"4", u"P1" + F + u"T" + F + u"" + F + u"" + F + u"W");
  // Clicking Search works even while keys are blocked, and a successful search makes the page
  // ready again.
  ClickSearch();
  EXPECT_EQ(page.g_RecCount, 1);
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  EXPECT_TRUE(page.KeyReady());
}

// The policy tab's key (a policy read by cover-note number) is its own: a later search sends what
// the box holds, in every mode; only the ISM list's key is put back into the box.
TEST_F(SearchPageTest, APolicyReadsKeyNeverReachesASearch) {
  // A key is placed in the policy enquiry state. Each mode below must send the box's "P1" rather
  // than this value, and must leave the box text unchanged.
  Shared().PolicyEnquiry.LastSearchKey = u"A-000110";
  for (const BStr mode : {u"0", u"6", u"7"}) {
    SCOPED_TRACE(ToUtf8(mode));
    Open(mode);
    Criteria(u"0", u"P1");
    const std::size_t mark = server.calls.size();
    ClickSearch();
    ASSERT_EQ(CallsSince(mark).size(), 1u);
    EXPECT_EQ(CallsSince(mark)[0].find(u"A-000110"), BStr::npos);
    EXPECT_EQ(ById(u"txtSearch")->Value(), u"P1");
  }
}

// `g_RecCount` is reachable through the page's automation object by name, and it reads the live
// field, not a copy taken when the page loaded.
TEST_F(SearchPageTest, GRecCountIsAPublicProperty) {
  Open(u"0");
  auto object = std::dynamic_pointer_cast<AutomationObject>(fe.CurrentPageClass());
  ASSERT_TRUE(object);
  Page().g_RecCount = 7;
  EXPECT_EQ(Invoke(object, u"g_RecCount").ToLong(), 7);
}

}  // namespace
}  // namespace pelmar::enquiry::test
