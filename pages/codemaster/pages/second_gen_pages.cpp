// The second-generation page cycle and its four members.
#include "pages/codemaster/pages/second_gen_pages.h"

#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/code_table_page.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::codemaster {

namespace {

using modCodeMaster::AskMessage;

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// The title shown above every record page, with the page's own detail beside it.
constexpr std::u16string_view kMenuTitle = u"Code Master Maintenance";
// The order here is the order of the address parts: ShowFields puts address_.Shown()[i] into the
// i-th box, and AddressBoxTexts reads them back the same way.
constexpr std::u16string_view kMortgageeAddressIds[] = {u"txtMortAdd", u"txtMortAdd2", u"txtMortAdd3"};

// An empty list gives an empty text, and no separator comes before the first field.
BStr Join(const std::vector<BStr>& fields, BStrView separator) {
  BStr text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) text += separator;
    text += fields[i];
  }
  return text;
}

// Two decimal places, so "12.5" shows as "12.50".
BStr TwoDecimals(const BStr& text) { return vb::FormatNumber(Variant(text), 2); }

// A number as the save checks read it; a text that is none raises 13.
double NumberOf(const BStr& text) { return vb::CDbl(Variant(text)); }

}  // namespace

// ---- the cycle -------------------------------------------------------------------------------

void RecordPage::Attach(const dom::WindowPtr& window) {
  // The base attach runs first, so GetDocument below returns this page's document.
  CodeMasterPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  // The handler returns false, as an inline onclick does to cancel the link's default action.
  doc->Bind(u"lnkGoBttn_onclick", [this] {
    lnkGoBttn_onclick();
    return false;
  });
  doc->Bind(u"lnkGoBttn_onkeydown", [this](dom::Event& e) { lnkGoBttn_onkeydown(e); });
  // Only pages with a search mode bind the search link, so pages without one leave it unbound.
  if (!SearchMode().empty()) {
    doc->Bind(u"lnkSearchBttn_onclick", [this] {
      lnkSearchBttn_onclick();
      return false;
    });
    doc->Bind(u"lnkSearchBttn_onkeydown", [this](dom::Event& e) { lnkSearchBttn_onkeydown(e); });
  }
  // The key-up handler is bound on whichever box the page names as its code box.
  doc->Bind(std::u16string(CodeBoxId()) + u"_onkeyup", [this](dom::Event& e) { CodeBox_onkeyup(e); });
}

void RecordPage::DHTMLPage_Load() {
  // The whole load runs under the trap, so a failed step shows its error and leaves the status at
  // "Done".
  Trapped([this] {
    SetStatus(u"Loading page...");
    auto window = BaseWindow();
    toolkit::modStdUI::ShowPageTitle(*window, BStr(kMenuTitle), BStr(TitleDetail()));
    modCodeMaster::InsertToolbarButtons(*window, false, false);
    InitPage();
    // Focus moves to the code box only after InitPage has set the fields up.
    El(CodeBoxId())->Focus();
    SetStatus(u"Done");
  });
}

void RecordPage::DHTMLPage_Unload() {}

void RecordPage::InitPage() {
  // The table name comes from the deliverable-wide page parameter and is what GoBack returns to
  // the menu with.
  tableName_ = modCodeMaster::PageParameterTable(modCodeMaster::Values().CodeMasterPageParameter);
  El(u"lnkGoBttn")->SetStyle(u"cursor", u"hand");
  if (!SearchMode().empty()) El(u"lnkSearchBttn")->SetStyle(u"cursor", u"hand");
  InitFields();
  // No record counts as loaded until ReadRecord succeeds, so Delete stays disabled until then.
  recordLoaded_ = false;
  toolkit::modUIFSDK::DisableCmdButton(*BaseWindow(), u"cmdDeleteBttn");
}

void RecordPage::ClearPage() {
  // Clearing codeRead_ stops CodeBox_onkeyup from toggling the buttons until the next read.
  recordFields_.clear();
  codeRead_.clear();
  SetText(CodeBoxId(), u"");
  ClearFields();
  dataChanged_ = false;
  recordLoaded_ = false;
  // Save stays enabled so a new record can be entered, and Delete stays disabled because nothing
  // is loaded.
  toolkit::modUIFSDK::EnableCmdButton(*BaseWindow(), u"cmdSaveBttn");
  toolkit::modUIFSDK::DisableCmdButton(*BaseWindow(), u"cmdDeleteBttn");
  El(CodeBoxId())->Focus();
}

void RecordPage::UIF_ID_Msg_onpropertychange() {
  Trapped([this] {
    // The host writes the toolbar command's name into UIF_ID_Msg, and the property change lands
    // here; a name not listed is ignored.
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdResetBttn") {
      if (ConfirmReset()) ClearPage();
    } else if (command == u"cmdSaveBttn") {
      SaveRecord();
    } else if (command == u"cmdDeleteBttn") {
      DeleteRecord();
    } else if (command == u"cmdBackBttn") {
      Back();
    }
  });
}

void RecordPage::Back() {
  // When a record is loaded but the code box now holds another code, the page leaves without
  // checking for changes.
  if (recordLoaded_ && Text(CodeBoxId()) != codeRead_) {
    GoBack();
    return;
  }
  CheckDataChanged();
  if (!dataChanged_) {
    GoBack();
    return;
  }
  // Yes saves, and leaves only if the save succeeded, because a successful save runs ClearPage,
  // which resets dataChanged_; a refused save keeps the page. No leaves without saving, and any
  // other answer stays.
  std::int32_t answer = AskMessage(1410001, u"Back", BackOption());
  if (answer == ui::IDYES) {
    SaveRecord();
    if (!dataChanged_) GoBack();
  } else if (answer == ui::IDNO) {
    GoBack();
  }
}

void RecordPage::GoBack() { modCodeMaster::ReturnToMenu(*BaseWindow(), tableName_); }

void RecordPage::CheckDataChanged() {
  // Only a loaded record is compared; while entering a new one, dataChanged_ keeps its last value,
  // which is false after ClearPage.
  if (recordLoaded_) dataChanged_ = !SameAsRecord();
}

void RecordPage::lnkGoBttn_onclick() {
  Trapped([this] { ReadRecord(); });
}

void RecordPage::lnkGoBttn_onkeydown(dom::Event& event) {
  // 13 is the Enter key.
  if (event.keyCode == 13) lnkGoBttn_onclick();
}

void RecordPage::lnkSearchBttn_onclick() {
  Trapped([this] { Search(); });
}

void RecordPage::lnkSearchBttn_onkeydown(dom::Event& event) {
  if (event.keyCode == 13) lnkSearchBttn_onclick();
}

void RecordPage::CodeBox_onkeyup(dom::Event& event) {
  if (event.keyCode == 13) {
    lnkGoBttn_onclick();
    return;
  }
  // Before any read, typing in the code box leaves the buttons alone.
  if (codeRead_.empty()) return;
  // After reading "ABC", typing " abc" re-enables Save and Delete, because the text is trimmed and
  // uppercased before the compare; typing "ABD" disables both.
  EnableSaveDelete(vb::UCase(vb::Trim(Text(CodeBoxId()))) == codeRead_);
}

void RecordPage::ReadRecord() {
  BStr code = Text(CodeBoxId());
  // A blank code gets a message and the focus back, and no server call is made.
  if (vb::Trim(code).empty()) {
    ExclamationBox(EmptyCodeReadText(), u"Read");
    El(CodeBoxId())->Focus();
    return;
  }
  SetStatus(u"Retrieving record...");
  BStr result;
  // Status 0 is a found record and 1 a missing one; any other status changes nothing shown, but
  // recordFields_ still takes the split answer.
  std::int32_t status = toolkit::modStdUI::CallClientProxy(AppId(u"Read"), code, result);
  recordFields_ = Split(result, FieldSeparator());
  if (status == 0) {
    EnableSaveDelete(true);
    // Field 0 of the answer is the record's stamp, kept so a later write can send it back.
    recordStamp_ = Kept(0);
    codeRead_ = code;
    ShowFields();
    dataChanged_ = false;
    recordLoaded_ = true;
  } else if (status == 1) {
    AskMessage(1210002, u"Read");
    recordLoaded_ = false;
  }
  SetStatus(u"Done");
}

BStr RecordPage::BuildRecord(bool keep) {
  // The stamp always comes first, and is empty for a new record. For CDMPost, the record is stamp,
  // description, city and state.
  std::vector<BStr> fields{recordLoaded_ ? recordStamp_ : BStr()};
  for (BStr& field : ScreenFields()) fields.push_back(std::move(field));
  BStr record = Join(fields, FieldSeparator());
  // SaveRecord passes false, so building the record to send does not disturb the kept fields
  // before the server answers.
  if (keep) recordFields_ = std::move(fields);
  return record;
}

void RecordPage::SaveRecord() {
  // A nonzero result means Refuse has already shown the message and placed the focus.
  if (ValidateRecord() != 0) return;
  // Read before ClearPage resets recordLoaded_, to choose between the "updated" message and the
  // "added" one.
  const bool wasLoaded = recordLoaded_;
  SetStatus(u"Saving record...");
  BStr code = Text(CodeBoxId());
  BStr record = BuildRecord(false);
  BStr result;
  // The server gets the code, the parameter separator and then the whole record.
  std::int32_t status = toolkit::modStdUI::CallClientProxy(AppId(u"Write"), code + ParamSeparator() + record, result);
  if (status == 1) {
    AskMessage(1210003, u"Save");
  } else if (status == 0) {
    recordFields_ = Split(record, FieldSeparator());
    ClearPage();
    // ClearPage blanked the code box, so the code is put back before ReadAgain reads the saved
    // record.
    SetText(CodeBoxId(), code);
    ReadAgain();
    if (wasLoaded)
      AskMessage(1010003, u"Save");
    else
      AskMessage(1010002, u"Save", u"Record");
  }
  SetStatus(u"Done");
}

void RecordPage::DeleteRecord() {
  // Delete does nothing unless a record is loaded and the user answers OK.
  if (recordLoaded_ && AskMessage(1210005, u"Delete") == ui::IDOK) {
    SetStatus(u"Deleting record...");
    // Each page adds its own DeleteParameter after the code.
    BStr input = Text(CodeBoxId()) + ParamSeparator() + DeleteParameter();
    BStr result;
    std::int32_t status = toolkit::modStdUI::CallClientProxy(AppId(u"Delete"), input, result);
    if (status == 0) {
      AskMessage(1010004, u"Delete");
      ClearPage();
    } else if (status == 1) {
      AskMessage(1210003, u"Delete");
    } else {
      // Any status other than 0 or 1.
      AskMessage(1319999, u"Delete");
    }
  }
  SetStatus(u"Done");
}

void RecordPage::Search() {
  SetStatus(u"Browsing for records...");
  BStr result;
  // The browse status is not checked; the answer is written to the search file in every case.
  toolkit::modStdUI::CallClientProxy(AppId(u"Browse"), BrowseInput(Text(CodeBoxId())), result);
  SetStatus(u"Done");
  WriteSearchFile(InstallationPathNow(), result);
  // A non-empty answer with no record separator holds one record, whose first field is its code,
  // so it is read at once; an empty answer or several records open the dialog.
  if (!result.empty() && result.find(RecordSeparator()) == BStr::npos) {
    SetText(CodeBoxId(), Field(Split(result, FieldSeparator()), 0));
    ReadRecord();
    return;
  }
  ShowSearchDialog();
}

void RecordPage::ShowSearchDialog() {
  // An empty answer means the dialog was closed without a choice.
  BStr text = SearchDialogAnswer(*BaseWindow(), BStr(SearchMode()));
  if (text.empty()) return;
  std::vector<BStr> items = Split(text, toolkit::modStdFunc::ListSeparator());
  // Item 0 is a flag saying whether a record was picked, and item 1 is its code.
  if (!vb::CBool(Variant(Field(items, 0)))) return;
  SetText(CodeBoxId(), Field(items, 1));
  ReadRecord();
}

BStr RecordPage::AppId(std::u16string_view operation) const {
  // AppId(u"Write") is kPrefix, then "Write", then the page's RecordName().
  return BStr(modCodeMaster::kPrefix) + BStr(operation) + BStr(RecordName());
}

BStr RecordPage::Text(std::u16string_view id) const { return El(id)->Value(); }

void RecordPage::SetText(std::u16string_view id, std::u16string_view text) const { El(id)->SetValue(text); }

const BStr& RecordPage::Kept(std::size_t index) const {
  // A server answer short of a field raises 9 at the first missing index instead of showing a
  // blank.
  if (index >= recordFields_.size()) RaiseError(9);
  return recordFields_[index];
}

void RecordPage::CodeBlur(std::u16string_view id, std::u16string_view spaceText) {
  BStr code = vb::Trim(Text(id));
  // A code with a space keeps its text as typed and gets the focus back; any other code is trimmed
  // and uppercased.
  if (modCodeMaster::HasSpace(code)) {
    ExclamationBox(spaceText, u"Invalid entry");
    El(id)->Focus();
    return;
  }
  SetText(id, vb::UCase(code));
}

void RecordPage::TrimUpperBlur(std::u16string_view id) { SetText(id, vb::UCase(vb::Trim(Text(id)))); }

std::int32_t RecordPage::Refuse(std::int32_t number, std::u16string_view text, std::u16string_view title,
                                std::u16string_view focus) const {
  ExclamationBox(text, title);
  El(focus)->Focus();
  // The refusal number is returned so ValidateRecord can return Refuse(...) in one step.
  return number;
}

void RecordPage::FillList(std::u16string_view listId, std::u16string_view appId) const {
  BStr result;
  toolkit::modStdUI::CallClientProxy(BStr(appId), u"", result);
  dom::ElementPtr list = El(listId);
  // The answer is split into records, and fields 0 and 1 of each fill the options.
  toolkit::modStdUI::FillSelectOptions(list, Split(result, RecordSeparator()), 0, 1, true, Variant(), false);
}

// ---- CDMClass --------------------------------------------------------------------------------

void CDMClass::Attach(const dom::WindowPtr& window) {
  // The shared cycle's bindings come first, and then this page's blur handlers.
  RecordPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"txtClsCode_onblur", [this] { txtClsCode_onblur(); });
  doc->Bind(u"txtClsDescription_onblur", [this] { txtClsDescription_onblur(); });
  doc->Bind(u"txtMinPolPrem_onblur", [this] { txtMinPolPrem_onblur(); });
  doc->Bind(u"txtMinEndtPrem_onblur", [this] { txtMinEndtPrem_onblur(); });
  doc->Bind(u"txtCommPercent_onblur", [this] { txtCommPercent_onblur(); });
}

void CDMClass::InitFields() {
  El(u"txtMinEndtPrem")->AddBehavior(u"Behaviors/EntryCur.htc");
  El(u"txtMinPolPrem")->AddBehavior(u"Behaviors/EntryCur.htc");
  FillList(u"cboClsGrpCode", u"DazoRodazaded.Maintenance.BrowseClassGroup");
  // Each list starts with no selection after filling.
  SetText(u"cboClsGrpCode", u"");
  FillList(u"cboGLClsGrpCode", u"DazoRodazaded.Maintenance.BrowseGLClassGroup");
  SetText(u"cboGLClsGrpCode", u"");
  for (auto id : {u"txtClsCode", u"txtClsDescription"}) El(id)->SetStyle(u"textTransform", u"uppercase");
  // TwoDecimals(u"0") gives "0.00", the same text ClearFields writes directly.
  SetText(u"txtMinPolPrem", TwoDecimals(u"0"));
  SetText(u"txtMinEndtPrem", TwoDecimals(u"0"));
  SetText(u"txtCommPercent", u"0");
  El(u"chkHasFleet")->SetChecked(false);
}

void CDMClass::ClearFields() {
  SetText(u"txtClsDescription", u"");
  SetText(u"cboClsGrpCode", u"");
  SetText(u"cboGLClsGrpCode", u"");
  SetText(u"txtMinPolPrem", u"0.00");
  SetText(u"txtMinEndtPrem", u"0.00");
  SetText(u"txtCommPercent", u"0");
  El(u"chkHasFleet")->SetChecked(false);
}

void CDMClass::ShowFields() {
  // Kept field order: 0 stamp, 1 description, 2 class group, 3 GL class group, 4 minimum policy
  // premium, 5 minimum endorsement premium, 6 commission percent, 7 fleet flag.
  SetText(u"txtClsDescription", Kept(1));
  SetText(u"cboClsGrpCode", Kept(2));
  SetText(u"cboGLClsGrpCode", Kept(3));
  SetText(u"txtMinPolPrem", TwoDecimals(Kept(4)));
  SetText(u"txtMinEndtPrem", TwoDecimals(Kept(5)));
  SetText(u"txtCommPercent", Kept(6));
  // The fleet flag arrives as text, such as "True", and is converted to a boolean.
  El(u"chkHasFleet")->SetChecked(vb::CBool(Variant(Kept(7))));
}

bool CDMClass::SameAsRecord() const {
  // The premiums are compared in their two-decimal form because the screen shows them that way.
  // The fleet box is not part of this comparison.
  return Kept(2) == Text(u"cboClsGrpCode") && Kept(6) == Text(u"txtCommPercent") &&
         Kept(1) == Text(u"txtClsDescription") && Kept(3) == Text(u"cboGLClsGrpCode") &&
         TwoDecimals(Kept(5)) == Text(u"txtMinEndtPrem") && TwoDecimals(Kept(4)) == Text(u"txtMinPolPrem");
}

std::vector<BStr> CDMClass::ScreenFields() const {
  // The order must match Kept indices 1 to 7, because BuildRecord puts the stamp in front as field
  // 0.
  return {vb::UCase(Text(u"txtClsDescription")), Text(u"cboClsGrpCode"), Text(u"cboGLClsGrpCode"),
          Text(u"txtMinPolPrem"), Text(u"txtMinEndtPrem"), Text(u"txtCommPercent"),
          El(u"chkHasFleet")->Checked() ? u"True" : u"False"};
}

std::int32_t CDMClass::ValidateRecord() {
  // The checks run in order, and the first one that fails returns its number, 1 to 5.
  if (vb::Trim(Text(u"txtClsCode")).empty()) return Refuse(1, u"Please enter Class Code!", u"Save", u"txtClsCode");
  if (vb::Trim(Text(u"txtClsDescription")).empty())
    return Refuse(2, u"Please enter Description Code!", u"Save", u"txtClsDescription");
  // A non-numeric entry such as "abc" raises 13 in NumberOf, which reaches the trap around the
  // command rather than this refusal.
  if (NumberOf(Text(u"txtMinPolPrem")) <= 0)
    return Refuse(3, u"Minimum Policy Premium must be more than 0!", u"Invalid entry", u"txtMinPolPrem");
  if (NumberOf(Text(u"txtCommPercent")) <= 0)
    return Refuse(4, u"Commission Percent must be more than 0!", u"Invalid entry", u"txtCommPercent");
  if (NumberOf(Text(u"txtMinEndtPrem")) <= 0)
    return Refuse(5, u"Minimum Endt Premium must be more than 0!", u"Invalid entry", u"txtMinEndtPrem");
  return 0;
}

BStr CDMClass::DeleteStamp(const BStr& stamp) {
  double date = 0;
  // A stamp that is not a date is returned unchanged.
  if (!vb::TryParseDateValue(stamp, date)) return stamp;
  return vb::Format(Variant::Date(date), u"dd-mmm-yyyy hh:mm:ss AM/PM");
}

void CDMClass::txtClsCode_onblur() { CodeBlur(u"txtClsCode", u"Class Code cannot contain spaces!"); }

void CDMClass::txtClsDescription_onblur() { TrimUpperBlur(u"txtClsDescription"); }

void CDMClass::txtMinPolPrem_onblur() {
  BStr text = Text(u"txtMinPolPrem");
  // A non-numeric entry stays as typed; the save check deals with it.
  if (vb::IsNumeric(Variant(text))) SetText(u"txtMinPolPrem", TwoDecimals(text));
}

void CDMClass::txtMinEndtPrem_onblur() {
  BStr text = Text(u"txtMinEndtPrem");
  if (vb::IsNumeric(Variant(text))) SetText(u"txtMinEndtPrem", TwoDecimals(text));
}

void CDMClass::txtCommPercent_onblur() {
  BStr text = vb::Trim(Text(u"txtCommPercent"));
  // An empty or non-numeric percentage is reset to 0 and gets the focus back.
  if (text.empty() || !vb::IsNumeric(Variant(text))) {
    ExclamationBox(u"Value must be numerical.", u"Invalid Data");
    SetText(u"txtCommPercent", u"0");
    El(u"txtCommPercent")->Focus();
  }
}

// ---- CDMDesig --------------------------------------------------------------------------------

void CDMDesig::Attach(const dom::WindowPtr& window) {
  RecordPage::Attach(window);
  auto doc = GetDocument();
  // The type box gets the same no-spaces, uppercase treatment as the code box.
  doc->Bind(u"txtDesCode_onblur", [this] { CodeBlur(u"txtDesCode", u"Code cannot contain spaces!"); });
  doc->Bind(u"txtDesType_onblur", [this] { CodeBlur(u"txtDesType", u"Code cannot contain spaces!"); });
  doc->Bind(u"txtDesDesc_onblur", [this] { TrimUpperBlur(u"txtDesDesc"); });
}

void CDMDesig::InitFields() {
  // The type box gets no uppercase style, but CodeBlur uppercases its text on blur.
  for (auto id : {u"txtDesCode", u"txtDesDesc"}) El(id)->SetStyle(u"textTransform", u"uppercase");
}

void CDMDesig::ClearFields() {
  SetText(u"txtDesDesc", u"");
  SetText(u"txtDesType", u"");
}

void CDMDesig::ShowFields() {
  SetText(u"txtDesDesc", Kept(1));
  SetText(u"txtDesType", Kept(2));
}

bool CDMDesig::SameAsRecord() const { return Kept(1) == Text(u"txtDesDesc") && Kept(2) == Text(u"txtDesType"); }

// Sent after the stamp: description, then type, matching Kept(1) and Kept(2).
std::vector<BStr> CDMDesig::ScreenFields() const { return {vb::UCase(Text(u"txtDesDesc")), Text(u"txtDesType")}; }

std::int32_t CDMDesig::ValidateRecord() {
  if (vb::Trim(Text(u"txtDesCode")).empty()) return Refuse(1, u"Please enter Designation code", u"Save", u"txtDesCode");
  if (vb::Trim(Text(u"txtDesDesc")).empty()) return Refuse(2, u"Please enter Description", u"Save", u"txtDesDesc");
  if (vb::Trim(Text(u"txtDesType")).empty()) return Refuse(3, u"Please enter Type", u"Save", u"txtDesType");
  return 0;
}

// ---- CDMMortg --------------------------------------------------------------------------------

void CDMMortg::Attach(const dom::WindowPtr& window) {
  RecordPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"txtMortCode_onblur", [this] { CodeBlur(u"txtMortCode", u"Code cannot contain spaces!"); });
  doc->Bind(u"txtMortName_onblur", [this] { TrimUpperBlur(u"txtMortName"); });
  for (auto id : {u"txtMortAdd", u"txtMortAdd2", u"txtMortAdd3"})
    doc->Bind(std::u16string(id) + u"_onblur", [this, id] { SetText(id, vb::UCase(Text(id))); });
  // The postal lookup runs under the trap because a blur handler has no other handler around it.
  doc->Bind(u"txtMortPost_onblur", [this] { Trapped([this] { FillTownAndState(); }); });
}

void CDMMortg::InitFields() {
  FillList(u"cboMortState", u"DazoRodazaded.Maintenance.BrowseState");
  El(u"txtMortPost")->AddBehavior(u"Behaviors/EntryNumber.htc");
  for (auto id : {u"txtMortCode", u"txtMortName", u"txtMortAdd", u"txtMortAdd2", u"txtMortAdd3", u"txtMortTown"})
    El(id)->SetStyle(u"textTransform", u"uppercase");
  SetText(u"txtMortPost", u"");
  SetText(u"cboMortState", u"");
  // Fixed tab order: code, Go, Search, then the name, address, postal, town and state fields.
  const std::pair<const char16_t*, int> tabs[] = {{u"txtMortCode", 1}, {u"lnkGoBttn", 2},   {u"lnkSearchBttn", 3},
                                                  {u"txtMortName", 4}, {u"txtMortAdd", 5},  {u"txtMortAdd2", 6},
                                                  {u"txtMortAdd3", 7}, {u"txtMortPost", 8}, {u"txtMortTown", 9},
                                                  {u"cboMortState", 10}};
  for (const auto& [id, tab] : tabs) El(id)->SetTabIndex(tab);
}

void CDMMortg::ClearFields() {
  for (auto id : {u"txtMortName", u"txtMortAdd", u"txtMortAdd2", u"txtMortAdd3", u"txtMortPost", u"txtMortTown",
                  u"cboMortState"})
    SetText(id, u"");
  // New entry starts from three empty address boxes, with no address read behind them.
  address_ = toolkit::AddressBoxes(std::size(kMortgageeAddressIds));
}

void CDMMortg::FillTownAndState() {
  BStr result;
  toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Maintenance.ReadPostal", Text(u"txtMortPost"), result);
  // An unknown postal code, which gives an empty answer, leaves town and state as they were.
  if (result.empty()) return;
  std::vector<BStr> fields = Split(result, FieldSeparator());
  // Field 1 of the postal answer is the town and field 3 the state.
  SetText(u"txtMortTown", Field(fields, 1));
  SetText(u"cboMortState", Field(fields, 3));
}

BStr CDMMortg::JoinAddress(const std::vector<BStr>& lines) {
  return toolkit::AddressBoxes(lines.size()).WriteBack(lines, AddressLine);
}

BStr CDMMortg::AddressLine(const BStr& box) { return toolkit::UpperAddressLine(box); }

std::vector<BStr> CDMMortg::AddressBoxTexts() const {
  std::vector<BStr> boxes;
  for (auto id : kMortgageeAddressIds) boxes.push_back(Text(id));
  return boxes;
}

void CDMMortg::ShowFields() {
  SetText(u"txtMortName", Kept(1));
  // The stored address is spread over the three boxes, and address_ keeps it so ScreenFields can
  // write it back.
  address_ = toolkit::AddressBoxes(Kept(2), std::size(kMortgageeAddressIds));
  for (std::size_t i = 0; i < std::size(kMortgageeAddressIds); ++i)
    SetText(kMortgageeAddressIds[i], address_.Shown()[i]);
  SetText(u"txtMortPost", Kept(3));
  // Town and state come from the postal table, not the record, and are then stored into kept
  // fields 4 and 5, so SameAsRecord compares against what is shown.
  FillTownAndState();
  Kept(5);  // a record short of the state field raises here, as the page's own read does
  KeptFields()[4] = Text(u"txtMortTown");
  KeptFields()[5] = Text(u"cboMortState");
}

bool CDMMortg::AddressChanged() const {
  // Against the kept field: the address read, or the one a delete last sent.
  return toolkit::AddressBoxes(Kept(2), std::size(kMortgageeAddressIds)).Changed(AddressBoxTexts());
}

bool CDMMortg::SameAsRecord() const {
  return Kept(1) == Text(u"txtMortName") && !AddressChanged() && Kept(3) == Text(u"txtMortPost") &&
         Kept(4) == Text(u"txtMortTown") && Kept(5) == Text(u"cboMortState");
}

std::vector<BStr> CDMMortg::ScreenFields() const {
  // The address goes back through address_, which joins the three boxes using the parts from the
  // last read.
  return {vb::UCase(Text(u"txtMortName")), address_.WriteBack(AddressBoxTexts(), AddressLine), Text(u"txtMortPost"),
          Text(u"txtMortTown"), Text(u"cboMortState")};
}

std::int32_t CDMMortg::ValidateRecord() {
  if (vb::Trim(Text(u"txtMortCode")).empty()) return Refuse(1, u"Please enter Mortgagee Code!", u"Save", u"txtMortCode");
  if (vb::Trim(Text(u"txtMortName")).empty()) return Refuse(2, u"Please enter Mortgagee Name!", u"Save", u"txtMortName");
  if (vb::Trim(Text(u"txtMortPost")).empty()) return Refuse(3, u"Please enter Postal Code!", u"Save", u"txtMortPost");
  return 0;
}

// ---- CDMPost ---------------------------------------------------------------------------------

void CDMPost::Attach(const dom::WindowPtr& window) {
  RecordPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"txtPosCode_onblur", [this] { CodeBlur(u"txtPosCode", u"Code cannot contain spaces!"); });
  doc->Bind(u"txtPosDesc_onblur", [this] { TrimUpperBlur(u"txtPosDesc"); });
  doc->Bind(u"txtPosCity_onblur", [this] { TrimUpperBlur(u"txtPosCity"); });
}

void CDMPost::InitFields() {
  // The postal code box takes numeric entry only.
  El(u"txtPosCode")->AddBehavior(u"Behaviors/EntryNumber.htc");
  FillList(u"cboPosState", u"DazoRodazaded.Maintenance.BrowseState");
  SetText(u"cboPosState", u"");
  for (auto id : {u"txtPosCode", u"txtPosDesc", u"txtPosCity"}) El(id)->SetStyle(u"textTransform", u"uppercase");
  // The boxes start empty, so InitFields leaves the page the same as a later ClearPage.
  for (auto id : {u"txtPosCode", u"txtPosDesc", u"txtPosCity"}) SetText(id, u"");
}

void CDMPost::ClearFields() {
  for (auto id : {u"txtPosDesc", u"txtPosCity", u"cboPosState"}) SetText(id, u"");
}

void CDMPost::ShowFields() {
  SetText(u"txtPosDesc", Kept(1));
  SetText(u"txtPosCity", Kept(2));
  SetText(u"cboPosState", Kept(3));
}

bool CDMPost::SameAsRecord() const {
  // A record short of field 3 raises 9 here, inside the Back check.
  return Kept(1) == Text(u"txtPosDesc") && Kept(3) == Text(u"cboPosState") && Kept(2) == Text(u"txtPosCity");
}

std::vector<BStr> CDMPost::ScreenFields() const {
  // Sent after the stamp: description, city, state, matching Kept(1) to Kept(3).
  return {vb::UCase(Text(u"txtPosDesc")), vb::UCase(Text(u"txtPosCity")), Text(u"cboPosState")};
}

std::int32_t CDMPost::ValidateRecord() {
  if (vb::Trim(Text(u"txtPosCode")).empty()) return Refuse(1, u"Please enter Postal Code!", u"Save", u"txtPosCode");
  if (vb::Trim(Text(u"txtPosDesc")).empty()) return Refuse(2, u"Please enter Description!", u"Save", u"txtPosDesc");
  return 0;
}

}  // namespace pelmar::codemaster
