// CNAACov: the field handlers of the Cover tab's table (dates, address, postcode, the contact
// fields kept for the client write, the old identity number, the vehicle and trailer numbers, the
// motor cover, the FTZ options, the mortgagee and its search). The locked page still raises key and
// blur events of its read-only boxes.
#include "client/uiutility/find.h"
#include "pages/amendment/pages/cnaa_cov.h"
#include "pages/entry/entry_handlers.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::amendment {

namespace page = covernote::page;
namespace ui_ = toolkit::modStdUI;
namespace cn = covernote::modCoverNote;

namespace {

constexpr char16_t kSearchFeatures[] =
    u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';";

// The rating marks of the field rules.
void MarkFactorChange(AmendmentEntryState& s) {
  // A changed rating factor also clears the basic-premium keep flag, so the next calculation does
  // not carry the shown basic premium forward.
  s.PremiumFactorsChanged = true;
  s.KeepBasicPremium = false;
}
void MarkEnteredAmountsDropped(AmendmentEntryState& s) {
  // Besides the factor marks, the loading, tariff premium and excess amounts typed by hand lose
  // their keep flags, so all three are worked out again.
  s.KeepLoading = s.KeepTariffPremium = s.KeepExcess = false;
  MarkFactorChange(s);
}

// A date text rewritten "dd-MMM-yyyy"; a text that is no date stays as it is.
BStr AsDate(const BStr& text) { return vb::IsDate(Variant(text)) ? page::FormatDate(Variant(text)) : text; }

// Gives 0 when the window has no current event, so a caller comparing with 13 (Enter) simply does
// nothing.
std::int32_t KeyCode(dom::Window& w) {
  dom::Event* e = w.CurrentEvent();
  return e ? e->keyCode : 0;
}

}  // namespace

// The state is a rated factor, so its change goes through the shared cover-note routine rather
// than the local marks.
void CNAACov::cboState_onchange() { cn::RatedFactorChanged(Component()); }

bool CNAACov::optFTZYes_onclick() {
  // The clicked option is set checked explicitly before the factor change is marked.
  page::SetChecked(GetDocument(), u"optFTZYes", true);
  MarkFactorChange(Component().State);
  return true;
}

bool CNAACov::optFTZNo_onclick() {
  page::SetChecked(GetDocument(), u"optFTZNo", true);
  MarkFactorChange(Component().State);
  return true;
}

// Only a real change counts. LastTrailerNumber holds the value seen at the previous blur, so
// tabbing through an unchanged box leaves the premium flags alone; for example "ABC1" blurred
// again as "ABC1" returns at once.
void CNAACov::txtTrailerNumber_onblur() {
  BStr value = page::Value(GetDocument(), u"txtTrailerNumber");
  if (value == LastTrailerNumber) return;
  MarkFactorChange(Component().State);
  LastTrailerNumber = value;
}

// Any keystroke in either date box drops the kept amounts, even one that leaves the date as it
// was.
void CNAACov::txtEffectiveDate_onkeypress() { MarkEnteredAmountsDropped(Component().State); }
void CNAACov::txtExpiryDate_onkeypress() { MarkEnteredAmountsDropped(Component().State); }

void CNAACov::txtEffectiveDate_onblur() {
  dom::DocumentPtr p = GetDocument();
  BStr value = page::Value(p, u"txtEffectiveDate");
  // An empty box stays empty. Otherwise a text that vb::IsDate accepts is rewritten as
  // "dd-MMM-yyyy", and any other text is kept as typed.
  if (!value.empty()) page::SetValue(p, u"txtEffectiveDate", AsDate(value));
}

void CNAACov::txtExpiryDate_onblur() {
  dom::DocumentPtr p = GetDocument();
  BStr value = page::Value(p, u"txtExpiryDate");
  if (!value.empty()) page::SetValue(p, u"txtExpiryDate", AsDate(value));
}

void CNAACov::txtDateOfIssue_onblur() {
  dom::DocumentPtr p = GetDocument();
  page::SetValue(p, u"txtDateOfIssue", AsDate(page::Value(p, u"txtDateOfIssue")));
}

void CNAACov::txtLicenseDate_onblur() {
  dom::DocumentPtr p = GetDocument();
  // The licence date is tidied only for transaction type "N"; for any other type the box keeps its
  // text untrimmed.
  if (page::Value(p, u"cboTransactionType") != u"N") return;
  BStr value = vb::Trim(page::Value(p, u"txtLicenseDate"));
  // A box of spaces is written back as the empty trimmed text instead of going through AsDate.
  page::SetValue(p, u"txtLicenseDate", value.empty() ? value : AsDate(value));
}

void CNAACov::txtAddress_onblur() {
  // The length counts every character, spaces included. The warning neither clears the box nor
  // moves the focus back to it.
  if (page::Value(GetDocument(), u"txtAddress").size() >= 2) return;
  ui::MessageBox(ui::GetActiveWindow(), u"Invalid address!\r\nAddress must be at least 2 characters long.",
                 u"Invalid Data", ui::MB_OK | ui::MB_ICONSTOP);
}

void CNAACov::txtPostal_onblur() {
  AmendmentComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  BStr postcode = page::Value(p, u"txtPostal");
  BStr town, stateCode;
  // On a valid postcode the check returns the town and state code through its reference arguments,
  // and those are copied into the page.
  if (ui_::DoPostCodeValidation(cx.Toolkit(), postcode, town, stateCode)) {
    page::SetValue(p, u"txtTown", town);
    page::SetValue(p, u"cboState", stateCode);
    return;
  }
  // A rejected postcode clears the postcode and the town, selects the first state option and puts
  // the focus back in the postcode box.
  page::SetValue(p, u"txtPostal", u"");
  page::SetValue(p, u"txtTown", u"");
  page::El(p, u"cboState")->SetSelectedIndex(0);
  page::El(p, u"txtPostal")->Focus();
}

// ---- what the client write keeps of the boxes ----

void CNAACov::KeepForClientWrite(BStrView box, std::size_t column, bool upper) {
  // Nothing is kept when the box is empty or the page shows no client code, so a note without a
  // client never fills ClientWrite. Emptiness is tested before trimming, so a box of spaces stores
  // an empty text.
  dom::DocumentPtr p = GetDocument();
  BStr value = page::Value(p, box);
  if (value.empty() || page::Value(p, u"txtClientCode").empty()) return;
  value = vb::Trim(value);
  Component().State.ClientWrite.Fields[column] = upper ? vb::UCase(value) : value;
}

void CNAACov::txtName_onblur() { KeepForClientWrite(u"txtName", AmendmentClient::Name, true); }
void CNAACov::txtHouseTel_onblur() { KeepForClientWrite(u"txtHouseTel", AmendmentClient::HouseTel, false); }
void CNAACov::txtBizTel_onblur() { KeepForClientWrite(u"txtBizTel", AmendmentClient::BizTel, false); }
void CNAACov::txtMobileTel_onblur() { KeepForClientWrite(u"txtMobileTel", AmendmentClient::MobileTel, false); }
void CNAACov::txtEmail_onblur() { KeepForClientWrite(u"txtEmail", AmendmentClient::Email, false); }

bool CNAACov::txtOldNRIC_onclick() {
  KeepForClientWrite(u"txtOldNRIC", AmendmentClient::OldNRIC, true);
  return false;
}

// Extra dashes are removed first. A CheckOldIC answer of "0" clears the box and keeps nothing; any
// other answer replaces the box text and is then kept upper-cased for the client write.
void CNAACov::txtOldNRIC_onblur() {
  dom::DocumentPtr p = GetDocument();
  page::SetValue(p, u"txtOldNRIC", ui_::RemoveExtraDashes(page::Value(p, u"txtOldNRIC")));
  if (ui_::CheckOldIC(page::Value(p, u"txtOldNRIC")) == u"0") {
    page::SetValue(p, u"txtOldNRIC", u"");
    return;
  }
  page::SetValue(p, u"txtOldNRIC", ui_::CheckOldIC(page::Value(p, u"txtOldNRIC")));
  KeepForClientWrite(u"txtOldNRIC", AmendmentClient::OldNRIC, true);
}

// ---- keys and the vehicle ----

void CNAACov::txtEmail_onkeypress() { cn::CancelSpaceKey(PageWindow()); }
// Spaces cannot be typed in the vehicle number box, as in the email box above.
void CNAACov::txtVehicleNumber_onkeypress() { cn::CancelSpaceKey(PageWindow()); }

void CNAACov::txtVehicleNumber_onblur() {
  dom::DocumentPtr p = GetDocument();
  page::SetValue(p, u"txtVehicleNumber", vb::UCase(page::Value(p, u"txtVehicleNumber")));
}

// A new motor cover makes the extended-cover table stale and drops the amounts typed by hand.
void CNAACov::cboMotorCoverCode_onchange() {
  AmendmentComponent& cx = Component();
  AmendmentEntryState& s = cx.State;
  dom::DocumentPtr p = GetDocument();
  s.ExtCoverTableStale = true;
  MarkEnteredAmountsDropped(s);
  NamedDriverGroup& d = s.Record.NamedDrivers;
  // Each named-driver list is cut back to a single empty entry.
  for (TextList* list : d.Lists()) list->assign(1, BStr());
  // For a personal insured whose new cover is a named-driver cover, the first driver is filled in
  // with the state's default name.
  if (page::Checked(p, u"optPersonalType") &&
      ui_::IsNamedDriverCover(cx.Toolkit(), page::Value(p, u"cboMotorCoverCode")))
    d.NamedDriver[0] = s.NamedDriverDefaultName;
}

// ---- the mortgagee ----

void CNAACov::txtMortgagee_onkeypress() { Component().State.Record.MortgageeCode.clear(); }

void CNAACov::cmdSelectMortgagee_onclick() {
  try {
    AmendmentComponent& cx = Component();
    AmendmentEntryState& s = cx.State;
    // The search list is fetched at most once per state and reused on later searches.
    BStr list = s.MortgageeSearchList;
    if (list.empty()) {
      BStr fetched;
      bool answered = false;
      // A nonzero UseLocalTable browses through the shared find object. That lookup counts as
      // answered only when the HRESULT did not fail and the result code is success; a null result
      // reads as empty. Otherwise the client proxy is asked, and status 0 means it answered.
      if (vb::Val(cx.Toolkit().UseLocalTable) != 0) {
        NullableBStr result;
        uiutility::MotorUIFindResultConstants rc = uiutility::mufResultSuccess;
        HRESULT hr = ui_::SharedFind(cx.Toolkit()).Browse(result, uiutility::mufSourceMortgagee, rc);
        answered = !Failed(hr) && rc == uiutility::mufResultSuccess;
        fetched = result.value_or(BStr());
      } else {
        answered = ui_::CallClientProxy(u"DazoRodazaded.Find.Browse", u"1", fetched) == 0;
      }
      // "[NONE]" first; the list is kept only when the lookup answered, so a failed lookup is asked
      // again at the next search.
      list = u"\uFFFE[NONE]\uFFFF" + (answered ? fetched : BStr());
      if (answered) s.MortgageeSearchList = list;
    }
    // The list reaches the dialog through CacheDialogData, so it must be stored before the dialog
    // opens.
    ui_::CacheDialogData(list);
    Variant reply = PageWindow().ShowModalDialog(u"dlgSrch.htm", Variant(BStr(u"SearchMortgagee")), kSearchFeatures);
    // A dismissed dialog, giving an empty or null reply, leaves the mortgagee code and box
    // untouched.
    BStr answer = reply.IsEmpty() || reply.IsNull() ? BStr() : reply.ToDisplayText();
    if (answer.empty()) return;
    // The reply is a flag, a code and a name split on ";", and a missing part reads as empty. A
    // flag that CBool cannot convert counts as not chosen. For example, "True;A1;Name" stores A1
    // and shows Name, while "False;A1;Name" clears both.
    std::vector<BStr> items = toolkit::modStdFunc::Split(answer, u";");
    auto item = [&items](std::size_t i) { return i < items.size() ? items[i] : BStr(); };
    bool chosen = false;
    try {
      chosen = vb::CBool(Variant(item(0)));
    } catch (const ComError&) {
      chosen = false;
    }
    s.Record.MortgageeCode = chosen ? item(1) : BStr();
    page::SetValue(GetDocument(), u"txtMortgagee", chosen ? item(2) : BStr());
  } catch (const ComError& e) {
    // Any COM error from the search is shown as "number; description [source]".
    ui::MessageBox(ui::GetActiveWindow(),
                   vb::CStr(Variant(static_cast<std::int32_t>(e.Number()))) + u"; " + e.Description() + u" [" +
                       e.Source() + u"]",
                   u"", ui::MB_OK);
  }
}

bool CNAACov::cmdSelectMortgagee_onkeypress() {
  // Enter on the button runs the same search as a click. Every key returns false.
  if (KeyCode(PageWindow()) == 13) cmdSelectMortgagee_onclick();
  return false;
}

void CNAACov::cmdSelectMortgagee_onmouseover() {
  page::El(GetDocument(), u"cmdSelectMortgagee")->SetStyle(u"cursor", u"Hand");
}

}  // namespace pelmar::amendment
