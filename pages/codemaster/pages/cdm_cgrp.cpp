// The class-group, extended-cover, region and state page.
#include "pages/codemaster/pages/cdm_cgrp.h"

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
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// Amounts are shown with two decimals, so "12.5" becomes "12.50" through vb::FormatNumber.
BStr TwoDecimals(const BStr& text) { return vb::FormatNumber(Variant(text), 2); }

// One profile per table the page serves; its prefix and table name build each operation id, and
// only the Motor Extended Cover profile has no list operation, which SetUpPage takes as the sign
// to use the compute methods and the detail grid.
constexpr CodeGroupProfile kProfiles[] = {
    {u"ClassGroup", u"Class Group", u"Class Group Code: ", u"Class Type: ", u"DazoRodazaded.Maintenance.",
     u"DazoRodazaded.Maintenance.BrowseClassType", false, u"ClsGrpCode"},
    {u"MotorExtendedCover", u"Motor Extended Cover", u"Motor Extended Cover Code: ", u"Compute Method: ",
     u"Cavrel.Maintenance.", u"", true, u"MotorExt"},
    {u"Region", u"Region", u"Region Code: ", u"Motor Tariff Region: ", u"DazoRodazaded.Maintenance.",
     u"Cavrel.Maintenance.BrowseMotorTariffRegion", true, u"RegionCode"},
    {u"State", u"State", u"State Code: ", u"Region: ", u"DazoRodazaded.Maintenance.",
     u"DazoRodazaded.Maintenance.BrowseRegion", true, u"StateCode"},
};

}  // namespace

// The nine compute methods fill the select when the profile has no list operation; each carries a
// code, a caption and the text lblVarDetails shows when that code is chosen.
const ComputeMethod kComputeMethods[9] = {
    {u"S", u"Based on Sum Insured", u"Apply percentage on the Total Sum Insured to obtain extended cover premium."},
    {u"P", u"Based on Tariff Premium", u"Apply percentage on the Tariff Premiumto obtain extended cover premium."},
    {u"Q", u"Based on Third Party Tariff Premium",
     u"Apply percentage on the Third Party Tariff Premium, regardless of existing cover type."},
    {u"E", u"Based on Extended Sum Insured",
     u"Apply percentage on the Extended Sum Insured to obtain extended cover premium."},
    {u"F", u"Flat Rate", u"Obtain fixed value from extended cover table setting."},
    {u"A", u"Based on Number of Named Drivers",
     u"Multiply with premium defined in table setting to obtain extended cover premium."},
    {u"B", u"Based on Seating Capacity", u"Multiply with premium defined in table setting to obtain extended cover premium."},
    {u"C", u"Special Condition", u"Private Car for Tuition Purposes, All Rider Cover, Passenger Liability Cover, etc."},
    {u"X", u"Unspecified", u"Based on discretion of the underwriter/company policy."},
};

// A table name matching no profile falls back to the first, Class Group.
const CodeGroupProfile& CodeGroupProfileOf(BStrView table) {
  for (const CodeGroupProfile& p : kProfiles)
    if (p.table == table) return p;
  return kProfiles[0];
}

void CDMCGrp::Attach(const dom::WindowPtr& window) {
  CodeMasterPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  doc->Bind(u"txtVarCode_onblur", [this] { txtVarCode_onblur(); });
  doc->Bind(u"txtVarCode_onkeyup", [this](dom::Event& e) { txtVarCode_onkeyup(e); });
  doc->Bind(u"txtVarDesc_onblur", [this] { txtVarDesc_onblur(); });
  doc->Bind(u"cboVarSelect_onclick", [this] { cboVarSelect_onclick(); });
  doc->Bind(u"lnkGoBttn_onclick", [this] {
    lnkGoBttn_onclick();
    return true;
  });
  doc->Bind(u"lnkGoBttn_onkeydown", [this](dom::Event& e) {
    if (e.keyCode == 13) lnkGoBttn_onclick();
  });
  doc->Bind(u"lnkSearchBttn_onclick", [this] {
    lnkSearchBttn_onclick();
    return true;
  });
  doc->Bind(u"lnkSearchBttn_onkeydown", [this](dom::Event& e) {
    if (e.keyCode == 13) lnkSearchBttn_onclick();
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

void CDMCGrp::DHTMLPage_Load() {
  Trapped([this] {
    SetStatus(u"Loading page...");
    // The delete link is put into the shared values before SetUpPage builds the grid; Unload drops
    // both.
    modCodeMaster::Values().GridDeleteLink = El(u"lnkDelete");
    auto window = BaseWindow();
    modCodeMaster::InsertToolbarButtons(*window, false, false);
    SetUpPage();
    toolkit::modStdUI::ShowPageTitle(*window, u"Code Master Maintenance", BStr(profile_->title));
    El(u"txtVarCode")->Focus();
    SetStatus(u"Done");
  });
}

void CDMCGrp::DHTMLPage_Unload() {
  grid_.reset();
  modCodeMaster::Values().GridDeleteLink.reset();
}

void CDMCGrp::SetUpPage() {
  table_ = modCodeMaster::PageParameterTable(modCodeMaster::Values().CodeMasterPageParameter);
  // profile_ is set before anything reads it; every later caption, operation id and list choice
  // comes from it.
  profile_ = &CodeGroupProfileOf(table_);
  recordLoaded_ = false;
  shownCode_.clear();
  toolkit::modUIFSDK::DisableCmdButton(*BaseWindow(), u"cmdDeleteBttn");
  modCodeMaster::Values().GridDataChanged = false;
  El(u"lnkDelete")->SetStyle(u"visibility", u"hidden");
  El(u"txtVarCode")->SetStyle(u"textTransform", u"uppercase");
  El(u"lblVarDetails")->SetStyle(u"fontWeight", u"normal");
  for (auto id : {u"lnkAdd", u"lnkDelete", u"lnkGoBttn", u"lnkSearchBttn"}) El(id)->SetStyle(u"cursor", u"hand");
  if (table_ != u"ClassGroup") El(u"txtVarDesc")->SetStyle(u"textTransform", u"uppercase");
  El(u"varColSpan")->SetAttribute(u"colSpan", Extended() ? u"4" : u"3");
  auto select = El(u"cboVarSelect");
  // An empty list operation selects the compute-method path: the select is filled from
  // kComputeMethods with field positions 0 and 1, the class and motor cover lists are read into
  // the shared values, and the detail grid is built; any other table fills the select from its
  // list operation and hides the Add link.
  if (profile_->listAppId.empty()) {
    std::vector<BStr> rows;
    for (const ComputeMethod& m : kComputeMethods)
      rows.push_back(BStr(m.code) + FieldSeparator() + BStr(m.text) + FieldSeparator() + BStr(m.description));
    toolkit::modStdUI::FillSelectOptions(select, rows, 0, 1, true, Variant(), false);
    El(u"cboVarSelect")->SetValue(u"");
    grid_ = std::make_unique<CDMExDet>();
    auto& values = modCodeMaster::Values();
    BStr result;
    // Each shared list is replaced only when its browse returns 0; otherwise it keeps what it
    // held.
    if (toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Maintenance.BrowseClass", u"\uFFFB1", result) == 0)
      values.ClassCodeList = Split(result, RecordSeparator());
    result.clear();
    if (toolkit::modStdUI::CallClientProxy(BStr(profile_->prefix) + u"BrowseMotorCover", u"", result) == 0)
      values.MotorCoverList = Split(result, RecordSeparator());
    auto gec = El(u"esExecuteCommand");
    grid_->BuildCMDetHead(gec, El(u"divCMDetHead"));
    grid_->BuildCMDetTable(gec, El(u"divCMDetTable"));
  } else {
    BStr result;
    // The select is filled from the result whatever status the list call returns.
    toolkit::modStdUI::CallClientProxy(BStr(profile_->listAppId), u"", result);
    toolkit::modStdUI::FillSelectOptions(select, Split(result, RecordSeparator()), 0, 1, true, Variant(), false);
    El(u"cboVarSelect")->SetValue(u"");
    El(u"lnkAdd")->SetStyle(u"visibility", u"hidden");
  }
  El(u"txtVarCode")->Focus();
  El(u"lblVarCode")->SetInnerText(BStr(profile_->codeCaption));
  El(u"lblVarDesc")->SetInnerText(u"Description: ");
  El(u"lblVarSelect")->SetInnerText(BStr(profile_->selectCaption));
}

// Operation ids join prefix, operation and table, e.g. "Read" on Region gives
// "DazoRodazaded.Maintenance.ReadRegion" and on Motor Extended Cover
// "Cavrel.Maintenance.ReadMotorExtendedCover".
BStr CDMCGrp::AppId(BStrView operation) const { return BStr(profile_->prefix) + BStr(operation) + table_; }

void CDMCGrp::txtVarCode_onblur() {
  BStr code = vb::Trim(El(u"txtVarCode")->Value());
  // A code holding a space is refused and focus goes back to the box, left as typed; otherwise the
  // trimmed code is upper-cased.
  if (modCodeMaster::HasSpace(code)) {
    ExclamationBox(u"Code cannot contain spaces!", u"Invalid entry");
    El(u"txtVarCode")->Focus();
    return;
  }
  El(u"txtVarCode")->SetValue(vb::UCase(code));
}

void CDMCGrp::txtVarCode_onkeyup(dom::Event& event) {
  if (event.keyCode == 13) {
    lnkGoBttn_onclick();
    return;
  }
  // Until a record has been shown there is nothing to guard; afterwards Save and Delete stay
  // enabled only while the code box, trimmed and upper-cased, equals the shown code.
  if (shownCode_.empty()) return;
  EnableSaveDelete(vb::UCase(vb::Trim(El(u"txtVarCode")->Value())) == shownCode_);
}

void CDMCGrp::txtVarDesc_onblur() {
  BStr text = vb::Trim(El(u"txtVarDesc")->Value());
  // Class Group descriptions keep their case; every other table's are upper-cased, matching how
  // ReadRecord shows them.
  El(u"txtVarDesc")->SetValue(table_ == u"ClassGroup" ? text : vb::UCase(text));
}

void CDMCGrp::cboVarSelect_onclick() {
  if (!Extended()) return;
  BStr value = El(u"cboVarSelect")->Value();
  BStr description;
  // The search runs over all nine methods, so a value matching none leaves the label empty.
  for (const ComputeMethod& m : kComputeMethods)
    if (m.code == value) description = BStr(m.description);
  El(u"lblVarDetails")->SetInnerText(description);
}

void CDMCGrp::lnkGoBttn_onclick() {
  Trapped([this] { ReadRecord(); });
}

void CDMCGrp::ReadRecord() {
  BStr code = El(u"txtVarCode")->Value();
  if (vb::Trim(code).empty()) {
    ExclamationBox(u"Please enter a " + table_ + u" Code!", u"Read");
    El(u"txtVarCode")->Focus();
    return;
  }
  SetStatus(u"Retrieving record...");
  BStr result;
  std::int32_t status = toolkit::modStdUI::CallClientProxy(AppId(u"Read"), code, result);
  // The read result holds code, description and select value, followed, when Extended() holds, by
  // six detail columns in fields 3 to 8.
  stored_ = Split(result, FieldSeparator());
  if (status == 0) {
    EnableSaveDelete(true);
    loadedCode_ = Field(stored_, 0);
    const BStr& description = Field(stored_, 1);
    El(u"txtVarDesc")->SetValue(table_ == u"ClassGroup" ? description : vb::UCase(description));
    // shownCode_ records the code the screen now belongs to; Back and the key-up check compare the
    // code box against it.
    shownCode_ = code;
    El(u"cboVarSelect")->SetValue(Field(stored_, 2));
    cboVarSelect_onclick();
    recordLoaded_ = true;
    if (Extended()) {
      // Each detail column is split on U+FFFD into one entry per grid row; an empty sixth column
      // is then set to a single blank entry.
      for (std::size_t c = 0; c < 6; ++c) details_[c] = Split(Field(stored_, 3 + c), u"\uFFFD");
      if (Field(stored_, 8).empty()) details_[5] = {BStr()};
      ReloadDetailRows();
      // The grid was just filled from the stored record, so it counts as unchanged.
      modCodeMaster::Values().GridDataChanged = false;
    }
  } else if (status == 1) {
    // Status 1 shows a message and leaves no record loaded; any other non-zero status changes
    // nothing but the status text.
    AskMessage(1210002, u"Read");
    recordLoaded_ = false;
  }
  SetStatus(u"Done");
}

void CDMCGrp::ReloadDetailRows() {
  grid_->ClearCMTable();
  // The class column sets the row count; the other columns are read at the same index, and columns
  // 3 and 4 are shown with two decimals.
  const std::vector<BStr>& classes = details_[0];
  for (std::size_t i = 0; i < classes.size(); ++i)
    grid_->AddCMDet(classes[i], Field(details_[1], i), Field(details_[2], i), TwoDecimals(Field(details_[3], i)),
                    TwoDecimals(Field(details_[4], i)), Field(details_[5], i));
}

void CDMCGrp::lnkSearchBttn_onclick() {
  Trapped([this] { Search(); });
}

void CDMCGrp::Search() {
  SetStatus(u"Browsing for records...");
  BStr result;
  // The code box, as typed, is the browse filter.
  std::int32_t status = toolkit::modStdUI::CallClientProxy(AppId(u"Browse"), El(u"txtVarCode")->Value(), result);
  std::vector<BStr> rows = Split(result, RecordSeparator());
  SetStatus(u"Done");
  WriteSearchFile(InstallationPathNow(), result);
  // Status 1 gets a message; any other non-zero status ends the search silently.
  if (status != 0) {
    if (status == 1) AskMessage(1010001, u"Select");
    return;
  }
  BStr code;
  // A single match is taken at once from its first field; otherwise the search dialog answers with
  // a picked flag and the code.
  if (rows.size() == 1) {
    code = Field(Split(rows[0], FieldSeparator()), 0);
  } else {
    BStr text = SearchDialogAnswer(*BaseWindow(), u"Search" + BStr(profile_->searchName));
    SetStatus(u"Done");
    if (text.empty()) return;
    std::vector<BStr> items = Split(text, toolkit::modStdFunc::ListSeparator());
    if (!vb::CBool(Variant(Field(items, 0)))) return;
    code = Field(items, 1);
  }
  // The chosen code goes into the code box and is read as if Go were clicked.
  El(u"txtVarCode")->SetValue(code);
  lnkGoBttn_onclick();
}

// Returns 0 when the entry may be saved; 1 to 3 after a message naming the blank box, with focus
// moved to it; and, when Extended() holds, 4 if a grid row fails CheckRows or 5 if the grid
// reports a duplicate, neither with a message from here.
std::int32_t CDMCGrp::ValidateEntry() {
  auto refuse = [this](std::int32_t n, BStrView text, BStrView focus) {
    ExclamationBox(text, u"Save");
    El(focus)->Focus();
    return n;
  };
  if (vb::Trim(El(u"txtVarCode")->Value()).empty()) return refuse(1, u"Please enter " + table_ + u" Code!", u"txtVarCode");
  if (vb::Trim(El(u"txtVarDesc")->Value()).empty()) return refuse(2, u"Please enter Description Code!", u"txtVarDesc");
  if (El(u"cboVarSelect")->Value().empty()) return refuse(3, u"Please select an option!", u"cboVarSelect");
  if (Extended()) {
    const std::int32_t rows = grid_->GetNoOfDet();
    // Grid rows are numbered from 1 to GetNoOfDet.
    for (std::int32_t r = 1; r <= rows; ++r)
      if (!grid_->CheckRows(static_cast<std::int16_t>(r))) return 4;
    if (grid_->DuplicateValue()) return 5;
  }
  return 0;
}

BStr CDMCGrp::BuildRecord(bool keep) {
  // A record not read from the server sends an empty code field; the code typed travels
  // separately, ahead of the record, as the write's parameter.
  std::vector<BStr> fields{recordLoaded_ ? loadedCode_ : BStr(), El(u"txtVarDesc")->Value(), El(u"cboVarSelect")->Value()};
  BStr record = fields[0] + FieldSeparator() + fields[1] + FieldSeparator() + fields[2];
  if (Extended()) {
    std::vector<std::vector<BStr>> columns(6);
    grid_->GetSaveDetails(columns[0], columns[1], columns[2], columns[3], columns[4], columns[5]);
    // The six grid columns and the row count are appended as one more field after the three head
    // fields.
    record += FieldSeparator() + GridDetailText(columns, grid_->GetNoOfDet());
  }
  // With keep set, stored_ takes the three head fields just built, so CheckChanged later compares
  // against what was written.
  if (keep) stored_ = std::move(fields);
  return record;
}

void CDMCGrp::SaveRecord() {
  if (ValidateEntry() == 0) {
    // The flag is taken before ClearScreen and ReadRecord reset it, so it still tells a write over
    // a read record (1010003) from a new one (1010002).
    const bool wasLoaded = recordLoaded_;
    SetStatus(u"Saving record...");
    BStr code = El(u"txtVarCode")->Value();
    BStr result;
    std::int32_t status =
        toolkit::modStdUI::CallClientProxy(AppId(u"Write"), code + toolkit::modStdFunc::ParamSeparator() + BuildRecord(false), result);
    if (status == 0) {
      // After a successful write the screen is cleared and the record read back, so it shows the
      // stored values and recordLoaded_ is set again.
      ClearScreen();
      El(u"txtVarCode")->SetValue(code);
      ReadRecord();
      if (wasLoaded)
        AskMessage(1010003, u"Save");
      else
        AskMessage(1010002, u"Save", u"Record");
    } else if (status == 1) {
      AskMessage(1210003, u"Save");
    }
  }
  // The status text is reset even when validation refuses the save.
  SetStatus(u"Done");
}

void CDMCGrp::DeleteRecord() {
  // Delete does nothing without a read record; the code and the full record are sent, and only
  // status 0 clears the screen.
  if (recordLoaded_) {
    try {
      if (AskMessage(1210005, u"Delete") == ui::IDOK) {
        SetStatus(u"Deleting record...");
        BStr input = El(u"txtVarCode")->Value() + toolkit::modStdFunc::ParamSeparator() + BuildRecord();
        BStr result;
        std::int32_t status = toolkit::modStdUI::CallClientProxy(AppId(u"Delete"), input, result);
        if (status == 0) {
          AskMessage(1010004, u"Delete");
          ClearScreen();
        } else if (status == 1) {
          AskMessage(1210003, u"Delete");
        } else {
          AskMessage(1319999, u"Delete");
        }
      }
    } catch (const std::exception& e) {
      // A failed delete is shown; the status does not stay on "Deleting record...".
      toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    }
  }
  SetStatus(u"Done");
}

void CDMCGrp::CheckChanged() {
  if (!recordLoaded_) return;
  // Only the description and the select are compared with the stored head fields; grid edits are
  // tracked separately in GridDataChanged.
  changed_ = El(u"txtVarDesc")->Value() != Field(stored_, 1) || El(u"cboVarSelect")->Value() != Field(stored_, 2);
}

void CDMCGrp::ClearScreen() {
  // The grid exists only on the compute-method page, so it is checked before use.
  if (grid_) grid_->ClearCMTable();
  stored_.clear();
  for (auto& list : details_) list.clear();
  shownCode_.clear();
  for (auto id : {u"txtVarCode", u"txtVarDesc", u"cboVarSelect"}) El(id)->SetValue(u"");
  El(u"lblVarDetails")->SetInnerText(u"");
  changed_ = false;
  modCodeMaster::Values().GridDataChanged = false;
  recordLoaded_ = false;
  toolkit::modUIFSDK::EnableCmdButton(*BaseWindow(), u"cmdSaveBttn");
  toolkit::modUIFSDK::DisableCmdButton(*BaseWindow(), u"cmdDeleteBttn");
  El(u"txtVarCode")->Focus();
}

void CDMCGrp::UIF_ID_Msg_onpropertychange() {
  Trapped([this] {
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

void CDMCGrp::Back() {
  // When the code box no longer holds the shown record's code, the page leaves without checking
  // for edits.
  if (recordLoaded_ && El(u"txtVarCode")->Value() != shownCode_) {
    GoBack();
    return;
  }
  CheckChanged();
  auto& values = modCodeMaster::Values();
  if (!changed_ && !values.GridDataChanged) {
    GoBack();
    return;
  }
  // Yes saves and leaves only if no change remains afterwards, so a refused or failed save keeps
  // the page; No leaves without saving; any other answer stays.
  std::int32_t answer = AskMessage(1410001, u"Back", u"'" + BStr(profile_->title) + u"'");
  if (answer == ui::IDYES) {
    SaveRecord();
    CheckChanged();
    if (!changed_ && !values.GridDataChanged) GoBack();
  } else if (answer == ui::IDNO) {
    GoBack();
  }
}

void CDMCGrp::GoBack() { modCodeMaster::ReturnToMenu(*BaseWindow(), table_); }

void CDMCGrp::lnkAdd_onclick() {
  if (!grid_) return;
  // A new row starts with zero codes, amounts of "0.00" and an empty last column.
  grid_->AddCMDet(u"0", u"0", u"0", TwoDecimals(u"0"), TwoDecimals(u"0"), u"");
  modCodeMaster::Values().GridDataChanged = true;
}

void CDMCGrp::lnkDelete_onclick() {
  if (!grid_) return;
  if (AskMessage(1210004, u"Remove row") != ui::IDOK) return;
  // The kept count is taken before the grid changes; the current rows are then stored into
  // details_, each column is cut to that count, the grid's row is removed and the grid is rebuilt
  // from details_.
  const std::int32_t kept = grid_->RowsKeptByDelete();
  grid_->StoreCMDetail(details_[0], details_[1], details_[2], details_[3], details_[4], details_[5]);
  for (auto& list : details_) list.resize(static_cast<std::size_t>(kept));
  grid_->Delete();
  ReloadDetailRows();
  modCodeMaster::Values().GridDataChanged = true;
}

}  // namespace pelmar::codemaster
