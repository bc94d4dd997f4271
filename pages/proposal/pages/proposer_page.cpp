// The Proposer page: its load, lists and entry modes, the handlers that keep the record
// consistent while the user types, and the reads of a stored proposal, quotation or client.
#include "pages/proposal/pages/proposer_page.h"

#include <tuple>

#include "pages/entry/page_access.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/record_reads.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/recent_items.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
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

constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";
constexpr char16_t kNotFound[] = u"Record Not Found!";
constexpr char16_t kWrongCategory[] = u"Incorrect Proposal category!";
constexpr char16_t kGetProposal[] = u"Get Proposal";
constexpr char16_t kGetQuotation[] = u"Get Quotation";
constexpr char16_t kGetClient[] = u"Get Client";
constexpr char16_t kSave[] = u"cmdMPSave";
constexpr char16_t kPrint[] = u"cmdMPPrint";
constexpr char16_t kPrintCN[] = u"cmdMPPrintCN";
constexpr char16_t kNoVehicleNumber[] = u"TBA";

// Shows an OK-only message box on the active window, with the given icon added to the OK style.
void Box(const BStr& text, const BStr& title, std::uint32_t icon) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | icon);
}

// Gives true only for a numeric text whose long value is 1; "1" gives true, while "" and "Y" fail
// the numeric test and give false.
bool FlagSet(const BStr& flag) {
  Variant v(flag);
  return vb::IsNumeric(v) && vb::CLng(v) == 1;
}

bool HeadOffice(const ProposalState& s) { return s.SessionAgentType == u"H" || s.SessionAgentType == u"M"; }

// The elements' settings at load: upper case, maximum length and behaviours.
struct ElementSetting {
  const char16_t* id;
  bool upper;
  int maxLength;
  const char16_t* behaviour;
};
const ElementSetting kSettings[] = {
    {u"txtAgentCode", true, 0, nullptr},
    {u"txtProposalNo", true, 0, nullptr},
    {u"txtQuotationNo", true, 0, nullptr},
    {u"txtClientCode", true, 0, u"Behaviors/EntrySpace.htc"},
    {u"txtInsuredName", true, 50, u"Behaviors/EntrySpace.htc"},
    {u"txtAdd", true, 25, u"Behaviors/EntryAddress.htc"},
    {u"txtAdd2", true, 25, u"Behaviors/EntryAddress.htc"},
    {u"txtAdd3", true, 25, u"Behaviors/EntryAddress.htc"},
    {u"txtAdd4", true, 25, u"Behaviors/EntryAddress.htc"},
    {u"txtPostCode", false, 0, u"Behaviors/EntryNumber.htc"},
    {u"txtCity", true, 0, u"Behaviors/EntrySpace.htc"},
    {u"txtEffDate", false, 0, u"Behaviors/EntryDate.htc"},
    {u"txtExpDate", false, 0, u"Behaviors/EntryDate.htc"},
    {u"txtVehNo", true, 16, u"Behaviors/EntrySpace.htc"},
    {u"txtMortgagee", true, 0, nullptr},
    {u"txtOldPolicyNo", true, 10, nullptr},
    {u"txtOldIC", true, 0, u"Behaviors/NRIC.htc"},
    {u"txtNRIC", false, 0, u"Behaviors/NRIC.htc"},
    {u"txtDOB", false, 0, u"Behaviors/EntryDate.htc"},
    {u"txtLicenceNo", true, 0, u"Behaviors/EntrySpace.htc"},
    {u"txtLicenseDate", false, 0, u"Behaviors/EntryDate.htc"},
    {u"txtLicenceClass", true, 0, u"Behaviors/EntrySpace.htc"},
    {u"txtOccupation", true, 0, nullptr},
    {u"txtBusTel", false, 16, u"Behaviors/EntryNumber.htc"},
    {u"txtHouseTel", false, 16, u"Behaviors/EntryNumber.htc"},
    {u"txtMobileTel", false, 16, u"Behaviors/EntryNumber.htc"},
    {u"txtFaxTel", false, 0, u"Behaviors/EntrySpace.htc"},
    {u"txtEmail", false, 45, u"Behaviors/EntrySpace.htc"},
    {u"txtBusRegNo", true, 15, u"Behaviors/NRIC.htc"},
    {u"txtCompBusTel", false, 0, u"Behaviors/EntrySpace.htc"},
    {u"txtCompFaxTel", false, 0, u"Behaviors/EntrySpace.htc"},
    {u"txtCompHouseTel", false, 0, u"Behaviors/EntrySpace.htc"},
    {u"txtCompMobileTel", false, 0, u"Behaviors/EntrySpace.htc"},
    {u"txtCompEmail", false, 0, u"Behaviors/EntrySpace.htc"},
    {u"txtGSTRegNo", false, 12, nullptr},
};

// The behaviours the numbers boxes carry besides EntryNumber.
const char16_t* const kTelephones[] = {u"txtBusTel", u"txtHouseTel", u"txtMobileTel"};

}  // namespace

// Editing is allowed only when the session agent type is neither of the two head-office types and
// the state's read-only flag does not read as the number 1.
bool Proposer::MayEdit() const {
  const ProposalState& s = Component().State;
  return !HeadOffice(s) && !FlagSet(s.ReadOnlyInd);
}

// Save, Print Proposal and Print Cover Note are switched together, so all three end up in the same
// state after each call.
void Proposer::SetButtons(bool enable) {
  for (const char16_t* id : {kSave, kPrint, kPrintCN}) {
    if (enable)
      toolkit::modUIFSDK::EnableCmdButton(Frame(), id);
    else
      toolkit::modUIFSDK::DisableCmdButton(Frame(), id);
  }
}

// Wires every element of the page to its handler after the base tab page has attached. Handlers
// that can throw are wrapped so that an exception shows an error message and the handler gives
// false instead of leaving the event.
void Proposer::Attach(const dom::WindowPtr& window) {
  ProposalTabPage::Attach(window);
  dom::DocumentPtr d = GetDocument();
  // guarded copies the handler into a new callable that catches std::exception, shows its message
  // and gives false; the handler's own result passes through otherwise.
  auto guarded = [](auto f) {
    return [f]() -> bool {
      try {
        return f();
      } catch (const std::exception& e) {
        ui_::ShowErrorMessage(CaughtError(e));
        return false;
      }
    };
  };
  d->Bind(u"optPersonal", u"click", guarded([this] { return optPersonal_onclick(); }));
  d->Bind(u"optCompany", u"click", guarded([this] { return optCompany_onclick(); }));
  // The class list runs the same handler on change and on click, so the use list and the flags are
  // refreshed even when the same class is picked again; the click binding gives false.
  d->Bind(u"cboClass", u"change", [this] { cboClass_onchange(); });
  d->Bind(u"cboClass", u"click", [this] {
    cboClass_onchange();
    return false;
  });
  d->Bind(u"selSOC", u"change", [this] { selSOC_onchange(); });
  // A state change only marks the rated premium for recalculation; the tariff premium is left as
  // it is.
  d->Bind(u"cboState", u"change", [this] { Component().State.RatedRecalcNeeded = true; });
  for (const char16_t* id : {u"optFTZYes", u"optFTZNo"}) {
    // The id is copied into a BStr before capture, so each lambda keeps its own option name rather
    // than a pointer from the loop.
    BStr option = id;
    d->Bind(id, u"click", [this, option] {
      page::SetChecked(GetDocument(), option, true);
      Component().State.TariffRecalcNeeded = Component().State.RatedRecalcNeeded = true;
      return true;
    });
  }
  // The GST options record their choice only while the clicked option is enabled; a disabled
  // option is still checked but leaves the registration box and the record unchanged.
  d->Bind(u"optGSTYes", u"click", guarded([this] {
            dom::DocumentPtr p = GetDocument();
            page::SetChecked(p, u"optGSTYes", true);
            if (!page::El(p, u"optGSTYes")->Disabled()) {
              page::EnableField(p, u"txtGSTRegNo");
              Component().Record.GSTRegistered = u"1";
            }
            return true;
          }));
  // Choosing No clears the registration number both in the box and in the record, so no stale
  // number survives the switch.
  d->Bind(u"optGSTNo", u"click", guarded([this] {
            dom::DocumentPtr p = GetDocument();
            page::SetChecked(p, u"optGSTNo", true);
            if (!page::El(p, u"optGSTNo")->Disabled()) {
              page::SetValue(p, u"txtGSTRegNo", u"");
              page::DisableField(p, u"txtGSTRegNo");
              Component().Record.GSTRegistered = u"0";
              Component().Record.GSTRegNo.clear();
            }
            return true;
          }));
  d->Bind(u"chkNewAdd", u"click", [this] { return chkNewAdd_onclick(); });
  d->Bind(u"txtAgentCode", u"blur", [this] { txtAgentCode_onblur(); });
  // Enter (key code 13) in the agent box moves the focus to the proposal number box.
  d->Bind(u"txtAgentCode", u"keypress", [this](dom::Event& e) {
    try {
      if (e.keyCode == 13) page::El(GetDocument(), u"txtProposalNo")->Focus();
      return true;
    } catch (const std::exception& error) {
      ui_::ShowErrorMessage(CaughtError(error));
      return false;
    }
  });
  // Typing in either date drops the user's own loading, tariff premium and excess, and marks both
  // premiums for recalculation before the date is checked on blur.
  for (const char16_t* id : {u"txtEffDate", u"txtExpDate"}) {
    d->Bind(id, u"keypress", [this] {
      ProposalState& s = Component().State;
      s.UserLoadingPct = s.UserTariffPremium = s.UserExcess = false;
      s.TariffRecalcNeeded = s.RatedRecalcNeeded = true;
      return true;
    });
  }
  d->Bind(u"txtEffDate", u"blur", guarded([this] {
            txtEffDate_onblur();
            return true;
          }));
  d->Bind(u"txtExpDate", u"blur", guarded([this] {
            txtExpDate_onblur();
            return true;
          }));
  d->Bind(u"txtVehNo", u"blur", guarded([this] {
            txtVehNo_onblur();
            return true;
          }));
  // A space keypress is changed to key code 0, so the vehicle number cannot contain typed spaces.
  d->Bind(u"txtVehNo", u"keypress", [](dom::Event& e) {
    if (e.keyCode == 32) e.keyCode = 0;
    return true;
  });
  // The insured's field checks.
  d->Bind(u"txtNRIC", u"blur", [this] { txtNRIC_onblur(); });
  d->Bind(u"txtOldIC", u"blur", [this] { txtOldIC_onblur(); });
  d->Bind(u"chkArmyIC", u"click", [this] { return chkArmyIC_onclick(); });
  d->Bind(u"txtDOB", u"blur", guarded([this] {
            txtDOB_onblur();
            return true;
          }));
  d->Bind(u"txtLicenseDate", u"blur", guarded([this] {
            txtLicenseDate_onblur();
            return true;
          }));
  d->Bind(u"txtBusRegNo", u"blur", [this] { txtBusRegNo_onblur(); });
  d->Bind(u"txtInsuredName", u"blur", [this] { txtInsuredName_onblur(); });
  d->Bind(u"txtAdd", u"blur", [this] { txtAdd_onblur(); });
  d->Bind(u"txtPostCode", u"blur", guarded([this] {
            txtPostCode_onblur();
            return true;
          }));
  // The company telephone boxes write to the same client members as the personal ones; only the
  // mobile flag picks the prefix list.
  const std::tuple<const char16_t*, bool, BStr ClientRecord::*> telephones[] = {
      {u"txtBusTel", false, &ClientRecord::BusinessTel},     {u"txtHouseTel", false, &ClientRecord::HouseTel},
      {u"txtMobileTel", true, &ClientRecord::MobileTel},     {u"txtCompBusTel", false, &ClientRecord::BusinessTel},
      {u"txtCompHouseTel", false, &ClientRecord::HouseTel}, {u"txtCompMobileTel", true, &ClientRecord::MobileTel}};
  // Structured bindings cannot be captured directly in C++17, so each one is copied into its own
  // named capture.
  for (const auto& [box, mobile, member] : telephones)
    d->Bind(box, u"blur", [this, box = box, mobile = mobile, member = member] { CheckTelephone(box, mobile, member); });
  for (const char16_t* box : {u"txtEmail", u"txtCompEmail"}) {
    d->Bind(box, u"blur", [this, box] { CheckEmail(box); });
    // Space keypresses are cancelled in the e-mail boxes in the same way as in the vehicle number
    // box.
    d->Bind(box, u"keypress", [](dom::Event& e) {
      if (e.keyCode == 32) e.keyCode = 0;
      return true;
    });
  }
  for (const char16_t* box : {u"txtOccupation", u"txtOccupationB"})
    d->Bind(box, u"blur", [this, box] { txtOccupation_onblur(box); });
  // Typing in the mortgagee box drops the stored mortgagee code, so the record keeps no code for a
  // name the user changed by hand.
  d->Bind(u"txtMortgagee", u"keypress", [this] {
    Component().Record.MortgageeCode.clear();
    return true;
  });
  d->Bind(u"lnkGo", u"click", [this] { lnkGo_onclick(); });
  d->Bind(u"lnkGo1", u"click", [this] { lnkGo1_onclick(); });
  d->Bind(u"lnkGo2", u"click", [this] { lnkGo2_onclick(); });
  AttachSearches(d);
  // Enter in a number or code box clicks the matching Go link, so a read starts from the keyboard
  // as well as from the link.
  for (const auto& [box, link] : {std::pair{u"txtProposalNo", u"lnkGo"}, std::pair{u"txtQuotationNo", u"lnkGo1"},
                                  std::pair{u"txtClientCode", u"lnkGo2"}}) {
    BStr target = link;
    d->Bind(box, u"keypress", [this, target](dom::Event& e) {
      if (e.keyCode == 13) page::El(GetDocument(), target)->Click();
      return true;
    });
  }
}

// The load runs in a fixed order: state and element settings first, then the entry mode and
// buttons, then the insured type, the lists and the record, then any handed-over proposal, and the
// focus last. Any exception ends the load with an error message.
void Proposer::DHTMLPage_Load() {
  try {
    ProposalComponent& cx = Component();
    ProposalState& s = cx.State;
    dom::DocumentPtr p = GetDocument();
    // 1 and 2: the tab, the stale tables and the elements' settings.
    s.CurrentTab = kTabProposer;
    PageLoaded = true;
    cx.LoadedPage = p;
    // Both tables are marked stale on every load, so later tabs rebuild them from the current
    // record.
    s.NCDScaleStale = s.ExtCoverCatalogueStale = true;
    for (const ElementSetting& e : kSettings) {
      dom::ElementPtr el = page::El(p, e.id);
      if (e.upper) el->SetStyle(u"textTransform", u"uppercase");
      if (e.maxLength > 0) el->SetAttribute(u"maxLength", vb::CStr(Variant(e.maxLength)));
      if (e.behaviour) el->AddBehavior(e.behaviour);
    }
    for (const char16_t* id : kTelephones) page::El(p, id)->AddBehavior(u"Behaviors/EntrySpace.htc");
    page::El(p, u"txtCNoteNo")->SetStyle(u"fontWeight", u"bold");
    for (const char16_t* id : {u"txtCNoteNo", u"txtMortgagee", u"txtOccupation"}) page::SetFieldReadOnly(p, id);
    // The page's background colour is kept in the state only when the document has a body.
    if (dom::ElementPtr body = p->Body()) s.PageBackColour = body->GetStyle().BackgroundColor();
    // 3: the entry mode.
    dom::ElementPtr agent = page::El(p, u"txtAgentCode");
    // Users outside head office get a grey, read-only agent box filled with their own code in
    // upper case, and the search link is shown; head-office users type the code and the search
    // link is hidden.
    if (!HeadOffice(s)) {
      page::El(p, u"lnkSearch")->SetStyle(u"visibility", u"");
      agent->SetStyle(u"backgroundColor", u"#BFBFBF");
      agent->SetReadOnly(true);
      agent->SetValue(vb::UCase(s.SessionAgentCode));
    } else {
      agent->SetReadOnly(false);
      page::El(p, u"lnkSearch")->SetStyle(u"visibility", u"hidden");
    }
    // 4: the frame's buttons.
    SetButtons(MayEdit());
    if (s.CoverNoteGenerated) {
      toolkit::modUIFSDK::DisableCmdButton(Frame(), kSave);
      toolkit::modUIFSDK::DisableCmdButton(Frame(), kPrintCN);
    }
    if (s.AgentBarredInd == u"1") toolkit::modUIFSDK::DisableCmdButton(Frame(), kPrintCN);
    // 5 to 7: a person until the record says otherwise; lists; the record.
    page::SetChecked(p, u"optPersonal", true);
    page::SetChecked(p, u"optCompany", false);
    FillOptionLists();
    // The record is restored after the lists are filled, so restored codes can find their options.
    RestorePage();
    // 8: a proposal handed over by the enquiry screen or the frame's enquiry.
    BStr handed = vb::CStr(ui_::GetCookie(Frame(), u"ProposalNumber"));
    // Head-office users receive the number with "?" between agent and number; after "?" becomes
    // "/", the part before the first "/" goes into the agent box. For example, "A1?P9" becomes
    // "A1/P9" and the agent box gets "A1".
    if (!handed.empty()) {
      if (HeadOffice(s)) {
        handed = vb::Replace(handed, u"?", u"/");
        page::SetValue(p, u"txtAgentCode", Split(handed, u"/")[0]);
      }
      OpenProposalNo(modProposal::StripAgentPrefix(handed));
    } else if (!vb::CStr(ui_::GetCookie(Frame(), u"EnquiryProposalNo")).empty()) {
      page::SetValue(p, u"txtProposalNo", s.EnquiryResult);
      lnkGo_onclick();
    }
    // 9: the focus.
    page::El(p, HeadOffice(s) ? u"txtAgentCode" : u"txtProposalNo")->Focus();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

// The three fixed lists come from literal rows, and the other lists from the state's stored lists.
// Nationality, town area and risk location each get one extra first row before their stored rows.
void Proposer::FillOptionLists() {
  ProposalComponent& cx = Component();
  const ProposalLists& l = cx.State.Lists;
  dom::DocumentPtr p = GetDocument();
  auto fill = [&](const char16_t* id, const std::vector<BStr>& rows) {
    dom::ElementPtr list = page::El(p, id);
    ui_::FillSelectOptions(list, rows, 0, 1, true, Variant(), false);
  };
  // The extra row consists only of the character that splits the literal rows, and it is placed
  // ahead of the stored rows.
  auto withEmpty = [](std::vector<BStr> rows) {
    rows.insert(rows.begin(), BStr(u"\uFFFE"));
    return rows;
  };
  fill(u"cboGender", {u"M\uFFFEMALE", u"F\uFFFEFEMALE"});
  fill(u"cboMaritalStat", {u"S\uFFFESingle", u"M\uFFFEMarried", u"D\uFFFEDivorced"});
  fill(u"cboVehGar", {u"03\uFFFEWithin Residence", u"02\uFFFEOutside Residence", u"11\uFFFEParking Lot (Open)",
                      u"12\uFFFEParking Lot (Covered)", u"01\uFFFEPublic Parking"});
  fill(u"cboClass", l.Classes);
  fill(u"selSOC", l.ScopesOfCover);
  fill(u"cboState", l.States);
  fill(u"cboNationality", withEmpty(l.Nationalities));
  fill(u"cboTownArea", withEmpty(l.TownAreas));
  fill(u"cboRiskLoc", withEmpty(l.RiskLocations));
  // RefreshUseList overwrites the record's use code, so a non-empty code from the record is put
  // back afterwards; an empty code keeps the refreshed default.
  BStr kept = cx.Record.UseCode;
  RefreshUseList();
  if (!kept.empty()) cx.Record.UseCode = kept;
}

// The class's use list is loaded for the record's class code. Outside private cars the first row's
// code becomes the use code, or empty when the list is empty. For private cars the list depends on
// the insured-type options and the code comes from system parameter 1065.
void Proposer::RefreshUseList() {
  try {
    ProposalComponent& cx = Component();
    toolkit::ToolkitState& tk = cx.Toolkit();
    dom::DocumentPtr p = GetDocument();
    ui_::LoadClassUseList(tk, cx.Record.ClassCode);
    dom::ElementPtr uses = page::El(p, u"cboUse");
    if (cx.State.ProposalCategory != kPrivateCar) {
      ui_::FillSelectOptions(uses, tk.ClassUseList, 0, 1, true, Variant(), false);
      cx.Record.UseCode = tk.ClassUseList.empty() ? BStr() : Split(tk.ClassUseList[0], FieldSeparator())[0];
    } else {
      ui_::FillClassUseSelect(tk, uses, page::Checked(p, u"optCompany"), page::Checked(p, u"optPersonal"));
      cx.Record.UseCode = ui_::GetSysParameterValue(tk, 1065);
    }
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

// After the generic restore from the record, only the vehicle box and the cover period are
// adjusted. A trailer class shows "-" read-only in the vehicle box. When the trailer number
// matches the new-registration marker in any case, both dates are cleared and disabled; otherwise
// empty dates are filled with today and its one-year expiry.
void Proposer::RestorePage() {
  ProposalComponent& cx = Component();
  ProposalRecord& r = cx.Record;
  dom::DocumentPtr p = GetDocument();
  modProposal::RestorePageFromRecord(cx, kTabProposer, p, Frame());
  if (!ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode)) {
    page::SetValue(p, u"txtVehNo", r.VehicleNo);
    page::EnableField(p, u"txtVehNo");
    return;
  }
  page::SetValue(p, u"txtVehNo", u"-");
  page::SetFieldReadOnly(p, u"txtVehNo");
  const BStr& marker = cx.State.Parameters.NewRegistrationMarker;
  // An empty marker never matches, so an empty trailer number cannot pass for the marker.
  if (!marker.empty() && vb::UCase(r.TrailerNo) == vb::UCase(marker)) {
    for (const char16_t* id : {u"txtEffDate", u"txtExpDate"}) {
      page::SetValue(p, id, u"");
      page::DisableFieldKeepTabIndex(p, id);
    }
    page::El(p, u"lblCoverPeriod")->SetClassName(u"clsLabel");
    return;
  }
  // Dates are filled only when at least one is empty; two existing dates are kept as they are.
  if (page::Value(p, u"txtExpDate").empty() || page::Value(p, u"txtEffDate").empty()) {
    page::SetValue(p, u"txtEffDate", page::FormatDate(Variant(ui_::GetCurrentDateTime())));
    page::SetValue(p, u"txtExpDate", vb::Format(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(
                                                    Variant::Date(vb::Today()))),
                                                u"dd-mmm-yyyy"));
  }
  page::EnableFieldKeepTabIndex(p, u"txtEffDate");
  page::EnableFieldKeepTabIndex(p, u"txtExpDate");
  page::El(p, u"lblCoverPeriod")->SetClassName(u"clsMandatoryLabel");
}

// Shows the personal block and marks both premiums for recalculation. The switch flag is set when
// the record's insured type was not "P", and a private-car use is reset to the default of
// parameter 1065.
void Proposer::ShowPersonalBlock(bool clearServiceTax) {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  page::El(p, u"actPersonal")->SetStyle(u"display", u"");
  page::El(p, u"actCompany")->SetStyle(u"display", u"none");
  modProposal::ApplyPersonalLayout(cx, p);
  if (clearServiceTax) cx.Record.ServiceTaxPct = u"0";
  cx.State.TariffRecalcNeeded = cx.State.RatedRecalcNeeded = true;
  cx.State.InsuredTypeSwitched = cx.Record.InsuredType != u"P";
  if (cx.State.ProposalCategory == kPrivateCar) page::SetValue(p, u"cboUse", ui_::GetSysParameterValue(cx.Toolkit(), 1065));
}

bool Proposer::optPersonal_onclick() {
  ProposalComponent& cx = Component();
  page::SetChecked(GetDocument(), u"optPersonal", true);
  // The use list is refreshed before the personal block sets the private-car default, so the
  // default is chosen from the rebuilt options.
  RefreshUseList();
  ShowPersonalBlock(true);
  // Named drivers are reset to the current scope of cover only when the insured type actually
  // changed.
  if (cx.State.InsuredTypeSwitched) modProposal::ResetNamedDrivers(cx, page::Value(GetDocument(), u"selSOC"));
  return true;
}

// Switching to a company sets the marital status to "C" and relabels nationality as country. When
// the insured type was not "C", each of the eight driver lists is reduced to a single empty entry.
// For private cars the use becomes the default of parameter 1066.
bool Proposer::optCompany_onclick() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  page::El(p, u"actPersonal")->SetStyle(u"display", u"none");
  page::El(p, u"actCompany")->SetStyle(u"display", u"");
  modProposal::ApplyCompanyLayout(cx, p);
  RefreshUseList();
  cx.Record.MaritalStatus = u"C";
  page::El(p, u"lblNationality")->SetInnerText(u"Country:");
  cx.State.TariffRecalcNeeded = cx.State.RatedRecalcNeeded = true;
  cx.State.InsuredTypeSwitched = cx.Record.InsuredType != u"C";
  if (cx.State.InsuredTypeSwitched) {
    ProposalRecord& r = cx.Record;
    for (TextList* list : {&r.DriverNames, &r.DriverICNos, &r.DriverDOBs, &r.DriverLicenceDates, &r.DriverLicenceNos,
                           &r.DriverGenders, &r.DriverOccupations, &r.DriverRelationships})
      *list = TextList{BStr()};
  }
  if (cx.State.ProposalCategory == kPrivateCar) page::SetValue(p, u"cboUse", ui_::GetSysParameterValue(cx.Toolkit(), 1066));
  return true;
}

// A class change takes the class from the list into the record, rebuilds the uses and applies the
// trailer rule to the vehicle box. It then drops the user's overrides, marks both tables stale and
// both premiums for recalculation, and resets the hazard indicator to "0".
void Proposer::cboClass_onchange() {
  ProposalComponent& cx = Component();
  ProposalState& s = cx.State;
  dom::DocumentPtr p = GetDocument();
  cx.Record.ClassCode = page::Value(p, u"cboClass");
  RefreshUseList();
  if (ui_::IsTrailerClass(cx.Toolkit(), cx.Record.ClassCode)) {
    page::SetValue(p, u"txtVehNo", u"-");
    page::SetFieldReadOnly(p, u"txtVehNo");
  } else {
    page::SetValue(p, u"txtVehNo", cx.Record.VehicleNo);
    page::EnableField(p, u"txtVehNo");
  }
  s.UserLoadingPct = s.UserTariffPremium = s.UserExcess = false;
  s.ExtCoverCatalogueStale = s.NCDScaleStale = true;
  s.TariffRecalcNeeded = s.RatedRecalcNeeded = true;
  cx.Record.HazardInd = u"0";
}

// A scope change marks only the extension catalogue stale, not the NCD scale, and resets the named
// drivers to the new scope.
void Proposer::selSOC_onchange() {
  ProposalComponent& cx = Component();
  ProposalState& s = cx.State;
  s.UserLoadingPct = s.UserTariffPremium = s.UserExcess = false;
  s.ExtCoverCatalogueStale = true;
  s.TariffRecalcNeeded = s.RatedRecalcNeeded = true;
  modProposal::ResetNamedDrivers(cx, page::Value(GetDocument(), u"selSOC"));
}

void Proposer::ClearAddress() {
  dom::DocumentPtr p = GetDocument();
  for (const char16_t* id : {u"txtClientCode", u"txtAdd", u"txtAdd2", u"txtAdd3", u"txtAdd4", u"txtPostCode",
                             u"txtCity", u"cboState"})
    page::SetValue(p, id, u"");
}

// A checked box clears the client code and the address fields for a new address; an unchecked one
// puts the client's address back.
bool Proposer::chkNewAdd_onclick() {
  bool checked = page::Checked(GetDocument(), u"chkNewAdd");
  Component().State.NewAddress = checked;
  if (checked)
    ClearAddress();
  else
    RestoreClientAddress();
  return true;
}

// The typed code is always shown in upper case, but it is stored as the entry agent code only for
// session agent types "D", "C" and "R".
void Proposer::txtAgentCode_onblur() {
  dom::DocumentPtr p = GetDocument();
  BStr code = vb::UCase(page::Value(p, u"txtAgentCode"));
  page::SetValue(p, u"txtAgentCode", code);
  ProposalState& s = Component().State;
  if (s.SessionAgentType == u"D" || s.SessionAgentType == u"C" || s.SessionAgentType == u"R") s.EntryAgentCode = code;
}

// A non-empty date is formatted and checked. A rejected date is replaced with today, but the
// expiry is left as it is; an accepted one sets the expiry to one year later. An empty box gets
// today and keeps the focus. The premium tab is then chosen from whatever date the box ends with.
void Proposer::txtEffDate_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  BStr value = page::Value(p, u"txtEffDate");
  if (!value.empty()) {
    BStr date = page::FormatDate(Variant(value));
    page::SetValue(p, u"txtEffDate", date);
    BStr message;
    ui_::SharedValidation(cx.Toolkit()).CheckEffectiveDate(vb::CDate(Variant(date)), message);
    if (!message.empty()) {
      Box(message, u"Invalid Data", ui::MB_ICONEXCLAMATION);
      page::SetValue(p, u"txtEffDate", page::FormatDate(Variant(ui_::GetCurrentDateTime())));
    } else {
      page::SetValue(p, u"txtExpDate",
                     vb::Format(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(date))),
                                u"dd-mmm-yyyy"));
    }
  } else {
    page::SetValue(p, u"txtEffDate", page::FormatDate(Variant(ui_::GetCurrentDateTime())));
    page::El(p, u"txtEffDate")->Focus();
    page::El(p, u"txtEffDate")->Select();
  }
  modProposal::ShowPremiumTabFor(cx, Frame(), page::Value(p, u"txtEffDate"));
}

// An empty expiry, or one the insured-period check rejects, is replaced with one year from the
// effective date as the box shows it. An empty box also takes the focus back.
void Proposer::txtExpDate_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  auto oneYear = [&] {
    return vb::Format(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(
                          Variant(page::Value(p, u"txtEffDate")))),
                      u"dd-mmm-yyyy");
  };
  BStr value = page::Value(p, u"txtExpDate");
  if (value.empty()) {
    page::SetValue(p, u"txtExpDate", oneYear());
    page::El(p, u"txtExpDate")->Focus();
    page::El(p, u"txtExpDate")->Select();
    return;
  }
  BStr expiry = page::FormatDate(Variant(value));
  page::SetValue(p, u"txtExpDate", expiry);
  BStr message;
  ui_::SharedValidation(cx.Toolkit())
      .CheckInsuredPeriod(vb::CDate(Variant(page::Value(p, u"txtEffDate"))), vb::CDate(Variant(expiry)), message);
  if (!message.empty()) {
    Box(message, u"Invalid Data", ui::MB_ICONEXCLAMATION);
    page::SetValue(p, u"txtExpDate", oneYear());
  }
}

// The vehicle number is compared with the marker in upper case without converting it, so callers
// must upper-case the box first, as txtVehNo_onblur does. A match clears and disables both dates;
// otherwise any empty date is refilled and both are made mandatory again.
void Proposer::ApplyPeriodForVehicle() {
  dom::DocumentPtr p = GetDocument();
  const BStr& marker = Component().State.Parameters.NewRegistrationMarker;
  BStr vehicle = page::Value(p, u"txtVehNo");
  if (!marker.empty() && vehicle == vb::UCase(marker)) {
    for (const char16_t* id : {u"txtEffDate", u"txtExpDate"}) {
      page::SetValue(p, id, u"");
      page::DisableFieldKeepTabIndex(p, id);
    }
    page::El(p, u"lblCoverPeriod")->SetClassName(u"clsLabel");
    return;
  }
  if (page::Value(p, u"txtEffDate").empty() || page::Value(p, u"txtExpDate").empty()) {
    page::SetValue(p, u"txtEffDate", page::FormatDate(Variant(ui_::GetCurrentDateTime())));
    page::SetValue(p, u"txtExpDate", vb::Format(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(
                                                    Variant::Date(vb::Today()))),
                                                u"dd-mmm-yyyy"));
  }
  page::EnableFieldKeepTabIndex(p, u"txtEffDate");
  page::EnableFieldKeepTabIndex(p, u"txtExpDate");
  page::El(p, u"lblCoverPeriod")->SetClassName(u"clsMandatoryLabel");
}

// For a class that is not a trailer, the entry is refused when one of the vehicle and trailer
// numbers matches the marker in any case while the other is non-blank; the vehicle box is then
// emptied.
void Proposer::txtVehNo_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  const BStr& marker = cx.State.Parameters.NewRegistrationMarker;
  BStr vehicle = page::Value(p, u"txtVehNo");
  BStr trailer = cx.Record.TrailerNo;
  auto isMarker = [&](const BStr& v) { return !marker.empty() && vb::UCase(v) == vb::UCase(marker); };
  if (!ui_::IsTrailerClass(cx.Toolkit(), page::Value(p, u"cboClass")) &&
      ((!vb::Trim(vehicle).empty() && isMarker(trailer)) || (!vb::Trim(trailer).empty() && isMarker(vehicle)))) {
    Box(u"Issuance of new registration for prime mover and trailer in 1 cover note is not allowed!", u"Invalid Data",
        ui::MB_ICONEXCLAMATION);
    page::SetValue(p, u"txtVehNo", u"");
  }
  // The vehicle number is upper-cased before the period rules, because ApplyPeriodForVehicle
  // compares it with the upper-case marker.
  page::SetValue(p, u"txtVehNo", vb::UCase(page::Value(p, u"txtVehNo")));
  ApplyPeriodForVehicle();
}

}  // namespace pelmar::proposal
