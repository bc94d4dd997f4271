// The menu, prompt, logo and sub-tab wrappers with their exact call texts (an apostrophe and a
// double quotation mark in an argument arrive unchanged at the front end), and the small helpers
// as one table.
#include "pages/toolkit/front_end_helpers.h"

#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::toolkit::test {
namespace {

namespace sdk = modUIFSDK;

// Builds a front end with one page holding a text box and a list, and shows it so that
// `MainWindow` and `MainDocument` exist for the tests.
class FrontEndHelpersTest : public PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    fe = std::make_unique<frontend::FrontEnd>();
    fe->AddPage(u"Page.htm", u"<body><input id=txtCode><select id=selList></select></body>");
    fe->Show(u"Page.htm");
  }
  dom::Window& W() { return *fe->MainWindow(); }
  BStr LastCall() {
    // Walks the transcript from newest to oldest and returns the latest "call: " entry without its
    // six-character prefix. Returns an empty string when there is none.
    for (auto it = fe->Transcript().rbegin(); it != fe->Transcript().rend(); ++it)
      if (it->rfind(u"call: ", 0) == 0) return it->substr(6);
    return BStr();
  }
  std::unique_ptr<frontend::FrontEnd> fe;
};

TEST_F(FrontEndHelpersTest, EachWrapperRunsItsCallTextAndTheArgumentsArriveUnchanged) {
  const BStr odd = u"O'Brien \"Jr\"";
  // Each case checks two things: the exact script text, with quotes escaped inside the literal,
  // and what the page function received once the script ran. `InsertMenuItem` turns empty optional
  // arguments into `null`. Some wrappers build double-quoted literals, others single-quoted ones.
  struct Case {
    std::function<void(dom::Window&)> call;
    BStr text, received;
  } cases[] = {
      {[&](dom::Window& w) { sdk::ShowPrompt(w, odd); }, u"ShowPrompt('O\\'Brien \\\"Jr\\\"')",
       u"ShowPrompt(O'Brien \"Jr\")"},
      {[&](dom::Window& w) { modStdUI::ShowPrompt(w, u"Ready"); }, u"ShowPrompt('Ready')", u"ShowPrompt(Ready)"},
      {[&](dom::Window& w) { modStdUI::BuildMenu(w, odd); }, u"BuildMenu('O\\'Brien \\\"Jr\\\"')",
       u"BuildMenu(O'Brien \"Jr\")"},
      {[](dom::Window& w) { sdk::ShowLogOffButton(w); }, u"ShowLogOffButton()", u"ShowLogOffButton()"},
      {[](dom::Window& w) { sdk::ShowNavButton(w); }, u"ShowNavButton()", u"ShowNavButton()"},
      {[](dom::Window& w) { sdk::ShowExitButton(w); }, u"ShowExitButton()", u"ShowExitButton()"},
      {[&](dom::Window& w) { sdk::InsertMenu(w, u"m1", odd, u"x.htm"); },
       u"InsertMenu('m1', 'O\\'Brien \\\"Jr\\\"', 'x.htm')", u"InsertMenu(m1|O'Brien \"Jr\"|x.htm)"},
      {[](dom::Window& w) { sdk::InsertSubMenu(w, u"s1", u"Sub", u"m1"); }, u"InsertSubMenu('s1', 'Sub', 'm1')",
       u"InsertSubMenu(s1|Sub|m1)"},
      {[&](dom::Window& w) { sdk::InsertMenuItem(w, u"i1", u"Item", u"s1", odd, u"a'b"); },
       u"InsertMenuItem('i1', 'Item', 's1', \"O\\'Brien \\\"Jr\\\"\", \"a\\'b\")",
       u"InsertMenuItem(i1|Item|s1|O'Brien \"Jr\"|a'b)"},
      {[](dom::Window& w) { sdk::InsertMenuItem(w, u"i1", u"Item", u"s1", u"", u""); },
       u"InsertMenuItem('i1', 'Item', 's1', null, null)", u"InsertMenuItem(i1|Item|s1|null|null)"},
      {[](dom::Window& w) { sdk::InsertSubTabButton(w, u"t1", u"Tab", u"t.htm", u"1"); },
       u"InsertSubTabButton('t1','Tab','t.htm','1')", u"InsertSubTabButton(t1|Tab|t.htm|1)"},
      {[&](dom::Window& w) { sdk::ShowLogo(w, odd); }, u"ShowLogo(\"O\\'Brien \\\"Jr\\\"\")",
       u"ShowLogo(O'Brien \"Jr\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    fe->ClearTranscript();
    c.call(W());
    // Asserted rather than expected, because the next line indexes the first script.
    ASSERT_EQ(fe->Scripts().size(), 1u);
    EXPECT_EQ(fe->Scripts()[0], c.text);
    EXPECT_EQ(LastCall(), c.received);
  }
  // A closing quotation mark of either kind cannot end the literal early.
  fe->ClearTranscript();
  sdk::ShowLogo(W(), u"\"); LogOff(\"");
  EXPECT_EQ(LastCall(), u"ShowLogo(\"); LogOff(\")");
  // The front end's logged-off state stays false, so the quoted text never ran as a separate
  // `LogOff` statement.
  EXPECT_FALSE(fe->LoggedOff());
}

TEST_F(FrontEndHelpersTest, TheHelpers) {
  // The web-address case reads this registry value back through `GetHttpUrl`.
  CreateRegistryComponent()->SetKeyValue(HKEY_LOCAL_MACHINE, BStr(modStdUI::kUiKey), u"Http Url",
                                         u"http://insurer.example/");
  SetUseLocalTable(u"0");
  server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records({{u"1001", u"TP"}}));
  server.Answer(u"Cavrel.Find.FindVehicleModelSpec", u"PRO01", u"45000\uFFFE1.6\uFFFE5\uFFFESALOON");
  server.Answer(u"Cavrel.Find.FindVehicleModelSpec", u"NONE", u"");
  struct Case {
    const char* name;
    std::function<BStr()> run;
    BStr expected;
  };
  // Outputs start as "-", so a look-up that writes nothing shows as "-|-|-|-".
  auto spec = [](const BStr& key) {
    BStr sum = u"-", a = u"-", b = u"-", c = u"-";
    modStdUI::FindVehicleModelSpec(key, sum, a, b, c);
    return sum + u"|" + a + u"|" + b + u"|" + c;
  };
  const Case cases[] = {
      {"true flag", [] { return vb::CStr(Variant(modStdUI::IsTrueFlag(-1))); }, u"1"},
      {"other flag", [] { return vb::CStr(Variant(modStdUI::IsTrueFlag(1))); }, u"0"},
      {"tel with hyphen", [] { return modStdUI::CheckTelHyphen(u"03-1234567"); }, u""},
      {"tel without hyphen", [] { return modStdUI::CheckTelHyphen(u"031234567"); },
       u"Please key in a hypen into tel. no., e.g. 03-1234567"},
      {"no tel", [] { return modStdUI::CheckTelHyphen(u""); }, u""},
      {"scope of 1001", [this] { return modIntermediate::GetScopeDescription(state, 1001, {u"CO\uFFFEComprehensive", u"TP\uFFFEThird party"}); },
       u"Third party"},
      {"scope of another code", [this] { return modIntermediate::GetScopeDescription(state, 1006, {u"TP\uFFFEThird party"}); }, u""},
      {"two amounts", [] { return modStdFunc::AddTwoAmounts(u"1,200.50", u"99.5"); }, u"1,300.00"},
      {"an amount missing", [] { return modStdFunc::AddTwoAmounts(u"", u"1"); }, u""},
      {"personal", [] { return modStdFunc::GetInsuredTypeCode(true, true); }, u"P"},
      {"company", [] { return modStdFunc::GetInsuredTypeCode(false, true); }, u"C"},
      {"neither", [] { return modStdFunc::GetInsuredTypeCode(false, false); }, u""},
      {"web address", [] { return modStdUI::GetHttpUrl(); }, u"http://insurer.example/"},
      {"model details", [&] { return spec(u"PRO01"); }, u"45,000.00|1.6|5|SALOON"},
      {"model without answer", [&] { return spec(u"NONE"); }, u"-|-|-|-"},
      {"no model key", [&] { return spec(u""); }, u"-|-|-|-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run(), c.expected);
  }
  // The `Browse` parameter fetch plus the two keyed model look-ups make three calls. An empty key
  // makes no call.
  EXPECT_EQ(server.calls.size(), 3u);  // the parameter list and two model look-ups; none for no key
}

TEST_F(FrontEndHelpersTest, FieldsAndListsWithDetails) {
  UseRealUtilityClasses();
  dom::ElementPtr box = fe->MainDocument()->GetElementById(u"txtCode");
  // "12a" fails with one exclamation box. The 0xF0 mask keeps only the icon bits of the style.
  box->SetValue(u"12a");
  EXPECT_FALSE(modStdUI::CheckNumericCodeField(state, box));
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].style & 0xF0u, static_cast<std::uint32_t>(ui::MB_ICONEXCLAMATION));
  // Leading zeros survive the check unchanged.
  box->SetValue(u"0123");
  EXPECT_TRUE(modStdUI::CheckNumericCodeField(state, box));
  EXPECT_EQ(box->Value(), u"0123");
  modStdUI::SelectFieldText(box);

  dom::ElementPtr list = fe->MainDocument()->GetElementById(u"selList");
  // With column 0 as value and column 1 as text, the entry becomes option "M1". The flags passed
  // here also put a "[None]" option with an empty value first. The handle is released on return,
  // so the list is fetched again to inspect it.
  EXPECT_TRUE(modStdUI::FillSelectWithDetails(list, {u"M1\uFFFEMODEL ONE\uFFFE1.6\uFFFE5\uFFFESALOON"}, 0, 1, true, true));
  EXPECT_FALSE(list);  // released
  dom::ElementPtr filled = fe->MainDocument()->GetElementById(u"selList");
  ASSERT_EQ(filled->Options().size(), 2u);
  EXPECT_EQ(filled->Options()[0]->Text(), u"[None]");
  EXPECT_EQ(filled->Options()[0]->Value(), u"");
  // The option shows its text with the blanks run together, as the browser does.
  EXPECT_EQ(filled->Options()[1]->Text(), u"MODEL ONE [ 1.6 5 - SALOON ]");
  EXPECT_EQ(filled->Options()[1]->Value(), u"M1");
  dom::ElementPtr missing;
  // A null list gives false instead of an error.
  EXPECT_FALSE(modStdUI::FillSelectWithDetails(missing, {u"x"}, -1, -1, true, false));
  // Passing one two-column entry with these flags raises a `ComError`.
  EXPECT_THROW(modStdUI::FillSelectWithDetails(filled, {u"A\uFFFEB"}, 0, 1, true, false), ComError);
}

// A report's formula field, its field collection (items counted from 1; a missing one raises 9)
// and a table with its log-on, as the report objects answer them.
struct ReportField : AutomationObject {
  // `name` is read-only to callers; `text` can be read and written.
  BStr name, text;
  const MemberTable* Members() const override {
    static const MemberTable table{
        MemberTable::Get<ReportField>(u"Name", 1, [](ReportField& f, Arguments&) { return Variant(f.name); }),
        MemberTable::Get<ReportField>(u"Text", 2, [](ReportField& f, Arguments&) { return Variant(f.text); }),
        MemberTable::Put<ReportField>(u"Text", 2, [](ReportField& f, Arguments& a) {
          f.text = a.back().ToBStr();
          return Variant();
        })};
    return &table;
  }
};
struct ReportFields : AutomationObject {
  std::vector<std::shared_ptr<ReportField>> items;
  const MemberTable* Members() const override {
    static const MemberTable table{MemberTable::Get<ReportFields>(u"Item", 0, [](ReportFields& c, Arguments& a) {
      const std::int32_t i = a.at(0).ToLong();
      // Items are counted from 1. Index 0 or one past the end raises error 9.
      if (i < 1 || i > static_cast<std::int32_t>(c.items.size())) RaiseError(9);
      return Variant(ObjectPtr(c.items[i - 1]));
    })};
    return &table;
  }
};
struct ReportTable : AutomationObject {
  BStr location, logOn;
  const MemberTable* Members() const override {
    static const MemberTable table{
        MemberTable::Method<ReportTable>(u"SetLogOnInfo", 1, [](ReportTable& t, Arguments& a) {
          // The three log-on arguments are joined with "|" so a test compares them as one string.
          t.logOn = a.at(0).ToBStr() + u"|" + a.at(1).ToBStr() + u"|" + a.at(2).ToBStr();
          return Variant();
        }),
        MemberTable::Get<ReportTable>(u"Location", 2, [](ReportTable& t, Arguments&) { return Variant(t.location); }),
        MemberTable::Put<ReportTable>(u"Location", 2, [](ReportTable& t, Arguments& a) {
          t.location = a.back().ToBStr();
          return Variant();
        })};
    return &table;
  }
};

TEST_F(FrontEndHelpersTest, AReportsFieldTextsAndTableLogOn) {
  // The name "fldAgent" appears twice. The cases show that only the first match among the first
  // `count` fields is written, with the value wrapped in double quotes. Names are compared
  // case-sensitively.
  auto fields = std::make_shared<ReportFields>();
  for (const char16_t* name : {u"fldAgent", u"fldPeriod", u"fldAgent"}) {
    fields->items.push_back(std::make_shared<ReportField>());
    fields->items.back()->name = name;
  }
  struct Case {
    const char* what;
    std::int32_t count;
    BStr name;
    bool result;
    std::vector<BStr> texts;  // of the three fields after the call
  } cases[] = {
      {"the first of that name, quoted", 3, u"fldAgent", true, {u"\"A0001\"", u"", u""}},
      {"the second field", 3, u"fldPeriod", true, {u"", u"\"A0001\"", u""}},
      {"beyond the count given", 1, u"fldPeriod", false, {u"", u"", u""}},
      {"no field of that name", 3, u"fldNone", false, {u"", u"", u""}},
      {"names match as they are", 3, u"FLDAGENT", false, {u"", u"", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& f : fields->items) f->text.clear();
    EXPECT_EQ(modStdUI::SetReportFieldText(fields, c.count, c.name, u"A0001"), c.result);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(fields->items[i]->text, c.texts[i]);
  }
  EXPECT_TRUE(ui->Transcript().empty());
  // A count beyond the collection fails inside it: the error is shown and the result is false.
  EXPECT_FALSE(modStdUI::SetReportFieldText(fields, 5, u"fldMissing", u"x"));
  ASSERT_EQ(ui->Transcript().size(), 1u);

  auto reg = CreateRegistryComponent();
  const BStr product = u"Software\\Torvane\\Ulvo\\Pelmar";
  // `SetReportLogOn` reads these three values as server, catalogue and user.
  reg->SetKeyValue(HKEY_LOCAL_MACHINE, product, u"Data Source", u"AGENCY-PC");
  reg->SetKeyValue(HKEY_LOCAL_MACHINE, product, u"Initial Catalog", u"PelmarClient");
  reg->SetKeyValue(HKEY_LOCAL_MACHINE, product, u"User ID", u"pelmar");
  // A dotted location has its part before the first dot replaced by the catalogue. A location
  // without a dot becomes the catalogue itself.
  for (const auto& [before, after] : {std::pair<BStr, BStr>{u"OldDb.dbo.Submission", u"PelmarClient.dbo.Submission"},
                                      {u"Submission", u"PelmarClient"}}) {
    auto table = std::make_shared<ReportTable>();
    table->location = before;
    EXPECT_TRUE(modStdUI::SetReportLogOn(table));
    EXPECT_EQ(table->logOn, u"AGENCY-PC|PelmarClient|pelmar");
    EXPECT_EQ(table->location, after);
  }
  // A null table raises a `ComError`.
  EXPECT_THROW(modStdUI::SetReportLogOn(nullptr), ComError);
}

}  // namespace
}  // namespace pelmar::toolkit::test
