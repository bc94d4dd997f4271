// The Cover tab's display of the entry with its locks, the change flags kept across it, the base
// document of a transfer or an extension, the class-use list and the policy choice dialog.
#include "client/uiutility/formatting.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/pages/cov_cover.h"
#include "pages/covernote/pages/cov_cover_util.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote {

namespace {

using cover::Among;
using page::Checked;
using page::El;
using page::Value;
namespace ui_ = toolkit::modStdUI;

// The window features of the "Enquiry Options" dialog opened by ShowEnquiryOptions.
constexpr char16_t kEnquiryOptionsFeatures[] =
    u"status=no; dialogwidth=700px; dialogheight=410px; help: no; resizable: no; center: yes';";

// The change flags the display keeps while the tab loads, by their index; 6 is not used.
bool CoverNoteEntryState::* const kEntryFlags[13] = {
    &CoverNoteEntryState::ExtCoverTableStale,     &CoverNoteEntryState::PremiumFactorsChanged,
    &CoverNoteEntryState::RatedPremiumRecalcNeeded, &CoverNoteEntryState::TariffPremiumEdited,
    &CoverNoteEntryState::LoadingEdited,          &CoverNoteEntryState::RatedPremiumFactorsChanged,
    nullptr,                                      &CoverNoteEntryState::CoverPageBuilding,
    &CoverNoteEntryState::NCDTableStale,          &CoverNoteEntryState::StampDutyTyped,
    &CoverNoteEntryState::IsExistingCoverNote,    &CoverNoteEntryState::ExcessEdited,
    &CoverNoteEntryState::DocumentIsPolicy};

// Sets the disabled state of each listed element.
void Lists(const dom::DocumentPtr& p, std::initializer_list<const char16_t*> ids, bool disabled) {
  for (auto id : ids) El(p, id)->SetDisabled(disabled);
}
void ReadOnly(const dom::DocumentPtr& p, std::initializer_list<const char16_t*> ids) {
  for (auto id : ids) page::SetFieldReadOnly(p, id);
}
void DisableCoverTypes(const dom::DocumentPtr& p) {
  for (auto id : cover::kCoverTypeOptions) page::DisableField(p, id);
}

}  // namespace

// ---- the entry on the page ----

void COVCover::SaveEntryFlags(std::vector<bool>& flags) {
  const CoverNoteEntryState& s = Component().Entry();
  // The vector always has 13 entries, with index 6 left false.
  flags.assign(13, false);
  for (std::size_t i = 0; i < 13; ++i)
    if (kEntryFlags[i]) flags[i] = s.*kEntryFlags[i];
}

void COVCover::RestoreEntryFlags(const std::vector<bool>& flags) {
  CoverNoteEntryState& s = Component().Entry();
  // A shorter vector restores only its first entries, and the rest keep their current values.
  for (std::size_t i = 0; i < 13 && i < flags.size(); ++i)
    if (kEntryFlags[i]) s.*kEntryFlags[i] = flags[i];
}

void COVCover::ShowEntry() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();
  toolkit::ToolkitState& t = cx.Toolkit();

  // The loading state is taken before anything runs. The handlers called below may set change
  // flags, and the saved flags are put back at the end, so displaying the entry does not count as
  // a change.
  const bool loading = s.CoverPageLoading;
  std::vector<bool> flags;
  if (loading) SaveEntryFlags(flags);
  // Agent type "B" always works in type "M", and the list is disabled for it further down.
  if (s.UserAgentType == u"B") r.TransactionType = BStr(u"M");

  modCoverNote::RestorePageState(cx, kTabCover, p);
  RestorePremiumTab();
  modCoverNote::ApplyCoverTabRules(cx, p);
  ShowInsuredType();
  // Any class group other than these two is shown as private cover.
  if (r.ClassGroup == u"COMMERCIAL")
    optCommercialCover_onclick();
  else if (r.ClassGroup == u"MOTORCYCLE")
    optMotorcycleCover_onclick();
  else
    optPrivateCover_onclick();

  page::SetValue(p, u"cboClassCode", r.ClassCode);
  page::SetValue(p, u"cboClassUse", r.ClassUse);
  // An empty class use under private cover takes system parameter 1065 for a personal insured and
  // 1066 for any other.
  if (Value(p, u"cboClassUse").empty() && Checked(p, u"optPrivateCover"))
    page::SetValue(p, u"cboClassUse", ui_::GetSysParameterValue(t, r.InsuredType == u"P" ? 1065 : 1066));

  BStr type = Value(p, u"cboTransactionType");
  if (Among(type, u"MDERI")) {
    page::SetFieldReadOnly(p, u"txtClientCode");
    Show(u"cmdSearchClientCode", false);
  } else {
    page::EnableField(p, u"txtClientCode");
    Show(u"cmdSearchClientCode", true);
  }

  if (s.DocumentLoaded) {
    bool locked = true;
    if (type == u"R") {
      Lists(p, {u"cboClassCode", u"cboClassUse"}, true);
      BStr keeps = ui_::GetSysParameterValue(t, 1153);
      // The cover list stays open only when the cover is parameter 1001's and parameter 1153 is
      // non-empty and true. An empty 1153 keeps it disabled.
      bool coverOpen = r.MotorCoverCode == ui_::GetSysParameterValue(t, 1001) && !keeps.empty() &&
                       vb::CBool(Variant(keeps));
      El(p, u"cboMotorCoverCode")->SetDisabled(!coverOpen);
      ReadOnly(p, {u"txtVehicleNumber", u"txtTrailerNumber"});
    } else if (type == u"T") {
      Lists(p, {u"cboClassCode", u"cboClassUse", u"cboMotorCoverCode"}, true);
      ReadOnly(p, {u"txtVehicleNumber", u"txtTrailerNumber", u"txtExpiryDate"});
    } else if (Among(type, u"EDM")) {
      Lists(p, {u"cboClassCode", u"cboClassUse", u"cboMotorCoverCode"}, true);
      ReadOnly(p, {u"txtVehicleNumber", u"txtTrailerNumber", u"txtClientCode"});
      Show(u"cmdReadClientCode", false);
      Show(u"cmdSearchClientCode", false);
      // Type M keeps the effective date editable. Type D also locks the expiry date, while E and M
      // reopen it.
      if (type != u"M") page::SetFieldReadOnly(p, u"txtEffectiveDate");
      if (type == u"D")
        page::SetFieldReadOnly(p, u"txtExpiryDate");
      else
        page::EnableField(p, u"txtExpiryDate");
    } else if (type == u"I") {
      Lists(p, {u"cboClassCode", u"cboClassUse", u"cboMotorCoverCode"}, true);
    } else if (type == u"F") {
      Lists(p, {u"cboClassCode", u"cboClassUse", u"cboMotorCoverCode"}, true);
      ReadOnly(p, {u"txtVehicleNumber", u"txtTrailerNumber", u"txtEffectiveDate", u"txtExpiryDate"});
    } else {
      locked = false;
    }
    if (locked) {
      DisableCoverTypes(p);
      if (!Value(p, u"txtDocumentNumber").empty()) page::DisableFieldKeepTabIndex(p, u"txtDocumentNumber");
    }
  } else {
    // Without a document, these types start as commercial cover on the first class of parameter
    // 1040, running the class and trailer handlers as if the user had chosen them.
    if (Among(type, u"RTDEP")) {
      optCommercialCover_onclick();
      page::SetValue(p, u"cboClassCode", modCoverNote::GetFirstParameter1040Class(cx));
      cboClassCode_onchange();
      txtTrailerNumber_onblur();
    } else if (type == u"F") {
      Lists(p, {u"cboClassCode", u"cboClassUse", u"cboMotorCoverCode"}, true);
      ReadOnly(p, {u"txtVehicleNumber", u"txtTrailerNumber", u"txtEffectiveDate", u"txtExpiryDate"});
    }
    if (Among(type, u"RTDEPF")) DisableCoverTypes(p);
    if (Among(type, u"FS"))
      page::SetFieldReadOnly(p, u"txtOldPolicy");
    else
      page::EnableField(p, u"txtOldPolicy");
  }

  El(p, u"cboTransactionType")->SetDisabled(s.UserAgentType == u"B" || s.TransactionTypeLocked);

  // Read mode leaves the read and search buttons as they already were.
  if (type == u"O" || r.TransactionType == u"P" || s.EntryMode == kModeReissue) {
    Show(u"cmdReadDocNo", false);
    Show(u"cmdSearchDocNo", false);
  } else if (s.EntryMode != kModeRead) {
    Show(u"cmdReadDocNo", true);
    Show(u"cmdSearchDocNo", true);
  }

  auto isPlaceholder = [&](BStrView id) { return IsPlaceholderNumber(s, Value(p, id)); };
  // A trailer class with a placeholder trailer number cannot take a cover period.
  if (ui_::IsTrailerClass(t, Value(p, u"cboClassCode")) && isPlaceholder(u"txtTrailerNumber"))
    ReadOnly(p, {u"txtEffectiveDate", u"txtExpiryDate"});

  // Agent types H and M may edit the agent code only for type N, and C, D and R always may. Every
  // other agent type gets the cached code, locked.
  if (Among(s.UserAgentType, u"HM")) {
    if (type == u"N")
      page::EnableFieldKeepTabIndex(p, u"txtAgentCode");
    else
      page::SetFieldReadOnly(p, u"txtAgentCode");
  } else if (Among(s.UserAgentType, u"CDR")) {
    page::EnableFieldKeepTabIndex(p, u"txtAgentCode");
  } else {
    page::SetFieldReadOnly(p, u"txtAgentCode");
    page::SetValue(p, u"txtAgentCode", ui_::GetCachedAgentCode());
  }

  // A placeholder vehicle or trailer number empties and locks both dates, and styles the period
  // label as a plain label.
  for (auto id : {u"txtVehicleNumber", u"txtTrailerNumber"}) {
    if (!isPlaceholder(id)) continue;
    for (auto date : {u"txtEffectiveDate", u"txtExpiryDate"}) {
      page::SetValue(p, date, u"");
      page::SetFieldReadOnly(p, date);
    }
    El(p, u"lblCoverPeriod")->SetClassName(u"clsLabel");
  }

  // The flags are restored before the occupation handler, so whatever that handler changes is
  // kept.
  if (loading) RestoreEntryFlags(flags);
  cboInsOcc_onchange();
}

// ---- the base document of a transfer or an extension ----

void COVCover::ReadBaseDocument(const BStr& documentNumber) {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  const BStr sep = toolkit::modStdFunc::ParamSeparator();
  // The input is the number, the user's agent code and "1", joined by the parameter separator.
  const BStr input = documentNumber + sep + s.UserAgentCode + sep + u"1";
  BStr message, title, reply;
  std::int32_t format = 0;
  HRESULT hr = ui_::SharedFormatting(cx.Toolkit()).CheckIsCoverNoteNumber(documentNumber, message, title, format);
  if (Failed(hr)) ThrowHr(hr, u"Formatting.CheckIsCoverNoteNumber failed", u"COVCover");
  // Format 0 marks a cover-note number; any other format reads a policy.
  if (format == 0) {
    // A failed read is no base document, whatever text came with it.
    if (ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.Read", input, reply) != 0 || reply.empty()) return;
    StoreBaseDocument(true, toolkit::modStdFunc::Split(reply, toolkit::modStdFunc::FieldSeparator()));
    return;
  }
  std::int32_t status = ui_::CallClientProxy(u"Cavrel.Policy.Read", input, reply);
  // Status 5 is accepted only for an existing cover note. The reply's second parameter item is the
  // record: "P1" + separator + record gives the record, while a reply with no separator raises
  // error 9.
  if (status != 0 && !(status == 5 && s.IsExistingCoverNote)) return;
  if (reply.empty()) return;
  std::vector<BStr> items = toolkit::modStdFunc::Split(reply, sep);
  if (items.size() < 2) RaiseError(9);
  StoreBaseDocument(false, toolkit::modStdFunc::Split(items[1], toolkit::modStdFunc::FieldSeparator()));
}

void COVCover::StoreBaseDocument(bool coverNote, const std::vector<BStr>& record) {
  CoverNoteComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  // When the record cannot be stored, the message is shown and the entry is reset and redrawn, so
  // the page does not keep a half-applied base document.
  try {
    coverread::StoreBaseDocumentRecord(cx, coverNote, record, Value(p, u"txtDocumentNumber"),
                                       Value(p, u"cboTransactionType"));
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    modCoverNote::ResetEntryState(cx, PageWindow(), p);
    ShowEntry();
    PageWindow().SetStatus(u"Done");
  }
}

// ---- class uses, policy choice ----

void COVCover::GetUse() {
  CoverNoteComponent& cx = Component();
  try {
    dom::DocumentPtr p = GetDocument();
    // The uses are loaded for the class code held in the entry, not for the code in the list.
    ui_::LoadClassUseList(cx.Toolkit(), cx.Entry().Record.ClassCode);
    dom::ElementPtr list = El(p, u"cboClassUse");
    // Private cover filters the uses by insured type. Other covers list every use, with columns 0
    // and 1 as value and text.
    if (Checked(p, u"optPrivateCover"))
      ui_::FillClassUseSelect(cx.Toolkit(), list, Checked(p, u"optCompanyType"), Checked(p, u"optPersonalType"));
    else
      ui_::FillSelectOptions(list, cx.Toolkit().ClassUseList, 0, 1, true, Variant(), false);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

bool COVCover::ShowEnquiryOptions(const BStr& choices) {
  CoverNoteEntryState& s = Component().Entry();
  dom::DocumentPtr p = GetDocument();
  const BStr item = toolkit::modStdFunc::ItemSeparator();
  // The choices' field separators become record separators, and their item separators become field
  // separators: each field of the choices is one row of the dialog.
  BStr rows = vb::Replace(choices, toolkit::modStdFunc::FieldSeparator(), toolkit::modStdFunc::RecordSeparator());
  rows = vb::Replace(rows, item, toolkit::modStdFunc::FieldSeparator());
  BStr argument = u"Enquiry Options" + item + s.UserAgentCode + item + s.UserId + item + rows;
  Variant answer = PageWindow().ShowModalDialog(u"dlgEnq.htm", Variant(argument), kEnquiryOptionsFeatures);
  // A dialog closed with no answer gives "", which finds no "?" and so clears the number.
  BStr text = answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToBStr();
  // A choice is the policy number and its key joined by "?"; anything else chose nothing.
  std::size_t mark = text.find(u'?');
  if (mark == BStr::npos) {
    page::SetValue(p, u"txtDocumentNumber", u"");
    return false;
  }
  std::vector<BStr> items = toolkit::modStdFunc::Split(text, u"?");
  // "P1?K" sets the number to "P1" and the read option to "K". A choice with no key sets an empty
  // option. The read then runs with them.
  page::SetValue(p, u"txtDocumentNumber", items[0]);
  s.PolicyReadOption = items.size() > 1 ? items[1] : BStr();
  cmdReadDocNo_onclick();
  return true;
}

BStr COVCover::CountListItems(const BStr& text) {
  if (text.empty()) return u"0";
  std::vector<BStr> items = toolkit::modStdFunc::Split(text, toolkit::modStdFunc::ItemSeparator());
  std::size_t count = items.size();
  // Only a leading empty item is left out: "|a|b" splits into three items and counts 2, while
  // "a|b|" counts 3.
  if (!items.empty() && items[0].empty()) --count;
  return ToText(static_cast<std::int32_t>(count));
}

}  // namespace pelmar::covernote
