// One cover note issued end to end as a user does it, against the insurer-server stand-in over
// loopback HTTP through the real remote-call component, on a fresh installation: the screen
// opened from the menu, the tabs filled, the premium calculated, the note issued, written,
// printed through the printer batch file, and the screen reset for the next entry; a write the
// server refuses, issued again without a second online payment and without losing a number; a
// note read from a proposal paid online, paid once and acknowledged; a goods vehicle with its
// proposal form; a table of sequences holding every premium written to the stand-in's answer for
// the values written.
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>

#include "pages/covernote/component.h"
#include "pages/covernote/proposal_form_print.h"
#include "pages/covernote/tests/road_fixture.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/covernote/proposal_form_handlers.h"
#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::covernote::testing {
namespace {

constexpr char16_t kPaymentDetails[] =
    u"PAY-0001\uFFFDVISA\uFFFD1550.00\uFFFD14-Dec-2026\uFFFD4111222233334444";

class IssueEndToEnd : public RoadFixture {
 protected:
  // Fills the four tabs and calculates; the premium is shown on the premium tab.
  void FillAndCalculate(const road::IssueEntry& entry) {
    road::Problems problems = road_->FillAll(entry);
    std::string listed;
    for (const auto& p : problems) listed += p + "\n";
    ASSERT_TRUE(problems.empty()) << listed << Transcript();
    ASSERT_TRUE(road_->Calculate());
    ASSERT_EQ(fe->FocusedTab(), road_->PremiumTab());
    // The stand-in's private car: (500 + 20 per thousand of 45,000) x 1.1 on the rated tab, with
    // the tax and stamp duty the premium tab carries.
    total = road_->Shown(u"lblTotalPremium");
    ASSERT_FALSE(total.empty() || total == u"0.00") << Transcript();
  }
  // An amount as the payment dialog gets it: no grouping, no trailing zeros.
  static std::u16string Plain(const std::u16string& amount) {
    std::u16string plain;
    for (char16_t c : amount)
      if (c != u',') plain += c;
    if (plain.find(u'.') != std::u16string::npos) {
      while (plain.back() == u'0') plain.pop_back();
      if (plain.back() == u'.') plain.pop_back();
    }
    return plain;
  }
  // A vehicle number as the pages may hold it, blanks or none.
  static std::u16string Unspaced(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text)
      if (c != u' ') out += c;
    return out;
  }

  CoverNoteEntryState& State() {
    return std::dynamic_pointer_cast<CoverNoteComponent>(fe->CurrentPageClass()->Context())->Entry();
  }
  // Every box shown, in order.
  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& box : ui->Transcript()) texts.push_back(box.text);
    return texts;
  }
  std::string Transcript() const {
    std::string out;
    for (const auto& box : ui->Transcript()) out += "box: " + ToUtf8(box.text) + "\n";
    for (const auto& line : fe->Transcript()) out += "front end: " + ToUtf8(line) + "\n";
    return out;
  }
  std::string Failures() const {
    std::string out;
    for (const auto& failure : road_->Failures()) out += "road: " + failure + "\n";
    return out;
  }
  std::size_t Opened(std::u16string_view dialog) const {
    return std::count_if(fe->Dialogs().begin(), fe->Dialogs().end(),
                         [&](const frontend::DialogCall& call) { return call.url == dialog; });
  }
  std::vector<peers::WrittenCoverNote> Written() {
    std::lock_guard lock(issue.write->mutex);
    return issue.write->written;
  }
  // What priced the last note written: the stand-in's own rating of the last premium request
  // before the last write in the request log (its gross premium), and the sum insured and the
  // extended covers that request rated.
  struct Pricing {
    std::u16string gross, sumInsured, covers;
  };
  Pricing PricingOfLastWrite() {
    const std::vector<peers::RequestRecord> requests = server->Requests();
    const peers::RequestRecord *last = nullptr, *priced = nullptr;
    for (const peers::RequestRecord& request : requests) {
      if (request.appId == u"Cavrel.Premium.ComputeV10" || request.appId == u"Cavrel.Premium.Compute")
        last = &request;
      else if (request.appId == u"UlvoGIUWR.CoverNote.Write")
        priced = last;
    }
    if (!priced) return {};
    const bool tariff = priced->appId == u"Cavrel.Premium.ComputeV10";
    const std::vector<std::u16string> record = SplitText(SplitText(priced->input, u"\uFFFB")[0], u"\uFFFE");
    const peers::HandlerResult rated =
        tariff ? peers::ComputeTariff(issue.rates, priced->input) : peers::ComputeRated(issue.rates, priced->input);
    const std::vector<std::u16string> items = SplitText(rated.returnValue, u"\uFFFE");
    if (items.size() < 19) return {};
    return {items[tariff ? 7 : 18], record[tariff ? 5 : 12], record[tariff ? 25 : 22]};
  }
  peers::StockMark Mark(const std::u16string& number) {
    std::lock_guard lock(issue.coverNotes->mutex);
    return issue.coverNotes->MarkOf(number);
  }
  // The printouts handed to the stand-in printers.
  std::vector<std::filesystem::path> Spooled() {
    shell::WaitForStartedProcesses();
    return FilesIn(u"C:\\Spool");
  }

  std::u16string total;  // the total premium shown after the calculation
};

TEST_F(IssueEndToEnd, ACoverNoteIsIssuedWrittenPrintedAndTheScreenIsReset) {
  road::IssueEntry entry;
  ASSERT_NO_FATAL_FAILURE(FillAndCalculate(entry));
  ui->ClearTranscript();

  ASSERT_TRUE(road_->Issue()) << Failures() << Transcript();
  // Two boxes only: the confirmation names the premium calculated, then the note is saved.
  auto boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 2u) << Transcript();
  EXPECT_EQ(boxes[0], u"Cover Note [A-000501] will be generated.\r\nProceed to issue Cover Note for [; TAN AH KOW; " +
                          total + u"] ?")
      << Transcript();
  EXPECT_EQ(boxes.back(), u"Cover Note [A-000501] has been saved successfully.");

  // Written once under the agent's first number, with what the user typed.
  auto written = Written();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].number, u"A-000501");
  EXPECT_EQ(written[0].agent, road::kAgentCode);
  EXPECT_EQ(written[0].user, road::kUserId);
  EXPECT_EQ(written[0].fields.size(), peers::kCoverNoteWriteFieldCount);
  EXPECT_NE(std::find(written[0].fields.begin(), written[0].fields.end(), u"TAN AH KOW"), written[0].fields.end());
  EXPECT_TRUE(std::any_of(written[0].fields.begin(), written[0].fields.end(),
                          [](const std::u16string& f) { return Unspaced(f) == u"BKR2024"; }));
  EXPECT_EQ(Mark(u"A-000501"), peers::StockMark::Used);

  // Printed on the pre-printed form: the printer text read back from the server, through Print.bat.
  auto spooled = Spooled();
  ASSERT_EQ(spooled.size(), 1u) << Transcript();
  const std::string printed = Bytes(spooled[0]);
  EXPECT_NE(printed.find("TAN AH KOW"), std::string::npos);
  EXPECT_NE(ToUtf8(Unspaced(FromUtf8(printed))).find("BKR2024"), std::string::npos);

  // Reset for the next entry: the Cover tab, empty, offering the agent's next number.
  EXPECT_EQ(fe->FocusedTab(), u"COVCover");
  EXPECT_EQ(road_->Shown(u"txtName"), u"");
  EXPECT_EQ(road_->Shown(u"txtVehicleNumber"), u"");
  EXPECT_EQ(road_->Shown(u"txtCoverNoteNumber"), u"A-000502");
  EXPECT_EQ(Mark(u"A-000502"), peers::StockMark::Unused);
}

TEST_F(IssueEndToEnd, ARefusedWriteIsIssuedAgainWithoutASecondPayment) {
  road::IssueEntry entry;
  ASSERT_NO_FATAL_FAILURE(FillAndCalculate(entry));
  // The entry is paid online: the pay mode a cover note read into the entry brings (the premium
  // pages' own list need not offer it); the user is on the Vehicle tab.
  ASSERT_TRUE(fe->ChooseTab(u"COVVeh"));
  State().Record.Paymode = u"W";
  {
    std::lock_guard lock(issue.write->mutex);
    issue.write->answers.push_back({10, u""});  // the e-cover note could not be written
  }
  fe->AnswerDialog(u"dlgOnlinePay.htm", Variant(u"true;" + std::u16string(kPaymentDetails)));
  ui->ClearTranscript();

  ASSERT_TRUE(road_->Issue()) << Failures() << Transcript();
  ASSERT_EQ(Opened(u"dlgOnlinePay.htm"), 1u) << Transcript();
  EXPECT_EQ(fe->Dialogs().back().argument.ToBStr(), u"Online Payment;" + Plain(State().Record.TotalPremium));
  EXPECT_EQ(BoxTexts().back(), u"Unable to write e-Cover Note record.\r\nPlease retry again later.") << Transcript();
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(Mark(u"A-000501"), peers::StockMark::Unused);
  EXPECT_TRUE(fe->CommandButton(u"cmdPrint")->enabled);

  // The user issues again: the payment taken stands, the same number is written once.
  ui->ClearTranscript();
  ASSERT_TRUE(road_->Issue()) << Failures() << Transcript();
  EXPECT_EQ(Opened(u"dlgOnlinePay.htm"), 1u) << Transcript();
  auto written = Written();
  ASSERT_EQ(written.size(), 1u) << Transcript();
  EXPECT_EQ(written[0].number, u"A-000501");
  EXPECT_EQ(Mark(u"A-000501"), peers::StockMark::Used);
  EXPECT_EQ(Mark(u"A-000502"), peers::StockMark::Unused);
  {
    std::lock_guard lock(issue.write->mutex);
    EXPECT_EQ(issue.write->requests.size(), 2u);
  }
  auto boxes = BoxTexts();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[boxes.size() - 2], u"Cover Note [A-000501] has been saved successfully.");
  EXPECT_EQ(boxes.back().rfind(u"Proceed to print payment acknowledgment receipt for [A-000501; TAN AH KOW] ?", 0), 0u);

  // The cover note on the form and the payment acknowledgement as a report, both at the printer.
  auto spooled = Spooled();
  ASSERT_EQ(spooled.size(), 2u) << Transcript();
  EXPECT_EQ(std::count_if(spooled.begin(), spooled.end(), [](const auto& f) { return f.extension() == ".pdf"; }), 1);
  EXPECT_EQ(road_->Shown(u"txtCoverNoteNumber"), u"A-000502");
}

// A new business read from its proposal, which the customer pays online: the read brings the pay
// mode "W" that the premium tab's list does not offer, so the user chooses none. Calculate and the
// tab's saves keep it; Issue takes the payment once for the premium calculated, writes the note
// with its pay mode, prints it and, after the success, the payment acknowledgement.
TEST_F(IssueEndToEnd, ANoteReadFromAProposalPaidOnlineIsPaidAndAcknowledged) {
  road::IssueEntry entry;
  entry.documentNumber = u"P0004";
  entry.name = u"SITI AMINAH BINTI YUSOF";
  entry.newIc = u"850505-10-6262";
  entry.oldIc = u"A7654321";
  entry.gender = u"FEMALE";
  entry.vehicleNumber = u"WPC 8831";
  entry.payMode = {};
  ASSERT_NO_FATAL_FAILURE(FillAndCalculate(entry));
  EXPECT_EQ(State().Record.DocumentNumber, u"P0004");
  EXPECT_EQ(road_->Shown(u"cboPayMode"), u"");  // the list offers no online payment
  EXPECT_EQ(State().Record.Paymode, u"W") << "the read's pay mode was lost by the premium tab";
  fe->AnswerDialog(u"dlgOnlinePay.htm", Variant(u"true;" + std::u16string(kPaymentDetails)));
  ui->ClearTranscript();

  ASSERT_TRUE(road_->Issue()) << Failures() << Transcript();
  ASSERT_EQ(Opened(u"dlgOnlinePay.htm"), 1u) << Transcript();
  EXPECT_EQ(fe->Dialogs().back().argument.ToBStr(), u"Online Payment;" + Plain(total));
  auto boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 3u) << Transcript();
  EXPECT_EQ(boxes[0], u"Cover Note [A-000501] will be generated.\r\nProceed to issue Cover Note for [P0004; "
                      u"SITI AMINAH BINTI YUSOF; " +
                          total + u"] ?");
  EXPECT_EQ(boxes[1], u"Cover Note [A-000501] has been saved successfully.");
  EXPECT_EQ(boxes[2], u"Proceed to print payment acknowledgment receipt for [A-000501; SITI AMINAH BINTI YUSOF] ?"
                      u"\r\n\r\nWARNING!!! Remember to remove your pre-printed cover note from the printer before "
                      u"continue printing the payment acknowledgement receipt.");

  // Written once, paid online, with the premium paid.
  auto written = Written();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].number, u"A-000501");
  EXPECT_EQ(written[0].fields[108], u"W");
  EXPECT_EQ(written[0].fields[24], Plain(total));  // the total premium
  EXPECT_NE(std::find(written[0].fields.begin(), written[0].fields.end(), u"SITI AMINAH BINTI YUSOF"),
            written[0].fields.end());

  // The note on the form, the acknowledgement as a report, both at the printer; the next entry.
  auto spooled = Spooled();
  ASSERT_EQ(spooled.size(), 2u) << Transcript();
  EXPECT_EQ(std::count_if(spooled.begin(), spooled.end(), [](const auto& f) { return f.extension() == ".pdf"; }), 1);
  EXPECT_EQ(road_->Shown(u"txtCoverNoteNumber"), u"A-000502");
  EXPECT_EQ(road_->Shown(u"txtName"), u"");
}

// A goods vehicle: after its issue the proposal form is printed (the reminder to attach it, the
// form shown and printed, the server told), then the screen is reset for the next entry.
TEST_F(IssueEndToEnd, AGoodsVehicleIsIssuedWithItsProposalForm) {
  road::IssueEntry entry;
  entry.coverType = u"optCommercialCover";
  entry.classCode = u"Goods Vehicle";
  entry.classUse = {u"Own goods"};
  entry.goodsDescription = u"BUILDING MATERIALS";
  ASSERT_NO_FATAL_FAILURE(FillAndCalculate(entry));
  preview.Answer(report::PreviewAction::Print);
  ui->ClearTranscript();

  ASSERT_TRUE(road_->Issue()) << Failures() << Transcript();
  auto boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 4u) << Transcript();
  EXPECT_EQ(boxes[1], u"Cover Note [A-000501] has been saved successfully.");
  EXPECT_EQ(boxes[2], modCoverNote::kAttachProposalReminder);
  EXPECT_EQ(boxes[3], modCoverNote::kProposalPrinted);
  {
    std::lock_guard lock(issue.proposalForms->mutex);
    EXPECT_TRUE(issue.proposalForms->printed.contains(u"A-000501"));
  }
  auto written = Written();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].fields[24], Plain(total));
  // The note on the form, the proposal form as a report.
  auto spooled = Spooled();
  ASSERT_EQ(spooled.size(), 2u) << Transcript();
  EXPECT_EQ(std::count_if(spooled.begin(), spooled.end(), [](const auto& f) { return f.extension() == ".pdf"; }), 1);
  EXPECT_EQ(fe->FocusedTab(), u"COVCover");
  EXPECT_EQ(road_->Shown(u"txtCoverNoteNumber"), u"A-000502");
}

// The premium issued is the premium calculated, on either premium tab; a change after Calculate is
// calculated again by the issue; Issue before any Calculate asks for the premium.
TEST_F(IssueEndToEnd, ThePremiumIssuedIsThePremiumCalculated) {
  struct Row {
    const char* name;
    bool tariffTab;         // the new premiums start after today: the tariff tab is the premium tab
    bool calculate;         // Calculate pressed before Issue
    const char16_t* field;  // typed on the premium tab after Calculate, with `typed`
    const char16_t* typed;
    bool premiumChanges;  // the stand-in rates the change (it keeps no loading)
  };
  const Row rows[] = {
      {"rated tab, issued as calculated", false, true, nullptr, nullptr, false},
      {"tariff tab, issued as calculated", true, true, nullptr, nullptr, false},
      {"rated tab, the sum insured changed after Calculate", false, true, u"txtVehicleSumInsured", u"60000", true},
      {"tariff tab, the sum insured changed after Calculate", true, true, u"txtVehicleSumInsured", u"60000", true},
      {"tariff tab, a loading typed after Calculate", true, true, u"txtLoadPercentage", u"10", false},
      {"rated tab, Issue before Calculate", false, false, nullptr, nullptr, false},
  };
  std::u16string number = u"A-000501";
  std::size_t writes = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    issue.dialogs->Parameters()->SetValue(u"1127", row.tariffTab ? u"01/Jan/2099" : u"01/Jan/2020");
    road_ = std::make_unique<road::IssueRoad>(*fe, *answers);
    ASSERT_TRUE(road_->OpenScreen());
    ASSERT_EQ(road_->PremiumTab(), row.tariffTab ? u"COVPrem" : u"COVNPrem");
    road::IssueEntry entry;
    road::Problems problems = road_->FillAll(entry);
    ASSERT_TRUE(problems.empty()) << problems.front();
    std::u16string shown, gross;
    if (row.calculate) {
      ASSERT_TRUE(road_->Calculate()) << Failures();
      shown = road_->Shown(u"lblTotalPremium");
      gross = road_->Shown(u"lblGrossPremium");
      ASSERT_FALSE(shown.empty() || shown == u"0.00") << Transcript();
    }
    if (row.field) {
      auto field = fe->TabDocument()->GetElementById(row.field);
      ASSERT_TRUE(field && field->Shown() && !field->Disabled());
      dom::user::Enter(field, row.typed);
      road_->ExpectRecalculation();
    }
    ui->ClearTranscript();
    const bool issued = road_->Issue();

    if (!row.calculate) {
      // M14 on the premium tab in use; nothing written.
      EXPECT_FALSE(issued);
      EXPECT_EQ(answers->Seen(road::kReviewPremium), 1) << Transcript();
      EXPECT_EQ(fe->FocusedTab(), u"COVNPrem");
      EXPECT_EQ(Written().size(), writes);
      road_->Reset();
      continue;
    }
    ASSERT_TRUE(issued) << Failures() << Transcript();
    const bool recalculated = answers->Seen(road::kRecalculated) > 0;
    EXPECT_EQ(recalculated, row.field != nullptr) << Transcript();
    // The premium confirmed is the one calculated (by Calculate, or by the issue after a change).
    std::u16string confirmed;
    for (const auto& text : BoxTexts())
      if (auto at = text.find(u"; TAN AH KOW; "); at != std::u16string::npos)
        confirmed = text.substr(at + 14, text.find(u']', at) - at - 14);
    EXPECT_FALSE(confirmed.empty()) << Transcript();
    if (row.premiumChanges) {
      EXPECT_NE(confirmed, shown) << "the change was not calculated";
    } else if (!row.field) {
      EXPECT_EQ(confirmed, shown) << Transcript();
    }
    // Written and printed with that premium.
    auto written = Written();
    ASSERT_EQ(written.size(), ++writes) << Transcript();
    EXPECT_EQ(written.back().number, number);
    std::u16string plain;  // as the record carries an amount: no grouping, no decimals of a whole amount
    for (char16_t c : confirmed)
      if (c != u',') plain += c;
    if (plain.size() > 3 && plain.compare(plain.size() - 3, 3, u".00") == 0) plain.resize(plain.size() - 3);
    EXPECT_EQ(written.back().fields[24], plain);  // the total premium
    auto spooled = Spooled();
    ASSERT_FALSE(spooled.empty());
    // The form prints the gross premium the user saw.
    if (!row.field) {
      EXPECT_NE(Bytes(spooled.back()).find(ToUtf8(gross)), std::string::npos) << ToUtf8(gross);
    }
    for (const auto& file : spooled) std::filesystem::remove(file);
    number = road_->Shown(u"txtCoverNoteNumber");
  }
}

// The premium written belongs to the values written, whatever the user did before Issue: one table
// of sequences on either premium tab. After every step either nothing was written, or the note as
// written carries the stand-in's premium (peers/insurer premium_handlers.h, its own rating of the
// request that priced the note) for a request that rated the sum insured and the extended covers
// written, and its total is that premium plus tax and stamp duty.
TEST_F(IssueEndToEnd, ThePremiumWrittenBelongsToTheValuesWritten) {
  // ExtAdd: a row added to the premium tab's extended-cover grid, the cover chosen; ExtRemove: the
  // row of the cover highlighted and removed, the question answered Yes.
  // NextEntry: the road's entry typed again on the screen as it stands (after an issue, the new
  // entry the screen reset to).
  enum class Act { SumInsured, ReadNothing, ExtAdd, ExtRemove, Calculate, Issue, NextEntry };
  // Declined: the tariff's loading -9999; Stops: a status that applies nothing (rated 1, tariff 3);
  // Unknown: the server's 99; Unlisted: a code neither calculation's table lists (42); Failed: the
  // reply never reaches the screen.
  enum class Answer { Accepted, Declined, Stops, Unknown, Unlisted, Failed };
  struct Step {
    Act act;
    std::u16string value = u"";
    Answer answer = Answer::Accepted;
  };
  struct Row {
    const char* name;
    bool tariffTab;
    std::vector<Step> steps;
    std::optional<bool> written;  // the row ends with a note written (nullopt: either, the invariant holds)
  };
  const Step issueIt{Act::Issue}, calculate{Act::Calculate}, nextEntry{Act::NextEntry};
  // Issue, its own recalculation answered so.
  auto issueAnswered = [](Answer answer) { return Step{Act::Issue, u"", answer}; };
  auto sum = [](const char16_t* value) { return Step{Act::SumInsured, value}; };
  auto calc = [](Answer answer) { return Step{Act::Calculate, u"", answer}; };
  auto add = [](const char16_t* cover) { return Step{Act::ExtAdd, cover}; };
  auto remove = [](const char16_t* cover) { return Step{Act::ExtRemove, cover}; };
  const std::vector<Row> rows = {
      {"rated: calculated, issued", false, {calculate, issueIt}, true},
      {"rated: changed after Calculate, issued", false, {calculate, sum(u"50000"), issueIt}, true},
      {"rated: changed, declined (status 1), issued", false, {calculate, sum(u"52000"), calc(Answer::Stops), issueIt},
       false},
      {"rated: changed, unknown error (99), issued", false,
       {calculate, sum(u"54000"), calc(Answer::Unknown), issueIt}, false},
      {"rated: changed, failed call, issued", false, {calculate, sum(u"56000"), calc(Answer::Failed), issueIt}, false},
      {"rated: calculated, declined without a change, issued", false,
       {sum(u"58000"), calculate, calc(Answer::Stops), issueIt}, false},
      {"rated: declined first, issued", false, {calc(Answer::Stops), issueIt}, false},
      {"rated: changed, declined, calculated, issued", false,
       {calculate, sum(u"60000"), calc(Answer::Stops), calculate, issueIt}, true},
      // After "Record Not Found." the issue stops today on the Cover tab's phone check; either way
      // no premium of other values may be written.
      {"rated: changed, a document read that applies nothing, issued", false,
       {calculate, sum(u"61000"), Step{Act::ReadNothing, u"P9999"}, issueIt}, std::nullopt},
      {"tariff: calculated, issued", true, {calculate, issueIt}, true},
      {"tariff: declined (-9999), issued", true, {calc(Answer::Declined), issueIt}, false},
      {"tariff: calculated, changed, declined (-9999), issued", true,
       {calculate, sum(u"62000"), calc(Answer::Declined), issueIt}, false},
      {"tariff: changed, capacity decline (3), issued", true,
       {calculate, sum(u"63000"), calc(Answer::Stops), issueIt}, false},
      {"tariff: changed, failed call, issued", true, {calculate, sum(u"64000"), calc(Answer::Failed), issueIt}, false},
      {"tariff: changed, failed call, calculated, issued", true,
       {calculate, sum(u"66000"), calc(Answer::Failed), calculate, issueIt}, true},
      // An extended cover added or removed is a premium factor changed.
      {"rated: calculated, cover added, issued", false, {calculate, add(u"PA"), issueIt}, true},
      {"tariff: calculated, cover added, issued", true, {calculate, add(u"PA"), issueIt}, true},
      {"rated: cover added, calculated, removed, issued", false, {add(u"PA"), calculate, remove(u"PA"), issueIt},
       true},
      {"tariff: cover added, calculated, removed, issued", true, {add(u"PA"), calculate, remove(u"PA"), issueIt},
       true},
      {"tariff: two covers, calculated, one removed, issued", true,
       {add(u"AR"), add(u"PA"), calculate, remove(u"PA"), issueIt}, true},
      {"rated: cover added, failed call, issued", false, {calculate, add(u"PA"), calc(Answer::Failed), issueIt},
       false},
      // The issue's own recalculation of a change made after Calculate, answered every way: only a
      // premium calculated for the values issued is written; any other answer stops the issue after
      // its message, nothing written and nothing printed. The rated answer carries no loading, so
      // the tariff's loading decline does not reach it.
      {"rated: changed, the issue's recalculation accepted", false,
       {calculate, sum(u"53000"), issueAnswered(Answer::Accepted)}, true},
      {"rated: changed, the issue's recalculation declined (1)", false,
       {calculate, sum(u"53000"), issueAnswered(Answer::Stops)}, false},
      {"rated: changed, the issue's recalculation answered 99", false,
       {calculate, sum(u"53000"), issueAnswered(Answer::Unknown)}, false},
      {"rated: changed, the issue's recalculation answered an unlisted code", false,
       {calculate, sum(u"53000"), issueAnswered(Answer::Unlisted)}, false},
      {"rated: changed, the issue's recalculation lost", false,
       {calculate, sum(u"53000"), issueAnswered(Answer::Failed)}, false},
      {"rated: changed, the issue's recalculation under a tariff loading decline", false,
       {calculate, sum(u"53000"), issueAnswered(Answer::Declined)}, true},
      {"rated: changed, the issue's recalculation lost, calculated, issued", false,
       {calculate, sum(u"53000"), issueAnswered(Answer::Failed), calculate, issueIt}, true},
      {"tariff: changed, the issue's recalculation accepted", true,
       {calculate, sum(u"53000"), issueAnswered(Answer::Accepted)}, true},
      {"tariff: changed, the issue's recalculation declined (3)", true,
       {calculate, sum(u"53000"), issueAnswered(Answer::Stops)}, false},
      {"tariff: changed, the issue's recalculation answered 99", true,
       {calculate, sum(u"53000"), issueAnswered(Answer::Unknown)}, false},
      {"tariff: changed, the issue's recalculation answered an unlisted code", true,
       {calculate, sum(u"53000"), issueAnswered(Answer::Unlisted)}, false},
      {"tariff: changed, the issue's recalculation lost", true,
       {calculate, sum(u"53000"), issueAnswered(Answer::Failed)}, false},
      {"tariff: changed, the issue's recalculation declined by its loading", true,
       {calculate, sum(u"53000"), issueAnswered(Answer::Declined)}, false},
      // The entry the screen starts after an issue is a new note: its calculation is applied.
      {"tariff: issued, the next note typed, calculated, issued", true,
       {calculate, issueIt, nextEntry, calculate, issueIt}, std::nullopt},
      {"rated: issued, the next note typed, calculated, issued", false,
       {calculate, issueIt, nextEntry, calculate, issueIt}, std::nullopt},
  };

  auto amount = [](const std::u16string& text) { return text.empty() ? 0.0 : vb::CDbl(Variant(BStr(text))); };
  std::size_t seen = 0;
  std::u16string covers;  // the extended covers chosen, as the note writes them
  auto check = [&](const std::string& where, bool tariffTab) {
    std::vector<peers::WrittenCoverNote> written = Written();
    for (; seen < written.size(); ++seen) {
      const std::vector<std::u16string>& w = written[seen].fields;
      ASSERT_EQ(w[62], covers) << where << ": the extended covers written are not the ones chosen";
      // The premium written is the stand-in's rating of the sum insured and the covers written.
      const Pricing pricing = PricingOfLastWrite();
      EXPECT_EQ(amount(pricing.sumInsured), amount(w[32])) << where;
      EXPECT_EQ(pricing.covers, w[62]) << where;
      const double gross = amount(pricing.gross);
      EXPECT_NEAR(amount(w[58]), gross, 0.005) << where << ": sum insured " << ToUtf8(w[32]) << ", loading "
                                               << ToUtf8(w[51]);
      EXPECT_NEAR(amount(w[24]), gross + gross * amount(w[21]) / 100 + amount(w[23]), 0.011) << where;
      // The printouts sum the tariff premium and loading less the NCD: the premium after the NCD.
      if (amount(w[51]) >= 0)
        EXPECT_NEAR(amount(w[48]) + amount(w[51]) - amount(w[54]), amount(w[55]), 0.005) << where << ": NCD amount";
    }
  };
  auto ask = [&](Answer answer, bool tariffTab) {
    std::lock_guard lock(issue.premium->mutex);
    issue.premium->ratedStatus.reset();
    issue.premium->tariffStatus.reset();
    std::optional<int>& status = tariffTab ? issue.premium->tariffStatus : issue.premium->ratedStatus;
    if (answer == Answer::Stops) status = tariffTab ? 3 : 1;
    if (answer == Answer::Unknown) status = 99;
    if (answer == Answer::Unlisted) status = 42;
    issue.premium->declined = answer == Answer::Declined;
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t before = Written().size();
    ask(Answer::Accepted, row.tariffTab);
    issue.dialogs->Parameters()->SetValue(u"1127", row.tariffTab ? u"01/Jan/2099" : u"01/Jan/2020");
    road_ = std::make_unique<road::IssueRoad>(*fe, *answers);
    ASSERT_TRUE(road_->OpenScreen());
    ASSERT_EQ(road_->PremiumTab(), row.tariffTab ? u"COVPrem" : u"COVNPrem");
    road::IssueEntry entry;
    road::Problems problems = road_->FillAll(entry);
    ASSERT_TRUE(problems.empty()) << problems.front();
    covers.clear();
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
      const Step& step = row.steps[i];
      const std::string where = std::string(row.name) + ", step " + std::to_string(i + 1);
      switch (step.act) {
        case Act::SumInsured: {
          if (fe->FocusedTab() != road_->PremiumTab()) ASSERT_TRUE(fe->ChooseTab(road_->PremiumTab()));
          fe->Settle();
          auto field = fe->TabDocument()->GetElementById(u"txtVehicleSumInsured");
          ASSERT_TRUE(field && field->Shown() && !field->Disabled() && !field->ReadOnly()) << where;
          dom::user::Enter(field, step.value);
          break;
        }
        case Act::ReadNothing: {
          // A document number no document bears, typed and left on the Cover tab.
          if (fe->FocusedTab() != u"COVCover") ASSERT_TRUE(fe->ChooseTab(u"COVCover"));
          fe->Settle();
          dom::user::Enter(fe->TabDocument()->GetElementById(u"txtDocumentNumber"), step.value);
          fe->Settle();
          break;
        }
        case Act::ExtAdd:
        case Act::ExtRemove: {
          if (fe->FocusedTab() != road_->PremiumTab()) ASSERT_TRUE(fe->ChooseTab(road_->PremiumTab()));
          fe->Settle();
          auto rows = [&] {
            std::vector<dom::ElementPtr> found;
            for (int n = 0; n < 40; ++n)
              if (auto r = fe->TabDocument()->GetElementById(u"ExtendedCover" + ToText(n))) found.push_back(r);
            return found;
          };
          if (step.act == Act::ExtAdd) {
            dom::user::Click(fe->TabDocument()->GetElementById(u"lnkExtAdd"));
            fe->Settle();
            ASSERT_FALSE(rows().empty()) << where;
            auto type = rows().back()->All(u"cboExtendedCoverType");
            dom::user::Choose(type, step.value);
            fe->Settle();
            ASSERT_EQ(type->Value(), BStr(step.value)) << where << ": no such cover";
            // A cover insured for a sum (personal accident among them) is issued only with one.
            if (auto si = rows().back()->All(u"txtSumInsured"); si && si->Shown() && !si->Disabled() && !si->ReadOnly()) {
              dom::user::Enter(si, u"10000");
              fe->Settle();
            }
            covers += (covers.empty() ? u"" : u"\uFFFD") + step.value;
          } else {
            dom::ElementPtr type;
            for (const auto& r : rows())
              if (auto t = r->All(u"cboExtendedCoverType"); t && t->Value() == step.value) type = t;
            ASSERT_TRUE(type) << where;
            dom::user::Click(type);
            fe->Settle();
            answers->When(u"remove the highlighted row", ui::IDYES);
            dom::user::Click(fe->TabDocument()->GetElementById(u"lnkExtDelete"));
            fe->Settle();
            covers.clear();
            for (const auto& r : rows())
              if (auto t = r->All(u"cboExtendedCoverType"); t && !t->Value().empty())
                covers += (covers.empty() ? u"" : u"\uFFFD") + std::u16string(t->Value());
          }
          break;
        }
        case Act::Calculate:
          ask(step.answer, row.tariffTab);
          if (step.answer == Answer::Failed)
            server->BreakNextReplyOf(row.tariffTab ? u"Cavrel.Premium.ComputeV10" : u"Cavrel.Premium.Compute");
          road_->Calculate();
          fe->Settle();
          ask(Answer::Accepted, row.tariffTab);
          break;
        case Act::Issue: {
          const std::size_t writes = Written().size(), printouts = Spooled().size();
          ask(step.answer, row.tariffTab);
          if (step.answer == Answer::Failed)
            server->BreakNextReplyOf(row.tariffTab ? u"Cavrel.Premium.ComputeV10" : u"Cavrel.Premium.Compute");
          ui->ClearTranscript();
          road_->ExpectRecalculation();
          road_->Issue();
          fe->Settle();
          ask(Answer::Accepted, row.tariffTab);
          // What the user is told of a refused recalculation: its own message, or the screen's.
          const bool refused = step.answer != Answer::Accepted && (row.tariffTab || step.answer != Answer::Declined);
          const auto boxes = BoxTexts();
          if (refused) {
            EXPECT_EQ(Written().size(), writes) << where << ": written after a recalculation that priced nothing";
            EXPECT_EQ(Spooled().size(), printouts) << where << ": printed after a recalculation that priced nothing";
            ASSERT_FALSE(boxes.empty()) << where;
            if (!row.tariffTab && (step.answer == Answer::Unlisted || step.answer == Answer::Failed)) {
              EXPECT_EQ(boxes.back(), u"An unknown error has occurred. Please consult your system administrator immediately.")
                  << where;
            }
            if (row.tariffTab && step.answer == Answer::Declined) {
              EXPECT_EQ(boxes.back(), u"Generation of cover note is declined!") << where;
            }
          }
          if (Written().size() == writes) {
            EXPECT_EQ(Spooled().size(), printouts) << where << ": printed, not written";
          }
          break;
        }
        case Act::NextEntry: {
          road::Problems typed = road_->FillAll(entry);
          ASSERT_TRUE(typed.empty()) << where << ": " << typed.front();
          covers.clear();
          break;
        }
      }
      check(where, row.tariffTab);
    }
    if (row.written) EXPECT_EQ(Written().size(), before + (*row.written ? 1 : 0)) << Transcript();
    road_->Reset();
    fe->Settle();
  }
}

// The backstop behind the recalculation flags: a sum insured that reaches the entry by a road no
// flag covers (written into the box without a key or a change event, so nothing marks the factors)
// is still rated before the note is issued, on either premium tab: the recalculation is announced
// and the note written carries the stand-in's premium for the sum insured written.
TEST_F(IssueEndToEnd, AFactorNoFlagMarkedIsRatedBeforeTheIssue) {
  auto amount = [](const std::u16string& text) { return text.empty() ? 0.0 : vb::CDbl(Variant(BStr(text))); };
  for (const bool tariffTab : {false, true}) {
    SCOPED_TRACE(tariffTab ? "tariff tab" : "rated tab");
    const std::size_t before = Written().size();
    issue.dialogs->Parameters()->SetValue(u"1127", tariffTab ? u"01/Jan/2099" : u"01/Jan/2020");
    road_ = std::make_unique<road::IssueRoad>(*fe, *answers);
    ASSERT_TRUE(road_->OpenScreen());
    ASSERT_EQ(road_->PremiumTab(), tariffTab ? u"COVPrem" : u"COVNPrem");
    road::IssueEntry entry;
    ASSERT_NO_FATAL_FAILURE(FillAndCalculate(entry));
    fe->TabDocument()->GetElementById(u"txtVehicleSumInsured")->SetValue(u"52000");
    const CoverNoteEntryState& s = State();
    if (tariffTab)
      ASSERT_FALSE(s.PremiumFactorsChanged || s.ExtCoverFactorsChanged);
    else
      ASSERT_FALSE(s.RatedPremiumRecalcNeeded || s.RatedExtCoverChanged);
    const int recalculations = answers->Seen(road::kRecalculated);
    road_->ExpectRecalculation();
    ASSERT_TRUE(road_->Issue()) << Failures() << Transcript();
    EXPECT_EQ(answers->Seen(road::kRecalculated), recalculations + 1) << Transcript();
    const std::vector<peers::WrittenCoverNote> written = Written();
    ASSERT_EQ(written.size(), before + 1);
    const std::vector<std::u16string>& w = written.back().fields;
    EXPECT_EQ(amount(w[32]), 52000);
    const Pricing pricing = PricingOfLastWrite();
    EXPECT_EQ(amount(pricing.sumInsured), 52000);
    const double gross = amount(pricing.gross);
    EXPECT_NEAR(amount(w[58]), gross, 0.005);
    EXPECT_NEAR(amount(w[24]), gross + gross * amount(w[21]) / 100 + amount(w[23]), 0.011);
    road_->Reset();
    fe->Settle();
  }
  issue.dialogs->Parameters()->SetValue(u"1127", u"01/Jan/2020");
}

// The years of driving follow the licence date the user types: a licence changed after Calculate,
// typed (its blur marks the factors) or written into its box without an event (no flag: the
// backstop compares the years), is rated again by the issue, on either premium tab, and the
// recalculation sends the stand-in the years of the licence issued (the clock's 2026 less 2015).
TEST_F(IssueEndToEnd, ALicenceChangedAfterCalculateIsRatedAgainByTheIssue) {
  struct Row {
    const char* name;
    bool tariffTab;
    bool typed;
  };
  const Row rows[] = {{"rated tab, typed", false, true},
                      {"rated tab, written without an event", false, false},
                      {"tariff tab, typed", true, true},
                      {"tariff tab, written without an event", true, false}};
  // The years of driving of every premium request of the operation the stand-in received.
  auto yearsSent = [&](bool tariffTab) {
    std::vector<std::u16string> years;
    for (const peers::RequestRecord& request : server->Requests()) {
      if (request.appId != (tariffTab ? u"Cavrel.Premium.ComputeV10" : u"Cavrel.Premium.Compute")) continue;
      std::vector<std::u16string> record = SplitText(SplitText(request.input, u"\uFFFB")[0], u"\uFFFE");
      const std::size_t field = tariffTab ? 12 : 39;
      years.push_back(field < record.size() ? record[field] : u"(none)");
    }
    return years;
  };
  auto licenceBox = [&] {
    if (fe->FocusedTab() != u"COVCover") EXPECT_TRUE(fe->ChooseTab(u"COVCover"));
    fe->Settle();
    return fe->TabDocument()->GetElementById(u"txtLicenseDate");
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t before = Written().size();
    issue.dialogs->Parameters()->SetValue(u"1127", row.tariffTab ? u"01/Jan/2099" : u"01/Jan/2020");
    road_ = std::make_unique<road::IssueRoad>(*fe, *answers);
    ASSERT_TRUE(road_->OpenScreen());
    ASSERT_EQ(road_->PremiumTab(), row.tariffTab ? u"COVPrem" : u"COVNPrem");
    road::IssueEntry entry;
    road::Problems problems = road_->FillAll(entry);
    ASSERT_TRUE(problems.empty()) << problems.front();
    dom::user::Enter(licenceBox(), u"01/01/2010");
    fe->Settle();
    ASSERT_TRUE(fe->ChooseTab(road_->PremiumTab()));
    fe->Settle();
    server->ClearRequests();
    ASSERT_TRUE(road_->Calculate()) << Failures() << Transcript();
    ASSERT_EQ(yearsSent(row.tariffTab), std::vector<std::u16string>{u"16"}) << Transcript();

    dom::ElementPtr licence = licenceBox();
    ASSERT_TRUE(licence);
    if (row.typed)
      dom::user::Enter(licence, u"01/01/2015");
    else
      licence->SetValue(u"01/01/2015");
    fe->Settle();
    server->ClearRequests();
    const int recalculations = answers->Seen(road::kRecalculated);
    road_->ExpectRecalculation();
    ASSERT_TRUE(road_->Issue()) << Failures() << Transcript();
    EXPECT_EQ(answers->Seen(road::kRecalculated), recalculations + 1) << Transcript();
    EXPECT_EQ(yearsSent(row.tariffTab), std::vector<std::u16string>{u"11"}) << Transcript();
    EXPECT_EQ(Written().size(), before + 1) << Transcript();
    road_->Reset();
    fe->Settle();
  }
  issue.dialogs->Parameters()->SetValue(u"1127", u"01/Jan/2020");
}

// Two notes issued while the spool folder is missing, then two while it is read-only: each note is
// written and stays saved, and the user is told, before the save is confirmed, that its printout
// did not reach the printer. Nothing takes the spool folder's name and nothing is half copied into
// it. On the pre-printed form the printer text stays in the installation folder; as a report the
// user prints from the preview.
class UnreachableSpoolFolder : public IssueEndToEnd {
 protected:
  void IssueFourNotes(const std::u16string& told) {
    const std::filesystem::path spool = files::ToLocalPath(u"C:\\Spool");
    const auto printFiles = [] {
      int n = 0;
      for (const auto& f : FilesIn(u"C:\\Program Files\\Torvane\\Pelmar"))
        n += f.filename().string().rfind("CN", 0) == 0 && f.extension() == ".txt";
      return n;
    };
    const bool onTheForm = Kind() == road::PrintKind::PrePrintedForm;
    int number = 501;
    for (const bool readOnly : {false, true}) {
      std::filesystem::remove_all(spool);
      if (readOnly) {
        std::filesystem::create_directories(spool);
        ::chmod(spool.c_str(), 0555);
        if (!pelmar::test::ChildrenObeyFilePermissions()) GTEST_SKIP() << "the copy would not obey permissions";
      }
      for (int note = 0; note < 2; ++note, ++number) {
        const std::u16string n = u"A-000" + FromUtf8(std::to_string(number));
        const int before = printFiles();
        road::IssueEntry entry;
        ASSERT_NO_FATAL_FAILURE(FillAndCalculate(entry));
        ui->ClearTranscript();
        if (!onTheForm) preview.Answer(report::PreviewAction::Print);
        ASSERT_TRUE(road_->Issue()) << Failures() << Transcript();
        const auto boxes = BoxTexts();
        ASSERT_GE(boxes.size(), 3u) << Transcript();
        EXPECT_EQ(boxes[boxes.size() - 2], told) << Transcript();
        EXPECT_EQ(boxes.back(), u"Cover Note [" + n + u"] has been saved successfully.") << Transcript();
        EXPECT_EQ(Mark(n), peers::StockMark::Used);
        EXPECT_EQ(printFiles(), before + (onTheForm ? 1 : 0)) << Transcript();
      }
      EXPECT_EQ(std::filesystem::is_directory(spool), readOnly);
      EXPECT_FALSE(std::filesystem::is_regular_file(spool));
      EXPECT_TRUE(Spooled().empty());
      ::chmod(spool.c_str(), 0755);
    }
    EXPECT_EQ(Written().size(), 4u);
    if (!onTheForm) EXPECT_EQ(preview.Records().size(), 4u);
  }
};

TEST_F(UnreachableSpoolFolder, OnThePrePrintedFormTheUserIsToldAndTheNotesStaySaved) {
  IssueFourNotes(u"482\r\nThe printout did not reach the printer.");
}

class UnreachableSpoolFolderForReports : public UnreachableSpoolFolder {
 protected:
  road::PrintKind Kind() const override { return road::PrintKind::Report; }
};

TEST_F(UnreachableSpoolFolderForReports, PrintedFromThePreviewTheUserIsToldAndTheNotesStaySaved) {
  IssueFourNotes(u"482\r\nThe printout did not reach the printer.");
}

// A printer or share that never answers: both print commands sleep past the print limit (shortened
// here). The screen goes on, the user is told the printout could not be confirmed before the save
// is confirmed, the note stays saved and its print file stays on disk; the command, let run on,
// ends later and is reaped.
class APrinterThatNeverAnswers : public IssueEndToEnd {
 protected:
  void IssueOneNote(const std::u16string& told) {
    report::ScopedPrintWaitLimit shortened(std::chrono::milliseconds(300));
    const std::filesystem::path ended = pelmar::test::TestMachineRoot() / "print-command-ended";
    const std::u16string sleeping = u"sh -c \"sleep 4; touch '" + FromUtf8(ended.string()) + u"'\" \"%1\"";
    Reg().SetString(registry::Root::ClassesRoot, u"batfile\\shell\\open\\command", u"",
                    sleeping);
    Reg().SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\Report", u"Print Command",
                    sleeping);
    const bool onTheForm = Kind() == road::PrintKind::PrePrintedForm;
    const auto printFiles = [&] {
      int n = 0;
      for (const auto& f : FilesIn(onTheForm ? u"C:\\Program Files\\Torvane\\Pelmar"
                                             : u"C:\\Program Files\\Torvane\\Pelmar\\Temp"))
        n += f.extension() == (onTheForm ? ".txt" : ".pdf") &&
             f.filename().string().rfind(onTheForm ? "CN" : "RPT", 0) == 0;
      return n;
    };
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Temp"));
    const int before = printFiles();
    road::IssueEntry entry;
    ASSERT_NO_FATAL_FAILURE(FillAndCalculate(entry));
    ui->ClearTranscript();
    if (!onTheForm) preview.Answer(report::PreviewAction::Print);
    ASSERT_TRUE(road_->Issue()) << Failures() << Transcript();
    // The screen went on while the command still ran.
    EXPECT_FALSE(std::filesystem::exists(ended));
    const auto boxes = BoxTexts();
    ASSERT_GE(boxes.size(), 3u) << Transcript();
    EXPECT_EQ(boxes[boxes.size() - 2], told) << Transcript();
    EXPECT_EQ(boxes.back(), u"Cover Note [A-000501] has been saved successfully.") << Transcript();
    EXPECT_EQ(Mark(u"A-000501"), peers::StockMark::Used);
    EXPECT_EQ(Written().size(), 1u);
    EXPECT_EQ(printFiles(), before + 1) << Transcript();
    shell::WaitForStartedProcesses();
    EXPECT_TRUE(std::filesystem::exists(ended));
  }
};

TEST_F(APrinterThatNeverAnswers, OnThePrePrintedFormTheScreenGoesOnAndTheFileStays) {
  IssueOneNote(u"482\r\nThe printout could not be confirmed: the printer did not answer in time.");
}

class APrinterThatNeverAnswersForReports : public APrinterThatNeverAnswers {
 protected:
  road::PrintKind Kind() const override { return road::PrintKind::Report; }
};

TEST_F(APrinterThatNeverAnswersForReports, PrintedFromThePreviewTheScreenGoesOnAndTheFileStays) {
  IssueOneNote(u"482\r\nThe printout could not be confirmed: the printer did not answer in time.");
}

}  // namespace
}  // namespace pelmar::covernote::testing
