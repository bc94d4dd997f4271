// The branch page: the state list at load, the entry check, the address written and read back,
// the town-and-state label, Back after an edit.
#include "pages/codemaster/pages/cdm_brnch.h"
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

const BStr F = u"\uFFFE";
const BStr kStamp = u"14-Jun-2024 09:00:00 AM";
const BStr kRead = u"DazoRodazaded.Maintenance.ReadBranch";
const BStr kWrite = u"DazoRodazaded.Maintenance.WriteBranch";
const BStr kStates = u"DazoRodazaded.Maintenance.BrowseState";
const BStr kPostCode = u"DazoRodazaded.Find.FindPostCodeDetails";

class BranchTest : public CodeMasterTest {
 protected:
  void SetUp() override {
    CodeMasterTest::SetUp();
    server.Answer(kStates, u"", u"10" + F + u"Selangor" + u"\uFFFF" + u"14" + F + u"Wilayah Persekutuan");
    server.Answer(kPostCode, u"50000", u"Kuala Lumpur" + F + u"14");
    server.Answer(kPostCode, u"40000", u"Shah Alam" + F + u"99");
    server.Answer(kPostCode, u"99999", u"");
    server.Answer(kRead, u"KL", Fields({kStamp, u"KUALA LUMPUR", u"1 JALAN\r\nTAMAN", u"50000", u"03-1", u"03-2", u"KLGL"}));
    OpenPage(u"Branch", u"CDMBrnch.htm");
    ClearSeen();
  }
  CDMBrnch& Branch() {
    auto page = std::dynamic_pointer_cast<CDMBrnch>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("CDMBrnch is not shown");
    return *page;
  }
  void ReadCode(BStrView code) {
    Enter(u"txtBranchCode", code);
    Click(u"lnkGo");
  }
  void FillNew() {
    Enter(u"txtBranchCode", u"JB");
    Enter(u"txtDescription", u" JOHOR BAHRU ");
    Enter(u"txtAddress", u" 2 JALAN DUA ");
    Enter(u"txtAddress2", u"   ");
    Enter(u"txtAddress3", u"TAMAN TIGA");
    Enter(u"txtPostalCode", u"80000");
    Enter(u"txtPhone", u"07-1");
    Enter(u"txtFax", u"07-2");
    Enter(u"txtGLPrefix", u"JBGL");
  }
};

TEST_F(BranchTest, TheLoadReadsTheStatesAndSetsUpThePage) {
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : Branch");
  EXPECT_EQ(Branch().StateList().size(), 2u);
  EXPECT_EQ(El(u"txtPostalCode")->MaxLength(), 32);
  EXPECT_EQ(El(u"txtGLPrefix")->MaxLength(), 127);
  EXPECT_EQ(El(u"lblCity")->GetStyle().Get(u"font-weight"), u"normal");
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(u"txtBranchCode"));
}

TEST_F(BranchTest, AnEmptyOrUnreadStateTableStillOpensThePageAndNamesNoState) {
  for (std::int32_t status : {1, 99}) {
    SCOPED_TRACE(status);
    server.Answer(kStates, u"", u"", status);
    ui->ClearTranscript();
    OpenPage(u"Branch", u"CDMBrnch.htm");
    if (status == 1) {
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"No record found."});
    }
    EXPECT_EQ(fe.Title(), u"Code Master Maintenance : Branch");
    // A list that was not read counts as empty: the town alone, and the read completes.
    ui->ClearTranscript();
    ReadCode(u"KL");
    EXPECT_EQ(El(u"lblCity")->InnerText(), u"KUALA LUMPUR, ");
    EXPECT_EQ(Branch().CodeOnScreen(), u"KL");
    EXPECT_EQ(SaveDelete(), std::make_pair(true, true));
  }
}

TEST_F(BranchTest, TheTownAndStateLabel) {
  struct Case {
    const char16_t* postalCode;
    BStr label;
  };
  const Case cases[] = {
      {u"50000", u"KUALA LUMPUR, WILAYAH PERSEKUTUAN"},
      {u"  ", u"KUALA LUMPUR, WILAYAH PERSEKUTUAN"},  // blank: unchanged
      {u"40000", u"SHAH ALAM, "},                      // state code not in the list
      {u"99999", u"-"},                                // unknown to the server
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.postalCode));
    Enter(u"txtPostalCode", c.postalCode);
    El(u"txtPostalCode")->FireEvent(u"onblur");
    EXPECT_EQ(El(u"lblCity")->InnerText(), c.label);
  }
}

TEST_F(BranchTest, TheEntryCheckRefusesEachMissingFieldButNotLinesTwoAndThree) {
  for (auto id : {u"txtBranchCode", u"txtDescription", u"txtAddress", u"txtPostalCode", u"txtPhone", u"txtFax",
                  u"txtGLPrefix"}) {
    SCOPED_TRACE(ToUtf8(id));
    FillNew();
    Enter(id, u" ");
    ClearSeen();
    Command(u"cmdSaveBttn");
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data entry not complete!"});
    EXPECT_TRUE(Calls().empty());
  }
}

TEST_F(BranchTest, TheAddressIsJoinedWithoutBlankLinesAndSplitBack) {
  FillNew();
  const BStr record = Fields({u"", u"JOHOR BAHRU", u"2 JALAN DUA\r\nTAMAN TIGA", u"80000", u"07-1", u"07-2", u"JBGL"});
  server.Answer(kWrite, u"JB\uFFFB" + record, u"S2" + record);
  ClearSeen();
  Command(u"cmdSaveBttn");
  EXPECT_EQ(Calls(), std::vector<BStr>{kWrite + u"|JB\uFFFB" + record});
  // Read back: two lines in the first two boxes.
  server.Answer(kRead, u"JB", u"S2" + record);
  ReadCode(u"JB");
  EXPECT_EQ(Value(u"txtAddress"), u"2 JALAN DUA");
  EXPECT_EQ(Value(u"txtAddress2"), u"TAMAN TIGA");
  EXPECT_EQ(Value(u"txtAddress3"), u"");
  // An empty address empties all three boxes.
  Enter(u"txtAddress3", u"LEFT OVER");
  server.Answer(kRead, u"EM", Fields({kStamp, u"EMPTY", u"", u"50000", u"1", u"2", u"3"}));
  ReadCode(u"EM");
  for (auto id : {u"txtAddress", u"txtAddress2", u"txtAddress3"}) EXPECT_EQ(Value(id), u"") << ToUtf8(id);
}

// A stored address of more lines than the page has boxes: every line shown (the third and further
// in the third box), written back as stored after another field changed, and Back right after the
// read asks nothing.
TEST_F(BranchTest, AnAddressOfFiveLinesIsShownWholeAndWrittenBackAsStored) {
  const BStr address = u"WISMA MAJU, TINGKAT 3\r\nJALAN SULTAN ISMAIL\r\nOFF JALAN AMPANG\r\n50250\r\nKUALA LUMPUR";
  const std::vector<BStr> fields{kStamp, u"KUALA LUMPUR", address, u"50000", u"03-1", u"03-2", u"KLGL"};
  server.Answer(kRead, u"KL", JoinText(fields, F));
  ReadCode(u"KL");
  EXPECT_EQ(Value(u"txtAddress"), u"WISMA MAJU, TINGKAT 3");
  EXPECT_EQ(Value(u"txtAddress2"), u"JALAN SULTAN ISMAIL");
  EXPECT_EQ(Value(u"txtAddress3"), u"OFF JALAN AMPANG 50250 KUALA LUMPUR");
  Enter(u"txtFax", u"03-9");
  std::vector<BStr> written = fields;
  written[5] = u"03-9";
  std::vector<BStr> answer = written;
  answer[0] = u"S2";
  server.Answer(kWrite, u"KL\uFFFB" + JoinText(written, F), JoinText(answer, F));
  ClearSeen();
  Command(u"cmdSaveBttn");
  EXPECT_EQ(Calls(), std::vector<BStr>{kWrite + u"|KL\uFFFB" + JoinText(written, F)});
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been saved successfully."});

  ReadCode(u"KL");
  ClearSeen();
  Command(u"cmdBackBttn");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
}

// The town-and-state label belongs to the branch shown: a branch without a postal code, and a
// reset, show "-" in place of the last branch's town and state.
TEST_F(BranchTest, ABranchWithoutAPostalCodeAndAResetShowNoTown) {
  server.Answer(kRead, u"HQ", Fields({kStamp, u"HEAD OFFICE", u"1 JALAN", u"", u"03-1", u"03-2", u"HQGL"}));
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "no postal code");
    ReadCode(u"KL");
    ASSERT_EQ(El(u"lblCity")->InnerText(), u"KUALA LUMPUR, WILAYAH PERSEKUTUAN");
    if (reset) {
      ui->Answer(ui::IDOK);
      Command(u"cmdResetBttn");
    } else {
      ReadCode(u"HQ");
    }
    EXPECT_EQ(El(u"lblCity")->InnerText(), u"-");
  }
}

TEST_F(BranchTest, BackAsksAfterTheFaxChangedAndNotForAnotherCode) {
  ReadCode(u"KL");
  Enter(u"txtFax", u"03-9");
  ClearSeen();
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdBackBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Do you want to save the changes made to 'Branch'?"});
  Enter(u"txtBranchCode", u"PG");
  ClearSeen();
  Command(u"cmdBackBttn");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
}

}  // namespace
}  // namespace pelmar::codemaster::test
