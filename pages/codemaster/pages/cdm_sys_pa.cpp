// The system-parameter record page.
#include "pages/codemaster/pages/cdm_sys_pa.h"

#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/code_table_page.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::codemaster {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ListSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// The table name given to ReadTable and WriteTable for the record; tableName_ is only the page
// parameter used for the return to the menu.
constexpr std::u16string_view kTable = u"SystemParameter";

// The rows of a list answer; none for an empty answer.
std::vector<BStr> RowsOf(const BStr& answer) {
  // An empty answer gives no rows, so a list is never filled with one blank row.
  if (answer.empty()) return {};
  return Split(answer, RecordSeparator());
}

// The thirteen code-list fields a blur checks, with the rows they take their codes from.
constexpr std::pair<std::u16string_view, CodeRows> kCheckedFields[] = {
    {u"txtAllDrivers", CodeRows::ExtCover},        {u"txtAllRiders", CodeRows::ExtCover},
    {u"txtLLP", CodeRows::ExtCover},               {u"txtNamedPerson", CodeRows::ExtCover},
    {u"txtPassengerLiability", CodeRows::ExtCover}, {u"txtRadio", CodeRows::ExtCover},
    {u"txtTuition", CodeRows::ExtCover},           {u"txtWindScreen", CodeRows::ExtCover},
    {u"txtCommercialVehicle", CodeRows::ClassGroup}, {u"txtMotorcycle", CodeRows::ClassGroup},
    {u"txtPrivateCar", CodeRows::ClassGroup},      {u"txtExclude", CodeRows::MotorCover},
    {u"txtThirdParty", CodeRows::MotorCover},
};

}  // namespace

// Each of the thirteen checked fields gets its own blur binding, so one handler, CodeListBlur,
// serves them all by their id.
void CDMSysPa::Attach(const dom::WindowPtr& window) {
  CodeMasterPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  // The handler's bool is returned to the binding, unlike the void handlers bound around it.
  doc->Bind(u"lnkVehModelSelect_onclick", [this] { return lnkVehModelSelect_onclick(); });
  doc->Bind(u"txtPostalCode_onblur", [this] { txtPostalCode_onblur(); });
  for (const auto& [field, rows] : kCheckedFields) {
    // The id is copied into an owned string and captured by value, so each lambda keeps its own
    // field name after the loop ends.
    std::u16string id(field);
    doc->Bind(id + u"_onblur", [this, id] { CodeListBlur(id); });
  }
}

// InitPage fills the option lists and stateRows_ before ReloadRecord, so the record's values can
// select their options and the postcode can be looked up in the states.
void CDMSysPa::DHTMLPage_Load() {
  try {
    SetStatus(u"Loading page...");
    InitPage();
    LoadCodeLists();
    ReloadRecord();
    El(u"divMain")->SetStyle(u"display", u"");
    El(u"cboDesignation")->Focus();
    toolkit::modUIFSDK::DisableCmdButton(*BaseWindow(), u"cmdSaveBttn");
    SetStatus(u"Done");
  } catch (const std::exception& e) {
    // Any failure while loading shows the error and leaves for the menu, so a half-built form is
    // never left open.
    ShowTrappedError(e);
    modCodeMaster::ReturnToMenu(*BaseWindow(), tableName_);
  }
}

void CDMSysPa::DHTMLPage_Unload() {}

void CDMSysPa::InitPage() {
  tableName_ = modCodeMaster::PageParameterTable(modCodeMaster::Values().CodeMasterPageParameter);
  auto window = BaseWindow();
  toolkit::modStdUI::ShowPageTitle(*window, u"Code Master Maintenance", u"System Parameter");
  modCodeMaster::InsertToolbarButtons(*window, true, false);
  // The four money fields get the currency entry behaviour and the postcode gets the number
  // behaviour.
  for (auto id : {u"txtLevy", u"txtServiceTax", u"txtStampDuty", u"txtTransferFee"})
    El(id)->AddBehavior(u"Behaviors/EntryCur.htc");
  El(u"txtPostalCode")->AddBehavior(u"Behaviors/EntryNumber.htc");
  FillOptionLists();
  // The nine selects are set to an empty value after filling, so nothing is chosen until a record
  // sets them.
  for (auto id : {u"cboDesignation", u"cboActiveAgent", u"cboSuspendedAgent", u"cboCompMotorCNSeries",
                  u"cboCompNonMotorCNSeries", u"cboIndustry", u"cboMotorClassType", u"cboState", u"cboCNPrinting"})
    El(id)->SetValue(u"");
  El(u"lnkVehModelSelect")->SetStyle(u"cursor", u"hand");
  El(u"lblPostCodeDetails")->SetStyle(u"font-weight", u"normal");
  for (auto id : {u"cboMotorClassType", u"cboMedicalClassType"}) El(id)->SetStyle(u"text-transform", u"uppercase");
}

void CDMSysPa::FillOptionLists() {
  // value and text are the column indexes in each row that give an option's value and its shown
  // text.
  auto fill = [this](std::u16string_view id, const std::vector<BStr>& rows, std::int32_t value, std::int32_t text,
                     bool showCode) {
    dom::ElementPtr list = El(id);
    toolkit::modStdUI::FillSelectOptions(list, rows, value, text, true, Variant(), showCode);
  };
  const std::vector<BStr> agentStatuses{u"A", u"S", u"T"};
  // The agent statuses are bare codes with no columns, passed with -1 for both indexes.
  for (auto id : {u"cboActiveAgent", u"cboSuspendedAgent"}) fill(id, agentStatuses, -1, -1, false);
  // Two fixed rows: each is a code, U+FFFE, then its text, so column 0 is the value and column 1
  // is the text.
  fill(u"cboCNPrinting", {u"0\uFFFE0 - PrePrinted Cover Note", u"1\uFFFE1 - A4 Size Cover Note"}, 0, 1, false);

  // answer is reused by every call below, and each list is filled only when its call returns 0.
  BStr answer;
  if (modCodeMaster::BrowseTable(u"ClassType", u"", answer, false, false) == 0)
    for (auto id : {u"cboMotorClassType", u"cboMedicalClassType"}) fill(id, RowsOf(answer), 0, 1, false);
  std::int32_t status = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.BrowseSeries", u"1", answer);
  // Remembered for BuildRecord: when the series cannot be browsed, the series selects stay empty,
  // so the save skips their check and sends the series last read instead.
  seriesUnavailable_ = status != 0;
  if (status == 0)
    for (auto id : {u"cboCompMotorCNSeries", u"cboCompNonMotorCNSeries"}) fill(id, RowsOf(answer), 0, 1, false);
  if (modCodeMaster::BrowseTable(u"Designation", u"", answer, false, false) == 0)
    fill(u"cboDesignation", RowsOf(answer), 0, 1, true);
  if (modCodeMaster::BrowseTable(u"Industry", u"", answer, false, false) == 0)
    fill(u"cboIndustry", RowsOf(answer), 0, 1, true);
  if (modCodeMaster::BrowseTable(u"MotorCover", u"", answer, false, true) == 0) {
    // Kept for the blur checks of the MotorCover fields, as well as filling the scope-of-cover
    // list.
    motorCoverRows_ = RowsOf(answer);
    fill(u"cboScopeOfCover", motorCoverRows_, 0, 1, true);
  }
  if (modCodeMaster::BrowseTable(u"State", u"", answer, false, false) == 0) {
    // Kept so ShowPostcodeDetails can turn a state code into its description.
    stateRows_ = RowsOf(answer);
    fill(u"cboState", stateRows_, 0, 1, true);
  }
  if (toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Find.Browse", u"7", answer) == 0)
    fill(u"cboSecDevice", RowsOf(answer), 0, 1, true);
  if (toolkit::modStdUI::CallClientProxy(u"Cavrel.Find.Browse", u"6" + ParamSeparator() + u"PC", answer) == 0)
    for (auto id : {u"cboPrivateUse", u"cboBusinessUse"}) fill(id, RowsOf(answer), 0, 1, true);
}

// These rows feed only the blur checks and no list; the statuses of both calls are not checked.
void CDMSysPa::LoadCodeLists() {
  BStr answer;
  modCodeMaster::BrowseTable(u"MotorExtendedCover", u"", answer, false, true);
  extCoverRows_ = RowsOf(answer);
  modCodeMaster::BrowseTable(u"ClassGroup", u"", answer, false, false);
  classGroupRows_ = RowsOf(answer);
}

// CodeRows::None, or any value the switch does not name, gives a static empty vector, so callers
// always get a valid reference. Against no rows, one code is refused and a list of several codes
// passes.
const std::vector<BStr>& CDMSysPa::Rows(CodeRows rows) const {
  static const std::vector<BStr> none;
  switch (rows) {
    case CodeRows::MotorCover:
      return motorCoverRows_;
    case CodeRows::ExtCover:
      return extCoverRows_;
    case CodeRows::ClassGroup:
      return classGroupRows_;
    case CodeRows::None:
      break;
  }
  return none;
}

void CDMSysPa::ReloadRecord() {
  // reloadAsked_ is true only while the Reset command runs, so the first load never asks; Cancel
  // leaves the form as it is.
  if (reloadAsked_) {
    int answer = ui::MessageBox(ui::GetActiveWindow(),
                                u"Warning. This action will reload the page with the last saved data. Are you sure "
                                u"you want to proceed?",
                                u"Reload", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION);
    if (answer != ui::IDOK) return;
  }
  SetStatus(u"Loading data...");
  BStr answer;
  // recordText_ takes the answer whatever the status. Status 0 shows it; status 1 clears the
  // stamp, so the next save writes a new record, and enables Save; any other status shows nothing.
  std::int32_t status = modCodeMaster::ReadTable(kTable, u"", answer, false);
  recordText_ = answer;
  if (status == 0) {
    ShowRecord(recordText_);
  } else if (status == 1) {
    recordStamp_.clear();
    toolkit::modUIFSDK::EnableCmdButton(*BaseWindow(), u"cmdSaveBttn");
  }
  SetStatus(u"Done");
}

void CDMSysPa::ShowRecord(const BStr& record) {
  // An empty record leaves every field as it was.
  if (record.empty()) return;
  SystemParameterRecord split = SplitSystemParameterRecord(record);
  recordStamp_ = split.stamp;
  const auto& items = SystemParameterItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i >= split.items.size()) RaiseError(9);
    El(items[i].field)->SetValue(split.items[i]);
    // The series read are kept so BuildRecord can send them back when the series lists could not
    // be filled.
    if (i == kMotorSeriesItem) lastMotorSeries_ = split.items[i];
    if (i == kNonMotorSeriesItem) lastNonMotorSeries_ = split.items[i];
    // The postcode's town and state are shown as soon as its item is set, using the stateRows_
    // filled at load.
    if (i == kPostalCodeItem) ShowPostcodeDetails();
  }
}

// There are three passes. Every item except the two series must be filled; both series must be
// chosen unless they are unavailable; then every value is checked for separators and collected in
// item order.
bool CDMSysPa::BuildRecord(BStr& record) {
  const auto& items = SystemParameterItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The series are left out here because whether they are needed depends on seriesUnavailable_,
    // which the next check handles.
    if (i == kMotorSeriesItem || i == kNonMotorSeriesItem) continue;
    BStr value = El(items[i].field)->Value();
    // For an item with trimmedForCheck, a value of three spaces trims to "" and is refused;
    // without it, the same spaces pass.
    if ((items[i].trimmedForCheck ? BStr(vb::Trim(value)) : value).empty()) {
      modCodeMaster::AskMessage(1210006, u"Save");
      return false;
    }
  }
  if (!seriesUnavailable_ &&
      (El(u"cboCompNonMotorCNSeries")->Value().empty() || El(u"cboCompMotorCNSeries")->Value().empty())) {
    modCodeMaster::AskMessage(1210006, u"Save");
    return false;
  }
  std::vector<BStr> values;
  for (std::size_t i = 0; i < items.size(); ++i) {
    BStr value = El(items[i].field)->Value();
    // With no series list, the select is empty, so the value last read is sent to keep the stored
    // series from being wiped.
    if (seriesUnavailable_ && i == kMotorSeriesItem) value = lastMotorSeries_;
    if (seriesUnavailable_ && i == kNonMotorSeriesItem) value = lastNonMotorSeries_;
    // A pasted separator would shift or cut every item after it on the server.
    if (HoldsSeparator(value)) {
      modCodeMaster::AskMessage(1210006, u"Save");
      El(items[i].field)->Focus();
      return false;
    }
    // trimmed decides what is sent and is separate from trimmedForCheck, which only decides what
    // counts as empty.
    values.push_back(items[i].trimmed ? BStr(vb::Trim(value)) : value);
  }
  // The stamp last read goes first; it is empty for a record that has not been created yet.
  record = JoinSystemParameterRecord(recordStamp_, values);
  return true;
}

bool CDMSysPa::SaveRecord() {
  BStr built;
  if (!BuildRecord(built)) return false;
  recordText_ = built;
  SetStatus(u"Saving record...");
  // An empty stamp, left by a read that answered 1, makes the write create the record.
  bool newRecord = recordStamp_.empty();
  BStr answer;
  std::int32_t status = modCodeMaster::WriteTable(kTable, built, answer, newRecord, false, true);
  // recordText_ holds the built record only until the answer replaces it, whatever the status.
  recordText_ = answer;
  bool saved = false;
  if (status == 0) {
    // The stored record comes back with its new stamp in field 0; keeping it lets the next save
    // pass the stamp check.
    recordStamp_ = Split(recordText_, FieldSeparator()).at(0);
    toolkit::modUIFSDK::EnableCmdButton(*BaseWindow(), u"cmdSaveBttn");
    saved = true;
  } else if (status == 1) {
    // Any status other than 0 and 1 leaves Save as it was and returns false.
    toolkit::modUIFSDK::DisableCmdButton(*BaseWindow(), u"cmdSaveBttn");
  }
  SetStatus(u"Done");
  return saved;
}

void CDMSysPa::UIF_ID_Msg_onpropertychange() {
  Trapped([this] {
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdBackBttn") {
      GoBack();
    } else if (command == u"cmdResetBttn") {
      // The flag makes ReloadRecord ask first, and it is cleared on both paths, normal and thrown,
      // so the next call does not ask unless Reset is pressed again; the exception goes on to
      // Trapped.
      reloadAsked_ = true;
      try {
        ReloadRecord();
      } catch (...) {
        reloadAsked_ = false;
        throw;
      }
      reloadAsked_ = false;
    } else if (command == u"cmdSaveBttn") {
      SaveRecord();
    }
  });
}

void CDMSysPa::GoBack() { modCodeMaster::ReturnToMenu(*BaseWindow(), tableName_); }

namespace {
enum class CodeListFault { None, UnknownCode, UnknownCodeInList };

// A field 0 equal to the item makes it a code. For example, with rows "X1" U+FFFE "desc", the text
// "X1" passes, "X9" gives UnknownCode, and "X1;X2" splits into two items and gives
// UnknownCodeInList for X2.
CodeListFault FindCodeListFault(const BStr& text, const std::vector<BStr>& codeRows) {
  auto isCode = [&codeRows](const BStr& item) {
    for (const BStr& row : codeRows)
      if (Split(row, FieldSeparator()).at(0) == item) return true;
    return false;
  };
  std::vector<BStr> items = Split(text, ListSeparator());
  // A single item is tested even against no rows, so with no rows it is always refused.
  if (items.size() == 1) return isCode(text) ? CodeListFault::None : CodeListFault::UnknownCode;
  // The items are tested against the rows; with no rows there is nothing to test them against.
  if (codeRows.empty()) return CodeListFault::None;
  for (const BStr& item : items)
    if (!isCode(item)) return CodeListFault::UnknownCodeInList;
  return CodeListFault::None;
}
}  // namespace

bool CDMSysPa::CheckCodeList(const BStr& text, const std::vector<BStr>& codeRows, std::u16string_view field) {
  CodeListFault fault = FindCodeListFault(text, codeRows);
  if (fault == CodeListFault::None) return true;
  ExclamationBox(fault == CodeListFault::UnknownCode
                     ? u"Please ensure that valid codes are entered and separated by semicolons(;) only!"
                     : u"Please ensure that all codes entered are valid!",
                 u"Invalid entry");
  // Remembered so CodeListBlur can ignore the blur of other fields that the focus below causes.
  // The select comes before the focus, so typing replaces the wrong text.
  refusedField_ = BStr(field);
  auto element = El(field);
  element->Select();
  element->Focus();
  return false;
}

// A field not in kCheckedFields matches no entry and does nothing.
void CDMSysPa::CodeListBlur(std::u16string_view field) {
  for (const auto& [id, rows] : kCheckedFields) {
    if (id != field) continue;
    // A refusal sends the focus back to its field, which blurs the field the user went to. While
    // the refused field still holds a wrong code that blur is not checked, so two wrong fields do
    // not send the focus to each other for ever.
    if (!refusedField_.empty() && refusedField_ != field) {
      for (const auto& [refusedId, refusedRows] : kCheckedFields) {
        if (refusedId != refusedField_) continue;
        // The refused field's value now is tested again; once it passes or is emptied, the refusal
        // is dropped and this field is checked.
        BStr refusedText = vb::Trim(El(refusedId)->Value());
        if (!refusedText.empty() && FindCodeListFault(refusedText, Rows(refusedRows)) != CodeListFault::None) return;
      }
    }
    refusedField_.clear();
    BStr text = vb::Trim(El(id)->Value());
    // An empty field is not tested here; the save's completeness check refuses it.
    if (text.empty()) return;
    CheckCodeList(text, Rows(rows), id);
    return;
  }
}

void CDMSysPa::txtPostalCode_onblur() {
  Trapped([this] { ShowPostcodeDetails(); });
}

void CDMSysPa::ShowPostcodeDetails() {
  // An empty postcode leaves the label as it was.
  BStr postcode = vb::Trim(El(u"txtPostalCode")->Value());
  if (postcode.empty()) return;
  BStr town, stateCode;
  toolkit::modStdUI::GetCityAndState(postcode, town, stateCode);
  BStr state = toolkit::modStdUI::GetDescriptionByCode(stateCode, stateRows_);
  // For example, town "T" with a state code described as "S" shows "T, S". When neither is found
  // the label is cleared, and one missing half leaves its side of the comma empty.
  El(u"lblPostCodeDetails")->SetInnerText(town.empty() && state.empty() ? BStr() : town + u", " + state);
}

// Returns false on an empty keyword or a trapped error, and true otherwise, even when the browse
// found nothing.
bool CDMSysPa::lnkVehModelSelect_onclick() {
  try {
    BStr text = vb::Trim(El(u"txtVehicleModel")->Value());
    if (text.empty()) {
      ExclamationBox(u"Please refine your search by entering keyword(s) for Vehicle Model.", u"Vehicle Model");
      El(u"txtVehicleModel")->Focus();
      return false;
    }
    SetStatus(u"Browsing for record...");
    BStr result;
    std::int32_t status = modCodeMaster::BrowseTable(u"VehicleModel", text, result, false, false);
    // Any status other than 0 shows 1010001 and selects the keyword so it can be retyped.
    if (status != 0) {
      modCodeMaster::AskMessage(1010001, u"Vehicle Model");
      auto box = El(u"txtVehicleModel");
      box->Select();
      box->Focus();
    } else {
      ChooseVehicleModel(result);
    }
    SetStatus(u"Done");
    return true;
  } catch (const std::exception& e) {
    ShowTrappedError(e);
    return false;
  }
}

void CDMSysPa::ChooseVehicleModel(const BStr& result) {
  // The browse rows are written to the search file under the install path for the dialog to list.
  WriteSearchFile(modCodeMaster::Values().CodeMasterInstallPath, result);
  BStr text = SearchDialogAnswer(*BaseWindow(), u"SearchVehicleModel");
  // An empty answer or "False" means the dialog was closed without a choice, and the field is
  // kept.
  if (text.empty() || text == u"False") return;
  std::vector<BStr> items = Split(text, ListSeparator());
  // Item 1 of the dialog's answer is the model put in the field; fewer than two items raise 9.
  if (items.size() < 2) RaiseError(9);
  El(u"txtVehicleModel")->SetValue(items[1]);
}

}  // namespace pelmar::codemaster
