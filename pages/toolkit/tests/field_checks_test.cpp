/*
 * Runs the page toolkit's field checks against scripted doubles: a fake remote server, a
 * message-box recorder, a fixed clock and a two-element document. The fixture registers a proxy
 * class so that checks which create the client proxy late-bound reach the fixture's `server`. Each
 * test feeds typed values through a check, then reads back the element's value and selection and
 * the boxes shown. `OnlyBox` and `NoBox` clear the transcript, so each case must consume its boxes
 * before the next case runs.
 */
#include "pages/toolkit/field_checks.h"

#include <gtest/gtest.h>

#include "client/message/message.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"

namespace pelmar::toolkit::test {
namespace {

using namespace modStdUI;

// The full style a box must have: an OK button with the exclamation icon. Tests compare the whole
// value, so a different button set also fails.
constexpr std::uint32_t kExclamation = ui::MB_OK | ui::MB_ICONEXCLAMATION;

// The scripted remote-call component also reachable late-bound, as the Formatting class calls it.
class LateBoundProxy : public ScriptedProxy {
 public:
  using ScriptedProxy::ScriptedProxy;
  // Exposes `Execute` by name and dispatch id so that callers going through the member table reach
  // the scripted `Execute`.
  const MemberTable* Members() const override {
    // Function-local static: the table is built once and shared by every proxy instance, which is
    // why the lambda receives the object as `self`.
    static const MemberTable table{MemberTable::Method<LateBoundProxy>(
        u"Execute", 0x60020000, [](LateBoundProxy& self, Arguments& a) {
          BStr result;
          // Reads the first two arguments as strings. The result comes back through the third
          // argument slot, which a late-bound caller sees as a by-reference output.
          std::int32_t error = self.Execute(a.at(0).ToBStr(), a.at(1).ToBStr(), result);
          a[2] = Variant(result);
          // The scripted error number becomes the call's return value.
          return Variant(error);
        })};
    return &table;
  }
};

class FieldChecksTest : public PageServicesTest {
 protected:
  // The base setup must run first, because registration and server answers rely on the fixture
  // state it builds.
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.progId = BStr(client::kClientProxyProgId);
    // The factory captures the fixture, so every proxy created during a test answers from this
    // test's `server`.
    proxy.create = [this] { return std::make_shared<LateBoundProxy>(server); };
    ClassRegistry::Instance().Register(proxy);
    SetUseLocalTable(u"0");
    // Parameter list used by the NRIC test (1060) and the email test (1063). Each record pairs a
    // parameter number with its value.
    server.Answer(u"DazoRodazaded.Find.Browse", u"2",
                  Records({{u"1060", u"*;,;#"}, {u"1063", u"@;.;,"}, {u"1008", u"ND"}}));
  }
  // Every check in this file works on the same `txtValue` element. Clearing the selection means
  // `IsTextSelected` afterwards reflects only the check just run.
  dom::ElementPtr Box(const BStr& value) {
    dom::ElementPtr box = doc->GetElementById(u"txtValue");
    box->SetValue(value);
    box->ClearTextSelection();
    return box;
  }
  // The one box shown since the last call, or a failure when there was not exactly one.
  ui::MessageBoxRecord OnlyBox() {
    auto boxes = ui->Transcript();
    // Clearing here gives the next case an empty transcript.
    ui->ClearTranscript();
    EXPECT_EQ(boxes.size(), 1u);
    // On an empty transcript this returns a default record, so the field comparisons fail instead
    // of reading past the end.
    return boxes.empty() ? ui::MessageBoxRecord{} : boxes.front();
  }
  bool NoBox() {
    bool none = ui->Transcript().empty();
    ui->ClearTranscript();
    return none;
  }
  // Without a message no box was shown; with one, exactly one "Invalid Data" box with that text
  // and the exclamation icon.
  void ExpectInvalidDataBox(const char16_t* message) {
    if (!message) {
      EXPECT_TRUE(NoBox());
      return;
    }
    auto shown = OnlyBox();
    EXPECT_EQ(shown.text, message);
    EXPECT_EQ(shown.caption, u"Invalid Data");
    EXPECT_EQ(shown.style, kExclamation);
  }

  // The clock is fixed at 14 December 2026, 10:00. Tests that depend on it use 2026 as the current
  // year, for example as the year-check's upper bound and in the century window.
  ScopedClock clock{std::make_shared<ManualClock>(MakeOleDate(2026, 12, 14, 10, 0, 0))};
  dom::DocumentPtr doc = dom::Document::Parse(u"<input id=txtValue><select id=cboList></select>");
};

TEST_F(FieldChecksTest, ElementStatesSetTheirFourPropertiesAndReleaseTheElement) {
  using Procedure = void (*)(dom::ElementPtr&);
  struct Case {
    const char* name;
    Procedure apply;
    bool readOnly;
    const char16_t* background;
    int tabIndex;  // 7 = left as it was
    bool disabled; // for SetFieldReadOnly: left as it was (starts opposite each way below)
  } cases[] = {
      {"DisableField", DisableField, true, u"buttonface", -1, true},
      {"EnableField", EnableField, false, u"", 1, false},
      {"DisableFieldKeepTabIndex", DisableFieldKeepTabIndex, true, u"buttonface", 7, true},
      {"EnableFieldKeepTabIndex", [](dom::ElementPtr& e) { EnableFieldKeepTabIndex(e, Variant(u"red")); }, false, u"",
       7, false},
  };
  for (const auto& c : cases) {
    for (bool startLocked : {false, true}) {
      dom::ElementPtr element = doc->GetElementById(u"cboList");
      element->SetReadOnly(startLocked);
      element->SetDisabled(startLocked);
      element->SetTabIndex(7);
      element->SetStyle(u"backgroundColor", u"yellow");
      // `passed` is the handle given to the wrapper and `element` is a second handle kept for
      // inspection. A null `passed` afterwards shows the wrapper released the caller's reference.
      dom::ElementPtr passed = element;
      c.apply(passed);
      EXPECT_EQ(passed, nullptr) << c.name;
      EXPECT_EQ(element->ReadOnly(), c.readOnly) << c.name;
      EXPECT_EQ(element->GetStyle().BackgroundColor(), c.background) << c.name;
      EXPECT_EQ(element->TabIndex(), c.tabIndex) << c.name;
      EXPECT_EQ(element->Disabled(), c.disabled) << c.name;
    }
  }
  // `SetFieldReadOnly` locks and greys the field and removes it from tab order, but the disabled
  // flag is left as found, whichever way it starts.
  for (bool disabled : {false, true}) {
    dom::ElementPtr element = doc->GetElementById(u"txtValue");
    element->SetDisabled(disabled);
    dom::ElementPtr passed = element;
    SetFieldReadOnly(passed);
    EXPECT_EQ(passed, nullptr);
    EXPECT_TRUE(element->ReadOnly());
    EXPECT_EQ(element->GetStyle().BackgroundColor(), u"buttonface");
    EXPECT_EQ(element->TabIndex(), -1);
    EXPECT_EQ(element->Disabled(), disabled);
  }
}

TEST_F(FieldChecksTest, HasTextIgnoresSurroundingBlanks) {
  // Leading and trailing blanks do not count, so a blanks-only text has no text. "0" is still
  // text.
  struct Case { const char16_t* text; bool has; } cases[] = {
      {u"", false}, {u"   ", false}, {u" a ", true}, {u"0", true}};
  for (const auto& c : cases) EXPECT_EQ(HasText(c.text), c.has) << ToUtf8(c.text);
}

TEST_F(FieldChecksTest, AmountAndPercentageBoxesAreRewrittenOrSelectedWithTheCheckMessage) {
  using Wrapper = bool (*)(ToolkitState&, dom::ElementPtr&);
  struct Case {
    Wrapper check;
    const char16_t* typed;
    bool ok;
    const char16_t* after;
  } cases[] = {
      {CheckCurrencyField, u"1,234.5", true, u"1234.50"},
      {CheckCurrencyField, u"", true, u"0.00"},
      {CheckCurrencyField, u"12x", false, u"12x"},
      {CheckPercentageField, u"12.345", true, u"12.35"},
      {CheckPercentageField, u"abc", false, u"abc"},
  };
  for (const auto& c : cases) {
    dom::ElementPtr box = Box(c.typed);
    dom::ElementPtr held = box;
    EXPECT_EQ(c.check(state, box), c.ok) << ToUtf8(c.typed);
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(held->Value(), c.after);
    EXPECT_EQ(held->IsTextSelected(), !c.ok);
    if (c.ok) {
      EXPECT_TRUE(NoBox());
    } else {
      auto shown = OnlyBox();
      EXPECT_EQ(shown.text, uiutility::kMsgNotNumerical);
      EXPECT_EQ(shown.caption, uiutility::kTitleInvalidFormat);
      EXPECT_EQ(shown.style, kExclamation);
    }
  }
  // One Formatting object serves the component.
  ObjectPtr first = state.Formatting;
  dom::ElementPtr box = Box(u"1");
  CheckCurrencyField(state, box);
  EXPECT_EQ(state.Formatting, first);
}

TEST_F(FieldChecksTest, WrappersRaiseErrorsAgainAndStillReleaseTheBox) {
  // With the Formatting class gone, creating it fails with `REGDB_E_CLASSNOTREG`. The wrappers
  // pass that error on but still null the caller's box handle.
  ClassRegistry::Instance().Unregister(uiutility::CLSID_Formatting);
  using Wrapper = bool (*)(ToolkitState&, dom::ElementPtr&);
  for (Wrapper check : {Wrapper(CheckCurrencyField), Wrapper(CheckPercentageField), Wrapper(CheckYearField)}) {
    dom::ElementPtr box = Box(u"12");
    EXPECT_EQ(ErrorOf([&] { check(state, box); }).Error(), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(box, nullptr);
  }
  dom::ElementPtr box = Box(u"A-1");
  EXPECT_EQ(ErrorOf([&] { CheckCoverNoteNumberField(state, box); }).Error(), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(box, nullptr);
  BStr postcode = u"50450", town, stateCode;
  // Postcode validation passes the same error on, and no box is shown before it does.
  EXPECT_EQ(ErrorOf([&] { DoPostCodeValidation(state, postcode, town, stateCode); }).Error(), REGDB_E_CLASSNOTREG);
  EXPECT_TRUE(NoBox());
}

TEST_F(FieldChecksTest, YearFieldRefusesYearsOutsideThe1900sToThisYear) {
  // The lower bound is exclusive and the upper bound is the clock's year, inclusive. So 1901 and
  // 2026 pass, while 1900 and 2027 fail.
  struct Case { const char16_t* typed; bool ok; } cases[] = {
      {u"2026", true}, {u"1901", true}, {u"2027", false}, {u"1900", false}, {u"1850", false}};
  for (const auto& c : cases) {
    dom::ElementPtr box = Box(c.typed);
    dom::ElementPtr held = box;
    EXPECT_EQ(CheckYearField(state, box), c.ok) << ToUtf8(c.typed);
    EXPECT_EQ(box, nullptr);
    if (c.ok) {
      EXPECT_TRUE(NoBox());
    } else {
      // The check itself accepted the number, so its title is empty.
      auto shown = OnlyBox();
      EXPECT_EQ(shown.text, u"Year Made must be more than 1900 and less or equal to 2026");
      EXPECT_EQ(shown.caption, u"");
      EXPECT_EQ(shown.style, kExclamation);
      EXPECT_TRUE(held->IsTextSelected());
    }
  }
  // A text that is no number: the check's message, then a type mismatch for the caller.
  dom::ElementPtr box = Box(u"19x9");
  ComError error = ErrorOf([&] { CheckYearField(state, box); });
  EXPECT_EQ(error.Number(), 13);
  EXPECT_EQ(box, nullptr);
  EXPECT_EQ(OnlyBox().text, uiutility::kMsgNotNumerical);
}

TEST_F(FieldChecksTest, CoverNoteNumberFieldGivesTheStatusAndItsMessage) {
  // The Q series is scripted with an extra value of 1. That case must come back as status 1 with
  // the invalid-serial message.
  server.Answer(u"UlvoGIUWR.CoverNote.VerifyCNoteSeries", u"A-123456", u"A");
  server.Answer(u"UlvoGIUWR.CoverNote.VerifyCNoteSeries", u"Q-123456", u"Q", 1);
  // Statuses: 0 means valid, 1 means the server refuses the series, 2 means the text lacks the
  // dashed form, and -1 means empty. No status rewrites the value or selects it.
  struct Case { const char16_t* typed; std::int32_t status; const char16_t* message; } cases[] = {
      {u"A-123456", 0, nullptr},
      {u"Q-123456", 1, uiutility::kMsgInvalidSerialCode.data()},
      {u"A123456", 2, uiutility::kMsgCoverNoteFormat.data()},
      {u"", -1, nullptr},
  };
  for (const auto& c : cases) {
    dom::ElementPtr box = Box(c.typed);
    dom::ElementPtr held = box;
    EXPECT_EQ(CheckCoverNoteNumberField(state, box), c.status) << ToUtf8(c.typed);
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(held->Value(), c.typed);
    EXPECT_FALSE(held->IsTextSelected());
    if (!c.message) {
      EXPECT_TRUE(NoBox());
    } else {
      auto shown = OnlyBox();
      EXPECT_EQ(shown.text, c.message);
      EXPECT_EQ(shown.caption, uiutility::kTitleInvalidFormat);
    }
  }
}

TEST_F(FieldChecksTest, ExtendedSumInsuredGivesTheRuleMessage) {
  // A zero extended sum insured returns the rule text, and 1500 returns empty. The check only
  // returns text and shows no box.
  EXPECT_EQ(CheckExtSumInsured(state, Currency::FromDouble(0)), uiutility::validation_text::kExtSumInsured);
  EXPECT_EQ(CheckExtSumInsured(state, Currency::FromDouble(1500)), u"");
  EXPECT_TRUE(NoBox());
}

TEST_F(FieldChecksTest, PostcodeValidationFillsTownAndStateOfAFiveDigitCode) {
  // The server answers the town and state code in one string split by U+FFFE. An empty answer, or
  // no scripted answer as for 88000, leaves the caller's old town and state untouched.
  server.Answer(u"DazoRodazaded.Find.FindPostCodeDetails", u"50450", u"Kuala Lumpur\uFFFE14");
  server.Answer(u"DazoRodazaded.Find.FindPostCodeDetails", u"79000", u"");
  struct Case {
    const char16_t* typed;
    bool ok;
    const char16_t* postcode;  // as rewritten by the numeric check
    const char16_t* town;
    const char16_t* stateCode;
    const char16_t* message;
  } cases[] = {
      {u"", true, u"", u"old town", u"old state", nullptr},
      {u"50450", true, u"50450", u"Kuala Lumpur", u"14", nullptr},
      {u" 50450 ", true, u"50450", u"Kuala Lumpur", u"14", nullptr},
      {u"79000", true, u"79000", u"old town", u"old state", nullptr},   // the server knows no town
      {u"88000", true, u"88000", u"old town", u"old state", nullptr},   // the call fails
      {u"00000", false, u"00000", u"old town", u"old state", u"Invalid postcode"},
      {u"5045", false, u"5045", u"old town", u"old state", u"Invalid postcode"},
      {u"504501", false, u"504501", u"old town", u"old state", u"Invalid postcode"},
      {u"50a50", false, u"50a50", u"old town", u"old state", uiutility::kMsgNotNumerical.data()},
  };
  for (const auto& c : cases) {
    BStr postcode = c.typed, town = u"old town", stateCode = u"old state";
    server.calls.clear();
    EXPECT_EQ(DoPostCodeValidation(state, postcode, town, stateCode), c.ok) << ToUtf8(c.typed);
    EXPECT_EQ(postcode, c.postcode);
    EXPECT_EQ(town, c.town) << ToUtf8(c.typed);
    EXPECT_EQ(stateCode, c.stateCode);
    ExpectInvalidDataBox(c.message);
  }
}

TEST_F(FieldChecksTest, CityAndStateSwallowAMissingProxy) {
  // Without the proxy class, `GetCityAndState` keeps the error to itself and leaves both outputs
  // as they were.
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  BStr town = u"t", stateCode = u"s";
  EXPECT_NO_THROW(GetCityAndState(u"50450", town, stateCode));
  EXPECT_EQ(town, u"t");
  EXPECT_EQ(stateCode, u"s");
}

TEST_F(FieldChecksTest, OldIdentityCardNumbers) {
  // After trimming, "nil", "NIL", "na", "NA" and "-" all become "-", but the mixed-case "Nil" is
  // returned unchanged. A valid number is returned trimmed. An overlong one returns "0" with a
  // box.
  struct Case { const char16_t* typed; const char16_t* result; bool message; } cases[] = {
      {u"  nil  ", u"-", false}, {u"NIL", u"-", false}, {u"na", u"-", false}, {u"NA", u"-", false},
      {u"-", u"-", false},       {u"Nil", u"Nil", false}, {u"", u"", false}, {u" A1234567 ", u"A1234567", false},
      {u"A12345678", u"0", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckOldIC(c.typed), c.result) << ToUtf8(c.typed);
    if (!c.message) {
      EXPECT_TRUE(NoBox());
    } else {
      auto shown = OnlyBox();
      EXPECT_EQ(shown.text, u"Old IC number incorrect. Format [A1234567].");
      EXPECT_EQ(shown.caption, u"Invalid IC Number");
      // Only the icon bits are compared, so the button set is not part of this expectation.
      EXPECT_EQ(shown.style & ui::MB_ICONMASK, ui::MB_ICONEXCLAMATION);
    }
  }
}

TEST_F(FieldChecksTest, NewIdentityCardNumbers) {
  // Twelve digits are rewritten into the 6-2-4 dashed form, and an already dashed number is kept.
  // The first six digits must form a date, read either as year-month-day or with day and month
  // swapped. Every case runs with `show` off and on: a box appears only when `show` is on and the
  // result is "0".
  struct Case { const char16_t* typed; const char16_t* result; } cases[] = {
      {u"800111011123", u"800111-01-1123"},
      {u" 800111011123 ", u"800111-01-1123"},
      {u"800111-01-1123", u"800111-01-1123"},
      {u"801301011123", u"801301-01-1123"},   // the date test also reads 01-13-80 as 13 January
      {u"nil", u"-"},
      {u"", u""},
      {u"803201011123", u"0"},                // no day 32 either way round
      {u"800231011123", u"0"},                // 31 February
      {u"8001110111.2", u"0"},                // twelve characters, but not twelve digits
      {u"800111x01-1123", u"0"},              // 7th character is no dash
      {u"800111-01x1123", u"0"},
      {u"800111-0a-1123", u"0"},
      {u"80011101112", u"0"},
  };
  for (const auto& c : cases) {
    bool shouldShow = BStr(c.result) == u"0";
    for (bool show : {false, true}) {
      EXPECT_EQ(CheckNewIC(c.typed, show), c.result) << ToUtf8(c.typed);
      if (show && shouldShow) {
        auto shown = OnlyBox();
        EXPECT_EQ(shown.text, u"New IC number incorrect. Format [800111-01-1123].");
        EXPECT_EQ(shown.caption, u"Invalid IC Number");
      } else {
        EXPECT_TRUE(NoBox()) << ToUtf8(c.typed);
      }
    }
  }
  // A failure inside (no message catalogue) still answers "0".
  ClassRegistry::Instance().Unregister(client::CLSID_Message);
  EXPECT_EQ(CheckNewIC(u"12345", true), u"0");
}

TEST_F(FieldChecksTest, BirthDateOfANewIdentityCardNumber) {
  // Today is 14 December 2026: the century window makes 00-29 the 2000s, and a year after 2026
  // is moved into the 1900s.
  struct Case { const char16_t* number; const char16_t* dob; bool message; } cases[] = {
      {u"800111-01-1123", u"11-01-80", false},
      {u"261214-01-1123", u"14-12-26", false},
      {u"270101-01-1123", u"01-01-1927", false},
      {u"290229-01-1123", u"", true},             // 29 February 2029 does not exist
      {u"000229-01-1123", u"29-02-00", false},
      {u"801301-01-1123", u"", true},             // month 13 passes the date test only swapped
      {u"803201-01-1123", u"", true},
      {u"800111011123", u"", false},              // not the dashed form: nothing shown
      {u"", u"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetDOBFromNewIC(c.number, true), c.dob) << ToUtf8(c.number);
    if (c.message) {
      EXPECT_EQ(OnlyBox().text, u"New IC number incorrect. Format [800111-01-1123].");
    } else {
      EXPECT_TRUE(NoBox()) << ToUtf8(c.number);
    }
  }
  // With `show` off, an invalid number still returns "" but no box appears.
  EXPECT_EQ(GetDOBFromNewIC(u"801301-01-1123", false), u"");
  EXPECT_TRUE(NoBox());
}

TEST_F(FieldChecksTest, DashesAndVSeriesNumbers) {
  // Runs of dashes collapse to one and leading dashes are dropped. So "-" is kept, "--" disappears
  // entirely, and "--a--b-" becomes "a-b-".
  struct Dashes { const char16_t* in; const char16_t* out; } dashes[] = {
      {u"", u""}, {u"-", u"-"}, {u"--", u""}, {u"--a--b-", u"a-b-"}, {u"a-b", u"a-b"}, {u"ab---", u"ab-"}};
  for (const auto& c : dashes) EXPECT_EQ(RemoveExtraDashes(c.in), c.out) << ToUtf8(c.in);
  // A V-series number is an uppercase V followed by exactly seven digits.
  struct Series { const char16_t* text; bool v; } series[] = {
      {u"V1234567", true}, {u"v1234567", false}, {u"V123456", false}, {u"V12345678", false},
      {u"V12345a7", false}, {u"W1234567", false}};
  for (const auto& c : series) EXPECT_EQ(IsVSeriesNumber(c.text), c.v) << ToUtf8(c.text);
}

TEST_F(FieldChecksTest, NricCharactersListedInParameter1060AreReported) {
  // Parameter 1060 is "*;,;#": the characters "*", ";" and "#".
  struct Case { const char16_t* number; const char16_t* message; } cases[] = {
      {u"800111-01-1123", nullptr},
      {u"8001*1;01", u"*, ; character(s) invalid for NRIC"},
      {u"**#", u"*, *, # character(s) invalid for NRIC"},
      {u"80,11", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckInvalidNRIC(state, c.number), c.message != nullptr) << ToUtf8(c.number);
    ExpectInvalidDataBox(c.message);
  }
}

TEST_F(FieldChecksTest, PhoneNumbersNeedLengthDigitsAndAKnownPrefix) {
  // Each prefix entry is a code, optionally followed by a U+FFFE separator and a description. The
  // prefix message lists only the entries that have a description.
  const std::vector<BStr> prefixes = {u"003\uFFFEHouse", u"012\uFFFEMobile", u"019"};
  struct Case { const char16_t* number; bool invalid; const char16_t* message; } cases[] = {
      {u"0123456789", false, nullptr},
      {u"019123456", false, nullptr},
      {u"00312345678", false, nullptr},
      {u"12345678", true, u"Invalid phone number!"},
      {u"012345678901", true, u"Invalid phone number!"},
      {u"012-3456789", true, u"Phone number must be numerical. Please try again."},
      {u"         ", true, nullptr},  // blanks only: the check empties the value
      {u"0991234567", true,
       u"Invalid phone number prefix!\r\ne.g. : 003 for House and Business Phone, 012 for Mobile Phone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.number));
    EXPECT_EQ(CheckInvalidPhone(state, c.number, prefixes), c.invalid);
    ExpectInvalidDataBox(c.message);
  }
  // With no prefixes given, every number fails on its prefix.
  EXPECT_TRUE(CheckInvalidPhone(state, u"0123456789", {}));
  EXPECT_EQ(OnlyBox().text.substr(0, 28), u"Invalid phone number prefix!");
}

TEST_F(FieldChecksTest, EmailFirstCharactersListedInParameter1063AreRefused) {
  // Parameter 1063 is "@;.;,": the characters "@", "." and ";".
  struct Case { const char16_t* address; const char16_t* message; } cases[] = {
      {u"agent@example.com", nullptr},
      {u"@example.com", u"@ is invalid first character for email"},
      {u";x@example.com", u"; is invalid first character for email"},
      {u",x@example.com", nullptr},
      {u"", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckInvalidEmail(state, c.address), c.message != nullptr) << ToUtf8(c.address);
    ExpectInvalidDataBox(c.message);
  }
}

}  // namespace
}  // namespace pelmar::toolkit::test
