/*
 * Drives the proposal page of a frontend the way a user would, for tests. InstallProposalHandlers
 * wires the parameter, document-read and proposal-write handlers onto a server and returns the
 * proposal store they share. Open loads the page with the category in a cookie, and the Fill
 * methods choose each tab and enter a ProposalEntry into its fields. Every field step goes through
 * Find, so a missing, hidden or disabled control, or a value the page refuses, becomes a line in
 * Problems instead of stopping the run. CoverNoteEntryOf copies the same entry into a cover-note
 * issue entry.
 */
#include "pages/proposal/tests/proposal_road.h"

#include "frontend/dialogs.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/proposal/proposal_parameters.h"
#include "peers/insurer/proposal/proposal_write.h"
#include "platform/automation/ustring.h"
#include "platform/dom/user_input.h"

namespace pelmar::proposal::road {

std::shared_ptr<peers::ProposalStore> InstallProposalHandlers(peers::InsurerServer& server,
                                                              const covernote::road::IssueServer& issue) {
  peers::AddProposalParameters(*issue.frontEnd);
  auto documents = peers::InstallDocumentReadHandlers(server);
  // The write handler is given the same proposals store the read handlers hold, and that pointer
  // is the one returned.
  peers::InstallProposalWriteHandler(server, documents->proposals);
  return documents->proposals;
}

bool ProposalRoad::Open(std::u16string_view category) {
  // The cookie is set before Show so that it is already in place when the page loads.
  fe_.Cookies().Set(u"Proposal", std::u16string(category));
  fe_.Show(u"mpromain.htm");
  fe_.Settle();
  // Open succeeds only if, after settling, the current page is mpromain.htm and it has a page
  // class.
  return fe_.CurrentPage() == u"mpromain.htm" && fe_.CurrentPageClass() != nullptr;
}

Problems ProposalRoad::FillProposerTab(const ProposalEntry& e) {
  Problems problems;
  // If the tab cannot be chosen, its problem is already recorded and no fields are tried, since
  // they would be looked for on whichever tab is shown.
  if (!ChooseTab(u"Proposer", problems)) return problems;
  Tick(u"optPersonal", problems);
  Type(u"txtInsuredName", e.name, problems);
  Type(u"txtAdd", e.address1, problems);
  Type(u"txtAdd2", e.address2, problems);
  Type(u"txtPostCode", e.postcode, problems);
  // An empty text picks the first option with a non-empty value, so nationality takes whatever
  // comes first rather than a value from the entry.
  Pick(u"cboNationality", u"", problems);
  Pick(u"cboGender", e.gender, problems);
  Pick(u"cboMaritalStat", e.maritalStatus, problems);
  Type(u"txtNRIC", e.newIc, problems);
  Type(u"txtOldIC", e.oldIc, problems);
  Type(u"txtDOB", e.dateOfBirth, problems);
  Type(u"txtLicenseDate", e.licenceDate, problems);
  Type(u"txtHouseTel", e.houseTel, problems);
  Type(u"txtMobileTel", e.mobileTel, problems);
  Type(u"txtEmail", e.email, problems);
  Tick(u"optGSTNo", problems);
  Tick(u"optVehBizNo", problems);
  Type(u"txtVehNo", e.vehicleNumber, problems);
  return problems;
}

Problems ProposalRoad::FillVehicleTab(const ProposalEntry& e) {
  Problems problems;
  if (!ChooseTab(u"Vehicle", problems)) return problems;
  Pick(u"cboMake", e.make, problems);
  // The model is chosen in the model search of the make. The read-only field takes no keys: its
  // search text is put in as the page's search reads it.
  auto doc = fe_.TabDocument();
  if (dom::ElementPtr model = doc ? doc->GetElementById(u"txtModel") : nullptr) model->SetValue(e.model);
  // The dialog answer is registered before the click that opens the search dialog; the row script
  // picks the row by modelCode.
  fe_.AnswerDialogWith(u"dlgSrch.htm", frontend::ChooseRowScript(e.modelCode));
  if (auto search = Find(u"lnkSearchModel", problems)) dom::user::Click(search);
  // The search is judged by what txtModel shows afterwards: an empty field means no row was taken.
  if (Shown(u"txtModel").empty()) problems.push_back("txtModel: \"" + ToUtf8(e.model) + "\" not chosen in the search");
  Type(u"txtYearMake", e.yearMade, problems);
  Type(u"txtEngineNo", e.engineNumber, problems);
  Type(u"txtChassisNo", e.chassisNumber, problems);
  Type(u"txtLogbookNo", e.logBookNumber, problems);
  Pick(u"cboSecurityDevice", e.securityDevice, problems);
  Type(u"txtNoOfClaims", e.claims, problems);
  return problems;
}

Problems ProposalRoad::FillNCDTab(const ProposalEntry&) {
  Problems problems;
  // NCD has no fields, so only the tab choice is checked and no early return is needed.
  ChooseTab(u"NCD", problems);
  return problems;
}

Problems ProposalRoad::FillPremiumTab(const ProposalEntry& e) {
  Problems problems;
  if (!ChooseTab(PremiumTab(), problems)) return problems;
  // The sum insured field has a different id on each premium tab.
  Type(PremiumTab() == u"Premium" ? u"txtVehSum" : u"txtVehicleSumInsured", e.sumInsured, problems);
  return problems;
}

Problems ProposalRoad::FillAll(const ProposalEntry& e) {
  Problems all;
  // Tabs are filled in this order, and every tab is tried even after earlier ones report problems.
  // The lists are joined in the same order.
  for (auto fill : {&ProposalRoad::FillProposerTab, &ProposalRoad::FillVehicleTab, &ProposalRoad::FillNCDTab,
                    &ProposalRoad::FillPremiumTab}) {
    Problems some = (this->*fill)(e);
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

std::u16string ProposalRoad::PremiumTab() const {
  const frontend::TabButton* rated = fe_.Tab(u"RMTPremium");
  // RMTPremium is used only when that tab button exists and is visible; otherwise the Premium tab
  // is assumed.
  return rated && rated->visible ? u"RMTPremium" : u"Premium";
}

std::u16string ProposalRoad::TotalPremium() const {
  return Shown(PremiumTab() == u"Premium" ? u"txtTotalPrem" : u"lblTotalPremium");
}

std::u16string ProposalRoad::Shown(std::u16string_view id) const {
  auto doc = fe_.TabDocument();
  dom::ElementPtr element = doc ? doc->GetElementById(id) : nullptr;
  if (!element) return {};
  // Form controls report their value and other elements their rendered text. A missing document or
  // element gives an empty string.
  if (element->Is(u"input") || element->Is(u"select") || element->Is(u"textarea")) return element->Value();
  return element->InnerText();
}

bool ProposalRoad::Command(std::u16string_view id) {
  const frontend::CmdButton* button = fe_.CommandButton(id);
  // A hidden or disabled button counts as not chosen and is never pressed.
  if (!button || !button->visible || !button->enabled) return false;
  bool chosen = fe_.ChooseCommand(id);
  // The page is settled even when ChooseCommand returns false.
  fe_.Settle();
  return chosen;
}

bool ProposalRoad::ChooseTab(std::u16string_view tab, Problems& problems) {
  // An already focused tab is not chosen again, and no settle is done.
  if (fe_.FocusedTab() == tab) return true;
  // The choice counts only if focus actually moved to the tab afterwards. The message names the
  // tab that is shown instead.
  if (!fe_.ChooseTab(tab) || fe_.FocusedTab() != tab) {
    problems.push_back("tab " + ToUtf8(tab) + " could not be chosen (" + ToUtf8(fe_.FocusedTab()) + " shown)");
    return false;
  }
  fe_.Settle();
  return true;
}

dom::ElementPtr ProposalRoad::Find(std::u16string_view id, Problems& problems) const {
  auto doc = fe_.TabDocument();
  dom::ElementPtr element = doc ? doc->GetElementById(id) : nullptr;
  // A missing element returns null with one message, and a hidden or disabled one returns null
  // with another. Callers therefore act only on an element that exists, is shown and is enabled.
  if (!element) {
    problems.push_back(ToUtf8(id) + ": not on the page");
  } else if (!element->Shown() || element->Disabled()) {
    problems.push_back(ToUtf8(id) + ": not open to the user");
    return nullptr;
  }
  return element;
}

void ProposalRoad::Type(std::u16string_view id, std::u16string_view text, Problems& problems) {
  if (auto element = Find(id, problems)) {
    dom::user::Enter(element, text);
    // A field left empty after non-empty text was typed means the page refused the input. Typing
    // empty text is never reported.
    if (element->Value().empty() && !text.empty())
      problems.push_back(ToUtf8(id) + ": \"" + ToUtf8(text) + "\" not taken");
  }
}

void ProposalRoad::Pick(std::u16string_view id, std::u16string_view shownText, Problems& problems) {
  auto element = Find(id, problems);
  if (!element) return;
  for (const auto& option : element->Options()) {
    // Non-empty text matches an option's shown text ignoring case, or its value exactly. For
    // example, "male" matches an option shown as "Male", and the first match wins.
    bool wanted = shownText.empty() ? !option->Value().empty()
                                    : EqualsNoCase(option->Text(), shownText) || option->Value() == shownText;
    if (wanted) {
      dom::user::Choose(element, option->Value());
      return;
    }
  }
  // With no match, every option's text is listed in the problem to show what was offered.
  std::string texts;
  for (const auto& option : element->Options()) texts += " \"" + ToUtf8(option->Text()) + "\"";
  problems.push_back(ToUtf8(id) + ": \"" + ToUtf8(shownText) + "\" not among" + texts);
}

void ProposalRoad::Tick(std::u16string_view id, Problems& problems) {
  if (auto element = Find(id, problems)) {
    // An already ticked element is not clicked, since a click could untick a checkbox. The state
    // is read again after clicking.
    if (!element->Checked()) dom::user::Click(element);
    if (!element->Checked()) problems.push_back(ToUtf8(id) + ": not ticked");
  }
}

covernote::road::IssueEntry CoverNoteEntryOf(const ProposalEntry& e) {
  covernote::road::IssueEntry entry;
  entry.keepFilled = true;
  entry.name = e.name;
  entry.address1 = e.address1;
  entry.address2 = e.address2;
  entry.postcode = e.postcode;
  entry.newIc = e.newIc;
  entry.oldIc = e.oldIc;
  entry.dateOfBirth = e.dateOfBirth;
  entry.gender = e.gender;
  entry.maritalStatus = e.maritalStatus;
  entry.vehicleNumber = e.vehicleNumber;
  entry.make = {e.make};
  entry.model = e.model;
  entry.modelCode = e.modelCode;
  entry.yearMade = e.yearMade;
  entry.engineNumber = e.engineNumber;
  entry.chassisNumber = e.chassisNumber;
  entry.logBookNumber = e.logBookNumber;
  entry.email = e.email;
  // mobileTel maps to mobile. houseTel, licenceDate, securityDevice and claims are not copied.
  entry.mobile = e.mobileTel;
  entry.sumInsured = e.sumInsured;
  return entry;
}

}  // namespace pelmar::proposal::road
