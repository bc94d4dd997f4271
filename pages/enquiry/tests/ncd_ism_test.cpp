// The online NCD confirmation page and the ISM enquiry screen (frame, search tab, Details tab) on
// their page files in the headless front end, over the scripted server.
#include "pages/enquiry/tests/search_testkit.h"

namespace pelmar::enquiry::test {
namespace {

class NCDPageTest : public SearchPageTest {
 protected:
  // The cookie is set only when a value is given, so a call without one keeps the earlier value;
  // the page is reloaded on each call.
  NCDMain& OpenNCD(std::optional<BStr> barred = std::nullopt) {
    if (barred) fe.Cookies().Set(u"AgentBarred", *barred);
    fe.Show(u"NCDMain.htm");
    fe.Settle();
    return *std::dynamic_pointer_cast<NCDMain>(fe.CurrentPageClass());
  }
  void Go(const BStr& vehicle) {
    ById(u"txtVehNo")->SetValue(vehicle);
    dom::user::Click(ById(u"lnkGo"));
    fe.Settle();
  }
  std::vector<BStr> Labels() {
    std::vector<BStr> texts;
    for (const char16_t* id : {u"lblPolicyNo", u"lblInsured", u"lblEffDate", u"lblExpDate", u"lblNCD"})
      texts.push_back(ById(id)->InnerText());
    return texts;
  }
  // mark is a count taken from fe.Scripts().size() and must not exceed the current size.
  std::vector<BStr> ScriptsSince(std::size_t mark) {
    return std::vector<BStr>(fe.Scripts().begin() + static_cast<std::ptrdiff_t>(mark), fe.Scripts().end());
  }
};

// The spaces around the number and the dates are trimmed on display, 2024-01-01 shows as
// 01-Jan-2024, and the NCD "25" shows as "25 %".
const BStr kFound = u" P-0001 " + F + u"TAN AH KOW" + F + u" 2024-01-01" + F + u"2024-12-31 " + F + u"25";

TEST_F(NCDPageTest, LoadsForAgentsAndBarredAgents) {
  NCDMain& page = OpenNCD(u"0");
  EXPECT_EQ(fe.Title(), u"Online NCD Confirmation");
  EXPECT_EQ(page.AgentCode(), u"AG001");
  EXPECT_EQ(fe.MainDocument()->ActiveElement()->Id(), u"txtVehNo");
  EXPECT_EQ(ById(u"txtVehNo")->TabIndex(), 1);
  EXPECT_EQ(ById(u"lnkRenew")->TabIndex(), 2);
  // Upper case is only a text-transform style: "wxy1" below is sent in lower case, as typed.
  EXPECT_EQ(ById(u"txtVehNo")->GetStyle().Get(u"textTransform"), u"uppercase");
  EXPECT_NE(ById(u"lnkRenew")->GetStyle().Visibility(), u"hidden");
  OpenNCD(u"1");
  // A barred agent does not see Renew, and the cookie keeps "1".
  EXPECT_EQ(ById(u"lnkRenew")->GetStyle().Visibility(), u"hidden");
  EXPECT_EQ(fe.Cookies().Get(u"AgentBarred"), std::optional<std::u16string>(u"1"));
}

TEST_F(NCDPageTest, AnswersOfTheNCDRead) {
  struct Case {
    const char* name;
    BStr typed;
    std::int32_t error;
    BStr answer;
    bool asked;
    std::vector<BStr> labels;  // after a first record P-0000 was shown
    BStr box;                  // the message, "" none
  };
  // These are the labels of P-0000, found first for OLD1; a read that fails or answers nothing
  // leaves them shown.
  const std::vector<BStr> before = {u"P-0000", u"LIM", u"01-Feb-2023", u"31-Jan-2024", u"10 %"};
  const std::vector<BStr> found = {u"P-0001", u"TAN AH KOW", u"01-Jan-2024", u"31-Dec-2024", u"25 %"};
  // Errors 0 and 2 both show the record; error 1 and an empty box both give "Record Not Found.",
  // but an empty box sends no request; an empty answer and error 5 show no box and change nothing.
  const Case cases[] = {
      {"found, sent as typed", u"wxy1", 0, kFound, true, found, u""},
      {"2 is found as well", u"WXY1", 2, kFound, true, found, u""},
      {"none", u"WXY1", 1, u"", true, before, u"Record Not Found."},
      {"empty answer", u"WXY1", 0, u"", true, before, u""},
      {"other error", u"WXY1", 5, kFound, true, before, u""},
      {"empty box", u"", 0, u"", false, before, u"Record Not Found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Answer(u"Cavrel.NCD.ReadNCD", u"OLD1" + P + u"AG001",
                  u"P-0000" + F + u"LIM" + F + u"2023-02-01" + F + u"2024-01-31" + F + u"10");
    server.Answer(u"Cavrel.NCD.ReadNCD", c.typed + P + u"AG001", c.answer, c.error);
    OpenNCD();
    Go(u"OLD1");
    ui->ClearTranscript();
    // The calls are counted from here, so only the second Go's request is checked.
    const std::size_t mark = server.calls.size();
    Go(c.typed);
    EXPECT_EQ(CallsSince(mark).size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(CallsSince(mark)[0], u"Cavrel.NCD.ReadNCD|" + c.typed + P + u"AG001");
    }
    EXPECT_EQ(Labels(), c.labels);
    if (c.box.empty()) {
      EXPECT_TRUE(ui->Transcript().empty());
    } else {
      ASSERT_EQ(ui->Transcript().size(), 1u);
      EXPECT_EQ(ui->Transcript()[0].text, c.box);
      EXPECT_EQ(ui->Transcript()[0].caption, u"Online NCD Confirmation");
      // The icon bits are compared through MB_ICONMASK, so the button bits in the style do not
      // matter.
      EXPECT_EQ(ui->Transcript()[0].style & ui::MB_ICONMASK, static_cast<std::uint32_t>(ui::MB_ICONEXCLAMATION));
    }
  }
  // A record of fewer than five fields is an error the page shows; it stays usable.
  server.Answer(u"Cavrel.NCD.ReadNCD", u"SHORT" + P + u"AG001", u"P-9" + F + u"X");
  OpenNCD();
  ui->ClearTranscript();
  Go(u"SHORT");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text.substr(0, 3), u"9: ");
  EXPECT_EQ(ById(u"lblPolicyNo")->InnerText(), u"");
}

TEST_F(NCDPageTest, KeysOfTheVehicleBox) {
  server.Answer(u"Cavrel.NCD.ReadNCD", u"WXY1" + P + u"AG001", kFound);
  OpenNCD();
  auto box = ById(u"txtVehNo");
  dom::user::Focus(box);
  // The space is dropped as it is typed, and Enter (key 13) runs the same read as Go.
  dom::user::Type(box, u"WX Y1");
  EXPECT_EQ(box->Value(), u"WXY1");
  dom::user::Key(box, 13);
  fe.Settle();
  EXPECT_EQ(ById(u"lblPolicyNo")->InnerText(), u"P-0001");
}

TEST_F(NCDPageTest, RenewHandsOverTheShownRecordsVehicle) {
  OpenNCD();
  std::size_t mark = fe.Scripts().size();
  dom::user::Click(ById(u"lnkRenew"));
  fe.Settle();
  EXPECT_TRUE(ScriptsSince(mark).empty()) << "Renew before any record does nothing";

  server.Answer(u"Cavrel.NCD.ReadNCD", u"WXY1" + P + u"AG001", kFound);
  server.Answer(u"Cavrel.NCD.ReadNCD", u"ZZZ9" + P + u"AG001", u"", 1);
  // Issue mode, CNote "2", the shown record's number and vehicle, then navigation to COVMain.
  const std::vector<BStr> handOver = {u"SetCookie('Cover Note', 'IssueCN')", u"SetCookie('CNote', '2')",
                                      u"SetCookie('PolicyNumber', 'P-0001')",
                                      u"SetCookie('VehicleNumber', 'WXY1')", u"NavigatePage('COVMain.htm')"};
  // Edited box; a search that found nothing: both hand over the record shown and its vehicle.
  for (const BStr after : {u"ABC9", u"ZZZ9"}) {
    SCOPED_TRACE(ToUtf8(after));
    OpenNCD();
    Go(u"WXY1");
    if (after == u"ZZZ9") {
      Go(after);
    } else {
      ById(u"txtVehNo")->SetValue(after);
    }
    // The scripts are compared before Settle, so only those run by the click itself are seen.
    mark = fe.Scripts().size();
    dom::user::Click(ById(u"lnkRenew"));
    EXPECT_EQ(ScriptsSince(mark), handOver);
    fe.Settle();
  }
}

class ISMScreenTest : public SearchPageTest {
 protected:
  void OpenScreen() {
    fe.Show(u"ISMMain.htm");
    fe.Settle();
  }
  // Returns null when the tab page is not ENQMain; the tests assert on it before use.
  ENQMain* Main() { return dynamic_cast<ENQMain*>(fe.CurrentTabPageClass().get()); }
  dom::ElementPtr Tab(BStrView id) { return fe.TabDocument()->GetElementById(id); }
  void SearchTab(const BStr& text) {
    Tab(u"txtSearch")->SetValue(text);
    dom::user::Click(Tab(u"lnkSearch"));
    fe.Settle();
  }
  // 44 fields, "F0" to "F43", with dates at 29, 33 and 34 in ddmmyyyy and yyyy-mm-dd forms;
  // ISMDateText turns both into dd-Mon-yyyy, e.g. 01032005 into 01-Mar-2005.
  std::vector<BStr> DetailRecord() {
    std::vector<BStr> f(44);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = u"F" + ToText(static_cast<long long>(i));
    f[29] = u"01032005";
    f[33] = u"2004-03-01";
    f[34] = u"28022005";
    return f;
  }
};

TEST_F(ISMScreenTest, OpensWithTheSearchPageInItsISMMode) {
  OpenScreen();
  EXPECT_EQ(fe.Title(), u"Motor ISM Enquiry");
  ASSERT_EQ(fe.CommandButtons().size(), 1u);
  EXPECT_EQ(fe.CommandButtons()[0].id, u"cmdReset");
  ASSERT_EQ(fe.Tabs().size(), 2u);
  EXPECT_EQ(fe.Tabs()[0].id, u"ENQMain");
  EXPECT_EQ(fe.Tabs()[0].caption, u"Main");
  EXPECT_EQ(fe.Tabs()[1].page, u"ISMDetails.htm");
  EXPECT_FALSE(fe.Tab(u"ISMDetails")->enabled);
  EXPECT_EQ(fe.CurrentTabPage(), u"ENQMain.htm");
  ASSERT_TRUE(Main());
  // Mode 7 is set by the ISM frame; InISMFrame stays false until Details loads.
  EXPECT_EQ(Shared().EnquiryMode, 7);
  EXPECT_FALSE(Shared().InISMFrame);
  EXPECT_EQ(Shared().CurrentPageName, u"ENQMain");
  EXPECT_EQ(Tab(u"selSearch")->Value(), u"0");
  EXPECT_EQ(Tab(u"divEnquiry")->GetStyle().Display(), u"none");
}

BStr IsmListRecord(const BStr& reference) {
  // 32 fields, with the reference at 3, the vehicle at 13 and the cover-note number at 31; the
  // number has an apostrophe so that quoting can be checked.
  std::vector<BStr> f(32);
  f[0] = u"1";
  f[3] = reference;
  f[4] = u"ENQ";
  f[13] = u"WXY1";
  f[31] = u"CN'1";
  return JoinText(f, F);
}

TEST_F(ISMScreenTest, DetailsAndBackRepeatsTheSearch) {
  // The list read is keyed with the quote doubled, "CN''1", while the details read sends "ISM'7"
  // unchanged, followed by F and "0".
  server.Answer(u"UlvoGIUWR.CoverNote.ReadAllNCDRequest", u"CN''1", IsmListRecord(u"ISM'7"));
  server.Answer(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo", u"ISM'7" + F + u"0", JoinText(DetailRecord(), F));
  OpenScreen();
  SearchTab(u"CN'1");
  ASSERT_EQ(Main()->g_RecCount, 1);
  // The search text is kept as typed, with a single quote, and the repeated search uses it.
  EXPECT_EQ(Shared().ISMSearchText, u"CN'1");

  // A row click opens Details: the request read by its reference as it stands.
  std::size_t mark = server.calls.size();
  auto row = Main()->Grid()->Table()->Rows().at(0)->All(u"lblRefNo");
  dom::user::Click(row);
  fe.Settle();
  EXPECT_EQ(fe.CurrentTabPage(), u"ISMDetails.htm");
  EXPECT_EQ(CallsSince(mark), std::vector<BStr>{u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo|ISM'7" + F + u"0"});
  const auto record = DetailRecord();
  for (const auto& label : kISMDetailLabels) {
    SCOPED_TRACE(ToUtf8(label.id));
    BStr expected = record[label.field];
    // The three date fields are expected in dd-Mon-yyyy; every other label shows its field as it
    // stands.
    if (label.field == 29) expected = u"01-Mar-2005";
    if (label.field == 33) expected = u"01-Mar-2004";
    if (label.field == 34) expected = u"28-Feb-2005";
    EXPECT_EQ(Tab(label.id)->InnerText(), expected);
  }
  EXPECT_EQ(std::size(kISMDetailLabels), 26u);
  EXPECT_TRUE(Shared().InISMFrame);
  EXPECT_EQ(Shared().CurrentPageName, u"ISMDetails");

  // Back on Main the search repeats itself with the kept cover-note number.
  mark = server.calls.size();
  ASSERT_TRUE(fe.ChooseTab(u"ENQMain"));
  EXPECT_EQ(CallsSince(mark), std::vector<BStr>{u"UlvoGIUWR.CoverNote.ReadAllNCDRequest|CN''1"});
  EXPECT_EQ(Tab(u"txtSearch")->Value(), u"CN'1");
  EXPECT_EQ(Main()->g_RecCount, 1);
  // Returning to Main disables the Details tab again.
  EXPECT_FALSE(fe.Tab(u"ISMDetails")->enabled);

  // Reset answered Cancel changes nothing; OK empties the search in place.
  ui->Answer(ui::IDCANCEL);
  fe.ChooseCommand(u"cmdReset");
  EXPECT_EQ(Shared().ISMSearchText, u"CN'1");
  EXPECT_EQ(Tab(u"txtSearch")->Value(), u"CN'1");
  ui->Answer(ui::IDOK);
  fe.ChooseCommand(u"cmdReset");
  EXPECT_EQ(Shared().ISMSearchText, u"");
  EXPECT_EQ(Tab(u"txtSearch")->Value(), u"");
  EXPECT_EQ(Tab(u"divEnquiry")->GetStyle().Display(), u"none");
  EXPECT_EQ(Tab(u"lblSearchResult")->GetStyle().Visibility(), u"Hidden");
}

TEST_F(ISMScreenTest, ResetOnDetailsGoesBackToAnEmptySearch) {
  server.Answer(u"UlvoGIUWR.CoverNote.ReadAllNCDRequest", u"CN''1", IsmListRecord(u"ISM7"));
  server.Answer(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo", u"ISM7" + F + u"0", JoinText(DetailRecord(), F));
  OpenScreen();
  SearchTab(u"CN'1");
  dom::user::Click(Main()->Grid()->Table()->Rows().at(0)->All(u"lblRefNo"));
  fe.Settle();
  ASSERT_EQ(fe.CurrentTabPage(), u"ISMDetails.htm");
  const std::size_t mark = server.calls.size();
  ui->Answer(ui::IDOK);
  fe.ChooseCommand(u"cmdReset");
  EXPECT_EQ(fe.CurrentTabPage(), u"ENQMain.htm");
  // The emptied search is not sent to the server.
  EXPECT_TRUE(CallsSince(mark).empty());
  EXPECT_EQ(Tab(u"txtSearch")->Value(), u"");

  // Closing the screen: a search page opened from elsewhere is not in the ISM mode.
  fe.Show(u"ENQMain.htm");
  fe.Settle();
  EXPECT_FALSE(Shared().InISMFrame);
  EXPECT_EQ(Shared().EnquiryMode, 0);
}

TEST_F(ISMScreenTest, DetailsAnswers) {
  struct Case {
    const char* name;
    std::int32_t error;
    std::size_t fields;  // 0: empty answer
    BStr box;
    BStr respInsurer;  // lblRespInsurer afterwards
  };
  // Error 1 shows "Record Not Found.", error 5 and an empty answer show nothing; with 43 fields
  // the labels fill up to field 42, lblRespInsurer, and then error 9 is raised at field 43, so
  // InISMFrame is not set.
  const Case cases[] = {
      {"none", 1, 44, u"Record Not Found.", u""},
      {"other error", 5, 44, u"", u""},
      {"empty", 0, 0, u"", u""},
      {"43 fields", 0, 43, u"9: ", u"F42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = DetailRecord();
    record.resize(c.fields);
    Shared().ISMRefNo = u"R1";
    // The flag is cleared for each case, so the later check sees only this load.
    Shared().InISMFrame = false;
    server.Answer(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo", u"R1" + F + u"0", JoinText(record, F), c.error);
    ui->ClearTranscript();
    fe.Show(u"ISMDetails.htm");
    fe.Settle();
    EXPECT_EQ(ById(u"lblRespInsurer")->InnerText(), c.respInsurer);
    EXPECT_EQ(ById(u"lblRespPreInsurer")->InnerText(), u"");
    if (c.box.empty()) {
      EXPECT_TRUE(ui->Transcript().empty());
    } else {
      ASSERT_EQ(ui->Transcript().size(), 1u);
      EXPECT_EQ(ui->Transcript()[0].text.substr(0, c.box.size()), c.box);
    }
    EXPECT_TRUE(Shared().InISMFrame || c.fields == 43);
  }
  // An empty date field gives an empty label; an empty reference is still sent.
  auto record = DetailRecord();
  // An empty field 33 gives an empty label, while field 34 still converts; the full record fills
  // lblRespPreInsurer from field 43.
  record[33].clear();
  Shared().ISMRefNo.clear();
  // With an empty ISMRefNo, the request is keyed by F and "0" alone.
  server.Answer(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo", F + u"0", JoinText(record, F));
  fe.Show(u"ISMDetails.htm");
  fe.Settle();
  EXPECT_EQ(ById(u"lblCurNCDEffDate")->InnerText(), u"");
  EXPECT_EQ(ById(u"lblNxtNCDEffDate")->InnerText(), u"01-Mar-2005");
  EXPECT_EQ(ById(u"lblRespPreInsurer")->InnerText(), u"F43");
}

TEST(ISMDateTextTest, DatesAndEightDigits) {
  // An empty text stays empty; yyyy-mm-dd and ddmmyyyy both become dd-Mon-yyyy.
  EXPECT_EQ(ISMDateText(u""), u"");
  EXPECT_EQ(ISMDateText(u"2005-03-01"), u"01-Mar-2005");
  EXPECT_EQ(ISMDateText(u"01032005"), u"01-Mar-2005");
  EXPECT_EQ(ISMDateText(u"31122004"), u"31-Dec-2004");
}

}  // namespace
}  // namespace pelmar::enquiry::test
