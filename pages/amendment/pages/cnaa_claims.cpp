// CNAAClaims, the amendment's NCD tab: the previous insurer decided afresh at every load from the
// transaction type and the NCD percentage, the previous policy's defaults, the claims as display
// rows, and nothing left to type into or choose after the load.
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/amendment/pages/tab_pages.h"
#include "pages/amendment/pages/tab_parts.h"
#include "pages/entry/entry_procedures.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::amendment {

namespace page = covernote::page;
namespace ui_ = toolkit::modStdUI;
namespace cn = covernote::modCoverNote;
using tabparts::Bind;
using tabparts::BindVoid;

namespace {

// Window features for the insurer search dialog that lnkSearchExInsurer_onclick opens.
constexpr char16_t kInsurerSearchFeatures[] =
    u"status=no; dialogwidth=500px; dialogheight=200px; help: no; resizable: no; center: yes';";

// The previous policy's boxes the options open and close.
constexpr const char16_t* kPreviousPolicyBoxes[] = {u"txtNoNCDRemarks", u"txtExInsurerBranch", u"txtExPolicyNo",
                                                    u"txtExVehNo",      u"txtExExpDate",       u"txtExEffDate"};

}  // namespace

// Hooks the page's events to this tab's handlers after the base class has attached the window. The
// two option handlers hand their boolean result to the binding, the search link opens from a click
// or a key press, and the add and delete links get the pointer cursor on mouseover.
void CNAAClaims::Attach(const dom::WindowPtr& window) {
  AmendmentTabPage::Attach(window);
  dom::DocumentPtr doc = GetDocument();
  Bind(doc, u"optExInsurerYes_onclick", [this](dom::Event&) { return optExInsurerYes_onclick(); });
  Bind(doc, u"optExInsurerNo_onclick", [this](dom::Event&) { return optExInsurerNo_onclick(); });
  BindVoid(doc, u"lnkSearchExInsurer_onclick", [this] { lnkSearchExInsurer_onclick(); });
  BindVoid(doc, u"lnkSearchExInsurer_onkeypress", [this] {
    // Only a key press whose current event carries key code 13 opens the search; with no current
    // event nothing happens.
    if (dom::Event* e = PageWindow().CurrentEvent(); e && e->keyCode == 13) lnkSearchExInsurer_onclick();
  });
  BindVoid(doc, u"lnkAccDelete_onclick", [this] { lnkAccDelete_onclick(); });
  for (const char16_t* link : {u"lnkAccAdd", u"lnkAccDelete"})
    doc->Bind(link, u"mouseover", [this, link] { tabparts::Cursor(GetDocument(), link); });
}

// Every load rebuilds the tab from the state: it marks the tab current, makes a fresh claim grid,
// limits and styles the boxes, fetches the insurer list, then builds and locks. An error at any
// step is shown and the steps after it do not run.
void CNAAClaims::DHTMLPage_Load() {
  try {
    AmendmentComponent& cx = Component();
    AmendmentEntryState& s = cx.State;
    dom::DocumentPtr p = GetDocument();
    s.CurrentPage = covernote::kTabNCD;
    PageLoaded = true;
    // A new grid replaces any grid left by an earlier load; BuildNCDTab needs it before it builds
    // the header and body.
    cx.ClaimGrid_ = std::make_unique<toolkit::grids::Claim>(cx);
    cx.LoadedPage = p;  // the grid reaches lnkAccDelete through the page in view
    page::El(p, u"txtExPolicyNo")->SetMaxLength(20);
    page::El(p, u"txtExVehNo")->SetMaxLength(16);
    page::El(p, u"txtNoNCDRemarks")->SetMaxLength(50);
    s.InsurerList = cn::BrowseInsurersWithNone();
    for (auto id : {u"txtExEffDate", u"txtExExpDate"}) page::El(p, id)->AddBehavior(u"Behaviors/EntryDate.htc");
    for (auto id : {u"txtExInsurer", u"txtExInsurerBranch", u"txtExVehNo", u"txtNoNCDRemarks"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntrySpace.htc");
    page::DisableFieldKeepTabIndex(p, u"txtExInsurer");
    for (auto id : {u"optExInsurerNo", u"optExInsurerYes"}) page::DisableField(p, id);
    // The build runs an option handler that enables the previous policy's boxes, so the lock must
    // come after it for the tab to end with nothing editable.
    BuildNCDTab();
    LockNCDTab();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

// The restore comes last because both option handlers blank boxes; run before them, what the
// restore wrote would be cleared.
void CNAAClaims::BuildNCDTab() {
  AmendmentComponent& cx = Component();
  CoverNoteAmendmentRecord& r = cx.State.Record;
  dom::DocumentPtr p = GetDocument();
  dom::ElementPtr command = p->GetElementById(u"esExecuteCommand");
  auto e = cx.Elements(toolkit::grids::GridKind::Claim);
  cx.ClaimGrid_->BuildHeader(command, e.headerContainer);
  cx.ClaimGrid_->BuildUI(command, e.bodyContainer);
  const BStr& type = r.TransactionType;
  // Example: NCDPercentage "25" with type "R" gives true; "0", a text Val reads as 0, or type "T"
  // gives false.
  r.HasExInsurer = vb::Val(r.NCDPercentage) != 0 && (type == u"R" || type == u"N" || type == u"B" || type == u"F");
  if (r.HasExInsurer)
    optExInsurerYes_onclick();
  else
    optExInsurerNo_onclick();
  modCNAmendAdm::RestorePageState(cx, covernote::kTabNCD, p);
}

void CNAAClaims::LockNCDTab() {
  dom::DocumentPtr p = GetDocument();
  for (auto id : {u"optExInsurerYes", u"optExInsurerNo"}) page::DisableField(p, id);
  for (auto id : {u"txtExEffDate", u"txtExExpDate", u"txtExInsurer", u"txtExInsurerBranch", u"txtExPolicyNo",
                  u"txtExVehNo", u"txtNoNCDRemarks"})
    page::SetFieldReadOnly(p, id);
  page::El(p, u"cboExNCD")->SetDisabled(true);
  for (auto id : {u"lnkAccAdd", u"lnkAccDelete", u"lnkSearchExInsurer"}) tabparts::Hide(p, id);
}

// Defaults go into the record, not the page. Returns false after showing an error.
bool CNAAClaims::optExInsurerYes_onclick() {
  try {
    AmendmentComponent& cx = Component();
    AmendmentEntryState& s = cx.State;
    CoverNoteAmendmentRecord& r = s.Record;
    dom::DocumentPtr p = GetDocument();
    tabparts::Display(p, u"lnkSearchExInsurer", true);
    page::SetValue(p, u"txtNoNCDRemarks", u"");
    // The previous policy's defaults, kept in the state, for a vehicle that is no open cover (an
    // empty parameter 1031 names none, not even an empty trailer number).
    const BStr& openCover = s.OpenCoverVehicleNumber;
    // Example: with OpenCoverVehicleNumber "NEW" and VehicleNumber "NEW" no default is filled;
    // with it empty the defaults always apply.
    if (openCover.empty() || (r.TrailerNumber != openCover && r.VehicleNumber != openCover)) {
      // Only empty fields are filled, so values read from a cover note or set by an earlier click
      // stay. Example: today 14-Jun-2024 gives 14-Jun-2023.
      if (r.ExEffDate.empty())
        r.ExEffDate = page::FormatDate(Variant(vb::DateAdd(u"yyyy", -1, vb::CDate(Variant(ui_::GetCurrentDateTime())))));
      // Runs after the effective-date default, so a freshly defaulted effective date feeds the
      // expiry.
      if (r.ExExpDate.empty())
        r.ExExpDate = page::FormatDate(Variant(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(r.ExEffDate))));
      if (r.ExVehNo.empty())
        r.ExVehNo = ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode) ? r.TrailerNumber : r.VehicleNumber;
    }
    for (auto id : kPreviousPolicyBoxes) page::EnableFieldKeepTabIndex(p, id);
    page::El(p, u"cboExNCD")->SetDisabled(true);
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

// Blanks the seven boxes on the page only, the record keeps its values; txtExInsurer is not in
// kPreviousPolicyBoxes and keeps the disabled state the load gave it.
bool CNAAClaims::optExInsurerNo_onclick() {
  try {
    dom::DocumentPtr p = GetDocument();
    tabparts::Display(p, u"lnkSearchExInsurer", false);
    for (auto id : {u"txtExEffDate", u"txtExExpDate", u"txtExInsurer", u"txtExInsurerBranch", u"txtExPolicyNo",
                    u"txtExVehNo", u"txtNoNCDRemarks"})
      page::SetValue(p, id, u"");
    for (auto id : kPreviousPolicyBoxes) page::DisableFieldKeepTabIndex(p, id);
    page::El(p, u"cboExNCD")->SetDisabled(true);
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

void CNAAClaims::lnkSearchExInsurer_onclick() {
  try {
    AmendmentEntryState& s = Component().State;
    ui_::CacheDialogData(s.InsurerList);
    Variant reply = PageWindow().ShowModalDialog(u"dlgSrch.htm", Variant(BStr(u"SearchInsurer")), kInsurerSearchFeatures);
    BStr text = reply.IsEmpty() || reply.IsNull() ? BStr() : reply.ToDisplayText();
    if (text.empty()) return;
    std::vector<BStr> items = toolkit::modStdFunc::Split(text, u";");
    // An empty or null reply, an empty text, or a first item that is not true ends without change.
    if (items.empty() || !vb::CBool(Variant(items[0]))) return;
    // The dialog answers "True;<code>;<name>" for a chosen insurer.
    s.Record.ExInsurerCode = items.size() > 1 ? items[1] : BStr();
    page::SetValue(GetDocument(), u"txtExInsurer", items.size() > 2 ? items[2] : BStr());
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

// Catches nothing, so an error reaches the event binding. The link is hidden whether or not the
// removal was confirmed.
void CNAAClaims::lnkAccDelete_onclick() {
  AmendmentComponent& cx = Component();
  if (tabparts::ConfirmRowRemoval()) {
    if (!cx.ClaimGrid_) RaiseError(91);
    cx.ClaimGrid_->RemoveRow();
  }
  tabparts::Hide(GetDocument(), u"lnkAccDelete");
}

// Only the loaded flag is cleared; the grid and the state stay for the next load.
void CNAAClaims::DHTMLPage_Unload() {
  if (PageLoaded) PageLoaded = false;
}

}  // namespace pelmar::amendment
