// The commercial vehicle's proposal form: its columns from the proposal record, the ticks, and
// the print with the server's question and record of it, against the scripted server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "pages/proposal/commercial_form.h"
#include "pages/proposal/tests/proposal_testkit.h"
#include "pages/toolkit/registry_component.h"
#include "platform/testsupport/testsupport.h"
#include "platform/report/report.h"
#include "platform/report/report_files.h"

namespace pelmar::proposal::test {
namespace {

using covernote::ProposalFormPrintData;

// Lists every form column by name through the PELMAR_PROPOSAL_FORM_COLUMNS macro list. A column
// added to that list is checked by EveryColumnFromTheRecord with no other change, and must then be
// empty unless it is expected or ticked.
std::vector<std::pair<std::string, BStr>> Columns(const ProposalFormPrintData& d) {
  return {
#define PELMAR_COLUMN(name) {#name, d.name},
      PELMAR_PROPOSAL_FORM_COLUMNS(PELMAR_COLUMN)
#undef PELMAR_COLUMN
  };
}
// Only the exact value "X" counts as a tick. A lower-case "x", an empty value or any other text
// leaves the column out of the set.
std::set<std::string> Ticked(const ProposalFormPrintData& d) {
  std::set<std::string> ticked;
  for (const auto& [name, value] : Columns(d))
    if (value == u"X") ticked.insert(name);
  return ticked;
}

// Each test starts from a commercial vehicle entry with every form field filled, so a column that
// goes wrong shows up under its own name. Class PV's uses are answered by the scripted browse,
// which turns a use code such as "SB" into "School bus".
class CommercialFormTest : public ProposalTest {
 protected:
  void SetUp() override {
    ProposalTest::SetUp();
    StartEntry(kCommercialVehicle);
    // Only class PV gets an answer here, so the USEOFVEH text comes from these two records.
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBPV", Records({{u"TT", u"Town taxi"}, {u"SB", u"School bus"}}));
    r.CoverNoteNo = u"A-000301";
    r.InsuredName = u"SYARIKAT BAS JAYA";
    r.Address = u"Lot 5\r\nKawasan";
    r.PostCode = u"40000";
    r.OldIC = u"A7654321";
    r.NRIC = u"800101-14-5555";
    r.Nationality = u"MAL";
    r.Gender = u"f";
    r.DateOfBirth = u"15/08/1980";
    r.Occupation = u"DIRECTOR";
    r.HouseTel = u"03-1111";
    r.BusinessTel = u"03-2222";
    r.MobileTel = u"012-3333";
    r.Email = u"jaya@example.com";
    r.LicenceNo = u"D001";
    r.LicenceClass = u"E";
    r.Model = u"HINO BUS";
    r.TotalSumInsured = u"150,000.00";
    r.VehicleNo = u"BKL 4321";
    r.LogbookNo = u"LB-9";
    r.Capacity = u"6,000";
    r.ClassCode = u"PV";
    r.UseCode = u"SB";
    r.ScopeOfCover = u"ND";
    r.YearOfMake = u"2021";
    r.EngineNo = u"H-1";
    r.ChassisNo = u"C-1";
    r.EffectiveTime = u"10:00:00 AM";
    r.EffectiveDate = u"15/06/2024";
    r.ExpiryDate = u"14/06/2025";
    r.GoodsDescription = u"Passengers";
    r.HRInd = true;
    r.DriverNames = {u"AHMAD", u"LEE"};
    r.DriverICNos = {u"750505-10-5555", u"000101-07-1234"};
    // The second driver has no date of birth, and the form shows "NIL" for AGE2.
    r.DriverDOBs = {u"05/05/1975", u""};
    r.DriverRelationships = {u"EMPLOYEE", u"DRIVER"};
    r.DriverOccupations = {u"D01", u"D02"};
  }
  // HPOWNER is set beforehand to show that filling the form overwrites columns the record does not
  // supply. EveryColumnFromTheRecord expects it to be empty afterwards.
  ProposalFormPrintData Fill() {
    ProposalFormPrintData d;
    d.HPOWNER = u"left over";
    modProposal::FillCommercialProposalForm(cx, r, d);
    return d;
  }
  // The installation: its folders and the text source the report reads.
  void Install() { pelmar::test::InstallFreshMachine(); }

  // The headless preview keeps a record of each report it is given. The print test compares the
  // number of records before and after a print. scopedPreview is declared after preview, so it is
  // built after preview and torn down before it.
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
};

TEST_F(CommercialFormTest, EveryColumnFromTheRecord) {
  ProposalFormPrintData d = Fill();
  // AGENTNAME is "A0001" although this fixture never sets it, so the value comes from the entry
  // that ProposalTest starts.
  const std::map<std::string, BStr> expected = {
      {"PROPOSERNAME", u"SYARIKAT BAS JAYA"}, {"AGENTNAME", u"A0001"}, {"COVERNOTENO", u"A-000301"},
      {"ADDRESS", u"Lot 5\r\nKawasan"}, {"POSTCODE", u"40000"}, {"OLDIC", u"A7654321"}, {"NEWIC", u"800101-14-5555"},
      {"NATIONALITY", u"MAL"}, {"GENDER", u"f"}, {"AGE", u"44"}, {"DOB", u"15/08/1980"}, {"OCCUPATION", u"DIRECTOR"},
      {"HOMETELNO", u"03-1111"}, {"OFFTELNO", u"03-2222"}, {"HANDPHONE", u"012-3333"}, {"EMAIL", u"jaya@example.com"},
      {"DRVLICENSENO", u"D001"}, {"DRVLICENSECLS", u"E"}, {"MAKEMODEL", u"HINO BUS"}, {"SUMINSURED", u"150,000.00"},
      {"VEHNO", u"BKL 4321"}, {"VEHCARDNO", u"LB-9"}, {"CC", u"6,000"}, {"USEOFVEH", u"School bus"},
      {"YRMANUFACT", u"2021"}, {"ENGNO", u"H-1"}, {"CHASSISNO", u"C-1"}, {"EFFTIME", u"10:00:00 AM"},
      {"EFFDATE", u"15/06/2024"}, {"EXPIRYDATE", u"14/06/2025"}, {"NAME1", u"AHMAD"}, {"NEWIC1", u"750505-10-5555"},
      {"AGE1", u"49"}, {"RELATION1", u"EMPLOYEE"}, {"OCCUPATION1", u"D01"}, {"NAME2", u"LEE"},
      {"NEWIC2", u"000101-07-1234"}, {"AGE2", u"NIL"}, {"RELATION2", u"DRIVER"}, {"OCCUPATION2", u"D02"},
      {"TYPEOFGOODS", u"Passengers"}};
  // Every column not listed here must be empty or exactly "X". A column wrongly filled with other
  // text therefore fails under its own name, and the ticks are compared as a set below.
  for (const auto& [name, value] : Columns(d)) {
    auto it = expected.find(name);
    if (it != expected.end()) {
      EXPECT_EQ(value, it->second) << name;
    } else if (value != u"X") {
      EXPECT_EQ(value, u"") << name;
    }
  }
  // Scope ND is in the named-driver list (1061); use SB and class PV; female; hired, no goods or passengers.
  EXPECT_EQ(Ticked(d), (std::set<std::string>{"Q7AYes", "Q7BNo", "Q7CNo", "Q8SchoolBus", "CompCover", "BusUse",
                                              "Female"}));

  // In each case the use, class, scope and gender change with HRInd off. The expected set holds
  // every tick apart from the Q7 answers.
  struct Case {
    BStr use, cls, scope, gender;
    std::set<std::string> ticks;
  };
  // The inner spaces in "T T" and "H H" and the lower-case "ga" still tick Q8TownTaxi, HireCarUse
  // and APermitUse. Genders "x" and "" tick neither gender box. Scope "NX" ticks CompCover in the
  // same way as "ND", while "CO" ticks TPCover. Use "XX" and class "ZZ" tick nothing of their own.
  const Case cases[] = {
      {u"T T", u"ga", u"CO", u"M", {"Q8TownTaxi", "APermitUse", "TPCover", "Male"}},
      {u"PT", u"H H", u"ND", u"x", {"Q8OtherBus", "HireCarUse", "CompCover"}},
      {u"XX", u"CR", u"CO", u"", {"CraneUse", "TPCover"}},
      {u"BK", u"ZZ", u"NX", u"F", {"Q8FactoryBus", "CompCover", "Female"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.use + u"/" + c.cls));
    r.UseCode = c.use;
    r.ClassCode = c.cls;
    r.ScopeOfCover = c.scope;
    r.Gender = c.gender;
    // With HRInd off, the three Q7 "No" answers are removed below. If a Q7 "Yes" remained in the
    // set, the comparison would fail.
    r.HRInd = false;
    std::set<std::string> ticks = Ticked(Fill());
    for (const char* q7 : {"Q7ANo", "Q7BNo", "Q7CNo"}) ticks.erase(q7);
    EXPECT_EQ(ticks, c.ticks);
  }
  // One named driver: the second driver's columns are empty.
  r.DriverNames = {u"AHMAD"};
  d = Fill();
  EXPECT_EQ(d.NAME2 + d.NEWIC2 + d.AGE2 + d.RELATION2 + d.OCCUPATION2, u"");
}

// Each case checks whether the server is asked about the print, whether a report is produced,
// whether the server is told of the print, and which messages are shown.
TEST_F(CommercialFormTest, ThePrintAndWhatTheServerIsTold) {
  // These are the call strings as the scripted server records them: the operation and its argument
  // joined by "|".
  const BStr check = u"UlvoGIUWR.CoverNote.CheckProposalPrinted|A-000301";
  const BStr update = u"UlvoGIUWR.CoverNote.UpdateProposalPrinted|A-000301";
  // The update answers empty in every case, so the cases differ only in the check's answer.
  server.Answer(u"UlvoGIUWR.CoverNote.UpdateProposalPrinted", u"A-000301", u"");
  struct Case {
    const char* name;
    bool generated, installed;
    BStr number, answer;
    std::vector<BStr> boxes;
    bool asked, printed, recorded;
  };
  // The uninstalled case must stay first, because the loop never removes an installation once it
  // is made. An empty number means the check is not asked and nothing is recorded. A generated
  // cover note skips the check, and with it the attach reminder, yet the print is still recorded.
  const Case cases[] = {
      {"print failed", false, false, u"A-000301", u"True", {}, true, false, false},
      {"the server says no", false, true, u"A-000301", u"False", {}, true, false, false},
      {"printed", false, true, u"A-000301", u"", {modProposal::kAttachFormReminder, modProposal::kFormPrinted}, true,
       true, true},
      {"no cover note", false, true, u"", u"", {modProposal::kFormPrinted}, false, true, false},
      {"cover note generated", true, true, u"A-000301", u"False", {modProposal::kFormPrinted}, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.installed) Install();
    // The copy carrying the case's number becomes both the entry and the record as read, so the
    // print starts from an unchanged entry.
    ProposalRecord record = r;
    record.CoverNoteNo = c.number;
    r = record;
    cx.State.CoverNoteGenerated = c.generated;
    cx.State.SnapshotRecord = record;
    // Only when the cover note was generated is the entry changed afterwards. The data file
    // checked below then shows that the read record is printed.
    if (c.generated) r.InsuredName = u"CHANGED SINCE THE READ";
    server.Answer(u"UlvoGIUWR.CoverNote.CheckProposalPrinted", u"A-000301", c.answer);
    // The calls and the transcript are cleared so that the counts and boxes cover this print
    // alone, while the preview keeps every earlier record.
    server.calls.clear();
    ui->ClearTranscript();
    std::size_t before = preview.Records().size();
    modProposal::PrintCommercialProposal(cx);
    // The count uses exact string matches, so a call with a different number counts as zero.
    auto count = [&](const BStr& call) { return std::count(server.calls.begin(), server.calls.end(), call); };
    EXPECT_EQ(count(check), c.asked ? 1 : 0);
    EXPECT_EQ(count(update), c.recorded ? 1 : 0);
    EXPECT_EQ(preview.Records().size() > before, c.printed);
    // Without an installation only the last box is compared, because the report's own error text
    // comes before it.
    if (!c.installed) {
      // The report shows its own error, then the request to retry.
      ASSERT_FALSE(Boxes().empty());
      EXPECT_EQ(BoxTexts().back(), modProposal::kFormPrintError);
    } else {
      EXPECT_EQ(BoxTexts(), c.boxes);
    }
    if (c.generated) {
      // The record as read with its cover note, not the entry as it stands.
      std::ifstream file(report::ReportDataFile(u"ProposalForm.txt"), std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      EXPECT_NE(text.find("SYARIKAT BAS JAYA"), std::string::npos);
      EXPECT_EQ(text.find("CHANGED SINCE THE READ"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace pelmar::proposal::test
