// The NCD page (Claims): the previous insurer's yes and no states from the NCD percentage, the
// insurer search, the period checks, the claims experience, and its two steps.
#include <cmath>

#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/pages/tab_page_helpers.h"
#include "pages/proposal/pages/tab_pages.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/page_bridge.h"

namespace pelmar::proposal {

namespace {

using namespace tabpage;
namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// The window features of the insurer search dialog that lnkSearchExInsurer_onclick opens: a
// centred, non-resizable box of 500 by 200 pixels.
constexpr char16_t kSearchFeatures[] =
    u"status=no; dialogwidth=500px; dialogheight=200px; help: no; resizable: no; center: yes';";
// The six boxes the yes state enables and the no state disables. txtExInsurer is not among them,
// so it stays disabled as the load left it and is filled only by the search.
const char16_t* const kPeriodBoxes[] = {u"txtNoNCDRemarks", u"txtExInsurerBranch", u"txtExPolicyNo",
                                        u"txtExVehNo",      u"txtExExpDate",       u"txtExEffDate"};
// The labels whose class LabelClass switches with the yes or no state. The load sets only three of
// them itself and leaves lblCoverPeriod_Clm to the Apply call that follows.
const char16_t* const kStateLabels[] = {u"lblExInsurer", u"lblVehNo", u"lblCoverPeriod_Clm", u"lblExNCD"};

// The claims grid made at the page's load; if none exists yet, this raises error 91 instead of
// dereferencing null.
toolkit::grids::Claim& ClaimGrid(ProposalComponent& cx) {
  if (!cx.ClaimsGrid) RaiseError(91);
  return *cx.ClaimsGrid;
}

BStr DayText(double date) { return vb::Format(Variant::Date(date), u"dd-mmm-yyyy"); }

// The server's date less one year, "dd-MMM-yyyy".
BStr YearBeforeServerDate() {
  // floor drops the time of day from the server's date-time. For example, a server moment on the
  // 15th of March at 10:30 gives the 15th of March one year earlier.
  return DayText(vb::DateAdd(u"yyyy", -1, std::floor(vb::CDate(Variant(ui_::GetCurrentDateTime())))));
}

BStr OneYearFrom(const BStr& date) { return DayText(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(date))); }

// A date text rewritten "dd-MMM-yyyy"; a text that is no date stays as typed.
BStr DateOrAsTyped(const BStr& text) {
  return vb::IsDate(Variant(text)) ? page::FormatDate(Variant(text)) : text;
}

// NCDPct read as a number; a text that is no number counts as no previous insurer.
bool HasNCD(const BStr& ncdPct) {
  // An empty text and "abc" are not numeric, and "0" is numeric but zero, so all three give false;
  // "25" gives true.
  Variant value(ncdPct);
  return vb::IsNumeric(value) && vb::CDbl(value) != 0;
}

}  // namespace

namespace modProposal {

// The yes state writes its period defaults into the record itself, not only onto the page, so they
// persist even if the proposal is saved at once.
void ApplyPreviousInsurerYes(ProposalComponent& cx, const dom::DocumentPtr& p) {
  ProposalRecord& r = cx.Record;
  // 1.
  page::El(p, u"lnkSearchExInsurer")->SetStyle(u"display", u"");
  page::SetValue(p, u"txtNoNCDRemarks", u"");
  // 2: the previous period and vehicle, unless the vehicle awaits its registration.
  const BStr& marker = cx.State.Parameters.NewRegistrationMarker;
  // A vehicle or trailer number equal to the new-registration marker means there is no
  // registration yet. In that case no previous period or vehicle number is derived, and the boxes
  // show what the record already holds.
  if (r.VehicleNo != marker && r.TrailerNo != marker) {
    // The expiry is derived from the start date settled on this line, so the order matters. An
    // empty record gets a start one year before the server date and an expiry one year from that
    // start.
    if (r.ExEffectiveDate.empty()) r.ExEffectiveDate = YearBeforeServerDate();
    if (r.ExExpiryDate.empty()) r.ExExpiryDate = OneYearFrom(r.ExEffectiveDate);
    if (r.ExVehicleNo.empty())
      r.ExVehicleNo = vb::UCase(ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode) ? r.TrailerNo : r.VehicleNo);
  }
  // 3 to 5.
  page::SetValue(p, u"txtExEffDate", r.ExEffectiveDate);
  page::SetValue(p, u"txtExExpDate", r.ExExpiryDate);
  page::SetValue(p, u"txtExVehNo", vb::UCase(r.ExVehicleNo));
  for (const char16_t* id : kPeriodBoxes) page::EnableFieldKeepTabIndex(p, id);
  page::El(p, u"selExNCD")->SetDisabled(false);
  for (const char16_t* id : kStateLabels) LabelClass(p, id, true);
}

// The no state clears only the page. The record's previous-insurer fields keep their values until
// SaveNCDPage copies the now-empty boxes into them.
void ApplyPreviousInsurerNo(const dom::DocumentPtr& p) {
  page::El(p, u"lnkSearchExInsurer")->SetStyle(u"display", u"none");
  for (const char16_t* id : {u"txtExEffDate", u"txtExExpDate", u"txtExInsurer", u"txtExInsurerBranch", u"txtExPolicyNo",
                             u"txtExVehNo", u"txtNoNCDRemarks"})
    page::SetValue(p, id, u"");
  page::SetValue(p, u"selExNCD", u"");
  for (const char16_t* id : kPeriodBoxes) page::DisableFieldKeepTabIndex(p, id);
  page::El(p, u"selExNCD")->SetDisabled(true);
  for (const char16_t* id : kStateLabels) LabelClass(p, id, false);
}

// Refills the page from the record. The NCD list comes first so that selExNCD can take the saved
// code, then the yes or no option, then the claim rows.
void RestoreNCDPage(ProposalComponent& cx, const dom::DocumentPtr& p, dom::Window&) {
  ProposalRecord& r = cx.Record;
  // 1.
  if (!cx.State.NCDTable.empty()) {
    dom::ElementPtr list = page::El(p, u"selExNCD");
    ui_::FillSelectOptions(list, cx.State.NCDTable, 0, 1, true, Variant(), false);
  }
  // 2, 3: the option's own click applies its state.
  const char16_t* option = r.HasPreviousInsurer ? u"optExInsurerYes" : u"optExInsurerNo";
  page::SetChecked(p, option, true);
  // The click runs the option's own handler. The yes path fills the period defaults into the
  // record before the record's values are written over the boxes below.
  page::El(p, option)->Click();
  // The option is read back rather than r.HasPreviousInsurer, so the branch follows the state the
  // click actually left.
  if (page::Checked(p, u"optExInsurerYes")) {
    page::SetValue(p, u"txtExInsurer", r.ExInsurer);
    page::SetValue(p, u"txtExInsurerBranch", r.ExInsurerBranch);
    page::SetValue(p, u"txtExPolicyNo", r.ExPolicyNo);
    page::SetValue(p, u"txtExVehNo", r.ExVehicleNo);
    page::SetValue(p, u"txtExEffDate", r.ExEffectiveDate);
    page::SetValue(p, u"txtExExpDate", r.ExExpiryDate);
    page::SetValue(p, u"txtNoNCDRemarks", r.NoNCDRemarks);
    page::SetValue(p, u"selExNCD", r.ExNCDCode);
  } else {
    page::SetValue(p, u"selExNCD", u"");
  }
  // 4, 5.
  toolkit::grids::Claim& grid = ClaimGrid(cx);
  grid.ClearTable();
  // A first claim date that is empty means no claims, which matches how SaveNCDPage stores none:
  // one empty entry per list.
  if (!r.ClaimDates.empty() && !r.ClaimDates[0].empty()) {
    // The other four lists may be shorter than ClaimDates; a missing item becomes an empty text
    // instead of a read past the end.
    auto at = [](const TextList& list, std::size_t i) { return i < list.size() ? list[i] : BStr(); };
    for (std::size_t i = 0; i < r.ClaimDates.size(); ++i)
      grid.Add(r.ClaimDates[i], at(r.ClaimVehicleNos, i), at(r.ClaimInsurers, i), at(r.ClaimNatures, i),
               at(r.ClaimAmounts, i));
  }
  Visibility(p, u"lnkAccDelete", u"hidden");
}

// The NCD text is taken only when a code is chosen, so an empty choice leaves the earlier
// ExNCDText in the record.
void SaveNCDPage(ProposalComponent& cx, const dom::DocumentPtr& p) {
  ProposalRecord& r = cx.Record;
  // 1, 2.
  r.HasPreviousInsurer = page::Checked(p, u"optExInsurerYes");
  r.ExInsurer = page::Value(p, u"txtExInsurer");
  r.ExInsurerBranch = page::Value(p, u"txtExInsurerBranch");
  r.ExPolicyNo = page::Value(p, u"txtExPolicyNo");
  r.ExVehicleNo = page::Value(p, u"txtExVehNo");
  r.ExEffectiveDate = page::Value(p, u"txtExEffDate");
  r.ExExpiryDate = page::Value(p, u"txtExExpDate");
  r.NoNCDRemarks = page::Value(p, u"txtNoNCDRemarks");
  r.ExNCDCode = page::Value(p, u"selExNCD");
  if (!r.ExNCDCode.empty()) r.ExNCDText = page::SelectedText(p, u"selExNCD");
  // 3.
  std::int32_t drivers = static_cast<std::int32_t>(r.DriverNames.size());
  // A driver list holding one empty name counts as no drivers. For example, {""} gives 0 and {"A"}
  // gives 1.
  if (drivers == 1 && r.DriverNames[0].empty()) drivers = 0;
  SyncNamedDriverCovers(cx, drivers);
  // 4.
  toolkit::grids::Claim& grid = ClaimGrid(cx);
  std::int32_t n = grid.GetNoOfClaims();
  std::vector<TextList*> lists = {&r.ClaimDates, &r.ClaimVehicleNos, &r.ClaimInsurers, &r.ClaimNatures,
                                  &r.ClaimAmounts};
  // With no claims, each list becomes a single empty entry, the shape that RestoreNCDPage reads as
  // empty.
  if (n <= 0) {
    for (TextList* list : lists) *list = TextList{BStr()};
    return;
  }
  // Each list is sized to the claim count before GetClaims fills it. For example, three claims
  // give five lists of three empty texts each.
  for (TextList* list : lists) list->assign(static_cast<std::size_t>(n), BStr());
  grid.GetClaims(r.ClaimDates, r.ClaimVehicleNos, r.ClaimInsurers, r.ClaimNatures, r.ClaimAmounts);
}

}  // namespace modProposal

// The date and claims handlers run inside Guarded, and the option handlers guard themselves.
void Claims::Attach(const dom::WindowPtr& window) {
  ProposalTabPage::Attach(window);
  dom::DocumentPtr d = GetDocument();
  d->Bind(u"optExInsurerYes", u"click", [this] { return optExInsurerYes_onclick(); });
  d->Bind(u"optExInsurerNo", u"click", [this] { return optExInsurerNo_onclick(); });
  d->Bind(u"lnkSearchExInsurer", u"click", [this] { lnkSearchExInsurer_onclick(); });
  // Enter (key code 13) on the search link opens the search as a click would; the handler returns
  // true for every key.
  d->Bind(u"lnkSearchExInsurer", u"keypress", [this](dom::Event& e) {
    if (e.keyCode == 13) lnkSearchExInsurer_onclick();
    return true;
  });
  d->Bind(u"txtExEffDate", u"blur", [this] { Guarded([this] { txtExEffDate_onblur(); }); });
  d->Bind(u"txtExExpDate", u"blur", [this] { Guarded([this] { txtExExpDate_onblur(); }); });
  for (const char16_t* id : {u"txtExInsurerBranch", u"txtExPolicyNo", u"txtNoNCDRemarks"}) {
    // The id is copied into a BStr so that each lambda captures its own box name.
    BStr box = id;
    d->Bind(id, u"blur", [this, box] { page::SetValue(GetDocument(), box, vb::UCase(page::Value(GetDocument(), box))); });
  }
  d->Bind(u"txtExVehNo", u"blur", [this] {
    dom::DocumentPtr p = GetDocument();
    // The previous vehicle number is uppercased and stripped of every space, so "ab 12 cd" becomes
    // "AB12CD".
    page::SetValue(p, u"txtExVehNo", vb::Replace(vb::UCase(page::Value(p, u"txtExVehNo")), u" ", u""));
  });
  d->Bind(u"lnkAccAdd", u"click", [this] { Guarded([this] { lnkAccAdd_onclick(); }); });
  d->Bind(u"lnkAccDelete", u"click", [this] { Guarded([this] { lnkAccDelete_onclick(); }); });
  for (const char16_t* id : {u"lnkAccAdd", u"lnkAccDelete"}) {
    BStr link = id;
    d->Bind(id, u"mouseover", [this, link] { page::El(GetDocument(), link)->SetStyle(u"cursor", u"hand"); });
  }
}

// Any exception during the load is shown as an error message instead of leaving the load.
void Claims::DHTMLPage_Load() {
  try {
    // A false result means the user was sent back to the Proposer tab, so nothing else on the page
    // is set up.
    if (!BeginLoad()) return;
    ProposalComponent& cx = Component();
    dom::DocumentPtr p = GetDocument();
    // 3 to 6.
    page::El(p, u"txtExPolicyNo")->SetMaxLength(20);
    page::El(p, u"txtExVehNo")->SetMaxLength(16);
    page::El(p, u"txtNoNCDRemarks")->SetMaxLength(50);
    // A new grid is made at every load and replaces the one from any earlier load.
    cx.ClaimsGrid = std::make_unique<toolkit::grids::Claim>(cx);
    cx.State.InsurerList = modProposal::GetPreviousInsurerList();
    for (const char16_t* id : {u"txtExEffDate", u"txtExExpDate"}) page::El(p, id)->AddBehavior(u"Behaviors/EntryDate.htc");
    for (const char16_t* id : {u"txtExInsurer", u"txtExInsurerBranch", u"txtExVehNo", u"txtNoNCDRemarks"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntrySpace.htc");
    for (const char16_t* id : {u"txtExInsurerBranch", u"txtExPolicyNo", u"txtExVehNo", u"txtNoNCDRemarks"})
      page::El(p, id)->SetStyle(u"textTransform", u"uppercase");
    page::DisableFieldKeepTabIndex(p, u"txtExInsurer");
    // Both options are disabled because the yes or no state follows the NCD percentage, not a
    // choice the user makes.
    page::DisableField(p, u"optExInsurerNo");
    page::DisableField(p, u"optExInsurerYes");
    // 7: the claims table, the state of the NCD percentage, the record.
    dom::ElementPtr command = page::El(p, u"esExecuteCommand");
    cx.ClaimsGrid->BuildHeader(command, page::El(p, u"AccHeaderTbl"));
    cx.ClaimsGrid->BuildUI(command, page::El(p, u"AccTbl"));
    // HasPreviousInsurer is overwritten from NCDPct at every load, and the restore that follows
    // clicks the option matching this value.
    bool previous = HasNCD(cx.Record.NCDPct);
    cx.Record.HasPreviousInsurer = previous;
    for (const char16_t* id : {u"lblExInsurer", u"lblVehNo", u"lblExNCD"}) LabelClass(p, id, previous);
    if (previous)
      modProposal::ApplyPreviousInsurerYes(cx, p);
    else
      modProposal::ApplyPreviousInsurerNo(p);
    modProposal::RestorePageFromRecord(cx, kTabNCD, p, Frame());
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

bool Claims::optExInsurerYes_onclick() {
  Guarded([this] { modProposal::ApplyPreviousInsurerYes(Component(), GetDocument()); });
  return true;
}

bool Claims::optExInsurerNo_onclick() {
  Guarded([this] { modProposal::ApplyPreviousInsurerNo(GetDocument()); });
  return true;
}

void Claims::lnkSearchExInsurer_onclick() {
  Guarded([this] {
    ProposalComponent& cx = Component();
    ui_::CacheDialogData(cx.State.InsurerList);
    // DialogOpen stays true only while the dialog is shown; it is cleared on both the normal path
    // and the exception path.
    cx.State.DialogOpen = true;
    Variant answer;
    try {
      answer = Frame().ShowModalDialog(u"dlgSrch.htm", Variant(BStr(u"SearchInsurer")), kSearchFeatures);
    } catch (...) {
      cx.State.DialogOpen = false;
      throw;
    }
    cx.State.DialogOpen = false;
    // A dialog closed without a choice gives no row and leaves the code and the box unchanged.
    // Item 1 is stored as the code and item 2 is shown as the name.
    std::vector<BStr> chosen = ChosenRow(answer);
    if (chosen.empty()) return;
    cx.Record.ExInsurerCode = ItemOf(chosen, 1);
    page::SetValue(GetDocument(), u"txtExInsurer", ItemOf(chosen, 2));
  });
}

// A non-empty text is reformatted when it is a date and kept as typed otherwise. An empty box gets
// a warning, the date one year before the server date, and the focus back.
void Claims::txtExEffDate_onblur() {
  dom::DocumentPtr p = GetDocument();
  dom::ElementPtr box = page::El(p, u"txtExEffDate");
  BStr value = vb::Trim(box->Value());
  if (!value.empty()) {
    box->SetValue(DateOrAsTyped(value));
    return;
  }
  box->Select();
  Box(u"Value must be date!", u"Invalid Format", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  box->SetValue(YearBeforeServerDate());
  FocusAndSelect(p, u"txtExEffDate");
}

// Unlike the start date, an empty expiry gets no warning: it is filled with the date one year from
// the start box's current value.
void Claims::txtExExpDate_onblur() {
  dom::DocumentPtr p = GetDocument();
  dom::ElementPtr box = page::El(p, u"txtExExpDate");
  BStr value = vb::Trim(box->Value());
  if (!value.empty()) {
    box->SetValue(DateOrAsTyped(value));
    return;
  }
  box->Select();
  box->SetValue(OneYearFrom(page::Value(p, u"txtExEffDate")));
  FocusAndSelect(p, u"txtExExpDate");
}

// A new row starts with empty texts and an amount of "0".
void Claims::lnkAccAdd_onclick() { ClaimGrid(Component()).Add(u"", u"", u"", u"", u"0"); }

void Claims::lnkAccDelete_onclick() {
  // The delete link is hidden whether or not the removal was confirmed.
  if (ConfirmRowRemoval()) ClaimGrid(Component()).RemoveRow();
  Visibility(GetDocument(), u"lnkAccDelete", u"hidden");
}

}  // namespace pelmar::proposal
