// The read, its row and messages, the fill rules, the number check, the two checks, the
// cancellation and the registry reader of the maintenance class.
#include "pages/maintenance/tests/cn_maint_testkit.h"

namespace pelmar::maintenance::test {
namespace {

// One read outcome: the status the read returns, whether reply fields come with it, the screen
// mode, the payment type and status fields, the boxes expected, and whether the row is filled.
struct StatusCase {
  std::int32_t status;
  bool withReply;
  BStr screen;
  BStr paymentType, paymentStatus;
  std::vector<BStr> boxes;  // texts shown, in order
  BStr caption;             // caption of the last box
  bool filled;
};

// Status 2 says cancelled when reply fields come back and voided when they do not. Status 3 shows
// a box only on the PrintSpecific screen. Statuses 7 and 9 fill the row silently. Status 11 shows
// the unknown-error text but still fills, and -5 neither fills nor stays silent.
TEST_F(CNMaintTest, ReadStatusTable) {
  const BStr unknown = u"An unknown error has occurred. Please consult your system administrator immediately.";
  const std::vector<StatusCase> cases = {
      {0, true, u"CNMaint", u"W", u"A", {u"Your Online Payment is Approved.\r\nYour Approval ID is: \r\nAPP-9"}, u"Online Payment", true},
      {0, true, u"CNMaint", u"W", u"P", {u"Your Online Payment is in process.\r\nPlease check its status later."}, u"Online Payment", true},
      {0, true, u"CNMaint", u"W", u"F",
       {u"Sorry, your Online Payment was rejected.\r\nPlease contact helpdesks for more information."}, u"Online Payment", true},
      {0, true, u"CNMaint", u"W", u"X", {}, u"", true},
      {0, true, u"CNMaint", u"C", u"A", {}, u"", true},
      {1, false, u"CNMaint", u"", u"", {u"Record Not Found."}, u"Get Cover Note", false},
      {2, true, u"CNMaint", u"", u"", {u"This cover note has been cancelled."}, u"Get Cover Note", true},
      {2, false, u"CNMaint", u"", u"", {u"This cover note has been voided."}, u"Get Cover Note", false},
      {3, false, u"PrintSpecific", u"", u"", {u"This cover note is unused."}, u"Get Cover Note", false},
      {3, false, u"CNMaint", u"", u"", {}, u"", false},
      {4, false, u"CNMaint", u"", u"", {u"This cover note has been reported missing."}, u"Get Cover Note", false},
      {5, false, u"CNMaint", u"", u"", {u"This cover note belongs to another Class Type!"}, u"Get Cover Note", false},
      {6, false, u"CNMaint", u"", u"", {u"You do not have the permission to read this record!"}, u"Get Cover Note", false},
      {7, true, u"CNMaint", u"", u"", {}, u"", true},
      {8, false, u"CNMaint", u"", u"", {u"Cover note details are not available, please refer to Policy."}, u"Get Cover Note", false},
      {9, true, u"CNMaint", u"", u"", {}, u"", true},
      {10, false, u"CNMaint", u"", u"", {u"This cover note has been submitted for Referred Risk Approval"}, u"Get Cover Note", false},
      {11, true, u"CNMaint", u"", u"", {unknown}, u"Get Cover Note", true},
      {-5, false, u"CNMaint", u"", u"", {unknown}, u"Get Cover Note", false},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(ToUtf8(ToText(c.status) + u" " + c.screen + u" " + c.paymentType + c.paymentStatus));
    std::vector<BStr> fields = ReadFields();
    // Field 108 is the payment type and field 133 the payment status. Only type W shows a payment
    // box: A appends the approval ID from field 134, and an unknown status such as X is silent.
    fields[108] = c.paymentType;
    fields[133] = c.paymentStatus;
    fields[134] = u"APP-9";
    // Without a reply, the read answers with an empty field list and only the status.
    AnswerRead(u"A-000001", c.withReply ? fields : std::vector<BStr>(), c.status);
    ui->ClearTranscript();
    const std::vector<BStr> row = Go(u"A-000001", c.screen);
    // The row always has 26 positions, and position 1 carries the read status as text.
    ASSERT_EQ(row.size(), 26u);
    EXPECT_EQ(row[1], ToText(c.status));
    EXPECT_EQ(BoxTexts(), c.boxes);
    if (!c.boxes.empty()) {
      EXPECT_EQ(BStr(ui->Transcript().back().caption), c.caption);
    }
    if (c.filled) {
      EXPECT_EQ(row[2], u"TAN AH KOW");
      EXPECT_EQ(row[3], u"14-Jun-2026");
      EXPECT_EQ(row[4], u"WXY1234");
      EXPECT_EQ(row[7], u"1,234.50");
      EXPECT_EQ(row[10], u"F156");
      EXPECT_EQ(row[13], u"0");
      EXPECT_EQ(row[14], u"PC01");
      EXPECT_EQ(row[16], u"APP0001");
      EXPECT_EQ(row[22], u"TAN AH KOW");
      EXPECT_EQ(row[25], u"F197");
      EXPECT_EQ(Module().filledNumber, u"A-000001");
    } else {
      for (int p : {2, 3, 4, 5, 6, 8, 9, 10, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 25}) EXPECT_EQ(row[p], u"") << p;
      // An unfilled row still holds "0.00" in its amount positions 7, 11 and 24, and "0" in
      // positions 12 and 15.
      for (int p : {7, 11, 24}) EXPECT_EQ(row[p], u"0.00") << p;
      EXPECT_EQ(row[12], u"0");
      EXPECT_EQ(row[15], u"0");
      // An unfilled read clears the remembered number.
      EXPECT_TRUE(Module().filledNumber.empty());
    }
  }
}

TEST_F(CNMaintTest, RefusedNumberKeepsThePreviousReadAndCallsNothing) {
  AnswerRead(u"A-000001", ReadFields());
  Go(u"A-000001");
  server.calls.clear();
  ui->ClearTranscript();
  // B-12 fails the number format check, so the row is just "-1".
  const std::vector<BStr> row = Go(u"B-12");
  EXPECT_EQ(row, std::vector<BStr>{u"-1"});
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Format of Cover Note No. is incorrect."});
  EXPECT_EQ(BStr(ui->Transcript()[0].caption), u"Invalid Format");
  EXPECT_EQ(ui->Transcript()[0].style & ui::MB_ICONMASK, static_cast<std::uint32_t>(ui::MB_ICONEXCLAMATION));
  // The refused text is cleared from the input box.
  EXPECT_EQ(BStr(box->Value()), u"");
  // No server call is made, and the module keeps the record and number of the earlier read.
  EXPECT_TRUE(server.calls.empty());
  EXPECT_EQ(Module().record.InsuredName, u"TAN AH KOW");
  EXPECT_EQ(Module().filledNumber, u"A-000001");
}

// A reply cut to 100 fields fails the whole call with error number 9 instead of being filled
// partly.
TEST_F(CNMaintTest, ShortReplyFailsTheCall) {
  std::vector<BStr> fields = ReadFields();
  fields.resize(100);
  AnswerRead(u"A-000001", fields);
  try {
    Go(u"A-000001");
    FAIL() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 9);
  }
}

// Field 27 holds the class code, which is sorted into a kind by three lists. A code in none of
// them gives an empty kind, and row position 12 is "1" only for COMMERCIAL.
TEST_F(CNMaintTest, ClassKindByTheThreeLists) {
  const std::vector<std::pair<BStr, BStr>> cases = {
      {u"PC01", u"PRIVATE"}, {u"CV01", u"COMMERCIAL"}, {u"MC01", u"MOTORCYCLE"}, {u"ZZ99", u""}};
  for (const auto& [code, kind] : cases) {
    std::vector<BStr> fields = ReadFields();
    fields[27] = code;
    AnswerRead(u"A-000001", fields);
    const std::vector<BStr> row = Go(u"A-000001");
    EXPECT_EQ(Module().record.ClassKind, kind) << ToUtf8(code);
    EXPECT_EQ(row[12], kind == u"COMMERCIAL" ? u"1" : u"0");
  }
}

TEST_F(CNMaintTest, NamedDriversOnlyForAPrivateCarWithANamedDriverCover) {
  struct Case {
    BStr classCode, cover;
    std::vector<BStr> names;
  };
  // Field 20 is the cover. Names are kept only for class PC01 with cover 01; otherwise the list
  // holds one empty entry, and the relations list always matches the names in length.
  const std::vector<Case> cases = {
      {u"PC01", u"01", {u"ALI BIN ABU", u"SITI"}},
      {u"PC01", u"03", {u""}},
      {u"CV01", u"01", {u""}},
  };
  for (const Case& c : cases) {
    std::vector<BStr> fields = ReadFields();
    fields[27] = c.classCode;
    fields[20] = c.cover;
    AnswerRead(u"A-000001", fields);
    Go(u"A-000001");
    EXPECT_EQ(Module().record.NamedDriverNames, c.names) << ToUtf8(c.classCode + c.cover);
    EXPECT_EQ(Module().record.NamedDriverRelations.size(), c.names.size());
  }
  // Names without the other fields: as many empty entries as names.
  std::vector<BStr> fields = ReadFields();
  // Fields 99 and 113 are emptied, which leaves the names and birth dates in place.
  fields[99] = u"";
  fields[113] = u"";
  AnswerRead(u"A-000001", fields);
  Go(u"A-000001");
  // Each name still gets an IC entry, so an empty field yields two empty ICs.
  EXPECT_EQ(Module().record.NamedDriverICs, (std::vector<BStr>{u"", u""}));
  EXPECT_EQ(Module().record.NamedDriverDOBs, (std::vector<BStr>{u"01-Jan-1970", u"01-Jan-1975"}));
}

TEST_F(CNMaintTest, ExtendedCoversAndAmounts) {
  std::vector<BStr> fields = ReadFields();
  AnswerRead(u"A-000001", fields);
  Go(u"A-000001");
  const CNMaintRecord& r = Module().record;
  EXPECT_EQ(r.ExtCoverCodes, (std::vector<BStr>{u"01", u"25"}));
  EXPECT_EQ(r.ExtCoverPremiums, (std::vector<BStr>{u"50", u"75"}));
  EXPECT_EQ(r.SumInsured, u"50,000");
  EXPECT_EQ(r.StampDuty, u"10.00");
  EXPECT_EQ(r.AgentName, u"AGENT ONE");
  // When field 62 is empty, the code and sum-insured lists each hold one empty entry.
  fields[62] = u"";
  AnswerRead(u"A-000001", fields);
  Go(u"A-000001");
  EXPECT_EQ(Module().record.ExtCoverCodes, std::vector<BStr>{u""});
  EXPECT_EQ(Module().record.ExtCoverSumsInsured, std::vector<BStr>{u""});
}

TEST_F(CNMaintTest, NCDRequestFill) {
  AnswerRead(u"A-000001", ReadFields());
  // The fixture's SQL lookup finds the request reference, and the request read fills the ISM
  // values.
  std::vector<BStr> row = Go(u"A-000001");
  const ISMSlipValues& s = Module().print.ism;
  EXPECT_EQ(s.ConfirmationType, u"NCD Confirmation (Registered Car)");
  // The eight-digit expiry in the request, read as 30-Jun-2026, is formatted as dd-MMM-yyyy.
  EXPECT_EQ(s.PolicyExpiryDate, u"30-Jun-2026");   // eight digits
  EXPECT_EQ(s.CurrentNCDEffDate, u"01-Jul-2025");  // a date text
  EXPECT_EQ(s.NextNCDEffDate, u"01-Jul-2026");
  EXPECT_EQ(s.InsuredName, u"TAN AH KOW");
  EXPECT_EQ(s.StatusText, u"CONFIRMED");
  EXPECT_EQ(row[15], u"0");
  EXPECT_EQ(row[17], u"30-Jun-2026");
  EXPECT_EQ(row[23], u"OTHER INSURANCE BHD");

  // Field 6 set to CFN with an empty field 40 selects the newly registered wording and leaves the
  // expiry empty.
  server.Answer(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo", BStr(u"REF001") + kField + u"1",
                NCDFields({{6, u"CFN"}, {40, u""}}));
  Go(u"A-000001");
  EXPECT_EQ(s.ConfirmationType, u"NCD Confirmation (Newly Registered Car)");
  EXPECT_EQ(s.PolicyExpiryDate, u"");

  // An unknown request (1) and another failure of the request read are silent; a failed look-up
  // of the request leaves the values empty and puts its number into position 15.
  server.Answer(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo", BStr(u"REF001") + kField + u"1", u"", 1);
  // A request read that fails with 1 leaves position 15 at "0" and leaves the approval code empty.
  row = Go(u"A-000001");
  EXPECT_EQ(row[15], u"0");
  EXPECT_EQ(s.ApprovalCode, u"");
  // A failed SQL lookup puts its error number, 7, into position 15 and shows no box.
  server.Answer(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", NCDSql(u"A-000001"), u"", 7);
  ui->ClearTranscript();
  row = Go(u"A-000001");
  EXPECT_EQ(row[15], u"7");
  EXPECT_EQ(row[16], u"");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CNMaintTest, NCDRequestLookUpQuotesAnApostropheInTheNumber) {
  // A number the series check lets through with an apostrophe in it: the look-up's SQL text holds
  // it doubled inside its quotes, so the statement stays one and finds the note's request.
  const BStr number = u"A-00'001";
  AnswerRead(number, ReadFields());
  // The expected statement shows the number's apostrophe doubled inside the SQL quotes.
  server.Answer(u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
                u"SELECT TOP 1 RefNo FROM NCDRequestMast WHERE CoverNoteNumber= 'A-00''001' AND DocType NOT IN "
                u"('ENQ','CCN') ORDER BY ReqSeq DESC",
                u"REF001");
  const std::vector<BStr> row = Go(number);
  EXPECT_EQ(row[15], u"0");
  EXPECT_EQ(Module().print.ism.StatusText, u"CONFIRMED");
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo"), 1u);
}

TEST_F(CNMaintTest, FailedListsLeaveThemEmpty) {
  // Removing both browse answers makes the list reads fail; the read itself still returns 0, with
  // no box.
  server.answers.erase(BStr(u"Cavrel.Find.Browse|3"));
  server.answers.erase(BStr(u"DazoRodazaded.Find.Browse|2"));
  AnswerRead(u"A-000001", ReadFields());
  ui->ClearTranscript();
  const std::vector<BStr> row = Go(u"A-000001");
  EXPECT_EQ(row[1], u"0");
  EXPECT_TRUE(Module().ScopeOfCoverList.empty());
  EXPECT_EQ(Module().record.NamedDriverNames, std::vector<BStr>{u""});  // no parameter 1061
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CNMaintTest, AgentContractAndOpenCover) {
  AnswerRead(u"A-000001", ReadFields());
  Go(u"A-000001");
  // The agent contract check sends the agent code and class code and returns the server's error
  // number as given.
  server.Answer(u"UlvoGIUWR.CoverNote.CheckAgentContract", BStr(u"AG001") + kParam + u"PC01", u"", 3);
  EXPECT_EQ(maint.CheckAgentContract(), 3);
  BStr same = u"NEWREG", other = u"newreg";
  // The vehicle comparison is case-sensitive: NEWREG gives 1, while newreg gives 0.
  EXPECT_EQ(maint.CheckOpenCover(same), 1);
  EXPECT_EQ(maint.CheckOpenCover(other), 0);
  EXPECT_TRUE(BoxTexts().empty() || BoxTexts().size() == 0u);
}

TEST_F(CNMaintTest, CancelTable) {
  AnswerRead(u"A-000001", ReadFields());
  Go(u"A-000001");
  // The cancel call sends the user, the number, the agent code and the reason, joined by the
  // parameter separator.
  const BStr input = BStr(u"agent01") + kParam + u"A-000001" + kParam + u"AG001" + kParam + u"REASON";
  struct Case {
    int answer;
    std::int32_t error;
    std::int32_t result;
    BStr text;
    std::uint32_t icon;
  };
  // The first box asks Yes or No with No as the default. No ends with result 0 and no server call.
  // Yes calls the cancel once, and its error number becomes the result: 0 and 2 give information
  // boxes, and any other number gives the unknown-error text with an exclamation icon.
  const std::vector<Case> cases = {
      {ui::IDNO, 0, 0, u"", 0},
      {ui::IDYES, 0, 0, u"This cover note has been cancelled.", ui::MB_ICONINFORMATION},
      {ui::IDYES, 2, 2, u"Unable to write e-Cover Note record.\r\nPlease retry again later.", ui::MB_ICONINFORMATION},
      {ui::IDYES, 3, 3, u"An unknown error has occurred. Please consult your system administrator immediately.",
       ui::MB_ICONEXCLAMATION},
  };
  for (const Case& c : cases) {
    server.Answer(u"UlvoGIUWR.CoverNote.CancelWithReason", input, u"", c.error);
    server.calls.clear();
    ui->ClearTranscript();
    ui->Answer(c.answer);
    BStr number = u"A-000001", data = u"REASON";
    EXPECT_EQ(maint.CancelCoverNote(number, data), c.result);
    const auto boxes = ui->Transcript();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(BStr(boxes[0].caption), u"Cancel Cover Note");
    EXPECT_EQ(boxes[0].style, static_cast<std::uint32_t>(ui::MB_YESNO | ui::MB_ICONEXCLAMATION | ui::MB_DEFBUTTON2));
    if (c.answer == ui::IDNO) {
      EXPECT_EQ(boxes.size(), 1u);
      EXPECT_TRUE(server.calls.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(BStr(boxes[1].text), c.text);
    EXPECT_EQ(boxes[1].style & ui::MB_ICONMASK, c.icon);
    EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.CancelWithReason"), 1u);
  }
}

TEST_F(CNMaintTest, GetRegistryReadsOnlyTheProductsValues) {
  BStr key = u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", name = u"_CurrentAgentCode";
  // A named value under the exact user-ID key is read.
  EXPECT_EQ(maint.GetRegistry(key, name), u"AG001");
  // An empty value name, a key differing in case, another subkey, a parent key, a path containing
  // "..", or a key outside the product are each refused with E_ACCESSDENIED.
  const std::vector<std::pair<BStr, BStr>> refused = {
      {u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", u""},
      {u"software\\torvane\\ulvo\\pelmar\\USERID", u""},
      {u"Software\\Torvane\\Ulvo\\Pelmar\\Security", u"Key"},
      {u"Software\\Torvane\\Ulvo\\Pelmar\\Security\\Sub", u"Key"},
      {u"Software\\Torvane\\Ulvo", u"X"},
      {u"Software\\Torvane\\Ulvo\\Pelmar\\..\\Other", u"X"},
      {u"SYSTEM\\CurrentControlSet", u"X"},
  };
  for (auto [k, v] : refused) {
    try {
      maint.GetRegistry(k, v);
      ADD_FAILURE() << ToUtf8(k + u"|" + v);
    } catch (const ComError& e) {
      EXPECT_EQ(e.Error(), E_ACCESSDENIED);
    }
  }
}

TEST_F(CNMaintTest, LateBoundThroughTheMemberTable) {
  AnswerRead(u"A-000001", ReadFields());
  auto object = std::make_shared<CNMaintClass>();
  box->SetValue(u"A-000001");
  Arguments args{Variant(ObjectPtr(box)), Variant(BStr(u"PrintSpecific"))};
  // Called late-bound with the input box and the screen mode, the click returns the row as one
  // string joined by U+FFFF, starting with status 0, and records the screen mode.
  const Variant row = Invoke(object, u"lnkGo_onClick", args);
  EXPECT_EQ(vb::Left(vb::CStr(row), 2), u"0\uFFFF");
  EXPECT_EQ(Module().ScreenMode, u"PrintSpecific");
  Arguments veh{Variant(BStr(u"NEWREG"))};
  EXPECT_EQ(vb::CLng(Invoke(object, u"CheckOpenCover", veh)), 1);
}

}  // namespace
}  // namespace pelmar::maintenance::test
