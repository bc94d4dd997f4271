// Every printout of a note tells the money of the record written, end to end in the headless front
// end against the insurer-server stand-in over loopback: one table of cover notes of every kind
// (tariff and rated; comprehensive and third party; no NCD and the NCD ISM confirms; the tariff's
// loading; an extended cover; paid in cash and online; read from a proposal typed on the Cover tab,
// one with an excess and an over-the-counter amount left by its save, and one handed over by the
// proposal screen's cookies; referred, then amended on the amendment screen; issued directly from a
// proposal saved on the proposal screen). Each note is issued (its cover note printed on the
// pre-printed form; the amended note's reprinted on it after the amendment), then reprinted on the
// reprint screen: the cover note as the report with its payment acknowledgement, the proposal form,
// the schedule and certificate, and the ISM slip of a confirmed NCD. The printouts are read from
// what the printers were given: the printer text, each amount of the pre-printed form at its own
// row and column, the data files the reports bind to, and the acknowledgement as printed (the print
// record of the report runtime; its data file is gone after the print). After each note: every
// premium, NCD amount, total due and over-the-counter amount printed is the record's and agrees with
// the other printouts, the cover ticked is the cover written, and the total due is the amount paid.
// Last, the notes are submitted and the submission list previewed: each note's row tells its gross
// premium, stamp duty, service tax and total, each at its place under the note's number.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "pages/amendment/pages/page_classes.h"
#include "pages/cncontrol/report/cn_sub_dlg.h"
#include "pages/covernote/component.h"
#include "pages/proposal/pages/main_page.h"
#include "pages/proposal/pages/page_classes.h"
#include "pages/proposal/tests/proposal_road.h"
#include "pages/maintenance/tests/road_maintenance_fixture.h"
#include "pages/maintenance/cn_maint_class.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "peers/insurer/amendment/amendment_handlers.h"
#include "peers/insurer/cncontrol/submission_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/report/print_record.h"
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

// The pre-printed form as the printer lays it out: a row ends at each line feed (CR LF) and at each
// fine paper feed (ESC "J", its count, CR).
std::vector<std::string> FormRows(const std::string& text) {
  std::vector<std::string> rows(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\r\n") == 0) {
      rows.emplace_back();
      ++i;
    } else if (text[i] == '\x1b' && i + 3 < text.size() && text[i + 1] == 'J' && text[i + 3] == '\r') {
      rows.emplace_back();
      i += 3;
    } else {
      rows.back() += text[i];
    }
  }
  return rows;
}

// The amount the form prints in the 15 columns from `column` of `row`, its filling stars taken off;
// "(row n missing)" or "(row n too short)" when the form has nothing there.
std::string AmountOnForm(const std::vector<std::string>& rows, std::size_t row, std::size_t column) {
  if (row >= rows.size()) return "(row " + std::to_string(row) + " missing)";
  if (rows[row].size() < column + 15) return "(row " + std::to_string(row) + " too short: " + rows[row] + ")";
  std::string cell = rows[row].substr(column, 15);
  return cell.substr(std::min(cell.find_first_not_of('*'), cell.size()));
}

// Where the form's money stands: the printer offsets of the workstation (blanks before every printed
// column, rows before the first), the rows counted from the cover-note number's with the form's fine
// feeds as rows (a note without a hire-purchase owner), the columns after the offset. The premium's
// line starts with an extended cover's text (35 wide) when the note has one (and not the featured
// windscreen cover), else the premium stands in column 43 as the stamp duty does.
constexpr std::size_t kOffsetX = 3, kOffsetY = 2;
constexpr std::size_t kPremiumRow = 42, kStampDutyRow = 43, kServiceTaxRow = 44;
constexpr std::size_t kAmountColumn = 43, kPremiumAfterCoverColumn = 45;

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
    // The amendment screen and the proposal screen beside the cover-note screen.
    for (const ClassInfo& info : amendment::PageClassInfos()) ClassRegistry::Instance().Register(info);
    for (const ClassInfo& info : proposal::PageClassInfos()) ClassRegistry::Instance().Register(info);
    peers::InstallAmendmentHandlers(*server, issue.coverNotes);
    peers::InstallAmendmentReadHandler(
        *server, issue.stored, std::make_shared<peers::AgentStore>(peers::FixtureAgents(), peers::FixtureLoginUsers()));
    fe->AddPageFamily(u"amendment");
    fe->AddPageFamily(u"proposal");
    IssueAutomaticallyPrinted();
    answers->When(u"Proceed to issue Cover Note", ui::IDOK);
    answers->When(u"Proceed to print payment acknowledgment receipt", ui::IDOK);
    answers->When(u"Proceed to print Cover Note", ui::IDOK);
    answers->When(u"Proceed to print Proposal Form", ui::IDOK);
    answers->When(u"Schedule & CI", ui::IDOK);
    SetOffsets(ToText(static_cast<long long>(kOffsetX)), ToText(static_cast<long long>(kOffsetY)));
    // The gateway takes the amount asked for.
    fe->AnswerDialogWith(u"dlgOnlinePay.htm", [this](const frontend::DialogCall& call) {
      const std::u16string asked = call.argument.ToDisplayText();
      paid = asked.substr(asked.find(u';') + 1);
      return Variant(u"true;PAY-" + ToText(static_cast<long long>(++payments)) + u"\uFFFDVISA\uFFFD" + paid +
                     u"\uFFFD14-Dec-2026\uFFFD4111222233334444");
    });
  }
  void TearDown() override {
    for (const ClassInfo& info : amendment::PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    for (const ClassInfo& info : proposal::PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    RoadMaintenanceFixture::TearDown();
  }
  // The session login leaves for a user (the agent type "H" of the administrator, "A" of the agent).
  void SessionOf(const std::u16string& userId, const std::u16string& password, const std::u16string& agentType) {
    LogIn(userId, password);
    Reg().SetString(registry::Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentCode", road::kAgentCode);
    Reg().SetString(registry::Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentType", agentType);
  }
  // The note as the server keeps it (in the layout of its read); empty when it holds none.
  std::vector<std::u16string> Kept(const std::u16string& number) {
    std::lock_guard lock(issue.stored->mutex);
    auto it = issue.stored->data.coverNotes.find(number);
    return it == issue.stored->data.coverNotes.end() ? std::vector<std::u16string>{} : it->second.fields;
  }
  // clerk01 amends a referred note on the amendment screen: read on the Cover tab, the vehicle sum
  // insured typed on the rated premium tab, calculated and saved. `shownTotal` is the total the tab
  // shows after the calculation. agent01's session is back after.
  void AmendSumInsured(const std::u16string& number, const std::u16string& sumInsured, std::u16string& shownTotal) {
    SessionOf(u"clerk01", u"Clerk001", u"H");
    fe->Show(u"CNAAMain.htm");
    fe->Settle();
    ASSERT_EQ(fe->CurrentPage(), u"CNAAMain.htm");
    ASSERT_EQ(fe->FocusedTab(), u"COVCover");
    ui->ClearTranscript();
    fe->TabDocument()->GetElementById(u"txtCoverNoteNumber")->SetValue(number);
    dom::user::Click(fe->TabDocument()->GetElementById(u"cmdReadCNoteNo"));
    fe->Settle();
    ASSERT_TRUE(ui->Transcript().empty()) << Transcript();
    ASSERT_TRUE(fe->ChooseTab(u"COVNPrem"));
    fe->Settle();
    dom::user::Enter(fe->TabDocument()->GetElementById(u"txtVehicleSumInsured"), sumInsured);
    ASSERT_TRUE(fe->ChooseCommand(u"cmdCalculate"));
    fe->Settle();
    ASSERT_TRUE(ui->Transcript().empty()) << Transcript();
    shownTotal = fe->TabDocument()->GetElementById(u"lblTotalPremium")->InnerText();
    ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
    fe->Settle();
    ASSERT_FALSE(ui->Transcript().empty());
    ASSERT_EQ(ui->Transcript().back().text, u"Record has been saved successfully.") << Transcript();
    SessionOf(road::kUserId, u"secret", u"A");
    road::WriteSession();
  }
  // A private-car proposal of the vehicle entered on the proposal screen, calculated, saved and its
  // cover note issued directly (numbered by the server, printed). `shownTotal` is the total the
  // premium tab showed; `premiumTab` the proposal's premium tab in use.
  void IssueFromProposal(const std::u16string& vehicle, std::u16string& shownTotal, std::u16string& premiumTab) {
    if (!proposals) proposals = proposal::road::InstallProposalHandlers(*server, issue);
    proposal::road::ProposalRoad proposalRoad(*fe, *answers);
    ASSERT_TRUE(proposalRoad.Open(u"PrivateCar"));
    proposal::road::ProposalEntry entry;
    entry.vehicleNumber = vehicle;
    ui->ClearTranscript();
    road::Problems problems = proposalRoad.FillAll(entry);
    std::string listed;
    for (const auto& p : problems) listed += p + "\n";
    ASSERT_TRUE(problems.empty()) << listed << Transcript();
    ASSERT_TRUE(proposalRoad.Calculate());
    premiumTab = proposalRoad.PremiumTab();
    shownTotal = proposalRoad.TotalPremium();
    ASSERT_TRUE(proposalRoad.Save());
    ASSERT_FALSE(ui->Transcript().empty());
    ASSERT_EQ(ui->Transcript().back().text, u"Proposal is saved.") << Transcript();
    auto main = std::dynamic_pointer_cast<proposal::Main>(fe->CurrentPageClass());
    ASSERT_TRUE(main);
    fe->AnswerDialog(u"dlgPrnCN.htm", Variant(BStr(u"true;2;;true")));
    ui->ClearTranscript();
    main->IssueCoverNoteDirect();
    fe->Settle();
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
    dom::ElementPtr type, sumInsured;
    for (int n = 0; n < 40; ++n)
      if (auto row = fe->TabDocument()->GetElementById(u"ExtendedCover" + ToText(n))) {
        type = row->All(u"cboExtendedCoverType");
        sumInsured = row->All(u"txtSumInsured");
      }
    ASSERT_TRUE(type);
    dom::user::Choose(type, code);
    fe->Settle();
    ASSERT_EQ(type->Value(), BStr(code));
    // A cover insured for a sum (personal accident among them) is issued only with one.
    if (sumInsured && sumInsured->Shown() && !sumInsured->Disabled() && !sumInsured->ReadOnly()) {
      dom::user::Enter(sumInsured, u"10000");
      fe->Settle();
    }
  }

  // The amount the last payment acknowledgement printed (its text as printed), "(none printed)" when
  // no acknowledgement was printed since the last look.
  std::u16string AcknowledgedAmount() {
    const std::vector<report::Document> documents = printed.Documents();
    std::u16string amount = u"(none printed)";
    for (std::size_t i = looked; i < documents.size(); ++i)
      if (documents[i].title == u"Payment Acknowledgement Receipt") {
        const report::PageItem* item = documents[i].Find(u"txtAmount");
        amount = item ? item->Text() : u"(no amount)";
      }
    looked = documents.size();
    return amount;
  }

  std::shared_ptr<peers::ProposalStore> proposals;
  report::PrintRecord printed;
  std::size_t looked = 0;
  std::vector<std::filesystem::path> seen;
  std::u16string paid;
  int payments = 0;
};

TEST_F(EveryPrintoutOfANote, EveryPrintoutTellsTheMoneyOfTheRecordWritten) {
  enum class From { Typed, Proposal, HandedOver };
  // Where the note is issued: on the cover-note screen; there, referred and approved, then amended
  // on the amendment screen (its sum insured, rated again) and reprinted on the form; issued directly
  // from a proposal saved on the proposal screen.
  enum class Road { CoverNote, Amended, FromProposal };
  struct Row {
    const char* name;
    bool tariffTab;
    bool ism;             // the previous insurer's NCD enquired from ISM (level 3, 38.33%) and confirmed
    const char16_t* cover;  // an extended cover added on the premium tab
    From from;
    const char16_t* document;  // the proposal read or handed over
    bool online;               // paid online (the proposal's pay mode "W")
    bool thirdParty = false;   // the third-party cover chosen on the Cover tab, else comprehensive
    Road road = Road::CoverNote;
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
      {"rated, third party, cash", false, false, nullptr, From::Typed, u"", false, true},
      {"tariff with its loading, third party, cash", true, false, nullptr, From::Typed, u"", false, true},
      {"rated, referred, amended on the amendment screen, cash", false, false, nullptr, From::Typed, u"", false,
       false, Road::Amended},
      {"rated, issued directly from a proposal, cash", false, false, nullptr, From::Typed, u"", false, false,
       Road::FromProposal},
  };
  std::size_t writes = 0;
  struct Money {
    std::u16string number;
    double gross, stamp, tax, total;
  };
  std::vector<Money> issued;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The office's settings, read when the screen opens: the premium tab (1127), the ISM enquiry
    // of a new business (1124), the cover note on the pre-printed form (1047).
    issue.dialogs->Parameters()->SetValue(u"1127", row.tariffTab ? u"01/Jan/2099" : u"01/Jan/2020");
    issue.frontEnd->parameters->SetValue(u"1124", row.ism ? u"1" : u"0");
    issue.frontEnd->parameters->SetValue(u"1047", u"0");
    road_ = std::make_unique<road::IssueRoad>(*fe, *answers);
    std::u16string shownTotal;
    paid.clear();
    NewPrinterTexts();
    if (row.road == Road::FromProposal) {
      std::u16string premiumTab;
      ASSERT_NO_FATAL_FAILURE(IssueFromProposal(u"WPC 5150", shownTotal, premiumTab));
      ASSERT_EQ(premiumTab, row.tariffTab ? u"Premium" : u"RMTPremium");
    } else {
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
      if (row.thirdParty) entry.motorCover = u"Third Party";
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
      shownTotal = road_->Shown(u"lblTotalPremium");
      if (row.road == Road::Amended) {
        // The write answers for approval, the referral page approved: written with "R", not printed.
        std::lock_guard lock(issue.write->mutex);
        issue.write->answers.push_back({9, u"RR000" + ToText(static_cast<long long>(100 + writes))});
        issue.write->answers.push_back({0, u""});
        fe->AnswerDialog(u"COVRisk.htm", Variant(BStr(u"OK\uFFFDplease approve")));
      }
      ui->ClearTranscript();
      ASSERT_TRUE(road_->Issue()) << Transcript();
    }

    std::vector<std::u16string> w;
    std::u16string number;
    {
      std::lock_guard lock(issue.write->mutex);
      ASSERT_EQ(issue.write->written.size(), ++writes) << Transcript();
      w = issue.write->written.back().fields;
      number = issue.write->written.back().number;
    }
    std::string where = std::string(row.name) + " (" + ToUtf8(number) + ")";
    std::vector<std::string> forms = NewPrinterTexts();
    std::size_t otcField = 162;
    if (row.road == Road::Amended) {
      ASSERT_EQ(w[124], u"R") << where;
      ASSERT_TRUE(forms.empty()) << where << ": a note submitted for approval is printed";
      const double issuedGross = Amount(w[58]);
      ASSERT_NO_FATAL_FAILURE(AmendSumInsured(number, u"50000", shownTotal)) << where;
      // From now on the note is the one the server keeps, amended (its over-the-counter amount
      // where its read has it).
      w = Kept(number);
      ASSERT_EQ(w.size(), peers::kCoverNoteReadFieldCount) << where;
      otcField = 163;
      EXPECT_EQ(Amount(w[32]), 50000) << where << ": the sum insured amended";
      EXPECT_NE(Amount(w[58]), issuedGross) << where << ": the premium rated again";
      // Reprinted on the pre-printed form.
      ThreadState<CNMaintModule>::Reset();
      fe->Show(u"CNReprint.htm");
      ui->ClearTranscript();
      ASSERT_EQ(Go(number), u"") << where << Transcript();
      Press(u"cmdPrintCNote");
      ASSERT_EQ(El(u"lblScriptError")->InnerText(), u"") << where << Transcript();
      forms = NewPrinterTexts();
      ThreadState<CNMaintModule>::Reset();
    }
    // The record: the tariff premium and loading less the NCD is the premium after the NCD, which
    // with the covers is the gross premium; the NCD asked for was rated.
    const double tariff = Amount(w[48]), loading = Amount(w[51]), ncd = Amount(w[54]), basic = Amount(w[55]);
    const double covers = Amount(w[56]), gross = Amount(w[58]), tax = Amount(w[22]), stamp = Amount(w[23]);
    const double total = Amount(w[24]), otc = Amount(w[otcField]);
    EXPECT_EQ(Amount(w[53]) > 0, row.ism) << where << ": NCD " << ToUtf8(w[53]) << "%";
    // The loading typed on the tariff tab is rated (a document's own loading is kept).
    if (row.tariffTab && row.from == From::Typed) EXPECT_GT(loading, 0) << where;
    if (!row.tariffTab) EXPECT_EQ(loading, 0) << where << ": loading " << ToUtf8(w[51]);
    EXPECT_NEAR(tariff + loading - ncd, basic, 0.005) << where << ": tariff " << ToUtf8(w[48]) << ", loading "
                                                      << ToUtf8(w[51]) << ", NCD " << ToUtf8(w[54]);
    EXPECT_NEAR(basic + covers, gross, 0.005) << where;
    EXPECT_NEAR(gross + tax + stamp, total, 0.005) << where;
    issued.push_back({number, gross, stamp, tax, total});
    // The cover chosen is written (the rated record sends no minimum premium: the stand-in rates a
    // cover of a fixed premium at nothing there).
    EXPECT_EQ(w[62], row.cover ? row.cover : u"") << where;
    if (row.cover && row.tariffTab) EXPECT_GT(covers, 0) << where;
    // The stand-in's answers carry no over-the-counter amount: a read's does not outlive Calculate.
    EXPECT_EQ(otc, 0) << where << ": over-the-counter amount written " << ToUtf8(w[otcField]);
    // The total due is the amount paid: the premium shown and confirmed, and online the gateway's
    // amount, which the payment data (the acknowledgement's) holds.
    EXPECT_NEAR(Amount(shownTotal), total, 0.005) << where;
    // Online, the acknowledgement printed after the issue tells the amount paid.
    if (row.online) {
      EXPECT_EQ(w[108], u"W") << where;
      EXPECT_NEAR(Amount(paid), total, 0.005) << where << ": paid " << ToUtf8(paid);
      EXPECT_EQ(AcknowledgedAmount(), Two(total)) << where << ": the acknowledgement at the issue";
    } else {
      EXPECT_NE(w[108], u"W") << where;
      EXPECT_EQ(AcknowledgedAmount(), u"(none printed)") << where;
    }

    // The cover note on the pre-printed form at the issue (the amended note's reprinted): the gross
    // premium, the stamp duty and the service tax, each at its place.
    ASSERT_EQ(forms.size(), 1u) << where << Transcript();
    const std::vector<std::string> printedForm = FormRows(forms[0]);
    const std::size_t premiumColumn = row.cover ? kPremiumAfterCoverColumn : kAmountColumn;
    EXPECT_EQ(AmountOnForm(printedForm, kOffsetY + kPremiumRow, kOffsetX + premiumColumn), ToUtf8(Two(gross)))
        << where << ": the form's premium\n" << forms[0];
    EXPECT_EQ(AmountOnForm(printedForm, kOffsetY + kStampDutyRow, kOffsetX + kAmountColumn), ToUtf8(Two(stamp)))
        << where << ": the form's stamp duty\n" << forms[0];
    ASSERT_GT(printedForm.size(), kOffsetY + kServiceTaxRow) << where << forms[0];
    EXPECT_EQ(printedForm[kOffsetY + kServiceTaxRow].substr(0, kOffsetX + kAmountColumn),
              std::string(kOffsetX + 29, ' ') + "Service Tax RM")
        << where;
    EXPECT_EQ(AmountOnForm(printedForm, kOffsetY + kServiceTaxRow, kOffsetX + kAmountColumn), ToUtf8(Two(tax)))
        << where << ": the form's service tax\n" << forms[0];

    // The reprint screen, the office now printing the report (read afresh by the deliverable).
    issue.frontEnd->parameters->SetValue(u"1047", u"1");
    ThreadState<CNMaintModule>::Reset();
    fe->Show(u"CNReprint.htm");
    ui->ClearTranscript();
    ASSERT_EQ(Go(number), u"") << where << Transcript();
    preview.Answer(report::PreviewAction::Print);
    Press(u"cmdPrintCNote");
    ASSERT_EQ(El(u"lblScriptError")->InnerText(), u"") << where << Transcript();
    // The acknowledgement reprinted with the cover note of a note paid online tells the amount paid.
    EXPECT_EQ(AcknowledgedAmount(), row.online ? Two(total) : u"(none printed)")
        << where << ": the acknowledgement reprinted";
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
    // The cover chosen is the one ticked.
    EXPECT_EQ(w[20], row.thirdParty ? u"TP" : u"CO") << where;
    EXPECT_EQ(form[u"CompCover"], row.thirdParty ? u"" : u"X") << where << ": the proposal form's comprehensive tick";
    EXPECT_EQ(form[u"TPCover"], row.thirdParty ? u"X" : u"") << where << ": the proposal form's third-party tick";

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

  // The notes submitted in cash and the submission list previewed (the report the submission and
  // confirmation pages show): under each note's number, its gross premium, service tax, stamp duty
  // and payable amount, each at its place of the row.
  peers::InstallSubmissionHandlers(*server, issue.frontEnd->agents, issue.dialogs, nullptr, issue.stored);
  std::vector<std::u16string> numbers;
  double due = 0;
  for (const Money& note : issued) numbers.push_back(note.number), due += note.total;
  const std::u16string P(client::ParamSeparator), I(u"\uFFFD");
  BStr submission, data;
  ASSERT_EQ(toolkit::modStdUI::CallClientProxy(
                u"UlvoGIUWR.CoverNote.WriteSubmission",
                JoinText({road::kAgentCode, JoinText(numbers, I), JoinText({u"C", u"", u"", u"", Two(due)}, I), u""}, P),
                submission),
            0);
  BStr agent(road::kAgentCode);
  ASSERT_EQ(toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.ReadSubmissionEx",
                                               JoinText({road::kUserId, submission, agent}, P), data),
            0);
  const std::size_t previews = preview.Records().size();
  std::int32_t kind = 0;
  cncontrol::CNSubDlg list;
  list.PreviewSubmission(submission, agent, data, kind);
  ASSERT_EQ(preview.Records().size(), previews + 1) << Transcript();
  const auto records = preview.Records();
  const report::Document& doc = records.back().document;
  const auto noteNumbers = doc.FindAll(u"txtCOVERNOTENUMBER");
  ASSERT_EQ(noteNumbers.size(), issued.size());
  // The amounts' row stands 230 below the number's, from the left: gross, service tax, stamp duty,
  // payable.
  auto at = [&](const report::PageItem* number, std::u16string_view control) -> std::u16string {
    for (const report::PageItem* item : doc.FindAll(control))
      if (doc.PageOf(item) == doc.PageOf(number) && std::abs(item->y - (number->y + 230)) < 1) return item->Text();
    return u"(nothing at its place)";
  };
  for (const report::PageItem* number : noteNumbers) {
    auto note = std::find_if(issued.begin(), issued.end(),
                             [&](const Money& m) { return vb::Replace(m.number, u"-", u"") == vb::Replace(number->Text(), u"-", u""); });
    ASSERT_NE(note, issued.end()) << ToUtf8(number->Text());
    SCOPED_TRACE(ToUtf8(note->number));
    EXPECT_EQ(at(number, u"txtTOTALPREMIUM"), Two(note->gross)) << "the list's gross premium";
    EXPECT_EQ(at(number, u"txtSERVICETAX"), Two(note->tax)) << "the list's service tax";
    EXPECT_EQ(at(number, u"txtSTAMPDUTY"), Two(note->stamp)) << "the list's stamp duty";
    EXPECT_EQ(at(number, u"txtPAYABLE"), Two(note->total)) << "the list's payable amount";
  }
}

}  // namespace
}  // namespace pelmar::maintenance::testing
