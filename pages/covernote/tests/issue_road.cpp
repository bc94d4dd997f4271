#include "pages/covernote/tests/issue_road.h"

#include <algorithm>

#include "client/proxy/tests/workstation.h"
#include "client/text/delimited.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/session_values.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_issue_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/covernote/proposal_form_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "peers/insurer/stores/motor_cover.h"
#include "platform/automation/ustring.h"
#include "platform/dom/user_input.h"
#include "frontend/dialogs.h"

namespace pelmar::covernote::road {

// The dialogs are installed first because the front-end handlers take their parameters. One
// CoverNoteStore is shared by the cover-note handlers and the print handlers, and the write
// handlers take both of those, so they must come after them.
IssueServer InstallIssueHandlers(peers::InsurerServer& server, PrintKind print, int numbers) {
  IssueServer installed;
  peers::GlbDlgsData dialogs = peers::FixtureGlbDlgsData();
  // Adds one ISM NCD answer for the agent to the fixture's list. installed.ism copies that list
  // before the list is moved into the dialog handlers on the next lines.
  dialogs.ism.push_back({kAgentCode, u"WPC8831", u"850505106262",
                         peers::IsmNcdResponse(u"101", u"NCD000", u"3", u"01012026", u"2", u"01012025", u"31122025",
                                               u"CFA0502", u"CFB0502", kIsmPreviousPolicy),
                         2});
  installed.ism = dialogs.ism;
  installed.dialogs = peers::InstallGlbDlgsHandlers(server, std::move(dialogs));
  peers::InstallToolkitHandlers(server);
  peers::FrontEndData data = peers::FixtureFrontEndData();
  // Delimited list texts are built from these: fields within a record, records within a list, and
  // a parameter appended to a list key.
  const std::u16string F(client::FieldSeparator), R(client::RecordSeparator), P(client::ParamSeparator);
  // The screen's parameters: the stand-in's covers (peers/insurer/stores/motor_cover.h: third
  // party "TP" 1001, comprehensive "CO;TF" 1006, named drivers "TF" 1061, as the fixture set holds
  // them) with the default one, service tax 6%, stamp duty RM10, the placeholder of an unregistered
  // vehicle, the extended covers the rules name (windscreen, additional named driver, all drivers,
  // NCD relief, overturning), and how the office prints.
  data.systemParameters[u"1011"] = peers::DefaultCoverCode();
  for (auto [code, value] : {std::pair{u"1025", u"6"}, {u"1026", u"10"}, {u"1031", u"NEWREG"},
                             {u"1003", u"WS"}, {u"1008", u"ND"}, {u"1021", u"AD"}, {u"1069", u"NR"}, {u"1071", u"OV"},
                             {u"1030", u"INSURED"}, {u"1065", u"01"}, {u"1066", u"02"}})
    data.systemParameters[code] = value;
  // Parameter 1047 is "0" for a pre-printed form and "1" for any other print kind.
  data.systemParameters[u"1047"] = print == PrintKind::PrePrintedForm ? u"0" : u"1";
  // The vehicle makes as the model search knows them.
  data.lists[u"Cavrel.Find.Browse:0"] = u"01" + F + u"PROTON" + R + u"02" + F + u"PERODUA";
  // The motor covers are the fixture's list (CO, TF, TP), each with its Malay text, which the
  // schedule's Malay page prints.
  // The security devices with the flag that asks for a maintenance period (an immobiliser).
  data.lists[u"Find.Browse:7"] = u"01" + F + u"ALARM" + F + u"0" + R + u"02" + F + u"IMMOBILISER" + F + u"1";
  // The same usage list is filed under each private-car class code, because the list key carries
  // the class code after the parameter separator. The class-use list therefore fills whichever of
  // P01 or PC01 the entry picks.
  for (const auto* privateCar : {u"P01", u"PC01"})
    data.lists[u"Cavrel.Find.Browse:6" + P + privateCar] =
        u"01" + F + u"Private use" + F + u"Kegunaan persendirian" + R + u"02" + F + u"Business use" + F +
        u"Kegunaan perniagaan";
  installed.frontEnd = peers::InstallFrontEndHandlers(server, data, installed.dialogs->Parameters());
  // The fixture stock, but the agent's own numbers run from A-000501 for as many as asked.
  auto store = std::make_shared<peers::CoverNoteStore>();
  // Every fixture range is copied except the agent's own. The agent's numbers are then added
  // afresh: with numbers = 3, the agent holds A 501 to 503.
  for (const peers::StockRange& range : peers::FixtureStockRanges())
    if (range.agent != kAgentCode) store->stock.AddRange(range.agent, range.series, range.from, range.to);
  store->stock.AddRange(kAgentCode, u"A", 501, 500 + numbers);
  installed.coverNotes = peers::InstallCoverNoteHandlers(server, peers::FixtureCoverNoteData(), store);
  installed.rates = RoadPremiumRates();
  installed.premium = peers::InstallPremiumHandlers(server, installed.rates);
  installed.stored = peers::InstallCoverNotePrintHandlers(server, peers::FixtureCoverNotePrintData(), store);
  // The write handlers are given the cover-note state and the print store installed above, so a
  // written note is in the same store that a later print reads.
  installed.write = peers::InstallCoverNoteWriteHandlers(server, installed.coverNotes, installed.stored);
  // The client write and the issue's checks (anti-money-laundering details, road-tax cover notes).
  installed.checks = peers::InstallCoverNoteIssueHandlers(server, peers::InstallDocumentReadHandlers(server));
  installed.proposalForms = peers::InstallProposalFormHandlers(server);
  return installed;
}

peers::PremiumRates RoadPremiumRates() {
  peers::PremiumRates rates = peers::FixturePremiumRates();
  // P01, PC01 and C01 are each priced with a copy of the fixture's "PC" class rates, so the road's
  // class codes are rated like that class.
  for (const auto* rated : {u"P01", u"PC01", u"C01"}) rates.classes[rated] = rates.classes[u"PC"];
  return rates;
}

void WriteSession() { client::testing::WriteSessionValues({kUserId, kAgentCode, u"A"}); }

// Records the box text first, so Seen counts every box. Only the first rule whose text occurs in
// the box text, or equals the caption, sets the answer; the headless UI then shows the box with
// that answer.
int BoxAnswers::MessageBox(ui::WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                           std::uint32_t style) {
  seen_.emplace_back(text);
  for (const Rule& rule : rules_)
    if (text.find(rule.text) != std::u16string_view::npos || caption == rule.text) {
      headless_->Answer(rule.button);
      break;
    }
  return headless_->MessageBox(owner, text, caption, style);
}

// Counts exact matches of the whole text, unlike the rules, which match on a contained text.
int BoxAnswers::Seen(std::u16string_view text) const {
  return static_cast<int>(std::count(seen_.begin(), seen_.end(), text));
}

// The box counts taken before the command and compared after it isolate the boxes raised by this
// issue alone. A review box means the screen treated the premium as not calculated; a
// recalculation box is a failure unless the test asked for one.
bool IssueRoad::Issue() {
  const int reviews = boxes_.Seen(kReviewPremium);
  const int recalculations = boxes_.Seen(kRecalculated);
  if (!Command(u"cmdPrint")) return false;
  bool expected = true;
  if (boxes_.Seen(kReviewPremium) > reviews) {
    failures_.push_back("Issue: the premium was taken as not calculated");
    expected = false;
  }
  if (boxes_.Seen(kRecalculated) > recalculations && !recalculationExpected_) {
    failures_.push_back("Issue: the premium calculated was calculated again");
    expected = false;
  }
  // The expectation holds for one issue only. If the command could not be given, the method
  // returns before this line, so the expectation is kept.
  recalculationExpected_ = false;
  return expected;
}

// BuildMenu reports success as "0". When COVISSUE is not shown, its parent is chosen first so the
// entry can be reached. The cookie is set before the page opens, as OpenScreen does.
bool IssueRoad::OpenFromMenu(std::u16string_view role) {
  if (fe_.BuildMenu(role) != u"0") return false;
  const frontend::MenuEntry* entry = fe_.FindMenu(u"COVISSUE");
  if (!entry || entry->page != u"COVMain.htm") return false;
  if (!fe_.MenuShown(u"COVISSUE")) fe_.ChooseMenu(entry->parent);
  fe_.MainWindow()->ExecScript(u"SetCookie('Cover Note','IssueCN')");
  return fe_.ChooseMenu(u"COVISSUE") && fe_.CurrentPage() == u"COVMain.htm";
}

bool IssueRoad::OpenScreen() {
  fe_.MainWindow()->ExecScript(u"SetCookie('Cover Note','IssueCN')");
  fe_.Show(u"COVMain.htm");
  return fe_.CurrentPage() == u"COVMain.htm";
}

// A missing element is reported and comes back null. A hidden or disabled element is reported and
// returns null explicitly. Either way, callers act only on an element the user could reach.
dom::ElementPtr IssueRoad::Find(std::u16string_view id, Problems& problems) const {
  auto doc = fe_.TabDocument();
  dom::ElementPtr element = doc ? doc->GetElementById(id) : nullptr;
  if (!element) {
    problems.push_back(ToUtf8(id) + ": not on the page");
  } else if (!element->Shown() || element->Disabled()) {
    problems.push_back(ToUtf8(id) + ": not open to the user");
    return nullptr;
  }
  return element;
}

// A missing or invisible button returns false with no failure recorded. A visible but disabled
// button is recorded as a failure, naming the focused tab.
bool IssueRoad::Command(std::u16string_view id) {
  const frontend::CmdButton* button = fe_.CommandButton(id);
  if (!button || !button->visible) return false;
  if (!button->enabled) {
    failures_.push_back(ToUtf8(id) + " was disabled on " + ToUtf8(fe_.FocusedTab()));
    return false;
  }
  return fe_.ChooseCommand(id);
}

bool IssueRoad::ChooseTab(std::u16string_view tab, Problems& problems) {
  if (fe_.FocusedTab() == tab) return true;
  if (!fe_.ChooseTab(tab) || fe_.FocusedTab() != tab) {
    problems.push_back("tab " + ToUtf8(tab) + " could not be chosen (" + ToUtf8(fe_.FocusedTab()) + " shown)");
    return false;
  }
  return true;
}

void IssueRoad::Keep(std::u16string_view id, std::u16string shown) {
  kept_.push_back({std::u16string(id), std::move(shown)});
}

// With keepFilled set, a field that already holds a value is kept and nothing is typed. A field
// left empty after typing a non-empty text is reported, because the page did not take the input.
void IssueRoad::Type(std::u16string_view id, std::u16string_view text, Problems& problems) {
  if (auto element = Find(id, problems)) {
    if (keepFilled_ && !element->Value().empty()) return Keep(id, element->Value());
    dom::user::Enter(element, text);
    if (element->Value().empty() && !text.empty())
      problems.push_back(ToUtf8(id) + ": \"" + ToUtf8(text) + "\" not taken");
  }
}

void IssueRoad::Pick(std::u16string_view id, const std::vector<std::u16string>& shownTexts, Problems& problems) {
  // A list the page filled and closed itself (the state of a postcode) needs nothing more.
  auto doc = fe_.TabDocument();
  // The element is read directly rather than through Find, because Find would report a disabled
  // list as a problem. A disabled list already showing a wanted option is accepted silently.
  if (dom::ElementPtr list = doc ? doc->GetElementById(id) : nullptr; list && list->Disabled())
    for (const auto& option : list->Options())
      if (option->Selected())
        for (const std::u16string& wanted : shownTexts)
          if (EqualsNoCase(option->Text(), wanted) || option->Value() == wanted) return;
  auto element = Find(id, problems);
  if (!element) return;
  // Under keepFilled, only a selected option with a non-empty value counts as filled, so a blank
  // first option is still replaced.
  if (keepFilled_)
    for (const auto& option : element->Options())
      if (option->Selected() && !option->Value().empty()) return Keep(id, option->Text());
  // The order of shownTexts is the order of preference. An option matches by its text ignoring
  // case, or by its exact value. For example, {u"Private use", u"01"} picks the first option that
  // matches either.
  for (const std::u16string& wanted : shownTexts)
    for (const auto& option : element->Options())
      if (EqualsNoCase(option->Text(), wanted) || option->Value() == wanted) {
        dom::user::Choose(element, option->Value());
        return;
      }
  // The problem lists every option text, so a failing run shows what the list actually offered.
  std::string texts;
  for (const auto& option : element->Options()) texts += " \"" + ToUtf8(option->Text()) + "\"";
  problems.push_back(ToUtf8(id) + ": none of the wanted options among" + texts);
}

void IssueRoad::Tick(std::u16string_view id, Problems& problems) {
  if (auto element = Find(id, problems)) {
    // An option of the same group the document chose stays chosen.
    if (keepFilled_ && !element->Checked() && !element->Name().empty())
      for (const auto& other : fe_.TabDocument()->GetElementsByTagName(u"input"))
        if (other != element && other->Name() == element->Name() && other->Checked()) return Keep(id, other->Id());
    // The element is clicked only when unchecked, since clicking a checked checkbox would clear
    // it.
    if (!element->Checked()) dom::user::Click(element);
    if (!element->Checked()) problems.push_back(ToUtf8(id) + ": not ticked");
  }
}

void IssueRoad::Click(std::u16string_view id, Problems& problems) {
  if (auto element = Find(id, problems)) dom::user::Click(element);
}

Problems IssueRoad::FillCoverTab(const IssueEntry& e) {
  Problems problems;
  keepFilled_ = e.keepFilled;
  if (!ChooseTab(u"COVCover", problems)) return problems;
  Pick(u"cboTransactionType", {u"N"}, problems);
  // The document number comes early, because reading the document fills the entry before the rest
  // of the tab is typed. The check that follows confirms the read left the screen on the Cover
  // tab.
  if (!e.documentNumber.empty()) {
    // Typed and left: the tab reads the document into the entry.
    Type(u"txtDocumentNumber", e.documentNumber, problems);
    if (!fe_.TabDocument() || fe_.FocusedTab() != u"COVCover")
      problems.push_back("txtDocumentNumber: the read left the Cover tab");
  }
  Tick(u"optPersonalType", problems);
  Type(u"txtName", e.name, problems);
  Type(u"txtAddress", e.address1, problems);
  Type(u"txtAddress2", e.address2, problems);
  // The postcode is typed before the town and state are picked, because the page may fill and
  // disable those lists from it.
  Type(u"txtPostal", e.postcode, problems);
  Pick(u"cboTown", {e.town}, problems);
  if (auto state = fe_.TabDocument()->GetElementById(u"cboState"); state && state->Shown())
    Pick(u"cboState", {e.state}, problems);  // the town list gives the state where it is hidden
  Type(u"txtNRIC", e.newIc, problems);
  Type(u"txtOldNRIC", e.oldIc, problems);
  Type(u"txtDOB", e.dateOfBirth, problems);
  Pick(u"cboGender", {e.gender}, problems);
  Pick(u"cboMaritalStat", {e.maritalStatus}, problems);
  Pick(u"cboNationality", {e.nationality}, problems);
  Pick(u"cboInsOcc", {e.occupation}, problems);
  Type(u"txtMobileTel", e.mobile, problems);
  Type(u"txtEmail", e.email, problems);
  Tick(u"optGSTRegisteredNo", problems);
  Tick(u"optGSTVehBizUseNo", problems);
  // The consent to marketing contact, where the office asks for it.
  if (auto consent = fe_.TabDocument()->GetElementById(u"optPDPAYes"); consent && consent->Shown() && !consent->Disabled())
    Tick(u"optPDPAYes", problems);
  // coverType is the id of the option to tick.
  Tick(e.coverType, problems);
  Pick(u"cboClassCode", {e.classCode}, problems);
  Pick(u"cboClassUse", e.classUse, problems);
  Pick(u"cboMotorCoverCode", {e.motorCover}, problems);
  Type(u"txtVehicleNumber", e.vehicleNumber, problems);
  return problems;
}

Problems IssueRoad::FillVehicleTab(const IssueEntry& e) {
  Problems problems;
  keepFilled_ = e.keepFilled;
  if (!ChooseTab(u"COVVeh", problems)) return problems;
  Pick(u"cboVehicleMakeCode", e.make, problems);
  auto doc = fe_.TabDocument();
  auto model = doc->GetElementById(u"txtModel");
  auto search = doc->GetElementById(u"cmdSelectModel");
  // A model the page already filled is kept. Otherwise a read-only model field with a shown search
  // button is filled through the search.
  if (keepFilled_ && model && !model->Value().empty()) {
    Keep(u"txtModel", model->Value());
  } else if (model && model->ReadOnly() && search && search->Shown()) {
    // The model is chosen in the model search of the make, not typed.
    // The read-only field takes no keys: its search text is put in as the page's own search
    // routines read it.
    model->SetValue(e.model);
    // The dialog answer must be set before the click opens the search. The row chosen by modelCode
    // is expected to set txtModel to e.model.
    fe_.AnswerDialogWith(u"dlgSrch.htm", frontend::ChooseRowScript(e.modelCode));
    dom::user::Click(search);
    if (model->Value() != e.model) problems.push_back("txtModel: \"" + ToUtf8(e.model) + "\" not chosen in the search");
  } else {
    Type(u"txtModel", e.model, problems);
  }
  Type(u"txtBody", e.body, problems);
  Type(u"txtCapacity", e.capacity, problems);
  Pick(u"cboVehicleUOMCode", e.capacityUnit, problems);
  Type(u"txtSeatingCapacity", e.seats, problems);
  Type(u"txtYearMade", e.yearMade, problems);
  Type(u"txtEngineNumber", e.engineNumber, problems);
  Type(u"txtChassisNumber", e.chassisNumber, problems);
  Type(u"txtLogBookNumber", e.logBookNumber, problems);
  Pick(u"cboSecurityDevice", e.securityDevice, problems);
  Type(u"txtNoOfClaims", e.claims, problems);
  if (auto hazard = fe_.TabDocument()->GetElementById(u"cboHazard"); hazard && hazard->Shown())
    Pick(u"cboHazard", e.hazardousGoods, problems);
  if (!e.goodsDescription.empty()) Type(u"txtGoodsDescription", e.goodsDescription, problems);
  return problems;
}

Problems IssueRoad::FillNCDTab(const IssueEntry& e) {
  Problems problems;
  keepFilled_ = e.keepFilled;
  if (!ChooseTab(u"COVNCD", problems)) return problems;
  // With no previous insurer given, the tab is left after ticking No, and only if that option is
  // open to the user.
  if (e.exInsurerChoice.empty()) {
    // No previous insurer, where the tab asks (a new business may not be asked): no NCD to confirm.
    if (auto none = fe_.TabDocument()->GetElementById(u"optExInsurerNo"); none && none->Shown() && !none->Disabled())
      Tick(u"optExInsurerNo", problems);
    return problems;
  }
  // The previous insurer chosen in its search, the previous vehicle typed, and the NCD enquired
  // from ISM: the question answered Yes, the wait shown until ISM's answer fills the tab.
  Tick(u"optExInsurerYes", problems);
  // The search answer is set before the link opens the dialog. The Yes rule likewise has to be in
  // place before the ISM link raises its confirmation.
  fe_.AnswerDialog(u"dlgSrch.htm", Variant(e.exInsurerChoice));
  Click(u"lnkSearchExInsurer", problems);
  Type(u"txtExVehNo", e.exVehicleNumber, problems);
  boxes_.When(u"This ISM enquiry is for", ui::IDYES);
  Click(u"lnkNCDISM", problems);
  return problems;
}

Problems IssueRoad::FillPremiumTab(const IssueEntry& e) {
  Problems problems;
  keepFilled_ = e.keepFilled;
  if (!ChooseTab(PremiumTab(), problems)) return problems;
  Type(u"txtVehicleSumInsured", e.sumInsured, problems);
  Pick(u"cboRegion", e.region, problems);
  if (!e.payMode.empty()) Pick(u"cboPayMode", e.payMode, problems);
  return problems;
}

// Each fill runs through a pointer to a member function, and its problems are appended in turn. A
// tab that fails does not stop the tabs after it.
Problems IssueRoad::FillAll(const IssueEntry& entry) {
  Problems all;
  for (auto fill : {&IssueRoad::FillCoverTab, &IssueRoad::FillVehicleTab, &IssueRoad::FillNCDTab,
                    &IssueRoad::FillPremiumTab}) {
    Problems some = (this->*fill)(entry);
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

// Returns the first premium tab whose button is visible. If none is visible it falls back to
// COVPrem, so that ChooseTab reports the failure.
std::u16string IssueRoad::PremiumTab() const {
  for (const auto* tab : {u"COVPrem", u"COVNPrem", u"COVOPrem"})
    if (const frontend::TabButton* button = fe_.Tab(tab); button && button->visible) return tab;
  return u"COVPrem";
}

// Form controls return their value and any other element its inner text. The result is empty when
// there is no tab document or no element with that id.
std::u16string IssueRoad::Shown(std::u16string_view id) const {
  auto doc = fe_.TabDocument();
  dom::ElementPtr element = doc ? doc->GetElementById(id) : nullptr;
  if (!element) return {};
  if (element->Is(u"input") || element->Is(u"select") || element->Is(u"textarea")) return element->Value();
  return element->InnerText();
}

}  // namespace pelmar::covernote::road
