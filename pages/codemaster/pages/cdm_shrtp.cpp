// The short-period rate page.
#include "pages/codemaster/pages/cdm_shrtp.h"

#include "pages/codemaster/mod_code_master.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::codemaster {

namespace {

using modCodeMaster::AskMessage;

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// Read takes the class type code. Write and delete take the code, the parameter separator, and
// then the record that BuildRecord produces.
constexpr char16_t kRead[] = u"DazoRodazaded.Maintenance.ReadShortPeriod";
constexpr char16_t kWrite[] = u"DazoRodazaded.Maintenance.WriteShortPeriod";
constexpr char16_t kDelete[] = u"DazoRodazaded.Maintenance.DeleteShortPeriod";

}  // namespace

void CDMShrtP::Attach(const dom::WindowPtr& window) {
  CodeMasterPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  doc->Bind(u"cboClsTypeCode_onchange", [this] { cboClsTypeCode_onchange(); });
  // Go's click handler always returns true, after the read has run.
  doc->Bind(u"lnkGoBttn_onclick", [this] {
    lnkGoBttn_onclick();
    return true;
  });
  doc->Bind(u"lnkGoBttn_onkeydown", [this](dom::Event& e) {
    if (e.keyCode == 13) lnkGoBttn_onclick();
  });
  doc->Bind(u"lnkAdd_onclick", [this] { lnkAdd_onclick(); });
  doc->Bind(u"lnkAdd_onkeypress", [this](dom::Event& e) {
    if (e.keyCode == 13) lnkAdd_onclick();
    return true;
  });
  doc->Bind(u"lnkDelete_onclick", [this] { lnkDelete_onclick(); });
  doc->Bind(u"lnkDelete_onkeypress", [this](dom::Event& e) {
    if (e.keyCode == 13) lnkDelete_onclick();
    return true;
  });
}

void CDMShrtP::DHTMLPage_Load() {
  Trapped([this] {
    SetStatus(u"Loading page...");
    auto window = BaseWindow();
    toolkit::modStdUI::ShowPageTitle(*window, u"Code Master Maintenance", u"Short Period");
    // The delete link is placed in the shared values here and reset there again on unload.
    modCodeMaster::Values().GridDeleteLink = El(u"lnkDelete");
    modCodeMaster::InsertToolbarButtons(*window, false, false);
    SetUpPage();
    El(u"cboClsTypeCode")->Focus();
    SetStatus(u"Done");
  });
}

void CDMShrtP::DHTMLPage_Unload() {
  // The grid is dropped before the shared link is cleared.
  grid_.reset();
  modCodeMaster::Values().GridDeleteLink.reset();
}

void CDMShrtP::SetUpPage() {
  // The table named by the page parameter is handed back to ReturnToMenu when the page is left.
  table_ = modCodeMaster::PageParameterTable(modCodeMaster::Values().CodeMasterPageParameter);
  for (auto id : {u"lnkAdd", u"lnkDelete", u"lnkGoBttn"}) El(id)->SetStyle(u"cursor", u"hand");
  // The grid first: when the class-type list below fails to load, the page stays open and every
  // link and button still finds its grid.
  auto& values = modCodeMaster::Values();
  // The duration unit list is filled before the grid is created.
  values.DurationUOMList = {u"D\uFFFEDAY", u"M\uFFFEMONTH"};
  grid_ = std::make_unique<CDMShort>();
  auto gec = El(u"esExecuteCommand");
  grid_->BuildDetHead(gec, El(u"divDetHead"));
  grid_->BuildDetTable(gec, El(u"divDetTable"));
  // The row-delete link starts hidden, and ClearScreen hides it again.
  El(u"lnkDelete")->SetStyle(u"visibility", u"hidden");
  recordLoaded_ = false;
  values.GridDataChanged = false;
  toolkit::modUIFSDK::DisableCmdButton(*BaseWindow(), u"cmdDeleteBttn");
  BStr result;
  // The browse status is not checked. Columns 0 and 1 of each returned record fill the class type
  // list.
  toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Maintenance.BrowseClassType", u"", result);
  dom::ElementPtr list = El(u"cboClsTypeCode");
  toolkit::modStdUI::FillSelectOptions(list, Split(result, RecordSeparator()), 0, 1, true, Variant(), false);
  // The list starts with no type chosen, so Go asks for a selection first.
  El(u"cboClsTypeCode")->SetValue(u"");
}

void CDMShrtP::cboClsTypeCode_onchange() {
  // Before any record has been shown this does nothing. Afterwards, Save and Delete are enabled
  // only while the list shows the type that was read.
  if (shownType_.empty()) return;
  EnableSaveDelete(vb::Trim(El(u"cboClsTypeCode")->Value()) == shownType_);
}

void CDMShrtP::lnkGoBttn_onclick() {
  Trapped([this] { ReadRecord(); });
}

void CDMShrtP::ReadRecord() {
  BStr type = El(u"cboClsTypeCode")->Value();
  if (vb::Trim(type).empty()) {
    ExclamationBox(u"Please select Class Type!", u"Read");
    El(u"cboClsTypeCode")->Focus();
    return;
  }
  SetStatus(u"Retrieving record...");
  BStr result;
  std::int32_t status = toolkit::modStdUI::CallClientProxy(kRead, type, result);
  // stored_ is replaced even when the read fails. Any status other than 0 or 1 changes nothing
  // else.
  stored_ = Split(result, FieldSeparator());
  if (status == 0) {
    EnableSaveDelete(true);
    loadedType_ = Field(stored_, 0);
    shownType_ = type;
    for (std::size_t c = 0; c < 3; ++c) details_[c] = Split(Field(stored_, 1 + c), u"\uFFFD");
    ReloadDetailRows();
    recordLoaded_ = true;
    modCodeMaster::Values().GridDataChanged = false;
  } else if (status == 1) {
    AskMessage(1210002, u"Read");
    recordLoaded_ = false;
  }
  SetStatus(u"Done");
}

void CDMShrtP::ReloadDetailRows() {
  grid_->ClearTable();
  // The first column sets the row count, and the other columns are taken by the same index.
  for (std::size_t i = 0; i < details_[0].size(); ++i)
    grid_->AddDet(details_[0][i], Field(details_[1], i), Field(details_[2], i));
}

std::int32_t CDMShrtP::ValidateEntry() {
  // Rows are numbered from 1. The first row that fails its value or unit check returns 4 before
  // the class type is checked. An empty type returns 5, duplicate values return 6, and 0 means the
  // entry is accepted.
  const std::int32_t rows = grid_->GetNoOfDet();
  for (std::int32_t r = 1; r <= rows; ++r) {
    const bool value = grid_->CheckValue(static_cast<std::int16_t>(r));
    const bool uom = grid_->CheckDuraUOM(static_cast<std::int16_t>(r));
    if (!value || !uom) return 4;
  }
  if (El(u"cboClsTypeCode")->Value().empty()) {
    ExclamationBox(u"Please select a Class Type!", u"Save");
    return 5;
  }
  if (grid_->DuplicateValue()) return 6;
  return 0;
}

BStr CDMShrtP::BuildRecord() {
  std::vector<std::vector<BStr>> columns(3);
  grid_->GetSaveDetails(columns[0], columns[1], columns[2]);
  // A new record starts with an empty code, so its text begins with the field separator.
  return (recordLoaded_ ? loadedType_ : BStr()) + FieldSeparator() + GridDetailText(columns, grid_->GetNoOfDet());
}

void CDMShrtP::SaveRecord() {
  if (ValidateEntry() == 0) {
    // Captured before ClearScreen and ReadRecord reset recordLoaded_, so the message can tell an
    // update from an addition.
    const bool wasLoaded = recordLoaded_;
    SetStatus(u"Saving record...");
    BStr type = El(u"cboClsTypeCode")->Value();
    BStr result;
    std::int32_t status =
        toolkit::modStdUI::CallClientProxy(kWrite, type + toolkit::modStdFunc::ParamSeparator() + BuildRecord(), result);
    if (status == 0) {
      // After a successful write the screen is cleared and the same type is read back, so the grid
      // shows the rows as stored.
      ClearScreen();
      El(u"cboClsTypeCode")->SetValue(type);
      ReadRecord();
      if (wasLoaded)
        AskMessage(1010003, u"Save");
      else
        AskMessage(1010002, u"Save", u"Record");
    } else if (status == 1) {
      AskMessage(1210003, u"Save");
    }
  }
  SetStatus(u"Done");
}

void CDMShrtP::DeleteRecord() {
  // Only a loaded record can be deleted, and only after the user answers OK.
  if (recordLoaded_ && AskMessage(1210005, u"Delete") == ui::IDOK) {
    SetStatus(u"Deleting record...");
    // The input has the same form as a save: the type, the parameter separator, and the record.
    BStr input = El(u"cboClsTypeCode")->Value() + toolkit::modStdFunc::ParamSeparator() + BuildRecord();
    BStr result;
    std::int32_t status = toolkit::modStdUI::CallClientProxy(kDelete, input, result);
    if (status == 0) {
      AskMessage(1010004, u"Delete");
      ClearScreen();
    } else if (status == 1) {
      AskMessage(1210003, u"Delete");
    } else {
      AskMessage(1319999, u"Delete");
    }
  }
  SetStatus(u"Done");
}

// Resets the page to its state for a new entry: Save enabled, Delete disabled, nothing loaded, and
// the grid unchanged.
void CDMShrtP::ClearScreen() {
  stored_.clear();
  shownType_.clear();
  El(u"cboClsTypeCode")->SetValue(u"");
  grid_->ClearTable();
  recordLoaded_ = false;
  modCodeMaster::Values().GridDataChanged = false;
  toolkit::modUIFSDK::EnableCmdButton(*BaseWindow(), u"cmdSaveBttn");
  toolkit::modUIFSDK::DisableCmdButton(*BaseWindow(), u"cmdDeleteBttn");
  El(u"lnkDelete")->SetStyle(u"visibility", u"hidden");
  El(u"cboClsTypeCode")->Focus();
}

void CDMShrtP::UIF_ID_Msg_onpropertychange() {
  Trapped([this] {
    // The toolbar command name arrives as the inner HTML of UIF_ID_Msg. Any other name is ignored.
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdResetBttn") {
      if (ConfirmReset()) ClearScreen();
    } else if (command == u"cmdSaveBttn") {
      SaveRecord();
    } else if (command == u"cmdDeleteBttn") {
      DeleteRecord();
    } else if (command == u"cmdBackBttn") {
      Back();
    }
  });
}

void CDMShrtP::Back() {
  auto& values = modCodeMaster::Values();
  // Leaves without asking when the grid is unchanged, or when a loaded record's type has been
  // switched in the list.
  if ((recordLoaded_ && El(u"cboClsTypeCode")->Value() != shownType_) || !values.GridDataChanged) {
    modCodeMaster::ReturnToMenu(*BaseWindow(), table_);
    return;
  }
  std::int32_t answer = AskMessage(1410001, u"Back", u"'Short Period'");
  if (answer == ui::IDYES) {
    SaveRecord();
    // A successful save clears GridDataChanged through ClearScreen and ReadRecord. A refused or
    // failed save keeps it set, so the page stays open.
    if (!values.GridDataChanged) modCodeMaster::ReturnToMenu(*BaseWindow(), table_);
  } else if (answer == ui::IDNO) {
    modCodeMaster::ReturnToMenu(*BaseWindow(), table_);
  }
}

void CDMShrtP::lnkAdd_onclick() {
  // A new row starts with the values "0", "", "0".
  grid_->AddDet(u"0", u"", u"0");
  modCodeMaster::Values().GridDataChanged = true;
}

void CDMShrtP::lnkDelete_onclick() {
  if (AskMessage(1210004, u"Remove row") != ui::IDOK) return;
  // The kept count is taken before Delete. The stored columns are cut to that length, and the grid
  // is rebuilt from them. For example, with 3 rows and 2 kept, each list is resized to 2.
  const std::int32_t kept = grid_->RowsKeptByDelete();
  grid_->StoreDetail(details_[0], details_[1], details_[2]);
  for (auto& list : details_) list.resize(static_cast<std::size_t>(kept));
  grid_->Delete();
  ReloadDetailRows();
  modCodeMaster::Values().GridDataChanged = true;
}

}  // namespace pelmar::codemaster
