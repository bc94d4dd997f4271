/*
 * Runs the main Premium tab: Attach binds document events to handlers that keep the entry state's
 * premium edit flags, Load arranges the page, and the other handlers check fields on change or
 * blur. Load keeps a fixed order: BeginLoad, the calculate button, field setup, the sum-insured
 * and transaction-type rules, the extended-cover grid, the restored page state, then the
 * windscreen default, the NCD level rules and the pay-reference state. Several rules read lists of
 * transaction types from system parameters and fall back to built-in lists when a parameter is
 * empty.
 */
#include "pages/covernote/pages/cov_prem.h"

#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/pages/tab_page_parts.h"
#include "pages/entry/tab_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/covernote/vehicle_models.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote {

namespace {

using page::El;
using page::SetValue;
using page::Value;
namespace ui_ = toolkit::modStdUI;

bool OneOf(const BStr& value, std::initializer_list<const char16_t*> items) {
  for (const char16_t* item : items)
    if (value == item) return true;
  return false;
}

// A number typed on the page; an empty box counts as 0.
double Number(const BStr& text) {
  // Surrounding blanks are trimmed first, so "  " gives 0.0 and " 12.5 " gives 12.5.
  BStr t = vb::Trim(text);
  return t.empty() ? 0.0 : vb::CDbl(Variant(t));
}

// Boxes without a title of their own carry the component's name.
constexpr char16_t kLoadErrorTitle[] = u"PelmarCoverNote";

}  // namespace

void COVPrem::Attach(const dom::WindowPtr& window) {
  PremiumTabPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"cboNCDYear_onchange", [this] { cboNCDYear_onchange(); });
  doc->Bind(u"cboPayMode_onchange", [this] { cboPayMode_onchange(); });
  doc->Bind(u"chkTrailerNP_onclick", [this] { return chkTrailerNP_onclick(); });
  doc->Bind(u"txtVehicleSumInsured_onchange", [this] { return txtVehicleSumInsured_onchange(); });
  doc->Bind(u"txtLoadPercentage_onblur", [this] { txtLoadPercentage_onblur(); });
  doc->Bind(u"txtExcessAmount1_onblur", [this] { txtExcessAmount1_onblur(); });
  doc->Bind(u"txtTariffPremium_onkeypress", [this] {
    MarkFactorsChanged();
    State().TariffPremiumEdited = true;
    return true;
  });
  // SetUpPage locks the loading and excess boxes, so while they are locked a keypress in them
  // changes no flag.
  doc->Bind(u"txtLoadPercentage_onkeypress", [this] {
    if (!El(GetDocument(), u"txtLoadPercentage")->ReadOnly()) {
      MarkFactorsChanged();
      State().LoadingEdited = true;
    }
    return true;
  });
  doc->Bind(u"txtExcessAmount1_onkeypress", [this] {
    if (!El(GetDocument(), u"txtExcessAmount1")->ReadOnly()) {
      MarkFactorsChanged();
      State().ExcessEdited = true;
    }
    return true;
  });
  // A new sum insured marks the factors changed and clears the tariff, loading and excess edit
  // flags together.
  for (auto id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured"})
    doc->Bind(id, u"keypress", [this] {
      CoverNoteEntryState& s = State();
      MarkFactorsChanged();
      s.TariffPremiumEdited = s.LoadingEdited = s.ExcessEdited = false;
      return true;
    });
}

void COVPrem::MarkFactorsChanged() { State().PremiumFactorsChanged = true; }

void COVPrem::DHTMLPage_Load() {
  // A failure here is shown in an OK box as the error number followed by its description, under
  // kLoadErrorTitle.
  try {
    Load();
  } catch (const std::exception& e) {
    ComError error = CaughtError(e);
    tabparts::Box(vb::NumberText(error.Number()) + error.Description(), kLoadErrorTitle, ui::MB_OK);
  }
}

void COVPrem::Load() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  const CoverNoteRecord& r = s.Record;
  auto p = GetDocument();

  // 1 to 4.
  if (!BeginLoad()) return;
  page::SetFieldReadOnly(p, u"txtStampDuty");
  page::SetFieldReadOnly(p, u"txtLoadMaxPct");
  // 5 to 8.
  if (s.EntryMode != kModeRead) toolkit::modUIFSDK::EnableCmdButton(PageWindow(), u"cmdCalculate");
  SetUpPage();
  s.PremiumPageLoaded = true;
  ApplySumInsuredRules();
  // 9, 10: the trailer NP box is never shown; for a trailer its state decides the charges.
  Visibility(u"chkTrailerNP", u"hidden");
  Visibility(u"lblTrailerNP", u"hidden");
  // For a trailer class the handler runs once now, so the tariff, stamp duty and other-charges
  // boxes follow the tick that SetUpPage left.
  if (ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode)) {
    page::SetFieldReadOnly(p, u"txtTrailerSumInsured");
    chkTrailerNP_onclick();
  }
  // 11, 12.
  ApplyTransactionTypeRules();
  if (r.TransactionType == u"I") page::EnableFieldKeepTabIndex(p, u"txtTariffPremium");
  else page::SetFieldReadOnly(p, u"txtTariffPremium");
  // 13, 14: the grid of this visit, then the stored premium.
  BuildExtCoverGrid();
  modCoverNote::RestorePageState(cx, kTabPremium, p);
  // 15 to 18.
  HonourFocusRequest();
  // These run after RestorePageState: DefaultWindscreenCover reads the record's stored cover
  // codes, and the pay-mode handler sets the pay reference box for the pay mode now shown.
  DefaultWindscreenCover();
  ApplyNCDLevelRules();
  cboPayMode_onchange();
  // 19.
  PageWindow().SetStatus(u"Done");
}

void COVPrem::ApplyTransactionTypeRules() {
  CoverNoteEntryState& s = State();
  CoverNoteRecord& r = s.Record;
  auto p = GetDocument();
  const BStr& type = r.TransactionType;
  if (type == u"P") {
    // A road-tax purpose pays no stamp duty; a new-registration trailer no tariff premium either.
    s.StampDutyTyped = true;
    r.StampDuty = BStr(u"0");
    if (IsPlaceholderNumber(s, r.TrailerNumber, false)) {
      s.TariffPremiumEdited = true;
      r.TariffPremium = BStr(u"0");
      page::EnableFieldKeepTabIndex(p, u"txtOtherCharges");
    }
  } else if (type == u"D") {
    s.TariffPremiumEdited = s.StampDutyTyped = false;
    page::EnableField(p, u"txtOtherCharges");
  } else if (type == u"I") {
    s.TariffPremiumEdited = false;
    s.StampDutyTyped = true;
    page::EnableField(p, u"txtTariffPremium");
  } else {
    s.TariffPremiumEdited = s.StampDutyTyped = false;
  }
}

void COVPrem::SetUpPage() {
  ShowingErrors([this] {
    CoverNoteComponent& cx = Component();
    CoverNoteEntryState& s = cx.Entry();
    const CoverNoteRecord& r = s.Record;
    auto p = GetDocument();
    for (auto id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured", u"txtTariffPremium", u"txtAllRiderPremium",
                    u"txtLoadAmount", u"txtNCDAmount", u"txtServiceTaxPercentage", u"txtGSTGrossPremiumPercentage",
                    u"txtGSTTransferFeePercentage", u"txtGSTOthChargePercentage", u"txtStampDuty",
                    u"txtExcessAmount1", u"txtOtherCharges"})
      El(p, id)->AddBehavior(u"Behaviors/EntryCur.htc");
    El(p, u"txtLoadPercentage")->AddBehavior(u"Behaviors/EntryNumber.htc");
    BStr shortPeriod = r.TransactionType == u"E" ? u"visible" : u"hidden";
    Visibility(u"chkShortCal", shortPeriod);
    Visibility(u"lblShortCal", shortPeriod);
    // The trailer NP box keeps its tick only for a trailer class whose type is not P; otherwise it
    // is unticked.
    if (!(ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode) && r.TransactionType != u"P"))
      page::SetChecked(p, u"chkTrailerNP", false);
    tabparts::SetCursorHand(p, u"lnkExtAdd");
    tabparts::SetCursorHand(p, u"lnkExtDelete");
    for (auto id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured", u"txtTariffPremium", u"cboNCDYear", u"lnkExtAdd"})
      El(p, id)->SetTabIndex(1);
    tabparts::FillPayModes(p, s.CNPaymentInfo);
    // The loading percentage and excess boxes are locked along with the derived amounts, which is
    // why their keypress handlers check ReadOnly.
    for (auto id : {u"txtAllRiderPremium", u"txtLoadAmount", u"txtNCDAmount", u"txtTotalExtSumIns",
                    u"txtTotalExtPrem", u"txtServiceTaxPercentage", u"txtGSTGrossPremiumPercentage",
                    u"txtGSTTransferFeePercentage", u"txtGSTOthChargePercentage", u"txtLoadVehAgePercentage",
                    u"txtLoadVehAgeAmount", u"txtLoadInsAgePercentage", u"txtLoadInsAgeAmount",
                    u"txtLoadClmExpPercentage", u"txtLoadClmExpAmount", u"txtLoadHiPerfPercentage",
                    u"txtLoadHiPerfAmount", u"txtLoadOthPct", u"txtLoadOthAmt", u"txtExcessAmount1",
                    u"txtLoadPercentage"})
      page::SetFieldReadOnly(p, id);
  })();
}

void COVPrem::ApplySumInsuredRules() {
  ShowingErrors([this] {
    const CoverNoteEntryState& s = State();
    const BStr& type = s.Record.TransactionType;
    auto p = GetDocument();
    Display(u"lnkExtAdd", true);
    Display(u"lnkExtDelete", true);
    // E, T and D lock the transfer fee; once a document has been loaded they also lock both sums
    // insured and, except for T, hide the extension links. Only D keeps other charges editable.
    if (OneOf(type, {u"E", u"T", u"D"})) {
      page::SetFieldReadOnly(p, u"txtTransferFee");
      if (s.DocumentLoaded) {
        if (type != u"T") {
          Display(u"lnkExtAdd", false);
          Display(u"lnkExtDelete", false);
        }
        page::SetFieldReadOnly(p, u"txtVehicleSumInsured");
        page::SetFieldReadOnly(p, u"txtTrailerSumInsured");
      }
      if (type == u"D") page::EnableField(p, u"txtOtherCharges");
      else page::SetFieldReadOnly(p, u"txtOtherCharges");
    } else if (OneOf(type, {u"N", u"B", u"R", u"P", u"I", u"M", u"S", u"F"})) {
      ApplySumInsuredTable();
      if (type == u"M") {
        page::SetFieldReadOnly(p, u"txtVehicleSumInsured");
        page::SetFieldReadOnly(p, u"txtTrailerSumInsured");
      }
      page::SetFieldReadOnly(p, u"txtOtherCharges");
      if (type == u"F") page::EnableField(p, u"txtTransferFee");
      else page::SetFieldReadOnly(p, u"txtTransferFee");
    }
  })();
}

bool COVPrem::IsNCDLevelLocked() {
  // The NCD level is locked when the transaction type is in the list from system parameter 1138,
  // or in the built-in list when that parameter is empty.
  BStr list = ui_::GetSysParameterValue(Component().Toolkit(), 1138);
  if (list.empty()) list = u"N;B;R;T;E;D;P;S;F;M;I;O;";
  return tabparts::InList(list, State().Record.TransactionType);
}

bool COVPrem::IsNCDResetRequired() {
  CoverNoteComponent& cx = Component();
  const CoverNoteRecord& r = cx.Entry().Record;
  BStr list = ui_::GetSysParameterValue(cx.Toolkit(), 1139);
  if (list.empty()) list = u"N;B;T;D;P;S;F;M;I;O;";
  // A reset is needed for a listed type or for a renewal of a trailer class; R is absent from the
  // built-in list, so with that list a renewal of another class needs none.
  if (tabparts::InList(list, r.TransactionType)) return true;
  return r.TransactionType == u"R" && ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode);
}

void COVPrem::ApplyNCDLevelRules() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  auto p = GetDocument();
  const BStr& type = s.Record.TransactionType;
  bool ism = modCoverNote::IsISMEnquiryEnabled(cx);
  // With ISM enquiry on, outside reissue, a held response is applied; otherwise a required reset,
  // or a renewal whose NCD request was sent and not abandoned, zeroes the NCD level and amount.
  if (ism && s.EntryMode != kModeReissue) {
    if (s.ISMResponseHeld) {
      modCoverNote::ApplyISMResponse(cx, kTabPremium, p);
    } else if (IsNCDResetRequired() || (type == u"R" && s.NCDRequestSent && !s.ISMWaitAbandoned)) {
      SetValue(p, u"cboNCDYear", u"0");
      SetValue(p, u"txtNCDAmount", u"0");
    }
  }
  // Without ISM enquiry only type T disables the NCD combo; with it, the locked list decides.
  El(p, u"cboNCDYear")->SetDisabled(ism ? IsNCDLevelLocked() : type == u"T");
}

// ---- the windscreen cover ----

BStr COVPrem::GetWindscreenSumInsured() {
  const CoverNoteRecord& r = State().Record;
  // The date is the effective date, else the date of issue, else today formatted as dd/mmm/yyyy.
  BStr date = !r.EffectiveDate.empty() ? r.EffectiveDate : r.DateOfIssue;
  if (date.empty()) date = vb::Format(Variant::Date(vb::CDate(Variant(ui_::GetCurrentDateTime()))), u"dd/mmm/yyyy");
  BStr sql = SelectWindscreenSumInsured(r.ModelCode, date, r.MotorCoverCode);
  // An empty statement means no lookup, and the empty result makes DefaultWindscreenCover stop.
  if (sql.empty()) return BStr();
  BStr reply;
  std::int32_t error = ui_::CallClientProxy(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", sql, reply);
  return WindscreenSumInsuredOf(error, reply);
}

void COVPrem::DefaultWindscreenCover() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  const CoverNoteRecord& r = s.Record;
  toolkit::ToolkitState& t = cx.Toolkit();
  // 1 to 3: a private car under a named-driver cover, of a transaction type that takes it.
  BStr code = ui_::GetSysParameterValue(t, 1003);
  if (code.empty()) return;  // no windscreen cover is set up
  if (r.ClassGroup != u"PRIVATE" || !ui_::IsNamedDriverCover(t, r.MotorCoverCode)) return;
  if (!tabparts::InList(ui_::GetSysParameterValue(t, 1104), r.TransactionType)) return;
  // 4.
  BStr sumInsured = GetWindscreenSumInsured();
  if (sumInsured.empty()) return;
  // 5 to 7: a stored windscreen row keeps a sum of its own; one of 0 gets the model's.
  bool found = false, zero = false;
  // The scan runs only when the first stored code is non-empty, and stops at the first row with
  // the windscreen code; a blank or whole-zero stored sum counts as zero.
  if (!r.ExtCodes.empty() && !r.ExtCodes[0].empty()) {
    for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
      if (r.ExtCodes[i] != code) continue;
      found = true;
      BStr stored = tabs::FieldOrEmpty(r.ExtSumInsureds, i);
      zero = vb::Trim(stored).empty() || IsWholeZero(stored);
      break;
    }
  }
  toolkit::grids::ExtCover& grid = tabs::GridOf(s.ExtCoverGrid);
  // With no stored row, a row is added from the cover table's details with the model's sum
  // insured; a zero row gets the model's sum; a non-zero row is left alone.
  if (!found) {
    BStr method, minimum, premium, percentage;
    toolkit::grids::ExtCover::GetExtCoverDetails(code, s.ExtCoverTable, method, minimum, premium, percentage);
    grid.Add(code, sumInsured, percentage, premium, method, false);
    Visibility(u"lnkExtDelete", u"visible");
  } else if (zero) {
    grid.AutoDefaultWindscreenSI(code, sumInsured);
  }
  // 8.
  if (r.TransactionType == u"N") Visibility(u"lnkExtDelete", u"visible");
}

// ---- field checks ----

void COVPrem::cboNCDYear_onchange() {
  CoverNoteEntryState& s = State();
  s.PremiumFactorsChanged = true;
  s.ExcessEdited = false;
  // When KeepRenewalNCDLevel returns false, the flags above stay set and ExInsurerYes is left as
  // it was.
  if (!KeepRenewalNCDLevel()) return;
  // A new, renewal, business or fleet entry with an NCD level had a previous insurer.
  const BStr& type = s.Record.TransactionType;
  // Overwritten each time: e.g. level "25" on an R entry gives true, level "0" gives false, and
  // any type outside N, R, B and F gives false.
  s.Record.ExInsurerYes =
      OneOf(type, {u"N", u"R", u"B", u"F"}) && Number(Value(GetDocument(), u"cboNCDYear")) != 0;
}

void COVPrem::cboPayMode_onchange() {
  auto p = GetDocument();
  // The online pay mode is the entry's where the list offers none (a document read brings it).
  if (modCoverNote::PayModeShown(p, State().Record.Paymode) == u"W")
    page::DisableFieldKeepTabIndex(p, u"txtPayReference");
  else if (El(p, u"txtPayReference")->Disabled()) page::EnableFieldKeepTabIndex(p, u"txtPayReference");
}

// Ticked: tariff premium and stamp duty are zeroed, locked and marked typed, and D also locks
// other charges. Unticked: the flags clear, stamp duty returns to DefaultStampDuty (0 for D),
// other charges become 0, and D reopens other charges while other types reopen the tariff premium.
bool COVPrem::chkTrailerNP_onclick() {
  CoverNoteEntryState& s = State();
  auto p = GetDocument();
  bool road = s.Record.TransactionType == u"D";
  if (page::Checked(p, u"chkTrailerNP")) {
    s.TariffPremiumEdited = s.StampDutyTyped = true;
    for (auto id : {u"txtTariffPremium", u"txtStampDuty"}) {
      SetValue(p, id, u"0");
      page::SetFieldReadOnly(p, id);
    }
    if (road) page::SetFieldReadOnly(p, u"txtOtherCharges");
  } else {
    s.TariffPremiumEdited = s.StampDutyTyped = false;
    SetValue(p, u"txtStampDuty", road ? BStr(u"0") : s.DefaultStampDuty);
    SetValue(p, u"txtOtherCharges", u"0");
    page::EnableField(p, road ? u"txtOtherCharges" : u"txtTariffPremium");
  }
  return true;
}

bool COVPrem::txtVehicleSumInsured_onchange() {
  ShowingErrors([this] {
    CoverNoteEntryState& s = State();
    const CoverNoteRecord& r = s.Record;
    // The check covers only B, N and R entries that are not motorcycles.
    if (r.ClassGroup == u"MOTORCYCLE" || !OneOf(r.TransactionType, {u"B", u"N", u"R"})) return;
    auto box = El(GetDocument(), u"txtVehicleSumInsured");
    // With no SumInsuredLimit the minimum is 10000: e.g. 8000 shows the message, resets the box to
    // 0 and selects it, while 10000 passes.
    BStr minimum = s.SumInsuredLimit.empty() ? BStr(u"10000") : s.SumInsuredLimit;
    if (Number(box->Value()) >= Number(minimum)) return;
    tabparts::InvalidData(u"Please check the vehicle market value.");
    box->SetValue(tabparts::Shown(u"0", 0));
    box->Focus();
    box->Select();
  })();
  return false;
}

void COVPrem::txtLoadPercentage_onblur() {
  ShowingErrors([this] {
    CoverNoteComponent& cx = Component();
    auto p = GetDocument();
    dom::ElementPtr box = El(p, u"txtLoadPercentage");
    if (box->ReadOnly()) return;
    auto refuse = [&] {
      cx.Entry().LoadingEdited = false;
      box->Focus();
      box->Select();
    };
    // A failed field check resets the box to 0, clears LoadingEdited and refocuses it.
    if (!ui_::CheckPercentageField(cx.Toolkit(), box)) {
      box = El(p, u"txtLoadPercentage");
      box->SetValue(tabparts::Shown(u"0", 0));
      refuse();
      return;
    }
    box = El(p, u"txtLoadPercentage");
    BStr answer;
    // The value is converted to float for the shared percentage check, which writes any problem
    // into answer; the box is reformatted either way, and only a non-empty answer refuses the
    // value.
    cx.SharedValidation().CheckPercentage(static_cast<float>(vb::CDbl(Variant(box->Value()))), answer);
    box->SetValue(tabparts::Shown(box->Value(), 0));
    if (answer.empty()) return;
    cx.Entry().LoadingEdited = false;
    tabparts::InvalidData(answer);
    box->Focus();
    box->Select();
  })();
}

void COVPrem::txtExcessAmount1_onblur() {
  auto p = GetDocument();
  BStr typed = vb::Trim(Value(p, u"txtExcessAmount1"));
  BStr whole = tabparts::Shown(typed.empty() ? BStr(u"0") : typed, 0);
  SetValue(p, u"txtExcessAmount1", whole);
  // A blank excess becomes 0; a non-zero excess shows the excess row, while 0 hides it and unticks
  // its box.
  if (whole != u"0") {
    Display(u"rowExcApp", true);
  } else {
    page::SetChecked(p, u"chkExcApp", false);
    Display(u"rowExcApp", false);
  }
}

}  // namespace pelmar::covernote
