// Seeded random walks over what a user does on the amendment screen, on the real pages over
// loopback HTTP against the insurer-server stand-in: a referred note issued by agent01 on the
// cover-note screen (on the rated tab, or on the tariff tab before the rated premiums start), as
// entered or with a fixed-premium cover, is read by clerk01, who then types rating fields through the pages' own events (each field of
// walk::RatingFields, the motor cover and the vehicle's among them, the sum insured, the loading,
// the stamp duty, the licence date, the effective date, the named drivers and their licence dates,
// dates of birth and genders, the extended covers), sets a rating field with no event, changes
// tabs, reads the note again or a number no note bears, resets, calculates and saves, each
// calculation answered accepted, declined, 99, an unlisted code, lost in transit, declined by its
// loading or warned.
//
// After every step, when the note was written again: the whole rating input rebuilt from the
// values written is the last rating the screen asked for (the note's own when it asked for none),
// the stand-in rates it without declining it, every figure written is its figure and its premium
// moves with each factor the user sets (pages/covernote/tests/premium_walk.h). A Save that writes
// nothing has told the user why. The note loads at least once over the walks. A failure names its
// seed and the shortest walk that still fails (PELMAR_WALK replays it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "pages/amendment/amendment_state.h"
#include "pages/amendment/pages/page_classes.h"
#include "pages/covernote/tests/premium_walk.h"
#include "pages/covernote/tests/road_fixture.h"
#include "peers/insurer/amendment/amendment_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "platform/dom/user_input.h"
#include "platform/testsupport/random_walk.h"

namespace pelmar::amendment::test {
namespace {

using covernote::walk::Answer;
using pelmar::test::Walk;
using pelmar::test::WalkAction;
namespace walk = covernote::walk;
using walk::kDriverCells;
using walk::kExtSums;
using walk::kLicenceDates;

constexpr char16_t kNumber[] = u"A-000501";
constexpr char16_t kNumberWithCover[] = u"A-000502";  // the same note issued with a cover

enum Act : std::size_t {
  kSumInsured,
  kLoading,
  kStampDuty,
  kLicenceDate,
  kEffectiveDate,
  kDriverAdd,
  kDriverLicence,
  kDriverRemove,
  kDriverCell,
  kField,
  kFieldQuietly,
  kFieldQuietlySaved,
  kExtAdd,
  kExtSumInsured,
  kExtRemove,
  kTab,
  kRead,
  kCalculate,
  kSave,
  kReset,
  // The no-event table's own steps: a field of walk::QuietFields, a cell of walk::RatingCells set
  // with no event, then Save (accepted).
  kQuietFieldSaved,
  kQuietCellSaved,
};

const std::u16string kSums[] = {u"30000", u"45000", u"52000.50", u"53000", u"60000", u"75000.25"};
const std::u16string kLoadings[] = {u"0", u"10", u"12.5", u"25", u""};
const std::u16string kStamps[] = {u"10.50", u"20", u""};
const std::u16string kEffectiveDates[] = {u"14/12/2026", u"19/12/2026", u"28/12/2026"};
const std::u16string kTabs[] = {u"COVCover", u"COVVeh", u"COVNCD", u"premium"};
// The walk's own note (twice), or a number no note bears.
const std::u16string kReads[] = {u"", u"", u"A-000599"};

std::vector<WalkAction> Actions() {
  auto pick = [](auto& list) {
    return [&list](std::uint32_t c) {
      const std::u16string& v = list[c % std::size(list)];
      return v.empty() ? std::string("(emptied)") : ToUtf8(v);
    };
  };
  auto row = [](std::uint32_t c) { return "row " + std::to_string(c % 4); };
  return {
      {"sum insured", 4, pick(kSums)},
      {"loading", 2, pick(kLoadings)},
      {"stamp duty", 1, pick(kStamps)},
      {"licence date", 3, pick(kLicenceDates)},
      {"effective date", 1, pick(kEffectiveDates)},
      {"named driver added", 2, pick(kLicenceDates)},
      {"named driver's licence date", 2,
       [](std::uint32_t c) { return "row " + std::to_string(c % 4) + ", " + ToUtf8(kLicenceDates[(c / 4) % 5]); }},
      {"named driver removed", 1, row},
      {"named driver's date of birth or gender", 1,
       [](std::uint32_t c) { return "row " + std::to_string(c % 4) + ", " + ToUtf8(kDriverCells[(c / 4) % std::size(kDriverCells)].second); }},
      {"rating field", 10, walk::DescribeRatingField},
      {"rating field set with no event", 4, walk::DescribeRatingField},
      {"rating field set with no event, then Save (accepted)", 4, walk::DescribeRatingField},
      {"extended cover added", 2, [](std::uint32_t c) { return "option " + std::to_string(c % 6); }},
      {"extended cover's sum insured", 1,
       [](std::uint32_t c) { return "row " + std::to_string(c % 4) + ", " + ToUtf8(kExtSums[(c / 4) % 3]); }},
      {"extended cover removed", 1, row},
      {"tab", 2, pick(kTabs)},
      {"note read", 1, [](std::uint32_t c) { return kReads[c % std::size(kReads)].empty() ? std::string("the note") : ToUtf8(kReads[c % std::size(kReads)]); }},
      {"Calculate", 4, walk::AnswerName},
      {"Save, its recalculation", 3, walk::AnswerName},
      {"Reset", 1, nullptr},
  };
}

// The rated premiums start in 2020 (the note issued and amended on the rated tab) or in 2099 (on
// the tariff tab).
class AmendmentWalk : public covernote::testing::RoadFixture, public ::testing::WithParamInterface<bool> {
 protected:
  bool TariffTab() const { return GetParam(); }
  void SetUp() override {
    RoadFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    auto agents = std::make_shared<peers::AgentStore>(peers::FixtureAgents(), peers::FixtureLoginUsers());
    peers::InstallUIUtilityHandlers(*server);
    peers::InstallAmendmentHandlers(*server, issue.coverNotes);
    adminRead = peers::InstallAmendmentReadHandler(*server, issue.stored, agents);
    fe->AddPageFamily(u"amendment");
    // The road's note issued by agent01, the write answering for approval, the referral approved.
    issue.dialogs->Parameters()->SetValue(u"1127", TariffTab() ? u"01/Jan/2099" : u"01/Jan/2020");
    // The note issued twice: as the road enters it, and with the personal-accident cover (a fixed
    // premium) added on the premium tab, for the walks on a premium tab that offers no covers.
    for (const std::u16string number : {kNumber, kNumberWithCover}) {
      if (road_) road_->Reset();
      fe->Settle();
      road_ = std::make_unique<covernote::road::IssueRoad>(*fe, *answers);
      ASSERT_TRUE(road_->OpenScreen());
      covernote::road::IssueEntry entry;
      ASSERT_TRUE(road_->FillAll(entry).empty());
      if (number == kNumberWithCover) {
        walk::Hand hand(*fe, *answers, *road_);
        ASSERT_TRUE(hand.OnTab(u"premium"));
        hand.AddExtendedCover(4);
      }
      ASSERT_TRUE(road_->Calculate());
      issue.write->answers.push_back({9, u"RR000001"});
      issue.write->answers.push_back({0, u""});
      fe->AnswerDialog(u"COVRisk.htm", Variant(BStr(u"OK\uFFFDplease approve")));
      ASSERT_TRUE(road_->Issue());
      Issued& note = issuedNotes[number];
      note.rating = walk::LastRating(*server);
      ASSERT_TRUE(note.rating);
      std::optional<std::vector<std::u16string>> record = adminRead->RecordOf(number);
      ASSERT_TRUE(record);
      note.record = *record;
      ASSERT_EQ(walk::CheckWrittenNote(note.record, note.rating, covernote::road::RoadPremiumRates(),
                                       walk::kAdministratorRecordAsIssued),
                "");
      ASSERT_EQ(walk::Amount(note.record[56]) != 0, number == kNumberWithCover) << ToUtf8(number);
    }
    // clerk01's session.
    LogIn(u"clerk01", u"Clerk001");
    Reg().SetString(registry::Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentCode", u"A0001");
    Reg().SetString(registry::Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentType", u"H");
  }
  void TearDown() override {
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    RoadFixture::TearDown();
  }

  std::string failure;
  void Fail(const std::string& what) {
    if (failure.empty()) failure = what;
  }
  std::string Transcript() const {
    std::string out;
    for (const auto& box : ui->Transcript()) out += "  box: " + ToUtf8(box.text) + "\n";
    return out;
  }
  std::u16string Version() {
    std::optional<std::vector<std::u16string>> w = adminRead->RecordOf(number);
    return w ? (*w)[1] : u"";
  }
  // The number typed and read; a note read brings the premium stored, so the ratings asked for
  // before it count no more.
  void ReadNote(const std::u16string& typed) {
    const std::u16string& read = typed.empty() ? number : typed;
    walk::Hand hand(*fe, *answers, *road_);
    if (!hand.OnTab(u"COVCover")) return;
    if (auto box = fe->TabDocument()->GetElementById(u"txtCoverNoteNumber"); box && !box->Disabled()) {
      box->SetValue(read);
      if (auto button = hand.Open(u"cmdReadCNoteNo")) {
        if (read == number) ratingsFrom = server->Requests().size();
        dom::user::Click(button);
      }
      fe->Settle();
      // The note loaded when the screen shows its insured.
      if (read == number) {
        ++notesRead;
        if (hand.OnTab(u"COVCover") && road_->Shown(u"txtName") == u"TAN AH KOW") ++notesLoaded;
      }
    }
  }

  void Start() {
    failure.clear();
    walk::Ask(*server, *issue.premium, Answer::Accepted);
    answers->Clear();
    const Issued& note = issuedNotes.at(number);
    adminRead->KeepWritten(number, number, note.record);
    asStored = note.rating;
    storedAt = walk::kAdministratorRecordAsIssued;
    version = Version();
    fe->Show(u"CNAAMain.htm");
    fe->Settle();
    if (fe->CurrentPage() != u"CNAAMain.htm") return Fail("the amendment screen did not open");
    server->ClearRequests();
    ReadNote(number);
    const std::u16string premiumTab = TariffTab() ? u"COVPrem" : u"COVNPrem";
    if (road_->PremiumTab() != premiumTab) Fail("the note was read on " + ToUtf8(road_->PremiumTab()));
    // The windscreen cover (option 0) added where the premium tab offers covers (the rated tab; its
    // method closes its sum insured, so it costs its minimum premium).
    if (addCover) {
      walk::Hand hand(*fe, *answers, *road_);
      if (hand.OnTab(u"premium")) hand.AddExtendedCover(0);
    }
  }
  std::u16string number = kNumber;  // the note the walk amends
  bool addCover = false;            // a cover added as the walk starts

  void Step(const pelmar::test::WalkStep& step) {
    const std::uint32_t c = step.choice;
    walk::Hand hand(*fe, *answers, *road_);
    auto blurred = [&] {
      if (auto doc = fe->TabDocument()) dom::user::Blur(doc);
      fe->Settle();
    };
    switch (static_cast<Act>(step.action)) {
      case kSumInsured:
        hand.Type(u"premium", u"txtVehicleSumInsured", kSums[c % std::size(kSums)]);
        return blurred();
      case kLoading:
        hand.Type(u"premium", u"txtLoadPercentage", kLoadings[c % std::size(kLoadings)]);
        return blurred();
      case kStampDuty:
        hand.Type(u"premium", u"txtStampDuty", kStamps[c % std::size(kStamps)]);
        return blurred();
      case kLicenceDate:
        return hand.Type(u"COVCover", u"txtLicenseDate", kLicenceDates[c % std::size(kLicenceDates)]);
      case kEffectiveDate:
        return hand.Type(u"COVCover", u"txtEffectiveDate", kEffectiveDates[c % std::size(kEffectiveDates)]);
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
      case kRead:
        return ReadNote(kReads[c % std::size(kReads)]);
      case kCalculate:
        walk::Ask(*server, *issue.premium, walk::AnswerOf(c), hand.PremiumCall());
        hand.Press(u"cmdCalculate");
        walk::Ask(*server, *issue.premium, Answer::Accepted);
        return;
      case kFieldQuietlySaved:
        // Nothing but the write's own check stands between a value no event announced and the
        // premium written.
        hand.SetRatingField(c, true);
        return Save(hand, walk::Answer::Accepted);
      case kSave:
        return Save(hand, walk::AnswerOf(c));
      case kReset:
        answers->When(u"Reset", ui::IDYES);
        hand.Press(u"cmdReset");
        return;
      case kQuietFieldSaved: {
        const std::vector<walk::RatingField> fields = walk::QuietFields();
        hand.SetField(fields[c % fields.size()], c / static_cast<std::uint32_t>(fields.size()), true);
        return Save(hand, walk::Answer::Accepted);
      }
      case kQuietCellSaved: {
        const auto& cells = walk::RatingCells();
        hand.SetCellQuietly(cells[c % cells.size()], c / static_cast<std::uint32_t>(cells.size()));
        return Save(hand, walk::Answer::Accepted);
      }
    }
  }

  // Save pressed, its recalculation answered `answer`.
  void Save(walk::Hand& hand, walk::Answer answer) {
    const std::u16string before = Version();
    const std::size_t boxes = ui->Transcript().size();
    walk::Ask(*server, *issue.premium, answer, hand.PremiumCall());
    const bool pressed = hand.Press(u"cmdSave");
    walk::Ask(*server, *issue.premium, walk::Answer::Accepted);
    if (pressed && Version() == before && ui->Transcript().size() == boxes)
      Fail("Save wrote nothing and told the user nothing");
  }

  void Check(const std::string& where) {
    std::optional<std::vector<std::u16string>> w = adminRead->RecordOf(number);
    if (!w || (*w)[1] == version) return;
    version = (*w)[1];
    ++saves;
    if (walk::Amount((*w)[56]) != 0) ++savesWithCovers;
    std::optional<peers::RequestRecord> rating = walk::LastRating(*server, ratingsFrom);
    const walk::WrittenAt at = rating ? walk::kAdministratorRecord : storedAt;
    if (!rating) rating = asStored;
    if (std::string wrong = walk::CheckWrittenNote(*w, rating, covernote::road::RoadPremiumRates(), at); !wrong.empty())
      Fail(where + ": the premium written is not the rating of the values written" + wrong);
    asStored = rating;
    storedAt = at;
  }

  // The walks take turns by their first step (a walk replays alike): the note as issued, the note
  // with a cover added as the walk starts, or the note issued with a cover; so that the notes
  // written carry covers' premiums on both premium tabs.
  std::string Play(const Walk& steps, bool coversAtStart = false) {
    const std::uint32_t turn = coversAtStart && !steps.empty() ? steps.front().choice % 3 : 0;
    number = turn == 2 ? kNumberWithCover : kNumber;
    addCover = turn == 1;
    Start();
    for (std::size_t i = 0; i < steps.size() && failure.empty(); ++i) {
      ui->ClearTranscript();
      Step(steps[i]);
      Check("step " + std::to_string(i + 1));
      if (!failure.empty()) failure += "\n" + Transcript();
    }
    return failure;
  }

  int saves = 0;                       // the writes of the note the checks saw
  int savesWithCovers = 0;             // those whose covers carry a premium
  int notesRead = 0, notesLoaded = 0;  // the reads of the note, and those that loaded it
  std::shared_ptr<peers::AdminReadState> adminRead;
  struct Issued {
    std::vector<std::u16string> record;        // the note as issued
    std::optional<peers::RequestRecord> rating;  // its rating
  };
  std::map<std::u16string, Issued> issuedNotes;  // by number
  std::optional<peers::RequestRecord> asStored;  // the rating of the note as the server holds it
  walk::WrittenAt storedAt = walk::kAdministratorRecordAsIssued;  // the screen that rated it
  std::size_t ratingsFrom = 0;                   // the ratings asked since the note was last read
  std::u16string version;
};

// 200 walks of 14 steps: seeds 1 to 100 on each premium tab, the two run side by side.
TEST_P(AmendmentWalk, Walks) {
  pelmar::test::RunWalks(TariffTab() ? "AmendmentWalk/tariff" : "AmendmentWalk/rated", 1, 100, 14, Actions(),
                         [this](const Walk& w) { return Play(w, true); });
  std::printf("[ notes loaded/read ] %d/%d\n", notesLoaded, notesRead);
  std::printf("[ writes with covers' premiums/writes ] %d/%d\n", savesWithCovers, saves);
  if (std::getenv("PELMAR_WALK") == nullptr) {
    EXPECT_GT(notesLoaded, 0) << "the note never loaded in " << notesRead;
    EXPECT_GT(savesWithCovers, 0) << "no note written carried a cover's premium";
  }
}
// The no-event table: from the note read, a named driver added (a cover other than comprehensive is
// written only with one) and calculated on the premium tab, each rating field is given each of its
// values (a list: its first three options) with no event, as a script or a read does, and Save is
// pressed; so is each cell of the named drivers and extended covers, from the note with an extended
// cover added as well. Nothing but the write's own check stands between the value and the premium
// written: the note written must be the stand-in's rating of the values written. The fields none of
// whose values moved the premium written are held to the tab's list.
TEST_P(AmendmentWalk, EachFieldSetWithNoEventIsRatedBeforeTheSave) {
  // Calculate is pressed on the premium tab (the Vehicle tab shows no Calculate). The fields' rows
  // start without extended covers (a cover or class changed clears them, which alone would ask for
  // the calculation); the cells' rows with one.
  const Walk entered = {{kDriverAdd, 0}, {kTab, 3}, {kCalculate, 0}};
  const Walk withCover = {{kDriverAdd, 0}, {kExtAdd, 0}, {kCalculate, 0}};
  // The total premium of the note as the walk left it written, "" when it wrote nothing.
  auto total = [this](const Walk& steps, std::string& failed) {
    const int before = saves;
    failed = Play(steps);
    std::optional<std::vector<std::u16string>> w = adminRead->RecordOf(number);
    return w && saves > before ? (*w)[24] : std::u16string();
  };
  const std::string unmoved = walk::PlayNoEventRows(
      entered, withCover, {kDriverAdd, kField, kTab, kCalculate, kSave, kQuietFieldSaved, kQuietCellSaved, kFieldQuietly}, total);
  // What leaves the premium as it was: a box the page does not take (it holds its own value), a
  // value the recalculation puts back (stamp duty, premiums typed only with their keys), one the
  // input of the tab does not carry, one option only. A field the stand-in stops rating, or the
  // page stops taking, fails here.
  EXPECT_EQ(unmoved, TariffTab() ? std::string(" COVCover cboState; COVCover cboTown; COVVeh cboVehicleMakeCode; COVVeh "
                                              "cboVehicleUOMCode; COVCover txtGSTRegNo; COVCover cboRiskLoc; "
                                              "premium txtStampDuty; premium txtExcessAmount1; "
                                              "premium txtTariffPremium; "
                                              "premium txtBasicPremium; COVVeh txtModel; rowDrv txtDOB; rowDrv "
                                              "txtLicenceDate; rowDrv txtGender; ExtendedCover txtSumInsured;")
                                : std::string(" COVCover cboClassUse; COVCover cboNationality; COVCover cboState; "
                                              "COVCover cboTown; COVVeh cboVehicleUOMCode; premium cboRegion; COVCover "
                                              "txtVehicleNumber; COVCover txtGSTRegNo; COVCover cboRiskLoc; premium "
                                              "txtLoadPercentage; premium txtStampDuty; premium txtOtherCharges; "
                                              "premium txtExcessAmount1; premium txtTariffPremium; premium txtBasicPremium; COVVeh txtModel; "
                                              "rowDrv txtDOB; rowDrv txtLicenceDate; rowDrv txtGender;"));
}

INSTANTIATE_TEST_SUITE_P(PremiumTab, AmendmentWalk, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tariff" : "Rated"; });

}  // namespace
}  // namespace pelmar::amendment::test
