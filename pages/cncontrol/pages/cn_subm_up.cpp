// CNSubmUp: the submission upload page.
#include "pages/cncontrol/pages/cn_subm_up.h"

#include <limits>

#include "pages/cncontrol/pages/frm_dialog.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

constexpr char16_t kTitle[] = u"Cover Note Submission Upload";

}  // namespace

// Exposes AddCmdButton and CleanCmdButton to automation callers by name and id. The table is a
// function-local static, so it is built once and shared by every CNSubmUp.
const MemberTable* CNSubmUp::Members() const {
  static const MemberTable table = {
      MemberTable::Method<CNSubmUp>(u"AddCmdButton", 0x60030000,
                                    [](CNSubmUp& self, Arguments&) {
                                      self.AddCmdButton();
                                      return Variant();
                                    }),
      MemberTable::Method<CNSubmUp>(u"CleanCmdButton", 0x60030001,
                                    [](CNSubmUp& self, Arguments&) {
                                      self.CleanCmdButton();
                                      return Variant();
                                    }),
  };
  return &table;
}

// Binds the page's DOM event names to member handlers once the base class has attached the window.
// The imgGo and imgBrowse keypress bindings act only on key code 13 (Enter) and always return
// false. The agent-code keypress binding returns whatever its handler returns.
void CNSubmUp::Attach(const dom::WindowPtr& window) {
  CNControlPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  doc->Bind(u"imgGo_onclick", [this] { imgGo_onclick(); });
  doc->Bind(u"imgGo_onkeypress", [this] {
    if (KeyCode() == 13) imgGo_onclick();
    return false;
  });
  doc->Bind(u"imgGo_onmouseover", [this] { El(u"imgGo")->SetStyle(u"cursor", u"hand"); });
  doc->Bind(u"imgBrowse_onclick", [this] { imgBrowse_onclick(); });
  doc->Bind(u"imgBrowse_onkeypress", [this] {
    if (KeyCode() == 13) imgBrowse_onclick();
    return false;
  });
  doc->Bind(u"imgBrowse_onmouseover", [this] { El(u"imgBrowse")->SetStyle(u"cursor", u"hand"); });
  doc->Bind(u"cboBrowseBy_onchange", [this] { cboBrowseBy_onchange(); });
  doc->Bind(u"txtAgentCode_onfocus", [this] { El(u"txtAgentCode")->SetStyle(u"textTransform", u"Uppercase"); });
  doc->Bind(u"txtAgentCode_onblur", [this] { txtAgentCode_onblur(); });
  doc->Bind(u"txtAgentCode_onkeypress", [this] { return txtAgentCode_onkeypress(); });
  doc->Bind(u"txtPath_onkeyup", [this] { txtPath_onkeyup(); });
}

void CNSubmUp::DHTMLPage_Load() {
  SetLoaded();
  AddCmdButton();
  auto body = GetDocument()->Body();
  if (!body) RaiseError(424);
  body->SetAttribute(u"scroll", u"no");
  const std::int32_t height = body->ClientHeight();
  // The client height is kept in the component as a 16-bit value, so a height above 32767 raises
  // error 6 instead of being truncated.
  if (height > std::numeric_limits<std::int16_t>::max()) RaiseError(6);
  Component().CNSubmUpClientHeight = static_cast<std::int16_t>(height);
  Title(kTitle, u"");
  // The table is created only here, so Table() stays null until load. Its header and body are
  // built into separate divs through the esExecuteCommand element.
  table_ = std::make_unique<grids::CNSubmUpload>(Component());
  table_->BuildTableHeader(El(u"esExecuteCommand"), El(u"divSubmListHeader"));
  table_->BuildTable(El(u"esExecuteCommand"), El(u"divSubmList"));
  El(u"divMain")->SetStyle(u"display", u"");
  // The list stays hidden until LoadSubmissions finds records.
  El(u"divTable")->SetStyle(u"display", u"none");
  // Starting on "A" and running the change handler leaves the agent-code field empty, read-only
  // and disabled.
  FillBrowseByOptions();
  El(u"cboBrowseBy")->SetValue(u"A");
  cboBrowseBy_onchange();
}

// The table is reset whether or not CleanObjects throws, so Table() is null after unload either
// way. A thrown error is shown rather than rethrown.
void CNSubmUp::DHTMLPage_Unload() {
  try {
    MarkPageUnloaded();
    if (table_) table_->CleanObjects();
    table_.reset();
  } catch (const std::exception& e) {
    table_.reset();
    ShowHandlerError(e);
  }
}

void CNSubmUp::AddCmdButton() {
  InsertButton(u"cmdReset", u"Reset");
  InsertButton(u"cmdUpload", u"Upload");
}

// The toolbar signals a command by writing its button id into UIF_ID_Msg. Ids other than cmdUpload
// and cmdReset are ignored.
void CNSubmUp::UIF_ID_Msg_onpropertychange() {
  Trapping([this] {
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdUpload") {
      UploadSubmissions();
    } else if (command == u"cmdReset") {
      ResetPage();
    }
  });
}

void CNSubmUp::FillBrowseByOptions() {
  const BStr fs = FieldSeparator();
  // Builds two records, each a code and a caption joined by the field separator, and fills the
  // select from columns 0 and 1 of each.
  BStr list = u"A" + fs + u"All Agents" + RecordSeparator() + u"I" + fs + u"Individual Agent";
  auto options = El(u"cboBrowseBy");
  toolkit::modStdUI::FillSelectOptions(options, Split(list, RecordSeparator()), 0, 1, true, 0, false);
}

// Choice "A" empties, locks and greys the agent field and takes it out of the tab order. Choice
// "I" restores the body's background colour, tab index 1 and focus. Any other value changes
// nothing.
void CNSubmUp::cboBrowseBy_onchange() {
  auto code = El(u"txtAgentCode");
  BStr choice = El(u"cboBrowseBy")->Value();
  if (choice == u"A") {
    code->SetValue(u"");
    code->SetReadOnly(true);
    code->SetStyle(u"backgroundColor", u"buttonface");
    code->SetTabIndex(-1);
    code->SetDisabled(true);
    El(u"imgGo")->Focus();
  } else if (choice == u"I") {
    code->SetReadOnly(false);
    code->SetStyle(u"backgroundColor", GetDocument()->Body()->GetAttribute(u"bgColor"));
    code->SetTabIndex(1);
    code->SetDisabled(false);
    code->SetValue(u"");
    code->Focus();
  }
}

void CNSubmUp::txtAgentCode_onblur() {
  auto code = El(u"txtAgentCode");
  // A blank or all-space code is emptied. Otherwise the value is upper-cased as typed, without
  // trimming.
  code->SetValue(vb::Trim(code->Value()).empty() ? BStr() : vb::UCase(code->Value()));
}

bool CNSubmUp::txtAgentCode_onkeypress() {
  // Enter starts Go only when the field holds non-space text. Returning true lets the key through.
  if (KeyCode() == 13 && !vb::Trim(El(u"txtAgentCode")->Value()).empty()) imgGo_onclick();
  return true;
}

void CNSubmUp::txtPath_onkeyup() {
  // Enter in the path field runs the upload directly rather than through the toolbar.
  if (KeyCode() == 13) UploadSubmissions();
}

void CNSubmUp::imgGo_onclick() {
  Trapping([this] {
    if (!table_) RaiseError(91);
    // The old rows are cleared before any check, so a refused or failed Go leaves the list empty.
    table_->ClearTable();
    BStr choice = El(u"cboBrowseBy")->Value();
    if (choice == u"A") {
      // For all agents an empty code is passed to BrowseSubmission.
      selectedAgentCode_.clear();
    } else if (choice == u"I") {
      auto field = El(u"txtAgentCode");
      BStr code = vb::Trim(field->Value());
      if (code.empty()) {
        Refuse(u"Please enter Agent Code.");
        field->Focus();
        return;
      }
      // The code is verified upper-cased. A failed check empties the field and stops before
      // loading.
      if (!VerifyAgent(vb::UCase(code))) {
        field->SetValue(u"");
        field->Focus();
        return;
      }
      selectedAgentCode_ = vb::UCase(code);
    }
    LoadSubmissions();
  });
}

bool CNSubmUp::VerifyAgent(const BStr& agentCode) {
  try {
    BStr ignored;
    std::int32_t error = toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Agent.Verify", agentCode, ignored);
    if (error == 1) Refuse(u"Invalid Agent Code!");
    // Error 0 is the only success. Error 1 also shows the invalid-code box, and any other result,
    // or an exception shown by the handler, returns false.
    return error == 0;
  } catch (const std::exception& e) {
    ShowHandlerError(e);
    return false;
  }
}

void CNSubmUp::LetEventsRun() {
  auto runtime = Win().GetRuntime();
  if (runtime && !runtime->InPropertyChange()) Win().DoEvents();
}

void CNSubmUp::LoadSubmissions() {
  Trapping([this] {
    if (!table_) RaiseError(91);
    Status(u"Browsing database...");
    // Records come back joined by the record separator, each holding agent, number and date
    // fields.
    BStr records = table_->BrowseSubmission(selectedAgentCode_);
    Status(u"Done");
    // An empty result leaves the table hidden and returns focus to the agent field, but only while
    // that field is enabled.
    if (records.empty()) {
      auto code = El(u"txtAgentCode");
      if (!code->Disabled()) {
        code->Select();
        code->Focus();
      }
      return;
    }
    auto list = Split(records, RecordSeparator());
    El(u"divTable")->SetStyle(u"display", u"");
    table_->ClearTable();
    table_->ResetSort();
    Status(u"Loading table...");
    for (const auto& record : list) {
      auto fields = Split(record, FieldSeparator());
      // A record with fewer than three fields raises error 9, ending the load with the rows
      // already added.
      if (fields.size() < 3) RaiseError(9);
      BStr agent = vb::UCase(fields[0]), number = vb::UCase(fields[1]), date = vb::UCase(fields[2]);
      LetEventsRun();
      // The page may have been left meanwhile: its table is gone or it is no longer loaded.
      if (!table_ || !IsLoaded()) return;
      // Each row starts unticked, with an empty last column.
      table_->AddDetails(grids::kUnticked, agent, number, date, u"");
    }
    Status(u"Done");
  });
}

void CNSubmUp::UploadSubmissions() {
  Trapping([this] {
    // The path is normalised first and checked second. The upload receives uploadPath_, which only
    // a passing CheckUploadPath sets.
    FormatUploadPath();
    if (!CheckUploadPath()) return;
    if (!table_) RaiseError(91);
    Status(u"Uploading...");
    table_->GenerateSubmission(uploadPath_);
    Status(u"Done");
  });
}

void CNSubmUp::FormatUploadPath() {
  auto field = El(u"txtPath");
  BStr p = vb::Trim(field->Value());
  // A single character is taken as a drive letter, so "d" becomes "D:\". A path without a trailing
  // backslash gets one, and an empty field stays empty.
  if (p.size() == 1) p = vb::UCase(p) + u":\\";
  if (!p.empty()) {
    if (p.back() != u'\\') {
      p += u'\\';
    } else {
      // A run of trailing "\" shrinks to one; a path of "\" alone is emptied.
      while (!p.empty() && p[p.size() >= 2 ? p.size() - 2 : 0] == u'\\') p.pop_back();
    }
  }
  field->SetValue(p);
}

bool CNSubmUp::CheckUploadPath() {
  auto field = El(u"txtPath");
  BStr p = vb::Trim(field->Value());
  if (p.empty()) {
    Refuse(u"Please enter an upload path.");
    field->Focus();
    return false;
  }
  // Only the first character is upper-cased, so "c:\data\" becomes "C:\data\" and is written back
  // before the existence check. A missing folder empties the field.
  uploadPath_ = vb::UCase(p.substr(0, 1)) + p.substr(1);
  field->SetValue(uploadPath_);
  if (!files::FolderExists(uploadPath_)) {
    Box(u"Path does not exist!", u"Path Error", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    field->SetValue(u"");
    field->Focus();
    return false;
  }
  return true;
}

void CNSubmUp::ResetPage() {
  // Nothing changes unless the user confirms. After that the page returns to all agents, an empty
  // path, and a cleared, unsorted, hidden table.
  if (!ConfirmReset()) return;
  El(u"cboBrowseBy")->SetValue(u"A");
  cboBrowseBy_onchange();
  El(u"txtPath")->SetValue(u"");
  if (table_) {
    table_->ClearTable();
    table_->ResetSort();
  }
  El(u"divTable")->SetStyle(u"display", u"none");
}

void CNSubmUp::imgBrowse_onclick() {
  Trapping([this] {
    auto& dialog = UploadFolderDialog();
    // Returns at once if the folder dialog is already showing. The path field changes only when a
    // path was picked.
    if (dialog.Visible()) return;
    dialog.ShowModal();
    if (dialog.PathSelected) El(u"txtPath")->SetValue(dialog.dirPathDirectory.Path());
  });
}

}  // namespace pelmar::cncontrol
