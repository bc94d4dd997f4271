// CNAACov: the load, the build of the page, the state shown and the lock; the transaction type,
// premium tab and class-type handlers the load runs.
#include "pages/amendment/pages/cnaa_cov.h"

#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/entry/entry_procedures.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::amendment {

namespace page = covernote::page;
namespace sdk = toolkit::modUIFSDK;
namespace ui_ = toolkit::modStdUI;
namespace cn = covernote::modCoverNote;
using namespace covernote;

namespace {

// A fixed option of a list: the value submitted and the text shown.
struct Option {
  const char16_t* value;
  const char16_t* text;
};

// Builds records in the same U+FFFE-separated value and text form as the state's lists, so
// FillFixed and FillFromState fill their lists with the same arguments.
void FillFixed(const dom::DocumentPtr& doc, BStrView id, std::initializer_list<Option> options) {
  std::vector<BStr> records;
  for (const Option& o : options) records.push_back(BStr(o.value) + u"\uFFFE" + o.text);
  dom::ElementPtr list = page::El(doc, id);
  ui_::FillSelectOptions(list, records, 0, 1, true, Variant(), false);
}

// A list of the frame's, as it is or after an option with empty value and text.
void FillFromState(const dom::DocumentPtr& doc, BStrView id, const TextList& list, bool emptyFirst) {
  std::vector<BStr> records;
  if (emptyFirst) records.push_back(u"\uFFFE");
  records.insert(records.end(), list.begin(), list.end());
  dom::ElementPtr select = page::El(doc, id);
  ui_::FillSelectOptions(select, records, 0, 1, true, Variant(), false);
}

// Only the display style is set: typed text shows in upper case, but the box's value is not
// converted here.
void UpperCase(const dom::DocumentPtr& doc, BStrView id) { page::El(doc, id)->SetStyle(u"textTransform", u"uppercase"); }

}  // namespace

// Every binding goes through bind, so a handler that throws has its error shown instead of
// escaping the event. A handler's own boolean result is dropped, except for the two bound through
// refuse.
void CNAACov::Attach(const dom::WindowPtr& window) {
  AmendmentTabPage::Attach(window);
  dom::DocumentPtr doc = GetDocument();
  // A handler's error the handler does not catch itself is shown as the page's error.
  auto bind = [doc](const char16_t* name, std::function<void()> handler) {
    // The document pointer is captured by value and the handler moved in, so each binding owns
    // what it calls after Attach returns.
    doc->Bind(name, [handler = std::move(handler)] {
      try {
        handler();
      } catch (const std::exception& e) {
        ui_::ShowErrorMessage(CaughtError(e));
      }
    });
  };
  bind(u"cboTransactionType_onchange", [this] { cboTransactionType_onchange(); });
  bind(u"optPrivateCover_onclick", [this] { optPrivateCover_onclick(); });
  bind(u"optCommercialCover_onclick", [this] { optCommercialCover_onclick(); });
  bind(u"optMotorcycleCover_onclick", [this] { optMotorcycleCover_onclick(); });
  bind(u"cboClassCode_onchange", [this] { cboClassCode_onchange(); });
  bind(u"cmdReadCNoteNo_onclick", [this] { cmdReadCNoteNo_onclick(); });
  bind(u"cmdReadCNoteNo_onkeydown", [this] { cmdreadcnoteno_onkeydown(); });
  bind(u"txtCoverNoteNumber_onkeypress", [this] { txtCoverNoteNumber_onkeypress(); });
  bind(u"cmdReadClientCode_onclick", [this] { cmdReadClientCode_onclick(); });
  bind(u"cmdReadClientCode_onkeypress", [this] { cmdReadClientCode_onkeypress(); });
  bind(u"cmdSearchClientCode_onclick", [this] { cmdSearchClientCode_onclick(); });
  bind(u"cmdSearchClientCode_onkeypress", [this] { cmdSearchClientCode_onkeypress(); });
  bind(u"txtClientCode_onkeypress", [this] { txtClientCode_onkeypress(); });
  bind(u"chkNewAdd_onclick", [this] { chkNewAdd_onclick(); });
  bind(u"optCompanyType_onclick", [this] { optCompanyType_onclick(); });
  bind(u"optPersonalType_onclick", [this] { optPersonalType_onclick(); });
  bind(u"txtBusinessRegistration_onblur", [this] { txtBusinessRegistration_onblur(); });
  bind(u"txtNRIC_onblur", [this] { txtNRIC_onblur(); });
  // A handler that answers False cancels what the event would do.
  auto refuse = [this] {
    // With no current event nothing is cancelled.
    if (dom::Event* e = PageWindow().CurrentEvent()) e->returnValue = false;
  };
  bind(u"cboState_onchange", [this] { cboState_onchange(); });
  bind(u"optFTZYes_onclick", [this] { optFTZYes_onclick(); });
  bind(u"optFTZNo_onclick", [this] { optFTZNo_onclick(); });
  bind(u"txtTrailerNumber_onblur", [this] { txtTrailerNumber_onblur(); });
  bind(u"txtEffectiveDate_onkeypress", [this] { txtEffectiveDate_onkeypress(); });
  bind(u"txtExpiryDate_onkeypress", [this] { txtExpiryDate_onkeypress(); });
  bind(u"txtEffectiveDate_onblur", [this] { txtEffectiveDate_onblur(); });
  bind(u"txtExpiryDate_onblur", [this] { txtExpiryDate_onblur(); });
  bind(u"txtDateOfIssue_onblur", [this] { txtDateOfIssue_onblur(); });
  bind(u"txtLicenseDate_onblur", [this] { txtLicenseDate_onblur(); });
  bind(u"txtAddress_onblur", [this] { txtAddress_onblur(); });
  bind(u"txtPostal_onblur", [this] { txtPostal_onblur(); });
  bind(u"txtName_onblur", [this] { txtName_onblur(); });
  bind(u"txtHouseTel_onblur", [this] { txtHouseTel_onblur(); });
  bind(u"txtBizTel_onblur", [this] { txtBizTel_onblur(); });
  bind(u"txtMobileTel_onblur", [this] { txtMobileTel_onblur(); });
  bind(u"txtEmail_onblur", [this] { txtEmail_onblur(); });
  // The click is cancelled only when the handler answers false; an error it throws is shown by
  // bind and cancels nothing.
  bind(u"txtOldNRIC_onclick", [this, refuse] {
    if (!txtOldNRIC_onclick()) refuse();
  });
  bind(u"txtOldNRIC_onblur", [this] { txtOldNRIC_onblur(); });
  bind(u"txtEmail_onkeypress", [this] { txtEmail_onkeypress(); });
  bind(u"txtVehicleNumber_onkeypress", [this] { txtVehicleNumber_onkeypress(); });
  bind(u"txtVehicleNumber_onblur", [this] { txtVehicleNumber_onblur(); });
  bind(u"cboMotorCoverCode_onchange", [this] { cboMotorCoverCode_onchange(); });
  bind(u"txtMortgagee_onkeypress", [this] { txtMortgagee_onkeypress(); });
  bind(u"cmdSelectMortgagee_onclick", [this] { cmdSelectMortgagee_onclick(); });
  bind(u"cmdSelectMortgagee_onkeypress", [this, refuse] {
    if (!cmdSelectMortgagee_onkeypress()) refuse();
  });
  bind(u"cmdSelectMortgagee_onmouseover", [this] { cmdSelectMortgagee_onmouseover(); });
}

// ---- the load ----

void CNAACov::DHTMLPage_Load() {
  // The load runs in a fixed order: build the page, run the transaction type handler, apply the
  // state, run a pending cover-note read, then lock. CoverPageLoading spans all but the lock, so
  // ApplyEntryState keeps the flags its handlers would change; CoverPageBuilding spans only the
  // build and the state's application. The calculate button is disabled for the whole load.
  try {
    AmendmentComponent& cx = Component();
    AmendmentEntryState& s = cx.State;
    dom::Window& w = PageWindow();
    s.CurrentPage = kTabCover;
    PageLoaded = true;
    cx.LoadedPage = GetDocument();
    s.CoverPageLoading = true;
    sdk::DisableCmdButton(w, u"cmdCalculate");
    s.CoverPageBuilding = true;
    // Cleared here; SelectPremiumTabByDate sets it again from the tab it picks.
    s.RatedPremiumInForce = false;
    BuildPage();
    // Runs before ApplyEntryState writes the record into the page, so it reads the transaction
    // type the list holds right after BuildPage fills it.
    cboTransactionType_onchange();
    ApplyEntryState();
    s.CoverPageBuilding = false;

    // The command left for this page: a read of a cover note. The enquiry screen's hand-over is
    // read the same way when it names a document that is no renewal.
    BStr command = std::exchange(s.PendingPageCommand, BStr());
    if (!command.empty()) {
      std::vector<BStr> items = toolkit::modStdFunc::Split(command, u";");
      auto item = [&items](std::size_t i) { return i < items.size() ? items[i] : BStr(); };
      BStr number;
      // Examples, with C the cover tab's id: "C;ReadCoverNote;CN123" reads CN123;
      // "C;ReadDocumentFromEnquiryScreen;;CN9" reads CN9; "C;ReadDocumentFromEnquiryScreen;X;CN9"
      // reads nothing because its third item is not empty.
      if (item(0) == kTabCover && item(1) == u"ReadCoverNote")
        number = item(2);
      else if (item(0) == kTabCover && item(1) == u"ReadDocumentFromEnquiryScreen" && item(2).empty())
        number = item(3);
      // A ReadCoverNote command reads even with an empty number, as "C;ReadCoverNote" does; an
      // enquiry hand-over with no number is dropped.
      if (!number.empty() || (item(0) == kTabCover && item(1) == u"ReadCoverNote")) {
        page::SetValue(GetDocument(), u"txtCoverNoteNumber", number);
        cmdReadCNoteNo_onclick();
      }
    }
    s.CoverPageLoading = false;
    // The lock comes after the read so the read can fill the page first; the handlers stay bound,
    // only the fields close.
    LockPage();
    page::El(GetDocument(), u"txtCoverNoteNumber")->Focus();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

// Prepares every box and list of the tab: upper-case display, entry behaviours, length limits,
// hidden town and state boxes, fixed lists, and lists copied from the state; it ends with the
// class uses of the record's class.
void CNAACov::BuildPage() {
  AmendmentComponent& cx = Component();
  AmendmentEntryState& s = cx.State;
  dom::DocumentPtr p = GetDocument();
  for (auto id : {u"txtCoverNoteNumber", u"txtVehicleNumber", u"txtTrailerNumber", u"txtClientCode", u"txtName",
                  u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4", u"txtTown", u"txtOldNRIC",
                  u"txtOldPolicy", u"txtDrivingLicenseNumber", u"txtDrivingLicenseClass", u"txtBusinessRegistration",
                  u"txtMortgagee"})
    UpperCase(p, id);
  for (auto id : {u"txtDOB", u"txtDateOfIssue", u"txtEffectiveDate", u"txtExpiryDate"})
    page::El(p, id)->AddBehavior(u"Behaviors/EntryDate.htc");
  page::El(p, u"txtPostal")->AddBehavior(u"Behaviors/EntryNumber.htc");
  for (auto id : {u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4"})
    page::El(p, id)->AddBehavior(u"Behaviors/EntryAddress.htc");
  for (auto id : {u"txtBizTel", u"txtDrivingLicenseClass", u"txtDrivingLicenseNumber", u"txtEmail", u"txtHouseTel",
                  u"txtMobileTel", u"txtName", u"txtTown", u"txtTrailerNumber", u"txtVehicleNumber"})
    page::El(p, id)->AddBehavior(u"Behaviors/EntrySpace.htc");
  for (auto id : {u"txtBusinessRegistration", u"txtNRIC", u"txtOldNRIC"}) page::El(p, id)->AddBehavior(u"Behaviors/NRIC.htc");
  page::SetFieldReadOnly(p, u"txtMortgagee");
  // Limits in characters; boxes not listed keep whatever limit the page gives them.
  const std::pair<const char16_t*, int> lengths[] = {
      {u"txtName", 50},   {u"txtAddress", 25}, {u"txtAddress2", 25},      {u"txtAddress3", 25},
      {u"txtAddress4", 25}, {u"txtOldPolicy", 10}, {u"txtBusinessRegistration", 15}, {u"txtBizTel", 16},
      {u"txtHouseTel", 16}, {u"txtMobileTel", 16}, {u"txtEmail", 45},     {u"txtVehicleNumber", 16},
      {u"txtTrailerNumber", 16}};
  for (const auto& [id, length] : lengths) page::El(p, id)->SetMaxLength(length);
  for (auto id : {u"txtTown", u"cboState"}) page::El(p, id)->SetStyle(u"visibility", u"hidden");
  for (auto id : {u"cmdReadCNoteNo", u"cmdSelectMortgagee", u"cmdSearchClientCode", u"cmdReadClientCode"})
    page::El(p, id)->SetStyle(u"cursor", u"hand");
  FillFixed(p, u"cboTransactionType",
            {{u"N", u"NEW"},
             {u"B", u"NEW INSURED (EXISTING VEHICLE)"},
             {u"R", u"RENEWAL"},
             {u"T", u"TRANSFER"},
             {u"E", u"EXTENSION"},
             {u"D", u"ENDORSEMENT"},
             {u"S", u"ROAD TAX PURPOSES"},
             {u"F", u"TRANSFER OF ROAD TAX PURPOSES"},
             {u"M", u"MASTER/FLEET (ROAD TAX)"},
             {u"I", u"MASTER/FLEET(INCLUSION)"}});
  FillFixed(p, u"cboCNStatus",
            {{u"I", u"ISSUED"}, {u"C", u"CANCELLED"}, {u"M", u"MISSING"}, {u"U", u"UNUSED"}, {u"R", u"REFERRED RISK"}});
  FillFixed(p, u"cboMaritalStat", {{u"S", u"Single"}, {u"M", u"Married"}, {u"D", u"Divorced"}});
  FillFixed(p, u"cboVehGar",
            {{u"03", u"Within Residence"},
             {u"02", u"Outside Residence"},
             {u"11", u"Parking Lot (Open)"},
             {u"12", u"Parking Lot (Covered)"},
             {u"01", u"Public Parking"}});
  // Fetched only when the state has none, so the server is asked once per state; a call that
  // yields no list leaves it empty, and it is asked again at the next build.
  if (s.PrivateClassList.empty()) {
    std::int16_t group = 0;
    s.PrivateClassList = ui_::GetMotorClassList(cx.Toolkit(), group).value_or(TextList{});
  }
  FillFixed(p, u"cboGender", {{u"M", u"MALE"}, {u"F", u"FEMALE"}});
  FillFromState(p, u"cboState", s.StateList, false);
  FillFromState(p, u"cboMotorCoverCode", s.MotorCoverList, false);
  // The lists the user may leave unchosen start with an empty option; the state and cover lists do
  // not.
  FillFromState(p, u"cboNationality", s.NationalityList, true);
  FillFromState(p, u"cboNatBiz", s.NatBizList, true);
  FillFromState(p, u"cboInsOcc", s.InsOccList, true);
  UpperCase(p, u"txtEmpName");
  page::El(p, u"txtEmpName")->SetMaxLength(50);
  FillFromState(p, u"cboTown", s.TownList, true);
  FillFromState(p, u"cboRiskLoc", s.RiskLocList, true);
  // Uses Record.ClassCode as it stands before the state is applied; cboClassCode_onchange calls
  // GetUse again once the class is set.
  GetUse();
}

// Asks the toolkit for the uses of the record's class and copies them into the state. An empty
// list clears the options; a failure is shown here and not passed on, so the load goes on.
void CNAACov::GetUse() {
  try {
    AmendmentComponent& cx = Component();
    ui_::LoadClassUseList(cx.Toolkit(), cx.State.Record.ClassCode);
    cx.State.ClassUseList = cx.Toolkit().ClassUseList;
    dom::ElementPtr list = page::El(GetDocument(), u"cboClassUse");
    if (cx.State.ClassUseList.empty()) {
      list->SetInnerHTML(u"");
      return;
    }
    ui_::FillSelectOptions(list, cx.State.ClassUseList, 0, 1, true, Variant(), false);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

// Snapshot of ten flags the class and type handlers change. The order is the contract with
// RestoreFlags: index 0 is ExtCoverTableStale through index 9 TariffFactorsChanged, and a flag
// added here needs its index there.
CNAACov::KeptFlags CNAACov::SaveFlags() const {
  const AmendmentEntryState& s = Component().State;
  // The tariff flag too: the Cover tab shown changes no factor of either premium.
  return {s.ExtCoverTableStale, s.PremiumFactorsChanged, s.KeepTariffPremium, s.KeepLoading,  s.KeepBasicPremium,
          s.CoverPageBuilding,  s.NCDTableStale,         s.KeepStampDuty,     s.KeepExcess,   s.TariffFactorsChanged};
}

// Indices follow SaveFlags' order exactly.
void CNAACov::RestoreFlags(const KeptFlags& k) {
  AmendmentEntryState& s = Component().State;
  s.ExtCoverTableStale = k[0];
  s.PremiumFactorsChanged = k[1];
  s.KeepTariffPremium = k[2];
  s.KeepLoading = k[3];
  s.KeepBasicPremium = k[4];
  s.CoverPageBuilding = k[5];
  s.NCDTableStale = k[6];
  s.KeepStampDuty = k[7];
  s.KeepExcess = k[8];
  s.TariffFactorsChanged = k[9];
}

// Writes the state into the page and runs the class-type handler the record names. Those handlers
// clear keep flags and invalidate rating, so while the page loads the flags are snapshotted first
// and put back afterwards, and showing a saved amendment changes none of them. Outside a load the
// handlers' changes stand.
void CNAACov::ApplyEntryState() {
  AmendmentComponent& cx = Component();
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();
  KeptFlags kept{};
  if (s.CoverPageLoading) kept = SaveFlags();
  // A "B" agent type always shows as "M", overwriting the record's type before the premium tab and
  // licence label are chosen from it.
  if (s.AgentType == u"B") r.TransactionType = u"M";
  RefreshPremiumTab();
  modCNAmendAdm::SetLicenseLabel(p);
  ApplyInsuredType();
  // The class-type handlers the state's application runs keep the named persons the state holds:
  // only a user's choice of class type drops them.
  applyingState_ = true;
  // The catch resets the flag before rethrowing, so a failed restore does not leave later user
  // clicks keeping the named drivers.
  try {
    modCNAmendAdm::RestorePageState(cx, kTabCover, p);
    // Any other class type, empty included, falls to the private option.
    if (r.ClassType == u"COMMERCIAL")
      optCommercialCover_onclick();
    else if (r.ClassType == u"MOTORCYCLE")
      optMotorcycleCover_onclick();
    else
      optPrivateCover_onclick();
  } catch (...) {
    applyingState_ = false;
    throw;
  }
  applyingState_ = false;
  // The class handler has just written the box's class into the record; these lines put the
  // record's class and use back after SetClassGroup refilled the class list and GetUse refilled
  // the uses.
  page::SetValue(p, u"cboClassCode", r.ClassCode);
  page::SetValue(p, u"cboClassUse", r.ClassUse);
  if (s.CoverPageLoading) RestoreFlags(kept);
  // Checked after the snapshot is put back, so a positive amount sets its flag even if the
  // snapshot had it false. Example: ExcessAmount1 "250" sets KeepExcess; "0" leaves it as
  // restored.
  if (vb::CDbl(Variant(r.ExcessAmount1)) > 0) s.KeepExcess = true;
  if (vb::CDbl(Variant(r.LoadPercentage)) > 0) s.KeepLoading = true;
}

// Closes every field of the tab: lists and options disabled, text boxes read-only, the client and
// mortgagee buttons hidden. The bindings stay, so code can still call the handlers.
void CNAACov::LockPage() {
  dom::DocumentPtr p = GetDocument();
  for (auto id : {u"cboClassCode", u"cboClassUse", u"cboCNStatus", u"cboGender", u"cboMaritalStat", u"cboMotorCoverCode",
                  u"cboState", u"cboTransactionType", u"cboVehGar", u"cboInsOcc", u"cboNatBiz", u"chkNewAdd"})
    page::El(p, id)->SetDisabled(true);
  for (auto id : {u"cmdReadClientCode", u"cmdSearchClientCode", u"cmdSelectMortgagee"})
    page::El(p, id)->SetStyle(u"visibility", u"hidden");
  for (auto id : {u"optCommercialCover", u"optCompanyType", u"optFTZNo", u"optFTZYes", u"optMotorcycleCover",
                  u"optPersonalType", u"optPrivateCover", u"optGSTRegisteredYes", u"optGSTRegisteredNo",
                  u"optGSTVehBizUseYes", u"optGSTVehBizUseNo"})
    page::DisableField(p, id);
  for (auto id : {u"cboTown", u"cboRiskLoc", u"cboNationality"}) page::El(p, id)->SetDisabled(true);
  for (auto id : {u"txtGSTRegNo", u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4", u"txtBizTel",
                  u"txtBusinessRegistration", u"txtClientCode", u"txtDateOfIssue", u"txtDOB", u"txtDrivingLicenseClass",
                  u"txtDrivingLicenseNumber", u"txtEffectiveDate", u"txtEmail", u"txtExpiryDate", u"txtHouseTel",
                  u"txtLicenseDate", u"txtMobileTel", u"txtMortgagee", u"txtName", u"txtEmpName", u"txtNRIC",
                  u"txtOldNRIC", u"txtOldPolicy", u"txtPostal", u"txtTimeOfIssue", u"txtTown", u"txtTrailerNumber",
                  u"txtVehicleNumber"})
    page::SetFieldReadOnly(p, id);
}

// ---- transaction type, premium tab and class ----

void CNAACov::cboTransactionType_onchange() {
  // Blanks the licence date and swaps its entry behaviour by type, then moves the premium tab. "P"
  // also forces a commercial class: the first class cn::GetFirstParameter1040Class gives, with the
  // class handler run for it.
  AmendmentComponent& cx = Component();
  AmendmentEntryState& s = cx.State;
  dom::DocumentPtr p = GetDocument();
  dom::Window& w = PageWindow();
  page::SetValue(p, u"txtLicenseDate", u"");
  BStr type = page::Value(p, u"cboTransactionType");
  dom::ElementPtr licenseDate = page::El(p, u"txtLicenseDate");
  // The handle of the last behaviour is kept, so each change replaces it instead of adding a
  // second.
  licenseDate->RemoveBehavior(LicenseDateBehaviour);
  // Example: "N" gives the date behaviour; "R" or any other type the number behaviour.
  LicenseDateBehaviour = licenseDate->AddBehavior(type == u"N" ? u"Behaviors/EntryDate.htc" : u"Behaviors/EntryNumber.htc");
  modCNAmendAdm::SetLicenseLabel(p);
  if (type == u"P") {
    optCommercialCover_onclick();
    page::SetValue(p, u"cboClassCode", cn::GetFirstParameter1040Class(cx));
    cboClassCode_onchange();
  }
  // "O" goes to the other premium tab only when it is not already the tab in use, and shows the
  // save button; every other type clears OtherPremiumInForce and picks the tab by date.
  if (type == u"O" && s.PremiumTab != kTabOtherPremium) {
    s.OtherPremiumInForce = true;
    cn::SelectPremiumTab(cx, kTabOtherPremium, w);
    sdk::ShowCmdButton(w, u"cmdSave");
  } else {
    s.OtherPremiumInForce = false;
    SelectPremiumTabByDate();
  }
}

// Compares the new premium date with today's date, formatted so the time is dropped. A date after
// today selects the premium tab, today or earlier the rated premium tab; example: 01-Jan-2020
// against 14-Jun-2024 selects rated. Type "O" is left alone.
void CNAACov::SelectPremiumTabByDate() {
  AmendmentComponent& cx = Component();
  AmendmentEntryState& s = cx.State;
  if (page::Value(GetDocument(), u"cboTransactionType") == u"O") return;
  double today = vb::CDate(Variant(page::FormatDate(Variant(ui_::GetCurrentDateTime()))));
  double from = vb::CDate(Variant(s.NewPremiumDate));
  BStr tab = from > today ? BStr(kTabPremium) : BStr(kTabRatedPremium);
  // The flag follows the tab in use also when the frame chose it already, so the save recalculates
  // and writes the premium the page shows.
  s.RatedPremiumInForce = tab == kTabRatedPremium;
  // No reselect when the tab is already in use.
  if (tab == s.PremiumTab) return;
  cn::SelectPremiumTab(cx, tab, PageWindow());
}

// Goes by the record's transaction type rather than the list's value: an "O" whose other premium
// is not yet in force selects that tab directly, any other case picks by date.
void CNAACov::RefreshPremiumTab() {
  AmendmentComponent& cx = Component();
  if (cx.State.Record.TransactionType == u"O" && !cx.State.OtherPremiumInForce)
    cn::SelectPremiumTab(cx, kTabOtherPremium, PageWindow());
  else
    SelectPremiumTabByDate();
}

namespace {

// The class-type option: checked, its group's classes, the entered amounts no longer kept, the
// age in force of the group.
bool ChooseClassType(CNAACov& cov, AmendmentEntryState& s, BStrView option, std::int32_t group) {
  // The group is set first, so its class handler runs before the keep flags are cleared; if
  // SetClassGroup throws, the flags are left untouched, the error is shown and the result is
  // false.
  try {
    page::SetChecked(cov.GetDocument(), option, true);
    cov.SetClassGroup(group);
    s.KeepLoading = s.KeepTariffPremium = s.KeepExcess = false;
    // Group 1 takes the motorcycle minimum age, groups 0 and 2 the general one.
    s.ClassMinDrivingAge = group == 1 ? s.MinMotorcycleAge : s.MinDrivingAge;
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

}  // namespace

// Group numbers: 0 private, 1 motorcycle, 2 commercial.
bool CNAACov::optPrivateCover_onclick() { return ChooseClassType(*this, Component().State, u"optPrivateCover", 0); }
bool CNAACov::optCommercialCover_onclick() {
  return ChooseClassType(*this, Component().State, u"optCommercialCover", 2);
}
bool CNAACov::optMotorcycleCover_onclick() {
  return ChooseClassType(*this, Component().State, u"optMotorcycleCover", 1);
}

// Chooses the group's class list, loading the motorcycle and commercial lists on first use, sets
// the trailer box and hazard, decides whether the named drivers survive, fills cboClassCode,
// selects the record's class or else the first of the list, then runs the class handler.
void CNAACov::SetClassGroup(std::int32_t group) {
  AmendmentComponent& cx = Component();
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();
  NamedDriverGroup& d = r.NamedDrivers;
  auto load = [&cx](TextList& list, std::int16_t code) {
    if (list.empty()) list = ui_::GetMotorClassList(cx.Toolkit(), code).value_or(TextList{});
  };
  TextList* list = &s.PrivateClassList;
  // While the state is being applied the drivers are always kept; otherwise only a private
  // named-driver cover keeps them.
  bool keepDrivers = applyingState_;
  if (group == 0) {
    page::DisableField(p, u"txtTrailerNumber");
    page::SetValue(p, u"txtTrailerNumber", u"");
    r.Hazard = u"0";
    if (ui_::IsNamedDriverCover(cx.Toolkit(), page::Value(p, u"cboMotorCoverCode"))) {
      // Pads or cuts every list of the group to NamedDriver's length so the lists stay parallel:
      // with three named drivers and a one-item list, that list gains two empty items.
      if (!keepDrivers)
        for (TextList* l : d.Lists()) l->resize(d.NamedDriver.size());
      keepDrivers = true;
    }
  } else if (group == 1) {
    load(s.MotorcycleClassList, 1);
    list = &s.MotorcycleClassList;
    page::DisableField(p, u"txtTrailerNumber");
    page::SetValue(p, u"txtTrailerNumber", u"");
    r.Hazard = u"0";
  } else {
    load(s.CommercialClassList, 2);
    list = &s.CommercialClassList;
    page::EnableField(p, u"txtTrailerNumber");
  }
  // Example: a user choosing commercial cover leaves every driver list holding one empty item.
  if (!keepDrivers)
    for (TextList* l : d.Lists()) l->assign(1, BStr());
  dom::ElementPtr classes = page::El(p, u"cboClassCode");
  // If the fill answers false the options are emptied rather than keeping the previous group's
  // classes.
  if (!ui_::FillSelectOptions(classes, *list, 0, 1, true, Variant(), false)) page::El(p, u"cboClassCode")->SetInnerHTML(u"");
  dom::ElementPtr box = page::El(p, u"cboClassCode");
  box->SetValue(r.ClassCode);
  // Example: a record class missing from the list leaves nothing selected, so field 0 of the
  // list's first record is chosen and, through the handler, becomes the record's class; an empty
  // list leaves the box without a choice.
  if (box->SelectedIndex() < 0 && !list->empty()) box->SetValue(page::FieldOf((*list)[0], 0));
  cboClassCode_onchange();
}

// Invalidates rating before anything else, then takes the class from the box and reloads its uses.
void CNAACov::cboClassCode_onchange() {
  AmendmentComponent& cx = Component();
  cn::InvalidateRating(cx);
  cx.State.Record.ClassCode = page::Value(GetDocument(), u"cboClassCode");
  GetUse();
}

}  // namespace pelmar::amendment
