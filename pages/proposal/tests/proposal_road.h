#pragma once
// The main road of a proposal as a user takes it in the headless front end, shared by the demo and
// the end-to-end test: the proposal operations on the insurer-server stand-in beside the issue
// road's, the proposal screen ("mpromain.htm") opened for a category, its tabs filled by typing
// and choosing (`dom::user`), then Calculate, Save Proposal, Print Proposal and Print Cover Note
// from the command buttons. The cover-note screen the hand-over opens is completed and issued
// with the issue road (pages/covernote/tests/issue_road.h). Nothing here links the proposal
// pages: the front end creates them (in-process or from the deliverable).
#include <memory>
#include <string>
#include <vector>

#include "pages/covernote/tests/issue_road.h"

namespace pelmar::peers {
class ProposalStore;
}

namespace pelmar::proposal::road {

using covernote::road::Problems;

// The proposal operations over the issue road's stand-in: the system parameters proposal entry
// reads, and the proposal write over the store the proposal reads (and the cover-note screen's
// read of a proposal) answer from. The store is returned.
std::shared_ptr<peers::ProposalStore> InstallProposalHandlers(peers::InsurerServer& server,
                                                              const covernote::road::IssueServer& issue);

// What the user types and chooses on the proposal's tabs (lists by the text shown, else by value;
// an empty choice takes the list's first option with a value).
struct ProposalEntry {
  std::u16string name = u"LEE CHONG WEI";
  std::u16string address1 = u"8 JALAN BUKIT";
  std::u16string address2 = u"TAMAN JAYA";
  std::u16string postcode = u"50000";
  std::u16string newIc = u"800101-14-5555";
  std::u16string oldIc = u"A1234567";
  std::u16string dateOfBirth = u"01/01/1980";
  std::u16string licenceDate = u"01/01/2000";
  std::u16string gender = u"MALE";
  std::u16string maritalStatus = u"SINGLE";
  std::u16string houseTel = u"0312345678";
  std::u16string mobileTel = u"0123456789";
  std::u16string email = u"lee.chongwei@example.com.my";
  std::u16string vehicleNumber = u"WPC 1234";
  std::u16string make = u"PROTON";
  std::u16string model = u"SAGA";
  std::u16string modelCode = u"P01SAGA";  // its row in the model search
  std::u16string yearMade = u"2020";
  std::u16string engineNumber = u"ENG123";
  std::u16string chassisNumber = u"CHS456";
  std::u16string logBookNumber = u"LB789";
  std::u16string securityDevice;  // the first the list offers
  std::u16string claims = u"0";
  std::u16string sumInsured = u"40000";
};

class ProposalRoad {
 public:
  ProposalRoad(frontend::FrontEnd& fe, covernote::road::BoxAnswers& boxes) : fe_(fe), boxes_(boxes) {}

  // "mpromain.htm" shown with the cookie "Proposal" of the category ("PrivateCar", …).
  bool Open(std::u16string_view category);

  // Each fill chooses its tab first (the frame page saves the tab left).
  Problems FillProposerTab(const ProposalEntry& e);
  Problems FillVehicleTab(const ProposalEntry& e);
  Problems FillNCDTab(const ProposalEntry& e);
  Problems FillPremiumTab(const ProposalEntry& e);
  Problems FillAll(const ProposalEntry& e);

  // The command buttons, as the user presses them; false when the button is missing or disabled.
  bool Calculate() { return Command(u"cmdMPCalcPremium"); }
  bool Save() { return Command(u"cmdMPSave"); }
  bool PrintProposal() { return Command(u"cmdMPPrint"); }
  bool PrintCoverNote() { return Command(u"cmdMPPrintCN"); }

  // The premium tab in use ("Premium" or "RMTPremium").
  std::u16string PremiumTab() const;
  // The total premium the premium tab in use shows.
  std::u16string TotalPremium() const;
  // What the tab shown shows: a form control's value, else the element's text; "" when absent.
  std::u16string Shown(std::u16string_view id) const;

 private:
  bool Command(std::u16string_view id);
  bool ChooseTab(std::u16string_view tab, Problems& problems);
  void Type(std::u16string_view id, std::u16string_view text, Problems& problems);
  void Pick(std::u16string_view id, std::u16string_view shownText, Problems& problems);
  void Tick(std::u16string_view id, Problems& problems);
  dom::ElementPtr Find(std::u16string_view id, Problems& problems) const;

  frontend::FrontEnd& fe_;
  covernote::road::BoxAnswers& boxes_;
};

// What the user completes on the cover-note screen the hand-over opened with the proposal read:
// what the hand-over filled is kept (`IssueEntry::keepFilled`); the proposal's own insured and
// vehicle for whatever it left empty, the issue road's defaults for the rest.
covernote::road::IssueEntry CoverNoteEntryOf(const ProposalEntry& e);

}  // namespace pelmar::proposal::road
