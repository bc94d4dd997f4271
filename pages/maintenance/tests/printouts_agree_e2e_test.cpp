// Every printout of a note tells the money of the record written, end to end in the headless front
// end against the insurer-server stand-in over loopback: one table of cover notes of every kind the
// cover-note screen issues (tariff and rated; no NCD and the NCD ISM confirms; the tariff's loading;
// an extended cover; paid in cash and online; read from a proposal typed on the Cover tab, one with
// an excess and an over-the-counter amount left by its save, and one handed over by the proposal
// screen's cookies). Each note is issued (its cover note printed on the pre-printed form), then
// reprinted on the reprint screen: the cover note as the report with its payment acknowledgement,
// the proposal form, the schedule and certificate, and the ISM slip of a confirmed NCD. The
// printouts are read from what the printers were given: the printer text and the data files the
// reports bind to (the payment acknowledgement prints the payment data the note holds, its data
// file is gone after the print). After each note: every premium, NCD amount, total due and
// over-the-counter amount printed is the record's and agrees with the other printouts, and the
// total due is the amount paid.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "pages/covernote/component.h"
#include "pages/maintenance/tests/road_maintenance_fixture.h"
#include "pages/maintenance/cn_maint_class.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"

namespace pelmar::maintenance::testing {
namespace {

namespace road = covernote::road;

// A proposal its save left with the excess in its over-the-counter amount (400 at 108 and 165),
// as the proposal's rated calculation once stored it, and with the loading of a tariff calculation
// (10 %, 166.00 at 88 and 89), paid in cash.
constexpr char16_t kExcessProposal[] = u"P0105";

double Amount(const std::u16string& text) {
  std::string ascii;
  for (char16_t c : text)
    if (c != u',' && c != u' ') ascii += static_cast<char>(c);
  return ascii.empty() ? 0 : std::strtod(ascii.c_str(), nullptr);
}

std::u16string Two(double value) { return vb::FormatNumber(Variant(value), 2); }

class EveryPrintoutOfANote : public RoadMaintenanceFixture {
 protected:
  void SetUp() override {
    RoadMaintenanceFixture::SetUp();
    if (HasFatalFailure()) return;
    // The stand-in's documents and one more proposal: P0004's insured and car under another
    // number, paid in cash, with the excess its save left as over-the-counter amount.
    peers::DocumentReadData documents = peers::FixtureDocumentReadData();
    peers::FixtureDocument excess = documents.proposals.at(u"A0001/P0004");
    excess.fields[108] = u"400";
    excess.fields[165] = u"400.00";
    excess.fields[88] = u"10.00";
    excess.fields[89] = u"166.00";
    excess.fields[138] = u"";
    documents.proposals[u"A0001/" + std::u16string(kExcessProposal)] = excess;
    peers::InstallDocumentReadHandlers(*server, documents);
    IssueAutomaticallyPrinted();
    answers->When(u"Proceed to issue Cover Note", ui::IDOK);
    answers->When(u"Proceed to print payment acknowledgment receipt", ui::IDOK);
    answers->When(u"Proceed to print Cover Note", ui::IDOK);
    answers->When(u"Proceed to print Proposal Form", ui::IDOK);
    answers->When(u"Schedule & CI", ui::IDOK);
    // The gateway takes the amount asked for.
    fe->AnswerDialogWith(u"dlgOnlinePay.htm", [this](const frontend::DialogCall& call) {
      const std::u16string asked = call.argument.ToDisplayText();
      paid = asked.substr(asked.find(u';') + 1);
      return Variant(u"true;PAY-" + ToText(static_cast<long long>(++payments)) + u"\uFFFDVISA\uFFFD" + paid +
                     u"\uFFFD14-Dec-2026\uFFFD4111222233334444");
    });
  }
  // A report's data file: its header's columns and its row's values, by column name.
  static std::map<std::u16string, std::u16string> DataRow(std::u16string_view file) {
    std::map<std::u16string, std::u16string> row;
    const std::u16string text = FromUtf8(Bytes(report::ReportDataFile(file)));
    std::vector<std::u16string> lines = SplitText(text, u"\r\n");
    if (lines.size() < 2) return row;
    std::vector<std::u16string> names = SplitText(lines[0], u"\t"), values = SplitText(lines[1], u"\t");
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) row[names[i]] = values[i];
    return row;
  }
  // The printer texts handed to the spool folder since the last look.
  std::vector<std::string> NewPrinterTexts() {
    shell::WaitForStartedProcesses();
    std::vector<std::string> texts;
    for (const auto& file : FilesIn(u"C:\\Spool")) {
      if (std::find(seen.begin(), seen.end(), file) != seen.end()) continue;
      seen.push_back(file);
      if (file.extension() == ".txt") texts.push_back(Bytes(file));
    }
    return texts;
  }
  void AddCover(const std::u16string& code) {
    if (fe->FocusedTab() != road_->PremiumTab()) ASSERT_TRUE(fe->ChooseTab(road_->PremiumTab()));
    fe->Settle();
    dom::user::Click(fe->TabDocument()->GetElementById(u"lnkExtAdd"));
    fe->Settle();
    dom::ElementPtr type;
    for (int n = 0; n < 40; ++n)
      if (auto row = fe->TabDocument()->GetElementById(u"ExtendedCover" + ToText(n)))
        type = row->All(u"cboExtendedCoverType");
    ASSERT_TRUE(type);
    dom::user::Choose(type, code);
    fe->Settle();
    ASSERT_EQ(type->Value(), BStr(code));
  }

  std::vector<std::filesystem::path> seen;
  std::u16string paid;
  int payments = 0;
};

TEST_F(EveryPrintoutOfANote, EveryPrintoutTellsTheMoneyOfTheRecordWritten) {
  enum class From { Typed, Proposal, HandedOver };
  struct Row {
    const char* name;
    bool tariffTab;
    bool ism;             // the previous insurer's NCD enquired from ISM (level 3, 38.33%) and confirmed
    const char16_t* cover;  // an extended cover added on the premium tab
    From from;
    const char16_t* document;  // the proposal read or handed over
    bool online;               // paid online (the proposal's pay mode "W")
  };
  const Row rows[] = {
      {"rated, no NCD, cash", false, false, nullptr, From::Typed, u"", false},
      {"tariff with its loading, no NCD, an extended cover, cash", true, false, u"PA", From::Typed, u"", false},
      {"rated, NCD from ISM, read from a proposal, paid online", false, true, nullptr, From::Proposal, u"P0004", true},
      {"tariff, NCD from ISM, an extended cover, read from a proposal, paid online", true, true,
       u"PA", From::Proposal, u"P0004", true},
      {"rated, an extended cover, handed over from a proposal, paid online", false, false, u"PA", From::HandedOver,
       u"P0004", true},
      {"rated, read from a proposal with an excess and a loading, cash", false, false, nullptr, From::Proposal,
       kExcessProposal, false},
      {"tariff, read from a proposal with an excess and a loading, cash", true, false, nullptr, From::Proposal,
       kExcessProposal, false},
  };
  std::size_t writes = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The office's settings, read when the screen opens: the premium tab (1127), the ISM enquiry
    // of a new business (1124), the cover note on the pre-printed form (1047).
    issue.dialogs->Parameters()->SetValue(u"1127", row.tariffTab ? u"01/Jan/2099" : u"01/Jan/2020");
    issue.frontEnd->parameters->SetValue(u"1124", row.ism ? u"1" : u"0");
    issue.frontEnd->parameters->SetValue(u"1047", u"0");
    road_ = std::make_unique<road::IssueRoad>(*fe, *answers);
    road::IssueEntry entry;
    if (row.from != From::Typed) {
      // The proposal's insured and vehicle, typed as they are.
      entry.name = u"SITI AMINAH BINTI YUSOF";
      entry.newIc = u"850505-10-6262";
      entry.oldIc = u"A7654321";
      entry.gender = u"FEMALE";
      entry.dateOfBirth = u"05/05/1985";
      entry.vehicleNumber = u"WPC 8831";
      if (row.online) entry.payMode = {};
    }
    if (row.ism) {
      entry.exInsurerChoice = road::kIsmInsurerChoice;
      entry.exVehicleNumber = road::kIsmVehicle;
    }
    if (row.from == From::HandedOver) {
      // As the proposal screen's Print Cover Note hands it over.
      fe->Cookies().Set(u"CNote", u"3");
      fe->Cookies().Set(u"CoverNoteNumber", row.document);
      fe->Cookies().Set(u"Cover Note", u"IssueCN");
      fe->Cookies().Set(u"FromProposal", u"1");
      fe->Show(u"COVMain.htm");
      fe->Settle();
      ASSERT_EQ(road_->Shown(u"txtDocumentNumber"), row.document) << Transcript();
    } else {
      ASSERT_TRUE(road_->OpenScreen());
      entry.documentNumber = row.document;
    }
    ASSERT_EQ(road_->PremiumTab(), row.tariffTab ? u"COVPrem" : u"COVNPrem");
    road::Problems problems = road_->FillAll(entry);
    std::string listed;
    for (const auto& p : problems) listed += p + "\n";
    ASSERT_TRUE(problems.empty()) << listed << Transcript();
    if (row.tariffTab && row.from == From::Typed) {
      // A loading typed on the tariff tab.
      if (fe->FocusedTab() != u"COVPrem") ASSERT_TRUE(fe->ChooseTab(u"COVPrem"));
      fe->Settle();
      dom::user::Enter(fe->TabDocument()->GetElementById(u"txtLoadPercentage"), u"10");
      fe->Settle();
    }
    if (row.cover) ASSERT_NO_FATAL_FAILURE(AddCover(row.cover));
    ASSERT_TRUE(road_->Calculate()) << Transcript();
    const std::u16string shownTotal = road_->Shown(u"lblTotalPremium");
    paid.clear();
    ui->ClearTranscript();
    NewPrinterTexts();
    ASSERT_TRUE(road_->Issue()) << Transcript();

    std::vector<std::u16string> w;
    {
      std::lock_guard lock(issue.write->mutex);
      ASSERT_EQ(issue.write->written.size(), ++writes) << Transcript();
      w = issue.write->written.back().fields;
    }
    const std::u16string number = issue.write->written.back().number;
    const std::string where = std::string(row.name) + " (" + ToUtf8(number) + ")";
    // The record: the tariff premium and loading less the NCD is the premium after the NCD, which
    // with the covers is the gross premium; the NCD asked for was rated.
    const double tariff = Amount(w[48]), loading = Amount(w[51]), ncd = Amount(w[54]), basic = Amount(w[55]);
    const double covers = Amount(w[56]), gross = Amount(w[58]), tax = Amount(w[22]), stamp = Amount(w[23]);
    const double total = Amount(w[24]), otc = Amount(w[162]);
    EXPECT_EQ(Amount(w[53]) > 0, row.ism) << where << ": NCD " << ToUtf8(w[53]) << "%";
    // The loading typed on the tariff tab is rated (a document's own loading is kept).
    if (row.tariffTab && row.from == From::Typed) EXPECT_GT(loading, 0) << where;
    if (!row.tariffTab) EXPECT_EQ(loading, 0) << where << ": loading " << ToUtf8(w[51]);
    EXPECT_NEAR(tariff + loading - ncd, basic, 0.005) << where << ": tariff " << ToUtf8(w[48]) << ", loading "
                                                      << ToUtf8(w[51]) << ", NCD " << ToUtf8(w[54]);
    EXPECT_NEAR(basic + covers, gross, 0.005) << where;
    EXPECT_NEAR(gross + tax + stamp, total, 0.005) << where;
    // The cover chosen is written (the rated record sends no minimum premium: the stand-in rates a
    // cover of a fixed premium at nothing there).
    EXPECT_EQ(w[62], row.cover ? row.cover : u"") << where;
    if (row.cover && row.tariffTab) EXPECT_GT(covers, 0) << where;
    // The stand-in's answers carry no over-the-counter amount: a read's does not outlive Calculate.
    EXPECT_EQ(otc, 0) << where << ": over-the-counter amount written " << ToUtf8(w[162]);
    // The total due is the amount paid: the premium shown and confirmed, and online the gateway's
    // amount, which the payment data (the acknowledgement's) holds.
    EXPECT_NEAR(Amount(shownTotal), total, 0.005) << where;
    if (row.online) {
      EXPECT_EQ(w[108], u"W") << where;
      EXPECT_NEAR(Amount(paid), total, 0.005) << where << ": paid " << ToUtf8(paid);
      const std::vector<std::u16string> payment = SplitText(w[132], u"\uFFFD");
      ASSERT_GE(payment.size(), 3u) << where << ": payment data " << ToUtf8(w[132]);
      EXPECT_NEAR(Amount(payment[2]), total, 0.005) << where << ": the acknowledgement's amount";
    } else {
      EXPECT_NE(w[108], u"W") << where;
    }

    // The cover note on the pre-printed form at the issue: the gross premium, the stamp duty and
    // the service tax.
    const std::vector<std::string> forms = NewPrinterTexts();
    ASSERT_EQ(forms.size(), 1u) << where << Transcript();
    for (double amount : {gross, stamp, tax})
      EXPECT_NE(forms[0].find(ToUtf8(Two(amount))), std::string::npos) << where << ": " << ToUtf8(Two(amount))
                                                                      << " not on the form\n" << forms[0];

    // The reprint screen, the office now printing the report (read afresh by the deliverable).
    issue.frontEnd->parameters->SetValue(u"1047", u"1");
    ThreadState<CNMaintModule>::Reset();
    fe->Show(u"CNReprint.htm");
    ui->ClearTranscript();
    ASSERT_EQ(Go(number), u"") << where << Transcript();
    preview.Answer(report::PreviewAction::Print);
    Press(u"cmdPrintCNote");
    ASSERT_EQ(El(u"lblScriptError")->InnerText(), u"") << where << Transcript();
    auto note = DataRow(u"CoverNote.txt");
    ASSERT_FALSE(note.empty()) << where << Transcript();
    EXPECT_EQ(vb::Replace(note[u"COVERNOTENUM"], u"-", u""), vb::Replace(number, u"-", u"")) << where;
    EXPECT_NEAR(Amount(note[u"PREMIUM"]), gross, 0.005) << where << ": the cover note's premium";
    EXPECT_NEAR(Amount(note[u"NCDAMOUNT"]), ncd, 0.005) << where << ": the cover note's NCD amount";
    EXPECT_NEAR(Amount(note[u"NCDPCT"]), Amount(w[53]), 0.005) << where;
    EXPECT_NEAR(Amount(note[u"LOADAMOUNT"]), loading, 0.005) << where;
    EXPECT_NEAR(Amount(note[u"STAMPDUTY"]), stamp, 0.005) << where;
    EXPECT_NEAR(Amount(note[u"SERVICETAX"]), tax, 0.005) << where;
    EXPECT_EQ(note[u"OTCAMOUNT"], otc > 0 ? Two(otc) : u"-NA-") << where << ": the cover note's OTC";

    Press(u"cmdPrintPForm");
    auto form = DataRow(u"ProposalForm.txt");
    ASSERT_FALSE(form.empty()) << where << Transcript();
    // Every note of the table is comprehensive.
    EXPECT_EQ(w[20], u"CO") << where;
    EXPECT_EQ(form[u"CompCover"], u"X") << where << ": the proposal form's cover";
    EXPECT_EQ(form[u"TPCover"], u"") << where;

    ASSERT_EQ(Go(number), u"") << where;
    Press(u"cmdPrintSchedule");
    auto schedule = DataRow(u"Schedule.txt");
    ASSERT_FALSE(schedule.empty()) << where << Transcript();
    EXPECT_NEAR(Amount(schedule[u"BASICPREMIUM"]), tariff, 0.005) << where;
    EXPECT_NEAR(Amount(schedule[u"LOADAMT"]), loading, 0.005) << where;
    EXPECT_NEAR(Amount(schedule[u"NCDAMT"]), ncd, 0.005) << where << ": the schedule's NCD amount";
    EXPECT_NEAR(Amount(schedule[u"SUBTOT1"]), basic, 0.005) << where << ": the schedule's premium after the NCD";
    EXPECT_NEAR(Amount(schedule[u"SUBTOT2"]), covers, 0.005) << where;
    EXPECT_NEAR(Amount(schedule[u"STAXAMT"]), tax, 0.005) << where;
    EXPECT_NEAR(Amount(schedule[u"STAMPDUTY"]), stamp, 0.005) << where;
    EXPECT_NEAR(Amount(schedule[u"AMTDUE"]), total, 0.005) << where << ": the schedule's total due";
    EXPECT_NEAR(Amount(schedule[u"OTC"]), std::round(total * 20) / 20, 0.005) << where << ": the schedule's OTC";
    EXPECT_NEAR(Amount(schedule[u"OTC"]) + Amount(schedule[u"ADJUSTAMT"]) * (Amount(schedule[u"OTC"]) < total ? 1 : -1),
                total, 0.005)
        << where;

    if (row.ism) {
      ASSERT_EQ(Go(number), u"") << where;
      ui->ClearTranscript();
      Press(u"cmdPrintISMSlip");
      EXPECT_EQ(El(u"lblScriptError")->InnerText(), u"") << where;
      EXPECT_EQ(CurrentCNMaintModule().ISMSlipTextRecord.COVERNOTENO, number) << where;
    }
    ThreadState<CNMaintModule>::Reset();
  }
}

}  // namespace
}  // namespace pelmar::maintenance::testing
