// The entry aids: what each takes of the user's keys, typing through an aid into a read-only
// field, and focus on fields the user cannot reach.
#include <gtest/gtest.h>

#include "frontend/entry_aids.h"
#include "frontend/frontend.h"
#include "platform/dom/user_input.h"

namespace pelmar::frontend {
namespace {

class EntryAidTest : public ::testing::Test {
 protected:
  EntryAidTest() {
    // The fixture's constructor runs again for each test, so every test starts with a fresh
    // FrontEnd showing this page. The fields cover one reachable plain field, a read-only field
    // whose aid comes only from its style, fields hidden by an ancestor, fields hidden by their
    // own style, a disabled field, a visible field under a hidden parent, and a hidden input.
    fe.AddPage(u"Aids.htm",
               u"<body><input id=txtField>"
               u"<input id=txtPremium READONLY TABINDEX=-1 style=\"TEXT-ALIGN: right; BEHAVIOR: url('Behaviors\\EntryCur.htc')\">"
               u"<div id=divHidden style='visibility:hidden'><span><input id=txtInHidden></span></div>"
               u"<div id=divNone style='display:none'><input id=txtInNone></div>"
               u"<input id=txtHidden style='visibility:hidden'><input id=txtDisabled disabled>"
               u"<div style='visibility:hidden'><input id=txtShownAgain style='visibility:visible'></div>"
               u"<input type=hidden id=txtHiddenInput></body>");
    fe.Show(u"Aids.htm");
  }
  // Looks the id up in the main document of whatever page the fixture is showing.
  dom::ElementPtr E(std::u16string_view id) { return fe.MainDocument()->GetElementById(id); }

  FrontEnd fe;
};

// One row per aid: what typing the same keys gives.
TEST_F(EntryAidTest, EachAidTakesOnlyItsCharacters) {
  struct Case {
    const char16_t* url;
    const char16_t* typed;
    const char16_t* result;
  };
  // Each row lists the keys typed and the value the aid lets through. For example, EntryNumber
  // keeps only the digits of "03-7788 99a", giving "03778899". EntrySpace drops the leading spaces
  // of "  TAN  AH KOW-1 " and keeps one space of each run, giving "TAN AH KOW-1 ". The URLs mix
  // slashes and "./" prefixes on purpose.
  const Case cases[] = {
      {u"Behaviors/EntryCur.htc", u"1,234.50 RM-x", u"1,234.50-"},
      {u"Behaviors\\EntryCurSI.htc", u"-1,234.50 RM+x", u"-1,234.50"},
      {u"Behaviors/EntryNumber.htc", u"03-7788 99a", u"03778899"},
      {u"Behaviors/EntryDate.htc", u"01/02-2020 Jan.,'", u"01/02-2020 Jan"},
      {u"./Behaviors/DateEntry.htc", u"01-Feb-2020;", u"01-Feb-2020"},
      {u"Behaviors/EntrySpace.htc", u"  TAN  AH KOW-1 ", u"TAN AH KOW-1 "},
      {u"Behaviors/EntryAddress.htc", u"No. 5, Jln (2)/3 #1 & Co's @A:b!*%\"", u"No. 5, Jln (2)/3 #1 & Co's @A:b"},
      {u"Behaviors/NRIC.htc", u"800111-01-1123 /A.", u"800111-01-1123A"},
      {u"./Behaviors/DataEntry.htc", u"any text!", u"any text!"},
  };
  // Every row reuses txtField. The row's aid is removed at its end, so the next row types through
  // its own aid alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.url));
    auto field = E(u"txtField");
    // The id returned here is the only handle for removing this attachment again.
    int id = field->AddBehavior(c.url);
    dom::user::Enter(field, c.typed);
    EXPECT_EQ(field->Value(), c.result);
    EXPECT_TRUE(field->RemoveBehavior(id));
    EXPECT_FALSE(field->RemoveBehavior(id)) << "an id is removed once";
  }
  // A paste raises no keys: the aid does not see it, the page's checks do.
  auto pasted = E(u"txtField");
  int number = pasted->AddBehavior(u"Behaviors/EntryNumber.htc");
  // The value is emptied through the page, which raises no keys, so only the pasted text is
  // checked.
  pasted->SetValue(u"");
  dom::user::Paste(pasted, u"12ab");
  EXPECT_EQ(pasted->Value(), u"12ab");
  pasted->RemoveBehavior(number);
  // Two aids on one field (the telephone boxes): a character must pass both.
  auto tel = E(u"txtField");
  tel->AddBehavior(u"Behaviors/EntryNumber.htc");
  tel->AddBehavior(u"Behaviors/EntrySpace.htc");
  dom::user::Enter(tel, u"03 7788-99");
  EXPECT_EQ(tel->Value(), u"03778899");
}

TEST_F(EntryAidTest, TheAidTableNamesEveryAidOnce) {
  std::vector<std::u16string> files;
  for (const auto& aid : EntryAids()) files.emplace_back(aid.file);
  EXPECT_EQ(files, (std::vector<std::u16string>{u"EntryCur.htc", u"EntryCurSI.htc", u"EntryNumber.htc",
                                                u"EntryDate.htc", u"DateEntry.htc", u"EntrySpace.htc",
                                                u"EntryAddress.htc", u"NRIC.htc"}));
  // Lookup accepts a bare name, a backslash path in another case, or a "./" path. Index 7 is NRIC
  // in the order checked above. DataEntry.htc is no entry aid, so it finds nothing.
  EXPECT_EQ(FindEntryAid(u"NRIC"), &EntryAids()[7]);
  EXPECT_EQ(FindEntryAid(u"Behaviors\\ENTRYCURSI.HTC"), &EntryAids()[1]);
  EXPECT_EQ(FindEntryAid(u"./Behaviors/DataEntry.htc"), nullptr);
}

TEST_F(EntryAidTest, AReadOnlyFieldIsTypedThroughItsAidUnlessDisabled) {
  auto premium = E(u"txtPremium");
  ASSERT_TRUE(premium->ReadOnly());
  ASSERT_TRUE(premium->HasBehavior(u"Behaviors/EntryCur.htc")) << "named in its style";
  // The read-only field still takes keys through its aid, which drops the "x" as EntryCur does in
  // the first test.
  dom::user::Enter(premium, u"150.00x");
  EXPECT_EQ(premium->Value(), u"150.00");
  dom::user::Enter(premium, u"75");
  EXPECT_EQ(premium->Value(), u"75") << "entering replaces the selected text";
  // Disabling overrides the aid: the "99" is refused and the value stays "75".
  premium->SetDisabled(true);
  dom::user::Enter(premium, u"99");
  EXPECT_EQ(premium->Value(), u"75");
  // Read-only without an aid: nothing goes in.
  auto plain = E(u"txtField");
  // A fresh fixture means txtField has no aid here, so read-only alone blocks every key.
  plain->SetReadOnly(true);
  dom::user::Enter(plain, u"abc");
  EXPECT_EQ(plain->Value(), u"");
}

TEST_F(EntryAidTest, FocusOnAFieldTheUserCannotReachRaises2110) {
  // One field for each reason focus is refused: a hidden ancestor, a display:none ancestor, its
  // own hidden style, disabled, and type=hidden.
  for (const char16_t* id : {u"txtInHidden", u"txtInNone", u"txtHidden", u"txtDisabled", u"txtHiddenInput"}) {
    SCOPED_TRACE(ToUtf8(id));
    try {
      E(id)->Focus();
      ADD_FAILURE() << "no error";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Number(), 2110);
      EXPECT_EQ(e.Description(),
                u"Can't move focus to the control because it is invisible, not enabled, or of a type that does not "
                u"accept the focus.");
    }
  }
  EXPECT_NO_THROW(E(u"txtShownAgain")->Focus()) << "visibility is inherited: the nearest setting decides";
  EXPECT_NO_THROW(E(u"txtField")->Focus());
  // Making the outer div visible frees txtInHidden, since the span between them sets no visibility
  // of its own.
  E(u"divHidden")->SetStyle(u"visibility", u"visible");
  EXPECT_NO_THROW(E(u"txtInHidden")->Focus());
}

}  // namespace
}  // namespace pelmar::frontend
