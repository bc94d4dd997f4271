#pragma once
// The main road of one cover-note issue as a user takes it in the headless front end, shared by
// the demo, the end-to-end test and the cover-note benchmark:
//   - the insurer-server stand-in with every operation the screen, the calculation, the issue, the
//     write and the print call (`InstallIssueHandlers`);
//   - the screen opened from the menu ("Cover Note" > "Issue Cover Note" shows "COVMain.htm");
//   - the Cover, Vehicle, NCD and premium tabs filled by typing and choosing (`dom::user`), each
//     tab chosen from the tab buttons as a user does, so the frame page saves the tab left;
//   - Calculate and Issue from the command buttons, the workflow's message boxes answered by
//     `BoxAnswers` and its dialog pages by the front end's scripted answers.
// Everything is done through what a user sees and does; the caller checks what the screen, the
// boxes, the server and the printouts show.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/frontend.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/insurer_server.h"
#include "platform/ui/headless.h"

namespace pelmar::peers {
struct FrontEndState;
struct CoverNoteState;
class GlbDlgsHandlers;
struct CoverNoteStore;
struct CoverNoteWriteState;
struct CoverNoteIssueState;
struct ProposalFormState;
struct PremiumRequests;
}  // namespace pelmar::peers

namespace pelmar::covernote::road {

// The agent the road issues for (agent01 of the stand-ins' login fixture, agent code A0001).
inline constexpr char16_t kUserId[] = u"agent01";
inline constexpr char16_t kAgentCode[] = u"A0001";

// What the road's stand-in keeps.
struct IssueServer {
  std::shared_ptr<peers::FrontEndState> frontEnd;
  std::shared_ptr<peers::GlbDlgsHandlers> dialogs;  // the system parameters the screen reads one by one
  std::shared_ptr<peers::CoverNoteState> coverNotes;
  std::shared_ptr<peers::CoverNoteStore> stored;  // the cover notes the server can read back
  std::shared_ptr<peers::CoverNoteWriteState> write;  // the writes, and the answers queued for them
  std::shared_ptr<peers::CoverNoteIssueState> checks;  // the clients written
  std::shared_ptr<peers::ProposalFormState> proposalForms;  // the notes whose proposal form was printed
  std::shared_ptr<peers::PremiumRequests> premium;  // statuses and answers a test asks of the premium operations
  peers::PremiumRates rates;  // the rates the premium operations answer from
  std::vector<peers::IsmNcdScenario> ism;  // ISM's answers, by agent, vehicle and identity number
};

// The road's vehicle whose NCD ISM knows: WPC 8831 of identity number 850505-10-6262, insured by
// ALPHA INSURANCE ("INS01") before under the policy `kIsmPreviousPolicy`; ISM answers the NCD
// enquiry after two polls with level 3 from 1 January 2026, and confirms it.
inline constexpr char16_t kIsmVehicle[] = u"WPC 8831";
inline constexpr char16_t kIsmPreviousPolicy[] = u"VPA/25/0088310";
inline constexpr char16_t kIsmInsurerChoice[] = u"True;INS01;ALPHA INSURANCE";

// How the office prints cover notes: on the pre-printed form through the printer batch file
// (system parameter 1047 "0"), or as the banded report.
enum class PrintKind { PrePrintedForm, Report };

// Installs the operations of an issue on the stand-in: the toolkit's, the front end's (with the
// screen's system parameters), the global dialogs' (numbering), the cover-note lookups, the
// premium operations (the private-car classes "P01" and "PC01", and the goods vehicle "C01", rated
// as "PC"), the print reads, the proposal form printed after a commercial vehicle's issue and
// the cover-note write over the agents' number stock (A0001: `numbers` numbers from A-000501, the
// fixture's twenty by default), the document reads, the client write and the issue's checks.
IssueServer InstallIssueHandlers(peers::InsurerServer& server, PrintKind print = PrintKind::PrePrintedForm,
                                 int numbers = 20);

// The rates the road's premium operations answer with: the stand-in's fixture rates, the private
// cars "P01" and "PC01" and the goods vehicle "C01" rated as "PC".
peers::PremiumRates RoadPremiumRates();

// The session values login leaves for the pages (user, agent A0001 of type "A", no read-only,
// no transaction password).
void WriteSession();

// What the user types and chooses. Lists are chosen by the text shown (or the value when no
// option shows that text), as a user picks from a list.
struct IssueEntry {
  // A document read into the entry before the rest is typed (a proposal of a new business, read
  // when its number is typed and left); empty: none.
  std::u16string documentNumber;
  // The screen opened with a document read (a proposal handed over): the road types a field,
  // chooses a list and ticks an option only where the screen shows nothing yet; what the document
  // filled stays as it is (`IssueRoad::Kept` lists it). The values below then serve only the
  // fields the document left empty.
  bool keepFilled = false;
  std::u16string name = u"TAN AH KOW";
  std::u16string address1 = u"12 JALAN AMPANG";
  std::u16string address2 = u"TAMAN MELAWATI";
  std::u16string postcode = u"50450";
  std::u16string town = u"KUALA LUMPUR";
  std::u16string state = u"WILAYAH PERSEKUTUAN";
  std::u16string newIc = u"800101-14-5555";
  std::u16string oldIc = u"A1234567";
  std::u16string dateOfBirth = u"01/01/1980";
  std::u16string gender = u"MALE";
  std::u16string maritalStatus = u"MARRIED";
  std::u16string nationality = u"MALAYSIAN";
  std::u16string occupation = u"CLERK";
  std::u16string mobile = u"0123456789";
  std::u16string email = u"tan.ahkow@example.com.my";
  std::u16string coverType = u"optPrivateCover";  // optCommercialCover: a commercial vehicle
  std::u16string classCode = u"Private Car";
  std::vector<std::u16string> classUse = {u"SOCIAL, DOMESTIC AND PLEASURE", u"Private use"};
  std::u16string motorCover = u"Comprehensive";
  std::u16string vehicleNumber = u"BKR 2024";
  std::vector<std::u16string> make = {u"PROTON"};
  std::u16string model = u"SAGA 1.3";
  std::u16string modelCode = u"P01SAGA";  // its row in the model search
  std::u16string capacity = u"1299";
  std::vector<std::u16string> capacityUnit = {u"CUBIC CAPACITY", u"CC"};
  std::u16string seats = u"5";
  std::u16string yearMade = u"2020";
  std::u16string engineNumber = u"ENG-88421";
  std::u16string chassisNumber = u"CHS-88421";
  std::u16string body = u"SALOON";
  std::u16string logBookNumber = u"LB-5521093";
  std::vector<std::u16string> securityDevice = {u"ALARM"};
  // A commercial vehicle's answers, where the Vehicle tab asks: hazardous goods carried, and the
  // goods (typed; empty: none).
  std::vector<std::u16string> hazardousGoods = {u"NO"};
  std::u16string goodsDescription;
  std::u16string claims = u"0";
  // The previous insurer, where the NCD tab asks: the insurer search's answer ("True;INS01;ALPHA
  // INSURANCE") and the previous vehicle number; with them the NCD is enquired from ISM on the
  // tab (the question answered Yes) and confirmed at the issue. Empty: no previous insurer.
  std::u16string exInsurerChoice;
  std::u16string exVehicleNumber;
  std::u16string sumInsured = u"45000";
  std::vector<std::u16string> region = {u"WEST MALAYSIA"};
  // The first the list offers; none chosen when empty (online payment comes with a document read
  // into the entry, the premium pages do not offer it).
  std::vector<std::u16string> payMode = {u"CASH"};
};

// Message boxes answered by what they say: the first rule whose text occurs in the box's text
// (or caption) gives the button; without one Enter presses the default button. Every box stays
// in the headless interface's transcript.
class BoxAnswers : public ui::UserInterface {
 public:
  explicit BoxAnswers(std::shared_ptr<ui::HeadlessUi> headless) : headless_(std::move(headless)) {}
  void When(std::u16string text, int button) { rules_.push_back({std::move(text), button}); }
  void Clear() { rules_.clear(); }
  ui::WindowHandle ActiveWindow() override { return headless_->ActiveWindow(); }
  // How many boxes so far said this text.
  int Seen(std::u16string_view text) const;
  int MessageBox(ui::WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                 std::uint32_t style) override;

 private:
  struct Rule {
    std::u16string text;
    int button;
  };
  std::shared_ptr<ui::HeadlessUi> headless_;
  std::vector<Rule> rules_;
  std::vector<std::u16string> seen_;
};

// The box of the issue that sends the user to the premium tab of an entry without a premium calculated.
inline constexpr char16_t kReviewPremium[] = u"Please double check the premium data before proceed with issuance.";
// The box of the issue that calculates the premium again after a change of its factors.
inline constexpr char16_t kRecalculated[] =
    u"Some premium factors was changed. This premium will be recalculated automatically.";

// One user action that did not take (an element missing or not shown, a list without the text).
using Problems = std::vector<std::string>;

class IssueRoad {
 public:
  IssueRoad(frontend::FrontEnd& fe, BoxAnswers& boxes) : fe_(fe), boxes_(boxes) {}

  // The menu of the role; "Cover Note" opened, "Issue Cover Note" chosen (its entry script sets
  // the cookie "Cover Note" to "IssueCN" first, as the front end's menu does for this screen).
  bool OpenFromMenu(std::u16string_view role);
  // The same screen shown directly, as the menu entry shows it (no menu read).
  bool OpenScreen();

  // Each fill chooses its tab first (the tab left is saved by the frame page). The Vehicle tab's
  // model is typed, or chosen in the model search where the tab has one (the front end's dialog
  // pages must be added).
  Problems FillCoverTab(const IssueEntry& entry);
  Problems FillVehicleTab(const IssueEntry& entry);
  Problems FillNCDTab(const IssueEntry& entry);
  Problems FillPremiumTab(const IssueEntry& entry);
  Problems FillAll(const IssueEntry& entry);

  // The command buttons, as the user presses them.
  bool Calculate() { return Command(u"cmdCalculate"); }
  // Issue, pressed once. False (and a problem noted) when the button is not there or disabled, when
  // the workflow says the premium is not calculated, or when it calculates the premium again
  // unless the user changed a factor after Calculate (`ExpectRecalculation` before Issue).
  bool Issue();
  void ExpectRecalculation() { recalculationExpected_ = true; }
  bool Reset() { return Command(u"cmdReset"); }
  // What did not go as the user expects: a command button disabled (nothing is given), a premium
  // taken as not calculated, a calculation the user did not ask for.
  const std::vector<std::string>& Failures() const { return failures_; }

  // What the fills of an entry that keeps what a document filled left as the screen showed it:
  // the element id and the value (a list's text shown, the id of the option of a group chosen),
  // in the order met.
  const std::vector<std::pair<std::u16string, std::u16string>>& Kept() const { return kept_; }

  // The premium tab the screen shows for the entry (tariff, rated or other).
  std::u16string PremiumTab() const;

  // What the tab shown shows: a form control's value, else the element's text; "" when absent.
  std::u16string Shown(std::u16string_view id) const;

 private:
  bool Command(std::u16string_view id);
  bool ChooseTab(std::u16string_view tab, Problems& problems);
  void Type(std::u16string_view id, std::u16string_view text, Problems& problems);
  void Pick(std::u16string_view id, const std::vector<std::u16string>& shownTexts, Problems& problems);
  void Tick(std::u16string_view id, Problems& problems);
  void Click(std::u16string_view id, Problems& problems);
  dom::ElementPtr Find(std::u16string_view id, Problems& problems) const;
  void Keep(std::u16string_view id, std::u16string shown);

  frontend::FrontEnd& fe_;
  BoxAnswers& boxes_;
  std::vector<std::string> failures_;
  bool recalculationExpected_ = false;
  bool keepFilled_ = false;  // the entry being filled keeps what a document filled
  std::vector<std::pair<std::u16string, std::u16string>> kept_;
};

}  // namespace pelmar::covernote::road
