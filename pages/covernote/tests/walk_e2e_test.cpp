// Seeded random walks over what a user does on the cover-note screen, on the real pages over
// loopback HTTP against the insurer-server stand-in (the issue road's fixture): every walk opens the
// screen, enters the road's private car and calculates it (accepted), then types rating fields
// through the pages' own events (each field of walk::RatingFields, the sum insured, the licence
// date, the effective date across the start of the rated premiums, the motor cover, the named
// drivers and their licence dates, dates of birth and genders, the extended covers), sets a rating
// field with no event as a script or a read does, changes tabs, reads documents, resets,
// calculates and issues, each calculation answered accepted, declined, 99, an unlisted code, lost
// in transit, declined by its loading or warned.
//
// After every step, for every note the stand-in filed since: the whole rating input rebuilt from
// the values written is what the screen asked for, the stand-in rates it without declining it and
// every figure written is its figure, and the stand-in's premium moves with each factor the user
// sets (walk::CheckWrittenNote); the printout of the issue shows the gross premium and service tax
// written. An Issue that writes nothing has told the user why. Each document that bears a record
// loads at least once over the walks. A failure names its seed and the shortest walk that still
// fails (PELMAR_WALK replays it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <filesystem>
#include <string>

#include "pages/covernote/component.h"
#include "pages/covernote/tests/premium_walk.h"
#include "pages/covernote/tests/road_fixture.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/random_walk.h"

namespace pelmar::covernote::testing {
namespace {

using pelmar::test::Walk;
using pelmar::test::WalkAction;
using walk::Answer;
using walk::kDriverCells;
using walk::kExtSums;
using walk::kLicenceDates;

// The rated premiums start on 20 December 2026; the screen opens on 14 December 2026 on the tariff tab.
constexpr char16_t kNewPremiumDate[] = u"20/Dec/2026";

enum Act : std::size_t {
  kSumInsured,
  kLicenceDate,
  kEffectiveDate,
  kMotorCover,
  kDriverAdd,
  kDriverLicence,
  kDriverRemove,
  kDriverCell,
  kField,
  kFieldQuietly,
  kFieldQuietlyIssued,
  kExtAdd,
  kExtSumInsured,
  kExtRemove,
  kTab,
  kRead,
  kCalculate,
  kIssue,
  kReset,
  kEnterAgain,
  // The no-event table's own steps: a field of walk::QuietFields, a cell of walk::RatingCells set
  // with no event, then Issue (accepted).
  kQuietFieldIssued,
  kQuietCellIssued,
  // The NCD tab's previous insurer typed by hand (the NCD enquiry off; the tab asks for one when the
  // premium tab carries an NCD): the insurer searched, the previous vehicle, its NCD level (the
  // choice) and the previous cover's dates.
  kPreviousInsurer,
};

const std::u16string kSums[] = {u"30000", u"45000", u"52000.50", u"53000", u"60000", u"75000.25"};
const std::u16string kEffectiveDates[] = {u"14/12/2026", u"19/12/2026", u"20/12/2026", u"28/12/2026"};
const std::u16string kCovers[] = {u"Comprehensive", u"Third party, fire and theft", u"Third party"};
const std::u16string kTabs[] = {u"COVCover", u"COVVeh", u"COVNCD", u"premium"};
// Transaction type and document number: a proposal, a number no document bears, a renewal, a policy
// (read for a road-tax cover note, the one type that reads a policy and is rated as a new note).
const std::pair<std::u16string, std::u16string> kDocuments[] = {
    {u"N", u"P0004"}, {u"N", u"P9999"}, {u"R", u"VPR0000200"}, {u"M", u"VPC0000100"}};
// The insured whose name a read of each document brings (a number no document bears brings none).
const std::pair<std::u16string, std::u16string> kReadNames[] = {{u"P0004", u"SITI AMINAH BINTI YUSOF"},
                                                                {u"VPR0000200", u"LIM AH SENG"},
                                                                {u"VPC0000100", u"TAN MEI LING"}};

// The entry typed again: the road's private car, or (an odd choice) the vehicle whose NCD ISM
// knows, its previous insurer chosen and the NCD enquired on the NCD tab (level 3, 38.33%).
std::string IsmOrNot(std::uint32_t c) { return c % 2 ? "the vehicle of ISM's NCD level 3" : "the road's car"; }

std::vector<WalkAction> Actions() {
  auto pick = [](auto& list) {
    return [&list](std::uint32_t c) { return ToUtf8(std::u16string(list[c % std::size(list)])); };
  };
  auto number = [](std::uint32_t c) { return "row " + std::to_string(c % 4); };
  return {
      {"sum insured", 4, pick(kSums)},
      {"licence date", 3, [](std::uint32_t c) {
         const auto& d = kLicenceDates[c % std::size(kLicenceDates)];
         return d.empty() ? std::string("(emptied)") : ToUtf8(d);
       }},
      {"effective date", 2, pick(kEffectiveDates)},
      {"motor cover", 1, pick(kCovers)},
      {"named driver added", 2, pick(kLicenceDates)},
      {"named driver's licence date", 2,
       [](std::uint32_t c) { return "row " + std::to_string(c % 4) + ", " + ToUtf8(kLicenceDates[(c / 4) % 5]); }},
      {"named driver removed", 1, number},
      {"named driver's date of birth or gender", 1,
       [](std::uint32_t c) { return "row " + std::to_string(c % 4) + ", " + ToUtf8(kDriverCells[(c / 4) % std::size(kDriverCells)].second); }},
      {"rating field", 10, walk::DescribeRatingField},
      {"rating field set with no event", 4, walk::DescribeRatingField},
      {"rating field set with no event, then Issue (accepted)", 4, walk::DescribeRatingField},
      {"extended cover added", 2, [](std::uint32_t c) { return "option " + std::to_string(c % 6); }},
      {"extended cover's sum insured", 1,
       [](std::uint32_t c) { return "row " + std::to_string(c % 4) + ", " + ToUtf8(kExtSums[(c / 4) % 3]); }},
      {"extended cover removed", 1, number},
      {"tab", 1, pick(kTabs)},
      {"document read", 1,
       [](std::uint32_t c) {
         const auto& d = kDocuments[c % std::size(kDocuments)];
         return ToUtf8(d.first) + " " + ToUtf8(d.second);
       }},
      {"Calculate", 6, walk::AnswerName},
      {"Issue, its recalculation", 6, walk::AnswerName},
      {"Reset and the entry typed again", 1, IsmOrNot},
      {"the entry typed again", 1, IsmOrNot},
  };
}

class CoverNoteWalk : public RoadFixture {
 protected:
  int Numbers() const override { return 400; }

  // What the walk has to say when something did not hold ("" while everything held).
  std::string failure;
  void Fail(const std::string& what) {
    if (failure.empty()) failure = what;
  }

  std::vector<peers::WrittenCoverNote> Written() {
    std::lock_guard lock(issue.write->mutex);
    return issue.write->written;
  }
  std::vector<std::filesystem::path> Spooled() {
    shell::WaitForStartedProcesses();
    return FilesIn(u"C:\\Spool");
  }
  std::string Transcript() const {
    std::string out;
    for (const auto& box : ui->Transcript()) out += "  box: " + ToUtf8(box.text) + "\n";
    return out;
  }

  // The road's private car typed on every tab; `calculate`: and calculated (accepted). `ism`: the
  // vehicle whose NCD ISM knows, the NCD enquired (the NCD list is ISM's on a new note).
  void EnterTheEntry(bool calculate = false, bool ism = false) {
    road::IssueEntry entry;
    if (ism) {
      entry.vehicleNumber = road::kIsmVehicle;
      entry.newIc = u"850505-10-6262";
      entry.exInsurerChoice = road::kIsmInsurerChoice;
      entry.exVehicleNumber = road::kIsmVehicle;
    }
    // What the screen does not open to the user (a document read locks its fields) stays as it is.
    road_->FillAll(entry);
    walk::Hand hand(*fe, *answers, *road_);
    if (coverOption && hand.OnTab(u"premium")) hand.AddExtendedCover(*coverOption);
    if (calculate) hand.Press(u"cmdCalculate");
  }
  // The extended cover the walk's entries carry (an option of the premium tab's list), none for
  // the no-event table. The walks take turns by their first step: none, all riders (option 3), personal accident
  // (option 4), each with a premium of its own, so that the notes written carry covers' premiums
  // (the gross premium is then more than the premium after NCD). The other options are premium-less
  // or held back: the windscreen asks for its sum insured first, the named-driver covers leave a
  // note without named drivers, the strike cover's premium is 0.
  std::optional<std::uint32_t> coverOption;
  bool coversAtStart = false;  // the walks' turns above, by the first step's choice (a walk replays alike)

  // The date the rated premiums start (the second half of the walks opens on the rated tab).
  std::u16string newPremiumDate = kNewPremiumDate;
  bool issueAsGiven = false;  // true: the boxes that offer another road before the issue answered No
  // false: the NCD enquiry turned off (parameter 1124 "0"), so a new note's tariff tab leaves the
  // NCD list to the user; true: the road's own parameters.
  bool ismEnquiry = true;

  void Start() {
    failure.clear();
    walk::Ask(*server, *issue.premium, Answer::Accepted);
    answers->Clear();
    // The table issues the note as given: No to an extension in place of a period shorter than a
    // year (Yes clears the screen) and to a second named driver (Yes goes to the Vehicle tab).
    if (issueAsGiven) {
      answers->When(u"Do you want to do extension?", ui::IDNO);
      answers->When(u"Do you want to add another named driver?", ui::IDNO);
    }
    issue.dialogs->Parameters()->SetValue(u"1127", newPremiumDate);
    if (!ismEnquiry) issue.dialogs->Parameters()->SetValue(u"1124", u"0");
    road_ = std::make_unique<road::IssueRoad>(*fe, *answers);
    if (!road_->OpenScreen()) return Fail("the screen did not open");
    fe->Settle();
    checked = Written().size();
    for (const auto& file : Spooled()) std::filesystem::remove(file);
    server->ClearRequests();
    EnterTheEntry(true);
  }

  void Step(const pelmar::test::WalkStep& step) {
    const std::uint32_t c = step.choice;
    walk::Hand hand(*fe, *answers, *road_);
    switch (static_cast<Act>(step.action)) {
      case kSumInsured:
        return hand.Type(u"premium", u"txtVehicleSumInsured", kSums[c % std::size(kSums)]);
      case kLicenceDate:
        return hand.Type(u"COVCover", u"txtLicenseDate", kLicenceDates[c % std::size(kLicenceDates)]);
      case kEffectiveDate:
        return hand.Type(u"COVCover", u"txtEffectiveDate", kEffectiveDates[c % std::size(kEffectiveDates)]);
      case kMotorCover:
        return hand.ChooseText(u"COVCover", u"cboMotorCoverCode", kCovers[c % std::size(kCovers)]);
      case kDriverAdd:
        return hand.AddNamedDriver(c);
      case kDriverLicence:
        return hand.TypeDriverLicence(c);
      case kDriverRemove:
        return hand.RemoveNamedDriver(c);
      case kDriverCell:
        return hand.TypeDriverCell(c);
      case kField:
        return hand.SetRatingField(c, false);
      case kFieldQuietly:
        return hand.SetRatingField(c, true);
      case kExtAdd:
        if (hand.OnTab(u"premium")) hand.AddExtendedCover(c);
        return;
      case kExtSumInsured:
        return hand.TypeExtSumInsured(c);
      case kExtRemove:
        if (hand.OnTab(u"premium")) hand.RemoveRow(u"ExtendedCover", u"cboExtendedCoverType", u"lnkExtDelete", c);
        return;
      case kTab:
        hand.OnTab(kTabs[c % std::size(kTabs)]);
        return;
      case kRead: {
        const auto& [type, number] = kDocuments[c % std::size(kDocuments)];
        if (!hand.OnTab(u"COVCover")) return;
        if (auto list = hand.Open(u"cboTransactionType"); list && list->Value() != type) {
          dom::user::Choose(list, type);
          fe->Settle();
        }
        hand.Type(u"COVCover", u"txtDocumentNumber", number);
        // A read loaded when the screen shows the insured of the document.
        ++reads[number].tried;
        if (hand.OnTab(u"COVCover"))
          for (const auto& [document, name] : kReadNames)
            if (document == number && road_->Shown(u"txtName") == name) ++reads[number].loaded;
        return;
      }
      case kCalculate:
        walk::Ask(*server, *issue.premium, walk::AnswerOf(c), hand.PremiumCall());
        hand.Press(u"cmdCalculate");
        walk::Ask(*server, *issue.premium, Answer::Accepted);
        return;
      case kFieldQuietlyIssued:
        // Nothing but the write's own check stands between a value no event announced and the
        // premium written.
        hand.SetRatingField(c, true);
        return Issue(hand, Answer::Accepted);
      case kIssue:
        return Issue(hand, walk::AnswerOf(c));
      case kReset:
        answers->When(u"reset", ui::IDYES);
        hand.Press(u"cmdReset");
        EnterTheEntry(false, c % 2);
        return;
      case kEnterAgain:
        EnterTheEntry(false, c % 2);
        return;
      case kQuietFieldIssued: {
        const std::vector<walk::RatingField> fields = walk::QuietFields();
        hand.SetField(fields[c % fields.size()], c / static_cast<std::uint32_t>(fields.size()), true);
        return Issue(hand, Answer::Accepted);
      }
      case kPreviousInsurer: {
        if (!hand.OnTab(u"COVNCD")) return;
        // No NCD carried: the tab asks for no previous insurer (nor offers its search).
        auto search = hand.Open(u"lnkSearchExInsurer");
        if (!search) return;
        fe->AnswerDialog(u"dlgSrch.htm", Variant(std::u16string(road::kIsmInsurerChoice)));
        dom::user::Click(search);
        fe->Settle();
        hand.Type(u"COVNCD", u"txtExVehNo", road::kIsmVehicle);
        if (auto level = hand.Open(u"cboExNCD")) dom::user::Choose(level, ToText(c));
        fe->Settle();
        hand.Type(u"COVNCD", u"txtExEffDate", u"14/12/2025");
        hand.Type(u"COVNCD", u"txtExExpDate", u"13/12/2026");
        return;
      }
      case kQuietCellIssued: {
        const auto& cells = walk::RatingCells();
        hand.SetCellQuietly(cells[c % cells.size()], c / static_cast<std::uint32_t>(cells.size()));
        return Issue(hand, Answer::Accepted);
      }
    }
  }

  // Issue pressed, its recalculation answered `answer`; the note written checked, then the next
  // note typed on the new entry.
  void Issue(walk::Hand& hand, Answer answer) {
    const std::size_t written = Written().size(), boxes = ui->Transcript().size();
    walk::Ask(*server, *issue.premium, answer, hand.PremiumCall());
    const bool pressed = hand.Press(u"cmdPrint");
    walk::Ask(*server, *issue.premium, Answer::Accepted);
    if (pressed && Written().size() == written && ui->Transcript().size() == boxes)
      Fail("Issue wrote nothing and told the user nothing");
    Check(where);
    if (Written().size() > written && typeNextNote) EnterTheEntry(true);
  }
  bool typeNextNote = true;  // false: a walk ends with its Issue (the no-event table's)

  // Every note filed since the last check.
  void Check(const std::string& where) {
    const std::vector<peers::WrittenCoverNote> written = Written();
    for (; checked < written.size(); ++checked) {
      const std::vector<std::u16string>& w = written[checked].fields;
      ++notes;
      if (walk::Amount(w[56]) != 0) ++notesWithCovers;
      if (walk::Amount(w[53]) != 0) ++notesWithNcd;
      const std::string note = where + ", note " + ToUtf8(written[checked].number) + ": ";
      if (std::string wrong = walk::CheckWrittenNote(w, walk::LastRating(*server), road::RoadPremiumRates()); !wrong.empty())
        Fail(note + "the premium written is not the rating of the values written" + wrong);
      // The printout of the issue shows the premiums written.
      std::string printed;
      for (const auto& file : Spooled()) {
        printed += Bytes(file);
        std::filesystem::remove(file);
      }
      for (auto [what, at] : {std::pair{"gross premium", 58}, std::pair{"service tax", 22}})
        if (walk::Amount(w[at]) != 0 && printed.find(walk::Printed(walk::Amount(w[at]))) == std::string::npos)
          Fail(note + "the printout does not show the " + what + " written " + walk::Printed(walk::Amount(w[at])));
    }
  }

  std::string Play(const Walk& steps) {
    if (coversAtStart) {
      const std::uint32_t turn = steps.empty() ? 0 : steps.front().choice % 3;
      coverOption = turn == 0 ? std::nullopt : std::optional<std::uint32_t>(turn + 2);
    }
    Start();
    for (std::size_t i = 0; i < steps.size() && failure.empty(); ++i) {
      ui->ClearTranscript();
      where = "step " + std::to_string(i + 1);
      Step(steps[i]);
      Check(where);
      if (!failure.empty()) failure += "\n" + Transcript();
    }
    road_->Reset();
    fe->Settle();
    return failure;
  }

  // Some notes the walks wrote carry covers' premiums (the gross premium is more than the premium
  // after NCD, so a gross written from the wrong figure shows).
  void ExpectCoversWritten() {
    std::printf("[ notes with covers' premiums/with an NCD/written ] %d/%d/%d\n", notesWithCovers, notesWithNcd, notes);
    if (std::getenv("PELMAR_WALK") == nullptr) {
      EXPECT_GT(notesWithCovers, 0) << "no note written carried a cover's premium";
    }
  }
  int notes = 0, notesWithCovers = 0, notesWithNcd = 0;

  // Every document the walks read that bears a record loaded at least once.
  void ExpectReadsLoaded() {
    std::string counted;
    for (const auto& [number, count] : reads) {
      counted += " " + ToUtf8(number) + " " + std::to_string(count.loaded) + "/" + std::to_string(count.tried);
      for (const auto& [document, name] : kReadNames)
        if (document == number && std::getenv("PELMAR_WALK") == nullptr) {
          EXPECT_GT(count.loaded, 0) << "the read of " << ToUtf8(number) << " never loaded in " << count.tried;
        }
    }
    std::printf("[ reads loaded/tried ]%s\n", counted.c_str());
  }

  struct Reads {
    int tried = 0, loaded = 0;
  };
  std::map<std::u16string, Reads> reads;  // by document number
  std::size_t checked = 0;  // the notes written that were checked
  std::string where;        // the step played
};

// 200 walks of 14 steps: seeds 1 to 100 (the screen opens on the tariff tab, the effective date
// moves across the start of the rated premiums) and 1001 to 1100 (the rated premiums started on 1
// December: the rated tab throughout), two parts that run side by side.
TEST_F(CoverNoteWalk, WalksOfSeeds1To100) {
  coversAtStart = true;
  pelmar::test::RunWalks("CoverNoteWalk", 1, 100, 14, Actions(), [this](const Walk& w) { return Play(w); });
  ExpectReadsLoaded();
  ExpectCoversWritten();
}
TEST_F(CoverNoteWalk, WalksOfSeeds1001To1100) {
  newPremiumDate = u"01/Dec/2026";
  coversAtStart = true;
  pelmar::test::RunWalks("CoverNoteWalk", 1001, 100, 14, Actions(), [this](const Walk& w) { return Play(w); });
  ExpectReadsLoaded();
  ExpectCoversWritten();
}

// The no-event table, on each premium tab: from the road's entry with a named driver added (a cover
// other than comprehensive issues only with one) and calculated on the premium tab, each rating
// field is given each of its values (a list: its first three options) with no event, as a script or
// a read does, and Issue is pressed; so is each cell of the named drivers and extended covers, from
// the entry with an extended cover (with its sum insured) added as well. Nothing but the write's
// own check stands between the value and the premium written: the note written must be the stand-
// in's rating of the values written. The fields none of whose values moved the premium written are
// held to the tab's list: a field the stand-in stops rating, or the page stops taking, fails.
class CoverNoteNoEventTable : public CoverNoteWalk {
 protected:
  // The total premium of the note a walk issued, "" when it issued none.
  std::u16string Total(const Walk& steps, std::string& failed) {
    const std::size_t before = Written().size();
    failed = Play(steps);
    const std::vector<peers::WrittenCoverNote> written = Written();
    return written.size() > before ? written[before].fields[24] : std::u16string();
  }
  void Rows(bool rated) {
    typeNextNote = false;
    issueAsGiven = true;
    newPremiumDate = rated ? u"01/Dec/2026" : kNewPremiumDate;
    // Calculate is pressed on the premium tab (the Vehicle tab shows no Calculate, and its save
    // marks the tariff's factors changed). The fields' rows start without extended covers (a cover
    // or class changed clears them, which alone would ask for the calculation); the cells' rows
    // with personal accident (option 4, a fixed premium), which the named-driver rules keep (they
    // take the all-drivers cover off a personal insured's note with named drivers at the next save
    // of the Vehicle tab, which would move the premium whatever the cell).
    const Walk entered = {{kDriverAdd, 0}, {kTab, 3}, {kCalculate, 0}};
    const Walk withCover = {{kDriverAdd, 0}, {kExtAdd, 4}, {kExtSumInsured, 4}, {kCalculate, 0}};
    const std::string unmoved = walk::PlayNoEventRows(
        entered, withCover, {kDriverAdd, kField, kTab, kCalculate, kIssue, kQuietFieldIssued, kQuietCellIssued, kFieldQuietly},
        [this](const Walk& steps, std::string& failed) { return Total(steps, failed); });
    // What leaves the premium as it was: a box the page does not take (it holds its own value, or
    // the list hides it), a value the recalculation puts back (stamp duty, premiums typed only with
    // their keys), one the input of the tab does not carry, one option only.
    EXPECT_EQ(unmoved, rated ? kUnmovedRated : kUnmovedTariff);
  }
  static constexpr char kUnmovedTariff[] =
      " COVCover cboClassUse; COVCover cboGender; COVCover cboState; COVVeh cboVehicleMakeCode; COVVeh "
      "cboVehicleUOMCode; premium cboNCDYear; premium txtStampDuty; premium txtExcessAmount1; premium "
      "txtTariffPremium; premium "
      "txtBasicPremium; COVVeh txtModel; rowDrv txtDOB; rowDrv txtLicenceDate; rowDrv txtGender; ExtendedCover "
      "txtSumInsured;";
  static constexpr char kUnmovedRated[] =
      " COVCover cboClassUse; COVCover cboNationality; COVCover cboState; COVCover cboTown; COVVeh "
      "cboVehicleUOMCode; COVCover txtVehicleNumber; COVCover txtGSTRegNo; COVCover cboRiskLoc; premium "
      "txtLoadPercentage; premium txtStampDuty; premium txtOtherCharges; premium txtExcessAmount1; premium "
      "txtTariffPremium; premium "
      "txtBasicPremium; COVVeh txtModel; rowDrv txtDOB; rowDrv txtLicenceDate; rowDrv txtGender; ExtendedCover "
      "txtSumInsured;";
};
TEST_F(CoverNoteNoEventTable, TariffTab) { Rows(false); }
TEST_F(CoverNoteNoEventTable, RatedTab) { Rows(true); }

// Each NCD level chosen with its event on a new note's tariff tab, then Calculate and Issue (both
// accepted). With the NCD enquiry on, the list there is ISM's (locked); with it off the user chooses
// the level, and the NCD tab then asks for the previous insurer the NCD was earned with (typed by
// hand). Each note goes through walk::CheckWrittenNote (its level names the percentage rated), and
// each is written with the level chosen and its percentage, fraction and all (38.33).
TEST_F(CoverNoteNoEventTable, TariffTabNcdLevelsChosen) {
  typeNextNote = false;
  issueAsGiven = true;
  ismEnquiry = false;
  const std::pair<std::u16string, std::u16string> kLevels[] = {
      {u"0", u"0"}, {u"1", u"25"}, {u"2", u"30"}, {u"3", u"38.33"}, {u"4", u"45"}, {u"5", u"55"}};
  const auto& fields = walk::RatingFields();
  const auto ncd = static_cast<std::uint32_t>(
      std::find_if(fields.begin(), fields.end(), [](const walk::RatingField& f) { return f.id == std::u16string_view(u"cboNCDYear"); }) -
      fields.begin());
  ASSERT_LT(ncd, fields.size());
  for (std::uint32_t level = 0; level < std::size(kLevels); ++level) {
    SCOPED_TRACE("NCD level " + ToUtf8(kLevels[level].first));
    const Walk steps = {{kDriverAdd, 0}, {kTab, 3}, {kCalculate, 0},
                        {kField, ncd + level * static_cast<std::uint32_t>(fields.size())},
                        {kPreviousInsurer, level}, {kTab, 3}, {kCalculate, 0}, {kIssue, 0}};
    const std::size_t before = Written().size();
    EXPECT_EQ(Play(steps), "");
    const std::vector<peers::WrittenCoverNote> written = Written();
    ASSERT_EQ(written.size(), before + 1) << "no note written\n" << Transcript();
    const std::vector<std::u16string>& w = written[before].fields;
    EXPECT_EQ(ToUtf8(w[52]), ToUtf8(kLevels[level].first));
    EXPECT_TRUE(walk::SameAmount(w[53], kLevels[level].second)) << ToUtf8(w[53]);
  }
}

}  // namespace
}  // namespace pelmar::covernote::testing
