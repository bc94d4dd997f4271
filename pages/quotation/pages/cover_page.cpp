// The Cover page of the quotation: its load, the switches of class group, class, scope of cover and
// insured type, the read of a stored quotation and the checks of single entries.
#include "pages/quotation/pages/cover_page.h"

#include <cmath>

#include "client/message/message.h"
#include "pages/entry/page_access.h"
#include "pages/quotation/mod_qtt.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/recent_items.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::quotation {

namespace {

namespace page = covernote::page;
namespace sdk = toolkit::modUIFSDK;
namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::Split;

constexpr char16_t kGetQuotation[] = u"Get Quotation";
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";
constexpr char16_t kSearchFeatures[] =
    u"status=no; dialogwidth=460px; dialogheight=200px; help: no; resizable: no; center: yes';";

// Shows a modal box with only an OK button over the active window, adding the given icon flag to
// the style.
void Box(const BStr& text, const BStr& title, std::uint32_t icon) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | icon);
}

// Agent types "M" and "H" count as head office. Such users type the agent code themselves, and
// their quotation keys take the form "agent?number". Every other user is held to the session's own
// agent code.
bool HeadOffice(const QuotationComponent& cx) {
  return cx.Session.AgentType == u"M" || cx.Session.AgentType == u"H";
}

// Works on a copy, so the caller's list is left unchanged. With emptyFirst, a row holding only the
// field separator is put in front of the records.
void FillList(const dom::DocumentPtr& p, const char16_t* id, const std::vector<BStr>& records, bool emptyFirst) {
  std::vector<BStr> rows = records;
  if (emptyFirst) rows.insert(rows.begin(), FieldSeparator());
  dom::ElementPtr list = page::El(p, id);
  // An empty list is cleared by removing option 0 until no options remain, so stale entries from
  // an earlier fill do not survive.
  if (rows.empty()) {
    while (!list->Options().empty()) list->RemoveOption(0);
    return;
  }
  ui_::FillSelectOptions(list, rows, 0, 1, true, Variant(), false);
}

// Gives the four-digit year of ui_::GetCurrentDateTime. ApplyClassRules writes it into the year of
// make for trade plate classes.
BStr ServerYear() { return vb::Format(Variant(ui_::GetCurrentDateTime()), u"yyyy"); }

// The expiry date comes from GetOneYearExpiryDate for the given effective date and is formatted as
// dd-mmm-yyyy, the form written back to txtExpDate.
BStr OneYearExpiry(const BStr& effective) {
  return vb::Format(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(effective))), u"dd-mmm-yyyy");
}

// A handler whose error is shown; the event is accepted.
template <class F>
auto Guarded(F f) {
  // The lambda holds its own copy of f. Any std::exception is shown through ShowErrorMessage
  // instead of escaping the handler, and true is returned whether f succeeded or failed.
  // Exceptions not derived from std::exception are not caught here.
  return [f] {
    try {
      f();
    } catch (const std::exception& e) {
      ui_::ShowErrorMessage(CaughtError(e));
    }
    return true;
  };
}

}  // namespace

// Binds every control of the page after the base attach has run. Most handlers go through Guarded.
// The Enter-key handlers wrap only the call they make, and the txtVehNo filter is not wrapped at
// all.
void Cover::Attach(const dom::WindowPtr& window) {
  QuotationPage::Attach(window);
  dom::DocumentPtr d = GetDocument();
  d->Bind(u"lnkGo", u"click", Guarded([this] { lnkGo_onclick(); }));
  d->Bind(u"lnkSearch", u"click", Guarded([this] { lnkSearch_onclick(); }));
  // Enter (key code 13) on either lnkGo or txtQuotationNo runs the same read as a click on lnkGo.
  // Other keys pass through untouched.
  for (const char16_t* id : {u"lnkGo", u"txtQuotationNo"})
    d->Bind(id, u"keypress", [this](dom::Event& e) {
      if (e.keyCode == 13) Guarded([this] { lnkGo_onclick(); })();
      return true;
    });
  d->Bind(u"lnkSearch", u"keypress", [this](dom::Event& e) {
    if (e.keyCode == 13) Guarded([this] { lnkSearch_onclick(); })();
    return true;
  });
  // Radio button to group number, as SwitchClassGroup reads it: 0 selects the private classes, 1
  // the motorcycle classes, and 2 the commercial classes. The array order is not the numeric
  // order.
  const std::pair<const char16_t*, int> groups[] = {{u"optPC", 0}, {u"optCV", 2}, {u"optMC", 1}};
  for (const auto& [id, group] : groups) {
    // A structured binding cannot be captured by a lambda before C++20, so the group is copied
    // into a plain local first.
    const int g = group;
    d->Bind(id, u"click", Guarded([this, g] {
              SwitchClassGroup(g);
              ClearTypedFlags();
              Component().State.PremiumFactorsChanged = true;
            }));
  }
  d->Bind(u"selClass", u"change", Guarded([this] { ClassChanged(); }));
  d->Bind(u"selSOC", u"change", Guarded([this] { ScopeOfCoverChanged(); }));
  d->Bind(u"selUOM", u"change", Guarded([this] {
            Component().State.PremiumFactorsChanged = true;
            ClearTypedFlags();
          }));
  // On leaving the unit list, a non-empty capacity is reformatted: zero decimals when the unit is
  // empty or "C", two decimals for any other unit.
  d->Bind(u"selUOM", u"blur", Guarded([this] {
            dom::DocumentPtr p = GetDocument();
            const BStr unit = page::Value(p, u"selUOM");
            const BStr capacity = page::Value(p, u"txtVehCap");
            if (!capacity.empty())
              page::SetValue(p, u"txtVehCap",
                             vb::FormatNumber(Variant(capacity), unit.empty() || unit == u"C" ? 0 : 2));
          }));
  d->Bind(u"optPersonal", u"click", Guarded([this] { InsuredTypeChanged(true); }));
  d->Bind(u"optCompany", u"click", Guarded([this] { InsuredTypeChanged(false); }));
  // Each FTZ option checks itself and marks the premium factors as changed. The option's id is
  // copied into the lambda as a BStr.
  for (const char16_t* id : {u"optFTZYes", u"optFTZNo"}) {
    const BStr option = id;
    d->Bind(id, u"click", Guarded([this, option] {
              page::SetChecked(GetDocument(), option, true);
              Component().State.PremiumFactorsChanged = true;
            }));
  }
  // The option is checked even when it is disabled. Only an enabled option goes on to open the GST
  // number field and set GSTRegistered to "1".
  d->Bind(u"optGSTYes", u"click", Guarded([this] {
            dom::DocumentPtr p = GetDocument();
            page::SetChecked(p, u"optGSTYes", true);
            if (page::El(p, u"optGSTYes")->Disabled()) return;
            page::EnableField(p, u"txtGSTNo");
            Component().Record.GSTRegistered = u"1";
          }));
  // When enabled, choosing No empties the GST number both on the page and in the record, locks the
  // field, and sets GSTRegistered to "0".
  d->Bind(u"optGSTNo", u"click", Guarded([this] {
            dom::DocumentPtr p = GetDocument();
            page::SetChecked(p, u"optGSTNo", true);
            if (page::El(p, u"optGSTNo")->Disabled()) return;
            page::SetValue(p, u"txtGSTNo", u"");
            page::DisableField(p, u"txtGSTNo");
            Component().Record.GSTRegistered = u"0";
            Component().Record.GSTRegNo.clear();
          }));
  d->Bind(u"txtEffDate", u"blur", Guarded([this] { txtEffDate_onblur(); }));
  d->Bind(u"txtExpDate", u"blur", Guarded([this] { txtExpDate_onblur(); }));
  // Any key in the two dates or the capacity clears the typed flags and marks the factors changed
  // at once, before the blur checks run.
  for (const char16_t* id : {u"txtEffDate", u"txtExpDate", u"txtVehCap"})
    d->Bind(id, u"keypress", Guarded([this] {
              ClearTypedFlags();
              Component().State.PremiumFactorsChanged = true;
            }));
  d->Bind(u"txtVehCap", u"blur", Guarded([this] { txtVehCap_onblur(); }));
  d->Bind(u"txtSeat", u"blur", Guarded([this] { txtSeat_onblur(); }));
  d->Bind(u"txtYearMake", u"blur", Guarded([this] { txtYearMake_onblur(); }));
  d->Bind(u"txtNoDrivers", u"blur", Guarded([this] { txtNoDrivers_onblur(); }));
  d->Bind(u"txtNoDrivers", u"keypress", Guarded([this] { Component().State.PremiumFactorsChanged = true; }));
  d->Bind(u"txtPostal", u"blur", Guarded([this] { txtPostal_onblur(); }));
  // The key code of a space (32) is replaced with 0 in the vehicle number. All other keys keep
  // their code.
  d->Bind(u"txtVehNo", u"keypress", [](dom::Event& e) {
    if (e.keyCode == 32) e.keyCode = 0;
    return true;
  });
}

// Runs on each load of the tab. The tracked extension-cover rows are set to -1 only on the very
// first load. After a reset, the premium state is rebuilt. The agent code field is then set up by
// user kind, and the GST choices are cleared before BuildPage fills the page.
void Cover::DHTMLPage_Load() {
  QuotationComponent& cx = Component();
  QuotationState& s = cx.State;
  try {
    PageLoaded = true;
    s.CurrentTab = kTabCover;
    cx.LoadedPage = GetDocument();
    if (!s.CoverPageInitialised) {
      cx.SetTrackedExtCoverRow(-1);
      cx.SetTrackedExtCoverRowStart(-1);
      s.CoverPageInitialised = true;
    }
    if (s.CoverAfterReset) ResetPremiumState();
    dom::DocumentPtr p = GetDocument();
    dom::ElementPtr agent = page::El(p, u"txtAgentCode");
    // A non-head-office user gets a grey, read-only agent code holding the session code, and the
    // search link is shown. A head-office user types the code in uppercase, and the link is
    // hidden.
    if (!HeadOffice(cx)) {
      page::SetFieldReadOnly(p, u"txtAgentCode");
      agent->SetStyle(u"backgroundColor", u"#BFBFBF");
      agent->SetValue(vb::UCase(cx.Session.AgentCode));
      page::El(p, u"lnkSearch")->SetStyle(u"visibility", u"");
    } else {
      page::EnableField(p, u"txtAgentCode");
      agent->SetStyle(u"textTransform", u"uppercase");
      page::El(p, u"lnkSearch")->SetStyle(u"visibility", u"hidden");
    }
    for (const char16_t* id : {u"optGSTYes", u"optGSTNo", u"optGSTVehYes", u"optGSTVehNo"})
      page::SetChecked(p, id, false);
    page::SetValue(p, u"txtGSTNo", u"");
    BuildPage();
    // Focus goes to the field the user is expected to fill first.
    page::El(p, HeadOffice(cx) ? u"txtAgentCode" : u"txtQuotationNo")->Focus();
    sdk::DisableCmdButton(FrameWindow(), u"cmdCalculate");

    // A quotation chosen by an enquiry made from the Premium tab is read here.
    const Variant chosen = ui_::GetCookie(FrameWindow(), u"EnquiryQuotationNo");
    // A cookie that is empty or null counts as no choice, and no read is made.
    const BStr answer = chosen.IsEmpty() || chosen.IsNull() ? BStr() : chosen.ToDisplayText();
    if (!answer.empty()) {
      BStr number = answer;
      // For head office the cookie holds "agent?number". For example, "AB1?Q123" writes AB1 as the
      // agent code and Q123 as the number. Without a "?", the number stays empty.
      if (HeadOffice(cx)) {
        const std::vector<BStr> parts = Split(answer, u"?");
        page::SetValue(p, u"txtAgentCode", parts[0]);
        number = parts.size() > 1 ? parts[1] : BStr();
      }
      page::SetValue(p, u"txtQuotationNo", number);
      // Errors thrown by the read land in the catch below, because this call is not wrapped in
      // Guarded.
      lnkGo_onclick();
    }
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Cover::DHTMLPage_Unload() { PageLoaded = false; }

// Clears the three flags that mark the loading percentage, the tariff premium and the excess as
// typed by the user.
void Cover::ClearTypedFlags() {
  QuotationState& s = Component().State;
  s.LoadingPctTyped = s.TariffPremiumTyped = s.ExcessTyped = false;
}

// Suspends the premium check and forgets every tracked change. The per-row user premium flags
// shrink to a single false entry, and the extension-cover grid is reset if it exists. The maximum
// lengths of the numeric fields are then set again.
void Cover::ResetPremiumState() {
  QuotationComponent& cx = Component();
  QuotationState& s = cx.State;
  s.PremiumCheckSuspended = true;
  cx.SetTrackedExtCoverRow(-1);
  cx.SetTrackedExtCoverRowStart(-1);
  ClearTypedFlags();
  s.PremiumFactorsChanged = s.ExtCoverChanged = false;
  s.ExtUserPremiumFlags.assign(1, false);
  if (cx.ExtCoverGrid) cx.ExtCoverGrid->Reset();
  dom::DocumentPtr p = GetDocument();
  const std::pair<const char16_t*, int> lengths[] = {
      {u"txtSeat", 3}, {u"txtYearMake", 4}, {u"txtNoDrivers", 2}, {u"txtNoOfClaims", 3}, {u"txtNoOfDrvExp", 3}};
  for (const auto& [id, length] : lengths) page::El(p, id)->SetMaxLength(length);
}

// Sets field lengths and entry behaviours, uppercases the text fields, and fills the lists from
// the session. It then shows the stored values, and finally applies the rules of the record's
// class.
void Cover::BuildPage() {
  QuotationComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  const std::pair<const char16_t*, int> lengths[] = {{u"txtName", 50},     {u"txtVehCap", 4},    {u"txtAddress", 25},
                                                     {u"txtAddress2", 25}, {u"txtAddress3", 25}, {u"txtAddress4", 25},
                                                     {u"txtGSTNo", 12}};
  for (const auto& [id, length] : lengths) page::El(p, id)->SetMaxLength(length);
  FillList(p, u"selSOC", cx.Session.ScopesOfCover, false);
  FillList(p, u"selUOM", cx.Session.UnitsOfMeasure, false);
  const std::pair<const char16_t*, const char16_t*> behaviours[] = {
      {u"txtVehCap", u"Behaviors/EntryCur.htc"},      {u"txtSeat", u"Behaviors/EntryNumber.htc"},
      {u"txtYearMake", u"Behaviors/EntryNumber.htc"}, {u"txtNoDrivers", u"Behaviors/EntryNumber.htc"},
      {u"txtNoOfClaims", u"Behaviors/EntryNumber.htc"}, {u"txtNoOfDrvExp", u"Behaviors/EntryNumber.htc"},
      {u"txtPostal", u"Behaviors/EntryNumber.htc"},   {u"txtEffDate", u"Behaviors/EntryDate.htc"},
      {u"txtExpDate", u"Behaviors/EntryDate.htc"},    {u"txtName", u"Behaviors/EntrySpace.htc"},
      {u"txtVehNo", u"Behaviors/EntrySpace.htc"},     {u"txtTown", u"Behaviors/EntrySpace.htc"},
      {u"txtGSTNo", u"Behaviors/EntrySpace.htc"},     {u"txtAddress", u"Behaviors/EntryAddress.htc"},
      {u"txtAddress2", u"Behaviors/EntryAddress.htc"}, {u"txtAddress3", u"Behaviors/EntryAddress.htc"},
      {u"txtAddress4", u"Behaviors/EntryAddress.htc"}};
  for (const auto& [id, behaviour] : behaviours) page::El(p, id)->AddBehavior(behaviour);
  for (const char16_t* id : {u"txtQuotationNo", u"txtName", u"txtVehNo", u"txtAddress", u"txtAddress2",
                             u"txtAddress3", u"txtAddress4", u"txtTown"})
    page::El(p, id)->SetStyle(u"textTransform", u"uppercase");
  // Town and state stay hidden. txtPostal_onblur fills them from the postcode lookup.
  page::El(p, u"txtTown")->SetStyle(u"visibility", u"hidden");
  page::El(p, u"cboState")->SetStyle(u"visibility", u"hidden");
  // The state list has no leading row. Town area, nationality and risk location each get the
  // separator row in front.
  FillList(p, u"cboState", cx.Session.States, false);
  FillList(p, u"cboTownArea", cx.Session.TownAreas, true);
  FillList(p, u"cboNationality", cx.Session.Nationalities, true);
  FillList(p, u"cboRiskLoc", cx.Session.RiskLocations, true);
  modQtt::ShowPage(cx, kTabCover, p, FrameWindow());
  // This runs after ShowPage, so for trade plate and trailer classes the seat, capacity and year
  // settings below are the last ones applied.
  ApplyClassRules(cx.Record.ClassCode);
}

// Trade plate and trailer classes get seat 0 and capacity 0.00, both read-only. A trade plate also
// gets the server year as a read-only year of make, while a trailer's year stays editable. Every
// other class reopens seat and capacity and leaves the year untouched.
void Cover::ApplyClassRules(const BStr& classCode) {
  QuotationComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  const bool tradePlate = ui_::IsTradePlateClass(cx.Toolkit(), classCode);
  if (tradePlate || ui_::IsTrailerClass(cx.Toolkit(), classCode)) {
    page::SetValue(p, u"txtSeat", u"0");
    page::SetValue(p, u"txtVehCap", u"0.00");
    page::SetFieldReadOnly(p, u"txtSeat");
    page::SetFieldReadOnly(p, u"txtVehCap");
    if (tradePlate) {
      page::SetValue(p, u"txtYearMake", ServerYear());
      page::SetFieldReadOnly(p, u"txtYearMake");
    } else {
      page::EnableField(p, u"txtYearMake");
    }
  } else {
    page::EnableField(p, u"txtSeat");
    page::EnableField(p, u"txtVehCap");
  }
}

// Rebuilds the class-dependent parts of the page for group 0, 1 or 2. It ends by calling
// ClassChanged and then ScopeOfCoverChanged, so the use list, the units and the driver count
// follow the first class of the group.
void Cover::SwitchClassGroup(int group) {
  QuotationComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  for (const char16_t* id : {u"chkTrailer", u"chkHazard"})
    if (page::Checked(p, id)) page::SetChecked(p, id, false);
  const bool commercial = group == 2;
  for (const char16_t* id : {u"Trailer", u"chkTrailer", u"HazardousGds", u"chkHazard"})
    page::SetVisibility(p, id, commercial);
  const std::vector<BStr>& classes = group == 0   ? cx.Session.PrivateClasses
                                     : group == 1 ? cx.Session.MotorcycleClasses
                                                  : cx.Session.CommercialClasses;
  const BStr capacity = page::Value(p, u"txtVehCap");
  if (!capacity.empty()) {
    // The capacity is formatted by the record's stored unit, not by the current selUOM choice.
    const BStr& unit = cx.Record.CapacityUOM;
    page::SetValue(p, u"txtVehCap", vb::FormatNumber(Variant(capacity), unit.empty() || unit == u"C" ? 0 : 2));
  }
  // Only a private car under a named-driver scope gets one editable driver. Every other
  // combination gets 0, read-only.
  if (group == 0 && ui_::IsNamedDriverCover(cx.Toolkit(), page::Value(p, u"selSOC"))) {
    page::SetValue(p, u"txtNoDrivers", u"1");
    page::EnableField(p, u"txtNoDrivers");
  } else {
    page::SetValue(p, u"txtNoDrivers", u"0");
    page::SetFieldReadOnly(p, u"txtNoDrivers");
  }
  // Commercial vehicles are forced to GST-registered vehicle Yes, with both options locked. Other
  // groups get No, with both options editable.
  page::SetChecked(p, commercial ? u"optGSTVehYes" : u"optGSTVehNo", true);
  page::SetChecked(p, commercial ? u"optGSTVehNo" : u"optGSTVehYes", false);
  for (const char16_t* id : {u"optGSTVehYes", u"optGSTVehNo"}) {
    if (commercial)
      page::DisableField(p, id);
    else
      page::EnableField(p, id);
  }
  FillList(p, u"selClass", classes, false);
  if (!classes.empty()) {
    // The class code is the part of the first record before the field separator. It is written
    // only when the list did not already select it.
    const BStr first = Split(classes.front(), FieldSeparator()).front();
    if (first != page::Value(p, u"selClass")) page::SetValue(p, u"selClass", first);
  }
  ClassChanged();
  ScopeOfCoverChanged();
}

// When a stored page is being restored, the use and unit lists are not rebuilt, so the restored
// choices stay in place. Class rules and the change flags still apply.
void Cover::ClassChanged() {
  QuotationComponent& cx = Component();
  QuotationState& s = cx.State;
  dom::DocumentPtr p = GetDocument();
  const BStr classCode = page::Value(p, u"selClass");
  if (!s.RestoringPage) {
    ui_::LoadClassUseList(cx.Toolkit(), classCode);
    modQtt::LoadUOMList(cx, classCode);
    dom::ElementPtr use = page::El(p, u"selUse");
    // Private cars take a filtered use list, with a default taken from system parameter 1065.
    // Other groups list every use that LoadClassUseList loaded for the class.
    if (page::Checked(p, u"optPC")) {
      ui_::FillClassUseSelect(cx.Toolkit(), use, false, true);
      page::SetValue(p, u"selUse", ui_::GetSysParameterValue(cx.Toolkit(), 1065));
    } else {
      ui_::FillSelectOptions(use, cx.Toolkit().ClassUseList, 0, 1, true, Variant(), false);
    }
    // Refilled from the session's units only after LoadUOMList has run for this class.
    FillList(p, u"selUOM", cx.Session.UnitsOfMeasure, false);
  }
  ApplyClassRules(classCode);
  ClearTypedFlags();
  s.PremiumFactorsChanged = true;
}

void Cover::ScopeOfCoverChanged() {
  QuotationComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  ClearTypedFlags();
  // The same driver rule as in SwitchClassGroup, except that the private group is read from optPC
  // instead of a group number.
  if (page::Checked(p, u"optPC") && ui_::IsNamedDriverCover(cx.Toolkit(), page::Value(p, u"selSOC"))) {
    page::SetValue(p, u"txtNoDrivers", u"1");
    page::EnableField(p, u"txtNoDrivers");
  } else {
    page::SetValue(p, u"txtNoDrivers", u"0");
    page::SetFieldReadOnly(p, u"txtNoDrivers");
  }
  cx.State.PremiumFactorsChanged = true;
}

// Personal insured: driver experience is opened, and FTZ is locked with a plain label. Company
// insured: driver experience is locked, FTZ is opened with a mandatory label, and FTZ is checked
// from the record's FTZInd ("1" means Yes, anything else No).
void Cover::InsuredTypeChanged(bool personal) {
  QuotationComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  cx.State.PremiumFactorsChanged = true;
  // The use list is rebuilt only for private cars. The filter follows whichever insured type is
  // checked by now, and the default use comes from the given system parameter: 1065 for personal,
  // 1066 for company.
  auto refillUses = [&](std::int32_t parameter) {
    if (!page::Checked(p, u"optPC")) return;
    dom::ElementPtr use = page::El(p, u"selUse");
    ui_::FillClassUseSelect(cx.Toolkit(), use, page::Checked(p, u"optCompany"), page::Checked(p, u"optPersonal"));
    page::SetValue(p, u"selUse", ui_::GetSysParameterValue(cx.Toolkit(), parameter));
  };
  if (personal) {
    refillUses(1065);
    page::EnableField(p, u"txtNoOfDrvExp");
    page::DisableField(p, u"optFTZYes");
    page::DisableField(p, u"optFTZNo");
    page::El(p, u"lblFTZ")->SetClassName(u"clsLabel");
  } else {
    page::DisableField(p, u"txtNoOfDrvExp");
    page::EnableField(p, u"optFTZYes");
    page::EnableField(p, u"optFTZNo");
    page::El(p, u"lblFTZ")->SetClassName(u"clsMandatoryLabel");
    page::SetChecked(p, cx.Record.FTZInd == u"1" ? u"optFTZYes" : u"optFTZNo", true);
    refillUses(1066);
  }
}

void Cover::lnkGo_onclick() {
  QuotationComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  // For head office the key joins the uppercased agent code and the number with "?". For example,
  // agent "ab1" and number "Q123" give "AB1?Q123".
  const BStr number = vb::Trim(page::Value(p, u"txtQuotationNo"));
  const BStr key = HeadOffice(cx) ? vb::UCase(page::Value(p, u"txtAgentCode")) + u"?" + number : number;
  const bool applied = ReadQuotation(key);
  page::El(p, u"txtQuotationNo")->Focus();
  // A read that applied nothing leaves the entry's changes to be rated.
  if (!applied) return;
  // After a successful read nothing counts as changed, and the extension-cover grid starts fresh.
  cx.State.PremiumFactorsChanged = cx.State.ExtCoverChanged = false;
  if (cx.ExtCoverGrid) cx.ExtCoverGrid->Reset();
  // The premium read belongs to the values read.
  modQtt::KeepRatingInput(cx);
}

// Returns true only when the server answered with status 0 or 2. Status 1 means no record was
// found, and any other status is shown as an unknown error. A head-office key without "?" uses the
// whole key as the number, with the agent code taken from the field in trimmed uppercase.
bool Cover::ReadQuotation(const BStr& key) {
  QuotationComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  dom::Window& w = FrameWindow();
  BStr agent = cx.Session.AgentCode;
  BStr number = key;
  if (HeadOffice(cx)) {
    const std::vector<BStr> parts = Split(key, u"?");
    if (parts.size() > 1) {
      page::SetValue(p, u"txtAgentCode", vb::Trim(parts[0]));
      agent = vb::Trim(parts[0]);
      number = vb::Trim(parts[1]);
    } else {
      agent = vb::UCase(vb::Trim(page::Value(p, u"txtAgentCode")));
    }
  }
  BStr answer;
  // The request is "agent/number", followed by the user id and the session's agent code, with each
  // part set off by the parameter separator.
  const std::int32_t status = ui_::CallClientProxy(
      u"Cavrel.Quotation.Read",
      agent + u"/" + number + ParamSeparator() + cx.Session.UserId + ParamSeparator() + cx.Session.AgentCode, answer);
  if (status == 0 || status == 2) {
    // The entry changes only when a quotation is applied.
    std::vector<bool> flags;
    // The answer is parsed into a local record and local flags before ResetQuotation runs. A parse
    // that throws therefore leaves the current quotation in place.
    QuotationRecord read = ReadQuotationData(Split(answer, FieldSeparator()), HeadOffice(cx) ? key : number, flags);
    // Only a non-head-office user's number is added to the recent items, under kind 4.
    if (!HeadOffice(cx)) toolkit::modMIDCache::AddRecentItem(number, 4);
    modQtt::ResetQuotation(cx);
    cx.Record = std::move(read);
    cx.State.ExtUserPremiumFlags = std::move(flags);
    cx.State.TariffPremiumTyped = cx.State.LoadingPctTyped = cx.State.ExcessTyped = false;
    // The Cover page is drawn again from the record; the switch does not copy this page over it.
    cx.State.RecordJustRead = true;
    sdk::TabFocus(w, kTabCover);
    cx.State.RecordJustRead = false;
    // Status 2 means a proposal exists. The quotation is still shown, but Save is disabled.
    if (status == 2) {
      Box(u"A proposal has been generated for this quotation.", kGetQuotation, ui::MB_ICONEXCLAMATION);
      sdk::DisableCmdButton(w, u"cmdSave");
    } else {
      sdk::EnableCmdButton(w, u"cmdSave");
    }
    return true;
  }
  // On failure, the typed number is written back trimmed (for head office, the part after "?"),
  // and the record is not touched.
  page::SetValue(p, u"txtQuotationNo", number);
  Box(status == 1 ? BStr(u"Record Not Found!") : BStr(kUnknownError), kGetQuotation, ui::MB_ICONEXCLAMATION);
  return false;
}

// The search dialog answers "flag;number". The number is used only when there are at least two
// parts and the flag converts to true. For example, "True;Q123" puts Q123 in the number field and
// reads it.
void Cover::lnkSearch_onclick() {
  const Variant answer =
      FrameWindow().ShowModalDialog(u"dlgSrch.htm", Variant(BStr(u"SearchQuotationNo")), kSearchFeatures);
  const BStr text = answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToDisplayText();
  if (text.empty()) return;
  const std::vector<BStr> parts = Split(text, u";");
  if (parts.size() < 2 || !vb::CBool(Variant(parts[0]))) return;
  page::SetValue(GetDocument(), u"txtQuotationNo", parts[1]);
  lnkGo_onclick();
}

// An empty date becomes today and is focused, with no change to the expiry. Otherwise the date is
// normalised and checked. A date that fails the check is set back to today, leaving the old
// expiry. A date that passes sets the expiry to one year after it.
void Cover::txtEffDate_onblur() {
  QuotationComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  const BStr value = page::Value(p, u"txtEffDate");
  const BStr today = page::FormatDate(Variant(ui_::GetCurrentDateTime()));
  if (value.empty()) {
    page::SetValue(p, u"txtEffDate", today);
    page::El(p, u"txtEffDate")->Focus();
    page::El(p, u"txtEffDate")->Select();
    return;
  }
  const BStr date = page::FormatDate(Variant(value));
  page::SetValue(p, u"txtEffDate", date);
  BStr message;
  cx.SharedValidation().CheckEffectiveDate(vb::CDate(Variant(date)), message);
  if (!message.empty()) {
    Box(message, u"Invalid Data", ui::MB_ICONEXCLAMATION);
    page::SetValue(p, u"txtEffDate", today);
  } else {
    page::SetValue(p, u"txtExpDate", OneYearExpiry(date));
  }
}

// An empty expiry, or one that fails the insured-period check against the effective date, is
// replaced by one year after the effective date. A valid expiry stays as normalised.
void Cover::txtExpDate_onblur() {
  QuotationComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  const BStr value = page::Value(p, u"txtExpDate");
  const BStr effective = page::Value(p, u"txtEffDate");
  if (value.empty()) {
    page::SetValue(p, u"txtExpDate", OneYearExpiry(effective));
    page::El(p, u"txtExpDate")->Focus();
    page::El(p, u"txtExpDate")->Select();
    return;
  }
  const BStr date = page::FormatDate(Variant(value));
  page::SetValue(p, u"txtExpDate", date);
  BStr message;
  cx.SharedValidation().CheckInsuredPeriod(vb::CDate(Variant(effective)), vb::CDate(Variant(date)), message);
  if (!message.empty()) {
    Box(message, u"Invalid Data", ui::MB_ICONEXCLAMATION);
    page::SetValue(p, u"txtExpDate", OneYearExpiry(effective));
  }
}

void Cover::txtVehCap_onblur() {
  QuotationComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  dom::ElementPtr box = page::El(p, u"txtVehCap");
  const BStr value = box->Value();
  // For a trade plate class, the capacity must be a whole number: "3" passes, while "2.5" or "x"
  // raises message 2210008. This check runs even though ApplyClassRules makes that field
  // read-only.
  if (ui_::IsTradePlateClass(cx.Toolkit(), page::Value(p, u"selClass"))) {
    const Variant v(value);
    if (!vb::IsNumeric(v) || vb::CDbl(v) != std::trunc(vb::CDbl(v))) {
      if (auto message = CreateAs<client::IMessage>(client::CLSID_Message)) {
        std::int32_t pressed = 0;
        message->MessageBox(2210008, u"Invalid Data", u"capacity value for Trade Plate class", u"", u"", u"", u"",
                            pressed);
      }
      box->Focus();
      box->Select();
      return;
    }
  }
  // Read-only capacities skip the range check.
  if (box->ReadOnly()) return;
  BStr message;
  cx.SharedValidation().CheckCapacity(vb::CCur(Variant(value)), message);
  if (message.empty()) return;
  box->Select();
  Box(message, u"Invalid Data", ui::MB_ICONEXCLAMATION);
  // A capacity that fails is replaced by 1, shown with zero decimals only when the unit is "C". An
  // empty unit gets two decimals here.
  box->SetValue(vb::FormatNumber(Variant(1), page::Value(p, u"selUOM") == u"C" ? 0 : 2));
  box->Focus();
  box->Select();
}

void Cover::txtSeat_onblur() {
  dom::ElementPtr box = page::El(GetDocument(), u"txtSeat");
  // A read-only or blank seat count is not checked. A failing value is emptied, not replaced.
  if (box->ReadOnly() || vb::Trim(box->Value()).empty()) return;
  BStr message;
  Component().SharedValidation().CheckSeatCapacity(static_cast<std::int16_t>(vb::CInt(Variant(box->Value()))),
                                                   message);
  if (message.empty()) return;
  box->Select();
  Box(message, u"Invalid Data", ui::MB_ICONEXCLAMATION);
  box->SetValue(u"");
  box->Focus();
  box->Select();
}

void Cover::txtYearMake_onblur() {
  QuotationComponent& cx = Component();
  dom::ElementPtr box = page::El(GetDocument(), u"txtYearMake");
  if (box->Value().empty()) return;
  dom::ElementPtr checked = box;
  // The year first has to pass CheckYearField. Only then is its value checked by CheckYearMade.
  // Failing either check empties the field.
  if (!toolkit::modStdUI::CheckYearField(cx.Toolkit(), checked)) {
    box->SetValue(u"");
    box->Focus();
    box->Select();
    return;
  }
  std::int32_t year = vb::CLng(Variant(box->Value()));
  BStr message;
  cx.SharedValidation().CheckYearMade(year, message);
  if (message.empty()) return;
  box->Select();
  Box(message, u"Invalid Format", ui::MB_ICONEXCLAMATION);
  box->SetValue(u"");
  box->Focus();
}

void Cover::txtNoDrivers_onblur() {
  dom::ElementPtr box = page::El(GetDocument(), u"txtNoDrivers");
  const Variant v(box->Value());
  // An empty, non-numeric, or below-one driver count becomes "1". For example, "0" and "abc" both
  // give "1", while "2" stays.
  if (box->Value().empty() || !vb::IsNumeric(v) || vb::CDbl(v) < 1) box->SetValue(u"1");
}

void Cover::txtPostal_onblur() {
  QuotationComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  BStr postcode = page::Value(p, u"txtPostal");
  BStr town, stateCode;
  // A postcode that passes validation fills the town in uppercase and selects its state code. One
  // that fails, an empty postcode included, is cleared together with the town; the state list
  // returns to its first option and focus goes back to the postcode.
  if (toolkit::modStdUI::DoPostCodeValidation(cx.Toolkit(), postcode, town, stateCode)) {
    page::SetValue(p, u"txtTown", vb::UCase(town));
    page::SetValue(p, u"cboState", stateCode);
    return;
  }
  page::SetValue(p, u"txtPostal", u"");
  page::SetValue(p, u"txtTown", u"");
  dom::ElementPtr state = page::El(p, u"cboState");
  if (!state->Options().empty()) state->SetSelectedIndex(0);
  page::El(p, u"txtPostal")->Focus();
}

}  // namespace pelmar::quotation
