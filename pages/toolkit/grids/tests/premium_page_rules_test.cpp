// The rules the premium pages share, on boxes of a page in the headless front end with the real
// Formatting, Validation and message classes: the sum-insured, tariff-premium and loading checks,
// the excess format, the extended-cover links and the pending premium action.
#include <gtest/gtest.h>

#include "pages/toolkit/grids/premium_page_rules.h"
#include "pages/toolkit/grids/tests/grid_fixture.h"

namespace pelmar::toolkit::grids::test {
namespace {

namespace rules = modPremiumPage;

// Fixture for the premium-page rules. It shows an extended-cover grid, then adds the three input
// boxes and the payment-mode label that the rules read and change.
class PremiumPageRulesTest : public GridTest {
 protected:
  // The base set-up runs first, before anything here creates or looks up elements on the page.
  void SetUp() override {
    GridTest::SetUp();
    // The first callback fills the grid through AddEmptyExtendedCover. The second builds its
    // header and a body of one row. The grid pointer is kept for RemoveHighlightedExtendedCover in
    // TheExtendedCoverLinks.
    grid = &ShowGrid<ExtCover>(
        GridKind::ExtCover, [](ExtCover& g) { rules::AddEmptyExtendedCover(g); },
        [](ExtCover& g, const dom::ElementPtr& eec, const GridElements& e) {
          g.BuildHeader(eec, e.headerContainer);
          g.BuildUI(eec, e.bodyContainer, {u"WS\uFFFEWindscreen\uFFFE0\uFFFE50\uFFFE0\uFFFEW"});
        });
    // Box creates each of these ids once, so every later Box call returns the same element.
    for (const char16_t* id : {u"txtVehSum", u"txtTrailerSum", u"txtBox"}) Box(id);
    // The label starts with class clsLabel. The payment-info pending action is expected to turn it
    // into clsMandatoryLabel.
    dom::ElementPtr label = Doc()->CreateElement(u"label");
    label->SetId(u"lblPayMode");
    label->SetClassName(u"clsLabel");
    Doc()->Body()->AppendChild(label);
  }
  // Returns the existing element when the id is already on the page, and otherwise appends a new
  // input to the body. A box therefore keeps its value between calls unless a test resets it.
  dom::ElementPtr Box(const char16_t* id) {
    if (dom::ElementPtr box = ById(id)) return box;
    dom::ElementPtr box = Doc()->CreateElement(u"input");
    box->SetId(id);
    Doc()->Body()->AppendChild(box);
    return box;
  }
  // Points at the grid ShowGrid returned. It is set in SetUp and not owned here.
  ExtCover* grid = nullptr;
};

// Table of cases: each one types a value into txtBox, runs one rule on it, then checks the text
// left in the box and how many message boxes appeared. It also checks the message text, but only
// when the case names it. Note the loading edge: 999.99 passes and is shown as "1000", while a
// typed 1000 is refused and shown as "1000.00".
TEST_F(PremiumPageRulesTest, TheBoxChecks) {
  struct Case {
    const char16_t* rule;
    std::int32_t kind;  // 0 comprehensive, 1 third party
    const char16_t* typed;
    const char16_t* shown;
    // The number of message boxes the rule is expected to show.
    std::size_t boxes;
    const char16_t* message;  // the message when it is this family's own
  };
  const Case cases[] = {
      {u"sum", 1, u"0", u"0", 0, nullptr},
      {u"sum", 1, u"1500", u"0", 1, u"Sum Insured MUST be 0 for Third Party cover."},
      {u"sum", 0, u"-1", u"0", 1, u"Sum Insured MUST be greater than 0."},
      {u"sum", 0, u"35000.4", u"35,000", 0, nullptr},
      // A box that holds no number stays as typed and is not checked.
      {u"sum", 0, u"", u"", 0, nullptr},
      {u"tariff", 0, u"1234.5", u"1234.50", 0, nullptr},
      {u"tariff", 0, u"12x", u"0.00", 1, nullptr},
      {u"loading", 0, u"25", u"25", 0, nullptr},
      {u"loading", 0, u"999.99", u"1000", 0, nullptr},
      {u"loading", 0, u"1000", u"1000.00", 1, u"Percentage MUST be less than 1000."},
      {u"loading", 0, u"x", u"0", 1, nullptr},
      {u"excess", 0, u"2500.6", u"2,501", 0, nullptr},
      {u"excess", 0, u"none", u"none", 0, nullptr},
  };
  // The transcript is cleared so Boxes() counts only this case's messages. The same txtBox is
  // reused, so every case sets its value first.
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.rule) + " " + ToUtf8(c.typed));
    ui->ClearTranscript();
    dom::ElementPtr box = Box(u"txtBox");
    box->SetValue(c.typed);
    // Only the tariff check returns a result; for the other rules accepted stays true and is not
    // checked.
    BStr rule = c.rule;
    bool accepted = true;
    if (rule == u"sum") rules::CheckSumInsuredBox(state, box, c.kind, u"PC1", false);
    if (rule == u"tariff") accepted = rules::CheckTariffPremiumBox(state, box);
    if (rule == u"loading") rules::CheckLoadingBox(state, box);
    if (rule == u"excess") rules::FormatExcessBox(box);
    EXPECT_EQ(box->Value(), BStr(c.shown));
    // ASSERT rather than EXPECT, so Boxes()[0] below is never read when the count is wrong.
    ASSERT_EQ(Boxes().size(), c.boxes);
    // Cases with a null message still count their box, but its text is not compared.
    if (c.message) {
      EXPECT_EQ(Boxes()[0].text, BStr(c.message));
      EXPECT_EQ(Boxes()[0].caption, u"Invalid Data");
    }
    // A tariff value is accepted exactly when no box appeared; for example "12x" becomes "0.00"
    // and gives false.
    if (rule == u"tariff") {
      EXPECT_EQ(accepted, c.boxes == 0);
    }
  }
  // A read-only loading box is not checked.
  ui->ClearTranscript();
  // After the loop the box still holds the last case's value. "x", which the loop turned into "0"
  // with a message, is set again to show that read-only skips both.
  Box(u"txtBox")->SetValue(u"x");
  Box(u"txtBox")->SetReadOnly(true);
  rules::CheckLoadingBox(state, Box(u"txtBox"));
  EXPECT_EQ(Box(u"txtBox")->Value(), u"x");
  EXPECT_TRUE(Boxes().empty());
}

// Each case builds a pending action with PendingAction(page, focus, message) and hands it to
// CarryOutPendingAction for the page "Premium".
TEST_F(PremiumPageRulesTest, ThePendingActionIsCarriedOutByItsPageOnly) {
  struct Case {
    BStr pending;
    const char16_t* zeroed;
    std::vector<BStr> boxes;
    bool labelMandatory;
  };
  // Vehicle zeroes txtVehSum and shows its message. Trailer zeroes txtTrailerSum and shows
  // nothing, because its message is empty. Payment info marks the label mandatory. An action for
  // "RMTPremium", and an empty one, change nothing.
  const Case cases[] = {
      {rules::PendingAction(u"Premium", rules::kFocusVehicleSumInsured, u"Enter the sum insured"), u"txtVehSum",
       {u"Enter the sum insured"}, false},
      {rules::PendingAction(u"Premium", rules::kFocusTrailerSumInsured, u""), u"txtTrailerSum", {}, false},
      {rules::PendingAction(u"Premium", rules::kFocusPaymentInfo, u""), nullptr, {}, true},
      {rules::PendingAction(u"RMTPremium", rules::kFocusVehicleSumInsured, u"Other page"), nullptr, {}, false},
      {BStr(), nullptr, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.pending));
    ui->ClearTranscript();
    // Both boxes and the label are reset each round, because earlier cases zero a box or change
    // the label's class.
    for (const char16_t* id : {u"txtVehSum", u"txtTrailerSum"}) Box(id)->SetValue(u"5,000");
    ById(u"lblPayMode")->SetClassName(u"clsLabel");
    BStr pending = c.pending;
    rules::CarryOutPendingAction(pending, u"Premium", Box(u"txtVehSum"), Box(u"txtTrailerSum"), ById(u"lblPayMode"));
    // The pending text is cleared in every case, including an action that belongs to another page.
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(BoxTexts(), c.boxes);
    for (const char16_t* id : {u"txtVehSum", u"txtTrailerSum"})
      EXPECT_EQ(Box(id)->Value(), c.zeroed && BStr(c.zeroed) == id ? u"0" : u"5,000") << ToUtf8(id);
    EXPECT_EQ(ById(u"lblPayMode")->ClassName() == u"clsMandatoryLabel", c.labelMandatory);
  }
}

// Adds a row through the add link, checks the hand cursor, then removes the highlighted row with
// both answers to the confirmation.
TEST_F(PremiumPageRulesTest, TheExtendedCoverLinks) {
  // Settle lets the click's handlers run before the new row ExtendedCover0 is looked up.
  ById(u"lnkExtAdd")->Click();
  fe.Settle();
  ASSERT_TRUE(ById(u"ExtendedCover0"));
  rules::ShowHandCursor(ById(u"lnkExtAdd"));
  EXPECT_EQ(ById(u"lnkExtAdd")->GetStyle().Get(u"cursor"), u"hand");
  // No keeps the row; either answer hides the delete link.
  for (int answer : {ui::IDNO, ui::IDYES}) {
    // The link is made visible each round, so the hidden check proves that this call hid it.
    ById(u"lnkExtDelete")->SetStyle(u"visibility", u"visible");
    ui->Answer(answer);
    rules::RemoveHighlightedExtendedCover(*grid, ById(u"lnkExtDelete"));
    EXPECT_EQ(Visibility(u"lnkExtDelete"), u"hidden");
  }
  // Each of the two removals asked the same confirmation exactly once.
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"This action will remove the highlighted row.\r\nDo you wish to proceed?",
                                          u"This action will remove the highlighted row.\r\nDo you wish to proceed?"}));
}

}  // namespace
}  // namespace pelmar::toolkit::grids::test
