// clsRenNotice over a scripted server: the renewal list, the system parameter, the print run and
// the mail request the shell opens.
#include "pages/renewal/notices/cls_ren_notice.h"

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

#include "pages/renewal/notices/tests/notice_testkit.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/sql_text.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/report/fonts.h"
#include "platform/registry/classes.h"
#include "platform/registry/store.h"
#include "platform/shell/shell.h"
#include "peers/insurer/renewal/notice_handlers.h"
#include "services/common_functions/tests/service_fixture.h"

namespace pelmar::renewal::testing {
namespace {

using services::testing::P;
const BStr F = u"\uFFFE";
const BStr R = u"\uFFFF";
const BStr D = u"\uFFFD";

class RenNoticeClassTest : public services::testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    test::InstallFreshMachine();
    ClassRegistry::Instance().Register(clsRenNotice::Class());
    registered.push_back(CLSID_clsRenNotice);
    ThreadState<RenNoticeModule>::Reset();
  }
  void TearDown() override {
    shell::WaitForStartedProcesses();
    ThreadState<RenNoticeModule>::Reset();
    ServiceTest::TearDown();
  }

  // The page's call: the class made by its programmatic identifier, called late-bound.
  Variant Call(std::u16string_view member, Arguments args) {
    auto object = ClassRegistry::Instance().Create(kRenNoticeProgId);
    return Invoke(object, member, args);
  }
  BStr ReadRenewalList(BStr by, BStr agent = u"A0001", BStr veh = u"WXY1", BStr insured = u"TAN", BStr pol = u"P9") {
    return Call(u"ReadRenewalList", {Variant(by), Variant(agent), Variant(veh), Variant(insured), Variant(pol)})
        .ToBStr();
  }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& box : Boxes()) texts.push_back(box.text);
    return texts;
  }

  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
};

TEST_F(RenNoticeClassTest, ReadRenewalListQueriesAndAnswers) {
  struct Case {
    const char16_t* by;
    BStr query;
  };
  const Case cases[] = {
      {u"A", u"A0001" + P + u"A" + P},       {u"V", u"A0001" + P + u"V" + P + u"WXY1"},
      {u"v", u"A0001" + P + u"v" + P + u"WXY1"}, {u"I", u"A0001" + P + u"I" + P + u"TAN"},
      {u"P", u"A0001" + P + u"P" + P + u"P9"},   {u"X", u"A0001" + P + u"X" + P},
  };
  for (const Case& c : cases) {
    server.calls.clear();
    ReadRenewalList(c.by);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].appId, kRenewalListAppId);
    EXPECT_EQ(ToUtf8(server.calls[0].input), ToUtf8(c.query)) << ToUtf8(c.by);
  }
  const struct {
    std::int32_t status;
    BStr reply;
    BStr answer;
  } answers[] = {
      {0, u"", u"1" + P},
      {95, u"", u"95" + P},
      {99, u"", u"99" + P},
      {0, u"r1" + F + u"x" + R + u"r2", u"0" + P + u"r1" + F + u"x" + R + u"r2"},
  };
  for (const auto& a : answers) {
    server.On(BStr(kRenewalListAppId), {a.status, a.reply});
    EXPECT_EQ(ToUtf8(ReadRenewalList(u"A")), ToUtf8(a.answer));
  }
  EXPECT_TRUE(Boxes().empty());
  // No remote-call component: one box, an empty answer.
  RemoveProxy();
  EXPECT_EQ(ReadRenewalList(u"A"), u"");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, kRenNoticeTitle);
  EXPECT_EQ(Boxes()[0].style, ui::MB_OK);
}

TEST_F(RenNoticeClassTest, ReadSysParam) {
  server.On(BStr(kSystemParameterAppId), {0, u"renewals@agency.example"});
  EXPECT_EQ(Call(u"ReadSysParam", {Variant(BStr(u"1111"))}).ToBStr(), u"renewals@agency.example");
  EXPECT_EQ(server.calls.back().input, u"1111");
  server.On(BStr(kSystemParameterAppId), {1, u"ignored"});
  EXPECT_EQ(Call(u"ReadSysParam", {Variant(BStr(u"1111"))}).ToBStr(), u"");
  RemoveProxy();
  EXPECT_THROW(Call(u"ReadSysParam", {Variant(BStr(u"1111"))}), ComError);
  EXPECT_TRUE(Boxes().empty());
}

// A renewal-list row: field 2 the cover-note number, field 5 the expiry date.
BStr Row(BStrView number, BStrView expiry) {
  return u"A0001" + F + u"PVC" + F + BStr(number) + F + u"NAME" + F + u"X" + F + BStr(expiry) + F + u"mail@x";
}

TEST_F(RenNoticeClassTest, PrintRunOfTickedRows) {
  // The statement of a row, byte for byte at its ends.
  const BStr query = NoticeQuery(u"123456", u"31/12/2024");
  EXPECT_EQ(query.substr(0, 47), u"SELECT AgentCode, BranchCode, ContractCode, Cov");
  EXPECT_NE(query.find(u", MinSIInd, GSTPremAmt FROM RenewalList WHERE CoverNoteNumber = '123456' AND ExpDate = "
                       u"'31/12/2024'"),
            BStr::npos);
  EXPECT_TRUE(query.ends_with(u"'31/12/2024'"));
  EXPECT_TRUE(NoticeQuery(u"12'34", u"x").find(u"CoverNoteNumber = '12''34' AND") != BStr::npos);

  std::map<BStr, BStr> records = {
      {u"111", SampleRecord({{8, u"FIRST"}})},
      {u"222", SampleRecord({{8, u"SECOND"}, {2, u"MCY"}})},
      {u"333", SampleRecord({{8, u"THIRD"}, {78, u"* WINDSCREEN GLASS"}})},
      {u"4'4", SampleRecord({{8, u"APOSTROPHE"}})},
  };
  server.handlers[BStr(kNoticeQueryAppId)] = [&records](const BStr& input) -> services::testing::ServerReply {
    for (const auto& [number, record] : records)
      if (input.find(u"CoverNoteNumber = " + toolkit::SqlLiteral(number) + u" AND") != BStr::npos) return {0, record};
    return {1, u""};
  };
  BStr rows = Row(u"111", u"01/01/2025") + R + Row(u"222", u"02/01/2025") + R + Row(u"333", u"03/01/2025");
  Call(u"PrintRenewalNotice", {Variant(rows)});
  auto previews = preview.Records();
  ASSERT_EQ(previews.size(), 3u);
  EXPECT_EQ(previews[0].report, u"frmNewRenNotice1");
  EXPECT_EQ(previews[0].document.Find(u"txtName")->Text(), u"FIRST");
  EXPECT_EQ(previews[1].report, u"frmMotorcycleRenNotice2");
  EXPECT_EQ(previews[1].document.Find(u"txtName")->Text(), u"SECOND");
  EXPECT_EQ(previews[2].report, u"frmNewRenNotice2");
  EXPECT_EQ(previews[2].document.Find(u"txtName")->Text(), u"THIRD");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(server.calls.back().input.find(u"ExpDate = '03/01/2025'"), BStr::npos);

  // A record the server does not have in the middle: one box, the third row not printed.
  rows = Row(u"111", u"a") + R + Row(u"999", u"b") + R + Row(u"333", u"c");
  Call(u"PrintRenewalNotice", {Variant(rows)});
  EXPECT_EQ(preview.Records().size(), 4u);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, kRenNoticeTitle);
  EXPECT_EQ(Boxes()[0].text.substr(0, 1), u"9");  // the subscript error of the empty record

  // An empty selection shows nothing; a row of fewer than six fields ends the run with its box.
  Call(u"PrintRenewalNotice", {Variant(BStr())});
  EXPECT_EQ(preview.Records().size(), 4u);
  EXPECT_EQ(Boxes().size(), 1u);
  Call(u"PrintRenewalNotice", {Variant(BStr(u"A" + F + u"B" + F + u"111"))});
  EXPECT_EQ(Boxes().size(), 2u);

  // An apostrophe in the number stays inside its literal.
  Call(u"PrintRenewalNotice", {Variant(Row(u"4'4", u"d"))});
  ASSERT_EQ(preview.Records().size(), 5u);
  EXPECT_EQ(preview.Records().back().document.Find(u"txtName")->Text(), u"APOSTROPHE");
}

class RenNoticeMailTest : public RenNoticeClassTest {
 protected:
  void SetUp() override {
    RenNoticeClassTest::SetUp();
    SetString(kUiKey, u"Https Url", u"http://127.0.0.1:9/reports/");
    server.On(BStr(kSystemParameterAppId), {0, u"ren@agency.example"});
    // "http" opens with a script that writes the address it was given.
    opened = test::TestMachineRoot() / "opened.txt";
    const fs::path script = test::TestMachineRoot() / "opener.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << opened.string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    Associate(u"\"" + FromUtf8(script.string()) + u"\" \"%1\"");
  }
  void Associate(const BStr& command) {
    auto& store = registry::Current();
    store.CreateKey(registry::Root::ClassesRoot, u"http\\shell\\open\\command");
    store.SetString(registry::Root::ClassesRoot, u"http\\shell\\open\\command", u"", command);
  }
  BStr Opened() {
    shell::WaitForStartedProcesses();
    return FromUtf8(Bytes(opened));
  }
  void Email(const BStr& data) { Call(u"EmailRenewalNotice", {Variant(data)}); }

  fs::path opened;
};

TEST_F(RenNoticeMailTest, TheMailPageAddressAndWhatTheUserReads) {
  Email(u"abc" + D + u"123456" + D + u"31/12/2024" + D + u"tan@example.com" + D + u"TAN AH KOW");
  using toolkit::RPTMain::EncodeParameter;
  EXPECT_EQ(ToUtf8(Opened()), ToUtf8(u"http://127.0.0.1:9/reports/SendEmailFromClient.ASP?Param01=362616&Param02=" +
                                     EncodeParameter(u"123456") + u"&Param03=" + EncodeParameter(u"ren@agency.example") +
                                     u"&Param04=" + EncodeParameter(u"31/12/2024") + u"&Param05=" +
                                     EncodeParameter(u"tan@example.com") + u"&Param06=" +
                                     EncodeParameter(u"TAN AH KOW")));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, kEmailSent);
  EXPECT_EQ(Boxes()[0].caption, kRenNoticeTitle);

  // Parameter 1111 refused: Param03 empty; read anew on every call.
  server.On(BStr(kSystemParameterAppId), {99, u"x"});
  Email(u"a" + D + u"b" + D + u"c" + D + u"d" + D + u"e");
  EXPECT_NE(Opened().find(u"&Param03=&Param04="), BStr::npos);

  // No association for the address's scheme: the user is told the mail did not go.
  registry::Current().DeleteKey(registry::Root::ClassesRoot, u"http");
  fs::remove(opened);
  Email(u"a" + D + u"b" + D + u"c" + D + u"d" + D + u"e");
  EXPECT_EQ(Boxes().back().text, kEmailFailed);
  EXPECT_FALSE(fs::exists(opened));

  // The opener cannot be started.
  Associate(u"\"/nonexistent/pelmar_no_opener\" \"%1\"");
  Email(u"a" + D + u"b" + D + u"c" + D + u"d" + D + u"e");
  EXPECT_EQ(Boxes().back().text, kEmailFailed);
}

TEST_F(RenNoticeMailTest, ErrorsShowOneBox) {
  // Fewer than five items.
  Email(u"a" + D + u"b");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text.substr(0, 1), u"9");
  // No "Https Url": the registry component's error, shown by the method's trap.
  registry::Current().DeleteValue(registry::Root::LocalMachine, kUiKey, u"Https Url");
  Email(u"a" + D + u"b" + D + u"c" + D + u"d" + D + u"e");
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].text.substr(0, 11), u"-2147215503");  // &H80041771
  EXPECT_EQ(Boxes()[1].caption, kRenNoticeTitle);
}

TEST_F(RenNoticeClassTest, TheDeliverableServesTheClass) {
  ClassRegistry::Instance().Unregister(CLSID_clsRenNotice);
  ASSERT_TRUE(test::RegisterDeliverable(RENEWAL_NOTICES_LIBRARY));
  registry::InstallClassResolver();
  server.On(BStr(kRenewalListAppId), {0, u"row"});
  EXPECT_EQ(ReadRenewalList(u"A"), u"0" + P + u"row");
  std::u16string library;
  ASSERT_EQ(registry::Current().GetString(registry::Root::ClassesRoot,
                                          u"CLSID\\" + CLSID_clsRenNotice.ToString() + u"\\InprocServer32", u"",
                                          &library),
            registry::Status::Ok);
  EXPECT_TRUE(library.ends_with(u"renewal_notices.so"));
}

}  // namespace
}  // namespace pelmar::renewal::testing

namespace pelmar::renewal::testing {
namespace {

// The stand-in's renewal list and notice statement, as clsRenNotice speaks to them.
TEST_F(RenNoticeClassTest, AgainstTheStandInsRenewalNotices) {
  auto state = std::make_shared<peers::RenewalNoticeState>();
  state->data = peers::FixtureRenewalNoticeData();
  server.handlers[BStr(kRenewalListAppId)] = [state](const BStr& in) -> services::testing::ServerReply {
    const auto r = peers::ReadRenewalList(*state, in);
    return {r.error, r.returnValue};
  };
  server.handlers[BStr(kNoticeQueryAppId)] = [state](const BStr& in) -> services::testing::ServerReply {
    const auto r = peers::ExecuteNoticeStatement(*state, in);
    return {r.error, r.returnValue};
  };
  // Both sides name the same 144 columns.
  ASSERT_EQ(peers::RenewalListColumns(), det::RecordColumns());

  // The list as the page reads it, and searches ignoring case.
  const BStr all = ReadRenewalList(u"A");
  ASSERT_EQ(all.substr(0, 2), u"0" + P);
  const auto rows = SplitText(all.substr(2), R);
  EXPECT_EQ(rows.size(), state->data.rows.size());
  const BStr byVehicle = ReadRenewalList(u"v", u"A0001", u"bkl 2002");
  EXPECT_NE(byVehicle.find(u"NOR AZIZAH"), BStr::npos);
  EXPECT_EQ(byVehicle.find(R), BStr::npos);  // one row
  EXPECT_EQ(ReadRenewalList(u"I", u"A0001", u"", u"siti"), u"0" + P + SplitText(all.substr(2), R)[1]);
  EXPECT_EQ(ReadRenewalList(u"P", u"A0001", u"", u"", u"NONE"), u"1" + P);
  EXPECT_EQ(ReadRenewalList(u"A", u"R0095"), u"95" + P);

  // Every fixture record prints on the form its row stands for; the apostrophe is read back.
  const std::map<BStr, const char16_t*> forms = {
      {u"111001", u"frmNewRenNotice1"},        {u"111002", u"frmNewRenNotice2"},
      {u"111003", u"frmNewRenNotice1B"},       {u"111004", u"frmNewRenNotice2B"},
      {u"111005", u"frmNewRenNotice1C"},       {u"111006", u"frmNewRenNotice2C"},
      {u"222001", u"frmMotorcycleRenNotice1"}, {u"222002", u"frmMotorcycleRenNotice2"},
      {u"222003", u"frmMotorcycleRenNotice2"}, {u"O'1007", u"frmNewRenNotice1"},
  };
  BStr ticked;
  for (const BStr& row : rows) {
    if (SplitText(row, F)[2] == u"999001") continue;
    ticked += (ticked.empty() ? u"" : R) + row;
  }
  Call(u"PrintRenewalNotice", {Variant(ticked)});
  EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? "" : ToUtf8(Boxes()[0].text));
  const auto previews = preview.Records();
  ASSERT_EQ(previews.size(), forms.size());
  for (const auto& p : previews) {
    const BStr number = p.document.Find(u"lblPolNo")->Text();
    ASSERT_TRUE(forms.count(number)) << ToUtf8(number);
    EXPECT_EQ(p.report, forms.at(number)) << ToUtf8(number);
  }
  for (const auto& p : previews) {
    if (p.document.Find(u"lblPolNo")->Text() == u"222003") {
      EXPECT_EQ(p.document.Find(u"lblAllRider")->Text(), u"150.00");
    }
  }
  // Every notice's figures follow from one another as printed: the basic premium and loading,
  // less the NCD at its rate on both, with the additional benefits are the sub-total; GST at 6% on
  // it and the stamp duty make the total policy premium; with the optional personal-accident cover
  // where the form offers it, the amount payable.
  auto amount = [](const report::Document& doc, BStrView control) {
    const report::PageItem* item = doc.Find(control);
    if (!item) return 0.0;
    const BStr text = vb::Replace(vb::Replace(item->Text(), u",", u""), u"%", u"");
    return vb::IsNumeric(Variant(text)) ? vb::CDbl(Variant(text)) : 0.0;
  };
  auto cents = [](double value) { return std::round(value * 100) / 100; };
  for (const auto& p : previews) {
    const report::Document& doc = p.document;
    SCOPED_TRACE(ToUtf8(doc.Find(u"lblPolNo")->Text()));
    const double basic = amount(doc, u"txtPolBasicPrem"), loading = amount(doc, u"txtLoading");
    // The first series' forms print the windscreen cover inside the premium, the second's as an
    // option answered yes or no.
    const bool windscreenInside = p.report == u"frmNewRenNotice1" || p.report == u"frmNewRenNotice1B" ||
                                  p.report == u"frmNewRenNotice1C";
    const double ncd = amount(doc, u"txtNCDAmt"),
                 benefits = amount(doc, u"lblTotAddBenPrem") + (windscreenInside ? amount(doc, u"lblWindscreenPrem") : 0);
    const double subtotal = amount(doc, u"txtSubtotalBasicPrem"), gst = amount(doc, u"txtGSTPremAmt");
    const double total = amount(doc, u"txtTotPrem");
    // The English letter's lines of two items read as the notice's own text: the first item's
    // drawn text and a blank end before the second begins ("together with Your remittance", never
    // "withYour").
    for (const auto& [first, second] : {std::pair{u"Head29", u"Head30"}, std::pair{u"Head31", u"Head32"},
                                        std::pair{u"Head36", u"Head37"}, std::pair{u"Head38", u"Head39"}}) {
      const report::PageItem *a = doc.Find(first), *b = doc.Find(second);
      ASSERT_TRUE(a && b);
      EXPECT_LE(a->x + report::fonts::TextWidth(a->font, a->Text() + u" "), b->x)
          << ToUtf8(a->Text()) << " / " << ToUtf8(b->Text());
      EXPECT_LE(report::fonts::TextWidth(b->font, b->Text()), b->width) << ToUtf8(b->Text());
    }
    EXPECT_NEAR(ncd, cents((basic + loading) * amount(doc, u"txtNCDRenewalE") / 100), 0.005);
    EXPECT_NEAR(basic + loading - ncd + benefits, subtotal, 0.005);
    EXPECT_NEAR(cents(subtotal * 0.06), gst, 0.005);
    EXPECT_NEAR(subtotal + gst + amount(doc, u"txtStampDuty"), total, 0.005);
    EXPECT_NEAR(total + amount(doc, u"txtOptProdPrem1"), amount(doc, u"txtPayPrem"), 0.005);
    if (doc.Find(u"lblPolNo")->Text() == u"111001") {
      // As the newcomer reads them on the first private car's notice.
      const std::pair<const char16_t*, const char16_t*> printed[] = {
          {u"txtPolBasicPrem", u"1,500.00"}, {u"txtLoading", u"100.00"},        {u"txtNCDRenewalE", u"38.33%"},
          {u"txtNCDAmt", u"613.28"},         {u"lblWindscreenPrem", u"225.00"}, {u"lblTotAddBenPrem", u"20.00"},
          {u"txtSubtotalBasicPrem", u"1,231.72"}, {u"txtGSTPremAmt", u"73.90"}, {u"txtStampDuty", u"10.00"},
          {u"txtTotPrem", u"1,315.62"},      {u"txtOptProdPrem1", u"80.00"},    {u"txtPayPrem", u"1,395.62"}};
      for (const auto& [control, text] : printed) EXPECT_EQ(doc.Find(control)->Text(), text) << ToUtf8(control);
    }
  }

  // The short record: one box, nothing printed. Any other statement is refused.
  Call(u"PrintRenewalNotice", {Variant(rows.back())});
  EXPECT_EQ(preview.Records().size(), forms.size());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(peers::ExecuteNoticeStatement(*state, u"SELECT * FROM RenewalList").error, 5);
  EXPECT_EQ(peers::ExecuteNoticeStatement(*state, NoticeQuery(u"111001", u"31/12/2024") + u" OR 1=1").error, 5);
  EXPECT_EQ(peers::ExecuteNoticeStatement(*state, NoticeQuery(u"111001", u"01/01/1999")).error, 1);
}

}  // namespace
}  // namespace pelmar::renewal::testing
