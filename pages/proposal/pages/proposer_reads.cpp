// The Proposer page's reads: a stored proposal, a quotation or a client into the entry. A read
// replaces the record only when a document is applied (a proposal answered 0 or 3, a quotation 0,
// or 2 and its proposal); any other outcome leaves the entry as it was and is reported.
#include "pages/entry/page_access.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/pages/proposer_page.h"
#include "pages/proposal/premium_calc.h"
#include "pages/proposal/record_reads.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/recent_items.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal {

namespace {

namespace page = covernote::page;
namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::Split;

// Shown for any status a read does not name: ReadProposal's other than 0 to 3, ReadQuotation's
// other than 0 to 2, and ReadClient's other than 0 and 1.
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";
// Titles of the message boxes of the proposal and the quotation reads.
constexpr char16_t kGetProposal[] = u"Get Proposal";
constexpr char16_t kGetQuotation[] = u"Get Quotation";
// Ids of command buttons in Frame(), passed to DisableCmdButton and EnableCmdButton after a read.
constexpr char16_t kSave[] = u"cmdMPSave";
constexpr char16_t kPrint[] = u"cmdMPPrint";
constexpr char16_t kPrintCN[] = u"cmdMPPrintCN";
constexpr char16_t kCalculate[] = u"cmdMPCalcPremium";
// A vehicle number equal to this makes both go-link handlers blank and disable the cover period
// dates.
constexpr char16_t kVehicleToBeAdvised[] = u"TBA";

// Every message here has only an OK button, so the answer of MessageBox is dropped.
void Box(const BStr& text, const BStr& title, std::uint32_t icon) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | icon);
}

// Agent type "H" or "M" marks a head-office user: such a user picks the agent for each read, and
// their reads are not added to the recent items.
bool HeadOffice(const ProposalState& s) { return s.SessionAgentType == u"H" || s.SessionAgentType == u"M"; }

// The key's agent part and number of a typed number: agents read under the session's agent; a
// head-office user's number may carry the agent code before a "?", else the agent code box holds it.
std::pair<BStr, BStr> KeyOf(ProposalState& s, const dom::DocumentPtr& p, const BStr& typed) {
  // Example: a head-office user's "A01 ? 123" splits into "A01 " and " 123", so the key is agent
  // "A01", number "123", and the agent box now shows "A01". "123" alone takes the agent from the
  // box, trimmed and upper-cased.
  if (!HeadOffice(s)) return {s.SessionAgentCode, typed};
  std::vector<BStr> parts = Split(typed, u"?");
  if (parts.size() < 2) return {vb::UCase(vb::Trim(page::Value(p, u"txtAgentCode"))), typed};
  BStr agent = vb::Trim(parts[0]);
  page::SetValue(p, u"txtAgentCode", agent);
  return {agent, vb::Trim(parts[1])};
}

// A field of a record of fields joined by U+FFFE; "" past its end.
BStr FieldOf(const std::vector<BStr>& f, std::size_t i) { return i < f.size() ? f[i] : BStr(); }

// The four address boxes from a client's address, and the address held with them in upper case, as
// the proposal holds a client's address: a fifth and further line join the fourth box, and the
// next page save writes every line of the address held.
void WriteAddress(ProposalComponent& cx, const dom::DocumentPtr& p, const BStr& address) {
  // The record holds the whole address in upper case, while the four boxes get the lines as
  // AddressBoxLines splits them, in the order of ids.
  cx.Record.Address = vb::UCase(address);
  std::vector<BStr> boxes = modProposal::AddressBoxLines(address);
  const char16_t* ids[] = {u"txtAdd", u"txtAdd2", u"txtAdd3", u"txtAdd4"};
  for (std::size_t i = 0; i < 4; ++i) page::SetValue(p, ids[i], boxes[i]);
}

BStr OccupationText(ProposalComponent& cx, const BStr& code) {
  // No code, or the default occupation, shows an empty occupation box; any other code shows its
  // description from the occupation list.
  if (code.empty() || code == cx.State.Parameters.DefaultOccupation) return BStr();
  return ui_::GetDescriptionByCode(code, cx.State.Lists.Occupations);
}

}  // namespace

// True when a row of the class list has classCode as its first field. An empty list rejects every
// class, so ReadQuotation then turns down every quotation.
bool Proposer::IsCategoryClass(const BStr& classCode) {
  for (const BStr& row : Component().State.Lists.Classes) {
    std::vector<BStr> f = Split(row, FieldSeparator());
    if (!f.empty() && f[0] == classCode) return true;
  }
  return false;
}

// The buttons of a record just applied: save, print and issue for a user who may edit, the
// premium calculation off (the premium read is current).
void Proposer::AfterRead() {
  SetButtons(MayEdit());
  // Disabled after SetButtons, so the calculation button ends up off whatever SetButtons set.
  toolkit::modUIFSDK::DisableCmdButton(Frame(), kCalculate);
}

// Status 0 and 3 apply the record, and 3 marks an issued cover note. Status 1 (not found) and 2
// (wrong category) only write the number back. The result is true once the record is replaced,
// even when a later step throws and the error is shown.
bool Proposer::ReadProposal(const BStr& number) {
  ProposalComponent& cx = Component();
  ProposalState& s = cx.State;
  dom::DocumentPtr p = GetDocument();
  BStr keyNumber;
  bool applied = false;
  try {
    auto [agent, num] = KeyOf(s, p, number);
    keyNumber = num;
    // Example key: agent "A01" and number "123" give "A01/123". The session user, the session
    // agent and the category code follow, each after U+FFFB.
    BStr input = agent + u"/" + num + u"\uFFFB" + s.SessionUserId + u"\uFFFB" + s.SessionAgentCode + u"\uFFFB" +
                 vb::CStr(Variant(modProposal::GetCategoryCode(s.ProposalCategory)));
    BStr answer;
    std::int32_t status = ui_::CallClientProxy(u"Cavrel.Proposal.Read", input, answer);
    if (status == 1 || status == 2) {
      // For a head-office user this is the part after "?": the agent part is already in the agent
      // box.
      page::SetValue(p, u"txtProposalNo", num);
      Box(status == 1 ? u"Record Not Found!" : u"Incorrect Proposal category!", kGetProposal,
          ui::MB_ICONEXCLAMATION);
      return false;
    }
    if (status != 0 && status != 3) {
      Box(kUnknownError, kGetProposal, ui::MB_ICONEXCLAMATION);
      return false;
    }
    // The document read into a record of its own first: a record that cannot be read leaves the
    // entry as it was.
    ClientRecord oldStored = s.StoredClient, oldEntered = s.EnteredClient;
    std::vector<bool> oldTyped = s.ExtUserPremium;
    // Cleared so that the mapping starts from empty clients and not from the entry's.
    s.StoredClient = ClientRecord{};
    s.EnteredClient = ClientRecord{};
    ProposalRecord read;
    try {
      read = proposer::MapProposalRecord(cx, Split(answer, FieldSeparator()), number);
    } catch (...) {
      s.StoredClient = std::move(oldStored);
      s.EnteredClient = std::move(oldEntered);
      s.ExtUserPremium = std::move(oldTyped);
      // The rethrown error reaches the outer catch: it is shown, and applied stays false.
      throw;
    }
    // What the mapping left is held across ResetProposal and put back after it, so the reset does
    // not lose the clients and flags read.
    ClientRecord stored = s.StoredClient, entered = s.EnteredClient;
    std::vector<bool> typed = s.ExtUserPremium;
    modProposal::ResetProposal(cx);
    cx.Record = std::move(read);
    // Set as soon as the record is replaced, so lnkGo_onclick rebuilds the grid even if a later
    // step throws.
    applied = true;
    s.StoredClient = std::move(stored);
    s.EnteredClient = std::move(entered);
    s.ExtUserPremium = std::move(typed);
    // Kind 0 marks a proposal in the recent items; ReadQuotation adds kind 4.
    if (!HeadOffice(s)) toolkit::modMIDCache::AddRecentItem(num, 0);
    AfterRead();
    // The button steps below run after this and AfterRead, so they decide the final state of the
    // buttons.
    modProposal::RestorePageFromRecord(cx, kTabProposer, p, Frame());
    bool issued = status == 3;
    if (issued) {
      Box(u"A cover note has been generated for this proposal.", kGetProposal, ui::MB_ICONINFORMATION);
      // For an issued proposal, the snapshot string and a copy of the record are kept exactly as
      // read.
      s.SnapshotString = modProposal::BuildSnapshotString(cx);
      s.SnapshotRecord = cx.Record;
    }
    // Example: status 3 for a user who may edit leaves save off, print on, print cover note off
    // and CoverNoteGenerated true. Status 0 for a user who may not edit turns all three off and
    // leaves the flag false.
    if (!issued && MayEdit()) {
      SetButtons(true);
      s.CoverNoteGenerated = false;
    } else {
      toolkit::modUIFSDK::DisableCmdButton(Frame(), kSave);
      if (MayEdit())
        toolkit::modUIFSDK::EnableCmdButton(Frame(), kPrint);
      else
        toolkit::modUIFSDK::DisableCmdButton(Frame(), kPrint);
      toolkit::modUIFSDK::DisableCmdButton(Frame(), kPrintCN);
      s.CoverNoteGenerated = issued;
    }
    // Runs last, so a barred agent never keeps the print-cover-note button that SetButtons(true)
    // may have left on.
    if (s.AgentBarredInd == u"1") toolkit::modUIFSDK::DisableCmdButton(Frame(), kPrintCN);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
  return applied;
}

// The category is checked here against field 5 of the answer instead of being sent. Status 0
// applies the quotation, 1 is not found, and 2 means a proposal already exists and is read in its
// place. Any other status shows the unknown error.
bool Proposer::ReadQuotation(const BStr& number) {
  ProposalComponent& cx = Component();
  ProposalState& s = cx.State;
  dom::DocumentPtr p = GetDocument();
  bool applied = false;
  try {
    auto [agent, num] = KeyOf(s, p, number);
    BStr input = agent + u"/" + num + u"\uFFFB" + s.SessionUserId + u"\uFFFB" + s.SessionAgentCode;
    BStr answer;
    std::int32_t status = ui_::CallClientProxy(u"Cavrel.Quotation.Read", input, answer);
    // Split for every status, because status 2 needs field 3 as well as status 0 needs field 5.
    std::vector<BStr> fields = Split(answer, FieldSeparator());
    // A class not in the list is turned down before any mapping, so the entry stays as it was.
    if (status == 0 && !IsCategoryClass(FieldOf(fields, 5))) {
      page::SetValue(p, u"txtQuotationNo", num);
      Box(u"Incorrect Proposal category!", kGetQuotation, ui::MB_ICONEXCLAMATION);
      return false;
    }
    if (status == 0) {
      // Only the typed-premium flags are put back on failure; the quotation mapping does not clear
      // the clients first.
      std::vector<bool> oldTyped = s.ExtUserPremium;
      ProposalRecord read;
      try {
        read = proposer::MapQuotationRecord(cx, fields, number);
      } catch (...) {
        s.ExtUserPremium = std::move(oldTyped);
        throw;
      }
      std::vector<bool> typed = s.ExtUserPremium;
      // A lost write's mark stays: the entry may still be the proposal the server wrote unconfirmed.
      const bool unconfirmed = s.WriteUnconfirmed;
      modProposal::ResetProposal(cx);
      s.WriteUnconfirmed = unconfirmed;
      cx.Record = std::move(read);
      applied = true;
      s.ExtUserPremium = std::move(typed);
      // Kind 4 marks a quotation in the recent items.
      if (!HeadOffice(s)) toolkit::modMIDCache::AddRecentItem(num, 4);
      AfterRead();
      modProposal::RestorePageFromRecord(cx, kTabProposer, p, Frame());
      // A user who may not edit keeps the buttons AfterRead set.
      if (MayEdit()) SetButtons(true);
      if (s.AgentBarredInd == u"1") toolkit::modUIFSDK::DisableCmdButton(Frame(), kPrintCN);
      return true;
    }
    if (status == 1) {
      page::SetValue(p, u"txtQuotationNo", num);
      Box(u"Record Not Found!", kGetQuotation, ui::MB_ICONEXCLAMATION);
      return false;
    }
    if (status == 2) {
      Box(u"A proposal has been generated for this quotation.", kGetQuotation, ui::MB_ICONEXCLAMATION);
      // The proposal read's result becomes this read's, and its errors are shown inside it. With
      // no "?" in the stripped number, a head-office user's key takes its agent from the agent
      // box, which KeyOf may just have filled.
      return ReadProposal(modProposal::StripAgentPrefix(FieldOf(fields, 3)));
    }
    // The number is written back here as for "not found", unlike in ReadProposal's unknown-status
    // case.
    page::SetValue(p, u"txtQuotationNo", num);
    Box(kUnknownError, kGetQuotation, ui::MB_ICONEXCLAMATION);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
  // The applied path returns early, so true only reaches here when a step after the record
  // replacement throws.
  return applied;
}

// The raw answer on status 0; otherwise a message, focus on the client code box and "". Callers
// take "" to mean no client, so an empty answer with status 0 counts as none too.
BStr Proposer::ReadClient(const BStr& code) {
  BStr answer;
  std::int32_t status = ui_::CallClientProxy(u"UlvoGlobal.Client.Read", code, answer);
  if (status == 0) return answer;
  Box(status == 1 ? u"Record Not Found." : kUnknownError, u"Get Client", ui::MB_ICONEXCLAMATION);
  page::El(GetDocument(), u"txtClientCode")->Focus();
  return BStr();
}

// What every read of a document ends with: the period of a vehicle to be advised, the focus, the
// premium flags and the extended-cover grid.
void Proposer::lnkGo_onclick() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  try {
    BStr typed = vb::Trim(page::Value(p, u"txtProposalNo"));
    page::SetValue(p, u"txtProposalNo", typed);
    BStr number = typed;
    // Example: agent box "a01" and typed "123" give "A01?123", which KeyOf splits back into agent
    // "A01" and number "123".
    if (HeadOffice(cx.State)) number = vb::UCase(page::Value(p, u"txtAgentCode")) + u"?" + typed;
    const bool applied = ReadProposal(number);
    // Runs whether or not the read applied, so an unchanged entry with a vehicle to be advised
    // also loses its dates.
    if (page::Value(p, u"txtVehNo") == kVehicleToBeAdvised) {
      for (const char16_t* id : {u"txtEffDate", u"txtExpDate"}) {
        page::SetValue(p, id, u"");
        page::DisableFieldKeepTabIndex(p, id);
      }
      page::El(p, u"lblCoverPeriod")->SetClassName(u"clsLabel");
    }
    page::El(p, u"txtProposalNo")->Focus();
    // A read that applied nothing keeps the entry's changes to be rated and its grid.
    if (!applied) return;
    cx.State.TariffRecalcNeeded = cx.State.ExtCoverChanged = false;
    // A new grid object is built for the record read, while the quotation path only resets a grid
    // that already exists.
    cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
    cx.ExtCoverGrid->Reset();
    // The premium read belongs to the values read.
    premium_calc::KeepRatingInput(cx, cx.State.RatedPremiumTab);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Proposer::lnkGo1_onclick() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  try {
    BStr typed = vb::Trim(page::Value(p, u"txtQuotationNo"));
    page::SetValue(p, u"txtQuotationNo", typed);
    // No agent prefix is added here: for a head-office user, KeyOf takes the agent from the agent
    // box.
    const bool applied = ReadQuotation(typed);
    if (page::Value(p, u"txtVehNo") == kVehicleToBeAdvised) {
      for (const char16_t* id : {u"txtEffDate", u"txtExpDate"}) {
        page::SetValue(p, id, u"");
        page::DisableFieldKeepTabIndex(p, id);
      }
      page::El(p, u"lblCoverPeriod")->SetClassName(u"clsLabel");
    }
    // Focus goes to the proposal number box, the same as after a proposal read.
    page::El(p, u"txtProposalNo")->Focus();
    if (!applied) return;
    cx.State.TariffRecalcNeeded = cx.State.ExtCoverChanged = false;
    if (cx.ExtCoverGrid) cx.ExtCoverGrid->Reset();
    // The premium read with the quotation belongs to the values read.
    premium_calc::KeepRatingInput(cx, cx.State.RatedPremiumTab);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Proposer::lnkGo2_onclick() {
  dom::DocumentPtr p = GetDocument();
  try {
    BStr code = vb::Trim(page::Value(p, u"txtClientCode"));
    page::SetValue(p, u"txtClientCode", code);
    // Also called from the client enquiry with the chosen code, so both paths show the client in
    // the same way.
    ReadClientIntoPage(code);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Proposer::ReadClientIntoPage(const BStr& code) {
  dom::DocumentPtr p = GetDocument();
  // A client that cannot be read leaves the boxes as they are, but the IC check below still runs
  // on whatever the NRIC box holds.
  BStr client = ReadClient(code);
  if (!client.empty()) ShowClient(client);
  // When CheckNewIC answers "0" for the NRIC, the army IC box is ticked and the old IC is fixed to
  // "-" and made read-only.
  if (ui_::CheckNewIC(page::Value(p, u"txtNRIC"), false) == u"0") {
    page::SetChecked(p, u"chkArmyIC", true);
    page::SetValue(p, u"txtOldIC", u"-");
    page::SetFieldReadOnly(p, u"txtOldIC");
  }
}

void Proposer::OpenProposalNo(const BStr& number) {
  // Then the same path as the go link, so a head-office user's number gets the agent box's prefix.
  page::SetValue(GetDocument(), u"txtProposalNo", number);
  lnkGo_onclick();
}

// Fields of the answer, split at the field separator: 0 code, 1 name, 2 to 7 IC, registration and
// personal details, 8 nationality, 9 address, 10 to 12 city, postcode and state, 14 to 17 phones
// and email, 18 occupation, 19 "C" for a company, 22 and 23 GST, 24 town area. Missing fields read
// as "".
void Proposer::ShowClient(const BStr& client) {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  std::vector<BStr> f = Split(client, FieldSeparator());
  auto F = [&](std::size_t i) { return FieldOf(f, i); };
  // Field 0 is written into the client code box only when it does not parse as a date.
  if (!vb::IsDate(Variant(F(0)))) page::SetValue(p, u"txtClientCode", F(0));
  page::SetValue(p, u"txtInsuredName", F(1));
  bool company = F(19) == u"C";
  page::SetChecked(p, u"optCompany", company);
  page::SetChecked(p, u"optPersonal", !company);
  if (company) {
    optCompany_onclick();
    cx.Record.InsuredType = u"C";
  } else {
    optPersonal_onclick();
    cx.Record.InsuredType = u"P";
  }
  // Written again after the option handlers run, so the box ends up with the client's name
  // whatever the handlers did to it.
  page::SetValue(p, u"txtInsuredName", F(1));
  page::El(p, u"actCompany")->SetStyle(u"display", company ? u"" : u"none");
  page::El(p, u"actPersonal")->SetStyle(u"display", company ? u"none" : u"");
  auto noDashes = [](const BStr& t) { return vb::Replace(t, u"-", u""); };
  if (!company) {
    page::SetValue(p, u"txtOldIC", F(2));
    page::SetValue(p, u"txtNRIC", F(3));
    page::SetValue(p, u"cboGender", F(5));
    page::SetValue(p, u"txtDOB", F(6));
    page::SetValue(p, u"cboMaritalStat", F(7));
    page::SetValue(p, u"txtHouseTel", noDashes(F(14)));
    page::SetValue(p, u"txtBusTel", noDashes(F(15)));
    page::SetValue(p, u"txtMobileTel", noDashes(F(16)));
    page::SetValue(p, u"txtEmail", F(17));
    page::SetValue(p, u"txtOccupation", OccupationText(cx, F(18)));
  } else {
    page::SetValue(p, u"txtBusRegNo", F(4));
    page::SetValue(p, u"txtCompHouseTel", noDashes(F(14)));
    page::SetValue(p, u"txtCompBusTel", noDashes(F(15)));
    page::SetValue(p, u"txtCompMobileTel", noDashes(F(16)));
    page::SetValue(p, u"txtCompEmail", F(17));
    page::SetValue(p, u"txtOccupationB", OccupationText(cx, F(18)));
  }
  WriteAddress(cx, p, F(9));
  // No occupation stores the default code in the record and blanks the personal occupation box.
  if (F(18).empty()) {
    cx.Record.OccupationCode = cx.State.Parameters.DefaultOccupation;
    page::SetValue(p, u"txtOccupation", u"");
  } else {
    cx.Record.OccupationCode = F(18);
  }
  page::SetValue(p, u"txtCity", F(10));
  page::SetValue(p, u"txtPostCode", F(11));
  page::SetValue(p, u"cboState", F(12));
  page::SetValue(p, u"cboNationality", F(8));
  cx.State.StoredClient.Code13 = vb::UCase(F(13));
  // A GST field of "1" ticks yes, and any other non-empty value ticks no; either locks both
  // options. An empty field unlocks them and leaves their ticks as they were.
  if (!F(22).empty()) {
    page::SetChecked(p, F(22) == u"1" ? u"optGSTYes" : u"optGSTNo", true);
    page::SetChecked(p, F(22) == u"1" ? u"optGSTNo" : u"optGSTYes", false);
    page::DisableField(p, u"optGSTYes");
    page::DisableField(p, u"optGSTNo");
  } else {
    page::EnableField(p, u"optGSTYes");
    page::EnableField(p, u"optGSTNo");
  }
  if (!F(23).empty()) {
    page::SetValue(p, u"txtGSTRegNo", F(23));
    page::DisableField(p, u"txtGSTRegNo");
  } else {
    page::EnableField(p, u"txtGSTRegNo");
  }
  if (!F(24).empty()) page::SetValue(p, u"cboTownArea", F(24));
  // A commercial vehicle proposal forces "yes" for business use and locks it; any other category
  // ticks "no" and leaves both options open.
  bool commercial = cx.State.ProposalCategory == kCommercialVehicle;
  page::SetChecked(p, commercial ? u"optVehBizYes" : u"optVehBizNo", true);
  page::SetChecked(p, commercial ? u"optVehBizNo" : u"optVehBizYes", false);
  for (const char16_t* id : {u"optVehBizYes", u"optVehBizNo"}) {
    if (commercial)
      page::DisableField(p, id);
    else
      page::EnableField(p, id);
  }
  page::SetChecked(p, u"chkNewAdd", false);
  // The raw answer is stored only after every box has been written.
  proposer::StoreClient(cx, client);
}

// Code, name, type, gender and marital status are always overwritten, while most other boxes are
// filled only when empty. The address is written only when all four boxes are empty. Option
// handlers, GST and business use are not touched. The stored client is then read again from the
// server by the code box.
void Proposer::MergeClient(const BStr& client) {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  std::vector<BStr> f = Split(client, FieldSeparator());
  auto F = [&](std::size_t i) { return FieldOf(f, i); };
  auto fillEmpty = [&](const char16_t* id, const BStr& value) {
    if (page::Value(p, id).empty()) page::SetValue(p, id, value);
  };
  auto noDashes = [](const BStr& t) { return vb::Replace(t, u"-", u""); };
  page::SetValue(p, u"txtClientCode", F(0));
  page::SetValue(p, u"txtInsuredName", F(1));
  bool company = F(19) == u"C";
  page::SetChecked(p, u"optCompany", company);
  page::SetChecked(p, u"optPersonal", !company);
  page::El(p, u"actCompany")->SetStyle(u"display", company ? u"" : u"none");
  page::El(p, u"actPersonal")->SetStyle(u"display", company ? u"none" : u"");
  if (!company) {
    fillEmpty(u"txtOldIC", F(2));
    fillEmpty(u"txtNRIC", F(3));
    page::SetValue(p, u"cboGender", F(5));
    fillEmpty(u"txtDOB", F(6));
    page::SetValue(p, u"cboMaritalStat", F(7));
    fillEmpty(u"txtHouseTel", noDashes(F(14)));
    fillEmpty(u"txtBusTel", noDashes(F(15)));
    fillEmpty(u"txtMobileTel", noDashes(F(16)));
    fillEmpty(u"txtEmail", F(17));
    fillEmpty(u"txtOccupation", OccupationText(cx, F(18)));
  } else {
    fillEmpty(u"txtBusRegNo", F(4));
    fillEmpty(u"txtCompHouseTel", noDashes(F(14)));
    fillEmpty(u"txtCompBusTel", noDashes(F(15)));
    fillEmpty(u"txtCompMobileTel", noDashes(F(16)));
    fillEmpty(u"txtCompEmail", F(17));
    fillEmpty(u"txtOccupationB", OccupationText(cx, F(18)));
  }
  // Example: only txtAdd3 filled leaves addressEmpty false, so the client's address is not
  // written.
  bool addressEmpty = true;
  for (const char16_t* id : {u"txtAdd", u"txtAdd2", u"txtAdd3", u"txtAdd4"})
    if (!page::Value(p, id).empty()) addressEmpty = false;
  if (addressEmpty) WriteAddress(cx, p, F(9));
  if (F(18).empty()) {
    cx.Record.OccupationCode = cx.State.Parameters.DefaultOccupation;
    page::SetValue(p, u"txtOccupation", u"");
  } else {
    cx.Record.OccupationCode = F(18);
  }
  fillEmpty(u"txtCity", F(10));
  fillEmpty(u"txtPostCode", F(11));
  fillEmpty(u"cboState", F(12));
  fillEmpty(u"cboNationality", F(8));
  cx.State.StoredClient.Code13 = vb::UCase(F(13));
  page::SetChecked(p, u"chkNewAdd", false);
  BStr answer;
  // On any status other than 0, nothing is stored, though the boxes are already merged.
  if (ui_::CallClientProxy(u"UlvoGlobal.Client.Read", page::Value(p, u"txtClientCode"), answer) == 0)
    proposer::StoreClient(cx, answer);
}

// The stored client's address back in the boxes, and its client code (the entered code is
// always empty once a client was stored).
void Proposer::RestoreClientAddress() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  const ClientRecord& c = cx.State.StoredClient;
  page::SetValue(p, u"txtClientCode", c.ClientCode);
  // This also writes the stored address, upper-cased, back into the record's address.
  WriteAddress(cx, p, c.Address);
  page::SetValue(p, u"txtPostCode", c.PostCode);
  page::SetValue(p, u"txtCity", c.City);
  page::SetValue(p, u"cboTownArea", c.TownArea);
  page::SetValue(p, u"cboState", c.StateCode);
}

}  // namespace pelmar::proposal
